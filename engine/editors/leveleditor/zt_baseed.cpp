/*
 * Keeps the level editor's single shared state, ptr_tbaseed, and the small operations that read
 * and change it: camera, fly speed, edit mode, open scene, world and base, working directory, and
 * lists of fields and graph editors. zt_baseed_install builds the state and zt_baseed_uninstall
 * releases what install made; the scene, world and base are only referenced. Scripts come in
 * through the zt_gbaseed_ functions, which unpack their arguments, call the zt_baseed_ function
 * and answer its result or 0. zt_baseed_ginstall registers them by name. The world builder is
 * plugged in as a table of functions, with one that does nothing as fallback.
 */
#include "engine/editors/leveleditor/zt_baseed.hpp"

#include "engine/editors/leveleditor/zt_baseedbind.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_plug.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

#include <cstdio>

namespace {

// Goes with __LINE__ into the debug variants of the array calls, so that the selection array's
// creation, clearing and release are tied to a place in the source.
constexpr const char kFile[] = "zt_baseed.cpp";
// The install binding is given this name, without the extension, instead of kFile.
constexpr const char kModule[] = "zt_baseed";
// The ASCII code of Escape. It is compared with a key value and also used as an index into the
// keyboard table.
constexpr int kEscape = 27;

// Filled by zt_baseed_setworldbuilder and read by zt_baseed_getworldbuilder, so the editor can
// call the world builder without naming its functions directly.
zt_plug<zt_tbaseedworldbuilder> g_worldbuilder("zt_baseed_setworldbuilder");

// The do-nothing functions below match the signatures in the world builder table, so callers can
// call through it without testing for null.
void nobase(zt_tbase*) {}
void nofile(const char*) {}
// Answers -1 and not 0, so that a save without a world builder is not taken for a written file;
// zt_groundgenerator_save uses the same pair of values.
int nosave(const char*) { return -1; }
void nothing() {}
// Filled by position: a member added to or moved in zt_tbaseedworldbuilder needs the same change
// here, since members left off at the end would become null function pointers. It has static
// storage because zt_baseed_getworldbuilder hands it out by reference.
constexpr zt_tbaseedworldbuilder kNoWorldBuilder = {nobase, nobase, nobase, nobase, nofile,
                                                    nosave, nothing, nofile, nofile};

// Bounds-checked read from an array of pointers; T has to be a pointer type, as a refused index
// answers null. With a count of 3, indices 0 to 2 give a cell, while -1 and 3 give null.
template <typename T>
T indexed(T* cells, int32_t count, int32_t index)
{
    // The tests run left to right, so the cell is read only after the array and both bounds have
    // passed. An array that was never made gives null for whatever index is asked.
    return cells != nullptr && index >= 0 && index < count ? cells[index] : nullptr;
}

// The name goes into the string variable passed as argument 1.
template <void (*get)(int32_t, char*)>
int getname()
{
    // Without a variable to write to, the name function is not called. No size goes along with the
    // pointer, so the script's variable must already have room for the longest name.
    if (char* out = zt_vek_argumentpointer<char>(1))
        get(zt_vek_argumentint(0), out);
    // The result is 0 in both cases; the script finds the name in its variable, not in the answer.
    return 0;
}

} // namespace

// Copies the camera of the base into the editor state, three floats for the position and three
// integers for the angles. It is the reverse of zt_baseed_updatecamera, and overwrites any camera
// the state held.
void zt_baseed_aquirecamera(zt_tbase* base)
{
    // The pointers are shorthand for the arrays inside the state, so the two calls below write
    // straight into it.
    float* p = ptr_tbaseed.camerapos;
    int32_t* a = ptr_tbaseed.cameraang;
    zt_base_getcamerapos(base, &p[0], &p[1], &p[2]);
    zt_base_getcameraang(base, &a[0], &a[1], &a[2]);
}

// Copies the camera of the editor state into the base. A change made to the state's camera reaches
// the base only through a call like this one, and calling zt_baseed_aquirecamera first would
// discard that change.
void zt_baseed_updatecamera(zt_tbase* base)
{
    const float* p = ptr_tbaseed.camerapos;
    const int32_t* a = ptr_tbaseed.cameraang;
    zt_base_setcamerapos(base, p[0], p[1], p[2]);
    zt_base_setcameraang(base, a[0], a[1], a[2]);
}

// One step of slowing down for a fly speed: one unit towards zero, then about an eighth off, then
// small rests cut to 0. A speed of 100 becomes 99 - 12 = 87. Repeated calls reach 0 and stay
// there.
int32_t zt_baseed_flydecay(int32_t speed)
{
    // A speed of 0 takes the second branch and becomes 1, which the last line turns back into 0.
    // Without this unit step, speeds from 1 to 7 would never shrink, because their shift by 3
    // gives 0.
    const int32_t u = speed > 0 ? speed - 1 : speed + 1;
    // The shift rounds down, not towards zero, so backward speeds fade a little faster: -100 gives
    // -99 + 13 = -86 where 100 gives 87, and -8 gives -7 + 1 = -6 where 8 gives 7.
    const int32_t v = u - (u >> 3);
    // Rests of -1, 0 and 1 all become 0, so the motion ends cleanly: 3 goes to 2, and 2 goes to 0.
    return v >= -1 && v <= 1 ? 0 : v;
}

