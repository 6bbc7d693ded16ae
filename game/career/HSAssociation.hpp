// The exam game that matches poses with their names, on the place game: each target is a pose's
// silhouette in a square frame with the pose's name under it; the drawer holds the full pictures
// of the same poses at random angles. The player carries each picture onto its silhouette and
// turns it upright.
//
// Target i's key is its pose; piece P + m shows the pose of target m.
#pragma once
#include "game/career/HSPlaceGame.hpp"

class HSAssociation : public HSPlaceGame
{
public:
    // The game's folder is "<folder>/Association/".
    HSAssociation(DifficultyLevel difficulty, zt_string folder);

    std::vector<const char*> GetLocale() override { return {"BZBMG1_1", "BZBMG1_2"}; }
    void CreateItems() override;
    void ShuffleItems() override;
    // The targets' centres and the pieces' places in the open drawer, from the layout file.
    void LoadPositions(zt_string layout) override;
    // The invalid-action sound over a silhouette, the text box sound away from every one.
    void PlayInvalidActionSound() override;
};
