/*
 * Checks the point operations of the 3D pipeline: rotation, translation, blending with the
 * previous result, projection to the screen, and morphing. Each test fills a jobarrays with
 * points, a matrix and perhaps an earlier destination, hands its job to an operation and compares
 * the arrays afterwards. The projection scale is the exception: it is read from the global
 * ptr_teng3d, so the fixture sets it before each test. Results are compared exactly, with inputs
 * whose results can be worked out by hand.
 */
#include "engine/render3d/zt_eng3d.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr zt_teng3dmatrix kIdentity = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
// A quarter turn about z: (x, y, z) becomes (-y, x, z).
constexpr zt_teng3dmatrix kQuarter = {{0, -1, 0, 1, 0, 0, 0, 0, 1}};

// Arrays of one test's job and the job over them.
struct jobarrays
{
    // Declared before the destinations because members are initialised in this order and both
    // destinations take their size from source, the points parameter having been moved from by
    // then.
    std::vector<float> source;
    std::vector<float> destination3d;
    std::vector<float> destination2d;
    zt_teng3dmatrix matrix;
    // Holds raw pointers into the vectors and the matrix of this same object, so a copy of the
    // struct would still point at the original's arrays.
    zt_tdrivertransform job{};

    // The -7 filling marks elements that no operation wrote; previous, when given, stands for the
    // result of an earlier frame and must be as long as points.
    jobarrays(std::vector<float> points, const zt_teng3dmatrix& m, std::vector<float> previous = {})
        : source(std::move(points)),
          destination3d(previous.empty() ? std::vector<float>(source.size(), -7.0f) : std::move(previous)),
          destination2d(source.size(), -7.0f), matrix(m)
    {
        job.source = source.data();
        job.destination3d = destination3d.data();
        job.destination2d = destination2d.data();
        job.matrix = &matrix;
        // Three floats make one point, so {4, 8, 0} gives a count of 1.
        job.count = static_cast<int32_t>(source.size() / 3);
        job.translationx = 0.0f;
        job.translationy = 0.0f;
        job.translationz = 10.0f;
        job.centrex = 320.0f;
        job.centrey = 264.0f;
        job.neardepth = 1.0f;
        job.blend = 0.5f;
    }
};

class Eng3dTest : public ::testing::Test
{
protected:
    void SetUp() override { ptr_teng3d.projectionscale = 0.004f; }
};

TEST_F(Eng3dTest, RotatedPointIsProjectedAroundTheCentre)
{
    jobarrays a({4, 8, 0}, kIdentity);
    EXPECT_EQ(zt_eng3d_rotatepts2d(&a.job), 0);
    EXPECT_EQ(a.destination3d, (std::vector<float>{4, 8, 10}));
    // The point moves to depth 10, where the scale is 1 / (10 * 0.004) = 25: 4 * 25 + 320 = 420
    // and 8 * 25 + 264 = 464.
    EXPECT_EQ(a.destination2d, (std::vector<float>{420, 464, 10}));
}

TEST_F(Eng3dTest, NearPointsProjectAtDepthOneAndKeepTheirDepth)
{
    jobarrays a({4, 8, -9.75f, 1, 1, -20}, kIdentity);
    zt_eng3d_rotatepts2d(&a.job);
    // Depth 0.25 and -10 (behind the viewer) both project as at depth 1.
    EXPECT_EQ(a.destination2d, (std::vector<float>{1320, 2264, 0.25f, 570, 514, -10}));
}

