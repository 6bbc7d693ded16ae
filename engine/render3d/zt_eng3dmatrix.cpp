/*
 * Builds, combines, inverts and takes apart 3x3 matrices, projects points with them, and offers
 * these operations to scripts. Script handlers, named zt_geng3d_ and kept in the unnamed
 * namespace, read their arguments by position, call the zt_eng3d_ function or compute the result
 * themselves, and write results back into argument positions. Matrix products go through
 * product(), which builds its result apart from its operands, so a destination may also be a
 * source. The sine and cosine tables and the clipping rectangle and projection scale in ptr_teng3d
 * are shared state that is only read here, so they must be set up before the calls that use them.
 */
#include "engine/render3d/zt_eng3dmatrix.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <initializer_list>

namespace {
constexpr const char kFile[] = "zt_eng3dmatrix.cpp";
constexpr uint32_t kCells = 9;

// Table sine and cosine of one angle, looked up once so that a builder can use both in several
// cells. The mask keeps the index inside the tables, so negative angles and angles past a full
// turn wrap around.
struct sincos
{
    float s;
    float c;
    explicit sincos(int32_t angle)
        : s(zt_eng3d_fsin[angle & ZT_ENG3D_ANGLEMASK]), c(zt_eng3d_fcos[angle & ZT_ENG3D_ANGLEMASK])
    {}
};

// Writes the list into the cells in row order. The length isn't checked: a tenth value would land
// past the array, and a shorter list would leave the last cells as they were. The whole list is
// evaluated before the first write, so its values may be read from the matrix being filled, as the
// transpose does.
void setcells(zt_teng3dmatrix* matrix, std::initializer_list<float> cells)
{
    int i = 0;
    for (float cell : cells)
        matrix->m[i++] = cell;
}

// b x a, each cell (b[r][0] a[0][c] + b[r][1] a[1][c]) + b[r][2] a[2][c].
zt_teng3dmatrix product(const zt_teng3dmatrix& a, const zt_teng3dmatrix& b)
{
    // The result is built in a local and returned by value. Callers assign it only when all nine
    // cells are done, which is what lets the destination be one of the operands.
    zt_teng3dmatrix d;
    // For r = 0, c = 1 this gives d[1] = (b[0] a[1] + b[1] a[4]) + b[2] a[7]. Regrouping the sum
    // can change the last bits of the result.
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            d.m[r * 3 + c] = (b.m[r * 3] * a.m[c] + b.m[r * 3 + 1] * a.m[3 + c]) + b.m[r * 3 + 2] * a.m[6 + c];
    return d;
}

// product() multiplies its second argument by its first, so passing the rotation first gives
// source x rotation. Swapping the two would make the rotation act after the source instead of
// before it.
void rotate(const zt_teng3dmatrix* source, zt_teng3dmatrix* destination, const zt_teng3dmatrix& rotation)
{
    if (source != nullptr && destination != nullptr)
        *destination = product(rotation, *source);
}

void putangles(int32_t* ax, int32_t* ay, int32_t* az, int32_t x, int32_t y, int32_t z)
{
    *ax = x;
    *ay = y;
    *az = z;
}

// Half the clipping rectangle's width and height, and its centre, from the inclusive edges.
float halfwidth() { return static_cast<float>(ptr_teng3d.xmax - ptr_teng3d.xmin) * 0.5f; }
// Like the width, this is half of the difference of inclusive edges: ymin 0 and ymax 479 give
// 239.5, not 240.
float halfheight() { return static_cast<float>(ptr_teng3d.ymax - ptr_teng3d.ymin) * 0.5f; }
// The centre lies in screen coordinates, while halfwidth() is only a distance. With xmin 100 and
// xmax 299 the centre is 199.5 and the half width 99.5; the two agree only when xmin is 0.
float centrex() { return (static_cast<float>(ptr_teng3d.xmin) + static_cast<float>(ptr_teng3d.xmax)) * 0.5f; }
float centrey() { return (static_cast<float>(ptr_teng3d.ymin) + static_cast<float>(ptr_teng3d.ymax)) * 0.5f; }

// Keeps the perspective divisor away from zero and from negative depths: -5 and 0.2 both become 1,
// and 10 stays 10.
float floordepth(float z) { return z < 1.0f ? 1.0f : z; }

// The line comes from the caller because __LINE__ written here would be the same for every
// handler. Callers still have to deal with a null result.
zt_teng3dmatrix* matrixargument(int index, int line)
{
    return zt_vek_requiredargument<zt_teng3dmatrix>(index, kFile, line);
}

void* zt_geng3d_newmatrix() { return zt_eng3d_newmatrix(); }

int zt_geng3d_matrixsetidentity()
{
    zt_eng3d_matrixsetidentity(matrixargument(0, __LINE__));
    return 0;
}

int zt_geng3d_freematrix()
{
    zt_eng3d_freematrix(matrixargument(0, __LINE__));
    return 0;
}

// The index goes on unchecked, since zt_eng3d_matrixgetcell tests its range. For a null matrix the
// index argument isn't read at all.
float zt_geng3d_matrixgetcell()
{
    zt_teng3dmatrix* matrix = matrixargument(0, __LINE__);
    return matrix != nullptr ? zt_eng3d_matrixgetcell(matrix, zt_vek_argumentsize(1)) : 0.0f;
}

int zt_geng3d_matrixsetcell()
{
    zt_eng3d_matrixsetcell(matrixargument(0, __LINE__), zt_vek_argumentsize(1), zt_vek_argumentfloat(2));
    return 0;
}

int zt_geng3d_matrixcopy()
{
    // Both pointers start uninitialised and are used only when zt_eng3d_requiredarguments returns
    // true.
    zt_teng3dmatrix *source, *destination;
    if (zt_eng3d_requiredarguments(0, kFile, __LINE__, &source, &destination))
        zt_eng3d_matrixcopy(source, destination);
    return 0;
}

// Shared body of the three rotation handlers: source at position 0, destination at 1, angle at 2.
// The axis is chosen by the function passed in.
int rotatebinding(void (*rotation)(const zt_teng3dmatrix*, zt_teng3dmatrix*, int32_t), int line)
{
    zt_teng3dmatrix *source, *destination;
    if (zt_eng3d_requiredarguments(0, kFile, line, &source, &destination))
        rotation(source, destination, zt_vek_argumentint(2));
    return 0;
}

int zt_geng3d_rotatexmatrix() { return rotatebinding(zt_eng3d_rotatexmatrix, __LINE__); }
int zt_geng3d_rotateymatrix() { return rotatebinding(zt_eng3d_rotateymatrix, __LINE__); }
int zt_geng3d_rotatezmatrix() { return rotatebinding(zt_eng3d_rotatezmatrix, __LINE__); }

// A null matrix is passed on, because the three builders test for it and return at once. The
// pointer they return is of no use to the script and is dropped.
int anglebinding(zt_teng3dmatrix* (*build)(zt_teng3dmatrix*, int32_t, int32_t, int32_t), int line)
{
    build(matrixargument(0, line), zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentint(3));
    return 0;
}

int zt_geng3d_angletomatrixxzy() { return anglebinding(zt_eng3d_angletomatrixxzy, __LINE__); }
int zt_geng3d_angletomatrixyzx() { return anglebinding(zt_eng3d_angletomatrixyzx, __LINE__); }
int zt_geng3d_angletomatrixzxy() { return anglebinding(zt_eng3d_angletomatrixzxy, __LINE__); }

// Shared body of the three angle extractors. The angles replace arguments 1 to 3; for a null
// matrix those arguments keep their values, although the extractors themselves would give zeros.
int extractbinding(void (*extract)(const zt_teng3dmatrix*, int32_t*, int32_t*, int32_t*), int line)
{
    zt_teng3dmatrix* matrix = matrixargument(0, line);
    if (matrix != nullptr) {
        int32_t ax, ay, az;
        extract(matrix, &ax, &ay, &az);
        zt_eng3d_setargumentints(1, {ax, ay, az});
    }
    return 0;
}

int zt_geng3d_matrixtoanglexzy() { return extractbinding(zt_eng3d_matrixtoanglexzy, __LINE__); }
int zt_geng3d_matrixtoangleyzx() { return extractbinding(zt_eng3d_matrixtoangleyzx, __LINE__); }
int zt_geng3d_matrixtoanglezxy() { return extractbinding(zt_eng3d_matrixtoanglezxy, __LINE__); }

// Replaces all nine cells, so a rotation held before is lost. Factors 2, 3, 4 give the rows 2 0 0
// / 0 3 0 / 0 0 4.
int zt_geng3d_setmatrixscale()
{
    if (zt_teng3dmatrix* matrix = matrixargument(0, __LINE__))
        setcells(matrix, {zt_vek_argumentfloat(1), 0.0f, 0.0f, 0.0f, zt_vek_argumentfloat(2), 0.0f, 0.0f, 0.0f,
                          zt_vek_argumentfloat(3)});
    return 0;
}

// Takes the point from positions 1 to 3 and puts sx, sy, depth and w into positions 4 to 7. The
// null test matters: zt_eng3d_transform2d leaves its outputs unset for a null matrix.
int zt_geng3d_transform2d()
{
    if (zt_teng3dmatrix* matrix = matrixargument(0, __LINE__)) {
        float sx, sy, depth, w;
        zt_eng3d_transform2d(matrix, &sx, &sy, &depth, &w, zt_vek_argumentfloat(1), zt_vek_argumentfloat(2),
                             zt_vek_argumentfloat(3));
        zt_eng3d_setargumentfloats(4, {sx, sy, depth, w});
    }
    return 0;
}

int zt_geng3d_transform3d()
{
    if (zt_teng3dmatrix* matrix = matrixargument(0, __LINE__)) {
        float x, y, z;
        zt_eng3d_transform3d(matrix, &x, &y, &z, zt_vek_argumentfloat(1), zt_vek_argumentfloat(2),
                             zt_vek_argumentfloat(3));
        zt_eng3d_setargumentfloats(4, {x, y, z});
    }
    return 0;
}

// A world point on the screen: relative to the camera, rotated and projected when a matrix is
// given; points at depth 1 or beyond are moved by half the clipping rectangle's size.
int zt_geng3d_convert3dtoscreen2d()
{
    // Read without the required-argument check because null is a valid choice here: it skips the
    // rotation and the projection, and x, y, z stay plain differences. The camera is at positions
    // 0 to 2, and the point at 4 to 6 is later overwritten by the result.
    const auto* matrix = static_cast<const zt_teng3dmatrix*>(zt_vek_argumentvoid(3));
    const float dx = zt_vek_argumentfloat(4) - zt_vek_argumentfloat(0);
    const float dy = zt_vek_argumentfloat(5) - zt_vek_argumentfloat(1);
    const float dz = zt_vek_argumentfloat(6) - zt_vek_argumentfloat(2);
    float x = dx, y = dy, z = dz;
    if (matrix != nullptr) {
        // Depth comes first because x and y are divided by it. With a rotated x of 20, depth 10
        // and scale 0.5, w is 5 and x becomes 4.
        z = zt_eng3d_matrixrow(*matrix, 2, dx, dy, dz);
        const float w = floordepth(z) * ptr_teng3d.projectionscale;
        x = zt_eng3d_matrixrow(*matrix, 0, dx, dy, dz) / w;
        y = zt_eng3d_matrixrow(*matrix, 1, dx, dy, dz) / w;
    }
    // The test uses the real depth, not the floored one. Points nearer than 1 or behind the camera
    // stay unshifted, and the z written back lets the script tell them apart. With xmin 0 and xmax
    // 639 the 4 from above becomes 323.5.
    if (z >= 1.0f) {
        x += halfwidth();
        y += halfheight();
    }
    zt_eng3d_setargumentfloats(4, {x, y, z});
    return 0;
}

// Projects a point that is already in view space, in place at positions 0 to 2. Only the divisor
// uses the floored depth; z goes back as it came, and no screen centre is added.
int zt_geng3d_convert2d()
{
    const float z = zt_vek_argumentfloat(2);
    const float w = floordepth(z) * ptr_teng3d.projectionscale;
    zt_eng3d_setargumentfloats(0, {zt_vek_argumentfloat(0) / w, zt_vek_argumentfloat(1) / w, z});
    return 0;
}

int zt_geng3d_invertconvert2d()
{
    const float z = zt_vek_argumentfloat(2);
    const float scale = ptr_teng3d.projectionscale;
    zt_eng3d_setargumentfloats(0, {zt_vek_argumentfloat(0) * z * scale, zt_vek_argumentfloat(1) * z * scale});
    return 0;
}

// Camera position at 0 to 2, angles at 3 to 5, and the screen position with its depth at 6 to 8.
// The last three are copied to locals, converted there, and written back as the world position.
int zt_geng3d_invertcamera2d()
{
    float sx = zt_vek_argumentfloat(6), sy = zt_vek_argumentfloat(7), depth = zt_vek_argumentfloat(8);
    zt_eng3d_invertcamera2d(zt_vek_argumentint(3), zt_vek_argumentint(4), zt_vek_argumentint(5), &sx, &sy, &depth,
                            zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2));
    zt_eng3d_setargumentfloats(6, {sx, sy, depth});
    return 0;
}

