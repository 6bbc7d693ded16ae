// PCX pictures: version 5, 8 bits per pixel, one plane, raw or run-length packed, with the
// 256-colour palette at the end of the file (after the byte 12). Rows are bytes-per-line long;
// what lies past the width is skipped.
#pragma once

struct zt_tbitmap;

zt_tbitmap* zt_bitmap_loadpcx(const char* name);
// PCX run-length: a byte of 193 to 255 repeats the next byte (byte - 192) times, 192 skips the
// next byte, any other byte is one pixel. Reads up to end, writes at most count bytes; advances
// both pointers.
void zt_bitmap_pcxdecrunch(const unsigned char** source, const unsigned char* end, unsigned char** destination,
                           int count);

void* zt_gbitmap_loadpcx();
