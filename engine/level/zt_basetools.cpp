// Level bases: giving a base another world, its packed compiled scripts, and the preparation
// tools of the level editor (texture import, animation thinning, texture shrinking and colour
// reduction, render geometry).
#include <string>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapcrunch.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/image/zt_bitmapreduce.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
// The bar runs from 0 to this value, which stands for a finished pass.
constexpr int kProgressFull = 256;
constexpr uint32_t kSceneStatic = 2;
// Holds the bit of kSceneStatic and one more (2 + 4), so a scene gets one of the two values, never
// a combination of them.
constexpr uint32_t kSceneWelded = 6;
constexpr uint32_t kSceneDynamic = 8;

// One progress window over the items of a pass: the bar moves only when its value changes.
class tpass
{
public:
    // The title is kept as a pointer, so it must outlive the pass; the callers use literals. The
    // value starts at -1, which no step yields, so that even the first item, at 0, draws the bar.
    tpass(const char* title, int32_t count) : mTitle(title), mCount(count), mWindow(nullptr), mValue(-1)
    {
        zt_winbox_printconsol("");
        zt_winbox_printconsol(title);
        mWindow = zt_winbox_installprogress(-1, -1);
    }
    // Steps count items from 0 and so stay below the full value; the bar is filled here before its
    // window goes.
    ~tpass()
    {
        zt_winbox_progress(mWindow, mTitle, 0, kProgressFull);
        zt_winbox_uninstallprogress(mWindow);
    }
    // A copy would uninstall the same window a second time.
    tpass(const tpass&) = delete;
    tpass& operator=(const tpass&) = delete;
    void step(int32_t item)
    {
        // Item 3 of 8 gives 256 * 3 / 8 = 96. The product is taken in 64 bits because it would
        // leave 32 bits from item 8388608 on. The count must not be 0, which holds because steps
        // are made only inside loops over the items.
        const int value = static_cast<int>(static_cast<int64_t>(kProgressFull) * item / mCount);
        // With 1000 items, items 0 to 3 all give 0 and item 4 gives 1, so the window is redrawn
        // once for the first four.
        if (value != mValue)
            zt_winbox_progress(mWindow, mTitle, 0, value);
        mValue = value;
    }

private:
    const char* mTitle;
    int32_t mCount;
    zt_twbwindow* mWindow;
    int mValue;
};

void printjoined(const char* head, const std::string& tail) { zt_winbox_printconsol((head + tail).c_str()); }

// The picture file of a material's picture in the directory ("" looks it up by its bare name).
std::string picturepath(const char* directory, const zt_tmaterial3d* material)
{
    const zt_tbitmap* bitmap = zt_material3d_getbitmap(material);
    std::string path = directory;
    if (!path.empty())
        path += '/';
    // Directory "tex" and picture "wall" give "tex/wall". A material without a picture adds an
    // empty name, leaving just the directory part.
    return path + (bitmap != nullptr ? bitmap->name : "");
}

// World materials keep their picture record and take the new pixels.
void importworldtexture(zt_tmaterial3d* material, const char* directory)
{
    const std::string path = picturepath(directory, material);
    printjoined("Importing texture: ", path);
    zt_tbitmap* loaded = zt_bitmap_loadall(path.c_str());
    // A missing file is only reported: the material keeps its picture and the pass goes on with
    // the next one.
    if (loaded == nullptr) {
        printjoined("Warning, file not found: ", path);
        return;
    }
    // The pixels go into the existing record, so pointers to it stay valid; the loaded picture is
    // then only a source and is freed.
    zt_bitmap_merge(zt_material3d_getbitmap(material), loaded);
    zt_bitmap_free(loaded);
    zt_material3d_check(material);
}

// Base materials take the loaded picture in place of their own.
void importbasetexture(zt_tmaterial3d* material, const char* directory)
{
    const std::string path = picturepath(directory, material);
    zt_tbitmap* loaded = zt_bitmap_loadall(path.c_str());
    if (loaded == nullptr) {
        printjoined("Warning, file not found: ", path);
        return;
    }
    // The old picture is released only once the new one has loaded, so a missing file leaves the
    // material as it was.
    zt_bitmap_free(zt_material3d_getbitmap(material));
    zt_material3d_setbitmap(material, loaded);
    printjoined("Imported texture: ", path);
}