// The position from which a camera with the angles ax, ay looks at (x, y, z) from a distance.
int zt_geng3d_fitpos()
{
    // With both angles 0 (sine 0, cosine 1) and distance 100 the result is (x, y, z + 100), so
    // such a camera looks towards negative z. Argument 5 isn't read, and the position goes to 7 to
    // 9.
    const sincos ax(zt_vek_argumentint(3)), ay(zt_vek_argumentint(4));
    const float d = zt_vek_argumentfloat(6);
    zt_eng3d_setargumentfloats(7, {zt_vek_argumentfloat(0) - d * ay.s * ax.c, zt_vek_argumentfloat(1) + d * ax.s,
                                   zt_vek_argumentfloat(2) + d * ay.c * ax.c});
    return 0;
}

int zt_geng3d_mulmatrix()
{
    zt_teng3dmatrix *a, *b, *destination;
    if (zt_eng3d_requiredarguments(0, kFile, __LINE__, &a, &b, &destination))
        zt_eng3d_mulmatrix(a, b, destination);
    return 0;
}

int zt_geng3d_transposmatrix()
{
    // The nine values are copied into the list before setcells writes any of them, so the
    // transpose needs no temporary matrix.
    if (zt_teng3dmatrix* matrix = matrixargument(0, __LINE__)) {
        float* m = matrix->m;
        setcells(matrix, {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]});
    }
    return 0;
}

