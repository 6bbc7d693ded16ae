// The 3D pipeline's state record, its script registration and its wrapper class. The record
// holds the clipping rectangle and depth range of the 3D view, the projection derived from them
// and the render function table through which the pipeline reaches the back end; the 3D math
// library reads the projection and the square roots here.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_eng3ddistance.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/render3d/zt_eng3dmatrix4.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/render3d/zt_eng3dtransform.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/render3d/zt_eng3dvisibility.hpp"
#include "engine/script/zt_vekbind.hpp"

struct zt_tvek;

struct zt_tmaterial3d;
struct zt_tmemarray;

// Flag word of the pipeline.
constexpr uint32_t ZT_ENG3D_CLIPPING = 1;        // the clipping rectangle is not empty
constexpr uint32_t ZT_ENG3D_WIREFRAME = 2;       // both back ends draw in wire mode
constexpr uint32_t ZT_ENG3D_SINGLECHANNEL = 4;   // multichannel off
constexpr uint32_t ZT_ENG3D_HIGHQUALITY = 8;     // the software back end may capture into materials
constexpr uint32_t ZT_ENG3D_FREEPICTURE = 16;    // a material's picture is shrunk once converted
constexpr uint32_t ZT_ENG3D_HARDWARE = 32;       // hardware back end
constexpr uint32_t ZT_ENG3D_VIEWVERTEX = 64;     // the back end takes view-space vertices
constexpr uint32_t ZT_ENG3D_BACKENDCLIP = 128;   // the back end clips and projects by itself
constexpr uint32_t ZT_ENG3D_STATICGEOM = 256;    // hardware static geometry
constexpr uint32_t ZT_ENG3D_DYNAMICGEOM = 512;   // hardware dynamic geometry

// Render modes 0 to 25: 0 null, 1 wire, 2 to 6 flat (plain, trans, add, sub, mul), 7 to 11 the
// same for gouraud, 12 to 18 map (plain, trans, add, sub, mul, binary, alpha), 19 to 25 the same
// for gouraud map.
constexpr int ZT_ENG3D_RENDERMODES = 26;
constexpr int ZT_ENG3D_CHANNELS = 4;
// Vertices of a free face or an immediate polygon, and of a clip buffer.
constexpr int ZT_ENG3D_MAXVERTEX = 256;
constexpr int ZT_ENG3D_CLIPVERTEX = 262;
constexpr int ZT_ENG3D_BUCKETS = 32767;
constexpr int ZT_ENG3D_MINFACES = 90;
// The largest far clipping depth: 32767 buckets of 256.
constexpr int ZT_ENG3D_MAXZ = 0x7FFF00;
// The used bucket range when no bucket is used.
constexpr int32_t ZT_ENG3D_NOLOWBUCKET = 0x3FFFFFFF;
constexpr int32_t ZT_ENG3D_NOHIGHBUCKET = static_cast<int32_t>(0xC0000000u);

// A point of a face, and a vertex of the clip buffers and of the free face. What the values
// hold depends on the path: for the software back end x and y are screen pixels, z is 1 / depth
// and colour and texture coordinates are premultiplied by 65536 / depth; on the view-space
// paths x, y, z are view-space coordinates, colours 0..255 and coordinates plain.
struct zt_teng3dpoint
{
    float x;
    float y;
    float z;
    float red;
    float green;
    float blue;
    float u[ZT_ENG3D_CHANNELS];
    float v[ZT_ENG3D_CHANNELS];
    zt_teng3dpoint* next;
};

// One face of the frame: up to four material channels over a chain of points.
struct zt_teng3dface
{
    uint32_t flag;
    uint16_t nbpoint;
    uint16_t nbchannel;
    uint8_t render[ZT_ENG3D_CHANNELS];
    uint8_t color[ZT_ENG3D_CHANNELS][4]; // alpha, red, green, blue
    zt_tmaterial3d* material[ZT_ENG3D_CHANNELS];
    zt_teng3dpoint* firstpoint;
    zt_teng3dface* next;
};

// The back end's operations, filled at install (the square roots also on their first use). The
// hardware column holds the platform's render3d operations, the software column the software
// renderer's, each of the same type.
struct zt_teng3drenderfunction
{
    float (*sqrt)(float);
    float (*fastsqrt)(float);
    int (*start)();
    void (*stop)();
    void (*shader)(void* material, int alpha, int mode, int twosided);
    void (*begin)(int count);
    int (*vertex)(float x, float y, float z, float red, float green, float blue, float u, float v);
    int (*end)();
    int (*drawstaticgeom)(void* geometry);
    int (*drawdynamicgeom)(void* geometry);
    int (*flush)();
    void (*clearscreen)();
};

// A row of the software renderer's span buffer: the values on the two edges that bound it.
struct zt_trenderspan
{
    float x[2];
    float w[2];
    float r[2];
    float g[2];
    float b[2];
    float u[2];
    float v[2];
};

