// The window toolkit under random pointer, button, wheel and key streams (fuzz/common/zt_fuzzinput.hpp),
// installed with the skins and fonts of the engine shell's built-in archive on the 640 x 528
// screen. The first bytes shape a run: a window with a menu bar and a control of every type
// bound to local values, a selection list and a tree. The stream then drives three phases,
// each ended by its own phase-end reading: steps of the window's event loop, the Selector or the
// List selector over the list, and the tree selector. A phase that the bytes do not reach is
// left out: nothing would drive its window but the closing readings. Each phase takes a bounded
// number of steps, readings and (in the tree selector, which opens its window again for each
// branch opened or closed) presses, past which the stream stops, so that the cost of a run
// follows the shape of the stream and not its length. After every step the bound values stay
// in their ranges and every answer names something that exists; closing each selector gives
// back the screen under it, and killing the window restores the back buffer byte for byte. A
// run gives back every block it took.
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "fuzz/common/zt_fuzzinput.hpp"
#include "fuzz/zt_fuzzplatform.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr const char kArchive[] = "quindral_filebuffer.dsk";
constexpr int kConfig = 20;
// Client widths in layout units of the toolkit's own windows: the Selector, the List selector
// and the text editor window that shows a tree at its 48 columns.
constexpr int kSelectorUnits = 319;
constexpr int kListSelectorUnits = 177;
constexpr int kTreeUnits = 4 * 48 + 23;
// The menu band's height in layout units.
constexpr int kBand = 10;
// What the bytes may ask of each phase: steps of the event loop, readings of the pointer, and
// presses in the tree selector, each of which may open its window again.
constexpr int kWindowSteps = 48, kWindowReadings = 128;
constexpr int kSelectorReadings = 32;
constexpr int kTreeReadings = 32, kTreePresses = 4;

// The platform is started by the shared install.
void toolkit()
{
    zt_mouse_install();
    zt_screen_setmode(640, 528, 16, -1, "");
    ptr_tsys.forcedtimer = 20;
    zt_bitmap_install();
    zt_font_install();
    zt_filevirtual_install();
    zt_filememory_directinstall(kArchive, zt_quindral_getfilebufferpointer(), zt_quindral_getfilebuffersize());
    zt_tfilevirtual* archive = zt_filevirtual_insert(kArchive, 0);
    zt_fuzzmemory_check(zt_winbox_install() == 0);
    // The toolkit keeps the client background (512 x 512) and the icon strip packed, and
    // unpacks a copy of them for each window and each icon: decoding the same skin again for
    // every window took more than half of a run. Unpacked once here, the copies hold the same
    // pixels.
    for (zt_tbitmap* skin : {ptr_twinbox.winbackground, ptr_twinbox.icons})
        zt_bitmap_crunch(skin, 0);
    // The skins are loaded: the archive goes, so that no file stays open between runs.
    zt_filevirtual_delete(archive);
    zt_filememory_uninstall(kArchive);
}

// The dialogs that the window opens (the system window and the console from its system menu,
// the colour picker from its swatch) are windows of their own that this target does not drive:
// they answer at once, as a host that replaces them does.
int nodialog(zt_tvekcontainer*, zt_tplugin*) { return 0; }

void install()
{
    zt_fuzzplatform_install([] {
        zt_fuzzinput_hooks();
        for (const char* dialog : {"zt_winbox_systemcb", "zt_winbox_consolcb", "zt_winbox_selectcolorcb"})
            zt_plugin_callbackinsert(dialog, nodialog);
        toolkit();
    });
}

struct config
{
    uint8_t b[kConfig] = {};
    int byte(int i) const { return b[i]; }
    int signedbyte(int i) const { return static_cast<int8_t>(b[i]); }
};

// The values that the controls bind, with what each may become.
struct bound
{
    int32_t check = 0x5A5A5A5A, checkstart = check;
    uint32_t mask = 0;
    int32_t invcheck = 7, invcheckstart = invcheck, comp = 0;
    int32_t integer = 0, min = 0, max = 0;
    int32_t alpha = 255, red = 10, green = 20, blue = 30;
    int32_t smin = 0, smax = 0, hlong = 0, hinertia = 0, vlong = 0, vinertia = 0;
    int32_t sminstart = 0, smaxstart = 0; // the scroller range, which the controls only read
    std::vector<char> text, password;     // nbchar - 1 bytes each
};

