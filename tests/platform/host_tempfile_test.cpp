#include "engine/platform/wii/host/host_tempfile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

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
    EXPECT_EQ(content(path("mix.wav.tmp")), "new");
    EXPECT_TRUE(host_tempfile_commit(&file));
    EXPECT_EQ(content(path("mix.wav")), "new");
    EXPECT_FALSE(std::filesystem::exists(path("mix.wav.tmp")));
}

// A file of the user's under a temporary's name is neither written over nor removed: the
// temporary takes the next free name, whether the write is committed or cancelled.
TEST_F(HostTempfile, KeepsTheUsersFilesOfTheTemporarysName)
{
    std::ofstream(path("mix.wav.tmp")) << "mine";
    std::ofstream(path("mix.wav.1.tmp")) << "mine too";
    for (bool commit : {false, true}) {
        host_tempfile file;
        ASSERT_TRUE(host_tempfile_open(&file, path("mix.wav").c_str()));
        EXPECT_EQ(file.temporary, path("mix.wav.2.tmp"));
        std::fputs("new", file.file);
        if (commit)
            EXPECT_TRUE(host_tempfile_commit(&file));
        else
            host_tempfile_cancel(&file);
        EXPECT_EQ(content(path("mix.wav")), commit ? "new" : "old");
        EXPECT_EQ(content(path("mix.wav.tmp")), "mine");
        EXPECT_EQ(content(path("mix.wav.1.tmp")), "mine too");
        EXPECT_FALSE(std::filesystem::exists(path("mix.wav.2.tmp")));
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
    EXPECT_EQ(content(path("mix.wav.tmp")), "new");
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

namespace {
int mode(const std::string& file)
{
    struct stat status;
    return ::stat(file.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

size_t count(const std::filesystem::path& folder)
{
    return static_cast<size_t>(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

// The replaced file keeps its permission bits, private ones included, and shows none but its
// owner's while it is written; a file made new gets the usual bits of the umask.
TEST_F(HostTempfile, KeepsThePermissionBits)
{
    for (int bits : {0600, 0640, 0755, 0444, 06755, 01777}) {
        ::chmod(path("mix.wav").c_str(), bits);
        host_tempfile file;
        ASSERT_TRUE(host_tempfile_open(&file, path("mix.wav").c_str()));
        EXPECT_EQ(mode(file.temporary), 0600);
        std::fputs("new", file.file);
        ASSERT_TRUE(host_tempfile_commit(&file));
        EXPECT_EQ(mode(path("mix.wav")), bits);
        EXPECT_EQ(content(path("mix.wav")), "new");
    }
    const mode_t mask = ::umask(022);
    host_tempfile fresh;
    ASSERT_TRUE(host_tempfile_open(&fresh, path("fresh.wav").c_str()));
    ASSERT_TRUE(host_tempfile_commit(&fresh));
    EXPECT_EQ(mode(path("fresh.wav")), 0644);
    ::umask(mask);
}

// However many files lie under the temporaries' names (120 here), and however long the name (a
// name of 255 bytes leaves no room for ".tmp"), a temporary of its own is made beside the file,
// and the user's files stay as they were.
TEST_F(HostTempfile, NeverFailsBecauseOfOtherFiles)
{
    std::ofstream(path("out.obj.tmp")) << "mine";
    for (int n = 1; n < 120; n++)
        std::ofstream(path("out.obj." + std::to_string(n) + ".tmp")) << "mine";
    const std::string longname(255, 'n');
    std::ofstream(path(longname)) << "old";
    for (const std::string& name : {std::string("out.obj"), longname}) {
        host_tempfile file;
        ASSERT_TRUE(host_tempfile_open(&file, path(name).c_str())) << host_tempfile_reason(&file);
        EXPECT_EQ(file.temporary.find(folder.string()), 0u);
        EXPECT_LE(std::filesystem::path(file.temporary).filename().string().size(), 255u);
        std::fputs("new", file.file);
        ASSERT_TRUE(host_tempfile_commit(&file));
        EXPECT_EQ(content(path(name)), "new");
    }
    EXPECT_EQ(count(folder), 123u);
    EXPECT_EQ(content(path("out.obj.57.tmp")), "mine");
}

// A file whose own name is longer than its folder holds (256 bytes, counted in bytes however it
// is spelled, or named by a link) is refused at once: its temporary would fit, shortened, and
// only the rename at the end of the work would fail. A folder made for such a name alike.
TEST_F(HostTempfile, RefusesANameTooLongForItsFolderAtOnce)
{
    std::string wide;
    for (int n = 0; n < 128; n++)
        wide += "\xc3\xa9"; // 128 two-byte characters
    const std::string toolong(256, 'n');
    std::filesystem::create_symlink(toolong, path("link"));
    for (const std::string& name : {toolong, std::string(300, 'h'), wide, std::string("link")}) {
        SCOPED_TRACE(name);
        host_tempfile file;
        EXPECT_FALSE(host_tempfile_open(&file, path(name).c_str()));
        EXPECT_EQ(file.error, ENAMETOOLONG);
        EXPECT_EQ(host_tempfile_makefolder(path(name)), "");
        EXPECT_EQ(errno, ENAMETOOLONG);
    }
    EXPECT_EQ(count(folder), 2u); // mix.wav and the link
}

// The folders of a path are made where they are missing, through a link that names nothing yet
// (the link stays); a file in the way or a loop of links is refused with its reason.
TEST_F(HostTempfile, MakesFoldersThroughALinkThatNamesNothingYet)
{
    std::filesystem::create_symlink("made/frames", path("frames"));
    ASSERT_TRUE(host_tempfile_makefolders(path("frames")));
    EXPECT_TRUE(std::filesystem::is_directory(path("made/frames")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("frames")));
    ASSERT_TRUE(host_tempfile_makefolders(path("frames/")));
    ASSERT_TRUE(host_tempfile_makefolders(path("frames/a/b")));
    EXPECT_TRUE(std::filesystem::is_directory(path("made/frames/a/b")));
    std::filesystem::create_symlink("b", path("a"));
    std::filesystem::create_symlink("a", path("b"));
    const struct
    {
        const char* name;
        int error;
    } refused[] = {{"mix.wav", ENOTDIR}, {"mix.wav/x", ENOTDIR}, {"a", ELOOP}, {"a/x", ELOOP}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(host_tempfile_makefolders(path(c.name)));
        EXPECT_EQ(errno, c.error);
    }
    EXPECT_EQ(count(folder), 5u);
}

// Every temporary open at once is listed for the signal handler, however many, folders (with
// what they hold) included; what was committed or cancelled is no longer listed.
TEST_F(HostTempfile, RemovesEveryOpenTemporary)
{
    std::vector<host_tempfile> files(12);
    for (size_t i = 0; i < files.size(); i++)
        ASSERT_TRUE(host_tempfile_open(&files[i], path("frame" + std::to_string(i) + ".png").c_str()));
    host_tempfile_commit(&files[0]);
    host_tempfile_cancel(&files[1]);
    const std::string made = host_tempfile_makefolder(path("nand"));
    ASSERT_EQ(made, path("nand.tmp"));
    std::filesystem::create_directories(made + "/a/b");
    std::ofstream(made + "/a/b/save.bin") << "half";
    host_tempfile_removeall();
    EXPECT_EQ(count(folder), 2u); // mix.wav and the committed frame0.png
    for (host_tempfile& file : files)
        host_tempfile_cancel(&file);
    host_tempfile_dropfolder(made);
}

// A folder made beside its place takes it in one step: exchanged with the old folder, which goes
// with all it holds, or renamed when there was none; a file in the place is refused and stays.
TEST_F(HostTempfile, PutsAFolderInPlaceInOneStep)
{
    std::filesystem::create_directories(path("out/old"));
    for (int run = 0; run < 2; run++) {
        const std::string made = host_tempfile_makefolder(path("out"));
        std::ofstream(made + "/new" + std::to_string(run)) << "new";
        ASSERT_TRUE(host_tempfile_putfolder(made, path("out")));
        EXPECT_FALSE(std::filesystem::exists(made));
        EXPECT_EQ(count(path("out")), 1u);
        EXPECT_TRUE(std::filesystem::exists(path("out/new" + std::to_string(run))));
    }
    const std::string fresh = host_tempfile_makefolder(path("fresh"));
    EXPECT_TRUE(host_tempfile_putfolder(fresh, path("fresh")));
    EXPECT_TRUE(std::filesystem::is_directory(path("fresh")));
    const std::string refused = host_tempfile_makefolder(path("mix.wav"));
    EXPECT_FALSE(host_tempfile_putfolder(refused, path("mix.wav")));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(content(path("mix.wav")), "old");
    EXPECT_EQ(count(folder), 3u);
}

// A made folder renamed away is forgotten, not removed: what its name holds since (another run's
// new folder) stays, at the end of the program too.
TEST_F(HostTempfile, AFolderRenamedAwayIsForgotten)
{
    const std::string made = host_tempfile_makefolder(path("out"));
    std::filesystem::rename(made, path("out"));
    std::filesystem::create_directory(made);
    std::ofstream(made + "/theirs") << "theirs";
    host_tempfile_forgetfolder(made);
    host_tempfile_removeall();
    EXPECT_TRUE(std::filesystem::exists(made + "/theirs"));
    EXPECT_TRUE(std::filesystem::is_directory(path("out")));
}

// Runs the body as an ordinary user (nobody) in a child process when the tests run as root, so
// that the system's permission checks apply; its answer.
bool asuser(const std::function<bool()>& body)
{
    if (::geteuid() != 0)
        return body();
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 && body() ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// As an ordinary user: the set-user and set-group bits survive the writes (the system clears them
// on a write to such a file); a file its permissions keep from being written is refused, and so
// is an append to one that cannot be read, the old file whole either way.
TEST_F(HostTempfile, AnOrdinaryUsersFilesKeepTheirRights)
{
    ::chmod(folder.c_str(), 0777);
    for (const char* name : {"setid.snd", "readonly.snd", "writeonly.snd"}) {
        std::ofstream(path(name)) << "old";
        ASSERT_EQ(
            ::chown(path(name).c_str(), ::geteuid() == 0 ? 65534 : ::geteuid(), ::getegid() == 0 ? 65534 : ::getegid()),
            0);
    }
    ::chmod(path("setid.snd").c_str(), 06755);
    ::chmod(path("readonly.snd").c_str(), 0444);
    ::chmod(path("writeonly.snd").c_str(), 0200);
    const std::string setid = path("setid.snd"), readonly = path("readonly.snd"), writeonly = path("writeonly.snd");
    EXPECT_TRUE(asuser([&] {
        host_tempfile file;
        return host_tempfile_open(&file, setid.c_str()) && host_tempfile_write(&file, "new", 3) &&
               host_tempfile_commit(&file) && mode(setid) == 06755;
    }));
    EXPECT_TRUE(asuser([&] {
        host_tempfile file;
        return !host_tempfile_open(&file, readonly.c_str()) && file.error == EACCES;
    }));
    EXPECT_TRUE(asuser([&] {
        host_tempfile file;
        return !host_tempfile_open(&file, writeonly.c_str(), true) && file.error == EACCES;
    }));
    EXPECT_EQ(content(path("setid.snd")), "new");
    EXPECT_EQ(content(path("readonly.snd")), "old");
    EXPECT_EQ(mode(path("writeonly.snd")), 0200);
    EXPECT_EQ(count(folder), 4u);
}

// With keep the new content starts as the old one, whole, and goes on after it.
TEST_F(HostTempfile, AnAppendStartsFromTheOldContent)
{
    host_tempfile file;
    ASSERT_TRUE(host_tempfile_open(&file, path("mix.wav").c_str(), true));
    ASSERT_TRUE(host_tempfile_write(&file, "+new", 4));
    EXPECT_EQ(content(path("mix.wav")), "old");
    ASSERT_TRUE(host_tempfile_commit(&file));
    EXPECT_EQ(content(path("mix.wav")), "old+new");
    host_tempfile fresh;
    ASSERT_TRUE(host_tempfile_open(&fresh, path("fresh.wav").c_str(), true));
    ASSERT_TRUE(host_tempfile_commit(&fresh));
    EXPECT_EQ(content(path("fresh.wav")), "");
}

// What cannot be replaced: a loop of links, and a temporary being written (a second output named
// as the first one's temporary would be written into it). A pipe named through /dev/fd is
// written as it is.
TEST_F(HostTempfile, RefusesALoopAndItsOwnTemporariesAndWritesAPipe)
{
    std::filesystem::create_symlink("b", path("a"));
    std::filesystem::create_symlink("a", path("b"));
    host_tempfile loop;
    EXPECT_FALSE(host_tempfile_open(&loop, path("a").c_str()));
    EXPECT_EQ(loop.error, ELOOP);

    host_tempfile first, second;
    ASSERT_TRUE(host_tempfile_open(&first, path("list").c_str()));
    EXPECT_FALSE(host_tempfile_open(&second, first.temporary.c_str()));
    EXPECT_EQ(second.error, EBUSY);
    host_tempfile_cancel(&first);

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    host_tempfile piped;
    ASSERT_TRUE(host_tempfile_open(&piped, ("/dev/fd/" + std::to_string(ends[1])).c_str()));
    EXPECT_TRUE(host_tempfile_write(&piped, "through", 7));
    EXPECT_TRUE(host_tempfile_commit(&piped));
    ::close(ends[1]);
    char text[16] = {};
    EXPECT_EQ(::read(ends[0], text, sizeof text), 7);
    ::close(ends[0]);
    EXPECT_STREQ(text, "through");
    EXPECT_EQ(count(folder), 3u);
}

// A folder deeper than the removal goes is left where it cannot be removed, at once: the removal
// never walks it again and again.
TEST_F(HostTempfile, ADeepFolderIsLeftAtOnce)
{
    const std::string made = host_tempfile_makefolder(path("deep"));
    std::string at = made;
    for (int depth = 0; depth < 80; depth++)
        at += "/d";
    std::filesystem::create_directories(at);
    host_tempfile_dropfolder(made);
    EXPECT_TRUE(std::filesystem::exists(made + "/d"));
    std::filesystem::remove_all(made);
}
} // namespace
