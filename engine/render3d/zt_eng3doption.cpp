/*
 * Builds the install flags for the 3D pipeline from the caller's word and the options, installs
 * it, then applies clipping, field of view and background colour whatever the install returned.
 */
#include "engine/render3d/zt_eng3doption.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/render3d/zt_eng3d.hpp"

#include <cstdint>

namespace {
int optionvalue(const char* key) { return zt_field_getnamedkeyint(zt_sys_getfield(), key, -1); }
} // namespace

int zt_quindral_installeng3d(int flags)
{
    uint32_t word = static_cast<uint32_t>(flags);
    zt_tfield* field = zt_sys_getfield();
    // Another mode leaves the caller's wireframe bit as it was, so the option can add wireframe
    // but not remove it.
    if (zt_str_cmpcase(zt_field_getnamedkeyvalue(field, "render_mode"), "wireframe") == 0)
        word |= ZT_ENG3D_WIREFRAME;
    if (zt_str_cmpcase(zt_field_getnamedkeyvalue(field, "render_multichannel"), "0") == 0)
        word |= ZT_ENG3D_SINGLECHANNEL;
    // Every value but 0 sets the bit, negative ones included.
    if (optionvalue("render_highquality") != 0)
        word |= ZT_ENG3D_HIGHQUALITY;
    // The option can only take hardware rendering away.
    if (optionvalue("render_hardwarerender") == 0)
        word &= ~ZT_ENG3D_HARDWARE;
    if (optionvalue("render_hardwarestaticgeom") != 0)
        word |= ZT_ENG3D_STATICGEOM;
    if (optionvalue("render_hardwaredynamicgeom") != 0)
        word |= ZT_ENG3D_DYNAMICGEOM;
    const int result = zt_eng3d_install(word, optionvalue("render_facebuffer"));
    // The bounds are the last pixel indices: a 640 by 480 screen gives 639 and 479.
    zt_eng3d_setclipping(0, zt_screen_getsizex() - 1, 0, zt_screen_getsizey() - 1, optionvalue("render_farclipping"));
    zt_eng3d_setfov(optionvalue("render_fov"));
    // One option holds all three colour components, told apart by the last argument.
    zt_eng3d_setbackgroundcolor(zt_field_getnamedkeyint(field, "render_backgroundcolor", 1),
                                zt_field_getnamedkeyint(field, "render_backgroundcolor", 2),
                                zt_field_getnamedkeyint(field, "render_backgroundcolor", 3));
    return result;
}

void zt_quindral_uninstalleng3d() { zt_eng3d_uninstall(); }
