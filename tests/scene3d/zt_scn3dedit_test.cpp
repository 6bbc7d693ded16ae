// Scene editing: material and object lists, faces from a collected polygon, primitives, bounds,
// copies, welding, scaling and the status report.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_render.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"

namespace {
// Counts the wrapper releases of one test. Its address also serves as the non-null pointer that
// tests put into wrapper and handle fields.
int gDeleted = 0;
void countdelete(void*) { gDeleted++; }

// Each test starts with a new system field, a welding size of 1 and a release count of zero, on
// top of the scene made by the base fixture.
class ZtScn3dEditTest : public ZtScene3dTest
{
protected:
    void SetUp() override
    {
        ZtScene3dTest::SetUp();
        gDeleted = 0;
        zt_sys_setfield(zt_field_new());
        zt_eng3d_setweldingsize(1.0f);
    }

    void TearDown() override
    {
        // Freed through the system pointer first, which is then cleared so that nothing later
        // finds a freed field there.
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        ZtScene3dTest::TearDown();
    }

    // A triangle on material m in every channel, over three new points.
    int addtriangle(zt_tobj3d* obj, uint32_t m)
    {
        // The index of the first new point, taken before the insertions raise nbpoint.
        const int p = obj->nbpoint;
        // Squaring k keeps the points off one line: (0, 0), (1, 1) and (2, 4) give the triangle an
        // area.
        for (int k = 0; k < 3; k++)
            zt_obj3d_insertpoint(obj, float(k), float(k * k), 1.0f);
        const int f = addface(obj, {p, p + 1, p + 2});
        // Fills all four slots, whatever channel count the face has, so tests can check slots
        // beyond that count too.
        for (uint32_t& slot : obj->face[f].material)
            slot = m;
        return f;
    }

    // Collects a polygon of n vertices as the immediate front end does.
    static void collect(int n)
    {
        zt_render_begin(zt_renderkind_onesided);
        for (int k = 0; k < n; k++) {
            // The red and green values carry fractions and the blue one lies above 255, so the
            // colours need conversion when a face stores them as integers.
            zt_render_vertex(float(k), 2.0f * float(k), 3.0f, 10.7f, 20.2f, 300.0f);
            // Each channel gets its own u, so a mix-up of channels or corners shows: channel 3 of
            // vertex 2 gets u = 32 and v = -2.
            for (int c = 0; c < 4; c++)
                zt_render_mapchannel(float(10 * c + k), float(-k));
        }
        // The polygon must outlive this call, because the tests insert their faces from it after
        // collect has returned.
        zt_render_abort();
    }

