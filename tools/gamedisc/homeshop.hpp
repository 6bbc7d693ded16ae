// The dancer's home and the outfit shop on the game's sample disc.
// - The home: config/Home/ (its configuration and lists), the room levels/home_wii.wld with its
//   wardrobe, book table, music box and exam desk; the room's models config/Home/LeftDoor.cfg,
//   RightDoor.cfg, book.cfg and SmallTanzelle.cfg with the animations the home plays on them; the
//   dancer of every outfit, config/HomeModels/tanzellehome_<suffix>.cfg, the lesson's mannequin in
//   the outfit's colours with her "bal_wait".
// - The shop: config/Vorlane/ (its configuration and lists), the shop levels/vorlane_wii.wld, the
//   carousel's turning stand and the eight outfits on sale (config/Vorlane/modelconfig/), which
//   are the home's dancers standing on it.
// - The sprites both name beyond the shared GUI set (config/SpriteSets/HomeShop.cfg): the
//   wardrobe's buttons and its outfit pictures (dark for an outfit not owned), the arrows, the
//   shop's icons, the help box's and the book pages' panel and the white fade; the NEW label's
//   font; the music the two places share.
#pragma once
#include <vector>

class tglyphs;

extern const std::vector<const char*> g_HomeShopFolders;

// False when a model, a level or a sound cannot be written.
bool homeshop_write(const tglyphs& glyphs);
