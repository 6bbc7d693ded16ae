/*
 * Collects the widgets an effect drives and gives derived effects one way to set their alpha. The
 * selection must be set before the widgets are collected, and later changes to either the
 * selection or the screen need a new collection.
 */
#include "game/framework/HNMenuEffect.hpp"

#include "game/framework/HFButton.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"

namespace {

// Side of an image that covers the whole screen, in screen units.
constexpr float kScreenUnits = 256.0f;

bool selected(HFWidget* widget, int selection)
{
    const bool button = dynamic_cast<HFButton*>(widget) != nullptr;
    const bool label = dynamic_cast<HFLabel*>(widget) != nullptr;
    const bool image = dynamic_cast<HFImage*>(widget) != nullptr;
    // The type is tested first, so the size is read only from images. Both sides must equal 256
    // exactly: 256 by 255 does not count.
    const bool fullscreen = image && widget->GetWidth() == kScreenUnits && widget->GetHeight() == kScreenUnits;
    switch (selection) {
    case MENUEFFECT_BUTTONS: return button;
    case MENUEFFECT_LABELS: return label;
    case MENUEFFECT_FULLSCREENIMAGES: return fullscreen;
    case MENUEFFECT_BUTTONSLABELS: return button || label;
    case MENUEFFECT_BUTTONSLABELSFULLSCREENIMAGES: return button || label || fullscreen;
    case MENUEFFECT_BUTTONSLABELSIMAGES: return button || label || image;
    // An unknown selection matches nothing, leaving the effect without widgets.
    default: return false;
    }
}

void setalpha(HFWidget* widget, int alpha)
{
    Color color = widget->GetColor();
    color.alpha = alpha;
    widget->SetColor(color);
}

} // namespace

void HNMenuEffect::InitWidgetOfEffect(HFScreen* screen)
{
    mWidgets.clear();
    if (screen == nullptr)
        return;
    for (int k = 0; k < screen->GetNbWidgets(); k++)
        if (selected(screen->GetWidget(k), mWidgetSelection))
            mWidgets.push_back(screen->GetWidget(k));
}

void HNMenuEffect::SetAlpha(HFWidget* widget, int alpha)
{
    setalpha(widget, alpha);
    // A button's image and label carry their own colours, so they are set separately; either may
    // be null.
    if (auto* button = dynamic_cast<HFButton*>(widget)) {
        if (button->mImage != nullptr)
            setalpha(button->mImage, alpha);
        if (button->mLabel != nullptr)
            setalpha(button->mLabel, alpha);
    }
}
