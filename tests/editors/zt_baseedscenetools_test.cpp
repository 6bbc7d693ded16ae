// The level editor's scene tools: deleting selected objects while the indices shift, the target
// objects and the current-object rule of the selection commands, the hierarchy lists, the
// numbers asked by scale, rendering to numbered pictures under the chosen base name, and a
// recorded flight.
#include "tests/editors/zt_baseedscenetest.hpp"

#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapfile.hpp"

namespace {

// Runs the level editor's scene commands on a fresh scene of nine objects, o0 to o8, which is also
// set as the editor's scene. Each test puts the editor in a state through the selection and the
// current object, queues answers for the questions a command will ask, runs the command and
// compares the scene, the selection and the lists shown. Queued answers must be set before the
// call. The record of shown lists grows through a whole test, so later checks index past the lists
// of earlier commands.
class BaseedSceneToolsTest : public ZtBaseedSceneTest
{
protected:
    void SetUp() override
    {
        ZtBaseedSceneTest::SetUp();
        scene = boxes(9);
        zt_baseed_setptrscn3d(scene);
    }
    void TearDown() override
    {
        // The editor lets go of the scene before it is freed, so its pointer does not outlive the
        // objects.
        zt_baseed_setptrscn3d(nullptr);
        zt_scn3d_free(scene);
        ZtBaseedSceneTest::TearDown();
    }
    bool hidden(int32_t o) { return zt_obj3d_ishided(zt_scn3d_getindexedobj3d(scene, o)) != 0; }
    zt_tscn3d* scene = nullptr;
};

TEST_F(BaseedSceneToolsTest, DeletingThreeFiveSevenDeletesExactlyThose)
{
    select({3, 5, 7});
    ptr_tbaseed.currentobj3d = 5;
    // Each deletion moves the later objects down one. Taken naively in rising order, index 3
    // removes o3, index 5 then removes o6, and index 7 lies past the seven objects left.
    zt_baseed_scn3dobj3ddelete(scene);
    EXPECT_EQ(names(scene), (std::vector<std::string>{"o0", "o1", "o2", "o4", "o6", "o8"}));
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(ptr_tbaseed.currentobj3d, 0);
    // The deletion emptied the selection, so index 1, now o1, is the target through the
    // current-object fallback.
    ptr_tbaseed.currentobj3d = 1;
    zt_baseed_scn3dobj3ddelete(scene);
    EXPECT_EQ(names(scene), (std::vector<std::string>{"o0", "o2", "o4", "o6", "o8"})) << "no selection: the current";
}

TEST_F(BaseedSceneToolsTest, ObjectToolsActOnTheSelectionElseOnTheCurrentObject)
{
    ptr_tbaseed.currentobj3d = 4;
    zt_baseed_scn3dobj3dhide(scene);
    for (int32_t o = 0; o < 9; o++)
        EXPECT_EQ(hidden(o), o == 4) << o;
    select({1, 2});
    zt_baseed_scn3dobj3dhide(scene);
    zt_baseedasked().values = {7};
    zt_baseed_scn3dobj3dsetcollisionid(scene);
    EXPECT_EQ(zt_obj3d_getcollisionid(zt_scn3d_getindexedobj3d(scene, 2)), 7);
    // Object 4 is current but not selected, so a selection, once there is one, replaces the
    // current object as target and does not add to it.
    EXPECT_NE(zt_obj3d_getcollisionid(zt_scn3d_getindexedobj3d(scene, 4)), 7);
    zt_baseed_scn3dobj3dselecthided(scene);
    EXPECT_EQ(selection(), (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(ptr_tbaseed.currentobj3d, 4) << "the current object is still selected";
    zt_baseed_scn3dobj3dselectvisible(scene);
    EXPECT_EQ(selection(), (std::vector<int32_t>{0, 3, 5, 6, 7, 8}));
    EXPECT_EQ(ptr_tbaseed.currentobj3d, 0) << "the first selected object becomes current";
}

TEST_F(BaseedSceneToolsTest, SelectionCommandsKeepTheCurrentObjectRule)
{
    ptr_tbaseed.currentobj3d = 6;
    zt_baseed_scn3dobj3dselectall(scene);
    // Inverting a full selection leaves nothing selected, and an empty selection has no first
    // object to take over, so 6 stays current.
    zt_baseed_scn3dobj3dselectinvert(scene);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(ptr_tbaseed.currentobj3d, 6);

    select({2, 6, 8});
    zt_baseedasked().ids = {6};
    zt_baseed_scn3dobj3dunselect(scene);
    EXPECT_EQ(selection(), (std::vector<int32_t>{2, 8}));
    // Object 6 was current and has left the selection, so the first one remaining takes its place.
    EXPECT_EQ(ptr_tbaseed.currentobj3d, 2);
    ASSERT_EQ(zt_baseedasked().shown.size(), 2u) << "asked again until cancelled";
    EXPECT_EQ(zt_baseedasked().shown[0], (std::vector<std::string>{"o2", "o6", "o8"}));
    EXPECT_EQ(zt_baseedasked().shown[1], (std::vector<std::string>{"o2", "o8"}));

    zt_baseedasked().ids = {0};
    zt_baseed_scn3dobj3dselect(scene);
    // A newly selected object goes to the end: the selection keeps the order of picking, not of
    // index.
    EXPECT_EQ(selection(), (std::vector<int32_t>{2, 8, 0}));
    EXPECT_EQ(zt_baseedasked().shown[2].size(), 7u) << "only objects not selected yet";
}

TEST_F(BaseedSceneToolsTest, HierarchyListsIndentChildrenAndSelectBranches)
{
    zt_scn3d_linkobj3d(scene, 5, 1);
    zt_scn3d_linkobj3d(scene, 7, 5);
    zt_baseedasked().ids = {1};
    zt_baseed_scn3dobj3dselecthierarchy(scene);
    EXPECT_EQ(selection(), (std::vector<int32_t>{1, 5, 7}));
    const std::vector<std::string> tree{"o0", "o1", "  o5", "    o7", "o2", "o3", "o4", "o6", "o8"};
    EXPECT_EQ(zt_baseedasked().shown[0], tree);

    zt_baseedasked().ids = {5};
    zt_baseed_scn3dobj3dunselecthierarchy(scene);
    EXPECT_EQ(selection(), (std::vector<int32_t>{1}));
    // The first command showed lists 0 and 1, the second being the one it was cancelled on, so
    // list 2 is the first of this command.
    EXPECT_EQ(zt_baseedasked().shown[2], (std::vector<std::string>{"o1", "  o5", "    o7"}));

    // The link asks twice, for the child and then for the parent; -1 is the answer for the line
    // with the scene's name.
    zt_baseedasked().ids = {7, -1};
    zt_baseed_scn3dobj3dlink(scene);
    EXPECT_EQ(zt_scn3d_getindexedobj3d(scene, 7)->parent, -1) << "the scene's name stands for no parent";
    EXPECT_EQ(zt_baseedasked().shown[5].front(), "boxes");
    EXPECT_EQ(zt_baseedasked().shown[5][1], "  o0");
}

TEST_F(BaseedSceneToolsTest, ScaleOfAHundredLeavesTheSceneAndZeroIsTaken)
{
    const float x = zt_scn3d_getindexedobj3d(scene, 2)->pos[0];
    zt_baseedasked().values = {100};
    zt_baseed_scn3dscale(scene);
    EXPECT_EQ(zt_scn3d_getindexedobj3d(scene, 2)->pos[0], x);
    // Zero must count as a real factor and not as a cancelled question: it brings the position to
    // 0, while 100 above kept it.
    zt_baseedasked().values = {0};
    zt_baseed_scn3dscale(scene);
    EXPECT_EQ(zt_baseedasked().titles.back(), "Scale factor");
    EXPECT_EQ(zt_scn3d_getindexedobj3d(scene, 2)->pos[0], 0.0f);
}

// The base name drops ".pkd" and up to four digits; a short name keeps what it has.
TEST_F(BaseedSceneToolsTest, RenderNumbersPicturesAfterTheBaseName)
{
    const struct
    {
        const char* chosen;
        const char* first;
    } cases[] = {{"shot0000.pkd", "shot0001.pkd"}, {"a.pkd", "a0001.pkd"}, {"7.pkd", "0001.pkd"}};
    for (const auto& c : cases) {
        zt_baseedasked().files = {c.chosen};
        zt_baseedasked().values = {1, 10};
        // Escape is waiting before the rendering starts, yet the first picture must still be
        // written.
        zt_keyboard_outkey(27);
        zt_baseed_scn3drender(scene);
        zt_tbitmap* picture = zt_bitmap_loadall(c.first);
        ASSERT_NE(picture, nullptr) << c.first;
        EXPECT_EQ(picture->sizex, zt_screen_getsizex());
        zt_bitmap_free(picture);
        // The fifth character from the end is the last digit before ".pkd", so "shot0001.pkd"
        // becomes "shot0002.pkd", which must not exist.
        EXPECT_TRUE(disc.read(std::string(c.first).replace(std::string(c.first).size() - 5, 1, "2")).empty())
            << "Escape after the first picture";
    }
}

TEST_F(BaseedSceneToolsTest, ARecordedFlightBecomesTheCameraAnimation)
{
    // Escape is down from the start, so the recording is as short as it can be and must still
    // leave an animation.
    ptr_tkeyboard.table[27] = 1;
    zt_baseed_scn3drecordcamera(scene);
    EXPECT_GE(zt_scn3d_getnbcameraanim(scene), 1);
    EXPECT_TRUE(output().printed("Fps: "));
}

} // namespace
