/*
 * Runs a small modal menu drawn over a frozen picture, entirely by poking pixels into the embedded
 * frame buffer. Creation resets the shared state and keeps a dimmed copy of the frame on show.
 * Each calculation then turns the remotes into a pointer position and perhaps a choice, and each
 * draw repaints the whole screen using the pointer that calculation left. All positions derive
 * from the copy source's size, so that must be set before calculating or drawing.
 */
#include "engine/platform/wii/host/host_hbm.hpp"

#include "engine/platform/wii/host/host_gx.hpp"
#include "engine/platform/wii/host/host_vi.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
host_hbm_state g_state;
// A choice injected by host_hbm_choose, waiting for the next calculation; -1 means none, because 0
// is a real choice (BACK). Creation does not reset it.
int g_choice = -1;
// The last choice made. It outlives deletion, so it can still be asked for once the menu is gone.
int g_selected = 0;
// The frame shown when the menu opened, dimmed, as ARGB rows of its width; empty for a black
// screen.
std::vector<uint32_t> g_background;
int g_backgroundwidth = 0;
int g_backgroundheight = 0;

constexpr uint32_t kDark = 0xFF101010u;
constexpr uint32_t kText = 0xFFFFFFFFu;
constexpr int kScale = 3;
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kPointerHeight = 14;

// Capitals of 5 x 7 pixels, one row per byte, the leftmost pixel in bit 4: the letters of the
// menu's texts.
struct glyph
{
    char letter;
    uint8_t rows[kGlyphHeight];
};
// A label using a letter absent here still draws, but with a blank cell in its place.
constexpr glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
};

struct buttondesign
{
    int choice;
    const char* label;
};
// Listed from left to right. The choice reported is the first number, not the position: the
// rightmost button gives 0.
constexpr buttondesign kButtons[HOST_HBM_BUTTONS] = {{1, "MENU"}, {2, "RESET"}, {0, "BACK"}};

int efbwidth() { return host_gx_getstate().copysource[2]; }
int efbheight() { return host_gx_getstate().copysource[3]; }
int barheight() { return efbheight() / 8; }

// Expands RGB565 to 8-bit channels, then scales each by HOST_HBM_DIM eighths. White, 0xFFFF, is
// 248, 252, 248 before scaling. A factor above 8 would let a bright channel spill into its
// neighbour.
uint32_t dim(uint16_t v)
{
    uint32_t red = ((v >> 8) & 0xF8) * HOST_HBM_DIM / 8;
    uint32_t green = ((v >> 3) & 0xFC) * HOST_HBM_DIM / 8;
    uint32_t blue = ((v << 3) & 0xF8) * HOST_HBM_DIM / 8;
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

// With no frame on show both sizes become 0 and the copy is empty. Rows are packed to the width
// here, while the source steps by its stride in pixels.
void keepbackground()
{
    const uint16_t* frame = host_vi_getshownframe();
    g_backgroundwidth = frame ? host_vi_getwidth() : 0;
    g_backgroundheight = frame ? host_vi_getheight() : 0;
    g_background.assign(static_cast<size_t>(g_backgroundwidth) * g_backgroundheight, kDark);
    for (int y = 0; y < g_backgroundheight; y++)
        for (int x = 0; x < g_backgroundwidth; x++)
            g_background[static_cast<size_t>(y) * g_backgroundwidth + x] = dim(frame[y * host_vi_getstride() + x]);
}

void fill(int x, int y, int width, int height, uint32_t argb)
{
    for (int row = y; row < y + height; row++)
        for (int column = x; column < x + width; column++)
            host_gx_pokeargb(column, row, argb);
}

void drawbackground()
{
    for (int y = 0; y < efbheight(); y++)
        for (int x = 0; x < efbwidth(); x++) {
            // The kept frame sits unscaled at the top left; whatever it does not cover is filled
            // with the dark colour.
            bool kept = x < g_backgroundwidth && y < g_backgroundheight;
            host_gx_pokeargb(x, y, kept ? g_background[static_cast<size_t>(y) * g_backgroundwidth + x] : kDark);
        }
}

// The last letter has no gap after it, hence the subtraction: "MENU" takes 4 * 6 * 3 - 3 = 69
// pixels.
int textwidth(const char* text) { return static_cast<int>(std::strlen(text)) * (kGlyphWidth + 1) * kScale - kScale; }

void drawtext(const char* text, int x, int y, uint32_t argb)
{
    for (; *text != 0; text++, x += (kGlyphWidth + 1) * kScale) {
        const glyph* g =
            std::find_if(std::begin(kGlyphs), std::end(kGlyphs), [&](const glyph& c) { return c.letter == *text; });
        // The loop's step still runs, so an unknown letter advances x by a full cell.
        if (g == std::end(kGlyphs))
            continue;
        for (int row = 0; row < kGlyphHeight; row++)
            for (int column = 0; column < kGlyphWidth; column++)
                if (g->rows[row] & (0x10 >> column))
                    fill(x + column * kScale, y + row * kScale, kScale, kScale, argb);
    }
}

bool over(const host_hbm_button& b, int x, int y)
{
    // The right and bottom edges are exclusive, so adjoining rectangles never both claim a pixel.
    return x >= b.x && y >= b.y && x < b.x + b.width && y < b.y + b.height;
}

void drawbutton(int index)
{
    host_hbm_button b = host_hbm_getbutton(index);
    bool hover = over(b, g_state.pointerx, g_state.pointery);
    fill(b.x, b.y, b.width, b.height, HOST_HBM_INK);
    // Insetting by 2 on each side leaves the ink filled before it visible as a border.
    fill(b.x + 2, b.y + 2, b.width - 4, b.height - 4, hover ? HOST_HBM_HOVER : HOST_HBM_BUTTON);
    const char* label = kButtons[index].label;
    drawtext(label, b.x + (b.width - textwidth(label)) / 2, b.y + (b.height - kGlyphHeight * kScale) / 2, HOST_HBM_INK);
}

// An arrow whose tip is the pointed pixel: white, outlined in the menu's ink.
void drawpointer()
{
    if (g_state.pointerx < 0)
        return;
    for (int row = 0; row < kPointerHeight; row++) {
        // The right edge grows two pixels every three rows, from column 0 at the tip to column 8
        // in row 13.
        int edge = row * 2 / 3;
        for (int column = 0; column <= edge; column++) {
            bool outline = column == 0 || column == edge || row == kPointerHeight - 1;
            host_gx_pokeargb(g_state.pointerx + column, g_state.pointery + row,
                             outline ? HOST_HBM_INK : HOST_HBM_POINTER);
        }
    }
}

// The pointer of the first remote that points at the screen, in pixels of the embedded frame
// buffer (x -1 to 1 across, y 0 to 1 down); a press of A on a button makes its choice. The
// first calculation sees the read that opened the menu, whose presses are not meant for it.
int pointandpress(const host_pad_status* const remotes[HOST_PAD_REMOTES])
{
    g_state.pointerx = g_state.pointery = -1;
    for (int c = 0; c < HOST_PAD_REMOTES; c++) {
        const host_pad_status* s = remotes[c];
        if (s == nullptr || s->dpdvalid == 0)
            continue;
        // Maps -1 to column 0 and 0 to the middle, for example 320 of 640.
        g_state.pointerx = static_cast<int>((s->pos[0] + 1.0f) * 0.5f * static_cast<float>(efbwidth()));
        g_state.pointery = static_cast<int>(s->pos[1] * static_cast<float>(efbheight()));
        // Relies on host_hbm_calc having counted this frame already: the opening calculation sees
        // 1 and ignores its presses.
        for (int i = 0; i < HOST_HBM_BUTTONS && g_state.frames > 1 && (s->trigger & HOST_PAD_A); i++)
            if (over(host_hbm_getbutton(i), g_state.pointerx, g_state.pointery))
                return kButtons[i].choice;
        // Stops at the first pointing remote even without a hit, so A on a later remote is
        // ignored.
        return -1;
    }
    return -1;
}
} // namespace

