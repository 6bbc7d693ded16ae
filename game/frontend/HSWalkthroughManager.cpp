/*
 * Reads the game's progression data from three configuration files and answers questions about it
 * while the game runs. Init empties the lists, then reads events, medals and unlocks in that
 * order, and stops at the first event or unlock entry that is malformed. An event is parsed into a
 * node by the read helpers, which also settle the list that NodesOfKind then supplies for it.
 * FindNextCutscene compares the cutscene list with the current profile, and GetNextUnlockMessage
 * hands out queued messages oldest first. Data problems are shown in message boxes, and bad names
 * or medal values fall back to defaults instead of ending the reading.
 */
#include "game/frontend/HSWalkthroughManager.hpp"

#include "engine/files/zt_field.hpp"
#include "engine/platform/zt_driver.hpp"
#include "game/frontend/HSProfileManager.hpp"

#include <string>

namespace {
constexpr char kEventFile[] = "./config/Walkthrough/Walktroughfinal.cfg";
constexpr char kMedalFile[] = "./config/Walkthrough/WalktroughMedal.cfg";
constexpr char kUnlockFile[] = "./config/Walkthrough/UnlockRequirement.cfg";
// The most ids that one call of FindNextCutscene appends.
constexpr size_t kCutscenesAhead = 3;

// The list an event goes to, by what its name converts to.
enum NodeKind : int
{
    // Init walks these values from KIND_RHYTHM to KIND_EXAM to empty the lists, so a new kind must
    // lie between those two and have its case in NodesOfKind.
    KIND_RHYTHM = 0,
    KIND_SPIN = 1,
    KIND_BALANCE = 2,
    KIND_FINESSE_POSE = 3,
    KIND_SHOW = 4,
    KIND_CUTSCENE = 5,
    KIND_EXAM = 6
};

// The cast is needed because messagebox takes a non-const char pointer.
void message(const std::string& text) { zt_driver::messagebox(const_cast<char*>(text.c_str())); }

// A null text counts as an empty name, so a key without a value can be compared without a test by
// the caller.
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
    // Entry 3 is spread over keys that end in its number, such as "Action3", "ID3" and
    // "EventName3".
    entryreader(zt_tfield* field, int number) : mField(field), mNumber(std::to_string(number)) {}

