/*
 * Checks how an argument string is split into words and how a program is started with them.
 * Splitting is compared with a table, while starting is judged by exit statuses and one marker
 * file, so the system's test, sh and true must be found.
 */
#include "engine/platform/wii/host/host_process.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct SplitCase
{
    const char* text;
    std::vector<std::string> words;
};

TEST(HostProcess, ArgumentsSplitAtBlanksWithQuotesGrouping)
{
    // Quotes group without ending a word: x"y z"w gives the one word xy zw. An empty pair still
    // counts as a word, and an unclosed quote runs to the end.
    const SplitCase cases[] = {
        {"", {}},
        {"   ", {}},
        {"a  b\tc", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"x\"y z\"w", {"xy zw"}},
        {"\"\" a", {"", "a"}},
        {"a;b $HOME|c", {"a;b", "$HOME|c"}},
        {"\"open to the end", {"open to the end"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(host_process_split(c.text), c.words) << c.text;
    EXPECT_EQ(host_process_split(nullptr), std::vector<std::string>{});
}

// "test" answers 0 only when it receives exactly the words it compares, so its status shows how
// the arguments arrived; nothing in them reaches a shell.
TEST(HostProcess, ProgramsGetAnArgumentVector)
{
    EXPECT_EQ(host_process_start("test", "\"a b\" = \"a b\"", true), 0);
    EXPECT_EQ(host_process_start("test", "a;b = a;b", true), 0);
    EXPECT_EQ(host_process_start("test", "a = b", true), 1);
    const std::string marker = (std::filesystem::temp_directory_path() / "zt_host_process_marker").string();
    // A marker left by an earlier run would fail the check below.
    std::filesystem::remove(marker);
    // The words are -e, x;touch and the path, which test rejects as no expression with status 2; a
    // shell would run touch at the semicolon.
    EXPECT_EQ(host_process_start("test", ("-e x;touch " + marker).c_str(), true), 2);
    EXPECT_FALSE(std::filesystem::exists(marker));
    // Unless exit 7 stays one word, sh runs a bare exit and answers 0.
    EXPECT_EQ(host_process_start("sh", "-c \"exit 7\"", true), 7);
}

TEST(HostProcess, StartsWithoutWaitingAndRefusesMissingPrograms)
{
    EXPECT_EQ(host_process_start("true", "", false), 0);
    // No exit status is negative, so -1 can't be mistaken for a program's own answer.
    EXPECT_EQ(host_process_start("zt_no_such_program_here", "", true), -1);
    EXPECT_EQ(host_process_start("", "", false), -1);
    EXPECT_EQ(host_process_start(nullptr, "", false), -1);
}

} // namespace
