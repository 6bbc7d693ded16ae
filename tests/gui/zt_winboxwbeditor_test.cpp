#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxwbeditor.hpp"
#include "engine/gui/zt_winboxwbressource.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;

readings join(std::initializer_list<readings> parts)
{
    readings all;
    for (const readings& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

zt_testreading rightpress(int x, int y)
{
    zt_testreading r = zt_testmove(x, y);
    r.right = true;
    return r;
}

// The bar's File title (slot 0) and Plugin title (slot 1); drop-down rows 12 high from y 28.
// keys: typed with the press on the entry, for the entry's own reads.
readings filemenu(int entry, std::vector<int> keys = {})
{
    const int y = 28 + 12 * entry + 3;
    zt_testreading press = zt_testpress(30, y);
    press.keys = std::move(keys);
    return {zt_testpress(27, 8), zt_testmove(30, y), press, zt_testmove(30, y)};
}
constexpr int kEscapeKey = 27;
enum FileEntry
{
    kNew,
    kLoad,
    kSave,
    kSaveAs,
    kProperty,
    kMoveAll,
    kTest,
    kSeparator,
    kExit,
};

// Where the pop-up opened by a right press at (x, y) is pressed for an entry: its rows are 12
// high from y + 10.
int entryx(int x) { return x + 20; }
int entryy(int y, int entry) { return y + 10 + 12 * entry + 3; }

readings popup(int x, int y, int entry)
{
    const int ey = entryy(y, entry);
    return {zt_testmove(x, y),       rightpress(x, y),         zt_testmove(x, y),
            zt_testmove(x + 20, ey), zt_testpress(x + 20, ey), zt_testmove(x + 20, ey)};
}

// Where a centred window of the client size (layout units) stands: frame corner, client origin.
struct Frame
{
    int x, y, cx, cy, sizex;
};
Frame centred(int sizex, int sizey, bool menu = false)
{
    zt_twinboxmenu* m = menu ? zt_winbox_createmenu() : nullptr;
    zt_tbitmap* client = zt_winbox_windowcreatebitmap("f", sizex, sizey, m, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* w = zt_winbox_windowcreate("f", client, m, 0, -1, -1);
    const Frame f = {w->posx, w->posy, w->posx + w->headsizex, w->posy + w->headsizey, sizex};
    zt_winbox_windowkill(w);
    return f;
}

// A press on the close button of a window at the frame.
readings closewindow(const Frame& f)
{
    return {zt_testmove(0, 0), zt_testpress(f.x + 2 * f.sizex + 4, f.y + 10), zt_testmove(0, 0)};
}

// The names the file selector gives, one per call in turn.
std::vector<std::string> g_names;
size_t g_nextname;
int g_requests;

int fileselecthook(zt_tvekcontainer*, zt_tplugin*)
{
    zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)),
                g_names[g_nextname++ % g_names.size()].c_str());
    return 1;
}
// The request's answers in turn: Cancel (-1) for the first g_cancels, then Ok (0).
int g_cancels;
int requesthook(zt_tvekcontainer*, zt_tplugin*) { return g_requests++ < g_cancels ? -1 : 0; }

class WbEditorTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        g_names = {"design.rsc"};
        g_nextname = 0;
        g_requests = 0;
        g_cancels = 0;
        hook("zt_winbox_fileselectcb", fileselecthook);
        hook("zt_winbox_requestcb", requesthook);
        zt_mouse_setleftbutton(0);
        zt_mouse_setrightbutton(0);
        std::memset(&design, 0, sizeof(design));
        zt_winbox_windoweditornew(&design);
    }
    void TearDown() override
    {
        zt_winbox_windoweditornew(&design);
        while (ptr_tfileglobal.nbmemory > 0)
            zt_filememory_uninstall(zt_filememory_get(0)->name);
        ZtGuiTest::TearDown();
    }
    // Runs the editor over the readings, which must end with File, Exit; true when it returned
    // having used them all.
    static bool run(const readings& input)
    {
        zt_scriptedinput scripted(join({input, filemenu(kExit)}));
        try {
            zt_winbox_windoweditor();
        } catch (const zt_testinputend&) {
            return false;
        }
        return scripted.remaining() == 0;
    }
    void loadsaved(const char* name) { zt_winbox_windoweditorload(&design, name); }
    zt_twbeditorwindow design;
};

