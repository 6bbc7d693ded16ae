#include "engine/script/zt_vektools.hpp"

#include <cstdio>
#include <initializer_list>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_console.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plug.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_packfile.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekclone.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekdriver.hpp"
#include "engine/script/zt_vekfile.hpp"
#include "engine/script/zt_vekheader.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "engine/script/zt_veksource.hpp"

zt_tvektools ptr_tvektools;

namespace {

constexpr const char kFile[] = "zt_vektools.cpp";
// Package method of executables packed in debug mode.
constexpr int kDebugPackMethod = 2;

// The parts joined into one text (cut at 511 characters).
void jointext(char* out, std::initializer_list<const char*> parts)
{
    zt_str_clear(out);
    for (const char* part : parts)
        zt_str_append(out, part);
}

// A paged message made of the parts.
void paged(std::initializer_list<const char*> parts)
{
    char text[ZT_STR_SIZE];
    jointext(text, parts);
    zt_vektools_print(text);
}

void counterror() { ptr_tvektools.nberror++; }

void pagederror(const char* message)
{
    zt_vektools_print(message);
    counterror();
}

// The whole file in a new block (null for an empty or missing file); size receives its size.
char* readfile(const char* name, int* size)
{
    *size = zt_file_getsize(name);
    if (*size <= 0) {
        *size = 0;
        return nullptr;
    }
    auto* data = static_cast<char*>(zt_mem_allocdebug(static_cast<unsigned int>(*size), kFile, __LINE__));
    int handle = -1;
    zt_file_open(name, &handle, 1);
    *size = zt_file_read(handle, data, *size);
    zt_file_close(handle);
    return data;
}

// Where the lines of the compile buffer come from.
zt_tveksourcemap buildmap;

void freecompilebuffer()
{
    zt_mem_deallocdebug(ptr_tvektools.text, kFile, __LINE__);
    ptr_tvektools.text = nullptr;
    ptr_tvektools.textsize = 0;
    buildmap.runs.clear();
}

// ---------------------------------------------------------------------------------------------
// Compilation.

// The compile buffer as a new memory file under a fresh temporary name.
void buffertomemoryfile(char* name)
{
    zt_sys_getfiletmp(name);
    zt_filememory_directinstall(name, ptr_tvektools.text, static_cast<int>(ptr_tvektools.textsize));
}

// Compiles the text file against the headers loaded; the class with the natives bound, or 0.
zt_tvek* compiletext(const char* name)
{
    zt_vek_precompile(zt_winbox_texteditorloadtxt(name));
    zt_tvek* vekclass = zt_vek_finishprecompilation();
    if (vekclass != nullptr)
        zt_vektools_ginstall(vekclass);
    return vekclass;
}

void quiet(const char*) {}

// Compiles a source file with the files it includes against the standard header, which is
// loaded before the headers it includes. Reports name the file as shown (none when empty: the
// command shell's lines). A source that gives no text (refused) gives no class, and the headers
// loaded go with the compiler's tables.
zt_tvek* compilesource(const char* name, const char* shown)
{
    zt_vektools_loadstandardprecompiledheader();
    zt_tveksourcemap map;
    int size = 0;
    char* text = nullptr;
    if (zt_vek_readsource(name, &size, &text, quiet, &map) == nullptr) {
        zt_vek_precompile(nullptr);
        return zt_vek_finishprecompilation();
    }
    for (zt_tveksourcerun& run : map.runs)
        if (zt_str_cmp(run.file, name) == 0)
            zt_str_copy(run.file, shown);
    char memory[ZT_STR_SIZE];
    zt_sys_getfiletmp(memory);
    zt_filememory_directinstall(memory, text, size);
    zt_mem_deallocdebug(text, kFile, __LINE__);
    zt_vek_compilesetsourcemap(&map);
    zt_tvek* vekclass = compiletext(memory);
    zt_vek_compilesetsourcemap(nullptr);
    zt_filememory_uninstall(memory);
    return vekclass;
}

bool usesstandardheader() { return (ptr_tvektools.flags & ZT_VEKTOOLS_FLAGNOSTANDARDHEADER) == 0; }

// ---------------------------------------------------------------------------------------------
// Byte listings.

// How a byte listing is written: the head (before + name + after), lines of perline bytes that
// each begin with start and end with between (the last with a line feed), and the tail.
struct bytelisting
{
    const char* before;
    const char* after;
    const char* start;
    int perline;
    const char* between;
    const char* tail;
};

const bytelisting kCListing = {"zt_uint8 ", "[]=\n{\n", "  0x", 64, ",\n", "};\n"};
const bytelisting kVekListing = {"labeldatabyte ", "\n", "databyte 0x", 32, "\n", ""};

void writebytelines(int handle, const uint8_t* data, int size, const bytelisting& listing)
{
    static const char kDigits[] = "0123456789abcdef";
    char line[ZT_STR_SIZE];
    for (int first = 0; first < size; first += listing.perline) {
        const int count = size - first < listing.perline ? size - first : listing.perline;
        zt_str_copy(line, listing.start);
        for (int i = 0; i < count; i++) {
            if (i > 0)
                zt_str_append(line, ",0x");
            zt_str_appendchar(line, kDigits[data[first + i] >> 4]);
            zt_str_appendchar(line, kDigits[data[first + i] & 15]);
        }
        zt_str_append(line, first + count < size ? listing.between : "\n");
        zt_file_write(handle, line, zt_str_getsize(line));
    }
}

// Writes source's bytes into target through a file that replaces target only once complete; a
// target that cannot be written counts as an error of the build. 0, or -1 when not written.
int convertbytes(const char* source, const char* target, const char* name, const bytelisting& listing)
{
    paged({"Converting:\"", source, "\" to \"", target, "\" named \"", name, "\"..."});
    int size = 0;
    char* data = readfile(source, &size);
    int handle = -1;
    zt_filereplace_open(target, &handle, false);
    char text[ZT_STR_SIZE];
    jointext(text, {listing.before, name, listing.after});
    zt_file_write(handle, text, zt_str_getsize(text));
    writebytelines(handle, reinterpret_cast<const uint8_t*>(data), size, listing);
    zt_file_write(handle, listing.tail, zt_str_getsize(listing.tail));
    const int answer = zt_filereplace_close(target, handle);
    zt_mem_deallocdebug(data, kFile, __LINE__);
    if (answer != 0)
        pagederror("Error found when converting.");
    return answer;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// State and output.

void zt_vektools_install() { ptr_tvektools = zt_tvektools{}; }

// The compile buffer is freed too, so that nothing of a build left unfinished outlives the engine.
void zt_vektools_uninstall() { freecompilebuffer(); }

void zt_vektools_setflag(int flags)
{
    ptr_tvektools.flags = static_cast<uint32_t>(flags);
    ptr_tvektools.nberror = 0;
}

int zt_vektools_getnberrorfound() { return ptr_tvektools.nberror; }

void zt_vektools_print(const char* text)
{
    zt_winbox_printconsol(text);
    if (++ptr_tvektools.consolline < ZT_VEKTOOLS_PAGELINES)
        return;
    ptr_tvektools.consolline = 0;
    zt_winbox_showconsol(-1, -1);
}

void zt_vektools_printint(const char* text, int value)
{
    char line[ZT_STR_SIZE];
    jointext(line, {text, ":"});
    zt_str_appenddec(line, value);
    zt_vektools_print(line);
}

// ---------------------------------------------------------------------------------------------
// Reading sources.

int zt_vektools_readline(int handle, int end, char* line, int* position)
{
    zt_str_clear(line);
    int at = *position;
    if (at >= end)
        return -1;
    zt_file_seek(handle, at, 0);
    int length = 0;
    for (int read = 0; at < end && read < ZT_STR_MAXLENGTH; read++) {
        uint8_t byte = 0;
        if (zt_file_read(handle, &byte, 1) != 1) {
            *position = at;
            zt_str_clear(line);
            return -1;
        }
        at++;
        if (byte == '\n')
            break;
        if (byte != '\r')
            line[length++] = static_cast<char>(byte);
    }
    line[length] = 0;
    *position = at;
    return 0;
}

// The compiler's source reader, its include notices paged.
char* zt_vektools_readvek(const char* name, int* size, char** text)
{
    return zt_vek_readsource(name, size, text, zt_vektools_print);
}

// ---------------------------------------------------------------------------------------------
// Builds.

void zt_vektools_includevek(const char* name)
{
    paged({"Including:\"", name, "\"..."});
    int size = 0;
    char* text = nullptr;
    zt_tveksourcemap map;
    if (zt_vek_readsource(name, &size, &text, zt_vektools_print, &map) == nullptr) {
        // A file that is there but gives no text was refused, which fails the build.
        if (zt_file_getsize(name) > 0)
            counterror();
        return;
    }
    buildmap.append(map);
    const uint32_t total = ptr_tvektools.textsize + static_cast<uint32_t>(size);
    ptr_tvektools.text = static_cast<char*>(zt_mem_reallocdebug(ptr_tvektools.text, total, kFile, __LINE__));
    zt_dsp_move(text, ptr_tvektools.text + ptr_tvektools.textsize, size);
    ptr_tvektools.textsize = total;
    zt_mem_deallocdebug(text, kFile, __LINE__);
}

int zt_vektools_includevph(const char* name)
{
    paged({"Including:\"", name, "\"..."});
    if (zt_file_getsize(name) <= 0)
        return 0;
    const int result = zt_vek_loadprecompiledheader(name);
    if (result == 0) {
        paged({"Error when loading precompiled header:\"", name, "\""});
        counterror();
    }
    return result;
}

void zt_vektools_loadstandardprecompiledheader()
{
    char name[ZT_STR_SIZE];
    zt_sys_getfiletmp(name);
    zt_filememory_directinstall(name, zt_vektools_vhz, zt_vektools_vhzsize);
    void* header = nullptr;
    int size = 0;
    zt_packfile_load(name, nullptr, &header, &size);
    zt_filememory_uninstall(name);
    if (header == nullptr)
        return;
    zt_filememory_directinstall(name, header, size);
    zt_mem_deallocdebug(header, kFile, __LINE__);
    zt_vek_loadprecompiledheader(name);
    zt_filememory_uninstall(name);
}

void zt_vektools_precompilevph(const char* target)
{
    if (ptr_tvektools.textsize == 0)
        return pagederror("Warning: Nothing to precompile.");
    paged({"Precompiling ", target, "..."});
    char name[ZT_STR_SIZE];
    buffertomemoryfile(name);
    if (usesstandardheader())
        zt_vektools_loadstandardprecompiledheader();
    zt_ttexteditor* document = zt_winbox_texteditorloadtxt(name);
    zt_filememory_uninstall(name);
    zt_vek_compilesetsourcemap(&buildmap);
    if (zt_vek_precompile(document) == 0)
        pagederror("Error found when precompiling.");
    if (zt_vek_saveprecompiledheader(target) == 0)
        pagederror("Error found when saving precompiled header.");
    zt_tvek* vekclass = zt_vek_finishprecompilation();
    zt_vek_compilesetsourcemap(nullptr);
    if (vekclass == nullptr)
        pagederror("Error found when finishing precompilation.");
    zt_vek_free(vekclass);
    freecompilebuffer();
}

void zt_vektools_compilevek(const char* target)
{
    if (ptr_tvektools.textsize == 0)
        return pagederror("Warning: Nothing to compile.");
    zt_vektools_print("Compiling...");
    char name[ZT_STR_SIZE];
    buffertomemoryfile(name);
    if (usesstandardheader())
        zt_vektools_loadstandardprecompiledheader();
    zt_vek_compilesetsourcemap(&buildmap);
    zt_tvek* vekclass = usesstandardheader() ? compiletext(name) : zt_vek_compile(name);
    zt_vek_compilesetsourcemap(nullptr);
    zt_filememory_uninstall(name);
    if (vekclass == nullptr) {
        counterror();
    } else {
        paged({"Saving executable:\"", target, "\"..."});
        if (zt_vek_save(vekclass, target) != 0)
            pagederror("Error found when saving executable.");
        zt_vek_free(vekclass);
    }
    freecompilebuffer();
}

int zt_vektools_linkvex(const char* target, const char* source)
{
    paged({"Linking:\"", target, "\" with \"", source, "\"..."});
    if (zt_file_getsize(source) <= 0) {
        zt_vektools_print("Warning, file not found!");
        return 0;
    }
    if (zt_file_append(source, target) == 0)
        return 0;
    pagederror("Error found when linking.");
    return -1;
}

int zt_vektools_packvez(const char* target, const char* source)
{
    int size = 0;
    char* data = readfile(source, &size);
    if (data == nullptr)
        return -1;
    paged({"Packing:\"", source, "\" to \"", target, "\"..."});
    const int method = zt_sys_getdebugmode() != 0 ? kDebugPackMethod : zt_sys_getpack();
    const int result = zt_packfile_save(target, source, data, method, size);
    zt_mem_deallocdebug(data, kFile, __LINE__);
    return result;
}

void zt_vektools_printvexmemory(const char* name)
{
    zt_winbox_printconsol("Calculating vex memory...");
    const unsigned int used = zt_lowmem_getused();
    const int before = zt_vek_getnbclass();
    zt_winbox_printconsol("Loading vex...");
    zt_vek_load(name);
    const unsigned int size = zt_lowmem_getused() - used;
    char line[ZT_STR_SIZE];
    for (int i = zt_vek_getnbclass() - 1; i >= before; i--) {
        zt_tvek* vekclass = zt_vek_getindexedclass(i);
        jointext(line, {"Freeing class ", zt_vek_getclassname(vekclass), "..."});
        zt_winbox_printconsol(line);
        zt_vek_free(vekclass);
    }
    zt_str_copy(line, "Vex total memory size:");
    zt_str_appendlongdec(line, size);
    zt_winbox_printconsol(line);
}

int zt_vektools_convertbintoc(const char* source, const char* target, const char* name)
{
    return convertbytes(source, target, name, kCListing);
}

int zt_vektools_convertbintovek(const char* source, const char* target, const char* name)
{
    return convertbytes(source, target, name, kVekListing);
}

// ---------------------------------------------------------------------------------------------
// Scripts by name.

zt_tvek* zt_vektools_compile(const char* name)
{
    if (zt_file_getsize(name) <= 0)
        return nullptr;
    return compilesource(name, name);
}

zt_tvek* zt_vektools_loadvek(const char* name)
{
    char extension[ZT_STR_SIZE];
    zt_str_getfileextension(extension, name);
    if (zt_str_cmpcase(extension, "vek") == 0)
        return zt_vektools_compile(name);
    zt_tvek* vekclass = zt_vek_load(name);
    if (vekclass != nullptr)
        zt_vektools_ginstall(vekclass);
    return vekclass;
}

// ---------------------------------------------------------------------------------------------
// Error reporter and debugger.

namespace {

// Lines of the console disassembly before and after the stopped instruction.
constexpr int kListBefore = 20;
constexpr int kListAfter = 19;

void printnumber(const char* label, int value)
{
    char line[ZT_STR_SIZE];
    zt_str_copy(line, label);
    zt_str_appenddec(line, value);
    zt_winbox_printconsol(line);
}

void printquoted(const char* label, const char* value)
{
    char line[ZT_STR_SIZE];
    jointext(line, {label, value, "\""});
    zt_winbox_printconsol(line);
}

void padto(char* line, int size)
{
    while (zt_str_getsize(line) < size)
        zt_str_appendchar(line, ' ');
}

// The debugger's window; while none is plugged in the script runs on.
zt_plug<int (*)(zt_tvek* vekclass, int address)> g_debuggerwindow("zt_vektools_setdebuggerwindow");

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
        zt_vektools_disassemblyline(line, vekclass, shown, 10, 56);
        if (shown == address)
            zt_winbox_printcolorconsol(line, ZT_VEKTOOLS_CURRENTCOLOR);
        else
            zt_winbox_printconsol(line);
    }
    return ZT_VEK_DEBUGGERRUN;
}

} // namespace

