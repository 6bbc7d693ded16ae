// Script bindings of the ground generator: its state, its files and its window.
#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

// Name given, with a line number, to the install and argument helpers. It differs from this file's
// own name, so a message built from it points elsewhere.
constexpr const char kFile[] = "zt_groundgenerator.cpp";

// The operations without arguments answer 0.
template <void (*operation)()>
int noresult()
{
    // The operation is a template argument, so every instantiation is a plain function without
    // parameters, the shape the binding table takes.
    operation();
    return 0;
}

// A picture argument handed to a setter, null allowed.
template <void (*set)(zt_tbitmap*)>
int setter()
{
    set(zt_vek_argumentpointer<zt_tbitmap>(0));
    // The answer is 0 even when the setter stored nothing, as for a ground picture given before a
    // height map; the matching getter shows what the slot holds.
    return 0;
}

// A picture argument handed to a setter; a null one is an argument error.
template <void (*set)(zt_tbitmap*), int line>
int requiredsetter()
{
    // The line is that of the table row naming the setter. On null the setter is not called, so
    // the slot keeps its picture.
    if (auto* bitmap = zt_vek_requiredargument<zt_tbitmap>(0, kFile, line))
        set(bitmap);
    return 0;
}

// Hands out the state's own picture, not a copy: it stays owned by the state, and is null for an
// empty slot.
template <zt_tbitmap* zt_tgroundgenerator::*picture>
void* getter()
{
    return ptr_tgroundgenerator->*picture;
}

int zt_ggroundgenerator_ginstall() { return zt_vek_ginstallbinding(zt_groundgenerator_ginstall, kFile, __LINE__); }

int zt_ggroundgenerator_load()
{
    // The argument object owns the access to the text, so it is kept in a local until the load has
    // returned.
    zt_tvekstringargument name(0);
    zt_groundgenerator_load(name.text);
    return 0;
}

int zt_ggroundgenerator_save()
{
    zt_tvekstringargument name(0);
    // Passes on 0 when written and -1 when not.
    return zt_groundgenerator_save(name.text);
}

int zt_ggroundgenerator_loadchunck()
{
    // Argument order is handle, limit, offset.
    zt_groundgenerator_loadchunck(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_ggroundgenerator_savechunck()
{
    zt_groundgenerator_savechunck(zt_vek_argumentint(0));
    return 0;
}

// The script becomes owner of the scene. A null answer means there was no height map, and the
// other pictures are then gone too.
void* zt_ggroundgenerator_generatescn3d() { return zt_groundgenerator_generatescn3d(); }

} // namespace

int zt_groundgenerator_ginstall(zt_tvek* vekclass)
{
    // Rows mix functions answering int with functions answering a pointer.
    static const zt_tvekbinding bindings[] = {
        {"zt_groundgenerator_ginstall", zt_ggroundgenerator_ginstall},
        {"zt_groundgenerator_install", noresult<zt_groundgenerator_install>},
        {"zt_groundgenerator_uninstall", noresult<zt_groundgenerator_uninstall>},
        {"zt_groundgenerator_load", zt_ggroundgenerator_load},
        {"zt_groundgenerator_loadchunck", zt_ggroundgenerator_loadchunck},
        {"zt_groundgenerator_save", zt_ggroundgenerator_save},
        {"zt_groundgenerator_savechunck", zt_ggroundgenerator_savechunck},
        {"zt_groundgenerator_launch", noresult<zt_groundgenerator_launch>},
        {"zt_groundgenerator_free", noresult<zt_groundgenerator_free>},
        {"zt_groundgenerator_setbitmapheight", setter<zt_groundgenerator_setbitmapheight>},
        {"zt_groundgenerator_setbitmapground", setter<zt_groundgenerator_setbitmapground>},
        {"zt_groundgenerator_setbitmapheightceiling",
         requiredsetter<zt_groundgenerator_setbitmapheightceiling, __LINE__>},
        {"zt_groundgenerator_setbitmapgroundceiling",
         requiredsetter<zt_groundgenerator_setbitmapgroundceiling, __LINE__>},
        {"zt_groundgenerator_generatescn3d", zt_ggroundgenerator_generatescn3d},
        {"zt_groundgenerator_getbitmapheight", getter<&zt_tgroundgenerator::height>},
        {"zt_groundgenerator_getbitmapground", getter<&zt_tgroundgenerator::ground>},
        {"zt_groundgenerator_getbitmapheightceiling", getter<&zt_tgroundgenerator::heightceiling>},
        {"zt_groundgenerator_getbitmapgroundceiling", getter<&zt_tgroundgenerator::groundceiling>},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
