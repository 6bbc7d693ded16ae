// Platform operations: the one road from the engine to the machine. Each operation first looks
// for a host hook registered in the plug-in registry under its name followed by "cb" and runs
// it (arguments in the registry's parameter slots, argument i in slot i), and otherwise calls
// the low-level driver's function of the same verb through the low-driver table (the Wii
// driver's zt_lowdriver_<verb>). Operations that take a file, directory or program name convert
// it to the platform's form first; those that hand a name back convert it from that form
// afterwards.
#pragma once
#include "engine/core/zt_plugin.hpp"

struct zt_tdrivertransform;
struct zt_texternplugin;
struct zt_tvek;

// Extension ids of the driver channel.
enum zt_driverext : int
{
    zt_driverext_hardware3d = 1,
    zt_driverext_capability2 = 2,
    zt_driverext_capability3 = 3,
    zt_driverext_staticgeom = 4,
    zt_driverext_capability5 = 5,
    zt_driverext_dynamicgeom = 6,
    zt_driverext_pointerx0 = 42,
    zt_driverext_pointery0 = 43,
    zt_driverext_pointerx3 = 48,
    zt_driverext_pointery3 = 49,
    zt_driverext_remotesamples0 = 50,
    zt_driverext_remotesamples3 = 53,
    zt_driverext_motoron = 54,
    zt_driverext_motoroff = 55,
    zt_driverext_mem1heap = 56,
    zt_driverext_mem2heap = 57,
    zt_driverext_clearerrorcallback = 58,
    zt_driverext_dvderrorcallback = 59,
    zt_driverext_inputenable = 60,
    zt_driverext_remotecount = 61,
    zt_driverext_nunchukcount = 62,
    zt_driverext_inputcallback = 63,
    zt_driverext_paderrorcallback = 64,
    zt_driverext_savestatus = 65,
    zt_driverext_saveerror = 66,
    zt_driverext_errorui = 67,
    zt_driverext_checkinodes = 68,
    zt_driverext_checkbytes = 69,
    zt_driverext_bannertitle = 70,
    zt_driverext_bannersubtitle = 71,
    zt_driverext_bannericons = 72,
    zt_driverext_writebanner = 73,
    zt_driverext_checkbanner = 74,
    zt_driverext_deletesave = 75,
    zt_driverext_datamanager = 76,
    zt_driverext_language = 77,
    zt_driverext_resethandling = 78,
    zt_driverext_homemenuenable = 79,
    zt_driverext_saveallowed = 80,
    zt_driverext_preloadhomemenu = 81,
    zt_driverext_pointeroff = 82,
    zt_driverext_strapscreens = 83,
    zt_driverext_waitretrace = 85,
    zt_driverext_simulateerror = 86,
};

// The low-driver table: what the operations call above the core, filled by the low-level driver
// when it is plugged in (the Wii driver's zt_lowdriver_plug, which its install runs first): one
// function per verb, then the packer of the save container (the engine's crunch).
struct zt_tlowdriver
{
    void (*install)();
    int (*start)(int mode, void* user);
    void (*stop)(void* user);
    void (*uninstall)();
    void* (*ginstall)(zt_tvek* context);
    zt_texternplugin* (*getexternplugin)();
    void (*setexternplugin)(zt_texternplugin* table);

    int (*getmachinetype)();
    char* (*getmachinename)();
    void (*gethardwareserial)(char* out);
    void (*getdate)(int* date, int* time);
    int (*isconsolemode)();
    float (*getznearlimit)();
    float (*getzfarlimit)();
    void (*getexecutablefilename)(char* out);

    void (*screensetmode)(int mode);
    int (*readinput)();
    int (*screenflush2d)();
    int (*screenflush3d)();
    int (*inkey)();
    int (*installkeyboard)();
    int (*uninstallkeyboard)();

    int (*printconsol)(const char* text);
    int (*inputconsol)(const char* prompt, char* line);
    int (*messagebox)(const char* text);

