#include "tools/gamedisc/homeshop.hpp"

#include <cmath>
#include <string>

#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tools/common/dancer.hpp"
#include "tools/common/levelfile.hpp"
#include "tools/common/soundfile.hpp"
#include "tools/gamedisc/discfiles.hpp"
#include "tools/gamedisc/lessonmodels.hpp"

namespace {
constexpr int32_t kGouraud = 7;
constexpr float kPi = static_cast<float>(M_PI);
constexpr const char* kSet = "HomeShop";
constexpr int kCell = 32;
constexpr int kOutfits = 15;

// An outfit: the home suffix of its file names and its two colours, the bodice's and the legs'.
struct toutfit
{
    const char* suffix;
    trgba bodice, legs;
};

// By outfit value.
constexpr toutfit kOutfitColours[kOutfits] = {
    {"tight", {220, 80, 120, 255}, {60, 60, 120, 255}},
    {"dress", {240, 170, 200, 255}, {240, 190, 215, 255}},
    {"sleepingbeauty", {240, 200, 230, 255}, {200, 160, 220, 255}},
    {"donquichotte", {200, 30, 40, 255}, {30, 30, 30, 255}},
    {"firebird", {240, 110, 20, 255}, {200, 40, 20, 255}},
    {"swanlake", {245, 245, 250, 255}, {225, 225, 240, 255}},
    {"sylphide", {180, 210, 240, 255}, {220, 230, 250, 255}},
    {"nutcracker", {150, 30, 60, 255}, {230, 200, 120, 255}},
    {"mermaid", {40, 170, 160, 255}, {30, 120, 150, 255}},
    {"fairy", {200, 160, 240, 255}, {170, 230, 200, 255}},
    {"bee", {250, 210, 40, 255}, {30, 30, 30, 255}},
    {"froufrou", {250, 150, 200, 255}, {255, 205, 230, 255}},
    {"classic", {250, 250, 250, 255}, {240, 220, 230, 255}},
    {"flower", {120, 200, 90, 255}, {240, 120, 150, 255}},
    {"gothic", {60, 25, 70, 255}, {20, 20, 20, 255}},
};
// The shop's outfits by slot: its model names are the outfits' home suffixes.
constexpr int kShopOutfits[8] = {1, 8, 9, 10, 11, 12, 13, 14};

// ---- Sprites ----

// The sprites in their texture of kSpriteTexture pixels square: a row of the wardrobe button's
// and of the up arrow's looks, a row of the down arrow's and of the shop's icons, two rows of
// outfit pictures, two of the same darkened, the panel, the white block and a full star.
std::vector<tsprite> sprites()
{
    static const char* const names[16] = {"wardrobebutton",
                                          "wardrobebuttonrollover",
                                          "wardrobebuttonclicked",
                                          "wardrobebuttondisabled",
                                          "UpArrow",
                                          "UpArrowFocused",
                                          "UpArrowPressed",
                                          "UpArrowDisabled",
                                          "DnArrow",
                                          "DnArrowFocused",
                                          "DnArrowPressed",
                                          "DnArrowDisabled",
                                          "Discipline",
                                          "Finesse",
                                          "LuselMiniFace",
                                          "StarParticleEmpty"};
    // The wardrobe's pictures, then their dark looks, by outfit button.
    static const std::vector<std::string> suits = [] {
        std::vector<std::string> n;
        for (int i = 1; i <= kOutfits; i++)
            n.push_back((i <= 7 ? "suit" : "Suit") + std::to_string(i));
        for (int i = 1; i <= kOutfits; i++)
            n.push_back("darksuit" + std::to_string(i));
        return n;
    }();
    std::vector<tsprite> list;
    for (int i = 0; i < 16; i++)
        list.push_back({names[i], i % 8 * kCell, i / 8 * kCell, kCell, kCell});
    for (int i = 0; i < 2 * kOutfits; i++) {
        const int button = i % kOutfits, dark = i / kOutfits;
        list.push_back(
            {suits[size_t(i)].c_str(), button % 8 * kCell, (2 + 2 * dark + button / 8) * kCell, kCell, kCell});
    }
    list.push_back({"BottomZone", 0, 6 * kCell, kSpriteTexture, kCell});
    // Inset from the block's edges, so that a filtered texture shows white only.
    list.push_back({"whiteback", 4, 7 * kCell + 4, kCell - 8, kCell - 8});
    // The pointer's trail of stars, with the empty star of the shop's icons.
    list.push_back({"StarParticleFull", kCell, 7 * kCell, kCell, kCell});
    return list;
}

std::function<bool(float, float)> cell(float x, float y)
{
    return [=](float px, float py) { return px >= x && px < x + kCell && py >= y && py < y + kCell; };
}

// An outfit picture: a dancer's head over the bodice and the flared skirt of the outfit.
void outfit(tcanvas& c, float x, float y, trgba bodice, trgba skirt, trgba skin)
{
    c.fill(paint_disc(x + 16, y + 6, 4), paint_plain(skin));
    c.fill(paint_polygon({x + 12, y + 10, x + 20, y + 10, x + 21, y + 18, x + 11, y + 18}), paint_plain(bodice));
    c.fill(paint_polygon({x + 11, y + 17, x + 21, y + 17, x + 29, y + 27, x + 3, y + 27}), paint_plain(skirt));
    c.fill(paint_polygon({x + 13, y + 27, x + 15, y + 27, x + 15, y + 31, x + 13, y + 31}), paint_plain(skin));
    c.fill(paint_polygon({x + 17, y + 27, x + 19, y + 27, x + 19, y + 31, x + 17, y + 31}), paint_plain(skin));
}

// An arrow of the cell pointing up (or down).
void arrow(tcanvas& c, float x, float y, bool up, trgba colour)
{
    std::vector<float> shape = {16, 3, 29, 16, 21, 16, 21, 29, 11, 29, 11, 16, 3, 16};
    for (size_t i = 0; i < shape.size(); i += 2) {
        shape[i] += x;
        shape[i + 1] = up ? y + shape[i + 1] : y + kCell - shape[i + 1];
    }
    c.fill(paint_polygon(shape), paint_plain(colour));
}

tcanvas atlas(const tglyphs& glyphs)
{
    constexpr trgba kFrame = {90, 50, 150, 255};
    constexpr trgba kGrey = {120, 120, 140, 255};
    constexpr trgba kSkin = {240, 200, 170, 255};
    tcanvas c(kSpriteTexture, kSpriteTexture, kClear);
    const trgba looks[4] = {kFrame, kRose, kGold, kGrey};
    for (int i = 0; i < 4; i++) {
        const float x = float(i * kCell);
        c.fill(pictures_rounded(x + 1, 1, x + kCell - 1, kCell - 1, 6), paint_plain(looks[i]));
        c.fill(pictures_rounded(x + 4, 4, x + kCell - 4, kCell - 4, 4), paint_plain({255, 245, 250, 230}));
        arrow(c, float(4 + i) * kCell, 0, true, looks[i]);
        arrow(c, x, kCell, false, looks[i]);
    }
    pictures_badge(c, glyphs, "D", 4.5f * kCell, 1.5f * kCell, 15);
    pictures_badge(c, glyphs, "F", 5.5f * kCell, 1.5f * kCell, 15);
    c.fill(paint_disc(6.5f * kCell, 1.5f * kCell, 14), paint_plain(kSkin));
    c.fill(paint_polygon({6 * kCell + 3.0f, 1.3f * kCell, 6.5f * kCell, kCell + 1.0f, 7 * kCell - 3.0f, 1.3f * kCell}),
           paint_plain({120, 70, 40, 255}));
    c.fill(paint_star(7.5f * kCell, 1.5f * kCell, 15), paint_plain(kGold));
    c.fill(paint_star(7.5f * kCell, 1.5f * kCell + 1, 8), paint_plain({60, 40, 80, 255}));
    for (int i = 0; i < kOutfits; i++) {
        const float x = float(i % 8 * kCell), y = float((2 + i / 8) * kCell);
        outfit(c, x, y, kOutfitColours[i].bodice, kOutfitColours[i].legs, kSkin);
        outfit(c, x, y + 2 * kCell, {70, 70, 80, 255}, {50, 50, 60, 255}, {90, 90, 100, 255});
    }
    c.fill(pictures_rounded(1, 6 * kCell + 1, kSpriteTexture - 1, 7 * kCell - 1, 8), paint_plain({30, 15, 60, 200}));
    c.fill(cell(0, 7 * kCell), paint_plain(kWhite));
    c.fill(paint_star(1.5f * kCell, 7.5f * kCell, 15), paint_plain(kGold));
    return c;
}

// ---- Models ----

// The mannequin in the outfit's colours: the bodice on the torso, the legs'.
zt_tscn3d* dancer(const toutfit& o)
{
    tdancerbox boxes[kDancerBoxes];
    for (int i = 0; i < kDancerBoxes; i++)
        boxes[i] = g_DancerBoxes[i];
    const auto paint = [](tdancerbox& b, trgba colour) {
        b.red = int(colour.r);
        b.green = int(colour.g);
        b.blue = int(colour.b);
    };
    paint(boxes[0], o.bodice);
    paint(boxes[2], o.legs);
    paint(boxes[3], o.legs);
    return tools_dancerscene(boxes);
}

// The dancer of every outfit with her wait, and the configurations that name her: the home's
// and, for the outfits on sale, the shop's.
bool writedancers()
{
    zt_eng3d_setweldingsize(1.0f);
    for (int i = 0; i < kOutfits; i++) {
        const std::string stem = std::string("tanzellehome_") + kOutfitColours[i].suffix;
        const std::string model = "models/" + stem + ".mdl";
        disc_writefield("config/HomeModels/" + stem + ".cfg", {{"Name", stem}, {"Model", model}});
        if (!lessonmodels_savemodel(("models/" + stem + "_wii.mdl").c_str(), dancer(kOutfitColours[i]),
                                    {lessonmodels_dancermove("bal_wait")}, true))
            return false;
    }
    for (const int o : kShopOutfits) {
        const std::string name = kOutfitColours[o].suffix;
        disc_writefield("config/Vorlane/modelconfig/" + name + ".cfg",
                        {{"Name", "stand_" + name}, {"Model", "models/tanzellehome_" + name + ".mdl"}});
    }
    return true;
}

// A model of the room's, with its animations, named in the configuration at path.
bool writeroommodel(const std::string& config, const char* name, zt_tscn3d* skin,
                    const std::vector<tanimation>& animations)
{
    const std::string model = std::string("models/") + name;
    disc_writefield(config, {{"Name", name}, {"Model", model + ".mdl"}});
    return lessonmodels_savemodel((model + "_wii.mdl").c_str(), skin, animations, false);
}

// The four animations of a thing that opens and closes: from shut (t = 0) to open (t = 1).
std::vector<tanimation> openclose(const std::string& prefix, const char* box, float hy,
                                  const std::function<tboxkey(float)>& at)
{
    const auto between = [&](float from, float to, int frames) {
        return lessonmodels_keyed(box, frames, hy,
                                  [&](int f) { return at(from + (to - from) * float(f) / float(frames - 1)); });
    };
    return {{prefix + "closeidle", between(0.0f, 0.0f, 2)},
            {prefix + "open", between(0.0f, 1.0f, 8)},
            {prefix + "openidle", between(1.0f, 1.0f, 2)},
            {prefix + "close", between(1.0f, 0.0f, 8)}};
}

// The room's things, modelled where they stand in the room. The wardrobe's doors slide aside
// along its front; the book's cover turns over its spine, on the table; the figurine of the
// music box turns round.
constexpr float kDoorHalf = 45.0f, kDoorHeight = 67.0f, kDoorZ = -2.0f;
constexpr tpoint kCover = {183.0f, -57.0f, 420.0f}, kCoverHalf = {21.0f, 1.0f, 16.0f};
constexpr tpoint kFigurine = {215.0f, -70.0f, 395.0f};

bool writedoor(const char* side, float shut, float open)
{
    const std::string name = std::string("home") + side + "door";
    const auto at = [=](float t) { return tboxkey{{shut + (open - shut) * t, -kDoorHeight, kDoorZ}, 1, 0.0f}; };
    const std::string config = std::string("config/Home/") + (side[0] == 'l' ? "LeftDoor" : "RightDoor") + ".cfg";
    return writeroommodel(config, name.c_str(),
                          lessonmodels_box(name.c_str(), {shut, -kDoorHeight, kDoorZ}, {kDoorHalf, kDoorHeight, 3.0f},
                                           170, 110, 70, true),
                          openclose(std::string("wr") + side + "door", name.c_str(), kDoorHeight, at));
}

bool writebook()
{
    const auto at = [](float t) {
        const float a = -0.95f * kPi * t;
        return tboxkey{
            {kCover.x, kCover.y + kCoverHalf.z * std::sin(a), kCover.z + kCoverHalf.z - kCoverHalf.z * std::cos(a)},
            0,
            a};
    };
    return writeroommodel("config/Home/book.cfg", "homebook",
                          lessonmodels_box("homebook", kCover, kCoverHalf, 150, 30, 50, true),
                          openclose("book", "homebook", kCoverHalf.y, at));
}

bool writefigurine()
{
    constexpr int kFrames = 16;
    const tpoint half = {2.5f, 9.0f, 2.5f};
    zt_tscn3d* turn = lessonmodels_keyed("figurine", kFrames, half.y, [&](int f) {
        return tboxkey{kFigurine, 1, 2.0f * kPi * float(f) / float(kFrames)};
    });
    return writeroommodel("config/Home/SmallTanzelle.cfg", "homefigurine",
                          lessonmodels_box("figurine", kFigurine, half, 240, 150, 190, true),
                          {{"tanzelleBoxRotation", turn}});
}

// The carousel's stand: a platform whose top is where the outfits stand, and a pole.
bool writestand()
{
    zt_tscn3d* scene = lessonmodels_box("platform", {0.0f, -20.0f, 0.0f}, {95.0f, 20.0f, 95.0f}, 220, 200, 120, false);
    zt_scn3d_createbox(scene, "pole", 0, kGouraud, 255, 250, 200, 60, 0.0f, -90.0f, 0.0f, 6.0f, 50.0f, 6.0f);
    zt_scn3d_createbox(scene, "crown", 0, kGouraud, 255, 240, 120, 170, 0.0f, -142.0f, 0.0f, 30.0f, 4.0f, 30.0f);
    tools_bakecolours(scene);
    return writeroommodel("config/Vorlane/modelconfig/stand.cfg", "vorlanestand", scene, {});
}

// ---- Levels ----

struct tpiece
{
    const char* name;
    tpoint centre, half;
    int red, green, blue;
};

// The home, the floor's top at y = 0: the wardrobe (its doors are models) round the dancer at
// (-120, 0, 50), facing the wardrobe's camera; the table with the book's pages under its cover
// and the music box; the exam desk with its papers.
constexpr tpiece kHome[] = {
    {"floor", {0, 5, 100}, {340, 5, 520}, 170, 130, 90},
    {"rug", {60, 0, 150}, {130, 0.5f, 110}, 150, 70, 110},
    {"wall_back", {0, -150, 620}, {340, 150, 5}, 235, 215, 225},
    {"wall_left", {-340, -150, 100}, {5, 150, 520}, 215, 200, 230},
    {"wall_right", {340, -150, 100}, {5, 150, 520}, 215, 200, 230},
    {"wall_front", {0, -150, -420}, {340, 150, 5}, 235, 215, 225},
    {"ceiling", {0, -305, 100}, {340, 5, 520}, 245, 240, 235},
    {"wardrobe_back", {-110, -69, 100}, {94, 69, 4}, 190, 140, 100},
    {"wardrobe_left", {-202, -69, 50}, {4, 69, 50}, 150, 90, 60},
    {"wardrobe_right", {-18, -69, 50}, {4, 69, 50}, 150, 90, 60},
    {"wardrobe_top", {-110, -140, 50}, {96, 4, 54}, 150, 90, 60},
    {"table", {183, -25, 420}, {50, 25, 40}, 140, 90, 60},
    {"pages", {183, -53, 420}, {20, 3, 15}, 245, 240, 225},
    {"musicbox", {215, -55, 395}, {9, 5, 7}, 90, 50, 120},
    {"desk", {6, -25, 70}, {45, 25, 40}, 120, 80, 55},
    {"papers", {6, -51, 62}, {12, 1, 16}, 250, 250, 245},
};

// The shop, the floor's top at y = 0: the stand turns at (180, 0, -50) (a model), the dancer
// tries the outfits on at (130, 0, 250); a counter by the entrance and rails along the walls.
constexpr tpiece kShop[] = {
    {"floor", {-25, 5, 45}, {445, 5, 425}, 200, 180, 200},
    {"wall_back", {-25, -160, 470}, {445, 160, 5}, 250, 220, 235},
    {"wall_front", {-25, -160, -380}, {445, 160, 5}, 250, 220, 235},
    {"wall_left", {-470, -160, 45}, {5, 160, 425}, 230, 210, 240},
    {"wall_right", {420, -160, 45}, {5, 160, 425}, 230, 210, 240},
    {"ceiling", {-25, -325, 45}, {445, 5, 425}, 250, 245, 250},
    {"counter", {-250, -40, 200}, {60, 40, 25}, 120, 70, 90},
    {"rail_right", {395, -70, 150}, {10, 70, 150}, 160, 110, 150},
    {"rail_back", {-120, -70, 445}, {150, 70, 10}, 160, 110, 150},
    {"podium", {130, -1, 250}, {45, 1, 45}, 240, 200, 220},
};

template <size_t count>
bool writelevel(const char* name, const tpiece (&pieces)[count])
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_setname(scene, name);
    const std::string sector = std::string("sector_") + name;
    zt_scn3d_createbox(scene, sector.c_str(), 0, kGouraud, 255, 0, 0, 0, 0.0f, -250.0f, 0.0f, 700.0f, 350.0f, 700.0f);
    zt_obj3d_hide(zt_scn3d_getnamedobj3d(scene, sector.c_str()));
    for (const tpiece& p : pieces)
        zt_scn3d_createbox(scene, p.name, 0, kGouraud, 255, p.red, p.green, p.blue, p.centre.x, p.centre.y, p.centre.z,
                           p.half.x, p.half.y, p.half.z);
    return disc_writelevel(scene, name);
}

