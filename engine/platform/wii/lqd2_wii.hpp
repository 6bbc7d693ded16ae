// The Wii low-level driver: the default implementation of every platform operation
// (zt_lowdriver_<verb> serves zt_driver_<verb> when no host hook replaces it), on top of the
// stand-ins of the console's system libraries in wii/host/. One state record holds the whole
// driver; the class zt_lowdriver gathers the driver's inner steps that its parts share (frame
// flips, timer, remote reading, console events, saves, strap screens).
#pragma once
#include "engine/core/zt_driver.hpp"
#include "engine/platform/wii/host/host_gx.hpp"
#include "engine/platform/wii/host/host_pad.hpp"

#include <cstdint>

struct zt_tdrivertransform;
struct zt_tmaterial3d;
struct zt_tvek;
struct zt_texternplugin;
struct zt_tlowmemheap;
struct host_mem_heap;

// Bits of the driver's flags word.
constexpr uint32_t ZT_LOWDRIVER_RESETPENDING = 1;
constexpr uint32_t ZT_LOWDRIVER_POWERPENDING = 2;
constexpr uint32_t ZT_LOWDRIVER_HOMEBLOCKED = 4;
constexpr uint32_t ZT_LOWDRIVER_WAITRETRACE = 8;
constexpr uint32_t ZT_LOWDRIVER_INPUTFROZEN = 16;
constexpr uint32_t ZT_LOWDRIVER_HOMELOADED = 32;
constexpr uint32_t ZT_LOWDRIVER_SAVEALLOWED = 64;

constexpr int ZT_LOWDRIVER_SAMPLES = 16;
constexpr int ZT_LOWDRIVER_CHANNELS = 16;
constexpr int ZT_LOWDRIVER_HOMERESOURCES = 5;
constexpr int ZT_LOWDRIVER_FIXEDSTEP = 30;

// One sound channel: a private copy of a sound's DSP-ADPCM data playing on a hardware voice.
struct host_audio_voice;
struct zt_tlowdriversoundchannel
{
    uint32_t flags; // 0 free; 1 in use; 2 and 4 kept (4 also loops); 8 never taken; 16 paused
    int32_t frequency;
    int32_t volume; // 0..255
    int32_t pitch;  // 0..8192, 256 the sound's own speed
    int32_t pan;    // -255..255, 0 when the console's sound mode is mono
    int32_t size;
    void* buffer; // 32-byte aligned, size + 32 bytes of the MEM1 custom heap
    host_audio_voice* voice;
};

// A parameter word of the channel: an integer or a pointer, with what wrote it last. Only the
// banner texts (ids 70, 71) and the save name (id 75) leave a text in it.
struct zt_tlowdriverword
{
    int64_t value;
    void* pointer;
    bool text;
};

// Texture entry types of the hardware 3D column (the texture formats of the material's texels).
constexpr int ZT_LOWDRIVER_TEXTURENONE = 0;
constexpr int ZT_LOWDRIVER_TEXTURECMPR = 1;    // compressed, opaque
constexpr int ZT_LOWDRIVER_TEXTURERGBA8 = 9;   // 32 bits with alpha
constexpr int ZT_LOWDRIVER_TEXTURERGB565 = 10; // 16 bits, opaque
constexpr int ZT_LOWDRIVER_TEXTURERGB5A3 = 11; // 16 bits with alpha

// Render geometry: the bytes one face list's display list may take (its scratch buffer holds
// 32 more), and the vertices a dynamic face list's 16-bit indices reach.
constexpr uint32_t ZT_LOWDRIVER_DISPLAYLISTLIMIT = 0x100000;
constexpr int ZT_LOWDRIVER_DYNAMICVERTICES = 65536;

// One material's texture in the graphics library's tiled layout: the material's back-end
// handle. Texel data lies in the console's byte order, whole tiles, 32-byte aligned.
struct zt_tlowdrivertexture
{
    int32_t type;
    int32_t size; // width and height in texels; 0 without texture
    host_gx_texobj object;
    unsigned char* data;
};

// The texture entries of one uploaded material array, one per material; each upload keeps its
// own table until that array is unloaded.
struct zt_tlowdrivermaterialtable
{
    zt_tmaterial3d* materials;
    int32_t count;
    zt_tlowdrivertexture* entries;
    zt_tlowdrivermaterialtable* next;
};

