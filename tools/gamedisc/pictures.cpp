/*
 * Composes the disc's pictures from the painter's shapes, gradients and text. Each full picture
 * starts as a new canvas, receives its background and then its details from back to front, and is
 * returned by value for the caller to convert. The smaller helpers draw onto a canvas they are
 * given. Nothing depends on time or on earlier calls, so the same arguments and glyphs give the
 * same picture. The sprite sheet and its table of rectangles are kept in step by hand.
 */
#include "tools/gamedisc/pictures.hpp"

#include <cmath>
#include <cstdint>

#include "tools/gamedisc/glyphs.hpp"

namespace {
constexpr trgba kNight = {12, 18, 48, 255};
constexpr trgba kDeepBlue = {30, 60, 120, 255};
constexpr int kLoadingFrames = 17;
constexpr int kLoadingSize = 64;

// Stars where a fixed walk puts them: the same sky every run.
void sky(tcanvas& c, int count, float largest)
{
    uint32_t seed = 12345;
    auto next = [&seed](int range) {
        // Unsigned arithmetic wraps by definition, which the generator relies on. The result uses
        // the high bits because the low bits of such a generator repeat after short cycles.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(range));
    };
    for (int i = 0; i < count; i++) {
        const float x = float(next(c.width())), y = float(next(c.height()));
        // The radius runs from 0.2 to 0.9 of the largest. Adding or reordering a call to next
        // moves all the stars that follow.
        const float r = largest * float(2 + next(8)) / 10.0f;
        c.fill(paint_star(x, y, r), paint_plain({255, 250, 220, float(120 + next(130))}));
    }
}

} // namespace

// dx and dy measure how far the point lies beyond the rectangle shrunk by r, and are 0 along the
// straight sides. For the strap's bar (100, 120 to 540, 128, r 4), the point (101, 121) gives 3
// and 3; 18 exceeds 16, so the corner is cut there.
std::function<bool(float, float)> pictures_rounded(float x0, float y0, float x1, float y1, float r)
{
    return [=](float x, float y) {
        const float dx = std::fmax(std::fmax(x0 + r - x, x - (x1 - r)), 0.0f);
        const float dy = std::fmax(std::fmax(y0 + r - y, y - (y1 - r)), 0.0f);
        return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= r * r;
    };
}

void pictures_arrow(tcanvas& c, float x, float y, float scale, trgba body)
{
    // Pairs of x and y from the tip at (0, 0), 26 wide and 40 high at scale 1. The body shrinks
    // towards (7, 18), which leaves the outline showing as a border.
    const std::vector<float> shape = {0, 0, 0, 34, 9, 26, 15, 40, 21, 37, 15, 24, 26, 24};
    std::vector<float> outline, inner;
    for (size_t i = 0; i < shape.size(); i += 2) {
        outline.push_back(x + shape[i] * scale);
        outline.push_back(y + shape[i + 1] * scale);
        // The body: the shape drawn smaller towards a point inside it.
        inner.push_back(x + (7.0f + (shape[i] - 7.0f) * 0.78f) * scale);
        inner.push_back(y + (18.0f + (shape[i + 1] - 18.0f) * 0.8f) * scale);
    }
    c.fill(paint_polygon(outline), paint_plain(kInk));
    c.fill(paint_polygon(inner), paint_plain(body));
}

void pictures_badge(tcanvas& c, const tglyphs& glyphs, const char* letter, float cx, float cy, float r)
{
    // The gradient spans the whole canvas, so a small badge shows just a slice of it.
    c.fill(paint_disc(cx, cy, r), paint_vertical({150, 155, 170, 255}, {90, 95, 110, 255}, float(c.height())));
    c.fill(paint_disc(cx, cy, r * 0.82f), paint_plain(kWhite));
    c.text(glyphs, letter, cx, cy, r * 1.25f, kInk);
}

namespace {
// The shadow under a dancer: a dark ellipse whose edge fades out.
void shadow(tcanvas& c, float cx, float cy, float rx, float ry)
{
    for (int y = 0; y < c.height(); y++)
        for (int x = 0; x < c.width(); x++) {
            const float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Alpha falls from 160 at the centre through 120 halfway out to 0 at the rim, so the
            // edge needs no sampling.
            if (d < 1.0f)
                c.over(x, y, {0, 0, 0, 160.0f * (1.0f - d * d)}, 1.0f);
        }
}
} // namespace

