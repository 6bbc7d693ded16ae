/*
 * Keeps a button and the things attached to it together while they slide, fade and blink.
 * MoveInOrOut works out one eased step a frame and hands the new position to the add-ons;
 * FadeBySpeed does the same for the alpha through SetAlpha. Beyond the base button's work, Update
 * handles the label add-on's own fade and pulse, while the pictures and the blinking sprite are
 * drawn by RenderAll. InitForSingleScreen has to come before a label add-on is deleted, since the
 * label is taken off that screen first.
 */
#include "game/minigame/HNAdvanceButton.hpp"

#include <cmath>

#include "engine/core/zt_driver.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFSubTitle.hpp"

namespace {
constexpr float kAddonDepth = 10.0f;
constexpr float kMaxStep = 8.0f; // units per frame on either axis
constexpr float kFlashWidth = 120.0f;
constexpr float kFlashHeight = 20.0f;
constexpr float kFlashSpeed = 200.0f; // phase units a second
constexpr int kQuarterTurn = 2048;

bool Paused() { return g_pApp->IsPaused(); }

float AddonDepth() { return zt_driver::getznearlimit() + kAddonDepth; }

float Clamped(float value, float limit)
{
    HFUtils::Clamp(value, -limit, limit);
    return value;
}

zt_vector2d Clamped(zt_vector2d v, float limit)
{
    return {Clamped(v.x, limit), Clamped(v.y, limit)};
}

void SetLabelAlpha(HFLabel* label, int alpha)
{
    if (label != nullptr)
        label->SetAlpha(alpha);
}
} // namespace

HNAdvanceButton::~HNAdvanceButton()
{
    DeleteLabelAddon();
    delete mFlashingSprite;
}

void HNAdvanceButton::DeleteLabelAddon()
{
    // The label leaves the screen before it is freed, or the screen would go on using a dead
    // widget.
    if (mLabelAddon != nullptr && mScreen != nullptr)
        mScreen->RemoveWidget(mLabelAddon);
    delete mLabelAddon;
    mLabelAddon = nullptr;
}

void HNAdvanceButton::ChangeButtonText(const unsigned short* text)
{
    // At most 99 units are copied and the end mark is always written, so the caller's text may go
    // away afterwards; a null text gives an empty one.
    unsigned n = 0;
    for (; text != nullptr && text[n] != 0 && n < kTextCapacity - 1; n++)
        mTextBuffer[n] = text[n];
    mTextBuffer[n] = 0;
    SetText(mTextBuffer);
}

void HNAdvanceButton::ChangeButtonText(const char* textId)
{
    mTextId = textId;
    ChangeButtonText(zt_singleton<HFSubTitle>::getinstance()->GetUnicodeFromID(textId));
}

float HNAdvanceButton::Step(float speed) const
{
    // The timer counts milliseconds: 300 units a second over a 16 ms frame make a step of 4.8.
    return Paused() ? 0.0f : speed * zt_driver::getftimer() / 1000.0f;
}

// The eased share of the step (fast at first, slower as the covered distance grows) plus half a
// unit along the way, so the move never stalls, and never more than 8 units a frame.
void HNAdvanceButton::MoveInOrOut(bool in)
{
    const float step = Step(mMoveSpeed);
    const zt_vector2d target = in ? mInPosition : mOutPosition;
    const zt_vector2d d = target - GetPosition();
    const float remaining = std::sqrt(d.x * d.x + d.y * d.y);
    // A total of 0 means that no move is running, so the first frame fixes the whole distance and
    // later frames measure the covered part against it. The extra 5 units make the covered part
    // start at 5 instead of 0, which would be a division by zero below.
    if (mMoveTotal == 0.0f)
        mMoveTotal = remaining + mMoveExtra;
    // Within one unit the button snaps onto the target, and the total goes back to 0 so that the
    // next move measures its own distance.
    if (remaining <= 1.0f) {
        MoveTo(target);
        PlaceFlashingSprite(target);
        mIsMoving = false;
        mMoveTotal = 0.0f;
        return;
    }
    mIsMoving = true;
    // The half unit that keeps a move from stalling would otherwise creep on while paused.
    if (Paused())
        return;
    const zt_vector2d u{d.x / remaining, d.y / remaining};
    // A target moved during the move could leave nothing covered: the divisor stays positive.
    float covered = mMoveTotal - remaining;
    if (covered <= 0.0f)
        covered = mMoveExtra;
    // Along one axis, for a move of 100 units with a step of 5: the first frame has covered = 5
    // and w = 100, which the clamp on the next line cuts to 8. With 20 units left, covered = 85
    // and w is about 1.2, so the button advances by about 1.7.
    const zt_vector2d w = Clamped({d.x * step / covered, d.y * step / covered}, mMoveTotal - mMoveExtra);
    const zt_vector2d p = GetPosition() + Clamped(w + u * 0.5f, kMaxStep);
    MoveTo(p);
    PlaceAddons(p);
    PlaceFlashingSprite(p);
}

