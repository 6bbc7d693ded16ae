// The text box that slides up from the bottom edge of the screen: a page generator with a fixed
// layout whose background moves in and out with an eased motion and a fade. Its owner drives it
// once a frame with Update, reads its state, and turns its pages (GoToNextPage).
#pragma once
#include "game/frontend/HSPageGenerator.hpp"

enum BottomZoneState : int
{
    BOTTOMZONE_HIDDEN = 0,
    BOTTOMZONE_ENTERING = 1,
    BOTTOMZONE_TYPING = 2,
    BOTTOMZONE_SHOWN = 3,
    BOTTOMZONE_LEAVING = 4
};

class HSBottomZoneText : public HSPageGenerator
{
public:
    HSBottomZoneText();
    ~HSBottomZoneText() override;

    // Builds the page on the screen (when given) and lays out the texts, hidden. In one-text-
    // per-page mode each ID becomes a page of its own.
    void Init(HFScreen* screen, HSTextIdList* textIds, bool typewriter);
    // The box starts below the screen and moves in.
    void Enter();
    void Exit();
    void Update();
    // False when there is no further page or text; true when the next one is in the labels.
    bool GoToNextPage();
    void UpdateWithNewText(HSTextIdList* textIds, bool);
    void Reset() override;

    BottomZoneState mState = BOTTOMZONE_HIDDEN;
    bool mStepDone = false;
    bool mTypewriter = false;
    unsigned mCurrentText = 0;
    bool mOneTextPerPage = false;
    HSTextIdList* mTextIds = nullptr; // owned

private:
    void SetLayout();
    void AdvanceState();
    // Moves the box one step in or out and fades its background; true on arrival.
    bool MoveAndFade(bool in);
};
