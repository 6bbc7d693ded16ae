// compil: the stand-alone Vek compiler and command shell. Its command line names a script to
// run ("compil convert.vek in.scn out.obj": the script reads its arguments as the fields after
// its name in zt_sys_getcommandline), one shell command ("compil echo Hello"), or nothing for
// the interactive shell, which reads commands from standard input until "exit" or its end. A
// first argument that ends in .vek, .vex or .vez or holds a '/' names a script; any other is a
// command. The disc is the current folder, or the script's own folder when the script lies
// outside it. Errors and warnings go to standard error, each compile error first as
// "file:line: error: what", then the engine's own report; the rest to standard output. The
// exit statuses are listed in the usage text.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_mem.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_process.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_veksource.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/shell/zt_quindral.hpp"

namespace {
namespace fs = std::filesystem;

// The engine's first heap; the heaps it adds once the console's are full (the driver's arenas) are
// as large or larger, all of the host's memory: a converter on the host takes what a modeller's
// model needs, not what the console holds.
constexpr int kHeapSize = 8 << 20;
constexpr int kLineSize = 512;
constexpr int kFailedStatus = 1;
constexpr int kUsageStatus = 2;
// Keep running: no status decided yet.
constexpr int kRun = -1;

void usage(FILE* out)
{
    std::fputs("usage: compil [script.vek [arguments] | command [arguments]]\n"
               "Compiles and runs a Vek script (its label \"main\"), runs one command of the shell, or\n"
               "without arguments reads commands from standard input until \"exit\" (\"help\" lists them).\n"
               "A first argument that ends in .vek, .vex or .vez or holds a '/' names a script, any\n"
               "other a command. A script reads its name and its arguments as the fields 0, 1, 2... of\n"
               "the engine's command line (zt_sys_getcommandline, zt_vek_getfield), each as it was\n"
               "given (in quotes where the field reader needs them); a command reads its words alike.\n"
               "Arguments whose command line would be longer than the 511 characters the engine keeps\n"
               "are refused (status 2), as is an empty first argument; a line of standard input longer\n"
               "than that (its comment and the blanks around fields aside) or holding a NUL byte is\n"
               "refused and not run, and the run ends with status 1. The disc is the current folder; a\n"
               "script outside it makes its own folder the disc, so that the files it names are found\n"
               "beside it.\n"
               "  --help     show this text\n"
               "  --version  show the engine's version\n"
               "Errors and warnings go to standard error, each compile error first as\n"
               "\"file:line: error: what\", then the engine's report.\n"
               "Exit status:\n"
               "  0   the script ran, or the command succeeded\n"
               "  1   the script does not compile or load, or is empty, or an error stopped it while it\n"
               "      ran, or its main answered a negative number (a tool refused its input), or a build\n"
               "      it ran found errors; the command failed; a line of standard input was refused or a\n"
               "      command of the shell failed\n"
               "  2   a wrong option or argument, or a script file that does not exist\n"
               "  70  a fatal report: not enough memory or a damaged heap (the run stops there), or a\n"
               "      failed assertion (reported; the run goes on, as in console mode)\n"
               "  3, 71-75  the script ended the program as the console leaves a game (exception,\n"
               "      restart, power off, system menu, data management, error screen)\n"
               "  75  the engine waits for input (a tool's window, a dialog), which cannot come to compil\n"
               "  129, 130, 143  SIGHUP, SIGINT, SIGTERM: the run ends at once, without a half-written file\n",
               out);
}

void complain(const std::string& message) { std::fprintf(stderr, "compil: %s\n", message.c_str()); }

// True when the field reader would not give the argument back as it stands from a bare field:
// it is empty, or holds a blank (dropped, or the end of the first field), a comma (the end of a
// field), an opening bracket (the end of the first field, a separator before the second), a quote
// (the start of a quoted part) or a comment marker (";", "#", "//" and "/*" end the line).
bool needsquotes(const std::string& argument)
{
    return argument.empty() || argument.find_first_of(" ,(\"';#") != std::string::npos ||
           argument.find("//") != std::string::npos || argument.find("/*") != std::string::npos;
}

// One argument as the field reader gives it back whole: in double quotes (a double quote inside
// doubled) where it needs them. Inside double quotes the reader takes every other byte as it is.
std::string quoted(const std::string& argument)
{
    if (!needsquotes(argument))
        return argument;
    std::string field = "\"";
    for (char c : argument)
        field += c == '"' ? std::string("\"\"") : std::string(1, c);
    return field + '"';
}

bool isscriptname(const std::string& name)
{
    char extension[ZT_STR_SIZE];
    zt_str_getfileextension(extension, fs::path(name).filename().string().c_str());
    for (const char* kind : {"vek", "vex", "vez"})
        if (zt_str_cmpcase(extension, kind) == 0)
            return true;
    return false;
}

bool isfileargument(const std::string& argument)
{
    return isscriptname(argument) || argument.find('/') != std::string::npos;
}

// What the run does: the line handed to the engine, the disc folder, and, for a script outside
// the current folder, the folder as the user wrote it (reports name its files from there).
struct invocation
{
    std::string line;
    std::string disc = ".";
    std::string shownfolder;
};
invocation g_run;

int option(const std::string& argument)
{
    if (argument == "--help" || argument == "-h") {
        usage(stdout);
        return 0;
    }
    if (argument == "--version") {
        std::printf("%s\n", zt_quindral_getname());
        return 0;
    }
    complain("unknown option \"" + argument + "\" (compil --help lists the options)");
    return kUsageStatus;
}

// The script must exist and hold something; one that lies outside the current folder (a name
// the disc would refuse, "../x.vek" or "/path/x.vek") makes its own folder the disc.
int placescript(const std::string& name)
{
    std::error_code error;
    const fs::file_status status = fs::status(name, error);
    if (!isscriptname(name)) {
        complain("not a script (.vek, .vex or .vez): \"" + name + "\"");
        return kUsageStatus;
    }
    if (!fs::exists(status)) {
        complain("script file not found: \"" + name + "\"");
        return kUsageStatus;
    }
    if (!fs::is_regular_file(status)) {
        complain("not a file: \"" + name + "\"");
        return kUsageStatus;
    }
    if (fs::file_size(name, error) == 0) {
        complain(name + ": the script file is empty");
        return kFailedStatus;
    }
    const fs::path whole = fs::weakly_canonical(fs::absolute(name), error);
    const fs::path inside = whole.lexically_relative(fs::weakly_canonical(fs::current_path(), error));
    if (!inside.empty() && *inside.begin() != "..") {
        g_run.line = quoted(inside.generic_string());
        return kRun;
    }
    g_run.disc = whole.parent_path().string();
    g_run.shownfolder = fs::path(name).parent_path().string();
    g_run.line = quoted(whole.filename().string());
    return kRun;
}

// The engine keeps at most ZT_STR_SIZE - 1 characters of its command line and cuts the rest: a
// cut argument could name another file, so a longer line is refused before anything runs.
int checkline()
{
    const size_t most = ZT_STR_SIZE - 1;
    if (g_run.line.size() <= most)
        return kRun;
    complain("the arguments do not fit the engine's command line: " + std::to_string(g_run.line.size()) +
             " characters with their quotes and separators, at most " + std::to_string(most));
    return kUsageStatus;
}

int parse(int argc, char** argv)
{
    if (argc < 2)
        return kRun;
    const std::string first = argv[1];
    if (first.size() > 1 && first[0] == '-')
        return option(first);
    if (first.empty()) {
        complain("an empty first argument names no script and no command");
        return kUsageStatus;
    }
    int status = kRun;
    if (isfileargument(first))
        status = placescript(first);
    else
        g_run.line = first; // a command, or a Vek statement, as it would be typed into the shell
    // The words after the script or the command complete the command line as the fields after
    // the first, which zt_vek_getfield separates by commas: "convert.vek in.scn,out.obj".
    for (int i = 2; i < argc; i++)
        g_run.line += (i == 2 ? " " : ",") + quoted(argv[i]);
    return status != kRun ? status : checkline();
}

// A file of the disc as the user knows it: beside the script when the disc is its folder.
std::string shown(const char* file)
{
    if (g_run.shownfolder.empty())
        return file;
    return (fs::path(g_run.shownfolder) / file).generic_string();
}

// The worst report of the run: an error makes the run fail, a failed assertion (a fatal report
// outside console mode) makes it end as a fatal stop.
bool g_failed = false;
bool g_fatal = false;
// The run stopped at a wait for input, which cannot come to compil.
bool g_waited = false;

// Each report starts with its place, "file:line: kind: what" ("compil: kind at line N: what"
// where the file is not known); the engine's own lines follow.
void place(const zt_tvekplace& where)
{
    const char* kinds[] = {"error", "warning", "fatal error"};
    std::string kind = kinds[std::clamp(where.kind, ZT_VEK_PLACEERROR, ZT_VEK_PLACEFATAL)];
    g_failed = g_failed || where.kind == ZT_VEK_PLACEERROR;
    g_fatal = g_fatal || where.kind == ZT_VEK_PLACEFATAL;
    std::string head = where.file != nullptr ? shown(where.file) : std::string("compil");
    if (where.file != nullptr && where.line > 0)
        head += ":" + std::to_string(where.line);
    else if (where.line > 0)
        kind += " at line " + std::to_string(where.line);
    std::fprintf(stderr, "%s: %s: %s\n", head.c_str(), kind.c_str(), where.what);
    std::fflush(stderr);
}

// Host hooks of the platform operations. The program runs on a text console.
int isconsolemode(zt_tvekcontainer*, zt_tplugin*) { return 1; }

// The engine prints its errors and warnings in red (red only, in any shade of the console's
// 16-bit colours): they go to standard error, every other line to standard output.
bool isred(int colour) { return (colour & 0xF800) != 0 && (colour & 0x07FF) == 0; }

int printconsol(zt_tvekcontainer*, zt_tplugin*)
{
    const auto* text = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0));
    FILE* out = isred(zt_plugin_callbackgetintparameter(1)) ? stderr : stdout;
    std::fputs(text != nullptr ? text : "", out);
    std::fputc('\n', out);
    std::fflush(out);
    return 0;
}

