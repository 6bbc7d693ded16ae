// DDS pictures: header size 124, pixel-format size 32, four-character code DXT1, DXT3 or DXT5
// (any case), the first (largest) image only, decoded by the zttc codec into a 24-bit (DXT1) or
// 32-bit picture named "zttc". Whole 4 x 4 tiles are read, so sides need not be multiples of 4.
#pragma once

struct zt_tbitmap;

zt_tbitmap* zt_bitmap_loaddds(const char* name);

void* zt_gbitmap_loaddds();
