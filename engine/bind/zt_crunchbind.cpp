#include "engine/bind/zt_crunchbind.hpp"

#include "engine/files/zt_crunch.hpp"
#include "engine/script/zt_vekbind.hpp"

// Script bindings: buffers travel as pointers, sizes and methods as ints. A null buffer is
// reported and nothing is packed or unpacked.

namespace {

constexpr const char kFile[] = "zt_crunch.cpp";
int zt_gcrunch_ginstall() { return zt_vek_ginstallbinding(zt_crunch_ginstall, kFile, __LINE__); }

int zt_gcrunch_getsize() { return zt_crunch_getsize(zt_vek_argumentint(0)); }

// 0: source, 1: reserved, 2: destination, 3: history, 4: size (the packed size comes back in
// it), 5: method.
int zt_gcrunch_pack()
{
    void* source = zt_vek_requiredargument(0, kFile, __LINE__);
    void* destination = source != nullptr ? zt_vek_requiredargument(2, kFile, __LINE__) : nullptr;
    if (destination == nullptr)
        return 0;
    int size = zt_vek_argumentint(4);
    zt_crunch_pack(source, zt_vek_argumentvoid(1), destination, zt_vek_argumentint(3), &size, zt_vek_argumentint(5));
    zt_vek_setargumentint(4, size);
    return 0;
}

// 0: source, 1: destination (both advanced in place), 2: size, 3: method, 4: the packed bytes
// readable at the source, so that a damaged stream is refused instead of read past its end.
// 0, or -1 when the stream is refused.
int zt_gcrunch_unpack()
{
    const auto* source = zt_vek_requiredargument<const unsigned char>(0, kFile, __LINE__);
    auto* destination = source != nullptr ? zt_vek_requiredargument<unsigned char>(1, kFile, __LINE__) : nullptr;
    if (destination == nullptr)
        return -1;
    int result =
        zt_crunch_unpack(&source, zt_vek_argumentint(4), &destination, zt_vek_argumentint(2), zt_vek_argumentint(3));
    zt_vek_setargumentvoid(0, const_cast<unsigned char*>(source));
    zt_vek_setargumentvoid(1, destination);
    return result;
}
} // namespace

int zt_crunch_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_crunch_ginstall", zt_gcrunch_ginstall},
        {"zt_crunch_getsize", zt_gcrunch_getsize},
        {"zt_crunch_pack", zt_gcrunch_pack},
        {"zt_crunch_unpack", zt_gcrunch_unpack},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
