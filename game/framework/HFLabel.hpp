// A widget showing one 16-bit text in a font of the font table: placed by its alignment, with an
// optional drop shadow, wrapping inside its width, fading in when shown and out when hidden,
// hiding itself after a display time, growing its characters as its scale animation, and one of
// six text effects driven by an effect timer: 1 pulse, 2 wobble, 3 swing, 4 grow-in,
// 5 breathing, 6 squash (3, 5 and 6 run without end, the others once per SetText). The text is
// kept by pointer: the caller or the text table keeps it alive.
#pragma once
#include "game/framework/HFWidget.hpp"

class HFLabel : public HFWidget
{
public:
    HFLabel() = default;
    // Deletes both timers.
    ~HFLabel() override;

    // Takes an HFLabelDesc holding exactly one of text and text ID; 0 otherwise.
    int Create(HFWidgetDesc* desc) override;
    void Update() override;
    // The label keys, then the widget keys.
    void FillWidgetDescFromField(zt_tfield* field, HFWidgetDesc* desc, int index) override;
    int Render() override;
    // Enabled, visible and inside the box whose y is the middle of the label's height; children
    // are not considered.
    int IsUnderPosition(zt_vector2d point) override;
    // Sets the character size, not the box.
    void Resize(zt_vector2d size) override { mCharSize = size; }
    using HFWidget::MoveTo;
    void MoveTo(float x, float y) override;

    // A display time other than -1.0 seconds hides the label once it has run out.
    void SetText(const unsigned short* text, int visible, int fadeIn, float displayTime);
    void SetTextFromID(const char* id, int visible, int fadeIn, float displayTime);
    const unsigned short* GetText() const { return mText; }
    char* GetFontName() { return mFontName.getstrbuffer(); }
    zt_vector2d GetCurrentCharSize() const { return mCharSize; }
    void SetFontName(const zt_string& name);
    void SetFontSize(zt_vector2d size);
    void SetAlpha(int alpha) { mColor.alpha = alpha; }
    // Centres the label on the screen across or down.
    void HCenter();
    void VCenter();
    // The box takes the size of the text: its height when wrapped, else its width and height.
    void AdaptWidthAndHeight();

    HFTimer* mDisplayTimer = nullptr; // owned
    zt_vector2d mCharSize{0.0f, 0.0f};
    zt_string mFontName;
    const unsigned short* mText = nullptr;
    zt_string mTextID;                // copied; empty when the text came without an ID
    zt_vector2d mCenter{0.0f, 0.0f}; // the box centre, kept through the scale animation
    int mFontIndex = -1;
    int mIsWrapped = 0;
    int mHasShadow = 0;
    int mEffectKind = 0;
    float mEffectDuration = 0.0f;
    zt_vector2d mEffectOffset{0.0f, 0.0f};     // added to the position while drawing
    zt_vector2d mEffectSizeOffset{0.0f, 0.0f}; // added to the character size
    HFTimer* mEffectTimer = nullptr;           // owned
    zt_vector2d mEffectAmplitude{1.0f, 1.0f};
    int mIsFading = 0;
    float mFadeSpeed = 0.5f;
    float mItalicOffset = 0.0f;
    float mSymbolSpacing = 0.0f;
    int mAlignment = 0; // 0 left, 1 centred, 2 right

private:
    // A new timer of the label, joined to its timers.
    HFTimer* NewTimer(float duration, int useGameSpeed, const char* name);
    void UpdateCenter();
    void UpdateCharScaling();
    void UpdateEffect();
    // Size offset of kinds 1 and 2, then the text grows about its centre.
    void GrowAboutCentre(zt_vector2d sizeOffset);
    // Size offset (kx - 1, ky - 1) x character size, and the position offset that goes with it.
    void ScaleFromCorner(float kx, float ky);
    void Swing(float duration, float timeLeft);
    // Alpha change of a fade this frame.
    int FadeStep() const;
    // Prints the text and its shadow with the alignment's anchor at (x, y).
    void Print(float x, float y);
};
