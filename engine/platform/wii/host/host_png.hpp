// PNG images of 16-bit frames (compressed by zlib): each RGB565 pixel becomes 8-bit red, green and blue by
// shifts alone, as the console's display does (white reads 248, 252, 248).
#pragma once
#include <cstdint>

// Writes width x height pixels whose rows lie stride pixels apart; a null frame is written
// black. The file is written whole or not at all (host_tempfile); false when it cannot be
// written, with errno saying why.
bool host_png_write(const char* path, const uint16_t* frame, int stride, int width, int height);
