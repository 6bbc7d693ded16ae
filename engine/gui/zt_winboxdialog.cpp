/*
 * Builds each dialog from named controls on one window and drives it with the same cycle: display,
 * ask for the controls by name, then wait in one blocking event step whose press the next pass
 * sees. A plug-in hook is tried first in the dialogs that can be replaced, and when it runs no
 * window is made. The controls are bound by pointer to variables of the running dialog, so those
 * must outlive the window. The editors work on a copy and store it after their loop. The
 * zt_gwinbox functions at the end fetch script arguments, call the dialogs and write changed
 * values back.
 */
#include "engine/gui/zt_winboxdialog.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
constexpr const char kFile[] = "zt_winboxdialog.cpp";

// The request and the progress window show the last eight lines of the console ring.
constexpr int kFirstShownLine = ZT_WINBOX_CONSOLNBLINE - 8;

// The name must match the one the control was created with, letter for letter.
bool event(zt_twbwindow* window, const char* name) { return zt_winbox_windowtestressource(window, name) != 0; }

// One blocking event step; -1 when the window was closed.
int eventstep(zt_twbwindow* window)
{
    // The step needs somewhere to put the pointer position, but the dialogs ask for controls by
    // name and drop it.
    int x, y;
    return zt_winbox_windowtest(window, &x, &y);
}

void button(zt_twbwindow* window, const char* name, int x, int y, int shortcut = 0)
{
    // The name serves twice, as the key that event() looks up and as the caption.
    zt_winbox_windowcreatebuttonressource(window, name, name, nullptr, x, y, 0, 0, shortcut);
}

// Prints the last eight console lines inside the white box "Consol", each in its own colour.
void showconsollines(zt_twbwindow* window)
{
    // This sets the scroll position shared through ptr_twinbox, not one that belongs to the
    // dialog.
    ptr_twinbox.consolscroll = kFirstShownLine;
    const int left = zt_winbox_windowgetposxressource(window, "Consol") + 3;
    const int top = zt_winbox_windowgetposyressource(window, "Consol") + 3;
    char line[ZT_WINBOX_CONSOLLINESIZE + 1];
    for (int i = kFirstShownLine; i < ZT_WINBOX_CONSOLNBLINE; i++) {
        // The call answers the colour and fills in the text; ring index kFirstShownLine lands on
        // row 0 and the last index on row 7.
        const int colour = zt_winbox_getconsolline(static_cast<unsigned int>(i), line);
        zt_winbox_windowprint(window, line, left, top + (i - kFirstShownLine) * zt_winbox_getfontsizey(1), 1, colour);
    }
}
} // namespace

zt_twbwindow* zt_winbox_dialogcreate(const char* title, int sizex, int sizey, int x, int y)
{
    // Callers rely on this null to leave a dialog, or to skip its drawing, when there is no
    // toolkit.
    if (!zt_winbox_isinstalled())
        return nullptr;
    zt_tbitmap* client = zt_winbox_windowcreatebitmap(title, sizex, sizey, nullptr, ptr_twinbox.color1.value,
                                                      ptr_twinbox.color2.value, ptr_twinbox.color3.value);
    return zt_winbox_windowcreate(title, client, nullptr, zt_wbwindow_flagnone, x, y);
}

// ---------------------------------------------------------------------------------------------
// Request and progress window

int zt_winbox_request(const char* text, int x, int y)
{
    int result = 0;
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_REQUESTCB, &result, text, x, y))
        return result;
    // Without the toolkit no window could ever see Ok or Cancel: the request answers as in
    // console mode.
    if (zt_driver_isconsolemode() != 0 || !zt_winbox_isinstalled()) {
        zt_winbox_printconsol("Ok.");
        return 0;
    }
    // The text goes into the console ring, not into a control. showconsollines draws it from
    // there, so it has to be printed before the loop starts.
    zt_winbox_printconsol("");
    zt_winbox_printconsol(text);
    zt_twbwindow* window = zt_winbox_dialogcreate("Request", 286, 72, x, y);
    zt_winbox_windowcreatewhiteboxressource(window, "Consol", "", 2, 2, 280, 48, 0);
    button(window, "Cancel", 256, 60);
    zt_winbox_windowcreatelineressource(window, "Line", "", 2, 55, 284, 0);
    button(window, "Ok", 2, 60);
    // Closing the window from its header does not answer: only Ok and Cancel do.
    for (;;) {
        zt_winbox_windowdisplay(window);
        showconsollines(window);
        // Both tests read the press of the previous pass's event step; on the first pass there has
        // been none yet.
        const bool ok = event(window, "Ok");
        if (ok || event(window, "Cancel")) {
            zt_winbox_printconsol(ok ? "Ok." : "Cancel.");
            zt_winbox_windowkill(window);
            return ok ? 0 : -1;
        }
        eventstep(window);
    }
}

