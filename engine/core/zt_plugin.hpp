// Plug-in callback registry: named callbacks through which a host program or a plug-in library
// replaces or extends engine behaviour. Callbacks registered under a well-known name are also
// cached in a numbered hook slot, so that the owner of the name (a platform operation, a dialog
// of the window toolkit, the level base...) finds its hook with one load. Arguments and results
// travel through sixteen shared parameter slots; while a callback runs, the script argument
// accessors read those slots (plugin-argument mode), so any script binding can serve as one.
#pragma once
#include <cstdint>
#include <type_traits>

struct zt_txarray;
struct zt_tvek;
struct zt_tvekcontainer;

constexpr int ZT_PLUGIN_NBPARAMETER = 16;

// Word numbers of the hook slots. Each well-known name is a module prefix, a word and "cb";
// words 108, 110 and 112 are not hook slots but the host's raw memory functions.
enum zt_tpluginslot : int
{
    ZT_PLUGIN_WINBOX_SYSTEMCB = 34,
    ZT_PLUGIN_WINBOX_REQUESTCB,
    ZT_PLUGIN_WINBOX_INSTALLPROGRESSCB,
    ZT_PLUGIN_WINBOX_PROGRESSCB,
    ZT_PLUGIN_WINBOX_UNINSTALLPROGRESSCB,
    ZT_PLUGIN_WINBOX_ISCONSOLCB,
    ZT_PLUGIN_WINBOX_SHOWCONSOLCB,
    ZT_PLUGIN_WINBOX_CONSOLCB,
    ZT_PLUGIN_WINBOX_ADDSELECTCB,
    ZT_PLUGIN_WINBOX_SELECTCB,
    ZT_PLUGIN_WINBOX_LISTSELECTCB,
    ZT_PLUGIN_WINBOX_CREATETREESELECTCB,
    ZT_PLUGIN_WINBOX_ADDTREESELECTCB,
    ZT_PLUGIN_WINBOX_TREESELECTCB,
    ZT_PLUGIN_WINBOX_CLOSETREESELECTCB,
    ZT_PLUGIN_WINBOX_FIELDCB,
    ZT_PLUGIN_WINBOX_FILESELECTCB,
    ZT_PLUGIN_WINBOX_SELECTCOLORCB,
    ZT_PLUGIN_WINBOX_MODIFYCB,
    ZT_PLUGIN_WINBOX_FLOATMODIFYCB,
    ZT_PLUGIN_WINBOX_STRINGMODIFYCB,
    ZT_PLUGIN_WINBOX_IDMODIFYCB,
    ZT_PLUGIN_WINBOX_PASSWORDMODIFYCB,
    ZT_PLUGIN_WINBOX_TEXTEDITORCB,
    ZT_PLUGIN_VEKTOOLS_DEBUGGERCB,
    ZT_PLUGIN_BASE_PREINSTALLCB,
    ZT_PLUGIN_BASE_POSTUNINSTALLCB,
    ZT_PLUGIN_BASE_INSTALLCB,
    ZT_PLUGIN_BASE_UNINSTALLCB,
    ZT_PLUGIN_BASE_MANAGECB,
    ZT_PLUGIN_BASE_DISPLAY2DCB,
    ZT_PLUGIN_BASE_DISPLAY3DBEGINCB,
    ZT_PLUGIN_BASE_DISPLAY3DENDCB,
    ZT_PLUGIN_BASE_DISPLAY3DACTORBEGINCB,
    ZT_PLUGIN_BASE_DISPLAY3DACTORENDCB,
    ZT_PLUGIN_WORLD3D_TESTCOL3DCYLINDERCB,
    ZT_PLUGIN_WORLD3D_TESTCOL3DSPHERECB,
    ZT_PLUGIN_SKIN_INITANIMCB,
    ZT_PLUGIN_SKIN_UPDATEANIMCB,
    ZT_PLUGIN_SKIN_GETNBANIMCB,
    ZT_PLUGIN_SKIN_GETANIMNAMECB,
    ZT_PLUGIN_SKIN_SETANIMNAMECB,
    ZT_PLUGIN_DRIVER_GINSTALLCB,
    ZT_PLUGIN_DRIVER_STARTCB,
    ZT_PLUGIN_DRIVER_STOPCB,
    ZT_PLUGIN_DRIVER_SETEXTERNPLUGINCB,
    ZT_PLUGIN_DRIVER_GETEXTERNPLUGINCB,
    ZT_PLUGIN_DRIVER_GETMACHINETYPECB,
    ZT_PLUGIN_DRIVER_GETMACHINENAMECB,
    ZT_PLUGIN_DRIVER_GETHARDWARESERIALCB,
    ZT_PLUGIN_DRIVER_GETDATECB,
    ZT_PLUGIN_DRIVER_ISCONSOLEMODECB,
    ZT_PLUGIN_DRIVER_GETZNEARLIMITCB,
    ZT_PLUGIN_DRIVER_GETZFARLIMITCB,
    ZT_PLUGIN_DRIVER_SCREENSETMODECB,
    ZT_PLUGIN_DRIVER_READINPUTCB,
    ZT_PLUGIN_DRIVER_SCREENFLUSH2DCB,
    ZT_PLUGIN_DRIVER_SCREENFLUSH3DCB,
    ZT_PLUGIN_DRIVER_GETEXECUTABLEFILENAMECB,
    ZT_PLUGIN_DRIVER_PRINTCONSOLCB,
    ZT_PLUGIN_DRIVER_INPUTCONSOLCB,
    ZT_PLUGIN_DRIVER_MESSAGEBOXCB,
    ZT_PLUGIN_DRIVER_INKEYCB,
    ZT_PLUGIN_DRIVER_INSTALLKEYBOARDCB,
    ZT_PLUGIN_DRIVER_UNINSTALLKEYBOARDCB,
    ZT_PLUGIN_DRIVER_GETFASTTIMERCB,
    ZT_PLUGIN_DRIVER_GETTIMERCB,
    ZT_PLUGIN_DRIVER_GETFTIMERCB,
    ZT_PLUGIN_DRIVER_SETTIMERCB,
    ZT_PLUGIN_DRIVER_RESETTIMERCB,
    ZT_PLUGIN_DRIVER_SLEEPCB,
    ZT_PLUGIN_DRIVER_SQRTCB,
    ZT_PLUGIN_DRIVER_FASTSQRTCB,
    ZT_PLUGIN_DRIVER_MEMALLOCCB,
    ZT_PLUGIN_MEMALLOCFUNCTION,
    ZT_PLUGIN_DRIVER_MEMDEALLOCCB,
    ZT_PLUGIN_MEMDEALLOCFUNCTION,
    ZT_PLUGIN_DRIVER_MEMREALLOCCB,
    ZT_PLUGIN_MEMREALLOCFUNCTION,
    ZT_PLUGIN_DRIVER_CONVERTNAMETOFILESYSTEMCB,
    ZT_PLUGIN_DRIVER_CONVERTNAMEFROMFILESYSTEMCB,
    ZT_PLUGIN_DRIVER_FILEOPENCB,
    ZT_PLUGIN_DRIVER_FILEREADCB,
    ZT_PLUGIN_DRIVER_FILEISASYNCREADYCB,
    ZT_PLUGIN_DRIVER_FILEREADASYNCCB,
    ZT_PLUGIN_DRIVER_FILEASYNCSTOPCB,
    ZT_PLUGIN_DRIVER_FILEWRITECB,
    ZT_PLUGIN_DRIVER_FILESEEKCB,
    ZT_PLUGIN_DRIVER_FILETELLCB,
    ZT_PLUGIN_DRIVER_FILECLOSECB,
    ZT_PLUGIN_DRIVER_FILEKILLCB,
    ZT_PLUGIN_DRIVER_GETFIRSTFILECB,
    ZT_PLUGIN_DRIVER_GETNEXTFILECB,
    ZT_PLUGIN_DRIVER_CLOSEGETFILECB,
    ZT_PLUGIN_DRIVER_GETFIRSTDIRECTORYCB,
    ZT_PLUGIN_DRIVER_GETNEXTDIRECTORYCB,
    ZT_PLUGIN_DRIVER_CLOSEGETDIRECTORYCB,
    ZT_PLUGIN_DRIVER_GETFIRSTVOLUMECB,
    ZT_PLUGIN_DRIVER_GETNEXTVOLUMECB,
    ZT_PLUGIN_DRIVER_CLOSEGETVOLUMECB,
    ZT_PLUGIN_DRIVER_GETCURRENTDIRECTORYCB,
    ZT_PLUGIN_DRIVER_SETCURRENTDIRECTORYCB,
    ZT_PLUGIN_DRIVER_SETROOTDIRECTORYCB,
    ZT_PLUGIN_DRIVER_SETPARENTDIRECTORYCB,
    ZT_PLUGIN_DRIVER_CREATEDIRECTORYCB,
    ZT_PLUGIN_DRIVER_DELETEDIRECTORYCB,
    ZT_PLUGIN_DRIVER_GETCURRENTVOLUMECB,
    ZT_PLUGIN_DRIVER_SETCURRENTVOLUMECB,
    ZT_PLUGIN_DRIVER_MEMORYCARDLOADCB,
    ZT_PLUGIN_DRIVER_MEMORYCARDSAVECB,
    ZT_PLUGIN_DRIVER_OPENLIBRARYCB,
    ZT_PLUGIN_DRIVER_GETLIBRARYCB,
    ZT_PLUGIN_DRIVER_CLOSELIBRARYCB,
    ZT_PLUGIN_DRIVER_EXECUTECB,
    ZT_PLUGIN_DRIVER_RUNCB,
    ZT_PLUGIN_DRIVER_EXCEPTIONCB,
    ZT_PLUGIN_DRIVER_EXITCB,
    ZT_PLUGIN_DRIVER_ISSOUNDENABLEDCB,
    ZT_PLUGIN_DRIVER_SOUNDINITCB,
    ZT_PLUGIN_DRIVER_SOUNDRESETCB,
    ZT_PLUGIN_DRIVER_SOUNDPLAYCB,
    ZT_PLUGIN_DRIVER_SOUNDSTOPCB,
    ZT_PLUGIN_DRIVER_SOUNDUPDATECB,
    ZT_PLUGIN_DRIVER_SOUNDPAUSECB,
    ZT_PLUGIN_DRIVER_SOUNDRESUMECB,
    ZT_PLUGIN_DRIVER_SOUNDMIXERCB,
    ZT_PLUGIN_DRIVER_SOUNDGETSTATECB,
    ZT_PLUGIN_DRIVER_SOUNDGETPOSCB,
    ZT_PLUGIN_DRIVER_SOUNDGETVOLUMECB,
    ZT_PLUGIN_DRIVER_SOUNDGETPITCHCB,
    ZT_PLUGIN_DRIVER_SOUNDGETPANNINGCB,
    ZT_PLUGIN_DRIVER_SOUNDINITDOUBLEBUFFERCB,
    ZT_PLUGIN_DRIVER_SOUNDWRITEDOUBLEBUFFERCB,
    ZT_PLUGIN_DRIVER_SOUNDRESETDOUBLEBUFFERCB,
    ZT_PLUGIN_DRIVER_THREADCREATECB,
    ZT_PLUGIN_DRIVER_NETWORKINSTALLCB,
    ZT_PLUGIN_DRIVER_NETWORKUNINSTALLCB,
    ZT_PLUGIN_DRIVER_NETWORKISENABLEDCB,
    ZT_PLUGIN_DRIVER_NETWORKSERVERCONNECTCB,
    ZT_PLUGIN_DRIVER_NETWORKCLIENTCONNECTCB,
    ZT_PLUGIN_DRIVER_NETWORKDISCONNECTCB,
    ZT_PLUGIN_DRIVER_NETWORKREADCB,
    ZT_PLUGIN_DRIVER_NETWORKWRITECB,
    ZT_PLUGIN_DRIVER_NETWORKGETSTATUSCB,
    ZT_PLUGIN_DRIVER_DSPFILLCB,
    ZT_PLUGIN_DRIVER_DSPMOVECB,
    ZT_PLUGIN_DRIVER_ROTATEPTS2DCB,
    ZT_PLUGIN_DRIVER_ROTATEBLENDPTS2DCB,
    ZT_PLUGIN_DRIVER_ROTATEPTS2DFIXCB,
    ZT_PLUGIN_DRIVER_ROTATEBLENDPTS2DFIXCB,
    ZT_PLUGIN_DRIVER_ROTATEPTS3DCB,
    ZT_PLUGIN_DRIVER_ROTATEPTS3DFIXCB,
    ZT_PLUGIN_DRIVER_ROTATEBLENDPTS3DCB,
    ZT_PLUGIN_DRIVER_ROTATEBLENDPTS3DFIXCB,
    ZT_PLUGIN_DRIVER_ROTATENORM3DCB,
    ZT_PLUGIN_DRIVER_ROTATEBLENDNORM3DCB,
    ZT_PLUGIN_DRIVER_MORPH3DCB,
    ZT_PLUGIN_DRIVER_RENDER3DINSTALLCB,
    ZT_PLUGIN_DRIVER_RENDER3DUNINSTALLCB,
    ZT_PLUGIN_DRIVER_RENDER3DSTARTCB,
    ZT_PLUGIN_DRIVER_RENDER3DSTOPCB,
    ZT_PLUGIN_DRIVER_RENDER3DSHADERCB,
    ZT_PLUGIN_DRIVER_RENDER3DBEGINCB,
    ZT_PLUGIN_DRIVER_RENDER3DVERTEXCB,
    ZT_PLUGIN_DRIVER_RENDER3DENDCB,
    ZT_PLUGIN_DRIVER_RENDER3DCLEARSCREENCB,
    ZT_PLUGIN_DRIVER_RENDER3DSETSTATICCAMERACB,
    ZT_PLUGIN_DRIVER_RENDER3DADDSTATICLIGHTCB,
    ZT_PLUGIN_DRIVER_RENDER3DLOADSTATICGEOMCB,
    ZT_PLUGIN_DRIVER_RENDER3DUNLOADSTATICGEOMCB,
    ZT_PLUGIN_DRIVER_RENDER3DDRAWSTATICGEOMCB,
    ZT_PLUGIN_DRIVER_RENDER3DLOADDYNAMICGEOMCB,
    ZT_PLUGIN_DRIVER_RENDER3DUNLOADDYNAMICGEOMCB,
    ZT_PLUGIN_DRIVER_RENDER3DDRAWDYNAMICGEOMCB,
    ZT_PLUGIN_DRIVER_RENDER3DTESTSTATICCOL3DCYLINDERCB,
    ZT_PLUGIN_DRIVER_RENDER3DTESTSTATICCOL3DSPHERECB,
    ZT_PLUGIN_DRIVER_RENDER3DLOADMATERIALCB,
    ZT_PLUGIN_DRIVER_RENDER3DUNLOADMATERIALCB,
    ZT_PLUGIN_DRIVER_RENDER3DGETTEXTURESIZECB,
    ZT_PLUGIN_DRIVER_RENDER3DSCREENCAPTURECB,
    ZT_PLUGIN_DRIVER_RENDER3DUPDATEMATERIALCB,
    ZT_PLUGIN_DRIVER_RENDER3DSCREENTOMATERIALCB,
    ZT_PLUGIN_DRIVER_ISEXTEXISTCB,
    ZT_PLUGIN_DRIVER_EXTRUNCB,
    ZT_PLUGIN_DRIVER_EXTGETINTCB,
    ZT_PLUGIN_DRIVER_EXTGETFLOATCB,
    ZT_PLUGIN_DRIVER_EXTGETLONGCB,
    ZT_PLUGIN_DRIVER_EXTGETVOIDCB,
    ZT_PLUGIN_DRIVER_EXTSETINTCB,
    ZT_PLUGIN_DRIVER_EXTSETFLOATCB,
    ZT_PLUGIN_DRIVER_EXTSETLONGCB,
    ZT_PLUGIN_DRIVER_EXTSETVOIDCB,
};

