// Shared body of the sound fuzz targets. A record that comes back from a reader must be one the
// module can hold (a level 0 to 5, a size of whole frames); unpacking it must give exactly its
// size of samples, all of which are read so that AddressSanitizer sees any buffer too short.
#pragma once
#include "engine/core/zt_mem.hpp"
#include "engine/media/zt_sound.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

#include <cstdint>
#include <cstring>

inline void zt_soundfuzz_check(zt_tsound* s)
{
    if (s == nullptr)
        return;
    zt_fuzzmemory_check(s->crunch >= 0 && s->crunch <= ZT_SOUND_MAXCRUNCH && s->size >= 0 &&
                        s->size % zt_sound_framebytes(s) == 0 && s->frequency >= 1);
    const int size = s->size;
    zt_sound_crunch(s, 0);
    zt_fuzzmemory_check(s->crunch == 0 && s->size == size && (size == 0 || s->buffer != nullptr));
    const auto* samples = static_cast<const int16_t*>(s->buffer);
    int64_t sum = 0;
    for (int i = 0; i < size / 2; i++)
        sum += samples[i];
    zt_fuzzmemory_check(sum >= -int64_t{32768} * size && sum <= int64_t{32767} * size);
    zt_sound_free(s);
}

// One decoder through zt_sound_crunch: the input is a flags byte (bit 0 stereo), a 2-byte frame
// count (its low 13 bits) and the packed bytes of a record of that level.
inline int zt_soundfuzz_crunch(int level, const uint8_t* data, size_t length)
{
    zt_fuzzmemory_install();
    if (length < 3 || length > 65536)
        return 0;
    const int blocks = zt_lowmem_getnbusedblock();
    zt_tsound* s = zt_sound_newrecord("fuzz", 22050, data[0] & 1);
    const int packed = static_cast<int>(length) - 3;
    s->buffer = zt_mem_allocdebug(static_cast<unsigned int>(packed > 0 ? packed : 1), "zt_soundfuzz.hpp", __LINE__);
    std::memcpy(s->buffer, data + 3, static_cast<size_t>(packed));
    s->crunch = level;
    s->crunchsize = packed;
    s->size = ((data[1] | (data[2] << 8)) & 0x1FFF) * zt_sound_framebytes(s);
    zt_soundfuzz_check(s);
    zt_fuzzmemory_check(zt_lowmem_getnbusedblock() == blocks);
    return 0;
}
