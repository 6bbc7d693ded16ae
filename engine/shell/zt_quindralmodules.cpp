/*
 * Gathers the registration functions of the engine's modules, from language bindings through
 * rendering, level and media code to the editors, into one constant table and hands that table to
 * the script tools layer. The included headers supply the functions that the table names, so a
 * module takes part here only when its header is included and its function has an entry. Control
 * enters through the single public function, which passes the table's address and length to
 * zt_vektools_setmodules and calls none of the entries itself. The table is private to this
 * translation unit, so other code gets at it through that pointer and count.
 */
#include "engine/shell/zt_quindralmodules.hpp"

#include "engine/bind/zt_arraybind.hpp"
#include "engine/bind/zt_crunchbind.hpp"
#include "engine/bind/zt_cryptbind.hpp"
#include "engine/bind/zt_driverbind.hpp"
#include "engine/bind/zt_dspbind.hpp"
#include "engine/bind/zt_fieldbind.hpp"
#include "engine/bind/zt_filebind.hpp"
#include "engine/bind/zt_filechunckbind.hpp"
#include "engine/bind/zt_filememorybind.hpp"
#include "engine/bind/zt_filevirtualbind.hpp"
#include "engine/bind/zt_listbind.hpp"
#include "engine/bind/zt_localizerbind.hpp"
#include "engine/bind/zt_lowmembind.hpp"
#include "engine/bind/zt_membind.hpp"
#include "engine/bind/zt_memarraybind.hpp"
#include "engine/bind/zt_memsecurebind.hpp"
#include "engine/bind/zt_packfilebind.hpp"
#include "engine/bind/zt_pluginbind.hpp"
#include "engine/bind/zt_profilebind.hpp"
#include "engine/bind/zt_strbind.hpp"
#include "engine/bind/zt_sysbind.hpp"
#include "engine/bind/zt_treenodebind.hpp"
#include "engine/bind/zt_unicodebind.hpp"
#include "engine/bind/zt_xarraybind.hpp"
#include "engine/editors/converters/zt_converter3d.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/editors/sceneimporter/zt_importer3d.hpp"
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/level/zt_particle.hpp"
#include "engine/level/zt_physic.hpp"
#include "engine/level/zt_player.hpp"
#include "engine/level/zt_weapon.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_soundmixer.hpp"
#include "engine/media/zt_videostream.hpp"
#include "engine/media/zt_virtualmem.hpp"
#include "engine/platform/zt_joystick.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/platform/zt_network.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_fog.hpp"
#include "engine/render3d/zt_octree.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekhash.hpp"
#include "engine/script/zt_vekhelp.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_shadow3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

#include <iterator>

namespace {
// The modules' registration functions in the engine's fixed order.
const zt_tvektoolsginstall kModules[] = {
    zt_quindral_ginstall,    zt_array_ginstall,      zt_bitmap_ginstall,     zt_crunch_ginstall,
    zt_crypt_ginstall,       zt_driver_ginstall,     zt_dsp_ginstall,        zt_eng3d_ginstall,
    zt_file_ginstall,        zt_filechunck_ginstall, zt_filememory_ginstall, zt_filevirtual_ginstall,
    zt_network_ginstall,     zt_base_ginstall,       zt_actor_ginstall,      zt_physic_ginstall,
    zt_automat_ginstall,     zt_model_ginstall,      zt_player_ginstall,     zt_localizer_ginstall,
    zt_projectile_ginstall,  zt_eventbox_ginstall,   zt_light_ginstall,      zt_particle_ginstall,
    zt_videostream_ginstall, zt_weapon_ginstall,     zt_baseed_ginstall,     zt_wbuilder_ginstall,   zt_groundgenerator_ginstall,
    zt_vek_ginstall,         zt_help_ginstall,       zt_joystick_ginstall,   zt_keyboard_ginstall,
    zt_field_ginstall,       zt_list_ginstall,       zt_skeno_ginstall,      zt_grapheditor_ginstall,
    zt_material3d_ginstall,  zt_lowmem_ginstall,     zt_mem_ginstall,        zt_memarray_ginstall,
    zt_memsecure_ginstall,   zt_mouse_ginstall,      zt_obj3d_ginstall,      zt_octree_ginstall,
    zt_packfile_ginstall,    zt_path_ginstall,       zt_pathfind_ginstall,   zt_screen_ginstall,
    zt_fog_ginstall,         zt_shadow3d_ginstall,   zt_sound_ginstall,      zt_soundmixer_ginstall,
    zt_scn3d_ginstall,       zt_geom_ginstall,       zt_str_ginstall,        zt_unicode_ginstall,
    zt_sys_ginstall,         zt_profile_ginstall,    zt_render_ginstall,     zt_virtualmem_ginstall,
    zt_font_ginstall,        zt_winbox_ginstall,     zt_world3d_ginstall,    zt_skin_ginstall,
    zt_xarray_ginstall,      zt_hashtable_ginstall,  zt_treenode_ginstall,   zt_importer3d_ginstall,
    zt_converter3d_ginstall, zt_plugin_ginstall,
};
} // namespace

// Passes the table as a pointer to its first entry plus a count, because an array decays to a
// pointer in the call and loses its length. The table has no null terminator, so the count is what
// marks its end. std::size takes it from the array type at compile time: the 71 entries give 71,
// the trailing comma adds none, and a new entry raises it to 72 with no edit here. Turning
// kModules into a plain pointer would stop this line compiling. The cast makes the narrowing from
// size_t to int explicit. kModules has static storage duration, so the pointer stays valid after
// this function returns. Entries go over in table order, with zt_quindral_ginstall at index 0, so
// moving a row changes the order the receiver sees.
void zt_quindral_connectmodules() { zt_vektools_setmodules(kModules, static_cast<int>(std::size(kModules))); }
