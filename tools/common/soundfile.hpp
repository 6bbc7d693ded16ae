// Sound files for the console's voices, shared by the generators that make sounds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes mono samples at that rate as a level-0 "SOUN" file of DSP-ADPCM data under path (a
// file of the current disc folder); a looping sound loops over all of them. A file that cannot
// be written whole ends the tool (status 1); false when the file is not on the disc after it.
bool tools_savesound(const char* path, const std::vector<int16_t>& samples, int rate, bool loop);
// The bytes of that file, named name inside; empty when they cannot be made.
std::string tools_soundfile(const char* name, const std::vector<int16_t>& samples, int rate, bool loop);
