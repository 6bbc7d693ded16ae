// World queries: visibility through the view volume, the sector's portal window and its
// occluders; sector adjacency; cylinder and sphere collision through the start sector and its
// neighbours with the host's hook; the status report.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/render3d/zt_eng3dcol3d.hpp"
#include "tests/world/zt_world3dviewtest.hpp"

namespace {
// The camera at the origin looking along +z, in the hall (sector 0, drawn); the stage (sector 1)
// lies behind the hall's doorway; the back room (sector 2) was not drawn.
class ZtWorld3dQueryTest : public ZtWorld3dViewTest
{
protected:
    void SetUp() override
    {
        ZtWorld3dViewTest::SetUp();
        addsector("sector_hall", -100, 100);
        addsector("sector_stage", 100, 300);
        addsector("sector_back", 300, 500);
        look(0, 0, 0);
        world->sector[0].flag = ZT_WORLD3D_SECTORREACHED | ZT_WORLD3D_SECTORDRAWN;
        world->sector[1].flag = ZT_WORLD3D_SECTORREACHED | ZT_WORLD3D_SECTORDRAWN;
        world->sector[1].portalpos[2] = 100;
        world->sector[1].portalradius = 20;
    }

    // The world x (or y) at depth z that lands p pixels off the screen centre.
    static float across(float pixels, float z) { return pixels * z * ptr_teng3d.projectionscale; }
};

struct visibilitycase
{
    const char* what;
    int32_t sector;
    float x;
    float y;
    float z;
    float radius;
    float size;
    int32_t expected;
};

// The full test: the view volume first (the box only when the sphere crosses a border), then the
// portal window, then the occluders.
TEST_F(ZtWorld3dQueryTest, VisibilityCombinesViewWindowAndOccluders)
{
    const float left = -across(ptr_teng3d.centerx, 100);
    const visibilitycase cases[] = {
        {"wholly in view in the camera sector", 0, 0, 0, 100, 5, 3, 2},
        {"across the left edge", 0, left, 0, 100, 10, 7, 1},
        {"behind the camera", 0, 0, 0, -100, 5, 3, 0},
        {"sphere across the edge, box wholly outside", 0, -200, 0, 100, 150, 1, 0},
        {"in no sector", -1, 0, 0, 100, 5, 3, 2},
        {"sector outside the world: no sector", 9, 0, 0, 100, 5, 3, 2},
        {"in a sector not drawn", 2, 0, 0, 400, 5, 3, 0},
        {"within the stage's window", 1, 0, 0, 200, 5, 3, 2},
        {"beside the stage's window", 1, 100, 0, 200, 5, 3, 0},
    };
    for (const visibilitycase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zt_world3d_issphereboxvisible(world, c.sector, c.x, c.y, c.z, c.radius, c.size, c.size, c.size),
                  c.expected);
    }
    EXPECT_EQ(zt_world3d_issphereboxvisible(nullptr, 0, 0, 0, 100, 5, 3, 3, 3), 0);
    // A sector not drawn is hidden by both parts.
    EXPECT_EQ(zt_world3d_issphereboxsectorvisible(world, 2, 0, 0, 400, 5, 3, 3, 3), 0);
    EXPECT_EQ(zt_world3d_issphereboxoccludervisible(world, 2, 0, 0, 400, 5, 3, 3, 3), 0);
}

// The window of the stage: circles apart hide, a circle within shows whole, a circle across the
// window's edge shows partly when its box meets the window's square. The window does not apply
// in the camera's sector, without a camera sector, or to a sector entered without restriction.
TEST_F(ZtWorld3dQueryTest, PortalWindowCullsBySectorEntry)
{
    const float edge = across(20.0f / (100.0f * ptr_teng3d.projectionscale), 200);
    const visibilitycase cases[] = {
        {"within", 1, 0, 0, 200, 5, 3, 2},
        {"apart", 1, 100, 0, 200, 5, 3, 0},
        {"across the edge", 1, 0, edge, 200, 5, 3, 1},
        {"thin box beside the square, its sphere reaching in", 1, edge + 20, 0, 200, 20, 0.5f, 0},
        {"camera sector", 0, 100, 0, 200, 5, 3, 2},
    };
    for (const visibilitycase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zt_world3d_issphereboxsectorvisible(world, c.sector, c.x, c.y, c.z, c.radius, c.size, c.size,
                                                      c.size),
                  c.expected);
    }
    world->sector[1].portalradius = 0;
    EXPECT_EQ(zt_world3d_issphereboxsectorvisible(world, 1, 100, 0, 200, 5, 3, 3, 3), 2) << "no restriction";
    world->sector[1].portalradius = 20;
    world->currentsector = -1;
    EXPECT_EQ(zt_world3d_issphereboxsectorvisible(world, 1, 100, 0, 200, 5, 3, 3, 3), 2) << "no camera sector";
}

