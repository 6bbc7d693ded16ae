// The disc holds:
// - config/Tanzelle.cfg, which forces the game into rhythm lesson 1 (game state 3, lesson 1),
//   and the start-up screens' files;
// - what the game's sample disc shares with it (lesson_write):
//   - the bundles of the training mini-games, config/DanceSessions/TrainingRhythm/ and
//     config/DanceSessions/TrainingFocus/, and of a show (here show 1, Show_01/): each
//     its mini-game configuration with its five lists: a sprite set on its own .txc atlas
//     holding every sprite the sessions, their pages and the pointer ask for, the four fonts,
//     and the sounds of the mechanics, the countdown, the ranking's stamp, the buttons and the
//     applause (and, for the show, its tune);
//   - the sessions (lessonsessions.hpp), the models and the studio level (lessonmodels.hpp),
//     the sounds and the tune (lessonsounds.hpp);
// - "./config/Walkthrough/WalktroughMedal.cfg", the medal each level asks for.
#include "tools/gamedisc/lesson.hpp"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <vector>

#include "tools/gamedisc/discfiles.hpp"
#include "tools/gamedisc/lessonmodels.hpp"
#include "tools/gamedisc/lessonsessions.hpp"
#include "tools/gamedisc/lessonsounds.hpp"
#include "tools/gamedisc/lessonsprites.hpp"

namespace {
namespace fs = std::filesystem;

const std::vector<const char*> kFolders = {"config/Walkthrough", "bitmaps", "wii"};

// The fonts the sessions and their pages write with, each in cells of 32 pixels.
constexpr const char* kFonts[] = {"MenuFont", "BriefingFont", "MusicalNoteTextFeedbackFont",
                                  "MusicalNoteTextMultiColorFeedbackFont"};
constexpr int kFontCell = 32;
constexpr float kFontHeight = 28.0f;
// The levels of the walkthrough that ask for a medal.
constexpr int kWalkthroughLevels = 38;

// A bundle: the mini-game configuration named config in the folder, with its lists; its sprite
// sets are the folder's name followed by "Sprites" and by "Panels", each drawn on an atlas of
// that name, and its sound list names the sounds given.
void bundle(const std::string& folder, const std::string& config, const tglyphs& glyphs,
            const std::vector<const char*>& soundnames)
{
    const std::string set = fs::path(folder).filename().string() + "Sprites";
    const std::string panels = fs::path(folder).filename().string() + "Panels";
    disc_writefield(folder + "/" + config, {{"LevelFile", "levels/studio.wld"},
                                            {"Directory", folder},
                                            {"Fov", "60"},
                                            {"LoadingBitmap", "bitmaps/loadlesson.pkd"},
                                            {"ShadowSprite", "Shadow"},
                                            {"AmbiantRed", "128"},
                                            {"AmbiantGreen", "128"},
                                            {"AmbiantBlue", "128"}});
    disc_writefield(folder + "/SpriteSets.cfg", {{"SPRITESET_COUNT", "2"},
                                                 {"SPRITESET_PATH", folder + "/"},
                                                 {"SPRITESET_EXT", ".cfg"},
                                                 {"1", set},
                                                 {"2", panels}});
    disc_writespriteset(folder + "/" + set + ".cfg", set.c_str(), kLessonAtlas, lessonsprites_list());
    disc_savetxc(lessonsprites_atlas(glyphs).picture(set.c_str()));
    disc_writespriteset(folder + "/" + panels + ".cfg", panels.c_str(), kPanelAtlas, lessonsprites_panels());
    disc_savetxc(lessonsprites_panelatlas().picture(panels.c_str()));
    tkeys fonts = {{"FONT_COUNT", std::to_string(std::size(kFonts))},
                   {"BITMAP_PATH", "bitmaps/"},
                   {"BITMAP_EXT", ".pkd"},
                   {"FONT_PATH", "config/Font/"},
                   {"FONT_EXT", ".cfg"}};
    for (size_t i = 0; i < std::size(kFonts); i++)
        fonts.push_back({std::to_string(i + 1), kFonts[i]});
    disc_writefield(folder + "/Fonts.cfg", fonts);
    disc_writefield(folder + "/Bitmaps.cfg",
                    {{"BITMAP_COUNT", "0"}, {"BITMAP_PATH", "bitmaps/"}, {"BITMAP_EXT", ".pkd"}});
    disc_writefield(folder + "/Particles.cfg", {{"PARTICLES_COUNT", "0"}});
    tkeys sounds = {{"NumSounds", std::to_string(soundnames.size())}};
    for (size_t i = 0; i < soundnames.size(); i++) {
        const std::string n = std::to_string(i);
        sounds.insert(sounds.end(), {{"Name" + n, soundnames[i]},
                                     {"FileCount" + n, "1"},
                                     {"Filename" + n + "_0", std::string(soundnames[i]) + ".snd"},
                                     {"Volume" + n, "1.0"}});
    }
    disc_writefield(folder + "/Sounds.cfg", sounds);
}

// Every level asks for bronze: on a sample disc any medal opens the way on.
void walkthrough()
{
    tkeys keys;
    for (int level = 1; level <= kWalkthroughLevels; level++)
        keys.push_back({"Level" + std::to_string(level), "1"});
    disc_writefield("./config/Walkthrough/WalktroughMedal.cfg", keys);
}
} // namespace

bool lesson_write(const tglyphs& glyphs, int show)
{
    for (const char* made : {"config/DanceSessions/TrainingRhythm", "config/DanceSessions/TrainingFocus", "config/Font",
                             "bitmaps", "textures", "sounds_wii", "models", "levels"})
        fs::create_directories(made);
    disc_savepkd(pictures_dusk(kScreenWidth, kScreenHeight).picture("loadlesson"), "bitmaps/loadlesson.pkd");
    for (const char* font : kFonts)
        disc_writefont(font, glyphs, kFontCell, kFontHeight);
    bundle("config/DanceSessions/TrainingRhythm", "Training.cfg", glyphs, g_LessonEffects);
    bundle("config/DanceSessions/TrainingFocus", "Training.cfg", glyphs, g_LessonEffects);
    // A lesson's tune comes with its session's own sound list; a show has only its bundle's, and
    // its rhythm ends when its tune is not playing.
    std::vector<const char*> showsounds = g_LessonEffects;
    showsounds.push_back(kTuneName);
    const std::string digits = lessonsessions_digits(show);
    const std::string folder = "config/DanceSessions/Show_" + digits;
    fs::create_directories(folder);
    bundle(folder, "Show" + digits + ".cfg", glyphs, showsounds);
    lessonsessions_write(show);
    return lessonmodels_write() && lessonsounds_write();
}

int gamedisc_lesson(const std::string& folder, const tglyphs& glyphs)
{
    const fs::path root = fs::absolute(folder);
    disc_open(root, kFolders);
    disc_writefield("config/Tanzelle.cfg", {{"ForceGameState", "3"}, {"ForceLessonId", "1"}, {"ForceLevel", "-1"}});
    disc_writestartup(glyphs);
    walkthrough();
    if (!lesson_write(glyphs, 1)) {
        std::fprintf(stderr, "gamedisc: cannot write the lesson disc in %s\n", root.c_str());
        return 1;
    }
    return 0;
}
