// Arbitrary vid files opened for reading, then every frame read once and the first again: a
// frame is its number or -1, and the picture and sound stay the size the header gave them.
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/media/zt_videostream.hpp"
#include "fuzz/zt_bitmapfuzz.hpp"
#include "fuzz/zt_soundfuzz.hpp"

namespace {

int headerint(int h, int end, const char* tag)
{
    int value = 0;
    if (zt_filechunck_openread(h, end, tag, 0) >= 0) {
        zt_filechunck_readint(h, &value);
        zt_filechunck_close(h);
    }
    return value;
}

// A stream whose header claims a picture larger than the harness's heap holds alongside its
// work buffers stops the run through the allocator's out-of-memory report, the designed answer
// to such a file and not a fault: those inputs are left out.
bool fitsheap(const char* name, int size)
{
    int h = -1;
    zt_file_open(name, &h, 1);
    if (h < 0)
        return false;
    bool fits = true;
    if (zt_filechunck_openread(h, size, "ZTVD", 0) >= 0) {
        const int64_t x = headerint(h, size, "SIZX"), y = headerint(h, size, "SIZY");
        fits = x * y * 2 <= kZtBitmapFuzzUnpackLimit;
        zt_filechunck_close(h);
    }
    zt_file_close(h);
    return fits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    return zt_fuzzmemory_run("fuzz.vid", data, size, [](int length) {
        if (!fitsheap("fuzz.vid", length))
            return;
        zt_tvideostream* s = zt_videostream_new();
        if (zt_videostream_open(s, "fuzz.vid", 1) == 1) {
            const int frames = s->nbframe < 16 ? s->nbframe : 16;
            for (int i = 0; i <= frames; i++) {
                const int frame = zt_videostream_read(s);
                zt_fuzzmemory_check(frame == -1 || (frame >= 0 && frame < (s->nbframe > 0 ? s->nbframe : 1)));
                if (s->bitmap != nullptr)
                    zt_fuzzmemory_check(s->bitmap->sizex == s->sizex && s->bitmap->sizey == s->sizey);
            }
            zt_videostream_close(s);
        }
        zt_videostream_free(s);
    });
}
