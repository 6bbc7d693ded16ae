// The outfits' names in files and texts, the shop's slots, and how a profile's outfits move from
// locked to offered to owned and never back.
#include "game/progress/BalletOutfits.hpp"

#include "tests/frontend/zt_profiletest.hpp"

#include <string>

namespace {

using BalletOutfitsTest = ZtProfileTest;

TEST_F(BalletOutfitsTest, EachOutfitHasItsFileNamesTitleAndShopSlot)
{
    struct namecase
    {
        BalletOutfits outfit;
        const char* dance;
        const char* home;
        const char* title;
        // Place in the shop, or -1 for an outfit that has none; the sold ones run from 0 for
        // TrainingDress to 7 for Gothic.
        int slot;
    };
    const namecase cases[] = {
        {TrainingTight, "_TrainingTight.cfg", "tight.cfg", "TRAINSUT", -1},
        {TrainingDress, "_TrainingDress.cfg", "dress.cfg", "SHP_DRES", 0},
        {SleepingBeauty, "_SleepingBeauty.cfg", "sleepingbeauty.cfg", "SHOWSLEE", -1},
        {DonQuixote, "_DonQuixote.cfg", "donquichotte.cfg", "SHOWDONQ", -1},
        {Firebird, "_Firebird.cfg", "firebird.cfg", "SHOWFIRE", -1},
        {Swanlake, "_Swanlake.cfg", "swanlake.cfg", "SHOWSWAN", -1},
        {Sylphide, "_Sylphide.cfg", "sylphide.cfg", "SHOWSYLP", -1},
        {Nutcracker, "_Nutcracker.cfg", "nutcracker.cfg", "SHOWNUTC", -1},
        {Mermaid, "_Mermaid.cfg", "mermaid.cfg", "SHP_MARM", 1},
        {Fairy, "_Fairy.cfg", "fairy.cfg", "SHP_FARY", 2},
        {Bee, "_Bee.cfg", "bee.cfg", "SHP_BEE_", 3},
        {Fluffy, "_Fluffy.cfg", "froufrou.cfg", "SHP_FROU", 4},
        {Classic, "_Classic.cfg", "classic.cfg", "SHP_CLAS", 5},
        {Flower, "_Flower.cfg", "flower.cfg", "SHP_FLOW", 6},
        {Gothic, "_Gothic.cfg", "gothic.cfg", "SHP_GOTH", 7},
    };
    for (const namecase& c : cases) {
        // Names the row in a failure message, since the checks in the loop share the same source
        // lines for each outfit.
        SCOPED_TRACE(c.dance);
        EXPECT_STREQ(GetOutfitDanceSuffix(c.outfit), c.dance);
        EXPECT_STREQ(GetOutfitHomeSuffix(c.outfit), c.home);
        // The title is read by plain indexing, not through a function that can refuse a value, so
        // the out-of-range loop below leaves it out.
        EXPECT_STREQ(MODELSLOCAL[c.outfit], c.title);
        EXPECT_EQ(GetOutfitShopSlot(c.outfit), c.slot);
        // The way back from slot to outfit exists only for sold outfits: seven rows share -1, so
        // that value can't name one of them. Mermaid gives 1, and 1 must give Mermaid again.
        if (c.slot >= 0) {
            EXPECT_EQ(GetOutfitOfShopSlot(c.slot), c.outfit);
        }
    }
    // One below the first outfit, one past the last, and the largest int, so a lookup has to check
    // both ends before it reads its table.
    for (int value : {-1, int(BalletOutfitsCount), 0x7FFFFFFF}) {
        EXPECT_FALSE(IsBalletOutfit(value)) << value;
        EXPECT_EQ(GetOutfitDanceSuffix(value), nullptr) << value;
        EXPECT_EQ(GetOutfitHomeSuffix(value), nullptr) << value;
        EXPECT_EQ(GetOutfitShopSlot(value), -1) << value;
    }
    // A slot outside the shop gives BalletOutfitsCount, not -1; the loop above shows that
    // IsBalletOutfit refuses that value.
    for (int slot : {-1, kOutfitShopSlotCount})
        EXPECT_EQ(GetOutfitOfShopSlot(slot), BalletOutfitsCount) << slot;
}

TEST_F(BalletOutfitsTest, OnlyTheExactStatusesCountAsOwnedOrOffered)
{
    struct statuscase
    {
        int status;
        bool owned;
        bool offered;
    };
    // The first element spells out its type because the loop deduces the list's type from it; the
    // bare braces after it convert to the same type. The values 3 and -1 must be neither owned nor
    // offered, so a test for nonzero or for "at least" a status would fail here.
    for (statuscase c : {statuscase{OUTFIT_LOCKED, false, false},
                         {OUTFIT_IN_SHOP, false, true},
                         {OUTFIT_OWNED, true, false},
                         {3, false, false},
                         {-1, false, false}}) {
        EXPECT_EQ(IsOutfitOwned(c.status), c.owned) << c.status;
        EXPECT_EQ(IsOutfitOffered(c.status), c.offered) << c.status;
    }
}

// A new player owns and wears the training tight alone; the walkthrough puts an outfit in the
// shop or gives it for a passed show, and a second unlock of the same outfit never lowers it.
TEST_F(BalletOutfitsTest, AnOutfitMovesUpFromLockedAndNeverBack)
{
    HSProfile* profile = HSProfileManager::create()->GetCurrentProfile();
    EXPECT_EQ(profile->mCurrentOutfit, TrainingTight);
    for (int outfit = 0; outfit < BalletOutfitsCount; outfit++) {
        EXPECT_EQ(IsOutfitOwned(profile->mOutfitStatus[outfit]), outfit == TrainingTight) << outfit;
        EXPECT_FALSE(IsOutfitOffered(profile->mOutfitStatus[outfit])) << outfit;
    }

    HSWalkthroughManager* rules = HSWalkthroughManager::getinstance();
    profile->mChapter = 2;
    profile->mDisciplinePoints = 10.0f;
    // The two entries take different paths: Mermaid ends up offered, SleepingBeauty owned at once.
    rules->mUnlocks = {{UNLOCK_OUTFIT, Mermaid, 5, 0, 0, 0}, {UNLOCK_OUTFIT, SleepingBeauty, 0, 0, 1, 0}};
    rules->UpdateAccessibleLevels(profile);
    EXPECT_TRUE(IsOutfitOffered(profile->mOutfitStatus[Mermaid]));
    EXPECT_TRUE(IsOutfitOwned(profile->mOutfitStatus[SleepingBeauty]));
    // Each call hands out the next message, so the order of these two lines matters: the show's
    // outfit is announced first although Mermaid stands first in the list. Taking both also leaves
    // nothing over for the emptiness check below.
    EXPECT_EQ(rules->GetNextUnlockMessage().mType, MESSAGE_OUTFIT_FROM_SHOW);
    EXPECT_EQ(rules->GetNextUnlockMessage().mType, MESSAGE_OUTFIT_IN_SHOP);

    profile->mOutfitStatus[Mermaid] = OUTFIT_OWNED; // bought
    // SleepingBeauty now carries the same numbers as Mermaid, the form that put a locked outfit in
    // the shop above. Both are already owned, so applying it must not turn them back to offered.
    rules->mUnlocks = {{UNLOCK_OUTFIT, Mermaid, 5, 0, 0, 0}, {UNLOCK_OUTFIT, SleepingBeauty, 5, 0, 0, 0}};
    rules->UpdateAccessibleLevels(profile);
    EXPECT_TRUE(IsOutfitOwned(profile->mOutfitStatus[Mermaid]));
    EXPECT_TRUE(IsOutfitOwned(profile->mOutfitStatus[SleepingBeauty]));
    // An update that changes no outfit must not announce one either.
    EXPECT_TRUE(rules->IsUnlockMessageEmpty());

    profile->UnlockAll();
    for (int outfit = 0; outfit < BalletOutfitsCount; outfit++)
        EXPECT_TRUE(IsOutfitOwned(profile->mOutfitStatus[outfit])) << outfit;
}

} // namespace