int32_t saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

void bindvalues(const config& c, bound& v)
{
    v.mask = c.byte(0) == 0 ? 0u : 1u << (c.byte(0) & 31);
    v.comp = c.signedbyte(1);
    v.min = c.byte(2) == 0x80 ? INT32_MIN : c.signedbyte(2) * 100;
    v.max = c.byte(3) == 0x7F ? INT32_MAX : saturate(int64_t{v.min} + c.signedbyte(3) * 50);
    v.integer = v.min;
    v.smin = c.byte(5) == 0x80 ? INT32_MIN : c.signedbyte(5) * 3;
    v.smax = c.byte(6) == 0x7F ? INT32_MAX : saturate(int64_t{v.smin} + c.signedbyte(6));
    v.hlong = v.hinertia = v.vlong = v.vinertia = v.smin;
    v.sminstart = v.smin;
    v.smaxstart = v.smax;
    for (auto [buffer, size] : {std::pair{&v.text, c.byte(8)}, std::pair{&v.password, c.byte(9)}}) {
        buffer->assign(static_cast<size_t>(2 + size % 40), 0);
        std::strncpy(buffer->data(), "Arabesque en pointe", buffer->size() - 1);
    }
}

zt_twinboxmenu* makemenu(const config& c)
{
    static const char* const titles[] = {"File",  "Edit",     "View",    "Dance",   "Stage", "Music",
                                         "Light", "Costumes", "Options", "Windows", "Help",  "Extras"};
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    const int nbtitle = 1 + c.byte(10) % 12;
    for (int t = 0; t < nbtitle; t++)
        for (int e = 0; e < (c.byte(11) + t) % 6; e++)
            zt_winbox_addmenu(menu, titles[t],
                              e == 2 ? "--------------" : std::string("Entry " + std::to_string(e)).c_str());
    return menu;
}

// Every control type, below the menu band, at layout positions that a client of 200 x 130 units
// holds; smaller windows cut them.
void makecontrols(zt_twbwindow* w, const config& c, bound& v, zt_tbitmap* icon)
{
    zt_winbox_windowcreatetextressource(w, "Label", "Plie, tendu, jete", 4, kBand + 2, 'l');
    zt_winbox_windowcreatecheckboxressource(w, "Check", "Mask", 4, kBand + 10, v.mask, v.comp, &v.check, 'm');
    zt_winbox_windowcreateinvcheckboxressource(w, "Invcheck", "Comp", 60, kBand + 10, 0, v.comp, &v.invcheck, 'c');
    zt_winbox_windowcreatebuttonressource(w, "Button", "Button", nullptr, 4, kBand + 20, 0, 0, 'b');
    zt_winbox_windowcreatebuttonressource(w, "Picture", nullptr, icon, 60, kBand + 20, 12, 12, 0);
    zt_winbox_windowcreateinvisiblebuttonressource(w, "Hidden", "Hidden", nullptr, 100, kBand + 20, 0, 0, 0);
    zt_winbox_windowcreateintinputressource(w, "Integer", "Count", 4, kBand + 36, 1 + c.byte(4) % 14, v.min, v.max,
                                            &v.integer, 'i');
    zt_winbox_windowcreatecharinputressource(w, "Text", "Name", 4, kBand + 48, static_cast<int>(v.text.size()) + 1,
                                             v.text.data(), 't');
    zt_winbox_windowcreatecharpasswordinputressource(w, "Password", "Code", 4, kBand + 60,
                                                     static_cast<int>(v.password.size()) + 1, v.password.data(), 'p');
    zt_winbox_windowcreatelineressource(w, "Line", "", 4, kBand + 72, 90, 0);
    zt_winbox_windowcreatecolorressource(w, "Colour", "Tint", 4, kBand + 76, &v.alpha, &v.red, &v.green, &v.blue, 0);
    zt_winbox_windowcreateboxressource(w, "Box", "Box", 120, kBand + 36, 30, 20, 0);
    zt_winbox_windowcreateblackboxressource(w, "Blackbox", "", 120, kBand + 60, 30, 10, 0);
    zt_winbox_windowcreatewhiteboxressource(w, "Whitebox", "", 156, kBand + 36, 30, 20, 0);
    zt_winbox_windowcreategroupboxressource(w, "Group", "Group", 156, kBand + 60, 40, 30, 0);
    zt_winbox_windowcreatehscrollerressource(w, "Hscroller", "", 4, kBand + 92, &v.smin, &v.smax,
                                             c.byte(7) == 0xFF ? INT32_MAX : c.byte(7), &v.hlong, &v.hinertia, 0);
    zt_winbox_windowcreatevscrollerressource(w, "Vscroller", "", 180, kBand + 2, &v.smin, &v.smax, c.byte(7), &v.vlong,
                                             &v.vinertia, 0);
    zt_winbox_windowcreatesimplebuttonressource(w, "Simple", "Simple", 100, kBand + 80, 40, 10, 's');
}

