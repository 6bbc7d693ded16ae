// The small looping picture sequence, in a corner of the screen, of the move the player has to
// perform: it fades in, plays its frames (forwards or backwards at 20 a second, or cross-fading
// one frame into the next once a second) and fades out when its exercise ends. Frame sprites are
// named by a base name followed by 1, 2, ... It is not drawn while the player uses the Balance
// Board.
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HNPicture.hpp"
#include "game/framework/HNTimer.hpp"

// How the frames follow each other; any value other than the first two plays backwards.
enum UpdateMethod
{
    UPDATE_CROSSFADE = 0,
    UPDATE_FORWARD = 1,
    UPDATE_BACKWARD = 2,
};

class HSMoveRepresentation : public HFObject
{
public:
    enum State
    {
        STATE_FADEIN = 0,
        STATE_FORWARD = 1,
        STATE_BACKWARD = 2,
        STATE_CROSSFADE = 3,
        STATE_FADEOUT = 4,
    };

    HSMoveRepresentation(int frameCount, const char* baseName, zt_vector2d position, UpdateMethod method);

    void InitializeSprite();
    // Prepares a run from the fade-in: frame 1 shown, frame 2 next.
    void Init();
    void ReInit(int frameCount, const char* baseName);
    void Update();
    void ExitAndFadeOut();
    void PrepareFadeOut();
    void Render();

    std::vector<HFSprite*> mFrames; // null where a sprite is missing
    int mCurrentFrame = 0;          // index in mFrames
    int mState = STATE_FADEIN;
    int mPlayState;
    zt_vector2d mPosition;
    bool mFadeInStarted = false;
    int mFrameCounter = 1;
    int mCrossFadeCounter = 1;
    zt_string mBaseName;
    int mFrameCount;
    HNPicture mPictureA;
    HNPicture mPictureB;
    HNTimer mTimer;

private:
    HFSprite* Frame(int index) const;
    // Steps the current frame by +1 or -1, wrapping around the sequence.
    void StepFrame(int direction);
    void FadeIn(float t);
    void UpdateMove(float t, int direction);
    void FadeBetweenSprite(float t);
    void FadeOut(float t);
};
