// The walkthrough's files: events filed by the kind their name gives, with their requirements,
// the medal that each lesson requires, the unlocks, and the keys that stop the reading; the
// cutscenes to come; the queue of unlock messages.
#include "game/progress/HSWalkthroughManager.hpp"

#include "tests/frontend/zt_profiletest.hpp"
#include "tests/frontend/zt_walkthroughtest.hpp"

#include <filesystem>
#include <string>

namespace {

using WalkthroughManagerTest = ZtProfileTest;

// The medal file is written raw, so a test controls its exact lines. It has to be in place before
// create() or Init() runs, because the medals are read there and not when a level is asked for.
void writemedals(const zt_testfolder& disc, const std::string& lines)
{
    std::filesystem::create_directories(disc.path() + "/config/Walkthrough");
    disc.write("config/Walkthrough/WalktroughMedal.cfg", lines);
}

// One line of the medal file: three quoted fields, the last one empty. The number after Level is
// the UnlockableLevel value itself, with no offset per kind, so medalline(16, 4) sets the entry
// that GetMedalRequirementByLevel(16) returns.
std::string medalline(int level, int medal)
{
    return "\"Level" + std::to_string(level) + "\", \"" + std::to_string(medal) + "\", \"\"\n";
}

// A medal number outside its values costs that one level its requirement and nothing else: the
// lines after it are still read and create() reports no failure. This differs from a bad key in
// the events, which stops the whole reading.
TEST_F(WalkthroughManagerTest, EachLevelRequiresTheMedalOfItsKey)
{
    writemedals(disc, medalline(1, 0) + medalline(2, 2) + medalline(16, 4) + medalline(20, -1) + medalline(30, 5) +
                          medalline(38, 3));
    HSWalkthroughManager* manager = HSWalkthroughManager::create();
    struct requirementcase
    {
        int level;
        Medal medal;
    };
    // Levels 0 and 37 have no line in the file and read as none. Levels 20 and 30 have one, but
    // their numbers, -1 and 5, lie on either side of the valid 0 to 4 and fall back to none as
    // well. Level 38 comes last in the file, so its gold shows that neither bad line ended the
    // reading.
    for (requirementcase c : {requirementcase{0, MEDAL_NONE},
                              {1, MEDAL_NONE},
                              {2, MEDAL_SILVER},
                              {16, MEDAL_PLATINUM},
                              {20, MEDAL_NONE},
                              {30, MEDAL_NONE},
                              {37, MEDAL_NONE},
                              {38, MEDAL_GOLD}})
        EXPECT_EQ(manager->GetMedalRequirementByLevel(static_cast<UnlockableLevel>(c.level)), c.medal) << c.level;
    EXPECT_TRUE(warned("Profile MaxScore error : invalid value for Level20"));
    EXPECT_TRUE(warned("BadMedal value in walkthrough manager(init) "));
    EXPECT_FALSE(warned("Error in the init of WalktroughManagager"));
    // Level 0 is a valid index although no line sets it, so asking for 0 to 38 must not bring up
    // the range message.
    EXPECT_FALSE(warned("ERROR WalkthroughManager : invalid level for requirement medal"));
}

// Levels from 39 on (shows, exams) and below 0 have no entry: a message and none, never a read
// past the table.
TEST_F(WalkthroughManagerTest, ALevelWithoutEntryRequiresNoneWithAMessage)
{
    // The last entry of the table gets a medal on purpose: an index clamped to the end would then
    // return gold, and the check for none would catch it.
    writemedals(disc, medalline(38, 3));
    HSWalkthroughManager* manager = HSWalkthroughManager::create();
    // 39 is the first value past the table and -1 the last one before it, so both edges are
    // covered.
    for (int level : {39, 41, int(LEVEL_COUNT), -1}) {
        zt_testcapture().clear();
        EXPECT_EQ(manager->GetMedalRequirementByLevel(static_cast<UnlockableLevel>(level)), MEDAL_NONE) << level;
        EXPECT_TRUE(warned("ERROR WalkthroughManager : invalid level for requirement medal")) << level;
    }
}

TEST_F(WalkthroughManagerTest, AMissingMedalFileRequiresNoMedalAnywhere)
{
    // The manager is taken without create() so that a medal can be planted before Init() is called
    // by hand. Init() has to clear that gold even though there is no file to replace it with, and
    // it still counts as successful.
    HSWalkthroughManager* manager = HSWalkthroughManager::getinstance();
    manager->mMedalRequirements[5] = MEDAL_GOLD;
    EXPECT_TRUE(manager->Init());
    EXPECT_TRUE(warned("File './config/Walkthrough/WalktroughMedal.cfg' not found."));
    for (int level = 0; level < HSWalkthroughManager::kRequirementCount; level++)
        EXPECT_EQ(manager->GetMedalRequirementByLevel(static_cast<UnlockableLevel>(level)), MEDAL_NONE) << level;
}

// Each event goes to the list of its kind, in file order, with its level or place and the
// levels it requires; actions and names are compared without regard to case.
TEST_F(WalkthroughManagerTest, EventsAreFiledByTheKindTheirNameGives)
{
    // The events are mixed on purpose: the two rhythm lessons stand first and last, so finding
    // them side by side in one list shows that filing depends on the name and not on the position.
    // The lower-case lesson and the upper-case place check the comparison without case.
    zt_writewalkthroughentries(
        disc, "Walktroughfinal.cfg",
        {zt_unlockevent("RythmLesson2", 0, 1, {{"RythmLes", "1"}}),
         zt_unlockevent(
             "balancelesson2", 3, 2,
             {{"RythmLes", "4"}, {"BalanceLes", "1"}, {"SpinLess", "2"}, {"FinessPoseLes", "3"}, {"Show", "6"}}),
         zt_cutsceneevent("Bridge", 4, 7, true),
         {{"Action", "cutscene"},
          {"ID", "5"},
          {"Priority", "0"},
          {"EventName", "DANCESCHOOL"},
          {"Chapter", "1"},
          {"Exam", "7"}},
         zt_unlockevent("SpinLesson8", 1, 1),
         zt_unlockevent("FinessPose1", 1, 1),
         zt_unlockevent("Show6", 1, 1),
         zt_unlockevent("Exam1", 1, 1),
         zt_unlockevent("RythmLesson12", 9, 3)});
    HSWalkthroughManager* manager = HSWalkthroughManager::create();
    EXPECT_FALSE(warned("Error in the init of WalktroughManagager"));
    EXPECT_FALSE(warned("Error of EventName in ConvertStringLevelToEnum  "));
    EXPECT_FALSE(warned("Error in ConvertStringLocationToEnum in HSWalkthroughManager  "));

    // The nodes are held by reference to the manager's own lists, so the table is valid only after
    // create() and while that manager exists.
    struct listcase
    {
        const char* kind;
        const std::vector<HSWalkthroughNode>& nodes;
        std::vector<int> levels;
    };
    // A level is the number in the name added to the base of its kind: 0 for rhythm, 14 for
    // balance, 24 for spin, 34 for finesse and 40 for shows. So balancelesson2 becomes 14 + 2 = 16
    // and Show6 becomes 46. Cutscene events carry no level, so their two zeros mainly check how
    // many were filed.
    const listcase lists[] = {
        {"rhythm", manager->mRythmNodes, {2, 12}},    {"balance", manager->mBalanceNodes, {16}},
        {"spin", manager->mSpinNodes, {32}},          {"finesse", manager->mFinessePoseNodes, {35}},
        {"show", manager->mShowNodes, {46}},          {"exam", manager->mExamNodes, {49}},
        {"cutscene", manager->mCutsceneNodes, {0, 0}}};
    for (const listcase& c : lists) {
        std::vector<int> levels;
        for (const HSWalkthroughNode& node : c.nodes)
            levels.push_back(node.mLevel);
        EXPECT_EQ(levels, c.levels) << c.kind;
    }

    const HSWalkthroughNode& balance = manager->mBalanceNodes[0];
    EXPECT_EQ(balance.mAction, ACTION_UNLOCK);
    EXPECT_EQ(balance.mId, 3);
    EXPECT_EQ(balance.mChapter, 2);
    EXPECT_EQ(balance.mLocation, LOCATION_NONE);
    // Requirements are stored as levels too, with the same bases as the names: BalanceLes 1
    // becomes 15, SpinLess 2 becomes 26, FinessPoseLes 3 becomes 37 and Show 6 becomes 46. A rule
    // can therefore compare them directly with the last level that a profile has reached.
    EXPECT_EQ(balance.mRequirement.mRhythm, 4);
    EXPECT_EQ(balance.mRequirement.mBalance, 15);
    EXPECT_EQ(balance.mRequirement.mSpin, 26);
    EXPECT_EQ(balance.mRequirement.mFinessePose, 37);
    EXPECT_EQ(balance.mRequirement.mShow, 46);
    EXPECT_EQ(balance.mRequirement.mExam, LEVEL_NO_EXAM);
    const HSWalkthroughNode& plain = manager->mRythmNodes[1];
    EXPECT_EQ(plain.mRequirement.mBalance, LEVEL_NO_BALANCE) << "a missing requirement is none";

    const HSWalkthroughNode& bridge = manager->mCutsceneNodes[0];
    EXPECT_EQ(bridge.mAction, ACTION_CUTSCENE);
    EXPECT_EQ(bridge.mLocation, LOCATION_BRIDGE);
    EXPECT_TRUE(bridge.mPriority);
    EXPECT_EQ(bridge.mChapter, 7);
    const HSWalkthroughNode& school = manager->mCutsceneNodes[1];
    EXPECT_EQ(school.mAction, ACTION_CUTSCENE) << "the action in lower case";
    EXPECT_EQ(school.mLocation, LOCATION_DANCE_SCHOOL);
    EXPECT_FALSE(school.mPriority);
    // The Exam key of an event is kept as the plain number in the node itself, unlike the
    // requirements, which are turned into levels.
    EXPECT_EQ(school.mExam, 7);
    // The name keeps the case it has in the file; ignoring case applies to the comparison and does
    // not alter the stored text.
    EXPECT_EQ(school.mName, "DANCESCHOOL");
}

// An unknown level name keeps level 0 and goes to the list of the event before it (rhythm for
// the first); an unknown place keeps no place among the cutscenes. Both only give a message.
TEST_F(WalkthroughManagerTest, UnknownNamesAreReportedAndTheEventIsKept)
{
    // Traced in order: RythmLesson1 is no known name and comes first, so it lands in the rhythm
    // list. SpinLesson1 is known and makes spin the current kind, which SpinLesson9 then inherits.
    // Moon is a cutscene without a place, and Show7 follows it into the cutscene list instead of
    // the shows.
    zt_writewalkthroughentries(disc, "Walktroughfinal.cfg",
                               {zt_unlockevent("RythmLesson1", 0, 1), zt_unlockevent("SpinLesson1", 0, 1),
                                zt_unlockevent("SpinLesson9", 0, 1), zt_cutsceneevent("Moon", 2, 1, false),
                                zt_unlockevent("Show7", 0, 1)});
    HSWalkthroughManager* manager = HSWalkthroughManager::create();
    EXPECT_FALSE(warned("Error in the init of WalktroughManagager"));
    EXPECT_TRUE(warned("Error of EventName in ConvertStringLevelToEnum  "));
    EXPECT_TRUE(warned("Error in ConvertStringLocationToEnum in HSWalkthroughManager  "));
    ASSERT_EQ(manager->mRythmNodes.size(), 1u);
    EXPECT_EQ(manager->mRythmNodes[0].mLevel, 0);
    ASSERT_EQ(manager->mSpinNodes.size(), 2u);
    EXPECT_EQ(manager->mSpinNodes[1].mLevel, 0);
    ASSERT_EQ(manager->mCutsceneNodes.size(), 2u);
    EXPECT_EQ(manager->mCutsceneNodes[0].mLocation, LOCATION_NONE);
    EXPECT_EQ(manager->mCutsceneNodes[1].mLevel, 0) << "after a cutscene, an unknown level joins the cutscenes";
}

// A key outside its values stops the reading: the events before stay, nothing after is read
// (neither the medals nor the unlocks), and create reports it.
TEST_F(WalkthroughManagerTest, ABadEventKeyStopsTheReading)
{
    struct badcase
    {
        const char* key;
        const char* value;
    };
    // Many of these values lie just past a limit: chapter 7, exam 7 and show 6 are accepted in the
    // test of the event kinds, while 8, 8 and 7 stop the reading here. Chapters count from 1, so 0
    // is refused for them.
    const badcase cases[] = {{"Action", "Dance"},    {"Action", ""},     {"ID", "-1"},        {"Priority", "2"},
                             {"Priority", "-1"},     {"RythmLes", "13"}, {"BalanceLes", "9"}, {"SpinLess", "-1"},
                             {"FinessPoseLes", "5"}, {"Show", "7"},      {"Chapter", "0"},    {"Chapter", "8"},
                             {"Exam", "8"},          {"Exam", "-1"}};
    for (const badcase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.value);
        // Every case needs a new manager and an empty capture; otherwise a list or a message left
        // by the case before could satisfy the checks.
        zt_singleton<HSWalkthroughManager>::release();
        zt_testcapture().clear();
        zt_walkthroughkeys bad = zt_cutsceneevent("Park", 3, 1, false);
        // The bad value replaces the key where the event already has it and is also appended at
        // the end. Keys that a cutscene event lacks get in through the appended copy, and a key
        // present twice holds the bad value in both places, so it does not matter which one is
        // read.
        for (auto& [key, value] : bad)
            if (key == c.key)
                value = c.value;
        bad.push_back({c.key, c.value});
        zt_writewalkthroughentries(disc, "Walktroughfinal.cfg",
                                   {zt_cutsceneevent("Home", 1, 1, false), bad, zt_cutsceneevent("Park", 4, 1, false)});
        // The medal and unlock files are valid and not empty, so finding no medal and no unlock
        // proves that the reading ended at the events, which come first.
        writemedals(disc, medalline(1, 3));
        zt_writewalkthroughentries(disc, "UnlockRequirement.cfg", {zt_unlockrecord("ballet", 1, 0, 0, 0)});
        HSWalkthroughManager* manager = HSWalkthroughManager::create();
        EXPECT_TRUE(warned("Error in the init of WalktroughManagager"));
        ASSERT_EQ(manager->mCutsceneNodes.size(), 1u);
        EXPECT_EQ(manager->mCutsceneNodes[0].mId, 1);
        EXPECT_EQ(manager->GetMedalRequirementByLevel(LEVEL_RHYTHM_1), MEDAL_NONE);
        EXPECT_TRUE(manager->mUnlocks.empty());
    }

