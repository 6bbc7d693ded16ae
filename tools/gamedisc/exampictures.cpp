/*
 * Draws the exams' textures with code and gives the named rectangles that cut sprites out of them.
 * Every texture has two halves that agree only by their numbers: one function returns the
 * rectangles, another returns the painted canvas, so a change to one has to be made in the other.
 * Shapes are painted with fills laid over one another, which makes the order of the calls part of
 * the picture. The shared atlas is drawn through a helper that turns layout units into texture
 * pixels; the other pictures work in texture pixels directly. One table of poses feeds both pose
 * sheets and the puzzle's dancer.
 */
#include "tools/gamedisc/exampictures.hpp"

#include <cmath>
#include <string>
#include <utility>

#include "game/career/HSExamDefines.hpp"

namespace {
constexpr trgba kSlate = {45, 45, 75, 255};
constexpr trgba kSkin = {250, 215, 190, 255};
constexpr trgba kHair = {90, 55, 40, 255};
constexpr trgba kGreen = {70, 190, 90, 255};
constexpr trgba kRed = {215, 60, 60, 255};
constexpr trgba kYellow = {250, 215, 60, 255};
// The exams' atlas is drawn at this share of its layout.
constexpr float kGuiScale = float(kSpriteTexture) / kExamGuiLayout;
// Poses are written in degrees, while std::sin and std::cos take radians.
constexpr float kDegree = float(M_PI) / 180.0f;

// A thick segment with round ends.
void capsule(tcanvas& c, float x0, float y0, float x1, float y1, float halfwidth, trgba colour)
{
    const float length = std::hypot(x1 - x0, y1 - y0);
    // The segment's normal, as long as the half width: from (0, 0) to (10, 0) with half width 2 it
    // is (0, 2), so the body spans y -2 to 2. A segment of no length would divide by zero; it gets
    // a fixed normal instead, and the two discs leave a round dot.
    const float nx = length > 0.0f ? -(y1 - y0) / length * halfwidth : halfwidth;
    const float ny = length > 0.0f ? (x1 - x0) / length * halfwidth : 0.0f;
    c.fill(paint_polygon({x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny}), paint_plain(colour));
    // The end discs also fill the notch at an elbow or knee, where two capsules meet at an angle.
    c.fill(paint_disc(x0, y0, halfwidth), paint_plain(colour));
    c.fill(paint_disc(x1, y1, halfwidth), paint_plain(colour));
}

// A pose: the torso's lean from upright, then each limb's two segments as angles from straight
// down (positive toward the right), in degrees; lift raises the hips.
struct tpose
{
    // Positive leans to the right, as the sine of this angle is added to x.
    float torso;
    // First index the limb, second its upper and lower segment. Both angles are measured from
    // straight down, the lower one not from the upper: {60, -20} is a thigh 60 degrees to the
    // right and a shin 20 degrees to the left.
    float arms[2][2];
    float legs[2][2];
    // Added to the hips' y, which grows downward: -8 puts the figure 8 units higher, 5 puts it 5
    // units lower. The unit is the dancer's, before scaling.
    float lift;
};
// Rows follow the pose numbering, since the sheets and the puzzle index this table by pose. A row
// left out at the end would still compile and be all zeros, a figure with every limb hanging
// straight down.
constexpr tpose kPoses[POSE_COUNT] = {
    {10, {{150, 150}, {-100, -95}}, {{0, 0}, {-95, -95}}, 0},       // arabesque
    {0, {{165, 200}, {-165, -200}}, {{0, 0}, {-80, -150}}, 0},      // attitude
    {0, {{60, 120}, {-60, -120}}, {{0, 0}, {60, -20}}, -2},         // pirouette
    {0, {{110, 120}, {-110, -120}}, {{70, 80}, {-70, -80}}, -8},    // jete
    {0, {{95, 95}, {-95, -95}}, {{0, 0}, {90, 90}}, 0},             // fouette
    {0, {{25, 40}, {-25, -40}}, {{0, 0}, {25, -10}}, 0},            // coupe
    {50, {{20, 10}, {-30, -20}}, {{0, 0}, {-150, -150}}, 0},        // arabesque penchee
    {0, {{170, 185}, {-170, -185}}, {{4, 0}, {-4, 0}}, -3},         // sous-sus
    {0, {{90, 100}, {-90, -100}}, {{0, 0}, {40, 40}}, 0},           // rond de jambe
    {0, {{170, 170}, {-90, -90}}, {{0, 0}, {115, 115}}, 0},         // adagio
    {0, {{45, 80}, {-45, -80}}, {{40, -5}, {-40, 5}}, 5},           // plie
    {0, {{150, 170}, {-150, -170}}, {{12, -15}, {-12, 15}}, -6},    // entrechat
};

struct tfigurecolours
{
    trgba skin, body, tutu, hair;
};

// One limb of two segments from (x, y), each of that length.
void limb(tcanvas& c, float x, float y, const float (&angles)[2], float upper, float lower, float halfwidth, trgba colour)
{
    // Angles past 90 degrees point upward because the cosine turns negative: an upper arm of 9
    // units at 150 degrees ends 4.5 to the right of the shoulder and 7.8 above it.
    const float kx = x + upper * std::sin(angles[0] * kDegree);
    const float ky = y + upper * std::cos(angles[0] * kDegree);
    capsule(c, x, y, kx, ky, halfwidth, colour);
    capsule(c, kx, ky, kx + lower * std::sin(angles[1] * kDegree), ky + lower * std::cos(angles[1] * kDegree),
            halfwidth, colour);
}

// A dancer in the pose, hips at (x, y), a 64-pixel figure times the scale.
void dancer(tcanvas& c, const tpose& pose, float x, float y, float scale, const tfigurecolours& colours)
{
    // Applied before anything else is placed, so that legs, torso, arms and head all move
    // together.
    y += pose.lift * scale;
    // The shoulders, 13 units from the hips along the torso: a lean of 50 degrees puts them about
    // 10 units right and 8.4 up. Both arms start here.
    const float nx = x + 13.0f * scale * std::sin(pose.torso * kDegree);
    const float ny = y - 13.0f * scale * std::cos(pose.torso * kDegree);
    // Painted from back to front: the body and tutu cover the tops of the legs, and the arms lie
    // over the body.
    for (const auto& leg : pose.legs)
        limb(c, x, y, leg, 11.0f * scale, 11.0f * scale, 2.2f * scale, colours.skin);
    capsule(c, x, y, nx, ny, 3.5f * scale, colours.body);
    // An ellipse with half axes of 8 and 2.5 units, centred one unit below the hips. It stays
    // level however far the torso leans.
    c.fill([=](float px, float py) {
        const float dx = (px - x) / (8.0f * scale), dy = (py - y - 1.0f * scale) / (2.5f * scale);
        return dx * dx + dy * dy <= 1.0f;
    }, paint_plain(colours.tutu));
    for (const auto& arm : pose.arms)
        limb(c, nx, ny, arm, 9.0f * scale, 8.0f * scale, 1.8f * scale, colours.skin);
    // The head lies on the same line as the shoulders, 19 units from the hips, so it follows the
    // lean.
    const float hx = x + 19.0f * scale * std::sin(pose.torso * kDegree);
    const float hy = y - 19.0f * scale * std::cos(pose.torso * kDegree);
    // The hair goes first and the face covers most of it: its disc reaches 5.2 units above the
    // head's centre, the face 4.5, which leaves a small cap showing.
    c.fill(paint_disc(hx, hy - 3.0f * scale, 2.2f * scale), paint_plain(colours.hair));
    c.fill(paint_disc(hx, hy, 4.5f * scale), paint_plain(colours.skin));
}

constexpr tfigurecolours kFullColours = {kSkin, kRose, kWhite, kHair};
// With one white for every part the overlaps vanish and only the outline remains.
constexpr tfigurecolours kShadowColours = {kWhite, kWhite, kWhite, kWhite};

// The exams' atlas in its layout: the drawing functions below take layout rectangles.
struct tgui
{
    // The canvas is in texture pixels. Shapes made by the methods below are already scaled, but
    // anything painted on it by another route, such as a star or an arrow, has to be multiplied by
    // kGuiScale by the caller.
    tcanvas c{kSpriteTexture, kSpriteTexture, kClear};
    std::function<bool(float, float)> rounded(float x, float y, float w, float h, float r) const
    {
        // Takes a corner and a size and passes on two opposite corners, the form pictures_rounded
        // is given.
        return pictures_rounded(x * kGuiScale, y * kGuiScale, (x + w) * kGuiScale, (y + h) * kGuiScale, r * kGuiScale);
    }
    std::function<bool(float, float)> disc(float cx, float cy, float r) const
    {
        return paint_disc(cx * kGuiScale, cy * kGuiScale, r * kGuiScale);
    }
    // The band between the radii inner and outer (both held) round the centre.
    std::function<bool(float, float)> ring(float cx, float cy, float inner, float outer) const
    {
        // Brings the tested pixel back to layout units instead of scaling the centre and radii.
        // The values are captured by copy because the function is used after this call has
        // returned.
        return [cx, cy, inner, outer](float px, float py) {
            const float r = std::hypot(px / kGuiScale - cx, py / kGuiScale - cy);
            return r >= inner && r <= outer;
        };
    }
    // Corners as a flat list x, y, x, y. The list is taken by value, so the scaling changes a
    // copy.
    std::function<bool(float, float)> polygon(std::vector<float> xy) const
    {
        for (float& v : xy)
            v *= kGuiScale;
        return paint_polygon(xy);
    }
};

// Cover, pages, then the fold down the middle, each over the last. The cover keeps 4 units clear
// of every edge of the 320 by 224 "book" sprite.
void book(tgui& g)
{
    g.c.fill(g.rounded(4, 4, 312, 216, 16), paint_plain({110, 60, 90, 255}));
    g.c.fill(g.rounded(16, 14, 288, 196, 8), paint_plain({245, 238, 225, 255}));
    g.c.fill(g.rounded(156, 14, 8, 196, 2), paint_plain({200, 185, 170, 255}));
}

// The front and back share one outline, a 62-unit card with a 3-unit frame, so that one can take
// the other's place without a jump. The gradient fills its whole 64-unit cell while its sprite
// takes only the inner 60, leaving 2 units of the same picture beyond each edge.
void cards(tgui& g)
{
    g.c.fill(g.rounded(321, 1, 62, 62, 8), paint_plain({220, 220, 240, 255}));
    g.c.fill(g.rounded(324, 4, 56, 56, 6), paint_plain(kSlate));
    g.c.fill(g.rounded(385, 1, 62, 62, 8), paint_plain(kWhite));
    g.c.fill(g.rounded(388, 4, 56, 56, 6), paint_plain(kRose));
    g.c.fill(paint_star(416 * kGuiScale, 32 * kGuiScale, 20 * kGuiScale), paint_plain(kGold));
    g.c.fill(g.rounded(448, 0, 64, 64, 0), paint_vertical({120, 80, 170, 255}, {240, 170, 200, 255}, 32));
}

// A round face: smiling, or frowning.
void face(tgui& g, float x, bool smiling)
{
    // x is the left edge of a 64-unit cell in the row from y 64 to 128, so the centre is at (x +
    // 32, 96).
    g.c.fill(g.disc(x + 32, 96, 28), paint_plain(smiling ? kYellow : trgba{150, 170, 220, 255}));
    for (const float ex : {x + 22, x + 42})
        g.c.fill(g.disc(ex, 88, 4), paint_plain(kInk));
    const float sign = smiling ? 1.0f : -1.0f;
    // The mouth is part of a band 11 to 15 units from a centre. A smile centres it at y 100 and
    // keeps the lower part, y 102 to 115; a frown centres it at 116 and keeps the upper part, y
    // 101 to 114. Both therefore sit at nearly the same height on the face.
    g.c.fill([&, x, sign](float px, float py) {
        const float dx = px / kGuiScale - (x + 32), dy = py / kGuiScale - (smiling ? 100.0f : 116.0f);
        const float r = std::hypot(dx, dy);
        return r >= 11.0f && r <= 15.0f && dy * sign > 2.0f;
    }, paint_plain(kInk));
}

void marks(tgui& g)
{
    face(g, 320, true);
    face(g, 384, false);
    // A disc of 15 under one of 13 leaves a white rim 2 units wide.
    g.c.fill(g.disc(464, 80, 15), paint_plain(kWhite));
    g.c.fill(g.disc(464, 80, 13), paint_plain(kGold));
    // A plus sign as one outline of twelve corners, its bars 18 units long and 4 wide around the
    // disc's centre (464, 80).
    g.c.fill(g.polygon({462, 71, 466, 71, 466, 78, 473, 78, 473, 82, 466, 82, 466, 89, 462, 89, 462, 82, 455, 82,
                        455, 78, 462, 78}),
             paint_plain(kWhite));
    g.c.fill(g.disc(336, 144, 15), paint_plain(kGreen));
    g.c.fill(g.polygon({326, 144, 330, 140, 335, 146, 344, 135, 348, 139, 335, 153}), paint_plain(kWhite));
    g.c.fill(g.disc(368, 144, 15), paint_plain(kRed));
    g.c.fill(g.polygon({359, 139, 363, 135, 368, 140, 373, 135, 377, 139, 372, 144, 377, 149, 373, 153, 368, 148,
                        363, 153, 359, 149, 364, 144}),
             paint_plain(kWhite));
}

// The games' icons: two cards, a flying star, four pieces, two linked rings.
void icons(tgui& g)
{
    // The second card is painted later and overlaps this one by 4 units, x 398 to 402.
    g.c.fill(g.rounded(386, 132, 16, 22, 3), paint_plain(kRose));
    g.c.fill(g.rounded(398, 136, 16, 22, 3), paint_plain(kSlate));
    g.c.fill(paint_star(432 * kGuiScale, 144 * kGuiScale, 14 * kGuiScale), paint_plain(kGold));
    // i % 2 is the column and i / 2 the row; i % 3 == 0 holds for 0 and 3, which colours one
    // diagonal pink and the other silver.
    for (int i = 0; i < 4; i++)
        g.c.fill(g.rounded(450 + 14 * float(i % 2), 130 + 14 * float(i / 2), 12, 12, 2),
                 paint_plain(i % 3 == 0 ? kRose : kSilver));
    // Centres 12 units apart with an outer radius of 9 make the rings cross by 6 units.
    for (const float cx : {490.0f, 502.0f})
        g.c.fill(g.ring(cx, 144, 5, 9), paint_plain(cx < 496.0f ? kGold : kRose));
}

// The confetti (white, the burst tints them) and the drawer's tab, plain and lit.
void smallbits(tgui& g)
{
    // A corner radius of 5 on a 10-unit square turns the middle piece into a circle; the other two
    // stay squares.
    for (const float x : {320.0f, 336.0f, 352.0f})
        g.c.fill(g.rounded(x + 3, 163, 10, 10, x == 336.0f ? 5 : 1), paint_plain(kWhite));
    for (const auto& [x, colour] : {std::pair{384.0f, kRose}, {448.0f, kGold}}) {
        g.c.fill(g.rounded(x + 2, 162, 44, 44, 10), paint_plain(colour));
        g.c.fill(g.polygon({x + 14, 184, x + 30, 170, x + 30, 198}), paint_plain(kWhite));
    }
}

// The pointers: an arrow (hot spot at its tip) for the games that point, a ring with a cross
// (hot spot at its centre) for the games that carry.
void hands(tgui& g)
{
    // In the order normal, focus, pressed, as the hand sprites lie in the atlas.
    const trgba colours[3] = {kWhite, kGold, kRose};
    for (int i = 0; i < 3; i++) {
        // The arrow is placed in texture pixels, hence the scaling here; the ring below goes
        // through the helper in layout units.
        pictures_arrow(g.c, float(64 * i) * kGuiScale + 0.5f, 256 * kGuiScale + 0.5f, 0.55f, colours[i]);
        // The middle of a 48-unit sprite: for i = 0 the cell starts at (192, 256) and the centre
        // is (216, 280). Moving one without the other would shift the hot spot.
        const float cx = float(192 + 64 * i + 24), cy = 280.0f;
        // Wider than the coloured ring by 2 units on both sides, which gives that ring a dark
        // outline.
        g.c.fill(g.ring(cx, cy, 14, 21), paint_plain(kInk));
        g.c.fill(g.ring(cx, cy, 16, 19), paint_plain(colours[i]));
        g.c.fill(g.rounded(cx - 2, cy - 10, 4, 20, 1), paint_plain(colours[i]));
        g.c.fill(g.rounded(cx - 10, cy - 2, 20, 4, 1), paint_plain(colours[i]));
    }
}

// The countdown: its outline ring, its dark face and one slice (pointing up from the centre),
// which the countdown turns 45 times around the face.
void countdown(tgui& g)
{
    g.c.fill(g.ring(32, 352, 26, 31), paint_plain(kWhite));
    g.c.fill(g.disc(96, 352, 28), paint_plain({30, 25, 50, 220}));
    // 45 steps around the face are 8 degrees each, but the slice is 9 degrees wide, so neighbours
    // overlap by one degree and no gap shows between them.
    const float half = 4.5f * kDegree;
    // The tip lies at the centre of the slice's 64-unit sprite, so turning the sprite about its
    // middle keeps the tip in place. Its reach of 27 stays inside the face's 28.
    g.c.fill(g.polygon({160, 352, 160 + 27 * std::sin(half), 352 - 27 * std::cos(half), 160 - 27 * std::sin(half),
                        352 - 27 * std::cos(half)}),
             paint_plain(kRose));
    // The drawer's panel, partly see-through, with a thin gold line along its top.
    g.c.fill(g.rounded(4, 420, 504, 88, 20), paint_plain({20, 15, 40, 200}));
    g.c.fill(g.rounded(10, 426, 492, 4, 2), paint_plain({250, 200, 60, 200}));
}
} // namespace

