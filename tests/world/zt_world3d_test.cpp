// The world record: the empty world, accessors, the material list shared with the sector
// scenes, the WRLD chunk (round trips, older layouts, damaged files), checking and the handle.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/scene3d/zt_scn3dfile.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/world/zt_world3dtest.hpp"

namespace {

// Builds small worlds, saves them to byte strings, loads them back and compares records, shared
// pictures, printed messages and the count of used engine blocks. Two-room worlds come from the
// fixture's builders, while files of older layouts and damaged files are written chunk by chunk,
// so that the loader meets bytes the present writer does not produce. Ownership runs through all
// of it: scenes, materials and user bytes handed to a world are its own from then on, and a test
// frees only what it kept or loaded into a local variable. Messages are checked after the captured
// output is cleared, so a match comes from the call under test.
class ZtWorld3dRecordTest : public ZtWorld3dTest
{
protected:
    // A sector scene: a room box and a doorway box "portal_<to>" on the picture "wall".
    static zt_tscn3d* room(const char* name, const char* to, float x)
    {
        // The room box is made first, so it is object 0 and the doorway is object 1. The load
        // tests that write portal records by hand rely on these two indices.
        zt_tscn3d* scene = boxscene(name, "wall");
        addbox(scene, (std::string("portal_") + to).c_str(), x, 0.0f, 0.0f, 0.5f);
        return scene;
    }

    // The values are laid out as position, radius and size, so seven floats are required: {-1, -2,
    // -3, 3.5, 1, 1.5, 3} puts the box at (-1, -2, -3) with radius 3.5 and size (1, 1.5, 3). A
    // shorter vector would be read past its end.
    static void addoccluder(zt_tworld3dsector& sector, int32_t type, std::vector<float> values)
    {
        // A sector without occluders has a null array, so the first occluder has to create it. The
        // stage of the two-room world is left in that null state on purpose of the index tests.
        if (sector.occluder == nullptr)
            sector.occluder = zt_xarray_newarraydebug(sizeof(zt_tworld3doccluder), "test", __LINE__);
        auto* o = static_cast<zt_tworld3doccluder*>(zt_xarray_insertcellenddebug(sector.occluder, "test", __LINE__));
        o->type = type;
        std::memcpy(o->pos, values.data(), 3 * sizeof(float));
        o->radius = values[3];
        std::memcpy(o->size, values.data() + 4, 3 * sizeof(float));
    }

    // Two rooms linked both ways through their doorways, occluders of both kinds in the hall,
    // octrees and user bytes.
    zt_tworld3d* tworooms()
    {
        // The depth key has to be set before the octrees are built further down; a world loaded
        // without it gets no octree nodes.
        setoctreedepth("1");
        zt_tworld3d* w = zt_world3d_new("house");
        zt_world3d_insertsector(w, room("sector_hall", "stage", 4.0f));
        zt_world3d_insertsector(w, room("sector_stage", "hall", 4.0f));
        // The portals are linked before the octrees are built, because building them can reorder
        // the objects of a scene. The check after the build shows that the portal's object index
        // still names the doorway.
        zt_world3d_linksector(&w->sector[0], 1, doorway(w, 0));
        zt_world3d_linksector(&w->sector[1], 0, doorway(w, 1));
        addoccluder(w->sector[0], ZT_WORLD3D_OCCLUDERSPHERE, {1, 2, 3, 4, 4, 4, 4});
        addoccluder(w->sector[0], ZT_WORLD3D_OCCLUDERBOX, {-1, -2, -3, 3.5f, 1, 1.5f, 3});
        zt_world3d_insertoctree(w);
        EXPECT_EQ(doorway(w, 0), w->sector[0].portal[0].obj3d);
        // The world frees its user data itself, so the bytes have to come from the engine's
        // allocator. Five bytes hold the text without a closing zero, which is why readers must go
        // by the size.
        auto* bytes = static_cast<uint8_t*>(zt_mem_clearallocdebug(5, "test", __LINE__));
        std::memcpy(bytes, "lvl01", 5);
        zt_world3d_setuserdata(w, 5, bytes);
        return w;
    }

