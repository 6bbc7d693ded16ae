// The console's hardware 3D column on the graphics stand-in, read back from its state and call
// journal: the column's choice, the frame set-up, the render state of the 26 modes, material
// uploads into the tiled texel layouts (one table per uploaded array), dynamic textures, screen
// copies, immediate polygons, render geometry's face lists as display lists over vertex arrays,
// and scenes' geometry loaded, drawn and unloaded through the driver's entry points.
#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/host/host_gx.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_rendertexture.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tests/support/zt_drivertest.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Remembers one array handed out by array(), with its length, so that TearDown can unload its
// textures, free its pictures and then release the memory.
struct materialarray
{
    zt_tmaterial3d* materials;
    int count;
};

class WiiRender : public ZtDriverTest
{
protected:
    // Gives the test an engine field of its own before limit() writes its key there, and turns the
    // hardware column on before the test installs the 3D engine. A test that needs the software
    // renderer has to change the switch itself.
    void SetUp() override
    {
        ZtDriverTest::SetUp();
        zt_sys_setfield(zt_field_new());
        // Well above the largest picture used here (16 x 16), so pictures keep their size unless a
        // test lowers the limit.
        limit("2048");
        zt_lowdriver_sethardware3d(1);
        // Dropped last, so that a journal read later starts with the test's own calls.
        host_gx_clearjournal();
    }

    // Undoes the set-up in reverse. The textures go first, while the engine is still installed and
    // the material array, by whose address the upload is known, still exists; then the pictures,
    // then the array that points to them. The field goes only after the engine is uninstalled.
    void TearDown() override
    {
        // Taken away first, so that nothing in the clean-up below can call back into a test that
        // has finished.
        ptr_tsys.progresscallback = nullptr;
        for (const materialarray& a : mArrays) {
            // Also reached for arrays that were never uploaded or were already unloaded by the
            // test; the driver frees nothing for those, as EachUploadedArrayKeepsItsOwnTable
            // checks.
            zt_lowdriver_render3dunloadmaterial(a.count, a.materials);
            for (int i = 0; i < a.count; i++)
                zt_bitmap_free(a.materials[i].bitmap);
            zt_mem::dealloc(a.materials);
        }
        // The two tests of texel tiling never install the engine, so the uninstall depends on its
        // state.
        if (zt_eng3d_isinstalled() != 0)
            zt_eng3d_uninstall();
        zt_lowdriver_sethardware3d(0);
        zt_field_free(zt_sys_getfield());
        // The pointer is cleared after the free so that the base class's clean-up cannot find a
        // field that is gone.
        zt_sys_setfield(nullptr);
        ZtDriverTest::TearDown();
    }

    // Sets the key render_texturelimit in the current field. The first call, from SetUp, finds no
    // key and inserts it; later calls find it and only change its value, so the field keeps one
    // such key.
    static void limit(const char* value)
    {
        zt_tfield* field = zt_sys_getfield();
        if (zt_field_getnamedkeyvalue(field, "render_texturelimit") == nullptr)
            zt_field_insertkey(field, "render_texturelimit", value, "int1");
        else
            zt_field_setnamedkeyvalue(field, "render_texturelimit", value);
    }

    // An array of count materials without pictures, freed with the test.
    zt_tmaterial3d* array(int count)
    {
        // Cleared memory matters: a material starts with a null picture and a null handle, which
        // the driver and the tests take to mean "no picture" and "not uploaded".
        auto* materials = static_cast<zt_tmaterial3d*>(zt_mem::clearalloc(count * sizeof(zt_tmaterial3d)));
        mArrays.push_back({materials, count});
        return materials;
    }

    // A 32-bit picture (bytes alpha, red, green, blue) whose texel number n = y * size + x has
    // the bytes n, 64 + n, 128 + n, 192 + n (low 8 bits).
    static zt_tbitmap* picture32(int size)
    {
        // Four bytes a texel. The pattern makes the place of a texel readable from its bytes:
        // number 21 holds 21, 85, 149, 213, so a test can tell both which texel and which channel
        // landed at an offset.
        zt_tbitmap* p = zt_bitmap_create("texture", size, size, 32);
        for (int n = 0; n < size * size; n++)
            for (int b = 0; b < 4; b++)
                p->picture[4 * n + b] = static_cast<unsigned char>(64 * b + n);
        return p;
    }

    // The picture as made, without the material module's normalisation (at least 8 x 8,
    // crunched): these tests are on the driver's own layouts and sizes.
    static void setpicture(zt_tmaterial3d* material, zt_tbitmap* picture) { material->bitmap = picture; }

    // A material holding a 32-bit picture without compression: an RGBA8 texture.
    static void rgba8(zt_tmaterial3d* material, int size)
    {
        // The picture must be in place before the upload, which takes the texture's size and
        // texels from it. TearDown frees it through the material.
        setpicture(material, picture32(size));
        zt_material3d_setcompression(material, 0);
    }

    // The handle is an untyped pointer, so the cast holds only for a material that the driver
    // uploaded. It gives null before an upload and after an unload.
    static zt_tlowdrivertexture* entry(zt_tmaterial3d* material)
    {
        return static_cast<zt_tlowdrivertexture*>(zt_material3d_gethandle3d(material));
    }

    // A dynamic material of size x size texels, uploaded: a 16-bit picture gives an RGB565
    // entry, a 32-bit one an RGB5A3 entry. Where the material module hands out no texture of
    // that type, the entry gets the cleared texels its upload allocates.
    zt_tmaterial3d* dynamic(int size, int bits)
    {
        // The material must be marked dynamic before the upload, since the entry's type (10 or 11)
        // is chosen there. The size should be a multiple of 4: the buffer below has size x size x
        // 2 bytes, which is whole 4 x 4 tiles only then.
        zt_tmaterial3d* material = array(1);
        setpicture(material, zt_bitmap_create("dynamic", size, size, bits));
        zt_material3d_setdynamic(material, 1);
        zt_lowdriver_render3dloadmaterial(1, material);
        zt_tlowdrivertexture* e = entry(material);
        if (e->data == nullptr) {
            e->size = size;
            // Graphics hardware reads textures from 32-byte aligned memory. The block belongs to
            // the entry from here on, so the test does not free it.
            e->data = static_cast<unsigned char*>(zt_lowmem_allocaligndebug(size * size * 2, 32, "test", __LINE__));
            std::memset(e->data, 0, size * size * 2);
            // Type 10 gets texture format 4 (RGB565), type 11 format 5 (RGB5A3). Without this the
            // texture object would not point to the new texels.
            host_gx_inittexobj(&e->object, e->data, size, size, e->type == 10 ? 4 : 5, 1, 1, 0);
        }
        return material;
    }

    // Returns a copy, so a list kept in a variable stays as it was when the journal is cleared or
    // grows.
    static std::vector<std::string> journal() { return host_gx_getjournal(); }

    std::vector<materialarray> mArrays;
};

// --- The column's choice.

TEST_F(WiiRender, PipelineTakesTheColumnWithFlag32AndTheDriverSwitch)
{
    struct Case
    {
        // Install flags; 32 asks for the hardware column.
        uint32_t flags;
        int hardware;
        // What the install returns: 0 only where the column was asked for while the driver's
        // switch was off. Without flag 32 the software renderer is what was wanted, so the result
        // is 1 although the switch is on.
        int result;
        bool column;
    } cases[] = {
        {32, 1, 1, true},
        {32, 0, 0, false}, // the host's default: the software renderer
        {0, 1, 1, false},
    };
    for (const Case& c : cases) {
        // Set before the install, because that is when the column is chosen.
        zt_lowdriver_sethardware3d(c.hardware);
        EXPECT_EQ(zt_eng3d_install(c.flags, 100), c.result) << c.flags << " " << c.hardware;
        // The column in use is recognised by the engine's start entry pointing to the driver's own
        // function.
        EXPECT_EQ(ptr_teng3d.render.start == zt_lowdriver_render3dstart, c.column) << c.flags << " " << c.hardware;
        // Each case must install from scratch, or it would look at the column chosen for the case
        // before.
        zt_eng3d_uninstall();
    }
    // A frame through the column: set-up at its start, depth and colour back on at its end.
    zt_lowdriver_sethardware3d(1);
    zt_eng3d_install(32, 100);
    // Leaves out the calls made by the install, so that the lines below belong to this one frame.
    host_gx_clearjournal();
    zt_eng3d_begin3d();
    zt_eng3d_end3d();
    std::vector<std::string> lines = journal();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "setprojection(0)"), lines.end());
    // Stops the test here if the journal is too short; otherwise end() - 3 below would point
    // before its beginning.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"setzmode(1,3,1)", "setzcomploc(1)", "setcolorupdate(1)"}));
}

// --- Frame set-up.

