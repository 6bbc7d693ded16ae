/*
 * Drives the engine on the host build: it gives the engine memory, a screen, sound, time and input
 * through the host_ functions, and hands them over as one table of function pointers. Install
 * plugs that table in and builds the MEM1 heap; start then sets up memory, video and audio in that
 * order, and stop gives the buffers back. After start, each screen flush copies the picture into
 * the hidden one of two frame buffers, shows it, and then moves the timer and reads the remotes
 * and the mouse. All of this state sits in one global record, which install wipes, so install has
 * to come before start.
 */
#include "engine/platform/wii/lqd2_wii.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/host/host_audio.hpp"
#include "engine/platform/wii/host/host_mem.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_sc.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekclone.hpp"

#include <cmath>
#include <cstring>

// The one record of driver state. Functions reach it directly instead of being passed it, and so
// do the reset and power callbacks, which carry no argument.
zt_tlowdriverglobal ptr_tlowdriverglobal;

namespace {
constexpr int kFifoSize = 262144;
constexpr int kAudioMemory = 11904;
// Alignment in bytes of the blocks the graphics and sound hardware reads directly: the command
// buffer, the frame buffers and the audio memory.
constexpr int kAlign = 32;
// Bytes that setupmemory leaves free in the MEM1 heap, so that zt_lowdriver_memalloc, which draws
// on the same heap, still finds room after the custom heap has taken the rest.
constexpr unsigned int kMem1Reserve = 65536;
// Counted in retraces, so the wait lasts about 1.6 seconds at 60 Hz and about 2 seconds at 50 Hz.
constexpr int kStartWait = 98;
// Shortest and longest frame in milliseconds that the measured timer reports. A shorter frame is
// slept out in updatetimer, a longer one is cut in measure.
constexpr int kMinimumFrame = 7;
constexpr int kMaximumFrame = 2000;
constexpr int kMeasuredStart = 14;
constexpr int kKeys = 82;

// The expanded heap over the first arena, made on the first request when memory is asked for
// before the driver's install (tools and tests that use the allocator alone).
host_mem_heap* mem1heap()
{
    // The null test makes this both the maker and the getter: later calls return the same heap
    // until install wipes the record.
    if (ptr_tlowdriverglobal.mem1heap == nullptr) {
        char* lo = static_cast<char*>(host_os_getmem1arenalo());
        char* hi = static_cast<char*>(host_os_getmem1arenahi());
        ptr_tlowdriverglobal.mem1heap = host_mem_createexpheap(lo, static_cast<size_t>(hi - lo));
        if (ptr_tlowdriverglobal.mem1heap == nullptr)
            host_os_panic("MEM1 heap allocation error.\n");
        // The heap covers the whole arena, so the arena's low end moves up to its high end. Left
        // where it was, the arena would still offer memory that the heap already hands out.
        host_os_setmem1arenalo(hi);
    }
    return ptr_tlowdriverglobal.mem1heap;
}

// The 32-bit count wraps after about 49.7 days, so two readings may be subtracted but not
// compared.
uint32_t nowms() { return host_os_getmilliseconds(); }

// The heap the engine allocator made of the last custom heap it was given.
zt_tlowmemheap* lastheap() { return zt_lowmem_getheap(zt_lowmem_getnbheap() - 1); }

// Television format to render mode; true in the second when the start waits for the set.
const host_gx_rendermode* rendermode(bool* wait)
{
    // For the PAL format the scan mode decides only the wait, while for NTSC and MPAL it decides
    // the render mode.
    bool progressive = host_vi_getscanmode() == HOST_VI_PROGRESSIVE;
    *wait = false;
    switch (host_vi_gettvformat()) {
    case HOST_VI_NTSC: return progressive ? &host_gx_ntsc480progsoft : &host_gx_ntsc480intdf;
    case HOST_VI_PAL: *wait = progressive; return &host_gx_pal528intdf;
    case HOST_VI_EURGB60: *wait = true; return &host_gx_pal528intdf;
    case HOST_VI_MPAL: return progressive ? &host_gx_mpal480progsoft : &host_gx_mpal480intdf;
    default: host_os_panic("Invalid monitor format.\n");
    }
}

unsigned int framebuffersize(const host_gx_rendermode& mode)
{
    // The width is rounded up to a multiple of 16 pixels and each pixel takes 2 bytes. A mode 640
    // wide and 528 high needs 640 * 528 * 2 = 675840 bytes; a width of 650 would count as 656.
    return static_cast<unsigned int>((mode.fbwidth + 15) / 16 * 16 * mode.xfbheight * 2);
}

void setupmemory()
{
    auto& d = ptr_tlowdriverglobal;
    // Taken before any custom heap is added. The size given to host_gx_init must stay the same as
    // here.
    d.fifo = zt_lowmem::allocalign(kFifoSize, kAlign);
    std::memset(d.fifo, 0, kFifoSize);
    size_t size = host_mem_getallocatablesize(mem1heap(), 4);
    // The test keeps the unsigned subtraction from wrapping: 1000000 free bytes give a custom heap
    // of 934464, while 50000 give 0 and not a huge number.
    size = size > kMem1Reserve ? size - kMem1Reserve : 0;
    d.mem1custom = host_mem_allocfromexpheap(mem1heap(), size, 4);
    zt_lowmem::addcustomheap(d.mem1custom, static_cast<unsigned int>(size));
    // Has to follow addcustomheap directly, because lastheap simply takes the heap with the
    // highest index; another heap added in between would be returned instead.
    d.mem1customheap = lastheap();
    char* lo = static_cast<char*>(host_os_getmem2arenalo());
    char* hi = static_cast<char*>(host_os_getmem2arenahi());
    // An empty arena means there is no second memory. mem2customheap then keeps the null that
    // install gave it.
    if (lo != hi) {
        d.mem2custom = lo;
        zt_lowmem::addcustomheap(lo, static_cast<unsigned int>(hi - lo));
        d.mem2customheap = lastheap();
        // Marks the arena as used up, as mem1heap does for MEM1, so that nobody else carves blocks
        // out of the custom heap.
        host_os_setmem2arenalo(hi);
    }
}

void setupvideo()
{
    auto& d = ptr_tlowdriverglobal;
    bool wait = false;
    // Copied by value, so that the driver has a mode record of its own to hand to
    // host_vi_configure.
    d.rendermode = *rendermode(&wait);
    const host_gx_rendermode& m = d.rendermode;
    unsigned int size = framebuffersize(m);
    d.framebuffer2 = zt_lowmem::allocalign(size, kAlign);
    d.framebuffer1 = zt_lowmem::allocalign(size, kAlign);
    char name[] = "wii";
    // The mode table now holds both buffer addresses as well; zt_lowdriver_stop fetches them from
    // there to free them.
    zt_screen::insertmode(m.fbwidth, m.xfbheight, 16, 0, d.framebuffer1, d.framebuffer2, name);
    std::memset(d.framebuffer1, 0, size);
    std::memset(d.framebuffer2, 0, size);
    host_gx_init(d.fifo, kFifoSize);
    host_gx_setviewport(0.0f, 0.0f, static_cast<float>(m.fbwidth), static_cast<float>(m.xfbheight), 0.0f, 1.0f);
    host_gx_setscissor(0, 0, m.fbwidth, m.efbheight);
    host_gx_setdispcopyyscale(host_gx_getyscalefactor(m.efbheight, m.xfbheight));
    host_gx_setdispcopysrc(0, 0, m.fbwidth, m.efbheight);
    host_gx_setdispcopydst(m.fbwidth, m.xfbheight);
    host_gx_setcopyfilter(m.antialias, m.samplepattern, true, m.verticalfilter);
    host_gx_setdispcopygamma(0);
    host_gx_setpixelfmt(0, 0);
    host_gx_copydisp(d.framebuffer2, true);
    // The callbacks only set a bit and return, so a press does no work at the moment it arrives.
    // Having no captures, the lambdas convert to plain function pointers and must go through the
    // global record.
    host_os_setresetcallback([] { ptr_tlowdriverglobal.flags |= ZT_LOWDRIVER_RESETPENDING; });
    host_os_setpowercallback([] { ptr_tlowdriverglobal.flags |= ZT_LOWDRIVER_POWERPENDING; });
    // Video settings are only taken over at a retrace after the flush, hence the waits around the
    // change. The picture stays black until the last line, so the switch is not seen.
    host_vi_waitforretrace();
    host_vi_configure(&d.rendermode);
    host_vi_setnextframebuffer(d.framebuffer1);
    host_vi_flush();
    host_vi_waitforretrace();
    host_vi_waitforretrace();
    // Runs only when rendermode asked for the wait. Checking for reset and shutdown on each pass
    // keeps the buttons working during it.
    for (int i = 0; wait && i < kStartWait; i++) {
        zt_lowdriver::checkresetshutdown();
        host_vi_waitforretrace();
    }
    host_vi_setblack(false);
}

void setupaudio()
{
    auto& d = ptr_tlowdriverglobal;
    // Makes the audio memory below come from MEM1. The primary heap is not put back here: start
    // selects the MEM2 heap straight afterwards.
    zt_lowmem::setprimaryheap(d.mem1customheap);
    host_audio_aiinit();
    d.audiomemory = zt_lowmem::allocalign(kAudioMemory, kAlign);
    host_audio_axinitspecifymem(16, d.audiomemory);
    int mode = host_sc_getsoundmode();
    // Each of the three sound modes 0, 1 and 2 selects output mode 0; with another value the mode
    // stays as the initialisation left it.
    if (mode >= 0 && mode <= 2)
        host_audio_axsetmode(0);
}

// Reads the clock into the current time and gives the frame since the previous time, with its
// two corrections. Only the frame is corrected: the current time stays the clock, so the frame
// after a pause or a clock set back is measured as it is. The difference of the two wrapping
// readings is signed: a clock set back gives a negative frame.
int32_t measure()
{
    auto& d = ptr_tlowdriverglobal;
    d.currenttime = nowms();
    // Unsigned subtraction survives the wrap of the clock: from 0xFFFFFFF0 to 0x00000010 gives
    // 0x20, a frame of 32 ms.
    int32_t duration = static_cast<int32_t>(d.currenttime - d.previoustime);
    // A negative frame is replaced by the length of the last one, so motion goes on at its former
    // pace.
    if (duration < 0)
        duration = d.frameduration;
    if (duration > kMaximumFrame)
        duration = kMaximumFrame;
    return duration;
}

// Takes the pointer by reference and clears it, so that a second call with the same variable does
// nothing.
void freealigned(void*& block)
{
    if (block != nullptr)
        zt_lowmem::deallocalign(block);
    block = nullptr;
}
// The driver's functions and the engine's packer, as the platform operations reach them.
constexpr zt_tlowdriver kLowDriver = {
    .install = zt_lowdriver_install,
    .start = zt_lowdriver_start,
    .stop = zt_lowdriver_stop,
    .uninstall = zt_lowdriver_uninstall,
    .ginstall = zt_lowdriver_ginstall,
    .getexternplugin = zt_lowdriver_getexternplugin,
    .setexternplugin = zt_lowdriver_setexternplugin,
    .getmachinetype = zt_lowdriver_getmachinetype,
    .getmachinename = zt_lowdriver_getmachinename,
    .gethardwareserial = zt_lowdriver_gethardwareserial,
    .getdate = zt_lowdriver_getdate,
    .isconsolemode = zt_lowdriver_isconsolemode,
    .getznearlimit = zt_lowdriver_getznearlimit,
    .getzfarlimit = zt_lowdriver_getzfarlimit,
    .getexecutablefilename = zt_lowdriver_getexecutablefilename,
    .screensetmode = zt_lowdriver_screensetmode,
    .readinput = zt_lowdriver_readinput,
    .screenflush2d = zt_lowdriver_screenflush2d,
    .screenflush3d = zt_lowdriver_screenflush3d,
    .inkey = zt_lowdriver_inkey,
    .installkeyboard = zt_lowdriver_installkeyboard,
    .uninstallkeyboard = zt_lowdriver_uninstallkeyboard,
    .printconsol = zt_lowdriver_printconsol,
    .inputconsol = zt_lowdriver_inputconsol,
    .messagebox = zt_lowdriver_messagebox,
    .getfasttimer = zt_lowdriver_getfasttimer,
    .gettimer = zt_lowdriver_gettimer,
    .getftimer = zt_lowdriver_getftimer,
    .settimer = zt_lowdriver_settimer,
    .resettimer = zt_lowdriver_resettimer,
    .sleep = zt_lowdriver_sleep,
    .sqrt = zt_lowdriver_sqrt,
    .fastsqrt = zt_lowdriver_fastsqrt,
    .memalloc = zt_lowdriver_memalloc,
    .memdealloc = zt_lowdriver_memdealloc,
    .memrealloc = zt_lowdriver_memrealloc,
    .dspfill = zt_lowdriver_dspfill,
    .dspmove = zt_lowdriver_dspmove,
    .rotatepts2d = zt_lowdriver_rotatepts2d,
    .rotateblendpts2d = zt_lowdriver_rotateblendpts2d,
    .rotatepts2dfix = zt_lowdriver_rotatepts2dfix,
    .rotateblendpts2dfix = zt_lowdriver_rotateblendpts2dfix,
    .rotatepts3d = zt_lowdriver_rotatepts3d,
    .rotatepts3dfix = zt_lowdriver_rotatepts3dfix,
    .rotateblendpts3d = zt_lowdriver_rotateblendpts3d,
    .rotateblendpts3dfix = zt_lowdriver_rotateblendpts3dfix,
    .rotatenorm3d = zt_lowdriver_rotatenorm3d,
    .rotateblendnorm3d = zt_lowdriver_rotateblendnorm3d,
    .morph3d = zt_lowdriver_morph3d,
    .convertnametofilesystem = zt_lowdriver_convertnametofilesystem,
    .convertnamefromfilesystem = zt_lowdriver_convertnamefromfilesystem,
    .fileopen = zt_lowdriver_fileopen,
    .fileread = zt_lowdriver_fileread,
    .filewrite = zt_lowdriver_filewrite,
    .fileseek = zt_lowdriver_fileseek,
    .filetell = zt_lowdriver_filetell,
    .fileclose = zt_lowdriver_fileclose,
    .filekill = zt_lowdriver_filekill,
    .filerename = zt_lowdriver_filerename,
    .filediscard = zt_lowdriver_filediscard,
    .filesame = zt_lowdriver_filesame,
    .filegeterror = zt_lowdriver_filegeterror,
    .filereadasync = zt_lowdriver_filereadasync,
    .fileisasyncready = zt_lowdriver_fileisasyncready,
    .fileasyncstop = zt_lowdriver_fileasyncstop,
    .getfirstfile = zt_lowdriver_getfirstfile,
    .getnextfile = zt_lowdriver_getnextfile,
    .closegetfile = zt_lowdriver_closegetfile,
    .getfirstdirectory = zt_lowdriver_getfirstdirectory,
    .getnextdirectory = zt_lowdriver_getnextdirectory,
    .closegetdirectory = zt_lowdriver_closegetdirectory,
    .getfirstvolume = zt_lowdriver_getfirstvolume,
    .getnextvolume = zt_lowdriver_getnextvolume,
    .closegetvolume = zt_lowdriver_closegetvolume,
    .getcurrentdirectory = zt_lowdriver_getcurrentdirectory,
    .setcurrentdirectory = zt_lowdriver_setcurrentdirectory,
    .setrootdirectory = zt_lowdriver_setrootdirectory,
    .setparentdirectory = zt_lowdriver_setparentdirectory,
    .createdirectory = zt_lowdriver_createdirectory,
    .deletedirectory = zt_lowdriver_deletedirectory,
    .getcurrentvolume = zt_lowdriver_getcurrentvolume,
    .setcurrentvolume = zt_lowdriver_setcurrentvolume,
    .memorycardload = zt_lowdriver_memorycardload,
    .memorycardsave = zt_lowdriver_memorycardsave,
    .openlibrary = zt_lowdriver_openlibrary,
    .getlibrary = zt_lowdriver_getlibrary,
    .closelibrary = zt_lowdriver_closelibrary,
    .execute = zt_lowdriver_execute,
    .run = zt_lowdriver_run,
    .threadcreate = zt_lowdriver_threadcreate,
    .exception = zt_lowdriver_exception,
    .exit = zt_lowdriver_exit,
    .fatalexit = zt_lowdriver_fatalexit,
    .issoundenabled = zt_lowdriver_issoundenabled,
    .soundinit = zt_lowdriver_soundinit,
    .soundreset = zt_lowdriver_soundreset,
    .soundplay = zt_lowdriver_soundplay,
    .soundstop = zt_lowdriver_soundstop,
    .soundupdate = zt_lowdriver_soundupdate,
    .soundpause = zt_lowdriver_soundpause,
    .soundresume = zt_lowdriver_soundresume,
    .soundmixer = zt_lowdriver_soundmixer,
    .soundgetstate = zt_lowdriver_soundgetstate,
    .soundgetpos = zt_lowdriver_soundgetpos,
    .soundgetvolume = zt_lowdriver_soundgetvolume,
    .soundgetpitch = zt_lowdriver_soundgetpitch,
    .soundgetpanning = zt_lowdriver_soundgetpanning,
    .soundinitdoublebuffer = zt_lowdriver_soundinitdoublebuffer,
    .soundwritedoublebuffer = zt_lowdriver_soundwritedoublebuffer,
    .soundresetdoublebuffer = zt_lowdriver_soundresetdoublebuffer,
    .networkinstall = zt_lowdriver_networkinstall,
    .networkuninstall = zt_lowdriver_networkuninstall,
    .networkisenabled = zt_lowdriver_networkisenabled,
    .networkclientconnect = zt_lowdriver_networkclientconnect,
    .networkdisconnect = zt_lowdriver_networkdisconnect,
    .networkread = zt_lowdriver_networkread,
    .networkwrite = zt_lowdriver_networkwrite,
    .networkgetstatus = zt_lowdriver_networkgetstatus,
    .render3dinstall = zt_lowdriver_render3dinstall,
    .render3duninstall = zt_lowdriver_render3duninstall,
    .render3dstart = zt_lowdriver_render3dstart,
    .render3dstop = zt_lowdriver_render3dstop,
    .render3dshader = zt_lowdriver_render3dshader,
    .render3dbegin = zt_lowdriver_render3dbegin,
    .render3dvertex = zt_lowdriver_render3dvertex,
    .render3dend = zt_lowdriver_render3dend,
    .render3dclearscreen = zt_lowdriver_render3dclearscreen,
    .render3dsetstaticcamera = zt_lowdriver_render3dsetstaticcamera,
    .render3daddstaticlight = zt_lowdriver_render3daddstaticlight,
    .render3dloadstaticgeom = zt_lowdriver_render3dloadstaticgeom,
    .render3dunloadstaticgeom = zt_lowdriver_render3dunloadstaticgeom,
    .render3ddrawstaticgeom = zt_lowdriver_render3ddrawstaticgeom,
    .render3dloaddynamicgeom = zt_lowdriver_render3dloaddynamicgeom,
    .render3dunloaddynamicgeom = zt_lowdriver_render3dunloaddynamicgeom,
    .render3ddrawdynamicgeom = zt_lowdriver_render3ddrawdynamicgeom,
    .render3dloadmaterial = zt_lowdriver_render3dloadmaterial,
    .render3dunloadmaterial = zt_lowdriver_render3dunloadmaterial,
    .render3dgettexturesize = zt_lowdriver_render3dgettexturesize,
    .render3dscreencapture = zt_lowdriver_render3dscreencapture,
    .render3dupdatematerial = zt_lowdriver_render3dupdatematerial,
    .render3dscreentomaterial = zt_lowdriver_render3dscreentomaterial,
    .isextexist = zt_lowdriver_isextexist,
    .extrun = zt_lowdriver_extrun,
    .extgetint = zt_lowdriver_extgetint,
    .extgetfloat = zt_lowdriver_extgetfloat,
    .extgetvoid = zt_lowdriver_extgetvoid,
    .extsetint = zt_lowdriver_extsetint,
    .extsetfloat = zt_lowdriver_extsetfloat,
    .extsetvoid = zt_lowdriver_extsetvoid,
    .maxmethod = ZT_CRUNCH_MAXMETHOD,
    .maxratio = ZT_CRUNCH_MAXRATIO,
    .getsize = zt_crunch_getsize,
    .pack = zt_crunch_pack,
    .unpackcheck = zt_crunch_unpackcheck,
};
} // namespace

