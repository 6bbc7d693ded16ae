/*
 * Checks the engine's matrix routines by what they do to points, and by raw cells where the result
 * must be exact. Angles are integers with 2048 to a quarter turn, so 8192 make a full one.
 * Matrices are built, multiplied, inverted or taken apart again, and the outcome is compared with
 * elementary rotations applied one after another. The last two tests first set a view with
 * zt_testview, because projection and camera inversion depend on that shared state as well as on
 * their arguments.
 */
#include <array>

#include "tests/render3d/zt_eng3dtest.hpp"

namespace {

using Eng3dMatrix = Eng3dTest;

using vec = std::array<float, 3>;

vec transformed(const zt_teng3dmatrix& m, vec v)
{
    vec out;
    zt_eng3d_transform3d(&m, &out[0], &out[1], &out[2], v[0], v[1], v[2]);
    return out;
}

zt_teng3dmatrix identity()
{
    zt_teng3dmatrix m;
    // The call returns the pointer it was given, so the local is copied out by value before it
    // goes out of scope.
    return *zt_eng3d_matrixsetidentity(&m);
}

void expectnear(vec actual, vec expected, float tolerance = 1e-6f)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
}

TEST_F(Eng3dMatrix, EulerOrdersAtZeroAndQuarterTurns)
{
    zt_teng3dmatrix m;
    const zt_teng3dmatrix one = identity();
    // Equality is exact here: zero angles must give the identity with no rounding left in any
    // cell.
    for (auto build : {zt_eng3d_angletomatrixyzx, zt_eng3d_angletomatrixzxy}) {
        build(&m, 0, 0, 0);
        for (int i = 0; i < 9; i++)
            EXPECT_EQ(m.m[i], one.m[i]) << i;
    }
    // The half turn about y is built into the xzy order.
    zt_eng3d_angletomatrixxzy(&m, 0, 0, 0);
    const float halfturn[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(m.m[i], halfturn[i]) << i;
    // A quarter turn about y takes the x axis onto z.
    zt_eng3d_angletomatrixyzx(&m, 0, 2048, 0);
    EXPECT_EQ(transformed(m, {1, 0, 0}), (vec{0, 0, 1}));
    EXPECT_EQ(zt_eng3d_angletomatrixxzy(nullptr, 1, 2, 3), nullptr);
}

TEST_F(Eng3dMatrix, EulerOrdersComposeTheElementaryRotations)
{
    const int32_t ax = 300, ay = -700, az = 1100;
    const zt_teng3dmatrix rx = zt_eng3d_rotationx(ax), ry = zt_eng3d_rotationy(ay), rz = zt_eng3d_rotationz(az);
    // The xzy order turns by a half turn less the angle, here 4096 + 700 = 4796, which at angle 0
    // is the built-in half turn of the test above.
    const zt_teng3dmatrix ryback = zt_eng3d_rotationy(4096 - ay);
    const struct
    {
        zt_teng3dmatrix* (*build)(zt_teng3dmatrix*, int32_t, int32_t, int32_t);
        const zt_teng3dmatrix *first, *second, *third; // applied to a point first to last
    } orders[] = {
        {zt_eng3d_angletomatrixyzx, &rx, &rz, &ry},
        {zt_eng3d_angletomatrixzxy, &rz, &rx, &ry},
        {zt_eng3d_angletomatrixxzy, &ryback, &rz, &rx},
    };
    for (const auto& o : orders) {
        zt_teng3dmatrix m;
        o.build(&m, ax, ay, az);
        const vec v = {0.3f, -1.2f, 2.0f};
        // The innermost call is the rotation that reaches the point first. Three rounded rotations
        // in a row get a wider tolerance than the default.
        expectnear(transformed(m, v), transformed(*o.third, transformed(*o.second, transformed(*o.first, v))), 2e-6f);
    }
}

TEST_F(Eng3dMatrix, ExtractionsReturnTheBuildersAngles)
{
    const struct
    {
        zt_teng3dmatrix* (*build)(zt_teng3dmatrix*, int32_t, int32_t, int32_t);
        void (*extract)(const zt_teng3dmatrix*, int32_t*, int32_t*, int32_t*);
        int32_t ax, ay, az;
        int32_t ex, ey, ez;
    } cases[] = {
        {zt_eng3d_angletomatrixyzx, zt_eng3d_matrixtoangleyzx, 100, 200, 300, 100, 200, 300},
        // Table precision costs up to a unit.
        {zt_eng3d_angletomatrixyzx, zt_eng3d_matrixtoangleyzx, -500, 1000, -1500, -500, 1000, -1499},
        {zt_eng3d_angletomatrixzxy, zt_eng3d_matrixtoanglezxy, 100, 200, 300, 99, 200, 300},
        {zt_eng3d_angletomatrixxzy, zt_eng3d_matrixtoanglexzy, 100, 200, 300, 100, 200, 299},
        // Locked: the middle angle at a quarter turn.
        {zt_eng3d_angletomatrixyzx, zt_eng3d_matrixtoangleyzx, 0, 0, 2048, 0, 0, 2048},
        {zt_eng3d_angletomatrixzxy, zt_eng3d_matrixtoanglezxy, -2048, 0, 0, -2048, 0, 0},
    };
    // At a locked middle angle the outer two rotations act about the same axis and can't be told
    // apart, so the locked rows use 0 for both.
    for (const auto& c : cases) {
        zt_teng3dmatrix m;
        c.build(&m, c.ax, c.ay, c.az);
        // No row expects a 9, so an output left unwritten shows.
        int32_t x = 9, y = 9, z = 9;
        c.extract(&m, &x, &y, &z);
        EXPECT_EQ(x, c.ex) << c.ax << " " << c.ay << " " << c.az;
        EXPECT_EQ(y, c.ey) << c.ax << " " << c.ay << " " << c.az;
        EXPECT_EQ(z, c.ez) << c.ax << " " << c.ay << " " << c.az;
    }
    int32_t x = 9, y = 9, z = 9;
    // A null matrix still has its outputs written: the sum falls from 27 to 0.
    zt_eng3d_matrixtoanglexzy(nullptr, &x, &y, &z);
    EXPECT_EQ(x + y + z, 0);
}

TEST_F(Eng3dMatrix, ProductsAndElementaryRotations)
{
    // destination = source x Rx: the rotation acts on a point before the source.
    zt_teng3dmatrix d;
    const zt_teng3dmatrix one = identity();
    zt_eng3d_rotatexmatrix(&one, &d, 2048);
    EXPECT_EQ(transformed(d, {0, 1, 0}), (vec{0, 0, -1}));
    zt_teng3dmatrix ry = zt_eng3d_rotationy(2048), both;
    zt_eng3d_rotatexmatrix(&ry, &both, 2048);
    // The added rotation takes (0, 1, 0) to (0, 0, -1) first, and that point then goes through ry.
    EXPECT_EQ(transformed(both, {0, 1, 0}), transformed(ry, {0, 0, -1}));
    // b x a: a acts first.
    zt_teng3dmatrix a = zt_eng3d_rotationx(700), b = zt_eng3d_rotationz(-300), ab;
    // The return value is the first source, not the destination.
    EXPECT_EQ(zt_eng3d_mulmatrix(&a, &b, &ab), &a);
    expectnear(transformed(ab, {1, 2, 3}), transformed(b, transformed(a, {1, 2, 3})));
    // The destination may be a source; null inputs leave it alone.
    zt_teng3dmatrix inplace = a;
    // The whole product has to be computed before it replaces the source, or later cells would be
    // built from new values. ab, made with a separate destination, is the reference.
    zt_eng3d_mulmatrix(&inplace, &b, &inplace);
    EXPECT_EQ(inplace.m[1], ab.m[1]);
    EXPECT_EQ(inplace.m[7], ab.m[7]);
    zt_teng3dmatrix rotated = b;
    // Adding 300 to a rotation built with -300 cancels out to the identity.
    zt_eng3d_rotatezmatrix(&rotated, &rotated, 300);
    expectnear(transformed(rotated, {1, 2, 3}), {1, 2, 3}, 2e-6f);
    zt_teng3dmatrix untouched = one;
    // Each of these calls lacks a source, so the destination must keep the identity it was given.
    zt_eng3d_mulmatrix(nullptr, &b, &untouched);
    zt_eng3d_mulmatrix(&a, nullptr, &untouched);
    zt_eng3d_rotateymatrix(nullptr, &untouched, 5);
    EXPECT_EQ(untouched.m[1], 0.0f);
    EXPECT_EQ(untouched.m[0], 1.0f);
}

TEST_F(Eng3dMatrix, CellsAllocationAndCopy)
{
    zt_teng3dmatrix* m = zt_eng3d_newmatrix();
    ASSERT_NE(m, nullptr);
    // A new matrix starts with 0 in this diagonal cell, where the identity would hold 1.
    EXPECT_EQ(m->m[4], 0.0f);
    zt_eng3d_matrixsetcell(m, 8, 2.5f);
    // Cells run from 0 to 8, so this write is ignored and reading cell 9 gives 0. The -1 below
    // becomes 4294967295 as unsigned and is out of range as well.
    zt_eng3d_matrixsetcell(m, 9, 7.0f);
    EXPECT_EQ(zt_eng3d_matrixgetcell(m, 8), 2.5f);
    EXPECT_EQ(zt_eng3d_matrixgetcell(m, 9), 0.0f);
    EXPECT_EQ(zt_eng3d_matrixgetcell(m, static_cast<uint32_t>(-1)), 0.0f);
    EXPECT_EQ(zt_eng3d_matrixgetcell(nullptr, 0), 0.0f);
    zt_teng3dmatrix copy = {};
    zt_eng3d_matrixcopy(m, &copy);
    EXPECT_EQ(copy.m[8], 2.5f);
    zt_eng3d_freematrix(m);
    zt_eng3d_freematrix(nullptr);
}

TEST_F(Eng3dMatrix, InverseAndItsSingularFallback)
{
    zt_teng3dmatrix zero = {};
    // Where no inverse exists the argument is overwritten with the identity.
    zt_eng3d_invertmatrix(&zero);
    const zt_teng3dmatrix one = identity();
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(zero.m[i], one.m[i]);
    // Powers of two have exact reciprocals in binary floats, so equality can be used.
    zt_teng3dmatrix diagonal = {{2, 0, 0, 0, 4, 0, 0, 0, 8}};
    zt_eng3d_invertmatrix(&diagonal);
    EXPECT_EQ(diagonal.m[0], 0.5f);
    EXPECT_EQ(diagonal.m[4], 0.25f);
    EXPECT_EQ(diagonal.m[8], 0.125f);
    EXPECT_EQ(diagonal.m[1], 0.0f);
    // A rank-deficient matrix whose products cancel exactly is singular too.
    zt_teng3dmatrix flat = {{1, 2, 3, 2, 4, 6, 1, 1, 1}};
    // The second row is twice the first, and the determinant sums to -2 + 8 - 6 = 0 without
    // rounding.
    zt_eng3d_invertmatrix(&flat);
    EXPECT_EQ(flat.m[0], 1.0f);
    EXPECT_EQ(flat.m[1], 0.0f);
    zt_teng3dmatrix r;
    zt_eng3d_angletomatrixzxy(&r, 500, -900, 1300);
    zt_teng3dmatrix inverse = r;
    zt_eng3d_invertmatrix(&inverse);
    expectnear(transformed(inverse, transformed(r, {1, -2, 3})), {1, -2, 3}, 4e-6f);
}

TEST_F(Eng3dMatrix, ProjectionFloorsTheDepthAtOne)
{
    zt_testview(0, 639, 0, 527, 32767, 319.0f, 263.0f, 0.004f);
    const zt_teng3dmatrix one = identity();
    float sx, sy, depth, w;
    // Depth 0.5 is raised to 1 for the divisor, so w is 1 x 0.004 and sx is 2 / 0.004 = 500, while
    // the depth handed back stays 0.5. The projection centre isn't added to sx.
    zt_eng3d_transform2d(&one, &sx, &sy, &depth, &w, 2.0f, 4.0f, 0.5f);
    EXPECT_EQ(w, 0.004f);
    EXPECT_EQ(depth, 0.5f);
    EXPECT_EQ(sx, 2.0f / 0.004f);
    // Beyond depth 1 the real depth counts: w is 0.04 and sy is 4 / 0.04 = 100.
    zt_eng3d_transform2d(&one, &sx, &sy, &depth, &w, 2.0f, 4.0f, 10.0f);
    EXPECT_EQ(w, 10.0f * 0.004f);
    EXPECT_EQ(sy, 4.0f / (10.0f * 0.004f));
    sx = 7.0f;
    zt_eng3d_transform2d(nullptr, &sx, &sy, &depth, &w, 1, 1, 1);
    EXPECT_EQ(sx, 7.0f);
}

TEST_F(Eng3dMatrix, CameraInversionWalksAlongTheViewAxes)
{
    zt_testview(0, 639, 0, 527, 32767, 319.0f, 263.0f, 2.0f / 528.0f);
    // The rectangle's exact centre, not the integer projection centre, is the view axis.
    float sx = 319.5f, sy = 263.5f, depth = 10.0f;
    // Screen position and depth go in through the same variables the world position comes out of.
    // With no rotation the view runs towards negative z: 3 - 10 = -7.
    zt_eng3d_invertcamera2d(0, 0, 0, &sx, &sy, &depth, 1.0f, 2.0f, 3.0f);
    expectnear({sx, sy, depth}, {1.0f, 2.0f, -7.0f});
    sx = 319.5f + 5.0f;
    sy = 263.5f - 2.0f;
    depth = 10.0f;
    zt_eng3d_invertcamera2d(0, 2048, 0, &sx, &sy, &depth, 0.0f, 0.0f, 0.0f);
    // World units covered by one pixel at depth 10, about 0.0379. After the quarter turn the depth
    // runs along x, and 5 pixels to the right become -5 x 0.0379 in z.
    const float scale = 10.0f * (2.0f / 528.0f);
    expectnear({sx, sy, depth}, {10.0f, -2.0f * scale, -5.0f * scale}, 1e-5f);
}

} // namespace
