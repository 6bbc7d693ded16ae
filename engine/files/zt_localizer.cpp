/*
 * Keeps a table of texts filled from files and feeds entries from it into a ring of slots that are
 * shown one after another. Loading checks the whole file first, then appends one entry per usable
 * line. Queuing copies an entry into a free slot, so slots do not depend on the table afterwards;
 * the per-frame call prints the slot at the front, adds up its time and moves on. Everything lives
 * in one global state, so install must run before any other call and uninstall last.
 */
#include "engine/files/zt_localizer.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plug.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_unicode.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_vekline.hpp"

#include <climits>

zt_tlocalizer ptr_tlocalizer;

namespace {

constexpr const char kFile[] = "zt_localizer.cpp";
constexpr int kTextSize = 512; // units of a subtitle slot's text buffer
constexpr int kByteOrderMark = 2;

// The subtitles' hooks; while none are plugged in no voice starts and nothing is printed.
zt_plug<zt_tlocalizerhooks> g_hooks("zt_localizer_setsubtitlehooks");

// The result is null for an index outside the table, and the getters and setters below rely on
// testing for that.
zt_tlocalizerentry* entry(int index)
{
    return static_cast<zt_tlocalizerentry*>(zt_xarray_getcell(ptr_tlocalizer.table, index, 0));
}

zt_tlocalizerentry* slot(int number)
{
    return static_cast<zt_tlocalizerentry*>(zt_xarray_getcell(ptr_tlocalizer.ring, number, 0));
}

// Slot numbers wrap: 14 gives 15, and 15 gives 0.
int nextslot(int number) { return number == ZT_LOCALIZER_NBSLOT - 1 ? 0 : number + 1; }

// Equal positions can mean only empty because queuing refuses to fill the last free slot. The ring
// therefore holds at most 15 subtitles: with currentslot 3 and freeslot 2 it is full.
bool ringempty() { return ptr_tlocalizer.currentslot == ptr_tlocalizer.freeslot; }

// A new heap copy of a 16-bit text: exactly its length + 1 units.
unsigned short* copytext(const unsigned short* text)
{
    // A null text becomes an empty one, so the copy is always a valid block of at least one unit.
    // A text of 5 units takes 12 bytes.
    int size = text ? zt_unicode_getsize(text) : 0;
    unsigned bytes = static_cast<unsigned>(size + 1) * sizeof(unsigned short);
    auto* copy = static_cast<unsigned short*>(zt_mem_allocdebug(bytes, kFile, __LINE__));
    for (int i = 0; i < size; i++)
        copy[i] = text[i];
    copy[size] = 0;
    return copy;
}

void freetext(zt_tlocalizerentry* cell)
{
    zt_mem_deallocdebug(cell->text, kFile, __LINE__);
    cell->text = nullptr;
}

// 8-bit form of a 16-bit field, cut to limit - 1 characters.
void narrowfield(char* out, int limit, const unsigned short* field)
{
    // The conversion goes through a full-size buffer because the field can be far longer than the
    // target; with limit 16, an ID of 20 characters keeps its first 15.
    char text[ZT_STR_SIZE];
    zt_unicode_convertstr(text, field);
    zt_str_middle(out, text, 0, limit - 1);
}

// Field n of a table line, or an empty text when the line has no such field.
void readfield(unsigned short* out, const unsigned short* line, int n)
{
    // The callers reuse one buffer for several fields, so without the clearing a missing field
    // would take over the text of the field before it.
    if (zt_vek_unicodegetfield(out, line, n) < 0)
        zt_unicode_clear(out);
}

void addentry(const unsigned short* line)
{
    unsigned short field[kTextSize];
    // A line without a first field adds no cell, so it uses up no index.
    if (zt_vek_unicodegetfield(field, line, 0) < 0)
        return;
    auto* cell = static_cast<zt_tlocalizerentry*>(zt_xarray_insertcellenddebug(ptr_tlocalizer.table, kFile, __LINE__));
    // The new cell is the last one, so a second file continues the numbering: after 10 entries its
    // first gets index 10.
    cell->index = zt_xarray_getnbcell(ptr_tlocalizer.table) - 1;
    narrowfield(cell->id, ZT_LOCALIZER_IDSIZE, field);
    readfield(field, line, 1);
    narrowfield(cell->sound, ZT_LOCALIZER_SOUNDSIZE, field);
    readfield(field, line, 2);
    cell->text = copytext(field);
    readfield(field, line, 3);
    cell->time = zt_unicode_dectoint(field);
}

// Whether every line of the table fits a slot's text (511 units, comments and the blanks around
// fields left out) and holds no unit 0, so that none would be cut; the console names the first
// that does not, and nothing is loaded.
bool linesfit(int handle, int size, const char* name)
{
    unsigned short line[kTextSize];
    // This position is separate from the one in the load, which starts again behind the byte order
    // mark once the check has passed.
    int position = kByteOrderMark;
    for (int number = 1;; number++) {
        const int read = zt_vek_unicodereadwholeline(handle, size, line, &position);
        if (zt_vek_refuseline(read, number, name))
            return false;
        // A nonzero result that was not refused is the end of the file, the only way out with
        // success.
        if (read != 0)
            return true;
    }
}

void createring()
{
    // The slots' buffers are allocated once and reused for each subtitle, so queuing copies text
    // without allocating.
    ptr_tlocalizer.ring = zt_xarray_newarraydebug(sizeof(zt_tlocalizerentry), kFile, __LINE__);
    zt_xarray_insertblockdebug(ptr_tlocalizer.ring, 0, ZT_LOCALIZER_NBSLOT, kFile, __LINE__);
    for (int i = 0; i < ZT_LOCALIZER_NBSLOT; i++)
        slot(i)->text =
            static_cast<unsigned short*>(zt_mem_clearallocdebug(kTextSize * sizeof(unsigned short), kFile, __LINE__));
}

// Adds the last frame's duration to the time the current subtitle has been shown.
void countframe()
{
    // The sum is made in 64 bits and then clamped, so a long display stops at INT_MAX instead of
    // wrapping to a negative time.
    long long elapsed = static_cast<long long>(ptr_tlocalizer.elapsed) + zt_driver_gettimer();
    ptr_tlocalizer.elapsed = static_cast<int32_t>(elapsed > INT_MAX ? INT_MAX : elapsed < 0 ? 0 : elapsed);
}

} // namespace