zt_twbwindow* zt_winbox_installprogress(int x, int y)
{
    // The answer is a pointer and not an int, so this hook is fetched, given its parameters and
    // run in separate calls instead of through zt_plugin_runhook.
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_WINBOX_INSTALLPROGRESSCB)) {
        zt_plugin_sethookparameters(x, y);
        return static_cast<zt_twbwindow*>(zt_plugin_callbackrunvoidfunction(hook));
    }
    zt_twbwindow* window = zt_winbox_dialogcreate("Progress", 286, 102, x, y);
    if (window == nullptr)
        return nullptr;
    zt_winbox_windowcreatewhiteboxressource(window, "Consol", "", 2, 50, 280, 48, 0);
    button(window, "Cancel", 256, 30);
    zt_winbox_windowcreateboxressource(window, "Progress", "", 12, 15, 256, 8, 0);
    zt_winbox_windowcreatelineressource(window, "Line", "", 2, 44, 284, 0);
    return window;
}

namespace {
// The percentage of a progress value of 256ths, in 64 bits so that no value overflows.
int percent(int value) { return static_cast<int>(static_cast<int64_t>(value) * 100 >> 8); }

// The bar of value 0 to 256 in the "Progress" box: the skin's column 0 starts it, column 1
// repeats, and column 2 ends it; 2 value pixels long, or 1 for value 1.
void progressbar(zt_twbwindow* window, int value)
{
    // These pixels follow from the "Progress" box at 12, 15 with height 8, at two pixels a layout
    // unit and a border of 2: 2 * 12 + 2 = 26, 2 * 15 + 2 = 32 and 2 * 8 = 16. Moving the box
    // means changing them too.
    constexpr int kLeft = 26, kTop = 32, kHeight = 16;
    auto column = [window](int x, int source) {
        zt_winbox_windowdrawbitmapblock(window, x, kTop, source, 0, 1, kHeight, ptr_twinbox.progressbar, 0, 255, 255,
                                        255, 255);
    };
    if (value > 0)
        column(kLeft, 0);
    // Value 3 draws column 0 at 26, column 1 from 27 to 30 and column 2 at 31, six pixels in all.
    // For values 0 and 1 the loop does not run.
    for (int x = kLeft + 1; x <= kLeft + 2 * value - 2; x++)
        column(x, 1);
    if (value > 1)
        column(kLeft + 2 * value - 1, 2);
}
} // namespace

void zt_winbox_progress(zt_twbwindow* window, const char* text, int flag, int value)
{
    int result;
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_PROGRESSCB, &result, window, text, flag, value))
        return;
    char line[ZT_STR_SIZE];
    if (zt_driver_isconsolemode() == 1) {
        // The console gets the value before it is clamped: 128 prints 50, and 512 prints 200.
        zt_str_inttodec(line, percent(value));
        zt_str_append(line, " per cent - ");
        zt_str_append(line, text);
        zt_winbox_printconsol(line);
    }
    // Console output does not end the call, so a window is still updated when there is one. A null
    // window is accepted because zt_winbox_installprogress can answer null.
    if (!zt_winbox_isinstalled() || window == nullptr)
        return;
    // The window is drawn first because the text, the bar and the console lines are put over it by
    // hand and are not controls.
    zt_winbox_windowdisplay(window);
    zt_winbox_windowprint(window, text, 8, 8, 2, ptr_twinbox.color4.value);
    // The hook and the console have already had the raw value; from here the bar must stay within
    // its 512 pixels.
    value = std::clamp(value, 0, 256);
    progressbar(window, value);
    zt_str_inttodec(line, percent(value));
    zt_str_append(line, "%");
    zt_winbox_windowprint(window, line, 256, 36, 2, ptr_twinbox.color0.value);
    showconsollines(window);
    // No event step follows in this function, so it presents what it drew itself.
    zt_screen_flush();
}

