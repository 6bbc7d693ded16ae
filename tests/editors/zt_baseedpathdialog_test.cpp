// The property dialogs of models, paths, path keys and path-finding graphs driven by scripted
// input: clicks written at once, the drag loop moving along one axis and cycling the axes, the
// speed keys, and the key dialog's whole-number writes.
#include <cstring>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

namespace {

using readings = std::vector<zt_testreading>;

class BaseedPathDialog : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        zt_sys_setfield(zt_field_new());
        zt_baseed_install();
        base = zt_base_new();
    }
    void TearDown() override
    {
        zt_base_free(base);
        zt_baseed_uninstall();
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        ZtGuiTest::TearDown();
    }
    // The screen point of layout position (x, y) in a centred dialog of that title and size, a
    // few pixels inside the control there; with x = -1 the dialog's close button.
    static zt_testreading at(const char* title, int sizex, int sizey, int x, int y)
    {
        zt_twbwindow* window = zt_winbox_windowcreate(title, client(sizex, sizey), nullptr, 0, -1, -1);
        int px = zt_winbox_windowgetposx(window) + zt_winbox_windowgetheadsizex(window) + 2 * x + 4;
        int py = zt_winbox_windowgetposy(window) + zt_winbox_windowgetheadsizey(window) + 2 * y + 4;
        if (x < 0) {
            px = zt_winbox_windowgetposx(window) + zt_winbox_windowframewidth(window) - 3;
            py = zt_winbox_windowgetposy(window) + 5;
        }
        zt_winbox_windowkill(window);
        return zt_testmove(px, py);
    }
    static readings click(zt_testreading point)
    {
        zt_testreading pressed = point;
        pressed.left = true;
        return {point, pressed, point};
    }
    // A frame of the drag loop: the pointer at x with the middle button held, or a key.
    static zt_testreading middle(int x)
    {
        zt_testreading r = zt_testmove(x, 100);
        r.middle = true;
        return r;
    }
    static readings concat(std::initializer_list<readings> parts)
    {
        readings all;
        for (const readings& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
    template <typename Command>
    static void run(readings script, Command command)
    {
        zt_scriptedinput input(std::move(script));
        try {
            command();
        } catch (const zt_testinputend&) {
            ADD_FAILURE() << "the dialog did not close";
        }
    }
    zt_tbase* base = nullptr;
};

// A drag of the key dialog writes the key with the shown whole numbers: a key at (1.5, 2.25,
// 3.75) dragged by 5 along x becomes (6, 2, 3); Escape ends the drag.
TEST_F(BaseedPathDialog, KeyDragWritesWholeNumbers)
{
    zt_tpath* path = zt_path_new();
    zt_path_insertkey(path, 0);
    zt_path_setkey(path, 0, 1.5f, 2.25f, 3.75f, 1, 2, 3);
    zt_base_insertpath(base, path);
    const zt_testreading move = at("Path key property", 235, 67, 2, 55);
    const zt_testreading close = at("Path key property", 235, 67, -1, 0);
    zt_testreading escape = zt_testmove(200, 100);
    escape.keys = {27};
    run(concat({click(move), {middle(move.x), middle(move.x + 5), escape, zt_testmove(200, 100)}, click(close)}),
        [this] { zt_baseed_pathkeyproperty(base, 0, 0); });
    float x = 0, y = 0, z = 0;
    int32_t ax = 0, ay = 0, az = 0;
    zt_path_getkey(path, 0, &x, &y, &z, &ax, &ay, &az);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{6.0f, 2.0f, 3.0f}));
    EXPECT_EQ((std::vector<int32_t>{ax, ay, az}), (std::vector<int32_t>{1, 2, 3}));
}

// The graph dialog's move mode: a drag goes along x, releasing the middle button moves on to y;
// "+" twice from speed 16 gives 33 then 67, and "-" then 33.5.
TEST_F(BaseedPathDialog, MoveModeCyclesTheAxesAndTheSpeedKeys)
{
    zt_tpathfind* graph = zt_pathfind_new();
    zt_pathfind_insertnode(graph);
    zt_base_insertpathfind(base, graph);
    const zt_testreading move = at("Pathfind property", 203, 36, 2, 24);
    const zt_testreading close = at("Pathfind property", 203, 36, -1, 0);
    auto key = [&](int code) {
        zt_testreading r = zt_testmove(move.x + 7, 100);
        r.keys = {code};
        return r;
    };
    const readings drag = {middle(move.x),
                           middle(move.x + 3),
                           zt_testmove(move.x + 3, 100),
                           middle(move.x + 3),
                           middle(move.x + 7),
                           zt_testmove(move.x + 7, 100),
                           key('+'),
                           key('+'),
                           key('-'),
                           key(27),
                           zt_testmove(200, 100)};
    run(concat({click(move), drag, click(close)}), [this] { zt_baseed_pathfindproperty(base, 0); });
    float x = 0, y = 0, z = 0;
    zt_pathfind_getnodepos(graph, 0, &x, &y, &z);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{3.0f, 4.0f, 0.0f}));
    EXPECT_FLOAT_EQ(ptr_tbaseed.movestep, 33.5f);
}

