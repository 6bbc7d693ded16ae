#include "tools/gamedisc/guipictures.hpp"

#include <cmath>

#include "tools/gamedisc/glyphs.hpp"

namespace {
constexpr trgba kViolet = {90, 50, 150, 255};
constexpr trgba kPlum = {50, 25, 90, 255};
constexpr trgba kGrey = {120, 120, 140, 255};
constexpr int kPlaceCell = 85;
constexpr int kBandRows = 34;

const auto everywhere = [](float, float) { return true; };

// A menu button of the rectangle: a rounded bar in the top colour fading to the bottom one,
// with a light rim.
void bar(tcanvas& c, float x, float y, float w, float h, trgba top, trgba bottom)
{
    c.fill(pictures_rounded(x + 1, y + 1, x + w - 1, y + h - 1, h / 3.0f), paint_plain({255, 255, 255, 200}));
    c.fill(pictures_rounded(x + 3, y + 3, x + w - 3, y + h - 3, h / 3.0f - 2.0f),
           [=](float, float py) { return trgba{top.r + (bottom.r - top.r) * (py - y) / h,
                                               top.g + (bottom.g - top.g) * (py - y) / h,
                                               top.b + (bottom.b - top.b) * (py - y) / h, 255}; });
}

// A key with a symbol: a bar of the key's size with the text on it.
void key(tcanvas& c, const tglyphs& glyphs, float x, float y, trgba top, const char* symbol)
{
    bar(c, x, y, 32, 32, top, kPlum);
    if (symbol != nullptr)
        c.text(glyphs, symbol, x + 16, y + 16, 18, kWhite);
}

// A ring marking a place on the map.
void ring(tcanvas& c, float cx, float cy, trgba colour)
{
    c.fill(paint_disc(cx, cy, 14), paint_plain(kWhite));
    c.fill(paint_disc(cx, cy, 10), paint_plain(colour));
}

// An arrow pointing up inside the rectangle.
void uparrow(tcanvas& c, float x, float y, float size, trgba colour)
{
    const float m = x + size / 2;
    c.fill(paint_polygon({m, y + 2, x + size - 2, y + size / 2, m + size / 6, y + size / 2, m + size / 6,
                          y + size - 2, m - size / 6, y + size - 2, m - size / 6, y + size / 2, x + 2, y + size / 2}),
           paint_plain(colour));
}
} // namespace

// Buttons stretched wider than their picture share its rectangle: the small menu buttons, the
// space and the valid keys are the menu button's.
const std::vector<tsprite> g_GuiSprites = {
    {"Pointer", 0, 0, 64, 64},
    {"PointerFocus", 64, 0, 64, 64},
    {"PointerClicked", 128, 0, 64, 64},
    {"AButton", 192, 0, 64, 64},
    {"BtnMenu", 0, 64, 128, 32},
    {"BtnMenuFocus", 128, 64, 128, 32},
    {"BtnMenuPress", 0, 96, 128, 32},
    {"BtnMenuDisabled", 128, 96, 128, 32},
    {"BtnMenuSmall", 0, 64, 128, 32},
    {"BtnMenuSmallFocus", 128, 64, 128, 32},
    {"BtnMenuSmallPress", 0, 96, 128, 32},
    {"BtnMenuSmallDisabled", 128, 96, 128, 32},
    {"btnkeySpace", 0, 64, 128, 32},
    {"btnkeySpaceOver", 128, 64, 128, 32},
    {"btnkeySpaceDown", 0, 96, 128, 32},
    {"btnKeyLarge", 0, 64, 128, 32},
    {"btnKeyLargeOver", 128, 64, 128, 32},
    {"btnKeyLargeDown", 0, 96, 128, 32},
    {"btnKey", 0, 128, 32, 32},
    {"btnKeyOver", 32, 128, 32, 32},
    {"btnKeyDown", 64, 128, 32, 32},
    {"btnkeyDelete", 96, 128, 32, 32},
    {"btnkeyDeleteOver", 128, 128, 32, 32},
    {"btnkeyDeleteDown", 128, 128, 32, 32},
    {"btnkeyMaj", 160, 128, 32, 32},
    {"btnkeyMajOver", 192, 128, 32, 32},
    {"btnkeyMajDown", 192, 128, 32, 32},
    {"BButton", 224, 128, 32, 32},
    {"returnArrowLeft", 0, 160, 32, 32},
    {"returnArrowLeftOver", 32, 160, 32, 32},
    {"Arrow", 64, 160, 32, 32},
    {"circle", 96, 160, 32, 32},
    {"circleOver", 128, 160, 32, 32},
    {"circleEvent", 160, 160, 32, 32},
    {"infoIconUnlock", 192, 160, 32, 32},
    {"rewardIconUnlock", 224, 160, 32, 32},
    // The title band is as tall as its 16-unit title on a 528-line screen (the text zones use
    // its upper 24 rows); it fills whole rows, as the game stretches it past the texture's width.
    {"topZone", 0, 192, 256, kBandRows},
    // Inset from the block's edges, so that a filtered texture shows white only.
    {"whiteBack", 4, kBandRows + 195, 24, 24},
    // Square, as the pause screens scale it keeping its proportions.
    {"PauseMenu", 32, kBandRows + 192, 30, 30},
};

