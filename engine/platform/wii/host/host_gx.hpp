// Host stand-in for the console's graphics and matrix libraries. It keeps the embedded frame
// buffer (the picture the hardware draws into, 32-bit ARGB), which the driver writes pixel by
// pixel and copies into an external frame buffer (RGB565, what the video shows), clearing it as
// the hardware's copy does. Every other call only fills a state record and appends one line to a
// call journal: nothing is rasterized (the engine's software renderer draws 3D on this host).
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
};

void host_gx_init(void* fifo, uint32_t size);
const host_gx_state& host_gx_getstate();
// The journal of calls since the last clear: one line per call, "name(arguments)".
const std::vector<std::string>& host_gx_getjournal();
void host_gx_clearjournal();

// Embedded frame buffer: the render mode's width and embedded height, set by the copy source.
void host_gx_pokeargb(int x, int y, uint32_t argb);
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

// Matrices: 3 x 4 position matrices and 4 x 4 projections.
void host_mtx_identity(float matrix[3][4]);
void host_mtx_ortho(float matrix[4][4], float top, float bottom, float left, float right, float nearz, float farz);
