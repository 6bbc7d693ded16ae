// The text box that slides up from the bottom edge of the screen: a page generator with a fixed
// layout whose background moves in and out with an eased motion and a fade, and an optional
// typewriter that reveals each line character by character, inline pictures appearing as the
// typed text reaches them. Its owner drives it once a frame with Update, reads its state,
// completes the typing or turns the pages (GoToNextPage) on a button press.
#pragma once
#include "game/minigame/HSPageGenerator.hpp"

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
    // The typewriter ends at once: the whole page and its pictures are shown, and the next Update
    // advances the state (a shown box then leaves).
    void CompleteTyping();
    // False when there is no further page or text; true when the next one is in the labels.
    bool GoToNextPage();
    void UpdateWithNewText(HSTextIdList* textIds, bool);
    void Reset() override;

    // The typed part of the current line while a page is typed; null otherwise.
    unsigned short* mTypingBuffer = nullptr; // owned, kLineCapacity units
    float mTypeCredit = 0.0f;                // characters earned and not typed yet
    unsigned mTypedLine = 0;                 // row of the page being typed
    unsigned mTypedChars = 0;                // characters of that row typed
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
    // The page's labels and pictures hidden and an empty typing buffer.
    void InitTyping();
    // One step of the typewriter; true when the page is typed.
    bool Type();
    // The line's label shows the typed characters; the pictures they have reached appear.
    void ShowTypedPart(unsigned row);
    // The line's label shows the whole line, with all its pictures.
    void ShowWholeLine(unsigned row);
    void FreeTypingBuffer();
    // Typing restarts on a new page of a shown box.
    void RetypeWhenShown();
    // The page under which the pictures of the shown page are filed: each text of a one-text-per-
    // page box is laid out on its own, from page 0.
    unsigned IconPage() const { return mOneTextPerPage ? 0 : mCurrentText; }
};
