// Level bases in world files: the base chunk written and read back, the layouts of older files
// built by hand, and damaged files that must leave nothing behind.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/level/zt_basetest.hpp"
#include "tests/support/zt_chunckbytes.hpp"

namespace
{

// Turns level bases into world file bytes and back through one in-memory file, so most tests
// compare strings and never touch the disc. Tests of current files pass the fixture's base through
// saved and hand the result to loaded. Tests of older or damaged files build their bytes from
// nested chunk helpers, from single numbers up to a whole world, and give them to loaded alone.
// The memory file has one fixed name, so each helper uninstalls it before it returns. A base
// returned by loaded belongs to the test, which frees it with zt_base_free.
class ZtBaseFileTest : public ZtBaseTest
{
public:
    // The bytes of the base's world file.
    static std::string saved(zt_tbase* b)
    {
        zt_filememory_directcreate(kMemoryFile);
        int handle = -1;
        zt_file_open(kMemoryFile, &handle, 0);
        // The save callback is handed over without the base, so the world's user pointer is set to
        // it first.
        zt_world3d_setuserptr(b->world3d, b);
        zt_world3d_savechunck(b->world3d, handle, zt_base_savechunck);
        zt_file_close(handle);
        void* data = nullptr;
        int size = 0;
        zt_filememory_getbuffer(kMemoryFile, &data, &size);
        // The bytes are copied while the memory file is still installed, because the buffer
        // belongs to that file and is not to be used after the uninstall below.
        std::string bytes(static_cast<char*>(data), static_cast<size_t>(size));
        zt_filememory_uninstall(kMemoryFile);
        return bytes;
    }

    // Loads a base from the bytes, or gives null when the load fails. The memory file is
    // uninstalled in both cases, so a failed load does not stand in the way of the next one.
    static zt_tbase* loaded(const std::string& bytes)
    {
        zt_filememory_directinstall(kMemoryFile, bytes.data(), static_cast<int>(bytes.size()));
        zt_tbase* b = zt_base_load(kMemoryFile);
        zt_filememory_uninstall(kMemoryFile);
        return b;
    }

