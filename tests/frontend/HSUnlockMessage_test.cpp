// The unlock box: its text and icon per message type (a cutscene place outside the place table
// left out), its size for the text, and its sequence: sliding in (frozen by the pause), waiting
// for A with the A prompt, fading out, done; Exit counts only while the box waits for it.
#include "game/frontend/HSUnlockMessage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFImage.hpp"
#include "tests/frontend/zt_textboxtest.hpp"

namespace {

class HSUnlockMessageTest : public ZtTextBoxTest
{
protected:
    void SetUp() override
    {
        ZtTextBoxTest::SetUp();
        std::string set = key("SpriteCount", "4") + key("TextureSize", "256") + key("TextureName", "MenuFont");
        const char* sprites[][2] = {{"whiteBack", "0,160,16,16"},
                                    {"infoIconUnlock", "16,160,16,16"},
                                    {"rewardIconUnlock", "32,160,16,16"},
                                    {"AButton", "48,160,16,16"}};
        for (int k = 0; k < 4; k++)
            set += key("SpriteName" + std::to_string(k), sprites[k][0]) +
                   key("Sprite" + std::to_string(k), sprites[k][1]);
        disc.write("unlock.cfg", set);
        HFSpriteSetManager::getinstance()->LoadSpriteSet("unlock.cfg", nullptr);
        zt_testcapture().clear();
    }
    void TearDown() override
    {
        delete box;
        g_pApp->mIsSoftPaused = 0;
        ZtTextBoxTest::TearDown();
    }

    static std::u16string text16(const unsigned short* text)
    {
        std::u16string s;
        for (; text != nullptr && *text != 0; text++)
            s += static_cast<char16_t>(*text);
        return s;
    }
    static std::u16string localized(const char* id)
    {
        return text16(HFSubTitle::getinstance()->GetUnicodeFromID(id));
    }
    static std::u16string message(int type, int location = LOCATION_NONE, int value = 0)
    {
        UnlockMessageInformation info;
        info.mType = static_cast<UnlockMessageType>(type);
        info.mLocation = static_cast<UnlockableLocation>(location);
        info.mValue = value;
        zt_string text = HSUnlockMessage::GetTextDependOnMessageInfo(info);
        return text16(text.getunicodebuffer());
    }
    // The width of a text in the box's font (MenuFont at 12 x 12).
    static float boxwidth(const char16_t* text)
    {
        HFFont::getinstance()->SetFontSize(zt_string("MenuFont"), 12.0f, 12.0f);
        return HFFont::getinstance()->GetUnicodeTextPixelSize(zt_string("MenuFont"), U(text));
    }
    // A box set up as its owners do, for a text, and entered.
    void enter(const char* text, int type = MESSAGE_SHOW)
    {
        box = new HSUnlockMessage;
        box->Init(screen, zt_string(text));
        box->SetVisible(false);
        box->SetImageDependOnType(HSUnlockMessage::GetImageType(type));
        box->Enter(screen);
        box->SetVisible(true);
    }
    // One frame: the screen moves its widgets, then the box takes its step.
    void frame()
    {
        screen->Update();
        box->Update();
    }
    // Frames until the box is in the state; how many it took (-1: not within 50).
    int framesuntil(UnlockMessageState state)
    {
        for (int n = 1; n <= 50; n++) {
            frame();
            if (box->mState == state)
                return n;
        }
        return -1;
    }
    HFWidget* prompt() { return screen->GetWidgetByName(zt_string("AButton")); }

