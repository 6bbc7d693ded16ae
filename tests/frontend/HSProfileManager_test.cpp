// The three profile slots and the save file "QURN" in the console's save memory: what a save
// holds, which slots a load replaces, and damaged saves that end on the corrupted-save screen
// without touching the profiles in memory.
#include "game/progress/HSProfileManager.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "tests/frontend/zt_profiletest.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using record = std::vector<unsigned char>;

class ProfileManagerTest : public ZtProfileTest
{
protected:
    void SetUp() override
    {
        ZtProfileTest::SetUp();
        manager = HSProfileManager::create();
    }

    static record recordof(const HSProfile& profile)
    {
        record bytes(HSProfile::kRecordSize);
        profile.WriteRecord(bytes.data());
        return bytes;
    }

    // The payload of "QURN" as the engine hands it back; empty when there is none.
    static record payload()
    {
        void* data = nullptr;
        int size = 0;
        char name[] = "QURN";
        if (zt_driver::memorycardload(name, &data, &size) != 1)
            return {};
        record bytes(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        zt_mem::dealloc(data);
        return bytes;
    }

    static void savepayload(record bytes)
    {
        char name[] = "QURN";
        zt_driver::memorycardsave(name, bytes.data(), static_cast<int>(bytes.size()), 0);
    }

    // A after the screen's grace time, as a player reads the corrupted-save message.
    void pressaafterascreen()
    {
        zt_sys_forcetimer(100.0f);
        const uint32_t start = host_vi_getretracecount();
        zt_testonretrace() = [start](uint32_t count) {
            if (count - start == 16)
                remote({"remote0 press a"});
        };
    }

