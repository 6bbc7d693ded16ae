// Arbitrary text as the event file of a run: it is read from memory, either refused with a
// message that names its line or loaded, and then every event applied to the controllers,
// keyboard, disc, HOME menu and console stand-ins leaves them in their ranges.
#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_pad.hpp"

#include "fuzz/common/zt_fuzzmemory.hpp"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    host_pad_init();
    std::string error;
    if (!host_events_parse(reinterpret_cast<const char*>(data), size, &error)) {
        zt_fuzzmemory_check(error.rfind("line ", 0) == 0);
        zt_fuzzmemory_check(host_events_count() == 0);
        return 0;
    }
    for (uint32_t frame : {0u, 1u, 1000u, 0xFFFFFFFFu})
        host_events_apply(frame);
    zt_fuzzmemory_check(host_events_finished(0xFFFFFFFFu));
    for (int key = host_events_popkey(); key != 0; key = host_events_popkey())
        zt_fuzzmemory_check(key > 0 && key <= 0xFFFF);
    for (int scan = -1; scan <= HOST_EVENTS_KEYS; scan++)
        zt_fuzzmemory_check(host_events_getkeystate(scan) == 0 || host_events_getkeystate(scan) == 1);
    for (int remote = 0; remote < HOST_PAD_REMOTES; remote++) {
        const host_pad_remote& r = host_pad_getremote(remote);
        zt_fuzzmemory_check((r.hold & ~0xFF1Fu) == 0);
    }
    host_events_clear();
    return 0;
}
