/*
 * Manages the heap record that holds a named sound, from allocation to release, and exposes it to
 * script code. A record starts zeroed in zt_sound_newrecord, receives raw data through
 * zt_sound_setraw, which keeps the size and crunch fields in step with the buffer, and ends in
 * zt_sound_free. The getters and setters accept a null record, while zt_sound_setraw needs a real
 * one. Script handlers take no parameters: they fetch their arguments by index, then call the
 * plain function. zt_sound_ginstall ties the script names to those handlers.
 */
#include "engine/media/zt_sound.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/media/zt_soundeditor.hpp"
#include "engine/media/zt_soundeditordialog.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <cstring>

namespace {
constexpr const char kFile[] = "zt_sound.cpp";

int clampstereo(int stereo) { return stereo < 0 ? 0 : stereo > 1 ? 1 : stereo; }
} // namespace

zt_tsound* zt_sound_newrecord(const char* name, int frequency, int stereo)
{
    // The cleared allocation leaves the buffer, parent class and callback null and the sizes and
    // crunch level 0, so the record can be filled or freed without further setup.
    auto* s = static_cast<zt_tsound*>(zt_mem_clearallocdebug(sizeof(zt_tsound), kFile, __LINE__));
    if (s == nullptr)
        return nullptr;
    zt_str_copy(s->name, name);
    s->frequency = frequency < 1 ? 1 : frequency;
    s->stereo = clampstereo(stereo);
    return s;
}

// The previous data is freed before the new pointer is stored, so buffer must not be the one the
// record already holds.
void zt_sound_setraw(zt_tsound* s, void* buffer, int size)
{
    zt_mem_deallocdebug(s->buffer, kFile, __LINE__);
    s->buffer = buffer;
    // A null buffer forces size 0, so a caller whose allocation failed ends up with an empty
    // record, not one that claims bytes it lacks.
    s->size = buffer != nullptr ? size : 0;
    s->crunchsize = s->size;
    s->crunch = 0;
}

// A count of 0 or less is no error and gives a record without data. Null means that the record or
// its buffer could not be allocated, or that the size is over the limit.
zt_tsound* zt_sound_create(const char* name, int frequency, int stereo, int count)
{
    zt_tsound* s = zt_sound_newrecord(name, frequency, stereo);
    if (s == nullptr || count <= 0)
        return s;
    // Computed in 64 bits and compared before the narrowing cast: 1,000,000,000 stereo frames make
    // 4,000,000,000 bytes, which exceeds ZT_SOUND_MAXSIZE and gives null.
    const int64_t size = zt_sound_bytes(count, s->stereo);
    void* buffer =
        size <= ZT_SOUND_MAXSIZE ? zt_mem_clearallocdebug(static_cast<unsigned>(size), kFile, __LINE__) : nullptr;
    if (buffer == nullptr) {
        zt_sound_free(s);
        return nullptr;
    }
    zt_sound_setraw(s, buffer, static_cast<int>(size));
    return s;
}

zt_tsound* zt_sound_copy(const zt_tsound* sound)
{
    if (sound == nullptr)
        return nullptr;
    auto* s = static_cast<zt_tsound*>(zt_mem_allocdebug(sizeof(zt_tsound), kFile, __LINE__));
    if (s == nullptr)
        return nullptr;
    // This copies the pointers too; the lines below replace those that the copy must not share
    // with its source.
    std::memcpy(s, sound, sizeof(zt_tsound));
    // With the parent and callback kept, freeing the copy would notify the original's parent.
    s->parentclass = nullptr;
    s->deletecallback = nullptr;
    // crunchsize counts the bytes really held, so a packed sound is duplicated packed, without
    // decoding it.
    if (sound->buffer != nullptr && sound->crunchsize > 0)
        s->buffer = zt_mem_copyallocdebug(sound->buffer, static_cast<unsigned>(sound->crunchsize), kFile, __LINE__);
    // The memcpy left the source's pointer in s->buffer, so null here means that the data could
    // not be duplicated. Only the struct is released, since the copy owns no data yet.
    if (sound->buffer != nullptr && s->buffer == nullptr) {
        zt_mem_deallocdebug(s, kFile, __LINE__);
        return nullptr;
    }
    return s;
}