// Changes the movement step on '+' and '-'; other keys leave it alone. From the initial 16, '+'
// gives 33 and then 67, while '-' gives 8 and then 4.
void zt_baseed_speedkey(int key)
{
    float& step = ptr_tbaseed.movestep;
    // The added 1 lets the step grow again even from 0, where doubling alone would stay at 0. It
    // also means '-' does not exactly undo '+': 16 goes to 33 and back to 16.5.
    if (key == '+')
        step = 2.0f * step + 1.0f;
    else if (key == '-')
        step = step - step * 0.5f;
}

// Settles a file name: the given one if it has text, otherwise the one chosen in the file
// selector. The caller's buffer must hold ZT_STR_SIZE characters and must not overlap the given
// name. The answer is false when no name came out, and the caller should then give up the
// operation.
bool zt_baseed_askfile(const char* given, const char* title, const char* filter, char* name)
{
    // Null counts as an empty name and so leads to the selector. A longer name is cut to fit, and
    // the buffer is terminated either way.
    std::snprintf(name, ZT_STR_SIZE, "%s", given != nullptr ? given : "");
    if (name[0] == 0)
        zt_winbox_fileselect(title, filter, name, -1, -1);
    // The selector's own result is not used: a non-empty buffer is what counts as a choice.
    return name[0] != 0;
}

// Tells whether the user wants out of a loop, from the key just read or from the keyboard table.
// When the answer is no, it first goes through zt_keyboard_waitkey, so it is not a pure test and
// should be called once per key.
bool zt_baseed_escape(int key)
{
    // The table is looked at as well, so Escape is noticed even when the key passed in is a
    // different one.
    if (key == kEscape || ptr_tkeyboard.table[kEscape] != 0)
        return true;
    // Reached only without Escape; the true answer returns without this call.
    zt_keyboard_waitkey();
    return false;
}

// An object and not a pointer, in spite of its prefix. It starts zeroed, so before
// zt_baseed_install the pointers are null and the counts are 0, which the null tests in this file
// rely on.
zt_tbaseed ptr_tbaseed{};

// Lets a script run the registration itself, through the shared helper that is given the function
// to call.
int zt_gbaseed_ginstall() { return zt_vek_ginstallbinding(zt_baseed_ginstall, kModule, __LINE__); }

// Takes no arguments and answers 0, like the other bindings here whose operation has no result.
int zt_gbaseed_install()
{
    zt_baseed_install();
    return 0;
}

int zt_gbaseed_uninstall()
{
    zt_baseed_uninstall();
    return 0;
}

int zt_gbaseed_seteditmode()
{
    // The mode is stored as given, without a range check.
    zt_baseed_seteditmode(zt_vek_argumentint(0));
    return 0;
}

int zt_gbaseed_geteditmode() { return zt_baseed_geteditmode(); }

// The open scene, world and base: plain references, read and set as they are.
void* zt_gbaseed_getptrscn3d() { return zt_baseed_getptrscn3d(); }

int zt_gbaseed_setptrscn3d()
{
    // The argument comes in untyped and the cast checks nothing, so the script must pass a scene,
    // or null to have none open. The setter also resets the current object and the selection.
    zt_baseed_setptrscn3d(static_cast<zt_tscn3d*>(zt_vek_argumentvoid(0)));
    return 0;
}

void* zt_gbaseed_getptrworld3d() { return zt_baseed_getptrworld3d(); }

int zt_gbaseed_setptrworld3d()
{
    // The same untyped cast, here for a world; unlike the scene's setter, this one changes nothing
    // else in the state.
    zt_baseed_setptrworld3d(static_cast<zt_tworld3d*>(zt_vek_argumentvoid(0)));
    return 0;
}

void* zt_gbaseed_getptrbase() { return zt_baseed_getptrbase(); }

int zt_gbaseed_setptrbase()
{
    // Expects a base or null, and only replaces the reference.
    zt_baseed_setptrbase(static_cast<zt_tbase*>(zt_vek_argumentvoid(0)));
    return 0;
}

int zt_gbaseed_projectsetworkingdirectory()
{
    // The temporary argument object lives until the end of the full statement, so its text stays
    // valid throughout the call; the setter copies it into the state.
    zt_baseed_projectsetworkingdirectory(zt_tvekstringargument(0).text);
    return 0;
}

// Answers the state's own buffer and not a copy, so the text a script sees changes with the next
// call that sets the directory. With no directory chosen it is an empty string, not null.
void* zt_gbaseed_projectgetworkingdirectory() { return ptr_tbaseed.workingdir; }

int zt_gbaseed_projectselectworkingdirectory()
{
    zt_baseed_projectselectworkingdirectory();
    return 0;
}

int zt_gbaseed_projectgotoworkingdirectory()
{
    zt_baseed_projectgotoworkingdirectory();
    return 0;
}

int zt_gbaseed_getnbfield() { return zt_baseed_getnbfield(); }

// An index outside 0 to count - 1 answers null, so a script can walk the list with
// zt_baseed_getnbfield as its limit.
void* zt_gbaseed_getindexedfield() { return zt_baseed_getindexedfield(zt_vek_argumentint(0)); }

int zt_gbaseed_getnbgrapheditor() { return zt_baseed_getnbgrapheditor(); }

void* zt_gbaseed_getindexedgrapheditor() { return zt_baseed_getindexedgrapheditor(zt_vek_argumentint(0)); }

// The string argument is a temporary that outlasts the lookup, and the answer is a plain index, so
// nothing refers to the text afterwards.
int zt_gbaseed_getrendershortnameindex() { return zt_baseed_getrendershortnameindex(zt_tvekstringargument(0).text); }

