/*
 * Applies the rules of a player's progress and turns the whole profile into a save record and
 * back. A finished session enters through SetScoreAndUpdateLocation, which checks that the level
 * is open, exchanges the points of the old medal for those of the new one, stores the score, and
 * then hands the profile to the walkthrough and has all profiles saved. The unlock methods push
 * each kind's last open level upwards, and the same numbers decide which scores are accepted.
 * Writing and reading go through one field list, visited by a writer or a reader, so both use the
 * same offsets.
 */
#include "game/progress/HSProfile.hpp"

#include "engine/core/zt_driver.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"

#include <algorithm>
#include <bit>
#include <iterator>
#include <memory>

namespace {
constexpr float kNeverPlayed = -1.0f;
constexpr int kTextBytes = 1024; // a text buffer of the record; its mode word follows
constexpr int kTextUnits = kTextBytes / 2;
// One less than the 512 units of a buffer, which leaves room for the closing zero.
constexpr int kTextLimit = 511; // characters or units a string holds

void message(const char* text) { zt_driver::messagebox(const_cast<char*>(text)); }

// ---- Points per medal ----

struct medalpoints
{
    // Each row holds the full worth of a medal, not the gain over the medal below it;
    // UpdateFinesseAndDisciplinePoint takes the difference.
    float rhythm;
    float focus;
    float show;
};

// By medal, none first.
constexpr medalpoints kMedalPoints[] = {
    {0.0f, 0.0f, 0.0f}, {2.0f, 1.2f, 5.0f}, {3.0f, 1.75f, 6.5f}, {3.5f, 2.1f, 8.0f}, {5.0f, 3.0f, 10.0f}};

// All three point functions report an unknown medal with the same text.
float points(Medal medal, float medalpoints::*column)
{
    // The medal is used as a table index below, so anything outside none to platinum has to leave
    // here.
    if (medal < MEDAL_NONE || medal > MEDAL_PLATINUM) {
        message("Medal dont recognize in GetDisciplinePointForRythmLesson() ");
        return 0.0f;
    }
    return kMedalPoints[medal].*column;
}

// ---- Level kinds ----

bool within(int level, int first, int last) { return level >= first && level <= last; }
// Both ends belong to the kind. The numbers between kinds and the LEVEL_NO_ values, such as 13 and
// 14, match none of these tests.
bool isrhythm(int level) { return within(level, LEVEL_RHYTHM_1, LEVEL_RHYTHM_12); }
bool isbalance(int level) { return within(level, LEVEL_BALANCE_1, LEVEL_BALANCE_8); }
bool isspin(int level) { return within(level, LEVEL_SPIN_1, LEVEL_SPIN_8); }
bool isfinessepose(int level) { return within(level, LEVEL_FINESSE_POSE_1, LEVEL_FINESSE_POSE_4); }
bool isshow(int level) { return within(level, LEVEL_SHOW_1, LEVEL_SHOW_6); }
// Wider than the kinds: it accepts every index of the 56-entry level arrays, gaps included.
bool islevel(int level) { return within(level, 0, LEVEL_COUNT - 1); }

// Opens the next level of a kind up to its last one. The new-lesson flag is set only when a
// lesson really opened; the player is sent to the dance school in every case.
void unlocknext(HSProfile& profile, int32_t& last, int lastLevel, uint8_t& newFlag)
{
    // A kind not yet begun stands one below its first lesson, so the same increment opens it:
    // balance goes from 14 to 15. At the last lesson both the number and the flag stay as they
    // are.
    if (last < lastLevel) {
        last++;
        newFlag = 1;
    }
    profile.mCurrentLocation = LOCATION_DANCE_SCHOOL;
}

// Only the exact value 1 counts; another non-zero byte taken from a save does not.
template <std::size_t N>
bool anyset(const uint8_t (&flags)[N])
{
    return std::any_of(std::begin(flags), std::end(flags), [](uint8_t flag) { return flag == 1; });
}

// ---- The record ----

// Replaces a string by a copy that keeps the source's width: assigning a string keeps the
// target's width, which would cut a 16-bit name down to 8 bits.
void replacetext(zt_string& target, const zt_string& source)
{
    // The target is destroyed before the source is copied, so the two must not be the same string.
    std::destroy_at(&target);
    std::construct_at(&target, source);
}

class recordwriter
{
public:
    // Clearing the record first is what leaves zeros in the padding and behind the end of each
    // text. The buffer must hold kRecordSize bytes and stays the caller's.
    explicit recordwriter(unsigned char* record) : mRecord(record) { std::fill_n(record, HSProfile::kRecordSize, 0); }

