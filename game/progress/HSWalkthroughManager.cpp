/*
 * Loads the walkthrough's events, medal requirements and unlock rules from three configuration
 * files, then compares them with a player's progress to decide what opens next. Init sorts the
 * events into one list per kind, and UpdateAccessibleLevels walks those lists in a fixed order:
 * lessons, cutscene, exam, show, then unlock rules. Each step changes the profile and either
 * queues a message or raises a flag that ManageUnlock turns into one; GetNextUnlockMessage hands
 * the messages out oldest first. Events and rules that have been used are removed from the lists,
 * so an update works on what an earlier one left. Init has to run before an update finds anything
 * to open.
 */
#include "game/progress/HSWalkthroughManager.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/files/zt_field.hpp"
#include "game/progress/HSProfileManager.hpp"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

namespace {
constexpr char kEventFile[] = "./config/Walkthrough/Walktroughfinal.cfg";
constexpr char kMedalFile[] = "./config/Walkthrough/WalktroughMedal.cfg";
constexpr char kUnlockFile[] = "./config/Walkthrough/UnlockRequirement.cfg";
// FindNextCutscene adds at most this many ids in one call.
constexpr size_t kCutscenesAhead = 3;

// The list an event goes to, by what its name converts to.
enum NodeKind : int
{
    // Init clears the lists by counting from KIND_RHYTHM to KIND_EXAM, so the values must stay
    // consecutive with these two at the ends.
    KIND_RHYTHM = 0,
    KIND_SPIN = 1,
    KIND_BALANCE = 2,
    KIND_FINESSE_POSE = 3,
    KIND_SHOW = 4,
    KIND_CUTSCENE = 5,
    KIND_EXAM = 6
};

void message(const std::string& text) { zt_driver::messagebox(const_cast<char*>(text.c_str())); }

// A null text is turned into an empty one before the zt_string is built, so a key without a value
// takes the caller's path for unknown names.
bool samename(const char* text, const std::string& name)
{
    const zt_string left(text != nullptr ? text : "");
    const zt_string right(name.c_str());
    return left.cmpcase(&right) == 0;
}

// ---- Reading ----

// A configuration file and the numbered keys of one of its entries.
class entryreader
{
public:
    // The number is appended to each key asked for: entry 12 and key "Chapter" read "Chapter12".
    // The field is only borrowed, so the fieldfile it came from must outlive the reader.
    entryreader(zt_tfield* field, int number) : mField(field), mNumber(std::to_string(number)) {}