// A resource made from the pop-up lands where its formula puts it, becomes a Text named "Name",
// shows its handle at its control and follows a drag by half the pointer's movement.
TEST_F(WbEditorTest, CreateDragAndSave)
{
    zt_filememory_directcreate("design.rsc");
    const Frame preview = centred(256, 128);
    const Frame dialog = centred(300, 242);
    const int px = preview.cx + 100, py = preview.cy + 60;
    // Its position: ((click - window) + head size) >> 1 in each direction.
    const int posx = (px - preview.x + (preview.cx - preview.x)) >> 1;
    const int posy = (py - preview.y + (preview.cy - preview.y)) >> 1;
    const int hx = preview.cx + 2 * posx, hy = preview.cy + 2 * posy;
    const readings input = join({
        popup(px, py, 0),
        closewindow(dialog),
        // A left press on the handle, held while the pointer moves by (21, -9), then released.
        {zt_testmove(hx + 2, hy + 2), zt_testpress(hx + 2, hy + 2), zt_testpress(hx + 23, hy - 7),
         zt_testmove(hx + 23, hy - 7)},
        filemenu(kSaveAs),
    });
    ASSERT_TRUE(run(input));
    EXPECT_EQ(g_requests, 1);
    loadsaved("design.rsc");
    ASSERT_EQ(design.nbressource, 1);
    const zt_twbeditorressource& r = design.ressource[0];
    EXPECT_EQ(r.type, 0);
    EXPECT_STREQ(r.name, "Name");
    EXPECT_STREQ(r.text, "Text");
    EXPECT_EQ(r.posx, posx + 10);
    EXPECT_EQ(r.posy, posy - 5);
}
} // namespace

namespace {
// Three Text resources r0 (10, 10), r1 (40, 10) and r2 (10, 40) in a 256 x 128 window.
void writestart(const char* name)
{
    zt_twbeditorwindow d;
    std::memset(&d, 0, sizeof(d));
    zt_winbox_windoweditornew(&d);
    const int places[3][2] = {{10, 10}, {40, 10}, {10, 40}};
    for (int i = 0; i < 3; i++) {
        zt_twbeditorressource r{};
        r.posx = places[i][0], r.posy = places[i][1];
        zt_str_copy(r.name, ("r" + std::to_string(i)).c_str());
        zt_winbox_windoweditoraddressource(&d, r);
    }
    zt_winbox_windoweditornormalise(&d);
    zt_filememory_directcreate(name);
    zt_winbox_windoweditorsave(&d, name);
    zt_winbox_windoweditornew(&d);
}

int selecthook(zt_tvekcontainer*, zt_tplugin*) { return 3; }

// A handle's top-left corner on the screen.
struct Handle
{
    int x, y;
};
} // namespace

