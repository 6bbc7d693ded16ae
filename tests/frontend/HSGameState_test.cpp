// The game state's sub-states: entered at the end of the update after they are set, run each
// frame, switched with the old one deleted, and owned to the end.
#include "game/minigame/HSGameState.hpp"

#include "tests/framework/zt_screentest.hpp"
#include "tests/frontend/zt_frontendtest.hpp"

#include <string>

namespace {

// The empty overrides add nothing of their own to a frame, so the journal shows only what the
// sub-states write.
class zt_testgamestate : public HSGameState
{
public:
    zt_testgamestate() : HSGameState(PLAYERCONF_SINGLE) {}
    void Load() override {}
    void Start() override {}
    void CreatePauseMenu() override {}
    void SetObjectMenuVisible(bool) override {}
};

class HSGameStateTest : public ZtScreenTest
{
protected:
    void SetUp() override
    {
        ZtScreenTest::SetUp();
        game = new zt_testgamestate;
    }
    void TearDown() override
    {
        zt_endminigame(game);
        ZtScreenTest::TearDown();
    }
    // Each state writes to the fixture's journal through a pointer, so the game that owns the
    // states has to be ended in TearDown, while the journal still exists.
    zt_recordingstate* state(const char* name) { return new zt_recordingstate(*game, &journal, name); }
    std::string frame()
    {
        // Clearing first limits the result to one update and one render; whatever a setter wrote
        // between frames must be read before this call.
        journal.clear();
        game->Update();
        game->Render();
        return journal;
    }

    zt_testgamestate* game = nullptr;
    std::string journal;
};

TEST_F(HSGameStateTest, ASubStateIsEnteredAtTheEndOfTheUpdateAndThenRunEachFrame)
{
    EXPECT_EQ(frame(), "");
    game->SetNewNextMiniGameState(state("A"));
    // A is entered after the input and logic steps, so its first frame has only the render.
    EXPECT_EQ(frame(), "enter A render A ");
    EXPECT_EQ(frame(), "input A logic A render A ");
    game->SetNewNextMiniGameState(state("B"));
    // The outgoing state still gets its input and logic, and is deleted before B is entered.
    EXPECT_EQ(frame(), "input A logic A leave A delete A enter B render B ");
    game->SetNewNextMiniGameState(nullptr);
    // Null counts as a request too: B is left and nothing replaces it.
    EXPECT_EQ(frame(), "input B logic B leave B delete B ");
    EXPECT_EQ(game->mCurrentState, nullptr);
    EXPECT_EQ(frame(), "");
}

TEST_F(HSGameStateTest, OnlyTheLastStateSetInAFrameIsEntered)
{
    game->SetNewNextMiniGameState(state("A"));
    frame();
    journal.clear();
    game->SetNewNextMiniGameState(state("B"));
    game->SetNewNextMiniGameState(state("C"));
    // The second set deletes the pending B at once, with no "leave" because B was never entered.
    EXPECT_EQ(journal, "delete B ");
    EXPECT_EQ(frame(), "input A logic A leave A delete A enter C render C ");
}

// Setting the current state, or the pending one again, deletes nothing and switches nothing.
TEST_F(HSGameStateTest, SettingAStateAlreadyHeldKeepsIt)
{
    zt_recordingstate* a = state("A");
    game->SetNewNextMiniGameState(a);
    game->SetNewNextMiniGameState(a);
    EXPECT_EQ(frame(), "enter A render A ");
    game->SetNewNextMiniGameState(state("B"));
    journal.clear();
    // Choosing the current state again cancels the pending B, and A runs on without a second
    // "enter".
    game->SetNewNextMiniGameState(a);
    EXPECT_EQ(journal, "delete B ");
    EXPECT_EQ(frame(), "input A logic A render A ");
    EXPECT_EQ(game->mCurrentState, a);
}

TEST_F(HSGameStateTest, DeletingTheGameStateDeletesTheCurrentAndThePendingState)
{
    game->SetNewNextMiniGameState(state("A"));
    frame();
    game->SetNewNextMiniGameState(state("B"));
    // The journal still holds the text of A's first frame.
    journal.clear();
    zt_endminigame(game);
    // The pending state goes first, and A is deleted without a "leave".
    EXPECT_EQ(journal, "delete B delete A ");
}

} // namespace
