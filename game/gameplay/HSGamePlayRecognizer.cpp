/*
 * Runs a pose exercise as a state machine: camera flight, an optional dots phase with its result,
 * then pose and sequence result in turn until the end state. Init must accept the node before
 * Activate enters the first state, because the states use the dancer and the sequences without
 * testing for them. UpdateLogic drives the current state each frame, and ChangeRecognizerState
 * runs the exit step of the old state before the entry step of the new one. Gestures arrive
 * through the listener, which stores just the latest for the pose state to judge. The phase timer,
 * the countdown and the camera destination are shared by several states, so each exit step leaves
 * them as the next entry step expects.
 */
#include "game/gameplay/HSGamePlayRecognizer.hpp"

#include <algorithm>
#include <cfloat>
#include <set>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HNEntity.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/framework/HNWiimote.hpp"
#include "game/gameplay/HSGamePlayBalance.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/gameplay/HSTanzelineEntity.hpp"

namespace {
constexpr float kCountDownX = 35.0f;
constexpr float kCountDownY = 40.0f;
constexpr float kHurryUpSeconds = 2.5f;
constexpr float kCountDownDelay = 1.2f; // of the dots phase, before its countdown starts
constexpr float kBlinkAfter = 6.0f;     // seconds on one gesture before the prompter urges
constexpr float kBlinkFrequency = 10.0f;
// Blinking starts at 6 seconds and the gesture is skipped at 8, so the player is urged for about
// two seconds.
constexpr float kGiveUpAfter = 8.0f; // seconds on one gesture before it is skipped
constexpr float kUiFadeSeconds = 1.5f;
constexpr float kCameraTolerance = 5.0f;
constexpr int kFov = 800;
constexpr float kHeadRaise = 60.0f;
constexpr float kCamDistance = 400.0f;
constexpr float kCamSide = 200.0f;
constexpr float kCamRaise = -120.0f;
constexpr float kAnimCamDistance = -350.0f;
constexpr float kPlaceFriction = 0.2f;
constexpr float kFollowFriction = 0.3f;
constexpr float kFrictionRise = 0.55f;
const char* const kFailAnim = "tnz_spin_fail";
const char* const kHead = "head";

HSGamePlayManager* Session() { return HSGamePlayManager::getinstance(); }
FocusScoreData& Entry() { return Session()->mScore.GetCurrentRecognizerScore(); }

// Leaves out the square root, so a limit compared with the result must be squared too: a tolerance
// of 5 becomes 25.
float SquaredDistance(const zt_vector3d& a, const zt_vector3d& b)
{
    const zt_vector3d d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The timer gets the longest possible duration, so it serves as a plain stopwatch; the phases end
// by comparing its time with their own limits.
void InitClock(HNTimer& timer, const char* name)
{
    timer.Init(FLT_MAX, 1, 0, name, 0, nullptr, nullptr, nullptr, nullptr);
    timer.mName = name;
}

// The dancer keeps the pointer of the name she plays, also after the gameplay and its node are
// gone: the sequence's animation is handed to her from a store that lives as long as the program.
const char* LastingName(const zt_string& name)
{
    static std::set<std::string> names;
    // A std::set does not move its elements, so the pointer stays valid while other names are
    // added, and a name that is already there gives back the same pointer.
    return names.insert(std::string(zt_string(name).getstrbuffer())).first->c_str();
}
} // namespace

void HSGamePlayRecognizer::MotionEventListener::OnEvent(const HNInputDevice::InputEvent& event)
{
    // The cast gives null for other kinds of input event, which are dropped here.
    if (const auto* motion = dynamic_cast<const HNMotionInterpreter::MotionEvent*>(&event))
        mOwner->OnMotionEvent(*motion);
}

HSGamePlayRecognizer::HSGamePlayRecognizer()
    : mCountDown(45, "BigCountDownOutline", "BigCountDownBG", "BigCountDownPiece"), mMotionListener(this)
{
    InitClock(mPhaseTimer, "GamePlayReconizer");
    InitClock(mMotionTimer, "GamePlayReconizer_MotionTimer");
}

// Covers a gameplay destroyed without Release; after Release the interpreter is already null and
// nothing happens.
HSGamePlayRecognizer::~HSGamePlayRecognizer() { ReleaseInterpreter(); }

HNEntity* HSGamePlayRecognizer::Dancer() const { return mTanzeline != nullptr ? mTanzeline->mTanzeline : nullptr; }

// Returns 0 when the base refuses the node, when it is of another type or has no sequences, or
// when the session has no dancer. The interpreter is built before the node type is known, so a
// refused node also leaves one, which Release or the destructor frees.
int HSGamePlayRecognizer::Init(HSGamePlayNodeBase* node)
{
    const int result = HSGamePlayBase::Init(node);
    if (result == 0)
        return 0;
    Session()->mScore.mRecognizerScores.push_back(FocusScoreData());
    mPhaseTimer.Reset();
    mMotionTimer.Reset();
    mCountDown.SetCenterPosition(zt_vector2d(kCountDownX, kCountDownY));
    mTanzeline = Session()->mTanzeline;
    // A repeated Init would otherwise leak the previous interpreter and leave the listener
    // registered with it.
    ReleaseInterpreter();
    mInterpreter = new HNMotionInterpreter();
    HNInputDevice* remote = HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTE);
    // With no remote, or another kind of device, the cast gives null and the interpreter stays
    // without a controller.
    if (auto* wiimote = dynamic_cast<HNWiimote*>(remote))
        mInterpreter->BindController(*wiimote);
    mInterpreter->AddListener(mMotionListener);
    mInterpreter->LoadModelFile(kModelFile);
    // No gesture is listened for until EnterPose switches on the model of the first one.
    mInterpreter->DeactivateAllModels();
    auto* recognizer = dynamic_cast<HSGamePlayNodeRecognizer*>(node);
    // The pose phase walks the sequences from the first: a node without any cannot be played.
    if (recognizer == nullptr || recognizer->mSequences.empty())
        return 0;
    mDotsPhaseDuration = recognizer->mDotsPhaseDuration;
    mPosePhaseDuration = recognizer->mMotionPhaseDuration;
    mSuccessCount = recognizer->mSuccessCount;
    mSuccesses = mRecognizedInSequence = 0;
    mSequences = recognizer->mSequences;
    mCurrentSequence = 0;
    mCurrentMotion = 0;
    InitSuccessFeedbackVector();
    mProcessDotsPhase = recognizer->mProcessDotsPhase;
    if (mProcessDotsPhase) {
        mFirstFigure.Init(HSTracingDots::TracingForm(recognizer->mFirstFigure), mDotsPhaseDuration);
        mSecondFigure.Init(HSTracingDots::TracingForm(recognizer->mSecondFigure), mDotsPhaseDuration);
    }
    // The dancer is required because GetTargetCamPos, GetCamPosFromHead and EnterSequenceResult
    // use her without a null test.
    return Dancer() != nullptr ? result : 0;
}