void reducecolours(zt_tbitmap* bitmap, int colours)
{
    const bool dither = zt_field_getnamedkeyint(zt_sys_getfield(), "quindral_dithering", 0) != 0;
    // The copy must be taken before the colours are limited, since dithering needs the unreduced
    // pixels to compare with. Without dithering no copy is made.
    zt_tbitmap* reference = dither ? zt_bitmap_copy(bitmap) : nullptr;
    zt_bitmap_limitcolor(bitmap, colours);
    if (reference != nullptr) {
        zt_bitmap_dither(bitmap, reference);
        zt_bitmap_free(reference);
    }
}

void optimizetexture(zt_tmaterial3d* material, int32_t maxsize, int32_t colours)
{
    zt_tbitmap* bitmap = zt_material3d_getbitmap(material);
    if (bitmap == nullptr)
        return;
    zt_winbox_printconsol(bitmap->name);
    zt_bitmap_crunch(bitmap, 0);
    if (bitmap->sizex > maxsize)
        zt_bitmap_changesize(bitmap, maxsize, maxsize);
    // A limit of 256 or more leaves the colours alone.
    if (colours < 256)
        reducecolours(bitmap, colours);
    zt_material3d_check(material);
}

// Thins every animation of the skin long enough to be thinned; true when one was.
bool optimizeskin(zt_tskin* skin, int32_t minimum)
{
    bool optimized = false;
    for (int32_t a = 0; a < zt_skin_getnbanim(skin); a++) {
        const int32_t size = zt_skin_getanimsize(skin, a);
        // The larger of 2 and minimum is the bar to pass: with a minimum of 10, 11 frames are
        // thinned and 10 are only reported; with a minimum of 0, at least 3 frames are needed.
        if (size > 2 && size > minimum) {
            zt_skin_optimizeanim(skin, a);
            optimized = true;
            continue;
        }
        printjoined("Warning, invalid animation optimization found: ", std::to_string(a));
    }
    return optimized;
}

// Half as many frames play at half the speed, so the animations keep their length in time.
void halvespeeds(zt_tskin* skin)
{
    for (zt_tscn3d* scene : skin->scn3d)
        if (scene != nullptr) {
            // The shift rounds odd speeds down, so 5 becomes 2. Speeds belong to the scene, so
            // each one present in the skin has to be changed.
            zt_scn3d_setcameraspeed(scene, zt_scn3d_getcameraspeed(scene) >> 1);
            zt_scn3d_setquaternspeed(scene, zt_scn3d_getquaternspeed(scene) >> 1);
            zt_scn3d_setmorphspeed(scene, zt_scn3d_getmorphspeed(scene) >> 1);
        }
}

void generatescenegeom(const zt_tmodel& model, const zt_tskin* skin, int32_t lod, int32_t mode)
{
    zt_tscn3d* scene = skin->scn3d[lod];
    if (scene == nullptr)
        return;
    // The order matters: the old geometry goes first, then the flag is set and the scene checked,
    // and only then is the new geometry built from the scene in that state.
    zt_geom_free(zt_scn3d_getgeom(scene));
    zt_scn3d_setflag(scene, zt_base_skinsceneflag(model, skin, lod, true));
    zt_scn3d_checkgeom(scene);
    zt_scn3d_setgeom(scene, zt_geom_new(scene, mode));
}
} // namespace

// Plain geometry needs the caller's leave, no welds at this level of detail, and neither model
// flag. The results are 2 for a plain scene, 6 for a welded one and 14 (6 + 8) for a dynamic one;
// 10 cannot occur, as a dynamic model is never plain.
uint32_t zt_base_skinsceneflag(const zt_tmodel& model, const zt_tskin* skin, int32_t lod, bool plainallowed)
{
    const bool dynamic = (model.flag & ZT_MODEL_FLAGDYNAMICGEOM) != 0;
    const bool plain =
        plainallowed && skin->nbweld[lod] == 0 && !dynamic && (model.flag & ZT_MODEL_FLAGNOSTATICGEOM) == 0;
    return (plain ? kSceneStatic : kSceneWelded) | (dynamic ? kSceneDynamic : 0);
}

