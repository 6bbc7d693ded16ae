// compil hands the words after a script's name, or after a shell command, to it as the fields
// 1, 2... of the engine's command line: each arrives byte for byte, or the run is refused with
// status 2 before anything runs. The runs are those of the real program in a scratch folder,
// its disc.
#include "bench/zt_spawn.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

using words = std::vector<std::string>;

// Prints each field after its name in brackets, up to the first missing one.
constexpr const char* kFieldsScript = R"(class fields
dim line,string
dim field,string
dim text,string
dim index,int
label main
zt_str_copy(line, zt_sys_getcommandline())
index = 1
while(zt_vek_getfield(field, line, index),>=,0)
  zt_str_copy(text, string::"[")
  zt_str_append(text, field)
  zt_str_append(text, string::"]")
  zt_vektools_print(text)
  index = index + 1
wend
end 0
)";

constexpr const char* kTooLong = "compil: the arguments do not fit the engine's command line";

std::string repeated(char c, size_t count) { return std::string(count, c); }

class CompilArguments : public ::testing::Test
{
protected:
    fs::path folder;

    void SetUp() override
    {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = fs::temp_directory_path() / ("zt_compilarguments_" + std::to_string(getpid()) + "_" + test);
        fs::remove_all(folder);
        fs::create_directories(folder);
        write("fields.vek", kFieldsScript);
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const fs::path& name, const std::string& bytes) const
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string read(const fs::path& name) const
    {
        std::ostringstream bytes;
        bytes << std::ifstream(folder / name, std::ios::binary).rdbuf();
        return bytes.str();
    }

    // Every file and folder under the scratch folder, with the bytes of each file.
    std::map<std::string, std::string> contents() const
    {
        std::map<std::string, std::string> found;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().lexically_relative(folder).string();
            found[name] = entry.is_directory() ? "<folder>" : read(name);
        }
        return found;
    }

    // compil with these arguments in the scratch folder: its status and its output, standard
    // output and error together.
    zt_spawnrun compil(const words& arguments) const
    {
        words command{ZT_COMPIL};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return zt_spawn(command, folder.c_str(), true, true);
    }

    // The script's fields as it printed them, each in brackets on a line of its own.
    static std::string printedfields(const std::string& output)
    {
        const std::string start = "Executing...\n";
        const size_t from = output.find(start);
        const size_t to = output.find("Operations done.\n");
        if (from == std::string::npos || to == std::string::npos || to < from)
            return "<the script did not run>";
        return output.substr(from + start.size(), to - from - start.size());
    }
    static std::string bracketed(const words& fields)
    {
        std::string text;
        for (const std::string& field : fields)
            text += "[" + field + "]\n";
        return text;
    }

    // fields.vek with the arguments ends well, having read each of them whole as its field.
    void arrivewhole(const words& arguments) const
    {
        words command{"fields.vek"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const zt_spawnrun run = compil(command);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(printedfields(run.output), bracketed(arguments)) << run.output;
    }

    // The run is refused with status 2 and the reason alone, before the engine starts: nothing
    // in the scratch folder changes.
    void refused(const words& arguments, const std::string& reason) const
    {
        const auto before = contents();
        const zt_spawnrun run = compil(arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_TRUE(run.output.starts_with(reason)) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_EQ(contents(), before);
    }
};

TEST_F(CompilArguments, AScriptReadsEachArgumentWhole)
{
    const words rows[] = {
        {"in.scn", "out.obj"},
        {"old.obj;notes.obj"},
        {"model#2.obj", "#"},
        {"sub//two.obj", "/*c*/", "a/*"},
        {"two words", " lead", "trail ", " "},
        {"a,b", ",", ",,x,"},
        {"it's", "'", "''", "'quoted'"},
        {"say \"hi\"", "\"", "\"\"", "x\"y\"z"},
        {"(p)", "q)", "f(x, y)", ")"},
        {"", "x", ""},
        {"tab\tx", "line\nfeed", "cr\rx", "\x01\x7f"},
        {"\xc3\xa9t\xc3\xa9", "\xff\x80"},
    };
    for (const words& row : rows)
        arrivewhole(row);
}

// The engine keeps 511 characters of its command line ("fields.vek", a blank, the arguments with
// their quotes and the commas between them): a line that long arrives whole, one longer is refused.
TEST_F(CompilArguments, ALineLongerThanTheEngineKeepsIsRefused)
{
    arrivewhole({repeated('y', 500)});
    refused({"fields.vek", repeated('y', 501)}, kTooLong);
    arrivewhole({"a;" + repeated('y', 496)});
    refused({"fields.vek", "a;" + repeated('y', 497)}, kTooLong);
    arrivewhole({"\"" + repeated('y', 496)});
    refused({"fields.vek", "\"" + repeated('y', 497)}, kTooLong);
    arrivewhole(words(100, "abcd"));
    words many(101, "abcd");
    many.insert(many.begin(), "fields.vek");
    refused(many, kTooLong);
    refused({"fields.vek", repeated('y', 600), "z"}, kTooLong);
}

TEST_F(CompilArguments, ACommandReadsEachWordWhole)
{
    for (const char* text : {"a;b", "m#2", "x//y", "two words", "a,b", "say \"hi\"", "it's", "(p)", ""}) {
        const zt_spawnrun run = compil({"echo", text});
        EXPECT_EQ(run.status, 0) << run.output;
        const std::string tail = "\necho\n" + std::string(text) + "\n";
        EXPECT_TRUE(run.output.ends_with(tail)) << text << "\n" << run.output;
    }
    const auto before = contents();
    const zt_spawnrun made = compil({"mk", "a b;c#d.txt"});
    EXPECT_EQ(made.status, 0) << made.output;
    auto expected = before;
    expected["a b;c#d.txt"] = "";
    EXPECT_EQ(contents(), expected);
    // The command itself is read as the shell reads a typed line: a Vek statement runs.
    const zt_spawnrun statement = compil({"zt_vektools_print(12)"});
    EXPECT_EQ(statement.status, 0) << statement.output;
    EXPECT_TRUE(statement.output.ends_with("\n12\n")) << statement.output;
    refused({"echo", repeated('y', 600)}, kTooLong);
    refused({"", "x"}, "compil: an empty first argument names no script and no command");
}

// The converter writes the output named, whatever the name holds: never the file named by its
// part before a ";", "#" or "//", nor by the first 490 characters of a name too long to pass.
TEST_F(CompilArguments, TheConverterWritesTheOutputNamed)
{
    fs::copy_file(ZT_SAMPLES "/tools/convert.vek", folder / "convert.vek");
    fs::copy_file(ZT_SAMPLES "/scenes/demo.scn", folder / "demo.scn");
    fs::create_directory(folder / "sub");
    write("old.obj", "old");
    for (const char* output : {"old.obj;notes.obj", "model#2.obj", "sub//two.obj"}) {
        const zt_spawnrun run = compil({"convert.vek", "demo.scn", output});
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("convert: written ") + output), std::string::npos) << run.output;
        EXPECT_TRUE(fs::is_regular_file(folder / output) && fs::file_size(folder / output) > 0) << output;
    }
    EXPECT_EQ(read("old.obj"), "old");
    // The command line cut at 511 characters would end this output's name at its first 490, the
    // name of another scene.
    const fs::path deep = fs::path(repeated('f', 200)) / repeated('g', 200);
    fs::create_directories(folder / deep);
    const std::string other = (deep / (repeated('e', 84) + ".scn")).string();
    ASSERT_EQ(other.size(), 490u);
    write(other, "other");
    refused({"convert.vek", "demo.scn", other + "ab.scn"}, kTooLong);
}

