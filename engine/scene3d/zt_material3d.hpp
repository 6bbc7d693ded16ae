// Materials of 3D scenes: a texture picture with the settings that tell the back ends how to use
// it (a texture animation with its speed and block size, and the switches no mipmap, dynamic, no
// compression and no filtering). The record, its switches and the array lookup stand with the
// pictures, where the renderer and the texture cache read them. This header holds the record's
// other getters and setters, the stand-alone MATE chunk and its parameter chunk PMAT, the normalisation of a material's picture
// for rendering, material arrays, the loading of an array into the active 3D back end, the
// property dialog of the editors, the handle class and the script registration. The texture
// cache through which back ends get a material's texture in their own format (and its .txc
// files) is in the header included at the end.
//
// Getters answer 0 (or zeros) for a null material; setters ignore one.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/image/zt_material3drecord.hpp"

struct zt_tbitmap;
struct zt_tvek;
class zt_bitmap;

// Records.
// A zero-filled record (no animation, switches off, no picture), or null.
zt_tmaterial3d* zt_material3d_new();
// Deletes the wrapper, frees the picture and the record; null is ignored.
void zt_material3d_free(zt_tmaterial3d* material);
// A new record with the settings of the source and a copy of its picture, without wrapper and
// not loaded in a back end; null for null.
zt_tmaterial3d* zt_material3d_copy(const zt_tmaterial3d* material);

// The MATE chunk found from start (inside the innermost open chunk, else up to end): VERS, the
// picture's PKRD and the optional PMAT. Null, keeping nothing, without MATE, VERS or PKRD.
zt_tmaterial3d* zt_material3d_loadchunck(int handle, int end, int start);
// Normalises the picture, then writes MATE with VERS, PKRD and PMAT; a null material writes an
// empty MATE. The chunk's size.
int zt_material3d_savechunck(zt_tmaterial3d* material, int handle);
// The MATE at the start of a file, or null.
zt_tmaterial3d* zt_material3d_load(const char* name);
// A file holding the material's MATE, replaced through a temporary file: 0 when written, -1
// when not.
int zt_material3d_save(zt_tmaterial3d* material, const char* name);
// A material holding the picture loaded from the file (any kind the picture module reads),
// normalised; null when the picture does not load.
zt_tmaterial3d* zt_material3d_create(const char* name);
// The five PMAT values (animation type, flags, speed, block size x, y) read from the open
// chunk, stored through the setters' clamps; and the PMAT chunk of a material. Scene files
// store their materials' parameters with these too.
void zt_material3d_readpmat(int handle, zt_tmaterial3d* material);
void zt_material3d_savepmat(const zt_tmaterial3d* material, int handle);
// The parameters as a PMAT read stores them: a type outside 0..4 becomes 0 (no animation), the
// flags keep bits 0 to 3, speed and block sizes are clamped.
void zt_material3d_setparameters(zt_tmaterial3d* material, int32_t type, uint32_t flag, int32_t speed, int32_t sizex,
                                 int32_t sizey);

// Normalisation of a picture for rendering: square at its smaller side, a power of two from 8 to
// 2048, then crunched as "importer_texturecompression" says when compression is allowed (else
// 24 bits without alpha and level 5). A crunched picture keeps its level. The crunch level.
int zt_material3d_checkbitmap(zt_tbitmap* bitmap, int compression);
// The material's picture, compression allowed unless the no-compression switch is set.
void zt_material3d_check(zt_tmaterial3d* material);

zt_tbitmap* zt_material3d_getbitmap(const zt_tmaterial3d* material);
// Stores and normalises the picture; the previous one is not freed. A null material or picture
// is ignored.
void zt_material3d_setbitmap(zt_tmaterial3d* material, zt_tbitmap* bitmap);
void* zt_material3d_gethandle3d(const zt_tmaterial3d* material);
// A null handle is ignored.
void zt_material3d_sethandle3d(zt_tmaterial3d* material, void* handle);
// Engine record header; the wrapper is deleted through the callback when the record is freed.
void* zt_material3d_getparentclass(const zt_tmaterial3d* material);
void zt_material3d_setparentclass(zt_tmaterial3d* material, void* wrapper, void (*deletecallback)(void*));