constexpr int ZT_PLUGIN_FIRSTWORD = ZT_PLUGIN_WINBOX_SYSTEMCB;
constexpr int ZT_PLUGIN_LASTWORD = ZT_PLUGIN_DRIVER_EXTSETVOIDCB;
constexpr int ZT_PLUGIN_NBWORD = ZT_PLUGIN_LASTWORD - ZT_PLUGIN_FIRSTWORD + 1;
// Well-known names: every word but the three memory functions.
constexpr int ZT_PLUGIN_NBHOOK = ZT_PLUGIN_NBWORD - 3;

// One parameter slot: the kinds share the storage, so a value set as one kind and read as
// another gives the stored bits.
union zt_tpluginparameter
{
    int32_t i;
    int64_t l;
    float f;
    void* v;
};

// One callback: an owned copy of its name (0 once the name was removed) and the function.
// The record's address is the callback's handle. A script binding published here takes no
// arguments, while other callbacks take the script runtime state and the plug-in state; the
// runners call each through its own type.
struct zt_tplugincallback
{
    char* name;
    void* function;
    bool binding;
};

// A word of the hook table: a cached callback, or one of the host's raw memory functions.
union zt_tpluginword
{
    zt_tplugincallback* callback;
    void* (*memalloc)(unsigned int size);
    void (*memdealloc)(void* memory);
    void* (*memrealloc)(void* memory, unsigned int size);
};

