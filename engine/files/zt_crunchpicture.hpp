// Picture methods 9 and 10 of the compression module: they code a 16-bit picture (RGB565,
// stored little-endian) of a given width and height against a reference picture of the same
// size, rather than a byte stream.
#pragma once

// Method 6, 7 or 8: *size (above 0) asks for coding; it receives the stored size. The
// destination holds zt_crunch_getsize(width x height x 2) bytes; a stream that would not fit is
// not written (size 0).
void zt_crunch_pack6(const void* source, void* destination, int width, int height, int* size);
void zt_crunch_pack7(const void* source, void* destination, int width, int height, int* size);
void zt_crunch_pack8(const void* source, void* destination, int width, int height, int* size);
// Decodes size stored bytes into width x height 16-bit pixels and advances both pointers; data
// that does not decode leaves the pixels black.
void zt_crunch_unpack6(const unsigned char** source, unsigned char** destination, int width, int height, int size);
void zt_crunch_unpack7(const unsigned char** source, unsigned char** destination, int width, int height, int size);
void zt_crunch_unpack8(const unsigned char** source, unsigned char** destination, int width, int height, int size);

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
// Method 10 with the caller's work buffer of zt_crunch_getfastunpack10size(width, height) bytes.
int zt_crunch_getfastunpack10size(int width, int height);
int zt_crunch_fastunpack10(void* work, const unsigned char** source, int stored, const void* reference,
                           unsigned char** destination, int width, int height, int size);
