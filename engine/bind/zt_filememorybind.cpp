/*
 * Gives scripts access to memory files, which are addressed by name and not by handle. The
 * wrappers fetch the name from argument 0, call the matching zt_filememory function and answer 0,
 * so the result says nothing about success. zt_filememory_ginstall registers them under their
 * script names.
 */
#include "engine/bind/zt_filememorybind.hpp"

#include "engine/files/zt_filememory.hpp"
#include "engine/script/zt_vekbind.hpp"

// Script bindings: names are read as strings, data as pointers, sizes as ints.

namespace {
constexpr const char kFile[] = "zt_filememory.cpp";
} // namespace

int zt_gfilememory_ginstall() { return zt_vek_ginstallbinding(zt_filememory_ginstall, kFile, __LINE__); }

int zt_gfilememory_install()
{
    zt_filememory_install(zt_tvekstringargument(0).text);
    return 0;
}

int zt_gfilememory_directinstall()
{
    zt_tvekstringargument name(0);
    // The data pointer is fetched without the null report that other modules' bindings use, so a
    // null goes on to the module as it is.
    zt_filememory_directinstall(name.text, zt_vek_argumentvoid(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gfilememory_directcreate()
{
    zt_filememory_directcreate(zt_tvekstringargument(0).text);
    return 0;
}

int zt_gfilememory_getbuffer()
{
    // The module returns two values through these locals. Their start values are what the script
    // receives in arguments 1 and 2 if the call leaves them alone: a null pointer and size 0.
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer(zt_tvekstringargument(0).text, &data, &size);
    zt_vek_setargumentvoid(1, data);
    zt_vek_setargumentint(2, size);
    return 0;
}

int zt_gfilememory_uninstall()
{
    zt_filememory_uninstall(zt_tvekstringargument(0).text);
    return 0;
}

int zt_filememory_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_filememory_ginstall", zt_gfilememory_ginstall},
        {"zt_filememory_install", zt_gfilememory_install},
        {"zt_filememory_directinstall", zt_gfilememory_directinstall},
        {"zt_filememory_directcreate", zt_gfilememory_directcreate},
        {"zt_filememory_getbuffer", zt_gfilememory_getbuffer},
        {"zt_filememory_uninstall", zt_gfilememory_uninstall},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
