/*
 * Turns a list of named looks into two results that must agree: the picture of an atlas and the
 * rectangles that cut the sprites out of it. The fixed table is copied once, extended with
 * numbered hint frames and gesture pictures, and kept for the rest of the run. An entry's place in
 * the list alone decides its cell, so drawing and listing need the same list and the same atlas
 * size. The ranking panel takes a separate path into a second atlas, with a rectangle given by
 * hand.
 */
#include "tools/gamedisc/lessonsprites.hpp"

#include <cmath>
#include <string>

#include "tools/gamedisc/glyphs.hpp"

namespace {
// Besides filling shapes, this is the colour cell() writes the labels in.
constexpr trgba kDark = {40, 40, 60, 255};
constexpr trgba kRed = {220, 70, 70, 255};
constexpr trgba kYellow = {245, 210, 60, 255};
constexpr trgba kPink = {240, 130, 180, 255};

// The gestures of the finesse poses, each with its pattern picture.
constexpr const char* kGestures[] = {"swingup", "swingdown", "swingleft", "swingright", "circle"};

// The order here is the order of the cells: an entry put in the middle moves the later ones along,
// in the picture and in the rectangles alike.
const std::vector<tnamed> kFixed = {
    // The pointer, plain and over the rhythm game.
    {"Pointer", {STAR, kWhite, ""}},
    {"PointerFocus", {STAR, kGold, ""}},
    {"PointerClicked", {STAR, kPink, ""}},
    {"GameplayRhythmCursor", {RING, kWhite, ""}},
    {"GameplayRhythmCursorClick", {DISC, kPink, ""}},
    {"Shadow", {DISC, {0, 0, 0, 140}, ""}},
    // The notes and their effects.
    {"GrayNote", {DISC, kGrey, ""}},
    {"GreenNote", {DISC, kGreen, ""}},
    {"RedNote", {DISC, kRed, ""}},
    {"YellowNote", {DISC, kYellow, ""}},
    {"YellowNoteDisable", {DISC, {180, 170, 120, 255}, ""}},
    {"YellowNoteFocus", {DISC, {255, 240, 150, 255}, ""}},
    {"PurpleNote", {DISC, kPurple, ""}},
    {"PurpleNoteFocus", {DISC, {200, 150, 240, 255}, ""}},
    {"PurpleNoteDisable", {DISC, {150, 130, 170, 255}, ""}},
    {"IndigoBlueNote", {DISC, {75, 0, 130, 255}, ""}},
    {"IndigoBlueNoteDisable", {DISC, {110, 100, 130, 255}, ""}},
    {"IndigoBlueNoteFocus", {DISC, {130, 70, 200, 255}, ""}},
    {"RoyalBlueNote", {DISC, {65, 105, 225, 255}, ""}},
    {"RoyalBlueNoteDisable", {DISC, {120, 130, 170, 255}, ""}},
    {"RoyalBlueNoteFocus", {DISC, {120, 160, 250, 255}, ""}},
    {"NoteHalo", {RING, {255, 255, 255, 160}, ""}},
    {"ExclamationDot", {DISC, kRed, "!"}},
    {"TracingDot", {DISC, kBlue, ""}},
    {"ExplodingParticle", {STAR, kOrange, ""}},
    {"ExplodingParticleFocus", {STAR, kYellow, ""}},
    {"explosion1", {STAR, kRed, ""}},
    {"explosion2", {STAR, kOrange, ""}},
    {"explosion3", {STAR, kYellow, ""}},
    {"explosion4", {STAR, kWhite, ""}},
    {"StarParticleEmpty", {STAR, {255, 255, 255, 200}, ""}},
    {"confetti1", {SQUARE, kPink, ""}},
    {"confetti2", {SQUARE, kBlue, ""}},
    {"confetti3", {SQUARE, kYellow, ""}},
    // The pie countdowns.
    {"BigCountDownBG", {DISC, kDark, ""}},
    {"BigCountDownOutline", {RING, kWhite, ""}},
    {"BigCountDownPiece", {HALF, kPink, ""}},
    {"LittleCountDownBG", {DISC, kDark, ""}},
    {"LittleCountDownOutline", {RING, kWhite, ""}},
    {"LittleCountDownPiece", {HALF, kPink, ""}},
    // The session's HUD.
    {"whiteBack", {SQUARE, kWhite, ""}},
    {"WhiteBackground", {SQUARE, kWhite, ""}},
    {"WarningPurple", {FRAME, kPurple, ""}},
    {"WarningRed", {FRAME, kRed, ""}},
    {"Xcross", {DISC, kRed, "X"}},
    {"Dpad", {SQUARE, kGrey, "+"}},
    {"DpadDown", {SQUARE, kDark, "+"}},
    {"bonusDiscipline", {DISC, kBlue, "D"}},
    {"bonusDisciplineDisabled", {DISC, kGrey, "D"}},
    {"bonusFinesse", {DISC, kPink, "F"}},
    {"bonusFinesseDisabled", {DISC, kGrey, "F"}},
    {"stretchDiscipline", {SQUARE, kBlue, ""}},
    {"stretchFinesse", {SQUARE, kPink, ""}},
    {"successMark", {DISC, kGreen, "V"}},
    {"failMark", {DISC, kRed, "X"}},
    {"AButton", {DISC, kWhite, "A"}},
    {"BButton", {DISC, kWhite, "B"}},
    // The pages: pause, title, retry, ranking.
    {"PauseMenu", {SQUARE, {30, 20, 60, 220}, ""}},
    {"TitleFrame", {FRAME, kGold, ""}},
    {"book", {SQUARE, kPaper, ""}},
    {"BtnMenu", {SQUARE, kPurple, ""}},
    {"BtnMenuFocus", {SQUARE, kPink, ""}},
    {"BtnMenuPress", {SQUARE, kDark, ""}},
    {"BtnMenuDisabled", {SQUARE, kGrey, ""}},
    {"bronzeMedalGood", {DISC, kBronze, "3"}},
    {"silverMedalGood", {DISC, kSilver, "2"}},
    {"goldMedalGood", {DISC, kGold, "1"}},
    {"platinumMedalGood", {DISC, kPlatinum, "P"}},
    {"PemraFace", {DISC, kPaper, "T"}},
    {"PemraMiniFace", {DISC, kPaper, "T"}},
    {"LuselMiniFace", {DISC, kPink, "L"}},
    {"littleTanzelineEmpty", {RING, kPink, ""}},
    {"littleTanzelineFull", {DISC, kPink, ""}},
    // The balance and spin gauges.
    {"BalanceGauge10degree", {HALF, kGreen, ""}},
    {"BalanceGauge20degree", {HALF, kYellow, ""}},
    {"BalanceGauge30degree", {HALF, kOrange, ""}},
    {"BalanceGaugePointer", {SQUARE, kDark, ""}},
    {"BalancePoint", {DISC, kBlue, ""}},
    {"BalancePointPulseHalo", {RING, kBlue, ""}},
    {"BottomGauge", {SQUARE, kGrey, ""}},
    {"MiddleGauge", {SQUARE, kSilver, ""}},
    {"TopSpinGauge", {SQUARE, kBlue, ""}},
    {"SpinGaugePointer", {SQUARE, kDark, ""}},
    {"SpinGaugeStopper", {SQUARE, kRed, ""}},
    {"SmallToleranceZone", {SQUARE, kGreen, ""}},
    {"MediumToleranceZone", {SQUARE, kYellow, ""}},
    {"LargeToleranceZone", {SQUARE, kOrange, ""}},
    {"topZone", {SQUARE, {30, 20, 60, 200}, ""}},
    {"BottomZone", {SQUARE, {30, 20, 60, 200}, ""}},
    {"WiiMotionPatternBox", {FRAME, kWhite, ""}},
};

// The frames of the move hints: "Left1".."Left5", "Right1".."Right6", "SpinMove1".."SpinMove11",
// a marker turning from frame to frame; then the gestures' pattern pictures.
std::vector<tnamed> build()
{
    std::vector<tnamed> all = kFixed;
    // The numbers run from 1 to frames, so base "Left" with 5 frames gives "Left1" to "Left5".
    const struct
    {
        const char* base;
        int frames;
        const char* label;
    } hints[] = {{"Left", 5, "<"}, {"Right", 6, ">"}, {"SpinMove", 11, "@"}};
    // Within one hint only the red part changes, by 15 a frame: 95 at frame 1 and 245 at frame 11.
    // A twelfth frame would reach 260, above the 255 of a full colour.
    for (const auto& hint : hints)
        for (int i = 1; i <= hint.frames; i++)
            all.push_back(
                {hint.base + std::to_string(i), {DISC, {80.0f + 15.0f * float(i), 130, 220, 255}, hint.label}});
    // Comparing with a std::string compares the letters; two plain char pointers would compare
    // addresses. The circle gets "O" and the four swings "^".
    for (const char* gesture : kGestures)
        all.push_back(
            {std::string("WiiMotionPattern_") + gesture, {RING, kGold, gesture == std::string("circle") ? "O" : "^"}});
    return all;
}

// Built once: the sprites of the list name their entries.
const std::vector<tnamed>& names()
{
    // The sprites hold c_str() pointers into these strings, so the vector must neither be changed
    // nor freed after the first call. Building it on first use also leaves kFixed time to be
    // constructed before it is copied, as long as no other file's static initialiser calls in
    // here.
    static const std::vector<tnamed> all = build();
    return all;
}

// Gives a test that tells whether a point belongs to the shape, with c as the centre on both axes
// and r as the outer radius. The lambdas capture c and r by value because they are used after this
// function has returned.
std::function<bool(float, float)> shapeof(tshape shape, float c, float r)
{
    switch (shape) {
    case DISC: return paint_disc(c, c, r);
    case RING:
        // With the cell's radius of 15 the band runs from 10.5 to 15 around the centre.
        return [c, r](float x, float y) {
            const float d = std::hypot(x - c, y - c);
            return d <= r && d >= r * 0.7f;
        };
    case STAR: return paint_star(c, c, r);
    // Ignores the radius and fills the cell to its edges, so the inset sprite has colour right up
    // to its border.
    case SQUARE: return [](float, float) { return true; };
    // The larger of the two distances makes a square outline: with r = 15 it starts 11.25 from the
    // centre and goes on to the cell's edge.
    case FRAME: return [c, r](float x, float y) { return std::fmax(std::fabs(x - c), std::fabs(y - c)) >= r * 0.75f; };
    case HALF: return [c, r](float x, float y) { return x >= c && std::hypot(x - c, y - c) <= r; };
    }
    // Reached only by a value outside the enumeration; it paints nothing.
    return [](float, float) { return false; };
}

// Paints one cell on a transparent ground, the label after the shape so that it lies on top. The
// label's first character is read to see whether there is one, so it may be empty but not null.
tcanvas cell(const tglyphs& glyphs, const tlook& look)
{
    tcanvas c(kLessonCell, kLessonCell, {0, 0, 0, 0});
    const float centre = kLessonCell / 2.0f;
    // The centre is 16 and the radius 15, which keeps round shapes a pixel clear of the cell's
    // edge.
    c.fill(shapeof(look.shape, centre, centre - 1.0f), paint_plain(look.colour));
    if (*look.label != 0)
        c.text(glyphs, look.label, centre, centre, kLessonCell * 0.6f, kDark);
    return c;
}
} // namespace

