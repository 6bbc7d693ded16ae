// One player's progress: name, chapter, the lessons, shows and exams reached, the best score of
// every level, the discipline and finesse points, outfits, book pages, the dialog cutscene that
// waits, the place of the latest news and the help pages already seen. The profile manager keeps
// three of them and writes them into the save file as 2,564-byte records, every number
// big-endian as the console holds it in memory (WriteRecord, ReadRecord). The profile also holds
// the game's medal rule and the points that each medal earns.
#pragma once
#include <cstdint>

#include "engine/core/zt_string.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/minigame/HSGameSwitch.hpp"
#include "game/progress/BalletOutfits.hpp"

// Indexes the level flags and the best scores. The values between the kinds (13, 23, 33, 39, 47
// and 55) name nothing.
enum UnlockableLevel : int
{
    LEVEL_NO_RHYTHM = 0,
    LEVEL_RHYTHM_1 = 1,
    LEVEL_RHYTHM_12 = 12,
    LEVEL_NO_BALANCE = 14,
    LEVEL_BALANCE_1 = 15,
    LEVEL_BALANCE_8 = 22,
    LEVEL_NO_SPIN = 24,
    LEVEL_SPIN_1 = 25,
    LEVEL_SPIN_8 = 32,
    LEVEL_NO_FINESSE_POSE = 34,
    LEVEL_FINESSE_POSE_1 = 35,
    LEVEL_FINESSE_POSE_4 = 38,
    LEVEL_NO_SHOW = 40,
    LEVEL_SHOW_1 = 41,
    LEVEL_SHOW_6 = 46,
    LEVEL_NO_EXAM = 48,
    LEVEL_EXAM_1 = 49, // exam n is level 48 + n
    LEVEL_EXAM_6 = 54,
    LEVEL_COUNT = 56 // also the answer for a session type without lessons
};

// The places of the world map.
enum UnlockableLocation : int
{
    LOCATION_THEATRE = 0,
    LOCATION_BOYS_SCHOOL = 1,
    LOCATION_MUNICIPAL_THEATRE = 2,
    LOCATION_COMMUNITY_CENTRE = 3,
    LOCATION_PARK = 4,
    LOCATION_BRIDGE = 5,
    LOCATION_HOME = 6,
    LOCATION_DANCE_SCHOOL = 7,
    LOCATION_OUTFIT_SHOP = 8,
    LOCATION_PLACE_COUNT = 9,
    LOCATION_START = 10, // the place last chosen before the map was ever used
    LOCATION_NONE = 11
};

enum Medal : int
{
    MEDAL_NONE = 0,
    MEDAL_BRONZE = 1,
    MEDAL_SILVER = 2,
    MEDAL_GOLD = 3,
    MEDAL_PLATINUM = 4
};

// Points earned by a medal; any other value gives 0.0 with a developer message.
float GetDisciplinePointForRythmLesson(Medal medal);
float GetFinessePointForFocusLesson(Medal medal);
float GetDisciplineAndFinessePointForShow(Medal medal);

class HSProfile : public HFObject
{
public:
    static constexpr int kRecordSize = 2564;
    static constexpr int kTutorialCount = 7;
    static constexpr int kBookPageCount = 12;
    static constexpr int kLessonKindCount = 4;
    static constexpr int kHelpPageCount = 8;

    // A new player: every flag and best score cleared, rhythm lesson 1 open, the training tight
    // owned and worn, chapter 1, at the dance school.
    HSProfile();

    void SetName(const zt_string& name);
    zt_string GetName() const { return mName; }
    void SetSlotName(const zt_string& name);

    // Platinum above 87.5, gold above 78.0, silver above 68.5, bronze from 0.0, none below.
    Medal GetMedalWithScore(float score) const;
    // The medal of the level's best score; none, with a developer message, outside the levels.
    Medal GetMedalBaseOnLevelScore(UnlockableLevel level) const;
    // The level's best score (-1.0 never played); -1.0, with a developer message, outside the
    // levels.
    float GetBestScore(UnlockableLevel level) const;

    // Records a finished session of an open level: a better score becomes the best one and adds
    // the points of its better medal (a show also raises the chapter); then the walkthrough's
    // rules open what the score earned and all profiles are saved. A level that is not open is
    // refused.
    void SetScoreAndUpdateLocation(UnlockableLevel level, float score);
    bool CheckIfLevelIsUnlockedBeforeSetScore(UnlockableLevel level) const;
    // Adds the points of the medal of score minus those of the level's stored best score.
    void UpdateFinesseAndDisciplinePoint(float score, UnlockableLevel level);
    // The last lesson open of a session type; LEVEL_COUNT for a type without lessons.
    int GetLastUnlockTrainingType(SessionType type) const;

