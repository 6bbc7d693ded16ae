// Particles: short-lived 3D sprites or small model instances of the running level that fly from
// an emitter, fall, bounce on a ground height, spin, change colour and size and die after their
// life time. An emitter is no object: one global parameter block holds the settings of the next
// emission, the setters change it, and zt_particle_launch makes particle cells from it in the
// base's particle list. The base's end of display calls zt_particle_display, which moves, ages,
// kills and draws every particle of the base once per frame.
//
// Rates are per millisecond and scaled by the frame time of the platform layer; angles are 8192
// units per turn; colours run from 0 to 255 in the order alpha, red, green, blue.
#pragma once
#include <cstdint>

struct zt_tbase;
struct zt_tmodel;
struct zt_teng3dmatrix;
struct zt_tvek;

// Particle flag word, the same in the block and in every particle.
constexpr uint32_t ZT_PARTICLE_COLLISION = 1;       // bounces on the ground height
constexpr uint32_t ZT_PARTICLE_GRAVITY = 2;         // the height follows the gravity curve
constexpr uint32_t ZT_PARTICLE_RANDOMDIRECTION = 4; // random spread around the vector at launch
constexpr uint32_t ZT_PARTICLE_RANDOMANG = 8;       // random start angles
constexpr uint32_t ZT_PARTICLE_RANDOMSCALE = 16;    // random start scale
constexpr uint32_t ZT_PARTICLE_RANDOMVECTOR = 32;   // random jitter of the position every frame
constexpr uint32_t ZT_PARTICLE_RANDOMROTATION = 64; // random rotation speeds at launch
constexpr uint32_t ZT_PARTICLE_LOCKANGX = 128;      // angle x follows the base camera's
constexpr uint32_t ZT_PARTICLE_LOCKANGY = 256;
constexpr uint32_t ZT_PARTICLE_LOCKANGZ = 512;

// The settings of the next emission.
struct zt_tparticleparam
{
    uint32_t flag;
    int32_t lifecount; // milliseconds; 0: the particles never die
    float pos[3];
    int32_t sector; // -1: any
    float ang[3];
    float emitersize[3]; // half-extent of the emission box around pos
    float vector[3];     // unit direction (a zero vector stays zero)
    float rotation[3];   // angle change per millisecond
    int32_t globalcolor[3];
    float rgbfade;
    float rgbfadestep;
    float alphafade;
    float alphafadestep;
    float color[4];
    float colorstep[4];
    float scale; // 255 draws a sprite at its full size
    float scalestep;
    zt_tmodel* model; // drawn for each particle, or null for a sprite
    int32_t material; // index among the materials of the base's world
    int32_t render;   // render mode of the sprite
    float coordmapu;
    float coordmapv;
    float coordmapsize;
    float size; // side of the sprite at scale 255
    float maxspeed;
    float gravityspeed;
    float gravityfactor;
    float ground;
    zt_teng3dmatrix* matrix[2]; // between install and uninstall; the display orients sprites in the first
};

extern zt_tparticleparam ptr_tparticleparam;

// One living particle, a cell of the base's particle list.
struct zt_tparticle
{
    uint32_t flag;
    int32_t sector;
    zt_tmodel* model;
    int32_t material;
    int32_t render;
    float coordmapu;
    float coordmapv;
    float coordmapsize;
    float size;
    float pos[3];
    float ang[3]; // kept in 0..8191 by the display
    int32_t globalcolor[3];
    float rgbfade;
    float rgbfadestep;
    float alphafade;
    float alphafadestep;
    float color[4];
    float colorstep[4];
    float scale;     // 0 to 255
    float scalezero; // always 0.0
    float scalestep;
    float vector[3];       // velocity per millisecond
    float rotation[3];     // angle change per millisecond
    float rotationzero[3]; // always 0.0
    float ground;
    int32_t lifecount;
    float maxspeed;
    float starty; // height at which the current gravity curve started
    float gravityspeed;
    float gravityfactor;
    int32_t gravitytime; // milliseconds since the gravity curve started
    int32_t count;       // age in milliseconds
    void* userpointer;
};

// Parameter setters.
// A negative life time becomes 0.
void zt_particle_setflag(uint32_t flags, int32_t lifecount, float maxspeed);
void zt_particle_setinstance(zt_tmodel* model, int32_t material, int32_t render, float u, float v, float uvsize,
                             float size);
void zt_particle_setpos(int32_t sector, float x, float y, float z);
void zt_particle_setang(float ax, float ay, float az);
void zt_particle_setemitersize(float sx, float sy, float sz);
// Normalised.
void zt_particle_setvector(float x, float y, float z);
void zt_particle_setrotation(float rx, float ry, float rz);
void zt_particle_setglobalcolor(int32_t red, int32_t green, int32_t blue);
// A non-zero time makes the alpha (colour) fade in from 0 over that many milliseconds.
void zt_particle_setstartcolor(int32_t alphatime, int32_t rgbtime);
// Colour from (a0, r0, g0, b0) to (a1, r1, g1, b1) over the life time set before; no change
// when that life time is 0.
void zt_particle_setcolor(float a0, float r0, float g0, float b0, float a1, float r1, float g1, float b1);
// Scale from start to end over the life time set before.
void zt_particle_setscale(float start, float end);
void zt_particle_setgravity(float speed, float factor, float ground);

// The block's matrices; the base's install and stop call these.
void zt_particle_install();
void zt_particle_uninstall();
// Makes count particles from the block; 0, or -1 (nothing made) for a negative count or a base
// without a particle list.
int zt_particle_launch(zt_tbase* base, int32_t count);
// Moves, ages, kills and draws every particle of the base.
void zt_particle_display(zt_tbase* base);

int zt_particle_ginstall(zt_tvek* vekclass);

// ---------------------------------------------------------------------------------------------
// Static methods over the module for the game; each forwards to the function of the same verb.
class zt_base;
class zt_model;

class zt_particle
{
public:
    zt_particle() = delete;
    static void setflag(int flags, int lifecount, float maxspeed)
    {
        zt_particle_setflag(static_cast<uint32_t>(flags), lifecount, maxspeed);
    }
    // A null model handle gives a sprite.
    static void setinstance(zt_model* model, int material, int render, float u, float v, float uvsize, float size);
    static void setpos(float x, float y, float z, int sector) { zt_particle_setpos(sector, x, y, z); }
    static void setang(float ax, float ay, float az) { zt_particle_setang(ax, ay, az); }
    static void setemitersize(float sx, float sy, float sz) { zt_particle_setemitersize(sx, sy, sz); }
    static void setvector(float x, float y, float z) { zt_particle_setvector(x, y, z); }
    static void setrotation(float rx, float ry, float rz) { zt_particle_setrotation(rx, ry, rz); }
    static void setglobalcolor(int red, int green, int blue) { zt_particle_setglobalcolor(red, green, blue); }
    static void setstartcolor(int alphatime, int rgbtime) { zt_particle_setstartcolor(alphatime, rgbtime); }
    static void setcolor(float a0, float r0, float g0, float b0, float a1, float r1, float g1, float b1)
    {
        zt_particle_setcolor(a0, r0, g0, b0, a1, r1, g1, b1);
    }
    static void setscale(float start, float end) { zt_particle_setscale(start, end); }
    static void setgravity(float speed, float factor, float ground) { zt_particle_setgravity(speed, factor, ground); }
    // On the handle's record; -1 for a null handle.
    static int launch(zt_base* base, int count);
};
