// compil: the stand-alone Vek compiler and command shell. Its command line names a script to
// run ("compil hello.vek"), one shell command ("compil echo Hello"), or nothing for the
// interactive shell, which reads commands from standard input until "exit" or its end. The disc
// is the current directory. The exit status is 1 when the named script is missing, does not
// compile or load (or the one command fails), 2 for an option (compil takes none), else 0.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_process.hpp"
#include "engine/platform/zt_driver.hpp"
#include "engine/platform/zt_quindral.hpp"
#include "engine/script/zt_vektools.hpp"

namespace {

constexpr int kHeapSize = 1048576;
constexpr int kLineSize = 512;
constexpr int kOptionStatus = 2;
constexpr const char* kUsage = "usage: compil [filename.vek | command]\n";

// The arguments joined by blanks; one that holds a blank, a comma or a double quote is written
// in double quotes (a double quote inside doubled), so that the shell reads it as one field.
std::string commandline(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; i++) {
        const std::string argument = argv[i];
        if (i > 1)
            line += ' ';
        if (argument.find_first_of(" ,\"") == std::string::npos) {
            line += argument;
            continue;
        }
        line += '"';
        for (char c : argument)
            line += c == '"' ? std::string("\"\"") : std::string(1, c);
        line += '"';
    }
    return line;
}

// Host hooks of the platform operations. The program runs on a text console.
int isconsolemode(zt_tvekcontainer*, zt_tplugin*) { return 1; }

// Shows the prompt and reads one line of standard input into the 512-byte line buffer (a longer
// line is cut); -1 at the end of the input.
int inputconsol(zt_tvekcontainer*, zt_tplugin*)
{
    const auto* prompt = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0));
    auto* line = static_cast<char*>(zt_plugin_callbackgetvoidparameter(1));
    std::fputs(prompt != nullptr ? prompt : "", stdout);
    std::fflush(stdout);
    line[0] = 0;
    char text[kLineSize];
    if (std::fgets(text, sizeof text, stdin) == nullptr)
        return -1;
    const size_t length = std::strcspn(text, "\r\n");
    const bool whole = text[length] != 0 || std::feof(stdin);
    text[length] = 0;
    std::memcpy(line, text, length + 1);
    for (int c = 0; !whole && c != '\n' && c != EOF;)
        c = std::fgetc(stdin);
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

// A first argument that starts with '-' is an option, and compil takes none: without this it
// would be compiled as a one-line script and fail with a syntax error that names no option.
bool isoption(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] != '-' || argv[1][1] == 0)
        return false;
    std::fprintf(stderr, "compil: unknown option \"%s\"\n%s", argv[1], kUsage);
    return true;
}

// A script named alone on the command line that is not on the disc is reported as missing, where
// the shell would take its name for a one-line script.
bool ismissingscript(int argc, char** argv)
{
    if (argc != 2)
        return false;
    char extension[ZT_STR_SIZE];
    zt_str_getfileextension(extension, argv[1]);
    bool script = false;
    for (const char* kind : {"vek", "vex", "vez"})
        script = script || zt_str_cmpcase(extension, kind) == 0;
    if (!script || zt_file_getsize(argv[1]) > 0)
        return false;
    std::fprintf(stderr, "compil: script file not found: \"%s\"\n", argv[1]);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // SIGINT and SIGTERM end it at once with status 130 and 143.
    host_os_endonsignals();
    if (isoption(argc, argv))
        return kOptionStatus;
    host_disc_setroot(".");
    zt_texternplugin* table =
        zt_driver_start(-1, commandline(argc, argv).c_str(), kHeapSize, nullptr, nullptr, nullptr, nullptr, nullptr);
    zt_driver_setexternplugin(table);
    zt_plugin_callbackinsert("zt_driver_isconsolemodecb", isconsolemode);
    zt_plugin_callbackinsert("zt_driver_inputconsolcb", inputconsol);
    zt_plugin_callbackinsert("zt_driver_executecb", execute);
    zt_plugin_callbackinsert("zt_driver_runcb", run);
    int result = 0;
    // In console mode the install stops before boot scripts, banner and splash.
    if (zt_quindral_install(0) != 0) {
        result = ismissingscript(argc, argv) ? -1 : zt_vektools_main();
        zt_quindral_uninstall();
    }
    // The platform's stop ends the program; compil takes that end back to give its own status.
    host_os_setexitthrows(true);
    try {
        zt_driver_stop(table, nullptr);
    } catch (const host_exit&) {}
    return result < 0 ? 1 : 0;
}
