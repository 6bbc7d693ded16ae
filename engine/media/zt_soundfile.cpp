#include "engine/media/zt_soundfile.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vektools.hpp"

#include <algorithm>

namespace {
constexpr const char kFile[] = "zt_soundfile.cpp";
constexpr const char kLoadHook[] = "zt_sound_extensionload";
constexpr const char kSaveHook[] = "zt_sound_extensionsave";
// Layouts of older files, by the version that wrote them.
constexpr int kLengthNameVersion = 6225;   // NAME as a length and bytes; a 512-byte field before
constexpr int kPackedNameVersion = 6227;   // NAME as a packed string
constexpr int kPackedSampleVersion = 4436; // SAMP packed with today's second stage from here on
constexpr int kTodayLevelsVersion = 5201;  // today's levels from here on
// A chunk without "VERS" is read as written by this engine.
constexpr int kDefaultVersion = 6400;
// The highest level files older than kPackedSampleVersion hold.
constexpr int kOldestMaxLevel = 2;

// What the sub-chunks of one "SOUN" chunk say, before it is checked.
struct header
{
    char name[ZT_STR_SIZE] = "";
    int version = kDefaultVersion;
    int level = 0;
    int frequency = 0;
    int stereo = 0;
    int size = 0;
    int crunchsize = -1; // -1 while "CSZE" is missing
};

int room(int handle) { return zt_filechunck_getcurrentend(handle) - zt_file_getpos(handle); }

bool openchild(int handle, int end, const char* tag) { return zt_filechunck_openread(handle, end, tag, 0) >= 0; }

void readint(int handle, int end, const char* tag, int* value)
{
    if (!openchild(handle, end, tag))
        return;
    zt_filechunck_readint(handle, value);
    zt_filechunck_close(handle);
}

// A name of the 6225 and 6226 layouts: a length and that many bytes, cut to 511 characters and
// to the chunk. A chunk too short for the length itself leaves the read past its end: no name.
void readlengthname(int handle, char* name)
{
    int length = 0;
    zt_filechunck_readint(handle, &length);
    length = std::clamp(length, 0, std::max(0, std::min(ZT_STR_MAXLENGTH, room(handle))));
    zt_filechunck_read(handle, name, length);
    name[length] = 0;
}

void readname(int handle, int end, int version, char* name)
{
    if (!openchild(handle, end, "NAME"))
        return;
    if (version >= kPackedNameVersion)
        zt_filechunck_readpackedstring(handle, name);
    else if (version >= kLengthNameVersion)
        readlengthname(handle, name);
    else
        zt_filechunck_readstring(handle, name);
    zt_filechunck_close(handle);
}

header readheader(int handle, int end)
{
    header h;
    readint(handle, end, "VERS", &h.version);
    readint(handle, end, "PACK", &h.level);
    readname(handle, end, h.version, h.name);
    readint(handle, end, "FREQ", &h.frequency);
    readint(handle, end, "STER", &h.stereo);
    readint(handle, end, "SIZE", &h.size);
    readint(handle, end, "CSZE", &h.crunchsize);
    return h;
}

// A level the file's version can hold, and a size of whole frames.
bool plausible(const header& h, int stereo)
{
    const int maxlevel = h.version < kPackedSampleVersion ? kOldestMaxLevel : ZT_SOUND_MAXCRUNCH;
    return h.level >= 0 && h.level <= maxlevel && h.size >= 0 && h.size % (2 << stereo) == 0;
}

// count bytes of the open chunk into a new buffer; null when the chunk holds fewer.
void* readbytes(int handle, int count)
{
    if (count > room(handle) || count <= 0)
        return nullptr;
    void* buffer = zt_mem_allocdebug(static_cast<unsigned>(count), kFile, __LINE__);
    if (buffer != nullptr)
        zt_filechunck_read(handle, buffer, count);
    return buffer;
}

// The samples of the oldest files: the level-1 or level-2 codec output alone, decoded at once,
// in the byte order of those files.
bool readoldcodes(int handle, zt_tsound* s, int level)
{
    const int64_t codec = zt_sound_getcodecsize(level, s->size, s->stereo);
    if (codec > room(handle))
        return false;
    auto* codes = static_cast<unsigned char*>(readbytes(handle, static_cast<int>(codec)));
    void* raw = codes != nullptr ? zt_mem_allocdebug(static_cast<unsigned>(s->size), kFile, __LINE__) : nullptr;
    if (raw != nullptr) {
        zt_sound_decode(level, codes, static_cast<int16_t*>(raw), s->stereo, s->size);
        auto* samples = static_cast<int16_t*>(raw);
        for (int i = 0; i < s->size / 2; i++)
            zt_sys_forceinvertdata(samples + i, 2);
    }
    zt_mem_deallocdebug(codes, kFile, __LINE__);
    zt_sound_setraw(s, raw, s->size);
    return raw != nullptr;
}

// Packed data of exactly the crunched size, which can unpack to the level's codec output.
bool readpacked(int handle, zt_tsound* s, const header& h)
{
    const int64_t codec = zt_sound_getcodecsize(h.level, h.size, s->stereo);
    if (h.crunchsize != room(handle) || h.crunchsize < 1 || codec > int64_t{h.crunchsize} * ZT_CRUNCH_MAXRATIO)
        return false;
    s->buffer = readbytes(handle, h.crunchsize);
    s->crunch = h.level;
    s->crunchsize = h.crunchsize;
    return s->buffer != nullptr;
}

// Bytes a record holds at once while its samples are read and brought to level 0: the samples,
// and for a packed record its packed data and the level's codec output beside them.
int64_t heldbytes(const header& h, int stereo)
{
    if (h.level == 0)
        return h.size;
    return int64_t{h.size} + zt_sound_getcodecsize(h.level, h.size, stereo) + (h.crunchsize > 0 ? h.crunchsize : 0);
}

bool readsamples(int handle, int end, zt_tsound* s, const header& h)
{
    if (!zt_lowmem_canalloc(heldbytes(h, s->stereo)) || !openchild(handle, end, "SAMP"))
        return false;
    bool read = false;
    if (h.version < kPackedSampleVersion && h.level > 0)
        read = readoldcodes(handle, s, h.level);
    else if (h.level > 0)
        read = readpacked(handle, s, h);
    else if (void* raw = readbytes(handle, h.size)) {
        zt_sound_setraw(s, raw, h.size);
        read = true;
    }
    zt_filechunck_close(handle);
    return read;
}

bool readrecord(int handle, int end, zt_tsound* s)
{
    const header h = readheader(handle, end);
    zt_str_copy(s->name, h.name);
    s->frequency = h.frequency < 1 ? 1 : h.frequency;
    s->stereo = h.stereo < 0 ? 0 : h.stereo > 1 ? 1 : h.stereo;
    s->size = h.size;
    if (!plausible(h, s->stereo))
        return false;
    if (h.size == 0) {
        s->crunchsize = 0;
        return true;
    }
    if (!readsamples(handle, end, s, h))
        return false;
    return h.version >= kTodayLevelsVersion || h.version < kPackedSampleVersion || zt_sound_decrunch1400(s);
}
} // namespace

