/*
 * Checks the vector helpers: point rotation, conversion between directions and angle pairs,
 * normalisation, spline sampling and ballistic height. Angles are integers with 8192 to the full
 * turn, so 2048 is a quarter turn. Two small wrappers turn the output-pointer calls into returned
 * values that can be compared whole. The spline tests first check the coefficients, then the
 * sampled curve, and last the bounds of the output and the return of memory to the allocator.
 */
#include <array>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "tests/render3d/zt_eng3dtest.hpp"

namespace {

using Eng3dVector = Eng3dTest;

using vec = std::array<float, 3>;

vec rotated(int32_t ax, int32_t ay, int32_t az, vec v)
{
    vec out;
    zt_eng3d_rotatepoint3d(ax, ay, az, &out[0], &out[1], &out[2], v[0], v[1], v[2]);
    return out;
}

TEST_F(Eng3dVector, PointRotationTurnsXThenYThenZ)
{
    EXPECT_EQ(rotated(0, 2048, 0, {1, 0, 0}), (vec{0, 0, 1}));
    EXPECT_EQ(rotated(2048, 0, 0, {0, 1, 0}), (vec{0, 0, -1}));
    EXPECT_EQ(rotated(0, 0, 2048, {1, 0, 0}), (vec{0, -1, 0}));
    // x first: (0, 1, 0) goes to (0, 0, -1) about x, then to (1, 0, 0) about y.
    const vec v = rotated(2048, 2048, 0, {0, 1, 0});
    // Turning about y first would leave (0, 1, 0) as it is, and the x turn would then end at (0,
    // 0, -1).
    EXPECT_EQ(v, (vec{1, 0, 0}));
}

TEST_F(Eng3dVector, DirectionsAndAnglePairs)
{
    // Straight along -z the heading comes back as a full turn, 8192, and not as 0. The zero
    // direction gets the same pair as straight down.
    const struct
    {
        vec to;
        int32_t ax, ay;
    } cases[] = {
        {{0, 0, -1}, 0, 8192},     {{1, 0, 0}, 0, 2048},     {{0, 5, 0}, 2048, 4096},
        {{0, -5, 0}, -2048, 4096}, {{0, 0, 0}, -2048, 4096}, {{0, 1, -1}, -1024, 8192},
    };
    for (const auto& c : cases) {
        // No case expects 9, so an output left unwritten fails.
        int32_t ax = 9, ay = 9;
        zt_eng3d_vectortoangle(&ax, &ay, 0, 0, 0, c.to[0], c.to[1], c.to[2]);
        EXPECT_EQ(ax, c.ax) << c.to[0] << " " << c.to[1] << " " << c.to[2];
        EXPECT_EQ(ay, c.ay) << c.to[0] << " " << c.to[1] << " " << c.to[2];
    }
    vec f;
    zt_eng3d_getangletovector(0, 0, &f[0], &f[1], &f[2]);
    EXPECT_EQ(f, (vec{0, 0, -1}));
    zt_eng3d_getangletovector(0, 2048, &f[0], &f[1], &f[2]);
    EXPECT_EQ(f, (vec{1, 0, 0}));
    // The forward vector of the pair found for a direction points along it.
    int32_t ax, ay;
    // The difference is (3, 4, -12), of length 13. The tolerance leaves room for whole-number
    // angles, whose unit is about 0.00077 radians.
    zt_eng3d_vectortoangle(&ax, &ay, 1, 1, 1, 4, 5, -11);
    zt_eng3d_getangletovector(ax, ay, &f[0], &f[1], &f[2]);
    EXPECT_NEAR(f[0], 3.0f / 13.0f, 2e-3f);
    EXPECT_NEAR(f[1], 4.0f / 13.0f, 2e-3f);
    EXPECT_NEAR(f[2], -12.0f / 13.0f, 2e-3f);
}

TEST_F(Eng3dVector, NormalisationAndSurfaceTilt)
{
    float x = 3, y = 0, z = 4;
    zt_eng3d_normalizevector(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 0.6f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_FLOAT_EQ(z, 0.8f);
    x = y = z = 0;
    zt_eng3d_normalizevector(&x, &y, &z);
    // A division by the zero length would give NaN, which compares unequal to 0.
    EXPECT_EQ(x + y + z, 0.0f);
    // A normal straight up yields half a turn on both axes whatever the heading.
    for (int32_t heading : {0, 1000, -3000}) {
        int32_t ax = 0, az = 0;
        zt_eng3d_normaltoangle(&ax, heading, &az, 0, 1, 0);
        EXPECT_EQ(ax, 4096);
        EXPECT_EQ(az, 4096);
    }
}

std::vector<float> spline(std::vector<int32_t> keys, std::vector<float> values, int count)
{
    // The -99 fill exposes samples that the spline leaves unwritten.
    std::vector<float> out(count, -99.0f);
    zt_eng3d_getspline(static_cast<int32_t>(keys.size()), keys.data(), values.data(), count, out.data());
    return out;
}

TEST_F(Eng3dVector, SplineThroughKeys)
{
    const float y[3] = {0, 1, 0};
    float a[3], b[3], c[3];
    zt_eng3d_getsplinecoef(3, y, a, b, c);
    // The second derivatives (halved from the second on).
    EXPECT_NEAR(b[0], 6.0f, 1e-5f);
    EXPECT_NEAR(2 * b[1], -6.0f, 1e-5f);
    EXPECT_NEAR(2 * b[2], 6.0f, 1e-5f);

    const std::vector<float> out = spline({0, 10, 20}, {0, 1, 0}, 25);
    // Each segment follows 3t^2 - 2t^3, flat at its keys: index 1 is t = 0.1, giving 0.03 - 0.002
    // = 0.028. Index 24 lies past the last key and holds its value.
    const struct
    {
        int index;
        float value;
    } samples[] = {{0, 0}, {1, 0.028f}, {5, 0.5f}, {10, 1}, {15, 0.5f}, {20, 0}, {24, 0}};
    for (const auto& s : samples)
        EXPECT_NEAR(out[s.index], s.value, 5e-4f) << s.index;
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[10], 1.0f, 1e-6f);

    const std::vector<float> two = spline({0, 10}, {0, 1}, 11);
    // Two keys give 0.512 half way, not 0.5, and the tolerance is tight enough to tell them apart.
    EXPECT_NEAR(two[5], 0.512f, 5e-4f);
    EXPECT_EQ(two[10], 1.0f);
    // Output before the first key and after the last takes the nearest key's value, as indices 0,
    // 1, 10 and 11 show here.
    for (float v : spline({2, 5, 9}, {3, 3, 3}, 12))
        EXPECT_EQ(v, 3.0f);
    for (float v : spline({7}, {4}, 5))
        EXPECT_EQ(v, 4.0f);
}

// Keys outside the output write nothing outside it.
TEST_F(Eng3dVector, SplineStaysInsideItsOutput)
{
    // The cases include keys in descending order, an empty output, and a pair whose distance does
    // not fit in 32 bits.
    const struct
    {
        std::vector<int32_t> keys;
        int count;
    } cases[] = {
        {{-5, 4}, 8}, {{0, 30}, 8}, {{12, 40}, 8}, {{6, 2}, 8}, {{-2147483647, 2147483647}, 8}, {{0, 3}, 0},
    };
    for (const auto& c : cases) {
        // Eight guard values on either side of the output catch writes just outside it.
        std::vector<float> guarded(c.count + 16, -99.0f);
        // Equal values make the expected sample 1 wherever the keys lie.
        const std::vector<float> values(c.keys.size(), 1.0f);
        zt_eng3d_getspline(static_cast<int32_t>(c.keys.size()), c.keys.data(), values.data(), c.count,
                           guarded.data() + 8);
        for (int i = 0; i < 8; i++) {
            EXPECT_EQ(guarded[i], -99.0f) << c.keys[0];
            EXPECT_EQ(guarded[c.count + 8 + i], -99.0f) << c.keys[0];
        }
        for (int i = 0; i < c.count; i++)
            EXPECT_EQ(guarded[8 + i], 1.0f) << c.keys[0] << " " << i;
    }
    // Nothing at all without keys or arrays, and the coefficients go back to the allocator.
    const unsigned int free = zt_lowmem_getfree();
    float out[4] = {5, 5, 5, 5};
    const int32_t keys[2] = {0, 4};
    const float values[2] = {1, 2};
    zt_eng3d_getspline(0, keys, values, 4, out);
    zt_eng3d_getspline(2, nullptr, values, 4, out);
    EXPECT_EQ(out[0], 5.0f);
    // This call does real work, so the free-memory comparison covers an allocation and not just
    // the early exits.
    zt_eng3d_getspline(2, keys, values, 4, out);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(zt_lowmem_getfree(), free);
}

TEST_F(Eng3dVector, BallisticHeightAdvancesItsClock)
{
    int32_t t = 0;
    // The height is taken before the clock moves: 10 - 4t + t^2 for t = 0 to 3 gives 10, 7, 6, 7.
    for (float height : {10.0f, 7.0f, 6.0f, 7.0f})
        EXPECT_EQ(zt_eng3d_getgravity(&t, 1, 10.0f, 4.0f, 1.0f), height);
    EXPECT_EQ(t, 4);
    t = 2147483647;
    zt_eng3d_getgravity(&t, 1, 0, 0, 0);
    // The clock wraps from the largest 32-bit value to the smallest.
    EXPECT_EQ(t, -2147483647 - 1);
}

} // namespace
