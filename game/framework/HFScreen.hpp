// A named page of widgets: a menu page, a mini-game's display, a pause page. It owns its
// widgets, keeps them sorted by depth when it is displayed, updates and draws them, and finds the
// widget under a point. Every screen registers with the screen manager, which owns it.
#pragma once
#include "engine/core/zt_string.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HFWidget.hpp"

class HFScreen : public HFObject
{
public:
    HFScreen();
    // Deletes the widgets and leaves the screen manager.
    virtual ~HFScreen();
    // Keeps the texts of the description, makes the empty widget list and registers the screen.
    virtual int Create(HFScreenDesc* desc);
    // Every widget, the last first.
    virtual void Update();
    // Every widget in depth order, the farthest first; 0 once a widget fails to draw.
    virtual int Render();
    // Sorts the widgets by depth, makes the screen current and hands it the pending pointer and
    // buttons; the widgets under the pointer are entered.
    virtual int Display();
    // Stops the widgets' timers; the widgets under the pointer are left.
    virtual int Hide();
    virtual void DisplayAllWidgets(int visible);
    // The first widget of that name (case ignored), or null.
    virtual HFWidget* GetWidgetByName(zt_string name);
    virtual int IsDisplayed() { return mIsDisplayed; }

    // The screen owns the widget from now on; 0 when it is already on the screen.
    int AddWidget(HFWidget* widget);
    // Takes the widget off the screen without deleting it; 0 when it is not on it.
    int RemoveWidget(HFWidget* widget);
    // The nearest widget under the point (a child of it when one is under the point), or null.
    HFWidget* GetWidgetUnderPosition(zt_vector2d point);
    char* GetName() { return mScreenName.getstrbuffer(); }
    int GetNbWidgets();
    HFWidget* GetWidget(int index);
    // Engine sort order: a later widget goes in front of an earlier one of smaller or equal depth.
    static int SortWidgetCallBack(void* a, void* b, void* user);

    // The further texts of the description (its third, second, fourth and fifth), kept for the
    // menus.
    zt_string mTexts[4];

protected:
    zt_string mScreenName;
    zt_xarraytemplate<HFWidget*>* mWidgets = nullptr;
    int mIsDisplayed = 0;

private:
    // The widget's index, -1 when it is not on the screen.
    int FindWidget(HFWidget* widget);
    // Sends the event with button A to every widget under the pointer.
    void SendToWidgetsUnderPointer(HFEventType event);
};
