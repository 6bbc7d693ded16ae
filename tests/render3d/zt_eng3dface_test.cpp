/*
 * Exercises faces built vertex by vertex, then animated texture coordinates. The drawing tests set
 * up a 64 by 48 screen, fill the shared vertex store, draw inside zt_recordframe and inspect the
 * list of recorded faces. A draw leaves the store filled and a reset empties it, so each run of
 * insertions starts with a reset. The animation tests skip drawing: they hand a small linked face
 * straight to zt_eng3d_updatematerialanim and read back the coordinates it rewrote.
 */
#include "engine/render3d/zt_eng3dface.hpp"
#include "tests/render3d/zt_rendertest.hpp"
#include <cmath>

namespace {

using FreeFace = RenderTest;

void vertex(float x, float y, float z) { zt_eng3d_insertrenderface2d(nullptr, nullptr, x, y, z, 255, 255, 255); }

void flat2d(int32_t mode = 2)
{
    const int32_t material = -1;
    const int32_t full = 255;
    zt_eng3d_renderface2d(1, &material, &full, &full, &full, &full, &mode);
}

// The camera has the identity matrix and sits at the origin, so a vertex inserted with z = 5 is
// also at depth 5.
void flat3d(int32_t options)
{
    const int32_t material = -1;
    const int32_t full = 255;
    const int32_t mode = 2;
    zt_eng3d_renderface3d(1, &kIdentity, &material, &full, &full, &full, &full, &mode, options, 0, 0, 0);
}

TEST_F(FreeFace, SpriteCoversTheRectangleWithoutAMaterialOutsideTheArray)
{
    screen(64, 48);
    install();
    // Position and size count 256 units across the screen, with (128, 128) as the centre: 128 -
    // 256 / 2 = 0 and 128 + 256 / 2 = 256, which land on 0 and 64 in x, 0 and 48 in y. Depth 10
    // gives w = 1 / 10.
    zt_recordframe([] { zt_eng3d_rendersprite(5, 128, 128, 10, 256, 256, 200, 255, 255, 255, 2); });
    ASSERT_EQ(zt_recordedfaces().size(), 1u);
    const zt_recordedface& face = zt_recordedfaces()[0];
    EXPECT_EQ(face.material, nullptr);
    EXPECT_EQ(face.alpha, 200);
    ASSERT_EQ(face.vertices.size(), 4u);
    for (const zt_trendervertex& v : face.vertices) {
        EXPECT_TRUE(v.x == 0.0f || v.x == 64.0f) << v.x;
        EXPECT_TRUE(v.y == 0.0f || v.y == 48.0f) << v.y;
        EXPECT_FLOAT_EQ(v.w, 0.1f);
    }
}

TEST_F(FreeFace, RenderingKeepsTheVerticesUntilTheReset)
{
    screen(64, 48);
    install();
    zt_recordframe([] {
        zt_eng3d_resetrenderface();
        vertex(0, 0, 10);
        vertex(256, 0, 10);
        vertex(0, 256, 10);
        flat2d();
        flat2d();
        zt_eng3d_resetrenderface();
        // The store is empty after the reset, so this call adds no face to the two already drawn.
        flat2d();
    });
    EXPECT_EQ(zt_recordedfaces().size(), 2u);
}

TEST_F(FreeFace, NearAndFarDepthsOfScreenFaces)
{
    screen(64, 48);
    install();
    struct tcase
    {
        float znear;
        float zfar;
        size_t faces;
        int32_t bucket;
    };
    // One vertex lies at znear and two at zfar. A face wholly nearer than depth 1 is dropped, but
    // a single near vertex does not drop it. The farthest depth, cut to an integer, picks the
    // bucket: 7.75 gives 7, which is then shifted right by bucketshift.
    for (const tcase& c : {tcase{0.5f, 0.5f, 0, 0}, tcase{3.5f, 7.75f, 1, 7}, tcase{0.5f, 6.0f, 1, 6}}) {
        SCOPED_TRACE(c.zfar);
        zt_recordframe([&] {
            zt_eng3d_resetrenderface();
            vertex(0, 0, c.znear);
            vertex(256, 0, c.zfar);
            vertex(0, 256, c.zfar);
            flat2d(3); // translucent faces are sorted by depth
            if (c.faces != 0) {
                EXPECT_EQ(ptr_teng3d.highbucket, c.bucket >> ptr_teng3d.bucketshift);
            }
        });
        EXPECT_EQ(zt_recordedfaces().size(), c.faces);
    }
}

TEST_F(FreeFace, WorldFacesSeenFromBehindNeedTheTwoSidedOption)
{
    screen(64, 48);
    install();
    // Counter-clockwise on the screen (y down) faces the viewer.
    for (bool facing : {true, false})
        for (int32_t options : {0, ZT_ENG3D_TWOSIDED}) {
            zt_recordframe([&] {
                zt_eng3d_resetrenderface();
                zt_eng3d_insertrenderface3d(nullptr, nullptr, -1, -1, 5, 255, 255, 255);
                // Swapping the last two vertices turns the same triangle over: (-1, -1), (0, 1),
                // (1, -1) faces the viewer, while (-1, -1), (1, -1), (0, 1) shows its back.
                zt_eng3d_insertrenderface3d(nullptr, nullptr, facing ? 0 : 1, facing ? 1 : -1, 5, 255, 255, 255);
                zt_eng3d_insertrenderface3d(nullptr, nullptr, facing ? 1 : 0, facing ? -1 : 1, 5, 255, 255, 255);
                flat3d(options);
            });
            EXPECT_EQ(zt_recordedfaces().size(), !facing && options == 0 ? 0u : 1u) << facing << options;
        }
}

TEST_F(FreeFace, VerticesBeyondThe256thAreIgnored)
{
    screen(64, 48);
    install();
    zt_eng3d_resetrenderface();
    const float u[4] = {1, 2, 3, 4};
    for (int i = 0; i < 260; i++)
        zt_eng3d_insertrenderface2d(u, u, static_cast<float>(i), 0, 1, 0, 0, 0);
    // The count stops at 256 and the last slot keeps the vertex with x = 255, so the four surplus
    // vertices neither extend the array nor overwrite its end.
    EXPECT_EQ(ptr_teng3d.nbfreevertex, 256);
    EXPECT_EQ(ptr_teng3d.clipb[255].x, 255.0f);
    EXPECT_EQ(ptr_teng3d.clipb[255].u[3], 4.0f);
}

// Material animation on a face of two points, on the view-space path (values as they are) and
// on the screen-space path (values premultiplied by 65536 / depth, depth 2 here).
class MaterialAnimation : public FreeFace
{
protected:
    // The face points into mPoints, a list of two whose second next stays null. The zeroed
    // material lets a test set just the fields it needs.
    void SetUp() override
    {
        FreeFace::SetUp();
        mPoints[0] = {};
        mPoints[1] = {};
        mPoints[0].next = &mPoints[1];
        mFace = {};
        mFace.nbpoint = 2;
        mFace.firstpoint = mPoints;
        mMaterial = {};
    }
    // Writes fresh coordinates before each update, so frames do not add up, and divides them back
    // afterwards so that both paths compare in texture units. On the screen-space path z holds 1 /
    // depth and the factor is 65536 / 2 = 32768: u = 10 goes in as 327680, and a scroll by 3
    // brings it out as 425984, or 13.
    void animate(bool screenspace, float u0, float v0, float u1, float v1, int32_t frame)
    {
        ptr_teng3d.flag = screenspace ? 0 : ZT_ENG3D_VIEWVERTEX;
        const float factor = screenspace ? 32768.0f : 1.0f;
        mPoints[0].z = mPoints[1].z = screenspace ? 0.5f : 2.0f;
        mPoints[0].u[1] = u0 * factor;
        mPoints[0].v[1] = v0 * factor;
        mPoints[1].u[1] = u1 * factor;
        mPoints[1].v[1] = v1 * factor;
        zt_eng3d_updatematerialanim(&mFace, &mMaterial, frame, 1);
        for (zt_teng3dpoint& p : mPoints) {
            p.u[1] /= factor;
            p.v[1] /= factor;
        }
    }
    zt_teng3dpoint mPoints[2];
    zt_teng3dface mFace;
    zt_tmaterial3d mMaterial;
};

TEST_F(MaterialAnimation, RulesWorkInTextureUnitsOnBothPaths)
{
    struct tcase
    {
        int32_t type;
        int32_t speed;
        int32_t a;
        int32_t b;
        int32_t frame;
        float u;
        float v;
        float wantu;
        float wantv;
    };
    // Speed 65536 advances one step per frame. For blocks, a and b are powers of two: 6 means 64
    // units, and u = 100.7 becomes 36 within its cell plus 64 for column 1, so 100. A zero b
    // leaves v with its fraction, and a zero a switches the animation off. For scrolling they are
    // units per step: 20 + 2 * 3 = 26.
    const tcase cases[] = {
        // Block 64 units wide: frame 5 shows column 5 mod 4 = 1.
        {ZT_MATERIAL3D_BLOCK, 65536, 6, 0, 5, 100.7f, 30.5f, 100.0f, 30.5f},
        // Cells of 128 x 64: cell 5 of 2 x 4 is column 1, row 2.
        {ZT_MATERIAL3D_BLOCK, 65536, 7, 6, 5, 10.2f, 70.9f, 138.0f, 134.0f},
        {ZT_MATERIAL3D_BLOCK, 65536, 0, 3, 5, 10.2f, 70.9f, 10.2f, 70.9f},
        {ZT_MATERIAL3D_SCROLL, 65536, 1, 2, 3, 10.0f, 20.0f, 13.0f, 26.0f},
        {ZT_MATERIAL3D_TEXTURE, 65536, 0, 1, 3, 10.0f, 20.0f, 10.0f, 23.0f},
        {ZT_MATERIAL3D_TEXTURE, 65536, 0, 0, 3, 10.0f, 20.0f, 10.0f, 20.0f},
        {ZT_MATERIAL3D_NOANIMATION, 65536, 3, 3, 3, 10.0f, 20.0f, 10.0f, 20.0f},
    };
    for (bool screenspace : {false, true})
        for (const tcase& c : cases) {
            SCOPED_TRACE(testing::Message() << screenspace << " type " << c.type << " a " << c.a << " b " << c.b);
            mMaterial.animationtype = c.type;
            mMaterial.animationspeed = c.speed;
            mMaterial.blocksizex = c.a;
            mMaterial.blocksizey = c.b;
            animate(screenspace, c.u, c.v, c.u, c.v, c.frame);
            EXPECT_NEAR(mPoints[0].u[1], c.wantu, 1e-3f);
            EXPECT_NEAR(mPoints[0].v[1], c.wantv, 1e-3f);
            // The second point must change too, which shows that the update follows the list
            // beyond the first point.
            EXPECT_NEAR(mPoints[1].u[1], c.wantu, 1e-3f);
        }
}

TEST_F(MaterialAnimation, WaveOfSizeZeroMovesByAtMostOneUnit)
{
    // Both block sizes stay 0 from SetUp, which is the case under test.
    mMaterial.animationtype = ZT_MATERIAL3D_WAVE;
    mMaterial.animationspeed = 4096;
    for (bool screenspace : {false, true}) {
        float moved = 0.0f;
        for (int32_t frame = 0; frame < 64; frame++) {
            animate(screenspace, 40.0f, 90.0f, 7.0f, 3.0f, frame);
            EXPECT_LE(std::fabs(mPoints[0].u[1] - 40.0f), 1.0001f);
            EXPECT_LE(std::fabs(mPoints[0].v[1] - 90.0f), 1.0001f);
            EXPECT_LE(std::fabs(mPoints[1].u[1] - 7.0f), 1.0001f);
            moved = std::fmax(moved, std::fabs(mPoints[1].v[1] - 3.0f));
        }
        // The bounds above would also hold for a wave that stands still, so one coordinate has to
        // move visibly within the 64 frames.
        EXPECT_GT(moved, 0.1f);
    }
}

} // namespace
