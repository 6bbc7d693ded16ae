// Materials: switches and clamps, the normalisation of pictures, the MATE chunk with its PMAT
// parameters, material arrays, the loading into the back ends and the handle class.
#include "tests/scene3d/zt_material3dtest.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/render3d/zt_rendertexture.hpp"

#include <climits>
#include <cstring>

namespace {

// Bytes written by a chunk writer into a scratch disc file.
template <typename Write>
std::string written(zt_testfolder& disc, Write write)
{
    // The handle is an out-parameter: zt_file_open fills it in, and the writer gets the opened
    // handle rather than a buffer. That is why the bytes have to pass through a file.
    int handle = -1;
    zt_file_open("scratch.bin", &handle, 0);
    write(handle);
    // The file has to be closed before disc.read, since written data may still sit in a buffer
    // until then.
    zt_file_close(handle);
    const std::string bytes = disc.read("scratch.bin");
    // Each call reuses the same name, so the file is removed once its bytes are held in the
    // string.
    zt_file_kill("scratch.bin");
    return bytes;
}

// Packs the values as consecutive little-endian 32-bit words without a header, the layout of a
// PMAT payload: five values give 20 bytes.
std::string ints(std::initializer_list<int32_t> values)
{
    std::string bytes;
    for (int32_t v : values)
        bytes += zt_testle32(v);
    return bytes;
}

using MaterialRecord = MaterialTest;

// Speed is held to 0..65535 and each block size to 0..7. A type outside the known ones is not
// moved to the nearest one but switches the animation off.
TEST_F(MaterialRecord, SettersClampAndDynamicOverridesItsSwitches)
{
    zt_tmaterial3d* m = zt_material3d_new();
    struct speed
    {
        int32_t given, stored;
    };
    for (const speed& s : {speed{70000, 65535}, speed{-1, 0}, speed{INT_MIN, 0}, speed{1234, 1234}}) {
        zt_material3d_setanimationspeed(m, s.given);
        EXPECT_EQ(zt_material3d_getanimationspeed(m), s.stored) << s.given;
    }
    zt_material3d_setanimationsize(m, -1, 9);
    // Both start at -5, which lies outside the clamped range, so the expected 0 and 7 can only
    // come from the getter having written them.
    int32_t x = -5, y = -5;
    zt_material3d_getanimationsize(m, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 7);
    for (int32_t type : {5, -1, INT_MAX}) {
        // An animation is switched on first; on a fresh material the expectation below could hold
        // without the bad type having done anything.
        zt_material3d_setanimationtypewave(m);
        zt_material3d_setanimationtype(m, type);
        EXPECT_EQ(zt_material3d_isanimationenabled(m), 0) << "type " << type << " is no animation";
    }
    zt_material3d_setanimationtypetexture(m);
    EXPECT_EQ(zt_material3d_isanimationtypetexture(m), 1);
    EXPECT_EQ(zt_material3d_isanimationtypeblock(m), 0);

    zt_material3d_setmipmap(m, 1);
    zt_material3d_setcompression(m, 1);
    zt_material3d_setfiltering(m, 0);
    // The flag word records departures from the defaults: switching mipmaps and compression on
    // leaves no bit behind, while switching filtering off sets one.
    EXPECT_EQ(m->flag, ZT_MATERIAL3D_NOFILTERING);
    EXPECT_EQ(zt_material3d_getmipmap(m), 1);
    EXPECT_EQ(zt_material3d_getcompression(m), 1);
    zt_material3d_setdynamic(m, 1);
    EXPECT_EQ(zt_material3d_getmipmap(m), 0) << "a dynamic material has no mip levels";
    EXPECT_EQ(zt_material3d_getcompression(m), 0) << "a dynamic material is not compressed";
    // The getters answer 0 because of the dynamic bit alone. The word gained no bit for mipmaps or
    // compression, so the material's own switches stay as they were set.
    EXPECT_EQ(m->flag, ZT_MATERIAL3D_NOFILTERING | ZT_MATERIAL3D_DYNAMIC);
    zt_material3d_free(m);

    // A null material answers zeros and ignores the setters.
    x = y = 3;
    // Both variables hold 3 here, so a getter that returned early without writing would leave a
    // sum of 6 instead of 0.
    zt_material3d_getanimationsize(nullptr, &x, &y);
    EXPECT_EQ(x + y, 0);
    zt_material3d_setanimationspeed(nullptr, 5);
    zt_material3d_setbitmap(nullptr, nullptr);
    EXPECT_EQ(zt_material3d_getmipmap(nullptr) + zt_material3d_getfiltering(nullptr) +
                  zt_material3d_isdynamic(nullptr) + zt_material3d_isanimationenabled(nullptr),
              0);
    EXPECT_EQ(zt_material3d_copy(nullptr), nullptr);
}

// The side is the largest power of two that fits into the shorter edge, held to 8..2048. 300 x 200
// goes by 200 and gives 128, 31 x 64 goes by 31 and gives 16, 1 x 40 is raised to 8 and 4096 x
// 4096 is lowered to 2048.
TEST_F(MaterialRecord, NormalisationMakesASquareOfAPowerOfTwo)
{
    struct shape
    {
        int sizex, sizey, side;
    };
    for (const shape& s : {shape{300, 200, 128}, shape{200, 300, 128}, shape{5, 5, 8}, shape{1, 40, 8},
                           shape{16, 16, 16}, shape{31, 64, 16}, shape{2047, 2047, 1024}, shape{4096, 4096, 2048}}) {
        zt_tbitmap* b = zt_bitmap_create("p", s.sizex, s.sizey, 8);
        EXPECT_EQ(zt_material3d_checkbitmap(b, 1), 0) << "without a compression key nothing is crunched";
        EXPECT_EQ(b->sizex, s.side) << s.sizex << " x " << s.sizey;
        EXPECT_EQ(b->sizey, s.side) << s.sizex << " x " << s.sizey;
        zt_bitmap_free(b);
    }
    // A null picture yields level 0, the same answer as for a picture that was left unpacked.
    EXPECT_EQ(zt_material3d_checkbitmap(nullptr, 1), 0);
}

TEST_F(MaterialRecord, CompressionKeyChoosesTheCrunch)
{
    struct kind
    {
        const char* value;
        int allowed;
        bool alpha;
        int level, bits;
    };
    // Keys match in upper or lower case, and an empty or unknown one leaves the picture unpacked
    // at 32 bits. With rgb the depth follows the alpha: 32 bits with it, 24 without. Where
    // compression is not allowed, vq and paletted fall back to what rgb does, so "Vq" gives level
    // 5 instead of 8 and "paletted" keeps 32 bits instead of 8.
    const kind cases[] = {
        {"", 1, false, 0, 32},        {"other", 1, false, 0, 32},   {"rgb", 1, false, 5, 24},  {"RGB", 1, true, 5, 32},
        {"vq", 1, false, 8, 24},      {"Vq", 0, false, 5, 24},      {"zttc", 1, false, 6, 24}, {"dct", 1, false, 7, 24},
        {"paletted", 1, false, 5, 8}, {"paletted", 0, true, 5, 32},
    };
    for (const kind& c : cases) {
        configure("importer_texturecompression", c.value);
        configure("quindral_dithering", "0");
        // 40 x 32 is not square, so the same call has to rescale to 32 x 32 and then pack; the
        // sizex check below covers the first half of that.
        zt_tbitmap* b = picture(40, 32, 32, c.alpha);
        // The returned level and the crunch field of the picture must agree, as callers can go by
        // either.
        EXPECT_EQ(zt_material3d_checkbitmap(b, c.allowed), c.level) << c.value << " " << c.allowed;
        EXPECT_EQ(b->crunch, c.level) << c.value;
        EXPECT_EQ(b->bitpixel, c.bits) << c.value;
        EXPECT_EQ(b->sizex, 32) << c.value;
        zt_bitmap_free(b);
    }
}

TEST_F(MaterialRecord, CrunchedPictureOfTheRightSizeKeepsItsLevel)
{
    configure("importer_texturecompression", "rgb");
    zt_tbitmap* b = picture(32, 32, 32);
    // The picture is already a square of a power of two, so nothing has to be unpacked. The check
    // then answers the level it finds, 2, and does not repack to the 5 that the rgb key stands
    // for.
    zt_bitmap_crunch(b, 2);
    EXPECT_EQ(zt_material3d_checkbitmap(b, 1), 2);
    zt_bitmap_free(b);
    // A rescale unpacks: the picture is then packed as the key says.
    b = picture(40, 32, 32);
    // Here the shorter edge is 32 but the longer one is 40, so the picture must be rescaled. Level
    // 2 is lost in the unpacking and the result is 5.
    zt_bitmap_crunch(b, 2);
    EXPECT_EQ(zt_material3d_checkbitmap(b, 1), 5);
    zt_bitmap_free(b);
}

TEST_F(MaterialRecord, PalettedPicturesAreDitheredWhenAsked)
{
    configure("importer_texturecompression", "paletted");
    std::string pixels[2];
    for (int dithering = 0; dithering < 2; dithering++) {
        configure("quindral_dithering", dithering ? "1" : "0");
        // 64 x 64 needs no rescaling, which leaves the dithering key as the setting that differs
        // between the two runs.
        zt_tbitmap* b = picture(64, 64, 32);
        zt_material3d_checkbitmap(b, 1);
        // Unpacking to level 0 makes the comparison one of pixel data rather than of two packed
        // streams.
        zt_bitmap_crunch(b, 0);
        pixels[dithering] = bytes(b);
        zt_bitmap_free(b);
    }
    EXPECT_NE(pixels[0], pixels[1]);
}

TEST_F(MaterialRecord, MaterialSwitchesDecideTheCompression)
{
    configure("importer_texturecompression", "vq");
    zt_tmaterial3d* m = zt_material3d_new();
    // The switch has to be set before the picture, because zt_material3d_setbitmap normalises at
    // once and reads the material's compression switch while doing so. With compression left on,
    // the vq key would give level 8.
    zt_material3d_setcompression(m, 0);
    zt_material3d_setbitmap(m, picture(300, 200, 32));
    EXPECT_EQ(m->bitmap->sizex, 128) << "setbitmap normalises";
    EXPECT_EQ(m->bitmap->crunch, 5) << "no compression acts as rgb";
    zt_material3d_free(m);
}

TEST_F(MaterialRecord, CopyHasItsOwnPictureAndNoWrapperNorBackEnd)
{
    zt_tmaterial3d* m = material(picture(16, 16, 32));
    // The order is type, flag, speed, block width, block height, the same as the five words of a
    // PMAT chunk. These values lie within the setters' ranges, so they are stored unchanged.
    zt_material3d_setparameters(m, 3, 13, 400, 2, 5);
    m->handle3dindex = 4;
    // Any non-null pointer serves here, since the test just needs something that the copy must not
    // take over. The index beside it is plain data and is copied.
    m->handle3d = m;
    // The handle is not kept in a variable: its constructor attaches it to the record, and freeing
    // the record deletes it.
    new zt_material3d(m);
    zt_tmaterial3d* copy = zt_material3d_copy(m);
    EXPECT_EQ(copy->animationtype, 3);
    EXPECT_EQ(copy->flag, 13u);
    EXPECT_EQ(copy->animationspeed, 400);
    EXPECT_EQ(copy->blocksizex, 2);
    EXPECT_EQ(copy->blocksizey, 5);
    EXPECT_EQ(copy->handle3dindex, 4);
    EXPECT_EQ(copy->handle3d, nullptr);
    EXPECT_EQ(copy->wrapper, nullptr);
    EXPECT_NE(copy->bitmap, m->bitmap);
    EXPECT_TRUE(samepixels(copy->bitmap, m->bitmap));
    // Counted while the copy already exists, so the drop of five consists of blocks owned by the
    // original. A block shared between the two would upset either this count or the later free of
    // the copy.
    const int blocks = zt_lowmem_getnbusedblock();
    zt_material3d_free(m);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks - 5) << "record, handle, picture, palette, pixels";
    zt_material3d_free(copy);
}

