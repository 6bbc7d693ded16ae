/*
 * Extends the 3x3 matrix operations to 4x4 matrices that also carry a translation, and offers them
 * to scripts. The 3x3 part is copied out, handled by the functions of the 3x3 module, and put back
 * through affine() or setrotationpart(), so angle orders and signs are the same in both sizes. The
 * translation sits in cells 12 to 14, and most operations expect cells 3, 7 and 11 to be 0 and
 * cell 15 to be 1. Products treat the translation as a row vector, while the point transform
 * simply adds it after the rotation. The projection scale in ptr_teng3d is read but never written
 * here.
 */
#include "engine/render3d/zt_eng3dmatrix4.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
constexpr const char kFile[] = "zt_eng3dmatrix4.cpp";
constexpr uint32_t kCells = 16;
// Cells of the translation.
constexpr int kPos = 12;

// 3x3 cell r * 3 + c is 4x4 cell r * 4 + c.
int cell4(int cell3) { return cell3 / 3 * 4 + cell3 % 3; }

// Takes the upper left 3x3 cells only; the fourth row and column are ignored.
zt_teng3dmatrix rotationpart(const zt_teng3dmatrix4& matrix)
{
    zt_teng3dmatrix rotation;
    for (int i = 0; i < 9; i++)
        rotation.m[i] = matrix.m[cell4(i)];
    return rotation;
}

// Leaves cells 3, 7, 11 and 12 to 15 as they are, so a caller that starts from an unfilled matrix
// has to set those itself.
void setrotationpart(zt_teng3dmatrix4* matrix, const zt_teng3dmatrix& rotation)
{
    for (int i = 0; i < 9; i++)
        matrix->m[cell4(i)] = rotation.m[i];
}

void setposition(zt_teng3dmatrix4* matrix, float x, float y, float z)
{
    matrix->m[kPos] = x;
    matrix->m[kPos + 1] = y;
    matrix->m[kPos + 2] = z;
}

// The rotation (or scale) and translation in the form every operation here produces.
zt_teng3dmatrix4 affine(const zt_teng3dmatrix& rotation, float x, float y, float z)
{
    // Zeroing first gives cells 3, 7 and 11 their required 0, since the two setters don't touch
    // them.
    zt_teng3dmatrix4 matrix = {};
    setrotationpart(&matrix, rotation);
    setposition(&matrix, x, y, z);
    matrix.m[15] = 1.0f;
    return matrix;
}

// b x a, each cell b[r][3] a[3][c] + (b[r][2] a[2][c] + (b[r][0] a[0][c] + b[r][1] a[1][c])).
zt_teng3dmatrix4 product(const zt_teng3dmatrix4& a, const zt_teng3dmatrix4& b)
{
    // Built in a local so that the destination may be one of the operands. When both fourth
    // columns are 0 0 0 1, the last row works out as b's translation times a's rotation, plus a's
    // translation.
    zt_teng3dmatrix4 d;
    for (int r = 0; r < 4; r++) {
        // Row r of b is fixed for the inner loop. The additions run from the innermost bracket
        // outwards, with the fourth term last; another grouping can change the last bits.
        const float* br = b.m + r * 4;
        for (int c = 0; c < 4; c++)
            d.m[r * 4 + c] = br[3] * a.m[12 + c] + (br[2] * a.m[8 + c] + (br[0] * a.m[c] + br[1] * a.m[4 + c]));
    }
    return d;
}

// The right factor goes in as product()'s first argument, giving source x right. Nothing is
// written when either pointer is null.
void multiply(const zt_teng3dmatrix4* source, zt_teng3dmatrix4* destination, const zt_teng3dmatrix4& right)
{
    if (source != nullptr && destination != nullptr)
        *destination = product(right, *source);
}

