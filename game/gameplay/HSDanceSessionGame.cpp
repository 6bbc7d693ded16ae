/*
 * Carries a dance session from its play page to its ranking page and out to the next game state,
 * with the pause page beside them. Scores are summed in mScore until RecordScoreAndShowRanking
 * turns them into the final score; leaving the ranking page then names the next state. The pause
 * buttons only clear the pause flags or leave the session, while ManagePause swaps the screens and
 * halts or resumes the rhythm game. mNextGameState is shared by both ways out and must be set
 * before either leaves.
 */
#include "game/gameplay/HSDanceSessionGame.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/level/zt_base.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HNBalanceBoard.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/gameplay/HSGamePlayRhythm.hpp"
#include "game/progress/HSProfileManager.hpp"

namespace {

constexpr const char kPlayPage[] = "PlayPage";
constexpr const char kRankingPage[] = "Ranking";
// A on the button that the D-pad focus rests on.
constexpr int kFocusedA = 95;

HSGamePlayManager* session() { return zt_singleton<HSGamePlayManager>::getinstance(); }

HSProfile* profile() { return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile(); }

HFScreenManager* screens() { return HFScreenManager::getinstance(); }

// The rhythm game stands still while the pause page is open; the other gameplays read the pause
// flags themselves.
void pauserhythm(bool paused)
{
    HSGamePlayManager* manager = session();
    if (manager->mState != GAMEPLAY_STATE_MAIN_RHYTHM || manager->mMainRhythm == nullptr)
        return;
    if (paused)
        manager->mMainRhythm->Pause(false);
    else
        manager->mMainRhythm->Resume(false);
}

} // namespace

// The next state starts as the one the pause page returns to, until the ranking page names
// another. The pause structure is copied, but not the strings it points to; they and the memory
// label must outlive the mini-game, as the destructor still reads the label.
HSDanceSessionGame::HSDanceSessionGame(HFMiniGame::ePlayerConf conf, RankingType ranking, const tsessionpause& pause,
                                       const char* memoryLabel)
    : HSGameState(conf), mNextGameState(pause.returnState), mRanking(ranking), mPause(pause),
      mMemoryLabel(memoryLabel), mStartMemory(zt_lowmem::getused())
{
    // The callback is static, so it gets this object as its owner and casts it back.
    mRanking.SetLeaveCallBack(OnRankingLeave, this);
}

HSDanceSessionGame::~HSDanceSessionGame()
{
    // The manager is looked up with find and tested, so the mini-game can also be destroyed when
    // there is no manager.
    if (HSGamePlayManager* manager = zt_singleton<HSGamePlayManager>::find())
        manager->ReleaseEntities();
    // Reported after the entities are released, so that they do not count as memory kept.
    HFUtils::LogMemUsage(int(mStartMemory), mMemoryLabel);
}

// The trainer's hint waits off the screen until the session has something to say.
void HSDanceSessionGame::CreateStatePlayPage()
{
    mPlayPage = HNUtils::NewScreen(kPlayPage);
    HFLabelDesc desc = HNUtils::LabelDesc("TrainerHint", nullptr, "BriefingFont", {14.0f, 16.0f}, 0);
    // The screen is 256 units each way, so 300 lies beyond its edge on both axes.
    desc.mPosition = zt_vector3d(300.0f, 300.0f, zt_driver::getznearlimit() + 10.0f);
    HNUtils::AddLabel(mPlayPage, desc);
}

void HSDanceSessionGame::CreateRankingPage(const char* titleTextId)
{
    mRankingPage = new HFScreen;
    mRanking.CreateRankingPage(*mRankingPage, *this, titleTextId);
}

void HSDanceSessionGame::InitBackGroundPicture()
{
    mPauseBackground.SetSprite("PauseMenu");
    mPauseBackground.mVisible = false;
    // A side of 290 centred on 128 runs from -17 to 273, past both edges of the screen.
    mPauseBackground.ScaleProportionnallyToLqdSize(290.0f, 290.0f);
    mPauseBackground.SetCenterPosition({128.0f, 128.0f});
    mPauseBackground.SetZOrder(zt_driver::getznearlimit() + 2.0f);
    mPauseBackground.SetAlpha(255);
}

void HSDanceSessionGame::CreatePauseMenu()
{
    // The positions given here are provisional: a button's size is known only once it is created,
    // and MoveTo then places it.
    CreatePauseButton(kResumeButton, mPause.resumeName, "RESUMEBT", 80.0f, 100.0f);
    CreatePauseButton(kReturnButton, mPause.returnName, mPause.returnTextId, 110.0f, 110.0f);
    HFButton& resume = mPauseButtons[kResumeButton];
    HFButton& back = mPauseButtons[kReturnButton];
    // The resume button's bottom edge sits at 100 and the return button starts 25 below it, at
    // 125, whatever the height of the sprites.
    resume.MoveTo(128.0f - resume.GetWidth() / 2.0f, 100.0f - resume.GetHeight());
    back.MoveTo(128.0f - back.GetWidth() / 2.0f, resume.GetY() + resume.GetHeight() + 25.0f);
}