// MATE, written and read back: the same bytes, the same settings and picture.
TEST_F(MaterialRecord, MateRoundTripsByteForByte)
{
    configure("importer_texturecompression", "rgb");
    zt_tmaterial3d* m = zt_material3d_new();
    zt_material3d_setbitmap(m, picture(64, 64, 32, true));
    zt_material3d_setparameters(m, 2, 6, 999, 3, 4);
    zt_material3d_save(m, "m.mat");
    const std::string saved = disc.read("m.mat");
    EXPECT_EQ(saved.substr(0, 4), "MATE");
    // The size word of a chunk covers its own 8-byte header as well as the payload, so for the
    // outermost chunk it equals the length of the file.
    EXPECT_EQ(zt_testreadle32(saved, 4), static_cast<int32_t>(saved.size()));
    // VERS comes first inside MATE and takes 12 bytes: tag, size word and one value. The reader
    // depends on it, as a MATE without VERS does not load.
    EXPECT_EQ(saved.substr(8, 12), zt_testchunck("VERS", zt_testle32(6400)));
    const size_t pmat = zt_testfindchunck(saved, "PMAT");
    ASSERT_NE(pmat, std::string::npos);
    // The offset found is that of the payload, behind the tag and size. Comparing up to the end of
    // the file also shows that PMAT is the last chunk and holds exactly five words.
    EXPECT_EQ(saved.substr(pmat), ints({2, 6, 999, 3, 4}));

    zt_tmaterial3d* back = zt_material3d_load("m.mat");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->animationtype, 2);
    EXPECT_EQ(back->flag, 6u);
    EXPECT_EQ(back->animationspeed, 999);
    EXPECT_EQ(back->blocksizex, 3);
    EXPECT_EQ(back->blocksizey, 4);
    zt_material3d_save(back, "back.mat");
    // Identical bytes mean that saving a loaded material does not pack its picture a second time
    // or change its level, so repeated load and save cycles cause no drift.
    EXPECT_EQ(disc.read("back.mat"), saved);
    // Both pictures are still packed at this point, so they are brought to level 0 before their
    // pixels are compared.
    zt_bitmap_crunch(back->bitmap, 0);
    zt_bitmap_crunch(m->bitmap, 0);
    EXPECT_TRUE(samepixels(back->bitmap, m->bitmap));
    zt_material3d_free(back);
    zt_material3d_free(m);
    // A null material still writes a chunk, the bare 8-byte MATE header with an empty payload.
    EXPECT_EQ(written(disc, [](int h) { zt_material3d_savechunck(nullptr, h); }), zt_testchunck("MATE", ""));
}

