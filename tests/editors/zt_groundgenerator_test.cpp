// The ground generator: the sizes its setters fit pictures to, its GRND chunk (round trip, a
// missing or short chunk), and the terrain it generates: tiles, faces, heights where ground and
// ceiling meet, materials and light markers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"
#include "engine/editors/groundgenerator/zt_groundgeneratorwork.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tests/editors/zt_importer3dtest.hpp"
#include "tests/support/zt_fantriangles.hpp"

namespace {

// The ground generator keeps its pictures and flags in one global state, ptr_tgroundgenerator,
// which this fixture installs before each test and empties after it. A test fills that state
// through the setters or load(), then calls build() and examines the scene, or save() and examines
// the bytes. Pictures left in the state are released by zt_groundgenerator_free; one that was
// refused or replaced still belongs to the test.
class ZtGroundGeneratorTest : public ZtImporter3dTest
{
protected:
    void SetUp() override
    {
        ZtImporter3dTest::SetUp();
        zt_groundgenerator_install();
    }

    // Undoes SetUp in reverse order, the base class last. scene is still null here in tests that
    // build nothing, and a test that frees it without building again must null it, or it would be
    // freed twice. Only the two memory files named below are removed, so a test that saves under
    // another name has to extend the list.
    void TearDown() override
    {
        zt_scn3d_free(scene);
        zt_groundgenerator_free();
        zt_groundgenerator_uninstall();
        for (const char* name : {"a.gnd", "b.gnd"})
            remove(name);
        ZtImporter3dTest::TearDown();
    }

    // A 24-bit picture filled with one grey level (0 to 255 per component).
    static zt_tbitmap* grey(int sizex, int sizey, int level, const char* name = "grey")
    {
        zt_tbitmap* bitmap = zt_bitmap_create(name, sizex, sizey, 24);
        zt_bitmap_drawbox(bitmap, 0, 0, sizex, sizey, 255, level, level, level, 0, 255, 255, 255, 255);
        return bitmap;
    }

    // Loops until the name is no longer found, so a file installed twice under it goes too, and an
    // absent file is no error. Inside the fixture and its tests this name hides the C library's
    // remove.
    static void remove(const char* name)
    {
        while (zt_filememory_find(name, false) >= 0)
            zt_filememory_uninstall(name);
    }

    // The state written as a GRND chunk into a memory file.
    static std::string save(const char* name)
    {
        remove(name);
        zt_filememory_directcreate(name);
        int handle = -1;
        zt_file_open(name, &handle, 0);
        zt_groundgenerator_savechunck(handle);
        zt_file_close(handle);
        return bytes(name);
    }

    // Returns a copy, so the bytes outlive the memory file, which stays installed; a name without
    // a buffer gives an empty string.
    static std::string bytes(const char* name)
    {
        void* data = nullptr;
        int size = 0;
        zt_filememory_getbuffer(name, &data, &size);
        return data != nullptr ? std::string(static_cast<const char*>(data), size_t(size)) : std::string();
    }

    // Writes content into a fresh memory file of that name, then reopens it for reading (mode 0
    // wrote, mode 1 reads) and hands the loader the whole length as the chunk's bounds. A file
    // already saved under the name is replaced.
    static void load(const char* name, const std::string& content)
    {
        remove(name);
        zt_filememory_directcreate(name);
        int handle = -1;
        zt_file_open(name, &handle, 0);
        zt_file_write(handle, content.data(), int(content.size()));
        zt_file_close(handle);
        zt_file_open(name, &handle, 1);
        zt_groundgenerator_loadchunck(handle, int(content.size()), 0);
        zt_file_close(handle);
    }

    // Calls the terrain builder directly, without zt_groundgenerator_generatescn3d, so the exact
    // face counts in the tests are those of the builder itself. It overwrites scene without
    // freeing it: a second build in one test needs zt_scn3d_free first.
    void build() { scene = zt_groundgeneratorwork::build(); }