// Offsets grow with the sizes, {64, 0, 64, 64} becoming {128, 0, 128, 128}, so the result fits
// only a set whose declared texture size is multiplied by the same factor. The name pointers are
// copied as they are: the texts must outlive the new list too.
std::vector<tsprite> exampictures_enlarged(const std::vector<tsprite>& sprites)
{
    std::vector<tsprite> enlarged;
    for (const tsprite& s : sprites)
        enlarged.push_back({s.name, s.x * kExamEnlarged, s.y * kExamEnlarged, s.width * kExamEnlarged,
                            s.height * kExamEnlarged});
    return enlarged;
}

// Rectangles in layout units, x, y, width and height, to be kept in step with the drawing
// functions above. The hands and tabs take 48 units of their 64-unit steps.
const std::vector<tsprite> g_ExamGuiSprites = {
    {"book", 0, 0, 320, 224},
    {"squareBGFront", 320, 0, 64, 64},
    {"squareBGBack", 384, 0, 64, 64},
    {"ExamBG", 450, 2, 60, 60},
    {"smiley", 320, 64, 64, 64},
    {"frowney", 384, 64, 64, 64},
    {"bonusTime", 448, 64, 32, 32},
    {"successMark", 320, 128, 32, 32},
    {"failMark", 352, 128, 32, 32},
    {"icon_memory", 384, 128, 32, 32},
    {"icon_scrambled", 416, 128, 32, 32},
    {"icon_puzzle", 448, 128, 32, 32},
    {"icon_association", 480, 128, 32, 32},
    {"confetti1", 320, 160, 16, 16},
    {"confetti2", 336, 160, 16, 16},
    {"confetti3", 352, 160, 16, 16},
    {"menuButton", 384, 160, 48, 48},
    {"menuButtonOver", 448, 160, 48, 48},
    {"handNormal", 0, 256, 48, 48},
    {"handFocus", 64, 256, 48, 48},
    {"handPressed", 128, 256, 48, 48},
    {"draghandNormal", 192, 256, 48, 48},
    {"draghandFocus", 256, 256, 48, 48},
    {"draghandPressed", 320, 256, 48, 48},
    {"BigCountDownOutline", 0, 320, 64, 64},
    {"BigCountDownBG", 64, 320, 64, 64},
    {"BigCountDownPiece", 128, 320, 64, 64},
    {"BottomZone", 0, 416, 512, 96},
};

