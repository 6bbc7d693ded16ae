// The WBUI chunk: its layout, byte-for-byte round trips, the older layouts read into the current
// one, and damaged chunks whose grid and counts are held to the data.
#include <bit>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tests/editors/zt_wbuildertest.hpp"

namespace {

using ZtWbuilderFile = ZtWbuilderTest;

// Joins the values as 4-byte words, so ints({0, 0, 0}) is the 12-byte content of an empty POS_
// chunk.
std::string ints(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += zt_testle32(v);
    return bytes;
}

// Stores the bit pattern of each float rather than its rounded value: 1.5f becomes the word
// 0x3fc00000, not 1.
std::string floats(std::initializer_list<float> values)
{
    std::string bytes;
    for (float v : values)
        bytes += zt_testle32(std::bit_cast<int32_t>(v));
    return bytes;
}

std::string intchunck(const char* tag, int value) { return zt_testchunck(tag, zt_testle32(value)); }

// Builds a packed string as the file holds it: a byte with the length including the closing zero,
// a zero byte, the packed size in two bytes with the low one first, then the packed data. "statue"
// therefore starts with 7, 0. The length has a single byte here, so the content must stay below
// 255 characters.
std::string packedstring(const std::string& content)
{
    std::vector<unsigned char> packed(zt_crunch_getsize(static_cast<int>(content.size()) + 1));
    // Goes in as the unpacked size, closing zero included, and comes back as the packed size,
    // which the header and the returned range depend on.
    int stored = static_cast<int>(content.size()) + 1;
    zt_crunch_pack(content.c_str(), nullptr, packed.data(), 0, &stored, 3);
    std::string bytes;
    bytes.push_back(static_cast<char>(content.size() + 1));
    bytes.push_back(0);
    bytes.push_back(static_cast<char>(stored));
    bytes.push_back(static_cast<char>(stored >> 8));
    return bytes + std::string(packed.begin(), packed.begin() + stored);
}

// A name as a file of that version stores it.
std::string namechunck(const std::string& text, int version)
{
    // Before 6227 a name fills a fixed 512 bytes padded with zeros, so `text` may not be longer
    // than that or the subtraction wraps. From 6227 on it is packed.
    return zt_testchunck("NAME", version < 6227 ? text + std::string(512 - text.size(), '\0') : packedstring(text));
}

zt_twbuilderinstance* addinstance(const char* name, int model, float x, float y, float z, int a)
{
    // Tests may start from a record that has no instance array, so the first call makes it.
    if (ptr_twbuilder.instances == nullptr)
        ptr_twbuilder.instances = zt_xarray_newarraydebug(sizeof(zt_twbuilderinstance), "test", __LINE__);
    auto* instance =
        static_cast<zt_twbuilderinstance*>(zt_xarray_insertcellenddebug(ptr_twbuilder.instances, "test", 1));
    std::strcpy(instance->name, name);
    instance->model = model;
    // Not zero on purpose: the round trip expects 0 after loading, which proves that this word
    // does not reach the file.
    instance->actor = 7;
    instance->pos[0] = x, instance->pos[1] = y, instance->pos[2] = z;
    instance->ang[0] = a, instance->ang[1] = a + 1, instance->ang[2] = a + 2;
    return instance;
}

void setlight(zt_tlight& light, const char* name, uint32_t flag, float x, float radius, int red)
{
    std::strcpy(light.name, name);
    light.flag = flag;
    // Just the placed position is set, x, x + 1 and x + 2. The current position is left to the
    // loader, which derives it from this one.
    light.firstpos[0] = x, light.firstpos[1] = x + 1, light.firstpos[2] = x + 2;
    light.radius = radius;
    light.color[1] = red, light.color[2] = 128, light.color[3] = 0;
}

// Replaces the grid pointer without freeing an earlier one, so call it on a record that has no
// blocks.
zt_twbuilderblock* allocblocks(int gridx, int gridy, float blocksize)
{
    ptr_twbuilder.gridx = gridx;
    ptr_twbuilder.gridy = gridy;
    ptr_twbuilder.blocksize = blocksize;
    ptr_twbuilder.blocks = static_cast<zt_twbuilderblock*>(
        zt_mem_clearallocdebug(static_cast<unsigned>(gridx * gridy * sizeof(zt_twbuilderblock)), "test", 1));
    return ptr_twbuilder.blocks;
}

// A record with something in every part: a 4 x 3 grid of distinct blocks, a picture, a scene,
// two instances and two lights.
void fill()
{
    zt_twbuilder& w = ptr_twbuilder;
    w.flags = ZT_WBUILDER_EDITION | ZT_WBUILDER_FLOOR;
    w.pos[0] = 10, w.pos[1] = -20, w.pos[2] = 30;
    zt_twbuilderblock* blocks = allocblocks(4, 3, 256.0f);
    for (int i = 0; i < 12; i++) {
        // Treats the block as a plain run of int32_t beginning at `flags`, and so relies on the
        // struct holding nothing else. Word k of block i becomes i * 100 + k; with fewer than 100
        // words in a block no two values in the grid are equal, and a misplaced field shows up at
        // once.
        int32_t* words = &blocks[i].flags;
        for (size_t k = 0; k < sizeof(zt_twbuilderblock) / sizeof(int32_t); k++)
            words[k] = i * 100 + int(k);
    }
    zt_array_create(&w.nbbitmap, &w.bitmaps, 1, "test", 1);
    // Deliberately not square, 16 by 8, so that the round trip can see saving turn it into 8 by 8.
    w.bitmaps[0] = zt_bitmap_create("stone", 16, 8, 32);
    zt_array_create(&w.nbmodel, &w.models, 1, "test", 1);
    w.models[0] = zt_scn3d_new();
    addinstance("statue", 0, 1.5f, 2.0f, -3.0f, 100);
    addinstance("tree", 0, 4.0f, 5.0f, 6.0f, 8191);
    // One light has flag 1 and a positive position, the other flag 0 and a negative one, so that
    // entries swapped or read with the wrong sign are noticed.
    zt_array_create(&w.nblight, &w.lights, 2, "test", 1);
    setlight(w.lights[0], "a_0", 1, 64.0f, 250.0f, 255);
    setlight(w.lights[1], "light_red_3", 0, -8.0f, 40.0f, 200);
}

TEST_F(ZtWbuilderFile, EmptyRecordLayout)
{
    // Spells out the complete chunk by hand, which pins the order of the sub-chunks and shows that
    // the lists, GRID and BLOC are written even when they hold nothing.
    const std::string expected = zt_testchunck(
        "WBUI", intchunck("VERS", 6400) + intchunck("FLAG", 0) + zt_testchunck("POS_", ints({0, 0, 0})) +
                    zt_testchunck("GRID", ints({0, 0}) + floats({0.0f})) + zt_testchunck("BLOC", "") +
                    intchunck("BITM", 0) + intchunck("MDEL", 0) + intchunck("INST", 0) + intchunck("LIGH", 0));
    EXPECT_EQ(save(), expected);
    load(expected);
    EXPECT_NE(ptr_twbuilder.instances, nullptr) << "the instance array is always made";
    // Loading makes an instance array where there was none; the same bytes must still come out, so
    // an empty array and a missing one save alike.
    EXPECT_EQ(save(), expected);
}

TEST_F(ZtWbuilderFile, BlocksAreFortyOneIntsWithoutMaterials)
{
    fill();
    const std::string bytes = save();
    const size_t bloc = zt_testfindchunck(bytes, "BLOC");
    ASSERT_NE(bloc, std::string::npos);
    // The word before the content is the chunk size, and it counts the 8 bytes of its own header:
    // 8 + 12 * 164 = 1976, with 164 bytes being 41 ints.
    EXPECT_EQ(zt_testreadle32(bytes, bloc - 4), 8 + 12 * 164);
    // Any block other than the first would do: block 5 starts at byte 5 * 164 = 820, so a wrong
    // record size would shift every value compared.
    const zt_twbuilderblock& b = ptr_twbuilder.blocks[5];
    // The file order, which differs from memory: the slots are arrays by field in the struct, but
    // the file writes all seven values of slot 0 before those of slot 1.
    const std::vector<int> order = {
        b.flags,       b.ceilingprim, b.ceilinglevel, b.ceilingtexture,   b.ceilingwalltexture,
        b.floorprim,   b.floorlevel,  b.floortexture, b.floorwalltexture, b.sector,
        b.portal,      b.portalsize,  b.collisionid,  b.slotmodel[0],     b.slotdx[0],
        b.slotdy[0],   b.slotdz[0],   b.slotax[0],    b.slotay[0],        b.slotaz[0],
        b.slotmodel[1]};
    for (size_t k = 0; k < order.size(); k++)
        EXPECT_EQ(zt_testreadle32(bytes, bloc + 5 * 164 + 4 * k), order[k]) << "int " << k;
    // The last of the 41 ints sits at byte 40 * 4 = 160 and belongs to slot 3.
    EXPECT_EQ(zt_testreadle32(bytes, bloc + 5 * 164 + 160), b.slotaz[3]);
}

TEST_F(ZtWbuilderFile, RoundTripKeepsEverySavedField)
{
    fill();
    // Saving alters the record itself as well as producing bytes, which is why the picture's size
    // is checked right after it.
    const std::string bytes = save();
    EXPECT_EQ(ptr_twbuilder.bitmaps[0]->sizex, 8) << "saving makes the pictures square";
    EXPECT_EQ(ptr_twbuilder.bitmaps[0]->sizey, 8);
    // A leftover name lets the test see that loading a chunk clears it; otherwise a later save
    // could go to a file that this content did not come from.
    std::strcpy(ptr_twbuilder.filename, "old.wbr");
    load(bytes);
    const zt_twbuilder& w = ptr_twbuilder;
    EXPECT_EQ(w.filename[0], 0);
    EXPECT_EQ(w.flags, ZT_WBUILDER_EDITION | ZT_WBUILDER_FLOOR);
    EXPECT_EQ(w.pos[1], -20);
    ASSERT_EQ(w.gridx * w.gridy, 12);
    EXPECT_EQ(w.blocksize, 256.0f);
    // fill() gave these words nonzero values, so 0 can only come from the freshly loaded block.
    EXPECT_EQ(w.blocks[11].ceilingmaterial, 0) << "material words are not saved";
    EXPECT_EQ(w.blocks[11].floorwallmaterial, 0);
    // In memory this is word 44 of the block, hence 11 * 100 + 44 = 1144, while in the file it is
    // int 40: the four material words between are skipped.
    EXPECT_EQ(w.blocks[11].slotaz[3], 1100 + 44);
    ASSERT_EQ(w.nbbitmap, 1);
    EXPECT_NE(w.bitmaps[0], nullptr);
    ASSERT_EQ(w.nbmodel, 1);
    EXPECT_NE(w.models[0], nullptr);
    ASSERT_EQ(zt_wbuilder_getnbinstance(), 2);
    EXPECT_STREQ(zt_wbuilder_getindexedinstance(1)->name, "tree");
    EXPECT_EQ(zt_wbuilder_getindexedinstance(1)->ang[0], 8191);
    EXPECT_EQ(zt_wbuilder_getindexedinstance(0)->pos[2], -3.0f);
    EXPECT_EQ(zt_wbuilder_getindexedinstance(0)->actor, 0) << "the actor word is not saved";
    ASSERT_EQ(w.nblight, 2);
    EXPECT_STREQ(w.lights[1].name, "light_red_3");
    // The light was placed at x = -8, and its third coordinate is x + 2 = -6.
    EXPECT_EQ(w.lights[1].pos[2], -6.0f) << "the current position starts at the placed one";
    EXPECT_EQ(w.lights[0].radius, 250.0f);
    EXPECT_EQ(w.lights[1].color[1], 200);
    // Comparing the bytes of a second save covers what the checks above do not name one by one.
    EXPECT_EQ(save(), bytes);
}

TEST_F(ZtWbuilderFile, FilesReplaceAndMissingFilesLoadNothing)
{
    fill();
    const std::string bytes = save();
    // The file lives in memory: it is created under this name first, so that the save and the load
    // by name both work on it and nothing is written to disk.
    zt_filememory_directcreate("level.wbr");
    zt_wbuilder_save("level.wbr");
    // The record is emptied before loading, so equal bytes can come only from the file.
    zt_wbuilder_free();
    zt_wbuilder_load("level.wbr");
    EXPECT_EQ(save(), bytes);
    zt_filememory_uninstall("level.wbr");
    zt_wbuilder_load("none.wbr");
    EXPECT_EQ(ptr_twbuilder.gridx, 4) << "a missing file leaves the record";
    output().clear();
    // A chunk with another tag is refused with a message before the record is touched, and the
    // 4-column grid from the last load is still there.
    load(zt_testchunck("WBUX", ""));
    EXPECT_TRUE(output().printed("zt_wbuilder_loadchunck() error: [WBUI] not found!"));
    EXPECT_EQ(ptr_twbuilder.gridx, 4);
}

// A one-block file in an older layout: textures as 13-int entries with the index second, the
// old walls bit 4096, names as that version stores them.
std::string oldfile(int version, bool withversion)
{
    // Only the second of the 13 ints is kept. The fillers 99 and 77 occur nowhere else in the
    // block, so one of them in the result would mean that the wrong int was read.
    const auto texture = [](int index) { return ints({99, index, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77}); };
    std::string slots;
    // The 28 slot values run from -1 to 26, seven to a slot, so slot 1 starts with model 6.
    // currentfile() must use the same numbering.
    for (int k = 0; k < 28; k++)
        slots += zt_testle32(k - 1);
    // In all 89 ints: the four texture entries take 52 of them, where the current layout needs one
    // int each and comes to 41.
    const std::string block = ints({4096 | 1, 1, 2}) + texture(3) + texture(4) + ints({2, 5}) + texture(6) +
                              texture(7) + ints({8, 1, 9, 1}) + slots;
    // An instance or light list is a count followed by the sub-chunks of each entry in turn, with
    // nothing wrapped around an entry.
    const std::string inst = zt_testchunck("INST", ints({1}) + namechunck("statue", version) + intchunck("MODL", 0) +
                                                       zt_testchunck("POS_", floats({1.5f, 2.0f, 3.0f})) +
                                                       zt_testchunck("ANG_", ints({1, 2, 3})));
    const std::string ligh =
        zt_testchunck("LIGH", ints({1}) + namechunck("lamp", version) + intchunck("FLAG", 3) +
                                  zt_testchunck("POS_", floats({4.0f, 5.0f, 6.0f})) +
                                  zt_testchunck("RADS", floats({100.0f})) + zt_testchunck("COLO", ints({255, 128, 0})));
    // Without the VERS chunk the reader has no version to go by; the test passes version 0 for
    // that case, so the names take the padded form.
    return zt_testchunck(
        "WBUI", (withversion ? intchunck("VERS", version) : "") + intchunck("FLAG", 17) +
                    zt_testchunck("POS_", ints({1, 2, 3})) + zt_testchunck("GRID", ints({1, 1}) + floats({64.0f})) +
                    zt_testchunck("BLOC", block) + intchunck("BITM", 0) + intchunck("MDEL", 0) + inst + ligh);
}

// The same content written by the current writer.
std::string currentfile()
{
    // The values must follow those of oldfile() field by field, since the two are compared byte
    // for byte after conversion.
    zt_twbuilder& w = ptr_twbuilder;
    w.flags = 17;
    w.pos[0] = 1, w.pos[1] = 2, w.pos[2] = 3;
    zt_twbuilderblock& b = *allocblocks(1, 1, 64.0f);
    // The walls flag has its own bit in the current layout, where the old file sets 4096; the
    // other flag bit is the same in both.
    b.flags = 1 | ZT_WBUILDERBLOCK_WALLS;
    b.ceilingprim = 1, b.ceilinglevel = 2, b.ceilingtexture = 3, b.ceilingwalltexture = 4;
    b.floorprim = 2, b.floorlevel = 5, b.floortexture = 6, b.floorwalltexture = 7;
    b.sector = 8, b.portal = 1, b.portalsize = 9, b.collisionid = 1;
    for (int k = 0; k < 4; k++) {
        // The pointers stand in file order, so j counts the seven ints of a slot: slot 2, j = 3
        // gets 2 * 7 + 3 - 1 = 16, the value that int 17 has in the old file.
        int32_t* slot[] = {&b.slotmodel[k], &b.slotdx[k], &b.slotdy[k], &b.slotdz[k],
                           &b.slotax[k],    &b.slotay[k], &b.slotaz[k]};
        for (int j = 0; j < 7; j++)
            *slot[j] = k * 7 + j - 1;
    }
    addinstance("statue", 0, 1.5f, 2.0f, 3.0f, 1);
    zt_array_create(&w.nblight, &w.lights, 1, "test", 1);
    setlight(w.lights[0], "lamp", 3, 4.0f, 100.0f, 255);
    const std::string bytes = ZtWbuilderTest::save();
    // The record is emptied so that the first old file is loaded into a blank one and cannot pass
    // on leftovers.
    zt_wbuilder_free();
    return bytes;
}

TEST_F(ZtWbuilderFile, OlderLayoutsReadIntoTheCurrentOne)
{
    const std::string expected = currentfile();
    // The three cases cover packed names with the old textures (6228), padded names (6226) and a
    // file that states no version at all.
    const struct
    {
        int version;
        bool withversion;
    } cases[] = {{6228, true}, {6226, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        load(oldfile(c.version, c.withversion));
        ASSERT_EQ(ptr_twbuilder.gridx * ptr_twbuilder.gridy, 1);
        EXPECT_EQ(ptr_twbuilder.blocks[0].flags, 1 | ZT_WBUILDERBLOCK_WALLS) << "bit 12 becomes the walls bit";
        EXPECT_EQ(ptr_twbuilder.blocks[0].floorwalltexture, 7);
        ASSERT_EQ(zt_wbuilder_getnbinstance(), 1);
        EXPECT_STREQ(zt_wbuilder_getindexedinstance(0)->name, "statue");
        ASSERT_EQ(ptr_twbuilder.nblight, 1);
        EXPECT_STREQ(ptr_twbuilder.lights[0].name, "lamp");
        // Saving what was read from the old layout must give exactly the current file, which
        // covers every slot, position and colour that is not checked by name.
        EXPECT_EQ(save(), expected);
        load(expected);
        EXPECT_EQ(save(), expected);
    }
}

// Damaged chunks: the grid and the counts are held to what the chunks hold.
TEST_F(ZtWbuilderFile, GridAndCountsAreBoundedByTheData)
{
    // Builds a chunk whose stated grid and real block data can disagree. A negative `blocks`
    // leaves BLOC out altogether, while 0 or more writes that many blocks of 164 bytes, each byte
    // 1.
    const auto file = [](int gridx, int gridy, int blocks, const std::string& tail) {
        std::string content = intchunck("VERS", 6400) + intchunck("FLAG", 9) +
                              zt_testchunck("GRID", ints({gridx, gridy}) + floats({32.0f}));
        if (blocks >= 0)
            content += zt_testchunck("BLOC", std::string(size_t(blocks) * 164, '\1'));
        return zt_testchunck("WBUI", content + tail);
    };
    // The bad grids each get past a simpler test: -1 * -3 is a positive 3, 65536 * 65536 wraps to
    // 0 in 32 bits, and 2^60 blocks of 164 bytes exceed 64 bits. A 4 x 3 grid needs 1968 bytes, so
    // 11 blocks, 1804 bytes, are too few. The bad counts stand in lists with no entries after
    // them.
    const struct
    {
        const char* name;
        std::string bytes;
        int gridx, gridy;
    } cases[] = {
        {"whole grid", file(4, 3, 12, ""), 4, 3},
        {"negative grid", file(-1, -3, 12, ""), 0, 0},
        {"negative column count", file(-4, 3, 12, ""), 0, 0},
        {"overflowing grid", file(65536, 65536, 12, ""), 0, 0},
        {"grid whose bytes overflow", file(1 << 30, 1 << 30, 12, ""), 0, 0},
        {"grid beyond BLOC", file(4, 3, 11, ""), 0, 0},
        {"grid without BLOC", file(4, 3, -1, ""), 0, 0},
        {"picture count beyond the data", file(1, 1, 1, intchunck("BITM", 1000000)), 1, 1},
        {"model count beyond the data", file(1, 1, 1, intchunck("MDEL", 0x7fffffff)), 1, 1},
        {"instance count beyond the data", file(1, 1, 1, intchunck("INST", 0x7fffffff)), 1, 1},
        {"negative light count", file(1, 1, 1, intchunck("LIGH", -5)), 1, 1},
        {"light count beyond the data", file(1, 1, 1, intchunck("LIGH", 2)), 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.bytes);
        // FLAG is read in each case: damage to the grid or to one list does not throw away the
        // rest of the chunk.
        EXPECT_EQ(ptr_twbuilder.flags, 9);
        EXPECT_EQ(ptr_twbuilder.gridx, c.gridx);
        EXPECT_EQ(ptr_twbuilder.gridy, c.gridy);
        // A refused grid must leave no block memory behind, and an accepted one must have it, so
        // size and pointer always agree.
        EXPECT_EQ(ptr_twbuilder.blocks != nullptr, c.gridx * c.gridy > 0);
        if (c.gridx > 0) {
            // The last int of the last block: four bytes of 1 give 0x01010101, which shows that
            // the data was read to its very end.
            EXPECT_EQ(ptr_twbuilder.blocks[c.gridx * c.gridy - 1].slotaz[3], 0x01010101);
        }
        EXPECT_EQ(ptr_twbuilder.nbbitmap, 0);
        EXPECT_EQ(ptr_twbuilder.nbmodel, 0);
        EXPECT_EQ(zt_wbuilder_getnbinstance(), 0);
        EXPECT_EQ(ptr_twbuilder.nblight, 0);
        // Each case starts from an empty record, so a grid kept from the one before cannot pass
        // for a result.
        zt_wbuilder_free();
    }
}

TEST_F(ZtWbuilderFile, MissingSubChunksLeaveZeros)
{
    // The list states two instances but holds sub-chunks for one, and the light has a radius
    // alone. VERS, FLAG, GRID and the banks are absent as well.
    load(zt_testchunck(
        "WBUI", zt_testchunck("INST", ints({2}) + intchunck("MODL", 4) + zt_testchunck("ANG_", ints({5, 6, 7}))) +
                    zt_testchunck("LIGH", ints({1}) + zt_testchunck("RADS", floats({9.0f})))));
    ASSERT_EQ(zt_wbuilder_getnbinstance(), 2);
    EXPECT_EQ(zt_wbuilder_getindexedinstance(0)->model, 4);
    EXPECT_EQ(zt_wbuilder_getindexedinstance(0)->ang[2], 7);
    // The second instance finds no MODL of its own and must not pick up the 4 of the first.
    EXPECT_EQ(zt_wbuilder_getindexedinstance(1)->model, 0);
    ASSERT_EQ(ptr_twbuilder.nblight, 1);
    EXPECT_EQ(ptr_twbuilder.lights[0].radius, 9.0f);
    EXPECT_EQ(ptr_twbuilder.gridx, 0);
}

} // namespace

namespace {
TEST_F(ZtWbuilderFile, EmptyBankEntriesStayThroughARoundTrip)
{
    // Both banks get two entries that are left empty, except for the second model. Blocks and
    // instances refer to bank entries by index, so dropping an empty entry on loading would make
    // them point at the wrong one.
    zt_array_create(&ptr_twbuilder.nbbitmap, &ptr_twbuilder.bitmaps, 2, "test", 1);
    zt_array_create(&ptr_twbuilder.nbmodel, &ptr_twbuilder.models, 2, "test", 1);
    ptr_twbuilder.models[1] = zt_scn3d_new();
    const std::string bytes = save();
    load(bytes);
    ASSERT_EQ(ptr_twbuilder.nbbitmap, 2);
    EXPECT_EQ(ptr_twbuilder.bitmaps[0], nullptr);
    ASSERT_EQ(ptr_twbuilder.nbmodel, 2);
    EXPECT_EQ(ptr_twbuilder.models[0], nullptr);
    EXPECT_NE(ptr_twbuilder.models[1], nullptr) << "an empty entry keeps the next one in its place";
    EXPECT_EQ(save(), bytes);
}
} // namespace

namespace {
// A WBUI chunk found from a start past other data: VERS and the lists are found from the start of
// WBUI's content, FLAG, POS_ and GRID from that start taken as an offset into the content, so
// the copies of those three that stand before it are passed over.
TEST_F(ZtWbuilderFile, FlagPositionAndGridAreFoundFromTheCallersStart)
{
    // Decoys: if one of these were read, the flags would be 1, the position 1, 2, 3 and the block
    // size 64 instead of the values checked below.
    const std::string skipped = intchunck("FLAG", 1) + zt_testchunck("POS_", ints({1, 2, 3})) +
                                zt_testchunck("GRID", ints({0, 0}) + floats({64.0f}));
    const std::string instance = namechunck("statue", 6400) + intchunck("MODL", 0) +
                                 zt_testchunck("POS_", floats({1.0f, 2.0f, 3.0f})) +
                                 zt_testchunck("ANG_", ints({4, 5, 6}));
    const std::string wbui = zt_testchunck(
        "WBUI", intchunck("VERS", 6400) + skipped + intchunck("FLAG", 9) + zt_testchunck("POS_", ints({7, 8, 9})) +
                    zt_testchunck("GRID", ints({0, 0}) + floats({128.0f})) + zt_testchunck("BLOC", "") +
                    intchunck("BITM", 0) + intchunck("MDEL", 0) + zt_testchunck("INST", ints({1}) + instance) +
                    intchunck("LIGH", 0));
    // Offset of the real FLAG in WBUI's content: 12 bytes of VERS plus the 52 of the decoys (12 +
    // 20 + 20) make 64.
    const int start = 12 + int(skipped.size());
    // The junk chunk is exactly `start` bytes long, 8 of header and the rest zeros, so WBUI begins
    // at 64 in the file. The one number is thus both where the search for WBUI starts and the
    // offset inside its content.
    const std::string bytes = zt_testchunck("JUNK", std::string(size_t(start) - 8, '\0')) + wbui;
    zt_filememory_directinstall("wbuilder", bytes.data(), int(bytes.size()));
    int handle = -1;
    zt_file_open("wbuilder", &handle, 1);
    zt_wbuilder_loadchunck(handle, int(bytes.size()), start);
    zt_file_close(handle);
    zt_filememory_uninstall("wbuilder");
    EXPECT_EQ(ptr_twbuilder.flags, 9);
    EXPECT_EQ(ptr_twbuilder.pos[0], 7);
    EXPECT_EQ(ptr_twbuilder.pos[2], 9);
    EXPECT_EQ(ptr_twbuilder.blocksize, 128.0f);
    ASSERT_EQ(zt_wbuilder_getnbinstance(), 1);
    // VERS lies before the offset. Had it been missed, the packed name would have been taken for
    // the 512-byte form that files without a version use.
    EXPECT_STREQ(zt_wbuilder_getindexedinstance(0)->name, "statue") << "the version is read from the start";
    EXPECT_EQ(zt_wbuilder_getindexedinstance(0)->ang[2], 6);
}
} // namespace
