/*
 * Runs one dance session as a state machine: a config file gives a main rhythm game and a list of
 * special gameplays sorted by start time, and the session plays from the intro's camera flight to
 * the final pose. Each frame the current state's step does its work and may raise
 * mSwitchRequested, which SwitchGameState answers by choosing the next state. The session timer
 * stands still during tutorials and special gameplays, so start times count rhythm time. Init has
 * to come before Start, and Update does nothing until Start has succeeded.
 */
#include "game/gameplay/HSGamePlayManager.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/level/zt_actor.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFDebug.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSGamePlayBalance.hpp"
#include "game/gameplay/HSGamePlayNodeBalance.hpp"
#include "game/gameplay/HSGamePlayNodeRecognizer.hpp"
#include "game/gameplay/HSGamePlayNodeRhythm.hpp"
#include "game/gameplay/HSGamePlayNodeSpin.hpp"
#include "game/gameplay/HSGamePlayRecognizer.hpp"
#include "game/gameplay/HSGamePlayRhythm.hpp"
#include "game/gameplay/HSGamePlaySpin.hpp"
#include "game/minigame/HSMiniGameBase.hpp"
#include "game/progress/HSProfileManager.hpp"

namespace {
// The session timer and the intro camera.
constexpr float kEndless = 3.40282e38f;
// Tolerance for comparing the camera's position with its followed point. The intro and the outro
// wait for that comparison, and two float positions cannot be relied on to become exactly equal.
constexpr float kCameraTolerance = 5.0f;
// Session seconds given to the main rhythm as the next gameplay's start when no node is left. That
// is more than 27 hours, so no real session gets there.
constexpr float kNoNodeLeft = 99999.0f;
const zt_vector3d kSpecialOffset(0.0f, -350.0f, -2500.0f);
// A show fails when its running average falls below this, during the main rhythm only.
constexpr float kFailAverage = 30.0f;

HFCursor* Cursor() { return zt_singleton<HFCursor>::getinstance(); }
HFSoundManager* Sounds() { return zt_singleton<HFSoundManager>::getinstance(); }
HSProfile* Profile() { return zt_singleton<HSProfileManager>::getinstance()->mCurrentProfile; }
bool AppPaused() { return g_pApp != nullptr && g_pApp->IsPaused(); }
// Null while no mini-game runs, so callers test the result before they touch it.
HFCamera* Camera() { return g_pMiniGame != nullptr ? g_pMiniGame->mCamera : nullptr; }

// "0" before a number below 10: session 3 is "03", session 12 is "12".
std::string TwoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }
std::string Std(zt_string text) { return text.getstrbuffer(); }
zt_string Text(const std::string& text) { return zt_string(text.c_str()); }

// The kind folder and the kind name of a session type's game sequence; false for no kind.
bool SequenceKind(SessionType type, const char*& folder, const char*& kind)
{
    switch (type) {
    case SESSIONTYPE_RHYTHM: folder = "Training/Rhythm/"; kind = "Rhythm"; return true;
    case SESSIONTYPE_BALANCE: folder = "Training/Balance/"; kind = "Balance"; return true;
    case SESSIONTYPE_SPIN: folder = "Training/Spin/"; kind = "Spin"; return true;
    case SESSIONTYPE_FINESSE_POSE: folder = "Training/FinessePose/"; kind = "FinessePose"; return true;
    case SESSIONTYPE_SHOW: folder = ""; kind = "Show"; return true;
    default: folder = ""; kind = ""; return false;
    }
}

// The node of a kind word, in any case (text comparisons ignore case); null for other words.
HSGamePlayNodeBase* MakeNode(const zt_string& kind)
{
    if (kind == "Rhythm")
        return new HSGamePlayNodeRhythm();
    if (kind == "Spin")
        return new HSGamePlayNodeSpin();
    if (kind == "Balance")
        return new HSGamePlayNodeBalance();
    if (kind == "Recognizer")
        return new HSGamePlayNodeRecognizer();
    return nullptr;
}

// The special gameplay of a node's kind; null for the kinds that are not special.
HSGamePlayBase* MakeGamePlay(int kind)
{
    switch (kind) {
    case GAMEPLAY_SPIN: return new HSGamePlaySpin();
    case GAMEPLAY_BALANCE: return new HSGamePlayBalance();
    case GAMEPLAY_RECOGNIZER: return new HSGamePlayRecognizer();
    default: return nullptr;
    }
}
} // namespace

// Hands the singleton's release function to HSMiniGameBase. The node list is still empty here, so
// the iterator stays at the end even though Reset sets it to the beginning.
HSGamePlayManager::HSGamePlayManager()
{
    HSMiniGameBase::AddManagerRelease(zt_singleton<HSGamePlayManager>::release);
    mNextNode = mNodes.end();
    Reset();
}

HSGamePlayManager::~HSGamePlayManager()
{
    // A gameplay is released before it goes, so that it leaves no sound or listener behind.
    if (mCurrentGamePlay)
        mCurrentGamePlay->Release();
    DeleteGameplay(mCurrentGamePlay);
    mCurrentGamePlay = nullptr;
    DeleteGameplay(mMainRhythm);
    mMainRhythm = nullptr;
    delete mTanzeline;
    mTanzeline = nullptr;
    for (HSGamePlayNodeBase* node : mNodes)
        DeleteNode(node);
    mNodes.clear();
    mIsFinished = mIsStarted = mSwitchRequested = false;
    mSessionTimer.Stop();
    mScore.Reset();
}

// The pointer must become null after the delete: a null mCurrentGamePlay is how the other steps
// know that no special gameplay waits, and LeaveMainRhythm then goes to the outro.
void HSGamePlayManager::ReleaseCurrentGamePlay()
{
    if (!mCurrentGamePlay)
        return;
    mCurrentGamePlay->Release();
    DeleteGameplay(mCurrentGamePlay);
    mCurrentGamePlay = nullptr;
}

