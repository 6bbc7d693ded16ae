#include "engine/render3d/zt_renderzbuffer.hpp"

#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/render3d/zt_eng3d.hpp"

namespace {
constexpr const char kFile[] = "zt_renderzbuffer.cpp";

// Pixels the buffer holds, fixed at install.
uint32_t g_size = 0;

// The depths of a span's tested columns: the buffer's row, the depth at the first tested column
// and the step from one column to the next.
struct tdepths
{
    uint32_t* entry;
    float depth;
    float step;
};
// The depths of the pixels xa .. xb of row y running from 512 / wa to 512 / wb, from the column
// first on; false without a depth buffer or when first > last.
bool spandepths(int32_t xa, int32_t xb, int32_t first, int32_t last, int32_t y, float wa, float wb, tdepths* depths)
{
    if (zt_render_zbuffer == nullptr || ptr_trenderzbufscan == nullptr || first > last)
        return false;
    const float n = static_cast<float>(static_cast<int64_t>(xb) - xa + 1);
    const float start = 512.0f / wa;
    depths->step = (512.0f / wb - start) / n;
    depths->depth = first == xa ? start : start + depths->step * static_cast<float>(static_cast<int64_t>(first) - xa);
    depths->entry = zt_render_zbuffer + static_cast<size_t>(y) * ptr_teng3d.screenwidth;
    return true;
}

template <bool Write>
int32_t test(int32_t xa, int32_t xb, int32_t first, int32_t last, int32_t y, float wa, float wb)
{
    tdepths d;
    if (!spandepths(xa, xb, first, last, y, wa, wb, &d))
        return 0;
    // Held in registers: the depths are a chain of additions.
    uint32_t* entry = d.entry;
    float depth = d.depth;
    const float step = d.step;
    int32_t runs = 0;
    int32_t open = -1;
    for (int32_t x = first; x <= last; x++) {
        const uint32_t value = zt_render_depth(depth);
        depth += step;
        if (value <= entry[x]) {
            if (Write)
                entry[x] = value;
            if (open < 0)
                open = x;
            continue;
        }
        if (open >= 0)
            ptr_trenderzbufscan[runs++] = {open, x - 1};
        open = -1;
    }
    if (open >= 0)
        ptr_trenderzbufscan[runs++] = {open, last};
    return runs;
}
} // namespace

uint32_t* zt_render_zbuffer = nullptr;
zt_trenderzbufscan* ptr_trenderzbufscan = nullptr;

void zt_render_zbufferinstall()
{
    zt_render_zbufferuninstall();
    const auto& e = ptr_teng3d;
    if (e.flag & ZT_ENG3D_HARDWARE)
        return;
    const int32_t width = zt_screen_getsizex();
    const int32_t height = zt_screen_getsizey();
    if (width < 1 || height < 1)
        return;
    // Room for every run of a screen row, whatever rectangle is set later.
    ptr_trenderzbufscan = static_cast<zt_trenderzbufscan*>(
        zt_mem_allocdebug(static_cast<unsigned int>(width) * sizeof(zt_trenderzbufscan), kFile, __LINE__));
    g_size = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
    zt_render_zbuffer = static_cast<uint32_t*>(zt_mem_allocdebug(g_size * 4, kFile, __LINE__));
    zt_render_zbufferreset();
}

void zt_render_zbufferuninstall()
{
    if (ptr_trenderzbufscan != nullptr)
        zt_mem_deallocdebug(ptr_trenderzbufscan, kFile, __LINE__);
    if (zt_render_zbuffer != nullptr)
        zt_mem_deallocdebug(zt_render_zbuffer, kFile, __LINE__);
    zt_render_zbufferclear();
}

// The whole buffer as allocated, whatever the screen size is now.
void zt_render_zbufferreset()
{
    if (zt_render_zbuffer != nullptr)
        zt_dsp_fill(zt_render_zbuffer, 0xFF, static_cast<int>(g_size * 4));
}

void zt_render_zbufferclear()
{
    zt_render_zbuffer = nullptr;
    ptr_trenderzbufscan = nullptr;
    g_size = 0;
}

int32_t zt_render_zbufferspan(int32_t xa, int32_t xb, int32_t first, int32_t last, int32_t y, float wa, float wb)
{
    return test<true>(xa, xb, first, last, y, wa, wb);
}

int32_t zt_render_zbufferspanreadonly(int32_t xa, int32_t xb, int32_t first, int32_t last, int32_t y, float wa,
                                      float wb)
{
    return test<false>(xa, xb, first, last, y, wa, wb);
}
