// The tutorial screen: its pages read from the tutorial file and paged screenful by screenful with
// the arrows and the counter, the corner pictures and the rows they shorten, the fades in and out,
// and the last arrow that ends a tutorial shown over a dance session.
#include "game/gameplay/HSTutorialScreen.hpp"

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_localizer.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "tests/framework/zt_fonttest.hpp"
#include "tests/frontend/zt_frontendtest.hpp"

#include <filesystem>
#include <string>

namespace {

std::string tutorialkey(const std::string& name, const std::string& value)
{
    return "\"" + name + "\", \"" + value + "\", \"\"\n";
}

// Tutorial 1: two pages; the first's text (the quotation, six times over) takes more than one
// screenful, the second's fits one.
std::string twopages()
{
    std::string file = tutorialkey("Tutorial1_PageCount", "2") + tutorialkey("Tutorial1_Page1_Title", "CITAUTHO");
    for (int n = 1; n <= 6; n++)
        file += tutorialkey("Tutorial1_Page1_TextLocalized" + std::to_string(n), "CITATION");
    return file + tutorialkey("Tutorial1_Page2_TextLocalized1", "CITAUTHO");
}

class HSTutorialScreenTest : public ZtFontTest
{
protected:
    void SetUp() override
    {
        ZtFontTest::SetUp();
        HFFont::create()->InsertFont("MenuFont");
        loadsprites();
        std::filesystem::create_directories(disc.path() + "/config/Tutorial");
        HFScreenDesc desc;
        desc.mName = "PlayPage";
        screen = new HFScreen;
        screen->Create(&desc);
        zt_sys_forcetimer(100.0f);
        tutorial = new HSTutorialScreen;
    }
    void TearDown() override
    {
        delete tutorial;
        HFScreenManager::release();
        zt_sys_forcetimer(0.0f);
        zt_singleton<HSGamePlayManager>::release();
        zt_singleton<HFSubTitle>::release();
        ZtFontTest::TearDown();
    }
    // The page's background, a picture and the arrows' looks.
    void loadsprites()
    {
        const char* names[] = {"book",
                               "Hand",
                               "DPadDown",
                               "LeftArrow",
                               "LeftArrowFocused",
                               "LeftArrowPressed",
                               "MaxLeftArrow",
                               "MaxLeftArrowFocused",
                               "MaxLeftArrowPressed",
                               "LeftArrowDisabled"};
        const int count = int(sizeof(names) / sizeof(names[0]));
        std::string file = tutorialkey("SpriteCount", std::to_string(count)) + tutorialkey("TextureSize", "256") +
                           tutorialkey("TextureName", "tex");
        for (int i = 0; i < count; i++)
            file += tutorialkey("SpriteName" + std::to_string(i), names[i]) +
                    tutorialkey("Sprite" + std::to_string(i), std::to_string(16 * i) + ",0,16,16");
        disc.write("tutorial.cfg", file);
        HFSpriteSetManager::getinstance()->LoadSpriteSet("tutorial.cfg", nullptr);
    }
    void init(const std::string& file, bool inMenu, int id = 1)
    {
        disc.write("config/Tutorial/Tutorial.cfg", file);
        tutorial->Init(screen, inMenu, id);
    }
    std::string counter() const
    {
        std::string text;
        for (const unsigned short* c = tutorial->mPageCounterLabel->GetText(); *c != 0; c++)
            text += char(*c);
        return text;
    }
    bool lastarrow() const
    {
        return tutorial->mNextButton->IsVisible() &&
               std::string(tutorial->mNextButton->mStateSprites[WIDGET_UNFOCUSED].getstrbuffer()) == "MaxLeftArrow";
    }
    // A on an arrow, as its widget passes it on.
    void press(HFButton* arrow)
    {
        HSTutorialScreen::OnArrowsButtonCallback(arrow, HFEVENT_PRESSED, HFInput::WPAD_A, tutorial);
    }

