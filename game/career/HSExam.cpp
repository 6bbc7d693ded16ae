/*
 * Runs one exam game from set-up to finish. Init builds the countdown, the screen and the confetti
 * description; InitCountdown then gives the clock its length, and Start deals the items and sets
 * the clock going unless the help bar is up, in which case ExitBottomBar does it later. Each frame
 * Update takes input until UpdateGameDone sets mDone; from then on UpdateQuitGame counts the
 * closing pause down and sets mFinished, which the owner waits for. The pool functions stand apart
 * from this and turn percentages from level files into arrays for weighted draws.
 */
#include "game/career/HSExam.hpp"

#include <algorithm>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNParticle2dEmitter.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/progress/HSProfileManager.hpp"

// Shared by all games and only ever counted up, so that each screen gets a name of its own:
// "Exam0", "Exam1" and so on.
int HSExam::mExamIDCounter = 0;

namespace {
constexpr int kCountdownSlices = 45;
const zt_vector2d kCountdownCentre{35.0f, 40.0f};
constexpr float kHurryUpThreshold = 10.0f; // seconds left
constexpr float kBackgroundDepth = 21.0f;
constexpr float kHelpLinesDepth = 3.0f;
constexpr float kHelpIconDepth = 2.0f;
constexpr float kConfettiDepth = 14.0f;
constexpr const char kSuccessSound[] = "mg_minigame_success";

// The kinds of game by the first text of their help bar, with their pointer look.
struct ExamKind
{
    // Compared with the first entry of GetLocale(), so a game whose first text changes must be
    // changed here too.
    const char* mFirstText;
    BottomZoneBarLocation mLocation;
    // True picks the "draghand" sprites and a centred pointer, false the plain "hand" ones.
    bool mDragHand;
};
constexpr ExamKind kKinds[] = {
    {"BZBMG1_1", BOTTOMZONEBAR_ASSOCIATION, true},
    {"BZBMG2_1", BOTTOMZONEBAR_PUZZLE, true},
    {"BZBMG3_1", BOTTOMZONEBAR_MEMORY, false},
    {"BZBMG4_1", BOTTOMZONEBAR_SCRAMBLED, false},
};

float Near() { return zt_driver::getznearlimit(); }
HFCursor* Pointer() { return HFCursor::getinstance(); }
HSProfile* Profile() { return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile(); }
HFSoundManager* Sounds() { return zt_singleton<HFSoundManager>::getinstance(); }

// Compares the characters, not the pointers, so equal texts from different places match. Null or
// an unlisted text gives nullptr; the result points into the constant table and must not be
// deleted.
const ExamKind* FindKind(const char* firstText)
{
    for (const ExamKind& kind : kKinds)
        if (firstText != nullptr && std::string(kind.mFirstText) == firstText)
            return &kind;
    return nullptr;
}

zt_string Joined(const std::string& text) { return zt_string(text.c_str()); }

void FillConfetti(ParticleDesc& confetti)
{
    confetti.mKind = 1;
    // The numbers beside the sprites add up to 1, as do those beside the two start colours (0.75 +
    // 0.25).
    confetti.mSprites = {{zt_string("confetti1"), 1.0f / 3.0f},
                         {zt_string("confetti2"), 1.0f / 3.0f},
                         {zt_string("confetti3"), 1.0f / 3.0f}};
    confetti.mStartColorFromList = true;
    confetti.mStartColors = {{Color(243, 139, 222), 0.75f}, {Color(255, 255, 255), 0.25f}};
    confetti.mLife = 2.0f;
    confetti.mRotationMin = 0;
    confetti.mRotationMax = 8192;
    confetti.mRotationSpeed = 4096;
    confetti.mScaleMin = 0.75f;
    confetti.mScaleMax = 1.0f;
    confetti.mFadeWithAge = true;
    confetti.mZOrder = Near() + kConfettiDepth;
    confetti.mMass = 1.0f;
    confetti.mForceMin = 25.0f;
    confetti.mForceMax = 50.0f;
    confetti.mDirectionMin = 0;
    confetti.mDirectionMax = 8192;
}
} // namespace

