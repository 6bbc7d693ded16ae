/*
 * Checks how one face of a mesh turns into the faces the back end receives: fan split, clipping by
 * depth and screen edge, culling, texture scrolling and the outcome when pools run short. The
 * fixture fills a one-face mesh both in view space and projected, and tests run a drawing
 * operation on it in a recorded frame. Texture coordinates and colours depend on the corner's
 * index, so recorded vertices tell which corners they came from. Engine flags decide whether
 * vertices arrive in screen or view space, and tests change them between operations.
 */
#include "engine/scene3d/zt_eng3dscene.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/zt_memarray.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tests/render3d/zt_rendertest.hpp"

namespace {

// A mesh of one face as the scene display leaves it on a 64 x 48 screen (centre 32, 24; 24
// pixels per view unit at depth 1): its points in the view and projected, corner i with texture
// coordinates u = 8 (i + 1), v = 100 on every channel and run-time colour 10 (i + 1), the face
// depth the largest corner depth held below z max. Material 1 of the scene scrolls u by 3 units
// at the mesh's time.
class SceneFace : public RenderTest
{
protected:
    // The base fixture goes first, and the screen is set before the install that depends on it.
    void SetUp() override
    {
        RenderTest::SetUp();
        screen(64, 48);
        install();
        mMaterial[1].animationtype = ZT_MATERIAL3D_SCROLL;
        mMaterial[1].blocksizex = 1;
        mMaterial[1].animationspeed = 65536;
        mScene.nbmaterial = 2;
        mScene.material = mMaterial;
        mObj.scn3d = &mScene;
        mObj.time = 3;
    }

    void mesh(std::initializer_list<zt_tobj3dpoint> points, uint8_t mode = 2, int channels = 1)
    {
        // The arrays are rebuilt from nothing on each call, but mObj.flag and mObj.time stay as
        // they were.
        mView.assign(points);
        mProjected.clear();
        mCorner.clear();
        float depth = 0.0f;
        for (const zt_tobj3dpoint& p : mView) {
            // The factor falls with depth: 24 at depth 1 and 2.4 at depth 10, so the point (-5,
            // -5, 10) lands on (20, 12).
            const float k = zt_eng3d_projectionfactor(p.z, ptr_teng3d.projectionscale);
            mProjected.push_back({ptr_teng3d.centerx + p.x * k, ptr_teng3d.centery + p.y * k, p.z});
            zt_tobj3dpointface corner{};
            // Each corner gets a point of its own, so corner and point indices agree.
            corner.point = static_cast<uint32_t>(mCorner.size());
            const auto colour = static_cast<uint8_t>(10 * (corner.point + 1));
            corner.colordst[1] = corner.colordst[2] = corner.colordst[3] = colour;
            for (int c = 0; c < ZT_OBJ3D_CHANNELS; c++) {
                corner.u[c] = 8.0f * static_cast<float>(corner.point + 1);
                corner.v[c] = 100.0f;
            }
            mCorner.push_back(corner);
            depth = std::max(depth, p.z);
        }
        // Flags, materials and first corner return to 0 here, so tests set them after calling
        // this.
        mFace = {};
        mFace.nbpointface = static_cast<uint16_t>(mCorner.size());
        mFace.nbchannel = static_cast<uint8_t>(channels);
        for (int c = 0; c < ZT_OBJ3D_CHANNELS; c++) {
            mFace.render[c] = mode;
            // The alpha names the channel in the recorded face.
            mFace.color[c][0] = static_cast<uint8_t>(100 + c);
            mFace.color[c][1] = mFace.color[c][2] = mFace.color[c][3] = 255;
        }
        // The fraction is cut off, so corners at 0.5 give depth 0. Corners behind the viewer give
        // 0 too, since the maximum starts there.
        mFace.depth = std::min(static_cast<int32_t>(depth), ptr_teng3d.zmax - 1);
        mObj.nbpoint = mObj.nbpointdst = static_cast<int32_t>(mView.size());
        // The object holds bare pointers into the vectors, and refilling may move their storage,
        // so they are taken again after each fill.
        mObj.pointdst3d = mView.data();
        mObj.pointdst2d = mProjected.data();
        mObj.nbpointface = static_cast<int32_t>(mCorner.size());
        mObj.pointface = mCorner.data();
        mObj.nbface = 1;
        mObj.face = &mFace;
    }

