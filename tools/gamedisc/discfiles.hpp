// The writers both of the tool's discs share: configuration files, pictures, sprite sets, fonts,
// sounds, the level textures and the start-up screens' files.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/gamedisc/pictures.hpp"

class tglyphs;
struct zt_tbitmap;
struct zt_tscn3d;

typedef std::vector<std::pair<std::string, std::string>> tkeys;

constexpr int kSoundRate = 32000;
// The menus' fonts (MenuFont and those of the main menu): 32-pixel cells, 16 to a row, the
// characters 28 pixels high.
constexpr int kMenuFontCell = 32;
constexpr float kMenuFontHeight = 28.0f;

// Makes the folders under root, makes root the current disc folder (and the current folder)
// and sets the texture folder "textures/" with the texture types the game keeps, so that the
// .txc files hold what it reads.
void disc_open(const std::filesystem::path& root, const std::vector<const char*>& folders);

// A configuration file in the engine's field text, its keys in order.
void disc_writefield(const std::string& path, const tkeys& keys);

// Pictures read as files: packed at crunch level 5. Frees the picture.
void disc_savepkd(zt_tbitmap* picture, const std::string& path);
// A picture of the level's materials: its texture in the texture folder. Frees the picture.
void disc_savetxc(zt_tbitmap* picture);

// A sprite set description: the sprites' rectangles on the texture of that name and size.
void disc_writespriteset(const std::string& path, const char* texture, int size, const std::vector<tsprite>& sprites);

// A font of 224 characters from 32, drawn in cells of cell pixels (16 to a row) at that height:
// its description under config/Font/ and its picture as a level texture.
void disc_writefont(const char* name, const tglyphs& glyphs, int cell, float pixelheight);

// The level "levels/<name>_wii.wld": a base of that name whose world is built from the scene,
// its colours baked; with it the textures of the world's own materials that no picture of the
// disc gave, so that a game run finds every texture it needs and writes nothing to the disc.
// False when the level cannot be written.
bool disc_writelevel(zt_tscn3d* scene, const char* name);

// Samples of notes one after the other, each with a soft start and end, at the sound rate.
std::vector<int16_t> disc_notes(const std::vector<float>& hertz, float seconds, float amplitude);

// A mini-game's configuration at path: the level "levels/<level>.wld", the folder of its lists,
// a 60-degree view, the citation page's loading picture and a mid-grey light.
void disc_writeconfig(const std::string& path, const std::string& folder, const std::string& level);
// A mini-game's lists in its folder: the sprite sets of config/SpriteSets/, the fonts of
// config/Font/, no bitmaps nor particles, and the sounds by name, each played from its file of
// sounds_wii/ (the second name, without ".snd").
void disc_writelists(const std::string& folder, const std::vector<const char*>& sets,
                     const std::vector<const char*>& fonts,
                     const std::vector<std::pair<const char*, const char*>>& sounds);
// A mini-game's folder: its Config.cfg and its lists, as above.
void disc_writeminigame(const std::string& folder, const std::string& level, const std::vector<const char*>& sets,
                        const std::vector<const char*>& fonts,
                        const std::vector<std::pair<const char*, const char*>>& sounds);

// Bytes as they stand, in a file of the disc.
void disc_writeraw(const std::string& path, const std::string& bytes);

// The files of the start-up screens: config/LocalizationInfo.cfg (no localized title pictures),
// the strap of every language, the two logos, the 17 loading frames and the save banner's
// picture and four icons (wii/). Needs the folders "config", "bitmaps" and "wii".
void disc_writestartup(const tglyphs& glyphs);
