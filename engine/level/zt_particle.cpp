// Particles: the emission block and its setters, the launch that fills cells of the base's
// particle list from the block, and the per-frame pass that moves, ages, kills and draws them.
#include "engine/level/zt_particle.hpp"

#include <cmath>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

// Keeps one global emission block, fills particle cells from it, and advances and draws those
// cells each frame. The setters write the block and a launch copies its values into new cells of
// the base's list, so later setter calls leave living particles as they are. The life time has to
// be set before colour and scale, whose steps are divided by it during the call. The display
// moves, turns, ages and bounces a particle, deletes it when its time is over, and otherwise draws
// it as a sprite or a model. Sprites also need the matrix that install makes.
zt_tparticleparam ptr_tparticleparam;

namespace {
constexpr const char kFile[] = "zt_particle";
// One less than the 8192 units of a turn. As 8192 is a power of two, a bitwise and wraps negative
// angles too: -5 & 8191 gives 8187.
constexpr int32_t kAngleMask = 8191;
// Divisor of the speeds at a bounce, so about 83 percent of the speed is kept each time.
constexpr float kBounce = 1.2f;

zt_tparticleparam& block() { return ptr_tparticleparam; }

void set3(float* out, float x, float y, float z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

// Per-millisecond step from start to end over the block's life time; 0.0 without one.
float steptowards(float start, float end)
{
    // From 255 to 0 over 2000 ms the step is -0.1275.
    return block().lifecount != 0 ? (end - start) / static_cast<float>(block().lifecount) : 0.0f;
}

// Fade start and step: from 0 over time milliseconds, or full from the start.
void setfade(float* fade, float* step, int32_t time)
{
    *fade = time != 0 ? 0.0f : 1.0f;
    *step = time != 0 ? 1.0f / static_cast<float>(time) : 0.0f;
}

// The mask has to be a power of two minus one, or some values between 0 and the mask cannot come
// up.
uint32_t random(uint32_t mask) { return zt_sys_getrandom() & mask; }

// A spread of about plus or minus one around 0, the draw taken now.
float spreadunit() { return static_cast<float>(static_cast<int32_t>(random(0x1ffff)) - 65536) / 65536.0f; }
// Direction jitter of about plus or minus one.
float directionjitter() { return static_cast<float>(static_cast<int32_t>(random(511)) - 256) / 255.0f; }

// Fills a zero-filled cell from the block, drawing random numbers in the documented order.
void fill(zt_tparticle* p)
{
    const zt_tparticleparam& b = block();
    p->flag = b.flag;
    p->lifecount = b.lifecount;
    // The random draws run in a fixed order: position, direction, gravity, angles, rotation,
    // scale. Moving one changes which number the later ones get. With an emitersize of 50 an axis
    // lands between 50 below pos and just under 50 above it.
    for (int k = 0; k < 3; k++)
        p->pos[k] = b.pos[k] + b.emitersize[k] * spreadunit();
    p->sector = b.sector;
    // The pointer is borrowed and drawmodel follows it every frame, so the model has to outlive
    // the particle.
    p->model = b.model;
    p->material = b.material;
    p->render = b.render;
    p->coordmapu = b.coordmapu;
    p->coordmapv = b.coordmapv;
    p->coordmapsize = b.coordmapsize;
    p->size = b.size;

    float direction[3] = {b.vector[0], b.vector[1], b.vector[2]};
    if ((b.flag & ZT_PARTICLE_RANDOMDIRECTION) != 0) {
        // Averages the unit vector with the jitter: an x of 1.0 ends between about 0 and 1, an x
        // of 0 between about -0.5 and 0.5. The result is not normalised again, so speeds differ
        // between particles.
        direction[0] = (b.vector[0] + directionjitter()) * 0.5f;
        // Under gravity the y velocity is 0 and no number is drawn for it; the height then comes
        // from the curve in move alone.
        direction[1] = (b.flag & ZT_PARTICLE_GRAVITY) != 0 ? 0.0f : (b.vector[1] + directionjitter()) * 0.5f;
        direction[2] = (b.vector[2] + directionjitter()) * 0.5f;
    }
    if ((b.flag & ZT_PARTICLE_GRAVITY) != 0) {
        p->starty = p->pos[1];
        // One draw sets both values: at u = 0.5 the particle gets half the block's speed and 1.5
        // times its factor.
        const float u = static_cast<float>(random(65535)) / 65535.0f;
        p->gravityspeed = b.gravityspeed * u;
        p->gravityfactor = b.gravityfactor * (1.0f + u);
        p->gravitytime = 0;
    }
    for (int k = 0; k < 3; k++)
        p->ang[k] = (b.flag & ZT_PARTICLE_RANDOMANG) != 0 ? static_cast<float>(random(kAngleMask)) : b.ang[k];
    p->maxspeed = b.maxspeed;
    for (int k = 0; k < 3; k++)
        p->vector[k] = direction[k] * b.maxspeed;
    // Random rotation speeds are whole numbers from -4 to 3.
    for (int k = 0; k < 3; k++)
        p->rotation[k] = (b.flag & ZT_PARTICLE_RANDOMROTATION) != 0
                             ? static_cast<float>(static_cast<int32_t>(random(7)) - 4)
                             : b.rotation[k];
    p->alphafade = b.alphafade;
    p->alphafadestep = b.alphafadestep;
    p->rgbfade = b.rgbfade;
    p->rgbfadestep = b.rgbfadestep;
    for (int k = 0; k < 3; k++)
        p->globalcolor[k] = b.globalcolor[k];
    for (int k = 0; k < 4; k++) {
        p->color[k] = b.color[k];
        p->colorstep[k] = b.colorstep[k];
    }
    // A random scale lies between 0 and the block's own: 255 with a draw of 51 starts at 51.
    p->scale = (b.flag & ZT_PARTICLE_RANDOMSCALE) != 0 ? b.scale * static_cast<float>(random(255)) / 255.0f : b.scale;
    p->scalestep = b.scalestep;
    p->ground = b.ground;
    p->count = 0;
}

// std::fmin(std::fmax(value, 0.0f), 255.0f) without the library calls: fmax keeps its first
// argument when not less (so -0.0 stays) and gives 0.0 for a NaN, fmin keeps it when not greater.
float clampcolor(float value)
{
    const float low = value >= 0.0f ? value : 0.0f;
    return low <= 255.0f ? low : 255.0f;
}

// Position for the frame: straight motion, or the gravity curve on y, then the jitter.
void move(zt_tparticle* p, int32_t t)
{
    const float ft = static_cast<float>(t);
    p->pos[0] += p->vector[0] * ft;
    p->pos[2] += p->vector[2] * ft;
    if ((p->flag & ZT_PARTICLE_GRAVITY) != 0) {
        const float g = static_cast<float>(p->gravitytime);
        // Height grows downwards, so the speed term lifts and the factor term pulls down. With
        // speed 0.1 and factor 0.0001 the particle is 25 above its start after 500 ms and back at
        // it after 1000 ms.
        p->pos[1] =
            p->starty + g * (p->gravityfactor * g - p->gravityspeed) + p->vector[1] * static_cast<float>(p->count);
        // Advanced after its use, so the first frame of a curve has g = 0 and begins exactly at
        // starty.
        p->gravitytime += t;
    } else {
        p->pos[1] += p->vector[1] * ft;
    }
    if ((p->flag & ZT_PARTICLE_RANDOMVECTOR) != 0) {
        // The draw below runs from -256 to 255, so the jitter reaches about a tenth of the
        // distance covered at maxspeed in this frame.
        const float j = p->maxspeed * ft / 2550.0f;
        for (float& axis : p->pos)
            axis += j * static_cast<float>(static_cast<int32_t>(random(511)) - 256);
    }
}

// Angles follow the camera on locked axes, else turn and wrap into 0..8191.
void turn(zt_tparticle* p, const zt_tbase* base, int32_t t)
{
    const uint32_t locks[3] = {ZT_PARTICLE_LOCKANGX, ZT_PARTICLE_LOCKANGY, ZT_PARTICLE_LOCKANGZ};
    for (int k = 0; k < 3; k++) {
        // The camera angle is copied afresh each frame, so a start angle or rotation speed on a
        // locked axis has no effect on the drawing.
        if ((p->flag & locks[k]) != 0) {
            p->ang[k] = static_cast<float>(base->cameraang[k]);
            continue;
        }
        const float turned = p->ang[k] + p->rotation[k] * static_cast<float>(t);
        // The mask works on whole numbers, so the stored angle has no fraction; 8190 turned by 5
        // becomes 3.
        p->ang[k] = static_cast<float>(zt_str_floattoint(turned) & kAngleMask);
    }
}

// Adds the step while the fade is below 1.0; a call that finds it at 1.0 or more pins it there and
// clears the step.
void fadein(float* fade, float* step, float ft)
{
    if (*fade < 1.0f) {
        *fade += *step * ft;
    } else {
        *fade = 1.0f;
        *step = 0.0f;
    }
}

// Colour, fades and scale for the frame.
void age(zt_tparticle* p, float ft)
{
    // The clamp stops a channel at 0 or 255 when its step would carry it further.
    for (int k = 0; k < 4; k++)
        p->color[k] = clampcolor(p->color[k] + p->colorstep[k] * ft);
    fadein(&p->rgbfade, &p->rgbfadestep, ft);
    fadein(&p->alphafade, &p->alphafadestep, ft);
    p->scale = clampcolor(p->scale + p->scalestep * ft);
}

// On the ground the gravity curve restarts from it with less speed.
void bounce(zt_tparticle* p)
{
    // Greater means below the ground, since y grows downwards.
    if ((p->flag & ZT_PARTICLE_COLLISION) == 0 || !(p->pos[1] > p->ground))
        return;
    p->pos[1] = p->ground;
    p->starty = p->ground;
    p->gravitytime = 0;
    // The absolute value makes the new curve start upwards whatever the sign was; a speed of 0.12
    // becomes 0.1.
    p->gravityspeed = std::fabs(p->gravityspeed) / kBounce;
    p->vector[0] /= kBounce;
    p->vector[2] /= kBounce;
}

int32_t angle(const zt_tparticle* p, int k) { return zt_str_floattoint(p->ang[k]); }

// One square facing the particle's angles, centred on its position.
void drawsprite(const zt_tparticle* p)
{
    zt_teng3dmatrix* matrix = block().matrix[0];
    // Without the matrix nothing is drawn, but update has already run, so the particle still ages
    // and dies.
    if (matrix == nullptr)
        return;
    zt_eng3d_angletomatrixzxy(matrix, angle(p, 0), angle(p, 1), angle(p, 2));
    // Alpha and its fade go through the shader call, while red, green and blue go with each
    // vertex, weighed by their own fade.
    zt_render_shader(0, p->material, zt_str_floattoint(p->color[0] * p->alphafade), p->globalcolor[0],
                     p->globalcolor[1], p->globalcolor[2], p->render);
    // Half the side, as 510 is twice the full scale of 255: size 100 at scale 255 gives corners at
    // plus and minus 50.
    const float s = p->size * p->scale / 510.0f;
    const float corners[4][2] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}};
    const float u0 = p->coordmapu;
    const float v0 = p->coordmapv;
    const float u1 = u0 + p->coordmapsize;
    const float v1 = v0 + p->coordmapsize;
    const float maps[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    zt_render_begin(zt_renderkind_onesided);
    for (int k = 0; k < 4; k++) {
        // The corners lie in the plane z = 0 around the origin and are rotated before the position
        // is added, so the sprite turns about its own centre.
        const float x = zt_eng3d_matrixrow(*matrix, 0, corners[k][0], corners[k][1], 0.0f);
        const float y = zt_eng3d_matrixrow(*matrix, 1, corners[k][0], corners[k][1], 0.0f);
        const float z = zt_eng3d_matrixrow(*matrix, 2, corners[k][0], corners[k][1], 0.0f);
        zt_render_vertex(x + p->pos[0], y + p->pos[1], z + p->pos[2], p->color[1] * p->rgbfade,
                         p->color[2] * p->rgbfade, p->color[3] * p->rgbfade);
        zt_render_mapchannel(maps[k][0], maps[k][1]);
    }
    zt_render_end();
}

// The model's skin posed at the particle, when its sector is drawn this frame.
void drawmodel(const zt_tparticle* p, zt_tworld3d* world)
{
    zt_tmodel* model = p->model;
    if (model->customskin != nullptr || model->skin == nullptr)
        return;
    // The sector is the one given at launch and does not follow the flight; -1 skips the test.
    if (p->sector != -1 && zt_world3d_issectorrendered(world, p->sector) == 0)
        return;
    // Of the particle's own values just position and angles are passed, so its colour, fades and
    // scale do not show on a model.
    zt_skin_process(model->skin, world, 0, p->pos[0], p->pos[1], p->pos[2], angle(p, 0), angle(p, 1), angle(p, 2),
                    nullptr, nullptr, 0, nullptr, 0, 0, 0.0f, 2);
}

// One frame of one particle; false when it died and was taken from the list.
bool update(zt_tbase* base, zt_tparticle* p, int32_t t, float ft)
{
    // The order matters: the bounce must follow the move to lift a particle back to the ground
    // before it is drawn, and move reads the age from before this frame.
    move(p, t);
    turn(p, base, t);
    age(p, ft);
    bounce(p);
    p->count += t;
    // A particle whose age equals its life time still gets that frame. After the deletion p must
    // not be touched again, which the false result tells the caller.
    if (p->lifecount != 0 && p->count > p->lifecount) {
        zt_xarray_deletecurrentcelldebug(base->particle, p, kFile, __LINE__);
        return false;
    }
    return true;
}
} // namespace

