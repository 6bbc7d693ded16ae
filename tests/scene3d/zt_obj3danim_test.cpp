/*
 * Checks the per-frame work on a mesh: culling by its sphere, turning and projecting points and
 * normals, and playing quaternion keys and morph frames. The tests write the camera-space matrix
 * and position into the object by hand, and the fixture sets a known view in the global
 * ptr_teng3d, so expected pixels can be worked out on paper. Morph frames lie one after another in
 * a single array with one entry per mesh point, and blending them overwrites the mesh's source
 * points. Transformed blocks follow the current point and normal counts and are remade when those
 * change.
 */
#include <memory>

#include "engine/render3d/zt_eng3d.hpp"
#include "tests/scene3d/zt_scene3dtest.hpp"

namespace {

class ZtObj3dAnimTest : public ZtScene3dTest
{
protected:
    void SetUp() override
    {
        ZtScene3dTest::SetUp();
        // The copy is taken after the base set-up and before the first change below, so it holds
        // exactly what TearDown has to put back.
        mSaved = std::make_unique<zt_teng3d>(ptr_teng3d);
        // A 320 x 240 view centred at (160, 120), one unit per 160 pixels at depth 1.
        ptr_teng3d.projectionscale = 1.0f / 160.0f;
        // A point lands at 160 + 160 * x / z across and 120 + 160 * y / z down; x = 1 at depth 10
        // gives pixel 176.
        ptr_teng3d.centerx = 160;
        ptr_teng3d.centery = 120;
        ptr_teng3d.fxmin = 0;
        ptr_teng3d.fxmax = 320;
        ptr_teng3d.fymin = 0;
        ptr_teng3d.fymax = 240;
        ptr_teng3d.fzmax = 100000;
    }

    void TearDown() override
    {
        // The view is global, so it is restored before the base class tears down, and later tests
        // do not inherit these numbers.
        ptr_teng3d = *mSaved;
        ZtScene3dTest::TearDown();
    }

    static zt_teng3dmatrix identity() { return zt_teng3dmatrix{{1, 0, 0, 0, 1, 0, 0, 0, 1}}; }

    // A mesh at the camera-space position (x, y, z) whose sphere has radius r.
    zt_tobj3d* sphereat(float x, float y, float z, float r)
    {
        // The camera-space fields are filled in directly, so culling can be tested without a
        // camera or a transform pass.
        zt_tobj3d* obj = addobj3d({{0, 0, 0}});
        obj->matrix = identity();
        obj->posdst[0] = x;
        obj->posdst[1] = y;
        obj->posdst[2] = z;
        obj->sphere = r;
        return obj;
    }

