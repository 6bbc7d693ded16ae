#include "engine/image/zt_screen.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/zt_driver.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/script/zt_vekbind.hpp"

zt_tscreenbase ptr_tscreenbase;

namespace {
constexpr const char kFile[] = "zt_screen.cpp";
constexpr int kLargest = 2147483647;

zt_tscreenmode* mode(int index)
{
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
    return false;
}

int choose(int width, int height, int bits, int index, const char* name)
{
    auto& s = ptr_tscreenbase;
    if (index >= 0 && index < s.nbmode)
        return index;
    for (int i = 0; i < s.nbmode; i++) {
        const zt_tscreenmode& m = s.modes[i];
        if (m.width == width && m.height == height && m.bitpixel == bits && samename(m.drivername, name))
            return i;
    }
    int best = 0, bestdistance = kLargest, bestdepth = 0;
    for (int i = 0; i < s.nbmode; i++) {
        const zt_tscreenmode& m = s.modes[i];
        if (!samename(m.drivername, name))
            continue;
        uint32_t dx = static_cast<uint32_t>(width - m.width);
        uint32_t dy = static_cast<uint32_t>(height - m.height);
        int d = static_cast<int>(dx * dx + dy * dy);
        if (d < bestdistance || (d == bestdistance && betterdepth(bestdepth, m.bitpixel))) {
            best = i;
            bestdistance = d;
            bestdepth = m.bitpixel;
        }
    }
    return best;
}

uint16_t* at(int x, int y) { return ptr_tscreenbase.buffer + y * ptr_tscreenbase.current.width + x; }

void decode(uint16_t v, int* c)
{
    c[0] = (v >> 11) << 3;
    c[1] = ((v >> 5) & 63) << 2;
    c[2] = (v & 31) << 3;
}

uint16_t encode(const int* c)
{
    return static_cast<uint16_t>((c[0] & 0xF8) << 8 | (c[1] & 0xFC) << 3 | (c[2] & 0xFF) >> 3);
}

int clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

bool inside(int x, int y) { return x >= 0 && y >= 0 && x < zt_screen_getsizex() && y < zt_screen_getsizey(); }

// Source channels of a picture pixel, its alpha, and whether the picture has alpha.
void source(zt_tbitmap* b, int x, int y, int* c, int* alpha)
{
    const unsigned char* p = static_cast<const unsigned char*>(zt_bitmap_getpicture(b)) +
                             (y * zt_bitmap_getsizex(b) + x) * (zt_bitmap_getbitpixel(b) / 8);
    const auto* palette = static_cast<const unsigned char*>(zt_bitmap_getptrpalette(b));
    switch (zt_bitmap_getbitpixel(b)) {
    case 8:
        *alpha = palette[p[0] * 4];
        for (int k = 0; k < 3; k++)
            c[k] = palette[p[0] * 4 + 1 + k];
        break;
    case 16:
        *alpha = 255;
        decode(static_cast<uint16_t>(p[0] | p[1] << 8), c);
        break;
    case 24:
        *alpha = 255;
        for (int k = 0; k < 3; k++)
            c[k] = p[k];
        break;
    default:
        *alpha = p[0];
        for (int k = 0; k < 3; k++)
            c[k] = p[k + 1];
        break;
    }
}

void blendinto(int x, int y, const int* s, int alpha, int mode, const int* f, int w)
{
    if ((mode == 6 || mode == 7) && alpha < 128)
        return;
    int d[3];
    decode(*at(x, y), d);
    int c[3];
    for (int k = 0; k < 3; k++)
        c[k] = zt_bitmap_blendchannel(mode, s[k], d[k], f[k + 1], w);
    *at(x, y) = encode(c);
}
} // namespace

void zt_screen_setmode(int width, int height, int bits, int index, const char* name)
{
    auto& s = ptr_tscreenbase;
    if (s.nbmode == 0)
        return;
    const char* wanted = name != nullptr && name[0] != 0 ? name : s.modes[0].drivername;
    int chosen = choose(width, height, bits, index, wanted);
    s.current = s.modes[chosen];
    zt_driver_screensetmode(chosen);
    s.currentmode = chosen;
    zt_mouse_resetclipping();
}

