// Arbitrary bytes as the three profile records of the save file "QURN", loaded by the profile
// manager: every slot then holds a record that reads back to itself, a current location among the
// places or none, and deleting the manager gives back every block the load took. The input is
// cut or padded to the three records, as any other size goes to the corrupted-save screen.
#include "engine/core/zt_mem.hpp"
#include "engine/platform/zt_driver.hpp"
#include "fuzz/zt_fuzzplatform.hpp"
#include "game/frontend/HSProfileManager.hpp"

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

void checkslot(const HSProfile& profile)
{
    std::vector<unsigned char> first(HSProfile::kRecordSize), second(HSProfile::kRecordSize);
    profile.WriteRecord(first.data());
    HSProfile reread;
    reread.ReadRecord(first.data());
    reread.WriteRecord(second.data());
    zt_fuzzmemory_check(first == second);
    zt_fuzzmemory_check(profile.mCurrentLocation >= 0 && profile.mCurrentLocation <= LOCATION_NONE);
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
    HSProfileManager::release();
    zt_fuzzmemory_check(zt_lowmem_getnbusedblock() == blocks);
    return 0;
}
