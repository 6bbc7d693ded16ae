#include "engine/image/zt_material3dcache.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_console.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapzttc.hpp"
#include "engine/image/zt_material3drecord.hpp"

#include <climits>
#include <cstring>
#include <utility>

namespace {
constexpr const char kFile[] = "zt_material3dcache.cpp";
constexpr int kMessageColour = 0x8000;
// Pack levels above the general compression would code texel data as colours.
constexpr int kLosslessPack = 5;

// One texture of a memory cache entry.
struct tcachedtexture
{
    int32_t size;
    zt_tbitmap* texture;
};

// The textures made of the pictures of one name.
struct tcacheentry
{
    char name[ZT_STR_SIZE];
    int32_t alpha; // quick alpha test of the first picture entered
    int32_t size;  // largest size requested so far
    int32_t nbtexture[ZT_MATERIAL3D_TEXTURETYPES];
    tcachedtexture* texture[ZT_MATERIAL3D_TEXTURETYPES];
};

struct tcache
{
    char directory[ZT_STR_SIZE];
    int32_t mask[ZT_MATERIAL3D_STOREDTYPES];
    int32_t fullsizeonly; // 1: .txc files hold the full size of each type only
    int32_t memory;
    int32_t nbentry;
    tcacheentry* entry;
};
tcache ptr_tmaterial3dcache;

bool masked(int type) { return ptr_tmaterial3dcache.mask[type] != 0; }

bool isstoredtype(int type) { return type >= 0 && type < ZT_MATERIAL3D_STOREDTYPES; }

// The stored type a request is looked up as, given the masks.
int storedtype(int type)
{
    switch (type) {
    case 3:
    case 10: return !masked(3) && masked(6) ? 6 : 3;
    case 4:
    case 8:
    case 11:
    case 12: return !masked(4) && masked(7) ? 7 : 4;
    case 5: return masked(5) ? 5 : masked(7) ? 7 : masked(6) ? 6 : 5;
    case 6: return masked(6) ? 6 : 3;
    case 7: return masked(7) ? 7 : 4;
    case 9: return masked(7) ? 7 : 4;
    default: return type;
    }
}

void report(const char* caller, const char* what, const char* path)
{
    char text[ZT_STR_SIZE];
    zt_str_copy(text, caller);
    zt_str_append(text, " error: ");
    zt_str_append(text, what);
    zt_winbox_printcolorconsol(text, kMessageColour);
    zt_winbox_printcolorconsol(path, kMessageColour);
}

// ---------------------------------------------------------------------------------------------
// Generation

// Bytes of the zttc blocks of a size x size texture: 8 (mode 0) or 16 per 4 x 4 tile.
int64_t zttcbytes(int size, int mode)
{
    const int64_t tiles = (static_cast<int64_t>(size) + 3) / 4;
    return tiles * tiles * (mode == 0 ? 8 : 16);
}

int zttcmode(int type) { return type == 1 ? 0 : 2; }

int64_t pixels(const zt_tbitmap* t) { return static_cast<int64_t>(t->sizex) * t->sizey; }

// Each 32-bit pixel's bytes one place towards the start: 1, 2, 3, 0.
void rotatebytes(zt_tbitmap* t)
{
    for (int64_t i = 0; i < pixels(t); i++) {
        unsigned char* p = t->picture + i * 4;
        const unsigned char first = p[0];
        std::memmove(p, p + 1, 3);
        p[3] = first;
    }
}

void swapbytes(zt_tbitmap* t)
{
    for (int64_t i = 0; i < pixels(t); i++)
        std::swap(t->picture[i * 2], t->picture[i * 2 + 1]);
}

// The depth and pixel layout of a texture type, on a raw picture of the texture's size.
void todepth(zt_tbitmap* t, int type)
{
    switch (type) {
    case 0:
        zt_bitmap_convert32(t);
        zt_bitmap_convert(t, 8);
        break;
    case 1:
    case 6: zt_bitmap_convert24(t); break;
    case 3:
    case 10: zt_bitmap_convert16(t); break;
    case 4:
    case 11: zt_bitmap_converttoargb16(t); break;
    case 5: zt_bitmap_converttoargb15(t); break;
    default: zt_bitmap_convert32(t); break;
    }
    if (type == 8 || type == 9 || type == 12)
        rotatebytes(t);
    if (type == 8 || type == 12)
        zt_bitmap_converttoargb16(t);
    if (type >= 10)
        swapbytes(t);
}

// The zttc blocks of the picture in a one-row 8-bit picture of its name; the picture is freed.
zt_tbitmap* toblocks(zt_tbitmap* picture, int mode)
{
    zt_tbitmap* blocks = zt_bitmap_create(picture->name, zt_bitmap_getzttcsize(picture, mode), 1, 8);
    if (blocks != nullptr)
        zt_bitmap_converttozttc(picture, blocks->picture, mode);
    zt_bitmap_free(picture);
    return blocks;
}

// The depth a stored texture type has once read.
int storeddepth(int type)
{
    static const int kDepth[ZT_MATERIAL3D_STOREDTYPES] = {8, 8, 8, 16, 16, 16, 24, 32};
    return kDepth[type];
}

// True when a read texture is what its BTCH says: type and size.
bool agrees(const zt_tbitmap* t, int type, int size)
{
    if (t->bitpixel != storeddepth(type))
        return false;
    if (type == 1 || type == 2)
        return t->sizey == 1 && t->sizex == zttcbytes(size, zttcmode(type));
    return t->sizex == size && t->sizey == size;
}

// A texture read as its stored type, brought to the requested one.
zt_tbitmap* torequested(zt_tbitmap* t, int type, int size)
{
    const bool sixteen = t->bitpixel == 16;
    switch (type) {
    case 3: zt_bitmap_convert16(t); return t;
    case 4:
        if (!sixteen)
            zt_bitmap_converttoargb16(t);
        return t;
    case 5:
        if (!sixteen)
            zt_bitmap_converttoargb15(t);
        return t;
    case 6: zt_bitmap_convert24(t); return t;
    case 7:
        if (sixteen)
            zt_bitmap_convertfromargb16(t);
        return t;
    case 8:
    case 9:
    case 10:
    case 11:
    case 12: {
        if (type == 10)
            zt_bitmap_convert16(t);
        else if (sixteen)
            zt_bitmap_convertfromargb16(t);
        zt_tbitmap* derived = zt_material3d_generatetexture(nullptr, t, type, size);
        zt_bitmap_free(t);
        return derived;
    }
    default: return t;
    }
}

// ---------------------------------------------------------------------------------------------
// Memory cache

tcacheentry* findentry(const char* name)
{
    tcache& c = ptr_tmaterial3dcache;
    for (int32_t i = 0; i < c.nbentry; i++)
        if (zt_str_cmpcase(c.entry[i].name, name) == 0)
            return &c.entry[i];
    return nullptr;
}

const zt_tbitmap* findtexture(const tcacheentry* entry, int type, int size)
{
    for (int32_t i = 0; entry != nullptr && i < entry->nbtexture[type]; i++)
        if (entry->texture[type][i].size == size)
            return entry->texture[type][i].texture;
    return nullptr;
}

void freecache()
{
    tcache& c = ptr_tmaterial3dcache;
    for (int32_t i = 0; i < c.nbentry; i++)
        for (int type = 0; type < ZT_MATERIAL3D_TEXTURETYPES; type++) {
            tcacheentry& e = c.entry[i];
            for (int32_t k = 0; k < e.nbtexture[type]; k++)
                zt_bitmap_free(e.texture[type][k].texture);
            zt_array_freedebug(&e.nbtexture[type], reinterpret_cast<void**>(&e.texture[type]), kFile, __LINE__);
        }
    zt_array_freedebug(&c.nbentry, reinterpret_cast<void**>(&c.entry), kFile, __LINE__);
}

// The entry of the picture's name, appended when there is none.
tcacheentry* entryof(const zt_tbitmap* picture, int alpha, int size)
{
    if (tcacheentry* entry = findentry(picture->name))
        return entry;
    tcache& c = ptr_tmaterial3dcache;
    auto* entry = static_cast<tcacheentry*>(zt_array_insertcelldebug(&c.nbentry, reinterpret_cast<void**>(&c.entry),
                                                                     sizeof(tcacheentry), c.nbentry, kFile, __LINE__));
    if (entry != nullptr) {
        zt_str_copy(entry->name, picture->name);
        entry->alpha = alpha;
        entry->size = size;
    }
    return entry;
}

// Keeps a copy of the texture under the picture's name.
void remember(const zt_tbitmap* picture, int alpha, int type, int size, const zt_tbitmap* texture)
{
    tcacheentry* entry = entryof(picture, alpha, size);
    if (entry == nullptr)
        return;
    if (entry->size < size)
        entry->size = size;
    if (findtexture(entry, type, size) != nullptr)
        return;
    auto* kept = static_cast<tcachedtexture*>(
        zt_array_insertcelldebug(&entry->nbtexture[type], reinterpret_cast<void**>(&entry->texture[type]),
                                 sizeof(tcachedtexture), entry->nbtexture[type], kFile, __LINE__));
    if (kept != nullptr)
        *kept = {size, zt_bitmap_copy(texture)};
}

// ---------------------------------------------------------------------------------------------
// .txc files

// The .txc file of a picture; false without a directory or when the name would not fit a text.
bool txcpath(char* path, const zt_tbitmap* picture)
{
    const char* directory = ptr_tmaterial3dcache.directory;
    const size_t length = std::strlen(directory);
    if (length == 0 || length + 1 + std::strlen(picture->name) + 4 > static_cast<size_t>(ZT_STR_MAXLENGTH))
        return false;
    zt_str_copy(path, directory);
    if (directory[length - 1] != '/')
        zt_str_append(path, "/");
    zt_str_append(path, picture->name);
    zt_str_append(path, ".txc");
    return true;
}

// A .txc file open for reading with its TXCH chunk open.
struct ttxc
{
    int handle = -1;
    int limit = 0;
    int version = 0;
    int alpha = 0;
};

// The int of the chunk tag inside the innermost open chunk.
bool readintchunck(const ttxc& f, const char* tag, int* value)
{
    if (zt_filechunck_openread(f.handle, f.limit, tag, 0) < 0)
        return false;
    *value = 0;
    zt_filechunck_readint(f.handle, value);
    zt_filechunck_close(f.handle);
    return true;
}

bool readheader(ttxc& f, const char* path, const char* caller, bool reportalpha)
{
    if (!readintchunck(f, "VERS", &f.version)) {
        report(caller, "[VERS] not found in [TXCH]:", path);
        return false;
    }
    if (f.version < 0) {
        report(caller, "obsolete version found:", path);
        return false;
    }
    if (readintchunck(f, "ALPH", &f.alpha))
        return true;
    if (reportalpha)
        report(caller, "[ALPH] not found in [TXCH]:", path);
    return false;
}

void closetxc(const ttxc& f)
{
    zt_filechunck_close(f.handle);
    zt_file_close(f.handle);
}

// Opens the file and its TXCH and reads VERS and ALPH; a missing or empty file fails quietly.
bool opentxc(ttxc& f, const char* path, const char* caller, bool reportalpha)
{
    f.limit = zt_file_getsize(path);
    if (f.limit <= 0)
        return false;
    zt_file_open(path, &f.handle, 1);
    if (zt_file_error != 0 || f.handle < 0)
        return false;
    if (zt_filechunck_openread(f.handle, f.limit, "TXCH", 0) < 0) {
        report(caller, "[TXCH] not found:", path);
        zt_file_close(f.handle);
        return false;
    }
    if (readheader(f, path, caller, reportalpha))
        return true;
    closetxc(f);
    return false;
}

// The stored type of a BTCH: files before type 5 existed number the later types one lower.
int filetype(int type, int version)
{
    return version < ZT_MATERIAL3D_TXCTYPE5VERSION && type >= 5 && type < INT_MAX ? type + 1 : type;
}

// The texture of the open BTCH, checked against its type and size and unpacked.
zt_tbitmap* readtexture(const ttxc& f, const char* path, int type, int size)
{
    constexpr const char* kCaller = "zt_material3d_loadtxc()";
    if (zt_filechunck_openread(f.handle, f.limit, "PKRD", 0) < 0) {
        report(kCaller, "[PKRD] not found in [BTCH]!", path);
        return nullptr;
    }
    zt_filechunck_close(f.handle);
    zt_tbitmap* texture = zt_bitmap_loadchunck(f.handle, f.limit, 0);
    if (texture == nullptr || !agrees(texture, type, size)) {
        report(kCaller, "[PKRD] not loaded in [BTCH]!", path);
        zt_bitmap_free(texture);
        return nullptr;
    }
    zt_bitmap_decrunch(texture);
    return texture;
}

// The first BTCH of that type and size, in file order; a BTCH without TYPE or SIZE ends the
// search.
zt_tbitmap* findbtch(const ttxc& f, const char* path, int type, int size)
{
    for (int start = 0; zt_filechunck_openread(f.handle, f.limit, "BTCH", start) >= 0;
         start = zt_filechunck_close(f.handle)) {
        int storedtype = 0, storedsize = 0;
        const char* missing = !readintchunck(f, "TYPE", &storedtype)   ? "[TYPE] not found in [BTCH]:"
                              : !readintchunck(f, "SIZE", &storedsize) ? "[SIZE] not found in [BTCH]:"
                                                                       : nullptr;
        if (missing != nullptr) {
            report("zt_material3d_loadtxc()", missing, path);
            zt_filechunck_close(f.handle);
            return nullptr;
        }
        if (filetype(storedtype, f.version) == type && storedsize == size) {
            zt_tbitmap* texture = readtexture(f, path, type, size);
            zt_filechunck_close(f.handle);
            return texture;
        }
    }
    return nullptr;
}

// The SIZE of the first BTCH.
bool firstsize(const ttxc& f, const char* path, int* size)
{
    if (zt_filechunck_openread(f.handle, f.limit, "BTCH", 0) < 0)
        return false;
    const bool found = readintchunck(f, "SIZE", size);
    if (!found)
        report("zt_material3d_getsizetxc()", "[SIZE] not found in [BTCH]:", path);
    zt_filechunck_close(f.handle);
    return found;
}

// .txc files store the lossless pack levels only.
int packlevel()
{
    const int level = zt_sys_getpack();
    return level >= 0 && level <= kLosslessPack ? level : 0;
}

// Types that suit a picture: the zttc, 16-bit and 24-bit types without alpha go with opaque
// pictures, their alpha counterparts with pictures that use alpha.
bool suits(int type, int alpha)
{
    if (alpha != 0)
        return type != 1 && type != 3 && type != 6;
    return type != 2 && type != 4 && type != 7;
}

// The BTCH chunks of one type, from the picture's width down.
void writetype(int handle, const zt_tbitmap* picture, int type)
{
    for (int size = picture->sizex; size > 0; size /= 2) {
        if (zt_tbitmap* texture = zt_material3d_generatetexture(nullptr, picture, type, size)) {
            zt_bitmap_crunch(texture, packlevel());
            zt_filechunck_openwrite(handle, "BTCH");
            zt_filechunck_writeintchunck(handle, "TYPE", type);
            zt_filechunck_writeintchunck(handle, "SIZE", size);
            zt_bitmap_savechunck(texture, handle);
            zt_filechunck_close(handle);
            zt_bitmap_free(texture);
        }
        if (ptr_tmaterial3dcache.fullsizeonly != 0)
            return;
    }
}

// The texture from the .txc file of the material's picture, or generated (writing the file
// when it is missing or unreadable).
zt_tbitmap* fromfile(const zt_tmaterial3d* material, int type, int size)
{
    char path[ZT_STR_SIZE];
    const int stored = storedtype(type);
    if (!txcpath(path, material->bitmap) || (!masked(stored) && zt_file_getsize(path) > 0))
        return zt_material3d_generatetexture(material, nullptr, type, size);
    if (zt_tbitmap* loaded = zt_material3d_loadtxc(path, stored, size))
        return torequested(loaded, type, size);
    int alpha = 0, filesize = 0;
    if (zt_material3d_getinfotxc(path, &alpha, &filesize) == 0) {
        zt_winbox_printconsol("Saving TXC:");
        zt_winbox_printconsol(path);
        zt_material3d_generatetxc(material->bitmap, path);
    }
    return zt_material3d_generatetexture(material, nullptr, type, size);
}
} // namespace

