/*
 * Writes the sample disc's building blocks: key files, pictures, sprite sets, fonts, levels,
 * sounds' samples and the start-up files. disc_open comes first, since it makes the folders and
 * sets the working directory that the relative paths below start from. Key files pass through
 * disc_writefield, which turns a list of key and value pairs into an engine field and saves it as
 * text. Drawn pictures are handed over to disc_savepkd or disc_savetxc, which save and then free
 * them. The writers tie files together by name: a picture's name becomes its texture file, which
 * sprite sets and fonts refer to.
 */
#include "tools/gamedisc/discfiles.hpp"

#include <cmath>

#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapcrunch.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tools/common/levelfile.hpp"
#include "tools/common/toolargs.hpp"
#include "tools/common/toolsave.hpp"
#include "tools/gamedisc/builtins.hpp"

namespace {
namespace fs = std::filesystem;

// These codes end both the localization keys and the strap pictures' names, as in "strapa_en".
constexpr const char* kLanguages[] = {"en", "ge", "sp", "it", "du", "fr"};
// The frames are drawn from index 0 to 16 but their files are numbered from 1, "loading1" to
// "loading17".
constexpr int kLoadingFrames = 17;
constexpr int kBannerIcons = 4;
// The cached texture types the game keeps (0 to 7).
constexpr int kTextureTypes[8] = {0, 1, 0, 1, 1, 1, 0, 1};
// A font picture is 16 cells square; the engine addresses its cells in the texels of a
// 256-pixel texture, where they are 16 wide whatever their size in pixels.
constexpr const char* kFontCellTexels = "16";

// Makes the texture files of a built world's materials that have none yet. A picture that
// disc_savetxc already saved under the same name is kept, and so is a file left by an earlier run.
void writemissingtxc(zt_tworld3d* world)
{
    for (int32_t i = 0; i < zt_world3d_getnbmaterial3d(world); i++) {
        zt_tbitmap* picture = zt_world3d_getindexedmaterial3d(world, i)->bitmap;
        // A material can be plain colour, without a picture to save.
        if (picture == nullptr)
            continue;
        // The same path as in disc_savetxc, so that a texture drawn by hand takes the place of a
        // generated one.
        const std::string path = std::string("textures/") + picture->name + ".txc";
        if (zt_file_getsize(path.c_str()) <= 0)
            tools_save(path.c_str(), [picture](const char* name) { return zt_material3d_generatetxc(picture, name); });
    }
}
} // namespace

// The root is expected to be absolute, as gamedisc_disc makes it: the working directory changes
// here, and a relative root would then mean another folder.
void disc_open(const fs::path& root, const std::vector<const char*>& folders)
{
    for (const char* sub : folders)
        fs::create_directories(root / sub);
    host_disc_setroot(root.c_str());
    // The folders a writer makes as it goes lie on the disc too.
    fs::current_path(root);
    // Relative to the root, like the paths of the writers. The loop after it switches types 1, 3,
    // 4, 5 and 7 on and types 0, 2 and 6 off.
    zt_material3d_setcachedtexturedirectory("textures");
    for (int type = 0; type < 8; type++)
        zt_material3d_setcachedtexturedirectorymask(type, kTextureTypes[type]);
}

// Keys go into the field in the order of the list. The field and the text document exported from
// it are both owned here and freed after the save.
void disc_writefield(const std::string& path, const tkeys& keys)
{
    zt_tfield* field = zt_field_new();
    for (const auto& [key, value] : keys)
        zt_field_insertkey(field, key.c_str(), value.c_str(), "");
    zt_ttexteditor* document = zt_field_exporttotexteditor(field);
    tools_save(path.c_str(), [document](const char* name) { return zt_winbox_texteditorsavetxt(document, name); });
    zt_winbox_texteditorfree(document);
    zt_field_free(field);
}

// Takes over the picture: it is crunched, saved and freed, so the caller must not use it
// afterwards.
void disc_savepkd(zt_tbitmap* picture, const std::string& path)
{
    zt_bitmap_crunch(picture, 5);
    tools_save(path.c_str(), [picture](const char* name) { return zt_bitmap_save(picture, name); });
    zt_bitmap_free(picture);
}

// Takes over the picture and frees it. The file is named after the picture, so that name must be
// the texture name given to the sprite set or font that uses it.
void disc_savetxc(zt_tbitmap* picture)
{
    tools_save((std::string("textures/") + picture->name + ".txc").c_str(),
               [picture](const char* name) { return zt_bitmap_savetxc(picture, name); });
    zt_bitmap_free(picture);
}

