// The advance button: its eased move with the add-ons following, the fade of the whole button,
// the label add-on's fade and pulse, the blinking sprite, the text buffer's bound and the
// add-ons' ownership.
#include "game/minigame/HNAdvanceButton.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/HFApp.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "tests/frontend/zt_textboxtest.hpp"

namespace {

const unsigned short kLesson[] = {'L', 'e', 's', 's', 'o', 'n', 0};

class HNAdvanceButtonTest : public ZtTextBoxTest
{
protected:
    void SetUp() override
    {
        ZtTextBoxTest::SetUp();
        button = new HNAdvanceButton;
        HFButtonDesc desc;
        desc.mName = "Row";
        desc.mPosition = {0.0f, 50.0f, 12.0f};
        desc.mSize = {64.0f, 16.0f};
        desc.mUnfocusedSpriteName = "Off";
        desc.mFontName = "MenuFont";
        desc.mFontSize = {8.0f, 12.0f};
        desc.mText = kLesson;
        ASSERT_EQ(button->Create(&desc), 1);
        button->InitForSingleScreen(screen);
        screen->AddWidget(button);
        button->mOutPosition = {0.0f, 50.0f};
        button->mInPosition = {100.0f, 50.0f};
    }
    void TearDown() override
    {
        screen->RemoveWidget(button);
        delete button;
        ZtTextBoxTest::TearDown();
    }
    // A "new" tag on the screen, handed to the button as its label add-on.
    HFLabel* tag(zt_vector2d offset, bool visible)
    {
        HFLabelDesc desc;
        desc.mName = "New";
        desc.mFontName = "MenuFont";
        desc.mText = kLesson;
        auto* label = new HFLabel;
        label->Create(&desc);
        screen->AddWidget(label);
        button->AddButtonAddons(label, offset, visible);
        return label;
    }

    HNAdvanceButton* button = nullptr;
};

// 100 units from its target at 16 ms a frame the button moves 8 units a frame while the eased
// step is larger, then ever less, and lands exactly on the target; its add-ons go with it.
TEST_F(HNAdvanceButtonTest, TheButtonMovesInAtMostEightUnitsAFrame)
{
    zt_sys_forcetimer(16.0f);
    button->AddButtonAddons("Medal", {-10.0f, 2.0f}, 12.0f, true, Color(255, 255, 255, 255));
    HFLabel* label = tag({70.0f, 0.0f}, true);
    button->AddFlashingSprite("Off", {5.0f, 5.0f}, 1.0f, true);

    g_pApp->mIsSoftPaused = 1;
    button->MoveInOrOut(true);
    EXPECT_FLOAT_EQ(button->GetX(), 0.0f);
    g_pApp->mIsSoftPaused = 0;

    std::vector<float> steps;
    for (int frame = 0; frame < 100 && (frame == 0 || button->mIsMoving); frame++) {
        const float before = button->GetX();
        button->MoveInOrOut(true);
        steps.push_back(button->GetX() - before);
        if (button->mIsMoving) {
            EXPECT_FLOAT_EQ(button->GetY(), 50.0f);
            EXPECT_NEAR(button->mAddonPictures[0].GetCenterPosition().x, button->GetX() - 10.0f, 1e-3f);
            EXPECT_NEAR(label->GetX(), button->GetX() + 70.0f, 1e-3f);
        }
    }
    ASSERT_FALSE(button->mIsMoving);
    EXPECT_FLOAT_EQ(button->GetX(), 100.0f);
    EXPECT_FLOAT_EQ(button->mMoveTotal, 0.0f);
    EXPECT_NEAR(button->mFlashingSprite->GetCenterPosition().x, 105.0f, 1e-3f);
    ASSERT_GT(steps.size(), 7u);
    for (size_t i = 0; i < 5; i++)
        EXPECT_FLOAT_EQ(steps[i], 8.0f) << i;
    for (size_t i = 6; i + 1 < steps.size(); i++) {
        EXPECT_LT(steps[i], steps[i - 1]) << i;
        EXPECT_GE(steps[i], 0.5f) << i;
    }
}

// A fade speed of 2 changes the alpha by 600 a second, children and add-ons together, and stops
// at the end; the fade counts as finished at 255 and below 1.
TEST_F(HNAdvanceButtonTest, TheWholeButtonFades)
{
    button->AddButtonAddons("Medal", {0.0f, 0.0f}, 12.0f, true, Color(10, 20, 30, 255));
    HFLabel* label = tag({0.0f, 0.0f}, true);
    struct tcase
    {
        bool in;
        float speed;
        std::vector<int> alphas; // after each frame of 100 ms
    };
    const tcase cases[] = {
        {true, 2.0f, {60, 120, 180, 240, 255, 255}},
        {false, 1.0f, {225, 195, 165, 135, 105, 75, 45, 15, 0, 0}},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.in ? "in" : "out");
        button->InitFade(c.in, c.speed);
        EXPECT_EQ(button->GetAlpha(), c.in ? 0 : 255);
        for (int expected : c.alphas) {
            button->FadeBySpeed();
            EXPECT_EQ(button->GetAlpha(), expected);
            EXPECT_EQ(button->GetLabelWidget()->GetColor().alpha, expected);
            EXPECT_EQ(button->mAddonPictures[0].GetAlpha(), expected);
            EXPECT_EQ(label->GetColor().alpha, expected);
            EXPECT_EQ(button->IsFadeFinished(), expected == 255 || expected == 0);
        }
    }
    forgetglyphs();
    button->mAddonPictures[0].Render();
    EXPECT_EQ(lastshading().blue, 30);

