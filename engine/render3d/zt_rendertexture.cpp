/*
 * Gives each loaded material a software texture and copies the back buffer into pixel arrays or
 * textures. Loading picks a texel format, fetches the cached picture, resizes it and hangs it on
 * the material's handle3d; the span routines get it back through a lookup that checks it first.
 * The handle owns both record and picture until unloading. Loading overwrites handles without
 * freeing them, so unload before loading the same materials again.
 */
#include "engine/render3d/zt_rendertexture.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_material3dcache.hpp"
#include "engine/image/zt_material3drecord.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_rendersoft.hpp"

namespace {
constexpr const char kFile[] = "zt_rendertexture.cpp";
constexpr int kSmall = 256;
constexpr int kLarge = 512;

int sideof(int32_t kind) { return kind == ZT_RENDER_TEXTURE8 ? kSmall : kLarge; }

void convert(zt_tmaterial3d* material, int32_t kind, int size)
{
    zt_tbitmap* picture = zt_material3d_getcachedtexture(material, kind, size);
    zt_bitmap_changesize(picture, sideof(kind), sideof(kind));
    auto* texture = static_cast<zt_trendertexture*>(zt_mem_allocdebug(sizeof(zt_trendertexture), kFile, __LINE__));
    // Without a record nothing would own the picture, so it is freed here.
    if (texture == nullptr) {
        zt_bitmap_free(picture);
        return;
    }
    *texture = {kind, picture};
    material->handle3d = texture;
}

// The 8-bit path serves the whole array when its first material is compressed and not
// dynamic, outside high quality.
bool palettized(const zt_tmaterial3d* first)
{
    // Reads the flag copy that zt_render_loadmaterial refreshes, so it must run after that.
    return (zt_render_eng3dflag & ZT_ENG3D_HIGHQUALITY) == 0 && zt_material3d_isdynamic(first) == 0 &&
           zt_material3d_getcompression(first) != 0;
}
} // namespace

const zt_trendertexture* zt_render_gettexture(const zt_tmaterial3d* material)
{
    if (material == nullptr || material->handle3d == nullptr)
        return nullptr;
    const auto* texture = static_cast<const zt_trendertexture*>(material->handle3d);
    const zt_tbitmap* picture = texture->picture;
    // convert stores its picture unchecked, so this is where depth, size and pixels are verified
    // before anyone reads texels.
    if (picture == nullptr || picture->crunch != 0 || picture->picture == nullptr)
        return nullptr;
    const int side = sideof(texture->kind);
    const int bits = texture->kind == ZT_RENDER_TEXTURE8 ? 8 : 16;
    if (picture->sizex != side || picture->sizey != side || picture->bitpixel != bits)
        return nullptr;
    if (texture->kind == ZT_RENDER_TEXTURE8 && picture->palette == nullptr)
        return nullptr;
    return texture;
}

int zt_render_loadmaterial(int32_t count, zt_tmaterial3d* materials)
{
    // Refreshed before the early returns, so even a call without materials updates the flags.
    zt_render_eng3dflag = zt_eng3d_getflag();
    if (materials == nullptr || count < 1)
        return 0;
    if (zt_render_eng3dflag & ZT_ENG3D_WIREFRAME) {
        for (int32_t i = 0; i < count; i++)
            materials[i].handle3d = nullptr;
        return 0;
    }
    const bool small = palettized(&materials[0]);
    for (int32_t i = 0; i < count; i++) {
        zt_tmaterial3d* material = &materials[i];
        int alpha = 0;
        int size = 0;
        zt_material3d_getcachedtextureinfo(material, &alpha, &size);
        // The 8-bit choice wins over alpha: in a small array a material with alpha still gets kind
        // 0; otherwise alpha 0 gives kind 3 and any other value kind 4.
        const int32_t kind = small ? ZT_RENDER_TEXTURE8 : alpha != 0 ? ZT_RENDER_TEXTURE12 : ZT_RENDER_TEXTURE16;
        convert(material, kind, size);
        // Shrinks the source bitmap only after convert has made its texture.
        if ((zt_render_eng3dflag & ZT_ENG3D_FREEPICTURE) != 0 && material->bitmap != nullptr)
            zt_bitmap_setsize(material->bitmap, 1, 1);
    }
    return 0;
}

// Every texture is freed and its handle cleared, whatever the last load's wireframe flag: a
// handle left behind would point at freed memory.
int zt_render_unloadmaterial(int32_t count, zt_tmaterial3d* materials)
{
    if (materials == nullptr)
        return 0;
    for (int32_t i = 0; i < count; i++) {
        auto* texture = static_cast<zt_trendertexture*>(materials[i].handle3d);
        if (texture == nullptr)
            continue;
        // The picture goes first, as its only pointer here is inside the record freed next.
        zt_bitmap_free(texture->picture);
        zt_mem_deallocdebug(texture, kFile, __LINE__);
        materials[i].handle3d = nullptr;
    }
    return 0;
}

void zt_render_updatematerial(zt_tmaterial3d*) {}

void zt_render_screencapture(void* pixels, int32_t width, int32_t height)
{
    const auto& e = ptr_teng3d;
    const int32_t screenwidth = static_cast<int32_t>(e.screenwidth);
    const int32_t screenheight = static_cast<int32_t>(e.screenheight);
    if (pixels == nullptr || e.screenbuffer == nullptr || width < 1 || height < 1 || screenwidth < 1 ||
        screenheight < 1)
        return;
    // Flipping the buffer onto itself would read back rows already overwritten, so it is left as
    // it is.
    if (pixels == e.screenbuffer && width == screenwidth && height == screenheight)
        return;
    // Steps are 16.16 fixed point, rounded down so that the last sample stays inside the screen.
    // From 640 columns to 512 the step is 81920 (1.25), and column 511 reads source column 638.
    const uint32_t stepx = (static_cast<uint32_t>(screenwidth) << 16) / static_cast<uint32_t>(width);
    const uint32_t stepy = (static_cast<uint32_t>(screenheight) << 16) / static_cast<uint32_t>(height);
    auto* out = static_cast<uint16_t*>(pixels);
    uint32_t fy = 0;
    for (int32_t j = 0; j < height; j++, fy += stepy) {
        // Output row 0 takes the bottom screen row. From 480 rows to 512 the step is 0.9375, so
        // row 511 reads screen row 0.
        const uint16_t* source = e.screenbuffer + static_cast<size_t>(screenheight - 1 - (fy >> 16)) * screenwidth;
        uint32_t fx = 0;
        for (int32_t i = 0; i < width; i++, fx += stepx)
            out[static_cast<size_t>(j) * width + i] = source[fx >> 16];
    }
}

void zt_render_screentomaterial(zt_tmaterial3d* material)
{
    if (zt_material3d_isdynamic(material) == 0 || (zt_eng3d_getflag() & ZT_ENG3D_HIGHQUALITY) == 0)
        return;
    const zt_trendertexture* texture = zt_render_gettexture(material);
    // Pixels are copied as raw 16-bit values: an 8-bit picture would be overrun and an ARGB4444
    // one misread.
    if (texture == nullptr || texture->kind != ZT_RENDER_TEXTURE16)
        return;
    zt_render_screencapture(texture->picture->picture, texture->picture->sizex, texture->picture->sizey);
}
