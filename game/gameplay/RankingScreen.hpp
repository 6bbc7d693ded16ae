// The result page shown after a training lesson or a show: the title, the counts of the note
// ratings and of the focus successes, the player's discipline and finesse gauges, the medal
// ribbon that lands with a stamp, on lessons first the medal the walkthrough asks for, and a
// bottom text box with the teacher's comment (after three help pages the first time). The owner
// builds the page once, fills it when the session is over, then calls Update and Render every
// frame while it is displayed; once the player has read the last text the screen makes the owner
// leave.
#pragma once
#include <vector>

#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/gameplay/Score.hpp"
#include "game/minigame/HSBottomZoneText.hpp"
#include "game/minigame/HSGameSwitch.hpp"
#include "game/minigame/HSMenuBase.hpp"
#include "game/progress/HSProfile.hpp"

enum RankingType : int
{
    RANKINGTYPE_TRAINING = 0,
    RANKINGTYPE_SHOW = 1
};

// How the screen makes its owner leave: the owner records the game state it is given as its next
// one and leaves through its menu base.
using RankingLeaveCallBack = void (*)(GameState next, void* owner);

class RankingScreen
{
public:
    static constexpr int kNotSet = -2147483647;

    explicit RankingScreen(RankingType type);
    // Frees the count texts, the text box and the labels it draws itself.
    ~RankingScreen();
    RankingScreen(const RankingScreen&) = delete;
    RankingScreen& operator=(const RankingScreen&) = delete;

    void CreateRankingPage(HFScreen& screen, HSMenuBase& menu, const char* titleTextId);
    void DisplayRanking(Medal medal, UnlockableLevel level, Score& score, bool showRequirement);
    void Update();
    void Render();
    void SetLeaveCallBack(RankingLeaveCallBack callback, void* owner);

    // The sprite of a medal's ribbon; null for none.
    static const char* GetMedalSprite(Medal medal);
    // The teacher's comment: by ranking type and medal.
    const char* GetMessageId() const;

    void DisplayRhythm();
    void DisplayFocus();
    void DisplayRibbon();
    void DisplayRequirementRibbon();
    void DisplayPemra();
    void DisplayLusel();
    void DisplayTutorial();
    void DisplayMessage();
    void DisplayFinesse();
    void DisplayDiscipline();
    void InitRewardScale();
    void UpdateRibbonArrival();
    void UpdateTimerRibbon();
    void EnterOrExitBottomBar(bool entering);
    void ProcessPlayerAction();

    RankingType mType;
    Medal mMedal = MEDAL_NONE;
    UnlockableLevel mLevel = LEVEL_RHYTHM_1;
    Score mScore;
    HFScreen* mScreen = nullptr; // not owned
    HNPicture mBackground;
    HNPicture mMedalRibbon;
    HNPicture mRequirementRibbon;
    HNPicture mPemraMiniFace;
    HNPicture mLuselMiniFace;
    HNPicture mDisciplineGauge;
    HNPicture mFinesseGauge;
    int mRequirementTimer = kNotSet; // ms
    int mArrivalTimer = kNotSet;     // ms
    bool mArrivalRunning = false;
    HSBottomZoneText* mTextBox = nullptr; // owned
    bool mDisplayed = false;
    std::vector<unsigned short*> mTexts; // owned
    std::vector<HFLabel*> mLabels;      // owned
    HSTextIdList* mTextList = nullptr;   // handed to the text box, then freed
    HNPicture mPemraFace;
    float mBarTime = 0.0f;
    HFLabel mTitle;
    HNPicture mVeil;
    bool mInputReady = false;

private:
    // A label of the result tables at row r; added to the screen or kept in mLabels.
    HFLabel* AddTableLabel(const char* name, const char* textId, float x, int row, float width, bool onScreen);
    // A count label showing the text, which the screen keeps until it is destroyed.
    void SetCountText(HFLabel* label, const zt_string& text);
    void DisplayGauge(HNPicture& gauge, const char* sprite, float points, float dx);
    // Starts the ribbon's landing; without a ribbon the page takes input at once.
    void StartArrivalOrAcceptInput();
    void CreateBackground();
    void CreateTitle(const char* titleTextId);
    void CreateAButton();
    void CreateVeil();

    RankingLeaveCallBack mLeaveCallBack = nullptr;
    void* mLeaveOwner = nullptr;
};
