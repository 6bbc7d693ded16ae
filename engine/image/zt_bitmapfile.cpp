/*
 * Picks a picture's reader or writer by looking its extension up in two tables, and turns to
 * plug-in hooks for extensions the tables lack. A load that still fails is retried with the known
 * extensions on the same base name. One module-wide text buffer carries the failure reason: a load
 * clears it, a reader may fill it, and the load settles its final text before returning. The
 * script bindings fetch their arguments and forward to the same functions, so scripts and engine
 * code share one path.
 */
#include "engine/image/zt_bitmapfile.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapbmp.hpp"
#include "engine/image/zt_bitmapdds.hpp"
#include "engine/image/zt_bitmapgif.hpp"
#include "engine/image/zt_bitmapiff.hpp"
#include "engine/image/zt_bitmappcx.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/image/zt_bitmappkr.hpp"
#include "engine/image/zt_bitmaptga.hpp"
#include "engine/image/zt_bitmapzttc.hpp"
#include "engine/image/zt_material3dcache.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <utility>

namespace {
constexpr const char kFile[] = "zt_bitmapfile.cpp";
// The insert and delete bindings below register under these same two names, so a changed name must
// go through the constants to keep callbacks reachable.
constexpr const char kLoadHook[] = "zt_bitmap_extensionload";
constexpr const char kSaveHook[] = "zt_bitmap_extensionsave";
// Pictures up to this size are allocated whatever the file holds.
constexpr int64_t kSmallPicture = 1 << 20;

struct reader
{
    const char* extension;
    zt_tbitmap* (*load)(const char* name);
};

struct writer
{
    const char* extension;
    int (*save)(zt_tbitmap* bitmap, const char* name);
};

// An extension listed here is never offered to the load hook, even when its reader fails. A new
// entry needs adding to kFallback as well if failed loads of other names should try it.
constexpr reader kReaders[] = {{"pkd", zt_bitmap_load},    {"pkr", zt_bitmap_loadpkr}, {"txc", zt_bitmap_loadtxc},
                               {"iff", zt_bitmap_loadiff}, {"lbm", zt_bitmap_loadiff}, {"pcx", zt_bitmap_loadpcx},
                               {"tga", zt_bitmap_loadtga}, {"gif", zt_bitmap_loadgif}, {"bmp", zt_bitmap_loadbmp},
                               {"dds", zt_bitmap_loaddds}};
// Kinds that can be read but have no entry here, such as bmp or pcx, go to the save hook and, if
// that declines, are written by zt_bitmap_save under the name given.
constexpr writer kWriters[] = {{"tga", zt_bitmap_savetga},
                               {"gif", zt_bitmap_savegif},
                               {"pkr", zt_bitmap_savepkr},
                               {"txc", zt_bitmap_savetxc},
                               {"pkd", zt_bitmap_save}};

// Why the last picture asked for did not load.
char g_loadfailure[ZT_STR_SIZE] = "";

// The order in which a picture that failed to load is looked for under other extensions.
constexpr const char* kFallback[] = {"pkd", "pkr", "txc", "iff", "lbm", "pcx", "tga", "gif", "bmp", "dds"};

bool sameextension(const char* a, const char* b) { return zt_str_cmpcase(a, b) == 0; }

zt_tbitmap* loadbyextension(const char* name, const char* extension)
{
    for (const reader& r : kReaders)
        if (sameextension(extension, r.extension))
            return r.load(name);
    return nullptr;
}

zt_tbitmap* loadbyhook(const char* name, const char* extension)
{
    return static_cast<zt_tbitmap*>(zt_plugin_extensionload(kLoadHook, name, extension));
}

// The same picture under the other known extensions; it takes the requested file's name.
zt_tbitmap* loadfallback(const char* name)
{
    // Candidates are the directory and bare file name plus each extension, so a failed "hero.bmp"
    // is looked for as "hero.pkd", then "hero.pkr" and so on. The readers are called directly
    // rather than through zt_bitmap_loadall, which keeps the search from recursing and leaves the
    // hooks out of it.
    char base[ZT_STR_SIZE], file[ZT_STR_SIZE], candidate[ZT_STR_SIZE];
    zt_str_getfiledirectory(base, name);
    zt_str_getfilename(file, name);
    zt_str_append(base, file);
    for (const char* extension : kFallback) {
        zt_str_copy(candidate, base);
        zt_str_append(candidate, ".");
        zt_str_append(candidate, extension);
        // A pkd candidate that is missing or empty is passed over without calling its reader.
        if (sameextension(extension, "pkd") && zt_file_getsize(candidate) <= 0)
            continue;
        if (zt_tbitmap* b = loadbyextension(candidate, extension)) {
            zt_str_copy(b->name, file);
            return b;
        }
    }
    return nullptr;
}

// The types of a texture cache file in the order they are tried, with alpha and without.
constexpr int kTxcAlphaOrder[] = {7, 5, 4, 2, 6, 3, 0, 1};
constexpr int kTxcOpaqueOrder[] = {6, 3, 0, 1, 5, 7, 4, 2};

// A loaded texture cache type as a picture of the module: 16-bit texels widened to 32 bits,
// zttc data decoded into a new picture of the loaded one's name.
zt_tbitmap* fromtxc(zt_tbitmap* loaded, int type, int size)
{
    // Types 5 and 4 are widened in place, so the picture passed in is also the one returned.
    if (type == 5)
        zt_bitmap_convertfromargb15(loaded);
    if (type == 4)
        zt_bitmap_convertfromargb16(loaded);
    if (type != 1 && type != 2)
        return loaded;
    // Type 2 becomes a 32-bit picture and type 1 a 24-bit one. From here the loaded picture is
    // only a source: its name is taken first, and it is freed once decoding is over.
    zt_tbitmap* b = zt_bitmap_create(loaded->name, size, size, type == 2 ? 32 : 24);
    zt_bitmap_crunch(loaded, 0);
    const int bytes = zt_bitmap_getzttcsize(b, type == 2 ? 2 : 0);
    // The size test keeps the decoder from reading beyond a buffer shorter than the zttc data for
    // these sides.
    if (b != nullptr && loaded->size >= bytes)
        zt_bitmap_convertfromzttc(b, loaded->picture, type == 2 ? 2 : 0);
    zt_bitmap_free(loaded);
    return b;
}

struct textargument
{
    explicit textargument(int index) { zt_vek_getargumentstring(index, text); }
    char text[ZT_VEK_ARGUMENTSTRINGSIZE] = "";
};

} // namespace

