/*
 * Keeps the table of screen modes, draws pixels, lines, boxes and pictures into a 16-bit back
 * buffer, and offers these operations to scripts. The shared state is ptr_tscreenbase: the table,
 * a copy of the current mode and the buffer pointer. Modes must be inserted before one can be set,
 * and drawing needs both a current size and a buffer. A drawing call checks and clips its area,
 * gathers what the loop needs into a job, then runs a function compiled for its blend mode, and
 * for pictures also for their depth. The script wrappers fetch arguments by position and call the
 * same functions.
 */
#include "engine/image/zt_screen.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_plug.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

// The one screen state. Its current member is a copy of a table record, not a pointer into the
// table, so it stays readable after the table is freed and can be changed without touching the
// table.
zt_tscreenbase ptr_tscreenbase;

namespace {
constexpr const char kFile[] = "zt_screen.cpp";
// Blend modes run from 0 to 9. The same number bounds knownmode and sizes the loop table in
// pictureloop, so a mode that passes the test has an entry there.
constexpr int kModes = 10;
zt_plug<void (*)()> g_modelistener("zt_screen_setmodelistener");

// ---------------------------------------------------------------------------------------------
// Modes.

zt_tscreenmode* mode(int index)
{
    // The pointer leads into the table itself, so it must not be kept across a call that inserts
    // or frees modes.
    return index >= 0 && index < ptr_tscreenbase.nbmode ? ptr_tscreenbase.modes + index : nullptr;
}

bool samename(const char* a, const char* b) { return zt_str_cmpcase(a, b) == 0; }

// Of two equally near modes, the one of the better depth: 16, 15, 32, 24 bits.
bool betterdepth(int best, int candidate)
{
    if (best == 15)
        return candidate == 16;
    if (best == 32)
        return candidate == 15 || candidate == 16;
    if (best == 24)
        return candidate == 16 || candidate == 15 || candidate == 32;
    // Nothing beats 16 bits. The starting depth 0 of nearestmode also ends here, as its first
    // match wins by distance and not by depth.
    return false;
}

// Needs size, depth and driver name to agree; of several such modes the first in the table wins,
// and -1 means none.
int exactmode(int width, int height, int bits, const char* name)
{
    for (int i = 0; i < ptr_tscreenbase.nbmode; i++) {
        const zt_tscreenmode& m = ptr_tscreenbase.modes[i];
        if (m.width == width && m.height == height && m.bitpixel == bits && samename(m.drivername, name))
            return i;
    }
    return -1;
}

// The squared distance of two sizes, held at the largest value rather than wrapped.
uint64_t sizedistance(int width, int height, const zt_tscreenmode& m)
{
    // Widened before subtracting, so two far-apart int values cannot overflow. The difference
    // stays below 2 to the power 32 and its square fits in 64 bits; only the sum below can pass
    // the limit.
    const uint64_t dx = static_cast<uint64_t>(std::llabs(static_cast<int64_t>(width) - m.width));
    const uint64_t dy = static_cast<uint64_t>(std::llabs(static_cast<int64_t>(height) - m.height));
    // The test is arranged so that it cannot overflow itself. For 640 by 480 against a mode of 800
    // by 600 the result is 160 * 160 + 120 * 120 = 40000.
    return dx * dx > UINT64_MAX - dy * dy ? UINT64_MAX : dx * dx + dy * dy;
}

// The nearest size of the driver (no size can wrap the distance).
int nearestmode(int width, int height, const char* name)
{
    // Index 0 is also the answer when no mode has the wanted driver name, so a table that is not
    // empty always yields a usable index.
    int best = 0, bestdepth = 0;
    uint64_t bestdistance = UINT64_MAX;
    for (int i = 0; i < ptr_tscreenbase.nbmode; i++) {
        const zt_tscreenmode& m = ptr_tscreenbase.modes[i];
        if (!samename(m.drivername, name))
            continue;
        const uint64_t d = sizedistance(width, height, m);
        // Depth decides only between equal distances. With two 800 by 600 modes of 32 and 16 bits,
        // the 16-bit one wins in either table order.
        if (d < bestdistance || (d == bestdistance && betterdepth(bestdepth, m.bitpixel))) {
            best = i;
            bestdistance = d;
            bestdepth = m.bitpixel;
        }
    }
    return best;
}

int choose(int width, int height, int bits, int index, const char* name)
{
    // An index inside the table wins over size, depth and name. A caller who wants the search
    // passes one outside it, such as -1.
    if (mode(index) != nullptr)
        return index;
    const int exact = exactmode(width, height, bits, name);
    return exact >= 0 ? exact : nearestmode(width, height, name);
}

// ---------------------------------------------------------------------------------------------
// Pixels of the back buffer.

void decode(uint16_t v, int* c)
{
    // Shifts 5, 6 and 5 bits back to the top of 8-bit channels and leaves the low bits 0, so white
    // comes back as 248, 252, 248 and not as 255.
    c[0] = (v >> 11) << 3;
    c[1] = ((v >> 5) & 63) << 2;
    c[2] = (v & 31) << 3;
}

// Keeps the top 5, 6 and 5 bits of red, green and blue. The channels 255, 128, 8 become 0xF800 +
// 0x0400 + 1 = 0xFC01, which decode turns into 248, 128, 8.
uint16_t encode(const int* c)
{
    return static_cast<uint16_t>((c[0] & 0xF8) << 8 | (c[1] & 0xFC) << 3 | (c[2] & 0xFF) >> 3);
}

// Tests against the current mode's size only; whether there is a buffer is a separate question
// that the callers ask themselves.
bool inside(int x, int y) { return x >= 0 && y >= 0 && x < zt_screen_getsizex() && y < zt_screen_getsizey(); }

// Makes no checks: the buffer must be set and the position already clipped. Rows follow each other
// without padding, so at a width of 640 the pixel (3, 2) is element 2 * 640 + 3 = 1283.
uint16_t* at(int x, int y) { return ptr_tscreenbase.buffer + y * ptr_tscreenbase.current.width + x; }

// The cast turns a negative mode into a very large number, so one comparison rejects both ends of
// the range.
bool knownmode(int m) { return static_cast<unsigned>(m) < static_cast<unsigned>(kModes); }

// The new pixel of mode Mode over destination d: s the source channels, direct the source's
// own RGB565 value (what modes 0 and 6 store), f the factors (alpha first), w the weight.
template <int Mode>
inline uint16_t blendpixel(uint16_t d, const int* s, uint16_t direct, const int* f, int w)
{
    // The mode is a template argument, so these choices are settled at compile time and cost
    // nothing per pixel. Storing direct also keeps a 16-bit source value exactly as it was,
    // without a trip through decode and encode.
    if constexpr (Mode == 0 || Mode == 6)
        return direct;
    int dc[3] = {0, 0, 0};
    // Modes 1 and 7 do not use the old pixel, so its channels stay 0 and the decoding is saved.
    if constexpr (Mode != 1 && Mode != 7)
        decode(d, dc);
    int c[3];
    // The factors start with alpha, hence channel k goes with factor k + 1.
    for (int k = 0; k < 3; k++)
        c[k] = zt_bitmap_blendchannel(Mode, s[k], dc[k], f[k + 1], w);
    return encode(c);
}

// ---------------------------------------------------------------------------------------------
// Colour primitives. The colour and its factor products are worked out once per call: the
// modulated modes become their plain twins over the product (1 -> 0, 3 -> 2, 5 -> 4, 7 -> 6,
// 9 -> 8), and an alpha test that passes is a copy.

struct colourjob
{
    int mode; // 0, 2, 4 or 8 once reduced
    // Source channels, already multiplied by their factors when the requested mode was a modulated
    // one.
    int s[3];
    // The channels of s as one buffer pixel, worked out in advance for mode 0, which stores it
    // unchanged.
    uint16_t packed;
    int f[4];
    int w;
};

// False when the call draws nothing (a mode outside 0..9 or a failed alpha test).
bool colourprepare(colourjob* j, int alpha, int red, int green, int blue, int mode, const int* factors)
{
    // The alpha test looks at the clamped alpha and passes from 128 up. It can be settled here for
    // the whole call because a line or box has one alpha for its pixels.
    if (!knownmode(mode) || ((mode == 6 || mode == 7) && zt_bitmap_clampchannel(alpha) < 128))
        return false;
    const int s[3] = {zt_bitmap_clampchannel(red), zt_bitmap_clampchannel(green), zt_bitmap_clampchannel(blue)};
    for (int k = 0; k < 4; k++)
        j->f[k] = zt_bitmap_blendfactor(factors[k]);
    // The odd modes are the modulated ones. With a scaled red factor of 128, a red of 200 becomes
    // 200 * 128 >> 8 = 100, and the pixel loops need no further multiplication by it.
    const bool modulated = mode % 2 == 1;
    for (int k = 0; k < 3; k++)
        j->s[k] = modulated ? (s[k] * j->f[k + 1]) >> 8 : s[k];
    // Modes 6 and 7 have passed their test by now and become a plain copy. For the others an odd
    // mode drops by one: 5 becomes 4, 9 becomes 8, while 2 stays 2.
    j->mode = mode == 6 || mode == 7 ? 0 : mode - (modulated ? 1 : 0);
    j->packed = encode(j->s);
    j->w = zt_bitmap_blendweight(j->f[0], zt_bitmap_clampchannel(alpha));
    return true;
}

template <int Mode>
void colourpixel(uint16_t* p, const colourjob& j)
{
    *p = blendpixel<Mode>(*p, j.s, j.packed, j.f, j.w);
}

using colourfunction = void (*)(uint16_t*, const colourjob&);

// Expects a mode reduced by colourprepare. The default stands for 8, the only value left, and
// would also take an unreduced mode such as 3.
colourfunction colourfor(int mode)
{
    switch (mode) {
    case 0: return colourpixel<0>;
    case 2: return colourpixel<2>;
    case 4: return colourpixel<4>;
    default: return colourpixel<8>;
    }
}

// Fills the area with right and bottom excluded. The bounds must already lie on the screen, since
// neither the loop nor at() tests them.
template <int Mode>
void boxrows(const colourjob& j, int left, int top, int right, int bottom)
{
    for (int y = top; y < bottom; y++) {
        uint16_t* p = at(left, y);
        for (int x = left; x < right; x++, p++)
            colourpixel<Mode>(p, j);
    }
}

using boxfunction = void (*)(const colourjob&, int, int, int, int);

// Chooses the whole loop and not just the pixel function, so a box makes one indirect call instead
// of one per pixel. It expects a reduced mode, as colourfor does.
boxfunction boxfor(int mode)
{
    switch (mode) {
    case 0: return boxrows<0>;
    case 2: return boxrows<2>;
    case 4: return boxrows<4>;
    default: return boxrows<8>;
    }
}

// ---------------------------------------------------------------------------------------------
// Picture primitives: one loop per blend mode and picture depth.

template <int Bits>
inline void readsource(const unsigned char* p, const unsigned char* palette, int* s, int* alpha, uint16_t* direct)
{
    if constexpr (Bits == 8) {
        // A palette entry takes four bytes in the order alpha, red, green, blue; index 3 therefore
        // starts at byte 12.
        const unsigned char* e = palette + p[0] * 4;
        *alpha = e[0];
        s[0] = e[1];
        s[1] = e[2];
        s[2] = e[3];
        // Behind the four-byte entries lies a second table with each colour ready as a 16-bit
        // value, low byte first. It spares an encode for the modes that store the source directly.
        const unsigned char* copy = palette + ZT_BITMAP_PALETTEENTRIES * 4 + p[0] * 2;
        *direct = static_cast<uint16_t>(copy[0] | copy[1] << 8);
    } else if constexpr (Bits == 16) {
        *direct = static_cast<uint16_t>(p[0] | p[1] << 8);
        *alpha = 255;
        // The blending modes need separate channels, while direct keeps the value read from the
        // picture for the modes that copy.
        decode(*direct, s);
    } else {
        // 32-bit pixels carry alpha in their first byte, so the colour starts one byte later;
        // 24-bit pixels start with red and count as opaque.
        const unsigned char* c = Bits == 32 ? p + 1 : p;
        *alpha = Bits == 32 ? p[0] : 255;
        s[0] = c[0];
        s[1] = c[1];
        s[2] = c[2];
        *direct = encode(s);
    }
}

// One source pixel blended into p: pictures with alpha (8 and 32 bits) fail the alpha test of
// modes 6 and 7 below 128 and weigh modes 8 and 9 by their alpha; the others by the factor.
template <int Mode, int Bits>
inline void blendsource(uint16_t* p, const unsigned char* src, const unsigned char* palette, const int* f)
{
    constexpr bool hasalpha = Bits == 8 || Bits == 32;
    int s[3], alpha;
    uint16_t direct;
    readsource<Bits>(src, palette, s, &alpha, &direct);
    // Leaves before anything is written, so a pixel that fails keeps the old screen colour.
    // Pictures without alpha have no test compiled in.
    if constexpr ((Mode == 6 || Mode == 7) && hasalpha)
        if (alpha < 128)
            return;
    const int w = hasalpha ? zt_bitmap_blendweight(f[0], alpha) : f[0];
    *p = blendpixel<Mode>(*p, s, direct, f, w);
}

// Everything a picture loop needs, filled in after clipping so that the loops can run without
// screen checks. Block and zoom share the record, and each reads only its own part of the source
// fields.
struct picturejob
{
    // Borrowed from the bitmap for the length of one drawing call; the job frees nothing.
    const unsigned char* pixels;
    const unsigned char* palette;
    int pitch; // picture width in pixels
    // Alpha factor first, then red, green and blue.
    int f[4];
    // right and bottom are excluded: a job with x = 10 and right = 14 covers the columns 10 to 13.
    int x, y, right, bottom; // the screen area
    int sourcex, sourcey;    // block: the picture pixel of (x, y)
    int64_t stepx, stepy;    // zoom: picture pixels per screen pixel, fixed point
    int64_t startx, starty;  // zoom: the fixed-point picture position of (x, y)
    int lastx, lasty;        // zoom: the picture's last column and row
};

template <int Mode, int Bits>
void blockrows(const picturejob& j)
{
    constexpr int bytes = Bits / 8;
    for (int py = j.y; py < j.bottom; py++) {
        // Worked out anew for each row because src has moved along the previous one. With a pitch
        // of 64, sourcex 2, sourcey 1 and 24 bits, the first row starts at byte (64 + 2) * 3 =
        // 198.
        const unsigned char* src = j.pixels + ((j.sourcey + py - j.y) * j.pitch + j.sourcex) * bytes;
        uint16_t* p = at(j.x, py);
        for (int px = j.x; px < j.right; px++, p++, src += bytes)
            blendsource<Mode, Bits>(p, src, j.palette, j.f);
    }
}

template <int Mode, int Bits>
void zoomrows(const picturejob& j)
{
    constexpr int bytes = Bits / 8;
    int64_t sy = j.starty;
    for (int py = j.y; py < j.bottom; py++, sy += j.stepy) {
        // The shift drops the fraction. With a step of half a picture pixel from position 0, the
        // rows taken are 0, 0, 1, 1, so the nearest lower pixel is repeated without smoothing.
        const int64_t row = sy >> ZT_BITMAP_ZOOMSHIFT;
        // Holds the row at the last one, so that a fixed-point position running past the end does
        // not read behind the picture. Only this end is held: the start position must not be
        // negative.
        const unsigned char* line = j.pixels + (row < j.lasty ? row : j.lasty) * j.pitch * bytes;
        uint16_t* p = at(j.x, py);
        int64_t sx = j.startx;
        for (int px = j.x; px < j.right; px++, p++, sx += j.stepx) {
            const int64_t col = sx >> ZT_BITMAP_ZOOMSHIFT;
            // The column is held at the last one in the same way, for each pixel, since sx grows
            // along the row.
            blendsource<Mode, Bits>(p, line + (col < j.lastx ? col : j.lastx) * bytes, j.palette, j.f);
        }
    }
}

using picturefunction = void (*)(const picturejob&);

// One row of the loop table: the four depths of one mode. Their order 8, 16, 24, 32 must match the
// depth numbers that loopfor hands out.
template <template <int, int> class Loop, int Mode>
constexpr picturefunction kDepths[4] = {Loop<Mode, 8>::run, Loop<Mode, 16>::run, Loop<Mode, 24>::run,
                                        Loop<Mode, 32>::run};

// Wraps the function template in a class, because a class template can be passed as a template
// argument and a function template cannot. It lets block and zoom share one table builder.
template <int Mode, int Bits>
struct blockloop
{
    static void run(const picturejob& j) { blockrows<Mode, Bits>(j); }
};

template <int Mode, int Bits>
struct zoomloop
{
    static void run(const picturejob& j) { zoomrows<Mode, Bits>(j); }
};

// Expands the sequence 0 to 9 into one table row per mode, so the position in the table equals the
// mode. Neither index is tested here; loopfor does that first.
template <template <int, int> class Loop, int... Modes>
picturefunction pictureloop(int mode, int depth, std::integer_sequence<int, Modes...>)
{
    static constexpr const picturefunction* table[] = {kDepths<Loop, Modes>...};
    return table[mode][depth];
}

// The loop of a mode and depth, or null for a mode outside 0..9 or another depth.
template <template <int, int> class Loop>
picturefunction loopfor(int mode, int bits)
{
    // Translates bits per pixel to the column of kDepths, for example 24 to 2; any other depth
    // gives -1 and ends in a null loop.
    const int depth = bits == 8 ? 0 : bits == 16 ? 1 : bits == 24 ? 2 : bits == 32 ? 3 : -1;
    if (!knownmode(mode) || depth < 0)
        return nullptr;
    return pictureloop<Loop>(mode, depth, std::make_integer_sequence<int, kModes>());
}

// The picture, raw, and its loop; null when nothing is to be drawn.
template <template <int, int> class Loop>
picturefunction preparepicture(picturejob* j, zt_tbitmap* b, int mode)
{
    if (b == nullptr || ptr_tscreenbase.buffer == nullptr)
        return nullptr;
    // Must come before the pointers and the depth are read, so that they describe the picture as
    // it stands after this call.
    zt_bitmap_crunch(b, 0);
    // May be null for an unsupported mode or depth. The job is still filled in then, so callers
    // have to test the returned loop before running it.
    picturefunction run = loopfor<Loop>(mode, zt_bitmap_getbitpixel(b));
    j->pixels = static_cast<const unsigned char*>(zt_bitmap_getpicture(b));
    j->palette = static_cast<const unsigned char*>(zt_bitmap_getptrpalette(b));
    j->pitch = zt_bitmap_getsizex(b);
    return run;
}
} // namespace