    unsigned int (*getfasttimer)();
    int (*gettimer)();
    float (*getftimer)();
    int (*settimer)();
    int (*resettimer)();
    int (*sleep)(int milliseconds);
    float (*sqrt)(float x);
    float (*fastsqrt)(float x);

    void* (*memalloc)(unsigned int size);
    int (*memdealloc)(void* memory);
    void* (*memrealloc)(void* memory, unsigned int size);
    int (*dspfill)(void* dst, int byte, int n);
    int (*dspmove)(const void* src, void* dst, int n);
    // The point transforms: the 3D pipeline's own (zt_eng3d::rotatepts2d and its sisters).
    int (*rotatepts2d)(zt_tdrivertransform* job);
    int (*rotateblendpts2d)(zt_tdrivertransform* job);
    int (*rotatepts2dfix)(zt_tdrivertransform* job);
    int (*rotateblendpts2dfix)(zt_tdrivertransform* job);
    int (*rotatepts3d)(zt_tdrivertransform* job);
    int (*rotatepts3dfix)(zt_tdrivertransform* job);
    int (*rotateblendpts3d)(zt_tdrivertransform* job);
    int (*rotateblendpts3dfix)(zt_tdrivertransform* job);
    int (*rotatenorm3d)(zt_tdrivertransform* job);
    int (*rotateblendnorm3d)(zt_tdrivertransform* job);
    int (*morph3d)(zt_tdrivertransform* job);

    void (*convertnametofilesystem)(char* name);
    void (*convertnamefromfilesystem)(char* name);
    void* (*fileopen)(const char* name, int mode, int* size);
    int (*fileread)(void* file, void* buffer, int size);
    int (*filewrite)(void* file, const void* buffer, int size);
    int (*fileseek)(void* file, int offset, int mode);
    int (*filetell)(void* file);
    int (*fileclose)(void* file);
    int (*filekill)(const char* name);
    int (*filerename)(const char* oldname, const char* newname);
    void (*filediscard)(void* file);
    int (*filesame)(const char* a, const char* b);
    void (*filegeterror)(char* reason);
    void (*filereadasync)(void* file, void* buffer, int size);
    int (*fileisasyncready)();
    int (*fileasyncstop)();

    void (*getfirstfile)(char* buffer);
    void (*getnextfile)(char* buffer);
    int (*closegetfile)();
    void (*getfirstdirectory)(char* buffer);
    void (*getnextdirectory)(char* buffer);
    int (*closegetdirectory)();
    void (*getfirstvolume)(char* buffer);
    void (*getnextvolume)(char* buffer);
    void (*closegetvolume)();
    void (*getcurrentdirectory)(char* buffer);
    int (*setcurrentdirectory)(const char* name);
    int (*setrootdirectory)();
    int (*setparentdirectory)();
    int (*createdirectory)(const char* name);
    int (*deletedirectory)(const char* name);
    void (*getcurrentvolume)(char* buffer);
    int (*setcurrentvolume)(const char* name);

    int (*memorycardload)(const char* name, void** data, int* size);
    int (*memorycardsave)(const char* name, const void* data, int size);

    void* (*openlibrary)(const char* filename);
    void* (*getlibrary)(void* library, const char* symbol);
    void (*closelibrary)(void* library);
    int (*execute)(const char* file, const char* arguments);
    int (*run)(const char* file, const char* arguments);
    int (*threadcreate)(void* routine, void* argument);
    void (*exception)();
    int (*exit)();
    // The console's fatal stop (HOST_EXIT_PANIC on the host).
    int (*fatalexit)();