// Leaves data null and size 0 when the file is missing, empty or cannot be opened, so readers can
// test size alone.
zt_tbitmapfile::zt_tbitmapfile(const char* name)
{
    const int length = zt_file_getsize(name);
    if (length <= 0)
        return;
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (zt_file_error != 0 || handle < 0)
        return;
    data = static_cast<unsigned char*>(zt_mem_allocdebug(length, kFile, __LINE__));
    // Size is what was actually read, which may be less than the length allocated; a negative
    // answer becomes 0.
    size = zt_file_read(handle, data, length);
    zt_file_close(handle);
    if (size < 0)
        size = 0;
}

zt_tbitmapfile::~zt_tbitmapfile() { zt_mem_deallocdebug(data, kFile, __LINE__); }

int zt_bitmap_writefile(const char* name, const std::string& bytes)
{
    int handle = -1;
    zt_filereplace_open(name, &handle, false);
    if (handle < 0)
        return -1;
    zt_file_write(handle, bytes.data(), static_cast<int>(bytes.size()));
    // The outcome reported is that of the closing call, which gets the name again to put the
    // finished file in place.
    return zt_filereplace_close(name, handle);
}

bool zt_bitmap_fitsdata(int64_t raw, int64_t available, int64_t ratio)
{
    // With a ratio of 128, a picture of 4,000,000 raw bytes is refused for 20,000 bytes of data
    // (2,560,000 at most) but accepted for 40,000 (5,120,000). Up to 1,048,576 raw bytes the data
    // is not considered.
    return raw <= kSmallPicture || (available > 0 && raw <= available * ratio);
}

