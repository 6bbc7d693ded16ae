// Picture methods 9 and 10 of the compression module: they code a 16-bit picture (RGB565,
// stored little-endian) of a given width and height against a reference picture of the same
// size, rather than a byte stream.
#pragma once

// Method 9 or 10 of source against reference with the quantization; *size (above 0) receives
// the stream length. The destination holds zt_crunch_getsize(width x height x 2) bytes.
void zt_crunch_pack9(const void* source, const void* reference, void* destination, int width, int height, int* size,
                     int quantization);
void zt_crunch_pack10(const void* source, const void* reference, void* destination, int width, int height, int* size,
                      int quantization);
// Decodes at most stored bytes into width x height pixels (size above 0 asks for decoding) and
// advances the source past the stream and the destination by width x height x 2: 0, or -1.
int zt_crunch_unpack9(const unsigned char** source, int stored, const void* reference, unsigned char** destination,
                      int width, int height, int size);
int zt_crunch_unpack10(const unsigned char** source, int stored, const void* reference, unsigned char** destination,
                       int width, int height, int size);