bool terminated(const std::vector<char>& text) { return std::memchr(text.data(), 0, text.size()) != nullptr; }

bool inscroller(const bound& v, int32_t value)
{
    return value >= v.smin && value <= std::max<int64_t>(v.smin, int64_t{v.smax} - 1);
}

void checkvalues(const bound& v)
{
    zt_fuzzmemory_check(v.integer >= v.min && v.integer <= std::max(v.min, v.max));
    zt_fuzzmemory_check(v.mask != 0 ? ((v.check ^ v.checkstart) & ~v.mask) == 0
                                    : v.check == v.checkstart || v.check == 0 || v.check == v.comp);
    zt_fuzzmemory_check(v.invcheck == v.invcheckstart || v.invcheck == 0 || v.invcheck == v.comp);
    for (int32_t value : {v.hlong, v.hinertia, v.vlong, v.vinertia})
        zt_fuzzmemory_check(inscroller(v, value));
    zt_fuzzmemory_check(v.smin == v.sminstart && v.smax == v.smaxstart);
    zt_fuzzmemory_check(terminated(v.text) && terminated(v.password));
    zt_fuzzmemory_check(v.alpha == 255 && v.red == 10 && v.green == 20 && v.blue == 30);
}

// -1 closed, 0 answered, or the code of an entry of the window's menu.
void checkresult(const zt_twbwindow* w, int result)
{
    if (result == -1 || result == 0)
        return;
    const zt_twinboxmenu* menu = w->menu;
    const int title = result / 256, entry = result % 256;
    zt_fuzzmemory_check(result > 0 && menu != nullptr && title < menu->nbtitle);
    zt_fuzzmemory_check(entry >= 1 && entry <= menu->title[title].nbentry);
}

// The window of the event loop, whose close button ends the window phase, and the selector
// window that the other phases keep in place.
zt_twbwindow* g_window = nullptr;
struct pinned
{
    int x, y, clientwidth;
} g_pinned;

int borderwidth() { return zt_bitmap_getsizex(ptr_twinbox.winborderleft); }
int headerheight() { return zt_bitmap_getsizey(ptr_twinbox.winbutton); }
int buttonwidth() { return zt_bitmap_getsizex(ptr_twinbox.winbutton) >> 1; }

// The close button, or just outside the client of a window without header.
void windowclose(int* x, int* y)
{
    const zt_twbwindow* w = g_window;
    if ((w->flags & zt_wbwindow_flagnoheader) != 0) {
        *x = w->posx + w->headsizex - 1;
        *y = w->posy + w->headsizey - 1;
        return;
    }
    *x = w->posx + zt_winbox_windowframewidth(w) - 1 - buttonwidth() / 2;
    *y = w->posy + 2;
}

int pinnedframewidth() { return g_pinned.clientwidth + 2 * borderwidth(); }

void pinnedclose(int* x, int* y)
{
    *x = g_pinned.x + pinnedframewidth() - 1 - buttonwidth() / 2;
    *y = g_pinned.y + 2;
}