    // The bytes written by write into a memory file.
    template <typename Write>
    static std::string written(Write write)
    {
        zt_filememory_directcreate(kMemoryFile);
        int handle = -1;
        zt_file_open(kMemoryFile, &handle, 0);
        // The callback gets an open handle and must leave it open, since it is closed here before
        // the buffer is fetched.
        write(handle);
        zt_file_close(handle);
        void* data = nullptr;
        int size = 0;
        zt_filememory_getbuffer(kMemoryFile, &data, &size);
        std::string bytes(static_cast<char*>(data), static_cast<size_t>(size));
        zt_filememory_uninstall(kMemoryFile);
        return bytes;
    }
};

// ---------------------------------------------------------------------------------------------
// Bytes of older files.

std::string fixed(const char* text)
{
    // Names have a fixed width in these layouts. The string starts as ZT_BASE_NAMESIZE zero bytes
    // and the text replaces as many of them as it has characters: "hall" overwrites four and the
    // length stays the same. The text must be shorter than ZT_BASE_NAMESIZE, or the closing zero
    // is lost and a longer one would stretch the record.
    std::string bytes(ZT_BASE_NAMESIZE, '\0');
    bytes.replace(0, std::strlen(text), text);
    return bytes;
}

// The float's bit pattern is written as a 32-bit integer, so 1.0f goes out as 0x3F800000. The copy
// through memcpy keeps the bits, where a cast would convert the value.
std::string flt(float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return zt_testle32(bits);
}

// Writes only the values, without a count in front. A caller that needs a count puts it in as a
// value of its own, as in ints({2, 4, 5}) for two indices, 4 and 5.
std::string ints(std::initializer_list<int32_t> values)
{
    std::string bytes;
    for (int32_t value : values)
        bytes += zt_testle32(value);
    return bytes;
}

std::string floats(std::initializer_list<float> values)
{
    std::string bytes;
    for (float value : values)
        bytes += flt(value);
    return bytes;
}

// The count is given apart from the entries and is not checked against them, so that a test can
// write a list that claims 100 entries and holds one, or claims -1 and holds none.
std::string list(const char* tag, int32_t count, const std::string& entries)
{
    return zt_testchunck(tag, zt_testle32(count) + entries);
}

// A world file without sectors whose user chunk holds the content (a base chunk).
std::string worldfile(const std::string& user)
{
    return zt_testchunck("WRLD", zt_testchunck("NAME", fixed("world")) + zt_testchunck("USER", user));
}

// For content that belongs in a BASE chunk. Tests that need another chunk in its place, such as
// GAME or JUNK, call worldfile directly.
std::string basefile(const std::string& content) { return worldfile(zt_testchunck("BASE", content)); }

// One model record as it stands inside an MDEL list. The cylinder is written radius first, then
// height. The animation chunk holds one group: its count 1, the name "idle", then two indices, 4
// and 5.
std::string inlinemodel(const char* name, int32_t flag)
{
    return zt_testchunck("NAME", fixed(name)) + zt_testchunck("FLAG", ints({flag})) +
           zt_testchunck("CYLD", floats({3.0f, 7.0f})) +
           zt_testchunck("GANI", ints({1}) + fixed("idle") + ints({2, 4, 5}));
}

// One actor record, used for the ACTR, ITEM and CHRT lists alike. The model is an index into the
// file's models and may be out of range on purpose. The field, when given, is a complete chunk
// with its own tag and is appended as it is.
std::string inlineactor(const char* name, int32_t model, const std::string& field = "")
{
    return zt_testchunck("NAME", fixed(name)) + zt_testchunck("CLAS", fixed("walker")) +
           zt_testchunck("MDEL", ints({model})) + zt_testchunck("POS_", floats({1.0f, 2.0f, 3.0f})) +
           zt_testchunck("ANG_", ints({10, 20, 30})) + field;
}

// The colour has three values here, which the reader puts in color[1] to color[3]. The empty FIEL
// chunk stands for a light without a field and must read back as a null pointer.
std::string inlinelight(int32_t flag)
{
    return zt_testchunck("NAME", fixed("lamp")) + zt_testchunck("FLAG", ints({flag})) +
           zt_testchunck("POS_", floats({4.0f, 5.0f, 6.0f})) + zt_testchunck("RADS", floats({300.0f})) +
           zt_testchunck("COLO", ints({10, 20, 30})) + zt_testchunck("FIEL", "");
}

// Unlike a light's, this colour has four values and fills color[0] to color[3]. There is no render
// mode and no precision, and ZLIM is the only distance, so the reader has to supply the rest.
std::string inlineshadow()
{
    return zt_testchunck("SECT", fixed("hall")) + zt_testchunck("SOBJ", fixed("pillar")) +
           zt_testchunck("MATE", fixed("")) + zt_testchunck("SPOS", floats({0.0f, 9.0f, 0.0f})) +
           zt_testchunck("SANG", ints({1, 2, 3})) + zt_testchunck("COLO", ints({255, 1, 2, 3})) +
           zt_testchunck("ZLIM", floats({700.0f}));
}

// A version-5000 base: models and item actors inline, fixed texts, one shadow distance.
std::string oldbase(const std::string& models, const std::string& extra = "")
{
    // The models come as a complete list chunk, so that a test can pass a damaged one while the
    // rest of the base stays valid. Anything in extra follows the last list.
    return zt_testchunck("VERS", ints({5000})) + zt_testchunck("NAME", fixed("old level")) + models +
           list("ACTR", 1, inlineactor("dancer", 0)) + list("ITEM", 1, inlineactor("item", 0)) +
           list("LIGH", 1, inlinelight(0x1D)) + list("SHAD", 1, inlineshadow()) + extra;
}

// ---------------------------------------------------------------------------------------------
// Older layouts.

TEST_F(ZtBaseFileTest, AVersion5000BaseReadsItsInlineRecords)
{
    zt_tbase* old = loaded(basefile(oldbase(list("MDEL", 1, inlinemodel("body", 0x0B)))));
    ASSERT_NE(old, nullptr);
    EXPECT_STREQ(old->name, "old level");
    // The loader leaves the base as its world's user pointer, the same link that saved sets before
    // it writes.
    EXPECT_EQ(zt_world3d_getuserptr(old->world3d), old);
    ASSERT_EQ(old->nbmodel, 1);
    const zt_tmodel& model = old->model[0];
    EXPECT_STREQ(model.name, "body");
    // Bit 3 moved to bit 2, bit 1 cleared, bit 0 the light type, the rest one bit lower.
    EXPECT_EQ(model.flag, 0x02u);
    EXPECT_EQ(model.dynamiclighttype, 1);
    EXPECT_EQ(model.colcylinderradius, 3.0f);
    EXPECT_EQ(model.colcylinderheight, 7.0f);
    ASSERT_EQ(model.nbgroupanim, 1);
    EXPECT_STREQ(model.groupanim[0].name, "idle");
    ASSERT_EQ(model.groupanim[0].nbanim, 2);
    EXPECT_EQ(model.groupanim[0].anim[1], 5);
    ASSERT_EQ(old->nbactor, 2);
    EXPECT_STREQ(old->actor[0].classname, "walker");
    EXPECT_EQ(old->actor[0].firstpos[2], 3.0f);
    EXPECT_EQ(old->actor[0].firstang[1], 20);
    // The file holds only the index 0. The loader has turned it into a pointer into the new base's
    // own model array.
    EXPECT_EQ(old->actor[0].model, &old->model[0]);
    // Entries of the ITEM list become ordinary actors, placed behind those of ACTR.
    EXPECT_STREQ(old->actor[1].name, "item");
    ASSERT_EQ(old->nblight, 1);
    EXPECT_EQ(old->light[0].flag, 0x1Du);
    EXPECT_EQ(old->light[0].radius, 300.0f);
    EXPECT_EQ(old->light[0].color[3], 30);
    EXPECT_EQ(old->light[0].field, nullptr);
    ASSERT_EQ(old->nbshadow, 1);
    const zt_tbaseshadow& shadow = old->shadow[0];
    EXPECT_STREQ(shadow.objname, "pillar");
    // Value given to a shadow whose record names no render mode.
    EXPECT_EQ(shadow.render, 2);
    // The single distance of 700 from ZLIM serves as both the first and the second distance.
    EXPECT_EQ(shadow.distancelod1, 700.0f);
    EXPECT_EQ(shadow.distancelod2, 700.0f);
    EXPECT_EQ(shadow.precision, 0.0f);
    EXPECT_EQ(shadow.color[3], 3);
    // Without an event box chunk the list itself is null. A base saved in the current layout reads
    // back with an empty list instead.
    EXPECT_EQ(old->eventbox, nullptr);
    EXPECT_EQ(old->vezsize, 0);
    zt_base_free(old);
}

TEST_F(ZtBaseFileTest, OldFlagWordsAreConverted)
{
    // The flag words as stored in a file of the given version, and what they must be once loaded.
    struct tcase
    {
        int32_t version;
        int32_t modelflag, lightflag;
        uint32_t wantmodel;
        int32_t wantlighttype;
        uint32_t wantlight;
    };
    // The same model word 0x0B gives 0x02 in version 5000 but 0x06 in version 5633, so the
    // conversion depends on the version. Light words change only in the 4000 case: bit 0 stays and
    // the higher bits move up by one, so 0x1D (1 + 0x1C) becomes 1 + 0x38 = 0x39. In the last row
    // model bit 3 alone ends as bit 2, with light type 0.
    const tcase cases[] = {
        {5000, 0x0B, 0x1D, 0x02, 1, 0x1D},
        {4000, 0x0B, 0x1D, 0x02, 1, 0x39},
        {5633, 0x0B, 0x1D, 0x06, 1, 0x1D},
        {5633, 0x08, 0x01, 0x04, 0, 0x01},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " flags " << c.modelflag);
        const std::string content = zt_testchunck("VERS", ints({c.version})) +
                                    list("MDEL", 1, inlinemodel("body", c.modelflag)) +
                                    list("LIGH", 1, inlinelight(c.lightflag));
        zt_tbase* old = loaded(basefile(content));
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(old->model[0].flag, c.wantmodel);
        EXPECT_EQ(old->model[0].dynamiclighttype, c.wantlighttype);
        EXPECT_EQ(old->light[0].flag, c.wantlight);
        zt_base_free(old);
    }
}

