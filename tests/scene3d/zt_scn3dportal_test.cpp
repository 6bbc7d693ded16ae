// Portal display: a world sector's scene drawn object by object (through the sector's octree of
// objects when it has one) where the world's queries let the objects through.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/world/zt_scn3dportal.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/scene3d/zt_scn3ddraw.hpp"

namespace {
// The scene is sector 1 of a world whose camera (the scene's: at the origin looking along +z)
// stands in sector 0; sector 1 was entered through a doorway at depth 100 of radius 20.
class ZtScn3dPortalTest : public ZtScn3dDrawTest
{
protected:
    void SetUp() override
    {
        ZtScn3dDrawTest::SetUp();
        world = zt_world3d_new("world");
        for (int i = 0; i < 2; i++) {
            zt_tworld3dsector* s =
                zt_array_insertcell(&world->nbsector, &world->sector, i, "zt_scn3dportal_test.cpp", __LINE__);
            *s = {};
            s->flag = ZT_WORLD3D_SECTORREACHED | ZT_WORLD3D_SECTORDRAWN;
        }
        world->sector[1].scn3d = scene;
        world->sector[1].portalpos[2] = 100;
        world->sector[1].portalradius = 20;
        zt_world3d_setcamera(world, 0, 4096, 0, 0, 0, 0);
        world->currentsector = 0;
    }

    void TearDown() override
    {
        world->sector[1].scn3d = nullptr; // the fixture's
        zt_world3d_free(world);
        ZtScn3dDrawTest::TearDown();
    }

    // A panel of red colour red; marked as drawn in view by an earlier frame.
    zt_tobj3d* addpanel(float x, float y, float z, float h, int red)
    {
        zt_tobj3d* obj = addobj3d();
        addsquare(obj, x, y, z, h, red);
        zt_obj3d_makesphere(obj);
        obj->flag |= ZT_OBJ3D_INVIEW | ZT_OBJ3D_DISPLAY;
        return obj;
    }

    void portaldisplay()
    {
        record();
        zt_eng3d_begin3d();
        zt_scn3d_portaldisplay(scene, world, 1, 0, 0, 100, 20);
        zt_eng3d_end3d();
    }

    static std::set<int> drawnreds()
    {
        std::set<int> reds;
        for (const zt_drawnface& f : drawn())
            reds.insert(int(f.red[0]));
        return reds;
    }

