#include "engine/image/zt_bitmapdct.hpp"

#include "engine/image/zt_bitmap.hpp"

int zt_bitmap_getdctstreamsize(const zt_tbitmap* b, int alpha)
{
    return ((zt_bitmap_getsizex(b) + 7) / 8) * ((zt_bitmap_getsizey(b) + 7) / 8) * (alpha ? 48 : 40);
}

int zt_bitmap_getdctsize(zt_tbitmap* b) { return zt_bitmap_getdctstreamsize(b, zt_bitmap_isalphapresent(b)); }

// The coder itself comes with the codecs; this much lets the crunch levels hold its streams.
int zt_bitmap_converttodct(zt_tbitmap* b, void*) { return zt_bitmap_isalphapresent(b); }

void zt_bitmap_convertfromdct(zt_tbitmap* b, const void*, int alpha) { zt_bitmap_convert(b, alpha ? 32 : 24); }