zt_tbitmap* zt_material3d_generatetexture(const zt_tmaterial3d* material, const zt_tbitmap* picture, int type, int size)
{
    if (picture == nullptr && material != nullptr)
        picture = material->bitmap;
    if (picture == nullptr || type < 0 || type >= ZT_MATERIAL3D_TEXTURETYPES || !zt_bitmap_isvalidsize(size, size, 32))
        return nullptr;
    zt_tbitmap* texture = zt_bitmap_copy(picture);
    if (texture == nullptr)
        return nullptr;
    zt_bitmap_decrunch(texture);
    zt_bitmap_changesize(texture, size, size);
    todepth(texture, type);
    if (type == 1 || type == 2)
        texture = toblocks(texture, zttcmode(type));
    zt_bitmap_decrunch(texture);
    return texture;
}

zt_tbitmap* zt_material3d_getcachedtexture(const zt_tmaterial3d* material, int type, int size)
{
    if (material == nullptr || material->bitmap == nullptr || type < 0 || type >= ZT_MATERIAL3D_TEXTURETYPES)
        return nullptr;
    zt_tbitmap* picture = material->bitmap;
    const int alpha = zt_bitmap_isalphapresentfast(picture);
    const bool memory = ptr_tmaterial3dcache.memory != 0;
    if (memory)
        if (const zt_tbitmap* kept = findtexture(findentry(picture->name), type, size))
            return zt_bitmap_copy(kept);
    zt_tbitmap* texture = fromfile(material, type, size);
    if (memory && texture != nullptr)
        remember(picture, alpha, type, size, texture);
    return texture;
}

