#include "engine/bind/zt_packfilebind.hpp"

#include "engine/files/zt_packfile.hpp"
#include "engine/script/zt_vekbind.hpp"

// Script bindings: file and package names are read as strings, buffers as pointers, the
// method and sizes as ints.

namespace {

constexpr const char kFile[] = "zt_packfile.cpp";
int zt_gpackfile_ginstall() { return zt_vek_ginstallbinding(zt_packfile_ginstall, kFile, __LINE__); }

// 0: file name, 1: name buffer (16 bytes, may be null); the block comes back in argument 2 and
// its size in argument 3. Returns 0.
int zt_gpackfile_load()
{
    void* data = nullptr;
    int size = 0;
    zt_packfile_load(zt_tvekstringargument(0).text, static_cast<char*>(zt_vek_argumentvoid(1)), &data, &size);
    zt_vek_setargumentvoid(2, data);
    zt_vek_setargumentint(3, size);
    return 0;
}

// 0: file name, 1: package name, 2: data, 3: method, 4: size. 0, or -1 when nothing was saved;
// null data with a size above 0 is reported.
int zt_gpackfile_save()
{
    const int size = zt_vek_argumentint(4);
    if (size > 0 && zt_vek_requiredargument(2, kFile, __LINE__) == nullptr)
        return -1;
    const zt_tvekstringargument filename(0);
    const zt_tvekstringargument name(1);
    return zt_packfile_save(filename.text, name.text, zt_vek_argumentvoid(2), zt_vek_argumentint(3), size);
}
} // namespace

int zt_packfile_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_packfile_ginstall", zt_gpackfile_ginstall},
        {"zt_packfile_load", zt_gpackfile_load},
        {"zt_packfile_save", zt_gpackfile_save},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
