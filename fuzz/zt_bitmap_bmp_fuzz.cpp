// Arbitrary .bmp files through zt_bitmap_loadbmp: a picture comes back only when the module can
// hold it, and unpacking and reading it stay inside its buffers.
#include "fuzz/zt_bitmapfuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_bitmapfuzz_run("fuzz.bmp", zt_bitmap_loadbmp, data, size);
}
