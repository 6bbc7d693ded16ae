// GIF pictures: GIF87a or GIF89a, the first image only, with its global or local colour table,
// interlaced or not; written as GIF87a from an 8-bit copy of any picture. Extension blocks are
// skipped by their sub-block lengths; colour-table entries the file does not give are opaque
// black.
#pragma once

struct zt_tbitmap;

zt_tbitmap* zt_bitmap_loadgif(const char* name);
// 0 when written; -1 when not, as for a null picture or sides above 65535, which the file's
// fields cannot hold.
int zt_bitmap_savegif(zt_tbitmap* bitmap, const char* name);
// The image's LZW data (minimum code size, then sub-blocks) from *source, read up to end, into
// the sizex x sizey pixels at *destination, rows interlaced when flags bit 6 is set; the source
// advances past what was read, the destination by the whole picture. Pixels the data does not
// reach stay as they were.
void zt_bitmap_gifdecrunch(const unsigned char** source, const unsigned char* end, unsigned char** destination,
                           int sizex, int sizey, int flags);

void* zt_gbitmap_loadgif();
int zt_gbitmap_savegif();