void zt_particle_setflag(uint32_t flags, int32_t lifecount, float maxspeed)
{
    block().flag = flags;
    block().lifecount = lifecount < 0 ? 0 : lifecount;
    block().maxspeed = maxspeed;
}

void zt_particle_setinstance(zt_tmodel* model, int32_t material, int32_t render, float u, float v, float uvsize,
                             float size)
{
    block().model = model;
    block().material = material;
    block().render = render;
    block().coordmapu = u;
    block().coordmapv = v;
    block().coordmapsize = uvsize;
    block().size = size;
}

void zt_particle_setpos(int32_t sector, float x, float y, float z)
{
    block().sector = sector;
    set3(block().pos, x, y, z);
}

void zt_particle_setang(float ax, float ay, float az) { set3(block().ang, ax, ay, az); }

void zt_particle_setemitersize(float sx, float sy, float sz) { set3(block().emitersize, sx, sy, sz); }

void zt_particle_setvector(float x, float y, float z)
{
    // Works on the local copies; the length passed in is lost, and speed comes from maxspeed.
    zt_eng3d_normalizevector(&x, &y, &z);
    set3(block().vector, x, y, z);
}

void zt_particle_setrotation(float rx, float ry, float rz) { set3(block().rotation, rx, ry, rz); }

void zt_particle_setglobalcolor(int32_t red, int32_t green, int32_t blue)
{
    block().globalcolor[0] = red;
    block().globalcolor[1] = green;
    block().globalcolor[2] = blue;
}