// What a restart of the same session sets back: the play, its score and timer, the flash and the
// warning; the session's type, number, tutorial and abilities stay.
void HSGamePlayManager::RestartPlay()
{
    mIsFinished = mIsStarted = mSwitchRequested = mCameraMoving = false;
    ReleaseCurrentGamePlay();
    // The nodes themselves stay loaded, so a restart plays the same list again from its first
    // entry without reading the config file.
    mNextNode = mNodes.begin();
    mSessionTimer.Reset();
    mScore.Reset();
    // Both averages start at 100, so neither the failure test (below 30) nor the warning (40 or
    // less) can fire, and UpdateWarning sees no crossing between two frames.
    mAverage = mPreviousAverage = 100.0f;
    mWhiteFlashPending = mWarningFadingIn = mAbilityFlashingUp = false;
    mWarningTime = mWarningHalfTime = 0.0f;
    mBlockCounter = 0;
}

// Leaves mTanzeline alone. Init calls this first, and a dancer that PreInitTraining has already
// built must still be there afterwards.
void HSGamePlayManager::Reset()
{
    RestartPlay();
    mTutorialId = -1;
    mState = GAMEPLAY_STATE_NONE;
    mGameState = nullptr;
    mIsShow = false;
    mFinesseActive = mDisciplineActive = false;
    mDisciplineAvailable = mFinesseAvailable = true;
    mFinesseElapsed = mFinesseDuration = mDisciplineElapsed = mDisciplineDuration = 0.0f;
    mSessionType = SESSIONTYPE_NONE;
    mSessionNumber = 0;
}

// RestartPlay also clears mIsStarted, so after this call Update does nothing until Start is called
// again. The dancer, her path and the NPCs go back to their starting places for the new run.
void HSGamePlayManager::Reinit()
{
    RestartPlay();
    ResetPosTanzelle();
    ResetTanzelleOrientation();
}

// ---- set-up ----

zt_string HSGamePlayManager::BuildDanceSessionPath(int number, SessionType type)
{
    // Show 3 gives "./config/DanceSessions/Show_03/". The lessons share one folder, so their
    // number plays no part in the path.
    if (type == SESSIONTYPE_SHOW)
        return Text("./config/DanceSessions/Show_" + TwoDigits(number) + "/");
    return zt_string("./config/DanceSessions/Training/");
}

zt_string HSGamePlayManager::BuildGameSequenceRepertory(int number, SessionType type)
{
    const char* folder;
    const char* kind;
    if (!SequenceKind(type, folder, kind)) {
        zt_driver_messagebox("sessiontype in build sequence file name not found");
        return zt_string("./config/GameSequence/Training/Temp/RythmTraining_SugarFairy.cfg");
    }
    // Balance lesson 4 gives "./config/GameSequence/Training/Balance/Balance04/", and show 12
    // gives "./config/GameSequence/Show12/", because a show has no kind folder.
    return Text(std::string("./config/GameSequence/") + folder + kind + TwoDigits(number) + "/");
}

zt_string HSGamePlayManager::BuildGameSequenceFileName(int number, SessionType type)
{
    const char* folder;
    const char* kind;
    SequenceKind(type, folder, kind);
    // The file repeats the name of its folder: balance lesson 4 ends in "Balance04/Balance04.cfg".
    return Text(Std(BuildGameSequenceRepertory(number, type)) + kind + TwoDigits(number) + ".cfg");
}

zt_string HSGamePlayManager::GetCustomModelConfigFileName(BalletOutfits outfit)
{
    const char* suffix = GetOutfitDanceSuffix(outfit);
    // An outfit without a suffix is reported and then treated as TrainingTight, so the caller
    // still gets a usable file name.
    if (suffix == nullptr) {
        zt_driver_messagebox("HSGamePlayManager::GetCustomModelConfigFileName:\n\t unknow custom outfit value, set "
                             "trainingTight as default");
        suffix = GetOutfitDanceSuffix(TrainingTight);
    }
    return Text(std::string("character") + suffix);
}

// Builds a lesson's dancer ahead of Init, with the model of the profile's current outfit from the
// lesson's own models folder. It does nothing when a dancer object exists already, so a second
// call does not change her outfit.
void HSGamePlayManager::PreInitTraining(SessionType type, int number)
{
    if (mTanzeline)
        return;
    mTanzeline = new HSTanzelineEntity();
    const std::string models = Std(BuildGameSequenceRepertory(number, type)) + "models/";
    const auto outfit = Profile()->mCurrentOutfit;
    const std::string model = models + Std(GetCustomModelConfigFileName(outfit));
    mTanzeline->Create(model.c_str(), (models + "path.cfg").c_str());
}

void HSGamePlayManager::Init(HSGameState* gameState, SessionType type, int number)
{
    // Has to come before the type and the number are stored, since Reset sets both back to none.
    Reset();
    mSessionType = type;
    mSessionNumber = number;
    if (!mTanzeline)
        mTanzeline = new HSTanzelineEntity();
    if (type == SESSIONTYPE_SHOW) {
        mIsShow = true;
        const std::string folder = Std(BuildDanceSessionPath(number, type));
        mTanzeline->Create((folder + "character.cfg").c_str(), (folder + "path.cfg").c_str());
        mNPCManager.LoadNPCs((folder + "NPC.cfg").c_str());
    } else {
        // A dancer or path made earlier by PreInitTraining is kept. The common training model is
        // loaded only when neither exists.
        if (!mTanzeline->mTanzeline && !mTanzeline->mPathDummy)
            mTanzeline->Create("./config/DanceSessions/Training/character.cfg",
                               "./config/DanceSessions/Training/path.cfg");
        mIsShow = false;
    }
    // The order inside matters little, but all three readers need the field, so it is freed only
    // after the last one. When no field can be made, none of them runs.
    if (zt_tfield* field = HFUtils::CreateFieldFromFile(BuildGameSequenceFileName(number, type).getstrbuffer())) {
        LoadTutorialInfos(field);
        CreateRythmGame(field);
        CreateGamePlayNodes(field);
        zt_field_free(field);
    }
    if (mMainRhythm)
        mMainRhythm->SetCameraDirector(Text(Std(BuildGameSequenceRepertory(number, type)) + "camera.cfg"));
    if (gameState)
        mGameState = gameState;
    // The timer is only prepared here, with a length it cannot reach in practice. LeaveIntro
    // starts it, so the camera flight of the intro uses up no session time.
    mSessionTimer.Init(kEndless, 1, 1, "GamePlayManager", 0, nullptr, nullptr, nullptr, nullptr);
}

