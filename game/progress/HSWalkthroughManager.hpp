// The game's progression data and rules. Three configuration files say which lesson, show, exam
// or dialog cutscene becomes available under which conditions ("Walktroughfinal.cfg"), which
// medal each lesson requires ("WalktroughMedal.cfg") and which outfits, book pages and ability
// levels points, chapters and exams unlock ("UnlockRequirement.cfg"). UpdateAccessibleLevels
// applies them to a profile and queues one message per kind of news for the unlock boxes.
#pragma once
#include <vector>

#include "engine/core/zt_singleton.hpp"
#include "game/progress/HSProfile.hpp"
#include "game/progress/HSWalkthroughNode.hpp"
#include "game/progress/HSWalkthroughUnlock.hpp"

// What an unlock box tells.
enum UnlockMessageType : int
{
    MESSAGE_LESSONS = 0, // the value holds how many
    MESSAGE_SHOW = 1,
    MESSAGE_CUTSCENE = 2, // at the message's location
    MESSAGE_EXAM = 3,
    MESSAGE_TIME = 4,
    MESSAGE_OUTFIT_IN_SHOP = 5,
    MESSAGE_OUTFIT_FROM_SHOW = 6,
    MESSAGE_PIONEER = 7,
    MESSAGE_BALLET_STORY = 8,
    MESSAGE_DISCIPLINE_ABILITY = 9,
    MESSAGE_FINESSE_ABILITY = 10,
    MESSAGE_NONE = 11
};

struct UnlockMessageInformation
{
    UnlockMessageType mType = MESSAGE_NONE;
    UnlockableLocation mLocation = LOCATION_NONE;
    int mValue = 0;
};

class HSWalkthroughManager : public zt_singleton<HSWalkthroughManager>, public HFObject
{
public:
    // Levels 0 to 38 carry a medal requirement.
    static constexpr int kRequirementCount = LEVEL_FINESSE_POSE_4 + 1;

    // No event, no unlock, no message; every requirement none.
    HSWalkthroughManager() = default;
    ~HSWalkthroughManager() override = default;
    HSWalkthroughManager(const HSWalkthroughManager&) = delete;
    HSWalkthroughManager& operator=(const HSWalkthroughManager&) = delete;

    // The manager (made when absent) read from the configuration files; a failed reading is
    // reported with a developer message.
    static HSWalkthroughManager* create();
    // Reads the events, the medal requirements and the unlocks, in that order. A bad key of the
    // event or unlock file stops the reading with false, the lists keeping what was read; a
    // missing file reads as empty.
    bool Init();
    // The medal that the level requires; none, with a developer message, for a level without
    // requirement entry.
    Medal GetMedalRequirementByLevel(UnlockableLevel level) const;
    // Appends the ids of up to three coming cutscenes of the current profile, in file order:
    // from the waiting one, or from the one after the last reached.
    void FindNextCutscene(std::vector<int>* ids) const;

    bool IsUnlockMessageEmpty() const { return mMessages.empty(); }
    // The oldest queued message, taken off the queue; none when the queue is empty.
    UnlockMessageInformation GetNextUnlockMessage();

    // Applies the rules to the profile: next lessons, the next cutscene, the next exam, the next
    // show, outfits, book pages and ability levels, each news queued. Progress only moves on.
    void UpdateAccessibleLevels(HSProfile* profile);

    std::vector<HSWalkthroughNode> mSpinNodes;
    std::vector<HSWalkthroughNode> mBalanceNodes;
    std::vector<HSWalkthroughNode> mRythmNodes;
    std::vector<HSWalkthroughNode> mFinessePoseNodes;
    std::vector<HSWalkthroughNode> mCutsceneNodes;
    std::vector<HSWalkthroughNode> mShowNodes;
    std::vector<HSWalkthroughNode> mExamNodes;
    std::vector<HSWalkthroughUnlock> mUnlocks;
    std::vector<UnlockMessageInformation> mMessages; // oldest first
    Medal mMedalRequirements[kRequirementCount] = {};

    // Working state of one pass of the rules: lessons unlocked, the priority and place of the
    // last event found met, and what the unlocks brought.
    int mLessonsUnlocked = 0;
    bool mLastPriority = false;
    UnlockableLocation mLastLocation = LOCATION_NONE;
    bool mOutfitInShop = false;
    bool mPioneerUnlocked = false;
    bool mBalletStoryUnlocked = false;
    bool mFinesseAbilityRaised = false;
    bool mDisciplineAbilityRaised = false;
    bool mOutfitGivenByShow = false;

    // The steps of a pass, in their order.
    void VerifyForALevel(HSProfile& profile);
    void VerifyForACutScene(HSProfile& profile);
    void VerifyForAExam(HSProfile& profile);
    void VerifyForAShow(HSProfile& profile);
    void VerifyForAUnlock(HSProfile& profile);
    void ManageUnlock();
    void ResetUnlock();
    void EraseNodeAlreadyUseInAllVector(const HSProfile& profile);

    // An event's lessons (with their medals), chapter, exams and cutscene met by the profile; a
    // cutscene event is met only past the last cutscene reached, any other event once the
    // cutscene of its id has been reached and played. Remembers the event's priority and place.
    bool CheckIfRequirementCompleteToUnlock(const HSProfile& profile, const HSWalkthroughNode& node, bool cutscene);
    // The first event of the list for the level, met by the profile; false when there is none.
    bool FindNodeAndReturnIfCanBeUnlock(const HSProfile& profile, const std::vector<HSWalkthroughNode>& nodes,
                                        int level);
    bool FindCutSceneNodeAndReturnIfCanBeUnlock(const HSProfile& profile, int id);
    bool IsUnlockRequirementComplete(HSProfile& profile, const HSWalkthroughUnlock& unlock);
    bool IsAllElementReach(const HSProfile& profile, const HSWalkthroughUnlock& unlock);
    // No ability level yet.
    static bool IsFirstLevel(const HSProfile& profile) { return profile.mFinesseLevel == 0; }
    // Both abilities reach level 1 with the medal that balance lesson 2 requires.
    void CheckForTheFisrtUnlock(HSProfile& profile) const;
    void UnlockElement(HSProfile& profile, const HSWalkthroughUnlock& unlock);

private:
    bool ReadEvents();
    void ReadMedals();
    bool ReadUnlocks();
    std::vector<HSWalkthroughNode>& NodesOfKind(int kind);
    void QueueMessage(UnlockMessageType type, UnlockableLocation location = LOCATION_NONE, int value = 0);
    void UnlockOutfit(HSProfile& profile, int outfit);
    void UnlockPage(uint8_t* unlocked, uint8_t* fresh, int page, bool& flag);
};