// The engine keeps a pointer to the table, not to a temporary: kLowDriver is a constant of static
// lifetime and stays valid until the program ends.
void zt_lowdriver_plug() { zt_driver_setlowdriver(&kLowDriver); }

// The order matters: the old heap is destroyed while the record still knows its address, then the
// record is wiped, then the arenas are reset because the old heap had used them up. Only after
// that can mem1heap build a new heap over the full arena.
void zt_lowdriver_install()
{
    zt_lowdriver_plug();
    host_mem_destroyexpheap(ptr_tlowdriverglobal.mem1heap);
    ptr_tlowdriverglobal = zt_tlowdriverglobal{};
    host_os_resetarenas();
    host_vi_init();
    host_pad_init();
    mem1heap();
}

int zt_lowdriver_start(int mode, void* user) { return zt_lowdriver::start(mode, user); }

// Ignores both arguments. Memory comes first because video needs the command buffer and the heaps,
// and audio needs the MEM1 custom heap.
int zt_lowdriver::start(int, void*)
{
    auto& d = ptr_tlowdriverglobal;
    d.frameduration = ZT_LOWDRIVER_FIXEDSTEP;
    d.fframeduration = static_cast<float>(ZT_LOWDRIVER_FIXEDSTEP);
    // Maps each key code from 0 to 81 to itself, so codes pass unchanged until someone sets
    // another translation.
    for (int k = 0; k < kKeys; k++)
        zt_keyboard::settranslation(k, k);
    d.resethandling = 1;
    d.saveicons = 8;
    setupmemory();
    setupvideo();
    setupaudio();
    // Comes last because setupaudio leaves MEM1 selected; from here on, allocations from the
    // primary heap are directed to MEM2.
    zt_lowmem::setprimaryheap(d.mem2customheap);
    return 0;
}