zt_teng3dmatrix4* fromangles(zt_teng3dmatrix4* matrix, int32_t ax, int32_t ay, int32_t az,
                             zt_teng3dmatrix* (*build)(zt_teng3dmatrix*, int32_t, int32_t, int32_t))
{
    if (matrix != nullptr) {
        // The builder fills all nine cells and returns the pointer it was given, which isn't null
        // here, so its result can be dereferenced directly. The whole 4x4 matrix is replaced and
        // any earlier translation is reset to 0.
        zt_teng3dmatrix rotation;
        *matrix = affine(*build(&rotation, ax, ay, az), 0.0f, 0.0f, 0.0f);
    }
    return matrix;
}

void toangles(const zt_teng3dmatrix4* matrix, int32_t* ax, int32_t* ay, int32_t* az,
              void (*extract)(const zt_teng3dmatrix*, int32_t*, int32_t*, int32_t*))
{
    if (matrix == nullptr) {
        // Handing null on lets the 3x3 extractor write its zeros, so the rule for a missing matrix
        // stays in one place.
        extract(nullptr, ax, ay, az);
        return;
    }
    const zt_teng3dmatrix rotation = rotationpart(*matrix);
    extract(&rotation, ax, ay, az);
}

// Row r of the point transform: the rotation row, then the translation added.
float transformrow(const zt_teng3dmatrix4& matrix, int r, float x, float y, float z)
{
    // r must be 0 to 2, as kPos + r has to be a translation cell. The fourth column isn't used.
    // With an identity rotation and translation (5, 0, 0), the point (1, 2, 3) gives 6 for row 0.
    const float* m = matrix.m + r * 4;
    return ((m[0] * x + m[1] * y) + m[2] * z) + matrix.m[kPos + r];
}

zt_teng3dmatrix4* matrixargument(int index, int line)
{
    return zt_vek_requiredargument<zt_teng3dmatrix4>(index, kFile, line);
}

// All sixteen cells are 0, including cell 15, so the matrix has to be filled or set to the
// identity before it is multiplied. The script owns it until zt_eng3d_freematrix4.
void* zt_geng3d_newmatrix4() { return zt_mem_clearallocdebug(sizeof(zt_teng3dmatrix4), kFile, __LINE__); }

int zt_geng3d_matrix4setidentity()
{
    zt_eng3d_matrix4setidentity(matrixargument(0, __LINE__));
    return 0;
}

int zt_geng3d_freematrix4()
{
    if (zt_teng3dmatrix4* matrix = matrixargument(0, __LINE__))
        zt_mem_deallocdebug(matrix, kFile, __LINE__);
    return 0;
}

float zt_geng3d_matrix4getcell()
{
    zt_teng3dmatrix4* matrix = matrixargument(0, __LINE__);
    const uint32_t index = zt_vek_argumentsize(1);
    // The index is unsigned, so one comparison also rejects negative numbers converted to it. Out
    // of range or null reads as 0.
    return matrix != nullptr && index < kCells ? matrix->m[index] : 0.0f;
}

int zt_geng3d_matrix4setcell()
{
    zt_teng3dmatrix4* matrix = matrixargument(0, __LINE__);
    const uint32_t index = zt_vek_argumentsize(1);
    // The value argument is read only once the matrix and the index have passed.
    if (matrix != nullptr && index < kCells)
        matrix->m[index] = zt_vek_argumentfloat(2);
    return 0;
}

int zt_geng3d_matrix4copy()
{
    zt_teng3dmatrix4 *source, *destination;
    if (zt_eng3d_requiredarguments(0, kFile, __LINE__, &source, &destination))
        *destination = *source;
    return 0;
}

// Source at position 0, destination at 1, angle at 2. The pointers are used only when
// zt_eng3d_requiredarguments returns true, because they start uninitialised.
int rotatebinding(void (*rotation)(const zt_teng3dmatrix4*, zt_teng3dmatrix4*, int32_t), int line)
{
    zt_teng3dmatrix4 *source, *destination;
    if (zt_eng3d_requiredarguments(0, kFile, line, &source, &destination))
        rotation(source, destination, zt_vek_argumentint(2));
    return 0;
}