    // Looks the object up by its present index. After a deletion the same index can name another
    // object, so tests ask again instead of keeping the address.
    zt_tobj3d* obj(int i) { return &scene->obj3d[i]; }

public:
    // Opens the inherited addface to addsheet, which is a free function and not a member of the
    // fixture.
    int addfacepublic(zt_tobj3d* o, std::initializer_list<int> points) { return addface(o, points); }
};

TEST_F(ZtScn3dEditTest, InsertingAPictureNamedLikeAMaterialsReplacesItsPicture)
{
    addmaterial("wood");
    addmaterial("stone");
    // The wrapper sits on material 0 while the insertion below changes material 1: its release
    // shows that wrappers go for the whole list, not just for the material touched.
    zt_material3d_setparentclass(&scene->material[0], &gDeleted, countdelete);
    // The names match without regard to case, so "STONE" lands on "stone": the call returns the
    // existing index 1 and the list stays at two.
    EXPECT_EQ(zt_scn3d_insertmaterial3d(scene, zt_bitmap_create("STONE", 8, 8, 16), 1), 1);
    EXPECT_EQ(scene->nbmaterial, 2);
    EXPECT_EQ(gDeleted, 1) << "wrappers are released before the list changes";
    EXPECT_STREQ(scene->material[1].bitmap->name, "STONE");
    // No material has this name, so one is appended and its index returned. The last argument, 0,
    // is read back below as its compression.
    EXPECT_EQ(zt_scn3d_insertmaterial3d(scene, zt_bitmap_create("glass", 8, 8, 16), 0), 2);
    EXPECT_EQ(scene->nbmaterial, 3);
    EXPECT_EQ(zt_material3d_getcompression(&scene->material[2]), 0);
    EXPECT_EQ(zt_scn3d_insertmaterial3d(scene, nullptr, 1), 0);
    // A scene that is missing still takes the picture: it is freed (the fixture counts blocks).
    EXPECT_EQ(zt_scn3d_insertmaterial3d(nullptr, zt_bitmap_create("lost", 8, 8, 16), 1), 0);
}

TEST_F(ZtScn3dEditTest, AMaterialGivenItsOwnPictureAgainKeepsIt)
{
    addmaterial("wood");
    zt_tbitmap* picture = scene->material[0].bitmap;
    // The picture passed in is the one the material already holds. Freeing the old picture before
    // storing the new one would leave a dangling pointer, which the name checks below would read.
    EXPECT_EQ(zt_scn3d_insertmaterial3d(scene, picture, 1), 0);
    ASSERT_EQ(scene->material[0].bitmap, picture);
    EXPECT_STREQ(zt_bitmap_getname(picture), "wood");
    zt_scn3d_replacematerial3d(scene, picture, 0);
    ASSERT_EQ(scene->material[0].bitmap, picture);
    EXPECT_STREQ(zt_bitmap_getname(picture), "wood");
}

TEST_F(ZtScn3dEditTest, ReplacingAMaterialTakesThePictureOrFreesIt)
{
    addmaterial("wood");
    zt_scn3d_replacematerial3d(scene, zt_bitmap_create("iron", 8, 8, 16), 0);
    EXPECT_STREQ(scene->material[0].bitmap->name, "iron");
    // Index 1 is one past the single material and the next call has no scene. Neither can store
    // its picture, yet the caller has given it away, so the call must free it.
    zt_scn3d_replacematerial3d(scene, zt_bitmap_create("gone", 8, 8, 16), 1);
    zt_scn3d_replacematerial3d(nullptr, zt_bitmap_create("gone", 8, 8, 16), 0);
    zt_scn3d_replacematerial3d(scene, nullptr, 0);
    EXPECT_EQ(scene->nbmaterial, 1);
}

TEST_F(ZtScn3dEditTest, DeletingAMaterialMovesTheFacesOnItAndAboveDown)
{
    for (const char* name : {"a", "b", "c", "d"})
        addmaterial(name);
    zt_tobj3d* o = addobj3d();
    for (uint32_t m = 0; m < 4; m++)
        addtriangle(o, m);
    // 4 and -1 lie just outside the valid range 0 to 3, and both must leave the list alone.
    zt_scn3d_deletematerial3d(scene, 4);
    zt_scn3d_deletematerial3d(scene, -1);
    EXPECT_EQ(scene->nbmaterial, 4);
    zt_scn3d_deletematerial3d(scene, 2);
    ASSERT_EQ(scene->nbmaterial, 3);
    EXPECT_STREQ(scene->material[2].bitmap->name, "d");
    // After material 2 is deleted, the faces on 0 and 1 stay, the face on 2 drops to 1, and the
    // face on 3 follows "d" down to 2.
    const uint32_t expected[4] = {0, 1, 1, 2};
    for (int f = 0; f < 4; f++)
        for (int c = 0; c < 4; c++)
            EXPECT_EQ(o->face[f].material[c], expected[f]) << "face " << f << " channel " << c;
    // Index 0 has nothing below it, so a face on the deleted first material stays at 0 and now
    // shows its successor. The face on 1 drops to 0 as well.
    zt_scn3d_deletematerial3d(scene, 0);
    EXPECT_EQ(o->face[0].material[0], 0u);
    EXPECT_EQ(o->face[1].material[0], 0u);
}

TEST_F(ZtScn3dEditTest, PurgingKeepsUsedMaterialsAndTextureSequences)
{
    addmaterial("unused");
    addmaterial("used");
    addmaterial("sequence", ZT_MATERIAL3D_TEXTURE);
    addmaterial("unused2");
    addmaterial("slot3");
    zt_tobj3d* o = addobj3d();
    const int f = addtriangle(o, 1);
    o->face[f].material[3] = 4; // a channel beyond the face's count still counts
    // Materials 0 and 3 go. "used" moves from 1 to 0, "sequence" from 2 to 1 and "slot3" from 4 to
    // 2, and the face's channels have to follow the same moves.
    zt_scn3d_purgematerial3d(scene);
    ASSERT_EQ(scene->nbmaterial, 3);
    EXPECT_STREQ(scene->material[0].bitmap->name, "used");
    EXPECT_STREQ(scene->material[1].bitmap->name, "sequence");
    EXPECT_STREQ(scene->material[2].bitmap->name, "slot3");
    EXPECT_EQ(o->face[f].material[0], 0u);
    EXPECT_EQ(o->face[f].material[3], 2u);
}

// The purge as a removal of the unused materials one by one, each removal lowering the channels
// above it: the materials in their order and every channel of every face the same. Two objects
// name materials in channels of their own, some beyond the last material; texture sequences stay
// unused.
TEST_F(ZtScn3dEditTest, PurgingMatchesRemovingTheUnusedMaterialsOneByOne)
{
    // The remainder test makes m3 and m8 texture sequences. No face below names either of them, so
    // they survive by their type alone.
    for (int m = 0; m < 12; m++)
        addmaterial(("m" + std::to_string(m)).c_str(), m % 5 == 3 ? ZT_MATERIAL3D_TEXTURE : ZT_MATERIAL3D_NOANIMATION);
    // Of the twelve materials, the faces name 0, 1, 4, 6, 7 and 10. The values 12, 13, 20 and 99
    // name none; 12 is the first index past the end.
    const uint32_t named[2][3][4] = {{{1, 1, 1, 1}, {4, 7, 4, 20}, {12, 6, 6, 6}},
                                     {{10, 10, 10, 10}, {6, 1, 0, 13}, {4, 4, 4, 99}}};
    for (const auto& faces : named) {
        zt_tobj3d* o = addobj3d();
        for (const auto& channels : faces) {
            const int f = addtriangle(o, 0);
            std::copy(std::begin(channels), std::end(channels), o->face[f].material);
        }
    }
    // Copied before the purge, so both ways start from the same materials and faces.
    zt_tscn3d* onebyone = zt_scn3d_copy(scene);
    // The index advances only past a kept material: after a deletion the next one slides into the
    // same place. Usage is worked out again on every pass because each deletion renumbers the
    // channels.
    for (int32_t i = 0; i < onebyone->nbmaterial;) {
        bool used = onebyone->material[i].animationtype == ZT_MATERIAL3D_TEXTURE;
        for (int32_t o = 0; o < onebyone->nbobj3d; o++)
            for (int32_t f = 0; f < onebyone->obj3d[o].nbface; f++)
                for (uint32_t m : onebyone->obj3d[o].face[f].material)
                    used = used || m == uint32_t(i);
        if (used)
            i++;
        else
            zt_scn3d_deletematerial3d(onebyone, i);
    }
    zt_scn3d_purgematerial3d(scene);
    ASSERT_EQ(scene->nbmaterial, onebyone->nbmaterial);
    // Six materials named by faces plus the two sequences make 8; m2, m5, m9 and m11 are gone. The
    // fixed number guards against both ways being wrong alike.
    EXPECT_EQ(scene->nbmaterial, 8);
    for (int32_t i = 0; i < scene->nbmaterial; i++)
        EXPECT_STREQ(scene->material[i].bitmap->name, onebyone->material[i].bitmap->name) << i;
    for (int32_t o = 0; o < scene->nbobj3d; o++)
        for (int32_t f = 0; f < scene->obj3d[o].nbface; f++)
            for (int c = 0; c < 4; c++)
                EXPECT_EQ(scene->obj3d[o].face[f].material[c], onebyone->obj3d[o].face[f].material[c])
                    << "object " << o << " face " << f << " channel " << c;
    zt_scn3d_free(onebyone);
}

TEST_F(ZtScn3dEditTest, MaterialLookups)
{
    addmaterial("Wood");
    addmaterial("wood");
    EXPECT_EQ(zt_scn3d_getnbmaterial3d(scene), 2);
    // Both names match without regard to case, and the first in the list wins.
    EXPECT_EQ(zt_scn3d_getnamedmaterial3d(scene, "WOOD"), &scene->material[0]);
    EXPECT_EQ(zt_scn3d_getnamedmaterial3d(scene, "iron"), nullptr);
    EXPECT_EQ(zt_scn3d_getindexedmaterial3d(scene, 1), &scene->material[1]);
    EXPECT_EQ(zt_scn3d_getindexedmaterial3d(scene, 2), nullptr);
    EXPECT_EQ(zt_scn3d_getmaterial3dindex(scene, &scene->material[1]), 1);
    // A material that is not in the scene gives 0, as does a null scene. That is also the index of
    // the first material, so a result of 0 does not prove that the material belongs to the scene.
    zt_tmaterial3d outside{};
    EXPECT_EQ(zt_scn3d_getmaterial3dindex(scene, &outside), 0);
    EXPECT_EQ(zt_scn3d_getmaterial3dindex(nullptr, &scene->material[1]), 0);
}

TEST_F(ZtScn3dEditTest, RecordFields)
{
    zt_scn3d_setname(scene, "level");
    EXPECT_STREQ(zt_scn3d_getname(scene), "level");
    EXPECT_EQ(zt_scn3d_getname(nullptr), nullptr);
    zt_scn3d_setflag(scene, ZT_SCN3D_NOMATERIAL);
    EXPECT_EQ(zt_scn3d_getflag(scene), ZT_SCN3D_NOMATERIAL);
    zt_tfield* field = zt_field_new();
    // The scene takes the pointer itself, not a copy, and the test does not free the field
    // afterwards.
    zt_scn3d_setfield(scene, field);
    EXPECT_EQ(scene->field, field);
}

TEST_F(ZtScn3dEditTest, InsertedObjectsAreNamedRootsAndReleaseEveryWrapper)
{
    zt_scn3d_insertobj3d(scene, "first", 1.0f, 2.0f, 3.0f);
    zt_obj3d_setparentclass(obj(0), &gDeleted, countdelete);
    // Adding the second object releases the wrapper of the first and clears its pointer, so a
    // wrapper has to be fetched again after each insertion.
    zt_scn3d_insertobj3d(scene, "second", 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(scene->nbobj3d, 2);
    EXPECT_EQ(gDeleted, 1);
    EXPECT_EQ(obj(0)->parentclass, nullptr);
    EXPECT_STREQ(obj(0)->name, "first");
    EXPECT_EQ(obj(0)->pos[2], 3.0f);
    EXPECT_EQ(obj(1)->parent, -1);
    EXPECT_EQ(obj(1)->scn3d, scene);
    EXPECT_EQ(scene->nbroot, 2);
    EXPECT_EQ(scene->root[1], 1);
}

// 0 is the root of 1; 1 has children 2 and 3; 4 is another root with child 5.
TEST_F(ZtScn3dEditTest, DeletingAnObjectHandsItsChildrenToItsParentAndRenumbers)
{
    for (int i = 0; i < 6; i++)
        zt_scn3d_insertobj3d(scene, "o", 0, 0, 0);
    zt_scn3d_linkobj3d(scene, 1, 0);
    zt_scn3d_linkobj3d(scene, 2, 1);
    zt_scn3d_linkobj3d(scene, 3, 1);
    zt_scn3d_linkobj3d(scene, 5, 4);
    zt_obj3d_setparentclass(obj(5), &gDeleted, countdelete);
    // The wrapper is on object 5, not on the deleted one, and is released all the same. Old
    // indices 2, 3, 4 and 5 become 1, 2, 3 and 4.
    zt_scn3d_deleteobj3d(scene, 1);
    ASSERT_EQ(scene->nbobj3d, 5);
    EXPECT_EQ(gDeleted, 1);
    EXPECT_EQ(obj(0)->nbchild, 2);
    // The children are handed over last first: old 3, now 2, comes before old 2, now 1.
    EXPECT_EQ(std::vector<int>(obj(0)->child, obj(0)->child + obj(0)->nbchild), (std::vector<int>{2, 1}));
    EXPECT_EQ(obj(1)->parent, 0);
    EXPECT_EQ(obj(2)->parent, 0);
    EXPECT_EQ(obj(4)->parent, 3);
    EXPECT_EQ(std::vector<int>(obj(3)->child, obj(3)->child + obj(3)->nbchild), (std::vector<int>{4}));
    EXPECT_EQ(std::vector<int>(scene->root, scene->root + scene->nbroot), (std::vector<int>{0, 3}));
    // Object 0 is a root, so its children become roots behind the remaining one. The old root 3 is
    // now 2, and the children 2 and 1, again taken last first and renumbered, add 0 and 1.
    zt_scn3d_deleteobj3d(scene, 0);
    EXPECT_EQ(std::vector<int>(scene->root, scene->root + scene->nbroot), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(obj(0)->parent, -1);
    // Four objects are left, so 4 is one past the end; neither call may delete anything.
    zt_scn3d_deleteobj3d(scene, 4);
    zt_scn3d_deleteobj3d(scene, -1);
    EXPECT_EQ(scene->nbobj3d, 4);
}

TEST_F(ZtScn3dEditTest, LinkingRefusesCyclesAndMinusOneMakesARoot)
{
    for (int i = 0; i < 3; i++)
        zt_scn3d_insertobj3d(scene, "o", 0, 0, 0);
    zt_scn3d_linkobj3d(scene, 1, 0);
    zt_scn3d_linkobj3d(scene, 2, 1);
    // Object 2 hangs below 0 by way of 1, so this link would close a loop; the next one is the
    // shortest loop, an object under itself. Both must leave 0 a root.
    zt_scn3d_linkobj3d(scene, 0, 2);
    zt_scn3d_linkobj3d(scene, 0, 0);
    EXPECT_EQ(obj(0)->parent, -1);
    // Object 0 is the grandparent of 2, so the search has to climb the whole chain and not stop at
    // the direct parent.
    EXPECT_EQ(zt_scn3d_isparentobj3d(scene, 2, 0), 1);
    EXPECT_EQ(zt_scn3d_isparentobj3d(scene, 0, 2), 0);
    zt_scn3d_linkobj3d(scene, 2, -1);
    EXPECT_EQ(obj(2)->parent, -1);
    EXPECT_EQ(obj(1)->nbchild, 0);
    EXPECT_EQ(std::vector<int>(scene->root, scene->root + scene->nbroot), (std::vector<int>{0, 2}));
}

TEST_F(ZtScn3dEditTest, AFaceIsMadeOfTheCollectedPolygon)
{
    zt_scn3d_insertobj3d(scene, "o", 0, 0, 0);
    // A point already in the object, so the corners must be numbered from 1. A face that took its
    // indices straight from the polygon would start at 0.
    zt_obj3d_insertpoint(obj(0), 9, 9, 9);
    collect(4);
    const int32_t m[4] = {1, 2, 3, 4}, a[4] = {5, 6, 7, 8}, r[4] = {9, 10, 11, 12};
    const int32_t g[4] = {13, 14, 15, 16}, b[4] = {17, 18, 19, 20}, mode[4] = {12, 13, 19, 2};
    // The counts are 2 channels, effect channel 1 and group 7. The final 1 asks for a two-sided
    // face, although the polygon was collected as one-sided.
    zt_scn3d_insertobj3dface(scene, 0, 2, 1, 7, m, a, r, g, b, mode, 1);
    zt_tobj3d* o = obj(0);
    ASSERT_EQ(o->nbface, 1);
    ASSERT_EQ(o->nbpoint, 5);
    ASSERT_EQ(o->nbpointface, 4);
    const zt_tobj3dface& f = o->face[0];
    EXPECT_EQ(f.flag, ZT_OBJ3D_FACETWOSIDED);
    EXPECT_EQ(f.nbpointface, 4);
    EXPECT_EQ(f.firstpointface, 0u);
    EXPECT_EQ(f.nbchannel, 2);
    EXPECT_EQ(f.effectchannel, 1);
    EXPECT_EQ(f.smoothinggroup, 7);
    // All four channels are stored although the face uses two. The arrays a, r, g and b go to
    // colour entries 0 to 3 in that order.
    for (int c = 0; c < 4; c++) {
        EXPECT_EQ(f.material[c], uint32_t(m[c]));
        EXPECT_EQ(f.render[c], mode[c]);
        EXPECT_EQ(f.color[c][0], a[c]);
        EXPECT_EQ(f.color[c][3], b[c]);
    }
    for (int k = 0; k < 4; k++) {
        const zt_tobj3dpointface& corner = o->pointface[k];
        EXPECT_EQ(corner.point, uint32_t(1 + k));
        EXPECT_EQ(o->pointsrc3d[1 + k].y, 2.0f * float(k));
        // Fractions are cut, not rounded: 10.7 becomes 10. Rounding would give 11.
        EXPECT_EQ(corner.color[1], 10);
        EXPECT_EQ(corner.colordst[2], 20);
        EXPECT_EQ(corner.u[3], float(30 + k));
        EXPECT_EQ(corner.v[1], float(-k));
    }
    EXPECT_EQ(o->nbpointdst, 5) << "pointers rebuilt for the new points";
}

TEST_F(ZtScn3dEditTest, FaceChannelValuesAreHeldToTheirRanges)
{
    struct tcase
    {
        int32_t nbchannel, effect, group;
        int expchannel, expeffect, expgroup;
    };
    // The channel count is held to 1 to 4. An effect channel outside 0 to 3 becomes 3, and a group
    // outside 0 to 65535 becomes 1. The large values show that the limits apply before narrowing:
    // cut to a byte, 258 would pass as 2 and 256 as 0, and cut to 16 bits, 70000 would pass as
    // 4464.
    const tcase cases[] = {
        {0, 0, 0, 1, 0, 0}, {4, 3, 65535, 4, 3, 65535}, {9, 4, 65536, 4, 3, 1}, {-3, -1, -1, 1, 3, 1},
        {256 + 2, 256, 70000, 4, 3, 1},
    };
    zt_scn3d_insertobj3d(scene, "o", 0, 0, 0);
    for (const tcase& c : cases) {
        collect(3);
        zt_scn3d_insertobj3dsimpleface(scene, 0, c.effect, c.group, 0, 255, 1, 2, 3, 12, 0);
        const zt_tobj3dface& f = obj(0)->face[obj(0)->nbface - 1];
        EXPECT_EQ(f.nbchannel, 1);
        EXPECT_EQ(f.effectchannel, c.expeffect) << c.effect;
        EXPECT_EQ(f.smoothinggroup, c.expgroup) << c.group;
        collect(3);
        // Null arrays are accepted for every per-channel value, which leaves the channel count as
        // the point of this call.
        zt_scn3d_insertobj3dface(scene, 0, c.nbchannel, c.effect, c.group, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, 0);
        // The insertion has added another face, so the last one is looked up again; f belongs to
        // the face before it.
        EXPECT_EQ(obj(0)->face[obj(0)->nbface - 1].nbchannel, c.expchannel) << c.nbchannel;
    }
}

TEST_F(ZtScn3dEditTest, NoFaceWithoutAPolygonOrAnObject)
{
    zt_scn3d_insertobj3d(scene, "o", 0, 0, 0);
    // Two vertices make no polygon. The later calls have three, but name an object index past the
    // end or no scene at all.
    collect(2);
    zt_scn3d_insertobj3dsimpleface(scene, 0, 3, 1, 0, 255, 1, 2, 3, 12, 0);
    collect(3);
    zt_scn3d_insertobj3dsimpleface(scene, 1, 3, 1, 0, 255, 1, 2, 3, 12, 0);
    zt_scn3d_insertobj3dsimpleface(nullptr, 0, 3, 1, 0, 255, 1, 2, 3, 12, 0);
    EXPECT_EQ(obj(0)->nbface, 0);
    // A refused face must leave no points behind either, so the checks have to come before the
    // points are inserted.
    EXPECT_EQ(obj(0)->nbpoint, 0);
}

TEST_F(ZtScn3dEditTest, ABoxHasEightPointsAndSixFaces)
{
    zt_scn3d_createbox(scene, "box", 0, 12, 255, 10, 20, 30, 5, 6, 7, 1, 2, 3);
    ASSERT_EQ(scene->nbobj3d, 1);
    zt_tobj3d* o = obj(0);
    EXPECT_STREQ(o->name, "box");
    EXPECT_EQ(o->nbpoint, 8);
    EXPECT_EQ(o->nbface, 6);
    EXPECT_EQ(o->pos[0], 5.0f);
    float b[6];
    zt_scn3d_calculatebox(scene, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    // The sizes reach out both ways from the centre: 5 ± 1 gives 4 to 6, 6 ± 2 gives 4 to 8, and 7
    // ± 3 gives 4 to 10. The order is minimum then maximum for each axis.
    const float expected[6] = {4, 6, 4, 8, 4, 10};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(b[k], expected[k]) << k;
    for (int f = 0; f < 6; f++) {
        EXPECT_EQ(o->face[f].nbpointface, 4);
        EXPECT_EQ(o->face[f].render[0], 12);
        EXPECT_EQ(o->face[f].color[0][2], 20);
        EXPECT_EQ(o->face[f].effectchannel, 3);
        EXPECT_EQ(o->face[f].smoothinggroup, 1);
    }
    ASSERT_EQ(scene->nbmaterial, 1) << "the repair gives a scene without materials the default one";
    EXPECT_STREQ(scene->material[0].bitmap->name, "Nullpicture");
}

TEST_F(ZtScn3dEditTest, SpheresHaveTrianglesAtThePolesAndAtLeastThreeSegments)
{
    struct tcase
    {
        int segments;
        int n;
    };
    // A request for 2 segments is raised to 3, while 4 and 7 are taken as they are.
    for (const tcase c : {tcase{2, 3}, tcase{4, 4}, tcase{7, 7}}) {
        zt_scn3d_createsphere(scene, "ball", c.segments, 0, 19, 255, 255, 255, 255, 0, 0, 0, 10.0f);
        zt_tobj3d* o = obj(scene->nbobj3d - 1);
        ASSERT_EQ(o->nbface, c.n * c.n) << c.segments;
        for (int f = 0; f < o->nbface; f++) {
            // Faces are stored ring by ring, n to a ring, with the poles first and last. For n =
            // 4, faces 0 to 3 and 12 to 15 are triangles and 4 to 11 are quads.
            const bool pole = f < c.n || f >= c.n * (c.n - 1);
            EXPECT_EQ(o->face[f].nbpointface, pole ? 3 : 4) << c.segments << " face " << f;
        }
        float top = -100.0f, bottom = 100.0f;
        for (int p = 0; p < o->nbpoint; p++) {
            top = std::max(top, o->pointsrc3d[p].y);
            bottom = std::min(bottom, o->pointsrc3d[p].y);
            const zt_tobj3dpoint& q = o->pointsrc3d[p];
            EXPECT_NEAR(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z), 10.0f, 1e-3f);
        }
        EXPECT_FLOAT_EQ(top, 10.0f);
        EXPECT_FLOAT_EQ(bottom, -10.0f);
    }
}

TEST_F(ZtScn3dEditTest, BoundsCoverTheShownPointsOnly)
{
    zt_tobj3d* o = addobj3d({{1, 1, 1}, {2, 3, 4}});
    float b[6] = {9, 9, 9, 9, 9, 9};
    float s[4] = {9, 9, 9, 9};
    // With its one object hidden the scene has no shown point, and the box must come out as zeros,
    // overwriting the 9s set above.
    zt_obj3d_hide(o);
    zt_scn3d_calculatebox(scene, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    for (float v : b)
        EXPECT_EQ(v, 0.0f);
    zt_obj3d_unhide(o);
    zt_scn3d_calculatebox(scene, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    const float expected[6] = {1, 2, 1, 3, 1, 4};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(b[k], expected[k]) << k;
    zt_scn3d_calculatesphere(scene, &s[0], &s[1], &s[2], &s[3]);
    // The centre is the middle of the box and the radius half its diagonal. Sides of 1, 2 and 3
    // give a diagonal of √14, so the radius is about 1.87.
    EXPECT_EQ(s[0], 1.5f);
    EXPECT_EQ(s[1], 2.0f);
    EXPECT_EQ(s[2], 2.5f);
    EXPECT_FLOAT_EQ(s[3], 0.5f * std::sqrt(14.0f));
    // Without a scene the results are still written, as zeros, so callers need not preset them.
    zt_scn3d_calculatesphere(nullptr, &s[0], &s[1], &s[2], &s[3]);
    for (float v : s)
        EXPECT_EQ(v, 0.0f);
}

TEST_F(ZtScn3dEditTest, ACopyOwnsItsOwnDataAndFreeingItLeavesTheSourceWhole)
{
    zt_scn3d_setname(scene, "source");
    scene->field = zt_field_new();
    zt_field_insertkey(scene->field, "key", "value", "");
    zt_scn3d_createbox(scene, "box", 0, 12, 255, 10, 20, 30, 0, 0, 0, 1, 1, 1);
    zt_scn3d_createbox(scene, "child", 0, 12, 255, 10, 20, 30, 3, 0, 0, 1, 1, 1);
    zt_scn3d_linkobj3d(scene, 1, 0);
    obj(0)->field = zt_field_new();
    zt_obj3d_setparentclass(obj(0), &gDeleted, countdelete);
    // These two handles just need to be non-null, to show which of them the copy shares and which
    // it drops.
    scene->staticgeom = &gDeleted;
    scene->material[0].handle3d = &gDeleted;
    zt_tscn3d* copy = zt_scn3d_copy(scene);
    // Cleared once the copy is made, because the address is not a real handle and must not be
    // there when the scene is freed.
    scene->material[0].handle3d = nullptr;
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "source");
    EXPECT_EQ(copy->staticgeom, &gDeleted) << "back-end handles stay shared";
    EXPECT_EQ(copy->geom, nullptr);
    EXPECT_EQ(copy->parentclass, nullptr);
    ASSERT_EQ(copy->nbobj3d, 2);
    EXPECT_NE(copy->obj3d[0].pointsrc3d, obj(0)->pointsrc3d);
    EXPECT_NE(copy->obj3d[0].field, obj(0)->field);
    EXPECT_EQ(copy->obj3d[0].parentclass, nullptr);
    EXPECT_EQ(copy->obj3d[1].parent, 0);
    EXPECT_EQ(copy->obj3d[0].scn3d, copy);
    EXPECT_NE(copy->material[0].bitmap, scene->material[0].bitmap);
    EXPECT_EQ(copy->material[0].handle3d, nullptr) << "the copy's materials are not loaded";
    copy->obj3d[0].pointsrc3d[0].x = 100.0f;
    // The copy still shares the pointer, so it is cleared before the free; the source's own is
    // cleared at the end of the test.
    copy->staticgeom = nullptr;
    zt_scn3d_free(copy);
    // Neither copying nor freeing the copy may release the wrapper that belongs to the source.
    EXPECT_EQ(gDeleted, 0);
    EXPECT_NE(obj(0)->pointsrc3d[0].x, 100.0f);
    EXPECT_STREQ(zt_field_getindexedkeyvalue(scene->field, 0), "value");
    EXPECT_STREQ(scene->material[0].bitmap->name, "Nullpicture");
    scene->staticgeom = nullptr;
    EXPECT_EQ(zt_scn3d_copy(nullptr), nullptr);
}

TEST_F(ZtScn3dEditTest, WeldingSnapsObjectsAndDropsEmptyOnes)
{
    zt_tobj3d* a = addobj3d({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
    addface(a, {0, 1, 2});
    // The empty object sits between the two others, so dropping it also has to renumber the last
    // object and the root list.
    addobj3d();
    // The first point lies 0.25 from (10, 0, 0) of the first object, within the welding size of 1,
    // and must snap onto it across the two objects.
    zt_tobj3d* c = addobj3d({{10.25f, 0, 0}, {20, 0, 0}, {10, 10, 0}});
    addface(c, {0, 1, 2});
    zt_scn3d_weld(scene);
    ASSERT_EQ(scene->nbobj3d, 2);
    EXPECT_EQ(obj(1)->pointsrc3d[0].x, 10.0f);
    EXPECT_EQ(std::vector<int>(scene->root, scene->root + scene->nbroot), (std::vector<int>{0, 1}));
}

TEST_F(ZtScn3dEditTest, ScalingScalesCameraKeysAndObjects)
{
    zt_tobj3d* o = addobj3d({{1, 2, 3}});
    o->pos[0] = 4.0f;
    scene->camerapos[1] = 5.0f;
    zt_array_create(&scene->nbcameraanim, &scene->cameraanim, 2, "test", __LINE__);
    // Lengths scale and angles do not: z goes from 3 to 6, while rx keeps its 0.5.
    scene->cameraanim[1] = {1, 2, 3, 0.5f, 0, 0, 1};
    zt_scn3d_scale(scene, 2.0f);
    EXPECT_EQ(scene->camerapos[1], 10.0f);
    EXPECT_EQ(scene->cameraanim[1].z, 6.0f);
    EXPECT_EQ(scene->cameraanim[1].rx, 0.5f);
    // Both the object's position and its points are scaled, 4 to 8 and 3 to 6.
    EXPECT_EQ(obj(0)->pos[0], 8.0f);
    EXPECT_EQ(obj(0)->pointsrc3d[0].z, 6.0f);
}

TEST_F(ZtScn3dEditTest, TheStatusReportCountsEveryObject)
{
    zt_scn3d_setname(scene, "hall");
    addmaterial("wood");
    zt_tobj3d* a = addobj3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    addface(a, {0, 1, 2, 3});
    zt_tobj3d* b = addobj3d({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    addface(b, {0, 1, 2});
    // Drops whatever building the scene may have printed, so the checks see the report alone.
    output().clear();
    zt_scn3d_printstatus(scene);
    // A quad counts as two triangles, so the quad and the triangle give 3. Points are summed per
    // object, 4 + 3 = 7, even where positions coincide.
    const std::vector<std::string> lines = {"Scn3d status",   "------------",     "Scn3d name:hall",
                                            "Nb textures:1",  "Total objects:2",  "Total faces:2",
                                            "Total triangles:3", "Total vertexs:7"};
    for (const std::string& line : lines)
        EXPECT_TRUE(output().printed(line)) << line;
    output().clear();
    zt_scn3d_printstatus(nullptr);
    EXPECT_TRUE(output().printed("No scn3d in memory"));
}

// A closed flat sheet: a 3 x 3 grid of quads on top and the same grid turned over below, on the
// same 16 points, so that every edge is shared.
zt_tobj3d* addsheet(ZtScn3dEditTest& test, zt_tobj3d* obj)
{
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            zt_obj3d_insertpoint(obj, 10.0f * float(x), 0.0f, 10.0f * float(y));
    for (int side = 0; side < 2; side++)
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 3; x++) {
                // The corner with the lowest index, in rows of four points. For x = 2 and y = 1, p
                // is 6: the top quad is 6, 10, 11, 7 and the lower one 6, 7, 11, 10, the reverse
                // order, so it faces the other way.
                const int p = 4 * y + x;
                if (side == 0)
                    test.addfacepublic(obj, {p, p + 4, p + 5, p + 1});
                else
                    test.addfacepublic(obj, {p, p + 1, p + 5, p + 4});
            }
    return obj;
}

TEST_F(ZtScn3dEditTest, FaceReductionRemovesOnlyFacesSurroundedBySimilarFaces)
{
    addmaterial("a");
    struct tcase
    {
        int target;
        int faces;
    };
    // The scene has 18 + 2 = 20 faces. Target 1 changes nothing and target 19 takes one face.
    // Target 10 stops at 16 in the sheet, since just the middle quad of each side has similar
    // faces across all four edges.
    for (const tcase c : {tcase{1, 18}, tcase{19, 17}, tcase{10, 16}}) {
        addsheet(*this, addobj3d());
        zt_tobj3d* a = addobj3d({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
        addface(a, {0, 1, 2});
        addface(a, {1, 3, 2});
        output().clear();
        zt_scn3d_optimizeface(scene, c.target); // the target counts the faces of the whole scene
        EXPECT_EQ(zt_obj3d_getnbface(obj(0)), c.faces) << c.target;
        EXPECT_EQ(zt_obj3d_getnbface(obj(1)), 2) << "every face has a border edge";
        if (c.target > 1)
            EXPECT_TRUE(output().printed("Total face: " + std::to_string(c.faces + 2))) << c.target;
        else
            EXPECT_TRUE(output().console.empty());
        // The higher index goes first, as deleting 0 would renumber 1. Each case then starts from
        // an empty scene.
        zt_scn3d_deleteobj3d(scene, 1);
        zt_scn3d_deleteobj3d(scene, 0);
    }
}

TEST_F(ZtScn3dEditTest, TheRepairDropsEmptyObjectsAndHoldsFacesToTheMaterials)
{
    addmaterial("a");
    addmaterial("b");
    addmaterial("c");
    addobj3d();
    zt_tobj3d* o = addobj3d();
    const int f = addtriangle(o, 0);
    o->face[f].nbchannel = 0;
    // With three materials, 7 and -4, which is huge as an unsigned value, are out of range, while
    // 2 names "c". Sending the bad slots to 0 before the unused materials go would keep "a" in use
    // and break the count below.
    const uint32_t slots[4] = {7, 2, uint32_t(-4), 2};
    for (int c = 0; c < 4; c++)
        o->face[f].material[c] = slots[c];
    o->face[f].render[0] = 13;
    zt_scn3d_check(scene);
    ASSERT_EQ(scene->nbobj3d, 1);
    EXPECT_EQ(scene->nbroot, 1);
    EXPECT_EQ(scene->root[0], 0);
    // Looked up again because the empty object in front is gone and the triangle's object has
    // moved from index 1 to 0.
    const zt_tobj3dface& face = obj(0)->face[0];
    EXPECT_EQ(face.nbchannel, 1);
    EXPECT_EQ(scene->nbmaterial, 1) << "a and b are unused: c is left";
    for (uint32_t m : face.material)
        EXPECT_EQ(m, 0u);
    // The face was given render mode 13 in channel 0, and the test expects it to be marked as
    // sorted after the repair.
    EXPECT_NE(face.flag & ZT_OBJ3D_FACESORTED, 0u);
}
} // namespace
