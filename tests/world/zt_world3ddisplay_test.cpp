// World display: the camera and its sector, the frame's nesting, and the walk through portals
// that decides which sectors are drawn, through which window, and which of their objects the
// occluders hide.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "tests/world/zt_world3dviewtest.hpp"

namespace {
using ZtWorld3dDisplayTest = ZtWorld3dViewTest;

// Angle y 2048 turns the camera a quarter: rows (0, 0, -1), (0, 1, 0), (1, 0, 0); angles are
// kept reduced to one turn, 8192 giving the matrix of 0.
TEST_F(ZtWorld3dDisplayTest, CameraMatrixFollowsTheAngles)
{
    zt_world3d_setcamera(world, 0, 2048, 0, 1, 2, 3);
    const float quarter[9] = {0, 0, -1, 0, 1, 0, 1, 0, 0};
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(world->matrix[i], quarter[i], 1e-6f) << i;
    EXPECT_EQ(world->camerapos[0], 1.0f);
    EXPECT_EQ(world->camerapos[2], 3.0f);
    zt_world3d_setcamera(world, 8192, 8192 + 100, -8192, 0, 0, 0);
    float turned[9];
    std::copy(world->matrix, world->matrix + 9, turned);
    EXPECT_EQ(world->cameraang[0], 0);
    EXPECT_EQ(world->cameraang[1], 100);
    EXPECT_EQ(world->cameraang[2], 0);
    zt_world3d_setcamera(world, 0, 100, 0, 0, 0, 0);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(world->matrix[i], turned[i]) << i;
    // Row 2 is the viewing direction of the scenes' cameras too.
    const zt_teng3dmatrix scene = zt_scn3d_cameramatrix(0, 100, 0);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(world->matrix[i], scene.m[i]) << i;
}

// The camera's sector is found again at every move, the last one tried first; the profile shows
// it with the position and the angles as given; the console driver's static geometry gets the
// camera (angles as given) only while the pipeline draws static geometry.
TEST_F(ZtWorld3dDisplayTest, SetCameraFindsTheSectorAndShowsTheCamera)
{
    addsector("sector_hall", -100, 100);
    addsector("sector_stage", 100, 300);
    zt_profile_install();
    zt_profile_enable();
    const auto element = [](int index) {
        return static_cast<zt_tprofileelement*>(zt_xarray_getcell(ptr_tprofile.elements, index, 0));
    };
    const auto text = [&](int index) { return std::string(element(index)->text); };
    auto& driver = ptr_tlowdriverglobal;
    zt_lowdriver_render3dsetstaticcamera(0, 0, 0, 0, 0, 0);
    zt_world3d_setcamera(world, 8192 + 5, 7, -1, 1.9f, -2.7f, 150.0f);
    EXPECT_EQ(world->currentsector, 1);
    EXPECT_EQ(element(ZT_PROFILE_SECTOR)->value, 1);
    EXPECT_EQ(text(ZT_PROFILE_CAMPOS), "px=1 py=-2 pz=150");
    EXPECT_EQ(text(ZT_PROFILE_CAMANG), "ax=8197 ay=7 az=-1");
    EXPECT_EQ(driver.staticcameraangle[0], 0) << "no static geometry: nothing handed over";
    const uint32_t flag = ptr_teng3d.flag;
    ptr_teng3d.flag |= ZT_ENG3D_STATICGEOM;
    zt_world3d_setcamera(world, 8192 + 5, 7, -1, 1, 2, -50);
    ptr_teng3d.flag = flag;
    EXPECT_EQ(world->currentsector, 0);
    EXPECT_EQ(driver.staticcameraangle[0], 8192 + 5);
    EXPECT_EQ(driver.staticcameraangle[2], -1);
    EXPECT_EQ(driver.staticcameraposition[2], -50.0f);
    zt_world3d_setcamera(world, 0, 0, 0, 0, 0, 5000);
    EXPECT_EQ(world->currentsector, -1);
    EXPECT_EQ(element(ZT_PROFILE_SECTOR)->value, -1);
    zt_profile_uninstall();
    zt_lowdriver_render3dsetstaticcamera(0, 0, 0, 0, 0, 0);
}

// The sector of a point: inside a room's closed mesh first (the hint before the others, the
// others from the last), then within a room's bounding sphere (only the hint's when there is a
// hint). A hint outside the world counts as none; a world without sectors has none.
TEST_F(ZtWorld3dDisplayTest, TestSectorPrefersInsideThenTheHint)
{
    EXPECT_EQ(zt_world3d_testsector(world, -1, 0, 0, 0), -1) << "no sectors";
    EXPECT_EQ(zt_world3d_testsector(nullptr, -1, 0, 0, 0), -1);
    addsector("sector_a", -100, 100);
    addsector("sector_b", 100, 300);
    addsector("sector_overlap", 50, 150);
    struct sectorcase
    {
        const char* what;
        int32_t hint;
        float z;
        int32_t expected;
    };
    const sectorcase cases[] = {
        {"inside one", -1, 0, 0},
        {"inside two: the last", -1, 120, 2},
        {"inside two: the hint", 1, 120, 1},
        {"hint missed", 1, 0, 0},
        {"hint outside the world", 7, 0, 0},
        {"sphere only, no hint", -1, -150, 0},
        {"sphere only, hint misses it", 1, -150, -1},
        {"sphere only of the hint", 0, -150, 0},
        {"beyond every sphere", -1, -1000, -1},
    };
    for (const sectorcase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zt_world3d_testsector(world, c.hint, 0, 0, c.z), c.expected);
    }
}