TEST_F(WiiRender, FrameSetUpFollowsTheClippingRectangle)
{
    zt_eng3d_install(32, 100);
    // The edges are inclusive: 10 to 629 is 620 columns and 20 to 499 is 480 lines, the width and
    // height expected of viewport and scissor below. The last value is the far depth.
    zt_eng3d_setclipping(10, 629, 20, 499, 5000);
    zt_eng3d_setfov(2048);
    // Clipping and field of view are only stored by the two calls above; the frame set-up turns
    // them into graphics state, so it has to come after them.
    zt_lowdriver_render3dstart();
    const host_gx_state& s = host_gx_getstate();
    // A quarter turn: cotangent 1; aspect 640 / 528; depth from 16 to 5000.
    EXPECT_FLOAT_EQ(s.projection[1][1], 1.0f);
    // The horizontal scale is the vertical one divided by the aspect: 1 / (640 / 528) = 0.825.
    EXPECT_FLOAT_EQ(s.projection[0][0], 528.0f / 640.0f);
    // Near over the depth range, negated: 16 / (5000 - 16), with the far value given to the
    // clipping.
    EXPECT_FLOAT_EQ(s.projection[2][2], -16.0f / 4984.0f);
    // Takes the divisor of the perspective from minus z, so points in front of the viewer need a
    // negative z; the position matrix below turns z round for that.
    EXPECT_EQ(s.projection[3][2], -1.0f);
    EXPECT_EQ(s.projectiontype, 0);
    EXPECT_EQ(std::vector<float>(s.viewport, s.viewport + 6), (std::vector<float>{10, 20, 620, 480, 0, 1}));
    // Minus 1 stands for a viewport set without field jitter.
    // ScissorScalesToTheEmbeddedFrameBuffer covers the other case.
    EXPECT_EQ(s.viewportfield, -1);
    EXPECT_EQ(std::vector<int>(s.scissor, s.scissor + 4), (std::vector<int>{10, 20, 620, 480}));
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) {
            // Expected is an identity whose y and z rows are negated: the point (1, 2, 3) becomes
            // (1, -2, -3). The fourth column, the translation, never meets r == c and so must be
            // 0.
            const float expected = r != c ? 0.0f : r == 0 ? 1.0f : -1.0f;
            EXPECT_EQ(s.positionmatrix[0][r][c], expected) << r << c;
            // The normal matrix has no translation column, so reading column 3 would leave its
            // row.
            if (c < 3) {
                EXPECT_EQ(s.normalmatrix[0][r][c], expected) << r << c;
            }
        }
    EXPECT_EQ(s.currentmatrix, 0);
    EXPECT_EQ(std::vector<int>(s.zmode, s.zmode + 3), (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(s.zcomploc, 1);
    EXPECT_EQ(s.clipmode, 0);
    // Both sides of a face are drawn by default. Drawing geometry changes this to 1 and has to put
    // 0 back, which the geometry tests below check.
    EXPECT_EQ(s.cullmode, 0);
    EXPECT_EQ(s.zscaleoffset[0], 1.0f);
    // Immediate polygons send their values in the stream itself. Dynamic geometry switches these
    // same attributes to indices and must return them to direct, or the next polygon would be read
    // wrongly.
    for (int attribute : {HOST_GX_VA_POS, HOST_GX_VA_CLR0, HOST_GX_VA_TEX0})
        EXPECT_EQ(s.vtxdesc[attribute], HOST_GX_DIRECT) << attribute;
    EXPECT_EQ(std::vector<int>(s.vtxattrfmt[0][HOST_GX_VA_POS], s.vtxattrfmt[0][HOST_GX_VA_POS] + 3),
              (std::vector<int>{HOST_GX_POS_XYZ, HOST_GX_F32, 0}));
    EXPECT_EQ(std::vector<int>(s.vtxattrfmt[0][HOST_GX_VA_CLR0], s.vtxattrfmt[0][HOST_GX_VA_CLR0] + 3),
              (std::vector<int>{HOST_GX_CLR_RGBA, HOST_GX_RGBA8, 0}));
    EXPECT_EQ(std::vector<int>(s.vtxattrfmt[0][HOST_GX_VA_TEX0], s.vtxattrfmt[0][HOST_GX_VA_TEX0] + 3),
              (std::vector<int>{HOST_GX_TEX_ST, HOST_GX_F32, 0}));
    EXPECT_EQ(std::vector<int>(s.texcoordgen, s.texcoordgen + 6), (std::vector<int>{0, 1, 4, 60, 0, 125}));
    EXPECT_EQ(std::vector<int>(s.chanctrl, s.chanctrl + 7), (std::vector<int>{0, 0, 0, 1, 1, 0, 2}));
    EXPECT_EQ(s.numtexgens, 1);
    EXPECT_EQ(s.numtevstages, 1);
    EXPECT_EQ(s.numchannels, 1);
}

// The scissor works in lines of the embedded frame buffer, which can be fewer than the screen's
// lines, while clipping is given in screen lines. The test halves the buffer and expects only the
// vertical values to change.
TEST_F(WiiRender, ScissorScalesToTheEmbeddedFrameBuffer)
{
    zt_eng3d_install(32, 100);
    // Half of the screen's 528 lines. It is changed after the install and before the frame set-up,
    // which reads it anew for each frame.
    ptr_tlowdriverglobal.rendermode.efbheight = 264;
    zt_eng3d_setclipping(10, 629, 20, 499, 5000);
    zt_lowdriver_render3dstart();
    // A reference to the live state: the later checks read it again after another frame set-up and
    // see the new values.
    const host_gx_state& s = host_gx_getstate();
    // Top 20 x 264 / 528 = 10 and height 480 x 264 / 528 = 240; left edge and width stay 10 and
    // 620.
    EXPECT_EQ(std::vector<int>(s.scissor, s.scissor + 4), (std::vector<int>{10, 10, 620, 240}));
    // The whole screen takes the render mode's buffer as it is.
    zt_eng3d_setclipping(0, 639, 0, 527, 5000);
    zt_lowdriver_render3dstart();
    EXPECT_EQ(std::vector<int>(s.scissor, s.scissor + 4), (std::vector<int>{0, 0, 640, 264}));
    // Field rendering jitters the viewport by the next field.
    ptr_tlowdriverglobal.rendermode.fieldrendering = true;
    zt_lowdriver_render3dstart();
    // The expected field is asked for after the set-up, so both must fall within the same retrace.
    EXPECT_EQ(s.viewportfield, host_vi_getnextfield());
}

// --- Render state per mode.

struct modecase
{
    // The render mode given to the shader call, and the key of the row.
    int mode;
    // Whether the mode writes depth. The depth test itself is on in all rows.
    int write;
    // 1 where depth is compared after texturing instead of before, which goes together with the
    // alpha test.
    int late;
    // Blend type, source factor and destination factor, in the order of the graphics call.
    int blend[3];
    bool alphatest;
    // Untextured modes give the texture stage neither coordinates nor a map.
    bool textured;
};

// The rows follow a pattern worth keeping when a mode is added. Modes that replace the pixel
// (blend type 0) write depth; blending ones only test against it, so that faces behind them can
// still be drawn. Textures start at mode 12, and the two alpha-tested modes, 17 and 24, are the
// only ones with late depth.
const modecase kModes[] = {
    {1, 1, 0, {0, 1, 0}, false, false},  {2, 1, 0, {0, 1, 0}, false, false},  {3, 0, 0, {1, 4, 5}, false, false},
    {4, 0, 0, {1, 1, 1}, false, false},  {5, 0, 0, {3, 1, 1}, false, false},  {6, 0, 0, {1, 2, 2}, false, false},
    {7, 1, 0, {0, 1, 0}, false, false},  {8, 0, 0, {1, 4, 5}, false, false},  {9, 0, 0, {1, 1, 1}, false, false},
    {10, 0, 0, {3, 1, 1}, false, false}, {11, 0, 0, {1, 2, 2}, false, false}, {12, 1, 0, {0, 1, 0}, false, true},
    {13, 0, 0, {1, 4, 5}, false, true},  {14, 0, 0, {1, 1, 1}, false, true},  {15, 0, 0, {3, 1, 1}, false, true},
    {16, 0, 0, {1, 2, 2}, false, true},  {17, 1, 1, {0, 1, 0}, true, true},   {18, 0, 0, {1, 4, 5}, false, true},
    {19, 1, 0, {0, 1, 0}, false, true},  {20, 0, 0, {1, 4, 5}, false, true},  {21, 0, 0, {1, 1, 1}, false, true},
    {22, 0, 0, {3, 1, 1}, false, true},  {23, 0, 0, {1, 2, 2}, false, true},  {24, 1, 1, {0, 1, 0}, true, true},
    {25, 0, 0, {1, 4, 5}, false, true},
};

// Every piece of state a mode sets, at values no mode uses.
void scramblemodestate()
{
    host_gx_setzmode(9, 9, 9);
    host_gx_setzcomploc(9);
    host_gx_setblendmode(9, 9, 9, 9);
    host_gx_setalphacompare(9, 9, 9, 9, 9);
    host_gx_settevorder(9, 9, 9, 9);
    host_gx_settevop(9, 9);
}

// Runs through the table of modes twice per row: once from scrambled state, where a setting the
// mode leaves out would still read 9, and once more with the same mode, where the driver has to
// notice that nothing changed.
TEST_F(WiiRender, EachModeSetsItsStateOnce)
{
    zt_eng3d_install(32, 100);
    for (const modecase& c : kModes) {
        zt_lowdriver_render3dstart();
        // Has to follow the frame set-up, which sets the depth state itself; in the other order it
        // would cover up a mode that forgets to set depth.
        scramblemodestate();
        zt_lowdriver_render3dshader(nullptr, 200, c.mode, 1);
        const host_gx_state& s = host_gx_getstate();
        EXPECT_EQ(std::vector<int>(s.zmode, s.zmode + 3), (std::vector<int>{1, 3, c.write})) << c.mode;
        // With an alpha test, depth must be compared after the texture is read. Otherwise a texel
        // that the test throws away would already have left its depth and hidden what lies behind
        // it.
        EXPECT_EQ(s.zcomploc, c.late ? 0 : 1) << c.mode;
        // The fourth value is the same 15 in all modes, so the table does not list it.
        EXPECT_EQ(std::vector<int>(s.blendmode, s.blendmode + 4),
                  (std::vector<int>{c.blend[0], c.blend[1], c.blend[2], 15}))
            << c.mode;
        // The alpha-tested modes compare against the reference value 128, the middle of the range;
        // the others let any alpha through.
        const std::vector<int> alpha =
            c.alphatest ? std::vector<int>{6, 128, 0, 7, 0} : std::vector<int>{7, 0, 0, 7, 0};
        EXPECT_EQ(std::vector<int>(s.alphacompare, s.alphacompare + 5), alpha) << c.mode;
        // 255 in the first two compared places after the stage means no coordinates and no map.
        const std::vector<int> order = c.textured ? std::vector<int>{0, 0, 0, 4} : std::vector<int>{0, 255, 255, 4};
        EXPECT_EQ(std::vector<int>(s.tevorder, s.tevorder + 4), order) << c.mode;
        EXPECT_EQ(s.tevop[1], c.textured ? 0 : 4) << c.mode;
        EXPECT_EQ(ptr_tlowdriverglobal.render3dmode, c.mode);
        // The same mode and material again: no graphics call at all.
        host_gx_clearjournal();
        // Another alpha on purpose: 100 instead of 200. Alpha travels with the vertices, so a
        // change of it has to be stored without costing a graphics call.
        zt_lowdriver_render3dshader(nullptr, 100, c.mode, 1);
        EXPECT_TRUE(journal().empty()) << c.mode;
        EXPECT_EQ(ptr_tlowdriverglobal.render3dalpha, 100);
    }
}

// Two kinds of mode that leave the graphics state alone but differ in what they do to the current
// mode: 0 becomes the current mode, after which polygons are not drawn, while a number above the
// table leaves the current mode as it was.
TEST_F(WiiRender, NullModeAndModesAbove25SetNothing)
{
    zt_eng3d_install(32, 100);
    zt_tmaterial3d* materials = array(1);
    rgba8(materials, 8);
    zt_lowdriver_render3dloadmaterial(1, materials);
    zt_lowdriver_render3dstart();
    // Makes mode 7 current first, so that the 0 read after the null mode is known to come from
    // that call and not from the frame set-up.
    zt_lowdriver_render3dshader(nullptr, 255, 7, 1);
    host_gx_clearjournal();
    zt_lowdriver_render3dshader(nullptr, 255, 0, 1);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(ptr_tlowdriverglobal.render3dmode, 0);
    // Mode 26 keeps the state and the current mode, but a new material still loads its texture.
    zt_lowdriver_render3dshader(materials, 255, 26, 1);
    // The one call loads map 0 with the 8 x 8 texture in format 6, RGBA8. The material differs
    // from the null one before it, and the texture load depends on that and not on the mode.
    EXPECT_EQ(journal(), (std::vector<std::string>{"loadtexobj(0,8,8,6)"}));
    EXPECT_EQ(ptr_tlowdriverglobal.render3dmode, 0);
}

// In wireframe the driver replaces the asked mode by mode 1 and leaves textures out twice over: no
// upload at load time and no texture load at draw time.
TEST_F(WiiRender, WireframeDrawsEveryFaceAsAnUntexturedOutline)
{
    // Flag 2 asks for wireframe on top of the hardware column.
    zt_eng3d_install(32 | 2, 100);
    zt_tmaterial3d* materials = array(1);
    rgba8(materials, 8);
    zt_lowdriver_render3dloadmaterial(1, materials);
    // Nothing is uploaded in wireframe.
    EXPECT_EQ(zt_material3d_gethandle3d(materials), nullptr);
    zt_lowdriver_render3dstart();
    scramblemodestate();
    // Mode 19 is textured in the table above, so the result shows that the mode was replaced and
    // not merely kept.
    zt_lowdriver_render3dshader(materials, 255, 19, 1);
    EXPECT_EQ(ptr_tlowdriverglobal.render3dmode, 1);
    EXPECT_EQ(host_gx_getstate().tevorder[1], 255);
    // The journal has not been cleared since SetUp, so this covers the upload and the frame set-up
    // as well as the shader call.
    for (const std::string& line : journal())
        EXPECT_EQ(line.find("loadtexobj"), std::string::npos);
}

// --- Texel layouts.

TEST_F(WiiRender, TexelTilesOfEachEntryType)
{
    // RGB565: 4 x 4 tiles of texels copied in the console's byte order; texel (x, y) holds the
    // bytes y, x.
    std::vector<unsigned char> pixels(8 * 8 * 2);
    // Writing the coordinates into the texel itself lets the checks below read from any offset
    // which texel was put there.
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            pixels[(y * 8 + x) * 2] = static_cast<unsigned char>(y);
            pixels[(y * 8 + x) * 2 + 1] = static_cast<unsigned char>(x);
        }
    std::vector<unsigned char> texels(128, 0xEE);
    // The arguments are the entry type, the source with its length in bytes, the side of the
    // square texture and the destination. The result is false when the source is too short.
    ASSERT_TRUE(zt_lowdriver::render3dtiletexture(10, pixels.data(), pixels.size(), 8, texels.data()));
    struct Place
    {
        // Byte offset in the tiled texture: ((y / 4) x 2 + x / 4) x 32 for the tile, plus (y % 4 x
        // 4 + x % 4) x 2 inside it. Texel (7, 7) is in tile 3 at place 15: 96 + 30 = 126.
        int offset;
        int y;
        int x;
    } places[] = {{0, 0, 0}, {2, 0, 1}, {8, 1, 0}, {30, 3, 3}, {32, 0, 4}, {64, 4, 0}, {126, 7, 7}};
    for (const Place& p : places) {
        // The first byte is still y, the second x: this type moves texels without swapping their
        // bytes.
        EXPECT_EQ(texels[p.offset], p.y) << p.offset;
        EXPECT_EQ(texels[p.offset + 1], p.x) << p.offset;
    }

    // RGB5A3: the top three alpha bits move down one place; colour stays.
    const unsigned char argb4444[4 * 4 * 2] = {0xF1, 0x23, 0x11, 0x23, 0x8F, 0xFF, 0x00, 0x00};
    texels.assign(32, 0xEE);
    // The texel 0xF123 has alpha 15; its top three bits are 7, giving 0x7123. Alpha 1 loses its
    // only set bit and becomes 0, and alpha 8 becomes 4. The highest bit ends up clear, which in
    // RGB5A3 marks a texel with three alpha bits and four bits a colour.
    ASSERT_TRUE(zt_lowdriver::render3dtiletexture(11, argb4444, sizeof(argb4444), 4, texels.data()));
    EXPECT_EQ(std::vector<unsigned char>(texels.begin(), texels.begin() + 8),
              (std::vector<unsigned char>{0x71, 0x23, 0x01, 0x23, 0x4F, 0xFF, 0x00, 0x00}));

    // RGBA8: 64-byte tiles, the alpha and red pairs first, then green and blue.
    std::vector<unsigned char> argb(8 * 8 * 4);
    for (int n = 0; n < 64; n++)
        for (int b = 0; b < 4; b++)
            argb[4 * n + b] = static_cast<unsigned char>(64 * b + n);
    texels.assign(256, 0xEE);
    // A tile of 16 texels is split into two halves of 32 bytes. Texel 9 of a tile therefore has
    // alpha and red at byte 18, and green and blue at byte 32 + 18 = 50.
    ASSERT_TRUE(zt_lowdriver::render3dtiletexture(9, argb.data(), argb.size(), 8, texels.data()));
    // Texel (5, 2), number 21, is texel 9 of tile 1; texel (0, 4), number 32, texel 0 of tile 2.
    EXPECT_EQ(std::vector<unsigned char>({texels[64 + 18], texels[64 + 19], texels[96 + 18], texels[96 + 19]}),
              (std::vector<unsigned char>{21, 64 + 21, 128 + 21, 192 + 21}));
    EXPECT_EQ(std::vector<unsigned char>({texels[128], texels[129], texels[160], texels[161]}),
              (std::vector<unsigned char>{32, 96, 160, 224}));

    // CMPR: 8 x 8 tiles of the 4 x 4 blocks top-left, top-right, bottom-left, bottom-right;
    // colours turned to the console's byte order, the 2-bit indices of each row reversed. Block
    // (bx, by) of the 16 x 16 texture has colour 0 = 0xA0 << 8 | by << 4 | bx.
    std::vector<unsigned char> blocks(16 * 8);
    // Lays the source out as compressed pictures are: 4 x 4 blocks of 8 bytes, row after row. Each
    // block carries its own position in the low byte of its first colour, so the new order can be
    // read back.
    for (int by = 0; by < 4; by++)
        for (int bx = 0; bx < 4; bx++) {
            unsigned char* b = &blocks[(by * 4 + bx) * 8];
            const unsigned char block[8] = {static_cast<unsigned char>(by << 4 | bx),
                                            0xA0,
                                            0xC1,
                                            0xB2,
                                            0b11100100,
                                            0b11100100,
                                            0b00000000,
                                            0b01010101};
            std::memcpy(b, block, 8);
        }
    texels.assign(128, 0xEE);
    // The first block's colours arrive low byte first (0x00, 0xA0) and leave high byte first. The
    // index row 11 10 01 00 becomes 00 01 10 11; a row of equal indices looks the same after the
    // reversal.
    ASSERT_TRUE(zt_lowdriver::render3dtiletexture(1, blocks.data(), blocks.size(), 16, texels.data()));
    EXPECT_EQ(std::vector<unsigned char>(texels.begin(), texels.begin() + 8),
              (std::vector<unsigned char>{0xA0, 0x00, 0xB2, 0xC1, 0b00011011, 0b00011011, 0, 0b01010101}));
    struct Block
    {
        // Byte offset of a block after tiling, 8 bytes a block and 32 a tile. Tile 1 starts at 32
        // with block (2, 0), so 0x02 is expected there, and block (2, 1) follows as its third at
        // 48.
        int offset;
        int colour;
    } order[] = {{8, 0x01}, {16, 0x10}, {24, 0x11}, {32, 0x02}, {40, 0x03}, {48, 0x12}, {64, 0x20}, {120, 0x33}};
    // The byte after the start is the low byte of colour 0, which holds by << 4 | bx, once the
    // bytes are swapped.
    for (const Block& b : order)
        EXPECT_EQ(texels[b.offset + 1], b.colour) << b.offset;
}