// The lines of standard input read so far.
int g_inputlines = 0;

// The next line of standard input whole, without its end (a line feed, a carriage return, or
// both); false at the end of the input.
bool readinput(std::string* text)
{
    int c = std::fgetc(stdin);
    if (c == EOF)
        return false;
    for (; c != EOF && c != '\n' && c != '\r'; c = std::fgetc(stdin))
        text->push_back(static_cast<char>(c));
    if (c == '\r' && (c = std::fgetc(stdin)) != '\n' && c != EOF)
        std::ungetc(c, stdin);
    return true;
}

// Shows the prompt and reads one line of standard input into the 512-byte line buffer; -1 at the
// end of the input. A line that does not fit, or that holds a NUL byte, is refused, said and not
// run (cut, it could name another file), and the run fails.
int inputconsol(zt_tvekcontainer*, zt_tplugin*)
{
    const auto* prompt = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0));
    auto* line = static_cast<char*>(zt_plugin_callbackgetvoidparameter(1));
    std::fputs(prompt != nullptr ? prompt : "", stdout);
    std::fflush(stdout);
    line[0] = 0;
    std::string text;
    if (!readinput(&text))
        return -1;
    g_inputlines++;
    // Taken as a source line is, so that the shell's commands and the compiler read it alike.
    const int fault = zt_vek_sourceline(text.data(), static_cast<int>(text.size()), line);
    if (fault == 0)
        return 0;
    const std::string which = "line " + std::to_string(g_inputlines) + " of the standard input ";
    if (fault == ZT_VEK_LINEHOLDSNUL)
        complain(which + "holds a NUL character; it is not run");
    else
        complain(which + "does not fit the engine's line: " + std::to_string(text.size()) + " characters, at most " +
                 std::to_string(kLineSize - 1) + " without its comment and the blanks around fields; it is not run");
    g_failed = true;
    return 0;
}

