// Console events: the reset and power buttons, disc errors and the HOME menu.
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_gx.hpp"
#include "engine/platform/wii/host/host_hbm.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_sc.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"

namespace {
constexpr int kAlign = 32;
// Handed to the disc-error callback while recover runs; checkdvderror does not wait on this code.
constexpr int kRecovering = 2;
constexpr int kNoDisc = 4;
constexpr int kWrongDisc = 6;
constexpr int kRetry = 11;
constexpr int kFatal = -1;
constexpr int kRecoveryTime = 8000;
// Both the length of the fade-in and its divisor, so a counter of 256 stands for full volume.
constexpr int kFade = 256;
constexpr int kSoundWork = 100096;
constexpr int kHomeWork = 524288;

// Resource slots: layout archive, speaker sounds, message table, configuration, button sounds.
enum resource
{
    kLayout,
    kSpeaker,
    kMessages,
    kConfig,
    kButtonSounds
};

// Indexed by homelanguage, so the order must follow the console's language codes.
const char* const kLanguageArchives[] = {"hbm/homeBtn.arc",     "hbm/homeBtn_ENG.arc", "hbm/homeBtn_GER.arc",
                                         "hbm/homeBtn_FRA.arc", "hbm/homeBtn_SPA.arc", "hbm/homeBtn_ITA.arc",
                                         "hbm/homeBtn_NED.arc"};

// Codes outside 0 to 6 fall back to entry 0, which keeps the index inside the seven archives; a
// longer table needs a wider bound here.
int homelanguage()
{
    int language = host_sc_getlanguage();
    return language >= 0 && language <= 6 ? language : 0;
}

// A resource file read whole into an aligned block of the engine allocator; null when absent.
void* readresource(const char* name)
{
    int size = zt_file_getsize(name);
    if (size <= 0)
        return nullptr;
    // The block comes from whichever heap is primary at the call, and the caller gives it back
    // through freeresource.
    void* block = zt_lowmem::allocalign(static_cast<unsigned int>(size), kAlign);
    int handle = 0;
    zt_file_open(name, &handle, 1);
    zt_file_read(handle, block, size);
    zt_file_close(handle);
    return block;
}

// Taking the pointer by reference lets it be cleared, so a second call on the same slot does
// nothing.
void freeresource(void*& block)
{
    if (block != nullptr)
        zt_lowmem::deallocalign(block);
    block = nullptr;
}

// The four resources of the menu; the message table of a preload depends on whether saving is
// allowed, the one read when the menu opens is always "hbm/home.csv".
void loadresources(bool preload)
{
    auto& d = ptr_tlowdriverglobal;
    d.homeresources[kLayout] = readresource(kLanguageArchives[homelanguage()]);
    d.homeresources[kSpeaker] = readresource("hbm/SpeakerSe.arc");
    bool saving = !preload || (d.flags & ZT_LOWDRIVER_SAVEALLOWED) != 0;
    d.homeresources[kMessages] = readresource(saving ? "hbm/home.csv" : "hbm/home_nosave.csv");
    d.homeresources[kConfig] = readresource("hbm/config.txt");
}

// The button sounds come from the MEM1 custom heap.
void loadbuttonsounds()
{
    auto& d = ptr_tlowdriverglobal;
    // readresource has no heap argument, so the primary heap is switched around the call and then
    // put back for the caller.
    zt_tlowmemheap* previous = zt_lowmem::getprimaryheap();
    zt_lowmem::setprimaryheap(d.mem1customheap);
    d.homeresources[kButtonSounds] = readresource("hbm/HomeButtonSe.arc");
    zt_lowmem::setprimaryheap(previous);
}

void freeresources()
{
    for (void*& block : ptr_tlowdriverglobal.homeresources)
        freeresource(block);
}

// The game's disc-error callback shows the screen of each pass; without one the pass waits a
// retrace, and the reset and power buttons are checked either way, so that a wait never spins.
void waitpass(int code)
{
    auto& d = ptr_tlowdriverglobal;
    // With a callback the pass ends right after it, so the callback sets the pace of the wait; the
    // button check and the retrace below belong to the path without one.
    if (d.dvderrorcallback != nullptr) {
        d.dvderrorcallback(code);
        return;
    }
    zt_lowdriver::checkresetshutdown();
    host_vi_waitforretrace();
}

// Values 1 to 4 of simulateerror replace the drive's answer; the others, among them 5 to 9, which
// the remote code uses, leave the real status.
int drivestatus()
{
    switch (ptr_tlowdriverglobal.simulateerror) {
    case 1: return kFatal;
    case 2: return kNoDisc;
    case 3: return kWrongDisc;
    case 4: return kRetry;
    default: return host_disc_getdrivestatus();
    }
}

// The caller must have made sure that a disc-error callback is set, since it is called here
// without a test.
void recover()
{
    auto& d = ptr_tlowdriverglobal;
    // The timer is switched only when its mode was 0, and only then switched back, so a mode the
    // game had already chosen survives.
    bool switched = d.timermode == 0;
    if (switched)
        zt_driver::settimer();
    // Time is the sum of what gettimer returns: at 16 a pass, the callback runs 500 times before
    // 8000 is reached.
    for (int elapsed = 0; elapsed < kRecoveryTime;) {
        d.dvderrorcallback(kRecovering);
        elapsed += zt_driver::gettimer();
    }
    if (switched)
        zt_driver::resettimer();
}

// The menu's channel volumes: each playing channel lowered by the frame's duration in steps
// of 64, or raised toward its remembered volume, keeping pitch and panning.
void fadeout(const int* states)
{
    int step = zt_driver_gettimer();
    for (int channel = 0; channel < ZT_LOWDRIVER_CHANNELS; channel++) {
        if (states[channel] != 1)
            continue;
        // Clearing the low six bits rounds down to a multiple of 64, so even a short frame takes a
        // whole step: with a step of 16, volume 256 goes to 192, 128, 64 and 0. Below zero the
        // result is held at 0.
        int volume = (zt_sound::getvolume(channel) - step) & ~63;
        zt_sound::update2d(channel, volume < 0 ? 0 : volume, zt_sound::getpitch(channel),
                           zt_sound::getpanning(channel));
    }
}

// The fade-in raises each volume in proportion to the time passed, never above what it was.
void fadein(const int* states, const int* volumes, int counter)
{
    for (int channel = 0; channel < ZT_LOWDRIVER_CHANNELS; channel++) {
        if (states[channel] != 1)
            continue;
        // Multiplying before dividing keeps the fraction: volume 200 at counter 64 gives 200 * 64
        // / 256 = 50. The counter is capped so that a late frame cannot overshoot.
        int volume = volumes[channel] * (counter < kFade ? counter : kFade) / kFade;
        zt_sound::update2d(channel, volume, zt_sound::getpitch(channel), zt_sound::getpanning(channel));
    }
}

// The last fade-in pass runs with a counter below 256 and can stop short, for example at 187 of
// 200 for counter 240; this sets the exact volumes.
void restorevolumes(const int* states, const int* volumes)
{
    for (int channel = 0; channel < ZT_LOWDRIVER_CHANNELS; channel++)
        if (states[channel] == 1)
            zt_sound::update2d(channel, volumes[channel], zt_sound::getpitch(channel), zt_sound::getpanning(channel));
}

void drawingsetup()
{
    auto& d = ptr_tlowdriverglobal;
    float identity[3][4];
    host_mtx_identity(identity);
    // The menu draws with matrix slot 3, which leaves the 3D driver's slot 0 alone; render3dstart
    // selects slot 0 again.
    host_gx_loadposmtximm(identity, 3);
    // A screen size of zero is replaced by 1, because both sizes are divisors below.
    float width = static_cast<float>(zt_screen::getsizex() > 0 ? zt_screen::getsizex() : 1);
    float height = static_cast<float>(zt_screen::getsizey() > 0 ? zt_screen::getsizey() : 1);
    // The bounds are symmetric, so the origin is the middle of the screen. With viheight 456 and a
    // screen height of 480, top is 228 * 456 / 480 = 216.6 and bottom is -216.6.
    float top = 228.0f * static_cast<float>(d.rendermode.viheight) / height;
    float left = -290.0f * static_cast<float>(d.rendermode.viwidth) / width;
    float projection[4][4];
    host_mtx_ortho(projection, top, -top, left, -left, 0.0f, 500.0f);
    host_gx_setprojection(projection, 1);
    host_gx_setvtxfmt(4);
    host_gx_setnumchans(1);
    host_gx_setnumtexgens(0);
    host_gx_setnumtevstages(1);
    host_gx_setblendmode(0, 0, 0, 0);
    host_gx_setzmode(1, 3, 1);
    host_gx_setcurrentmtx(3);
}

// The state the hardware 3D driver expects after the menu has drawn.
void restoregraphics()
{
    host_gx_invalidatevtxcache();
    host_gx_invalidatetexall();
    host_gx_setzmode(1, 3, 1);
    host_gx_setzcomploc(1);
    host_gx_setclipmode(0);
    host_gx_setcullmode(0);
    // This and the next line undo the vertex format 4 and the zero texture generators of
    // drawingsetup.
    host_gx_setvtxfmt(0);
    host_gx_setnumtexgens(1);
    host_gx_setnumtevstages(1);
    host_gx_setnumchans(1);
    host_gx_setcolorupdate(1);
}

// The menu's controller data: the first sample of each remote, none for a remote that is absent.
const host_pad_status* const* controllers(const host_pad_status* remotes[HOST_PAD_REMOTES])
{
    // The pointers lead into the global sample table, so nothing is copied; the array itself
    // belongs to the caller and must last through the menu's calculation.
    auto& d = ptr_tlowdriverglobal;
    for (int c = 0; c < HOST_PAD_REMOTES; c++)
        remotes[c] = d.samples[c][0].wpaderr == HOST_PAD_NOCONTROLLER ? nullptr : &d.samples[c][0];
    return remotes;
}

// Runs the menu until a choice; false when it asks to stay in the game.
void runmenu(const int* states)
{
    auto& d = ptr_tlowdriverglobal;
    const host_pad_status* remotes[HOST_PAD_REMOTES];
    for (int fade = 0;;) {
        if (fade < 255) {
            fadeout(states);
            fade += zt_driver_gettimer();
            if (fade > 255)
                zt_sound::pauseall();
        }
        int result = host_hbm_calc(controllers(remotes));
        // A negative result keeps the menu open for another frame. From 0 up the menu has ended:
        // button 1 leaves for the system menu, 2 and 3 restart, and any other button returns to
        // the game.
        if (result >= 0) {
            int button = host_hbm_getselectbtnnum();
            if (button == 1)
                host_os_returntomenu();
            if (button == 2 || button == 3)
                host_os_restart();
            return;
        }
        // Set on each pass to the whole embedded frame buffer, since the game's 3D set-up may have
        // left a smaller clipping rectangle.
        host_gx_setviewport(0.0f, 0.0f, static_cast<float>(d.rendermode.fbwidth),
                            static_cast<float>(d.rendermode.efbheight), 0.0f, 1.0f);
        host_gx_setscissor(0, 0, d.rendermode.fbwidth, d.rendermode.efbheight);
        host_gx_setcullmode(0);
        host_hbm_draw();
        zt_lowdriver::screenflush3d();
    }
}
} // namespace