int zt_winbox_uninstallprogress(zt_twbwindow* window)
{
    int result = 0;
    // A host that supplies its own window from the install hook should take this hook as well,
    // since otherwise its pointer goes straight to zt_winbox_windowkill.
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_UNINSTALLPROGRESSCB, &result, window))
        return result;
    zt_winbox_windowkill(window);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// System window

namespace {
// What the system window shows; the inputs are bound to these and refreshed every pass.
struct systemfigures
{
    // The integer inputs take an int32_t pointer, hence the narrow type for figures that are
    // measured in 64 bits. The struct must stay in place while a window is bound to it.
    int32_t total, totalblock, freeblock, usedblock, free, allocated, largest, maxused, minfree, nbheap;
    char name[ZT_STR_SIZE], screenmode[ZT_STR_SIZE], version[ZT_STR_SIZE];
};

// Saturates instead of wrapping: 3221225472 bytes shows as 2147483647, not as a negative number.
int32_t figure(uint64_t value) { return static_cast<int32_t>(std::min<uint64_t>(value, INT32_MAX)); }

// The window's fields are inputs, but whatever is typed into one is overwritten here on the next
// pass.
void refresh(systemfigures& f)
{
    zt_str_copy(f.version, zt_quindral_getname());
    zt_str_copy(f.name, zt_driver_getmachinename());
    // The first number starts the text and the rest is appended, which gives for example "800 *
    // 600 * 32".
    zt_str_inttodec(f.screenmode, zt_screen_getsizex());
    zt_str_append(f.screenmode, " * ");
    zt_str_appenddec(f.screenmode, zt_screen_getsizey());
    zt_str_append(f.screenmode, " * ");
    zt_str_appenddec(f.screenmode, zt_screen_getbitpixel());
    // Total and free are read once, so that the allocated figure agrees with the two shown beside
    // it.
    const uint64_t total = zt_lowmem_gettotal(), free = zt_lowmem_getfree();
    f.nbheap = zt_lowmem_getnbheap();
    f.total = figure(total);
    f.freeblock = zt_lowmem_getnbfreeblock();
    f.usedblock = zt_lowmem_getnbusedblock();
    // Each count is widened before the addition, so the sum cannot overflow an int.
    f.totalblock = figure(static_cast<uint64_t>(f.freeblock) + static_cast<uint64_t>(f.usedblock));
    f.free = figure(free);
    // The figures are unsigned: without the test, a free amount above the total would wrap to a
    // huge number.
    f.allocated = figure(total > free ? total - free : 0);
    f.largest = figure(zt_lowmem_getlargest());
    f.maxused = figure(zt_lowmem_getmaxused());
    // The least free memory is derived from two maxima: a highest total of 1000 and a highest use
    // of 700 give 300, and a use above the total gives 0.
    const uint64_t highest = zt_lowmem_gettotalmax(), used = zt_lowmem_getmaxused();
    f.minfree = figure(highest > used ? highest - used : 0);
}

// The default of 10 characters is the number of digits in INT32_MAX, the largest value figure()
// can give.
void intinput(zt_twbwindow* w, const char* name, int x, int y, int32_t* value, int nbchar = 10)
{
    zt_winbox_windowcreateintinputressource(w, name, name, x, y, nbchar, 0, INT32_MAX, value, 0);
}

void textinput(zt_twbwindow* w, const char* name, int x, int y, char* text)
{
    zt_winbox_windowcreatecharinputressource(w, name, name, x, y, 48, text, 0);
}

// Every input is bound to a field of f, so f has to live until the window is killed.
zt_twbwindow* systemwindow(systemfigures& f)
{
    zt_twbwindow* w = zt_winbox_dialogcreate("Quindral Zt", 256, 231, -1, -1);
    if (w == nullptr)
        return nullptr;
    intinput(w, "Total memory", 2, 110, &f.total);
    intinput(w, "Total block", 140, 110, &f.totalblock);
    intinput(w, "Free block", 2, 122, &f.freeblock);
    intinput(w, "Allocated block", 140, 122, &f.usedblock);
    intinput(w, "Free memory", 2, 139, &f.free);
    zt_winbox_windowcreatelineressource(w, "line02", "", 2, 134, 254, 0);
    intinput(w, "Allocated memory", 140, 139, &f.allocated);
    // gauges() finds this box and the two below by name. Their 250 by 8 units hold a gauge of at
    // most 500 by 16 pixels.
    zt_winbox_windowcreateblackboxressource(w, "Freememory", "", 2, 151, 250, 8, 0);
    zt_winbox_windowcreatelineressource(w, "line01", "line01", 2, 105, 254, 0);
    intinput(w, "Largest block", 2, 164, &f.largest);
    zt_winbox_windowcreateblackboxressource(w, "Largestblock", "Largestblock", 2, 176, 250, 8, 0);
    intinput(w, "Max used memory", 2, 189, &f.maxused);
    zt_winbox_windowcreateblackboxressource(w, "Maxusedmemory", "Maxusedmemory", 2, 201, 250, 8, 0);
    zt_winbox_windowcreatelineressource(w, "line03", "line03", 2, 214, 254, 0);
    // Created directly rather than through button() because the padded caption differs from the
    // name that event() looks up.
    zt_winbox_windowcreatebuttonressource(w, "Ok", "  Ok  ", nullptr, 2, 219, 0, 0, 79);
    button(w, "Screen", 115, 219, 83);
    button(w, "Consol", 226, 219, 67);
    textinput(w, "System name", 2, 81, f.name);
    textinput(w, "Screen mode", 2, 93, f.screenmode);
    zt_winbox_windowcreatelineressource(w, "line00", "line00", 2, 64, 254, 0);
    zt_winbox_windowcreateinvisiblebuttonressource(w, "Quindral", "", ptr_twinbox.logo, 1, 1, 256, 62, 0);
    textinput(w, "Version", 2, 69, f.version);
    intinput(w, "Min free memory", 140, 189, &f.minfree);
    // This field has no caption of its own; the separate "Heap" text beneath it labels it.
    zt_winbox_windowcreateintinputressource(w, "Nbheap", "", 109, 110, 4, 0, INT32_MAX, &f.nbheap, 0);
    zt_winbox_windowcreatetextressource(w, "Heap", "Heap", 112, 122, 0);
    return w;
}

// A gauge inside a black box: white for the part of total that is free. A total of 0 draws
// nothing, and a use beyond the total fills the gauge.
void gauge(zt_twbwindow* w, const char* box, uint64_t used, uint64_t total)
{
    if (total == 0)
        return;
    // The used part is scaled to 250 units and the rest is drawn at two pixels a unit: 100 used of
    // 500 gives u = 50 and a white bar of 400 pixels. The clamp keeps the width from going
    // negative.
    const int u = std::clamp(zt_str_floattoint(250.0f * static_cast<float>(used) / static_cast<float>(total)), 0, 250);
    const zt_twinboxcolor& c = ptr_twinbox.color4;
    zt_winbox_windowdrawbox(w, zt_winbox_windowgetposxressource(w, box) + 2,
                            zt_winbox_windowgetposyressource(w, box) + 2, 2 * (250 - u), 16, 255, c.red, c.green,
                            c.blue, 0, 255, 255, 255, 255);
}

void gauges(zt_twbwindow* w)
{
    const uint64_t total = zt_lowmem_gettotal(), free = zt_lowmem_getfree(), largest = zt_lowmem_getlargest();
    gauge(w, "Freememory", total > free ? total - free : 0, total);
    // The function takes a used amount, so everything but the largest block is passed and the
    // white part shows that block's share.
    gauge(w, "Largestblock", total > largest ? total - largest : 0, total);
    // The highest use is measured against the highest total, not the current one.
    gauge(w, "Maxusedmemory", zt_lowmem_getmaxused(), zt_lowmem_gettotalmax());
}

// What ended a pass of the system window.
enum class systemanswer
{
    none,
    close,
    screen,
    consol,
};

// The figures are refreshed before the display so that it shows them, and the gauges are drawn
// after it because they lie over the boxes. The event step comes last, and its press is answered
// on the next pass.
systemanswer systempass(zt_twbwindow* w, systemfigures& f)
{
    refresh(f);
    zt_winbox_windowdisplay(w);
    gauges(w);
    if (event(w, "Ok"))
        return systemanswer::close;
    if (event(w, "Screen"))
        return systemanswer::screen;
    if (event(w, "Consol"))
        return systemanswer::consol;
    return eventstep(w) == -1 ? systemanswer::close : systemanswer::none;
}
} // namespace