// Only the outermost start opens the pipeline's frame and only the outermost end closes it; an
// end without its start is reported and leaves the count at 0.
TEST_F(ZtWorld3dDisplayTest, DisplayNestsAndReportsAnUnbalancedEnd)
{
    zt_world3d_startdisplay(world, 77);
    zt_world3d_startdisplay(world, 78);
    EXPECT_EQ(world->displaytime, 78u);
    EXPECT_EQ(ptr_teng3d.displaydepth, 1);
    zt_world3d_enddisplay(world, 1);
    EXPECT_EQ(ptr_teng3d.displaydepth, 1);
    zt_world3d_enddisplay(world, 1);
    EXPECT_EQ(ptr_teng3d.displaydepth, 0);
    zt_testcapture().clear();
    zt_world3d_enddisplay(world, 1);
    EXPECT_EQ(world->displaycount, 0);
    EXPECT_TRUE(zt_testcapture().printed("Error, zt_world3d::startdisplay() was not called!"));
    EXPECT_EQ(ptr_teng3d.displaydepth, 0);
    zt_world3d_startdisplay(nullptr, 1);
    zt_world3d_enddisplay(nullptr, 1);
}

// A hall, a stage behind the hall's doorway and a back room behind the stage's far doorway. The
// walk draws the hall, enters the stage through the doorway seen, and the back room through the
// stage's far doorway seen within the hall's doorway. The stage's panel far to the side is in the
// view but outside the doorway's window.
class ZtWorld3dWalkTest : public ZtWorld3dViewTest
{
protected:
    void SetUp() override
    {
        ZtWorld3dViewTest::SetUp();
        addsector("sector_hall", -100, 100);
        addsector("sector_stage", 100, 300);
        addsector("sector_back", 300, 500);
        addpanel(0, 0, -40, 50, 5, kHall);
        addportal(0, 1, 0, 0, 100, 20, kHallDoor);
        addpanel(1, 0, 0, 250, 10, kStage);
        addpanel(1, 150, 0, 250, 10, kStageSide);
        addportal(1, 0, 0, 0, 100, 20, kStageDoorBack);
        addportal(1, 2, 0, 0, 300, 20, kStageDoor);
        addpanel(2, 0, 0, 450, 10, kBack);
    }

    static constexpr int kHall = 10;
    static constexpr int kHallDoor = 20;
    static constexpr int kStage = 30;
    static constexpr int kStageSide = 35;
    static constexpr int kStageDoorBack = 40;
    static constexpr int kStageDoor = 50;
    static constexpr int kBack = 60;
};

