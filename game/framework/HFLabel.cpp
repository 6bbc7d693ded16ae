/*
 * Measures, animates and prints one text through the shared font table. Create and SetText choose
 * the text and its timers; Update then advances the scaling, the display time and the effect, and
 * Render does the fading and printing. Effects mostly work through mEffectSizeOffset and
 * mEffectOffset, which are added to the character size and position at drawing time, so the
 * label's own values survive them. The font table holds one current size, spacing and slant, so
 * these are set before measuring or printing, and spacing and slant are put back to zero
 * afterwards.
 */
#include "game/framework/HFLabel.hpp"

#include "game/framework/HFApp.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HFTimer.hpp"

namespace {
HFFont* fonts() { return zt_singleton<HFFont>::getinstance(); }

// The straight line through (a, c) and (b, d), at v.
float lin(float a, float b, float c, float d, float v) { return HFUtils::Scale(a, b, c, d, v); }
} // namespace

HFLabel::~HFLabel()
{
    delete mDisplayTimer;
    delete mEffectTimer;
}

HFTimer* HFLabel::NewTimer(float duration, int useGameSpeed, const char* name)
{
    auto* timer = new HFTimer;
    AddTimer(timer);
    timer->Init(duration, 0, useGameSpeed, name, 0, nullptr, nullptr, nullptr, nullptr);
    return timer;
}

int HFLabel::Create(HFWidgetDesc* desc)
{
    auto* label = dynamic_cast<HFLabelDesc*>(desc);
    if (label == nullptr || !HFWidget::Create(desc))
        return 0;
    // Both sides equal means that text and ID are both given or both absent; either way the label
    // is refused.
    if ((label->mText != nullptr) == (label->mTextID != nullptr))
        return 0;
    mText = label->mText;
    mTextID = label->mTextID;
    mFontName = label->mFontName;
    mIsFading = label->mFadeIn;
    mFadeSpeed = label->mFadeSpeed;
    mAlignment = label->mAlignment;
    mCharSize = label->mFontSize;
    mIsWrapped = label->mWrap;
    mItalicOffset = label->mItalicOffset;
    mSymbolSpacing = label->mSymbolSpacing;
    mHasShadow = label->mShadow;
    mEffectKind = label->mEffectKind;
    mEffectDuration = label->mEffectDuration;
    mEffectAmplitude = label->mEffectAmplitude;
    mFontIndex = fonts()->GetFontIndex(mFontName);
    // -1.0 stands for no time limit, so no display timer is made.
    if (label->mDisplayTime != -1.0f)
        mDisplayTimer = NewTimer(label->mDisplayTime, 1, GetName());
    if (mText == nullptr)
        mText = zt_singleton<HFSubTitle>::getinstance()->GetUnicodeFromID(label->mTextID);
    // A label that fades in starts fully transparent; Render raises the alpha from here.
    if (mIsFading)
        mColor.alpha = 0;
    fonts()->SetFontSize(mFontIndex, mCharSize.x, mCharSize.y);
    AdaptWidthAndHeight();
    // Taken after the text is measured, so the initial size is that of the text and not the one in
    // the description.
    mInitialPosition = GetPosition();
    mInitialSize = GetDimension();
    UpdateCenter();
    if (mEffectKind != 0)
        mEffectTimer = NewTimer(mEffectDuration, 0, "");
    return 1;
}

void HFLabel::SetText(const unsigned short* text, int visible, int fadeIn, float displayTime)
{
    mText = text;
    if (displayTime == -1.0f) {
        if (mDisplayTimer != nullptr)
            mDisplayTimer->Reset();
        mColor.alpha = 255;
    } else {
        if (mDisplayTimer == nullptr)
            mDisplayTimer = NewTimer(displayTime, 1, GetName());
        // An existing timer is initialised again and started, so each new text gets its full
        // display time.
        mDisplayTimer->Init(displayTime, 0, 1, GetName(), 0, nullptr, nullptr, nullptr, nullptr);
        mDisplayTimer->Start();
    }
    SetVisible(visible);
    mIsFading = fadeIn;
    // Tested after SetVisible, so the alpha drops to 0 only for a label that is now shown. A
    // hidden one keeps its alpha and can fade out from it in Render.
    if (fadeIn && mVisible)
        mColor.alpha = 0;
    fonts()->SetFontSize(mFontIndex, mCharSize.x, mCharSize.y);
    AdaptWidthAndHeight();
    UpdateCenter();
    if (mEffectKind != 0) {
        if (mEffectTimer == nullptr)
            mEffectTimer = NewTimer(mEffectDuration, 0, "");
        mEffectTimer->Restart();
    }
}

