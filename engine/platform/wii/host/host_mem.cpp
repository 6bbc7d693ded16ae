#include "engine/platform/wii/host/host_mem.hpp"

#include <cstdlib>

namespace {
size_t g_limit = 0;

bool refused(size_t size) { return g_limit != 0 && size > g_limit; }
} // namespace

void host_mem_setlimit(size_t limit) { g_limit = limit; }

void* host_mem_alloc(size_t size)
{
    if (refused(size))
        return nullptr;
    return std::malloc(size ? size : 1);
}

void* host_mem_realloc(void* memory, size_t size)
{
    if (refused(size))
        return nullptr;
    return std::realloc(memory, size ? size : 1);
}

void host_mem_free(void* memory) { std::free(memory); }
