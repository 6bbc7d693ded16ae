// The clickable widget of the menus: an image child showing one sprite per look (unfocused,
// focused, activated, disabled) and an optional label child placed inside by an E_TEXT_ALIGNMENT.
// The look follows the pointer, an A press shows the activated sprite, and the roll-over variant
// flashes between focused and activated while the pointer rests on it. The children are not in
// the widget's child list: the button forwards updates, drawing and geometry to them itself.
#pragma once
#include "engine/core/zt_string.hpp"
#include "game/framework/HFWidget.hpp"

class HFImage;
class HFLabel;

class HFButton : public HFWidget
{
public:
    static constexpr int kStateCount = 4;

    HFButton();
    // Deletes the children and the roll-over timer.
    ~HFButton() override;

    // The base values, the image of the sprites and the label of the text; 0 when a child
    // refuses its description.
    int Create(HFWidgetDesc* desc) override;
    void Update() override;
    // The button keys, then the widget keys.
    void FillWidgetDescFromField(zt_tfield* field, HFWidgetDesc* desc, int index) override;
    // Always 1.
    int Render() override;
    int OnEvent(HFEventType event, HFInput::eButtons button) override;
    void Resize(zt_vector2d size) override;
    void SetEnabled(int enabled) override;
    void SetColor(Color color) override;
    using HFWidget::MoveTo;
    void MoveTo(float x, float y) override;
    using HFWidget::HCenterTo;
    void HCenterTo(float x, float width) override;
    using HFWidget::VCenterTo;
    void VCenterTo(float y, float height) override;
    void UpdateInitialPosition() override;
    using HFWidget::Translate;
    void Translate(zt_vector2d target, float speed) override;
    using HFWidget::Scale;
    void Scale(zt_vector2d size, float speed) override;
    // The children blink; the label only to alpha 0.
    void Blink(float period, int alpha) override;

    // The sprite of one look, when a loaded sprite set holds that name.
    void SetButtonStateSprite(WidgetState state, zt_string name);
    // Places the label for the text and shows it; nothing without label.
    void SetText(const unsigned short* text);
    const unsigned short* GetText() const;
    // Null without label.
    char* GetFontName();
    HFLabel* GetLabelWidget() { return mLabel; }
    HFImage* GetImageWidget() { return mImage; }
    // The label's character size, its text placed again.
    void SetFontSize(zt_vector2d size);
    void SetNextPage(zt_string page) { mNextPage = page; }
    // The roll-over timer's end: activated and focused take turns.
    static void OnRolloverTimerCallBack(HFTimer* timer, void* button);

    HFImage* mImage = nullptr; // owned; null when no sprite is named
    HFLabel* mLabel = nullptr; // owned; null without text
    int mIsRollover = 0;
    HFTimer* mRolloverTimer = nullptr; // owned
    int mSavedState = WIDGET_UNFOCUSED;
    zt_string mNextPage;
    int mOption = 0; // carried from the description
    int mLastHoverEvent = 0;
    zt_string mStateSprites[kStateCount];
    int mAlignment = TEXT_LEFT;
    zt_vector2d mPivot{0.5f, 0.5f}; // carried from the description

private:
    int CreateImage(HFButtonDesc* desc);
    int CreateLabel(HFButtonDesc* desc);
    // The label placed again for its own text.
    void PlaceLabel();
    // The image shows the sprite of the current look; an empty name keeps the sprite it has.
    void ShowStateSprite();
    int IsUnderCursor();
};
