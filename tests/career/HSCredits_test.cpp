// The credits: the elements read from the credits file, each faded in for 1.5 s, held 2 s and
// faded out for 1.5 s; A shortens the element shown, B leaves, and after the last element the
// main menu is named.
#include "game/career/HSCredits.hpp"

#include "engine/core/zt_sys.hpp"
#include "engine/level/zt_base.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "tests/framework/zt_fonttest.hpp"
#include "tests/framework/zt_inputtest.hpp"
#include "tests/frontend/zt_frontendtest.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kFrameMs = 100;

std::string creditkey(const std::string& name, const std::string& value)
{
    return "\"" + name + "\", \"" + value + "\", \"\"\n";
}

// Three elements: two titles with names, one without.
const std::string kThreeElements = creditkey("NbOfElements", "3") + creditkey("Title1_NbNames", "2") +
                                   creditkey("Title1_Locale", "CITATION") + creditkey("Name1_1", "Ada") +
                                   creditkey("Name1_2", "Bea") + creditkey("Title2_NbNames", "0") +
                                   creditkey("Title2_Locale", "CITAUTHO") + creditkey("Title3_NbNames", "1") +
                                   creditkey("Title3_Locale", "EXIT_BTN") + creditkey("Name3_1", "Cy");

class HSCreditsTest : public ZtFontTest
{
protected:
    void SetUp() override
    {
        ZtFontTest::SetUp();
        zt_testremote::reset();
        // The game's own application names the next game state.
        delete app;
        app = nullptr;
        HSTanzeline::create();
        HFFont::create()->InsertFont("MenuFont");
        credits = new HSCredits(HFMiniGame::PLAYERCONF_SINGLE);
        credits->mBase = zt_base::newbase();
        credits->mDirectory = "credits";
        std::filesystem::create_directories(disc.path() + "/credits");
        zt_loadfrontendsprites(disc);
        zt_sys_forcetimer(float(kFrameMs));
    }
    void TearDown() override
    {
        zt_endminigame(credits);
        zt_singleton<HFSubTitle>::release();
        HSTanzeline::release();
        zt_testremote::reset();
        ZtFontTest::TearDown();
    }
    // The page built from that credits file and started.
    void start(const std::string& file)
    {
        disc.write("credits/Credits.cfg", file);
        credits->LoadCreditsFromFile();
        credits->CreateGUIScreen();
        credits->Start();
    }
    static HSTanzeline* application() { return HSTanzeline::getinstance(); }
    bool ended() const
    {
        return application()->mGameState == GAMESTATE_MAIN_MENU &&
               (credits->mBase->getbaseclass()->flag & ZT_BASE_FLAGQUIT) != 0;
    }
    HFLabel* label(const char* name) const
    {
        return dynamic_cast<HFLabel*>(credits->mScreen->GetWidgetByName(zt_string(name)));
    }
    int alpha() const { return label("creditNames")->GetColor().alpha; }
    std::string title() const { return label("creditTitle")->mTextID.getstrbuffer(); }
    // One frame: the remote's reading with the button released or not, then the page's update.
    void frame(const char* release = nullptr)
    {
        if (release != nullptr) {
            zt_testremote::apply({(std::string("remote0 press ") + release).c_str()});
            zt_testremote::frame();
            zt_testremote::apply({(std::string("remote0 release ") + release).c_str()});
            while (HFInput::getinstance()->GetButtonState(HFInput::WPAD_A) != HFInput::RELEASED &&
                   HFInput::getinstance()->GetButtonState(HFInput::WPAD_B) != HFInput::RELEASED)
                zt_testremote::frame();
        } else {
            zt_testremote::frame();
        }
        credits->Update();
    }
    // Frames until the page has ended (at most limit); the frames it took.
    int untilended(int limit)
    {
        int frames = 0;
        while (!ended() && frames < limit) {
            frame();
            frames++;
        }
        return frames;
    }

