// The DCT codec of pictures: 8 x 8 pixel blocks of 40 bytes (Y, U, V), or 48 with alpha.
#pragma once

struct zt_tbitmap;

// Blocks across x blocks down x 48 when the picture has alpha, else 40.
int zt_bitmap_getdctsize(zt_tbitmap* bitmap);
// The same size with alpha blocks or without, whatever the picture holds.
int zt_bitmap_getdctstreamsize(const zt_tbitmap* bitmap, int alpha);
// Writes the stream; 1 when alpha blocks were written.
int zt_bitmap_converttodct(zt_tbitmap* bitmap, void* buffer);
// Decodes a stream into the picture, which becomes 32 bits (alpha not 0) or 24 bits.
void zt_bitmap_convertfromdct(zt_tbitmap* bitmap, const void* data, int alpha);
