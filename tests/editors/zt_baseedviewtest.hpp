// Fixture of the editor view's tests: the toolkit's 640 x 528 screen with its fonts, the engine
// options in the system field (every display switch at its default, the grid off unless a test
// turns it on), the editor's state, and the 3D pipeline installed as the desktop installs it.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/zt_sys.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_guitest.hpp"

class ZtBaseedViewTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        zt_quindral_updateoption();
        zt_baseed_install();
        option("baseeditor_displaygrid", "0");
        zt_quindral_installeng3d(0);
    }
    void TearDown() override
    {
        if (zt_eng3d_isinstalled())
            zt_eng3d_uninstall();
        zt_baseed_uninstall();
        ZtGuiTest::TearDown();
    }

    static void option(const char* key, const char* value) { zt_field_setnamedkeyvalue(zt_sys_getfield(), key, value); }
    static int rgb(int red, int green, int blue) { return int(zt_bitmap_pixelconvert24to16(red, green, blue)); }
    // Pixels of the back buffer in that colour.
    static int count(int colour)
    {
        int n = 0;
        for (int y = 0; y < zt_screen_getsizey(); y++)
            for (int x = 0; x < zt_screen_getsizex(); x++)
                n += pixel(x, y) == colour ? 1 : 0;
        return n;
    }
    static void black() { std::memset(zt_screen_getbuffer(), 0, size_t(zt_screen_getsize())); }
};