// Textures whose side is no multiple of the tile are padded to whole tiles. The test also fixes
// how much is written, and that a source that is too short is refused before anything is read or
// written.
TEST_F(WiiRender, TexelsOutsideTheTextureFillWholeTilesWithZero)
{
    // 6 x 6 texels take 2 x 2 tiles; 4 x 4 compressed texels one 8 x 8 tile.
    std::vector<unsigned char> pixels(6 * 6 * 2, 0xFF);
    // Room for 2 x 2 tiles of 32 bytes. The filler 0xEE differs from both the source's 0xFF and
    // the padding's 0, so an unwritten byte would show.
    std::vector<unsigned char> texels(128, 0xEE);
    ASSERT_TRUE(zt_lowdriver::render3dtiletexture(10, pixels.data(), pixels.size(), 6, texels.data()));
    // x = 5 is place 1 of the second tile, the last column the 6 x 6 source reaches; place 2
    // beside it is already padding.
    EXPECT_EQ(texels[32 + 2 * 1], 0xFF); // texel (5, 0)
    EXPECT_EQ(texels[32 + 2 * 2], 0x00); // texel (6, 0)
    // Tile 3 starts at 96; (5, 5) is at row 1, column 1 of it, place 5. Place 15 is (7, 7),
    // outside the source.
    EXPECT_EQ(texels[96 + 2 * 5], 0xFF); // texel (5, 5)
    EXPECT_EQ(texels[96 + 2 * 15], 0x00);
    const unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // One tile of 32 bytes and 8 more behind it, to catch a write past the tile.
    texels.assign(40, 0xEE);
    ASSERT_TRUE(zt_lowdriver::render3dtiletexture(1, block, 8, 4, texels.data()));
    // The first colour, bytes 1 and 2, is stored high byte first, so 2 leads.
    EXPECT_EQ(texels[0], 2);
    // The three blocks of the tile that the 4 x 4 texture does not reach are zero.
    EXPECT_EQ(std::vector<unsigned char>(texels.begin() + 8, texels.begin() + 32), std::vector<unsigned char>(24, 0));
    EXPECT_EQ(texels[32], 0xEE);
    // Too few bytes for the size: nothing is written.
    texels.assign(128, 0xEE);
    // One byte less than the 128 needed. The vector really holds only 72 bytes, so the length
    // check has to come before the first read.
    EXPECT_FALSE(zt_lowdriver::render3dtiletexture(10, pixels.data(), 8 * 8 * 2 - 1, 8, texels.data()));
    // A side of 5 texels needs 2 x 2 blocks, 32 bytes, and only one block of 8 is given.
    EXPECT_FALSE(zt_lowdriver::render3dtiletexture(1, block, 8, 5, texels.data()));
    EXPECT_EQ(texels, std::vector<unsigned char>(128, 0xEE));
}

// --- Uploads.

TEST_F(WiiRender, UploadTilesTheTextureInMem2AndLoadsItWithItsMaterial)
{
    zt_eng3d_install(32, 100);
    zt_tmaterial3d* materials = array(2);
    rgba8(&materials[0], 8);
    // Both materials go up in one call and share one table, with an entry for the second although
    // it has no picture.
    zt_lowdriver_render3dloadmaterial(2, materials);
    zt_tlowdrivertexture* e = entry(&materials[0]);
    ASSERT_NE(e, nullptr);
    // Type 9 is the uncompressed RGBA8 layout, which follows from the 32-bit picture with
    // compression 0.
    EXPECT_EQ(e->type, 9);
    EXPECT_EQ(e->size, 8);
    ASSERT_NE(e->data, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(e->data) % 32, 0u);
    // The console's second memory, MEM2, begins at physical address 0x10000000.
    EXPECT_GE(host_os_virtualtophysical(e->data), 0x10000000u);
    EXPECT_NE(std::find(journal().begin(), journal().end(), "inittexobj(8,8,6,1,1,0)"), journal().end());
    // The same bytes as in the tiling test: texel (5, 2), number 21, shows that the upload went
    // through the tiled layout.
    EXPECT_EQ(std::vector<unsigned char>({e->data[64 + 18], e->data[64 + 19], e->data[96 + 18], e->data[96 + 19]}),
              (std::vector<unsigned char>{21, 64 + 21, 128 + 21, 192 + 21}));
    // The second material has no picture: an entry without texture.
    zt_tlowdrivertexture* none = entry(&materials[1]);
    // An entry without texels is different from no entry: the handle is set, but there is nothing
    // to load.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->size, 0);
    EXPECT_EQ(none->data, nullptr);

    zt_lowdriver_render3dstart();
    host_gx_clearjournal();
    zt_lowdriver_render3dshader(&materials[0], 255, 12, 1);
    EXPECT_EQ(host_gx_getstate().texmap[0].data, e->data);
    EXPECT_EQ(host_gx_getstate().texmap[0].format, HOST_GX_TF_RGBA8);
    // A material without texture loads none.
    host_gx_clearjournal();
    // Mode 12 is already current, so the mode itself causes no call either, and an empty journal
    // proves that the switch of material loaded nothing.
    zt_lowdriver_render3dshader(&materials[1], 255, 12, 1);
    EXPECT_TRUE(journal().empty());
}