    HSCredits* credits = nullptr;
};

// The loader keeps the elements with a title, in order, each with its non-empty names in order;
// a file without elements, or without a title for an element, says so. A count far beyond the
// file's keys is not read key by key.
TEST_F(HSCreditsTest, TheFileGivesTheElementsWithATitleAndTheirNonEmptyNames)
{
    struct loadcase
    {
        const char* name;
        std::string file; // empty: no file
        std::vector<HSCredits::CreditElement> elements;
        std::vector<std::string> messages;
    };
    const loadcase cases[] = {
        {"three elements", kThreeElements, {{"CITATION", {"Ada", "Bea"}}, {"CITAUTHO", {}}, {"EXIT_BTN", {"Cy"}}}, {}},
        {"empty names dropped",
         creditkey("NbOfElements", "1") + creditkey("Title1_NbNames", "4") + creditkey("Title1_Locale", "T") +
             creditkey("Name1_1", "") + creditkey("Name1_3", "Cy") + creditkey("Name1_4", "Di") +
             creditkey("Name1_5", "Ed"),
         {{"T", {"Cy", "Di"}}},
         {}},
        {"untitled element dropped",
         creditkey("NbOfElements", "3") + creditkey("Title1_Locale", "A") + creditkey("Title2_Locale", "") +
             creditkey("Title3_Locale", "C"),
         {{"A", {}}, {"C", {}}},
         {"No title to load"}},
        {"no elements", creditkey("NbOfElements", "0"), {}, {"No credit elements to load"}},
        {"no file", "", {}, {"File 'credits/Credits.cfg' not found.", "No credit elements to load"}},
        {"huge counts",
         // Four keys: elements 2 to 4 are read and have no title.
         creditkey("NbOfElements", "2000000000") + creditkey("Title1_NbNames", "2000000000") +
             creditkey("Title1_Locale", "A") + creditkey("Name1_2", "Bo"),
         {{"A", {"Bo"}}},
         {"No title to load", "No title to load", "No title to load"}},
    };
    for (const loadcase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file.empty())
            std::filesystem::remove(disc.path() + "/credits/Credits.cfg");
        else
            disc.write("credits/Credits.cfg", c.file);
        credits->mElements.clear();
        output().clear();
        credits->LoadCreditsFromFile();
        ASSERT_EQ(credits->mElements.size(), c.elements.size());
        for (size_t e = 0; e < c.elements.size(); e++) {
            EXPECT_EQ(credits->mElements[e].title, c.elements[e].title);
            EXPECT_EQ(credits->mElements[e].names, c.elements[e].names);
        }
        EXPECT_EQ(output().messagebox, c.messages);
    }
}

// The worked example: three elements of 1.5 s in, 2 s held and 1.5 s out each, then the main
// menu. At 100 ms a frame an element takes 51 frames (its first frame shows it), and the frame
// after the last element's fade-out names the main menu: 15 s and four frames in all.
TEST_F(HSCreditsTest, ThreeElementsTakeFiveSecondsEachThenTheMainMenu)
{
    start(kThreeElements);
    for (const char* id : {"CITATION", "CITAUTHO", "EXIT_BTN"}) {
        SCOPED_TRACE(id);
        frame();
        EXPECT_EQ(title(), id);
        EXPECT_EQ(alpha(), 0);
        for (int f = 0; f < 7; f++)
            frame();
        EXPECT_EQ(alpha(), int(255.0f * (1.0f - 800.0f / 1500.0f))); // fading in
        for (int f = 0; f < 8; f++)
            frame();
        EXPECT_EQ(alpha(), 255);
        EXPECT_EQ(credits->mHoldTimer, HSCredits::kHoldTime);
        for (int f = 0; f < 20; f++)
            frame();
        EXPECT_EQ(alpha(), 255); // held
        EXPECT_FALSE(credits->mShowing);
        for (int f = 0; f < 15; f++)
            frame();
        EXPECT_EQ(alpha(), 0); // faded out
        EXPECT_EQ(label("creditTitle")->GetColor().alpha, 0);
        EXPECT_FALSE(ended());
    }
    frame();
    EXPECT_TRUE(ended());
    EXPECT_EQ(application()->mSessionType, SESSIONTYPE_NONE);
    EXPECT_EQ(application()->mSessionNumber, -1);
}

