// Feeds arbitrary bytes to the "SARR" loader, then works on any table it accepts.
#include "engine/core/zt_stringarray.hpp"
#include "engine/files/zt_file.hpp"
#include "fuzz/zt_fuzzdisc.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zt_fuzzdisc_put("table.bin", data, size);
    int before = zt_lowmem_getnbusedblock();
    int handle = -1;
    zt_file_open("table.bin", &handle, 1);
    zt_tstringarray* table = zt_stringarray_loadchunck(handle, static_cast<int>(size), 0);
    zt_file_close(handle);
    for (int i = 0; i < zt_stringarray_getnbstring(table); i++)
        zt_stringarray_getstringindex(table, zt_stringarray_getstring(table, i));
    zt_stringarray_insertstring(table, "fuzz");
    zt_stringarray_replacestring(table, 0, "Fuzz");
    while (zt_stringarray_getnbstring(table) > 0)
        zt_stringarray_deletestring(table, zt_stringarray_getnbstring(table) / 2);
    zt_stringarray_free(table);
    zt_fuzzdisc_checkblocks(before);
    return 0;
}
