// The 2D screen: the table of screen modes the platform registers, the current mode, and the
// 16-bit back buffer (RGB565 stored little-endian) that every 2D drawing goes into and that the
// platform presents at each flush. Drawing a pixel or a picture blends it by the blend modes of
// the picture module.
#pragma once
#include <cstdint>

struct zt_tbitmap;
struct zt_tvek;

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
    zt_tscreenmode current;
    int32_t nbmode;
    zt_tscreenmode* modes;
    uint16_t* buffer;
};

extern zt_tscreenbase ptr_tscreenbase;

void zt_screen_setmode(int width, int height, int bits, int index, const char* name);
void zt_screen_flush();
void zt_screen_clear();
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
// Channels of a pixel (red and blue 0..248, green 0..252); black outside the screen.
void zt_screen_getpixel(int x, int y, int* red, int* green, int* blue);
void zt_screen_capturebitmap(int x, int y, zt_tbitmap* bitmap);
void zt_screen_drawpixel(int x, int y, int alpha, int red, int green, int blue, int mode, int alphafactor,
                         int redfactor, int greenfactor, int bluefactor);
void zt_screen_drawbitmap(int x, int y, zt_tbitmap* bitmap, int mode, int alphafactor, int redfactor, int greenfactor,
                          int bluefactor);
void zt_screen_drawbitmapblock(int x, int y, int sourcex, int sourcey, int width, int height, zt_tbitmap* bitmap,
                               int mode, int alphafactor, int redfactor, int greenfactor, int bluefactor);

// Publishes the screen's script functions (zt_screen_<verb>) in the class, or in the plug-in
// registry for class 0.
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
};
