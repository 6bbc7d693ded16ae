#include "engine/media/zt_videostreamvid.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_crunchpicture.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_videostream.hpp"

#include <cstring>
#include <string>
#include <utility>

namespace {
constexpr const char kFile[] = "zt_videostreamvid.cpp";
constexpr int kSoundLevel = 4;
constexpr int kMaxMethod = 10;

// Private state of a vid stream.
struct vidstate
{
    char path[ZT_STR_SIZE] = ""; // the file as opened
    int file = -1;
    bool open = false; // reading: "ZTVD" is the file's open chunk
    int filesize = 0;
    int framecountposition = 0; // writing: file position of NBFR's value
    int quantization = 0;       // writing: the quantisation of the next frame
    zt_tbitmap* previous = nullptr;
    unsigned char* work[2] = {};
    int worksize = 0;
    unsigned char* soundwork = nullptr;
    int soundworksize = 0;
    int firstframe = 0; // reading: offsets inside ZTVD's contents
    int nextframe = 0;
};

vidstate* state(zt_tvideostream* s) { return static_cast<vidstate*>(s->videostate); }

int picturebytes(const zt_tvideostream* s) { return zt_bitmap_getsize(s->bitmap); }
int64_t soundbytes(const zt_tvideostream* s) { return zt_sound_bytes(s->sampleperframe, s->soundstereo); }

void* buffer(int64_t size) { return zt_mem_clearallocdebug(static_cast<unsigned>(size), kFile, __LINE__); }

void freestate(zt_tvideostream* s)
{
    vidstate* v = state(s);
    if (v == nullptr)
        return;
    zt_bitmap_free(v->previous);
    for (unsigned char* w : v->work)
        zt_mem_deallocdebug(w, kFile, __LINE__);
    zt_mem_deallocdebug(v->soundwork, kFile, __LINE__);
    v->~vidstate();
    zt_mem_deallocdebug(v, kFile, __LINE__);
    s->videostate = nullptr;
}

vidstate* newstate(zt_tvideostream* s)
{
    void* memory = zt_mem_clearallocdebug(sizeof(vidstate), kFile, __LINE__);
    s->videostate = new (memory) vidstate;
    return state(s);
}

void print(const std::string& line) { zt_winbox_printconsol(line.c_str()); }

bool knownmethod(int method) { return method >= 0 && method <= kMaxMethod; }

// ---------------------------------------------------------------------------------------------
// Writer.

bool openwrite(zt_tvideostream* s, const char* name, vidstate* v)
{
    // A method the reader refuses would make a file that can never be read back.
    if (!knownmethod(s->videocrunch))
        return false;
    if (s->framepersecond != 0) {
        v->previous = zt_bitmap_create(s->name, s->sizex, s->sizey, 16);
        v->quantization = s->quantization;
        if (v->previous == nullptr)
            return false;
    }
    if (s->soundfrequency != 0)
        s->sampleperframe = s->framepersecond != 0 ? s->soundfrequency / s->framepersecond
                                                   : s->maxsizeperframe / (s->soundstereo ? 4 : 2);
    zt_filereplace_open(name, &v->file, false);
    if (v->file < 0)
        return false;
    const int h = v->file;
    zt_filechunck_openwrite(h, "ZTVD");
    zt_filechunck_writeintchunck(h, "VERS", zt_quindral_getversion());
    zt_filechunck_writepackedstringchunck(h, "NAME", s->name);
    zt_filechunck_writeintchunck(h, "SIZX", s->sizex);
    zt_filechunck_writeintchunck(h, "SIZY", s->sizey);
    zt_filechunck_writeintchunck(h, "PACK", s->videocrunch);
    zt_filechunck_openwrite(h, "NBFR");
    v->framecountposition = zt_file_getpos(h);
    zt_filechunck_writeint(h, 0);
    zt_filechunck_close(h);
    zt_filechunck_writeintchunck(h, "FSEC", s->framepersecond);
    zt_filechunck_writeintchunck(h, "SFRE", s->soundfrequency);
    zt_filechunck_writeintchunck(h, "SAMP", s->sampleperframe);
    zt_filechunck_writeintchunck(h, "STER", s->soundstereo);
    zt_filechunck_writeintchunck(h, "SCRU", s->soundcrunch);
    return true;
}

// Packs the picture with the stream's method into the work buffer; the packed size.
int packpicture(zt_tvideostream* s, vidstate* v, unsigned char* work, int quantization)
{
    const zt_tbitmap* b = s->bitmap;
    int size = picturebytes(s);
    const int w = b->sizex, h = b->sizey;
    switch (s->videocrunch) {
    case 6: zt_crunch_pack6(b->picture, work, w, h, &size); break;
    case 7: zt_crunch_pack7(b->picture, work, w, h, &size); break;
    case 8: zt_crunch_pack8(b->picture, work, w, h, &size); break;
    case 9: zt_crunch_pack9(b->picture, v->previous->picture, work, w, h, &size, quantization); break;
    case 10: zt_crunch_pack10(b->picture, v->previous->picture, work, w, h, &size, quantization); break;
    default: zt_crunch_pack(b->picture, nullptr, work, 0, &size, s->videocrunch); break;
    }
    return size;
}

// Decodes stored packed bytes into the picture; false when they do not decode.
bool unpackpicture(zt_tvideostream* s, vidstate* v, const unsigned char* data, int stored, bool fast)
{
    zt_tbitmap* b = s->bitmap;
    const int w = b->sizex, h = b->sizey;
    unsigned char* to = b->picture;
    const unsigned char* from = data;
    const void* reference = v->previous->picture;
    switch (s->videocrunch) {
    case 6: zt_crunch_unpack6(&from, &to, w, h, stored); return true;
    case 7: zt_crunch_unpack7(&from, &to, w, h, stored); return true;
    case 8: zt_crunch_unpack8(&from, &to, w, h, stored); return true;
    case 9: return zt_crunch_unpack9(&from, stored, reference, &to, w, h, stored) == 0;
    case 10:
        return (fast ? zt_crunch_fastunpack10(v->work[1], &from, stored, reference, &to, w, h, stored)
                     : zt_crunch_unpack10(&from, stored, reference, &to, w, h, stored)) == 0;
    default: return zt_crunch_unpack(&from, stored, &to, picturebytes(s), s->videocrunch) == 0;
    }
}

void writepicture(zt_tvideostream* s, vidstate* v)
{
    const int first = s->currentframe == -1;
    const int quantization = first ? 0 : v->quantization;
    auto* work = static_cast<unsigned char*>(buffer(zt_crunch_getsize(picturebytes(s))));
    const int size = packpicture(s, v, work, quantization);
    print("Video frame " + std::to_string(s->nbframe) + ": " + std::to_string(size) +
          ", quantization: " + std::to_string(quantization));
    if (s->maxsizeperframe != 0)
        v->quantization = zt_videostream_adaptquantization(v->quantization, size, s->maxsizeperframe, s->quantization);
    zt_filechunck_openwrite(v->file, "VIDE");
    zt_filechunck_write(v->file, work, size);
    zt_filechunck_close(v->file);
    unpackpicture(s, v, work, size, false);
    std::memcpy(v->previous->picture, s->bitmap->picture, static_cast<size_t>(picturebytes(s)));
    zt_mem_deallocdebug(work, kFile, __LINE__);
}

void writesound(zt_tvideostream* s, vidstate* v)
{
    zt_sound_crunch(s->sound, 0);
    int size = zt_sound_getsize(s->sound);
    auto* codes = static_cast<unsigned char*>(buffer(zt_sound_getcodecsize(kSoundLevel, size, s->sound->stereo) + 1));
    zt_sound_crunch4(static_cast<const int16_t*>(zt_sound_getbuffer(s->sound)), codes, s->sound->stereo, &size);
    zt_filechunck_openwrite(v->file, "SOUN");
    zt_filechunck_write(v->file, codes, size);
    zt_filechunck_close(v->file);
    print("Sound frame " + std::to_string(s->nbframe) + ":" + std::to_string(size));
    zt_mem_deallocdebug(codes, kFile, __LINE__);
}

// ---------------------------------------------------------------------------------------------
// Reader.

bool readint(int h, int end, const char* tag, int32_t* value, int* header)
{
    if (zt_filechunck_openread(h, end, tag, 0) < 0)
        return false;
    zt_filechunck_readint(h, value);
    const int next = zt_filechunck_close(h);
    *header = next > *header ? next : *header;
    return true;
}

bool readheader(zt_tvideostream* s, vidstate* v, int* header)
{
    const int h = v->file, end = v->filesize;
    int version = 0;
    if (!readint(h, end, "VERS", &version, header) || version < ZT_VIDEOSTREAM_VIDVERSION ||
        zt_filechunck_openread(h, end, "NAME", 0) < 0)
        return false;
    zt_filechunck_readpackedstring(h, s->name);
    zt_filechunck_close(h);
    return readint(h, end, "SIZX", &s->sizex, header) && readint(h, end, "SIZY", &s->sizey, header) &&
           readint(h, end, "PACK", &s->videocrunch, header) && readint(h, end, "NBFR", &s->nbframe, header) &&
           readint(h, end, "FSEC", &s->framepersecond, header) && readint(h, end, "SFRE", &s->soundfrequency, header) &&
           readint(h, end, "SAMP", &s->sampleperframe, header) && readint(h, end, "STER", &s->soundstereo, header) &&
           readint(h, end, "SCRU", &s->soundcrunch, header);
}

// Header values the stream can hold, and frames the file can decode to: a small picture or sound
// is always let through, a larger one must fit what the file could unpack.
bool plausible(const zt_tvideostream* s, int filesize)
{
    constexpr int64_t kRatio[] = {1, 512, 512, 512, 512, 512, 32768, 32768, 32768, 128, 65536};
    if (!knownmethod(s->videocrunch) || s->nbframe < 0 || s->framepersecond < 0 || s->soundfrequency < 0 ||
        s->sampleperframe < 0 || s->soundstereo < 0 || s->soundstereo > 1)
        return false;
    const bool pictures = s->framepersecond == 0 || (zt_bitmap_isvalidsize(s->sizex, s->sizey, 16) &&
                                                     zt_bitmap_fitsdata(zt_bitmap_rawsize(s->sizex, s->sizey, 16),
                                                                        filesize, kRatio[s->videocrunch]));
    const int64_t sound = s->soundfrequency == 0 ? 0 : soundbytes(s);
    return pictures && sound <= ZT_SOUND_MAXSIZE && zt_bitmap_fitsdata(sound, filesize, 4);
}

// A buffer of size bytes, or null when the heaps cannot give it now.
unsigned char* take(int64_t size)
{
    return zt_lowmem_canalloc(size) ? static_cast<unsigned char*>(buffer(size)) : nullptr;
}

// The reader's buffers (the previous picture, the two work buffers a picture unpacks through,
// the buffer a frame's sound is read into), each taken only when the heaps can give it then, and
// room left for the picture the stream shows. A new heap takes half as much again as the request
// that makes it, so that buffers which would fit in the platform's memory together may not fit
// one after another: a stream whose frames the heaps cannot hold is refused, not a fatal report.
bool takebuffers(zt_tvideostream* s, vidstate* v)
{
    const int picture = s->framepersecond == 0 ? 0 : static_cast<int>(zt_bitmap_rawsize(s->sizex, s->sizey, 16));
    if (picture != 0) {
        v->previous = zt_lowmem_canalloc(picture) ? zt_bitmap_create(s->name, s->sizex, s->sizey, 16) : nullptr;
        v->worksize = zt_crunch_getsize(picture);
        const int fast = zt_crunch_getfastunpack10size(s->sizex, s->sizey);
        if (v->previous == nullptr || (v->work[0] = take(v->worksize)) == nullptr ||
            (v->work[1] = take(fast > v->worksize ? fast : v->worksize)) == nullptr)
            return false;
    }
    if (s->soundfrequency != 0) {
        v->soundworksize = zt_crunch_getsize(static_cast<int>(soundbytes(s)));
        if ((v->soundwork = take(v->soundworksize)) == nullptr)
            return false;
    }
    return zt_lowmem_canalloc(picture);
}

bool openread(zt_tvideostream* s, const char* name, vidstate* v)
{
    v->filesize = zt_file_getsize(name);
    zt_file_open(name, &v->file, 1);
    v->open = v->file >= 0 && zt_filechunck_openread(v->file, v->filesize, "ZTVD", 0) >= 0;
    if (!v->open)
        return false;
    int header = 0;
    if (!readheader(s, v, &header) || !plausible(s, v->filesize) || !takebuffers(s, v))
        return false;
    v->firstframe = v->nextframe = header;
    return true;
}

// The contents of the next chunk of tag after the next-frame position, into work; its length,
// or -1 when there is none or it does not fit.
int readchunk(vidstate* v, const char* tag, unsigned char* work, int room)
{
    if (zt_filechunck_openread(v->file, v->filesize, tag, v->nextframe) < 0)
        return -1;
    const int length = zt_filechunck_getcurrentend(v->file) - zt_file_getpos(v->file);
    const bool fits = length >= 0 && length <= room;
    if (fits)
        zt_filechunck_read(v->file, work, length);
    v->nextframe = zt_filechunck_close(v->file);
    return fits ? length : -1;
}

bool readpicture(zt_tvideostream* s, vidstate* v)
{
    if (s->currentframe == 0)
        std::memset(v->previous->picture, 0, static_cast<size_t>(zt_bitmap_getsize(v->previous)));
    else
        std::swap(v->previous->picture, s->bitmap->picture);
    const int length = readchunk(v, "VIDE", v->work[0], v->worksize);
    return length >= 0 && unpackpicture(s, v, v->work[0], length, true);
}

bool readsound(zt_tvideostream* s, vidstate* v)
{
    const int64_t codec = zt_sound_getcodecsize(kSoundLevel, s->sound->size, s->sound->stereo);
    const int length = readchunk(v, "SOUN", v->soundwork, v->soundworksize);
    if (length < codec)
        return false;
    zt_sound_crunch(s->sound, 0);
    zt_sound_decode(kSoundLevel, v->soundwork, static_cast<int16_t*>(s->sound->buffer), s->sound->stereo,
                    s->sound->size);
    return true;
}
} // namespace

