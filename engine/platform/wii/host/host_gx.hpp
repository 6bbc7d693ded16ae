// Host stand-in for the console's graphics and matrix libraries. It keeps the embedded frame
// buffer (the picture the hardware draws into, 32-bit ARGB), which the driver writes pixel by
// pixel and copies into an external frame buffer (RGB565, what the video shows), clearing it as
// the hardware's copy does. Every other call only fills a state record and appends one line to a
// call journal: nothing is rasterized and no texel is read or written (the engine's software
// renderer draws 3D on this host). Texture objects point at the caller's texel data, which stays
// the caller's. Display lists are recorded as the graphics FIFO's bytes (big-endian, as the
// console's graphics processor reads them) and replayed into the journal when called.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A television render mode, as the video and graphics libraries publish them.
struct host_gx_rendermode
{
    int tvmode; // 0 NTSC, 1 PAL, 2 MPAL, 5 EURGB60
    int fbwidth;
    int efbheight;
    int xfbheight;
    int vixorigin;
    int viyorigin;
    int viwidth;
    int viheight;
    bool fieldrendering;
    bool antialias;
    uint8_t samplepattern[12][2];
    uint8_t verticalfilter[7];
};

extern const host_gx_rendermode host_gx_ntsc480progsoft;
extern const host_gx_rendermode host_gx_ntsc480intdf;
extern const host_gx_rendermode host_gx_pal528intdf;
extern const host_gx_rendermode host_gx_mpal480progsoft;
extern const host_gx_rendermode host_gx_mpal480intdf;

// Vertex attributes, how a vertex carries them, and their component layouts.
constexpr int HOST_GX_VA_POS = 9;
constexpr int HOST_GX_VA_CLR0 = 11;
constexpr int HOST_GX_VA_TEX0 = 13;
constexpr int HOST_GX_VA_COUNT = 26;
constexpr int HOST_GX_NONE = 0;
constexpr int HOST_GX_DIRECT = 1;
constexpr int HOST_GX_INDEX16 = 3;
constexpr int HOST_GX_POS_XYZ = 1;
constexpr int HOST_GX_CLR_RGBA = 1;
constexpr int HOST_GX_TEX_ST = 1;
constexpr int HOST_GX_F32 = 4;
constexpr int HOST_GX_RGBA8 = 5;

// Primitives of a begin.
constexpr int HOST_GX_TRIANGLES = 0x90;
constexpr int HOST_GX_TRIANGLESTRIP = 0x98;
constexpr int HOST_GX_TRIANGLEFAN = 0xA0;
constexpr int HOST_GX_LINESTRIP = 0xB0;

// Texture formats and maps.
constexpr int HOST_GX_TF_RGB565 = 4;
constexpr int HOST_GX_TF_RGB5A3 = 5;
constexpr int HOST_GX_TF_RGBA8 = 6;
constexpr int HOST_GX_TF_CMPR = 14;
constexpr int HOST_GX_TEXMAPS = 8;

// A texture object: where its texels lie and how they are read.
struct host_gx_texobj
{
    const void* data;
    int width;
    int height;
    int format;
    int wraps;
    int wrapt;
    int mipmap;
};

// Everything the driver sets, as last set.
struct host_gx_state
{
    bool initialised;
    float viewport[6]; // x, y, width, height, near, far
    int scissor[4];
    float dispcopyyscale;
    int copysource[4];
    int copydestination[2];
    int copyfilterantialias;
    int dispcopygamma;
    int pixelformat[2];
    int zmode[3]; // test on, function, update
    int zcomploc;
    int colorupdate;
    uint32_t copyclearcolor; // ARGB
    uint32_t copycleardepth;
    int cullmode;
    int blendmode[4];
    int currentmatrix;
    float projection[4][4];
    int projectiontype; // 0 perspective, 1 orthographic
    float positionmatrix[10][3][4];
    int vertexformat;
    int numchannels;
    int numtexgens;
    int numtevstages;
    int clipmode;
    uint32_t drawdone; // number of completed draw-done waits
    int viewportfield; // the field of the last jittered viewport, -1 for a plain one
    float zscaleoffset[2];
    float normalmatrix[10][3][3];
    int vtxdesc[HOST_GX_VA_COUNT];
    int vtxattrfmt[8][HOST_GX_VA_COUNT][3]; // components, type, fraction bits
    int chanctrl[7];                        // channel, enable, ambient, material, lights, diffuse, attenuation
    int texcoordgen[6];                     // coordinate, type, source, matrix, normalise, post matrix
    int alphacompare[5];                    // comparison 0, reference 0, operation, comparison 1, reference 1
    int tevorder[4];                        // stage, coordinate, map, colour channel
    int tevop[2];                           // stage, operation
    host_gx_texobj texmap[HOST_GX_TEXMAPS];
    int texcopysource[4];
    int texcopydestination[4]; // width, height, format, mip-map
    uint32_t pixmodesyncs;
    // The primitive begun last: its kind, vertex format, vertices announced and positions sent.
    int primitive[3];
    int primitivesent;
    // Vertex arrays of indexed attributes: the caller's data and its stride in bytes.
    const void* arraydata[HOST_GX_VA_COUNT];
    int arraystride[HOST_GX_VA_COUNT];
    bool recording; // a display list is being recorded
    uint32_t displaylistcalls;
};

void host_gx_init(void* fifo, uint32_t size);
const host_gx_state& host_gx_getstate();
// The journal of calls since the last clear: one line per call, "name(arguments)".
const std::vector<std::string>& host_gx_getjournal();
void host_gx_clearjournal();