void HFLabel::SetTextFromID(const char* id, int visible, int fadeIn, float displayTime)
{
    mTextID = id;
    SetText(zt_singleton<HFSubTitle>::getinstance()->GetUnicodeFromID(id), visible, fadeIn, displayTime);
}

void HFLabel::SetFontName(const zt_string& name)
{
    mFontName = name;
    mFontIndex = fonts()->GetFontIndex(mFontName);
    UpdateCenter();
}

void HFLabel::SetFontSize(zt_vector2d size)
{
    mCharSize = size;
    fonts()->SetFontSize(mFontIndex, size.x, size.y);
    UpdateCenter();
}

void HFLabel::MoveTo(float x, float y)
{
    // The centre has to follow, because a running scale animation places the box from mCenter and
    // would pull the label back to its old spot.
    HFWidget::MoveTo(x, y);
    UpdateCenter();
}

void HFLabel::HCenter()
{
    // Positions use a screen 256 units wide: a label 100 wide lands at x = 78.
    mX = (256.0f - mWidth) * 0.5f;
    UpdateCenter();
}

void HFLabel::VCenter()
{
    mY = (256.0f - mHeight) * 0.5f;
    UpdateCenter();
}

void HFLabel::UpdateCenter() { mCenter = {mX + mWidth * 0.5f, mY + mHeight * 0.5f}; }

// Wrapped text keeps its width, and the height follows from the lines it needs. Other text is one
// line: its width is measured and its height is the character height, effect offset included, so
// 16 with an offset of 3 gives 19. Without a text the box stays as it is.
void HFLabel::AdaptWidthAndHeight()
{
    if (mText == nullptr)
        return;
    const zt_vector2d size = mCharSize + mEffectSizeOffset;
    fonts()->SetFontSize(mFontIndex, size.x, size.y);
    if (mIsWrapped) {
        mHeight = fonts()->GetHeightText(mFontIndex, mText, int(mWidth));
        return;
    }
    // The spacing counts towards the measured width, so it must be the one Render prints with; it
    // is cleared again for the other users of the table.
    fonts()->SetSymbolSpacing(mSymbolSpacing);
    mWidth = fonts()->GetUnicodeTextPixelSize(mFontIndex, mText);
    fonts()->SetSymbolSpacing(0.0f);
    mHeight = size.y;
}

int HFLabel::IsUnderPosition(zt_vector2d point)
{
    return mEnabled && mVisible && mX <= point.x && point.x <= mX + mWidth && mY - mHeight * 0.5f <= point.y &&
           point.y <= mY + mHeight * 0.5f;
}

void HFLabel::FillWidgetDescFromField(zt_tfield* field, HFWidgetDesc* desc, int index)
{
    if (auto* label = dynamic_cast<HFLabelDesc*>(desc)) {
        const std::string id = Key("ID_", index);
        label->mTextID = HFUtils::GetStringFromField(field, id.c_str());
        label->mFontName = HFUtils::GetStringFromField(field, Key("FontName_", index).c_str());
        const std::string size = Key("FontSize_", index);
        label->mFontSize = {HFUtils::GetFloatFromField(field, size.c_str(), 0),
                            HFUtils::GetFloatFromField(field, size.c_str(), 1)};
        // One field holds nine values by position: alignment, wrap, italic offset, symbol spacing,
        // shadow, effect kind, effect duration and the two amplitudes. The string must outlive p,
        // which points into it.
        const std::string params = Key("Params_", index);
        const char* p = params.c_str();
        label->mAlignment = HFUtils::GetIntFromField(field, p, 0);
        label->mWrap = HFUtils::GetIntFromField(field, p, 1);
        label->mItalicOffset = HFUtils::GetFloatFromField(field, p, 2);
        label->mSymbolSpacing = HFUtils::GetFloatFromField(field, p, 3);
        label->mShadow = HFUtils::GetIntFromField(field, p, 4);
        label->mEffectKind = HFUtils::GetIntFromField(field, p, 5);
        label->mEffectDuration = HFUtils::GetFloatFromField(field, p, 6);
        label->mEffectAmplitude = {HFUtils::GetFloatFromField(field, p, 7), HFUtils::GetFloatFromField(field, p, 8)};
    }
    HFWidget::FillWidgetDescFromField(field, desc, index);
}