bool zt_vektools_disassemblyline(char* line, zt_tvek* vekclass, int address, int shortlocation, int sourcecolumn)
{
    char where[ZT_STR_SIZE], what[ZT_STR_SIZE], operands[ZT_STR_SIZE], source[ZT_STR_SIZE];
    const bool code = zt_vek_disassemble(vekclass, address, where, what, operands, source) == 0;
    zt_str_copy(line, where);
    if (zt_str_getsize(line) < shortlocation)
        padto(line, 11);
    zt_str_appendchar(line, ' ');
    zt_str_append(line, what);
    if (zt_str_getsize(line) < shortlocation + 10)
        padto(line, 21);
    zt_str_appendchar(line, ' ');
    zt_str_append(line, operands);
    if (source[0] == 0)
        return code;
    if (zt_str_getsize(line) < sourcecolumn)
        padto(line, sourcecolumn + 1);
    zt_str_append(line, " ;");
    zt_str_append(line, source);
    return code;
}

void zt_vektools_setdebuggerwindow(int (*window)(zt_tvek* vekclass, int address)) { g_debuggerwindow.set(window); }

void zt_vektools_error(const char* cfile, int cline)
{
    char name[ZT_STR_SIZE] = "";
    int line = 0;
    zt_vek_getcurrentclass(name, nullptr, nullptr, &line);
    char what[ZT_STR_SIZE];
    jointext(what, {"Vek execution error detected (", cfile != nullptr ? cfile : "", ":"});
    zt_str_appenddec(what, cline);
    zt_str_append(what, ")");
    zt_vek_reportplace({nullptr, line, what, ZT_VEK_PLACEERROR});
    zt_winbox_printconsol("Vek execution error detected:");
    printquoted("  Error VEK namespace:\"", name);
    printnumber("  Error VEK line:", line);
    printquoted("  Error C file:\"", cfile != nullptr ? cfile : "");
    printnumber("  Error C line:", cline);
    zt_vek_setbreakpoint();
}

