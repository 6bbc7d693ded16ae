// The animated menu button of the training menu and the home: a button that slides between an
// outside and an inside position and fades as a whole, carrying add-ons that move and fade with
// it (pictures such as a medal or a frame, one label such as a "new" tag whose size pulses) and
// an optional blinking sprite. The owner drives it: it calls the move and fade steps each frame,
// sets the pulse time, and draws the add-ons after the screen with RenderAll.
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HNPicture.hpp"

class HFScreen;
class HFLabel;

class HNAdvanceButton : public HFButton
{
public:
    // The button text's buffer: longer texts are cut to one unit less.
    static constexpr unsigned kTextCapacity = 100;

    HNAdvanceButton() = default;
    // Takes the label add-on off the screen and deletes it, with the blinking sprite.
    ~HNAdvanceButton() override;

    void Update() override;
    // The button's colour, and the same tint on every picture add-on.
    void SetColor(Color color) override;

    void InitForSingleScreen(HFScreen* screen) { mScreen = screen; }
    void ChangeButtonText(const unsigned short* text);
    // The text of the ID; the ID is kept in mTextId.
    void ChangeButtonText(const char* textId);
    // One frame of the move towards the in or the out position.
    void MoveInOrOut(bool in);
    // A fade in from 0 or out from 255 at that speed (1.0: 300 alpha a second).
    void InitFade(bool in, float speed);
    // One frame of the fade.
    void FadeBySpeed();
    // The image's alpha has reached 255 or fallen below 1.
    bool IsFadeFinished() const;
    int GetAlpha() const;
    // Every add-on, the blinking sprite and both children take the alpha, keeping their colours.
    void SetAlpha(int alpha);
    // The button and its add-ons; the blinking sprite is drawn only with a visible button anyway.
    void SetAdvanceVisible(bool visible);
    // Back to a button at rest: speeds and extra as built, no move and no fade.
    void ResetVar();
    // A picture of the sprite centred at offset from the button, fitted into scale x scale.
    void AddButtonAddons(const char* sprite, zt_vector2d offset, float scale, bool visible, Color colour);
    // The button takes over the label, which its owner has put on the screen.
    void AddButtonAddons(HFLabel* label, zt_vector2d offset, bool visible);
    // The label add-on fades over the seconds, and every picture add-on from or to full alpha.
    void FadeAddons(bool in, float seconds);
    void RemoveAllAddons();
    // Moves the picture add-ons only.
    void MoveLabelAddons(zt_vector2d delta);
    // A blinking sprite of 120 x 20 centred at offset from the button (scale is not used).
    void AddFlashingSprite(const char* sprite, zt_vector2d offset, float scale, bool visible);
    void RemoveFlashing();
    // The time that drives the label add-on's pulse; its owner keeps it running.
    void IncrementLabelElapse(float t) { mLabelElapse = t; }
    // The add-ons and, unless mode is 8, the blinking sprite; nothing while the game is paused.
    void RenderAll(int mode);

    HFScreen* mScreen = nullptr; // the screen holding the button and its label add-on
    float mMoveSpeed = 300.0f;   // units a second of the move, and time factor of the fade
    unsigned short mTextBuffer[kTextCapacity] = {};
    zt_string mTextId; // the ID last given to ChangeButtonText
    int mButtonIndex = -1; // for the owner: the row, lesson or item the button stands for
    std::vector<HNPicture> mAddonPictures;
    std::vector<zt_vector2d> mAddonOffsets; // of each picture's centre from the button
    HFLabel* mLabelAddon = nullptr;          // owned
    zt_vector2d mLabelAddonOffset{0.0f, 0.0f};
    zt_vector2d mOutPosition{0.0f, 0.0f};
    zt_vector2d mInPosition{0.0f, 0.0f};
    float mMoveTotal = 0.0f; // distance of the running move plus mMoveExtra; 0 between moves
    float mMoveExtra = 5.0f;
    bool mIsMoving = false;
    bool mFadeIn = false;
    float mAlpha = 0.0f;
    float mFadeSpeed = 0.0f;
    bool mLabelFadeIn = false;
    float mLabelFadeLeft = 0.0f;
    float mLabelFadeDuration = 0.0f; // 0: no label fade runs
    float mLabelElapse = 0.0f;
    HNPicture* mFlashingSprite = nullptr; // owned
    float mFlashPhase = 0.0f;
    zt_vector2d mFlashOffset{0.0f, 0.0f};

private:
    // The add-ons follow the button to p; the blinking sprite goes with them when it is given.
    void PlaceAddons(zt_vector2d p);
    void PlaceFlashingSprite(zt_vector2d p);
    // This frame's step of a unit-per-second speed; 0 while the game is paused.
    float Step(float speed) const;
    // The label add-on's fade this frame; the label's alpha comes back.
    int FadeLabelAddon();
    void DeleteLabelAddon();
};
