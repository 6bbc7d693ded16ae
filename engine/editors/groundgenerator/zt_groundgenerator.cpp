// The ground generator's state, its setters and its GRND chunk.
#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"

#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/image/zt_bitmaptransform.hpp"

namespace {

zt_tgroundgenerator state;

constexpr int kSmallest = 16;
constexpr int kLargest = 1024;
// Ground pictures hold this many pixels per height-map pixel in each direction.
constexpr int kGroundScale = 32;

// The first power of two from 16 to 1024 not below size (1024 for larger sizes).
int fittedsize(int size)
{
    int fitted = kSmallest;
    while (fitted < size && fitted < kLargest)
        fitted *= 2;
    return fitted;
}

// Stores bitmap in the slot, rescaled to scale times the height map's size; nothing is stored
// while there is no height map. A null bitmap clears the slot.
void fit(zt_tbitmap** slot, zt_tbitmap* bitmap, int scale)
{
    if (bitmap == nullptr) {
        *slot = nullptr;
        return;
    }
    if (state.height == nullptr)
        return;
    zt_bitmap_changesize(bitmap, zt_bitmap_getsizex(state.height) * scale, zt_bitmap_getsizey(state.height) * scale);
    *slot = bitmap;
}

// The picture chunks in file order, with the state's slots.
struct picturechunck
{
    const char* tag;
    zt_tbitmap* zt_tgroundgenerator::*slot;
};
constexpr picturechunck kPictures[] = {{"BHGH", &zt_tgroundgenerator::height},
                                       {"BGRD", &zt_tgroundgenerator::ground},
                                       {"BHCL", &zt_tgroundgenerator::heightceiling},
                                       {"BGCL", &zt_tgroundgenerator::groundceiling}};

// The flags of a FLAG chunk that holds them; a shorter one keeps the old flags.
void readflags(int handle, int limit)
{
    if (!zt_filechunck_openchild(handle, limit, "FLAG"))
        return;
    int value = 0;
    if (zt_filechunck_getleft(handle) >= 4) {
        zt_filechunck_readint(handle, &value);
        state.flags = static_cast<uint32_t>(value);
    }
    zt_filechunck_close(handle);
}

} // namespace

zt_tgroundgenerator* const ptr_tgroundgenerator = &state;

void zt_groundgenerator_install() { state = zt_tgroundgenerator{}; }

void zt_groundgenerator_uninstall() { state = zt_tgroundgenerator{}; }

void zt_groundgenerator_free()
{
    for (const picturechunck& picture : kPictures) {
        zt_bitmap_free(state.*picture.slot);
        state.*picture.slot = nullptr;
    }
}

void zt_groundgenerator_setbitmapheight(zt_tbitmap* bitmap)
{
    if (bitmap != nullptr)
        zt_bitmap_changesize(bitmap, fittedsize(zt_bitmap_getsizex(bitmap)), fittedsize(zt_bitmap_getsizey(bitmap)));
    state.height = bitmap;
    zt_groundgenerator_setbitmapground(state.ground);
}

void zt_groundgenerator_setbitmapground(zt_tbitmap* bitmap) { fit(&state.ground, bitmap, kGroundScale); }

void zt_groundgenerator_setbitmapheightceiling(zt_tbitmap* bitmap) { fit(&state.heightceiling, bitmap, 1); }

void zt_groundgenerator_setbitmapgroundceiling(zt_tbitmap* bitmap) { fit(&state.groundceiling, bitmap, kGroundScale); }

void zt_groundgenerator_savechunck(int handle)
{
    zt_filechunck_openwrite(handle, "GRND");
    zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
    zt_filechunck_writeintchunck(handle, "FLAG", static_cast<int>(state.flags));
    for (const picturechunck& picture : kPictures) {
        zt_tbitmap* bitmap = state.*picture.slot;
        zt_filechunck_openwrite(handle, picture.tag);
        if (bitmap != nullptr)
            zt_bitmap_crunch(bitmap, zt_sys_getpack());
        zt_bitmap_savechunck(bitmap, handle);
        zt_filechunck_close(handle);
    }
    zt_filechunck_close(handle);
}

void zt_groundgenerator_loadchunck(int handle, int limit, int offset)
{
    if (!zt_filechunck_openchild(handle, limit, "GRND", offset)) {
        zt_winbox_printcolorconsol("zt_groundgenerator_loadchunck() error: [GRND] not found!",
                                   static_cast<int>(zt_bitmap_pixelconvert24to16(128, 0, 0)));
        return;
    }
    zt_groundgenerator_free();
    readflags(handle, limit);
    for (const picturechunck& picture : kPictures) {
        if (!zt_filechunck_openchild(handle, limit, picture.tag))
            continue;
        state.*picture.slot = zt_bitmap_loadchunck(handle, limit, 0);
        zt_filechunck_close(handle);
    }
    zt_filechunck_close(handle);
}

void zt_groundgenerator_load(const char* name)
{
    const int size = zt_file_getsize(name);
    if (size == 0)
        return;
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return;
    zt_groundgenerator_loadchunck(handle, size, 0);
    zt_file_close(handle);
}

int zt_groundgenerator_save(const char* name) { return zt_filechunck_savefile(name, zt_groundgenerator_savechunck); }