void HSGamePlayManager::LoadTutorialInfos(zt_tfield* field)
{
    mTutorialId = -1;
    const int id = HSGamePlayNodeBase::GetInt(field, zt_string("TutorialId"));
    // An id of 0 and a tutorial the profile has already seen both leave mTutorialId at -1, which
    // LeaveIntro takes as no tutorial to show.
    if (id == 0 || Profile()->IsTutorialSeen(id))
        return;
    mTutorialId = id;
    // Seen from now on, even when the player leaves before the tutorial shows.
    Profile()->SetTutorialSeen(id);
}

void HSGamePlayManager::CreateRythmGame(zt_tfield* field)
{
    if (HSGamePlayNodeBase::GetInt(field, zt_string("MainRhythm")) != 1)
        return;
    auto* node = new HSGamePlayNodeRhythm();
    if (node->Init(field)) {
        auto* rhythm = new HSGamePlayRhythm();
        if (rhythm->Init(node)) {
            // The old rhythm game is deleted only once the new one has passed its Init, so a
            // failed set-up leaves mMainRhythm as it was.
            DeleteGameplay(mMainRhythm);
            mMainRhythm = rhythm;
        } else {
            DeleteGameplay(rhythm);
        }
    }
    // The node lives only for the set-up and is deleted whether or not a rhythm game came of it.
    // The rhythm game must therefore take what it needs in Init and not hold on to the node.
    DeleteNode(node);
}

void HSGamePlayManager::CreateGamePlayNodes(zt_tfield* field)
{
    const int count = HSGamePlayNodeBase::GetInt(field, zt_string("GamePlayCount"));
    // The keys in the file count from 1, not 0. An entry with an unknown kind word or a failing
    // Init is left out, so the list can be shorter than the count.
    for (int i = 1; i <= count; i++) {
        HSGamePlayNodeBase* node = MakeNode(HSGamePlayNodeBase::GetText(field, HSGamePlayNodeBase::MakeKey("GamePlay", "", i)));
        if (!node)
            continue;
        if (node->Init(field, i))
            mNodes.push_back(node);
        else
            DeleteNode(node);
    }
    // Stable: nodes due at the same time play in their file order.
    std::stable_sort(mNodes.begin(), mNodes.end(), CompareNodeInitTime);
    // Adding nodes can invalidate iterators into the list, and sorting changes which node is
    // first, so the position is taken afresh after both.
    mNextNode = mNodes.begin();
}

// Must stay a strict "less than": the sort needs an ordering in which a node is not before its
// equal, and "less or equal" would break that requirement.
bool HSGamePlayManager::CompareNodeInitTime(const HSGamePlayNodeBase* a, const HSGamePlayNodeBase* b)
{
    return a->mInitTime < b->mInitTime;
}

// Makes the next playable special gameplay current, after releasing the one before. Nodes whose
// kind has no special gameplay, such as a rhythm node, and nodes whose Init fails are passed over
// for good. When the list runs out, mCurrentGamePlay stays null.
void HSGamePlayManager::LoadNextGamePlayNode()
{
    ReleaseCurrentGamePlay();
    while (mNextNode != mNodes.end()) {
        HSGamePlayNodeBase* node = *mNextNode++;
        HSGamePlayBase* gameplay = MakeGamePlay(node->mType);
        if (gameplay && gameplay->Init(node)) {
            mCurrentGamePlay = gameplay;
            // Tells the main rhythm when it will be interrupted, in seconds of the session timer.
            if (mMainRhythm)
                mMainRhythm->SetNextGameplayInitTime(node->mInitTime);
            return;
        }
        DeleteGameplay(gameplay);
    }
}

void HSGamePlayManager::PrepareEntities()
{
    if (mTanzeline)
        mTanzeline->Prepare();
    mNPCManager.PrepareAll();
}

void HSGamePlayManager::Start()
{
    const bool somethingToPlay = mNextNode != mNodes.end() || mMainRhythm != nullptr;
    // Without a game state, or with neither a node nor a main rhythm, the call ends here.
    // mIsStarted stays false, so Update keeps returning at once.
    if (!mGameState || !somethingToPlay)
        return;
    InitWhiteFlash();
    InitWarningIcon();
    InitAbilityIcons();
    mDisciplineAvailable = mFinesseAvailable = true;
    mIsStarted = true;
    mState = GAMEPLAY_STATE_INTRO;
    Cursor()->SetVisible(false);
    // The first gameplay is needed before the first frame, because DoIntro asks whether it is due
    // in order to choose the camera's flight.
    LoadNextGamePlayNode();
}

void HSGamePlayManager::ReleaseEntities()
{
    delete mTanzeline;
    mTanzeline = nullptr;
    mNPCManager.ReleaseNPCs();
}

// ---- frame ----

void HSGamePlayManager::Update()
{
    if (AppPaused() || !mIsStarted)
        return;
    // Input goes first, so the logic of the same frame works with what was just read.
    UpdateInput();
    UpdateLogic();
}

// Only the two playing states read input here. During the intro, the tutorial and the outros no
// gameplay receives any.
void HSGamePlayManager::UpdateInput()
{
    if (mState == GAMEPLAY_STATE_SPECIAL && mCurrentGamePlay)
        mCurrentGamePlay->UpdateInput();
    else if (mState == GAMEPLAY_STATE_MAIN_RHYTHM && mMainRhythm)
        mMainRhythm->UpdateInput();
}

// A node due at exactly the timer's value counts as due. Since the timer pauses during a special
// gameplay, a second node with the same start time is already due when the first one ends.
bool HSGamePlayManager::IsSpecialGamePlayDue()
{
    return mCurrentGamePlay && mCurrentGamePlay->mInitTime <= mSessionTimer.mElapsed;
}

void HSGamePlayManager::UpdateAverage()
{
    // Last frame's value is kept so that UpdateWarning can tell a fresh crossing of its limit from
    // an average that was already low.
    mPreviousAverage = mAverage;
    mAverage = mScore.CalculateAverage();
    zt_singleton<HFDebug>::getinstance()->Print("Average: %f", mAverage);
}

