/*
 * Redraws a background, a looping animation and text lines whenever the engine reports loading
 * progress. LoadBackground must come before StartLoadingScreen, which needs the font and the first
 * frame to place its text and then leaves the drawing to LoadingFunc. FreeBackground ends the
 * screen and gives back the HOME menu and the pointer. The pictures and Message2d objects belong
 * to the screen, while the font and the strings are borrowed.
 */
#include "game/framework/HFLoadingScreen.hpp"

#include <algorithm>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNUtils.hpp"

namespace {

constexpr float kCorner = 80.0f; // the animation's distance from the right and bottom edges

// The array's cells hold pointers, so a cell's address is a pointer to a Message2d pointer.
Message2d*& text(zt_xarraytemplate<Message2d*>* texts, int index)
{
    return *static_cast<Message2d**>(texts->getcell(index, 0));
}

} // namespace

// The animation's place is fixed here from the screen size: 640 by 480 gives (560, 400).
HFLoadingScreen::HFLoadingScreen()
    : mFramePosition(float(zt_screen_getsizex()) - kCorner, float(zt_screen_getsizey()) - kCorner),
      mTexts(zt_xarraytemplate<Message2d*>::newarray())
{
    zt_driver_extsetint(zt_driverext_homemenuenable, 0);
}

HFLoadingScreen::~HFLoadingScreen()
{
    DeleteTexts();
    mTexts->free();
    FreePictures();
}

void HFLoadingScreen::LoadBackground(zt_string path)
{
    // An empty path keeps the pictures already loaded.
    if (path.getsize() == 0)
        return;
    // Frees an earlier set first, since the pointers are overwritten below.
    FreePictures();
    // A missing background is skipped: the screen shows the animation on black.
    mBackground = HFUtils::LoadBitmap(path.getstrbuffer(), nullptr, 0);
    if (mBackground != nullptr)
        zt_bitmap_changesize(mBackground, zt_screen_getsizex(), zt_screen_getsizey());
    for (int i = 0; i < FRAME_COUNT; i++)
        mFrames[i] = HFUtils::LoadBitmap(("bitmaps/loading" + std::to_string(i + 1) + ".pkd").c_str(), nullptr, 0);
    mFont = g_pApp != nullptr ? g_pApp->mErrorFont : nullptr;
    mCurrentFrame = 0;
}

void HFLoadingScreen::StartLoadingScreen()
{
    zt_driver_extsetint(zt_driverext_pointeroff, 1);
    // Installed before the progress bar is launched, so that its first report already reaches
    // DrawLoadingScreen.
    zt_sys_setprogressbar(nullptr, 0, LoadingFunc);
    char first[] = "loadingbar";
    zt_sys_launchprogressbar(first);
    const unsigned short* loading = zt_singleton<HFSubTitle>::getinstance()->GetUnicodeFromID("GUI_LOAD");
    const int width = mFont != nullptr ? zt_font_unicodegettextsize(mFont, loading) : 0;
    const float half = mFrames[0] != nullptr ? float(zt_bitmap_getsizey(mFrames[0])) / 2.0f : 0.0f;
    // The text ends 10 pixels left of the animation: with x = 560 and a text 120 wide it starts at
    // 430. Half the height of the first frame is added to y.
    AddText(loading, mFramePosition.x - float(width) - 10.0f, mFramePosition.y + half, 0.0f, 0.0f);
}

void HFLoadingScreen::AddText(const unsigned short* line, float x, float y, float width, float height)
{
    *static_cast<Message2d**>(mTexts->insertcellend()) = new Message2d(line, {x, y}, {width, height});
}

void HFLoadingScreen::DrawLoadingScreen(char*)
{
    // The animation stands still as well while frames are held back after an error.
    if (!HNUtils::IsPassedEnoughFramedAfterAnError())
        return;
    DrawBackdrop();
    if (mFrames[mCurrentFrame] != nullptr)
        zt_screen_drawbitmap(int(mFramePosition.x), int(mFramePosition.y), mFrames[mCurrentFrame], 8, 255, 255, 255,
                             255);
    if (mFont != nullptr)
        for (int i = 0; i < mTexts->getnbcell(); i++) {
            const Message2d* line = text(mTexts, i);
            zt_font_setsymbolspacing(mSymbolSpacing);
            zt_font_unicodeprint(mFont, line->mText, 255, 255, 255, 255, line->mPosition.x, line->mPosition.y);
        }
    zt_screen_flush();
    // Wraps after the last frame. A gap in the set also returns to the first: if only five
    // pictures were loaded, index 5 is empty and the animation restarts at 0.
    mCurrentFrame = (mCurrentFrame + 1) % mFrameCount;
    if (mFrames[mCurrentFrame] == nullptr)
        mCurrentFrame = 0;
}

// The cleared screen with the background on it is the same in every frame: the first frame
// draws it and keeps a copy, which the later frames copy back over the cleared screen.
void HFLoadingScreen::DrawBackdrop()
{
    zt_screen_clear();
    auto* screen = static_cast<uint16_t*>(zt_screen_getbuffer());
    if (mBackground == nullptr || screen == nullptr)
        return;
    const int width = zt_screen_getsizex();
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(zt_screen_getsizey());
    // The width is compared too, because 640 by 480 and 480 by 640 have the same number of pixels.
    if (mBackdropWidth == width && mBackdrop.size() == pixels) {
        std::copy_n(mBackdrop.data(), pixels, screen);
        return;
    }
    zt_screen_drawbitmap(1, 1, mBackground, 0, 255, 255, 255, 255);
    // Copied before DrawLoadingScreen adds the animation and the texts, which would otherwise stay
    // in every later frame.
    mBackdrop.assign(screen, screen + pixels);
    mBackdropWidth = width;
}

void HFLoadingScreen::FreeBackground()
{
    FreePictures();
    DeleteTexts();
    zt_sys_setprogressbar(nullptr, 0, nullptr);
    zt_screen_clear();
    zt_screen_flush();
    // The constructor blocked the HOME menu, and this is where it is released.
    zt_driver_extsetint(zt_driverext_homemenuenable, 1);
    zt_driver_extsetint(zt_driverext_pointeroff, 0);
}

void HFLoadingScreen::FreePictures()
{
    zt_bitmap_free(mBackground);
    mBackground = nullptr;
    // An empty copy no longer matches the screen's size, so the next background is drawn afresh
    // instead of being covered by the old one.
    mBackdrop.clear();
    for (zt_tbitmap*& frame : mFrames) {
        // Pointers are cleared after freeing, so a second call, as from the destructor after
        // FreeBackground, does not free a picture twice.
        zt_bitmap_free(frame);
        frame = nullptr;
    }
}

void HFLoadingScreen::DeleteTexts()
{
    // The objects go before the cells, which hold the only pointers to them.
    for (int i = 0; i < mTexts->getnbcell(); i++)
        delete text(mTexts, i);
    mTexts->deleteall();
}

void LoadingFunc(char* text) { zt_singleton<HFLoadingScreen>::getinstance()->DrawLoadingScreen(text); }
