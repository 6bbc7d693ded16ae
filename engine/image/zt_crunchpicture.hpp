// Picture methods 6 to 10 of the compression module: they code a 16-bit picture (RGB565, stored
// little-endian) of a given width and height rather than a byte stream.
//
//   6, 7, 8  the picture's crunch level 6, 7 or 8 (zttc, DCT or VQ blocks, then method 5)
//            applied to a temporary picture: the stream is its stored pixel data
//   9        motion-compensated 8 x 8 block coder against a reference picture of the same size
//   10       method 9, its length as a 4-byte little-endian integer, then that stream packed
//            with method 3
//
// Method 9 cuts the picture into whole 8 x 8 blocks, row of blocks by row of blocks; pixels right
// of the last whole block column and below the last whole block row are not coded and keep what
// the destination held. Each block is a copy of a (displaced) reference block or one of six
// colour layouts, announced by 2-bit codes packed four to a header byte; colours are stored
// big-endian.
//
// The decoders are told the stored length and never read or write outside their buffers: a
// stream that ends early, a copy from outside the reference or a method-10 length above its
// buffer is refused (-1, the destination's width x height pixels zero-filled, the pointers left
// where they were). Pictures above ZT_CRUNCH_MAXSIZE bytes at 32 bits are refused too.
#pragma once

struct zt_tbitmap;

// Method 6, 7 or 8: *size (above 0) asks for coding; it receives the stored size. The
// destination holds zt_crunch_getsize(width x height x 2) bytes; a stream that would not fit is
// not written (size 0).
void zt_crunch_pack6(const void* source, void* destination, int width, int height, int* size);
void zt_crunch_pack7(const void* source, void* destination, int width, int height, int* size);
void zt_crunch_pack8(const void* source, void* destination, int width, int height, int* size);
// Decodes size stored bytes into width x height 16-bit pixels and advances both pointers; data
// that does not decode, or whose decoding the heaps cannot hold, leaves the pixels black.
void zt_crunch_unpack6(const unsigned char** source, unsigned char** destination, int width, int height, int size);
void zt_crunch_unpack7(const unsigned char** source, unsigned char** destination, int width, int height, int size);
void zt_crunch_unpack8(const unsigned char** source, unsigned char** destination, int width, int height, int size);

// Method 9 or 10 of source against reference (both width x height 16-bit pixels) with the
// quantization (0 or more; larger is coarser); *size (above 0) receives the stream length. The
// destination holds zt_crunch_getsize(width x height x 2) bytes.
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

// The method-9 error of a candidate against a block (two 8 x 8 24-bit pictures): 0 or more, or
// 0x7FFFFFFF when a row's accumulated difference exceeds the threshold.
constexpr int ZT_CRUNCH_BLOCK9REJECTED = 0x7FFFFFFF;
int zt_crunch_packgetblock9error(zt_tbitmap* block, zt_tbitmap* candidate, int threshold);
