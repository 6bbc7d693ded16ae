/*
 * Arithmetic on animation keys, followed through to the script bindings that expose it. Rotations
 * enter as Euler angles or a matrix, are combined or interpolated as keys and leave as a matrix;
 * angle keys use the same rotation fields but need their own interpolation, because angles wrap.
 * The bindings in the unnamed namespace fetch the script arguments, call the public function and
 * return 0, except for the one that returns a new key. No state is kept between calls: everything
 * lives in the keys, and the public functions do nothing with a null key.
 */
#include "engine/render3d/zt_eng3dquatern.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
constexpr const char kFile[] = "zt_eng3dquatern.cpp";

float lerp(float a, float b, float t) { return a + t * (b - a); }

// Shortest-way preparation of two angles already reduced to 0..8191. Exactly half a turn apart
// leaves both as they are.
void shortestway(int32_t* a, int32_t* b)
{
    // For 100 and 8000 the gap of 7900 exceeds 4096, so 100 becomes 8292 and the interpolation
    // covers 292 units downwards instead of 7900 upwards. At most one of the two is raised.
    if ((*a < *b) && (*b - *a > ZT_ENG3D_HALFTURN))
        *a += ZT_ENG3D_ANGLES;
    else if (*a - *b > ZT_ENG3D_HALFTURN)
        *b += ZT_ENG3D_ANGLES;
}

// One angle field of two angle keys: prepared, stored back into both, then interpolated.
float interpolangle(float* a, float* b, float t)
{
    // The mask also brings negative angles into range, -1 becoming 8191. Going through int leaves
    // whole angle units in the keys, so fractions in the sources are lost.
    int32_t ia = zt_str_floattoint(*a) & ZT_ENG3D_ANGLEMASK;
    int32_t ib = zt_str_floattoint(*b) & ZT_ENG3D_ANGLEMASK;
    shortestway(&ia, &ib);
    *a = static_cast<float>(ia);
    *b = static_cast<float>(ib);
    // The result is not masked again and may pass 8191: from 8292 to 8000 with t 0.25 it is 8219,
    // the same direction as 27. Code that indexes a table with it must mask first.
    return lerp(*a, *b, t);
}

zt_teng3dquatern* keyargument(int index, int line)
{
    // The line comes from the caller, since __LINE__ used here would be the same for every
    // binding.
    return zt_vek_requiredargument<zt_teng3dquatern>(index, kFile, line);
}

void* zt_geng3d_quaternnew() { return zt_eng3d_quaternnew(); }

int zt_geng3d_quaternfree()
{
    zt_eng3d_quaternfree(keyargument(0, __LINE__));
    return 0;
}

int zt_geng3d_quaterngetpos()
{
    // Results go back to the script through its own arguments 1 to 3, which stay untouched when
    // the key is null.
    if (zt_teng3dquatern* key = keyargument(0, __LINE__))
        zt_eng3d_setargumentfloats(1, {key->x, key->y, key->z});
    return 0;
}

int zt_geng3d_quaternsetpos()
{
    zt_eng3d_quaternsetpos(keyargument(0, __LINE__), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2),
                           zt_vek_argumentfloat(3));
    return 0;
}

int zt_geng3d_quaterngetang()
{
    if (zt_teng3dquatern* key = keyargument(0, __LINE__))
        zt_eng3d_setargumentfloats(1, {key->rx, key->ry, key->rz, key->rw});
    return 0;
}

int zt_geng3d_quaternsetang()
{
    zt_eng3d_quaternsetang(keyargument(0, __LINE__), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2),
                           zt_vek_argumentfloat(3), zt_vek_argumentfloat(4));
    return 0;
}

int zt_geng3d_mulquatern()
{
    zt_teng3dquatern *a, *b, *destination;
    // The three pointers start uninitialised and may be read only after this call has returned
    // true.
    if (zt_eng3d_requiredarguments(0, kFile, __LINE__, &a, &b, &destination))
        zt_eng3d_mulquatern(a, b, destination);
    return 0;
}

