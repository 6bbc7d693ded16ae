/*
 * Drives a rhythm note from its spawn to its fade-out: flight, outline, rating, greyed look,
 * feedback label and confetti. Init derives the hit window from the duration and the end of the
 * flight from that window and the hit time, then prepares the trajectory. ProcessMovePhase then
 * places the note for a given time, the straight twirl also relying on state saved along the way.
 * The outline and rating helpers measure from the same end of flight and window, so Init has to
 * run before them. The session's block counter and discipline flag decide the greyed look, and
 * discipline also overrides the rating.
 */
#include "game/gameplay/HSMusicalNoteBase.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/zt_driver.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFWidgetDesc.hpp"
#include "game/framework/HNParticle2dEmitter.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/minigame/HSTanzelineDefines.hpp"

namespace {
constexpr int kTurn = 8192;     // engine angle units
constexpr int kHalfTurn = 4096;
// Both depths are distances added to the driver's near limit, not absolute z values.
constexpr float kLabelDepth = 10.0f;
constexpr float kConfettiDepth = 14.0f;
// FadeInOutline uses the seconds since landing directly as its fade fraction, which holds only
// while this is 1.
constexpr float kSettleTime = 1.0f; // seconds between the end of the flight and the hit window

// Rating thresholds on the share of the hit window, best first.
struct tthreshold
{
    double mFraction;
    NoteRating mRating;
};
const tthreshold kThresholds[] = {
    {0.91, NoteRating_Perfect}, {0.71, NoteRating_Excellent}, {0.46, NoteRating_Good}, {0.0, NoteRating_OK}};

struct tfeedback
{
    const char* mTextId;
    Color mColour;
};
// The text and colour of ratings 0 to 4; a failed note shows no text, its colour tints confetti.
const tfeedback kFeedbacks[] = {{nullptr, Color(200, 0, 0)},
                                {"FB_OKAY_", Color(255, 251, 112)},
                                {"FB_GOOD_", Color(118, 250, 60)},
                                {"FB_EXELE", Color(248, 118, 253)},
                                {"FB_PERFE", Color(255, 255, 255)}};

// Guards the index into kFeedbacks, whose entries are in rating order.
bool IsRating(int rating) { return rating >= NoteRating_Fail && rating <= NoteRating_Perfect; }

HSGamePlayManager* Session() { return zt_singleton<HSGamePlayManager>::getinstance(); }

// The angle is in engine units and may be negative or beyond a full turn; both twirls pass such
// angles.
zt_vector2d OnCircle(float radius, int angle)
{
    return {radius * zt_eng3d::getfcos(angle), radius * zt_eng3d::getfsin(angle)};
}

// The engine angle of the direction's line, from -quarter to +quarter turn.
int LineAngle(zt_vector2d direction) { return zt_eng3d::radtoang(std::atan(direction.y / direction.x)); }
} // namespace

HSMusicalNoteBase::HSMusicalNoteBase() : mOutlineOffset(HNUtils::GetLqdSizeFromRealSize(NOTE_OUTLINE_OFFSET_IN_PIXEL)) {}

// With a hit time of 10 and a duration of 1 the window is 3 s, so the flight ends at 10 - 3 - 1 =
// 6 and the window opens at 7.
void HSMusicalNoteBase::Init(HSMusicalNoteBaseDesc& desc)
{
    mSpawnTime = desc.mSpawnTime;
    mHitWindow = GetHitDeltaTimeAccordingToNoteDuration(desc.mDuration);
    mHitTime = desc.mHitTime;
    mTrajectoryPattern = desc.mTrajectoryPattern;
    mStartPosition = desc.mStartPosition;
    mFinalPosition = desc.mFinalPosition;
    mGridCell = desc.mGridCell;
    mEndOfMove = mHitTime - mHitWindow - kSettleTime;
    // The start position and full alpha are defaults that the trajectory setup may replace, so
    // they must be set before it: the fade-in moves the note to its cell and makes it transparent.
    SetCenterPosition(mStartPosition);
    SetAlpha(255);
    InitMovePhaseTrajectory();
}

