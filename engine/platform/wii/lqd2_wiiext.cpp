// The driver's extension channel: numbered values through which the engine and the game
// exchange console services, callbacks and switches with the driver.
#include "engine/core/zt_driver.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_sc.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"

namespace {
// Kept as exactly 0 or 1 by its setter and answered unchanged for the hardware 3D id. At 0 the id
// still counts as existing.
int g_hardware3d = 0;

constexpr int kMaxIcons = 8;

using callback = void (*)();
using codecallback = void (*)(int);

// The pointer ids run in x, y pairs, one pair per remote: an id 5 past the first gives remote 5 /
// 2 = 2 and index 5 % 2 = 1, its y. The caller must have checked the range, because nothing here
// bounds the index.
int pointerof(int id)
{
    int remote = (id - zt_driverext_pointerx0) / 2;
    return ptr_tlowdriverglobal.pointer[remote][(id - zt_driverext_pointerx0) % 2];
}

bool flag(uint32_t bit) { return (ptr_tlowdriverglobal.flags & bit) != 0; }

// Touches the given bit alone, so the unrelated switches sharing the flags word keep their state.
void setflag(uint32_t bit, bool on)
{
    if (on)
        ptr_tlowdriverglobal.flags |= bit;
    else
        ptr_tlowdriverglobal.flags &= ~bit;
}

// Replaces the whole word: the text mark and pointer of an earlier text go too, so a number can't
// be taken for a name.
void setword(zt_tlowdriverword& word, int64_t value) { word = zt_tlowdriverword{value, nullptr, false}; }

// Keeps the pointer and not a copy, so the caller's text must stay alive until the word is used or
// overwritten. The number becomes 0.
void settext(zt_tlowdriverword& word, void* text) { word = zt_tlowdriverword{0, text, true}; }

// The pointer sensing of each remote follows its bit of the mask.
void setpointeroff(int mask)
{
    auto& d = ptr_tlowdriverglobal;
    // An unchanged mask makes no calls to the pad library.
    if (mask == d.pointeroff)
        return;
    d.pointeroff = mask;
    // A set bit turns sensing off: mask 5 stops remotes 0 and 2 and leaves 1 and 3 sensing.
    for (int remote = 0; remote < HOST_PAD_REMOTES; remote++)
        host_pad_setpointer(remote, (mask & (1 << remote)) == 0);
}

void setremotecount(int count)
{
    ptr_tlowdriverglobal.remotecount = count;
    // Drops the remotes beyond the count, highest first: a count of 2 disconnects 3 and 2 and
    // keeps 1. Remote 0 is never dropped here, and raising the count reconnects nothing.
    for (int remote = 3; remote >= 1; remote--)
        if (count < remote + 1)
            host_pad_disconnect(remote);
}

[[noreturn]] void datamanager()
{
    int states[ZT_LOWDRIVER_CHANNELS];
    // The states are only filled because the call needs the array; control doesn't come back to
    // resume the channels.
    zt_lowdriver::pauseforinterruption(states);
    // Black is requested, flushed and waited for over a retrace, so that it has reached the screen
    // before the program leaves.
    host_vi_setblack(true);
    host_vi_flush();
    host_vi_waitforretrace();
    host_os_returntodatamanager();
}
} // namespace

void zt_lowdriver_sethardware3d(int enabled) { g_hardware3d = enabled != 0 ? 1 : 0; }

int zt_lowdriver_isextexist(int id) { return zt_lowdriver::isextexist(id); }

int zt_lowdriver::isextexist(int id)
{
    // Says only that an id is known, not that its value is nonzero. Ids 10 to 41 and 84 are among
    // those refused.
    return (id >= 1 && id <= 9) || (id >= 42 && id <= 83) || id == 85 || id == 86 ? 1 : 0;
}

int zt_lowdriver_extgetint(int id) { return zt_lowdriver::extgetint(id); }

// Ranges are tested before the single ids. An id without a readable integer gives 0, the same as a
// genuine 0, so callers that must tell them apart ask isextexist.
int zt_lowdriver::extgetint(int id)
{
    auto& d = ptr_tlowdriverglobal;
    if (id == zt_driverext_hardware3d)
        return g_hardware3d;
    if (id >= 2 && id <= 9)
        return 1;
    if (id >= zt_driverext_pointerx0 && id <= zt_driverext_pointery3)
        return pointerof(id);
    switch (id) {
    case zt_driverext_savestatus: return d.savestatus;
    case zt_driverext_saveerror: return d.saveerror;
    case zt_driverext_checkbytes:
        // The byte and inode counts must both have been set through extsetint beforehand. A text
        // written to either word since then leaves 0 as its count.
        return memorycardchecksize(static_cast<int>(d.worda.value), static_cast<int>(d.wordb.value));
    case zt_driverext_language: return host_sc_getlanguage() & 0xFF;
    case zt_driverext_pointeroff: return d.pointeroff;
    case zt_driverext_waitretrace: return flag(ZT_LOWDRIVER_WAITRETRACE) ? 1 : 0;
    default: return 0;
    }
}

float zt_lowdriver_extgetfloat(int) { return 0.0f; }