int zt_geng3d_rotatexmatrix4() { return rotatebinding(zt_eng3d_rotatexmatrix4, __LINE__); }
int zt_geng3d_rotateymatrix4() { return rotatebinding(zt_eng3d_rotateymatrix4, __LINE__); }
int zt_geng3d_rotatezmatrix4() { return rotatebinding(zt_eng3d_rotatezmatrix4, __LINE__); }

int zt_geng3d_translatematrix4()
{
    zt_teng3dmatrix4 *source, *destination;
    if (zt_eng3d_requiredarguments(0, kFile, __LINE__, &source, &destination))
        zt_eng3d_translatematrix4(source, destination, zt_vek_argumentfloat(2), zt_vek_argumentfloat(3),
                                  zt_vek_argumentfloat(4));
    return 0;
}

// Changes cells 12 to 14 only, so the rotation stays. This sets the position, while
// zt_eng3d_translatematrix4 adds to it.
int zt_geng3d_setmatrix4pos()
{
    if (zt_teng3dmatrix4* matrix = matrixargument(0, __LINE__))
        setposition(matrix, zt_vek_argumentfloat(1), zt_vek_argumentfloat(2), zt_vek_argumentfloat(3));
    return 0;
}

// Writes the translation into arguments 1 to 3; with a null matrix they keep their values.
int zt_geng3d_getmatrix4pos()
{
    if (zt_teng3dmatrix4* matrix = matrixargument(0, __LINE__))
        zt_eng3d_setargumentfloats(1, {matrix->m[kPos], matrix->m[kPos + 1], matrix->m[kPos + 2]});
    return 0;
}

// The matrix isn't tested here because fromangles() accepts null and returns it.
int anglebinding(zt_teng3dmatrix4* (*build)(zt_teng3dmatrix4*, int32_t, int32_t, int32_t), int line)
{
    build(matrixargument(0, line), zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentint(3));
    return 0;
}

int zt_geng3d_angletomatrix4xzy() { return anglebinding(zt_eng3d_angletomatrix4xzy, __LINE__); }
int zt_geng3d_angletomatrix4yzx() { return anglebinding(zt_eng3d_angletomatrix4yzx, __LINE__); }
int zt_geng3d_angletomatrix4zxy() { return anglebinding(zt_eng3d_angletomatrix4zxy, __LINE__); }

// The angles go back into arguments 1 to 3. Null is stopped here, so a script never sees the zeros
// toangles() would give.
int extractbinding(void (*extract)(const zt_teng3dmatrix4*, int32_t*, int32_t*, int32_t*), int line)
{
    if (zt_teng3dmatrix4* matrix = matrixargument(0, line)) {
        int32_t ax, ay, az;
        extract(matrix, &ax, &ay, &az);
        zt_eng3d_setargumentints(1, {ax, ay, az});
    }
    return 0;
}

int zt_geng3d_matrix4toanglexzy() { return extractbinding(zt_eng3d_matrix4toanglexzy, __LINE__); }
int zt_geng3d_matrix4toangleyzx() { return extractbinding(zt_eng3d_matrix4toangleyzx, __LINE__); }
int zt_geng3d_matrix4toanglezxy() { return extractbinding(zt_eng3d_matrix4toanglezxy, __LINE__); }

int zt_geng3d_setmatrix4scale()
{
    zt_eng3d_setmatrix4scale(matrixargument(0, __LINE__), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2),
                             zt_vek_argumentfloat(3));
    return 0;
}

// The point transform, projected as zt_eng3d_transform2d projects: no screen centre added.
int zt_geng3d_matrix4transform2d()
{
    if (zt_teng3dmatrix4* matrix = matrixargument(0, __LINE__)) {
        const float x = zt_vek_argumentfloat(1), y = zt_vek_argumentfloat(2), z = zt_vek_argumentfloat(3);
        const float vz = transformrow(*matrix, 2, x, y, z);
        // The divisor uses the depth floored at 1, while the real depth is what goes back. With a
        // transformed x of 20, vz 10 and scale 0.5, w is 5 and sx is 4; a vz of -3 gives w 0.5 and
        // depth -3.
        const float w = (vz < 1.0f ? 1.0f : vz) * ptr_teng3d.projectionscale;
        zt_eng3d_setargumentfloats(
            4, {transformrow(*matrix, 0, x, y, z) / w, transformrow(*matrix, 1, x, y, z) / w, vz, w});
    }
    return 0;
}