    zt_tobj3d* tile(int t) { return zt_scn3d_getnamedobj3d(scene, ("Groundgenerator_" + std::to_string(t)).c_str()); }

    // Faces of an object by material and render mode of channel 0.
    static std::map<std::pair<int, int>, int> faces(const zt_tobj3d* obj)
    {
        // Keyed by {material, render mode}; an object without faces gives an empty map.
        std::map<std::pair<int, int>, int> counted;
        for (int32_t f = 0; f < zt_obj3d_getnbface(obj); f++)
            counted[{zt_obj3d_getfacematerial(obj, f, 0), zt_obj3d_getfacerender(obj, f, 0)}]++;
        return counted;
    }

    // The heights of the corners of an object's faces.
    static std::set<int> heights(const zt_tobj3d* obj)
    {
        std::set<int> found;
        for (int32_t f = 0; f < zt_obj3d_getnbface(obj); f++)
            for (int32_t c = 0; c < 3; c++) {
                float x, y, z;
                zt_obj3d_getpointface(obj, f, c, &x, &y, &z);
                // Truncated to whole units and kept in a set, so a flat surface yields a single
                // entry however many corners it has.
                found.insert(int(y));
            }
        return found;
    }

    // Owned by the fixture: TearDown frees whatever the last build left here.
    zt_tscn3d* scene = nullptr;
};

TEST_F(ZtGroundGeneratorTest, HeightMapSidesBecomePowersOfTwoFrom16To1024AndTheGroundFollows)
{
    // Each side is rounded up to a power of two on its own and then held within 16 to 1024: 100
    // becomes 128, 17 becomes 32, 10 is raised to 16, and 1025 is cut to 1024 instead of growing
    // to 2048.
    const struct
    {
        int sizex, sizey, fittedx, fittedy;
    } kSizes[] = {{100, 300, 128, 512},     {2000, 10, 1024, 16}, {16, 16, 16, 16}, {17, 1, 32, 16},
                  {1024, 1024, 1024, 1024}, {1, 1025, 16, 1024},  {64, 33, 64, 64}};
    for (const auto& size : kSizes) {
        zt_tbitmap* height = grey(size.sizex, size.sizey, 0);
        zt_groundgenerator_setbitmapheight(height);
        EXPECT_EQ(ptr_tgroundgenerator->height, height);
        EXPECT_EQ(zt_bitmap_getsizex(height), size.fittedx) << size.sizex << " x " << size.sizey;
        EXPECT_EQ(zt_bitmap_getsizey(height), size.fittedy) << size.sizex << " x " << size.sizey;
        // The ceiling takes the size of the height map, not one derived from its own sides: 3 x 5
        // alone would round to 16 x 16.
        zt_tbitmap* ceiling = grey(3, 5, 0);
        zt_groundgenerator_setbitmapheightceiling(ceiling);
        EXPECT_EQ(zt_bitmap_getsizex(ceiling), size.fittedx);
        EXPECT_EQ(zt_bitmap_getsizey(ceiling), size.fittedy);
        // Releases both pictures, so the next size starts without a height map.
        zt_groundgenerator_free();
    }
}

TEST_F(ZtGroundGeneratorTest, GroundPicturesNeedAHeightMapAndOnlyTheGroundIsFittedAgain)
{
    // With no height map there is no size to fit to, so the setter leaves the state alone. The
    // picture remains the test's, which frees it below.
    zt_tbitmap* early = grey(8, 8, 0);
    zt_groundgenerator_setbitmapground(early);
    EXPECT_EQ(ptr_tgroundgenerator->ground, nullptr);
    zt_groundgenerator_setbitmapheight(grey(16, 16, 0));
    EXPECT_EQ(ptr_tgroundgenerator->ground, nullptr) << "a refused picture does not come back";
    zt_bitmap_free(early);

    zt_tbitmap* ground = grey(10, 10, 0);
    zt_tbitmap* groundceiling = grey(10, 10, 0);
    zt_groundgenerator_setbitmapground(ground);
    zt_groundgenerator_setbitmapgroundceiling(groundceiling);
    // The ground gets 32 pixels for each height map cell, so 16 cells need 512.
    EXPECT_EQ(zt_bitmap_getsizex(ground), 512);
    EXPECT_EQ(zt_bitmap_getsizex(groundceiling), 512);

    // The setter swaps the pointer without freeing the picture it replaces, so the old height map
    // is kept here and freed after the call.
    zt_tbitmap* old = ptr_tgroundgenerator->height;
    zt_groundgenerator_setbitmapheight(grey(40, 20, 0));
    zt_bitmap_free(old);
    EXPECT_EQ(ptr_tgroundgenerator->ground, ground);
    // 40 x 20 was fitted to 64 x 32 cells, and the ground is resized in place to 2048 x 1024,
    // still the same picture.
    EXPECT_EQ(zt_bitmap_getsizex(ground), 64 * 32);
    EXPECT_EQ(zt_bitmap_getsizey(ground), 32 * 32);
    EXPECT_EQ(zt_bitmap_getsizex(groundceiling), 512) << "the ceiling pictures are not fitted again";

    // Null detaches the ground without freeing it, hence the zt_bitmap_free that follows.
    zt_groundgenerator_setbitmapground(nullptr);
    EXPECT_EQ(ptr_tgroundgenerator->ground, nullptr);
    zt_bitmap_free(ground);
}

TEST_F(ZtGroundGeneratorTest, GrndRoundTripsByteForByte)
{
    // Run-length packing keeps the pictures packed and the test heap small.
    setconfig("quindral_pack", "1");
    zt_groundgenerator_setbitmapheight(grey(16, 32, 90, "height"));
    zt_groundgenerator_setbitmapground(grey(4, 4, 30, "ground"));
    zt_groundgenerator_setbitmapgroundceiling(grey(4, 4, 200, "ceiling"));
    ptr_tgroundgenerator->flags = ZT_GROUNDGENERATOR_WORLD | ZT_GROUNDGENERATOR_LIGHTNING;
    const std::string first = save("a.gnd");
    ASSERT_EQ(first.substr(0, 4), "GRND");

    // Pictures and flags are cleared first, so that what is checked after the load can only come
    // from the chunk.
    zt_groundgenerator_free();
    ptr_tgroundgenerator->flags = 0;
    load("a.gnd", first);
    ASSERT_NE(ptr_tgroundgenerator->height, nullptr);
    EXPECT_EQ(zt_bitmap_getsizey(ptr_tgroundgenerator->height), 32);
    ASSERT_NE(ptr_tgroundgenerator->ground, nullptr);
    EXPECT_STREQ(zt_bitmap_getname(ptr_tgroundgenerator->ground), "ground");
    EXPECT_EQ(ptr_tgroundgenerator->heightceiling, nullptr);
    ASSERT_NE(ptr_tgroundgenerator->groundceiling, nullptr);
    EXPECT_EQ(ptr_tgroundgenerator->flags, 3u);
    EXPECT_EQ(save("b.gnd"), first);
}

TEST_F(ZtGroundGeneratorTest, AnEmptyStateWritesFourEmptyPicturesAndReadsBackAsNone)
{
    ptr_tgroundgenerator->flags = ZT_GROUNDGENERATOR_LIGHTNING;
    const std::string empty = save("a.gnd");
    size_t pictures = 0;
    // Each of the four pictures has its PKRD chunk even when there is none to store, so the layout
    // of the GRND chunk does not depend on which pictures are set.
    for (size_t at = empty.find("PKRD"); at != std::string::npos; at = empty.find("PKRD", at + 1))
        pictures++;
    EXPECT_EQ(pictures, 4u);

    // A height map is set before loading to show that an empty picture chunk replaces it with null
    // instead of leaving it in place.
    zt_groundgenerator_setbitmapheight(grey(16, 16, 0));
    ptr_tgroundgenerator->flags = 0;
    load("a.gnd", empty);
    EXPECT_EQ(ptr_tgroundgenerator->height, nullptr);
    EXPECT_EQ(ptr_tgroundgenerator->flags, ZT_GROUNDGENERATOR_LIGHTNING);
    EXPECT_EQ(save("b.gnd"), empty);
}

TEST_F(ZtGroundGeneratorTest, AMissingGrndChunkIsReportedAndAShortFlagKeepsTheFlags)
{
    zt_tbitmap* height = grey(16, 16, 0);
    zt_groundgenerator_setbitmapheight(height);
    ptr_tgroundgenerator->flags = 2;
    // A chunk header is a four-letter tag and a little-endian size that counts the header's own 8
    // bytes. The length is passed to std::string because the literal contains zero bytes, at which
    // it would otherwise end.
    load("a.gnd", std::string("XXXX\x08\0\0\0", 8));
    EXPECT_TRUE(output().printed("[GRND] not found"));
    EXPECT_EQ(ptr_tgroundgenerator->height, height) << "the state stays";

    // A GRND whose FLAG holds two bytes, and a picture chunk that lies past its parent.
    const std::string shortflag("GRND\x26\0\0\0FLAG\x0a\0\0\0\x01\0BHGH\x10\0\0\0PKRD\x40\0\0\0\0\0\0\0", 38);
    // The sizes include the headers: 0x26 is the whole 38 bytes, 0x0a leaves FLAG 2 bytes, and
    // 0x10 leaves BHGH just the 8 of a PKRD header that claims 64. The flags must stay 2, not
    // become the 1 those two bytes hold, and the picture must read as none.
    load("a.gnd", shortflag);
    EXPECT_EQ(ptr_tgroundgenerator->flags, 2u);
    EXPECT_EQ(ptr_tgroundgenerator->height, nullptr);
}

TEST_F(ZtGroundGeneratorTest, ATileHas512GroundAndAsManyCeilingTriangles)
{
    zt_groundgenerator_setbitmapheight(grey(16, 16, 0));
    build();
    ASSERT_EQ(zt_scn3d_getnbobj3d(scene), 1);
    ASSERT_NE(tile(0), nullptr);
    // A tile is 16 x 16 cells of two triangles: 16 * 16 * 2 = 512. A ceiling doubles that.
    EXPECT_EQ(zt_obj3d_getnbface(tile(0)), 512);
    EXPECT_EQ(heights(tile(0)), std::set<int>{0});
    zt_scn3d_free(scene);
    zt_groundgenerator_free();

    // Ground -2400 (H = 600) under a ceiling at -3200 (C = 200): both kept, no point closed.
    zt_groundgenerator_setbitmapheight(grey(16, 16, 200));
    // Heights come from the sum of the three components, and y decreases upwards. The ground
    // stands at -4 * sum: 3 * 200 = 600 gives -2400. The ceiling hangs down from -4000 by 4 * sum:
    // 200 gives -3200, which is 800 above the ground.
    zt_groundgenerator_setbitmapheightceiling(grey(16, 16, 67));
    // A grey of 67 sums to 201, which would give -3196; 66 + 67 + 67 makes the 200 that the
    // expected height needs.
    zt_bitmap_drawbox(ptr_tgroundgenerator->heightceiling, 0, 0, 16, 16, 255, 66, 67, 67, 0, 255, 255, 255, 255);
    build();
    EXPECT_EQ(zt_obj3d_getnbface(tile(0)), 1024);
    EXPECT_EQ(heights(tile(0)), (std::set<int>{-3200, -2400}));
}

TEST_F(ZtGroundGeneratorTest, WhereGroundAndCeilingCrossTheyMeetHalfWayAndClosedTrianglesGo)
{
    // White under white: every point closed, no faces.
    zt_groundgenerator_setbitmapheight(grey(16, 16, 255));
    // White sums to 765, so the ground would reach -3060 and the ceiling come down to -940. The
    // ground is above the ceiling at every point, and triangles with three such points are
    // dropped.
    zt_groundgenerator_setbitmapheightceiling(grey(16, 16, 255));
    build();
    EXPECT_EQ(zt_obj3d_getnbface(tile(0)), 0);
    zt_scn3d_free(scene);

    // One white column: the triangles touching it meet at -2000, the others stay apart.
    zt_bitmap_drawbox(ptr_tgroundgenerator->height, 0, 0, 16, 16, 255, 0, 0, 0, 0, 255, 255, 255, 255);
    // The closed points of column 5 are set to the middle, (-3060 - 940) / 2 = -2000. Elsewhere
    // the black ground lies at 0 and the white ceiling at -940. A triangle spans two neighbouring
    // columns, so one closed column can never take all three of its points.
    zt_bitmap_drawbox(ptr_tgroundgenerator->height, 5, 0, 1, 16, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    build();
    EXPECT_EQ(zt_obj3d_getnbface(tile(0)), 1024) << "no triangle has three closed points";
    EXPECT_EQ(heights(tile(0)), (std::set<int>{-2000, -940, 0}));
}

TEST_F(ZtGroundGeneratorTest, TexturesMaterialsAndTextureCoordinatesOfTheTiles)
{
    // nx = 2, ny = 1 with all four pictures: ground textures 0, 1 and ceiling textures 2, 3.
    zt_groundgenerator_setbitmapheight(grey(32, 16, 0));
    zt_groundgenerator_setbitmapheightceiling(grey(32, 16, 0));
    // The ground's right half is red: tile 1's texture is cut from it.
    zt_tbitmap* ground = grey(4, 4, 100);
    zt_bitmap_drawbox(ground, 2, 0, 2, 4, 255, 200, 0, 0, 0, 255, 255, 255, 255);
    zt_groundgenerator_setbitmapground(ground);
    zt_groundgenerator_setbitmapgroundceiling(grey(4, 4, 10));
    build();
    ASSERT_EQ(zt_scn3d_getnbmaterial3d(scene), 4);
    // Red of each texture in material order: the grey and the red half of the ground, then the
    // ceiling picture twice.
    const int kExpectedRed[] = {100, 200, 10, 10};
    for (int m = 0; m < 4; m++) {
        zt_tbitmap* texture = zt_material3d_getbitmap(zt_scn3d_getindexedmaterial3d(scene, m));
        ASSERT_NE(texture, nullptr);
        EXPECT_STREQ(zt_bitmap_getname(texture), ("Groundgenerator_" + std::to_string(m)).c_str());
        EXPECT_EQ(zt_bitmap_getsizex(texture), 512);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{511, 511}}) {
            int a, r, g, b;
            zt_bitmap_getpixel(texture, x, y, &a, &r, &g, &b);
            EXPECT_NEAR(r, kExpectedRed[m], 8) << "texture " << m << " at " << x << ", " << y;
        }
    }
    // Tile 1 uses ground texture 1 and ceiling texture 2 + 1 = 3, as the ceiling textures are
    // numbered after the two of the ground. Render mode 19 is that of the textured faces.
    EXPECT_EQ(faces(tile(1)), (std::map<std::pair<int, int>, int>{{{1, 19}, 512}, {{3, 19}, 512}}));
    // One range serves both u and v. It starts inverted so that the first corner sets it, and it
    // must end at exactly 0 to 255: the texture spans the tile once.
    float umin = 255, umax = 0;
    for (int32_t f = 0; f < zt_obj3d_getnbface(tile(1)); f++)
        for (int32_t c = 0; c < 3; c++) {
            float u, v;
            zt_obj3d_getpointfacecoordmap(tile(1), f, 0, c, &u, &v);
            umin = std::min(umin, std::min(u, v));
            umax = std::max(umax, std::max(u, v));
        }
    EXPECT_EQ(umin, 0.0f);
    EXPECT_EQ(umax, 255.0f);
}

