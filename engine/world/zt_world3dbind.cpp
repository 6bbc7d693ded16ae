// Script bindings of the world module: each reads the world from argument 0 (a null one is
// reported), its further arguments by position, writes out-results back into the script's
// variables and answers an int, a float or a pointer. The script-only functions over flags,
// portals and occluders live here.
#include <cstdint>

#include "engine/core/zt_str.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
using namespace zt_vekbindtemplates;

// Reports name the module's source, as its other files do.
constexpr const char kFile[] = "zt_world3d.cpp";

// Turns script calls on a world into calls of the world functions. The installer at the end gives
// a script class a table of names and functions; each function fetches its arguments by position,
// converts them and forwards them. Simple forwards are template instances in the table, while
// functions written out here add checks, casts, out-results or other default answers. A null world
// ends a call early with a neutral answer. Nothing is remembered between calls, so a call changes
// the world, its records or the script's own variables.
zt_tworld3d* worldargument(int line) { return zt_vek_requiredargument<zt_tworld3d>(0, kFile, line); }
// The world of the template bindings: a null one is reported at this line.
zt_tworld3d* worldrecord() { return worldargument(__LINE__); }

// (world, skin, level of detail) → 0; a null skin is reported too.
template <auto operation>
int withskin()
{
    // The line handed over tells a report which binding was called. In a template all instances
    // share that line, so installing and uninstalling a skin report the same one.
    zt_tworld3d* world = worldargument(__LINE__);
    if (world == nullptr)
        return 0;
    if (auto* skin = zt_vek_requiredargument<zt_tskin>(1, kFile, __LINE__))
        operation(world, skin, i(2));
    return 0;
}

// Flag bits: the "get" form answers 1 while the bit is clear, the "set" form clears it for a
// non-zero argument; the "is" form answers 1 while the bit is set.
template <uint32_t bit>
int getclearflag()
{
    const zt_tworld3d* world = worldargument(__LINE__);
    // With flag 6 and bit 4 the answer is 0, with flag 2 it is 1. A null world answers 0 too, like
    // a set bit.
    return world != nullptr && (world->flag & bit) == 0 ? 1 : 0;
}

// The stored bits say what is switched off, so the script's value is turned round: from flag 6 and
// bit 4, a non-zero argument gives 2 and a zero argument gives 6. Other bits stay as they are.
// zt_world3d_install turns these bits into scene flags, so set them before it runs.
template <uint32_t bit>
int setclearflag()
{
    if (zt_tworld3d* world = worldargument(__LINE__))
        world->flag = i(1) != 0 ? world->flag & ~bit : world->flag | bit;
    return 0;
}

template <uint32_t bit>
int isflag()
{
    const zt_tworld3d* world = worldargument(__LINE__);
    return world != nullptr && (world->flag & bit) != 0 ? 1 : 0;
}

// (world, sector, portal) → the portal record, null when either index is outside.
zt_tworld3dportal* portalargument(int line)
{
    // The caller's line is handed through, so a report points at the binding and not at this
    // helper. Callers get the same null for a missing world and a missing portal.
    zt_tworld3d* world = worldargument(line);
    return world != nullptr ? zt_world3d_getportal(world, i(1), i(2)) : nullptr;
}

// One body serves both names, with the direction fixed at compile time and the other flag bits
// kept. Just this one record changes: buildportals links each sector separately, so a doorway to
// be shut from both sides needs a call for each sector's record.
template <bool locked>
int lock()
{
    if (zt_tworld3dportal* portal = portalargument(__LINE__))
        portal->flag = locked ? portal->flag | ZT_WORLD3D_PORTALLOCKED : portal->flag & ~ZT_WORLD3D_PORTALLOCKED;
    return 0;
}

// (world, sector, k) → the occluder record, null when it does not exist.
zt_tworld3doccluder* occluderargument(int line)
{
    zt_tworld3d* world = worldargument(line);
    return world != nullptr ? zt_world3d_getoccluder(world, i(1), i(2)) : nullptr;
}