void zt_lowdriver_stop(void*)
{
    auto& d = ptr_tlowdriverglobal;
    zt_driver_extsetint(zt_driverext_preloadhomemenu, 0);
    // Sound has to stop before its working memory is freed on the next line, or the mixer would go
    // on using a freed block.
    host_audio_axquit();
    freealigned(d.audiomemory);
    // Both addresses are read before freemode drops the mode that holds them.
    void* buffer1 = zt_screen::getmodebuffer1(0);
    void* buffer2 = zt_screen::getmodebuffer2(0);
    freealigned(buffer1);
    freealigned(buffer2);
    zt_screen::freemode();
    // The back buffer came from zt_mem::clearalloc, so it goes back through zt_mem::dealloc and
    // not through the aligned free.
    if (void* back = zt_screen::getbuffer())
        zt_mem::dealloc(back);
    zt_screen::setbuffer(nullptr);
    freealigned(d.fifo);
}

// The console's driver ends with a fatal stop; on the host the program ends normally.
void zt_lowdriver_uninstall() { host_os_exit(HOST_EXIT_STOP); }

// The driver publishes no script functions; the context gets its wrapper object.
void* zt_lowdriver_ginstall(zt_tvek* context)
{
    if (context == nullptr)
        return nullptr;
    // A context that already has its wrapper gets the same one back, so installing twice creates
    // no second object.
    if (void* wrapper = zt_vek_getparentclass(context))
        return wrapper;
    void* memory = zt_mem::clearalloc(sizeof(zt_vek));
    // Built by placement new in zeroed engine memory, so it must be released through zt_mem and
    // never with delete.
    return new (memory) zt_vek(context);
}

