// The card memory of the exams: the cards start face down; the player turns two with the pointer
// and A. A matching pair stays face up with a confetti burst; a wrong pair turns back 400 ms
// after both cards have turned. The game is won when every pair is found.
#pragma once
#include "game/career/HSMatchGame.hpp"

class HSMemory : public HSMatchGame
{
public:
    static constexpr int kWrongPairDelay = 400; // milliseconds

    // The game's folder is "<folder>/Memory/".
    HSMemory(DifficultyLevel difficulty, zt_string folder);

    // Every card face down and ready to be picked, then the deal.
    void Start(float sharedTime) override;
    void Restart() override;
    void Update() override;
    void UpdateInput() override;
    // No sound: both cards wait, then turn back.
    void ProcessInvalidPair() override;

    // Starts turning a card that is ready to be picked.
    void FlipCard(int item);

    int mWrongPairDelay = 0; // milliseconds

private:
    // The first card under the pointer, in item order; -1 for none.
    int GetCardUnderPointer();
};
