// The drawings of the main menu and the world map: their buttons, backgrounds, title page and
// map, plain shapes and gradients as the other pictures of the disc.
#pragma once
#include <vector>

#include "tools/gamedisc/pictures.hpp"

// The sprites the main menu and the world map share, in their texture of kSpriteTexture pixels
// square: the pointer, the A and B buttons, the menu buttons and keys, the map's markers, bands
// and arrows.
extern const std::vector<tsprite> g_GuiSprites;
tcanvas pictures_gui(const tglyphs& glyphs);

// The menu pages' backgrounds, one in each quarter of their texture (kSpriteTexture square).
extern const std::vector<tsprite> g_MenuBackSprites;
tcanvas pictures_menubacks();

// The title page (kSpriteTexture square): the game's name over a dusk sky.
tcanvas pictures_title(const tglyphs& glyphs);

// The world map, of which the screen shows a window: the game places the map's places in the
// pixels of a kMapTexture texture, while the picture is drawn at kSpriteTexture pixels square
// (and stretched) so that the disc stays small and quick to make.
constexpr int kMapTexture = 1024;
tcanvas pictures_worldmap();

// The nine places' backgrounds, in a 3 x 3 grid of their texture (kSpriteTexture square), each
// named as the world map's pages ask.
extern const std::vector<tsprite> g_PlaceSprites;
tcanvas pictures_places();