// A vertex of render geometry as its face list gives it: position, colour 0..255 and texture
// coordinates in 1/256 units; for dynamic geometry also where the live values lie in the mesh
// object (the point's three floats; the face and corner colours, four bytes each with red,
// green and blue in bytes 1 to 3; the corner's u of the vertex's channel, its v four floats
// further). A null source leaves its value as loaded.
struct zt_tlowdrivergeomvertex
{
    float position[3];
    float colour[3];
    float coordinates[2];
    const float* positionsource;
    const unsigned char* facecolour;
    const unsigned char* cornercolour;
    const float* coordinatesource;
};

// A face list's back-end handle: its display list and, for dynamic geometry, one cell per
// vertex in the vertex arrays the list indexes and in the sources they are refreshed from.
struct zt_tlowdrivergeomhandle
{
    int32_t displaylistsize;
    void* displaylist;
    int32_t dynamic;
    int32_t vertices;
    float* positions;                    // 3 per vertex
    unsigned char* colours;              // red, green, blue, alpha
    float* coordinates;                  // 2 per vertex
    const float** positionsources;       // 1 per vertex
    const unsigned char** coloursources; // 2 per vertex: face colour, corner colour
    const float** coordinatesources;     // 1 per vertex
};

struct zt_tlowdriverglobal
{
    zt_texternplugin* externplugin;
    char executablename[512];
    // Frame timer (ms). The clock readings wrap at 2^32 ms, as the console's counter does.
    int32_t timermode;
    uint32_t currenttime;
    uint32_t previoustime;
    int32_t frameduration;
    float fframeduration;
    int32_t keyboardinstalled;
    int32_t fliptoggle;
    // Memory.
    host_mem_heap* mem1heap;
    void* mem1custom;
    void* mem2custom;
    zt_tlowmemheap* mem1customheap;
    zt_tlowmemheap* mem2customheap;
    void* fifo;
    host_gx_rendermode rendermode;
    void* framebuffer1;
    void* framebuffer2;
    void* audiomemory;
    // Remotes.
    host_pad_status samples[4][ZT_LOWDRIVER_SAMPLES];
    float previousacc[4][3];
    float previousnacc[4][3];
    int32_t pointer[4][2];
    int32_t losttimer[4];
    int32_t nunchuktimer[4];
    int32_t paderrorrunning;
    // Extension channel.
    void (*clearerrorcallback)();
    void (*dvderrorcallback)(int code);
    int32_t remotecount;
    int32_t nunchukcount;
    void (*inputcallback)();
    void (*paderrorcallback)(int code);
    void (*errorui)();
    int32_t resethandling;
    int32_t saveicons;
    int32_t pointeroff;
    int32_t simulateerror;
    zt_tlowdriverword worda;
    zt_tlowdriverword wordb;
    uint32_t flags;
    // Saves.
    int32_t savestatus;
    int32_t saveerror;
    void* expectedbanner;
    // HOME menu and disc checks.
    int32_t homestate;
    int32_t dvdcheck;
    void* homeresources[ZT_LOWDRIVER_HOMERESOURCES];
    void* homesoundwork;
    void* homework;
    // Sound voices: on or off, the channel table while on, and each channel's start and pause
    // times (console ticks).
    int32_t soundenabled;
    zt_tlowdriversoundchannel* soundchannel;
    uint64_t soundstart[ZT_LOWDRIVER_CHANNELS];
    uint64_t soundpause[ZT_LOWDRIVER_CHANNELS];
    // Hardware 3D: the render state of the frame (mode -1 and a null material: none), the
    // uploaded material tables, the immediate polygon being sent and the static camera.
    int32_t render3dmode;
    const void* render3dmaterial;
    int32_t render3dalpha;
    zt_tlowdrivermaterialtable* materialtables;
    int32_t polygonkind; // 0 nothing drawn, 1 wire outline, 2 triangle fan
    int32_t polygonvertices;
    int32_t polygonsent;
    float polygonfirst[6]; // x, y, z, red, green, blue
    int32_t staticcameraangle[3];
    float staticcameraposition[3];
    int32_t geomfailed; // the face list being recorded cannot be drawn
};

extern zt_tlowdriverglobal ptr_tlowdriverglobal;