// Does one frame of work for the current state. The steps ask for a change through
// mSwitchRequested and leave the choice of the next state to SwitchGameState; only DoOutro and
// LaunchFailGame set mState themselves.
void HSGamePlayManager::StepState()
{
    switch (mState) {
    case GAMEPLAY_STATE_INTRO: DoIntro(); break;
    case GAMEPLAY_STATE_TUTORIAL:
        mTutorialScreen.Update();
        // Both conditions must hold: the screen is hidden and the id is back at -1. Until then the
        // session timer stays paused.
        if (mTutorialId == -1 && mTutorialScreen.mTutorialState == TUTORIAL_HIDDEN) {
            mSessionTimer.SetPaused(0);
            mSwitchRequested = true;
        }
        break;
    case GAMEPLAY_STATE_MAIN_RHYTHM:
        DisplayAbilityIcon();
        UpdateAbilityDisabled();
        UpdateAbilityWarningFlash();
        CheckToActivateWhiteFlash();
        UpdateMainRhythm();
        UpdateAverage();
        if (mIsShow) {
            // Tested after UpdateMainRhythm, so when a show fails on the very frame a special
            // gameplay comes due, the failure replaces the state and wins.
            if (mAverage < kFailAverage)
                LaunchFailGame();
            else
                UpdateWarning();
        }
        break;
    case GAMEPLAY_STATE_SPECIAL:
        DisplayAbilityIcon();
        UpdateAbilityDisabled();
        UpdateAbilityWarningFlash();
        if (!mCurrentGamePlay) {
            mSwitchRequested = true;
            break;
        }
        CheckToActivateWhiteFlash();
        mCurrentGamePlay->UpdateLogic();
        UpdateAverage();
        if (mIsShow)
            UpdateWarning();
        // Copies the gameplay's own flag, so a special gameplay ends by setting mIsFinished and
        // needs no knowledge of the session's states.
        mSwitchRequested = mCurrentGamePlay->mIsFinished;
        break;
    case GAMEPLAY_STATE_OUTRO:
        CheckToActivateWhiteFlash();
        DoOutro();
        break;
    case GAMEPLAY_STATE_FAIL_OUTRO:
        CheckToActivateWhiteFlash();
        DoFailOutro();
        break;
    case GAMEPLAY_STATE_FINAL_POSE: EndFinalPose(); break;
    default: zt_driver_messagebox("An Invalid GamePlayManager_state occured, fix this!"); break;
    }
}

void HSGamePlayManager::UpdateLogic()
{
    if (mIsStarted) {
        if (!AppPaused())
            if (HFCamera* camera = Camera())
                camera->Update();
        // The camera has moved by now, so the arrival tests of the intro and the outro see this
        // frame's position. The switch follows in the same frame, and the new state's step first
        // runs in the next one.
        StepState();
        if (mSwitchRequested)
            SwitchGameState();
    }
    // The abilities come after the switch. Entering a special gameplay therefore ends discipline,
    // and going back to the rhythm ends finesse, in the same frame.
    if (mDisciplineActive)
        ManageDisciplineAbility();
    if (mFinesseActive)
        ManageFinesseAbility();
}

void HSGamePlayManager::EndFinalPose()
{
    HNEntity* dancer = GetTanzeline();
    // Compares the text of the names, not the pointers. A dancer without a current animation
    // matches no name.
    const auto playing = [dancer](const char* name) {
        return dancer->mCurrentAnimation && std::strcmp(dancer->mCurrentAnimation, name) == 0;
    };
    // A dancer whose model is missing has no final animation to wait for.
    const bool over = !dancer || !dancer->mActor || playing(TanzelineAnim::kWait) ||
                      ((playing(TanzelineAnim::kHappy) || playing(TanzelineAnim::kFinalSalut) ||
                        playing(TanzelineAnim::kFail)) &&
                       dancer->IsCurrentAnimFinished());
    if (!over)
        return;
    if (dancer)
        mTanzeline->Stop();
    mNPCManager.StopAll();
    mIsFinished = true;
}

void HSGamePlayManager::Render()
{
    if (mTutorialScreen.mTutorialState != TUTORIAL_HIDDEN)
        mTutorialScreen.Render();
    for (HNPicture* picture : {&mWhiteFlash, &mPurpleWarning, &mRedWarning, &mCross, &mAbilityIcon, &mDpad})
        if (picture->mVisible)
            picture->Render();
    // A gameplay draws only in its own state, so nothing of it appears during the camera flights
    // or the tutorial.
    if (mState == GAMEPLAY_STATE_SPECIAL && mCurrentGamePlay)
        mCurrentGamePlay->Render();
    else if (mState == GAMEPLAY_STATE_MAIN_RHYTHM && mMainRhythm)
        mMainRhythm->Render();
}

// ---- state steps ----

void HSGamePlayManager::SetIntroCam(zt_vector3d initialOffset, zt_vector3d followed)
{
    // The two arguments are measured differently: the offset is added to the dancer's position and
    // gives the start of the flight, while the followed point is used as it stands and is its end.
    HFCamera* camera = Camera();
    HNEntity* dancer = GetTanzeline();
    if (!camera || !dancer)
        return;
    camera->mPosition = dancer->GetPosition() + initialOffset;
    camera->mFollowedPoint = followed;
    camera->mLookAt = 1;
    camera->mMode = HFCamera::MODE_FOLLOW_SMOOTH;
    camera->mFollowDamping = mIsShow ? 0.9f : 0.3f;
    camera->mLookAtTarget = dancer->GetMeshPosition(zt_string("head"));
}

// Having no camera counts as having arrived. Otherwise the intro and the outro would wait for ever
// and the session could not go on.
bool HSGamePlayManager::CameraArrived()
{
    HFCamera* camera = Camera();
    return !camera || HNUtils::CompareVectorWithTolerance(camera->mPosition, camera->mFollowedPoint, kCameraTolerance);
}

void HSGamePlayManager::DoIntro()
{
    // The step works in two phases. The first call sets up the flight and raises mCameraMoving;
    // the later calls only wait here until the camera arrives and then ask for the switch.
    if (mCameraMoving) {
        if (CameraArrived()) {
            mCameraMoving = false;
            mSwitchRequested = true;
        }
        return;
    }
    if (mMainRhythm)
        mMainRhythm->ResetFOV();
    zt_vector3d followed, offset;
    // A gameplay due from the very beginning decides where the camera ends up. Otherwise the main
    // rhythm supplies both ends of the flight.
    if (IsSpecialGamePlayDue()) {
        followed = mCurrentGamePlay->GetFollowedCameraPosition();
        offset = kSpecialOffset;
    } else if (mMainRhythm) {
        followed = mMainRhythm->GetFollowedCameraPosition();
        offset = mMainRhythm->GetInitialCameraPosition();
    }
    SetIntroCam(offset, followed);
    mCameraMoving = true;
    mSwitchRequested = false;
    // This part runs once per intro, so the applause is not started again on every frame of the
    // flight.
    if (mIsShow)
        Sounds()->PlaySound("applause", 0, 1, 1.0f, 1, nullptr, 0.0f);
}