void zt_material3d_getcachedtextureinfo(const zt_tmaterial3d* material, int* alpha, int* size)
{
    if (material == nullptr || material->bitmap == nullptr)
        return;
    zt_tbitmap* picture = material->bitmap;
    int a = zt_bitmap_isalphapresentfast(picture);
    int s = picture->sizex;
    const tcacheentry* entry = ptr_tmaterial3dcache.memory != 0 ? findentry(picture->name) : nullptr;
    char path[ZT_STR_SIZE];
    int filealpha = 0, filesize = 0;
    if (entry != nullptr) {
        a = entry->alpha;
        s = entry->size;
    } else if (txcpath(path, picture) && zt_material3d_getinfotxc(path, &filealpha, &filesize) != 0) {
        a = filealpha;
        s = filesize;
    }
    if (alpha != nullptr)
        *alpha = a;
    if (size != nullptr)
        *size = s;
}

const char* zt_material3d_getcachedtexturedirectory() { return ptr_tmaterial3dcache.directory; }

void zt_material3d_setcachedtexturedirectory(const char* path)
{
    zt_str_copy(ptr_tmaterial3dcache.directory, path);
    for (int type = 0; type < ZT_MATERIAL3D_STOREDTYPES; type++)
        ptr_tmaterial3dcache.mask[type] = type <= 4 ? 1 : 0;
}

