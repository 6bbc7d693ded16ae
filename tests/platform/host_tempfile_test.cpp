#include "engine/platform/wii/host/host_tempfile.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
class HostTempfile : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("host_tempfile_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(path("mix.wav")) << "old";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    static std::string content(const std::string& file)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder;
};

// The new file takes the old one's name only once it is complete; until then the old one is
// whole and the new one is a temporary beside it.
TEST_F(HostTempfile, ReplacesTheOldFileOnlyWhenComplete)
{
    host_tempfile file;
    ASSERT_TRUE(host_tempfile_open(&file, path("mix.wav").c_str()));
    std::fputs("new", file.file);
    std::fflush(file.file);
    EXPECT_EQ(content(path("mix.wav")), "old");
    EXPECT_EQ(content(path("mix.wav.part")), "new");
    EXPECT_TRUE(host_tempfile_commit(&file));
    EXPECT_EQ(content(path("mix.wav")), "new");
    EXPECT_FALSE(std::filesystem::exists(path("mix.wav.part")));
}

// A file of the user's under a temporary's name is neither written over nor removed: the
// temporary takes the next free name, whether the write is committed or cancelled.
TEST_F(HostTempfile, KeepsTheUsersFilesOfTheTemporarysName)
{
    std::ofstream(path("mix.wav.part")) << "mine";
    std::ofstream(path("mix.wav.1.part")) << "mine too";
    for (bool commit : {false, true}) {
        host_tempfile file;
        ASSERT_TRUE(host_tempfile_open(&file, path("mix.wav").c_str()));
        EXPECT_EQ(file.temporary, path("mix.wav.2.part"));
        std::fputs("new", file.file);
        if (commit)
            EXPECT_TRUE(host_tempfile_commit(&file));
        else
            host_tempfile_cancel(&file);
        EXPECT_EQ(content(path("mix.wav")), commit ? "new" : "old");
        EXPECT_EQ(content(path("mix.wav.part")), "mine");
        EXPECT_EQ(content(path("mix.wav.1.part")), "mine too");
        EXPECT_FALSE(std::filesystem::exists(path("mix.wav.2.part")));
    }
}

// A symbolic link stays a link: the file it names is replaced, whole, through a temporary beside
// that file; a link that names nothing yet is written through, which makes its file.
TEST_F(HostTempfile, WritesThroughASymbolicLink)
{
    std::filesystem::create_directory(path("sub"));
    std::filesystem::create_symlink("../mix.wav", path("sub/link.wav"));
    host_tempfile linked;
    ASSERT_TRUE(host_tempfile_open(&linked, path("sub/link.wav").c_str()));
    std::fputs("new", linked.file);
    std::fflush(linked.file);
    EXPECT_EQ(content(path("mix.wav")), "old");
    EXPECT_EQ(content(path("mix.wav.part")), "new");
    EXPECT_TRUE(host_tempfile_commit(&linked));
    EXPECT_TRUE(std::filesystem::is_symlink(path("sub/link.wav")));
    EXPECT_EQ(content(path("mix.wav")), "new");

    std::filesystem::create_symlink("made.wav", path("dangling.wav"));
    host_tempfile dangling;
    ASSERT_TRUE(host_tempfile_open(&dangling, path("dangling.wav").c_str()));
    std::fputs("made", dangling.file);
    EXPECT_TRUE(host_tempfile_commit(&dangling));
    EXPECT_TRUE(std::filesystem::is_symlink(path("dangling.wav")));
    EXPECT_EQ(content(path("made.wav")), "made");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 4);
}

// A cancelled file, and every temporary of a program ended at once (a signal), leave the old
// file as it was and nothing beside it.
TEST_F(HostTempfile, CancelledAndAbandonedFilesLeaveTheOldOne)
{
    host_tempfile cancelled, abandoned;
    ASSERT_TRUE(host_tempfile_open(&cancelled, path("mix.wav").c_str()));
    std::fputs("new", cancelled.file);
    host_tempfile_cancel(&cancelled);
    ASSERT_TRUE(host_tempfile_open(&abandoned, path("frame.png").c_str()));
    std::fputs("half", abandoned.file);
    host_tempfile_removeall();
    EXPECT_EQ(content(path("mix.wav")), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    std::fclose(abandoned.file);
    abandoned.file = nullptr;
    host_tempfile_cancel(&abandoned);
}

// Failures give the system's reason and leave no temporary: a missing folder, a name taken by a
// folder, a full device (written directly, as it cannot be replaced; the first write that
// reaches it fails).
TEST_F(HostTempfile, FailuresSayWhy)
{
    host_tempfile file;
    EXPECT_FALSE(host_tempfile_open(&file, path("missing/mix.wav").c_str()));
    EXPECT_EQ(file.error, ENOENT);
    std::filesystem::create_directory(path("taken"));
    EXPECT_FALSE(host_tempfile_open(&file, path("taken").c_str()));
    EXPECT_EQ(file.error, EISDIR);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(host_tempfile_open(&file, "/dev/full"));
    EXPECT_EQ(file.temporary, "/dev/full");
    std::fputc('x', file.file);
    std::fflush(file.file);
    EXPECT_FALSE(host_tempfile_check(&file));
    EXPECT_EQ(file.error, ENOSPC);
    EXPECT_FALSE(host_tempfile_commit(&file));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}
} // namespace