// Embedded frame buffer: the render mode's width and embedded height, set by the copy source.
void host_gx_pokeargb(int x, int y, uint32_t argb);
// Pokes count RGB565 pixels into row y from x on, as opaque pixels of 8-bit channels (the low
// bits of each channel 0); those outside the visible part are dropped.
void host_gx_pokerow565(int x, int y, const uint16_t* pixels, int count);
uint32_t host_gx_peekargb(int x, int y);
// Copies the embedded frame buffer into an external one (RGB565, the copy destination's
// width and height); clear fills the embedded buffer with the copy-clear colour afterwards.
void host_gx_copydisp(void* destination, bool clear);

void host_gx_setviewport(float x, float y, float width, float height, float nearz, float farz);
void host_gx_setscissor(int x, int y, int width, int height);
float host_gx_getyscalefactor(int efbheight, int xfbheight);
void host_gx_setdispcopyyscale(float scale);
void host_gx_setdispcopysrc(int x, int y, int width, int height);
void host_gx_setdispcopydst(int width, int height);
void host_gx_setcopyfilter(bool antialias, const uint8_t pattern[12][2], bool verticalfilter, const uint8_t filter[7]);
void host_gx_setdispcopygamma(int gamma);
void host_gx_setpixelfmt(int format, int zformat);
void host_gx_setzmode(int enable, int function, int update);
void host_gx_setzcomploc(int beforetexture);
void host_gx_setcolorupdate(int enable);
void host_gx_setcopyclear(uint32_t argb, uint32_t depth);
void host_gx_drawdone();
void host_gx_invalidatevtxcache();
void host_gx_invalidatetexall();
void host_gx_setcullmode(int mode);
void host_gx_setblendmode(int type, int source, int destination, int op);
void host_gx_setprojection(const float matrix[4][4], int type);
void host_gx_loadposmtximm(const float matrix[3][4], int slot);
void host_gx_setcurrentmtx(int slot);
void host_gx_setvtxfmt(int format);
void host_gx_setnumchans(int count);
void host_gx_setnumtexgens(int count);
void host_gx_setnumtevstages(int count);
void host_gx_setclipmode(int mode);
void host_gx_setviewportjitter(float x, float y, float width, float height, float nearz, float farz, int field);
void host_gx_setzscaleoffset(float scale, float offset);
void host_gx_loadnrmmtximm(const float matrix[3][4], int slot);
void host_gx_clearvtxdesc();
void host_gx_setvtxdesc(int attribute, int type);
void host_gx_setvtxattrfmt(int format, int attribute, int components, int type, int fraction);
void host_gx_setchanctrl(int channel, int enable, int ambient, int material, int lights, int diffuse, int attenuation);
void host_gx_settexcoordgen2(int coordinate, int type, int source, int matrix, int normalise, int postmatrix);
void host_gx_setalphacompare(int comparison0, int reference0, int operation, int comparison1, int reference1);
void host_gx_settevorder(int stage, int coordinate, int map, int channel);
void host_gx_settevop(int stage, int operation);

// Texture objects: init describes the texels (the caller keeps them), load makes the object the
// texture of a map.
void host_gx_inittexobj(host_gx_texobj* object, const void* data, int width, int height, int format, int wraps,
                        int wrapt, int mipmap);
void host_gx_loadtexobj(const host_gx_texobj* object, int map);
// Copies of the embedded frame buffer into texture memory; journalled, no texel is written.
void host_gx_settexcopysrc(int x, int y, int width, int height);
void host_gx_settexcopydst(int width, int height, int format, int mipmap);
void host_gx_copytex(void* destination, int clear);
void host_gx_pixmodesync();

// Immediate vertices: a begin announces the primitive, then each vertex sends its position,
// colour and texture coordinate (one journal line each), and the end closes it.
void host_gx_begin(int primitive, int format, int vertices);
void host_gx_position3f32(float x, float y, float z);
void host_gx_color4u8(int red, int green, int blue, int alpha);
void host_gx_texcoord2f32(float s, float t);
void host_gx_end();

// Indexed vertices: each index sends the attribute's cell of the array set for it (positions 3
// floats, colours 4 bytes red, green, blue, alpha, texture coordinates 2 floats), journalled as
// the direct calls are. The arrays stay the caller's.
void host_gx_setarray(int attribute, const void* data, int stride);
void host_gx_position1x16(uint16_t index);
void host_gx_color1x16(uint16_t index);
void host_gx_texcoord1x16(uint16_t index);

// Display lists: between begin and end every begin and vertex is written into the caller's
// buffer instead of being sent: a command byte (primitive or vertex format), the vertex count
// (16 bits), then each vertex's attributes (floats of 4 bytes, colour bytes, 16-bit indices).
// End pads the list with no-operation bytes to a multiple of 32 and gives its size, 0 when the
// buffer was too small. A call replays the list with the vertex descriptor then set, as begin,
// vertex and end lines of the journal; a list it cannot read ends with "listerror(offset)".
void host_gx_begindisplaylist(void* buffer, uint32_t size);
uint32_t host_gx_enddisplaylist();
void host_gx_calldisplaylist(const void* list, uint32_t size);

// Matrices: 3 x 4 position matrices and 4 x 4 projections.
void host_mtx_identity(float matrix[3][4]);
void host_mtx_ortho(float matrix[4][4], float top, float bottom, float left, float right, float nearz, float farz);
// A perspective projection: vertical field of view in degrees, width over height, near and far
// planes; depth maps to -w .. 0 as the graphics library's clipping expects.
void host_mtx_perspective(float matrix[4][4], float fovy, float aspect, float nearz, float farz);
