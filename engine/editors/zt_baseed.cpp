/*
 * Holds the level editor's single global state, ptr_tbaseed, and the two name tables of the render
 * modes. The plain functions read and write that state directly; the zt_gbaseed wrappers fetch
 * script arguments, call these functions and hand back the result, and zt_baseed_ginstall
 * publishes the wrappers under their script names. The install must run before code that needs the
 * selection or the matrices, and the uninstall frees them. The render mode names work from
 * constant tables and need no install.
 */
#include "engine/editors/zt_baseed.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/platform/zt_driver.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {

// Passed with the line number to the array and script calls that take the place of the call.
constexpr const char kFile[] = "zt_baseed.cpp";

// Bounds-checked read for the project's lists: a null array, a negative index or one equal to
// count gives null. With 3 cells, index 2 is the last that answers.
template <typename T>
T indexed(T* cells, int32_t count, int32_t index)
{
    return cells != nullptr && index >= 0 && index < count ? cells[index] : nullptr;
}

// Size of both tables and the bound of every mode check: valid modes are 0 to 25.
constexpr int32_t kRenders = 26;

// By render mode; the numbers are stored in files and passed between modules.
constexpr const char* kNames[kRenders] = {
    "null",       "wire",       "flat",       "flattrans",     "flatadd",     "flatsub", "flatmul",
    "gour",       "gourtrans",  "gouradd",    "goursub",       "gourmul",     "map",     "maptrans",
    "mapadd",     "mapsub",     "mapmul",     "mapbinary",     "mapalpha",    "gourmap", "gourmaptrans",
    "gourmapadd", "gourmapsub", "gourmapmul", "gourmapbinary", "gourmapalpha"};
// Runs parallel to kNames, so a mode has the same position in both: 20 is "gourmaptrans" and
// "gmt". The short names must stay distinct, because indexof returns the first match; "ma" is
// mapadd (14), so mapalpha (18) is "mh".
constexpr const char* kShortNames[kRenders] = {"nl", "wr", "f",   "ft",  "fa",  "fs",  "fu",  "g",  "gt",
                                               "ga", "gs", "gu",  "m",   "mt",  "ma",  "ms",  "mu", "mb",
                                               "mh", "gm", "gmt", "gma", "gms", "gmu", "gmb", "gmh"};

// Copies the name of a mode from either table. No size is passed, so out must hold the longest
// name with its end: 14 bytes for "gourmapbinary".
void nameof(const char* const (&names)[kRenders], int32_t render, char* out)
{
    zt_str_copy(out, render >= 0 && render < kRenders ? names[render] : "");
}

// The reverse of nameof: a linear search whose position is the render mode. Whole names are
// compared, so "map" gives 12 and never stops at "maptrans".
int32_t indexof(const char* const (&names)[kRenders], const char* name)
{
    if (name == nullptr || name[0] == 0)
        return -1;
    for (int32_t render = 0; render < kRenders; render++)
        if (zt_str_cmpcase(names[render], name) == 0)
            return render;
    return -1;
}

// The toolkit answers the chosen line, which is the render mode, or -1 on cancel.
int32_t pick(const char* const (&names)[kRenders])
{
    // Lines are added in table order, and the flag 0 below leaves the list unsorted; a sorted list
    // would break the match between line and mode.
    for (const char* name : names)
        zt_winbox_addselect(0, name, 0);
    const int32_t chosen = zt_winbox_select("Select shader", nullptr, nullptr, -1, -1, 0);
    // A cancel becomes mode 0, "null", so the caller gets a valid mode in every case and cannot
    // tell a cancel from that choice.
    return chosen < 0 ? 0 : chosen;
}

int zt_gbaseed_ginstall() { return zt_vek_ginstallbinding(zt_baseed_ginstall, kFile, __LINE__); }

// Wrappers of functions without a result answer 0 to the script.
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
    zt_baseed_seteditmode(zt_vek_argumentint(0));
    return 0;
}

int zt_gbaseed_geteditmode() { return zt_baseed_geteditmode(); }

// The open scene, world and base: plain references, read and set as they are.
void* zt_gbaseed_getptrscn3d() { return zt_baseed_getptrscn3d(); }

int zt_gbaseed_setptrscn3d()
{
    zt_baseed_setptrscn3d(static_cast<zt_tscn3d*>(zt_vek_argumentvoid(0)));
    return 0;
}

void* zt_gbaseed_getptrworld3d() { return zt_baseed_getptrworld3d(); }

int zt_gbaseed_setptrworld3d()
{
    zt_baseed_setptrworld3d(static_cast<zt_tworld3d*>(zt_vek_argumentvoid(0)));
    return 0;
}

void* zt_gbaseed_getptrbase() { return zt_baseed_getptrbase(); }

int zt_gbaseed_setptrbase()
{
    zt_baseed_setptrbase(static_cast<zt_tbase*>(zt_vek_argumentvoid(0)));
    return 0;
}

int zt_gbaseed_projectsetworkingdirectory()
{
    // The temporary string argument lives until the end of this statement, which is enough because
    // the callee copies the text into the state.
    zt_baseed_projectsetworkingdirectory(zt_tvekstringargument(0).text);
    return 0;
}