// Shared body of both interpolation bindings: three keys, then t as argument 3. The sources are
// not const here because zt_eng3d_interpolquaternposang rewrites their angles.
int interpolbinding(void (*interpolate)(zt_teng3dquatern*, zt_teng3dquatern*, zt_teng3dquatern*, float), int line)
{
    zt_teng3dquatern *a, *b, *destination;
    if (zt_eng3d_requiredarguments(0, kFile, line, &a, &b, &destination))
        interpolate(a, b, destination, zt_vek_argumentfloat(3));
    return 0;
}

// Adapter for interpolbinding: a function taking const sources has another pointer type and could
// not be passed directly.
void interpolatelinear(zt_teng3dquatern* a, zt_teng3dquatern* b, zt_teng3dquatern* destination, float t)
{
    zt_eng3d_interpolquatern(a, b, destination, t);
}

int zt_geng3d_interpolquatern() { return interpolbinding(interpolatelinear, __LINE__); }
int zt_geng3d_interpolquaternposang() { return interpolbinding(zt_eng3d_interpolquaternposang, __LINE__); }

int zt_geng3d_quaterntomatrix()
{
    zt_teng3dquatern* key;
    zt_teng3dmatrix* matrix;
    if (zt_eng3d_requiredarguments(0, kFile, __LINE__, &key, &matrix))
        zt_eng3d_quaterntomatrix(key, matrix);
    return 0;
}

int zt_geng3d_matrixtoquatern()
{
    zt_teng3dmatrix* matrix;
    zt_teng3dquatern* key;
    if (zt_eng3d_requiredarguments(0, kFile, __LINE__, &matrix, &key))
        zt_eng3d_matrixtoquatern(matrix, key);
    return 0;
}

int zt_geng3d_angletoquatern()
{
    zt_eng3d_angletoquatern(keyargument(0, __LINE__), zt_vek_argumentint(1), zt_vek_argumentint(2),
                            zt_vek_argumentint(3));
    return 0;
}

int zt_geng3d_prepinterpolang()
{
    // The angles arrive by value, so the prepared pair has to be written back into the same
    // argument slots.
    int32_t a = zt_vek_argumentint(0), b = zt_vek_argumentint(1);
    zt_eng3d_prepinterpolang(&a, &b);
    zt_eng3d_setargumentints(0, {a, b});
    return 0;
}
} // namespace

zt_teng3dquatern* zt_eng3d_quaternnew()
{
    return static_cast<zt_teng3dquatern*>(zt_mem_clearallocdebug(sizeof(zt_teng3dquatern), kFile, __LINE__));
}

void zt_eng3d_quaternfree(zt_teng3dquatern* key)
{
    if (key != nullptr)
        zt_mem_deallocdebug(key, kFile, __LINE__);
}

void zt_eng3d_quaternsetpos(zt_teng3dquatern* key, float x, float y, float z)
{
    if (key == nullptr)
        return;
    key->x = x;
    key->y = y;
    key->z = z;
}

void zt_eng3d_quaterngetang(const zt_teng3dquatern* key, float* x, float* y, float* z, float* w)
{
    // With a null key the four outputs are not written, so the caller must give them values
    // beforehand if it may pass one.
    if (key == nullptr)
        return;
    *x = key->rx;
    *y = key->ry;
    *z = key->rz;
    *w = key->rw;
}

void zt_eng3d_quaternsetang(zt_teng3dquatern* key, float x, float y, float z, float w)
{
    if (key == nullptr)
        return;
    key->rx = x;
    key->ry = y;
    key->rz = z;
    key->rw = w;
}

zt_teng3dquatern* zt_eng3d_mulquatern(zt_teng3dquatern* a, const zt_teng3dquatern* b, zt_teng3dquatern* destination)
{
    if (a == nullptr || b == nullptr || destination == nullptr)
        return a;
    // All eight inputs are copied before the first write; this is what allows the destination to
    // be a or b.
    const float x1 = a->rx, y1 = a->ry, z1 = a->rz, w1 = a->rw;
    const float x2 = b->rx, y2 = b->ry, z2 = b->rz, w2 = b->rw;
    // Two quarter turns about x, both (0.7071, 0, 0, 0.7071), give rx 1 and rw 0, a half turn.
    destination->rx = w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2;
    destination->ry = w1 * y2 + y1 * w2 + z1 * x2 - x1 * z2;
    destination->rz = w1 * z2 + z1 * w2 + x1 * y2 - y1 * x2;
    destination->rw = w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2;
    return a;
}