    // The faces each operation produces in a frame of its own.
    std::vector<zt_recordedface> draw(void (*operation)(zt_tobj3d*, zt_tobj3dface*))
    {
        // The frame is over when this returns, so faces that wait for its end are in the list too.
        zt_recordframe([&] { operation(&mObj, &mFace); });
        return zt_recordedfaces();
    }

    // These vectors own the points and corners that mObj points to.
    std::vector<zt_tobj3dpoint> mView;
    std::vector<zt_tobj3dpoint> mProjected;
    std::vector<zt_tobj3dpointface> mCorner;
    zt_tobj3dface mFace{};
    zt_tmaterial3d mMaterial[2]{};
    zt_tscn3d mScene{};
    zt_tobj3d mObj{};
};

// Screen-space vertices carry u x 65536 / depth with w = 1 / depth: the plain u back.
float plainu(const zt_trendervertex& v) { return v.u / v.w / 65536.0f; }

// The corners a screen-space face was made of, from their texture coordinates.
std::vector<int> corners(const zt_recordedface& face)
{
    std::vector<int> seen;
    for (const zt_trendervertex& v : face.vertices)
        seen.push_back(static_cast<int>(std::lround(plainu(v) / 8.0f)) - 1);
    return seen;
}

bool poolsidle()
{
    // Covers the marks of a short pool as well, so true means no cell is held and none was
    // refused.
    return zt_memarray_getnbusedcell(ptr_teng3d.facepool) == 0 &&
           zt_memarray_getnbusedcell(ptr_teng3d.pointpool) == 0 && ptr_teng3d.facepoolexhausted == 0 &&
           ptr_teng3d.pointpoolexhausted == 0;
}

// At depth 10 this covers x 20 to 44 and y 12 to 36, well inside the screen.
const zt_tobj3dpoint kQuad[] = {{-5, -5, 10}, {5, -5, 10}, {5, 5, 10}, {-5, 5, 10}};

TEST_F(SceneFace, InsideQuadIsTwoFanTrianglesClippedOrOneFaceUnclipped)
{
    mesh({kQuad[0], kQuad[1], kQuad[2], kQuad[3]});
    const auto clipped = draw(zt_eng3d_render3d);
    ASSERT_EQ(clipped.size(), 2u);
    // The clipped path splits the quad into a fan around corner 0, and the later triangle arrives
    // first.
    EXPECT_EQ(corners(clipped[0]), std::vector<int>({0, 2, 3}));
    EXPECT_EQ(corners(clipped[1]), std::vector<int>({0, 1, 2}));
    EXPECT_EQ(clipped[0].alpha, 100);
    EXPECT_EQ(zt_obj3d_isdisplay(&mObj), 1);

    // Drops the displayed mark of the first draw, so the check at the end is about the second.
    mObj.flag = 0;
    const auto whole = draw(zt_eng3d_render3dnoclip);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(corners(whole[0]), std::vector<int>({0, 1, 2, 3}));
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(whole[0].vertices[i].x, mProjected[i].x);
        EXPECT_EQ(whole[0].vertices[i].y, mProjected[i].y);
        EXPECT_EQ(whole[0].vertices[i].w, 1.0f / 10.0f);
    }
    EXPECT_EQ(zt_obj3d_isdisplay(&mObj), 1);
    EXPECT_TRUE(poolsidle());
}