// Occluders in use for the frame: an object wholly behind one and within its screen shape is
// hidden, one across its outline partly, one in front of it or beside it not at all.
TEST_F(ZtWorld3dQueryTest, OccludersHideWhatLiesBehindThem)
{
    addoccluder(0, ZT_WORLD3D_OCCLUDERSPHERE, 0, 0, 50, 30, 30, 30, 30);
    addoccluder(0, ZT_WORLD3D_OCCLUDERBOX, 0, 200, 200, 35, 10, 15, 30);
    addoccluder(0, ZT_WORLD3D_OCCLUDERSPHERE, -200, 0, 100, 30, 30, 30, 30);
    zt_world3d_updateoccluder(world, 0);
    occluder(0, 2)->flag = 0; // not in use this frame
    const float ring = across(30.0f / (50.0f * ptr_teng3d.projectionscale), 200);
    const visibilitycase cases[] = {
        {"wholly behind the sphere", 0, 0, 0, 90, 5, 5, 0},
        {"partly in front of the sphere", 0, 0, 0, 85, 10, 7, 2},
        {"across the sphere's outline", 0, 0, ring, 200, 10, 7, 1},
        {"beside the sphere", 0, 0, 2 * ring, 200, 10, 7, 2},
        {"wholly behind the box", 0, 0, 400, 400, 2, 1, 0},
        {"across the box's side", 0, 17, 400, 400, 4, 3, 1},
        {"wider than the box", 0, 0, 400, 400, 40, 30, 2},
        {"behind an occluder not in use", 0, -200, 0, 200, 5, 3, 2},
        {"in no sector", -1, 0, 0, 90, 5, 5, 2},
    };
    for (const visibilitycase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zt_world3d_issphereboxoccludervisible(world, c.sector, c.x, c.y, c.z, c.radius, c.size, c.size,
                                                        c.size),
                  c.expected);
    }
    EXPECT_EQ(zt_world3d_issphereboxoccludervisible(world, 1, 0, 0, 200, 5, 3, 3, 3), 2) << "no occluder list";
}

// One step from sector i to sector j: through a portal of i, or anywhere from no sector.
TEST_F(ZtWorld3dQueryTest, SectorsAreLinkedByTheirPortals)
{
    addsector("sector_3", 500, 700);
    addsector("sector_4", 700, 900);
    addsector("sector_5", 900, 1100);
    addportal(0, 1, 0, 0, 100, 20, 1);
    struct linkcase
    {
        int32_t i;
        int32_t j;
        int32_t expected;
    };
    for (const linkcase& c : {linkcase{0, 1, 1}, linkcase{1, 0, 0}, linkcase{0, 2, 0}, linkcase{2, 2, 1},
                              linkcase{-1, 5, 1}, linkcase{0, 6, 1}, linkcase{6, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.i) + " to " + std::to_string(c.j));
        EXPECT_EQ(zt_world3d_issectorlinked(world, c.i, c.j), c.expected);
    }
    EXPECT_EQ(zt_world3d_issectorlinked(nullptr, 0, 1), 1);
}

// What the host's hook saw and answers.
struct hookprobe
{
    int calls = 0;
    void* world = nullptr;
    int colid = 0;
    float start[3] = {};
    float radius = 0;
    float end[3] = {};
    int answer = 0;
};
hookprobe g_hook;

int collisionhook(zt_tvekcontainer*, zt_tplugin*)
{
    g_hook.calls++;
    g_hook.world = zt_plugin_callbackgetvoidparameter(0);
    g_hook.colid = zt_plugin_callbackgetintparameter(1);
    for (int a = 0; a < 3; a++) {
        g_hook.start[a] = zt_plugin_callbackgetfloatparameter(2 + a);
        g_hook.end[a] = *static_cast<float*>(zt_plugin_callbackgetvoidparameter(6 + a));
    }
    g_hook.radius = zt_plugin_callbackgetfloatparameter(5);
    const float normal[3] = {0, 1, 0};
    for (int a = 0; a < 3; a++)
        *static_cast<float*>(zt_plugin_callbackgetvoidparameter(9 + a)) = normal[a];
    return g_hook.answer;
}