    void byte(int offset, uint8_t value) { mRecord[offset] = value; }
    template <class T>
    void word(int offset, T value)
    {
        // The highest byte goes first: 2564, or 0x00000A04, is stored as 00 00 0A 04. A negative
        // number keeps its two's complement bits.
        const auto bits = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; i++)
            mRecord[offset + i] = static_cast<unsigned char>(bits >> (24 - 8 * i));
    }
    // The float's bit pattern is stored; passing the float to word directly would cut it to a
    // whole number.
    void real(int offset, float value) { word(offset, std::bit_cast<uint32_t>(value)); }
    // The text up to its end, then the mode word; 16-bit units are big-endian.
    void text(int offset, const zt_string& value)
    {
        zt_string copy(value);
        if (copy.isunicode()) {
            const unsigned short* units = copy.getunicodebuffer();
            for (int i = 0; i < kTextUnits && units[i] != 0; i++) {
                mRecord[offset + 2 * i] = static_cast<unsigned char>(units[i] >> 8);
                mRecord[offset + 2 * i + 1] = static_cast<unsigned char>(units[i]);
            }
        } else {
            const char* bytes = copy.getstrbuffer();
            for (int i = 0; i < kTextBytes && bytes[i] != 0; i++)
                mRecord[offset + i] = static_cast<unsigned char>(bytes[i]);
        }
        // The reader needs this word to tell the two widths apart, as the bytes alone do not show
        // it.
        word(offset + kTextBytes, copy.isunicode());
    }

private:
    unsigned char* mRecord;
};

class recordreader
{
public:
    explicit recordreader(const unsigned char* record) : mRecord(record) {}

    void byte(int offset, uint8_t& value) { value = mRecord[offset]; }
    template <class T>
    void word(int offset, T& value)
    {
        uint32_t bits = 0;
        for (int i = 0; i < 4; i++)
            bits = bits << 8 | mRecord[offset + i];
        // The step through int32_t brings back negative values, so FF FF FF FF reads as -1. For
        // the unsigned target used by real, the bits come out unchanged.
        value = static_cast<T>(static_cast<int32_t>(bits));
    }
    void real(int offset, float& value)
    {
        uint32_t bits = 0;
        word(offset, bits);
        value = std::bit_cast<float>(bits);
    }
    // A text without its end in the buffer is cut where a string ends; a mode word other than 1
    // reads as 8-bit text, as a string takes it.
    void text(int offset, zt_string& value)
    {
        // The mode word lies behind the text but is read first, because it decides how the text's
        // bytes are taken.
        int32_t mode = 0;
        word(offset + kTextBytes, mode);
        if (mode == 1) {
            // One element more than the loop fills, and zeroed, so the text is closed even when
            // the record holds no end for it. The 8-bit branch does the same.
            unsigned short units[kTextLimit + 1] = {};
            for (int i = 0; i < kTextLimit; i++)
                units[i] = static_cast<unsigned short>(mRecord[offset + 2 * i] << 8 | mRecord[offset + 2 * i + 1]);
            zt_string wide;
            // Done before the copy, since a string keeps its own width when it takes a text.
            wide.converttounicode();
            wide.copy(units);
            replacetext(value, wide);
        } else {
            char bytes[kTextLimit + 1] = {};
            std::copy_n(mRecord + offset, kTextLimit, bytes);
            replacetext(value, zt_string(bytes));
        }
    }

private:
    const unsigned char* mRecord;
};

// The auto element type lets the same helper take the const arrays of a profile being written and
// the plain ones of a profile being read.
template <class Visitor, std::size_t N>
void bytes(Visitor& visitor, int offset, auto(&values)[N])
{
    for (std::size_t i = 0; i < N; i++)
        visitor.byte(offset + static_cast<int>(i), values[i]);
}

// Elements lie four bytes apart: the fifteen outfit statuses from 2220 fill 60 bytes and end at
// 2280, where the next field starts.
template <class Visitor, std::size_t N>
void words(Visitor& visitor, int offset, auto(&values)[N])
{
    for (std::size_t i = 0; i < N; i++)
        visitor.word(offset + 4 * static_cast<int>(i), values[i]);
}