void zt_screen_flush() { zt_driver_screenflush2d(); }

void zt_screen_clear()
{
    if (ptr_tscreenbase.buffer != nullptr)
        zt_dsp_fill(ptr_tscreenbase.buffer, 0, zt_screen_getsize());
}

void zt_screen_insertmode(int width, int height, int bits, int driverid, void* buffer1, void* buffer2, const char* name)
{
    auto& s = ptr_tscreenbase;
    for (int i = 0; i < s.nbmode; i++) {
        const zt_tscreenmode& m = s.modes[i];
        if (m.width == width && m.height == height && m.bitpixel == bits && m.driverid == driverid &&
            m.buffer1 == buffer1 && m.buffer2 == buffer2 && samename(m.drivername, name ? name : ""))
            return;
    }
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
void zt_screen_setbuffer(void* buffer) { ptr_tscreenbase.buffer = static_cast<uint16_t*>(buffer); }
int zt_screen_getsizex() { return ptr_tscreenbase.current.width; }
int zt_screen_getsizey() { return ptr_tscreenbase.current.height; }
int zt_screen_getsize() { return zt_screen_getsizex() * zt_screen_getsizey() * 2; }
int zt_screen_getbitpixel() { return ptr_tscreenbase.current.bitpixel; }

void zt_screen_getpixel(int x, int y, int* red, int* green, int* blue)
{
    int c[3] = {0, 0, 0};
    if (inside(x, y) && ptr_tscreenbase.buffer != nullptr)
        decode(*at(x, y), c);
    *red = c[0];
    *green = c[1];
    *blue = c[2];
}

void zt_screen_capturebitmap(int x, int y, zt_tbitmap* bitmap)
{
    if (bitmap == nullptr)
        return;
    for (int r = 0; r < zt_bitmap_getsizey(bitmap); r++)
        for (int c = 0; c < zt_bitmap_getsizex(bitmap); c++) {
            int red = 0, green = 0, blue = 0;
            bool within = static_cast<unsigned>(x + c) < static_cast<unsigned>(zt_screen_getsizex()) &&
                          static_cast<unsigned>(y + r) < static_cast<unsigned>(zt_screen_getsizey());
            if (within)
                zt_screen_getpixel(x + c, y + r, &red, &green, &blue);
            zt_bitmap_drawpixel(bitmap, c, r, 255, red, green, blue, 0, 255, 255, 255, 255);
        }
}

void zt_screen_drawpixel(int x, int y, int alpha, int red, int green, int blue, int mode, int alphafactor,
                         int redfactor, int greenfactor, int bluefactor)
{
    if (!inside(x, y) || ptr_tscreenbase.buffer == nullptr)
        return;
    int s[3] = {clamp255(red), clamp255(green), clamp255(blue)};
    int a = clamp255(alpha);
    int f[4] = {zt_bitmap_blendfactor(alphafactor), zt_bitmap_blendfactor(redfactor),
                zt_bitmap_blendfactor(greenfactor), zt_bitmap_blendfactor(bluefactor)};
    if (static_cast<unsigned>(mode) > 9)
        mode = 0;
    blendinto(x, y, s, a, mode, f, zt_bitmap_blendweight(f[0], a));
}

void zt_screen_drawbitmap(int x, int y, zt_tbitmap* bitmap, int mode, int alphafactor, int redfactor, int greenfactor,
                          int bluefactor)
{
    if (bitmap == nullptr)
        return;
    zt_screen_drawbitmapblock(x, y, 0, 0, zt_bitmap_getsizex(bitmap), zt_bitmap_getsizey(bitmap), bitmap, mode,
                              alphafactor, redfactor, greenfactor, bluefactor);
}

void zt_screen_drawbitmapblock(int x, int y, int sourcex, int sourcey, int width, int height, zt_tbitmap* bitmap,
                               int mode, int alphafactor, int redfactor, int greenfactor, int bluefactor)
{
    if (bitmap == nullptr || ptr_tscreenbase.buffer == nullptr)
        return;
    int f[4] = {zt_bitmap_blendfactor(alphafactor), zt_bitmap_blendfactor(redfactor),
                zt_bitmap_blendfactor(greenfactor), zt_bitmap_blendfactor(bluefactor)};
    zt_bitmap_crunch(bitmap, 0);
    int bits = zt_bitmap_getbitpixel(bitmap);
    if (static_cast<unsigned>(mode) > 9 || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return;
    int screenw = zt_screen_getsizex(), screenh = zt_screen_getsizey();
    int pw = zt_bitmap_getsizex(bitmap), ph = zt_bitmap_getsizey(bitmap);
    int right = x + width, bottom = y + height;
    if (x < 0) {
        sourcex -= x;
        x = 0;
    }
    if (right > screenw)
        right = screenw;
    if (y < 0) {
        sourcey -= y;
        y = 0;
    }
    if (bottom > screenh)
        bottom = screenh;
    if (sourcex >= pw || sourcey >= ph)
        return;
    if (sourcex < 0) {
        x -= sourcex;
        sourcex = 0;
    }
    if (right > x + (pw - sourcex))
        right = x + (pw - sourcex);
    if (sourcey < 0) {
        y -= sourcey;
        sourcey = 0;
    }
    if (bottom > y + (ph - sourcey))
        bottom = y + (ph - sourcey);
    bool alpha = bits == 8 || bits == 32;
    for (int py = y; py < bottom; py++)
        for (int px = x; px < right; px++) {
            int s[3], a = 255;
            source(bitmap, sourcex + px - x, sourcey + py - y, s, &a);
            int w = alpha ? zt_bitmap_blendweight(f[0], a) : f[0];
            blendinto(px, py, s, alpha ? a : 255, mode, f, w);
        }
}

// ---------------------------------------------------------------------------------------------
// Script bindings: arguments in declaration order. The drawing of lines, boxes and zoomed
// blocks joins them with the rest of the 2D drawing.
namespace {
int arg(int index) { return zt_vek_argumentint(index); }

template <void (*function)()>
int noresult()
{
    function();
    return 0;
}

int zt_gscreen_ginstall() { return zt_vek_ginstallbinding(zt_screen_ginstall, kFile, __LINE__); }

int zt_gscreen_setmode()
{
    char name[ZT_STR_SIZE];
    zt_vek_getargumentstring(4, name);
    zt_screen_setmode(arg(0), arg(1), arg(2), arg(3), name);
    return 0;
}

int zt_gscreen_insertmode()
{
    char name[ZT_STR_SIZE];
    zt_vek_getargumentstring(6, name);
    zt_screen_insertmode(arg(0), arg(1), arg(2), arg(3), zt_vek_argumentvoid(4), zt_vek_argumentvoid(5), name);
    return 0;
}

int zt_gscreen_getcurrentmode() { return ptr_tscreenbase.currentmode; }
int zt_gscreen_getmodesizex() { return zt_screen_getmodesizex(arg(0)); }
int zt_gscreen_getmodesizey() { return zt_screen_getmodesizey(arg(0)); }
int zt_gscreen_getmodebitpixel() { return zt_screen_getmodebitpixel(arg(0)); }
void* zt_gscreen_getmodebuffer1() { return zt_screen_getmodebuffer1(arg(0)); }
void* zt_gscreen_getmodebuffer2() { return zt_screen_getmodebuffer2(arg(0)); }
void* zt_gscreen_getmodedrivername() { return zt_screen_getmodedrivername(arg(0)); }
void* zt_gscreen_getbuffer1() { return ptr_tscreenbase.current.buffer1; }
void* zt_gscreen_getbuffer2() { return ptr_tscreenbase.current.buffer2; }
int zt_gscreen_getdriverid() { return ptr_tscreenbase.current.driverid; }
void* zt_gscreen_getdrivername() { return ptr_tscreenbase.current.drivername; }

int zt_gscreen_getmodesize()
{
    const zt_tscreenmode* m = mode(arg(0));
    return m != nullptr ? m->width * m->height * 2 : 0;
}

int zt_gscreen_getmodedriverid()
{
    const zt_tscreenmode* m = mode(arg(0));
    return m != nullptr ? m->driverid : 0;
}

int zt_gscreen_setbuffer1()
{
    ptr_tscreenbase.current.buffer1 = zt_vek_argumentvoid(0);
    return 0;
}

int zt_gscreen_setbuffer2()
{
    ptr_tscreenbase.current.buffer2 = zt_vek_argumentvoid(0);
    return 0;
}

int zt_gscreen_setbuffer()
{
    zt_screen_setbuffer(zt_vek_argumentvoid(0));
    return 0;
}

int zt_gscreen_setbitpixel()
{
    ptr_tscreenbase.current.bitpixel = arg(0);
    return 0;
}

// The channels go to the script's int variables whose addresses it passes.
int zt_gscreen_getpixel()
{
    int channel[3];
    zt_screen_getpixel(arg(0), arg(1), &channel[0], &channel[1], &channel[2]);
    for (int i = 0; i < 3; i++)
        if (auto* out = static_cast<int*>(zt_vek_argumentvoid(2 + i)))
            *out = channel[i];
    return 0;
}

zt_tbitmap* picture(int index, int line)
{
    return static_cast<zt_tbitmap*>(zt_vek_requiredargument(index, kFile, line));
}

int zt_gscreen_capturebitmap()
{
    if (zt_tbitmap* b = picture(2, __LINE__))
        zt_screen_capturebitmap(arg(0), arg(1), b);
    return 0;
}

int zt_gscreen_drawpixel()
{
    zt_screen_drawpixel(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), arg(6), arg(7), arg(8), arg(9), arg(10));
    return 0;
}

int zt_gscreen_drawbitmap()
{
    if (zt_tbitmap* b = picture(2, __LINE__))
        zt_screen_drawbitmap(arg(0), arg(1), b, arg(3), arg(4), arg(5), arg(6), arg(7));
    return 0;
}

int zt_gscreen_drawbitmapblock()
{
    if (zt_tbitmap* b = picture(6, __LINE__))
        zt_screen_drawbitmapblock(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5), b, arg(7), arg(8), arg(9), arg(10),
                                  arg(11));
    return 0;
}
} // namespace