int zt_geng3d_matrix4transform3d()
{
    // The point comes from positions 1 to 3 and the result goes to 4 to 6, so the input arguments
    // survive.
    if (zt_teng3dmatrix4* matrix = matrixargument(0, __LINE__)) {
        const float x = zt_vek_argumentfloat(1), y = zt_vek_argumentfloat(2), z = zt_vek_argumentfloat(3);
        zt_eng3d_setargumentfloats(4, {transformrow(*matrix, 0, x, y, z), transformrow(*matrix, 1, x, y, z),
                                       transformrow(*matrix, 2, x, y, z)});
    }
    return 0;
}

int zt_geng3d_mulmatrix4()
{
    zt_teng3dmatrix4 *a, *b, *destination;
    if (zt_eng3d_requiredarguments(0, kFile, __LINE__, &a, &b, &destination))
        zt_eng3d_mulmatrix4(a, b, destination);
    return 0;
}

int zt_geng3d_transposmatrix4()
{
    zt_eng3d_transposmatrix4(matrixargument(0, __LINE__));
    return 0;
}

int zt_geng3d_invertmatrix4()
{
    zt_eng3d_invertmatrix4(matrixargument(0, __LINE__));
    return 0;
}

int zt_geng3d_quaterntomatrix4()
{
    zt_teng3dquatern* key;
    zt_teng3dmatrix4* matrix;
    // The key is at position 0 and the matrix at 1; zt_geng3d_matrix4toquatern takes them the
    // other way round, source first in both.
    if (zt_eng3d_requiredarguments(0, kFile, __LINE__, &key, &matrix))
        zt_eng3d_quaterntomatrix4(key, matrix);
    return 0;
}

int zt_geng3d_matrix4toquatern()
{
    zt_teng3dmatrix4* matrix;
    zt_teng3dquatern* key;
    if (zt_eng3d_requiredarguments(0, kFile, __LINE__, &matrix, &key))
        zt_eng3d_matrix4toquatern(matrix, key);
    return 0;
}

// (matrix4, x, y, z, matrix3): the translation is written back into positions 1 to 3.
int zt_geng3d_matrix4tomatrix()
{
    zt_teng3dmatrix4* matrix4 = matrixargument(0, __LINE__);
    // The two matrices aren't neighbours in the argument list, so they are fetched one by one, the
    // second only when the first is there. Once both are known not to be null, x, y and z are sure
    // to be filled.
    auto* matrix3 = matrix4 != nullptr ? zt_vek_requiredargument<zt_teng3dmatrix>(4, kFile, __LINE__) : nullptr;
    if (matrix3 != nullptr) {
        float x, y, z;
        zt_eng3d_matrix4tomatrix(matrix4, &x, &y, &z, matrix3);
        zt_eng3d_setargumentfloats(1, {x, y, z});
    }
    return 0;
}

// (x, y, z, matrix3, matrix4).
int zt_geng3d_matrixtomatrix4()
{
    zt_teng3dmatrix* matrix3;
    zt_teng3dmatrix4* matrix4;
    // The pointers are at positions 3 and 4, behind the three translation values at 0 to 2.
    if (zt_eng3d_requiredarguments(3, kFile, __LINE__, &matrix3, &matrix4))
        zt_eng3d_matrixtomatrix4(matrix3, matrix4, zt_vek_argumentfloat(0), zt_vek_argumentfloat(1),
                                 zt_vek_argumentfloat(2));
    return 0;
}
} // namespace

