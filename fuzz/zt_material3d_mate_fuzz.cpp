// Feeds arbitrary bytes to the material loader. A material it accepts must hold settings inside
// their ranges and a picture the picture module can hold; it must save, load and save again to
// the same bytes, and copy.
#include "engine/files/zt_file.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

namespace {
// Saving normalises the picture (resized, then packed), which unpacks a packed one first. A
// picture whose pixels come to more than this is only checked and freed: a packed block may
// stand for far more pixels than the input holds, and unpacking them could outgrow the heaps,
// which ends in the fatal out-of-memory report by design.
constexpr int64_t kRoundTripBytes = 1 << 18;

zt_tmaterial3d* load(const char* name)
{
    const int size = zt_file_getsize(name);
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return nullptr;
    zt_tmaterial3d* material = zt_material3d_loadchunck(handle, size, 0);
    zt_file_close(handle);
    return material;
}

void save(zt_tmaterial3d* material, const char* name)
{
    zt_filememory_directcreate(name);
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_material3d_savechunck(material, handle);
    zt_file_close(handle);
}

void checksettings(const zt_tmaterial3d* m)
{
    zt_fuzzmemory_check(m->animationtype >= ZT_MATERIAL3D_NOANIMATION && m->animationtype <= ZT_MATERIAL3D_TEXTURE);
    zt_fuzzmemory_check((m->flag & ~ZT_MATERIAL3D_FLAGS) == 0);
    zt_fuzzmemory_check(m->animationspeed >= 0 && m->animationspeed <= ZT_MATERIAL3D_MAXSPEED);
    zt_fuzzmemory_check(m->blocksizex >= 0 && m->blocksizex <= ZT_MATERIAL3D_MAXBLOCKSIZE);
    zt_fuzzmemory_check(m->blocksizey >= 0 && m->blocksizey <= ZT_MATERIAL3D_MAXBLOCKSIZE);
    const zt_tbitmap* b = m->bitmap;
    if (b != nullptr)
        zt_fuzzmemory_check(zt_bitmap_isvalidsize(b->sizex, b->sizey, b->bitpixel) && b->palette != nullptr);
}

bool roundtrips(const zt_tmaterial3d* m)
{
    return m->bitmap == nullptr || zt_bitmap_rawsize(m->bitmap->sizex, m->bitmap->sizey, 32) <= kRoundTripBytes;
}

void run(int)
{
    zt_tmaterial3d* material = load("fuzz.mat");
    if (material == nullptr)
        return;
    checksettings(material);
    if (!roundtrips(material)) {
        zt_material3d_free(material);
        return;
    }
    save(material, "first.mat");
    zt_tmaterial3d* again = load("first.mat");
    zt_fuzzmemory_check(again != nullptr);
    checksettings(again);
    save(again, "second.mat");
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.mat", "second.mat"));
    zt_tmaterial3d* copy = zt_material3d_copy(again);
    zt_fuzzmemory_check(copy != nullptr && copy->flag == again->flag && copy->animationtype == again->animationtype);
    zt_material3d_free(copy);
    zt_material3d_free(again);
    zt_material3d_free(material);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzmemory_run("fuzz.mat", data, size, run);
}
