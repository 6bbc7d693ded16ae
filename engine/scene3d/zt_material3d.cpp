/*
 * Creates, loads, stores, edits and frees materials, which are a picture plus animation settings
 * and flags, held singly or in growable arrays. Pictures set, inserted or edited here pass through
 * zt_material3d_checkbitmap, which makes them square with a power-of-two side and packs them;
 * pictures laid over a caller's pixels skip it. Settings from a file or the dialog go through the
 * same clamping setters. A record and its C++ handle object point at each other, so handles are
 * deleted before the record is freed or its array may move. The array given to the renderer is
 * remembered in ptr_teng3d until it is unloaded.
 */
#include "engine/scene3d/zt_material3d.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxeditors.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_rendertexture.hpp"

namespace {
constexpr const char kFile[] = "zt_material3d.cpp";
constexpr int kMessageColour = 0x8000;
constexpr int kLargestSide = 2048;
constexpr int kSmallestSide = 8;
// The pixels of a picture made over a caller's block: 256 x 256 palette indices.
constexpr int kReferenceSide = 256;

// Both bounds are included: with 0 and 10, -3 gives 0, 10 stays 10 and 12 gives 10.
int32_t clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

void report(const char* text) { zt_winbox_printcolorconsol(text, kMessageColour); }

// Answers 0 for a null material, which is what makes the public type tests below accept null.
int istype(const zt_tmaterial3d* material, int32_t type)
{
    return material != nullptr && material->animationtype == type ? 1 : 0;
}

// Read afresh at each call, so loading and unloading pick their back end separately. Materials
// have to be unloaded before this flag changes, or the unload goes to the back end that did not
// load them.
bool hardware() { return (zt_eng3d_getflag() & ZT_ENG3D_HARDWARE) != 0; }

// ---------------------------------------------------------------------------------------------
// Normalisation

// The power of two from 8 to 2048 at or below the side (8 for smaller sides).
int textureside(int side)
{
    // Halves from 2048 until the value fits into the side. A side of 300 goes 2048, 1024, 512, 256
    // and gives 256; 3000 gives 2048 at once; 5 stops at 8, so such a picture is enlarged.
    int result = kLargestSide;
    while (result > kSmallestSide && side < result)
        result >>= 1;
    return result;
}

// The value of a key of the system field, empty when it is absent.
const char* systemkey(const char* name)
{
    // The result is never null, so callers can compare it without a test.
    const char* value = zt_field_getnamedkeyvalue(zt_sys_getfield(), name);
    return value != nullptr ? value : "";
}

bool sametext(const char* a, const char* b) { return zt_str_cmpcase(a, b) == 0; }

// 8 bits per pixel, dithered against the unconverted picture when "quindral_dithering" is on.
void topalette(zt_tbitmap* bitmap)
{
    if (bitmap->bitpixel == 8)
        return;
    // The default of -1 counts as on: dithering is skipped when the key is present and 0, not when
    // it is absent.
    if (zt_field_getnamedkeyint(zt_sys_getfield(), "quindral_dithering", -1) == 0) {
        zt_bitmap_convert(bitmap, 8);
        return;
    }
    // The copy has to be taken before the conversion, because the dithering needs the full colours
    // that the conversion throws away. It is temporary and freed here.
    zt_tbitmap* reference = zt_bitmap_copy(bitmap);
    zt_bitmap_convert(bitmap, 8);
    zt_bitmap_dither(bitmap, reference);
    zt_bitmap_free(reference);
}

// Packing chosen by "importer_texturecompression" for a picture that may be compressed.
void compress(zt_tbitmap* bitmap, const char* kind)
{
    // The paletted kind is the one that is reduced to 8 bits first; the others go to their packer
    // in the depth they have. A kind that matches no branch leaves the picture as it is.
    if (sametext(kind, "paletted")) {
        topalette(bitmap);
        zt_bitmap_crunch(bitmap, 5);
    } else if (sametext(kind, "zttc")) {
        zt_bitmap_crunch(bitmap, 6);
    } else if (sametext(kind, "dct")) {
        zt_bitmap_crunch(bitmap, 7);
    } else if (sametext(kind, "vq")) {
        zt_bitmap_crunch(bitmap, 8);
    }
}

// ---------------------------------------------------------------------------------------------
// MATE

// The content of an open MATE chunk; null without VERS or PKRD.
zt_tmaterial3d* readmate(int handle, int end)
{
    // VERS is opened just to prove that it exists; its number is not looked at, so no version is
    // refused here.
    if (zt_filechunck_openread(handle, end, "VERS", 0) < 0)
        return nullptr;
    zt_filechunck_close(handle);
    if (zt_filechunck_openread(handle, end, "PKRD", 0) < 0) {
        report("zt_material3d_loadchunck() error: [PKRD] not found in [MATE]!");
        return nullptr;
    }
    // Closing PKRD gives the place from which PMAT is searched below, so PMAT has to follow the
    // picture in the file. This matches the order in which zt_material3d_savechunck writes.
    const int next = zt_filechunck_close(handle);
    zt_tmaterial3d* material = zt_material3d_new();
    if (material == nullptr)
        return nullptr;
    // The picture loader searches from 0 again, since PKRD was opened above just to test for it.
    // Its result is not tested, so the returned material may have a null bitmap.
    material->bitmap = zt_bitmap_loadchunck(handle, end, 0);
    // Settings are optional: without PMAT the material is still returned, with the zeros of its
    // cleared record.
    if (zt_filechunck_openread(handle, end, "PMAT", next) < 0) {
        report("zt_material3d_loadchunck() warning: [PMAT] not found in [MATE]!");
        return material;
    }
    zt_material3d_readpmat(handle, material);
    zt_filechunck_close(handle);
    return material;
}

// ---------------------------------------------------------------------------------------------
// Property dialog

// The dialog's values, bound to its controls.
struct tdialog
{
    // The order matters, because zt_material3d_edit fills this record by position. The controls
    // keep the addresses of these values, so the record has to outlive the window.
    int32_t type, speed, sizex, sizey, mipmap, dynamic, filtering, compression;
};

// The name is passed twice, as the control's name and as its caption. comp is the value the box
// stands for, so several boxes can share one variable.
void checkbox(zt_twbwindow* window, const char* name, int x, int y, int comp, int32_t* value)
{
    zt_winbox_windowcreatecheckboxressource(window, name, name, x, y, 0, comp, value, 0);
}

void button(zt_twbwindow* window, const char* name, int x, int y)
{
    zt_winbox_windowcreatebuttonressource(window, name, name, nullptr, x, y, 0, 0, 0);
}

void createcontrols(zt_twbwindow* window, tdialog& d)
{
    // These four boxes are bound to the same d.type with different values, which makes them
    // alternatives. A texture sequence has no box, so for such a material d.type starts with a
    // value none of them stands for.
    checkbox(window, "No animation", 2, 2, ZT_MATERIAL3D_NOANIMATION, &d.type);
    checkbox(window, "Block animation", 97, 2, ZT_MATERIAL3D_BLOCK, &d.type);
    checkbox(window, "Scrolling animation", 2, 12, ZT_MATERIAL3D_SCROLL, &d.type);
    checkbox(window, "Wave animation", 97, 12, ZT_MATERIAL3D_WAVE, &d.type);
    // The limits of this and the two size inputs are the constants to which the setters clamp, so
    // the setters do not alter a number accepted here.
    zt_winbox_windowcreateintinputressource(window, "Animation speed", "Animation speed", 2, 23, 5, 0,
                                            ZT_MATERIAL3D_MAXSPEED, &d.speed, 0);
    zt_winbox_windowcreateintinputressource(window, "Block size x", "Block size x", 2, 35, 1, 0,
                                            ZT_MATERIAL3D_MAXBLOCKSIZE, &d.sizex, 0);
    zt_winbox_windowcreateintinputressource(window, "Block size y", "Block size y", 97, 35, 1, 0,
                                            ZT_MATERIAL3D_MAXBLOCKSIZE, &d.sizey, 0);
    checkbox(window, "Mipmap", 2, 47, 1, &d.mipmap);
    checkbox(window, "Dynamic", 97, 47, 1, &d.dynamic);
    checkbox(window, "Filtering", 2, 57, 1, &d.filtering);
    checkbox(window, "Compression", 97, 57, 1, &d.compression);
    zt_winbox_windowcreatelineressource(window, "Line 1", "", 2, 68, 198, 0);
    // dialogloop finds the two buttons by these exact names, so a name has to change in both
    // places.
    button(window, "Edit texture", 2, 75);
    button(window, "Close", 174, 75);
}

// The paint tool on the picture; the picture it answers becomes the material's, normalised. The
// tool owns the picture it was given from then on: when it answers another one it has already
// freed the first (or keeps it as its undo step and frees it when it ends).
void edittexture(zt_tmaterial3d* material)
{
    // Null means that there is no new picture, and the material keeps its present one.
    zt_tbitmap* edited = zt_winbox_geteditors().editbitmap(material->bitmap);
    if (edited == nullptr)
        return;
    material->bitmap = edited;
    zt_material3d_check(material);
}

bool pressed(zt_twbwindow* window, const char* name) { return zt_winbox_windowtestressource(window, name) != 0; }

// The controls change just the dialog's values, while the paint tool changes the material at once.
// A picture edited here is therefore packed according to the compression flag the material had
// before the dialog. Closing the window and pressing Close end the loop in the same way, and the
// caller then stores the values; there is no cancel.
void dialogloop(zt_twbwindow* window, zt_tmaterial3d* material)
{
    for (;;) {
        zt_winbox_windowdisplay(window);
        int x, y;
        if (zt_winbox_windowtest(window, &x, &y) == -1 || pressed(window, "Close"))
            return;
        if (pressed(window, "Edit texture"))
            edittexture(material);
    }
}

// The values go back through the setters' clamps; a texture sequence stays one unless another
// animation was chosen.
void storedialog(zt_tmaterial3d* material, const tdialog& d)
{
    if (d.type >= ZT_MATERIAL3D_NOANIMATION && d.type <= ZT_MATERIAL3D_WAVE)
        zt_material3d_setanimationtype(material, d.type);
    zt_material3d_setanimationspeed(material, d.speed);
    zt_material3d_setanimationsize(material, d.sizex, d.sizey);
    zt_material3d_setmipmap(material, d.mipmap);
    zt_material3d_setfiltering(material, d.filtering);
    zt_material3d_setcompression(material, d.compression);
    zt_material3d_setdynamic(material, d.dynamic);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Records

zt_tmaterial3d* zt_material3d_new()
{
    // The record starts as zeros, so its picture, handle and wrapper are null and the functions
    // below can test them. Callers have to expect a null result.
    return static_cast<zt_tmaterial3d*>(zt_mem_clearallocdebug(sizeof(zt_tmaterial3d), kFile, __LINE__));
}

// For single records from zt_material3d_new, not for elements of an array, which do not have a
// memory block of their own. The picture belongs to the material and goes with it. The handle
// object is deleted first, as its destructor still reads the record.
void zt_material3d_free(zt_tmaterial3d* material)
{
    if (material == nullptr)
        return;
    zt_material3d_arraydetach(1, material);
    zt_bitmap_free(material->bitmap);
    zt_mem_deallocdebug(material, kFile, __LINE__);
}

zt_tmaterial3d* zt_material3d_copy(const zt_tmaterial3d* material)
{
    if (material == nullptr)
        return nullptr;
    zt_tmaterial3d* copy = zt_material3d_new();
    if (copy == nullptr)
        return nullptr;
    *copy = *material;
    // The plain copy above has duplicated pointers that belong to the original. The wrapper
    // answers for one record and handle3d belongs to the original's loaded texture, so both are
    // cleared. The picture is duplicated, because otherwise both records would free the same one.
    copy->wrapper = nullptr;
    copy->deletecallback = nullptr;
    copy->handle3d = nullptr;
    copy->bitmap = zt_bitmap_copy(material->bitmap);
    return copy;
}

zt_tmaterial3d* zt_material3d_loadchunck(int handle, int end, int start)
{
    if (zt_filechunck_openread(handle, end, "MATE", start) < 0) {
        report("zt_material3d_loadchunck() error: [MATE] not found!");
        return nullptr;
    }
    zt_tmaterial3d* material = readmate(handle, end);
    // Closed whether or not readmate succeeded, so that the caller finds its chunk nesting as it
    // was.
    zt_filechunck_close(handle);
    return material;
}

int zt_material3d_savechunck(zt_tmaterial3d* material, int handle)
{
    zt_filechunck_openwrite(handle, "MATE");
    // A null material still writes a MATE chunk, but an empty one. Loading it gives null, because
    // readmate finds no VERS.
    if (material != nullptr) {
        // Saving changes the material in memory: its picture is normalised in place before it is
        // written, which is why the parameter is not const.
        zt_material3d_check(material);
        zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
        zt_bitmap_savechunck(material->bitmap, handle);
        zt_material3d_savepmat(material, handle);
    }
    return zt_filechunck_close(handle);
}

zt_tmaterial3d* zt_material3d_load(const char* name) { return zt_filechunck_loadfile(name, zt_material3d_loadchunck); }

int zt_material3d_save(zt_tmaterial3d* material, const char* name)
{
    if (material == nullptr)
        return -1;
    return zt_filechunck_savefile(name, [&](int handle) { zt_material3d_savechunck(material, handle); });
}

zt_tmaterial3d* zt_material3d_create(const char* name)
{
    zt_tbitmap* bitmap = zt_bitmap_loadall(name);
    if (bitmap == nullptr)
        return nullptr;
    zt_tmaterial3d* material = zt_material3d_new();
    if (material == nullptr) {
        // No material exists to take over the picture, so it is freed here. On success the
        // material owns it.
        zt_bitmap_free(bitmap);
        return nullptr;
    }
    zt_material3d_setbitmap(material, bitmap);
    return material;
}

void zt_material3d_readpmat(int handle, zt_tmaterial3d* material)
{
    // Values the chunk does not hold stay 0: nothing is read past its end.
    int32_t values[5] = {};
    // The end is tested before each number, so a short chunk fills the first values and leaves the
    // rest 0. With 8 bytes of content, type and flag are read, while speed and both block sizes
    // stay 0.
    for (int32_t& value : values)
        if (zt_file_getpos(handle) + 4 <= zt_filechunck_getcurrentend(handle))
            zt_filechunck_readint(handle, &value);
    // The numbers go through the setters rather than straight into the record, so a file cannot
    // bring in a type, speed or size outside their ranges.
    zt_material3d_setparameters(material, values[0], static_cast<uint32_t>(values[1]), values[2], values[3], values[4]);
}

void zt_material3d_savepmat(const zt_tmaterial3d* material, int handle)
{
    zt_filechunck_openwrite(handle, "PMAT");
    // Five numbers in the order in which zt_material3d_readpmat takes them. The format holds no
    // field names, so a change of order here has to be made there too.
    for (int32_t value : {material->animationtype, static_cast<int32_t>(material->flag), material->animationspeed,
                          material->blocksizex, material->blocksizey})
        zt_filechunck_writeint(handle, value);
    zt_filechunck_close(handle);
}

void zt_material3d_setparameters(zt_tmaterial3d* material, int32_t type, uint32_t flag, int32_t speed, int32_t sizex,
                                 int32_t sizey)
{
    if (material == nullptr)
        return;
    zt_material3d_setanimationtype(material, type);
    // Bits outside ZT_MATERIAL3D_FLAGS are dropped.
    material->flag = flag & ZT_MATERIAL3D_FLAGS;
    zt_material3d_setanimationspeed(material, speed);
    zt_material3d_setanimationsize(material, sizex, sizey);
}

// ---------------------------------------------------------------------------------------------
// Normalisation

int zt_material3d_checkbitmap(zt_tbitmap* bitmap, int compression)
{
    if (bitmap == nullptr)
        return 0;
    // The picture is first made square on its smaller side, then brought to a texture side. A
    // picture of 640 x 300 becomes 300 x 300 and then 256 x 256.
    const int smaller = bitmap->sizex < bitmap->sizey ? bitmap->sizex : bitmap->sizey;
    zt_bitmap_changesize(bitmap, smaller, smaller);
    const int side = textureside(smaller);
    zt_bitmap_changesize(bitmap, side, side);
    const char* kind = systemkey("importer_texturecompression");
    // A picture that is packed already keeps its packing, so repeated checks do not pack it a
    // second time.
    if (bitmap->crunch != 0)
        return bitmap->crunch;
    if (!sametext(kind, "rgb") && compression != 0) {
        compress(bitmap, kind);
        return bitmap->crunch;
    }
    // Reached for the kind "rgb" or when the caller forbids compression. The fourth byte per pixel
    // is dropped just when no alpha is present, so transparency is kept.
    if (bitmap->bitpixel == 32 && zt_bitmap_isalphapresent(bitmap) == 0)
        zt_bitmap_convert(bitmap, 24);
    zt_bitmap_crunch(bitmap, 5);
    return bitmap->crunch;
}

void zt_material3d_check(zt_tmaterial3d* material)
{
    // The flag says no compression while the parameter asks for it, hence the reversal. A material
    // without a picture is fine, as zt_material3d_checkbitmap returns 0 for null.
    if (material != nullptr)
        zt_material3d_checkbitmap(material->bitmap, (material->flag & ZT_MATERIAL3D_NOCOMPRESSION) != 0 ? 0 : 1);
}

// ---------------------------------------------------------------------------------------------
// Fields

zt_tbitmap* zt_material3d_getbitmap(const zt_tmaterial3d* material)
{
    return material != nullptr ? material->bitmap : nullptr;
}

void zt_material3d_setbitmap(zt_tmaterial3d* material, zt_tbitmap* bitmap)
{
    // A null picture is ignored, so this call cannot take the picture away from a material. The
    // former picture is not freed either: a caller that wants to release it has to fetch it
    // beforehand.
    if (material == nullptr || bitmap == nullptr)
        return;
    material->bitmap = bitmap;
    zt_material3d_check(material);
}

void* zt_material3d_gethandle3d(const zt_tmaterial3d* material)
{
    return material != nullptr ? material->handle3d : nullptr;
}

void zt_material3d_sethandle3d(zt_tmaterial3d* material, void* handle)
{
    // A null handle is ignored and the stored one stays.
    if (material != nullptr && handle != nullptr)
        material->handle3d = handle;
}

void* zt_material3d_getparentclass(const zt_tmaterial3d* material)
{
    return material != nullptr ? material->wrapper : nullptr;
}

void zt_material3d_setparentclass(zt_tmaterial3d* material, void* wrapper, void (*deletecallback)(void*))
{
    if (material == nullptr)
        return;
    // Overwrites the former pair without calling its callback; zt_material3d_arraydetach is the
    // place where callbacks run.
    material->wrapper = wrapper;
    material->deletecallback = deletecallback;
}

void zt_material3d_setanimationtype(zt_tmaterial3d* material, int32_t type)
{
    // The test relies on the type constants being consecutive from NOANIMATION to TEXTURE.
    // Anything outside becomes no animation rather than the nearest type.
    if (material != nullptr)
        material->animationtype =
            type >= ZT_MATERIAL3D_NOANIMATION && type <= ZT_MATERIAL3D_TEXTURE ? type : ZT_MATERIAL3D_NOANIMATION;
}

void zt_material3d_disableanimation(zt_tmaterial3d* m) { zt_material3d_setanimationtype(m, ZT_MATERIAL3D_NOANIMATION); }
void zt_material3d_setanimationtypeblock(zt_tmaterial3d* m) { zt_material3d_setanimationtype(m, ZT_MATERIAL3D_BLOCK); }
void zt_material3d_setanimationtypescroll(zt_tmaterial3d* m)
{
    zt_material3d_setanimationtype(m, ZT_MATERIAL3D_SCROLL);
}
void zt_material3d_setanimationtypewave(zt_tmaterial3d* m) { zt_material3d_setanimationtype(m, ZT_MATERIAL3D_WAVE); }
void zt_material3d_setanimationtypetexture(zt_tmaterial3d* m)
{
    zt_material3d_setanimationtype(m, ZT_MATERIAL3D_TEXTURE);
}

int zt_material3d_isanimationenabled(const zt_tmaterial3d* m)
{
    return m != nullptr && m->animationtype != ZT_MATERIAL3D_NOANIMATION ? 1 : 0;
}

int zt_material3d_isanimationtypeblock(const zt_tmaterial3d* m) { return istype(m, ZT_MATERIAL3D_BLOCK); }
int zt_material3d_isanimationtypescroll(const zt_tmaterial3d* m) { return istype(m, ZT_MATERIAL3D_SCROLL); }
int zt_material3d_isanimationtypewave(const zt_tmaterial3d* m) { return istype(m, ZT_MATERIAL3D_WAVE); }
int zt_material3d_isanimationtypetexture(const zt_tmaterial3d* m) { return istype(m, ZT_MATERIAL3D_TEXTURE); }

int32_t zt_material3d_getanimationspeed(const zt_tmaterial3d* material)
{
    return material != nullptr ? material->animationspeed : 0;
}

void zt_material3d_setanimationspeed(zt_tmaterial3d* material, int32_t speed)
{
    if (material != nullptr)
        material->animationspeed = clamp(speed, 0, ZT_MATERIAL3D_MAXSPEED);
}

void zt_material3d_getanimationsize(const zt_tmaterial3d* material, int32_t* x, int32_t* y)
{
    // Either address may be null when the caller wants one size alone; a null material gives 0.
    if (x != nullptr)
        *x = material != nullptr ? material->blocksizex : 0;
    if (y != nullptr)
        *y = material != nullptr ? material->blocksizey : 0;
}

void zt_material3d_setanimationsize(zt_tmaterial3d* material, int32_t x, int32_t y)
{
    if (material == nullptr)
        return;
    material->blocksizex = clamp(x, 0, ZT_MATERIAL3D_MAXBLOCKSIZE);
    material->blocksizey = clamp(y, 0, ZT_MATERIAL3D_MAXBLOCKSIZE);
}

// ---------------------------------------------------------------------------------------------
// Arrays

int32_t zt_material3d_arraygetmaterialindex(int32_t count, zt_tmaterial3d* array, const zt_tmaterial3d* material)
{
    return zt_array_getcellindex(count, array, sizeof(zt_tmaterial3d), material);
}

void zt_material3d_arraydetach(int32_t count, zt_tmaterial3d* array)
{
    for (int32_t i = 0; array != nullptr && i < count; i++) {
        zt_tmaterial3d& m = array[i];
        // The callback deletes the handle object, whose destructor looks into this record, so the
        // record's memory has to be still valid here. Handles that callers kept are dangling
        // afterwards.
        if (m.wrapper != nullptr && m.deletecallback != nullptr)
            m.deletecallback(m.wrapper);
        // Cleared here as well, for a wrapper that has no callback or whose callback does not
        // reset the record.
        m.wrapper = nullptr;
        m.deletecallback = nullptr;
    }
}

namespace {

// A cleared material appended to the array, or null. The array may move: the handles of its
// records are deleted first, as they hold the records' addresses.
zt_tmaterial3d* appendmaterial(int32_t* count, zt_tmaterial3d** array)
{
    if (count == nullptr || array == nullptr)
        return nullptr;
    // Handles fetched before an append are gone after it and have to be fetched again with
    // zt_material3d::arraygetmaterial. Plain record pointers can be stale too.
    zt_material3d_arraydetach(*count, *array);
    return static_cast<zt_tmaterial3d*>(zt_array_insertcelldebug(count, reinterpret_cast<void**>(array),
                                                                 sizeof(zt_tmaterial3d), *count, kFile, __LINE__));
}

} // namespace

void zt_material3d_arrayinsert(int32_t* count, zt_tmaterial3d** array, zt_tbitmap* bitmap)
{
    zt_tmaterial3d* material = appendmaterial(count, array);
    if (material == nullptr)
        return;
    // When the append fails the function has returned already, and the picture is still the
    // caller's. A null picture gives a material without one.
    material->bitmap = bitmap;
    zt_material3d_checkbitmap(bitmap, 1);
}

void zt_material3d_arrayinsertreference(int32_t* count, zt_tmaterial3d** array, const char* name, const void* palette,
                                        void* pixels)
{
    zt_tmaterial3d* material = appendmaterial(count, array);
    if (material == nullptr)
        return;
    // The picture is not normalised, because resizing or packing would work on the caller's
    // pixels.
    zt_tbitmap* bitmap = zt_bitmap_newrecord(name != nullptr ? name : "");
    bitmap->sizex = kReferenceSide;
    bitmap->sizey = kReferenceSide;
    bitmap->bitpixel = 8;
    bitmap->size = kReferenceSide * kReferenceSide;
    // The pixels are borrowed, not copied: the block needs 65536 bytes, has to outlive the
    // material, and is spared on release by zt_material3d_arrayfreereference.
    bitmap->picture = static_cast<unsigned char*>(pixels);
    zt_bitmap_setallpalette(bitmap, palette);
    material->bitmap = bitmap;
}

void zt_material3d_arrayfree(int32_t* count, zt_tmaterial3d** array)
{
    if (count == nullptr || array == nullptr)
        return;
    // Has to come before the array is freed, since the handles' destructors read and write its
    // records.
    zt_material3d_arraydetach(*count, *array);
    zt_array_freedebug(count, reinterpret_cast<void**>(array), kFile, __LINE__);
    *count = 0;
    *array = nullptr;
}

void zt_material3d_arrayfreereference(int32_t* count, zt_tmaterial3d** array)
{
    if (count == nullptr || array == nullptr)
        return;
    for (int32_t i = 0; *array != nullptr && i < *count; i++)
        if (zt_tbitmap* bitmap = (*array)[i].bitmap) {
            // Taking the pixels out first makes zt_bitmap_free release the picture record without
            // the caller's block. This is right just for arrays filled by
            // zt_material3d_arrayinsertreference; pictures with their own pixels would lose them
            // unfreed.
            bitmap->picture = nullptr;
            zt_bitmap_free(bitmap);
            (*array)[i].bitmap = nullptr;
        }
    zt_material3d_arrayfree(count, array);
}

// ---------------------------------------------------------------------------------------------
// Back ends

int zt_material3d_render3dloadmaterial(int32_t count, zt_tmaterial3d* array)
{
    // The global keeps the array's address, not a copy, so the array must not move or be freed
    // before it is unloaded. It is set before the back end is called and whatever the back end
    // answers.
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
    // Forgotten after the back end has finished, so the entry is still there while it unloads.
    ptr_teng3d.nbloadedmaterial = 0;
    ptr_teng3d.loadedmaterial = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Property dialog

void zt_material3d_edit(zt_tmaterial3d* material)
{
    if (material == nullptr)
        return;
    zt_twbwindow* window = zt_winbox_dialogcreate("Material property", 200, 88, -1, -1);
    if (window == nullptr)
        return;
    // The dialog works on copies, in the field order of tdialog. Compression is shown as a
    // positive choice through its getter, although the material's flag is a negative one.
    tdialog d = {material->animationtype,
                 material->animationspeed,
                 material->blocksizex,
                 material->blocksizey,
                 zt_material3d_getmipmap(material),
                 zt_material3d_isdynamic(material),
                 zt_material3d_getfiltering(material),
                 zt_material3d_getcompression(material)};
    createcontrols(window, d);
    dialogloop(window, material);
    // The window goes while d still exists, because its controls hold addresses inside d. The
    // values are stored afterwards.
    zt_winbox_windowkill(window);
    storedialog(material, d);
}

// ---------------------------------------------------------------------------------------------
// Handle class

zt_material3d::zt_material3d(zt_tmaterial3d* material) : handle(material)
{
    // Registers the object in the record, so that freeing the record deletes it. A handle
    // registered earlier is replaced, not deleted; arraygetmaterial avoids this by looking for one
    // first.
    zt_material3d_setparentclass(material, this, &zt_material3d::deleteclass);
}

// A handle deleted by its user no longer answers for the record, which would otherwise delete
// it a second time when it is freed.
zt_material3d::~zt_material3d()
{
    // The comparison leaves the record alone when another handle has taken this one's place.
    if (zt_material3d_getparentclass(handle) == this)
        zt_material3d_setparentclass(handle, nullptr, nullptr);
}

// Being noexcept, a null result makes the new expression yield null without running the
// constructor.
void* zt_material3d::operator new(size_t size) noexcept
{
    return zt_mem_clearallocdebug(static_cast<unsigned int>(size), kFile, __LINE__);
}

// Gives the memory back to the allocator that operator new took it from; the two have to stay a
// pair.
void zt_material3d::operator delete(void* wrapper)
{
    if (wrapper != nullptr)
        zt_mem_deallocdebug(wrapper, kFile, __LINE__);
}

// Has the plain signature the record's callback needs. The delete runs the destructor, which
// unregisters the handle, and then the class's operator delete.
void zt_material3d::deleteclass(void* wrapper) { delete static_cast<zt_material3d*>(wrapper); }

namespace {
// The picture's existing handle, else a new one; null for null.
zt_bitmap* bitmaphandle(zt_tbitmap* bitmap)
{
    if (bitmap == nullptr)
        return nullptr;
    // Reuses the registered object, so that a picture is not given a second handle. The cast takes
    // for granted that the registered object is a zt_bitmap.
    if (void* existing = zt_bitmap_getparentclass(bitmap))
        return static_cast<zt_bitmap*>(existing);
    return new zt_bitmap(bitmap);
}
} // namespace

zt_bitmap* zt_material3d::getbitmap() const { return bitmaphandle(zt_material3d_getbitmap(handle)); }

void zt_material3d::getcachedtextureinfo(int* alpha, int* size) const
{
    zt_material3d_getcachedtextureinfo(handle, alpha, size);
}

zt_bitmap* zt_material3d::getcachedtexture(int type, int size) const
{
    return bitmaphandle(zt_material3d_getcachedtexture(handle, type, size));
}

void zt_material3d::setcachedtexturedirectory(const char* path) { zt_material3d_setcachedtexturedirectory(path); }

void zt_material3d::setcachedtexturedirectorymask(int type, int on)
{
    zt_material3d_setcachedtexturedirectorymask(type, on);
}

zt_material3d* zt_material3d::arraygetmaterial(int32_t count, zt_tmaterial3d* array, int32_t index)
{
    zt_tmaterial3d* material = zt_material3d_arraygetmaterial(count, array, index);
    if (material == nullptr)
        return nullptr;
    // Asking again for the same record gives the same object until the array is detached. The
    // record holds the handle and deletes it then, so the caller need not.
    if (material->wrapper != nullptr)
        return static_cast<zt_material3d*>(material->wrapper);
    return new zt_material3d(material);
}
