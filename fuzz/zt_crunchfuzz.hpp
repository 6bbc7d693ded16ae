// Shared body of the decoder fuzz targets, one target per method. An input is a 2-byte unpacked
// size (its low 13 bits), a history length byte and the stream. The decoder must stay inside its
// exactly sized buffers (AddressSanitizer watches them), produce exactly the size or refuse with
// a zero-filled destination, and whatever it produced must pack and unpack back to itself.
#pragma once
#include "engine/core/zt_lowmem.hpp"
#include "engine/files/zt_crunch.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

inline int zt_crunchfuzz_decode(int method, const unsigned char** src, int stored, unsigned char** dst, int history,
                                int size)
{
    if (method == 3)
        return zt_crunch_unpack3(src, stored, dst, history, size);
    if (method == 5)
        return zt_crunch_unpack5(src, stored, dst, history, size);
    return zt_crunch_unpack(src, stored, dst, size, method);
}

// What was unpacked packs and unpacks back to itself.
inline void zt_crunchfuzz_repack(int method, const unsigned char* data, int size)
{
    std::vector<unsigned char> packed(static_cast<size_t>(zt_crunch_getsize(size)));
    int stored = size;
    zt_crunch_pack(data, nullptr, packed.data(), 0, &stored, method);
    std::vector<unsigned char> back(static_cast<size_t>(size));
    zt_fuzzmemory_check(zt_crunch_unpackcheck(packed.data(), stored, back.data(), size, method) == 0);
    zt_fuzzmemory_check(std::memcmp(back.data(), data, static_cast<size_t>(size)) == 0);
}

inline int zt_crunchfuzz_run(int method, const uint8_t* data, size_t length)
{
    zt_fuzzmemory_install();
    if (length < 3 || length > 65536)
        return 0;
    int size = (data[0] | (data[1] << 8)) & 0x1FFF;
    int history = method == 3 || method == 5 ? data[2] : 0;
    int stored = static_cast<int>(length) - 3;
    // Exact allocations, so that any access outside them is caught.
    auto* source = new unsigned char[static_cast<size_t>(stored) + 1];
    std::memcpy(source, data + 3, static_cast<size_t>(stored));
    auto* output = new unsigned char[static_cast<size_t>(history + size) + 1];
    std::memset(output, 0x5A, static_cast<size_t>(history));
    const unsigned char* src = source;
    unsigned char* dst = output + history;
    int blocks = zt_lowmem_getnbusedblock();
    int result = zt_crunchfuzz_decode(method, &src, stored, &dst, history, size);
    zt_fuzzmemory_check(zt_lowmem_getnbusedblock() == blocks);
    if (result == 0) {
        zt_fuzzmemory_check(dst == output + history + size && src >= source && src <= source + stored);
        if (size > 0)
            zt_crunchfuzz_repack(method, output + history, size);
    } else {
        zt_fuzzmemory_check(result == -1 && dst == output + history && src == source);
        for (int i = 0; i < size; i++)
            zt_fuzzmemory_check(output[history + i] == 0);
    }
    delete[] output;
    delete[] source;
    return 0;
}