struct zt_tplugin
{
    zt_tpluginparameter parameters[ZT_PLUGIN_NBPARAMETER];
    zt_txarray* callbacks;                  // free list of zt_tplugincallback, 0 until the first insertion
    zt_txarray* libraries;                  // plain array of library handles, 0 while none is loaded
    zt_tpluginword words[ZT_PLUGIN_NBWORD]; // words ZT_PLUGIN_FIRSTWORD to ZT_PLUGIN_LASTWORD
};

extern zt_tplugin ptr_tplugin;

// The word of number word (ZT_PLUGIN_FIRSTWORD to ZT_PLUGIN_LASTWORD).
inline zt_tpluginword& zt_plugin_getword(int word) { return ptr_tplugin.words[word - ZT_PLUGIN_FIRSTWORD]; }
// The callback cached in hook slot word, or 0.
inline zt_tplugincallback* zt_plugin_gethook(int word) { return zt_plugin_getword(word).callback; }

// What a callback is called with by the native runners: the script runtime state and the
// plug-in state. Callbacks need not use either.
using zt_plugin_intfunction = int (*)(zt_tvekcontainer* vek, zt_tplugin* plugin);
using zt_plugin_floatfunction = float (*)(zt_tvekcontainer* vek, zt_tplugin* plugin);
using zt_plugin_voidfunction = void* (*)(zt_tvekcontainer* vek, zt_tplugin* plugin);