    // The -1 passed here lies below every range that ranged() is asked for in this file, so an
    // entry for which it comes back is refused.
    int integer(const char* key) const { return HFUtils::GetIntFromField(mField, (key + mNumber).c_str(), -1); }
    const char* text(const char* key) const { return HFUtils::GetStringFromField(mField, (key + mNumber).c_str()); }
    // The key's value when it lies in [low, high]; false otherwise.
    bool ranged(const char* key, int low, int high, int& value) const
    {
        // The value is written even when it is out of range, so callers must look at the result
        // before they use it.
        value = integer(key);
        return value >= low && value <= high;
    }

private:
    zt_tfield* mField;
    std::string mNumber;
};

// The field of a file, freed when the reading ends.
class fieldfile
{
public:
    explicit fieldfile(const char* path) : mField(HFUtils::CreateFieldFromFile(path)) {}
    ~fieldfile() { zt_field_free(mField); }
    // A copy would hold the same field and free it a second time.
    fieldfile(const fieldfile&) = delete;
    fieldfile& operator=(const fieldfile&) = delete;
    zt_tfield* get() const { return mField; }
    // The event file and the unlock file both give their number of entries under this key. With -1
    // the loops that start at 1 do not run, which counts as a successful reading of an empty file.
    int count() const { return HFUtils::GetIntFromField(mField, "EventNumber", -1); }

private:
    zt_tfield* mField;
};

// One family of numbered event names. "Show4" matches the row with the word "Show" and becomes
// level LEVEL_NO_SHOW + 4 in the list of KIND_SHOW.
struct levelname
{
    const char* word;
    int first;  // number of the first name
    int last;   // number of the last name
    int offset; // level of name n: offset + n
    NodeKind kind;
};

// Rhythm starts at 2 because its first lesson has no event, and its offset is 0, so "RythmLesson5"
// is level 5. The words must be spelled as they are in the configuration file.
constexpr levelname kLevelNames[] = {
    {"RythmLesson", 2, 12, 0, KIND_RHYTHM},         {"BalanceLesson", 1, 8, LEVEL_NO_BALANCE, KIND_BALANCE},
    {"SpinLesson", 1, 8, LEVEL_NO_SPIN, KIND_SPIN}, {"FinessPose", 1, 4, LEVEL_NO_FINESSE_POSE, KIND_FINESSE_POSE},
    {"Show", 1, 6, LEVEL_NO_SHOW, KIND_SHOW},       {"Exam", 1, 6, LEVEL_NO_EXAM, KIND_EXAM},
};

// The index of a name is cast to UnlockableLocation, so the order must follow that enum: "Park"
// gives 4. A name inserted in the middle would shift all the places after it.
constexpr const char* kPlaceNames[] = {"Theater", "BoySchool", "MunicipalTheater", "CommunityCenter", "Park",
                                       "Bridge",  "Home",      "DanceSchool"};

// The level and kind of an unlock event's name; an unknown name keeps level 0 and the kind given.
void ConvertStringLevelToEnum(HSWalkthroughNode& node, NodeKind& kind)
{
    // Tries the names one by one, 43 at most (11 rhythm, 8 balance, 8 spin, 4 finesse, 6 shows, 6
    // exams), which is acceptable since it runs only while the file is read.
    for (const levelname& name : kLevelNames)
        for (int n = name.first; n <= name.last; n++)
            if (samename(node.mName.getstrbuffer(), name.word + std::to_string(n))) {
                node.mLevel = static_cast<UnlockableLevel>(name.offset + n);
                kind = name.kind;
                return;
            }
    message("Error of EventName in ConvertStringLevelToEnum  ");
}

// The place of a cutscene event's name; an unknown name keeps no place.
void ConvertStringLocationToEnum(HSWalkthroughNode& node)
{
    for (int place = 0; place < static_cast<int>(std::size(kPlaceNames)); place++)
        if (samename(node.mName.getstrbuffer(), kPlaceNames[place])) {
            node.mLocation = static_cast<UnlockableLocation>(place);
            return;
        }
    message("Error in ConvertStringLocationToEnum in HSWalkthroughManager  ");
}

// Only the two known words write mAction, so the final test needs a node that still has its
// starting action; ReadEvents makes a new node for each event.
bool readaction(const entryreader& entry, HSWalkthroughNode& node)
{
    const char* action = entry.text("Action");
    if (samename(action, "CutScene"))
        node.mAction = ACTION_CUTSCENE;
    else if (samename(action, "Unlock"))
        node.mAction = ACTION_UNLOCK;
    return node.mAction != ACTION_NONE;
}

bool readpriority(const entryreader& entry, HSWalkthroughNode& node)
{
    // Unlock events are not asked for a Priority key, so they pass without one.
    if (node.mAction != ACTION_CUTSCENE)
        return true;
    int priority = 0;
    if (!entry.ranged("Priority", 0, 1, priority))
        return false;
    // A cutscene with priority 1 is set on the profile without a MESSAGE_CUTSCENE being queued;
    // see VerifyForACutScene.
    node.mPriority = priority == 1;
    return true;
}

// Needs mAction to be set already, as it decides whether the name is a level or a place. The field
// that the event does not use gets a neutral value.
void readname(const entryreader& entry, HSWalkthroughNode& node, NodeKind& kind)
{
    const char* name = entry.text("EventName");
    node.mName = zt_string(name != nullptr ? name : "");
    if (node.mAction == ACTION_UNLOCK) {
        node.mLocation = LOCATION_NONE;
        ConvertStringLevelToEnum(node, kind);
    } else {
        node.mLevel = LEVEL_NO_RHYTHM;
        kind = KIND_CUTSCENE;
        ConvertStringLocationToEnum(node);
    }
}

// A required lesson n of a kind is the kind's none level + n.
bool readrequirement(const entryreader& entry, const char* key, int count, int none, int32_t& level)
{
    int value = 0;
    if (!entry.ranged(key, 0, count, value))
        return false;
    // For balance, a value of 2 gives LEVEL_NO_BALANCE + 2. A value of 0 gives the none level
    // itself, which a player without any lesson of that kind already meets. On a refused value the
    // level is left untouched.
    level = none + value;
    return true;
}

// The keys are read in turn and the first bad one stops the rest, so after a false result r is
// only partly filled and the event must be dropped.
bool readrequirements(const entryreader& entry, Requirement& r)
{
    return readrequirement(entry, "RythmLes", LEVEL_RHYTHM_12, LEVEL_NO_RHYTHM, r.mRhythm) &&
           readrequirement(entry, "BalanceLes", LEVEL_BALANCE_8 - LEVEL_NO_BALANCE, LEVEL_NO_BALANCE, r.mBalance) &&
           readrequirement(entry, "SpinLess", LEVEL_SPIN_8 - LEVEL_NO_SPIN, LEVEL_NO_SPIN, r.mSpin) &&
           readrequirement(entry, "FinessPoseLes", LEVEL_FINESSE_POSE_4 - LEVEL_NO_FINESSE_POSE, LEVEL_NO_FINESSE_POSE,
                           r.mFinessePose) &&
           readrequirement(entry, "Show", LEVEL_SHOW_6 - LEVEL_NO_SHOW, LEVEL_NO_SHOW, r.mShow);
}

// One event; kind is the list it goes to, kept from the event before for an unknown level name.
bool readevent(const entryreader& entry, HSWalkthroughNode& node, NodeKind& kind)
{
    // The action comes first because both the priority and the meaning of the name depend on it.
    if (!readaction(entry, node))
        return false;
    node.mId = entry.integer("ID");
    if (node.mId == -1 || !readpriority(entry, node))
        return false;
    readname(entry, node, kind);
    // Chapter and Exam are minimums: CheckIfRequirementCompleteToUnlock refuses the event while
    // the profile is below either of them.
    return readrequirements(entry, node.mRequirement) && entry.ranged("Chapter", 1, 7, node.mChapter) &&
           entry.ranged("Exam", 0, 7, node.mExam);
}

// The comparison is exact, so "Outfit" with a capital would be unknown. The text must not be null,
// which readunlock checks beforehand.
UnlockType unlocktype(const char* text)
{
    const std::string name(text);
    if (name == "outfit")
        return UNLOCK_OUTFIT;
    if (name == "ballet")
        return UNLOCK_BALLET_STORY;
    if (name == "pioneer")
        return UNLOCK_PIONEER;
    if (name == "Finesse")
        return UNLOCK_FINESSE_ABILITY;
    if (name == "Discipline")
        return UNLOCK_DISCIPLINE_ABILITY;
    // An unknown type does not stop the loading. The rule is kept, and UnlockElement reports it
    // once its requirements are met.
    return UNLOCK_UNKNOWN;
}

bool readunlock(const entryreader& entry, HSWalkthroughUnlock& unlock)
{
    const char* type = entry.text("EnumType");
    if (type == nullptr || *type == 0)
        return false;
    unlock.mType = unlocktype(type);
    // The largest 32-bit int, so in practice only negative values are refused, and also 0 for the
    // ID. What the ID stands for depends on the type: an outfit, a page number or an ability
    // level.
    constexpr int kAny = 0x7FFFFFFF;
    return entry.ranged("ID", 1, kAny, unlock.mId) && entry.ranged("Finesse", 0, kAny, unlock.mFinesse) &&
           entry.ranged("Discipline", 0, kAny, unlock.mDiscipline) && entry.ranged("Show", 0, kAny, unlock.mShow) &&
           entry.ranged("Exam", 0, kAny, unlock.mExam);
}

// "Level" + n of the medal file; a value outside the medals is reported and leaves none.
Medal readmedal(zt_tfield* field, int level)
{
    const int value = entryreader(field, level).integer("Level");
    if (value < MEDAL_NONE) {
        message("Profile MaxScore error : invalid value for Level" + std::to_string(level));
        return MEDAL_NONE;
    }
    if (value > MEDAL_PLATINUM) {
        message("BadMedal value in walkthrough manager(init) ");
        return MEDAL_NONE;
    }
    // Medals are compared by order later on, so a better medal also meets a lower requirement.
    return static_cast<Medal>(value);
}

// ---- Rules ----

// A lesson kind as the level rule walks it: the profile's last lesson, the last level the rule
// looks past, the kind's events and how the profile opens the next one.
struct lessonkind
{
    // Pointers to members let one loop in VerifyForALevel serve all four kinds.
    int32_t HSProfile::*last;
    int bound;
    std::vector<HSWalkthroughNode> HSWalkthroughManager::*nodes;
    void (HSProfile::*unlocknext)();
};

// The row order is the order in which the kinds are tried. Shows and exams are left out because
// they have rules of their own.
constexpr lessonkind kLessonKinds[] = {
    {&HSProfile::mLastRhythmLesson, LEVEL_RHYTHM_12, &HSWalkthroughManager::mRythmNodes,
     &HSProfile::UnlockNextRythmLesson},
    {&HSProfile::mLastBalanceLesson, LEVEL_BALANCE_8, &HSWalkthroughManager::mBalanceNodes,
     &HSProfile::UnlockNextBalanceLesson},
    {&HSProfile::mLastSpinLesson, LEVEL_SPIN_8, &HSWalkthroughManager::mSpinNodes, &HSProfile::UnlockNextSpinLesson},
    {&HSProfile::mLastFinessePose, LEVEL_FINESSE_POSE_4, &HSWalkthroughManager::mFinessePoseNodes,
     &HSProfile::UnlockNextFinessePose},
};

// Removes, for each key from low to high, the first node that holds it. Walking the list once
// keeps the work bound to the list, whatever range a saved profile gives.
template <class Key>
void erasefirstof(std::vector<HSWalkthroughNode>& nodes, Key key, long long low, long long high)
{
    // Remembers the values already removed, so that a second node with the same value stays. With
    // values 2, 3, 3, 5 and the range 2 to 4, the 2 and the first 3 go, while the other 3 and the
    // 5 remain. A range whose low end is above its high end removes nothing.
    std::set<int> seen;
    std::erase_if(nodes, [&](const HSWalkthroughNode& node) {
        const int value = key(node);
        return value >= low && value <= high && seen.insert(value).second;
    });
}

// The bounds are long long so that callers can add or subtract 1 at the edge of a saved int
// without overflow.
void eraselevels(std::vector<HSWalkthroughNode>& nodes, long long first, long long last)
{
    erasefirstof(
        nodes, [](const HSWalkthroughNode& node) { return int(node.mLevel); }, first, last);
}

// Null when there is no profile manager or when it has no current profile; callers must check.
const HSProfile* currentprofile()
{
    const HSProfileManager* profiles = zt_singleton<HSProfileManager>::find();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}
} // namespace

