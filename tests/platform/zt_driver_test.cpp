#include "engine/bind/zt_driverbind.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/platform/wii/host/host_mem.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_drivertest.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
using DriverTest = ZtEngineTest;

TEST_F(DriverTest, FilesRoundTripInsideTheDiscFolder)
{
    zt_testfolder disc;
    int size = -1;
    void* file = zt_driver_fileopen("data.bin", 0, &size);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(zt_driver_filewrite(file, "hello world", 11), 11);
    zt_driver_fileclose(file);

    file = zt_driver_fileopen("data.bin", 1, &size);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(size, 11);
    char buffer[16] = {};
    EXPECT_EQ(zt_driver_fileseek(file, -5, 2), 0);
    EXPECT_EQ(zt_driver_fileread(file, buffer, 16), 5);
    EXPECT_STREQ(buffer, "world");
    // The position is kept within the file.
    EXPECT_EQ(zt_driver_fileseek(file, 100, 0), 0);
    EXPECT_EQ(zt_driver_filetell(file), 11);
    EXPECT_EQ(zt_driver_fileseek(file, -100, 1), 0);
    EXPECT_EQ(zt_driver_filetell(file), 0);
    zt_driver_fileclose(file);

    EXPECT_EQ(zt_driver_filekill("data.bin"), 0);
    EXPECT_EQ(zt_driver_fileopen("data.bin", 1, &size), nullptr);
}

TEST_F(DriverTest, NamesThatLeaveTheDiscFolderAreRefused)
{
    zt_testfolder disc;
    int size;
    for (const char* name : {"../escape.bin", "/etc/passwd", "a/../../b", "..", "", "\\root"})
        EXPECT_EQ(zt_driver_fileopen(name, 0, &size), nullptr) << name;
    EXPECT_NE(zt_driver_filekill("../x"), 0);
}