// The size is the scale the rectangles are measured in and may differ from the picture's own. The
// cutscenes' sets give twice the picture's size: their second pose, at 144,40 in the picture and
// 96 by 176 pixels, becomes "Sprite1" with "288,80,192,352".
void disc_writespriteset(const std::string& path, const char* texture, int size, const std::vector<tsprite>& sprites)
{
    tkeys keys = {{"SpriteCount", std::to_string(sprites.size())},
                  {"TextureSize", std::to_string(size)},
                  {"TextureName", texture},
                  {"Compressed", "0"}};
    // Sprites are numbered from 0, unlike the names in the list files, which start at 1.
    for (size_t i = 0; i < sprites.size(); i++) {
        const tsprite& s = sprites[i];
        keys.push_back({"SpriteName" + std::to_string(i), s.name});
        keys.push_back({"Sprite" + std::to_string(i), std::to_string(s.x) + "," + std::to_string(s.y) + "," +
                                                          std::to_string(s.width) + "," + std::to_string(s.height)});
    }
    disc_writefield(path, keys);
}

// Writes the font's description and its picture under one name. The 224 characters from code 32
// reach code 255 and fill 14 rows of 16. The cell size in pixels changes the picture alone, not
// the description.
void disc_writefont(const char* name, const tglyphs& glyphs, int cell, float pixelheight)
{
    disc_writefield(std::string("config/Font/") + name + ".cfg", {{"StartChar", "32"},
                                                                  {"NbChar", "224"},
                                                                  {"CharSizeX", kFontCellTexels},
                                                                  {"CharSizeY", kFontCellTexels},
                                                                  {"ScreenSizeX", "14"},
                                                                  {"ScreenSizeY", "16"},
                                                                  {"NbCharX", "16"},
                                                                  {"Proportional", "1"},
                                                                  {"Compressed", "0"}});
    disc_savetxc(gamedisc_fontpicture(name, glyphs, cell, pixelheight, false));
}

// Bakes the scene's colours before the world is built from it, then adds the missing textures,
// which can be found only through the built world's materials. The file gets the suffix "_wii",
// while the configurations name the level without it.
bool disc_writelevel(zt_tscn3d* scene, const char* name)
{
    tools_bakecolours(scene);
    zt_tbase* base = zt_base_new();
    zt_base_setname(base, name);
    zt_tworld3d* world = zt_world3d_build(name, scene);
    zt_base_insertworld3d(base, world);
    writemissingtxc(world);
    const std::string path = std::string("levels/") + name + "_wii.wld";
    tools_savelevel(base, path.c_str());
    // Success is judged by the file itself: it must exist and hold something.
    return zt_file_getsize(path.c_str()) > 0;
}

// Plays the notes one after another, each equally long, as a sine with a weaker one an octave
// above. The two together stay below 1.3 times the amplitude, so an amplitude of 25000 peaks under
// 32500 and still fits 16 bits.
std::vector<int16_t> disc_notes(const std::vector<float>& hertz, float seconds, float amplitude)
{
    const int each = int(seconds * kSoundRate);
    std::vector<int16_t> samples;
    for (const float hz : hertz)
        for (int i = 0; i < each; i++) {
            // Time restarts with each note, so its wave begins at zero.
            const float t = float(i) / kSoundRate;
            // Fades 400 samples in and out, which avoids clicks between notes and where a loop
            // joins: sample 0 is silent, sample 200 at half strength, sample 400 at full. A note
            // shorter than 800 samples never reaches full strength.
            const float envelope = std::fmin(1.0f, std::fmin(float(i), float(each - i)) / 400.0f);
            const float wave = std::sin(2.0f * float(M_PI) * hz * t) + 0.3f * std::sin(4.0f * float(M_PI) * hz * t);
            samples.push_back(int16_t(std::lround(amplitude * envelope * wave)));
        }
    return samples;
}

namespace {
// A list file of sets or fonts: the count key, the place of the listed files, then the names
// numbered from 1.
tkeys listed(const char* countKey, const tkeys& place, const std::vector<const char*>& names)
{
    // The count is taken from the names, so the two cannot disagree; two sets give a count of 2
    // and the keys "1" and "2".
    tkeys keys = {{countKey, std::to_string(names.size())}};
    keys.insert(keys.end(), place.begin(), place.end());
    for (size_t i = 0; i < names.size(); i++)
        keys.push_back({std::to_string(i + 1), names[i]});
    return keys;
}
} // namespace