int zt_vektools_debugger(zt_tvek* vekclass, int address)
{
    if (zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_VEKTOOLS_DEBUGGERCB))
        return runhook(hook, vekclass, address);
    if (zt_driver_isconsolemode() == 1)
        return consoledebugger(vekclass, address);
    zt_winbox_printcolorconsol("Breakpoint detected, calling debugger.", ZT_VEKTOOLS_NOTICECOLOR);
    auto window = g_debuggerwindow.get();
    return window != nullptr ? window(vekclass, address) : ZT_VEK_DEBUGGERRUN;
}

// ---------------------------------------------------------------------------------------------
// Master binding registration.

namespace {

// The value of zt_vektools_ginstall's argument that publishes everything in the plug-in registry.
zt_tvek* const kPluginRegistry = reinterpret_cast<zt_tvek*>(1);

// The modules' binding installers, in their order, handed over by the engine shell.
struct moduletable
{
    const zt_tvektoolsginstall* modules;
    int count;
};
zt_plug<moduletable> g_modules("zt_vektools_setmodules");

// The engine shell's handlers, which open a file by its kind.
zt_plug<zt_tvektoolsopener> g_opener("zt_vektools_setopener");

// The toolchain's own bindings, published after the modules'.
const zt_tvekbinding kBindings[] = {
    {"zt_vektools_install", zt_gvektools_install},
    {"zt_vektools_uninstall", zt_gvektools_uninstall},
    {"zt_vektools_ginstall", zt_gvektools_ginstall},
    {"zt_vektools_command", zt_gvektools_command},
    {"zt_vektools_registerplugincallback", zt_gvektools_registerplugincallback},
    {"zt_vektools_readline", zt_gvektools_readline},
    {"zt_vektools_readvek", zt_gvektools_readvek},
    {"zt_vektools_compile", zt_gvektools_compile},
    {"zt_vektools_loadvek", zt_gvektools_loadvek},
    {"zt_vektools_setflag", zt_gvektools_setflag},
    {"zt_vektools_getnberrorfound", zt_gvektools_getnberrorfound},
    {"zt_vektools_print", zt_gvektools_print},
    {"zt_vektools_printint", zt_gvektools_printint},
    {"zt_vektools_printfloat", zt_gvektools_printfloat},
    {"zt_vektools_printvoid", zt_gvektools_printvoid},
    {"zt_vektools_includevek", zt_gvektools_includevek},
    {"zt_vektools_includevph", zt_gvektools_includevph},
    {"zt_vektools_loadstandardprecompiledheader", zt_gvektools_loadstandardprecompiledheader},
    {"zt_vektools_precompilevph", zt_gvektools_precompilevph},
    {"zt_vektools_compilevek", zt_gvektools_compilevek},
    {"zt_vektools_linkvex", zt_gvektools_linkvex},
    {"zt_vektools_printvexmemory", zt_gvektools_printvexmemory},
    {"zt_vektools_packvez", zt_gvektools_packvez},
    {"zt_vektools_killfile", zt_gvektools_killfile},
    {"zt_vektools_convertbintoc", zt_gvektools_convertbintoc},
    {"zt_vektools_convertbintovek", zt_gvektools_convertbintovek},
    {"zt_vektools_debugger", zt_gvektools_debugger},
};

} // namespace

