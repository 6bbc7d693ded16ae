/*
 * Gives a mini-game its pause screen and swaps the shared pointer between the mini-game's look and
 * the standard one around the pause. Opening the pause saves the pointer in the mSavedCursor
 * members and then standardises it; closing restores it and refills those members with the
 * standard look. A list common to all mini-games holds the release functions that the destructor
 * runs.
 */
#include "game/minigame/HSMiniGameBase.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HNUtils.hpp"

namespace {

// Sprites of the standard pointer, by CURSOR_STATE.
constexpr const char* kDefaultCursorSprites[HFCursor::kStateCount] = {"Pointer", "PointerFocus", "Pointer",
                                                                      "PointerClicked"};
constexpr float kPauseTitleY = 80.0f;

HFCursor* cursor() { return HFCursor::getinstance(); }

// A function-local static is built at the first call, so a release can be registered even during
// static initialization.
std::vector<void (*)()>& managerreleases()
{
    static std::vector<void (*)()> releases;
    return releases;
}

} // namespace

HSMiniGameBase::HSMiniGameBase(HFMiniGame::ePlayerConf conf) : HFMiniGame(conf) { ResetCursor(); }

HSMiniGameBase::~HSMiniGameBase()
{
    // The list is not cleared, so the next mini-game to go runs the same releases again. A release
    // must not register a new one, because push_back could move the elements being walked here.
    for (void (*release)() : managerreleases())
        release();
}

void HSMiniGameBase::AddManagerRelease(void (*release)())
{
    std::vector<void (*)()>& releases = managerreleases();
    if (std::find(releases.begin(), releases.end(), release) == releases.end())
        releases.push_back(release);
}

void HSMiniGameBase::Update()
{
    HFMiniGame::Update();
    // Comes after the base update and in every paused frame, so a pointer hidden during that
    // update is shown again.
    if (g_pApp->IsPaused())
        cursor()->SetVisible(1);
}

void HSMiniGameBase::DisplayPause(bool show)
{
    if (show) {
        // Saving comes before the standard look is set, or that look would be saved instead. For
        // the same reason the pause must be closed before it is opened again.
        StorePreviousCursor();
        SetToDefaultCursor();
        SetObjectMenuVisible(true);
        return;
    }
    // The restore must precede ResetCursor, which overwrites the saved look. The size comes after
    // both, from the sprite just restored.
    SetToPreviousCursor();
    ResetCursor();
    AdjustCursorDimensions();
    SetObjectMenuVisible(false);
    // The pause screen keeps the title; the mini-game only forgets it.
    mPauseTitle = nullptr;
}

void HSMiniGameBase::CreateGUIScreen()
{
    mPauseScreen = HNUtils::NewScreen("Game_HUD_Pause");

    // At the depth of the near limit, the default.
    HFLabelDesc labelDesc = HNUtils::LabelDesc("Pause", "PAUSE___", "MenuFont", {18.0f, 18.0f}, 0);
    HFLabel* title = HNUtils::NewLabel(labelDesc);
    // Centred on x 128: a label 60 wide starts at 98.
    title->MoveTo(128.0f - title->GetWidth() / 2.0f, kPauseTitleY);
    mPauseScreen->AddWidget(title);
    mPauseTitle = title;
    // Called last, so that the override finds mPauseScreen and its title ready.
    CreatePauseMenu();
}

HFButtonDesc HSMiniGameBase::PauseButtonDesc(const char* name, const char* textId)
{
    return HNUtils::TextButtonDesc(name, textId, "MenuFont", kPauseFontSize);
}

void HSMiniGameBase::ShowPauseButtonFocus(HFButton* button, HFEventType event)
{
    if (event == HFEVENT_ENTER)
        button->SetFontSize(kPauseFocusFontSize);
    else if (event == HFEVENT_LEAVE)
        button->SetFontSize(kPauseFontSize);
}

void HSMiniGameBase::AddBButtonHint(HFScreen* screen, const char* textId)
{
    const float depth = zt_driver::getznearlimit() + 2.0f;
    HFImage* image = HNUtils::AddImage(screen, "BButton", "BButton", {13.0f, 231.0f, depth}, {9.5f, 15.0f});
    HFLabelDesc desc = HNUtils::LabelDesc("buttonBLabel", textId, "MenuFont", {10.0f, 11.5f}, 0);
    HFLabel* label = HNUtils::NewLabel(desc);
    // Placed from the picture's own position and width, so a change to the picture carries the
    // label along.
    label->MoveTo(image->GetX() + image->GetWidth() + 2.0f, image->GetY() + 2.0f);
    label->SetZIndex(depth);
    screen->AddWidget(label);
}

void HSMiniGameBase::SetToDefaultCursor()
{
    HFCursor* pointer = cursor();
    pointer->SetVisible(1);
    pointer->SetEnabled(true);
    for (int state = 0; state < HFCursor::kStateCount; state++)
        pointer->SetStateSprite(static_cast<CURSOR_STATE>(state), kDefaultCursorSprites[state]);
    pointer->mCentred = false;
    pointer->SetAlpha(255);
    // Has to follow the loop above, since the size is read from the normal state's sprite.
    AdjustCursorDimensions();
}

void HSMiniGameBase::ResetCursor()
{
    for (int state = 0; state < HFCursor::kStateCount; state++)
        mSavedCursorSprites[state] = kDefaultCursorSprites[state];
    mSavedCursorCentred = false;
    mSavedCursorVisible = false;
    mSavedCursorAlpha = 255;
}

void HSMiniGameBase::StorePreviousCursor()
{
    HFCursor* pointer = cursor();
    mSavedCursorVisible = pointer->IsVisible() != 0;
    mSavedCursorEnabled = pointer->IsEnabled();
    for (int state = 0; state < HFCursor::kStateCount; state++)
        mSavedCursorSprites[state] = pointer->GetSpriteName(static_cast<CURSOR_STATE>(state));
    mSavedCursorCentred = pointer->mCentred;
    mSavedCursorAlpha = pointer->GetAlpha();
}

void HSMiniGameBase::SetToPreviousCursor()
{
    HFCursor* pointer = cursor();
    pointer->SetVisible(mSavedCursorVisible ? 1 : 0);
    pointer->SetEnabled(mSavedCursorEnabled);
    for (int state = 0; state < HFCursor::kStateCount; state++)
        pointer->SetStateSprite(static_cast<CURSOR_STATE>(state), mSavedCursorSprites[state]);
    pointer->mCentred = mSavedCursorCentred;
    pointer->SetAlpha(mSavedCursorAlpha);
}

void HSMiniGameBase::AdjustCursorDimensions()
{
    HFCursor* pointer = cursor();
    pointer->SetDimension(HNUtils::GetLqdSizeFromSprite(pointer->GetSpriteName(CURSOR_NORMAL)));
}