void HSGamePlayManager::UpdateMainRhythm()
{
    if (!mMainRhythm) {
        mSwitchRequested = true;
        return;
    }
    // A finished rhythm game asks for the switch even when the next node is not due yet. In the
    // frame of the switch the rhythm game is not updated any more.
    if (IsSpecialGamePlayDue() || mMainRhythm->mIsFinished)
        mSwitchRequested = true;
    else
        mMainRhythm->UpdateLogic();
}

void HSGamePlayManager::LookAtDancer()
{
    HFCamera* camera = Camera();
    HNEntity* dancer = GetTanzeline();
    if (!camera || !dancer)
        return;
    // The head's position is read once, at this call. The camera does not track later movements of
    // the dancer through it.
    camera->mLookAtTarget = dancer->GetMeshPosition(zt_string("head"));
    camera->mLookAt = 1;
    camera->mMode = HFCamera::MODE_FOLLOW_SMOOTH;
}

void HSGamePlayManager::DoOutro()
{
    // Works like the intro: the first call starts the flight and the closing animations, and later
    // calls wait for the camera.
    if (mCameraMoving) {
        if (CameraArrived()) {
            mCameraMoving = false;
            mSwitchRequested = true;
            // The state changes before the switch is handled, so SwitchGameState takes its final
            // pose branch in the same frame and stops the rhythm music there. EndFinalPose begins
            // with the next frame.
            mState = GAMEPLAY_STATE_FINAL_POSE;
        }
        return;
    }
    mPurpleWarning.mVisible = mRedWarning.mVisible = false;
    HideAbilityIcon();
    Cursor()->SetEnabled(false);
    if (HFCamera* camera = Camera())
        camera->mFollowedPoint = mMainRhythm ? mMainRhythm->GetInitialCameraPosition() : kSpecialOffset;
    LookAtDancer();
    mCameraMoving = true;
    mSwitchRequested = false;
    if (mTanzeline) {
        if (mIsShow)
            mTanzeline->WinSalut();
        else
            mTanzeline->WinHappy();
    }
    if (Profile()->mChapter == 4)
        mNPCManager.StopAll();
    else
        mNPCManager.WinAll();
}

void HSGamePlayManager::LaunchFailGame()
{
    zt_singleton<HFDebug>::getinstance()->Print("FAILED !!! =( ");
    // With the state changed and a switch requested, SwitchGameState stops the music and starts
    // the failure animation still in this frame. DoFailOutro and the white flash follow in the
    // next one.
    mState = GAMEPLAY_STATE_FAIL_OUTRO;
    mWhiteFlashPending = true;
    mSwitchRequested = true;
}

void HSGamePlayManager::DoFailOutro()
{
    mPurpleWarning.mVisible = mRedWarning.mVisible = false;
    HideAbilityIcon();
    Cursor()->SetVisible(false);
    mCameraMoving = true;
    mSwitchRequested = false;
    mNPCManager.StopAll();
    mIsFinished = true;
    if (mTanzeline)
        mTanzeline->Stop();
}

void HSGamePlayManager::StopMainRhythmMusic()
{
    if (mMainRhythm)
        Sounds()->StopSound(mMainRhythm->GetSoundName().getstrbuffer());
}

void HSGamePlayManager::EnterSpecialGamePlay()
{
    mCurrentGamePlay->Activate();
    PlaceTanzelleForSpecialGamePlay();
    // The session clock stops for as long as the gameplay lasts. With nodes at 30 and 50 seconds,
    // the second comes after 20 more seconds of rhythm, however long the player took over the
    // first.
    mSessionTimer.SetPaused(1);
    mState = GAMEPLAY_STATE_SPECIAL;
}

void HSGamePlayManager::LeaveIntro()
{
    // Session time begins here, when the camera has arrived, not when Start was called. The
    // tutorial and special branches pause it again at once.
    mSessionTimer.Start();
    if (mTutorialId != -1) {
        HFScreen* page = zt_singleton<HFScreenManager>::getinstance()->GetScreen("PlayPage");
        mTutorialScreen.Init(page, false, mTutorialId);
        mTutorialScreen.Enter();
        mSessionTimer.SetPaused(1);
        LookAtDancer();
        mState = GAMEPLAY_STATE_TUTORIAL;
    } else if (IsSpecialGamePlayDue()) {
        mSessionTimer.SetPaused(1);
        mCurrentGamePlay->Activate();
        mState = GAMEPLAY_STATE_SPECIAL;
    } else if (mMainRhythm) {
        mMainRhythm->Activate();
        mState = GAMEPLAY_STATE_MAIN_RHYTHM;
    }
}

void HSGamePlayManager::LeaveTutorial()
{
    if (IsSpecialGamePlayDue()) {
        mTutorialScreen.Exit();
        mTutorialScreen.Reset();
        // The tutorial step let the timer run again when it asked for the switch, so it has to be
        // paused once more before a special gameplay.
        mSessionTimer.SetPaused(1);
        mCurrentGamePlay->Activate();
        mState = GAMEPLAY_STATE_SPECIAL;
    } else if (mMainRhythm) {
        mTutorialScreen.Exit();
        mTutorialScreen.Reset();
        mMainRhythm->Activate();
        mState = GAMEPLAY_STATE_MAIN_RHYTHM;
    }
}

void HSGamePlayManager::LeaveMainRhythm()
{
    HideAbilityIcon();
    mWhiteFlashPending = true;
    // Asks only whether a gameplay waits, not whether it is due. If the rhythm music ends at 60
    // seconds while the next node is set for 70, that gameplay starts early instead of being lost.
    if (mCurrentGamePlay) {
        mMainRhythm->Pause(true);
        mSessionTimer.SetPaused(1);
        mCurrentGamePlay->Activate();
        PlaceTanzelleForSpecialGamePlay();
        mState = GAMEPLAY_STATE_SPECIAL;
    } else {
        PlaceTanzelleForEndAnim();
        mState = GAMEPLAY_STATE_OUTRO;
    }
}