const host_hbm_state& host_hbm_getstate() { return g_state; }
void host_hbm_choose(int button) { g_choice = button; }

// Three buttons side by side across the middle of the frame, each a quarter of its width, with
// a sixteenth of it between them.
host_hbm_button host_hbm_getbutton(int index)
{
    int width = efbwidth() / 4;
    int gap = efbwidth() / 16;
    int height = efbheight() / 7;
    int left = (efbwidth() - HOST_HBM_BUTTONS * width - (HOST_HBM_BUTTONS - 1) * gap) / 2;
    return {left + index * (width + gap), (efbheight() - height) / 2, width, height, kButtons[index].choice};
}

void host_hbm_create(int language)
{
    // Clears the sound and blackout flags and the frame count too, so sound has to be created
    // after the menu to stay recorded.
    g_state = host_hbm_state{};
    g_state.created = true;
    g_state.language = language;
    g_state.pointerx = g_state.pointery = -1;
    keepbackground();
}

void host_hbm_delete()
{
    g_state.created = false;
    g_background.clear();
    g_backgroundwidth = g_backgroundheight = 0;
}

void host_hbm_createsound() { g_state.sound = true; }
void host_hbm_deletesound() { g_state.sound = false; }

int host_hbm_calc(const host_pad_status* const remotes[HOST_PAD_REMOTES])
{
    g_state.frames++;
    int pressed = pointandpress(remotes);
    // An injected choice wins over a press. It is consumed below, so it is returned by one
    // calculation only.
    int choice = g_choice >= 0 ? g_choice : pressed;
    if (choice < 0)
        return -1;
    g_selected = choice;
    g_choice = -1;
    return g_selected;
}

int host_hbm_getselectbtnnum() { return g_selected; }

void host_hbm_draw()
{
    // Painted back to front; repainting the background first also erases the previous pointer.
    drawbackground();
    fill(0, 0, efbwidth(), barheight(), HOST_HBM_BAR);
    fill(0, barheight() - 2, efbwidth(), 2, HOST_HBM_BUTTON);
    drawtext("HOME", efbwidth() / 16, (barheight() - kGlyphHeight * kScale) / 2, kText);
    for (int i = 0; i < HOST_HBM_BUTTONS; i++)
        drawbutton(i);
    drawpointer();
}

void host_hbm_startblackout() { g_state.blackout = true; }
