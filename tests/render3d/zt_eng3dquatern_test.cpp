/*
 * Tests keys that hold a position together with a quaternion or, for one kind of interpolation,
 * with three angles. Keys are made from angles or matrices, multiplied or interpolated, and often
 * judged by the matrix they convert to. Two conventions run through the tests: a full turn is 8192
 * units, and converting a matrix to a key inverts its rotation while converting a key to a matrix
 * doesn't.
 */
#include <array>

#include "tests/render3d/zt_eng3dtest.hpp"

namespace {

using Eng3dQuatern = Eng3dTest;

using quat = std::array<float, 4>;

quat rotation(const zt_teng3dquatern& key) { return {key.rx, key.ry, key.rz, key.rw}; }

void expectnear(quat actual, quat expected, float tolerance = 1e-6f)
{
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
}

void expectnear(const zt_teng3dmatrix& actual, const zt_teng3dmatrix& expected, float tolerance = 2e-6f)
{
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << i;
}

// For a rotation the transpose is also the inverse.
zt_teng3dmatrix transposed(const zt_teng3dmatrix& m)
{
    return {{m.m[0], m.m[3], m.m[6], m.m[1], m.m[4], m.m[7], m.m[2], m.m[5], m.m[8]}};
}

TEST_F(Eng3dQuatern, AnglesToKeyAndMatrix)
{
    zt_teng3dquatern key = {};
    zt_eng3d_angletoquatern(&key, 0, 0, 0);
    EXPECT_EQ(rotation(key), (quat{0, 0, 0, 1}));
    zt_teng3dmatrix m;
    zt_eng3d_quaterntomatrix(&key, &m);
    // The tolerance of 0 asks for the exact identity.
    expectnear(m, {{1, 0, 0, 0, 1, 0, 0, 0, 1}}, 0.0f);
    EXPECT_EQ(zt_eng3d_angletoquatern(&key, 2048, 0, 0), &key);
    // A quaternion uses half the angle: sine and cosine of 45 degrees, both compared exactly as
    // 0.707107.
    EXPECT_EQ(rotation(key), (quat{0.707107f, 0, 0, 0.707107f}));
    zt_eng3d_quaterntomatrix(&key, &m);
    expectnear(m, zt_eng3d_rotationx(2048));
    // The key's rotation is the one zt_eng3d_rotatepoint3d applies.
    zt_eng3d_angletoquatern(&key, 900, -1500, 2600);
    // All three angles are nonzero, so a wrong order of rotations would show.
    zt_eng3d_quaterntomatrix(&key, &m);
    float x, y, z, ox, oy, oz;
    zt_eng3d_transform3d(&m, &x, &y, &z, 1.0f, -2.0f, 0.5f);
    zt_eng3d_rotatepoint3d(900, -1500, 2600, &ox, &oy, &oz, 1.0f, -2.0f, 0.5f);
    EXPECT_NEAR(x, ox, 1e-5f);
    EXPECT_NEAR(y, oy, 1e-5f);
    EXPECT_NEAR(z, oz, 1e-5f);
    EXPECT_EQ(zt_eng3d_angletoquatern(nullptr, 1, 2, 3), nullptr);
}

// A matrix converts into the key of its transpose, through each of the four branches.
TEST_F(Eng3dQuatern, MatrixToKeyGivesTheInverseRotation)
{
    zt_teng3dquatern key = {};
    const zt_teng3dmatrix one = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    zt_eng3d_matrixtoquatern(&one, &key);
    EXPECT_EQ(rotation(key), (quat{0, 0, 0, 1}));
    const zt_teng3dmatrix rx = zt_eng3d_rotationx(2048);
    zt_eng3d_matrixtoquatern(&rx, &key);
    // The sign of x is opposite to that of the key built from the same angle.
    expectnear(rotation(key), {-0.707107f, 0, 0, 0.707107f});
    // A half turn leaves 1 on its axis and -1 on the other two, a trace of -1, so the largest
    // diagonal cell decides. Half turns equal their own transpose; the turns of 300 and 3500 are
    // the ones that prove the inversion.
    const zt_teng3dmatrix branches[] = {
        zt_eng3d_rotationz(300),  // positive trace
        zt_eng3d_rotationx(4096), // m0 largest
        zt_eng3d_rotationy(4096), // m4 largest
        zt_eng3d_rotationz(4096), // m8 largest
        zt_eng3d_rotationx(3500), // m0 largest, off the axis
    };
    for (const zt_teng3dmatrix& m : branches) {
        zt_eng3d_matrixtoquatern(&m, &key);
        zt_teng3dmatrix back;
        zt_eng3d_quaterntomatrix(&key, &back);
        expectnear(back, transposed(m));
    }
    // The conversion writes the rotation and must leave the key's position alone.
    key.x = 5.0f;
    zt_eng3d_matrixtoquatern(&rx, &key);
    EXPECT_EQ(key.x, 5.0f);
}

TEST_F(Eng3dQuatern, ProductComposesTheMatricesInReverse)
{
    // The position of d is filled beforehand to show that the product doesn't touch it.
    zt_teng3dquatern a = {}, b = {}, d = {7, 8, 9, 0, 0, 0, 0};
    zt_eng3d_angletoquatern(&a, 600, 0, 0);
    zt_eng3d_angletoquatern(&b, 0, 0, -1100);
    // As with matrices, the first operand is returned, not the destination.
    EXPECT_EQ(zt_eng3d_mulquatern(&a, &b, &d), &a);
    EXPECT_EQ(d.x, 7.0f);
    EXPECT_EQ(d.z, 9.0f);
    zt_teng3dmatrix ma, mb, md, product;
    zt_eng3d_quaterntomatrix(&a, &ma);
    zt_eng3d_quaterntomatrix(&b, &mb);
    zt_eng3d_quaterntomatrix(&d, &md);
    zt_eng3d_mulmatrix(&ma, &mb, &product);
    expectnear(md, product);
    // In place: the product of the original operands.
    zt_eng3d_mulquatern(&a, &b, &a);
    // d was computed before a was overwritten, so it serves as the reference.
    EXPECT_EQ(rotation(a), rotation(d));
}

TEST_F(Eng3dQuatern, LinearInterpolationIsNotRenormalised)
{
    const zt_teng3dquatern a = {0, 0, 0, 0, 0, 0, 1}, b = {2, 4, 6, 1, 0, 0, 0};
    zt_teng3dquatern d;
    // Halfway gives (0.5, 0, 0, 0.5), whose length is about 0.707, not 1.
    zt_eng3d_interpolquatern(&a, &b, &d, 0.5f);
    EXPECT_EQ(rotation(d), (quat{0.5f, 0, 0, 0.5f}));
    EXPECT_EQ(d.y, 2.0f);
    // Factors beyond 1 aren't clamped: x runs from 0 past 2 to 4.
    zt_eng3d_interpolquatern(&a, &b, &d, 2.0f);
    EXPECT_EQ(d.x, 4.0f);
}

TEST_F(Eng3dQuatern, AnglesTakeTheShortWay)
{
    const struct
    {
        int32_t a, b, ea, eb;
    } cases[] = {
        {100, 8000, 8292, 8000}, {8000, 100, 8000, 8292}, {0, 4096, 0, 4096},
        {-100, 100, 8092, 8292}, {4096, 0, 4096, 0},      {20000, 3, 3616, 3},
    };
    // Both angles are wrapped into 0 to 8191, so -100 becomes 8092 and 20000 becomes 3616. If they
    // then lie more than 4096 apart the smaller gains a turn: 100 against 8000 becomes 8292.
    // Exactly 4096 apart they stay.
    for (const auto& c : cases) {
        int32_t a = c.a, b = c.b;
        zt_eng3d_prepinterpolang(&a, &b);
        EXPECT_EQ(a, c.ea) << c.a << " " << c.b;
        EXPECT_EQ(b, c.eb) << c.a << " " << c.b;
    }
    // Here rx, ry and rz are angles, not quaternion parts. rx runs from 8100 to 100 + 8192 = 8292,
    // so its middle is 8196 and not 4100; rz pairs 8192 with 8092.
    zt_teng3dquatern ka = {0, 0, 0, 8100, 10, 0, 9}, kb = {10, 0, 0, 100, 20, -100, 3};
    zt_teng3dquatern d = {};
    d.rw = 42.0f;
    zt_eng3d_interpolquaternposang(&ka, &kb, &d, 0.5f);
    EXPECT_EQ(d.rx, 8196.0f);
    EXPECT_EQ(d.ry, 15.0f);
    EXPECT_EQ(d.rz, 8142.0f);
    EXPECT_EQ(d.x, 5.0f);
    // rw has no part in angle keys and keeps its value.
    EXPECT_EQ(d.rw, 42.0f);
    EXPECT_EQ(ka.rx, 8100.0f);
    // The source keys themselves are rewritten with the adjusted angles, so callers must allow for
    // them to change.
    EXPECT_EQ(kb.rx, 8292.0f);
    EXPECT_EQ(kb.rz, 8092.0f);
    // Again between the rewritten keys: the same result.
    zt_eng3d_interpolquaternposang(&ka, &kb, &d, 0.5f);
    EXPECT_EQ(d.rx, 8196.0f);
}

TEST_F(Eng3dQuatern, AccessorsAndNullKeys)
{
    zt_teng3dquatern* key = zt_eng3d_quaternnew();
    ASSERT_NE(key, nullptr);
    // With rw at 0 a new key isn't the identity rotation yet; it has to be filled first.
    EXPECT_EQ(key->rw, 0.0f);
    zt_eng3d_quaternsetpos(key, 1, 2, 3);
    zt_eng3d_quaternsetang(key, 4, 5, 6, 7);
    float x, y, z, w;
    zt_eng3d_quaterngetang(key, &x, &y, &z, &w);
    EXPECT_EQ((quat{x, y, z, w}), (quat{4, 5, 6, 7}));
    EXPECT_EQ(key->z, 3.0f);
    zt_eng3d_quaternfree(key);
    zt_eng3d_quaternsetpos(nullptr, 1, 2, 3);
    zt_eng3d_quaterngetang(nullptr, &x, &y, &z, &w);
    zt_eng3d_interpolquatern(nullptr, nullptr, nullptr, 0.5f);
    zt_eng3d_interpolquaternposang(nullptr, nullptr, nullptr, 0.5f);
    zt_eng3d_quaterntomatrix(nullptr, nullptr);
    zt_eng3d_matrixtoquatern(nullptr, nullptr);
    EXPECT_EQ(zt_eng3d_mulquatern(nullptr, nullptr, nullptr), nullptr);
    zt_eng3d_quaternfree(nullptr);
}

} // namespace
