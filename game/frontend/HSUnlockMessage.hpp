// The box that tells the player what the walkthrough rules have just unlocked: a small text box
// that slides in from the left over a darkened screen with an information or reward icon, waits
// for A, then fades out. Its owner (the world map, the training menu) makes one box per queued
// UnlockMessageInformation, updates the first one every frame, calls Exit on A while the box
// waits, and deletes it once it has finished.
#pragma once
#include "engine/core/zt_string.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/minigame/HSPageGenerator.hpp"
#include "game/progress/HSWalkthroughManager.hpp"

// The icon beside the text.
enum ImageType : int
{
    IMAGE_REWARD = 0,
    IMAGE_INFORMATION = 1
};

// Where the box is in its sequence.
enum UnlockMessageState : int
{
    UNLOCKMESSAGE_IDLE = 0, // before Enter, and when done
    UNLOCKMESSAGE_SLIDING_IN = 1,
    UNLOCKMESSAGE_WAITING = 2, // for A
    UNLOCKMESSAGE_FADING_OUT = 3
};

class HSUnlockMessage : public HSPageGenerator
{
public:
    // The place texts of the cutscene message, by UnlockableLocation 0 to 7.
    static constexpr int kLocationCount = 8;
    static constexpr const char* LOCATIONID[kLocationCount] = {"BROATHEA", "BOYSCHOO", "MUNITHEA", "COMMCENT",
                                                               "PARK____", "BRIDGE__", "HOME____", "DANCSCHO"};

    HSUnlockMessage();
    // Frees the text; the icon and the A prompt leave their screens.
    ~HSUnlockMessage() override;

    // The localized text of a message; an unknown type is reported and gives an empty text.
    static zt_string GetTextDependOnMessageInfo(UnlockMessageInformation info);
    // Lays the text out on the screen in as many lines as it needs (up to five; a longer text
    // shows none), hidden, with the darkening picture and the icon.
    void Init(HFScreen* screen, zt_string text);
    // Starts the slide; the screen receives the A prompt while the box waits.
    void Enter(HFScreen* screen);
    // Once a frame while the box is its owner's first.
    void Update();
    // Draws the darkening picture.
    void Render();
    // The player pressed A: the box leaves. Ignored unless the box is waiting for it.
    void Exit();
    // The icon, the text and the background shown or hidden.
    void SetVisible(bool visible);
    // Reward for the outfit and book page messages, information for the others.
    static ImageType GetImageType(int type);
    void SetImageDependOnType(ImageType type);
    // Lines narrower than the box are centred on the screen.
    void CenterText();
    // The text and the background moved across by dx at once.
    void Move(float dx);
    // The text and the background start off the left edge and slide to their places.
    void MoveIn();
    // The icon's alpha follows the background from off the screen (0) to its place (255).
    void FadeImageWithMovementLeft();
    // One step of the fade-out of the text, the background and the icon.
    void FadeOut();
    // The step that follows the work of the current state.
    void SwitchGameState();
    void CreateAButton();
    void RemoveAButton();
    void Reset() override;

    HNPicture mFadePicture;             // full-screen darkening
    unsigned short* mText = nullptr;    // owned
    HFScreen* mButtonScreen = nullptr;  // carries the A prompt while the box waits
    HFImage* mIcon = nullptr;           // on the screen; owned
    UnlockMessageState mState = UNLOCKMESSAGE_IDLE;
    bool mWaitingForPlayer = false;     // waiting for A, or done
    bool mFinished = false;             // gone; the owner deletes the box
    bool mAdvance = false;              // the state's work is over
    bool mFrozen = false;               // the slide stopped by the game's pause
    float mTextAlpha = 0.0f;

private:
    void SetLayout();
    // The lines of the box for a text of that width: as many as the width needs, or as the
    // wrapped text needs when that is more, up to five; none for a text of five lines' width.
    unsigned LinesFor(float width) const;
    unsigned WrappedLines() const;
    void CreateIcon();
    // The labels and the background stop their slide while the game is paused, and go on after.
    void FreezeWhilePaused();
    void SetTranslating(bool translating);
    void SetLabelsAlpha(int alpha);
    void DeleteIcon();

    HFImage* mAButton = nullptr;      // on mButtonScreen while the box waits
    HFLabel* mAButtonLabel = nullptr; // on mButtonScreen while the box waits
};
