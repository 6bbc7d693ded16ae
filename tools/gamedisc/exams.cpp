/*
 * Writes what the exams need on the disc: the manager's configuration and lists, one exam, the
 * four games' levels, the sprite sets with their textures, and the sounds. The files find each
 * other by name, so a name in a Level.cfg or a list has to match the file written for it elsewhere
 * here. Paths are relative: the disc's root must be the current folder, with the folders of
 * g_ExamFolders in it, before exams_write runs. The steps do not depend on each other's results,
 * and only the sounds report failure.
 */
#include "tools/gamedisc/exams.hpp"

#include <string>
#include <utility>
#include <vector>

#include "tools/common/soundfile.hpp"
#include "tools/gamedisc/discfiles.hpp"
#include "tools/gamedisc/exampictures.hpp"

namespace {
// Used both as the folder named in Exam.cfg and as the place where the lists and games are
// written, which keeps the two in agreement.
constexpr const char* kFolder = "config/MiniGames/Exam";
constexpr const char* kSetPath = "config/SpriteSets/";
// The practice levels each game's Level.cfg holds.
constexpr int kLevels = 3;

using tposition = std::pair<float, float>;

// std::to_string gives six decimals; this drops the ones that say nothing: 122.5 gives "122.5" and
// 148 gives "148".
std::string number(float value)
{
    std::string text = std::to_string(value);
    // The decimal point stops the search, so zeros before it survive: "100.000000" becomes "100."
    // and then "100".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// Ends with a slash, so that a file name can be added directly.
std::string game(const char* name) { return std::string(kFolder) + "/" + name + "/"; }

// The sounds by name and file; the click and the map's music are the menus' files.
const std::vector<std::pair<const char*, const char*>> kSounds = {
    {"music_exam", "exam_music"},        {"music_worldmap", "music_worldmap"},  {"mg_exam_win", "exam_win"},
    {"mg_valid_action", "exam_valid"},   {"mg_invalid_action", "exam_invalid"}, {"mg_minigame_success", "exam_success"},
    {"menu_txt_box", "exam_miss"},       {"btn_valid", "menu_click"},           {"countdown_start", "exam_countdown"},
    {"countdown_hurry_up", "exam_hurry"}};

// The manager's configuration (the citation page's level under its pages) and its folder's
// lists.
void writeconfig()
{
    disc_writeconfig("config/MiniGames/Exam.cfg", kFolder, "citation");
    // Only the sets shared by the games are listed. The puzzle's set and the backgrounds are not;
    // a background is named by bg_name in its game's Level.cfg.
    disc_writelists(kFolder, {"global_GUI", "ExamGUI", "ExamShadows", "ExamFulls"}, {"MenuFont"}, kSounds);
}

// The career's first exam: a memory of two pairs, then a scrambled and an association game.
void writeexam()
{
    // NbOfMinigames has to agree with the number of Minigame<n> pairs that follow. Games and
    // levels count from 1, the types from 0. The puzzle is not part of this exam, though its files
    // are written as well.
    disc_writefield(std::string(kFolder) + "/Exam_1.cfg", {{"NbOfMinigames", "3"},
                                                           {"Chapter", "1"},
                                                           {"Minigame1_type", "0"},
                                                           {"Minigame1_level", "1"},
                                                           {"Minigame2_type", "1"},
                                                           {"Minigame2_level", "1"},
                                                           {"Minigame3_type", "3"},
                                                           {"Minigame3_level", "1"}});
}

// A level pool file: per level the percentage of each element, then the elements' values.
void writepool(const std::string& path, const std::vector<std::vector<int>>& percentages,
               const std::vector<std::string>& values)
{
    // Both counts come from the lists themselves. Each row of percentages needs an entry for every
    // value, as the loop below reads that many without a check; the rows given in this file each
    // add up to 100.
    tkeys keys = {{"NbOfLevels", std::to_string(percentages.size())}, {"NbOfElements", std::to_string(values.size())}};
    for (size_t level = 0; level < percentages.size(); level++)
        for (size_t k = 0; k < values.size(); k++)
            keys.push_back({"Level" + std::to_string(level + 1) + "_Element" + std::to_string(k + 1),
                            std::to_string(percentages[level][k])});
    // The values are shared by all levels, so they are written once: Level2_Element1 is the chance
    // at level 2 of the value stored under Element1.
    for (size_t k = 0; k < values.size(); k++)
        keys.push_back({"Element" + std::to_string(k + 1), values[k]});
    disc_writefield(path, keys);
}

// A game's level keys: "Level<d>_<key>" for each level d, the values of level d at index d - 1.
void addlevels(tkeys& keys, const char* key, const std::vector<std::string>& values)
{
    // {"40", "50", "60"} for "duration" gives Level1_duration = 40 up to Level3_duration = 60. A
    // shorter list would leave the last levels without that key.
    for (size_t d = 0; d < values.size(); d++)
        keys.push_back({"Level" + std::to_string(d + 1) + "_" + key, values[d]});
}

// The memory: 2, 3 and 4 pairs on a grid of two rows, each level with its own layout.
void writememory()
{
    tkeys level;
    addlevels(level, "bg_name", {"ExamBG_01", "ExamBG_01", "ExamBG_01"});
    addlevels(level, "duration", {"40", "50", "60"});
    // Tied to the layouts below: 2, 3 and 4 pairs need 4, 6 and 8 positions.
    addlevels(level, "totalPairs", {"2", "3", "4"});
    addlevels(level, "nbColors", {"2", "3", "4"});
    addlevels(level, "layout", {"Layout4.cfg", "Layout6.cfg", "Layout8.cfg"});
    disc_writefield(game("Memory") + "Level.cfg", level);
    // One layout for each level, its file name made from the number of cards, 2 * columns, to
    // match the names given above.
    for (int columns = 2; columns <= 4; columns++) {
        // Four columns at 50 would span 150 units; at 45 they span 135.
        const float spacing = columns == 4 ? 45.0f : 50.0f;
        // Centres the row on x 148: two columns stand at 123 and 173, four at 80.5, 125.5, 170.5
        // and 215.5.
        const float left = 148.0f - spacing * float(columns - 1) / 2.0f;
        tkeys layout = {{"NbPositions", std::to_string(2 * columns)}};
        // Positions count from 0 along the first row (y 100), then along the second (y 170).
        for (int i = 0; i < 2 * columns; i++) {
            layout.push_back({"Position" + std::to_string(i) + "_X", number(left + spacing * float(i % columns))});
            layout.push_back({"Position" + std::to_string(i) + "_Y", number(100.0f + 70.0f * float(i / columns))});
        }
        disc_writefield(game("Memory") + "Layout" + std::to_string(2 * columns) + ".cfg", layout);
    }
}

// The scrambled game: 3 to 5 poses to catch from slow waves of one to three pictures.
void writescrambled()
{
    const std::string folder = game("Scrambled");
    tkeys level;
    addlevels(level, "bg_name", {"ExamBG_02", "ExamBG_02", "ExamBG_02"});
    addlevels(level, "duration", {"60", "60", "60"});
    addlevels(level, "nbCollect", {"3", "4", "5"});
    addlevels(level, "good_spawn_probability", {"70", "50", "40"});
    addlevels(level, "diagonal_probability", {"20", "30", "40"});
    // These keys hold for the whole game and carry no level prefix. Their values are the names of
    // the files written below in the same folder.
    level.insert(level.end(), {{"DelayLevelsFile", "Delays.cfg"},
                               {"MoveSpeedLevelsFile", "Flights.cfg"},
                               {"RotationLevelsFile", "Spins.cfg"},
                               {"MultispawnLevelsFile", "Waves.cfg"},
                               {"MisleadingLevelsFile", "Misleading.cfg"}});
    disc_writefield(folder + "Level.cfg", level);
    // In the pools the weights shift from level to level: the 0.5 delay goes from 50 to 70
    // percent, and waves of three pictures from 15 to 40.
    writepool(folder + "Delays.cfg", {{50, 50}, {60, 40}, {70, 30}}, {"0.5", "1.0"});
    writepool(folder + "Flights.cfg", {{20, 50, 30}, {10, 50, 40}, {0, 40, 60}}, {"6.0", "5.0", "4.0"});
    writepool(folder + "Spins.cfg", {{100, 0}, {50, 50}, {0, 100}}, {"4.0", "3.0"});
    writepool(folder + "Waves.cfg", {{40, 45, 15}, {30, 40, 30}, {20, 40, 40}}, {"1", "2", "3"});
    // Not written by writepool, as there are no values and no level count to store. The chances
    // are separate from each other and not shares of a whole: level 1 adds up to 80, level 3 to
    // 140.
    tkeys misleading = {{"NbOfElements", "3"}};
    const int chances[kLevels][3] = {{20, 30, 30}, {30, 40, 40}, {40, 50, 50}};
    for (int d = 0; d < kLevels; d++)
        for (int k = 0; k < 3; k++)
            misleading.push_back(
                {"Level" + std::to_string(d + 1) + "_Element" + std::to_string(k + 1), std::to_string(chances[d][k])});
    disc_writefield(folder + "Misleading.cfg", misleading);
}

// The chapter-1 puzzle in its three formats; the pieces start at angles that mostly need a turn.
void writepuzzle()
{
    const std::string folder = game("Puzzle");
    tkeys level;
    addlevels(level, "bg_name", {"ExamBG_03", "ExamBG_03", "ExamBG_03"});
    addlevels(level, "duration", {"90", "120", "150"});
    // The piece counts of the formats named in the next line, 3 x 3, 3 x 4 and 4 x 4. Those names
    // are also part of the sprite names "P1_<format>_<k>", so they must match the formats the
    // picture is cut in.
    addlevels(level, "nbPoses", {"9", "12", "16"});
    addlevels(level, "layout", {"3X3", "3X4", "4X4"});
    // Levels of Angles.cfg, not of the game: it holds two, and the game's second and third levels
    // share the second one.
    addlevels(level, "angle_level", {"1", "2", "2"});
    level.push_back({"AngleLevelsFile", "Angles.cfg"});
    disc_writefield(folder + "Level.cfg", level);
    // The first value is no turn at all. Its share falls from 40 percent to 10, so at the harder
    // level nine pieces in ten start turned.
    writepool(folder + "Angles.cfg", {{40, 20, 20, 10, 10, 0}, {10, 20, 20, 20, 20, 10}},
              {"0.0", "0.5", "-0.6", "1.2", "-1.5", "3.1"});
}

// The association: 2 to 4 silhouettes on the left, their pictures in the drawer.
void writeassociation()
{
    const std::string folder = game("Association");
    tkeys level;
    addlevels(level, "bg_name", {"ExamBG_04", "ExamBG_04", "ExamBG_04"});
    addlevels(level, "duration", {"60", "60", "80"});
    addlevels(level, "nbPoses", {"2", "3", "4"});
    addlevels(level, "layout", {"Layout2.cfg", "Layout3.cfg", "Layout4.cfg"});
    // Here the first two levels share the easier angles and only the third takes the second row of
    // the pool.
    addlevels(level, "angle_level", {"1", "1", "2"});
    level.push_back({"AngleLevelsFile", "Angles.cfg"});
    disc_writefield(folder + "Level.cfg", level);
    writepool(folder + "Angles.cfg", {{30, 35, 35}, {20, 40, 40}}, {"0.0", "0.8", "-0.9"});
    // A layout of n poses takes the first n places of both lists, so two poses use the upper row
    // and the third starts the lower one. The drawer's list must be at least as long as this one,
    // whose length sets the largest layout.
    const std::vector<tposition> targets = {{95, 85}, {160, 85}, {95, 170}, {160, 170}};
    const std::vector<tposition> drawer = {{130, 80}, {190, 80}, {130, 160}, {190, 160}};
    for (size_t poses = 2; poses <= targets.size(); poses++) {
        tkeys layout = {{"NbPositions", std::to_string(poses)}};
        for (size_t i = 0; i < poses; i++) {
            // Positions count from 0, unlike the levels and pool elements, which count from 1.
            const std::string n = std::to_string(i);
            layout.insert(layout.end(), {{"Target" + n + "_X", number(targets[i].first)},
                                         {"Target" + n + "_Y", number(targets[i].second)},
                                         {"Menu" + n + "_X", number(drawer[i].first)},
                                         {"Menu" + n + "_Y", number(drawer[i].second)}});
        }
        disc_writefield(folder + "Layout" + std::to_string(poses) + ".cfg", layout);
    }
}

void writeset(const char* name, const char* texture, int size, const std::vector<tsprite>& sprites)
{
    disc_writespriteset(std::string(kSetPath) + name + ".cfg", texture, size, sprites);
}

void writepictures()
{
    // The declared size of the textures whose rectangles are in texture pixels. It takes the same
    // factor as the rectangles, so each sprite still covers the same part of the picture.
    constexpr int enlarged = kSpriteTexture * kExamEnlarged;
    // The shared atlas has its rectangles in layout units, so its declared size starts from the
    // layout and not from the picture's pixels.
    writeset("ExamGUI", "ExamGUI", kExamGuiLayout * kExamEnlarged, exampictures_enlarged(g_ExamGuiSprites));
    // The name given to the picture has to be the texture name in the set above, for that is how
    // the set refers to it. disc_savetxc also frees the picture, so nothing is kept here.
    disc_savetxc(exampictures_gui().picture("ExamGUI"));
    writeset("ExamShadows", "ExamShadows", enlarged, exampictures_enlarged(exampictures_posesprites(false)));
    disc_savetxc(exampictures_poses(false).picture("ExamShadows"));
    writeset("ExamFulls", "ExamFulls", enlarged, exampictures_enlarged(exampictures_posesprites(true)));
    disc_savetxc(exampictures_poses(true).picture("ExamFulls"));
    writeset("ExamPuzzle1", "ExamPuzzle1", enlarged, exampictures_enlarged(exampictures_puzzlesprites()));
    disc_savetxc(exampictures_puzzle().picture("ExamPuzzle1"));
    // Each background becomes a set of its own with a single sprite, under the name the Level.cfg
    // files use, and all four point to the one texture saved after the loop. They are not
    // enlarged, so the size is the plain one.
    for (const tsprite& background : exampictures_backgroundsprites())
        writeset(background.name, "ExamBackgrounds", kSpriteTexture, {background});
    disc_savetxc(exampictures_backgrounds().picture("ExamBackgrounds"));
}

// A sound that rises (or falls) through the notes.
bool writesound(const char* name, const std::vector<float>& hertz, float seconds, bool loop)
{
    // The length is given per note, so the eight notes of the music at 0.3 seconds make a loop of
    // 2.4 seconds. The amplitude of 7000 is about a fifth of the 16-bit range.
    return tools_savesound((std::string("sounds_wii/") + name + ".snd").c_str(), disc_notes(hertz, seconds, 7000.0f),
                           kSoundRate, loop);
}

bool writesounds()
{
    // The names are the file names listed second in kSounds. The chain stops at the first sound
    // that cannot be saved, and those after it are then not written.
    return writesound("exam_music", {349.23f, 440.0f, 523.25f, 440.0f, 392.0f, 493.88f, 587.33f, 493.88f}, 0.3f,
                      true) &&
           writesound("exam_win", {523.25f, 659.25f, 783.99f, 1046.5f}, 0.15f, false) &&
           writesound("exam_valid", {880.0f, 1318.5f}, 0.07f, false) &&
           writesound("exam_invalid", {220.0f, 185.0f}, 0.1f, false) &&
           writesound("exam_success", {659.25f, 783.99f, 987.77f}, 0.12f, false) &&
           writesound("exam_miss", {440.0f}, 0.06f, false) &&
           writesound("exam_countdown", {587.33f, 587.33f, 880.0f}, 0.2f, false) &&
           writesound("exam_hurry", {987.77f, 0.0f}, 0.25f, true);
}
} // namespace

// A game with a folder of its own needs an entry here as well as a writer above. The exam folder
// itself appears only as the parent of the four games' folders.
const char* const g_ExamFolders[7] = {"config/MiniGames",
                                      "config/MiniGames/Exam/Memory",
                                      "config/MiniGames/Exam/Scrambled",
                                      "config/MiniGames/Exam/Puzzle",
                                      "config/MiniGames/Exam/Association",
                                      "config/SpriteSets",
                                      "sounds_wii"};

bool exams_write(const tglyphs&)
{
    writeconfig();
    writeexam();
    writememory();
    writescrambled();
    writepuzzle();
    writeassociation();
    writepictures();
    // The earlier steps return nothing, so false means that a sound could not be saved and says
    // nothing about the configuration files or pictures.
    return writesounds();
}
