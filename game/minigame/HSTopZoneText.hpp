// The title band at the top of a menu: a picture that slides down from above the screen and back
// up, with a title label named "Title" on each screen it serves. The owner gives the band its
// sprite, its start position and its two end positions, calls MoveInAndOut every frame while the
// band should move and reads mArrived; the band carries its labels along, keeps them aligned and
// changes their text.
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HNPicture.hpp"

class HFScreen;
class HFLabel;

class HSTopZoneText : public HNPicture
{
public:
    HSTopZoneText() = default;
    // The labels stay on their screens, which own them.
    ~HSTopZoneText() override = default;

    // The band's sprite, as wide as the screen (the sprite set's sprite itself is widened, so
    // every band of that name spans the screen).
    void SetSpriteAcrossScreen(const char* name);

    // Serves the screens: a title label on each, centred on the screen across and on half the
    // out position's y down.
    void Init(HFScreen** screens, unsigned count);
    // Serves one screen: its title label at the alignment x, centred on the band at its out
    // position. Every caller passes a count of 1.
    void InitForSingleScreen(HFScreen* screen, unsigned count);
    // Every title shows the text of the ID, aligned again.
    void UpdateText(zt_string textId);
    // The x the titles are aligned on: centred on it between 50 and 205, left of it below 50,
    // right of it above 205.
    void SetLabelScreenAlignment(float x);
    // One frame of the move towards the in or the out position.
    void MoveInAndOut(bool in);
    // Shows or hides the band, and the title of that screen by its alpha.
    virtual void SetVisible(HFScreen* screen, bool visible);

    std::vector<HFScreen*> mScreens; // not owned
    zt_vector2d mOutPosition{0.0f, 0.0f};
    zt_vector2d mInPosition{0.0f, 0.0f};
    float mMoveExtra = 5.0f;   // added to the distance of a move as it starts
    float mMoveSpeed = 210.0f; // screen units per second
    float mMoveTotal = 0.0f;   // distance of the running move plus mMoveExtra; 0 between moves
    float mLabelAlignX = 128.0f;
    bool mArrived = false;

private:
    // A new title label on the screen, at (x, y) less half its size.
    HFLabel* AddTitle(HFScreen* screen, float x, float y);
    static HFLabel* Title(HFScreen* screen);
    void Align(HFLabel* title) const;
};
