/*
 * Checks the sixteen-cell matrices largely by holding them against their nine-cell counterparts.
 * Rotation sits in the first three cells of the first three rows, translation in cells 12 to 14.
 * Tests build a matrix, combine, invert or convert it, and often pass the result to expectform,
 * which also requires the last column to be 0, 0, 0, 1. Several calls use one matrix as both
 * source and destination, or pass null, because the functions must cope with both.
 */
#include "tests/render3d/zt_eng3dtest.hpp"

namespace {

using Eng3dMatrix4 = Eng3dTest;

zt_teng3dmatrix4 identity4()
{
    zt_teng3dmatrix4 m;
    return *zt_eng3d_matrix4setidentity(&m);
}

// The rotation cells against a 3x3 matrix, and the translation.
void expectform(const zt_teng3dmatrix4& m, const zt_teng3dmatrix& rotation, float x, float y, float z)
{
    // Skips the fourth cell of each row: i = 5 is row 1, column 2, so it is compared with cell 1 *
    // 4 + 2 = 6.
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(m.m[i / 3 * 4 + i % 3], rotation.m[i]) << i;
    EXPECT_EQ(m.m[12], x);
    EXPECT_EQ(m.m[13], y);
    EXPECT_EQ(m.m[14], z);
    EXPECT_EQ(m.m[3] + m.m[7] + m.m[11], 0.0f);
    EXPECT_EQ(m.m[15], 1.0f);
}

const zt_teng3dmatrix kIdentity = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};

TEST_F(Eng3dMatrix4, TranslationAndRotationProducts)
{
    const zt_teng3dmatrix4 one = identity4();
    zt_teng3dmatrix4 d;
    zt_eng3d_translatematrix4(&one, &d, 1, 2, 3);
    expectform(d, kIdentity, 1, 2, 3);
    // Source and destination are the same matrix here, and the offsets add up: (1, 2, 3) plus (1,
    // 1, 1).
    zt_eng3d_translatematrix4(&d, &d, 1, 1, 1);
    expectform(d, kIdentity, 2, 3, 4);
    // The rotation acts first and turns the source's translation with it.
    zt_teng3dmatrix4 r;
    // An angle of 2048 is a quarter turn, which takes the translation (2, 3) to (-3, 2) and leaves
    // z at 4.
    zt_eng3d_rotatezmatrix4(&d, &r, 2048);
    expectform(r, zt_eng3d_rotationz(2048), -3, 2, 4);
    zt_eng3d_rotatexmatrix4(&one, &r, 1000);
    expectform(r, zt_eng3d_rotationx(1000), 0, 0, 0);
    zt_eng3d_rotateymatrix4(&one, &r, 1000);
    expectform(r, zt_eng3d_rotationy(1000), 0, 0, 0);
    // b x a, in place.
    zt_teng3dmatrix4 a, b = d, product;
    zt_eng3d_angletomatrix4zxy(&a, 100, 200, 300);
    // The product into a separate matrix is the reference for the next call, whose destination is
    // also a factor. Writing cells there before they had been read would make the two differ.
    zt_eng3d_mulmatrix4(&a, &b, &product);
    zt_eng3d_mulmatrix4(&a, &b, &a);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(a.m[i], product.m[i]) << i;
    // A null source leaves the destination as it was, so product still matches a.
    zt_eng3d_mulmatrix4(&a, nullptr, &product);
    zt_eng3d_translatematrix4(nullptr, &product, 1, 1, 1);
    EXPECT_EQ(product.m[12], a.m[12]);
}

TEST_F(Eng3dMatrix4, EulerFormsDropTheTranslation)
{
    zt_teng3dmatrix4 m = identity4();
    // Stale values in the translation and the last column must be overwritten by the builder, as
    // expectform expects zeros there.
    m.m[12] = 9.0f;
    m.m[3] = 5.0f;
    EXPECT_EQ(zt_eng3d_angletomatrix4yzx(&m, 0, 2048, 0), &m);
    expectform(m, zt_eng3d_rotationy(2048), 0, 0, 0);
    zt_teng3dmatrix three;
    // Each row pairs the sixteen-cell builder and extractor of one rotation order with the
    // nine-cell ones, which serve as the reference.
    const struct
    {
        zt_teng3dmatrix4* (*build4)(zt_teng3dmatrix4*, int32_t, int32_t, int32_t);
        zt_teng3dmatrix* (*build)(zt_teng3dmatrix*, int32_t, int32_t, int32_t);
        void (*extract4)(const zt_teng3dmatrix4*, int32_t*, int32_t*, int32_t*);
        void (*extract)(const zt_teng3dmatrix*, int32_t*, int32_t*, int32_t*);
    } orders[] = {
        {zt_eng3d_angletomatrix4xzy, zt_eng3d_angletomatrixxzy, zt_eng3d_matrix4toanglexzy, zt_eng3d_matrixtoanglexzy},
        {zt_eng3d_angletomatrix4yzx, zt_eng3d_angletomatrixyzx, zt_eng3d_matrix4toangleyzx, zt_eng3d_matrixtoangleyzx},
        {zt_eng3d_angletomatrix4zxy, zt_eng3d_angletomatrixzxy, zt_eng3d_matrix4toanglezxy, zt_eng3d_matrixtoanglezxy},
    };
    for (const auto& o : orders) {
        o.build4(&m, 100, 200, 300);
        expectform(m, *o.build(&three, 100, 200, 300), 0, 0, 0);
        // The extraction of the rotation cells.
        int32_t x, y, z, x3, y3, z3;
        o.extract4(&m, &x, &y, &z);
        o.extract(&three, &x3, &y3, &z3);
        EXPECT_EQ(x, x3);
        EXPECT_EQ(y, y3);
        EXPECT_EQ(z, z3);
        // The variables still hold the angles extracted above, so the call has to write zeros for
        // a null matrix.
        o.extract4(nullptr, &x, &y, &z);
        EXPECT_EQ(x + y + z, 0);
    }
}