    int (*issoundenabled)();
    int (*soundinit)();
    int (*soundreset)();
    int (*soundplay)(void* sound, int volume, int pitch, int pan, int flags);
    int (*soundstop)(int channel);
    int (*soundupdate)(int channel, int volume, int pitch, int pan);
    void (*soundpause)(int channel);
    int (*soundresume)(int channel);
    void (*soundmixer)();
    int (*soundgetstate)(int channel);
    int (*soundgetpos)(int channel);
    int (*soundgetvolume)(int channel);
    int (*soundgetpitch)(int channel);
    int (*soundgetpanning)(int channel);
    int (*soundinitdoublebuffer)(void* buffer, int frequency, int stereo, int bytes, int volume, int flags);
    int (*soundwritedoublebuffer)(void* data, int volume, int flags);
    void (*soundresetdoublebuffer)();

    void (*networkinstall)();
    void (*networkuninstall)();
    int (*networkisenabled)();
    void* (*networkclientconnect)(const char* address);
    void (*networkdisconnect)(void* connection);
    int (*networkread)(void* connection, void* buffer, int size);
    int (*networkwrite)(void* connection, void* buffer, int size);
    int (*networkgetstatus)(void* connection);

    int (*render3dinstall)();
    void (*render3duninstall)();
    int (*render3dstart)();
    void (*render3dstop)();
    void (*render3dshader)(void* material, int alpha, int render, int twosided);
    void (*render3dbegin)(int mode);
    int (*render3dvertex)(float x, float y, float z, float r, float g, float b, float u, float v);
    int (*render3dend)();
    void (*render3dclearscreen)();
    int (*render3dsetstaticcamera)(int ax, int ay, int az, float x, float y, float z);
    int (*render3daddstaticlight)(int r, int g, int b, float x, float y, float z, float radius);
    void* (*render3dloadstaticgeom)(void* geometry);
    int (*render3dunloadstaticgeom)(void* handle);
    int (*render3ddrawstaticgeom)(void* handle);
    void* (*render3dloaddynamicgeom)(void* geometry);
    int (*render3dunloaddynamicgeom)(void* handle);
    int (*render3ddrawdynamicgeom)(void* handle);
    int (*render3dloadmaterial)(int count, void* materials);
    int (*render3dunloadmaterial)(int count, void* materials);
    int (*render3dgettexturesize)(void* material);
    int (*render3dscreencapture)(void* target, int width, int height);
    int (*render3dupdatematerial)(void* material, void* picture, int width, int height);
    void (*render3dscreentomaterial)(void* material);

    int (*isextexist)(int id);
    void (*extrun)(int id);
    int (*extgetint)(int id);
    float (*extgetfloat)(int id);
    void* (*extgetvoid)(int id);
    void (*extsetint)(int id, int value);
    void (*extsetfloat)(int id, float value);
    void (*extsetvoid)(int id, void* value);

    // The packer: methods 0 to maxmethod, none unpacking to more than maxratio bytes per stored
    // byte; a destination of getsize(n) bytes holds the packing of n bytes.
    int maxmethod;
    int maxratio;
    int (*getsize)(int n);
    void (*pack)(const void* source, void* reserved, void* destination, int history, int* size, int method);
    int (*unpackcheck)(const void* source, int stored, void* destination, int size, int method);
};

// Sets the table the operations call (kept, not copied). Until one is set, an operation reports
// on the terminal that no low-level driver is plugged in and ends the program with code 1
// (the depth limits excepted, below).
void zt_driver_setlowdriver(const zt_tlowdriver* table);
// The table set; the 3D pipeline and the profiler call its functions straight.
const zt_tlowdriver& zt_driver_getlowdriver();

// The shell's composition call (zt_quindral.hpp), which plugs every piece in, the low-level
// driver too.
void zt_quindral_connect();

// The mark that the engine's pieces are connected, which the platform's start asks for: only the
// composition call sets it, so that no caller passes the start's check without connecting.
// Anyone may clear it.
class zt_driverconnection
{
public:
    static void clear();

private:
    friend void zt_quindral_connect();
    static void mark();
};