void HSGamePlayManager::BackToMainRhythm()
{
    // A session that opened with a special gameplay has not activated its rhythm game yet. It must
    // be started then, since there is nothing to resume.
    if (mMainRhythm->mActivated)
        mMainRhythm->Resume(true);
    else
        mMainRhythm->Activate();
    PlaceTanzelleForRythm();
    // Undoes the pause made on entering the special gameplay. Without it the session time would
    // stand still and the next node would not come due.
    mSessionTimer.SetPaused(0);
    mState = GAMEPLAY_STATE_MAIN_RHYTHM;
}

void HSGamePlayManager::LeaveSpecialGamePlay()
{
    HideAbilityIcon();
    mWhiteFlashPending = true;
    // Releases the gameplay that has just ended before anything is resumed, and moves on to the
    // next node, which the tests below then look at.
    LoadNextGamePlayNode();
    if (IsSpecialGamePlayDue()) {
        EnterSpecialGamePlay();
    } else if (mCurrentGamePlay && mMainRhythm) {
        BackToMainRhythm();
    } else if (mMainRhythm) {
        mMainRhythm->SetNextGameplayInitTime(kNoNodeLeft);
        // The rhythm game may have ended before this last special gameplay began. There is nothing
        // to go back to then, so the session moves straight to the outro.
        if (mMainRhythm->mActivated && mMainRhythm->mIsFinished) {
            mMainRhythm->Release();
            mState = GAMEPLAY_STATE_OUTRO;
        } else {
            BackToMainRhythm();
        }
    } else {
        // Nothing is due and no main rhythm runs the session's time on (its timer stays paused
        // in this state), so a node not due yet would never come: the session ends as a lesson
        // ends, and that node goes unplayed.
        ReleaseCurrentGamePlay();
        PlaceTanzelleForEndAnim();
        mState = GAMEPLAY_STATE_OUTRO;
    }
}

void HSGamePlayManager::SwitchGameState()
{
    // Cleared before the branches run, so one request gives one change of state.
    mSwitchRequested = false;
    switch (mState) {
    case GAMEPLAY_STATE_INTRO: LeaveIntro(); break;
    case GAMEPLAY_STATE_TUTORIAL: LeaveTutorial(); break;
    case GAMEPLAY_STATE_MAIN_RHYTHM: LeaveMainRhythm(); break;
    case GAMEPLAY_STATE_SPECIAL: LeaveSpecialGamePlay(); break;
    case GAMEPLAY_STATE_FAIL_OUTRO:
        StopMainRhythmMusic();
        PlaceTanzelleForEndAnim();
        if (mTanzeline)
            mTanzeline->Fail();
        mNPCManager.StopAll();
        break;
    case GAMEPLAY_STATE_FINAL_POSE: StopMainRhythmMusic(); break;
    default: break;
    }
}

// ---- the dancer ----

HNEntity* HSGamePlayManager::GetTanzeline() { return mTanzeline ? mTanzeline->mTanzeline : nullptr; }

HNEntity* HSGamePlayManager::GetPath() { return mTanzeline ? mTanzeline->mPathDummy : nullptr; }

void HSGamePlayManager::PlaceOnPath()
{
    HNEntity* dancer = GetTanzeline();
    HNEntity* path = GetPath();
    if (!dancer || !path)
        return;
    const zt_vector3d mark = path->GetMeshPosition(mTanzeline->GetDummyMeshName());
    // Only x and z come from the mark on the path. The dancer keeps her own height, so the height
    // of the dummy mesh cannot lift or sink her.
    dancer->SetPosition(zt_vector3d(mark.x, dancer->mPosition.y, mark.z));
}

void HSGamePlayManager::PlaceTanzelleForSpecialGamePlay()
{
    // Brings the dancer to the point her path has reached, then pauses her there so that the
    // special gameplay can take over. PlaceTanzelleForRythm reverses both.
    PlaceOnPath();
    if (mTanzeline)
        mTanzeline->Pause();
}

void HSGamePlayManager::PlaceTanzelleForEndAnim() { PlaceOnPath(); }

void HSGamePlayManager::PlaceTanzelleForRythm()
{
    if (!mTanzeline)
        return;
    mTanzeline->Resume();
    // During the rhythm game the dancer's own position has x and z at 0, so the offset taken from
    // the path must be removed again when she resumes.
    if (HNEntity* dancer = GetTanzeline())
        dancer->SetPosition(zt_vector3d(0.0f, dancer->mPosition.y, 0.0f));
}

void HSGamePlayManager::ResetPosTanzelle()
{
    const zt_vector3d origin(0.0f, 0.0f, 0.0f);
    if (HNEntity* path = GetPath()) {
        path->SetPosition(origin);
        // The path's animation is set back together with its position, so that path and dancer
        // start again from matching places.
        if (zt_actor* actor = path->mActor)
            actor->resetanimcount();
    }
    if (HNEntity* dancer = GetTanzeline())
        dancer->SetPosition(origin);
    mNPCManager.ResetStartPos();
}

void HSGamePlayManager::ResetTanzelleOrientation()
{
    HNEntity* dancer = GetTanzeline();
    if (!dancer)
        return;
    if (zt_actor* actor = dancer->mActor)
        actor->setang(0, 0, 0);
    // The entity keeps an angle of its own beside the actor's, so both are cleared, and the
    // entity's also when there is no actor.
    dancer->mAngles[1] = 0;
}

// ---- abilities ----

namespace {
// Each ability's duration in seconds by level 1 to 4.
constexpr float kDisciplineSeconds[] = {3.0f, 5.0f, 7.0f, 8.5f};
constexpr float kFinesseSeconds[] = {3.0f, 4.0f, 5.5f, 7.75f};
constexpr float kIconFade = 0.2f;
constexpr float kRefusalFade = 1.0f;
constexpr float kFlashFade = 1.3f;
// The resting opacity of the ability icons, about 65 percent of 255. The warning makes them pulse
// between this and full opacity.
constexpr int kIconAlpha = 166;
// A show's warning shows at or below this running average.
constexpr float kWarningAverage = 40.0f;
constexpr float kWarningPeriod = 1300.0f; // ms

// A level outside 1 to 4 gives 0 seconds, and an ability of that length ends the first time it is
// managed.
float ByLevel(const float (&table)[4], int level) { return level >= 1 && level <= 4 ? table[level - 1] : 0.0f; }

void FadeIn(HNPicture& picture, float seconds, int from = -1, int to = -1) { picture.InitFade(true, seconds, from, to); }
void FadeOut(HNPicture& picture, float seconds, int from = -1, int to = -1) { picture.InitFade(false, seconds, from, to); }

void PlaceIcon(HNPicture& picture, const char* sprite, float x, int alpha)
{
    if (sprite)
        picture.SetSprite(sprite);
    picture.SetScale(0.5f);
    picture.SetCenterPosition(zt_vector2d(x, 20.0f));
    picture.SetAlpha(alpha);
    picture.mVisible = false;
}
} // namespace