// The table is indexed by duration from DURATION_NOIRE on, so its rows must follow the order of
// the duration values. It is static, so the returned pointer stays valid.
const HSMusicalNoteBase::NoteLook* HSMusicalNoteBase::GetNoteLook(int duration)
{
    static const NoteLook looks[] = {
        {"PurpleNote", "PurpleNoteDisable", "PurpleNoteFocus", Color(157, 42, 180)},
        {"RoyalBlueNote", "RoyalBlueNoteDisable", "RoyalBlueNoteFocus", Color(1, 131, 186)},
        {"IndigoBlueNote", "IndigoBlueNoteDisable", "IndigoBlueNoteFocus", Color(7, 187, 139)},
    };
    if (duration < DURATION_NOIRE || duration > DURATION_DOUBLECROCHE)
        return nullptr;
    return &looks[duration - DURATION_NOIRE];
}

// A null slot is skipped, so a kind can ask for only the sprites it uses. A duration without a
// look shows a message and leaves the slots and the outline as they were.
void HSMusicalNoteBase::LoadLook(int duration, HFSprite** normal, HFSprite** disabled, HFSprite** focused,
                                 HNPicture& outline)
{
    const NoteLook* look = GetNoteLook(duration);
    if (look == nullptr) {
        zt_driver_messagebox("HSMusicalNoteClassic::LoadSprites:\n incorrect noteDuration.");
        return;
    }
    HFSpriteSetManager* sprites = zt_singleton<HFSpriteSetManager>::getinstance();
    for (auto [slot, name] : {std::pair{normal, look->mNormal}, {disabled, look->mDisabled}, {focused, look->mFocused}})
        if (slot)
            *slot = sprites->GetSprite(name);
    mOutlineColor = look->mOutline;
    outline.SetColors(look->mOutline);
}

// Shorter notes get a shorter window. An unknown duration gives 0, which ProcessRating and
// ShrinkOutline test for before dividing.
float HSMusicalNoteBase::GetHitDeltaTimeAccordingToNoteDuration(int duration)
{
    switch (duration) {
    case DURATION_NOIRE:
        return 3.0f;
    case DURATION_CROCHE:
        return 2.0f;
    case DURATION_DOUBLECROCHE:
        return 1.0f;
    default:
        return 0.0f;
    }
}

// ---- Move phase ----

bool HSMusicalNoteBase::ReportBadPattern(const char* function) const
{
    // An unset pattern and a value outside the enumeration each show a message and return true, on
    // which the callers leave at once. The five real patterns return false silently.
    std::string text = std::string("HSMusicalNoteBase::") + function + ":\n ";
    if (mTrajectoryPattern == Trajectory_None)
        text += "mTrajectoryPattern = Trajectory_None.\n a trajectory pattern must be set to process the move phase";
    else if (mTrajectoryPattern < Trajectory_None || mTrajectoryPattern > Trajectory_InvertTwirl)
        text += "incorrect mTrajectoryPattern value";
    else
        return false;
    zt_driver_messagebox(text.c_str());
    return true;
}

void HSMusicalNoteBase::InitMovePhaseTrajectory()
{
    if (ReportBadPattern("InitMovePhase"))
        return;
    mMoveVector = mFinalPosition - mStartPosition;
    // The straight and dead-leaf flights need nothing beyond the move vector, so they have no
    // branch here.
    if (mTrajectoryPattern == Trajectory_FadeIn) {
        SetCenterPosition(mFinalPosition);
        SetAlpha(0);
    } else if (mTrajectoryPattern == Trajectory_StraightTwirl) {
        InitMoveStraightTwirl();
    } else if (mTrajectoryPattern == Trajectory_InvertTwirl) {
        InitMoveInvertTwirl();
    }
}

void HSMusicalNoteBase::ProcessMovePhase(float time)
{
    if (ReportBadPattern("ProcessMovePhase"))
        return;
    switch (mTrajectoryPattern) {
    case Trajectory_FadeIn:
        return ProcessMoveFadeIn(time);
    case Trajectory_Straight:
        return ProcessMoveStraight(time);
    case Trajectory_DeadLeaf:
        return ProcessMoveDeadLeaf(time);
    case Trajectory_StraightTwirl:
        return ProcessMoveStraightTwirl(time);
    // Only the invert twirl can get here, as ReportBadPattern has already turned away every value
    // outside the five patterns.
    default:
        return ProcessMoveInvertTwirl(time);
    }
}