    HFScreen* screen = nullptr;
    HSTutorialScreen* tutorial = nullptr;
};

// Forwards screenful by screenful to the last, whose arrow becomes the finishing one; back from
// page 2 lands on page 1's last screenful; the counter follows, the previous arrow hides on the
// first screenful.
TEST_F(HSTutorialScreenTest, ArrowsPageThroughEveryScreenful)
{
    init(twopages(), false);
    const unsigned page1Lines = unsigned(tutorial->mLines.size());
    ASSERT_GT(page1Lines, tutorial->mLinesPerPage);
    const unsigned screenfuls = (page1Lines + 7) / 8;
    EXPECT_EQ(tutorial->mPageCount, 2);
    EXPECT_EQ(counter(), "1");
    EXPECT_FALSE(tutorial->mPreviousButton->IsVisible());
    EXPECT_TRUE(tutorial->mNextButton->IsVisible());
    EXPECT_FALSE(lastarrow());
    EXPECT_EQ(std::string(tutorial->mTitleLabel->mName.getstrbuffer()), "TutorialTitleLabel");

    for (unsigned s = 1; s < screenfuls; s++)
        ASSERT_TRUE(tutorial->GoToNextPage());
    EXPECT_EQ(tutorial->mConfigPage, 1);
    EXPECT_EQ(tutorial->mLogicalPage, screenfuls - 1);
    EXPECT_TRUE(tutorial->mPreviousButton->IsVisible());
    const unsigned lastFirstLine = tutorial->mFirstLine;
    EXPECT_EQ(lastFirstLine, (screenfuls - 1) * 8);

    ASSERT_TRUE(tutorial->GoToNextPage());
    EXPECT_EQ(tutorial->mConfigPage, 2);
    EXPECT_EQ(counter(), std::to_string(screenfuls + 1));
    EXPECT_TRUE(lastarrow());
    EXPECT_FALSE(tutorial->mTitleLabel->IsVisible()) << "page 2 has no title";
    EXPECT_FALSE(tutorial->GoToNextPage());

    ASSERT_TRUE(tutorial->GoToPreviousPage());
    EXPECT_EQ(tutorial->mConfigPage, 1);
    EXPECT_EQ(tutorial->mFirstLine, lastFirstLine);
    EXPECT_EQ(tutorial->mLogicalPage, screenfuls - 1);
    EXPECT_EQ(counter(), std::to_string(screenfuls));
    EXPECT_FALSE(lastarrow());
    while (tutorial->GoToPreviousPage()) {}
    EXPECT_EQ(tutorial->mFirstLine, 0u);
    EXPECT_EQ(counter(), "1");
    EXPECT_FALSE(tutorial->mPreviousButton->IsVisible());
}

// Inside the training menu the next arrow disappears at the end instead; alone, A on it ends the
// tutorial: the session gets -1 back and the fade-out begins.
TEST_F(HSTutorialScreenTest, TheLastArrowEndsATutorialShownAlone)
{
    const std::string file =
        tutorialkey("Tutorial2_PageCount", "1") + tutorialkey("Tutorial2_Page1_TextLocalized1", "CITAUTHO");
    init(file, true, 2);
    EXPECT_FALSE(tutorial->mNextButton->IsVisible());
    EXPECT_EQ(tutorial->mLinesPerPage, 10u);
    tutorial->Reset();

    zt_singleton<HSGamePlayManager>::create()->mTutorialId = 2;
    init(file, false, 2);
    tutorial->Enter();
    EXPECT_TRUE(lastarrow());
    press(tutorial->mNextButton);
    EXPECT_EQ(zt_singleton<HSGamePlayManager>::getinstance()->mTutorialId, -1);
    EXPECT_EQ(tutorial->mTutorialState, TUTORIAL_LEAVING);
}

// Each fade takes 0.5 s of unpaused time; the state that follows starts at the next update. The
// text, title and navigator follow the fade, the background at 200 / 255 of it.
TEST_F(HSTutorialScreenTest, FadesTakeHalfASecondOfUnpausedTime)
{
    init(twopages(), false);
    tutorial->Enter();
    EXPECT_EQ(tutorial->mTutorialState, TUTORIAL_ENTERING);
    EXPECT_EQ(tutorial->mLabels[0]->GetColor().alpha, 0);
    EXPECT_TRUE(tutorial->mBackground->IsVisible());
    tutorial->Update();
    tutorial->Update();
    EXPECT_EQ(tutorial->mLabels[0]->GetColor().alpha, int(255.0f * 0.4f));
    EXPECT_EQ(tutorial->mBackground->GetColor().alpha, int(200.0f * 0.4f));
    EXPECT_EQ(tutorial->mTitleLabel->GetColor().alpha, int(255.0f * 0.4f));
    app->mIsSoftPaused = 1;
    tutorial->Update();
    app->mIsSoftPaused = 0;
    EXPECT_FLOAT_EQ(tutorial->mFadeTime, 0.2f);
    for (int f = 0; f < 3; f++)
        tutorial->Update();
    EXPECT_TRUE(tutorial->mTutorialStepDone);
    EXPECT_EQ(tutorial->mLabels[0]->GetColor().alpha, 255);
    tutorial->Update();
    EXPECT_EQ(tutorial->mTutorialState, TUTORIAL_SHOWN);

    tutorial->Exit();
    for (int f = 0; f < 5; f++)
        tutorial->Update();
    EXPECT_EQ(tutorial->mLabels[0]->GetColor().alpha, 0);
    EXPECT_EQ(tutorial->mTutorialState, TUTORIAL_LEAVING);
    tutorial->Update();
    EXPECT_EQ(tutorial->mTutorialState, TUTORIAL_HIDDEN);
}

// Corner pictures: the large layout of the last corner marked "Large" (even without its picture),
// else the small one; rows beside a picture are shortened, and moved right of a left one.
TEST_F(HSTutorialScreenTest, CornerPicturesShortenTheRowsBesideThem)
{
    const float smallP = HNUtils::GetLqdSizeFromRealWidth(90.0f);
    const float largeP = HNUtils::GetLqdSizeFromRealWidth(190.0f);
    const float W = 210.0f, X = (256.0f - W) / 2.0f;
    struct layoutcase
    {
        const char* name;
        std::string keys;
        unsigned firstRow;
        float width;
        bool movedRight;
        int drawn; // pictures used
    };
    const std::string p = "Tutorial3_Page1_";
    const layoutcase cases[] = {
        {"top left and right", tutorialkey(p + "TopLeftPicture", "Hand") + tutorialkey(p + "TopRightPicture", "Hand"),
         0, W - 2.0f * (10.0f + smallP), true, 2},
        {"top right", tutorialkey(p + "TopRightPicture", "Hand"), 0, W - 18.0f - smallP, false, 1},
        {"bottom left", tutorialkey(p + "BottomLeftPicture", "Hand"), 7, W - 18.0f - smallP, true, 1},
        {"two large: the later",
         tutorialkey(p + "TopRightPicture", "Hand") + tutorialkey(p + "TopRightPictureSize", "Large") +
             tutorialkey(p + "BottomLeftPicture", "Hand") + tutorialkey(p + "BottomLeftPictureSize", "Large"),
         2, W - 18.0f - largeP, true, 2},
        {"large without picture", tutorialkey(p + "BottomRightPictureSize", "Large"), 2, W - 18.0f - largeP, false, 0},
    };
    for (const layoutcase& c : cases) {
        SCOPED_TRACE(c.name);
        tutorial->Reset();
        init(tutorialkey("Tutorial3_PageCount", "1") + c.keys, false, 3);
        ASSERT_FALSE(tutorial->mIrregularRows.empty());
        EXPECT_EQ(tutorial->mIrregularRows.front().first, c.firstRow);
        EXPECT_FLOAT_EQ(tutorial->mIrregularRows.front().second, c.width);
        const float x = c.movedRight ? X + 10.0f + (c.width == W - 18.0f - largeP ? largeP : smallP) : X + 8.0f;
        EXPECT_FLOAT_EQ(tutorial->mLabels[c.firstRow]->GetX(), x);
        int drawn = 0;
        for (bool used : tutorial->mPictureUsed)
            drawn += used ? 1 : 0;
        EXPECT_EQ(drawn, c.drawn);
    }
    EXPECT_FALSE(tutorial->mPictures[TUTORIAL_BOTTOM_RIGHT].mVisible);
}

// Without the tutorial file nothing is shown: no page count, the navigator hidden.
TEST_F(HSTutorialScreenTest, AMissingFileShowsNoNavigator)
{
    output().clear();
    tutorial->Init(screen, false, 4);
    EXPECT_EQ(output().messagebox.front(), "File './config/Tutorial/Tutorial.cfg' not found.");
    EXPECT_EQ(tutorial->mPageCount, 0);
    EXPECT_TRUE(tutorial->mLines.empty());
    EXPECT_FALSE(tutorial->mPageCounterLabel->IsVisible());
    EXPECT_FALSE(tutorial->mNextButton->IsVisible());
    EXPECT_FALSE(tutorial->mPreviousButton->IsVisible());
    EXPECT_FALSE(tutorial->GoToPreviousPage());
}

// Another tutorial in the menu is shown from its first page at once.
TEST_F(HSTutorialScreenTest, ANewTutorialIdStartsShownOnItsFirstPage)
{
    init(twopages() + tutorialkey("Tutorial5_PageCount", "1") +
             tutorialkey("Tutorial5_Page1_TextLocalized1", "CITAUTHO"),
         true);
    tutorial->GoToNextPage();
    tutorial->UpdateWithNewTutorialId(5);
    EXPECT_EQ(tutorial->mTutorialState, TUTORIAL_SHOWN);
    EXPECT_EQ(tutorial->mPageCount, 1);
    EXPECT_EQ(tutorial->mConfigPage, 1);
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(tutorial->mLabels[0]->GetText(), tutorial->mLines[0]);
}

// The inline pictures shown are those of the screenful shown: paging forwards, onto the next
// tutorial page and back, and after Reset and a new Init that starts again on the first screenful.
TEST_F(HSTutorialScreenTest, InlinePicturesFollowTheScreenfulShown)
{
    // A picture tag every 40 words: pictures on several screenfuls of page 1, one on page 2.
    std::u16string text;
    for (int word = 0; word < 200; word++)
        text += word % 40 == 0 ? u"~DPA~ " : u"step ";
    HFSubTitle::getinstance();
    auto settext = [](const char* id, const char16_t* value) {
        zt_localizer_setunicode(zt_localizer_getnamedid(id), reinterpret_cast<const unsigned short*>(value));
    };
    settext("FB_PERFE", text.c_str());
    settext("FB_GOOD_", u"then ~DPA~");
    const std::string file = tutorialkey("Tutorial6_PageCount", "2") +
                             tutorialkey("Tutorial6_Page1_TextLocalized1", "FB_PERFE") +
                             tutorialkey("Tutorial6_Page2_TextLocalized1", "FB_GOOD_");
    // Every picture is visible exactly when it belongs to the screenful shown.
    auto onlyshown = [this]() {
        for (const PageIcon& icon : tutorial->mIcons)
            if ((icon.mImage->IsVisible() != 0) != (icon.mPage == tutorial->mLogicalPage))
                return false;
        return true;
    };
    init(file, true, 6);
    tutorial->Enter();
    ASSERT_GT(tutorial->mIcons.size(), 2u);
    ASSERT_GT(tutorial->mIcons.back().mPage, 0u);
    EXPECT_TRUE(onlyshown());
    while (tutorial->mConfigPage == 1) {
        ASSERT_TRUE(tutorial->GoToNextPage());
        EXPECT_TRUE(onlyshown()) << "screenful " << tutorial->mLogicalPage;
    }
    ASSERT_EQ(tutorial->mIcons.size(), 1u);
    ASSERT_TRUE(tutorial->GoToPreviousPage());
    EXPECT_GT(tutorial->mLogicalPage, 0u);
    EXPECT_TRUE(onlyshown());
    ASSERT_TRUE(tutorial->GoToPreviousPage());
    EXPECT_TRUE(onlyshown());

    tutorial->Reset();
    init(file, true, 6);
    tutorial->Enter();
    EXPECT_EQ(tutorial->mLogicalPage, 0u);
    EXPECT_TRUE(onlyshown());
}

} // namespace
