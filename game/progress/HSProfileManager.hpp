// The three player profiles, the one being played, and the save file "QURN" that holds all
// three: their 2,564-byte records one after the other, slot 0 first, in the engine's save
// container in the console's save memory.
#pragma once
#include <vector>

#include "engine/core/zt_singleton.hpp"
#include "game/progress/HSProfile.hpp"

class HSProfileManager : public zt_singleton<HSProfileManager>, public HFObject
{
public:
    static constexpr int kSlotCount = 3;
    static constexpr int kSaveSize = kSlotCount * HSProfile::kRecordSize;

    // Three new profiles; slot 0 is played.
    HSProfileManager();
    ~HSProfileManager() override;
    HSProfileManager(const HSProfileManager&) = delete;
    HSProfileManager& operator=(const HSProfileManager&) = delete;

    // A new profile in the next free slot, named "SLOT" and its index, made the played one;
    // nothing once the three slots exist.
    void CreateProfile();
    // Slots are 0 to 2; any other slot is reported with a developer message, reads as null and
    // changes nothing, so that a bad index from a menu never reaches past the slots.
    HSProfile* GetProfile(int slot) const;
    // The slot holds profile from now on; the caller owns the profile it held.
    void SetProfile(HSProfile* profile, int slot);
    void SetCurrentProfile(int slot);
    HSProfile* GetCurrentProfile() const { return mCurrentProfile; }
    // The slot holds a player (its name is not "?").
    bool IsProfileCreated(int slot) const;
    bool IsThereAProfile() const;
    // The slot's profile becomes a copy of source; nothing for a null source.
    void ReplaceProfileByOneLoadAndEraseOldOne(const HSProfile* source, int slot);

    // Reads "QURN" into the slots whose saved name is not "?"; a saved place, outfit worn or
    // last level outside what it names loads as none. A damaged save (of another size than the
    // three records too) goes to the corrupted-save screen, which deletes it. No save leaves the
    // profiles as they are.
    void LoadAllProfiles();
    // Writes the three records into "QURN", then checks the save banner.
    void SaveAllProfiles();

    HSProfile* mCurrentProfile = nullptr;
    std::vector<HSProfile*> mProfiles; // owned

private:
    bool IsSlot(int slot, const char* operation) const;
    // The loaded records over the slots that hold a player.
    void TakeSavedProfiles(const unsigned char* data);
};