int zt_vektools_ginstall(zt_tvek* vekclass)
{
    if (vekclass == nullptr)
        return 0;
    zt_tvek* target = vekclass == kPluginRegistry ? nullptr : vekclass;
    if (const moduletable* table = g_modules.get())
        for (int i = 0; i < table->count; i++)
            table->modules[i](target);
    zt_vek_registerbindings(target, kBindings);
    return 0;
}

void zt_vektools_registerplugincallback() { zt_vektools_ginstall(kPluginRegistry); }

void zt_vektools_setmodules(const zt_tvektoolsginstall* modules, int count)
{
    const moduletable table = {modules, count};
    g_modules.settable(modules != nullptr ? &table : nullptr);
}

void zt_vektools_setopener(const zt_tvektoolsopener& opener) { g_opener.set(opener); }

// ---------------------------------------------------------------------------------------------
// Script bindings.

namespace {

// Text argument index.
struct textargument
{
    char text[ZT_VEK_ARGUMENTSTRINGSIZE];
    explicit textargument(int index) { zt_vek_getargumentstring(index, text); }
};

// Bindings that hand their text arguments 0, 1, ... to an operation: those of one text answer 0,
// the others the operation's answer.
template <typename R>
int withtext(R (*operation)(const char*))
{
    operation(textargument(0).text);
    return 0;
}

int withtext(int (*operation)(const char*, const char*))
{
    return operation(textargument(0).text, textargument(1).text);
}

int withtext(int (*operation)(const char*, const char*, const char*))
{
    return operation(textargument(0).text, textargument(1).text, textargument(2).text);
}

// Prints text argument 0, ":" and the number made text by write.
template <typename Write>
int printnumberargument(Write write)
{
    textargument text(0);
    char line[ZT_STR_SIZE];
    jointext(line, {text.text, ":"});
    write(line);
    zt_vektools_print(line);
    return 0;
}

} // namespace

