// RIFF WAVE files: the chunk search, the description of a file's format and data, the reader
// into a raw sound (8-bit and 16-bit PCM) and the 16-bit writer. Nothing read from a file is
// trusted: chunk sizes are unsigned and counted in 64 bits, a chunk of odd size is followed by
// its pad byte, and the data are cut to what both the chunk and the file hold.
#pragma once
#include <cstdint>

struct zt_tsound;

// What zt_sound_loadwavinfo reads: the form type (the 4 bytes after "RIFF" and its size, as a
// little-endian int), the "fmt " fields, the data size and the file position of the first
// data byte.
struct zt_tsoundwavinfo
{
    int32_t formtype;
    int32_t formattag;
    int32_t channels;
    int32_t samplerate; // as written (a rate of 2^31 or more reads negative)
    int32_t byterate;
    int32_t blockalign;
    int32_t bitspersample;
    int32_t datasize;
    int32_t dataoffset;
};

// Looks for the chunk with tag (compared without regard to case) from *position up to *end:
// on success *position receives its start and *end its start + size + 8, and the result is 0;
// else -1 (a position not inside the file, an end beyond it, a chunk of size 0 or one that
// reaches the end before the tag is found).
int zt_sound_findchunkriffwav(const char* name, const char* tag, int64_t* position, int64_t* end);
// The description of a RIFF WAVE file (to free with zt_sound_freewavinfo), or null.
zt_tsoundwavinfo* zt_sound_loadwavinfo(const char* name);
void zt_sound_freewavinfo(zt_tsoundwavinfo* info);
// True for data that can be streamed as they are: 16-bit samples in 1 or 2 channels, not empty.
bool zt_sound_isstreamable(const zt_tsoundwavinfo* info);
// Opens a streamable file for reading at its first data byte: the handle, *info receiving its
// description with a sample rate of at least 1; -1 (and *info null) when it cannot be streamed
// or opened.
int zt_sound_openwavdata(const char* name, zt_tsoundwavinfo** info);
// Reads count bytes of the file's data into buffer from data byte *position on (the open file
// standing there), going back to the start of the data as often as the count needs; with
// rewind, a read that ends exactly at the end of the data goes back too. True when it went
// back. Data that cannot be read leave the rest of the buffer silent.
bool zt_sound_readwavdata(int file, const zt_tsoundwavinfo* info, int32_t* position, void* buffer, int count,
                          bool rewind);
// A raw sound of the file's 8-bit or 16-bit samples, named after the file; null otherwise.
zt_tsound* zt_sound_loadwav(const char* name);
// Writes the sound as a 16-bit PCM file (unpacking a packed sound first): 0 when written, -1
// when not (the old file stays).
int zt_sound_savewav(zt_tsound* sound, const char* name);