    // The medal and unlock files of the last case are still on disc and valid, so the result of
    // Init() depends on the rewritten events alone.
    zt_singleton<HSWalkthroughManager>::release();
    zt_walkthroughkeys unlock = zt_unlockevent("Show1", 0, 1);
    unlock.push_back({"Priority", "9"});
    zt_writewalkthroughentries(disc, "Walktroughfinal.cfg", {unlock});
    EXPECT_TRUE(HSWalkthroughManager::getinstance()->Init()) << "an unlock event has no priority to check";
}

TEST_F(WalkthroughManagerTest, UnlocksAreReadWithTheirKindComparedExactly)
{
    // The kinds are matched with their case: Finesse and Discipline are known with a capital,
    // while Outfit with one is not. An unknown kind is kept as UNLOCK_UNKNOWN and does not stop
    // the reading; it is dropped later, when a pass of the rules meets it.
    zt_writewalkthroughentries(disc, "UnlockRequirement.cfg",
                               {zt_unlockrecord("outfit", 8, 2, 3, 4, 5), zt_unlockrecord("ballet", 12, 0, 0, 0),
                                zt_unlockrecord("pioneer", 1, 0, 0, 0), zt_unlockrecord("Finesse", 2, 0, 0, 0),
                                zt_unlockrecord("Discipline", 3, 0, 0, 0), zt_unlockrecord("Outfit", 1, 0, 0, 0)});
    HSWalkthroughManager* manager = HSWalkthroughManager::create();
    EXPECT_FALSE(warned("Error in the init of WalktroughManagager"));
    ASSERT_EQ(manager->mUnlocks.size(), 6u);
    // The record gives finesse 2 before discipline 3, but the struct holds discipline first, hence
    // 3, 2 here.
    EXPECT_EQ(manager->mUnlocks[0], (HSWalkthroughUnlock{UNLOCK_OUTFIT, 8, 3, 2, 4, 5}));
    const UnlockType types[] = {UNLOCK_OUTFIT,          UNLOCK_BALLET_STORY,       UNLOCK_PIONEER,
                                UNLOCK_FINESSE_ABILITY, UNLOCK_DISCIPLINE_ABILITY, UNLOCK_UNKNOWN};
    for (size_t i = 0; i < 6; i++)
        EXPECT_EQ(manager->mUnlocks[i].mType, types[i]) << i;

    struct badcase
    {
        const char* key;
        const char* value;
    };
    // An empty kind stops the reading, whereas an unknown one does not. Ids count from 1, so 0 is
    // already refused; the points, show and exam are refused from -1 down.
    for (badcase c : {badcase{"EnumType", ""},
                      {"ID", "0"},
                      {"Finesse", "-1"},
                      {"Discipline", "-1"},
                      {"Show", "-1"},
                      {"Exam", "-1"}}) {
        SCOPED_TRACE(c.key);
        zt_walkthroughkeys bad = zt_unlockrecord("ballet", 2, 0, 0, 0);
        for (auto& [key, value] : bad)
            if (key == c.key)
                value = c.value;
        // The same manager reads again without a release. The good record before the bad one
        // stays, so a list that was not cleared first would hold the six earlier unlocks as well.
        zt_writewalkthroughentries(disc, "UnlockRequirement.cfg", {zt_unlockrecord("pioneer", 1, 0, 0, 0), bad});
        EXPECT_FALSE(manager->Init());
        ASSERT_EQ(manager->mUnlocks.size(), 1u) << "a second reading starts afresh";
        EXPECT_EQ(manager->mUnlocks[0].mType, UNLOCK_PIONEER);
    }
    zt_writewalkthroughentries(disc, "UnlockRequirement.cfg", {{{"ID", "1"}}});
    EXPECT_FALSE(manager->Init()) << "a missing kind";
}