// The base takes over the world and frees its former one. Passing the world it already has does
// nothing, as otherwise that world would be freed and then kept.
void zt_base_insertworld3d(zt_tbase* base, zt_tworld3d* world)
{
    if (base == nullptr || world == nullptr || world == base->world3d)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    // Skin scenes hold materials of their world: copies are made before the old world goes, then
    // matched against the new one.
    for (int32_t m = 0; m < base->nbmodel; m++) {
        zt_tmodel& model = base->model[m];
        zt_tskin* copy = zt_skin_copy(model.skin);
        // Freeing a skin takes the world it belongs to, so this has to happen while the old world
        // still exists.
        zt_skin_free(base->world3d, model.skin);
        model.skin = copy;
    }
    // The back pointer is cleared only if it names this base; a world claimed by another owner
    // keeps its own.
    if (base->world3d != nullptr && zt_world3d_getuserptr(base->world3d) == base)
        zt_world3d_setuserptr(base->world3d, nullptr);
    zt_world3d_free(base->world3d);
    base->world3d = world;
    zt_world3d_setuserptr(world, base);
    // A second loop is needed because the copies can be matched only after the new world is in
    // place.
    for (int32_t m = 0; m < base->nbmodel; m++)
        if (const zt_tskin* skin = base->model[m].skin)
            for (zt_tscn3d* scene : skin->scn3d)
                if (scene != nullptr)
                    zt_world3d_updatescn3d(world, scene);
}

// Either out-pointer may be null when its value is not wanted. The data is the base's own pointer,
// not a copy, and a null base leaves both outputs untouched.
void zt_base_getvez(zt_tbase* base, int32_t* size, void** data)
{
    if (base == nullptr)
        return;
    if (size != nullptr)
        *size = base->vezsize;
    if (data != nullptr)
        *data = base->vez;
}

void zt_base_setvez(zt_tbase* base, int32_t size, void* data)
{
    if (base == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    base->vezsize = size;
    // The pointer itself is stored, so the data must stay valid for as long as the base holds it.
    base->vez = static_cast<uint8_t*>(data);
}

void zt_base_importtexture(zt_tbase* base, const char* directory)
{
    if (base == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    // A null directory counts as the empty one: pictures are then looked up by their bare names.
    if (directory == nullptr)
        directory = "";
    {
        const int32_t count = zt_world3d_getnbmaterial3d(base->world3d);
        // The inner block ends this pass, and with it its progress window, before the one for the
        // base textures opens.
        tpass pass("Importing world3d textures...", count);
        for (int32_t i = 0; i < count; i++) {
            pass.step(i);
            importworldtexture(zt_world3d_getindexedmaterial3d(base->world3d, i), directory);
        }
    }
    tpass pass("Importing base textures...", base->nbbitmap);
    for (int32_t i = 0; i < base->nbbitmap; i++) {
        pass.step(i);
        // The entries of base->bitmap are materials, not bare pictures, which is why they can be
        // given to the texture helpers.
        importbasetexture(base->bitmap[i], directory);
    }
}

void zt_base_optimizeanim(zt_tbase* base, int32_t minimum)
{
    if (base == nullptr)
        return;
    zt_winbox_printconsol("Optimizing model animation...");
    for (int32_t m = 0; m < base->nbmodel; m++) {
        zt_tmodel& model = base->model[m];
        printjoined("Optimizing model animation: ", model.name);
        zt_winbox_showconsol(-1, -1);
        // Speeds are halved once per skin, however many of its animations were thinned, and not at
        // all when none was.
        if (model.skin != nullptr && optimizeskin(model.skin, minimum))
            halvespeeds(model.skin);
    }
    zt_winbox_printconsol("Operation done");
    zt_winbox_consol(-1, -1);
}

void zt_base_optimizetexture(zt_tbase* base, int32_t maxsize, int32_t colours)
{
    if (base == nullptr)
        return;
    zt_base_assertuninstalled(base, __LINE__);
    {
        const int32_t count = zt_world3d_getnbmaterial3d(base->world3d);
        tpass pass("Optimizing world3d textures...", count);
        for (int32_t i = 0; i < count; i++) {
            pass.step(i);
            // World and base materials go through the same helper with the same limits; those
            // without a picture are passed over there.
            optimizetexture(zt_world3d_getindexedmaterial3d(base->world3d, i), maxsize, colours);
        }
    }
    tpass pass("Optimizing base textures...", base->nbbitmap);
    for (int32_t i = 0; i < base->nbbitmap; i++) {
        pass.step(i);
        optimizetexture(base->bitmap[i], maxsize, colours);
    }
}

void zt_base_generategeom(zt_tbase* base, int32_t mode)
{
    if (base == nullptr)
        return;
    // The world's geometry is generated first, then that of the models' scenes, both with the same
    // mode. Models without a skin are skipped here, empty levels of detail in generatescenegeom.
    zt_world3d_generategeom(base->world3d, mode);
    for (int32_t m = 0; m < base->nbmodel; m++)
        if (const zt_tskin* skin = base->model[m].skin)
            for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++)
                generatescenegeom(base->model[m], skin, lod, mode);
}
