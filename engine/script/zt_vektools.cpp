#include "engine/script/zt_vektools.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/platform/zt_driver.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekclone.hpp"

namespace {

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

}  // namespace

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
