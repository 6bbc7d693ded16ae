// PNG images of 16-bit frames (compressed by zlib): each RGB565 pixel becomes 8-bit red, green and blue by
// shifts alone, as the console's display does (white reads 248, 252, 248).
#pragma once
#include <cstdint>
#include <string>

// Writes width x height pixels whose rows lie stride pixels apart; a null frame is written
// black. The file is written whole or not at all (host_tempfile); false when it cannot be
// written, with errno saying why.
bool host_png_write(const char* path, const uint16_t* frame, int stride, int width, int height);
// The SHA-256 of the file host_png_write would write of the frame, as sha256sum gives it (64
// lower-case hexadecimal digits), without writing it; false when the frame cannot be encoded.
bool host_png_hash(const uint16_t* frame, int stride, int width, int height, std::string* hash);
