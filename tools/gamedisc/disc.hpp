// The game's sample disc: what the start-up screens and the citation page read.
#pragma once
#include <string>

class tglyphs;

// Writes the disc into the folder (made when missing); 0, or 1 after a message on stderr.
int gamedisc_disc(const std::string& folder, const tglyphs& glyphs);