HSExam::HSExam(DifficultyLevel difficulty, zt_string folder) : mFolder(folder), mDifficulty(difficulty) {}

HSExam::~HSExam()
{
    // Both are null in a game that was never initialised, and the countdown also in an untimed
    // one; deleting null does nothing.
    delete mCountDown;
    delete mBottomZoneText;
}

zt_string HSExam::LevelFile() const { return FolderFile("Level.cfg"); }

zt_string HSExam::LevelKey(const char* name) const
{
    // Difficulty 3 and "bg_name" give "Level3_bg_name".
    return Joined("Level" + std::to_string(mDifficulty) + "_" + name);
}

zt_string HSExam::FolderFile(const char* name) const
{
    // Nothing is put between the two parts, so the folder text has to end with its own separator.
    zt_string path(mFolder);
    path.append(name);
    return path;
}

// The items must exist by now because InitExplosionParticleEffect measures the first one. The
// timer type is kept, as InitCountdown and Start choose their times by it.
void HSExam::Init(TimerType timerType)
{
    mTimerType = timerType;
    if (mTimerType != TIMERTYPE_NONE)
        CreateCountdown();
    CreateGUIScreen();
    InitExplosionParticleEffect();
}

void HSExam::CreateCountdown()
{
    // A repeated call replaces the old countdown instead of leaking it.
    delete mCountDown;
    mCountDown = new HSCountDown(kCountdownSlices, "BigCountDownOutline", "BigCountDownBG", "BigCountDownPiece");
}

void HSExam::InitCountdown(float sharedTime)
{
    if (mCountDown == nullptr)
        return;
    // With a shared timer the clock is set to the full shared time and Start later skips what is
    // used up. Otherwise the game's own duration counts and the argument is ignored.
    const float duration = mTimerType == TIMERTYPE_SHARED ? sharedTime : mDuration;
    mCountDown->Init(duration, kCountdownCentre, true, kHurryUpThreshold);
    mCountDown->UseStartSound(true);
}

void HSExam::Start(float sharedTime)
{
    // InitCursor may mark the help as seen, but that does not start the clock early: the test at
    // the end looks at the bar's state, not at the profile's flag.
    InitCursor();
    ShuffleItems();
    if (mScreen != nullptr)
        mScreen->Display();
    if (mCountDown == nullptr)
        return;
    // Passes on the time that earlier games have used: a clock set to 120 s with 75 s of shared
    // time left gives 45.
    if (mTimerType == TIMERTYPE_SHARED)
        mCountDown->SetStartTime(mCountDown->mTimer.GetTimeLeft() - sharedTime);
    // With the help bar up, the countdown starts when the help closes.
    if (IsHelpBarHidden())
        mCountDown->Start();
}

// Brings the game back to its state before Start but deals no items; Start has to follow for that.
// The countdown object, the screen and the help bar are kept.
void HSExam::Restart()
{
    for (GraphicItem& item : mItems)
        item.Reset();
    if (mCountDown != nullptr) {
        mCountDown->Reset();
        // Undoes the fade-out that PauseAndHideTimer began at the end of the last run.
        mCountDown->InitFade(true, 0.05f);
    }
    mDone = false;
    mFinished = false;
    // Neither positive, 0 nor -1, so none of the steps in UpdateQuitGame would act on it.
    mEndDelay = -2147483647;
    // The cast picks the overload that takes a sprite rather than a name; Render draws nothing
    // while the sprite is null.
    mFeedbackPicture.SetSprite(static_cast<HFSprite*>(nullptr));
    if (mHelpAIcon != nullptr)
        mHelpAIcon->SetVisible(0);
}

void HSExam::Update()
{
    if (mBottomZoneText != nullptr && !IsHelpBarHidden())
        mBottomZoneText->Update();
    if (mCountDown != nullptr)
        mCountDown->Update();
    // Items are updated after the end as well, so their animations can run on during the closing
    // pause.
    UpdateItems();
    if (mDone)
        UpdateQuitGame();
    else {
        // Input comes before the end test, so a winning move ends the game in the same frame.
        UpdateInput();
        UpdateGameDone();
    }
}

