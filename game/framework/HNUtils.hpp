// Utilities of the input and effects layer: rounding, random ranges, tolerance compares, 2D
// rotation, the GUI's screen units (1/256 of the screen width and height), string conversions
// and the small widget builders the game's screens share.
#pragma once
#include <string>

#include "engine/core/zt_string.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "engine/render3d/zt_vector3d.hpp"
#include "game/framework/HFWidgetDesc.hpp"

class HFImage;
class HFLabel;
class HFScreen;
class HFSprite;

class HNUtils
{
public:
    // The integer part towards zero: 2.7 gives 2, -2.7 gives -2.
    static int Round(float x);
    // a .. b - 1 for 0 <= a < b.
    static int Rand(int a, int b);
    static float Rand(float a, float b);
    static float Absolute(float x);
    // Strict: a difference equal to the tolerance is not within it.
    static bool CompareFloatWithTolerance(const float& a, const float& b, float tolerance);
    static bool CompareVectorWithTolerance(const zt_vector3d& a, const zt_vector3d& b, float tolerance);
    static bool CompareVectorWithTolerance(const zt_vector2d& a, const zt_vector2d& b, float tolerance);
    // Rotation by an angle of 8192 units a turn, through the engine's sine table.
    static zt_vector2d RotateVector2d(zt_vector2d v, int angle);

    // Pixels of the engine's 2D screen in screen units.
    static float GetLqdSizeFromRealWidth(float pixels);
    static float GetLqdSizeFromRealHeight(float pixels);
    static zt_vector2d GetLqdSizeFromRealSize(zt_vector2d pixels);

    static std::string ConvertZTStringToSTD(zt_string& text);
    static zt_string ConvertSTDStringToZT(const std::string& text);
    // A new zero-terminated 16-bit text (new[]; the caller deletes it), each character widened.
    static unsigned short* StringToUnicode(zt_string text);

    // Pause switching on the application's two flags and the running mini-game. A soft pause is
    // the player's (the mini-game shows its pause display), a hard one the system's (the display
    // is hidden while it holds); the first pause locks the level and stops the game's time, the
    // last one leaving starts them again. A finished mini-game refuses every request, one that
    // is not pausable soft requests.
    static void SetPause(bool pause, bool hard);
    // The player's pause button: toggles the soft pause (only leaves it once the game is over).
    static void SwitchPauseState();

    // Error-recovery frames: after a console error screen ends, the next two frames are skipped
    // (each shows the cleared screen); true when this frame may run normally.
    static bool IsPassedEnoughFramedAfterAnError();

    // Sprite sizes: twice the rectangle kept in the sprite (1/256 of its texture) taken as screen
    // pixels, in screen units. A missing sprite measures (0, 0).
    static zt_vector2d GetLqdSizeFromSprite(const HFSprite* sprite);
    // The sprite of that name in the loaded sprite sets.
    static zt_vector2d GetLqdSizeFromSprite(const char* name);

    // Materials of the widgets and the cursor: the index of the named material in the world of
    // the running level; 0 without running level, world or such material.
    static int GetMaterialIndex(const char* name);

    // Widget builders of the screens. A new screen of that name (the caller owns it).
    static HFScreen* NewScreen(const char* name);
    // An image of that name showing that sprite, in opaque white; AddImage also adds it to the
    // screen, which then owns it.
    static HFImage* NewImage(const char* name, const char* sprite, zt_vector3d position, zt_vector2d size);
    static HFImage* AddImage(HFScreen* screen, const char* name, const char* sprite, zt_vector3d position,
                             zt_vector2d size);
    // A label description: that text ID in that font and size, opaque white, with that alignment.
    static HFLabelDesc LabelDesc(const char* name, const char* textId, const char* font, zt_vector2d fontSize,
                                 int alignment);
    // A label made from the description; AddLabel also adds it to the screen, which then owns it.
    static HFLabel* NewLabel(HFLabelDesc& desc);
    static HFLabel* AddLabel(HFScreen* screen, HFLabelDesc& desc);
    // The sprites of the menus' button: unfocused, focused, pressed and disabled.
    static inline const char* const kMenuButtonSprites[4] = {"BtnMenu", "BtnMenuFocus", "BtnMenuPress",
                                                             "BtnMenuDisabled"};
    // A button description showing that text ID in that font and size, with white text, image and
    // colour; no sprites, no click sound.
    static HFButtonDesc TextButtonDesc(const char* name, const char* textId, const char* font, zt_vector2d fontSize);
    // A button description of the menus: the text button with those four sprites and the
    // "btn_valid" click. Position, size and alignment are the caller's.
    static HFButtonDesc ButtonDesc(const char* name, const char* textId, const char* font, zt_vector2d fontSize,
                                   const char* const sprites[4] = kMenuButtonSprites);

    // Button shortcuts: the remote's buttons as the polled input view (HFInput) has them this
    // frame: 0 up, 1 pressed, 2 held, 3 released.
    static int GetAButtonState();
    static int GetBButtonState();
    static int GetDownButtonState();
    static int GetLeftButtonState();
    static int GetRightButtonState();
};
