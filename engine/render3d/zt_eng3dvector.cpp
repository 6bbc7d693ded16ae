/*
 * Converts between directions and angle pairs, rotates and normalises single vectors, samples a
 * spline into an array and computes a thrown object's height. The zt_geng3d_ functions adapt this
 * to scripts: they read arguments by position and hand results back through argument positions, an
 * output array or the return value. The longest path is the spline: zt_eng3d_getspline allocates
 * the coefficient arrays, zt_eng3d_getsplinecoef fills them, and samplesegment writes the samples
 * between two keys. Nothing is kept between calls.
 */
#include "engine/render3d/zt_eng3dvector.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <cstdint>

namespace {
constexpr const char kFile[] = "zt_eng3dvector.cpp";

// A zero pivot of the spline's back substitution is replaced by this.
constexpr float kTinyPivot = 1e-9f;

// out[from .. to - 1] = value, within out's count cells.
void fill(float* out, int32_t count, int64_t from, int64_t to, float value)
{
    // Both ends are clamped in 64 bits, so a key below 0 or past count stays within out, and an
    // empty or reversed range writes nothing.
    for (int64_t i = std::max<int64_t>(from, 0); i < std::min<int64_t>(to, count); i++)
        out[i] = value;
}

float pivot(float d) { return d == 0.0f ? kTinyPivot : d; }

// Samples segment i (from key i - 1 to key i) of the spline into out, t running from -1 in steps
// of 1 / span.
void samplesegment(int32_t i, const int32_t* keys, const float* values, const float* A, const float* B, const float* C,
                   int32_t count, float* out)
{
    const int64_t first = keys[i - 1];
    const int64_t span = static_cast<int64_t>(keys[i]) - first;
    const float step = span != 0 ? 1.0f / static_cast<float>(span) : 0.0f;
    // Keys below 0 are the caller's fault: their samples are skipped, not stepped through.
    const int64_t skip = std::max<int64_t>(0, -first);
    float t = -1.0f + static_cast<float>(skip) * step;
    // The end key's position is left to the next segment or the closing fill. Keys 10 and 14 give
    // a step of 0.25, so out[10] to out[13] get t = -1, -0.75, -0.5 and -0.25. Equal or descending
    // keys write nothing.
    for (int64_t j = skip; j < span && first + j < count; j++) {
        out[first + j] = values[i] + t * (A[i] + t * (B[i] + t * C[i]));
        t += step;
    }
}

// Two points' difference and the length of its horizontal part.
struct delta
{
    float x, y, z, h;
    delta(float x1, float y1, float z1, float x2, float y2, float z2) : x(x2 - x1), y(y2 - y1), z(z2 - z1)
    {
        h = zt_eng3d_sqrt(x * x + z * z);
    }
};

int zt_geng3d_getangdelta()
{
    const delta d(zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2), zt_vek_argumentfloat(3),
                  zt_vek_argumentfloat(4), zt_vek_argumentfloat(5));
    zt_eng3d_setargumentints(6,
                             {-zt_eng3d_getargument(d.h, d.y), zt_eng3d_getargument(d.x, d.z) + ZT_ENG3D_QUARTERTURN});
    return 0;
}

int zt_geng3d_vectortoangle()
{
    int32_t ax, ay;
    zt_eng3d_vectortoangle(&ax, &ay, zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2),
                           zt_vek_argumentfloat(3), zt_vek_argumentfloat(4), zt_vek_argumentfloat(5));
    zt_eng3d_setargumentints(6, {ax, ay});
    return 0;
}

int zt_geng3d_normaltoangle()
{
    int32_t ax, az;
    zt_eng3d_normaltoangle(&ax, zt_vek_argumentint(4), &az, zt_vek_argumentfloat(0), zt_vek_argumentfloat(1),
                           zt_vek_argumentfloat(2));
    // Position 4 holds the input ay between the two results, which is why they are stored singly.
    zt_vek_setargumentint(3, ax);
    zt_vek_setargumentint(5, az);
    return 0;
}

int zt_geng3d_getangletovector()
{
    float x, y, z;
    zt_eng3d_getangletovector(zt_vek_argumentint(0), zt_vek_argumentint(1), &x, &y, &z);
    zt_eng3d_setargumentfloats(2, {x, y, z});
    return 0;
}

int zt_geng3d_normalizevector()
{
    float x = zt_vek_argumentfloat(0), y = zt_vek_argumentfloat(1), z = zt_vek_argumentfloat(2);
    zt_eng3d_normalizevector(&x, &y, &z);
    zt_eng3d_setargumentfloats(0, {x, y, z});
    return 0;
}

int zt_geng3d_rotatepoint3d()
{
    float x, y, z;
    zt_eng3d_rotatepoint3d(zt_vek_argumentint(3), zt_vek_argumentint(4), zt_vek_argumentint(5), &x, &y, &z,
                           zt_vek_argumentfloat(0), zt_vek_argumentfloat(1), zt_vek_argumentfloat(2));
    zt_eng3d_setargumentfloats(6, {x, y, z});
    return 0;
}

