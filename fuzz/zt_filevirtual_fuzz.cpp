// Feeds arbitrary bytes to the archive mount, from its first byte and through the trailer,
// then reads every member of an archive it accepts and unmounts it.
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

#include <vector>

namespace {
constexpr const char kFile[] = "zt_filevirtual_fuzz.cpp";

void read_members(zt_tfilevirtual* archive)
{
    std::vector<unsigned char> buffer;
    for (int i = 0; i < zt_filevirtual_getnbfile(archive); i++) {
        int index = 0;
        zt_fuzzmemory_check(zt_filevirtual_findfile(zt_filevirtual_getfilename(archive, i), &index) == archive);
        int size = zt_filevirtual_getfilesize(archive, i);
        buffer.resize(static_cast<size_t>(size) + 1);
        int member = -1;
        zt_file_openmember(zt_filevirtual_gethandle(archive), i, zt_filevirtual_getfileoffset(archive, i), size,
                           &member);
        zt_fuzzmemory_check(zt_file_read(member, buffer.data(), size) == size);
        zt_file_close(member);
    }
}

// Mounts the archive from its first byte and through its trailer.
void run(int)
{
    for (int start : {0, -1}) {
        zt_tfilevirtual* archive = zt_filevirtual_insert("archive.dsk", start);
        read_members(archive);
        zt_filevirtual_delete(archive);
        zt_fuzzmemory_check(zt_filevirtual_getnbfilevirtual() == 0 && ptr_tfileglobal.nbhandle == 0);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool installed = [] {
        zt_fuzzmemory_install();
        zt_filevirtual_install();
        // The mount list keeps an emptied block of cells for reuse: take it once here, so that
        // runs neither count it nor build it anew.
        zt_xarray_deletecurrentcelldebug(
            filevirtual_txarray, zt_xarray_insertcellenddebug(filevirtual_txarray, kFile, __LINE__), kFile, __LINE__);
        return true;
    }();
    (void)installed;
    return zt_fuzzmemory_run("archive.dsk", data, size, run);
}
