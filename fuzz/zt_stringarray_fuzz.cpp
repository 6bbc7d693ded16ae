// Feeds arbitrary bytes to the "SARR" loader, then works on any table it accepts.
#include "engine/core/zt_stringarray.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_stringarrayfile.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

namespace {
// Looks up each string of the loaded table by its own text, then inserts one, replaces index 0,
// and empties and frees the table.
void run(int size)
{
    int handle = -1;
    zt_file_open("table.bin", &handle, 1);
    zt_tstringarray* table = zt_stringarray_loadchunck(handle, size, 0);
    zt_file_close(handle);
    for (int i = 0; i < zt_stringarray_getnbstring(table); i++)
        zt_stringarray_getstringindex(table, zt_stringarray_getstring(table, i));
    zt_stringarray_insertstring(table, "fuzz");
    zt_stringarray_replacestring(table, 0, "Fuzz");
    // Half the count is always a valid index while strings remain: five strings are deleted at 2,
    // 2, 1, 1 and 0.
    while (zt_stringarray_getnbstring(table) > 0)
        zt_stringarray_deletestring(table, zt_stringarray_getnbstring(table) / 2);
    zt_stringarray_free(table);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzmemory_run("table.bin", data, size, run);
}