// Uploads a 16 x 16 picture under falling limits. A limit smaller than the picture shrinks the
// texture to it, and limits of 1 and 0 leave the material without any entry.
TEST_F(WiiRender, TextureLimitBoundsTheUploadedSize)
{
    struct Case
    {
        // The value is stored as text in the field, as a settings key would be.
        const char* limit;
        int size;
        // Whether the upload gives the material a handle at all.
        bool handles;
    } cases[] = {{"2048", 16, true}, {"8", 8, true}, {"2", 2, true}, {"1", 0, false}, {"0", 0, false}, {"", 0, false}};
    zt_eng3d_install(32, 100);
    for (const Case& c : cases) {
        // Changed while the engine is already installed, so the driver has to read the key at each
        // upload and not once at the install.
        limit(c.limit);
        zt_tmaterial3d* materials = array(1);
        rgba8(materials, 16);
        zt_lowdriver_render3dloadmaterial(1, materials);
        zt_tlowdrivertexture* e = entry(materials);
        // An assertion, not an expectation, because the size below is read through the entry.
        ASSERT_EQ(e != nullptr, c.handles) << c.limit;
        if (e != nullptr) {
            EXPECT_EQ(e->size, c.size) << c.limit;
        }
    }
}

// The upload installs the keyboard for as long as it reports progress, and removes it afterwards
// only if it was not there before. The two halves of the test start without and with the keyboard.
TEST_F(WiiRender, UploadReportsProgressWithTheKeyboardInstalled)
{
    // Static because the callback is a lambda without captures, used as a plain function pointer,
    // and can reach only such a variable. It outlives the test body, hence the clear on the next
    // line.
    static std::vector<int> keyboard;
    keyboard.clear();
    ptr_tsys.progresscallback = [](char* text) {
        EXPECT_STREQ(text, "Uploading textures...");
        keyboard.push_back(zt_keyboard_isinstalled());
    };
    zt_eng3d_install(32, 100);
    ASSERT_EQ(zt_keyboard_isinstalled(), 0);
    // Three materials without pictures still give three reports, one each, and the recorded 1
    // shows the keyboard was installed at the time of each report.
    zt_lowdriver_render3dloadmaterial(3, array(3));
    EXPECT_EQ(keyboard, std::vector<int>(3, 1));
    EXPECT_EQ(zt_keyboard_isinstalled(), 0);
    keyboard.clear();
    zt_keyboard_install();
    zt_lowdriver_render3dloadmaterial(25, array(25));
    // With 25 materials the reports are thinned out to 10, so a long upload is not slowed down by
    // one report per material.
    EXPECT_EQ(keyboard.size(), 10u);
    EXPECT_EQ(zt_keyboard_isinstalled(), 1);
    // Installed by the test itself, so the test takes it away; TearDown does not.
    zt_keyboard_uninstall();
}

// The texture must be taken from the full picture and only then may the picture shrink. In the
// other order the texture would come out 8 x 8 as well.
TEST_F(WiiRender, Flag16CutsThePictureDownAfterItsUpload)
{
    zt_eng3d_install(32 | 16, 100);
    zt_tmaterial3d* materials = array(1);
    rgba8(materials, 16);
    zt_lowdriver_render3dloadmaterial(1, materials);
    // The entry keeps 16 while the picture, checked below, is halved on both sides to 8.
    EXPECT_EQ(entry(materials)->size, 16);
    EXPECT_EQ(zt_bitmap_getsizex(materials->bitmap), 8);
    EXPECT_EQ(zt_bitmap_getsizey(materials->bitmap), 8);
}

// Follows the number of used memory blocks through uploads and unloads of two arrays, to show that
// a table belongs to one array only and is released exactly once.
TEST_F(WiiRender, EachUploadedArrayKeepsItsOwnTable)
{
    zt_eng3d_install(32, 100);
    // Taken before the arrays exist. It is compared at the very end to show that the counter does
    // react to allocations, without which the equal counts in between would prove nothing.
    const int blocks = zt_lowmem_getnbusedblock();
    zt_tmaterial3d* a = array(2);
    zt_tmaterial3d* b = array(3);
    for (int i = 0; i < 2; i++)
        rgba8(&a[i], 8);
    for (int i = 0; i < 3; i++)
        rgba8(&b[i], 4);
    // The count with arrays and pictures but no table: what must be left once the uploads are
    // undone.
    const int arrays = zt_lowmem_getnbusedblock();
    zt_lowdriver_render3dloadmaterial(2, a);
    // The count with the first table alone, expected again after the second array has come and
    // gone.
    const int uploadeda = zt_lowmem_getnbusedblock();
    zt_lowdriver_render3dloadmaterial(3, b);
    zt_tlowdrivertexture* a1 = entry(&a[1]);
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->size, 8);
    EXPECT_EQ(entry(&b[2])->size, 4);

    // Unloading one array leaves the other's textures in place.
    zt_lowdriver_render3dunloadmaterial(3, b);
    // The unload must clear the handles, or the materials would keep pointing into the freed
    // table.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(zt_material3d_gethandle3d(&b[i]), nullptr);
    // The very same entry, not just an equal one: the other array's table was neither moved nor
    // rebuilt.
    EXPECT_EQ(entry(&a[1]), a1);
    zt_lowdriver_render3dstart();
    zt_lowdriver_render3dshader(&a[1], 255, 12, 1);
    EXPECT_EQ(host_gx_getstate().texmap[0].data, a1->data);
    // Reads the texels after the other unload. Texel 0 of the picture has alpha 0, so the first
    // byte must still be 0.
    EXPECT_EQ(a1->data[0], 0);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), uploadeda);

    // Uploading an array again replaces its table; unloading frees the whole table whatever
    // count it is given, and an array not uploaded frees nothing.
    zt_lowdriver_render3dloadmaterial(2, a);
    // No growth, so the old table and its textures were released when the new ones came.
    EXPECT_EQ(zt_lowmem_getnbusedblock(), uploadeda);
    // The count says 1, yet the handle of the second material is gone too: the array's address
    // decides what is freed.
    zt_lowdriver_render3dunloadmaterial(1, a);
    EXPECT_EQ(zt_material3d_gethandle3d(&a[1]), nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), arrays);
    // A second unload finds no table under this address and must not free anything twice.
    zt_lowdriver_render3dunloadmaterial(2, a);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), arrays);
    EXPECT_GT(arrays, blocks);
}

// A handle that no upload gave (here the software renderer's texture) is no texture entry.
TEST_F(WiiRender, NoTextureWithoutEntry)
{
    zt_eng3d_install(32, 100);
    zt_tmaterial3d* material = array(1);
    setpicture(material, picture32(8));
    // Dynamic on purpose: a fixed material would be refused for that reason alone, and the test
    // would not reach the check of the handle.
    zt_material3d_setdynamic(material, 1);
    zt_trendertexture software{ZT_RENDER_TEXTURE16, nullptr};
    zt_material3d_sethandle3d(material, &software);
    zt_lowdriver_render3dstart();
    host_gx_clearjournal();
    // Mode 12 still sets its six pieces of state; only the texture load is missing from the
    // journal below.
    zt_lowdriver_render3dshader(material, 255, 12, 1);
    EXPECT_EQ(zt_lowdriver_render3dgettexturesize(material), 0);
    std::vector<uint16_t> pixels(64, 0xFFFF);
    // Neither this nor the screen copy may write through the handle, which points to an object of
    // another type.
    zt_lowdriver_render3dupdatematerial(material, pixels.data(), 8, 8);
    zt_lowdriver_render3dscreentomaterial(material);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"setzmode(1,3,1)", "setzcomploc(1)", "setblendmode(0,1,0,15)",
                                        "setalphacompare(7,0,0,7,0)", "settevorder(0,0,0,4)", "settevop(0,0)"}));
    // The foreign object is unchanged after all the calls above.
    EXPECT_EQ(software.kind, ZT_RENDER_TEXTURE16);
    EXPECT_EQ(software.picture, nullptr);
    // The object is a local of this test. TearDown unloads the array later, so the handle must not
    // still point to it by then.
    material->handle3d = nullptr;
}

// --- Dynamic textures.

TEST_F(WiiRender, UpdateSamplesTheSourceInFixedPointSteps)
{
    zt_eng3d_install(32, 100);
    zt_tmaterial3d* material = dynamic(8, 16);
    zt_tlowdrivertexture* e = entry(material);
    ASSERT_EQ(e->type, 10);
    EXPECT_EQ(zt_lowdriver_render3dgettexturesize(material), 8);
    auto texel = [&](int x, int y) {
        // Undoes the tiling of an 8 x 8 texture: two tiles a row, 16 texels a tile, two bytes a
        // texel, high byte first. For (5, 3) that is tile 1, place 13, byte 58.
        const unsigned char* t = e->data + ((y / 4 * 2 + x / 4) * 16 + y % 4 * 4 + x % 4) * 2;
        return t[0] << 8 | t[1];
    };
    struct Case
    {
        int width;
        int height;
        int x;
        int y;
        // The source pixel expected is x times width / 8, rounded down, and likewise for y. With
        // width 3, x = 7 gives 7 x 0.375 = 2.625, so column 2, still inside the source. With
        // height 1 the last row gives 0.875, so row 0.
        int sourcex;
        int sourcey;
    } cases[] = {
        {16, 16, 5, 3, 10, 6},      // every second pixel of every second row
        {4, 4, 5, 3, 2, 1},         // each pixel twice
        {3, 5, 7, 7, 2, 4},         // uneven steps stay inside the source
        {40000, 1, 7, 7, 35000, 0}, // 40000 << 16 needs more than 32 bits
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> source(static_cast<size_t>(c.width) * c.height * 2);
        // Each source pixel holds its own number, low byte first, so a texel read back names the
        // pixel it came from. The texture keeps the high byte first, so the update also has to
        // swap the bytes.
        for (size_t n = 0; n < source.size() / 2; n++) {
            source[2 * n] = static_cast<unsigned char>(n);
            source[2 * n + 1] = static_cast<unsigned char>(n >> 8);
        }
        zt_lowdriver_render3dupdatematerial(material, source.data(), c.width, c.height);
        EXPECT_EQ(texel(c.x, c.y), (c.sourcey * c.width + c.sourcex) & 0xFFFF) << c.width << "x" << c.height;
    }

    // The next shader call loads the updated texture again.
    zt_lowdriver_render3dstart();
    // Makes this material and mode the current ones, so that the later call would be skipped as a
    // repeat if the update did not make the driver forget the loaded texture.
    zt_lowdriver_render3dshader(material, 255, 12, 1);
    // The temporary source lives only until the call returns, so the driver has to take the pixels
    // during the call.
    zt_lowdriver_render3dupdatematerial(material, std::vector<unsigned char>(128).data(), 8, 8);
    host_gx_clearjournal();
    zt_lowdriver_render3dshader(material, 255, 12, 1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"loadtexobj(0,8,8,4)"}));
}

// The update has to do what the tiling does for uploads of this type, but from a source in the
// other byte order.
TEST_F(WiiRender, UpdateOfAnAlphaTextureConvertsToRgb5a3)
{
    zt_eng3d_install(32, 100);
    zt_tmaterial3d* material = dynamic(4, 32);
    zt_tlowdrivertexture* e = entry(material);
    ASSERT_EQ(e->type, 11);
    // Low byte first: the first two pixels are 0xF123 and 0x1123, the remaining ones 0. They
    // become 0x7123 and 0x0123, stored high byte first.
    const unsigned char source[4 * 4 * 2] = {0x23, 0xF1, 0x23, 0x11};
    zt_lowdriver_render3dupdatematerial(material, const_cast<unsigned char*>(source), 4, 4);
    EXPECT_EQ(std::vector<unsigned char>(e->data, e->data + 6),
              (std::vector<unsigned char>{0x71, 0x23, 0x01, 0x23, 0, 0}));
}