// Walls across the way along +z: the hall's at z 60, the stage's at 40, the back room's (not
// linked to the hall) at 20.
class ZtWorld3dCollisionTest : public ZtWorld3dQueryTest
{
protected:
    void SetUp() override
    {
        ZtWorld3dQueryTest::SetUp();
        g_hook = {};
        addportal(0, 1, 0, 50, 100, 10, 1);
        zt_obj3d_hide(doorway(0, 0));
        // Solid for the collision ids sharing bit 0.
        const float walls[3] = {60, 40, 20};
        for (int s = 0; s < 3; s++) {
            const int wall = addpanel(s, 0, 0, walls[s], 50, 2 + s);
            scn3dof(s)->obj3d[wall].collisionid = 1;
        }
        ptr_teng3dcol3dinfo = {};
    }

    void TearDown() override
    {
        if (mHook != nullptr)
            zt_plugin_callbackdelete(mHook);
        // The registry's list goes with its last callback, as it was before the test.
        if (zt_plugin_callbackgetnbfunction() == 0)
            zt_plugin_callbackfree();
        g_hook = {};
        ZtWorld3dQueryTest::TearDown();
    }

    // The hook registered under the name (in place of the last one), with a fresh probe.
    void sethook(const char* name, int answer)
    {
        if (mHook != nullptr)
            zt_plugin_callbackdelete(mHook);
        mHook = zt_plugin_callbackinsert(name, collisionhook);
        g_hook = {};
        g_hook.answer = answer;
    }

    using tquery = int32_t (*)(zt_tworld3d*, uint32_t, float*, float*, float*, float*, float*, float*, float, float,
                               float, float);

private:
    zt_tplugincallback* mHook = nullptr;
};

struct collisioncase
{
    const char* what;
    float startz;
    float endz;
    int32_t sector; // of the last contact, -1 for none
    float maxendz;  // the corrected end lies before
};

// The cylinder meets the walls of the start's sector and its neighbours, each correcting the end
// the next one sees; the last contact's sector and normal are reported. From no sector every
// sector is tested.
TEST_F(ZtWorld3dCollisionTest, CylinderMeetsTheWallsOfLinkedSectors)
{
    const collisioncase cases[] = {
        {"through two sectors", 0, 90, 1, 40},
        {"short of every wall", 0, 10, -1, 10.5f},
        {"from no sector: every sector", -300, 90, 2, 20},
    };
    for (const collisioncase& c : cases) {
        SCOPED_TRACE(c.what);
        ptr_teng3dcol3dinfo = {};
        float e[3] = {0, 0, c.endz}, n[3] = {9, 9, 9};
        const int32_t hit = zt_world3d_testcol3dcylinder(world, 0, &e[0], &e[1], &e[2], &n[0], &n[1], &n[2], 0, 0,
                                                         c.startz, 2);
        EXPECT_EQ(hit != 0, c.sector != -1);
        EXPECT_LT(e[2], c.maxendz);
        if (c.sector == -1) {
            EXPECT_EQ(std::vector<float>(n, n + 3), (std::vector<float>{0, 0, 0}));
            continue;
        }
        EXPECT_EQ(ptr_teng3dcol3dinfo.type, 1);
        EXPECT_EQ(ptr_teng3dcol3dinfo.sector, c.sector);
        EXPECT_NEAR(std::abs(n[2]), 1.0f, 1e-4f);
        EXPECT_EQ(n[2], ptr_teng3dcol3dinfo.normz);
        EXPECT_NEAR(e[2], ptr_teng3dcol3dinfo.posz + 2.0f * n[2], 1e-3f) << "moved off the last wall";
    }
    float e[3] = {0, 0, 90}, n[3];
    EXPECT_EQ(zt_world3d_testcol3dcylinder(nullptr, 0, &e[0], &e[1], &e[2], &n[0], &n[1], &n[2], 0, 0, 0, 2), 0);
}

