/*
 * Writes small files, has zt_vek_readsource join them into one text and compares that text with
 * what is expected. Messages come by two ways: include notices go to a callback, while warnings
 * and refusals are printed. An include line stays in the text and the lines of its file follow it.
 * An include that is missing or not followed costs a warning and reading goes on, but a line that
 * cannot be taken leaves the caller with no text at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekheader.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "engine/script/zt_veksource.hpp"
#include "tests/support/zt_vekcompiletest.hpp"

namespace {

using Lines = std::vector<std::string>;

// Notices handed to the printer.
std::vector<std::string>& notices()
{
    // Static because collect is passed as a plain function and carries no state of its own. The
    // list therefore outlives a test, and SetUp has to empty it.
    static std::vector<std::string> lines;
    return lines;
}

void collect(const char* text) { notices().push_back(text); }

class VekSource : public ZtVekCompileTest
{
protected:
    void SetUp() override
    {
        ZtVekCompileTest::SetUp();
        notices().clear();
    }

    // The text read from name, with the notices collected.
    static std::string read(const char* name)
    {
        int size = -1;
        char* text = nullptr;
        // The reader returns the same pointer that it stores in text, which is null when there is
        // no text to give.
        EXPECT_EQ(zt_vek_readsource(name, &size, &text, collect), text);
        // The length comes from size and not from a terminator, so a wrong size shows up as a
        // wrong string.
        const std::string result = text != nullptr ? std::string(text, static_cast<size_t>(size)) : "(none)";
        // The caller owns the buffer and frees it, after the copy above has been made. A null text
        // passes through here as well.
        zt_mem_deallocdebug(text, "zt_veksource_test.cpp", __LINE__);
        return result;
    }

    zt_testfolder disc;
};

TEST_F(VekSource, IncludesAreReadInAfterTheirLine)
{
    disc.write("main.vek", "a\r\ninclude \"part.vek\"\nb\ninclude \"none.vek\"\ninclude \"decl.vph\"\nc");
    disc.write("part.vek", "p1\ninclude \"deeper.vek\"\np2\n");
    disc.write("deeper.vek", "d");
    // Builds decl.vph as a precompiled header holding one define, and ends that precompilation
    // before main.vek is read.
    precompile("define N,1");
    ASSERT_EQ(zt_vek_saveprecompiledheader("decl.vph"), 1);
    zt_vek_finishprecompilation();
    // CR LF turns into LF, and a last line without an end, such as the d of deeper.vek, gets one,
    // so the including file goes on with a fresh line.
    EXPECT_EQ(read("main.vek"), "a\ninclude \"part.vek\"\np1\ninclude \"deeper.vek\"\nd\np2\nb\n"
                                "include \"none.vek\"\ninclude \"decl.vph\"\nc\n");
    // Notices follow the order in which the includes are met, nested ones in their place, and
    // none.vek gets one although it does not exist.
    EXPECT_EQ(notices(), (Lines{"Including:\"part.vek\"...", "Including:\"deeper.vek\"...", "Including:\"none.vek\"...",
                                "Including:\"decl.vph\"..."}));
    EXPECT_EQ(printed(), (Lines{"Warning, include file not found!"}));
    // The header adds no text after its include line; what it brings is its define, found at index
    // 0.
    EXPECT_EQ(zt_vek_compilefind(ptr_tvekcontainer.definename, "N"), 0);
    EXPECT_EQ(read("absent.vek"), "(none)");
}

TEST_F(VekSource, CyclesAndDeepChainsAreNotFollowed)
{
    // SELF.vek counts as the file already being read, so the comparison of names ignores case.
    disc.write("self.vek", "x\ninclude \"SELF.vek\"\ny");
    EXPECT_EQ(read("self.vek"), "x\ninclude \"SELF.vek\"\ny\n");
    EXPECT_EQ(printed(), (Lines{"Warning, include file not followed!"}));
    // Each file includes the next one. Files 0 to 31 are read, a chain of 32 counting c0.vek, and
    // the include of c32.vek is refused although that file exists.
    for (int i = 0; i < 40; i++)
        disc.write("c" + std::to_string(i) + ".vek",
                   std::to_string(i) + "\ninclude \"c" + std::to_string(i + 1) + ".vek\"");
    const std::string text = read("c0.vek");
    // The line ends on both sides make this match the number on its own line and not the one
    // within an include name.
    EXPECT_NE(text.find("\n31\n"), std::string::npos);
    EXPECT_EQ(text.find("\n32\n"), std::string::npos);
    EXPECT_EQ(printed(), (Lines{"Warning, include file not followed!"}));
}

// A line is read whole, with LF, CR LF or CR alone at its end. One that a document's line does
// not hold (511 characters, a tab taking three) is handed on as what the compiler keeps of it: no
// comment, no blanks around its fields (a tab in quotes stays the three blanks a document shows).
// The tail of a long comment neither runs nor names an include.
TEST_F(VekSource, LinesAreReadWhole)
{
    // Exactly 511 characters, so whatever is appended starts at the 512th. A reader that cut lines
    // there would take the rest for a line of its own and run it.
    const std::string comment = "  ; a comment that goes on " + std::string(484, '.');
    ASSERT_EQ(comment.size(), 511u);
    const struct
    {
        const char* what;
        std::string bytes;
        // Expected result. A tab counts as three: 508 blanks and a tab make 511 and stay as
        // written, while 200 tabs make 600 and are reduced to the fields. In the last case CR LF
        // is one line end and the CR after it another, which gives the empty third line.
        std::string text;
    } kCases[] = {
        {"code after 511 characters of a comment", "a\n" + comment + "print(\"in the comment\")\nb", "a\n\nb\n"},
        {"an include after 511 characters of a comment", comment + "include \"part.vek\"\n", "\n"},
        {"a comment of 600 characters after a statement", "x = 1 // " + std::string(600, '/') + "\n", "x = 1\n"},
        {"blanks around the fields",
         std::string(300, ' ') + "x  =  y" + std::string(300, ' ') + "\n" + std::string(600, ' '), "x = y\n\n"},
        {"tabs that a document's line would not hold", std::string(200, '\t') + "x\t=\ty\n", "x = y\n"},
        {"a tab in quotes", "p(\"\t\") ; " + std::string(600, '.'), "p(\"   \")\n"},
        {"lines of 511 characters as written", std::string(508, ' ') + "\t" + "\n  " + std::string(509, 'w'),
         std::string(508, ' ') + "\t\n  " + std::string(509, 'w') + "\n"},
        {"CR and CR LF line ends", "a\rb\r\n\rc\r", "a\nb\n\nc\n"},
    };
    // The file exists, so following the include inside the comment would show both in the text and
    // in the notices.
    disc.write("part.vek", "in the part\n");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        disc.write("long.vek", c.bytes);
        EXPECT_EQ(read("long.vek"), c.text);
        EXPECT_EQ(printed(), Lines{});
        EXPECT_EQ(notices(), Lines{});
    }
}

// A line whose kept text passes 511 characters, or that holds a NUL byte (which would end its text
// unseen), refuses the source whole, in an included file too: no text, the console naming it.
TEST_F(VekSource, LinesThatDoNotFitOrHoldANulRefuseTheSource)
{
    // Blanks within quotes are part of the text and cannot be dropped, so this line keeps all its
    // 605 characters.
    const std::string quoted = "p(\"" + std::string(600, ' ') + "\")";
    const struct
    {
        // The 170 quoted tabs become 510 blanks, and the five characters around them bring the
        // line to 515. Sources with a NUL are built with an explicit length of 6, because a plain
        // literal would end at the NUL. One inside a comment is refused too, and a fault in an
        // included file is reported with that file's own name and line number.
        std::string bytes;
        std::string said;
    } kCases[] = {
        {std::string(1200, 'z'), "Line too long (more than 511 characters), line 1 of long.vek"},
        {"a\n" + quoted + "\nb\n", "Line too long (more than 511 characters), line 2 of long.vek"},
        {"a\r\nb\rp(\"" + std::string(170, '\t') + "\")",
         "Line too long (more than 511 characters), line 3 of long.vek"},
        {std::string("a\nb\0c\n", 6), "Line holds a NUL character, line 2 of long.vek"},
        {std::string("a\n; \0\n", 6), "Line holds a NUL character, line 2 of long.vek"},
        {"a\ninclude \"bad.vek\"\nb\n", "Line too long (more than 511 characters), line 2 of bad.vek"},
    };
    disc.write("bad.vek", "x\n" + quoted);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.said);
        disc.write("long.vek", c.bytes);
        // The count of used blocks must be the same after the refusal: text gathered before the
        // bad line has to be released.
        const int blocks = zt_lowmem_getnbusedblock();
        EXPECT_EQ(read("long.vek"), "(none)");
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
        EXPECT_EQ(printed(), Lines{c.said});
    }
}

TEST_F(VekSource, FilesStayInsideTheDisc)
{
    // The path is not reduced to escape.vek, which would be a cycle with a different warning. It
    // is reported as not found.
    disc.write("escape.vek", "include \"../escape.vek\"");
    EXPECT_EQ(read("escape.vek"), "include \"../escape.vek\"\n");
    EXPECT_EQ(printed(), (Lines{"Warning, include file not found!"}));
    const char memory[] = "m";
    // A file installed in memory can be included by name like one on the disc. Its size of 1
    // leaves out the terminator of the array.
    zt_filememory_directinstall("inmemory.vek", memory, 1);
    disc.write("withmemory.vek", "include \"inmemory.vek\"");
    EXPECT_EQ(read("withmemory.vek"), "include \"inmemory.vek\"\nm\n");
    // Removed again so that the name does not stay installed for later tests.
    zt_filememory_uninstall("inmemory.vek");
}

} // namespace