TEST_F(ZtBaseFileTest, ABaseWithoutVersionIsReadAsTheOldestLayout)
{
    // No group animations before version 258.
    const std::string model = zt_testchunck("NAME", fixed("body"));
    // The oldest layout also uses other tags: GAME in place of BASE and CHRT in place of ACTR. The
    // model may lack GANI here, which is an error in a version 5000 file.
    zt_tbase* old = loaded(worldfile(zt_testchunck("GAME", zt_testchunck("NAME", fixed("ancient")) +
                                                                 list("MDEL", 1, model) +
                                                                 list("CHRT", 1, inlineactor("dancer", 0)))));
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(output().printed("zt_base_loadchunck() warning: obsolete version found, resave file!"));
    EXPECT_STREQ(old->name, "ancient");
    ASSERT_EQ(old->nbmodel, 1);
    EXPECT_EQ(old->model[0].nbgroupanim, 0);
    ASSERT_EQ(old->nbactor, 1);
    EXPECT_STREQ(old->actor[0].name, "dancer");
    zt_base_free(old);
}

TEST_F(ZtBaseFileTest, AnOldFieldKeyTakesItsNewName)
{
    zt_tfield* field = zt_field_new();
    // Name, value and control are all set, because the load treats them differently: the key is
    // renamed, the value 42 is kept and the control text "int1" comes back empty.
    zt_field_insertkey(field, "GameEd_Field", "42", "int1");
    std::string kinf = written([&](int handle) { zt_field_savechunck(field, handle); });
    zt_field_free(field);
    // Only the four characters of the tag are exchanged. The new tag is equally long, so the
    // chunk's stored size and everything behind it stay valid.
    kinf.replace(0, 4, "KINF");
    const std::string content = zt_testchunck("VERS", ints({5000})) + list("MDEL", 1, inlinemodel("body", 0)) +
                                list("ACTR", 1, inlineactor("dancer", 0, kinf));

    zt_tbase* old = loaded(basefile(content));

    ASSERT_NE(old, nullptr);
    ASSERT_EQ(old->nbactor, 1);
    zt_tfield* read = old->actor[0].field;
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(zt_field_getindexedkeyname(read, 0), "baseed_field");
    EXPECT_STREQ(zt_field_getindexedkeyvalue(read, 0), "42");
    EXPECT_STREQ(zt_field_getindexedkeycontrol(read, 0), "");
    zt_base_free(old);
}

