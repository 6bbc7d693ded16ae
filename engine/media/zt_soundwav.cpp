/*
 * Finds chunks in RIFF files, turns the "fmt " and "data" chunks into a description, and from that
 * either fills a whole sound in memory or feeds a player piece by piece from an open handle.
 * Loading and describing both go through readinfo, which works by file name and opens the file
 * anew for each step. Streaming starts with zt_sound_openwavdata; its handle and description, with
 * a position of 0, then go to zt_sound_readwavdata, and handle and position must keep moving
 * together. Saving goes the other way and builds the complete file in memory before writing it.
 */
#include "engine/media/zt_soundwav.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/media/zt_sound.hpp"

#include <cstring>
#include <vector>

namespace {
constexpr const char kFile[] = "zt_soundwav.cpp";
constexpr int kChunkHeader = 8;
constexpr int kRiffHeader = 12;
constexpr int kFormatBytes = 16;
constexpr int kPcm = 1;

// A file opened for reading for the length of one scope.
struct openfile
{
    int handle = -1;
    explicit openfile(const char* name) { zt_file_open(name, &handle, 1); }
    ~openfile()
    {
        if (handle >= 0)
            zt_file_close(handle);
    }
    // A copy would close the same handle a second time.
    openfile(const openfile&) = delete;
    openfile& operator=(const openfile&) = delete;
    // count bytes at position; false when the file does not hold them.
    bool read(int64_t position, void* bytes, int count) const
    {
        // The seek takes an int, so a larger position would be narrowed by the cast and land
        // elsewhere.
        if (handle < 0 || position < 0 || position > 0x7FFFFFFF)
            return false;
        zt_file_seek(handle, static_cast<int>(position), 0);
        // The position is read back to prove that the seek arrived, and a short read counts as a
        // failure.
        return zt_file_getpos(handle) == position && zt_file_read(handle, bytes, count) == count;
    }
};

// The top byte is widened before its shift, as 0x80 or more shifted by 24 would run into the sign
// of an int. The bytes 10 B1 02 00 give 0x0002B110, or 176400.
uint32_t le32(const unsigned char* b) { return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24; }
int le16(const unsigned char* b) { return b[0] | b[1] << 8; }

bool sametag(const unsigned char* bytes, const char* tag)
{
    char text[5] = {};
    std::memcpy(text, bytes, 4);
    return zt_str_cmpcase(text, tag) == 0;
}

// The chunk of tag inside start..end of the file: its start and its end (cut to end).
bool findchunk(const char* name, const char* tag, int64_t start, int64_t end, int64_t* position, int64_t* chunkend)
{
    *position = start;
    *chunkend = end;
    // *chunkend is the limit of the search going in and the chunk's own end coming out, which may
    // lie past the limit; hence the cut below.
    if (zt_sound_findchunkriffwav(name, tag, position, chunkend) != 0)
        return false;
    *chunkend = *chunkend < end ? *chunkend : end;
    return true;
}

// Reads the description of the file; with checkbits, refuses sample sizes other than 8 and 16
// bits before the data are looked for.
bool readinfo(const char* name, zt_tsoundwavinfo* info, bool checkbits)
{
    const int64_t size = zt_file_getsize(name);
    int64_t riff = 0, riffend = 0, fmt = 0, fmtend = 0, data = 0, dataend = 0;
    unsigned char form[4], format[kFormatBytes];
    if (!findchunk(name, "RIFF", 0, size, &riff, &riffend) || !openfile(name).read(riff + kChunkHeader, form, 4))
        return false;
    // A longer "fmt " chunk is accepted and its extra bytes are ignored; one with fewer than 24
    // bytes, header included, is refused.
    if (!findchunk(name, "fmt ", riff + kRiffHeader, riffend, &fmt, &fmtend) ||
        fmtend - fmt < kChunkHeader + kFormatBytes || !openfile(name).read(fmt + kChunkHeader, format, kFormatBytes))
        return false;
    info->formtype = static_cast<int32_t>(le32(form));
    info->formattag = le16(format);
    info->channels = le16(format + 2);
    info->samplerate = static_cast<int32_t>(le32(format + 4));
    info->byterate = static_cast<int32_t>(le32(format + 8));
    info->blockalign = le16(format + 12);
    info->bitspersample = le16(format + 14);
    if (checkbits && info->bitspersample != 8 && info->bitspersample != 16)
        return false;
    // The search starts again behind the RIFF header, so the data may stand before or after the
    // format.
    if (!findchunk(name, "data", riff + kRiffHeader, riffend, &data, &dataend))
        return false;
    info->dataoffset = static_cast<int32_t>(data + kChunkHeader);
    // With "data" at 36 and a claimed size of 5000 in a file of 1044 bytes, dataend is cut to 1044
    // and the size becomes 1044 - 44 = 1000.
    info->datasize = static_cast<int32_t>(dataend > info->dataoffset ? dataend - info->dataoffset : 0);
    return sametag(form, "WAVE");
}

// 8-bit data: each unsigned byte b becomes the sample (b - 128) x 256.
void widen8(const unsigned char* bytes, int16_t* samples, int64_t count)
{
    // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    for (int64_t i = 0; i < count; i++)
        samples[i] = static_cast<int16_t>((bytes[i] - 128) * 256);
}

void put32(std::vector<unsigned char>& out, uint32_t v)
{
    for (int k = 0; k < 4; k++)
        out.push_back(static_cast<unsigned char>(v >> (8 * k)));
}

void put16(std::vector<unsigned char>& out, int v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void puttag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
} // namespace

int zt_sound_findchunkriffwav(const char* name, const char* tag, int64_t* position, int64_t* end)
{
    const int64_t size = zt_file_getsize(name);
    if (*position < 0 || *position >= size || *end > size)
        return -1;
    openfile file(name);
    int64_t at = *position;
    unsigned char header[kChunkHeader];
    while (file.read(at, header, kChunkHeader)) {
        const int64_t length = le32(header + 4);
        // The tag is compared before the length is judged, so an empty chunk with the right tag is
        // still found.
        if (sametag(header, tag)) {
            *position = at;
            *end = at + length + kChunkHeader;
            return 0;
        }
        // The next chunk follows this one's pad byte; every step moves forward.
        const int64_t next = at + kChunkHeader + length + (length & 1);
        // On failure *position and *end keep the caller's values, since they are stored on a match
        // alone. A chunk at 12 with length 5 leads to 12 + 8 + 5 + 1 = 26.
        if (length == 0 || next >= *end)
            return -1;
        at = next;
    }
    return -1;
}

zt_tsoundwavinfo* zt_sound_loadwavinfo(const char* name)
{
    zt_tsoundwavinfo info{};
    // Other sample sizes are described too; whoever uses the description decides whether it can
    // play them.
    if (!readinfo(name, &info, false))
        return nullptr;
    auto* copy = static_cast<zt_tsoundwavinfo*>(zt_mem_allocdebug(sizeof(zt_tsoundwavinfo), kFile, __LINE__));
    if (copy != nullptr)
        *copy = info;
    return copy;
}

void zt_sound_freewavinfo(zt_tsoundwavinfo* info) { zt_mem_deallocdebug(info, kFile, __LINE__); }

bool zt_sound_isstreamable(const zt_tsoundwavinfo* info)
{
    return info != nullptr && info->bitspersample == 16 && (info->channels == 1 || info->channels == 2) &&
           info->datasize >= 2 * info->channels;
}

int zt_sound_openwavdata(const char* name, zt_tsoundwavinfo** info)
{
    *info = zt_sound_loadwavinfo(name);
    int file = -1;
    // A missing description, an unsuitable format and a failed open all leave file at -1, so one
    // test below handles the three.
    if (zt_sound_isstreamable(*info))
        zt_file_open(name, &file, 1);
    if (file < 0) {
        zt_sound_freewavinfo(*info);
        *info = nullptr;
        return -1;
    }
    zt_file_seek(file, (*info)->dataoffset, 0);
    // The players divide by the rate: a file's rate below 1 plays at 1.
    (*info)->samplerate = (*info)->samplerate < 1 ? 1 : (*info)->samplerate;
    return file;
}

bool zt_sound_readwavdata(int file, const zt_tsoundwavinfo* info, int32_t* position, void* buffer, int count,
                          bool rewind)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    bool wrapped = false;
    auto back = [&] {
        zt_file_seek(file, info->dataoffset, 0);
        *position = 0;
        wrapped = true;
    };
    for (int done = 0; done < count;) {
        if (*position >= info->datasize)
            back();
        const int want = count - done;
        // Reading stops at the end of the data, so chunks behind them are not played as samples.
        // With 1000 data bytes, a position of 900 and a count of 300, 100 bytes are read, then 200
        // from the start, and the position ends at 200.
        const int left = info->datasize - *position;
        const int read = zt_file_read(file, bytes + done, want < left ? want : left);
        // Leaving the loop here also keeps a file that yields nothing from being asked forever.
        if (read <= 0) {
            std::memset(bytes + done, 0, static_cast<size_t>(want));
            break;
        }
        *position += read;
        done += read;
    }
    if (rewind && *position >= info->datasize)
        back();
    return wrapped;
}

