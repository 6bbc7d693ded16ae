// The drawings of the game's sample disc: plain, clean shapes and gradients.
#pragma once
#include <string>
#include <vector>

#include "tools/gamedisc/paint.hpp"

class tglyphs;

// The full-screen pictures are drawn at 640 x 480 and stretched to the screen by the game.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// A rectangle with rounded corners of radius r.
std::function<bool(float, float)> pictures_rounded(float x0, float y0, float x1, float y1, float r);
// The pointer: an arrow of the outline colour with its body inside, its tip at (x, y).
void pictures_arrow(tcanvas& c, float x, float y, float scale, trgba body);
// A button's badge: a grey-ringed white disc with a dark letter.
void pictures_badge(tcanvas& c, const tglyphs& glyphs, const char* letter, float cx, float cy, float r);

// The health-and-safety strap: a night-blue page with a framed panel that holds the warning in
// the language of the code ("en", "ge", "sp", "it", "du" or "fr"; English for any other).
tcanvas pictures_strap(const tglyphs& glyphs, const std::string& language);
// The two logo pages: a name under an emblem (a star in a ring, or an arrow), on white.
tcanvas pictures_logo(const tglyphs& glyphs, const std::string& name, bool arrow);
// Frame i of the loading animation's 17: a ring of 8 dots, the bright one turning.
tcanvas pictures_loadingframe(int frame);
// The citation page's loading picture: a dusk gradient scattered with stars.
tcanvas pictures_dusk(int width, int height);

// A sprite: its name and rectangle in the sprite texture.
struct tsprite
{
    const char* name;
    int x, y, width, height;
};
// The sprites of the citation page's set, in their texture of kSpriteTexture pixels square.
constexpr int kSpriteTexture = 256;
extern const std::vector<tsprite> g_Sprites;
tcanvas pictures_sprites(const tglyphs& glyphs);

// The save banner (192 x 64) and an icon (48 x 48), opaque.
tcanvas pictures_banner(const tglyphs& glyphs);
tcanvas pictures_icon(int index);
