/*
 * Finds a built-in file by linear scan; the first exact, case-sensitive match wins.
 */
#include "game/framework/HFBuiltins.hpp"

#include <cstring>

const HFBuiltinFile* HFBuiltins::Find(const char* name)
{
    for (int i = 0; i < g_BuiltinFileCount; i++)
        if (std::strcmp(g_BuiltinFiles[i].name, name) == 0)
            return &g_BuiltinFiles[i];
    return nullptr;
}