bool zt_sound_isextension(const char* name, const char* extension)
{
    char e[ZT_STR_SIZE];
    zt_str_getfileextension(e, name);
    return zt_str_cmpcase(e, extension) == 0;
}

zt_tsound* zt_sound_loadchunck(int handle, int end, int start)
{
    if (zt_filechunck_openread(handle, end, "SOUN", start) < 0)
        return nullptr;
    zt_tsound* s = zt_sound_newrecord("", 1, 0);
    const bool read = s != nullptr && readrecord(handle, end, s);
    zt_filechunck_close(handle);
    if (read)
        return s;
    zt_sound_free(s);
    return nullptr;
}

int zt_sound_savechunck(zt_tsound* s, int handle)
{
    zt_filechunck_openwrite(handle, "SOUN");
    if (s != nullptr) {
        zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
        zt_filechunck_writeintchunck(handle, "PACK", s->crunch);
        zt_filechunck_writepackedstringchunck(handle, "NAME", s->name);
        zt_filechunck_writeintchunck(handle, "FREQ", s->frequency);
        zt_filechunck_writeintchunck(handle, "STER", s->stereo);
        zt_filechunck_writeintchunck(handle, "SIZE", s->size);
        zt_filechunck_writeintchunck(handle, "CSZE", s->crunchsize);
        zt_filechunck_openwrite(handle, "SAMP");
        zt_filechunck_write(handle, s->buffer, s->crunch == 0 ? s->size : s->crunchsize);
        zt_filechunck_close(handle);
    }
    return zt_filechunck_close(handle);
}