    HSProfileManager* manager = nullptr;
};

TEST_F(ProfileManagerTest, ThreeEmptySlotsNamedAfterTheirIndexWithTheFirstPlayed)
{
    ASSERT_EQ(manager->mProfiles.size(), 3u);
    const char* names[] = {"SLOT0", "SLOT1", "SLOT2"};
    for (int slot = 0; slot < 3; slot++) {
        EXPECT_EQ(manager->GetProfile(slot)->mSlotName, names[slot]);
        EXPECT_FALSE(manager->IsProfileCreated(slot));
    }
    EXPECT_EQ(manager->GetCurrentProfile(), manager->GetProfile(0));
    EXPECT_FALSE(manager->IsThereAProfile());
    manager->CreateProfile();
    EXPECT_EQ(manager->mProfiles.size(), 3u) << "never a fourth slot";
    manager->GetProfile(2)->SetName("Odile");
    EXPECT_TRUE(manager->IsThereAProfile());
}

// A slot index outside the three is reported and touches nothing.
TEST_F(ProfileManagerTest, ASlotOutsideTheThreeChangesNothing)
{
    HSProfile* current = manager->GetCurrentProfile();
    for (int slot : {-1, 3}) {
        zt_testcapture().clear();
        EXPECT_EQ(manager->GetProfile(slot), nullptr);
        EXPECT_FALSE(manager->IsProfileCreated(slot));
        manager->SetCurrentProfile(slot);
        manager->SetProfile(nullptr, slot);
        manager->ReplaceProfileByOneLoadAndEraseOldOne(current, slot);
        EXPECT_EQ(zt_testcapture().messagebox.size(), 5u) << slot;
    }
    EXPECT_EQ(manager->GetCurrentProfile(), current);
    const record before = recordof(*manager->GetProfile(1));
    manager->ReplaceProfileByOneLoadAndEraseOldOne(nullptr, 1);
    EXPECT_EQ(recordof(*manager->GetProfile(1)), before);
}

// Every save holds the three records in slot order, empty slots included, and a load replaces
// only the slots whose saved player has a name; the other slots keep what memory holds.
TEST_F(ProfileManagerTest, ALoadReplacesOnlyTheSlotsThatHoldASavedPlayer)
{
    manager->GetProfile(0)->SetName("Odile");
    manager->GetProfile(0)->mChapter = 4;
    manager->GetProfile(2)->SetName("Odette");
    manager->GetProfile(2)->mBestScores[LEVEL_RHYTHM_1] = 91.0f;
    manager->SaveAllProfiles();
    const record saved = payload();
    ASSERT_EQ(saved.size(), 7692u);
    for (int slot = 0; slot < 3; slot++)
        EXPECT_EQ(record(saved.begin() + slot * 2564, saved.begin() + (slot + 1) * 2564),
                  recordof(*manager->GetProfile(slot)))
            << slot;

    HSProfileManager::release();
    manager = HSProfileManager::create();
    manager->GetProfile(1)->mChapter = 6;
    manager->GetProfile(2)->mChapter = 6;
    const record slot1 = recordof(*manager->GetProfile(1));
    manager->LoadAllProfiles();
    EXPECT_EQ(recordof(*manager->GetProfile(0)), record(saved.begin(), saved.begin() + 2564));
    EXPECT_EQ(recordof(*manager->GetProfile(1)), slot1);
    EXPECT_EQ(recordof(*manager->GetProfile(2)), record(saved.begin() + 5128, saved.end()));
    EXPECT_EQ(manager->GetProfile(2)->GetBestScore(LEVEL_RHYTHM_1), 91.0f);
    EXPECT_EQ(HFWiiError::mErrorValue, HFWiiError::ERROR_NONE);
}

TEST_F(ProfileManagerTest, ASavedLocationOutsideThePlacesLoadsAsNoPlace)
{
    struct locationcase
    {
        int saved;
        int loaded;
    };
    for (locationcase c : {locationcase{0, 0}, {11, 11}, {12, 11}, {-3, 11}, {0x7FFFFFFF, 11}}) {
        manager->GetProfile(1)->SetName("Odile");
        manager->GetProfile(1)->mCurrentLocation = static_cast<UnlockableLocation>(c.saved);
        manager->SaveAllProfiles();
        manager->GetProfile(1)->mCurrentLocation = LOCATION_DANCE_SCHOOL;
        manager->LoadAllProfiles();
        EXPECT_EQ(manager->GetProfile(1)->mCurrentLocation, c.loaded) << c.saved;
    }
}

// Every saved value that a table is looked up by loads as none (or as its kind's start) when it
// lies outside the table; values inside are kept. The words are written into slot 1's record.
TEST_F(ProfileManagerTest, SavedIndexesOutsideTheirTablesLoadAsNone)
{
    struct indexcase
    {
        const char* name;
        int offset;
        int saved;
        int loaded;
    };
    const indexcase cases[] = {
        {"cutscene place", 2076, 8, 8},
        {"cutscene place", 2076, 12, LOCATION_NONE},
        {"cutscene place", 2076, -1, LOCATION_NONE},
        {"place last chosen", 2320, 8, 8},
        {"place last chosen", 2320, 9, LOCATION_START},
        {"place last chosen", 2320, -5, LOCATION_START},
        {"outfit worn", 2552, Gothic, Gothic},
        {"outfit worn", 2552, 15, TrainingTight},
        {"outfit worn", 2552, -1, TrainingTight},
        {"rhythm", 2284, 0, 0},
        {"rhythm", 2284, 12, 12},
        {"rhythm", 2284, 13, LEVEL_RHYTHM_1},
        {"rhythm", 2284, -1, LEVEL_RHYTHM_1},
        {"balance", 2288, 22, 22},
        {"balance", 2288, 13, LEVEL_NO_BALANCE},
        {"balance", 2288, 23, LEVEL_NO_BALANCE},
        {"spin", 2280, 24, 24},
        {"spin", 2280, 33, LEVEL_NO_SPIN},
        {"finesse pose", 2292, 38, 38},
        {"finesse pose", 2292, 39, LEVEL_NO_FINESSE_POSE},
        {"show", 2296, 46, 46},
        {"show", 2296, 47, LEVEL_NO_SHOW},
        {"show", 2296, 0x7FFFFFFF, LEVEL_NO_SHOW},
    };
    auto word = [](const record& bytes, int offset) {
        uint32_t value = 0;
        for (int i = 0; i < 4; i++)
            value = value << 8 | bytes[offset + i];
        return static_cast<int>(value);
    };
    manager->GetProfile(1)->SetName("Odile");
    manager->SaveAllProfiles();
    const record saved = payload();
    for (const indexcase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.saved);
        record bytes = saved;
        for (int i = 0; i < 4; i++)
            bytes[2564 + c.offset + i] = static_cast<unsigned char>(static_cast<uint32_t>(c.saved) >> (24 - 8 * i));
        savepayload(bytes);
        manager->LoadAllProfiles();
        EXPECT_EQ(word(recordof(*manager->GetProfile(1)), c.offset), c.loaded);
    }
}

TEST_F(ProfileManagerTest, WithoutASaveTheProfilesStayAsTheyAre)
{
    manager->GetProfile(0)->SetName("Odile");
    const record before = recordof(*manager->GetProfile(0));
    manager->LoadAllProfiles();
    EXPECT_EQ(recordof(*manager->GetProfile(0)), before);
    EXPECT_EQ(HFWiiError::mErrorValue, HFWiiError::ERROR_NONE);
}