// Picks a mode by index, exact match or nearest size and makes it current. It does nothing while
// the table is empty, and it does not touch the back buffer pointer, which is set separately.
void zt_screen_setmode(int width, int height, int bits, int index, const char* name)
{
    auto& s = ptr_tscreenbase;
    if (s.nbmode == 0)
        return;
    // A missing or empty name falls back to the driver of the first mode, so the search has a name
    // to compare with.
    const char* wanted = name != nullptr && name[0] != 0 ? name : s.modes[0].drivername;
    const int chosen = choose(width, height, bits, index, wanted);
    // Copied before the driver is called, so code reached from there already reads the new size,
    // while currentmode still holds the old index until the call returns.
    s.current = s.modes[chosen];
    zt_driver_screensetmode(chosen);
    s.currentmode = chosen;
    // Called last, when both current and currentmode describe the new mode.
    if (auto listener = g_modelistener.get())
        listener();
}

void zt_screen_setmodelistener(void (*listener)()) { g_modelistener.set(listener); }

void zt_screen_flush() { zt_driver_screenflush2d(); }

void zt_screen_clear()
{
    // Counted even without a buffer. zt_screen_setbuffer raises the same counter, so a changed
    // value tells that the buffer's content was replaced as a whole.
    ptr_tscreenbase.replacecount++;
    if (ptr_tscreenbase.buffer != nullptr)
        zt_dsp_fill(ptr_tscreenbase.buffer, 0, zt_screen_getsize());
}