// A failed Init is only reported. The manager is still returned, holding whatever was read before
// the failure.
HSWalkthroughManager* HSWalkthroughManager::create()
{
    HSWalkthroughManager* manager = zt_singleton<HSWalkthroughManager>::create();
    if (!manager->Init())
        message("Error in the init of WalktroughManagager");
    return manager;
}

// A second reading starts from empty lists rather than adding every event again.
bool HSWalkthroughManager::Init()
{
    for (int kind = KIND_RHYTHM; kind <= KIND_EXAM; kind++)
        NodesOfKind(kind).clear();
    mUnlocks.clear();
    // When the events fail, neither the medals nor the unlock rules are read, and the medal table
    // keeps what it held. ReadMedals has no failure of its own, since a bad value there becomes
    // MEDAL_NONE.
    if (!ReadEvents())
        return false;
    ReadMedals();
    return ReadUnlocks();
}

bool HSWalkthroughManager::ReadEvents()
{
    const fieldfile file(kEventFile);
    // Lives outside the loop because readevent may leave it as the event before set it.
    NodeKind kind = KIND_RHYTHM;
    for (int n = 1; n <= file.count(); n++) {
        HSWalkthroughNode node;
        // The first bad event ends the reading, but the events before it stay in their lists.
        if (!readevent(entryreader(file.get(), n), node, kind))
            return false;
        NodesOfKind(kind).push_back(node);
    }
    return true;
}

