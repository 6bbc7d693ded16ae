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

void zt_profile_beginelementtime(int index);
void zt_profile_endelementtime(int index);
void zt_profile_addelementcount(int index, int n);
void zt_profile_setelementcount(int index, int n);
void zt_profile_setelementstring(int index, const char* text);

// The display line of one element; dst holds 512 bytes. Returns dst.
char* zt_profile_generatedisplaystring(int index, char* dst);
// The frame close, once per frame.
void zt_profile_clear();
// The 2D overlay on the back buffer: a bar for every time element's share of the frozen frame
// and the frame-time bar (40 ms across the screen).
void zt_profile_display2d();
// The same bars inside the 3D clipping rectangle, each line's text printed with the pipeline's
// debug text printer (software back end).
void zt_profile_fastdisplay3d();
// The overlay as blended sprites and text of the first font printed as 3D quads, inside an open
// 3D frame (hardware back end); nothing while no such font exists.
void zt_profile_display3d();

void zt_profile_enable();
void zt_profile_disable();
int zt_profile_isenabled();
void zt_profile_lock();
void zt_profile_unlock();

struct zt_tvek;
// Publishes the script bindings zt_profile_<verb> in the class (class 0: as plug-in callbacks).
// Answers 0.
int zt_profile_ginstall(zt_tvek* vekclass);
// Script bindings, arguments by position; all int functions returning 0 where the operation
// returns nothing, but getelementname (the element's name, or 0). generatedisplaystring takes
// the index and the address of a 512-byte buffer.
int zt_gprofile_ginstall();
int zt_gprofile_install();
int zt_gprofile_uninstall();
int zt_gprofile_insertelement();
int zt_gprofile_getnamedelement();
int zt_gprofile_getelementvalue();
int zt_gprofile_beginelementtime();
int zt_gprofile_endelementtime();
int zt_gprofile_addelementcount();
int zt_gprofile_setelementcount();
int zt_gprofile_setelementstring();
int zt_gprofile_generatedisplaystring();
int zt_gprofile_clear();
int zt_gprofile_display2d();
int zt_gprofile_fastdisplay3d();
int zt_gprofile_display3d();
int zt_gprofile_enable();
int zt_gprofile_disable();
int zt_gprofile_isenabled();
int zt_gprofile_lock();
int zt_gprofile_unlock();
int zt_gprofile_getnbelement();
void* zt_gprofile_getelementname();
int zt_gprofile_getelementtype();

class zt_profile
{
public:
    static void disable() { zt_profile_disable(); }
};