// The subtitle font is not set here; until it is non-null, nothing is displayed.
void zt_localizer_install()
{
    ptr_tlocalizer.flag = ZT_LOCALIZER_PRINTTEXT | ZT_LOCALIZER_PLAYVOICE;
    ptr_tlocalizer.posx = 128.0f;
    ptr_tlocalizer.posy = 221.0f;
    ptr_tlocalizer.red = 255;
    ptr_tlocalizer.green = 255;
    ptr_tlocalizer.blue = 255;
    ptr_tlocalizer.alpha = 255;
    ptr_tlocalizer.align = 1;
    ptr_tlocalizer.maxsize = -1;
    ptr_tlocalizer.elapsed = 0;
    // A new ring has no queued subtitle: its fresh buffers were never filled.
    ptr_tlocalizer.currentslot = 0;
    ptr_tlocalizer.freeslot = 0;
    ptr_tlocalizer.table = zt_xarray_newarraydebug(sizeof(zt_tlocalizerentry), kFile, __LINE__);
    createring();
}

void zt_localizer_uninstall()
{
    zt_localizer_free();
    zt_xarray_freedebug(ptr_tlocalizer.table, kFile, __LINE__);
    // The cells hold only pointers to their text, so the buffers must go before the ring's own
    // array.
    for (int i = 0; i < zt_xarray_getnbcell(ptr_tlocalizer.ring); i++)
        freetext(slot(i));
    zt_xarray_freedebug(ptr_tlocalizer.ring, kFile, __LINE__);
    ptr_tlocalizer.table = nullptr;
    ptr_tlocalizer.ring = nullptr;
}

void zt_localizer_load(const char* name)
{
    int size = zt_file_getsize(name);
    if (size <= 0)
        return;
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return;
    unsigned short line[kTextSize];
    int position = kByteOrderMark;
    if (linesfit(handle, size, name)) {
        while (zt_vek_unicodereadwholeline(handle, size, line, &position) == 0)
            addentry(line);
    }
    zt_file_close(handle);
}

// Pointers obtained earlier from the text, ID or sound getters are no longer valid after this.
// Queued subtitles keep their copies, but the index stored in their slots may then name no entry
// or a different one.
void zt_localizer_free()
{
    for (int i = 0; i < zt_xarray_getnbcell(ptr_tlocalizer.table); i++)
        freetext(entry(i));
    zt_xarray_deletealldebug(ptr_tlocalizer.table, kFile, __LINE__);
}

int zt_localizer_getnamedid(const char* id)
{
    // With duplicate IDs the later entries can be reached only by index.
    for (int i = 0; i < zt_xarray_getnbcell(ptr_tlocalizer.table); i++)
        if (zt_str_cmpcase(id, entry(i)->id) == 0)
            return i;
    return -1;
}

int zt_localizer_getnbid() { return zt_xarray_getnbcell(ptr_tlocalizer.table); }

char* zt_localizer_getidname(int index)
{
    zt_tlocalizerentry* cell = entry(index);
    return cell ? cell->id : nullptr;
}