// A fixed texture has an entry and texels of its own, so it is the dynamic mark alone that keeps
// both calls from overwriting it. The second half shows the full sequence for a material that does
// take the copy.
TEST_F(WiiRender, OnlyDynamicMaterialsTakeUpdatesAndScreenCopies)
{
    zt_eng3d_install(32, 100);
    zt_tmaterial3d* fixed = array(1);
    rgba8(fixed, 8);
    zt_lowdriver_render3dloadmaterial(1, fixed);
    zt_tlowdrivertexture* e = entry(fixed);
    // The whole RGBA8 texture, 8 x 8 x 4 bytes, kept for comparison.
    const std::vector<unsigned char> before(e->data, e->data + 256);
    std::vector<unsigned char> source(8 * 8 * 2, 0x55);
    host_gx_clearjournal();
    zt_lowdriver_render3dupdatematerial(fixed, source.data(), 8, 8);
    zt_lowdriver_render3dscreentomaterial(fixed);
    // Size 0 tells the caller that the material takes no updates, although its entry has a size of
    // 8.
    EXPECT_EQ(zt_lowdriver_render3dgettexturesize(fixed), 0);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(std::vector<unsigned char>(e->data, e->data + 256), before);

    zt_tmaterial3d* material = dynamic(8, 32);
    host_gx_clearjournal();
    zt_lowdriver_render3dscreentomaterial(material);
    // Drawing has to be finished before the frame buffer is copied, so drawdone() leads. The copy
    // is made in format 4, and the texture object, which had format 5 for this type, is set up
    // again to match. The sync at the end keeps later drawing from overtaking the copy.
    EXPECT_EQ(journal(), (std::vector<std::string>{"drawdone()", "settexcopysrc(0,0,640,528)", "settexcopydst(8,8,4,0)",
                                                   "copytex(1,0)", "inittexobj(8,8,4,1,1,0)", "pixmodesync()"}));
    // The copy reuses the entry's own texels; the new set-up of the object must not point
    // elsewhere.
    EXPECT_EQ(entry(material)->object.data, entry(material)->data);
}

// --- Screen read-back and guarded divisions.

TEST_F(WiiRender, ScreenCaptureReadsEveryStepOfTheFrameBuffer)
{
    zt_eng3d_install(32, 100);
    // Three marked pixels: two side by side, of which only the even one is on the grid of the
    // capture, and one at the last grid point of the screen.
    host_gx_pokeargb(2, 2, 0xFFFF0000u);
    host_gx_pokeargb(3, 2, 0xFF00FF00u);
    host_gx_pokeargb(638, 526, 0xFF0000FFu);
    std::vector<unsigned char> out(320 * 264 * 2, 0xEE);
    // 640 / 320 and 528 / 264 both give a step of 2, so pixel (i, j) is read from (2i, 2j).
    zt_lowdriver_render3dscreencapture(out.data(), 320, 264);
    // The captured picture is 16-bit with the low byte first, unlike the tiled textures.
    auto pixel = [&](int i, int j) { return out[(j * 320 + i) * 2] | out[(j * 320 + i) * 2 + 1] << 8; };
    // Read from (2, 2): pure red. The green neighbour at (3, 2) is not mixed in.
    EXPECT_EQ(pixel(1, 1), 0xF800);
    // Read from (4, 2), so the green pixel at (3, 2) is stepped over and appears nowhere.
    EXPECT_EQ(pixel(2, 1), 0);
    // The last pixel comes from (638, 526), which fixes the step up to the far corner.
    EXPECT_EQ(pixel(319, 263), 0x001F);
}

// Widths and heights come from the caller and the steps are computed by dividing by them, so sizes
// of zero or less must end the call before the division and before any write.
TEST_F(WiiRender, NoSizeDividesByZero)
{
    zt_eng3d_install(32, 100);
    zt_tmaterial3d* material = dynamic(8, 16);
    zt_tlowdrivertexture* e = entry(material);
    std::memset(e->data, 0xEE, 128);
    std::vector<unsigned char> buffer(64, 0xEE);
    const std::vector<unsigned char> untouched = buffer;
    // Each pair is passed both ways round, so the bad value stands once as width and once as
    // height. At least one of the two is 0 or negative in each call.
    for (int width : {0, -3})
        for (int height : {0, 4}) {
            zt_lowdriver_render3dscreencapture(buffer.data(), width, height);
            zt_lowdriver_render3dscreencapture(buffer.data(), height, width);
            zt_lowdriver_render3dupdatematerial(material, buffer.data(), width, height);
            zt_lowdriver_render3dupdatematerial(material, buffer.data(), height, width);
        }
    EXPECT_EQ(buffer, untouched);
    EXPECT_EQ(std::vector<unsigned char>(e->data, e->data + 128), std::vector<unsigned char>(128, 0xEE));
    // A screen of no lines keeps the frame set-up from dividing by its height.
    ptr_tscreenbase.current.height = 0;
    zt_lowdriver_render3dstart();
    const host_gx_state& s = host_gx_getstate();
    // Without a usable height the clipping cannot be scaled, and the scissor falls back to the
    // whole buffer.
    EXPECT_EQ(std::vector<int>(s.scissor, s.scissor + 4), (std::vector<int>{0, 0, 640, 528}));
    // Equal scales mean an aspect of 1 in place of the quotient.
    EXPECT_FLOAT_EQ(s.projection[0][0], s.projection[1][1]);
}

// --- Immediate polygons.

TEST_F(WiiRender, WirePolygonIsClosedOnItsFirstVertex)
{
    zt_eng3d_install(32, 100);
    zt_lowdriver_render3dstart();
    // The alpha 0x1AB is 427; only its low byte, 0xAB = 171, reaches the vertices.
    zt_lowdriver_render3dshader(nullptr, 0x1AB, 1, 1);
    host_gx_clearjournal();
    // Four vertices are announced, and five go to the hardware, because the outline returns to its
    // start.
    zt_lowdriver_render3dbegin(4);
    // Colours are cut to their low byte: 300 becomes 44, -1 becomes 255 and 255.9 becomes 255.
    // Texture coordinates come in texels and are divided by 256, so 256 and 512 give 1 and 2.
    zt_lowdriver_render3dvertex(1, 2, 3, 300, -1, 255.9f, 256, 512);
    zt_lowdriver_render3dvertex(4, 5, 6, 0, 0, 0, 0, 0);
    zt_lowdriver_render3dvertex(7, 8, 9, 0, 0, 0, 0, 0);
    zt_lowdriver_render3dvertex(10, 11, 12, 0, 0, 0, 128, 64);
    zt_lowdriver_render3dend();
    // The closing vertex repeats the position and colour of the first but carries the texture
    // coordinates (0, 0); an outline has no texture, so they do not matter.
    EXPECT_EQ(journal(), (std::vector<std::string>{
                             "begin(176,0,5)",
                             "position(1,2,3)",
                             "color(44,255,255,171)",
                             "texcoord(1,2)",
                             "position(4,5,6)",
                             "color(0,0,0,171)",
                             "texcoord(0,0)",
                             "position(7,8,9)",
                             "color(0,0,0,171)",
                             "texcoord(0,0)",
                             "position(10,11,12)",
                             "color(0,0,0,171)",
                             "texcoord(0.5,0.25)",
                             "position(1,2,3)",
                             "color(44,255,255,171)",
                             "texcoord(0,0)",
                             "end()",
                         }));
}

// What the begin, vertex and end calls send depends on the current mode and the announced count.
// Without a mode the three calls must stay silent as a whole, since a vertex outside a primitive
// would upset the command stream.
TEST_F(WiiRender, PolygonsDrawInTheCurrentMode)
{
    struct Case
    {
        const char* what;
        int mode; // -1: no shader call since the frame set-up
        // The count announced to the begin call; the loop below sends three vertices whatever it
        // says.
        int vertices;
        std::vector<std::string> lines;
    } cases[] = {
        {"no mode yet", -1, 3, {}},
        {"null mode", 0, 3, {}},
        {"textured fan",
         12,
         3,
         {"begin(160,0,3)", "position(0,0,0)", "color(1,2,3,7)", "texcoord(0,0)", "position(1,0,0)", "color(1,2,3,7)",
          "texcoord(0,0)", "position(2,0,0)", "color(1,2,3,7)", "texcoord(0,0)", "end()"}},
        {"a vertex beyond the count",
         2,
         1,
         {"begin(160,0,1)", "position(0,0,0)", "color(1,2,3,7)", "texcoord(0,0)", "end()"}},
    };
    zt_eng3d_install(32, 100);
    for (const Case& c : cases) {
        zt_lowdriver_render3dstart();
        // Left out for -1, so that the polygon meets the state the frame set-up left.
        if (c.mode >= 0)
            zt_lowdriver_render3dshader(nullptr, 7, c.mode, 1);
        host_gx_clearjournal();
        zt_lowdriver_render3dbegin(c.vertices);
        // With an announced count of 1 the second and third vertex are surplus and must be
        // dropped: the hardware reads exactly as many as the primitive announced.
        for (int i = 0; i < 3; i++)
            zt_lowdriver_render3dvertex(static_cast<float>(i), 0, 0, 1, 2, 3, 0, 0);
        zt_lowdriver_render3dend();
        EXPECT_EQ(journal(), c.lines) << c.what;
    }
}
// --- Render geometry.

using Lines = std::vector<std::string>;

// The scratch buffer of face-list recordings: the recording size and 32 bytes, 32-byte aligned.
struct Scratch
{
    // The 64 spare bytes cover up to 31 lost to the alignment and the 32 that follow the recording
    // size.
    std::vector<unsigned char> bytes = std::vector<unsigned char>(ZT_LOWDRIVER_DISPLAYLISTLIMIT + 64);
    unsigned char* data()
    {
        const auto address = reinterpret_cast<uintptr_t>(bytes.data());
        // Distance to the next multiple of 32. An address 8 past one gives 24; an aligned one
        // gives 32, which the outer remainder turns into 0.
        return bytes.data() + (32 - address % 32) % 32;
    }
    bool cleared()
    {
        // Also looks at the 32 bytes behind the recording size, as they belong to the buffer
        // handed to the driver.
        return std::all_of(data(), data() + ZT_LOWDRIVER_DISPLAYLISTLIMIT + 32, [](auto b) { return b == 0; });
    }
};

zt_tlowdrivergeomvertex geomvertex(float x, float u)
{
    // Starts from zero, so the source pointers are null: without them the vertex has nothing live
    // to follow and keeps its loaded values.
    zt_tlowdrivergeomvertex v{};
    v.position[0] = x;
    v.position[1] = 2.0f;
    v.position[2] = -3.0f;
    // The three colours test the conversion to a byte: 10.9 loses its fraction, 255 stays and 300
    // becomes 44.
    v.colour[0] = 10.9f;
    v.colour[1] = 255.0f;
    v.colour[2] = 300.0f; // only the low byte goes
    v.coordinates[0] = u;
    v.coordinates[1] = 512.0f;
    return v;
}

// The journal from the last display-list call to the end of its replay.
Lines replayed(const Lines& lines)
{
    Lines out;
    // Each display-list call empties the result, so only the last replay is kept, and lines ahead
    // of the first primitive are skipped. Lines after the replay are not cut off; callers that
    // drew more must remove them first.
    for (const std::string& line : lines)
        if (line.rfind("calldisplaylist", 0) == 0)
            out.clear();
        else if (line.rfind("begin(", 0) == 0 || !out.empty())
            out.push_back(line);
    return out;
}