// Gives the state's own buffer, not a copy: a later change of the directory shows through the same
// pointer.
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

int zt_gbaseed_getnbbasic() { return zt_baseed_getnbbasic(); }

// The cast only fits the binding's pointer type; the text still belongs to the project's list. An
// index outside the list gives null.
void* zt_gbaseed_getindexedbasic() { return const_cast<char*>(zt_baseed_getindexedbasic(zt_vek_argumentint(0))); }

int zt_gbaseed_getnbfield() { return zt_baseed_getnbfield(); }

void* zt_gbaseed_getindexedfield() { return zt_baseed_getindexedfield(zt_vek_argumentint(0)); }

int zt_gbaseed_getnbgrapheditor() { return zt_baseed_getnbgrapheditor(); }

void* zt_gbaseed_getindexedgrapheditor() { return zt_baseed_getindexedgrapheditor(zt_vek_argumentint(0)); }

int zt_gbaseed_getrendershortnameindex() { return zt_baseed_getrendershortnameindex(zt_tvekstringargument(0).text); }

int zt_gbaseed_getrendernameindex() { return zt_baseed_getrendernameindex(zt_tvekstringargument(0).text); }

// The name goes into the string variable passed as argument 1.
template <void (*get)(int32_t, char*)>
int getname()
{
    // Without a string variable to write to, nothing is called. The mode comes from argument 0,
    // and one outside the table empties the string.
    if (char* out = zt_vek_argumentpointer<char>(1))
        get(zt_vek_argumentint(0), out);
    return 0;
}

int zt_gbaseed_selectshortnamedrender() { return zt_baseed_selectshortnamedrender(); }

int zt_gbaseed_selectnamedrender() { return zt_baseed_selectnamedrender(); }

} // namespace

// Static storage starts zeroed, so before the install the getters answer 0 or null.
zt_tbaseed ptr_tbaseed{};

// Resets the whole record first, then makes the matrices and the selection. The reset drops old
// pointers without freeing them, so a second install needs an uninstall before it.
void zt_baseed_install()
{
    ptr_tbaseed = zt_tbaseed{};
    ptr_tbaseed.viewtop = 19;
    ptr_tbaseed.viewleft = 184;
    ptr_tbaseed.viewmatrix = zt_eng3d_newmatrix();
    ptr_tbaseed.auxmatrix = zt_eng3d_newmatrix();
    ptr_tbaseed.selection = zt_xarray_newarraydebug(sizeof(int32_t), kFile, __LINE__);
    ptr_tbaseed.movestep = 16.0f;
    // With x and the angles left at zero by the reset, the camera starts at (0, -1000, 2000).
    ptr_tbaseed.camerapos[1] = -1000.0f;
    ptr_tbaseed.camerapos[2] = 2000.0f;
    ptr_tbaseed.viewmodekey = zt_field_getkeyindex(zt_sys_getfield(), "quindral_viewmode");
}

// The project, base, world and scene were released by the editor's exit before the engine's
// uninstall; what the install made goes here.
void zt_baseed_uninstall()
{
    // The null checks let the uninstall run without an install or twice in a row.
    if (ptr_tbaseed.selection != nullptr)
        zt_xarray_freedebug(ptr_tbaseed.selection, kFile, __LINE__);
    if (ptr_tbaseed.viewmatrix != nullptr)
        zt_eng3d_freematrix(ptr_tbaseed.viewmatrix);
    if (ptr_tbaseed.auxmatrix != nullptr)
        zt_eng3d_freematrix(ptr_tbaseed.auxmatrix);
    // Clears the freed pointers together with the edit mode and the references to scene, world and
    // base, so that no getter returns a stale one.
    ptr_tbaseed = zt_tbaseed{};
}

void zt_baseed_seteditmode(int32_t mode) { ptr_tbaseed.editmode = mode; }

int32_t zt_baseed_geteditmode() { return ptr_tbaseed.editmode; }

zt_tscn3d* zt_baseed_getptrscn3d() { return ptr_tbaseed.scn3d; }

// The selection holds object indices of the old scene, which would name other objects in the new
// one; hence it is emptied along with the current object.
void zt_baseed_setptrscn3d(zt_tscn3d* scn3d)
{
    ptr_tbaseed.scn3d = scn3d;
    ptr_tbaseed.currentobj3d = 0;
    // The selection array exists only between install and uninstall; outside them the scene is
    // still stored.
    if (ptr_tbaseed.selection != nullptr)
        zt_xarray_deletealldebug(ptr_tbaseed.selection, kFile, __LINE__);
}

zt_tworld3d* zt_baseed_getptrworld3d() { return ptr_tbaseed.world3d; }

void zt_baseed_setptrworld3d(zt_tworld3d* world3d) { ptr_tbaseed.world3d = world3d; }

zt_tbase* zt_baseed_getptrbase() { return ptr_tbaseed.base; }

void zt_baseed_setptrbase(zt_tbase* base) { ptr_tbaseed.base = base; }