// Table of engine functions handed to a plug-in library (word 0: its handle). Words 1 to 8
// are the script argument accessors, 9 to 24 the registry functions below.
constexpr int ZT_EXTERNPLUGIN_NBWORD = 25;
struct zt_texternplugin
{
    void* word[ZT_EXTERNPLUGIN_NBWORD];
};

// Entry points a plug-in library exports.
using zt_externplugin_install = void (*)(zt_texternplugin* table);
using zt_externplugin_uninstall = zt_texternplugin* (*)();
using zt_externplugin_ginstall = void (*)(zt_tvek* vekclass);

// What the script runtime lends the registry, plugged in by the shell's composition call before
// the platform starts: the plugin-argument mode, the script argument accessors an extern table
// hands out (its words 1 to 8) and the publication of the engine's script bindings as
// callbacks. Without it, callbacks run without a runtime state; a table made then has null
// accessor words and a library finds no engine binding by name, and the console says so once.
constexpr int ZT_PLUGIN_NBARGUMENTACCESSOR = 8;
struct zt_tpluginscript
{
    int (*ispluginargument)();
    // Switches the mode on and answers the runtime state handed to the callbacks.
    zt_tvekcontainer* (*pluginargumentbegin)();
    void (*pluginargumentend)();
    void* argumentaccessors[ZT_PLUGIN_NBARGUMENTACCESSOR];
    void (*registerplugincallback)();
};
// Plugs the script runtime in; null unplugs it.
void zt_plugin_setscript(const zt_tpluginscript* script);