// Where a left press would start dragging the pinned window: its header, but for the buttons.
bool pinneddrag(int x, int y)
{
    const pinned& p = g_pinned;
    const int half = buttonwidth(), right = p.x + pinnedframewidth() - 1;
    if (y >= p.y && y <= p.y + headerheight() && ((x >= p.x && x <= p.x + half) || (x >= right - half && x <= right)))
        return false;
    return x > p.x && x <= p.x + p.clientwidth && y > p.y && y <= p.y + headerheight() - 2;
}

void pin(int x, int y, int units, int readings, int presses)
{
    g_pinned = {x, y, 2 * units + 2};
    zt_fuzzinput_beginphase({pinnedclose, pinneddrag, readings, presses});
}

void windowphase(zt_twbwindow* w, const bound& v)
{
    static const char* const names[] = {"Check", "Invcheck", "Button", "Picture",   "Hidden",    "Integer",
                                        "Text",  "Password", "Colour", "Hscroller", "Vscroller", "Simple"};
    g_window = w;
    zt_fuzzinput_beginphase({windowclose, nullptr, kWindowReadings});
    for (int step = 0; !zt_fuzzinput_closing(); step++) {
        if (step == kWindowSteps)
            zt_fuzzinput_stop();
        const int kind = zt_fuzzinput_takebyte();
        if (kind < 0)
            break;
        int x = 0, y = 0, result = 0;
        if (kind % 4 < 2)
            result = zt_winbox_windowtest(w, &x, &y);
        else if (kind % 4 == 2) {
            zt_mouse_displaydynamic();
            result = zt_winbox_windowtestdynamic(w, &x, &y);
        } else {
            zt_winbox_windowdisplay(w);
            for (const char* name : names)
                zt_fuzzmemory_check(zt_winbox_windowtestressource(w, name) <= 1);
        }
        checkresult(w, result);
        checkvalues(v);
    }
}

// A copy of the screen in a buffer that the process keeps: a new block for each copy cost a run
// more in page faults than the toolkit's drawing of a window.
std::vector<uint16_t> g_under;

uint16_t* screenpixels() { return static_cast<uint16_t*>(zt_screen_getbuffer()); }
size_t screensize() { return static_cast<size_t>(zt_screen_getsizex()) * static_cast<size_t>(zt_screen_getsizey()); }
void keepscreen(std::vector<uint16_t>& copy) { copy.assign(screenpixels(), screenpixels() + screensize()); }

bool samescreen(const std::vector<uint16_t>& copy)
{
    return copy.size() == screensize() && std::equal(copy.begin(), copy.end(), screenpixels());
}

void checktext(const char* text, const char* expected)
{
    zt_fuzzmemory_check(std::memchr(text, 0, 512) != nullptr && std::strcmp(text, expected) == 0);
}

// The Selector or the List selector over a list whose entry k has id k + 1.
void listphase(const config& c)
{
    if (zt_fuzzinput_exhausted())
        return;
    const int count = c.byte(12) < 128 ? 0 : c.byte(12) % 48, x = c.byte(13), y = c.byte(14) % 200;
    std::vector<std::string> texts;
    for (int k = 0; k < count; k++) {
        texts.push_back("Variation " + std::to_string(k) + std::string(static_cast<size_t>(k * 7 % 90), '~'));
        zt_winbox_addselect(k + 1, texts.back().c_str(), 0xFFFF - k * 1000);
    }
    const bool selector = (c.byte(15) & 1) != 0;
    pin(x, y, selector ? kSelectorUnits : kListSelectorUnits, kSelectorReadings, INT_MAX);
    keepscreen(g_under);
    int id = -1;
    char text[512] = "Coda";
    const int result = selector ? zt_winbox_select("Variations", &id, text, x, y, c.byte(15) >> 1)
                                : zt_winbox_listselect(&id, text, x, y, c.byte(15) >> 1);
    zt_fuzzmemory_check(ptr_twinbox.nbselect == 0 && ptr_twinbox.select == nullptr);
    zt_fuzzmemory_check(samescreen(g_under));
    zt_fuzzmemory_check(std::memchr(text, 0, sizeof text) != nullptr);
    if (result == -1) {
        zt_fuzzmemory_check(id == 0);
        return;
    }
    zt_fuzzmemory_check(result >= 0 && result < count && id == result + 1);
    checktext(text, texts[static_cast<size_t>(result)].c_str());
}