zt_tsound* zt_sound_loadwav(const char* name)
{
    zt_tsoundwavinfo info{};
    if (!readinfo(name, &info, true))
        return nullptr;
    char base[ZT_STR_SIZE];
    zt_str_getfilename(base, name);
    const int stereo = info.channels != 1 ? 1 : 0;
    const int bytes = info.bitspersample / 8;
    // A 16-bit stereo frame takes 2 << 1 = 4 bytes, so 1002 bytes give 250 frames and the last 2
    // bytes are dropped. The bit check in readinfo keeps the divisor from being 0.
    const int64_t frames = info.datasize / (bytes << stereo);
    if (!zt_lowmem_canalloc(zt_sound_bytes(frames, stereo)))
        return nullptr;
    zt_tsound* s = zt_sound_create(base, info.samplerate, stereo, static_cast<int>(frames));
    if (s == nullptr || frames == 0)
        return s;
    const int64_t stored = frames * (bytes << stereo);
    // 16-bit data go straight into the sound's buffer; 8-bit data need a buffer of their own
    // because they double in size.
    std::vector<unsigned char> data(bytes == 1 ? static_cast<size_t>(stored) : 0);
    void* target = bytes == 1 ? data.data() : s->buffer;
    if (!openfile(name).read(info.dataoffset, target, static_cast<int>(stored))) {
        zt_sound_free(s);
        return nullptr;
    }
    if (bytes == 1)
        widen8(data.data(), static_cast<int16_t*>(s->buffer), stored);
    return s;
}