// Level 0 needs nothing and has no key.
void HSWalkthroughManager::ReadMedals()
{
    const fieldfile file(kMedalFile);
    mMedalRequirements[0] = MEDAL_NONE;
    for (int level = 1; level < kRequirementCount; level++)
        mMedalRequirements[level] = readmedal(file.get(), level);
}

bool HSWalkthroughManager::ReadUnlocks()
{
    const fieldfile file(kUnlockFile);
    for (int m = 1; m <= file.count(); m++) {
        HSWalkthroughUnlock unlock;
        if (!readunlock(entryreader(file.get(), m), unlock))
            return false;
        mUnlocks.push_back(unlock);
    }
    return true;
}

// Cutscenes have no case of their own: KIND_CUTSCENE takes the default, as would any number
// outside the enum.
std::vector<HSWalkthroughNode>& HSWalkthroughManager::NodesOfKind(int kind)
{
    switch (kind) {
    case KIND_RHYTHM: return mRythmNodes;
    case KIND_SPIN: return mSpinNodes;
    case KIND_BALANCE: return mBalanceNodes;
    case KIND_FINESSE_POSE: return mFinessePoseNodes;
    case KIND_SHOW: return mShowNodes;
    case KIND_EXAM: return mExamNodes;
    default: return mCutsceneNodes;
    }
}