void zt_localizer_setidname(int index, const char* text)
{
    if (zt_tlocalizerentry* cell = entry(index))
        zt_str_middle(cell->id, text, 0, ZT_LOCALIZER_IDSIZE - 1);
}

char* zt_localizer_getsound(int index)
{
    zt_tlocalizerentry* cell = entry(index);
    return cell ? cell->sound : nullptr;
}

void zt_localizer_setsound(int index, const char* text)
{
    if (zt_tlocalizerentry* cell = entry(index))
        zt_str_middle(cell->sound, text, 0, ZT_LOCALIZER_SOUNDSIZE - 1);
}

unsigned short* zt_localizer_getunicode(int index)
{
    zt_tlocalizerentry* cell = entry(index);
    return cell ? cell->text : nullptr;
}

void zt_localizer_setunicode(int index, const unsigned short* text)
{
    zt_tlocalizerentry* cell = entry(index);
    if (!cell)
        return;
    unsigned short* copy = copytext(text); // before the free: text may be the entry's own
    // This ends the life of any text pointer handed out earlier for this entry.
    freetext(cell);
    cell->text = copy;
}

int zt_localizer_gettime(int index)
{
    zt_tlocalizerentry* cell = entry(index);
    return cell ? cell->time : 0;
}

void zt_localizer_settime(int index, int time)
{
    if (zt_tlocalizerentry* cell = entry(index))
        cell->time = time;
}

void zt_localizer_setsubtitlehooks(const zt_tlocalizerhooks& hooks) { g_hooks.set(hooks); }

namespace {
// The subtitle's voice on its actor; false when no voice started.
bool startvoice(const zt_tlocalizerentry* subtitle)
{
    const zt_tlocalizerhooks* hooks = g_hooks.get();
    return hooks != nullptr && hooks->startvoice(subtitle->actor, subtitle->sound) != 0;
}
} // namespace

void zt_localizer_newsubtitle(void* actor, int index, int time)
{
    zt_tlocalizerentry* source = entry(index);
    if (!source || nextslot(ptr_tlocalizer.freeslot) == ptr_tlocalizer.currentslot)
        return;
    // Must be read before freeslot advances, after which the ring is no longer empty.
    const bool wasempty = ringempty();
    zt_tlocalizerentry* queued = slot(ptr_tlocalizer.freeslot);
    ptr_tlocalizer.freeslot = nextslot(ptr_tlocalizer.freeslot);
    zt_unicode_copy(queued->text, source->text);
    zt_str_middle(queued->sound, source->sound, 0, ZT_LOCALIZER_SOUNDSIZE - 1);
    queued->index = index;
    queued->time = time == 0 ? source->time : time;
    queued->actor = actor;
    // The slot is complete by now, as the voice start reads its actor and sound. A started voice
    // also proves that hooks are set, so the result of find needs no test.
    if (wasempty && startvoice(queued))
        g_hooks.find()->uncache(queued->sound);
}

void zt_localizer_displaysubtitle()
{
    // Without a font the clock stands still too, so the queue does not advance.
    if (!ptr_tlocalizer.subtitlefont || ringempty())
        return;
    // The test is strict and comes before the frame is counted. With a time of 100, frames of 50
    // ms and a count from 0, the text is shown at 0, 50 and 100, and gives way at 150 to the next
    // one in the same call.
    if (ptr_tlocalizer.elapsed > slot(ptr_tlocalizer.currentslot)->time) {
        zt_localizer_deletecurrentsubtitle();
        if (ringempty())
            return;
        if ((ptr_tlocalizer.flag & ZT_LOCALIZER_PLAYVOICE) != 0)
            startvoice(slot(ptr_tlocalizer.currentslot));
    }
    if ((ptr_tlocalizer.flag & ZT_LOCALIZER_PRINTTEXT) != 0)
        if (const zt_tlocalizerhooks* hooks = g_hooks.get())
            hooks->print(slot(ptr_tlocalizer.currentslot)->text);
    // Counted even when printing is switched off, so subtitles that are only spoken still expire.
    countframe();
}

void zt_localizer_deletecurrentsubtitle()
{
    if (ringempty())
        return;
    // Only the position moves; the slot keeps its buffer for a later subtitle.
    ptr_tlocalizer.currentslot = nextslot(ptr_tlocalizer.currentslot);
    ptr_tlocalizer.elapsed = 0;
}

void zt_localizer_deleteallactivesubtitle()
{
    // The front jumps to the free slot, which drops all queued subtitles at once without freeing
    // their buffers.
    ptr_tlocalizer.currentslot = ptr_tlocalizer.freeslot;
    if (const zt_tlocalizerhooks* hooks = g_hooks.get())
        hooks->stopvoices();
}

int zt_localizer_getcurrentsubtitle() { return ringempty() ? -1 : slot(ptr_tlocalizer.currentslot)->index; }
