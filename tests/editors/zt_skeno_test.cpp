// The paint tool's window and main loop driven by scripted input (icon buttons, palette cells,
// the quit question), with its dialogs answered by host hooks; its view drawn alone.
#include "engine/core/zt_lowmem.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;

// What the dialogs were asked and what they answer.
struct answers
{
    std::deque<int> requests; // 0 Ok, -1 Cancel; Ok when none is left
    std::vector<std::string> asked;
    std::string file; // the file selector's answer
    int select = -1;  // the selector's answer
};
answers g_answers;

int request(zt_tvekcontainer*, zt_tplugin*)
{
    g_answers.asked.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
    if (g_answers.requests.empty())
        return 0;
    const int answer = g_answers.requests.front();
    g_answers.requests.pop_front();
    return answer;
}

int fileselect(zt_tvekcontainer*, zt_tplugin*)
{
    zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), g_answers.file.c_str());
    return g_answers.file.empty() ? 0 : 1;
}

int addselect(zt_tvekcontainer*, zt_tplugin*) { return 0; }
int select(zt_tvekcontainer*, zt_tplugin*) { return g_answers.select; }

class SkenoTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        g_answers = answers{};
        hook("zt_winbox_requestcb", request);
        hook("zt_winbox_fileselectcb", fileselect);
        hook("zt_winbox_addselectcb", addselect);
        hook("zt_winbox_selectcb", select);
        zt_mouse_setleftbutton(0);
        zt_mouse_setrightbutton(0);
        probe();
    }
    // The centre of each control on the screen, read at the first frame of a run that stops at
    // its first wait (which takes the window with it).
    void probe()
    {
        zt_scriptedinput none;
        none.onflush([this](int) {
            if (centres.empty())
                measure(ptr_tskeno->window);
        });
        EXPECT_THROW(zt_skeno_main(nullptr), zt_testinputend);
        EXPECT_FALSE(centres.empty());
    }
    void measure(const zt_twbwindow* w)
    {
        for (int i = 0; i < w->nbressource; i++) {
            const zt_twbressource& r = w->ressource[i];
            centres[r.name] = {w->posx + w->headsizex + r.posx + r.sizex / 2,
                               w->posy + w->headsizey + r.posy + r.sizey / 2};
            lefts[r.name] = {w->posx + w->headsizex + r.posx + 6, w->posy + w->headsizey + r.posy + r.sizey / 2};
        }
    }
    // A press on the named control, the buttons up before it.
    readings click(const std::string& name)
    {
        const auto [x, y] = centres.at(name);
        return {zt_testmove(x, y), zt_testpress(x, y)};
    }
    readings quit() { return click("Quit"); }
    // Keys typed into the named field (after its text), then Enter.
    readings type(const std::string& name, const std::vector<int>& keys)
    {
        const auto [x, y] = lefts.at(name);
        readings r = {zt_testmove(x, y), zt_testpress(x, y)};
        for (int key : keys)
            r.push_back(zt_testkey(key));
        r.push_back(zt_testkey('\r'));
        return r;
    }
    // Runs the tool over the readings and the quit button.
    zt_tbitmap* runreadings(zt_tbitmap* bitmap, readings input)
    {
        const readings q = quit();
        input.insert(input.end(), q.begin(), q.end());
        zt_scriptedinput scripted(input);
        zt_tbitmap* result = zt_skeno_main(bitmap);
        EXPECT_EQ(scripted.remaining(), 0);
        return result;
    }
    // Runs the tool over the clicks and the quit button; true when every reading was used.
    zt_tbitmap* run(zt_tbitmap* bitmap, const std::vector<std::string>& clicks)
    {
        readings input;
        for (const std::string& name : clicks) {
            const readings c = click(name);
            input.insert(input.end(), c.begin(), c.end());
        }
        const readings q = quit();
        input.insert(input.end(), q.begin(), q.end());
        zt_scriptedinput scripted(input);
        zt_tbitmap* result = zt_skeno_main(bitmap);
        EXPECT_EQ(scripted.remaining(), 0);
        return result;
    }
    static zt_tbitmap* picture(int red)
    {
        zt_tbitmap* b = zt_bitmap_create("given", 32, 16, 32);
        zt_bitmap_drawbox(b, 0, 0, 32, 16, 255, red, 0, 0, 0, 255, 255, 255, 255);
        return b;
    }
    static int redat(zt_tbitmap* b, int x, int y)
    {
        int a, r, g, bl;
        zt_bitmap_getpixel(b, x, y, &a, &r, &g, &bl);
        return r;
    }
    std::map<std::string, std::pair<int, int>> centres, lefts;
};

