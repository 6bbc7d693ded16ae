// The dancer of boxes the generators share: its scene, its animation scenes and the keys that
// pose it. Units: y grows downwards, the dancer stands on its origin, 80 units tall.
#pragma once
#include <cmath>
#include <cstdint>

struct zt_tscn3d;

// A box by its centre and half sizes, in a colour.
struct tdancerbox
{
    const char* name;
    float x, y, z;    // centre
    float hx, hy, hz; // half sizes
    int red, green, blue;
};

// The dancer's boxes: the torso is a weld object ("weld0_torso"), so that the legs and arms,
// whose top corners lie on its corners, stay glued to it when they swing; the head is "head".
constexpr int kDancerBoxes = 6;
extern const tdancerbox g_DancerBoxes[kDancerBoxes];

// The dancer's scene, its colours baked.
zt_tscn3d* tools_dancerscene();
// The dancer's scene of boxes of the same places and sizes in other colours (an outfit's).
zt_tscn3d* tools_dancerscene(const tdancerbox (&boxes)[kDancerBoxes]);

// A key of the object at (x, y, z), turned by angle radians around axis a (0 x, 1 y, 2 z).
void tools_dancerkey(zt_tscn3d* scene, const char* name, int a, float angle, float x, float y, float z);
// A key of the box at its rest place, turned by angle radians around axis a.
void tools_dancerrestkey(zt_tscn3d* scene, const tdancerbox& b, int a = 0, float angle = 0.0f);

// An empty animation scene: the dancer's objects (the torso under its plain name "torso").
zt_tscn3d* tools_dancerframes();
// Ends an animation scene once its keys are in.
void tools_dancerfinish(zt_tscn3d* scene);

// An animation scene: the dancer's objects with frames keys each, posed by frame by
// pose(scene, frame, phase), the phase going once round a turn (0 to 2 pi) over the frames.
template <typename tpose>
zt_tscn3d* tools_danceranimation(int frames, tpose pose)
{
    zt_tscn3d* scene = tools_dancerframes();
    for (int f = 0; f < frames; f++)
        pose(scene, f, static_cast<float>(2.0 * M_PI) * f / frames);
    tools_dancerfinish(scene);
    return scene;
}
// Walk: legs and arms swing in opposite pairs around the x axis.
void tools_dancerwalk(zt_tscn3d* scene, int frame, float phase);
// Wave: the right arm raised above the shoulder and rocking around the z axis.
void tools_dancerwave(zt_tscn3d* scene, int frame, float phase);