void zt_screen_insertmode(int width, int height, int bits, int driverid, void* buffer1, void* buffer2, const char* name)
{
    auto& s = ptr_tscreenbase;
    // A mode that agrees in every field, the two buffers and the driver included, is not entered
    // twice. A difference in one of them, such as the driver id, makes a new entry.
    for (int i = 0; i < s.nbmode; i++) {
        const zt_tscreenmode& m = s.modes[i];
        if (m.width == width && m.height == height && m.bitpixel == bits && m.driverid == driverid &&
            m.buffer1 == buffer1 && m.buffer2 == buffer2 && samename(m.drivername, name ? name : ""))
            return;
    }
    // The array call takes the address of an untyped pointer and may change it, so the table
    // pointer goes through a local and is stored back before anything else uses it. The position
    // nbmode appends the new record at the end.
    void* data = s.modes;
    auto* m = static_cast<zt_tscreenmode*>(
        zt_array_insertcelldebug(&s.nbmode, &data, sizeof(zt_tscreenmode), s.nbmode, kFile, __LINE__));
    s.modes = static_cast<zt_tscreenmode*>(data);
    m->width = width;
    m->height = height;
    m->bitpixel = bits;
    m->driverid = driverid;
    m->buffer1 = buffer1;
    m->buffer2 = buffer2;
    zt_str_copy(m->drivername, name ? name : "");
}