    HSUnlockMessage* box = nullptr;
};

TEST_F(HSUnlockMessageTest, EachMessageTypeHasItsText)
{
    struct tcase
    {
        int type;
        int location;
        int value;
        std::u16string text;
    };
    const tcase cases[] = {
        {MESSAGE_LESSONS, LOCATION_NONE, 1, localized("UNLTRAIN") + u" 1 " + localized("TRAININ_")},
        {MESSAGE_LESSONS, LOCATION_NONE, 2, localized("UNLTRAIN") + u" 2 " + localized("TRAININ+")},
        {MESSAGE_LESSONS, LOCATION_NONE, 12, localized("UNLTRAIN") + u" 12 " + localized("TRAININ+")},
        {MESSAGE_SHOW, LOCATION_NONE, 0, localized("UNLSHOW_")},
        {MESSAGE_CUTSCENE, LOCATION_THEATRE, 0, localized("UNLCUTSC") + localized("BROATHEA")},
        {MESSAGE_CUTSCENE, LOCATION_BOYS_SCHOOL, 0, localized("UNLCUTSC") + localized("BOYSCHOO")},
        {MESSAGE_CUTSCENE, LOCATION_MUNICIPAL_THEATRE, 0, localized("UNLCUTSC") + localized("MUNITHEA")},
        {MESSAGE_CUTSCENE, LOCATION_COMMUNITY_CENTRE, 0, localized("UNLCUTSC") + localized("COMMCENT")},
        {MESSAGE_CUTSCENE, LOCATION_PARK, 0, localized("UNLCUTSC") + localized("PARK____")},
        {MESSAGE_CUTSCENE, LOCATION_BRIDGE, 0, localized("UNLCUTSC") + localized("BRIDGE__")},
        {MESSAGE_CUTSCENE, LOCATION_HOME, 0, localized("UNLCUTSC") + localized("HOME____")},
        {MESSAGE_CUTSCENE, LOCATION_DANCE_SCHOOL, 0, localized("UNLCUTSC") + localized("DANCSCHO")},
        // A place outside the place table is left out, never read past the table.
        {MESSAGE_CUTSCENE, LOCATION_OUTFIT_SHOP, 0, localized("UNLCUTSC")},
        {MESSAGE_CUTSCENE, LOCATION_NONE, 0, localized("UNLCUTSC")},
        {MESSAGE_CUTSCENE, -1, 0, localized("UNLCUTSC")},
        {MESSAGE_CUTSCENE, 1000000, 0, localized("UNLCUTSC")},
        {MESSAGE_EXAM, LOCATION_NONE, 0, localized("UNLEXAM_")},
        {MESSAGE_TIME, LOCATION_NONE, 0, localized("UNLTIME_")},
        {MESSAGE_OUTFIT_IN_SHOP, LOCATION_NONE, 0, localized("VOROUTFI")},
        {MESSAGE_OUTFIT_FROM_SHOW, LOCATION_NONE, 0, localized("SHOOUTFI")},
        {MESSAGE_PIONEER, LOCATION_NONE, 0, localized("UNLPIONE")},
        {MESSAGE_BALLET_STORY, LOCATION_NONE, 0, localized("UNLSTORY")},
        {MESSAGE_DISCIPLINE_ABILITY, LOCATION_NONE, 0, localized("UNLDABIL")},
        {MESSAGE_FINESSE_ABILITY, LOCATION_NONE, 0, localized("UNLFABIL")},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.location));
        EXPECT_EQ(message(c.type, c.location, c.value), c.text);
        EXPECT_TRUE(zt_testcapture().messagebox.empty());
        // Every text exists in the text table.
        EXPECT_EQ(c.text.find(u"Can't find string"), std::u16string::npos);
    }
}

TEST_F(HSUnlockMessageTest, AnUnknownTypeIsReportedAndGivesNoText)
{
    for (int type : {static_cast<int>(MESSAGE_NONE), -1, 99}) {
        SCOPED_TRACE(type);
        zt_testcapture().clear();
        EXPECT_EQ(message(type), u"");
        ASSERT_EQ(zt_testcapture().messagebox.size(), 1u);
        EXPECT_EQ(zt_testcapture().messagebox[0], "Message type not recognize in GetTextDependOnMessageInfo ");
    }
}

TEST_F(HSUnlockMessageTest, OutfitsAndBookPagesGetTheRewardIcon)
{
    for (int type = MESSAGE_LESSONS; type <= MESSAGE_NONE; type++) {
        SCOPED_TRACE(type);
        const bool reward = type >= MESSAGE_OUTFIT_IN_SHOP && type <= MESSAGE_BALLET_STORY;
        EXPECT_EQ(HSUnlockMessage::GetImageType(type), reward ? IMAGE_REWARD : IMAGE_INFORMATION);
    }
    auto* sprites = HFSpriteSetManager::getinstance();
    for (int type : {MESSAGE_PIONEER, MESSAGE_EXAM}) {
        delete box;
        enter("News", type);
        ASSERT_NE(box->mIcon, nullptr);
        EXPECT_STREQ(box->mIcon->GetName(), "Info");
        EXPECT_EQ(box->mIcon->GetSprite(),
                  sprites->GetSprite(type == MESSAGE_PIONEER ? "rewardIconUnlock" : "infoIconUnlock"));
    }
}