// Writes three floats of the occluder (zeros without one) into arguments 3 to 5.
template <float (zt_tworld3doccluder::*field)[3]>
int occludervector()
{
    const zt_tworld3doccluder* occluder = occluderargument(__LINE__);
    const float* v = occluder != nullptr ? occluder->*field : nullptr;
    // The zeros are written even when no occluder was found, so the script's variables do not keep
    // values from an earlier call.
    zt_vek_setargumentfloats(3, {v != nullptr ? v[0] : 0.0f, v != nullptr ? v[1] : 0.0f, v != nullptr ? v[2] : 0.0f});
    return 0;
}

// (world, sector, x, y, z, radius, sx, sy, sz) → the visibility answer.
template <auto visible>
int visibility()
{
    zt_tworld3d* world = worldargument(__LINE__);
    return world != nullptr ? visible(world, i(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8)) : 0;
}

// (world, collision id, start x, y, z, radius, end x, y, z, normal x, y, z) → the contact: the
// end point read from arguments 6 to 8 is written back corrected, the normal into 9 to 11.
template <auto test>
int collision()
{
    zt_tworld3d* world = worldargument(__LINE__);
    if (world == nullptr)
        return 0;
    // The end point goes in and out through these locals. The normal starts at zero, so a test
    // that leaves it alone gives the script a zero normal and no stray values.
    float e[3] = {f(6), f(7), f(8)}, n[3] = {};
    // The function's order differs from the script's: the end and the normal come first, the start
    // and the radius last. The id is cast to unsigned, so a script's -1 arrives as 4294967295.
    const int hit = test(world, static_cast<uint32_t>(i(1)), &e[0], &e[1], &e[2], &n[0], &n[1], &n[2], f(2), f(3), f(4),
                         f(5));
    // Six values from position 6 on fill 6 to 11 in one go. This happens on a miss too, while a
    // null world has returned earlier and leaves the variables untouched.
    zt_vek_setargumentfloats(6, {e[0], e[1], e[2], n[0], n[1], n[2]});
    return hit;
}

int zt_gworld3d_ginstall() { return zt_vek_ginstallbinding(zt_world3d_ginstall, kFile, __LINE__); }

// The three integers come before the three floats here, while getcamera writes its floats first,
// so a script that saves and restores the camera has to reorder the six values.
int zt_gworld3d_setcamera()
{
    if (zt_tworld3d* world = worldargument(__LINE__))
        zt_world3d_setcamera(world, i(1), i(2), i(3), f(4), f(5), f(6));
    return 0;
}

int zt_gworld3d_testsector()
{
    zt_tworld3d* world = worldargument(__LINE__);
    return world != nullptr ? zt_world3d_testsector(world, i(1), f(2), f(3), f(4)) : 0;
}

int zt_gworld3d_issectorlinked()
{
    zt_tworld3d* world = worldargument(__LINE__);
    return world != nullptr ? zt_world3d_issectorlinked(world, i(1), i(2)) : 0;
}

int zt_gworld3d_setparentclass()
{
    // Argument 2 is a function address carried as a plain pointer. The cast checks nothing, so it
    // must belong to a function that takes one void pointer and returns nothing.
    if (zt_tworld3d* world = worldargument(__LINE__))
        zt_world3d_setparentclass(world, p<void>(1), reinterpret_cast<void (*)(void*)>(p<void>(2)));
    return 0;
}

int zt_gworld3d_save()
{
    zt_tworld3d* world = worldargument(__LINE__);
    // The temporary string argument lives until the end of the whole expression, so its text stays
    // valid for the entire save. The writer is cast unchecked, as in setparentclass.
    return world != nullptr
               ? zt_world3d_save(world, text(zt_tvekstringargument(1)), reinterpret_cast<zt_tworld3dwriter>(p<void>(2)))
               : 0;
}

int zt_gworld3d_savechunck()
{
    zt_tworld3d* world = worldargument(__LINE__);
    return world != nullptr ? zt_world3d_savechunck(world, i(1), reinterpret_cast<zt_tworld3dwriter>(p<void>(2))) : 0;
}

int zt_gworld3d_getsectorindex()
{
    zt_tworld3d* world = worldargument(__LINE__);
    if (world == nullptr)
        return 0;
    const auto* sector = zt_vek_requiredargument<zt_tworld3dsector>(1, kFile, __LINE__);
    return sector != nullptr ? zt_world3d_getsectorindex(world, sector) : 0;
}