void HSExam::Render()
{
    if (mCountDown != nullptr)
        mCountDown->Render();
    if (mFeedbackPicture.GetSprite() != nullptr)
        mFeedbackPicture.Render();
    for (GraphicItem& item : mItems)
        item.Render();
}

void HSExam::UpdateItems()
{
    for (GraphicItem& item : mItems)
        item.Update();
}

void HSExam::UpdateGameDone()
{
    // Success is tested first: a game solved in the very frame in which time runs out is won.
    // Without a countdown, success is the only way to end.
    if (HasSucceeded())
        mFeedbackPicture.SetSprite("smiley");
    else if (mCountDown != nullptr && IsTimeUp())
        mFeedbackPicture.SetSprite("frowney");
    else
        return;
    mDone = true;
    DisplayDoneFeedback();
    PauseAndHideTimer();
    mEndDelay = kEndDelay;
}

// The success sound follows the pause whatever the result; the game is finished once it has
// played.
void HSExam::UpdateQuitGame()
{
    // The delay doubles as a state: above 0 the pause runs, 0 means play the sound, -1 means wait
    // for it to stop. The clamp matters: 12 ms left less a 16 ms frame is -4, which would miss the
    // 0 step and leave the game unfinished for good.
    if (mEndDelay > 0) {
        mEndDelay -= zt_driver::gettimer();
        if (mEndDelay < 1)
            mEndDelay = 0;
    }
    if (mEndDelay == 0) {
        PlaySoundOnce(kSuccessSound);
        mEndDelay = -1;
    }
    // Also tested in the frame that starts the sound, so a sound that does not play finishes the
    // game at once.
    if (mEndDelay == -1 && !Sounds()->IsPlaying(kSuccessSound))
        mFinished = true;
}

// Needs a countdown; UpdateGameDone checks for one before it asks.
bool HSExam::IsTimeUp() { return mCountDown->mTimer.GetTimeLeft() <= 0.0f; }

float HSExam::GetRemainingTime() const { return mCountDown != nullptr ? mCountDown->mTimer.GetTimeLeft() : 0.0f; }

void HSExam::PauseAndHideTimer()
{
    if (mCountDown == nullptr)
        return;
    // Stopping the clock here keeps the closing pause and the sound from using up shared time,
    // since the manager reads the time left only once the game is finished.
    mCountDown->Pause();
    mCountDown->SetBlink(false, 7.0f);
    mCountDown->InitFade(false, 0.5f);
}

void HSExam::PlaySoundOnce(const char* name) { Sounds()->PlaySound(name, 0, 1, 1.0f, 0, nullptr, 0.0f); }

void HSExam::PlayValidActionSound() { PlaySoundOnce("mg_valid_action"); }

void HSExam::PlayInvalidActionSound() { PlaySoundOnce("mg_invalid_action"); }

// Has to run before Init, because AddBackground takes its sprite name from mBGName. A missing key
// replaces the default name with an empty one and shows a message.
zt_string HSExam::GetBGNameFromFile()
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(LevelFile().getstrbuffer());
    const char* name = HFUtils::GetStringFromField(field, LevelKey("bg_name").getstrbuffer());
    mBGName = name != nullptr ? name : "";
    zt_field_free(field);
    if (mBGName.getsize() == 0)
        zt_driver_messagebox("Error! Exam : could not read the background name from file");
    return mBGName;
}

// A key that is not found leaves -1 in the value. The pool template picks this or the float
// version by its value type.
void HSExam::GetElementValueFromFile(int& value, zt_tfield* field, const char* key)
{
    value = HFUtils::GetIntFromField(field, key, -1);
}

void HSExam::GetElementValueFromFile(float& value, zt_tfield* field, const char* key)
{
    value = HFUtils::GetFloatFromField(field, key, -1);
}