int zt_winbox_system()
{
    int result;
    // Only whether the hook ran matters; its result is dropped.
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_SYSTEMCB, &result))
        return 0;
    // Declared outside the loop because each window made below is bound to these fields.
    systemfigures f{};
    for (;;) {
        // The window is made afresh on each round, so after a change of screen mode it is laid out
        // and centred anew.
        zt_twbwindow* w = systemwindow(f);
        if (w == nullptr)
            return 0;
        systemanswer answer;
        while ((answer = systempass(w, f)) == systemanswer::none) {}
        // The window is killed before the console or the mode list opens, so two dialogs are never
        // up together here.
        zt_winbox_windowkill(w);
        if (answer == systemanswer::close)
            return 0;
        if (answer == systemanswer::consol) {
            zt_winbox_consol(-1, -1);
            continue;
        }
        // A negative answer means no choice was made: the mode stays and the system window opens
        // again.
        const int mode = zt_winbox_screenselect(-1, -1);
        if (mode >= 0)
            zt_screen_setmode(0, 0, 0, mode, "");
    }
}

int zt_winbox_screenselect(int x, int y)
{
    char line[ZT_STR_SIZE];
    for (int i = 0; i < zt_screen_getnbmode(); i++) {
        zt_str_inttodec(line, zt_screen_getmodesizex(i));
        zt_str_append(line, " * ");
        zt_str_appenddec(line, zt_screen_getmodesizey(i));
        zt_str_append(line, " * ");
        zt_str_appenddec(line, zt_screen_getmodebitpixel(i));
        zt_str_append(line, " ");
        zt_str_append(line, zt_screen_getmodedrivername(i));
        // One entry is added for each mode, in mode order, since the selector's answer is used as
        // the mode's number. Skipping a mode here would shift the numbers after it.
        zt_winbox_addselect(0, line, 0);
    }
    return zt_winbox_select("Select video mode", nullptr, nullptr, x, y, 1);
}

