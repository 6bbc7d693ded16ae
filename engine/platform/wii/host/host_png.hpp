// PNG images of 16-bit frames (compressed by zlib): each RGB565 pixel becomes 8-bit red, green and blue by
// shifts alone, as the console's display does (white reads 248, 252, 248).
#pragma once
#include <cstdint>
#include <string>

// Writes width x height pixels whose rows lie stride pixels apart; a null frame is written
// black. The file is written whole or not at all (host_tempfile); false when it cannot be
// written, with errno saying why.
bool host_png_write(const char* path, const uint16_t* frame, int stride, int width, int height);
// Whether the file is one that host_png_write writes, recognised by its contents: the PNG
// signature; a header of a frame size the encoder takes, 8 bits, indexed or RGB, not interlaced;
// the palette of an indexed image (at most 256 colours made from RGB565, none twice); the image
// in one IDAT chunk, compressed at zlib's fastest level; the end chunk and nothing after it; each
// chunk's CRC right. False for a file that cannot be read.
bool host_png_isframe(const char* path);
// The SHA-256 of the file host_png_write would write of the frame, as sha256sum gives it (64
// lower-case hexadecimal digits), without writing it; false when the frame cannot be encoded.
bool host_png_hash(const uint16_t* frame, int stride, int width, int height, std::string* hash);