TEST_F(Eng3dTest, EveryKindComputesItsPoint)
{
    struct kindcase
    {
        const char* name;
        int (*operation)(zt_tdrivertransform*);
        // The turn gives (-2, 1, 3). Points then add the translation, normals do not, and the fix
        // kinds skip the turn. Blending halves the sum with the old value: z is (13 + 1) / 2 = 7.
        std::vector<float> destination3d; // for the source (1, 2, 3), the quarter turn, t = (0, 0, 10)
        bool projected;
    };
    // Blend factor 0.5 over the previous destination (1, 1, 1).
    const kindcase cases[] = {
        {"rotatepts3d", zt_eng3d_rotatepts3d, {-2, 1, 13}, false},
        {"rotatepts3dfix", zt_eng3d_rotatepts3dfix, {1, 2, 13}, false},
        {"rotatenorm3d", zt_eng3d_rotatenorm3d, {-2, 1, 3}, false},
        {"rotateblendpts3d", zt_eng3d_rotateblendpts3d, {-0.5f, 1, 7}, false},
        {"rotateblendpts3dfix", zt_eng3d_rotateblendpts3dfix, {1, 1.5f, 7}, false},
        {"rotateblendnorm3d", zt_eng3d_rotateblendnorm3d, {-0.5f, 1, 2}, false},
        {"rotatepts2d", zt_eng3d_rotatepts2d, {-2, 1, 13}, true},
        {"rotatepts2dfix", zt_eng3d_rotatepts2dfix, {1, 2, 13}, true},
        {"rotateblendpts2d", zt_eng3d_rotateblendpts2d, {-0.5f, 1, 7}, true},
        {"rotateblendpts2dfix", zt_eng3d_rotateblendpts2dfix, {1, 1.5f, 7}, true},
    };
    for (const kindcase& c : cases) {
        jobarrays a({1, 2, 3}, kQuarter, {1, 1, 1});
        c.operation(&a.job);
        EXPECT_EQ(a.destination3d, c.destination3d) << c.name;
        if (c.projected) {
            // Formed as one reciprocal and then multiplied, since the comparison is exact and
            // dividing x and y separately could round differently.
            const float k = 1.0f / (c.destination3d[2] * 0.004f);
            std::vector<float> expected{c.destination3d[0] * k + 320.0f, c.destination3d[1] * k + 264.0f,
                                        c.destination3d[2]};
            EXPECT_EQ(a.destination2d, expected) << c.name;
        } else {
            // A kind that does not project must leave the screen array alone.
            EXPECT_EQ(a.destination2d, std::vector<float>(3, -7.0f)) << c.name;
        }
        EXPECT_EQ(a.source, (std::vector<float>{1, 2, 3})) << c.name;
    }
}

TEST_F(Eng3dTest, BlendFactorsZeroAndOneKeepOrReplace)
{
    jobarrays keep({1, 2, 3}, kQuarter, {5, 6, 7});
    keep.job.blend = 0.0f;
    zt_eng3d_rotateblendpts3d(&keep.job);
    EXPECT_EQ(keep.destination3d, (std::vector<float>{5, 6, 7}));

    jobarrays replace({1, 2, 3}, kQuarter, {5, 6, 7});
    replace.job.blend = 1.0f;
    jobarrays plain({1, 2, 3}, kQuarter);
    zt_eng3d_rotateblendpts3d(&replace.job);
    zt_eng3d_rotatepts3d(&plain.job);
    EXPECT_EQ(replace.destination3d, plain.destination3d);
}

TEST_F(Eng3dTest, MorphWritesIntoTheSource)
{
    for (float factor : {0.0f, 0.5f, 1.0f}) {
        // The two destinations serve as inputs here and differ by 10 in each element, so the
        // expected result is the first plus factor * 10.
        jobarrays a({9, 9, 9, 9, 9, 9}, kIdentity, {0, 2, 4, 6, 8, 10});
        a.destination2d = {10, 12, 14, 16, 18, 20};
        // Assigning to the vector may move its storage, so the job's pointer is taken again.
        a.job.destination2d = a.destination2d.data();
        // The morph reads its factor from the job's projectionscale, not from blend.
        a.job.projectionscale = factor;
        zt_eng3d_morph3d(&a.job);
        std::vector<float> expected;
        for (int i = 0; i < 6; i++)
            expected.push_back(a.destination3d[i] + factor * 10.0f);
        EXPECT_EQ(a.source, expected) << factor;
    }
}

TEST_F(Eng3dTest, CountsBelowOneTouchNothing)
{
    for (int count : {0, -1}) {
        jobarrays a({1, 2, 3}, kIdentity);
        a.job.count = count;
        for (auto* operation : {zt_eng3d_rotatepts2d, zt_eng3d_rotateblendpts3dfix, zt_eng3d_morph3d})
            operation(&a.job);
        EXPECT_EQ(a.source, (std::vector<float>{1, 2, 3}));
        EXPECT_EQ(a.destination3d, std::vector<float>(3, -7.0f));
        EXPECT_EQ(a.destination2d, std::vector<float>(3, -7.0f));
    }
}
} // namespace