// ---------------------------------------------------------------------------------------------
// Damaged files: no base, no world, no block left.

TEST_F(ZtBaseFileTest, ADamagedBaseLeavesNothingBehind)
{
    const std::string models = list("MDEL", 1, inlinemodel("body", 0));
    // A skin read before the missing group animations goes with the base.
    zt_tskin* skin = zt_skin_new();
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_createbox(scene, "body", 0, 7, 255, 200, 200, 200, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    zt_skin_setscn3d(base->world3d, skin, scene);
    // The skin is kept as chunk bytes, to be set between a model's name and the place where GANI
    // is missing. By the time the loader fails it has a skin to release as well.
    const std::string skinbytes = written([&](int handle) { zt_skin_savechunck(skin, handle); });
    zt_skin_free(base->world3d, skin);
    // A null message means that no particular text is expected, only a null base and no block
    // left. The last field is how many consol windows the load must open: one for a broken inline
    // model record, none for the others.
    struct tcase
    {
        const char* what;
        std::string bytes;
        const char* message;
        int consol;
    };
    // The counts are wrong by more than the data can cover: 100 actors with one record, 1000
    // groups with nothing behind the count, 9 indices with none, and a script size of 100 with
    // only 8 bytes following. A negative count or size must be refused too, before it is used as a
    // length.
    const tcase cases[] = {
        {"a world without base", worldfile(zt_testchunck("JUNK", "")), "zt_base_loadchunck() error: [BASE] not found!", 0},
        {"an inline model without name", basefile(oldbase(list("MDEL", 1, zt_testchunck("FLAG", ints({0}))))),
         "zt_base_loadchunk() error: [NAME] not found in [MDEL]!", 1},
        {"an inline model without group animations",
         basefile(oldbase(list("MDEL", 1, zt_testchunck("NAME", fixed("body")) + skinbytes))),
         "zt_base_loadchunk() error: [GANI] not found in [MDEL]!", 1},
        {"an actor count beyond the chunk",
         basefile(zt_testchunck("VERS", ints({5000})) + list("ACTR", 100, inlineactor("a", 0))),
         "zt_base_loadchunck() error: bad count in [ACTR]!", 0},
        {"a negative light count", basefile(zt_testchunck("VERS", ints({5000})) + list("LIGH", -1, "")),
         "zt_base_loadchunck() error: bad count in [LIGH]!", 0},
        {"a group count beyond its chunk",
         basefile(zt_testchunck("VERS", ints({5000})) +
                  list("MDEL", 1, zt_testchunck("NAME", fixed("b")) + zt_testchunck("GANI", ints({1000})))),
         nullptr, 0},
        {"an index count beyond its chunk",
         basefile(zt_testchunck("VERS", ints({5000})) +
                  list("MDEL", 1,
                       zt_testchunck("NAME", fixed("b")) + zt_testchunck("GANI", ints({1}) + fixed("g") + ints({9})))),
         nullptr, 0},
        {"scripts larger than their chunk",
         basefile(oldbase(models, zt_testchunck("VEKX", ints({100, 1, 2})))), nullptr, 0},
        {"scripts of a negative size", basefile(oldbase(models, zt_testchunck("VEKX", ints({-4})))), nullptr, 0},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        // The window count and the captured output are reset for each case, so that a message from
        // an earlier case cannot satisfy a later one.
        consolwindows() = 0;
        output().clear();
        // Counted right before the load, so the fixture's base and the blocks made while the cases
        // were built are in both counts. An equal count afterwards means that the half-built base,
        // its world and its skins were all released.
        const int blocks = zt_lowmem_getnbusedblock();
        EXPECT_EQ(loaded(c.bytes), nullptr);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
        if (c.message != nullptr) {
            EXPECT_TRUE(output().printed(c.message));
        }
        EXPECT_EQ(consolwindows(), c.consol);
    }
}

// ---------------------------------------------------------------------------------------------
// Round trips.

TEST_F(ZtBaseFileTest, ABaseReadsBackAsItWasWritten)
{
    zt_base_setname(base, "level");
    zt_base_insertmodel(base, "dancer");
    // The height comes first here, the reverse of the order in the CYLD chunk, so the model gets
    // height 7 and radius 3.
    zt_model_setcolcylinder(&base->model[0], 7.0f, 3.0f);
    zt_base_insertactor(base, "lead", 0, 1.0f, 2.0f, 3.0f, 4, 5, 6);
    zt_base_getindexedactor(base, 0)->field = zt_field_new();
    zt_field_insertkey(base->actor[0].field, "speed", "9", "");
    zt_str_copy(base->actor[0].classname, "walker");
    zt_base_insertlight(base, "sun");
    base->light[0].flag = ZT_LIGHT_FLAGWORLD | ZT_LIGHT_FLAGSHADOW;
    base->light[0].firstpos[1] = -50.0f;
    base->light[0].color[0] = 77; // not saved
    // The record is added straight to the base's array, which raises nbshadow as well. The pointer
    // is good only until the array grows again, so the fields are set at once.
    zt_tbaseshadow* shadow = zt_array_insertcell(&base->nbshadow, &base->shadow, 0, "test", __LINE__);
    zt_str_copy(shadow->sectorname, "hall");
    shadow->render = 19;
    shadow->distancelod1 = 100.0f;
    shadow->distancelod2 = 200.0f;
    shadow->color[0] = 128;
    zt_base_insertbitmap(base, zt_bitmap_create("wall", 8, 8, 8));
    zt_tpath* path = zt_path_new();
    zt_path_setname(path, "route");
    // Path, graph and event box are handed over to the base, and the test does not free them
    // itself.
    zt_base_insertpath(base, path);
    zt_tpathfind* graph = zt_pathfind_new();
    zt_pathfind_setname(graph, "ways");
    zt_base_insertpathfind(base, graph);
    zt_teventbox* box = zt_eventbox_new();
    zt_eventbox_setname(box, "door");
    zt_base_inserteventbox(base, box);
    // The script block is raw data of exactly three bytes without a closing zero, so it is
    // compared by size and memcmp further down, not as text.
    base->vezsize = 3;
    base->vez = static_cast<uint8_t*>(zt_mem_copyallocdebug("vek", 3, "test", __LINE__));

    zt_tbase* back = loaded(saved(base));

    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->name, "level");
    EXPECT_EQ(back->field, nullptr);
    ASSERT_EQ(back->nbmodel, 1);
    EXPECT_STREQ(back->model[0].name, "dancer");
    EXPECT_EQ(back->model[0].colcylinderheight, 7.0f);
    ASSERT_EQ(back->nbactor, 1);
    const zt_tactor& actor = back->actor[0];
    EXPECT_STREQ(actor.name, "lead");
    EXPECT_STREQ(actor.classname, "walker");
    // The model is saved as an index, since a pointer would mean nothing in another base.
    EXPECT_EQ(actor.modelindex, 0);
    EXPECT_EQ(actor.firstpos[1], 2.0f);
    EXPECT_EQ(actor.firstang[2], 6);
    EXPECT_STREQ(zt_field_getindexedkeyvalue(actor.field, 0), "9");
    ASSERT_EQ(back->nblight, 1);
    EXPECT_EQ(back->light[0].flag, ZT_LIGHT_FLAGWORLD | ZT_LIGHT_FLAGSHADOW);
    EXPECT_EQ(back->light[0].firstpos[1], -50.0f);
    // The test never set the radius or the green component. The 1000 here and the 255 below are
    // what zt_base_insertlight gave the light, carried through the file.
    EXPECT_EQ(back->light[0].radius, 1000.0f);
    // The 77 put in color[0] does not come back: the file holds only the other three components.
    EXPECT_EQ(back->light[0].color[0], 0);
    EXPECT_EQ(back->light[0].color[2], 255);
    ASSERT_EQ(back->nbshadow, 1);
    EXPECT_STREQ(back->shadow[0].sectorname, "hall");
    EXPECT_EQ(back->shadow[0].render, 19);
    EXPECT_EQ(back->shadow[0].distancelod2, 200.0f);
    EXPECT_EQ(back->shadow[0].color[0], 128);
    ASSERT_EQ(back->nbbitmap, 1);
    EXPECT_STREQ(zt_base_getindexedbitmap(back, 0)->name, "wall");
    ASSERT_EQ(back->nbpath, 1);
    EXPECT_STREQ(back->path[0]->name, "route");
    ASSERT_EQ(back->nbpathfind, 1);
    EXPECT_STREQ(zt_pathfind_getname(back->pathfind[0]), "ways");
    ASSERT_EQ(zt_base_getnbeventbox(back), 1);
    EXPECT_STREQ(zt_base_getindexedeventbox(back, 0)->name, "door");
    ASSERT_EQ(back->vezsize, 3);
    EXPECT_EQ(std::memcmp(back->vez, "vek", 3), 0);
    zt_base_free(back);
}

