// A nervous particle, thrown out by an exploding note that was not hit perfectly. It flies from
// the note towards the middle of the screen for one second, turning from white to red, then
// blinks ever faster between light red and white and bursts into a small firework: when the
// player hits it (A held or released on it) or by itself some six and a half seconds after it was
// thrown. It is finished once the fade-out of its burst is over. Its note owns it, updates it
// once a frame and draws it; the rhythm gameplay gives it the pointer focus and the A button.
#pragma once
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HFSprite.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/gameplay/NoteRating.hpp"

class HSExplodingNoteParticle : public HNPicture
{
public:
    // Seconds of the flight away from the note, and of the blinking that follows it.
    static constexpr float kFlightTime = 1.0f;
    static constexpr float kBlinkTime = 5.5f;
    // Upper bound of the random lengthening of the blinking, in seconds.
    static constexpr float kMaxExtraDelay = 0.75f;

    // position: where the picture's top-left corner starts; index and count: its rank in its
    // burst and the burst's size; time: the explosion time of the note.
    HSExplodingNoteParticle(zt_vector2d position, int index, int count, float time, NoteRating rating);

    void Init(NoteRating rating);
    void LoadSprites();
    void Update(float time);
    void OnEvent(PictureEvent event, float time) override;
    void Explode();

    // The fireworks of an exploding note and of its particles: count moving emitters at the
    // position, each thrown into its own sector of the circle, leaving a trail of red, orange and
    // yellow sparks that darken, shrink and fade within 1.5 s. The particle manager owns them.
    static void LaunchFireworks(zt_vector2d position, int count, float rate, float mass, float forceMin,
                                float forceMax);

    HFSprite* mNormalSprite = nullptr;
    HFSprite* mFocusedSprite = nullptr;
    float mBlinkPhase = 0.0f;
    bool mBlinkLeg = false;
    float mLastTime;
    float mStartTime;
    float mExtraDelay;
    zt_vector2d mFlight{0.0f, 0.0f};
    int mIndex;
    int mCount;
    bool mIsHit = false;
    bool mExploding = false;
    bool mIsFinished = false;

private:
    // The direction and length of the first second's flight, kept inside the screen.
    void ComputeFlight(NoteRating rating);
    void KeepFlightOnScreen();
    // Bursts once, then waits for the fade-out of the burst.
    void Burst();
    void Fly(float time, float dt);
    void Blink(float time, float dt);
    void Tint(int c) { SetColors(Color(255, 255 - c, 255 - c, GetAlpha())); }
};