namespace {
// The strap's warning in one language: a heading, then the lines of its text (Latin-1).
struct twarning
{
    const char* language;
    const char* heading;
    // Drawn 50 pixels apart from y = 200; a fifth line would sit on the panel's lower edge at 400.
    std::vector<const char*> lines;
};

// English must stay first, as it is the fallback. A hex escape takes in every hex digit after it,
// so the literals are split where a letter such as C follows \xC9.
const twarning kWarnings[] = {
    {"en", "WARNING - HEALTH AND SAFETY",
     {"Before you play, read the manual", "for important information", "about your health and safety."}},
    {"ge", "ACHTUNG - GESUNDHEIT UND SICHERHEIT",
     {"Lies vor dem Spielen die Anleitung:", "sie gibt wichtige Hinweise", "zu Gesundheit und Sicherheit."}},
    {"sp", "ATENCI\xD3N - SALUD Y SEGURIDAD",
     {"Antes de jugar, lee el manual:", "contiene informaci\xF3n importante", "sobre tu salud y tu seguridad."}},
    {"it", "ATTENZIONE - SALUTE E SICUREZZA",
     {"Prima di giocare, leggi il manuale:", "contiene informazioni importanti", "per la salute e la sicurezza."}},
    {"du", "WAARSCHUWING - GEZONDHEID EN VEILIGHEID",
     {"Lees voor het spelen de handleiding:", "die geeft belangrijke informatie", "over gezondheid en veiligheid."}},
    {"fr", "ATTENTION - SANT\xC9 ET S\xC9" "CURIT\xC9",
     {"Avant de jouer, lisez le manuel :", "il donne des informations importantes", "sur la sant\xE9 et la s\xE9" "curit\xE9."}},
};

// A line of text centred on (cx, cy), made smaller than the pixel height when it is wider than
// the width.
void fittedtext(tcanvas& c, const tglyphs& glyphs, const std::string& text, float cx, float cy, float pixelheight,
                float width, trgba colour)
{
    float measured = 0.0f;
    for (const char ch : text)
        measured += glyphs.advance(static_cast<unsigned char>(ch), pixelheight);
    // Assumes that advances grow in proportion to the height: a heading measuring 550 at height 26
    // is drawn at 20.8 to fit 440. Empty text measures 0 and skips the division.
    const float height = measured > width ? pixelheight * width / measured : pixelheight;
    c.text(glyphs, text, cx, cy, height, colour);
}
} // namespace

tcanvas pictures_strap(const tglyphs& glyphs, const std::string& language)
{
    tcanvas c(kScreenWidth, kScreenHeight, kNight);
    c.fill([](float, float) { return true; }, paint_vertical(kNight, kDeepBlue, kScreenHeight));
    // The pale panel goes first and the dark one over it, 20 pixels smaller on each side, which
    // leaves the frame.
    c.fill(pictures_rounded(60, 60, 580, 420, 24), paint_plain({255, 255, 255, 40}));
    c.fill(pictures_rounded(80, 80, 560, 400, 16), paint_plain({10, 16, 40, 200}));
    c.fill(pictures_rounded(100, 120, 540, 128, 4), paint_plain(kGold));
    const twarning* warning = &kWarnings[0];
    for (const twarning& w : kWarnings)
        if (language == w.language)
            warning = &w;
    const float cx = kScreenWidth / 2.0f;
    fittedtext(c, glyphs, warning->heading, cx, 100, 26, 440, kGold);
    for (size_t i = 0; i < warning->lines.size(); i++)
        fittedtext(c, glyphs, warning->lines[i], cx, 200 + 50 * float(i), 28, 420, kWhite);
    return c;
}

tcanvas pictures_logo(const tglyphs& glyphs, const std::string& name, bool arrow)
{
    tcanvas c(kScreenWidth, kScreenHeight, kWhite);
    const float cx = kScreenWidth / 2.0f, cy = 190.0f;
    if (arrow) {
        c.fill(paint_polygon({cx - 110, cy - 30, cx + 30, cy - 30, cx + 30, cy - 80, cx + 120, cy, cx + 30, cy + 80,
                              cx + 30, cy + 30, cx - 110, cy + 30}),
               paint_vertical({60, 170, 120, 255}, {20, 90, 70, 255}, 300));
    } else {
        c.fill(paint_disc(cx, cy, 100), paint_vertical({120, 60, 160, 255}, {50, 20, 90, 255}, 300));
        c.fill(paint_disc(cx, cy, 84), paint_plain(kWhite));
        // A star reaches 72 above its centre but only about 58 below, so it is set 6 lower to look
        // centred in the ring.
        c.fill(paint_star(cx, cy + 6, 72), paint_vertical({140, 80, 190, 255}, {70, 30, 120, 255}, 300));
    }
    c.text(glyphs, name, cx, 360, 64, kInk);
    return c;
}

