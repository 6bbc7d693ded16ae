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

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "tools/gamedisc/builtins.hpp"
#include "tools/gamedisc/disc.hpp"
#include "tools/gamedisc/glyphs.hpp"
#include "tools/gamedisc/lesson.hpp"

namespace {
constexpr unsigned int kHeap = 64 * 1048576;
constexpr const char* kUsage = "usage: gamedisc builtins <source.cpp> <font.ttf>\n"
                               "       gamedisc disc <folder> <font.ttf>\n"
                               "       gamedisc lesson <folder> <font.ttf>\n";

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
    zt_lowmem_init(kHeap);
    zt_sys_install();
    zt_bitmap_install();
    zt_tfield* settings = zt_field_new();
    zt_field_insertkey(settings, "quindral_pack", "5", "");
    zt_sys_setfield(settings);
    zt_sys_setpack(5);
}
} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc == 4 ? argv[1] : "";
    if (command != "builtins" && command != "disc" && command != "lesson") {
        std::fputs(kUsage, stderr);
        return 2;
    }
    install();
    tglyphs glyphs;
    if (!glyphs.open(argv[3])) {
        std::fprintf(stderr, "gamedisc: %s is not a TrueType font\n", argv[3]);
        return 1;
    }
    if (command == "builtins") {
        gamedisc_builtins(argv[2], glyphs);
        return 0;
    }
    const int status = command == "disc" ? gamedisc_disc(argv[2], glyphs) : gamedisc_lesson(argv[2], glyphs);
    if (status != 0)
        std::fputs(g_console.c_str(), stderr);
    return status;
}