int zt_gbaseed_getrendernameindex() { return zt_baseed_getrendernameindex(zt_tvekstringargument(0).text); }

// Argument 0 is the index and argument 1 the string variable that receives the name; the template
// takes care of both.
int zt_gbaseed_getindexedrendershortname() { return getname<zt_baseed_getindexedrendershortname>(); }

int zt_gbaseed_getindexedrendername() { return getname<zt_baseed_getindexedrendername>(); }

int zt_gbaseed_selectshortnamedrender() { return zt_baseed_selectshortnamedrender(); }

int zt_gbaseed_selectnamedrender() { return zt_baseed_selectnamedrender(); }

// Builds the state from nothing. It releases nothing the state held before, so zt_baseed_uninstall
// has to run before a second install.
void zt_baseed_install()
{
    // Must come first: it clears every member, and would wipe the matrices and the selection array
    // if it ran after they were made.
    ptr_tbaseed = zt_tbaseed{};
    ptr_tbaseed.viewtop = 19;
    ptr_tbaseed.viewleft = 184;
    // Both matrices belong to the state and are released by zt_baseed_uninstall.
    ptr_tbaseed.viewmatrix = zt_eng3d_newmatrix();
    ptr_tbaseed.auxmatrix = zt_eng3d_newmatrix();
    // The cells are 32-bit integers. The array exists from here until uninstall; setting a scene
    // empties it but keeps it.
    ptr_tbaseed.selection = zt_xarray_newarraydebug(sizeof(int32_t), kFile, __LINE__);
    // Starting value for zt_baseed_speedkey, which doubles or halves it.
    ptr_tbaseed.movestep = 16.0f;
    // Only y and z are set; x and the three angles keep the 0 from the reset above.
    ptr_tbaseed.camerapos[1] = -1000.0f;
    ptr_tbaseed.camerapos[2] = 2000.0f;
    // The index is looked up once and kept, so a change to the key order of that field would not
    // be noticed until the next install.
    ptr_tbaseed.viewmodekey = zt_field_getkeyindex(zt_sys_getfield(), "quindral_viewmode");
}

// The project, base, world and scene were released by the editor's exit before the engine's
// uninstall; what the install made goes here.
void zt_baseed_uninstall()
{
    // The null tests let uninstall run without an install before it, or twice in a row.
    if (ptr_tbaseed.selection != nullptr)
        zt_xarray_freedebug(ptr_tbaseed.selection, kFile, __LINE__);
    if (ptr_tbaseed.viewmatrix != nullptr)
        zt_eng3d_freematrix(ptr_tbaseed.viewmatrix);
    if (ptr_tbaseed.auxmatrix != nullptr)
        zt_eng3d_freematrix(ptr_tbaseed.auxmatrix);
    // Clears the released pointers together with the references to scene, world and base, so that
    // no later getter answers something that is gone. The working directory and the camera are
    // lost as well.
    ptr_tbaseed = zt_tbaseed{};
}

// Plugs in the table that zt_baseed_getworldbuilder answers from then on.
void zt_baseed_setworldbuilder(const zt_tbaseedworldbuilder& worldbuilder) { g_worldbuilder.set(worldbuilder); }

// Falls back on the do-nothing table as long as none was plugged in, so callers can use the result
// directly.
const zt_tbaseedworldbuilder& zt_baseed_getworldbuilder() { return g_worldbuilder.getor(kNoWorldBuilder); }

void zt_baseed_seteditmode(int32_t mode) { ptr_tbaseed.editmode = mode; }

int32_t zt_baseed_geteditmode() { return ptr_tbaseed.editmode; }

// Answers a reference the state merely holds; null when no scene is open. Whoever frees the scene
// must also set a new one, or null, here.
zt_tscn3d* zt_baseed_getptrscn3d() { return ptr_tbaseed.scn3d; }

// Makes another scene the open one. The previous scene is not freed: the caller does that, as the
// World builder window does before it sets the scene it generated. Passing the scene that is
// already open still resets the current object and the selection.
void zt_baseed_setptrscn3d(zt_tscn3d* scn3d)
{
    // The current object and the selection were made for the scene being replaced, so both are
    // reset along with the reference; kept, they could point at objects the new scene does not
    // have.
    ptr_tbaseed.scn3d = scn3d;
    ptr_tbaseed.currentobj3d = 0;
    // The array is null before install and after uninstall, and a scene may still be set then.
    if (ptr_tbaseed.selection != nullptr)
        zt_xarray_deletealldebug(ptr_tbaseed.selection, kFile, __LINE__);
}

zt_tworld3d* zt_baseed_getptrworld3d() { return ptr_tbaseed.world3d; }

// Replaces the reference only; the world that was open is neither freed nor changed.
void zt_baseed_setptrworld3d(zt_tworld3d* world3d) { ptr_tbaseed.world3d = world3d; }

zt_tbase* zt_baseed_getptrbase() { return ptr_tbaseed.base; }

// As with the world, the previous base stays the caller's concern.
void zt_baseed_setptrbase(zt_tbase* base) { ptr_tbaseed.base = base; }

// Stores the directory without entering it; zt_baseed_projectgotoworkingdirectory makes it the
// current one.
void zt_baseed_projectsetworkingdirectory(const char* directory)
{
    // Null is stored as an empty string, which stands for no working directory.
    zt_str_copy(ptr_tbaseed.workingdir, directory != nullptr ? directory : "");
}

