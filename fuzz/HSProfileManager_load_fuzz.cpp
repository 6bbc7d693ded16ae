// Arbitrary bytes as the three profile records of the save file "QURN", loaded by the profile
// manager: every slot then holds a record that reads back to itself, places, outfit worn and last
// levels inside what they name, a pass of the walkthrough's rules ends on it, and deleting the
// managers gives back every block the load took. The input is cut or padded to the three
// records, as any other size goes to the corrupted-save screen.
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "fuzz/zt_fuzzplatform.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {
constexpr const char kFile[] = "HSProfileManager_load_fuzz.cpp";

// The container the platform keeps for the one save name.
std::vector<unsigned char> g_stored;

int savehook(zt_tvekcontainer*, zt_tplugin*)
{
    const auto* data = static_cast<const unsigned char*>(zt_plugin_callbackgetvoidparameter(1));
    g_stored.assign(data, data + zt_plugin_callbackgetintparameter(2));
    return 1;
}

int loadhook(zt_tvekcontainer*, zt_tplugin*)
{
    void* raw = zt_mem_allocdebug(static_cast<unsigned int>(g_stored.size()), kFile, __LINE__);
    std::memcpy(raw, g_stored.data(), g_stored.size());
    zt_plugin_callbacksetvoidparameter(1, raw);
    zt_plugin_callbacksetintparameter(2, static_cast<int>(g_stored.size()));
    return 1;
}

void hooks()
{
    zt_plugin_callbackinsert("zt_driver_memorycardsavecb", savehook);
    zt_plugin_callbackinsert("zt_driver_memorycardloadcb", loadhook);
}

bool within(int value, int first, int last) { return value >= first && value <= last; }

void checkslot(const HSProfile& profile)
{
    std::vector<unsigned char> first(HSProfile::kRecordSize), second(HSProfile::kRecordSize);
    profile.WriteRecord(first.data());
    HSProfile reread;
    reread.ReadRecord(first.data());
    reread.WriteRecord(second.data());
    zt_fuzzmemory_check(first == second);
    zt_fuzzmemory_check(within(profile.mCurrentLocation, 0, LOCATION_NONE));
    zt_fuzzmemory_check(within(profile.mCutsceneLocation, 0, LOCATION_NONE));
    zt_fuzzmemory_check(within(profile.mLastChosenPlace, 0, LOCATION_PLACE_COUNT - 1) ||
                        profile.mLastChosenPlace == LOCATION_START);
    zt_fuzzmemory_check(IsBalletOutfit(profile.mCurrentOutfit));
    zt_fuzzmemory_check(within(profile.mLastRhythmLesson, LEVEL_NO_RHYTHM, LEVEL_RHYTHM_12));
    zt_fuzzmemory_check(within(profile.mLastBalanceLesson, LEVEL_NO_BALANCE, LEVEL_BALANCE_8));
    zt_fuzzmemory_check(within(profile.mLastSpinLesson, LEVEL_NO_SPIN, LEVEL_SPIN_8));
    zt_fuzzmemory_check(within(profile.mLastFinessePose, LEVEL_NO_FINESSE_POSE, LEVEL_FINESSE_POSE_4));
    zt_fuzzmemory_check(within(profile.mLastShow, LEVEL_NO_SHOW, LEVEL_SHOW_6));
}

HSWalkthroughNode event(int level, int id)
{
    HSWalkthroughNode node;
    node.mAction = ACTION_UNLOCK;
    node.mLevel = static_cast<UnlockableLevel>(level);
    node.mId = id;
    node.mChapter = 1;
    return node;
}

// A few rules of every kind, applied to each loaded slot as the game does after a load.
void walkthrough(HSProfileManager& manager)
{
    HSWalkthroughManager* rules = HSWalkthroughManager::create();
    for (int slot = 0; slot < HSProfileManager::kSlotCount; slot++) {
        rules->mRythmNodes = {event(2, 0), event(3, 1)};
        rules->mBalanceNodes = {event(LEVEL_BALANCE_1, 0)};
        rules->mShowNodes = {event(LEVEL_SHOW_1, 2)};
        rules->mExamNodes = {event(LEVEL_EXAM_1, 0)};
        HSWalkthroughNode cutscene = event(0, 1);
        cutscene.mAction = ACTION_CUTSCENE;
        cutscene.mLocation = LOCATION_PARK;
        rules->mCutsceneNodes = {cutscene};
        rules->mUnlocks = {{UNLOCK_OUTFIT, Gothic, 0, 0, 1, 0},
                           {UNLOCK_BALLET_STORY, 12, 0, 0, 0, 0},
                           {UNLOCK_FINESSE_ABILITY, 2, 0, 0, 0, 0}};
        HSProfile* profile = manager.GetProfile(slot);
        manager.SetCurrentProfile(slot);
        rules->UpdateAccessibleLevels(profile);
        checkslot(*profile);
    }
    HSWalkthroughManager::release();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zt_fuzzplatform_install(hooks);
    std::vector<unsigned char> payload(HSProfileManager::kSaveSize, 0);
    std::memcpy(payload.data(), data, std::min(size, payload.size()));
    char name[] = "QURN";
    zt_driver::memorycardsave(name, payload.data(), HSProfileManager::kSaveSize, 0);
    const int blocks = zt_lowmem_getnbusedblock();
    HSProfileManager* manager = HSProfileManager::create();
    manager->LoadAllProfiles();
    for (const HSProfile* profile : manager->mProfiles)
        checkslot(*profile);
    walkthrough(*manager);
    HSProfileManager::release();
    zt_fuzzmemory_check(zt_lowmem_getnbusedblock() == blocks);
    return 0;
}