struct zt_teng3d
{
    uint32_t installed;
    uint32_t flag;
    // Nesting count of begin3d / end3d; non-zero while a 3D frame is open.
    int32_t displaydepth;
    float weldingsize = 1.0f;
    // The 2D screen's back buffer taken at install, with its row length.
    uint16_t* screenbuffer;
    // Clipping rectangle: inclusive pixel edges and their float forms, where the right and bottom
    // ones are edge + 1.0, the exclusive edges used by all float clipping.
    int32_t xmin;
    float fxmin;
    int32_t xmax;
    float fxmax;
    int32_t ymin;
    float fymin;
    int32_t ymax;
    float fymax;
    // Far clipping depth, and as a float.
    int32_t zmax;
    float fzmax;
    // Projection centre: the integer halves of xmin + xmax and ymin + ymax.
    float centerx;
    float centery;
    uint32_t screenpitch;
    uint32_t screenwidth;
    // Screen height at install: the back buffer and the depth buffer hold this many rows.
    uint32_t screenheight;
    int32_t fov;
    // Projection scale: the view-space size of one pixel at depth 1; a view-space point
    // (x, y, z) lands at centre + (x, y) / (max(z, 1) * scale).
    float projectionscale;
    zt_teng3dface* multipass[3];
    int32_t bucketshift;
    int32_t lowbucket;
    int32_t highbucket;
    zt_teng3dface** buckets;
    // Software back end: one row per screen row, spanrows rows.
    zt_trenderspan* spanbuffer;
    int32_t spanrows;
    int32_t backgroundred;
    int32_t backgroundgreen;
    int32_t backgroundblue;
    zt_teng3drenderfunction render;
    int32_t facepoolsize;
    int32_t queuedfaces;
    zt_tmemarray* pointpool;
    uint32_t pointpoolexhausted;
    zt_tmemarray* facepool;
    uint32_t facepoolexhausted;
    // The free face (and immediate polygon) being collected: a count and the first 256 vertices
    // of clip buffer B.
    int32_t nbfreevertex;
    zt_teng3dpoint clipa[ZT_ENG3D_CLIPVERTEX];
    zt_teng3dpoint clipb[ZT_ENG3D_CLIPVERTEX];
    // The material array last loaded into the back end.
    int32_t nbloadedmaterial;
    zt_tmaterial3d* loadedmaterial;
    // Y offset of the next debug text line.
    int32_t debugtextcursor;
};

// The pipeline's one state record; all zero before the first install.
extern zt_teng3d ptr_teng3d;

// Installs the pipeline with the flag word and a face pool of facecount cells (at least 90):
// the back end is the platform's hardware when flag 32 is given and extension id 1 answers
// non-zero, else the software renderer. The result is the hardware install's, else the answer
// of extension id 1.
int zt_eng3d_install(uint32_t flags, int32_t facecount);
void zt_eng3d_uninstall();
// Set or clear flag 2; nothing when not installed or with the hardware back end.
void zt_eng3d_switchtowireframe();
void zt_eng3d_switchtozbuffer();
uint32_t zt_eng3d_getflag();
int zt_eng3d_isinstalled();
int zt_eng3d_isdisplaying();
void zt_eng3d_getbackgroundcolor(int32_t* red, int32_t* green, int32_t* blue);
void zt_eng3d_setbackgroundcolor(int32_t red, int32_t green, int32_t blue);
// Edges clamped into the screen; flag 1 says whether the rectangle is empty; zmax clamped to
// 1..8388352 chooses the bucket shift.
void zt_eng3d_setclipping(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax, int32_t zmax);
int32_t zt_eng3d_getclippingxmin();
int32_t zt_eng3d_getclippingxmax();
int32_t zt_eng3d_getclippingymin();
int32_t zt_eng3d_getclippingymax();
int32_t zt_eng3d_getclippingzmax();
int32_t zt_eng3d_getfov();
// The full vertical angle of the view, clamped to 256..3000 units.
void zt_eng3d_setfov(int32_t angle);
float zt_eng3d_getgenericfov();
// Clamped to 0..256; also written to the system field's "importer_weldingsize" (size x 256).
void zt_eng3d_setweldingsize(float size);
// Reads "importer_weldingsize" (missing: 0) back into the size first.
float zt_eng3d_getweldingsize();
// Screen pixels to the 256-unit frame of the screen and back.
float zt_eng3d_convertscreentorenderx(float value);
float zt_eng3d_convertscreentorendery(float value);
float zt_eng3d_convertrendertoscreenx(float value);
float zt_eng3d_convertrendertoscreeny(float value);
// Back-end operations picked by flag 32.
int zt_eng3d_screencapture(void* pixels, int32_t width, int32_t height);
int zt_eng3d_updatematerial(zt_tmaterial3d* material, void* pixels, int32_t width, int32_t height);
void zt_eng3d_screentomaterial(zt_tmaterial3d* material);
// The render mode as every lookup takes it: modes outside 0..25 act as 0 (null).
inline int zt_eng3d_rendermode(int mode) { return mode >= 0 && mode < ZT_ENG3D_RENDERMODES ? mode : 0; }
// Material index of the loaded array, or null outside it.
zt_tmaterial3d* zt_eng3d_getloadedmaterial(int32_t index);