    zt_tworld3d* world = nullptr;
};

// Objects within the window are drawn; those outside it, or wholly behind an occluder, are
// skipped with the marks of the last frame cleared.
TEST_F(ZtScn3dPortalTest, ObjectsOutsideTheWindowOrBehindOccludersAreSkipped)
{
    addpanel(0, 0, 200, 5, 1);
    addpanel(150, 0, 200, 5, 2);
    addpanel(0, 0, 400, 2, 3);
    world->sector[1].occluder = zt_xarray_newarraydebug(sizeof(zt_tworld3doccluder), "zt_scn3dportal_test.cpp", __LINE__);
    auto* o = static_cast<zt_tworld3doccluder*>(
        zt_xarray_insertcellenddebug(world->sector[1].occluder, "zt_scn3dportal_test.cpp", __LINE__));
    *o = {ZT_WORLD3D_OCCLUDERSPHERE, {0, 0, 300}, 15, {15, 15, 15}, 0, {}, {}};
    zt_world3d_updateoccluder(world, 1);
    ASSERT_EQ(o->flag, 1u);
    portaldisplay();
    EXPECT_EQ(drawnreds(), std::set<int>{1});
    EXPECT_NE(scene->obj3d[0].flag & ZT_OBJ3D_DISPLAY, 0u);
    for (int i = 1; i < 3; i++)
        EXPECT_EQ(scene->obj3d[i].flag & (ZT_OBJ3D_INVIEW | ZT_OBJ3D_DISPLAY), 0u) << i;
}

// Through the sector's octree the same objects are drawn as object by object, and the objects of
// nodes outside the window are never looked at.
TEST_F(ZtScn3dPortalTest, TheSectorOctreeDrawsWhatThePlainVisitDraws)
{
    for (int i = 0; i < 8; i++)
        for (int j = 0; j < 8; j++)
            addpanel(float(i - 4) * 40.0f + 20.0f, float(j - 4) * 40.0f + 20.0f, 300, 5, 10 + 8 * i + j);
    portaldisplay();
    const std::set<int> plain = drawnreds();
    EXPECT_FALSE(plain.empty());
    EXPECT_LT(plain.size(), 64u);

    zt_toctree* tree = zt_octree_new(zt_world3d_insertoctreecallback, scene, 0, 0, 300, 200, 200, 10, 20);
    ASSERT_NE(tree, nullptr);
    ASSERT_GT(tree->nbnode, 1);
    world->sector[1].octree = *tree;
    zt_mem_deallocdebug(tree, "zt_scn3dportal_test.cpp", __LINE__);
    zt_octree_updatepointer(&world->sector[1].octree, zt_world3d_updateoctreecallback, scene);
    scene->count = 5;
    portaldisplay();
    EXPECT_EQ(drawnreds(), plain);
    int untouched = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        untouched += scene->obj3d[i].time != 5 ? 1 : 0;
    EXPECT_GT(untouched, 0) << "objects of hidden nodes are not updated";
}

// An object crossing the view's edge walks its face octree: nodes outside the entry window send
// no face, while without the octree every face in view is drawn.
TEST_F(ZtScn3dPortalTest, FaceOctreeNodesOutsideTheWindowSendNoFace)
{
    zt_tobj3d* obj = addobj3d();
    for (int i = 0; i < 8; i++)
        for (int j = 0; j < 8; j++)
            addsquare(obj, 20.0f + float(i) * 80.0f, float(j - 4) * 40.0f + 20.0f, 300, 10, 10 + 8 * i + j);
    zt_obj3d_makesphere(obj);
    portaldisplay();
    const std::set<int> plain = drawnreds();
    zt_toctree* tree = zt_octree_new(zt_scn3d_insertoctreecallback, obj, 320, 0, 300, 330, 170, 1, 20);
    ASSERT_NE(tree, nullptr);
    obj->octree = *tree;
    zt_mem_deallocdebug(tree, "zt_scn3dportal_test.cpp", __LINE__);
    zt_octree_updatepointer(&obj->octree, zt_scn3d_updateoctreecallback, obj);
    portaldisplay();
    const std::set<int> windowed = drawnreds();
    EXPECT_TRUE(windowed.count(10 + 4) == 1 && windowed.count(10 + 3) == 1) << "the faces by the window's centre";
    EXPECT_LT(windowed.size(), plain.size());
    for (const int red : windowed) {
        EXPECT_EQ(plain.count(red), 1u) << red;
        EXPECT_LT(red, 10 + 8 * 2) << "columns from x 180 lie outside the window";
    }
}

// Nothing is drawn for an empty clipping rectangle, a null world or a sector outside the world.
TEST_F(ZtScn3dPortalTest, NothingIsDrawnWithoutAViewOrASector)
{
    addpanel(0, 0, 200, 5, 1);
    struct nothingcase
    {
        const char* what;
        bool empty;
        bool noworld;
        int32_t sector;
    };
    for (const nothingcase& c : {nothingcase{"empty clipping", true, false, 1}, nothingcase{"no world", false, true, 1},
                                 nothingcase{"sector outside", false, false, 2}}) {
        SCOPED_TRACE(c.what);
        if (c.empty)
            zt_eng3d_setclipping(10, 5, 0, 239, 1000);
        record();
        zt_eng3d_begin3d();
        zt_scn3d_portaldisplay(scene, c.noworld ? nullptr : world, c.sector, 0, 0, 100, 20);
        zt_eng3d_end3d();
        EXPECT_TRUE(drawn().empty());
        zt_eng3d_setclipping(0, 319, 0, 239, 1000);
    }
    zt_scn3d_portaldisplay(nullptr, world, 1, 0, 0, 0, 0);
    portaldisplay();
    EXPECT_EQ(drawnreds(), std::set<int>{1});
}
} // namespace