// Empties the table only. The current mode is a copy and keeps answering for its size, and
// currentmode keeps its old index.
void zt_screen_freemode()
{
    void* data = ptr_tscreenbase.modes;
    zt_array_freedebug(&ptr_tscreenbase.nbmode, &data, kFile, __LINE__);
    ptr_tscreenbase.modes = nullptr;
}

int zt_screen_getnbmode() { return ptr_tscreenbase.nbmode; }
int zt_screen_getmodesizex(int index) { return mode(index) ? mode(index)->width : 0; }
int zt_screen_getmodesizey(int index) { return mode(index) ? mode(index)->height : 0; }
int zt_screen_getmodebitpixel(int index) { return mode(index) ? mode(index)->bitpixel : 0; }
void* zt_screen_getmodebuffer1(int index) { return mode(index) ? mode(index)->buffer1 : nullptr; }
void* zt_screen_getmodebuffer2(int index) { return mode(index) ? mode(index)->buffer2 : nullptr; }
char* zt_screen_getmodedrivername(int index) { return mode(index) ? mode(index)->drivername : nullptr; }
void* zt_screen_getbuffer() { return ptr_tscreenbase.buffer; }
// Stores the pointer without taking ownership. The memory must hold at least zt_screen_getsize()
// bytes, because drawing clips to the current mode's size and knows no other limit.
void zt_screen_setbuffer(void* buffer)
{
    ptr_tscreenbase.buffer = static_cast<uint16_t*>(buffer);
    ptr_tscreenbase.replacecount++;
}
int zt_screen_getsizex() { return ptr_tscreenbase.current.width; }
int zt_screen_getsizey() { return ptr_tscreenbase.current.height; }
// In bytes, at two per pixel whatever depth the mode reports: 640 by 480 gives 614400.
int zt_screen_getsize() { return zt_screen_getsizex() * zt_screen_getsizey() * 2; }
int zt_screen_getbitpixel() { return ptr_tscreenbase.current.bitpixel; }