void zt_eng3d_interpolquatern(const zt_teng3dquatern* a, const zt_teng3dquatern* b, zt_teng3dquatern* destination,
                              float t)
{
    // Halfway between no turn (0, 0, 0, 1) and a half turn about x (1, 0, 0, 0) lies (0.5, 0, 0,
    // 0.5), of length 0.7071. The new key is complete before it is assigned, so the destination
    // may be a source.
    if (a == nullptr || b == nullptr || destination == nullptr)
        return;
    *destination = {lerp(a->x, b->x, t),   lerp(a->y, b->y, t),   lerp(a->z, b->z, t),  lerp(a->rx, b->rx, t),
                    lerp(a->ry, b->ry, t), lerp(a->rz, b->rz, t), lerp(a->rw, b->rw, t)};
}

void zt_eng3d_interpolquaternposang(zt_teng3dquatern* a, zt_teng3dquatern* b, zt_teng3dquatern* destination, float t)
{
    if (a == nullptr || b == nullptr || destination == nullptr)
        return;
    // All six results are formed before the destination is written, so it may be one of the
    // sources. Its rw is left as it was.
    const float x = lerp(a->x, b->x, t), y = lerp(a->y, b->y, t), z = lerp(a->z, b->z, t);
    const float rx = interpolangle(&a->rx, &b->rx, t);
    const float ry = interpolangle(&a->ry, &b->ry, t);
    const float rz = interpolangle(&a->rz, &b->rz, t);
    destination->x = x;
    destination->y = y;
    destination->z = z;
    destination->rx = rx;
    destination->ry = ry;
    destination->rz = rz;
}

// Each product such as 2xy is x (2y), with 2x, 2y and 2z formed once.
const zt_teng3dquatern* zt_eng3d_quaterntomatrix(const zt_teng3dquatern* key, zt_teng3dmatrix* matrix)
{
    if (key == nullptr || matrix == nullptr)
        return key;
    // A quarter turn about x, (0.7071, 0, 0, 0.7071), gives cells 4 and 8 as 0, cell 5 as 1 and
    // cell 7 as -1. A key of zeros, as zt_eng3d_quaternnew makes it, gives the identity, since all
    // products vanish.
    const float x = key->rx, y = key->ry, z = key->rz, w = key->rw;
    const float x2 = x + x, y2 = y + y, z2 = z + z;
    *matrix = {{1.0f - (y * y2 + z * z2), x * y2 + w * z2, x * z2 - w * y2, //
                x * y2 - w * z2, 1.0f - (x * x2 + z * z2), y * z2 + w * x2, //
                x * z2 + w * y2, y * z2 - w * x2, 1.0f - (x * x2 + y * y2)}};
    return key;
}

// The largest of the trace and the three diagonal cells gives the best-conditioned root.
void zt_eng3d_matrixtoquatern(const zt_teng3dmatrix* matrix, zt_teng3dquatern* key)
{
    if (matrix == nullptr || key == nullptr)
        return;
    const float* m = matrix->m;
    const float trace = m[8] + (m[0] + m[4]);
    float x, y, z, w;
    if (trace > 0.0f) {
        // Here s is twice w, so k is 1 / (4w) and turns the differences of mirrored cells into x,
        // y and z. The quarter turn about x has trace 1, s 1.4142 and k 0.3536, and x becomes
        // 0.3536 * (0 - 1 - 1) = -0.7071, the opposite turn.
        const float s = zt_eng3d_sqrt(1.0f + trace), k = 0.5f / s;
        w = 0.5f * s;
        x = k * (m[7] - m[5]);
        y = k * (m[2] - m[6]);
        z = k * (m[3] - m[1]);
    } else if (m[4] <= m[0] && m[8] <= m[0]) {
        // Cell 0 is the largest, so s is twice x. The half turn with diagonal 1, -1, -1 has trace
        // -1 and gives s 2, x 1 and w 0. For a true rotation matrix s is at least 1 in every
        // branch, so the division is well conditioned.
        const float s = zt_eng3d_sqrt(1.0f + (m[0] - (m[4] + m[8]))), k = 0.5f / s;
        x = 0.5f * s;
        w = k * (m[7] - m[5]);
        y = k * (m[3] + m[1]);
        z = k * (m[6] + m[2]);
    } else if (m[4] <= m[0] || m[4] < m[8]) {
        // Cell 8 is the largest here: if cell 4 does not exceed cell 0, the failed test before
        // means that cell 8 does.
        const float s = zt_eng3d_sqrt(1.0f + (m[8] - (m[0] + m[4]))), k = 0.5f / s;
        z = 0.5f * s;
        w = k * (m[3] - m[1]);
        x = k * (m[2] + m[6]);
        y = k * (m[5] + m[7]);
    } else {
        // Cell 4 is the largest, possibly tied with cell 8.
        const float s = zt_eng3d_sqrt(1.0f + (m[4] - (m[8] + m[0]))), k = 0.5f / s;
        y = 0.5f * s;
        w = k * (m[2] - m[6]);
        z = k * (m[7] + m[5]);
        x = k * (m[1] + m[3]);
    }
    zt_eng3d_quaternsetang(key, x, y, z, w);
}

