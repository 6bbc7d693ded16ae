/*
 * Runs the script tools' build functions on files placed on the fixture's disc and checks what
 * comes back: return values, written bytes, printed lines and the error count. Most tests follow
 * one path: disc.write makes the input, a zt_vektools call works on it, then disc.read or output()
 * shows the effect. The tools keep their state between calls in ptr_tvektools and in a count of
 * build errors, so calls within a test build on each other. zt_vektools_setflag stores the flags
 * and also sets that count back to 0, which some tests use to start or end at a known value.
 */
#include "engine/script/zt_vektools.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_packfile.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "tests/support/zt_vektoolsenv.hpp"

namespace {

using VekToolsBuild = ZtVekToolsTest;

// The lines zt_vektools_readline gives for the file, until it answers -1.
std::vector<std::string> readlines(const char* name)
{
    std::vector<std::string> lines;
    const int end = zt_file_getsize(name);
    int handle = -1;
    zt_file_open(name, &handle, 1);
    char line[ZT_STR_SIZE];
    int position = 0;
    // The reader moves position itself, so the loop needs no step of its own; any answer other
    // than 0 ends it.
    while (zt_vektools_readline(handle, end, line, &position) == 0)
        lines.push_back(line);
    // Checked for every input: the call that ends the loop leaves position exactly at the end of
    // the file and the buffer emptied, so no byte was skipped and no old line can be taken for a
    // new one.
    EXPECT_EQ(position, end);
    EXPECT_STREQ(line, "");
    zt_file_close(handle);
    return lines;
}

struct LineCase
{
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(VekToolsBuild, ReadLineCutsAtLineFeedsAndEvery511Bytes)
{
    const std::string x1200(1200, 'x');
    // 1200 bytes split into 511 + 511 + 178. In the CR case 510 letters and one CR fill the first
    // call, so "z" becomes a line of its own; if the CR were not counted, both would join. A
    // closing line feed starts no further line. The last case has five bytes, but readlines takes
    // the buffer as a C string and so sees three; that the zero and "c" were consumed shows in its
    // position check.
    const LineCase cases[] = {
        {"pieces of 511", x1200, {x1200.substr(0, 511), x1200.substr(0, 511), x1200.substr(0, 178)}},
        {"CR dropped", "a\r\nb", {"a", "b"}},
        {"empty lines", "\n\nc\n", {"", "", "c"}},
        // A CR counts against the 511 bytes of a call although it is not kept.
        {"CR counted", std::string(510, 'y') + "\r\rz", {std::string(510, 'y'), "z"}},
        {"tabs and zeros kept", std::string("a\tb\0c", 5), {std::string("a\tb\0c", 5).substr(0, 3)}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        disc.write("lines.txt", c.bytes);
        EXPECT_EQ(readlines("lines.txt"), c.lines);
    }
}

TEST_F(VekToolsBuild, ReadLineFailsAtTheEndAndOnAFailedRead)
{
    disc.write("short.txt", "ab");
    int handle = -1;
    zt_file_open("short.txt", &handle, 1);
    // The old text is there so that the emptying of the buffer can be seen.
    char line[ZT_STR_SIZE] = "old";
    // Position equals the end given below, so the call has no byte left to read.
    int position = 2;
    EXPECT_EQ(zt_vektools_readline(handle, 2, line, &position), -1);
    EXPECT_STREQ(line, "");
    // An end beyond the file: the failed read ends the line and keeps the position reached.
    position = 0;
    EXPECT_EQ(zt_vektools_readline(handle, 10, line, &position), -1);
    // The "a" and "b" read before the failure are not handed out as a line.
    EXPECT_STREQ(line, "");
    EXPECT_EQ(position, 2);
    zt_file_close(handle);
}

std::string readvek(const char* name)
{
    // Neither start value is a possible result, so the checks below pass only if readvek writes
    // both the size and the pointer, even when it finds no file.
    int size = -1;
    char* text = reinterpret_cast<char*>(1);
    char* result = zt_vektools_readvek(name, &size, &text);
    EXPECT_EQ(result, text);
    std::string bytes = text != nullptr ? std::string(text, static_cast<size_t>(size)) : std::string();
    // For a null text the string is empty, so this also demands a size of 0.
    EXPECT_EQ(size, static_cast<int>(bytes.size()));
    // The text belongs to the caller, who has to free it.
    zt_mem_deallocdebug(text, __FILE__, __LINE__);
    return bytes;
}

// readvek is the compiler's source reader (its cycles and depth are tested there), its notices
// paged.
TEST_F(VekToolsBuild, ReadVekInsertsIncludedSourcesAfterTheirLines)
{
    disc.write("main.vek", "a\r\ninclude \"lib.vek\"\nINCLUDE \"missing.vek\"\nb");
    disc.write("lib.vek", "l1\ninclude \"inner.vek\"\nl2\n");
    disc.write("inner.vek", "i1");
    // Each include line stays in the text and the source follows it, also for an include inside an
    // include. The CR is gone, and "i1" and "b", which end without a line feed, get one; "l2" has
    // its own and gets no second. The missing file leaves just its include line.
    EXPECT_EQ(readvek("main.vek"), "a\ninclude \"lib.vek\"\nl1\ninclude \"inner.vek\"\ni1\nl2\n"
                                   "INCLUDE \"missing.vek\"\nb\n");
    EXPECT_TRUE(output().printed("Including:\"lib.vek\"..."));
    EXPECT_TRUE(output().printed("Including:\"missing.vek\"..."));
    EXPECT_TRUE(output().printed("Warning, include file not found!"));
    EXPECT_EQ(ptr_tvektools.consolline, 3);
    EXPECT_EQ(readvek("nothing.vek"), "");
}

// Each call appends to one text: "1" gains a line feed, "2" keeps the one it has, which makes 4
// bytes. The missing source in between adds nothing and is not counted as an error.
TEST_F(VekToolsBuild, IncludeVekCollectsSources)
{
    disc.write("one.vek", "1");
    disc.write("two.vek", "2\n");
    zt_vektools_includevek("one.vek");
    zt_vektools_includevek("missing.vek");
    zt_vektools_includevek("two.vek");
    ASSERT_EQ(ptr_tvektools.textsize, 4u);
    EXPECT_EQ(std::string(ptr_tvektools.text, 4), "1\n2\n");
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
    // The collected text lives until uninstall, which also clears the pointer.
    zt_vektools_uninstall();
    EXPECT_EQ(ptr_tvektools.text, nullptr);
}

// The return value is 0 for a missing file and for a wrong one alike; only the error count tells
// them apart.
TEST_F(VekToolsBuild, IncludeVphCountsAFileThatIsNoHeader)
{
    disc.write("notaheader.vph", "text");
    EXPECT_EQ(zt_vektools_includevph("missing.vph"), 0);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
    EXPECT_EQ(zt_vektools_includevph("notaheader.vph"), 0);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 1);
    EXPECT_TRUE(output().printed("Error when loading precompiled header:\"notaheader.vph\""));
    zt_vektools_setflag(1);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
    EXPECT_EQ(ptr_tvektools.flags, 1u);
}

TEST_F(VekToolsBuild, NothingToBuildCountsAnError)
{
    zt_vektools_compilevek("out.vex");
    zt_vektools_precompilevph("out.vph");
    EXPECT_EQ(zt_vektools_getnberrorfound(), 2);
    EXPECT_TRUE(output().printed("Warning: Nothing to compile."));
    EXPECT_TRUE(output().printed("Warning: Nothing to precompile."));
    // A size of 0 stands for a file that was not made.
    EXPECT_EQ(zt_file_getsize("out.vex"), 0);
}

TEST_F(VekToolsBuild, PagedOutputShowsTheConsoleEveryEighthLine)
{
    // The line counter starts again at 0 when a page is full; with pages of eight lines it is 0
    // after call 8 and 1 after call 9, which is why the loop goes one past the page.
    for (int i = 1; i <= 9; i++) {
        zt_vektools_print("line");
        EXPECT_EQ(ptr_tvektools.consolline, i % ZT_VEKTOOLS_PAGELINES) << i;
    }
    zt_vektools_printint("count", -12);
    EXPECT_EQ(output().console.back(), "count:-12");
}

TEST_F(VekToolsBuild, LinkAppendsTheSource)
{
    disc.write("all.vex", "AB");
    // 70000 bytes is more than a 16-bit count can hold, so the append has to work beyond 65535
    // bytes.
    disc.write("part.vex", std::string(70000, 'c'));
    zt_vektools_linkvex("all.vex", "part.vex");
    EXPECT_EQ(disc.read("all.vex"), "AB" + std::string(70000, 'c'));
    EXPECT_TRUE(output().printed("Linking:\"all.vex\" with \"part.vex\"..."));
    // A missing source is only a warning: the answer is 0, the target keeps its 2 + 70000 bytes
    // and no error is counted.
    EXPECT_EQ(zt_vektools_linkvex("all.vex", "missing.vex"), 0);
    EXPECT_TRUE(output().printed("Warning, file not found!"));
    EXPECT_EQ(disc.read("all.vex").size(), 70002u);
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
    // A target that cannot be written: an error of the build.
    std::filesystem::create_directory(disc.path() + "/dir.vex");
    // The folder made above has the target's name, so it cannot be opened as a file for writing.
    EXPECT_EQ(zt_vektools_linkvex("dir.vex", "part.vex"), -1);
    EXPECT_TRUE(output().printed("Error found when linking."));
    EXPECT_EQ(zt_vektools_getnberrorfound(), 1);
    zt_vektools_setflag(0);
}

// The package method is stored at byte 24.
int packagemethod(const std::string& package) { return static_cast<unsigned char>(package[24]); }

// The configured method 5 applies only outside debug mode; with debug mode on, the same key is
// passed over and method 2 is stored. The second call writes over the first package.
TEST_F(VekToolsBuild, PackUsesMethod2InDebugMode)
{
    disc.write("prog.vex", std::string(3000, 'p'));
    zt_sys_setfield(zt_field_new());
    zt_field_insertkey(zt_sys_getfield(), "quindral_pack", "5", "int1limit(0,5)");
    zt_sys_setdebugmode(1);
    EXPECT_EQ(zt_vektools_packvez("prog.vez", "prog.vex"), 0);
    EXPECT_EQ(packagemethod(disc.read("prog.vez")), 2);
    zt_sys_setdebugmode(0);
    EXPECT_EQ(zt_vektools_packvez("prog.vez", "prog.vex"), 0);
    EXPECT_EQ(packagemethod(disc.read("prog.vez")), 5);
    // The system holds only the pointer, so the field is freed here and the pointer then set to
    // null, or it would point to freed memory.
    zt_field_free(zt_sys_getfield());
    zt_sys_setfield(nullptr);
    EXPECT_TRUE(output().printed("Packing:\"prog.vex\" to \"prog.vez\"..."));

    // Reads the last package back: it carries the name of its source as well as the bytes, and the
    // loaded data is the caller's to free.
    void* data = nullptr;
    int size = 0;
    char name[ZT_STR_SIZE];
    zt_packfile_load("prog.vez", name, &data, &size);
    EXPECT_EQ(std::string(static_cast<char*>(data), static_cast<size_t>(size)), std::string(3000, 'p'));
    EXPECT_STREQ(name, "prog.vex");
    zt_mem_deallocdebug(data, __FILE__, __LINE__);

    EXPECT_EQ(zt_vektools_packvez("none.vez", "missing.vex"), -1);
    EXPECT_EQ(zt_file_getsize("none.vez"), 0);
}

// One input size with the two listings expected for it; the input bytes count up from 0.
struct ConvertCase
{
    int size;
    std::string c;
    std::string vek;
};

// Gives the bytes without the first "0x", which the caller writes: hexbytes(32, 2) is "20,0x21".
std::string hexbytes(int first, int count)
{
    std::string text;
    for (int i = first; i < first + count; i++) {
        static const char kDigits[] = "0123456789abcdef";
        text += i > first ? ",0x" : "";
        text += kDigits[(i & 255) >> 4];
        text += kDigits[i & 15];
    }
    return text;
}

TEST_F(VekToolsBuild, BytesBecomeSourceText)
{
    // A C listing holds 64 bytes a line, a vek listing 32. With 65 bytes the last one, 0x40,
    // stands alone on a new line and the full C line before it ends in a comma; with exactly 64
    // there is neither a comma nor an empty line at the end. No bytes still give the label or the
    // empty braces.
    const ConvertCase cases[] = {
        {0, "zt_uint8 blob[]=\n{\n};\n", "labeldatabyte blob\n"},
        {2, "zt_uint8 blob[]=\n{\n  0x00,0x01\n};\n", "labeldatabyte blob\ndatabyte 0x00,0x01\n"},
        {65, "zt_uint8 blob[]=\n{\n  0x" + hexbytes(0, 64) + ",\n  0x40\n};\n",
         "labeldatabyte blob\ndatabyte 0x" + hexbytes(0, 32) + "\ndatabyte 0x" + hexbytes(32, 32) +
             "\ndatabyte 0x40\n"},
        {64, "zt_uint8 blob[]=\n{\n  0x" + hexbytes(0, 64) + "\n};\n",
         "labeldatabyte blob\ndatabyte 0x" + hexbytes(0, 32) + "\ndatabyte 0x" + hexbytes(32, 32) + "\n"},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.size);
        std::string bytes;
        for (int i = 0; i < c.size; i++)
            bytes += static_cast<char>(i);
        disc.write("data.bin", bytes);
        EXPECT_EQ(zt_vektools_convertbintoc("data.bin", "data.c", "blob"), 0);
        EXPECT_EQ(zt_vektools_convertbintovek("data.bin", "data.vek", "blob"), 0);
        EXPECT_EQ(disc.read("data.c"), c.c);
        EXPECT_EQ(disc.read("data.vek"), c.vek);
    }
    EXPECT_TRUE(output().printed("Converting:\"data.bin\" to \"data.c\" named \"blob\"..."));
    EXPECT_EQ(zt_vektools_getnberrorfound(), 0);
}

// A listing that cannot be written (a folder in its place, a missing folder) leaves what stood
// there, answers -1 and counts as an error of the build, which makes compil end with status 1.
TEST_F(VekToolsBuild, AListingThatCannotBeWrittenIsAnErrorOfTheBuild)
{
    disc.write("data.bin", "some bytes");
    std::filesystem::create_directory(disc.path() + "/data.c");
    zt_vektools_setflag(0);
    EXPECT_EQ(zt_vektools_convertbintoc("data.bin", "data.c", "blob"), -1);
    EXPECT_EQ(zt_vektools_convertbintovek("data.bin", "missing/data.vek", "blob"), -1);
    // The failed conversion must not have replaced the folder.
    EXPECT_TRUE(std::filesystem::is_directory(disc.path() + "/data.c"));
    EXPECT_EQ(zt_vektools_getnberrorfound(), 2);
    EXPECT_EQ(output().times("Error found when converting."), 2);
    EXPECT_TRUE(output().printed("zt_filereplace() error: cannot write missing/data.vek: "));
    zt_vektools_setflag(0);
}

TEST_F(VekToolsBuild, VexMemoryLoadsAndFreesTheClasses)
{
    writeexecutable("one.vex", "memprobe", "mov $d1,7");
    // A class that is loaded beforehand, to show that the memory count frees only what it loaded
    // itself: one class is left afterwards.
    zt_vekbuilder b;
    b.add("end 0");
    finish(b, "resident");
    output().clear();
    zt_vektools_printvexmemory("one.vex");
    EXPECT_EQ(zt_vek_getnbclass(), 1);
    const std::vector<std::string>& lines = output().console;
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Calculating vex memory...");
    EXPECT_EQ(lines[1], "Loading vex...");
    EXPECT_EQ(lines[lines.size() - 2], "Freeing class memprobe...");
    ASSERT_EQ(lines.back().rfind("Vex total memory size:", 0), 0u);
    // The number starts at offset 22, the length of "Vex total memory size:".
    EXPECT_GT(zt_str_dectoint(lines.back().c_str() + 22), 0);
}

// The script names its native function in text; that "hello" is printed when it runs shows that
// loading tied the name to the real function.
TEST_F(VekToolsBuild, LoadVekBindsTheNatives)
{
    writeexecutable("print.vex", "printer", "callcfunction const::zt_vektools_print,string::hello");
    zt_tvek* vekclass = zt_vektools_loadvek("print.vex");
    ASSERT_NE(vekclass, nullptr);
    output().clear();
    EXPECT_EQ(zt_vek_execute(vekclass, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(output().console, std::vector<std::string>{"hello"});
    zt_vek_freelink(vekclass);
    EXPECT_EQ(zt_vektools_loadvek("missing.vex"), nullptr);
    EXPECT_EQ(zt_vektools_compile("missing.vek"), nullptr);
}

} // namespace