    g_pApp->mIsSoftPaused = 1;
    button->InitFade(true, 2.0f);
    button->FadeBySpeed();
    EXPECT_EQ(button->GetAlpha(), 0);
    g_pApp->mIsSoftPaused = 0;
}

// The label add-on fades linearly over its seconds: out it ends hidden, in it ends opaque and
// shown; its size pulses about 14 x 16 with the owner's time.
TEST_F(HNAdvanceButtonTest, TheLabelAddonFadesAndPulses)
{
    zt_sys_forcetimer(125.0f);
    HFLabel* label = tag({0.0f, 0.0f}, true);
    struct tcase
    {
        bool in;
        std::vector<int> alphas; // after each Update of 125 ms of a 0.5 s fade
        bool visibleAtEnd;
    };
    const tcase cases[] = {
        {false, {191, 127, 63, 63}, false},
        {true, {63, 127, 191, 255}, true},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.in ? "in" : "out");
        button->FadeAddons(c.in, 0.5f);
        for (int expected : c.alphas) {
            button->Update();
            EXPECT_EQ(label->GetColor().alpha, expected);
            EXPECT_EQ(label->GetColor().red, 255);
        }
        EXPECT_EQ(label->IsVisible() != 0, c.visibleAtEnd);
        EXPECT_FLOAT_EQ(button->mLabelFadeDuration, 0.0f);
    }

    button->IncrementLabelElapse(0.0f);
    button->Update();
    EXPECT_FLOAT_EQ(label->GetCurrentCharSize().x, 17.0f);
    EXPECT_FLOAT_EQ(label->GetCurrentCharSize().y, 19.0f);
    button->IncrementLabelElapse(4096.0f / 60.0f); // half a turn
    button->Update();
    EXPECT_NEAR(label->GetCurrentCharSize().x, 11.0f, 0.01f);
    EXPECT_NEAR(label->GetCurrentCharSize().y, 13.0f, 0.01f);
}

// The blinking sprite starts invisible and is at full blink half a turn of its phase later; it
// does not blink in the hiding phase 8, nor on a disabled button, and nothing is drawn while
// the game is paused.
TEST_F(HNAdvanceButtonTest, TheFlashingSpriteBlinks)
{
    button->AddButtonAddons("Medal", {0.0f, 0.0f}, 12.0f, true, Color(255, 255, 255, 255));
    button->AddFlashingSprite("Off", {0.0f, 0.0f}, 3.0f, true);
    ASSERT_NE(button->mFlashingSprite, nullptr);
    EXPECT_NEAR(button->mFlashingSprite->GetWidth(), 120.0f, 1e-3f);
    EXPECT_NEAR(button->mFlashingSprite->GetHeight(), 20.0f, 1e-3f);

    button->mFlashPhase = -20.0f; // a 100 ms frame adds 20
    button->RenderAll(4);
    EXPECT_EQ(button->mFlashingSprite->GetAlpha(), 0);
    button->mFlashPhase = 4096.0f / 60.0f - 20.0f;
    button->RenderAll(4);
    EXPECT_GE(button->mFlashingSprite->GetAlpha(), 253);
    EXPECT_EQ(button->mAddonPictures[0].GetDisplayedAlpha(), 255);

    const float phase = button->mFlashPhase;
    button->RenderAll(8);
    EXPECT_FLOAT_EQ(button->mFlashPhase, phase);
    button->SetEnabled(0);
    button->RenderAll(4);
    EXPECT_FLOAT_EQ(button->mFlashPhase, phase);
    button->SetEnabled(1);

    HNAdvanceButton quiet;
    quiet.AddButtonAddons("Medal", {0.0f, 0.0f}, 12.0f, true, Color(255, 255, 255, 255));
    quiet.AddFlashingSprite("Off", {0.0f, 0.0f}, 3.0f, true);
    g_pApp->mIsSoftPaused = 1;
    quiet.RenderAll(4);
    EXPECT_FLOAT_EQ(quiet.mFlashPhase, 0.0f);
    EXPECT_EQ(quiet.mAddonPictures[0].GetDisplayedAlpha(), 0);
    g_pApp->mIsSoftPaused = 0;
    quiet.SetAdvanceVisible(false);
    quiet.RenderAll(4);
    EXPECT_EQ(quiet.mAddonPictures[0].GetDisplayedAlpha(), 0);
    EXPECT_FLOAT_EQ(quiet.mFlashPhase, 0.0f);
}