void HFLabel::Update()
{
    // A hidden label is not animated; its fade-out runs in Render.
    if (!mVisible)
        return;
    UpdateCharScaling();
    UpdateTranslation();
    // Hiding leaves mIsFading alone, so a label with fading on disappears gradually in Render, the
    // others at once.
    if (mDisplayTimer != nullptr && mVisible && mDisplayTimer->mTimeLeft <= 0.0f) {
        SetVisible(0);
        mDisplayTimer->Stop();
    }
    UpdateFollowing();
    if (mEffectTimer != nullptr)
        UpdateEffect();
}

// The characters grow or shrink to the scale target; a shrink that ends brings the label back
// to where it started.
void HFLabel::UpdateCharScaling()
{
    if (!mIsScaling)
        return;
    const float step = AnimationStep(mScaleSpeed);
    bool moved = false;
    float change = 0.0f;
    for (int axis = 0; axis < 2; axis++) {
        float& size = axis == 0 ? mCharSize.x : mCharSize.y;
        const float target = axis == 0 ? mScaleTarget.x : mScaleTarget.y;
        // Noted before Approach changes the size, since afterwards an axis that has just arrived
        // could not be told from one that was growing.
        const bool shrinking = target < size;
        if (Approach(size, target, step, change))
            moved = true;
        else if (shrinking)
            Translate(mInitialPosition, 0.1f);
    }
    // The animation goes on while at least one axis still moves.
    mIsScaling = moved;
    // The box is placed around the kept centre: centre 128 and width 60 give x = 98. The base
    // MoveTo is called because the label's own would recompute the centre.
    if (moved)
        HFWidget::MoveTo(mCenter.x - mWidth * 0.5f, mCenter.y - mHeight * 0.5f);
}

// The time left t runs from the duration D down to 0, so t >= 3 * D / 4 is the first quarter of
// the effect. Kinds 1 and 2 grow about the centre, kinds 4 to 6 scale by factors, and kind 3
// changes position and slant.
void HFLabel::UpdateEffect()
{
    const float D = mEffectTimer->mDuration;
    const float t = mEffectTimer->mTimeLeft;
    const float e = mEffectTimer->mElapsed;
    // The effect is over: the offsets go and the box is measured again at the plain character
    // size.
    if (t <= 0.0f) {
        mEffectOffset = mEffectSizeOffset = {0.0f, 0.0f};
        AdaptWidthAndHeight();
        return;
    }
    if (mEffectKind == 3 || mEffectKind == 5 || mEffectKind == 6)
        mEffectTimer->mLoop = 1;
    const zt_vector2d a = mEffectAmplitude;
    switch (mEffectKind) {
    case 1: {
        // Rises from 0 to 1 in the first half and falls back in the second: with D = 2, t = 1.5
        // gives 0.5, t = 1 gives 1 and t = 0.5 gives 0.5.
        const float k = t >= D / 2 ? lin(D / 2, D, 1, 0, t) : lin(0, D / 2, 0, 1, t);
        GrowAboutCentre(a * k);
        break;
    }
    case 2: {
        // With a positive amplitude the text becomes wider and flatter, peaking at 3D/4, returns
        // to its size at D/2, then becomes narrower and taller, peaking at D/4, and returns again.
        if (t >= 3 * D / 4)
            GrowAboutCentre(zt_vector2d(a.x, -a.y) * lin(3 * D / 4, D, 1, 0, t));
        else if (t >= D / 2)
            GrowAboutCentre(zt_vector2d(a.x, -a.y) * lin(D / 2, 3 * D / 4, 0, 1, t));
        else if (t >= D / 4)
            GrowAboutCentre(zt_vector2d(-a.x, a.y) * lin(D / 4, D / 2, 1, 0, t));
        else
            GrowAboutCentre(zt_vector2d(-a.x, a.y) * lin(0, D / 4, 0, 1, t));
        break;
    }
    case 3:
        Swing(D, t);
        break;
    case 4:
        ScaleFromCorner(e / D, e / D);
        break;
    case 5: {
        // The factor goes 0.9 to 1.0, down to 0.8, and back to 0.9, ending where it began so that
        // the loop shows no jump.
        const float k = t >= 3 * D / 4 ? lin(0, D / 4, 0.9f, 1.0f, e)
                        : t >= D / 4   ? lin(D / 4, 3 * D / 4, 0.8f, 1.0f, t)
                                       : lin(3 * D / 4, D, 0.8f, 0.9f, e);
        ScaleFromCorner(k, k);
        break;
    }
    case 6:
        // The width follows the curve of kind 5 while the height runs against it: 0.8 to 0.6, up
        // to 1.0, and back to 0.8. The text is widest when it is flattest.
        if (t >= 3 * D / 4)
            ScaleFromCorner(lin(0, D / 4, 0.9f, 1.0f, e), lin(3 * D / 4, D, 0.6f, 0.8f, t));
        else if (t >= D / 4)
            ScaleFromCorner(lin(D / 4, 3 * D / 4, 0.8f, 1.0f, t), lin(D / 4, 3 * D / 4, 0.6f, 1.0f, e));
        else
            ScaleFromCorner(lin(3 * D / 4, D, 0.8f, 0.9f, e), lin(0, D / 4, 0.8f, 1.0f, t));
        break;
    default:
        break;
    }
}

