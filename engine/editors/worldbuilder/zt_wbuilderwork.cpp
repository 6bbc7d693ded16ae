// The helpers shared by the world builder's commands: the edition-mode guard, the pick lists of
// the banks, the lights' wrappers, the editor camera and the 3D frame of a modal view.
#include "engine/editors/worldbuilder/zt_wbuilderwork.hpp"

#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_eng3doption.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace zt_wbuilderwork {

bool editing()
{
    if ((ptr_twbuilder.flags & ZT_WBUILDER_EDITION) != 0)
        return true;
    zt_winbox_request("World builder must be in edition mode!", -1, -1);
    return false;
}

// An empty bank entry shows as an empty line.
int choosemodel(const char* title)
{
    return choose(title, ptr_twbuilder.nbmodel, [](int i) {
        return ptr_twbuilder.models[i] != nullptr ? zt_scn3d_getname(ptr_twbuilder.models[i]) : "";
    });
}

int chooselight(const char* title)
{
    return choose(title, ptr_twbuilder.nblight, [](int i) { return ptr_twbuilder.lights[i].name; });
}

void releasewrappers()
{
    for (int32_t i = 0; i < ptr_twbuilder.nblight; i++) {
        zt_tlight& light = ptr_twbuilder.lights[i];
        if (light.parentclass == nullptr)
            continue;
        if (light.parentclassfree != nullptr)
            light.parentclassfree(light.parentclass);
        light.parentclass = nullptr;
        light.parentclassfree = nullptr;
    }
}

void openview()
{
    zt_quindral_installeng3d(0);
    zt_sound_init();
}

void closeview()
{
    zt_sound_reset();
    zt_eng3d_uninstall();
}

void lendcontent(zt_tbase* base)
{
    zt_wbuilder_installdisplay(base);
    zt_base_install(base);
    zt_baseed_updatecamera(base);
    for (int32_t i = 0; i < zt_base_getnbactor(base); i++)
        zt_actor_setdisplayon(zt_base_getindexedactor(base, i));
}

void takecontent(zt_tbase* base)
{
    zt_base_uninstall(base);
    zt_wbuilder_uninstalldisplay(base);
}

void updateview(zt_tbase* base)
{
    openview();
    lendcontent(base);
    zt_eng3d_clearscreen();
    zt_baseed_display(base);
    takecontent(base);
    closeview();
}

} // namespace zt_wbuilderwork