class zt_lowdriver
{
public:
    static int start(int mode, void* user);
    static int screenflush2d();
    static int screenflush3d();
    static void updatetimer();
    static void readjoystick();
    static void readmouse();
    static void checkresetshutdown();
    static void checkdvderror();
    static void preloadhomemenu(int load);
    static int isextexist(int id);
    static int extgetint(int id);
    static void extsetint(int id, int value);
    static void extsetvoid(int id, void* value);
    static int memorycardload(const char* name, void** data, int* size);
    static int memorycardsave(const char* name, const void* data, int size);
    static int memorycardchecksize(int bytes, int inodes);
    static void memorycardsavebanner(int force);
    static void memorycardchecksavebanner();
    static void memorycarddeletesave(const char* name);
    static void displaysplashscreen();
    static void convertnamefromfilesystem(char* name);
    // The engine's sound channels paused and their states remembered, and the four motors off,
    // before an interruption; the channels that were playing resumed after it.
    static void pauseforinterruption(int* states);
    static void resumeafterinterruption(const int* states);
    // The sound voices' play and update.
    static int soundplay(void* sound, int volume, int pitch, int pan, int flags);
    static int soundupdate(int channel, int volume, int pitch, int pan);
    // The console's remote-library allocator: memory of the MEM2 custom heap.
    static void* wpadalloc(unsigned int size);
    static int wpadfree(void* block);
    // Hardware 3D: frame set-up, render state, texture upload, dynamic texture update and
    // screen read-back.
    static int render3dstart();
    static void render3dshader(void* material, int alpha, int mode, int extra);
    static int render3dloadmaterial(int count, void* materials);
    static int render3dupdatematerial(void* material, void* pixels, int width, int height);
    static int render3dscreencapture(void* target, int width, int height);
    // The texel data of an entry type at size x size from the texture picture's pixel bytes
    // (bytes bytes): whole tiles, texels outside the picture 0. False, with nothing written,
    // when the bytes are too few for that size.
    static bool render3dtiletexture(int type, const unsigned char* pixels, int64_t bytes, int size,
                                    unsigned char* texels);
    // Hardware 3D geometry, one face list at a time. A handle is made cleared, with vertex
    // arrays of vertices cells for dynamic geometry (null, reported, beyond 65,536 vertices).
    // Its display list is recorded into the scratch buffer: primitives of at most 65,535
    // vertices, each vertex numbered from 0 across the face list, sent whole (static) or as
    // three 16-bit indices of its cells, which it fills (dynamic); the end keeps the list in a
    // block of the MEM2 custom heap and clears the scratch buffer. A list over the scratch
    // buffer or with a refused primitive or vertex is reported and the handle keeps no list.
    static zt_tlowdrivergeomhandle* render3dnewgeomhandle(int vertices, bool dynamic);
    static void render3dfreegeomhandle(zt_tlowdrivergeomhandle* handle);
    static void render3dbeginfacelist(void* scratch);
    static void render3dgeomprimitive(int primitive, int vertices);
    static void render3dgeomvertex(zt_tlowdrivergeomhandle* handle, int number, const zt_tlowdrivergeomvertex& vertex,
                                   float alpha);
    static bool render3dendfacelist(zt_tlowdrivergeomhandle* handle, void* scratch);
    // Drawing: culling and vertex descriptor around the meshes, the object matrix of a static
    // mesh, and a face list's display list, after its dynamic arrays were refreshed (positions
    // always, colours when the object was lit and the mode is a Gouraud one, texture
    // coordinates when they changed).
    static void render3dbegingeomdraw(bool dynamic);
    static void render3dendgeomdraw(bool dynamic);
    static void render3dloadobjectmatrix(const float matrix[9], const float position[3]);
    static void render3ddrawfacelist(const zt_tlowdrivergeomhandle* handle, int mode, bool lit, bool newcoordinates);
    // A scene's static or dynamic meshes as display lists: the answer is the render geometry
    // (the scene's own, detached from it, or one of fans built for it) holding the face lists'
    // handles, drawn each frame and unloaded with its handles.
    static void* render3dloadstaticgeom(void* scene);
    static int render3dunloadstaticgeom(void* geom);
    static int render3ddrawstaticgeom(void* geom);
    static void* render3dloaddynamicgeom(void* scene);
    static int render3dunloaddynamicgeom(void* geom);
    static int render3ddrawdynamicgeom(void* geom);
};

// Driver life. The plug makes the platform operations reach this driver
// (zt_driver_setlowdriver): a program plugs it in before zt_driver_start, which installs and
// starts it; the install plugs it in first, for those that install the driver alone.
void zt_lowdriver_plug();
void zt_lowdriver_install();
int zt_lowdriver_start(int mode, void* user);
void zt_lowdriver_stop(void* user);
[[noreturn]] void zt_lowdriver_uninstall();
void* zt_lowdriver_ginstall(zt_tvek* context);
zt_texternplugin* zt_lowdriver_getexternplugin();
void zt_lowdriver_setexternplugin(zt_texternplugin* table);

int zt_lowdriver_getmachinetype();
char* zt_lowdriver_getmachinename();
void zt_lowdriver_gethardwareserial(char* out);
void zt_lowdriver_getdate(int* date, int* time);
int zt_lowdriver_isconsolemode();
float zt_lowdriver_getznearlimit();
float zt_lowdriver_getzfarlimit();
void zt_lowdriver_getexecutablefilename(char* out);

