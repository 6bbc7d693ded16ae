// Colour reduction: turning a picture into an 8-bit palette picture, either with up to 256
// colours clustered in a YUV space with alpha (zt_bitmap_convert8, what zt_bitmap_convert with 8
// runs) or with a given number of colours kept by popularity over a progressively coarsened
// histogram (zt_bitmap_limitcolor); dithering a reduced picture against an untouched reference
// copy; and counting distinct colours.
#pragma once

struct zt_tbitmap;

// Nothing for an 8-bit picture; any other depth goes through 32 bits to 8 with a new palette.
void zt_bitmap_convert8(zt_tbitmap* bitmap);
// Colours below 2 count as 2; 256 is zt_bitmap_convert8; above 256 nothing happens.
void zt_bitmap_limitcolor(zt_tbitmap* bitmap, int colours);
// Spreads each row's colour error towards reference (read with clamped coordinates, so it may
// be smaller), each error term held to -16..16.
void zt_bitmap_dither(zt_tbitmap* bitmap, zt_tbitmap* reference);
// Distinct colours: of the 256 palette entries for an 8-bit picture, else of the pixels.
int zt_bitmap_getnbcolor(zt_tbitmap* bitmap);

int zt_gbitmap_limitcolor();
int zt_gbitmap_dither();
int zt_gbitmap_getnbcolor();
