// Profiling counters: a small table of named measuring elements that the engine's modules feed
// each frame (counts, timings with the Wii driver's fast tick counter, texts). Once per frame
// the frame close derives the frame time, the frame rate and the unattributed time, and about
// every 256 milliseconds freezes the figures of that frame for display. Profiling is off after
// install; every recording call then costs one flag test.
#pragma once
#include <cstdint>

struct zt_txarray;

constexpr int ZT_PROFILE_NAMESIZE = 64;
constexpr uint32_t ZT_PROFILE_ENABLED = 1; // state flag
constexpr uint32_t ZT_PROFILE_RUNNING = 1; // element flag: a timing is running
// Milliseconds between two display refreshes.
constexpr int ZT_PROFILE_DISPLAYPERIOD = 256;

enum zt_tprofiletype : int
{
    ZT_PROFILE_TYPECOUNT = 0,
    ZT_PROFILE_TYPETIME = 1,
    ZT_PROFILE_TYPETEXT = 2,
};

// The built-in elements, by index.
enum zt_tprofileindex : int
{
    ZT_PROFILE_FASTTIMER,
    ZT_PROFILE_TIMER,
    ZT_PROFILE_FPS,
    ZT_PROFILE_NBFACEFAN,
    ZT_PROFILE_NBTRIANGLE,
    ZT_PROFILE_TRANSFORM,
    ZT_PROFILE_LIGHT,
    ZT_PROFILE_RENDER,
    ZT_PROFILE_FLUSH,
    ZT_PROFILE_NBCOLLISION,
    ZT_PROFILE_NBCOLPRIMITIVE,
    ZT_PROFILE_NBCOLFAILED,
    ZT_PROFILE_COLLISION,
    ZT_PROFILE_SHADOW,
    ZT_PROFILE_SHADOWPRIMITIVE,
    ZT_PROFILE_OTHER,
    ZT_PROFILE_SECTOR,
    ZT_PROFILE_VEKINSTRUCTIONS,
    ZT_PROFILE_SOUNDVOICES,
    ZT_PROFILE_MEMORY,
    ZT_PROFILE_CAMPOS,
    ZT_PROFILE_CAMANG,
    ZT_PROFILE_NBBUILTIN
};

struct zt_tprofileelement
{
    int32_t type; // zt_tprofiletype
    char name[ZT_PROFILE_NAMESIZE];
    uint32_t flags;                      // ZT_PROFILE_RUNNING
    int32_t value;                       // this frame's count, or its time in fast-timer ticks
    uint32_t start;                      // tick at which the running timing began
    int32_t shownvalue;                  // value frozen at the last display refresh
    char text[ZT_PROFILE_NAMESIZE];      // this frame's text
    char showntext[ZT_PROFILE_NAMESIZE]; // text frozen at the last display refresh
};

struct zt_tprofile
{
    uint32_t flags;       // ZT_PROFILE_ENABLED
    int32_t lock;         // nothing is recorded while above 0
    int32_t period;       // milliseconds since the last display refresh
    zt_txarray* elements; // plain array of zt_tprofileelement
};

extern zt_tprofile ptr_tprofile;

void zt_profile_install();
void zt_profile_uninstall();
void zt_profile_insertelement(const char* name, int type);
int zt_profile_getnamedelement(const char* name);
int zt_profile_getelementvalue(int index);
int zt_profile_getnbelement();
// The element of that index, null for a bad index.
zt_tprofileelement* zt_profile_getelement(int index);

void zt_profile_beginelementtime(int index);
void zt_profile_endelementtime(int index);
void zt_profile_addelementcount(int index, int n);
void zt_profile_setelementcount(int index, int n);
void zt_profile_setelementstring(int index, const char* text);

// The display line of one element; dst holds 512 bytes. Returns dst.
char* zt_profile_generatedisplaystring(int index, char* dst);
// The frame close, once per frame.
void zt_profile_clear();
// The overlays of the frozen figures, drawn by the drawers set with zt_profile_setdisplay (none
// by default); nothing while profiling is off or a built-in element is missing.
// The 2D overlay on the back buffer.
void zt_profile_display2d();
// The overlay inside the 3D clipping rectangle (software back end).
void zt_profile_fastdisplay3d();
// The overlay inside an open 3D frame (hardware back end).
void zt_profile_display3d();

// The drawers of the three overlays, plugged in by the shell's composition call.
struct zt_tprofiledisplay
{
    void (*display2d)();
    void (*fastdisplay3d)();
    void (*display3d)();
};
void zt_profile_setdisplay(const zt_tprofiledisplay& display);
// The script machine's instruction counter: the frame close stores count() in the element
// "Vek instructions" and then calls restart(); both or neither (null unplugs). While none is
// plugged in, no instruction is counted.
void zt_profile_setinstructioncounter(int (*count)(), void (*restart)());
// Brings the frame element's running ticks up to now; answers the ticks of the frozen frame, of
// which a time element's shown value is a share.
int32_t zt_profile_refreshframe();

void zt_profile_enable();
void zt_profile_disable();
int zt_profile_isenabled();
void zt_profile_lock();
void zt_profile_unlock();

class zt_profile
{
public:
    static void disable() { zt_profile_disable(); }
};