void zt_bitmap_setopaque(zt_tbitmap* b, int index, int red, int green, int blue)
{
    zt_bitmap_setpalette(b, index, 255, red, green, blue);
}

zt_tbitmap* zt_bitmap_newpalettepicture(const char* name, int sizex, int sizey)
{
    // Sides usually come from a file header, so they are checked before anything is allocated.
    if (!zt_bitmap_isvalidsize(sizex, sizey, 8))
        return nullptr;
    zt_tbitmap* b = zt_bitmap_create(name, sizex, sizey, 8);
    for (int i = 0; i < ZT_BITMAP_PALETTEENTRIES; i++)
        zt_bitmap_setopaque(b, i, 0, 0, 0);
    return b;
}

int zt_bitmap_writecopy(zt_tbitmap* bitmap, const char* name, int bits, int largest,
                        std::string (*encode)(const zt_tbitmap* copy))
{
    if (bitmap == nullptr || bitmap->sizex > largest || bitmap->sizey > largest)
        return -1;
    zt_tbitmap* copy = zt_bitmap_copy(bitmap);
    // The copy is unpacked before its depth is changed, and both results are tested afterwards
    // because encode expects raw pixels at exactly the requested depth.
    zt_bitmap_crunch(copy, 0);
    zt_bitmap_convert(copy, bits);
    int result = -1;
    if (copy->bitpixel == bits && copy->crunch == 0)
        result = zt_bitmap_writefile(name, encode(copy));
    zt_bitmap_free(copy);
    return result;
}

void zt_bitmap_fromfileorder(zt_tbitmap* b)
{
    // The count is 64-bit so that the product of two large sides cannot overflow. Pixels are taken
    // as packed without row padding: at 24 bits, pixel 5 starts at byte 15. Depths other than 16,
    // 24 and 32 pass through unchanged.
    const int64_t count = static_cast<int64_t>(b->sizex) * b->sizey;
    for (int64_t i = 0; i < count; i++) {
        unsigned char* p = b->picture + i * (b->bitpixel / 8);
        if (b->bitpixel == 16) {
            const int v = zt_bitmap_convert15to16(p[0] | p[1] << 8);
            p[0] = static_cast<unsigned char>(v);
            p[1] = static_cast<unsigned char>(v >> 8);
        } else if (b->bitpixel == 24) {
            std::swap(p[0], p[2]);
        } else if (b->bitpixel == 32) {
            // Blue, green, red, alpha becomes alpha, green, red, blue after the first swap, and
            // alpha, red, green, blue after the second.
            std::swap(p[0], p[3]);
            std::swap(p[1], p[2]);
        }
    }
}

// The temporary holding the text lives until load returns, so a reader must copy the name if it
// wants to keep it.
void* zt_bitmap_loadbinding(zt_tbitmap* (*load)(const char*)) { return load(textargument(0).text); }

int zt_bitmap_savebinding(int (*save)(zt_tbitmap*, const char*), int line)
{
    zt_tbitmap* b = zt_bitmap_argument(0, line);
    return b != nullptr ? save(b, textargument(1).text) : -1;
}

zt_tbitmap* zt_bitmap_loadall(const char* name)
{
    // Cleared first so that text found after the reader has run is known to come from this load.
    g_loadfailure[0] = 0;
    if (name == nullptr)
        return nullptr;
    char extension[ZT_STR_SIZE];
    zt_str_getfileextension(extension, name);
    zt_tbitmap* b = loadbyextension(name, extension);
    bool listed = false;
    for (const reader& r : kReaders)
        listed |= sameextension(extension, r.extension);
    if (b == nullptr && !listed)
        b = loadbyhook(name, extension);
    if (b != nullptr)
        return b;
    // The reason is the requested file's: the readers tried on other names after it say nothing.
    char reason[ZT_STR_SIZE];
    zt_str_copy(reason, g_loadfailure);
    if (reason[0] == 0) {
        // A failed "a.bmp" without a reader's reason yields "no picture the engine reads as a .bmp
        // file", while an unlisted "a.xyz" yields "no reader takes files named .xyz".
        zt_str_copy(reason, listed ? "no picture the engine reads as a ." : "no reader takes files named .");
        zt_str_append(reason, extension);
        zt_str_append(reason, listed ? " file" : "");
    }
    b = loadfallback(name);
    // Readers tried by the fallback may have left reasons of their own, so the text is overwritten
    // whether or not a picture was found.
    zt_str_copy(g_loadfailure, b != nullptr ? "" : reason);
    return b;
}