// The selector moves the current directory as the user browses; where it ends is the choice.
void zt_baseed_projectselectworkingdirectory()
{
    // Needed by the selector, but what ends up in it is not used.
    char name[512] = "";
    zt_winbox_fileselect("Set working directory", "*", name, -1, -1);
    // Runs whatever the selector answered, so a cancelled selection also replaces the stored
    // directory with the current one.
    zt_driver_getcurrentdirectory(ptr_tbaseed.workingdir);
}

// Returns to the stored directory, for instance after a file selector has moved the current one.
void zt_baseed_projectgotoworkingdirectory()
{
    // With no directory stored, the current one stays as it is.
    if (ptr_tbaseed.workingdir[0] != 0)
        zt_driver_setcurrentdirectory(ptr_tbaseed.workingdir);
}

int32_t zt_baseed_getnbfield() { return ptr_tbaseed.nbfield; }

// The array and its count are read together from the state at each call, so an index is checked
// against the present list; an index kept from earlier may name another field once the list has
// changed.
zt_tfield* zt_baseed_getindexedfield(int32_t index) { return indexed(ptr_tbaseed.fields, ptr_tbaseed.nbfield, index); }

int32_t zt_baseed_getnbgrapheditor() { return ptr_tbaseed.nbgrapheditor; }

// Follows the same rule as the fields: null for an index outside the list or for a list not yet
// made.
zt_tgrapheditor* zt_baseed_getindexedgrapheditor(int32_t index)
{
    return indexed(ptr_tbaseed.grapheditors, ptr_tbaseed.nbgrapheditor, index);
}


