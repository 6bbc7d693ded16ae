// Crunch levels: how a picture's pixel data is held. Level 0 is raw; levels 1 to 5 are the raw
// pixels packed with that compression method; 6, 7 and 8 code them with the zttc, DCT or VQ
// block codec and pack the stream with method 5 (the picture then has 32 bits when the codec
// kept alpha, else 24); 9 and 10 code the picture, converted to 16 bits, with compression
// method 9 or 10 against a black reference and the module's quantization. Levels 1 to 5 are
// lossless, 6 to 10 lose detail. A packed picture is unpacked on its first pixel access.
#pragma once

struct zt_tbitmap;

// Nothing for a null picture, a level outside 0..10 or a picture already at the level; level 0
// is zt_bitmap_decrunch.
void zt_bitmap_crunch(zt_tbitmap* bitmap, int level);
// Brings the picture to level 0. Stored data that does not decode to the whole picture leaves
// it black where it did not decode.
void zt_bitmap_decrunch(zt_tbitmap* bitmap);
// True when the crunch level can hold pictures of that depth: levels 6 to 8 hold 24 or 32
// bits, 9 and 10 hold 16 bits, the others any depth.
bool zt_bitmap_iscrunchdepth(int level, int bits);

int zt_gbitmap_crunch();