tcanvas exampictures_gui()
{
    tgui g;
    book(g);
    cards(g);
    marks(g);
    icons(g);
    smallbits(g);
    hands(g);
    countdown(g);
    // A member of a local object is not moved by a plain return, so without std::move the whole
    // canvas would be copied.
    return std::move(g.c);
}

namespace {
// The poses' sprite names: each prefix followed by the suffix.
std::vector<std::string> posenames(const char* suffix)
{
    // Keeps the order of PoseNames, which the callers then index by pose number.
    std::vector<std::string> names;
    for (const PoseName& pose : PoseNames)
        names.push_back(std::string(pose.mPrefix) + suffix);
    return names;
}
} // namespace

std::vector<tsprite> exampictures_posesprites(bool full)
{
    // The names live as long as the program: the sets are written from the sprites.
    static const std::vector<std::string> shadows = posenames("Shadow");
    static const std::vector<std::string> fulls = posenames("Full");
    // Both lists are built on the first call, whichever is asked for, and never change afterwards,
    // so the c_str() pointers handed out below stay valid.
    const std::vector<std::string>& names = full ? fulls : shadows;
    // Cells run along each row first. Were the texture 256 pixels wide, a row would hold 4 cells
    // and pose 5 would lie at (64, 64). exampictures_poses places its cells by the same sums.
    constexpr int perRow = kSpriteTexture / kPoseCell;
    std::vector<tsprite> sprites;
    for (int i = 0; i < POSE_COUNT; i++)
        sprites.push_back(
            {names[i].c_str(), kPoseCell * (i % perRow), kPoseCell * (i / perRow), kPoseCell, kPoseCell});
    return sprites;
}