void HSGamePlayRecognizer::Activate()
{
    HSGamePlayBase::Activate();
    if (HNEntity* dancer = Dancer())
        dancer->PlayAnim(TanzelineAnim::kWait, true, true);
    // Leaving RECOGNIZER_STATE_NONE does nothing, so this just starts the camera flight.
    ChangeRecognizerState(RECOGNIZER_STATE_PLACE_CAMERA);
}

void HSGamePlayRecognizer::Release()
{
    HSGamePlayBase::Release();
    HFCursor::getinstance()->SetAlpha(255);
    ReleaseInterpreter();
}

// The listener is taken off before the delete, and the pointer is cleared so that Release followed
// by the destructor frees the interpreter once.
void HSGamePlayRecognizer::ReleaseInterpreter()
{
    if (mInterpreter == nullptr)
        return;
    mInterpreter->RemoveListener(mMotionListener);
    delete mInterpreter;
    mInterpreter = nullptr;
}

void HSGamePlayRecognizer::InitCursor() { SetGameplayCursor(0); }

// Judges nothing itself: the name waits for ConsumeMotionEvent in the next UpdatePose. A second
// gesture before then replaces the first, and gestures outside the pose state are dropped.
void HSGamePlayRecognizer::OnMotionEvent(const HNMotionInterpreter::MotionEvent& event)
{
    if (mState != RECOGNIZER_STATE_POSE)
        return;
    mMotionEventPending = true;
    mTriggeredMotion = zt_string(event.mName.c_str());
}