// ---------------------------------------------------------------------------------------------
// Editors

namespace {
// The loop of the integer and float editors: Ok and closing the window keep the copy, Cancel
// puts the original back and shows it; pass runs before every display.
template <class T, class Pass>
void valueloop(zt_twbwindow* w, T& copy, const T& original, Pass pass)
{
    for (;;) {
        // The buttons are tested before pass() and the display, so a press is answered before
        // anything else changes the copy. A value typed in one step is converted by pass() before
        // the next step can bring an Ok.
        if (event(w, "Ok"))
            return;
        if (event(w, "Cancel")) {
            copy = original;
            zt_winbox_windowdisplay(w);
            return;
        }
        pass();
        zt_winbox_windowdisplay(w);
        if (eventstep(w) == -1)
            return;
    }
}
} // namespace

int zt_winbox_modify(const char* title, int32_t* value, int min, int max, int x, int y)
{
    int result;
    // The title is parameter 0 and the value parameter 1; the hook changes the value there and it
    // is read back from the same place.
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_MODIFYCB, &result, title, *value, min, max, x, y)) {
        *value = zt_plugin_callbackgetintparameter(1);
        return *value;
    }
    zt_twbwindow* w = zt_winbox_dialogcreate(title, 136, 26, x, y);
    if (w == nullptr)
        return 0;
    int32_t copy = *value;
    zt_winbox_windowcreateintinputressource(w, "Value", "", 2, 2, 32, min, max, &copy, 0);
    button(w, "Ok", 3, 14);
    button(w, "Cancel", 106, 14);
    // The integer input writes straight into copy, so there is nothing to convert between steps.
    valueloop(w, copy, *value, [] {});
    *value = copy;
    zt_winbox_windowkill(w);
    return 0;
}

