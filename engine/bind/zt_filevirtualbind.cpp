/*
 * Lets scripts manage virtual file archives and look up the files inside them. A script gets an
 * archive record as a pointer, for example from insert, findfile or the indexed and named lookups,
 * and passes it back as argument 0 of the bindings that work on one archive. Those go through
 * recordargument, which stops a null record before the module is called. Files within an archive
 * are then addressed by an int index. zt_filevirtual_ginstall publishes these wrappers together
 * with the archive-building ones declared in the builder header.
 */
#include "engine/bind/zt_filevirtualbind.hpp"

#include "engine/bind/zt_filevirtualbuilderbind.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "engine/script/zt_vekbind.hpp"

// Script bindings. Records travel as pointers; the bindings that need one report a null record
// and answer 0.

namespace {

constexpr const char kFile[] = "zt_filevirtual.cpp";
// Only null is caught: the pointer is otherwise taken to be a zt_tfilevirtual without a check, so
// scripts must pass back a record they got from this module. The caller supplies the line so that
// the report points to the binding concerned.
zt_tfilevirtual* recordargument(int line) { return zt_vek_requiredargument<zt_tfilevirtual>(0, kFile, line); }
} // namespace

int zt_gfilevirtual_ginstall() { return zt_vek_ginstallbinding(zt_filevirtual_ginstall, kFile, __LINE__); }

int zt_gfilevirtual_install()
{
    zt_filevirtual_install();
    return 0;
}

int zt_gfilevirtual_uninstall()
{
    zt_filevirtual_uninstall();
    return 0;
}

void* zt_gfilevirtual_getparentclass()
{
    zt_tfilevirtual* archive = recordargument(__LINE__);
    return archive != nullptr ? zt_filevirtual_getparentclass(archive) : nullptr;
}