void HSExam::FillRandArray(int* out, int count, int range)
{
    if (count > range) {
        zt_driver_messagebox("ERROR FillRandArray : more items needed than available");
        return;
    }
    // Writes all range entries, not just count, and then only swaps them, so no value can appear
    // twice. With count 2 and range 4, swapping entry 0 with 2 and then 1 with 3 turns 0 1 2 3
    // into 2 3 0 1, and the result is 2 and 3.
    for (int i = 0; i < range; i++)
        out[i] = i;
    for (int i = 0; i < count; i++)
        std::swap(out[i], out[HNUtils::Rand(0, range - 1)]);
}

void HSExam::ReadPoolPercentages(zt_tfield* field, int level, int count, std::vector<int>& percentages)
{
    int total = 0;
    for (int k = 1; k <= count; k++) {
        int percentage = 0;
        // Level 2 and element 3 give "Level2_Element3". A missing key counts as -1, which lowers
        // the total and later adds no entries.
        const std::string key = "Level" + std::to_string(level) + "_Element" + std::to_string(k);
        GetElementValueFromFile(percentage, field, key.c_str());
        percentages.push_back(percentage);
        total += percentage;
    }
    // A wrong total is only reported; the caller still builds a full pool from what was read.
    if (total < kPoolSize)
        zt_driver_messagebox("Warning! Exam : total probabilities is under 100%");
    else if (total > kPoolSize)
        zt_driver_messagebox("ERROR! Exam : total probabilities is over 100%");
}

template <class T>
void HSExam::CreatePoolArrayFromFile(T* pool, zt_string file, int level)
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(file.getstrbuffer());
    // A file without "NbOfLevels" yields -1, so every level is refused.
    if (level <= 0 || level > HFUtils::GetIntFromField(field, "NbOfLevels", -1)) {
        zt_driver_messagebox("Error! Exam : invalid diffulty level value");
        zt_field_free(field);
        return;
    }
    const int count = HFUtils::GetIntFromField(field, "NbOfElements", -1);
    std::vector<int> percentages;
    ReadPoolPercentages(field, level, count, percentages);
    // Holds at least one value even if the count is 0 or -1, because the fill below reads
    // values[0].
    std::vector<T> values(std::max(count, 1), T{});
    for (int k = 1; k <= count; k++)
        GetElementValueFromFile(values[k - 1], field, ("Element" + std::to_string(k)).c_str());
    if (count < 1)
        GetElementValueFromFile(values[0], field, "Element1");
    // Filling with element 1 first leaves no entry unset. With 50 and 30 percent, entries 0 to 49
    // hold element 1, 50 to 79 element 2, and 80 to 99 keep element 1. With 70 and 60, the bound
    // on entry cuts element 2 to 30 entries.
    std::fill(pool, pool + kPoolSize, values[0]);
    int entry = 0;
    for (int k = 0; k < count && entry < kPoolSize; k++)
        for (int n = 0; n < percentages[k] && entry < kPoolSize; n++)
            pool[entry++] = values[k];
    zt_field_free(field);
}

// The template bodies are in this source file, so other sources can link only the types named
// here; a new pool type needs its own line and a GetElementValueFromFile overload.
template void HSExam::CreatePoolArrayFromFile<int>(int*, zt_string, int);
template void HSExam::CreatePoolArrayFromFile<float>(float*, zt_string, int);

template <class T>
T HSExam::DrawFromPool(const T* pool)
{
    // The weighting lies in the pool itself: a value held by 30 of the 100 entries has 30 indices
    // that lead to it.
    return pool[HNUtils::Rand(0, kPoolSize - 1)];
}

template int HSExam::DrawFromPool<int>(const int*);
template float HSExam::DrawFromPool<float>(const float*);

void HSExam::CreateGUIScreen()
{
    HFScreenDesc desc;
    desc.mName = Joined("Exam" + std::to_string(mExamIDCounter++));
    mScreen = new HFScreen;
    mScreen->Create(&desc);
    AddBackground();
    AddHelpBar();
    AddHelpAIcon();
}