// The model dialog writes each click at once: a flag bit toggles, a light choice sets its value
// and, clicked again, falls back to 0.
TEST_F(BaseedPathDialog, ModelDialogWritesEachClick)
{
    zt_base_insertmodel(base, "man");
    auto spot = [](int x, int y) { return click(at("Model property", 300, 60, x, y)); };
    run(concat({spot(169, 36), spot(239, 26), spot(88, 26), spot(88, 26), spot(2, 46), spot(-1, 0)}),
        [this] { zt_baseed_modelproperty(base, 0); });
    zt_tmodel* model = zt_base_getindexedmodel(base, 0);
    EXPECT_EQ(model->flag, ZT_MODEL_FLAGDYNAMICGEOM | ZT_MODEL_FLAGCOLCYLINDER);
    EXPECT_EQ(zt_model_getdynamiclighttype(model), 0);
    run(concat({spot(239, 26), spot(-1, 0)}), [this] { zt_baseed_modelproperty(base, 0); });
    EXPECT_EQ(zt_model_getdynamiclighttype(zt_base_getindexedmodel(base, 0)), 3);
}

// "Goto camera" of the path dialog moves the whole path so that key 0 lies at the editor camera
// (not the base's); "Locate" puts the base's camera on key 0 and leaves the editor camera.
TEST_F(BaseedPathDialog, PathDialogMovesToTheEditorCamera)
{
    zt_tpath* path = zt_path_new();
    for (int k = 0; k < 2; k++) {
        zt_path_insertkey(path, k);
        zt_path_setkey(path, k, 1.0f + float(k), 1.0f, 1.0f, 0, 0, 0);
    }
    zt_base_insertpath(base, path);
    zt_base_setcamerapos(base, -5.0f, -5.0f, -5.0f);
    ptr_tbaseed.camerapos[0] = 10.0f;
    ptr_tbaseed.camerapos[1] = 20.0f;
    ptr_tbaseed.camerapos[2] = 30.0f;
    auto spot = [](int x, int y) { return click(at("Path property", 202, 49, x, y)); };
    run(concat({spot(24, 37), spot(173, 37), spot(-1, 0)}), [this] { zt_baseed_pathproperty(base, 0); });
    float x = 0, y = 0, z = 0;
    int32_t ax = 0, ay = 0, az = 0;
    zt_path_getkey(path, 1, &x, &y, &z, &ax, &ay, &az);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{11.0f, 20.0f, 30.0f}));
    zt_base_getcamerapos(base, &x, &y, &z);
    EXPECT_EQ((std::vector<float>{x, y, z}), (std::vector<float>{10.0f, 20.0f, 30.0f}));
    EXPECT_FLOAT_EQ(ptr_tbaseed.camerapos[1], 20.0f);
}

// The way test draws in red, from the editor camera the base takes, the way the table gives
// between the two nodes chosen, and shows it until the right button is pressed with no key;
// without a table (none built, or dropped by an edit) it draws nothing of the way.
TEST_F(BaseedPathDialog, TheWayTestDrawsTheWayInRed)
{
    static std::vector<int> answers;
    hook(
        "zt_winbox_addselectcb", +[](zt_tvekcontainer*, zt_tplugin*) { return 0; });
    hook(
        "zt_winbox_selectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            const int answer = answers.empty() ? -1 : answers.front();
            if (!answers.empty())
                answers.erase(answers.begin());
            return answer;
        });
    zt_tpathfind* graph = zt_pathfind_new();
    for (int k = 0; k < 2; k++) {
        zt_pathfind_insertnode(graph);
        zt_pathfind_setnodepos(graph, k, 100.0f * float(2 * k - 1), 0.0f, 0.0f);
        zt_pathfind_setnoderadius(graph, k, 20.0f);
    }
    zt_pathfind_linknode(graph, 0, 1, 30.0f);
    zt_base_insertpathfind(base, graph);
    // The view install gives the editor camera to the base.
    const float camera[3] = {0.0f, 0.0f, 600.0f};
    for (int k = 0; k < 3; k++) {
        ptr_tbaseed.camerapos[k] = camera[k];
        ptr_tbaseed.cameraang[k] = 0;
    }
    // The red pixels of the frames shown until the right button is pressed.
    auto shownreds = [this] {
        const int red = static_cast<int>(zt_bitmap_pixelconvert24to16(255, 0, 0));
        int reds = 0;
        std::memset(zt_screen_getbuffer(), 0, static_cast<size_t>(zt_screen_getsize()));
        zt_testreading right = zt_testmove(10, 10);
        right.right = true;
        zt_scriptedinput input({zt_testmove(10, 10), right, zt_testmove(10, 10)});
        input.onflush([&](int) {
            for (int y = 0; y < zt_screen_getsizey(); y++)
                for (int x = 0; x < zt_screen_getsizex(); x++)
                    reds += pixel(x, y) == red ? 1 : 0;
        });
        try {
            answers = {0, 1};
            zt_baseed_pathfindtest(base, 0);
        } catch (const zt_testinputend&) {
            ADD_FAILURE() << "the test did not end on the right button";
        }
        return reds;
    };
    // Without a table only the view's own red shows (its cursor reticle); with one, the way too.
    const int view = shownreds();
    zt_pathfind_buildway(graph);
    EXPECT_GT(shownreds(), view);
    // An edit drops the table: the test then draws nothing of the way.
    zt_pathfind_unlinknode(graph, 1, 0);
    EXPECT_EQ(shownreds(), view);
    EXPECT_EQ(zt_baseed_geteditmode(), 0);
}

} // namespace