TEST_F(ZtGroundGeneratorTest, CeilingMaterialsFollowTheGroundTexturesMadeAndBareSurfacesAreUntextured)
{
    // Tile 1 is examined because its texture number differs from the material 0 of bare faces,
    // which have render mode 7. In the first case no ground textures exist, so the ceiling's
    // numbering starts at 0 and tile 1 gets 0 + 1 = 1.
    const struct
    {
        bool ground, groundceiling;
        std::map<std::pair<int, int>, int> tile1;
        int materials;
    } kCases[] = {
        {false, true, {{{0, 7}, 512}, {{1, 19}, 512}}, 2},
        {true, false, {{{1, 19}, 512}, {{0, 7}, 512}}, 2},
        {false, false, {{{0, 7}, 1024}}, 1}, // the scene repair gives the faces a material
    };
    for (const auto& c : kCases) {
        zt_groundgenerator_free();
        zt_groundgenerator_setbitmapheight(grey(32, 16, 0));
        zt_groundgenerator_setbitmapheightceiling(grey(32, 16, 0));
        if (c.ground)
            zt_groundgenerator_setbitmapground(grey(4, 4, 100));
        if (c.groundceiling)
            zt_groundgenerator_setbitmapgroundceiling(grey(4, 4, 100));
        build();
        EXPECT_EQ(zt_scn3d_getnbmaterial3d(scene), c.materials);
        EXPECT_EQ(faces(tile(1)), c.tile1) << c.ground << c.groundceiling;
        zt_scn3d_free(scene);
        // Cleared because TearDown frees scene again after the last case.
        scene = nullptr;
    }
}