zt_texternplugin* zt_lowdriver_getexternplugin() { return ptr_tlowdriverglobal.externplugin; }
void zt_lowdriver_setexternplugin(zt_texternplugin* table) { ptr_tlowdriverglobal.externplugin = table; }

int zt_lowdriver_getmachinetype() { return 39; }

char* zt_lowdriver_getmachinename()
{
    // Static, so the returned pointer stays valid. The caller must not free it, and a change to
    // the text would be seen by each later caller.
    static char name[] = "ppc_wii_revolution";
    return name;
}

void zt_lowdriver_gethardwareserial(char* out) { out[0] = 0; }

void zt_lowdriver_getdate(int* date, int* time)
{
    *date = 0;
    *time = 0;
}

int zt_lowdriver_isconsolemode() { return 0; }
float zt_lowdriver_getznearlimit() { return ZT_DRIVER_ZNEARLIMIT; }
float zt_lowdriver_getzfarlimit() { return ZT_DRIVER_ZFARLIMIT; }
void zt_lowdriver_getexecutablefilename(char* out) { zt_str_copy(out, ptr_tlowdriverglobal.executablename); }

// The back buffer is taken from the MEM1 custom heap.
void zt_lowdriver_screensetmode(int)
{
    // The caller's primary heap is remembered and restored at the end, so that only the back
    // buffer is affected by the switch.
    zt_tlowmemheap* previous = zt_lowmem::getprimaryheap();
    if (ptr_tlowdriverglobal.mem1customheap != nullptr)
        zt_lowmem::setprimaryheap(ptr_tlowdriverglobal.mem1customheap);
    // The old buffer is freed before the new one is requested, so the two never have to fit in
    // MEM1 together.
    if (void* back = zt_screen::getbuffer())
        zt_mem::dealloc(back);
    int size = zt_screen::getsizex() * zt_screen::getsizey() * 2;
    // Two bytes per pixel: 640 by 480 takes 614400 bytes, cleared to zero. An empty screen gets a
    // null buffer, which screenflush2d allows for.
    zt_screen::setbuffer(size > 0 ? zt_mem::clearalloc(static_cast<unsigned int>(size)) : nullptr);
    zt_lowmem::setprimaryheap(previous);
}