int zt_gvektools_install()
{
    zt_vektools_install();
    return 0;
}

int zt_gvektools_uninstall()
{
    zt_vektools_uninstall();
    return 0;
}

int zt_gvektools_ginstall() { return zt_vek_ginstallbinding(zt_vektools_ginstall, kFile, __LINE__); }

int zt_gvektools_registerplugincallback()
{
    zt_vektools_registerplugincallback();
    return 0;
}

int zt_gvektools_readline()
{
    const int handle = zt_vek_argumentint(0);
    const int end = zt_vek_argumentint(1);
    auto* line = static_cast<char*>(zt_vek_requiredargument(2, kFile, __LINE__));
    int position = zt_vek_argumentint(3);
    if (line == nullptr)
        return -1;
    const int result = zt_vektools_readline(handle, end, line, &position);
    zt_vek_setargumentint(3, position);
    return result;
}

int zt_gvektools_readvek()
{
    textargument name(0);
    int size = 0;
    char* text = nullptr;
    zt_vektools_readvek(name.text, &size, &text);
    zt_vek_setargumentint(1, size);
    zt_vek_setargumentvoid(2, text);
    return 0;
}

void* zt_gvektools_compile() { return zt_vektools_compile(textargument(0).text); }
void* zt_gvektools_loadvek() { return zt_vektools_loadvek(textargument(0).text); }

