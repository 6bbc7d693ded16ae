/*
 * Paints actors and backgrounds out of simple shapes. A shape is a function that tells whether a
 * point lies inside, a paint is a function that gives the colour there, and each fill joins the
 * two on a canvas. Later fills lie over earlier ones, so the order of the calls is what puts
 * things in front or behind. An actor is built from body to head to face, with names choosing the
 * look, outfit and emotion; an unknown name falls back to a default.
 */
#include "tools/gamedisc/cutscenepictures.hpp"

#include <cmath>
#include <cstring>

#include "tools/gamedisc/glyphs.hpp"

namespace {
constexpr trgba kSkin = {245, 205, 180, 255};
constexpr trgba kEye = {50, 35, 40, 255};
constexpr trgba kLips = {190, 70, 90, 255};
constexpr trgba kMouth = {120, 30, 45, 255};
// The only one of these colours that is not opaque, as it tints the cheeks over the skin.
constexpr trgba kBlush = {240, 110, 120, 90};
constexpr trgba kWood = {150, 95, 55, 255};

const auto everywhere = [](float, float) { return true; };

// The left and top edges belong to the box, the right and bottom ones do not, so boxes that share
// an edge meet without overlapping. The corners are captured by value, which keeps the returned
// function valid after this call.
std::function<bool(float, float)> box(float x0, float y0, float x1, float y1)
{
    return [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

// Points on the rim count as inside. Both radii must be other than zero, since they divide.
std::function<bool(float, float)> ellipse(float cx, float cy, float rx, float ry)
{
    return [=](float x, float y) { return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry) <= 1.0f; };
}

// A stroke of that width along the circle of radius r, between two angles (radians, y growing
// downwards: positive angles lie under the centre).
std::function<bool(float, float)> arc(float cx, float cy, float r, float width, float from, float to)
{
    // atan2 returns angles from -pi to pi, so from must not exceed to, and a stroke cannot run
    // across the leftmost point of the circle. With r 7 and width 1.6, distances from 6.2 to 7.8
    // are painted.
    return [=](float x, float y) {
        const float a = std::atan2(y - cy, x - cx);
        return std::fabs(std::hypot(x - cx, y - cy) - r) <= width / 2.0f && a >= from && a <= to;
    };
}

// ---- Characters ----

enum thairstyle
{
    HAIR_BUN,     // gathered at the back of the head
    HAIR_TOPKNOT, // gathered on top
    HAIR_LONG,    // down over the shoulders
};

struct tlook
{
    const char* actor;
    trgba hair;
    thairstyle style;
    trgba dress; // the civil outfit's colour
};

// The first look serves an actor that has none of its own.
constexpr tlook kLooks[] = {
    {"Tanzelle", {120, 70, 40, 255}, HAIR_BUN, {70, 110, 200, 255}},
    {"Pemra", {175, 175, 185, 255}, HAIR_TOPKNOT, {95, 50, 120, 255}},
    {"Nessaly", {205, 95, 40, 255}, HAIR_LONG, {230, 170, 60, 255}},
};

// Matches the exact, case-sensitive name. The reference points into the constant table, so it
// stays valid.
const tlook& look(const char* actor)
{
    for (const tlook& l : kLooks)
        if (std::strcmp(l.actor, actor) == 0)
            return l;
    return kLooks[0];
}

bool is(const char* name, const char* wanted) { return std::strcmp(name, wanted) == 0; }

// The outfits over the body: a dress with a belt, a leotard with its tutu over pink tights, or
// a buttoned coat with long sleeves and a scarf.
void outfit(tcanvas& c, const char* name, trgba dress)
{
    constexpr trgba kTights = {250, 200, 215, 255};
    constexpr trgba kLeotard = {240, 130, 180, 255};
    constexpr trgba kCoat = {70, 140, 90, 255};
    constexpr trgba kScarf = {210, 60, 60, 255};
    const bool training = is(name, "Training");
    const bool outside = is(name, "Outside");
    // Any name other than Training or Outside gets the civil dress in the actor's own colour.
    const trgba main = training ? kLeotard : outside ? kCoat : dress;
    const trgba arms = outside ? kCoat : kSkin;
    c.fill(paint_polygon({24, 78, 33, 82, 27, 140, 18, 137}), paint_plain(arms));
    c.fill(paint_polygon({67, 82, 76, 78, 82, 137, 73, 140}), paint_plain(arms));
    c.fill(paint_disc(22, 141, 5), paint_plain(kSkin));
    c.fill(paint_disc(78, 141, 5), paint_plain(kSkin));
    const trgba legs = training ? kTights : kSkin;
    // The legs come before the skirt, which hides what it covers. The dress reaches y 176, where
    // the legs end, and covers them whole; the coat stops at 170 and leaves the last 6 pixels in
    // view.
    c.fill(paint_polygon({40, 140, 48, 140, 47, 176, 39, 176}), paint_plain(legs));
    c.fill(paint_polygon({52, 140, 60, 140, 61, 176, 53, 176}), paint_plain(legs));
    if (outside)
        c.fill(paint_polygon({34, 124, 66, 124, 76, 170, 24, 170}), paint_plain(main));
    else if (!training)
        c.fill(paint_polygon({36, 124, 64, 124, 86, 176, 14, 176}), paint_plain(main));
    c.fill(paint_polygon({26, 76, 74, 76, 63, 128, 37, 128}), paint_plain(main));
    // Discs at the shoulders round off the corners where the arms meet the body.
    c.fill(paint_disc(28, 82, 7), paint_plain(main));
    c.fill(paint_disc(72, 82, 7), paint_plain(main));
    if (training)
        c.fill(ellipse(50, 130, 40, 9), paint_plain({255, 215, 235, 255}));
    else if (outside)
        for (const float y : {96.0f, 112.0f, 134.0f, 152.0f})
            c.fill(paint_disc(50, y, 2.5f), paint_plain(kInk));
    else
        c.fill(box(37, 120, 63, 127), paint_plain({240, 240, 250, 255}));
    // The neck goes over the collar of the outfit, and the scarf must follow it to wrap around it.
    // The head, painted later, covers its top.
    c.fill(box(45, 58, 56, 78), paint_plain(kSkin));
    if (outside) {
        c.fill(paint_polygon({40, 68, 62, 68, 60, 78, 42, 78}), paint_plain(kScarf));
        c.fill(paint_polygon({56, 74, 64, 74, 66, 98, 58, 98}), paint_plain(kScarf));
    }
}

// The head turned a little to the right: the hair behind, the face, the ear and the fringe.
void head(tcanvas& c, const tlook& l)
{
    if (l.style == HAIR_LONG)
        c.fill(paint_polygon({28, 36, 74, 36, 80, 100, 20, 100}), paint_plain(l.hair));
    if (l.style == HAIR_BUN)
        c.fill(paint_disc(27, 30, 11), paint_plain(l.hair));
    if (l.style == HAIR_TOPKNOT)
        c.fill(paint_disc(47, 14, 11), paint_plain(l.hair));
    c.fill(paint_disc(49, 40, 25), paint_plain(l.hair));
    // The face sits 3 to the right of and 6 below the disc of hair, which leaves a rim of hair on
    // the top and left.
    c.fill(paint_disc(52, 46, 21), paint_plain(kSkin));
    c.fill(paint_disc(33, 48, 4), paint_plain(kSkin));
    const auto hair = paint_disc(50, 38, 24);
    // The fringe is the part of a disc above a slanted line: its edge is at y 36 for x 30, but at
    // 26 for x 70, so it hangs lower on the left.
    c.fill([hair](float x, float y) { return hair(x, y) && y < 31.0f - 0.25f * (x - 50.0f); }, paint_plain(l.hair));
}

// The eyes, eyebrows and mouth of an emotion: a smile (Happy), eyes shut with joy over an open
// mouth (SuperHappy), raised eyebrows over round eyes and mouth (Surprised), or calm.
void face(tcanvas& c, const char* emotion, trgba brows)
{
    const bool happy = is(emotion, "Happy");
    const bool joyful = is(emotion, "SuperHappy");
    const bool surprised = is(emotion, "Surprised");
    for (const float ex : {46.0f, 60.0f}) {
        // Negative angles lie above the centre, so this is an arch. Surprise moves its centre up
        // by 2, and its top from y 38 to 36.
        c.fill(arc(ex, surprised ? 43.0f : 45.0f, 7, 1.6f, -2.3f, -0.8f), paint_plain(brows));
        if (joyful)
            c.fill(arc(ex, 47, 3.5f, 1.6f, -2.8f, -0.35f), paint_plain(kEye));
        else
            c.fill(paint_disc(ex, 45, surprised ? 3.2f : 2.6f), paint_plain(kEye));
    }
    if (happy || joyful) {
        c.fill(paint_disc(43, 53, 3.5f), paint_plain(kBlush));
        c.fill(paint_disc(63, 53, 3.5f), paint_plain(kBlush));
    }
    if (happy) {
        c.fill(arc(54, 51, 6, 2.0f, 0.55f, 2.6f), paint_plain(kLips));
    } else if (joyful) {
        const auto mouth = paint_disc(54, 55, 6);
        // Keeps the lower half of the disc, from y 55 to 61, which gives an open mouth with a flat
        // upper edge.
        c.fill([mouth](float x, float y) { return mouth(x, y) && y >= 55.0f; }, paint_plain(kMouth));
    } else if (surprised) {
        c.fill(paint_disc(54, 57, 3.2f), paint_plain(kMouth));
    } else {
        c.fill(box(50, 55.5f, 58, 57.3f), paint_plain(kLips));
    }
}
} // namespace

tcanvas cutscenepictures_actor(const char* actor, const char* outfitname, const char* emotion)
{
    const tlook& l = look(actor);
    tcanvas c(kActorWidth, kActorHeight, kClear);
    // The head must follow the outfit, as long hair falls to y 100 over the dress, and the face
    // must follow the head, whose skin would cover it.
    outfit(c, outfitname, l.dress);
    head(c, l);
    // Eyebrows are the hair colour at 60 percent: 120, 70, 40 becomes 72, 42, 24.
    face(c, emotion, {l.hair.r * 0.6f, l.hair.g * 0.6f, l.hair.b * 0.6f, 255});
    return c;
}

// ---- Backgrounds ----

tcanvas cutscenepictures_school(const tglyphs& glyphs)
{
    // The shapes are placed for a picture of 256 by 256 and do not follow kSpriteTexture if it
    // changes.
    tcanvas c(kSpriteTexture, kSpriteTexture, kClear);
    c.fill(everywhere, paint_vertical({250, 235, 215, 255}, {235, 200, 170, 255}, kSpriteTexture));
    c.fill(box(0, 176, 256, 256), paint_vertical({190, 130, 80, 255}, kWood, kSpriteTexture));
    // The gaps between the floor lines grow from 18 to 22 pixels downwards, so the boards seem to
    // come nearer.
    for (const float y : {190.0f, 208.0f, 230.0f})
        c.fill(box(0, y, 256, y + 1.5f), paint_plain({120, 75, 40, 255}));
    // Two mirrors with a glint each, and the barre in front of them.
    for (const float x : {24.0f, 136.0f}) {
        c.fill(pictures_rounded(x, 44, x + 96, 160, 4), paint_plain({200, 170, 120, 255}));
        // The glass is inset by 4 pixels on each side, which leaves the frame showing around it.
        c.fill(pictures_rounded(x + 4, 48, x + 92, 156, 2),
               paint_vertical({200, 225, 245, 255}, {160, 195, 230, 255}, 160));
        c.fill(paint_polygon({x + 20, 52, x + 34, 52, x + 14, 150, x + 8, 150}), paint_plain({255, 255, 255, 90}));
    }
    c.fill(box(0, 118, 256, 123), paint_plain({130, 80, 45, 255}));
    // The posts stand just outside the mirrors, which span x 24 to 232 together, and end at y 176,
    // where the floor begins.
    for (const float x : {20.0f, 232.0f})
        c.fill(box(x, 118, x + 4, 176), paint_plain({130, 80, 45, 255}));
    c.text(glyphs, "Dance School", 128, 24, 18, kInk);
    return c;
}

tcanvas cutscenepictures_park()
{
    constexpr trgba kLeaves = {60, 120, 60, 255};
    constexpr trgba kBark = {110, 75, 45, 255};
    tcanvas c(kSpriteTexture, kSpriteTexture, kClear);
    c.fill(everywhere, paint_vertical({130, 190, 240, 255}, {200, 230, 250, 255}, 160));
    c.fill(paint_disc(200, 40, 16), paint_plain({255, 230, 120, 255}));
    // Two large discs serve as hills, their tops at y 100 and 110. The ground painted next hides
    // them below 160.
    c.fill(paint_disc(60, 230, 130), paint_plain({110, 170, 90, 255}));
    c.fill(paint_disc(220, 250, 140), paint_plain({90, 155, 80, 255}));
    c.fill(box(0, 160, 256, 256), paint_plain({100, 165, 85, 255}));
    c.fill(ellipse(190, 200, 40, 12), paint_plain({90, 150, 220, 255}));
    // The path narrows from 36 pixels at the bottom to 12 at the horizon, for depth.
    c.fill(paint_polygon({110, 256, 146, 256, 136, 160, 124, 160}), paint_plain({220, 200, 150, 255}));
    for (const float x : {41.0f, 214.0f}) {
        c.fill(box(x - 5, 110, x + 5, 175), paint_plain(kBark));
        // The leaves come after the trunk to cover its top. They reach 33 pixels to either side,
        // so both trees fit within the picture.
        c.fill(paint_disc(x, 95, 26), paint_plain(kLeaves));
        c.fill(paint_disc(x - 15, 110, 18), paint_plain(kLeaves));
        c.fill(paint_disc(x + 15, 110, 18), paint_plain(kLeaves));
    }
    return c;
}

// The curtains fall in folds: their red darkens and lightens across them.
tcanvas cutscenepictures_stage()
{
    tcanvas c(kSpriteTexture, kSpriteTexture, kClear);
    c.fill(everywhere, paint_vertical({25, 10, 30, 255}, {60, 20, 45, 255}, kSpriteTexture));
    // The floor widens from the back edge at y 176 to the full width at the bottom.
    c.fill(paint_polygon({0, 256, 256, 256, 226, 176, 30, 176}),
           paint_vertical({110, 65, 35, 255}, {170, 105, 60, 255}, kSpriteTexture));
    // The beam widens from 32 pixels to 124 at y 200, where the ellipse below forms its pool of
    // light.
    c.fill(paint_polygon({112, 0, 144, 0, 190, 200, 66, 200}), paint_plain({255, 245, 200, 50}));
    c.fill(ellipse(128, 200, 64, 14), paint_plain({255, 240, 190, 90}));
    // Red swings between 110 and 190, and a fold repeats about every 18 pixels (2 pi / 0.35).
    const auto folds = [](float x, float) { return trgba{150.0f + 40.0f * std::sin(x * 0.35f), 20, 40, 255}; };
    c.fill(paint_polygon({0, 0, 60, 0, 44, 256, 0, 256}), folds);
    c.fill(paint_polygon({196, 0, 256, 0, 256, 256, 212, 256}), folds);
    // Painted after the side curtains so that the top one hangs in front of them.
    c.fill(box(0, 0, 256, 26), paint_plain({170, 30, 50, 255}));
    c.fill(box(0, 26, 256, 29), paint_plain(kGold));
    return c;
}

tcanvas cutscenepictures_credits()
{
    tcanvas c = pictures_dusk(kSpriteTexture, kSpriteTexture);
    // A dark, translucent panel that leaves 16 pixels free at the sides and 40 above and below.
    c.fill(pictures_rounded(16, 40, 240, 216, 20), paint_plain({0, 0, 20, 150}));
    return c;
}