TEST_F(SceneFace, CornerBehindTheNearPlaneGivesTwoPointsAtDepthOne)
{
    mesh({{0, 0, -2}, {4, 0, 10}, {0, 3, 10}}, 7);
    mObj.flag = ZT_OBJ3D_CLIPZ;
    // The near plane lies at depth 1. Corner 0 at -2 is cut off, and edges 0-1 and 2-0 each give a
    // new point, which makes four.
    const auto faces = draw(zt_eng3d_render3d);
    ASSERT_EQ(faces.size(), 1u);
    const auto& v = faces[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].w, 1.0f);
    EXPECT_EQ(v[1].w, 0.1f);
    EXPECT_EQ(v[2].w, 0.1f);
    EXPECT_EQ(v[3].w, 1.0f);
    // Edge 0-1 crosses depth 1 a quarter of the way: view x 1, u 10, colour 12.5, at depth 1.
    EXPECT_FLOAT_EQ(v[0].x, 32.0f + 24.0f);
    EXPECT_FLOAT_EQ(v[0].y, 24.0f);
    EXPECT_FLOAT_EQ(v[0].u, 10.0f * 65536.0f);
    // The colour 12.5 is 10 + (20 - 10) / 4. The face's own 255 scales it by 255 / 256, and depth
    // 1 leaves the factor 65536 whole.
    EXPECT_FLOAT_EQ(v[0].r, 12.5f * 65536.0f * 255.0f / 256.0f);
    // Edge 2-0 three quarters of the way: view y 0.75.
    EXPECT_FLOAT_EQ(v[3].x, 32.0f);
    EXPECT_FLOAT_EQ(v[3].y, 24.0f + 18.0f);
    // Corners in front keep exactly the projected position they already had.
    EXPECT_EQ(v[1].x, mProjected[1].x);
    EXPECT_EQ(v[2].y, mProjected[2].y);
}

TEST_F(SceneFace, FacesBehindOrBeyondTheViewProduceNothing)
{
    struct tcase
    {
        float z;
        int32_t depth;
    };
    // The stored depth is set apart from the corners' real z: 1 or 5 with corners nearer than 1,
    // and 32766 with corners at 40000. A face must vanish even when its stored depth lies in
    // range.
    for (const tcase& c :
         {tcase{0.5f, 0}, tcase{0.5f, 1}, tcase{-3.0f, 5}, tcase{40000.0f, 32766}, tcase{40000.0f, 32767}}) {
        SCOPED_TRACE(c.z);
        mesh({{0, 0, c.z}, {1, 0, c.z}, {0, 1, c.z}});
        mFace.depth = c.depth;
        mObj.flag = ZT_OBJ3D_CLIPZ;
        EXPECT_TRUE(draw(zt_eng3d_render3d).empty());
        // zt_eng3d_render4d is tried with clipping left to the back end. The flag is taken off
        // again because the next round starts with zt_eng3d_render3d.
        ptr_teng3d.flag |= ZT_ENG3D_BACKENDCLIP;
        EXPECT_TRUE(draw(zt_eng3d_render4d).empty());
        ptr_teng3d.flag &= ~ZT_ENG3D_BACKENDCLIP;
        EXPECT_TRUE(poolsidle());
        EXPECT_EQ(zt_obj3d_isdisplay(&mObj), 0);
    }
}

TEST_F(SceneFace, ScreenBoxOutsideIsDroppedAndACrossedEdgeIsClipped)
{
    // These corners project to x between -208 and -184, wholly left of the screen.
    mesh({{-100, 0, 10}, {-90, -5, 10}, {-90, 5, 10}});
    EXPECT_TRUE(draw(zt_eng3d_render3d).empty());
    EXPECT_TRUE(poolsidle());

    // Across the left edge only: two new points on x = 0, every y as projected.
    mesh({{-20, 0, 10}, {5, -5, 10}, {5, 5, 10}});
    // Corner 0 lands at x = 32 - 48 = -16 and the others at 44, so the left edge cuts both sides
    // that meet in corner 0.
    const auto faces = draw(zt_eng3d_render3d);
    ASSERT_EQ(faces.size(), 1u);
    const auto& v = faces[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const zt_trendervertex& p) { return std::fabs(p.x) < 1e-4f; }), 2);
    EXPECT_FLOAT_EQ(std::min({v[0].y, v[1].y, v[2].y, v[3].y}), mProjected[1].y);
    EXPECT_FLOAT_EQ(std::max({v[0].y, v[1].y, v[2].y, v[3].y}), mProjected[2].y);
}