TEST_F(ZtGroundGeneratorTest, LightMarkersStandAtTileCorners)
{
    // nx = 2, ny = 1: corners (0..2, 0..1), one marker high above each or four under the ceiling.
    const struct
    {
        bool ceiling;
        int markers;
        int probe;
        float x, y, z;
    } kCases[] = {{false, 3 * 2, 4, 4096, -6120, 4096},
                  {true, 3 * 2 * 4, 1, 2048, -2000, 0},
                  {true, 3 * 2 * 4, 6, 4096, -2000, 2048}};
    // Corners are numbered along x first, 4096 units apart: marker 4 without a ceiling is corner
    // (1, 1). Under a ceiling each corner has four in a row, so marker 6 is number 2 of corner 1
    // (6 = 1 * 4 + 2), moved 2048 along z. Their y of -2000 is midway between the ground at 0 and
    // a black ceiling at -4000.
    for (const auto& c : kCases) {
        zt_groundgenerator_free();
        zt_groundgenerator_setbitmapheight(grey(32, 16, 0));
        if (c.ceiling)
            zt_groundgenerator_setbitmapheightceiling(grey(32, 16, 0));
        ptr_tgroundgenerator->flags = ZT_GROUNDGENERATOR_LIGHTNING;
        build();
        // The two tiles are objects of the scene as well.
        EXPECT_EQ(zt_scn3d_getnbobj3d(scene), 2 + c.markers);
        for (int i = 0; i < c.markers; i++) {
            zt_tobj3d* marker = zt_scn3d_getnamedobj3d(scene, ("light_groundgenerator_" + std::to_string(i)).c_str());
            ASSERT_NE(marker, nullptr) << i;
            EXPECT_NE(zt_obj3d_ishided(marker), 0);
        }
        // The number after the last must be unused, which shows that the numbering has no extra
        // markers.
        EXPECT_EQ(zt_scn3d_getnamedobj3d(scene, ("light_groundgenerator_" + std::to_string(c.markers)).c_str()),
                  nullptr);
        float x, y, z;
        zt_obj3d_getpos(zt_scn3d_getnamedobj3d(scene, ("light_groundgenerator_" + std::to_string(c.probe)).c_str()), &x,
                        &y, &z);
        EXPECT_EQ(x, c.x) << c.probe;
        EXPECT_EQ(y, c.y) << c.probe;
        EXPECT_EQ(z, c.z) << c.probe;
        zt_scn3d_free(scene);
        scene = nullptr;
    }
}