// Texts longer than the buffer are cut to 99 units; a text ID is kept with its text.
TEST_F(HNAdvanceButtonTest, ButtonTextsFitTheBuffer)
{
    struct tcase
    {
        size_t length;
        size_t shown;
    };
    for (const tcase& c : {tcase{4, 4}, tcase{99, 99}, tcase{100, 99}, tcase{150, 99}}) {
        SCOPED_TRACE(c.length);
        std::u16string text(c.length, u'x');
        button->ChangeButtonText(U(text.c_str()));
        EXPECT_EQ(Narrow(button->GetText()), std::string(c.shown, 'x'));
        EXPECT_EQ(button->GetText(), button->mTextBuffer);
    }
    button->ChangeButtonText("GUI_LOAD");
    EXPECT_EQ(Narrow(button->GetText()), "Loading");
    EXPECT_TRUE(button->mTextId == "GUI_LOAD");
}

// The button owns its label add-on: removing the add-ons or deleting the button takes it off
// the screen. Visibility and tint reach the add-ons.
TEST_F(HNAdvanceButtonTest, AddonsBelongToTheButton)
{
    const int widgets = screen->GetNbWidgets();
    tag({0.0f, 0.0f}, true);
    button->AddButtonAddons("Medal", {4.0f, 0.0f}, 12.0f, false, Color(255, 255, 255, 255));
    button->AddButtonAddons("", {4.0f, 0.0f}, 12.0f, true, Color(255, 255, 255, 255));
    button->AddFlashingSprite("", {0.0f, 0.0f}, 1.0f, true);
    EXPECT_EQ(button->mAddonPictures.size(), 1u);
    EXPECT_EQ(button->mAddonPictures[0].GetAlpha(), 0);
    EXPECT_EQ(button->mFlashingSprite, nullptr);
    EXPECT_EQ(screen->GetNbWidgets(), widgets + 1);

    button->SetColor(Color(1, 2, 3, 200));
    forgetglyphs();
    button->mAddonPictures[0].Render();
    EXPECT_EQ(lastshading().green, 2);
    EXPECT_EQ(button->GetImageWidget()->GetColor().green, 2);
    button->SetAdvanceVisible(false);
    EXPECT_FALSE(button->IsVisible());
    EXPECT_FALSE(button->mLabelAddon->IsVisible());
    EXPECT_FALSE(button->mAddonPictures[0].mVisible);

    button->MoveLabelAddons({3.0f, 0.0f});
    EXPECT_NEAR(button->mAddonPictures[0].GetCenterPosition().x, 7.0f, 1e-3f);

    button->RemoveAllAddons();
    EXPECT_EQ(button->mLabelAddon, nullptr);
    EXPECT_TRUE(button->mAddonPictures.empty() && button->mAddonOffsets.empty());
    EXPECT_EQ(screen->GetNbWidgets(), widgets);

    auto* other = new HNAdvanceButton;
    other->InitForSingleScreen(screen);
    auto* label = new HFLabel;
    HFLabelDesc desc;
    desc.mText = kLesson;
    label->Create(&desc);
    screen->AddWidget(label);
    other->AddButtonAddons(label, {0.0f, 0.0f}, true);
    other->AddFlashingSprite("Off", {0.0f, 0.0f}, 1.0f, true);
    delete other;
    EXPECT_EQ(screen->GetNbWidgets(), widgets);
}

} // namespace