// The none levels are looked up here too, because an event that requires 0 of a kind still asks
// for the medal of that kind's none level.
Medal HSWalkthroughManager::GetMedalRequirementByLevel(UnlockableLevel level) const
{
    if (level < 0 || level >= kRequirementCount) {
        message("ERROR WalkthroughManager : invalid level for requirement medal");
        return MEDAL_NONE;
    }
    return mMedalRequirements[level];
}

// The waiting cutscene has not been played yet, so it is the first one to come.
void HSWalkthroughManager::FindNextCutscene(std::vector<int>* ids) const
{
    const HSProfile* profile = currentprofile();
    if (profile == nullptr || ids == nullptr)
        return;
    // With last id 7, the search starts at 7 while that cutscene waits and at 8 once it has been
    // played. The long long sum cannot overflow for the largest id.
    const long long start = profile->IsCutSceneWaiting() ? profile->mLastCutsceneId : profile->mLastCutsceneId + 1LL;
    size_t found = 0;
    // The list is in file order, not sorted by id, so the ids come out in that order. They are
    // appended to whatever the caller's vector already holds.
    for (const HSWalkthroughNode& node : mCutsceneNodes) {
        if (found == kCutscenesAhead)
            break;
        if (node.mId >= start) {
            ids->push_back(node.mId);
            found++;
        }
    }
}

UnlockMessageInformation HSWalkthroughManager::GetNextUnlockMessage()
{
    if (mMessages.empty())
        return {};
    // Copied out first, because the erase destroys the element at the front. An empty queue gives
    // a default message instead.
    const UnlockMessageInformation oldest = mMessages.front();
    mMessages.erase(mMessages.begin());
    return oldest;
}

void HSWalkthroughManager::QueueMessage(UnlockMessageType type, UnlockableLocation location, int value)
{
    mMessages.push_back({type, location, value});
}

// The order of the steps matters. Lessons opened first count at once for the later checks, and a
// cutscene set here holds back the exam. The unlock rules and ManageUnlock come after the show
// step, which clears the queue and would drop their messages. ResetUnlock must follow
// ManageUnlock, which reads the flags, and the used events are erased last, when the profile has
// its new values.
void HSWalkthroughManager::UpdateAccessibleLevels(HSProfile* profile)
{
    if (profile == nullptr) {
        message(" profil not load in updateaccessiblelevel");
        return;
    }
    mLessonsUnlocked = 0;
    VerifyForALevel(*profile);
    // All the lessons opened in one update share a single message that carries their number.
    if (mLessonsUnlocked > 0)
        QueueMessage(MESSAGE_LESSONS, LOCATION_NONE, mLessonsUnlocked);
    VerifyForACutScene(*profile);
    VerifyForAExam(*profile);
    VerifyForAShow(*profile);
    VerifyForAUnlock(*profile);
    ManageUnlock();
    ResetUnlock();
    EraseNodeAlreadyUseInAllVector(*profile);
}

// Each unlocked lesson starts the kinds again from rhythm, as it may meet the requirement of
// another kind's next event. A lesson counts only when the profile really opened it, so that a
// kind at its end never turns the loop forever.
void HSWalkthroughManager::VerifyForALevel(HSProfile& profile)
{
    bool opened = true;
    while (opened) {
        opened = false;
        for (const lessonkind& kind : kLessonKinds) {
            // A reference into the profile, so the change made by unlocknext shows when it is
            // compared with the value before. With a last lesson of 3, the event looked for is
            // that of level 4.
            int32_t& last = profile.*kind.last;
            const int32_t before = last;
            if (before >= kind.bound || !FindNodeAndReturnIfCanBeUnlock(profile, this->*kind.nodes, before + 1))
                continue;
            (profile.*kind.unlocknext)();
            if (last != before) {
                mLessonsUnlocked++;
                opened = true;
                break;
            }
        }
    }
}