TEST_F(ZtWorld3dWalkTest, SectorsAreDrawnThroughTheDoorwaysSeen)
{
    const uint32_t reached = ZT_WORLD3D_SECTORREACHED, both = ZT_WORLD3D_SECTORREACHED | ZT_WORLD3D_SECTORDRAWN;
    struct walkcase
    {
        const char* what;
        float z;        // of the camera
        bool lock;      // the hall's portal
        bool hide;      // the hall's doorway
        std::set<int> reds;
        std::vector<uint32_t> flags;
    };
    const walkcase cases[] = {
        {"through both doorways", 0, false, false,
         {kHall, kHallDoor, kStage, kStageDoorBack, kStageDoor, kBack}, {both, both, both}},
        {"locked doorway", 0, true, false, {kHall, kHallDoor}, {both, reached, 0}},
        {"hidden doorway opens the stage whole, and only the stage", 0, false, true,
         {kHall, kStage, kStageSide, kStageDoorBack, kStageDoor}, {both, both, 0}},
        {"camera in no sector: everything, whole", -200, false, false,
         {kHall, kHallDoor, kStage, kStageSide, kStageDoorBack, kStageDoor, kBack}, {both, both, both}},
    };
    for (const walkcase& c : cases) {
        SCOPED_TRACE(c.what);
        world->sector[0].portal[0].flag = c.lock ? ZT_WORLD3D_PORTALLOCKED : 0;
        zt_tobj3d* door = doorway(0, 0);
        door->flag = c.hide ? (door->flag | ZT_OBJ3D_HIDE) : (door->flag & ~ZT_OBJ3D_HIDE);
        look(0, 0, c.z);
        display();
        EXPECT_EQ(drawnreds(), c.reds);
        EXPECT_EQ(sectorflags(), c.flags);
        EXPECT_EQ(zt_world3d_issectorrendered(world, 2), int32_t(c.flags[2] & ZT_WORLD3D_SECTORDRAWN));
    }
    EXPECT_EQ(zt_world3d_issectorrendered(world, -1), 2);
    EXPECT_EQ(zt_world3d_issectorrendered(world, 9), 2) << "outside the world: no sector";
    EXPECT_EQ(zt_world3d_issectorrendered(nullptr, 0), 0);
}

// Each sector keeps the sphere of the doorway it was entered through; from within the square
// root of the doorway's radius the sector behind is seen without restriction, and drawn whole.
TEST_F(ZtWorld3dWalkTest, EachSectorKeepsItsEntryWindow)
{
    const zt_tobj3d* door = doorway(0, 0);
    const float radius = door->sphere;
    look(0, 0, 0);
    display();
    EXPECT_EQ(world->sector[0].portalradius, 0.0f) << "the camera sector";
    EXPECT_EQ(world->sector[1].portalradius, radius);
    EXPECT_EQ(world->sector[1].portalpos[2], 100.0f);
    EXPECT_EQ(world->sector[2].portalradius, doorway(1, 1)->sphere);
    EXPECT_EQ(world->sector[2].portalpos[2], 300.0f);
    // The camera just before the doorway: 5 units away, 25 below a radius of about 28.
    ASSERT_GT(radius, 25.0f);
    look(0, 0, 95);
    display();
    EXPECT_EQ(world->sector[1].portalradius, 0.0f);
    EXPECT_EQ(drawnreds().count(kStageSide), 1u) << "drawn whole";
}