int zt_gfilevirtual_setparentclass()
{
    // Argument 2 is a plain pointer turned into a function pointer, so it must hold the address of
    // a native function taking one void* and returning nothing. A script function's name or index
    // will not do.
    if (zt_tfilevirtual* archive = recordargument(__LINE__))
        zt_filevirtual_setparentclass(archive, zt_vek_argumentvoid(1),
                                      reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    return 0;
}

void* zt_gfilevirtual_insert() { return zt_filevirtual_insert(zt_tvekstringargument(0).text, zt_vek_argumentint(1)); }

int zt_gfilevirtual_delete()
{
    if (zt_tfilevirtual* archive = recordargument(__LINE__))
        zt_filevirtual_delete(archive);
    return 0;
}

void* zt_gfilevirtual_getname()
{
    zt_tfilevirtual* archive = recordargument(__LINE__);
    return archive != nullptr ? zt_filevirtual_getname(archive) : nullptr;
}

int zt_gfilevirtual_gethandle()
{
    zt_tfilevirtual* archive = recordargument(__LINE__);
    // The 0 given for a null record looks the same to the script as a module result of 0; only the
    // report tells them apart. The same holds for the other int getters here.
    return archive != nullptr ? zt_filevirtual_gethandle(archive) : 0;
}

int zt_gfilevirtual_sethandle()
{
    if (zt_tfilevirtual* archive = recordargument(__LINE__))
        zt_filevirtual_sethandle(archive, zt_vek_argumentint(1));
    return 0;
}

int zt_gfilevirtual_getnbfilevirtual() { return zt_filevirtual_getnbfilevirtual(); }

void* zt_gfilevirtual_getindexedfilevirtual() { return zt_filevirtual_getindexedfilevirtual(zt_vek_argumentint(0)); }

void* zt_gfilevirtual_getnamedfilevirtual()
{
    // The text lives in a temporary that is destroyed when this statement ends, after the lookup
    // has returned.
    return zt_filevirtual_getnamedfilevirtual(zt_tvekstringargument(0).text);
}

int zt_gfilevirtual_getnbfile()
{
    zt_tfilevirtual* archive = recordargument(__LINE__);
    return archive != nullptr ? zt_filevirtual_getnbfile(archive) : 0;
}

void* zt_gfilevirtual_getfilename()
{
    zt_tfilevirtual* archive = recordargument(__LINE__);
    // The index in argument 1 goes to the module without a range check here; getnbfile gives the
    // number of files.
    return archive != nullptr ? zt_filevirtual_getfilename(archive, zt_vek_argumentint(1)) : nullptr;
}

int zt_gfilevirtual_getnamedfile()
{
    zt_tfilevirtual* archive = recordargument(__LINE__);
    return archive != nullptr ? zt_filevirtual_getnamedfile(archive, zt_tvekstringargument(1).text) : 0;
}

int zt_gfilevirtual_getfileoffset()
{
    zt_tfilevirtual* archive = recordargument(__LINE__);
    return archive != nullptr ? zt_filevirtual_getfileoffset(archive, zt_vek_argumentint(1)) : 0;
}

int zt_gfilevirtual_getfilesize()
{
    zt_tfilevirtual* archive = recordargument(__LINE__);
    return archive != nullptr ? zt_filevirtual_getfilesize(archive, zt_vek_argumentint(1)) : 0;
}

void* zt_gfilevirtual_findfile()
{
    // The lookup has two results: the archive is returned, and the index of the file in it goes
    // into argument 1. The index is written back whatever archive comes out, and is 0 if the call
    // does not set it, so scripts should look at the returned record first.
    int index = 0;
    zt_tfilevirtual* archive = zt_filevirtual_findfile(zt_tvekstringargument(0).text, &index);
    zt_vek_setargumentint(1, index);
    return archive;
}

int zt_gfilevirtual_extract() { return zt_filevirtual_extract(zt_tvekstringargument(0).text); }

int zt_gfilevirtual_attach()
{
    // Both string temporaries live until the call has returned, so the two texts are valid side by
    // side.
    return zt_filevirtual_attach(zt_tvekstringargument(0).text, zt_tvekstringargument(1).text);
}

int zt_filevirtual_ginstall(zt_tvek* vekclass)
{
    // In publication order; each binding has an int or a pointer result.
    static const zt_tvekbinding bindings[] = {
        {"zt_filevirtual_ginstall", zt_gfilevirtual_ginstall},
        {"zt_filevirtual_install", zt_gfilevirtual_install},
        {"zt_filevirtual_uninstall", zt_gfilevirtual_uninstall},
        {"zt_filevirtual_getparentclass", zt_gfilevirtual_getparentclass},
        {"zt_filevirtual_setparentclass", zt_gfilevirtual_setparentclass},
        {"zt_filevirtual_insert", zt_gfilevirtual_insert},
        {"zt_filevirtual_delete", zt_gfilevirtual_delete},
        {"zt_filevirtual_getname", zt_gfilevirtual_getname},
        {"zt_filevirtual_gethandle", zt_gfilevirtual_gethandle},
        {"zt_filevirtual_sethandle", zt_gfilevirtual_sethandle},
        {"zt_filevirtual_getnbfilevirtual", zt_gfilevirtual_getnbfilevirtual},
        {"zt_filevirtual_getindexedfilevirtual", zt_gfilevirtual_getindexedfilevirtual},
        {"zt_filevirtual_getnamedfilevirtual", zt_gfilevirtual_getnamedfilevirtual},
        {"zt_filevirtual_getnbfile", zt_gfilevirtual_getnbfile},
        {"zt_filevirtual_getfilename", zt_gfilevirtual_getfilename},
        {"zt_filevirtual_getnamedfile", zt_gfilevirtual_getnamedfile},
        {"zt_filevirtual_getfileoffset", zt_gfilevirtual_getfileoffset},
        {"zt_filevirtual_getfilesize", zt_gfilevirtual_getfilesize},
        {"zt_filevirtual_findfile", zt_gfilevirtual_findfile},
        {"zt_filevirtual_extract", zt_gfilevirtual_extract},
        {"zt_filevirtual_attach", zt_gfilevirtual_attach},
        {"zt_filevirtual_createopen", zt_gfilevirtual_createopen},
        {"zt_filevirtual_createaddfile", zt_gfilevirtual_createaddfile},
        {"zt_filevirtual_createadddirectory", zt_gfilevirtual_createadddirectory},
        {"zt_filevirtual_createaddpackfile", zt_gfilevirtual_createaddpackfile},
        {"zt_filevirtual_createaddpackdirectory", zt_gfilevirtual_createaddpackdirectory},
        {"zt_filevirtual_createclose", zt_gfilevirtual_createclose},
    };
    // The table mixes functions returning int with functions returning void*, so a wrapper with
    // another result type does not belong in it. The six create entries at its end are implemented
    // outside this file, and removing the builder include would leave their names undeclared.
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
