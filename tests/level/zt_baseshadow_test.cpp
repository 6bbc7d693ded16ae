// Shadow records of a level base: one record per pair of names, the masks and defaults of the
// setters, what bad indices answer, the report on an installed base, the resolution against the
// base's world, and the settings an install starts from.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/level/zt_basetest.hpp"

namespace {

// Exercises the shadow records of a level base straight through the zt_base calls, on a new base
// over an empty world. The tests insert pairs of names, change records by index and read them back
// through the getters or from base->shadow. names() flattens the list so that order and survivors
// are compared in one step, and sector() builds the scenes the resolution needs. A record holds
// names only until zt_base_resolveshadows turns them into indices and a scene pointer, so the
// world must be filled and the records named before that call.
class BaseShadow : public ZtBaseTest
{
protected:
    // The names of every record, in order, as "sector/object".
    std::vector<std::string> names()
    {
        std::vector<std::string> found;
        for (int32_t s = 0; s < zt_base_getnbshadow(base); s++) {
            // The buffers start empty for each record, because zt_base_getshadowname leaves them
            // untouched when it refuses an index. A failed read then shows up as "/" and not as
            // the names of the record before.
            char sector[ZT_BASE_NAMESIZE] = "";
            char object[ZT_BASE_NAMESIZE] = "";
            zt_base_getshadowname(base, s, sector, object);
            found.push_back(std::string(sector) + "/" + object);
        }
        return found;
    }

