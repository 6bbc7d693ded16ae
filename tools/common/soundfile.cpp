/*
 * Encodes mono samples as DSP-ADPCM words, fills an engine sound object with them and has the
 * engine save it, either to a disc file or to bytes handed back.
 */
#include "tools/common/soundfile.hpp"

#include <cstring>

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_soundfile.hpp"
#include "tools/common/dspadpcm.hpp"
#include "tools/common/toolsave.hpp"

namespace {
// The sound file written under path by the engine's writer: its answer.
int writesound(const char* path, const std::vector<int16_t>& samples, int rate, bool loop)
{
    // Header and frames are whole numbers of words, so no byte is lost: 15 samples take two
    // frames, 96 + 16 = 112 bytes, 56 words.
    const std::vector<int16_t> words =
        dspadpcm::towords(dspadpcm::encode(samples.data(), static_cast<int>(samples.size()), rate, loop));
    char name[ZT_STR_SIZE];
    zt_str_getfilename(name, path);
    zt_tsound* s = zt_sound_create(name, rate, 0, static_cast<int>(words.size()));
    std::memcpy(zt_sound_getbuffer(s), words.data(), words.size() * 2);
    // The answer is held so that the sound is freed whether or not the save worked.
    const int answer = zt_sound_save(s, path);
    zt_sound_free(s);
    return answer;
}
} // namespace

bool tools_savesound(const char* path, const std::vector<int16_t>& samples, int rate, bool loop)
{
    tools_save(path, [&](const char* name) { return writesound(name, samples, rate, loop); });
    // An empty file answers false as well.
    return zt_file_getsize(path) > 0;
}

std::string tools_soundfile(const char* name, const std::vector<int16_t>& samples, int rate, bool loop)
{
    return tools_capture(name, [&](const char* file) { return writesound(file, samples, rate, loop); });
}
