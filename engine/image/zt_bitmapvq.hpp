// The VQ codec of pictures: square blocks of 2 x 2 or 4 x 4 pixels, a codebook of 256 blocks and
// one index byte per block. The stream is the side byte, the codebook, then the index bytes.
#pragma once

struct zt_tbitmap;

// Blocks across x blocks down + 512 x side x side + 1 for side 2 or 4, else 0.
int zt_bitmap_getvqsize(zt_tbitmap* bitmap, int side);
// Writes the stream; 1 when the codebook holds ARGB4444 colours.
int zt_bitmap_converttovq(zt_tbitmap* bitmap, int side, void* buffer);
// Decodes a stream into a picture of 32 bits (ARGB4444 codebook) or 24 bits (RGB565).
void zt_bitmap_convertfromvq(zt_tbitmap* bitmap, const void* data);