// The names open with two line breaks, are 240 units wide and centred on (128, 122); the title
// sits over them a quarter of its height higher, or, without names, ends at the screen's middle.
TEST_F(HSCreditsTest, TheTitleSitsInTheBlankLinesThatOpenTheNames)
{
    start(kThreeElements);
    frame();
    HFLabel* names = label("creditNames");
    HFLabel* heading = label("creditTitle");
    const unsigned short* newline = HFSubTitle::getinstance()->GetUnicodeFromID("_NEWLINE");
    std::vector<unsigned short> expected;
    for (const char* part : {"", "Ada", "Bea"}) {
        expected.push_back(newline[0]);
        for (const char* c = part; *c != 0; c++)
            expected.push_back(*c);
    }
    expected.push_back(0);
    EXPECT_EQ(std::vector<unsigned short>(names->GetText(), names->GetText() + expected.size()), expected);
    EXPECT_EQ(names->GetWidth(), 240.0f);
    EXPECT_EQ(names->GetX(), 8.0f);
    HFFont::getinstance()->SetFontSize(zt_string("MenuFont"), 11.0f, 12.57f);
    EXPECT_EQ(names->GetHeight(), HFFont::getinstance()->GetHeightText(zt_string("MenuFont"), names->GetText(), 240));
    EXPECT_FLOAT_EQ(names->GetY() + names->GetHeight() / 2.0f, 122.0f);
    EXPECT_EQ(heading->GetX(), 8.0f);
    EXPECT_FLOAT_EQ(heading->GetY(), names->GetY() - heading->GetHeight() / 4.0f);

    for (int f = 0; f < 51; f++)
        frame();
    ASSERT_EQ(title(), "CITAUTHO");
    EXPECT_EQ(heading->GetX(), 8.0f);
    EXPECT_FLOAT_EQ(heading->GetY() + heading->GetHeight(), 128.0f);
}

// A released while an element fades in turns the fade's remaining time into its fade-out; while
// it is held, the fade-out starts at the next frame. B leaves for the main menu at once.
TEST_F(HSCreditsTest, AShortensTheElementAndBLeaves)
{
    start(kThreeElements);
    frame();
    for (int f = 0; f < 4; f++)
        frame(); // 400 ms faded in
    frame("a");  // 500 ms: the 1000 ms left now fade out
    EXPECT_FALSE(credits->mShowing);
    EXPECT_EQ(credits->mFadeTimer, 1000);
    for (int f = 0; f < 9; f++)
        frame();
    EXPECT_GT(alpha(), 0);
    frame();
    EXPECT_EQ(alpha(), 0);
    frame();
    EXPECT_EQ(title(), "CITAUTHO");

    for (int f = 0; f < 15; f++)
        frame(); // faded in, now held
    ASSERT_EQ(credits->mHoldTimer, HSCredits::kHoldTime);
    frame("a");
    EXPECT_EQ(credits->mHoldTimer, 1);
    frame();
    EXPECT_FALSE(credits->mShowing);
    EXPECT_EQ(credits->mFadeTimer, HSCredits::kFadeTime);

    frame("b");
    EXPECT_TRUE(ended());
}

// An empty credits file leaves for the main menu at the first frame.
TEST_F(HSCreditsTest, CreditsWithoutElementsEndAtOnce)
{
    start(creditkey("NbOfElements", "0"));
    EXPECT_EQ(untilended(5), 1);
}

} // namespace
