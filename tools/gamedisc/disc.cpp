// The disc holds:
// - config/Tanzelle.cfg, which starts the game on the citation page (game state 18), and
//   config/LocalizationInfo.cfg (no localized title pictures);
// - the start-up pictures: the strap of every language, the two logos, the 17 frames of the
//   loading animation, and the save banner's picture and four icons (wii/);
// - the citation page: config/Citation/Config.cfg with its five lists, the sprite set
//   "CitationSprites" (the cursor, the A button, stars, a shadow and a white block), the font
//   "MenuFont", the sounds "menu_click" and "music_menu", its loading picture and its level
//   levels/citation_wii.wld, whose world is the backdrop the page is drawn over.
// The level's pictures reach its materials through the texture folder "textures/", as .txc
// files made with the texture types the game asks for.
#include "tools/gamedisc/disc.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_texteditor.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapcrunch.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_material3dcache.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tools/common/levelfile.hpp"
#include "tools/common/soundfile.hpp"
#include "tools/gamedisc/builtins.hpp"
#include "tools/gamedisc/pictures.hpp"

namespace {
namespace fs = std::filesystem;

typedef std::vector<std::pair<std::string, std::string>> tkeys;

constexpr const char* kLanguages[] = {"en", "ge", "sp", "it", "du", "fr"};
constexpr const char* kFolders[] = {"config/Citation", "config/Font", "bitmaps", "textures",
                                    "sounds_wii",      "levels",      "wii"};
constexpr int kLoadingFrames = 17;
constexpr int kBannerIcons = 4;
constexpr int kSoundRate = 32000;
// The cached texture types the game keeps (0 to 7), so that the .txc files hold what it reads.
constexpr int kTextureTypes[8] = {0, 1, 0, 1, 1, 1, 0, 1};
// MenuFont: 32-pixel cells, 16 to a row; the engine addresses them in the texels of a 256-pixel
// texture, where they are 16 wide.
constexpr int kMenuFontCell = 32;
constexpr const char* kMenuFontCellTexels = "16";
constexpr float kMenuFontHeight = 28.0f;

// A configuration file in the engine's field text, its keys in order.
void writefield(const char* path, const tkeys& keys)
{
    zt_tfield* field = zt_field_new();
    for (const auto& [key, value] : keys)
        zt_field_insertkey(field, key.c_str(), value.c_str(), "");
    zt_ttexteditor* document = zt_field_exporttotexteditor(field);
    zt_winbox_texteditorsavetxt(document, path);
    zt_winbox_texteditorfree(document);
    zt_field_free(field);
}

void writeconfigs()
{
    writefield("config/Tanzelle.cfg", {{"ForceGameState", "18"}, {"ForceLessonId", "-1"}, {"ForceLevel", "-1"}});
    tkeys localized;
    for (const char* language : kLanguages)
        localized.push_back({std::string("isTitleLocalized_") + language, "0"});
    writefield("config/LocalizationInfo.cfg", localized);
    writefield("config/Citation/Config.cfg", {{"LevelFile", "levels/citation.wld"},
                                              {"Directory", "config/Citation"},
                                              {"Fov", "60"},
                                              {"LoadingBitmap", "bitmaps/loadcitation.pkd"},
                                              {"ShadowSprite", "Shadow"},
                                              {"AmbiantRed", "128"},
                                              {"AmbiantGreen", "128"},
                                              {"AmbiantBlue", "128"}});
    writefield("config/Citation/SpriteSets.cfg", {{"SPRITESET_COUNT", "1"},
                                                  {"SPRITESET_PATH", "config/Citation/"},
                                                  {"SPRITESET_EXT", ".cfg"},
                                                  {"1", "CitationSprites"}});
    writefield("config/Citation/Fonts.cfg", {{"FONT_COUNT", "1"},
                                             {"BITMAP_PATH", "bitmaps/"},
                                             {"BITMAP_EXT", ".pkd"},
                                             {"FONT_PATH", "config/Font/"},
                                             {"FONT_EXT", ".cfg"},
                                             {"1", "MenuFont"}});
    writefield("config/Citation/Bitmaps.cfg",
               {{"BITMAP_COUNT", "0"}, {"BITMAP_PATH", "bitmaps/"}, {"BITMAP_EXT", ".pkd"}});
    writefield("config/Citation/Particles.cfg", {{"PARTICLES_COUNT", "0"}});
    writefield("config/Citation/Sounds.cfg", {{"NumSounds", "2"},
                                              {"Name0", "menu_click"},
                                              {"FileCount0", "1"},
                                              {"Filename0_0", "menu_click.snd"},
                                              {"Volume0", "1.0"},
                                              {"Name1", "music_menu"},
                                              {"FileCount1", "1"},
                                              {"Filename1_0", "music_menu.snd"},
                                              {"Volume1", "0.8"}});
    writefield("config/Font/MenuFont.cfg", {{"StartChar", "32"},
                                            {"NbChar", "224"},
                                            {"CharSizeX", kMenuFontCellTexels},
                                            {"CharSizeY", kMenuFontCellTexels},
                                            {"ScreenSizeX", "14"},
                                            {"ScreenSizeY", "16"},
                                            {"NbCharX", "16"},
                                            {"Proportional", "1"},
                                            {"Compressed", "0"}});
}

// Pictures read as files: packed at crunch level 5.
void savepkd(zt_tbitmap* picture, const std::string& path)
{
    zt_bitmap_crunch(picture, 5);
    zt_bitmap_save(picture, path.c_str());
    zt_bitmap_free(picture);
}

// Pictures of the level's materials: their textures in the texture folder.
void savetxc(zt_tbitmap* picture)
{
    zt_bitmap_savetxc(picture, (std::string("textures/") + picture->name + ".txc").c_str());
    zt_bitmap_free(picture);
}

void writeraw(const fs::path& folder, const std::string& path, const std::string& bytes)
{
    std::ofstream(folder / path, std::ios::binary) << bytes;
}

void writepictures(const fs::path& folder, const tglyphs& glyphs)
{
    for (const char* language : kLanguages) {
        const std::string name = std::string("strapa_") + language;
        savepkd(pictures_strap().picture(name.c_str()), "bitmaps/" + name + ".pkd");
    }
    savepkd(pictures_logo(glyphs, "MORVASTE", false).picture("morvaste_logo"), "bitmaps/morvaste_logo.pkd");
    savepkd(pictures_logo(glyphs, "QUARROW", true).picture("quarrow_logo"), "bitmaps/quarrow_logo.pkd");
    for (int i = 0; i < kLoadingFrames; i++) {
        const std::string name = "loading" + std::to_string(i + 1);
        savepkd(pictures_loadingframe(i).picture(name.c_str()), "bitmaps/" + name + ".pkd");
    }
    savepkd(pictures_dusk(kScreenWidth, kScreenHeight).picture("loadcitation"), "bitmaps/loadcitation.pkd");
    savetxc(pictures_sprites(glyphs).picture("CitationSprites"));
    savetxc(gamedisc_fontpicture("MenuFont", glyphs, kMenuFontCell, kMenuFontHeight, false));
    writeraw(folder, "wii/savebanner.raw", pictures_banner(glyphs).rgb5a3());
    for (int i = 0; i < kBannerIcons; i++)
        writeraw(folder, "wii/saveicon" + std::to_string(i) + ".raw", pictures_icon(i).rgb5a3());
}

void writespriteset()
{
    tkeys keys = {{"SpriteCount", std::to_string(g_Sprites.size())},
                  {"TextureSize", std::to_string(kSpriteTexture)},
                  {"TextureName", "CitationSprites"},
                  {"Compressed", "0"}};
    for (size_t i = 0; i < g_Sprites.size(); i++) {
        const tsprite& s = g_Sprites[i];
        keys.push_back({"SpriteName" + std::to_string(i), s.name});
        keys.push_back({"Sprite" + std::to_string(i), std::to_string(s.x) + "," + std::to_string(s.y) + "," +
                                                          std::to_string(s.width) + "," + std::to_string(s.height)});
    }
    writefield("config/Citation/CitationSprites.cfg", keys);
}

// Samples of notes one after the other, each with a soft start and end, at the sound rate.
std::vector<int16_t> notes(const std::vector<float>& hertz, float seconds, float amplitude)
{
    const int each = int(seconds * kSoundRate);
    std::vector<int16_t> samples;
    for (const float hz : hertz)
        for (int i = 0; i < each; i++) {
            const float t = float(i) / kSoundRate;
            const float envelope = std::fmin(1.0f, std::fmin(float(i), float(each - i)) / 400.0f);
            const float wave = std::sin(2.0f * float(M_PI) * hz * t) + 0.3f * std::sin(4.0f * float(M_PI) * hz * t);
            samples.push_back(int16_t(std::lround(amplitude * envelope * wave)));
        }
    return samples;
}

bool writesounds()
{
    // The click: a short high note that dies away.
    std::vector<int16_t> click = notes({1320.0f}, 0.06f, 9000.0f);
    for (size_t i = 0; i < click.size(); i++)
        click[i] = int16_t(float(click[i]) * (1.0f - float(i) / float(click.size())));
    // The menu music: a two-second loop of a rising and falling arpeggio.
    const std::vector<int16_t> music =
        notes({523.25f, 659.25f, 783.99f, 1046.5f, 783.99f, 659.25f, 523.25f, 392.0f}, 0.25f, 6000.0f);
    return tools_savesound("sounds_wii/menu_click.snd", click, kSoundRate, false) &&
           tools_savesound("sounds_wii/music_menu.snd", music, kSoundRate, true);
}

// The textures of the world's own materials (its default picture among them) that no picture of
// the disc gave, so that a game run finds every texture it needs and writes nothing to the disc.
void writemissingtxc(zt_tworld3d* world)
{
    for (int32_t i = 0; i < zt_world3d_getnbmaterial3d(world); i++) {
        zt_tbitmap* picture = zt_world3d_getindexedmaterial3d(world, i)->bitmap;
        if (picture == nullptr)
            continue;
        const std::string path = std::string("textures/") + picture->name + ".txc";
        if (zt_file_getsize(path.c_str()) <= 0)
            zt_material3d_generatetxc(picture, path.c_str());
    }
}

struct tband
{
    float y;
    int red, green, blue;
};

// The level: one room whose far wall, bands of colour from violet at the top to rose at the
// bottom, stands 300 units in front of a camera at the origin looking along -z (y grows
// downwards).
void writelevel()
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_setname(scene, "citation");
    zt_scn3d_createbox(scene, "sector_page", 0, 7, 255, 0, 0, 0, 0.0f, 0.0f, -150.0f, 420.0f, 320.0f, 170.0f);
    zt_obj3d_hide(zt_scn3d_getnamedobj3d(scene, "sector_page"));
    constexpr int kBands = 8;
    for (int i = 0; i < kBands; i++) {
        const float t = float(i) / (kBands - 1);
        const std::string name = "backdrop" + std::to_string(i);
        zt_scn3d_createbox(scene, name.c_str(), 0, 7, 255, int(40 + 150 * t), int(20 + 80 * t), int(80 + 70 * t), 0.0f,
                           -300.0f + 75.0f * (float(i) + 0.5f), -300.0f, 400.0f, 37.5f, 5.0f);
    }
    tools_bakecolours(scene);
    zt_tbase* base = zt_base_new();
    zt_base_setname(base, "citation");
    zt_tworld3d* world = zt_world3d_build("citation", scene);
    zt_base_insertworld3d(base, world);
    writemissingtxc(world);
    tools_savelevel(base, "levels/citation_wii.wld");
}
} // namespace

int gamedisc_disc(const std::string& folder, const tglyphs& glyphs)
{
    const fs::path root = fs::absolute(folder);
    for (const char* sub : kFolders)
        fs::create_directories(root / sub);
    host_disc_setroot(root.c_str());
    zt_material3d_setcachedtexturedirectory("textures");
    for (int type = 0; type < 8; type++)
        zt_material3d_setcachedtexturedirectorymask(type, kTextureTypes[type]);
    writeconfigs();
    writespriteset();
    writepictures(root, glyphs);
    writelevel();
    if (!writesounds() || !fs::exists(root / "levels/citation_wii.wld")) {
        std::fprintf(stderr, "gamedisc: cannot write the disc in %s\n", root.c_str());
        return 1;
    }
    return 0;
}