// A static face list keeps whole vertices in its display list (colours truncated to bytes, the
// list's alpha, texture coordinates in texels) in a MEM2 block of its own, the scratch buffer
// left cleared; its draw culls front faces under the object's matrix, y and z turned round.
TEST_F(WiiRender, StaticFaceListRecordsWholeVerticesAndDrawsUnderTheObjectMatrix)
{
    zt_eng3d_install(32, 100);
    zt_lowdriver_render3dstart();
    Scratch scratch;
    // Room for five vertices, the sum of the two primitives recorded below.
    zt_tlowdrivergeomhandle* handle = zt_lowdriver::render3dnewgeomhandle(5, false);
    ASSERT_NE(handle, nullptr);
    // Recording goes in a fixed order: begin on the scratch buffer, then for each primitive its
    // kind and count followed by exactly that many vertices, then the end, which moves the list to
    // its own block.
    zt_lowdriver::render3dbeginfacelist(scratch.data());
    zt_lowdriver::render3dgeomprimitive(HOST_GX_TRIANGLES, 3);
    for (int i = 0; i < 3; i++)
        zt_lowdriver::render3dgeomvertex(handle, i, geomvertex(static_cast<float>(i), 256.0f), 200.7f);
    zt_lowdriver::render3dgeomprimitive(HOST_GX_TRIANGLESTRIP, 2);
    zt_lowdriver::render3dgeomvertex(handle, 3, geomvertex(7.0f, 128.0f), 200.7f);
    zt_lowdriver::render3dgeomvertex(handle, 4, geomvertex(8.0f, 128.0f), 200.7f);
    ASSERT_TRUE(zt_lowdriver::render3dendfacelist(handle, scratch.data()));

    // A whole vertex takes 24 bytes: 12 for the position, 4 for the colour and 8 for the texture
    // coordinates. Display lists are called in units of 32 bytes, hence the padding.
    EXPECT_EQ(handle->displaylistsize, 128); // 3 + 3 x 24 + 3 + 2 x 24 = 126 bytes, padded
    const auto* list = static_cast<const unsigned char*>(handle->displaylist);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(list) % 32, 0u);
    EXPECT_GE(host_os_virtualtophysical(list), 0x10000000u);
    // A primitive starts with its kind and a 16-bit count, high byte first. The second one follows
    // at 3 + 3 x 24 = 75.
    EXPECT_EQ(std::vector<unsigned char>(list, list + 3), (std::vector<unsigned char>{0x90, 0x00, 0x03}));
    EXPECT_EQ(std::vector<unsigned char>(list + 75, list + 78), (std::vector<unsigned char>{0x98, 0x00, 0x02}));
    // The padding has to be zero because the hardware runs through it as commands, and zero does
    // nothing.
    EXPECT_TRUE(std::all_of(list + 126, list + 128 + 32, [](auto b) { return b == 0; }));
    EXPECT_TRUE(scratch.cleared());

    // Nine different values and three different offsets, so a swapped row or column would show.
    const float m[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const float p[3] = {10, 20, 30};
    host_gx_clearjournal();
    zt_lowdriver::render3dbegingeomdraw(false);
    zt_lowdriver::render3dloadobjectmatrix(m, p);
    const host_gx_state& s = host_gx_getstate();
    EXPECT_EQ(std::vector<float>(&s.positionmatrix[0][0][0], &s.positionmatrix[0][0][0] + 12),
              (std::vector<float>{1, 2, 3, 10, -4, -5, -6, -20, -7, -8, -9, -30}));
    // Both change marks are set, yet the journal goes straight on to the list: a static list has
    // nothing to refresh and keeps its recorded colours.
    zt_lowdriver::render3ddrawfacelist(handle, 12, true, true);
    zt_lowdriver::render3dendgeomdraw(false);

    const Lines lines = journal();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3),
              (Lines{"setcullmode(1)", "loadposmtximm(0)", "calldisplaylist(128)"}));
    // The end of the draw puts back the frame's own matrix and turns culling off again, so that
    // immediate polygons drawn next are not moved or culled.
    EXPECT_EQ(Lines(lines.end() - 2, lines.end()), (Lines{"loadposmtximm(0)", "setcullmode(0)"}));
    EXPECT_EQ(s.positionmatrix[0][1][1], -1.0f);
    EXPECT_EQ(s.positionmatrix[0][0][3], 0.0f);
    // The last two lines belong to the end of the draw and would otherwise be taken for part of
    // the replay.
    const Lines vertices = replayed(Lines(lines.begin(), lines.end() - 2));
    // Two primitives with a begin and an end line each, and three lines for each of the five
    // vertices: 19.
    ASSERT_EQ(vertices.size(), 2u + 3 * 3 + 2 + 2 * 3);
    // Alpha 200.7 is cut to 200, and the coordinates 256 and 512 are divided by 256.
    EXPECT_EQ(Lines(vertices.begin(), vertices.begin() + 4),
              (Lines{"begin(144,0,3)", "position(0,2,-3)", "color(10,255,44,200)", "texcoord(1,2)"}));
    EXPECT_EQ(Lines(vertices.begin() + 11, vertices.begin() + 15),
              (Lines{"begin(152,0,2)", "position(7,2,-3)", "color(10,255,44,200)", "texcoord(0.5,2)"}));
    zt_lowdriver::render3dfreegeomhandle(handle);
}