int zt_material3d_getcachedtexturedirectorymask(int type) { return isstoredtype(type) && masked(type) ? 1 : 0; }

void zt_material3d_setcachedtexturedirectorymask(int type, int on)
{
    if (isstoredtype(type))
        ptr_tmaterial3dcache.mask[type] = on != 0 ? 1 : 0;
}

int zt_material3d_getcachedtexturedirectorymipmap() { return ptr_tmaterial3dcache.fullsizeonly == 0 ? 1 : 0; }

void zt_material3d_setcachedtexturedirectorymipmap(int on) { ptr_tmaterial3dcache.fullsizeonly = on != 0 ? 0 : 1; }

int zt_material3d_iscachedtexturememory() { return ptr_tmaterial3dcache.memory; }

void zt_material3d_setcachedtexturememory(int on)
{
    ptr_tmaterial3dcache.memory = on != 0 ? 1 : 0;
    freecache();
}

int zt_material3d_getinfotxc(const char* name, int* alpha, int* size)
{
    int first = 0;
    ttxc f;
    bool found = name != nullptr && opentxc(f, name, "zt_material3d_isalphatxc()", false);
    if (found) {
        found = firstsize(f, name, &first);
        closetxc(f);
    }
    if (alpha != nullptr)
        *alpha = found ? f.alpha : 0;
    if (size != nullptr)
        *size = found ? first : 0;
    return found ? 1 : 0;
}