// The shell reads its standard input a line at a time, whole, each line ended by LF, CR LF or CR:
// a line longer than the 511 characters the engine keeps, once its comment and the blanks around
// its fields are left out, is refused, said and not run (cut at 511,
// "rm  ./././.../sub/important.txt.bak" would remove sub/important.txt); so is a line that holds a
// NUL byte (cut there, "rm sub/important.txt\0.bak" would too). The shell goes on with the next
// line, and the run ends with status 1.
TEST_F(CompilArguments, AnInputLineLongerThanTheEngineKeepsIsNotRun)
{
    // "rm", the blanks, then "./." pairs up to the length asked for.
    const auto remove = [](size_t blanks, size_t length) {
        std::string line = "rm" + std::string(blanks, ' ') + ".";
        const std::string tail = "/sub/important.txt.bak";
        while (line.size() + tail.size() < length)
            line += "/.";
        line += tail;
        EXPECT_EQ(line.size(), length);
        return line;
    };
    const std::string nul(1, '\0');
    const struct
    {
        std::string line;
        const char* end;
        bool runs;
        bool holdsnul = false;
    } kRows[] = {
        {remove(2, 511), "\n", true},
        {remove(2, 515), "\n", false},
        {remove(3, 512), "\n", true},
        {remove(2, 511), "\r", true},
        {remove(2, 515), "\r", false},
        {remove(2, 515), "\r\n", false},
        {remove(2, 601), "\n", false},
        {remove(600, 1101), "\n", true},
        {"\t\t" + remove(1, 400) + std::string(600, ' ') + "; " + std::string(600, 'c'), "\r", true},
        {remove(1, 200) + nul, "\n", false, true},
        {"rm sub/important.txt" + nul + ".bak", "\n", false, true},
    };
    for (const auto& row : kRows) {
        const std::string end = row.end;
        SCOPED_TRACE(std::to_string(row.line.size()) + (end == "\n" ? " LF" : end == "\r" ? " CR" : " CR LF"));
        fs::remove_all(folder / "sub");
        fs::create_directory(folder / "sub");
        write("sub/important.txt", "keep");
        write("sub/important.txt.bak", "old");
        write("input.txt", "echo first" + end + row.line + end + "echo after" + end + "exit" + end);
        const zt_spawnrun run = zt_spawn({ZT_COMPIL}, folder.c_str(), true, true, (folder / "input.txt").c_str());
        EXPECT_EQ(read("sub/important.txt"), "keep") << run.output;
        EXPECT_EQ(fs::exists(folder / "sub/important.txt.bak"), !row.runs) << run.output;
        EXPECT_NE(run.output.find("after\n"), std::string::npos) << run.output;
        const std::string said =
            "compil: line 2 of the standard input " +
            (row.holdsnul ? std::string("holds a NUL character")
                          : "does not fit the engine's line: " + std::to_string(row.line.size()) +
                                " characters, at most 511 without its comment and the blanks around fields") +
            "; it is not run\n";
        EXPECT_EQ(run.output.find(said) != std::string::npos, !row.runs) << run.output;
        EXPECT_EQ(run.status, row.runs ? 0 : 1) << run.output;
    }
    // What follows a NUL is not left out unsaid: nothing of the line is echoed.
    write("input.txt", "echo \"abc" + nul + "def\"\necho after\n");
    const zt_spawnrun run = zt_spawn({ZT_COMPIL}, folder.c_str(), true, true, (folder / "input.txt").c_str());
    EXPECT_EQ(run.output.find("abc"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("compil: line 1 of the standard input holds a NUL character; it is not run\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.status, 1) << run.output;
}

// A session on the standard input goes on after a command that fails and ends with status 1, as
// the same command given as arguments does; a session whose commands all succeed ends with 0.
TEST_F(CompilArguments, ASessionWithAFailedCommandEndsFailed)
{
    const struct
    {
        const char* input;
        int status;
    } kRows[] = {
        {"echo first\nrm \"missing.txt\"\necho after\n", 1},
        {"mkdir \"../escape\"\necho after\n", 1},
        {"zt_vektools_print(string::\"no end\"\necho after\n", 1},
        {"echo first\n\necho after\n", 0},
    };
    for (const auto& row : kRows) {
        write("input.txt", row.input);
        const zt_spawnrun run = zt_spawn({ZT_COMPIL}, folder.c_str(), true, true, (folder / "input.txt").c_str());
        EXPECT_NE(run.output.find("after\n"), std::string::npos) << row.input << run.output;
        EXPECT_EQ(run.status, row.status) << row.input << run.output;
    }
}

// A script's source line is read whole, ended by LF, CR LF or CR: the tail of a long comment does
// not run and names no include, the blanks around fields do not count, and a line that the
// compiler cannot hold (or that holds a NUL byte) is a compile error at its place: nothing runs.
TEST_F(CompilArguments, AScriptLineIsReadWholeOrRefused)
{
    const std::string comment = "  ; a comment that goes on " + std::string(484, '.');
    const std::string print = "zt_vektools_print(string::\"this was in a comment\")";
    write("part.vek", "label part\n  zt_vektools_print(string::\"this was included\")\n  return 1\n");
    const struct
    {
        std::string body;
        const char* end;
        int status;
        std::string said; // on the output; empty: nothing of the run is refused
        const char* printed = "Operations done.";
    } kRows[] = {
        {comment + print, "\n", 0, ""},
        {comment + "include \"part.vek\"", "\r\n", 0, ""},
        {std::string(600, ' ') + "zt_vektools_print(string::\"ran\")" + std::string(600, '\t'), "\r", 0, "", "\nran\n"},
        {"zt_vektools_print(string::\"" + std::string(600, 'x') + "\")", "\n", 1,
         "s.vek:3: error: line too long: more than 511 characters without its comment and the blanks around fields\n"},
        {"zt_vektools_print(string::\"abc" + std::string(1, '\0') + "def\")", "\r", 1,
         "s.vek:3: error: the line holds a NUL character\n"},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.body.substr(0, 40));
        const std::string end = row.end;
        write("s.vek", "class s" + end + "label main" + end + row.body + end + "  return 1" + end);
        const zt_spawnrun run = compil({"s.vek"});
        EXPECT_EQ(run.status, row.status) << run.output;
        EXPECT_EQ(run.output.find("this was"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("abc"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Executing...") != std::string::npos, row.said.empty()) << run.output;
        EXPECT_NE(run.output.find(row.said.empty() ? row.printed : row.said), std::string::npos) << run.output;
    }
}

} // namespace

// compil reads no controller: a command that opens a window waiting for input (the text editor
// on a text file) ends the run with status 75, saying why, where it would wait for ever.
TEST_F(CompilArguments, AWaitForInputEndsTheRun)
{
    write("notes.txt", "hello\n");
    for (const words& arguments : {words{"notes.txt"}, words{"open", "notes.txt"}}) {
        const zt_spawnrun run = compil(arguments);
        EXPECT_EQ(run.status, 75) << run.output;
        EXPECT_NE(run.output.find("compil: the engine waits for input, and none can come: the run stops"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(read("notes.txt"), "hello\n");
    }
}