// A flight of no length (the hit time too close to the spawn time) is over at once, instead of
// dividing by zero.
float HSMusicalNoteBase::MoveFraction(float time) const
{
    if (mEndOfMove <= mSpawnTime)
        return 1.0f;
    // For a flight from 2 to 6, time 3 gives 0.25. The clamp holds the note at its start before
    // the spawn and at its end after the flight.
    float u = (time - mSpawnTime) / (mEndOfMove - mSpawnTime);
    HFUtils::Clamp(u, 0.0f, 1.0f);
    return u;
}

// Only the alpha changes, since InitMovePhaseTrajectory has already put the note on its cell.
void HSMusicalNoteBase::ProcessMoveFadeIn(float time) { SetAlpha(HNUtils::Round(255.0f * MoveFraction(time))); }

void HSMusicalNoteBase::ProcessMoveStraight(float time)
{
    SetCenterPosition(mStartPosition + mMoveVector * MoveFraction(time));
}

// Swings left and right of the straight line twice, rising at each swing, wider at the start.
void HSMusicalNoteBase::ProcessMoveDeadLeaf(float time)
{
    const float u = MoveFraction(time);
    const zt_vector2d base = mStartPosition + mMoveVector * u;
    // Four half turns make two full sine periods, so the offset is 0 at both ends and the note
    // lands exactly on its cell. At u = 1/8 the sine is 1 and the note is 30 x 1.875 = 56.25 units
    // to the side and about 28 up.
    const float s = zt_eng3d::getfsin(HNUtils::Round(4.0f * u * kHalfTurn));
    const float w = 1.0f - u;
    SetCenterPosition({base.x + 30.0f * (1.0f + w) * s, base.y - 15.0f * (1.0f + w) * s * s});
}

void HSMusicalNoteBase::InitMoveStraightTwirl()
{
    // The direction pointing from the cell back toward the start.
    const int a = LineAngle(mMoveVector);
    // The arctangent covers only half the circle. For a move to the right it gives the direction
    // of travel, so half a turn is taken off to face the start; for a move to the left it already
    // points back.
    mTwirlAngle = static_cast<float>(mMoveVector.x >= 0.0f ? a - kHalfTurn : a);
    mApproaching = true;
    mSpiralling = false;
}

// Flies straight at twice the speed until 80 units from the cell, then spirals one and a half
// turns into it, the radius shrinking to 0 at the end of the flight.
void HSMusicalNoteBase::ProcessMoveStraightTwirl(float time)
{
    const float u = MoveFraction(time);
    zt_vector2d centre{0.0f, 0.0f};
    if (mApproaching) {
        centre = mStartPosition + mMoveVector * (2.0f * u);
        const float d = (mFinalPosition - centre).Length();
        // The fraction and distance at the switch are kept, so the spiral begins at the radius the
        // note has reached. For a flight of 400 units, 80 are left when 2u = 0.8, that is at u =
        // 0.4.
        if (d <= 80.0f) {
            mApproaching = false;
            mSpiralling = true;
            mTwirlStartFraction = u;
            mTwirlRadius = d;
        }
    } else if (mSpiralling) {
        // The spiral starts before the end of the flight, where the fraction left is not 0.
        const float left = 1.0f - mTwirlStartFraction;
        // k rescales the remaining flight to 0 to 1. After a switch at u = 0.4, u = 0.7 gives 0.3
        // / 0.6 = 0.5: half the radius, three quarters of a turn on.
        const float k = left > 0.0f ? (u - mTwirlStartFraction) / left : 1.0f;
        const int p = static_cast<int>(mTwirlAngle) + HNUtils::Round(1.5f * k * kTurn);
        centre = mFinalPosition + OnCircle((1.0f - k) * mTwirlRadius, p);
    }
    SetCenterPosition(centre);
}