zt_teng3dquatern* zt_eng3d_angletoquatern(zt_teng3dquatern* key, int32_t ax, int32_t ay, int32_t az)
{
    if (key == nullptr)
        return key;
    // A quaternion holds half angles. Halving comes before masking, so a full turn of 8192 becomes
    // 4096 and yields w -1, the same rotation as w 1. An odd angle loses its last unit: 2049 and
    // 2048 both give 1024.
    const int32_t h1 = (ax >> 1) & ZT_ENG3D_ANGLEMASK, h2 = (ay >> 1) & ZT_ENG3D_ANGLEMASK;
    const int32_t h3 = (az >> 1) & ZT_ENG3D_ANGLEMASK;
    const float c1 = zt_eng3d_fcos[h1], s1 = zt_eng3d_fsin[h1], c2 = zt_eng3d_fcos[h2], s2 = zt_eng3d_fsin[h2];
    const float c3 = zt_eng3d_fcos[h3], s3 = zt_eng3d_fsin[h3];
    // The product x key, y key, z key in the order of zt_eng3d_mulquatern, written out; the
    // matrices multiply in the reverse order. An ax of 2048 alone gives (0.7071, 0, 0, 0.7071).
    zt_eng3d_quaternsetang(key, s1 * (c2 * c3) + c1 * (s2 * s3), c3 * (c1 * s2) - s3 * (s1 * c2),
                           s3 * (c1 * c2) + c3 * (s1 * s2), c1 * (c2 * c3) - s1 * (s2 * s3));
    return key;
}

void zt_eng3d_prepinterpolang(int32_t* a, int32_t* b)
{
    if (a == nullptr || b == nullptr)
        return;
    *a &= ZT_ENG3D_ANGLEMASK;
    *b &= ZT_ENG3D_ANGLEMASK;
    shortestway(a, b);
}

int zt_eng3dquatern_ginstall(zt_tvek* vekclass)
{
    // Scripts see the public names, but the entries point to the wrappers that unpack the
    // arguments.
    static const zt_tvekbinding bindings[] = {
        {"zt_eng3d_quaternnew", zt_geng3d_quaternnew},
        {"zt_eng3d_quaternfree", zt_geng3d_quaternfree},
        {"zt_eng3d_quaterngetpos", zt_geng3d_quaterngetpos},
        {"zt_eng3d_quaternsetpos", zt_geng3d_quaternsetpos},
        {"zt_eng3d_quaterngetang", zt_geng3d_quaterngetang},
        {"zt_eng3d_quaternsetang", zt_geng3d_quaternsetang},
        {"zt_eng3d_mulquatern", zt_geng3d_mulquatern},
        {"zt_eng3d_interpolquatern", zt_geng3d_interpolquatern},
        {"zt_eng3d_interpolquaternposang", zt_geng3d_interpolquaternposang},
        {"zt_eng3d_quaterntomatrix", zt_geng3d_quaterntomatrix},
        {"zt_eng3d_matrixtoquatern", zt_geng3d_matrixtoquatern},
        {"zt_eng3d_angletoquatern", zt_geng3d_angletoquatern},
        {"zt_eng3d_prepinterpolang", zt_geng3d_prepinterpolang},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
