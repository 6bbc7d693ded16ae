// The animated word that rewards a focus event: a label in the middle of the screen that swells
// and rises, bursts into three showers of confetti, wobbles, stays half a second and fades out.
// Its owner starts it with a feedback value and calls Render every frame, which also advances it.
#pragma once
#include "engine/core/zt_string.hpp"
#include "game/framework/Color.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/ParticleDesc.hpp"

enum FeedBackValue
{
    FeedBack_None = 0,
    FeedBack_Perfect = 1,
    FeedBack_Excellent = 2,
    FeedBack_Good = 3,
    FeedBack_OK = 4,
    FeedBack_Discipline = 5,
    FeedBack_Finesse = 6,
};

// Character size of the word before it swells.
inline const zt_vector2d STANDARD_FEEDBACK_FONT_SIZE{18.0f, 22.5f};
// How far the word rises while it swells, in screen units.
inline const zt_vector2d FX_MOVE_UP_DIRECTION_VECTOR{0.0f, -45.0f};

class HSTextFeedback : public HFLabel
{
public:
    HSTextFeedback();

    // Starts the effect from the beginning, also over a running one; returns 1.
    int StartFeedbackEffect(FeedBackValue value);
    void InitFeedback(FeedBackValue value);
    void InitTextFeedbackLabel(const char* textId, Color colour, const zt_string& font);
    // Advances and draws a running effect; draws nothing otherwise.
    int Render() override;
    void ProcessTexTFeedBackEffect();
    void InitParticleEmitters();
    void LoadParticlesGenericData(ParticleDesc& desc);
    void LoadEmittersGenericData(ParticleEmitterDesc& desc);
    void SetParticlesColors(ParticleDesc& desc, FeedBackValue value);

    float mStartY = 0.0f;
    int mElapsed = 0; // ms
    int mFadeStart = 0;
    int mWobbleStart = 0;
    int mHoldStart = 0;
    bool mFinished = true;
    bool mActive = false;
    bool mGrowing = false;
    bool mFading = false;
    bool mWobbling = false;
    bool mHolding = false;
    FeedBackValue mValue = FeedBack_None;

private:
    // The word at that multiple of its standard size, centred across the screen again.
    void SetFeedbackSize(float factor);
    void ProcessGrowing();
    void ProcessHolding();
    void ProcessFading();
    void ProcessWobbling();
    // Gives the particle manager an emitter of that description at an offset of the label.
    void InsertEmitter(ParticleEmitterDesc& desc, float dx, float dy, int directionMin, int directionMax);
};