void zt_screen_getpixel(int x, int y, int* red, int* green, int* blue)
{
    int c[3] = {0, 0, 0};
    // A position off the screen, or a missing buffer, reads as black. The three result pointers
    // are written in either case and must not be null.
    if (inside(x, y) && ptr_tscreenbase.buffer != nullptr)
        decode(*at(x, y), c);
    *red = c[0];
    *green = c[1];
    *blue = c[2];
}

// Copies a screen area of the bitmap's size, with (x, y) as its upper left corner. Parts beyond
// the screen become black, since zt_screen_getpixel answers 0 there.
void zt_screen_capturebitmap(int x, int y, zt_tbitmap* bitmap)
{
    if (bitmap == nullptr)
        return;
    for (int r = 0; r < zt_bitmap_getsizey(bitmap); r++)
        for (int c = 0; c < zt_bitmap_getsizex(bitmap); c++) {
            int red = 0, green = 0, blue = 0;
            zt_screen_getpixel(x + c, y + r, &red, &green, &blue);
            zt_bitmap_drawpixel(bitmap, c, r, 255, red, green, blue, 0, 255, 255, 255, 255);
        }
}

void zt_screen_drawpixel(int x, int y, int alpha, int red, int green, int blue, int mode, int alphafactor,
                         int redfactor, int greenfactor, int bluefactor)
{
    if (!inside(x, y) || ptr_tscreenbase.buffer == nullptr)
        return;
    const int factors[4] = {alphafactor, redfactor, greenfactor, bluefactor};
    colourjob j;
    // An unknown mode is drawn here as mode 0, whereas lines and boxes with such a mode draw
    // nothing.
    if (colourprepare(&j, alpha, red, green, blue, knownmode(mode) ? mode : 0, factors))
        colourfor(j.mode)(at(x, y), j);
}

void zt_screen_drawline(float x1, float y1, float x2, float y2, int alpha, int red, int green, int blue, int mode,
                        int alphafactor, int redfactor, int greenfactor, int bluefactor)
{
    const int w = zt_screen_getsizex(), h = zt_screen_getsizey();
    if (ptr_tscreenbase.buffer == nullptr || !zt_bitmap_clipline(x1, y1, x2, y2, w, h))
        return;
    const int factors[4] = {alphafactor, redfactor, greenfactor, bluefactor};
    colourjob j;
    if (!colourprepare(&j, alpha, red, green, blue, mode, factors))
        return;
    const colourfunction draw = colourfor(j.mode);
    const float dx = x2 - x1, dy = y2 - y1;
    // The longer side sets the number of steps, so neighbouring points lie at most about one pixel
    // apart and the line has no gaps.
    const int n = zt_str_floattoint(std::fabs(dx) > std::fabs(dy) ? std::fabs(dx) : std::fabs(dy));
    // Dividing by n + 1 avoids a division by zero for a line of no length, which draws one point.
    // From 0 to 10, n is 10, the step is 10 / 11 and the last point lies near 9.09, one step short
    // of the end.
    const float stepx = dx / static_cast<float>(n + 1), stepy = dy / static_cast<float>(n + 1);
    float x = x1, y = y1;
    for (int i = 0; i <= n; i++, x += stepx, y += stepy) {
        const int px = zt_str_floattoint(x), py = zt_str_floattoint(y);
        // The positions are rounded sums of floats and at() has no check of its own, so each point
        // is tested again after the clipping.
        if (px >= 0 && py >= 0 && px < w && py < h)
            draw(at(px, py), j);
    }
}