void HNAdvanceButton::PlaceAddons(zt_vector2d p)
{
    // Pictures and offsets are parallel lists: entry i of one belongs to entry i of the other, so
    // both must be filled and cleared together.
    for (size_t i = 0; i < mAddonPictures.size(); i++)
        if (mAddonPictures[i].GetSprite() != nullptr)
            mAddonPictures[i].SetCenterPosition(p + mAddonOffsets[i]);
    if (mLabelAddon != nullptr)
        mLabelAddon->MoveTo(p + mLabelAddonOffset);
}

void HNAdvanceButton::PlaceFlashingSprite(zt_vector2d p)
{
    if (mFlashingSprite != nullptr && mFlashingSprite->GetSprite() != nullptr)
        mFlashingSprite->SetCenterPosition(p + mFlashOffset);
}

void HNAdvanceButton::InitFade(bool in, float speed)
{
    mFadeIn = in;
    mFadeSpeed = speed;
    SetAlpha(in ? 0 : 255);
    // mAlpha carries the fade as a float because SetAlpha takes whole numbers only: a step of 0.3
    // a frame would otherwise be lost each time.
    mAlpha = in ? 0.0f : 255.0f;
}

void HNAdvanceButton::FadeBySpeed()
{
    // The move speed scales the fade as well: at 300 with mFadeSpeed 0.5, a 16 ms frame changes
    // the alpha by 0.5 * 4.8 = 2.4. Changing mMoveSpeed for the slide therefore changes the length
    // of the fade.
    const float t = Step(mMoveSpeed);
    const int a = GetAlpha();
    if (mFadeIn)
        mAlpha = a < 255 ? mAlpha + mFadeSpeed * t : 255.0f;
    else
        mAlpha = a > 0 ? mAlpha - mFadeSpeed * t : 0.0f;
    HFUtils::Clamp(mAlpha, 0.0f, 255.0f);
    SetAlpha(static_cast<int>(mAlpha));
}

bool HNAdvanceButton::IsFadeFinished() const
{
    const int alpha = GetAlpha();
    // Both ends count as finished whatever the direction, so a fade just set up by InitFade reads
    // as finished until a step has moved the alpha off its starting end.
    return alpha >= 255 || alpha < 1;
}

int HNAdvanceButton::GetAlpha() const
{
    return mImage != nullptr ? mImage->GetColor().alpha : mColor.alpha;
}

void HNAdvanceButton::SetAlpha(int alpha)
{
    SetLabelAlpha(mLabelAddon, alpha);
    for (HNPicture& picture : mAddonPictures)
        picture.SetAlpha(alpha);
    if (mFlashingSprite != nullptr)
        mFlashingSprite->SetAlpha(alpha);
    if (mImage != nullptr)
        mImage->SetAlpha(alpha);
    SetLabelAlpha(mLabel, alpha);
    mColor.alpha = alpha;
}

void HNAdvanceButton::SetAdvanceVisible(bool visible)
{
    SetVisible(visible ? 1 : 0);
    if (mLabelAddon != nullptr)
        mLabelAddon->SetVisible(visible ? 1 : 0);
    for (HNPicture& picture : mAddonPictures)
        picture.mVisible = visible;
}

void HNAdvanceButton::SetColor(Color color)
{
    HFButton::SetColor(color);
    for (HNPicture& picture : mAddonPictures)
        picture.SetColors(color);
}

void HNAdvanceButton::ResetVar()
{
    mMoveSpeed = 300.0f;
    mMoveExtra = 5.0f;
    mMoveTotal = 0.0f;
    mIsMoving = mFadeIn = mLabelFadeIn = false;
    mFadeSpeed = mLabelFadeLeft = mLabelFadeDuration = 0.0f;
}

void HNAdvanceButton::AddButtonAddons(const char* sprite, zt_vector2d offset, float scale, bool visible, Color colour)
{
    if (sprite == nullptr || sprite[0] == 0)
        return;
    HNPicture picture;
    picture.SetSprite(sprite);
    // Hidden means alpha 0 here, not mVisible = false, so a later SetAlpha or FadeAddons can bring
    // the picture into view.
    picture.SetAlpha(visible ? 255 : 0);
    picture.ScaleProportionnallyToLqdSize(scale, scale);
    if (picture.GetSprite() != nullptr)
        picture.SetCenterPosition(GetPosition() + offset);
    picture.SetZOrder(AddonDepth());
    // The colour is rebuilt with the picture's own alpha, so that the tint does not undo the
    // choice made by visible.
    picture.SetColors(Color(colour.red, colour.green, colour.blue, picture.GetAlpha()));
    // The frame is drawn for the left side of a row: mirrored here.
    if (zt_string(sprite) == "PemraFrame")
        picture.SetScaleX(-1.0f);
    mAddonOffsets.push_back(offset);
    mAddonPictures.push_back(picture);
}

