// Fixture of the paint tool's operations: the toolkit's screen and input, and the paint tool's
// state as a run starts it (all four channel boxes ticked, view at the origin, zoom 0, so that
// the pointer's screen point is its picture point) around a 64 x 64 32-bit picture; the
// picture, brush and undo picture are freed and the channel mask put back afterwards.
#pragma once
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_picturetest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <initializer_list>
#include <vector>

class ZtSkenoToolsTest : public ZtGuiTest
{
protected:
    using readings = std::vector<zt_testreading>;

    void SetUp() override
    {
        ZtGuiTest::SetUp();
        zt_mouse_setleftbutton(0);
        *ptr_tskeno = zt_tskeno{};
        ptr_tskeno->flag = ZT_SKENO_CHANNELS;
        ptr_tskeno->precision = 255;
        setpicture(zt_testpicture(64, 64, 32, [](int, int) { return zt_argb{255, 0, 0, 0}; }));
    }
    void TearDown() override
    {
        zt_bitmap_free(ptr_tskeno->bitmap);
        zt_bitmap_free(ptr_tskeno->brush);
        zt_bitmap_free(ptr_tskeno->undobitmap);
        *ptr_tskeno = zt_tskeno{};
        zt_bitmap_setglobalflag(15);
        ZtGuiTest::TearDown();
    }
    static void setpicture(zt_tbitmap* picture)
    {
        zt_bitmap_free(ptr_tskeno->bitmap);
        ptr_tskeno->bitmap = picture;
    }
    static void setcolour(zt_argb c, int render)
    {
        ptr_tskeno->alpha = c.a, ptr_tskeno->red = c.r, ptr_tskeno->green = c.g, ptr_tskeno->blue = c.b;
        ptr_tskeno->render = render;
    }
    static zt_argb at(int x, int y) { return zt_testpixel(ptr_tskeno->bitmap, x, y); }

    // A left press at the point, released over two frames.
    static readings click(int x, int y) { return {zt_testpress(x, y), zt_testmove(x, y), zt_testmove(x, y)}; }
    static readings idle(int x, int y, int frames) { return readings(static_cast<size_t>(frames), zt_testmove(x, y)); }
    static readings rightpress()
    {
        zt_testreading r;
        r.right = true;
        return {zt_testmove(0, 0), r};
    }
    static readings join(std::initializer_list<readings> parts)
    {
        readings all;
        for (const readings& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }
    // Runs an interactive operation over the readings; it must end by itself on the last one.
    template <class Operation>
    static void run(const readings& input, Operation operation)
    {
        zt_scriptedinput scripted(input);
        operation();
        EXPECT_EQ(scripted.remaining(), 0) << "the operation ends on the right-button press";
    }
};