void HSDanceSessionGame::CreatePauseButton(int index, const char* name, const char* textId, float x, float y)
{
    HFButtonDesc desc = PauseButtonDesc(name, textId);
    desc.mPosition = zt_vector3d(x, y, zt_driver::getznearlimit());
    HFButton& button = mPauseButtons[index];
    button.Create(&desc);
    button.SetWidgetCallBack(OnButtonPauseCallback, this);
}

int HSDanceSessionGame::GetReturnInPauseAfterHomeMenu()
{
    const GamePlayManager_state state = session()->mState;
    return state == GAMEPLAY_STATE_MAIN_RHYTHM || state == GAMEPLAY_STATE_SPECIAL ? 1 : 0;
}

bool HSDanceSessionGame::TutorialShown() const
{
    return session()->mTutorialScreen.mTutorialState != TUTORIAL_HIDDEN;
}

void HSDanceSessionGame::RecordScoreAndShowRanking(bool showRequirement)
{
    // mLevel must name the session's level by now, since both the stored score and the ranking
    // page use it. The medal is asked for this session's score, not for the stored best, so a
    // weaker repeat shows its own medal.
    mFinalScore = mScore.CalculateFinalScore();
    HSProfile* player = profile();
    player->SetScoreAndUpdateLocation(mLevel, mFinalScore);
    mRanking.DisplayRanking(player->GetMedalWithScore(mFinalScore), mLevel, mScore, showRequirement);
    SetStartingScreen(zt_string(kRankingPage));
}

void HSDanceSessionGame::ShowPointerForPages()
{
    SetCursorVisible(true);
    zt_singleton<HNParticle2dManager>::getinstance()->SetParticle2dPointerEmitterActive(true);
}

void HSDanceSessionGame::OnRankingLeave(GameState next, void* owner)
{
    auto* game = static_cast<HSDanceSessionGame*>(owner);
    // The state is stored before leaving, because the exit hands on whatever mNextGameState holds.
    game->mNextGameState = next;
    game->LeaveForMiniGame();
}

void HSDanceSessionGame::ExitToMiniGame()
{
    // A state past GAMESTATE_CREDITS is not handed on: there is no switch and the level is not
    // quit.
    if (mNextGameState > GAMESTATE_CREDITS)
        return;
    HSGameSwitch::SetMiniGame(mNextGameState, mNextSessionType, mNextSessionNumber);
    // A mini-game that was never loaded has no level to quit.
    if (mBase != nullptr)
        mBase->setflagquit(0);
}

// The pause page never keeps the buttons, which belong to the mini-game: both leave it whatever
// the tutorial did while the game was paused.
void HSDanceSessionGame::ManagePause(bool paused)
{
    HFButton& resume = mPauseButtons[kResumeButton];
    HFButton& back = mPauseButtons[kReturnButton];
    if (paused) {
        // Remembered before the pause page is displayed, since closing the page gives this screen
        // back. It may be null, in which case nothing is hidden or restored.
        mSavedScreen = screens()->mCurrentScreen;
        mPauseScreen->AddWidget(&resume);
        if (!TutorialShown())
            mPauseScreen->AddWidget(&back);
        if (mSavedScreen != nullptr)
            mSavedScreen->Hide();
        mPauseScreen->Display();
    } else {
        mPauseScreen->RemoveWidget(&back);
        mPauseScreen->RemoveWidget(&resume);
        mPauseScreen->Hide();
        if (mSavedScreen != nullptr) {
            screens()->mCurrentScreen = mSavedScreen;
            mSavedScreen->Display();
            // Cleared so that a second close does not display the old screen again.
            mSavedScreen = nullptr;
        }
    }
    pauserhythm(paused);
}

void HSDanceSessionGame::Return()
{
    // The pause flags are lifted first, so that they do not stay set in the state that follows.
    HNUtils::SetPause(false, false);
    // Set again because the ranking callback may have replaced the constructor's value.
    mNextGameState = mPause.returnState;
    ExitToMiniGame();
    HNBalanceBoard::ResetBalanceBoardButDontDisconnect();
    HNBalanceBoard::SetActive(false);
}

bool HSDanceSessionGame::IsAButton(HFInput::eButtons button) { return button == HFInput::WPAD_A || button == kFocusedA; }

int HSDanceSessionGame::OnButtonPauseCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button,
                                              void* data)
{
    if (!IsAButton(button))
        return 1;
    auto* pressed = static_cast<HFButton*>(widget);
    // The focus follows each event that passes the key test; only a press goes on to act.
    HSMiniGameBase::ShowPauseButtonFocus(pressed, event);
    if (event != HFEVENT_PRESSED)
        return 1;
    auto* game = static_cast<HSDanceSessionGame*>(data);
    // Both buttons share this callback and are told apart by the names given in the pause
    // structure. Resuming only clears the flags and leaves the screens alone; returning is ignored
    // during a hard pause.
    const zt_string name = pressed->GetName();
    if (name == game->mPause.resumeName)
        HNUtils::SetPause(false, false);
    else if (name == game->mPause.returnName && !g_pApp->mIsHardPaused)
        game->Return();
    return 1;
}