bool HSGamePlayRecognizer::CompareTriggeredMotion(const zt_string& name)
{
    // The test for a finished sequence comes first because mCurrentMotion is then past the last
    // gesture and must not be used as an index.
    return !IsSequenceDone() && zt_string(name) == Sequence().mMotions[mCurrentMotion];
}

// Keeps at most one model active, so the interpreter is asked just for the gesture the player has
// to make now. With the sequence done, all stay off.
void HSGamePlayRecognizer::ActivateCurrentModel()
{
    if (mInterpreter == nullptr)
        return;
    mInterpreter->DeactivateAllModels();
    if (!IsSequenceDone())
        mInterpreter->ActivateModel(zt_string(Sequence().mMotions[mCurrentMotion]).getstrbuffer());
}

// Moves on after a recognised gesture and after a skipped one alike; the callers count or mark the
// difference. After the last gesture its model stays active, but the callers leave the pose state
// at once, so OnMotionEvent ignores what it still reports.
void HSGamePlayRecognizer::IncrementCurrentMotion()
{
    mCurrentMotion++;
    if (!IsSequenceDone())
        ActivateCurrentModel();
    // The blink and skip limits count from here for the new gesture.
    mMotionTimer.Restart();
    mMotionPrompter.mPendingTransitions++;
    mMotionPrompter.mBlinkTimer.Reset();
}

void HSGamePlayRecognizer::IncrementCurrentSequence()
{
    mCurrentMotion = 0;
    // Stops at the last sequence so that Sequence() keeps a valid index.
    if (mCurrentSequence + 1 < mSequences.size())
        mCurrentSequence++;
    mRecognizedInSequence = 0;
}

// Makes one icon for each sequence of the node, whatever number of successes is needed.
void HSGamePlayRecognizer::InitSuccessFeedbackVector()
{
    HSGamePlayBalance::InitSuccessIcons(mSuccessIcons, static_cast<int>(mSequences.size()));
    mNextIcon = 0;
}

// The index advances on successes alone, so a failed sequence leaves no gap: with sequences one
// and three danced, icons 0 and 1 are filled.
void HSGamePlayRecognizer::AddSuccessFeedback() { HSGamePlayBalance::FillSuccessIcon(mSuccessIcons, mNextIcon++); }

// When the balance gives no word, no effect is started and UpdateEnd has no new one to wait for.
void HSGamePlayRecognizer::DisplayTextFeedbackLabel()
{
    const FeedBackValue value = HSGamePlayBalance::GetFeedbackValue(mSuccesses, mSuccessCount);
    if (value != FeedBack_None)
        mTextFeedback.StartFeedbackEffect(value);
}

void HSGamePlayRecognizer::FadeUI(bool fadeIn)
{
    mCountDown.InitFade(fadeIn, kUiFadeSeconds);
    for (HNPicture& icon : mSuccessIcons)
        icon.InitFade(fadeIn, kUiFadeSeconds, -1, -1);
}

// The finesse ability holds the countdown and the phase clock; the clock of the gesture runs on.
void HSGamePlayRecognizer::SetTimerStateDependIfAbilityIsUse()
{
    if (Session()->mFinesseActive) {
        mCountDown.Pause();
        mPhaseTimer.SetPaused(1);
        // Remembers that the ability stopped the clocks, so the branch below does not restart
        // clocks that were stopped for another reason.
        mPausedForAbility = true;
    } else if (mPausedForAbility && (mState == RECOGNIZER_STATE_DOTS || mState == RECOGNIZER_STATE_POSE)) {
        // If the ability ends during a result state, the flag stays set and the clocks stay
        // stopped until the next playing state, since result time must not use up the phase.
        mCountDown.Start();
        mPhaseTimer.SetPaused(0);
        mPausedForAbility = false;
    }
}