zt_tbitmap* zt_material3d_loadtxc(const char* name, int type, int size)
{
    ttxc f;
    if (name == nullptr || !isstoredtype(type) || !opentxc(f, name, "zt_material3d_loadtxc()", true))
        return nullptr;
    zt_tbitmap* texture = findbtch(f, name, type, size);
    closetxc(f);
    return texture;
}

int zt_material3d_generatetxc(zt_tbitmap* bitmap, const char* name)
{
    if (bitmap == nullptr || name == nullptr)
        return -1;
    // One raw copy serves every texture, and leaves the source as it was.
    zt_tbitmap* picture = zt_bitmap_copy(bitmap);
    zt_bitmap_decrunch(picture);
    int handle = -1;
    int result = -1;
    zt_filereplace_open(name, &handle, false);
    if (handle >= 0) {
        const int alpha = zt_bitmap_isalphapresent(picture);
        zt_filechunck_openwrite(handle, "TXCH");
        zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
        zt_filechunck_writeintchunck(handle, "ALPH", alpha);
        for (int type = 0; type < ZT_MATERIAL3D_STOREDTYPES; type++)
            if (masked(type) && suits(type, alpha))
                writetype(handle, picture, type);
        zt_filechunck_close(handle);
        result = zt_filereplace_close(name, handle);
    }
    zt_bitmap_free(picture);
    return result;
}