zt_tsound* zt_sound_load(const char* name)
{
    zt_tsound* s = zt_filechunck_loadfile(name, zt_sound_loadchunck);
    if (s != nullptr && s->name[0] == 0)
        zt_str_getfilename(s->name, name);
    return s;
}

int zt_sound_save(zt_tsound* s, const char* name)
{
    int handle = -1;
    zt_filereplace_open(name, &handle, false);
    if (handle < 0)
        return -1;
    zt_sound_savechunck(s, handle);
    return zt_filereplace_close(name, handle);
}

zt_tsound* zt_sound_loadall(const char* name)
{
    if (name == nullptr)
        return nullptr;
    zt_tsound* s = nullptr;
    if (zt_sound_isextension(name, "snd"))
        s = zt_sound_load(name);
    else if (zt_sound_isextension(name, "wav"))
        s = zt_sound_loadwav(name);
    if (s == nullptr) {
        char extension[ZT_STR_SIZE];
        zt_str_getfileextension(extension, name);
        s = static_cast<zt_tsound*>(zt_plugin_extensionload(kLoadHook, name, extension));
    }
    return s != nullptr ? s : zt_sound_load(name);
}

int zt_sound_saveall(zt_tsound* s, const char* name)
{
    if (s == nullptr || name == nullptr)
        return -1;
    char extension[ZT_STR_SIZE];
    zt_str_getfileextension(extension, name);
    if (zt_sound_isextension(name, "wav"))
        return zt_sound_savewav(s, name);
    int answer = 0;
    if (zt_sound_isextension(name, "snd") || !zt_plugin_extensionsave(kSaveHook, s, name, extension, &answer))
        return zt_sound_save(s, name);
    return answer;
}

// ---------------------------------------------------------------------------------------------
// Script bindings: names as texts, the sound first where one is needed.

namespace {
// The save operation on the sound of argument 0 with the name of argument 1: its answer, 0 for
// a null sound (reported).
int savebinding(int (*save)(zt_tsound*, const char*), int line)
{
    zt_tsound* s = zt_sound_argument(0, line);
    return s != nullptr ? save(s, zt_tvekstringargument(1).text) : 0;
}
} // namespace

void* zt_gsound_load() { return zt_sound_load(zt_tvekstringargument(0).text); }

void* zt_gsound_loadchunck()
{
    return zt_sound_loadchunck(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
}

void* zt_gsound_loadall() { return zt_sound_loadall(zt_tvekstringargument(0).text); }

void* zt_gsound_loadwav()
{
    const zt_tvekstringargument name(0);
    if (zt_file_getsize(name.text) <= 0) {
        zt_vektools_error(kFile, __LINE__);
        return nullptr;
    }
    return zt_sound_loadwav(name.text);
}

int zt_gsound_save() { return savebinding(zt_sound_save, __LINE__); }
int zt_gsound_saveall() { return savebinding(zt_sound_saveall, __LINE__); }
int zt_gsound_savewav() { return savebinding(zt_sound_savewav, __LINE__); }

int zt_gsound_savechunck()
{
    zt_tsound* s = zt_sound_argument(0, __LINE__);
    return s != nullptr ? zt_sound_savechunck(s, zt_vek_argumentint(1)) : 0;
}

int zt_gsound_insertloadextension()
{
    zt_plugin_callbackinsert(kLoadHook, zt_vek_argumentvoid(0));
    return 0;
}

int zt_gsound_insertsaveextension()
{
    zt_plugin_callbackinsert(kSaveHook, zt_vek_argumentvoid(0));
    return 0;
}

int zt_gsound_deleteloadextension()
{
    zt_plugin_extensiondelete(kLoadHook, zt_vek_argumentvoid(0));
    return 0;
}

int zt_gsound_deletesaveextension()
{
    zt_plugin_extensiondelete(kSaveHook, zt_vek_argumentvoid(0));
    return 0;
}
