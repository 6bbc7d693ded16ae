// Skin records: the SKIN chunk and the layouts of older writers, assembly from one imported
// scene, copies, repair, installation in a world, release and the handle class.
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/world/zt_skintest.hpp"

namespace {

// What a writer puts into a memory file.
template <typename Write>
std::string written(Write write)
{
    // Mode 0 opens the memory file for writing, and loaded() uses mode 1 for reading. The name
    // must be registered before the open. Both helpers use the one name "piece", so each
    // uninstalls it before returning and neither may run inside the other.
    zt_filememory_directcreate("piece");
    int handle = -1;
    zt_file_open("piece", &handle, 0);
    write(handle);
    zt_file_close(handle);
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer("piece", &data, &size);
    // The bytes are copied out by size, because chunk data holds zero bytes, and before the
    // uninstall takes the memory file and its buffer away.
    std::string out(static_cast<char*>(data), static_cast<size_t>(size));
    zt_filememory_uninstall("piece");
    return out;
}

// Saving is not a read-only step: it repairs the skin's scenes in memory first. A test that
// compares scene contents after this call sees the repaired state.
std::string saved(zt_tskin* skin)
{
    return written([&](int handle) { zt_skin_savechunck(skin, handle); });
}

// Runs the bytes through the real reader by way of a memory file. The size handed to the reader is
// that of the whole string, chunk header included. The result is null when the reader refuses the
// data, otherwise the caller must free it with zt_skin_free().
zt_tskin* loaded(zt_tworld3d* world, const std::string& bytes)
{
    zt_filememory_directinstall("piece", bytes.data(), int(bytes.size()));
    int handle = -1;
    zt_file_open("piece", &handle, 1);
    zt_tskin* skin = zt_skin_loadchunck(world, handle, int(bytes.size()), 0);
    zt_file_close(handle);
    zt_filememory_uninstall("piece");
    return skin;
}

// Each value becomes four bytes, so ints({2, 1, 0}) is a 12-byte record header. Negative values
// are allowed, and the corrupt-count cases use them.
std::string ints(std::initializer_list<int32_t> values)
{
    std::string out;
    for (int32_t v : values)
        out += zt_testle32(v);
    return out;
}

// A 512-byte name field, and the 256-byte one of the oldest animation records.
std::string field(const char* text, size_t size)
{
    // The field starts as all zeros and the text overwrites its beginning, so "walk" in a 256-byte
    // field is four letters and 252 zeros. The length holds only while the text is no longer than
    // the field.
    std::string out(size, '\0');
    out.replace(0, std::strlen(text), text);
    return out;
}

std::string packed(const char* text)
{
    // The engine's own writer makes the packed form inside a throwaway NAME chunk. The substr(8)
    // then drops the chunk header, four bytes of tag and four of size, and leaves only the packed
    // string to be placed in a hand-made record.
    return written([&](int handle) {
        zt_filechunck_openwrite(handle, "NAME");
        zt_filechunck_writepackedstring(handle, text);
        zt_filechunck_close(handle);
    }).substr(8);
}

// A skin chunk of a version (none for 0) with the given children.
std::string skinchunk(int32_t version, const std::string& children, const char* tag = "SKIN")
{
    // Version 0 stands for a file with no VERS chunk at all, not for a VERS chunk that holds 0.
    // The PACK chunk follows in both cases.
    const std::string vers = version != 0 ? zt_testchunck("VERS", ints({version})) : "";
    return zt_testchunck(tag, vers + zt_testchunck("PACK", ints({0})) + children);
}

// The level-0 weld chunk of one weld (source 1, destination 0) with links (2, 3) and (4, 5),
// and two empty ones.
std::string welds(const std::string& header)
{
    // There is one WELD chunk for each level of detail, and each starts with its number of welds.
    // The header differs by version and is given by the caller, while the four link ints after it
    // stay the same. With ints({2, 1, 0}) the first chunk reads as one weld with two links, source
    // 1 and destination 0.
    return zt_testchunck("WELD", ints({1}) + header + ints({2, 3, 4, 5})) + zt_testchunck("WELD", ints({0})) +
           zt_testchunck("WELD", ints({0}));
}

zt_tskinvertexlink link(const zt_tskinweld& weld, int k)
{
    // The cell is dereferenced without a check, so k must be below the number of links. Callers
    // assert the count first or have just inserted the link.
    return *static_cast<zt_tskinvertexlink*>(zt_xarray_getcell(weld.vertexlink, k, 0));
}

// A scene of boxes made from one import: level 0 "body" with an arm welded to it, and a body for
// each lower level.
zt_tscn3d* imported()
{
    // Creation order fixes the indices the tests rely on: body becomes object 0 of level 0 and arm
    // object 1. The boxes reach one unit to each side of their centre, so body ends at x = 1 where
    // arm, centred at 2, begins. That contact is what produces a weld. The scene passes to the
    // skin in zt_skin_setscn3d(), so the tests do not free it.
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_createbox(scene, "lvod0_body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 1, 1, 1);
    zt_scn3d_createbox(scene, "WELD0_arm", 0, 7, 255, 200, 200, 200, 2, 0, 0, 1, 1, 1);
    zt_scn3d_createbox(scene, "lvod1_body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 1, 1, 1);
    zt_scn3d_createbox(scene, "lvod2_body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 1, 1, 1);
    return scene;
}

class ZtSkinFileTest : public ZtSkinTest
{
};

TEST_F(ZtSkinFileTest, NullSkinIsAnEmptyChunkThatReadsAsNoSkin)
{
    const std::string bytes = saved(nullptr);
    EXPECT_EQ(bytes, zt_testchunck("SKIN", ""));
    EXPECT_EQ(loaded(world, bytes), nullptr);
}

TEST_F(ZtSkinFileTest, WholeSkinRoundTripsByteForByte)
{
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, imported());
    skin->scn3d[0]->quaternspeed = 256;
    addanim(skin, "walk", {"body", "arm"}, 4);
    addanim(skin, "wave", {"body", "arm"}, 3);
    // Blend 2 and link 0 differ from the 0 and -1 that a reader falls back to when the fields are
    // absent, so losing either one in the file would show.
    zt_skin_setanimblend(skin, 1, 2);
    zt_skin_setanimblendanim(skin, 1, 0);
    ASSERT_EQ(zt_skin_getnbweld(skin, 0), 1);
    const std::string bytes = saved(skin);

    zt_tskin* back = loaded(world, bytes);
    ASSERT_NE(back, nullptr);
    // Comparing a second save with the first covers every written field at once. The checks after
    // it look at the record itself, which would catch a value that the writer and the reader both
    // leave out.
    EXPECT_EQ(saved(back), bytes);
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++)
        EXPECT_EQ(zt_skin_getscn3d(back, lod)->nbobj3d, skin->scn3d[lod]->nbobj3d);
    ASSERT_EQ(back->nbweld[0], 1);
    EXPECT_EQ(back->weld[0][0].srcobj3d, skin->weld[0][0].srcobj3d);
    EXPECT_EQ(zt_xarray_getnbcell(back->weld[0][0].vertexlink), zt_xarray_getnbcell(skin->weld[0][0].vertexlink));
    ASSERT_EQ(back->nbanim, 2);
    EXPECT_STREQ(back->anim[1].name, "wave");
    EXPECT_EQ(back->anim[1].blend, 2);
    EXPECT_EQ(back->anim[1].blendanim, 0);
    // "walk" fills frames 0 to 3, so "wave" starts at 4. Its event is the middle of its three
    // frames, 3 / 2 = 1.
    EXPECT_EQ(back->anim[1].start, 4);
    EXPECT_EQ(back->anim[1].event, 1);
    zt_skin_free(world, back);
    zt_skin_free(world, skin);
}

TEST_F(ZtSkinFileTest, LevelZeroAloneWritesEmptyScenesAndEmptyWelds)
{
    zt_tskin* skin = skinof({"body"});
    const std::string bytes = saved(skin);
    // The search starts at the HIER chunk to get past the SCEN chunk of level 0, so it finds that
    // of level 1. The returned offset points behind the 8-byte header, hence the second - 8 below.
    // The 16 bytes compared are two bare headers, for levels 1 and 2.
    const size_t second = zt_testfindchunck(bytes, "SCEN", zt_testfindchunck(bytes, "HIER"));
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(bytes.substr(second - 8, 16), zt_testchunck("SCEN", "") + zt_testchunck("SCEN", ""));
    const size_t weld = zt_testfindchunck(bytes, "WELD");
    // Three chunks of 8 header bytes and one 4-byte count make the 36 bytes. An empty level still
    // writes its zero count, unlike an empty scene, which writes no data.
    EXPECT_EQ(bytes.substr(weld - 8, 36), zt_testchunck("WELD", ints({0})) + zt_testchunck("WELD", ints({0})) +
                                              zt_testchunck("WELD", ints({0})));

    zt_tskin* back = loaded(world, bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->scn3d[0], nullptr);
    EXPECT_EQ(back->scn3d[1], nullptr);
    EXPECT_EQ(back->scn3d[2], nullptr);
    zt_skin_free(world, back);
    zt_skin_free(world, skin);
}

TEST_F(ZtSkinFileTest, ReaderNeedsAWorldAndTakesTheOlderTag)
{
    const std::string bytes = skinchunk(6400, welds(ints({2, 1, 0})), "WMDL");
    // The same bytes are refused without a world and accepted with one just below, so the missing
    // world is the only reason for the null result.
    EXPECT_EQ(loaded(nullptr, bytes), nullptr);
    zt_tskin* skin = loaded(world, bytes);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->nbweld[0], 1);
    zt_skin_free(world, skin);
}

// Weld records of every version: link count, source, destination, with the count written twice
// below 6240 (the second one counts) and an extra int from 6240 to 6243.
TEST_F(ZtSkinFileTest, OlderWeldLayoutsRead)
{
    // The versions come in pairs around each change of layout. In the oldest header the order is
    // count, source, count, destination. Its first count is 9 on purpose: nine links would need 72
    // bytes where only 16 follow, so a reader that trusted it could not succeed. The 77 is the
    // extra int that has to be skipped.
    const struct
    {
        int32_t version;
        std::string header;
    } cases[] = {
        {0, ints({9, 1, 2, 0})},      {6239, ints({9, 1, 2, 0})}, {6240, ints({2, 1, 0, 77})},
        {6243, ints({2, 1, 0, 77})}, {6244, ints({2, 1, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        zt_tskin* skin = loaded(world, skinchunk(c.version, welds(c.header)));
        ASSERT_NE(skin, nullptr);
        ASSERT_EQ(skin->nbweld[0], 1);
        const zt_tskinweld& weld = skin->weld[0][0];
        EXPECT_EQ(weld.srcobj3d, 1);
        EXPECT_EQ(weld.dstobj3d, 0);
        ASSERT_EQ(zt_xarray_getnbcell(weld.vertexlink), 2);
        // The second link is the one that shows a shifted read. If the 77 were taken as link data,
        // the links would come out as (77, 2) and (3, 4) instead of (2, 3) and (4, 5).
        EXPECT_EQ(link(weld, 1).src, 4);
        EXPECT_EQ(link(weld, 1).dst, 5);
        EXPECT_EQ(skin->nbweld[1] + skin->nbweld[2], 0);
        zt_skin_free(world, skin);
    }
}

// Animation records: 268-byte ones below 2052, then plain names below 6227 and packed ones
// after, blend from 5640 and blendanim from 5641.
TEST_F(ZtSkinFileTest, OlderAnimationLayoutsRead)
{
    // The ints after the name end with start, size and event in every version. Blend and then
    // blendanim are put in front of them as the version grows, so { 2, 0, 3, 5, 2 } is blend 2,
    // link 0, start 3, size 5, event 2. Fields that a version lacks must read as blend 0 and link
    // -1.
    const struct
    {
        int32_t version;
        std::string record;
        int32_t blend;
        int32_t blendanim;
    } cases[] = {
        {0, field("walk", 256) + ints({3, 5, 2}), 0, -1},
        {2051, field("walk", 256) + ints({3, 5, 2}), 0, -1},
        {2052, field("walk", 512) + ints({3, 5, 2}), 0, -1},
        {5639, field("walk", 512) + ints({3, 5, 2}), 0, -1},
        {5640, field("walk", 512) + ints({2, 3, 5, 2}), 2, -1},
        {5641, field("walk", 512) + ints({2, 0, 3, 5, 2}), 2, 0},
        {6227, packed("walk") + ints({2, 0, 3, 5, 2}), 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        zt_tskin* skin = loaded(world, skinchunk(c.version, zt_testchunck("ANIM", ints({1}) + c.record)));
        ASSERT_NE(skin, nullptr);
        ASSERT_EQ(skin->nbanim, 1);
        const zt_tskinanim& anim = skin->anim[0];
        EXPECT_STREQ(anim.name, "walk");
        EXPECT_EQ(anim.blend, c.blend);
        EXPECT_EQ(anim.blendanim, c.blendanim);
        EXPECT_EQ(anim.start, 3);
        EXPECT_EQ(anim.size, 5);
        EXPECT_EQ(anim.event, 2);
        zt_skin_free(world, skin);
    }
}

// Counts are held to the bytes of their chunk: a corrupt skin gives no skin and leaves nothing
// allocated.
TEST_F(ZtSkinFileTest, CountsBeyondTheirChunkFailCleanly)
{
    // The first rows give weld counts that are huge or negative, then link counts of the same
    // kind. The two large link counts are chosen for overflow: 0x20000000 links of 8 bytes are
    // 2^32 bytes and 0x40000000 are 2^33, and both wrap to 0 in 32 bits, so a check on the product
    // alone would pass. The other rows announce more records than follow or cut a record short in
    // its name or its ints.
    const std::string cases[] = {
        skinchunk(6400, zt_testchunck("WELD", ints({0x7fffffff}))),
        skinchunk(6400, zt_testchunck("WELD", ints({-1}))),
        skinchunk(6400, zt_testchunck("WELD", ints({1, 0x20000000, 1, 0, 2, 3}))),
        skinchunk(6400, zt_testchunck("WELD", ints({1, -2, 1, 0}))),
        skinchunk(6239, zt_testchunck("WELD", ints({1, 1, 1, 0x40000000, 0}))),
        skinchunk(6400, zt_testchunck("WELD", ints({2, 1, 1, 0, 2, 3}))),
        skinchunk(6400, zt_testchunck("ANIM", ints({0x10000000}) + packed("walk") + ints({0, -1, 0, 5, 2}))),
        skinchunk(6400, zt_testchunck("ANIM", ints({1}) + packed("walk") + ints({0, -1, 0}))),
        skinchunk(5000, zt_testchunck("ANIM", ints({1}) + field("walk", 100))),
        skinchunk(2000, zt_testchunck("ANIM", ints({2}) + field("walk", 256) + ints({3, 5, 2}))),
    };
    for (size_t k = 0; k < std::size(cases); k++) {
        SCOPED_TRACE(k);
        zt_tskin* skin = loaded(world, cases[k]);
        EXPECT_EQ(skin, nullptr);
        // On the expected path this frees a null skin, which the call has to accept. If a case
        // loads after all, it releases the result before the next one.
        zt_skin_free(world, skin);
    }
}

// ---------------------------------------------------------------------------------------------
// Assembly from one imported scene.

TEST_F(ZtSkinTest, PrefixesSplitTheLevelsAndWeldObjectsGetWelds)
{
    zt_tscn3d* scene = imported();
    // These keys are put on the scene before the assembly and must be gone afterwards, because
    // tracks enter a skin only through its animation table.
    addkeys(scene, 0, 3);
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, scene);
    ASSERT_NE(skin->scn3d[2], nullptr);
    ASSERT_EQ(skin->scn3d[0]->nbobj3d, 2);
    EXPECT_EQ(name(skin->scn3d[0], 0), "body");
    EXPECT_EQ(name(skin->scn3d[0], 1), "arm");
    EXPECT_EQ(name(skin->scn3d[1], 0), "body");
    EXPECT_EQ(name(skin->scn3d[2], 0), "body");
    EXPECT_EQ(skin->scn3d[0]->obj3d[0].nbquaternanim, 0);
    // The arm's left face touches the body's right face: its four points are welded to them.
    ASSERT_EQ(zt_skin_getnbweld(skin, 0), 1);
    // The object with the weld prefix is the destination, and the object it touches is the source.
    // The prefix is recognised in capitals too, and both kinds are cut from the stored names.
    EXPECT_EQ(skin->weld[0][0].srcobj3d, 0);
    EXPECT_EQ(skin->weld[0][0].dstobj3d, 1);
    EXPECT_GE(zt_xarray_getnbcell(skin->weld[0][0].vertexlink), 4);
    EXPECT_EQ(zt_skin_getnbweld(skin, 1), 0);
    zt_skin_free(world, skin);
}

TEST_F(ZtSkinTest, SceneWithoutPrefixesBecomesLevelZeroWithoutAnimation)
{
    zt_tscn3d* scene = boxes({"body", "arm"}, 2.0f);
    addkeys(scene, 0, 3);
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, scene);
    // Without prefixes nothing is split off, so the scene object itself becomes level 0. Its two
    // boxes touch, but no weld is made, since neither name asks for one.
    EXPECT_EQ(skin->scn3d[0], scene);
    EXPECT_EQ(skin->scn3d[1], nullptr);
    EXPECT_EQ(scene->obj3d[0].nbquaternanim, 0);
    EXPECT_EQ(zt_skin_getnbweld(skin, 0), 0);

    zt_tscn3d* other = boxes({"other"});
    zt_skin_setscn3d(world, skin, other);
    EXPECT_EQ(skin->scn3d[0], scene) << "a skin with a level-0 scene is left alone";
    // A scene that the skin did not take still belongs to the caller and is freed here. The
    // accepted one goes with the skin.
    zt_scn3d_free(other);
    zt_skin_free(world, skin);
}

// The skin's scenes take the world's picture of a name; freeing the skin leaves it to the world.
TEST_F(ZtSkinTest, ScenesShareTheWorldsPictures)
{
    zt_tscn3d* scene = boxes({"body"});
    zt_scn3d_replacematerial3d(scene, zt_bitmap_create("skinpic", 8, 8, 16), 0); // the box's material
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, scene);
    zt_tmaterial3d* held = zt_world3d_getnamedmaterial3d(world, "skinpic");
    ASSERT_NE(held, nullptr);
    // The bitmap pointers are compared, not the materials: the scene and the world each have a
    // material of that name, and both refer to one picture.
    EXPECT_EQ(zt_scn3d_getnamedmaterial3d(skin->scn3d[0], "skinpic")->bitmap, held->bitmap);

    const std::string bytes = saved(skin);
    zt_tskin* back = loaded(world, bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(zt_scn3d_getnamedmaterial3d(back->scn3d[0], "skinpic")->bitmap, held->bitmap)
        << "a loaded skin shares it too";
    zt_skin_free(world, back);
    zt_skin_free(world, skin);
    // Both skins are gone at this point. The same material and a readable picture name show that
    // neither of them freed what the world holds.
    ASSERT_EQ(zt_world3d_getnamedmaterial3d(world, "skinpic"), held);
    EXPECT_STREQ(held->bitmap->name, "skinpic");
}

// Repairing the scenes drops a material no face uses; its picture is the world's and stays.
TEST_F(ZtSkinTest, CheckLeavesTheWorldsPictures)
{
    zt_tscn3d* scene = boxes({"body"});
    zt_scn3d_insertmaterial3d(scene, zt_bitmap_create("used", 8, 8, 16), 0);
    zt_scn3d_insertmaterial3d(scene, zt_bitmap_create("unused", 8, 8, 16), 0);
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, scene);
    zt_tmaterial3d* held = zt_world3d_getnamedmaterial3d(world, "unused");
    ASSERT_NE(held, nullptr);
    zt_skin_check(skin);
    EXPECT_EQ(zt_scn3d_getnamedmaterial3d(skin->scn3d[0], "unused"), nullptr);
    // The material is looked up again after the check, so the test sees the world's list as the
    // repair left it.
    held = zt_world3d_getnamedmaterial3d(world, "unused");
    ASSERT_NE(held, nullptr);
    EXPECT_STREQ(held->bitmap->name, "unused");
    zt_skin_free(world, skin);
}

// Saving repairs the scenes as the check does: the material no face uses is not written, and its
// picture, the world's, stays.
TEST_F(ZtSkinTest, SavingRepairsTheScenesAndLeavesTheWorldsPictures)
{
    zt_tscn3d* scene = boxes({"body"});
    zt_scn3d_insertmaterial3d(scene, zt_bitmap_create("unused", 8, 8, 16), 0);
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, scene);
    const std::string bytes = saved(skin);
    // The repair acts on the skin in memory, not just on the written bytes, so the material is
    // missing here before anything is loaded back.
    EXPECT_EQ(zt_scn3d_getnamedmaterial3d(skin->scn3d[0], "unused"), nullptr);
    const zt_tmaterial3d* held = zt_world3d_getnamedmaterial3d(world, "unused");
    ASSERT_NE(held, nullptr);
    EXPECT_STREQ(held->bitmap->name, "unused");
    zt_tskin* back = loaded(world, bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(zt_scn3d_getnamedmaterial3d(back->scn3d[0], "unused"), nullptr);
    zt_skin_free(world, back);
    zt_skin_free(world, skin);
}

// The default picture that the repair gives a level left without materials takes the pixels of
// the picture of that name that the skin already holds, as a load shares one picture per name:
// saved, loaded and saved again, the skin keeps its bytes.
TEST_F(ZtSkinTest, SavingKeepsThePixelsOfEachPictureName)
{
    zt_tskin* skin = skinof({"lvod0_body", "lvod1_body"});
    zt_tmaterial3d* held = zt_world3d_getnamedmaterial3d(world, "Nullpicture");
    ASSERT_NE(held, nullptr);
    // The changed pixel marks the held picture. A default picture made afresh would not have 99
    // there, so the value tells a later check where the pixels came from.
    held->bitmap->picture[0] = 99; // not the default picture's pixels
    zt_scn3d_deleteobj3d(skin->scn3d[1], 0);
    // The pointer is cleared before the delete so that removing the material cannot take the
    // world's picture with it. The object goes first, which leaves no face that refers to the
    // material.
    skin->scn3d[1]->material[0].bitmap = nullptr; // the world's; level 1 keeps no picture
    zt_scn3d_deletematerial3d(skin->scn3d[1], 0);
    const std::string bytes = saved(skin);
    // Saving gave the emptied level one material again. The 99 in its picture shows that the
    // pixels were taken from the held picture of the same name.
    ASSERT_EQ(skin->scn3d[1]->nbmaterial, 1);
    EXPECT_EQ(skin->scn3d[1]->material[0].bitmap->picture[0], 99);
    EXPECT_EQ(saved(skin), bytes) << "a second repair keeps the level's picture";
    zt_tskin* back = loaded(world, bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(saved(back), bytes);
    zt_skin_free(world, back);
    zt_skin_free(world, skin);
}

// A level 2 without a level 1 cannot be attached: it is freed.
TEST_F(ZtSkinTest, LevelTwoWithoutLevelOneIsDropped)
{
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, boxes({"lvod0_body", "lvod2_body"}));
    ASSERT_NE(skin->scn3d[0], nullptr);
    EXPECT_EQ(skin->scn3d[0]->nbobj3d, 1);
    EXPECT_EQ(skin->scn3d[1], nullptr);
    EXPECT_EQ(skin->scn3d[2], nullptr);
    zt_skin_free(world, skin);
}

// ---------------------------------------------------------------------------------------------
// Copies, repair, installation, release.

TEST_F(ZtSkinTest, CopyIsIndependentAndHasNoHandle)
{
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, imported());
    addanim(skin, "walk", {"body"}, 4);
    // The handle enters itself in the record's parentclass field and is released together with the
    // record, so the test keeps no pointer to it. The copy has to start with a null field, or two
    // records would claim one handle.
    new zt_skin(skin);
    zt_tskin* copy = zt_skin_copy(skin);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parentclass, nullptr);
    EXPECT_NE(copy->scn3d[0], skin->scn3d[0]);
    ASSERT_EQ(copy->nbweld[0], 1);
    EXPECT_NE(copy->weld[0][0].vertexlink, skin->weld[0][0].vertexlink);
    const std::string bytes = saved(skin);
    EXPECT_EQ(saved(copy), bytes);
    zt_skin_free(world, skin);
    // The original is freed before this save, so any scene, weld or track memory still shared
    // between the two would now be gone from under the copy.
    EXPECT_EQ(saved(copy), bytes);
    zt_skin_free(world, copy);
}

