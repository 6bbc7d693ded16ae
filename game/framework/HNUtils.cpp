/*
 * Helpers shared by screens, pictures and effects: numeric and unit conversions, pause control,
 * and builders that fill a description and create a widget from it. They keep no state of their
 * own: the unit conversions read the current screen size, and the pause functions work on the
 * flags in g_pApp and on the running mini-game. SetPause changes those flags, while
 * SwitchPauseState only picks the request to send it. The count of frames after a console error
 * lives in HFWiiError, so all callers share it.
 */
#include "game/framework/HNUtils.hpp"

#include "engine/image/zt_screen.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HFWiiError.hpp"

int HNUtils::Round(float x) { return int(x); }

// The sum is truncated, not rounded: Rand(2, 5) with a draw of 0.9 gives 2 + 2.7 = 4.7, so 4.
int HNUtils::Rand(int a, int b) { return int(float(a) + float(b - a) * HFUtils::rand()); }

float HNUtils::Rand(float a, float b) { return a + (b - a) * HFUtils::rand(); }

float HNUtils::Absolute(float x) { return x < 0.0f ? -1.0f * x : x; }

// With a tolerance of 0 even equal values fail, and a NaN on either side fails at any tolerance.
bool HNUtils::CompareFloatWithTolerance(const float& a, const float& b, float tolerance)
{
    return Absolute(a - b) < tolerance;
}

// Each axis is tested alone, so the tolerance is a box and not a distance: differences of (0.9,
// 0.9, 0.9) pass a tolerance of 1.
bool HNUtils::CompareVectorWithTolerance(const zt_vector3d& a, const zt_vector3d& b, float tolerance)
{
    return CompareFloatWithTolerance(a.x, b.x, tolerance) && CompareFloatWithTolerance(a.y, b.y, tolerance) &&
           CompareFloatWithTolerance(a.z, b.z, tolerance);
}

bool HNUtils::CompareVectorWithTolerance(const zt_vector2d& a, const zt_vector2d& b, float tolerance)
{
    return CompareFloatWithTolerance(a.x, b.x, tolerance) && CompareFloatWithTolerance(a.y, b.y, tolerance);
}