void zt_particle_setstartcolor(int32_t alphatime, int32_t rgbtime)
{
    setfade(&block().alphafade, &block().alphafadestep, alphatime);
    setfade(&block().rgbfade, &block().rgbfadestep, rgbtime);
}

void zt_particle_setcolor(float a0, float r0, float g0, float b0, float a1, float r1, float g1, float b1)
{
    const float start[4] = {a0, r0, g0, b0};
    const float end[4] = {a1, r1, g1, b1};
    for (int k = 0; k < 4; k++) {
        block().color[k] = start[k];
        block().colorstep[k] = steptowards(start[k], end[k]);
    }
}

void zt_particle_setscale(float start, float end)
{
    block().scale = start;
    // Uses the life time in the block now; a later setflag does not work the step out again.
    block().scalestep = steptowards(start, end);
}

void zt_particle_setgravity(float speed, float factor, float ground)
{
    block().gravityspeed = speed;
    block().gravityfactor = factor;
    block().ground = ground;
}

void zt_particle_install()
{
    // Fills empty slots only, so a repeated install keeps the matrices it already has.
    for (zt_teng3dmatrix*& matrix : block().matrix)
        if (matrix == nullptr)
            matrix = zt_eng3d_newmatrix();
}

void zt_particle_uninstall()
{
    for (zt_teng3dmatrix*& matrix : block().matrix) {
        zt_eng3d_freematrix(matrix);
        // Cleared so that drawsprite skips its work and a later install makes new matrices.
        matrix = nullptr;
    }
}

