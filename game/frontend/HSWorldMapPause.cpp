// The world map's pause menu ("Resume", and "MainMenu" outside cutscenes) and the ending of the
// story: the zoom onto the park, the final cutscene, the citation on a black screen and the
// credits.
#include "game/frontend/HSWorldMap.hpp"

#include "engine/core/zt_driver.hpp"
#include "game/career/HSCutsceneManager.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/frontend/HSWorldMapLocation.hpp"
#include "game/progress/HSProfileManager.hpp"

namespace {

const Color kWhite(255, 255, 255, 255);
const Color kBlack(0, 0, 0, 255);
// The code of a pointer event without a button.
constexpr int kPointerButton = 95;
constexpr float kCitationWidth = 250.0f;
constexpr float kCitationDelay = 2.0f; // seconds before the citation takes A
constexpr const char kFontName[] = "MenuFont";

float nearlimit() { return zt_driver::getznearlimit(); }
HSProfile* profile() { return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile(); }
HSCutsceneManager* cutscenes() { return zt_singleton<HSCutsceneManager>::getinstance(); }
bool cutsceneplays() { return cutscenes()->mCurrentId != -1; }
HFFont* fonts() { return HFFont::getinstance(); }

// Both pause buttons: the focus look under the pointer, and their action when pressed.
int pausebuttonevent(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* pressed = dynamic_cast<HFButton*>(widget);
    if ((button != HFInput::WPAD_A && button != kPointerButton) || data == nullptr || pressed == nullptr)
        return 1;
    auto* map = static_cast<HSWorldMap*>(data);
    HSMiniGameBase::ShowPauseButtonFocus(pressed, event);
    if (event == HFEVENT_PRESSED && pressed->mName == "Resume") {
        HNUtils::SetPause(false, false);
    } else if (event == HFEVENT_PRESSED && pressed->mName == "MainMenu") {
        HNUtils::SetPause(false, false);
        map->mLeaving = true;
        map->mNextGameState = GAMESTATE_MAIN_MENU;
        map->LeaveForMiniGame();
        zt_singleton<HSProfileManager>::getinstance()->SaveAllProfiles();
    }
    return 1;
}

} // namespace

// ---- Pause menu ----

void HSWorldMap::CreatePauseMenu()
{
    CreatePauseButton(kResumeButton, "Resume", "RESUMEBT", {80.0f, 100.0f}, OnButtonPauseEvent);
    CreatePauseButton(kMainMenuButton, "MainMenu", "MAINMEBT", {110.0f, 110.0f}, OnButtonMainMenuEvent);
    HFButton& resume = mPauseButtons[kResumeButton];
    HFButton& mainMenu = mPauseButtons[kMainMenuButton];
    resume.MoveTo(128.0f - resume.GetWidth() * 0.5f, 100.0f - resume.GetHeight());
    mainMenu.MoveTo(128.0f - mainMenu.GetWidth() * 0.5f, resume.GetY() + resume.GetHeight() + 25.0f);
}

void HSWorldMap::CreatePauseButton(int index, const char* name, const char* textId, zt_vector2d position,
                                   HFWidgetCallBack callback)
{
    HFButtonDesc desc = PauseButtonDesc(name, textId);
    desc.mPosition = {position.x, position.y, nearlimit() + 1.0f};
    HFButton& button = mPauseButtons[index];
    button.Create(&desc);
    button.SetWidgetCallBack(callback, this);
    button.SetZIndex(nearlimit());
    if (HFLabel* label = button.GetLabelWidget())
        label->SetZIndex(nearlimit());
}

// The pointer is kept as it was before the pause (the mini-game base has already made it visible
// and enabled when this runs, so its saved state is the one to keep) and given back on resume.
void HSWorldMap::SetObjectMenuVisible(bool visible)
{
    HFCursor* pointer = HFCursor::getinstance();
    mPauseBackground.mVisible = visible;
    pointer->SetCurrentState(CURSOR_NORMAL);
    HFButton& resume = mPauseButtons[kResumeButton];
    HFButton& mainMenu = mPauseButtons[kMainMenuButton];
    if (visible) {
        mCursorWasEnabled = mSavedCursorEnabled;
        mCursorWasVisible = mSavedCursorVisible;
        pointer->SetVisible(1);
        pointer->SetEnabled(true);
        mPauseScreen = HFScreenManager::getinstance()->mCurrentScreen;
        if (mPauseScreen == nullptr)
            return;
        mPauseScreen->AddWidget(&resume);
        if (!cutsceneplays())
            mPauseScreen->AddWidget(&mainMenu);
        return;
    }
    pointer->SetVisible(mCursorWasVisible ? 1 : 0);
    pointer->SetEnabled(mCursorWasEnabled);
    resume.SetFontSize(kPauseFontSize);
    mainMenu.SetFontSize(kPauseFontSize);
    if (mPauseScreen == nullptr)
        return;
    mPauseScreen->RemoveWidget(&resume);
    mPauseScreen->RemoveWidget(&mainMenu);
}