zt_teng3dmatrix4* zt_eng3d_matrix4setidentity(zt_teng3dmatrix4* matrix)
{
    if (matrix != nullptr) {
        // zt_eng3d_matrixsetidentity returns its argument, never null for a local, so the nested
        // call can be dereferenced. affine() then supplies the fourth row and column.
        zt_teng3dmatrix identity;
        *matrix = affine(*zt_eng3d_matrixsetidentity(&identity), 0.0f, 0.0f, 0.0f);
    }
    return matrix;
}

// The source's translation is turned as well, as a row vector: with c = 0 and s = 1, (0, 1, 0)
// becomes (0, 0, 1). To turn an object where it stands, its position must be put back afterwards.
void zt_eng3d_rotatexmatrix4(const zt_teng3dmatrix4* source, zt_teng3dmatrix4* destination, int32_t angle)
{
    multiply(source, destination, affine(zt_eng3d_rotationx(angle), 0.0f, 0.0f, 0.0f));
}

// The translation turns too: with c = 0 and s = 1, (0, 0, 1) becomes (1, 0, 0).
void zt_eng3d_rotateymatrix4(const zt_teng3dmatrix4* source, zt_teng3dmatrix4* destination, int32_t angle)
{
    multiply(source, destination, affine(zt_eng3d_rotationy(angle), 0.0f, 0.0f, 0.0f));
}

// The translation turns too: with c = 0 and s = 1, (1, 0, 0) becomes (0, 1, 0).
void zt_eng3d_rotatezmatrix4(const zt_teng3dmatrix4* source, zt_teng3dmatrix4* destination, int32_t angle)
{
    multiply(source, destination, affine(zt_eng3d_rotationz(angle), 0.0f, 0.0f, 0.0f));
}

void zt_eng3d_translatematrix4(const zt_teng3dmatrix4* source, zt_teng3dmatrix4* destination, float tx, float ty,
                               float tz)
{
    // With an identity as the rotation part, and the source's fourth column 0 0 0 1, the product
    // only adds to the last row: position (10, 0, 0) moved by (1, 2, 3) gives (11, 2, 3). The
    // offset isn't turned by the source's rotation.
    zt_teng3dmatrix identity;
    multiply(source, destination, affine(*zt_eng3d_matrixsetidentity(&identity), tx, ty, tz));
}

zt_teng3dmatrix4* zt_eng3d_angletomatrix4xzy(zt_teng3dmatrix4* matrix, int32_t ax, int32_t ay, int32_t az)
{
    return fromangles(matrix, ax, ay, az, zt_eng3d_angletomatrixxzy);
}

zt_teng3dmatrix4* zt_eng3d_angletomatrix4yzx(zt_teng3dmatrix4* matrix, int32_t ax, int32_t ay, int32_t az)
{
    return fromangles(matrix, ax, ay, az, zt_eng3d_angletomatrixyzx);
}

zt_teng3dmatrix4* zt_eng3d_angletomatrix4zxy(zt_teng3dmatrix4* matrix, int32_t ax, int32_t ay, int32_t az)
{
    return fromangles(matrix, ax, ay, az, zt_eng3d_angletomatrixzxy);
}

void zt_eng3d_matrix4toanglexzy(const zt_teng3dmatrix4* matrix, int32_t* ax, int32_t* ay, int32_t* az)
{
    toangles(matrix, ax, ay, az, zt_eng3d_matrixtoanglexzy);
}

void zt_eng3d_matrix4toangleyzx(const zt_teng3dmatrix4* matrix, int32_t* ax, int32_t* ay, int32_t* az)
{
    toangles(matrix, ax, ay, az, zt_eng3d_matrixtoangleyzx);
}

void zt_eng3d_matrix4toanglezxy(const zt_teng3dmatrix4* matrix, int32_t* ax, int32_t* ay, int32_t* az)
{
    toangles(matrix, ax, ay, az, zt_eng3d_matrixtoanglezxy);
}

