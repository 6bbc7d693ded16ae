// Gesture models of the remote's motion curves (host_motion), shared by the generators that
// write the game's gesture files.
#pragma once
#include <string>

// The bytes of a model-set file with one model per curve, named as the curve, each of
// TOOLS_MOTIONEXAMPLES examples: copies of the curve's gesture jittered as a player's repeats of
// a motion differ, a little faster or slower and a little unsteady. The jitter comes from a
// fixed seed, so the file is the same on every run.
constexpr int TOOLS_MOTIONEXAMPLES = 8;
std::string tools_motionset();
