// Fixtures of the pipeline's and the software renderer's tests: a small 16-bit screen, the
// pipeline installed on it with the software back end, room for textures in the engine heap,
// and a recorder that stands in for the back end's table to see what the frame cycle sends.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/zt_mem.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/render3d/zt_rendersoft.hpp"
#include "engine/render3d/zt_renderspan.hpp"
#include "engine/render3d/zt_rendertexture.hpp"
#include "engine/render3d/zt_renderzbuffer.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "tests/render3d/zt_eng3dtest.hpp"

// What the recorder saw of one face: its shader and vertices.
struct zt_recordedface
{
    void* material;
    int alpha;
    int mode;
    std::vector<zt_trendervertex> vertices;
    int twosided;
};

std::vector<zt_recordedface>& zt_recordedfaces();
// Puts the recorder in the render function table's shader, begin, vertex and end slots.
void zt_recordbackend();
// A 3D frame with the recorder as back end: draw runs between begin3d and end3d, and the faces
// are seen at end3d.
void zt_recordframe(const std::function<void()>& draw);

inline constexpr zt_teng3dmatrix kIdentity = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};

class RenderTest : public Eng3dTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A screen of that size (pixels filled with fill) and the pipeline installed on it.
    void screen(int width, int height, uint16_t fill = 0);
    void install(uint32_t flags = 0, int faces = 256);

public:
    uint16_t pixel(int x, int y) const { return mScreen[static_cast<size_t>(y) * mWidth + x]; }

protected:
    std::vector<uint16_t>& pixels() { return mScreen; }
    // True when no pixel outside the rectangle differs from fill.
    bool untouchedoutside(int xmin, int xmax, int ymin, int ymax, uint16_t fill) const;
    // One face through the software back end's table slots, vertices as the pipeline sends them.
    void face(void* material, int alpha, int mode, const std::vector<zt_trendervertex>& vertices);
    // A material of a picture loaded into the software back end.
    zt_tmaterial3d* material(zt_tbitmap* picture);
    int mWidth = 0;
    int mHeight = 0;

private:
    std::vector<uint16_t> mScreen;
    std::vector<zt_tmaterial3d*> mMaterials;
};
