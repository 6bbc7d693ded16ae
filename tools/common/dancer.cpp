/*
 * Builds a six-box figure as a scene, and poses it by appending position and rotation keys to the
 * boxes of a separate animation scene. That scene comes from tools_dancerframes, whose names lack
 * the weld prefix the key functions strip. Each walk or wave call then adds one key to every box,
 * so key counts stay equal.
 */
#include "tools/common/dancer.hpp"

#include <cstring>

#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tools/common/levelfile.hpp"

namespace {
constexpr int32_t kGouraud = 7;

void box(zt_tscn3d* scene, const tdancerbox& b)
{
    zt_scn3d_createbox(scene, b.name, 0, kGouraud, 255, b.red, b.green, b.blue, b.x, b.y, b.z, b.hx, b.hy, b.hz);
}

// The name of the box in an animation scene: the weld prefix is the skin's, not the key's.
const char* keyname(const char* name) { return name + (std::strncmp(name, "weld0_", 6) == 0 ? 6 : 0); }
} // namespace

// The order matters: the walk's signs are matched by index, and the wave counts on arm_right being
// last.
const tdancerbox g_DancerBoxes[kDancerBoxes] = {
    {"weld0_torso", 0, -46, 0, 10, 14, 5, 220, 80, 120}, {"head", 0, -67, 0, 6, 7, 5, 240, 200, 170},
    {"leg_left", -5, -16, 0, 5, 16, 5, 60, 60, 120},     {"leg_right", 5, -16, 0, 5, 16, 5, 60, 60, 120},
    {"arm_left", -14, -48, 0, 4, 12, 5, 240, 200, 170},  {"arm_right", 14, -48, 0, 4, 12, 5, 240, 200, 170},
};

zt_tscn3d* tools_dancerscene() { return tools_dancerscene(g_DancerBoxes); }

zt_tscn3d* tools_dancerscene(const tdancerbox (&boxes)[kDancerBoxes])
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_setname(scene, "dancer");
    for (const tdancerbox& b : boxes)
        box(scene, b);
    tools_bakecolours(scene);
    return scene;
}

// Appends a key, so call order is key order. The scene must hold a box called name, and a, the
// rotation axis, must be 0 to 2.
void tools_dancerkey(zt_tscn3d* scene, const char* name, int a, float angle, float x, float y, float z)
{
    zt_tobj3d* obj = zt_scn3d_getnamedobj3d(scene, name);
    float q[3] = {0.0f, 0.0f, 0.0f};
    // A unit quaternion takes half the angle: a turn of pi gives sine 1 and cosine 0.
    q[a] = std::sin(angle * 0.5f);
    const zt_teng3dquatern k{x, y, z, q[0], q[1], q[2], std::cos(angle * 0.5f)};
    zt_obj3d_insertquaternanim(obj, obj->nbquaternanim, &k);
}

void tools_dancerrestkey(zt_tscn3d* scene, const tdancerbox& b, int a, float angle)
{
    tools_dancerkey(scene, keyname(b.name), a, angle, b.x, b.y, b.z);
}

zt_tscn3d* tools_dancerframes()
{
    zt_tscn3d* scene = zt_scn3d_new();
    for (const tdancerbox& b : g_DancerBoxes)
        box(scene, {keyname(b.name), b.x, b.y, b.z, b.hx, b.hy, b.hz, b.red, b.green, b.blue});
    return scene;
}

void tools_dancerfinish(zt_tscn3d* scene) { zt_scn3d_updatenbmaxanim(scene); }

void tools_dancerwalk(zt_tscn3d* scene, int, float phase)
{
    const float swing = 0.5f * std::sin(phase);
    // Opposite limbs swing together: at phase pi/2, leg_left and arm_right turn by 0.5 radians,
    // leg_right and arm_left by -0.5.
    const float sign[kDancerBoxes] = {0, 0, 1, -1, -1, 1};
    for (int i = 0; i < kDancerBoxes; i++)
        tools_dancerrestkey(scene, g_DancerBoxes[i], 0, swing * sign[i]);
}

void tools_dancerwave(zt_tscn3d* scene, int, float phase)
{
    for (int i = 0; i < 5; i++)
        tools_dancerrestkey(scene, g_DancerBoxes[i]);
    // Up is negative y, so -70 lifts the arm 22 above its rest height of -48, swaying 0.4 radians
    // either side of upside down.
    tools_dancerkey(scene, "arm_right", 2, static_cast<float>(M_PI) + 0.4f * std::sin(phase), 18.0f, -70.0f, 0.0f);
}
