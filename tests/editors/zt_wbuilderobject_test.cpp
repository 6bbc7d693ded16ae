// Deleting the world builder's instances and lights through their pick lists, in edition mode
// only.
#include "engine/core/zt_array.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tests/editors/zt_wbuildertest.hpp"
#include "tests/support/zt_scriptedinput.hpp"
#include "tests/support/zt_winboxskins.hpp"
#include <memory>

namespace {

// Fills the world builder's global record with known instances and lights, runs an editor command
// on it and reads the result back. The base fixture answers the pick lists: each list takes the
// next index from dialogs().answers, or a cancel once they run out, so a test sets its answers
// before the call. The deletion tests need nothing more. The insertion fixture further down adds
// the toolkit and a level base, and its property dialogs are worked by pointer readings scripted
// before the command starts.
class ZtWbuilderObject : public ZtWbuilderTest
{
protected:
    static void objects()
    {
        // Instances live in an extensible array whose insert call hands back the new cell, while
        // lights are a plain array with its count beside it, so the two are filled in different
        // ways.
        ptr_twbuilder.instances = zt_xarray_newarraydebug(sizeof(zt_twbuilderinstance), "test", 1);
        for (const char* name : {"statue", "tree", "bench"})
            zt_str_copy(
                static_cast<zt_twbuilderinstance*>(zt_xarray_insertcellenddebug(ptr_twbuilder.instances, "t", 1))->name,
                name);
        zt_array_create(&ptr_twbuilder.nblight, &ptr_twbuilder.lights, 3, "test", 1);
        for (int i = 0; i < 3; i++)
            zt_str_copy(ptr_twbuilder.lights[i].name, ("light" + std::to_string(i)).c_str());
    }
    // Copies the names in index order, so one comparison shows both which entries survived and
    // that they kept their order.
    static std::vector<std::string> instances()
    {
        std::vector<std::string> names;
        for (int i = 0; i < zt_wbuilder_getnbinstance(); i++)
            names.push_back(zt_wbuilder_getindexedinstance(i)->name);
        return names;
    }
    static std::vector<std::string> lights()
    {
        std::vector<std::string> names;
        for (int i = 0; i < ptr_twbuilder.nblight; i++)
            names.push_back(ptr_twbuilder.lights[i].name);
        return names;
    }
};

TEST_F(ZtWbuilderObject, OutsideEditionModeTheCommandsOnlySaySo)
{
    objects();
    // Two choices of index 0 stand ready: a list that opened here would take one, delete an entry
    // and leave a title, and the checks below would see it.
    dialogs().answers = {0, 0};
    zt_wbuilder_instancedelete();
    zt_wbuilder_lightdelete();
    EXPECT_EQ(dialogs().requests, std::vector<std::string>(2, "World builder must be in edition mode!"));
    EXPECT_TRUE(dialogs().titles.empty());
    EXPECT_EQ(instances().size(), 3u);
    EXPECT_EQ(lights().size(), 3u);
}

TEST_F(ZtWbuilderObject, InstanceDeleteTakesOneChoice)
{
    objects();
    ptr_twbuilder.flags = ZT_WBUILDER_EDITION;
    // Index 1 is "tree". The second answer must stay unused: a command that asked again would go
    // on to delete "statue" as well.
    dialogs().answers = {1, 0};
    zt_wbuilder_instancedelete();
    EXPECT_EQ(dialogs().titles, std::vector<std::string>{"Select instance to delete"});
    EXPECT_EQ(dialogs().shown[0], (std::vector<std::string>{"statue", "tree", "bench"}));
    EXPECT_EQ(instances(), (std::vector<std::string>{"statue", "bench"}));
    dialogs().answers.clear();
    zt_wbuilder_instancedelete();
    EXPECT_EQ(instances().size(), 2u) << "a cancel deletes nothing";
}

// Kept at namespace scope because the release callbacks are lambdas without captures, and these
// can still count in a global.
int g_released = 0;

TEST_F(ZtWbuilderObject, LightDeleteRepeatsUntilCancelledAndReleasesWrappers)
{
    objects();
    ptr_twbuilder.flags = ZT_WBUILDER_EDITION;
    g_released = 0;
    // The callback ignores its argument, so the address of any object can stand for a wrapper.
    // Static storage keeps that address valid through TearDown.
    static int wrapper = 0;
    for (int i = 0; i < 3; i++) {
        ptr_twbuilder.lights[i].parentclass = &wrapper;
        ptr_twbuilder.lights[i].parentclassfree = [](void*) { g_released++; };
    }
    // Each index counts in the list as it then stands: 0 removes light0 and leaves light1 and
    // light2, then 1 removes light2. The third list finds no answer and cancels, hence three
    // titles for two deletions.
    dialogs().answers = {0, 1};
    zt_wbuilder_lightdelete();
    EXPECT_EQ(dialogs().titles, std::vector<std::string>(3, "Select light to delete"));
    EXPECT_EQ(lights(), std::vector<std::string>{"light1"});
    EXPECT_EQ(g_released, 3) << "every wrapper goes before the first deletion, none is left for the second";
    EXPECT_EQ(ptr_twbuilder.lights[0].parentclass, nullptr);
}

// Inserting at the base's camera; without the toolkit the property dialog opens on nothing.
class ZtWbuilderInsert : public ZtWbuilderObject
{
protected:
    void SetUp() override
    {
        ZtWbuilderObject::SetUp();
        // The dialogs are pressed at their controls: the toolkit with its skins.
        zt_winbox_uninstall();
        ASSERT_EQ(zt_testwinbox_install(true), 0);
        zt_mouse_setleftbutton(0);
        // The inherited SetUp counted the blocks before this toolkit and its skins were installed.
        // Counting again keeps them from being reported as left behind.
        measureblocks();
        base = zt_base_new();
        // The three coordinates differ, as do the three angles, so a swapped or dropped component
        // shows in the comparisons.
        zt_base_setcamerapos(base, 10.0f, -20.0f, 30.0f);
        zt_base_setcameraang(base, 100, 2000, 300);
        ptr_twbuilder.flags = ZT_WBUILDER_EDITION;
    }
    void TearDown() override
    {
        // The base was created after the block count was taken, so it has to go before the
        // inherited TearDown compares the counts.
        zt_base_free(base);
        ZtWbuilderObject::TearDown();
    }
    // Presses on the controls at (x, y) in layout units of the centred dialog of that size, then
    // on its close button; every reading must be used.
    static zt_scriptedinput* dialog(int sizex, int sizey, const std::vector<std::pair<int, int>>& controls)
    {
        // A throwaway window of the same size tells where the toolkit places the dialog and how
        // large its frame is. It is killed before the script is built; only the measurements are
        // kept.
        zt_twbwindow* w =
            zt_winbox_windowcreate("measure",
                                   zt_winbox_windowcreatebitmap("measure", sizex, sizey, nullptr, zt_winbox_getcolor1(),
                                                                zt_winbox_getcolor2(), zt_winbox_getcolor3()),
                                   nullptr, 0, -1, -1);
        const int clientx = w->posx + w->headsizex, clienty = w->posy + w->headsizey;
        const int closex = w->posx + zt_winbox_windowframewidth(w) - 3, closey = w->posy + 3;
        zt_winbox_windowkill(w);
        std::vector<zt_testreading> input;
        for (const auto& [x, y] : controls) {
            // A layout unit is two pixels, and the offsets move the point inside the control:
            // (154, 80) becomes 314 pixels right and 165 down from the client corner.
            const int px = clientx + 2 * x + 6, py = clienty + 2 * y + 5;
            // The closing move holds no button, so it releases the press before the next control
            // is reached.
            input.insert(input.end(), {zt_testmove(px, py), zt_testpress(px, py), zt_testmove(px, py)});
        }
        input.insert(input.end(), {zt_testmove(closex, closey), zt_testpress(closex, closey)});
        // The caller owns the script and must keep it alive while the command runs.
        return new zt_scriptedinput(input);
    }
    zt_tbase* base = nullptr;
};

TEST_F(ZtWbuilderInsert, ANewInstanceStandsAtTheCameraTurnedAsItIs)
{
    zt_array_create(&ptr_twbuilder.nbmodel, &ptr_twbuilder.models, 2, "test", 1);
    ptr_twbuilder.models[0] = zt_scn3d_new();
    ptr_twbuilder.models[1] = zt_scn3d_new();
    zt_str_copy(ptr_twbuilder.models[0]->name, "rock");
    zt_str_copy(ptr_twbuilder.models[1]->name, "tree");
    dialogs().answers = {1};
    // Without controls the script is just the move to the close button and the press on it, so the
    // new instance keeps its initial values.
    std::unique_ptr<zt_scriptedinput> input(dialog(300, 92, {}));
    zt_wbuilder_instanceinsert(base);
    EXPECT_EQ(input->remaining(), 0);
    EXPECT_EQ(dialogs().titles, std::vector<std::string>{"Select model to instance"});
    EXPECT_EQ(dialogs().shown[0], (std::vector<std::string>{"rock", "tree"}));
    ASSERT_EQ(zt_wbuilder_getnbinstance(), 1);
    const zt_twbuilderinstance& i = *zt_wbuilder_getindexedinstance(0);
    EXPECT_STREQ(i.name, "wbuilderinstance_name");
    EXPECT_EQ(i.model, 1);
    EXPECT_EQ((std::vector<float>{i.pos[0], i.pos[1], i.pos[2]}), (std::vector<float>{10.0f, -20.0f, 30.0f}));
    // Of the camera's angles 100, 2000 and 300 only the middle one is taken over; the instance
    // stays upright.
    EXPECT_EQ((std::vector<int32_t>{i.ang[0], i.ang[1], i.ang[2]}), (std::vector<int32_t>{0, 2000, 0}));
    EXPECT_EQ(ptr_tbaseed.cameraang[1], 2000) << "the editor camera took the base's";

    // A cancelled list inserts nothing; the property list edits the chosen instance.
    zt_wbuilder_instanceinsert(base);
    // The only answer was spent on the first insertion, so this second list was cancelled.
    EXPECT_EQ(zt_wbuilder_getnbinstance(), 1);
    // "Locate" puts the editor camera and the base's at the instance chosen to be edited.
    zt_wbuilder_getindexedinstance(0)->pos[0] = 77.0f;
    dialogs().answers = {0};
    // The empty reset destroys the spent script before dialog() builds the next one. With a single
    // reset the old script would still be alive during that construction and be destroyed after
    // it.
    input.reset();
    input.reset(dialog(300, 92, {{154, 80}}));
    zt_wbuilder_instanceproperty(base);
    EXPECT_EQ(input->remaining(), 0);
    EXPECT_EQ(dialogs().titles.back(), "Select instance to edit");
    EXPECT_EQ(ptr_tbaseed.camerapos[0], 77.0f);
    float x = 0, y = 0, z = 0;
    zt_base_getcamerapos(base, &x, &y, &z);
    EXPECT_EQ(x, 77.0f);
}

TEST_F(ZtWbuilderInsert, ANewLightIsWhiteAtTheCameraAndTheOthersLoseTheirWrappers)
{
    objects();
    g_released = 0;
    static int wrapper = 0;
    // One light of the three gets a wrapper, so the expected count is one release, not one for
    // each light.
    ptr_twbuilder.lights[2].parentclass = &wrapper;
    ptr_twbuilder.lights[2].parentclassfree = [](void*) { g_released++; };
    std::unique_ptr<zt_scriptedinput> input(dialog(300, 84, {}));
    zt_wbuilder_lightinsert(base);
    EXPECT_EQ(input->remaining(), 0);
    EXPECT_EQ(g_released, 1);
    ASSERT_EQ(ptr_twbuilder.nblight, 4);
    // The new light is appended: index 3, behind the three from objects().
    const zt_tlight& l = ptr_twbuilder.lights[3];
    EXPECT_STREQ(l.name, "Wbuilder_light");
    EXPECT_EQ((std::vector<float>{l.firstpos[0], l.firstpos[1], l.firstpos[2], l.pos[0], l.pos[1], l.pos[2]}),
              (std::vector<float>{10.0f, -20.0f, 30.0f, 10.0f, -20.0f, 30.0f}));
    EXPECT_EQ(l.radius, 1000.0f);
    EXPECT_EQ((std::vector<int32_t>{l.color[0], l.color[1], l.color[2], l.color[3]}),
              (std::vector<int32_t>{0, 255, 255, 255}));
    EXPECT_EQ(l.flag, 0u);

    // The property list repeats until it is cancelled.
    // The property list repeats until it is cancelled; "Goto camera" brings the light to the
    // base's camera, "Disabled" switches it off.
    zt_base_setcamerapos(base, 1.0f, 2.0f, 3.0f);
    // Index 3 picks the light just inserted. The list shown after its dialog closes finds no
    // answer and cancels, which makes two titles.
    dialogs().answers = {3};
    input.reset();
    // Three readings for each of the two controls and two for the close button make eight, and all
    // must be consumed.
    input.reset(dialog(300, 84, {{219, 72}, {196, 32}}));
    zt_wbuilder_lightproperty(base);
    EXPECT_EQ(input->remaining(), 0);
    EXPECT_EQ(dialogs().titles, std::vector<std::string>(2, "Select light"));
    const zt_tlight& moved = ptr_twbuilder.lights[3];
    EXPECT_EQ((std::vector<float>{moved.firstpos[0], moved.firstpos[1], moved.firstpos[2], moved.pos[2]}),
              (std::vector<float>{1.0f, 2.0f, 3.0f, 3.0f}));
    // The flags were 0 after the insertion, so the press must set this bit and no other.
    EXPECT_EQ(moved.flag, ZT_LIGHT_FLAGDISABLED);
}

TEST_F(ZtWbuilderInsert, OutsideEditionModeNothingIsInserted)
{
    // SetUp switched edition mode on for the other tests, so it is cleared before any command
    // runs.
    ptr_twbuilder.flags = 0;
    objects();
    dialogs().answers = {0, 0};
    zt_wbuilder_instanceinsert(base);
    zt_wbuilder_instanceproperty(base);
    zt_wbuilder_lightinsert(base);
    zt_wbuilder_lightproperty(base);
    EXPECT_EQ(dialogs().requests, std::vector<std::string>(4, "World builder must be in edition mode!"));
    EXPECT_EQ(ptr_twbuilder.nblight, 3);
    EXPECT_EQ(zt_wbuilder_getnbinstance(), 3);
}

} // namespace
