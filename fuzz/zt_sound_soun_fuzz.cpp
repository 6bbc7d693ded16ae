// Arbitrary "SOUN" files, of every version, through zt_sound_load.
#include "engine/media/zt_soundfile.hpp"
#include "fuzz/zt_soundfuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    return zt_fuzzmemory_run("fuzz.snd", data, size, [](int) { zt_soundfuzz_check(zt_sound_load("fuzz.snd")); });
}
