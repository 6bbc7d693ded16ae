// Base of the transitions of a menu page: an effect belongs to one screen, drives a chosen subset
// of its widgets over the time of a menu phase (1 enter, 2 loop, 3 exit) and reports when it is
// finished, so that the menu flow can move on.
#pragma once
#include <vector>

#include "engine/core/zt_string.hpp"
#include "game/framework/HFUtils.hpp"

class HFScreen;
class HFWidget;

// Which widgets of the screen an effect drives.
enum MenuEffectWidgets
{
    MENUEFFECT_BUTTONS = 1,
    MENUEFFECT_LABELS = 2,
    MENUEFFECT_FULLSCREENIMAGES = 3, // images of exactly 256 x 256 screen units
    MENUEFFECT_BUTTONSLABELS = 4,
    MENUEFFECT_BUTTONSLABELSFULLSCREENIMAGES = 5,
    MENUEFFECT_BUTTONSLABELSIMAGES = 6,
};

class HNMenuEffect : public HFObject
{
public:
    HNMenuEffect() = default;
    virtual ~HNMenuEffect() = default;
    // At the start of the phase.
    virtual void InitEffect() = 0;
    // Each frame of the phase, with the seconds since it began.
    virtual void Update(float seconds) = 0;
    virtual void ResetEffect() { mFinished = 0; }

    // The screen's widgets of the selection, in the screen's order; none for a null screen.
    void InitWidgetOfEffect(HFScreen* screen);

    int mFinished = 0;
    int mPhase = 0;
    zt_string mName{"Invalid"}; // the screen the effect belongs to
    int mExtra = 0;             // carried for the menus
    int mWidgetSelection = 0;
    std::vector<HFWidget*> mWidgets; // the screen's

protected:
    // Sets the widget's alpha, and a button's image and label alpha too.
    static void SetAlpha(HFWidget* widget, int alpha);
};