// (n, keys, values, count, out).
int zt_geng3d_getspline()
{
    int32_t* keys;
    float* values;
    if (!zt_eng3d_requiredarguments(1, kFile, __LINE__, &keys, &values))
        return 0;
    // The output array is fetched only once keys and values are present; if one of the three is
    // missing, nothing is sampled.
    if (auto* out = zt_vek_requiredargument<float>(4, kFile, __LINE__))
        zt_eng3d_getspline(zt_vek_argumentint(0), keys, values, zt_vek_argumentint(3), out);
    return 0;
}

// (start, speed, t, gravity, step): the clock is written back into position 2.
float zt_geng3d_getgravity()
{
    int32_t t = zt_vek_argumentint(2);
    const float height = zt_eng3d_getgravity(&t, zt_vek_argumentint(4), zt_vek_argumentfloat(0),
                                             zt_vek_argumentfloat(1), zt_vek_argumentfloat(3));
    zt_vek_setargumentint(2, t);
    return height;
}
} // namespace

// The point arrives by value, so the outputs may be the very variables it came from. With only az
// turned, so that c3 = 0 and s3 = 1, (1, 0, 0) becomes (0, -1, 0).
void zt_eng3d_rotatepoint3d(int32_t ax, int32_t ay, int32_t az, float* ox, float* oy, float* oz, float x, float y,
                            float z)
{
    const float c1 = zt_eng3d_getfcos(ax), s1 = zt_eng3d_getfsin(ax), c2 = zt_eng3d_getfcos(ay);
    const float s2 = zt_eng3d_getfsin(ay), c3 = zt_eng3d_getfcos(az), s3 = zt_eng3d_getfsin(az);
    *ox = x * (c2 * c3) + y * (s1 * s2 * c3 + c1 * s3) + z * (s1 * s3 - c1 * s2 * c3);
    *oy = -x * (c2 * s3) + y * (c1 * c3 - s1 * s2 * s3) + z * (s1 * c3 + c1 * s2 * s3);
    *oz = x * s2 - y * (s1 * c2) + z * (c1 * c2);
}

void zt_eng3d_normalizevector(float* x, float* y, float* z)
{
    const float length = zt_eng3d_sqrt(*x * *x + *y * *y + *z * *z);
    if (length == 0.0f)
        return;
    const float k = 1.0f / length;
    *x *= k;
    *y *= k;
    *z *= k;
}

void zt_eng3d_vectortoangle(int32_t* ax, int32_t* ay, float x1, float y1, float z1, float x2, float y2, float z2)
{
    const delta d(x1, y1, z1, x2, y2, z2);
    *ay = zt_eng3d_getargument(d.x, d.z) + ZT_ENG3D_QUARTERTURN;
    // Without a horizontal part the tilt is set directly; two identical points also land in the
    // second branch and get minus a quarter turn.
    if (d.h > 0.0f)
        *ax = zt_eng3d_getargument(d.y, d.h) - ZT_ENG3D_QUARTERTURN;
    else
        *ax = d.y > 0.0f ? ZT_ENG3D_QUARTERTURN : -ZT_ENG3D_QUARTERTURN;
}

void zt_eng3d_getangletovector(int32_t ax, int32_t ay, float* x, float* y, float* z)
{
    const float cx = zt_eng3d_getfcos(ax);
    *x = zt_eng3d_getfsin(ay) * cx;
    *y = -zt_eng3d_getfsin(ax);
    *z = -zt_eng3d_getfcos(ay) * cx;
}

void zt_eng3d_normaltoangle(int32_t* ax, int32_t ay, int32_t* az, float nx, float ny, float nz)
{
    // Negated as unsigned, because negating the smallest int32_t directly would overflow.
    const int32_t turn = static_cast<int32_t>(0u - static_cast<uint32_t>(ay));
    const float s = zt_eng3d_getfsin(turn), c = zt_eng3d_getfcos(turn);
    // The normal's horizontal part is turned back by ay into the object's own frame; with ay 0
    // this leaves u = -nz and v = -nx.
    const float u = -(nz * c + nx * s);
    const float v = nz * s - nx * c;
    *ax = zt_eng3d_getargument(ny, u) + ZT_ENG3D_HALFTURN;
    *az = zt_eng3d_getargument(v, ny) + ZT_ENG3D_QUARTERTURN;
}