TEST_F(SkenoTest, StartsOnAScreenSizedPictureAndAsksBeforeQuitting)
{
    g_answers.requests = {-1, 0};
    zt_tbitmap* result = run(nullptr, {"Quit"});
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result->name, "Skeno");
    EXPECT_EQ(zt_bitmap_getsizex(result), zt_screen_getsizex());
    EXPECT_EQ(zt_bitmap_getsizey(result), zt_screen_getsizey());
    EXPECT_EQ(zt_bitmap_getbitpixel(result), 24);
    EXPECT_EQ(g_answers.asked, (std::vector<std::string>{"Do you want to quit skeno?", "Do you want to quit skeno?"}))
        << "Cancel keeps the tool running";
    EXPECT_EQ(ptr_tskeno->bitmap, result);
    EXPECT_EQ(ptr_tskeno->brush, nullptr);
    EXPECT_EQ(ptr_tskeno->undobitmap, nullptr);
    EXPECT_EQ(ptr_tskeno->render, 8);
    EXPECT_EQ(ptr_tskeno->flag, 120u);
    EXPECT_EQ(ptr_tskeno->precision, 255);
    zt_bitmap_free(result);
}

TEST_F(SkenoTest, AGivenPictureIsEditedInPlaceUnlessLoadReplacesIt)
{
    zt_tbitmap* given = picture(200);
    EXPECT_EQ(run(given, {}), given);
    // A cancelled load leaves a blank picture; Undo brings the given one back, and again the
    // blank one.
    zt_tbitmap* blank = run(given, {"Load"});
    EXPECT_EQ(zt_bitmap_getsizex(blank), zt_screen_getsizex());
    EXPECT_STREQ(blank->name, "Skeno");
    zt_tbitmap* back = run(given = picture(200), {"Load", "Undo"});
    EXPECT_EQ(zt_bitmap_getsizex(back), 32);
    EXPECT_EQ(redat(back, 5, 5), 200);
    zt_tbitmap* again = run(picture(200), {"Load", "Undo", "Undo"});
    EXPECT_EQ(zt_bitmap_getsizex(again), zt_screen_getsizex());
    zt_bitmap_free(blank);
    zt_bitmap_free(back);
    zt_bitmap_free(again);
}

TEST_F(SkenoTest, UndoWithoutAStepDoesNothing)
{
    zt_tbitmap* given = picture(90);
    EXPECT_EQ(run(given, {"Undo", "Undo"}), given);
    EXPECT_EQ(redat(given, 0, 0), 90);
    zt_bitmap_free(given);
}

TEST_F(SkenoTest, APaletteCellGivesTheBrushColourAndShiftsTheIndexes)
{
    zt_tbitmap* given = picture(10);
    zt_bitmap_setpalette(given, 3, 255, 11, 22, 33);
    zt_bitmap_setpalette(given, 70, 128, 44, 55, 66);
    EXPECT_EQ(run(given, {"Color3", "Color70"}), given);
    EXPECT_EQ(ptr_tskeno->currentpalette, 70);
    EXPECT_EQ(ptr_tskeno->lastpalette, 3);
    EXPECT_EQ(ptr_tskeno->oldpalette, 0);
    EXPECT_EQ(ptr_tskeno->alpha, 128);
    EXPECT_EQ(ptr_tskeno->red, 44);
    EXPECT_EQ(ptr_tskeno->green, 55);
    EXPECT_EQ(ptr_tskeno->blue, 66);
    zt_bitmap_free(given);
}

TEST_F(SkenoTest, AnIconRunsItsToolInsideTheLoop)
{
    zt_tbitmap* given = zt_bitmap_create("given", zt_screen_getsizex(), zt_screen_getsizey(), 24);
    zt_bitmap_setpalette(given, 3, 255, 250, 0, 0);
    readings input = click("Color3");
    const readings tool = click("Draw point");
    input.insert(input.end(), tool.begin(), tool.end());
    zt_testreading cancel = zt_testmove(4, 520);
    cancel.right = true;
    input.insert(input.end(), {zt_testmove(4, 520), zt_testpress(4, 520), zt_testmove(4, 520), cancel});
    const readings q = quit();
    input.insert(input.end(), q.begin(), q.end());
    zt_scriptedinput scripted(input);
    EXPECT_EQ(zt_skeno_main(given), given);
    EXPECT_EQ(scripted.remaining(), 0);
    EXPECT_EQ(redat(given, 4, 520), 250);
    EXPECT_EQ(redat(given, 5, 520), 0);
    zt_bitmap_free(given);
}

// The colour picker answers a colour: the current palette entry takes it.
int pickcolour(zt_tvekcontainer*, zt_tplugin*)
{
    const int colour[4] = {200, 10, 20, 30};
    for (int slot = 0; slot < 4; slot++)
        *static_cast<int32_t*>(zt_plugin_callbackgetvoidparameter(slot)) = colour[slot];
    return 0;
}

TEST_F(SkenoTest, TheBrushColourRewritesTheCurrentPaletteEntry)
{
    hook("zt_winbox_selectcolorcb", pickcolour);
    zt_tbitmap* given = picture(0);
    run(given, {"Color9", "Brush color"});
    int a, r, g, b;
    zt_bitmap_getpalette(given, 9, &a, &r, &g, &b);
    EXPECT_EQ((std::vector<int>{a, r, g, b}), (std::vector<int>{200, 10, 20, 30}));
    EXPECT_EQ(redat(given, 0, 0), 0) << "the pixels stay";
    zt_bitmap_free(given);
}