int zt_gvektools_setflag()
{
    zt_vektools_setflag(zt_vek_argumentint(0));
    return 0;
}

int zt_gvektools_getnberrorfound() { return zt_vektools_getnberrorfound(); }

int zt_gvektools_print() { return withtext(zt_vektools_print); }

int zt_gvektools_printint()
{
    return printnumberargument([](char* line) { zt_str_appenddec(line, zt_vek_argumentint(1)); });
}

int zt_gvektools_printfloat()
{
    return printnumberargument([](char* line) { zt_str_appendfloat(line, zt_vek_argumentfloat(1)); });
}

// A pointer is printed in decimal, all 64 bits of it.
int zt_gvektools_printvoid()
{
    return printnumberargument([](char* line) { zt_str_appendlongdec(line, zt_vek_argumentlong(1)); });
}

int zt_gvektools_includevek() { return withtext(zt_vektools_includevek); }

int zt_gvektools_includevph() { return withtext(zt_vektools_includevph); }

int zt_gvektools_loadstandardprecompiledheader()
{
    zt_vektools_loadstandardprecompiledheader();
    return 0;
}

int zt_gvektools_precompilevph() { return withtext(zt_vektools_precompilevph); }

int zt_gvektools_compilevek() { return withtext(zt_vektools_compilevek); }

int zt_gvektools_linkvex() { return withtext(zt_vektools_linkvex); }

int zt_gvektools_printvexmemory() { return withtext(zt_vektools_printvexmemory); }

int zt_gvektools_packvez() { return zt_vektools_packvez(textargument(0).text, textargument(1).text); }

int zt_gvektools_killfile()
{
    textargument name(0);
    paged({"Deleting file:\"", name.text, "\"..."});
    return zt_file_kill(name.text);
}

int zt_gvektools_convertbintoc() { return withtext(zt_vektools_convertbintoc); }

int zt_gvektools_convertbintovek() { return withtext(zt_vektools_convertbintovek); }

void* zt_gvektools_debugger() { return reinterpret_cast<void*>(zt_vektools_debugger); }

// ---------------------------------------------------------------------------------------------
// Command shell and the stand-alone compiler's entry.

