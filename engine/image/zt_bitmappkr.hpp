// The old paint picture format (.pkr): a 50-byte text header ("SKENO ", width - 1 and height - 1
// as four hexadecimal digits each, "00FF", a pack code "NC" raw or "FC" packed with compression
// method 1), 256 colours of red, green and blue, the 8-bit pixels, and the trailer
// "Q_Voskerin_Lux". Any picture is written through an 8-bit copy.
#pragma once

struct zt_tbitmap;

zt_tbitmap* zt_bitmap_loadpkr(const char* name);
// 0 when written; -1 when not, as for a null picture or sides above 65536, which the header
// cannot hold.
int zt_bitmap_savepkr(zt_tbitmap* bitmap, const char* name);

void* zt_gbitmap_loadpkr();
int zt_gbitmap_savepkr();
