/*
 * Runs a game of clicking matches on one item list: slot 0 is the goal and the slots after it are
 * the current wave, which is why the loops start at 1. Update spawns a wave when none is in play,
 * counts down its delay, judges the click that UpdateInput left in mClickedItem, then moves the
 * items. In a wave mFlag means flying and open to clicks. Init loads the level data before the
 * goal is made, and the goal must exist before a wave is spawned or judged.
 */
#include "game/career/HSScrambled.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNUtils.hpp"

namespace {
constexpr int kFullAlpha = 255;
constexpr int kOpacityRange = 195; // from the goal's faint alpha to nearly opaque
const zt_vector2d kGoalHome{128.5f, 125.0f};
constexpr float kGoalScale = 1.5f;
constexpr float kGoalDepth = 15.0f;
constexpr float kWaveDepth = 14.0f;
constexpr float kWaveScale = 0.5f;
constexpr float kFrameScale = 0.7f;
constexpr float kNoise = 64.0f;             // screen units an entry point may move
constexpr float kEntrySize = 125.0f;        // pixels of a wave item
constexpr int kSameMisleadingPercent = 65;  // two misleading items share one pose
constexpr float kWaveFade = 0.5f;           // seconds
constexpr float kEndFade = 0.6f;            // seconds
constexpr float kNameDepth = 12.0f;
const Color kWrongTint(255, 0, 0, 255);

float Near() { return zt_driver::getznearlimit(); }

zt_string Sprite(int pose, const char* suffix)
{
    return zt_string((std::string(PoseNames[pose].mPrefix) + suffix).c_str());
}

zt_string ScrambledFolder(zt_string folder)
{
    folder.append("/Scrambled/");
    return folder;
}

bool HasText(const char* text) { return text != nullptr && text[0] != '\0'; }
} // namespace

HSScrambled::HSScrambled(DifficultyLevel difficulty, zt_string folder)
    : HSExam(difficulty, ScrambledFolder(folder)), mSpawnDelay(std::numeric_limits<float>::lowest())
{}

void HSScrambled::Init(TimerType timerType)
{
    LoadConfigFile();
    CreateItems();
    mSpawnDelay = 0.0f;
    // Whole-number division: for 10 right clicks the step is 195 / 10 = 19, so the last one leaves
    // the goal at 60 + 190 = 250. The test avoids dividing by a count of 0.
    mOpacityStep = mCollectCount > 0 ? kOpacityRange / mCollectCount : 0;
    HSExam::Init(timerType);
}

int HSScrambled::PoolLevel(zt_tfield* field, const char* name) const
{
    const int level = HFUtils::GetIntFromField(field, LevelKey(name).getstrbuffer(), -1);
    return level != 0 ? level : mDifficulty;
}

// Reads the level's own numbers first and fills the pools only when they and the five file names
// are usable. Otherwise mLeftToCollect is left alone; its initial -1 is not 0, so HasSucceeded
// does not report a win.
void HSScrambled::LoadConfigFile()
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(LevelFile().getstrbuffer());
    GetElementValueFromFile(mDuration, field, LevelKey("duration").getstrbuffer());
    GetElementValueFromFile(mCollectCount, field, LevelKey("nbCollect").getstrbuffer());
    GetElementValueFromFile(mGoodSpawnPercentage, field, LevelKey("good_spawn_probability").getstrbuffer());
    GetElementValueFromFile(mDiagonalPercentage, field, LevelKey("diagonal_probability").getstrbuffer());
    const char* delays = HFUtils::GetStringFromField(field, "DelayLevelsFile");
    const char* flights = HFUtils::GetStringFromField(field, "MoveSpeedLevelsFile");
    const char* spins = HFUtils::GetStringFromField(field, "RotationLevelsFile");
    const char* sizes = HFUtils::GetStringFromField(field, "MultispawnLevelsFile");
    const char* misleading = HFUtils::GetStringFromField(field, "MisleadingLevelsFile");
    const bool named = HasText(delays) && HasText(flights) && HasText(spins) && HasText(sizes) && HasText(misleading);
    if (mDuration > 0.0f && mCollectCount > 0 && mGoodSpawnPercentage > 0 && mDiagonalPercentage >= 0 && named) {
        mItemCount = 0;
        mLeftToCollect = mCollectCount;
        LoadPositions("");
        CreatePoolArrayFromFile(mDelayPool, FolderFile(delays), PoolLevel(field, "spawn_level"));
        CreatePoolArrayFromFile(mFlightPool, FolderFile(flights), PoolLevel(field, "move_speed_level"));
        CreatePoolArrayFromFile(mSpinPool, FolderFile(spins), PoolLevel(field, "rotate_speed_level"));
        CreatePoolArrayFromFile(mMultispawnPool, FolderFile(sizes), PoolLevel(field, "multispawn_level"));
        CreateMisleadingArray(FolderFile(misleading), PoolLevel(field, "misleading_level"));
    }
    else
        zt_driver_messagebox("ERROR! Exam Scrambled::Load invalid field");
    // The pool loads above still use field and the file names read from it, so it is freed last.
    zt_field_free(field);
}

