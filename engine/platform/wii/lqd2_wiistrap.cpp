// The strap screens: two full-screen pictures in the system language, faded in and out, shown
// for fixed times of frame time and skipped by any button of pad 0 (not during the first 1,200
// ms). A picture missing from the disc is skipped: the screen stays black for its time, so the
// sequence keeps its length.
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/platform/zt_joystick.hpp"

namespace {
constexpr int kFade = 500;
constexpr int kShow = 5000;
constexpr int kNoSkip = 1200;

const char* const kLanguages[] = {"japanese", "english", "german",  "french",  "spanish",
                                  "italian",  "dutch",   "chinese", "chinese", "korean"};

zt_tbitmap* loadstrap(char letter, int language)
{
    const char* suffix = language >= 0 && language <= 9 ? kLanguages[language] : "english";
    char name[64] = "wii/strapa_";
    name[9] = letter;
    int n = 11;
    for (int i = 0; suffix[i] != 0; i++)
        name[n++] = suffix[i];
    for (const char* e = ".pkd"; *e != 0; e++)
        name[n++] = *e;
    name[n] = 0;
    zt_tbitmap* picture = zt_bitmap_load(name);
    zt_bitmap_crunch(picture, 0);
    zt_bitmap_changesize(picture, zt_screen::getsizex(), zt_screen::getsizey());
    return picture;
}

bool pressed()
{
    for (int b = 0; b <= 8; b++)
        if (zt_joystick::getbutton(0, b) != 0)
            return true;
    return false;
}

void fade(zt_tbitmap* picture, bool in)
{
    for (int t = 0; t < kFade; t += zt_driver_gettimer()) {
        int level = t * 255 / kFade;
        int factor = in ? level : 255 - level;
        zt_screen::clear();
        zt_screen_drawbitmap(0, 0, picture, 1, 255, factor, factor, factor);
        zt_screen::flush();
    }
}

// Shows a picture for up to 5,000 ms; true when a button ended it.
bool show(zt_tbitmap* picture, int noskip)
{
    zt_screen::clear();
    zt_screen_drawbitmap(0, 0, picture, 0, 255, 255, 255, 255);
    for (int t = 0; t < kShow;) {
        zt_screen::flush();
        t += zt_driver_gettimer();
        if (t > noskip && pressed())
            return true;
    }
    return false;
}
} // namespace

void zt_lowdriver::displaysplashscreen()
{
    zt_driver_extsetint(zt_driverext_homemenuenable, 0);
    zt_tlowmemheap* previous = zt_lowmem::getprimaryheap();
    if (ptr_tlowdriverglobal.mem1customheap != nullptr)
        zt_lowmem::setprimaryheap(ptr_tlowdriverglobal.mem1customheap);
    int language = zt_driver_extgetint(zt_driverext_language);
    zt_tbitmap* a = loadstrap('a', language);
    zt_tbitmap* b = loadstrap('b', language);
    zt_driver_settimer();
    fade(a, true);
    zt_tbitmap* last = a;
    bool skipped = show(a, kNoSkip);
    zt_tbitmap* order[3] = {b, a, b};
    for (int i = 0; i < 3 && !skipped; i++) {
        last = order[i];
        skipped = show(last, 0);
    }
    fade(last, false);
    zt_screen::clear();
    zt_screen::flush();
    zt_driver_resettimer();
    zt_bitmap_free(a);
    zt_bitmap_free(b);
    zt_lowmem::setprimaryheap(previous);
    zt_driver_extsetint(zt_driverext_homemenuenable, 1);
}
