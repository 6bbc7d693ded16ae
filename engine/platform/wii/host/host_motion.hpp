// Motion curves of the remote: a few gestures as the remote's accelerometer reads them, one
// sample a frame, so that an event line ("remote0 motion swingup") or a key of the window makes a
// remote swing or circle as a player's would. The curves:
//   swingup, swingdown: the remote pushed up (or down) and stopped: y swings one way about the
//       1 g of rest, then the other way as the arm brakes;
//   swingleft, swingright: the same sideways, along x (a push to the right reads positive x);
//   circle: a brace of the arm, then one turn ending on the upward push that closes it; the
//       game's circle counter counts it as one turn, each time it is played, from the start of
//       a run or after another circle (the counter keeps its state between circles: a swing up,
//       down or to the left after a turn leaves it waiting for a new start, as a player's would).
// Samples are in g, as "remote0 accel" takes them; a remote at rest reads (0, 1, 0). After its
// gesture every curve lets the remote settle at rest for HOST_MOTION_SETTLE frames, with the
// sensor's small noise, so that the game's recognisers see the motion end (a remote that stops
// dead sends no more samples, and a recogniser would wait in the middle of the motion).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

using host_motion_sample = std::array<float, 3>;

constexpr int HOST_MOTION_SETTLE = 24;

// The curve's index by name, -1 for none.
int host_motion_find(const std::string& name);
int host_motion_count();
const char* host_motion_getname(int curve);
// The gesture alone, without the settling.
const std::vector<host_motion_sample>& host_motion_getgesture(int curve);
// Frames a curve plays: its gesture, then the settling.
int host_motion_getlength(int curve);
// The sample of frame (0 .. length - 1) of the curve.
host_motion_sample host_motion_getsample(int curve, int frame);

// Plays the curve on remote 0 .. 3 from the frame after the given one, in place of what it
// played.
void host_motion_play(int remote, int curve, uint32_t frame);
// Stops what the remote plays (its acceleration stays as it is).
void host_motion_stop(int remote);
// At a frame: every remote that plays a curve takes the curve's sample of that frame. Frames
// that were never stepped are skipped, and a frame stepped again gives the same sample; a
// curve whose last frame has passed leaves the remote at rest and stops.
void host_motion_step(uint32_t frame);
// Stops every remote.
void host_motion_clear();