void HSWalkthroughManager::VerifyForACutScene(HSProfile& profile)
{
    // Only one cutscene waits at a time. The second test keeps the + 1 below from overflowing.
    if (profile.IsCutSceneWaiting() || profile.mLastCutsceneId == INT32_MAX)
        return;
    // The ids must follow each other without a gap: after 7 only 8 is looked for, and no later
    // cutscene starts if 8 has no event.
    const int id = profile.mLastCutsceneId + 1;
    if (!FindCutSceneNodeAndReturnIfCanBeUnlock(profile, id))
        return;
    profile.mLastCutsceneId = id;
    // mLastPriority and mLastLocation were left by the successful check just above, so no other
    // check may come in between.
    profile.SetCutSceneInfo(id, mLastPriority, mLastLocation);
    if (!mLastPriority)
        QueueMessage(MESSAGE_CUTSCENE, mLastLocation);
}

void HSWalkthroughManager::VerifyForAExam(HSProfile& profile)
{
    // With two exams passed this is LEVEL_EXAM_1 + 2, the third exam. The sum is made in long long
    // so that any saved count can be tested against the range before the cast to int.
    const long long exam = LEVEL_EXAM_1 + static_cast<long long>(profile.mExamsPassed);
    if (profile.mExamAvailable != 0 || exam < LEVEL_EXAM_1 || exam > LEVEL_EXAM_6 || profile.IsCutSceneWaiting() ||
        !FindNodeAndReturnIfCanBeUnlock(profile, mExamNodes, static_cast<int>(exam)))
        return;
    profile.mExamAvailable = 1;
    // The player is moved to the dance school, whatever the current location was.
    profile.mCurrentLocation = LOCATION_DANCE_SCHOOL;
    QueueMessage(MESSAGE_EXAM);
}

// A new show is the one news that counts: every message queued before it is dropped.
void HSWalkthroughManager::VerifyForAShow(HSProfile& profile)
{
    if (profile.mLastShow >= LEVEL_SHOW_6 ||
        !FindNodeAndReturnIfCanBeUnlock(profile, mShowNodes, profile.mLastShow + 1))
        return;
    // Only messages are dropped. The lessons, cutscene or exam that this update has already
    // written to the profile stay.
    mMessages.clear();
    profile.UnlockNextShow();
    QueueMessage(MESSAGE_SHOW);
}

void HSWalkthroughManager::VerifyForAUnlock(HSProfile& profile)
{
    // Applied rules are collected and erased after the loop, as erasing from mUnlocks inside it
    // would invalidate the iteration. A rule that UnlockElement refuses is erased too, so its
    // error is reported once and not at each update.
    std::vector<HSWalkthroughUnlock> applied;
    for (const HSWalkthroughUnlock& unlock : mUnlocks)
        if (IsUnlockRequirementComplete(profile, unlock)) {
            UnlockElement(profile, unlock);
            applied.push_back(unlock);
        }
    for (const HSWalkthroughUnlock& unlock : applied)
        mUnlocks.erase(std::find(mUnlocks.begin(), mUnlocks.end(), unlock));
}

void HSWalkthroughManager::ManageUnlock()
{
    // A flag gives one message however often it was raised: three outfits put in the shop are
    // announced once. The messages are queued in the order of this table.
    const std::pair<bool, UnlockMessageType> news[] = {{mOutfitInShop, MESSAGE_OUTFIT_IN_SHOP},
                                                       {mPioneerUnlocked, MESSAGE_PIONEER},
                                                       {mBalletStoryUnlocked, MESSAGE_BALLET_STORY},
                                                       {mFinesseAbilityRaised, MESSAGE_FINESSE_ABILITY},
                                                       {mDisciplineAbilityRaised, MESSAGE_DISCIPLINE_ABILITY}};
    for (const auto& [set, type] : news)
        if (set)
            QueueMessage(type);
}

void HSWalkthroughManager::ResetUnlock()
{
    mOutfitInShop = false;
    mPioneerUnlocked = false;
    mBalletStoryUnlocked = false;
    mFinesseAbilityRaised = false;
    mDisciplineAbilityRaised = false;
    mOutfitGivenByShow = false;
}

