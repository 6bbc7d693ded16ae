// The title band: its title labels placed on every screen it serves, aligned by the alignment
// x, retitled together, and carried along by the band's eased move.
#include "game/minigame/HSTopZoneText.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/HFApp.hpp"
#include "game/framework/HFLabel.hpp"
#include "tests/frontend/zt_textboxtest.hpp"

namespace {

class HSTopZoneTextTest : public ZtTextBoxTest
{
protected:
    void SetUp() override
    {
        ZtTextBoxTest::SetUp();
        band.SetSprite("TopBand");
        ASSERT_NE(band.GetSprite(), nullptr);
        band.mOutPosition = zt_vector2d(0.0f, -band.GetHeight());
        band.mInPosition = zt_vector2d(0.0f, 0.0f);
        band.SetPosition(band.mOutPosition);
    }
    static HFLabel* title(HFScreen* page) { return dynamic_cast<HFLabel*>(page->GetWidgetByName(zt_string("Title"))); }
    static std::string text(HFScreen* page) { return Narrow(title(page)->GetText()); }

    HSTopZoneText band;
};

// The world map's band serves ten screens: one centred title on each, half the band's height
// above the screen, all retitled at once.
TEST_F(HSTopZoneTextTest, OneTitleOnEveryScreen)
{
    std::vector<HFScreen*> pages;
    for (int i = 0; i < 10; i++)
        pages.push_back(newscreen(("Map" + std::to_string(i)).c_str()));
    band.Init(pages.data(), 10);
    for (HFScreen* page : pages) {
        HFLabel* label = title(page);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(text(page), Narrow(HFSubTitle::getinstance()->GetUnicodeFromID("WORLDMAP")));
        EXPECT_FLOAT_EQ(label->GetX() + label->GetWidth() / 2.0f, 128.0f);
        EXPECT_FLOAT_EQ(label->GetY() + label->GetHeight() / 2.0f, band.mOutPosition.y / 2.0f);
        EXPECT_FLOAT_EQ(label->GetCurrentCharSize().y, 16.0f);
    }
    band.UpdateText(zt_string("GUI_LOAD"));
    for (HFScreen* page : pages) {
        EXPECT_EQ(text(page), "Loading");
        EXPECT_FLOAT_EQ(title(page)->GetX() + title(page)->GetWidth() / 2.0f, 128.0f);
    }
}

// Left of 50 a title starts at the alignment x, right of 205 it ends there, centred between;
// a single screen's title is centred on the band at its out position.
TEST_F(HSTopZoneTextTest, TitlesAlignOnTheAlignmentX)
{
    band.InitForSingleScreen(screen, 1);
    HFLabel* label = title(screen);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->GetY() + label->GetHeight() / 2.0f, band.mOutPosition.y + band.GetHeight() / 2.0f);
    struct tcase
    {
        float alignX;
        float left;  // expected x of the title's left edge, in title widths from the alignment x
    };
    const tcase cases[] = {{30.0f, 0.0f}, {49.0f, 0.0f}, {50.0f, -0.5f}, {128.0f, -0.5f}, {205.0f, -0.5f},
                           {206.0f, -1.0f}, {220.0f, -1.0f}};
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.alignX);
        band.SetLabelScreenAlignment(c.alignX);
        EXPECT_FLOAT_EQ(label->GetX(), c.alignX + c.left * label->GetWidth());
        band.UpdateText(zt_string("GUI_LOAD"));
        EXPECT_FLOAT_EQ(label->GetX(), c.alignX + c.left * label->GetWidth());
        band.UpdateText(zt_string("WORLDMAP"));
    }

    // Set before the screen is known, the alignment x is where the new title is centred; the
    // rule aligns it from its first text on.
    HSTopZoneText shop;
    shop.SetLabelScreenAlignment(220.0f);
    HFScreen* page = newscreen("Shop");
    shop.InitForSingleScreen(page, 1);
    EXPECT_FLOAT_EQ(title(page)->GetX() + title(page)->GetWidth() / 2.0f, 220.0f);
    shop.UpdateText(zt_string("GUI_LOAD"));
    EXPECT_FLOAT_EQ(title(page)->GetX() + title(page)->GetWidth(), 220.0f);
}

// The band slides down at 210 units a second shared out over the distance covered plus 5 (the
// first frame covers step / 5 of the way), its title going with it in y only; it stops within
// a unit of its target, and a band at its target reports arrival at once.
TEST_F(HSTopZoneTextTest, TheBandEasesInWithItsTitle)
{
    band.InitForSingleScreen(screen, 1);
    HFLabel* label = title(screen);
    const float x = label->GetX();
    const float distance = band.GetHeight();
    const float gap = label->GetY() - band.GetPosition().y;

    zt_sys_forcetimer(16.0f);
    g_pApp->mIsSoftPaused = 1;
    band.MoveInAndOut(true);
    EXPECT_NEAR(band.GetPosition().y, -distance, 1e-3f);
    EXPECT_NEAR(band.mMoveTotal, distance + 5.0f, 1e-3f);
    EXPECT_FALSE(band.mArrived);
    g_pApp->mIsSoftPaused = 0;

    band.MoveInAndOut(true);
    const float step = 210.0f * 16.0f / 1000.0f;
    EXPECT_NEAR(band.GetPosition().y, -distance + distance * step / 5.0f, 1e-3f);
    float last = band.GetPosition().y + distance;
    int frames = 1;
    while (!band.mArrived && frames++ < 200) {
        const float before = band.GetPosition().y;
        band.MoveInAndOut(true);
        const float moved = band.GetPosition().y - before;
        if (!band.mArrived) {
            EXPECT_LE(moved, last + 1e-4f) << frames;
            last = moved;
        }
        EXPECT_NEAR(label->GetY() - band.GetPosition().y, gap, 1e-3f);
        EXPECT_FLOAT_EQ(label->GetX(), x);
    }
    ASSERT_TRUE(band.mArrived);
    EXPECT_NEAR(band.GetPosition().y, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(band.mMoveTotal, 0.0f);

    band.MoveInAndOut(true);
    EXPECT_TRUE(band.mArrived);
    EXPECT_FLOAT_EQ(band.mMoveTotal, 0.0f);
}

TEST_F(HSTopZoneTextTest, HidingTheBandHidesTheTitleByItsAlpha)
{
    band.InitForSingleScreen(screen, 1);
    HFLabel* label = title(screen);
    label->SetColor(Color(10, 20, 30, 255));
    band.SetVisible(screen, false);
    EXPECT_FALSE(band.mVisible);
    EXPECT_EQ(label->GetColor().alpha, 0);
    EXPECT_EQ(label->GetColor().blue, 30);
    band.SetVisible(screen, true);
    EXPECT_TRUE(band.mVisible);
    EXPECT_EQ(label->GetColor().alpha, 255);
}

} // namespace