// The host's hook is asked first with the query's values; its contact and normal stand when the
// world's own test meets nothing, and the world's test runs in any case (the results are ORed).
TEST_F(ZtWorld3dCollisionTest, TheHostHookAddsToTheWorldsOwnTest)
{
    struct hookcase
    {
        const char* name;
        tquery query;
        int answer;
        float startz;
        float endz;
        bool hit;
        float normaly;
    };
    const hookcase cases[] = {
        {"zt_world3d_testcol3dcylindercb", zt_world3d_testcol3dcylinder, 1, 3, 10, true, 1},
        {"zt_world3d_testcol3dcylindercb", zt_world3d_testcol3dcylinder, 0, 3, 10, false, 0},
        {"zt_world3d_testcol3dcylindercb", zt_world3d_testcol3dcylinder, 1, 3, 90, true, 0},
        {"zt_world3d_testcol3dspherecb", zt_world3d_testcol3dsphere, 1, 3, 10, true, 1},
        {"zt_world3d_testcol3dspherecb", zt_world3d_testcol3dsphere, 1, 57, 90, true, 0},
    };
    for (const hookcase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " answering " + std::to_string(c.answer) + " to " + std::to_string(c.endz));
        sethook(c.name, c.answer);
        float e[3] = {1, 2, c.endz}, n[3] = {9, 9, 9};
        const int32_t hit = c.query(world, 5, &e[0], &e[1], &e[2], &n[0], &n[1], &n[2], 1, 2, c.startz, 4);
        EXPECT_EQ(hit != 0, c.hit);
        EXPECT_EQ(g_hook.calls, 1);
        EXPECT_EQ(g_hook.world, world);
        EXPECT_EQ(g_hook.colid, 5);
        EXPECT_EQ(std::vector<float>(g_hook.start, g_hook.start + 3), (std::vector<float>{1, 2, c.startz}));
        EXPECT_EQ(g_hook.radius, 4.0f);
        EXPECT_EQ(g_hook.end[2], c.endz);
        EXPECT_EQ(n[1], c.normaly);
    }
}

// The sphere stands at the start and is pushed out of the walls it overlaps, into the end point;
// the later sectors test it where it was pushed. Without contact the end point is the start.
TEST_F(ZtWorld3dCollisionTest, SphereIsPushedOutOfTheWalls)
{
    float e[3] = {9, 9, 9}, n[3] = {9, 9, 9};
    EXPECT_NE(zt_world3d_testcol3dsphere(world, 1, &e[0], &e[1], &e[2], &n[0], &n[1], &n[2], 0, 0, 57, 5), 0);
    EXPECT_EQ(ptr_teng3dcol3dinfo.type, 1);
    EXPECT_EQ(ptr_teng3dcol3dinfo.sector, 0);
    EXPECT_EQ(std::vector<float>(n, n + 3), (std::vector<float>{0, 0, -1}));
    EXPECT_NEAR(e[2], 55.0f, 1e-3f);
    EXPECT_EQ(zt_world3d_testcol3dsphere(world, 1, &e[0], &e[1], &e[2], &n[0], &n[1], &n[2], 0, 0, 30, 5), 0);
    EXPECT_EQ(std::vector<float>(e, e + 3), (std::vector<float>{0, 0, 30}));
    EXPECT_EQ(std::vector<float>(n, n + 3), (std::vector<float>{0, 0, 0}));
}

// The status report: the world's counts and one line per sector with its portals as doorway
// object / target sector.
TEST_F(ZtWorld3dQueryTest, StatusListsTheSectorsAndTheirLinks)
{
    addsector("sector_3", 500, 700);
    addportal(0, 1, 0, 0, 100, 20, 1);
    addportal(0, 3, 0, 0, -100, 20, 1);
    world->sector[0].portal[0].obj3d = 4;
    world->sector[0].portal[1].obj3d = 7;
    zt_str_copy(world->name, "hall");
    world->nbmaterial3d = 0;
    zt_testcapture().clear();
    zt_world3d_printstatus(world);
    // Four rooms of 6 faces (12 triangles, 24 points) and two doorways of one square face.
    const std::vector<std::string> lines = {"",
                                            "World3d status",
                                            "--------------",
                                            "World3d name:hall",
                                            "Nb textures:0",
                                            "Total objects:6",
                                            "Total faces:26",
                                            "Total triangles:52",
                                            "Total vertexs:104",
                                            "Nb sector:4",
                                            "  world3dsector 0 sector_hall link: 4/1 7/3 ",
                                            "  world3dsector 1 sector_stage link: ",
                                            "  world3dsector 2 sector_back link: ",
                                            "  world3dsector 3 sector_3 link: "};
    const std::vector<std::string>& console = zt_testcapture().console;
    ASSERT_GE(console.size(), lines.size());
    for (size_t i = 0; i < lines.size(); i++)
        EXPECT_EQ(console[console.size() - lines.size() + i], lines[i]) << i;
    zt_testcapture().clear();
    zt_world3d_printstatus(nullptr);
    EXPECT_TRUE(zt_testcapture().printed("No world3d in memory"));
}
} // namespace