// Solves for the second derivatives M (held in B) with diagonal 2 and off-diagonals 0.5 inside,
// first row 2 M0 + M1 = 6 (y1 - y0) and last row M(n-2) + 2 M(n-1) = 6 (y(n-2) - y(n-1)), each
// scaled by one half, forward and back; then turns them into the segment coefficients. The steps
// and their order are the engine's, so that curves match bit for bit.
void zt_eng3d_getsplinecoef(int32_t n, const float* y, float* A, float* B, float* C)
{
    if (n < 2 || y == nullptr || A == nullptr || B == nullptr || C == nullptr)
        return;
    // Traced for y = 0, 1, 0: the right-hand sides are 6, -6, 6; elimination turns the middle one
    // into -7.5 and the last into about 10.29, and the back substitution yields M = 6, -6, 6.
    A[0] = 6.0f * (y[1] - y[0]);
    for (int32_t i = 1; i <= n - 2; i++)
        A[i] = 3.0f * (y[i - 1] + (y[i + 1] - 2.0f * y[i]));
    A[n - 1] = 6.0f * (y[n - 2] - y[n - 1]);
    B[0] = 0.5f * A[0];
    // M0 = A[0] / 2 - M1 / 2 is substituted into row 1, which takes 0.25 A[0] from its right side
    // and leaves 2 - 0.25 = 1.75 on the diagonal. From here on r is the reciprocal of the latest
    // interior row's diagonal.
    A[1] = A[1] - 0.25f * A[0];
    B[1] = A[1] / 1.75f;
    float r = 1.0f / 1.75f;
    for (int32_t i = 2; i <= n - 2; i++) {
        const float m = -0.5f * r;
        r = 1.0f / (2.0f + 0.5f * m);
        A[i] = A[i] + m * A[i - 1];
        B[i] = r * A[i];
    }
    A[n - 1] = A[n - 1] - r * A[n - 2];
    B[n - 1] = A[n - 1] / (2.0f - 0.5f * r);
    // B[i] holds r A[i], so scaling it gives r (A[i] - 0.5 M(i+1)) without keeping every r. The
    // loop runs downwards because each row needs the finished value of the row after it.
    for (int32_t i = n - 2; i >= 1; i--)
        B[i] = B[i] * (1.0f - 0.5f * (B[i + 1] / pivot(A[i])));
    B[0] = B[0] * (1.0f - B[1] / pivot(A[0]));
    for (int32_t i = 1; i <= n - 1; i++) {
        A[i] = (y[i] - y[i - 1]) + (2.0f * B[i] + B[i - 1]) / 6.0f;
        C[i] = (B[i] - B[i - 1]) / 6.0f;
    }
    // Halved in a pass of its own, because the loop above still reads B[i - 1] as a full second
    // derivative.
    for (int32_t i = 1; i <= n - 1; i++)
        B[i] = 0.5f * B[i];
}

void zt_eng3d_getspline(int32_t n, const int32_t* keys, const float* values, int32_t count, float* out)
{
    if (n < 1 || keys == nullptr || values == nullptr || out == nullptr)
        return;
    if (n == 1) {
        fill(out, count, 0, count, values[0]);
        return;
    }
    // A, B and C in one block.
    const uint64_t bytes = 3 * sizeof(float) * static_cast<uint64_t>(n);
    // The size is passed on as 32 bits, so a key count whose three arrays exceed that is refused
    // and out stays untouched.
    if (bytes > UINT32_MAX)
        return;
    auto* A = static_cast<float*>(zt_mem_allocdebug(static_cast<uint32_t>(bytes), kFile, __LINE__));
    if (A == nullptr)
        return;
    float* B = A + n;
    float* C = B + n;
    zt_eng3d_getsplinecoef(n, values, A, B, C);
    fill(out, count, 0, keys[0], values[0]);
    for (int32_t i = 1; i < n; i++)
        samplesegment(i, keys, values, A, B, C, count, out);
    fill(out, count, keys[n - 1], count, values[n - 1]);
    zt_mem_deallocdebug(A, kFile, __LINE__);
}

float zt_eng3d_getgravity(int32_t* t, int32_t step, float start, float speed, float gravity)
{
    // The height uses the clock before it advances: start 100, speed 10, gravity 0.5 and *t = 4
    // give 100 + 4 (2 - 10) = 68, and step 1 then leaves *t at 5. The unsigned sum lets the clock
    // wrap instead of overflowing.
    const float time = static_cast<float>(*t);
    *t = static_cast<int32_t>(static_cast<uint32_t>(*t) + static_cast<uint32_t>(step));
    return start + time * (gravity * time - speed);
}

int zt_eng3dvector_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_eng3d_getangdelta", zt_geng3d_getangdelta},
        {"zt_eng3d_vectortoangle", zt_geng3d_vectortoangle},
        {"zt_eng3d_normaltoangle", zt_geng3d_normaltoangle},
        {"zt_eng3d_getangletovector", zt_geng3d_getangletovector},
        {"zt_eng3d_normalizevector", zt_geng3d_normalizevector},
        {"zt_eng3d_rotatepoint3d", zt_geng3d_rotatepoint3d},
        {"zt_eng3d_getspline", zt_geng3d_getspline},
        {"zt_eng3d_getgravity", zt_geng3d_getgravity},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
