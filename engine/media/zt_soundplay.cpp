#include "engine/media/zt_soundplay.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"
#include "engine/script/zt_vektools.hpp"

#include <cmath>
#include <cstring>

zt_tglobalsound ptr_tglobalsound;

namespace {
constexpr const char kFile[] = "zt_soundplay.cpp";
constexpr int kFullVolume = 256;
constexpr int kKeepChannel = 2 | 4;

zt_tglobalsound& g = ptr_tglobalsound;

bool enabled() { return zt_driver_issoundenabled() != 0; }
// In 64 bits: a script's volume may be any int. The global volume is at most 256, so the
// result is never larger than the volume and fits an int again.
int scaled(int volume) { return static_cast<int>((int64_t{volume} * g.globalvolume) >> 8); }
int clampvolume(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

int nbcell() { return zt_xarray_getnbcell(g.cache); }
zt_tsoundcache* cell(int index) { return static_cast<zt_tsoundcache*>(zt_xarray_getcell(g.cache, index, 0)); }

void emptycell(zt_tsoundcache* c)
{
    zt_sound_free(c->sound);
    *c = zt_tsoundcache{};
}

void ageall()
{
    for (int i = 0; i < nbcell(); i++)
        if (cell(i)->age > 0)
            cell(i)->age--;
}

zt_tsoundcache* findcell(const char* name)
{
    for (int i = 0; i < nbcell(); i++)
        if (cell(i)->sound != nullptr && zt_str_cmpcase(cell(i)->name, name) == 0)
            return cell(i);
    return nullptr;
}

zt_tsoundcache* firstempty()
{
    for (int i = 0; i < nbcell(); i++)
        if (cell(i)->sound == nullptr)
            return cell(i);
    return nullptr;
}

// The cell a new sound may take: the first empty one, else the first at age 0, else none.
zt_tsoundcache* freecell()
{
    if (zt_tsoundcache* c = firstempty())
        return c;
    for (int i = 0; i < nbcell(); i++)
        if (cell(i)->age == 0)
            return cell(i);
    return nullptr;
}

// The cell a sound read in the background takes: the first empty one, else the first of the
// lowest age, however young; none only in a cache without cells.
zt_tsoundcache* oldestcell()
{
    if (zt_tsoundcache* c = firstempty())
        return c;
    zt_tsoundcache* oldest = nullptr;
    for (int i = 0; i < nbcell(); i++)
        if (oldest == nullptr || cell(i)->age < oldest->age)
            oldest = cell(i);
    return oldest;
}

// Loads the named sound into the cell (its old sound freed only once the new one has loaded);
// the cell, or null when the load failed.
zt_tsoundcache* loadinto(zt_tsoundcache* c, const char* name)
{
    zt_tsound* s = zt_sound_loadall(name);
    if (s == nullptr)
        return nullptr;
    zt_sound_free(c->sound);
    zt_str_copy(c->name, name);
    c->sound = s;
    c->age = ZT_SOUND_CACHEAGE;
    return c;
}

// The cache steps shared by play, cache and a finished background load: the cell of a hit
// (made young again), else the cell choose gives, which the sound is loaded into. Null on a
// miss that found no cell (cellless set) or whose load failed.
zt_tsoundcache* cached(const char* name, zt_tsoundcache* (*choose)(), bool* cellless)
{
    *cellless = false;
    if (zt_tsoundcache* hit = findcell(name)) {
        hit->age = ZT_SOUND_CACHEAGE;
        return hit;
    }
    zt_tsoundcache* c = choose();
    *cellless = c == nullptr;
    return c != nullptr ? loadinto(c, name) : nullptr;
}

// Ageing, then the sound in the cache.
void cache(const char* name, zt_tsoundcache* (*choose)())
{
    ageall();
    bool cellless = false;
    cached(name, choose, &cellless);
}

int findpending(const char* name)
{
    for (int i = 0; i < g.nbpending; i++)
        if (zt_str_cmpcase(g.pending[i].name, name) == 0)
            return i;
    return -1;
}

void stoppending(zt_tsoundpending& p)
{
    zt_file_asyncstop(p.async);
    zt_file_close(p.file);
    zt_mem_deallocdebug(p.buffer, kFile, __LINE__);
    p = zt_tsoundpending{};
}

// Takes the entry out of the list: the entries behind it move up one place.
void removepending(int index)
{
    std::memmove(&g.pending[index], &g.pending[index + 1], sizeof(zt_tsoundpending) * (g.nbpending - index - 1));
    g.nbpending--;
    g.pending[g.nbpending] = zt_tsoundpending{};
}

// Starts reading the whole file in the background; false for a missing or empty file, which
// is not worth queueing.
bool startload(const char* name, int volume, int pitch, int panning, int flags)
{
    const int size = zt_file_getsize(name);
    if (size <= 0)
        return false;
    zt_tsoundpending p{};
    p.buffer = zt_mem_allocdebug(static_cast<unsigned>(size), kFile, __LINE__);
    zt_file_open(name, &p.file, 1);
    if (p.buffer == nullptr || p.file < 0) {
        if (p.file >= 0)
            zt_file_close(p.file);
        zt_mem_deallocdebug(p.buffer, kFile, __LINE__);
        return false;
    }
    zt_str_copy(p.name, name);
    p.size = size;
    p.async = zt_file_asyncstart(p.file, size, p.buffer, g.streamblocksize);
    p.volume = volume;
    p.pitch = pitch;
    p.panning = panning;
    p.flags = flags;
    g.pending[g.nbpending++] = p;
    return true;
}

// A finished background load: the file's bytes briefly stand as a memory file of that name,
// so that the cache loads them from there. The sound takes a cell even when every cell holds
// a young sound: played without a cell, it would have to be read again. The entry stays
// pending until the play is done, so that a sound that does not load is not read again.
void finishload(const zt_tsoundpending& p)
{
    zt_file_asyncstop(p.async);
    zt_file_close(p.file);
    zt_filememory_directinstall(p.name, p.buffer, p.size);
    zt_mem_deallocdebug(p.buffer, kFile, __LINE__);
    cache(p.name, oldestcell);
    zt_filememory_uninstall(p.name);
    if ((p.flags & kKeepChannel) == 0)
        zt_sound_play2d(p.name, p.volume, p.pitch, p.panning, p.flags);
}

// Volume and panning of a source heard by a listener: attenuated with the distance up to the
// hearing distance, panned by the source's direction against the listener's yaw.
struct placement
{
    int volume;
    int panning;
};

placement place(int yaw, int volume, float lx, float ly, float lz, float sx, float sy, float sz, float distance)
{
    const float dx = sx - lx, dy = sy - ly, dz = sz - lz;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // No hearing distance: nothing is heard (the attenuation would divide by it).
    const int a = distance > 0.0f && d <= distance ? zt_str_floattoint(255.0f - 255.0f * d / distance) : 0;
    const int theta = zt_eng3d_getargument(dx, dz);
    const int panning = zt_str_floattoint(255.0f * zt_eng3d_getfsin(yaw - theta - ZT_ENG3D_QUARTERTURN));
    return {(a * clampvolume(volume)) >> 8, panning};
}

// The next block of music, going back to the start of the data as often as it needs; true
// when it did.
bool fillmusic()
{
    return zt_sound_readwavdata(g.musicfile, g.musicinfo, &g.musicposition, g.musicbuffer, g.musicblocksize, false);
}

template <class F>
void eachchannel(F operation)
{
    if (enabled())
        for (int channel = 0; channel < ZT_SOUND_CHANNELS; channel++)
            operation(channel);
}
} // namespace

void zt_sound_init()
{
    // A second init starts again from scratch rather than losing the first cache.
    if (g.cache != nullptr)
        zt_sound_reset();
    zt_driver_soundinit();
    g.cache = zt_xarray_newarraydebug(sizeof(zt_tsoundcache), kFile, __LINE__);
    zt_xarray_insertblockdebug(g.cache, 0, ZT_SOUND_CACHECELLS, kFile, __LINE__);
    g.globalvolume = kFullVolume;
    g.streamblocksize = 0;
    g.pending = static_cast<zt_tsoundpending*>(
        zt_mem_clearallocdebug(sizeof(zt_tsoundpending) * ZT_SOUND_PENDING, kFile, __LINE__));
    g.nbpending = 0;
}

void zt_sound_reset()
{
    for (int i = 0; i < nbcell(); i++)
        zt_sound_free(cell(i)->sound);
    if (g.cache != nullptr)
        zt_xarray_freedebug(g.cache, kFile, __LINE__);
    g.cache = nullptr;
    for (int i = 0; i < g.nbpending; i++)
        stoppending(g.pending[i]);
    zt_mem_deallocdebug(g.pending, kFile, __LINE__);
    g.pending = nullptr;
    g.nbpending = 0;
    zt_driver_soundreset();
}

void zt_sound_setstreamblocksize(int bytes) { g.streamblocksize = bytes > 0 ? bytes : 0; }

void zt_sound_setcachesize(int cells)
{
    if (cells < 0 || g.cache == nullptr)
        return;
    while (nbcell() > cells) {
        zt_sound_free(cell(nbcell() - 1)->sound);
        zt_xarray_deletecellenddebug(g.cache, kFile, __LINE__);
    }
    if (nbcell() < cells)
        zt_xarray_insertblockdebug(g.cache, nbcell(), cells - nbcell(), kFile, __LINE__);
}

void zt_sound_cache(const char* name)
{
    if (!enabled() || name == nullptr || name[0] == 0)
        return;
    cache(name, freecell);
}

void zt_sound_uncache(const char* name)
{
    if (!enabled() || name == nullptr || name[0] == 0)
        return;
    const int p = findpending(name);
    if (p >= 0) {
        stoppending(g.pending[p]);
        removepending(p);
    }
    if (zt_tsoundcache* c = findcell(name))
        emptycell(c);
}

void zt_sound_uncacheall()
{
    if (!enabled())
        return;
    for (int i = 0; i < g.nbpending; i++)
        stoppending(g.pending[i]);
    g.nbpending = 0;
    for (int i = 0; i < nbcell(); i++)
        emptycell(cell(i));
}

int zt_sound_play2d(const char* name, int volume, int pitch, int panning, int flags)
{
    if (!enabled() || name == nullptr || name[0] == 0)
        return -1;
    ageall();
    if (findcell(name) == nullptr && g.streamblocksize != 0) {
        if (findpending(name) >= 0)
            return -1;
        if (g.nbpending < ZT_SOUND_PENDING && startload(name, volume, pitch, panning, flags))
            return -1;
    }
    bool cellless = false;
    if (zt_tsoundcache* c = cached(name, freecell, &cellless))
        return zt_sound_playvoice2d(c->sound, scaled(volume), pitch, panning, flags);
    if (!cellless)
        return -1;
    // Every cell holds a young sound: this one plays without being cached.
    zt_tsound* s = zt_sound_loadall(name);
    if (s == nullptr)
        return -1;
    const int channel = zt_sound_playvoice2d(s, scaled(volume), pitch, panning, flags);
    zt_sound_free(s);
    return channel;
}

int zt_sound_playvoice2d(zt_tsound* s, int volume, int pitch, int panning, int flags)
{
    if (!enabled() || s == nullptr)
        return -1;
    zt_sound_crunch(s, 0);
    return zt_driver_soundplay(s, scaled(volume), pitch, panning, flags);
}

int zt_sound_play3d(const char* name, int, int angley, int, int volume, int pitch, int flags, float lx, float ly,
                    float lz, float sx, float sy, float sz, float distance)
{
    if (!enabled())
        return -1;
    const placement p = place(angley, volume, lx, ly, lz, sx, sy, sz, distance);
    return zt_sound_play2d(name, scaled(p.volume), pitch, p.panning, flags);
}

int zt_sound_playvoice3d(zt_tsound* s, int, int angley, int, int volume, int pitch, int flags, float lx, float ly,
                         float lz, float sx, float sy, float sz, float distance)
{
    if (!enabled() || s == nullptr)
        return -1;
    const placement p = place(angley, volume, lx, ly, lz, sx, sy, sz, distance);
    zt_sound_crunch(s, 0);
    return zt_driver_soundplay(s, scaled(scaled(p.volume)), pitch, p.panning, flags);
}

int zt_sound_update2d(int channel, int volume, int pitch, int panning)
{
    if (enabled())
        zt_driver_soundupdate(channel, scaled(volume), pitch, panning);
    return 0;
}

int zt_sound_update3d(int channel, int, int angley, int, int volume, int pitch, float lx, float ly, float lz, float sx,
                      float sy, float sz, float distance)
{
    if (!enabled())
        return 0;
    const placement p = place(angley, volume, lx, ly, lz, sx, sy, sz, distance);
    zt_driver_soundupdate(channel, scaled(p.volume), pitch, p.panning);
    return 0;
}

int zt_sound_stop(int channel)
{
    if (enabled())
        zt_driver_soundstop(channel);
    return 0;
}

int zt_sound_resume(int channel)
{
    if (enabled())
        zt_driver_soundresume(channel);
    return 0;
}

void zt_sound_pauseall() { eachchannel(zt_driver_soundpause); }

namespace {
int query(int (*get)(int), int channel) { return enabled() ? get(channel) : 0; }
} // namespace

int zt_sound_getstate(int channel) { return query(zt_driver_soundgetstate, channel); }
int zt_sound_getpos(int channel) { return query(zt_driver_soundgetpos, channel); }
int zt_sound_getvolume(int channel) { return query(zt_driver_soundgetvolume, channel); }
int zt_sound_getpitch(int channel) { return query(zt_driver_soundgetpitch, channel); }
int zt_sound_getpanning(int channel) { return query(zt_driver_soundgetpanning, channel); }

void zt_sound_mixer()
{
    if (!enabled())
        return;
    if (g.nbpending > 0 && zt_file_asyncread(g.pending[0].async) == 0) {
        finishload(g.pending[0]);
        removepending(0);
    }
    zt_driver_soundmixer();
}

void zt_sound_initmusic(const char* name, int volume, int flags)
{
    if (!enabled())
        return;
    zt_sound_resetmusic();
    g.musicblocksize = ZT_SOUND_MUSICBLOCK;
    zt_tsoundwavinfo* info = nullptr;
    const int file = zt_sound_openwavdata(name, &info);
    if (file < 0)
        return;
    g.musicinfo = info;
    g.musicfile = file;
    g.musicbuffer = zt_mem_clearallocdebug(static_cast<unsigned>(g.musicblocksize), kFile, __LINE__);
    g.musicposition = 0;
    fillmusic();
    zt_driver_soundinitdoublebuffer(g.musicbuffer, info->samplerate, info->channels - 1, 2 * g.musicblocksize,
                                    scaled(volume), flags);
    fillmusic();
}

int zt_sound_updatemusic(int volume, int flags)
{
    if (!enabled() || g.musicbuffer == nullptr)
        return 1;
    if (zt_driver_soundwritedoublebuffer(g.musicbuffer, scaled(volume), flags) == 0)
        return 0;
    return fillmusic() ? 1 : 0;
}

void zt_sound_resetmusic()
{
    if (g.musicbuffer == nullptr)
        return;
    zt_driver_soundresetdoublebuffer();
    zt_file_close(g.musicfile);
    zt_mem_deallocdebug(g.musicbuffer, kFile, __LINE__);
    zt_sound_freewavinfo(g.musicinfo);
    g.musicbuffer = nullptr;
    g.musicinfo = nullptr;
    g.musicfile = -1;
}

// ---------------------------------------------------------------------------------------------
// Script bindings, arguments by position.

using namespace zt_vekbindtemplates;

int zt_gsound_init()
{
    zt_sound_init();
    return 0;
}

int zt_gsound_reset()
{
    zt_sound_reset();
    return 0;
}

int zt_gsound_getstreamblocksize() { return g.streamblocksize; }

int zt_gsound_setstreamblocksize()
{
    zt_sound_setstreamblocksize(i(0));
    return 0;
}

int zt_gsound_getglobalvolume() { return g.globalvolume; }

int zt_gsound_setglobalvolume()
{
    const int v = i(0);
    g.globalvolume = v < 0 ? 0 : v > kFullVolume ? kFullVolume : v;
    return 0;
}

int zt_gsound_play2d() { return zt_sound_play2d(zt_tvekstringargument(0).text, i(1), i(2), i(3), i(4)); }

// Script order of the 3D plays after the name or sound (first): listener x, y, z, the three
// listener angles, source x, y, z, volume, pitch, hearing distance, flags.
int zt_gsound_play3d()
{
    return zt_sound_play3d(zt_tvekstringargument(0).text, i(4), i(5), i(6), i(10), i(11), i(13), f(1), f(2), f(3), f(7),
                           f(8), f(9), f(12));
}

int zt_gsound_playvoice2d()
{
    zt_tsound* s = zt_sound_argument(0, __LINE__);
    return s != nullptr ? zt_sound_playvoice2d(s, i(1), i(2), i(3), i(4)) : 0;
}

int zt_gsound_playvoice3d()
{
    zt_tsound* s = zt_sound_argument(0, __LINE__);
    return s != nullptr ? zt_sound_playvoice3d(s, i(4), i(5), i(6), i(10), i(11), i(13), f(1), f(2), f(3), f(7), f(8),
                                               f(9), f(12))
                        : 0;
}

int zt_gsound_pause()
{
    if (enabled())
        zt_driver_soundpause(i(0));
    return 0;
}

int zt_gsound_resume() { return zt_sound_resume(i(0)); }

int zt_gsound_pauseall()
{
    zt_sound_pauseall();
    return 0;
}

int zt_gsound_resumeall()
{
    eachchannel(zt_driver_soundresume);
    return 0;
}

int zt_gsound_stopall()
{
    eachchannel(zt_driver_soundstop);
    return 0;
}

int zt_gsound_getcachesize() { return nbcell(); }

int zt_gsound_setcachesize()
{
    zt_sound_setcachesize(i(0));
    return 0;
}

int zt_gsound_cache()
{
    zt_sound_cache(zt_tvekstringargument(0).text);
    return 0;
}

int zt_gsound_uncache()
{
    zt_sound_uncache(zt_tvekstringargument(0).text);
    return 0;
}

int zt_gsound_uncacheall()
{
    zt_sound_uncacheall();
    return 0;
}

int zt_gsound_stop() { return zt_sound_stop(i(0)); }
int zt_gsound_update2d() { return zt_sound_update2d(i(0), i(1), i(2), i(3)); }

// Script order: channel, listener x, y, z, the three listener angles, source x, y, z, volume,
// pitch, hearing distance.
int zt_gsound_update3d()
{
    return zt_sound_update3d(i(0), i(4), i(5), i(6), i(10), i(11), f(1), f(2), f(3), f(7), f(8), f(9), f(12));
}

int zt_gsound_mixer()
{
    zt_sound_mixer();
    return 0;
}

int zt_gsound_getstate() { return zt_sound_getstate(i(0)); }
int zt_gsound_getpos() { return zt_sound_getpos(i(0)); }
int zt_gsound_getvolume() { return zt_sound_getvolume(i(0)); }
int zt_gsound_getpitch() { return zt_sound_getpitch(i(0)); }
int zt_gsound_getpanning() { return zt_sound_getpanning(i(0)); }

int zt_gsound_initmusic()
{
    const zt_tvekstringargument name(0);
    if (zt_file_getsize(name.text) <= 0) {
        zt_vektools_error(kFile, __LINE__);
        return -1;
    }
    zt_sound_initmusic(name.text, i(1), i(2));
    return 0;
}

int zt_gsound_updatemusic() { return zt_sound_updatemusic(i(0), i(1)); }

int zt_gsound_resetmusic()
{
    zt_sound_resetmusic();
    return 0;
}
