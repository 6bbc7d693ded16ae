#include "engine/gui/zt_winboxselectcolor.hpp"

#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
// One component: its scroller, its input and its row, in layout units.
struct component
{
    const char* scroller;
    const char* input;
    int row;
};

constexpr component kComponents[4] = {
    {"alpha0", "Alpha", 135},
    {"red0", "Red", 155},
    {"green0", "Green", 175},
    {"blue0", "Blue", 195},
};

// The controls' area in client pixels, ends included: a click there picks no colour.
bool incontrols(int x, int y) { return x >= 400 && x <= 698 && y >= 254 && y <= 418; }

// The window is the colour chart at twice its size.
zt_twbwindow* pickerwindow()
{
    zt_tbitmap* chart = zt_bitmap_copy(ptr_twinbox.colorpck);
    zt_bitmap_changesize(chart, 2 * zt_bitmap_getsizex(chart), 2 * zt_bitmap_getsizey(chart));
    return zt_winbox_windowcreate("Select color", chart, nullptr, zt_wbwindow_flagnone, -1, -1);
}

// A press outside the controls takes the colour of the screen pixel under the pointer.
void pick(const zt_twbwindow* w, int32_t* copies)
{
    const int px = zt_mouse_getposx(), py = zt_mouse_getposy();
    if (zt_mouse_getleftbutton() != 1 || incontrols(px - w->posx - w->headsizex, py - w->posy - w->headsizey))
        return;
    zt_screen_getpixel(px, py, &copies[1], &copies[2], &copies[3]);
}
} // namespace

int zt_winbox_selectcolor(int32_t* alpha, int32_t* red, int32_t* green, int32_t* blue)
{
    int result = 0;
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_SELECTCOLORCB, &result, alpha, red, green, blue))
        return result;
    // Without the chart skin there is no window to show.
    if (!zt_winbox_isinstalled() || ptr_twinbox.colorpck == nullptr)
        return 0;
    int32_t* values[4] = {alpha, red, green, blue};
    int32_t copies[4] = {*alpha, *red, *green, *blue};
    int32_t first = 0, end = 256;
    zt_twbwindow* w = pickerwindow();
    for (int i = 0; i < 4; i++) {
        const component& c = kComponents[i];
        zt_winbox_windowcreatehscrollerressource(w, c.scroller, c.scroller, 215, c.row, &first, &end, 5, values[i],
                                                 &copies[i], 0);
        zt_winbox_windowcreateintinputressource(w, c.input, c.input, 300, c.row, 3, 0, 255, &copies[i], 0);
    }
    zt_mouse_setleftbutton(2);
    for (int x, y;;) {
        zt_winbox_windowdisplay(w);
        zt_winbox_windowdrawbox(w, 368, 262, 28, 22, 255, *red, *green, *blue, 0, 255, 255, 255, 255);
        pick(w, copies);
        zt_mouse_displaydynamic();
        if (zt_winbox_windowtestdynamic(w, &x, &y) == -1)
            break;
    }
    zt_winbox_windowkill(w);
    return 0;
}

int zt_gwinbox_selectcolor()
{
    int32_t values[4];
    for (int i = 0; i < 4; i++)
        values[i] = zt_vek_argumentint(i);
    zt_winbox_selectcolor(&values[0], &values[1], &values[2], &values[3]);
    for (int i = 0; i < 4; i++)
        zt_vek_setargumentint(i, values[i]);
    return 0;
}
