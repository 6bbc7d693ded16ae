// zttc, the block texture compression of pictures: 4 x 4 pixel tiles, each stored in 8 or 16
// bytes laid out as the S3TC blocks DXT1 (mode 0), DXT3 (mode 1) and DXT5 (mode 2). No header:
// the caller keeps the mode and the picture size.
#pragma once

struct zt_tbitmap;

// Mode -1 picks 2 for a picture with alpha, else 0.
constexpr int ZT_BITMAP_ZTTCAUTO = -1;

// Tiles across x tiles down x 8 (mode 0) or 16 (modes 1, 2); 0 for another mode.
int zt_bitmap_getzttcsize(zt_tbitmap* bitmap, int mode);
// Writes the blocks of the whole picture into buffer and answers the mode used.
int zt_bitmap_converttozttc(zt_tbitmap* bitmap, void* buffer, int mode);
// Decodes blocks into the picture: mode 0 makes it 24 bits, modes 1 and 2 32 bits.
void zt_bitmap_convertfromzttc(zt_tbitmap* bitmap, const void* data, int mode);
