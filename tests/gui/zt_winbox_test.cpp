/*
 * Prints text to the toolkit's console and checks the places it can reach: a ring of 500 lines,
 * the platform's console and, while logging is on, console.log. The cases read the ring back from
 * its end, where the newest line sits, and several look for a marker line printed just before
 * their own text. Without an installed ring a print still reaches the platform's console, but
 * every ring line read is empty.
 */
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "tests/support/zt_testenv.hpp"

#include <string>
#include <vector>

namespace {
struct RingLine
{
    std::string text;
    int colour;
};

// The newest n ring lines, oldest first.
std::vector<RingLine> newest(int n)
{
    std::vector<RingLine> lines;
    char buffer[ZT_WINBOX_CONSOLLINESIZE + 1];
    // The newest line has the highest index: with 500 lines and n = 3, indices 497, 498 and 499
    // are read.
    for (int i = ZT_WINBOX_CONSOLNBLINE - n; i < ZT_WINBOX_CONSOLNBLINE; i++) {
        int colour = zt_winbox_getconsolline(static_cast<unsigned int>(i), buffer);
        lines.push_back({buffer, colour});
    }
    return lines;
}

std::vector<std::string> newest_texts(int n)
{
    std::vector<std::string> texts;
    for (const auto& line : newest(n))
        texts.push_back(line.text);
    return texts;
}

class ConsoleTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        // A line that marks where the lines of the case begin.
        zt_winbox_printdirectconsol("marker", 0);
    }
};

struct RingCase
{
    const char* name;
    std::string text;
    std::vector<std::string> lines; // the lines that the print opens, in order
};

TEST_F(ConsoleTest, RingSplitsTextIntoLines)
{
    const std::string seventy(70, 'x');
    // A line that fills 70 columns wraps by itself, so a line feed right after it ends one more,
    // empty line, while a text that stops at exactly 70 adds none.
    const std::vector<RingCase> cases = {
        {"one line", "abc", {"abc"}},
        {"line feeds", "a\n\nb", {"a", "", "b"}},
        {"trailing line feed adds no line", "abc\n", {"abc"}},
        {"line feed alone", "\n", {""}},
        {"carriage return dropped", "abc\r\n", {"abc"}},
        {"carriage return first", "\r\nx", {"", "", "x"}},
        {"exactly 70", seventy, {seventy}},
        {"71 characters", seventy + "y", {seventy, "y"}},
        {"line feed at column 70", seventy + "\nx", {seventy, "", "x"}},
        {"empty text", "", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zt_winbox_printconsol(c.text.c_str());
        // The marker must sit right above the case's lines: for "a\n\nb" four lines are read, and
        // one line too many or too few would move it.
        std::vector<std::string> expected = {"marker"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(newest_texts(static_cast<int>(expected.size())), expected);
        zt_winbox_printdirectconsol("marker", 0);
    }
}

TEST_F(ConsoleTest, PlatformConsoleGetsWholeTextAndRingTheFirst511)
{
    std::string text(600, 'q');
    output().clear();
    zt_winbox_printcolorconsol(text.c_str(), 0x8000);
    ASSERT_EQ(output().console.size(), 1u);
    EXPECT_EQ(output().console[0], text);
    // The ring takes 511 of the 600 characters: seven lines of 70 make 490, and the last line
    // holds the other 21.
    auto lines = newest(9);
    EXPECT_EQ(lines[0].text, "marker");
    for (int i = 1; i < 8; i++) {
        EXPECT_EQ(lines[i].text, std::string(70, 'q'));
        EXPECT_EQ(lines[i].colour, 0x8000);
    }
    EXPECT_EQ(lines[8].text, std::string(21, 'q'));
    EXPECT_EQ(lines[8].colour, 0x8000);
}

TEST_F(ConsoleTest, RingKeepsTheLast500Lines)
{
    for (int i = 0; i < 600; i++)
        zt_winbox_printconsol(std::to_string(i).c_str());
    char buffer[ZT_WINBOX_CONSOLLINESIZE + 1];
    zt_winbox_getconsolline(0, buffer);
    EXPECT_STREQ(buffer, "100");
    zt_winbox_getconsolline(499, buffer);
    EXPECT_STREQ(buffer, "599");
}

TEST_F(ConsoleTest, LineOutsideTheRingIsEmptyAndBlack)
{
    char buffer[ZT_WINBOX_CONSOLLINESIZE + 1] = "garbage";
    zt_winbox_printcolorconsol("red", 0xF800);
    EXPECT_EQ(zt_winbox_getconsolline(499, buffer), 0xF800);
    // Index 500 is one past the end, and -1 becomes the largest unsigned value. The buffer still
    // holds "red" here, so the empty string proves that it is written.
    for (unsigned int index : {500u, static_cast<unsigned int>(-1)}) {
        EXPECT_EQ(zt_winbox_getconsolline(index, buffer), 0);
        EXPECT_STREQ(buffer, "");
    }
}

TEST_F(ConsoleTest, NoRingBeforeInstall)
{
    zt_winbox_uninstall();
    output().clear();
    zt_winbox_printconsol("early");
    EXPECT_TRUE(output().printed("early"));
    char buffer[ZT_WINBOX_CONSOLLINESIZE + 1];
    EXPECT_EQ(zt_winbox_getconsolline(499, buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ConsoleTest, LogAppendsEachTextAndALineFeedWhileOn)
{
    zt_testfolder disc;
    zt_winbox_printconsol("before");
    zt_sys_enablelog();
    zt_winbox_printconsol("one");
    zt_winbox_printcolorconsol("two\r\nthree", 0x8000);
    zt_winbox_printconsol("");
    zt_winbox_printdirectconsol("direct", 0);
    zt_sys_disablelog();
    zt_winbox_printconsol("after");
    // The log keeps the carriage return that the ring drops, an empty text still gives its line
    // feed, and the direct print is not logged.
    EXPECT_EQ(disc.read("console.log"), "one\ntwo\r\nthree\n\n");
}

TEST_F(ConsoleTest, LogCutsTextAt511)
{
    zt_testfolder disc;
    zt_sys_enablelog();
    zt_winbox_printconsol(std::string(600, 'z').c_str());
    zt_sys_disablelog();
    EXPECT_EQ(disc.read("console.log"), std::string(511, 'z') + "\n");
}
} // namespace