// The new state is stored before its entry step runs, so code called from that step already sees
// it in mState.
void HSGamePlayRecognizer::ChangeRecognizerState(RecognizerState state)
{
    ExitRecognizerState(mState);
    mState = state;
    EnterRecognizerState(state);
}

void HSGamePlayRecognizer::EnterRecognizerState(RecognizerState state)
{
    switch (state) {
    case RECOGNIZER_STATE_PLACE_CAMERA:
        mAbilityClock = false;
        PreparePlaceCam();
        break;
    case RECOGNIZER_STATE_DOTS: EnterDots(); break;
    case RECOGNIZER_STATE_DOTS_RESULT: EnterDotsResult(); break;
    case RECOGNIZER_STATE_POSE: EnterPose(); break;
    case RECOGNIZER_STATE_SEQUENCE_RESULT: EnterSequenceResult(); break;
    case RECOGNIZER_STATE_END:
        mAbilityClock = false;
        DisplayTextFeedbackLabel();
        break;
    default: zt_driver_messagebox("HSGamePlayRecognizer::EnterRecognizerState():\n unknow RecognizerState."); break;
    }
}

void HSGamePlayRecognizer::ExitRecognizerState(RecognizerState state)
{
    switch (state) {
    case RECOGNIZER_STATE_NONE:
    case RECOGNIZER_STATE_END: break;
    // Keeps the view from which the gestures are performed. PrepareCameraForAnimPhase overwrites
    // mCamDestination, and this copy is the way back after each dance.
    case RECOGNIZER_STATE_PLACE_CAMERA: mSavedCamDestination = mCamDestination; break;
    case RECOGNIZER_STATE_DOTS:
        mCountDown.Pause();
        mCountDown.Reset();
        // The result phase must count from zero, as the figures are handed this timer's time for
        // their win, fail and fade effects.
        mPhaseTimer.Reset();
        HFCursor::getinstance()->SetVisible(0);
        break;
    case RECOGNIZER_STATE_DOTS_RESULT: mPhaseTimer.Reset(); break;
    case RECOGNIZER_STATE_POSE:
        mCountDown.Pause();
        // Paused and not reset, because the pose duration is one budget for all sequences
        // together. If the first uses 12 of 30 seconds, the rest share 18, and the dances between
        // them cost nothing.
        mPhaseTimer.SetPaused(1);
        mMotionTimer.Stop();
        break;
    case RECOGNIZER_STATE_SEQUENCE_RESULT:
        // Runs on the way to the end state as well, so the camera flies back and the icons return
        // after the last dance too.
        PrepareCameraForMotionPromptPhase();
        FadeUI(true);
        break;
    default: zt_driver_messagebox("HSGamePlayRecognizer::ExitRecognizerState():\n unknow RecognizerState."); break;
    }
}

// Prepares the countdown without starting it; UpdateDots starts it once the phase timer has passed
// kCountDownDelay.
void HSGamePlayRecognizer::EnterDots()
{
    // Set on entering the two playing states and cleared on entering the others.
    mAbilityClock = true;
    mCountDown.Init(mDotsPhaseDuration, true, kHurryUpSeconds);
    mCountDown.UseStartSound(true);
    mPhaseTimer.Start();
    HFCursor::getinstance()->SetVisible(1);
}

// A phase that ran out leaves mDotsResult at DOTS_NONE, so both figures fail and no word is shown.
// The pose phase follows whatever the result.
void HSGamePlayRecognizer::EnterDotsResult()
{
    mAbilityClock = false;
    mPhaseTimer.Start();
    // The effects start on the phase timer because UpdateDotsResult updates the figures with that
    // same timer, not with the countdown's time used in UpdateDots.
    const float time = mPhaseTimer.GetTime();
    switch (mDotsResult) {
    case DOTS_FIRST_WON:
        mSecondFigure.CallFadeOut(time);
        mFirstFigure.CallWin(time);
        mTextFeedback.StartFeedbackEffect(FeedBack_Discipline);
        break;
    case DOTS_SECOND_WON:
        mSecondFigure.CallWin(time);
        mFirstFigure.CallFadeOut(time);
        mTextFeedback.StartFeedbackEffect(FeedBack_Finesse);
        break;
    case DOTS_NONE:
        mFirstFigure.CallFail(time);
        mSecondFigure.CallFail(time);
        break;
    }
}

