// gamedisc: makes the game's own data through the engine's writers, the same bytes every run.
//
//   gamedisc builtins <source.cpp> <font.ttf>
//   gamedisc disc <folder> <font.ttf>
//   gamedisc lesson <folder> <font.ttf>
//
// builtins writes the files built into the game as the source of the table g_BuiltinFiles (see
// builtins.hpp); disc writes the game's sample disc into the folder (see disc.cpp), lesson the
// lesson sample disc (see lesson.cpp). All draw their characters from the given TrueType font.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tools/common/toolargs.hpp"
#include "tools/gamedisc/builtins.hpp"
#include "tools/gamedisc/disc.hpp"
#include "tools/gamedisc/glyphs.hpp"
#include "tools/gamedisc/lesson.hpp"

namespace {
constexpr unsigned int kHeap = 64 * 1048576;
const ttool kTool = {"gamedisc",
                     "usage: gamedisc builtins <source.cpp> <font.ttf>\n"
                     "       gamedisc disc <folder> <font.ttf>\n"
                     "       gamedisc lesson <folder> <font.ttf>",
                     "Makes the game's own data, the same bytes every run, drawing its characters from the\n"
                     "TrueType font: builtins writes the files built into the game as a C++ source, disc the\n"
                     "game's sample disc into the folder, lesson the lesson sample disc.",
                     "",
                     3,
                     3};

// The engine's console lines, shown only when something fails.
std::string g_console;

void keep(int, const char* text)
{
    g_console += text;
    g_console += '\n';
}

// Pictures and levels are packed as the engine shell packs them (its "quindral_pack" option
// defaults to 5).
void install()
{
    host_os_setsink(keep);
    zt_plugin_install();
    zt_quindral_connect();
    zt_lowmem_init(kHeap);
    zt_sys_install();
    zt_bitmap_install();
    zt_tfield* settings = zt_field_new();
    zt_field_insertkey(settings, "quindral_pack", "5", "");
    zt_sys_setfield(settings);
    zt_sys_setpack(5);
}

int run(const std::vector<std::string>& args)
{
    const std::string& command = args[0];
    if (command != "builtins" && command != "disc" && command != "lesson")
        tools_fail("unknown command \"" + command + "\" (builtins, disc or lesson)", TOOLS_USAGESTATUS);
    tools_inputfile(args[2]);
    if (command == "builtins")
        tools_notinput(args[1], args[2]);
    else
        tools_apart(args[1], args[2]);
    tglyphs glyphs;
    if (!glyphs.open(args[2].c_str()))
        tools_fail("\"" + args[2] + "\" is not a TrueType font", TOOLS_FILESTATUS);
    if (command != "builtins")
        tools_outputfolder(args[1]);
    install();
    if (command == "builtins") {
        gamedisc_builtins(args[1], glyphs);
        return 0;
    }
    const int status = command == "disc" ? gamedisc_disc(args[1], glyphs) : gamedisc_lesson(args[1], glyphs);
    if (status != 0)
        std::fputs(g_console.c_str(), stderr);
    return status;
}
} // namespace

int main(int argc, char** argv) { return tools_main(kTool, argc, argv, run); }