tcanvas exampictures_poses(bool full)
{
    tcanvas c(kSpriteTexture, kSpriteTexture, kClear);
    constexpr int perRow = kSpriteTexture / kPoseCell;
    for (int i = 0; i < POSE_COUNT; i++) {
        // Each dancer gets a canvas of its own, so a long limb is cut off at the cell's edge and
        // cannot run into the neighbouring sprite.
        tcanvas cell(kPoseCell, kPoseCell, kClear);
        // Hips slightly below the middle: an upright figure without lift reaches about 30 pixels
        // above y 35, which leaves nearly 5 free at the top.
        dancer(cell, kPoses[i], 32.0f, 35.0f, 1.25f, full ? kFullColours : kShadowColours);
        c.place(cell, kPoseCell * (i % perRow), kPoseCell * (i / perRow));
    }
    return c;
}

namespace {
// The puzzle's picture: 240 pixels square at the top left of its texture.
constexpr int kPuzzleSize = 240;
// One way to cut the puzzle. The name becomes part of the pieces' sprite names; columns and rows
// have to divide kPuzzleSize evenly, as 3 and 4 do (80 and 60 pixels), or a strip of the picture
// would belong to no piece.
struct tformat
{
    const char* name;
    int columns, rows;
};
constexpr tformat kFormats[] = {{"3X3", 3, 3}, {"3X4", 3, 4}, {"4X4", 4, 4}};
} // namespace