// Overwrites the whole matrix, translation included; it doesn't scale what was there.
void zt_eng3d_setmatrix4scale(zt_teng3dmatrix4* matrix, float sx, float sy, float sz)
{
    if (matrix != nullptr)
        *matrix = affine({{sx, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, sz}}, 0.0f, 0.0f, 0.0f);
}

// The product is b x a, so a's rotation acts first on a point. Returns a, not the destination,
// whether or not anything was written.
zt_teng3dmatrix4* zt_eng3d_mulmatrix4(zt_teng3dmatrix4* a, const zt_teng3dmatrix4* b, zt_teng3dmatrix4* destination)
{
    if (a != nullptr && b != nullptr && destination != nullptr)
        *destination = product(*a, *b);
    return a;
}

zt_teng3dmatrix4* zt_eng3d_transposmatrix4(zt_teng3dmatrix4* matrix)
{
    if (matrix != nullptr) {
        // Without the copy, cell 1 would be overwritten by cell 4 before cell 4 needed its old
        // value. All four rows take part, so the translation moves to cells 3, 7 and 11, where the
        // position functions no longer find it.
        const zt_teng3dmatrix4 copy = *matrix;
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++)
                matrix->m[r * 4 + c] = copy.m[c * 4 + r];
    }
    return matrix;
}

// The rotation part inverts as a 3x3 matrix; the translation becomes -(t I), t the old
// translation as a row vector and I the inverted rotation.
void zt_eng3d_invertmatrix4(zt_teng3dmatrix4* matrix)
{
    if (matrix == nullptr)
        return;
    zt_teng3dmatrix inverse;
    // When the 3x3 part is singular, it becomes the identity and the fourth column 0 0 0 1, while
    // the translation in cells 12 to 14 keeps its values.
    if (zt_eng3d_matrixinverse(rotationpart(*matrix), &inverse) == 0) {
        zt_teng3dmatrix identity;
        setrotationpart(matrix, *zt_eng3d_matrixsetidentity(&identity));
        matrix->m[3] = matrix->m[7] = matrix->m[11] = 0.0f;
        matrix->m[15] = 1.0f;
        return;
    }
    // The old translation is held in locals because all three new values depend on it.
    const float tx = matrix->m[kPos], ty = matrix->m[kPos + 1], tz = matrix->m[kPos + 2];
    const float* i = inverse.m;
    setrotationpart(matrix, inverse);
    // Each new value uses one column of the inverse: cells 0, 3, 6 for x, 1, 4, 7 for y and 2, 5,
    // 8 for z. A scale of 2 with translation (10, 0, 0) has 0.5 in cell 0 and gives x = -5. The
    // fourth column isn't rewritten on this path, so it must already be 0 0 0 1.
    setposition(matrix, -tz * i[6] + (-tx * i[0] - ty * i[3]), -tz * i[7] + (-tx * i[1] - ty * i[4]),
                -tz * i[8] + (-tx * i[2] - ty * i[5]));
}

const zt_teng3dquatern* zt_eng3d_quaterntomatrix4(const zt_teng3dquatern* key, zt_teng3dmatrix4* matrix)
{
    if (key == nullptr || matrix == nullptr)
        return key;
    // The rotation is built in a 3x3 local and copied over, and the key's x, y and z become the
    // translation. Cells 3, 7 and 11 aren't written, so they must already be 0, as they are in a
    // new matrix.
    zt_teng3dmatrix rotation;
    zt_eng3d_quaterntomatrix(key, &rotation);
    setrotationpart(matrix, rotation);
    setposition(matrix, key->x, key->y, key->z);
    // Needed for a new matrix, whose cell 15 is 0 and would drop the other operand's translation
    // in a product.
    matrix->m[15] = 1.0f;
    return key;
}

void zt_eng3d_matrix4toquatern(const zt_teng3dmatrix4* matrix, zt_teng3dquatern* key)
{
    if (matrix == nullptr || key == nullptr)
        return;
    // Only the rotation cells are handed on; the translation in cells 12 to 14 isn't read.
    const zt_teng3dmatrix rotation = rotationpart(*matrix);
    zt_eng3d_matrixtoquatern(&rotation, key);
}

