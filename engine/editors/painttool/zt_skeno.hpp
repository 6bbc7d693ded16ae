// The paint tool: one picture shown over the whole screen beneath a tool window with a menu bar,
// an icon bar, a palette strip and a few settings. Its whole state is one global record that
// outlives a run (the script bindings read and change it between runs); each run clears it.
//
// Every tool of the paint tool runs inside one pass of the main loop and follows the same rules:
// - picture coordinates come from zt_skeno_getmousex/getmousey, previews use the raw pointer;
// - an operation that changes the picture records an undo step first, before it asks anything;
// - drawing into the picture writes only the channels whose boxes are ticked
//   (zt_skeno_setchannelmask), and puts the saved mask back when it ends;
// - an interactive tool waits for the left button to be up, then per frame shows the view
//   (zt_skeno_display), its preview and the pointer (zt_mouse_displaydynamic); a right-button
//   press ends it;
// - previews use the brush colour's red, green, blue with alpha 255, blend mode 0, factors 255;
//   drawing into the picture uses the brush colour, the render mode and factors 255, or stamps
//   the brush picture (centred on the point) when one exists.
#pragma once
#include <cstdint>

struct zt_tbitmap;
struct zt_twbwindow;
struct zt_twinboxmenu;
struct zt_tvek;

// Option flags.
constexpr uint32_t ZT_SKENO_DRAWBAR = 1;
constexpr uint32_t ZT_SKENO_COORDINATE = 2;
constexpr uint32_t ZT_SKENO_CHANGEPALETTE = 4;
constexpr uint32_t ZT_SKENO_ALPHA = 8;
constexpr uint32_t ZT_SKENO_RED = 16;
constexpr uint32_t ZT_SKENO_GREEN = 32;
constexpr uint32_t ZT_SKENO_BLUE = 64;
constexpr uint32_t ZT_SKENO_CHANNELS = ZT_SKENO_ALPHA | ZT_SKENO_RED | ZT_SKENO_GREEN | ZT_SKENO_BLUE;

constexpr int ZT_SKENO_NBRENDER = 10; // blend modes 0 to 9 of the picture module
constexpr int ZT_SKENO_ZOOMMAX = 3;

struct zt_tskeno
{
    zt_tbitmap* windowbitmap; // client picture of the tool window
    zt_twbwindow* window;
    zt_twinboxmenu* menu;
    zt_tbitmap* bitmap;     // the picture being edited; the tool may replace it
    zt_tbitmap* brush;      // null: the tools draw pixels and one-pixel lines
    zt_tbitmap* undobitmap; // the picture before the last undo step
    char filename[512];     // the file the next "Save" writes; empty when none
    char undofilename[512];
    char name[512]; // edit buffer of "Name"
    int32_t sizex, sizey;
    int32_t bitpixel;
    int32_t zoom; // 0 to 3: the view magnifies by 2^zoom
    uint32_t flag;
    int32_t oldpalette;              // current palette index two choices ago
    int32_t lastpalette;             // current palette index one choice ago
    int32_t currentpalette;          // 0 to 255
    int32_t alpha, red, green, blue; // brush colour, 0 to 255 each
    int32_t render;                  // blend mode 0 to 9 used to draw into the picture
    char rendername[512];            // edit buffer of "Render"
    int32_t precision;               // 0 to 255: colour tolerance of the fills
    int32_t viewx, viewy;            // scroll of the view, in magnified pixels
};

extern zt_tskeno* const ptr_tskeno;

// Runs the tool on the picture (null: a new 24-bit "Skeno" picture of the screen's size) until
// the user quits, and answers the picture current then. The passed picture may have been freed
// and replaced (New picture, Load): callers continue with the answer.
zt_tbitmap* zt_skeno_main(zt_tbitmap* bitmap);
// Refreshes the window's fields from the picture, draws the view, the window, the previews and
// the palette strip.
void zt_skeno_displaywindow();
// Draws the full-screen view of the picture only.
void zt_skeno_display();
// Replaces the undo picture by a copy of the picture (and the undo file name by the file name).
void zt_skeno_recordundo();
// Exchanges picture and undo picture, and their file names; nothing without an undo picture.
void zt_skeno_undo();
// The pointer in picture coordinates.
int zt_skeno_getmousex();
int zt_skeno_getmousey();

// The zoom held within 0 to 3, a safe shift.
int zt_skeno_getzoom();
// The name of blend mode 0 to 9 ("flat" ... "gouralpha"); empty outside.
const char* zt_skeno_getrendername(int render);

// Conventions shared by the tools.
// Saves the picture module's channel-write mask, sets it from the ticked channel boxes and
// answers the saved one (to give back to zt_bitmap_setglobalflag at the end).
int zt_skeno_setchannelmask();
// Shows the view and the pointer, frame after frame, until the left button is up.
void zt_skeno_waitbuttonup();
// A rectangle chosen by two presses, previewed as four screen lines, sorted so that (x1, y1)
// is the top-left corner, in picture coordinates. 0 when a right-button press cancelled it.
int zt_skeno_selectrect(int* x1, int* y1, int* x2, int* y2);
// Draws a preview line on the screen in the brush colour (alpha 255, blend mode 0).
void zt_skeno_previewline(int x1, int y1, int x2, int y2);

// Picture files and view. zt_skeno_load is also the picture chooser of the other editors: the
// picture chosen and loaded, or null; its name becomes the file name.
zt_tbitmap* zt_skeno_load();
// Saves under the file name (a ".bak" copy of the old file first: no copy, no save), or asks one;
// 0 when written, -1 when not (no name chosen, a backup or a write that failed).
int zt_skeno_save(zt_tbitmap* bitmap);
int zt_skeno_saveas(zt_tbitmap* bitmap);
void zt_skeno_newpicture();
void zt_skeno_setsize();
void zt_skeno_changesize();
void zt_skeno_shiftview();
void zt_skeno_shiftpicture();

// Video tools and the media viewer.
void zt_skeno_createvideo();
void zt_skeno_printvideoinfo();
void zt_skeno_viewpict();
// Plays a video full screen with its sound (the audio file name may be empty); the two integers
// are not consulted, flags are the player's (4: zoomed). Answers the sound system's reset.
int zt_skeno_viewvideo(const char* filename, const char* audiofilename, int unused1, int unused2, int flags);

// Publishes the paint tool into a script class.
int zt_skeno_ginstall(zt_tvek* vekclass);
