/*
 * Opens and closes a file whose content is being replaced, choosing by name between a memory file,
 * rewritten in place, and the platform's replacement mechanism. A handle from the open ends in
 * either the close, which installs the content, or the cancel, which drops it.
 */
#include "engine/files/zt_filereplace.hpp"

#include <cstdio>

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"

namespace {
constexpr int kErrorColour = 0x8000;

bool is_memory(const char* name) { return zt_filememory_find(name, true) >= 0; }

// "zt_filereplace() error: cannot write NAME: REASON" on the console, the reason the platform
// gave for its last failure.
void cannot_write(const char* name)
{
    char reason[ZT_STR_SIZE];
    zt_driver_filegeterror(reason);
    char line[ZT_STR_SIZE * 3];
    std::snprintf(line, sizeof line, "zt_filereplace() error: cannot write %s: %s", name, reason);
    zt_winbox_printcolorconsol(line, kErrorColour);
}
} // namespace

void zt_filereplace_open(const char* name, int* handle, bool keep)
{
    *handle = -1;
    // Set before the name is checked, so that a null or empty name also reports failure.
    zt_file_error = -1;
    if (name == nullptr || name[0] == 0)
        return;
    if (is_memory(name)) {
        if (!keep)
            zt_file_kill(name);
        zt_file_open(name, handle, 0);
        // With keep this stands after the old bytes; without it the file was just emptied.
        if (*handle >= 0)
            zt_file_seek(*handle, 0, 2);
    } else {
        zt_file_replace(name, handle, keep);
        if (*handle < 0)
            cannot_write(name);
    }
    zt_file_error = *handle < 0 ? -1 : 0;
}

int zt_filereplace_close(const char* name, int handle)
{
    // Lets a caller pass on the handle of a failed open unchecked.
    if (handle < 0)
        return -1;
    zt_file_close(handle);
    if (zt_file_error != 0 && name != nullptr && !is_memory(name))
        cannot_write(name);
    return zt_file_error;
}

void zt_filereplace_cancel(int handle) { zt_file_discard(handle); }