TEST_F(ZtBaseFileTest, WhatABaseLacksIsLeftOutOfItsFile)
{
    const std::string bytes = saved(base);
    // The offset found is that of the chunk's content. It also serves as the start of the next
    // search, so that a FIEL chunk ahead of the base cannot be taken for the base's own.
    const size_t content = zt_testfindchunck(bytes, "BASE");
    ASSERT_NE(content, std::string::npos);
    // The empty field chunk stands right after the name.
    const size_t fiel = zt_testfindchunck(bytes, "FIEL", content);
    ASSERT_NE(fiel, std::string::npos);
    // The four bytes before the content are the chunk's size, which counts its own header: 4 for
    // the tag and 4 for the size make 8, so the chunk is empty.
    EXPECT_EQ(zt_testreadle32(bytes, fiel - 4), 8);
    EXPECT_EQ(zt_testfindchunck(bytes, "VEKX"), std::string::npos);
    zt_tbase* back = loaded(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->field, nullptr);
    EXPECT_EQ(back->vezsize, 0);
    EXPECT_EQ(back->vez, nullptr);
    // An empty event box list reads back as an empty list.
    EXPECT_EQ(zt_base_getnbeventbox(back), 0);
    zt_base_free(back);
}

TEST_F(ZtBaseFileTest, SavingDropsActorsWhoseModelIsGone)
{
    populate({"m0"}, {0, 0});
    // The only model has index 0, so index 1 is the first one out of range.
    base->actor[1].modelindex = 1;
    zt_tbase* back = loaded(saved(base));
    // Saving changes the live base too: the actor is removed from it and not merely left out of
    // the file.
    EXPECT_EQ(base->nbactor, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->nbactor, 1);
    zt_base_free(back);
}