TEST_F(ZtSkinTest, CheckHoldsWeldIndicesToTheScene)
{
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    zt_tskin* skin = zt_skin_new();
    zt_tscn3d* scene = zt_scn3d_new();
    for (const char* n : names)
        zt_scn3d_createbox(scene, n, 0, 7, 255, 200, 200, 200, 0, 0, 0, 1, 1, 1);
    zt_skin_setscn3d(world, skin, scene);
    // The planted weld is out of range in every field. With twelve boxes the source 1000 comes
    // down to 11 and the destination -3 goes up to 0. The link's points are then held to the
    // corrected objects, so point 50 becomes the last point of object 11 and -1 becomes 0.
    zt_tskinweld* weld = zt_array_insertcell(&skin->nbweld[0], &skin->weld[0], 0, "test", __LINE__);
    *weld = {1000, -3, zt_xarray_newarraydebug(sizeof(zt_tskinvertexlink), "test", __LINE__)};
    *static_cast<zt_tskinvertexlink*>(zt_xarray_insertcellenddebug(weld->vertexlink, "test", __LINE__)) = {50, -1};
    zt_skin_check(skin);
    EXPECT_EQ(skin->weld[0][0].srcobj3d, 11);
    EXPECT_EQ(skin->weld[0][0].dstobj3d, 0);
    EXPECT_EQ(link(skin->weld[0][0], 0).src, skin->scn3d[0]->obj3d[11].nbpoint - 1);
    EXPECT_EQ(link(skin->weld[0][0], 0).dst, 0);
    zt_skin_free(world, skin);
}

