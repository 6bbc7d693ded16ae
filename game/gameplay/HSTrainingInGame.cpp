#include "game/gameplay/HSTrainingInGame.hpp"

#include <iterator>
#include <string>

#include "engine/core/zt_lowmem.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/zt_driver.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HNBalanceBoard.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/frontend/HSProfileManager.hpp"
#include "game/frontend/HSTanzelineDefines.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/gameplay/HSGamePlayRhythm.hpp"

namespace {

constexpr const char kPlayPage[] = "PlayPage";
constexpr const char kRankingPage[] = "Ranking";
constexpr const char kResumeName[] = "ResumeTraining";
constexpr const char kReturnName[] = "MainMenuTraning";
constexpr const char kNoTitle[] = "DEFAULT_";
// A on the button that the D-pad focus rests on.
constexpr int kFocusedA = 95;
const zt_vector2d kPauseFontSize{12.0f, 14.0f};
const zt_vector2d kPauseFocusFontSize{13.0f, 15.0f};
const Color kWhite(255, 255, 255, 255);

// The lessons of one kind: how many, the profile level before the first, the message for a
// lesson outside them and their titles.
struct tlessonkind
{
    SessionType kind;
    int lessons;
    int levelBeforeFirst;
    const char* unknownLesson;
    const char* const* titles;
};

constexpr tlessonkind kLessonKinds[] = {
    {SESSIONTYPE_RHYTHM, 12, LEVEL_NO_RHYTHM, "Rhythm Training Unknown Level number", RHYTHMLOCALES},
    {SESSIONTYPE_BALANCE, 8, LEVEL_NO_BALANCE, "Balance Training Unknown Level number", BALANCELOCALES},
    {SESSIONTYPE_SPIN, 8, LEVEL_NO_SPIN, "Spin Training Unknown Level number", SPINLOCALE},
    {SESSIONTYPE_FINESSE_POSE, 4, LEVEL_NO_FINESSE_POSE, "Finesse Training Unknown Level number", FINESSELOCALE},
};

const tlessonkind* findkind(SessionType kind)
{
    for (const tlessonkind& k : kLessonKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

bool haslesson(const tlessonkind& kind, int lesson) { return lesson >= 1 && lesson <= kind.lessons; }

HSGamePlayManager* session() { return zt_singleton<HSGamePlayManager>::getinstance(); }

HSProfile* profile() { return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile(); }

HFScreenManager* screens() { return HFScreenManager::getinstance(); }

void message(const char* text) { zt_driver::messagebox(const_cast<char*>(text)); }

HFScreen* newscreen(const char* name)
{
    HFScreenDesc desc;
    desc.mName = name;
    auto* screen = new HFScreen;
    screen->Create(&desc);
    return screen;
}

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

HSTrainingInGame::HSTrainingInGame(HFMiniGame::ePlayerConf conf, SessionType kind, int lesson)
    : HSGameState(conf), mKind(kind), mLesson(lesson), mStartMemory(zt_lowmem::getused())
{
    mRanking.SetLeaveCallBack(OnRankingLeave, this);
}

HSTrainingInGame::~HSTrainingInGame()
{
    if (HSGamePlayManager* manager = zt_singleton<HSGamePlayManager>::find())
        manager->ReleaseEntities();
    HFUtils::LogMemUsage(int(mStartMemory), "Training Ingame");
}

void HSTrainingInGame::Load()
{
    HFMiniGame::Load();
    const std::string sounds = std::string(BuildTrainingRepertory().getstrbuffer()) + "Sounds.cfg";
    zt_singleton<HFSoundManager>::getinstance()->LoadSoundsFromFile(sounds.c_str());
    session()->PreInitTraining(mKind, mLesson);
    SetLevel();
}

void HSTrainingInGame::SetLevel()
{
    const tlessonkind* kind = findkind(mKind);
    if (kind == nullptr)
        message("Training Unknown Level type");
    else if (!haslesson(*kind, mLesson))
        message(kind->unknownLesson);
    else
        mLevel = static_cast<UnlockableLevel>(kind->levelBeforeFirst + mLesson);
}

// The session's own files are in the same folder, so the manager's folder is the lesson's.
zt_string HSTrainingInGame::BuildTrainingRepertory() const
{
    return HSGamePlayManager::BuildGameSequenceRepertory(mLesson, mKind);
}

// A lesson number outside its kind's titles gets the default title rather than a text ID read
// past the end of the table.
const char* HSTrainingInGame::GetTrainingName() const
{
    const tlessonkind* kind = findkind(mKind);
    if (kind == nullptr || !haslesson(*kind, mLesson))
        return kNoTitle;
    return kind->titles[mLesson - 1];
}

void HSTrainingInGame::CreateGUIScreen()
{
    HSMiniGameBase::CreateGUIScreen();
    CreateStatePlayPage();
    CreateRankingPage();
    mAbilityParticles.Init();
    SetStartingScreen(zt_string(kPlayPage));
    InitBackGroundPicture();
}

// The trainer's hint waits off the screen until the session has something to say.
void HSTrainingInGame::CreateStatePlayPage()
{
    mPlayPage = newscreen(kPlayPage);
    HFLabelDesc desc;
    desc.mName = "TrainerHint";
    desc.mFontName = "BriefingFont";
    desc.mFontSize = {14.0f, 16.0f};
    desc.mColor = kWhite;
    desc.mPosition = zt_vector3d(300.0f, 300.0f, zt_driver::getznearlimit() + 10.0f);
    auto* hint = new HFLabel;
    hint->Create(&desc);
    mPlayPage->AddWidget(hint);
}

void HSTrainingInGame::CreateRankingPage()
{
    mRankingPage = new HFScreen;
    mRanking.CreateRankingPage(*mRankingPage, *this, GetTrainingName());
}

void HSTrainingInGame::InitBackGroundPicture()
{
    mPauseBackground.SetSprite("PauseMenu");
    mPauseBackground.mVisible = false;
    mPauseBackground.ScaleProportionnallyToLqdSize(290.0f, 290.0f);
    mPauseBackground.SetCenterPosition({128.0f, 128.0f});
    mPauseBackground.SetZOrder(zt_driver::getznearlimit() + 2.0f);
    mPauseBackground.SetAlpha(255);
}

void HSTrainingInGame::CreatePauseMenu()
{
    CreatePauseButton(kResumeButton, kResumeName, "RESUMEBT", 80.0f, 100.0f);
    CreatePauseButton(kReturnButton, kReturnName, "RTNTRAIN", 110.0f, 110.0f);
    PlacePauseButtons();
}

void HSTrainingInGame::CreatePauseButton(int index, const char* name, const char* textId, float x, float y)
{
    HFButtonDesc desc;
    desc.mName = name;
    desc.mTextID = textId;
    desc.mFontName = "MenuFont";
    desc.mFontSize = kPauseFontSize;
    desc.mTextColor = kWhite;
    desc.mImageColor = kWhite;
    desc.mColor = kWhite;
    desc.mPosition = zt_vector3d(x, y, zt_driver::getznearlimit());
    HFButton& button = mPauseButtons[index];
    button.Create(&desc);
    button.SetWidgetCallBack(OnButtonPauseCallback, this);
}

void HSTrainingInGame::PlacePauseButtons()
{
    HFButton& resume = mPauseButtons[kResumeButton];
    HFButton& back = mPauseButtons[kReturnButton];
    resume.MoveTo(128.0f - resume.GetWidth() / 2.0f, 100.0f - resume.GetHeight());
    back.MoveTo(128.0f - back.GetWidth() / 2.0f, resume.GetY() + resume.GetHeight() + 25.0f);
}

void HSTrainingInGame::Start()
{
    HFMiniGame::Start();
    mCamera->InitPosition(zt_vector3d(-6.0f, -250.0f, -396.0f), -95, 4265, 0);
    mCamera->mLookAt = 1;
    mCamera->mMode = HFCamera::MODE_FIXED;
    HSGamePlayManager* manager = session();
    manager->PrepareEntities();
    manager->Init(this, mKind, mLesson);
    if (HNEntity* dancer = manager->GetTanzeline())
        dancer->PlayAnim(TanzelineAnim::kWait, false, true);
    manager->Start();
}

void HSTrainingInGame::Update()
{
    if (!g_pApp->IsPaused())
        HSGameState::Update();
    HSMenuBase::Update();
    if (mPhase == TRAININGPHASE_PLAY) {
        session()->Update();
        mAbilityParticles.Update();
        if (session()->mIsFinished) {
            ProcessTransitionFromStatePlayToDebriefing();
            mPhase = TRAININGPHASE_RANKING;
        }
        return;
    }
    mCamera->Update();
    if (mRanking.mDisplayed)
        mRanking.Update();
}

void HSTrainingInGame::Render()
{
    HSGameState::Render();
    mPauseBackground.Render();
    session()->Render();
    if (mRanking.mDisplayed)
        mRanking.Render();
}

void HSTrainingInGame::ProcessTransitionFromStatePlayToDebriefing()
{
    SetScore(session()->mScore);
    mFinalScore = mScore.CalculateFinalScore();
    profile()->SetScoreAndUpdateLocation(mLevel, mFinalScore);
    DisplayRanking();
    SetStartingScreen(zt_string(kRankingPage));
    SetCursorVisible(true);
    zt_singleton<HNParticle2dManager>::getinstance()->SetParticle2dPointerEmitterActive(true);
}

void HSTrainingInGame::DisplayRanking()
{
    mRanking.DisplayRanking(profile()->GetMedalWithScore(mFinalScore), mLevel, mScore, true);
}

void HSTrainingInGame::OnRankingLeave(GameState next, void* owner)
{
    auto* training = static_cast<HSTrainingInGame*>(owner);
    training->mNextGameState = next;
    training->LeaveForMiniGame();
}

void HSTrainingInGame::ExitToMiniGame()
{
    if (mNextGameState > GAMESTATE_CREDITS)
        return;
    HSTanzeline::getinstance()->SetMiniGame(mNextGameState, mKind, mLesson);
    // A lesson that was never loaded has no level to quit.
    if (mBase != nullptr)
        mBase->setflagquit(0);
}

bool HSTrainingInGame::TutorialShown() const
{
    return session()->mTutorialScreen.mTutorialState != TUTORIAL_HIDDEN;
}

// The camera stands at height 0 only before Start has placed it.
int HSTrainingInGame::GetPausableMinigame()
{
    if (mRanking.mDisplayed || TutorialShown())
        return 0;
    return mCamera != nullptr && mCamera->mPosition.y != 0.0f ? 1 : 0;
}

int HSTrainingInGame::GetReturnInPauseAfterHomeMenu()
{
    const GamePlayManager_state state = session()->mState;
    return state == GAMEPLAY_STATE_MAIN_RHYTHM || state == GAMEPLAY_STATE_SPECIAL ? 1 : 0;
}

void HSTrainingInGame::SetObjectMenuVisible(bool visible)
{
    mPauseBackground.mVisible = visible;
    HFCursor::getinstance()->SetCurrentState(CURSOR_NORMAL);
    if (screens()->mCurrentScreen != mRankingPage)
        ManagePause(visible);
    else
        ShowPauseTitleOnCurrentScreen(visible);
}

void HSTrainingInGame::ShowPauseTitleOnCurrentScreen(bool visible)
{
    HFScreen* current = screens()->mCurrentScreen;
    if (mPauseTitle == nullptr || current == nullptr)
        return;
    mPauseTitle->SetVisible(visible ? 1 : 0);
    if (visible)
        current->AddWidget(mPauseTitle);
    else
        current->RemoveWidget(mPauseTitle);
}

// The pause screen never keeps the buttons, which belong to the lesson: both leave it whatever the
// tutorial did while the game was paused.
void HSTrainingInGame::ManagePause(bool paused)
{
    HFButton& resume = mPauseButtons[kResumeButton];
    HFButton& back = mPauseButtons[kReturnButton];
    if (paused) {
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
            mSavedScreen = nullptr;
        }
    }
    pauserhythm(paused);
}

int HSTrainingInGame::OnButtonPauseCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    if (button != HFInput::WPAD_A && button != kFocusedA)
        return 1;
    auto* pressed = static_cast<HFButton*>(widget);
    if (event == HFEVENT_ENTER)
        pressed->SetFontSize(kPauseFocusFontSize);
    else if (event == HFEVENT_LEAVE)
        pressed->SetFontSize(kPauseFontSize);
    if (event != HFEVENT_PRESSED)
        return 1;
    const zt_string name = pressed->GetName();
    if (name == kResumeName) {
        HNUtils::SetPause(false, false);
    } else if (name == kReturnName && !g_pApp->mIsHardPaused) {
        HNUtils::SetPause(false, false);
        auto* training = static_cast<HSTrainingInGame*>(data);
        training->mNextGameState = GAMESTATE_TRAINING_MENU;
        training->ExitToMiniGame();
        HNBalanceBoard::ResetBalanceBoardButDontDisconnect();
        HNBalanceBoard::SetActive(false);
    }
    return 1;
}
