// The dancer's fifteen outfits, and what the player's profile keeps for each of them. Both are
// stored as 32-bit integers in the save file, so their type is int: a value read from a save
// holds whatever was written until the reader checks it.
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

// Where an outfit stands for one player.
enum OutfitStatus : int
{
    OUTFIT_LOCKED = 0,
    OUTFIT_IN_SHOP = 1,
    OUTFIT_OWNED = 2
};
