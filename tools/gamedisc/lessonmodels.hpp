// The 3D files of the lesson disc, made with the engine's own model and level editing:
// - models/mannequin_wii.mdl: the shared dancer of boxes (its mesh "head" carries the camera's
//   look) with every animation a lesson or a show plays on her by name;
// - models/path_wii.mdl: her path dummy, a small box "path_box" whose animations carry her
//   about the stage ("path_idle" holds still);
// - models/curtainsright_wii.mdl, models/curtainsleft_wii.mdl: the show's curtains, each with
//   its opening, opened, closing and closed animations;
// - levels/studio_wii.wld: the dance studio, a room with a floor, walls, a mirror and a barre.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct zt_tscn3d;

// The rhythm lessons' dance: the dancer's animation and the path dummy's that moves her.
constexpr const char* kLessonDance = "tnz_dance01";
constexpr const char* kLessonPath = "path_dance01";
// The dancer's animations of the finesse poses' sequences, one a sequence.
extern const std::vector<const char*> g_LessonPoses;

// Writes the models and the level; false when one of them cannot be written.
bool lessonmodels_write();

// The writers the game disc's other models share.
struct tpoint
{
    float x, y, z;
};
// An animation of a model: its name and its scene of keys.
struct tanimation
{
    std::string name;
    zt_tscn3d* scene;
};
// A key of a box: its centre, turned by angle radians around axis (0 x, 1 y, 2 z).
struct tboxkey
{
    tpoint position;
    int axis;
    float angle;
};
// A model of the skin with the animations, saved under path; the skin's levels of detail are
// generated when lod is set (the dancer's weld objects are welded there). False when it cannot
// be written.
bool lessonmodels_savemodel(const char* path, zt_tscn3d* skin, const std::vector<tanimation>& animations, bool lod);
// The dancer's move of that name (its scene null for a name that is not one of her moves).
tanimation lessonmodels_dancermove(const char* name);
// A box alone in a scene, its colours baked when bake is set (an animation scene's are not).
zt_tscn3d* lessonmodels_box(const char* name, tpoint centre, tpoint half, int red, int green, int blue, bool bake);
// An animation of the box of that name (hy its half height) over the frames, key(frame) placing
// it at each.
zt_tscn3d* lessonmodels_keyed(const char* name, int frames, float hy, const std::function<tboxkey(int)>& key);
