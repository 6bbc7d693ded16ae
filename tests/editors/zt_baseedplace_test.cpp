// The drag mode and the actor property dialog driven by scripted input: buttons pressed, the
// middle button dragged, axis keys and Escape typed, the window closed.
#include "engine/editors/leveleditor/zt_baseedplacework.hpp"
#include "tests/editors/zt_baseedplacetest.hpp"

namespace {

using BaseedPlaceDialog = ZtBaseedDialogTest;
using tmoves = std::vector<std::pair<int, int>>;

// With only y enabled "x" chooses nothing and a release keeps y; with x and z, a release after
// dragging z comes back to x; with no axis the middle button moves nothing that has an axis.
TEST_F(BaseedPlaceDialog, AxisKeysAndReleasesChooseTheAxis)
{
    EXPECT_EQ(run(2, {middle(10, {'x'}), middle(15), keys(15, {}), middle(18), keys(18, {27}), {}}),
              (tmoves{{1, 10}, {1, 5}, {1, 3}}));
    EXPECT_EQ(run(5, {middle(4, {'Z'}), keys(4, {}), middle(6), keys(6, {27}), {}}), (tmoves{{2, 4}, {0, 2}}));
    EXPECT_EQ(run(0, {middle(7), keys(7, {27}), {}}), (tmoves{{-1, 7}}));
}

// "+" twice from 16 gives 33 then 67, "-" then 33.5; the left button flies the camera forward
// (along -z at angle 0); the Escape key state ends the mode as the key does.
TEST_F(BaseedPlaceDialog, SpeedKeysAndTheCameraFlight)
{
    ptr_tbaseed.movestep = 16.0f;
    zt_testreading fly = zt_testpress(0, 0);
    run(0, {keys(0, {'+'}), keys(0, {'+'}), keys(0, {'-'}), fly, fly, keys(0, {27}), {}});
    EXPECT_EQ(ptr_tbaseed.movestep, 33.5f);
    EXPECT_LT(ptr_tbaseed.camerapos[2], 2000.0f);
    EXPECT_EQ(ptr_tbaseed.camerapos[0], 0.0f);
    float p[3];
    zt_base_getcamerapos(base, &p[0], &p[1], &p[2]);
    EXPECT_EQ(p[2], ptr_tbaseed.camerapos[2]) << "each frame gives the camera to the base";
    EXPECT_EQ(zt_baseed_geteditmode(), 0) << "the view is uninstalled";
}

TEST_F(BaseedPlaceDialog, TurnSpeedsDecay)
{
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 0}, {2, 0}, {-2, 0}, {10, 8}, {-10, -7}, {100, 87}};
    for (const auto& [speed, next] : cases)
        EXPECT_EQ(zt_baseed_flydecay(speed), next) << speed;
}

// The actor dialog: "Move" drags the placed position along y (the pointer first comes back to the
// left edge, the button that was pressed still down in the first frame); "Goto camera" puts the
// actor at the base's camera; on close every actor is shown and the base has the editor camera.
TEST_F(BaseedPlaceDialog, ActorDialogMovesTheActor)
{
    populate({"tree"}, {0, 0});
    zt_tactor* actor = zt_base_getindexedactor(base, 0);
    zt_actor_setdisplayoff(zt_base_getindexedactor(base, 1));
    zt_base_setcamerapos(base, 5, 6, 7);
    const char* title = "Actor property";
    dialog(concat({click(title, 300, 94, 2, 83),
                   {keys(0, {}), middle(10, {'y'}), middle(30), keys(30, {27}), {}},
                   click(title, 300, 94, -1, 0)}),
           [this] { zt_baseed_actorproperty(base, 0); });
    EXPECT_EQ(at(actor), "1,32,3");
    EXPECT_NE(zt_actor_getdisplaystate(zt_base_getindexedactor(base, 1)), 0);
    float p[3];
    zt_base_getcamerapos(base, &p[0], &p[1], &p[2]);
    EXPECT_LT(p[2], 7.0f) << "the drag flew the camera while the button was down";

    zt_base_setcamerapos(base, 5, 6, 7);

    dialog(concat({click(title, 300, 94, 56, 83), click(title, 300, 94, -1, 0)}),
           [this] { zt_baseed_actorproperty(base, 0); });
    EXPECT_EQ(at(actor), "5,6,7");
}

} // namespace
