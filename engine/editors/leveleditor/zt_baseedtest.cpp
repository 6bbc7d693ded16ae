// Trying a level base from the editor: the test run plays it as the game would, scripts and all,
// until the level quits or Escape (the keyboard's logical key 0 during the run); the free-flight
// view shows it without its game logic while the mouse flies the editor camera. Two bindings copy
// the camera between the editor and a base.
#include "engine/editors/leveleditor/zt_baseed.hpp"

#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/editors/leveleditor/zt_baseedscenework.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_eng3doption.hpp"
#include "engine/script/zt_vekbind.hpp"

using namespace zt_baseedbind;

namespace {

constexpr const char kFastRendering[] = "baseeditor_fastrendering";
constexpr int32_t kHardware = 32;
constexpr int kEscape = 27;
constexpr int kStopKey = 0;
constexpr int32_t kRunning = -1;
constexpr int kFlightCollision = 1;
constexpr int kWorldAndActors = 3;
constexpr float kFlightRadius = 50.0f;

// Plays frames until the level quits or the stop key is down; at least one frame is played.
void play(zt_tbase* base)
{
    const int translation = ptr_tkeyboard.translation[kStopKey];
    zt_keyboard_settranslation(kStopKey, kEscape);
    while (zt_base_manage(base) == kRunning && zt_keyboard_getkey(kStopKey) == 0) {}
    zt_keyboard_settranslation(kStopKey, translation);
}

void showactors(zt_tbase* base)
{
    for (int32_t a = 0; a < zt_base_getnbactor(base); a++)
        zt_actor_setdisplayon(zt_base_getindexedactor(base, a));
}

void flyframe(zt_tbase* base, zt_tbaseedflight* flight, int key)
{
    const int32_t t = zt_driver_gettimer();
    zt_baseed_flysteer(flight, key, t, zt_driver_getftimer());
    ptr_tbaseed.cameraang[0] += (flight->pitch * t) >> 6;
    ptr_tbaseed.cameraang[1] += (flight->yaw * t) >> 6;
    float* c = ptr_tbaseed.camerapos;
    if (flight->collision) {
        float nx, ny, nz;
        zt_base_testcol3dsphere(base, kFlightCollision, &c[0], &c[1], &c[2], &nx, &ny, &nz, kWorldAndActors, c[0], c[1],
                                c[2], kFlightRadius);
    }
    zt_baseed_updatecamera(base);
    zt_base_startdisplay(base);
    zt_base_enddisplay(base);
    zt_eng3d_flush();
    zt_eng3d_clearscreen();
}

} // namespace

// The base installs with its script classes: the fast rendering switch, which would skip them in
// the editor, is off during the run and set back to "1" afterwards when it was on.
void zt_baseed_test(zt_tbase* base)
{
    if (base == nullptr || zt_base_getworld3d(base) == nullptr)
        return;
    zt_tfield* options = zt_sys_getfield();
    const int fast = zt_field_getnamedkeyint(options, kFastRendering, -1);
    zt_field_setnamedkeyvalue(options, kFastRendering, "0");
    zt_baseed_seteditmode(2);
    zt_driver_settimer();
    zt_keyboard_install();
    zt_sound_init();
    zt_quindral_installeng3d(kHardware);
    zt_base_install(base);
    play(base);
    zt_base_uninstall(base);
    zt_eng3d_uninstall();
    zt_sound_reset();
    zt_keyboard_uninstall();
    zt_driver_resettimer();
    zt_baseed_seteditmode(0);
    if (fast != 0)
        zt_field_setnamedkeyvalue(options, kFastRendering, "1");
}

// Without a base the editor's world, else its scene, is flown through instead.
void zt_baseed_testbase(zt_tbase* base)
{
    if (base == nullptr) {
        if (ptr_tbaseed.world3d != nullptr)
            zt_baseed_testworld3d(ptr_tbaseed.world3d);
        else if (ptr_tbaseed.scn3d != nullptr)
            zt_baseed_testscn3d(ptr_tbaseed.scn3d);
        return;
    }
    if (zt_base_getworld3d(base) == nullptr)
        return;
    zt_baseed_seteditmode(1);
    zt_sound_init();
    zt_quindral_installeng3d(kHardware);
    zt_base_install(base);
    showactors(base);
    zt_tbaseedflight flight{};
    int key = 0;
    do {
        key = zt_keyboard_inkey();
        flyframe(base, &flight, key);
    } while (!zt_baseed_escape(key));
    zt_base_uninstall(base);
    zt_eng3d_uninstall();
    zt_sound_reset();
    zt_baseed_seteditmode(0);
}

// ---------------------------------------------------------------------------------------------
// Script bindings.

int zt_gbaseed_aquirecamera() { return onbase<zt_baseed_aquirecamera>(__LINE__); }
int zt_gbaseed_updatecamera() { return onbase<zt_baseed_updatecamera>(__LINE__); }

int zt_gbaseed_testbase() { return onbase<zt_baseed_testbase>(__LINE__); }

int zt_gbaseed_test() { return onbase<zt_baseed_test>(__LINE__); }
