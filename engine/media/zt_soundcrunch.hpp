// Sample packing of sounds. A packed record holds the output of a lossy sample codec chosen by
// its crunch level, compressed once more with compression method 5:
//
//   level  codec                               bits per sample
//   0      none (raw 16-bit samples)           16
//   1      logarithmic delta                   8
//   2      adaptive differential, 4-bit        4
//   3      adaptive differential, 2-bit        2
//   4      logarithmic table walk, 4-bit       4
//   5      logarithmic table walk, 2-bit       2
//
// Every channel starts from value 0. Levels 1, 4 and 5 keep the left samples as one block and
// the right samples as a second block; levels 2 and 3 interleave the codes of a frame. The
// right block of levels 4 and 5 starts at the byte where the left block stopped, overwriting a
// partly filled last byte of the left block (the decoder reads those codes for both blocks).
//
// Encoders take the raw byte size in *size and give the codec output size back; decoders read
// exactly zt_sound_getcodecsize bytes and write size bytes of samples, moving both cursors.
#pragma once
#include <cstdint>

struct zt_tsound;

// The level-1 table: 256 steps on a logarithmic scale, index 128 holding 0, from -32765 to 32765.
extern const int32_t* const zt_sound_crunch1table;
extern const int32_t zt_sound_crunch2stepsizetable[89];
extern const int32_t zt_sound_crunch2indextable[16];
extern const int32_t zt_sound_crunch3indextable[4];
extern const int32_t zt_sound_crunch4table[16];
extern const int32_t zt_sound_crunch5table[4];

// Bytes of codec output of a level for size bytes of raw samples (0 for level 0 or below).
int64_t zt_sound_getcodecsize(int level, int64_t size, int stereo);

void zt_sound_crunch1(const int16_t* samples, unsigned char* output, int stereo, int* size);
void zt_sound_crunch2(const int16_t* samples, unsigned char* output, int stereo, int* size);
void zt_sound_crunch3(const int16_t* samples, unsigned char* output, int stereo, int* size);
void zt_sound_crunch4(const int16_t* samples, unsigned char* output, int stereo, int* size);
void zt_sound_crunch5(const int16_t* samples, unsigned char* output, int stereo, int* size);
void zt_sound_decrunch1(const unsigned char** source, int16_t** destination, int stereo, int size);
void zt_sound_decrunch2(const unsigned char** source, int16_t** destination, int stereo, int size);
void zt_sound_decrunch3(const unsigned char** source, int16_t** destination, int stereo, int size);
void zt_sound_decrunch4(const unsigned char** source, int16_t** destination, int stereo, int size);
void zt_sound_decrunch5(const unsigned char** source, int16_t** destination, int stereo, int size);
// The codec of a level 1 to 5 by number.
void zt_sound_encode(int level, const int16_t* samples, unsigned char* output, int stereo, int* size);
void zt_sound_decode(int level, const unsigned char* source, int16_t* destination, int stereo, int size);

// Changes the record to the level (held to 0..5): a packed record is first unpacked (packed
// data that does not unpack gives silence), then packed at the new level. The level the record
// has already, and a packing too large for the compression module, leave it alone.
void zt_sound_crunch(zt_tsound* sound, int level);
// Brings a packed record read from a file of versions 4436 to 5200 to today's levels: old
// levels 1 and 3 become level 3, old level 2 becomes raw. False when its packed data does not
// unpack (the record is then left as read).
bool zt_sound_decrunch1400(zt_tsound* sound);

int zt_gsound_crunch();
