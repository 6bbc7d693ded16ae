// Localizer: one table of localized texts, each entry a text ID, the sound file that speaks it,
// the 16-bit text and a display time, loaded from 16-bit little-endian text files of one entry
// per line: "ID","sound","text",time. On top of the table a ring of 16 subtitle slots queues
// entries as subtitles spoken by actors; a per-frame call shows the current one for its time.
// A subtitle's voice, started when the subtitle comes up, and its print go through hooks that
// the modules above set (zt_localizer_setsubtitlehooks): by default no voice starts and nothing
// is printed.
#pragma once
#include <cstdint>

#include "engine/core/zt_xarray.hpp"

constexpr int ZT_LOCALIZER_IDSIZE = 16;    // at most 15 characters and a terminator
constexpr int ZT_LOCALIZER_SOUNDSIZE = 32; // at most 31 characters and a terminator
constexpr int ZT_LOCALIZER_NBSLOT = 16;

// Flags of the subtitle display.
constexpr int32_t ZT_LOCALIZER_PRINTTEXT = 1;
constexpr int32_t ZT_LOCALIZER_PLAYVOICE = 2;

// A table entry, and also a subtitle slot of the ring.
struct zt_tlocalizerentry
{
    char id[ZT_LOCALIZER_IDSIZE];
    char sound[ZT_LOCALIZER_SOUNDSIZE];
    unsigned short* text; // table: exactly its length + 1 units; slot: a 512-unit buffer
    int32_t index;        // the entry's own index; in a slot, the index of the queued entry
    int32_t time;         // display time in milliseconds
    void* actor;          // the actor that speaks a subtitle (slots only)
};

struct zt_tlocalizer
{
    char prefix[512];   // kept for scripts
    void* subtitlefont; // font record of the subtitle printer; 0: subtitles are not shown
    int32_t flag;       // ZT_LOCALIZER_PRINTTEXT | ZT_LOCALIZER_PLAYVOICE
    float posx;
    float posy;
    int32_t red;
    int32_t green;
    int32_t blue;
    int32_t alpha;
    int32_t align;       // handed to the font printer
    int32_t maxsize;     // wrapping width handed to the font printer
    int32_t currentslot; // 0 to 15
    int32_t freeslot;    // 0 to 15; the ring is empty when it equals currentslot
    int32_t elapsed;     // milliseconds the current subtitle has been shown
    zt_txarray* table;   // zt_tlocalizerentry cells
    zt_txarray* ring;    // 16 zt_tlocalizerentry slots
};

extern zt_tlocalizer ptr_tlocalizer;

void zt_localizer_install();
void zt_localizer_uninstall();
// Appends the entries of a table file; a missing or empty file adds nothing, and so does one with
// a line longer than 511 units (comments and the blanks around fields left out) or holding a unit
// 0, which the console names. Lines end with LF, CR LF or CR.
void zt_localizer_load(const char* name);
// Frees every entry's text and empties the table.
void zt_localizer_free();

// Index of the first entry whose ID equals id (case of A to Z ignored), or -1.
int zt_localizer_getnamedid(const char* id);
int zt_localizer_getnbid();
// Entry fields; 0 for an index outside the table. Setters ignore such an index.
char* zt_localizer_getidname(int index);
void zt_localizer_setidname(int index, const char* text);
char* zt_localizer_getsound(int index);
void zt_localizer_setsound(int index, const char* text);
unsigned short* zt_localizer_getunicode(int index);
void zt_localizer_setunicode(int index, const unsigned short* text);
int zt_localizer_gettime(int index);
void zt_localizer_settime(int index, int time);

// What the subtitles need of the modules above: the speakers' voices and the font printer.
struct zt_tlocalizerhooks
{
    // Starts sound as the voice of actor (a subtitle's speaker); 0 when no voice started.
    int (*startvoice)(void* actor, const char* sound);
    // Drops the sound from the sound cache.
    void (*uncache)(const char* sound);
    // Stops the voices of the speakers.
    void (*stopvoices)();
    // Prints a subtitle's text with the subtitle font, colour, wrapping width and alignment, at
    // the subtitle position.
    void (*print)(const unsigned short* text);
};
void zt_localizer_setsubtitlehooks(const zt_tlocalizerhooks& hooks);

// Queues entry index as a subtitle spoken by actor (a zt_tactor) for time milliseconds (0: the
// entry's own time); a full ring drops it. Queued into an empty ring, it starts its voice at once
// (whatever the voice flag) and drops the sound from the sound cache.
void zt_localizer_newsubtitle(void* actor, int index, int time);
// Shows the current subtitle for one frame and moves on when its time is used up; the next one
// starts its voice when the voice flag is set.
void zt_localizer_displaysubtitle();
void zt_localizer_deletecurrentsubtitle();
// Empties the ring and stops the speakers' voices.
void zt_localizer_deleteallactivesubtitle();
// Index of the entry in the current slot, or -1 when the ring is empty.
int zt_localizer_getcurrentsubtitle();

class zt_localizer
{
public:
    static void install() { zt_localizer_install(); }
    static void uninstall() { zt_localizer_uninstall(); }
    static void load(char* name) { zt_localizer_load(name); }
    static void free() { zt_localizer_free(); }
    static int getnamedid(char* id) { return zt_localizer_getnamedid(id); }
    static unsigned short* getunicode(int index) { return zt_localizer_getunicode(index); }
};