// Kill and rename take files only: an empty folder is neither removed, nor renamed, nor replaced
// by the file renamed onto its name.
TEST_F(DriverTest, FoldersAreNoFilesToKillOrRename)
{
    zt_testfolder disc;
    std::filesystem::create_directory(disc.path() + "/empty");
    disc.write("file.txt", "kept");
    EXPECT_NE(zt_driver_filekill("empty"), 0);
    EXPECT_NE(zt_driver_filerename("file.txt", "empty"), 0);
    EXPECT_NE(zt_driver_filerename("empty", "moved"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(disc.path() + "/empty"));
    EXPECT_FALSE(std::filesystem::exists(disc.path() + "/moved"));
    EXPECT_EQ(disc.read("file.txt"), "kept");
}

TEST_F(DriverTest, WritingKeepsExistingContent)
{
    zt_testfolder disc;
    disc.write("log.txt", "abc");
    int size;
    void* file = zt_driver_fileopen("log.txt", 0, &size);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(size, 3);
    zt_driver_fileseek(file, 0, 2);
    zt_driver_filewrite(file, "de", 2);
    zt_driver_fileclose(file);
    EXPECT_EQ(disc.read("log.txt"), "abcde");
}

TEST_F(DriverTest, ForcedTimerWinsOverTheFrameTimer)
{
    zt_lowdriver_settimer();
    host_os_settime(20 * HOST_OS_TICKSPERMILLISECOND);
    zt_lowdriver::updatetimer();
    EXPECT_EQ(zt_driver_gettimer(), 20);
    EXPECT_EQ(zt_driver_getftimer(), 20.0f);
    zt_sys_forcetimer(16.5f);
    EXPECT_EQ(zt_driver_gettimer(), 16);
    EXPECT_EQ(zt_driver_getftimer(), 16.5f);
    zt_sys_forcetimer(0.0f);
    EXPECT_EQ(zt_driver_gettimer(), 20);
}

// Each way to end the program ends it with its own status.
TEST_F(DriverTest, ProgramEndsAreCatchable)
{
    const struct
    {
        void (*end)();
        int status;
    } cases[] = {
        {[] { zt_driver_exit(); }, HOST_EXIT_STOP},
        {[] { zt_driver_exception(); }, HOST_EXIT_EXCEPTION},
        {[] { zt_driver_fatalexit(); }, HOST_EXIT_PANIC},
    };
    for (const auto& c : cases) {
        int status = -1;
        try {
            c.end();
        } catch (const host_exit& e) {
            status = e.code;
        }
        EXPECT_EQ(status, c.status);
    }
}

TEST_F(DriverTest, MessageBoxReachesConsoleAndBox)
{
    zt_driver_messagebox("careful");
    EXPECT_TRUE(output().printed("careful"));
    ASSERT_EQ(output().messagebox.size(), 1u);
    EXPECT_EQ(output().messagebox[0], "careful");
}

TEST_F(DriverTest, ConsoleServicesOfAHeadlessHost)
{
    char line[512] = "stale";
    zt_driver_inputconsol("name?", line);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(zt_driver_isconsolemode(), 0);
    char serial[512] = "x";
    zt_driver_gethardwareserial(serial);
    EXPECT_STREQ(serial, "");
    EXPECT_STREQ(zt_driver_getmachinename(), "ppc_wii_revolution");
    int date = 1, time = 1;
    zt_driver_getdate(&date, &time);
    EXPECT_EQ(date, 0);
    EXPECT_EQ(time, 0);
    EXPECT_EQ(zt_driver_openlibrary("lib.so"), nullptr);
    EXPECT_EQ(zt_driver_getlibrary(nullptr, "sym"), nullptr);
}

TEST_F(DriverTest, PlatformMemoryCanBeRefused)
{
    host_mem_setlimit(1024);
    EXPECT_EQ(zt_driver_memalloc(4096), nullptr);
    void* block = zt_driver_memalloc(512);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(zt_driver_memrealloc(block, 8192), nullptr);
    zt_driver_memdealloc(block);
    host_mem_setlimit(0);
}

// Hooks registered on the started driver; the fixture empties the registry after each test.
class DriverHookTest : public ZtDriverTest
{
protected:
    void SetUp() override
    {
        ZtDriverTest::SetUp();
        calls.clear();
    }

public:
    static inline std::vector<std::string> calls;
};

int slotzerotimestwo(zt_tvekcontainer*, zt_tplugin*) { return zt_plugin_callbackgetintparameter(0) * 2; }
int floatslots(zt_tvekcontainer*, zt_tplugin*)
{
    std::string text;
    for (int slot = 0; slot < 8; slot++)
        text += std::to_string(static_cast<int>(zt_plugin_callbackgetfloatparameter(slot)));
    DriverHookTest::calls.push_back(text);
    return 5;
}
int named(zt_tvekcontainer*, zt_tplugin*)
{
    DriverHookTest::calls.push_back("parent");
    return 3;
}
void* anyconnection(zt_tvekcontainer*, zt_tplugin*) { return &DriverHookTest::calls; }
int consoleline(zt_tvekcontainer*, zt_tplugin*)
{
    DriverHookTest::calls.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)) + std::string(" ") +
                                    std::to_string(zt_plugin_callbackgetintparameter(1)));
    return 0;
}

TEST_F(DriverHookTest, HooksGetTheArgumentsInTheirSlotsAndGiveTheResult)
{
    hook("zt_driver_sleepcb", slotzerotimestwo);
    EXPECT_EQ(zt_driver_sleep(21), 42);

    hook("zt_driver_render3dvertexcb", floatslots);
    EXPECT_EQ(zt_driver_render3dvertex(1, 2, 3, 4, 5, 6, 7, 8), 5);
    EXPECT_EQ(calls.back(), "12345678");

    // The parent-directory hook is its own: the root hook does not serve it, nor it the root.
    hook("zt_driver_setparentdirectorycb", named);
    EXPECT_EQ(zt_driver_setparentdirectory(), 3);
    EXPECT_EQ(zt_driver_setrootdirectory(), zt_lowdriver_setrootdirectory());
    EXPECT_EQ(calls.back(), "parent");

    // The console hook receives each line with its colour on the engine's console, 0 for lines
    // printed without one.
    hook("zt_driver_printconsolcb", consoleline);
    zt_winbox_printcolorconsol("red", 0xF800);
    zt_driver_printconsol("plain");
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "red 63488");
    EXPECT_EQ(calls.back(), "plain 0");

    // No server connection whatever hook is registered.
    hook("zt_driver_networkserverconnectcb", anyconnection);
    EXPECT_EQ(zt_driver_networkserverconnect("host:1"), nullptr);
}