TEST_F(SkenoTest, ADepthTypedConvertsThePictureBehindAnUndoStep)
{
    const struct
    {
        std::vector<int> keys;
        int bits;
    } cases[] = {{{8, 8, '1', '6'}, 16},
                 {{8, 8, '2', '4'}, 24},
                 {{8, 8, '8'}, 8},
                 {{8, 8, '1', '2'}, 32}}; // 12 is no depth: the picture keeps its 32 bits
    for (const auto& c : cases) {
        zt_tbitmap* result = runreadings(picture(120), type("Bit per pixel [8;16;24;32]", c.keys));
        EXPECT_EQ(zt_bitmap_getbitpixel(result), c.bits);
        zt_bitmap_free(result);
    }
    // Undo gives the 32-bit picture back.
    readings input = type("Bit per pixel [8;16;24;32]", {8, 8, '1', '6'});
    const readings undo = click("Undo");
    input.insert(input.end(), undo.begin(), undo.end());
    zt_tbitmap* back = runreadings(picture(120), input);
    EXPECT_EQ(zt_bitmap_getbitpixel(back), 32);
    EXPECT_EQ(redat(back, 3, 3), 120);
    zt_bitmap_free(back);
}

// The material dialog hands its texture to the tool and continues with the picture it answers:
// after a cancelled Load the blank one, the given one being the tool's to free.
TEST_F(SkenoTest, TheMaterialDialogTakesThePictureTheToolAnswers)
{
    const int blocks = zt_lowmem_getnbusedblock();
    zt_tmaterial3d* material = zt_material3d_new();
    zt_material3d_setbitmap(material, picture(77));
    zt_twbwindow* probe = zt_winbox_dialogcreate("probe", 200, 88, -1, -1);
    const int ox = probe->posx + probe->headsizex, oy = probe->posy + probe->headsizey;
    zt_winbox_windowkill(probe);
    const auto press = [&](int x, int y) {
        return readings{zt_testmove(ox + 2 * x + 5, oy + 2 * y + 5), zt_testpress(ox + 2 * x + 5, oy + 2 * y + 5)};
    };
    readings input = press(2, 75);
    for (const readings& r : {click("Load"), quit(), press(174, 75)})
        input.insert(input.end(), r.begin(), r.end());
    {
        zt_scriptedinput scripted(input);
        zt_material3d_edit(material);
        EXPECT_EQ(scripted.remaining(), 0);
    }
    ASSERT_NE(material->bitmap, nullptr);
    EXPECT_EQ(redat(material->bitmap, 3, 3), 0) << "the blank picture, normalised";
    zt_material3d_free(material);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "every picture freed once";
}

// A run stopped while the tool waits for input that cannot come (compil's) answers nothing: the
// tool frees its window, its icons and every picture it holds but the one it was handed, which
// its caller still holds and frees, as the picture it is or as the undo step.
TEST_F(SkenoTest, ARunStoppedWhileItWaitsFreesAllButTheHandedPicture)
{
    const int blocks = zt_lowmem_getnbusedblock();
    {
        zt_scriptedinput none;
        EXPECT_THROW(zt_skeno_main(nullptr), zt_testinputend);
    }
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "the picture the tool made goes with it";
    for (const bool undone : {false, true}) {
        SCOPED_TRACE(undone ? "the handed picture is the undo step" : "the handed picture is edited");
        zt_tbitmap* given = picture(90);
        const int withgiven = zt_lowmem_getnbusedblock();
        {
            zt_scriptedinput none;
            none.onflush([undone](int frame) {
                if (frame != 0)
                    return;
                zt_skeno_recordundo();
                if (undone)
                    zt_skeno_undo();
            });
            EXPECT_THROW(zt_skeno_main(given), zt_testinputend);
        }
        EXPECT_EQ(zt_lowmem_getnbusedblock(), withgiven);
        EXPECT_EQ(redat(given, 3, 3), 90);
        zt_bitmap_free(given);
    }
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

TEST_F(SkenoTest, TheModeListSelectsTheModeItsLineNames)
{
    const struct
    {
        int line;
        int render;
    } cases[] = {{0, 0}, {2, 2}, {5, 5}, {6, 8}, {7, 9}, {-1, 8}};
    for (const auto& c : cases) {
        g_answers.select = c.line;
        zt_tbitmap* given = picture(0);
        run(given, {"Mode"});
        EXPECT_EQ(ptr_tskeno->render, c.render) << "line " << c.line;
        zt_bitmap_free(given);
    }
}

TEST_F(SkenoTest, TheIconStripHasEveryIconTheToolShows)
{
    // The "Quit" icon is number 56, beyond the strip's first rows: it is not blank.
    zt_tbitmap* icon = zt_winbox_createicon(56);
    ASSERT_NE(icon, nullptr);
    int a, r, g, b;
    zt_bitmap_getpixel(icon, 12, 2, &a, &r, &g, &b);
    EXPECT_NE(r + g + b, 0);
    zt_bitmap_free(icon);
}
} // namespace