// A save that cannot be read whole (a damaged container, or a payload shorter than three records)
// shows the corrupted-save screen until A, which deletes it; memory keeps its profiles.
TEST_F(ProfileManagerTest, ADamagedSaveEndsOnTheCorruptedSaveScreenAndIsDeleted)
{
    struct damagecase
    {
        const char* name;
        std::function<void()> damage;
    };
    const damagecase cases[] = {
        {"cut container",
         [this] {
             manager->SaveAllProfiles();
             disc.write("nand/QURN.sav", savefile().substr(0, 16));
         }},
        {"bad checksum",
         [this] {
             manager->SaveAllProfiles();
             std::string bytes = savefile();
             bytes[30] ^= 1;
             disc.write("nand/QURN.sav", bytes);
         }},
        {"short payload", [] { savepayload(record(100, 1)); }},
        {"one record", [] { savepayload(record(2564, 0)); }},
    };
    for (const damagecase& c : cases) {
        SCOPED_TRACE(c.name);
        noerror();
        manager->GetProfile(0)->SetName("Odile");
        const record before = recordof(*manager->GetProfile(0));
        c.damage();
        ASSERT_NE(savefile(), "");
        pressaafterascreen();
        manager->LoadAllProfiles();
        zt_testonretrace() = nullptr;
        remote({"remote0 release a"});
        EXPECT_EQ(HFWiiError::mErrorValue, HFWiiError::ERROR_CORRUPTSAVE);
        EXPECT_EQ(savefile(), "") << "the damaged save is deleted";
        EXPECT_EQ(recordof(*manager->GetProfile(0)), before);
    }
}

// A damaged save that the memory then fails to delete is not left for the next save to hide: the
// delete's failure goes to the error screens as a failed save's does, here the fatal screen of
// an access error, which stays.
TEST_F(ProfileManagerTest, ADamagedSaveThatCannotBeDeletedEndsOnTheFatalScreen)
{
    struct stillshown
    {};
    noerror();
    manager->SaveAllProfiles();
    const std::string save = disc.path() + "/nand/QURN.sav";
    disc.write("nand/QURN.sav", savefile().substr(0, 16));
    zt_sys_forcetimer(100.0f);
    const uint32_t start = host_vi_getretracecount();
    zt_testonretrace() = [start, save](uint32_t count) {
        if (count - start == 16) {
            // A folder that holds a file in the save's place: the delete fails.
            std::filesystem::remove(save);
            std::filesystem::create_directories(save + "/held");
            remote({"remote0 press a"});
        }
        if (count - start == 40)
            throw stillshown{};
    };
    EXPECT_THROW(manager->LoadAllProfiles(), stillshown) << "the load returned after a failed delete";
    zt_testonretrace() = nullptr;
    remote({"remote0 release a"});
    EXPECT_EQ(zt_driver_extgetint(zt_driverext_saveerror), -64);
    EXPECT_NE(ptr_tlowdriverglobal.flags & ZT_LOWDRIVER_HOMEBLOCKED, 0u) << "the fatal screen blocks the HOME menu";
    zt_driver_extsetint(zt_driverext_homemenuenable, 1);
    zt_driver_extsetint(zt_driverext_resethandling, 1);
    EXPECT_TRUE(std::filesystem::is_directory(save + "/held"));
}

// A payload longer than three records holds them at their offsets: the career is loaded and the
// save kept, with no corrupted-save screen.
TEST_F(ProfileManagerTest, ALongerSaveKeepsItsCareer)
{
    manager->GetProfile(1)->SetName("Odile");
    manager->GetProfile(1)->mChapter = 5;
    manager->SaveAllProfiles();
    record longer = payload();
    longer.resize(longer.size() + 4, 0xAB);
    savepayload(longer);
    const std::string file = savefile();

    HSProfileManager::release();
    manager = HSProfileManager::create();
    noerror();
    pressaafterascreen();
    manager->LoadAllProfiles();
    zt_testonretrace() = nullptr;
    EXPECT_EQ(HFWiiError::mErrorValue, HFWiiError::ERROR_NONE);
    EXPECT_EQ(savefile(), file) << "the save is kept";
    EXPECT_EQ(recordof(*manager->GetProfile(1)), record(longer.begin() + 2564, longer.begin() + 5128));
    EXPECT_EQ(manager->GetProfile(1)->mChapter, 5);
}

} // namespace
