// Arbitrary data played on the console's sound voices: a flags byte (bit 0 loops, bits 1-7 give
// the pitch) and the console's bytes of a DSP-ADPCM sound, held as a level-0 record's words.
// The play is refused or the voice stays inside its data while the audio stand-in mixes ten
// audio frames, during which the channel is changed and stopped.
#include "engine/image/zt_screen.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/platform/wii/host/host_audio.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

#include <cstring>

namespace {
constexpr uint64_t kAudioFrame = HOST_OS_TICKSPERSECOND / 200;

void start()
{
    static bool started = [] {
        zt_fuzzmemory_install();
        zt_mouse_install();
        return true;
    }();
    (void)started;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    start();
    if (size < 1 || size > 65536)
        return 0;
    const int words = static_cast<int>((size - 1) / 2);
    zt_tsound* s = zt_sound_create("fuzz", 32000, 0, words);
    if (s == nullptr && words > 0)
        return 0;
    auto* samples = static_cast<int16_t*>(zt_sound_getbuffer(s));
    for (int k = 0; k < words; k++)
        samples[k] = static_cast<int16_t>(data[1 + 2 * k] << 8 | data[2 + 2 * k]);
    zt_lowdriver_soundinit();
    const int flags = data[0] & 1 ? 4 : 2;
    const int channel = zt_lowdriver_soundplay(s, 255, 64 + (data[0] >> 1) * 8, 0, flags);
    for (int frame = 0; frame < 10; frame++) {
        host_os_advance(kAudioFrame);
        if (frame == 4 && channel >= 0)
            zt_lowdriver_soundupdate(channel, 128, 512, 64);
        zt_lowdriver_soundmixer();
    }
    zt_lowdriver_soundreset();
    host_audio_clearbuffer();
    zt_sound_free(s);
    return 0;
}