float HSGamePlayManager::GetDisciplineAbilityDuration(int level)
{
    // Discipline lasts twice as long in the sessions made of the main rhythm game.
    const bool rhythm = mSessionType == SESSIONTYPE_RHYTHM || mSessionType == SESSIONTYPE_SHOW;
    // Level 3 gives 7 seconds in a balance lesson and 14 in a rhythm lesson or a show.
    return ByLevel(kDisciplineSeconds, level) * (rhythm ? 2.0f : 1.0f);
}

float HSGamePlayManager::GetFinesseAbilityDuration(int level) { return ByLevel(kFinesseSeconds, level); }

// The state decides which ability is meant: discipline in the main rhythm, finesse in every other
// state, including the intro.
bool HSGamePlayManager::IsAbilityAvailable()
{
    if (mState == GAMEPLAY_STATE_MAIN_RHYTHM)
        return Profile()->mDisciplineLevel >= 1 && mDisciplineAvailable;
    return Profile()->mFinesseLevel >= 1 && mFinesseAvailable;
}

void HSGamePlayManager::ActivateAbility(Ability ability)
{
    const bool discipline = ability == ABILITY_DISCIPLINE;
    if (!discipline && ability != ABILITY_FINESSE) {
        zt_driver_messagebox("ability dont recognize in : ACTIVATEABILITY()");
        return;
    }
    const int level = discipline ? Profile()->mDisciplineLevel : Profile()->mFinesseLevel;
    bool& available = discipline ? mDisciplineAvailable : mFinesseAvailable;
    // A player who has not earned the ability gets no response, while one who has already used it
    // sees the refusal icons below.
    if (level <= 0)
        return;
    if (!available) {
        DisplayAbilityIconUnavailable();
        return;
    }
    // Only Reset and Start make an ability available again, so each of the two works once per
    // started session.
    available = false;
    (discipline ? mDisciplineActive : mFinesseActive) = true;
    if (discipline)
        mDisciplineDuration = GetDisciplineAbilityDuration(level);
    else
        mFinesseDuration = GetFinesseAbilityDuration(level);
    HideAbilityIcon();
}

void HSGamePlayManager::ManageDisciplineAbility()
{
    if (!AppPaused() && mState == GAMEPLAY_STATE_MAIN_RHYTHM)
        mDisciplineElapsed += zt_driver::getftimer() / 1000.0f;
    // Entering a special gameplay ends discipline early and the rest is lost. At level 1 in a show
    // it lasts 6 seconds; if a special gameplay begins after 2, the other 4 do not come back.
    if (mDisciplineElapsed >= mDisciplineDuration || mState == GAMEPLAY_STATE_SPECIAL) {
        mDisciplineActive = false;
        mDisciplineElapsed = 0.0f;
    }
}

void HSGamePlayManager::ManageFinesseAbility()
{
    // The time counts only while a gameplay exists and leaves mAbilityClock set. A gameplay can
    // clear that flag to hold the ability's time without ending the ability.
    if (!AppPaused() && mCurrentGamePlay && mCurrentGamePlay->mAbilityClock)
        mFinesseElapsed += zt_driver::getftimer() / 1000.0f;
    if (mFinesseElapsed >= mFinesseDuration || mState == GAMEPLAY_STATE_MAIN_RHYTHM) {
        mFinesseActive = false;
        mFinesseElapsed = 0.0f;
    }
}

void HSGamePlayManager::InitAbilityIcons()
{
    const bool offered = IsAbilityAvailable();
    PlaceIcon(mAbilityIcon, offered ? "bonusDiscipline" : "bonusDisciplineDisabled", 225.0f, kIconAlpha);
    PlaceIcon(mDpad, offered ? "DpadDown" : "Dpad", 239.0f, kIconAlpha);
    PlaceIcon(mCross, "Xcross", 226.0f, mCross.GetAlpha());
}

void HSGamePlayManager::DisplayAbilityIcon()
{
    // This runs every frame, so icons already on screen are left alone. A visible cross is the
    // exception: it may refuse discipline when a special gameplay begins, and the finesse icon
    // must then be able to replace it.
    if (!mCross.mVisible && mAbilityIcon.mVisible)
        return;
    const bool rhythm = mState == GAMEPLAY_STATE_MAIN_RHYTHM; // else a special gameplay runs
    const int level = rhythm ? Profile()->mDisciplineLevel : Profile()->mFinesseLevel;
    if (level < 1 || !(rhythm ? mDisciplineAvailable : mFinesseAvailable))
        return;
    mAbilityIcon.SetSprite(rhythm ? "bonusDiscipline" : "bonusFinesse");
    mDpad.SetSprite("DpadDown");
    FadeIn(mAbilityIcon, kIconFade);
    FadeIn(mDpad, kIconFade);
    mCross.mVisible = false;
}

void HSGamePlayManager::HideAbilityIcon()
{
    FadeOut(mAbilityIcon, kIconFade);
    FadeOut(mDpad, kIconFade);
    if (mCross.mVisible)
        FadeOut(mCross, kIconFade);
}

void HSGamePlayManager::DisplayAbilityIconUnavailable()
{
    // While an icon is showing, further presses change nothing, so they do not restart the fade of
    // a refusal.
    if (mAbilityIcon.mVisible)
        return;
    const bool rhythm = mState == GAMEPLAY_STATE_MAIN_RHYTHM;
    mAbilityIcon.SetSprite(rhythm ? "bonusDisciplineDisabled" : "bonusFinesseDisabled");
    mDpad.SetSprite("Dpad");
    for (HNPicture* picture : {&mAbilityIcon, &mDpad, &mCross}) {
        picture->SetAlpha(255);
        picture->mVisible = true;
        FadeIn(*picture, kRefusalFade);
    }
}