// Without a sprite of the background's name the game has no background: the screen behind the
// game stays as the engine clears it.
void HSExam::AddBackground()
{
    HFImageDesc desc;
    desc.mName = "background";
    desc.mSpriteName = mBGName;
    desc.mPosition = {0.0f, 0.0f, Near() + kBackgroundDepth};
    desc.mSize = {256.0f, 256.0f};
    auto* background = new HFImage;
    // The screen receives only an image whose Create returned something other than 0; one that
    // failed is still owned here and is deleted.
    if (background->Create(&desc) != 0)
        mScreen->AddWidget(background);
    else
        delete background;
}

void HSExam::AddHelpBar()
{
    delete mBottomZoneText;
    mBottomZoneText = new HSBottomZoneText;
    mBottomZoneText->mOneTextPerPage = true;
    HSTextIdList* ids = HSPageGenerator::NewTextIdList();
    for (const char* id : GetLocale())
        HSPageGenerator::AddTextId(ids, id);
    mBottomZoneText->Init(mScreen, ids, false);
    // The list serves only to hand the texts to Init and is freed straight after.
    HSPageGenerator::FreeTextIdList(ids);
    mBottomZoneText->SetZorderOfLabelDisplayed(Near() + kHelpLinesDepth);
    EnterBottomBar();
}

void HSExam::AddHelpAIcon()
{
    HFImageDesc desc;
    desc.mName = "AButton";
    desc.mSpriteName = "AButton";
    desc.mPosition = {230.0f, 231.0f, Near() + kHelpIconDepth};
    desc.mSize = {13.3f, 16.15f};
    mHelpAIcon = new HFImage;
    mHelpAIcon->Create(&desc);
    // Hidden until HideCursor shows it along with the help; ExitBottomBar and Restart hide it
    // again.
    mHelpAIcon->SetVisible(0);
    mScreen->AddWidget(mHelpAIcon);
}

void HSExam::InitExplosionParticleEffect()
{
    FillConfetti(mExplosionDesc.mParticleDesc);
    mExplosionDesc.mName = "ExplosionEmitter";
    mExplosionDesc.mPosition = {128.0f, 128.0f};
    mExplosionDesc.mRate = 75.0f;
    mExplosionDesc.mOneShot = true;
    mExplosionDesc.mSpawnRadiusMin = 0.0f;
    // The burst spreads over half the width of the first item's second picture, so a width of 40
    // gives a radius of 20. Without items or that picture it starts from a point.
    const bool framed = !mItems.empty() && mItems[0].mSecondPicture.GetSprite() != nullptr;
    mExplosionDesc.mSpawnRadiusMax = framed ? mItems[0].mSecondPicture.GetWidth() / 2.0f : 0.0f;
    mExplosionDesc.mSpawnAngleMin = 0;
    mExplosionDesc.mSpawnAngleMax = 8192;
    mExplosionDesc.mEmissionMode = ParticleEmission_Point;
}

void HSExam::LaunchExplosionAt(zt_vector2d position)
{
    auto* emitter = new HNParticle2dEmitter;
    emitter->Init(mExplosionDesc);
    // Set after Init, so the burst appears where it was asked for and not at the description's
    // 128, 128.
    emitter->SetEmitterPosition(position);
    zt_singleton<HNParticle2dManager>::getinstance()->InsertParticle2dEmitter(emitter);
}

std::unique_ptr<HFLabel> HSExam::NewNameLabel(const char* name, const char* textId)
{
    HFLabelDesc desc;
    desc.mName = name;
    desc.mTextID = textId;
    desc.mFontName = "MenuFont";
    desc.mColor = Color(255, 255, 255, 255);
    desc.mFontSize = {14.0f, 16.0f};
    desc.mAlignment = 1;
    auto label = std::make_unique<HFLabel>();
    label->Create(&desc);
    // The colour is opaque, so the label has to be made transparent after Create.
    label->SetAlpha(0);
    return label;
}