// A wait for input: one retrace, the timer and the remotes, so that a modal wait that polls
// the input sees the event file advance. Where no input can come, or while a fatal report is
// up where nobody watches the screen, the host ends the wait at once.
int zt_lowdriver_readinput()
{
    host_os_waitinput(zt_sys_getfatalreport() != 0);
    host_vi_waitforretrace();
    // Engine time advances here just as in a flip: with the fixed timer, each poll of a modal wait
    // counts as one full step.
    zt_lowdriver::updatetimer();
    zt_lowdriver::readjoystick();
    zt_lowdriver::readmouse();
    return 0;
}

int zt_lowdriver_screenflush2d() { return zt_lowdriver::screenflush2d(); }
int zt_lowdriver_screenflush3d() { return zt_lowdriver::screenflush3d(); }

namespace {
// Drops cached vertices and textures, so that data the processor has changed since the last frame
// is read again from memory.
void flipstart()
{
    zt_lowdriver::checkresetshutdown();
    host_gx_invalidatevtxcache();
    host_gx_invalidatetexall();
}

void commonflip()
{
    auto& d = ptr_tlowdriverglobal;
    // The copy below also clears the drawing buffer, and that clear obeys the depth and colour
    // write settings. A scene may have left them off, so they are switched on first; the clear
    // sets colour 0 and the farthest 24-bit depth.
    host_gx_setzmode(1, 7, 1);
    host_gx_setzcomploc(1);
    host_gx_setcolorupdate(1);
    host_gx_setcopyclear(0, 0xFFFFFF);
    // At toggle 0 the target is framebuffer2, as setupvideo put framebuffer1 on the screen; after
    // that the two alternate, so the copy goes to the hidden one.
    void* target = d.fliptoggle == 0 ? d.framebuffer2 : d.framebuffer1;
    host_gx_copydisp(target, true);
    // Waits until the copy is complete; without it the television could be pointed at a
    // half-written picture.
    host_gx_drawdone();
    host_vi_setnextframebuffer(target);
    host_vi_flush();
    if (d.flags & ZT_LOWDRIVER_WAITRETRACE)
        host_vi_waitforretrace();
    d.fliptoggle ^= 1;
    // Done after the retrace wait, so that the measured frame includes the time spent waiting.
    zt_lowdriver::updatetimer();
    zt_lowdriver::readjoystick();
    zt_lowdriver::readmouse();
}
} // namespace

