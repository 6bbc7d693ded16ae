// Feeds arbitrary bytes to the archive mount, from its first byte and through the trailer,
// then reads every member of an archive it accepts and unmounts it.
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "fuzz/zt_fuzzdisc.hpp"

#include <vector>

namespace {
void read_members(zt_tfilevirtual* archive)
{
    std::vector<unsigned char> buffer;
    for (int i = 0; i < zt_filevirtual_getnbfile(archive); i++) {
        int index = 0;
        if (zt_filevirtual_findfile(zt_filevirtual_getfilename(archive, i), &index) != archive)
            std::abort();
        int size = zt_filevirtual_getfilesize(archive, i);
        buffer.resize(static_cast<size_t>(size) + 1);
        int member = -1;
        zt_file_openmember(zt_filevirtual_gethandle(archive), i, zt_filevirtual_getfileoffset(archive, i), size,
                           &member);
        if (zt_file_read(member, buffer.data(), size) != size)
            std::abort();
        zt_file_close(member);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zt_fuzzdisc_put("archive.dsk", data, size);
    static bool installed = [] {
        zt_filevirtual_install();
        return true;
    }();
    (void)installed;
    int before = zt_lowmem_getnbusedblock();
    for (int start : {0, -1}) {
        zt_tfilevirtual* archive = zt_filevirtual_insert("archive.dsk", start);
        read_members(archive);
        zt_filevirtual_delete(archive);
        zt_xarray_purgedebug(filevirtual_txarray, "zt_filevirtual_fuzz.cpp", __LINE__);
        if (zt_filevirtual_getnbfilevirtual() != 0 || ptr_tfileglobal.nbhandle != 0 || zt_filechunck_getsize(0) != 0)
            std::abort();
    }
    zt_fuzzdisc_checkblocks(before);
    return 0;
}