TEST_F(SceneFace, ShortPoolsDropTheWholeFaceAndGrowAtTheNextFrame)
{
    struct tcase
    {
        void (*operation)(zt_tobj3d*, zt_tobj3dface*);
        // Cells left free when the operation runs; the last two fields tell which pool must be
        // marked short.
        int freefaces;
        int freepoints;
        size_t drawn;
        bool faceshort;
        bool pointshort;
    };
    // A quad: two fan triangles of up to 9 points clipped, or 4 points and 6 to spare unclipped.
    const tcase cases[] = {
        {zt_eng3d_render3d, 2, 18, 2, false, false},       {zt_eng3d_render3d, 1, 100, 0, true, false},
        {zt_eng3d_render3d, 100, 17, 0, false, true},      {zt_eng3d_render3dnoclip, 1, 10, 1, false, false},
        {zt_eng3d_render3dnoclip, 0, 100, 0, true, false}, {zt_eng3d_render3dnoclip, 100, 9, 0, false, true},
        {zt_eng3d_render4dnoclip, 100, 9, 0, false, true},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.freefaces * 1000 + c.freepoints);
        mesh({kQuad[0], kQuad[1], kQuad[2], kQuad[3]});
        // Read again on each round, since a pool that ran short is larger when the next case
        // starts.
        const int faces = zt_memarray_getnbtotalcell(ptr_teng3d.facepool);
        const int points = zt_memarray_getnbtotalcell(ptr_teng3d.pointpool);
        zt_recordframe([&] {
            std::vector<void*> held;
            // Takes cells out of the pool until exactly the wanted number is free.
            while (zt_memarray_getnbfreecell(ptr_teng3d.facepool) > c.freefaces)
                held.push_back(zt_memarray_alloc(ptr_teng3d.facepool));
            std::vector<void*> heldpoints;
            while (zt_memarray_getnbfreecell(ptr_teng3d.pointpool) > c.freepoints)
                heldpoints.push_back(zt_memarray_alloc(ptr_teng3d.pointpool));
            c.operation(&mObj, &mFace);
            // The borrowed cells go back inside the frame, so that the next begin doesn't find
            // them as leaked.
            for (void* cell : held)
                zt_memarray_dealloc(ptr_teng3d.facepool, cell);
            for (void* cell : heldpoints)
                zt_memarray_dealloc(ptr_teng3d.pointpool, cell);
        });
        EXPECT_EQ(zt_recordedfaces().size(), c.drawn);
        EXPECT_EQ(ptr_teng3d.facepoolexhausted != 0, c.faceshort);
        EXPECT_EQ(ptr_teng3d.pointpoolexhausted != 0, c.pointshort);
        // An empty frame is enough: its begin enlarges the short pool by a quarter, leaves the
        // other alone and clears the marks.
        zt_eng3d_begin3d();
        zt_eng3d_end3d();
        EXPECT_EQ(zt_memarray_getnbtotalcell(ptr_teng3d.facepool), c.faceshort ? faces + faces / 4 : faces);
        EXPECT_EQ(zt_memarray_getnbtotalcell(ptr_teng3d.pointpool), c.pointshort ? points + points / 4 : points);
        EXPECT_TRUE(poolsidle());
    }
}

TEST_F(SceneFace, Render4dCullsOneSidedFacesTurnedAway)
{
    ptr_teng3d.flag |= ZT_ENG3D_BACKENDCLIP;
    // On screen a is (32, 24), b is (32, 31.2) and c is (39.2, 24).
    const zt_tobj3dpoint a{0, 0, 10}, b{0, 3, 10}, c{3, 0, 10}, behind{0, 0, -2};
    struct tcase
    {
        zt_tobj3dpoint p0, p1, p2;
        bool facing;
    };
    // On screen (y down) a, b, c turns the viewer's way; with a moved behind the viewer, the part
    // in front turns the other way.
    for (const tcase& t :
         {tcase{a, b, c, true}, tcase{a, c, b, false}, tcase{behind, b, c, false}, tcase{behind, c, b, true}}) {
        for (const uint32_t sides : {0u, ZT_OBJ3D_FACETWOSIDED}) {
            SCOPED_TRACE(testing::Message() << t.p0.z << t.p1.x << " sides " << sides);
            mesh({t.p0, t.p1, t.p2});
            // Set after the mesh is built, because that clears the face.
            mFace.flag = sides;
            // Assigning the whole flag also drops the displayed mark of the previous round.
            mObj.flag = ZT_OBJ3D_CLIPZ;
            const auto faces = draw(zt_eng3d_render4d);
            ASSERT_EQ(faces.size(), t.facing || sides != 0 ? 1u : 0u);
            EXPECT_EQ(zt_obj3d_isdisplay(&mObj), faces.empty() ? 0 : 1);
            if (faces.empty())
                continue;
            // The back end gets the view-space corners unclipped, with plain values.
            const auto& v = faces[0].vertices;
            // Three vertices arrive even with a corner at depth -2, which is passed on as it is.
            // Here w holds the view depth, not its reciprocal.
            ASSERT_EQ(v.size(), 3u);
            for (size_t i = 0; i < 3; i++) {
                EXPECT_EQ(v[i].x, mView[i].x);
                EXPECT_EQ(v[i].y, mView[i].y);
                EXPECT_EQ(v[i].w, mView[i].z);
                EXPECT_EQ(v[i].u, mCorner[i].u[0]);
            }
        }
    }
}