void HNAdvanceButton::AddButtonAddons(HFLabel* label, zt_vector2d offset, bool visible)
{
    mLabelAddon = label;
    if (label == nullptr)
        return;
    label->SetZIndex(AddonDepth());
    mLabelAddonOffset = offset;
    label->MoveTo(GetPosition() + offset);
    label->SetVisible(visible ? 1 : 0);
}

void HNAdvanceButton::FadeAddons(bool in, float seconds)
{
    mLabelFadeIn = in;
    // With 0 seconds no label fade starts, because FadeLabelAddon takes a duration of 0 as none
    // running.
    mLabelFadeLeft = mLabelFadeDuration = seconds;
    for (HNPicture& picture : mAddonPictures) {
        picture.SetAlpha(255);
        picture.InitFade(in, seconds, -1, -1);
    }
}

void HNAdvanceButton::RemoveAllAddons()
{
    mAddonPictures.clear();
    mAddonOffsets.clear();
    DeleteLabelAddon();
    mLabelAddonOffset = zt_vector2d(0.0f, 0.0f);
    RemoveFlashing();
    mLabelElapse = 0.0f;
}

void HNAdvanceButton::MoveLabelAddons(zt_vector2d delta)
{
    // The stored offsets stay as they were, so the next step of MoveInOrOut puts the pictures back
    // at their old places relative to the button.
    for (HNPicture& picture : mAddonPictures)
        picture.Move(delta);
}

void HNAdvanceButton::AddFlashingSprite(const char* sprite, zt_vector2d offset, float, bool visible)
{
    if (sprite == nullptr || sprite[0] == 0)
        return;
    // An earlier blinking sprite is replaced; a null or empty name has already returned above and
    // leaves it in place.
    delete mFlashingSprite;
    mFlashingSprite = new HNPicture;
    mFlashingSprite->SetSprite(sprite);
    mFlashingSprite->SetAlpha(visible ? 255 : 0);
    mFlashOffset = offset;
    mFlashingSprite->SetZOrder(AddonDepth());
    mFlashingSprite->ScaleToLqdSize(kFlashWidth, kFlashHeight, false);
    PlaceFlashingSprite(GetPosition());
}

void HNAdvanceButton::RemoveFlashing()
{
    delete mFlashingSprite;
    mFlashingSprite = nullptr;
}

void HNAdvanceButton::Update()
{
    HFButton::Update();
    if (mLabelAddon == nullptr)
        return;
    // The label is made white again every frame, so a tint given to it elsewhere does not last;
    // its alpha does, as long as no fade runs.
    mLabelAddon->SetColor(Color(255, 255, 255, FadeLabelAddon()));
    // The tag breathes: its characters grow and shrink by 3 units about 14 x 16.
    const float c = zt_eng3d::getfcos(static_cast<int>(60.0f * mLabelElapse));
    mLabelAddon->SetFontSize(zt_vector2d(14.0f + 3.0f * c, 16.0f + 3.0f * c));
}

int HNAdvanceButton::FadeLabelAddon()
{
    int alpha = mLabelAddon->GetColor().alpha;
    if (mLabelFadeDuration <= 0.0f)
        return alpha;
    if (!Paused())
        mLabelFadeLeft -= static_cast<float>(zt_driver::gettimer()) / 1000.0f;
    if (mLabelFadeLeft <= 0.0f) {
        // Clearing the duration ends the fade: from the next frame on the function returns at the
        // top and leaves the label's alpha alone.
        mLabelFadeLeft = mLabelFadeDuration = 0.0f;
        // A fade in ends opaque, whatever alpha the last frame left; a fade out hides the label.
        if (mLabelFadeIn)
            return 255;
        mLabelAddon->SetVisible(0);
        return alpha;
    }
    // With 0.5 s left of 2 s, r is 0.25: a fade in stands at alpha 191, a fade out at 63.
    const float r = mLabelFadeLeft / mLabelFadeDuration;
    if (mLabelFadeIn) {
        mLabelAddon->SetVisible(1);
        return static_cast<int>(255.0f * (1.0f - r));
    }
    return static_cast<int>(255.0f * r);
}

void HNAdvanceButton::RenderAll(int mode)
{
    if (Paused())
        return;
    if (IsVisible())
        for (HNPicture& picture : mAddonPictures)
            picture.Render();
    // The menus pass their phase: phase 8 of the training menu hides the blinking sprites.
    if (mode == 8 || mFlashingSprite == nullptr || !IsVisible() || !IsEnabled())
        return;
    mFlashPhase += kFlashSpeed * zt_driver::getftimer() / 1000.0f;
    // Shifted back by a quarter turn the sine starts at -1, so the blink begins at alpha 0 and
    // peaks at 254. The phase makes 200 * 60 = 12000 angle units a second; with 4 * 2048 = 8192 to
    // the turn, one blink lasts about 0.68 s. The result replaces any alpha that SetAlpha gave the
    // sprite.
    const float s = zt_eng3d::getfsin(static_cast<int>(60.0f * mFlashPhase - kQuarterTurn));
    mFlashingSprite->SetAlpha(static_cast<int>(127.0f * s + 127.0f));
    mFlashingSprite->Render();
}