// Texture animation.
// A type outside 0..4 stores 0.
void zt_material3d_setanimationtype(zt_tmaterial3d* material, int32_t type);
void zt_material3d_disableanimation(zt_tmaterial3d* material);
void zt_material3d_setanimationtypeblock(zt_tmaterial3d* material);
void zt_material3d_setanimationtypescroll(zt_tmaterial3d* material);
void zt_material3d_setanimationtypewave(zt_tmaterial3d* material);
void zt_material3d_setanimationtypetexture(zt_tmaterial3d* material);
int zt_material3d_isanimationenabled(const zt_tmaterial3d* material);
int zt_material3d_isanimationtypeblock(const zt_tmaterial3d* material);
int zt_material3d_isanimationtypescroll(const zt_tmaterial3d* material);
int zt_material3d_isanimationtypewave(const zt_tmaterial3d* material);
int zt_material3d_isanimationtypetexture(const zt_tmaterial3d* material);
int32_t zt_material3d_getanimationspeed(const zt_tmaterial3d* material);
// Clamped to 0..65535.
void zt_material3d_setanimationspeed(zt_tmaterial3d* material, int32_t speed);
// Writes 0, 0 for a null material.
void zt_material3d_getanimationsize(const zt_tmaterial3d* material, int32_t* x, int32_t* y);
// Each clamped to 0..7.
void zt_material3d_setanimationsize(zt_tmaterial3d* material, int32_t x, int32_t y);

// Material arrays: a count and a block of consecutive records, grown with the engine's array
// routines (the block may move, so every change first deletes the wrappers of its records).
// The record at an index: zt_material3d_arraygetmaterial, beside the record.
// Index of the record in the array; 0 outside it, for a null array or material.
int32_t zt_material3d_arraygetmaterialindex(int32_t count, zt_tmaterial3d* array, const zt_tmaterial3d* material);
// Deletes every wrapper of the array's records through its callback.
void zt_material3d_arraydetach(int32_t count, zt_tmaterial3d* array);
// Appends a material on the picture (taken, not copied), normalised with compression allowed.
void zt_material3d_arrayinsert(int32_t* count, zt_tmaterial3d** array, zt_tbitmap* bitmap);
// Appends a material whose picture is a 256 x 256 8-bit picture over the caller's 65,536 pixel
// bytes, with a copy of the caller's 256 palette entries: never normalised, crunched or freed
// here, since the pixels stay the caller's.
void zt_material3d_arrayinsertreference(int32_t* count, zt_tmaterial3d** array, const char* name, const void* palette,
                                        void* pixels);
// Frees the block; the pictures stay their owner's.
void zt_material3d_arrayfree(int32_t* count, zt_tmaterial3d** array);
// Frees the block and the picture records that arrayinsertreference made, not their pixels.
void zt_material3d_arrayfreereference(int32_t* count, zt_tmaterial3d** array);

// Remembers the array in the pipeline as the loaded materials and hands it to the active back
// end (the hardware driver with pipeline flag 32, else the software renderer); its result.
int zt_material3d_render3dloadmaterial(int32_t count, zt_tmaterial3d* array);
void zt_material3d_render3dunloadmaterial(int32_t count, zt_tmaterial3d* array);

// The "Material property" dialog of the editors; nothing for a null material or without the
// window toolkit.
void zt_material3d_edit(zt_tmaterial3d* material);

// Publishes the module's script bindings in the class (class 0: as plug-in callbacks); 0.
int zt_material3d_ginstall(zt_tvek* vekclass);

// The handle class: one word, the record. The constructor registers the handle as the record's
// wrapper, so freeing the record deletes the handle; deleting the handle never frees the record.
class zt_material3d
{
public:
    explicit zt_material3d(zt_tmaterial3d* material);
    ~zt_material3d();
    zt_material3d(const zt_material3d&) = delete;
    zt_material3d& operator=(const zt_material3d&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* wrapper);
    // The delete callback of the records; null is ignored.
    static void deleteclass(void* wrapper);
    zt_tmaterial3d* getbaseclass() const { return handle; }
    // The picture's handle (its existing one, else a new one); null without picture.
    zt_bitmap* getbitmap() const;
    void sethandle3d(void* handle3d) { zt_material3d_sethandle3d(handle, handle3d); }
    void getcachedtextureinfo(int* alpha, int* size) const;
    // A new texture in its own picture handle; null when there is none.
    zt_bitmap* getcachedtexture(int type, int size) const;
    static void setcachedtexturedirectory(const char* path);
    static void setcachedtexturedirectorymask(int type, int on);
    int getmipmap() const { return zt_material3d_getmipmap(handle); }
    int getcompression() const { return zt_material3d_getcompression(handle); }
    void setcompression(int on) { zt_material3d_setcompression(handle, on); }
    int isdynamic() const { return zt_material3d_isdynamic(handle); }
    // The handle of a record of the array (its existing one, else a new one); null outside it.
    static zt_material3d* arraygetmaterial(int32_t count, zt_tmaterial3d* array, int32_t index);

private:
    zt_tmaterial3d* handle;
};

#include "engine/image/zt_material3dcache.hpp"