// The terrain of the ground generator's sample (samples/tools/ground.vek): a height map of 32 x
// 32 cells with a raised plateau and a ridge, under a ground picture of checks. Its converted
// tiles, drawn as their faces' fans, cover the terrain once seen from above: the shadows of
// their triangles add up to the 32 x 32 cells, counted with or without their sign, and no
// triangle repeats another with the opposite winding.
TEST_F(ZtGroundGeneratorTest, TheSamplesTilesCoverTheTerrainOnce)
{
    zt_tbitmap* height = grey(32, 32, 0, "height");
    zt_bitmap_drawbox(height, 8, 6, 14, 12, 255, 120, 120, 120, 0, 255, 255, 255, 255);
    zt_bitmap_drawbox(height, 2, 24, 28, 3, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    zt_groundgenerator_setbitmapheight(height);
    zt_tbitmap* ground = zt_bitmap_create("ground", 64, 64, 24);
    zt_bitmap_drawbox(ground, 0, 0, 64, 64, 255, 60, 140, 40, 0, 255, 255, 255, 255);
    // Starting x at y % 16 shifts every second row of checks by 8 pixels.
    for (int y = 0; y < 64; y += 8)
        for (int x = y % 16; x < 64; x += 16)
            zt_bitmap_drawbox(ground, x, y, 8, 8, 255, 150, 120, 70, 0, 255, 255, 255, 255);
    zt_groundgenerator_setbitmapground(ground);
    scene = zt_groundgenerator_generatescn3d();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(zt_scn3d_getnbobj3d(scene), 4);

    const std::vector<zt_testtriangle> triangles = zt_testscenetriangles(scene);
    // The area seen from above, in scene units: 32 x 32 cells with sides of 256. Slopes do not
    // change it, since height drops out of the projection.
    const double terrain = 32.0 * 32.0 * 256.0 * 256.0;
    // The unsigned sum grows with any overlap and shrinks with a gap. The signed sum below also
    // exposes triangles wound the other way, as they would subtract from it.
    EXPECT_EQ(zt_testshadow(triangles, 1, false), terrain);
    EXPECT_EQ(std::fabs(zt_testshadow(triangles, 1, true)), terrain);
    EXPECT_EQ(zt_testreversedrepeats(triangles), 0);
}

TEST_F(ZtGroundGeneratorTest, GeneratingWithoutAHeightMapFreesThePicturesElseConverts)
{
    // Assigned directly, because the setters refuse these pictures while there is no height map.
    // The failed call must free them and clear the pointers, or TearDown would meet them again.
    ptr_tgroundgenerator->ground = grey(4, 4, 0);
    ptr_tgroundgenerator->heightceiling = grey(4, 4, 0);
    EXPECT_EQ(zt_groundgenerator_generatescn3d(), nullptr);
    EXPECT_EQ(ptr_tgroundgenerator->heightceiling, nullptr);

    setconfig("importer_optimizationlevel", "0");
    zt_groundgenerator_setbitmapheight(grey(16, 16, 20));
    scene = zt_groundgenerator_generatescn3d();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(output().printed("Ground generator starting..."));
    ASSERT_NE(tile(0), nullptr);
    EXPECT_GT(zt_obj3d_getnbface(tile(0)), 0);
    EXPECT_NE(ptr_tgroundgenerator->height, nullptr) << "the state stays";
}

} // namespace
