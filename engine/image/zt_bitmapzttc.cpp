#include "engine/image/zt_bitmapzttc.hpp"

#include "engine/image/zt_bitmap.hpp"

namespace {
int resolve(zt_tbitmap* b, int mode)
{
    return mode == ZT_BITMAP_ZTTCAUTO ? (zt_bitmap_isalphapresent(b) ? 2 : 0) : mode;
}
} // namespace

int zt_bitmap_getzttcsize(zt_tbitmap* b, int mode)
{
    mode = resolve(b, mode);
    if (mode < 0 || mode > 2)
        return 0;
    return ((zt_bitmap_getsizex(b) + 3) / 4) * ((zt_bitmap_getsizey(b) + 3) / 4) * (mode == 0 ? 8 : 16);
}

// The coder itself comes with the codecs; this much lets the crunch levels hold its streams.
int zt_bitmap_converttozttc(zt_tbitmap* b, void*, int mode)
{
    mode = resolve(b, mode);
    return mode >= 0 && mode <= 2 ? mode : 0;
}

void zt_bitmap_convertfromzttc(zt_tbitmap* b, const void*, int mode)
{
    if (mode >= 0 && mode <= 2)
        zt_bitmap_convert(b, mode == 0 ? 24 : 32);
}