TEST_F(WalkthroughManagerTest, MissingFilesReadAsEmptyWithAMessageEach)
{
    HSWalkthroughManager* manager = HSWalkthroughManager::create();
    EXPECT_FALSE(warned("Error in the init of WalktroughManagager"));
    // Finding all three messages shows that a missing file does not keep the next one from being
    // read.
    for (const char* file : {"File './config/Walkthrough/Walktroughfinal.cfg' not found.",
                             "File './config/Walkthrough/WalktroughMedal.cfg' not found.",
                             "File './config/Walkthrough/UnlockRequirement.cfg' not found."})
        EXPECT_TRUE(warned(file)) << file;
    EXPECT_TRUE(manager->mCutsceneNodes.empty());
    EXPECT_TRUE(manager->mUnlocks.empty());
}

// The coming cutscenes of the current profile: from the one after the last reached, or from the
// waiting one, in file order, three at most.
TEST_F(WalkthroughManagerTest, TheNextThreeCutscenesComeFromTheProfile)
{
    // The ids are out of order in the file to tell file order from sorted order. With 2 reached,
    // the scan takes 3, 4 and 5, passes over 2 and stops before 6. With 0 reached it takes 1, 3
    // and 4, and cutscene 2 is left out because three are already found.
    zt_writewalkthroughentries(disc, "Walktroughfinal.cfg",
                               {zt_cutsceneevent("Park", 1, 1, false), zt_cutsceneevent("Park", 3, 1, false),
                                zt_cutsceneevent("Park", 4, 1, false), zt_cutsceneevent("Park", 2, 1, false),
                                zt_cutsceneevent("Park", 5, 1, false), zt_cutsceneevent("Park", 6, 1, false)});
    HSWalkthroughManager* manager = HSWalkthroughManager::create();
    // This call has to come before HSProfileManager::create() below. The 99 shows that without a
    // profile the caller's list is left as it was, neither cleared nor extended.
    std::vector<int> ids = {99};
    manager->FindNextCutscene(&ids);
    EXPECT_EQ(ids, (std::vector<int>{99})) << "without profiles";

    HSProfile* profile = HSProfileManager::create()->GetCurrentProfile();
    struct cutscenecase
    {
        int last;
        bool waiting;
        std::vector<int> ids;
    };
    // A waiting cutscene counts as still to come: with 3 reached and waiting the list starts at 3
    // itself, the same result as with 2 reached and nothing waiting.
    for (const cutscenecase& c : {cutscenecase{2, false, {3, 4, 5}},
                                  {3, true, {3, 4, 5}},
                                  {0, false, {1, 3, 4}},
                                  {5, false, {6}},
                                  {6, false, {}}}) {
        profile->mLastCutsceneId = c.last;
        profile->mCutsceneWaiting = c.waiting ? 1 : 0;
        ids.clear();
        manager->FindNextCutscene(&ids);
        EXPECT_EQ(ids, c.ids) << c.last << (c.waiting ? " waiting" : "");
    }
}

TEST_F(WalkthroughManagerTest, MessagesComeOutOldestFirstThenNone)
{
    HSWalkthroughManager* manager = HSWalkthroughManager::getinstance();
    EXPECT_TRUE(manager->IsUnlockMessageEmpty());
    // The queue is filled directly, so the order is tested apart from the rules that normally add
    // messages.
    manager->mMessages = {{MESSAGE_LESSONS, LOCATION_NONE, 2}, {MESSAGE_CUTSCENE, LOCATION_PARK, 0}};
    EXPECT_EQ(manager->GetNextUnlockMessage().mValue, 2);
    EXPECT_EQ(manager->GetNextUnlockMessage().mLocation, LOCATION_PARK);
    EXPECT_TRUE(manager->IsUnlockMessageEmpty());
    // Asking an empty queue for a message is allowed and gives one of type none, so a caller can
    // tell the end by the type as well as by IsUnlockMessageEmpty().
    const UnlockMessageInformation none = manager->GetNextUnlockMessage();
    EXPECT_EQ(none.mType, MESSAGE_NONE);
    EXPECT_EQ(none.mLocation, LOCATION_NONE);
    EXPECT_EQ(none.mValue, 0);
}

} // namespace