// The sector forms take a sector record first.
int zt_gworld3d_linksector()
{
    // No world is needed, because the link is kept in the sector record itself. That record is a
    // cell of the world's sector array, which may move when a sector is inserted or deleted, so
    // scripts should fetch the pointer again after either.
    if (auto* sector = zt_vek_requiredargument<zt_tworld3dsector>(0, kFile, __LINE__))
        zt_world3d_linksector(sector, i(1), i(2));
    return 0;
}

int zt_gworld3d_unlinksector()
{
    if (auto* sector = zt_vek_requiredargument<zt_tworld3dsector>(0, kFile, __LINE__))
        zt_world3d_unlinksector(sector, i(1));
    return 0;
}

int zt_gworld3d_setuserptr()
{
    if (zt_tworld3d* world = worldargument(__LINE__))
        zt_world3d_setuserptr(world, p<void>(1));
    return 0;
}

int zt_gworld3d_getuserdata()
{
    // Hands out the size and the world's own pointer, not a copy, so the script must not use it
    // once the data has been freed or replaced. A null world leaves both variables as they were.
    if (zt_tworld3d* world = worldargument(__LINE__)) {
        zt_vek_setargumentint(1, world->userdatasize);
        zt_vek_setargumentvoid(2, world->userdata);
    }
    return 0;
}

int zt_gworld3d_setuserdata()
{
    if (zt_tworld3d* world = worldargument(__LINE__))
        zt_world3d_setuserdata(world, i(1), p<void>(2));
    return 0;
}

// A null world is no error here.
int zt_gworld3d_setname()
{
    if (auto* world = p<zt_tworld3d>(0))
        zt_str_copy(world->name, text(zt_tvekstringargument(1)));
    return 0;
}

int zt_gworld3d_getcamera()
{
    // Arguments 1 to 3 receive the position as floats and 4 to 6 the angles as integers. A null
    // world leaves all six untouched.
    if (const zt_tworld3d* world = worldargument(__LINE__)) {
        zt_vek_setargumentfloats(1, {world->camerapos[0], world->camerapos[1], world->camerapos[2]});
        zt_vek_setargumentints(4, {world->cameraang[0], world->cameraang[1], world->cameraang[2]});
    }
    return 0;
}

int zt_gworld3d_insertmaterial3d()
{
    zt_tworld3d* world = worldargument(__LINE__);
    if (world == nullptr)
        return 0;
    auto* material = zt_vek_requiredargument<zt_tmaterial3d>(1, kFile, __LINE__);
    return material != nullptr ? zt_world3d_insertmaterial3d(world, material) : 0;
}

int zt_gworld3d_getmaterial3dindex()
{
    zt_tworld3d* world = worldargument(__LINE__);
    if (world == nullptr)
        return 0;
    const auto* material = zt_vek_requiredargument<zt_tmaterial3d>(1, kFile, __LINE__);
    return material != nullptr ? zt_world3d_getmaterial3dindex(world, material) : 0;
}

// A sector outside the world writes nothing.
int zt_gworld3d_getsectorlastportalparam()
{
    zt_tworld3d* world = worldargument(__LINE__);
    const zt_tworld3dsector* sector = world != nullptr ? zt_world3d_getindexedsector(world, i(1)) : nullptr;
    // Fills 2 to 4 with the position and 5 with the radius. Unlike the occluder vectors, nothing
    // is zeroed for a missing sector, so a script should set its variables before the call.
    if (sector != nullptr)
        zt_vek_setargumentfloats(
            2, {sector->portalpos[0], sector->portalpos[1], sector->portalpos[2], sector->portalradius});
    return 0;
}

int zt_gworld3d_getnbportal()
{
    zt_tworld3d* world = worldargument(__LINE__);
    return world != nullptr ? zt_world3d_getnbportal(world, i(1)) : 0;
}