int zt_lowdriver::screenflush2d()
{
    flipstart();
    const auto* back = static_cast<const uint16_t*>(zt_screen::getbuffer());
    int width = zt_screen::getsizex();
    int height = zt_screen::getsizey();
    // Rows are width pixels apart, so at width 640 row 2 starts at pixel 1280. Without a back
    // buffer no row is written, but the flip still happens and time and input move on.
    for (int y = 0; back != nullptr && y < height; y++)
        host_gx_pokerow565(0, y, back + y * width, width);
    commonflip();
    return 0;
}

// The scene is already in the drawing buffer, so no rows are copied and the flip alone shows it.
int zt_lowdriver::screenflush3d()
{
    flipstart();
    commonflip();
    return 0;
}

void zt_lowdriver::updatetimer()
{
    auto& d = ptr_tlowdriverglobal;
    // The fixed timer never looks at the clock: each call adds exactly one step, so a run gives
    // the same times however fast the host is.
    if (d.timermode == 0) {
        d.previoustime = d.currenttime;
        d.frameduration = ZT_LOWDRIVER_FIXEDSTEP;
        d.currenttime += ZT_LOWDRIVER_FIXEDSTEP;
    } else {
        d.previoustime = d.currenttime;
        int32_t duration = measure();
        // previoustime stays put during the loop, so each measurement covers the whole frame: 3 ms
        // at first, then sleeps of 1 ms until it reaches 7. A clock set back cannot hold the loop,
        // since measure then returns the last frame, which settimer starts at 14.
        while (duration < kMinimumFrame) {
            zt_driver_sleep(1);
            duration = measure();
        }
        d.frameduration = duration;
    }
    d.fframeduration = static_cast<float>(d.frameduration);
}