namespace {

// The shell's commands take fields 1 and 2 of the line and answer 0, or -1 when they failed.
using shellfunction = int (*)(const char* argument1, const char* argument2);

constexpr int kListColumn = 59;

const char* const kHelp[] = {
    "Usage",
    "-----",
    "Usage 1: compil -> Enter interactive mode.",
    "Usage 2: compil filename.vek -> Execute a Vek file.",
    "Usage 3: compil command -> Execute a command.",
    "",
    "Commands",
    "--------",
    "help -> This help.",
    "exit -> Exit interactive mode.",
    "echo \"Text\" -> Print a text.",
    "uname -> Print Quindral Zt version.",
    "pwd -> Print current directory.",
    "cd \"dirname\" -> Change current directory.",
    "ls -> Print current directory.",
    "mkdir \"dirname\" -> Create a new directory.",
    "rmdir \"dirname\" -> Delete a directory.",
    "mk \"filename\" -> Create a new empty file.",
    "rm \"filename\" -> Delete a file.",
    "exec \"filename\",\"arguments\" -> Execute an executable process without waiting it.",
    "run \"filename\",\"arguments\" -> Run an executable process and wait while not terminated.",
    "open \"filename\" -> Open and process a file.",
    "other -> Execute an Quindral Zt Vek command.",
};

int status(int result) { return result == 0 ? 0 : -1; }

int shellhelp(const char*, const char*)
{
    for (const char* line : kHelp)
        zt_winbox_printconsol(line);
    return 0;
}

int shellecho(const char* text, const char*)
{
    zt_winbox_printconsol(text);
    return 0;
}

void printhexword(const char* label, int value)
{
    char line[ZT_STR_SIZE];
    zt_str_copy(line, label);
    zt_str_appendhex(line, value);
    zt_winbox_printconsol(line);
}

int shelluname(const char*, const char*)
{
    char line[ZT_STR_SIZE];
    zt_winbox_printconsol(zt_quindral_getname());
    jointext(line, {"Machine name: ", zt_driver_getmachinename()});
    zt_winbox_printconsol(line);
    char serial[ZT_STR_SIZE] = "";
    zt_driver_gethardwareserial(serial);
    jointext(line, {"Hardware id: ", serial});
    zt_winbox_printconsol(line);
    int date = 0;
    int time = 0;
    zt_driver_getdate(&date, &time);
    printhexword("Date: ", date);
    printhexword("Time: ", time);
    return 0;
}

int shellpwd(const char*, const char*)
{
    char volume[ZT_STR_SIZE] = "";
    char directory[ZT_STR_SIZE] = "";
    zt_file_getcurrentvolume(volume);
    zt_file_getcurrentdirectory(directory);
    char line[ZT_STR_SIZE];
    jointext(line, {volume, ":", directory});
    zt_winbox_printconsol(line);
    return 0;
}

int shellcd(const char* name, const char*) { return status(zt_file_setcurrentdirectory(name)); }

// One line of a listing: the name, at least one blank up to the column, then the tag.
void printlisted(const char* name, const char* tag)
{
    char line[ZT_STR_SIZE];
    jointext(line, {name, " "});
    while (zt_str_getsize(line) < kListColumn)
        zt_str_appendchar(line, ' ');
    zt_str_append(line, tag);
    zt_winbox_printconsol(line);
}

using listfunction = void (*)(char* buffer);

// Lists the names one listing gives, with the tag, or with its size for a file (no tag).
void listnames(listfunction first, listfunction next, void (*close)(), const char* tag)
{
    char name[ZT_STR_SIZE];
    char size[ZT_STR_SIZE];
    for (first(name); name[0] != 0; next(name)) {
        if (tag == nullptr)
            zt_str_inttodec(size, zt_file_getsize(name));
        printlisted(name, tag != nullptr ? tag : size);
    }
    close();
}

int shellls(const char*, const char*)
{
    listnames(zt_file_getfirstvolume, zt_file_getnextvolume, zt_file_closegetvolume, "<vol>");
    listnames(zt_file_getfirstdirectory, zt_file_getnextdirectory, zt_file_closegetdirectory, "<dir>");
    listnames(zt_file_getfirstfile, zt_file_getnextfile, zt_file_closegetfile, nullptr);
    return 0;
}

// Runs a shell command's operation on the named file or folder. One that changes nothing says
// why as "open" does: in red on the console and to a host that names places (compil's error
// output), with the name and the platform's reason ("rm: no file named" without a name). 0 or -1.
int shellonname(const char* command, const char* noun, const char* undone, int (*operation)(const char*),
                const char* name)
{
    char line[ZT_STR_SIZE * 3];
    if (name[0] == 0) {
        std::snprintf(line, sizeof line, "%s: no %s named", command, noun);
        zt_vek_reportplace({nullptr, 0, line, ZT_VEK_PLACEERROR});
        std::snprintf(line, sizeof line, "Error: %s: no %s named", command, noun);
    } else if (operation(name) == 0) {
        return 0;
    } else {
        char why[ZT_STR_SIZE];
        zt_driver_filegeterror(why);
        std::snprintf(line, sizeof line, "%s: %s", undone, why);
        zt_vek_reportplace({name, 0, line, ZT_VEK_PLACEERROR});
        std::snprintf(line, sizeof line, "Error: %s %s: %s", name, undone, why);
    }
    zt_winbox_printcolorconsol(line, ZT_VEK_ERRORCOLOR);
    return -1;
}

int shellmkdir(const char* name, const char*)
{
    return shellonname("mkdir", "folder", "not made", zt_file_createdirectory, name);
}

int shellrmdir(const char* name, const char*)
{
    return shellonname("rmdir", "folder", "not removed", zt_file_deletedirectory, name);
}

// An empty file in place of any old one, which stays when the new one cannot be made.
int shellmk(const char* name, const char*)
{
    int handle = -1;
    zt_filereplace_open(name, &handle, false);
    return zt_filereplace_close(name, handle);
}

int shellrm(const char* name, const char*) { return shellonname("rm", "file", "not removed", zt_file_kill, name); }

// Programs start without a shell: the host splits the arguments into an argument vector.
int shellexec(const char* file, const char* arguments) { return zt_driver_execute(file, arguments) < 0 ? -1 : 0; }
int shellrun(const char* file, const char* arguments) { return zt_driver_run(file, arguments) < 0 ? -1 : 0; }

// Without the shell's handler nothing can open the file: a failure.
int shellopen(const char* name, const char*)
{
    const zt_tvektoolsopener* opener = g_opener.get();
    return opener != nullptr ? opener->open(name) : -1;
}

struct shellcommand
{
    const char* word;
    shellfunction function;
};

const shellcommand kCommands[] = {
    {"help", shellhelp}, {"echo", shellecho},   {"uname", shelluname}, {"pwd", shellpwd}, {"cd", shellcd},
    {"ls", shellls},     {"mkdir", shellmkdir}, {"rmdir", shellrmdir}, {"mk", shellmk},   {"rm", shellrm},
    {"exec", shellexec}, {"run", shellrun},     {"open", shellopen},
};

// Any other line is a script: compiled from a temporary memory file, run from its start and
// released. An empty line compiles nothing.
int runscript(const char* line)
{
    char name[ZT_STR_SIZE];
    zt_sys_getfiletmp(name);
    zt_filememory_directinstall(name, line, zt_str_getsize(line));
    zt_tvek* vekclass = zt_str_getsize(line) > 0 ? compilesource(name, "") : nullptr;
    zt_filememory_uninstall(name);
    if (vekclass == nullptr)
        return line[0] == 0 ? 0 : -1;
    const int result = zt_vek_execute(vekclass, 0, 0, nullptr, 0.0f);
    zt_vek_freelink(vekclass);
    return status(result);
}

int runline(const char* line)
{
    char word[ZT_STR_SIZE] = "";
    char argument1[ZT_STR_SIZE] = "";
    char argument2[ZT_STR_SIZE] = "";
    zt_vek_getfield(word, line, 0);
    zt_vek_getfield(argument1, line, 1);
    zt_vek_getfield(argument2, line, 2);
    for (const shellcommand& command : kCommands)
        if (zt_str_cmpcase(word, command.word) == 0)
            return command.function(argument1, argument2);
    return runscript(line);
}

bool isexit(const char* line)
{
    char word[ZT_STR_SIZE] = "";
    zt_vek_getfield(word, line, 0);
    return zt_str_cmpcase(word, "exit") == 0;
}

} // namespace

