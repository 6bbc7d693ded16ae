// Fixture of the toolkit's tests: the driver on its stand-ins with a 640 x 528 screen, the
// picture module, and the toolkit installed with every skin and font of tools/winboxskins.
#pragma once
#include "tests/support/zt_drivertest.hpp"
#include "tests/support/zt_winboxskins.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_mouse.hpp"

#include <cstring>
#include <string>

class ZtGuiTest : public ZtDriverTest
{
protected:
    void SetUp() override
    {
        // The registry of the last test lived in the heap that its end reset.
        zt_plugin_install();
        ZtDriverTest::SetUp();
        zt_winbox_uninstall();
        zt_bitmap_install();
        ASSERT_EQ(zt_testwinbox_install(true), 0);
    }
    // The back buffer's bytes.
    static std::string screen()
    {
        return std::string(static_cast<const char*>(zt_screen_getbuffer()), zt_screen_getsize());
    }
    // Fills the back buffer with a pattern that no drawing makes by chance.
    static void pattern()
    {
        auto* pixels = static_cast<uint16_t*>(zt_screen_getbuffer());
        for (int i = 0; i < zt_screen_getsizex() * zt_screen_getsizey(); i++)
            pixels[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    }
    // Appends a control record to a window as the creation functions do.
    static zt_twbressource& addcontrol(zt_twbwindow* w, int type, int x, int y, int sizex, int sizey)
    {
        w->ressource = static_cast<zt_twbressource*>(
            zt_mem_reallocdebug(w->ressource, sizeof(zt_twbressource) * (w->nbressource + 1), "test", 0));
        zt_twbressource& r = w->ressource[w->nbressource++];
        r = zt_twbressource{};
        r.type = type, r.posx = x, r.posy = y, r.sizex = sizex, r.sizey = sizey;
        return r;
    }
    static zt_tbitmap* client(int sizex, int sizey, zt_twinboxmenu* menu = nullptr)
    {
        return zt_winbox_windowcreatebitmap("client", sizex, sizey, menu, zt_winbox_getcolor1(), zt_winbox_getcolor2(),
                                            zt_winbox_getcolor3());
    }
    static int pixel(int x, int y)
    {
        return static_cast<const uint16_t*>(zt_screen_getbuffer())[y * zt_screen_getsizex() + x];
    }
};
