// The record of a material of 3D scenes: a texture picture with the settings that tell the back
// ends how to use it (a texture animation with its speed and block size, and the switches no
// mipmap, dynamic, no compression and no filtering), the switches' getters and setters and the
// lookup in material arrays. The renderer and the texture cache read materials through this
// header; the scene module holds the rest of the material's operations.
//
// Getters answer 0 for a null material; setters ignore one.
#pragma once
#include <cstdint>

struct zt_tbitmap;

constexpr uint32_t ZT_MATERIAL3D_NOMIPMAP = 1;
constexpr uint32_t ZT_MATERIAL3D_DYNAMIC = 2;
constexpr uint32_t ZT_MATERIAL3D_NOCOMPRESSION = 4;
constexpr uint32_t ZT_MATERIAL3D_NOFILTERING = 8;
constexpr uint32_t ZT_MATERIAL3D_FLAGS = 15;

enum zt_tmaterial3danimation : int32_t
{
    ZT_MATERIAL3D_NOANIMATION = 0,
    ZT_MATERIAL3D_BLOCK = 1,
    ZT_MATERIAL3D_SCROLL = 2,
    ZT_MATERIAL3D_WAVE = 3,
    ZT_MATERIAL3D_TEXTURE = 4,
};

constexpr int32_t ZT_MATERIAL3D_MAXSPEED = 65535;
constexpr int32_t ZT_MATERIAL3D_MAXBLOCKSIZE = 7;

struct zt_tmaterial3d
{
    void* wrapper;
    void (*deletecallback)(void* wrapper);
    int32_t animationtype; // zt_tmaterial3danimation
    uint32_t flag;         // ZT_MATERIAL3D_NOMIPMAP ... ZT_MATERIAL3D_NOFILTERING
    // Set by the scene install to the material's index in the scene's array.
    int32_t handle3dindex;
    // What the active back end attached when it loaded the material (the software renderer: its
    // software texture); null when not loaded.
    void* handle3d;
    zt_tbitmap* bitmap;     // owned
    int32_t animationspeed; // 0..65535
    int32_t blocksizex;     // 0..7
    int32_t blocksizey;     // 0..7
    // Next picture of a texture sequence in the scene's array, -1 for none; not saved.
    int32_t nextmaterialindex;
};

// Switches. A dynamic material (texture replaced at run time) never has mip levels nor
// compression, whatever its own switches say.
int zt_material3d_getmipmap(const zt_tmaterial3d* material);
void zt_material3d_setmipmap(zt_tmaterial3d* material, int on);
int zt_material3d_getfiltering(const zt_tmaterial3d* material);
void zt_material3d_setfiltering(zt_tmaterial3d* material, int on);
int zt_material3d_getcompression(const zt_tmaterial3d* material);
void zt_material3d_setcompression(zt_tmaterial3d* material, int on);
int zt_material3d_isdynamic(const zt_tmaterial3d* material);
void zt_material3d_setdynamic(zt_tmaterial3d* material, int on);

// The record at index of an array of count consecutive records; null outside 0 .. count - 1 or
// for a null array.
zt_tmaterial3d* zt_material3d_arraygetmaterial(int32_t count, zt_tmaterial3d* array, int32_t index);