int zt_geng3d_invertmatrix()
{
    zt_eng3d_invertmatrix(matrixargument(0, __LINE__));
    return 0;
}
} // namespace

// With c = 0 and s = 1 the point (0, 0, 1) goes to (0, 1, 0), and (0, 1, 0) to (0, 0, -1).
zt_teng3dmatrix zt_eng3d_rotationx(int32_t angle)
{
    const sincos a(angle);
    return {{1.0f, 0.0f, 0.0f, 0.0f, a.c, a.s, 0.0f, -a.s, a.c}};
}

// The minus sign is in the first row here, unlike in the x and z rotations. With c = 0 and s = 1
// the point (1, 0, 0) goes to (0, 0, 1).
zt_teng3dmatrix zt_eng3d_rotationy(int32_t angle)
{
    const sincos a(angle);
    return {{a.c, 0.0f, -a.s, 0.0f, 1.0f, 0.0f, a.s, 0.0f, a.c}};
}

// With c = 0 and s = 1 the point (0, 1, 0) goes to (1, 0, 0), and (1, 0, 0) to (0, -1, 0).
zt_teng3dmatrix zt_eng3d_rotationz(int32_t angle)
{
    const sincos a(angle);
    return {{a.c, a.s, 0.0f, -a.s, a.c, 0.0f, 0.0f, 0.0f, 1.0f}};
}