// The first entry sets up the countdown and the phase timer; later ones resume them and step to
// the next sequence. The step is taken here and not when the sequence ends, because the result
// state still needs the old one for its animation and for the test whether it was the last.
void HSGamePlayRecognizer::EnterPose()
{
    mAbilityClock = true;
    if (!mPosePhaseBegun) {
        mPosePhaseBegun = true;
        mCountDown.Init(mPosePhaseDuration, true, kHurryUpSeconds);
        mCountDown.UseStartSound(true);
        mPhaseTimer.Start();
    } else {
        IncrementCurrentSequence();
    }
    mCountDown.Start();
    mPhaseTimer.SetPaused(0);
    mMotionTimer.Restart();
    // A gesture kept but not yet judged when the last sequence ended must not count for this one.
    mMotionEventPending = false;
    // The prompter and the model both read Sequence(), so they are set after the sequence index
    // has moved.
    mMotionPrompter.LoadSequence(Sequence());
    ActivateCurrentModel();
}

void HSGamePlayRecognizer::EnterSequenceResult()
{
    mAbilityClock = false;
    HNEntity* dancer = Dancer();
    FocusScoreData& entry = Entry();
    entry.mTarget++;
    // One recognised gesture is enough: a sequence of three with one recognised and two skipped
    // still counts as a success.
    if (mRecognizedInSequence > 0) {
        dancer->PlayAnim(LastingName(Sequence().mAnimationName), false, true);
        mSuccesses++;
        AddSuccessFeedback();
        entry.mAchieved++;
    } else {
        dancer->PlayAnim(kFailAnim, false, true);
    }
    // UpdateSequenceResult takes the start of this waiting animation as the sign that the dance,
    // or the failure, is over.
    dancer->PlayAnimAfterCurrentEnds(TanzelineAnim::kWait, true);
    PrepareCameraForAnimPhase();
    FadeUI(false);
}

void HSGamePlayRecognizer::UpdateLogic()
{
    // Comes before the states so that a clock held by the ability is already stopped when they
    // read it.
    SetTimerStateDependIfAbilityIsUse();
    switch (mState) {
    case RECOGNIZER_STATE_PLACE_CAMERA:
        // The flight tracks the dancer at a fixed damping, and the state changes on the frame
        // after the camera has arrived.
        if (!mCameraPlaced)
            PlaceCam(false, true);
        else
            ChangeRecognizerState(mProcessDotsPhase ? RECOGNIZER_STATE_DOTS : RECOGNIZER_STATE_POSE);
        break;
    case RECOGNIZER_STATE_DOTS: UpdateDots(); break;
    case RECOGNIZER_STATE_DOTS_RESULT: UpdateDotsResult(); break;
    case RECOGNIZER_STATE_POSE: UpdatePose(); break;
    case RECOGNIZER_STATE_SEQUENCE_RESULT: UpdateSequenceResult(); break;
    case RECOGNIZER_STATE_END: UpdateEnd(); break;
    default: zt_driver_messagebox("HSGamePlayRecognizer::UpdateLogic():\n unknow RecognizerState."); break;
    }
}

