#include "engine/files/zt_filereplace.hpp"

#include <string>
#include <vector>

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"

namespace {
// Names tried for the temporary file: the file's name followed by ".tmp", then by ".1.tmp" and
// on, below this number.
constexpr int kNames = 100;

// The temporary files open for writing, each with the handle it is written through.
struct temporary_file
{
    int handle;
    std::string name;
};
std::vector<temporary_file> g_temporaries;

// The temporary name number beside name; "" when it would be too long for a file name.
std::string temporary_name(const char* name, int number)
{
    std::string temporary = name;
    if (number > 0)
        temporary += "." + std::to_string(number);
    temporary += ".tmp";
    return temporary.size() > static_cast<size_t>(ZT_STR_MAXLENGTH) ? std::string() : temporary;
}

// The temporary file written through handle, taken out of the open ones; "" for a handle that
// writes a memory file in place.
std::string take_temporary(int handle)
{
    for (auto at = g_temporaries.begin(); at != g_temporaries.end(); ++at)
        if (at->handle == handle) {
            std::string name = at->name;
            g_temporaries.erase(at);
            return name;
        }
    return {};
}

// Creates the first temporary name beside name that nothing else has: a file of the user's is
// never opened or removed. Its handle, or -1 when no name could be created.
int create_temporary(const char* name, std::string* temporary)
{
    for (int number = 0; number < kNames; number++) {
        *temporary = temporary_name(name, number);
        if (temporary->empty())
            return -1;
        int handle = -1;
        zt_file_create(temporary->c_str(), &handle);
        if (handle >= 0)
            return handle;
    }
    return -1;
}

bool is_memory(const char* name) { return zt_filememory_find(name, true) >= 0; }
} // namespace

void zt_filereplace_open(const char* name, int* handle, bool keep)
{
    *handle = -1;
    zt_file_error = -1;
    if (name == nullptr || name[0] == 0)
        return;
    std::string temporary;
    if (is_memory(name)) {
        if (!keep)
            zt_file_kill(name);
        zt_file_open(name, handle, 0);
        if (*handle >= 0)
            zt_file_seek(*handle, 0, 2);
    } else {
        *handle = create_temporary(name, &temporary);
        if (*handle >= 0 && keep)
            zt_file_copyinto(name, *handle);
    }
    if (*handle < 0) {
        zt_file_error = -1;
        return;
    }
    // A record of this handle number left by a handle closed without the replace is stale.
    take_temporary(*handle);
    if (!temporary.empty())
        g_temporaries.push_back({*handle, temporary});
    zt_file_error = 0;
}

int zt_filereplace_close(const char* name, int handle)
{
    if (handle < 0)
        return -1;
    std::string temporary = take_temporary(handle);
    zt_file_close(handle);
    int result = zt_file_error;
    if (temporary.empty())
        return result;
    if (result == 0 && (name == nullptr || zt_file_rename(temporary.c_str(), name) != 0))
        result = -1;
    if (result != 0)
        zt_file_kill(temporary.c_str());
    zt_file_error = result;
    return result;
}

void zt_filereplace_cancel(int handle)
{
    std::string temporary = take_temporary(handle);
    zt_file_close(handle);
    if (!temporary.empty())
        zt_file_kill(temporary.c_str());
}
