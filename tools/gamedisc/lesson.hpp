// The lesson sample disc: what the game reads to play rhythm lesson 1, which it is forced into.
#pragma once
#include <string>

class tglyphs;

// Writes the disc into the folder (made when missing); 0, or 1 after a message on stderr.
int gamedisc_lesson(const std::string& folder, const tglyphs& glyphs);

// Writes, into the current disc (making the folders it needs), the training bundles, the bundle
// of show number show (1 to 6) and the sessions, models and sounds they play; false when a file
// cannot be written.
bool lesson_write(const tglyphs& glyphs, int show);