void HSGamePlayRecognizer::UpdateDots()
{
    // The phase lasts longer than its duration by this delay: 10 seconds of tracing end about 11.2
    // seconds after the entry, if no ability is used.
    if (!mCountDownStarted && mPhaseTimer.GetTime() > kCountDownDelay) {
        mCountDown.Start();
        mCountDownStarted = true;
    }
    mCountDown.Update();
    const float elapsed = mCountDown.mTimer.GetTime();
    // Time is tested before the figures, so a figure found won on the frame the time is up no
    // longer counts. If both are won on the same frame, the first takes it.
    if (elapsed >= mDotsPhaseDuration) {
        ChangeRecognizerState(RECOGNIZER_STATE_DOTS_RESULT);
    } else if (mFirstFigure.mWon) {
        mDotsResult = DOTS_FIRST_WON;
        ChangeRecognizerState(RECOGNIZER_STATE_DOTS_RESULT);
    } else if (mSecondFigure.mWon) {
        mDotsResult = DOTS_SECOND_WON;
        ChangeRecognizerState(RECOGNIZER_STATE_DOTS_RESULT);
    } else {
        mFirstFigure.Update(elapsed);
        mSecondFigure.Update(elapsed);
    }
}

void HSGamePlayRecognizer::UpdateDotsResult()
{
    const float time = mPhaseTimer.GetTime();
    mFirstFigure.Update(time);
    mSecondFigure.Update(time);
    // Waits for the slowest of the two figures and the word, so none of them is cut off by the
    // pose phase.
    if (mFirstFigure.mFinished && mSecondFigure.mFinished && mTextFeedback.mFinished)
        ChangeRecognizerState(RECOGNIZER_STATE_POSE);
}

void HSGamePlayRecognizer::UpdatePose()
{
    // Continues the flight back from the dance while the player already performs; the destination
    // is not recomputed.
    PlaceCam(true, false);
    mCountDown.Update();
    // The blinking test keeps the effect from being started again on each frame;
    // IncrementCurrentMotion resets the blink timer for the next gesture.
    if (mMotionTimer.GetTime() > kBlinkAfter && !mMotionPrompter.IsBlinking())
        mMotionPrompter.BlinkCurrentMotion(true, kBlinkFrequency);
    // Judged before the skip limit, so a gesture that arrives on the very last frame still counts.
    ConsumeMotionEvent();
    // The last gesture may just have ended the sequence; going on could change the state a second
    // time in the same frame.
    if (mState != RECOGNIZER_STATE_POSE)
        return;
    // A skipped gesture does not raise mRecognizedInSequence, so a sequence of nothing but skipped
    // gestures fails.
    if (mMotionTimer.GetTime() > kGiveUpAfter) {
        IncrementCurrentMotion();
        mMotionPrompter.mMissed = true;
        if (IsSequenceDone())
            ChangeRecognizerState(RECOGNIZER_STATE_SEQUENCE_RESULT);
    } else if (mPhaseTimer.GetTime() > mPosePhaseDuration) {
        // Running out of time goes straight to the end, past the sequence result: gestures already
        // recognised in the unfinished sequence earn no success and no dance.
        ChangeRecognizerState(RECOGNIZER_STATE_END);
    }
}

// A wrong gesture is ignored; the right one moves on to the next, and the last one ends the
// sequence.
void HSGamePlayRecognizer::ConsumeMotionEvent()
{
    if (!mMotionEventPending)
        return;
    // Cleared before the comparison, so a wrong gesture is judged once and not again on each
    // frame.
    mMotionEventPending = false;
    if (!CompareTriggeredMotion(mTriggeredMotion))
        return;
    mRecognizedInSequence++;
    IncrementCurrentMotion();
    if (IsSequenceDone())
        ChangeRecognizerState(RECOGNIZER_STATE_SEQUENCE_RESULT);
}

// A dancer without actor, or without the waiting animation in her model, plays nothing to wait
// for: the result then moves on as soon as her animation counts as ended.
void HSGamePlayRecognizer::UpdateSequenceResult()
{
    PlaceCam(true, false);
    HNEntity* dancer = Dancer();
    const bool waiting = dancer->Actor() == nullptr || HSGamePlayBalance::IsDancerPlaying(TanzelineAnim::kWait) ||
                         dancer->IsCurrentAnimFinished();
    if (!waiting)
        return;
    // Adding one on the left avoids subtracting from an unsigned size: with three sequences, index
    // 2 gives 3 >= 3 and is the last.
    const bool last = mCurrentSequence + 1 >= mSequences.size();
    // Sequences still left are not played once the needed successes are reached.
    ChangeRecognizerState(IsNeededSuccessDone() || last ? RECOGNIZER_STATE_END : RECOGNIZER_STATE_POSE);
}

