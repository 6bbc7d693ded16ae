// The dance-session manager: it runs one training lesson or stage show from its session file.
// It builds the session's gameplay nodes and main rhythm game, the dancer and the other dancers,
// then steps a small state machine (intro camera flight, tutorial, main rhythm interleaved with
// the special gameplays, outro or failure), keeps the running average of the score and the
// player's two abilities with their icons, the show's warning and the white flash.
// One lives per mini-game: the mini-game base deletes it with the mini-game that used it.
#pragma once
#include <vector>

#include "engine/core/zt_singleton.hpp"
#include "engine/core/zt_string.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFTimer.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/gameplay/HSGamePlayBase.hpp"
#include "game/gameplay/HSGamePlayNodeBase.hpp"
#include "game/gameplay/HSTanzelineEntity.hpp"
#include "game/gameplay/HSTanzelineNPCManager.hpp"
#include "game/gameplay/HSTutorialScreen.hpp"
#include "game/gameplay/Score.hpp"
#include "game/minigame/HSGameSwitch.hpp"
#include "game/progress/BalletOutfits.hpp"

class HSGameState;
class HSGamePlayRhythm;

enum GamePlayManager_state : int
{
    GAMEPLAY_STATE_NONE = 0,
    GAMEPLAY_STATE_INTRO = 1,
    GAMEPLAY_STATE_TUTORIAL = 2,
    GAMEPLAY_STATE_MAIN_RHYTHM = 3,
    GAMEPLAY_STATE_SPECIAL = 4,
    GAMEPLAY_STATE_OUTRO = 5,
    GAMEPLAY_STATE_FAIL_OUTRO = 6,
    GAMEPLAY_STATE_FINAL_POSE = 7
};

enum Ability : int
{
    ABILITY_DISCIPLINE = 0,
    ABILITY_FINESSE = 1
};

class HSGamePlayManager : public zt_singleton<HSGamePlayManager>
{
public:
    HSGamePlayManager();
    ~HSGamePlayManager() override;
    HSGamePlayManager(const HSGamePlayManager&) = delete;
    HSGamePlayManager& operator=(const HSGamePlayManager&) = delete;

    // Nodes and gameplays have virtual destructors.
    static void DeleteNode(HSGamePlayNodeBase* node) { delete node; }
    static void DeleteGameplay(HSGamePlayBase* gameplay) { delete gameplay; }

    // Set-up, called by the owning mini-game.
    void PreInitTraining(SessionType type, int number);
    void Init(HSGameState* gameState, SessionType type, int number);
    void PrepareEntities();
    void Start();
    void Reset();
    void Reinit();
    void ReleaseEntities();

    // Every frame.
    void Update();
    void UpdateInput();
    void UpdateLogic();
    void Render();

    // State machine and session content.
    void SwitchGameState();
    void LoadTutorialInfos(zt_tfield* field);
    void CreateRythmGame(zt_tfield* field);
    void CreateGamePlayNodes(zt_tfield* field);
    static bool CompareNodeInitTime(const HSGamePlayNodeBase* a, const HSGamePlayNodeBase* b);
    void LoadNextGamePlayNode();
    static zt_string BuildDanceSessionPath(int number, SessionType type);
    static zt_string BuildGameSequenceRepertory(int number, SessionType type);
    static zt_string BuildGameSequenceFileName(int number, SessionType type);
    static zt_string GetCustomModelConfigFileName(BalletOutfits outfit);
    void DoIntro();
    void SetIntroCam(zt_vector3d initialOffset, zt_vector3d followed);
    void UpdateMainRhythm();
    void DoOutro();
    void DoFailOutro();
    void LaunchFailGame();

    // The dancer.
    HNEntity* GetTanzeline();
    HNEntity* GetPath();
    void PlaceTanzelleForSpecialGamePlay();
    void PlaceTanzelleForEndAnim();
    void PlaceTanzelleForRythm();
    void ResetPosTanzelle();
    void ResetTanzelleOrientation();

    // Abilities, warnings and the white flash.
    void ActivateAbility(Ability ability);
    bool IsAbilityAvailable();
    float GetDisciplineAbilityDuration(int level);
    static float GetFinesseAbilityDuration(int level);
    void ManageDisciplineAbility();
    void ManageFinesseAbility();
    void InitAbilityIcons();
    void DisplayAbilityIcon();
    void HideAbilityIcon();
    void DisplayAbilityIconUnavailable();
    void UpdateAbilityDisabled();
    void SetAbilityWarningFlash(bool on);
    void UpdateAbilityWarningFlash();
    void InitWarningIcon();
    void UpdateWarning();
    void ComputeNewWarningTime();
    void UpdateWarningAlpha();
    void InitWhiteFlash();
    void CheckToActivateWhiteFlash();

    // True when the current special gameplay's init time has come on the session timer.
    bool IsSpecialGamePlayDue();

    int mTutorialId;
    bool mIsFinished;
    bool mIsStarted;
    bool mSwitchRequested;
    GamePlayManager_state mState;
    HSGameState* mGameState = nullptr;
    HSGamePlayBase* mCurrentGamePlay = nullptr;
    HSTutorialScreen mTutorialScreen;
    std::vector<HSGamePlayNodeBase*> mNodes;
    std::vector<HSGamePlayNodeBase*>::iterator mNextNode;
    HFTimer mSessionTimer;
    Score mScore;
    bool mCameraMoving;
    bool mIsShow;
    float mAverage;
    float mPreviousAverage;
    HSGamePlayRhythm* mMainRhythm = nullptr;
    HSTanzelineEntity* mTanzeline = nullptr;
    HSTanzelineNPCManager mNPCManager;

    bool mFinesseActive;
    bool mDisciplineActive;
    bool mDisciplineAvailable;
    bool mFinesseAvailable;
    float mFinesseElapsed;
    float mFinesseDuration;
    float mDisciplineElapsed;
    float mDisciplineDuration;
    bool mWhiteFlashPending;
    bool mRedWarningFollows = true;
    HNPicture mWhiteFlash;
    HNPicture mPurpleWarning;
    HNPicture mRedWarning;
    float mWarningTime;     // ms
    float mWarningHalfTime; // ms
    bool mWarningFadingIn;
    HNPicture mAbilityIcon;
    HNPicture mDpad;
    HNPicture mCross;
    bool mAbilityFlashingUp;

    SessionType mSessionType;
    int mSessionNumber;
    int mBlockCounter; // exploding notes whose particles block the other notes

private:
    void RestartPlay();
    void ReleaseCurrentGamePlay();
    void StepState();
    void UpdateAverage();
    void EndFinalPose();
    bool CameraArrived();
    void LookAtDancer();
    void StopMainRhythmMusic();
    void EnterSpecialGamePlay();
    void LeaveIntro();
    void LeaveTutorial();
    void LeaveMainRhythm();
    void BackToMainRhythm();
    void LeaveSpecialGamePlay();
    void PlaceOnPath();
};
