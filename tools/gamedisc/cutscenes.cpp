#include "tools/gamedisc/cutscenes.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/common/soundfile.hpp"
#include "tools/gamedisc/cutscenepictures.hpp"
#include "tools/gamedisc/discfiles.hpp"

namespace {
constexpr const char* kSetPath = "config/SpriteSets/";
constexpr const char* kActorSetPath = "config/SpriteSets/Cutscenes/";
constexpr int kLastChapter = 7;

// ---- Cutscenes ----

// A line of a cutscene as its file gives it; an actor with one outfit is given none.
struct tline
{
    const char* actor;
    const char* action;
    const char* emotion;
    const char* outfit;
    std::vector<const char*> texts;
};

struct tcutscene
{
    int id;
    int chapter;
    const char* background;
    std::vector<tline> lines;
};

// The first line is never a Talk line: the game shows the texts of the lines after the first.
const tcutscene kCutscenes[] = {
    {1,
     1,
     "CutsceneDanceSchool",
     {
         {"Tanzelle", "EnterLeft", "Happy", "Civil", {}},
         {"Pemra", "EnterRight", "Normal", nullptr, {}},
         {"Pemra", "Talk", "Happy", nullptr, {"CUT01_01"}},
         {"Tanzelle", "Talk", "Surprised", "Civil", {"CUT01_02"}},
         {"Pemra", "Talk", "Normal", nullptr, {"CUT01_03", "CUT01_04"}},
         {"Tanzelle", "Talk", "Happy", "Civil", {"CUT01_05"}},
         {"Pemra", "LeaveRight", "Normal", nullptr, {}},
     }},
    {29,
     7,
     "CutscenePark",
     {
         {"Nessaly", "EnterRight", "Happy", "Outside", {}},
         {"Tanzelle", "EnterLeft", "Happy", "Outside", {}},
         {"Nessaly", "Talk", "Happy", "Outside", {"CUT29_01"}},
         {"Tanzelle", "Talk", "Happy", "Outside", {"CUT29_02"}},
         {"Nessaly", "Talk", "Surprised", "Outside", {"CUT29_03"}},
         {"Tanzelle", "Talk", "SuperHappy", "Outside", {"CUT29_04"}},
         {"Tanzelle", "LeaveLeft", "SuperHappy", "Outside", {}},
         {"Nessaly", "LeaveRight", "Happy", "Outside", {}},
     }},
    {30,
     7,
     "CutsceneStage",
     {
         {"Pemra", "EnterRight", "Happy", nullptr, {}},
         {"Tanzelle", "EnterLeft", "Happy", "Civil", {}},
         {"Pemra", "Talk", "SuperHappy", nullptr, {"CUT30_01"}},
         {"Tanzelle", "Talk", "Happy", "Civil", {"CUT30_02"}},
         {"Pemra", "Talk", "Happy", nullptr, {"CUT30_03", "CUT30_04"}},
         {"Tanzelle", "Talk", "SuperHappy", "Civil", {"CUT30_05"}},
         {"Nessaly", "EnterLeft", "Happy", "Outside", {}},
         {"Nessaly", "Talk", "Happy", "Outside", {"CUT30_06"}},
     }},
};

struct tbackground
{
    const char* name;
    std::function<tcanvas(const tglyphs&)> draw;
};

const tbackground kBackgrounds[] = {
    {"CutsceneDanceSchool", cutscenepictures_school},
    {"CutscenePark", [](const tglyphs&) { return cutscenepictures_park(); }},
    {"CutsceneStage", [](const tglyphs&) { return cutscenepictures_stage(); }},
};

// The sprite sets of an actor with one outfit each hold a group of its emotions.
struct tgroup
{
    const char* actor;
    const char* emotion;
    const char* group;
};

const tgroup kGroups[] = {
    {"Pemra", "Normal", "NormalSurprised"},
    {"Pemra", "Happy", "HappySuperHappy"},
    {"Pemra", "SuperHappy", "HappySuperHappy"},
};

// An actor's set: its name (actor and emotion, or emotion group) and the sprites the cutscenes
// name from it, each an outfit and emotion of the actor.
struct tactorset
{
    std::string name;
    const char* actor;
    std::vector<std::pair<std::string, std::string>> poses;
};

// The poses of a set side by side in its picture, each the size of a character. The game shows a
// sprite at the size of its rectangle in pixels of the texture size its set gives: the sets give
// their rectangles in a texture twice the picture's size, so that the characters stand two thirds
// of the screen high.
constexpr int kPosesPerTexture = kSpriteTexture / (kActorWidth + 32);
constexpr int kPoseTop = 40;
constexpr int kActorTextureScale = 2;

int poseleft(size_t pose) { return 16 + int(pose) * (kActorWidth + 32); }

std::string setname(const tline& line)
{
    for (const tgroup& g : kGroups)
        if (std::string(g.actor) == line.actor && std::string(g.emotion) == line.emotion)
            return std::string(line.actor) + g.group;
    return std::string(line.actor) + line.emotion;
}

// The sets the cutscenes' lines name, each with its poses once, in the order of the lines.
std::vector<tactorset> actorsets()
{
    std::vector<tactorset> sets;
    for (const tcutscene& cutscene : kCutscenes)
        for (const tline& line : cutscene.lines) {
            const std::string name = setname(line);
            auto set = std::find_if(sets.begin(), sets.end(), [&](const tactorset& s) { return s.name == name; });
            if (set == sets.end())
                set = sets.insert(sets.end(), tactorset{name, line.actor, {}});
            const std::pair<std::string, std::string> pose = {line.outfit != nullptr ? line.outfit : "Civil",
                                                              line.emotion};
            if (std::find(set->poses.begin(), set->poses.end(), pose) == set->poses.end())
                set->poses.push_back(pose);
        }
    return sets;
}

// False when a set has more poses than its texture holds.
bool writeactorsets()
{
    for (const tactorset& set : actorsets()) {
        if (int(set.poses.size()) > kPosesPerTexture) {
            std::fprintf(stderr, "gamedisc: the set %s has more poses than its texture holds\n", set.name.c_str());
            return false;
        }
        const std::string texture = "Cut" + set.name;
        tcanvas c(kSpriteTexture, kSpriteTexture, kClear);
        std::vector<std::string> names;
        for (size_t i = 0; i < set.poses.size(); i++) {
            const auto& [outfit, emotion] = set.poses[i];
            c.place(cutscenepictures_actor(set.actor, outfit.c_str(), emotion.c_str()), poseleft(i), kPoseTop);
            names.push_back(std::string(set.actor) + "_" + outfit + "_" + emotion);
        }
        constexpr int k = kActorTextureScale;
        std::vector<tsprite> sprites;
        for (size_t i = 0; i < names.size(); i++)
            sprites.push_back({names[i].c_str(), k * poseleft(i), k * kPoseTop, k * kActorWidth, k * kActorHeight});
        disc_writespriteset(kActorSetPath + set.name + ".cfg", texture.c_str(), k * kSpriteTexture, sprites);
        disc_savetxc(c.picture(texture.c_str()));
    }
    return true;
}

void writebackgrounds(const tglyphs& glyphs)
{
    for (const tbackground& background : kBackgrounds) {
        disc_writespriteset(std::string(kSetPath) + background.name + ".cfg", background.name, kSpriteTexture,
                            {{background.name, 0, 0, kSpriteTexture, kSpriteTexture}});
        disc_savetxc(background.draw(glyphs).picture(background.name));
    }
}

std::string linekey(const char* name, int c, size_t l) { return name + std::to_string(c) + "_" + std::to_string(l); }

void addcutscene(tkeys& keys, const tcutscene& cutscene)
{
    const int c = cutscene.id;
    keys.push_back({"CutsceneId" + std::to_string(c), std::to_string(c)});
    keys.push_back({"LocationBackgroundName" + std::to_string(c), cutscene.background});
    for (size_t i = 0; i < cutscene.lines.size(); i++) {
        const tline& line = cutscene.lines[i];
        const size_t l = i + 1;
        keys.push_back({linekey("Actor", c, l), line.actor});
        keys.push_back({linekey("Action", c, l), line.action});
        keys.push_back({linekey("Emotion", c, l), line.emotion});
        if (line.outfit != nullptr)
            keys.push_back({linekey("Outfit", c, l), line.outfit});
        for (size_t t = 0; t < line.texts.size(); t++)
            keys.push_back({linekey("TextId", c, l) + "_" + std::to_string(t + 1), line.texts[t]});
    }
}

// Every chapter has its file, so that a cutscene looked for from an early chapter on is looked
// for in each chapter's file without a missing one.
void writechapters()
{
    for (int chapter = 1; chapter <= kLastChapter; chapter++) {
        tkeys keys = {{"Chapter", std::to_string(chapter)}};
        for (const tcutscene& cutscene : kCutscenes)
            if (cutscene.chapter == chapter)
                addcutscene(keys, cutscene);
        disc_writefield("config/Cutscenes/Cutscenes_Chap" + std::to_string(chapter) + ".cfg", keys);
    }
}

// The cutscenes' music: a slow waltz of broken chords, looped.
bool writecutscenesounds()
{
    disc_writefield("config/Cutscenes/sounds.cfg", {{"NumSounds", "1"},
                                                    {"Name0", "music_cutscene"},
                                                    {"FileCount0", "1"},
                                                    {"Filename0_0", "music_cutscene.snd"},
                                                    {"Volume0", "0.8"}});
    const std::vector<int16_t> music = disc_notes(
        {349.23f, 440.0f, 523.25f, 392.0f, 493.88f, 587.33f, 329.63f, 415.3f, 493.88f, 349.23f, 440.0f, 523.25f}, 0.35f,
        5000.0f);
    return tools_savesound("sounds_wii/music_cutscene.snd", music, kSoundRate, true);
}

// ---- Credits ----

struct tcredit
{
    const char* title;
    std::vector<const char*> names;
};

const tcredit kCredits[] = {
    {"CREDIT_1", {"Pictures drawn in code", "Music made of notes", "Texts written for the sample"}},
    {"CREDIT_2", {"Lusel", "Pemra", "Nessaly"}},
    {"CREDIT_3", {}},
};

void writecredits()
{
    const std::string folder = "config/Credits";
    disc_writeminigame(folder, "citation", {"global_GUI", "CreditsSprites"}, {"MenuFont"},
                       {{"music_menu", "music_menu"}});

    tkeys keys = {{"NbOfElements", std::to_string(std::size(kCredits))}};
    for (size_t e = 0; e < std::size(kCredits); e++) {
        const std::string title = "Title" + std::to_string(e + 1);
        keys.push_back({title + "_NbNames", std::to_string(kCredits[e].names.size())});
        keys.push_back({title + "_Locale", kCredits[e].title});
        for (size_t n = 0; n < kCredits[e].names.size(); n++)
            keys.push_back({"Name" + std::to_string(e + 1) + "_" + std::to_string(n + 1), kCredits[e].names[n]});
    }
    disc_writefield(folder + "/Credits.cfg", keys);

    disc_writespriteset(std::string(kSetPath) + "CreditsSprites.cfg", "CreditsBack", kSpriteTexture,
                        {{"bg2", 0, 0, kSpriteTexture, kSpriteTexture}});
    disc_savetxc(cutscenepictures_credits().picture("CreditsBack"));
}
} // namespace

const char* const g_CutsceneFolders[3] = {"config/Cutscenes", "config/SpriteSets/Cutscenes", "config/Credits"};

bool cutscenes_write(const tglyphs& glyphs)
{
    writechapters();
    writebackgrounds(glyphs);
    writecredits();
    return writeactorsets() && writecutscenesounds();
}
