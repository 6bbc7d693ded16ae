// The script bindings of the level editor's state and commands, registered by
// zt_baseed_ginstall in this order under the names "zt_baseed_<verb>". Each binding reads its
// arguments by position (a missing one reads 0 or ""), reports a null object it needs through
// zt_vektools_error("zt_baseed", line) and then answers 0; otherwise it answers 0, the int its
// command returns, or (the pointer bindings) the object its command returns. Values a command
// hands back through out-parameters are written into the script's argument variables.
#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/script/zt_vekbind.hpp"

// Turns plain C++ commands of the level editor into functions a script can call. The templates
// take a command as a compile-time parameter, fetch the base from argument 0 through basearg, and
// pass on the later arguments, so a binding built on them needs only to name its command and its
// own line. The functions declared below take no parameters, because script arguments are fetched
// by position while the binding runs. A forward declaration of the base is enough here, since it
// is only handled by pointer.
struct zt_tbase;

// What the bindings of the base's commands share: the base read from argument 0, a null one
// reported under the module's name with the binding's line, then the command run with the
// arguments that follow, by position.
namespace zt_baseedbind {
// The line comes from the caller so that the report points at the binding and not at this helper.
// A null result has already been reported, so callers only skip their command. Argument 0 is taken
// by the base, which is why the commands' own arguments start at 1.
inline zt_tbase* basearg(int line) { return zt_vek_requiredargument<zt_tbase>(0, "zt_baseed", line); }

// The command must return void and take just the base; one with an int answer does not match this
// parameter. Each command gives its own instance, with the call fixed at compile time.
template <void (*command)(zt_tbase*)>
int onbase(int line)
{
    if (zt_tbase* base = basearg(line))
        command(base);
    return 0;
}

// An index (argument 1).
template <void (*command)(zt_tbase*, int32_t)>
int onindex(int line)
{
    // No range check happens here: the command receives the index as the script passed it,
    // negative ones included. A script that leaves argument 1 out gets index 0, not -1.
    if (zt_tbase* base = basearg(line))
        command(base, zt_vek_argumentint(1));
    return 0;
}

// A file name (argument 1).
template <void (*command)(zt_tbase*, const char*)>
int onfile(int line)
{
    // The temporary string argument lives until the end of this full expression, so it outlasts
    // the command's run. Taking .text into a variable first would destroy the object before the
    // call.
    if (zt_tbase* base = basearg(line))
        command(base, zt_tvekstringargument(1).text);
    return 0;
}

// An index and a file name (arguments 1 and 2); the command's answer when it has one (a save's).
template <auto command>
int onindexfile(int line)
{
    // The base is fetched ahead of the branch because both forms below need it, and the null case
    // has to answer 0 whichever return type the command has.
    zt_tbase* base = basearg(line);
    if (base == nullptr)
        return 0;
    // The call inside decltype is not evaluated; 0 and "" only supply argument types. The branch
    // not chosen is discarded for that instance, so a void command never meets the return of its
    // value, which would not compile. With the auto parameter, one template serves both a void
    // load and an int save.
    if constexpr (std::is_void_v<decltype(command(base, 0, ""))>) {
        command(base, zt_vek_argumentint(1), zt_tvekstringargument(2).text);
        return 0;
    } else {
        return command(base, zt_vek_argumentint(1), zt_tvekstringargument(2).text);
    }
}
} // namespace zt_baseedbind

