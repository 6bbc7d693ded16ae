#include "engine/image/zt_bitmapvq.hpp"

#include "engine/image/zt_bitmap.hpp"

int zt_bitmap_getvqsize(zt_tbitmap* b, int side)
{
    if (side != 2 && side != 4)
        return 0;
    return ((zt_bitmap_getsizex(b) + side - 1) / side) * ((zt_bitmap_getsizey(b) + side - 1) / side) +
           512 * side * side + 1;
}

// The coder itself comes with the codecs; this much lets the crunch levels hold its streams.
int zt_bitmap_converttovq(zt_tbitmap* b, int side, void* buffer)
{
    if (side != 2 && side != 4)
        return 0;
    static_cast<unsigned char*>(buffer)[0] = static_cast<unsigned char>(side);
    return zt_bitmap_isalphapresent(b);
}

void zt_bitmap_convertfromvq(zt_tbitmap*, const void*) {}
