// Menu fades: the widgets a selection takes from a screen, the staggered alphas of a fade in and
// a fade out at given times, when the effect is finished, the page made whole again by a reset,
// and the wait for the video retrace at each update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/wii/host/host_vi.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HNFadeEffect.hpp"
#include "tests/framework/zt_screentest.hpp"

namespace {

// Builds small screens of widgets, runs a fade over them at chosen times and compares the
// resulting alphas. An effect picks its widgets when constructed, InitEffect records their alphas
// and prepares the start of the fade, and Update works out the alphas for the time it is given.
// ResetEffect ends the run, after which Update drives nothing until InitEffect is called again.
// The times are absolute, so a test can jump straight to the moment of interest. Phase 1 fades in
// and phase 3 fades out.
class HNFadeEffectTest : public ZtScreenTest
{
protected:
    // A screen of four buttons at alpha 200 (the first also with a label child at alpha 100).
    HFScreen* buttons()
    {
        HFScreen* s = screen();
        for (int k = 0; k < 4; k++)
            add(s, new HFButton, ("b" + std::to_string(k)).c_str(), 10.0f, 200);
        // The cast holds because the loop above adds nothing but buttons.
        auto* first = static_cast<HFButton*>(s->GetWidget(0));
        first->mLabel = new HFLabel;
        first->mLabel->mColor = Color(1, 2, 3, 100);
        return s;
    }
    static HFScreen* screen()
    {
        auto* s = new HFScreen;
        HFScreenDesc desc;
        desc.mName = "page";
        s->Create(&desc);
        return s;
    }
    // One size serves for width and height, since the selections tell large images from small
    // ones.
    static HFWidget* add(HFScreen* s, HFWidget* w, const char* name, float size, int alpha)
    {
        w->SetName(name);
        w->SetWidth(size);
        w->SetHeight(size);
        w->mColor.alpha = alpha;
        s->AddWidget(w);
        return w;
    }
    // The name and the extra value are fixed; a test only checks that the effect carries them
    // along.
    static InitFadeEffectStruct init(int phase, float delay, float duration, float stagger, bool equal, int selection)
    {
        InitFadeEffectStruct i;
        i.mPhase = phase;
        i.mStartDelay = delay;
        i.mDuration = duration;
        i.mStagger = stagger;
        i.mEqualDurations = equal;
        i.mExtra = 1;
        i.mWidgetSelection = selection;
        i.mName = "page";
        return i;
    }
    // Reads the alphas in screen order, the order in which the expected lists are written, also
    // for a fade out that starts from the last widget.
    static std::vector<int> alphas(HFScreen* s)
    {
        std::vector<int> a;
        for (int k = 0; k < s->GetNbWidgets(); k++)
            a.push_back(s->GetWidget(k)->GetColor().alpha);
        return a;
    }
};

// Selection 3 takes the image of size 256 but not the one of size 20, while 6 takes both. The
// plain widget is in no selection despite its size of 256, and the values 0 and 7 select nothing.
TEST_F(HNFadeEffectTest, SelectionsTakeWidgetsInScreenOrder)
{
    HFScreen* s = screen();
    add(s, new HFImage, "backdrop", 256.0f, 255);
    add(s, new HFButton, "play", 20.0f, 255);
    add(s, new HFLabel, "title", 20.0f, 255);
    add(s, new HFImage, "icon", 20.0f, 255);
    add(s, new HFWidget, "plain", 256.0f, 255);
    const struct
    {
        int selection;
        std::vector<std::string> names;
    } cases[] = {{1, {"play"}},
                 {2, {"title"}},
                 {3, {"backdrop"}},
                 {4, {"play", "title"}},
                 {5, {"backdrop", "play", "title"}},
                 {6, {"backdrop", "play", "title", "icon"}},
                 {0, {}},
                 {7, {}}};
    for (const auto& c : cases) {
        InitFadeEffectStruct i = init(1, 0.0f, 1.0f, 0.0f, false, c.selection);
        HNFadeEffect fade(s, i);
        std::vector<std::string> names;
        for (HFWidget* w : fade.mWidgets)
            names.push_back(w->GetName());
        EXPECT_EQ(names, c.names) << c.selection;
        EXPECT_STREQ(fade.mName.getstrbuffer(), "page");
        EXPECT_EQ(fade.mExtra, 1);
    }
    // A null screen is accepted and gives an empty list, even with the widest selection.
    InitFadeEffectStruct i = init(1, 0.0f, 1.0f, 0.0f, false, 6);
    HNFadeEffect none(nullptr, i);
    EXPECT_TRUE(none.mWidgets.empty());
    none.InitEffect();
    none.Update(0.0f); // nothing selected: finished at once
    EXPECT_EQ(none.mFinished, 1);
}

// Without equal durations the fades start 0.125 apart but end together at 0.25 + 1.0 = 1.25. At
// 0.75 the second button, started at 0.375, has done 0.375 of its 0.875 seconds: 200 x 0.375 /
// 0.875 = 85.7, cut to 85. A fade out counts the stagger from the last button, which is therefore
// the furthest along with 100.
TEST_F(HNFadeEffectTest, StaggeredAlphas)
{
    const struct
    {
        const char* what;
        int phase;
        bool equal;
        float seconds;
        std::vector<int> alphas; // of the buttons in screen order
        int finished;
    } cases[] = {
        {"in, before the first start", 1, false, 0.125f, {0, 0, 0, 0}, 0},
        {"in, ending together", 1, false, 0.75f, {100, 85, 66, 40}, 0},
        {"in, equal durations", 1, true, 0.75f, {100, 75, 50, 25}, 0},
        {"in, equal durations, last at its end", 1, true, 1.625f, {200, 200, 200, 200}, 1},
        {"in, all ended", 1, false, 1.25f, {200, 200, 200, 200}, 1},
        {"out, from the last widget", 3, false, 0.75f, {160, 133, 114, 100}, 0},
        {"out, before the first start", 3, false, 0.0f, {200, 200, 200, 200}, 0},
        {"out, all ended", 3, true, 2.0f, {0, 0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        // A new page for each case, because the fade before it has changed the alphas that
        // InitEffect would take as the full ones.
        HFScreen* s = buttons();
        // With equal durations each fade lasts 1.0 from its own start, so the fourth runs from
        // 0.625 to 1.625. At 0.75 it has done 0.125 of its way, which gives 25, and the effect is
        // finished only at 1.625.
        InitFadeEffectStruct i = init(c.phase, 0.25f, 1.0f, 0.125f, c.equal, MENUEFFECT_BUTTONS);
        HNFadeEffect fade(s, i);
        fade.InitEffect();
        fade.Update(c.seconds);
        EXPECT_EQ(alphas(s), c.alphas) << c.what;
        EXPECT_EQ(fade.mFinished, c.finished) << c.what;
        delete s;
    }
}

TEST_F(HNFadeEffectTest, AButtonsChildrenTakeItsAlpha)
{
    HFScreen* s = buttons();
    InitFadeEffectStruct i = init(1, 0.0f, 1.0f, 0.0f, true, MENUEFFECT_BUTTONS);
    HNFadeEffect fade(s, i);
    fade.InitEffect();
    auto* first = static_cast<HFButton*>(s->GetWidget(0));
    EXPECT_EQ(first->mLabel->GetColor().alpha, 0);
    fade.Update(0.5f);
    EXPECT_EQ(first->GetColor().alpha, 100);
    // The label gets the button's own value, 200 x 0.5 = 100. Scaling the label's original alpha
    // of 100 would have given 50.
    EXPECT_EQ(first->mLabel->GetColor().alpha, 100);
}

// The common end is 0.2 + 1.0 = 1.2. The two updates lie just either side of it, since these
// decimals have no exact binary form and a check at 1.2 itself would hang on rounding.
TEST_F(HNFadeEffectTest, FinishedInTheFirstUpdateAtOrAfterTheCommonEnd)
{
    HFScreen* s = buttons();
    InitFadeEffectStruct i = init(1, 0.2f, 1.0f, 0.1f, false, MENUEFFECT_BUTTONS);
    HNFadeEffect fade(s, i);
    fade.InitEffect();
    fade.Update(1.19f);
    EXPECT_EQ(fade.mFinished, 0);
    fade.Update(1.21f);
    EXPECT_EQ(fade.mFinished, 1);
    EXPECT_EQ(alphas(s), (std::vector<int>{200, 200, 200, 200}));
}

// Stagger x index reaching the duration: those fades are complete at their start.
TEST_F(HNFadeEffectTest, AFadeWithoutLengthIsCompleteAtItsStart)
{
    HFScreen* s = buttons();
    InitFadeEffectStruct i = init(1, 0.0f, 0.25f, 0.125f, false, MENUEFFECT_BUTTONS);
    HNFadeEffect fade(s, i);
    fade.InitEffect();
    // The third fade starts at 0.25 with a length of 0.25 - 0.25 = 0, so it is already complete.
    // The fourth would have a negative length, 0.25 - 0.375, and stays at 0 until its start at
    // 0.375.
    fade.Update(0.3125f);
    EXPECT_EQ(alphas(s), (std::vector<int>{200, 200, 200, 0}));
    fade.Update(0.375f);
    EXPECT_EQ(alphas(s), (std::vector<int>{200, 200, 200, 200}));
    // The effect finishes with that last start, later than the common end of 0.25.
    EXPECT_EQ(fade.mFinished, 1);
}

TEST_F(HNFadeEffectTest, ResetAfterAFadeOutShowsThePageAgain)
{
    HFScreen* s = buttons();
    // One alpha differs from the rest, so the reset has to give back each widget's own value and
    // not one shared by the page.
    s->GetWidget(2)->mColor.alpha = 50;
    InitFadeEffectStruct i = init(3, 0.0f, 1.0f, 0.0f, true, MENUEFFECT_BUTTONS);
    HNFadeEffect fade(s, i);
    fade.InitEffect();
    fade.Update(5.0f);
    EXPECT_EQ(alphas(s), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(fade.mFinished, 1);
    fade.ResetEffect();
    EXPECT_EQ(alphas(s), (std::vector<int>{200, 200, 50, 200}));
    EXPECT_EQ(fade.mFinished, 0);
    // The alphas kept for a fade out are dropped once they have been given back.
    EXPECT_TRUE(fade.mSavedOutAlphas.empty());
    // A fade in leaves the widgets as they are.
    InitFadeEffectStruct j = init(1, 0.0f, 1.0f, 0.0f, true, MENUEFFECT_BUTTONS);
    // A second effect on the same screen. Its InitEffect takes the widgets to 0, and the reset
    // does not bring them back.
    HNFadeEffect in(s, j);
    in.InitEffect();
    in.ResetEffect();
    EXPECT_EQ(alphas(s), (std::vector<int>{0, 0, 0, 0}));
    // Without InitEffect no alpha is kept, and nothing is driven.
    in.Update(5.0f);
    // At 5.0 a running fade in would long have ended at full alpha; the zeros show that the reset
    // effect no longer touches the widgets.
    EXPECT_EQ(alphas(s), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(HNFadeEffectTest, EachUpdateWaitsForARetrace)
{
    HFScreen* s = buttons();
    InitFadeEffectStruct i = init(1, 0.0f, 1.0f, 0.0f, true, MENUEFFECT_BUTTONS);
    HNFadeEffect fade(s, i);
    fade.InitEffect();
    // Read after InitEffect, so that only the two updates count toward the difference.
    const uint32_t before = host_vi_getretracecount();
    fade.Update(0.1f);
    fade.Update(0.2f);
    EXPECT_EQ(host_vi_getretracecount(), before + 2);
}

} // namespace