std::vector<tsprite> exampictures_puzzlesprites()
{
    // Built once and kept, because the sprites hold pointers into these strings. The order is the
    // whole picture, then 9, 12 and 16 pieces: 38 names.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all = {"P1_Full"};
        for (const tformat& format : kFormats)
            for (int k = 0; k < format.columns * format.rows; k++)
                all.push_back(std::string("P1_") + format.name + "_" + std::to_string(k));
        return all;
    }();
    std::vector<tsprite> sprites = {{names[0].c_str(), 0, 0, kPuzzleSize, kPuzzleSize}};
    // Entry 0 is the whole picture. From here the loops must visit formats and pieces in the order
    // the names were made, or pieces would get each other's names.
    size_t next = 1;
    for (const tformat& format : kFormats) {
        const int w = kPuzzleSize / format.columns, h = kPuzzleSize / format.rows;
        // Dividing by the rows gives the column and the remainder the row. In 3X4, with pieces of
        // 80 by 60, piece 5 is column 1, row 1, at (80, 60).
        for (int k = 0; k < format.columns * format.rows; k++)
            sprites.push_back({names[next++].c_str(), w * (k / format.rows), h * (k % format.rows), w, h});
    }
    return sprites;
}

// A dancer in arabesque on a lit stage under a night sky.
tcanvas exampictures_puzzle()
{
    tcanvas c(kSpriteTexture, kSpriteTexture, kClear);
    const float s = float(kPuzzleSize);
    c.fill([s](float x, float y) { return x < s && y < s; }, paint_vertical({40, 30, 90, 255}, {200, 110, 160, 255}, s));
    // (i * 3) % 4 runs 0, 3, 2, 1 and repeats, which scatters the stars over four heights from y
    // 18 to 60.
    for (int i = 0; i < 7; i++)
        c.fill(paint_star(20.0f + 33.0f * float(i), 18.0f + 14.0f * float((i * 3) % 4), 6.0f), paint_plain(kGold));
    // A translucent glow over the sky. It reaches down to y 220, and the opaque floor painted next
    // hides what lies below 190.
    c.fill(paint_disc(120, 150, 70), paint_plain({255, 240, 200, 70}));
    c.fill([s](float x, float y) { return x < s && y >= 190.0f && y < s; },
           paint_vertical({120, 70, 50, 255}, {70, 40, 30, 255}, s));
    // Last, so the dancer stands in front of everything. The standing leg is 22 units long, 70.4
    // pixels at this scale, which puts the foot near y 198, just on the floor that begins at 190.
    dancer(c, kPoses[POSE_ARABESQUE], 118.0f, 128.0f, 3.2f, kFullColours);
    return c;
}

