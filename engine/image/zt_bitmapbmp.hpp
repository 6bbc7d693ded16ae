// BMP pictures: signature "BM", no compression, 8, 16 or 24 bits per pixel. The header size, the
// data offset, a colour table of fewer than 256 entries, rows padded to 4 bytes and top-down
// files (negative height) are honoured. 16-bit pixels (1-5-5-5) become RGB565, blue, green,
// red become red, green, blue.
#pragma once

struct zt_tbitmap;

zt_tbitmap* zt_bitmap_loadbmp(const char* name);

void* zt_gbitmap_loadbmp();