// Entry k of the file lands at index k - 1; for level 2 the first key is Level2_Element1. Without
// a count the loop is skipped and the list stays empty, which GetMisleadingPercentage answers with
// 0. A missing entry is stored as -1, below every draw from 0 to 99.
void HSScrambled::CreateMisleadingArray(zt_string file, int level)
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(file.getstrbuffer());
    const int count = HFUtils::GetIntFromField(field, "NbOfElements", -1);
    mMisleadingPercentages.clear();
    for (int k = 1; k <= count; k++) {
        const std::string key = "Level" + std::to_string(level) + "_Element" + std::to_string(k);
        mMisleadingPercentages.push_back(HFUtils::GetIntFromField(field, key.c_str(), -1));
    }
    zt_field_free(field);
}

// SpawnItems passes the number of items besides the sure match, so a wave of three looks up entry
// 2, at index 1.
int HSScrambled::GetMisleadingPercentage(int waveSize) const
{
    const int index = waveSize - 1;
    return index >= 0 && index < static_cast<int>(mMisleadingPercentages.size()) ? mMisleadingPercentages[index] : 0;
}

// Puts the points half an item's converted size outside the 0 to 256 square: a converted width of
// 60 would give x = -30 on the left and x = 286 on the right. The list must keep the order of
// EntryPoint, whose values index it.
void HSScrambled::LoadPositions(zt_string)
{
    const zt_vector2d s = HNUtils::GetLqdSizeFromRealSize({kEntrySize, kEntrySize});
    const float left = -s.x / 2.0f;
    const float top = -s.y / 2.0f;
    const float right = 256.0f + s.x / 2.0f;
    const float bottom = 256.0f + s.y / 2.0f;
    mEntryPoints = {{left, 128.0f}, {128.0f, top},  {right, 128.0f}, {128.0f, bottom},
                    {left, top},    {right, top},   {right, bottom}, {left, bottom}};
}

// Works within each group of four: left (0) gives 2, right; top left (4) gives (4 + 2) % 4 + 4 =
// 6, bottom right.
HSScrambled::EntryPoint HSScrambled::Opposite(EntryPoint entry)
{
    const int opposite = (entry + 2) % 4;
    return static_cast<EntryPoint>(entry < 4 ? opposite : opposite + 4);
}

// The pose set here is only a start, which ShuffleItems replaces. Goal() is mItems[0], so the list
// has to be empty when this is called.
void HSScrambled::CreateItems()
{
    GraphicItem goal;
    goal.InitGraphic(Sprite(POSE_ARABESQUE, "Full"));
    goal.SetVisible(true);
    goal.mID = 0;
    goal.mFlag = false;
    goal.Scale(kGoalScale);
    goal.mHome = kGoalHome;
    goal.SetPosition(kGoalHome);
    goal.SetZOrder(Near() + kGoalDepth);
    mItems.push_back(std::move(goal));
    mItemCount = 1;
}

