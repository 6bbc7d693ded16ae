// The player profile: its save record byte for byte (big-endian, at the fixed offsets), a new
// player's values, the medal rule and the points per medal, a session's score kept only when it
// is better, and the lesson, show, cutscene and tutorial bookkeeping.
#include "game/progress/HSProfile.hpp"

#include "tests/frontend/zt_profiletest.hpp"

#include <bit>
#include <cstring>
#include <vector>

namespace {

using ProfileTest = ZtProfileTest;
using record = std::vector<unsigned char>;

// Reads the profile only through WriteRecord, so a test can compare two profiles, or a profile and
// a built record, in a single byte comparison.
record recordof(const HSProfile& profile)
{
    // The buffer starts as 0xEE rather than zero: a byte that WriteRecord leaves alone stays 0xEE
    // and fails against the zero-based expected record, padding between fields included.
    record bytes(HSProfile::kRecordSize, 0xEE);
    profile.WriteRecord(bytes.data());
    return bytes;
}

// The expected record, built from zeros.
struct recordbuilder
{
    // The parentheses matter: they ask for kRecordSize zero bytes, while braces would be read as a
    // list of two elements.
    record bytes = record(HSProfile::kRecordSize, 0);

    // Offsets are in bytes and are not range-checked. Each setter returns the builder for
    // chaining, and a later call overwrites an earlier one at the same offset.
    recordbuilder& word(int offset, uint32_t value)
    {
        // The highest byte goes first: 2564 is 0x0A04, so the shifts by 24, 16, 8 and 0 give 00 00
        // 0A 04.
        for (int i = 0; i < 4; i++)
            bytes[offset + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
        return *this;
    }
    // Stores the float's bit pattern, not a converted number: -1.0f becomes BF 80 00 00.
    recordbuilder& real(int offset, float value) { return word(offset, std::bit_cast<uint32_t>(value)); }
    recordbuilder& byte(int offset, unsigned char value)
    {
        bytes[offset] = value;
        return *this;
    }
    recordbuilder& text(int offset, const char* text)
    {
        // Copies no terminator; the zeros the record was built from end the text.
        std::memcpy(bytes.data() + offset, text, std::strlen(text));
        return *this;
    }
    recordbuilder& scores(float value)
    {
        // One float per level, 4 bytes apart: level 55 lands at 2324 + 220 = 2544. Call this
        // before setting a single score, or it wipes that score out.
        for (int level = 0; level < LEVEL_COUNT; level++)
            real(2324 + 4 * level, value);
        return *this;
    }
};

zt_string widetext(std::initializer_list<unsigned short> units)
{
    std::vector<unsigned short> text(units);
    // copy gets a bare pointer without a length, so the units need a closing zero.
    text.push_back(0);
    zt_string wide;
    wide.converttounicode();
    wide.copy(text.data());
    return wide;
}

TEST_F(ProfileTest, ANewProfileIsTheRecordOfANewPlayer)
{
    recordbuilder expected;
    // Bytes that are not named here are expected to be zero, which covers the flags, the name's
    // width mode at 2052 and the cutscene id at 2084.
    expected.text(0, "0").text(1028, "?").word(2056, 4).word(2060, 1).word(2072, 2564).word(2076, LOCATION_NONE);
    for (int place = 0; place < LOCATION_PLACE_COUNT; place++)
        expected.byte(2144 + place, 1);
    // The words from 2280 to 2296 are the last open level of spin, rhythm, balance, finesse pose
    // and show, in that order.
    expected.word(2220, OUTFIT_OWNED).word(2280, 24).word(2284, 1).word(2288, 14).word(2292, 34).word(2296, 40);
    expected.word(2300, 48).word(2320, LOCATION_START).scores(-1.0f).word(2548, LOCATION_DANCE_SCHOOL);
    const HSProfile profile;
    EXPECT_EQ(recordof(profile), expected.bytes);

    struct lastcase
    {
        SessionType type;
        int last;
    };
    // Only the four lesson kinds report their stored level. A show answers LEVEL_COUNT like no
    // type at all, although the profile does keep a last show.
    for (lastcase c : {lastcase{SESSIONTYPE_RHYTHM, 1}, {SESSIONTYPE_BALANCE, 14}, {SESSIONTYPE_SPIN, 24},
                       {SESSIONTYPE_FINESSE_POSE, 34}, {SESSIONTYPE_SHOW, LEVEL_COUNT}, {SESSIONTYPE_NONE, LEVEL_COUNT}})
        EXPECT_EQ(profile.GetLastUnlockTrainingType(c.type), c.last) << c.type;
    // Every best score starts at -1.0f, which lies below the bronze limit of 0.
    for (int level = 0; level < LEVEL_COUNT; level++)
        EXPECT_EQ(profile.GetMedalBaseOnLevelScore(static_cast<UnlockableLevel>(level)), MEDAL_NONE) << level;
    EXPECT_FALSE(profile.IsCutSceneWaiting());
    EXPECT_FALSE(profile.IsATutorialIsUnlocked());
    EXPECT_FALSE(profile.IsAnyOfStoriesOrPioneersUnlocked());
}

// Every field set to a value of its own lands at its offset, big-endian, and a profile read
// from the record writes the same bytes again.
TEST_F(ProfileTest, TheRecordHoldsEveryFieldAtItsOffsetAndReadsBackByteForByte)
{
    HSProfile profile;
    profile.SetSlotName("SLOT1");
    profile.SetName("Odile");
    profile.mChapter = 3;
    profile.mLastCutsceneId = 0x01020304;
    profile.mExamsPassed = 2;
    profile.mCutsceneLocation = LOCATION_PARK;
    profile.mCutscenePriority = 1;
    profile.mCutsceneWaiting = 1;
    profile.mCutsceneId = -2;
    // The arrays are mostly set at a high index, so that the offset checks their start and their
    // length together: flag 55 at 2143 means that the level flags start at 2088.
    profile.mLevelFlags[55] = 1;
    // Places start enabled, so this one is cleared instead; its byte at 2152 has to come out as
    // zero.
    profile.mPlaceEnabled[8] = 0;
    profile.mTutorialUnlocked[6] = 1;
    profile.mStoryUnlocked[11] = 1;
    profile.mPioneerUnlocked[0] = 1;
    profile.mStoryNew[5] = 1;
    profile.mPioneerNew[11] = 1;
    profile.mNewLesson[3] = 1;
    profile.mExamAvailable = 1;
    profile.mExamBonusTime = 1.5f;
    profile.mOutfitStatus[Gothic] = OUTFIT_IN_SHOP;
    profile.mLastSpinLesson = 26;
    profile.mLastRhythmLesson = 5;
    profile.mLastBalanceLesson = 16;
    profile.mLastFinessePose = 35;
    profile.mLastShow = 42;
    profile.mDisciplineLevel = 2;
    profile.mFinesseLevel = 1;
    profile.mDisciplinePoints = -2.0f;
    profile.mFinessePoints = 0.75f;
    profile.mLastChosenPlace = LOCATION_BRIDGE;
    profile.mBestScores[55] = 100.0f;
    profile.mCurrentLocation = LOCATION_HOME;
    profile.mCurrentOutfit = Gothic;
    profile.mHelpSeen[7] = 1;

    recordbuilder expected;
    expected.text(0, "SLOT1").text(1028, "Odile").word(2056, 4).word(2060, 3).word(2064, 0x01020304);
    expected.word(2068, 2).word(2072, 2564).word(2076, LOCATION_PARK).byte(2080, 1).byte(2081, 1);
    // The signed -2 is written as its two's complement bits, FF FF FF FE.
    expected.word(2084, 0xFFFFFFFEu).byte(2143, 1);
    for (int place = 0; place < 8; place++)
        expected.byte(2144 + place, 1);
    // One byte per flag, with the arrays back to back: the tutorials start at 2153, so index 6 is
    // 2159; the stories start at 2160, so index 11 is 2171, and the pioneers follow at 2172.
    expected.byte(2159, 1).byte(2171, 1).byte(2172, 1).byte(2189, 1).byte(2207, 1).byte(2211, 1).byte(2212, 1);
    // The exam flag at 2212 is a single byte and the float starts at 2216; the three bytes between
    // them must be zero.
    expected.real(2216, 1.5f).word(2220, OUTFIT_OWNED).word(2276, OUTFIT_IN_SHOP);
    expected.word(2280, 26).word(2284, 5).word(2288, 16).word(2292, 35).word(2296, 42).word(2300, 48);
    expected.word(2304, 2).word(2308, 1).real(2312, -2.0f).real(2316, 0.75f).word(2320, LOCATION_BRIDGE);
    // The order counts: scores fills every level with -1.0f first, then the score of level 55
    // replaces the last of them at 2544.
    expected.scores(-1.0f).real(2544, 100.0f).word(2548, LOCATION_HOME).word(2552, Gothic).byte(2563, 1);
    // An assertion that stops the test, because reading back says nothing once the written layout
    // is wrong.
    ASSERT_EQ(recordof(profile), expected.bytes);

    HSProfile reread;
    reread.ReadRecord(expected.bytes.data());
    EXPECT_EQ(recordof(reread), expected.bytes);
    EXPECT_EQ(reread.GetName(), "Odile");
    // The byte comparison cannot show a field that is misread and miswritten in the same way, so a
    // text, a negative integer and a negative float are also checked by value.
    EXPECT_EQ(reread.mCutsceneId, -2);
    EXPECT_EQ(reread.mDisciplinePoints, -2.0f);
}

// A 16-bit name keeps its width and its units (big-endian) through the record; a text without
// an end in its buffer is cut where a string ends instead of running into the next field.
TEST_F(ProfileTest, NamesKeepTheirWidthAndUnterminatedTextsStayInsideTheirBuffer)
{
    HSProfile profile;
    // 0x263A does not fit in 8 bits, so a name narrowed on the way would lose it.
    profile.SetName(widetext({0x00C9, 0x263A}));
    const record bytes = recordof(profile);
    EXPECT_EQ(record(bytes.begin() + 1028, bytes.begin() + 1034), (record{0x00, 0xC9, 0x26, 0x3A, 0, 0}));
    // The name's buffer is 1024 bytes from 1028, and the word after it at 2052 holds the width: 1
    // for 16-bit, 0 for 8-bit.
    EXPECT_EQ(record(bytes.begin() + 2052, bytes.begin() + 2056), (record{0, 0, 0, 1}));
    HSProfile reread;
    reread.ReadRecord(bytes.data());
    EXPECT_TRUE(reread.GetName().isunicode());
    EXPECT_EQ(reread.GetName().getchar(1), 0x263A);
    EXPECT_EQ(recordof(reread), bytes);

    record unterminated = bytes;
    // Both fills cover the whole 1024 bytes, so no zero is left in either buffer to end the text.
    std::fill_n(unterminated.begin(), 1024, 'A');
    std::fill_n(unterminated.begin() + 1028, 1024, 'B');
    std::fill_n(unterminated.begin() + 2052, 4, 0x7F); // an unknown mode reads as 8-bit text
    reread.ReadRecord(unterminated.data());
    // 1024 bytes hold 512 units of 16 bits, which is 511 and a terminator; the same limit of 511
    // characters applies to 8-bit text.
    EXPECT_EQ(reread.mSlotName.getsize(), 511);
    EXPECT_EQ(reread.GetName().getsize(), 511);
    EXPECT_FALSE(reread.GetName().isunicode());
}

TEST_F(ProfileTest, TheMedalRuleIsStrictAboveEachThresholdButBronze)
{
    const HSProfile profile;
    struct medalcase
    {
        float score;
        Medal medal;
    };
    // Each limit is tried on both sides: 87.5 is still gold and 87.6 platinum, 78.0 silver and
    // 78.1 gold, 68.5 bronze and 68.6 silver. Bronze includes its limit, so 0.0 earns it, while
    // -0.5 and the unplayed -1.0 earn nothing.
    for (medalcase c : {medalcase{100.0f, MEDAL_PLATINUM}, {87.6f, MEDAL_PLATINUM}, {87.5f, MEDAL_GOLD},
                        {78.1f, MEDAL_GOLD}, {78.0f, MEDAL_SILVER}, {68.6f, MEDAL_SILVER}, {68.5f, MEDAL_BRONZE},
                        {0.0f, MEDAL_BRONZE}, {-0.5f, MEDAL_NONE}, {-1.0f, MEDAL_NONE}})
        EXPECT_EQ(profile.GetMedalWithScore(c.score), c.medal) << c.score;
}

TEST_F(ProfileTest, EachMedalEarnsItsPointsAndAnUnknownMedalNone)
{
    struct pointcase
    {
        // Kept as an int so that the table can list 5 and -1, which name no medal; the cast comes
        // just before the calls.
        int medal;
        float rhythm;
        float focus;
        float show;
    };
    for (pointcase c : {pointcase{MEDAL_PLATINUM, 5.0f, 3.0f, 10.0f}, {MEDAL_GOLD, 3.5f, 2.1f, 8.0f},
                        {MEDAL_SILVER, 3.0f, 1.75f, 6.5f}, {MEDAL_BRONZE, 2.0f, 1.2f, 5.0f},
                        {MEDAL_NONE, 0.0f, 0.0f, 0.0f}, {5, 0.0f, 0.0f, 0.0f}, {-1, 0.0f, 0.0f, 0.0f}}) {
        // Without this, messages from the case before would be counted again below.
        zt_testcapture().clear();
        const auto medal = static_cast<Medal>(c.medal);
        EXPECT_EQ(GetDisciplinePointForRythmLesson(medal), c.rhythm) << c.medal;
        EXPECT_EQ(GetFinessePointForFocusLesson(medal), c.focus) << c.medal;
        EXPECT_EQ(GetDisciplineAndFinessePointForShow(medal), c.show) << c.medal;
        const bool unknown = c.medal < MEDAL_NONE || c.medal > MEDAL_PLATINUM;
        // Three messages mean one from each function. MEDAL_NONE also earns 0 but is a known
        // medal, so it must stay silent.
        EXPECT_EQ(zt_testcapture().messagebox.size(), unknown ? 3u : 0u) << c.medal;
        EXPECT_EQ(warned("Medal dont recognize in GetDisciplinePointForRythmLesson() "), unknown);
    }
}

// A session of the played profile, one after another: a better score is kept with the points of
// its better medal only, a show raises the chapter at each improvement, a locked level is
// refused, and every accepted score is in the save file.
TEST_F(ProfileTest, TheBestScoreIsKeptWithThePointsOfItsMedal)
{
    HSProfileManager* manager = HSProfileManager::create();
    HSProfile* profile = manager->GetCurrentProfile();
    profile->SetName("Odile");
    // A new player has the first rhythm lesson open but no balance lesson or show, so these two
    // are opened by hand.
    profile->mLastBalanceLesson = LEVEL_BALANCE_1;
    profile->mLastShow = LEVEL_SHOW_1;
    // The points and the chapter are running totals after the session, not what that session adds.
    struct sessioncase
    {
        int level;
        float score;
        float best;
        float discipline;
        float finesse;
        int chapter;
        bool refused;
    };
    // Silver at 70 gives 3.0 and gold at 80 lifts the total to 3.5, not 6.5: only the difference
    // is added. The show's bronze at 50 adds 5.0 to both totals, making 8.5 and 8.0; 60 is bronze
    // again, so the points stay but the chapter still rises to 3.
    const sessioncase sessions[] = {
        {LEVEL_RHYTHM_1, 70.0f, 70.0f, 3.0f, 0.0f, 1, false},   {LEVEL_RHYTHM_1, 80.0f, 80.0f, 3.5f, 0.0f, 1, false},
        {LEVEL_RHYTHM_1, 75.0f, 80.0f, 3.5f, 0.0f, 1, false},   {LEVEL_BALANCE_1, 90.0f, 90.0f, 3.5f, 3.0f, 1, false},
        {LEVEL_SHOW_1, 50.0f, 50.0f, 8.5f, 8.0f, 2, false},     {LEVEL_SHOW_1, 60.0f, 60.0f, 8.5f, 8.0f, 3, false},
        {LEVEL_RHYTHM_1 + 1, 90.0f, -1.0f, 8.5f, 8.0f, 3, true}, {LEVEL_SHOW_1 + 1, 90.0f, -1.0f, 8.5f, 8.0f, 3, true},
        {LEVEL_NO_BALANCE, 90.0f, -1.0f, 8.5f, 8.0f, 3, true},  {LEVEL_EXAM_1, 90.0f, -1.0f, 8.5f, 8.0f, 3, true},
    };
    for (const sessioncase& c : sessions) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " score " << c.score);
        zt_testcapture().clear();
        const auto level = static_cast<UnlockableLevel>(c.level);
        profile->SetScoreAndUpdateLocation(level, c.score);
        EXPECT_EQ(profile->GetBestScore(level), c.best);
        // The totals come from adding and subtracting floats, so they are compared with a
        // tolerance; the best score is stored as given and must match exactly.
        EXPECT_FLOAT_EQ(profile->mDisciplinePoints, c.discipline);
        EXPECT_FLOAT_EQ(profile->mFinessePoints, c.finesse);
        EXPECT_EQ(profile->mChapter, c.chapter);
        EXPECT_EQ(warned("Try to put score in a level locked"), c.refused);
    }