void HFLabel::GrowAboutCentre(zt_vector2d sizeOffset)
{
    const zt_vector2d before = GetDimension();
    mEffectSizeOffset = sizeOffset;
    AdaptWidthAndHeight();
    // Half the change since the previous call is taken off the offset: growing from 100 to 110
    // moves the text 5 to the left. The offset accumulates, so it returns to its start when the
    // size does.
    mEffectOffset = mEffectOffset - (GetDimension() - before) * 0.5f;
}

void HFLabel::ScaleFromCorner(float kx, float ky)
{
    // A factor of 0.8 on characters 10 wide gives an offset of -2. The position offset below uses
    // the box measured with that size, and is set anew rather than accumulated.
    mEffectSizeOffset = {(kx - 1.0f) * mCharSize.x, (ky - 1.0f) * mCharSize.y};
    AdaptWidthAndHeight();
    mEffectOffset = {mWidth * 0.5f * (1.0f - kx), mHeight * 0.5f * (1.0f - ky)};
}

// The text leans and sways: left and forward in the first quarter, back through the middle
// half, and left again in the last quarter.
void HFLabel::Swing(float duration, float timeLeft)
{
    const float s = 0.2f * 0.25f * g_pApp->mGameSpeed * zt_driver::getftimer() / 100.0f / (duration * 0.25f);
    const bool back = timeLeft < 3 * duration / 4 && timeLeft >= duration / 4;
    // Position and slant are changed directly, not through the effect offsets. One quarter out,
    // two back and one out cancel over a cycle at an even frame time.
    mX += back ? s : -s;
    mItalicOffset += back ? -s : s;
}

// Cut to a whole number: a fade speed of 0.5, a GUI speed of 1 and a frame time of 17 give 2.125,
// so 2.
int HFLabel::FadeStep() const { return int(mFadeSpeed * 0.25f * g_pApp->mGUISpeed * zt_driver::getftimer()); }

int HFLabel::Render()
{
    // The character size changed in Update, so the box is measured again; the next scaling step
    // centres with this width and height.
    if (mIsScaling)
        AdaptWidthAndHeight();
    HFFont* table = fonts();
    table->SetFontSize(mFontIndex, mCharSize.x + mEffectSizeOffset.x, mCharSize.y + mEffectSizeOffset.y);
    table->SetDepth(mFontIndex, mZIndex);
    table->SetItalicOffset(mItalicOffset);
    table->SetSymbolSpacing(mSymbolSpacing);
    if (mVisible) {
        // mIsFading stays set once the alpha is full, which is what makes the label fade out when
        // it is hidden later.
        if (mIsFading) {
            mColor.alpha += FadeStep();
            if (mColor.alpha >= 256)
                mColor.alpha = 255;
        }
        if (mAlignment >= 0 && mAlignment <= 2)
            Print(mX + mEffectOffset.x, mY + mEffectOffset.y);
        else
            Print(mX, mY);
    } else if (mIsFading) {
        // A hidden label is still printed until its alpha reaches 0.
        const int alpha = mColor.alpha - FadeStep();
        mColor.alpha = alpha > 0 ? alpha : 0;
        if (alpha > 0)
            Print(mX, mY);
    }
    if (mIsScaling)
        table->SetDefaultFontSize(mFontIndex);
    table->SetItalicOffset(0.0f);
    table->SetSymbolSpacing(0.0f);
    return 1;
}

void HFLabel::Print(float x, float y)
{
    // Moves x from the left edge to the anchor: with x = 20 and width 100, centred text is printed
    // at 70 and right-aligned text at 120.
    if (mAlignment == 1)
        x += mWidth * 0.5f;
    else if (mAlignment == 2)
        x += mWidth;
    const auto align = static_cast<HFFont::AlignType>(mAlignment);
    fonts()->PrintUnicode(mText, x, y, mColor, mFontIndex, mWidth, align);
    // The shadow takes the text's alpha, so both fade together.
    if (mHasShadow)
        fonts()->PrintUnicode(mText, x + 1.0f, y + 1.0f, Color(50, 50, 50, mColor.alpha), mFontIndex, mWidth, align);
}
