// The game's progression data. For now it holds the medal that each lesson requires before a
// rule that names the lesson is met, read from "./config/Walkthrough/WalktroughMedal.cfg".
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "game/frontend/HSProfile.hpp"

class HSWalkthroughManager : public zt_singleton<HSWalkthroughManager>, public HFObject
{
public:
    // Levels 0 to 38 carry a medal requirement.
    static constexpr int kRequirementCount = LEVEL_FINESSE_POSE_4 + 1;

    // Every requirement none.
    HSWalkthroughManager() = default;
    ~HSWalkthroughManager() override = default;
    HSWalkthroughManager(const HSWalkthroughManager&) = delete;
    HSWalkthroughManager& operator=(const HSWalkthroughManager&) = delete;

    // The manager (made when absent) read from the configuration files; a failed reading is
    // reported with a developer message.
    static HSWalkthroughManager* create();
    // Reads the medal requirements; a missing file leaves them none. True when read.
    bool Init();
    // The medal that the level requires; none, with a developer message, for a level without
    // requirement entry.
    Medal GetMedalRequirementByLevel(UnlockableLevel level) const;

    Medal mMedalRequirements[kRequirementCount] = {};
};