void zt_screen_drawbox(int x, int y, int width, int height, int alpha, int red, int green, int blue, int mode,
                       int alphafactor, int redfactor, int greenfactor, int bluefactor)
{
    if (ptr_tscreenbase.buffer == nullptr)
        return;
    // Added in 64 bits so that a large x and width cannot overflow.
    const int64_t x2 = static_cast<int64_t>(x) + width, y2 = static_cast<int64_t>(y) + height;
    // Taking the smaller and larger end allows negative sizes: x = 10 with width -4 covers the
    // columns 6 to 9. The bounds are then cut to the screen.
    const int64_t left = std::max<int64_t>(std::min<int64_t>(x, x2), 0);
    const int64_t right = std::min<int64_t>(std::max<int64_t>(x, x2), zt_screen_getsizex());
    const int64_t top = std::max<int64_t>(std::min<int64_t>(y, y2), 0);
    const int64_t bottom = std::min<int64_t>(std::max<int64_t>(y, y2), zt_screen_getsizey());
    const int factors[4] = {alphafactor, redfactor, greenfactor, bluefactor};
    colourjob j;
    // An area with nothing left on the screen stops here, before the colour is prepared. After
    // this test the bounds fit an int, as they lie between 0 and the screen size.
    if (left >= right || top >= bottom || !colourprepare(&j, alpha, red, green, blue, mode, factors))
        return;
    boxfor(j.mode)(j, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
}

void zt_screen_drawbitmap(int x, int y, zt_tbitmap* bitmap, int mode, int alphafactor, int redfactor, int greenfactor,
                          int bluefactor)
{
    if (bitmap == nullptr)
        return;
    // The whole picture is a block from (0, 0) with the full size, so clipping and blending are
    // left to the block function.
    zt_screen_drawbitmapblock(x, y, 0, 0, zt_bitmap_getsizex(bitmap), zt_bitmap_getsizey(bitmap), bitmap, mode,
                              alphafactor, redfactor, greenfactor, bluefactor);
}

void zt_screen_drawbitmapblock(int x, int y, int sourcex, int sourcey, int width, int height, zt_tbitmap* bitmap,
                               int mode, int alphafactor, int redfactor, int greenfactor, int bluefactor)
{
    picturejob j = {};
    const picturefunction run = preparepicture<blockloop>(&j, bitmap, mode);
    // The last two fields are the right and bottom ends, which zt_bitmap_clipblock fills in from
    // the sizes.
    zt_tbitmapblock k = {x, y, sourcex, sourcey, 0, 0};
    // The loop is tested first, so the size of a null picture is not asked for.
    if (run == nullptr || !zt_bitmap_clipblock(&k, width, height, zt_screen_getsizex(), zt_screen_getsizey(),
                                               zt_bitmap_getsizex(bitmap), zt_bitmap_getsizey(bitmap)))
        return;
    const int factors[4] = {alphafactor, redfactor, greenfactor, bluefactor};
    for (int i = 0; i < 4; i++)
        j.f[i] = zt_bitmap_blendfactor(factors[i]);
    // The clipped values are taken over, not the arguments, so that the source position matches
    // the first pixel that is really drawn.
    j.x = k.x;
    j.y = k.y;
    j.right = k.right;
    j.bottom = k.bottom;
    j.sourcex = k.sourcex;
    j.sourcey = k.sourcey;
    run(j);
}

void zt_screen_drawbitmapzoom(int x, int y, int width, int height, int sourcex, int sourcey, int sourcewidth,
                              int sourceheight, zt_tbitmap* bitmap, int mode, int alphafactor, int redfactor,
                              int greenfactor, int bluefactor)
{
    // Sizes below 1 draw nothing, so unlike a box a zoom cannot be given a negative size.
    if (width < 1 || height < 1 || sourcewidth < 1 || sourceheight < 1)
        return;
    picturejob j = {};
    const picturefunction run = preparepicture<zoomloop>(&j, bitmap, mode);
    // Both axes are set up from the full sizes and clipped only afterwards, so the scale comes
    // from the whole request and not from its visible part.
    zt_tbitmapzoomaxis ax = zt_bitmap_zoomaxis(x, width, sourcex, sourcewidth);
    zt_tbitmapzoomaxis ay = zt_bitmap_zoomaxis(y, height, sourcey, sourceheight);
    if (run == nullptr || !zt_bitmap_clipzoom(&ax, zt_screen_getsizex(), zt_bitmap_getsizex(bitmap)) ||
        !zt_bitmap_clipzoom(&ay, zt_screen_getsizey(), zt_bitmap_getsizey(bitmap)))
        return;
    // The factors are taken as given.
    const int factors[4] = {alphafactor, redfactor, greenfactor, bluefactor};
    for (int i = 0; i < 4; i++)
        j.f[i] = factors[i];
    j.x = static_cast<int>(ax.position);
    j.y = static_cast<int>(ay.position);
    j.right = static_cast<int>(ax.position + ax.size);
    j.bottom = static_cast<int>(ay.position + ay.size);
    j.stepx = ax.step;
    j.stepy = ay.step;
    // Brings the source position to the same fixed-point scale as the step; zoomrows shifts it
    // back down for each pixel.
    j.startx = ax.source * ZT_BITMAP_ZOOMONE;
    j.starty = ay.source * ZT_BITMAP_ZOOMONE;
    // The last valid index, one less than the size: a picture 64 pixels wide gives 63.
    j.lastx = zt_bitmap_getsizex(bitmap) - 1;
    j.lasty = zt_bitmap_getsizey(bitmap) - 1;
    run(j);
}

void zt_screen::drawbitmap(int x, int y, zt_bitmap* bitmap, int mode, int alphafactor, int redfactor, int greenfactor,
                           int bluefactor)
{
    // Unwraps the class object to the plain record; a null object becomes a null record, which the
    // called function ignores.
    zt_screen_drawbitmap(x, y, bitmap ? bitmap->getbaseclass() : nullptr, mode, alphafactor, redfactor, greenfactor,
                         bluefactor);
}

// ---------------------------------------------------------------------------------------------
// Script bindings: integers, pictures and buffers as pointers, names as strings, the line's
// ends as floats; each returns the operation's value or 0.

namespace {
using namespace zt_vekbindtemplates;

// The line comes from the calling wrapper, so the argument check receives the place of that
// wrapper and not of this helper.
zt_tbitmap* pictureargument(int index, int line)
{
    return static_cast<zt_tbitmap*>(zt_vek_requiredargument(index, kFile, line));
}

int zt_gscreen_ginstall() { return zt_vek_ginstallbinding(zt_screen_ginstall, kFile, __LINE__); }

int zt_gscreen_setmode()
{
    char name[ZT_VEK_ARGUMENTSTRINGSIZE];
    zt_vek_getargumentstring(4, name);
    // The name is argument 4, behind the mode index. If it is empty, zt_screen_setmode uses the
    // driver of the first mode.
    zt_screen_setmode(i(0), i(1), i(2), i(3), name);
    return 0;
}

int zt_gscreen_getcurrentmode() { return ptr_tscreenbase.currentmode; }

int zt_gscreen_flush()
{
    zt_screen_flush();
    return 0;
}

int zt_gscreen_clear()
{
    zt_screen_clear();
    return 0;
}

int zt_gscreen_insertmode()
{
    char name[ZT_VEK_ARGUMENTSTRINGSIZE];
    zt_vek_getargumentstring(6, name);
    zt_screen_insertmode(i(0), i(1), i(2), i(3), zt_vek_argumentvoid(4), zt_vek_argumentvoid(5), name);
    return 0;
}

int zt_gscreen_freemode()
{
    zt_screen_freemode();
    return 0;
}

int zt_gscreen_getnbmode() { return zt_screen_getnbmode(); }
int zt_gscreen_getmodesizex() { return zt_screen_getmodesizex(i(0)); }
int zt_gscreen_getmodesizey() { return zt_screen_getmodesizey(i(0)); }
// Bytes of a 16-bit buffer for that mode, by the same rule as zt_screen_getsize; an index outside
// the table gives 0.
int zt_gscreen_getmodesize() { return zt_screen_getmodesizex(i(0)) * zt_screen_getmodesizey(i(0)) * 2; }
int zt_gscreen_getmodebitpixel() { return zt_screen_getmodebitpixel(i(0)); }
int zt_gscreen_getmodedriverid() { return mode(i(0)) ? mode(i(0))->driverid : 0; }
void* zt_gscreen_getmodebuffer1() { return zt_screen_getmodebuffer1(i(0)); }
void* zt_gscreen_getmodebuffer2() { return zt_screen_getmodebuffer2(i(0)); }
void* zt_gscreen_getmodedrivername() { return zt_screen_getmodedrivername(i(0)); }
void* zt_gscreen_getbuffer1() { return ptr_tscreenbase.current.buffer1; }
void* zt_gscreen_getbuffer2() { return ptr_tscreenbase.current.buffer2; }

int zt_gscreen_setbuffer1()
{
    // Changes only the copy in current. The table record keeps its pointer, and the next mode
    // change overwrites this one.
    ptr_tscreenbase.current.buffer1 = zt_vek_argumentvoid(0);
    return 0;
}

int zt_gscreen_setbuffer2()
{
    ptr_tscreenbase.current.buffer2 = zt_vek_argumentvoid(0);
    return 0;
}

void* zt_gscreen_getbuffer() { return zt_screen_getbuffer(); }

int zt_gscreen_setbuffer()
{
    zt_screen_setbuffer(zt_vek_argumentvoid(0));
    return 0;
}

int zt_gscreen_getsizex() { return zt_screen_getsizex(); }
int zt_gscreen_getsizey() { return zt_screen_getsizey(); }
int zt_gscreen_getsize() { return zt_screen_getsize(); }
int zt_gscreen_getbitpixel() { return zt_screen_getbitpixel(); }

int zt_gscreen_setbitpixel()
{
    // Changes the reported depth only. Drawing goes on with 16-bit pixels, as the pixel functions
    // do not look at this value.
    ptr_tscreenbase.current.bitpixel = i(0);
    return 0;
}

int zt_gscreen_getdriverid() { return ptr_tscreenbase.current.driverid; }
void* zt_gscreen_getdrivername() { return ptr_tscreenbase.current.drivername; }

int zt_gscreen_getpixel()
{
    int c[3];
    zt_screen_getpixel(i(0), i(1), &c[0], &c[1], &c[2]);
    // The colour goes back to the script through its own arguments 2, 3 and 4, since the function
    // can return just one value.
    for (int k = 0; k < 3; k++)
        zt_vek_setargumentint(2 + k, c[k]);
    return 0;
}

// The five integers after the picture are read and ignored.
int zt_gscreen_capturebitmap()
{
    // Without a picture the call is skipped and the script still gets 0; the picture drawing
    // wrappers below do the same.
    if (zt_tbitmap* b = pictureargument(2, __LINE__))
        zt_screen_capturebitmap(i(0), i(1), b);
    return 0;
}

int zt_gscreen_drawpixel()
{
    zt_screen_drawpixel(i(0), i(1), i(2), i(3), i(4), i(5), i(6), i(7), i(8), i(9), i(10));
    return 0;
}

int zt_gscreen_drawline()
{
    // The line's ends are arguments 0 to 3 and read as floats; the integers start at 4 with alpha.
    zt_screen_drawline(zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2),
                       zt_vek_argumentfloat(3), i(4), i(5), i(6), i(7), i(8), i(9), i(10), i(11), i(12));
    return 0;
}

int zt_gscreen_drawbox()
{
    zt_screen_drawbox(i(0), i(1), i(2), i(3), i(4), i(5), i(6), i(7), i(8), i(9), i(10), i(11), i(12));
    return 0;
}

int zt_gscreen_drawbitmap()
{
    if (zt_tbitmap* b = pictureargument(2, __LINE__))
        zt_screen_drawbitmap(i(0), i(1), b, i(3), i(4), i(5), i(6), i(7));
    return 0;
}

int zt_gscreen_drawbitmapblock()
{
    if (zt_tbitmap* b = pictureargument(6, __LINE__))
        zt_screen_drawbitmapblock(i(0), i(1), i(2), i(3), i(4), i(5), b, i(7), i(8), i(9), i(10), i(11));
    return 0;
}

int zt_gscreen_drawbitmapzoom()
{
    // The picture sits between the source size and the blend mode, so the integers jump from 7 to
    // 9.
    if (zt_tbitmap* b = pictureargument(8, __LINE__))
        zt_screen_drawbitmapzoom(i(0), i(1), i(2), i(3), i(4), i(5), i(6), i(7), b, i(9), i(10), i(11), i(12), i(13));
    return 0;
}
} // namespace