// Finds a portal by the name of its object, going through the sector's portals in order, so the
// first of several equal names wins. No match gives -1, since 0 is a valid place in the list.
int zt_gworld3d_getnamedportal()
{
    zt_tworld3d* world = worldargument(__LINE__);
    if (world == nullptr)
        return -1;
    // Held in a local because each round of the loop compares its text; a temporary would be gone
    // after one statement.
    const zt_tvekstringargument name(2);
    for (int32_t k = 0; k < zt_world3d_getnbportal(world, i(1)); k++) {
        const zt_tobj3d* obj = zt_world3d_getportalname(world, i(1), k);
        // A portal whose object is missing is passed over but still counts in k, so the answer
        // fits the other functions that take a portal index.
        if (obj != nullptr && zt_str_cmpcase(obj->name, text(name)) == 0)
            return k;
    }
    return -1;
}

// -1 for a portal outside the sector or a sector outside the world.
int zt_gworld3d_getportallink()
{
    const zt_tworld3dportal* portal = portalargument(__LINE__);
    return portal != nullptr ? portal->sector : -1;
}

int zt_gworld3d_isportallocked()
{
    const zt_tworld3dportal* portal = portalargument(__LINE__);
    // A missing portal answers 0, just like an unlocked one; getportallink tells the two apart
    // with its -1.
    return portal != nullptr && (portal->flag & ZT_WORLD3D_PORTALLOCKED) != 0 ? 1 : 0;
}

int zt_gworld3d_getnboccluder()
{
    zt_tworld3d* world = worldargument(__LINE__);
    return world != nullptr ? zt_world3d_getnboccluder(world, i(1)) : 0;
}

int zt_gworld3d_getoccludertype()
{
    const zt_tworld3doccluder* occluder = occluderargument(__LINE__);
    // 0 is also the type buildoccluders leaves for a sphere occluder, so a script should compare
    // its index with getnboccluder first.
    return occluder != nullptr ? occluder->type : 0;
}

float zt_gworld3d_getoccluderradius()
{
    const zt_tworld3doccluder* occluder = occluderargument(__LINE__);
    return occluder != nullptr ? occluder->radius : 0.0f;
}

void* zt_gworld3d_new() { return zt_world3d_new(text(zt_tvekstringargument(0))); }

void* zt_gworld3d_load()
{
    return zt_world3d_load(text(zt_tvekstringargument(0)), reinterpret_cast<zt_tworld3dreader>(p<void>(1)));
}

// Three integers take positions 0 to 2, which puts the reader at 3, while load has it at 1.
void* zt_gworld3d_loadchunck()
{
    return zt_world3d_loadchunck(i(0), i(1), i(2), reinterpret_cast<zt_tworld3dreader>(p<void>(3)));
}

void* zt_gworld3d_createemptyworld3d() { return zt_world3d_createemptyworld3d(); }

void* zt_gworld3d_getindexedsector()
{
    zt_tworld3d* world = worldargument(__LINE__);
    return world != nullptr ? zt_world3d_getindexedsector(world, i(1)) : nullptr;
}

void* zt_gworld3d_getnamedsector()
{
    zt_tworld3d* world = worldargument(__LINE__);
    return world != nullptr ? zt_world3d_getnamedsector(world, text(zt_tvekstringargument(1))) : nullptr;
}

void* zt_gworld3d_getsectorscn3d()
{
    auto* sector = zt_vek_requiredargument<zt_tworld3dsector>(0, kFile, __LINE__);
    return sector != nullptr ? zt_world3d_getsectorscn3d(sector) : nullptr;
}

void* zt_gworld3d_build()
{
    // zt_world3d_build takes the scene over and frees it, even when no world could be made, so the
    // script must drop its pointer after the call.
    auto* scene = zt_vek_requiredargument<zt_tscn3d>(1, kFile, __LINE__);
    return scene != nullptr ? zt_world3d_build(text(zt_tvekstringargument(0)), scene) : nullptr;
}

void* zt_gworld3d_getindexedmaterial3d()
{
    zt_tworld3d* world = worldargument(__LINE__);
    return world != nullptr ? zt_world3d_getindexedmaterial3d(world, i(1)) : nullptr;
}

void* zt_gworld3d_getnamedmaterial3d()
{
    zt_tworld3d* world = worldargument(__LINE__);
    return world != nullptr ? zt_world3d_getnamedmaterial3d(world, text(zt_tvekstringargument(1))) : nullptr;
}

// Answers the portal's object record and not a string; getnamedportal reads the name field of that
// same record.
void* zt_gworld3d_getportalname()
{
    zt_tworld3d* world = worldargument(__LINE__);
    return world != nullptr ? zt_world3d_getportalname(world, i(1), i(2)) : nullptr;
}
} // namespace