int hookedtransform(zt_tvekcontainer*, zt_tplugin*)
{
    auto* job = static_cast<zt_tdrivertransform*>(zt_plugin_callbackgetvoidparameter(0));
    job->source[0] = 42.0f;
    return 7;
}

using DriverTransformTest = ZtBindTest;

// The point transforms run the pipeline's own job unless a host hook takes it; the script forms
// refuse a null job.
TEST_F(DriverTransformTest, PointTransformsFallBackOnThePipeline)
{
    float source[3] = {1, 2, 3}, destination[3] = {};
    zt_tdrivertransform job = {};
    job.source = source;
    job.destination3d = destination;
    job.count = 1;
    job.tx = 10.0f;
    EXPECT_EQ(zt_driver_rotatepts3dfix(&job), 0);
    EXPECT_EQ(destination[0], 11.0f);
    zt_plugin_callbackinsert("zt_driver_rotatepts3dfixcb", hookedtransform);
    EXPECT_EQ(zt_driver_rotatepts3dfix(&job), 7);
    EXPECT_EQ(source[0], 42.0f);
    zt_driver_ginstall(nullptr);
    args(static_cast<const void*>(nullptr));
    EXPECT_EQ(runint("zt_driver_morph3d"), 0);
    EXPECT_TRUE(reported("zt_driver.cpp"));
    args(static_cast<const void*>(&job));
    EXPECT_EQ(runint("zt_driver_rotatepts3dfix"), 7);
}
// A script's replacing file whose new content cannot take the old one's place (a folder holding a
// file now stands there) is no success: the close binding answers the driver's -1.
TEST_F(DriverTransformTest, TheCloseBindingAnswersAFailedCommit)
{
    zt_driver_ginstall(nullptr);
    for (const int mode : {ZT_DRIVER_FILEREPLACE, ZT_DRIVER_FILEAPPEND}) {
        zt_testfolder disc;
        disc.write("out.bin", "old");
        int size = 0;
        void* file = zt_driver_fileopen("out.bin", mode, &size);
        ASSERT_NE(file, nullptr) << mode;
        EXPECT_EQ(zt_driver_filewrite(file, "new", 3), 3);
        std::filesystem::remove(disc.path() + "/out.bin");
        std::filesystem::create_directory(disc.path() + "/out.bin");
        disc.write("out.bin/kept", "the user's");
        args(static_cast<const void*>(file));
        EXPECT_EQ(runint("zt_driver_fileclose"), -1) << mode;
        EXPECT_EQ(disc.read("out.bin/kept"), "the user's") << mode;
    }
}

// Until a low-level driver is plugged in, an operation says so and ends the program; the depth
// limits, which objects made before the program's main read, are the console's all the same.
TEST_F(DriverTest, OperationsWithoutALowDriverReportItAndEnd)
{
    zt_driver_setlowdriver(nullptr);
    EXPECT_EQ(zt_driver_getznearlimit(), 16.0f);
    EXPECT_EQ(zt_driver_getzfarlimit(), 8388607.0f);
    try {
        zt_driver_gettimer();
        ADD_FAILURE() << "no end";
    } catch (const host_exit& end) {
        EXPECT_EQ(end.code, 1);
    }
    ASSERT_EQ(zt_testcapture().messagebox.size(), 1u);
    EXPECT_NE(zt_testcapture().messagebox[0].find("no low-level driver"), std::string::npos);
    zt_lowdriver_plug();
    EXPECT_EQ(zt_driver_getlowdriver().gettimer, zt_lowdriver_gettimer);
    EXPECT_EQ(zt_driver_getznearlimit(), zt_lowdriver_getznearlimit());
}

std::vector<std::string>& stoplines()
{
    static std::vector<std::string> lines;
    return lines;
}

void keepline(int, const char* text) { stoplines().push_back(text); }

