// The rendering benchmark, run headless: the toolkit's requests and text editor answered by
// hooks, the frame timer and the keyboard scripted.
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_drivertest.hpp"

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {
// The mode constant with its two 16-bit halves exchanged, the form in which SetUp hands it to
// zt_quindral_install: 0x12345678 would become 0x56781234. The casts to uint32_t make the right
// shift fill with zeros whatever the sign.
constexpr int kSwapped = static_cast<int>(static_cast<uint32_t>(zt_quindral_embeddedmode) >> 16 |
                                          static_cast<uint32_t>(zt_quindral_embeddedmode) << 16);

std::deque<int> g_answers;     // of the requests, in order (0 Ok)
std::deque<int> g_keys;        // of the key reads; 0 once they run out
bool g_shortframes;            // frames take 10 ms (else 1000) until the key read after an Esc
bool g_escaped;
std::vector<std::string> g_questions;
std::vector<std::string> g_report; // the document the editor was opened on
int g_consoles;

// Keeps the question's text, then takes the next answer off the queue. An empty queue answers 1,
// the value CancelRunsNothing uses to decline, so a question the test did not plan for is refused.
int request(zt_tvekcontainer*, zt_tplugin*)
{
    g_questions.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
    const int answer = g_answers.empty() ? 1 : g_answers.front();
    if (!g_answers.empty())
        g_answers.pop_front();
    return answer;
}

// Copies the text of each document line into g_report as a string of its own, so the test can
// compare the lines after the editor has returned.
int editor(zt_tvekcontainer*, zt_tplugin*)
{
    auto* document = static_cast<zt_ttexteditor*>(zt_plugin_callbackgetvoidparameter(1));
    for (int i = 0; i < zt_winbox_texteditorgetnbline(document); i++) {
        char* text = nullptr;
        int color = 0, bitmap = 0;
        zt_winbox_texteditorgetline(document, &text, &color, &bitmap, i);
        g_report.emplace_back(text);
    }
    return 0;
}

int consol(zt_tvekcontainer*, zt_tplugin*)
{
    g_consoles++;
    return 0;
}

int timer(zt_tvekcontainer*, zt_tplugin*) { return g_shortframes ? 10 : 1000; }

// The flag is looked at before the next key is taken, so the switch comes one read late: with {0,
// 27} the first read gives 0, the second gives 27 and sets g_escaped, and the third lengthens the
// frames to 1000 ms and returns 0 from the empty queue.
int inkey(zt_tvekcontainer*, zt_tplugin*)
{
    if (g_escaped)
        g_shortframes = false;
    if (g_keys.empty())
        return 0;
    const int key = g_keys.front();
    g_keys.pop_front();
    g_escaped = key == 27;
    return key;
}

class QuindralBenchmarkTest : public ZtDriverTest
{
protected:
    void SetUp() override
    {
        ZtDriverTest::SetUp();
        g_answers.clear();
        g_keys.clear();
        g_shortframes = false;
        g_escaped = false;
        g_questions.clear();
        g_report.clear();
        g_consoles = 0;
        // A failure here leaves SetUp before the hooks are set, and the test body is then not run.
        ASSERT_EQ(zt_quindral_install(kSwapped), 1);
        hook("zt_winbox_requestcb", request);
        hook("zt_winbox_texteditorcb", editor);
        hook("zt_winbox_consolcb", consol);
        hook("zt_driver_gettimercb", timer);
        hook("zt_driver_inkeycb", inkey);
        output().clear();
    }
    void TearDown() override
    {
        zt_quindral_uninstall();
        ZtDriverTest::TearDown();
    }

    // The result lines on the console, each checked against its label and check value.
    std::vector<std::string> results() const
    {
        std::vector<std::string> lines;
        // With position 0, rfind can match at the start of the line and nowhere else, which makes
        // it a prefix test.
        for (const std::string& line : zt_testcapture().console)
            if (line.rfind("Benchmark result: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
};

const char* const kLabels[] = {"wireframe software - ", "pure software - ", "pure hardware - ",
                               "dynamic hardware - ", "static hardware - "};

// Every result names its pass and carries its rate mixed with the same constant.
void expectresults(const std::vector<std::string>& lines, int minimum)
{
    // Fatal, so the loop can't index kLabels past its five entries.
    ASSERT_EQ(lines.size(), 5u);
    unsigned int constant = 0;
    for (size_t i = 0; i < lines.size(); i++) {
        int rate = -1;
        char label[64] = "";
        unsigned int check = 0;
        // The label runs up to the first '0', which starts the "0x", so no label may contain that
        // digit; 63 characters leave room for the terminator. "(pure software - 0x000001ff)" gives
        // the label "pure software - " and the check value 0x1ff.
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "Benchmark result: %d triangles per second (%63[^0]0x%8x).", &rate,
                              label, &check),
                  3)
            << lines[i];
        EXPECT_EQ(std::string(label), kLabels[i]);
        EXPECT_GE(rate, minimum) << lines[i];
        // XOR undoes itself, so the first line yields the constant the others must share: rate 5
        // with check 0x0f gives 0x0a, and a later rate of 3 must then carry 0x09.
        if (i == 0)
            constant = check ^ unsigned(rate);
        EXPECT_EQ(check ^ unsigned(rate), constant) << lines[i];
    }
}

TEST_F(QuindralBenchmarkTest, FivePassesReportTheirRatesAndOfferTheReport)
{
    g_answers = {0, 0};
    zt_quindral_benchmark();
    EXPECT_TRUE(output().printed("Welcome to the Quindral Zt Benchmark program."));
    EXPECT_EQ(g_questions,
              (std::vector<std::string>{"Do you want to continue?", "Do you want to edit and save result?"}));
    expectresults(results(), 1);
    // Thirteen heading lines, then one line for each pass, the same text as on the console.
    ASSERT_EQ(g_report.size(), 13u + 5u);
    EXPECT_EQ(g_report[1], "Quindral Zt Benchmark");
    EXPECT_EQ(g_report[11].rfind("Quindral Zt version: ", 0), 0u);
    EXPECT_EQ(g_report[12].rfind("Quindral Zt driver: ", 0), 0u);
    for (size_t i = 0; i < 5; i++)
        EXPECT_EQ(g_report[13 + i], results()[i]);
    EXPECT_EQ(g_consoles, 1);
    EXPECT_EQ(zt_eng3d_isinstalled(), 0);
}

TEST_F(QuindralBenchmarkTest, CancelRunsNothing)
{
    g_answers = {1};
    zt_quindral_benchmark();
    EXPECT_EQ(g_questions.size(), 1u);
    EXPECT_TRUE(results().empty());
    EXPECT_EQ(g_consoles, 0);
}

// Esc ends the running pass only: the other passes run, the final question is skipped.
TEST_F(QuindralBenchmarkTest, EscapeEndsThePassAndSkipsTheReport)
{
    g_answers = {0, 0};
    g_shortframes = true;
    g_keys = {0, 27};
    zt_quindral_benchmark();
    EXPECT_EQ(g_questions, std::vector<std::string>{"Do you want to continue?"});
    // The minimum is 0 here because a pass cut short may report no triangles at all.
    expectresults(results(), 0);
    EXPECT_TRUE(g_report.empty());
    EXPECT_EQ(g_consoles, 0);
}
} // namespace
