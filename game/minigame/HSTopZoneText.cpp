/*
 * Slides a title band between a place above the screen and its shown place, and keeps a title
 * label on each served screen riding along with it. The two Init methods record the screens and
 * add the labels; later calls find each label again by its name. Both read the out position, and
 * the single-screen one also the alignment and the band's height, so the owner sets these first. A
 * move keeps its progress in mMoveTotal from one call to the next.
 */
#include "game/minigame/HSTopZoneText.hpp"

#include <cmath>

#include "engine/core/zt_driver.hpp"
#include "engine/image/zt_screen.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"

namespace {
constexpr float kScreenMiddle = 128.0f;
constexpr float kCentredFrom = 50.0f; // alignment x below this: titles start there
constexpr float kCentredTo = 205.0f;  // above this: titles end there
constexpr float kTitleDepth = 10.0f;
} // namespace

void HSTopZoneText::SetSpriteAcrossScreen(const char* name)
{
    SetSprite(name);
    if (HFSprite* band = GetSprite()) {
        band->SetWidth(256.0f * static_cast<float>(zt_screen::getsizex()) / band->GetTextureSize());
        SetSprite(band);
    }
}

// The label is centred only after Create, when its width and height are known. They are those of
// the WORLDMAP text, so a title of another width has to go through Align again.
HFLabel* HSTopZoneText::AddTitle(HFScreen* screen, float x, float y)
{
    HFLabelDesc desc;
    desc.mName = "Title";
    desc.mFontName = "MenuFont";
    desc.mFontSize = zt_vector2d(14.0f, 16.0f);
    desc.mTextID = "WORLDMAP"; // every owner then sets its own title
    desc.mColor = Color(255, 255, 255, 255);
    desc.mAlignment = 1;
    desc.mPosition = zt_vector3d(0.0f, 0.0f, zt_driver::getznearlimit() + kTitleDepth);
    auto* title = new HFLabel;
    title->Create(&desc);
    title->MoveTo(x - title->GetWidth() / 2.0f, y - title->GetHeight() / 2.0f);
    screen->AddWidget(title);
    return title;
}

void HSTopZoneText::Init(HFScreen** screens, unsigned count)
{
    // Null entries stay in the list: Title answers null for them, and the loops pass over them.
    mScreens.assign(screens, screens + count);
    for (HFScreen* screen : mScreens)
        if (screen != nullptr)
            AddTitle(screen, kScreenMiddle, mOutPosition.y / 2.0f);
}

void HSTopZoneText::InitForSingleScreen(HFScreen* screen, unsigned)
{
    mScreens.assign(1, screen);
    if (screen != nullptr)
        AddTitle(screen, mLabelAlignX, mOutPosition.y + GetHeight() / 2.0f);
}

HFLabel* HSTopZoneText::Title(HFScreen* screen)
{
    return screen != nullptr ? dynamic_cast<HFLabel*>(screen->GetWidgetByName(zt_string("Title"))) : nullptr;
}

// For a title 80 wide, an alignment of 128 gives x = 88, one of 30 gives 30 and one of 220 gives
// 140.
void HSTopZoneText::Align(HFLabel* title) const
{
    const float width = title->GetWidth();
    float x = mLabelAlignX - width / 2.0f;
    if (mLabelAlignX < kCentredFrom)
        x = mLabelAlignX;
    else if (mLabelAlignX > kCentredTo)
        x = mLabelAlignX - width;
    title->MoveTo(x, title->GetY());
}

void HSTopZoneText::UpdateText(zt_string textId)
{
    for (HFScreen* screen : mScreens)
        if (HFLabel* title = Title(screen)) {
            title->SetTextFromID(textId.getstrbuffer(), 1, 0, -1.0f);
            Align(title);
        }
}

void HSTopZoneText::SetLabelScreenAlignment(float x)
{
    mLabelAlignX = x;
    for (HFScreen* screen : mScreens)
        if (HFLabel* title = Title(screen))
            Align(title);
}

// The step is shared out over the distance already covered (plus the extra), so the band starts
// fast and eases into its target.
void HSTopZoneText::MoveInAndOut(bool in)
{
    const float step = g_pApp->IsPaused() ? 0.0f : mMoveSpeed * zt_driver::getftimer() / 1000.0f;
    // The distance counts x as well, but only y is moved: both end positions must share the band's
    // x, or the move does not end.
    const zt_vector2d d = (in ? mInPosition : mOutPosition) - GetPosition();
    const float remaining = std::sqrt(d.x * d.x + d.y * d.y);
    if (mMoveTotal == 0.0f)
        mMoveTotal = remaining + mMoveExtra;
    // Tested before moving, so the band may rest up to one unit off its target. Clearing the total
    // lets the next move measure its own distance.
    if (remaining <= 1.0f) {
        mArrived = true;
        mMoveTotal = 0.0f;
        return;
    }
    mArrived = false;
    // A target moved during the move could leave nothing covered: the divisor stays positive.
    float covered = mMoveTotal - remaining;
    if (covered <= 0.0f)
        covered = mMoveExtra;
    const float limit = mMoveTotal - mMoveExtra;
    // With the default speed and extra, a 16 ms frame has a step of 3.36. Over 40 units the first
    // move is 3.36 * 40 / 5 = 26.88, the next 3.36 * 13.12 / 31.88, about 1.38.
    float dy = step * d.y / covered;
    HFUtils::Clamp(dy, -limit, limit);
    MoveY(dy);
    for (HFScreen* screen : mScreens)
        if (HFLabel* title = Title(screen))
            title->MoveTo(title->GetX(), title->GetY() + dy);
}

void HSTopZoneText::SetVisible(HFScreen* screen, bool visible)
{
    mVisible = visible;
    if (HFLabel* title = Title(screen))
        title->SetAlpha(visible ? 255 : 0);
}