// Sets the pose and colour that ValidateAction compares with and that the spawn methods copy or
// avoid. A wave spawned earlier would be judged by the new pair.
void HSScrambled::ShuffleItems()
{
    GraphicItem& goal = Goal();
    goal.mKey = HNUtils::Rand(0, POSE_COUNT - 1);
    goal.mColor = HNUtils::Rand(0, POSECOLOR_COUNT - 1);
    goal.mMainPicture.SetSprite(Sprite(goal.mKey, "Shadow").getstrbuffer());
    goal.SetPosition(goal.mHome);
    goal.mName = PoseNames[goal.mKey].mTextID;
    goal.SetColors(PoseColors[goal.mColor]);
    goal.SetAlpha(kGoalAlpha);
}

void HSScrambled::Update()
{
    HSExam::Update();
    if (mDone || !IsHelpBarHidden()) {
        UpdateTextFade();
        return;
    }
    // A freshly spawned wave is visible and so counts as in play, which prevents a second spawn
    // while its delay runs.
    if (mSpawnDelay <= 0.0f && !AreItemsInPlay())
        SpawnItems();
    UpdateSpawning();
    // Both outcomes set mClickedItem back to -1, so one press is judged once.
    if (mClickedItem != -1) {
        if (ValidateAction())
            ProcessValidMatch();
        else
            ProcessInvalidMatch();
    }
    UpdateItemPos();
}

// Counts milliseconds down in seconds, 16 ms being 0.016. A delay of 0 means that no wave is
// waiting, and the early return then keeps StartWave from being called again in every later frame.
void HSScrambled::UpdateSpawning()
{
    if (mSpawnDelay <= 0.0f)
        return;
    mSpawnDelay -= static_cast<float>(zt_driver::gettimer()) / 1000.0f;
    if (mSpawnDelay <= 0.0f) {
        mSpawnDelay = 0.0f;
        StartWave();
    }
}

void HSScrambled::StartWave()
{
    for (size_t i = 1; i < mItems.size(); i++) {
        mItems[i].mFlag = true;
        mItems[i].StartMoving();
    }
}

void HSScrambled::UpdateItemPos()
{
    if (mSpawnDelay > 0.0f || !AreItemsInPlay())
        return;
    for (size_t i = 1; i < mItems.size(); i++)
        if (mItems[i].mFlag)
            mItems[i].UpdateDisplacement();
}

// An item counts until it has both stopped and vanished, so a fading wave still holds back the
// next one.
bool HSScrambled::AreItemsInPlay() const
{
    for (size_t i = 1; i < mItems.size(); i++)
        if (mItems[i].mFlag || mItems[i].mMainPicture.mVisible)
            return true;
    return false;
}

void HSScrambled::UpdateInput()
{
    if (HNUtils::GetAButtonState() != HFInput::PRESSED)
        return;
    ExitBottomBar();
    const zt_vector2d pointer = HFCursor::getinstance()->GetPosition();
    // Where pictures overlap the lowest index wins. In waves of two or three the matching item is
    // spawned first, so it is the one preferred.
    for (size_t i = 1; i < mItems.size(); i++)
        if (mItems[i].mFlag && mItems[i].IsPositionInsidePicture(pointer)) {
            mClickedItem = static_cast<int>(i);
            return;
        }
}

void HSScrambled::ClearInactiveItems()
{
    if (AreItemsInPlay()) {
        zt_driver_messagebox("ERROR Scrambled : cannot clear items, not all are inactive");
        return;
    }
    // mItemCount has to follow the list, because SpawnBasicItem numbers new items by it and
    // CreateRandomEntryPointArray counts the wave with it.
    mItems.resize(1);
    mItemCount = 1;
}