void zt_lowdriver::checkresetshutdown()
{
    auto& d = ptr_tlowdriverglobal;
    // With handling switched off, the pending flags are left as they are and can still be acted on
    // later.
    if (d.resethandling == 0)
        return;
    int states[ZT_LOWDRIVER_CHANNELS];
    if (d.flags & ZT_LOWDRIVER_RESETPENDING) {
        // While the menu is running it does the fade to black itself; the flag is cleared so that
        // the blackout is started once per request.
        if (d.homestate == 2) {
            host_hbm_startblackout();
            d.flags &= ~ZT_LOWDRIVER_RESETPENDING;
        } else {
            pauseforinterruption(states);
            // The black setting takes effect only after the flush and the next retrace, hence the
            // wait before restarting.
            host_vi_setblack(true);
            host_vi_flush();
            host_vi_waitforretrace();
            host_os_restart();
        }
    }
    // Power-off does not go through the menu: it shuts down even while the menu is open.
    if (d.flags & ZT_LOWDRIVER_POWERPENDING) {
        pauseforinterruption(states);
        host_vi_setblack(true);
        host_vi_flush();
        host_vi_waitforretrace();
        host_os_shutdown();
    }
}

void zt_lowdriver::checkdvderror()
{
    auto& d = ptr_tlowdriverglobal;
    // The callbacks below may open or read files, which leads back here; the flag turns such
    // nested calls away. It also keeps the HOME menu shut.
    if (d.dvdcheck)
        return;
    d.dvdcheck = 1;
    int last = 0;
    // Phase 0 means no trouble so far, 1 an error pass just done, 2 the status being read again
    // after one. No disc on two passes and then a good status gives 0, 1, 2, 1, 2 and leaves the
    // loop; a good status at once leaves with 0, and nothing is resumed.
    int phase = 0;
    int states[ZT_LOWDRIVER_CHANNELS] = {};
    for (;;) {
        if (phase == 1)
            phase = 2;
        int status = drivestatus();
        // A fatal status is not waited out: input is turned off, the callback gets the code once
        // and the console halts.
        if (status == kFatal) {
            if (phase == 0)
                pauseforinterruption(states);
            zt_driver_extsetint(zt_driverext_inputenable, 0);
            if (d.dvderrorcallback != nullptr)
                d.dvderrorcallback(kFatal);
            host_os_halt();
        }
        if (status != kNoDisc && status != kWrongDisc && status != kRetry) {
            if (phase != 1)
                break;
            continue;
        }
        // Pausing only on the first error keeps the channel states recorded then from being
        // overwritten while the sound is already paused.
        if (phase == 0)
            pauseforinterruption(states);
        waitpass(status);
        last = status;
        phase = 1;
    }
    // Only when the last error seen was a missing disc does the recovery screen run, with the
    // sound still paused.
    if (last == kNoDisc && d.dvderrorcallback != nullptr)
        recover();
    if (phase == 2)
        resumeafterinterruption(states);
    if (phase == 2 && d.clearerrorcallback != nullptr)
        d.clearerrorcallback();
    // Released last, so that the recovery and clear callbacks are covered by the guard as well.
    d.dvdcheck = 0;
}