    // Taken before the release, since the profile belongs to the manager and the pointer must not
    // be used afterwards.
    const record saved = recordof(*profile);
    HSProfileManager::release();
    // The new manager starts with new players, so matching bytes can only come from the save file.
    HSProfileManager::create()->LoadAllProfiles();
    EXPECT_EQ(recordof(*HSProfileManager::getinstance()->GetProfile(0)), saved);
}

TEST_F(ProfileTest, ARefusedScoreSavesNothing)
{
    // No spin lesson is open for a new player, so even a platinum score must be turned away before
    // anything is saved.
    HSProfileManager::create()->GetCurrentProfile()->SetScoreAndUpdateLocation(LEVEL_SPIN_1, 99.0f);
    EXPECT_TRUE(warned("Try to put score in a level locked"));
    EXPECT_EQ(savefile(), "");
}

// Each kind opens its next lesson up to its last one and sends the player to the dance school;
// past the last, nothing more opens (a level beyond it has no lesson).
TEST_F(ProfileTest, LessonsOpenOneAtATimeUpToTheLastOfTheirKind)
{
    struct lessoncase
    {
        const char* kind;
        // Pointers to members let one loop drive all four kinds, each with its own unlock method
        // and last-lesson field.
        void (HSProfile::*unlock)();
        int32_t HSProfile::*last;
        int newFlag;
        int first;
        int final;
    };
    const lessoncase cases[] = {
        {"rhythm", &HSProfile::UnlockNextRythmLesson, &HSProfile::mLastRhythmLesson, 0, 1, 12},
        {"balance", &HSProfile::UnlockNextBalanceLesson, &HSProfile::mLastBalanceLesson, 1, 14, 22},
        {"spin", &HSProfile::UnlockNextSpinLesson, &HSProfile::mLastSpinLesson, 2, 24, 32},
        {"finesse pose", &HSProfile::UnlockNextFinessePose, &HSProfile::mLastFinessePose, 3, 34, 38},
    };
    for (const lessoncase& c : cases) {
        SCOPED_TRACE(c.kind);
        HSProfile profile;
        // A new profile already stands in the dance school, so the move could not be seen without
        // clearing the place first.
        profile.mCurrentLocation = LOCATION_NONE;
        ASSERT_EQ(profile.*c.last, c.first);
        (profile.*c.unlock)();
        EXPECT_EQ(profile.*c.last, c.first + 1);
        EXPECT_EQ(profile.mNewLesson[c.newFlag], 1);
        EXPECT_EQ(profile.mCurrentLocation, LOCATION_DANCE_SCHOOL);
        // Twenty calls overrun every kind: rhythm has the longest way, 11 steps from 1 to 12.
        for (int i = 0; i < 20; i++)
            (profile.*c.unlock)();
        EXPECT_EQ(profile.*c.last, c.final);
        // The last lesson itself counts as open, so the check includes its upper end.
        EXPECT_TRUE(profile.CheckIfLevelIsUnlockedBeforeSetScore(static_cast<UnlockableLevel>(c.final)));
    }
}

