// Host stand-in for the console's audio libraries: the audio interface, the voice library's
// memory and output mode, and the hardware voices that play DSP-ADPCM data from main memory.
//
// DSP-ADPCM, as publicly described: the data are frames of 8 bytes, a predictor-and-scale byte
// (coefficient pair in bits 6-4, scale shift in bits 3-0) and fourteen 4-bit signed codes, high
// nibble first. Each code n gives the sample
//   clamp16((((n << scale) << 11) + c1 x history1 + c2 x history2 + 1024) >> 11)
// with the frame's coefficient pair (signed 5.11 fixed point). Voice addresses count nibbles
// of physical memory; the nibbles of a frame's header byte are skipped.
//
// Byte order: data for the voices lie in memory as 16-bit words in the processor's order, each
// holding two of the console's bytes, the first in its high half (the console's own word
// order); the voices read them as such.
//
// Each voice steps through its data by its 16.16 sample-rate ratio with linear interpolation,
// is scaled by its volume (0x8000 = 1.0) and its mix, and all voices sum into 32,000 Hz stereo
// 16-bit output, clamped. Output is made in whole audio frames of 5 ms as the tick clock
// advances: every call catches up with the frames due by now before it acts, so a change takes
// effect from the next frame not yet made. Headless, the output collects in a buffer that tests
// read; a setting also writes it to a WAV file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int HOST_AUDIO_RATE = 32000;
constexpr int HOST_AUDIO_FRAMESAMPLES = 160; // sample frames of one 5 ms audio frame
constexpr int HOST_AUDIO_MAXVOICES = 64;
// The voice volume and mix level that leave a sample as it is.
constexpr int HOST_AUDIO_UNITY = 0x8000;
// The largest 16.16 sample-rate ratio a voice steps by: 96 input samples per output sample (a
// 96,000 Hz sound at 32 times its pitch). A larger ratio, such as a sound file's rate of 10^9
// gives, is taken as this one, so that no voice costs a frame more than 160 x 96 samples.
constexpr uint32_t HOST_AUDIO_MAXRATIO = 96u << 16;
// The most bytes of samples a WAV file holds: its RIFF size, 32 bits, counts them with the 36
// bytes of header after it, in whole stereo sample frames of 4 bytes (9 h 19 min of the mix).
constexpr uint64_t HOST_AUDIO_WAVMOST = (0xFFFFFFFFull - 36) / 4 * 4;

struct host_audio_state
{
    bool interface; // the audio interface was started
    int voices;     // voices the voice library was started with, 0 when it is not running
    void* memory;   // the memory it was given
    int mode;       // output mode: 0 stereo, 1 surround, 2 mono... as set
};

// Voice set-up records, as the voice library takes them.
struct host_audio_addr
{
    uint16_t loopflag;
    uint16_t format; // 0 ADPCM
    uint32_t loopaddress;
    uint32_t endaddress;
    uint32_t currentaddress;
};

struct host_audio_adpcm
{
    int16_t coefficient[16];
    uint16_t gain;
    uint16_t predscale;
    int16_t history1;
    int16_t history2;
};

struct host_audio_adpcmloop
{
    uint16_t predscale;
    int16_t history1;
    int16_t history2;
};

struct host_audio_mix
{
    uint16_t left, leftdelta;
    uint16_t right, rightdelta;
    uint16_t auxaleft, auxaleftdelta, auxaright, auxarightdelta;
    uint16_t auxbleft, auxbleftdelta, auxbright, auxbrightdelta;
    uint16_t surround, surrounddelta;
    uint16_t auxasurround, auxasurrounddelta, auxbsurround, auxbsurrounddelta;
};

struct host_audio_ve
{
    uint16_t volume;
    int16_t delta;
};

struct host_audio_src
{
    uint16_t ratiohi;
    uint16_t ratiolo;
    uint16_t fraction;
    int16_t lastsamples[4];
};

struct host_audio_voice;

const host_audio_state& host_audio_getstate();
void host_audio_aiinit();
// Starts the voice library with that many voices (at most HOST_AUDIO_MAXVOICES); output
// starts at the current time.
void host_audio_axinitspecifymem(int voices, void* memory);
void host_audio_axsetmode(int mode);
// Makes the frames still due, closes the WAV file and stops the library.
void host_audio_axquit();

// A free voice, or null when every voice is taken or the library is not running.
host_audio_voice* host_audio_axacquirevoice(int priority, void (*callback)(void*), uint32_t user);
void host_audio_axfreevoice(host_audio_voice* voice);
// 0 stops, 1 runs.
void host_audio_axsetvoicestate(host_audio_voice* voice, int state);
void host_audio_axsetvoicetype(host_audio_voice* voice, int type);
void host_audio_axsetvoiceaddr(host_audio_voice* voice, const host_audio_addr* addr);
void host_audio_axsetvoiceadpcm(host_audio_voice* voice, const host_audio_adpcm* adpcm);
void host_audio_axsetvoiceadpcmloop(host_audio_voice* voice, const host_audio_adpcmloop* loop);
void host_audio_axsetvoicemix(host_audio_voice* voice, const host_audio_mix* mix);
void host_audio_axsetvoiceve(host_audio_voice* voice, const host_audio_ve* ve);
// 0 takes the nearest sample, any other type interpolates linearly.
void host_audio_axsetvoicesrctype(host_audio_voice* voice, int type);
// A ratio above HOST_AUDIO_MAXRATIO is taken as HOST_AUDIO_MAXRATIO.
void host_audio_axsetvoicesrc(host_audio_voice* voice, const host_audio_src* src);
// The voice's play state: non-zero while it runs; a one-shot voice stops by itself after its
// last sample.
int host_audio_getvoicestate(host_audio_voice* voice);
// The voice's next nibble address in its data, as the console's voice record shows it; 0 for no
// voice.
uint32_t host_audio_getvoiceaddress(host_audio_voice* voice);

// Makes the audio frames due by the current time.
void host_audio_update();
// The samples the voices have decoded since the library started: the work of the mix.
uint64_t host_audio_getdecodedsamples();
// The output made since the last clear: interleaved left and right samples. A buffer that
// nobody reads keeps its last 60 seconds.
const std::vector<int16_t>& host_audio_getbuffer();
void host_audio_clearbuffer();
// Writes the output from now on to a 16-bit stereo WAV file at that host path (null or empty:
// none). The file is written whole or not at all (host_tempfile): it takes its name, complete,
// when another file is set or host_audio_endwav completes it; a program that ends before leaves
// the old file as it was. False when it cannot be created.
bool host_audio_setwavfile(const char* path);
// Ends the WAV file: completed and put in its name's place, or dropped (the old file stays).
void host_audio_endwav(bool complete);
// The errno of the WAV file's failure (0 while none): it could not be created, a write failed
// or the mix would pass the most the file may hold (EFBIG; the file is then abandoned at once and
// the old one left as it was), or its completion failed.
int host_audio_getwaverror();
// The failure as a text: the system's reason ("No space left on device"), or the most the file
// holds for a mix that would pass it; "" while none.
std::string host_audio_getwavreason();
// The most bytes of samples the WAV file takes: HOST_AUDIO_WAVMOST, or less (tests set a small
// one); 0 sets HOST_AUDIO_WAVMOST again.
void host_audio_setwavmost(uint64_t bytes);
