#include "tools/gamedisc/training.hpp"

#include <string>

#include "tools/gamedisc/discfiles.hpp"
#include "tools/gamedisc/lesson.hpp"
#include "tools/gamedisc/lessonsessions.hpp"
#include "tools/gamedisc/lessonsprites.hpp"

namespace {
constexpr const char* kFolder = "config/DanceSessions/Training";
constexpr const char* kSet = "TrainingSprites";
constexpr int kAtlas = 256;
// The show of the game disc's sessions.
constexpr int kShow = 6;

constexpr trgba kPressed = {90, 50, 130, 255};
constexpr trgba kBand = {30, 20, 60, 200};

// The four states of an arrow button: plain, focused, pressed and disabled.
void arrow(std::vector<tnamed>& looks, const std::string& name, const char* label)
{
    const std::string states[] = {"", "Focused", "Pressed", "Disabled"};
    const trgba colours[] = {kPurple, kRose, kPressed, kGrey};
    for (int i = 0; i < 4; i++)
        looks.push_back({name + states[i], {DISC, colours[i], label}});
}

// The sprites the menu, its rows, its help, its faces and its tutorial screen name that the
// shared GUI set (loaded with the cutscenes) does not hold, then the tutorials' pictures.
std::vector<tnamed> build()
{
    std::vector<tnamed> looks;
    arrow(looks, "UpArrow", "^");
    arrow(looks, "DnArrow", "v");
    // The tutorial's next arrow; the previous one is the same picture mirrored.
    arrow(looks, "LeftArrow", ">");
    // The next arrow on a tutorial's last page.
    arrow(looks, "MaxLeftArrow", ">|");
    const std::vector<tnamed> fixed = {
        {"platinumMedalGUI", {DISC, kPlatinum, "P"}},
        {"goldMedalGUI", {DISC, kGold, "1"}},
        {"silverMedalGUI", {DISC, kSilver, "2"}},
        {"bronzeMedalGUI", {DISC, kBronze, "3"}},
        {"PemraFace", {DISC, kPaper, "T"}},
        {"PemraMiniFace", {DISC, kPaper, "T"}},
        {"LuselMiniFace", {DISC, kRose, "L"}},
        {"BottomZone", {SQUARE, kBand, ""}},
        {"book", {SQUARE, kPaper, ""}},
        {"Shadow", {DISC, {0, 0, 0, 140}, ""}},
        {"TutoNote", {DISC, kGreen, ""}},
        {"TutoTrace", {RING, kBlue, "~"}},
        {"TutoExplode", {STAR, kOrange, ""}},
        {"TutoBoard", {SQUARE, kGrey, "="}},
        {"TutoSpin", {RING, kPurple, "@"}},
        {"TutoPose", {STAR, kRose, ""}},
        {"TutoStage", {FRAME, kGold, ""}},
    };
    looks.insert(looks.end(), fixed.begin(), fixed.end());
    return looks;
}

// Built once: the sprites of the set name their entries.
const std::vector<tnamed>& looks()
{
    static const std::vector<tnamed> all = build();
    return all;
}

// The menu's bundle: its configuration on the lessons' studio with their loading picture, its
// lists (its own sprite set beside the shared GUI one, the fonts of its rows, labels and marks, the
// menu music and the click) and its stretching dancer.
void writebundle(const tglyphs& glyphs)
{
    const std::string folder = kFolder;
    disc_writefield(folder + "/Training.cfg", {{"LevelFile", "levels/studio.wld"},
                                               {"Directory", folder},
                                               {"Fov", "60"},
                                               {"LoadingBitmap", "bitmaps/loadlesson.pkd"},
                                               {"ShadowSprite", "Shadow"},
                                               {"AmbiantRed", "128"},
                                               {"AmbiantGreen", "128"},
                                               {"AmbiantBlue", "128"}});
    disc_writefield(
        folder + "/SpriteSets.cfg",
        {{"SPRITESET_COUNT", "1"}, {"SPRITESET_PATH", folder + "/"}, {"SPRITESET_EXT", ".cfg"}, {"1", kSet}});
    disc_writespriteset(folder + "/" + kSet + ".cfg", kSet, kAtlas, lessonsprites_cells(looks(), kAtlas));
    disc_savetxc(lessonsprites_drawcells(glyphs, looks(), kAtlas).picture(kSet));
    disc_writefield(folder + "/Fonts.cfg", {{"FONT_COUNT", "3"},
                                            {"BITMAP_PATH", "bitmaps/"},
                                            {"BITMAP_EXT", ".pkd"},
                                            {"FONT_PATH", "config/Font/"},
                                            {"FONT_EXT", ".cfg"},
                                            {"1", "ButtonFont"},
                                            {"2", "MenuFont"},
                                            {"3", "MusicalNoteTextMultiColorFeedbackFont"}});
    disc_writefield(folder + "/Bitmaps.cfg",
                    {{"BITMAP_COUNT", "0"}, {"BITMAP_PATH", "bitmaps/"}, {"BITMAP_EXT", ".pkd"}});
    disc_writefield(folder + "/Particles.cfg", {{"PARTICLES_COUNT", "0"}});
    disc_writefield(folder + "/Sounds.cfg", {{"NumSounds", "2"},
                                             {"Name0", "music_menu"},
                                             {"FileCount0", "1"},
                                             {"Filename0_0", "music_menu.snd"},
                                             {"Volume0", "0.8"},
                                             {"Name1", "btn_valid"},
                                             {"FileCount1", "1"},
                                             {"Filename1_0", "menu_click.snd"},
                                             {"Volume1", "1.0"}});
    // The stretching dancer in the training outfit a profile starts with.
    lessonsessions_dancer(folder + "/models/character_TrainingTight.cfg");
}

// A tutorial page: its corner pictures (top left, top right, bottom left, bottom right; empty
// for none), the corner whose picture is large (-1: none) and its number of texts.
struct tpage
{
    const char* corners[4];
    int large;
    int texts;
};

// Tutorial 0 opens the list; 1 to 7 are the notes, the tracing notes, the exploding notes, the
// balance, the spins, the poses and the shows.
const std::vector<std::vector<tpage>> kTutorials = {
    {{{"", "", "", ""}, -1, 2}},
    {{{"TutoNote", "", "", ""}, -1, 2}, {{"", "", "", "TutoNote"}, -1, 2}},
    {{{"", "TutoTrace", "", ""}, -1, 2}, {{"TutoTrace", "", "", ""}, 0, 1}},
    {{{"TutoExplode", "", "", ""}, -1, 2}, {{"", "", "", ""}, -1, 1}},
    {{{"TutoBoard", "", "", ""}, -1, 2}, {{"", "", "TutoBoard", ""}, -1, 2}},
    {{{"", "TutoSpin", "", ""}, -1, 2}, {{"", "", "TutoSpin", ""}, -1, 1}},
    {{{"TutoPose", "TutoPose", "", ""}, -1, 2}, {{"", "", "", ""}, -1, 1}},
    {{{"TutoStage", "", "", ""}, -1, 2}, {{"", "", "", ""}, -1, 1}},
};

// "./config/Tutorial/Tutorial.cfg": for tutorial n its page count, and for its page p the
// pictures it has, the large one's size, the title "TUTTIT_n" and the texts "TUTn_p_k".
void writetutorials()
{
    constexpr const char* kCorners[] = {"TopLeftPicture", "TopRightPicture", "BottomLeftPicture", "BottomRightPicture"};
    tkeys keys;
    for (size_t n = 0; n < kTutorials.size(); n++) {
        const std::string tutorial = "Tutorial" + std::to_string(n);
        keys.push_back({tutorial + "_PageCount", std::to_string(kTutorials[n].size())});
        for (size_t p = 0; p < kTutorials[n].size(); p++) {
            const tpage& page = kTutorials[n][p];
            const std::string prefix = tutorial + "_Page" + std::to_string(p + 1) + "_";
            for (int c = 0; c < 4; c++) {
                if (*page.corners[c] != 0)
                    keys.push_back({prefix + kCorners[c], page.corners[c]});
                if (c == page.large)
                    keys.push_back({prefix + kCorners[c] + "Size", "Large"});
            }
            keys.push_back({prefix + "Title", "TUTTIT_" + std::to_string(n)});
            for (int k = 1; k <= page.texts; k++)
                keys.push_back({prefix + "TextLocalized" + std::to_string(k),
                                "TUT" + std::to_string(n) + "_" + std::to_string(p + 1) + "_" + std::to_string(k)});
        }
    }
    disc_writefield("./config/Tutorial/Tutorial.cfg", keys);
}
} // namespace

const std::vector<const char*> g_TrainingFolders = {"config/DanceSessions/Training/models", "config/Tutorial"};

bool training_write(const tglyphs& glyphs)
{
    if (!lesson_write(glyphs, kShow))
        return false;
    writebundle(glyphs);
    writetutorials();
    return true;
}
