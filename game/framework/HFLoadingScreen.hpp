// The loading screen: a background, a 17-frame animation in the bottom-right corner and text
// lines, redrawn by the engine's progress callback each time the mini-game's loader reports a
// step (the animation advances one frame per report). Shown from the mini-game's load until its
// start; the HOME menu is blocked and the first remote's pointer off meanwhile.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/zt_singleton.hpp"
#include "engine/core/zt_string.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HFUtils.hpp"

struct zt_tbitmap;
struct zt_tfont;

// One text line of the loading screen, in pixels; the text is not owned.
class Message2d : public HFObject
{
public:
    Message2d(const unsigned short* text, zt_vector2d position, zt_vector2d size)
        : mText(text), mPosition(position), mSize(size)
    {}

    const unsigned short* mText;
    zt_vector2d mPosition;
    zt_vector2d mSize; // kept, not used for drawing
};

class HFLoadingScreen : public zt_singleton<HFLoadingScreen>, public HFObject
{
public:
    static constexpr int FRAME_COUNT = 17;

    HFLoadingScreen();
    ~HFLoadingScreen() override;

    // The background (it must exist), the animation frames "bitmaps/loading1.pkd" .. 17 (missing
    // ones stay empty) and the application's error font; nothing for an empty path.
    void LoadBackground(zt_string path);
    // Turns the pointer off, becomes the engine's progress callback, draws the first frame and
    // adds the "GUI_LOAD" text left of the animation.
    void StartLoadingScreen();
    void AddText(const unsigned short* text, float x, float y, float width, float height);
    void DrawLoadingScreen(char* text);
    // Frees the pictures and texts, stops being the progress callback and clears the screen.
    void FreeBackground();

    zt_string mUnused;
    zt_tbitmap* mBackground = nullptr;
    zt_tbitmap* mFrames[FRAME_COUNT] = {};
    zt_vector2d mFramePosition{0.0f, 0.0f};
    int mCurrentFrame = 0;
    int mFrameCount = FRAME_COUNT;
    zt_tfont* mFont = nullptr; // the application's error font, borrowed
    zt_xarraytemplate<Message2d*>* mTexts = nullptr;
    float mSymbolSpacing = 0.0f;

private:
    void DrawBackdrop();
    void FreePictures();
    void DeleteTexts();

    // The cleared screen with the background on it, as the first frame drew it, and the screen
    // width it was drawn for; empty until then.
    std::vector<uint16_t> mBackdrop;
    int mBackdropWidth = 0;
};

// The engine's progress callback while the loading screen is up.
void LoadingFunc(char* text);
