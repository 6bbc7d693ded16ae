/*
 * Registers the editors' functions with the toolkit, the field module, the level base and the
 * level editor, which call them later through these pointers. It has to run before those modules
 * need an editor.
 */
#include "engine/shell/zt_quindraleditors.hpp"

#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_winboxoutline.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "engine/files/zt_fieldgraph.hpp"
#include "engine/gui/zt_winboxeditors.hpp"
#include "engine/level/zt_base.hpp"

void zt_quindral_connecteditors()
{
    // The braced functions are matched by position, so their order has to follow the receiving
    // type.
    zt_winbox_seteditors(
        {zt_winbox_texteditorcreatetreeselect, zt_skeno_load, zt_skeno_main, zt_grapheditor_editfield});
    zt_field_setgraphmodule(
        {zt_grapheditor_loadchunck, zt_grapheditor_savechunck, zt_grapheditor_free, zt_grapheditor_copy});
    zt_base_seteditmodegetter(zt_baseed_geteditmode);
    zt_baseed_setworldbuilder({zt_wbuilder_installdisplay, zt_wbuilder_display, zt_wbuilder_uninstalldisplay,
                               zt_wbuilder_display2d, zt_wbuilder_load, zt_wbuilder_save, zt_wbuilder_free,
                               zt_wbuilder_importtexture, zt_wbuilder_importmodel});
}
