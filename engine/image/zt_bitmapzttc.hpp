// zttc, the block texture compression of pictures: 4 x 4 pixel tiles, each stored in 8 or 16
// bytes laid out as the S3TC blocks DXT1 (mode 0), DXT3 (mode 1, explicit 4-bit alpha) and DXT5
// (mode 2, interpolated alpha). Tiles go row by row from the top, each row from the left; a tile
// that reaches past the right or bottom edge is stored whole, its outside pixels repeating the
// edge. No header: the caller keeps the mode and the picture size.
#pragma once

struct zt_tbitmap;

// Mode -1 picks 2 for a picture with alpha, else 0.
constexpr int ZT_BITMAP_ZTTCAUTO = -1;

// Tiles across x tiles down x 8 (mode 0) or 16 (modes 1, 2); 0 for another mode.
int zt_bitmap_getzttcsize(zt_tbitmap* bitmap, int mode);
// Writes the blocks of the whole picture into buffer (zt_bitmap_getzttcsize bytes for the mode
// used) and answers that mode; another mode writes nothing and answers 0.
int zt_bitmap_converttozttc(zt_tbitmap* bitmap, void* buffer, int mode);
// Decodes blocks into the picture, whose size gives the tile counts: mode 0 makes it 24 bits,
// modes 1 and 2 32 bits; pixels outside the picture are skipped.
void zt_bitmap_convertfromzttc(zt_tbitmap* bitmap, const void* data, int mode);

// Script bindings (picture, buffer as pointers; mode as an int); a null picture is reported.
int zt_gbitmap_getzttcsize();
int zt_gbitmap_converttozttc();
int zt_gbitmap_convertfromzttc();