void zt_lowdriver_screensetmode(int mode);
int zt_lowdriver_readinput();
int zt_lowdriver_screenflush2d();
int zt_lowdriver_screenflush3d();
int zt_lowdriver_inkey();
int zt_lowdriver_installkeyboard();
int zt_lowdriver_uninstallkeyboard();

int zt_lowdriver_printconsol(const char* text);
int zt_lowdriver_inputconsol(const char* prompt, char* line);
int zt_lowdriver_messagebox(const char* text);

unsigned int zt_lowdriver_getfasttimer();
int zt_lowdriver_gettimer();
float zt_lowdriver_getftimer();
int zt_lowdriver_settimer();
int zt_lowdriver_resettimer();
int zt_lowdriver_sleep(int milliseconds);
float zt_lowdriver_sqrt(float x);
float zt_lowdriver_fastsqrt(float x);

void* zt_lowdriver_memalloc(unsigned int size);
int zt_lowdriver_memdealloc(void* memory);
void* zt_lowdriver_memrealloc(void* memory, unsigned int size);
int zt_lowdriver_dspfill(void* dst, int byte, int n);
int zt_lowdriver_dspmove(const void* src, void* dst, int n);
// The point transforms: the 3D pipeline's own (zt_eng3d::rotatepts2d and its sisters).
int zt_lowdriver_rotatepts2d(zt_tdrivertransform* job);
int zt_lowdriver_rotateblendpts2d(zt_tdrivertransform* job);
int zt_lowdriver_rotatepts2dfix(zt_tdrivertransform* job);
int zt_lowdriver_rotateblendpts2dfix(zt_tdrivertransform* job);
int zt_lowdriver_rotatepts3d(zt_tdrivertransform* job);
int zt_lowdriver_rotatepts3dfix(zt_tdrivertransform* job);
int zt_lowdriver_rotateblendpts3d(zt_tdrivertransform* job);
int zt_lowdriver_rotateblendpts3dfix(zt_tdrivertransform* job);
int zt_lowdriver_rotatenorm3d(zt_tdrivertransform* job);
int zt_lowdriver_rotateblendnorm3d(zt_tdrivertransform* job);
int zt_lowdriver_morph3d(zt_tdrivertransform* job);

void zt_lowdriver_convertnametofilesystem(char* name);
void zt_lowdriver_convertnamefromfilesystem(char* name);
void* zt_lowdriver_fileopen(const char* name, int mode, int* size);
int zt_lowdriver_fileread(void* file, void* buffer, int size);
int zt_lowdriver_filewrite(void* file, const void* buffer, int size);
int zt_lowdriver_fileseek(void* file, int offset, int mode);
int zt_lowdriver_filetell(void* file);
int zt_lowdriver_fileclose(void* file);
int zt_lowdriver_filekill(const char* name);
int zt_lowdriver_filerename(const char* oldname, const char* newname);
void zt_lowdriver_filediscard(void* file);
int zt_lowdriver_filesame(const char* a, const char* b);
void zt_lowdriver_filegeterror(char* reason);
void zt_lowdriver_filereadasync(void* file, void* buffer, int size);
int zt_lowdriver_fileisasyncready();
int zt_lowdriver_fileasyncstop();

void zt_lowdriver_getfirstfile(char* buffer);
void zt_lowdriver_getnextfile(char* buffer);
int zt_lowdriver_closegetfile();
void zt_lowdriver_getfirstdirectory(char* buffer);
void zt_lowdriver_getnextdirectory(char* buffer);
int zt_lowdriver_closegetdirectory();
void zt_lowdriver_getfirstvolume(char* buffer);
void zt_lowdriver_getnextvolume(char* buffer);
void zt_lowdriver_closegetvolume();
void zt_lowdriver_getcurrentdirectory(char* buffer);
int zt_lowdriver_setcurrentdirectory(const char* name);
int zt_lowdriver_setrootdirectory();
int zt_lowdriver_setparentdirectory();
int zt_lowdriver_createdirectory(const char* name);
int zt_lowdriver_deletedirectory(const char* name);
void zt_lowdriver_getcurrentvolume(char* buffer);
int zt_lowdriver_setcurrentvolume(const char* name);

int zt_lowdriver_memorycardload(const char* name, void** data, int* size);
int zt_lowdriver_memorycardsave(const char* name, const void* data, int size);