// A new matrix is all zeros, not the identity, and maps every point to the origin until it is
// filled. The caller owns it and gives it back through zt_eng3d_freematrix.
zt_teng3dmatrix* zt_eng3d_newmatrix()
{
    return static_cast<zt_teng3dmatrix*>(zt_mem_clearallocdebug(sizeof(zt_teng3dmatrix), kFile, __LINE__));
}

void zt_eng3d_freematrix(zt_teng3dmatrix* matrix)
{
    if (matrix != nullptr)
        zt_mem_deallocdebug(matrix, kFile, __LINE__);
}

zt_teng3dmatrix* zt_eng3d_matrixsetidentity(zt_teng3dmatrix* matrix)
{
    if (matrix != nullptr)
        setcells(matrix, {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    return matrix;
}

// The index is unsigned, so a negative number converted to it becomes huge and fails the same
// single range test.
float zt_eng3d_matrixgetcell(const zt_teng3dmatrix* matrix, uint32_t index)
{
    return matrix != nullptr && index < kCells ? matrix->m[index] : 0.0f;
}

void zt_eng3d_matrixsetcell(zt_teng3dmatrix* matrix, uint32_t index, float value)
{
    if (matrix != nullptr && index < kCells)
        matrix->m[index] = value;
}

void zt_eng3d_matrixcopy(const zt_teng3dmatrix* source, zt_teng3dmatrix* destination)
{
    if (source != nullptr && destination != nullptr)
        *destination = *source;
}

// Returns a, not the destination, and does so even when a null pointer prevented the product.
zt_teng3dmatrix* zt_eng3d_mulmatrix(zt_teng3dmatrix* a, const zt_teng3dmatrix* b, zt_teng3dmatrix* destination)
{
    if (a != nullptr && b != nullptr && destination != nullptr)
        *destination = product(*a, *b);
    return a;
}

void zt_eng3d_rotatexmatrix(const zt_teng3dmatrix* source, zt_teng3dmatrix* destination, int32_t angle)
{
    rotate(source, destination, zt_eng3d_rotationx(angle));
}

void zt_eng3d_rotateymatrix(const zt_teng3dmatrix* source, zt_teng3dmatrix* destination, int32_t angle)
{
    rotate(source, destination, zt_eng3d_rotationy(angle));
}

void zt_eng3d_rotatezmatrix(const zt_teng3dmatrix* source, zt_teng3dmatrix* destination, int32_t angle)
{
    rotate(source, destination, zt_eng3d_rotationz(angle));
}

// Each cell is written with the products grouped as the engine has always grouped them, so that
// results match bit for bit.
zt_teng3dmatrix* zt_eng3d_angletomatrixxzy(zt_teng3dmatrix* matrix, int32_t ax, int32_t ay, int32_t az)
{
    if (matrix == nullptr)
        return matrix;
    // With all angles 0 the rows are -1 0 0 / 0 1 0 / 0 0 -1: the built-in half turn mirrors x and
    // z. zt_eng3d_matrixtoanglexzy relies on these signs and cell positions, so the two must
    // change together.
    const sincos a1(ax), a2(ay), a3(az);
    const float c1 = a1.c, s1 = a1.s, c2 = a2.c, s2 = a2.s, c3 = a3.c, s3 = a3.s;
    setcells(matrix, {-c2 * c3, s3, -s2 * c3,                                      //
                      s2 * s1 + c1 * (c2 * s3), c3 * c1, c1 * (s2 * s3) - c2 * s1, //
                      s1 * (-c2 * s3) + s2 * c1, -c3 * s1, -c2 * c1 - s1 * (s2 * s3)});
    return matrix;
}

zt_teng3dmatrix* zt_eng3d_angletomatrixyzx(zt_teng3dmatrix* matrix, int32_t ax, int32_t ay, int32_t az)
{
    if (matrix == nullptr)
        return matrix;
    // With all angles 0 this is the identity. Cell 3 holds only -s3, which is the cell
    // zt_eng3d_matrixtoangleyzx starts from.
    const sincos a1(ax), a2(ay), a3(az);
    const float c1 = a1.c, s1 = a1.s, c2 = a2.c, s2 = a2.s, c3 = a3.c, s3 = a3.s;
    setcells(matrix, {c3 * c2, c2 * (c1 * s3) + s1 * s2, c2 * (s1 * s3) - c1 * s2, //
                      -s3, c1 * c3, s1 * c3,                                       //
                      c3 * s2, s2 * (c1 * s3) - s1 * c2, s2 * (s1 * s3) + c1 * c2});
    return matrix;
}

zt_teng3dmatrix* zt_eng3d_angletomatrixzxy(zt_teng3dmatrix* matrix, int32_t ax, int32_t ay, int32_t az)
{
    if (matrix == nullptr)
        return matrix;
    // With all angles 0 this is the identity. Cell 5 holds only s1, from which
    // zt_eng3d_matrixtoanglezxy recovers ax first.
    const sincos a1(ax), a2(ay), a3(az);
    const float c1 = a1.c, s1 = a1.s, c2 = a2.c, s2 = a2.s, c3 = a3.c, s3 = a3.s;
    setcells(matrix, {c3 * c2 - s2 * (s3 * s1), s3 * c2 + s2 * (c3 * s1), -c1 * s2, //
                      -s3 * c1, c3 * c1, s1,                                        //
                      c3 * s2 + c2 * (s3 * s1), s3 * s2 - c2 * (c3 * s1), c1 * c2});
    return matrix;
}

void zt_eng3d_matrixtoanglexzy(const zt_teng3dmatrix* matrix, int32_t* ax, int32_t* ay, int32_t* az)
{
    // Zeros are written rather than leaving the outputs unset, and the 4x4 extractors count on it.
    // The three output pointers themselves aren't checked.
    if (matrix == nullptr)
        return putangles(ax, ay, az, 0, 0, 0);
    const float* m = matrix->m;
    // Cell 1 is s3 alone, so az comes first. Otherwise m[7] / m[4] is -s1 c3 / (c1 c3), where c3
    // cancels and leaves -tan(ax), and m[2] / m[0] leaves tan(ay). At a quarter turn c3 is 0 and
    // those quotients are lost; cells 6 and 8 then hold only ax - ay (or ax + ay at the negative
    // end), so the whole turn is given to ax and ay is set to 0.
    const int32_t z = zt_eng3d_getarcsin(m[1]);
    if (z >= ZT_ENG3D_QUARTERTURN)
        putangles(ax, ay, az, -zt_eng3d_getarctan(-m[6] / m[8]), 0, z);
    else if (z <= -ZT_ENG3D_QUARTERTURN)
        putangles(ax, ay, az, zt_eng3d_getarctan(-m[6] / m[8]), 0, z);
    else
        putangles(ax, ay, az, -zt_eng3d_getarctan(m[7] / m[4]), zt_eng3d_getarctan(m[2] / m[0]), z);
}

void zt_eng3d_matrixtoangleyzx(const zt_teng3dmatrix* matrix, int32_t* ax, int32_t* ay, int32_t* az)
{
    if (matrix == nullptr)
        return putangles(ax, ay, az, 0, 0, 0);
    const float* m = matrix->m;
    // Cell 3 is -s3, hence the minus sign. In the general case -m[5] / m[4] reduces to -tan(ax)
    // and -m[6] / m[0] to -tan(ay), which the outer signs turn back.
    const int32_t z = -zt_eng3d_getarcsin(m[3]);
    if (z >= ZT_ENG3D_QUARTERTURN)
        putangles(ax, ay, az, -zt_eng3d_getarctan(m[7] / m[8]), 0, z);
    else if (z <= -ZT_ENG3D_QUARTERTURN)
        putangles(ax, ay, az, 0, zt_eng3d_getarctan(m[7] / m[8]), z);
    else
        putangles(ax, ay, az, -zt_eng3d_getarctan(-m[5] / m[4]), -zt_eng3d_getarctan(-m[6] / m[0]), z);
}

void zt_eng3d_matrixtoanglezxy(const zt_teng3dmatrix* matrix, int32_t* ax, int32_t* ay, int32_t* az)
{
    if (matrix == nullptr)
        return putangles(ax, ay, az, 0, 0, 0);
    const float* m = matrix->m;
    // Cell 5 is s1, so here ax is the angle that can reach the quarter turn. Then c1 is 0 and
    // cells 0 and 1 hold only ay + az, or az - ay at the negative end; ay takes the combined turn
    // and az becomes 0.
    const int32_t x = zt_eng3d_getarcsin(m[5]);
    if (x >= ZT_ENG3D_QUARTERTURN)
        putangles(ax, ay, az, x, -zt_eng3d_getarctan(-m[1] / m[0]), 0);
    else if (x <= -ZT_ENG3D_QUARTERTURN)
        putangles(ax, ay, az, x, zt_eng3d_getarctan(-m[1] / m[0]), 0);
    else
        putangles(ax, ay, az, x, -zt_eng3d_getarctan(m[2] / m[8]), -zt_eng3d_getarctan(m[3] / m[4]));
}

// The point is taken by value, so the outputs may be the caller's own x, y and z variables. For a
// null matrix the outputs are left untouched.
void zt_eng3d_transform3d(const zt_teng3dmatrix* matrix, float* ox, float* oy, float* oz, float x, float y, float z)
{
    if (matrix == nullptr)
        return;
    *ox = zt_eng3d_matrixrow(*matrix, 0, x, y, z);
    *oy = zt_eng3d_matrixrow(*matrix, 1, x, y, z);
    *oz = zt_eng3d_matrixrow(*matrix, 2, x, y, z);
}

void zt_eng3d_transform2d(const zt_teng3dmatrix* matrix, float* sx, float* sy, float* depth, float* w, float x, float y,
                          float z)
{
    if (matrix == nullptr)
        return;
    // The depth returned is the real one while w uses the floored one: a rotated z of -3 gives
    // depth -3 and w equal to the projection scale. Callers must look at the depth to reject
    // points behind the viewer.
    const float vz = zt_eng3d_matrixrow(*matrix, 2, x, y, z);
    const float scaled = floordepth(vz) * ptr_teng3d.projectionscale;
    *sx = zt_eng3d_matrixrow(*matrix, 0, x, y, z) / scaled;
    *sy = zt_eng3d_matrixrow(*matrix, 1, x, y, z) / scaled;
    *depth = vz;
    *w = scaled;
}

int zt_eng3d_matrixinverse(const zt_teng3dmatrix& matrix, zt_teng3dmatrix* inverse)
{
    const float* m = matrix.m;
    // The determinant's six products, summed apart by sign so that cancellation shows.
    const float products[6] = {m[8] * (m[0] * m[4]),    m[6] * (m[1] * m[5]),    m[7] * (m[2] * m[3]),
                               -(m[6] * (m[2] * m[4])), -(m[8] * (m[1] * m[3])), -(m[7] * (m[0] * m[5]))};
    float positive = 0.0f, negative = 0.0f;
    // For the diagonal 2, 3, 4 the only nonzero product is 24, so positive is 24 and negative 0. A
    // product of -0.0 counts as positive, which doesn't change the sum.
    for (float p : products) {
        if (p >= 0.0f)
            positive += p;
        else
            negative += p;
    }
    const float det = positive + negative;
    // positive - negative is the sum of the magnitudes. Testing det first avoids 0 / 0 when all
    // products are zero. Both tests are for exactly 0, so a nearly singular matrix is still
    // inverted, with very large cells.
    if (det == 0.0f || det / (positive - negative) == 0.0f)
        return 0;
    const float k = 1.0f / det;
    // The transposed cofactors divided by the determinant. For the diagonal 2, 3, 4 cell 0 is 12 /
    // 24 = 0.5.
    setcells(inverse,
             {k * (m[4] * m[8] - m[5] * m[7]), -k * (m[1] * m[8] - m[2] * m[7]), k * (m[1] * m[5] - m[2] * m[4]),
              -k * (m[3] * m[8] - m[5] * m[6]), k * (m[0] * m[8] - m[2] * m[6]), -k * (m[0] * m[5] - m[2] * m[3]),
              k * (m[3] * m[7] - m[4] * m[6]), -k * (m[0] * m[7] - m[1] * m[6]), k * (m[0] * m[4] - m[1] * m[3])});
    return 1;
}

void zt_eng3d_invertmatrix(zt_teng3dmatrix* matrix)
{
    if (matrix == nullptr)
        return;
    // Inverting from a copy keeps the input apart from the output; on failure the matrix is still
    // unchanged and is then set to the identity.
    const zt_teng3dmatrix copy = *matrix;
    if (zt_eng3d_matrixinverse(copy, matrix) == 0)
        zt_eng3d_matrixsetidentity(matrix);
}

// The screen offset from the rectangle's centre, scaled back to view space at that depth, moves
// the camera's forward point along the camera's own x and y axes.
void zt_eng3d_invertcamera2d(int32_t ax, int32_t ay, int32_t az, float* sx, float* sy, float* depth, float cx, float cy,
                             float cz)
{
    // Depth is both input and output, so it is saved before the last assignment replaces it. It is
    // used unfloored.
    const float d = *depth;
    // The x offset is negated and the y offset isn't, the same signs as the zero-angle matrix of
    // zt_eng3d_angletomatrixxzy. With centre 319.5, sx 419.5, depth 10 and scale 0.5, px is -500.
    // At the exact centre px and py are 0 and only the forward step remains.
    const float px = -(*sx - centrex()) * d * ptr_teng3d.projectionscale;
    const float py = (*sy - centrey()) * d * ptr_teng3d.projectionscale;
    float fx, fy, fz, rx, ry, rz, ux, uy, uz;
    zt_eng3d_getangletovector(ax, ay, &fx, &fy, &fz);
    zt_eng3d_rotatepoint3d(ax, ay, az, &rx, &ry, &rz, px, 0.0f, 0.0f);
    zt_eng3d_rotatepoint3d(ax, ay, az, &ux, &uy, &uz, 0.0f, py, 0.0f);
    *sx = ((cx + d * fx) + rx) + ux;
    *sy = ((cy + d * fy) + ry) + uy;
    *depth = ((cz + d * fz) + rz) + uz;
}

// The handlers have internal linkage, so this table is their only way out to scripts: a new one
// needs a row here. Each row pairs the script name with its handler.
int zt_eng3dmatrix_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_eng3d_newmatrix", zt_geng3d_newmatrix},
        {"zt_eng3d_matrixsetidentity", zt_geng3d_matrixsetidentity},
        {"zt_eng3d_freematrix", zt_geng3d_freematrix},
        {"zt_eng3d_matrixgetcell", zt_geng3d_matrixgetcell},
        {"zt_eng3d_matrixsetcell", zt_geng3d_matrixsetcell},
        {"zt_eng3d_matrixcopy", zt_geng3d_matrixcopy},
        {"zt_eng3d_rotatexmatrix", zt_geng3d_rotatexmatrix},
        {"zt_eng3d_rotateymatrix", zt_geng3d_rotateymatrix},
        {"zt_eng3d_rotatezmatrix", zt_geng3d_rotatezmatrix},
        {"zt_eng3d_angletomatrixxzy", zt_geng3d_angletomatrixxzy},
        {"zt_eng3d_angletomatrixyzx", zt_geng3d_angletomatrixyzx},
        {"zt_eng3d_angletomatrixzxy", zt_geng3d_angletomatrixzxy},
        {"zt_eng3d_matrixtoanglexzy", zt_geng3d_matrixtoanglexzy},
        {"zt_eng3d_matrixtoangleyzx", zt_geng3d_matrixtoangleyzx},
        {"zt_eng3d_matrixtoanglezxy", zt_geng3d_matrixtoanglezxy},
        {"zt_eng3d_setmatrixscale", zt_geng3d_setmatrixscale},
        {"zt_eng3d_transform2d", zt_geng3d_transform2d},
        {"zt_eng3d_transform3d", zt_geng3d_transform3d},
        {"zt_eng3d_convert3dtoscreen2d", zt_geng3d_convert3dtoscreen2d},
        {"zt_eng3d_convert2d", zt_geng3d_convert2d},
        {"zt_eng3d_invertconvert2d", zt_geng3d_invertconvert2d},
        {"zt_eng3d_invertcamera2d", zt_geng3d_invertcamera2d},
        {"zt_eng3d_fitpos", zt_geng3d_fitpos},
        {"zt_eng3d_mulmatrix", zt_geng3d_mulmatrix},
        {"zt_eng3d_transposmatrix", zt_geng3d_transposmatrix},
        {"zt_eng3d_invertmatrix", zt_geng3d_invertmatrix},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