TEST_F(Eng3dMatrix4, AffineInverse)
{
    zt_teng3dmatrix4 m = {};
    zt_eng3d_setmatrix4scale(&m, 2, 2, 2);
    m.m[12] = 2;
    m.m[13] = 4;
    m.m[14] = 6;
    // The inverse halves the scale and turns the translation into -(2, 4, 6) * 0.5 = (-1, -2, -3).
    zt_eng3d_invertmatrix4(&m);
    const zt_teng3dmatrix half = {{0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f}};
    expectform(m, half, -1, -2, -3);
    // A singular rotation becomes the identity and keeps its translation.
    zt_teng3dmatrix4 flat = {};
    flat.m[12] = 7;
    flat.m[14] = -1;
    // The last column comes in as 4, 0, 0, 0 and must leave as 0, 0, 0, 1, even though the
    // rotation cannot be inverted.
    flat.m[3] = 4;
    zt_eng3d_invertmatrix4(&flat);
    expectform(flat, kIdentity, 7, 0, -1);
    // A rotation and translation undo each other.
    zt_teng3dmatrix4 r;
    zt_eng3d_angletomatrix4xzy(&r, 300, 600, -900);
    zt_eng3d_translatematrix4(&r, &r, 5, -6, 7);
    // Inversion works in place, so a copy is inverted and r is kept for the product. Rounding
    // calls for a tolerance there.
    zt_teng3dmatrix4 inverse = r, back;
    zt_eng3d_invertmatrix4(&inverse);
    zt_eng3d_mulmatrix4(&r, &inverse, &back);
    const zt_teng3dmatrix4 one = identity4();
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(back.m[i], one.m[i], 1e-5f) << i;
}

TEST_F(Eng3dMatrix4, KeysAndThreeByThreeConversions)
{
    zt_teng3dquatern key = {1, 2, 3, 0, 0, 0, 1};
    zt_teng3dmatrix4 m = {};
    m.m[3] = 5.0f;
    zt_eng3d_quaterntomatrix4(&key, &m);
    // The key conversion leaves the fourth cell of the first row alone but does set cell 15, which
    // was 0.
    EXPECT_EQ(m.m[3], 5.0f);
    EXPECT_EQ(m.m[0], 1.0f);
    EXPECT_EQ(m.m[13], 2.0f);
    EXPECT_EQ(m.m[15], 1.0f);
    zt_teng3dquatern back = {9, 9, 9, 0, 0, 0, 0};
    zt_eng3d_angletomatrix4yzx(&m, 0, 0, 2048);
    zt_eng3d_matrix4toquatern(&m, &back);
    zt_teng3dmatrix rz = zt_eng3d_rotationz(2048);
    zt_teng3dquatern expected = {};
    zt_eng3d_matrixtoquatern(&rz, &expected);
    EXPECT_EQ(back.rz, expected.rz);
    EXPECT_EQ(back.rw, expected.rw);
    // Only the rotation is taken from the matrix; the position already in the key survives.
    EXPECT_EQ(back.x, 9.0f);

    zt_teng3dmatrix three;
    zt_eng3d_angletomatrixzxy(&three, 10, 20, 30);
    zt_eng3d_matrixtomatrix4(&three, &m, 4, 5, 6);
    expectform(m, three, 4, 5, 6);
    zt_teng3dmatrix copy = {};
    float x = 0, y = 0, z = 0;
    zt_eng3d_matrix4tomatrix(&m, &x, &y, &z, &copy);
    EXPECT_EQ(copy.m[5], three.m[5]);
    EXPECT_EQ(x + y + z, 15.0f);
    zt_eng3d_matrix4tomatrix(&m, &x, &y, &z, nullptr);
    zt_eng3d_matrixtomatrix4(nullptr, &m, 0, 0, 0);
    // The null source must not store its zero translation, so the earlier 4 remains.
    EXPECT_EQ(m.m[12], 4.0f);
}

TEST_F(Eng3dMatrix4, TransposeAndNullMatrices)
{
    zt_teng3dmatrix4 m;
    for (int i = 0; i < 16; i++)
        m.m[i] = static_cast<float>(i);
    EXPECT_EQ(zt_eng3d_transposmatrix4(&m), &m);
    // Each cell starts with its own index, so a result names the cell it came from: cell 14, row 3
    // and column 2, receives 11 from row 2 and column 3.
    EXPECT_EQ(m.m[1], 4.0f);
    EXPECT_EQ(m.m[12], 3.0f);
    EXPECT_EQ(m.m[14], 11.0f);
    EXPECT_EQ(zt_eng3d_transposmatrix4(nullptr), nullptr);
    EXPECT_EQ(zt_eng3d_matrix4setidentity(nullptr), nullptr);
    zt_eng3d_invertmatrix4(nullptr);
    zt_eng3d_setmatrix4scale(nullptr, 1, 1, 1);
    EXPECT_EQ(zt_eng3d_quaterntomatrix4(nullptr, &m), nullptr);
    // The null key must leave the destination untouched, so the transposed value is still there.
    EXPECT_EQ(m.m[1], 4.0f);
}

} // namespace