// Delete, rubber-band delete, an edge that keeps a handle out of the band, a copy moved and the
// last of two overlapping handles winning the property dialog, whose type list sets the type.
TEST_F(WbEditorTest, PopupEntriesActOnTheResourceAtTheClick)
{
    writestart("start.rsc");
    hook("zt_winbox_selectcb", selecthook);
    const Frame preview = centred(256, 128);
    const Frame dialog = centred(300, 242);
    auto handle = [&](int x, int y) { return Handle{preview.cx + 2 * x, preview.cy + 2 * y}; };
    const Handle h0 = handle(10, 10), h1 = handle(40, 10), h2 = handle(10, 40);
    const int emptyx = preview.cx + 400, emptyy = preview.cy + 200;
    const readings input = join({
        {zt_testmove(0, 0)},
        filemenu(kLoad),
        popup(h1.x + 3, h1.y + 3, 1),
        // Select & delet: the band from just before r2's handle to just past its far side.
        popup(h2.x - 1, h2.y - 1, 2),
        {zt_testmove(h2.x + 9, h2.y + 9), zt_testpress(h2.x + 9, h2.y + 9), zt_testmove(h2.x + 9, h2.y + 9)},
        // Select & move: the band ends on r0's far side, which leaves it out: nothing moves.
        popup(h0.x, h0.y, 4),
        {zt_testmove(h0.x + 8, h0.y + 8), zt_testpress(h0.x + 8, h0.y + 8), zt_testmove(h0.x + 8, h0.y + 8),
         zt_testmove(h0.x + 30, h0.y + 30), zt_testpress(h0.x + 30, h0.y + 30), zt_testmove(h0.x + 30, h0.y + 30)},
        // Copy r0 and move the copy 20 pixels right of where its entry was picked before the next
        // press; close its dialog.
        popup(h0.x + 1, h0.y + 1, 5),
        {zt_testmove(entryx(h0.x + 21), entryy(h0.y + 1, 5)), zt_testpress(entryx(h0.x + 21), entryy(h0.y + 1, 5))},
        closewindow(dialog),
        // Property at r0's handle reaches the copy, later in the list with the same name.
        popup(h0.x + 1, h0.y + 1, 7),
        {zt_testmove(dialog.cx + 7, dialog.cy + 7), zt_testpress(dialog.cx + 7, dialog.cy + 7),
         zt_testmove(dialog.cx + 7, dialog.cy + 7)},
        closewindow(dialog),
        // Nothing at the click: Delete does nothing.
        popup(emptyx, emptyy, 1),
        filemenu(kSaveAs),
    });
    g_names = {"start.rsc", "out.rsc"};
    zt_filememory_directcreate("out.rsc");
    ASSERT_TRUE(run(input));
    loadsaved("out.rsc");
    ASSERT_EQ(design.nbressource, 2);
    EXPECT_STREQ(design.ressource[0].name, "r0");
    EXPECT_EQ(design.ressource[0].type, 0);
    EXPECT_EQ(design.ressource[0].posx, 10);
    EXPECT_EQ(design.ressource[0].posy, 10);
    EXPECT_STREQ(design.ressource[1].name, "r0");
    EXPECT_EQ(design.ressource[1].type, 3);
    EXPECT_EQ(design.ressource[1].posx, 20);
    EXPECT_EQ(design.ressource[1].posy, 10);
    EXPECT_STREQ(design.ressource[1].bitmap, "0") << "normalised as a Button";
}

namespace {
struct PreviewValues
{
    char text[512];
    int32_t value, alpha, red, green, blue, min, max, scroll, inertia;
};

zt_twbwindow* display(zt_twbeditorwindow& d, PreviewValues& v, zt_twbwindow* previous = nullptr)
{
    zt_twbwindow* preview = previous;
    zt_winbox_windoweditordisplay(d.nbressource, d.ressource, &preview, d.windowname, d.sizex, d.sizey, d.menuname,
                                  d.flag, v.text, &v.value, &v.alpha, &v.red, &v.green, &v.blue, &v.min, &v.max,
                                  &v.scroll, &v.inertia);
    return preview;
}

std::vector<uint16_t> block(int x, int y)
{
    std::vector<uint16_t> pixels;
    for (int j = 0; j < 8; j++)
        for (int i = 0; i < 8; i++)
            pixels.push_back(
                static_cast<const uint16_t*>(zt_screen_getbuffer())[(y + j) * zt_screen_getsizex() + x + i]);
    return pixels;
}
} // namespace

