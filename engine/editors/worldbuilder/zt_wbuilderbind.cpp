// Script bindings of the world builder: its record and file, the view hand-over, the window and
// its commands. A null base or picture that a command needs is reported and the call answers 0.
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

constexpr const char kFile[] = "zt_wbuilder";

// The operation is a template argument, so each instance is a plain function without parameters
// whose address fits in the binding table. The script gets 0, since the operation itself has no
// result.
template <void (*operation)()>
int noresult()
{
    operation();
    return 0;
}

// A command on the base of argument 0; a null base is reported.
template <void (*command)(zt_tbase*), int line>
int onbase()
{
    // The line comes in as a template argument from the table row, so the report of a null base
    // names the row of the command and not this shared helper. With a null base the command is not
    // called.
    if (auto* base = zt_vek_requiredargument<zt_tbase>(0, kFile, line))
        command(base);
    return 0;
}

// A command that takes the base of argument 0 as it is, null included.
template <void (*command)(zt_tbase*)>
int passbase()
{
    // No check here: the instance commands bound through this wrapper accept a null base and do
    // nothing with it.
    command(zt_vek_argumentpointer<zt_tbase>(0));
    return 0;
}

// A command on the text of argument 0.
template <void (*command)(const char*)>
int ontext()
{
    // The argument object is a named local, so it outlives the command that reads its text.
    zt_tvekstringargument text(0);
    command(text.text);
    return 0;
}

// The temporary lives until the end of the full expression, so the text is still there while the
// file is written. Unlike ontext, this passes the result on: 0 when written, -1 when not.
int zt_gwbuilder_save() { return zt_wbuilder_save(zt_tvekstringargument(0).text); }

// The module's own registration is also callable from a script, so zt_wbuilder_ginstall appears in
// the table that it registers.
int zt_gwbuilder_ginstall() { return zt_vek_ginstallbinding(zt_wbuilder_ginstall, kFile, __LINE__); }

int zt_gwbuilder_loadchunck()
{
    // The script passes handle, end, start in that order, with the end before the start, as the
    // function itself takes them.
    zt_wbuilder_loadchunck(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gwbuilder_savechunck() { return zt_wbuilder_savechunck(zt_vek_argumentint(0)); }

// A script cannot reach the picture chooser: a null picture is an argument error.
int zt_gwbuilder_importbitmap()
{
    // The import frees the picture in every case, so a script must not use or free it after this
    // call.
    if (auto* picture = zt_vek_requiredargument<zt_tbitmap>(0, kFile, __LINE__))
        zt_wbuilder_importbitmap(picture);
    return 0;
}

int zt_gwbuilder_check()
{
    // The number of instances left is dropped here; a script that wants it cannot get it from this
    // call.
    zt_wbuilder_check();
    return 0;
}

} // namespace

int zt_wbuilder_ginstall(zt_tvek* vekclass)
{
    // The table is static, so its rows stay valid after this function returns. Functions that
    // already take nothing and return an int, such as zt_wbuilder_editorsave, stand in it directly
    // and their result reaches the script; the others go through a wrapper above.
    static const zt_tvekbinding bindings[] = {
        {"zt_wbuilder_ginstall", zt_gwbuilder_ginstall},
        {"zt_wbuilder_install", noresult<zt_wbuilder_install>},
        {"zt_wbuilder_uninstall", noresult<zt_wbuilder_uninstall>},
        {"zt_wbuilder_load", ontext<zt_wbuilder_load>},
        {"zt_wbuilder_loadchunck", zt_gwbuilder_loadchunck},
        {"zt_wbuilder_save", zt_gwbuilder_save},
        {"zt_wbuilder_savechunck", zt_gwbuilder_savechunck},
        {"zt_wbuilder_free", noresult<zt_wbuilder_free>},
        {"zt_wbuilder_installdisplay", onbase<zt_wbuilder_installdisplay, __LINE__>},
        {"zt_wbuilder_display", onbase<zt_wbuilder_display, __LINE__>},
        {"zt_wbuilder_display2d", onbase<zt_wbuilder_display2d, __LINE__>},
        {"zt_wbuilder_uninstalldisplay", onbase<zt_wbuilder_uninstalldisplay, __LINE__>},
        {"zt_wbuilder_launch", onbase<zt_wbuilder_launch, __LINE__>},
        {"zt_wbuilder_editorload", noresult<zt_wbuilder_editorload>},
        {"zt_wbuilder_editorsave", zt_wbuilder_editorsave},
        {"zt_wbuilder_editorsaveas", zt_wbuilder_editorsaveas},
        {"zt_wbuilder_generate", onbase<zt_wbuilder_generate, __LINE__>},
        {"zt_wbuilder_ungenerate", onbase<zt_wbuilder_ungenerate, __LINE__>},
        {"zt_wbuilder_new", noresult<zt_wbuilder_new>},
        {"zt_wbuilder_check", zt_gwbuilder_check},
        {"zt_wbuilder_importbitmap", zt_gwbuilder_importbitmap},
        {"zt_wbuilder_importmodel", ontext<zt_wbuilder_importmodel>},
        {"zt_wbuilder_importmodeldialog", noresult<zt_wbuilder_importmodeldialog>},
        {"zt_wbuilder_importtexture", ontext<zt_wbuilder_importtexture>},
        {"zt_wbuilder_importtexturedialog", noresult<zt_wbuilder_importtexturedialog>},
        {"zt_wbuilder_bitmapinsert", noresult<zt_wbuilder_bitmapinsert>},
        {"zt_wbuilder_bitmapdelete", noresult<zt_wbuilder_bitmapdelete>},
        {"zt_wbuilder_bitmapedit", noresult<zt_wbuilder_bitmapedit>},
        {"zt_wbuilder_modelinsert", noresult<zt_wbuilder_modelinsert>},
        {"zt_wbuilder_modeldelete", noresult<zt_wbuilder_modeldelete>},
        {"zt_wbuilder_modelreplace", noresult<zt_wbuilder_modelreplace>},
        {"zt_wbuilder_instanceinsert", passbase<zt_wbuilder_instanceinsert>},
        {"zt_wbuilder_instancedelete", noresult<zt_wbuilder_instancedelete>},
        {"zt_wbuilder_instanceproperty", passbase<zt_wbuilder_instanceproperty>},
        {"zt_wbuilder_lightinsert", onbase<zt_wbuilder_lightinsert, __LINE__>},
        {"zt_wbuilder_lightdelete", noresult<zt_wbuilder_lightdelete>},
        {"zt_wbuilder_lightproperty", onbase<zt_wbuilder_lightproperty, __LINE__>},
        {"zt_wbuilder_lightexport", onbase<zt_wbuilder_lightexport, __LINE__>},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
