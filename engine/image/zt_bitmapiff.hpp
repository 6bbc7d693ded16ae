// IFF pictures (.iff, .lbm): a FORM of type "PBM " (chunky 8-bit) with BMHD, CMAP and BODY,
// 8 planes, the body raw or packed with ByteRun1. Rows of odd width are padded to an even
// length in the file; the padding is skipped.
#pragma once

struct zt_tbitmap;

zt_tbitmap* zt_bitmap_loadiff(const char* name);
// The chunk tagged tag (compared without regard to case) at the first byte position from
// *start on, before *end: *start becomes its position and *end the end of its content; false
// when there is none.
bool zt_bitmap_findchunkiff(const unsigned char* data, int size, const char* tag, int* start, int* end);
// ByteRun1: a control byte n of 0 to 127 copies the next n + 1 bytes, 129 to 255 repeats the
// next byte 257 - n times, 128 does nothing. Reads up to end, writes at most count bytes;
// advances both pointers.
void zt_bitmap_iffdecrunch(const unsigned char** source, const unsigned char* end, unsigned char** destination,
                           int count);

void* zt_gbitmap_loadiff();
