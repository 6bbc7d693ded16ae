// Method-5 streams of arbitrary bytes through the checked decoder.
#include "fuzz/zt_crunchfuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return zt_crunchfuzz_run(5, data, size); }
