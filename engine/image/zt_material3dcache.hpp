// The texture cache of materials: a material's picture as a texture of the type and size a back
// end wants, taken from an in-memory cache when it is on, else from a cached texture file
// (.txc) in the cached texture directory, and only otherwise generated from the picture, a
// missing .txc file being written on the way. Every texture handed out is a new picture that
// the caller frees.
//
// Texture types, each size x size:
//   0  8-bit paletted
//   1  zttc blocks without alpha (DXT1 layout)
//   2  zttc blocks with alpha (DXT5 layout)
//   3  16-bit
//   4  ARGB4444
//   5  ARGB1555
//   6  24-bit
//   7  32-bit
//   8  32-bit with each pixel's bytes rotated one place towards the start (1, 2, 3, 0), then
//      ARGB4444
//   9  32-bit, bytes rotated as for 8
//   10 16-bit, the two bytes of each pixel swapped
//   11 ARGB4444, bytes swapped
//   12 as 8, then the bytes of each 16-bit pixel swapped
// Types 1 and 2 are held as 8-bit pictures of one row whose width is the byte count. Types 0
// to 7 can be stored in .txc files; the others are derived from a stored one on request.
//
// A .txc file is a TXCH chunk: VERS, ALPH (1 when the source picture uses alpha) and one BTCH
// per stored texture (TYPE, SIZE and the texture's PKRD), in order of type, then of decreasing
// size. Files of versions before 6224 number their types without type 5.
#pragma once

struct zt_tbitmap;
struct zt_tmaterial3d;

constexpr int ZT_MATERIAL3D_STOREDTYPES = 8;
constexpr int ZT_MATERIAL3D_TEXTURETYPES = 13;
// The first version whose .txc files know texture type 5.
constexpr int ZT_MATERIAL3D_TXCTYPE5VERSION = 6224;

// A texture of the picture, else of the material's picture; the source is not changed. Null
// without a picture, for a size below 1 or one no picture can have, or a type outside 0..12.
zt_tbitmap* zt_material3d_generatetexture(const zt_tmaterial3d* material, const zt_tbitmap* picture, int type,
                                          int size);
// The material's texture from the memory cache, the .txc file or generated; null for a null
// material or one without picture.
zt_tbitmap* zt_material3d_getcachedtexture(const zt_tmaterial3d* material, int type, int size);
// Alpha flag and full size of the material's texture: from the memory cache entry of its
// picture's name, else from its .txc file, else from the picture (quick alpha test, width).
// Nothing is written for a null material or one without picture.
void zt_material3d_getcachedtextureinfo(const zt_tmaterial3d* material, int* alpha, int* size);

// Settings, all off when the engine starts. The directory (at most 511 characters; empty: no
// file cache) switches the stored types 0 to 4 on and 5 to 7 off.
const char* zt_material3d_getcachedtexturedirectory();
void zt_material3d_setcachedtexturedirectory(const char* path);
// Whether stored type 0..7 is kept in .txc files; other types answer 0 and are ignored.
int zt_material3d_getcachedtexturedirectorymask(int type);
void zt_material3d_setcachedtexturedirectorymask(int type, int on);
// 1 while .txc files hold every mip level, 0 while they hold the full size only.
int zt_material3d_getcachedtexturedirectorymipmap();
void zt_material3d_setcachedtexturedirectorymipmap(int on);
// Switching the memory cache on or off empties it.
int zt_material3d_iscachedtexturememory();
void zt_material3d_setcachedtexturememory(int on);

// .txc files. getinfotxc answers 1 with the ALPH value and the SIZE of the first BTCH, else 0
// (both outputs 0). loadtxc answers the first BTCH of that stored type and size as a raw
// picture, or null; a texture whose size or depth disagrees with its BTCH is refused.
// generatetxc writes the file with every stored type whose mask is on: 0 when written, -1 when
// not.
int zt_material3d_getinfotxc(const char* name, int* alpha, int* size);
zt_tbitmap* zt_material3d_loadtxc(const char* name, int type, int size);
int zt_material3d_generatetxc(zt_tbitmap* bitmap, const char* name);