TEST_F(MaterialRecord, SavingNormalisesThePicture)
{
    zt_tmaterial3d* m = material(picture(300, 200, 24));
    // Saving works on the material's own picture and not on a temporary one: afterwards the record
    // in memory holds the 128 x 128 version, and the 300 x 200 original is gone.
    zt_material3d_save(m, "m.mat");
    EXPECT_EQ(m->bitmap->sizex, 128);
    EXPECT_EQ(m->bitmap->sizey, 128);
    zt_material3d_free(m);
}

// MATE chunks that lack parts or carry values outside the setters' ranges.
TEST_F(MaterialRecord, BrokenMateChunksFailCleanly)
{
    zt_tbitmap* b = picture(8, 8, 32);
    // A real PKRD chunk is taken from the picture writer, so the cases below can combine valid
    // pieces in wrong ways.
    const std::string pkrd = written(disc, [&](int h) { zt_bitmap_savechunck(b, h); });
    zt_bitmap_free(b);
    const std::string vers = zt_testchunck("VERS", zt_testle32(6400));
    const std::string pmat = zt_testchunck("PMAT", ints({1, 0, 10, 1, 1}));
    struct broken
    {
        const char* what;
        std::string bytes;
        bool loads;
        // Null stands for a case in which the console must stay empty, which includes the failure
        // on a missing VERS.
        const char* printed;
    };
    // Chunks are looked for in file order, so a PMAT in front of PKRD has been passed by the time
    // it is wanted; the material loads all the same, with zero parameters. The file cut to 40
    // bytes is shorter than the size its MATE header states, so MATE itself counts as not found.
    // In the short PMAT the missing words must come out as 0 and not be read on from the XTRA
    // chunk behind it.
    const broken cases[] = {
        {"no MATE", zt_testchunck("ETAM", vers + pkrd + pmat), false, "[MATE] not found!"},
        {"no VERS", zt_testchunck("MATE", pkrd + pmat), false, nullptr},
        {"no PKRD", zt_testchunck("MATE", vers + pmat), false, "[PKRD] not found in [MATE]!"},
        {"PMAT before PKRD", zt_testchunck("MATE", vers + pmat + pkrd), true, "[PMAT] not found in [MATE]!"},
        {"MATE cut short", zt_testchunck("MATE", vers + pkrd + pmat).substr(0, 40), false, "[MATE] not found!"},
        {"short PMAT",
         zt_testchunck("MATE",
                       vers + pkrd + zt_testchunck("PMAT", ints({4})) + zt_testchunck("XTRA", ints({9, 9, 9, 9}))),
         true, nullptr},
    };
    for (const broken& c : cases) {
        // Each case judges its own messages, so what the previous one printed has to be dropped
        // first.
        output().clear();
        disc.write("broken.mat", c.bytes);
        const int blocks = zt_lowmem_getnbusedblock();
        zt_tmaterial3d* m = zt_material3d_load("broken.mat");
        EXPECT_EQ(m != nullptr, c.loads) << c.what;
        if (c.printed != nullptr)
            EXPECT_TRUE(output().printed(c.printed)) << c.what;
        else
            EXPECT_TRUE(output().console.empty()) << c.what;
        if (m != nullptr) {
            EXPECT_NE(m->bitmap, nullptr) << c.what;
            // Joining the fields with a bitwise or gives 0 only if each of them is 0. The
            // animation type is left out because the short PMAT does carry one, the 4.
            EXPECT_EQ(m->flag | m->animationspeed | m->blocksizex | m->blocksizey, 0u) << c.what;
        }
        // Failed loads come through here as well, so zt_material3d_free has to accept null.
        zt_material3d_free(m);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << c.what << " keeps nothing";
        // The global chunk count must return to 0 on the failing paths too, or one broken file
        // would disturb the files read after it.
        EXPECT_EQ(ptr_tfileglobal.nbchunck, 0) << c.what;
    }
}