void zt_plugin_install();
void zt_plugin_uninstall();
// Runs the "zt_externplugin_ginstallcb" callbacks with the class in slot 0, then the libraries'
// ginstall entry points, last loaded first, with the class.
void zt_plugin_runginstalls(zt_tvek* vekclass);

// Parameter slots 0 to 15; any other slot reads as 0 and is not written.
int zt_plugin_callbackgetintparameter(int slot);
void zt_plugin_callbacksetintparameter(int slot, int value);
float zt_plugin_callbackgetfloatparameter(int slot);
void zt_plugin_callbacksetfloatparameter(int slot, float value);
int64_t zt_plugin_callbackgetlongparameter(int slot);
void zt_plugin_callbacksetlongparameter(int slot, int64_t value);
void* zt_plugin_callbackgetvoidparameter(int slot);
void zt_plugin_callbacksetvoidparameter(int slot, void* value);

zt_tplugincallback* zt_plugin_callbackinsert(const char* name, void* function);
// The same for a native callback of one of the three kinds, checked by the compiler.
template <class F>
requires std::is_same_v<F, zt_plugin_intfunction> || std::is_same_v<F, zt_plugin_floatfunction> ||
    std::is_same_v<F, zt_plugin_voidfunction>
        zt_tplugincallback* zt_plugin_callbackinsert(const char* name, F function)
{
    return zt_plugin_callbackinsert(name, reinterpret_cast<void*>(function));
}
void zt_plugin_callbackdelete(zt_tplugincallback* record);
void zt_plugin_callbackfree();
int zt_plugin_callbackgetnbfunction();
// Lookups in list order; name (512 bytes) and function receive the record's name and function.
zt_tplugincallback* zt_plugin_callbackgetindexedfunction(int index, char* name, void** function);
zt_tplugincallback* zt_plugin_callbackgetlastfunction(zt_tplugincallback* record, char* name, void** function);
zt_tplugincallback* zt_plugin_callbackgetnextfunction(zt_tplugincallback* record, char* name, void** function);
zt_tplugincallback* zt_plugin_callbackgetnamedfunction(const char* name);
// The record's index in list order, -1 when it is not listed.
int zt_plugin_callbackgetindex(const zt_tplugincallback* record);
int zt_plugin_callbackrunintfunction(zt_tplugincallback* record);
float zt_plugin_callbackrunfloatfunction(zt_tplugincallback* record);
int64_t zt_plugin_callbackrunlongfunction(zt_tplugincallback* record);
void* zt_plugin_callbackrunvoidfunction(zt_tplugincallback* record);