// Builds a wave and leaves it at its entry points. A size of 2 or 3 always holds one item that
// matches the goal, and the others are all normal or all misleading. For a size of 1
// mGoodSpawnPercentage decides first whether the item matches.
void HSScrambled::SpawnItems()
{
    ClearInactiveItems();
    const int size = DrawFromPool(mMultispawnPool);
    if (size == 2 || size == 3) {
        SpawnCollectable(1);
        if (HNUtils::Rand(0, 99) > GetMisleadingPercentage(size - 1))
            SpawnNormal(size - 1);
        else
            SpawnMisleading(size - 1);
    }
    else if (size == 1) {
        if (HNUtils::Rand(0, 99) <= mGoodSpawnPercentage)
            SpawnCollectable(1);
        else if (HNUtils::Rand(0, 99) > GetMisleadingPercentage(1))
            SpawnNormal(1);
        else
            SpawnMisleading(1);
    }
    else
        zt_driver_messagebox("ERROR Scrambled : invalid multispawn value");
    mSpawnDelay = DrawFromPool(mDelayPool);
    std::vector<EntryPoint> entries;
    CreateRandomEntryPointArray(entries);
    for (size_t i = 1; i < mItems.size(); i++) {
        GraphicItem& item = mItems[i];
        const EntryPoint entry = entries[i - 1];
        item.mHome = AddNoiseToPos(entry);
        // Start and target get separate noise, so the path is usually tilted instead of running
        // through the middle each time.
        item.mTarget = AddNoiseToPos(Opposite(entry));
        item.SetPosition(item.mHome);
        item.mFlightDuration = DrawFromPool(mFlightPool);
        item.mSpinPeriod = DrawFromPool(mSpinPool);
    }
    // A wave waits for a positive delay to run out; without one it would wait for ever.
    if (mSpawnDelay <= 0.0f) {
        mSpawnDelay = 0.0f;
        StartWave();
    }
}

void HSScrambled::SpawnCollectable(int count)
{
    for (int i = 0; i < count; i++)
        SpawnBasicItem(static_cast<PoseList>(Goal().mKey), static_cast<PoseColor>(Goal().mColor));
}

// Draws one pose more than needed, so one can be skipped if it is the goal's; this relies on the
// drawn values being distinct. With goal pose 4 and poses {4, 1, 6}, a count of 2 spawns poses 1
// and 6, or pose 1 twice when same holds.
void HSScrambled::SpawnMisleading(int count)
{
    int poses[POSE_COUNT];
    FillRandArray(poses, count + 1, POSE_COUNT);
    const bool same = count == 2 && HNUtils::Rand(0, 99) <= kSameMisleadingPercent;
    int index = 0;
    for (int i = 0; i < count; i++) {
        if (poses[index] == Goal().mKey)
            index++;
        SpawnBasicItem(static_cast<PoseList>(poses[index]), static_cast<PoseColor>(Goal().mColor));
        if (!same)
            index++;
    }
}

// Poses and colours skip the goal's value separately, each with one spare. For goal pose 7 and
// colour 2, poses {3, 7, 0} and colours {2, 5, 1} give pose 3 in colour 5, then pose 0 in colour
// 1. Neither the pose nor the colour of the goal appears.
void HSScrambled::SpawnNormal(int count)
{
    int poses[POSE_COUNT];
    int colors[POSECOLOR_COUNT];
    FillRandArray(poses, count + 1, POSE_COUNT);
    FillRandArray(colors, count + 1, POSECOLOR_COUNT);
    int i = 0;
    int j = 0;
    for (int n = 0; n < count; n++, i++, j++) {
        if (poses[i] == Goal().mKey)
            i++;
        if (colors[j] == Goal().mColor)
            j++;
        SpawnBasicItem(static_cast<PoseList>(poses[i]), static_cast<PoseColor>(colors[j]));
    }
}

// The frame behind the pose is invisible: it only widens the hit test.
void HSScrambled::SpawnBasicItem(PoseList pose, PoseColor color)
{
    GraphicItem item;
    item.InitGraphic(Sprite(pose, "Shadow"), "squareBGFront");
    item.mMainPicture.SetScale(kWaveScale);
    item.SetVisible(true);
    item.SetAlpha(kFullAlpha);
    // The ID equals the item's index in mItems, since the count is raised only after the push.
    item.mID = mItemCount;
    item.mKey = pose;
    item.mColor = color;
    item.mMainPicture.SetColors(PoseColors[color]);
    item.mMainPicture.SetZOrder(Near() + kWaveDepth);
    item.mSecondPicture.SetAlpha(0);
    // LaunchEmitter also takes the radius of the burst from this frame's width.
    item.mSecondPicture.SetScale(kFrameScale);
    mItems.push_back(std::move(item));
    mItemCount++;
}