// Every field of the record at its offset; the writer and the reader share this one list.
template <class Profile, class Visitor>
void visitrecord(Profile& p, Visitor& v)
{
    // The offsets are the save format: moving one makes existing records read wrongly. A text
    // takes 1024 bytes and its mode word, hence 1028 for the second. Skipped offsets, such as 2082
    // and 2083, are padding that keeps the following word on a multiple of four.
    v.text(0, p.mSlotName);
    v.text(1028, p.mName);
    v.word(2056, p.mReservedWord);
    v.word(2060, p.mChapter);
    v.word(2064, p.mLastCutsceneId);
    v.word(2068, p.mExamsPassed);
    v.word(2072, p.mRecordSize);
    v.word(2076, p.mCutsceneLocation);
    v.byte(2080, p.mCutscenePriority);
    v.byte(2081, p.mCutsceneWaiting);
    v.word(2084, p.mCutsceneId);
    bytes(v, 2088, p.mLevelFlags);
    bytes(v, 2144, p.mPlaceEnabled);
    bytes(v, 2153, p.mTutorialUnlocked);
    bytes(v, 2160, p.mStoryUnlocked);
    bytes(v, 2172, p.mPioneerUnlocked);
    bytes(v, 2184, p.mStoryNew);
    bytes(v, 2196, p.mPioneerNew);
    bytes(v, 2208, p.mNewLesson);
    v.byte(2212, p.mExamAvailable);
    v.real(2216, p.mExamBonusTime);
    words(v, 2220, p.mOutfitStatus);
    v.word(2280, p.mLastSpinLesson);
    v.word(2284, p.mLastRhythmLesson);
    v.word(2288, p.mLastBalanceLesson);
    v.word(2292, p.mLastFinessePose);
    v.word(2296, p.mLastShow);
    v.word(2300, p.mExamMarker);
    v.word(2304, p.mDisciplineLevel);
    v.word(2308, p.mFinesseLevel);
    v.real(2312, p.mDisciplinePoints);
    v.real(2316, p.mFinessePoints);
    v.word(2320, p.mLastChosenPlace);
    // The scores need real for each element, as words would turn them into integers. The 56 scores
    // end at 2548, the offset of the next field.
    for (int level = 0; level < LEVEL_COUNT; level++)
        v.real(2324 + 4 * level, p.mBestScores[level]);
    v.word(2548, p.mCurrentLocation);
    v.word(2552, p.mCurrentOutfit);
    bytes(v, 2556, p.mHelpSeen);
}
} // namespace

float GetDisciplinePointForRythmLesson(Medal medal) { return points(medal, &medalpoints::rhythm); }
float GetFinessePointForFocusLesson(Medal medal) { return points(medal, &medalpoints::focus); }
float GetDisciplineAndFinessePointForShow(Medal medal) { return points(medal, &medalpoints::show); }

HSProfile::HSProfile() : mSlotName(0), mName("?")
{
    // This locks every outfit, so the training tight can only be given afterwards.
    InitializeUnlockableArray(false);
    InitScores();
    mOutfitStatus[TrainingTight] = OUTFIT_OWNED;
}

void HSProfile::SetName(const zt_string& name) { replacetext(mName, name); }
void HSProfile::SetSlotName(const zt_string& name) { replacetext(mSlotName, name); }

Medal HSProfile::GetMedalWithScore(float score) const
{
    // Tested from the top down, so the first match is the best medal. The upper limits are
    // exclusive: exactly 87.5 is still gold, while exactly 0.0 is already bronze.
    if (score > 87.5f)
        return MEDAL_PLATINUM;
    if (score > 78.0f)
        return MEDAL_GOLD;
    if (score > 68.5f)
        return MEDAL_SILVER;
    if (score >= 0.0f)
        return MEDAL_BRONZE;
    return MEDAL_NONE;
}

Medal HSProfile::GetMedalBaseOnLevelScore(UnlockableLevel level) const
{
    // Outside the levels GetBestScore answers -1.0, which comes out as no medal.
    return GetMedalWithScore(GetBestScore(level));
}

float HSProfile::GetBestScore(UnlockableLevel level) const
{
    if (!islevel(level)) {
        message("HSProfile::GetBestScore: invalid level");
        return kNeverPlayed;
    }
    return mBestScores[level];
}