TEST_F(ZtSkinTest, InstalledLowerLevelsBorrowLevelZeroTracksUntilUninstalled)
{
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, imported());
    addanim(skin, "walk", {"body"}, 4);
    world->skinlist = zt_xarray_newarraydebug(sizeof(void*), "test", __LINE__);
    zt_skin_install(world, skin);
    // The list takes one entry for each level's scene, not one for the skin. Entries go in at the
    // front, so level 2, added last, is found at index 0.
    EXPECT_EQ(zt_xarray_getnbcell(world->skinlist), 3);
    EXPECT_EQ(zt_xarray_getcellvoid(world->skinlist, 0, 0), skin->scn3d[2]) << "newest first";
    const zt_tobj3d& body = skin->scn3d[0]->obj3d[0];
    for (int32_t lod = 1; lod < ZT_SKIN_NBLOD; lod++) {
        // Equal pointers mean the lower levels use the very tracks of level 0. After the uninstall
        // the pointers must be null again, while level 0 keeps its four keys.
        EXPECT_EQ(skin->scn3d[lod]->obj3d[0].quaternanim, body.quaternanim);
        EXPECT_EQ(skin->scn3d[lod]->nbmaxanim, 4);
    }
    zt_skin_uninstall(world, skin);
    for (int32_t lod = 1; lod < ZT_SKIN_NBLOD; lod++) {
        EXPECT_EQ(skin->scn3d[lod]->obj3d[0].quaternanim, nullptr);
        EXPECT_EQ(skin->scn3d[lod]->nbmaxanim, 0);
        EXPECT_EQ(skin->scn3d[lod]->flag, 0u);
    }
    EXPECT_EQ(body.nbquaternanim, 4);
    zt_skin_free(world, skin);
}

