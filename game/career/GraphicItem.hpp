// The thing the player looks at, clicks, turns or drags in an exam game: a card, a pose picture,
// a puzzle piece, a target silhouette or a flying pose. Two pictures drawn on one centre (the
// pose or piece, and a frame or card face behind it), the keys the games compare (a pose and a
// colour), a card flip in two halves, a straight flight with a spin, and an optional name label
// under it. The games keep their items by value in a vector; an item owns its label, which moves
// with the item and is never shared, so items move but are not copied.
#pragma once
#include <memory>

#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/Color.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HNPicture.hpp"

class GraphicItem
{
public:
    // A flip half lasts this long; a game starts a flip by setting the timer to it.
    static constexpr int kFlipHalf = 300; // milliseconds

    GraphicItem() = default;
    GraphicItem(GraphicItem&&) = default;
    GraphicItem& operator=(GraphicItem&&) = default;
    GraphicItem(const GraphicItem&) = delete;
    GraphicItem& operator=(const GraphicItem&) = delete;

    // The main picture's sprite at the item depth, the item hidden, both pictures opaque.
    void InitGraphic(zt_string main);
    // The second picture's sprite at the item depth too.
    void InitGraphic(zt_string main, zt_string second);

    // Operations on both pictures skip a picture without sprite.
    void SetPosition(zt_vector2d centre);
    void SetVisible(bool visible);
    void SetAlpha(int alpha);
    void SetZOrder(float z);
    void Scale(float scale);
    void ScaleX(float scale);
    void SetAngle(float radians);
    // The main picture's angle (else the second's) in radians; 0 without sprites.
    float GetAngle() const;
    // Tints the main picture, and the second one only while it is not fully transparent.
    void SetColors(Color color);
    // The frame's hit test when there is one, else the main picture's; false without sprites.
    bool IsPositionInsidePicture(zt_vector2d point);
    void Render();
    void Update();
    // Turns a card at once: a face-up card goes face down and hides its pose, and back.
    void Flip();
    // One frame of the animated flip.
    void UpdateFlip();
    // One frame of the flight from home to target and of the spin.
    void UpdateDisplacement();
    void StartMoving();
    // Back home, upright, shown and still, between two runs of a game.
    void Reset();
    // A label with the name's text under the frame, replacing any earlier one; nothing without
    // a name.
    void CreateNameLabel();
    HFLabel* GetLabel() const { return mLabel.get(); }

    int mID = 0;
    int mKey = -1; // a PoseList value
    zt_string mName;
    HNPicture mMainPicture;
    HNPicture mSecondPicture;
    zt_vector2d mHome{0.0f, 0.0f};
    zt_vector2d mTarget{0.0f, 0.0f};
    float mFlightDuration = 0.0f; // seconds
    float mSpinPeriod = 0.0f;     // seconds
    bool mFlag = false;           // each game says what it means
    int mFlipTimer = 0;           // milliseconds left of the flip half; <= 0 when not flipping
    bool mFlipFirstHalf = false;
    float mInitialAngle = 0.0f; // radians
    int mColor = -1;            // a PoseColor value
    float mFlightTimeLeft = 0.0f;
    float mSpinTimeLeft = 0.0f;
    int mSpinDirection = 1;

private:
    // The pictures that have a sprite.
    template <class F>
    void EachPicture(F f)
    {
        for (HNPicture* picture : {&mMainPicture, &mSecondPicture})
            if (picture->GetSprite() != nullptr)
                f(*picture);
    }

    std::unique_ptr<HFLabel> mLabel;
};