// The box has as many lines as its text needs, up to five, and none for a text of five lines'
// width; its background is 16 units high a line, under the screen's middle line.
TEST_F(HSUnlockMessageTest, TheBoxFitsItsText)
{
    ASSERT_FLOAT_EQ(boxwidth(u"a"), 12.0f); // 20 characters a line
    struct tcase
    {
        const char* what;
        std::string text;
        unsigned lines;
        std::vector<std::string> shown;
    };
    const std::string a12(12, 'a'), b12(12, 'b'), c12(12, 'c');
    const tcase cases[] = {
        {"one line", "News", 1, {"News "}},
        {"two lines' width", std::string(15, 'x') + " " + std::string(10, 'y'), 2,
         {std::string(15, 'x') + " ", std::string(10, 'y') + " "}},
        // 456 units would be two lines, but no two lines hold the three words.
        {"more lines than the width says", a12 + " " + b12 + " " + c12, 3, {a12 + " ", b12 + " ", c12 + " "}},
        {"five lines' width or more", std::string(100, 'x'), 0, {}},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        delete box;
        box = new HSUnlockMessage;
        box->Init(screen, zt_string(c.text.c_str()));
        EXPECT_EQ(box->mLinesPerPage, c.lines);
        EXPECT_EQ(box->mLabels.size(), c.lines);
        ASSERT_NE(box->mBackground, nullptr);
        EXPECT_FLOAT_EQ(box->mBackground->GetHeight(), 16.0f * static_cast<float>(c.lines));
        EXPECT_FLOAT_EQ(box->mBackground->GetWidth(), 256.0f);
        EXPECT_FLOAT_EQ(box->mBackground->GetY(), 128.0f);
        EXPECT_EQ(box->mBackground->GetColor().alpha, 200);
        EXPECT_FALSE(box->mBackground->IsVisible());
        box->DisplayText(1);
        EXPECT_EQ(shown(*box), c.shown);
    }
}