void HSProfile::SetScoreAndUpdateLocation(UnlockableLevel level, float score)
{
    // This also guards the array access below, since a level outside the playable kinds is never
    // open. Exam levels belong to no such kind and are refused too.
    if (!CheckIfLevelIsUnlockedBeforeSetScore(level)) {
        message("Try to put score in a level locked");
        return;
    }
    if (score > mBestScores[level]) {
        // The first score of a show always counts, as an unplayed level holds -1.0.
        if (isshow(level))
            mChapter++;
        // Has to come before the new best is stored, because it reads the old one to find the
        // medal already paid for.
        UpdateFinesseAndDisciplinePoint(score, level);
        mBestScores[level] = score;
    }
    // Runs after a score that was no improvement as well. The save comes last so that it includes
    // whatever the walkthrough has just opened.
    zt_singleton<HSWalkthroughManager>::getinstance()->UpdateAccessibleLevels(this);
    zt_singleton<HSProfileManager>::getinstance()->SaveAllProfiles();
}

bool HSProfile::CheckIfLevelIsUnlockedBeforeSetScore(UnlockableLevel level) const
{
    // Levels of a kind are numbered in order, so one comparison is enough once the kind is known.
    // A kind with nothing open holds the number below its first level, for instance 24 for spin,
    // and refuses all its levels.
    if (isrhythm(level))
        return level <= mLastRhythmLesson;
    if (isspin(level))
        return level <= mLastSpinLesson;
    if (isbalance(level))
        return level <= mLastBalanceLesson;
    if (isfinessepose(level))
        return level <= mLastFinessePose;
    if (isshow(level))
        return level <= mLastShow;
    return false;
}

// The stored best is still the old one here, so a level always holds the points of its best
// medal: a better score within the same medal adds nothing.
void HSProfile::UpdateFinesseAndDisciplinePoint(float score, UnlockableLevel level)
{
    if (!islevel(level))
        return;
    // A rhythm lesson going from 70 to 80 rises from silver to gold and adds 3.5 - 3.0 = 0.5
    // points. A score lower than the stored best could take points away, so callers pass only
    // better ones.
    const Medal now = GetMedalWithScore(score);
    const Medal before = GetMedalWithScore(mBestScores[level]);
    if (isrhythm(level)) {
        mDisciplinePoints += GetDisciplinePointForRythmLesson(now) - GetDisciplinePointForRythmLesson(before);
    } else if (isbalance(level) || isspin(level) || isfinessepose(level)) {
        mFinessePoints += GetFinessePointForFocusLesson(now) - GetFinessePointForFocusLesson(before);
    } else if (isshow(level)) {
        // A show pays the same amount into both totals: a first score of 90 adds 10.0 to each.
        const float gained = GetDisciplineAndFinessePointForShow(now) - GetDisciplineAndFinessePointForShow(before);
        mDisciplinePoints += gained;
        mFinessePoints += gained;
    }
}

int HSProfile::GetLastUnlockTrainingType(SessionType type) const
{
    switch (type) {
    case SESSIONTYPE_RHYTHM: return mLastRhythmLesson;
    case SESSIONTYPE_BALANCE: return mLastBalanceLesson;
    case SESSIONTYPE_SPIN: return mLastSpinLesson;
    case SESSIONTYPE_FINESSE_POSE: return mLastFinessePose;
    default: return LEVEL_COUNT;
    }
}

// Each kind stops at its last lesson: one more would name a level that has no lesson, which the
// training menu would offer.
void HSProfile::UnlockNextRythmLesson() { unlocknext(*this, mLastRhythmLesson, LEVEL_RHYTHM_12, mNewLesson[0]); }
// The flag indexes follow the order rhythm, balance, spin, finesse pose, which differs from the
// order of the last lessons in the record.
void HSProfile::UnlockNextBalanceLesson() { unlocknext(*this, mLastBalanceLesson, LEVEL_BALANCE_8, mNewLesson[1]); }
void HSProfile::UnlockNextSpinLesson() { unlocknext(*this, mLastSpinLesson, LEVEL_SPIN_8, mNewLesson[2]); }
void HSProfile::UnlockNextFinessePose() { unlocknext(*this, mLastFinessePose, LEVEL_FINESSE_POSE_4, mNewLesson[3]); }

// Stops at the sixth show, for the same reason as the lessons. The news of a show waits where
// the show is danced.
void HSProfile::UnlockNextShow()
{
    if (mLastShow < LEVEL_SHOW_6)
        mLastShow++;
    // Shows 1 to 3 are danced at the community centre, 4 and 5 at the municipal theatre and 6 at
    // the theatre. With all six open, a further call still sends the player to the theatre.
    if (mLastShow >= LEVEL_SHOW_1 && mLastShow <= LEVEL_SHOW_1 + 2)
        mCurrentLocation = LOCATION_COMMUNITY_CENTRE;
    else if (mLastShow == LEVEL_SHOW_1 + 3 || mLastShow == LEVEL_SHOW_1 + 4)
        mCurrentLocation = LOCATION_MUNICIPAL_THEATRE;
    else if (mLastShow == LEVEL_SHOW_6)
        mCurrentLocation = LOCATION_THEATRE;
}