int zt_particle_launch(zt_tbase* base, int32_t count)
{
    if (count < 0 || base == nullptr || base->particle == nullptr)
        return -1;
    for (int32_t n = 0; n < count; n++) {
        auto* p = static_cast<zt_tparticle*>(zt_xarray_insertcellfirstdebug(base->particle, kFile, __LINE__));
        // Cells filled before a failed insert stay in the list, so -1 here can follow a partial
        // launch.
        if (p == nullptr)
            return -1;
        fill(p);
    }
    return 0;
}

void zt_particle_display(zt_tbase* base)
{
    if (base == nullptr || base->particle == nullptr || base->world3d == nullptr)
        return;
    const zt_teng3dmatrix camera = zt_world3d_cameramatrix(base->world3d);
    zt_render_camera(base->camerapos[0], base->camerapos[1], base->camerapos[2], &camera);
    // Read once before the loop, so all particles advance by the same time: t drives motion and
    // ages, ft colours, fades and scale.
    const int32_t t = zt_driver_gettimer();
    const float ft = zt_driver_getftimer();
    auto* p = static_cast<zt_tparticle*>(zt_xarray_getcellfirst(base->particle, 0));
    while (p != nullptr) {
        // Fetched before update, which may delete p and with it the way to the next cell.
        auto* next = static_cast<zt_tparticle*>(zt_xarray_getnextcell(base->particle, p));
        if (update(base, p, t, ft)) {
            if (p->model == nullptr)
                drawsprite(p);
            else
                drawmodel(p, base->world3d);
        }
        p = next;
    }
}

void zt_base_newparticlelist(zt_tbase* base)
{
    // An existing list is kept with its particles.
    if (base != nullptr && base->particle == nullptr)
        base->particle = zt_xarray_newfreelistdebug(static_cast<int>(sizeof(zt_tparticle)), kFile, __LINE__);
}

void zt_base_freeparticlelist(zt_tbase* base)
{
    if (base == nullptr || base->particle == nullptr)
        return;
    zt_xarray_freedebug(base->particle, kFile, __LINE__);
    // With the pointer cleared, launch answers -1, display returns at once, and a new list can be
    // made.
    base->particle = nullptr;
}

void zt_particle::setinstance(zt_model* model, int material, int render, float u, float v, float uvsize, float size)
{
    zt_particle_setinstance(model != nullptr ? model->getbaseclass() : nullptr, material, render, u, v, uvsize, size);
}

int zt_particle::launch(zt_base* base, int count)
{
    return zt_particle_launch(base != nullptr ? base->getbaseclass() : nullptr, count);
}