// Start and stop of the whole platform: the engine's pieces must be connected first. A start
// without them says so on the terminal and ends the program with code 1, as an operation
// without a low-level driver does. The driver's install runs first; the start hook, when given,
// replaces the driver's start; the three memory functions feed the engine allocator before the
// driver's heap.
using zt_driver_starthook = int (*)(int word, void* user);
// The program's memory functions, which feed the engine allocator before the driver's heap (null:
// none); the start sets them, and a program that installs the allocator without the platform
// sets them itself.
void zt_driver_setmemoryfunctions(void* (*memalloc)(unsigned int), void (*memdealloc)(void*),
                                  void* (*memrealloc)(void*, unsigned int));
zt_texternplugin* zt_driver_start(int word, const char* commandline, int heapsize, zt_driver_starthook start,
                                  void* (*memalloc)(unsigned int), void (*memdealloc)(void*),
                                  void* (*memrealloc)(void*, unsigned int), void* user);
// Runs the stop hook or the Wii driver's stop, frees the table, uninstalls the plug-in registry
// and the allocator (reporting blocks left in debug mode) and ends the program.
[[noreturn]] void zt_driver_stop(zt_texternplugin* table, void* user);
// Runs the ginstall hook with the class, or the driver's ginstall (answering 0) without one;
// the script bindings' ginstall calls it once the operations are published.
int zt_driver_runginstall(zt_tvek* context);

void* zt_driver_memalloc(unsigned int size);
int zt_driver_memdealloc(void* memory);
void* zt_driver_memrealloc(void* memory, unsigned int size);
// Prints the text on the console, runs the message-box hook, then always the driver's box.
int zt_driver_messagebox(const char* text);
[[noreturn]] void zt_driver_exception();
[[noreturn]] int zt_driver_exit();
// The end of a fatal report (the allocator's): the exit hook runs as for zt_driver_exit, then the
// Wii driver stops with the console's fatal stop, which the host tells from a normal end.
[[noreturn]] int zt_driver_fatalexit();
// Duration of the last frame in milliseconds; a timer forced in the system module wins.
int zt_driver_gettimer();
float zt_driver_getftimer();
// A hook hands the date back in int slot 0 and the time in int slot 1.
void zt_driver_getdate(int* date, int* time);
// Files: mode 1 reads, 0 writes, ZT_DRIVER_FILEREPLACE opens the new content of a file, empty,
// which takes the file's place only once closed whole (the platform writes it beside the file,
// under a temporary of its own, keeping the file's permissions and a symbolic link to it);
// zt_driver_filediscard drops it instead; ZT_DRIVER_FILEAPPEND opens it so too, starting as a copy
// of the old content, which must read whole. size receives the file's size. Null when it cannot be
// opened (zt_driver_filegeterror says why). A hook takes the name in slot 0 and the mode in slot
// 1 and hands the size back in int slot 2; the replacing modes are a host addition that no hook
// serves.
constexpr int ZT_DRIVER_FILEREPLACE = 2;
constexpr int ZT_DRIVER_FILEAPPEND = 3;
void* zt_driver_fileopen(const char* name, int mode, int* size);
// Closes a file opened with ZT_DRIVER_FILEREPLACE, dropping its new content; any other file is
// closed as zt_driver_fileclose closes it (by the close hook when one is registered). A host
// addition: no hook of its own.
void zt_driver_filediscard(void* file);
// Renames the file oldname to newname, replacing a file of that name; 0 on success. A host
// addition: no hook, always the Wii driver's.
int zt_driver_filerename(const char* oldname, const char* newname);
// 1 when both names are one file of the platform under any spelling or link, 0 otherwise. A
// host addition: no hook, always the Wii driver's.
int zt_driver_filesame(const char* a, const char* b);
// The reason of the last file operation that failed, as a text (at most ZT_STR_SIZE bytes with
// its end). A host addition: no hook, always the Wii driver's.
void zt_driver_filegeterror(char* reason);
// Always null: the platform offers no server connections, whatever hook is registered.
void* zt_driver_networkserverconnect(const char* address);
// The static camera and light: a hook gets the floats first (slots 0 to 2, or 0 to 3), then
// the ints.
int zt_driver_render3dsetstaticcamera(int ax, int ay, int az, float x, float y, float z);
int zt_driver_render3daddstaticlight(int r, int g, int b, float x, float y, float z, float radius);
// Collision of a shape with a static geometry: a hook gets the handle in slot 0, the int in
// slot 1, the four floats in slots 2 to 5 and the values behind the first three pointers in
// slots 6 to 8; the six pointers then receive float slots 6 to 11. Without a hook: no hit (0).
int zt_driver_render3dteststaticcol3dcylinder(void* handle, int mode, float* x, float* y, float* z, float* nx,
                                              float* ny, float* nz, float a, float b, float c, float d);