tcanvas pictures_gui(const tglyphs& glyphs)
{
    tcanvas c(kSpriteTexture, kSpriteTexture, kClear);
    pictures_arrow(c, 8, 6, 1.2f, kWhite);
    pictures_arrow(c, 72, 6, 1.2f, kGold);
    pictures_arrow(c, 138, 10, 1.05f, kRose);
    pictures_badge(c, glyphs, "A", 224, 32, 28);
    bar(c, 0, 64, 128, 32, kViolet, kPlum);
    bar(c, 128, 64, 128, 32, kRose, kViolet);
    bar(c, 0, 96, 128, 32, kGold, kRose);
    bar(c, 128, 96, 128, 32, kGrey, kInk);
    key(c, glyphs, 0, 128, kViolet, nullptr);
    key(c, glyphs, 32, 128, kRose, nullptr);
    key(c, glyphs, 64, 128, kGold, nullptr);
    key(c, glyphs, 96, 128, kViolet, "<");
    key(c, glyphs, 128, 128, kRose, "<");
    key(c, glyphs, 160, 128, kViolet, "^");
    key(c, glyphs, 192, 128, kRose, "^");
    pictures_badge(c, glyphs, "B", 240, 144, 15);
    c.fill(paint_polygon({4, 176, 18, 164, 18, 171, 28, 171, 28, 181, 18, 181, 18, 188}), paint_plain(kWhite));
    c.fill(paint_polygon({36, 176, 50, 164, 50, 171, 60, 171, 60, 181, 50, 181, 50, 188}), paint_plain(kGold));
    uparrow(c, 64, 160, 32, kWhite);
    ring(c, 112, 176, kViolet);
    ring(c, 144, 176, kGold);
    ring(c, 176, 176, kRose);
    pictures_badge(c, glyphs, "i", 208, 176, 14);
    c.fill(paint_star(240, 177, 14), paint_plain(kGold));
    const trgba bandBottom = {90, 50, 150, 200};
    c.fill([](float, float y) { return y >= 192 && y < 216; }, paint_vertical({30, 15, 60, 230}, bandBottom, 216));
    c.fill([](float, float y) { return y >= 216 && y < 192 + kBandRows; }, paint_plain(bandBottom));
    const float below = 192 + kBandRows;
    c.fill([=](float x, float y) { return x < 32 && y >= below; }, paint_plain(kWhite));
    c.fill(pictures_rounded(33, below + 1, 61, below + 29, 6), paint_plain({20, 12, 45, 220}));
    return c;
}

const std::vector<tsprite> g_MenuBackSprites = {
    {"TanzelleBack_4:3", 0, 0, 128, 128},   {"genericMenuBG", 128, 0, 128, 128}, {"BoardBG", 128, 0, 128, 128},
    {"keyboardBG", 0, 128, 128, 128},       {"balanceBoardBG", 128, 128, 128, 128},
};

