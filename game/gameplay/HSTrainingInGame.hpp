// The mini-game of one training lesson: a rhythm, balance, spin or finesse-pose lesson chosen in
// the training menu. It loads the lesson's sounds, lets the dance-session manager run the
// session, and once the session is over adds its score to its own, stores the final score in the
// current profile (which keeps the best one and saves) and shows the ranking page. From the
// ranking page, and from the pause page, the game goes back to the training menu.
#pragma once
#include "game/gameplay/HSDanceSessionGame.hpp"

enum TrainingPhase : int
{
    TRAININGPHASE_PLAY = 0,
    TRAININGPHASE_RANKING = 1
};

class HSTrainingInGame : public HSDanceSessionGame
{
public:
    HSTrainingInGame(HFMiniGame::ePlayerConf conf, SessionType kind, int lesson);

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
    void SetObjectMenuVisible(bool visible) override;

    // The profile's level of the lesson; a lesson outside its kind's range, or an unknown kind,
    // leaves it at 0 with a developer message.
    void SetLevel();
    // The lesson's folder of session files: "./config/GameSequence/Training/Rhythm/Rhythm03/"
    // for rhythm lesson 3.
    zt_string BuildTrainingRepertory() const;
    // The text ID of the lesson's title; "DEFAULT_" outside the titles of the lesson kinds.
    const char* GetTrainingName() const;
    // The session's score added, the final score stored in the profile, the ranking page shown.
    void ProcessTransitionFromStatePlayToDebriefing();

    TrainingPhase mPhase = TRAININGPHASE_PLAY;
    SessionType mKind;
    int mLesson; // from 1

private:
    // The pause title joins or leaves the current screen, which is not the pause screen.
    void ShowPauseTitleOnCurrentScreen(bool visible);
};
