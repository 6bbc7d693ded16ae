/*
 * Reads and writes the switches of a material as single bits of its flag word. Mipmap, filtering
 * and compression are stored inverted: a set bit turns the feature off, so a flag of 0 means these
 * three are on. The setters share one helper that ignores null and leaves the other bits as they
 * were.
 */
#include "engine/image/zt_material3drecord.hpp"

namespace {
void setswitch(zt_tmaterial3d* material, uint32_t bit, bool on)
{
    if (material == nullptr)
        return;
    if (on)
        material->flag |= bit;
    else
        material->flag &= ~bit;
}

bool hasflag(const zt_tmaterial3d* material, uint32_t bits)
{
    return material != nullptr && (material->flag & bits) != 0;
}
} // namespace

int zt_material3d_getmipmap(const zt_tmaterial3d* material)
{
    // The null test stands apart because hasflag answers false for null, which the negation would
    // turn into 1. A flag of 2 (dynamic alone) gives 0 here.
    return material != nullptr && !hasflag(material, ZT_MATERIAL3D_NOMIPMAP | ZT_MATERIAL3D_DYNAMIC) ? 1 : 0;
}

void zt_material3d_setmipmap(zt_tmaterial3d* material, int on) { setswitch(material, ZT_MATERIAL3D_NOMIPMAP, on == 0); }

int zt_material3d_getfiltering(const zt_tmaterial3d* material)
{
    return material != nullptr && !hasflag(material, ZT_MATERIAL3D_NOFILTERING) ? 1 : 0;
}

void zt_material3d_setfiltering(zt_tmaterial3d* material, int on)
{
    setswitch(material, ZT_MATERIAL3D_NOFILTERING, on == 0);
}

int zt_material3d_getcompression(const zt_tmaterial3d* material)
{
    return material != nullptr && !hasflag(material, ZT_MATERIAL3D_NOCOMPRESSION | ZT_MATERIAL3D_DYNAMIC) ? 1 : 0;
}

void zt_material3d_setcompression(zt_tmaterial3d* material, int on)
{
    setswitch(material, ZT_MATERIAL3D_NOCOMPRESSION, on == 0);
}

int zt_material3d_isdynamic(const zt_tmaterial3d* material) { return hasflag(material, ZT_MATERIAL3D_DYNAMIC) ? 1 : 0; }

void zt_material3d_setdynamic(zt_tmaterial3d* material, int on) { setswitch(material, ZT_MATERIAL3D_DYNAMIC, on != 0); }

zt_tmaterial3d* zt_material3d_arraygetmaterial(int32_t count, zt_tmaterial3d* array, int32_t index)
{
    return array != nullptr && index >= 0 && index < count ? &array[index] : nullptr;
}