void HSGamePlayManager::UpdateAbilityDisabled()
{
    // The refusal has two halves: the icons and the cross fade in, and once the cross has
    // finished, all three fade out together.
    if (!mCross.mVisible || !mCross.IsFadeFinished())
        return;
    for (HNPicture* picture : {&mAbilityIcon, &mDpad, &mCross})
        FadeOut(*picture, kRefusalFade);
}

void HSGamePlayManager::SetAbilityWarningFlash(bool on)
{
    if (mCross.mVisible || !mAbilityIcon.mVisible)
        return;
    for (HNPicture* picture : {&mAbilityIcon, &mDpad}) {
        if (on)
            FadeIn(*picture, kFlashFade, kIconAlpha, 255);
        else
            FadeIn(*picture, kIconFade, picture->GetDisplayedAlpha(), kIconAlpha);
    }
    mAbilityFlashingUp = on;
}

void HSGamePlayManager::UpdateAbilityWarningFlash()
{
    const bool warning = mPurpleWarning.mVisible || mRedWarning.mVisible;
    // Waits for the running fade to finish before starting the opposite one. A pulse takes 1.3
    // seconds each way, 2.6 for the full cycle, and only an ability that can still be used pulses.
    if (!warning || !IsAbilityAvailable() || !mAbilityIcon.IsFadeFinished())
        return;
    for (HNPicture* picture : {&mAbilityIcon, &mDpad}) {
        if (mAbilityFlashingUp)
            FadeOut(*picture, kFlashFade, 255, kIconAlpha);
        else
            FadeIn(*picture, kFlashFade, kIconAlpha, 255);
    }
    mAbilityFlashingUp = !mAbilityFlashingUp;
}

// ---- the show's warning ----

void HSGamePlayManager::InitWarningIcon()
{
    mWarningTime = mWarningHalfTime = 0.0f;
    mWarningFadingIn = true;
    // Places both warnings just behind the near clipping limit, so they stay within the visible
    // depth range but close to the viewer.
    const float depth = zt_driver::getznearlimit() + 12.0f;
    for (auto [picture, sprite] : {std::pair{&mPurpleWarning, "WarningPurple"}, std::pair{&mRedWarning, "WarningRed"}}) {
        picture->SetSprite(sprite);
        picture->mVisible = false;
        picture->SetZOrder(depth);
        picture->SetCenterPosition(zt_vector2d(128.0f, 20.0f));
        picture->SetAlpha(0);
    }
    mRedWarningFollows = true;
}

// Compares this frame's average with the last one. Going from 41 to 39 shows the warning, staying
// at 39 keeps it pulsing, and rising to 42 hides it and clears its opacity, so the next warning
// fades in from nothing.
void HSGamePlayManager::UpdateWarning()
{
    const bool low = mAverage <= kWarningAverage;
    const bool wasLow = mPreviousAverage <= kWarningAverage;
    if (low) {
        if (!wasLow) {
            SetAbilityWarningFlash(true);
            mPurpleWarning.mVisible = mRedWarning.mVisible = true;
        }
        // A new period has to be set before the first fade step, because UpdateWarningAlpha
        // divides by the half period, which is 0 until then.
        if (mWarningTime <= 0.0f)
            ComputeNewWarningTime();
        else
            UpdateWarningAlpha();
    } else if (wasLow) {
        SetAbilityWarningFlash(false);
        mPurpleWarning.mVisible = mRedWarning.mVisible = false;
        mPurpleWarning.SetAlpha(0);
        mRedWarning.SetAlpha(0);
        mWarningFadingIn = true;
        mRedWarningFollows = true;
    }
}

void HSGamePlayManager::ComputeNewWarningTime()
{
    mWarningTime = kWarningPeriod;
    mWarningHalfTime = kWarningPeriod * 0.5f;
}

void HSGamePlayManager::UpdateWarningAlpha()
{
    const int frame = AppPaused() ? 0 : zt_driver::gettimer();
    // The opacity to add or remove in this frame. A frame of 16 ms gives 16 * 255 / 650 = 6.27,
    // cut to 6, so a full rise takes 43 such frames. A paused frame gives 0 and changes nothing.
    const int step = static_cast<int>(static_cast<float>(frame * 255) / mWarningHalfTime);
    mWarningTime -= static_cast<float>(frame);
    if (mWarningFadingIn) {
        const int alpha = mPurpleWarning.GetAlpha() + step;
        mPurpleWarning.SetAlpha(std::min(alpha, 255));
        // Both warnings rise together the first time. After that red stays at full opacity and
        // only purple goes on pulsing, until the average recovers.
        if (mRedWarningFollows)
            mRedWarning.SetAlpha(mPurpleWarning.GetAlpha());
        // Tests the sum before it was limited, so overshooting 255 also ends the rise. The fade
        // down treats 0 in the same way.
        if (alpha >= 255) {
            mPurpleWarning.SetAlpha(255);
            mRedWarning.SetAlpha(255);
            mWarningFadingIn = false;
            mRedWarningFollows = false;
        }
    } else {
        const int alpha = mPurpleWarning.GetAlpha() - step;
        mPurpleWarning.SetAlpha(std::max(alpha, 0));
        if (alpha <= 0)
            mWarningFadingIn = true;
    }
}

// ---- the white flash ----

void HSGamePlayManager::InitWhiteFlash()
{
    mWhiteFlash.SetSprite("whiteBack");
    mWhiteFlash.SetPosition(zt_vector2d(128.0f, 128.0f));
    mWhiteFlash.SetScale(100.0f);
    mWhiteFlash.mVisible = false;
    mWhiteFlashPending = false;
}

// Starts a flash that an earlier frame asked for. The requests are made during a change of state,
// so the flash begins in the new state's first step and hides the jump of the dancer and the
// camera.
void HSGamePlayManager::CheckToActivateWhiteFlash()
{
    if (!mWhiteFlashPending)
        return;
    mWhiteFlash.mVisible = true;
    FadeOut(mWhiteFlash, 0.5f);
    // Must be cleared at once, or the fade would start over on each frame and the white would not
    // go away.
    mWhiteFlashPending = false;
}