void HSGamePlayRecognizer::UpdateEnd()
{
    // The end state is updated on each frame, so mIsFinished keeps the sound, the score and the
    // field of view from being handled twice.
    if (mIsFinished || !mTextFeedback.mFinished)
        return;
    mIsFinished = true;
    PlayTransitionSound();
    // Replaces the number of sequences tried, counted up in EnterSequenceResult, by the number
    // needed. Three successes in four tries with three needed thus end as 3 of 3, not 3 of 4.
    Entry().mTarget = static_cast<uint32_t>(mSuccessCount);
    zt_eng3d_setfov(mSavedFov);
}

void HSGamePlayRecognizer::UpdateInput()
{
    const bool playing = mState == RECOGNIZER_STATE_DOTS || mState == RECOGNIZER_STATE_POSE;
    if (playing && HNUtils::GetDownButtonState() == 1)
        Session()->ActivateAbility(ABILITY_FINESSE);
    if (mState == RECOGNIZER_STATE_DOTS) {
        // The focus is brought up to date first, so a press goes to the figure under the pointer
        // on this frame.
        UpdateFocus(GetEnablePictureUnderPosition(HFCursor::getinstance()->GetCenterPosition()));
        ProcessPlayerAction();
    } else if (mState == RECOGNIZER_STATE_NONE) {
        zt_driver_messagebox("HSGamePlayRecognizer::UpdateInput():\n unknow RecognizerState.");
    }
}

// The second figure is asked first and so gets the pointer where both start zones contain it.
HNPicture* HSGamePlayRecognizer::GetEnablePictureUnderPosition(zt_vector2d pos)
{
    if (mSecondFigure.IsInStartHitZOne(pos))
        return &mSecondFigure;
    if (mFirstFigure.IsInStartHitZOne(pos))
        return &mFirstFigure;
    return nullptr;
}

void HSGamePlayRecognizer::UpdateFocus(HNPicture* picture)
{
    // Events are sent on a change alone; a null picture means the pointer left the figure and
    // entered no other.
    if (picture == mFocusedFigure)
        return;
    if (mFocusedFigure != nullptr)
        mFocusedFigure->OnEvent(PictureEvent_PointerLeft, -1.0f);
    if (picture != nullptr)
        picture->OnEvent(PictureEvent_PointerEntered, -1.0f);
    mFocusedFigure = picture;
}

void HSGamePlayRecognizer::ProcessPlayerAction()
{
    if (mFocusedFigure != nullptr && HNUtils::GetAButtonState() == 1)
        mFocusedFigure->OnEvent(PictureEvent_APressed, mMotionTimer.GetTime());
}

void HSGamePlayRecognizer::Render()
{
    mCountDown.Render();
    mSecondFigure.Render();
    mFirstFigure.Render();
    mMotionPrompter.Render();
    mTextFeedback.Render();
    for (HNPicture& icon : mSuccessIcons)
        icon.Render();
}

zt_vector3d HSGamePlayRecognizer::GetTargetCamPos()
{
    zt_vector3d head = Dancer()->GetMeshPosition(zt_string(kHead));
    head.y += kHeadRaise;
    return head;
}

// In front of the path marker, to the side of the stage the dancer's head is not on.
zt_vector3d HSGamePlayRecognizer::GetCamPosFromHead()
{
    // A head at x = 30 puts the camera 200 to the negative side, one at x = -30 puts it 200 to the
    // positive side.
    const float side = Dancer()->GetMeshPosition(zt_string(kHead)).x >= 1.0f ? -kCamSide : kCamSide;
    return mTanzeline->GetPositionFromTanzelleEntityWithYOffset(ACTOR_OFFSET_FRONT, kCamDistance) +
           zt_vector3d(side, kCamRaise, 0.0f);
}