// The stop's leak report dumps the data of each block left, not as many bytes as the block's
// size with its header: a block of 32 bytes shows its 32 bytes, nothing of what lies past it.
TEST(DriverStopTest, LeakReportDumpsEachBlocksDataOnly)
{
    stoplines().clear();
    host_os_setexitthrows(true);
    host_os_setsink(keepline);
    zt_quindral_connect();
    zt_texternplugin* table = zt_driver_start(-1, "", 1048576, nullptr, nullptr, nullptr, nullptr, nullptr);
    zt_sys_setdebugmode(1);
    std::memset(zt_mem_allocdebug(32, "leaky.cpp", 7), 'L', 32);
    EXPECT_THROW(zt_driver_stop(table, nullptr), host_exit);
    host_os_setsink(nullptr);
    const std::vector<std::string>& lines = stoplines();
    auto dump = std::find(lines.begin(), lines.end(), "Binary dump:");
    ASSERT_LE(dump + 3, lines.end()) << "no dump";
    EXPECT_TRUE(dump[-2].ends_with(" File:leaky.cpp Line:7")) << dump[-2];
    EXPECT_EQ(dump[-1], "Size:" + std::to_string(32 + ZT_LOWMEM_BLOCKHEADER));
    EXPECT_EQ(dump[1], [] {
        std::string hex;
        for (int i = 0; i < 32; i++)
            hex += "4c ";
        return hex;
    }());
    EXPECT_EQ(dump[2], [] {
        std::string text;
        for (int i = 0; i < 32; i++)
            text += " L ";
        return text;
    }());
}
// Only the composition call marks the pieces connected: no other caller can pass the start's
// check without connecting them.
template <class Connection>
constexpr bool markable = requires { Connection::mark(); };
static_assert(!markable<zt_driverconnection>);

// A start before the composition call would run every module with the pieces of the layers
// above unplugged: it is refused, saying why, before anything starts.
TEST_F(DriverTest, StartRefusedBeforeThePiecesAreConnected)
{
    zt_driverconnection::clear();
    try {
        zt_driver_start(-1, "", 1048576, nullptr, nullptr, nullptr, nullptr, nullptr);
        ADD_FAILURE() << "started";
    } catch (const host_exit& end) {
        EXPECT_EQ(end.code, 1);
    }
    zt_quindral_connect();
    ASSERT_EQ(zt_testcapture().messagebox.size(), 1u);
    EXPECT_NE(zt_testcapture().messagebox[0].find("zt_quindral_connect"), std::string::npos);
}

// The table a program's start hands out carries the script runtime's argument accessors in its
// words 1 to 8, even where the runtime was unplugged before the program's entry connected.
TEST(DriverStartTest, ExternTableCarriesTheScriptAccessors)
{
    host_os_setexitthrows(true);
    zt_plugin_setscript(nullptr);
    zt_quindral_connect();
    zt_texternplugin* table = zt_driver_start(-1, "", 1048576, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(table->word[1], reinterpret_cast<void*>(zt_vek_getargumentstringonly));
    EXPECT_EQ(table->word[3], reinterpret_cast<void*>(zt_vek_getargumentint));
    EXPECT_EQ(table->word[8], reinterpret_cast<void*>(zt_vek_setargumentvoid));
    EXPECT_THROW(zt_driver_stop(table, nullptr), host_exit);
}
// Memory the host's functions gave at start goes back through them at stop, also when the stop
// frees the registry's callbacks first: none of it is handed to the Wii driver's heap, none is
// left behind.
std::vector<void*>& hostblocks()
{
    static std::vector<void*> blocks;
    return blocks;
}
void* hostalloc(unsigned int size)
{
    void* block = std::malloc(size);
    hostblocks().push_back(block);
    return block;
}
void hostfree(void* block)
{
    std::erase(hostblocks(), block);
    std::free(block);
}
void* hostrealloc(void* block, unsigned int size)
{
    std::erase(hostblocks(), block);
    void* moved = std::realloc(block, size);
    hostblocks().push_back(moved);
    return moved;
}

TEST(DriverStopTest, TheHostsMemoryGoesBackThroughTheHostsFunctions)
{
    hostblocks().clear();
    host_os_setexitthrows(true);
    zt_quindral_connect();
    zt_texternplugin* table = zt_driver_start(-1, "", 1048576, nullptr, hostalloc, hostfree, hostrealloc, nullptr);
    EXPECT_FALSE(hostblocks().empty());
    zt_plugin_callbackinsert("zt_driver_runcb", reinterpret_cast<void*>(hostalloc));
    EXPECT_THROW(zt_driver_stop(table, nullptr), host_exit);
    EXPECT_EQ(hostblocks(), std::vector<void*>{});
}
} // namespace