int HSWorldMap::OnButtonPauseEvent(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* map)
{
    return pausebuttonevent(widget, event, button, map);
}

int HSWorldMap::OnButtonMainMenuEvent(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* map)
{
    return pausebuttonevent(widget, event, button, map);
}

void HSWorldMap::ProcessCursorFocusing()
{
    HFCursor* pointer = HFCursor::getinstance();
    HFWidget* widget = HFScreenManager::getinstance()->GetWidgetUnderPosition(pointer->GetPosition());
    if (pointer->GetCurrentState() == CURSOR_CLICKED)
        return;
    if (auto* button = dynamic_cast<HFButton*>(widget)) {
        pointer->SetCurrentState(CURSOR_FOCUS);
        button->SetFontSize(kPauseFocusFontSize);
    } else {
        pointer->SetCurrentState(CURSOR_NORMAL);
    }
}

// ---- Ending ----

// The last message box gives way to the ending: the map takes the player to the park, where the
// story's last cutscene waits.
void HSWorldMap::InitEndOfGame()
{
    if (mEndOfGame)
        return;
    DeleteFirstUnlockMessage();
    mUnlockMessageShown = false;
    mEndOfGame = true;
    mBackdrop.SetZOrder(nearlimit() + 21.0f);
    mBackdrop.SetColors(kWhite);
    if (HSWorldMapLocation* park = LocationOf(LOCATION_PARK, "InitEndOfGame")) {
        mSelectedLocation = park;
        ChooseLocation(park);
    }
}

// The first return after the park's cutscene starts the final cutscene over a backdrop that fades
// to black; the return after it shows the citation. Data without the final cutscene goes on to
// the citation at once, so that the story still ends. From the final cutscene on the map draws
// only its backdrop (and a message box, if any): the main page's title is a widget of the page,
// drawn with it, so it is hidden here, or it would come back over the citation with the band of
// the park that stays chosen.
void HSWorldMap::ReturnToWorldMapEndGame()
{
    if (mEndingStarted) {
        DisplayCitation();
        return;
    }
    mEndingStarted = true;
    mTitleZone.SetVisible(mPages[PAGE_MAIN], false);
    profile()->ResetCutSceneInfo();
    cutscenes()->Init(mPages[PAGE_MAIN]);
    cutscenes()->StartCutscene(kFinalCutscene, true);
    mBackdrop.InitFade(false, 3.0f, -1, -1);
    if (cutscenes()->mCurrentId != kFinalCutscene)
        DisplayCitation();
}

void HSWorldMap::DisplayCitation()
{
    mCitationTimer = kCitationDelay;
    mBackdrop.SetZOrder(nearlimit() + 1.0f);
    mBackdrop.mVisible = true;
    mBackdrop.InitFade(false, 1.0f, -1, -1);
    HFCursor::getinstance()->SetEnabled(false);

    HFLabel* citation = AddCitationLabel("CitationLabel", "CITATION");
    fonts()->SetFontSize(zt_string(kFontName), 14.0f, 16.0f);
    // The quotation keeps its width and wraps inside it.
    citation->mIsWrapped = 1;
    citation->SetWidth(kCitationWidth);
    citation->SetHeight(fonts()->GetHeightText(zt_string(kFontName), citation->GetText(), int(kCitationWidth)));
    citation->MoveTo(128.0f - kCitationWidth * 0.5f, 128.0f - citation->GetHeight() * 0.5f - 10.0f);

    HFLabel* author = AddCitationLabel("CitationAuthorLabel", "CITAUTHO");
    const float width = fonts()->GetUnicodeTextPixelSize(zt_string(kFontName), author->GetText());
    author->SetHeight(fonts()->GetHeightText(zt_string(kFontName), author->GetText(), int(width)));
    author->MoveTo(255.0f - width - 5.0f, citation->GetY() + citation->GetHeight() + 5.0f);
}

HFLabel* HSWorldMap::AddCitationLabel(const char* name, const char* textId)
{
    HFLabelDesc desc = HNUtils::LabelDesc(name, textId, kFontName, {14.0f, 16.0f}, 1);
    HFLabel* label = HNUtils::NewLabel(desc);
    label->SetZIndex(nearlimit() + 12.0f);
    label->SetColor(kWhite);
    mPages[PAGE_MAIN]->AddWidget(label);
    return label;
}

void HSWorldMap::UpdateEndOfGame()
{
    if (!mEndOfGame)
        return;
    if (cutscenes()->mCurrentId == kFinalCutscene && mBackdrop.IsFadeFinished())
        mBackdrop.SetColors(kBlack);
    if (mCitationTimer > 0.0f) {
        mCitationTimer -= float(zt_driver::gettimer()) / 1000.0f;
        if (mCitationTimer <= 0.0f) {
            mCitationDone = true;
            profile()->mCurrentLocation = LOCATION_NONE;
        }
    }
    if (mCitationDone && HNUtils::GetAButtonState() == HFInput::RELEASED) {
        mNextGameState = GAMESTATE_CREDITS;
        ExitToMiniGame();
    }
}