// A portal back to the sector the walk came from is passed but not followed; a second portal to
// a sector already drawn only marks it reached; every portal is passed at most once a frame.
TEST_F(ZtWorld3dWalkTest, PortalsArePassedOnceAndNeverBack)
{
    zt_obj3d_hide(doorway(1, 0));
    look(0, 0, 0);
    display();
    EXPECT_NE(world->sector[0].portal[0].flag & ZT_WORLD3D_PORTALPASSED, 0u);
    EXPECT_NE(world->sector[1].portal[0].flag & ZT_WORLD3D_PORTALPASSED, 0u) << "hidden, back to the hall";
    EXPECT_EQ(sectorflags()[0], ZT_WORLD3D_SECTORREACHED | ZT_WORLD3D_SECTORDRAWN);
    // A second doorway from the hall into the stage, seen too: the stage is drawn once.
    addportal(0, 1, 40, 0, 99, 5, 70);
    look(0, 0, 0);
    display();
    size_t stage = 0;
    for (const zt_drawnface& f : drawn())
        stage += int(f.red[0]) == kStage ? 1 : 0;
    EXPECT_EQ(stage, 1u);
    EXPECT_EQ(world->sector[0].portal[1].flag & ZT_WORLD3D_PORTALPASSED, 0u);
    // The next frame passes the portals again.
    look(0, 0, 0);
    display();
    EXPECT_EQ(drawnreds().count(kBack), 1u);
}

// A doorway outside the window of the doorway the walk came through does not open its sector:
// the back room's doorway moved far to the side of the stage.
TEST_F(ZtWorld3dWalkTest, ADoorwayOutsideTheWindowOpensNothing)
{
    zt_tobj3d* far = doorway(1, 1);
    for (int32_t i = 0; i < far->nbpoint; i++)
        far->pointsrc3d[i].x += 150;
    zt_obj3d_makesphere(far);
    look(0, 0, 0);
    display();
    EXPECT_EQ(drawnreds().count(kStageDoor), 0u);
    EXPECT_EQ(drawnreds().count(kBack), 0u);
    EXPECT_EQ(sectorflags()[2], ZT_WORLD3D_SECTORREACHED);
}

// A world without sectors draws nothing and still closes its frame.
TEST_F(ZtWorld3dDisplayTest, AWorldWithoutSectorsDrawsNothing)
{
    look(0, 0, 0);
    EXPECT_EQ(world->currentsector, -1);
    display();
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(ptr_teng3d.displaydepth, 0);
}

// Occluders of a sector: in use for the frame only between depth 1 and the far limit and inside
// the sector's window; the panels wholly behind them are not drawn, those beside or before them
// are. A sector with occluders but no octree still draws its objects.
TEST_F(ZtWorld3dDisplayTest, OccludersHideWhatLiesWhollyBehindThem)
{
    addsector("sector_hall", -100, 1100);
    addpanel(0, 0, 0, 90, 5, 10);   // behind the sphere
    addpanel(0, 80, 0, 90, 5, 20);  // beside it
    addpanel(0, 0, 0, 20, 2, 30);   // before it
    addpanel(0, 0, 0, 400, 2, 40);  // behind the antiportal, a 20 x 30 x 60 box
    addoccluder(0, ZT_WORLD3D_OCCLUDERSPHERE, 0, 0, 50, 30, 30, 30, 30);
    addoccluder(0, ZT_WORLD3D_OCCLUDERBOX, 0, 0, 200, 35, 10, 15, 30);
    addoccluder(0, ZT_WORLD3D_OCCLUDERSPHERE, 0, 0, -50, 10, 10, 10, 10); // behind the camera
    addoccluder(0, ZT_WORLD3D_OCCLUDERSPHERE, 0, 0, 1050, 10, 10, 10, 10); // beyond the far limit
    addoccluder(0, 7, 0, 0, 50, 10, 10, 10, 10);                           // no such type
    look(0, 0, 0);
    display();
    EXPECT_EQ(drawnreds(), (std::set<int>{20, 30}));
    const uint32_t used[] = {1, 1, 0, 0, 0};
    for (int k = 0; k < 5; k++)
        EXPECT_EQ(occluder(0, k)->flag, used[k]) << k;
    // The sphere occluder's screen circle: centred, of its radius at its depth.
    EXPECT_NEAR(occluder(0, 0)->screensphere[0], ptr_teng3d.centerx, 1e-3f);
    EXPECT_NEAR(occluder(0, 0)->screensphere[2], 50.0f, 1e-3f);
    EXPECT_NEAR(occluder(0, 0)->screensphere[3], 30.0f / (50.0f * ptr_teng3d.projectionscale), 0.1f);
    EXPECT_LT(occluder(0, 1)->screenbox[0], ptr_teng3d.centerx);
    EXPECT_GT(occluder(0, 1)->screenbox[1], ptr_teng3d.centerx);
}
} // namespace