// ---- Configurations, texts' font and music ----

void writeconfigs()
{
    const std::vector<std::pair<const char*, const char*>> sounds = {{"music_home_vorlane", "music_home_vorlane"},
                                                                     {"music_worldmap", "music_worldmap"},
                                                                     {"btn_valid", "menu_click"}};
    disc_writeminigame("config/Home", "home", {"global_GUI", kSet},
                       {"MenuFont", "ButtonFont", "MusicalNoteTextMultiColorFeedbackFont"}, sounds);
    disc_writeminigame("config/Vorlane", "vorlane", {"global_GUI", kSet}, {"MenuFont", "ButtonFont"}, sounds);
}

// The music of the home and the shop: a four-second loop of a gentle waltz figure.
bool writemusic()
{
    const std::vector<int16_t> music = disc_notes(
        {349.23f, 440.0f, 523.25f, 440.0f, 392.0f, 493.88f, 587.33f, 493.88f, 349.23f, 440.0f, 523.25f, 698.46f},
        1.0f / 3.0f, 5500.0f);
    return tools_savesound("sounds_wii/music_home_vorlane.snd", music, kSoundRate, true);
}
} // namespace

const std::vector<const char*> g_HomeShopFolders = {
    "config/Home",       "config/HomeModels", "config/Vorlane", "config/Vorlane/modelconfig",
    "config/SpriteSets", "config/Font",       "models",         "levels",
    "textures",          "sounds_wii"};

bool homeshop_write(const tglyphs& glyphs)
{
    writeconfigs();
    disc_writespriteset(std::string("config/SpriteSets/") + kSet + ".cfg", kSet, kSpriteTexture, sprites());
    disc_savetxc(atlas(glyphs).picture(kSet));
    disc_writefont("MusicalNoteTextMultiColorFeedbackFont", glyphs, kMenuFontCell, kMenuFontHeight);
    return writedancers() && writedoor("left", -155.0f, -245.0f) && writedoor("right", -65.0f, 25.0f) && writebook() &&
           writefigurine() && writestand() && writelevel("home", kHome) && writelevel("vorlane", kShop) && writemusic();
}