// Interactive mode reads the next line in console mode and ends at "exit" or at the end of the
// input; without a console it opens the console window once. A single command answers its status.
int zt_vektools_command(const char* text)
{
    char line[ZT_STR_SIZE];
    zt_str_copy(line, text);
    const bool interactive = line[0] == 0;
    int failed = 0; // a session answers -1 when one of its lines failed
    while (!isexit(line)) {
        const int result = runline(line);
        if (!interactive)
            return result;
        failed = result < 0 ? -1 : failed;
        if (zt_driver_isconsolemode() == 0) {
            zt_winbox_consol(-1, -1);
            break;
        }
        if (zt_driver_inputconsol("> ", line) < 0)
            break;
    }
    return failed;
}

int zt_vektools_main()
{
    char line[ZT_STR_SIZE];
    zt_winbox_printconsol("");
    zt_winbox_printconsol("Quindral Zt compiler");
    zt_winbox_printconsol("By the Quindral Zt developers");
    jointext(line, {zt_quindral_getname(), " - ", zt_driver_getmachinename(), " - ", __DATE__, " - ", __TIME__});
    zt_winbox_printconsol(line);
    zt_winbox_printconsol("");
    zt_str_copy(line, zt_sys_getcommandline());
    const zt_tvektoolsopener* opener = g_opener.get();
    const int handled = opener != nullptr ? opener->command(line) : 0;
    if (handled != 0)
        return handled;
    return zt_vektools_command(line);
}

int zt_gvektools_command() { return withtext(zt_vektools_command); }