void zt_winbox_floatmodify(const char* title, float* value, int x, int y, float min, float max)
{
    int result;
    // The hook gets min and max before x and y, the reverse of this function's own order.
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_FLOATMODIFYCB, &result, title, *value, min, max, x, y)) {
        *value = zt_plugin_callbackgetfloatparameter(1);
        return;
    }
    zt_twbwindow* w = zt_winbox_dialogcreate("Float modifier", 136, 26, x, y);
    if (w == nullptr)
        return;
    float copy = *value;
    char text[ZT_STR_SIZE];
    // The control edits this text, while copy holds the number that will be stored; the lambda
    // below carries changes from one to the other.
    zt_str_floattodec(text, copy);
    button(w, "Ok", 3, 14);
    button(w, "Cancel", 106, 14);
    zt_winbox_windowcreatecharinputressource(w, "Value", "", 2, 1, 32, text, 0);
    // A typed value is clamped and shown as the float it became.
    valueloop(w, copy, *value, [&] {
        // Until the field is used the number is neither clamped nor passed through its text form,
        // so an untouched value keeps its exact bits.
        if (!event(w, "Value"))
            return;
        copy = zt_str_dectofloat(text);
        // With a range of 0 to 1, a typed 3 becomes 1. If min lies above max, max wins because it
        // is applied last.
        copy = copy < min ? min : copy;
        copy = copy > max ? max : copy;
        zt_str_floattodec(text, copy);
    });
    *value = copy;
    zt_winbox_windowkill(w);
}

namespace {
using createinput = void (*)(zt_twbwindow*, const char*, const char*, int, int, int, char*, int);

// The text and password editors: a copy of at most 511 characters is edited and copied back.
void textmodify(int hookslot, createinput create, const char* title, char* text, int x, int y)
{
    int result;
    // The hook receives the caller's buffer and edits it in place, so nothing is copied back.
    if (zt_plugin_runhook(hookslot, &result, title, text, x, y))
        return;
    zt_twbwindow* w = zt_winbox_dialogcreate(title, 264, 26, x, y);
    if (w == nullptr)
        return;
    char copy[ZT_STR_SIZE];
    zt_str_copy(copy, text);
    create(w, "Name", "", 2, 2, 64, copy, 0);
    button(w, "Ok", 2, 14);
    button(w, "Cancel", 234, 14);
    for (;;) {
        zt_winbox_windowdisplay(w);
        zt_winbox_windowtestressource(w, "Name");
        if (event(w, "Ok"))
            break;
        if (event(w, "Cancel")) {
            // The caller's text is still the original here, because the edit is stored only after
            // the loop.
            zt_str_copy(copy, text);
            zt_winbox_windowdisplay(w);
        }
        if (eventstep(w) == -1)
            break;
    }
    zt_str_copy(text, copy);
    zt_winbox_windowkill(w);
}
} // namespace

void zt_winbox_stringmodify(const char* title, char* text, int x, int y)
{
    textmodify(ZT_PLUGIN_WINBOX_STRINGMODIFYCB, zt_winbox_windowcreatecharinputressource, title, text, x, y);
}

void zt_winbox_passwordmodify(const char* title, char* text, int x, int y)
{
    // Differs from the plain text editor only in the hook slot and in the kind of input created.
    textmodify(ZT_PLUGIN_WINBOX_PASSWORDMODIFYCB, zt_winbox_windowcreatecharpasswordinputressource, title, text, x, y);
}

