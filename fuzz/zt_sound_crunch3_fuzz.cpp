// Level-3 packed records of arbitrary bytes unpacked through zt_sound_crunch.
#include "fuzz/zt_soundfuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return zt_soundfuzz_crunch(3, data, size); }
