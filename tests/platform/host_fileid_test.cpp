#include "engine/platform/wii/host/host_fileid.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
class HostFileid : public testing::Test
{
protected:
    void SetUp() override
    {
        top = std::filesystem::temp_directory_path() / ("host_fileid_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(top / "x" / "deep");
        std::filesystem::create_directories(top / "disc" / "nand");
        std::ofstream(at("a")) << "a";
        std::ofstream(at("b")) << "b";
        std::filesystem::create_symlink("a", at("link"));
        std::filesystem::create_symlink("link", at("linklink"));
        std::filesystem::create_symlink("x", at("xlink"));
        std::filesystem::create_symlink("made", at("dangling"));
        std::filesystem::create_hard_link(at("a"), at("hard"));
    }
    void TearDown() override { std::filesystem::remove_all(top); }

    std::string at(const std::string& name) const { return (top / name).string(); }

    std::filesystem::path top;
};

// One file under every spelling: a path with "." and "..", a link, a link to a link, a hard
// link, a folder reached through a link; a file still to be made, under two spellings and
// through a link that names it. Other files are other files.
TEST_F(HostFileid, OneFileUnderEverySpelling)
{
    struct tcase
    {
        std::string a, b;
        bool same;
    };
    const tcase cases[] = {
        {"a", "./a", true},
        {"a", "x/../a", true},
        {"a", "x/deep/../../a", true},
        {"a", "link", true},
        {"a", "linklink", true},
        {"a", "hard", true},
        {"x/deep", "xlink/deep", true},
        {"new.txt", "x/../new.txt", true},
        {"x/new/out.obj", "xlink/new/out.obj", true},
        {"made", "dangling", true},
        {"a", "b", false},
        {"a", "new.txt", false},
        {"new.txt", "new.TXT", false},
        {"x", "x/deep", false},
    };
    for (const tcase& c : cases) {
        EXPECT_EQ(host_fileid_same(at(c.a), at(c.b)), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(host_fileid_same(at(c.b), at(c.a)), c.same) << c.b << " / " << c.a;
    }
}

// A path lies within a folder when the folder holds it at any depth, whatever the spelling of
// either, also when neither exists yet.
TEST_F(HostFileid, WithinAFolderAtAnyDepth)
{
    struct tcase
    {
        std::string path, folder;
        bool within;
    };
    const tcase cases[] = {
        {"disc", "disc", true},       {"disc/nand", "disc", true},    {"disc/nand/new/save", "./disc", true},
        {"x/deep", "xlink", true},    {"xlink/deep/file", "x", true}, {"disc/../x/deep", "x", true},
        {"out/frames", "out", true},  {"disc", "disc/nand", false},   {"x", "disc", false},
        {"out", "out/frames", false}, {"outer", "out", false},
    };
    for (const tcase& c : cases)
        EXPECT_EQ(host_fileid_within(at(c.path), at(c.folder)), c.within) << c.path << " in " << c.folder;
}
} // namespace