void zt_winbox_idmodify(const char* title, uint32_t* value, int x, int y)
{
    int result;
    // The bits come back as an int; the cast keeps all 32 of them, the top one included.
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_IDMODIFYCB, &result, title, *value, x, y)) {
        *value = static_cast<uint32_t>(zt_plugin_callbackgetintparameter(1));
        return;
    }
    zt_twbwindow* w = zt_winbox_dialogcreate(title, 130, 101, x, y);
    if (w == nullptr)
        return;
    int32_t copy = static_cast<int32_t>(*value);
    for (int b = 0; b < 32; b++) {
        // The name is the bit number in two digits, and the boxes stand four to a row: bit 7 is
        // "07" at x = 2 + 32 * 3 = 98, y = 2 + 10 = 12.
        const char name[3] = {static_cast<char>('0' + b / 10), static_cast<char>('0' + b % 10), 0};
        // All 32 boxes are bound to the same copy and differ in their mask, so each toggles its
        // own bit.
        zt_winbox_windowcreatecheckboxressource(w, name, name, 2 + 32 * (b % 4), 2 + 10 * (b / 4), 1u << b, 0, &copy,
                                                0);
    }
    zt_winbox_windowcreatelineressource(w, "Name", "", 2, 83, 128, 0);
    const struct
    {
        const char* name;
        int x;
    } buttons[] = {{"Ok", 1}, {"Cancel", 100}, {"None", 22}, {"All", 45}, {"Invert", 64}};
    for (const auto& b : buttons)
        button(w, b.name, b.x, 89);
    for (;;) {
        zt_winbox_windowdisplay(w);
        if (event(w, "Ok"))
            break;
        const char* names[] = {"Cancel", "None", "All", "Invert"};
        for (int i = 0; i < 4; i++)
            if (event(w, names[i])) {
                // The entries stand in the order of names above. They are computed from the
                // current copy: Invert turns 0x0000000F into 0xFFFFFFF0, and Cancel takes the
                // caller's value, which is still unchanged.
                const uint32_t edits[] = {*value, 0, 0xFFFFFFFFu, ~static_cast<uint32_t>(copy)};
                copy = static_cast<int32_t>(edits[i]);
                zt_winbox_windowdisplay(w);
            }
        if (eventstep(w) == -1)
            break;
    }
    *value = static_cast<uint32_t>(copy);
    zt_winbox_windowkill(w);
}

// ---------------------------------------------------------------------------------------------
// Script bindings

int zt_gwinbox_request()
{
    return zt_winbox_request(zt_tvekstringargument(0).text, zt_vek_argumentint(1), zt_vek_argumentint(2));
}

void* zt_gwinbox_installprogress() { return zt_winbox_installprogress(zt_vek_argumentint(0), zt_vek_argumentint(1)); }

int zt_gwinbox_progress()
{
    // A null window makes the binding answer 0 without drawing.
    auto* w = zt_vek_requiredargument<zt_twbwindow>(0, kFile, __LINE__);
    if (w != nullptr)
        zt_winbox_progress(w, zt_tvekstringargument(1).text, zt_vek_argumentint(2), zt_vek_argumentint(3));
    return 0;
}

int zt_gwinbox_uninstallprogress()
{
    if (auto* w = zt_vek_requiredargument<zt_twbwindow>(0, kFile, __LINE__))
        zt_winbox_uninstallprogress(w);
    return 0;
}

int zt_gwinbox_system() { return zt_winbox_system(); }

int zt_gwinbox_screenselect() { return zt_winbox_screenselect(zt_vek_argumentint(0), zt_vek_argumentint(1)); }

int zt_gwinbox_modify()
{
    // The script's argument is copied, edited and written back to the same slot; without a toolkit
    // the same value is written.
    int32_t value = zt_vek_argumentint(1);
    zt_winbox_modify(zt_tvekstringargument(0).text, &value, zt_vek_argumentint(2), zt_vek_argumentint(3),
                     zt_vek_argumentint(4), zt_vek_argumentint(5));
    zt_vek_setargumentint(1, value);
    return 0;
}

int zt_gwinbox_idmodify()
{
    auto value = static_cast<uint32_t>(zt_vek_argumentint(1));
    zt_winbox_idmodify(zt_tvekstringargument(0).text, &value, zt_vek_argumentint(2), zt_vek_argumentint(3));
    zt_vek_setargumentint(1, static_cast<int>(value));
    return 0;
}

namespace {
// The line comes from the calling binding, so that a report names that binding and not this
// helper. The text is edited in the script's own buffer, which must have the size the editors
// expect.
int textbinding(int line, void (*modify)(const char*, char*, int, int))
{
    if (auto* text = zt_vek_requiredargument<char>(1, kFile, line))
        modify(zt_tvekstringargument(0).text, text, zt_vek_argumentint(2), zt_vek_argumentint(3));
    return 0;
}
} // namespace

int zt_gwinbox_stringmodify() { return textbinding(__LINE__, zt_winbox_stringmodify); }
int zt_gwinbox_passwordmodify() { return textbinding(__LINE__, zt_winbox_passwordmodify); }