// Rhythm lesson 1 has no event; the waiting cutscene's event stays until it is played.
void HSWalkthroughManager::EraseNodeAlreadyUseInAllVector(const HSProfile& profile)
{
    // With last rhythm lesson 4, the events of lessons 2, 3 and 4 go. When a kind is still at its
    // none level, the range is empty and nothing is removed.
    eraselevels(mRythmNodes, LEVEL_RHYTHM_1 + 1, profile.mLastRhythmLesson);
    eraselevels(mBalanceNodes, LEVEL_BALANCE_1, profile.mLastBalanceLesson);
    eraselevels(mSpinNodes, LEVEL_SPIN_1, profile.mLastSpinLesson);
    eraselevels(mFinessePoseNodes, LEVEL_FINESSE_POSE_1, profile.mLastFinessePose);
    eraselevels(mShowNodes, LEVEL_SHOW_1, profile.mLastShow);
    eraselevels(mExamNodes, LEVEL_EXAM_1, LEVEL_NO_EXAM + static_cast<long long>(profile.mExamsPassed));
    // The upper end is one below the last id, so with last id 7 the cutscenes 0 to 6 go and 7
    // remains.
    erasefirstof(
        mCutsceneNodes, [](const HSWalkthroughNode& node) { return node.mId; }, 0, profile.mLastCutsceneId - 1LL);
}

bool HSWalkthroughManager::CheckIfRequirementCompleteToUnlock(const HSProfile& profile, const HSWalkthroughNode& node,
                                                              bool cutscene)
{
    const Requirement& r = node.mRequirement;
    const std::pair<int, int> lessons[] = {{r.mRhythm, profile.mLastRhythmLesson},
                                           {r.mBalance, profile.mLastBalanceLesson},
                                           {r.mSpin, profile.mLastSpinLesson},
                                           {r.mFinessePose, profile.mLastFinessePose}};
    // For each lesson kind the player must have reached the required lesson and also hold the
    // medal asked for on that same lesson.
    for (const auto& [required, last] : lessons) {
        const auto level = static_cast<UnlockableLevel>(required);
        if (required > last || GetMedalRequirementByLevel(level) > profile.GetMedalBaseOnLevelScore(level))
            return false;
    }
    if (node.mChapter > profile.mChapter || node.mExam > profile.mExamsPassed)
        return false;
    const long long reached = profile.mLastCutsceneId;
    // The id means two things. For a cutscene it is its own id and must lie beyond the last one
    // reached. For other events it names a cutscene that must have been played: with last id 7
    // still waiting, only ids up to 6 pass, and an event with id 7 opens after cutscene 7.
    if (cutscene ? node.mId <= reached : node.mId > reached - (profile.IsCutSceneWaiting() ? 1 : 0))
        return false;
    // Written only on success, so the two members are meaningful only right after a true result.
    mLastPriority = node.mPriority;
    mLastLocation = node.mLocation;
    return true;
}

// Takes the first event of the level in file order. A level without an event never opens this way.
bool HSWalkthroughManager::FindNodeAndReturnIfCanBeUnlock(const HSProfile& profile,
                                                          const std::vector<HSWalkthroughNode>& nodes, int level)
{
    const auto node =
        std::find_if(nodes.begin(), nodes.end(), [level](const HSWalkthroughNode& n) { return n.mLevel == level; });
    return node != nodes.end() && CheckIfRequirementCompleteToUnlock(profile, *node, false);
}

bool HSWalkthroughManager::FindCutSceneNodeAndReturnIfCanBeUnlock(const HSProfile& profile, int id)
{
    const auto node = std::find_if(mCutsceneNodes.begin(), mCutsceneNodes.end(),
                                   [id](const HSWalkthroughNode& n) { return n.mId == id; });
    return node != mCutsceneNodes.end() && CheckIfRequirementCompleteToUnlock(profile, *node, true);
}

// The abilities wait for their first level, which balance lesson 2 gives.
bool HSWalkthroughManager::IsUnlockRequirementComplete(HSProfile& profile, const HSWalkthroughUnlock& unlock)
{
    const bool ability = unlock.mType == UNLOCK_FINESSE_ABILITY || unlock.mType == UNLOCK_DISCIPLINE_ABILITY;
    if (ability && IsFirstLevel(profile)) {
        CheckForTheFisrtUnlock(profile);
        return false;
    }
    return IsAllElementReach(profile, unlock);
}

