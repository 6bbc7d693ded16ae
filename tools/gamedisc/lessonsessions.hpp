// The dance sessions of the lesson disc:
// - rhythm lesson 1 (config/GameSequence/Training/Rhythm/Rhythm01/): a main rhythm of 11 notes
//   on the downbeats of the tune (8 classic, 2 tracing, 1 exploding) on given grid cells;
// - balance, spin and finesse-pose lesson 1: a node of their kind at time 0, then a main
//   rhythm of four notes;
// - show 1: a main rhythm of the rhythm lesson's notes, the dancer, two partners and the
//   curtains;
// each with its sound list "Sounds.cfg", its camera files and the dancer's entity files; and the
// finesse poses' sequences "./config/WiiMotion/sequence_list.cfg" with the gesture models they
// name, "./config/WiiMotion/WiiMotion_finessePose.mset".
#pragma once

// Writes the sessions' files.
void lessonsessions_write();
