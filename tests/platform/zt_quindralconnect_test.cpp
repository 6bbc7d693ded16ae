/*
 * Takes the pieces that modules are given from outside away from them, one at a time, and checks
 * what each module does without its piece. A table pairs each setter's name with a call that
 * unplugs the piece and a call that needs it, and one loop runs every row and reads the notices
 * off the captured console. The setters act on state that outlives a test, so a test that unplugs
 * something ends by calling zt_quindral_connect to put the pieces back. Two shorter tests cover
 * the failing "open" command and the console log.
 */
#include "engine/core/zt_console.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_localizer.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/gui/zt_winboxeditors.hpp"
#include "engine/gui/zt_winboxshell.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_drivertest.hpp"

#include <algorithm>
#include <functional>
#include <string>

namespace {
using QuindralConnectTest = ZtDriverTest;

// Console lines that say a piece is not plugged in, each naming its setter.
std::vector<std::string> notices()
{
    // Repeated notices are kept, so a piece that complains twice gives two entries. Each entry is
    // the text before the first colon: "zt_lowmem_setgraph: nothing is plugged in here" becomes
    // "zt_lowmem_setgraph".
    std::vector<std::string> lines;
    for (const std::string& line : zt_testcapture().console)
        if (line.find(": nothing is plugged in here") != std::string::npos)
            lines.push_back(line.substr(0, line.find(':')));
    return lines;
}

// Every piece a lower module reaches upward, unplugged, then asked for twice: the module does
// what it can without it and the console names the missing piece once.
TEST_F(QuindralConnectTest, EveryUnpluggedPieceSaysSoOnce)
{
    struct Case
    {
        const char* setter;
        std::function<void()> unplug;
        // Run twice in a row by the loop, so it must leave nothing behind that would change the
        // second run.
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"zt_console_setwindow", [] { zt_console_setwindow(nullptr); },
         [] { EXPECT_EQ(zt_winbox_showconsol(0, 0), 0); }},
        {"zt_console_setlogwriter", [] { zt_console_setlogwriter(nullptr); },
         [] {
             // The log is on just for this print and off again for the cases that follow.
             zt_sys_enablelog();
             EXPECT_EQ(zt_winbox_printconsol("logged"), 0);
             zt_sys_disablelog();
         }},
        {"zt_lowmem_setgraph", [] { zt_lowmem_setgraph(nullptr); }, [] { zt_lowmem_drawheap(); }},
        {"zt_sys_setscripthooks", [] { zt_sys_setscripthooks({}); },
         [] {
             zt_sys_setdebugmode(0);
             zt_sys_assert("checked", "connect.cpp", 1);
         }},
        {"zt_plugin_setscript", [] { zt_plugin_setscript(nullptr); },
         [] {
             // Each run makes a table of its own and must give it back, as the loop asks twice.
             zt_texternplugin* table = zt_plugin_newexternplugin(nullptr);
             EXPECT_EQ(table->word[1], nullptr);
             zt_mem_deallocdebug(table, __FILE__, __LINE__);
         }},
        {"zt_localizer_setsubtitlehooks", [] { zt_localizer_setsubtitlehooks({}); },
         [] { zt_localizer_deleteallactivesubtitle(); }},
        {"zt_profile_setinstructioncounter", [] { zt_profile_setinstructioncounter(nullptr, nullptr); },
         [] { zt_profile_clear(); }},
        {"zt_profile_setdisplay", [] { zt_profile_setdisplay({}); }, [] { zt_profile_display2d(); }},
        {"zt_vektools_setopener", [] { zt_vektools_setopener({}); }, [] { zt_vektools_command("open missing.vek"); }},
        {"zt_vektools_setmodules", [] { zt_vektools_setmodules(nullptr, 0); },
         [] { zt_vektools_registerplugincallback(); }},
        {"zt_vektools_setdebuggerwindow", [] { zt_vektools_setdebuggerwindow(nullptr); },
         [] { EXPECT_EQ(zt_vektools_debugger(nullptr, 0), ZT_VEK_DEBUGGERRUN); }},
        {"zt_screen_setmodelistener", [] { zt_screen_setmodelistener(nullptr); },
         [] { zt_screen_setmode(zt_screen_getsizex(), zt_screen_getsizey(), 16, -1, ""); }},
        {"zt_bitmap_settextfont", [] { zt_bitmap_settextfont(nullptr); },
         [] {
             zt_tbitmap* picture = zt_bitmap_create("text", 16, 16, 16);
             zt_bitmap_drawtext(picture, 0, 0, "a", 0, 0, 255, 255, 255, 255);
             zt_bitmap_free(picture);
         }},
        {"zt_winbox_setshell", [] { zt_winbox_setshell({}); }, [] { EXPECT_EQ(zt_winbox_getshell().display(1), 0); }},
        {"zt_winbox_seteditors", [] { zt_winbox_seteditors({}); },
         [] { EXPECT_EQ(zt_winbox_geteditors().loadbitmap(), nullptr); }},
        {"zt_baseed_setworldbuilder", [] { zt_baseed_setworldbuilder({}); },
         [] { zt_baseed_getworldbuilder().free(); }},
        {"zt_base_seteditmodegetter", [] { zt_base_seteditmodegetter(nullptr); },
         [] {
             zt_tbase* base = zt_base_new();
             zt_base_install(base);
             zt_base_uninstall(base);
             zt_base_free(base);
         }},
    };
    // The two profile cases below call into the profiler, so it is installed and enabled before
    // the loop starts.
    zt_profile_install();
    zt_profile_enable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setter);
        // The order matters: the console is cleared after the unplugging, which leaves just the
        // notices of the two asks, and it is not cleared between them, or a repeated notice would
        // go unseen.
        c.unplug();
        zt_testcapture().clear();
        c.ask();
        c.ask();
        EXPECT_EQ(notices(), std::vector<std::string>{c.setter});
        // Puts the piece back, so that the next case lacks its own piece and no other. The checks
        // above are not fatal, so this runs even when one of them fails.
        zt_quindral_connect();
    }
    zt_profile_uninstall();
}

// The shell's "open" without the shell's handler fails: nothing can open the file.
TEST_F(QuindralConnectTest, OpenWithoutTheShellsHandlerFails)
{
    // The table above counts the notices of this same command; here its result matters, and a
    // negative one means failure.
    zt_vektools_setopener({});
    EXPECT_LT(zt_vektools_command("open missing.vek"), 0);
    zt_quindral_connect();
}

// The log writer is plugged in with the rest: a process that connects and turns the log on
// writes "console.log" without installing the shell.
TEST_F(QuindralConnectTest, ConnectAloneWritesTheConsoleLog)
{
    // Made before the log is turned on, and kept until the end, because the log file is read back
    // from this folder.
    zt_testfolder disc;
    zt_sys_enablelog();
    zt_winbox_printconsol("into the log");
    zt_sys_disablelog();
    EXPECT_EQ(disc.read("console.log"), "into the log\n");
}
} // namespace
