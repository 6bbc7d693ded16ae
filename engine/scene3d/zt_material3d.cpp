#include "engine/scene3d/zt_material3d.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/zt_driver.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_rendertexture.hpp"

namespace {
constexpr const char kFile[] = "zt_material3d.cpp";
constexpr int kTextureTypes = 8;

struct tmaterial3d
{
    bool cachedtype[kTextureTypes] = {};
    int mipmap = 0;
};
tmaterial3d ptr_tmaterial3d;

int32_t clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

void setswitch(zt_tmaterial3d* material, uint32_t bit, bool on)
{
    if (material == nullptr)
        return;
    if (on)
        material->flag |= bit;
    else
        material->flag &= ~bit;
}

bool hardware() { return (zt_eng3d_getflag() & ZT_ENG3D_HARDWARE) != 0; }

// The depth change of a texture type, once the copy has its size.
void converttype(zt_tbitmap* texture, int type)
{
    switch (type) {
    case 0: zt_bitmap_convert(texture, 8); break;
    case 3: zt_bitmap_convert16(texture); break;
    case 4: zt_bitmap_converttoargb16(texture); break;
    case 5: zt_bitmap_converttoargb15(texture); break;
    case 6: zt_bitmap_convert24(texture); break;
    default: zt_bitmap_convert32(texture); break;
    }
}
} // namespace

zt_tmaterial3d* zt_material3d_new()
{
    return static_cast<zt_tmaterial3d*>(zt_mem_clearallocdebug(sizeof(zt_tmaterial3d), kFile, __LINE__));
}

void zt_material3d_free(zt_tmaterial3d* material)
{
    if (material == nullptr)
        return;
    if (material->wrapper != nullptr && material->deletecallback != nullptr)
        material->deletecallback(material->wrapper);
    material->wrapper = nullptr;
    material->deletecallback = nullptr;
    zt_bitmap_free(material->bitmap);
    zt_mem_deallocdebug(material, kFile, __LINE__);
}

zt_tmaterial3d* zt_material3d_arraygetmaterial(int32_t count, zt_tmaterial3d* array, int32_t index)
{
    return array != nullptr && index >= 0 && index < count ? &array[index] : nullptr;
}

zt_tbitmap* zt_material3d_getbitmap(const zt_tmaterial3d* material)
{
    return material != nullptr ? material->bitmap : nullptr;
}

void zt_material3d_setbitmap(zt_tmaterial3d* material, zt_tbitmap* bitmap)
{
    if (material != nullptr && bitmap != nullptr)
        material->bitmap = bitmap;
}

void* zt_material3d_gethandle3d(const zt_tmaterial3d* material)
{
    return material != nullptr ? material->handle3d : nullptr;
}

void zt_material3d_sethandle3d(zt_tmaterial3d* material, void* handle)
{
    if (material != nullptr && handle != nullptr)
        material->handle3d = handle;
}

int zt_material3d_isdynamic(const zt_tmaterial3d* material)
{
    return material != nullptr && (material->flag & ZT_MATERIAL3D_DYNAMIC) != 0 ? 1 : 0;
}

void zt_material3d_setdynamic(zt_tmaterial3d* material, int on) { setswitch(material, ZT_MATERIAL3D_DYNAMIC, on != 0); }

int zt_material3d_getcompression(const zt_tmaterial3d* material)
{
    return material != nullptr && (material->flag & (ZT_MATERIAL3D_NOCOMPRESSION | ZT_MATERIAL3D_DYNAMIC)) == 0 ? 1
                                                                                                                : 0;
}

void zt_material3d_setcompression(zt_tmaterial3d* material, int on)
{
    setswitch(material, ZT_MATERIAL3D_NOCOMPRESSION, on == 0);
}

void zt_material3d_setanimationtype(zt_tmaterial3d* material, int32_t type)
{
    if (material != nullptr)
        material->animationtype = type;
}

void zt_material3d_setanimationspeed(zt_tmaterial3d* material, int32_t speed)
{
    if (material != nullptr)
        material->animationspeed = clamp(speed, 0, 65535);
}

void zt_material3d_setanimationsize(zt_tmaterial3d* material, int32_t x, int32_t y)
{
    if (material == nullptr)
        return;
    material->blocksizex = clamp(x, 0, 7);
    material->blocksizey = clamp(y, 0, 7);
}

int zt_material3d_render3dloadmaterial(int32_t count, zt_tmaterial3d* array)
{
    ptr_teng3d.nbloadedmaterial = count;
    ptr_teng3d.loadedmaterial = array;
    if (hardware())
        return zt_driver_render3dloadmaterial(count, array);
    return zt_render_loadmaterial(count, array);
}

void zt_material3d_render3dunloadmaterial(int32_t count, zt_tmaterial3d* array)
{
    if (hardware())
        zt_driver_render3dunloadmaterial(count, array);
    else
        zt_render_unloadmaterial(count, array);
    ptr_teng3d.nbloadedmaterial = 0;
    ptr_teng3d.loadedmaterial = nullptr;
}

void zt_material3d_getcachedtextureinfo(const zt_tmaterial3d* material, int* alpha, int* size)
{
    if (material == nullptr || material->bitmap == nullptr)
        return;
    *alpha = zt_bitmap_isalphapresentfast(material->bitmap);
    *size = zt_bitmap_getsizex(material->bitmap);
}

zt_tbitmap* zt_material3d_getcachedtexture(const zt_tmaterial3d* material, int type, int size)
{
    if (material == nullptr || material->bitmap == nullptr)
        return nullptr;
    return zt_material3d_generatetexture(material, nullptr, type, size);
}

zt_tbitmap* zt_material3d_generatetexture(const zt_tmaterial3d* material, const zt_tbitmap* picture, int type, int size)
{
    if (picture == nullptr && material != nullptr)
        picture = material->bitmap;
    if (picture == nullptr || size < 1 || type == 1 || type == 2 || type < 0 || type >= kTextureTypes)
        return nullptr;
    zt_tbitmap* texture = zt_bitmap_copy(picture);
    if (texture == nullptr)
        return nullptr;
    zt_bitmap_decrunch(texture);
    // The 8-bit texture is rescaled in 32 bits and reduced afterwards.
    if (type == 0)
        zt_bitmap_convert32(texture);
    zt_bitmap_changesize(texture, size, size);
    converttype(texture, type);
    zt_bitmap_decrunch(texture);
    return texture;
}

void zt_material3d_getinfotxc(const char*, int* alpha, int* size)
{
    *alpha = 0;
    *size = 0;
}

zt_tbitmap* zt_material3d_loadtxc(const char*, int, int) { return nullptr; }

void zt_material3d_generatetxc(zt_tbitmap*, const char*) {}

int zt_material3d_getcachedtexturedirectorymask(int type)
{
    return type >= 0 && type < kTextureTypes && ptr_tmaterial3d.cachedtype[type] ? 1 : 0;
}

void zt_material3d_setcachedtexturedirectorymask(int type, int on)
{
    if (type >= 0 && type < kTextureTypes)
        ptr_tmaterial3d.cachedtype[type] = on != 0;
}

void zt_material3d_setcachedtexturedirectorymipmap(int flag) { ptr_tmaterial3d.mipmap = flag; }
int zt_material3d_getcachedtexturedirectorymipmap() { return ptr_tmaterial3d.mipmap; }
