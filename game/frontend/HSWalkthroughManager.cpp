#include "game/frontend/HSWalkthroughManager.hpp"

#include "engine/files/zt_field.hpp"
#include "engine/platform/zt_driver.hpp"

#include <string>

namespace {
constexpr char kMedalFile[] = "./config/Walkthrough/WalktroughMedal.cfg";

void message(const std::string& text) { zt_driver::messagebox(const_cast<char*>(text.c_str())); }

// "Level" + n of the medal file; a value outside the medals is reported and leaves none.
Medal readmedal(zt_tfield* field, int level)
{
    const std::string key = "Level" + std::to_string(level);
    const int value = HFUtils::GetIntFromField(field, key.c_str(), -1);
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
} // namespace

HSWalkthroughManager* HSWalkthroughManager::create()
{
    HSWalkthroughManager* manager = zt_singleton<HSWalkthroughManager>::create();
    if (!manager->Init())
        message("Error in the init of WalktroughManagager");
    return manager;
}

// Level 0 needs nothing and has no key.
bool HSWalkthroughManager::Init()
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(kMedalFile);
    for (int level = 1; level < kRequirementCount; level++)
        mMedalRequirements[level] = readmedal(field, level);
    zt_field_free(field);
    return true;
}

Medal HSWalkthroughManager::GetMedalRequirementByLevel(UnlockableLevel level) const
{
    if (level < 0 || level >= kRequirementCount) {
        message("ERROR WalkthroughManager : invalid level for requirement medal");
        return MEDAL_NONE;
    }
    return mMedalRequirements[level];
}
