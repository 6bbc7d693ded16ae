// Materials of 3D scenes and their texture cache. This build holds the texture cache settings
// that picture files use; the texture cache files (.txc) themselves come with the scenes.
#pragma once

struct zt_tbitmap;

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