void HSMusicalNoteBase::InitMoveInvertTwirl()
{
    // The circle is centred on the start with the length of the move as its radius, so the cell
    // lies on it at the angle of the move.
    mInvertTwirlRadius = mMoveVector.Length();
    int a = LineAngle(mMoveVector);
    if (mMoveVector.x < 0.0f)
        a += kHalfTurn;
    // Two whole turns leave the end point unchanged but make the angle sweep twice around as it
    // grows from 0.
    mInvertTwirlAngle = a + 2 * kTurn;
    SetScale(0.0f);
}

// Grows out of the spawn point and spirals outward two turns onto the cell by 0.9 of the flight,
// then overshoots along the circle and swings back.
void HSMusicalNoteBase::ProcessMoveInvertTwirl(float time)
{
    const float u = MoveFraction(time);
    if (u < 0.9f) {
        // The same share drives size, radius and angle, so at u = 0.9 the note is at full size and
        // on its cell together.
        const float s = HFUtils::Scale(0.0f, 0.9f, 0.0f, 1.0f, u);
        SetScale(s);
        SetCenterPosition(mStartPosition +
                          OnCircle(mInvertTwirlRadius * s, HNUtils::Round(static_cast<float>(mInvertTwirlAngle) * s)));
        return;
    }
    const float s2 = HFUtils::Scale(0.9f, 1.0f, 0.0f, 1.0f, u);
    // Half a turn takes the sine from 0 to 1 and back to 0, so the note ends on its cell. The
    // peak, at u = 0.95, is 192 units of angle, about 8.4 degrees past it.
    const int b = static_cast<int>(static_cast<float>(kHalfTurn) * s2);
    const int p = static_cast<int>(static_cast<float>(mInvertTwirlAngle) + 192.0f * zt_eng3d::getfsin(b));
    SetCenterPosition(mStartPosition + OnCircle(mInvertTwirlRadius, p));
}

// ---- Outline and fade-out ----

void HSMusicalNoteBase::InstallOutline(HNPicture& outline) const
{
    // Placed from the cell, not from the note's current position, and offset like the confetti.
    outline.SetCenterPosition(mFinalPosition + mOutlineOffset);
    outline.SetScale(2.0f);
    outline.SetAlpha(0);
}

// Half a second after landing the alpha is 127. Outside the settling second the outline is left
// untouched.
void HSMusicalNoteBase::FadeInOutline(HNPicture& outline, float time) const
{
    const float d = time - mEndOfMove;
    if (d >= 0.0f && d <= kSettleTime)
        outline.SetAlpha(static_cast<int>(255.0f * d));
}

// With a window of 2 s, half a second in gives k = 0.25 and a scale of 1.75. After the perfect
// time k exceeds 1 and the scale is no longer changed.
void HSMusicalNoteBase::ShrinkOutline(HNPicture& outline, float time) const
{
    if (mHitWindow <= 0.0f)
        return;
    const float k = (time - mEndOfMove - kSettleTime) / mHitWindow;
    if (k >= 0.0f && k <= 1.0f)
        outline.SetScale(2.0f - k);
}

// A time of exactly -1 stands for no time given; the caller's message is shown and false returned.
bool HSMusicalNoteBase::HasTime(float time, const char* message)
{
    if (time != -1.0f)
        return true;
    zt_driver_messagebox(message);
    return false;
}

// d is in seconds, but since the fade lasts 1 s the callers also use it as the fraction done. It
// is written even when the result is false.
bool HSMusicalNoteBase::FadeOutFraction(float time, float start, float& d)
{
    d = time - start;
    return d >= 0.0f && d <= kFadeOutTime;
}

void HSMusicalNoteBase::RiseAndFade(HNPicture& outline, float time, float start)
{
    float d;
    if (!FadeOutFraction(time, start, d))
        return;
    const int a = HNUtils::Round(255.0f * (1.0f - d));
    SetAlpha(a);
    outline.SetAlpha(a);
    FadeErrorLabel(a);
    // Measured from the cell each time, so the movement does not add up from step to step. The
    // negated translation makes a won note go the opposite way to a lost one.
    SetCenterPosition(mFinalPosition + WIN_AND_LOST_NOTE_TRANSLATION * -d);
}

