#include "engine/files/zt_filereplace.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"

namespace {
constexpr const char* kSuffix = ".tmp";

// The temporary name beside name; false when name is too long to take the suffix.
bool temporary_name(const char* name, char* temporary)
{
    if (zt_str_getsize(name) + zt_str_getsize(kSuffix) > ZT_STR_MAXLENGTH)
        return false;
    zt_str_copy(temporary, name);
    zt_str_append(temporary, kSuffix);
    return true;
}

bool is_memory(const char* name) { return zt_filememory_find(name, true) >= 0; }
} // namespace

void zt_filereplace_open(const char* name, int* handle, bool keep)
{
    *handle = -1;
    zt_file_error = -1;
    char temporary[ZT_STR_SIZE];
    if (name == nullptr || name[0] == 0)
        return;
    if (is_memory(name)) {
        if (!keep)
            zt_file_kill(name);
        zt_file_open(name, handle, 0);
    } else if (temporary_name(name, temporary)) {
        zt_file_kill(temporary);
        if (keep)
            zt_file_copy(name, temporary);
        zt_file_open(temporary, handle, 0);
    }
    if (*handle >= 0)
        zt_file_seek(*handle, 0, 2);
}

int zt_filereplace_close(const char* name, int handle)
{
    if (handle < 0 || name == nullptr)
        return -1;
    zt_file_close(handle);
    int result = zt_file_error;
    char temporary[ZT_STR_SIZE];
    if (is_memory(name) || !temporary_name(name, temporary))
        return result;
    if (result == 0 && zt_driver_filerename(temporary, name) != 0)
        result = -1;
    if (result != 0)
        zt_file_kill(temporary);
    return result;
}

void zt_filereplace_cancel(const char* name, int handle)
{
    zt_file_close(handle);
    char temporary[ZT_STR_SIZE];
    if (name != nullptr && !is_memory(name) && temporary_name(name, temporary))
        zt_file_kill(temporary);
}
