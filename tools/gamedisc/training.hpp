// The training menu, its lessons and show 6 on the game's sample disc: the lesson disc's bundles,
// sessions, models and sounds (lesson_write, with show 6), and the training menu's bundle
// config/DanceSessions/Training/ (its configuration, lists, sprites, dancer) with the tutorial
// list ./config/Tutorial/Tutorial.cfg.
#pragma once
#include <vector>

class tglyphs;

// The folders training_write needs under the disc's root.
extern const std::vector<const char*> g_TrainingFolders;

// Writes the files into the current disc; false when one cannot be written.
bool training_write(const tglyphs& glyphs);
