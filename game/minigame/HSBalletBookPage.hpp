// One entry of the ballet book in the dancer's home: a long text laid out in pages of ten lines
// inside a large box that grows from the middle of the screen, blue and see-through, with the
// page number under it. The owner enters and leaves the page, drives it once a frame with
// Update and turns its pages forward and back.
#pragma once
#include "game/framework/HFLabel.hpp"
#include "game/minigame/HSPageGenerator.hpp"

enum BookPageState : int
{
    BOOKPAGE_HIDDEN = 0,
    BOOKPAGE_ENTERING = 1, // the box grows, then the text fades in
    BOOKPAGE_SHOWN = 2,
    BOOKPAGE_LEAVING = 3 // the text fades out, then the box shrinks
};

class HSBalletBookPage : public HSPageGenerator
{
public:
    HSBalletBookPage();
    // Takes the page counter off the screen and frees it with its text.
    ~HSBalletBookPage() override;

    // Builds the page and its counter on the screen (when given), lays out the texts of the IDs
    // and shows the first page of them, hidden.
    void Init(HFScreen* screen, HSTextIdList* textIds);
    void Enter();
    void Exit();
    void Update();
    // False at the last page; true when the next page is in the labels.
    bool GoToNextPage();
    // False at the first page; true when the previous page is in the labels.
    bool GoToPreviousPage();
    // Another entry's texts from its first page, hidden; the page number stays.
    void UpdateWithNewText(HSTextIdList* textIds);
    // Back to the first page, page number 1, hidden.
    void ResetPage();
    void Reset() override;

    BookPageState mState = BOOKPAGE_HIDDEN;
    int mStepDone = 0;                      // the state's work is over
    HFLabel* mPageCounter = nullptr;        // owned
    int mFirstPageMark = 0;                 // 1 from Init and ResetPage on
    unsigned mPageIndex = 0;                // the shown page, under which its icons are filed
    int mPageNumber = 0;                    // the counter's number, 1 for the first page
    unsigned short* mPageNumberText = nullptr; // owned
    bool mScaledOut = false;                // the box has shrunk away
    bool mScaledIn = false;                 // the box has its full size
    float mTextAlpha = 0.0f;

private:
    void SetLayout();
    void CreatePageCounter();
    void DeletePageCounter();
    void AdvanceState();
    // The animation step of this frame; 0 while the game is paused.
    static float Step();
    void ScaleIn();
    // The box grows (in) or shrinks by one step about the screen's middle, its alpha with it.
    void ScaleFromMiddleAndFade(bool in);
    // The box of that size, centred on the screen.
    void Resize(float width, float height);
    void FadeTextIn();
    void FadeTextOut();
    void ScaleOut();
    // The page text and the counter take the text alpha.
    void ApplyTextAlpha();
    // The counter shows the page number under the box, or off the screen while hidden.
    void UpdatePageCounterLabel();
};
