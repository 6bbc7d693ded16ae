// The dancer's fifteen outfits, the names that go with each of them in files and texts, and what
// the player's profile keeps for each of them. Both are stored as 32-bit integers in the save
// file, so their type is int: a value read from a save holds whatever was written until the
// reader checks it.
#pragma once

enum BalletOutfits : int
{
    TrainingTight = 0,
    TrainingDress = 1,
    SleepingBeauty = 2,
    DonQuixote = 3,
    Firebird = 4,
    Swanlake = 5,
    Sylphide = 6,
    Nutcracker = 7,
    Mermaid = 8,
    Fairy = 9,
    Bee = 10,
    Fluffy = 11,
    Classic = 12,
    Flower = 13,
    Gothic = 14,
    BalletOutfitsCount = 15
};

// Where an outfit stands for one player. An outfit only ever moves up: the walkthrough puts a
// locked one in the shop or gives it, the shop sells an offered one.
enum OutfitStatus : int
{
    OUTFIT_LOCKED = 0,
    OUTFIT_IN_SHOP = 1,
    OUTFIT_OWNED = 2
};

// The shop sells outfits 1 and 8 to 14, in this many slots.
constexpr int kOutfitShopSlotCount = 8;

// The title text ID of each outfit; the costumes of the shows use the shows' titles.
extern const char* const MODELSLOCAL[BalletOutfitsCount];

bool IsBalletOutfit(int value);
// What follows "character" in the dancer's model file of a lesson or show
// ("_TrainingTight.cfg"), and what follows "tanzellehome_" in her model file at home
// ("tight.cfg"); null for a value outside the outfits, which each reader replaces by its own
// fallback.
const char* GetOutfitDanceSuffix(int outfit);
const char* GetOutfitHomeSuffix(int outfit);
// The outfit's place in the shop's carousel and cost table; -1 for an outfit the shop does not
// sell or a value outside the outfits.
int GetOutfitShopSlot(int outfit);
// The outfit of a shop slot; BalletOutfitsCount for a slot outside the shop.
BalletOutfits GetOutfitOfShopSlot(int slot);

// Statuses as the home and the shop read them: only the exact values count.
inline bool IsOutfitOwned(int status) { return status == OUTFIT_OWNED; }
inline bool IsOutfitOffered(int status) { return status == OUTFIT_IN_SHOP; }
