// Arbitrary RIFF WAVE files through the description and the reader: the data described lie
// inside the file (its rate is given as written, for a converter to refuse), and a sound read
// holds what they describe.
#include "engine/media/zt_soundwav.hpp"
#include "fuzz/zt_soundfuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    return zt_fuzzmemory_run("fuzz.wav", data, size, [](int length) {
        if (zt_tsoundwavinfo* info = zt_sound_loadwavinfo("fuzz.wav")) {
            zt_fuzzmemory_check(info->datasize >= 0 && info->dataoffset >= 0 &&
                                int64_t{info->dataoffset} + info->datasize <= length);
            zt_sound_freewavinfo(info);
        }
        zt_soundfuzz_check(zt_sound_loadwav("fuzz.wav"));
    });
}
