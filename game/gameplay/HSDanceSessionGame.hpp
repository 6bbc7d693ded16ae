// What the two mini-games of a dance session share, a training lesson and a stage show: the play
// page with the trainer's hint, the ability stars, the session's score summed up and stored in
// the profile when the session is over, the ranking page, and the pause page with a resume button
// and a button that leaves for the game state the mini-game returns to.
#pragma once
#include "engine/core/zt_string.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFWidget.hpp"
#include "game/gameplay/HSAbilityParticle.hpp"
#include "game/gameplay/RankingScreen.hpp"
#include "game/gameplay/Score.hpp"
#include "game/minigame/HSGameState.hpp"
#include "game/minigame/HSGameSwitch.hpp"
#include "game/minigame/HSMenuBase.hpp"
#include "game/progress/HSProfile.hpp"

class HFScreen;

// The names and the text of the pause page's buttons and the game state its return button leaves
// for.
struct tsessionpause
{
    const char* resumeName;
    const char* returnName;
    const char* returnTextId;
    GameState returnState;
};

class HSDanceSessionGame : public HSGameState, public HSMenuBase
{
public:
    // The pause buttons in mPauseButtons.
    static constexpr int kResumeButton = 0;
    static constexpr int kReturnButton = 1;
    // The title of a lesson or show that has none.
    static constexpr const char* kNoTitle = "DEFAULT_";

    // The ranking page of that type; the memory report under that label.
    HSDanceSessionGame(HFMiniGame::ePlayerConf conf, RankingType ranking, const tsessionpause& pause,
                       const char* memoryLabel);
    // The dancers go, and the memory the mini-game kept is reported.
    ~HSDanceSessionGame() override;

    // While the main rhythm game or a special gameplay runs.
    int GetReturnInPauseAfterHomeMenu() override;
    // The resume button and, below it, the return button, both centred.
    void CreatePauseMenu() override;
    // Names the next game state, with the session it keeps, and quits the level.
    void ExitToMiniGame() override;

    void SetScore(const Score& score) { mScore += score; }
    // The final score stored in the current profile (which keeps the better one and saves) and
    // the ranking page shown with its medal.
    void RecordScoreAndShowRanking(bool showRequirement);
    // The pause page opened over the current screen, or closed and the screen given back; the
    // return button is left off while the session's tutorial shows.
    void ManagePause(bool paused);
    bool TutorialShown() const;

    // A through the pointer or on the button the D-pad focus rests on: the buttons' only key.
    static bool IsAButton(HFInput::eButtons button);
    static int OnButtonPauseCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    // The ranking page has been read: the next game state is the one it names.
    static void OnRankingLeave(GameState next, void* owner);

    HFScreen* mPlayPage = nullptr;    // "PlayPage", owned by the screen manager
    HFScreen* mRankingPage = nullptr; // "Ranking", owned by the screen manager
    HFScreen* mSavedScreen = nullptr; // the screen shown before the pause
    GameState mNextGameState;
    SessionType mNextSessionType = SESSIONTYPE_NONE; // handed on with the next game state
    int mNextSessionNumber = -1;
    Score mScore;
    float mFinalScore = 0.0f; // 0 to 100
    RankingScreen mRanking;
    UnlockableLevel mLevel = LEVEL_NO_RHYTHM;
    HSAbilityParticle mAbilityParticles;

protected:
    // "PlayPage" with the trainer's hint waiting off the screen.
    void CreateStatePlayPage();
    // The ranking page under its title.
    void CreateRankingPage(const char* titleTextId);
    void InitBackGroundPicture();
    // The pointer shown and its star trail on, for the pages that follow the session.
    void ShowPointerForPages();

private:
    void CreatePauseButton(int index, const char* name, const char* textId, float x, float y);
    // The return button was pressed outside the console's own pause.
    void Return();

    tsessionpause mPause;
    const char* mMemoryLabel;
    unsigned int mStartMemory; // engine memory in use when the mini-game was made
};
