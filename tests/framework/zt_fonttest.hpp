// Fixture of the font and label tests: a level installed as the running one, whose world holds
// the glyph materials "MenuFont" and "SmallFont", their font descriptions on the disc and the
// font module installed. MenuFont is monospaced: cells of 16 x 16 pixels printed 4 x 5 screen
// units, so a character is 4 units wide and 16 font pixels make 4 units.
#pragma once
#include <filesystem>
#include <string>

#include "engine/font/zt_font.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "game/framework/HFFont.hpp"
#include "tests/framework/zt_gametest.hpp"
#include "tests/support/zt_picturetest.hpp"

class ZtFontTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        ZtGameTest::SetUp();
        level = zt_base_new();
        for (const char* name : {"MenuFont", "SmallFont"}) {
            zt_tmaterial3d* material = zt_material3d_new();
            material->bitmap = zt_testpicture(256, 256, 32, [](int, int) { return zt_argb{255, 255, 255, 255}; });
            zt_bitmap_setname(material->bitmap, name);
            zt_world3d_insertmaterial3d(zt_base_getworld3d(level), material);
        }
        main_tbase = level;
        std::filesystem::create_directories(disc.path() + "/config/Font");
        disc.write("config/Font/MenuFont.cfg", description(32, 96, 16, 16, "4", "5", 16, 0));
        disc.write("config/Font/SmallFont.cfg", description(32, 96, 16, 16, "2", "3", 16, 0));
    }
    void TearDown() override
    {
        zt_singleton<HFFont>::release();
        main_tbase = nullptr;
        zt_base_free(level);
        ZtGameTest::TearDown();
    }

    static std::string key(const std::string& name, const std::string& value)
    {
        return "\"" + name + "\", \"" + value + "\", \"\"\n";
    }
    static std::string description(int start, int count, int sizex, int sizey, const char* screenx,
                                   const char* screeny, int perrow, int proportional)
    {
        return key("StartChar", std::to_string(start)) + key("NbChar", std::to_string(count)) +
               key("CharSizeX", std::to_string(sizex)) + key("CharSizeY", std::to_string(sizey)) +
               key("ScreenSizeX", screenx) + key("ScreenSizeY", screeny) + key("NbCharX", std::to_string(perrow)) +
               key("Proportional", std::to_string(proportional));
    }

    // The last glyph printed: its quad's top-left corner and its shading.
    static float lastglyphx() { return ptr_teng3d.clipb[0].x; }
    static float lastglyphy() { return ptr_teng3d.clipb[0].y; }
    static const zt_trendershader& lastshading() { return ptr_trenderdirect.shader[0]; }
    static void forgetglyphs()
    {
        ptr_teng3d.nbfreevertex = 0;
        ptr_teng3d.clipb[0].x = ptr_teng3d.clipb[0].y = -1.0f;
        ptr_trenderdirect.shader[0] = {};
    }

    zt_tbase* level = nullptr;
};