int zt_lowdriver_inkey() { return 0; }

int zt_lowdriver_installkeyboard()
{
    // Clears keys still marked as down, so that a press from before the install is not taken for a
    // new one.
    zt_keyboard::cleartable();
    ptr_tlowdriverglobal.keyboardinstalled = 1;
    return 0;
}

int zt_lowdriver_uninstallkeyboard()
{
    ptr_tlowdriverglobal.keyboardinstalled = 0;
    // Empties the queue of waiting keys, so that none turns up after a later install. The loop
    // ends at the first 0, which stands for no key.
    while (zt_driver::inkey() != 0) {}
    return 0;
}

// The text is one console line, printed as it is.
int zt_lowdriver_printconsol(const char* text)
{
    host_os_report(text);
    return 0;
}

// No text can be entered here: the prompt is ignored and the caller gets an empty line.
int zt_lowdriver_inputconsol(const char*, char* line)
{
    line[0] = 0;
    return 0;
}

// The message box of this host: the console line, and the text on the terminal's error stream.
int zt_lowdriver_messagebox(const char* text)
{
    zt_driver::printconsol(const_cast<char*>(text));
    host_os_messagebox(text);
    return 0;
}

// Counts ticks, not milliseconds. Dropping the top bit keeps the value positive as an int, so it
// restarts at 0 after 0x7FFFFFFF and a difference must be masked the same way.
unsigned int zt_lowdriver_getfasttimer() { return host_os_gettick() & 0x7FFFFFFFu; }
int zt_lowdriver_gettimer() { return ptr_tlowdriverglobal.frameduration; }
float zt_lowdriver_getftimer() { return ptr_tlowdriverglobal.fframeduration; }

int zt_lowdriver_settimer()
{
    auto& d = ptr_tlowdriverglobal;
    // Only the first call switches to the measured timer. Both times start at the present clock,
    // as the fixed timer's count has no relation to it and the first frame would come out wrong; a
    // repeated call leaves a running measurement alone.
    if (d.timermode == 0) {
        d.timermode = 1;
        d.frameduration = kMeasuredStart;
        d.fframeduration = static_cast<float>(kMeasuredStart);
        d.currenttime = d.previoustime = nowms();
    }
    return 0;
}

int zt_lowdriver_resettimer()
{
    // Changes only the mode: the next update adds fixed steps to the last clock reading, so the
    // current time does not jump back.
    ptr_tlowdriverglobal.timermode = 0;
    return 0;
}

int zt_lowdriver_sleep(int milliseconds)
{
    // Zero and negative times return at once. The cast to 64 bits comes before the multiplication,
    // so long sleeps do not overflow.
    if (milliseconds > 0)
        host_os_sleepticks(static_cast<uint64_t>(milliseconds) * HOST_OS_TICKSPERMILLISECOND);
    return 0;
}

// Negative input gives 0 where std::sqrt would give NaN; a NaN passed in still comes out as NaN.
float zt_lowdriver_sqrt(float x) { return x <= 0.0f ? 0.0f : std::sqrt(x); }

float zt_lowdriver_fastsqrt(float x)
{
    if (x <= 0.0f)
        return 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof(bits));
    // Halving the bits of a float halves its exponent, and the constant, half of the bits of 1.0f,
    // restores the exponent's bias. For 4.0, 0x40800000 becomes 0x20400000 and then 0x40000000,
    // exactly 2.0. For 2.0 the result is 1.5 instead of 1.414, about 6 % too high, so use it only
    // where such an error is harmless.
    bits = (bits >> 1) + 0x1FC00000u;
    float result;
    std::memcpy(&result, &bits, sizeof(result));
    return result;
}

// Works before install too, since mem1heap builds the heap on demand. Blocks are aligned to 4
// bytes only and must be released with zt_lowdriver_memdealloc.
void* zt_lowdriver_memalloc(unsigned int size)
{
    return size == 0 ? nullptr : host_mem_allocfromexpheap(mem1heap(), size, 4);
}

