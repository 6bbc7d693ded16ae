// The generators' shared command line where the engine meets a fatal report: a tool has no
// window, so nobody sees the report nor clicks it; the tool ends at once with the report's lines
// on its error output and status 70, as it does when the host's memory runs out. Its outputs:
// files written whole or not at all, and folders of its own that go at its end or take the place
// of another whole.
#include "tools/common/toolargs.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/platform/wii/host/host_mem.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "tests/support/zt_testenv.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

namespace {
const ttool kProbe = {"probe", "usage: probe", "Runs the engine out of memory.", "", 0, 0};

// As in a tool, input could come (nothing said otherwise): only the report's own wait ends.
int runout(const std::vector<std::string>&)
{
    host_os_setinputcomes(true);
    host_mem_setlimit(65536);
    zt_mem_allocdebug(16u << 20, "probe.cpp", 1);
    return 0;
}

using ToolMainTest = ZtEngineTest;

TEST_F(ToolMainTest, AFatalReportEndsTheToolAtOnceWithItsLines)
{
    char name[] = "probe";
    char* argv[] = {name, nullptr};
    EXPECT_EXIT(tools_main(kProbe, 1, argv, runout), testing::ExitedWithCode(HOST_EXIT_PANIC),
                "Quindral Zt memory manager error:\nNot enough memory, file:.*\nCrash address:.*\nMemory status:\n"
                "Heap: .*\nClick to quit program...\nprobe: the engine stopped on a fatal report \\(its lines are "
                "above\\)\n$");
}

// The host's memory running out (std::bad_alloc, as the tool's own containers or the engine's
// memory beyond its heap throw it) ends the tool as the engine's fatal report does, saying so.
int hostmemoryrunsout(const std::vector<std::string>&) { throw std::bad_alloc(); }

TEST_F(ToolMainTest, TheHostsMemoryRunningOutEndsTheToolWithTheFatalStatus)
{
    char name[] = "probe";
    char* argv[] = {name, nullptr};
    EXPECT_EXIT(tools_main(kProbe, 1, argv, hostmemoryrunsout), testing::ExitedWithCode(HOST_EXIT_PANIC),
                "^probe: not enough memory \\(the host has no more to give\\)\n$");
}

namespace fs = std::filesystem;

// The tool's end: tools_main's answer as the program's status, whatever the body did.
[[noreturn]] void endtool(int (*body)(const std::vector<std::string>&))
{
    char name[] = "probe";
    char* argv[] = {name, nullptr};
    std::exit(tools_main(kProbe, 1, argv, body));
}

// The names in the folder, a folder's with a slash after it, sorted.
std::vector<std::string> names(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        found.push_back(fs::relative(entry.path(), folder).string() + (entry.is_directory() ? "/" : ""));
    std::sort(found.begin(), found.end());
    return found;
}

// The folder of the current test, which the tool bodies below work in.
fs::path g_folder;

void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ToolFoldersTest : public ToolMainTest
{
protected:
    void SetUp() override
    {
        ToolMainTest::SetUp();
        g_folder = mFolder.path();
    }
    zt_testfolder mFolder;
};

// A name that anything has (a file, a folder, a link that names nothing) is passed over, and the
// folder made goes at the tool's end with what it holds; nothing else goes.
TEST_F(ToolFoldersTest, ATemporaryFolderTakesANameNothingHasAndGoesAtTheToolsEnd)
{
    write(g_folder / "out.tmp", "a file");
    fs::create_directory(g_folder / "out.1.tmp");
    write(g_folder / "out.1.tmp/inside", "a folder's file");
    fs::create_symlink("nowhere", g_folder / "out.2.tmp");
    const std::vector<std::string> before = names(g_folder);
    EXPECT_EXIT(endtool([](const std::vector<std::string>&) {
                    const fs::path made = tools_tempfolder(g_folder / "out");
                    write(made / "work", "the run's own");
                    return made == g_folder / "out.3.tmp" ? 0 : 3;
                }),
                testing::ExitedWithCode(0), "");
    EXPECT_EQ(names(g_folder), before);
    EXPECT_EQ(read(g_folder / "out.tmp"), "a file");
}

// The new folder takes the old one's place whole, or the old one stays: a file in path's place
// is not replaced, and no folder of the run is left either way.
TEST_F(ToolFoldersTest, AReplacedFolderHoldsTheNewFilesAloneOrTheOldOnesStay)
{
    struct tcase
    {
        const char* name;
        int status;
        std::vector<std::string> left; // the test folder's names afterwards
    };
    const tcase cases[] = {
        {"old", 0, {"old/", "old/new"}},
        {"missing", 0, {"missing/", "missing/new", "old/", "old/kept"}},
        {"file", 1, {"file", "old/", "old/kept"}},
    };
    for (const tcase& c : cases) {
        fs::remove_all(g_folder);
        fs::create_directories(g_folder / "old");
        write(g_folder / "old/kept", "old");
        if (std::string(c.name) == "file")
            write(g_folder / "file", "a file");
        static const char* target;
        target = c.name;
        EXPECT_EXIT(endtool([](const std::vector<std::string>&) {
                        const fs::path made = tools_tempfolder(g_folder / target);
                        write(made / "new", "new");
                        tools_replacefolder(made, g_folder / target);
                        return 0;
                    }),
                    testing::ExitedWithCode(c.status), c.status == 0 ? "" : "cannot put the folder .* in place")
            << c.name;
        EXPECT_EQ(names(g_folder), c.left) << c.name;
    }
}

// A file cut by a file-size limit anywhere over its length (SIGXFSZ ignored, as a full disc meets
// it) is a failed write: the tool ends with status 1 naming the file, and the old file stays as it
// was, with no temporary beside it. The cuts include the last buffer, which only the close writes;
// they leave room for the message, which the death test's capture of the error output, a file
// too, must hold.
TEST_F(ToolFoldersTest, AWriteCutAnywhereEndsTheToolAndKeepsTheOldFile)
{
    static const std::string bytes(3 * BUFSIZ + 123, 'x');
    for (const rlim_t cut : {rlim_t{256}, rlim_t{BUFSIZ - 1}, rlim_t{BUFSIZ}, rlim_t{BUFSIZ + 1}, rlim_t{2 * BUFSIZ},
                             rlim_t{bytes.size() - 1}}) {
        write(g_folder / "out.bin", "old");
        static rlim_t limit;
        limit = cut;
        EXPECT_EXIT(endtool([](const std::vector<std::string>&) {
                        std::signal(SIGXFSZ, SIG_IGN);
                        const rlimit size = {limit, limit};
                        setrlimit(RLIMIT_FSIZE, &size);
                        tools_writefile(g_folder / "out.bin", bytes.data(), bytes.size());
                        return 0;
                    }),
                    testing::ExitedWithCode(TOOLS_FILESTATUS), "^probe: cannot write \".*out.bin\": File too large\n$")
            << cut;
        EXPECT_EQ(read(g_folder / "out.bin"), "old") << cut;
        EXPECT_EQ(names(g_folder), std::vector<std::string>{"out.bin"}) << cut;
    }
}

// An empty argument names nothing: every tool refuses it as a usage error, saying which one,
// before its body runs.
TEST_F(ToolMainTest, AnEmptyArgumentIsAUsageError)
{
    static const ttool kTwo = {"probe", "usage: probe <a> <b>", "Takes two arguments.", "", 2, 2};
    char name[] = "probe";
    char first[] = "game";
    char empty[] = "";
    char* argv[] = {name, first, empty, nullptr};
    EXPECT_EXIT(tools_main(kTwo, 3, argv, [](const std::vector<std::string>&) { return 0; }),
                testing::ExitedWithCode(TOOLS_USAGESTATUS),
                "^probe: argument 2 is empty: it names no file, folder or value\nusage: probe <a> <b>\n$");
}

// An input file that is there but no regular file is refused for what it is (status 2), a
// missing one as not found.
TEST_F(ToolFoldersTest, AnInputFileThatIsNoRegularFileIsRefusedForWhatItIs)
{
    fs::create_directory(g_folder / "folder");
    ASSERT_EQ(mkfifo((g_folder / "fifo").c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {(g_folder / "folder").string(), "is a folder, not a regular file"},
        {(g_folder / "fifo").string(), "is a fifo, not a regular file"},
        {"/dev/zero", "is a device, not a regular file"},
    };
    for (const auto& [path, why] : cases) {
        static std::string input;
        input = path;
        EXPECT_EXIT(endtool([](const std::vector<std::string>&) {
                        tools_inputfile(input);
                        return 0;
                    }),
                    testing::ExitedWithCode(TOOLS_USAGESTATUS), "^probe: the input file \".*\" " + why + "\n$")
            << path;
    }
    EXPECT_EXIT(endtool([](const std::vector<std::string>&) {
                    tools_inputfile((g_folder / "missing").string());
                    return 0;
                }),
                testing::ExitedWithCode(TOOLS_USAGESTATUS), "^probe: input file not found: \".*missing\"\n$");
}

// Every file a tool writes is checked, as it is written, against every input of the run, however
// the input was taken: a symbolic link in the output folder onto an input (or onto its folder),
// a hard link and another spelling are refused naming the file (status 1), and the input stays
// whole. Another file beside the inputs is written.
TEST_F(ToolFoldersTest, AFileWrittenOverAnInputOfTheRunIsRefused)
{
    struct tcase
    {
        const char* output;  // the file written, in the test folder
        const char* message; // what the error output says, "" when the write is allowed
    };
    const tcase cases[] = {
        {"out/link-to-font", "and the input \".*in/font.ttf\" are one file"},
        {"out/hard-font", "and the input \".*in/font.ttf\" are one file"},
        {"out/../in/./font.ttf", "and the input \".*in/font.ttf\" are one file"},
        {"out/link-to-wav", "and the input \".*in/tone.wav\" are one file"},
        {"out/link-to-source", "and the input \".*in/source.bin\" are one file"},
        {"out/link-to-skins/cursor.pkd", "is the input folder \".*in/skins\" or lies in it"},
        {"out/link-to-skins/new.pkd", "is the input folder \".*in/skins\" or lies in it"},
        {"out/copy.bin", ""},
        {"in/beside.bin", ""},
    };
    for (const tcase& c : cases) {
        fs::remove_all(g_folder);
        fs::create_directories(g_folder / "in/skins");
        fs::create_directories(g_folder / "out");
        for (const char* input : {"in/font.ttf", "in/tone.wav", "in/source.bin", "in/skins/cursor.pkd"})
            write(g_folder / input, input);
        fs::create_symlink("../in/font.ttf", g_folder / "out/link-to-font");
        fs::create_hard_link(g_folder / "in/font.ttf", g_folder / "out/hard-font");
        fs::create_symlink("../in/tone.wav", g_folder / "out/link-to-wav");
        fs::create_symlink("../in/source.bin", g_folder / "out/link-to-source");
        fs::create_directory_symlink("../in/skins", g_folder / "out/link-to-skins");
        static const char* output;
        output = c.output;
        const bool refused = c.message[0] != '\0';
        EXPECT_EXIT(endtool([](const std::vector<std::string>&) {
                        tools_inputfile((g_folder / "in/font.ttf").string());
                        tools_notinput((g_folder / "out/tone.snd").string(), (g_folder / "in/tone.wav").string());
                        tools_apart((g_folder / "out").string(), (g_folder / "in/skins").string());
                        tools_copyfile(g_folder / "in/source.bin", g_folder / "out/copy.bin");
                        tools_writefile(g_folder / output, "new", 3);
                        return 0;
                    }),
                    testing::ExitedWithCode(refused ? TOOLS_FILESTATUS : 0),
                    refused ? "^probe: the output \".*" + std::string(c.output) + "\" " + c.message +
                                  ": an output may not be an input\n$"
                            : "^$")
            << c.output;
        for (const char* input : {"in/font.ttf", "in/tone.wav", "in/source.bin", "in/skins/cursor.pkd"})
            EXPECT_EQ(read(g_folder / input), input) << c.output;
        EXPECT_EQ(fs::exists(g_folder / "in/skins/new.pkd"), false) << c.output;
        if (!refused) {
            EXPECT_EQ(read(g_folder / c.output), "new") << c.output;
        }
    }
}

// A folder that replaces an old one keeps the old one's permission bits, and each file and
// folder in it those of the old one's of the same name; a new name keeps the mode it was made
// with.
TEST_F(ToolFoldersTest, AReplacedFolderKeepsTheOldModes)
{
    fs::create_directories(g_folder / "old/tmp");
    for (const char* name : {"old/kept.sav", "old/tmp/kept.sav"})
        write(g_folder / name, "old");
    fs::permissions(g_folder / "old/kept.sav", fs::perms(0600));
    fs::permissions(g_folder / "old/tmp/kept.sav", fs::perms(0640));
    fs::permissions(g_folder / "old/tmp", fs::perms(0750));
    fs::permissions(g_folder / "old", fs::perms(0700));
    EXPECT_EXIT(endtool([](const std::vector<std::string>&) {
                    const fs::path made = tools_tempfolder(g_folder / "old");
                    fs::create_directories(made / "tmp");
                    for (const char* name : {"kept.sav", "tmp/kept.sav", "new.sav"}) {
                        write(made / name, "new");
                        fs::permissions(made / name, fs::perms(0644));
                    }
                    tools_replacefolder(made, g_folder / "old");
                    return 0;
                }),
                testing::ExitedWithCode(0), "");
    const auto mode = [](const char* name) {
        return static_cast<int>(fs::status(g_folder / name).permissions() & fs::perms::mask);
    };
    EXPECT_EQ(mode("old"), 0700);
    EXPECT_EQ(mode("old/tmp"), 0750);
    EXPECT_EQ(mode("old/kept.sav"), 0600);
    EXPECT_EQ(mode("old/tmp/kept.sav"), 0640);
    EXPECT_EQ(mode("old/new.sav"), 0644);
    EXPECT_EQ(read(g_folder / "old/kept.sav"), "new");
}
} // namespace