// Actors on models the base does not have are dropped as the file is read, as a check would.
TEST_F(ZtBaseFileTest, LoadingDropsActorsWhoseModelIsNotThere)
{
    const std::string models = list("MDEL", 2, inlinemodel("m0", 0) + inlinemodel("m1", 0));
    // Indices 5 and -1 miss the two models on either side. The two actors left close up in their
    // old order, so "last" moves from the fourth place to actor[1] and still points to model 1.
    const std::string actors = list(
        "ACTR", 4, inlineactor("first", 0) + inlineactor("five", 5) + inlineactor("none", -1) + inlineactor("last", 1));
    zt_tbase* back =
        loaded(basefile(zt_testchunck("VERS", ints({5000})) + zt_testchunck("NAME", fixed("level")) + models + actors));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->nbactor, 2);
    EXPECT_STREQ(back->actor[0].name, "first");
    EXPECT_STREQ(back->actor[1].name, "last");
    EXPECT_EQ(back->actor[1].model, &back->model[1]);
    zt_base_free(back);
}

TEST_F(ZtBaseFileTest, ABaseSavedOnTheDiscLoadsBack)
{
    // Stands before the first file access and lives to the end of the test, so both the save and
    // the loads happen while it exists.
    zt_testfolder disc;
    zt_base_setname(base, "stage");
    zt_base_insertmodel(base, "dancer");
    zt_base_save(base, "stage_wii.wld");
    zt_tbase* back = zt_base_load("stage_wii.wld");
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->name, "stage");
    EXPECT_EQ(back->nbmodel, 1);
    zt_base_free(back);
    // A file that does not exist gives null, just as a damaged one does.
    EXPECT_EQ(zt_base_load("nowhere_wii.wld"), nullptr);
}