int zt_videostream_adaptquantization(int q, int size, int maxsize, int lowest)
{
    const int64_t s = size, m = maxsize;
    int raise = 0;
    if (s > 2 * m)
        raise = 5;
    else if (s > 14 * m / 8)
        raise = 4;
    else if (s > 12 * m / 8)
        raise = 3;
    else if (s > 10 * m / 8)
        raise = 2;
    else if (s > 9 * m / 8)
        raise = 1;
    if (raise > 0)
        return q + raise > ZT_VIDEOSTREAM_MAXQUANTIZATION ? ZT_VIDEOSTREAM_MAXQUANTIZATION : q + raise;
    if (s <= 7 * m / 8)
        return q - 1 < lowest ? lowest : q - 1;
    return q;
}

int zt_videostream_openvid(zt_tvideostream* s, const char* name, int mode)
{
    vidstate* v = newstate(s);
    zt_str_copy(v->path, name);
    const bool open = mode == ZT_VIDEOSTREAM_READ ? openread(s, name, v) : openwrite(s, name, v);
    if (open)
        return 1;
    if (v->open)
        zt_filechunck_close(v->file);
    if (v->file >= 0 && mode == ZT_VIDEOSTREAM_READ)
        zt_file_close(v->file);
    else if (v->file >= 0)
        zt_filereplace_cancel(v->file);
    freestate(s);
    return 0;
}