// Puts the arguments in the parameter slots from 0 on, each as its own kind.
template <class... A>
void zt_plugin_sethookparameters(A... args)
{
    int index = 0;
    [[maybe_unused]] auto set = [&index](auto value) {
        if constexpr (std::is_pointer_v<decltype(value)>)
            zt_plugin_callbacksetvoidparameter(index++, const_cast<void*>(static_cast<const void*>(value)));
        else if constexpr (std::is_floating_point_v<decltype(value)>)
            zt_plugin_callbacksetfloatparameter(index++, value);
        else
            zt_plugin_callbacksetintparameter(index++, static_cast<int>(value));
    };
    (set(args), ...);
}

// Runs the hook of slot when a host registered one: true, with its int result in result.
template <class... A>
bool zt_plugin_runhook(int slot, int* result, A... args)
{
    zt_tplugincallback* hook = zt_plugin_gethook(slot);
    if (hook == nullptr)
        return false;
    zt_plugin_sethookparameters(args...);
    *result = zt_plugin_callbackrunintfunction(hook);
    return true;
}

// The same for hooks whose absence counts as an answer of 0.
template <class... A>
int zt_plugin_runhookint(int slot, A... args)
{
    int result = 0;
    zt_plugin_runhook(slot, &result, args...);
    return result;
}

// Extension hooks: callbacks registered under one hook name, each handling the files of one
// extension, which it writes into a text buffer when asked. A load hook is asked with slot 0
// null and slot 1 the buffer, then loads with slot 0 the file name and slot 1 null and answers
// the new record or null; a save hook is asked with slots 0 and 1 null and slot 2 the buffer,
// then saves with the record in slot 0, the file name in slot 1 and slot 2 null, and answers a
// negative number when it could not write the file.
// The next callback of the hook after record (the first for null), in registration order.
zt_tplugincallback* zt_plugin_extensionnext(zt_tplugincallback* record, const char* hook);
// The record of the first load hook of the extension that loads the file (one answering null
// lets the next try); null when none does.
void* zt_plugin_extensionload(const char* hook, const char* name, const char* extension);
// Saves through the first save hook of the extension, *answer receiving 0 when it wrote the
// file and -1 when it did not; false when there is none (*answer untouched).
bool zt_plugin_extensionsave(const char* hook, void* record, const char* name, const char* extension, int* answer);
// Removes the first callback of the hook whose function is function.
void zt_plugin_extensiondelete(const char* hook, void* function);

// A new extern table (engine memory) filled for the library handle given.
zt_texternplugin* zt_plugin_newexternplugin(void* library);
void* zt_plugin_installlibrary(const char* filename);
void zt_plugin_uninstalllibrary(void* library);

class zt_plugin
{
public:
    static void* callbackgetvoidparameter(int slot) { return zt_plugin_callbackgetvoidparameter(slot); }
    static zt_tplugincallback* callbackinsert(const char* name, void* function)
    {
        return zt_plugin_callbackinsert(name, function);
    }
    static void callbackfree() { zt_plugin_callbackfree(); }
};
