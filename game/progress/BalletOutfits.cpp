/*
 * Translates an outfit number into its file name endings, its title ID and its shop slot, and a
 * shop slot back into an outfit. The lookups by outfit check the number first, as it may come
 * straight from a save, and then index one table, whose rows must therefore stay in the order of
 * the enum.
 */
#include "game/progress/BalletOutfits.hpp"

namespace {
struct outfitnames
{
    const char* dance;
    const char* home;
    // -1 marks an outfit that the shop does not sell.
    int shopSlot;
};

// By outfit. The two sets of file names differ for the Don Quixote and the fluffy outfits.
constexpr outfitnames kOutfits[BalletOutfitsCount] = {
    {"_TrainingTight.cfg", "tight.cfg", -1},
    {"_TrainingDress.cfg", "dress.cfg", 0},
    {"_SleepingBeauty.cfg", "sleepingbeauty.cfg", -1},
    {"_DonQuixote.cfg", "donquichotte.cfg", -1},
    {"_Firebird.cfg", "firebird.cfg", -1},
    {"_Swanlake.cfg", "swanlake.cfg", -1},
    {"_Sylphide.cfg", "sylphide.cfg", -1},
    {"_Nutcracker.cfg", "nutcracker.cfg", -1},
    {"_Mermaid.cfg", "mermaid.cfg", 1},
    {"_Fairy.cfg", "fairy.cfg", 2},
    {"_Bee.cfg", "bee.cfg", 3},
    {"_Fluffy.cfg", "froufrou.cfg", 4},
    {"_Classic.cfg", "classic.cfg", 5},
    {"_Flower.cfg", "flower.cfg", 6},
    {"_Gothic.cfg", "gothic.cfg", 7},
};
} // namespace

const char* const MODELSLOCAL[BalletOutfitsCount] = {"TRAINSUT", "SHP_DRES", "SHOWSLEE", "SHOWDONQ", "SHOWFIRE",
                                                     "SHOWSWAN", "SHOWSYLP", "SHOWNUTC", "SHP_MARM", "SHP_FARY",
                                                     "SHP_BEE_", "SHP_FROU", "SHP_CLAS", "SHP_FLOW", "SHP_GOTH"};

bool IsBalletOutfit(int value) { return value >= 0 && value < BalletOutfitsCount; }

const char* GetOutfitDanceSuffix(int outfit) { return IsBalletOutfit(outfit) ? kOutfits[outfit].dance : nullptr; }
const char* GetOutfitHomeSuffix(int outfit) { return IsBalletOutfit(outfit) ? kOutfits[outfit].home : nullptr; }
int GetOutfitShopSlot(int outfit) { return IsBalletOutfit(outfit) ? kOutfits[outfit].shopSlot : -1; }

BalletOutfits GetOutfitOfShopSlot(int slot)
{
    // The test for a negative slot matters: -1 would otherwise match the training tight, the first
    // unsold row. Slot 3, for example, finds the bee outfit, number 10.
    for (int outfit = 0; outfit < BalletOutfitsCount; outfit++)
        if (slot >= 0 && kOutfits[outfit].shopSlot == slot)
            return static_cast<BalletOutfits>(outfit);
    return BalletOutfitsCount;
}
