// The level sample's base, written into the current disc folder "levels/".
#pragma once

// Writes levels/demo_wii.wld: the worlds sample's world (worlds/hall.wld, read back) holding a
// level base built on the worlds sample's dancer and graph, with the script classes of
// levels/demo.vek compiled and packed as its blob. False, after a message on stderr, when a
// file does not load or the script does not compile.
bool samples3d_writelevels();