// A tree of nodes with ids 1, 2, ...: a root or a child of an earlier node.
void treephase(const config& c)
{
    if (zt_fuzzinput_exhausted())
        return;
    zt_twinboxtree* tree = zt_winbox_createtreeselect();
    const int count = c.byte(16) < 128 ? 0 : c.byte(16) % 24, shape = c.byte(17);
    for (int k = 0; k < count; k++) {
        const int parent = k == 0 || ((shape >> (k % 8)) & 1) != 0 ? -1 : 1 + (k * 7 + shape) % k;
        const std::string text = "Pas " + std::to_string(k + 1);
        zt_winbox_addtreeselect(tree, k + 1, text.c_str(), parent);
    }
    const int x = c.byte(18) % 200, y = c.byte(19) % 60;
    pin(x, y, kTreeUnits, kTreeReadings, kTreePresses);
    keepscreen(g_under);
    int id = -1;
    char text[512] = "";
    const int result = zt_winbox_treeselect(tree, "Steps", &id, text, x, y);
    zt_fuzzmemory_check(samescreen(g_under));
    if (result == -1)
        zt_fuzzmemory_check(id == 0);
    else {
        zt_fuzzmemory_check(result >= 0 && result < tree->nbnode && id == tree->node[result].id);
        checktext(text, tree->node[result].text);
    }
    zt_winbox_closetreeselect(tree);
}

// A back buffer's pattern that no drawing makes by chance, made once.
const std::vector<uint16_t>& pattern()
{
    static const std::vector<uint16_t> pixels = [] {
        std::vector<uint16_t> p(screensize());
        for (size_t i = 0; i < p.size(); i++)
            p[i] = static_cast<uint16_t>(static_cast<uint32_t>(i) * 2654435761u >> 16);
        return p;
    }();
    return pixels;
}

// Toolkit state that outlives a run, as a fresh start has it, so that a run repeats.
void resetstate()
{
    ptr_twinbox.menupage = 0;
    ptr_twinbox.selectfirst = 0;
    ptr_twinbox.listselectfirst = 0;
    zt_keyboard_outkey(0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    install();
    if (size > 8192)
        return 0;
    const int blocks = zt_lowmem_getnbusedblock();
    zt_fuzzinput_start(data, size);
    resetstate();
    config c;
    for (uint8_t& b : c.b)
        b = static_cast<uint8_t>(std::max(zt_fuzzinput_takebyte(), 0));
    bound v;
    bindvalues(c, v);
    std::copy(pattern().begin(), pattern().end(), screenpixels());

    zt_twinboxmenu* menu = makemenu(c);
    const int flags = c.byte(15) >> 4 & 7;
    zt_tbitmap* client =
        zt_winbox_windowcreatebitmap("Rehearsal", 120 + c.byte(4) % 160, 60 + c.byte(7) % 120, menu,
                                     zt_winbox_getcolor1(), zt_winbox_getcolor2(), zt_winbox_getcolor3());
    const bool centred = (c.byte(15) & 0x80) != 0;
    zt_twbwindow* w = zt_winbox_windowcreate("Rehearsal", client, menu, static_cast<uint32_t>(flags),
                                             centred ? -1 : c.byte(13) - 64, centred ? -1 : c.byte(14) - 64);
    zt_fuzzmemory_check(w != nullptr);
    zt_tbitmap* icon = zt_winbox_createicon(c.byte(16) % 40);
    makecontrols(w, c, v, icon);
    zt_winbox_windowdisplay(w);

    windowphase(w, v);
    listphase(c);
    treephase(c);
    zt_winbox_windowkill(w);
    zt_bitmap_free(icon);
    zt_fuzzmemory_check(samescreen(pattern()));
    zt_fuzzmemory_checkreturned(blocks);
    return 0;
}
