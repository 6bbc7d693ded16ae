#include "tools/common/soundfile.hpp"

#include <cstring>

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_soundfile.hpp"
#include "tools/common/dspadpcm.hpp"

bool tools_savesound(const char* path, const std::vector<int16_t>& samples, int rate, bool loop)
{
    const std::vector<int16_t> words =
        dspadpcm::towords(dspadpcm::encode(samples.data(), static_cast<int>(samples.size()), rate, loop));
    char name[ZT_STR_SIZE];
    zt_str_getfilename(name, path);
    zt_tsound* s = zt_sound_create(name, rate, 0, static_cast<int>(words.size()));
    std::memcpy(zt_sound_getbuffer(s), words.data(), words.size() * 2);
    zt_sound_save(s, path);
    zt_sound_free(s);
    return zt_file_getsize(path) > 0;
}

// Written as a memory file of the name, which the file layer finds before any disc file.
std::string tools_soundfile(const char* name, const std::vector<int16_t>& samples, int rate, bool loop)
{
    zt_filememory_directcreate(name);
    tools_savesound(name, samples, rate, loop);
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer(name, &data, &size);
    std::string bytes = data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : "";
    zt_filememory_uninstall(name);
    return bytes;
}
