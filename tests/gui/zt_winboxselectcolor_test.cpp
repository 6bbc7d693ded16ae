#include "engine/gui/zt_winboxselectcolor.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <string>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;

// The picker's window is the 350 x 210 chart at twice its size, centred on the 640 x 528 screen:
// its frame at (-30, 41), its client at (-24, 66), the frame's bottom at 492.
constexpr int kLeft = -24, kTop = 66;
// A white patch of the screen below the window, where nothing covers it.
constexpr int kWhiteX = 20, kWhiteY = 510;

readings idle(int frames) { return readings(static_cast<size_t>(frames), zt_testmove(kWhiteX, kWhiteY)); }

// Drags the window 100 pixels left by its header, so that its close button is on the screen,
// and closes it.
readings dragandclose()
{
    return {zt_testpress(300, 50), zt_testpress(200, 50), zt_testmove(200, 50), zt_testpress(570, 50)};
}

readings join(std::initializer_list<readings> parts)
{
    readings all;
    for (const readings& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class SelectColorTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        zt_mouse_setleftbutton(0);
        pattern();
        zt_screen_drawbox(0, 500, 40, 28, 255, 255, 255, 255, 0, 255, 255, 255, 255);
        before = screen();
    }
    // Runs the picker over the readings on the values; the caller's red at every frame.
    std::vector<int> pick(const readings& input)
    {
        std::vector<int> reds;
        zt_scriptedinput scripted(input);
        scripted.onflush([&](int) { reds.push_back(values[1]); });
        zt_winbox_selectcolor(&values[0], &values[1], &values[2], &values[3]);
        EXPECT_EQ(scripted.remaining(), 0);
        EXPECT_EQ(screen(), before) << "the screen under the window comes back";
        return reds;
    }
    int32_t values[4] = {77, 10, 20, 30};
    std::string before;
};

TEST_F(SelectColorTest, TypedValueReachedThroughTheScrollersInertia)
{
    // "Red" at layout (300, 155): client (600, 310).
    const int x = kLeft + 600 + 5, y = kTop + 310 + 5;
    readings typing = {zt_testmove(x, y), zt_testpress(x, y)};
    for (char c : std::string("\b\b255\r"))
        typing.push_back(zt_testkey(c));
    const std::vector<int> reds = pick(join({typing, idle(20), dragandclose()}));
    int between = 0;
    for (int red : reds)
        between += red > 10 && red < 255;
    EXPECT_GE(between, 3) << "the bound red follows over several displays";
    EXPECT_EQ(values[1], 255);
    EXPECT_EQ(values[0], 77);
    EXPECT_EQ(values[2], 20);
}

TEST_F(SelectColorTest, PicksScreenPixelsOutsideTheControls)
{
    struct press
    {
        const char* where;
        int x, y;
        int32_t red, green, blue;
    };
    // White as the 16-bit screen gives it back.
    int white[3];
    zt_screen_getpixel(kWhiteX, kWhiteY, &white[0], &white[1], &white[2]);
    const press cases[] = {
        {"white patch below the window", kWhiteX, kWhiteY, white[0], white[1], white[2]},
        {"inside the controls' area", kLeft + 410, kTop + 260, 10, 20, 30},
    };
    for (const press& c : cases) {
        values[0] = 77, values[1] = 10, values[2] = 20, values[3] = 30;
        pick(join({{zt_testmove(c.x, c.y), zt_testpress(c.x, c.y)}, idle(20), dragandclose()}));
        EXPECT_EQ(values[1], c.red) << c.where;
        EXPECT_EQ(values[2], c.green) << c.where;
        EXPECT_EQ(values[3], c.blue) << c.where;
        EXPECT_EQ(values[0], 77) << c.where;
    }
}

TEST_F(SelectColorTest, WithoutTheChartNothingOpens)
{
    zt_tbitmap* chart = ptr_twinbox.colorpck;
    ptr_twinbox.colorpck = nullptr;
    EXPECT_TRUE(pick({}).empty());
    ptr_twinbox.colorpck = chart;
    EXPECT_EQ(values[1], 10);
}
} // namespace
