#include "game/progress/HSProfileManager.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFWiiError.hpp"

#include <string>

namespace {
constexpr char kSaveName[] = "QURN";
constexpr int kCompressionNone = 0;
constexpr int kLoaded = 1;
constexpr int kUnreadable = -1;
constexpr int kDamaged = -2;

void message(const std::string& text) { zt_driver::messagebox(const_cast<char*>(text.c_str())); }

bool isemptyname(const zt_string& name) { return name == "?"; }

bool within(int value, int first, int last) { return value >= first && value <= last; }

// A saved value outside what it names reads as none (or as the start value where the game has
// no none): the world map, the walkthrough and the readers of the outfit look tables up by them.
void mendloaded(HSProfile& profile)
{
    if (!within(profile.mCurrentLocation, 0, LOCATION_NONE))
        profile.mCurrentLocation = LOCATION_NONE;
    if (!within(profile.mCutsceneLocation, 0, LOCATION_NONE))
        profile.mCutsceneLocation = LOCATION_NONE;
    if (!within(profile.mLastChosenPlace, 0, LOCATION_PLACE_COUNT - 1))
        profile.mLastChosenPlace = LOCATION_START;
    if (!IsBalletOutfit(profile.mCurrentOutfit))
        profile.mCurrentOutfit = TrainingTight;
    // Rhythm lesson 1 is open to every player, so its kind starts there.
    struct lastlevel
    {
        int32_t HSProfile::*last;
        int none;
        int final;
        int start;
    };
    constexpr lastlevel kLastLevels[] = {
        {&HSProfile::mLastRhythmLesson, LEVEL_NO_RHYTHM, LEVEL_RHYTHM_12, LEVEL_RHYTHM_1},
        {&HSProfile::mLastBalanceLesson, LEVEL_NO_BALANCE, LEVEL_BALANCE_8, LEVEL_NO_BALANCE},
        {&HSProfile::mLastSpinLesson, LEVEL_NO_SPIN, LEVEL_SPIN_8, LEVEL_NO_SPIN},
        {&HSProfile::mLastFinessePose, LEVEL_NO_FINESSE_POSE, LEVEL_FINESSE_POSE_4, LEVEL_NO_FINESSE_POSE},
        {&HSProfile::mLastShow, LEVEL_NO_SHOW, LEVEL_SHOW_6, LEVEL_NO_SHOW},
    };
    for (const lastlevel& kind : kLastLevels)
        if (!within(profile.*kind.last, kind.none, kind.final))
            profile.*kind.last = kind.start;
}
} // namespace

HSProfileManager::HSProfileManager()
{
    for (int slot = 0; slot < kSlotCount; slot++)
        CreateProfile();
    SetCurrentProfile(0);
}

HSProfileManager::~HSProfileManager()
{
    for (HSProfile* profile : mProfiles)
        delete profile;
    mProfiles.clear();
}

void HSProfileManager::CreateProfile()
{
    if (mProfiles.size() >= kSlotCount)
        return;
    auto* profile = new HSProfile;
    zt_string slotName("SLOT");
    slotName.appenddec(static_cast<int>(mProfiles.size()));
    profile->SetSlotName(slotName);
    mProfiles.push_back(profile);
    mCurrentProfile = profile;
}

bool HSProfileManager::IsSlot(int slot, const char* operation) const
{
    if (slot >= 0 && slot < static_cast<int>(mProfiles.size()))
        return true;
    message(std::string("HSProfileManager::") + operation + ": invalid slot " + std::to_string(slot));
    return false;
}

HSProfile* HSProfileManager::GetProfile(int slot) const
{
    return IsSlot(slot, "GetProfile") ? mProfiles[slot] : nullptr;
}

void HSProfileManager::SetProfile(HSProfile* profile, int slot)
{
    if (IsSlot(slot, "SetProfile"))
        mProfiles[slot] = profile;
}

void HSProfileManager::SetCurrentProfile(int slot)
{
    if (IsSlot(slot, "SetCurrentProfile"))
        mCurrentProfile = mProfiles[slot];
}

bool HSProfileManager::IsProfileCreated(int slot) const
{
    const HSProfile* profile = GetProfile(slot);
    return profile != nullptr && !isemptyname(profile->mName);
}

bool HSProfileManager::IsThereAProfile() const
{
    for (int slot = 0; slot < static_cast<int>(mProfiles.size()); slot++)
        if (IsProfileCreated(slot))
            return true;
    return false;
}

// The copy goes through the save record, so that the slot holds exactly what a save of source
// would bring back.
void HSProfileManager::ReplaceProfileByOneLoadAndEraseOldOne(const HSProfile* source, int slot)
{
    HSProfile* target = GetProfile(slot);
    if (source == nullptr || target == nullptr)
        return;
    unsigned char record[HSProfile::kRecordSize];
    source->WriteRecord(record);
    target->ReadRecord(record);
}

void HSProfileManager::SaveAllProfiles()
{
    std::vector<unsigned char> payload(kSaveSize, 0);
    for (size_t slot = 0; slot < mProfiles.size(); slot++)
        mProfiles[slot]->WriteRecord(payload.data() + slot * HSProfile::kRecordSize);
    // A failed write is reported by the banner check that follows.
    zt_driver::memorycardsave(const_cast<char*>(kSaveName), payload.data(), kSaveSize, kCompressionNone);
    if (g_pApp != nullptr)
        g_pApp->CheckSaveBanner();
}

// The three records lie at fixed offsets: a longer save keeps them there (what follows them is
// not read), while a shorter one is taken as damaged, as reading it would run past its end.
void HSProfileManager::LoadAllProfiles()
{
    void* data = nullptr;
    int size = kSaveSize;
    const int result = zt_driver::memorycardload(const_cast<char*>(kSaveName), &data, &size);
    const bool damaged = result == kUnreadable || result == kDamaged || (result == kLoaded && size < kSaveSize);
    if (result == kLoaded && !damaged)
        TakeSavedProfiles(static_cast<unsigned char*>(data));
    if (data != nullptr)
        zt_mem::dealloc(data);
    if (damaged)
        zt_singleton<HFWiiError>::getinstance()->CorruptedSaveError();
}

void HSProfileManager::TakeSavedProfiles(const unsigned char* data)
{
    HSProfile loaded;
    for (int slot = 0; slot < static_cast<int>(mProfiles.size()); slot++) {
        loaded.ReadRecord(data + slot * HSProfile::kRecordSize);
        if (isemptyname(loaded.mName))
            continue;
        mendloaded(loaded);
        ReplaceProfileByOneLoadAndEraseOldOne(&loaded, slot);
    }
}