std::vector<tsprite> exampictures_backgroundsprites()
{
    static const char* const names[kExamBackgrounds] = {"ExamBG_01", "ExamBG_02", "ExamBG_03", "ExamBG_04"};
    std::vector<tsprite> sprites;
    // Each rectangle leaves out one pixel on every side of its 128-pixel cell, so that smoothing
    // at a sprite's edge does not pick up the neighbour's colours. Background 3 starts at (129,
    // 129).
    for (int i = 0; i < kExamBackgrounds; i++)
        sprites.push_back({names[i], 128 * (i % 2) + 1, 128 * (i / 2) + 1, 126, 126});
    return sprites;
}

// Four soft gradients, each with its own light pattern: dots, stripes, rings and diamonds.
tcanvas exampictures_backgrounds()
{
    constexpr trgba kTops[kExamBackgrounds] = {
        {110, 70, 160, 255}, {30, 50, 110, 255}, {90, 40, 80, 255}, {40, 100, 90, 255}};
    constexpr trgba kBottoms[kExamBackgrounds] = {
        {235, 160, 200, 255}, {60, 160, 170, 255}, {230, 180, 90, 255}, {60, 80, 160, 255}};
    tcanvas c(kSpriteTexture, kSpriteTexture, kClear);
    for (int i = 0; i < kExamBackgrounds; i++) {
        const float x0 = 128.0f * float(i % 2), y0 = 128.0f * float(i / 2);
        const trgba top = kTops[i], bottom = kBottoms[i];
        c.fill([=](float x, float y) { return x >= x0 && x < x0 + 128 && y >= y0 && y < y0 + 128; },
               [=](float, float y) {
                   // 0 at the cell's top and nearly 1 at its bottom; halfway down the first cell
                   // the red is 172.5, between 110 and 235.
                   const float t = (y - y0) / 128.0f;
                   return trgba{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                                top.b + (bottom.b - top.b) * t, 255};
               });
        // All four patterns are made for every cell and one is used. They measure from the cell's
        // own corner, so a pattern looks the same wherever its cell lies.
        const std::function<bool(float, float)> patterns[kExamBackgrounds] = {
            [=](float x, float y) { return std::hypot(std::fmod(x - x0, 16.0f) - 8, std::fmod(y - y0, 16.0f) - 8) < 2.0f; },
            [=](float x, float y) { return std::fmod(x - x0 + y - y0, 24.0f) < 5.0f; },
            [=](float x, float y) { return std::fmod(std::hypot(x - x0 - 64, y - y0 - 64), 20.0f) < 3.0f; },
            [=](float x, float y) {
                return std::fabs(std::fmod(x - x0, 20.0f) - 10) + std::fabs(std::fmod(y - y0, 20.0f) - 10) < 4.0f;
            }};
        // The bounds are tested first: they keep the pattern within its cell and spare std::fmod
        // the negative offsets, for which it would give negative remainders.
        c.fill([=](float x, float y) { return x >= x0 && x < x0 + 128 && y >= y0 && y < y0 + 128 && patterns[i](x, y); },
               paint_plain({255, 255, 255, 45}));
    }
    return c;
}