// Freeing a skin whose lower levels borrow the level-0 tracks gives them back first: level 0
// frees them once.
TEST_F(ZtSkinTest, FreeingASkinWithBorrowedTracksFreesThemOnce)
{
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, imported());
    addanim(skin, "walk", {"body"}, 4);
    zt_skin_clonelodanim(skin);
    ASSERT_EQ(skin->scn3d[1]->obj3d[0].quaternanim, skin->scn3d[0]->obj3d[0].quaternanim);
    zt_skin_free(world, skin);
}

TEST_F(ZtSkinTest, FreeingTheScenesKeepsTheRecordAndItsHandle)
{
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, imported());
    addanim(skin, "walk", {"body"}, 4);
    auto* handle = new zt_skin(skin);
    zt_skin_freescn3d(world, skin);
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++) {
        EXPECT_EQ(skin->scn3d[lod], nullptr);
        EXPECT_EQ(skin->nbweld[lod], 0);
    }
    EXPECT_EQ(skin->nbanim, 0);
    // Only the contents go: scenes, welds and animations. The record stays valid with its handle
    // attached, and the final zt_skin_free() releases both.
    EXPECT_EQ(skin->parentclass, handle);
    zt_skin_free(world, skin);
}

TEST_F(ZtSkinTest, HandleGoesWithTheRecordAndHandsOutSceneHandles)
{
    zt_tskin* skin = skinof({"body"});
    auto* handle = new zt_skin(skin);
    EXPECT_EQ(handle->getbaseclass(), skin);
    EXPECT_EQ(zt_skin_getparentclass(skin), handle);
    zt_scn3d* scene = handle->getscn3d(0);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getbaseclass(), skin->scn3d[0]);
    // A second request returns the same scene handle, so callers can compare handles. Level 1 has
    // no scene and index 3 lies past the last level, and both give null.
    EXPECT_EQ(handle->getscn3d(0), scene);
    EXPECT_EQ(handle->getscn3d(1), nullptr);
    EXPECT_EQ(handle->getscn3d(3), nullptr);
    delete handle;
    EXPECT_EQ(zt_skin_getparentclass(skin), nullptr) << "a deleted handle leaves the record";
    // A record whose handle was deleted accepts a new one. This one is not deleted here because
    // the free below takes it along.
    new zt_skin(skin);
    zt_skin_free(world, skin);
}

} // namespace