void zt_sound_free(zt_tsound* sound)
{
    if (sound == nullptr)
        return;
    zt_mem_deallocdebug(sound->buffer, kFile, __LINE__);
    sound->buffer = nullptr;
    // The callback receives the parent, not the record, and runs while the record still exists
    // with a null buffer. It must not free the record, which the next line does. A parent without
    // a callback is simply left alone.
    if (sound->parentclass != nullptr && sound->deletecallback != nullptr)
        sound->deletecallback(sound->parentclass);
    zt_mem_deallocdebug(sound, kFile, __LINE__);
}

int zt_sound_getfreq(const zt_tsound* s) { return s ? s->frequency : 0; }
int zt_sound_getstereo(const zt_tsound* s) { return s ? s->stereo : 0; }
// Stays the raw byte size while the sound is packed, because packing changes only crunch and
// crunchsize.
int zt_sound_getsize(const zt_tsound* s) { return s ? s->size : 0; }
// The record keeps ownership: zt_sound_setraw, zt_sound_free and a change of crunch level all free
// this buffer, so don't hold the pointer across them.
void* zt_sound_getbuffer(const zt_tsound* s) { return s ? s->buffer : nullptr; }
// Counts frames, not single samples: 400 bytes are 200 frames in mono and 100 in stereo.
int zt_sound_getnbsample(const zt_tsound* s) { return s ? s->size >> (s->stereo + 1) : 0; }
int zt_sound_getcrunch(const zt_tsound* s) { return s ? s->crunch : 0; }
int zt_sound_getcrunchsize(const zt_tsound* s) { return s ? s->crunchsize : 0; }
void* zt_sound_getparentclass(const zt_tsound* s) { return s ? s->parentclass : nullptr; }

void zt_sound_setparentclass(zt_tsound* s, void* parentclass, void (*deletecallback)(void*))
{
    if (s == nullptr)
        return;
    // A pair set earlier is overwritten without its callback being called.
    s->parentclass = parentclass;
    s->deletecallback = deletecallback;
}

void zt_sound_setname(zt_tsound* s, const char* name)
{
    if (s != nullptr)
        zt_str_copy(s->name, name);
}

// Changes the rate only and resamples nothing: 44100 frames last 1 second at 44100 and 2 seconds
// at 22050.
void zt_sound_setfreq(zt_tsound* s, int frequency)
{
    if (s != nullptr)
        s->frequency = frequency < 1 ? 1 : frequency;
}

zt_tsound* zt_sound_argument(int index, int line) { return zt_vek_requiredargument<zt_tsound>(index, kFile, line); }

// ---------------------------------------------------------------------------------------------
// Script bindings of the record: the sound first, as a pointer.

int zt_gsound_ginstall() { return zt_vek_ginstallbinding(zt_sound_ginstall, kFile, __LINE__); }

void* zt_gsound_getparentclass()
{
    zt_tsound* s = zt_sound_argument(0, __LINE__);
    return s ? s->parentclass : nullptr;
}

