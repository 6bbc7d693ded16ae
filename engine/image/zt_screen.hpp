// The 2D screen: the table of screen modes the platform registers, the current mode, and the
// 16-bit back buffer (RGB565 stored little-endian, rows of width pixels) that every 2D drawing
// goes into and that the platform presents at each flush. The back buffer belongs to the
// platform, which installs one sized for each selected mode. Pixels, lines, boxes and pictures
// (whole, in blocks, scaled) are blended into it by the blend modes of the picture module;
// reading a pixel gives red and blue 0..248, green 0..252.
#pragma once
#include <cstdint>

struct zt_tbitmap;
struct zt_tvek;
class zt_bitmap;

struct zt_tscreenmode
{
    char drivername[512];
    int32_t width;
    int32_t height;
    int32_t bitpixel;
    void* buffer1;
    void* buffer2;
    int32_t driverid;
};

struct zt_tscreenbase
{
    int32_t currentmode;
    zt_tscreenmode current; // copy of the selected entry, valid after the table is freed
    int32_t nbmode;
    zt_tscreenmode* modes;
    uint16_t* buffer;
    // Grows each time the back buffer's picture is replaced (cleared, or another buffer
    // installed): what was read from the buffer before belongs to a picture that is gone.
    uint32_t replacecount;
};

extern zt_tscreenbase ptr_tscreenbase;

// Selects mode index when it is one, else the first mode of that size, depth and driver name
// (empty: the first mode's driver), else the nearest size of that driver (16, 15, 32, 24 bits
// first among equals), else mode 0; the platform then installs a back buffer for it.
void zt_screen_setmode(int width, int height, int bits, int index, const char* name);
// Plugs in what runs after every mode selection (the mouse resets its clipping to the new
// size); the shell's composition call plugs it in, null unplugs it.
void zt_screen_setmodelistener(void (*listener)());
void zt_screen_flush();
void zt_screen_clear();
// Appends a mode unless an equal one is registered.
void zt_screen_insertmode(int width, int height, int bits, int driverid, void* buffer1, void* buffer2,
                          const char* name);
void zt_screen_freemode();
int zt_screen_getnbmode();
int zt_screen_getmodesizex(int index);
int zt_screen_getmodesizey(int index);
int zt_screen_getmodebitpixel(int index);
void* zt_screen_getmodebuffer1(int index);
void* zt_screen_getmodebuffer2(int index);
char* zt_screen_getmodedrivername(int index);
void* zt_screen_getbuffer();
void zt_screen_setbuffer(void* buffer);
int zt_screen_getsizex();
int zt_screen_getsizey();
int zt_screen_getsize();
int zt_screen_getbitpixel();
// Channels of a pixel; black outside the screen.
void zt_screen_getpixel(int x, int y, int* red, int* green, int* blue);
// Copies the screen area at (x, y) of the picture's size into the picture, black outside.
void zt_screen_capturebitmap(int x, int y, zt_tbitmap* bitmap);

// Drawing. Colours and factors are clamped to 0..255 and factors follow the blend factor rule
// (the scaled block takes its factors as given); a mode outside 0..9 draws the plain colour in
// drawpixel and nothing elsewhere. Everything is clipped to the screen; without a back buffer
// nothing is drawn.
void zt_screen_drawpixel(int x, int y, int alpha, int red, int green, int blue, int mode, int alphafactor,
                         int redfactor, int greenfactor, int bluefactor);
// n + 1 points from (x1, y1) towards (x2, y2), n the longer side; ends that are not finite
// draw nothing.
void zt_screen_drawline(float x1, float y1, float x2, float y2, int alpha, int red, int green, int blue, int mode,
                        int alphafactor, int redfactor, int greenfactor, int bluefactor);
// The box from (x, y) to (x + width, y + height), right and bottom edges excluded.
void zt_screen_drawbox(int x, int y, int width, int height, int alpha, int red, int green, int blue, int mode,
                       int alphafactor, int redfactor, int greenfactor, int bluefactor);
void zt_screen_drawbitmap(int x, int y, zt_tbitmap* bitmap, int mode, int alphafactor, int redfactor, int greenfactor,
                          int bluefactor);
void zt_screen_drawbitmapblock(int x, int y, int sourcex, int sourcey, int width, int height, zt_tbitmap* bitmap,
                               int mode, int alphafactor, int redfactor, int greenfactor, int bluefactor);
// The source block scaled to (x, y, width, height), nearest sample; samples past the picture's
// edge hold its last column or row.
void zt_screen_drawbitmapzoom(int x, int y, int width, int height, int sourcex, int sourcey, int sourcewidth,
                              int sourceheight, zt_tbitmap* bitmap, int mode, int alphafactor, int redfactor,
                              int greenfactor, int bluefactor);

// Publishes the 37 script bindings of the screen in the class (class 0: as plug-in callbacks).
int zt_screen_ginstall(zt_tvek* vekclass);

class zt_screen
{
public:
    static void setmode(int width, int height, int bits, int index, char* name)
    {
        zt_screen_setmode(width, height, bits, index, name);
    }
    static void flush() { zt_screen_flush(); }
    static void clear() { zt_screen_clear(); }
    static void insertmode(int width, int height, int bits, int driverid, void* buffer1, void* buffer2, char* name)
    {
        zt_screen_insertmode(width, height, bits, driverid, buffer1, buffer2, name);
    }
    static void freemode() { zt_screen_freemode(); }
    static void* getmodebuffer1(int index) { return zt_screen_getmodebuffer1(index); }
    static void* getmodebuffer2(int index) { return zt_screen_getmodebuffer2(index); }
    static void* getbuffer() { return zt_screen_getbuffer(); }
    static void setbuffer(void* buffer) { zt_screen_setbuffer(buffer); }
    static int getsizex() { return zt_screen_getsizex(); }
    static int getsizey() { return zt_screen_getsizey(); }
    static void drawbitmap(int x, int y, zt_bitmap* bitmap, int mode, int alphafactor, int redfactor, int greenfactor,
                           int bluefactor);
};