namespace {
// The software renderer draws the stage's panel through the hall's doorway, an invisible face
// (render mode 0) that the walk sees, and nothing of it while the doorway is locked.
TEST_F(ZtWorld3dDisplayTest, TheSoftwareRendererDrawsThroughTheDoorway)
{
    addsector("sector_hall", -100, 100);
    addsector("sector_stage", 100, 300);
    const int door = addportal(0, 1, 0, 0, 100, 20, 0);
    zt_obj3d_setfacerender(doorway(0, door), 0, 0, 0);
    addpanel(1, 0, 0, 250, 10, 248);
    const int x = int(ptr_teng3d.centerx), y = int(ptr_teng3d.centery);
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "open");
        world->sector[0].portal[door].flag = locked ? ZT_WORLD3D_PORTALLOCKED : 0;
        zt_eng3d_clearscreen();
        look(0, 0, 0);
        zt_world3d_startdisplay(world, 0);
        zt_world3d_enddisplay(world, 1);
        EXPECT_EQ(pixel(x, y), locked ? 0 : 0xF800);
        EXPECT_EQ(pixel(0, 0), 0);
    }
}
} // namespace

namespace {
// A world built from named objects, with sector octrees: the stage's panel is drawn only while
// the hall's doorway is in view, through the window of that doorway.
TEST_F(ZtWorld3dDisplayTest, ABuiltWorldDrawsTheStageOnlyWhileItsDoorIsInView)
{
    zt_tscn3d* level = zt_scn3d_new();
    zt_scn3d_createbox(level, "sector_hall", 0, 2, 255, 0, 0, 0, 0, 0, 0, 100, 100, 100);
    zt_scn3d_createbox(level, "sector_stage", 0, 2, 255, 0, 0, 0, 0, 0, 200, 100, 100, 100);
    zt_scn3d_createbox(level, "portal_hallside", 0, 2, 255, 1, 0, 0, 0, 0, 95, 20, 20, 1);
    zt_scn3d_createbox(level, "portal_stageside", 0, 2, 255, 2, 0, 0, 0, 0, 105, 20, 20, 1);
    zt_scn3d_createbox(level, "panel_stage", 0, 2, 255, 200, 0, 0, 0, 0, 250, 10, 10, 1);
    zt_scn3d_createbox(level, "panel_side", 0, 2, 255, 210, 0, 0, 150, 0, 250, 10, 10, 1);
    zt_tfield* field = zt_field_new();
    zt_sys_setfield(field);
    zt_field_insertkey(field, "quindral_octreedepth", "8", "int1");
    zt_world3d_free(world);
    world = zt_world3d_build("level", level);
    zt_sys_setfield(nullptr);
    zt_field_free(field);
    ASSERT_EQ(world->nbsector, 2);
    ASSERT_EQ(world->sector[0].nbportal, 1);
    ASSERT_GT(world->sector[1].octree.nbnode, 0);
    struct viewcase
    {
        const char* what;
        int32_t ay;
        bool stage;
    };
    for (const viewcase& c : {viewcase{"facing the door", 4096, true}, viewcase{"turned away", 0, false},
                              viewcase{"facing it again", 4096, true}}) {
        SCOPED_TRACE(c.what);
        zt_world3d_setcamera(world, 0, c.ay, 0, 0, 0, 0);
        EXPECT_EQ(world->currentsector, 0);
        display();
        EXPECT_EQ(drawnreds().count(200), c.stage ? 1u : 0u);
        EXPECT_EQ(drawnreds().count(210), 0u) << "outside the doorway's window";
        EXPECT_EQ(zt_world3d_issectorrendered(world, 1), c.stage ? 2 : 0);
    }
}
} // namespace
