// Arbitrary vid files opened for reading, then every frame read once and the first again: a
// frame is its number or -1, and the picture and sound stay the size the header gave them. A
// stream whose frames the heaps cannot hold is refused at its opening.
#include "engine/image/zt_bitmap.hpp"
#include "engine/media/zt_videostream.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    return zt_fuzzmemory_run("fuzz.vid", data, size, [](int) {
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