    // Morph frames whose point 0 lies at x = 10 × frame.
    static void addframes(zt_tobj3d* obj, int frames)
    {
        // The source needs as many points as the mesh, because a frame with another count is
        // refused. Only point 0 is moved; the rest stay at the origin in every frame.
        zt_tobj3d source{};
        for (int p = 0; p < obj->nbpoint; p++)
            zt_obj3d_insertpoint(&source, 0, 0, 0);
        for (int f = 0; f < frames; f++) {
            source.pointsrc3d[0].x = float(10 * f);
            // A failed assertion leaves only this helper, not the calling test, so a caller that
            // depends on the frames should check their number itself.
            ASSERT_EQ(zt_obj3d_insertmorphanimobj3d(obj, f, &source), 0);
        }
        // The source lives on the stack, but its arrays do not, so they must be freed here.
        zt_obj3d_deleteall(&source);
    }

private:
    std::unique_ptr<zt_teng3d> mSaved;
};

TEST_F(ZtObj3dAnimTest, CheckSphereCullsAndMarksTheEdgesItCrosses)
{
    struct Case
    {
        float x, y, z, r;
        int lod;
        int32_t zlimit;
        int result;
        uint32_t flags;
    };
    constexpr uint32_t kAllEdges = ZT_OBJ3D_CLIPX | ZT_OBJ3D_CLIPY | ZT_OBJ3D_CLIPZ;
    // For the edge cases, a sphere at x = -10, depth 10 and radius 1 is centred on pixel 0 and
    // reaches 16 pixels each way, crossing the left edge. At y = 7.5 the centre falls on row 240,
    // the bottom edge. Depth 99995 with radius 10 spans 99985 to 100005, across the far plane at
    // 100000.
    const Case cases[] = {
        {0, 0, 0.5f, 0.25f, 0, 0, -1, 0},           // wholly before the near plane
        {0, 0, 1.5f, 1, 0, 0, 0, kAllEdges},        // crossing it, filling the view
        {0, 0, 50, 1, 0, 0, 0, 0},                  // inside the view
        {0, 0, 100, 0.01f, 1, 0, -1, 0},            // under 4 pixels
        {0, 0, 100, 0.01f, 0, 0, 0, 0},             // ... only with the level of detail
        {0, 0, 20000, 1000, 1, 0, -1, 0},           // beyond 16384 with the level of detail
        {0, 0, 20000, 1000, 0, 0, 0, 0},            // ... and no limit without
        {0, 0, 200, 10, 0, 150, -1, 0},             // beyond the object's own limit
        {0, 0, 99995, 10, 0, 0, 0, ZT_OBJ3D_CLIPZ}, // crossing the far plane
        {0, 0, 100020, 10, 0, 0, -1, 0},            // beyond it
        {-1000, 0, 10, 1, 0, 0, -1, 0},             // left of the view
        {-10, 0, 10, 1, 0, 0, 0, ZT_OBJ3D_CLIPX},   // crossing the left edge
        {0, 7.5f, 10, 1, 0, 0, 0, ZT_OBJ3D_CLIPY},  // crossing the bottom edge
    };
    for (const Case& c : cases) {
        zt_tobj3d* obj = sphereat(c.x, c.y, c.z, c.r);
        // All edge marks are set beforehand, so a sphere inside the view passes only if the check
        // clears stale marks as well as setting new ones.
        obj->flag = kAllEdges;
        zt_obj3d_setlod(obj, c.lod);
        zt_obj3d_setzlimit(obj, c.zlimit);
        EXPECT_EQ(zt_obj3d_checksphere(scene, obj), c.result) << c.x << " " << c.y << " " << c.z << " " << c.r;
        // The marks matter only for a sphere that is kept; nothing is expected of them once it is
        // culled.
        if (c.result == 0) {
            EXPECT_EQ(obj->flag & kAllEdges, c.flags) << c.z;
        }
    }
}

TEST_F(ZtObj3dAnimTest, SpritesAreOnlyTranslatedBeforeProjection)
{
    zt_tobj3d* obj = addobj3d({{1, 2, 3}});
    // The matrix is stored row by row, so (1, 2, 3) turns into (-2, 1, 3) before the position is
    // added.
    obj->matrix = zt_teng3dmatrix{{0, -1, 0, 1, 0, 0, 0, 0, 1}}; // a quarter turn about z
    obj->posdst[2] = 7;
    zt_obj3d_makepointer(obj, scene);
    zt_obj3d_rotatepts2d(obj);
    EXPECT_EQ(obj->pointdst3d[0].x, -2.0f);
    EXPECT_EQ(obj->pointdst3d[0].y, 1.0f);
    zt_obj3d_setsprite(obj);
    // With the sprite flag the turn is skipped and only the position is added, giving (1, 2, 10).
    // That projects to 160 + 160 / 10 = 176 and 120 + 320 / 10 = 152.
    zt_obj3d_rotatepts2d(obj);
    EXPECT_EQ(obj->pointdst3d[0].x, 1.0f);
    EXPECT_EQ(obj->pointdst3d[0].z, 10.0f);
    EXPECT_FLOAT_EQ(obj->pointdst2d[0].x, 160.0f + 16.0f);
    EXPECT_FLOAT_EQ(obj->pointdst2d[0].y, 120.0f + 32.0f);

    // Normals of a sprite are copied.
    zt_array_create(&obj->nbnormal, &obj->normalsrc, 1, "test", __LINE__);
    // Turned by the matrix, this normal would become (-1, 0, 0), so y staying 1 shows that it was
    // copied.
    obj->normalsrc[0] = {0, 1, 0};
    zt_obj3d_rotatenormpts(obj);
    EXPECT_EQ(obj->normaldst[0].y, 1.0f);
}

TEST_F(ZtObj3dAnimTest, TransformsRemakeBlocksMadeForOtherCounts)
{
    zt_tobj3d* obj = addobj3d({{1, 0, 0}});
    obj->matrix = identity();
    zt_obj3d_makepointer(obj, scene);
    // The blocks were made for one point. Transforming three without remaking them would write
    // past their end, so rotatepts3d has to compare the counts first.
    zt_obj3d_insertpoint(obj, 2, 0, 0);
    zt_obj3d_insertpoint(obj, 3, 0, 0);
    zt_obj3d_rotatepts3d(obj);
    ASSERT_EQ(obj->nbpointdst, 3);
    EXPECT_EQ(obj->pointdst3d[2].x, 3.0f);
    zt_obj3d_makenormpts(obj);
    zt_obj3d_rotatenormpts(obj);
    EXPECT_EQ(obj->nbnormaldst, 3);
    float x = 0, y = 0, z = 0;
    zt_obj3d_getpointdst2d(obj, 3, &x, &y, &z);
    EXPECT_EQ(x, 0.0f);
}

TEST_F(ZtObj3dAnimTest, KeysStayInOneHemisphere)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}});
    // The last field is rw. A quaternion and its negation describe the same rotation, so the
    // second key can be stored with rw = -1 to stay on the first key's side, which keeps a blend
    // between them on the short way round.
    const zt_teng3dquatern first{1, 2, 3, 0, 0, 0, -1};
    const zt_teng3dquatern second{0, 0, 0, 0, 0, 0, 1};
    zt_obj3d_insertquaternanim(obj, 0, &first);
    zt_obj3d_insertquaternanim(obj, 1, &second);
    zt_teng3dquatern key{};
    zt_obj3d_getindexedquaternanim(obj, 1, &key);
    EXPECT_EQ(key.rw, -1.0f);
    zt_obj3d_setindexedquaternanim(obj, 1, &second);
    zt_obj3d_getindexedquaternanim(obj, 1, &key);
    EXPECT_EQ(key.rw, -1.0f) << "replacing enforces it too";

    key.x = 5;
    zt_obj3d_getindexedquaternanim(obj, 2, &key);
    EXPECT_EQ(key.x, 0.0f) << "an index equal to the count reads zeros";
    // Inserting at an index equal to the count appends, so with two keys 3 is the first index
    // refused. Deleting needs an existing key, so there 2 is already out of range.
    for (int bad : {-1, 3})
        zt_obj3d_insertquaternanim(obj, bad, &first);
    zt_obj3d_deletequaternanim(obj, 2);
    zt_obj3d_deletequaternanim(obj, -1);
    EXPECT_EQ(zt_obj3d_getnbquaternanim(obj), 2);
    zt_obj3d_deletequaternanim(obj, 0);
    EXPECT_EQ(zt_obj3d_getnbquaternanim(obj), 1);
    zt_obj3d_freequaternanim(obj);
    EXPECT_EQ(zt_obj3d_getnbquaternanim(obj), 0);
}