// The level is a bare name: "citation" gives "levels/citation.wld", for the file disc_writelevel
// saves as "levels/citation_wii.wld". The loading picture is the citation page's, shared by the
// configurations written here.
void disc_writeconfig(const std::string& path, const std::string& folder, const std::string& level)
{
    disc_writefield(path, {{"LevelFile", "levels/" + level + ".wld"},
                           {"Directory", folder},
                           {"Fov", "60"},
                           {"LoadingBitmap", "bitmaps/loadcitation.pkd"},
                           {"AmbiantRed", "128"},
                           {"AmbiantGreen", "128"},
                           {"AmbiantBlue", "128"}});
}

// Bitmaps and particles get lists with a count of 0. Each sound is a pair of its name and its
// file's name without ".snd".
void disc_writelists(const std::string& folder, const std::vector<const char*>& sets,
                     const std::vector<const char*>& fonts,
                     const std::vector<std::pair<const char*, const char*>>& sounds)
{
    disc_writefield(
        folder + "/SpriteSets.cfg",
        listed("SPRITESET_COUNT", {{"SPRITESET_PATH", "config/SpriteSets/"}, {"SPRITESET_EXT", ".cfg"}}, sets));
    disc_writefield(
        folder + "/Fonts.cfg",
        listed(
            "FONT_COUNT",
            {{"BITMAP_PATH", "bitmaps/"}, {"BITMAP_EXT", ".pkd"}, {"FONT_PATH", "config/Font/"}, {"FONT_EXT", ".cfg"}},
            fonts));
    disc_writefield(folder + "/Bitmaps.cfg",
                    {{"BITMAP_COUNT", "0"}, {"BITMAP_PATH", "bitmaps/"}, {"BITMAP_EXT", ".pkd"}});
    disc_writefield(folder + "/Particles.cfg", {{"PARTICLES_COUNT", "0"}});
    tkeys keys = {{"NumSounds", std::to_string(sounds.size())}};
    // Sounds count from 0 in their keys, and each has a single file, hence the fixed "_0".
    for (size_t i = 0; i < sounds.size(); i++) {
        const std::string n = std::to_string(i);
        keys.push_back({"Name" + n, sounds[i].first});
        keys.push_back({"FileCount" + n, "1"});
        keys.push_back({"Filename" + n + "_0", std::string(sounds[i].second) + ".snd"});
        keys.push_back({"Volume" + n, "1.0"});
    }
    disc_writefield(folder + "/Sounds.cfg", keys);
}

// The folder is also written into the configuration as its "Directory", so the lists must go into
// that same folder.
void disc_writeminigame(const std::string& folder, const std::string& level, const std::vector<const char*>& sets,
                        const std::vector<const char*>& fonts,
                        const std::vector<std::pair<const char*, const char*>>& sounds)
{
    disc_writeconfig(folder + "/Config.cfg", folder, level);
    disc_writelists(folder, sets, fonts, sounds);
}

// The length is passed along, so zero bytes within the data are kept.
void disc_writeraw(const std::string& path, const std::string& bytes)
{
    tools_writefile(path, bytes.data(), bytes.size());
}

void disc_writestartup(const tglyphs& glyphs)
{
    tkeys localized;
    for (const char* language : kLanguages)
        localized.push_back({std::string("isTitleLocalized_") + language, "0"});
    disc_writefield("config/LocalizationInfo.cfg", localized);
    for (const char* language : kLanguages) {
        const std::string name = std::string("strapa_") + language;
        disc_savepkd(pictures_strap(glyphs, language).picture(name.c_str()), "bitmaps/" + name + ".pkd");
    }
    disc_savepkd(pictures_logo(glyphs, "MORVASTE", false).picture("morvaste_logo"), "bitmaps/morvaste_logo.pkd");
    disc_savepkd(pictures_logo(glyphs, "QUARROW", true).picture("quarrow_logo"), "bitmaps/quarrow_logo.pkd");
    for (int i = 0; i < kLoadingFrames; i++) {
        const std::string name = "loading" + std::to_string(i + 1);
        disc_savepkd(pictures_loadingframe(i).picture(name.c_str()), "bitmaps/" + name + ".pkd");
    }
    // The banner and icons are saved as bare RGB5A3 texels, without the .pkd or .txc form of the
    // other pictures.
    disc_writeraw("wii/savebanner.raw", pictures_banner(glyphs).rgb5a3());
    for (int i = 0; i < kBannerIcons; i++)
        disc_writeraw("wii/saveicon" + std::to_string(i) + ".raw", pictures_icon(i).rgb5a3());
}
