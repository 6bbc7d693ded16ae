// Fixture of the picture tests: the installed engine foundation and picture module, and a
// pixel's alpha, red, green and blue as one value to compare.
#pragma once
#include "tests/support/zt_testenv.hpp"

#include "engine/image/zt_bitmap.hpp"

#include <vector>

class ZtBitmapTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        zt_bitmap_install();
        zt_bitmap_setquantization(0);
    }

    static std::vector<int> argb(zt_tbitmap* b, int x, int y)
    {
        int a = 0, r = 0, g = 0, bl = 0;
        zt_bitmap_getpixel(b, x, y, &a, &r, &g, &bl);
        return {a, r, g, bl};
    }
};
