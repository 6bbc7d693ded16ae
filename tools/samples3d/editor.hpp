// The level editor's sample, written into the current disc folder "editor/".
#pragma once

// Writes editor/: the levels sample's level as demo_wii.wld and demo_wii.bse, the project
// demo.prj, the world builder file demo.wbr and the marker scene markers.scn, each read back
// through the editor's own readers. Runs after samples3d_writelevels. False, after a message on
// stderr, when a file does not read back as written.
bool samples3d_writeeditor();