// With either matrix null, x, y and z are left unset, so callers must check first, as the script
// handler does. Cells 3, 7, 11 and 15 are dropped.
void zt_eng3d_matrix4tomatrix(const zt_teng3dmatrix4* matrix4, float* x, float* y, float* z, zt_teng3dmatrix* matrix3)
{
    if (matrix4 == nullptr || matrix3 == nullptr)
        return;
    *matrix3 = rotationpart(*matrix4);
    *x = matrix4->m[kPos];
    *y = matrix4->m[kPos + 1];
    *z = matrix4->m[kPos + 2];
}

// Replaces all sixteen cells, so the target may be a matrix that was never filled.
void zt_eng3d_matrixtomatrix4(const zt_teng3dmatrix* matrix3, zt_teng3dmatrix4* matrix4, float x, float y, float z)
{
    if (matrix3 != nullptr && matrix4 != nullptr)
        *matrix4 = affine(*matrix3, x, y, z);
}

// Handlers in the unnamed namespace reach scripts only through a row in this table. Their results
// differ in type, a pointer, a float or an int, and the caller gets back whatever
// zt_vek_registerbindings returns.
int zt_eng3dmatrix4_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_eng3d_newmatrix4", zt_geng3d_newmatrix4},
        {"zt_eng3d_matrix4setidentity", zt_geng3d_matrix4setidentity},
        {"zt_eng3d_freematrix4", zt_geng3d_freematrix4},
        {"zt_eng3d_matrix4getcell", zt_geng3d_matrix4getcell},
        {"zt_eng3d_matrix4setcell", zt_geng3d_matrix4setcell},
        {"zt_eng3d_matrix4copy", zt_geng3d_matrix4copy},
        {"zt_eng3d_rotatexmatrix4", zt_geng3d_rotatexmatrix4},
        {"zt_eng3d_rotateymatrix4", zt_geng3d_rotateymatrix4},
        {"zt_eng3d_rotatezmatrix4", zt_geng3d_rotatezmatrix4},
        {"zt_eng3d_translatematrix4", zt_geng3d_translatematrix4},
        {"zt_eng3d_setmatrix4pos", zt_geng3d_setmatrix4pos},
        {"zt_eng3d_getmatrix4pos", zt_geng3d_getmatrix4pos},
        {"zt_eng3d_angletomatrix4xzy", zt_geng3d_angletomatrix4xzy},
        {"zt_eng3d_angletomatrix4yzx", zt_geng3d_angletomatrix4yzx},
        {"zt_eng3d_angletomatrix4zxy", zt_geng3d_angletomatrix4zxy},
        {"zt_eng3d_matrix4toanglexzy", zt_geng3d_matrix4toanglexzy},
        {"zt_eng3d_matrix4toangleyzx", zt_geng3d_matrix4toangleyzx},
        {"zt_eng3d_matrix4toanglezxy", zt_geng3d_matrix4toanglezxy},
        {"zt_eng3d_setmatrix4scale", zt_geng3d_setmatrix4scale},
        {"zt_eng3d_matrix4transform2d", zt_geng3d_matrix4transform2d},
        {"zt_eng3d_matrix4transform3d", zt_geng3d_matrix4transform3d},
        {"zt_eng3d_mulmatrix4", zt_geng3d_mulmatrix4},
        {"zt_eng3d_transposmatrix4", zt_geng3d_transposmatrix4},
        {"zt_eng3d_invertmatrix4", zt_geng3d_invertmatrix4},
        {"zt_eng3d_quaterntomatrix4", zt_geng3d_quaterntomatrix4},
        {"zt_eng3d_matrix4toquatern", zt_geng3d_matrix4toquatern},
        {"zt_eng3d_matrix4tomatrix", zt_geng3d_matrix4tomatrix},
        {"zt_eng3d_matrixtomatrix4", zt_geng3d_matrixtomatrix4},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
