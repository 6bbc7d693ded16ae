// Materials of 3D scenes: a texture picture with the settings that tell the back ends how to use
// it (a texture animation with its speed and block size, and the switches no mipmap, dynamic, no
// compression and no filtering), the loading of a material array into the active 3D back end,
// and the texture cache through which back ends get a material's texture in their own format.
// This build holds the record, its switches, the back-end loading and textures generated from
// the picture; the cached-texture files (.txc) themselves come with the scenes.
#pragma once
#include <cstdint>

struct zt_tbitmap;

constexpr uint32_t ZT_MATERIAL3D_NOMIPMAP = 1;
constexpr uint32_t ZT_MATERIAL3D_DYNAMIC = 2;
constexpr uint32_t ZT_MATERIAL3D_NOCOMPRESSION = 4;
constexpr uint32_t ZT_MATERIAL3D_NOFILTERING = 8;

enum zt_tmaterial3danimation : int32_t
{
    ZT_MATERIAL3D_NOANIMATION = 0,
    ZT_MATERIAL3D_BLOCK = 1,
    ZT_MATERIAL3D_SCROLL = 2,
    ZT_MATERIAL3D_WAVE = 3,
    ZT_MATERIAL3D_TEXTURE = 4,
};

struct zt_tmaterial3d
{
    void* wrapper;
    void (*deletecallback)(void* wrapper);
    int32_t animationtype;
    uint32_t flag;
    int32_t handle3dindex;
    // What the active back end attached when it loaded the material (the software renderer: its
    // software texture); null when not loaded.
    void* handle3d;
    zt_tbitmap* bitmap;
    int32_t animationspeed; // 0..65535
    int32_t blocksizex;     // 0..7
    int32_t blocksizey;     // 0..7
    int32_t nextmaterialindex;
};

// A zero-filled record (no animation, switches off, no picture), or null.
zt_tmaterial3d* zt_material3d_new();
// Deletes the wrapper, frees the picture and the record; null is ignored.
void zt_material3d_free(zt_tmaterial3d* material);
// Null when index lies outside 0 .. count - 1 or the array is null.
zt_tmaterial3d* zt_material3d_arraygetmaterial(int32_t count, zt_tmaterial3d* array, int32_t index);
zt_tbitmap* zt_material3d_getbitmap(const zt_tmaterial3d* material);
// Stores the picture (the caller frees the previous one); null material or picture is ignored.
void zt_material3d_setbitmap(zt_tmaterial3d* material, zt_tbitmap* bitmap);
void* zt_material3d_gethandle3d(const zt_tmaterial3d* material);
void zt_material3d_sethandle3d(zt_tmaterial3d* material, void* handle);
int zt_material3d_isdynamic(const zt_tmaterial3d* material);
void zt_material3d_setdynamic(zt_tmaterial3d* material, int on);
// 1 when texture compression applies: neither the no-compression switch nor dynamic.
int zt_material3d_getcompression(const zt_tmaterial3d* material);
void zt_material3d_setcompression(zt_tmaterial3d* material, int on);
void zt_material3d_setanimationtype(zt_tmaterial3d* material, int32_t type);
// Clamped to 0..65535 and to 0..7, 0..7.
void zt_material3d_setanimationspeed(zt_tmaterial3d* material, int32_t speed);
void zt_material3d_setanimationsize(zt_tmaterial3d* material, int32_t x, int32_t y);

// Remembers the array in the pipeline as the loaded materials and hands it to the active back
// end (the hardware driver with pipeline flag 32, else the software renderer); its result.
int zt_material3d_render3dloadmaterial(int32_t count, zt_tmaterial3d* array);
void zt_material3d_render3dunloadmaterial(int32_t count, zt_tmaterial3d* array);

// Alpha flag (quick test) and size (width) of the material's texture; nothing is written for a
// material without picture.
void zt_material3d_getcachedtextureinfo(const zt_tmaterial3d* material, int* alpha, int* size);
// A new picture (the caller frees it) of the material's texture in a texture type at size x
// size, or null.
zt_tbitmap* zt_material3d_getcachedtexture(const zt_tmaterial3d* material, int type, int size);
// A texture of type 0 (8-bit paletted), 3 (16-bit), 4 (ARGB4444), 5 (ARGB1555), 6 (24-bit) or
// 7 (32-bit) made from the picture, else from the material's picture; the source is not
// changed. Null for other types, a size below 1 or no picture.
zt_tbitmap* zt_material3d_generatetexture(const zt_tmaterial3d* material, const zt_tbitmap* picture, int type, int size);

// Alpha flag and square texture size of a .txc file; size 0 when there is none to read.
void zt_material3d_getinfotxc(const char* name, int* alpha, int* size);
// Texture type 0 to 7 of a .txc file as a new picture, or null.
zt_tbitmap* zt_material3d_loadtxc(const char* name, int type, int size);
// Writes a .txc file with every enabled texture type of the picture.
void zt_material3d_generatetxc(zt_tbitmap* bitmap, const char* name);
// Whether cached texture type 0 to 7 is enabled, and enabling or disabling it.
int zt_material3d_getcachedtexturedirectorymask(int type);
void zt_material3d_setcachedtexturedirectorymask(int type, int on);
// Non-zero stores mip levels in the texture cache.
void zt_material3d_setcachedtexturedirectorymipmap(int flag);
int zt_material3d_getcachedtexturedirectorymipmap();