// Slides in over 0.75 s with the icon appearing, waits for A as long as it takes, fades out in
// about 0.7 s once A is pressed, then is done; Exit is ignored before and after the wait.
TEST_F(HSUnlockMessageTest, TheBoxSlidesInWaitsForAAndFadesOut)
{
    enter("News");
    EXPECT_EQ(box->mState, UNLOCKMESSAGE_SLIDING_IN);
    EXPECT_FALSE(HFCursor::getinstance()->IsEnabled());
    EXPECT_FLOAT_EQ(box->mBackground->GetX(), -260.0f);
    const float centred = 128.0f - box->mLabels[0]->GetWidth() / 2.0f;
    EXPECT_FLOAT_EQ(box->mLabels[0]->GetX(), centred - 260.0f);
    EXPECT_EQ(box->mLabels[0]->GetColor().alpha, 255);
    EXPECT_EQ(box->mIcon->GetColor().alpha, 0);

    frame();
    const int iconAlpha = box->mIcon->GetColor().alpha;
    EXPECT_GT(iconAlpha, 0);
    EXPECT_LT(iconAlpha, 255);
    box->Exit(); // not waiting yet
    EXPECT_FALSE(box->mAdvance);
    EXPECT_EQ(prompt(), nullptr);

    const int slide = framesuntil(UNLOCKMESSAGE_WAITING);
    EXPECT_GE(slide, 6); // 0.75 s at 100 ms a frame, one frame gone already
    EXPECT_LE(slide, 8);
    EXPECT_TRUE(box->mWaitingForPlayer);
    EXPECT_FLOAT_EQ(box->mBackground->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(box->mLabels[0]->GetX(), centred);
    EXPECT_EQ(box->mIcon->GetColor().alpha, 255);
    ASSERT_NE(prompt(), nullptr);
    EXPECT_FLOAT_EQ(prompt()->GetX(), 230.0f);
    EXPECT_FLOAT_EQ(prompt()->GetY(), 231.0f);

    for (int n = 0; n < 30; n++)
        frame();
    EXPECT_EQ(box->mState, UNLOCKMESSAGE_WAITING);

    box->Exit();
    frame();
    EXPECT_EQ(box->mState, UNLOCKMESSAGE_FADING_OUT);
    EXPECT_FALSE(box->mWaitingForPlayer);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(screen->GetWidgetByName(zt_string("buttonALabel")), nullptr);
    EXPECT_LT(box->mTextAlpha, 255.0f);
    EXPECT_EQ(box->mBackground->GetColor().alpha, 150);
    box->Exit(); // fading: no skipping to the end
    frame();
    EXPECT_EQ(box->mState, UNLOCKMESSAGE_FADING_OUT);

    const int fade = framesuntil(UNLOCKMESSAGE_IDLE);
    EXPECT_GE(fade, 5); // 255 alpha at 375 a second
    EXPECT_LE(fade, 7);
    EXPECT_TRUE(box->mFinished);
    EXPECT_TRUE(box->mWaitingForPlayer);
    EXPECT_TRUE(HFCursor::getinstance()->IsEnabled());
    EXPECT_FALSE(box->mLabels[0]->IsVisible());
    EXPECT_EQ(box->mIcon->GetColor().alpha, 0);
    EXPECT_EQ(box->mBackground->GetColor().alpha, 0);

    // A pressed on a done box changes nothing.
    box->Exit();
    frame();
    EXPECT_EQ(box->mState, UNLOCKMESSAGE_IDLE);
    EXPECT_TRUE(box->mFinished);
}

// The darkening picture fades in to 150 over half a second on Enter and out again once A is
// pressed.
TEST_F(HSUnlockMessageTest, TheScreenDarkensWhileTheBoxShows)
{
    enter("News");
    for (int n = 0; n < 6; n++)
        box->Render();
    EXPECT_EQ(box->mFadePicture.GetDisplayedAlpha(), 150);
    ASSERT_GT(framesuntil(UNLOCKMESSAGE_WAITING), 0);
    box->Exit();
    for (int n = 0; n < 6; n++) {
        frame();
        box->Render();
    }
    EXPECT_EQ(box->mFadePicture.GetDisplayedAlpha(), 0);
}

// The pause stops the slide where it is; the slide goes on from there afterwards. The fade-out
// stands still too.
TEST_F(HSUnlockMessageTest, ThePauseFreezesTheBox)
{
    enter("News");
    frame();
    g_pApp->mIsSoftPaused = 1;
    frame(); // the screen may move its widgets once more before the box stops them
    const float x = box->mBackground->GetX();
    ASSERT_LT(x, 0.0f);
    for (int n = 0; n < 20; n++)
        frame();
    EXPECT_EQ(box->mState, UNLOCKMESSAGE_SLIDING_IN);
    EXPECT_TRUE(box->mFrozen);
    EXPECT_FLOAT_EQ(box->mBackground->GetX(), x);
    EXPECT_FLOAT_EQ(box->mLabels[0]->GetX() - box->mBackground->GetX(),
                    128.0f - box->mLabels[0]->GetWidth() / 2.0f);

    g_pApp->mIsSoftPaused = 0;
    frame();
    EXPECT_FALSE(box->mFrozen);
    EXPECT_GT(framesuntil(UNLOCKMESSAGE_WAITING), 0);
    EXPECT_FLOAT_EQ(box->mBackground->GetX(), 0.0f);

    box->Exit();
    frame();
    const float alpha = box->mTextAlpha;
    g_pApp->mIsHardPaused = 1;
    for (int n = 0; n < 20; n++)
        frame();
    g_pApp->mIsHardPaused = 0;
    EXPECT_EQ(box->mState, UNLOCKMESSAGE_FADING_OUT);
    EXPECT_FLOAT_EQ(box->mTextAlpha, alpha);
}

// The A prompt is the box's own: an A hint of the owner's page with the same names stays.
TEST_F(HSUnlockMessageTest, TheOwnersAHintOutlivesThePrompt)
{
    HFImageDesc desc;
    desc.mName = "AButton";
    desc.mSpriteName = "AButton";
    auto* owners = new HFImage;
    owners->Create(&desc);
    screen->AddWidget(owners);
    const int widgets = screen->GetNbWidgets();

    enter("News");
    ASSERT_GT(framesuntil(UNLOCKMESSAGE_WAITING), 0);
    // The background, the lines, the icon and the prompt's picture and label.
    EXPECT_EQ(screen->GetNbWidgets(), widgets + 1 + static_cast<int>(box->mLabels.size()) + 1 + 2);
    box->Exit();
    frame();
    EXPECT_EQ(prompt(), owners);
    EXPECT_EQ(screen->GetWidgetByName(zt_string("buttonALabel")), nullptr);

    // A box deleted while it waits takes its prompt, text and icon off the screen.
    delete box;
    enter("News");
    ASSERT_GT(framesuntil(UNLOCKMESSAGE_WAITING), 0);
    delete box;
    box = nullptr;
    EXPECT_EQ(screen->GetNbWidgets(), widgets);
    EXPECT_EQ(prompt(), owners);
}

} // namespace