// PMAT values outside the setters' ranges load as the setters store them.
TEST_F(MaterialRecord, PmatTakesTheSettersClamps)
{
    zt_tbitmap* b = picture(8, 8, 32);
    const std::string pkrd = written(disc, [&](int h) { zt_bitmap_savechunck(b, h); });
    zt_bitmap_free(b);
    struct values
    {
        // The list does not own its numbers; they live as long as the array it is initialised in.
        // Moving the cases into a std::vector would leave these lists dangling.
        std::initializer_list<int32_t> file;
        int32_t type;
        uint32_t flag;
        int32_t speed, sizex, sizey;
    };
    // Types 9 and -2 become 0, which is no animation. The flag keeps its low four bits, so -1
    // gives 15 and 0x10004 gives 4. Speeds end at 0 and 65535, block sizes at 0 and 7. The last
    // row sits on the limits and must pass unchanged.
    const values cases[] = {
        {{9, -1, -5, 100, -3}, 0, 15, 0, 7, 0},
        {{-2, 0x10004, 70000, 7, 8}, 0, 4, 65535, 7, 7},
        {{4, 3, 65535, 0, 7}, 4, 3, 65535, 0, 7},
    };
    for (const values& c : cases) {
        disc.write("p.mat", zt_testchunck("MATE", zt_testchunck("VERS", zt_testle32(6400)) + pkrd +
                                                      zt_testchunck("PMAT", ints(c.file))));
        zt_tmaterial3d* m = zt_material3d_load("p.mat");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->animationtype, c.type);
        EXPECT_EQ(m->flag, c.flag);
        EXPECT_EQ(m->animationspeed, c.speed);
        EXPECT_EQ(m->blocksizex, c.sizex);
        EXPECT_EQ(m->blocksizey, c.sizey);
        zt_material3d_free(m);
    }
}