TEST_F(ProfileTest, EachShowSendsThePlayerToItsStage)
{
    HSProfile profile;
    const UnlockableLocation stages[] = {LOCATION_COMMUNITY_CENTRE,  LOCATION_COMMUNITY_CENTRE, LOCATION_COMMUNITY_CENTRE,
                                         LOCATION_MUNICIPAL_THEATRE, LOCATION_MUNICIPAL_THEATRE, LOCATION_THEATRE};
    for (int show = 1; show <= 6; show++) {
        // Cleared on each round because neighbouring shows share a stage, and a missing move would
        // otherwise go unnoticed.
        profile.mCurrentLocation = LOCATION_NONE;
        profile.UnlockNextShow();
        EXPECT_EQ(profile.mLastShow, LEVEL_NO_SHOW + show);
        EXPECT_EQ(profile.mCurrentLocation, stages[show - 1]) << show;
    }
    // A seventh call finds no further show and must leave the last one in place.
    profile.UnlockNextShow();
    EXPECT_EQ(profile.mLastShow, LEVEL_SHOW_6);
}

TEST_F(ProfileTest, AWaitingCutsceneMovesThePlayerOnlyWithoutPriority)
{
    for (bool priority : {true, false}) {
        HSProfile profile;
        profile.SetCutSceneInfo(5, priority, LOCATION_BRIDGE);
        EXPECT_TRUE(profile.IsCutSceneWaiting());
        EXPECT_EQ(profile.mCutsceneId, 5);
        EXPECT_EQ(profile.mCutscenePriority, priority ? 1 : 0);
        EXPECT_EQ(profile.mCutsceneLocation, LOCATION_BRIDGE);
        // With priority the player stays where a new profile starts, in the dance school; without
        // it the place becomes the cutscene's own.
        EXPECT_EQ(profile.mCurrentLocation, priority ? LOCATION_DANCE_SCHOOL : LOCATION_BRIDGE);
        profile.ResetCutSceneInfo();
        EXPECT_FALSE(profile.IsCutSceneWaiting());
        // After a reset the id is -1, while a new profile holds 0 there. Neither counts as
        // waiting, so ask IsCutSceneWaiting instead of comparing the id.
        EXPECT_EQ(profile.mCutsceneId, -1);
        EXPECT_EQ(profile.mCutscenePriority, 0);
        EXPECT_EQ(profile.mCutsceneLocation, LOCATION_NONE);
    }
}