void HSMusicalNoteBase::SinkAndFade(float time, float start)
{
    float d;
    if (!FadeOutFraction(time, start, d))
        return;
    const int a = HNUtils::Round(255.0f * (1.0f - d));
    SetAlpha(a);
    FadeErrorLabel(a);
    // The label is placed from the note's position as it stands before this step moves the note.
    TranslateErrorLabel(d);
    SetCenterPosition(mFinalPosition + WIN_AND_LOST_NOTE_TRANSLATION * d);
}

// ---- Rating ----

// A note without a hit window (a duration outside 1 to 3) keeps its rating instead of dividing
// by zero.
void HSMusicalNoteBase::ProcessRating(float time)
{
    // A hit time of 10 with a 3 s window, hit at 9.5, gives (9.5 - 6 - 1) / 3 = 0.83, Excellent. A
    // hit in the grace after 10 gives a fraction above 1 and so Perfect; beyond the grace the note
    // fails.
    if (time > mHitTime + kLateHit)
        mRating = NoteRating_Fail;
    else if (mHitWindow > 0.0f)
        RateFraction(((time - mEndOfMove) - kSettleTime) / mHitWindow);
    // Comes last so that the discipline ability turns every result into Perfect, even a late fail.
    if (Session()->mDisciplineActive)
        mRating = NoteRating_Perfect;
}

// A fraction below 0 (a hit before the window) leaves the rating as it was.
void HSMusicalNoteBase::RateFraction(float f)
{
    for (const tthreshold& t : kThresholds)
        if (f >= t.mFraction) {
            mRating = t.mRating;
            break;
        }
}

// ---- Blocked state ----

void HSMusicalNoteBase::CheckBlockedState()
{
    HSGamePlayManager* session = Session();
    const bool shouldBlock = session->mBlockCounter != 0 && !session->mDisciplineActive;
    // SwitchBlockedState toggles rather than sets, so it may be called only when the wanted state
    // differs from the current one.
    if (shouldBlock != mBlocked)
        SwitchBlockedState();
}

void HSMusicalNoteBase::SwitchBlockedState()
{
    mBlocked = !mBlocked;
    // Without a sprite table the flag still flips, but the picture keeps its look.
    if (mSpriteTable == nullptr)
        return;
    if (mBlocked) {
        if (mOutline)
            mOutline->SetColors(Color(58, 58, 58));
        SetSprite(zt_singleton<HFSpriteSetManager>::getinstance()->GetSprite("GrayNote"));
    } else {
        if (mOutline)
            mOutline->SetColors(mOutlineColor);
        // The kind's sprite index picks the sprite to return to, and the outline regains the tint
        // saved in mOutlineColor.
        SetSprite(mSpriteTable[mSpriteIndex]);
    }
}

// ---- Feedback ----

void HSMusicalNoteBase::InitTextFeedbackLabel(const char* textId, Color colour, bool multiColour)
{
    HFLabelDesc* desc = new HFLabelDesc;
    desc->mTextID = textId;
    desc->mFontName = multiColour ? "MusicalNoteTextMultiColorFeedbackFont" : "MusicalNoteTextFeedbackFont";
    desc->mFontSize = TEXT_FEEDBACK_FONT_SIZE;
    desc->mName = "TextFeedback";
    desc->mShadow = 0;
    desc->mColor = colour;
    mFeedbackLabel.Create(desc);
    mFeedbackLabel.SetZIndex(zt_driver_getznearlimit() + kLabelDepth);
    delete desc;
}

bool HSMusicalNoteBase::InitFeedbackLabelForRating()
{
    // Fail is refused too, because its entry in kFeedbacks has no text.
    if (mRating < NoteRating_OK || mRating > NoteRating_Perfect) {
        zt_driver_messagebox("HSMusicalNoteClassic::DisplayTextFeedbackLabel:\n unknown note rating!");
        return false;
    }
    const tfeedback& feedback = kFeedbacks[mRating];
    InitTextFeedbackLabel(feedback.mTextId, feedback.mColour, mRating == NoteRating_Perfect);
    return true;
}

