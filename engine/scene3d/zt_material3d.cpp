#include "engine/scene3d/zt_material3d.hpp"

namespace {
constexpr int kTextureTypes = 8;

struct tmaterial3d
{
    bool cachedtype[kTextureTypes] = {};
    int mipmap = 0;
};
tmaterial3d ptr_tmaterial3d;
} // namespace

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
