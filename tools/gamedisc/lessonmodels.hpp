// The 3D files of the lesson disc, made with the engine's own model and level editing:
// - models/mannequin_wii.mdl: the shared dancer of boxes (its mesh "head" carries the camera's
//   look) with every animation a lesson or a show plays on her by name;
// - models/path_wii.mdl: her path dummy, a small box "path_box" whose animations carry her
//   about the stage ("path_idle" holds still);
// - models/curtainsright_wii.mdl, models/curtainsleft_wii.mdl: the show's curtains, each with
//   its opening, opened, closing and closed animations;
// - levels/studio_wii.wld: the dance studio, a room with a floor, walls, a mirror and a barre.
#pragma once
#include <vector>

// The rhythm lessons' dance: the dancer's animation and the path dummy's that moves her.
constexpr const char* kLessonDance = "tnz_dance01";
constexpr const char* kLessonPath = "path_dance01";
// The dancer's animations of the finesse poses' sequences, one a sequence.
extern const std::vector<const char*> g_LessonPoses;

// Writes the models and the level; false when one of them cannot be written.
bool lessonmodels_write();