// Needs a size of at least one cell, as perRow is a divisor, and a list that fits: 512 pixels hold
// 16 rows of 16, so 256 looks.
std::vector<tsprite> lessonsprites_cells(const std::vector<tnamed>& looks, int size)
{
    std::vector<tsprite> sprites;
    const int perRow = size / kLessonCell;
    for (size_t i = 0; i < looks.size(); i++) {
        // Entry 17 in a 512 atlas falls in column 1 of row 1, at (32, 32); its sprite is then 30 x
        // 30 pixels from (33, 33).
        const int x = int(i % perRow) * kLessonCell, y = int(i / perRow) * kLessonCell;
        // Inset by a texel, so that a filtered texture shows nothing of the next cell.
        sprites.push_back({looks[i].name.c_str(), x + 1, y + 1, kLessonCell - 2, kLessonCell - 2});
    }
    return sprites;
}

tcanvas lessonsprites_drawcells(const tglyphs& glyphs, const std::vector<tnamed>& looks, int size)
{
    tcanvas atlas(size, size, {0, 0, 0, 0});
    const int perRow = size / kLessonCell;
    // Column and row come from the same sums as in lessonsprites_cells; changing them in one place
    // only would make names show other entries' pictures.
    for (size_t i = 0; i < looks.size(); i++)
        atlas.place(cell(glyphs, looks[i].look), int(i % perRow) * kLessonCell, int(i / perRow) * kLessonCell);
    return atlas;
}

