// TGA pictures: image types 1 (colour-mapped), 2 (true colour), 9 and 10 (their run-length
// versions) at 8, 16, 24 or 32 bits per pixel, bottom-up or top-down; written as 32-bit
// top-down true colour from a copy of any picture. 16-bit pixels (1-5-5-5) become RGB565,
// 24-bit blue, green, red become red, green, blue, 32-bit blue, green, red, alpha become alpha,
// red, green, blue.
#pragma once

struct zt_tbitmap;

zt_tbitmap* zt_bitmap_loadtga(const char* name);
// 0 when written; -1 when not, as for a null picture or sides above 65535, which the header
// cannot hold.
int zt_bitmap_savetga(zt_tbitmap* bitmap, const char* name);
// TGA run-length packets of pixels of bytes bytes: a header of 128 or more repeats the next
// pixel (header & 127) + 1 times, a smaller one is followed by header + 1 pixels. Reads up to
// end, writes at most count bytes; advances both pointers.
void zt_bitmap_tgadecrunch(const unsigned char** source, const unsigned char* end, unsigned char** destination,
                           int count, int bytes);

void* zt_gbitmap_loadtga();
int zt_gbitmap_savetga();