void* zt_lowdriver_extgetvoid(int id)
{
    auto& d = ptr_tlowdriverglobal;
    // Hands out the driver's own sample array for that remote, ZT_LOWDRIVER_SAMPLES entries long,
    // so the caller sees later changes to it.
    if (id >= zt_driverext_remotesamples0 && id <= zt_driverext_remotesamples3)
        return d.samples[id - zt_driverext_remotesamples0];
    if (id == zt_driverext_mem1heap)
        return d.mem1customheap;
    if (id == zt_driverext_mem2heap)
        return d.mem2customheap;
    return nullptr;
}

void zt_lowdriver_extsetint(int id, int value) { zt_lowdriver::extsetint(id, value); }

void zt_lowdriver::extsetint(int id, int value)
{
    auto& d = ptr_tlowdriverglobal;
    switch (id) {
    case zt_driverext_motoron: host_pad_controlmotor(value, true); break;
    case zt_driverext_motoroff: host_pad_controlmotor(value, false); break;
    // The sense is inverted: the id enables input while the flag freezes it, so 0 sets the bit.
    case zt_driverext_inputenable: setflag(ZT_LOWDRIVER_INPUTFROZEN, value == 0); break;
    case zt_driverext_remotecount: setremotecount(value); break;
    case zt_driverext_nunchukcount: d.nunchukcount = value; break;
    case zt_driverext_checkinodes: setword(d.wordb, value); break;
    case zt_driverext_checkbytes: setword(d.worda, value); break;
    // Clamped to 1..kMaxIcons: 0 becomes 1 and 12 becomes 8.
    case zt_driverext_bannericons: d.saveicons = value < 1 ? 1 : value > kMaxIcons ? kMaxIcons : value; break;
    case zt_driverext_resethandling: d.resethandling = value; break;
    case zt_driverext_homemenuenable: setflag(ZT_LOWDRIVER_HOMEBLOCKED, value == 0); break;
    case zt_driverext_saveallowed: setflag(ZT_LOWDRIVER_SAVEALLOWED, value != 0); break;
    case zt_driverext_preloadhomemenu: preloadhomemenu(value); break;
    case zt_driverext_pointeroff: setpointeroff(value); break;
    case zt_driverext_waitretrace: setflag(ZT_LOWDRIVER_WAITRETRACE, value != 0); break;
    case zt_driverext_simulateerror: d.simulateerror = value; break;
    default: break;
    }
}

void zt_lowdriver_extsetfloat(int, float) {}

void zt_lowdriver_extsetvoid(int id, void* value) { zt_lowdriver::extsetvoid(id, value); }

void zt_lowdriver::extsetvoid(int id, void* value)
{
    auto& d = ptr_tlowdriverglobal;
    switch (id) {
    // The casts check nothing: the value must really be a function of the field's type, without
    // arguments here and taking an int for the two error code callbacks.
    case zt_driverext_clearerrorcallback: d.clearerrorcallback = reinterpret_cast<callback>(value); break;
    case zt_driverext_dvderrorcallback: d.dvderrorcallback = reinterpret_cast<codecallback>(value); break;
    case zt_driverext_inputcallback: d.inputcallback = reinterpret_cast<callback>(value); break;
    case zt_driverext_paderrorcallback: d.paderrorcallback = reinterpret_cast<codecallback>(value); break;
    case zt_driverext_errorui: d.errorui = reinterpret_cast<callback>(value); break;
    case zt_driverext_bannertitle:
    // Setting the name deletes nothing; the deletion waits for extrun with the deletesave id.
    case zt_driverext_deletesave: settext(d.worda, value); break;
    case zt_driverext_bannersubtitle: settext(d.wordb, value); break;
    default: break;
    }
}

void zt_lowdriver_extrun(int id)
{
    auto& d = ptr_tlowdriverglobal;
    switch (id) {
    case zt_driverext_writebanner: zt_lowdriver::memorycardsavebanner(0); break;
    case zt_driverext_checkbanner: zt_lowdriver::memorycardchecksavebanner(); break;
    case zt_driverext_deletesave:
        // Only a name that id 75 wrote is a text: a count left in the word by a room check
        // deletes nothing.
        if (d.worda.text)
            zt_lowdriver::memorycarddeletesave(static_cast<const char*>(d.worda.pointer));
        break;
    // Does not return, so code after an extrun with this id is not reached.
    case zt_driverext_datamanager: datamanager(); break;
    case zt_driverext_strapscreens: zt_lowdriver::displaysplashscreen(); break;
    default: break;
    }
}

// The array must hold ZT_LOWDRIVER_CHANNELS entries and be passed unchanged to
// resumeafterinterruption.
void zt_lowdriver::pauseforinterruption(int* states)
{
    // The states are read before pauseall; read afterwards, they would no longer show which
    // channels had been playing.
    for (int channel = 0; channel < ZT_LOWDRIVER_CHANNELS; channel++)
        states[channel] = zt_sound::getstate(channel);
    zt_sound::pauseall();
    for (int remote = 0; remote < HOST_PAD_REMOTES; remote++)
        zt_driver::extsetint(zt_driverext_motoroff, remote);
}

void zt_lowdriver::resumeafterinterruption(const int* states)
{
    // Only state 1, playing, is resumed: a channel the game had paused itself before the
    // interruption stays paused. The motors are not restarted.
    for (int channel = 0; channel < ZT_LOWDRIVER_CHANNELS; channel++)
        if (states[channel] == 1)
            zt_sound::resume(channel);
}