// Live values of a dynamic face list: a point the object moved, lit colours, new texture
// coordinates.
struct LiveMesh
{
    float points[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // Byte 0 is left out of the lighting; red, green and blue are in bytes 1 to 3, in the corner's
    // colour too.
    unsigned char facecolour[4] = {0, 128, 255, 64};
    unsigned char cornercolour[4] = {0, 200, 100, 255};
    float coordinates[8] = {512, 0, 0, 0, 768, 0, 0, 0}; // u, then v four floats further
};

// Records a fan of three vertices that follow the given mesh. The handle keeps pointers into it,
// so the mesh must outlive the handle. Returns null when the handle cannot be made or the list
// cannot be finished; otherwise the caller frees the result.
zt_tlowdrivergeomhandle* dynamicfacelist(Scratch& scratch, LiveMesh& live)
{
    zt_tlowdrivergeomhandle* handle = zt_lowdriver::render3dnewgeomhandle(3, true);
    if (handle == nullptr)
        return nullptr;
    zt_lowdriver::render3dbeginfacelist(scratch.data());
    zt_lowdriver::render3dgeomprimitive(HOST_GX_TRIANGLEFAN, 3);
    for (int i = 0; i < 3; i++) {
        // The loaded coordinates are 0, 256 and 512 texels, which read back as 0, 1 and 2 and so
        // name their vertex.
        zt_tlowdrivergeomvertex v = geomvertex(static_cast<float>(i), 256.0f * static_cast<float>(i));
        v.positionsource = live.points[i];
        v.facecolour = live.facecolour;
        v.cornercolour = live.cornercolour;
        // Only the middle vertex has a source, to show beside it that the others keep what was
        // loaded.
        v.coordinatesource = i == 1 ? live.coordinates : nullptr;
        zt_lowdriver::render3dgeomvertex(handle, i, v, 99.0f);
    }
    if (!zt_lowdriver::render3dendfacelist(handle, scratch.data())) {
        // A failed recording leaves the handle with the caller of the driver, so it has to be
        // freed here.
        zt_lowdriver::render3dfreegeomhandle(handle);
        return nullptr;
    }
    return handle;
}

// A dynamic face list's display list holds only the indices of its vertices' cells.
TEST_F(WiiRender, DynamicFaceListIndexesItsVertexArrays)
{
    zt_eng3d_install(32, 100);
    Scratch scratch;
    LiveMesh live;
    zt_tlowdrivergeomhandle* handle = dynamicfacelist(scratch, live);
    ASSERT_NE(handle, nullptr);
    // A vertex is now three 16-bit indices, for position, colour and coordinates: 3 + 18 = 21
    // bytes.
    ASSERT_EQ(handle->displaylistsize, 32); // 3 + 3 x 6 bytes, padded
    const auto* list = static_cast<const unsigned char*>(handle->displaylist);
    // After the kind and the count each vertex repeats its cell number three times, as its values
    // lie at the same place in the three arrays. From byte 21 on comes padding.
    EXPECT_EQ(std::vector<unsigned char>(list, list + 24),
              (std::vector<unsigned char>{0xA0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 2, 0, 2, 0, 2, 0, 0, 0}));
    // The colour cell is filled at recording already, with the same cut to bytes as in static
    // lists, so the list can be drawn before any lighting change.
    EXPECT_EQ(std::vector<unsigned char>(handle->colours, handle->colours + 4),
              (std::vector<unsigned char>{10, 255, 44, 99}));
    // Stored after the division by 256: u is 0, 1, 2 and v is 2.
    EXPECT_EQ(std::vector<float>(handle->coordinates, handle->coordinates + 6), (std::vector<float>{0, 2, 1, 2, 2, 2}));
    EXPECT_TRUE(scratch.cleared());

    zt_lowdriver_render3dstart();
    host_gx_clearjournal();
    zt_lowdriver::render3dbegingeomdraw(true);
    // The hardware may still be reading the arrays of an earlier draw, so it has to finish before
    // they are rewritten, and its vertex cache has to forget the old values. The three attributes
    // then change to 16-bit indices.
    EXPECT_EQ(journal(), (Lines{"drawdone()", "invalidatevtxcache()", "setcullmode(1)", "setvtxdesc(9,3)",
                                "setvtxdesc(11,3)", "setvtxdesc(13,3)"}));
    // Moved after the recording and without any change mark: positions are fetched anew for each
    // draw.
    live.points[2][0] = -5.0f;
    zt_lowdriver::render3ddrawfacelist(handle, 12, false, false);
    EXPECT_EQ(replayed(journal()), (Lines{"begin(160,0,3)", "position(1,2,3)", "color(10,255,44,99)", "texcoord(0,2)",
                                          "position(4,5,6)", "color(10,255,44,99)", "texcoord(1,2)", "position(-5,8,9)",
                                          "color(10,255,44,99)", "texcoord(2,2)", "end()"}));
    host_gx_clearjournal();
    zt_lowdriver::render3dendgeomdraw(true);
    // Back to values in the stream, as the frame set-up had it and as immediate polygons need it.
    EXPECT_EQ(journal(), (Lines{"setvtxdesc(9,1)", "setvtxdesc(11,1)", "setvtxdesc(13,1)", "setcullmode(0)"}));
    zt_lowdriver::render3dfreegeomhandle(handle);
}

// Colours follow the light only after a lighting change and only in Gouraud modes: red
// (200 x 128) >> 8 = 100, green (100 x 255) >> 8 = 99, blue (255 x 64) >> 8 = 63; the alpha
// stays. Texture
// coordinates follow their source only after a change, and only where the vertex has one.
TEST_F(WiiRender, DynamicArraysRefreshColoursAndCoordinatesOnlyAfterAChange)
{
    struct Case
    {
        const char* what;
        int mode;
        // Marks a lighting change for the draw; colours are computed again only if the mode uses
        // them.
        bool lit;
        // Marks changed texture coordinates; 512 and 768 in the mesh then give 2 and 3.
        bool newcoordinates;
        std::string colour;
        std::string coordinates; // of the vertex with a source
    } cases[] = {
        {"nothing changed", 19, false, false, "color(10,255,44,99)", "texcoord(1,2)"},
        {"lit, Gouraud", 7, true, false, "color(100,99,63,99)", "texcoord(1,2)"},
        {"lit, Gouraud mapped", 25, true, false, "color(100,99,63,99)", "texcoord(1,2)"},
        {"lit, mapped", 12, true, false, "color(10,255,44,99)", "texcoord(1,2)"},
        {"lit, flat", 2, true, false, "color(10,255,44,99)", "texcoord(1,2)"},
        {"new coordinates", 12, false, true, "color(10,255,44,99)", "texcoord(2,3)"},
    };
    zt_eng3d_install(32, 100);
    for (const Case& c : cases) {
        // A new list for each case, because a refresh stays in the arrays and would show in the
        // next case.
        Scratch scratch;
        LiveMesh live;
        zt_tlowdrivergeomhandle* handle = dynamicfacelist(scratch, live);
        ASSERT_NE(handle, nullptr) << c.what;
        zt_lowdriver::render3dbegingeomdraw(true);
        host_gx_clearjournal();
        zt_lowdriver::render3ddrawfacelist(handle, c.mode, c.lit, c.newcoordinates);
        const Lines vertices = replayed(journal());
        // One begin line, three lines for each of the three vertices and one end line. Vertex 1
        // therefore stands at 4 to 6 and the coordinates of vertex 2 at 9.
        ASSERT_EQ(vertices.size(), 11u) << c.what;
        EXPECT_EQ(vertices[5], c.colour) << c.what;
        EXPECT_EQ(vertices[6], c.coordinates) << c.what;
        EXPECT_EQ(vertices[9], "texcoord(2,2)") << c.what; // no source: as loaded
        zt_lowdriver::render3dendgeomdraw(true);
        zt_lowdriver::render3dfreegeomhandle(handle);
    }
}

// A face list the hardware cannot take is reported and draws nothing; the scratch buffer is
// left cleared for the next.
TEST_F(WiiRender, FaceListsBeyondTheLimitsAreReportedNotDrawn)
{
    struct Case
    {
        const char* what;
        bool dynamic;
        // A static vertex takes 24 bytes, so 43,691 of them with the 3 bytes in front make
        // 1,048,587, above the limit of 1,048,576. The count field of a primitive has 16 bits,
        // which rules out 65,536.
        int primitive; // vertices of the one primitive
        // The handle has four cells, numbered 0 to 3, so 4 is the first number outside.
        int number;    // of the last vertex (dynamic)
        std::string message;
    } cases[] = {
        {"a static list over the display-list size", false, 43691, 0,
         "Message: zt_lowdriver_render3dloadstaticgeom() error, face list too big."},
        {"a static primitive over 65,535 vertices", false, 65536, 0,
         "Message: zt_lowdriver_render3dloadstaticgeom() error, face list too big."},
        {"a dynamic vertex outside its cells", true, 3, 4,
         "Message: zt_lowdriver_render3dloaddynamicgeom() error, face list too big."},
    };
    zt_eng3d_install(32, 100);
    zt_sys_setdebugmode(0);
    for (const Case& c : cases) {
        // Cleared for each case: the first two expect the same text, and the second must not pass
        // on the first one's message.
        zt_testcapture().clear();
        Scratch scratch;
        zt_tlowdrivergeomhandle* handle = zt_lowdriver::render3dnewgeomhandle(4, c.dynamic);
        ASSERT_NE(handle, nullptr) << c.what;
        zt_lowdriver::render3dbeginfacelist(scratch.data());
        zt_lowdriver::render3dgeomprimitive(HOST_GX_TRIANGLES, c.primitive);
        const int sent = c.dynamic ? 3 : c.primitive;
        // The loop goes on sending after the limit is passed; the driver must drop the rest and
        // report at the end, not write past the buffer. Only the last dynamic vertex gets the bad
        // number.
        for (int i = 0; i < sent; i++)
            zt_lowdriver::render3dgeomvertex(handle, i == sent - 1 && c.dynamic ? c.number : i % 4,
                                             geomvertex(1.0f, 0.0f), 255.0f);
        EXPECT_FALSE(zt_lowdriver::render3dendfacelist(handle, scratch.data())) << c.what;
        EXPECT_TRUE(output().printed(c.message)) << c.what;
        // The handle stays valid but has no list, which is what makes the draw below do nothing.
        // It still has to be freed.
        EXPECT_EQ(handle->displaylist, nullptr) << c.what;
        EXPECT_TRUE(scratch.cleared()) << c.what;
        host_gx_clearjournal();
        zt_lowdriver::render3ddrawfacelist(handle, 2, false, false);
        EXPECT_TRUE(journal().empty()) << c.what;
        zt_lowdriver::render3dfreegeomhandle(handle);
    }

    // The largest face list that fits: 43,690 whole vertices.
    Scratch scratch;
    // Zero vertices are enough for a static handle, since whole vertices go into the list and no
    // arrays are needed.
    zt_tlowdrivergeomhandle* handle = zt_lowdriver::render3dnewgeomhandle(0, false);
    zt_lowdriver::render3dbeginfacelist(scratch.data());
    zt_lowdriver::render3dgeomprimitive(HOST_GX_TRIANGLES, 43690);
    for (int i = 0; i < 43690; i++)
        zt_lowdriver::render3dgeomvertex(handle, i, geomvertex(1.0f, 0.0f), 255.0f);
    EXPECT_TRUE(zt_lowdriver::render3dendfacelist(handle, scratch.data()));
    // 3 + 43,690 x 24 = 1,048,563 bytes, padded to 1,048,576: exactly the limit, so the check must
    // allow equality.
    EXPECT_EQ(handle->displaylistsize, static_cast<int32_t>(ZT_LOWDRIVER_DISPLAYLISTLIMIT));
    zt_lowdriver::render3dfreegeomhandle(handle);

    // Dynamic face lists reach 65,536 vertices, the cells 16-bit indices number.
    zt_testcapture().clear();
    handle = zt_lowdriver::render3dnewgeomhandle(ZT_LOWDRIVER_DYNAMICVERTICES, true);
    ASSERT_NE(handle, nullptr);
    // Cells 0 to 65,535, the full range of a 16-bit index.
    EXPECT_EQ(handle->vertices, 65536);
    zt_lowdriver::render3dfreegeomhandle(handle);
    // One vertex more could not be numbered. The refusal comes when the handle is made, before
    // anything is recorded.
    EXPECT_EQ(zt_lowdriver::render3dnewgeomhandle(ZT_LOWDRIVER_DYNAMICVERTICES + 1, true), nullptr);
    EXPECT_TRUE(
        output().printed("Message: zt_lowdriver_render3dloaddynamicgeom() error, too mutch vertex in dynamic geom."));
    EXPECT_TRUE(output().printed("File: lqd2_wii, line"));
}
// --- Scenes' geometry through the driver's entry points.

// A scene of one displayed mesh of the kind (static or dynamic geometry) over four points: a
// triangle and a quad in render mode 2, baked corner colours 128, corner 1 of each at u = 256,
// its transformed points made.
zt_tscn3d* geomscene(uint32_t kind)
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_tobj3d* obj = zt_array_insertcell(&scene->nbobj3d, &scene->obj3d, 0, "test", __LINE__);
    // No parent object, so the mesh stands on its own in the scene.
    obj->parent = -1;
    const float points[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const auto& p : points)
        zt_obj3d_insertpoint(obj, p[0], p[1], p[2]);
    zt_obj3d_insertface(obj, 0, 1, 2);
    // Starts as a second triangle over the same points; the lines below make it a quad by adding a
    // fourth corner.
    zt_obj3d_insertface(obj, 0, 1, 2);
    // Appended at the end, directly behind the second face's three corners. That face thus owns
    // corners 3 to 6, which works only because it is the last face.
    zt_tobj3dpointface* corner =
        zt_array_insertcell(&obj->nbpointface, &obj->pointface, obj->nbpointface, "test", __LINE__);
    corner->point = 3;
    obj->face[1].nbpointface = 4;
    for (int k = 0; k < obj->nbpointface; k++)
        std::memset(obj->pointface[k].color + 1, 128, 3);
    // Corners 1 and 4 are the second corners of the triangle and of the quad.
    obj->pointface[1].u[0] = 256.0f;
    obj->pointface[4].u[0] = 256.0f;
    obj->flag = kind | ZT_OBJ3D_DISPLAY;
    // Done once the corners have their final number, since the pointers go into the object's
    // arrays.
    zt_obj3d_makepointer(obj, scene);
    for (int i = 0; i < 4; i++)
        obj->pointdst3d[i] = {points[i][0] + 10.0f, points[i][1], points[i][2]};
    return scene;
}

// After a load the face list's triangle pointer field gives the driver's handle of that list. It
// is null for a mesh the load left alone. Looks at mesh 0, the only one in these scenes.
zt_tlowdrivergeomhandle* handleof(zt_tgeom* geom, int list = 0)
{
    return static_cast<zt_tlowdrivergeomhandle*>(
        zt_geom_facelistgettrianglepointer(zt_geom_meshgetindexedfacelist(zt_geom_getindexedmesh(geom, 0), list)));
}

// Counts the display lists drawn; 0 means that no geometry reached the hardware, whatever state
// was set around it.
int calls(const Lines& lines)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [](const std::string& l) { return l.rfind("calldisplaylist", 0) == 0; }));
}

// Loading builds fans for a scene without geometry, records the triangle list and each fan,
// frees the vertex arrays and detaches the geometry; the draw culls, loads the object's matrix
// and calls the list; unloading returns every block.
TEST_F(WiiRender, StaticGeometryLoadsDrawsAndUnloads)
{
    zt_eng3d_install(32, 100);
    zt_tscn3d* scene = geomscene(ZT_OBJ3D_STATICGEOM);
    zt_tobj3d* obj = &scene->obj3d[0];
    // Taken after the scene is built and before the load, so the count after the unload shows what
    // the driver left behind.
    const int blocks = zt_lowmem_getnbusedblock();
    auto* geom = static_cast<zt_tgeom*>(zt_lowdriver_render3dloadstaticgeom(scene));
    ASSERT_NE(geom, nullptr);
    EXPECT_EQ(scene->geom, nullptr) << "the caller owns it";
    zt_tgeomfacelist* list = zt_geom_meshgetindexedfacelist(zt_geom_getindexedmesh(geom, 0), 0);
    EXPECT_EQ(list->triangle, nullptr);
    EXPECT_EQ(list->fan, nullptr);
    EXPECT_EQ(list->render, 2) << "the key stays";
    zt_tlowdrivergeomhandle* handle = handleof(geom);
    ASSERT_NE(handle, nullptr);
    // Both faces share render mode 2 and so one list: a triangle of 3 vertices and a fan of 4.
    ASSERT_EQ(handle->displaylistsize, 192); // 3 + 3 x 24 + 3 + 4 x 24 = 174 bytes, padded
    const auto* bytes = static_cast<const unsigned char*>(handle->displaylist);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 3), (std::vector<unsigned char>{0x90, 0, 3}));
    // The quad starts at 3 + 3 x 24 = 75 as a fan of four vertices.
    EXPECT_EQ(std::vector<unsigned char>(bytes + 75, bytes + 78), (std::vector<unsigned char>{0xA0, 0, 4}));

    zt_lowdriver_render3dstart();
    const float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(zt_obj3d_getmatrix(obj), m, sizeof(m));
    // The object's place goes into the matrix only; the recorded positions checked below stay the
    // same.
    obj->posdst[0] = 5.0f;
    host_gx_clearjournal();
    zt_lowdriver_render3ddrawstaticgeom(geom);
    Lines lines = journal();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "setcullmode(1)");
    EXPECT_EQ(lines[1], "loadposmtximm(0)");
    EXPECT_EQ(lines.back(), "setcullmode(0)");
    EXPECT_EQ(calls(lines), 1);
    // Cuts off the matrix and culling calls of the draw's end, which would count as part of the
    // replay.
    const Lines vertices = replayed(Lines(lines.begin(), lines.end() - 2));
    ASSERT_EQ(vertices.size(), 4u + 7 * 3);
    // Mode 2 records full white although the corners have a baked colour of 128; the baked colour
    // enters only in Gouraud modes, as the dynamic test shows.
    EXPECT_EQ(Lines(vertices.begin(), vertices.begin() + 7),
              (Lines{"begin(144,0,3)", "position(0,0,0)", "color(255,255,255,255)", "texcoord(0,0)", "position(1,0,0)",
                     "color(255,255,255,255)", "texcoord(1,0)"}));
    EXPECT_EQ(Lines(vertices.begin() + 10, vertices.begin() + 12), (Lines{"end()", "begin(160,0,4)"}));
    EXPECT_EQ(vertices[21], "position(0,1,0)") << "positions as loaded, relative to the object";

    const struct
    {
        const char* what;
        uint32_t flag;
    } hidden[] = {
        {"hidden", ZT_OBJ3D_HIDE | ZT_OBJ3D_DISPLAY},
        {"not displayed", 0},
        {"lit this frame", ZT_OBJ3D_DYNAMICLIGHT | ZT_OBJ3D_DISPLAY},
    };
    for (const auto& c : hidden) {
        // The static mark stays set, so it is the flag under test that keeps the mesh from being
        // drawn. A mesh lit this frame is left out because its recorded colours cannot follow the
        // light.
        obj->flag = ZT_OBJ3D_STATICGEOM | c.flag;
        host_gx_clearjournal();
        zt_lowdriver_render3ddrawstaticgeom(geom);
        EXPECT_EQ(calls(journal()), 0) << c.what;
    }
    zt_lowdriver_render3dunloadstaticgeom(geom);
    // The load gave the geometry to the caller, so this one unload has to return the geometry
    // itself as well as the lists.
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    zt_scn3d_free(scene);
}