int zt_driver_render3dteststaticcol3dsphere(void* handle, int mode, float* x, float* y, float* z, float* nx, float* ny,
                                            float* nz, float a, float b, float c, float d);

zt_texternplugin* zt_driver_getexternplugin();
void zt_driver_setexternplugin(zt_texternplugin* a);
int zt_driver_getmachinetype();
char* zt_driver_getmachinename();
void zt_driver_gethardwareserial(char* a);
int zt_driver_isconsolemode();
// The depth limits of the console's 3D, which the Wii driver answers. Before any driver is
// plugged in the operations answer them too: objects made before the program's main (the
// game's layout constants and widgets) read the near limit.
constexpr float ZT_DRIVER_ZNEARLIMIT = 16.0f;
constexpr float ZT_DRIVER_ZFARLIMIT = 8388607.0f;
float zt_driver_getznearlimit();
float zt_driver_getzfarlimit();
void zt_driver_getexecutablefilename(char* a);
void zt_driver_screensetmode(int a);
int zt_driver_readinput();
int zt_driver_screenflush2d();
int zt_driver_screenflush3d();
int zt_driver_inkey();
int zt_driver_installkeyboard();
int zt_driver_uninstallkeyboard();
int zt_driver_printconsol(const char* a);
// A console line with the colour the engine's console gives it: the host hook receives the colour
// in int slot 1 (so that a text console can tell the engine's red errors and warnings from the
// rest); the Wii console has no colours.
int zt_driver_printcolorconsol(const char* text, int colour);
int zt_driver_inputconsol(const char* a, char* b);
unsigned int zt_driver_getfasttimer();
int zt_driver_settimer();
int zt_driver_resettimer();
int zt_driver_sleep(int a);
float zt_driver_sqrt(float a);
float zt_driver_fastsqrt(float a);
int zt_driver_dspfill(void* a, int b, int c);
int zt_driver_dspmove(const void* a, void* b, int c);
// Whether the Wii low-level driver has a block engine that takes over fills and moves; its
// zt_lowdriver_dspfill and zt_lowdriver_dspmove decline every job.
constexpr bool ZT_DRIVER_DSPENGINE = false;
// True when a fill or move (slot ZT_PLUGIN_DRIVER_DSPFILLCB or ZT_PLUGIN_DRIVER_DSPMOVECB) may
// be taken over by the platform: only then is it offered, so the common case of the memory
// primitives costs one predictable branch instead of two calls.
inline bool zt_driver_dspoffered(int slot) { return ZT_DRIVER_DSPENGINE || zt_plugin_gethook(slot) != nullptr; }
// Point-transform jobs of the mesh module (zt_tdrivertransform); the Wii driver hands each to
// the 3D pipeline's software transform of the same verb and returns its result.
int zt_driver_rotatepts2d(zt_tdrivertransform* job);
int zt_driver_rotateblendpts2d(zt_tdrivertransform* job);
int zt_driver_rotatepts2dfix(zt_tdrivertransform* job);
int zt_driver_rotateblendpts2dfix(zt_tdrivertransform* job);
int zt_driver_rotatepts3d(zt_tdrivertransform* job);
int zt_driver_rotatepts3dfix(zt_tdrivertransform* job);
int zt_driver_rotateblendpts3d(zt_tdrivertransform* job);
int zt_driver_rotateblendpts3dfix(zt_tdrivertransform* job);
int zt_driver_rotatenorm3d(zt_tdrivertransform* job);
int zt_driver_rotateblendnorm3d(zt_tdrivertransform* job);
int zt_driver_morph3d(zt_tdrivertransform* job);
void zt_driver_convertnametofilesystem(char* a);
void zt_driver_convertnamefromfilesystem(char* a);
int zt_driver_fileread(void* a, void* b, int c);
void zt_driver_filereadasync(void* a, void* b, int c);
int zt_driver_fileisasyncready();
int zt_driver_fileasyncstop();
int zt_driver_filewrite(void* a, const void* b, int c);
int zt_driver_fileseek(void* a, int b, int c);
int zt_driver_filetell(void* a);
// 0 when the file is closed with all its bytes written, -1 when the last of them were lost.
int zt_driver_fileclose(void* a);
int zt_driver_filekill(const char* a);
void zt_driver_getfirstfile(char* a);
void zt_driver_getnextfile(char* a);
int zt_driver_closegetfile();
void zt_driver_getfirstdirectory(char* a);
void zt_driver_getnextdirectory(char* a);
int zt_driver_closegetdirectory();
void zt_driver_getfirstvolume(char* a);
void zt_driver_getnextvolume(char* a);
void zt_driver_closegetvolume();
void zt_driver_getcurrentdirectory(char* a);
int zt_driver_setcurrentdirectory(const char* a);
int zt_driver_setrootdirectory();
int zt_driver_setparentdirectory();
int zt_driver_createdirectory(const char* a);
int zt_driver_deletedirectory(const char* a);
void zt_driver_getcurrentvolume(char* a);
int zt_driver_setcurrentvolume(const char* a);
void* zt_driver_openlibrary(const char* a);
void* zt_driver_getlibrary(void* a, const char* b);
void zt_driver_closelibrary(void* a);
int zt_driver_execute(const char* a, const char* b);
int zt_driver_run(const char* a, const char* b);
int zt_driver_threadcreate(void* a, void* b);
int zt_driver_issoundenabled();
int zt_driver_soundinit();
int zt_driver_soundreset();
int zt_driver_soundplay(void* a, int b, int c, int d, int e);
int zt_driver_soundstop(int a);
int zt_driver_soundupdate(int a, int b, int c, int d);
void zt_driver_soundpause(int a);
int zt_driver_soundresume(int a);
void zt_driver_soundmixer();
int zt_driver_soundgetstate(int a);
int zt_driver_soundgetpos(int a);
int zt_driver_soundgetvolume(int a);
int zt_driver_soundgetpitch(int a);
int zt_driver_soundgetpanning(int a);
int zt_driver_soundinitdoublebuffer(void* a, int b, int c, int d, int e, int f);
int zt_driver_soundwritedoublebuffer(void* a, int b, int c);
void zt_driver_soundresetdoublebuffer();
void zt_driver_networkinstall();
void zt_driver_networkuninstall();
int zt_driver_networkisenabled();
void* zt_driver_networkclientconnect(const char* a);
void zt_driver_networkdisconnect(void* a);
int zt_driver_networkread(void* a, void* b, int c);
int zt_driver_networkwrite(void* a, void* b, int c);
int zt_driver_networkgetstatus(void* a);
int zt_driver_render3dinstall();
void zt_driver_render3duninstall();
int zt_driver_render3dstart();
void zt_driver_render3dstop();
void zt_driver_render3dshader(void* a, int b, int c, int d);
void zt_driver_render3dbegin(int a);
int zt_driver_render3dvertex(float a, float b, float c, float d, float e, float f, float g, float h);
int zt_driver_render3dend();
void zt_driver_render3dclearscreen();
void* zt_driver_render3dloadstaticgeom(void* a);
int zt_driver_render3dunloadstaticgeom(void* a);
int zt_driver_render3ddrawstaticgeom(void* a);
void* zt_driver_render3dloaddynamicgeom(void* a);
int zt_driver_render3dunloaddynamicgeom(void* a);
int zt_driver_render3ddrawdynamicgeom(void* a);
int zt_driver_render3dloadmaterial(int a, void* b);
int zt_driver_render3dunloadmaterial(int a, void* b);
int zt_driver_render3dgettexturesize(void* a);
int zt_driver_render3dscreencapture(void* a, int b, int c);
int zt_driver_render3dupdatematerial(void* a, void* b, int c, int d);
void zt_driver_render3dscreentomaterial(void* a);
int zt_driver_isextexist(int a);
void zt_driver_extrun(int a);
int zt_driver_extgetint(int a);
float zt_driver_extgetfloat(int a);
void* zt_driver_extgetvoid(int a);
void zt_driver_extsetint(int a, int b);
void zt_driver_extsetfloat(int a, float b);
void zt_driver_extsetvoid(int a, void* b);