    // Compares the first 7 characters, the length of "portal_", and gives the first match or -1.
    // The index is looked up afresh at each use because sorting a scene can move the doorway.
    static int32_t doorway(zt_tworld3d* w, int32_t sector)
    {
        zt_tscn3d* scene = w->sector[sector].scn3d;
        for (int32_t i = 0; i < scene->nbobj3d; i++)
            if (std::strncmp(scene->obj3d[i].name, "portal_", 7) == 0)
                return i;
        return -1;
    }
};

TEST_F(ZtWorld3dRecordTest, EmptyWorldIsOneHiddenCubeSector)
{
    world = zt_world3d_createemptyworld3d();
    ASSERT_NE(world, nullptr);
    EXPECT_STREQ(zt_world3d_getname(world), "Emptyworld");
    ASSERT_EQ(zt_world3d_getnbsector(world), 1);
    zt_tworld3dsector* sector = zt_world3d_getindexedsector(world, 0);
    // The object is named in lower case and asked for in upper case, so this also shows that
    // sector names are matched without regard to case.
    EXPECT_EQ(zt_world3d_getnamedsector(world, "SECTOR_NULL"), sector);
    zt_tscn3d* scene = zt_world3d_getsectorscn3d(sector);
    ASSERT_EQ(zt_scn3d_getnbobj3d(scene), 1);
    zt_tobj3d* cube = zt_scn3d_getindexedobj3d(scene, 0);
    EXPECT_STREQ(cube->name, "sector_null");
    EXPECT_TRUE(zt_obj3d_ishided(cube));
    EXPECT_EQ(zt_obj3d_getnbface(cube), 6);
    EXPECT_EQ(zt_obj3d_getnbpoint(cube), 8);
    float box[6];
    // The six results come as a lower and an upper bound for each axis in turn, so axis a is held
    // in box[2 * a] and box[2 * a + 1]. The cube spans -32767 to 32767 on all three.
    zt_obj3d_calculatebox(cube, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    for (int a = 0; a < 3; a++) {
        EXPECT_EQ(box[2 * a], -32767.0f);
        EXPECT_EQ(box[2 * a + 1], 32767.0f);
    }
    EXPECT_EQ(zt_world3d_getnbportal(world, 0), 0);
    EXPECT_EQ(zt_world3d_getnboccluder(world, 0), 0);
    EXPECT_EQ(sector->octree.nbnode, 0);
    EXPECT_EQ(zt_world3d_getcurrentsector(world), 0);
}

TEST_F(ZtWorld3dRecordTest, NullWorldAndIndicesOutsideAnswerNothing)
{
    // The accessors and the two void calls accept a null world. Saving and inserting answer 0,
    // which for an insertion is also the index of the first material, so 0 alone does not tell a
    // caller that something was stored.
    EXPECT_EQ(zt_world3d_getname(nullptr), nullptr);
    EXPECT_EQ(zt_world3d_getnbsector(nullptr), 0);
    EXPECT_EQ(zt_world3d_getmatrix(nullptr), nullptr);
    EXPECT_EQ(zt_world3d_savechunck(nullptr, 0, nullptr), 0);
    EXPECT_EQ(zt_world3d_insertmaterial3d(nullptr, nullptr), 0);
    zt_world3d_free(nullptr);
    zt_world3d_check(nullptr);

    world = tworooms();
    // The pairs are a sector before the first, a sector after the last of two, an occluder before
    // the first, one after the hall's two, and the first occluder of the stage, which has no
    // occluder array at all.
    const struct
    {
        int32_t sector;
        int32_t k;
    } outside[] = {{-1, 0}, {2, 0}, {0, -1}, {0, 2}, {1, 0}};
    for (const auto& c : outside) {
        SCOPED_TRACE(testing::Message() << c.sector << "," << c.k);
        // The coordinates start at 9 so that a call which returned without writing them would
        // leave a sum of 27 instead of 0.
        float x = 9, y = 9, z = 9;
        zt_world3d_getoccluderpos(world, c.sector, c.k, &x, &y, &z);
        EXPECT_EQ(x + y + z, 0.0f);
        EXPECT_EQ(zt_world3d_getoccludertype(world, c.sector, c.k), 0);
        EXPECT_EQ(zt_world3d_getoccluder(world, c.sector, c.k), nullptr);
    }
    EXPECT_EQ(zt_world3d_getportalname(world, 0, 1), nullptr);
    EXPECT_EQ(zt_world3d_getportalname(world, 2, 0), nullptr);
    EXPECT_STREQ(zt_world3d_getportalname(world, 0, 0)->name, "portal_stage");
    EXPECT_EQ(zt_world3d_getindexedsector(world, 2), nullptr);
    EXPECT_EQ(zt_world3d_getnboccluder(world, 5), 0);
    // The hall's second occluder is a box, and its type differs from the 0 given for indices
    // outside, so the lookup is shown to reach a real record.
    EXPECT_EQ(zt_world3d_getoccludertype(world, 0, 1), ZT_WORLD3D_OCCLUDERBOX);

    // A sector record of another world gives 0, as the first sector does.
    zt_tworld3d* other = zt_world3d_createemptyworld3d();
    // The answer 0 does not prove that the record belongs to this world. A caller that needs to
    // know must compare the pointer with the first sector.
    EXPECT_EQ(zt_world3d_getsectorindex(world, &other->sector[0]), 0);
    EXPECT_EQ(zt_world3d_getsectorindex(world, &world->sector[1]), 1);
    zt_world3d_free(other);
}

TEST_F(ZtWorld3dRecordTest, SectorScenesShareOnePicturePerName)
{
    world = zt_world3d_new("w");
    // The two names differ only in case and the pictures are filled with 1 and 2, so the pixel
    // value tells which picture's contents survived the merge.
    zt_tscn3d* a = boxscene("sector_a", "Wall", 1);
    zt_tscn3d* b = boxscene("sector_b", "WALL", 2);
    addmaterial(b, "floor", 3);
    zt_world3d_insertsector(world, a);
    zt_world3d_insertsector(world, b);
    // Three materials came in with the two scenes, but "Wall" and "WALL" count as one name, which
    // leaves the wall at index 0 and the floor at index 1.
    ASSERT_EQ(zt_world3d_getnbmaterial3d(world), 2);
    zt_tbitmap* wall = zt_world3d_getnamedmaterial3d(world, "wall")->bitmap;
    // Inserting the second scene must not leave the first one pointing at a picture that was
    // replaced. Both scenes and the world hold the same address, and the world owns it.
    EXPECT_EQ(a->material[0].bitmap, wall);
    EXPECT_EQ(b->material[0].bitmap, wall);
    EXPECT_EQ(pixel(wall), 2) << "the last scene merged gives the pixels";
    EXPECT_EQ(b->material[1].bitmap, zt_world3d_getindexedmaterial3d(world, 1)->bitmap);

    // Merging a scene that already shares the world's pictures frees nothing.
    const int blocks = zt_lowmem_getnbusedblock();
    // Here the incoming picture and the world's picture are the same object. Treating it as a
    // duplicate to be freed would leave both scenes with a dangling pointer, so the block count
    // and the pixels are checked again.
    zt_world3d_updatescn3d(world, a);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    EXPECT_EQ(a->material[0].bitmap, wall);
    EXPECT_EQ(pixel(wall), 2);
    EXPECT_EQ(zt_world3d_getnbmaterial3d(world), 2);
}

TEST_F(ZtWorld3dRecordTest, InsertedMaterialOfAKnownNameRefreshesTheSharedPicture)
{
    world = zt_world3d_new("w");
    zt_tscn3d* scene = boxscene("sector_a", "wall", 1);
    zt_world3d_insertsector(world, scene);
    // The address is kept to compare after the insertion, since the sector scene holds this same
    // pointer and is not told of any change.
    zt_tbitmap* wall = world->material3d[0].bitmap;

    zt_tmaterial3d* fresh = zt_material3d_new();
    fresh->bitmap = zt_bitmap_create("WALL", 8, 8, 8);
    fillpicture(fresh->bitmap, 7);
    fresh->animationspeed = 99;
    // The world takes over the record handed in, so it is not freed here. The known name gives
    // back its existing index 0; the new pixels and animation speed are taken on while the
    // picture's address stays.
    EXPECT_EQ(zt_world3d_insertmaterial3d(world, fresh), 0);
    ASSERT_EQ(zt_world3d_getnbmaterial3d(world), 1);
    EXPECT_EQ(world->material3d[0].bitmap, wall) << "the sector scene's picture stays the world's";
    EXPECT_EQ(scene->material[0].bitmap, wall);
    EXPECT_EQ(pixel(wall), 7);
    EXPECT_EQ(world->material3d[0].animationspeed, 99);

    zt_tmaterial3d* floor = zt_material3d_new();
    floor->bitmap = zt_bitmap_create("floor", 8, 8, 8);
    EXPECT_EQ(zt_world3d_insertmaterial3d(world, floor), 1);

    // The world's own record handed back, and materials without a picture, change nothing.
    const int blocks = zt_lowmem_getnbusedblock();
    // Handing back the world's own record must be recognised by its address. Handled as a newcomer
    // with a known name, it would be freed while still in the list.
    EXPECT_EQ(zt_world3d_insertmaterial3d(world, &world->material3d[1]), 1);
    zt_tmaterial3d* empty = zt_material3d_new();
    // A material without a picture has no name to be found by and is not taken over, so the caller
    // still owns it and frees it. The block count compares the state before both calls with the
    // state after that free.
    EXPECT_EQ(zt_world3d_insertmaterial3d(world, empty), 0);
    zt_material3d_free(empty);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    EXPECT_EQ(zt_world3d_getnbmaterial3d(world), 2);
    EXPECT_STREQ(world->material3d[1].bitmap->name, "floor");
}

TEST_F(ZtWorld3dRecordTest, MaterialLookUpsAndSort)
{
    world = zt_world3d_new("w");
    // The names go in out of order and with mixed case, which gives "Brick" index 1 for the lookup
    // and leaves the sort something to do.
    for (const char* name : {"stone", "Brick", "air"}) {
        zt_tmaterial3d* m = zt_material3d_new();
        m->bitmap = zt_bitmap_create(name, 8, 8, 8);
        zt_world3d_insertmaterial3d(world, m);
    }
    zt_tmaterial3d* brick = zt_world3d_getnamedmaterial3d(world, "BRICK");
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(zt_world3d_getmaterial3dindex(world, brick), 1);
    // A record that is not in the list gives 0, the same answer as the first material, just as the
    // sector index does.
    zt_tmaterial3d foreign{};
    EXPECT_EQ(zt_world3d_getmaterial3dindex(world, &foreign), 0);
    EXPECT_EQ(zt_world3d_getnamedmaterial3d(world, "glass"), nullptr);
    EXPECT_EQ(zt_world3d_getindexedmaterial3d(world, 3), nullptr);

    zt_world3d_sortmaterial3d(world);
    std::vector<std::string> names;
    for (int32_t m = 0; m < world->nbmaterial3d; m++)
        names.push_back(world->material3d[m].bitmap->name);
    // The sort ignores case. By plain character codes "Brick" would come before "air", since 'B'
    // is 66 and 'a' is 97.
    EXPECT_EQ(names, (std::vector<std::string>{"air", "Brick", "stone"}));
}

TEST_F(ZtWorld3dRecordTest, UserDataIsOwned)
{
    world = zt_world3d_new("w");
    void* data = zt_mem_clearallocdebug(16, "test", __LINE__);
    zt_world3d_setuserdata(world, 16, data);
    zt_world3d_setuserdata(world, 16, data); // handed what it holds: kept, not freed
    int32_t size = 0;
    void* held = nullptr;
    zt_world3d_getuserdata(world, &size, &held);
    EXPECT_EQ(size, 16);
    EXPECT_EQ(held, data);
    // Writing through the held pointer touches the block after it was set twice. Had the second
    // call released it before storing it again, this would write to freed memory.
    std::memset(held, 1, 16);
    zt_world3d_setuserdata(world, 4, zt_mem_clearallocdebug(4, "test", __LINE__)); // frees the first
    zt_world3d_freeuserdata(world);
    EXPECT_EQ(world->userdatasize, 0);
    EXPECT_EQ(world->userdata, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Files.

TEST_F(ZtWorld3dRecordTest, WorldFileRoundTripsByteForByte)
{
    world = tworooms();
    // Without this the comparison of bytes could pass with empty octrees, and the reading of nodes
    // would go untested.
    ASSERT_GT(world->sector[0].octree.nbnode, 0);
    const std::string bytes = savedworld(world);
    zt_tworld3d* loaded = loadbytes(bytes);
    ASSERT_NE(loaded, nullptr);
    // The loaded world is saved again and compared with the first file, which covers fields that
    // the single checks below do not look at.
    EXPECT_EQ(savedworld(loaded), bytes);

    EXPECT_STREQ(loaded->name, "house");
    ASSERT_EQ(loaded->nbsector, 2);
    EXPECT_STREQ(loaded->sector[1].scn3d->name, "sector_stage");
    ASSERT_EQ(zt_world3d_getnbportal(loaded, 0), 1);
    EXPECT_EQ(loaded->sector[0].portal[0].sector, 1);
    EXPECT_STREQ(zt_world3d_getportalname(loaded, 0, 0)->name, "portal_stage");
    EXPECT_STREQ(zt_world3d_getportalname(loaded, 1, 0)->name, "portal_hall");
    ASSERT_EQ(zt_world3d_getnboccluder(loaded, 0), 2);
    const zt_tworld3doccluder* box = zt_world3d_getoccluder(loaded, 0, 1);
    EXPECT_EQ(box->type, ZT_WORLD3D_OCCLUDERBOX);
    // The box is the second occluder, so right values here also show that the reader stepped over
    // the first record by its full length.
    EXPECT_EQ(box->pos[2], -3.0f);
    EXPECT_EQ(box->size[1], 1.5f);
    EXPECT_EQ(box->radius, 3.5f);
    EXPECT_EQ(loaded->sector[0].octree.nbnode, world->sector[0].octree.nbnode);
    // The octree's items are the loaded scene's objects.
    const zt_toctree& octree = loaded->sector[0].octree;
    // An item is a memory address and has no meaning in another run, so after a load it must be
    // resolved from the stored index against the new scene's object array.
    for (int32_t n = 0; n < octree.nbnode; n++)
        for (int32_t k = 0; k < octree.node[n].nbinclude; k++)
            EXPECT_EQ(octree.node[n].include[k].item, &loaded->sector[0].scn3d->obj3d[octree.node[n].include[k].index]);
    // The text is rebuilt from exactly 5 bytes because the block has no closing zero.
    ASSERT_EQ(loaded->userdatasize, 5);
    EXPECT_EQ(std::string(static_cast<char*>(loaded->userdata), 5), "lvl01");
    // Both sectors' scenes share the one loaded picture.
    ASSERT_EQ(loaded->nbmaterial3d, 1);
    EXPECT_EQ(loaded->sector[0].scn3d->material[0].bitmap, loaded->material3d[0].bitmap);
    EXPECT_EQ(loaded->sector[1].scn3d->material[0].bitmap, loaded->material3d[0].bitmap);
    zt_world3d_free(loaded);
}

TEST_F(ZtWorld3dRecordTest, WorldWithoutSectorsOrUserBytes)
{
    world = zt_world3d_new("bare");
    const std::string bytes = savedworld(world);
    // A world without sectors leaves the whole SECT chunk out instead of writing a count of 0. Its
    // absence therefore gives a warning on loading and does not make the load fail.
    EXPECT_EQ(zt_testfindchunck(bytes, "SECT"), std::string::npos);
    EXPECT_NE(zt_testfindchunck(bytes, "USER"), std::string::npos) << "USER is always written";
    output().clear();
    zt_tworld3d* loaded = loadbytes(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(output().printed("zt_world3d_loadchunck() warning: [sector] not found!"));
    EXPECT_EQ(loaded->nbsector, 0);
    EXPECT_EQ(loaded->userdatasize, 0);
    EXPECT_EQ(savedworld(loaded), bytes);
    zt_world3d_free(loaded);
}

// The level base's USER chunk: its writer and reader take the world's place.
int gReaderCalls = 0;
// Looks for its own chunk between the start and end it is given, and answers 0 when it is not
// there and 1 after reading it. The chunk is closed before returning so that the file is left as
// the loader expects it.
int readbase(zt_tworld3d* w, int file, int end, int start)
{
    gReaderCalls++;
    if (zt_filechunck_openread(file, end, "BASE", start) < 0)
        return 0;
    int value = 0;
    zt_filechunck_readint(file, &value);
    zt_filechunck_close(file);
    // The integer itself is stored as the pointer value, so nothing is allocated and nothing has
    // to be freed with the world.
    zt_world3d_setuserptr(w, reinterpret_cast<void*>(intptr_t(value)));
    return 1;
}

void writebase(zt_tworld3d*, int file) { zt_filechunck_writeintchunck(file, "BASE", 1234); }

TEST_F(ZtWorld3dRecordTest, UserChunkGoesThroughTheReaderAndWriter)
{
    // The counter is global and would otherwise carry calls over from an earlier run of the test
    // in the same process.
    gReaderCalls = 0;
    world = zt_world3d_new("level");
    const std::string bytes = savedworld(world, writebase);
    zt_tworld3d* loaded = loadbytes(bytes, readbase);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(gReaderCalls, 1);
    EXPECT_EQ(zt_world3d_getuserptr(loaded), reinterpret_cast<void*>(intptr_t(1234)));
    // When a reader takes the chunk, its raw bytes are not kept as well, so the contents have one
    // owner.
    EXPECT_EQ(loaded->userdatasize, 0);
    zt_world3d_free(loaded);
    // Without a reader the chunk's bytes become the user data.
    loaded = loadbytes(bytes);
    ASSERT_NE(loaded, nullptr);
    // The 12 bytes are the 4 of the integer and the 8 that the BASE chunk puts in front of it.
    // They are kept unread, which lets a program without the reader save the file again unchanged.
    EXPECT_EQ(loaded->userdatasize, 12);
    EXPECT_EQ(savedworld(loaded), bytes);
    zt_world3d_free(loaded);
}

TEST_F(ZtWorld3dRecordTest, WorldWithoutNameTakesTheFileName)
{
    // Names are cut to 15 characters: the 20 letters of the first case end at "o", the second case
    // fits exactly, and the third shows that the extension stays part of the name.
    const struct
    {
        const char* file;
        const char* name;
    } cases[] = {
        {"abcdefghijklmnopqrst", "abcdefghijklmno"}, {"abcdefghijklmno", "abcdefghijklmno"}, {"a.wld", "a.wld"}};
    world = zt_world3d_new("");
    const std::string bytes = savedworld(world);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        zt_filememory_directinstall(c.file, bytes.data(), static_cast<int>(bytes.size()));
        zt_tworld3d* loaded = zt_world3d_load(c.file, nullptr);
        zt_filememory_uninstall(c.file);
        ASSERT_NE(loaded, nullptr);
        EXPECT_STREQ(loaded->name, c.name);
        zt_world3d_free(loaded);
    }
    EXPECT_EQ(zt_world3d_load("missing.wld", nullptr), nullptr);
}

TEST_F(ZtWorld3dRecordTest, SaveReplacesTheFile)
{
    world = tworooms();
    zt_testfolder disc;
    // A file of that name exists beforehand, so the comparison fails if saving appends to the old
    // contents or refuses to overwrite them.
    disc.write("house.wld", "old");
    zt_world3d_save(world, "house.wld", nullptr);
    EXPECT_EQ(disc.read("house.wld"), savedworld(world));
}

// ---------------------------------------------------------------------------------------------
// Older layouts, written here as the engines of their time wrote them.

struct toldsector
{
    zt_tscn3d* scene;
    std::vector<std::pair<int32_t, int32_t>> portals; // target, doorway
    std::vector<std::vector<float>> occluders;        // type (typed layout only), then the floats
};

// A WRLD chunk of the version (-1: without VERS).
std::string oldworld(int version, const char* name, const std::vector<toldsector>& sectors)
{
    return ZtWorld3dTest::written([&](int h) {
        zt_filechunck_openwrite(h, "WRLD");
        // A version of -1 leaves the chunk out, which stands for the oldest layout. All the
        // version tests below then take their oldest branch, because -1 is below each limit.
        if (version >= 0)
            zt_filechunck_writeintchunck(h, "VERS", version);
        if (version >= 6227) {
            zt_filechunck_writepackedstringchunck(h, "NAME", name);
        } else {
            // Before version 6227 the name fills a field of 512 bytes whatever its length. The
            // array is cleared first so that the bytes after the name are zeros, and the name must
            // be shorter than the field.
            char field[512] = {};
            std::strcpy(field, name);
            zt_filechunck_openwrite(h, "NAME");
            zt_filechunck_write(h, field, 512);
            zt_filechunck_close(h);
        }
        zt_filechunck_openwrite(h, "SECT");
        zt_filechunck_writeint(h, static_cast<int>(sectors.size()));
        // The order within a sector is fixed: scene, octree from version 5968 on, portals,
        // occluders. The sectors follow one another inside SECT without a chunk of their own, so a
        // reader has to take them in this order.
        for (const toldsector& s : sectors) {
            zt_scn3d_savechunck(s.scene, h);
            if (version >= 5968)
                zt_octree_savechunck(nullptr, h);
            zt_filechunck_openwrite(h, "PORT");
            zt_filechunck_writeint(h, static_cast<int>(s.portals.size()));
            for (auto [target, doorway] : s.portals) {
                zt_filechunck_writeint(h, target);
                zt_filechunck_writeint(h, doorway);
            }
            zt_filechunck_close(h);
            zt_filechunck_openwrite(h, "OCDR");
            zt_filechunck_writeint(h, static_cast<int>(s.occluders.size()));
            for (const std::vector<float>& o : s.occluders)
                for (size_t k = 0; k < o.size(); k++) {
                    // From version 6228 on the first value is the type and is written as an
                    // integer, which makes a record 32 bytes: one integer and seven floats. Older
                    // records are four floats, 16 bytes.
                    if (k == 0 && version >= 6228)
                        zt_filechunck_writeint(h, static_cast<int>(o[0]));
                    else
                        zt_filechunck_writefloat(h, o[k]);
                }
            zt_filechunck_close(h);
        }
        zt_filechunck_close(h);
        zt_filechunck_openwrite(h, "USER");
        zt_filechunck_close(h);
        zt_filechunck_close(h);
    });
}

// A scene whose sort moves its objects: the doorway uses material 1, the room material 0.
zt_tscn3d* unsortedroom(const char* name, const char* doorway)
{
    // The doorway is created before the room and so starts as object 0. Once its faces use the
    // second material, a sort by material moves it to index 1 behind the room, and a portal that
    // kept index 0 would name the wrong object.
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_setname(scene, name);
    ZtWorld3dTest::addmaterial(scene, "a");
    zt_scn3d_createbox(scene, doorway, 0, 12, 255, 255, 255, 255, 4, 0, 0, 0.5f, 0.5f, 0.5f);
    zt_scn3d_createbox(scene, name, 0, 12, 255, 255, 255, 255, 0, 0, 0, 1, 1, 1);
    // Added after the boxes, whose repair would drop it while no face uses it.
    const int32_t b = ZtWorld3dTest::addmaterial(scene, "b");
    zt_tobj3d& door = scene->obj3d[0];
    for (int32_t f = 0; f < door.nbface; f++)
        door.face[f].material[0] = uint32_t(b);
    return scene;
}

TEST_F(ZtWorld3dRecordTest, OlderLayoutsLoad)
{
    setoctreedepth("1");
    // The versions lie on both sides of the layout changes: 5968 brings the octree chunk, 6227 the
    // packed name and 6228 the typed occluders, while 6223 and 6226 enclose the limit below which
    // octrees are rebuilt.
    const struct
    {
        int version;
        bool typed;
    } layouts[] = {{-1, false},   {5000, false}, {5968, false}, {6223, false},
                   {6226, false}, {6227, false}, {6228, true}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.version);
        zt_tscn3d* hall = unsortedroom("sector_hall", "portal_stage");
        zt_tscn3d* stage = unsortedroom("sector_stage", "portal_hall");
        std::vector<float> occluder = {1, 2, 3, 4};
        if (layout.typed)
            occluder = {1, 1, 2, 3, 4, 0.5f, 1, 2};
        const std::string bytes =
            oldworld(layout.version, "old", {{hall, {{1, 0}}, {occluder}}, {stage, {{0, 0}}, {}}});
        // The scenes were only written out, never handed to a world, so the test still owns them.
        zt_scn3d_free(hall);
        zt_scn3d_free(stage);
        zt_tworld3d* loaded = loadbytes(bytes);
        ASSERT_NE(loaded, nullptr);
        EXPECT_STREQ(loaded->name, "old");
        ASSERT_EQ(loaded->nbsector, 2);
        // Octrees rebuilt on load sort the scenes; the doorways follow their names.
        const bool sorted = layout.version < 6224;
        ASSERT_EQ(zt_world3d_getnbportal(loaded, 0), 1);
        EXPECT_STREQ(zt_world3d_getportalname(loaded, 0, 0)->name, "portal_stage");
        EXPECT_STREQ(loaded->sector[0].scn3d->obj3d[0].name, sorted ? "sector_hall" : "portal_stage");
        // Octrees are built for worlds before 6224, and the stored empty ones kept after.
        EXPECT_EQ(loaded->sector[0].octree.nbnode > 0, layout.version < 6224);
        const zt_tworld3doccluder* o = zt_world3d_getoccluder(loaded, 0, 0);
        ASSERT_NE(o, nullptr);
        // An occluder without a stored type is read as a sphere, and its radius of 4 is copied
        // into all three sizes. The typed one keeps its own sizes 0.5, 1 and 2.
        EXPECT_EQ(o->type, layout.typed ? ZT_WORLD3D_OCCLUDERBOX : ZT_WORLD3D_OCCLUDERSPHERE);
        EXPECT_EQ(o->pos[0], 1.0f);
        EXPECT_EQ(o->radius, 4.0f);
        EXPECT_EQ(o->size[0], layout.typed ? 0.5f : 4.0f);
        EXPECT_EQ(o->size[2], layout.typed ? 2.0f : 4.0f);
        zt_world3d_free(loaded);
    }
}

TEST_F(ZtWorld3dRecordTest, WorldsBeforeStoredOctreesBuildNoneWithoutTheDepthKey)
{
    zt_tscn3d* hall = unsortedroom("sector_hall", "portal_stage");
    const std::string bytes = oldworld(-1, "old", {{hall, {}, {}}});
    zt_scn3d_free(hall);
    // No depth key is set in this test. The same layout with the key set gives nodes in the test
    // above, so the key alone makes the difference.
    world = loadbytes(bytes);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->sector[0].octree.nbnode, 0);
}

// ---------------------------------------------------------------------------------------------
// Damaged files fail cleanly or lose only what is damaged.

TEST_F(ZtWorld3dRecordTest, DamagedFilesFailCleanly)
{
    zt_tscn3d* hall = boxscene("sector_hall", "wall");
    const std::string scene = written([&](int h) { zt_scn3d_savechunck(hall, h); });
    zt_scn3d_free(hall);
    // Version 6400 selects the newest of the layouts handled here, so the hand-made contents need
    // a packed name, an octree chunk and typed occluders.
    const std::string vers = zt_testchunck("VERS", zt_testle32(6400));
    const std::string name = written([](int h) { zt_filechunck_writepackedstringchunck(h, "NAME", "x"); });
    const std::string octree = written([](int h) { zt_octree_savechunck(nullptr, h); });
    const std::string none = zt_testchunck("PORT", zt_testle32(0)) + zt_testchunck("OCDR", zt_testle32(0));
    auto wrld = [&](const std::string& content) { return zt_testchunck("WRLD", vers + name + content); };
    // The count is passed apart from the contents so that a case can claim more sectors than its
    // bytes hold.
    auto sect = [&](int count, const std::string& content) {
        return zt_testchunck("SECT", zt_testle32(count) + content);
    };
    // Each bad count is far from or just past what fits: 1000 portals of 8 bytes face 4 bytes of
    // data, and 2 occluders of 32 bytes face room for one. The counts must be checked against the
    // chunk before anything is allocated or read from them.
    const struct
    {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"no WRLD", zt_testchunck("WRLX", ""), "zt_world3d_loadchunck() error: [WRLD] not found!"},
        {"no NAME", zt_testchunck("WRLD", vers), "zt_world3d_loadchunck() error: [NAME] not found in [WRLD]!"},
        {"no SCEN", wrld(sect(1, none)), "zt_world3d_loadchunck() error: [SCEN] not found in [SECT]!"},
        {"second SCEN missing", wrld(sect(2, scene + octree + none)),
         "zt_world3d_loadchunck() error: [SCEN] not found in [SECT]!"},
        {"empty SCEN", wrld(sect(1, zt_testchunck("SCEN", "") + none)),
         "zt_world3d_loadchunck() error: [SCEN] not found in [SECT]!"},
        {"sector count past SECT", wrld(sect(0x10000000, scene)), "bad count in [SECT]"},
        {"negative sector count", wrld(sect(-1, scene)), "bad count in [SECT]"},
        {"portal count past PORT",
         wrld(sect(1, scene + octree + zt_testchunck("PORT", zt_testle32(1000) + zt_testle32(0)))),
         "bad count in [PORT]"},
        {"occluder count past OCDR",
         wrld(sect(1, scene + octree + zt_testchunck("PORT", zt_testle32(0)) +
                          zt_testchunck("OCDR", zt_testle32(2) + std::string(32, '\0')))),
         "bad count in [OCDR]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        output().clear();
        // The count is taken anew for each case, so blocks lost by one damaged file are reported
        // under that case and not under the next.
        const int blocks = zt_lowmem_getnbusedblock();
        EXPECT_EQ(loadbytes(c.bytes), nullptr);
        EXPECT_TRUE(output().printed(c.message));
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "the partly read world is freed";
        // Only a missing or empty scene also raises a console window; the other errors are just
        // printed. The counter is set back to 0 afterwards so that each case starts fresh.
        EXPECT_EQ(consolwindows(), std::string(c.message).find("[SCEN]") != std::string::npos ? 1 : 0);
        consolwindows() = 0;
    }
}

TEST_F(ZtWorld3dRecordTest, LoadDropsPortalsThatLeadNowhere)
{
    zt_tscn3d* hall = room("sector_hall", "stage", 4.0f);
    zt_tscn3d* stage = room("sector_stage", "hall", 4.0f);
    // Hall: to sector 7 (outside), to stage through object 9 (missing); stage: back to hall, and
    // through a doorway at index -1.
    const std::string bytes = oldworld(6400, "w", {{hall, {{7, 0}, {1, 9}}, {}}, {stage, {{0, 1}, {1, -1}}, {}}});
    zt_scn3d_free(hall);
    zt_scn3d_free(stage);
    output().clear();
    world = loadbytes(bytes);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(zt_world3d_getnbportal(world, 0), 0);
    EXPECT_EQ(zt_world3d_getnbportal(world, 1), 0) << "the way back through the missing doorway goes too";
    EXPECT_TRUE(output().printed("zt_world3d_check(): Invalid portal removed in sector: 0"));
    EXPECT_TRUE(output().printed("zt_world3d_check(): Invalid portal removed in sector: 1"));
}

TEST_F(ZtWorld3dRecordTest, CheckDropsBrokenPortalsAndSortsMaterials)
{
    world = tworooms();
    zt_tmaterial3d* m = zt_material3d_new();
    m->bitmap = zt_bitmap_create("alpha", 8, 8, 8);
    zt_world3d_insertmaterial3d(world, m);
    // The scene has two objects, so 50 lies outside. The added link to sector 3 is wrong in its
    // target instead, as the world has two sectors. The stage's own link to the hall is sound but
    // loses its counterpart.
    world->sector[0].portal[0].obj3d = 50;
    zt_world3d_linksector(&world->sector[1], 3, 0);
    output().clear();
    zt_world3d_check(world);
    EXPECT_EQ(zt_world3d_getnbportal(world, 0), 0);
    EXPECT_EQ(zt_world3d_getnbportal(world, 1), 0);
    EXPECT_TRUE(output().printed("zt_world3d_check(): Invalid portal removed in sector: 0"));
    EXPECT_TRUE(output().printed("zt_world3d_check(): Invalid portal removed in sector: 1"));
    // "alpha" was added after "wall" and can be first only if the check sorted the list.
    EXPECT_STREQ(world->material3d[0].bitmap->name, "alpha");
    EXPECT_GT(world->sector[0].octree.nbnode, 0);
}

// The scene check drops a material no face uses; the picture it shared stays the world's.
TEST_F(ZtWorld3dRecordTest, CheckKeepsTheWorldsPictures)
{
    world = zt_world3d_new("w");
    zt_tscn3d* scene = boxscene("sector_a", "wall", 5);
    addmaterial(scene, "unused", 6);
    zt_world3d_insertsector(world, scene);
    zt_tbitmap* wall = zt_world3d_getnamedmaterial3d(world, "wall")->bitmap;
    zt_world3d_check(world);
    // The scene's list shrinks to the one material in use while the world's keeps two. The scene
    // must give up its pointer without freeing the picture, since the world still holds it.
    ASSERT_EQ(scene->nbmaterial, 1);
    EXPECT_EQ(scene->material[0].bitmap, wall);
    EXPECT_EQ(pixel(wall), 5);
    ASSERT_EQ(zt_world3d_getnbmaterial3d(world), 2);
    const zt_tmaterial3d* unused = zt_world3d_getnamedmaterial3d(world, "unused");
    ASSERT_NE(unused, nullptr);
    EXPECT_EQ(pixel(unused->bitmap), 6);
}

// Saving repairs each sector scene as the check does: the material no face uses is not written,
// and the picture it shared stays the world's.
TEST_F(ZtWorld3dRecordTest, SavingRepairsSectorsAndKeepsTheWorldsPictures)
{
    world = zt_world3d_new("w");
    zt_tscn3d* scene = boxscene("sector_a", "wall", 5);
    addmaterial(scene, "unused", 6);
    zt_world3d_insertsector(world, scene);
    const std::string bytes = savedworld(world);
    // Saving changes the scene in memory, not just what is written, so material indices taken
    // before a save may no longer hold after it.
    EXPECT_EQ(scene->nbmaterial, 1);
    const zt_tmaterial3d* unused = zt_world3d_getnamedmaterial3d(world, "unused");
    ASSERT_NE(unused, nullptr);
    EXPECT_EQ(pixel(unused->bitmap), 6);
    zt_tworld3d* loaded = loadbytes(bytes);
    ASSERT_NE(loaded, nullptr);
    // The unused picture stays with the world in memory but does not come back from the file,
    // because no sector scene refers to it any longer.
    EXPECT_EQ(zt_world3d_getnamedmaterial3d(loaded, "unused"), nullptr);
    EXPECT_EQ(loaded->sector[0].scn3d->nbmaterial, 1);
    zt_world3d_free(loaded);
}

TEST_F(ZtWorld3dRecordTest, LinkAndUnlinkKeepOnePortalPerTarget)
{
    world = tworooms();
    zt_tworld3dsector* hall = &world->sector[0];
    // The target sector is what identifies a portal, so a second link to sector 1 adds nothing
    // even though it names another doorway.
    zt_world3d_linksector(hall, 1, 0); // already linked to the stage
    EXPECT_EQ(hall->nbportal, 1);
    // Linking works on the sector record alone and takes a target of 5 in a world of two sectors.
    // Such portals stay until the world is checked.
    zt_world3d_linksector(hall, 5, 0);
    EXPECT_EQ(hall->nbportal, 2);
    zt_world3d_unlinksector(hall, 1);
    ASSERT_EQ(hall->nbportal, 1);
    // The remaining portal moves down to index 0 after the removal, so portal indices must not be
    // kept across an unlink.
    EXPECT_EQ(hall->portal[0].sector, 5);
    zt_world3d_unlinksector(hall, 9);
    EXPECT_EQ(hall->nbportal, 1);
}

// ---------------------------------------------------------------------------------------------
// Handle class.

TEST_F(ZtWorld3dRecordTest, HandlesBelongToTheirRecords)
{
    zt_world3d* handle = zt_world3d::createemptyworld3d();
    ASSERT_NE(handle, nullptr);
    zt_tworld3d* record = handle->getbaseclass();
    EXPECT_EQ(zt_world3d_getparentclass(record), handle);
    // The handle gives out the record's own matrix and not a copy, so a change through either is
    // seen by both.
    EXPECT_EQ(handle->getmatrix(), record->matrix);

    zt_tmaterial3d* m = zt_material3d_new();
    m->bitmap = zt_bitmap_create("wall", 8, 8, 8);
    zt_world3d_insertmaterial3d(record, m);
    zt_material3d* material = handle->getnamedmaterial3d("WALL");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(handle->getnamedmaterial3d("wall"), material) << "made once, then kept by the material";
    // The empty world's cube holds the default material, first.
    EXPECT_EQ(material->getbaseclass(), &record->material3d[1]);
    EXPECT_EQ(handle->getmaterial3dindex(material), 1);
    EXPECT_EQ(handle->getnamedmaterial3d("glass"), nullptr);
    // Freeing the record deletes both handles; the fixture counts the blocks.
    zt_world3d_free(record);
}

// A handle its user deletes is forgotten by its record, which then frees it no second time.
TEST_F(ZtWorld3dRecordTest, ADeletedHandleIsForgotten)
{
    zt_tworld3d* record = zt_world3d_new("hall");
    zt_world3d* handle = new zt_world3d(record);
    delete handle;
    // The destructor clears the record's pointer to its handle. Otherwise freeing the record later
    // would delete the handle a second time.
    EXPECT_EQ(zt_world3d_getparentclass(record), nullptr);
    zt_world3d* other = new zt_world3d(record);
    // A new handle takes the place of the earlier one without deleting it, so the earlier one
    // still belongs to whoever made it. Its destructor must clear the record's pointer only when
    // that pointer is its own.
    zt_world3d* replaced = new zt_world3d(record);
    delete other; // no longer the record's: the record keeps its newer handle
    EXPECT_EQ(zt_world3d_getparentclass(record), replaced);
    zt_world3d_free(record);
}

} // namespace