// Decides side or corner for each item, then draws the places of each group separately. Sides {1,
// 3} and corner {2} give entries {1, 3, 6}, the corner being shifted by 4. A wave has at most
// three items, so neither group outgrows its four places.
void HSScrambled::CreateRandomEntryPointArray(std::vector<EntryPoint>& entries)
{
    int corners = 0;
    int sides = 0;
    for (int i = 1; i < mItemCount; i++) {
        if (HNUtils::Rand(0, 99) < mDiagonalPercentage)
            corners++;
        else
            sides++;
    }
    int sideEntries[4];
    int cornerEntries[4];
    FillRandArray(sideEntries, sides, 4);
    FillRandArray(cornerEntries, corners, 4);
    entries.clear();
    for (int i = 0; i < sides; i++)
        entries.push_back(static_cast<EntryPoint>(sideEntries[i]));
    for (int i = 0; i < corners; i++)
        entries.push_back(static_cast<EntryPoint>(cornerEntries[i] + 4));
    // The sides come first in the list, so without this mixing the matching item, which is first
    // in its wave, would take a side whenever there is one.
    const int size = static_cast<int>(entries.size());
    for (int i = 0; i < size; i++)
        std::swap(entries[i], entries[HNUtils::Rand(0, size - 1)]);
}

// On a side the point slides up to 64 units either way along the edge. At a corner it moves away
// from the screen on one axis, so the item still begins outside: top left goes right but also
// further up.
zt_vector2d HSScrambled::AddNoiseToPos(EntryPoint entry)
{
    const float dx = HNUtils::Rand(0.0f, kNoise);
    const float dy = HNUtils::Rand(0.0f, kNoise);
    const bool minus = HNUtils::Rand(0, 1) != 0;
    zt_vector2d point = mEntryPoints[entry];
    switch (entry) {
    case ENTRY_LEFT:
    case ENTRY_RIGHT: point.y += minus ? -dy : dy; break;
    case ENTRY_TOP:
    case ENTRY_BOTTOM: point.x += minus ? -dx : dx; break;
    case ENTRY_TOP_LEFT: point += zt_vector2d(dx, -dy); break;
    case ENTRY_TOP_RIGHT: point += zt_vector2d(-dx, -dy); break;
    case ENTRY_BOTTOM_RIGHT: point += zt_vector2d(dx, dy); break;
    case ENTRY_BOTTOM_LEFT: point += zt_vector2d(-dx, dy); break;
    default: break;
    }
    return point;
}

bool HSScrambled::ValidateAction()
{
    if (mClickedItem == -1) {
        zt_driver_messagebox("ERROR Scrambled : mClickedItem cannot be negative");
        return false;
    }
    if (mClickedItem == 0) {
        zt_driver_messagebox("Warning Scrambled : Comparing the goal with itself");
        return false;
    }
    const GraphicItem& item = mItems[mClickedItem];
    return item.mKey == Goal().mKey && item.mColor == Goal().mColor;
}

// Reads mItems[mClickedItem], so it has to run before ProcessValidMatch resets the index. The
// burst takes the item's colour only if the description has a start colour to overwrite.
void HSScrambled::LaunchEmitter()
{
    GraphicItem& item = mItems[mClickedItem];
    mExplosionDesc.mSpawnRadiusMax = item.mSecondPicture.GetWidth() / 2.0f;
    std::vector<ParticleInitColorInfos>& colors = mExplosionDesc.mParticleDesc.mStartColors;
    if (!colors.empty())
        colors[0].mColor = PoseColors[item.mColor];
    LaunchExplosionAt(item.mMainPicture.GetCenterPosition());
}