tcanvas pictures_loadingframe(int frame)
{
    tcanvas c(kLoadingSize, kLoadingSize, kClear);
    const float centre = kLoadingSize / 2.0f;
    for (int dot = 0; dot < 8; dot++) {
        // The ring makes one full turn in 17 frames, so frame 17 would equal frame 0 and the loop
        // closes without a jump.
        const float a = 2.0f * float(M_PI) * (float(dot) / 8.0f + float(frame) / kLoadingFrames);
        // Dot 7 is 1 behind and dot 1 is 7 behind, with radius 3.2 and alpha 73; the remainder
        // keeps dot 0 at 0 instead of 8.
        const int behind = (8 - dot) % 8; // 0: the bright dot, then the dimmer trail
        c.fill(paint_disc(centre + 22.0f * std::sin(a), centre - 22.0f * std::cos(a), 6.0f - 0.4f * float(behind)),
               paint_plain({255, 255, 255, 255.0f - 26.0f * float(behind)}));
    }
    return c;
}

tcanvas pictures_dusk(int width, int height)
{
    tcanvas c(width, height, kNight);
    c.fill([](float, float) { return true; }, paint_vertical({40, 20, 80, 255}, {190, 100, 150, 255}, float(height)));
    sky(c, 40, float(height) / 40.0f);
    return c;
}

// Rectangles on a grid of 64-pixel blocks. pictures_sprites draws at its own fixed coordinates, so
// a sprite moved here must be moved there too.
const std::vector<tsprite> g_Sprites = {
    {"Pointer", 0, 0, 64, 64},      {"PointerFocus", 64, 0, 64, 64}, {"PointerClicked", 128, 0, 64, 64},
    {"AButton", 192, 0, 64, 64},    {"Star", 0, 64, 64, 64},         {"StarSilver", 64, 64, 64, 64},
    {"StarRose", 128, 64, 64, 64},  {"Shadow", 192, 64, 64, 64},
    // Inset from the block's edges, so that a filtered texture shows white only.
    {"WhiteBackground", 4, 132, 56, 56},
};

tcanvas pictures_sprites(const tglyphs& glyphs)
{
    tcanvas c(kSpriteTexture, kSpriteTexture, kClear);
    pictures_arrow(c, 8, 6, 1.2f, kWhite);
    pictures_arrow(c, 72, 6, 1.2f, kGold);
    // The clicked pointer is smaller, and its tip lies 2 pixels further right and 4 lower in its
    // block than the other two.
    pictures_arrow(c, 138, 10, 1.05f, kRose);
    pictures_badge(c, glyphs, "A", 224, 32, 28);
    c.fill(paint_star(32, 98, 30), paint_plain(kGold));
    c.fill(paint_star(96, 98, 30), paint_plain(kSilver));
    c.fill(paint_star(160, 98, 30), paint_plain(kRose));
    shadow(c, 224, 96, 30, 18);
    // The bounds fall on pixel borders, so every pixel of the block is fully covered.
    c.fill([](float x, float y) { return x < 64 && y >= 128 && y < 192; }, paint_plain(kWhite));
    return c;
}

tcanvas pictures_banner(const tglyphs& glyphs)
{
    // Both sides are multiples of 4, as rgb5a3 needs; the icon's 48 x 48 keeps the same rule.
    tcanvas c(192, 64, kNight);
    c.fill([](float, float) { return true; }, paint_vertical({40, 20, 80, 255}, {190, 100, 150, 255}, 64));
    c.fill(paint_star(32, 32, 24), paint_plain(kGold));
    c.text(glyphs, "Ballet", 118, 32, 30, kWhite);
    return c;
}

tcanvas pictures_icon(int index)
{
    tcanvas c(48, 48, kNight);
    c.fill([](float, float) { return true; }, paint_vertical({40, 20, 80, 255}, {190, 100, 150, 255}, 48));
    // The star sways a little from one icon to the next.
    const float turn = float(index) * 0.3f;
    // The shift stays within 2 pixels either way: index 0 gives 0, index 1 about 0.6 and index 5
    // almost 2.
    c.fill(paint_star(24 + 2.0f * std::sin(turn), 24, 18), paint_plain(kGold));
    return c;
}