int zt_screen_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_screen_ginstall", zt_gscreen_ginstall},
        {"zt_screen_setmode", zt_gscreen_setmode},
        {"zt_screen_getcurrentmode", zt_gscreen_getcurrentmode},
        {"zt_screen_flush", noresult<zt_screen_flush>},
        {"zt_screen_clear", noresult<zt_screen_clear>},
        {"zt_screen_insertmode", zt_gscreen_insertmode},
        {"zt_screen_freemode", noresult<zt_screen_freemode>},
        {"zt_screen_getnbmode", zt_screen_getnbmode},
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
        {"zt_screen_getbuffer", zt_screen_getbuffer},
        {"zt_screen_setbuffer", zt_gscreen_setbuffer},
        {"zt_screen_getsizex", zt_screen_getsizex},
        {"zt_screen_getsizey", zt_screen_getsizey},
        {"zt_screen_getsize", zt_screen_getsize},
        {"zt_screen_getbitpixel", zt_screen_getbitpixel},
        {"zt_screen_setbitpixel", zt_gscreen_setbitpixel},
        {"zt_screen_getdriverid", zt_gscreen_getdriverid},
        {"zt_screen_getdrivername", zt_gscreen_getdrivername},
        {"zt_screen_getpixel", zt_gscreen_getpixel},
        {"zt_screen_capturebitmap", zt_gscreen_capturebitmap},
        {"zt_screen_drawpixel", zt_gscreen_drawpixel},
        {"zt_screen_drawbitmap", zt_gscreen_drawbitmap},
        {"zt_screen_drawbitmapblock", zt_gscreen_drawbitmapblock},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
