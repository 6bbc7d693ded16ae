#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_pad.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
// "#" starts a comment wherever it stands: after an event the event still counts, alone on its
// line the line is no event and no error.
TEST(HostEventsCommentTest, ACommentAfterAnEventLeavesTheEvent)
{
    host_event event{};
    std::string error;
    ASSERT_TRUE(host_events_parseline("10 remote0 press a # the first hit", &event, &error)) << error;
    EXPECT_EQ(event.frame, 10u);
    EXPECT_EQ(event.device, 0);
    ASSERT_TRUE(host_events_parseline("12 board weight 15 15 15 15#even", &event, &error)) << error;
    EXPECT_EQ(event.value[3], 15.0f);
    ASSERT_TRUE(host_events_parseline("20 end   # the run ends", &event, &error)) << error;
    EXPECT_EQ(event.frame, 20u);
    ASSERT_TRUE(host_events_parseline("21 dump # the frame after", &event, &error)) << error;
    EXPECT_EQ(event.frame, 21u);
    EXPECT_FALSE(host_events_parseline("22 dump 1", &event, &error));
    EXPECT_EQ(error, "expected 0 value(s)");
    for (const char* line : {"# alone", "   # indented", "#"}) {
        EXPECT_FALSE(host_events_parseline(line, &event, &error)) << line;
        EXPECT_EQ(error, "") << line;
    }
    EXPECT_FALSE(host_events_parseline("30 remote0 press # a", &event, &error));
    EXPECT_EQ(error, "expected 1 value(s)");
}

// A file whose comments follow its events loads them all; a bad line is reported with the file's
// name and the line's number and changes none of the events loaded.
TEST(HostEventsCommentTest, ABadLineNamesTheFile)
{
    host_events_clear();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("host_events_test_" + std::to_string(getpid()) + ".txt");
    std::ofstream(file) << "# input\n10 remote0 press a # hit\n12 remote0 release a\n";
    std::string error;
    ASSERT_TRUE(host_events_load(file.c_str(), &error)) << error;
    EXPECT_EQ(host_events_count(), 2);
    std::ofstream(file) << "10 remote0 press a\n11 remote0 press x # no such button\n";
    EXPECT_FALSE(host_events_load(file.c_str(), &error));
    EXPECT_EQ(error, "the event file '" + file.string() + "', line 2: unknown button 'x'");
    EXPECT_EQ(host_events_count(), 2);
    EXPECT_EQ(host_events_dumpcount(), 0);
    // A NUL byte makes a bad line wherever it stands, even where the rest would read as an event.
    using namespace std::string_literals;
    for (const std::string& line :
         {"\0"s, "\0 12 remote0 release a"s, "12 remote0 release a\0"s, "12 remote0 release a # \0"s}) {
        std::ofstream(file) << "10 remote0 press a\n" << line << "\n14 end\n";
        EXPECT_FALSE(host_events_load(file.c_str(), &error));
        EXPECT_EQ(error, "the event file '" + file.string() + "', line 2: a NUL byte");
    }
    EXPECT_EQ(host_events_count(), 2);
    std::filesystem::remove(file);
    host_events_clear();
    host_pad_init();
}
// LF, CR LF and CR alone end lines alike: a file written with CR alone is not one comment line.
TEST(HostEventsCommentTest, LinesEndWithLfCrLfOrCr)
{
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(end == "\r" ? "CR" : end == "\n" ? "LF" : "CR LF");
        std::string error;
        const std::string text = "# input" + end + "10 remote0 press a # hit" + end + end + "12 remote0 release a";
        ASSERT_TRUE(host_events_parse(text.c_str(), text.size(), &error)) << error;
        EXPECT_EQ(host_events_count(), 2);
        const std::string bad = "10 remote0 press a" + end + "# x" + end + "11 remote0 press x" + end;
        EXPECT_FALSE(host_events_parse(bad.c_str(), bad.size(), &error));
        EXPECT_EQ(error, "line 3: unknown button 'x'");
        EXPECT_EQ(host_events_count(), 2);
    }
    host_events_clear();
    host_pad_init();
}

// A dump line is taken once, after it was applied; lines added as a run goes count too.
TEST(HostEventsDumpTest, ADumpLineIsTakenOnce)
{
    std::string error;
    const std::string text = "10 dump\n10 remote0 press a\n20 dump\n";
    ASSERT_TRUE(host_events_parse(text.c_str(), text.size(), &error)) << error;
    EXPECT_EQ(host_events_dumpcount(), 2);
    host_events_apply(9);
    EXPECT_FALSE(host_events_takedump());
    host_events_apply(10);
    EXPECT_TRUE(host_events_takedump());
    EXPECT_FALSE(host_events_takedump());
    host_event added{};
    ASSERT_TRUE(host_events_parseline("15 dump", &added, &error)) << error;
    ASSERT_TRUE(host_events_add(added));
    EXPECT_EQ(host_events_dumpcount(), 3);
    host_events_apply(15);
    EXPECT_TRUE(host_events_takedump());
    host_events_clear();
    EXPECT_EQ(host_events_dumpcount(), 0);
    host_pad_init();
}
} // namespace

namespace {
// Keyboard lines: key codes wait in order for the engine's key reads, down and up set the key
// table; a key code of 0 or a scan code past the table is refused.
TEST(HostEventsKeyboardTest, KeysWaitInOrderAndStatesFollowDownAndUp)
{
    std::string error;
    const std::string text = "3 keyboard key 104\n3 keyboard down 104\n4 keyboard key 133\n5 keyboard up 104\n";
    ASSERT_TRUE(host_events_parse(text.c_str(), text.size(), &error)) << error;
    host_events_apply(3);
    EXPECT_EQ(host_events_getkeystate(104), 1);
    EXPECT_EQ(host_events_popkey(), 104);
    EXPECT_EQ(host_events_popkey(), 0) << "the next key comes at its frame";
    host_events_apply(5);
    EXPECT_EQ(host_events_popkey(), 133);
    EXPECT_EQ(host_events_getkeystate(104), 0);
    host_event event{};
    for (const char* line : {"1 keyboard key 0", "1 keyboard down 256", "1 keyboard up -1", "1 keyboard press 4"})
        EXPECT_FALSE(host_events_parseline(line, &event, &error)) << line;
    host_events_clear();
    host_pad_init();
}
} // namespace
