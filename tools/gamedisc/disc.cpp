// The disc holds:
// - config/Tanzelle.cfg, which forces no game state (-1): the game starts on the main menu and
//   goes where the player takes it; and config/LocalizationInfo.cfg (no localized title
//   pictures);
// - the start-up pictures: the strap of every language, the two logos, the 17 frames of the
//   loading animation, and the save banner's picture and four icons (wii/);
// - the citation page: config/Citation/Config.cfg with its five lists, the sprite set
//   "CitationSprites" (the cursor, the A button, stars, a shadow and a white block), the font
//   "MenuFont", the sounds "menu_click" and "music_menu", its loading picture and its level
//   levels/citation_wii.wld, whose world is the backdrop the page is drawn over;
// - the main menu's and the world map's files (see menus.hpp);
// - the training menu, its lessons and show 6 (see training.hpp);
// - the home's and the outfit shop's files (see homeshop.hpp);
// - the exams' files (see exams.hpp);
// - the dialog cutscenes and the credits (see cutscenes.hpp).
// The level's pictures reach its materials through the texture folder "textures/", as .txc
// files made with the texture types the game asks for.
#include "tools/gamedisc/disc.hpp"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>

#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tools/common/soundfile.hpp"
#include "tools/gamedisc/cutscenes.hpp"
#include "tools/gamedisc/discfiles.hpp"
#include "tools/gamedisc/exams.hpp"
#include "tools/gamedisc/homeshop.hpp"
#include "tools/gamedisc/menus.hpp"
#include "tools/gamedisc/training.hpp"

namespace {
namespace fs = std::filesystem;

constexpr const char* kFolders[] = {"config/Citation", "config/Font", "bitmaps", "textures",
                                    "sounds_wii",      "levels",      "wii"};

void writeconfigs()
{
    disc_writefield("config/Tanzelle.cfg", {{"ForceGameState", "-1"}, {"ForceLessonId", "-1"}, {"ForceLevel", "-1"}});
    disc_writefield("config/Citation/Config.cfg", {{"LevelFile", "levels/citation.wld"},
                                                   {"Directory", "config/Citation"},
                                                   {"Fov", "60"},
                                                   {"LoadingBitmap", "bitmaps/loadcitation.pkd"},
                                                   {"ShadowSprite", "Shadow"},
                                                   {"AmbiantRed", "128"},
                                                   {"AmbiantGreen", "128"},
                                                   {"AmbiantBlue", "128"}});
    disc_writefield("config/Citation/SpriteSets.cfg", {{"SPRITESET_COUNT", "1"},
                                                       {"SPRITESET_PATH", "config/Citation/"},
                                                       {"SPRITESET_EXT", ".cfg"},
                                                       {"1", "CitationSprites"}});
    disc_writefield("config/Citation/Fonts.cfg", {{"FONT_COUNT", "1"},
                                                  {"BITMAP_PATH", "bitmaps/"},
                                                  {"BITMAP_EXT", ".pkd"},
                                                  {"FONT_PATH", "config/Font/"},
                                                  {"FONT_EXT", ".cfg"},
                                                  {"1", "MenuFont"}});
    disc_writefield("config/Citation/Bitmaps.cfg",
                    {{"BITMAP_COUNT", "0"}, {"BITMAP_PATH", "bitmaps/"}, {"BITMAP_EXT", ".pkd"}});
    disc_writefield("config/Citation/Particles.cfg", {{"PARTICLES_COUNT", "0"}});
    disc_writefield("config/Citation/Sounds.cfg", {{"NumSounds", "2"},
                                                   {"Name0", "menu_click"},
                                                   {"FileCount0", "1"},
                                                   {"Filename0_0", "menu_click.snd"},
                                                   {"Volume0", "1.0"},
                                                   {"Name1", "music_menu"},
                                                   {"FileCount1", "1"},
                                                   {"Filename1_0", "music_menu.snd"},
                                                   {"Volume1", "0.8"}});
}

void writepictures(const tglyphs& glyphs)
{
    disc_savepkd(pictures_dusk(kScreenWidth, kScreenHeight).picture("loadcitation"), "bitmaps/loadcitation.pkd");
    disc_savetxc(pictures_sprites(glyphs).picture("CitationSprites"));
    disc_writefont("MenuFont", glyphs, kMenuFontCell, kMenuFontHeight);
}

bool writesounds()
{
    // The click: a short high note that dies away.
    std::vector<int16_t> click = disc_notes({1320.0f}, 0.06f, 9000.0f);
    for (size_t i = 0; i < click.size(); i++)
        click[i] = int16_t(float(click[i]) * (1.0f - float(i) / float(click.size())));
    // The menu music: a two-second loop of a rising and falling arpeggio.
    const std::vector<int16_t> music =
        disc_notes({523.25f, 659.25f, 783.99f, 1046.5f, 783.99f, 659.25f, 523.25f, 392.0f}, 0.25f, 6000.0f);
    return tools_savesound("sounds_wii/menu_click.snd", click, kSoundRate, false) &&
           tools_savesound("sounds_wii/music_menu.snd", music, kSoundRate, true);
}

struct tband
{
    float y;
    int red, green, blue;
};

// The level: one room whose far wall, bands of colour from violet at the top to rose at the
// bottom, stands 300 units in front of a camera at the origin looking along -z (y grows
// downwards).
bool writelevel()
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
    return disc_writelevel(scene, "citation");
}
} // namespace

int gamedisc_disc(const std::string& folder, const tglyphs& glyphs)
{
    const fs::path root = fs::absolute(folder);
    std::vector<const char*> folders(std::begin(kFolders), std::end(kFolders));
    folders.insert(folders.end(), std::begin(g_MenuFolders), std::end(g_MenuFolders));
    folders.insert(folders.end(), g_TrainingFolders.begin(), g_TrainingFolders.end());
    folders.insert(folders.end(), g_HomeShopFolders.begin(), g_HomeShopFolders.end());
    folders.insert(folders.end(), std::begin(g_ExamFolders), std::end(g_ExamFolders));
    folders.insert(folders.end(), std::begin(g_CutsceneFolders), std::end(g_CutsceneFolders));
    disc_open(root, folders);
    writeconfigs();
    disc_writespriteset("config/Citation/CitationSprites.cfg", "CitationSprites", kSpriteTexture, g_Sprites);
    disc_writestartup(glyphs);
    writepictures(glyphs);
    if (!writelevel() || !writesounds() || !menus_write(glyphs) || !training_write(glyphs) ||
        !homeshop_write(glyphs) || !exams_write(glyphs) || !cutscenes_write(glyphs)) {
        std::fprintf(stderr, "gamedisc: cannot write the disc in %s\n", root.c_str());
        return 1;
    }
    return 0;
}