TEST_F(SceneFace, LastChannelOfSeveralIsNotAnimated)
{
    struct tcase
    {
        uint32_t flag;
        void (*operation)(zt_tobj3d*, zt_tobj3dface*);
        int channels;
    };
    // A single channel scrolls; with two or three the last one stays still. The final case repeats
    // this for view-space vertices.
    for (const tcase& c : {tcase{0, zt_eng3d_render3dnoclip, 1}, tcase{0, zt_eng3d_render3dnoclip, 2},
                           tcase{0, zt_eng3d_render3d, 3}, tcase{ZT_ENG3D_BACKENDCLIP, zt_eng3d_render4dnoclip, 2}}) {
        SCOPED_TRACE(c.channels);
        ptr_teng3d.flag = (ptr_teng3d.flag & ~ZT_ENG3D_BACKENDCLIP) | c.flag;
        mesh({{0, 0, 10}, {0, 3, 10}, {3, 0, 10}}, 2, c.channels);
        mFace.material[0] = mFace.material[1] = mFace.material[2] = 1;
        const auto faces = draw(c.operation);
        // Each channel comes out as a face of its own, in channel order.
        ASSERT_EQ(faces.size(), static_cast<size_t>(c.channels));
        for (int channel = 0; channel < c.channels; channel++) {
            const bool animated = c.channels == 1 || channel != c.channels - 1;
            const zt_trendervertex& v = faces[static_cast<size_t>(channel)].vertices[0];
            // View-space vertices carry u as it is; screen-space ones must be divided back.
            const float u = c.flag != 0 ? v.u : plainu(v);
            EXPECT_NEAR(u, animated ? 8.0f + 3.0f : 8.0f, 1e-3f) << channel;
            // The still channel is drawn with the same material; just the movement is left out.
            EXPECT_EQ(faces[static_cast<size_t>(channel)].material, &mMaterial[1]);
        }
    }
}

TEST_F(SceneFace, FastGeometryIsDrawnAtOnceWithoutThePools)
{
    // A translucent gouraud face (sorted, so a pooled one would wait for the end of the frame),
    // two-sided, at half red.
    mesh({{0, 0, 10}, {0, 3, 10}, {3, 0, 10}}, 8);
    mFace.flag = ZT_OBJ3D_FACETWOSIDED;
    mFace.color[0][1] = 128;
    mObj.flag = ZT_OBJ3D_FASTGEOM;
    struct tcase
    {
        uint32_t flag;
        void (*operation)(zt_tobj3d*, zt_tobj3dface*);
        bool view;
    };
    for (const tcase& c :
         {tcase{0, zt_eng3d_render3dnoclip, false}, tcase{ZT_ENG3D_VIEWVERTEX, zt_eng3d_render3dnoclip, true},
          tcase{ZT_ENG3D_BACKENDCLIP, zt_eng3d_render4dnoclip, true}}) {
        SCOPED_TRACE(c.flag);
        ptr_teng3d.flag = (ptr_teng3d.flag & ~(ZT_ENG3D_VIEWVERTEX | ZT_ENG3D_BACKENDCLIP)) | c.flag;
        zt_recordbackend();
        // The frame is opened by hand so the list can be read before zt_eng3d_end3d: the face must
        // be there already, with no pool cell in use.
        zt_eng3d_begin3d();
        c.operation(&mObj, &mFace);
        ASSERT_EQ(zt_recordedfaces().size(), 1u);
        EXPECT_TRUE(poolsidle());
        zt_eng3d_end3d();
        const zt_recordedface& face = zt_recordedfaces()[0];
        EXPECT_EQ(face.mode, 8);
        EXPECT_EQ(face.twosided, 1);
        ASSERT_EQ(face.vertices.size(), 3u);
        for (size_t i = 0; i < 3; i++) {
            const zt_trendervertex& v = face.vertices[i];
            const float colour = 10.0f * static_cast<float>(i + 1);
            if (c.view) {
                EXPECT_EQ(v.x, mView[i].x);
                EXPECT_EQ(v.w, mView[i].z);
                // In view space the reds 10, 20 and 30 are halved to 5, 10 and 15. On screen they
                // are also multiplied by 65536 / 10 = 6553.6.
                EXPECT_FLOAT_EQ(v.r, colour * 128.0f / 256.0f);
                EXPECT_EQ(v.u, mCorner[i].u[0]);
            } else {
                EXPECT_EQ(v.x, mProjected[i].x);
                EXPECT_EQ(v.y, mProjected[i].y);
                EXPECT_EQ(v.w, 0.1f);
                EXPECT_FLOAT_EQ(v.r, colour * 6553.6f * 128.0f / 256.0f);
                EXPECT_FLOAT_EQ(plainu(v), mCorner[i].u[0]);
            }
        }
    }
    // The back end learns whether the face is two-sided.
    mFace.flag = 0;
    // at() throws on an empty list, so a missing face fails the test instead of being read out of
    // bounds.
    EXPECT_EQ(draw(zt_eng3d_render3dnoclip).at(0).twosided, 0);
}