void* zt_lowdriver_openlibrary(const char* filename);
void* zt_lowdriver_getlibrary(void* library, const char* symbol);
void zt_lowdriver_closelibrary(void* library);
int zt_lowdriver_execute(const char* file, const char* arguments);
int zt_lowdriver_run(const char* file, const char* arguments);
int zt_lowdriver_threadcreate(void* routine, void* argument);
[[noreturn]] void zt_lowdriver_exception();
[[noreturn]] int zt_lowdriver_exit();
// The console's fatal stop (HOST_EXIT_PANIC on the host).
[[noreturn]] int zt_lowdriver_fatalexit();

int zt_lowdriver_issoundenabled();
int zt_lowdriver_soundinit();
int zt_lowdriver_soundreset();
int zt_lowdriver_soundplay(void* sound, int volume, int pitch, int pan, int flags);
int zt_lowdriver_soundstop(int channel);
int zt_lowdriver_soundupdate(int channel, int volume, int pitch, int pan);
void zt_lowdriver_soundpause(int channel);
int zt_lowdriver_soundresume(int channel);
void zt_lowdriver_soundmixer();
int zt_lowdriver_soundgetstate(int channel);
int zt_lowdriver_soundgetpos(int channel);
int zt_lowdriver_soundgetvolume(int channel);
int zt_lowdriver_soundgetpitch(int channel);
int zt_lowdriver_soundgetpanning(int channel);
int zt_lowdriver_soundinitdoublebuffer(void* buffer, int frequency, int stereo, int bytes, int volume, int flags);
int zt_lowdriver_soundwritedoublebuffer(void* data, int volume, int flags);
void zt_lowdriver_soundresetdoublebuffer();

void zt_lowdriver_networkinstall();
void zt_lowdriver_networkuninstall();
int zt_lowdriver_networkisenabled();
void* zt_lowdriver_networkclientconnect(const char* address);
void zt_lowdriver_networkdisconnect(void* connection);
int zt_lowdriver_networkread(void* connection, void* buffer, int size);
int zt_lowdriver_networkwrite(void* connection, void* buffer, int size);
int zt_lowdriver_networkgetstatus(void* connection);

int zt_lowdriver_render3dinstall();
void zt_lowdriver_render3duninstall();
int zt_lowdriver_render3dstart();
void zt_lowdriver_render3dstop();
void zt_lowdriver_render3dshader(void* material, int alpha, int render, int twosided);
void zt_lowdriver_render3dbegin(int mode);
int zt_lowdriver_render3dvertex(float x, float y, float z, float r, float g, float b, float u, float v);
int zt_lowdriver_render3dend();
void zt_lowdriver_render3dclearscreen();
int zt_lowdriver_render3dsetstaticcamera(int ax, int ay, int az, float x, float y, float z);
int zt_lowdriver_render3daddstaticlight(int r, int g, int b, float x, float y, float z, float radius);
void* zt_lowdriver_render3dloadstaticgeom(void* geometry);
int zt_lowdriver_render3dunloadstaticgeom(void* handle);
int zt_lowdriver_render3ddrawstaticgeom(void* handle);
void* zt_lowdriver_render3dloaddynamicgeom(void* geometry);
int zt_lowdriver_render3dunloaddynamicgeom(void* handle);
int zt_lowdriver_render3ddrawdynamicgeom(void* handle);
int zt_lowdriver_render3dloadmaterial(int count, void* materials);
int zt_lowdriver_render3dunloadmaterial(int count, void* materials);
int zt_lowdriver_render3dgettexturesize(void* material);
int zt_lowdriver_render3dscreencapture(void* target, int width, int height);
int zt_lowdriver_render3dupdatematerial(void* material, void* picture, int width, int height);
void zt_lowdriver_render3dscreentomaterial(void* material);

int zt_lowdriver_isextexist(int id);
void zt_lowdriver_extrun(int id);
int zt_lowdriver_extgetint(int id);
float zt_lowdriver_extgetfloat(int id);
void* zt_lowdriver_extgetvoid(int id);
void zt_lowdriver_extsetint(int id, int value);
void zt_lowdriver_extsetfloat(int id, float value);
void zt_lowdriver_extsetvoid(int id, void* value);

// The pad error watch of one remote: -1 when an error was reported, 0 when one is present but
// another error screen is busy, 1 when the remote is usable or its errors are ignored.
int zt_lowdriver_checkpaderror(int channel, host_pad_status* status);
void zt_lowdriver_homemenu();

// Whether the hardware 3D column answers yes (extension id 1): a host setting, off by default,
// so that the engine draws 3D with its software renderer.
void zt_lowdriver_sethardware3d(int enabled);