// Registers the bindings with a script class. A new world function needs a wrapper or template
// instance and a row here, and the string in the row is what scripts call. Rows built with act
// list one reader for each argument after the world, in order: the three i and four f of addomni
// read the colour from 1 to 3, then the position and radius from 4 to 7.
int zt_world3d_ginstall(zt_tvek* vekclass)
{
    // Static, so the table outlives this call and pointers into it stay valid.
    static const zt_tvekbinding bindings[] = {
        // int results.
        {"zt_world3d_ginstall", zt_gworld3d_ginstall},
        {"zt_world3d_setparentclass", zt_gworld3d_setparentclass},
        {"zt_world3d_save", zt_gworld3d_save},
        {"zt_world3d_savechunck", zt_gworld3d_savechunck},
        {"zt_world3d_free", act<worldrecord, zt_world3d_free>},
        {"zt_world3d_insertoctree", act<worldrecord, zt_world3d_insertoctree>},
        {"zt_world3d_deleteoctree", act<worldrecord, zt_world3d_deleteoctree>},
        {"zt_world3d_generategeom", act<worldrecord, zt_world3d_generategeom, i>},
        {"zt_world3d_updatescn3d", act<worldrecord, zt_world3d_updatescn3d, p<zt_tscn3d>>},
        {"zt_world3d_freescn3d", act<worldrecord, zt_world3d_freescn3d, p<zt_tscn3d>>},
        {"zt_world3d_insertsector", act<worldrecord, zt_world3d_insertsector, p<zt_tscn3d>>},
        {"zt_world3d_deletesector", act<worldrecord, zt_world3d_deletesector, i>},
        {"zt_world3d_getnbsector", answer<worldrecord, zt_world3d_getnbsector>},
        {"zt_world3d_getsectorindex", zt_gworld3d_getsectorindex},
        {"zt_world3d_linksector", zt_gworld3d_linksector},
        {"zt_world3d_unlinksector", zt_gworld3d_unlinksector},
        {"zt_world3d_testsector", zt_gworld3d_testsector},
        {"zt_world3d_getcurrentsector", answer<worldrecord, zt_world3d_getcurrentsector>},
        {"zt_world3d_issectorrendered", answer<worldrecord, zt_world3d_issectorrendered, i>},
        {"zt_world3d_issectorlinked", zt_gworld3d_issectorlinked},
        {"zt_world3d_issphereboxvisible", visibility<zt_world3d_issphereboxvisible>},
        {"zt_world3d_issphereboxsectorvisible", visibility<zt_world3d_issphereboxsectorvisible>},
        {"zt_world3d_issphereboxoccludervisible", visibility<zt_world3d_issphereboxoccludervisible>},
        {"zt_world3d_check", act<worldrecord, zt_world3d_check>},
        {"zt_world3d_getflagstaticgeom", getclearflag<ZT_WORLD3D_NOSTATICGEOM>},
        {"zt_world3d_setflagstaticgeom", setclearflag<ZT_WORLD3D_NOSTATICGEOM>},
        {"zt_world3d_getflagdynamicgeom", getclearflag<ZT_WORLD3D_NODYNAMICGEOM>},
        {"zt_world3d_setflagdynamicgeom", setclearflag<ZT_WORLD3D_NODYNAMICGEOM>},
        {"zt_world3d_install", act<worldrecord, zt_world3d_install>},
        {"zt_world3d_uninstall", act<worldrecord, zt_world3d_uninstall>},
        {"zt_world3d_sortmaterial3d", act<worldrecord, zt_world3d_sortmaterial3d>},
        {"zt_world3d_installmaterial3d", act<worldrecord, zt_world3d_installmaterial3d>},
        {"zt_world3d_uninstallmaterial3d", act<worldrecord, zt_world3d_uninstallmaterial3d>},
        {"zt_world3d_ismaterial3dinstalled", isflag<ZT_WORLD3D_MATERIALINSTALLED>},
        {"zt_world3d_isinstalled", isflag<ZT_WORLD3D_INSTALLED>},
        {"zt_world3d_installskin", withskin<zt_world3d_installskin>},
        {"zt_world3d_uninstallskin", withskin<zt_world3d_uninstallskin>},
        {"zt_world3d_startdisplay", act<worldrecord, zt_world3d_startdisplay, i>},
        {"zt_world3d_enddisplay", act<worldrecord, zt_world3d_enddisplay, i>},
        {"zt_world3d_addambient", act<worldrecord, zt_world3d_addambient, i, i, i, f, f, f, f>},
        {"zt_world3d_addomni", act<worldrecord, zt_world3d_addomni, i, i, i, f, f, f, f>},
        {"zt_world3d_printstatus", act<worldrecord, zt_world3d_printstatus>},
        {"zt_world3d_testcol3dcylinder", collision<zt_world3d_testcol3dcylinder>},
        {"zt_world3d_testcol3dsphere", collision<zt_world3d_testcol3dsphere>},
        {"zt_world3d_setuserptr", zt_gworld3d_setuserptr},
        {"zt_world3d_getuserdata", zt_gworld3d_getuserdata},
        {"zt_world3d_setuserdata", zt_gworld3d_setuserdata},
        {"zt_world3d_freeuserdata", act<worldrecord, zt_world3d_freeuserdata>},
        {"zt_world3d_setname", zt_gworld3d_setname},
        {"zt_world3d_getcamera", zt_gworld3d_getcamera},
        {"zt_world3d_setcamera", zt_gworld3d_setcamera},
        {"zt_world3d_insertmaterial3d", zt_gworld3d_insertmaterial3d},
        {"zt_world3d_getnbmaterial3d", answer<worldrecord, zt_world3d_getnbmaterial3d>},
        {"zt_world3d_getmaterial3dindex", zt_gworld3d_getmaterial3dindex},
        {"zt_world3d_getsectorlastportalparam", zt_gworld3d_getsectorlastportalparam},
        {"zt_world3d_getnbportal", zt_gworld3d_getnbportal},
        {"zt_world3d_getnamedportal", zt_gworld3d_getnamedportal},
        {"zt_world3d_getportallink", zt_gworld3d_getportallink},
        {"zt_world3d_lockportal", lock<true>},
        {"zt_world3d_unlockportal", lock<false>},
        {"zt_world3d_isportallocked", zt_gworld3d_isportallocked},
        {"zt_world3d_getnboccluder", zt_gworld3d_getnboccluder},
        {"zt_world3d_getoccludertype", zt_gworld3d_getoccludertype},
        {"zt_world3d_getoccluderpos", occludervector<&zt_tworld3doccluder::pos>},
        {"zt_world3d_getoccludersize", occludervector<&zt_tworld3doccluder::size>},
        // Pointer results.
        {"zt_world3d_getparentclass", pointer<worldrecord, zt_world3d_getparentclass>},
        {"zt_world3d_new", zt_gworld3d_new},
        {"zt_world3d_load", zt_gworld3d_load},
        {"zt_world3d_loadchunck", zt_gworld3d_loadchunck},
        {"zt_world3d_createemptyworld3d", zt_gworld3d_createemptyworld3d},
        {"zt_world3d_getindexedsector", zt_gworld3d_getindexedsector},
        {"zt_world3d_getnamedsector", zt_gworld3d_getnamedsector},
        {"zt_world3d_getsectorscn3d", zt_gworld3d_getsectorscn3d},
        {"zt_world3d_build", zt_gworld3d_build},
        {"zt_world3d_converttoscn3d", pointer<worldrecord, zt_world3d_converttoscn3d>},
        {"zt_world3d_getuserptr", pointer<worldrecord, zt_world3d_getuserptr>},
        {"zt_world3d_getname", pointer<worldrecord, zt_world3d_getname>},
        {"zt_world3d_getmatrix", pointer<worldrecord, zt_world3d_getmatrix>},
        {"zt_world3d_getindexedmaterial3d", zt_gworld3d_getindexedmaterial3d},
        {"zt_world3d_getnamedmaterial3d", zt_gworld3d_getnamedmaterial3d},
        {"zt_world3d_getportalname", zt_gworld3d_getportalname},
        // Float results.
        {"zt_world3d_getoccluderradius", zt_gworld3d_getoccluderradius},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
