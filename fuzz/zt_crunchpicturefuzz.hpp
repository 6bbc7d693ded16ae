// Shared body of the picture-method fuzz targets, one target per method. An input is the
// picture's width and height (one byte each) and the stream. The decoder must stay inside its
// exactly sized buffers (AddressSanitizer watches them), give back every block it took and, for
// methods 9 and 10, either decode with both pointers moved or refuse with a zero-filled picture
// and the pointers where they were.
#pragma once
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunchpicture.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/host/host_os.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

inline void zt_crunchpicturefuzz_quiet(int, const char*) {}

inline void zt_crunchpicturefuzz_check(bool condition)
{
    if (!condition)
        std::abort();
}

inline int zt_crunchpicturefuzz_run(int method, const uint8_t* data, size_t length)
{
    static bool installed = [] {
        host_os_setsink(zt_crunchpicturefuzz_quiet);
        zt_lowmem_init(1048576);
        zt_sys_install();
        zt_bitmap_install();
        return true;
    }();
    if (!installed || length < 2 + (method <= 8 ? 1 : 0) || length > 65536)
        return 0;
    // Sizes up to 72 pixels: whole 8 x 8 blocks and the columns and rows past them.
    const int width = data[0] % 72 + 1, height = data[1] % 72 + 1;
    const int stored = static_cast<int>(length) - 2, pixels = width * height;
    std::vector<unsigned char> source(data + 2, data + length);
    source.push_back(0);
    std::vector<uint16_t> reference(static_cast<size_t>(pixels)), picture(static_cast<size_t>(pixels), 0x5A5A);
    for (int i = 0; i < pixels; i++)
        reference[static_cast<size_t>(i)] = static_cast<uint16_t>(i * 2654435761u >> 16);
    const unsigned char* src = source.data();
    auto* dst = reinterpret_cast<unsigned char*>(picture.data());
    const int blocks = zt_lowmem_getnbusedblock();
    int result = 0;
    switch (method) {
    case 6: zt_crunch_unpack6(&src, &dst, width, height, stored); break;
    case 7: zt_crunch_unpack7(&src, &dst, width, height, stored); break;
    case 8: zt_crunch_unpack8(&src, &dst, width, height, stored); break;
    case 9: result = zt_crunch_unpack9(&src, stored, reference.data(), &dst, width, height, pixels * 2); break;
    default: result = zt_crunch_unpack10(&src, stored, reference.data(), &dst, width, height, pixels * 2); break;
    }
    zt_crunchpicturefuzz_check(zt_lowmem_getnbusedblock() == blocks);
    const auto* end = reinterpret_cast<unsigned char*>(picture.data() + pixels);
    if (result == 0) {
        zt_crunchpicturefuzz_check(dst == end && src > source.data() && src <= source.data() + stored);
    } else {
        zt_crunchpicturefuzz_check(result == -1 && src == source.data());
        for (uint16_t v : picture)
            zt_crunchpicturefuzz_check(v == 0);
    }
    return 0;
}