// The flag makes repeated calls harmless: a second load returns at once, and an unload without a
// load frees nothing. The choice of message table is fixed at the time of the preload.
void zt_lowdriver::preloadhomemenu(int load)
{
    auto& d = ptr_tlowdriverglobal;
    if (load != 0) {
        if (d.flags & ZT_LOWDRIVER_HOMELOADED)
            return;
        loadresources(true);
        loadbuttonsounds();
        d.flags |= ZT_LOWDRIVER_HOMELOADED;
    } else if (d.flags & ZT_LOWDRIVER_HOMELOADED) {
        freeresources();
        d.flags &= ~ZT_LOWDRIVER_HOMELOADED;
    }
}

void zt_lowdriver_homemenu()
{
    auto& d = ptr_tlowdriverglobal;
    if (d.homestate != 0 || (d.flags & ZT_LOWDRIVER_HOMEBLOCKED) || d.dvdcheck)
        return;
    // Set before any work, so a second HOME press during loading is turned away by the test above.
    d.homestate = 1;
    int waitretrace = zt_driver_extgetint(zt_driverext_waitretrace);
    int pointeroff = zt_driver_extgetint(zt_driverext_pointeroff);
    zt_driver_extsetint(zt_driverext_waitretrace, 1);
    zt_driver_extsetint(zt_driverext_pointeroff, 0);
    int states[ZT_LOWDRIVER_CHANNELS];
    int volumes[ZT_LOWDRIVER_CHANNELS];
    // Volumes and states are taken before the menu's fade-out changes them; the fade-in and
    // restorevolumes depend on these values.
    for (int channel = 0; channel < ZT_LOWDRIVER_CHANNELS; channel++) {
        volumes[channel] = zt_sound::getvolume(channel);
        states[channel] = zt_sound::getstate(channel);
    }
    for (int remote = 0; remote < HOST_PAD_REMOTES; remote++)
        zt_driver::extsetint(zt_driverext_motoroff, remote);
    bool loaded = (d.flags & ZT_LOWDRIVER_HOMELOADED) != 0;
    if (!loaded)
        loadresources(false);
    zt_tlowmemheap* previous = zt_lowmem::getprimaryheap();
    // The large work area goes into the MEM2 custom heap and the sound work into the MEM1 one;
    // loadbuttonsounds switches heaps itself and returns to the one set here.
    zt_lowmem::setprimaryheap(d.mem2customheap);
    d.homework = zt_lowmem::allocalign(kHomeWork, kAlign);
    if (!loaded)
        loadbuttonsounds();
    zt_lowmem::setprimaryheap(d.mem1customheap);
    d.homesoundwork = zt_lowmem::allocalign(kSoundWork, kAlign);
    zt_lowmem::setprimaryheap(previous);
    host_hbm_create(homelanguage());
    host_hbm_createsound();
    drawingsetup();
    // From state 2 on, checkresetshutdown passes a reset to the menu, so the menu must already
    // exist.
    d.homestate = 2;
    runmenu(states);
    host_hbm_delete();
    host_hbm_deletesound();
    // Preloaded resources stay in memory for the next opening; those read for this one are freed,
    // after the menu that used them is deleted.
    if (!loaded)
        freeresources();
    freeresource(d.homesoundwork);
    freeresource(d.homework);
    zt_screen::clear();
    zt_lowdriver::resumeafterinterruption(states);
    for (int counter = 0; counter < kFade;) {
        fadein(states, volumes, counter);
        counter += zt_driver_gettimer();
        zt_screen::flush();
    }
    restorevolumes(states, volumes);
    restoregraphics();
    zt_driver_extsetint(zt_driverext_waitretrace, waitretrace);
    zt_driver_extsetint(zt_driverext_pointeroff, pointeroff);
    // Cleared at the very end, so the menu cannot be opened again during the fade-in.
    d.homestate = 0;
}