// Console saves. Every save travels in the "SAVE" container built and checked here: a 20-byte
// header (the magic, a checksum of the rest, the unpacked size, the compression method 0 to 5
// and the packed size, each a little-endian word) and the packed bytes. The platform (hook or
// Wii driver) only stores a container under a name and hands one back.
constexpr int ZT_DRIVER_SAVEHEADER = 20;
// Packs size bytes with method (clamped to 0..5) and stores the container under name; the
// platform's result (1 saved, 0 no room, -1 error on the Wii).
int zt_driver_memorycardsave(const char* name, const void* data, int size, int method);
// 1: data receives a new engine block (freed with zt_mem_deallocdebug) of size bytes, exactly
// as saved; 0: nothing saved (or no container); -1: the platform failed; -2: the container is
// damaged. Every result but 1 leaves data null and size 0.
int zt_driver_memorycardload(const char* name, void** data, int* size);

// Wrapper through which the game reaches the layer.
class zt_driver
{
public:
    static zt_texternplugin* getexternplugin() { return zt_driver_getexternplugin(); }
    static void setexternplugin(zt_texternplugin* table) { zt_driver_setexternplugin(table); }
    static float getznearlimit() { return zt_driver_getznearlimit(); }
    static int printconsol(char* text) { return zt_driver_printconsol(text); }
    static int messagebox(char* text) { return zt_driver_messagebox(text); }
    static int inkey() { return zt_driver_inkey(); }
    static unsigned int getfasttimer() { return zt_driver_getfasttimer(); }
    static int gettimer() { return zt_driver_gettimer(); }
    static float getftimer() { return zt_driver_getftimer(); }
    static int settimer() { return zt_driver_settimer(); }
    static int resettimer() { return zt_driver_resettimer(); }
    static float sqrt(float x) { return zt_driver_sqrt(x); }
    static int memorycardload(char* name, void** data, int* size) { return zt_driver_memorycardload(name, data, size); }
    static int memorycardsave(char* name, void* data, int size, int method)
    {
        return zt_driver_memorycardsave(name, data, size, method);
    }
    static int exit() { return zt_driver_exit(); }
    static void extrun(int id) { zt_driver_extrun(id); }
    static int extgetint(int id) { return zt_driver_extgetint(id); }
    static void* extgetvoid(int id) { return zt_driver_extgetvoid(id); }
    static void extsetint(int id, int value) { zt_driver_extsetint(id, value); }
    static void extsetvoid(int id, void* value) { zt_driver_extsetvoid(id, value); }
};