// An outfit that asks for no discipline points comes with the show it names, once that show is
// passed.
bool HSWalkthroughManager::IsAllElementReach(const HSProfile& profile, const HSWalkthroughUnlock& unlock)
{
    if (static_cast<float>(unlock.mDiscipline) > profile.mDisciplinePoints ||
        static_cast<float>(unlock.mFinesse) > profile.mFinessePoints || unlock.mExam > profile.mExamsPassed)
        return false;
    // The chapter must be beyond the show: a rule that names show 3 needs chapter 4, and one with
    // show 0 needs chapter 1.
    if (unlock.mShow >= profile.mChapter)
        return false;
    // The next UnlockOutfit reads and clears this, so the rule must be applied before another one
    // is checked.
    if (unlock.mType == UNLOCK_OUTFIT && unlock.mDiscipline < 1 && unlock.mShow >= 1)
        mOutfitGivenByShow = true;
    return true;
}

// Both abilities go to level 1 together, once the lesson's medal is at least the one required.
void HSWalkthroughManager::CheckForTheFisrtUnlock(HSProfile& profile) const
{
    const auto lesson = static_cast<UnlockableLevel>(LEVEL_BALANCE_1 + 1);
    if (profile.GetMedalBaseOnLevelScore(lesson) < GetMedalRequirementByLevel(lesson))
        return;
    profile.mDisciplineLevel = 1;
    profile.mFinesseLevel = 1;
}

// An id outside the profile's arrays is refused like an unknown kind: it would write past them.
void HSWalkthroughManager::UnlockElement(HSProfile& profile, const HSWalkthroughUnlock& unlock)
{
    switch (unlock.mType) {
    case UNLOCK_OUTFIT: UnlockOutfit(profile, unlock.mId); break;
    case UNLOCK_BALLET_STORY:
        UnlockPage(profile.mStoryUnlocked, profile.mStoryNew, unlock.mId, mBalletStoryUnlocked);
        break;
    case UNLOCK_PIONEER: UnlockPage(profile.mPioneerUnlocked, profile.mPioneerNew, unlock.mId, mPioneerUnlocked); break;
    case UNLOCK_FINESSE_ABILITY:
        // Ability levels only rise: a rule for level 2 changes nothing and raises no news in a
        // profile already at level 3. The discipline ability works the same way.
        if (profile.mFinesseLevel < unlock.mId) {
            profile.mFinesseLevel = unlock.mId;
            mFinesseAbilityRaised = true;
        }
        break;
    case UNLOCK_DISCIPLINE_ABILITY:
        if (profile.mDisciplineLevel < unlock.mId) {
            profile.mDisciplineLevel = unlock.mId;
            mDisciplineAbilityRaised = true;
        }
        break;
    default: message("Enum type not recognize in verify for an unlock "); break;
    }
}

// Only a locked outfit changes: given at once when a show brings it, else put in the shop.
void HSWalkthroughManager::UnlockOutfit(HSProfile& profile, int outfit)
{
    // Taken and cleared before the early returns, so an outfit that is refused or already unlocked
    // cannot pass the gift on to the next one.
    const bool given = mOutfitGivenByShow;
    mOutfitGivenByShow = false;
    // The id is an index into mOutfitStatus, so it has to be checked before the first access.
    if (!IsBalletOutfit(outfit)) {
        message("Outfit id not recognize in verify for an unlock ");
        return;
    }
    if (profile.mOutfitStatus[outfit] != OUTFIT_LOCKED)
        return;
    if (given) {
        profile.mOutfitStatus[outfit] = OUTFIT_OWNED;
        // Queued directly instead of through a flag, so each outfit given by a show has its own
        // message, while those put in the shop share one.
        QueueMessage(MESSAGE_OUTFIT_FROM_SHOW);
    } else {
        profile.mOutfitStatus[outfit] = OUTFIT_IN_SHOP;
        mOutfitInShop = true;
    }
}

// Pages are numbered from 1.
void HSWalkthroughManager::UnlockPage(uint8_t* unlocked, uint8_t* fresh, int page, bool& flag)
{
    // Page 1 is stored at index 0, and the last valid page is kBookPageCount itself.
    if (page < 1 || page > HSProfile::kBookPageCount) {
        message("Page id not recognize in verify for an unlock ");
        return;
    }
    // A page that is already unlocked is not marked as new again and raises no news.
    if (unlocked[page - 1] != 0)
        return;
    unlocked[page - 1] = 1;
    fresh[page - 1] = 1;
    flag = true;
}
