// The label: its description, the size of its box, placement and shadow of the printed text,
// fades, the display time, the character scale animation, the six text effects and its timers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/zt_sys.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HFTimer.hpp"
#include "tests/framework/zt_fonttest.hpp"

namespace {

const unsigned short kAB[] = {'A', 'B', 0};
const unsigned short kWords[] = {'A', 'B', ' ', 'A', 'B', ' ', 'A', 0};

class HFLabelTest : public ZtFontTest
{
protected:
    void SetUp() override
    {
        ZtFontTest::SetUp();
        zt_singleton<HFFont>::create()->InsertFont("MenuFont");
    }
    void TearDown() override
    {
        zt_singleton<HFSubTitle>::release();
        zt_sys_forcetimer(0.0f);
        ZtFontTest::TearDown();
    }

    // A label of "AB" in MenuFont with characters of 3 x 5 units at (x, y), not fading, no
    // shadow.
    static HFLabelDesc desc(float x = 10.0f, float y = 20.0f)
    {
        HFLabelDesc d;
        d.mPosition = {x, y, 12.0f};
        d.mText = kAB;
        d.mFontName = "MenuFont";
        d.mShadow = 0;
        return d;
    }
    static HFLabel* label(HFLabelDesc d)
    {
        auto* made = new HFLabel;
        EXPECT_EQ(made->Create(&d), 1);
        return made;
    }
    // One frame of the label's timers and of the label.
    static void frame(HFLabel* l)
    {
        for (HFTimer* timer : {l->mDisplayTimer, l->mEffectTimer})
            if (timer != nullptr)
                timer->Update();
        l->Update();
    }
};

TEST_F(HFLabelTest, ExactlyOneOfTextAndTextIDIsAccepted)
{
    HFLabelDesc both = desc();
    both.mTextID = "GUI_LOAD";
    HFLabelDesc neither = desc();
    neither.mText = nullptr;
    HFWidgetDesc plain;
    for (HFWidgetDesc* refused : {static_cast<HFWidgetDesc*>(&both), static_cast<HFWidgetDesc*>(&neither), &plain}) {
        HFLabel l;
        EXPECT_EQ(l.Create(refused), 0);
    }
}

// The box takes the size of the text: two characters of 3 units, one line of 5.
TEST_F(HFLabelTest, CreateTakesTheDescriptionAndSizesTheBoxToTheText)
{
    HFLabelDesc d = desc();
    d.mFontSize = {3.0f, 5.0f};
    d.mAlignment = 2;
    d.mItalicOffset = 0.5f;
    d.mSymbolSpacing = 0.0f;
    d.mShadow = 1;
    d.mEffectAmplitude = {2.0f, 4.0f};
    d.mFadeSpeed = 7.0f;
    d.mColor = Color(1, 2, 3, 200);
    d.mName = "Title";
    HFLabel* l = label(d);
    EXPECT_EQ(l->GetText(), kAB);
    EXPECT_EQ(l->mFontIndex, 0);
    EXPECT_STREQ(l->GetFontName(), "MenuFont");
    EXPECT_EQ(l->GetWidth(), 6.0f);
    EXPECT_EQ(l->GetHeight(), 5.0f);
    EXPECT_EQ(l->mCenter.x, 13.0f);
    EXPECT_EQ(l->mCenter.y, 22.5f);
    EXPECT_EQ(l->mInitialSize.x, 6.0f);
    EXPECT_EQ(l->mAlignment, 2);
    EXPECT_EQ(l->mItalicOffset, 0.5f);
    EXPECT_EQ(l->mHasShadow, 1);
    EXPECT_EQ(l->mEffectAmplitude.y, 4.0f);
    EXPECT_EQ(l->mFadeSpeed, 7.0f);
    EXPECT_EQ(l->GetColor().alpha, 200);
    EXPECT_EQ(l->mDisplayTimer, nullptr);
    EXPECT_EQ(l->mEffectTimer, nullptr);
    EXPECT_EQ(l->mTimers->getnbcell(), 0);
    delete l;

    // A wrapped label keeps its width and takes the height of its lines; a fading one starts
    // transparent; a display time and an effect arm timers that do not run yet.
    d = desc();
    d.mText = kWords;
    d.mSize = {24.0f, 1.0f};
    d.mFontSize = {4.0f, 5.0f};
    d.mWrap = 1;
    d.mFadeIn = 1;
    d.mDisplayTime = 2.0f;
    d.mEffectKind = 5;
    d.mEffectDuration = 0.4f;
    l = label(d);
    EXPECT_EQ(l->GetWidth(), 24.0f);
    EXPECT_EQ(l->GetHeight(), 10.0f);
    EXPECT_EQ(l->GetColor().alpha, 0);
    ASSERT_NE(l->mDisplayTimer, nullptr);
    EXPECT_EQ(l->mDisplayTimer->mRunning, 0);
    EXPECT_EQ(l->mDisplayTimer->mDuration, 2.0f);
    EXPECT_EQ(l->mDisplayTimer->mUseGameSpeed, 1);
    ASSERT_NE(l->mEffectTimer, nullptr);
    EXPECT_EQ(l->mEffectTimer->mRunning, 0);
    EXPECT_EQ(l->mEffectTimer->mDuration, 0.4f);
    EXPECT_EQ(l->mEffectTimer->mUseGameSpeed, 0);
    EXPECT_EQ(l->mTimers->getnbcell(), 2);
    delete l;
}

// The label copies the text ID; the text comes from the text table.
TEST_F(HFLabelTest, TextIDIsCopiedAndLookedUp)
{
    char id[] = "NOSUCHID";
    HFLabelDesc d = desc();
    d.mText = nullptr;
    d.mTextID = id;
    HFLabel* l = label(d);
    id[0] = 'X';
    EXPECT_STREQ(l->mTextID.getstrbuffer(), "NOSUCHID");
    const unsigned short* text = zt_singleton<HFSubTitle>::getinstance()->GetUnicodeFromID("NOSUCHID");
    EXPECT_EQ(l->GetText(), text);
    l->SetTextFromID("OTHERID", 1, 0, -1.0f);
    EXPECT_STREQ(l->mTextID.getstrbuffer(), "OTHERID");
    EXPECT_EQ(l->GetText(), zt_singleton<HFSubTitle>::getinstance()->GetUnicodeFromID("OTHERID"));
    delete l;
}

// MenuFont at 4 x 5: "AB" is 8 units wide. The anchor is the left edge, the middle or the right
// edge of the box; the last glyph printed is the B.
TEST_F(HFLabelTest, AlignmentPlacesTheTextInTheBox)
{
    struct Case
    {
        int alignment;
        float bx; // x of the B
    } cases[] = {{0, 14.0f}, {1, 30.0f}, {2, 46.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        HFLabelDesc d = desc(10.0f, 20.0f);
        d.mSize = {40.0f, 1.0f};
        d.mFontSize = {4.0f, 5.0f};
        d.mWrap = 1;
        d.mAlignment = c.alignment;
        d.mColor = Color(9, 8, 7, 200);
        HFLabel* l = label(d);
        forgetglyphs();
        EXPECT_EQ(l->Render(), 1);
        EXPECT_EQ(lastglyphx(), c.bx);
        EXPECT_EQ(lastglyphy(), 20.0f);
        EXPECT_EQ(lastshading().red, 9);
        EXPECT_EQ(lastshading().alpha, 200);

        // The shadow is printed after the text, one unit right and down, in dark grey.
        l->mHasShadow = 1;
        l->Render();
        EXPECT_EQ(lastglyphx(), c.bx + 1.0f);
        EXPECT_EQ(lastglyphy(), 21.0f);
        EXPECT_EQ(lastshading().red, 50);
        EXPECT_EQ(lastshading().blue, 50);
        EXPECT_EQ(lastshading().alpha, 200);
        delete l;
    }
}

TEST_F(HFLabelTest, RenderLeavesTheFontWithoutSlantAndSpacing)
{
    HFLabelDesc d = desc();
    d.mItalicOffset = 2.0f;
    d.mSymbolSpacing = 3.0f;
    HFLabel* l = label(d);
    l->Render();
    EXPECT_EQ(ptr_tglobalfont.italicoffset, 0.0f);
    EXPECT_EQ(ptr_tglobalfont.symbolspacing, 0.0f);
    EXPECT_EQ(ptr_tglobalfont.depth, 12.0f);
    delete l;
}

// The label's y is the middle of its height for hit tests: height 5, so 2.5 above and below.
TEST_F(HFLabelTest, HitTestCentresTheBoxOnY)
{
    HFLabel* l = label(desc(10.0f, 20.0f));
    struct Case
    {
        float x, y;
        int hit;
    } cases[] = {{10, 20, 1}, {16, 17.5f, 1}, {16, 22.5f, 1}, {12, 17.4f, 0}, {12, 22.6f, 0}, {16.1f, 20, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(l->IsUnderPosition({c.x, c.y}), c.hit) << c.x << ", " << c.y;
    l->SetEnabled(0);
    EXPECT_EQ(l->IsUnderPosition({12, 20}), 0);
    delete l;

    // Height 10: hit 2 units above y.
    HFLabelDesc d = desc(10.0f, 20.0f);
    d.mFontSize = {3.0f, 10.0f};
    l = label(d);
    EXPECT_EQ(l->IsUnderPosition({12, 18}), 1);
    delete l;
}

// 60 frames a second at fade speed 5: 20 more alpha a frame, 255 in the 13th frame.
TEST_F(HFLabelTest, FadeInReachesFullAlphaInTheThirteenthFrame)
{
    zt_sys_forcetimer(1000.0f / 60.0f);
    HFLabel* l = label(desc());
    l->SetText(kAB, 1, 1, -1.0f);
    EXPECT_EQ(l->GetColor().alpha, 0);
    std::vector<int> alphas;
    for (int k = 0; k < 13; k++) {
        l->Render();
        alphas.push_back(l->GetColor().alpha);
    }
    EXPECT_EQ(alphas, (std::vector<int>{20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 255}));
    l->Render();
    EXPECT_EQ(l->GetColor().alpha, 255);
    delete l;
}

// Frames of 0.5 s: the label hides itself after 2 s and, fading, then fades out while hidden
// (5 x 0.25 x 500 = 625 alpha a frame: gone at once).
TEST_F(HFLabelTest, DisplayTimeHidesTheLabelAndAFadingLabelFadesOut)
{
    zt_sys_forcetimer(500.0f);
    HFLabel* l = label(desc());
    l->SetText(kAB, 1, 0, 2.0f);
    EXPECT_EQ(l->mDisplayTimer->mRunning, 1);
    std::vector<int> visible;
    for (int k = 0; k < 5; k++) {
        frame(l);
        visible.push_back(l->IsVisible());
    }
    EXPECT_EQ(visible, (std::vector<int>{1, 1, 1, 0, 0}));
    EXPECT_EQ(l->mDisplayTimer->mRunning, 0);

    zt_sys_forcetimer(10.0f);
    l->SetText(kAB, 1, 1, 0.01f);
    l->Render();
    EXPECT_EQ(l->GetColor().alpha, 12);
    frame(l);
    EXPECT_EQ(l->IsVisible(), 0);
    forgetglyphs();
    l->Render();
    EXPECT_EQ(l->GetColor().alpha, 0);
    EXPECT_EQ(ptr_teng3d.nbfreevertex, 0);

    // Without a display time the timer is stopped and the label opaque.
    l->SetText(kAB, 1, 0, -1.0f);
    EXPECT_EQ(l->mDisplayTimer->mRunning, 0);
    EXPECT_EQ(l->GetColor().alpha, 255);
    delete l;
}

TEST_F(HFLabelTest, HiddenFadingLabelLosesAlphaEachFrame)
{
    zt_sys_forcetimer(16.0f);
    HFLabel* l = label(desc());
    l->mIsFading = 1;
    l->SetVisible(0);
    std::vector<int> alphas;
    for (int k = 0; k < 14; k++) {
        forgetglyphs();
        l->Render();
        alphas.push_back(l->GetColor().alpha);
        EXPECT_EQ(ptr_teng3d.nbfreevertex > 0, alphas.back() > 0);
    }
    EXPECT_EQ(alphas, (std::vector<int>{235, 215, 195, 175, 155, 135, 115, 95, 75, 55, 35, 15, 0, 0}));
    delete l;
}

// The scale animation works on the characters: 16 ms frames at speed 1 move 4 units; the box
// keeps its centre while a full step is taken; a finished shrink brings the label back to where
// it started.
TEST_F(HFLabelTest, ScaleGrowsTheCharactersAboutTheCentre)
{
    zt_sys_forcetimer(16.0f);
    HFLabel* l = label(desc(10.0f, 20.0f));
    l->MoveTo(20.0f, 20.0f);
    EXPECT_EQ(l->mCenter.x, 23.0f);
    l->Scale(15.0f, 5.0f, 1.0f);
    frame(l);
    EXPECT_EQ(l->GetCurrentCharSize().x, 7.0f);
    EXPECT_EQ(l->mIsScaling, 1);
    l->Render();
    EXPECT_EQ(l->GetWidth(), 14.0f);
    frame(l);
    EXPECT_EQ(l->GetCurrentCharSize().x, 11.0f);
    EXPECT_EQ(l->GetX(), 23.0f - 7.0f);
    l->Render();
    // The last step reaches the target: the scaling ends there, without centring again.
    frame(l);
    EXPECT_EQ(l->GetCurrentCharSize().x, 15.0f);
    EXPECT_EQ(l->mIsScaling, 0);
    EXPECT_EQ(l->GetX(), 16.0f);
    EXPECT_EQ(l->IsTranslating(), 0);

    l->Scale(3.0f, 5.0f, 100.0f);
    frame(l);
    EXPECT_EQ(l->GetCurrentCharSize().x, 3.0f);
    EXPECT_EQ(l->mIsScaling, 0);
    EXPECT_EQ(l->IsTranslating(), 1);
    EXPECT_EQ(l->mTranslateTarget.x, 10.0f);
    EXPECT_EQ(l->mTranslateTarget.y, 20.0f);
    EXPECT_FLOAT_EQ(l->GetX(), 16.0f - 0.4f);
    delete l;
}

// Grow-in of 0.3 s in frames of 0.1 s: a third, two thirds, then the full text, placed so that
// it grows from the middle of its box.
TEST_F(HFLabelTest, GrowInTakesTheEffectDuration)
{
    zt_sys_forcetimer(100.0f);
    HFLabelDesc d = desc();
    d.mEffectKind = 4;
    d.mEffectDuration = 0.3f;
    HFLabel* l = label(d);
    frame(l);
    EXPECT_EQ(l->GetWidth(), 0.0f);
    l->SetText(kAB, 1, 0, -1.0f);
    struct Step
    {
        float width, offsetx;
    } steps[] = {{2.0f, 2.0f / 3.0f}, {4.0f, 2.0f / 3.0f}, {6.0f, 0.0f}};
    for (const Step& s : steps) {
        frame(l);
        EXPECT_NEAR(l->GetWidth(), s.width, 1e-5f);
        EXPECT_NEAR(l->mEffectOffset.x, s.offsetx, 1e-5f);
    }
    frame(l);
    EXPECT_EQ(l->mEffectSizeOffset.x, 0.0f);
    EXPECT_EQ(l->mEffectOffset.x, 0.0f);
    EXPECT_EQ(l->GetWidth(), 6.0f);
    EXPECT_EQ(l->GetHeight(), 5.0f);
    EXPECT_EQ(l->mEffectTimer->mRunning, 0);
    delete l;
}

// Size factors of the effects at the elapsed times of frames of 0.1 s in a 0.8 s effect, and
// the size offset they give characters of 3 x 5 (amplitude (2, 4) for kinds 1 and 2).
TEST_F(HFLabelTest, EffectsFollowTheirCurves)
{
    zt_sys_forcetimer(100.0f);
    struct Case
    {
        int kind, frames;
        float sizex, sizey;
    } cases[] = {
        {1, 1, 0.5f, 1.0f},     // t 0.7: k = 0.25 of the amplitude
        {1, 4, 2.0f, 4.0f},     // t 0.4: the top of the pulse
        {1, 6, 1.0f, 2.0f},     // t 0.2
        {2, 1, 1.0f, -2.0f},    // t 0.7 in the first quarter: (k ax, -k ay), k = 0.5
        {2, 3, 1.0f, -2.0f},    // t 0.5
        {2, 5, -1.0f, 2.0f},    // t 0.3: (-k ax, k ay)
        {2, 7, -1.0f, 2.0f},    // t 0.1
        {5, 1, -0.15f, -0.25f}, // k 0.95
        {5, 4, -0.3f, -0.5f},   // t 0.4: k 0.9
        {5, 7, -0.45f, -0.75f}, // e 0.7: k 0.85
        {6, 1, -0.15f, -1.5f},  // kx 0.95, ky 0.7
        {6, 4, -0.3f, -1.0f},   // t 0.4: kx 0.9, ky 0.8
        {6, 7, -0.45f, -0.5f},  // t 0.1: kx 0.85, ky 0.9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " frame " << c.frames);
        HFLabelDesc d = desc();
        d.mEffectKind = c.kind;
        d.mEffectDuration = 0.8f;
        d.mEffectAmplitude = {2.0f, 4.0f};
        HFLabel* l = label(d);
        l->SetText(kAB, 1, 0, -1.0f);
        for (int k = 0; k < c.frames; k++)
            frame(l);
        EXPECT_NEAR(l->mEffectSizeOffset.x, c.sizex, 1e-4f);
        EXPECT_NEAR(l->mEffectSizeOffset.y, c.sizey, 1e-4f);
        delete l;
    }
}

// A pulse moves the text back by half of each growth, so that it grows about its centre, and
// draws it there.
TEST_F(HFLabelTest, PulseGrowsAboutTheCentre)
{
    zt_sys_forcetimer(100.0f);
    HFLabelDesc d = desc(10.0f, 20.0f);
    d.mEffectKind = 1;
    d.mEffectDuration = 0.8f;
    d.mEffectAmplitude = {2.0f, 4.0f};
    HFLabel* l = label(d);
    l->SetText(kAB, 1, 0, -1.0f);
    frame(l); // characters 3.5 x 6: the box grows by (1, 1)
    EXPECT_FLOAT_EQ(l->GetWidth(), 7.0f);
    EXPECT_FLOAT_EQ(l->GetHeight(), 6.0f);
    EXPECT_FLOAT_EQ(l->mEffectOffset.x, -0.5f);
    EXPECT_FLOAT_EQ(l->mEffectOffset.y, -0.5f);
    frame(l); // characters 4 x 7
    EXPECT_FLOAT_EQ(l->mEffectOffset.x, -1.0f);
    EXPECT_FLOAT_EQ(l->mEffectOffset.y, -1.0f);
    forgetglyphs();
    l->Render();
    EXPECT_FLOAT_EQ(lastglyphx(), 9.0f + 4.0f);
    EXPECT_FLOAT_EQ(lastglyphy(), 19.0f);
    delete l;
}

// Swing over 1 s in frames of 0.1 s: s = 0.2 x 0.25 x 100 / 100 / 0.25 = 0.2 a frame; the label
// goes left in the first and last quarters and right in between, the slant the other way, and
// the effect starts again when it runs out.
TEST_F(HFLabelTest, SwingSwaysAndLoops)
{
    zt_sys_forcetimer(100.0f);
    HFLabelDesc d = desc(10.0f, 20.0f);
    d.mEffectKind = 3;
    d.mEffectDuration = 1.0f;
    HFLabel* l = label(d);
    l->SetText(kAB, 1, 0, -1.0f);
    std::vector<float> xs;
    for (int k = 0; k < 10; k++) {
        frame(l);
        xs.push_back(l->GetX() - 10.0f);
    }
    const std::vector<float> expected = {-0.2f, -0.4f, -0.2f, 0.0f, 0.2f, 0.4f, 0.6f, 0.4f, 0.2f, 0.0f};
    for (int k = 0; k < 10; k++)
        EXPECT_NEAR(xs[k], expected[k], 1e-5f) << k;
    EXPECT_NEAR(l->mItalicOffset, 0.0f, 1e-5f);
    EXPECT_EQ(l->mEffectTimer->mLoop, 1);
    EXPECT_EQ(l->mEffectTimer->mRunning, 1);
    EXPECT_EQ(l->mEffectSizeOffset.x, 0.0f);
    delete l;
}

// The label's timers leave the application's timers with it.
TEST_F(HFLabelTest, DeletingALabelDeletesItsTimers)
{
    HFLabelDesc d = desc();
    d.mDisplayTime = 1.0f;
    d.mEffectKind = 1;
    HFLabel* l = label(d);
    l->Blink(1.0f, 0);
    EXPECT_EQ(gametimers().size(), 3u);
    EXPECT_EQ(l->mTimers->getnbcell(), 3);
    delete l;
    EXPECT_EQ(gametimers().size(), 0u);

    // Timers made by SetText join the label's timers too.
    l = label(desc());
    l->mEffectKind = 2;
    l->SetText(kAB, 1, 0, 3.0f);
    EXPECT_EQ(l->mTimers->getnbcell(), 2);
    l->ActiveTimers(0);
    EXPECT_EQ(l->mDisplayTimer->mRunning, 0);
    EXPECT_EQ(l->mEffectTimer->mRunning, 0);
    delete l;
    EXPECT_EQ(gametimers().size(), 0u);
}

TEST_F(HFLabelTest, ConfigurationKeysFillTheLabelDescription)
{
    disc.write("labels.cfg", key("ID_2", "PAUSE___") + key("FontName_2", "MenuFont") + key("FontSize_2", "6,7") +
                                 key("Params_2", "1,1,0.5,2.5,0,4,0.6,1.5,2.5") + key("Name_2", "Pause") +
                                 key("Position_2", "10,20,30"));
    zt_tfield* field = HFUtils::CreateFieldFromFile("labels.cfg");
    HFLabelDesc d;
    HFLabel reader;
    reader.FillWidgetDescFromField(field, &d, 2);
    EXPECT_STREQ(d.mTextID, "PAUSE___");
    EXPECT_STREQ(d.mFontName.getstrbuffer(), "MenuFont");
    EXPECT_EQ(d.mFontSize.x, 6.0f);
    EXPECT_EQ(d.mFontSize.y, 7.0f);
    EXPECT_EQ(d.mAlignment, 1);
    EXPECT_EQ(d.mWrap, 1);
    EXPECT_EQ(d.mItalicOffset, 0.5f);
    EXPECT_EQ(d.mSymbolSpacing, 2.5f);
    EXPECT_EQ(d.mShadow, 0);
    EXPECT_EQ(d.mEffectKind, 4);
    EXPECT_EQ(d.mEffectDuration, 0.6f);
    EXPECT_EQ(d.mEffectAmplitude.x, 1.5f);
    EXPECT_EQ(d.mEffectAmplitude.y, 2.5f);
    EXPECT_STREQ(d.mName.getstrbuffer(), "Pause");
    EXPECT_EQ(d.mPosition.z, 30.0f);
    EXPECT_EQ(d.mText, nullptr);

    // Without the label keys the defaults give way to 0 and empty values.
    HFLabelDesc none;
    reader.FillWidgetDescFromField(field, &none, 3);
    EXPECT_EQ(none.mTextID, nullptr);
    EXPECT_EQ(none.mFontSize.y, 0.0f);
    EXPECT_EQ(none.mShadow, 0);
    EXPECT_EQ(none.mEffectDuration, 0.0f);
    zt_field_free(field);
}

} // namespace