    // A sector scene of that name with boxes of the given names on a material of the picture.
    static zt_tscn3d* sector(const char* name, const char* picture, std::initializer_list<const char*> boxes)
    {
        zt_tscn3d* scene = zt_scn3d_new();
        zt_scn3d_setname(scene, name);
        // Passing the present count as the position appends the cell. The count and the array go
        // in by address, so both are up to date when the call returns.
        zt_tmaterial3d* m = zt_array_insertcell(&scene->nbmaterial, &scene->material, scene->nbmaterial,
                                                "zt_baseshadow_test", __LINE__);
        // The picture's name is what finds the material later: RecordsResolveAgainstTheWorld looks
        // up "stone", a string given to nothing but this bitmap.
        m->bitmap = zt_bitmap_create(picture, 8, 8, 8);
        float x = 0.0f;
        for (const char* box : boxes) {
            zt_scn3d_createbox(scene, box, 0, 12, 255, 255, 255, 255, x, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
            x += 4.0f;
        }
        return scene;
    }
};

TEST_F(BaseShadow, InsertedRecordsTakeTheirDefaults)
{
    zt_base_insertshadow(base, "hall", "pillar");
    // This must be an ASSERT, since the next line binds a reference to shadow[0], which needs a
    // record to be there.
    ASSERT_EQ(zt_base_getnbshadow(base), 1);
    const zt_tbaseshadow& shadow = base->shadow[0];
    EXPECT_STREQ(shadow.sectorname, "hall");
    EXPECT_STREQ(shadow.objname, "pillar");
    EXPECT_STREQ(zt_base_getshadowmaterialname(base, 0), "");
    EXPECT_EQ(shadow.precision, 3.0f);
    EXPECT_EQ(zt_base_getshadowdistancelod1(base, 0), 512.0f);
    EXPECT_EQ(zt_base_getshadowdistancelod2(base, 0), 1024.0f);
    EXPECT_EQ(zt_base_getshadowrender(base, 0), 0);
    EXPECT_EQ(shadow.scn3d, nullptr);
    // Zero is also a valid index, as "tree" resolving to object 0 shows further down, so a 0 here
    // does not tell whether a record was ever resolved.
    EXPECT_EQ(shadow.sectorindex, 0);
    EXPECT_EQ(shadow.objindex, 0);
    EXPECT_EQ(shadow.materialindex, 0);
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(shadow.color[k], 0) << k;
}

// Inserting or renaming keeps the earliest record of each pair of names, case ignored.
TEST_F(BaseShadow, OneRecordPerPairOfNames)
{
    // Names keep the case they were given and only the comparison ignores it. In "rename 0 as 1",
    // record 0 becomes "Hall/", old record 1 is now the later repeat and goes, and "yard/tree"
    // moves from index 2 to 1.
    const struct
    {
        const char* what;
        void (*edit)(zt_tbase*);
        std::vector<std::string> left;
    } cases[] = {
        {"insert again",
         [](zt_tbase* b) { zt_base_insertshadow(b, "HALL", "Pillar"); },
         {"hall/pillar", "hall/", "yard/tree"}},
        {"rename 1 as 0",
         [](zt_tbase* b) { zt_base_setshadowname(b, 1, "hall", "PILLAR"); },
         {"hall/pillar", "yard/tree"}},
        {"rename 0 as 1", [](zt_tbase* b) { zt_base_setshadowname(b, 0, "Hall", ""); }, {"Hall/", "yard/tree"}},
        {"rename 2 as 0", [](zt_tbase* b) { zt_base_setshadowname(b, 2, "hall", "pillar"); }, {"hall/pillar", "hall/"}},
        {"new pair",
         [](zt_tbase* b) { zt_base_insertshadow(b, "yard", "pillar"); },
         {"hall/pillar", "hall/", "yard/tree", "yard/pillar"}},
    };
    for (const auto& c : cases) {
        zt_base_freeshadow(base);
        zt_base_insertshadow(base, "hall", "pillar");
        zt_base_insertshadow(base, "hall", "");
        zt_base_insertshadow(base, "yard", "tree");
        // New records have render 0, so 19 marks this one. Finding 19 at index 0 after the edit
        // proves that the first record itself survived and not a fresh one with the same names.
        zt_base_setshadowrender(base, 0, 19);
        c.edit(base);
        EXPECT_EQ(names(), c.left) << c.what;
        EXPECT_EQ(zt_base_getshadowrender(base, 0), 19) << c.what << ": the earliest record survives";
    }
    // Records read with a file may repeat a pair; the next insertion clears every repeat.
    zt_base_freeshadow(base);
    // Cells added through the array call skip the sweep for repeats, which gives three records
    // with both names empty. The insertion below makes four and leaves two, the first "/" and the
    // new "hall/".
    for (int n = 0; n < 3; n++)
        zt_array_insertcell(&base->nbshadow, &base->shadow, base->nbshadow, "test", __LINE__);
    zt_base_insertshadow(base, "hall", "");
    EXPECT_EQ(names(), (std::vector<std::string>{"/", "hall/"}));
}

TEST_F(BaseShadow, LookUpByNames)
{
    zt_base_insertshadow(base, "hall", "pillar");
    zt_base_insertshadow(base, "hall", "");
    EXPECT_EQ(zt_base_getshadowindex(base, "HALL", "PILLAR"), 0);
    EXPECT_EQ(zt_base_getshadowindex(base, "hall", ""), 1);
    // A sector-wide record is no fallback for an object without its own: "hall/" exists, yet
    // "door" answers -1. A miss is -1 because 0 is the first record.
    EXPECT_EQ(zt_base_getshadowindex(base, "hall", "door"), -1);
    EXPECT_EQ(zt_base_getshadowindex(nullptr, "hall", ""), -1);
}

// Angles are kept to a turn and colour components to 8 bits.
TEST_F(BaseShadow, SettersKeepTheirRanges)
{
    zt_base_insertshadow(base, "hall", "pillar");
    // A turn is 8192 steps and the angle is masked with 8191: 8193 becomes 1, -1 becomes 8191 and
    // 16384, two whole turns, becomes 0.
    zt_base_setshadowang(base, 0, 8193, -1, 16384);
    // Components are masked and not clamped: 256 becomes 0, 300 becomes 300 - 256 = 44, and -1
    // becomes 255.
    zt_base_setshadowcolor(base, 0, 256, 300, -1, 128);
    zt_base_setshadowpos(base, 0, 1.5f, -2.0f, 3.25f);
    zt_base_setshadowdistancelod1(base, 0, 70.0f);
    zt_base_setshadowdistancelod2(base, 0, 90.0f);
    zt_base_setshadowmaterialname(base, 0, "stone");
    int32_t ang[3] = {};
    zt_base_getshadowang(base, 0, &ang[0], &ang[1], &ang[2]);
    EXPECT_EQ(ang[0], 1);
    EXPECT_EQ(ang[1], 8191);
    EXPECT_EQ(ang[2], 0);
    int32_t color[4] = {};
    zt_base_getshadowcolor(base, 0, &color[0], &color[1], &color[2], &color[3]);
    EXPECT_EQ(color[0], 0);
    EXPECT_EQ(color[1], 44);
    EXPECT_EQ(color[2], 255);
    EXPECT_EQ(color[3], 128);
    float pos[3] = {};
    zt_base_getshadowpos(base, 0, &pos[0], &pos[1], &pos[2]);
    EXPECT_EQ(pos[0], 1.5f);
    EXPECT_EQ(pos[1], -2.0f);
    EXPECT_EQ(pos[2], 3.25f);
    EXPECT_EQ(zt_base_getshadowdistancelod1(base, 0), 70.0f);
    EXPECT_EQ(zt_base_getshadowdistancelod2(base, 0), 90.0f);
    EXPECT_STREQ(zt_base_getshadowmaterialname(base, 0), "stone");
}

// A bad index or a null base: setters change nothing, getters answer 0 and clear their
// out-values, the names are left as they were.
TEST_F(BaseShadow, BadIndicesAnswerZero)
{
    zt_base_insertshadow(base, "hall", "pillar");
    zt_base_setshadowcolor(base, 0, 1, 2, 3, 4);
    // The three cases are an index below the range, an index equal to the count, and a null base
    // with an index that would otherwise be valid.
    for (auto [b, index] : {std::pair<zt_tbase*, int32_t>{base, -1}, {base, 1}, {nullptr, 0}}) {
        zt_base_setshadowcolor(b, index, 9, 9, 9, 9);
        zt_base_setshadowang(b, index, 9, 9, 9);
        zt_base_setshadowpos(b, index, 9.0f, 9.0f, 9.0f);
        zt_base_setshadowrender(b, index, 9);
        zt_base_setshadowname(b, index, "x", "y");
        zt_base_deleteshadow(b, index);
        // The 7s tell a cleared out-value from one that was never written.
        int32_t color[4] = {7, 7, 7, 7};
        zt_base_getshadowcolor(b, index, &color[0], &color[1], &color[2], &color[3]);
        int32_t ang[3] = {7, 7, 7};
        zt_base_getshadowang(b, index, &ang[0], &ang[1], &ang[2]);
        float pos[3] = {7.0f, 7.0f, 7.0f};
        zt_base_getshadowpos(b, index, &pos[0], &pos[1], &pos[2]);
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(color[k], 0) << index << k;
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(ang[k], 0) << index << k;
            EXPECT_EQ(pos[k], 0.0f) << index << k;
        }
        char sector[ZT_BASE_NAMESIZE] = "kept";
        char object[ZT_BASE_NAMESIZE] = "kept";
        zt_base_getshadowname(b, index, sector, object);
        EXPECT_STREQ(sector, "kept");
        EXPECT_STREQ(object, "kept");
        // A bad index gives a null pointer, while a valid record without a material gives an empty
        // string, so callers must test for null before they use the text.
        EXPECT_EQ(zt_base_getshadowmaterialname(b, index), nullptr);
        EXPECT_EQ(zt_base_getshadowrender(b, index), 0);
        EXPECT_EQ(zt_base_getshadowdistancelod1(b, index), 0.0f);
        EXPECT_EQ(zt_base_getshadowdistancelod2(b, index), 0.0f);
    }
    EXPECT_EQ(names(), std::vector<std::string>{"hall/pillar"});
    EXPECT_EQ(base->shadow[0].color[3], 4);
    EXPECT_EQ(base->shadow[0].render, 0);
}

// Only insertion, deletion, freeing and the material and render changes report on an installed
// base; each still goes through.
TEST_F(BaseShadow, InstalledBaseReportsStructuralEdits)
{
    zt_base_insertshadow(base, "hall", "pillar");
    zt_base_insertshadow(base, "yard", "");
    // The debug mode belongs to no base, so the old value is kept and put back for the tests that
    // follow.
    const int debugmode = zt_sys_getdebugmode();
    zt_sys_setdebugmode(0);
    // The flag goes on after the two insertions, which would otherwise report as well. The fixture
    // takes it off again before it frees the base.
    base->flag |= ZT_BASE_FLAGINSTALLED;
    // The order of the cases matters, as each works on what the last one left: "insert" makes
    // record 2, "delete" removes that record, and "free" empties the list.
    const struct
    {
        const char* what;
        void (*edit)(zt_tbase*);
        bool reports;
    } cases[] = {
        {"pos", [](zt_tbase* b) { zt_base_setshadowpos(b, 0, 1.0f, 2.0f, 3.0f); }, false},
        {"ang", [](zt_tbase* b) { zt_base_setshadowang(b, 0, 1, 2, 3); }, false},
        {"color", [](zt_tbase* b) { zt_base_setshadowcolor(b, 0, 1, 2, 3, 4); }, false},
        {"name", [](zt_tbase* b) { zt_base_setshadowname(b, 0, "hall", "door"); }, false},
        {"lod1", [](zt_tbase* b) { zt_base_setshadowdistancelod1(b, 0, 1.0f); }, false},
        {"lod2", [](zt_tbase* b) { zt_base_setshadowdistancelod2(b, 0, 1.0f); }, false},
        {"material", [](zt_tbase* b) { zt_base_setshadowmaterialname(b, 0, "stone"); }, true},
        {"render", [](zt_tbase* b) { zt_base_setshadowrender(b, 0, 19); }, true},
        {"insert", [](zt_tbase* b) { zt_base_insertshadow(b, "cave", ""); }, true},
        {"delete", [](zt_tbase* b) { zt_base_deleteshadow(b, 2); }, true},
        {"free", [](zt_tbase* b) { zt_base_freeshadow(b); }, true},
    };
    for (const auto& c : cases) {
        // Clearing the output first ties a printed message to this edit alone; without it one
        // report would count for every later case.
        output().clear();
        c.edit(base);
        EXPECT_EQ(output().printed("Error, base is allready installed!"), c.reports) << c.what;
        if (std::strcmp(c.what, "insert") == 0) {
            EXPECT_EQ(zt_base_getnbshadow(base), 3);
        }
    }
    zt_sys_setdebugmode(debugmode);
    EXPECT_EQ(zt_base_getnbshadow(base), 0);
}

// Records find their sector, scene, object and material when the base starts.
TEST_F(BaseShadow, RecordsResolveAgainstTheWorld)
{
    zt_tworld3d* world = zt_base_getworld3d(base);
    zt_world3d_insertsector(world, sector("hall", "grass", {"pillar", "statue"}));
    zt_world3d_insertsector(world, sector("yard", "stone", {"tree"}));
    const int32_t stone = zt_world3d_getmaterial3dindex(world, zt_world3d_getnamedmaterial3d(world, "stone"));
    // An unknown material resolves to 0, so "stone" must have another index or the expected values
    // could not tell a hit from a miss.
    ASSERT_GT(stone, 0);
    const int32_t y = zt_world3d_getnbsector(world) - 1;
    zt_tscn3d* yard = zt_world3d_getsectorscn3d(zt_world3d_getindexedsector(world, y));
    ASSERT_STREQ(zt_scn3d_getname(yard), "yard");

    // The scene is kept for a sector-wide record or when the object is found in the sector.
    // "statue" stands in the hall, so the yard record gets its sector index and material but
    // objindex -1 and no scene.
    const struct
    {
        const char* sector;
        const char* object;
        const char* material;
        bool scene; // keeps the yard's scene
        int32_t sectorindex;
        int32_t objindex;
        int32_t materialindex;
    } cases[] = {
        {"YARD", "Tree", "stone", true, y, 0, stone},     // an object shadow
        {"yard", "", "missing", true, y, -1, 0},          // a sector-wide record, unknown material
        {"yard", "statue", "stone", false, y, -1, stone}, // the object is in another sector
        {"cellar", "tree", "stone", false, 5, 5, 5},      // no such sector: nothing resolved
    };
    for (const auto& c : cases) {
        // The four pairs of names all differ, so no insertion removes a record and record s stays
        // in step with cases[s].
        zt_base_insertshadow(base, c.sector, c.object);
        zt_base_setshadowmaterialname(base, zt_base_getnbshadow(base) - 1, c.material);
    }
    // The 5s show that a record with an unknown sector is left alone; with the default zeros,
    // untouched and reset indices would look the same.
    base->shadow[3].sectorindex = base->shadow[3].objindex = base->shadow[3].materialindex = 5;
    zt_base_resolveshadows(base);
    for (int32_t s = 0; s < 4; s++) {
        const zt_tbaseshadow& shadow = base->shadow[s];
        EXPECT_EQ(shadow.scn3d, cases[s].scene ? yard : nullptr) << s;
        EXPECT_EQ(shadow.sectorindex, cases[s].sectorindex) << s;
        EXPECT_EQ(shadow.objindex, cases[s].objindex) << s;
        EXPECT_EQ(shadow.materialindex, cases[s].materialindex) << s;
    }
    zt_base_resolveshadows(nullptr);
}

// Whatever a script set before, an install starts from the same settings.
TEST_F(BaseShadow, InstallResetsTheSettings)
{
    // The fill runs from distancelod1 to the end of shadowdistancelod2, so the settings must stay
    // together in zt_tbase and a pointer placed between them would be overwritten. Any checked
    // field the reset skips keeps the 0x5A pattern and fails below.
    std::memset(&base->distancelod1, 0x5A,
                offsetof(zt_tbase, shadowdistancelod2) + sizeof base->shadowdistancelod2 -
                    offsetof(zt_tbase, distancelod1));
    zt_base_resetshadowsettings(base);
    EXPECT_EQ(base->distancelod1, 1024.0f);
    EXPECT_EQ(base->distancelod2, 2048.0f);
    const int32_t plane[4] = {255, 0, 0, 0};
    const int32_t color[4] = {255, 128, 128, 128};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(base->shadowplanecolor[k], plane[k]) << k;
        EXPECT_EQ(base->shadowcolor[k], color[k]) << k;
    }
    EXPECT_EQ(base->shadowplanerender, 2);
    EXPECT_EQ(base->shadowplanematerial, 0);
    EXPECT_EQ(base->shadowcollisionid, 1);
    // Precision and both shadow distances are the same values that zt_base_insertshadow gives a
    // new record.
    EXPECT_EQ(base->shadowprecision, 3.0f);
    EXPECT_EQ(base->shadowdistancelod1, 512.0f);
    EXPECT_EQ(base->shadowdistancelod2, 1024.0f);
    zt_base_resetshadowsettings(nullptr);
}

} // namespace
