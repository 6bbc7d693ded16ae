// The file layer's whole-file copies as a script runs them in compil: a script answers what
// zt_file_copy, zt_file_append, zt_file_middle and zt_file_backup answer (and the toolchain's
// byte listing, zt_vektools_convertbintoc, which also counts an error of the build), so that a
// copy refused (its target is its source under another name: "./a.txt", a symbolic link, a hard
// link) or one that cannot be written whole (a disc that fills up: a file-size limit) ends
// compil with status 1 and a line that says why, every file of the folder as it was.
#include "bench/zt_spawn.hpp"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/zt_testenv.hpp"

namespace {

// compil files.vek OPERATION SOURCE TARGET: the operation's answer is main's.
constexpr const char kScript[] = R"(class files
conststring copy,"copy"
conststring append,"append"
conststring middle,"middle"
conststring backup,"backup"
conststring listing,"listing"
dim line,string
dim operation,string
dim source,string
dim target,string
dim answer,int
label main
  zt_str_copy(line, zt_sys_getcommandline())
  zt_vek_getfield(operation, line, 1)
  zt_vek_getfield(source, line, 2)
  zt_vek_getfield(target, line, 3)
  answer = -1
  if(zt_str_cmpcase(operation, copy),==,0)
    answer = zt_file_copy(source, target)
  endif
  if(zt_str_cmpcase(operation, append),==,0)
    answer = zt_file_append(source, target)
  endif
  if(zt_str_cmpcase(operation, middle),==,0)
    answer = zt_file_middle(source, target, 1, 3)
  endif
  if(zt_str_cmpcase(operation, backup),==,0)
    answer = zt_file_backup(source)
  endif
  if(zt_str_cmpcase(operation, listing),==,0)
    answer = zt_vektools_convertbintoc(source, target, string::"bytes")
  endif
  return answer
)";

// Bytes that no two places of a file share, so that a cut or a shift shows.
std::string pattern(size_t size)
{
    std::string bytes(size, 0);
    for (size_t i = 0; i < size; i++)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class CompilFileCopy : public ::testing::Test
{
protected:
    void SetUp() override { folder.write("files.vek", kScript); }

    // Every file of the folder with its bytes (a link as the bytes it leads to).
    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            found[entry.path().filename().string()] =
                entry.is_directory() ? "<folder>" : folder.read(entry.path().filename().string());
        return found;
    }

    // compil files.vek with the arguments, its files cut at limit bytes ("-": no limit).
    zt_spawnrun run(const std::vector<std::string>& arguments, const std::string& limit = "-")
    {
        std::vector<std::string> command = {ZT_LIMITED, limit, "-", ZT_COMPIL, "files.vek"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return zt_spawn(command, folder.path().c_str(), true, true);
    }

    zt_testfolder folder;
};

// The source is the target under another name: each operation that writes the target is refused
// before it touches the file, which keeps every byte (a name through a ".." part is refused by the
// disc, whose folder it could leave).
TEST_F(CompilFileCopy, ASourceThatIsTheTargetIsRefusedAndKept)
{
    folder.write("a.txt", pattern(3000));
    std::filesystem::create_directory(folder.path() + "/sub");
    std::filesystem::create_symlink("a.txt", folder.path() + "/link.txt");
    ASSERT_EQ(::link((folder.path() + "/a.txt").c_str(), (folder.path() + "/hard.txt").c_str()), 0);
    const auto before = files();
    const std::string same = "() error: the source is the target \"";
    const struct
    {
        const char* operation;
        const char* target;
        std::string said;
    } kCases[] = {
        {"copy", "./a.txt", "zt_file_copy" + same + "./a.txt\""},
        {"copy", "link.txt", "zt_file_copy" + same + "link.txt\""},
        {"copy", "hard.txt", "zt_file_copy" + same + "hard.txt\""},
        {"append", "./a.txt", "zt_file_append" + same + "./a.txt\""},
        {"append", "link.txt", "zt_file_append" + same + "link.txt\""},
        {"middle", "hard.txt", "zt_file_middle" + same + "hard.txt\""},
        {"copy", "sub/../a.txt", "zt_filereplace() error: cannot write sub/../a.txt: the name leaves the disc folder"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.operation) + " a.txt " + c.target);
        const zt_spawnrun done = run({c.operation, "a.txt", c.target});
        EXPECT_EQ(done.status, 1) << done.output;
        EXPECT_NE(done.output.find(c.said), std::string::npos) << done.output;
        EXPECT_EQ(files(), before);
    }
}

// A disc that fills up: a 60 KB copy over an old file of 50 KB, and a backup, under a limit of
// 20 KB; the old file stays whole and nothing is left beside it. Without the limit each is done.
TEST_F(CompilFileCopy, AWriteThatFailsEndsWithStatusOneAndKeepsTheOldFile)
{
    folder.write("big.bin", pattern(60 * 1024));
    folder.write("old.bin", pattern(50 * 1024).substr(7) + "old");
    const auto before = files();
    const struct
    {
        std::vector<std::string> arguments;
        const char* written;
    } kCases[] = {
        {{"copy", "big.bin", "old.bin"}, "old.bin"},
        {{"append", "big.bin", "old.bin"}, "old.bin"},
        {{"backup", "big.bin"}, "big.bin.bak"},
        {{"listing", "big.bin", "old.bin"}, "old.bin"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.arguments[0]);
        const zt_spawnrun done = run(c.arguments, "20480");
        EXPECT_EQ(done.status, 1) << done.output;
        EXPECT_NE(done.output.find(std::string("zt_filereplace() error: cannot write ") + c.written + ": "),
                  std::string::npos)
            << done.output;
        EXPECT_EQ(files(), before);
    }
    EXPECT_EQ(run({"copy", "big.bin", "copy.bin"}).status, 0);
    EXPECT_EQ(folder.read("copy.bin"), folder.read("big.bin"));
    EXPECT_EQ(run({"append", "big.bin", "old.bin"}).status, 0);
    EXPECT_EQ(folder.read("old.bin"), before.at("old.bin") + before.at("big.bin"));
    EXPECT_EQ(run({"middle", "big.bin", "part.bin"}).status, 0);
    EXPECT_EQ(folder.read("part.bin"), before.at("big.bin").substr(1, 3));
    EXPECT_EQ(run({"backup", "big.bin"}).status, 0);
    EXPECT_EQ(folder.read("big.bin.bak"), before.at("big.bin"));
    EXPECT_EQ(run({"listing", "big.bin", "data.c"}).status, 0);
    EXPECT_EQ(folder.read("data.c").substr(0, 24), "zt_uint8 bytes[]=\n{\n  0x");
}

} // namespace