// Registers the editor's script functions with the given class. It does not touch ptr_tbaseed, so
// it does not depend on zt_baseed_install having run, though many of the functions it registers
// do.
int zt_baseed_ginstall(zt_tvek* vekclass)
{
    // The string is the name scripts call and the function beside it is what runs, so renaming a
    // string breaks scripts without any compile error. The table is static: it is built once and
    // its rows keep their addresses for the rest of the program.
    static const zt_tvekbinding bindings[] = {
        {"zt_baseed_ginstall", zt_gbaseed_ginstall},
        {"zt_baseed_install", zt_gbaseed_install},
        {"zt_baseed_uninstall", zt_gbaseed_uninstall},
        {"zt_baseed_newbase", zt_gbaseed_newbase},
        {"zt_baseed_setbasename", zt_gbaseed_setbasename},
        {"zt_baseed_loadbase", zt_gbaseed_loadbase},
        {"zt_baseed_safeloadbase", zt_gbaseed_safeloadbase},
        {"zt_baseed_savebase", zt_gbaseed_savebase},
        {"zt_baseed_saveasbase", zt_gbaseed_saveasbase},
        {"zt_baseed_mergebase", zt_gbaseed_mergebase},
        {"zt_baseed_closebase", zt_gbaseed_closebase},
        {"zt_baseed_update", zt_gbaseed_update},
        {"zt_baseed_getcursorpos", zt_gbaseed_getcursorpos},
        {"zt_baseed_setcursorpos", zt_gbaseed_setcursorpos},
        {"zt_baseed_updatecursorpos", zt_gbaseed_updatecursorpos},
        {"zt_baseed_editbasefield", zt_gbaseed_editbasefield},
        {"zt_baseed_importbasefield", zt_gbaseed_importbasefield},
        {"zt_baseed_exportbasefield", zt_gbaseed_exportbasefield},
        {"zt_baseed_exit", zt_gbaseed_exit},
        {"zt_baseed_seteditmode", zt_gbaseed_seteditmode},
        {"zt_baseed_geteditmode", zt_gbaseed_geteditmode},
        {"zt_baseed_getptrscn3d", zt_gbaseed_getptrscn3d},
        {"zt_baseed_setptrscn3d", zt_gbaseed_setptrscn3d},
        {"zt_baseed_getptrworld3d", zt_gbaseed_getptrworld3d},
        {"zt_baseed_setptrworld3d", zt_gbaseed_setptrworld3d},
        {"zt_baseed_getptrbase", zt_gbaseed_getptrbase},
        {"zt_baseed_setptrbase", zt_gbaseed_setptrbase},
        {"zt_baseed_insertworld3d", zt_gbaseed_insertworld3d},
        {"zt_baseed_insertvez", zt_gbaseed_insertvez},
        {"zt_baseed_loadhelpermodel", zt_gbaseed_loadhelpermodel},
        {"zt_baseed_gethelpermodel", zt_gbaseed_gethelpermodel},
        {"zt_baseed_sethelpermodel", zt_gbaseed_sethelpermodel},
        {"zt_baseed_importassetfromscn3d", zt_gbaseed_importassetfromscn3d},
        {"zt_baseed_optimizeanim", zt_gbaseed_optimizeanim},
        {"zt_baseed_optimizetexture", zt_gbaseed_optimizetexture},
        {"zt_baseed_generategeom", zt_gbaseed_generategeom},
        {"zt_baseed_aquirecamera", zt_gbaseed_aquirecamera},
        {"zt_baseed_updatecamera", zt_gbaseed_updatecamera},
        {"zt_baseed_testbase", zt_gbaseed_testbase},
        {"zt_baseed_test", zt_gbaseed_test},
        {"zt_baseed_installdisplay", zt_gbaseed_installdisplay},
        {"zt_baseed_display", zt_gbaseed_display},
        {"zt_baseed_uninstalldisplay", zt_gbaseed_uninstalldisplay},
        {"zt_baseed_insertactor", zt_gbaseed_insertactor},
        {"zt_baseed_deleteactor", zt_gbaseed_deleteactor},
        {"zt_baseed_copyactor", zt_gbaseed_copyactor},
        {"zt_baseed_copymultipleactor", zt_gbaseed_copymultipleactor},
        {"zt_baseed_actorproperty", zt_gbaseed_actorproperty},
        {"zt_baseed_actoreditfield", zt_gbaseed_actoreditfield},
        {"zt_baseed_insertlight", zt_gbaseed_insertlight},
        {"zt_baseed_deletelight", zt_gbaseed_deletelight},
        {"zt_baseed_loadlight", zt_gbaseed_loadlight},
        {"zt_baseed_savelight", zt_gbaseed_savelight},
        {"zt_baseed_lightproperty", zt_gbaseed_lightproperty},
        {"zt_baseed_optimizelight", zt_gbaseed_optimizelight},
        {"zt_baseed_scalelight", zt_gbaseed_scalelight},
        {"zt_baseed_insertshadow", zt_gbaseed_insertshadow},
        {"zt_baseed_deleteshadow", zt_gbaseed_deleteshadow},
        {"zt_baseed_shadowproperty", zt_gbaseed_shadowproperty},
        {"zt_baseed_insertbitmap", zt_gbaseed_insertbitmap},
        {"zt_baseed_deletebitmap", zt_gbaseed_deletebitmap},
        {"zt_baseed_editbitmap", zt_gbaseed_editbitmap},
        {"zt_baseed_pathinsert", zt_gbaseed_pathinsert},
        {"zt_baseed_pathimport", zt_gbaseed_pathimport},
        {"zt_baseed_pathdelete", zt_gbaseed_pathdelete},
        {"zt_baseed_pathload", zt_gbaseed_pathload},
        {"zt_baseed_pathsave", zt_gbaseed_pathsave},
        {"zt_baseed_pathcopy", zt_gbaseed_pathcopy},
        {"zt_baseed_pathproperty", zt_gbaseed_pathproperty},
        {"zt_baseed_pathinsertkey", zt_gbaseed_pathinsertkey},
        {"zt_baseed_pathdeletekey", zt_gbaseed_pathdeletekey},
        {"zt_baseed_pathkeyproperty", zt_gbaseed_pathkeyproperty},
        {"zt_baseed_pathtessellate", zt_gbaseed_pathtessellate},
        {"zt_baseed_eventboxinsert", zt_gbaseed_eventboxinsert},
        {"zt_baseed_eventboxdelete", zt_gbaseed_eventboxdelete},
        {"zt_baseed_eventboxload", zt_gbaseed_eventboxload},
        {"zt_baseed_eventboxsave", zt_gbaseed_eventboxsave},
        {"zt_baseed_eventboxproperty", zt_gbaseed_eventboxproperty},
        {"zt_baseed_eventboxcopy", zt_gbaseed_eventboxcopy},
        {"zt_baseed_newmodel", zt_gbaseed_newmodel},
        {"zt_baseed_deletemodel", zt_gbaseed_deletemodel},
        {"zt_baseed_insertskin", zt_gbaseed_insertskin},
        {"zt_baseed_insertskinlod", zt_gbaseed_insertskinlod},
        {"zt_baseed_deleteskin", zt_gbaseed_deleteskin},
        {"zt_baseed_deleteskinlod", zt_gbaseed_deleteskinlod},
        {"zt_baseed_modelproperty", zt_gbaseed_modelproperty},
        {"zt_baseed_loadmodel", zt_gbaseed_loadmodel},
        {"zt_baseed_savemodel", zt_gbaseed_savemodel},
        {"zt_baseed_exportmodel", zt_gbaseed_exportmodel},
        {"zt_baseed_modelanimproperty", zt_gbaseed_modelanimproperty},
        {"zt_baseed_insertmodelanim", zt_gbaseed_insertmodelanim},
        {"zt_baseed_replacemodelanim", zt_gbaseed_replacemodelanim},
        {"zt_baseed_deletemodelanim", zt_gbaseed_deletemodelanim},
        {"zt_baseed_renamemodelanim", zt_gbaseed_renamemodelanim},
        {"zt_baseed_weldmodelobject", zt_gbaseed_weldmodelobject},
        {"zt_baseed_unweldmodelobject", zt_gbaseed_unweldmodelobject},
        {"zt_baseed_insertgroupanim", zt_gbaseed_insertgroupanim},
        {"zt_baseed_deletegroupanim", zt_gbaseed_deletegroupanim},
        {"zt_baseed_printstatus", zt_gbaseed_printstatus},
        {"zt_baseed_resetview", zt_gbaseed_resetview},
        {"zt_baseed_setfrontview", zt_gbaseed_setfrontview},
        {"zt_baseed_setleftview", zt_gbaseed_setleftview},
        {"zt_baseed_settopview", zt_gbaseed_settopview},
        {"zt_baseed_changeview", zt_gbaseed_changeview},
        {"zt_baseed_getcursormode", zt_gbaseed_getcursormode},
        {"zt_baseed_setcursormode", zt_gbaseed_setcursormode},
        {"zt_baseed_move", zt_gbaseed_move},
        {"zt_baseed_rotate", zt_gbaseed_rotate},
        {"zt_baseed_pan", zt_gbaseed_pan},
        {"zt_baseed_pathfindinsert", zt_gbaseed_pathfindinsert},
        {"zt_baseed_pathfinddelete", zt_gbaseed_pathfinddelete},
        {"zt_baseed_pathfindload", zt_gbaseed_pathfindload},
        {"zt_baseed_pathfindsave", zt_gbaseed_pathfindsave},
        {"zt_baseed_pathfindrename", zt_gbaseed_pathfindrename},
        {"zt_baseed_pathfindproperty", zt_gbaseed_pathfindproperty},
        {"zt_baseed_pathfindinsertnode", zt_gbaseed_pathfindinsertnode},
        {"zt_baseed_pathfinddeletenode", zt_gbaseed_pathfinddeletenode},
        {"zt_baseed_pathfindnodeproperty", zt_gbaseed_pathfindnodeproperty},
        {"zt_baseed_pathfindlinknode", zt_gbaseed_pathfindlinknode},
        {"zt_baseed_pathfindunlinksinglenode", zt_gbaseed_pathfindunlinksinglenode},
        {"zt_baseed_pathfindunlinknode", zt_gbaseed_pathfindunlinknode},
        {"zt_baseed_pathfindunlinkall", zt_gbaseed_pathfindunlinkall},
        {"zt_baseed_pathfindtest", zt_gbaseed_pathfindtest},
        {"zt_baseed_pathfindtessellate", zt_gbaseed_pathfindtessellate},
        {"zt_baseed_pathfindautolink", zt_gbaseed_pathfindautolink},
        {"zt_baseed_pathfindcleanup", zt_gbaseed_pathfindcleanup},
        {"zt_baseed_pathfindbuildway", zt_gbaseed_pathfindbuildway},
        {"zt_baseed_loadproject", zt_gbaseed_loadproject},
        {"zt_baseed_saveproject", zt_gbaseed_saveproject},
        {"zt_baseed_loadprojectfile", zt_gbaseed_loadprojectfile},
        {"zt_baseed_saveprojectfile", zt_gbaseed_saveprojectfile},
        {"zt_baseed_saveasprojectfile", zt_gbaseed_saveasprojectfile},
        {"zt_baseed_closeproject", zt_gbaseed_closeproject},
        {"zt_baseed_freeproject", zt_gbaseed_freeproject},
        {"zt_baseed_projectcreate", zt_gbaseed_projectcreate},
        {"zt_baseed_projectupdate", zt_gbaseed_projectupdate},
        {"zt_baseed_projectgetfield", zt_gbaseed_projectgetfield},
        {"zt_baseed_projectsetfield", zt_gbaseed_projectsetfield},
        {"zt_baseed_projecteditfield", zt_gbaseed_projecteditfield},
        {"zt_baseed_projectimportasset", zt_gbaseed_projectimportasset},
        {"zt_baseed_projectfieldassethelp", zt_gbaseed_projectfieldassethelp},
        {"zt_baseed_importprojectfield", zt_gbaseed_importprojectfield},
        {"zt_baseed_exportprojectfield", zt_gbaseed_exportprojectfield},
        {"zt_baseed_importlevel", zt_gbaseed_importlevel},
        {"zt_baseed_exportlevel", zt_gbaseed_exportlevel},
        {"zt_baseed_projectsetworkingdirectory", zt_gbaseed_projectsetworkingdirectory},
        {"zt_baseed_projectgetworkingdirectory", zt_gbaseed_projectgetworkingdirectory},
        {"zt_baseed_projectselectworkingdirectory", zt_gbaseed_projectselectworkingdirectory},
        {"zt_baseed_projectgotoworkingdirectory", zt_gbaseed_projectgotoworkingdirectory},
        {"zt_baseed_newbasic", zt_gbaseed_newbasic},
        {"zt_baseed_replacebasic", zt_gbaseed_replacebasic},
        {"zt_baseed_deletebasic", zt_gbaseed_deletebasic},
        {"zt_baseed_basicproperty", zt_gbaseed_basicproperty},
        {"zt_baseed_editbasic", zt_gbaseed_editbasic},
        {"zt_baseed_compilebasic", zt_gbaseed_compilebasic},
        {"zt_baseed_recompileallbasic", zt_gbaseed_recompileallbasic},
        {"zt_baseed_getnbbasic", zt_gbaseed_getnbbasic},
        {"zt_baseed_getnamedbasic", zt_gbaseed_getnamedbasic},
        {"zt_baseed_getindexedbasic", zt_gbaseed_getindexedbasic},
        {"zt_baseed_setindexedbasic", zt_gbaseed_setindexedbasic},
        {"zt_baseed_insertbasic", zt_gbaseed_insertbasic},
        {"zt_baseed_basicsetflagcompile", zt_gbaseed_basicsetflagcompile},
        {"zt_baseed_basicresetflagcompile", zt_gbaseed_basicresetflagcompile},
        {"zt_baseed_basicgetflagcompile", zt_gbaseed_basicgetflagcompile},
        {"zt_baseed_basicsetflagrecompile", zt_gbaseed_basicsetflagrecompile},
        {"zt_baseed_basicresetflagrecompile", zt_gbaseed_basicresetflagrecompile},
        {"zt_baseed_basicgetflagrecompile", zt_gbaseed_basicgetflagrecompile},
        {"zt_baseed_basicgetflagprecompiledheader", zt_gbaseed_basicgetflagprecompiledheader},
        {"zt_baseed_basicsetflagprecompiledheader", zt_gbaseed_basicsetflagprecompiledheader},
        {"zt_baseed_basicsetflagautosave", zt_gbaseed_basicsetflagautosave},
        {"zt_baseed_basicresetflagautosave", zt_gbaseed_basicresetflagautosave},
        {"zt_baseed_basicgetflagautosave", zt_gbaseed_basicgetflagautosave},
        {"zt_baseed_basicgetlevel", zt_gbaseed_basicgetlevel},
        {"zt_baseed_basicsetvexname", zt_gbaseed_basicsetvexname},
        {"zt_baseed_basicgetvexname", zt_gbaseed_basicgetvexname},
        {"zt_baseed_basicsetlevel", zt_gbaseed_basicsetlevel},
        {"zt_baseed_basicgetpos", zt_gbaseed_basicgetpos},
        {"zt_baseed_basicsetpos", zt_gbaseed_basicsetpos},
        {"zt_baseed_basicgetobject", zt_gbaseed_basicgetobject},
        {"zt_baseed_basicsetobject", zt_gbaseed_basicsetobject},
        {"zt_baseed_basicfreeobject", zt_gbaseed_basicfreeobject},
        {"zt_baseed_basicgetlocation", zt_gbaseed_basicgetlocation},
        {"zt_baseed_basicsetlocation", zt_gbaseed_basicsetlocation},
        {"zt_baseed_basicsetpassword", zt_gbaseed_basicsetpassword},
        {"zt_baseed_basicencryptall", zt_gbaseed_basicencryptall},
        {"zt_baseed_basicdecryptall", zt_gbaseed_basicdecryptall},
        {"zt_baseed_basicimport", zt_gbaseed_basicimport},
        {"zt_baseed_basicexport", zt_gbaseed_basicexport},
        {"zt_baseed_basicimportall", zt_gbaseed_basicimportall},
        {"zt_baseed_basicexportall", zt_gbaseed_basicexportall},
        {"zt_baseed_insertfield", zt_gbaseed_insertfield},
        {"zt_baseed_deletefield", zt_gbaseed_deletefield},
        {"zt_baseed_copyfield", zt_gbaseed_copyfield},
        {"zt_baseed_importfield", zt_gbaseed_importfield},
        {"zt_baseed_copyfieldtoactor", zt_gbaseed_copyfieldtoactor},
        {"zt_baseed_updatefield", zt_gbaseed_updatefield},
        {"zt_baseed_editfield", zt_gbaseed_editfield},
        {"zt_baseed_getnbfield", zt_gbaseed_getnbfield},
        {"zt_baseed_getindexedfield", zt_gbaseed_getindexedfield},
        {"zt_baseed_setindexedfield", zt_gbaseed_setindexedfield},
        {"zt_baseed_deleteindexedfield", zt_gbaseed_deleteindexedfield},
        {"zt_baseed_insertgrapheditor", zt_gbaseed_insertgrapheditor},
        {"zt_baseed_deletegrapheditor", zt_gbaseed_deletegrapheditor},
        {"zt_baseed_copygrapheditor", zt_gbaseed_copygrapheditor},
        {"zt_baseed_editgrapheditor", zt_gbaseed_editgrapheditor},
        {"zt_baseed_getnbgrapheditor", zt_gbaseed_getnbgrapheditor},
        {"zt_baseed_getindexedgrapheditor", zt_gbaseed_getindexedgrapheditor},
        {"zt_baseed_setindexedgrapheditor", zt_gbaseed_setindexedgrapheditor},
        {"zt_baseed_deleteindexedgrapheditor", zt_gbaseed_deleteindexedgrapheditor},
        {"zt_baseed_textureeditor", zt_gbaseed_textureeditor},
        {"zt_baseed_edittexture", zt_gbaseed_edittexture},
        {"zt_baseed_buildworld3d", zt_gbaseed_buildworld3d},
        {"zt_baseed_loadworld3d", zt_gbaseed_loadworld3d},
        {"zt_baseed_saveworld3d", zt_gbaseed_saveworld3d},
        {"zt_baseed_saveasworld3d", zt_gbaseed_saveasworld3d},
        {"zt_baseed_convertworld3dtoscn3d", zt_gbaseed_convertworld3dtoscn3d},
        {"zt_baseed_mergeworld3duserdata", zt_gbaseed_mergeworld3duserdata},
        {"zt_baseed_generateworld3dgeom", zt_gbaseed_generateworld3dgeom},
        {"zt_baseed_testworld3d", zt_gbaseed_testworld3d},
        {"zt_baseed_closeworld3d", zt_gbaseed_closeworld3d},
        {"zt_baseed_loadscn3d", zt_gbaseed_loadscn3d},
        {"zt_baseed_savescn3d", zt_gbaseed_savescn3d},
        {"zt_baseed_saveasscn3d", zt_gbaseed_saveasscn3d},
        {"zt_baseed_mergescn3d", zt_gbaseed_mergescn3d},
        {"zt_baseed_importscn3d", zt_gbaseed_importscn3d},
        {"zt_baseed_exportscn3d", zt_gbaseed_exportscn3d},
        {"zt_baseed_testscn3d", zt_gbaseed_testscn3d},
        {"zt_baseed_launchscn3dtools", zt_gbaseed_launchscn3dtools},
        {"zt_baseed_closescn3d", zt_gbaseed_closescn3d},
        {"zt_baseed_getrendershortnameindex", zt_gbaseed_getrendershortnameindex},
        {"zt_baseed_getindexedrendershortname", zt_gbaseed_getindexedrendershortname},
        {"zt_baseed_selectshortnamedrender", zt_gbaseed_selectshortnamedrender},
        {"zt_baseed_getrendernameindex", zt_gbaseed_getrendernameindex},
        {"zt_baseed_getindexedrendername", zt_gbaseed_getindexedrendername},
        {"zt_baseed_selectnamedrender", zt_gbaseed_selectnamedrender},
        {"zt_baseed_scn3dsetname", zt_gbaseed_scn3dsetname},
        {"zt_baseed_scn3dinsertcamera", zt_gbaseed_scn3dinsertcamera},
        {"zt_baseed_scn3ddeletecamera", zt_gbaseed_scn3ddeletecamera},
        {"zt_baseed_scn3drecordcamera", zt_gbaseed_scn3drecordcamera},
        {"zt_baseed_scn3dkillframe", zt_gbaseed_scn3dkillframe},
        {"zt_baseed_scn3dscale", zt_gbaseed_scn3dscale},
        {"zt_baseed_scn3dweld", zt_gbaseed_scn3dweld},
        {"zt_baseed_scn3doptimizeface", zt_gbaseed_scn3doptimizeface},
        {"zt_baseed_scn3dinsertoctree", zt_gbaseed_scn3dinsertoctree},
        {"zt_baseed_scn3ddeleteoctree", zt_gbaseed_scn3ddeleteoctree},
        {"zt_baseed_scn3daddambient", zt_gbaseed_scn3daddambient},
        {"zt_baseed_scn3dmulambient", zt_gbaseed_scn3dmulambient},
        {"zt_baseed_scn3daddomni", zt_gbaseed_scn3daddomni},
        {"zt_baseed_scn3dsmoothlight", zt_gbaseed_scn3dsmoothlight},
        {"zt_baseed_scn3dclearlight", zt_gbaseed_scn3dclearlight},
        {"zt_baseed_scn3dtrianglify", zt_gbaseed_scn3dtrianglify},
        {"zt_baseed_scn3dngonify", zt_gbaseed_scn3dngonify},
        {"zt_baseed_scn3dgenerategeom", zt_gbaseed_scn3dgenerategeom},
        {"zt_baseed_scn3drender", zt_gbaseed_scn3drender},
        {"zt_baseed_scn3dobj3dselectcurrent", zt_gbaseed_scn3dobj3dselectcurrent},
        {"zt_baseed_scn3dobj3dselect", zt_gbaseed_scn3dobj3dselect},
        {"zt_baseed_scn3dobj3dunselect", zt_gbaseed_scn3dobj3dunselect},
        {"zt_baseed_scn3dobj3dselecthierarchy", zt_gbaseed_scn3dobj3dselecthierarchy},
        {"zt_baseed_scn3dobj3dunselecthierarchy", zt_gbaseed_scn3dobj3dunselecthierarchy},
        {"zt_baseed_scn3dobj3dselectall", zt_gbaseed_scn3dobj3dselectall},
        {"zt_baseed_scn3dobj3dselectnone", zt_gbaseed_scn3dobj3dselectnone},
        {"zt_baseed_scn3dobj3dselectinvert", zt_gbaseed_scn3dobj3dselectinvert},
        {"zt_baseed_scn3dobj3dselectvisible", zt_gbaseed_scn3dobj3dselectvisible},
        {"zt_baseed_scn3dobj3dselecthided", zt_gbaseed_scn3dobj3dselecthided},
        {"zt_baseed_scn3dobj3dlink", zt_gbaseed_scn3dobj3dlink},
        {"zt_baseed_scn3dobj3ddelete", zt_gbaseed_scn3dobj3ddelete},
        {"zt_baseed_scn3dobj3dsetshader", zt_gbaseed_scn3dobj3dsetshader},
        {"zt_baseed_scn3dobj3dhide", zt_gbaseed_scn3dobj3dhide},
        {"zt_baseed_scn3dobj3dunhide", zt_gbaseed_scn3dobj3dunhide},
        {"zt_baseed_scn3dobj3dfacemap", zt_gbaseed_scn3dobj3dfacemap},
        {"zt_baseed_scn3dobj3dcubemap", zt_gbaseed_scn3dobj3dcubemap},
        {"zt_baseed_scn3dobj3dspheremap", zt_gbaseed_scn3dobj3dspheremap},
        {"zt_baseed_scn3dobj3dsetcollisionid", zt_gbaseed_scn3dobj3dsetcollisionid},
        {"zt_baseed_scn3dobj3dcreatebox", zt_gbaseed_scn3dobj3dcreatebox},
        {"zt_baseed_scn3dobj3dcreatesphere", zt_gbaseed_scn3dobj3dcreatesphere},
        {"zt_baseed_scn3dtextureproperty", zt_gbaseed_scn3dtextureproperty},
        {"zt_baseed_scn3dtextureinsert", zt_gbaseed_scn3dtextureinsert},
        {"zt_baseed_scn3dtexturedelete", zt_gbaseed_scn3dtexturedelete},
        {"zt_baseed_scn3dtexturereplace", zt_gbaseed_scn3dtexturereplace},
        {"zt_baseed_scn3dprintstatus", zt_gbaseed_scn3dprintstatus},
    };
    // The array is passed without a separate count, so a new binding needs only its own row.
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
