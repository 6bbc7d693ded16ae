/*
 * Forwards script calls to the native archive builder, turning positional arguments into C strings
 * and ints. No archive handle passes through here, so the archive being built is state kept on the
 * native side. A script therefore opens it by name, adds files or directories, then closes it, and
 * nothing here checks that order.
 */
#include "engine/bind/zt_filevirtualbuilderbind.hpp"

#include "engine/files/zt_filevirtualbuilder.hpp"
#include "engine/script/zt_vekbind.hpp"

// Script bindings: names are strings, first, count and method ints.

int zt_gfilevirtual_createopen()
{
    zt_filevirtual_createopen(zt_tvekstringargument(0).text);
    return 0;
}

int zt_gfilevirtual_createaddfile()
{
    return zt_filevirtual_createaddfile(zt_tvekstringargument(0).text, zt_tvekstringargument(1).text);
}

int zt_gfilevirtual_createadddirectory()
{
    // Both string temporaries live until the native call returns, so the conversions belong inside
    // the call expression.
    return zt_filevirtual_createadddirectory(zt_tvekstringargument(0).text, zt_tvekstringargument(1).text,
                                             zt_vek_argumentint(2), zt_vek_argumentint(3));
}

int zt_gfilevirtual_createaddpackfile()
{
    return zt_filevirtual_createaddpackfile(zt_tvekstringargument(0).text, zt_tvekstringargument(1).text,
                                            zt_vek_argumentint(2));
}

int zt_gfilevirtual_createaddpackdirectory()
{
    return zt_filevirtual_createaddpackdirectory(zt_tvekstringargument(0).text, zt_tvekstringargument(1).text,
                                                 zt_vek_argumentint(2), zt_vek_argumentint(3), zt_vek_argumentint(4));
}

int zt_gfilevirtual_createclose() { return zt_filevirtual_createclose(); }
