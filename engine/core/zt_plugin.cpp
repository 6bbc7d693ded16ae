/*
 * Keeps the engine's registry of named callbacks and the list of loaded plug-in libraries, both in
 * one global state object. Inserting a callback under a well-known name also caches its record in
 * a numbered hook word, so that it can be reached without a name search. Arguments travel through
 * shared parameter slots: a caller fills them, runs a record through one of the typed run
 * functions, and the callback reads them back. A library receives a table of function pointers
 * when it is installed and hands that table back when it is released. At shutdown the libraries go
 * first, then the callbacks.
 */
#include "engine/core/zt_plugin.hpp"

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plug.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

// An object, not a pointer, in spite of the prefix. Its address is handed to callbacks that are
// not script bindings, so it has to stay a single object that is reset in place.
zt_tplugin ptr_tplugin;

// Word numbers that plug-ins and the platform layer address directly.
static_assert(ZT_PLUGIN_WINBOX_TEXTEDITORCB == 57 && ZT_PLUGIN_VEKTOOLS_DEBUGGERCB == 58);
// The checks in this group pin scattered points of the numbering. A constant added or removed
// between two of them shifts the later ones and stops the build, instead of silently moving words
// that plug-ins reach by number.
static_assert(ZT_PLUGIN_BASE_DISPLAY3DACTORENDCB == 68 && ZT_PLUGIN_SKIN_SETANIMNAMECB == 75);
static_assert(ZT_PLUGIN_DRIVER_GINSTALLCB == 76 && ZT_PLUGIN_DRIVER_GETTIMERCB == 100);
static_assert(ZT_PLUGIN_MEMALLOCFUNCTION == 108 && ZT_PLUGIN_MEMDEALLOCFUNCTION == 110);
static_assert(ZT_PLUGIN_MEMREALLOCFUNCTION == 112 && ZT_PLUGIN_DRIVER_CONVERTNAMETOFILESYSTEMCB == 113);
static_assert(ZT_PLUGIN_DRIVER_EXITCB == 150 && ZT_PLUGIN_DRIVER_DSPMOVECB == 179);
static_assert(ZT_PLUGIN_DRIVER_RENDER3DGETTEXTURESIZECB == 212 && ZT_PLUGIN_DRIVER_EXTSETVOIDCB == 225);

