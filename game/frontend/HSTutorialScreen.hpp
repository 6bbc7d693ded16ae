// The tutorial shown over a dance session before its play. The session waits while the tutorial
// is open (its state is not 0) and until it has set the session's tutorial id back to -1.
// The tutorial pages themselves are not built yet: a tutorial opens and closes at once, as if
// the player had pressed the last page's arrow, so a session never waits on it.
#pragma once
#include "game/framework/HFScreen.hpp"

enum TutorialState : int
{
    TUTORIAL_HIDDEN = 0,
    TUTORIAL_ENTERING = 1,
    TUTORIAL_SHOWN = 2,
    TUTORIAL_LEAVING = 3
};

class HSTutorialScreen : public HFObject
{
public:
    HSTutorialScreen() = default;
    virtual ~HSTutorialScreen() = default;

    void Init(HFScreen* screen, bool inMenu, int tutorialId);
    void Enter();
    void Exit();
    void Update();
    void Render();
    virtual void Reset();

    TutorialState mTutorialState = TUTORIAL_HIDDEN;
    bool mSavedCursorVisible = false;
    bool mInMenu = false;
    int mTutorialId = -1;
    HFScreen* mScreen = nullptr;
};