// Registers the pipeline's and the whole math library's script bindings with vekclass (0: as
// global callbacks of the plug-in registry).
int zt_eng3d_ginstall(zt_tvek* vekclass);

// Bindings' write-back: values into the script variables passed as arguments first, first + 1...
void zt_eng3d_setargumentfloats(int first, std::initializer_list<float> values);
void zt_eng3d_setargumentints(int first, std::initializer_list<int32_t> values);

// Bindings' pointer arguments first, first + 1... into pointers, checked in order: the first null
// one is reported with the binding's file and line and ends the check. True when all are there.
template <typename... T>
bool zt_eng3d_requiredarguments(int first, const char* file, int line, T**... pointers)
{
    return (((*pointers = zt_vek_requiredargument<T>(first++, file, line)) != nullptr) && ...);
}

// Wrapper through which class-based code and the game reach the pipeline; every method calls
// the C function of the same verb.
class zt_eng3d
{
public:
    static float getfcos(int angle) { return zt_eng3d_getfcos(angle); }
    static float getfsin(int angle) { return zt_eng3d_getfsin(angle); }
    static int getarccos(float x) { return zt_eng3d_getarccos(x); }
    static float fastmodulo(float a, float b) { return zt_eng3d_fastmodulo(a, b); }
    static float sqrt(float x) { return zt_eng3d_sqrt(x); }
    static float fastsqrt(float x) { return zt_eng3d_fastsqrt(x); }
    static float fabsolute(float x) { return zt_eng3d_fabsolute(x); }
    static int iabsolute(int x) { return zt_eng3d_iabsolute(x); }
    static int degtoang(float degrees) { return zt_eng3d_degtoang(degrees); }
    static float angtorad(int angle) { return zt_eng3d_angtorad(angle); }
    static int radtoang(float radians) { return zt_eng3d_radtoang(radians); }
    static zt_teng3dmatrix* newmatrix() { return zt_eng3d_newmatrix(); }
    static void freematrix(zt_teng3dmatrix* matrix) { zt_eng3d_freematrix(matrix); }
    static float matrixgetcell(zt_teng3dmatrix* matrix, unsigned int index)
    {
        return zt_eng3d_matrixgetcell(matrix, index);
    }
    static void matrixcopy(zt_teng3dmatrix* source, zt_teng3dmatrix* destination)
    {
        zt_eng3d_matrixcopy(source, destination);
    }
    static void rotateymatrix(zt_teng3dmatrix* source, zt_teng3dmatrix* destination, int angle)
    {
        zt_eng3d_rotateymatrix(source, destination, angle);
    }
    static zt_teng3dmatrix* angletomatrixyzx(zt_teng3dmatrix* matrix, int ax, int ay, int az)
    {
        return zt_eng3d_angletomatrixyzx(matrix, ax, ay, az);
    }
    // The point comes first here, the angles and the results after it.
    static void rotatepoint3d(float x, float y, float z, int ax, int ay, int az, float* ox, float* oy, float* oz)
    {
        zt_eng3d_rotatepoint3d(ax, ay, az, ox, oy, oz, x, y, z);
    }
    static float getdistpoint(float x1, float y1, float z1, float x2, float y2, float z2)
    {
        return zt_eng3d_getdistpoint(x1, y1, z1, x2, y2, z2);
    }
    static float getdistpointsegment(float px, float py, float pz, float ax, float ay, float az, float bx, float by,
                                     float bz)
    {
        return zt_eng3d_getdistpointsegment(px, py, pz, ax, ay, az, bx, by, bz);
    }
    static int rotatepts2d(zt_tdrivertransform* job) { return zt_eng3d_rotatepts2d(job); }
    static int rotateblendpts2d(zt_tdrivertransform* job) { return zt_eng3d_rotateblendpts2d(job); }
    static int rotatepts2dfix(zt_tdrivertransform* job) { return zt_eng3d_rotatepts2dfix(job); }
    static int rotateblendpts2dfix(zt_tdrivertransform* job) { return zt_eng3d_rotateblendpts2dfix(job); }
    static int rotatepts3d(zt_tdrivertransform* job) { return zt_eng3d_rotatepts3d(job); }
    static int rotatepts3dfix(zt_tdrivertransform* job) { return zt_eng3d_rotatepts3dfix(job); }
    static int rotateblendpts3d(zt_tdrivertransform* job) { return zt_eng3d_rotateblendpts3d(job); }
    static int rotateblendpts3dfix(zt_tdrivertransform* job) { return zt_eng3d_rotateblendpts3dfix(job); }
    static int rotatenorm3d(zt_tdrivertransform* job) { return zt_eng3d_rotatenorm3d(job); }
    static int rotateblendnorm3d(zt_tdrivertransform* job) { return zt_eng3d_rotateblendnorm3d(job); }
    static int morph3d(zt_tdrivertransform* job) { return zt_eng3d_morph3d(job); }
};