namespace {
// Passed with __LINE__ to the debug variants of the allocators, so a block is labelled with the
// place that asked for it.
constexpr const char kFile[] = "zt_plugin.cpp";
constexpr int kErrorColour = 0x8000;
// This name is not in the hook table below, so such records have no cached word;
// zt_plugin_runginstalls finds them by walking the list and comparing names.
constexpr const char kGinstallName[] = "zt_externplugin_ginstallcb";

// One row of the table: the word number given to zt_plugin_getword, and the callback name whose
// record belongs in that word.
struct zt_tpluginhookname
{
    int word;
    const char* name;
};

// The well-known names and the hook slot each one is cached in.
constexpr zt_tpluginhookname kHookNames[] = {
    {ZT_PLUGIN_WINBOX_SYSTEMCB, "zt_winbox_systemcb"},
    {ZT_PLUGIN_WINBOX_REQUESTCB, "zt_winbox_requestcb"},
    {ZT_PLUGIN_WINBOX_INSTALLPROGRESSCB, "zt_winbox_installprogresscb"},
    {ZT_PLUGIN_WINBOX_PROGRESSCB, "zt_winbox_progresscb"},
    {ZT_PLUGIN_WINBOX_UNINSTALLPROGRESSCB, "zt_winbox_uninstallprogresscb"},
    {ZT_PLUGIN_WINBOX_ISCONSOLCB, "zt_winbox_isconsolcb"},
    {ZT_PLUGIN_WINBOX_SHOWCONSOLCB, "zt_winbox_showconsolcb"},
    {ZT_PLUGIN_WINBOX_CONSOLCB, "zt_winbox_consolcb"},
    {ZT_PLUGIN_WINBOX_ADDSELECTCB, "zt_winbox_addselectcb"},
    {ZT_PLUGIN_WINBOX_SELECTCB, "zt_winbox_selectcb"},
    {ZT_PLUGIN_WINBOX_LISTSELECTCB, "zt_winbox_listselectcb"},
    {ZT_PLUGIN_WINBOX_CREATETREESELECTCB, "zt_winbox_createtreeselectcb"},
    {ZT_PLUGIN_WINBOX_ADDTREESELECTCB, "zt_winbox_addtreeselectcb"},
    {ZT_PLUGIN_WINBOX_TREESELECTCB, "zt_winbox_treeselectcb"},
    {ZT_PLUGIN_WINBOX_CLOSETREESELECTCB, "zt_winbox_closetreeselectcb"},
    {ZT_PLUGIN_WINBOX_FIELDCB, "zt_winbox_fieldcb"},
    {ZT_PLUGIN_WINBOX_FILESELECTCB, "zt_winbox_fileselectcb"},
    {ZT_PLUGIN_WINBOX_SELECTCOLORCB, "zt_winbox_selectcolorcb"},
    {ZT_PLUGIN_WINBOX_MODIFYCB, "zt_winbox_modifycb"},
    {ZT_PLUGIN_WINBOX_FLOATMODIFYCB, "zt_winbox_floatmodifycb"},
    {ZT_PLUGIN_WINBOX_STRINGMODIFYCB, "zt_winbox_stringmodifycb"},
    {ZT_PLUGIN_WINBOX_IDMODIFYCB, "zt_winbox_idmodifycb"},
    {ZT_PLUGIN_WINBOX_PASSWORDMODIFYCB, "zt_winbox_passwordmodifycb"},
    {ZT_PLUGIN_WINBOX_TEXTEDITORCB, "zt_winbox_texteditorcb"},
    {ZT_PLUGIN_VEKTOOLS_DEBUGGERCB, "zt_vektools_debuggercb"},
    {ZT_PLUGIN_BASE_PREINSTALLCB, "zt_base_preinstallcb"},
    {ZT_PLUGIN_BASE_POSTUNINSTALLCB, "zt_base_postuninstallcb"},
    {ZT_PLUGIN_BASE_INSTALLCB, "zt_base_installcb"},
    {ZT_PLUGIN_BASE_UNINSTALLCB, "zt_base_uninstallcb"},
    {ZT_PLUGIN_BASE_MANAGECB, "zt_base_managecb"},
    {ZT_PLUGIN_BASE_DISPLAY2DCB, "zt_base_display2dcb"},
    {ZT_PLUGIN_BASE_DISPLAY3DBEGINCB, "zt_base_display3dbegincb"},
    {ZT_PLUGIN_BASE_DISPLAY3DENDCB, "zt_base_display3dendcb"},
    {ZT_PLUGIN_BASE_DISPLAY3DACTORBEGINCB, "zt_base_display3dactorbegincb"},
    {ZT_PLUGIN_BASE_DISPLAY3DACTORENDCB, "zt_base_display3dactorendcb"},
    {ZT_PLUGIN_WORLD3D_TESTCOL3DCYLINDERCB, "zt_world3d_testcol3dcylindercb"},
    {ZT_PLUGIN_WORLD3D_TESTCOL3DSPHERECB, "zt_world3d_testcol3dspherecb"},
    {ZT_PLUGIN_SKIN_INITANIMCB, "zt_skin_initanimcb"},
    {ZT_PLUGIN_SKIN_UPDATEANIMCB, "zt_skin_updateanimcb"},
    {ZT_PLUGIN_SKIN_GETNBANIMCB, "zt_skin_getnbanimcb"},
    {ZT_PLUGIN_SKIN_GETANIMNAMECB, "zt_skin_getanimnamecb"},
    {ZT_PLUGIN_SKIN_SETANIMNAMECB, "zt_skin_setanimnamecb"},
    {ZT_PLUGIN_DRIVER_GINSTALLCB, "zt_driver_ginstallcb"},
    {ZT_PLUGIN_DRIVER_STARTCB, "zt_driver_startcb"},
    {ZT_PLUGIN_DRIVER_STOPCB, "zt_driver_stopcb"},
    {ZT_PLUGIN_DRIVER_SETEXTERNPLUGINCB, "zt_driver_setexternplugincb"},
    {ZT_PLUGIN_DRIVER_GETEXTERNPLUGINCB, "zt_driver_getexternplugincb"},
    {ZT_PLUGIN_DRIVER_GETMACHINETYPECB, "zt_driver_getmachinetypecb"},
    {ZT_PLUGIN_DRIVER_GETMACHINENAMECB, "zt_driver_getmachinenamecb"},
    {ZT_PLUGIN_DRIVER_GETHARDWARESERIALCB, "zt_driver_gethardwareserialcb"},
    {ZT_PLUGIN_DRIVER_GETDATECB, "zt_driver_getdatecb"},
    {ZT_PLUGIN_DRIVER_ISCONSOLEMODECB, "zt_driver_isconsolemodecb"},
    {ZT_PLUGIN_DRIVER_GETZNEARLIMITCB, "zt_driver_getznearlimitcb"},
    {ZT_PLUGIN_DRIVER_GETZFARLIMITCB, "zt_driver_getzfarlimitcb"},
    {ZT_PLUGIN_DRIVER_SCREENSETMODECB, "zt_driver_screensetmodecb"},
    {ZT_PLUGIN_DRIVER_READINPUTCB, "zt_driver_readinputcb"},
    {ZT_PLUGIN_DRIVER_SCREENFLUSH2DCB, "zt_driver_screenflush2dcb"},
    {ZT_PLUGIN_DRIVER_SCREENFLUSH3DCB, "zt_driver_screenflush3dcb"},
    {ZT_PLUGIN_DRIVER_GETEXECUTABLEFILENAMECB, "zt_driver_getexecutablefilenamecb"},
    {ZT_PLUGIN_DRIVER_PRINTCONSOLCB, "zt_driver_printconsolcb"},
    {ZT_PLUGIN_DRIVER_INPUTCONSOLCB, "zt_driver_inputconsolcb"},
    {ZT_PLUGIN_DRIVER_MESSAGEBOXCB, "zt_driver_messageboxcb"},
    {ZT_PLUGIN_DRIVER_INKEYCB, "zt_driver_inkeycb"},
    {ZT_PLUGIN_DRIVER_INSTALLKEYBOARDCB, "zt_driver_installkeyboardcb"},
    {ZT_PLUGIN_DRIVER_UNINSTALLKEYBOARDCB, "zt_driver_uninstallkeyboardcb"},
    {ZT_PLUGIN_DRIVER_GETFASTTIMERCB, "zt_driver_getfasttimercb"},
    {ZT_PLUGIN_DRIVER_GETTIMERCB, "zt_driver_gettimercb"},
    {ZT_PLUGIN_DRIVER_GETFTIMERCB, "zt_driver_getftimercb"},
    {ZT_PLUGIN_DRIVER_SETTIMERCB, "zt_driver_settimercb"},
    {ZT_PLUGIN_DRIVER_RESETTIMERCB, "zt_driver_resettimercb"},
    {ZT_PLUGIN_DRIVER_SLEEPCB, "zt_driver_sleepcb"},
    {ZT_PLUGIN_DRIVER_SQRTCB, "zt_driver_sqrtcb"},
    {ZT_PLUGIN_DRIVER_FASTSQRTCB, "zt_driver_fastsqrtcb"},
    {ZT_PLUGIN_DRIVER_MEMALLOCCB, "zt_driver_memalloccb"},
    {ZT_PLUGIN_DRIVER_MEMDEALLOCCB, "zt_driver_memdealloccb"},
    {ZT_PLUGIN_DRIVER_MEMREALLOCCB, "zt_driver_memrealloccb"},
    {ZT_PLUGIN_DRIVER_CONVERTNAMETOFILESYSTEMCB, "zt_driver_convertnametofilesystemcb"},
    {ZT_PLUGIN_DRIVER_CONVERTNAMEFROMFILESYSTEMCB, "zt_driver_convertnamefromfilesystemcb"},
    {ZT_PLUGIN_DRIVER_FILEOPENCB, "zt_driver_fileopencb"},
    {ZT_PLUGIN_DRIVER_FILEREADCB, "zt_driver_filereadcb"},
    {ZT_PLUGIN_DRIVER_FILEISASYNCREADYCB, "zt_driver_fileisasyncreadycb"},
    {ZT_PLUGIN_DRIVER_FILEREADASYNCCB, "zt_driver_filereadasynccb"},
    {ZT_PLUGIN_DRIVER_FILEASYNCSTOPCB, "zt_driver_fileasyncstopcb"},
    {ZT_PLUGIN_DRIVER_FILEWRITECB, "zt_driver_filewritecb"},
    {ZT_PLUGIN_DRIVER_FILESEEKCB, "zt_driver_fileseekcb"},
    {ZT_PLUGIN_DRIVER_FILETELLCB, "zt_driver_filetellcb"},
    {ZT_PLUGIN_DRIVER_FILECLOSECB, "zt_driver_fileclosecb"},
    {ZT_PLUGIN_DRIVER_FILEKILLCB, "zt_driver_filekillcb"},
    {ZT_PLUGIN_DRIVER_GETFIRSTFILECB, "zt_driver_getfirstfilecb"},
    {ZT_PLUGIN_DRIVER_GETNEXTFILECB, "zt_driver_getnextfilecb"},
    {ZT_PLUGIN_DRIVER_CLOSEGETFILECB, "zt_driver_closegetfilecb"},
    {ZT_PLUGIN_DRIVER_GETFIRSTDIRECTORYCB, "zt_driver_getfirstdirectorycb"},
    {ZT_PLUGIN_DRIVER_GETNEXTDIRECTORYCB, "zt_driver_getnextdirectorycb"},
    {ZT_PLUGIN_DRIVER_CLOSEGETDIRECTORYCB, "zt_driver_closegetdirectorycb"},
    {ZT_PLUGIN_DRIVER_GETFIRSTVOLUMECB, "zt_driver_getfirstvolumecb"},
    {ZT_PLUGIN_DRIVER_GETNEXTVOLUMECB, "zt_driver_getnextvolumecb"},
    {ZT_PLUGIN_DRIVER_CLOSEGETVOLUMECB, "zt_driver_closegetvolumecb"},
    {ZT_PLUGIN_DRIVER_GETCURRENTDIRECTORYCB, "zt_driver_getcurrentdirectorycb"},
    {ZT_PLUGIN_DRIVER_SETCURRENTDIRECTORYCB, "zt_driver_setcurrentdirectorycb"},
    {ZT_PLUGIN_DRIVER_SETROOTDIRECTORYCB, "zt_driver_setrootdirectorycb"},
    {ZT_PLUGIN_DRIVER_SETPARENTDIRECTORYCB, "zt_driver_setparentdirectorycb"},
    {ZT_PLUGIN_DRIVER_CREATEDIRECTORYCB, "zt_driver_createdirectorycb"},
    {ZT_PLUGIN_DRIVER_DELETEDIRECTORYCB, "zt_driver_deletedirectorycb"},
    {ZT_PLUGIN_DRIVER_GETCURRENTVOLUMECB, "zt_driver_getcurrentvolumecb"},
    {ZT_PLUGIN_DRIVER_SETCURRENTVOLUMECB, "zt_driver_setcurrentvolumecb"},
    {ZT_PLUGIN_DRIVER_MEMORYCARDLOADCB, "zt_driver_memorycardloadcb"},
    {ZT_PLUGIN_DRIVER_MEMORYCARDSAVECB, "zt_driver_memorycardsavecb"},
    {ZT_PLUGIN_DRIVER_OPENLIBRARYCB, "zt_driver_openlibrarycb"},
    {ZT_PLUGIN_DRIVER_GETLIBRARYCB, "zt_driver_getlibrarycb"},
    {ZT_PLUGIN_DRIVER_CLOSELIBRARYCB, "zt_driver_closelibrarycb"},
    {ZT_PLUGIN_DRIVER_EXECUTECB, "zt_driver_executecb"},
    {ZT_PLUGIN_DRIVER_RUNCB, "zt_driver_runcb"},
    {ZT_PLUGIN_DRIVER_EXCEPTIONCB, "zt_driver_exceptioncb"},
    {ZT_PLUGIN_DRIVER_EXITCB, "zt_driver_exitcb"},
    {ZT_PLUGIN_DRIVER_ISSOUNDENABLEDCB, "zt_driver_issoundenabledcb"},
    {ZT_PLUGIN_DRIVER_SOUNDINITCB, "zt_driver_soundinitcb"},
    {ZT_PLUGIN_DRIVER_SOUNDRESETCB, "zt_driver_soundresetcb"},
    {ZT_PLUGIN_DRIVER_SOUNDPLAYCB, "zt_driver_soundplaycb"},
    {ZT_PLUGIN_DRIVER_SOUNDSTOPCB, "zt_driver_soundstopcb"},
    {ZT_PLUGIN_DRIVER_SOUNDUPDATECB, "zt_driver_soundupdatecb"},
    {ZT_PLUGIN_DRIVER_SOUNDPAUSECB, "zt_driver_soundpausecb"},
    {ZT_PLUGIN_DRIVER_SOUNDRESUMECB, "zt_driver_soundresumecb"},
    {ZT_PLUGIN_DRIVER_SOUNDMIXERCB, "zt_driver_soundmixercb"},
    {ZT_PLUGIN_DRIVER_SOUNDGETSTATECB, "zt_driver_soundgetstatecb"},
    {ZT_PLUGIN_DRIVER_SOUNDGETPOSCB, "zt_driver_soundgetposcb"},
    {ZT_PLUGIN_DRIVER_SOUNDGETVOLUMECB, "zt_driver_soundgetvolumecb"},
    {ZT_PLUGIN_DRIVER_SOUNDGETPITCHCB, "zt_driver_soundgetpitchcb"},
    {ZT_PLUGIN_DRIVER_SOUNDGETPANNINGCB, "zt_driver_soundgetpanningcb"},
    {ZT_PLUGIN_DRIVER_SOUNDINITDOUBLEBUFFERCB, "zt_driver_soundinitdoublebuffercb"},
    {ZT_PLUGIN_DRIVER_SOUNDWRITEDOUBLEBUFFERCB, "zt_driver_soundwritedoublebuffercb"},
    {ZT_PLUGIN_DRIVER_SOUNDRESETDOUBLEBUFFERCB, "zt_driver_soundresetdoublebuffercb"},
    {ZT_PLUGIN_DRIVER_THREADCREATECB, "zt_driver_threadcreatecb"},
    {ZT_PLUGIN_DRIVER_NETWORKINSTALLCB, "zt_driver_networkinstallcb"},
    {ZT_PLUGIN_DRIVER_NETWORKUNINSTALLCB, "zt_driver_networkuninstallcb"},
    {ZT_PLUGIN_DRIVER_NETWORKISENABLEDCB, "zt_driver_networkisenabledcb"},
    {ZT_PLUGIN_DRIVER_NETWORKSERVERCONNECTCB, "zt_driver_networkserverconnectcb"},
    {ZT_PLUGIN_DRIVER_NETWORKCLIENTCONNECTCB, "zt_driver_networkclientconnectcb"},
    {ZT_PLUGIN_DRIVER_NETWORKDISCONNECTCB, "zt_driver_networkdisconnectcb"},
    {ZT_PLUGIN_DRIVER_NETWORKREADCB, "zt_driver_networkreadcb"},
    {ZT_PLUGIN_DRIVER_NETWORKWRITECB, "zt_driver_networkwritecb"},
    {ZT_PLUGIN_DRIVER_NETWORKGETSTATUSCB, "zt_driver_networkgetstatuscb"},
    {ZT_PLUGIN_DRIVER_DSPFILLCB, "zt_driver_dspfillcb"},
    {ZT_PLUGIN_DRIVER_DSPMOVECB, "zt_driver_dspmovecb"},
    {ZT_PLUGIN_DRIVER_ROTATEPTS2DCB, "zt_driver_rotatepts2dcb"},
    {ZT_PLUGIN_DRIVER_ROTATEBLENDPTS2DCB, "zt_driver_rotateblendpts2dcb"},
    {ZT_PLUGIN_DRIVER_ROTATEPTS2DFIXCB, "zt_driver_rotatepts2dfixcb"},
    {ZT_PLUGIN_DRIVER_ROTATEBLENDPTS2DFIXCB, "zt_driver_rotateblendpts2dfixcb"},
    {ZT_PLUGIN_DRIVER_ROTATEPTS3DCB, "zt_driver_rotatepts3dcb"},
    {ZT_PLUGIN_DRIVER_ROTATEPTS3DFIXCB, "zt_driver_rotatepts3dfixcb"},
    {ZT_PLUGIN_DRIVER_ROTATEBLENDPTS3DCB, "zt_driver_rotateblendpts3dcb"},
    {ZT_PLUGIN_DRIVER_ROTATEBLENDPTS3DFIXCB, "zt_driver_rotateblendpts3dfixcb"},
    {ZT_PLUGIN_DRIVER_ROTATENORM3DCB, "zt_driver_rotatenorm3dcb"},
    {ZT_PLUGIN_DRIVER_ROTATEBLENDNORM3DCB, "zt_driver_rotateblendnorm3dcb"},
    {ZT_PLUGIN_DRIVER_MORPH3DCB, "zt_driver_morph3dcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DINSTALLCB, "zt_driver_render3dinstallcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DUNINSTALLCB, "zt_driver_render3duninstallcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DSTARTCB, "zt_driver_render3dstartcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DSTOPCB, "zt_driver_render3dstopcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DSHADERCB, "zt_driver_render3dshadercb"},
    {ZT_PLUGIN_DRIVER_RENDER3DBEGINCB, "zt_driver_render3dbegincb"},
    {ZT_PLUGIN_DRIVER_RENDER3DVERTEXCB, "zt_driver_render3dvertexcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DENDCB, "zt_driver_render3dendcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DCLEARSCREENCB, "zt_driver_render3dclearscreencb"},
    {ZT_PLUGIN_DRIVER_RENDER3DSETSTATICCAMERACB, "zt_driver_render3dsetstaticcameracb"},
    {ZT_PLUGIN_DRIVER_RENDER3DADDSTATICLIGHTCB, "zt_driver_render3daddstaticlightcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DLOADSTATICGEOMCB, "zt_driver_render3dloadstaticgeomcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DUNLOADSTATICGEOMCB, "zt_driver_render3dunloadstaticgeomcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DDRAWSTATICGEOMCB, "zt_driver_render3ddrawstaticgeomcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DLOADDYNAMICGEOMCB, "zt_driver_render3dloaddynamicgeomcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DUNLOADDYNAMICGEOMCB, "zt_driver_render3dunloaddynamicgeomcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DDRAWDYNAMICGEOMCB, "zt_driver_render3ddrawdynamicgeomcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DTESTSTATICCOL3DCYLINDERCB, "zt_driver_render3dteststaticcol3dcylindercb"},
    {ZT_PLUGIN_DRIVER_RENDER3DTESTSTATICCOL3DSPHERECB, "zt_driver_render3dteststaticcol3dspherecb"},
    {ZT_PLUGIN_DRIVER_RENDER3DLOADMATERIALCB, "zt_driver_render3dloadmaterialcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DUNLOADMATERIALCB, "zt_driver_render3dunloadmaterialcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DGETTEXTURESIZECB, "zt_driver_render3dgettexturesizecb"},
    {ZT_PLUGIN_DRIVER_RENDER3DSCREENCAPTURECB, "zt_driver_render3dscreencapturecb"},
    {ZT_PLUGIN_DRIVER_RENDER3DUPDATEMATERIALCB, "zt_driver_render3dupdatematerialcb"},
    {ZT_PLUGIN_DRIVER_RENDER3DSCREENTOMATERIALCB, "zt_driver_render3dscreentomaterialcb"},
    {ZT_PLUGIN_DRIVER_ISEXTEXISTCB, "zt_driver_isextexistcb"},
    {ZT_PLUGIN_DRIVER_EXTRUNCB, "zt_driver_extruncb"},
    {ZT_PLUGIN_DRIVER_EXTGETINTCB, "zt_driver_extgetintcb"},
    {ZT_PLUGIN_DRIVER_EXTGETFLOATCB, "zt_driver_extgetfloatcb"},
    {ZT_PLUGIN_DRIVER_EXTGETLONGCB, "zt_driver_extgetlongcb"},
    {ZT_PLUGIN_DRIVER_EXTGETVOIDCB, "zt_driver_extgetvoidcb"},
    {ZT_PLUGIN_DRIVER_EXTSETINTCB, "zt_driver_extsetintcb"},
    {ZT_PLUGIN_DRIVER_EXTSETFLOATCB, "zt_driver_extsetfloatcb"},
    {ZT_PLUGIN_DRIVER_EXTSETLONGCB, "zt_driver_extsetlongcb"},
    {ZT_PLUGIN_DRIVER_EXTSETVOIDCB, "zt_driver_extsetvoidcb"},
};
// Adding a hook constant without a row here, or a row without raising the count, fails to compile.
// The check is on the number of rows, so a row that pairs a name with the wrong word still passes.
static_assert(std::size(kHookNames) == ZT_PLUGIN_NBHOOK);

// Filled by zt_plugin_setscript. Code that uses it must cope with a missing runtime: the null
// tests after find() and get() are what let the host run callbacks and load libraries without one.
zt_plug<zt_tpluginscript> g_script("zt_plugin_setscript");

// Words 108, 110 and 112 lie in the middle of the hook range but have no row in the name table, so
// cachehook never stores a record in them. Code that sweeps the range by number has to step over
// them, or it would treat their content as a record.
bool isfunctionword(int word)
{
    return word == ZT_PLUGIN_MEMALLOCFUNCTION || word == ZT_PLUGIN_MEMDEALLOCFUNCTION ||
           word == ZT_PLUGIN_MEMREALLOCFUNCTION;
}

// The one bounds check for the parameter slots. Valid slots run from 0 to ZT_PLUGIN_NBPARAMETER -
// 1; for others the null result makes the getters below answer zero and the setters do nothing.
zt_tpluginparameter* parameter(int slot)
{
    if (slot < 0 || slot >= ZT_PLUGIN_NBPARAMETER)
        return nullptr;
    return &ptr_tplugin.parameters[slot];
}

// Starts the walk that nextrecord continues; a null result ends it. Searches here go through this
// pair and are therefore linear in the number of callbacks.
zt_tplugincallback* firstrecord()
{
    return static_cast<zt_tplugincallback*>(zt_xarray_getcellfirst(ptr_tplugin.callbacks, 0));
}

zt_tplugincallback* nextrecord(zt_tplugincallback* record)
{
    return static_cast<zt_tplugincallback*>(zt_xarray_getnextcell(ptr_tplugin.callbacks, record));
}

// Compares addresses and never reads through the argument, so it can be asked about a handle whose
// cell has already been given up.
bool islisted(const zt_tplugincallback* record)
{
    for (zt_tplugincallback* r = firstrecord(); r != nullptr; r = nextrecord(r))
        if (r == record)
            return true;
    return false;
}

// The first byte must match exactly, the rest without regard to case: the byte test keeps the
// name search cheap.
bool matches(const zt_tplugincallback* record, const char* name)
{
    return record->name != nullptr && record->name[0] == name[0] && zt_str_cmpcase(record->name, name) == 0;
}

// The comparison ignores case for the whole name, and the search stops at the first row that fits.
// A name without a row changes nothing. A record cached in the word earlier is replaced, so the
// latest insertion under a hook name wins.
void cachehook(zt_tplugincallback* record, const char* name)
{
    for (const zt_tpluginhookname& hook : kHookNames)
        if (zt_str_cmpcase(hook.name, name) == 0) {
            zt_plugin_getword(hook.word).callback = record;
            return;
        }
}

// Sweeps the words by number instead of looking the name up, so every hook word that still points
// at the record is cleared, whatever name put it there. Both ends of the range are included.
void uncachehook(const zt_tplugincallback* record)
{
    for (int word = ZT_PLUGIN_FIRSTWORD; word <= ZT_PLUGIN_LASTWORD; word++)
        if (!isfunctionword(word) && zt_plugin_getword(word).callback == record)
            zt_plugin_getword(word).callback = nullptr;
}

// Hands a record's name and function out to a lookup's caller; both were cleared before.
zt_tplugincallback* copyout(zt_tplugincallback* record, char* name, void** function)
{
    if (record == nullptr)
        return nullptr;
    if (name != nullptr && record->name != nullptr)
        zt_str_copy(name, record->name);
    if (function != nullptr)
        *function = record->function;
    return record;
}

// Runs before anything can fail in a lookup, so a caller that ignores a null result reads an empty
// name and a null function, not the values of an earlier call. Either pointer may be null when the
// caller does not want that part.
void clearout(char* name, void** function)
{
    if (name != nullptr)
        zt_str_clear(name);
    if (function != nullptr)
        *function = nullptr;
}

// Runs a callback in plugin-argument mode; only the outermost run switches the mode off again.
// Callbacks are handed the script runtime state and the plug-in state; script bindings, which
// take no arguments, are called without them. Without a script runtime there is no mode to
// switch and no state to hand: the host's hooks run as well without one.
template <class R>
R run(zt_tplugincallback* record)
{
    // With no list or no record the result is R{}: 0, 0.0f or a null pointer. A caller cannot tell
    // this from a callback that returned zero.
    if (ptr_tplugin.callbacks == nullptr || record == nullptr)
        return R{};
    const zt_tpluginscript* script = g_script.find();
    // Read before the mode is switched on, since it decides who switches it off. An outer run sees
    // 0 and ends the mode; a callback it starts in turn sees a nonzero value and leaves the mode
    // on for the outer one. The value 1 used without a runtime also keeps the test below from
    // calling through a null script.
    const int wason = script != nullptr ? script->ispluginargument() : 1;
    zt_tvekcontainer* vek = script != nullptr ? script->pluginargumentbegin() : nullptr;
    R result;
    // The stored pointer has lost its type, so R and the argument list must match how the function
    // was really defined. The record is not read again after the call, which means a callback may
    // delete its own record while it runs.
    if (record->binding)
        result = reinterpret_cast<R (*)()>(record->function)();
    else
        result = reinterpret_cast<R (*)(zt_tvekcontainer*, zt_tplugin*)>(record->function)(vek, &ptr_tplugin);
    if (wason == 0)
        script->pluginargumentend();
    return result;
}

// Returns the position of the first cell holding the handle, or -1. The handle is compared as a
// plain value and is not passed to the driver, so a closed one can be looked up.
int libraryindex(void* library)
{
    const int n = zt_xarray_getnbcell(ptr_tplugin.libraries);
    for (int i = 0; i < n; i++)
        if (zt_xarray_getcellvoid(ptr_tplugin.libraries, i, 0) == library)
            return i;
    return -1;
}

// Lets the library give its table back (freed here), then closes it.
void releaselibrary(void* library)
{
    // The table comes from zt_plugin_newexternplugin and belongs to the library between its
    // install and uninstall entries. The uninstall entry has to run before the close, because its
    // code lives in the library being closed.
    if (void* entry = zt_driver_getlibrary(library, "zt_externplugin_uninstall"))
        zt_mem_deallocdebug(reinterpret_cast<zt_externplugin_uninstall>(entry)(), kFile, __LINE__);
    zt_driver_closelibrary(library);
}

void freelibraries()
{
    zt_xarray_freedebug(ptr_tplugin.libraries, kFile, __LINE__);
    // A null pointer is the sign for zt_plugin_installlibrary to create a new array; without this
    // line the next install would append to freed memory.
    ptr_tplugin.libraries = nullptr;
}
} // namespace

// Call this before libraries are installed. The accessors are copied into a library's table when
// the table is built, so a runtime plugged in later does not reach tables already handed out.
void zt_plugin_setscript(const zt_tpluginscript* script) { g_script.settable(script); }

// Overwrites the state without freeing anything it points to, so the lists must be released first.
// zt_plugin_callbackfree uses it as its final reset.
void zt_plugin_install() { ptr_tplugin = zt_tplugin{}; }

void zt_plugin_uninstall()
{
    // Libraries are released while the callback list still exists, as their uninstall entries hold
    // pointers to the registry functions and may delete their own callbacks. The order also
    // matters because zt_plugin_callbackfree resets the whole state, including the pointer to the
    // library array.
    const int n = zt_xarray_getnbcell(ptr_tplugin.libraries);
    for (int i = 0; i < n; i++)
        releaselibrary(zt_xarray_getcellvoid(ptr_tplugin.libraries, i, 0));
    freelibraries();
    zt_plugin_callbackfree();
}

int zt_plugin_callbackgetintparameter(int slot)
{
    const zt_tpluginparameter* p = parameter(slot);
    return p != nullptr ? p->i : 0;
}

// An int fills the whole slot, sign-extended, so that a pointer or long read of it is defined.
void zt_plugin_callbacksetintparameter(int slot, int value)
{
    // Written through the 64-bit member on purpose: -5 is stored as 0xFFFFFFFFFFFFFFFB, so a later
    // long read gives -5 as well. Writing the int member alone would leave the upper half from an
    // earlier pointer or long.
    if (zt_tpluginparameter* p = parameter(slot))
        p->l = value;
}

float zt_plugin_callbackgetfloatparameter(int slot)
{
    const zt_tpluginparameter* p = parameter(slot);
    return p != nullptr ? p->f : 0.0f;
}

// A float clears the rest of the slot.
void zt_plugin_callbacksetfloatparameter(int slot, float value)
{
    if (zt_tpluginparameter* p = parameter(slot)) {
        // The order counts, since both members share the same storage: clearing after the float
        // was written would wipe it out.
        p->l = 0;
        p->f = value;
    }
}

int64_t zt_plugin_callbackgetlongparameter(int slot)
{
    const zt_tpluginparameter* p = parameter(slot);
    return p != nullptr ? p->l : 0;
}

void zt_plugin_callbacksetlongparameter(int slot, int64_t value)
{
    if (zt_tpluginparameter* p = parameter(slot))
        p->l = value;
}

void* zt_plugin_callbackgetvoidparameter(int slot)
{
    const zt_tpluginparameter* p = parameter(slot);
    return p != nullptr ? p->v : nullptr;
}

void zt_plugin_callbacksetvoidparameter(int slot, void* value)
{
    if (zt_tpluginparameter* p = parameter(slot))
        p->v = value;
}

// A callback of a name that exists replaces its function; a null function is refused, so
// insertion never deletes.
zt_tplugincallback* zt_plugin_callbackinsert(const char* name, void* function)
{
    // Both arguments are checked before the list is created, so a refused call leaves the state
    // untouched. The run functions do not test the function pointer and depend on this check.
    if (name == nullptr || function == nullptr)
        return nullptr;
    if (ptr_tplugin.callbacks == nullptr)
        ptr_tplugin.callbacks = zt_xarray_newfreelistdebug(sizeof(zt_tplugincallback), kFile, __LINE__);
    // The lookup decides between replacing and adding. A replacement keeps the record and its
    // stored name, so handles and cached words that already point at it remain valid and run the
    // new function from then on.
    zt_tplugincallback* record = zt_plugin_callbackgetnamedfunction(name);
    if (record == nullptr) {
        record = static_cast<zt_tplugincallback*>(zt_xarray_insertcellenddebug(ptr_tplugin.callbacks, kFile, __LINE__));
        // The extra byte is the terminator: zt_skin_initanimcb has 18 characters, so 19 bytes are
        // copied. The record owns this copy until zt_plugin_callbackdelete or
        // zt_plugin_callbackfree releases it, and the caller may reuse its own string.
        const unsigned int size = static_cast<unsigned int>(std::strlen(name) + 1);
        record->name = static_cast<char*>(zt_mem_copyallocdebug(name, size, kFile, __LINE__));
    }
    record->function = function;
    // Matters when the name belonged to a script binding: the new function expects the two state
    // arguments, and a flag left set would make run call it without them.
    record->binding = false;
    cachehook(record, name);
    return record;
}

// Only a record of the list is deleted: a stale handle (a record deleted before) is ignored
// instead of freeing its name a second time.
void zt_plugin_callbackdelete(zt_tplugincallback* record)
{
    if (ptr_tplugin.callbacks == nullptr || record == nullptr || !islisted(record))
        return;
    // The hook words are cleared first, so none of them is left pointing at a deleted cell. The
    // name is freed next, while the cell that holds its pointer still exists.
    uncachehook(record);
    zt_mem_deallocdebug(record->name, kFile, __LINE__);
    zt_xarray_deletecurrentcelldebug(ptr_tplugin.callbacks, record, kFile, __LINE__);
}

void zt_plugin_callbackfree()
{
    if (ptr_tplugin.callbacks == nullptr)
        return;
    // The names are separate allocations and are reachable only through the records, so they go
    // before the array does.
    for (zt_tplugincallback* r = firstrecord(); r != nullptr; r = nextrecord(r))
        zt_mem_deallocdebug(r->name, kFile, __LINE__);
    zt_xarray_freedebug(ptr_tplugin.callbacks, kFile, __LINE__);
    // The reset drops the pointer to the freed list, so the next insertion starts a new one. It
    // also empties the parameter slots and forgets the library array, which is why
    // zt_plugin_uninstall releases the libraries beforehand.
    zt_plugin_install();
}

int zt_plugin_callbackgetnbfunction() { return zt_xarray_getnbcell(ptr_tplugin.callbacks); }

zt_tplugincallback* zt_plugin_callbackgetindexedfunction(int index, char* name, void** function)
{
    clearout(name, function);
    if (ptr_tplugin.callbacks == nullptr)
        return nullptr;
    return copyout(static_cast<zt_tplugincallback*>(zt_xarray_getcell(ptr_tplugin.callbacks, index, 0)), name,
                   function);
}

zt_tplugincallback* zt_plugin_callbackgetlastfunction(zt_tplugincallback* record, char* name, void** function)
{
    clearout(name, function);
    if (ptr_tplugin.callbacks == nullptr || record == nullptr)
        return nullptr;
    return copyout(static_cast<zt_tplugincallback*>(zt_xarray_getlastcell(ptr_tplugin.callbacks, record)), name,
                   function);
}

zt_tplugincallback* zt_plugin_callbackgetnextfunction(zt_tplugincallback* record, char* name, void** function)
{
    clearout(name, function);
    if (ptr_tplugin.callbacks == nullptr || record == nullptr)
        return nullptr;
    return copyout(nextrecord(record), name, function);
}

// Returns the first match in list order. Because the first byte is compared exactly,
// zt_driver_startcb is found when asked for as zT_DRIVER_STARTCB but not as ZT_DRIVER_STARTCB.
zt_tplugincallback* zt_plugin_callbackgetnamedfunction(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (zt_tplugincallback* r = firstrecord(); r != nullptr; r = nextrecord(r))
        if (matches(r, name))
            return r;
    return nullptr;
}

// The four run functions differ only in the return type they call through. Pick the one that
// matches the callback's real return type, as the record does not store it.
int zt_plugin_callbackrunintfunction(zt_tplugincallback* record) { return run<int>(record); }

float zt_plugin_callbackrunfloatfunction(zt_tplugincallback* record) { return run<float>(record); }

int64_t zt_plugin_callbackrunlongfunction(zt_tplugincallback* record) { return run<int64_t>(record); }

void* zt_plugin_callbackrunvoidfunction(zt_tplugincallback* record) { return run<void*>(record); }

namespace {
bool sameextension(const char* a, const char* b) { return zt_str_cmpcase(a, b) == 0; }

// Whether the hook handles the extension: asked with null in the slots before the last of
// arguments and a text buffer in the last.
bool extensionhandles(zt_tplugincallback* record, int arguments, const char* extension, bool pointer)
{
    char handled[ZT_STR_SIZE] = "";
    for (int slot = 0; slot < arguments - 1; slot++)
        zt_plugin_callbacksetvoidparameter(slot, nullptr);
    zt_plugin_callbacksetvoidparameter(arguments - 1, handled);
    if (pointer)
        zt_plugin_callbackrunvoidfunction(record);
    else
        zt_plugin_callbackrunintfunction(record);
    // The hook gets no buffer size, so the last place is ended by force before the text is
    // compared.
    handled[ZT_STR_MAXLENGTH] = 0;
    return sameextension(handled, extension);
}
} // namespace

// Pass null to start and the previous result to go on; null means there are no more. The search
// resumes after the given record, so that record must still be in the list when the next one is
// asked for.
zt_tplugincallback* zt_plugin_extensionnext(zt_tplugincallback* record, const char* hook)
{
    char name[ZT_STR_SIZE];
    void* function = nullptr;
    record = record == nullptr ? zt_plugin_callbackgetindexedfunction(0, name, &function)
                               : zt_plugin_callbackgetnextfunction(record, name, &function);
    // The name buffer is refilled by each lookup and so always belongs to the current record. The
    // null test comes first, because a finished walk leaves an empty name.
    while (record != nullptr && zt_str_cmpcase(name, hook) != 0)
        record = zt_plugin_callbackgetnextfunction(record, name, &function);
    return record;
}

// Asks the hooks in list order and returns the first record that one of them produces. A hook that
// claims the extension but returns null does not end the search; the next one that handles the
// extension is tried.
void* zt_plugin_extensionload(const char* hook, const char* name, const char* extension)
{
    for (zt_tplugincallback* h = zt_plugin_extensionnext(nullptr, hook); h != nullptr;
         h = zt_plugin_extensionnext(h, hook)) {
        if (!extensionhandles(h, 2, extension, true))
            continue;
        zt_plugin_callbacksetvoidparameter(0, const_cast<char*>(name));
        // The question left the address of a local buffer in this slot, and that buffer is gone by
        // now. Null replaces it and also tells the hook that this is the real load.
        zt_plugin_callbacksetvoidparameter(1, nullptr);
        if (void* record = zt_plugin_callbackrunvoidfunction(h))
            return record;
    }
    return nullptr;
}

// Returns whether some hook handled the extension, not whether the write worked; that is in
// answer. Unlike loading, the first hook that claims the extension settles the matter, even if it
// fails. When the result is false, answer has not been written.
bool zt_plugin_extensionsave(const char* hook, void* record, const char* name, const char* extension, int* answer)
{
    for (zt_tplugincallback* h = zt_plugin_extensionnext(nullptr, hook); h != nullptr;
         h = zt_plugin_extensionnext(h, hook)) {
        if (!extensionhandles(h, 3, extension, false))
            continue;
        zt_plugin_callbacksetvoidparameter(0, record);
        zt_plugin_callbacksetvoidparameter(1, const_cast<char*>(name));
        // Null here marks the real write and removes the address of the question's buffer. A
        // negative return becomes -1 and anything else 0: -3 gives -1, while 7 gives 0.
        zt_plugin_callbacksetvoidparameter(2, nullptr);
        *answer = zt_plugin_callbackrunintfunction(h) < 0 ? -1 : 0;
        if (*answer != 0) {
            char line[ZT_STR_SIZE * 2];
            // An overlong name or extension is cut to fit the buffer, and the line is still
            // terminated.
            std::snprintf(line, sizeof line, "%s() error: cannot write %s: the plug-in's writer of \"%s\" failed", hook,
                          name, extension);
            zt_winbox_printcolorconsol(line, kErrorColour);
        }
        return true;
    }
    return false;
}

// Several records may be visited under the hook name, so the function pointer picks the one to
// remove. The walk stops right after the deletion, since the deleted record can no longer be used
// to find the next.
void zt_plugin_extensiondelete(const char* hook, void* function)
{
    for (zt_tplugincallback* h = zt_plugin_extensionnext(nullptr, hook); h != nullptr;
         h = zt_plugin_extensionnext(h, hook))
        if (h->function == function) {
            zt_plugin_callbackdelete(h);
            return;
        }
}

// Words 1 to 8 are the script argument accessors, 9 to 24 the registry functions.
zt_texternplugin* zt_plugin_newexternplugin(void* library)
{
    // Plug-ins reach these by position, so the order is a contract: the first entry is word 9 and
    // the sixteenth is word 24. Inserting or swapping an entry would make existing plug-ins call
    // the wrong function. The cast on zt_plugin_callbackinsert names the exact signature to take
    // the address of.
    void* const functions[] = {
        reinterpret_cast<void*>(&zt_plugin_callbackgetintparameter),
        reinterpret_cast<void*>(&zt_plugin_callbacksetintparameter),
        reinterpret_cast<void*>(&zt_plugin_callbackgetfloatparameter),
        reinterpret_cast<void*>(&zt_plugin_callbacksetfloatparameter),
        reinterpret_cast<void*>(&zt_plugin_callbackgetvoidparameter),
        reinterpret_cast<void*>(&zt_plugin_callbacksetvoidparameter),
        reinterpret_cast<void*>(static_cast<zt_tplugincallback* (*)(const char*, void*)>(&zt_plugin_callbackinsert)),
        reinterpret_cast<void*>(&zt_plugin_callbackdelete),
        reinterpret_cast<void*>(&zt_plugin_callbackfree),
        reinterpret_cast<void*>(&zt_plugin_callbackgetindexedfunction),
        reinterpret_cast<void*>(&zt_plugin_callbackgetlastfunction),
        reinterpret_cast<void*>(&zt_plugin_callbackgetnextfunction),
        reinterpret_cast<void*>(&zt_plugin_callbackgetnamedfunction),
        reinterpret_cast<void*>(&zt_plugin_callbackrunintfunction),
        reinterpret_cast<void*>(&zt_plugin_callbackrunfloatfunction),
        reinterpret_cast<void*>(&zt_plugin_callbackrunvoidfunction),
    };
    constexpr int kFirstFunctionWord = 1 + ZT_PLUGIN_NBARGUMENTACCESSOR;
    // One word for the library, 8 accessors and 16 functions make 25 words. The check keeps the
    // second copy below from running past the table when either group grows.
    static_assert(kFirstFunctionWord + std::size(functions) == ZT_EXTERNPLUGIN_NBWORD);
    auto* table = static_cast<zt_texternplugin*>(zt_mem_clearallocdebug(sizeof(zt_texternplugin), kFile, __LINE__));
    // Word 0 gives the plug-in its own handle, the same value zt_plugin_uninstalllibrary expects.
    table->word[0] = library;
    // The composition call plugs the runtime in before the platform starts, so every table has
    // its accessors; one made without it says so.
    if (const zt_tpluginscript* script = g_script.get())
        std::copy(std::begin(script->argumentaccessors), std::end(script->argumentaccessors), table->word + 1);
    std::copy(std::begin(functions), std::end(functions), table->word + kFirstFunctionWord);
    return table;
}

void* zt_plugin_installlibrary(const char* filename)
{
    void* library = zt_driver_openlibrary(filename);
    if (library == nullptr)
        return nullptr;
    // All three entry points are required before anything is allocated or listed, so a library
    // that lacks one is simply closed and null returned. The uninstall and ginstall entries are
    // looked up again when they are needed; just the install entry is kept here.
    void* install = zt_driver_getlibrary(library, "zt_externplugin_install");
    if (install == nullptr || zt_driver_getlibrary(library, "zt_externplugin_uninstall") == nullptr ||
        zt_driver_getlibrary(library, "zt_externplugin_ginstall") == nullptr) {
        zt_driver_closelibrary(library);
        return nullptr;
    }
    // The library finds and runs engine functions by name: publish them all first.
    if (const zt_tpluginscript* script = g_script.get())
        script->registerplugincallback();
    zt_texternplugin* table = zt_plugin_newexternplugin(library);
    if (ptr_tplugin.libraries == nullptr)
        ptr_tplugin.libraries = zt_xarray_newarraydebug(sizeof(void*), kFile, __LINE__);
    zt_xarray_insertcellenddebug(ptr_tplugin.libraries, kFile, __LINE__);
    // The insertion adds a cell at the end and this line fills it. With two libraries already
    // listed the count is now 3, so the handle goes to index 2.
    zt_xarray_setcellvoid(ptr_tplugin.libraries, zt_xarray_getnbcell(ptr_tplugin.libraries) - 1, 0, library);
    // Runs last, when the table is complete and the handle is listed, so the install entry can use
    // the registry at once. The table now belongs to the library, which must return it from its
    // uninstall entry.
    reinterpret_cast<zt_externplugin_install>(install)(table);
    return library;
}

// A handle that is not in the list is left alone: it was never installed here, or it was
// uninstalled already and its table freed.
void zt_plugin_uninstalllibrary(void* library)
{
    const int index = libraryindex(library);
    if (index < 0)
        return;
    // The handle leaves the list before the library's uninstall entry runs. Should that entry ask
    // for the same library to be uninstalled, the handle is no longer found and the table is not
    // freed twice.
    zt_xarray_deletecelldebug(ptr_tplugin.libraries, index, kFile, __LINE__);
    if (zt_xarray_getnbcell(ptr_tplugin.libraries) == 0)
        freelibraries();
    releaselibrary(library);
}

// Counts from 0 in list order. A null or unlisted record gives -1. The position is valid only for
// the moment, as deleting an earlier record moves the later ones down.
int zt_plugin_callbackgetindex(const zt_tplugincallback* record)
{
    int index = 0;
    for (zt_tplugincallback* r = firstrecord(); r != nullptr; r = nextrecord(r), index++)
        if (r == record)
            return index;
    return -1;
}

void zt_plugin_runginstalls(zt_tvek* vekclass)
{
    for (zt_tplugincallback* r = firstrecord(); r != nullptr;) {
        // Fetched before the callback runs, because the callback may delete its own record and the
        // walk could not continue from it.
        zt_tplugincallback* next = nextrecord(r);
        if (r->name != nullptr && zt_str_cmpcase(r->name, kGinstallName) == 0) {
            // Set again for each record: the slots are shared, and the callback before may have
            // overwritten this one.
            zt_plugin_callbacksetvoidparameter(0, vekclass);
            zt_plugin_callbackrunintfunction(r);
        }
        r = next;
    }
    // Libraries follow the registered callbacks, the most recently installed first. Going down by
    // index means that an entry that uninstalls its own library shifts only cells already visited,
    // so none of the remaining ones is skipped.
    for (int i = zt_xarray_getnbcell(ptr_tplugin.libraries) - 1; i >= 0; i--) {
        void* library = zt_xarray_getcellvoid(ptr_tplugin.libraries, i, 0);
        if (void* entry = zt_driver_getlibrary(library, "zt_externplugin_ginstall"))
            reinterpret_cast<zt_externplugin_ginstall>(entry)(vekclass);
    }
}