// Processes: program in slot 0, its arguments as one text in slot 1.
int startprocess(bool wait)
{
    const auto* program = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0));
    const auto* arguments = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1));
    return host_process_start(program, arguments, wait);
}

int execute(zt_tvekcontainer*, zt_tplugin*) { return startprocess(false); }
int run(zt_tvekcontainer*, zt_tplugin*) { return startprocess(true); }

// Runs the engine on the line: 0 when it succeeded, 1 when it failed or its build commands
// counted errors.
int runengine()
{
    zt_quindral_connect();
    host_disc_setroot(g_run.disc.c_str());
    zt_texternplugin* table = zt_driver_start(-1, g_run.line.c_str(), kHeapSize, nullptr, host_mem_hostalloc, std::free,
                                              host_mem_hostrealloc, nullptr);
    zt_driver_setexternplugin(table);
    zt_plugin_callbackinsert("zt_driver_isconsolemodecb", isconsolemode);
    zt_plugin_callbackinsert("zt_driver_printconsolcb", printconsol);
    zt_plugin_callbackinsert("zt_driver_inputconsolcb", inputconsol);
    zt_plugin_callbackinsert("zt_driver_executecb", execute);
    zt_plugin_callbackinsert("zt_driver_runcb", run);
    zt_vek_setplacecallback(place);
    int result = 0;
    // compil reads no controller: a wait for input (a tool's window, a dialog) would never end, so
    // it ends the run instead, as the console's fatal error screen would.
    host_os_setinputcomes(false);
    // In console mode the install stops before boot scripts, banner and splash.
    if (zt_quindral_install(0) != 0) {
        try {
            result = zt_vektools_main();
        } catch (const host_noinput&) {
            complain("the engine waits for input, and none can come: the run stops");
            g_waited = true;
        }
        if (zt_vektools_getnberrorfound() > 0 || g_failed)
            result = -1;
        zt_quindral_uninstall();
    }
    // The platform's stop ends the program; compil takes that end back to give its own status.
    host_os_setexitthrows(true);
    try {
        zt_driver_stop(table, nullptr);
    } catch (const host_exit&) {}
    return g_fatal ? HOST_EXIT_PANIC : g_waited ? HOST_EXIT_HALT : result < 0 ? kFailedStatus : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // SIGINT and SIGTERM end it at once with status 130 and 143, saying so.
    host_os_endonsignals("compil");
    const int status = parse(argc, argv);
    return status != kRun ? status : runengine();
}
