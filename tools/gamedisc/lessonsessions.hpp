// The dance sessions of the lesson disc:
// - rhythm lesson 1 (config/GameSequence/Training/Rhythm/Rhythm01/): a main rhythm of 11 notes
//   on the downbeats of the tune (8 classic, 2 tracing, 1 exploding) on given grid cells;
// - balance, spin and finesse-pose lesson 1: a node of their kind at time 0, then a main
//   rhythm of four notes;
// - a show: a main rhythm of 30 tap notes, one a beat, the dancer, two partners and the
//   curtains;
// each with its sound list "Sounds.cfg", its camera files and the dancer's entity files; and the
// finesse poses' sequences "./config/WiiMotion/sequence_list.cfg" with the gesture models they
// name, "./config/WiiMotion/WiiMotion_finessePose.mset".
#pragma once
#include <string>

// Writes the sessions' files, with show number show (1 to 6).
void lessonsessions_write(int show);
// The number in two digits, as the sessions' folders and files name it ("06").
std::string lessonsessions_digits(int number);
// The dancer's entity file at that path (its folders made): the shared dancer model.
void lessonsessions_dancer(const std::string& path);