int zt_videostream_writevid(zt_tvideostream* s)
{
    vidstate* v = state(s);
    if (s->bitmap != nullptr)
        writepicture(s, v);
    if (s->sound != nullptr)
        writesound(s, v);
    s->nbframe++;
    s->currentframe = s->nbframe - 1;
    return s->currentframe;
}

int zt_videostream_readvid(zt_tvideostream* s)
{
    vidstate* v = state(s);
    if (++s->currentframe >= s->nbframe) {
        s->currentframe = 0;
        v->nextframe = v->firstframe;
    }
    const bool picture = s->bitmap == nullptr || readpicture(s, v);
    const bool sound = s->sound == nullptr || s->soundchannel != -1 || readsound(s, v);
    return picture && sound ? s->currentframe : -1;
}

int zt_videostream_closevid(zt_tvideostream* s)
{
    vidstate* v = state(s);
    if (v == nullptr)
        return 0;
    int result = 0;
    if (s->filemode == ZT_VIDEOSTREAM_READ) {
        zt_filechunck_close(v->file);
        zt_file_close(v->file);
    } else {
        const int end = zt_file_getpos(v->file);
        zt_file_seek(v->file, v->framecountposition, 0);
        zt_file_writeint32(v->file, s->nbframe);
        zt_file_seek(v->file, end, 0);
        zt_filechunck_close(v->file);
        result = zt_filereplace_close(v->path, v->file);
    }
    freestate(s);
    return result;
}