void HSMusicalNoteBase::DisplayTextFeedbackLabel()
{
    // The score test comes first, so a note that doesn't count neither builds a label nor shows
    // the unknown-rating message.
    if (!mCountsInScore || !InitFeedbackLabelForRating())
        return;
    const zt_vector2d position = GetPosition();
    // The label must already exist here, as its own width is needed to centre it on the note.
    mFeedbackLabel.MoveTo(position.x + GetWidth() / 2.0f - mFeedbackLabel.GetWidth() / 2.0f,
                          position.y + GetHeight() / 1.5f);
    mFeedbackShown = true;
}

void HSMusicalNoteBase::TranslateErrorLabel(float fraction)
{
    // Half the translation is added to the note's own position, so the label also drifts relative
    // to the note as the fraction grows.
    const zt_vector2d position = GetPosition();
    mFeedbackLabel.MoveTo(position.x + GetWidth(),
                          position.y + 0.25f * GetHeight() + 0.5f * WIN_AND_LOST_NOTE_TRANSLATION.y * fraction);
}

void HSMusicalNoteBase::FadeErrorLabel(int alpha)
{
    // Reads the colour back and replaces only the alpha, so the label keeps its rating's tint
    // while fading.
    Color colour = mFeedbackLabel.GetColor();
    colour.alpha = alpha;
    mFeedbackLabel.SetColor(colour);
}

// 75 confetti burst from the note in every direction, turn, fall and fade within two seconds,
// in the rating's colour with a quarter of them white (random colours for a perfect note).
void HSMusicalNoteBase::InitExplosionParticleEffect()
{
    ParticleEmitterDesc desc;
    desc.mName = "ExplosionEmitter";
    desc.mPosition = GetCenterPosition() + mOutlineOffset;
    desc.mEmissionMode = ParticleEmission_Point;
    desc.mOneShot = true;
    desc.mRate = 75.0f;
    desc.mSpawnRadiusMin = 0.0f;
    desc.mSpawnRadiusMax = GetWidth() * 0.5f;
    desc.mSpawnAngleMin = 0;
    desc.mSpawnAngleMax = kTurn;
    // A reference into desc, so the settings below are part of what the emitter's Init receives.
    ParticleDesc& particle = desc.mParticleDesc;
    particle.mKind = 1;
    for (const char* sprite : {"confetti1", "confetti2", "confetti3"})
        particle.mSprites.push_back({zt_string(sprite), 1.0f / 3.0f});
    particle.mLife = 2.0f;
    particle.mRotationMin = 0;
    particle.mRotationMax = kTurn;
    particle.mRotationSpeed = kHalfTurn;
    particle.mScaleMin = 0.75f;
    particle.mScaleMax = 1.0f;
    particle.mFadeWithAge = true;
    particle.mZOrder = zt_driver_getznearlimit() + kConfettiDepth;
    particle.mMass = 1.0f;
    particle.mForceMin = 25.0f;
    particle.mForceMax = 50.0f;
    particle.mDirectionMin = 0;
    particle.mDirectionMax = kTurn;
    particle.mGravity = 0.98f;
    particle.mGravityDirection = 3;
    // Perfect is tested first because it also passes IsRating, which would give it the table's
    // colour instead of random ones.
    if (mRating == NoteRating_Perfect) {
        particle.mRandomStartColor = true;
    } else if (IsRating(mRating)) {
        particle.mStartColors = {{kFeedbacks[mRating].mColour, 0.75f}, {Color(255, 255, 255, 255), 0.25f}};
        particle.mStartColorFromList = true;
    } else {
        // Only the start colours are left out in this case; the emitter is still created and
        // inserted.
        zt_driver_messagebox("HSMusicalNoteExploding::PrepareCPExplosing:\n Note rating unknown!");
    }
    auto* emitter = new HNParticle2dEmitter;
    emitter->Init(desc);
    // The emitter goes to the particle manager and isn't kept by the note.
    zt_singleton<HNParticle2dManager>::getinstance()->InsertParticle2dEmitter(emitter);
}
