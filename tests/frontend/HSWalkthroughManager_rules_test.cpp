// The walkthrough's rules applied to the played profile: lessons unlocked in chains, the next
// cutscene, exam and show, outfits, book pages and abilities, the messages queued for each news
// in their order, and the events and unlocks spent on the way.
#include "game/progress/HSWalkthroughManager.hpp"

#include "tests/frontend/zt_profiletest.hpp"
#include "tests/frontend/zt_walkthroughtest.hpp"

#include <string>
#include <vector>

namespace {

using record = std::vector<unsigned char>;

record recordof(const HSProfile& profile)
{
    record bytes(HSProfile::kRecordSize);
    profile.WriteRecord(bytes.data());
    return bytes;
}

HSWalkthroughNode levelnode(int level, int id = 0, int chapter = 1, Requirement requirement = {})
{
    HSWalkthroughNode node;
    node.mAction = ACTION_UNLOCK;
    node.mLevel = static_cast<UnlockableLevel>(level);
    node.mId = id;
    node.mChapter = chapter;
    node.mRequirement = requirement;
    return node;
}

HSWalkthroughNode cutscenenode(int id, UnlockableLocation place, bool priority, int chapter = 1)
{
    HSWalkthroughNode node;
    node.mAction = ACTION_CUTSCENE;
    node.mId = id;
    node.mLocation = place;
    node.mPriority = priority;
    node.mChapter = chapter;
    return node;
}

Requirement rhythm(int level)
{
    Requirement requirement;
    requirement.mRhythm = level;
    return requirement;
}

class WalkthroughRulesTest : public ZtProfileTest
{
protected:
    void SetUp() override
    {
        ZtProfileTest::SetUp();
        profile = HSProfileManager::create()->GetCurrentProfile();
        rules = HSWalkthroughManager::getinstance();
    }

    // The queue as "type:location:value" words.
    std::string drained()
    {
        std::string text;
        while (!rules->IsUnlockMessageEmpty()) {
            const UnlockMessageInformation m = rules->GetNextUnlockMessage();
            text += std::to_string(m.mType) + ":" + std::to_string(m.mLocation) + ":" + std::to_string(m.mValue) + " ";
        }
        return text;
    }

