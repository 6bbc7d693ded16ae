// Arbitrary .pkr files through zt_bitmap_loadpkr: a picture comes back only when the module can
// hold it, and unpacking and reading it stay inside its buffers.
#include "fuzz/zt_bitmapfuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_bitmapfuzz_run("fuzz.pkr", zt_bitmap_loadpkr, data, size);
}