TEST_F(SceneFace, ViewSpaceBackEndGetsClippedPointsWithPlainValues)
{
    ptr_teng3d.flag |= ZT_ENG3D_VIEWVERTEX;
    mesh({{-20, 0, 10}, {5, -5, 10}, {5, 5, 10}}, 7);
    // The engine still clips here, so four points arrive, but in view space and with texture and
    // colour not divided by depth.
    const auto faces = draw(zt_eng3d_render3d);
    ASSERT_EQ(faces.size(), 1u);
    ASSERT_EQ(faces[0].vertices.size(), 4u);
    for (const zt_trendervertex& v : faces[0].vertices) {
        EXPECT_FLOAT_EQ(v.w, 10.0f);
        // Screen column 0 at depth 10 is x = -32 x 10 / 24, about -13.33 in the view.
        EXPECT_GE(v.x, -32.0f * 10.0f / 24.0f - 1e-3f);
        // New points lie between two corners, so u stays within 8 to 24 apart from rounding.
        EXPECT_GT(v.u, 7.99f);
        EXPECT_LT(v.u, 24.01f);
        EXPECT_LE(v.r, 30.0f);
    }
    // Corner 1 wasn't cut: it keeps u 16, and its red 20 is scaled by the face's 255 / 256.
    EXPECT_FLOAT_EQ(faces[0].vertices[1].x, 5.0f);
    EXPECT_FLOAT_EQ(faces[0].vertices[1].u, 16.0f);
    EXPECT_FLOAT_EQ(faces[0].vertices[1].r, 20.0f * 255.0f / 256.0f);
}

TEST_F(SceneFace, CornersOutsideTheMeshDrawNothing)
{
    mesh({{0, 0, 10}, {0, 3, 10}, {3, 0, 10}});
    struct tcase
    {
        uint32_t first;
        uint32_t point;
        int32_t nbpointdst;
    };
    // Corners 1 to 3 where the last is 2; a first index so large that adding 3 in 32 bits wraps
    // round to 2; point 3 where the last is 2; and point 2 with the count lowered to two.
    for (const tcase& c : {tcase{1, 2, 3}, tcase{0xFFFFFFFFu, 2, 3}, tcase{0, 3, 3}, tcase{0, 2, 2}}) {
        SCOPED_TRACE(c.first);
        mFace.firstpointface = c.first;
        mCorner[2].point = c.point;
        mObj.nbpointdst = c.nbpointdst;
        for (auto* operation : {zt_eng3d_render3d, zt_eng3d_render3dnoclip, zt_eng3d_render4d, zt_eng3d_render4dnoclip})
            EXPECT_TRUE(draw(operation).empty());
        // A refused face must leave no cell taken and must not mark a pool as short.
        EXPECT_TRUE(poolsidle());
    }
}

} // namespace