    HSProfile* profile = nullptr;
    HSWalkthroughManager* rules = nullptr;
};

// Rhythm lesson 2 asks for gold on lesson 1; lesson 3 asks for lesson 2 without a medal and
// balance lesson 1 for lesson 2 too, so they follow in the same pass; lesson 4 asks for bronze on
// lesson 3, never played. One message counts every lesson of the pass.
TEST_F(WalkthroughRulesTest, AMedalOpensAChainOfLessonsWithOneMessage)
{
    rules->mMedalRequirements[LEVEL_RHYTHM_1] = MEDAL_GOLD;
    rules->mMedalRequirements[3] = MEDAL_BRONZE;
    rules->mRythmNodes = {levelnode(2, 0, 1, rhythm(1)), levelnode(3, 0, 1, rhythm(2)), levelnode(4, 0, 1, rhythm(3))};
    rules->mBalanceNodes = {levelnode(LEVEL_BALANCE_1, 0, 1, rhythm(2))};
    rules->mSpinNodes = {levelnode(LEVEL_SPIN_1, 0, 2)};
    struct passcase
    {
        float score;
        int lastRhythm;
        int lastBalance;
        const char* messages;
    };
    for (passcase c : {passcase{70.0f, 1, 14, ""}, {78.0f, 1, 14, ""}, {80.0f, 3, 15, "0:11:3 "}, {90.0f, 3, 15, ""}}) {
        SCOPED_TRACE(c.score);
        profile->mBestScores[LEVEL_RHYTHM_1] = c.score;
        profile->mCurrentLocation = LOCATION_NONE;
        rules->UpdateAccessibleLevels(profile);
        EXPECT_EQ(profile->mLastRhythmLesson, c.lastRhythm);
        EXPECT_EQ(profile->mLastBalanceLesson, c.lastBalance);
        EXPECT_EQ(drained(), c.messages);
        EXPECT_EQ(profile->mLastSpinLesson, LEVEL_NO_SPIN) << "chapter 2 not reached";
        if (*c.messages != 0) {
            EXPECT_EQ(profile->mCurrentLocation, LOCATION_DANCE_SCHOOL);
            EXPECT_EQ(profile->mNewLesson[0], 1);
            EXPECT_EQ(profile->mNewLesson[1], 1);
        }
    }
    EXPECT_EQ(rules->mRythmNodes.size(), 1u) << "the events of open lessons are spent";
    EXPECT_EQ(rules->mBalanceNodes.size(), 0u);
}

// A cutscene becomes due after the last one reached; without priority it sends the player to its
// place with a message, with priority it waits silently. While it waits, no other cutscene, no
// exam and no event of its id comes.
TEST_F(WalkthroughRulesTest, TheNextCutsceneWaitsAndHoldsBackWhatFollowsIt)
{
    rules->mCutsceneNodes = {cutscenenode(1, LOCATION_PARK, false), cutscenenode(2, LOCATION_HOME, true)};
    rules->mExamNodes = {levelnode(LEVEL_EXAM_1)};
    rules->mShowNodes = {levelnode(LEVEL_SHOW_1, 1)};
    profile->mExamsPassed = 0;
    profile->mExamAvailable = 1;

    rules->UpdateAccessibleLevels(profile);
    EXPECT_TRUE(profile->IsCutSceneWaiting());
    EXPECT_EQ(profile->mLastCutsceneId, 1);
    EXPECT_EQ(profile->mCutsceneId, 1);
    EXPECT_EQ(profile->mCutsceneLocation, LOCATION_PARK);
    EXPECT_EQ(profile->mCurrentLocation, LOCATION_PARK);
    EXPECT_EQ(drained(), "2:4:0 ");
    EXPECT_EQ(profile->mLastShow, LEVEL_NO_SHOW) << "the show waits for cutscene 1 to be played";

    profile->mExamAvailable = 0;
    rules->UpdateAccessibleLevels(profile);
    EXPECT_EQ(profile->mExamAvailable, 0) << "no exam while a cutscene waits";
    EXPECT_EQ(profile->mLastCutsceneId, 1);
    EXPECT_EQ(drained(), "");

    profile->ResetCutSceneInfo(); // the cutscene was played
    profile->mCurrentLocation = LOCATION_NONE;
    rules->UpdateAccessibleLevels(profile);
    EXPECT_EQ(profile->mLastCutsceneId, 2);
    EXPECT_TRUE(profile->IsCutSceneWaiting());
    EXPECT_EQ(profile->mCutscenePriority, 1);
    EXPECT_EQ(profile->mCurrentLocation, LOCATION_COMMUNITY_CENTRE) << "the show's stage, not the cutscene's place";
    EXPECT_EQ(profile->mExamAvailable, 0);
    EXPECT_EQ(profile->mLastShow, LEVEL_SHOW_1);
    EXPECT_EQ(drained(), "1:11:0 ");
    EXPECT_EQ(rules->mCutsceneNodes.size(), 1u) << "the waiting cutscene's event stays";

    profile->ResetCutSceneInfo();
    rules->UpdateAccessibleLevels(profile);
    EXPECT_EQ(profile->mExamAvailable, 1);
    EXPECT_EQ(profile->mCurrentLocation, LOCATION_DANCE_SCHOOL);
    EXPECT_EQ(drained(), "3:11:0 ");
    ASSERT_EQ(rules->mCutsceneNodes.size(), 1u) << "spent once a later cutscene is reached";
    EXPECT_EQ(rules->mCutsceneNodes[0].mId, 2);
}

// A show that opens drops every message queued before it, this pass's and earlier ones; the
// unlocks' messages follow it.
TEST_F(WalkthroughRulesTest, ANewShowReplacesTheMessagesBeforeIt)
{
    rules->mRythmNodes = {levelnode(2)};
    rules->mShowNodes = {levelnode(LEVEL_SHOW_1, 0, 1, rhythm(2))};
    rules->mUnlocks = {{UNLOCK_BALLET_STORY, 1, 0, 0, 0, 0}};
    rules->mMessages = {{MESSAGE_EXAM, LOCATION_NONE, 0}};
    rules->UpdateAccessibleLevels(profile);
    EXPECT_EQ(profile->mLastRhythmLesson, 2);
    EXPECT_EQ(profile->mLastShow, LEVEL_SHOW_1);
    EXPECT_EQ(drained(), "1:11:0 8:11:0 ");
}

// The unlocks of one pass in their order: the outfits given by a passed show each with their
// message, then one message per kind of news.
TEST_F(WalkthroughRulesTest, UnlocksQueueTheirNewsInOrder)
{
    rules->mRythmNodes = {levelnode(2)};
    rules->mCutsceneNodes = {cutscenenode(1, LOCATION_BRIDGE, false)};
    rules->mExamNodes = {levelnode(LEVEL_EXAM_1)};
    rules->mUnlocks = {
        {UNLOCK_DISCIPLINE_ABILITY, 2, 0, 0, 0, 0}, {UNLOCK_FINESSE_ABILITY, 3, 0, 0, 0, 0},
        {UNLOCK_BALLET_STORY, 12, 0, 0, 0, 0},      {UNLOCK_PIONEER, 1, 0, 0, 0, 0},
        {UNLOCK_OUTFIT, Mermaid, 1, 0, 0, 0},       {UNLOCK_OUTFIT, SleepingBeauty, 0, 0, 1, 0},
        {UNLOCK_OUTFIT, Firebird, 0, 0, 2, 0},
    };
    profile->mChapter = 3;
    profile->mDisciplineLevel = 1;
    profile->mFinesseLevel = 1;
    profile->mDisciplinePoints = 1.0f;
    rules->UpdateAccessibleLevels(profile);
    EXPECT_EQ(drained(), "0:11:1 2:5:0 6:11:0 6:11:0 5:11:0 7:11:0 8:11:0 10:11:0 9:11:0 ");
    EXPECT_EQ(profile->mOutfitStatus[Mermaid], OUTFIT_IN_SHOP);
    EXPECT_EQ(profile->mOutfitStatus[SleepingBeauty], OUTFIT_OWNED);
    EXPECT_EQ(profile->mOutfitStatus[Firebird], OUTFIT_OWNED);
    EXPECT_EQ(profile->mStoryUnlocked[11], 1);
    EXPECT_EQ(profile->mStoryNew[11], 1);
    EXPECT_EQ(profile->mPioneerUnlocked[0], 1);
    EXPECT_EQ(profile->mPioneerNew[0], 1);
    EXPECT_EQ(profile->mDisciplineLevel, 2);
    EXPECT_EQ(profile->mFinesseLevel, 3);
    EXPECT_EQ(profile->mExamAvailable, 0) << "the cutscene waits";
    EXPECT_TRUE(rules->mUnlocks.empty());
}

// Each unlock against what the profile has: points, exams and a passed chapter; an outfit only
// while locked; a show's outfit only once the show is passed; an ability only after the first
// level. An unlock whose requirement is not met stays for a later pass.
TEST_F(WalkthroughRulesTest, AnUnlockWaitsForItsRequirementAndChangesOnlyWhatIsBehind)
{
    struct unlockcase
    {
        const char* name;
        HSWalkthroughUnlock unlock;
        int chapter;
        int outfitBefore;
        int outfitAfter;
        const char* messages;
        bool spent;
    };
    const unlockcase cases[] = {
        {"outfit of show 2 in chapter 3",
         {UNLOCK_OUTFIT, Swanlake, 0, 0, 2, 0},
         3,
         OUTFIT_LOCKED,
         OUTFIT_OWNED,
         "6:11:0 ",
         true},
        {"outfit of show 2 in chapter 2",
         {UNLOCK_OUTFIT, Swanlake, 0, 0, 2, 0},
         2,
         OUTFIT_LOCKED,
         OUTFIT_LOCKED,
         "",
         false},
        {"outfit for sale", {UNLOCK_OUTFIT, Gothic, 2, 2, 0, 0}, 1, OUTFIT_LOCKED, OUTFIT_IN_SHOP, "5:11:0 ", true},
        {"outfit already offered", {UNLOCK_OUTFIT, Gothic, 0, 0, 2, 0}, 3, OUTFIT_IN_SHOP, OUTFIT_IN_SHOP, "", true},
        {"outfit already owned", {UNLOCK_OUTFIT, Gothic, 2, 2, 0, 0}, 1, OUTFIT_OWNED, OUTFIT_OWNED, "", true},
        {"too few discipline points", {UNLOCK_OUTFIT, Gothic, 5, 0, 0, 0}, 1, OUTFIT_LOCKED, OUTFIT_LOCKED, "", false},
        {"too few finesse points", {UNLOCK_OUTFIT, Gothic, 0, 3, 0, 0}, 1, OUTFIT_LOCKED, OUTFIT_LOCKED, "", false},
        {"too few exams", {UNLOCK_OUTFIT, Gothic, 0, 0, 0, 1}, 1, OUTFIT_LOCKED, OUTFIT_LOCKED, "", false},
        {"story of chapter 1 in chapter 1", {UNLOCK_BALLET_STORY, 3, 0, 0, 1, 0}, 1, 0, 0, "", false},
        {"ability before the first level", {UNLOCK_FINESSE_ABILITY, 2, 0, 0, 0, 0}, 1, 0, 0, "", false},
    };
    for (const unlockcase& c : cases) {
        SCOPED_TRACE(c.name);
        HSProfile fresh;
        *profile = fresh;
        profile->mChapter = c.chapter;
        profile->mDisciplinePoints = 4.0f;
        profile->mFinessePoints = 2.5f;
        profile->mOutfitStatus[c.unlock.mId] = c.outfitBefore;
        rules->mUnlocks = {c.unlock};
        rules->UpdateAccessibleLevels(profile);
        EXPECT_EQ(profile->mOutfitStatus[c.unlock.mId], c.outfitAfter);
        EXPECT_EQ(drained(), c.messages);
        EXPECT_EQ(rules->mUnlocks.empty(), c.spent);
    }
}

// The abilities' first level comes from balance lesson 2's required medal, without message;
// the ability unlocks apply from the next one on.
TEST_F(WalkthroughRulesTest, BalanceLessonTwoGivesTheFirstAbilityLevels)
{
    rules->mMedalRequirements[LEVEL_BALANCE_1 + 1] = MEDAL_SILVER;
    rules->mUnlocks = {{UNLOCK_DISCIPLINE_ABILITY, 2, 0, 0, 0, 0}};
    profile->mBestScores[LEVEL_BALANCE_1 + 1] = 60.0f;
    rules->UpdateAccessibleLevels(profile);
    EXPECT_EQ(profile->mFinesseLevel, 0);
    EXPECT_EQ(profile->mDisciplineLevel, 0);

    profile->mBestScores[LEVEL_BALANCE_1 + 1] = 70.0f;
    rules->UpdateAccessibleLevels(profile);
    EXPECT_EQ(profile->mFinesseLevel, 1);
    EXPECT_EQ(profile->mDisciplineLevel, 1);
    EXPECT_EQ(drained(), "");
    ASSERT_EQ(rules->mUnlocks.size(), 1u);

    rules->UpdateAccessibleLevels(profile);
    EXPECT_EQ(profile->mDisciplineLevel, 2);
    EXPECT_EQ(drained(), "9:11:0 ");
}

// An unlock of an unknown kind or of an id outside the profile's arrays gives a message, changes
// nothing and is dropped like an applied one; the others of the pass still apply.
TEST_F(WalkthroughRulesTest, AnUnlockThatNamesNothingIsReportedAndDropped)
{
    struct badcase
    {
        HSWalkthroughUnlock unlock;
        const char* text;
    };
    const badcase cases[] = {
        {{UNLOCK_UNKNOWN, 1, 0, 0, 0, 0}, "Enum type not recognize in verify for an unlock "},
        {{UNLOCK_OUTFIT, 15, 0, 0, 0, 0}, "Outfit id not recognize in verify for an unlock "},
        {{UNLOCK_OUTFIT, -1, 0, 0, 0, 0}, "Outfit id not recognize in verify for an unlock "},
        {{UNLOCK_BALLET_STORY, 13, 0, 0, 0, 0}, "Page id not recognize in verify for an unlock "},
        {{UNLOCK_PIONEER, 0, 0, 0, 0, 0}, "Page id not recognize in verify for an unlock "},
    };
    for (const badcase& c : cases) {
        SCOPED_TRACE(c.text);
        zt_testcapture().clear();
        rules->mUnlocks = {c.unlock, {UNLOCK_PIONEER, 12, 0, 0, 0, 0}};
        profile->mPioneerUnlocked[11] = 0;
        const record before = recordof(*profile);
        rules->UpdateAccessibleLevels(profile);
        EXPECT_TRUE(warned(c.text));
        EXPECT_TRUE(rules->mUnlocks.empty());
        EXPECT_EQ(drained(), "7:11:0 ");
        profile->mPioneerUnlocked[11] = 0;
        profile->mPioneerNew[11] = 0;
        EXPECT_EQ(recordof(*profile), before);
    }
}

// An unlock event waits for the cutscene of its id to be reached and, while it waits, played.
TEST_F(WalkthroughRulesTest, AnEventWaitsForItsCutsceneToBePlayed)
{
    rules->mRythmNodes = {levelnode(2, 3)};
    struct idcase
    {
        int last;
        bool waiting;
        int lastRhythm;
    };
    for (idcase c : {idcase{2, false, 1}, {3, true, 1}, {3, false, 2}}) {
        profile->mLastCutsceneId = c.last;
        profile->mCutsceneWaiting = c.waiting ? 1 : 0;
        rules->UpdateAccessibleLevels(profile);
        EXPECT_EQ(profile->mLastRhythmLesson, c.lastRhythm) << c.last << (c.waiting ? " waiting" : "");
    }
}

// Whatever a damaged save holds, a pass ends: a last cutscene id at the top of the integers, a
// lesson kind already at its end, exams passed beyond the exams.
TEST_F(WalkthroughRulesTest, APassEndsOnAnyProfile)
{
    rules->mRythmNodes = {levelnode(2), levelnode(13)};
    rules->mCutsceneNodes = {cutscenenode(5, LOCATION_PARK, false)};
    rules->mExamNodes = {levelnode(LEVEL_EXAM_1)};
    profile->mLastRhythmLesson = LEVEL_RHYTHM_12;
    profile->mLastCutsceneId = 0x7FFFFFFF;
    profile->mExamsPassed = 0x7FFFFFFF;
    rules->UpdateAccessibleLevels(profile);
    EXPECT_EQ(profile->mLastRhythmLesson, LEVEL_RHYTHM_12);
    EXPECT_EQ(profile->mExamAvailable, 0);
    EXPECT_TRUE(rules->mCutsceneNodes.empty());
    EXPECT_EQ(drained(), "");

    zt_testcapture().clear();
    rules->UpdateAccessibleLevels(nullptr);
    EXPECT_TRUE(warned(" profil not load in updateaccessiblelevel"));
}

// The game's way from its files: gold on rhythm lesson 1 opens rhythm lesson 2, balance lesson 1
// and the first show, so a focus lesson and a show can then keep their scores, and the save
// holds what was opened.
TEST_F(WalkthroughRulesTest, AGoldOnTheFirstLessonOpensAFocusLessonAndAShow)
{
    zt_writewalkthroughentries(disc, "Walktroughfinal.cfg",
                               {zt_unlockevent("RythmLesson2", 0, 1, {{"RythmLes", "1"}}),
                                zt_unlockevent("BalanceLesson1", 0, 1, {{"RythmLes", "1"}}),
                                zt_unlockevent("Show1", 0, 1, {{"RythmLes", "1"}, {"BalanceLes", "1"}})});
    zt_writewalkthroughfile(disc, "WalktroughMedal.cfg",
                            zt_walkthroughline("Level1", "3") + zt_walkthroughline("Level15", "1"));
    rules = HSWalkthroughManager::create();
    profile->SetName("Odile");

    profile->SetScoreAndUpdateLocation(LEVEL_BALANCE_1, 90.0f);
    EXPECT_TRUE(warned("Try to put score in a level locked"));
    profile->SetScoreAndUpdateLocation(LEVEL_RHYTHM_1, 78.0f);
    EXPECT_EQ(profile->mLastRhythmLesson, LEVEL_RHYTHM_1) << "silver opens nothing";

    zt_testcapture().clear();
    profile->SetScoreAndUpdateLocation(LEVEL_RHYTHM_1, 86.04f);
    EXPECT_EQ(profile->mLastRhythmLesson, 2);
    EXPECT_EQ(profile->mLastBalanceLesson, LEVEL_BALANCE_1);
    EXPECT_EQ(profile->mLastShow, LEVEL_NO_SHOW) << "the show waits for balance lesson 1";
    EXPECT_EQ(drained(), "0:11:2 ");
    profile->SetScoreAndUpdateLocation(LEVEL_BALANCE_1, 60.0f);
    EXPECT_EQ(profile->GetBestScore(LEVEL_BALANCE_1), 60.0f);
    EXPECT_EQ(profile->mLastShow, LEVEL_SHOW_1);
    EXPECT_EQ(drained(), "1:11:0 ");
    profile->SetScoreAndUpdateLocation(LEVEL_SHOW_1, 75.0f);
    EXPECT_EQ(profile->GetBestScore(LEVEL_SHOW_1), 75.0f);
    EXPECT_EQ(profile->mChapter, 2);
    EXPECT_FALSE(warned("Try to put score in a level locked"));

    const record saved = recordof(*profile);
    HSProfileManager::release();
    HSProfileManager::create()->LoadAllProfiles();
    EXPECT_EQ(recordof(*HSProfileManager::getinstance()->GetProfile(0)), saved);
}

} // namespace