int zt_lowdriver_memdealloc(void* memory)
{
    if (memory != nullptr)
        host_mem_freetoexpheap(mem1heap(), memory);
    return 0;
}

// A block that cannot grow and finds no new room stays as it was: the caller keeps it.
void* zt_lowdriver_memrealloc(void* memory, unsigned int size)
{
    if (size == 0) {
        zt_lowdriver_memdealloc(memory);
        return nullptr;
    }
    // Resizing in place comes first, as it keeps the address and copies nothing. A null block
    // skips this and the copy below, so the call then acts as a plain allocation.
    if (memory != nullptr && host_mem_resizeforblock(mem1heap(), memory, size) != 0)
        return memory;
    void* block = host_mem_allocfromexpheap(mem1heap(), size, 4);
    if (block == nullptr)
        return nullptr;
    if (memory != nullptr) {
        size_t old = host_mem_getsizeforblock(mem1heap(), memory);
        // Copies the smaller of the two sizes: a block of 100 bytes moved to 40 keeps its first
        // 40, and one of 40 moved to 100 leaves the rest unset.
        std::memcpy(block, memory, old < size ? old : size);
        host_mem_freetoexpheap(mem1heap(), memory);
    }
    return block;
}

int zt_lowdriver_dspfill(void*, int, int) { return 0; }
int zt_lowdriver_dspmove(const void*, void*, int) { return 0; }

// This and the transforms below have no special hardware path: each passes its job unchanged to
// the engine's own routine.
int zt_lowdriver_rotatepts2d(zt_tdrivertransform* job) { return zt_eng3d::rotatepts2d(job); }
int zt_lowdriver_rotateblendpts2d(zt_tdrivertransform* job) { return zt_eng3d::rotateblendpts2d(job); }
int zt_lowdriver_rotatepts2dfix(zt_tdrivertransform* job) { return zt_eng3d::rotatepts2dfix(job); }
int zt_lowdriver_rotateblendpts2dfix(zt_tdrivertransform* job) { return zt_eng3d::rotateblendpts2dfix(job); }
int zt_lowdriver_rotatepts3d(zt_tdrivertransform* job) { return zt_eng3d::rotatepts3d(job); }
int zt_lowdriver_rotatepts3dfix(zt_tdrivertransform* job) { return zt_eng3d::rotatepts3dfix(job); }
int zt_lowdriver_rotateblendpts3d(zt_tdrivertransform* job) { return zt_eng3d::rotateblendpts3d(job); }
int zt_lowdriver_rotateblendpts3dfix(zt_tdrivertransform* job) { return zt_eng3d::rotateblendpts3dfix(job); }
int zt_lowdriver_rotatenorm3d(zt_tdrivertransform* job) { return zt_eng3d::rotatenorm3d(job); }
int zt_lowdriver_rotateblendnorm3d(zt_tdrivertransform* job) { return zt_eng3d::rotateblendnorm3d(job); }
int zt_lowdriver_morph3d(zt_tdrivertransform* job) { return zt_eng3d::morph3d(job); }

void* zt_lowdriver_openlibrary(const char*) { return nullptr; }
void* zt_lowdriver_getlibrary(void*, const char*) { return nullptr; }
void zt_lowdriver_closelibrary(void*) {}
int zt_lowdriver_execute(const char*, const char*) { return 0; }
int zt_lowdriver_run(const char*, const char*) { return 0; }

// Starts no thread: the routine runs to its end on the caller's stack before this returns. A
// routine that waits for something its creator does afterwards would therefore wait forever.
int zt_lowdriver_threadcreate(void* routine, void* argument)
{
    if (routine != nullptr)
        reinterpret_cast<void (*)(void*)>(routine)(argument);
    return 0;
}

// The three endings leave with different exit codes, so whoever started the program can tell a
// normal stop from an exception or a fatal error.
void zt_lowdriver_exception() { host_os_exit(HOST_EXIT_EXCEPTION); }
int zt_lowdriver_exit() { host_os_exit(HOST_EXIT_STOP); }
int zt_lowdriver_fatalexit() { host_os_exit(HOST_EXIT_PANIC); }

void* zt_lowdriver::wpadalloc(unsigned int size)
{
    zt_tlowmemheap* previous = zt_lowmem::getprimaryheap();
    // Selects MEM2 for this single allocation. The former heap is restored even when the
    // allocation fails, so the caller's later requests are not diverted.
    zt_lowmem::setprimaryheap(ptr_tlowdriverglobal.mem2customheap);
    void* block = zt_lowmem::alloc(size);
    zt_lowmem::setprimaryheap(previous);
    return block;
}

// Needs no heap switch, because dealloc is given the block alone; the result is 1 in each case.
int zt_lowdriver::wpadfree(void* block)
{
    zt_lowmem::dealloc(block);
    return 1;
}