// A scene's own geometry is bound again and taken as it is; meshes of the other kind are left.
TEST_F(WiiRender, StaticLoadTakesTheScenesOwnGeometry)
{
    zt_eng3d_install(32, 100);
    zt_tscn3d* scene = geomscene(ZT_OBJ3D_STATICGEOM);
    zt_tgeom* own = zt_geom_new(scene, ZT_GEOM_TRIANGLE);
    // The link to the object is cut to show that the load binds the geometry to the scene again.
    own->mesh[0].obj3d = nullptr;
    scene->geom = own;
    auto* geom = static_cast<zt_tgeom*>(zt_lowdriver_render3dloadstaticgeom(scene));
    ASSERT_EQ(geom, own);
    EXPECT_EQ(geom->mesh[0].obj3d, &scene->obj3d[0]);
    const auto* bytes = static_cast<const unsigned char*>(handleof(geom)->displaylist);
    // One primitive of 9 vertices: 3 for the triangle and 6 for the quad, split into two triangles
    // because the geometry was made as triangles and not as fans.
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 3), (std::vector<unsigned char>{0x90, 0, 9}));
    zt_lowdriver_render3dunloadstaticgeom(geom);

    // The scene lost its own geometry to the load above, so this load builds a new one, with fans.
    geom = static_cast<zt_tgeom*>(zt_lowdriver_render3dloaddynamicgeom(scene));
    ASSERT_NE(geom, nullptr);
    EXPECT_EQ(handleof(geom), nullptr) << "a static mesh has no dynamic face lists";
    // Vertex arrays are freed only for meshes whose lists were recorded.
    EXPECT_NE(geom->mesh[0].facelist[0].fan, nullptr) << "its vertices stay";
    host_gx_clearjournal();
    zt_lowdriver_render3ddrawdynamicgeom(geom);
    EXPECT_EQ(calls(journal()), 0);
    zt_lowdriver_render3dunloaddynamicgeom(geom);
    EXPECT_EQ(zt_lowdriver_render3dloadstaticgeom(nullptr), nullptr);
    zt_scn3d_free(scene);
}

// Dynamic face lists index arrays refreshed from the live object: transformed points every
// frame, the light under the face colour only in Gouraud modes after a lighting change (red
// (100 x 255) >> 8 = 99, green (50 x 255) >> 8 = 49), the corner's coordinates of the vertex's
// channel after a mapping change. Gouraud vertices load as face times baked colour, 255 x 128 / 256.
TEST_F(WiiRender, DynamicGeometryDrawsTheLiveMesh)
{
    struct Case
    {
        const char* what;
        int mode;
        uint32_t flag;
        std::string colour;   // of vertex 1
        std::string position; // of vertex 1
        std::string coordinates;
    } cases[] = {
        {"unchanged", 7, 0, "color(127,127,127,255)", "position(11,0,0)", "texcoord(1,0)"},
        {"lit, Gouraud", 7, ZT_OBJ3D_DYNAMICLIGHT, "color(99,49,0,255)", "position(11,0,0)", "texcoord(1,0)"},
        {"reset, Gouraud mapped", 19, ZT_OBJ3D_RESETDYNAMICLIGHT, "color(99,49,0,255)", "position(11,0,0)",
         "texcoord(1,0)"},
        {"lit, mapped", 12, ZT_OBJ3D_DYNAMICLIGHT, "color(255,255,255,255)", "position(11,0,0)", "texcoord(1,0)"},
        {"new coordinates", 12, ZT_OBJ3D_DYNAMICUV, "color(255,255,255,255)", "position(11,0,0)", "texcoord(2,0.5)"},
    };
    zt_eng3d_install(32, 100);
    for (const Case& c : cases) {
        zt_tscn3d* scene = geomscene(ZT_OBJ3D_DYNAMICGEOM);
        zt_tobj3d* obj = &scene->obj3d[0];
        // Set before the load, since the mode is the key of the face lists and decides whether the
        // baked colour is used. Both faces get the same one, so there is a single list.
        for (int f = 0; f < 2; f++)
            obj->face[f].render[0] = static_cast<uint8_t>(c.mode);
        const int blocks = zt_lowmem_getnbusedblock();
        auto* geom = static_cast<zt_tgeom*>(zt_lowdriver_render3dloaddynamicgeom(scene));
        ASSERT_NE(geom, nullptr) << c.what;
        zt_tlowdrivergeomhandle* handle = handleof(geom);
        ASSERT_NE(handle, nullptr) << c.what;
        // Three corners of the triangle and four of the quad, each with a cell of its own even
        // where they share a point.
        ASSERT_EQ(handle->vertices, 7) << c.what;
        // The list points straight into the object, so the object's arrays must stay where they
        // are as long as the geometry is loaded.
        EXPECT_EQ(handle->positionsources[1], &obj->pointdst3d[1].x) << c.what;
        EXPECT_EQ(handle->coordinatesources[1], &obj->pointface[1].u[0]) << c.what;

        // Added after the load, so the flags act on the draw and not on how the list was recorded.
        obj->flag |= c.flag;
        obj->pointface[1].colordst[1] = 100;
        obj->pointface[1].colordst[2] = 50;
        // Changed in all cases but expected only in the one marked for new coordinates: 512 / 256
        // = 2 and 128 / 256 = 0.5.
        obj->pointface[1].u[0] = 512.0f;
        obj->pointface[1].v[0] = 128.0f;
        // Changes a point after the load without any mark; the draw must still show it.
        obj->pointdst3d[0].x = -4.0f;
        zt_lowdriver_render3dstart();
        host_gx_clearjournal();
        zt_lowdriver_render3ddrawdynamicgeom(geom);
        const Lines lines = journal();
        ASSERT_GE(lines.size(), 6u) << c.what;
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3),
                  (Lines{"drawdone()", "invalidatevtxcache()", "setcullmode(1)"}))
            << c.what;
        EXPECT_EQ(lines.back(), "setcullmode(0)") << c.what;
        EXPECT_EQ(calls(lines), 1) << c.what;
        // Four closing calls this time: three attributes set back to direct and the culling.
        const Lines vertices = replayed(Lines(lines.begin(), lines.end() - 4));
        ASSERT_EQ(vertices.size(), 4u + 7 * 3) << c.what;
        EXPECT_EQ(vertices[1], "position(-4,0,0)") << c.what;
        EXPECT_EQ(vertices[4], c.position) << c.what;
        EXPECT_EQ(vertices[5], c.colour) << c.what;
        EXPECT_EQ(vertices[6], c.coordinates) << c.what;
        zt_lowdriver_render3dunloaddynamicgeom(geom);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << c.what;
        zt_scn3d_free(scene);
    }
}

// A face list the hardware cannot take is reported at load and draws nothing.
TEST_F(WiiRender, GeometryOverTheLimitsIsReportedNotDrawn)
{
    struct Case
    {
        const char* what;
        uint32_t kind;
        // Both counts are the first multiples of 3 above what fits: 43,690 whole vertices in a
        // static list and 65,536 cells in a dynamic one.
        int vertices; // of the triangle list
        std::string message;
    } cases[] = {
        {"a static list over the display-list buffer", ZT_OBJ3D_STATICGEOM, 43692,
         "Message: zt_lowdriver_render3dloadstaticgeom() error, face list too big."},
        {"a dynamic list over 65,536 vertices", ZT_OBJ3D_DYNAMICGEOM, 65538,
         "Message: zt_lowdriver_render3dloaddynamicgeom() error, too mutch vertex in dynamic geom."},
    };
    zt_eng3d_install(32, 100);
    zt_sys_setdebugmode(0);
    for (const Case& c : cases) {
        zt_testcapture().clear();
        zt_tscn3d* scene = geomscene(c.kind);
        zt_tgeom* own = zt_geom_new(scene, ZT_GEOM_TRIANGLE);
        zt_tgeomfacelist* list = &own->mesh[0].facelist[0];
        // Copied out before the array is freed, to fill the larger array with a valid vertex.
        const zt_tgeomvertex first = list->triangle[0];
        zt_array_free(&list->nbtriangle, &list->triangle, "test", __LINE__);
        zt_array_create(&list->nbtriangle, &list->triangle, c.vertices, "test", __LINE__);
        ASSERT_NE(list->triangle, nullptr) << c.what;
        for (int i = 0; i < c.vertices; i++) {
            list->triangle[i] = first;
            // The first vertex of each triangle has flag 0, the other two 1.
            list->triangle[i].flag = i % 3 == 0 ? 0 : 1;
        }
        // Handing the oversized geometry to the scene makes the load take it as it is instead of
        // building its own.
        scene->geom = own;
        auto* geom =
            static_cast<zt_tgeom*>(c.kind == ZT_OBJ3D_STATICGEOM ? zt_lowdriver_render3dloadstaticgeom(scene)
                                                                 : zt_lowdriver_render3dloaddynamicgeom(scene));
        // The load does not fail as a whole: it returns the geometry, with only the oversized list
        // left undrawable, and it still has to be unloaded.
        ASSERT_EQ(geom, own) << c.what;
        EXPECT_TRUE(output().printed(c.message)) << c.what;
        zt_lowdriver_render3dstart();
        host_gx_clearjournal();
        if (c.kind == ZT_OBJ3D_STATICGEOM)
            zt_lowdriver_render3ddrawstaticgeom(geom);
        else
            zt_lowdriver_render3ddrawdynamicgeom(geom);
        EXPECT_EQ(calls(journal()), 0) << c.what;
        // The unload must match the load, as each kind has its own pair of entry points.
        if (c.kind == ZT_OBJ3D_STATICGEOM)
            zt_lowdriver_render3dunloadstaticgeom(geom);
        else
            zt_lowdriver_render3dunloaddynamicgeom(geom);
        zt_scn3d_free(scene);
    }
}
} // namespace
