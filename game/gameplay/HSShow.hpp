// The mini-game of a stage show, shows 1 to 6: the dance-session manager on stage between two
// curtains that open at the start and close at the end, the show's title over a frame for a few
// seconds, and a pause page. When the session is over a failed show offers a retry; otherwise the
// final score goes into the profile and the ranking page follows. After the ranking, and from the
// retry and pause pages, the game goes to the world map.
#pragma once
#include "game/framework/HNPicture.hpp"
#include "game/gameplay/HSDanceSessionGame.hpp"

class HFLabel;
class HNEntity;
class HSShow;

namespace Show
{
// The session plays until the manager says it is finished; then the debriefing follows.
class StatePlay : public HSMiniGameState
{
public:
    explicit StatePlay(HSShow& show);
    // The session started, the pointer's star trail and the pointer off.
    void EnterMiniGameState() override;
    void UpdateLogic() override;
    void Render() override;

private:
    HSShow& mShow;
};

// A failed show offers the retry page; otherwise the score is stored and the ranking shown.
class Debriefing : public HSMiniGameState
{
public:
    explicit Debriefing(HSShow& show);
    void EnterMiniGameState() override;

private:
    HSShow& mShow;
};
} // namespace Show

class HSShow : public HSDanceSessionGame
{
public:
    // Seconds the title stays once its frame has faded in, and the fades.
    static constexpr float kTitleFadeIn = 4.0f;
    static constexpr float kTitleStay = 3.0f;
    static constexpr float kTitleFadeOut = 0.4f;

    HSShow(HFMiniGame::ePlayerConf conf, int show);
    // The curtains go with the show.
    ~HSShow() override;

    // The level, the show's session and its two curtains.
    void Load() override;
    // The pause screen, the play, retry and ranking pages; the play page shown.
    void CreateGUIScreen() override;
    // The session started, the curtains opening.
    void Start() override;
    // The session unless paused, the title, the curtains closing once at the session's end, and
    // the ranking page.
    void Update() override;
    void Render() override;
    // Not while the ranking page or the session's tutorial is shown.
    int GetPausableMinigame() override;
    void SetObjectMenuVisible(bool visible) override;

    // The profile's level of the show; a number outside 1 to 6 leaves it at 0 with a developer
    // message.
    void SetLevel();
    // The ranking page's title: the show of the profile's chapter, or this show's own outside
    // chapters 1 to 6.
    const char* GetRankingTitle() const;
    // The title text of the show; "DEFAULT_" for a number outside 1 to 6.
    const char* GetShowTitle() const;
    // The session's score added and the debriefing next.
    void EndSession();
    // A failed session offers the retry page; otherwise the score is stored and ranked.
    void Debrief();

    static int OnRestartGameButtonCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);
    static int OnExitGameButtonCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data);

    int mShowNumber;
    HFScreen* mRetryPage = nullptr; // "Retry", owned by the screen manager
    bool mCursorWasVisible = false; // the pointer's look while the pause page is open
    bool mCursorWasEnabled = false;
    HFLabel* mTitleLabel = nullptr; // on the play page
    HNPicture mTitleFrame;
    float mTitleTime = 0.0f; // tenths of a second since the frame faded in
    bool mTitlePending = true;
    HNEntity* mRightCurtain = nullptr; // owned
    HNEntity* mLeftCurtain = nullptr;  // owned
    bool mCurtainsClosed = false;

private:
    void CreateTitle();
    void CreateRetryPage();
    void FadeInAndOutTitle();
    // Index of a curtain move among the curtains' animations; the next one holds its end.
    enum CurtainMove
    {
        CURTAINS_OPENING = 0,
        CURTAINS_CLOSING = 2
    };
    // Both curtains play the move, then hold its end.
    void PlayCurtains(CurtainMove move);
};
