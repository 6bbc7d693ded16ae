// The mini-game of one training lesson: a rhythm, balance, spin or finesse-pose lesson chosen in
// the training menu. It loads the lesson's sounds, lets the dance-session manager run the
// session, and once the session is over adds its score to its own, stores the final score in the
// current profile (which keeps the best one and saves) and shows the ranking page. From the
// ranking page, and from the pause page, the game goes back to the training menu.
#pragma once
#include "engine/core/zt_string.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFWidget.hpp"
#include "game/frontend/HSGameState.hpp"
#include "game/frontend/HSMenuBase.hpp"
#include "game/frontend/HSProfile.hpp"
#include "game/frontend/HSTanzeline.hpp"
#include "game/gameplay/HSAbilityParticle.hpp"
#include "game/gameplay/RankingScreen.hpp"
#include "game/gameplay/Score.hpp"

class HFScreen;

enum TrainingPhase : int
{
    TRAININGPHASE_PLAY = 0,
    TRAININGPHASE_RANKING = 1
};

class HSTrainingInGame : public HSGameState, public HSMenuBase
{
public:
    // The pause buttons in mPauseButtons.
    static constexpr int kResumeButton = 0;
    static constexpr int kReturnButton = 1;

    HSTrainingInGame(HFMiniGame::ePlayerConf conf, SessionType kind, int lesson);
    // The dancers go, and the memory the lesson kept is reported.
    ~HSTrainingInGame() override;

    // The level, the lesson's sounds, the dancer in the profile's outfit, then the level of the
    // profile that the lesson scores.
    void Load() override;
    // The pause screen, the play and ranking pages, the ability stars; the play page shown.
    void CreateGUIScreen() override;
    // The camera placed before the dancer, then the session started.
    void Start() override;
    // The session while it plays, the camera and the ranking page after it.
    void Update() override;
    void Render() override;
    // Not while the ranking page or the session's tutorial is shown.
    int GetPausableMinigame() override;
    // While the main rhythm game or a special gameplay runs.
    int GetReturnInPauseAfterHomeMenu() override;
    void CreatePauseMenu() override;
    void SetObjectMenuVisible(bool visible) override;
    // Names the next game state, with the lesson, and quits the level.
    void ExitToMiniGame() override;

    // The profile's level of the lesson; a lesson outside its kind's range, or an unknown kind,
    // leaves it at 0 with a developer message.
    void SetLevel();
    // The lesson's folder of session files: "./config/GameSequence/Training/Rhythm/Rhythm03/"
    // for rhythm lesson 3.
    zt_string BuildTrainingRepertory() const;
    // The text ID of the lesson's title; "DEFAULT_" outside the titles of the lesson kinds.
    const char* GetTrainingName() const;
    void SetScore(const Score& score) { mScore += score; }
    void DisplayRanking();
    // The session's score added, the final score stored in the profile, the ranking page shown.
    void ProcessTransitionFromStatePlayToDebriefing();
    void ManagePause(bool paused);

    static int OnButtonPauseCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    // The ranking page has been read: the next game state is the one it names.
    static void OnRankingLeave(GameState next, void* owner);

    TrainingPhase mPhase = TRAININGPHASE_PLAY;
    HFScreen* mPlayPage = nullptr;    // "PlayPage", owned by the screen manager
    HFScreen* mRankingPage = nullptr; // "Ranking", owned by the screen manager
    HFScreen* mSavedScreen = nullptr; // the screen shown before the pause
    GameState mNextGameState = GAMESTATE_TRAINING_MENU;
    Score mScore;
    float mFinalScore = 0.0f; // 0 to 100
    RankingScreen mRanking{RANKINGTYPE_TRAINING};
    UnlockableLevel mLevel = LEVEL_NO_RHYTHM;
    SessionType mKind;
    int mLesson; // from 1
    HSAbilityParticle mAbilityParticles;
    unsigned int mStartMemory; // engine memory in use when the lesson was made

private:
    void CreateStatePlayPage();
    void CreateRankingPage();
    void InitBackGroundPicture();
    void CreatePauseButton(int index, const char* name, const char* textId, float x, float y);
    // The return button goes under the resume button, both centred on the screen.
    void PlacePauseButtons();
    bool TutorialShown() const;
    // The pause title joins or leaves the current screen, which is not the pause screen.
    void ShowPauseTitleOnCurrentScreen(bool visible);
};