int zt_gsound_setparentclass()
{
    // Script code hands the callback over as a plain pointer, so it must really be a function
    // taking one void* and returning nothing; the cast cannot check this.
    if (zt_tsound* s = zt_sound_argument(0, __LINE__))
        zt_sound_setparentclass(s, zt_vek_argumentvoid(1), reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    return 0;
}

// Returns -1 for a null argument and 0 once freed. After that, the script's pointer no longer
// refers to a record.
int zt_gsound_free()
{
    zt_tsound* s = zt_sound_argument(0, __LINE__);
    if (s == nullptr)
        return -1;
    zt_sound_free(s);
    return 0;
}

void* zt_gsound_create()
{
    // The temporary string argument lives until the end of this full expression, so its text stays
    // valid throughout the create call.
    return zt_sound_create(zt_tvekstringargument(0).text, zt_vek_argumentint(1), zt_vek_argumentint(2),
                           zt_vek_argumentint(3));
}

void* zt_gsound_copy()
{
    zt_tsound* s = zt_sound_argument(0, __LINE__);
    return s ? zt_sound_copy(s) : nullptr;
}

// The record itself: its name is its first field.
void* zt_gsound_getname() { return zt_sound_argument(0, __LINE__); }

int zt_gsound_setname()
{
    if (zt_tsound* s = zt_sound_argument(0, __LINE__))
        zt_sound_setname(s, zt_tvekstringargument(1).text);
    return 0;
}

namespace {
// The line comes from the caller because __LINE__ written here would report the same place for all
// six bindings that use it.
int getter(int (*get)(const zt_tsound*), int line)
{
    zt_tsound* s = zt_sound_argument(0, line);
    return s ? get(s) : 0;
}
} // namespace

int zt_gsound_getsize() { return getter(zt_sound_getsize, __LINE__); }
int zt_gsound_getfreq() { return getter(zt_sound_getfreq, __LINE__); }
int zt_gsound_getstereo() { return getter(zt_sound_getstereo, __LINE__); }
int zt_gsound_getnbsample() { return getter(zt_sound_getnbsample, __LINE__); }
int zt_gsound_getcrunch() { return getter(zt_sound_getcrunch, __LINE__); }
int zt_gsound_getcrunchsize() { return getter(zt_sound_getcrunchsize, __LINE__); }

void* zt_gsound_getbuffer()
{
    zt_tsound* s = zt_sound_argument(0, __LINE__);
    return s ? s->buffer : nullptr;
}

int zt_gsound_setfreq()
{
    if (zt_tsound* s = zt_sound_argument(0, __LINE__))
        zt_sound_setfreq(s, zt_vek_argumentint(1));
    return 0;
}

int zt_sound_ginstall(zt_tvek* vekclass)
{
    // A handler can be reached from script under a name only if it has an entry here. Handlers
    // returning int and handlers returning a pointer share the one table.
    static const zt_tvekbinding bindings[] = {
        {"zt_sound_ginstall", zt_gsound_ginstall},
        {"zt_sound_getparentclass", zt_gsound_getparentclass},
        {"zt_sound_setparentclass", zt_gsound_setparentclass},
        {"zt_sound_load", zt_gsound_load},
        {"zt_sound_loadchunck", zt_gsound_loadchunck},
        {"zt_sound_loadall", zt_gsound_loadall},
        {"zt_sound_loadwav", zt_gsound_loadwav},
        {"zt_sound_save", zt_gsound_save},
        {"zt_sound_savechunck", zt_gsound_savechunck},
        {"zt_sound_saveall", zt_gsound_saveall},
        {"zt_sound_savewav", zt_gsound_savewav},
        {"zt_sound_insertloadextension", zt_gsound_insertloadextension},
        {"zt_sound_insertsaveextension", zt_gsound_insertsaveextension},
        {"zt_sound_deleteloadextension", zt_gsound_deleteloadextension},
        {"zt_sound_deletesaveextension", zt_gsound_deletesaveextension},
        {"zt_sound_free", zt_gsound_free},
        {"zt_sound_create", zt_gsound_create},
        {"zt_sound_copy", zt_gsound_copy},
        {"zt_sound_getname", zt_gsound_getname},
        {"zt_sound_setname", zt_gsound_setname},
        {"zt_sound_getsize", zt_gsound_getsize},
        {"zt_sound_getbuffer", zt_gsound_getbuffer},
        {"zt_sound_getfreq", zt_gsound_getfreq},
        {"zt_sound_getstereo", zt_gsound_getstereo},
        {"zt_sound_getnbsample", zt_gsound_getnbsample},
        {"zt_sound_setfreq", zt_gsound_setfreq},
        {"zt_sound_getcrunch", zt_gsound_getcrunch},
        {"zt_sound_getcrunchsize", zt_gsound_getcrunchsize},
        {"zt_sound_crunch", zt_gsound_crunch},
        {"zt_sound_convert", zt_gsound_convert},
        {"zt_sound_insertsample", zt_gsound_insertsample},
        {"zt_sound_deletesample", zt_gsound_deletesample},
        {"zt_sound_getsample", zt_gsound_getsample},
        {"zt_sound_setsample", zt_gsound_setsample},
        {"zt_sound_clear", zt_gsound_clear},
        {"zt_sound_generatesinus", zt_gsound_generatesinus},
        {"zt_sound_generatesquare", zt_gsound_generatesquare},
        {"zt_sound_copysound", zt_gsound_copysound},
        {"zt_sound_appendsound", zt_gsound_appendsound},
        {"zt_sound_changevolume", zt_gsound_changevolume},
        {"zt_sound_mixsound", zt_gsound_mixsound},
        {"zt_sound_normalize", zt_gsound_normalize},
        {"zt_sound_smooth", zt_gsound_smooth},
        {"zt_sound_smoothmore", zt_gsound_smoothmore},
        {"zt_sound_removesilence", zt_gsound_removesilence},
        {"zt_sound_init", zt_gsound_init},
        {"zt_sound_reset", zt_gsound_reset},
        {"zt_sound_getstreamblocksize", zt_gsound_getstreamblocksize},
        {"zt_sound_setstreamblocksize", zt_gsound_setstreamblocksize},
        {"zt_sound_getglobalvolume", zt_gsound_getglobalvolume},
        {"zt_sound_setglobalvolume", zt_gsound_setglobalvolume},
        {"zt_sound_play2d", zt_gsound_play2d},
        {"zt_sound_play3d", zt_gsound_play3d},
        {"zt_sound_playvoice2d", zt_gsound_playvoice2d},
        {"zt_sound_playvoice3d", zt_gsound_playvoice3d},
        {"zt_sound_pause", zt_gsound_pause},
        {"zt_sound_resume", zt_gsound_resume},
        {"zt_sound_pauseall", zt_gsound_pauseall},
        {"zt_sound_resumeall", zt_gsound_resumeall},
        {"zt_sound_stopall", zt_gsound_stopall},
        {"zt_sound_getcachesize", zt_gsound_getcachesize},
        {"zt_sound_setcachesize", zt_gsound_setcachesize},
        {"zt_sound_cache", zt_gsound_cache},
        {"zt_sound_uncache", zt_gsound_uncache},
        {"zt_sound_uncacheall", zt_gsound_uncacheall},
        {"zt_sound_stop", zt_gsound_stop},
        {"zt_sound_update2d", zt_gsound_update2d},
        {"zt_sound_update3d", zt_gsound_update3d},
        {"zt_sound_mixer", zt_gsound_mixer},
        {"zt_sound_getstate", zt_gsound_getstate},
        {"zt_sound_getpos", zt_gsound_getpos},
        {"zt_sound_getvolume", zt_gsound_getvolume},
        {"zt_sound_getpitch", zt_gsound_getpitch},
        {"zt_sound_getpanning", zt_gsound_getpanning},
        {"zt_sound_initmusic", zt_gsound_initmusic},
        {"zt_sound_updatemusic", zt_gsound_updatemusic},
        {"zt_sound_resetmusic", zt_gsound_resetmusic},
        {"zt_sound_editor", zt_gsound_editor},
        {"zt_sound_editorload", zt_gsound_editorload},
        {"zt_sound_editorsave", zt_gsound_editorsave},
        {"zt_sound_editorsaveas", zt_gsound_editorsaveas},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
