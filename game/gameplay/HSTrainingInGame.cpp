/*
 * Runs one training lesson from loading to its ranking page. Load prepares the lesson's session
 * and works out its profile level, CreateGUIScreen builds the pages, and Start places the camera
 * and sets the session going. Update then drives the shared HSGamePlayManager until its
 * mIsFinished is set, hands the score over and switches mPhase, after which the camera and the
 * ranking page are updated instead. SetLevel and GetTrainingName both look the lesson up in
 * kLessonKinds, so a change to the lessons of a kind belongs in that table.
 */
#include "game/gameplay/HSTrainingInGame.hpp"

#include <string>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/minigame/HSTanzelineDefines.hpp"

namespace {

constexpr const char kPlayPage[] = "PlayPage";
constexpr tsessionpause kPause = {"ResumeTraining", "MainMenuTraning", "RTNTRAIN", GAMESTATE_TRAINING_MENU};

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

// A titles table must hold at least as many entries as the lesson count beside it, as
// GetTrainingName indexes it up to that count minus one. The profile levels of a kind must follow
// one another without gaps: rhythm lesson 3 becomes LEVEL_NO_RHYTHM + 3.
constexpr tlessonkind kLessonKinds[] = {
    {SESSIONTYPE_RHYTHM, 12, LEVEL_NO_RHYTHM, "Rhythm Training Unknown Level number", RHYTHMLOCALES},
    {SESSIONTYPE_BALANCE, 8, LEVEL_NO_BALANCE, "Balance Training Unknown Level number", BALANCELOCALES},
    {SESSIONTYPE_SPIN, 8, LEVEL_NO_SPIN, "Spin Training Unknown Level number", SPINLOCALE},
    {SESSIONTYPE_FINESSE_POSE, 4, LEVEL_NO_FINESSE_POSE, "Finesse Training Unknown Level number", FINESSELOCALE},
};

// Gives null for a kind without a row; both callers test for that before they read the row.
const tlessonkind* findkind(SessionType kind)
{
    for (const tlessonkind& k : kLessonKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// Lessons count from 1, so 0 is refused; for spin, 1 to 8 pass and 9 does not.
bool haslesson(const tlessonkind& kind, int lesson) { return lesson >= 1 && lesson <= kind.lessons; }

HSGamePlayManager* session() { return zt_singleton<HSGamePlayManager>::getinstance(); }

HFScreenManager* screens() { return HFScreenManager::getinstance(); }

// The cast is there because messagebox takes a char*; the text must not be written to, as most
// callers pass literals.
void message(const char* text) { zt_driver::messagebox(const_cast<char*>(text)); }

} // namespace

// The kind and lesson are stored unchecked; SetLevel and GetTrainingName each test them before
// using the table.
HSTrainingInGame::HSTrainingInGame(HFMiniGame::ePlayerConf conf, SessionType kind, int lesson)
    : HSDanceSessionGame(conf, RANKINGTYPE_TRAINING, kPause, "Training Ingame"), mKind(kind), mLesson(lesson)
{
    // The training menu shows the lesson just played.
    mNextSessionType = kind;
    mNextSessionNumber = lesson;
}

void HSTrainingInGame::Load()
{
    // Names HFMiniGame's Load outright, so a Load defined by the direct base class would not run
    // through this call.
    HFMiniGame::Load();
    const std::string sounds = std::string(BuildTrainingRepertory().getstrbuffer()) + "Sounds.cfg";
    zt_singleton<HFSoundManager>::getinstance()->LoadSoundsFromFile(sounds.c_str());
    session()->PreInitTraining(mKind, mLesson);
    SetLevel();
}

void HSTrainingInGame::SetLevel()
{
    // The kind is tested first because the message for a wrong lesson is read from the kind's row.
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
    // Titles are indexed from 0 and lessons from 1: lesson 1 reads entry 0.
    return kind->titles[mLesson - 1];
}

void HSTrainingInGame::CreateGUIScreen()
{
    HSMiniGameBase::CreateGUIScreen();
    CreateStatePlayPage();
    CreateRankingPage(GetTrainingName());
    mAbilityParticles.Init();
    SetStartingScreen(zt_string(kPlayPage));
    InitBackGroundPicture();
}

void HSTrainingInGame::Start()
{
    HFMiniGame::Start();
    // A configuration that did not load (missing, or without its data folder) leaves no camera:
    // the lesson cannot be shown, and the game goes back to the training menu.
    if (mCamera == nullptr) {
        const std::string text = std::string("HSTrainingInGame::Start: '") + mConfigFile.getstrbuffer() +
                                 "' did not load: back to the training menu";
        message(text.c_str());
        mNextGameState = GAMESTATE_TRAINING_MENU;
        ExitToMiniGame();
        // Leaving here skips the camera placement, which would dereference null, and the start of
        // the session.
        return;
    }
    mCamera->InitPosition(zt_vector3d(-6.0f, -250.0f, -396.0f), -95, 4265, 0);
    mCamera->mLookAt = 1;
    mCamera->mMode = HFCamera::MODE_FIXED;
    HSGamePlayManager* manager = session();
    // The entities and the session are set up before the dancer is fetched. Without a dancer the
    // session still starts, just without the waiting animation.
    manager->PrepareEntities();
    manager->Init(this, mKind, mLesson);
    if (HNEntity* dancer = manager->GetTanzeline())
        dancer->PlayAnim(TanzelineAnim::kWait, false, true);
    manager->Start();
}

void HSTrainingInGame::Update()
{
    // Only the game state's update stops during a pause; the menu's update goes on.
    if (!g_pApp->IsPaused())
        HSGameState::Update();
    HSMenuBase::Update();
    if (mPhase == TRAININGPHASE_PLAY) {
        session()->Update();
        mAbilityParticles.Update();
        // mPhase changes in the same frame as the transition, so the score is recorded once;
        // staying in the play phase would record it again every frame.
        if (session()->mIsFinished) {
            ProcessTransitionFromStatePlayToDebriefing();
            mPhase = TRAININGPHASE_RANKING;
        }
        return;
    }
    // Reached in the ranking phase only. mCamera needs no test, because Start begins the session
    // only once it has a camera.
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
    // The score must be handed over before it is recorded, or the profile would be given a total
    // without this session's points.
    SetScore(session()->mScore);
    RecordScoreAndShowRanking(true);
    ShowPointerForPages();
}

// The camera stands at height 0 only before Start has placed it.
int HSTrainingInGame::GetPausableMinigame()
{
    if (mRanking.mDisplayed || TutorialShown())
        return 0;
    // Start puts the camera at y -250, which makes the game pausable from then on.
    return mCamera != nullptr && mCamera->mPosition.y != 0.0f ? 1 : 0;
}

void HSTrainingInGame::SetObjectMenuVisible(bool visible)
{
    // On the ranking page ManagePause is left out: that page stays the current screen and merely
    // gains or loses the pause title.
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
