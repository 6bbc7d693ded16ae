// The pointer cursor: its start values, the damped following of the remote's pointer mapped to
// screen units, the forced position, the no-pointer position while hidden or disabled, the
// clicked state from A, and the quad it draws with the focus pulse.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/zt_sys.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFApp.hpp"
#include "tests/framework/zt_screentest.hpp"
#include "tests/framework/zt_spritetest.hpp"

namespace {

std::string key(const std::string& name, const std::string& value)
{
    return "\"" + name + "\", \"" + value + "\", \"\"\n";
}

class HFCursorTest : public ZtScreenTest
{
protected:
    void SetUp() override
    {
        ZtScreenTest::SetUp();
        zt_sys_forcetimer(16.0f);
    }
    void TearDown() override
    {
        zt_sys_forcetimer(0.0f);
        ZtScreenTest::TearDown();
    }
    // "Pointer" is 32 x 64 texture pixels on a 256-pixel texture, "PointerFocus" beside it.
    void loadsprites()
    {
        disc.write("cursor.cfg", key("SpriteCount", "2") + key("TextureSize", "256") + key("TextureName", "hand") +
                                     key("SpriteName0", "Pointer") + key("Sprite0", "0,0,32,64") +
                                     key("SpriteName1", "PointerFocus") + key("Sprite1", "32,0,32,64"));
        ASSERT_NE(HFSpriteSetManager::getinstance()->LoadSpriteSet("cursor.cfg", nullptr), nullptr);
    }
    // The remote points at the screen pixel, read as a frame reads it.
    static void aim(float x, float y)
    {
        remote({("remote0 pointer " + std::to_string(x) + " " + std::to_string(y)).c_str()});
        frame();
    }
    static HFCursor& cursor() { return *HFCursor::getinstance(); }
};

TEST_F(HFCursorTest, ANewCursor)
{
    HFCursor& c = cursor();
    EXPECT_EQ(c.GetPosition().x, 128.0f);
    EXPECT_EQ(c.GetPosition().y, 128.0f);
    EXPECT_EQ(c.IsVisible(), 1);
    EXPECT_TRUE(c.IsEnabled());
    EXPECT_EQ(c.GetAlpha(), 255);
    EXPECT_TRUE(c.mDamped);
    EXPECT_FALSE(c.mCentred);
    EXPECT_EQ(c.GetCurrentState(), CURSOR_NORMAL);
    EXPECT_STREQ(c.GetSpriteName(CURSOR_NORMAL), "Pointer");
    EXPECT_STREQ(c.GetSpriteName(CURSOR_FOCUS), "PointerFocus");
    EXPECT_STREQ(c.GetSpriteName(CURSOR_NORMAL2), "Pointer");
    EXPECT_STREQ(c.GetSpriteName(CURSOR_CLICKED), "PointerClicked");
    // No "Pointer" sprite: the hand measures nothing.
    EXPECT_EQ(c.GetDimension().x, 0.0f);
    HFCursor::release();
    loadsprites();
    // Twice the sprite's pixels on the 640 x 528 screen, in screen units.
    EXPECT_FLOAT_EQ(cursor().GetDimension().x, 256.0f * 64.0f / 640.0f);
    EXPECT_FLOAT_EQ(cursor().GetDimension().y, 256.0f * 128.0f / 528.0f);
    cursor().SetStateSprite(CURSOR_CLICKED, "Click");
    EXPECT_STREQ(cursor().GetSpriteName(CURSOR_CLICKED), "Click");
}

// Moves of a given length along x towards where the remote points (mapped onto the 256 units of
// the screen, the hand without sprite).
TEST_F(HFCursorTest, DampingLetsFastMovesThrough)
{
    const struct
    {
        int level;
        bool damped;
        float distance;
        float move;
    } cases[] = {
        {4, true, 100.0f, 36.2222f},                             // 100 x (0.15 + 0.0021222 x 100), about 36.2
        {4, true, 200.0f, 106.4f},                               // 200 x 0.532
        {4, true, 180.0f, 95.76f},                               // 180 x (0.15 + 0.0021222 x 180): the two rules meet
        {4, true, 0.0f, 0.0f},       {10, true, 200.0f, 200.0f}, // level 10: the largest factor is 1
        {0, true, 200.0f, 44.0f},    {4, false, 200.0f, 200.0f},
    };
    aim(600.0f, 264.0f);
    const zt_vector2d pixels = HNGameController::getinstance()->GetWiimoteAbsolutePosition();
    const zt_vector2d target{pixels.x * 256.0f / 640.0f, pixels.y * 256.0f / 528.0f};
    for (const auto& c : cases) {
        HFCursor::release();
        cursor().SetDampingSensibility(c.level);
        cursor().mDamped = c.damped;
        cursor().ForcePosition({target.x - c.distance, target.y});
        cursor().Update(); // keeps the forced position
        EXPECT_EQ(cursor().GetPosition().x, target.x - c.distance);
        cursor().Update();
        EXPECT_NEAR(cursor().GetPosition().x - (target.x - c.distance), c.move, 0.001f) << c.level << " " << c.distance;
        EXPECT_NEAR(cursor().GetPosition().y, target.y, 0.001f);
    }
}

TEST_F(HFCursorTest, ACentredCursorReportsItsCentreAndStaysOnScreen)
{
    loadsprites();
    HFCursor& c = cursor();
    const zt_vector2d size = c.GetDimension();
    c.mDamped = false;
    aim(640.0f, 528.0f);
    const zt_vector2d pixels = HNGameController::getinstance()->GetWiimoteAbsolutePosition();
    const struct
    {
        bool centred;
        zt_vector2d reach; // of the hand's top-left corner over the screen
        zt_vector2d reported;
    } cases[] = {{true, size, size * 0.5f}, {false, size * 0.5f, {0.0f, 0.0f}}};
    for (const auto& k : cases) {
        c.mCentred = k.centred;
        c.Update();
        const zt_vector2d corner{pixels.x / 640.0f * (256.0f - k.reach.x), pixels.y / 528.0f * (256.0f - k.reach.y)};
        EXPECT_NEAR(c.GetPosition().x, corner.x + k.reported.x, 0.001f) << k.centred;
        EXPECT_NEAR(c.GetPosition().y, corner.y + k.reported.y, 0.001f) << k.centred;
        EXPECT_NEAR(c.GetCenterPosition().x, corner.x + size.x * 0.5f, 0.001f) << k.centred;
    }
}

TEST_F(HFCursorTest, HiddenOrDisabledCursorsAreNowhereAndStandStill)
{
    const float far = 3.40282e38f;
    const struct
    {
        int visible;
        bool enabled;
        float position, centre;
    } cases[] = {{1, true, 128.0f, 128.0f}, {0, true, far, far}, {2, true, 128.0f, far}, {1, false, far, far}};
    for (const auto& c : cases) {
        HFCursor::release();
        cursor().SetVisible(c.visible);
        cursor().SetEnabled(c.enabled);
        EXPECT_EQ(cursor().GetPosition().x, c.position) << c.visible << c.enabled;
        EXPECT_EQ(cursor().GetCenterPosition().y, c.centre) << c.visible << c.enabled;
    }
    HFCursor::release();
    cursor().SetVisible(0);
    aim(0.0f, 0.0f);
    press("a", HFInput::WPAD_A);
    cursor().Update();
    cursor().SetVisible(1);
    EXPECT_EQ(cursor().GetPosition().x, 128.0f);
    EXPECT_EQ(cursor().GetCurrentState(), CURSOR_NORMAL);
}

TEST_F(HFCursorTest, APressClicksAndAReleaseReturnsToNormal)
{
    HFCursor& c = cursor();
    press("a", HFInput::WPAD_A);
    c.Update();
    EXPECT_EQ(c.GetCurrentState(), CURSOR_CLICKED);
    buttons({});
    c.SetCurrentState(CURSOR_FOCUS); // held: the widgets' state stays
    c.Update();
    EXPECT_EQ(c.GetCurrentState(), CURSOR_FOCUS);
    release("a", HFInput::WPAD_A);
    c.Update();
    EXPECT_EQ(c.GetCurrentState(), CURSOR_NORMAL);
}

TEST_F(HFCursorTest, DrawsTheStateSpriteAndPulsesInFocus)
{
    loadsprites();
    HFCursor& c = cursor();
    const zt_vector2d size = c.GetDimension();
    c.ForcePosition({100.0f, 50.0f});
    zt_drawnquad q = ZtSpriteTest::drawn(c); // pulse clock 0, then 3.6
    ASSERT_EQ(q.vertices.size(), 4u);
    EXPECT_EQ(q.flags, 18);
    EXPECT_EQ(q.alpha, 255);
    EXPECT_EQ(q.vertices[0].x, 100.0f);
    EXPECT_EQ(q.vertices[0].u, 0.0f);
    EXPECT_FLOAT_EQ(q.vertices[2].x, 100.0f + size.x);
    EXPECT_FLOAT_EQ(q.vertices[2].y, 50.0f + size.y);
    EXPECT_EQ(q.vertices[2].u, 32.0f);
    EXPECT_EQ(q.vertices[2].v, 64.0f);
    c.SetCurrentState(CURSOR_FOCUS);
    c.SetAlpha(128);
    q = ZtSpriteTest::drawn(c); // 50 x 3.6 = 180 units of the pulse
    const float s = 0.05f * zt_eng3d::getfsin(180);
    ASSERT_EQ(q.vertices.size(), 4u);
    EXPECT_EQ(q.alpha, 128);
    EXPECT_FLOAT_EQ(q.vertices[0].x, 100.0f - size.x * s);
    EXPECT_FLOAT_EQ(q.vertices[2].y, 50.0f + size.y + size.y * s);
    EXPECT_EQ(q.vertices[0].u, 32.0f);
    // A state without sprite draws nothing; the pulse clock still runs.
    c.SetCurrentState(CURSOR_CLICKED);
    EXPECT_TRUE(ZtSpriteTest::drawn(c).vertices.empty());
    c.SetVisible(0);
    c.SetCurrentState(CURSOR_NORMAL);
    EXPECT_TRUE(ZtSpriteTest::drawn(c).vertices.empty());
}

} // namespace