TEST_F(ZtObj3dAnimTest, MorphFramesInsertOnlyWithTheSamePointCount)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}, {1, 1, 1}});
    zt_tobj3d other{};
    zt_obj3d_insertpoint(&other, 5, 0, 0);
    // The mesh has two points and the source one, so the frame is refused and nothing is stored.
    EXPECT_EQ(zt_obj3d_insertmorphanimobj3d(obj, 0, &other), -1);
    EXPECT_EQ(zt_obj3d_insertmorphanimobj3d(obj, 0, nullptr), -1);
    EXPECT_EQ(zt_obj3d_getnbmorphanim(obj), 0);
    zt_obj3d_insertpoint(&other, 5, 4, 0);
    EXPECT_EQ(zt_obj3d_insertmorphanimobj3d(obj, 1, &other), -1) << "past the end";
    EXPECT_EQ(zt_obj3d_insertmorphanimobj3d(obj, 0, &other), 0);
    EXPECT_EQ(zt_obj3d_getnbmorphanim(obj), 1);
    // The mesh's x values are 0 and 1 and the frame's are both 5, so the range 0 to 5 has its
    // centre at 2.5.
    EXPECT_FLOAT_EQ(obj->spherepos[0], 2.5f) << "the bounds take the frame in";
    float x = 0, y = 0, z = 0;
    zt_obj3d_getindexedmorphanim(obj, 0, 1, &x, &y, &z);
    EXPECT_EQ(y, 4.0f);
    zt_obj3d_getindexedmorphanim(obj, 1, 0, &x, &y, &z);
    EXPECT_EQ(x, 0.0f);

    // An object without points gains no frame and divides nothing.
    zt_tobj3d empty{};
    EXPECT_EQ(zt_obj3d_insertmorphanimobj3d(&empty, 0, &other), 0);
    EXPECT_EQ(empty.nbmorphpoint, 0);
    zt_obj3d_insertmorphanim(&empty, 0);
    // A leftover count on an object without points would make the number of frames a division by
    // zero. It is faked here and set back to 0 afterwards, as no array stands behind it.
    empty.nbmorphpoint = 2;
    zt_obj3d_deletemorphanim(&empty, 0, 0);
    EXPECT_EQ(empty.nbmorphanim, 0);
    empty.nbmorphpoint = 0;

    // Changing a frame point rebuilds the normals with their frames.
    zt_obj3d_makenormpts(obj);
    // Moving the frame's point 0 to -3 widens the x range to -3 to 5, so the centre becomes 1. One
    // frame of two points needs two morph normals, beside the two of the mesh itself.
    zt_obj3d_setindexedmorphanim(obj, 0, 0, -3, 0, 0);
    EXPECT_EQ(obj->nbnormal, 2);
    EXPECT_EQ(obj->nbmorphnormal, 2);
    EXPECT_FLOAT_EQ(obj->spherepos[0], 1.0f);
    zt_obj3d_deleteall(&other);
}