void HSGamePlayRecognizer::SetCamDestination(zt_vector3d destination, float friction)
{
    mCamDestination = destination;
    HFCamera* camera = HSGamePlayBalance::Camera();
    if (camera == nullptr)
        return;
    camera->mFollowedPoint = destination;
    camera->mLookAt = 1;
    camera->mMode = HFCamera::MODE_FOLLOW_SMOOTH;
    camera->mFollowDamping = friction;
    // Measured from where the camera is now, as the full length of the flight; PlaceCam divides by
    // it to know how much is left.
    mInitialSquaredDistance = SquaredDistance(destination, camera->mPosition);
}

void HSGamePlayRecognizer::PreparePlaceCam()
{
    mCamTarget = GetTargetCamPos();
    // Read before the new value is set, as UpdateEnd restores it when the exercise is over.
    mSavedFov = zt_eng3d_getfov();
    zt_eng3d_setfov(kFov);
    SetCamDestination(GetCamPosFromHead(), kPlaceFriction);
    if (HFCamera* camera = HSGamePlayBalance::Camera())
        camera->mLookAtTarget = mCamTarget;
}

// With place set, the flight follows a dancer who moves; with follow set, the damping changes with
// the distance left. The camera flight uses the first, the pose and sequence result states the
// second.
void HSGamePlayRecognizer::PlaceCam(bool follow, bool place)
{
    HFCamera* camera = HSGamePlayBalance::Camera();
    if (camera == nullptr) {
        // Without a camera there is no flight to wait for.
        mCameraPlaced = true;
        return;
    }
    if (place) {
        const zt_vector3d destination = GetCamPosFromHead();
        // Small movements of her head do not shift the goal: the new destination must lie more
        // than 5 units, 25 squared, from the old one.
        if (SquaredDistance(destination, mCamDestination) > kCameraTolerance * kCameraTolerance) {
            mCamDestination = destination;
            camera->mFollowedPoint = destination;
        }
        mCamTarget = GetTargetCamPos();
        camera->mLookAtTarget = mCamTarget;
    }
    if (follow) {
        // Slower as the camera nears its destination. A flight that began on the destination
        // has nothing left to slow down, and a camera pushed beyond its starting distance keeps
        // the slowest follow rather than a friction that would send it away.
        const float left = mInitialSquaredDistance > 0.0f
                               ? SquaredDistance(mCamDestination, camera->mPosition) / mInitialSquaredDistance
                               : 0.0f;
        // The damping rises from 0.3 at the start to 0.85 on arrival. Because the distances are
        // squared, a flight of 400 with 200 left has a quarter left, which gives 0.3 + 0.55 * 0.75
        // = 0.7125.
        camera->mFollowDamping = kFollowFriction + kFrictionRise * (1.0f - std::min(left, 1.0f));
    }
    // A paused game holds the camera where it is, while the destination and damping are still kept
    // current.
    if (!HSGamePlayBalance::IsGamePaused())
        camera->Update();
    if (IsCamInToleranceZone())
        mCameraPlaced = true;
}

// Compares with the destination last set, so it must be called after PlaceCam has moved that;
// without a camera it counts as arrived.
bool HSGamePlayRecognizer::IsCamInToleranceZone()
{
    HFCamera* camera = HSGamePlayBalance::Camera();
    return camera == nullptr || HNUtils::CompareVectorWithTolerance(camera->mPosition, mCamDestination, kCameraTolerance);
}

// Aims at a point relative to the dancer's head and turned by her own angle, so the view fits the
// way she faces when the dance begins.
void HSGamePlayRecognizer::PrepareCameraForAnimPhase()
{
    HNEntity* dancer = Dancer();
    SetCamDestination(dancer->GetPositionFromActor(ACTOR_OFFSET_FRONT, kAnimCamDistance, zt_string(kHead),
                                                   dancer->mAngles[1]),
                      kFollowFriction);
}

void HSGamePlayRecognizer::PrepareCameraForMotionPromptPhase()
{
    SetCamDestination(mSavedCamDestination, kFollowFriction);
}