std::vector<tsprite> lessonsprites_list() { return lessonsprites_cells(names(), kLessonAtlas); }

tcanvas lessonsprites_atlas(const tglyphs& glyphs) { return lessonsprites_drawcells(glyphs, names(), kLessonAtlas); }

namespace {
// The ranking page's background, shown at 1.2 times this size (a pixel of the atlas a pixel of the
// 640 x 528 screen) about the point (128, 80) of the 256-unit screen: 216 x 133 units behind the
// page's title, its tables, its gauges and its medal. Dark, for the page's white text, inside a
// gold border.
constexpr int kRankingWidth = 450;
constexpr int kRankingHeight = 228;
constexpr int kRankingBorder = 3;
} // namespace

// Leaves out the panel's outermost pixel on each side, as the cells do, so the rectangle spans 1
// to 449 across.
std::vector<tsprite> lessonsprites_panels() { return {{"rankingBG", 1, 1, kRankingWidth - 2, kRankingHeight - 2}}; }

tcanvas lessonsprites_panelatlas()
{
    tcanvas panel(kRankingWidth, kRankingHeight, {50, 35, 80, 235});
    panel.fill(
        [](float x, float y) {
            // The extra 1 makes up for the pixel the sprite leaves out: gold reaches from 0 to 4
            // on the left, of which 1 to 4 is inside the rectangle, the border's full 3.
            return x < kRankingBorder + 1 || y < kRankingBorder + 1 || x > kRankingWidth - kRankingBorder - 1 ||
                   y > kRankingHeight - kRankingBorder - 1;
        },
        paint_plain(kGold));
    tcanvas atlas(kPanelAtlas, kPanelAtlas, {0, 0, 0, 0});
    // The rectangle in lessonsprites_panels counts on this corner; a panel placed elsewhere needs
    // its rectangle moved with it.
    atlas.place(panel, 0, 0);
    return atlas;
}