    // The last argument, -1, is the fallback value. The ranges used in this code start at 0 or
    // above, so an absent number is refused just like a written -1.
    int integer(const char* key) const { return HFUtils::GetIntFromField(mField, (key + mNumber).c_str(), -1); }
    const char* text(const char* key) const { return HFUtils::GetStringFromField(mField, (key + mNumber).c_str()); }
    // The key's value when it lies in [low, high]; false otherwise.
    bool ranged(const char* key, int low, int high, int& value) const
    {
        // The value is stored before it is tested, so after a false result the caller's variable
        // holds the refused number.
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
    // The destructor frees the field, so a copy would free the same field a second time.
    fieldfile(const fieldfile&) = delete;
    fieldfile& operator=(const fieldfile&) = delete;
    zt_tfield* get() const { return mField; }
    // With a count of -1 the reading loops, which start at 1, run zero times and the reading still
    // succeeds with an empty list.
    int count() const { return HFUtils::GetIntFromField(mField, "EventNumber", -1); }

private:
    zt_tfield* mField;
};

struct levelname
{
    const char* word;
    int first;  // number of the first name
    int last;   // number of the last name
    int offset; // level of name n: offset + n
    NodeKind kind;
};

// The word and the number together form the name in the file: "BalanceLesson3" becomes
// LEVEL_NO_BALANCE + 3 in the balance list. The spelling must stay as the configuration files have
// it. Rhythm names start at 2, so "RythmLesson1" is reported as unknown.
constexpr levelname kLevelNames[] = {
    {"RythmLesson", 2, 12, 0, KIND_RHYTHM},         {"BalanceLesson", 1, 8, LEVEL_NO_BALANCE, KIND_BALANCE},
    {"SpinLesson", 1, 8, LEVEL_NO_SPIN, KIND_SPIN}, {"FinessPose", 1, 4, LEVEL_NO_FINESSE_POSE, KIND_FINESSE_POSE},
    {"Show", 1, 6, LEVEL_NO_SHOW, KIND_SHOW},       {"Exam", 1, 6, LEVEL_NO_EXAM, KIND_EXAM},
};

// The index in this table is cast straight to UnlockableLocation, so the order must follow that
// enumeration.
constexpr const char* kPlaceNames[] = {"Theater", "BoySchool", "MunicipalTheater", "CommunityCenter", "Park",
                                       "Bridge",  "Home",      "DanceSchool"};

// The level and kind of an unlock event's name; an unknown name keeps level 0 and the kind given.
void ConvertStringLevelToEnum(HSWalkthroughNode& node, NodeKind& kind)
{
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

bool readaction(const entryreader& entry, HSWalkthroughNode& node)
{
    // An unknown action leaves mAction as it was. The final test therefore relies on a node that
    // starts with ACTION_NONE, which is why ReadEvents makes a new node for each event.
    const char* action = entry.text("Action");
    if (samename(action, "CutScene"))
        node.mAction = ACTION_CUTSCENE;
    else if (samename(action, "Unlock"))
        node.mAction = ACTION_UNLOCK;
    return node.mAction != ACTION_NONE;
}

bool readpriority(const entryreader& entry, HSWalkthroughNode& node)
{
    // Only cutscenes carry a priority; an unlock event passes without the key being looked up.
    if (node.mAction != ACTION_CUTSCENE)
        return true;
    int priority = 0;
    if (!entry.ranged("Priority", 0, 1, priority))
        return false;
    node.mPriority = priority == 1;
    return true;
}

// Must run after readaction, since the action decides whether the name is looked up as a level or
// as a place. The field that does not apply is set to its none value.
void readname(const entryreader& entry, HSWalkthroughNode& node, NodeKind& kind)
{
    const char* name = entry.text("EventName");
    node.mName = zt_string(name != nullptr ? name : "");
    if (node.mAction == ACTION_UNLOCK) {
        node.mLocation = LOCATION_NONE;
        ConvertStringLevelToEnum(node, kind);
    } else {
        node.mLevel = LEVEL_NO_RHYTHM;
        // The kind is fixed before the place is looked up, so a cutscene with an unknown place
        // still goes to the cutscene list.
        kind = KIND_CUTSCENE;
        ConvertStringLocationToEnum(node);
    }
}

// A required lesson n of a kind is the kind's none level + n.
bool readrequirement(const entryreader& entry, const char* key, int count, int none, int32_t& level)
{
    // Zero is allowed and means that no lesson of the kind is required. A balance value of 3 gives
    // LEVEL_NO_BALANCE + 3, the same numbering that kLevelNames produces, so the two can be
    // compared directly.
    int value = 0;
    if (!entry.ranged(key, 0, count, value))
        return false;
    level = none + value;
    return true;
}

bool readrequirements(const entryreader& entry, Requirement& r)
{
    // The chain stops at the first bad key and leaves the later members untouched. The rhythm
    // count is LEVEL_RHYTHM_12 itself, without a subtraction, which fits only while
    // LEVEL_NO_RHYTHM is 0.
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
    if (!readaction(entry, node))
        return false;
    node.mId = entry.integer("ID");
    if (node.mId == -1 || !readpriority(entry, node))
        return false;
    readname(entry, node, kind);
    return readrequirements(entry, node.mRequirement) && entry.ranged("Chapter", 1, 7, node.mChapter) &&
           entry.ranged("Exam", 0, 7, node.mExam);
}

UnlockType unlocktype(const char* text)
{
    // The text must not be null, which readunlock checks first. The comparison is exact, capitals
    // included, and an unmatched word gives UNLOCK_UNKNOWN without refusing the entry.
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
    return UNLOCK_UNKNOWN;
}

bool readunlock(const entryreader& entry, HSWalkthroughUnlock& unlock)
{
    const char* type = entry.text("EnumType");
    if (type == nullptr || *type == 0)
        return false;
    unlock.mType = unlocktype(type);
    // The largest 32-bit int, so only the lower bound can refuse a value. An id must be at least
    // 1, while the other numbers may be 0.
    constexpr int kAny = 0x7FFFFFFF;
    return entry.ranged("ID", 1, kAny, unlock.mId) && entry.ranged("Finesse", 0, kAny, unlock.mFinesse) &&
           entry.ranged("Discipline", 0, kAny, unlock.mDiscipline) && entry.ranged("Show", 0, kAny, unlock.mShow) &&
           entry.ranged("Exam", 0, kAny, unlock.mExam);
}

// "Level" + n of the medal file; a value outside the medals is reported and leaves none.
Medal readmedal(zt_tfield* field, int level)
{
    // Builds keys such as "Level7". Unlike a bad event, a bad medal does not stop the reading; the
    // remaining levels are still read.
    const int value = entryreader(field, level).integer("Level");
    if (value < MEDAL_NONE) {
        message("Profile MaxScore error : invalid value for Level" + std::to_string(level));
        return MEDAL_NONE;
    }
    if (value > MEDAL_PLATINUM) {
        message("BadMedal value in walkthrough manager(init) ");
        return MEDAL_NONE;
    }
    return static_cast<Medal>(value);
}

const HSProfile* currentprofile()
{
    // Gives null both without a profile manager and without a current profile, so callers have to
    // test the result.
    const HSProfileManager* profiles = zt_singleton<HSProfileManager>::find();
    return profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
}
} // namespace

HSWalkthroughManager* HSWalkthroughManager::create()
{
    HSWalkthroughManager* manager = zt_singleton<HSWalkthroughManager>::create();
    // The manager is returned even when Init fails, and then holds whatever was read before the
    // failure.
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
    // A failure here returns before the medals and unlocks are read: the unlock list stays empty
    // and the medal table keeps its earlier contents.
    if (!ReadEvents())
        return false;
    ReadMedals();
    return ReadUnlocks();
}

bool HSWalkthroughManager::ReadEvents()
{
    const fieldfile file(kEventFile);
    // Declared outside the loop because readevent leaves it unchanged for an unknown level name,
    // which then reuses the value of the previous event.
    NodeKind kind = KIND_RHYTHM;
    for (int n = 1; n <= file.count(); n++) {
        HSWalkthroughNode node;
        if (!readevent(entryreader(file.get(), n), node, kind))
            return false;
        // Reached only when the whole event was accepted. Events before a refused one stay in
        // their lists.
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

// Returns the member list itself, so callers change it in place. KIND_CUTSCENE has no case of its
// own and is served by the default.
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

Medal HSWalkthroughManager::GetMedalRequirementByLevel(UnlockableLevel level) const
{
    // Negative values are tested too, because the level is used directly as an array index.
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
    // With last id 12, the search starts at 12 while that cutscene is waiting and at 13 otherwise.
    // The long long constant keeps the addition from overflowing at the largest int.
    const long long start = profile->IsCutSceneWaiting() ? profile->mLastCutsceneId : profile->mLastCutsceneId + 1LL;
    size_t found = 0;
    // Takes the first matches in file order, without sorting by id, and appends them to what the
    // caller's list already holds.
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
    // Copied before the erase, which would invalidate a reference to the front element.
    const UnlockMessageInformation oldest = mMessages.front();
    mMessages.erase(mMessages.begin());
    return oldest;
}

void HSWalkthroughManager::QueueMessage(UnlockMessageType type, UnlockableLocation location, int value)
{
    mMessages.push_back({type, location, value});
}

void HSWalkthroughManager::UpdateAccessibleLevels(HSProfile*) {}