// A quarter turn (2048) takes (1, 0) to about (0, 1). Where y runs down the screen that is
// clockwise, the opposite of HNPicture's angles.
zt_vector2d HNUtils::RotateVector2d(zt_vector2d v, int angle)
{
    const float c = zt_eng3d::getfcos(angle);
    const float s = zt_eng3d::getfsin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// On a screen 640 pixels wide, 320 pixels give 256 * 320 / 640 = 128.
float HNUtils::GetLqdSizeFromRealWidth(float pixels) { return 256.0f * pixels / float(zt_screen::getsizex()); }

float HNUtils::GetLqdSizeFromRealHeight(float pixels) { return 256.0f * pixels / float(zt_screen::getsizey()); }

zt_vector2d HNUtils::GetLqdSizeFromRealSize(zt_vector2d pixels)
{
    return {GetLqdSizeFromRealWidth(pixels.x), GetLqdSizeFromRealHeight(pixels.y)};
}

std::string HNUtils::ConvertZTStringToSTD(zt_string& text)
{
    std::string copy;
    // Each character is narrowed to a char, so a code above 255 loses its high bits.
    for (int i = 0; i < text.getsize(); i++)
        copy += char(text.getchar(i));
    return copy;
}

// Only a pointer is passed on, without the length, so the text ends at its first zero character.
zt_string HNUtils::ConvertSTDStringToZT(const std::string& text) { return zt_string(text.c_str()); }

unsigned short* HNUtils::StringToUnicode(zt_string text)
{
    const int size = text.getsize();
    // The extra element holds the terminator, so an empty text still gives an array of one zero
    // that must be deleted.
    auto* unicode = new unsigned short[size + 1];
    for (int i = 0; i < size; i++)
        unicode[i] = static_cast<unsigned short>(text.getchar(i));
    unicode[size] = 0;
    return unicode;
}

namespace {
// Entering the first pause and leaving the last one. Without a running mini-game (the Balance
// Board's messages can come between mini-games) only the game speed changes.
void EnterPause()
{
    if (g_pMiniGame != nullptr && g_pMiniGame->mBase != nullptr)
        g_pMiniGame->mBase->lock();
    // g_pApp needs no test here because SetPause has already returned if it is null.
    g_pApp->ChangeSpeed(0.0f);
}

void LeavePause()
{
    if (g_pMiniGame != nullptr && g_pMiniGame->mBase != nullptr)
        g_pMiniGame->mBase->unlock();
    // The speed goes back to 1, not to whatever it was before the pause.
    g_pApp->ChangeSpeed(1.0f);
}

void DisplayPause(bool show)
{
    if (g_pMiniGame != nullptr)
        g_pMiniGame->DisplayPause(show);
}
} // namespace

void HNUtils::SetPause(bool pause, bool hard)
{
    if (g_pApp == nullptr)
        return;
    if (g_pMiniGame != nullptr && ((!g_pMiniGame->GetPausableMinigame() && !hard) || g_pMiniGame->IsGameFinished()))
        return;
    HFApp& app = *g_pApp;
    // The game is paused while either flag is set. EnterPause runs only when neither was set and
    // LeavePause only when the other is clear, so a pause made of both kinds is entered once and
    // left once. For example, soft, then hard, then hard released: the display is hidden and shown
    // again, and the game stays stopped until the soft pause ends.
    if (pause && hard) {
        if (!app.mIsHardPaused) {
            if (!app.mIsSoftPaused)
                EnterPause();
            app.mIsHardPaused = 1;
        }
        if (app.mIsSoftPaused)
            DisplayPause(false);
    } else if (pause) {
        // A soft request made during a hard pause is dropped, not remembered for later.
        if (!app.mIsSoftPaused && !app.mIsHardPaused) {
            EnterPause();
            app.mIsSoftPaused = 1;
            DisplayPause(true);
        }
    } else if (hard) {
        if (app.mIsHardPaused) {
            if (!app.mIsSoftPaused)
                LeavePause();
            else
                DisplayPause(true);
            app.mIsHardPaused = 0;
        }
    } else if (app.mIsSoftPaused) {
        // Under a hard pause only the soft flag and the display go; the later hard release then
        // finds no soft pause and calls LeavePause.
        if (!app.mIsHardPaused)
            LeavePause();
        DisplayPause(false);
        app.mIsSoftPaused = 0;
    }
}

// The soft flag alone picks the direction, so during a purely hard pause this asks for a soft one,
// which SetPause ignores.
void HNUtils::SwitchPauseState()
{
    if (g_pApp == nullptr)
        return;
    if (g_pMiniGame != nullptr && g_pMiniGame->IsGameFinished())
        SetPause(false, false);
    else
        SetPause(!g_pApp->mIsSoftPaused, false);
}

bool HNUtils::IsPassedEnoughFramedAfterAnError()
{
    if (!HFWiiError::mIsComingFromAnError)
        return true;
    // Counting from 0, the first call after an error reaches 1 and returns false; the second
    // reaches 2, clears the count and the flag, and returns true. Both flush the screen. It is
    // calls that are counted, so a second caller in the same frame would shorten the wait.
    HFWiiError::mFrameCountAfterAnError++;
    zt_screen::flush();
    if (HFWiiError::mFrameCountAfterAnError < 2)
        return false;
    HFWiiError::mFrameCountAfterAnError = 0;
    HFWiiError::mIsComingFromAnError = false;
    return true;
}

// Sprite sizes.

zt_vector2d HNUtils::GetLqdSizeFromSprite(const HFSprite* sprite)
{
    if (sprite == nullptr)
        return {0.0f, 0.0f};
    // A 64 by 32 rectangle counts as 128 by 64 pixels. The factor 2 equals HNPicture's textureSize
    // / 256 for a texture size of 512.
    return GetLqdSizeFromRealSize({2.0f * sprite->GetWidth(), 2.0f * sprite->GetHeight()});
}

zt_vector2d HNUtils::GetLqdSizeFromSprite(const char* name)
{
    return GetLqdSizeFromSprite(HFSpriteSetManager::getinstance()->GetSprite(name));
}

int HNUtils::GetMaterialIndex(const char* name)
{
    zt_tworld3d* world = zt_base_getworld3d(main_tbase);
    if (world == nullptr)
        return 0;
    // The lookup takes two steps: the name gives the material, and the material gives its index in
    // the same world.
    return zt_world3d_getmaterial3dindex(world, zt_world3d_getnamedmaterial3d(world, name));
}

// Button shortcuts.
int HNUtils::GetAButtonState() { return HFInput::getinstance()->GetButtonState(HFInput::WPAD_A); }
int HNUtils::GetBButtonState() { return HFInput::getinstance()->GetButtonState(HFInput::WPAD_B); }
int HNUtils::GetDownButtonState() { return HFInput::getinstance()->GetButtonState(HFInput::WPAD_DOWN); }
int HNUtils::GetLeftButtonState() { return HFInput::getinstance()->GetButtonState(HFInput::WPAD_LEFT); }
int HNUtils::GetRightButtonState() { return HFInput::getinstance()->GetButtonState(HFInput::WPAD_RIGHT); }

HFScreen* HNUtils::NewScreen(const char* name)
{
    HFScreenDesc desc;
    desc.mName = name;
    auto* screen = new HFScreen;
    // The description is a local variable, so its address is valid only until this function
    // returns.
    screen->Create(&desc);
    return screen;
}

HFImage* HNUtils::NewImage(const char* name, const char* sprite, zt_vector3d position, zt_vector2d size)
{
    HFImageDesc desc;
    desc.mName = name;
    desc.mSpriteName = sprite;
    desc.mPosition = position;
    desc.mSize = size;
    auto* image = new HFImage;
    image->Create(&desc);
    return image;
}

HFImage* HNUtils::AddImage(HFScreen* screen, const char* name, const char* sprite, zt_vector3d position,
                           zt_vector2d size)
{
    HFImage* image = NewImage(name, sprite, position, size);
    // The screen must not be null. The returned pointer is for further set-up, not for the caller
    // to delete.
    screen->AddWidget(image);
    return image;
}

HFLabelDesc HNUtils::LabelDesc(const char* name, const char* textId, const char* font, zt_vector2d fontSize,
                               int alignment)
{
    // Fields not set here, such as the position, keep the description's defaults until the caller
    // fills them in.
    HFLabelDesc desc;
    desc.mName = name;
    desc.mTextID = textId;
    desc.mFontName = font;
    desc.mFontSize = fontSize;
    desc.mAlignment = alignment;
    return desc;
}

HFLabel* HNUtils::NewLabel(HFLabelDesc& desc)
{
    auto* label = new HFLabel;
    label->Create(&desc);
    return label;
}

HFLabel* HNUtils::AddLabel(HFScreen* screen, HFLabelDesc& desc)
{
    HFLabel* label = NewLabel(desc);
    screen->AddWidget(label);
    return label;
}

HFButtonDesc HNUtils::TextButtonDesc(const char* name, const char* textId, const char* font, zt_vector2d fontSize)
{
    HFButtonDesc desc;
    desc.mName = name;
    desc.mTextID = textId;
    desc.mFontName = font;
    desc.mFontSize = fontSize;
    desc.mColor = desc.mTextColor = desc.mImageColor = Color(255, 255, 255, 255);
    return desc;
}

HFButtonDesc HNUtils::ButtonDesc(const char* name, const char* textId, const char* font, zt_vector2d fontSize,
                                 const char* const sprites[4])
{
    HFButtonDesc desc = TextButtonDesc(name, textId, font, fontSize);
    // The order of the array decides which state each sprite serves. The parameter is really a
    // plain pointer, so the compiler does not check that four entries exist.
    desc.mUnfocusedSpriteName = sprites[0];
    desc.mFocusedSpriteName = sprites[1];
    desc.mActivatedSpriteName = sprites[2];
    desc.mDisabledSpriteName = sprites[3];
    desc.mClickedSoundName = "btn_valid";
    return desc;
}
