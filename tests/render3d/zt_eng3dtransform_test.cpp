/*
 * Checks the kernels that rotate, translate, project, blend and morph arrays of xyz triples
 * described by one job structure. The fixture builds a job that is valid for three points; a test
 * then changes the fields it is about, runs a kernel and reads the buffers the job points to.
 * Those buffers can be input as well as output: the blending kinds start from the old contents of
 * destination3d, and the morph reads both destinations and writes the source. Blend tests
 * therefore refill destination3d before each run.
 */
#include <vector>

#include "tests/render3d/zt_eng3dtest.hpp"

namespace {

// Three points, a job over them, the identity matrix, and a 640 x 528 view with projection scale
// 0.004 around the centre (320, 264).
class Eng3dTransform : public Eng3dTest
{
protected:
    void SetUp() override
    {
        Eng3dTest::SetUp();
        // The view's centre is one less than the job's on both axes. The expected results follow
        // the job's centre: the first point lands at x 420, where 319 would give 419.
        zt_testview(0, 639, 0, 527, 32767, 319.0f, 263.0f, 0.004f);
        zt_eng3d_angletomatrixyzx(&matrix, 0, 0, 0);
        job.source = source.data();
        job.destination3d = dest3d.data();
        job.destination2d = dest2d.data();
        job.matrix = &matrix;
        job.count = 3;
        job.tz = 10.0f;
        job.centerx = 320.0f;
        job.centery = 264.0f;
        job.znear = 1.0f;
        job.projection = 0.004f;
    }
    // With tz 10 the second point ends at depth 0.25, below znear, while the other two stay beyond
    // it.
    std::vector<float> source = {4, 8, 0, -2, 1, -9.75f, 1, 1, 1};
    // The -1 fill shows later whether a kernel wrote to a buffer.
    std::vector<float> dest3d = std::vector<float>(9, -1.0f);
    std::vector<float> dest2d = std::vector<float>(9, -1.0f);
    zt_teng3dmatrix matrix;
    zt_tdrivertransform job = {};
};

TEST_F(Eng3dTransform, RotatedPointsAreProjectedAroundTheCentre)
{
    EXPECT_EQ(zt_eng3d_rotatepts2d(&job), 0);
    EXPECT_EQ(std::vector<float>(dest3d.begin(), dest3d.begin() + 3), (std::vector<float>{4, 8, 10}));
    // 4 / (0.004 * 10) + 320 = 420, and 8 / (0.004 * 10) + 264 = 464.
    EXPECT_FLOAT_EQ(dest2d[0], 420.0f);
    EXPECT_FLOAT_EQ(dest2d[1], 464.0f);
    EXPECT_EQ(dest2d[2], 10.0f);
    // Depth 0.25 is projected as if at 1.0 and keeps its depth.
    EXPECT_EQ(dest3d[5], 0.25f);
    EXPECT_FLOAT_EQ(dest2d[3], -2.0f / 0.004f + 320.0f);
    EXPECT_EQ(dest2d[5], 0.25f);
    // The rotation turns the point before the translation.
    zt_eng3d_angletomatrixyzx(&matrix, 0, 2048, 0);
    // A quarter turn about y takes (4, 8, 0) to (0, 8, 4), and tz makes the depth 14. Translating
    // first would give (-10, 8, 4).
    zt_eng3d_rotatepts3d(&job);
    EXPECT_EQ(std::vector<float>(dest3d.begin(), dest3d.begin() + 3), (std::vector<float>{0, 8, 14}));
}

// Each fix kind against its full kind with the identity matrix.
TEST_F(Eng3dTransform, FixKindsOnlyTranslate)
{
    const struct
    {
        int (*full)(zt_tdrivertransform*);
        int (*fix)(zt_tdrivertransform*);
    } pairs[] = {
        {zt_eng3d_rotatepts2d, zt_eng3d_rotatepts2dfix},
        {zt_eng3d_rotateblendpts2d, zt_eng3d_rotateblendpts2dfix},
        {zt_eng3d_rotatepts3d, zt_eng3d_rotatepts3dfix},
        {zt_eng3d_rotateblendpts3d, zt_eng3d_rotateblendpts3dfix},
    };
    job.blend = 0.5f;
    job.tx = 1.5f;
    for (const auto& p : pairs) {
        std::fill(dest3d.begin(), dest3d.end(), 2.0f);
        p.full(&job);
        const std::vector<float> full3d = dest3d, full2d = dest2d;
        // Both runs must blend from the same pose. With tx 1.5 and blend 0.5 the first x goes from
        // 2 towards 5.5 and stops at 3.75.
        std::fill(dest3d.begin(), dest3d.end(), 2.0f);
        // The fix kinds have to work without a matrix; it is put back for the next pair's full
        // kind.
        job.matrix = nullptr;
        p.fix(&job);
        job.matrix = &matrix;
        EXPECT_EQ(dest3d, full3d);
        EXPECT_EQ(dest2d, full2d);
    }
}

TEST_F(Eng3dTransform, BlendsMoveFromThePreviousPose)
{
    const std::vector<float> previous = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // An unblended run supplies the pose that the blends head for.
    zt_eng3d_rotatepts3d(&job);
    const std::vector<float> target = dest3d;
    // The 2D kind has to stay last, since the check after the loop reads what that run left: depth
    // 3 + 0.5 * (10 - 3) = 6.5 and x 2.5 / (0.004 * 6.5) + 320.
    const struct
    {
        float f;
        int (*kind)(zt_tdrivertransform*);
    } cases[] = {{0.0f, zt_eng3d_rotateblendpts3d},
                 {1.0f, zt_eng3d_rotateblendpts3d},
                 {0.5f, zt_eng3d_rotateblendpts3d},
                 {0.5f, zt_eng3d_rotateblendpts2d}};
    for (const auto& c : cases) {
        dest3d = previous;
        job.destination3d = dest3d.data();
        job.blend = c.f;
        c.kind(&job);
        for (int i = 0; i < 9; i++)
            EXPECT_EQ(dest3d[i], previous[i] + c.f * (target[i] - previous[i])) << c.f << " " << i;
    }
    // The 2D blend projects the blended points.
    EXPECT_FLOAT_EQ(dest2d[0], (1 + 0.5f * (4 - 1)) / (0.004f * dest3d[2]) + 320.0f);
}

TEST_F(Eng3dTransform, NormalsTurnWithoutTheTranslation)
{
    zt_eng3d_angletomatrixyzx(&matrix, 0, 0, 2048);
    zt_eng3d_rotatenorm3d(&job);
    // The z of 0 shows that tz was not added.
    EXPECT_EQ(std::vector<float>(dest3d.begin(), dest3d.begin() + 3), (std::vector<float>{8, -4, 0}));
    dest3d.assign(9, 0.0f);
    job.blend = 0.25f;
    zt_eng3d_rotateblendnorm3d(&job);
    // Blending from zero gives 0.25 * 8 = 2, and the 2D buffer keeps its fill.
    EXPECT_EQ(dest3d[0], 2.0f);
    EXPECT_EQ(dest2d[0], -1.0f);
}

TEST_F(Eng3dTransform, MorphBlendsTwoKeyFramesIntoTheSource)
{
    dest3d = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    dest2d = {10, 10, 10, 11, 11, 11, 12, 12, 12};
    job.destination3d = dest3d.data();
    job.destination2d = dest2d.data();
    for (float m : {0.0f, 1.0f, 0.5f}) {
        // The morph takes its weight from the projection field: 0 gives the destination3d frame, 1
        // the destination2d frame, and 0.5 turns 0 and 10 into 5.
        job.projection = m;
        zt_eng3d_morph3d(&job);
        for (int i = 0; i < 9; i++)
            EXPECT_EQ(source[i], dest3d[i] + m * (dest2d[i] - dest3d[i])) << m << " " << i;
    }
}

TEST_F(Eng3dTransform, EmptyAndIncompleteJobsTouchNothing)
{
    const std::vector<float> before = source;
    int (*const kinds[])(zt_tdrivertransform*) = {
        zt_eng3d_rotatepts2d,  zt_eng3d_rotateblendpts2d,  zt_eng3d_rotatepts2dfix,   zt_eng3d_rotateblendpts2dfix,
        zt_eng3d_rotatepts3d,  zt_eng3d_rotatepts3dfix,    zt_eng3d_rotateblendpts3d, zt_eng3d_rotateblendpts3dfix,
        zt_eng3d_rotatenorm3d, zt_eng3d_rotateblendnorm3d, zt_eng3d_morph3d,
    };
    for (auto kind : kinds) {
        for (int32_t count : {0, -5}) {
            job.count = count;
            // A completed rotatepts2d returns 0 too, so the buffer comparisons at the end are what
            // prove that nothing was written.
            EXPECT_EQ(kind(&job), 0);
        }
        EXPECT_EQ(kind(nullptr), 0);
    }
    // A valid count again, so that the missing pointer alone has to stop each call.
    job.count = 3;
    job.destination2d = nullptr;
    zt_eng3d_rotatepts2d(&job);
    zt_eng3d_morph3d(&job);
    job.destination2d = dest2d.data();
    job.matrix = nullptr;
    zt_eng3d_rotatepts3d(&job);
    zt_eng3d_rotatenorm3d(&job);
    EXPECT_EQ(source, before);
    EXPECT_EQ(dest3d, std::vector<float>(9, -1.0f));
    EXPECT_EQ(dest2d, std::vector<float>(9, -1.0f));
}

} // namespace