void HSProfile::SetCutSceneInfo(int id, bool priority, UnlockableLocation location)
{
    mCutsceneId = id;
    mCutsceneWaiting = 1;
    mCutscenePriority = priority ? 1 : 0;
    mCutsceneLocation = location;
    // A priority cutscene leaves the player's current place alone and is found through
    // mCutsceneLocation only.
    if (!priority)
        mCurrentLocation = location;
}

void HSProfile::ResetCutSceneInfo()
{
    // The current place is not put back, even if the cutscene had changed it.
    mCutsceneLocation = LOCATION_NONE;
    mCutsceneWaiting = 0;
    mCutsceneId = -1;
    mCutscenePriority = 0;
}

// The range tests come first and stop the expression, so the array is read only at indexes 0 to 6.
bool HSProfile::IsTutorialSeen(int id) const { return id < 1 || id > kTutorialCount || mTutorialUnlocked[id - 1] != 0; }

void HSProfile::SetTutorialSeen(int id)
{
    if (id >= 1 && id <= kTutorialCount)
        mTutorialUnlocked[id - 1] = 1;
}

bool HSProfile::IsATutorialIsUnlocked() const { return anyset(mTutorialUnlocked); }
bool HSProfile::IsAnyOfStoriesUnlocked() const { return anyset(mStoryUnlocked); }
bool HSProfile::IsAnyOfPioneersUnlocked() const { return anyset(mPioneerUnlocked); }
bool HSProfile::IsAnyOfStoriesNew() const { return anyset(mStoryNew); }
bool HSProfile::IsAnyOfPioneersNew() const { return anyset(mPioneerNew); }

void HSProfile::InitializeUnlockableArray(bool all)
{
    const uint8_t flag = all ? 1 : 0;
    std::fill(std::begin(mLevelFlags), std::end(mLevelFlags), flag);
    std::fill(std::begin(mTutorialUnlocked), std::end(mTutorialUnlocked), flag);
    std::fill(std::begin(mStoryUnlocked), std::end(mStoryUnlocked), flag);
    std::fill(std::begin(mPioneerUnlocked), std::end(mPioneerUnlocked), flag);
    // The marks for new pages are cleared in both cases, so pages opened all at once do not show
    // up as new.
    std::fill(std::begin(mStoryNew), std::end(mStoryNew), 0);
    std::fill(std::begin(mPioneerNew), std::end(mPioneerNew), 0);
    std::fill(std::begin(mPlaceEnabled), std::end(mPlaceEnabled), 1);
    std::fill(std::begin(mOutfitStatus), std::end(mOutfitStatus), all ? OUTFIT_OWNED : OUTFIT_LOCKED);
    // Opening everything keeps the record of help pages already seen; only a fresh start clears
    // it.
    if (!all)
        std::fill(std::begin(mHelpSeen), std::end(mHelpSeen), 0);
}

// The declared default of 0.0 would count as a bronze medal, so the scores need this call before
// use.
void HSProfile::InitScores() { std::fill(std::begin(mBestScores), std::end(mBestScores), kNeverPlayed); }

void HSProfile::UnlockAll()
{
    // Sets the flags and outfits; the last lessons are separate numbers and must be raised as
    // well, or the lessons would still refuse scores.
    InitializeUnlockableArray(true);
    mLastRhythmLesson = LEVEL_RHYTHM_12;
    mLastBalanceLesson = LEVEL_BALANCE_8;
    mLastSpinLesson = LEVEL_SPIN_8;
    mLastFinessePose = LEVEL_FINESSE_POSE_4;
}

void HSProfile::WriteRecord(unsigned char* record) const
{
    // The writer clears the whole buffer before the first field goes in.
    recordwriter writer(record);
    visitrecord(*this, writer);
}

void HSProfile::ReadRecord(const unsigned char* record)
{
    // No value is range-checked here: levels, places and outfits may hold any number afterwards,
    // so the caller has to check the record beforehand.
    recordreader reader(record);
    visitrecord(*this, reader);
}
