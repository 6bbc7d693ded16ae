// Method-7 picture streams of arbitrary bytes through the checked decoder.
#include "fuzz/common/zt_crunchpicturefuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_crunchpicturefuzz_run(7, data, size);
}
