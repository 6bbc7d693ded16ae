#include "engine/script/zt_vektools.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_list.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_memarray.hpp"
#include "engine/core/zt_memsecure.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_treenode.hpp"
#include "engine/core/zt_unicode.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_crypt.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "engine/files/zt_localizer.hpp"
#include "engine/files/zt_packfile.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_font.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_driver.hpp"
#include "engine/platform/zt_network.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekclone.hpp"
#include "engine/script/zt_vekhash.hpp"
#include "engine/script/zt_vekhelp.hpp"
#include "engine/script/zt_vekresolve.hpp"

namespace {

constexpr const char kFile[] = "zt_vektools.cpp";

// Lines of the console disassembly before and after the stopped instruction.
constexpr int kListBefore = 20;
constexpr int kListAfter = 19;

void printlabelled(const char* label, const char* value, const char* after)
{
    char line[ZT_STR_SIZE];
    zt_str_copy(line, label);
    zt_str_append(line, value);
    zt_str_append(line, after);
    zt_winbox_printconsol(line);
}

void printnumber(const char* label, int value)
{
    char number[ZT_STR_SIZE];
    zt_str_inttodec(number, value);
    printlabelled(label, number, "");
}

void padto(char* line, int size)
{
    while (zt_str_getsize(line) < size)
        zt_str_appendchar(line, ' ');
}

// The console form of one disassembled instruction.
void disassemblyline(char* line, zt_tvek* vekclass, int address)
{
    char where[ZT_STR_SIZE], what[ZT_STR_SIZE], operands[ZT_STR_SIZE], source[ZT_STR_SIZE];
    zt_vek_disassemble(vekclass, address, where, what, operands, source);
    zt_str_copy(line, where);
    if (zt_str_getsize(line) < 10)
        padto(line, 11);
    zt_str_appendchar(line, ' ');
    zt_str_append(line, what);
    if (zt_str_getsize(line) < 20)
        padto(line, 21);
    zt_str_appendchar(line, ' ');
    zt_str_append(line, operands);
    if (source[0] == 0)
        return;
    if (zt_str_getsize(line) < 56)
        padto(line, 57);
    zt_str_append(line, " ;");
    zt_str_append(line, source);
}

int runhook(zt_tplugincallback* hook, zt_tvek* vekclass, int address)
{
    zt_plugin_callbacksetvoidparameter(0, vekclass);
    zt_plugin_callbacksetintparameter(1, address);
    return zt_plugin_callbackrunintfunction(hook);
}

int consoledebugger(zt_tvek* vekclass, int address)
{
    zt_winbox_printcolorconsol("Breakpoint detected, disassembling:", ZT_VEKTOOLS_NOTICECOLOR);
    zt_vek_displaystatus();
    char line[ZT_STR_SIZE];
    for (int shown = address - kListBefore; shown <= address + kListAfter; shown++) {
        disassemblyline(line, vekclass, shown);
        if (shown == address)
            zt_winbox_printcolorconsol(line, ZT_VEKTOOLS_CURRENTCOLOR);
        else
            zt_winbox_printconsol(line);
    }
    return ZT_VEK_DEBUGGERRUN;
}

} // namespace

void zt_vektools_error(const char* cfile, int cline)
{
    char name[ZT_STR_SIZE] = "";
    int line = 0;
    zt_vek_getcurrentclass(name, nullptr, nullptr, &line);
    zt_winbox_printconsol("Vek execution error detected:");
    printlabelled("  Error VEK namespace:\"", name, "\"");
    printnumber("  Error VEK line:", line);
    printlabelled("  Error C file:\"", cfile != nullptr ? cfile : "", "\"");
    printnumber("  Error C line:", cline);
    zt_vek_setbreakpoint();
}

int zt_vektools_debugger(zt_tvek* vekclass, int address)
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_VEKTOOLS_DEBUGGERCB))
        return runhook(hook, vekclass, address);
    if (zt_driver_isconsolemode() == 1)
        return consoledebugger(vekclass, address);
    // The debugger window belongs to the window toolkit; without it the script runs on.
    zt_winbox_printcolorconsol("Breakpoint detected, calling debugger.", ZT_VEKTOOLS_NOTICECOLOR);
    return ZT_VEK_DEBUGGERRUN;
}

// ---------------------------------------------------------------------------------------------
// Master binding registration.

namespace {

// The value of zt_vektools_ginstall's argument that publishes everything in the plug-in registry.
zt_tvek* const kPluginRegistry = reinterpret_cast<zt_tvek*>(1);

using ginstallfunction = int (*)(zt_tvek*);

// The modules' registration functions in the engine's fixed order. Modules of this build only:
// the platform, pictures, 3D, levels, actors, sound, input, network, window toolkit and editor
// modules take their places in this sequence as they are built.
const ginstallfunction kModules[] = {
    zt_array_ginstall,      zt_bitmap_ginstall,      zt_crunch_ginstall,   zt_crypt_ginstall,
    zt_dsp_ginstall,        zt_eng3d_ginstall,       zt_file_ginstall,     zt_filechunck_ginstall,
    zt_filememory_ginstall, zt_filevirtual_ginstall, zt_network_ginstall,  zt_localizer_ginstall,
    zt_vek_ginstall,        zt_help_ginstall,        zt_field_ginstall,    zt_list_ginstall,
    zt_lowmem_ginstall,     zt_mem_ginstall,         zt_memarray_ginstall, zt_memsecure_ginstall,
    zt_packfile_ginstall,   zt_screen_ginstall,      zt_str_ginstall,      zt_unicode_ginstall,
    zt_sys_ginstall,        zt_profile_ginstall,     zt_font_ginstall,     zt_winbox_ginstall,
    zt_xarray_ginstall,     zt_hashtable_ginstall,   zt_treenode_ginstall, zt_plugin_ginstall,
};

// The toolchain's own bindings, published after the modules'.
void registertoolchain(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_vektools_ginstall", zt_gvektools_ginstall},
        {"zt_vektools_registerplugincallback", zt_gvektools_registerplugincallback},
        {"zt_vektools_debugger", zt_gvektools_debugger},
    };
    zt_vek_registerbindings(vekclass, bindings);
}

} // namespace

int zt_vektools_ginstall(zt_tvek* vekclass)
{
    if (vekclass == nullptr)
        return 0;
    zt_tvek* target = vekclass == kPluginRegistry ? nullptr : vekclass;
    for (ginstallfunction ginstall : kModules)
        ginstall(target);
    registertoolchain(target);
    return 0;
}

void zt_vektools_registerplugincallback() { zt_vektools_ginstall(kPluginRegistry); }

int zt_gvektools_ginstall() { return zt_vek_ginstallbinding(zt_vektools_ginstall, kFile, __LINE__); }

int zt_gvektools_registerplugincallback()
{
    zt_vektools_registerplugincallback();
    return 0;
}

void* zt_gvektools_debugger() { return reinterpret_cast<void*>(zt_vektools_debugger); }