int zt_screen_ginstall(zt_tvek* vekclass)
{
    // Pairs each script name with its wrapper; a new wrapper is out of reach for scripts until it
    // is listed here. Being static, the table outlives the call that registers it.
    static const zt_tvekbinding bindings[] = {
        {"zt_screen_ginstall", zt_gscreen_ginstall},
        {"zt_screen_setmode", zt_gscreen_setmode},
        {"zt_screen_getcurrentmode", zt_gscreen_getcurrentmode},
        {"zt_screen_flush", zt_gscreen_flush},
        {"zt_screen_clear", zt_gscreen_clear},
        {"zt_screen_insertmode", zt_gscreen_insertmode},
        {"zt_screen_freemode", zt_gscreen_freemode},
        {"zt_screen_getnbmode", zt_gscreen_getnbmode},
        {"zt_screen_getmodesizex", zt_gscreen_getmodesizex},
        {"zt_screen_getmodesizey", zt_gscreen_getmodesizey},
        {"zt_screen_getmodesize", zt_gscreen_getmodesize},
        {"zt_screen_getmodebitpixel", zt_gscreen_getmodebitpixel},
        {"zt_screen_getmodedriverid", zt_gscreen_getmodedriverid},
        {"zt_screen_getmodebuffer1", zt_gscreen_getmodebuffer1},
        {"zt_screen_getmodebuffer2", zt_gscreen_getmodebuffer2},
        {"zt_screen_getmodedrivername", zt_gscreen_getmodedrivername},
        {"zt_screen_getbuffer1", zt_gscreen_getbuffer1},
        {"zt_screen_setbuffer1", zt_gscreen_setbuffer1},
        {"zt_screen_getbuffer2", zt_gscreen_getbuffer2},
        {"zt_screen_setbuffer2", zt_gscreen_setbuffer2},
        {"zt_screen_getbuffer", zt_gscreen_getbuffer},
        {"zt_screen_setbuffer", zt_gscreen_setbuffer},
        {"zt_screen_getsizex", zt_gscreen_getsizex},
        {"zt_screen_getsizey", zt_gscreen_getsizey},
        {"zt_screen_getsize", zt_gscreen_getsize},
        {"zt_screen_getbitpixel", zt_gscreen_getbitpixel},
        {"zt_screen_setbitpixel", zt_gscreen_setbitpixel},
        {"zt_screen_getdriverid", zt_gscreen_getdriverid},
        {"zt_screen_getdrivername", zt_gscreen_getdrivername},
        {"zt_screen_getpixel", zt_gscreen_getpixel},
        {"zt_screen_capturebitmap", zt_gscreen_capturebitmap},
        {"zt_screen_drawpixel", zt_gscreen_drawpixel},
        {"zt_screen_drawline", zt_gscreen_drawline},
        {"zt_screen_drawbox", zt_gscreen_drawbox},
        {"zt_screen_drawbitmap", zt_gscreen_drawbitmap},
        {"zt_screen_drawbitmapblock", zt_gscreen_drawbitmapblock},
        {"zt_screen_drawbitmapzoom", zt_gscreen_drawbitmapzoom},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