void HSExam::UpdateLabelFade(HFLabel* label, int& timer, int fade)
{
    if (timer < 1 || label == nullptr)
        return;
    timer -= zt_driver::gettimer();
    // With a fade of 1000 ms and 750 left, 0.75 remains and the alpha is 63. The last frame may
    // take the timer below 0; the clamp then gives exactly 255. The fade must not be 0.
    const float left = std::max(static_cast<float>(timer) / static_cast<float>(fade), 0.0f);
    label->SetAlpha(static_cast<int>(255.0f * (1.0f - left)));
}

int HSExam::GetBarLocation()
{
    const std::vector<const char*> texts = GetLocale();
    const ExamKind* kind = FindKind(texts.empty() ? nullptr : texts[0]);
    return kind != nullptr ? kind->mLocation : -1;
}

// A game of no known kind has no help to show.
bool HSExam::IsHelpSeen(int location) const
{
    const HSProfile* profile = Profile();
    // The range test guards the array index below. Having no profile counts as seen too, so no
    // help is shown then.
    if (location < 0 || location >= HSProfile::kHelpPageCount || profile == nullptr)
        return true;
    return profile->mHelpSeen[location] != 0;
}

bool HSExam::IsHelpBarHidden() const
{
    return mBottomZoneText == nullptr || mBottomZoneText->mState == BOTTOMZONE_HIDDEN;
}

void HSExam::EnterBottomBar()
{
    // Runs during Init, long before Start. The pointer is hidden in either case, and InitCursor
    // shows it again if there is no help to read.
    if (!IsHelpSeen(GetBarLocation())) {
        mBottomZoneText->Enter();
        mBottomZoneText->Update();
    }
    Pointer()->SetVisible(0);
}

bool HSExam::ExitBottomBar()
{
    if (mBottomZoneText == nullptr)
        return true;
    // GoToNextPage is reached only when the bar is fully shown, and the test itself turns the
    // page. Only when there is no further page does the bar close and the waiting countdown start.
    if (mBottomZoneText->mState == BOTTOMZONE_SHOWN && !mBottomZoneText->GoToNextPage()) {
        if (mCountDown != nullptr)
            mCountDown->Start();
        mBottomZoneText->Exit();
        Pointer()->SetVisible(1);
        if (mHelpAIcon != nullptr)
            mHelpAIcon->SetVisible(0);
    }
    return IsHelpBarHidden();
}

// The pointer is shared by the whole program, so each game sets all four looks again when it
// starts.
void HSExam::InitCursor()
{
    const std::vector<const char*> texts = GetLocale();
    const ExamKind* kind = FindKind(texts.empty() ? nullptr : texts[0]);
    const bool drag = kind != nullptr && kind->mDragHand;
    const char* normal = drag ? "draghandNormal" : "handNormal";
    HFCursor* pointer = Pointer();
    pointer->SetStateSprite(CURSOR_NORMAL, normal);
    pointer->SetStateSprite(CURSOR_FOCUS, drag ? "draghandFocus" : "handFocus");
    pointer->SetStateSprite(CURSOR_NORMAL2, normal);
    pointer->SetStateSprite(CURSOR_CLICKED, drag ? "draghandPressed" : "handPressed");
    pointer->mCentred = drag;
    pointer->SetDimension(HNUtils::GetLqdSizeFromSprite(normal));
    const int location = GetBarLocation();
    // Must be asked before HideCursor, which sets the flag. An unseen help always has a valid
    // location, so the cast never receives -1.
    if (!IsHelpSeen(location))
        HideCursor(static_cast<BottomZoneBarLocation>(location));
    else
        pointer->SetVisible(1);
}

void HSExam::HideCursor(BottomZoneBarLocation location)
{
    Pointer()->SetVisible(0);
    HSProfile* profile = Profile();
    // The help counts as seen once it is put up, not once it is read to the end.
    if (profile != nullptr && location >= 0 && location < HSProfile::kHelpPageCount)
        profile->mHelpSeen[location] = 1;
    if (mHelpAIcon != nullptr)
        mHelpAIcon->SetVisible(1);
}
