// The registry of the running mini-game's screens. It knows the current screen and, once a
// frame, turns the pointer's movement and the remote's buttons into widget events sent to the
// widget under the pointer: the whole input road of the 2D interface.
#pragma once
#include "engine/core/zt_singleton.hpp"
#include "engine/core/zt_string.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HFWidget.hpp"

class HFScreen;

class HFScreenManager : public HFObject, public zt_singleton<HFScreenManager>
{
public:
    HFScreenManager();
    ~HFScreenManager() override;

    // The empty screen list, the sprite sets, and the pointer in the middle of the screen.
    int Create();
    // Deletes every screen and the sprite sets.
    int Release();
    // Registers the screen once; 0 without screen list.
    int AddScreen(HFScreen* screen);
    // Forgets the screen (its destructor calls this).
    void RemoveScreen(HFScreen* screen);
    // The first screen of exactly that name, or null.
    HFScreen* GetScreen(zt_string name);
    HFScreen* GetScreen(const char* name);
    zt_xarraytemplate<HFScreen*>* GetScreenArray() { return mScreens; }
    HFWidget* GetWidgetUnderPosition(zt_vector2d point);

    // Once a frame: pointer moves and drags, then presses and releases of A, MINUS, HOME, C and
    // Z. 0 when a widget ended the dispatch.
    int UpdateGUIInput();
    // Sends the event to the widget under the pointer: a move from one widget to another leaves
    // the first and enters the second. 1 when the widget took it.
    int OnEvent(HFEventType event, HFInput::eButtons button);
    // Every widget of the screen so named is left (focus and pressed looks cleared).
    void ResetButton(zt_string name);
    // The cursor, then the current screen when it is displayed.
    void Update();
    // The cursor, the 2D particles, then the current screen when it is displayed; 1 when the
    // screen was drawn.
    int Render();

    HFScreen* mCurrentScreen = nullptr;

private:
    int SendMove();
    int SendButtons();

    zt_xarraytemplate<HFScreen*>* mScreens = nullptr;
    zt_vector2d mPreviousPointer{0.0f, 0.0f};
    zt_vector2d mCurrentPointer{0.0f, 0.0f};
};
