// The engine console's text on its own and with a window and a log writer plugged in, as the
// toolkit plugs them in at its install.
#include "engine/core/zt_console.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "tests/support/zt_testenv.hpp"

#include <string>
#include <vector>

namespace {
struct Shown
{
    std::string text;
    int colour;
};

std::vector<Shown> g_shown;
std::vector<std::string> g_logged;
std::vector<std::string> g_calls;
int g_logresult = 0;

void show(const char* text, int size, int colour) { g_shown.push_back({std::string(text, size), colour}); }
void call(const char* name, int x, int y) { g_calls.push_back(name + (" " + std::to_string(x)) + " " + std::to_string(y)); }

int consol(int x, int y)
{
    call("consol", x, y);
    return 7;
}

int showconsol(int x, int y)
{
    call("show", x, y);
    return 8;
}

int logwriter(const char* name, const char* text, int size)
{
    g_logged.push_back(std::string(name) + ":" + std::string(text, size));
    return g_logresult;
}

void direct() { call("direct", 0, 0); }

const zt_tconsolewindow kWindow = {show, consol, showconsol, direct};

// The toolkit the engine fixture installs plugged itself in: each case starts unplugged, and
// the next fixture's install plugs the toolkit in again.
class ConsoleTextTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        unplug();
        g_shown.clear();
        g_logged.clear();
        g_calls.clear();
        g_logresult = 0;
    }
    void TearDown() override
    {
        unplug();
        zt_sys_disablelog();
        ZtEngineTest::TearDown();
    }
    static void unplug()
    {
        zt_console_setwindow(nullptr);
        zt_console_setlogwriter(nullptr);
    }
};

// Text reaches the platform console without a window; the log and the window's own operations,
// asked for unplugged, each say so once.
TEST_F(ConsoleTextTest, WithoutWindowTextReachesThePlatformConsoleAlone)
{
    zt_sys_enablelog();
    EXPECT_EQ(zt_winbox_printconsol("plain"), 0);
    EXPECT_EQ(zt_winbox_printcolorconsol("coloured", 0xF800), 0);
    zt_winbox_printdirectconsol("direct", 0);
    EXPECT_EQ(zt_winbox_consol(-1, -1), 0);
    EXPECT_EQ(zt_winbox_showconsol(-1, -1), 0);
    zt_console_directconsol();
    EXPECT_TRUE(g_calls.empty());
    const std::string unplugged = ": nothing is plugged in here (zt_quindral_connect plugs the engine's pieces in)";
    EXPECT_EQ(output().console, (std::vector<std::string>{"plain", "zt_console_setlogwriter" + unplugged, "coloured",
                                                          "direct", "zt_console_setwindow" + unplugged}));
}

// A window table of null functions is no window: the texts reach the platform console alone and
// the window's operations, asked for, say once that none is plugged in.
TEST_F(ConsoleTextTest, AWindowOfNullFunctionsUnplugsAsNullDoes)
{
    zt_console_setwindow(&kWindow);
    const zt_tconsolewindow none = {};
    zt_console_setwindow(&none);
    zt_winbox_printconsol("plain");
    zt_winbox_printdirectconsol("direct", 0);
    EXPECT_EQ(zt_winbox_consol(-1, -1), 0);
    zt_console_directconsol();
    EXPECT_TRUE(g_shown.empty());
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(output().console,
              (std::vector<std::string>{"plain", "direct",
                                        "zt_console_setwindow: nothing is plugged in here (zt_quindral_connect "
                                        "plugs the engine's pieces in)"}));
}

// The lines of a fatal report are kept from its first line, so that a program that nobody sees
// can print them on its error output; the next report starts afresh.
TEST_F(ConsoleTextTest, TheLinesOfAFatalReportAreKept)
{
    zt_winbox_printconsol("before the report");
    zt_sys_setfatalreport();
    zt_winbox_printdirectconsol("first", 0xF800);
    zt_winbox_printcolorconsol("second", 0);
    EXPECT_STREQ(zt_console_getfatalreport(), "first\nsecond\n");
    zt_sys_install();
    zt_sys_setfatalreport();
    zt_winbox_printconsol("another");
    EXPECT_STREQ(zt_console_getfatalreport(), "another\n");
    zt_sys_install();
}

TEST_F(ConsoleTextTest, PluggedWindowShowsEveryTextInItsColour)
{
    zt_console_setwindow(&kWindow);
    const std::string longtext(600, 'q');
    zt_winbox_printconsol("plain");
    zt_winbox_printcolorconsol(longtext.c_str(), 0x8000);
    zt_winbox_printdirectconsol("", 0xF800);
    ASSERT_EQ(g_shown.size(), 3u);
    EXPECT_EQ(g_shown[0].text, "plain");
    EXPECT_EQ(g_shown[0].colour, 0);
    EXPECT_EQ(g_shown[1].text, std::string(511, 'q'));
    EXPECT_EQ(g_shown[1].colour, 0x8000);
    EXPECT_EQ(g_shown[2].text, "");
    EXPECT_EQ(g_shown[2].colour, 0xF800);
    EXPECT_EQ(output().console[1], longtext);
    EXPECT_EQ(zt_winbox_consol(3, 4), 7);
    EXPECT_EQ(zt_winbox_showconsol(-1, -1), 8);
    zt_console_directconsol();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"consol 3 4", "show -1 -1", "direct 0 0"}));
}

TEST_F(ConsoleTextTest, LogWriterGetsTheTextsPrintedWhileTheLogIsOn)
{
    zt_console_setlogwriter(logwriter);
    zt_winbox_printconsol("before");
    zt_sys_enablelog();
    g_logresult = -1;
    EXPECT_EQ(zt_winbox_printconsol("one"), -1);
    g_logresult = 0;
    EXPECT_EQ(zt_winbox_printcolorconsol(std::string(600, 'z').c_str(), 0x8000), 0);
    zt_winbox_printdirectconsol("direct", 0);
    zt_sys_disablelog();
    zt_winbox_printconsol("after");
    EXPECT_EQ(g_logged, (std::vector<std::string>{"console.log:one", "console.log:" + std::string(511, 'z')}));
}
} // namespace