// The declarations follow the registration order, so a binding added or moved here needs the same
// place in the install function to keep that true.
int zt_gbaseed_ginstall();
int zt_gbaseed_install();
int zt_gbaseed_uninstall();
// The pointer bindings return void*, so the signature no longer tells which kind of object comes
// back; whoever uses the result has to know it from the binding.
void* zt_gbaseed_newbase();
int zt_gbaseed_setbasename();
void* zt_gbaseed_loadbase();
void* zt_gbaseed_safeloadbase();
int zt_gbaseed_savebase();
int zt_gbaseed_saveasbase();
int zt_gbaseed_mergebase();
int zt_gbaseed_closebase();
int zt_gbaseed_update();
int zt_gbaseed_getcursorpos();
int zt_gbaseed_setcursorpos();
int zt_gbaseed_updatecursorpos();
int zt_gbaseed_editbasefield();
int zt_gbaseed_importbasefield();
int zt_gbaseed_exportbasefield();
int zt_gbaseed_exit();
int zt_gbaseed_seteditmode();
int zt_gbaseed_geteditmode();
void* zt_gbaseed_getptrscn3d();
int zt_gbaseed_setptrscn3d();
void* zt_gbaseed_getptrworld3d();
int zt_gbaseed_setptrworld3d();
void* zt_gbaseed_getptrbase();
int zt_gbaseed_setptrbase();
int zt_gbaseed_insertworld3d();
int zt_gbaseed_insertvez();
int zt_gbaseed_loadhelpermodel();
void* zt_gbaseed_gethelpermodel();
int zt_gbaseed_sethelpermodel();
int zt_gbaseed_importassetfromscn3d();
int zt_gbaseed_optimizeanim();
int zt_gbaseed_optimizetexture();
int zt_gbaseed_generategeom();
int zt_gbaseed_aquirecamera();
int zt_gbaseed_updatecamera();
int zt_gbaseed_testbase();
int zt_gbaseed_test();
int zt_gbaseed_installdisplay();
int zt_gbaseed_display();
int zt_gbaseed_uninstalldisplay();
int zt_gbaseed_insertactor();
int zt_gbaseed_deleteactor();
int zt_gbaseed_copyactor();
int zt_gbaseed_copymultipleactor();
int zt_gbaseed_actorproperty();
int zt_gbaseed_actoreditfield();
int zt_gbaseed_insertlight();
int zt_gbaseed_deletelight();
int zt_gbaseed_loadlight();
int zt_gbaseed_savelight();
int zt_gbaseed_lightproperty();
int zt_gbaseed_optimizelight();
int zt_gbaseed_scalelight();
int zt_gbaseed_insertshadow();
int zt_gbaseed_deleteshadow();
int zt_gbaseed_shadowproperty();
int zt_gbaseed_insertbitmap();
int zt_gbaseed_deletebitmap();
int zt_gbaseed_editbitmap();
int zt_gbaseed_pathinsert();
int zt_gbaseed_pathimport();
int zt_gbaseed_pathdelete();
int zt_gbaseed_pathload();
int zt_gbaseed_pathsave();
int zt_gbaseed_pathcopy();
int zt_gbaseed_pathproperty();
int zt_gbaseed_pathinsertkey();
int zt_gbaseed_pathdeletekey();
int zt_gbaseed_pathkeyproperty();
int zt_gbaseed_pathtessellate();
int zt_gbaseed_eventboxinsert();
int zt_gbaseed_eventboxdelete();
int zt_gbaseed_eventboxload();
int zt_gbaseed_eventboxsave();
int zt_gbaseed_eventboxproperty();
int zt_gbaseed_eventboxcopy();
int zt_gbaseed_newmodel();
int zt_gbaseed_deletemodel();
int zt_gbaseed_insertskin();
int zt_gbaseed_insertskinlod();
int zt_gbaseed_deleteskin();
int zt_gbaseed_deleteskinlod();
int zt_gbaseed_modelproperty();
int zt_gbaseed_loadmodel();
int zt_gbaseed_savemodel();
int zt_gbaseed_exportmodel();
int zt_gbaseed_modelanimproperty();
int zt_gbaseed_insertmodelanim();
int zt_gbaseed_replacemodelanim();
int zt_gbaseed_deletemodelanim();
int zt_gbaseed_renamemodelanim();
int zt_gbaseed_weldmodelobject();
int zt_gbaseed_unweldmodelobject();
int zt_gbaseed_insertgroupanim();
int zt_gbaseed_deletegroupanim();
int zt_gbaseed_printstatus();
int zt_gbaseed_resetview();
int zt_gbaseed_setfrontview();
int zt_gbaseed_setleftview();
int zt_gbaseed_settopview();
int zt_gbaseed_changeview();
int zt_gbaseed_getcursormode();
int zt_gbaseed_setcursormode();
int zt_gbaseed_move();
int zt_gbaseed_rotate();
int zt_gbaseed_pan();
int zt_gbaseed_pathfindinsert();
int zt_gbaseed_pathfinddelete();
int zt_gbaseed_pathfindload();
int zt_gbaseed_pathfindsave();
int zt_gbaseed_pathfindrename();
int zt_gbaseed_pathfindproperty();
int zt_gbaseed_pathfindinsertnode();
int zt_gbaseed_pathfinddeletenode();
int zt_gbaseed_pathfindnodeproperty();
int zt_gbaseed_pathfindlinknode();
int zt_gbaseed_pathfindunlinksinglenode();
int zt_gbaseed_pathfindunlinknode();
int zt_gbaseed_pathfindunlinkall();
int zt_gbaseed_pathfindtest();
int zt_gbaseed_pathfindtessellate();
int zt_gbaseed_pathfindautolink();
int zt_gbaseed_pathfindcleanup();
int zt_gbaseed_pathfindbuildway();
void* zt_gbaseed_loadproject();
// Project creation ends with zt_baseed_saveproject and hands its answer on. The name it saves
// under is the folder name plus ".bak", for example "my_game.bak".
int zt_gbaseed_saveproject();
void* zt_gbaseed_loadprojectfile();
int zt_gbaseed_saveprojectfile();
int zt_gbaseed_saveasprojectfile();
// With a project field open, project creation calls zt_baseed_closeproject before it asks for a
// name, and any answer but 0 makes it stop with -1 and leave the disc untouched.
int zt_gbaseed_closeproject();
int zt_gbaseed_freeproject();
// Answers the request's own value when the user declines, -1 when closing, naming or folder making
// fails, else the save's answer. The typed name is lowered, blanks become "_", and "/", "\" and
// ":" are cut before "..": "My Game" gives "my_game", while ".:." becomes "..", then empty, and
// ends with -1. The working directory is read right after the folder tree is made, because that
// step leaves the new workspace current.
int zt_gbaseed_projectcreate();
// Without a project field this runs creation instead; creation sets the field before it calls the
// update, so the two do not loop. Only the first 13 default keys are restored, so deleted sample
// keys such as "world" or "skin" stay deleted. A module whose name is already present keeps its
// flags and locations.
int zt_gbaseed_projectupdate();
void* zt_gbaseed_projectgetfield();
int zt_gbaseed_projectsetfield();
int zt_gbaseed_projecteditfield();
// An empty or absent argument 0 opens the list again and again until it is cancelled, rebuilding
// it each time so the marks stay current. A label such as "Model:dummy", written without the "
// (*)" mark, imports that line once. Forced models and bitmaps are added to the base first. "All
// assets" takes worlds, then models, then bitmaps, and stops at the first failure.
int zt_gbaseed_projectimportasset();
// The printed text describes keys singly, but the import also depends on their order: a "skin" key
// must come directly after its "model" key, and the "anim" keys that follow belong to that model
// until another key ends the run.
int zt_gbaseed_projectfieldassethelp();
int zt_gbaseed_importprojectfield();
int zt_gbaseed_exportprojectfield();
int zt_gbaseed_importlevel();
int zt_gbaseed_exportlevel();
int zt_gbaseed_projectsetworkingdirectory();
void* zt_gbaseed_projectgetworkingdirectory();
int zt_gbaseed_projectselectworkingdirectory();
// The asset import calls zt_baseed_projectgotoworkingdirectory before anything else, since the
// file names in the project field are relative to the project.
int zt_gbaseed_projectgotoworkingdirectory();
int zt_gbaseed_newbasic();
int zt_gbaseed_replacebasic();
int zt_gbaseed_deletebasic();
int zt_gbaseed_basicproperty();
int zt_gbaseed_editbasic();
int zt_gbaseed_compilebasic();
int zt_gbaseed_recompileallbasic();
int zt_gbaseed_getnbbasic();
void* zt_gbaseed_getnamedbasic();
void* zt_gbaseed_getindexedbasic();
int zt_gbaseed_setindexedbasic();
// The update expects zt_baseed_insertbasic to append: it takes the count minus one as the new
// module's index (index 4 when there are now 5), then names it and sets its flags there.
int zt_gbaseed_insertbasic();
int zt_gbaseed_basicsetflagcompile();
int zt_gbaseed_basicresetflagcompile();
int zt_gbaseed_basicgetflagcompile();
int zt_gbaseed_basicsetflagrecompile();
int zt_gbaseed_basicresetflagrecompile();
int zt_gbaseed_basicgetflagrecompile();
int zt_gbaseed_basicgetflagprecompiledheader();
int zt_gbaseed_basicsetflagprecompiledheader();
int zt_gbaseed_basicsetflagautosave();
int zt_gbaseed_basicresetflagautosave();
int zt_gbaseed_basicgetflagautosave();
void* zt_gbaseed_basicgetlevel();
// For the standard modules the update builds this name from "quindraldir": "../.." and "door" give
// "../../modules/door.vex". The "base" and "player" sources get none.
int zt_gbaseed_basicsetvexname();
void* zt_gbaseed_basicgetvexname();
int zt_gbaseed_basicsetlevel();
int zt_gbaseed_basicgetpos();
int zt_gbaseed_basicsetpos();
int zt_gbaseed_basicgetobject();
int zt_gbaseed_basicsetobject();
int zt_gbaseed_basicfreeobject();
void* zt_gbaseed_basicgetlocation();
int zt_gbaseed_basicsetlocation();
int zt_gbaseed_basicsetpassword();
int zt_gbaseed_basicencryptall();
int zt_gbaseed_basicdecryptall();
int zt_gbaseed_basicimport();
int zt_gbaseed_basicexport();
int zt_gbaseed_basicimportall();
int zt_gbaseed_basicexportall();
int zt_gbaseed_insertfield();
int zt_gbaseed_deletefield();
int zt_gbaseed_copyfield();
int zt_gbaseed_importfield();
int zt_gbaseed_copyfieldtoactor();
int zt_gbaseed_updatefield();
int zt_gbaseed_editfield();
int zt_gbaseed_getnbfield();
void* zt_gbaseed_getindexedfield();
int zt_gbaseed_setindexedfield();
int zt_gbaseed_deleteindexedfield();
int zt_gbaseed_insertgrapheditor();
int zt_gbaseed_deletegrapheditor();
int zt_gbaseed_copygrapheditor();
int zt_gbaseed_editgrapheditor();
int zt_gbaseed_getnbgrapheditor();
void* zt_gbaseed_getindexedgrapheditor();
int zt_gbaseed_setindexedgrapheditor();
int zt_gbaseed_deleteindexedgrapheditor();
int zt_gbaseed_textureeditor();
int zt_gbaseed_edittexture();
void* zt_gbaseed_buildworld3d();
void* zt_gbaseed_loadworld3d();
int zt_gbaseed_saveworld3d();
int zt_gbaseed_saveasworld3d();
int zt_gbaseed_convertworld3dtoscn3d();
int zt_gbaseed_mergeworld3duserdata();
int zt_gbaseed_generateworld3dgeom();
int zt_gbaseed_testworld3d();
int zt_gbaseed_closeworld3d();
void* zt_gbaseed_loadscn3d();
int zt_gbaseed_savescn3d();
int zt_gbaseed_saveasscn3d();
int zt_gbaseed_mergescn3d();
void* zt_gbaseed_importscn3d();
int zt_gbaseed_exportscn3d();
int zt_gbaseed_testscn3d();
int zt_gbaseed_launchscn3dtools();
int zt_gbaseed_closescn3d();
int zt_gbaseed_getrendershortnameindex();
int zt_gbaseed_getindexedrendershortname();
int zt_gbaseed_selectshortnamedrender();
int zt_gbaseed_getrendernameindex();
int zt_gbaseed_getindexedrendername();
int zt_gbaseed_selectnamedrender();
int zt_gbaseed_scn3dsetname();
int zt_gbaseed_scn3dinsertcamera();
int zt_gbaseed_scn3ddeletecamera();
int zt_gbaseed_scn3drecordcamera();
int zt_gbaseed_scn3dkillframe();
int zt_gbaseed_scn3dscale();
int zt_gbaseed_scn3dweld();
int zt_gbaseed_scn3doptimizeface();
int zt_gbaseed_scn3dinsertoctree();
int zt_gbaseed_scn3ddeleteoctree();
int zt_gbaseed_scn3daddambient();
int zt_gbaseed_scn3dmulambient();
int zt_gbaseed_scn3daddomni();
int zt_gbaseed_scn3dsmoothlight();
int zt_gbaseed_scn3dclearlight();
int zt_gbaseed_scn3dtrianglify();
int zt_gbaseed_scn3dngonify();
int zt_gbaseed_scn3dgenerategeom();
int zt_gbaseed_scn3drender();
int zt_gbaseed_scn3dobj3dselectcurrent();
int zt_gbaseed_scn3dobj3dselect();
int zt_gbaseed_scn3dobj3dunselect();
int zt_gbaseed_scn3dobj3dselecthierarchy();
int zt_gbaseed_scn3dobj3dunselecthierarchy();
int zt_gbaseed_scn3dobj3dselectall();
int zt_gbaseed_scn3dobj3dselectnone();
int zt_gbaseed_scn3dobj3dselectinvert();
int zt_gbaseed_scn3dobj3dselectvisible();
int zt_gbaseed_scn3dobj3dselecthided();
int zt_gbaseed_scn3dobj3dlink();
int zt_gbaseed_scn3dobj3ddelete();
int zt_gbaseed_scn3dobj3dsetshader();
int zt_gbaseed_scn3dobj3dhide();
int zt_gbaseed_scn3dobj3dunhide();
int zt_gbaseed_scn3dobj3dfacemap();
int zt_gbaseed_scn3dobj3dcubemap();
int zt_gbaseed_scn3dobj3dspheremap();
int zt_gbaseed_scn3dobj3dsetcollisionid();
int zt_gbaseed_scn3dobj3dcreatebox();
int zt_gbaseed_scn3dobj3dcreatesphere();
int zt_gbaseed_scn3dtextureproperty();
int zt_gbaseed_scn3dtextureinsert();
int zt_gbaseed_scn3dtexturedelete();
int zt_gbaseed_scn3dtexturereplace();
int zt_gbaseed_scn3dprintstatus();