// Tutorials count from 1; a number outside them reads as seen and writes nothing.
TEST_F(ProfileTest, TutorialFlagsAreKeptByNumberFromOne)
{
    HSProfile profile;
    for (int id = 1; id <= HSProfile::kTutorialCount; id++)
        EXPECT_FALSE(profile.IsTutorialSeen(id)) << id;
    profile.SetTutorialSeen(1);
    profile.SetTutorialSeen(7);
    // Number n is kept in flag n - 1, so 1 and 7 reach the two ends of the array.
    EXPECT_EQ(profile.mTutorialUnlocked[0], 1);
    EXPECT_EQ(profile.mTutorialUnlocked[6], 1);
    EXPECT_TRUE(profile.IsATutorialIsUnlocked());
    // Comparing the whole record also catches a stray write into a neighbouring field, which
    // checking the tutorial flags alone would miss.
    const record before = recordof(profile);
    for (int id : {0, -1, 8}) {
        EXPECT_TRUE(profile.IsTutorialSeen(id)) << id;
        profile.SetTutorialSeen(id);
    }
    EXPECT_EQ(recordof(profile), before);
}

TEST_F(ProfileTest, UnlockAllOpensLessonsPagesAndOutfitsButNotTheStory)
{
    HSProfile profile;
    // Two marks set beforehand: UnlockAll has to keep the seen help page but clear the new-story
    // mark.
    profile.mHelpSeen[2] = 1;
    profile.mStoryNew[0] = 1;
    profile.UnlockAll();
    EXPECT_EQ(profile.GetLastUnlockTrainingType(SESSIONTYPE_RHYTHM), LEVEL_RHYTHM_12);
    EXPECT_EQ(profile.GetLastUnlockTrainingType(SESSIONTYPE_BALANCE), LEVEL_BALANCE_8);
    EXPECT_EQ(profile.GetLastUnlockTrainingType(SESSIONTYPE_SPIN), LEVEL_SPIN_8);
    EXPECT_EQ(profile.GetLastUnlockTrainingType(SESSIONTYPE_FINESSE_POSE), LEVEL_FINESSE_POSE_4);
    // Shows and the chapter carry the story, so both keep a new player's values.
    EXPECT_EQ(profile.mLastShow, LEVEL_NO_SHOW);
    EXPECT_EQ(profile.mChapter, 1);
    EXPECT_TRUE(profile.IsAnyOfStoriesUnlocked());
    EXPECT_TRUE(profile.IsAnyOfPioneersUnlocked());
    EXPECT_FALSE(profile.IsAnyOfStoriesNew());
    EXPECT_EQ(profile.mHelpSeen[2], 1) << "help pages stay seen";
    for (int outfit = 0; outfit < BalletOutfitsCount; outfit++)
        EXPECT_EQ(profile.mOutfitStatus[outfit], OUTFIT_OWNED) << outfit;
}

TEST_F(ProfileTest, ALevelOutsideTheTableReadsNeverPlayed)
{
    const HSProfile profile;
    // LEVEL_COUNT is the first number past the table; it is cast to int because the list needs a
    // single type.
    for (int level : {-1, int(LEVEL_COUNT), 1000}) {
        zt_testcapture().clear();
        EXPECT_EQ(profile.GetBestScore(static_cast<UnlockableLevel>(level)), -1.0f);
        // An unknown level reads as -1.0f, the same as an unplayed one, and that score earns no
        // medal.
        EXPECT_EQ(profile.GetMedalBaseOnLevelScore(static_cast<UnlockableLevel>(level)), MEDAL_NONE);
        EXPECT_FALSE(zt_testcapture().messagebox.empty()) << level;
    }
}

} // namespace