TEST_F(ZtObj3dAnimTest, MorphRunsThroughTheIntervalsAndJumpsBack)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}});
    addframes(obj, 3);
    ASSERT_EQ(zt_obj3d_getnbmorphanim(obj), 3);
    // 32768 is half an interval per count. Three frames make two intervals, so counts 0 to 3 give
    // 0, 5, 10 and 15, and count 4 completes the second interval and starts again at 0. The last
    // frame, at x = 20, is only approached.
    scene->morphspeed = 32768;
    const float expected[5] = {0, 5, 10, 15, 0};
    for (uint32_t count = 0; count < 5; count++) {
        scene->count = count;
        obj->time = count;
        zt_obj3d_morph(scene, obj);
        EXPECT_FLOAT_EQ(obj->pointsrc3d[0].x, expected[count]) << count;
    }

    zt_tobj3d* single = addobj3d({{0, 0, 0}});
    addframes(single, 1);
    scene->count = 3;
    single->time = 3;
    // One frame leaves no interval to blend, so the mesh takes that frame whatever the count; 99
    // proves that the point is written.
    single->pointsrc3d[0].x = 99;
    zt_obj3d_morph(scene, single);
    EXPECT_EQ(single->pointsrc3d[0].x, 0.0f);
}

TEST_F(ZtObj3dAnimTest, MorphNormalsBlendOnlyWithEveryFrame)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}});
    addframes(obj, 2);
    zt_array_create(&obj->nbnormal, &obj->normalsrc, 1, "test", __LINE__);
    obj->normalsrc[0] = {0, 1, 0};
    zt_array_create(&obj->nbmorphnormal, &obj->morphnormal, 1, "test", __LINE__); // one frame of two
    obj->morphnormal[0] = {1, 0, 0};
    scene->morphspeed = 32768;
    scene->count = 1;
    obj->time = 1;
    // The points still blend halfway to 5, but two frames need two normals and only one exists, so
    // blending normals would read past the array.
    zt_obj3d_morph(scene, obj);
    EXPECT_FLOAT_EQ(obj->pointsrc3d[0].x, 5.0f);
    EXPECT_EQ(obj->normalsrc[0].y, 1.0f) << "normals untouched";

    zt_array_insertcell(&obj->nbmorphnormal, &obj->morphnormal, 1, "test", __LINE__)->x = 0;
    // Blending reads the stored frames and not the current points, so running it again at the same
    // count is harmless. The normal's x now lies halfway between 1 and 0.
    zt_obj3d_morph(scene, obj);
    EXPECT_FLOAT_EQ(obj->normalsrc[0].x, 0.5f);
}

TEST_F(ZtObj3dAnimTest, KeysAndFramesTravelTogether)
{
    zt_tobj3d* obj = addobj3d({{0, 0, 0}});
    const zt_teng3dquatern key{1, 0, 0, 0, 0, 0, 1};
    zt_obj3d_insertquaternanim(obj, 0, &key);
    addframes(obj, 2);
    // Source and target are the same object, so the insertion must not read frames it has already
    // shifted. Frames 0 and 10 go in after the first one, giving 0, 0, 10, 10.
    zt_obj3d_insertanim(obj, 1, obj); // a mesh doubled by itself
    EXPECT_EQ(zt_obj3d_getnbquaternanim(obj), 2);
    ASSERT_EQ(zt_obj3d_getnbmorphanim(obj), 4);
    const float xs[4] = {0, 0, 10, 10};
    for (int f = 0; f < 4; f++)
        EXPECT_EQ(obj->morphpoint[f].x, xs[f]) << f;

    zt_obj3d_deleteanim(obj, 0, -1); // a negative count is refused
    zt_obj3d_deleteanim(obj, 3, 2); // does not fit
    EXPECT_EQ(zt_obj3d_getnbmorphanim(obj), 4);
    // One call removes the entry at index 1 from both tracks, even though they differ in length:
    // two keys become one and four frames become three.
    zt_obj3d_deleteanim(obj, 1, 1);
    EXPECT_EQ(zt_obj3d_getnbquaternanim(obj), 1);
    EXPECT_EQ(zt_obj3d_getnbmorphanim(obj), 3);
    zt_obj3d_freeanim(obj);
    EXPECT_EQ(zt_obj3d_getnbquaternanim(obj), 0);
    EXPECT_EQ(zt_obj3d_getnbmorphanim(obj), 0);
}

} // namespace