void HSScrambled::ProcessValidMatch()
{
    LaunchEmitter();
    PlayValidActionSound();
    mLeftToCollect--;
    mClickedItem = -1;
    // Worked out afresh from the number of right clicks: with a step of 19, three clicks give 57 +
    // 60 = 117.
    Goal().SetAlpha(std::min(mOpacityStep * (mCollectCount - mLeftToCollect) + kGoalAlpha, kFullAlpha));
    FadeWave(kWaveFade);
}

void HSScrambled::ProcessInvalidMatch()
{
    PlayInvalidActionSound();
    // ValidateAction also fails for -1 and 0; this test keeps -1 from being used as an index and
    // the goal from turning red.
    if (mClickedItem > 0)
        mItems[mClickedItem].SetColors(kWrongTint);
    mClickedItem = -1;
    FadeWave(kWaveFade);
}

// Clearing the flags at once stops the flight and makes the wave deaf to further clicks while it
// fades.
void HSScrambled::FadeWave(float seconds)
{
    for (size_t i = 1; i < mItems.size(); i++) {
        mItems[i].mFlag = false;
        mItems[i].mMainPicture.InitFade(false, seconds, -1, -1);
    }
}

// Success is tested before time, so a last right click wins even if time runs out in the same
// frame. Without a countdown only success ends the game here.
void HSScrambled::UpdateGameDone()
{
    if (mLeftToCollect == 0) {
        mDone = true;
        // The picture must come first, because DisplayPoseName measures its height.
        ShowFinalPicture();
        DisplayPoseName();
    }
    else if (mCountDown != nullptr && IsTimeUp()) {
        mFeedbackPicture.SetSprite("frowney");
        mDone = true;
    }
    else
        return;
    for (size_t i = 1; i < mItems.size(); i++)
        mItems[i].mMainPicture.InitFade(false, kEndFade, -1, -1);
    DisplayDoneFeedback();
    PauseAndHideTimer();
    mEndDelay = kEndDelay;
}

// The full picture fades in at the goal's centre while the silhouette fades out over the same
// time, so one turns into the other.
void HSScrambled::ShowFinalPicture()
{
    mFinalPicture.SetSprite(Sprite(Goal().mKey, "Full").getstrbuffer());
    mFinalPicture.SetCenterPosition(Goal().mMainPicture.GetCenterPosition());
    mFinalPicture.SetScale(kGoalScale);
    mFinalPicture.InitFade(true, kEndFade, -1, -1);
    Goal().mMainPicture.InitFade(false, kEndFade, -1, -1);
}

// Centres the name on x = 128, two units below the picture: a height of 150 gives y = 125 + 75 + 2
// = 202. Setting the timer starts the fade, which Update keeps running once mDone is set.
void HSScrambled::DisplayPoseName()
{
    mPoseName = NewNameLabel("PoseName", PoseNames[Goal().mKey].mTextID);
    const float y = kGoalHome.y + mFinalPicture.GetHeight() / 2.0f + 2.0f;
    mPoseName->MoveTo(128.0f - mPoseName->GetWidth() / 2.0f, y);
    mPoseName->SetZIndex(Near() + kNameDepth);
    mNameFadeTimer = kNameFade;
}

void HSScrambled::UpdateTextFade() { UpdateLabelFade(mPoseName.get(), mNameFadeTimer, kNameFade); }

void HSScrambled::Render()
{
    HSExam::Render();
    if (mFinalPicture.GetSprite() != nullptr)
        mFinalPicture.Render();
    if (mPoseName != nullptr)
        mPoseName->Render();
}

// Keeps the pools and counts that Init loaded. Between clearing the list and CreateItems there is
// no goal, so nothing that uses Goal() may run there. Dropping the sprite and the name stops
// Render from drawing the last win.
void HSScrambled::Restart()
{
    mItems.clear();
    mItemCount = 0;
    HSExam::Restart();
    CreateItems();
    mLeftToCollect = mCollectCount;
    mSpawnDelay = 0.0f;
    mClickedItem = -1;
    mFinalPicture.SetSprite(static_cast<HFSprite*>(nullptr));
    mPoseName.reset();
    mNameFadeTimer = -2147483647;
}
