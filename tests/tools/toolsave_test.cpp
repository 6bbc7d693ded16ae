// The engine's writers in the generators: what a writer writes reaches the disc file whole
// through the generators' own checked write, and a file that cannot be written, or a writer that
// answers that it failed, ends the tool with the file's name.
#include "tools/common/toolsave.hpp"

#include "tests/support/zt_filetestenv.hpp"
#include "tools/common/toolargs.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
const ttool kProbe = {"probe", "usage: probe", "Saves a file with an engine writer.", "", 0, 0};

// An engine writer as the engine's savers are: through the file layer, by the name it is given,
// answering 0 when written.
int writehello(const char* name)
{
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_file_write(handle, "hello", 5);
    zt_file_close(handle);
    return zt_file_error;
}

int writenothing(const char*) { return 0; }

// A writer that writes part of the file, then answers that it failed (as one that ran out of
// room or refused its record).
int writehalf(const char* name)
{
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_file_write(handle, "hel", 3);
    zt_file_close(handle);
    return -1;
}

// The tool's end: tools_main's answer as the program's status.
[[noreturn]] void endtool(int (*body)(const std::vector<std::string>&))
{
    char name[] = "probe";
    char* argv[] = {name, nullptr};
    std::exit(tools_main(kProbe, 1, argv, body));
}

using ToolSaveTest = ZtFileTest;

TEST_F(ToolSaveTest, AWritersBytesReachTheDiscFileAndNoMemoryFileStays)
{
    zt_testfolder folder;
    folder.write("out.bin", "old");
    tools_save("out.bin", writehello);
    EXPECT_EQ(folder.read("out.bin"), "hello");
    EXPECT_EQ(tools_capture("kept.bin", writehello), "hello");
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/kept.bin")) << "a capture reached the disc";
}

// A folder in the file's place, a writer that writes nothing and one that answers that it failed:
// the tool ends naming the file, and what stood there stays.
TEST_F(ToolSaveTest, AFileThatCannotBeWrittenEndsTheToolWithItsName)
{
    zt_testfolder folder;
    std::filesystem::create_directory(folder.path() + "/out.bin");
    EXPECT_EXIT(endtool([](const std::vector<std::string>&) {
                    tools_save("out.bin", writehello);
                    return 0;
                }),
                testing::ExitedWithCode(TOOLS_FILESTATUS), "^probe: cannot write \".*/out.bin\": Is a directory\n$");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "/out.bin"));
    folder.write("old.bin", "old");
    EXPECT_EXIT(endtool([](const std::vector<std::string>&) {
                    tools_save("old.bin", writenothing);
                    return 0;
                }),
                testing::ExitedWithCode(TOOLS_FILESTATUS),
                "^probe: cannot write \".*/old.bin\": the engine's writer wrote nothing\n$");
    EXPECT_EQ(folder.read("old.bin"), "old");
    EXPECT_EXIT(endtool([](const std::vector<std::string>&) {
                    tools_save("old.bin", writehalf);
                    return 0;
                }),
                testing::ExitedWithCode(TOOLS_FILESTATUS),
                "^probe: cannot write \".*/old.bin\": the engine's writer failed\n$");
    EXPECT_EQ(folder.read("old.bin"), "old");
    EXPECT_EXIT(endtool([](const std::vector<std::string>&) {
                    tools_capture("kept.bin", writehalf);
                    return 0;
                }),
                testing::ExitedWithCode(TOOLS_FILESTATUS),
                "^probe: cannot write \"kept.bin\": the engine's writer failed\n$");
}

// A writer whose file the generator takes later (a seed loaded back first, a save the platform
// hands to a hook) is checked by its answer: a failed one ends the tool naming the file, a good
// one goes on.
TEST_F(ToolSaveTest, AWriterThatFailedEndsTheToolWithTheFilesName)
{
    EXPECT_EXIT(endtool([](const std::vector<std::string>&) {
                    tools_checkwrite("seed.grp", true);
                    tools_checkwrite("seed.grp", false);
                    return 0;
                }),
                testing::ExitedWithCode(TOOLS_FILESTATUS),
                "^probe: cannot write \"seed.grp\": the engine's writer failed\n$");
}
} // namespace