const char* zt_bitmap_getloadfailure() { return g_loadfailure; }
void zt_bitmap_setloadfailure(const char* reason) { zt_str_copy(g_loadfailure, reason); }

int zt_bitmap_saveall(zt_tbitmap* b, const char* name)
{
    if (b == nullptr || name == nullptr)
        return -1;
    char extension[ZT_STR_SIZE];
    zt_str_getfileextension(extension, name);
    for (const writer& w : kWriters)
        if (sameextension(extension, w.extension))
            return w.save(b, name);
    int answer = 0;
    // A false return means no hook took the file, and the engine's own format is written instead;
    // otherwise the hook's answer is passed on, failures included.
    if (!zt_plugin_extensionsave(kSaveHook, b, name, extension, &answer))
        return zt_bitmap_save(b, name);
    return answer;
}

zt_tbitmap* zt_bitmap_loadtxc(const char* name)
{
    int alpha = 0, size = 0;
    zt_material3d_getinfotxc(name, &alpha, &size);
    if (size < 1)
        return nullptr;
    // The first type that loads wins. Both order arrays must keep the same length, since the
    // conditional has to yield a single array type for the loop to compile.
    for (int type : alpha ? kTxcAlphaOrder : kTxcOpaqueOrder)
        if (zt_tbitmap* loaded = zt_material3d_loadtxc(name, type, size))
            return fromtxc(loaded, type, size);
    return nullptr;
}

int zt_bitmap_savetxc(zt_tbitmap* b, const char* name)
{
    if (b == nullptr)
        return -1;
    bool enabled = false;
    for (int type = 0; type < 8; type++)
        enabled |= zt_material3d_getcachedtexturedirectorymask(type) != 0;
    // When no type is enabled, all eight and the mipmap setting are switched on and stay on after
    // the call; a selection already made is left alone.
    if (!enabled) {
        for (int type = 0; type < 8; type++)
            zt_material3d_setcachedtexturedirectorymask(type, 1);
        zt_material3d_setcachedtexturedirectorymipmap(1);
    }
    return zt_material3d_generatetxc(b, name);
}

void* zt_gbitmap_loadall() { return zt_bitmap_loadbinding(zt_bitmap_loadall); }
// Scripts get a pointer to the shared buffer itself, so its text changes with the next load.
void* zt_gbitmap_getloadfailure() { return const_cast<char*>(zt_bitmap_getloadfailure()); }

int zt_gbitmap_saveall() { return zt_bitmap_savebinding(zt_bitmap_saveall, __LINE__); }

void* zt_gbitmap_loadtxc() { return zt_bitmap_loadbinding(zt_bitmap_loadtxc); }

int zt_gbitmap_savetxc() { return zt_bitmap_savebinding(zt_bitmap_savetxc, __LINE__); }

int zt_gbitmap_insertloadextension()
{
    zt_plugin_callbackinsert(kLoadHook, zt_vek_argumentvoid(0));
    return 0;
}

int zt_gbitmap_insertsaveextension()
{
    zt_plugin_callbackinsert(kSaveHook, zt_vek_argumentvoid(0));
    return 0;
}

int zt_gbitmap_deleteloadextension()
{
    zt_plugin_extensiondelete(kLoadHook, zt_vek_argumentvoid(0));
    return 0;
}

int zt_gbitmap_deletesaveextension()
{
    zt_plugin_extensiondelete(kSaveHook, zt_vek_argumentvoid(0));
    return 0;
}