// One control per resource of a known type, bound to the preview values that each rebuild
// resets; an Invisiblebutton shows as a box four units smaller; handles are drawn where the
// controls are, a resource without a control having its handle at (0, 0).
TEST_F(WbEditorTest, PreviewFollowsTheDescription)
{
    for (int type = 0; type < ZT_WBEDITOR_NBTYPE; type++) {
        zt_twbeditorressource r{};
        r.type = type, r.posx = 4 * type, r.posy = 3 * type;
        zt_str_copy(r.name, ("c" + std::to_string(type)).c_str());
        zt_winbox_windoweditoraddressource(&design, r);
    }
    zt_winbox_windoweditornormalise(&design);
    zt_str_copy(design.ressource[9].sizex, "12");
    PreviewValues v;
    std::memset(&v, 0x55, sizeof(v));
    zt_twbwindow* preview = display(design, v);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->nbressource, ZT_WBEDITOR_NBTYPE);
    EXPECT_STREQ(v.text, "");
    EXPECT_EQ(v.value | v.alpha | v.red | v.green | v.blue | v.min | v.scroll | v.inertia, 0);
    EXPECT_EQ(v.max, 256);
    EXPECT_EQ(zt_winbox_windowgetsizexressource(preview, "c4"), zt_winbox_windowgetsizexressource(preview, "c9"));

    // The same design with one resource more that makes no control.
    zt_twbeditorressource none{};
    none.type = 40;
    zt_winbox_windoweditoraddressource(&design, none);
    const std::vector<uint16_t> black(64, 0);
    preview = display(design, v, preview);
    EXPECT_EQ(preview->nbressource, ZT_WBEDITOR_NBTYPE);
    const std::vector<uint16_t> handle = block(0, 0);
    EXPECT_NE(handle, black);
    // Every handle looks the same over the same pixels: drawn again on black beside it.
    zt_screen_drawbox(20, 0, 8, 8, 0, 0, 0, 0, 0, 255, 255, 255, 255);
    const zt_twinboxcolor c1 = ptr_twinbox.color1, c2 = ptr_twinbox.color2, c3 = ptr_twinbox.color3;
    zt_screen_drawbox(20, 0, 8, 8, 255, c2.red, c2.green, c2.blue, 1, 255, 0, 255, 0);
    zt_screen_drawline(20, 0, 27, 0, 255, c3.red, c3.green, c3.blue, 1, 255, 0, 255, 0);
    zt_screen_drawline(20, 0, 20, 7, 255, c3.red, c3.green, c3.blue, 1, 255, 0, 255, 0);
    zt_screen_drawline(27, 7, 27, 1, 255, c1.red, c1.green, c1.blue, 1, 255, 0, 255, 0);
    zt_screen_drawline(27, 7, 20, 7, 255, c1.red, c1.green, c1.blue, 1, 255, 0, 255, 0);
    EXPECT_EQ(handle, block(20, 0));
    // A handle at each control: the pixels at c5's place are a handle's, not the window's.
    const int hx = zt_winbox_windowgetrealposxressource(preview, "c5");
    const int hy = zt_winbox_windowgetrealposyressource(preview, "c5");
    EXPECT_EQ(pixel(hx, hy), pixel(0, 0));
    EXPECT_EQ(pixel(hx + 7, hy + 7), pixel(7, 7));
    zt_winbox_windowkill(preview);
}

// Window properties edited in their dialog, Save over the current file with its backup, Test
// ended by Escape, and New emptying the description.
TEST_F(WbEditorTest, FileMenu)
{
    writestart("start.rsc");
    g_names = {"start.rsc"};
    const Frame property = centred(300, 97);
    // "No header" at layout (2, 14), "Lock posy" at (2, 34).
    auto at = [&](int x, int y) {
        return readings{zt_testmove(property.cx + 2 * x + 3, property.cy + 2 * y + 3),
                        zt_testpress(property.cx + 2 * x + 3, property.cy + 2 * y + 3),
                        zt_testmove(property.cx + 2 * x + 3, property.cy + 2 * y + 3)};
    };
    const readings input = join({
        {zt_testmove(0, 0)},
        filemenu(kLoad),
        filemenu(kProperty),
        at(2, 14),
        at(2, 34),
        closewindow(property),
        filemenu(kTest, {kEscapeKey}),
        filemenu(kSave),
    });
    ASSERT_TRUE(run(input));
    EXPECT_GT(zt_file_getsize("start.rsc.bak"), 0) << "the backup";
    zt_file_kill("start.rsc.bak");
    loadsaved("start.rsc");
    EXPECT_EQ(design.flag, 5);
    EXPECT_EQ(design.nbressource, 3);
}

// The script binding runs the designer until it is quit, and answers 0; a cancelled Exit goes on.
TEST_F(WbEditorTest, BindingRunsTheDesignerUntilItIsQuit)
{
    g_cancels = 1;
    zt_scriptedinput scripted(join({{zt_testmove(0, 0)}, filemenu(kExit), filemenu(kExit)}));
    EXPECT_EQ(zt_gwinbox_windoweditor(), 0);
    EXPECT_EQ(g_requests, 2);
    EXPECT_EQ(scripted.remaining(), 0);
}
