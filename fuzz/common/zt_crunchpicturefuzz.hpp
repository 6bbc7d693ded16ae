// Shared body of the picture-method fuzz targets, one target per method. An input is the
// picture's width and height less one (one byte each) and the stream. The decoder must stay
// inside its exactly sized buffers (AddressSanitizer watches them), give back every block it
// took and, for methods 9 and 10, either decode with both pointers moved or refuse with a
// zero-filled picture and the pointers where they were.
#pragma once
#include "engine/core/zt_lowmem.hpp"
#include "engine/image/zt_crunchpicture.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

#include <cstdint>
#include <vector>

// Pixel i of the reference that methods 9 and 10 copy from.
inline uint16_t zt_crunchpicturefuzz_reference(int i) { return static_cast<uint16_t>(i * 2654435761u >> 16); }

inline void zt_crunchpicturefuzz_decode(int method, const std::vector<unsigned char>& source, int stored, int width,
                                        int height)
{
    const int pixels = width * height;
    std::vector<uint16_t> reference(static_cast<size_t>(pixels)), picture(static_cast<size_t>(pixels), 0x5A5A);
    for (int i = 0; i < pixels; i++)
        reference[static_cast<size_t>(i)] = zt_crunchpicturefuzz_reference(i);
    const unsigned char* src = source.data();
    auto* dst = reinterpret_cast<unsigned char*>(picture.data());
    int result = 0;
    switch (method) {
    case 6: zt_crunch_unpack6(&src, &dst, width, height, stored); break;
    case 7: zt_crunch_unpack7(&src, &dst, width, height, stored); break;
    case 8: zt_crunch_unpack8(&src, &dst, width, height, stored); break;
    case 9: result = zt_crunch_unpack9(&src, stored, reference.data(), &dst, width, height, pixels * 2); break;
    default: result = zt_crunch_unpack10(&src, stored, reference.data(), &dst, width, height, pixels * 2); break;
    }
    if (result == 0) {
        zt_fuzzmemory_check(dst == reinterpret_cast<unsigned char*>(picture.data() + pixels));
        zt_fuzzmemory_check(src > source.data() && src <= source.data() + stored);
        return;
    }
    zt_fuzzmemory_check(result == -1 && src == source.data());
    for (uint16_t v : picture)
        zt_fuzzmemory_check(v == 0);
}

inline int zt_crunchpicturefuzz_run(int method, const uint8_t* data, size_t length)
{
    zt_fuzzmemory_install();
    // Methods 6 to 8 decode nothing from an empty stream.
    if (length < 2 + (method <= 8 ? 1 : 0) || length > 65536)
        return 0;
    // Sizes up to 72 pixels: whole 8 x 8 blocks and the columns and rows past them.
    const int width = data[0] % 72 + 1, height = data[1] % 72 + 1;
    // An exact copy of the stream (and one byte past it), so that any read beyond is caught.
    std::vector<unsigned char> source(data + 2, data + length);
    source.push_back(0);
    const int blocks = zt_lowmem_getnbusedblock();
    zt_crunchpicturefuzz_decode(method, source, static_cast<int>(length) - 2, width, height);
    zt_fuzzmemory_check(zt_lowmem_getnbusedblock() == blocks);
    return 0;
}
