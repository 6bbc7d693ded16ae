// Script bindings of paths: each reads the path from argument 0 (a null one is reported, except
// where a binding says otherwise), its further arguments by position, writes out-results back
// into the script's variables and answers an int, a float or a pointer.
#include "engine/core/zt_array.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"
#include "engine/world/zt_path.hpp"

namespace {
using namespace zt_vekbindtemplates;

// Reports name the module's source, as its other file does.
constexpr const char kFile[] = "zt_path.cpp";

zt_tpath* pathargument(int line) { return zt_vek_requiredargument<zt_tpath>(0, kFile, line); }
// The path of the template bindings: a null one is reported at this line.
zt_tpath* pathrecord() { return pathargument(__LINE__); }

int zt_gpath_ginstall() { return zt_vek_ginstallbinding(zt_path_ginstall, kFile, __LINE__); }

int zt_gpath_setparentclass()
{
    if (zt_tpath* path = pathargument(__LINE__))
        zt_path_setparentclass(path, zt_vek_argumentvoid(1), reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    return 0;
}

// A null path saves nothing and is not reported.
// A null path writes nothing.
int zt_gpath_save()
{
    zt_tpath* path = zt_vek_argumentpointer<zt_tpath>(0);
    return path != nullptr ? zt_path_save(path, text(zt_tvekstringargument(1))) : 0;
}

// A null path writes an empty chunk.
int zt_gpath_savechunck()
{
    zt_path_savechunck(zt_vek_argumentpointer<zt_tpath>(0), i(1));
    return 0;
}

// Frees the key array, leaving no keys.
void deleteall(zt_tpath* path) { zt_array_free(&path->nbkey, &path->key, kFile, __LINE__); }

int zt_gpath_setname()
{
    if (zt_tpath* path = pathargument(__LINE__))
        zt_path_setname(path, text(zt_tvekstringargument(1)));
    return 0;
}

int zt_gpath_importscn3d()
{
    if (zt_tpath* path = pathargument(__LINE__))
        zt_path_importscn3d(path, zt_vek_argumentpointer<const zt_tscn3d>(1));
    return 0;
}

int zt_gpath_move()
{
    if (zt_tpath* path = pathargument(__LINE__))
        zt_path_move(path, f(1), f(2), f(3));
    return 0;
}

// (path, index, &x, &y, &z, &angle x, &angle y, &angle z).
int zt_gpath_getkey()
{
    zt_tpath* path = pathargument(__LINE__);
    if (path == nullptr)
        return 0;
    float x, y, z;
    int32_t ax, ay, az;
    zt_path_getkey(path, i(1), &x, &y, &z, &ax, &ay, &az);
    zt_vek_setargumentfloats(2, {x, y, z});
    zt_vek_setargumentints(5, {ax, ay, az});
    return 0;
}

// (path, index, x, y, z, angle x, angle y, angle z).
int zt_gpath_setkey()
{
    if (zt_tpath* path = pathargument(__LINE__))
        zt_path_setkey(path, i(1), f(2), f(3), f(4), i(5), i(6), i(7));
    return 0;
}

// (path, &x, &y, &z, &angle x, &angle y, &angle z): nothing written for a path without keys.
int zt_gpath_getcurrentkey()
{
    zt_tpath* path = pathargument(__LINE__);
    if (path == nullptr || zt_path_getnbkey(path) <= 0)
        return 0;
    float x, y, z;
    int32_t ax, ay, az;
    zt_path_getcurrentkey(path, &x, &y, &z, &ax, &ay, &az);
    zt_vek_setargumentfloats(1, {x, y, z});
    zt_vek_setargumentints(4, {ax, ay, az});
    return 0;
}

int zt_gpath_tessellate()
{
    if (zt_tpath* path = pathargument(__LINE__))
        zt_path_tessellate(path, f(1));
    return 0;
}

// (path, world, a float not used, collision id).
int zt_gpath_recaletofloor()
{
    if (zt_tpath* path = pathargument(__LINE__))
        zt_path_recaletofloor(path, zt_vek_argumentpointer<zt_tworld3d>(1), u(3));
    return 0;
}

void* zt_gpath_getparentclass()
{
    zt_tpath* path = pathargument(__LINE__);
    return path != nullptr ? zt_path_getparentclass(path) : nullptr;
}

void* zt_gpath_new() { return zt_path_new(); }
void* zt_gpath_load() { return zt_path_load(text(zt_tvekstringargument(0))); }
void* zt_gpath_loadchunck() { return zt_path_loadchunck(i(0), i(1), i(2)); }

void* zt_gpath_copy()
{
    zt_tpath* path = pathargument(__LINE__);
    return path != nullptr ? zt_path_copy(path) : nullptr;
}

// (path, x, y, z, segment) → the distance; the nearest point and its segment written back.
float zt_gpath_getdistancefrompoint()
{
    zt_tpath* path = pathargument(__LINE__);
    if (path == nullptr)
        return 0.0f;
    float x = f(1), y = f(2), z = f(3);
    int32_t segment = 0;
    const float d = zt_path_getdistancefrompoint(path, &x, &y, &z, &segment);
    zt_vek_setargumentfloats(1, {x, y, z});
    zt_vek_setargumentint(4, segment);
    return d;
}
} // namespace

int zt_path_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_path_ginstall", zt_gpath_ginstall},
        {"zt_path_setparentclass", zt_gpath_setparentclass},
        {"zt_path_save", zt_gpath_save},
        {"zt_path_savechunck", zt_gpath_savechunck},
        {"zt_path_free", act<pathrecord, zt_path_free>},
        {"zt_path_deleteall", act<pathrecord, deleteall>},
        {"zt_path_setname", zt_gpath_setname},
        {"zt_path_importscn3d", zt_gpath_importscn3d},
        {"zt_path_move", zt_gpath_move},
        {"zt_path_getnbkey", answer<pathrecord, zt_path_getnbkey>},
        {"zt_path_insertkey", act<pathrecord, zt_path_insertkey, i>},
        {"zt_path_deletekey", act<pathrecord, zt_path_deletekey, i>},
        {"zt_path_getanimationspeed", answer<pathrecord, zt_path_getanimationspeed>},
        {"zt_path_setanimationspeed", act<pathrecord, zt_path_setanimationspeed, u>},
        {"zt_path_getmaxcount", answer<pathrecord, zt_path_getmaxcount, i>},
        {"zt_path_getcount", answer<pathrecord, zt_path_getcount>},
        {"zt_path_setcount", act<pathrecord, zt_path_setcount, u>},
        {"zt_path_getkey", zt_gpath_getkey},
        {"zt_path_setkey", zt_gpath_setkey},
        {"zt_path_getcurrentkey", zt_gpath_getcurrentkey},
        {"zt_path_tessellate", zt_gpath_tessellate},
        {"zt_path_recaletofloor", zt_gpath_recaletofloor},
        {"zt_path_getparentclass", zt_gpath_getparentclass},
        {"zt_path_new", zt_gpath_new},
        {"zt_path_load", zt_gpath_load},
        {"zt_path_loadchunck", zt_gpath_loadchunck},
        {"zt_path_copy", zt_gpath_copy},
        {"zt_path_getname", pointer<pathrecord, zt_path_getname>},
        {"zt_path_getdistancefrompoint", zt_gpath_getdistancefrompoint},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