    // The next lesson of a kind opens, up to the kind's last lesson (12, 22, 32, 38), and the
    // player is sent to the dance school; the next show opens, up to the sixth, and the player
    // is sent to its stage.
    void UnlockNextRythmLesson();
    void UnlockNextBalanceLesson();
    void UnlockNextSpinLesson();
    void UnlockNextFinessePose();
    void UnlockNextShow();

    // A dialog cutscene waits at a place; without priority the place becomes the current one.
    void SetCutSceneInfo(int id, bool priority, UnlockableLocation location);
    void ResetCutSceneInfo();
    bool IsCutSceneWaiting() const { return mCutsceneWaiting == 1; }

    // Tutorials are numbered from 1; a number outside 1 to 7 reads as seen and is not written,
    // so that a bad number never shows a tutorial nor touches another field.
    bool IsTutorialSeen(int id) const;
    void SetTutorialSeen(int id);
    bool IsATutorialIsUnlocked() const;
    bool IsAnyOfStoriesUnlocked() const;
    bool IsAnyOfPioneersUnlocked() const;
    bool IsAnyOfStoriesNew() const;
    bool IsAnyOfPioneersNew() const;
    bool IsAnyOfStoriesOrPioneersUnlocked() const { return IsAnyOfStoriesUnlocked() || IsAnyOfPioneersUnlocked(); }

    void InitializeUnlockableArray(bool all);
    void InitScores();
    // Every lesson open, every book page, tutorial and outfit; shows, chapter and points stay.
    void UnlockAll();

    // The 2,564-byte save record, big-endian; padding and the bytes after a text's end are 0.
    void WriteRecord(unsigned char* record) const;
    // Every field from a record of kRecordSize bytes. Values are taken as they stand; the
    // manager checks the ones it must before it hands a record over.
    void ReadRecord(const unsigned char* record);

    zt_string mSlotName;       // "SLOT0" to "SLOT2"
    zt_string mName;           // "?" marks an empty slot
    int32_t mReservedWord = 4; // no rule reads it; kept in the save
    int32_t mChapter = 1;
    int32_t mLastCutsceneId = 0; // last dialog cutscene reached
    int32_t mExamsPassed = 0;
    int32_t mRecordSize = kRecordSize;
    UnlockableLocation mCutsceneLocation = LOCATION_NONE; // of the waiting cutscene
    uint8_t mCutscenePriority = 0;
    uint8_t mCutsceneWaiting = 0;
    int32_t mCutsceneId = 0;               // of the waiting cutscene
    uint8_t mLevelFlags[LEVEL_COUNT] = {}; // no rule reads them; kept in the save
    uint8_t mPlaceEnabled[LOCATION_PLACE_COUNT] = {};
    uint8_t mTutorialUnlocked[kTutorialCount] = {}; // by tutorial number - 1
    uint8_t mStoryUnlocked[kBookPageCount] = {};
    uint8_t mPioneerUnlocked[kBookPageCount] = {};
    uint8_t mStoryNew[kBookPageCount] = {};
    uint8_t mPioneerNew[kBookPageCount] = {};
    uint8_t mNewLesson[kLessonKindCount] = {}; // rhythm, balance, spin, finesse pose
    uint8_t mExamAvailable = 0;
    float mExamBonusTime = 0.0f;                    // seconds
    int32_t mOutfitStatus[BalletOutfitsCount] = {}; // OutfitStatus by BalletOutfits
    int32_t mLastSpinLesson = LEVEL_NO_SPIN;
    int32_t mLastRhythmLesson = LEVEL_RHYTHM_1;
    int32_t mLastBalanceLesson = LEVEL_NO_BALANCE;
    int32_t mLastFinessePose = LEVEL_NO_FINESSE_POSE;
    int32_t mLastShow = LEVEL_NO_SHOW;
    int32_t mExamMarker = LEVEL_NO_EXAM; // no rule reads it; kept in the save
    int32_t mDisciplineLevel = 0;        // 0 not acquired, else 1 to 4
    int32_t mFinesseLevel = 0;           // 0 not acquired, else 1 to 4
    float mDisciplinePoints = 0.0f;
    float mFinessePoints = 0.0f;
    UnlockableLocation mLastChosenPlace = LOCATION_START;
    float mBestScores[LEVEL_COUNT] = {};                         // 0 to 100, -1.0 never played
    UnlockableLocation mCurrentLocation = LOCATION_DANCE_SCHOOL; // where the next thing waits
    BalletOutfits mCurrentOutfit = TrainingTight;                // worn
    uint8_t mHelpSeen[kHelpPageCount] = {};                      // home, training menu, shop, exam bars 3 to 6, ranking
};
