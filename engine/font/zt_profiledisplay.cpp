#include "engine/font/zt_profiledisplay.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/font/zt_fontprint.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/render3d/zt_renderfast.hpp"
#include "engine/render3d/zt_renderprimitive.hpp"

namespace {
// The overlay's boxes: 10 pixels high, blended by their alpha.
constexpr int kBarHeight = 10;
constexpr int kLineHeight = 12;
// The frame-time bar spans the overlay at 40 ms; a longer frame shows 40 ms of it in red.
constexpr int kBarMilliseconds = 40;
// The display line buffer of zt_profile_generatedisplaystring.
constexpr int kLineSize = 512;

// Where the 2D overlays draw their boxes: the left edge, the width of a full bar and the alpha
// of the green time bars.
struct zt_tprofileoverlay
{
    int x;
    float width;
    int greenalpha;
};

void bar(const zt_tprofileoverlay& overlay, int y, float width, int red, int green, int blue, int alpha)
{
    zt_screen_drawbox(overlay.x, y, zt_str_floattoint(width), kBarHeight, alpha, red, green, blue, 8, 255, 255, 255,
                      255);
}

void frametimebar(const zt_tprofileoverlay& overlay, int y)
{
    const int t = zt_profile_getelementvalue(ZT_PROFILE_TIMER);
    if (t <= kBarMilliseconds) {
        bar(overlay, y, overlay.width * static_cast<float>(t) / kBarMilliseconds, 255, 255, 0, 128);
        return;
    }
    bar(overlay, y, overlay.width, 255, 255, 0, 128);
    bar(overlay, y, kBarMilliseconds * overlay.width / static_cast<float>(t), 255, 0, 0, 128);
}

// The boxes of element i's line at y: the frame-time bar on the frame-rate line and the share of
// the frozen frame for a time element.
void elementbars(const zt_tprofileoverlay& overlay, int i, int32_t frame, int y)
{
    if (i == ZT_PROFILE_FPS)
        frametimebar(overlay, y);
    const zt_tprofileelement* e = zt_profile_getelement(i);
    if (e->type == ZT_PROFILE_TYPETIME && frame != 0)
        bar(overlay, y, overlay.width * static_cast<float>(e->shownvalue) / static_cast<float>(frame), 0, 255, 0,
            overlay.greenalpha);
}

// The first font printed as 3D quads (types 2 and 3), or null.
zt_tfont* materialfont()
{
    for (zt_tfont* font = zt_font_getindexedfont(0); font != nullptr; font = zt_font_getnextfont(font))
        if (zt_font_gettype(font) == 2 || zt_font_gettype(font) == 3)
            return font;
    return nullptr;
}

// A bar of the font overlay: a flat blended sprite of width w (screen units) starting at the
// left edge, centred on the line's middle at the platform's near depth.
void spritebar(float width, float middle, float height, int red, int green, int blue)
{
    zt_render_shader(0, 0, 128, red, green, blue, 3);
    zt_render_sprite(width / 2.0f, middle, zt_driver_getznearlimit(), width, height);
}
} // namespace

// One line per element: its bars, then its display line in the toolkit's font 1.
void zt_profiledisplay_display2d()
{
    zt_profile_lock();
    const int32_t frame = zt_profile_refreshframe();
    const zt_tprofileoverlay overlay{0, static_cast<float>(zt_screen_getsizex()), 64};
    char line[kLineSize];
    int y = 2;
    for (int i = 0; i < zt_profile_getnbelement(); i++, y += kLineHeight) {
        elementbars(overlay, i, frame, y);
        zt_winbox_printfont(zt_profile_generatedisplaystring(i, line), 2, y, 1, zt_winbox_getcolor4());
    }
    zt_profile_unlock();
}

// The 2D overlay inside the 3D clipping rectangle, one line of the pipeline's debug text each.
void zt_profiledisplay_fastdisplay3d()
{
    zt_profile_lock();
    const int32_t frame = zt_profile_refreshframe();
    const auto& e = ptr_teng3d;
    const zt_tprofileoverlay overlay{e.xmin, e.fxmax - e.fxmin, 128};
    char line[kLineSize];
    for (int i = 0; i < zt_profile_getnbelement(); i++) {
        elementbars(overlay, i, frame, e.debugtextcursor + e.ymin + 2);
        zt_render_fastprint(zt_profile_generatedisplaystring(i, line), 0xFFFF);
    }
    zt_profile_unlock();
}

// The overlay as 3D sprites and font quads in the pipeline's screen units (256 across), for an
// open 3D frame; nothing without a font printed as 3D quads.
void zt_profiledisplay_display3d()
{
    zt_tfont* font = materialfont();
    if (font == nullptr)
        return;
    const float h = zt_font_getscreensizey(font);
    const int32_t frame = zt_profile_refreshframe();
    zt_profile_lock();
    char line[kLineSize];
    for (int i = 0; i < zt_profile_getnbelement(); i++) {
        const float top = static_cast<float>(i) * h;
        zt_font_strprint(font, zt_profile_generatedisplaystring(i, line), 255, 255, 255, 255, 0.0f, top);
        const float middle = top + (h - 1.0f) / 2.0f;
        if (i == ZT_PROFILE_FPS) {
            const int t = zt_profile_getelementvalue(ZT_PROFILE_TIMER);
            if (t > kBarMilliseconds) {
                spritebar(10240.0f / static_cast<float>(t), middle, h - 1.0f, 255, 0, 0);
                spritebar(256.0f, middle, h - 1.0f, 255, 255, 0);
            } else {
                spritebar(256.0f * static_cast<float>(t) / kBarMilliseconds, middle, h - 1.0f, 255, 255, 0);
            }
        }
        const zt_tprofileelement* e = zt_profile_getelement(i);
        if (e->type == ZT_PROFILE_TYPETIME && frame != 0)
            spritebar(256.0f * static_cast<float>(e->shownvalue) / static_cast<float>(frame), middle, h - 1.0f, 0, 255,
                      0);
    }
    zt_profile_unlock();
}