void zt_baseed_projectsetworkingdirectory(const char* directory)
{
    // Null is stored as an empty directory, which turns the goto command into a no-op.
    zt_str_copy(ptr_tbaseed.workingdir, directory != nullptr ? directory : "");
}

// The selector moves the current directory as the user browses; where it ends is the choice.
void zt_baseed_projectselectworkingdirectory()
{
    // Only receives the selector's file name and is then dropped. The selector's answer is not
    // tested either, so a cancel also stores the directory that is current at that moment.
    char name[512] = "";
    zt_winbox_fileselect("Set working directory", "*", name, -1, -1);
    zt_driver_getcurrentdirectory(ptr_tbaseed.workingdir);
}

void zt_baseed_projectgotoworkingdirectory()
{
    // An empty directory means none is set, and the current one stays as it is.
    if (ptr_tbaseed.workingdir[0] != 0)
        zt_driver_setcurrentdirectory(ptr_tbaseed.workingdir);
}

int32_t zt_baseed_getnbbasic() { return ptr_tbaseed.nbbasic; }

const char* zt_baseed_getindexedbasic(int32_t index) { return indexed(ptr_tbaseed.basics, ptr_tbaseed.nbbasic, index); }

int32_t zt_baseed_getnbfield() { return ptr_tbaseed.nbfield; }

zt_tfield* zt_baseed_getindexedfield(int32_t index) { return indexed(ptr_tbaseed.fields, ptr_tbaseed.nbfield, index); }

int32_t zt_baseed_getnbgrapheditor() { return ptr_tbaseed.nbgrapheditor; }

zt_tgrapheditor* zt_baseed_getindexedgrapheditor(int32_t index)
{
    return indexed(ptr_tbaseed.grapheditors, ptr_tbaseed.nbgrapheditor, index);
}

void zt_baseed_getindexedrendername(int32_t render, char* out) { nameof(kNames, render, out); }

void zt_baseed_getindexedrendershortname(int32_t render, char* out) { nameof(kShortNames, render, out); }

int32_t zt_baseed_getrendernameindex(const char* name) { return indexof(kNames, name); }

int32_t zt_baseed_getrendershortnameindex(const char* name) { return indexof(kShortNames, name); }

int32_t zt_baseed_selectshortnamedrender() { return pick(kShortNames); }

int32_t zt_baseed_selectnamedrender() { return pick(kNames); }

// Each row pairs the name a script calls with its wrapper, so a new wrapper is reachable only once
// it has a row here. The two name getters share the getname template, instantiated with the
// function to call.
int zt_baseed_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_baseed_ginstall", zt_gbaseed_ginstall},
        {"zt_baseed_install", zt_gbaseed_install},
        {"zt_baseed_uninstall", zt_gbaseed_uninstall},
        {"zt_baseed_seteditmode", zt_gbaseed_seteditmode},
        {"zt_baseed_geteditmode", zt_gbaseed_geteditmode},
        {"zt_baseed_getptrscn3d", zt_gbaseed_getptrscn3d},
        {"zt_baseed_setptrscn3d", zt_gbaseed_setptrscn3d},
        {"zt_baseed_getptrworld3d", zt_gbaseed_getptrworld3d},
        {"zt_baseed_setptrworld3d", zt_gbaseed_setptrworld3d},
        {"zt_baseed_getptrbase", zt_gbaseed_getptrbase},
        {"zt_baseed_setptrbase", zt_gbaseed_setptrbase},
        {"zt_baseed_projectsetworkingdirectory", zt_gbaseed_projectsetworkingdirectory},
        {"zt_baseed_projectgetworkingdirectory", zt_gbaseed_projectgetworkingdirectory},
        {"zt_baseed_projectselectworkingdirectory", zt_gbaseed_projectselectworkingdirectory},
        {"zt_baseed_projectgotoworkingdirectory", zt_gbaseed_projectgotoworkingdirectory},
        {"zt_baseed_getnbbasic", zt_gbaseed_getnbbasic},
        {"zt_baseed_getindexedbasic", zt_gbaseed_getindexedbasic},
        {"zt_baseed_getnbfield", zt_gbaseed_getnbfield},
        {"zt_baseed_getindexedfield", zt_gbaseed_getindexedfield},
        {"zt_baseed_getnbgrapheditor", zt_gbaseed_getnbgrapheditor},
        {"zt_baseed_getindexedgrapheditor", zt_gbaseed_getindexedgrapheditor},
        {"zt_baseed_getrendershortnameindex", zt_gbaseed_getrendershortnameindex},
        {"zt_baseed_getindexedrendershortname", getname<zt_baseed_getindexedrendershortname>},
        {"zt_baseed_selectshortnamedrender", zt_gbaseed_selectshortnamedrender},
        {"zt_baseed_getrendernameindex", zt_gbaseed_getrendernameindex},
        {"zt_baseed_getindexedrendername", getname<zt_baseed_getindexedrendername>},
        {"zt_baseed_selectnamedrender", zt_gbaseed_selectnamedrender},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