TEST_F(MaterialRecord, MaterialOfAPictureFile)
{
    zt_tbitmap* b = picture(48, 40, 24);
    zt_bitmap_saveall(b, "wall.tga");
    // The picture is freed before the material is made, so the material's bitmap comes from the
    // file. 48 x 40 goes by its shorter edge of 40 and ends as 32.
    zt_bitmap_free(b);
    zt_tmaterial3d* m = zt_material3d_create("wall.tga");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->bitmap->sizex, 32);
    zt_material3d_free(m);
    EXPECT_EQ(zt_material3d_create("none.tga"), nullptr);
    EXPECT_EQ(zt_material3d_load("none.mat"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Arrays

int g_detached;
void* g_detachedwrapper;
// Serves as the delete callback of a wrapper. It is a plain function and cannot capture anything,
// so the number of calls and the last wrapper go into globals.
void detach(void* wrapper)
{
    g_detached++;
    g_detachedwrapper = wrapper;
}

// Owns one material array for the tests below. Count and array belong together: the array
// functions take the address of both and change them in step.
class MaterialArray : public MaterialTest
{
protected:
    void SetUp() override
    {
        MaterialTest::SetUp();
        // These globals outlive a test, so each one starts by clearing them.
        g_detached = 0;
        g_detachedwrapper = nullptr;
    }
    void TearDown() override
    {
        // zt_material3d_arrayfree releases the records but not their pictures, so the pictures
        // must go first, while the records still point at them. A test that has freed its array
        // leaves a count of 0, and the loop then does nothing.
        for (int32_t i = 0; i < count; i++)
            zt_bitmap_free(array[i].bitmap);
        zt_material3d_arrayfree(&count, &array);
        MaterialTest::TearDown();
    }
    int32_t count = 0;
    zt_tmaterial3d* array = nullptr;
};

TEST_F(MaterialArray, InsertingDetachesTheWrappersAndNormalises)
{
    zt_material3d_arrayinsert(&count, &array, picture(300, 200, 32));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(array[0].bitmap->sizex, 128);
    int token = 0;
    zt_material3d_setparentclass(&array[0], &token, detach);
    // Growing the array calls the delete callback of each attached wrapper and clears both fields.
    // A handle fetched before an insert is therefore no longer attached afterwards and has to be
    // fetched again.
    zt_material3d_arrayinsert(&count, &array, picture(8, 8, 32));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(g_detached, 1);
    EXPECT_EQ(g_detachedwrapper, &token);
    EXPECT_EQ(array[0].wrapper, nullptr);
    EXPECT_EQ(array[0].deletecallback, nullptr);
    EXPECT_EQ(array[1].bitmap->sizex, 8);
}

// Indices outside the array give no material, whatever the count says.
TEST_F(MaterialArray, IndicesOutsideTheArrayGiveNoMaterial)
{
    for (int i = 0; i < 3; i++)
        zt_material3d_arrayinsert(&count, &array, picture(8, 8, 32));
    // With three records the valid indices are 0 to 2, so 3 is the first one past the end; the
    // extreme values guard against a check that overflows.
    for (int32_t index : {-1, 3, 4, INT_MAX, INT_MIN})
        EXPECT_EQ(zt_material3d_arraygetmaterial(count, array, index), nullptr) << index;
    EXPECT_EQ(zt_material3d_arraygetmaterial(count, array, 2), &array[2]);
    // A negative count is treated as an empty array, even though the pointer is good.
    EXPECT_EQ(zt_material3d_arraygetmaterial(-3, array, 0), nullptr);
    EXPECT_EQ(zt_material3d_arraygetmaterial(3, nullptr, 0), nullptr);
    EXPECT_EQ(zt_material3d::arraygetmaterial(count, array, 3), nullptr);
    EXPECT_EQ(zt_material3d_arraygetmaterialindex(count, array, &array[2]), 2);
    // The index function answers 0 for a pointer it does not find, which is also the index of the
    // first record. An answer of 0 therefore does not prove that the material belongs to the
    // array. &array[3] is just past the end and must not be read through.
    EXPECT_EQ(zt_material3d_arraygetmaterialindex(count, array, &array[3]), 0);
    EXPECT_EQ(zt_material3d_arraygetmaterialindex(count, array, nullptr), 0);
    EXPECT_EQ(zt_material3d_arraygetmaterialindex(count, nullptr, &array[1]), 0);
}

TEST_F(MaterialArray, FreeingLeavesThePicturesToTheirOwner)
{
    zt_tbitmap* b = picture(8, 8, 32);
    zt_material3d_arrayinsert(&count, &array, b);
    int token = 0;
    zt_material3d_setparentclass(&array[0], &token, detach);
    zt_material3d_arrayfree(&count, &array);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(g_detached, 1);
    // Reading the width shows that the picture outlived its record. The array no longer knows
    // about it, so TearDown cannot free it and the test does.
    EXPECT_EQ(zt_bitmap_getsizex(b), 8);
    zt_bitmap_free(b);
}

// A reference picture lies over the caller's pixels: 256 x 256 palette indices, never packed
// nor freed; freeing the array frees the records made for it and nothing else.
TEST_F(MaterialArray, ReferencePicturesKeepTheCallersPixels)
{
    // The vq key would pack an ordinary picture to level 8, which gives the later checks for
    // crunch 0 their weight.
    configure("importer_texturecompression", "vq");
    std::vector<uint8_t> pixels(65536);
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> palette(1024);
    for (size_t i = 0; i < palette.size(); i++)
        palette[i] = static_cast<uint8_t>(255 - i);
    const std::vector<uint8_t> original = pixels;
    const int blocks = zt_lowmem_getnbusedblock();
    zt_material3d_arrayinsertreference(&count, &array, "shared", palette.data(), pixels.data());
    // Two records share the same pixels and palette here, so neither may treat the pixels as its
    // own when the array is freed.
    zt_material3d_arrayinsertreference(&count, &array, "other", palette.data(), pixels.data());
    ASSERT_EQ(count, 2);
    zt_tbitmap* b = array[0].bitmap;
    EXPECT_STREQ(b->name, "shared");
    EXPECT_EQ(b->sizex, 256);
    EXPECT_EQ(b->sizey, 256);
    EXPECT_EQ(b->bitpixel, 8);
    EXPECT_EQ(b->crunch, 0);
    EXPECT_EQ(b->size, 65536);
    EXPECT_EQ(b->picture, pixels.data());
    EXPECT_EQ(std::memcmp(b->palette, palette.data(), 1024), 0);
    EXPECT_EQ(zt_bitmap_getrawpixel(b, 1, 0), 7);
    // The first 1024 bytes of the palette are the caller's 256 entries of four bytes. Behind them
    // lies a table of 16-bit colours, low byte first, with entry 1 at offset 1024 + 2. Entry 1 of
    // the source holds 251, 250, 249, 248, and its last three bytes are the colour.
    const unsigned int rgb565 = b->palette[1024 + 2] | b->palette[1024 + 3] << 8;
    EXPECT_EQ(rgb565, zt_bitmap_pixelconvert24to16(250, 249, 248)) << "the derived palette is rebuilt";

    // Loading into the software back end reads the pixels and leaves them as they were.
    zt_material3d_render3dloadmaterial(count, array);
    EXPECT_NE(array[1].handle3d, nullptr);
    zt_material3d_render3dunloadmaterial(count, array);
    EXPECT_EQ(array[0].bitmap->picture, pixels.data());
    EXPECT_EQ(array[0].bitmap->crunch, 0);

    zt_material3d_arrayfreereference(&count, &array);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(array, nullptr);
    // The baseline was taken before the first insert, so the records and the pictures made for
    // them have to be gone, with the caller's pixels left in place.
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    EXPECT_EQ(pixels, original);
}

// ---------------------------------------------------------------------------------------------
// Back ends

int g_hardwarecount;
void* g_hardwarearray;
// Takes the place of a hardware driver: it notes the count and array it was handed and answers 7,
// which differs from the 0 of the software path.
int hardwareload(zt_tvekcontainer*, zt_tplugin*)
{
    g_hardwarecount = zt_plugin_callbackgetintparameter(0);
    g_hardwarearray = zt_plugin_callbackgetvoidparameter(1);
    return 7;
}

TEST_F(MaterialArray, LoadingRemembersTheArrayForTheActiveBackEnd)
{
    zt_material3d_arrayinsert(&count, &array, picture(16, 16, 32));
    zt_material3d_arrayinsert(&count, &array, picture(16, 16, 32, true));
    EXPECT_EQ(zt_material3d_render3dloadmaterial(count, array), 0);
    EXPECT_EQ(ptr_teng3d.nbloadedmaterial, 2);
    // The engine remembers the array by address and makes no copy, so it must be unloaded before
    // the array is freed or moved. Unloading also clears the records' handle3d.
    EXPECT_EQ(ptr_teng3d.loadedmaterial, array);
    const zt_trendertexture* texture = zt_render_gettexture(&array[1]);
    ASSERT_NE(texture, nullptr) << "the software renderer made a texture";
    EXPECT_EQ(texture->kind, ZT_RENDER_TEXTURE8);
    zt_material3d_render3dunloadmaterial(count, array);
    EXPECT_EQ(ptr_teng3d.nbloadedmaterial, 0);
    EXPECT_EQ(ptr_teng3d.loadedmaterial, nullptr);
    EXPECT_EQ(array[1].handle3d, nullptr);

    g_hardwarecount = 0;
    ptr_teng3d.flag = ZT_ENG3D_HARDWARE;
    // The callback is found by its name. With the hardware flag set, loading goes to it with the
    // count and the array, and its result is handed back unchanged.
    zt_plugin_callbackinsert("zt_driver_render3dloadmaterialcb", hardwareload);
    EXPECT_EQ(zt_material3d_render3dloadmaterial(count, array), 7);
    EXPECT_EQ(g_hardwarecount, 2);
    EXPECT_EQ(g_hardwarearray, array);
}

// ---------------------------------------------------------------------------------------------
// Handle class

TEST_F(MaterialArray, HandlesAreTheRecordsWrappers)
{
    zt_material3d_arrayinsert(&count, &array, picture(16, 16, 32));
    // The first request creates the handle and stores it as the record's wrapper; later requests
    // find it there and return the same one. The handle of the picture works alike.
    zt_material3d* handle = zt_material3d::arraygetmaterial(count, array, 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->getbaseclass(), &array[0]);
    EXPECT_EQ(zt_material3d_getparentclass(&array[0]), handle);
    EXPECT_EQ(zt_material3d::arraygetmaterial(count, array, 0), handle) << "the existing handle";
    zt_bitmap* picture = handle->getbitmap();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getbaseclass(), array[0].bitmap);
    EXPECT_EQ(handle->getbitmap(), picture);
    zt_bitmap* texture = handle->getcachedtexture(3, 8);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getsizex(), 8);
    // Unlike the handle of the material's own picture, the cached texture is a separate picture
    // that the caller has to free.
    texture->free();
    handle->sethandle3d(handle);
    EXPECT_EQ(array[0].handle3d, handle);

    // Freeing a record deletes its handle; deleting a handle leaves the record.
    zt_tmaterial3d* m = zt_material3d_new();
    // Counted with the record in place but before a handle exists, so deleting the handle must
    // return to this number and freeing the record must go one below it.
    const int blocks = zt_lowmem_getnbusedblock();
    zt_material3d* own = new zt_material3d(m);
    EXPECT_EQ(own->getbitmap(), nullptr);
    zt_material3d::deleteclass(own);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    EXPECT_EQ(zt_material3d_getparentclass(m), nullptr) << "the record forgets a deleted handle";
    // The handle is left to the record, and zt_material3d_free deletes it. This works because
    // deleting the earlier handle cleared the wrapper field.
    new zt_material3d(m);
    zt_material3d_free(m);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks - 1);
}
} // namespace