int zt_sound_savewav(zt_tsound* s, const char* name)
{
    if (s == nullptr)
        return -1;
    zt_sound_crunch(s, 0);
    // Whole frames first, then samples over all channels: 10 bytes of stereo give 10 >> 2 = 2
    // frames and 4 samples.
    const uint32_t n = static_cast<uint32_t>(s->size >> (s->stereo + 1)) << s->stereo;
    const int channels = s->stereo + 1;
    std::vector<unsigned char> out;
    puttag(out, "RIFF");
    // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the "fmt " chunk and 8 for the
    // "data" header make 36.
    put32(out, n * 2 + 36);
    puttag(out, "WAVE");
    puttag(out, "fmt ");
    put32(out, kFormatBytes);
    put16(out, kPcm);
    put16(out, channels);
    put32(out, static_cast<uint32_t>(s->frequency));
    put32(out, static_cast<uint32_t>(s->frequency) * 2 * channels);
    put16(out, 2 * channels);
    put16(out, 16);
    puttag(out, "data");
    put32(out, n * 2);
    const auto* samples = static_cast<const int16_t*>(s->buffer);
    for (uint32_t i = 0; i < n; i++)
        put16(out, samples[i]);
    int handle = -1;
    zt_filereplace_open(name, &handle, false);
    if (handle < 0)
        return -1;
    zt_file_write(handle, out.data(), static_cast<int>(out.size()));
    return zt_filereplace_close(name, handle);
}