tcanvas pictures_menubacks()
{
    tcanvas c(kSpriteTexture, kSpriteTexture, kClear);
    const trgba tops[4] = {{40, 20, 80, 255}, {20, 30, 70, 255}, {50, 20, 60, 255}, {20, 50, 60, 255}};
    const trgba bottoms[4] = {{190, 100, 150, 255}, {90, 70, 150, 255}, {150, 60, 110, 255}, {60, 130, 140, 255}};
    for (int q = 0; q < 4; q++) {
        const float x0 = float(q % 2 * 128), y0 = float(q / 2 * 128);
        c.fill([=](float x, float y) { return x >= x0 && x < x0 + 128 && y >= y0 && y < y0 + 128; },
               [=](float, float y) {
                   const float t = (y - y0) / 128.0f;
                   return trgba{tops[q].r + (bottoms[q].r - tops[q].r) * t, tops[q].g + (bottoms[q].g - tops[q].g) * t,
                                tops[q].b + (bottoms[q].b - tops[q].b) * t, 255};
               });
    }
    // The main page's background: a star over the horizon.
    c.fill(paint_star(64, 44, 20), paint_plain({255, 240, 200, 220}));
    return c;
}

tcanvas pictures_title(const tglyphs& glyphs)
{
    tcanvas c = pictures_dusk(kSpriteTexture, kSpriteTexture);
    c.fill(paint_star(128, 84, 34), paint_plain(kGold));
    c.text(glyphs, "Ballet School", 128, 150, 30, kWhite);
    return c;
}

tcanvas pictures_worldmap()
{
    constexpr float k = float(kSpriteTexture) / kMapTexture;
    tcanvas c(kSpriteTexture, kSpriteTexture, kClear);
    c.fill(everywhere, paint_vertical({110, 170, 110, 255}, {70, 130, 90, 255}, kSpriteTexture));
    // A river winding from the top to the bottom, and a lake.
    std::vector<float> river = {300, 0, 360, 0, 420, 300, 380, 560, 470, 1024, 410, 1024, 320, 560, 360, 300};
    for (float& v : river)
        v *= k;
    c.fill(paint_polygon(river), paint_plain({80, 140, 210, 255}));
    c.fill(paint_disc(620 * k, 620 * k, 90 * k), paint_plain({90, 150, 220, 255}));
    return c;
}

const std::vector<tsprite> g_PlaceSprites = {
    {"bgbroadwaytheater", 0, 0, kPlaceCell, kPlaceCell},
    {"bgboysschool", kPlaceCell, 0, kPlaceCell, kPlaceCell},
    {"bgmunicipaltheater", 2 * kPlaceCell, 0, kPlaceCell, kPlaceCell},
    {"bgcommunitycenter", 0, kPlaceCell, kPlaceCell, kPlaceCell},
    {"bgpark", kPlaceCell, kPlaceCell, kPlaceCell, kPlaceCell},
    {"bgbridge", 2 * kPlaceCell, kPlaceCell, kPlaceCell, kPlaceCell},
    {"bghome", 0, 2 * kPlaceCell, kPlaceCell, kPlaceCell},
    {"bgdanceschoolout", kPlaceCell, 2 * kPlaceCell, kPlaceCell, kPlaceCell},
    {"bgvorlane", 2 * kPlaceCell, 2 * kPlaceCell, kPlaceCell, kPlaceCell},
};

// Each place: a sky of its own colour over a ground, and a house of the place's width.
tcanvas pictures_places()
{
    tcanvas c(kSpriteTexture, kSpriteTexture, kClear);
    for (size_t i = 0; i < g_PlaceSprites.size(); i++) {
        const float x0 = float(g_PlaceSprites[i].x), y0 = float(g_PlaceSprites[i].y), s = kPlaceCell;
        const float hue = float(i) / float(g_PlaceSprites.size());
        const trgba sky = {60 + 150 * hue, 90 + 60 * std::sin(6.0f * hue), 200 - 120 * hue, 255};
        c.fill([=](float x, float y) { return x >= x0 && x < x0 + s && y >= y0 && y < y0 + s; },
               [=](float, float y) {
                   const float t = (y - y0) / s;
                   return t < 0.7f ? trgba{sky.r * (0.6f + 0.4f * t), sky.g * (0.6f + 0.4f * t), sky.b, 255}
                                   : trgba{70, 120, 70, 255};
               });
        const float w = s * (0.3f + 0.05f * float(i % 4));
        const float cx = x0 + s / 2;
        c.fill(paint_polygon({cx - w / 2, y0 + 0.7f * s, cx - w / 2, y0 + 0.4f * s, cx, y0 + 0.22f * s, cx + w / 2,
                              y0 + 0.4f * s, cx + w / 2, y0 + 0.7f * s}),
               paint_plain({235, 225, 210, 255}));
    }
    return c;
}