// A model whose scenes name material 0 but carry no material (the repair before saving gives them
// the default one, which the world then shares) writes the same bytes each time it goes round.
TEST_F(ZtBaseFileTest, AModelWithoutMaterialsGoesRoundUnchanged)
{
    zt_base_insertmodel(base, "ball");
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_setname(scene, "ball");
    zt_scn3d_createsphere(scene, "ball", 8, 0, 7, 255, 250, 210, 60, 0.0f, -8.0f, 0.0f, 8.0f);
    // Index 0 is deleted until none is left, as the later materials move down. The faces are not
    // touched and go on naming material 0.
    while (scene->nbmaterial > 0)
        zt_scn3d_deletematerial3d(scene, 0);
    zt_model_insertskin(base, zt_base_getnamedmodel(base, "ball"), scene);

    // Written from a base that was never loaded, so the repair happens during this save. The later
    // saves start from bases that already went through a file, and must neither add a second
    // default material nor lose the shared one.
    const std::string first = saved(base);
    zt_tbase* back = loaded(first);
    ASSERT_NE(back, nullptr);
    const std::string second = saved(back);
    zt_tbase* again = loaded(second);
    ASSERT_NE(again, nullptr);
    const std::string third = saved(again);
    zt_base_free(back);
    zt_base_free(again);
    EXPECT_EQ(second.size(), first.size());
    // Compared inside EXPECT_TRUE so that a difference does not print two binary files. The size
    // check before it gives the readable hint.
    EXPECT_TRUE(second == first);
    EXPECT_EQ(third.size(), second.size());
    EXPECT_TRUE(third == second);
}

// The levels sample (its ball's scenes carry only the default material, which the world's first
// sector holds too), saved packed as it was written, gives back its own bytes, twice over.
TEST_F(ZtBaseFileTest, TheLevelsSampleGoesRoundByteForByte)
{
    // Opened as binary, because a translation of line ends would change the bytes to compare with.
    // A missing file yields an empty string, which the assertion below catches before anything is
    // loaded.
    std::ifstream in(ZT_LEVEL_SAMPLE, std::ios::binary);
    const std::string sample{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(sample.empty());
    // Must be set before the first save, since the sample is packed and the bytes can match only
    // if saving packs them in the same way.
    zt_field_insertkey(zt_sys_getfield(), "quindral_pack", "5", "");
    std::string bytes = sample;
    // The second round loads what the first one saved, but both are compared with the sample
    // itself, so a small drift cannot build up unnoticed.
    for (int round = 0; round < 2; round++) {
        zt_tbase* back = loaded(bytes);
        ASSERT_NE(back, nullptr);
        bytes = saved(back);
        zt_base_free(back);
        EXPECT_EQ(bytes.size(), sample.size()) << "round " << round;
        EXPECT_TRUE(bytes == sample) << "round " << round;
    }
}

} // namespace
