// Script bindings of the scene module: each reads the scene from argument 0 (a null one is
// reported), its further arguments by position, writes out-results back into the script's
// variables and answers an int or a pointer. The mappings of a whole scene and the handle class
// live here as well.
#include <initializer_list>

#include "engine/core/zt_mem.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/scene3d/zt_scn3dcol3d.hpp"
#include "engine/scene3d/zt_scn3dfile.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {
using namespace zt_vekbindtemplates;

// Reports name the module's source, as its other files do.
constexpr const char kFile[] = "zt_scn3d.cpp";

// The caller passes its own __LINE__, so the report of a null scene names the binding that asked.
// A null answer is the sign for the binding to leave the engine alone and return 0 or a null
// pointer.
zt_tscn3d* sceneargument(int line) { return zt_vek_requiredargument<zt_tscn3d>(0, kFile, line); }
// The scene of the template bindings: a null one is reported at this line.
zt_tscn3d* scenerecord() { return sceneargument(__LINE__); }

// (scene, text) → 0.
template <auto set>
int storetext()
{
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        set(scene, text(zt_tvekstringargument(1)));
    return 0;
}

int zt_gscn3d_ginstall() { return zt_vek_ginstallbinding(zt_scn3d_ginstall, kFile, __LINE__); }

int zt_gscn3d_setparentclass()
{
    // Argument 2 is the address of a function taking a void pointer, carried through the script as
    // a plain pointer. Nothing here can check its type, so another kind of address would be taken
    // as if it fitted. The handle class at the end registers the same pair: itself and its
    // deleter.
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_setparentclass(scene, zt_vek_argumentvoid(1),
                                reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    return 0;
}

void* zt_gscn3d_new() { return zt_scn3d_new(); }
// There is no scene yet, so the file name sits at argument 0 rather than 1.
void* zt_gscn3d_load() { return zt_scn3d_load(text(zt_tvekstringargument(0))); }
void* zt_gscn3d_loadchunck() { return zt_scn3d_loadchunck(i(0), i(1), i(2)); }

// The writers' answers: 0 written, -1 not (0 for a null scene, reported).
template <auto write>
int writer()
{
    // Shared by zt_scn3d_save and zt_scn3d_exportanim, which agree on (scene, file name) and on
    // the answer. A null scene thus gives the same 0 as a finished write, and the report is what
    // tells them apart.
    zt_tscn3d* scene = sceneargument(__LINE__);
    return scene != nullptr ? write(scene, text(zt_tvekstringargument(1))) : 0;
}

int zt_gscn3d_save() { return writer<zt_scn3d_save>(); }

// The chunk writer has no result of its own.
int zt_gscn3d_savechunck()
{
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_savechunck(scene, i(1));
    return 0;
}

void* zt_gscn3d_getindexedobj3d()
{
    // The answer points into the scene's own object array, so a script must not hold on to it
    // across calls that insert or delete objects.
    zt_tscn3d* scene = sceneargument(__LINE__);
    return scene != nullptr ? zt_scn3d_getindexedobj3d(scene, i(1)) : nullptr;
}

void* zt_gscn3d_getnamedobj3d()
{
    zt_tscn3d* scene = sceneargument(__LINE__);
    return scene != nullptr ? zt_scn3d_getnamedobj3d(scene, text(zt_tvekstringargument(1))) : nullptr;
}

int zt_gscn3d_getobj3dindex()
{
    // The scene is tested before argument 1 is read, so a null scene causes one report, not two.
    // The 0 given for a missing scene or object is not a search result.
    zt_tscn3d* scene = sceneargument(__LINE__);
    if (scene == nullptr)
        return 0;
    const auto* obj = static_cast<const zt_tobj3d*>(zt_vek_requiredargument(1, kFile, __LINE__));
    return obj != nullptr ? zt_scn3d_getobj3dindex(scene, obj) : 0;
}

int zt_gscn3d_mergescn3d()
{
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_mergescn3d(scene, p<const zt_tscn3d>(1));
    return 0;
}

int zt_gscn3d_explodeobj3d()
{
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_explodeobj3d(scene, i(1), f(2));
    return 0;
}

// The baked colours: added ints, multiplied by float factors; the dst names reach them too.
int zt_gscn3d_addambient()
{
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_addambient(scene, i(1), i(2), i(3));
    return 0;
}

int zt_gscn3d_mulambient()
{
    // Same channels as above but read as floats, since a factor such as 0.5 would be lost as an
    // int.
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_mulambient(scene, f(1), f(2), f(3));
    return 0;
}

// (scene, octree, camera x, y, z, camera matrix, red, green, blue, light x, y, z, radius).
int zt_gscn3d_addomnistatic()
{
    // The engine function wants the colour first, then the camera position, then the light, so the
    // reads run 6 to 8, 2 to 4 and 9 to 12. An argument added in the middle of the script's list
    // shifts these numbers.
    zt_tscn3d* scene = sceneargument(__LINE__);
    return scene != nullptr ? zt_scn3d_addomnistatic(scene, p<zt_toctree>(1), p<const zt_teng3dmatrix>(5), i(6), i(7),
                                                     i(8), f(2), f(3), f(4), f(9), f(10), f(11), f(12))
                            : 0;
}

// (scene, reference x, y, z, red, green, blue, light x, y, z, radius).
int zt_gscn3d_addparallelomnidst()
{
    // Here too the colour, arguments 4 to 6, goes before the reference position, arguments 1 to 3;
    // the light position and radius follow at 7 to 10.
    zt_tscn3d* scene = sceneargument(__LINE__);
    return scene != nullptr
               ? zt_scn3d_addparallelomnidst(scene, i(4), i(5), i(6), f(1), f(2), f(3), f(7), f(8), f(9), f(10))
               : 0;
}

int zt_gscn3d_addomniraytrace()
{
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_addomniraytrace(scene, i(1), i(2), i(3), f(4), f(5), f(6), f(7));
    return 0;
}

// (scene, passes, radius factor, energy, ray-trace flag).
int zt_gscn3d_addradiosity()
{
    // The flag is the script's last argument, but the engine takes it right after the passes,
    // ahead of both floats.
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_addradiosity(scene, i(1), i(4), f(2), f(3));
    return 0;
}

int zt_gscn3d_getenvlightcolor()
{
    const zt_tscn3d* scene = sceneargument(__LINE__);
    // The colour goes back into the script's variables at 1, 2 and 3; the 0 returned carries
    // nothing. With a null scene the variables keep their values.
    if (scene != nullptr)
        zt_vek_setargumentfloats(1, {scene->envlightcolor[0], scene->envlightcolor[1], scene->envlightcolor[2]});
    return 0;
}

int zt_gscn3d_setenvlightcolor()
{
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_setenvlightcolor(scene, f(1), f(2), f(3));
    return 0;
}

int zt_gscn3d_scale()
{
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_scale(scene, f(1));
    return 0;
}

int zt_gscn3d_insertcameraanimarray()
{
    // The count in argument 2 has to match the keys behind the pointer in argument 3, which cannot
    // be checked from here. A null pointer, a count of 0 or an index beyond the end of the track
    // inserts nothing.
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_insertcameraanimarray(scene, i(1), i(2), p<const zt_teng3dquatern>(3));
    return 0;
}

// Position before angles in the script's arguments; the engine function takes the angles first.
int zt_gscn3d_insertcameraanimangle()
{
    // A script's (scene, 4, 10, 20, 30, 0, 2048, 0) becomes index 4, angles 0, 2048, 0 and
    // position 10, 20, 30. Getting the two triples the wrong way round would still compile, as
    // ints and floats convert into each other.
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_insertcameraanimangle(scene, i(1), i(5), i(6), i(7), f(2), f(3), f(4));
    return 0;
}

int zt_gscn3d_getcameraanimangle()
{
    const zt_tscn3d* scene = sceneargument(__LINE__);
    if (scene == nullptr)
        return 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int32_t ax = 0, ay = 0, az = 0;
    zt_scn3d_getcameraanimangle(scene, i(1), &x, &y, &z, &ax, &ay, &az);
    // Results go back to the positions that zt_scn3d_insertcameraanimangle reads, x, y, z at 2 to
    // 4 and the angles at 5 to 7, so a script can fetch a key and insert it elsewhere with the
    // same variables. An index outside the track yields six zeros.
    zt_vek_setargumentfloats(2, {x, y, z});
    zt_vek_setargumentints(5, {ax, ay, az});
    return 0;
}

int zt_gscn3d_setcamera()
{
    // Again the script gives the position first, at 1 to 3, and the angles at 4 to 6, swapped for
    // the engine. Angles outside 0..8191 are wrapped by zt_scn3d_setcamera.
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_setcamera(scene, i(4), i(5), i(6), f(1), f(2), f(3));
    return 0;
}

int zt_gscn3d_getcamera()
{
    // The position alone is read back: zt_scn3d_setcamera turns the angles into a matrix and does
    // not store them in the scene.
    const zt_tscn3d* scene = sceneargument(__LINE__);
    if (scene == nullptr)
        return 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    zt_scn3d_getcamera(scene, &x, &y, &z);
    zt_vek_setargumentfloats(1, {x, y, z});
    return 0;
}

int zt_gscn3d_addcount()
{
    // The step may be negative: the cast and the unsigned addition wrap modulo 2^32, so 10 plus -3
    // gives 7. Going one below 0 lands on 4294967295.
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_setcount(scene, zt_scn3d_getcount(scene) + static_cast<uint32_t>(i(1)));
    return 0;
}

int zt_gscn3d_insertobj3d()
{
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_insertobj3d(scene, text(zt_tvekstringargument(1)), f(2), f(3), f(4));
    return 0;
}

int zt_gscn3d_insertobj3dsimpleface()
{
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_insertobj3dsimpleface(scene, i(1), i(2), i(3), i(4), i(5), i(6), i(7), i(8), i(9), i(10));
    return 0;
}

// (scene, smoothing group, object, channel count, effect channel, the four-slot arrays of
// materials, alphas, reds, greens, blues and render modes, two-sided flag); every array is
// needed.
int zt_gscn3d_insertobj3dface()
{
    zt_tscn3d* scene = sceneargument(__LINE__);
    if (scene == nullptr)
        return 0;
    // The pointers are collected before the scene is touched, so a missing array leaves no
    // half-made face behind. The loop reads arguments 5 to 10 in the order listed above, and the
    // call below relies on that order.
    const int32_t* arrays[6] = {};
    for (int k = 0; k < 6; k++) {
        arrays[k] = static_cast<const int32_t*>(zt_vek_requiredargument(5 + k, kFile, __LINE__));
        if (arrays[k] == nullptr)
            return 0;
    }
    // The smoothing group moves from argument 1 in the script to a place behind object, channel
    // count and effect channel in the engine's list.
    zt_scn3d_insertobj3dface(scene, i(2), i(3), i(4), i(1), arrays[0], arrays[1], arrays[2], arrays[3], arrays[4],
                             arrays[5], i(11));
    return 0;
}

int zt_gscn3d_calculatebox()
{
    const zt_tscn3d* scene = sceneargument(__LINE__);
    if (scene == nullptr)
        return 0;
    // The limits come back in pairs by axis, not as two corners: arguments 1 and 2 get the
    // smallest and largest x, 3 and 4 those of y, 5 and 6 those of z.
    float minx = 0.0f, maxx = 0.0f, miny = 0.0f, maxy = 0.0f, minz = 0.0f, maxz = 0.0f;
    zt_scn3d_calculatebox(scene, &minx, &maxx, &miny, &maxy, &minz, &maxz);
    zt_vek_setargumentfloats(1, {minx, maxx, miny, maxy, minz, maxz});
    return 0;
}

int zt_gscn3d_calculatesphere()
{
    const zt_tscn3d* scene = sceneargument(__LINE__);
    if (scene == nullptr)
        return 0;
    float x = 0.0f, y = 0.0f, z = 0.0f, radius = 0.0f;
    zt_scn3d_calculatesphere(scene, &x, &y, &z, &radius);
    zt_vek_setargumentfloats(1, {x, y, z, radius});
    return 0;
}

// (scene, name, x, y, z, half sizes x, y, z, material, render mode, alpha, red, green, blue).
int zt_gscn3d_createbox()
{
    // The six ints at 8 to 13 go to the engine ahead of the six floats at 2 to 7, so the numbers
    // here must follow both lists when either changes.
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_createbox(scene, text(zt_tvekstringargument(1)), i(8), i(9), i(10), i(11), i(12), i(13), f(2), f(3),
                           f(4), f(5), f(6), f(7));
    return 0;
}

// (scene, name, x, y, z, radius, segments, material, render mode, alpha, red, green, blue).
int zt_gscn3d_createsphere()
{
    // One radius at 5 stands where the box has three half sizes, so the ints start at 6, with the
    // segment count, instead of 8.
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_createsphere(scene, text(zt_tvekstringargument(1)), i(6), i(7), i(8), i(9), i(10), i(11), i(12), f(2),
                              f(3), f(4), f(5));
    return 0;
}

void* zt_gscn3d_copy()
{
    // The copy is a separate scene that whoever asked for it has to free, as zt_scn3d_exportanim
    // does with zt_scn3d_free.
    const zt_tscn3d* scene = sceneargument(__LINE__);
    return scene != nullptr ? zt_scn3d_copy(scene) : nullptr;
}

void* zt_gscn3d_getfield()
{
    const zt_tscn3d* scene = sceneargument(__LINE__);
    return scene != nullptr ? scene->field : nullptr;
}

int zt_gscn3d_setfield()
{
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_setfield(scene, p<zt_tfield>(1));
    return 0;
}

int zt_gscn3d_setgeom()
{
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_setgeom(scene, p<zt_tgeom>(1));
    return 0;
}

// The scene takes the picture, even when it is null itself: the engine function frees it then.
int zt_gscn3d_insertmaterial3d()
{
    // This binding goes on after a null scene has been reported, because returning early would
    // leave the picture without an owner. Without a picture there is nothing to hand over and the
    // answer is 0.
    zt_tscn3d* scene = sceneargument(__LINE__);
    auto* picture = static_cast<zt_tbitmap*>(zt_vek_requiredargument(1, kFile, __LINE__));
    return picture != nullptr ? zt_scn3d_insertmaterial3d(scene, picture, i(2)) : 0;
}

int zt_gscn3d_replacematerial3d()
{
    if (zt_tscn3d* scene = sceneargument(__LINE__))
        zt_scn3d_replacematerial3d(scene, p<zt_tbitmap>(1), i(2));
    return 0;
}

// A null scene has nothing to purge and is not reported.
int zt_gscn3d_purgematerial3d()
{
    zt_scn3d_purgematerial3d(p<zt_tscn3d>(0));
    return 0;
}

void* zt_gscn3d_getindexedmaterial3d()
{
    zt_tscn3d* scene = sceneargument(__LINE__);
    return scene != nullptr ? zt_scn3d_getindexedmaterial3d(scene, i(1)) : nullptr;
}

void* zt_gscn3d_getnamedmaterial3d()
{
    zt_tscn3d* scene = sceneargument(__LINE__);
    return scene != nullptr ? zt_scn3d_getnamedmaterial3d(scene, text(zt_tvekstringargument(1))) : nullptr;
}

int zt_gscn3d_getmaterial3dindex()
{
    // Works like zt_gscn3d_getobj3dindex: the scene is tested first, and 0 is also the answer when
    // either argument is null.
    zt_tscn3d* scene = sceneargument(__LINE__);
    if (scene == nullptr)
        return 0;
    const auto* material = static_cast<const zt_tmaterial3d*>(zt_vek_requiredargument(1, kFile, __LINE__));
    return material != nullptr ? zt_scn3d_getmaterial3dindex(scene, material) : 0;
}

// (scene, mask, start or centre x, y, z, radius, position x, y, z, object, face, normal x, y, z):
// the position, indices and normal go in as the query's variables and come back out.
template <auto query>
int collision()
{
    zt_tscn3d* scene = sceneargument(__LINE__);
    if (scene == nullptr)
        return 0;
    // These eight values make the round trip. They are loaded from the script first, so what a
    // query leaves untouched goes back as it came instead of as an undefined number.
    float x = f(6), y = f(7), z = f(8), nx = f(11), ny = f(12), nz = f(13);
    int32_t object = i(9), face = i(10);
    // The start or centre and the radius, arguments 2 to 5, are passed by value at the end of the
    // call and are not written back. A further query can use this template if it takes its
    // parameters in this same order.
    const int met =
        query(scene, static_cast<uint32_t>(i(1)), &x, &y, &z, &object, &face, &nx, &ny, &nz, f(2), f(3), f(4), f(5));
    // The results are written back whether or not the query met something, so a script has to look
    // at the returned value before it relies on them.
    zt_vek_setargumentfloats(6, {x, y, z});
    zt_vek_setargumentints(9, {object, face});
    zt_vek_setargumentfloats(11, {nx, ny, nz});
    return met;
}

// Each object mapped on every channel.
void eachobj3d(zt_tscn3d* scene, void (*map)(zt_tobj3d*, int32_t))
{
    // The three public mappings pass their scene on unchecked, so the null test for direct callers
    // sits here.
    if (scene == nullptr)
        return;
    for (int32_t k = 0; k < scene->nbobj3d; k++)
        map(&scene->obj3d[k], -1);
}
} // namespace

void zt_scn3d_facemap(zt_tscn3d* scene) { eachobj3d(scene, zt_obj3d_facemap); }
void zt_scn3d_cubemap(zt_tscn3d* scene) { eachobj3d(scene, zt_obj3d_cubemap); }
void zt_scn3d_spheremap(zt_tscn3d* scene) { eachobj3d(scene, zt_obj3d_spheremap); }

// Rows with act, answer or pointer suit engine functions whose arguments come in the script's
// order; the letters after the function tell how to read arguments 1, 2 and so on, so
// zt_scn3d_linkobj3d with i, i takes two ints. Reordered arguments, written-back results or checks
// on further pointers need a function of their own above.
int zt_scn3d_ginstall(zt_tvek* vekclass)
{
    // Each row ties the name a script uses to the function that serves it, and two names may share
    // one function, as the ambient pairs do. The table is static, so the rows outlive this call.
    static const zt_tvekbinding bindings[] = {
        {"zt_scn3d_ginstall", zt_gscn3d_ginstall},
        {"zt_scn3d_getparentclass", pointer<scenerecord, zt_scn3d_getparentclass>},
        {"zt_scn3d_setparentclass", zt_gscn3d_setparentclass},
        {"zt_scn3d_checkgeom", act<scenerecord, zt_scn3d_checkgeom>},
        {"zt_scn3d_install", act<scenerecord, zt_scn3d_install>},
        {"zt_scn3d_uninstall", act<scenerecord, zt_scn3d_uninstall>},
        {"zt_scn3d_new", zt_gscn3d_new},
        {"zt_scn3d_load", zt_gscn3d_load},
        {"zt_scn3d_loadchunck", zt_gscn3d_loadchunck},
        {"zt_scn3d_save", zt_gscn3d_save},
        {"zt_scn3d_savechunck", zt_gscn3d_savechunck},
        {"zt_scn3d_free", act<scenerecord, zt_scn3d_free>},
        {"zt_scn3d_display", act<scenerecord, zt_scn3d_display>},
        {"zt_scn3d_updatematrix", act<scenerecord, zt_scn3d_updatematrix>},
        {"zt_scn3d_transform2d", act<scenerecord, zt_scn3d_transform2d>},
        {"zt_scn3d_blend2d", act<scenerecord, zt_scn3d_blend2d, u, f, i>},
        {"zt_scn3d_transform3d", act<scenerecord, zt_scn3d_transform3d>},
        {"zt_scn3d_blend3d", act<scenerecord, zt_scn3d_blend3d, u, f, i>},
        {"zt_scn3d_displaytransform", act<scenerecord, zt_scn3d_displaytransform>},
        {"zt_scn3d_rebuildnormal", act<scenerecord, zt_scn3d_rebuildnormal>},
        {"zt_scn3d_check", act<scenerecord, zt_scn3d_check>},
        {"zt_scn3d_cleanupfacematerial", act<scenerecord, zt_scn3d_cleanupfacematerial>},
        {"zt_scn3d_insertoctree", act<scenerecord, zt_scn3d_insertoctree>},
        {"zt_scn3d_deleteoctree", act<scenerecord, zt_scn3d_deleteoctree>},
        {"zt_scn3d_trianglify", act<scenerecord, zt_scn3d_trianglify>},
        {"zt_scn3d_ngonify", act<scenerecord, zt_scn3d_ngonify, i>},
        {"zt_scn3d_sortobj3d", act<scenerecord, zt_scn3d_sortobj3d>},
        {"zt_scn3d_getnbparentobj3d", answer<scenerecord, zt_scn3d_getnbparentobj3d>},
        {"zt_scn3d_getindexedparentobj3d", answer<scenerecord, zt_scn3d_getindexedparentobj3d, i>},
        {"zt_scn3d_getnbobj3d", answer<scenerecord, zt_scn3d_getnbobj3d>},
        {"zt_scn3d_getindexedobj3d", zt_gscn3d_getindexedobj3d},
        {"zt_scn3d_getnamedobj3d", zt_gscn3d_getnamedobj3d},
        {"zt_scn3d_getobj3dindex", zt_gscn3d_getobj3dindex},
        {"zt_scn3d_getobj3dparent", answer<scenerecord, zt_scn3d_getobj3dparent, i>},
        {"zt_scn3d_getobj3dnbchild", answer<scenerecord, zt_scn3d_getobj3dnbchild, i>},
        {"zt_scn3d_getobj3dchild", answer<scenerecord, zt_scn3d_getobj3dchild, i, i>},
        {"zt_scn3d_isparentobj3d", answer<scenerecord, zt_scn3d_isparentobj3d, i, i>},
        {"zt_scn3d_linkobj3d", act<scenerecord, zt_scn3d_linkobj3d, i, i>},
        {"zt_scn3d_unlinkobj3d", act<scenerecord, zt_scn3d_unlinkobj3d, i>},
        {"zt_scn3d_unhierarchyquatern", act<scenerecord, zt_scn3d_unhierarchyquatern>},
        {"zt_scn3d_mergescn3d", zt_gscn3d_mergescn3d},
        {"zt_scn3d_copyobj3d", act<scenerecord, zt_scn3d_copyobj3d, i>},
        {"zt_scn3d_explodeobj3d", zt_gscn3d_explodeobj3d},
        {"zt_scn3d_facemap", act<scenerecord, zt_scn3d_facemap>},
        {"zt_scn3d_cubemap", act<scenerecord, zt_scn3d_cubemap>},
        {"zt_scn3d_spheremap", act<scenerecord, zt_scn3d_spheremap>},
        {"zt_scn3d_getenvlightcolor", zt_gscn3d_getenvlightcolor},
        {"zt_scn3d_setenvlightcolor", zt_gscn3d_setenvlightcolor},
        {"zt_scn3d_clearlight", act<scenerecord, zt_scn3d_clearlight>},
        {"zt_scn3d_addambient", zt_gscn3d_addambient},
        {"zt_scn3d_addambientdst", zt_gscn3d_addambient},
        {"zt_scn3d_mulambient", zt_gscn3d_mulambient},
        {"zt_scn3d_mulambientdst", zt_gscn3d_mulambient},
        {"zt_scn3d_addomni", answer<scenerecord, zt_scn3d_addomni, i, i, i, f, f, f, f>},
        {"zt_scn3d_addomnistatic", zt_gscn3d_addomnistatic},
        {"zt_scn3d_addomnidst", answer<scenerecord, zt_scn3d_addomnidst, i, i, i, f, f, f, f>},
        {"zt_scn3d_addparallelomnidst", zt_gscn3d_addparallelomnidst},
        {"zt_scn3d_addomniraytrace", zt_gscn3d_addomniraytrace},
        {"zt_scn3d_addradiosity", zt_gscn3d_addradiosity},
        {"zt_scn3d_smoothlight", act<scenerecord, zt_scn3d_smoothlight>},
        {"zt_scn3d_updatenbmaxanim", act<scenerecord, zt_scn3d_updatenbmaxanim>},
        {"zt_scn3d_exportanim", writer<zt_scn3d_exportanim>},
        {"zt_scn3d_optimizeanim", answer<scenerecord, zt_scn3d_optimizeanim>},
        {"zt_scn3d_copy", zt_gscn3d_copy},
        {"zt_scn3d_weld", act<scenerecord, zt_scn3d_weld>},
        {"zt_scn3d_scale", zt_gscn3d_scale},
        {"zt_scn3d_optimizeface", act<scenerecord, zt_scn3d_optimizeface, i>},
        {"zt_scn3d_insertanim", act<scenerecord, zt_scn3d_insertanim, i, p<const zt_tscn3d>>},
        {"zt_scn3d_deleteanim", act<scenerecord, zt_scn3d_deleteanim, i, i>},
        {"zt_scn3d_freeanim", act<scenerecord, zt_scn3d_freeanim>},
        {"zt_scn3d_getnbcameraanim", answer<scenerecord, zt_scn3d_getnbcameraanim>},
        {"zt_scn3d_insertcameraanimarray", zt_gscn3d_insertcameraanimarray},
        {"zt_scn3d_insertcameraanim", act<scenerecord, zt_scn3d_insertcameraanim, i, p<const zt_tscn3d>>},
        {"zt_scn3d_insertcameraanimangle", zt_gscn3d_insertcameraanimangle},
        {"zt_scn3d_getcameraanimangle", zt_gscn3d_getcameraanimangle},
        {"zt_scn3d_deletecameraanim", act<scenerecord, zt_scn3d_deletecameraanim, i, i>},
        {"zt_scn3d_freecameraanim", act<scenerecord, zt_scn3d_freecameraanim>},
        {"zt_scn3d_insertobj3d", zt_gscn3d_insertobj3d},
        {"zt_scn3d_deleteobj3d", act<scenerecord, zt_scn3d_deleteobj3d, i>},
        {"zt_scn3d_insertobj3dsimpleface", zt_gscn3d_insertobj3dsimpleface},
        {"zt_scn3d_insertobj3dface", zt_gscn3d_insertobj3dface},
        {"zt_scn3d_calculatesphere", zt_gscn3d_calculatesphere},
        {"zt_scn3d_calculatebox", zt_gscn3d_calculatebox},
        {"zt_scn3d_createbox", zt_gscn3d_createbox},
        {"zt_scn3d_createsphere", zt_gscn3d_createsphere},
        {"zt_scn3d_getname", pointer<scenerecord, zt_scn3d_getname>},
        {"zt_scn3d_setname", storetext<zt_scn3d_setname>},
        {"zt_scn3d_getflag", answer<scenerecord, zt_scn3d_getflag>},
        {"zt_scn3d_setflag", act<scenerecord, zt_scn3d_setflag, i>},
        {"zt_scn3d_getfield", zt_gscn3d_getfield},
        {"zt_scn3d_setfield", zt_gscn3d_setfield},
        {"zt_scn3d_getmatrix1", pointer<scenerecord, zt_scn3d_getmatrix1>},
        {"zt_scn3d_getmatrix2", pointer<scenerecord, zt_scn3d_getmatrix2>},
        {"zt_scn3d_getcameraspeed", answer<scenerecord, zt_scn3d_getcameraspeed>},
        {"zt_scn3d_setcameraspeed", act<scenerecord, zt_scn3d_setcameraspeed, i>},
        {"zt_scn3d_getquaternspeed", answer<scenerecord, zt_scn3d_getquaternspeed>},
        {"zt_scn3d_setquaternspeed", act<scenerecord, zt_scn3d_setquaternspeed, i>},
        {"zt_scn3d_getmorphspeed", answer<scenerecord, zt_scn3d_getmorphspeed>},
        {"zt_scn3d_setmorphspeed", act<scenerecord, zt_scn3d_setmorphspeed, i>},
        {"zt_scn3d_getnbmaxanim", answer<scenerecord, zt_scn3d_getnbmaxanim>},
        {"zt_scn3d_getcount", answer<scenerecord, zt_scn3d_getcount>},
        {"zt_scn3d_setcount", act<scenerecord, zt_scn3d_setcount, i>},
        {"zt_scn3d_addcount", zt_gscn3d_addcount},
        {"zt_scn3d_getcameracount", answer<scenerecord, zt_scn3d_getcameracount>},
        {"zt_scn3d_setcameracount", act<scenerecord, zt_scn3d_setcameracount, i>},
        {"zt_scn3d_getquaterncount", answer<scenerecord, zt_scn3d_getquaterncount>},
        {"zt_scn3d_setquaterncount", act<scenerecord, zt_scn3d_setquaterncount, i>},
        {"zt_scn3d_getmorphcount", answer<scenerecord, zt_scn3d_getmorphcount>},
        {"zt_scn3d_setmorphcount", act<scenerecord, zt_scn3d_setmorphcount, i>},
        {"zt_scn3d_getcamera", zt_gscn3d_getcamera},
        {"zt_scn3d_setcamera", zt_gscn3d_setcamera},
        {"zt_scn3d_insertmaterial3d", zt_gscn3d_insertmaterial3d},
        {"zt_scn3d_deletematerial3d", act<scenerecord, zt_scn3d_deletematerial3d, i>},
        {"zt_scn3d_replacematerial3d", zt_gscn3d_replacematerial3d},
        {"zt_scn3d_purgematerial3d", zt_gscn3d_purgematerial3d},
        {"zt_scn3d_getnbmaterial3d", answer<scenerecord, zt_scn3d_getnbmaterial3d>},
        {"zt_scn3d_getindexedmaterial3d", zt_gscn3d_getindexedmaterial3d},
        {"zt_scn3d_getnamedmaterial3d", zt_gscn3d_getnamedmaterial3d},
        {"zt_scn3d_getmaterial3dindex", zt_gscn3d_getmaterial3dindex},
        {"zt_scn3d_getgeom", pointer<scenerecord, zt_scn3d_getgeom>},
        {"zt_scn3d_setgeom", zt_gscn3d_setgeom},
        {"zt_scn3d_getstaticgeomhandle", pointerfield<scenerecord, &zt_tscn3d::staticgeom>},
        {"zt_scn3d_setstaticgeomhandle", setpointerfield<scenerecord, &zt_tscn3d::staticgeom>},
        {"zt_scn3d_getdynamicgeomhandle", pointerfield<scenerecord, &zt_tscn3d::dynamicgeom>},
        {"zt_scn3d_setdynamicgeomhandle", setpointerfield<scenerecord, &zt_tscn3d::dynamicgeom>},
        {"zt_scn3d_printstatus", act<scenerecord, zt_scn3d_printstatus>},
        {"zt_scn3d_testcol3dcylindersrc", collision<zt_scn3d_testcol3dcylindersrc>},
        {"zt_scn3d_testcol3dcylinderdst", collision<zt_scn3d_testcol3dcylinderdst>},
        {"zt_scn3d_testcol3dspheresrc", collision<zt_scn3d_testcol3dspheresrc>},
        {"zt_scn3d_testcol3dspheredst", collision<zt_scn3d_testcol3dspheredst>},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Handle class

zt_scn3d::zt_scn3d(zt_tscn3d* scene) : record(scene) { zt_scn3d_setparentclass(scene, this, &zt_scn3d::deleteclass); }

// A handle deleted by its user no longer answers for the record, which would otherwise delete
// it a second time when it is freed.
zt_scn3d::~zt_scn3d()
{
    // The test protects a second handle: if A and B are made on one record, B's constructor
    // replaces A's registration, and deleting A must leave B's in place. The record is read here,
    // so it has to be still valid when a handle dies, also when freeing the record is what deletes
    // the handle. The record itself is not freed.
    if (zt_scn3d_getparentclass(record) == this)
        zt_scn3d_setparentclass(record, nullptr, nullptr);
}

// Being noexcept, a null result makes the new-expression yield null and skip the constructor,
// instead of running it on no memory; zt_scn3d::load depends on that for its test.
void* zt_scn3d::operator new(size_t size) noexcept
{
    return zt_mem_clearallocdebug(static_cast<unsigned int>(size), kFile, __LINE__);
}

void zt_scn3d::operator delete(void* handle)
{
    // Takes back what operator new above got from zt_mem; the two have to stay a pair.
    if (handle != nullptr)
        zt_mem_deallocdebug(handle, kFile, __LINE__);
}

// The record keeps its handle as a void pointer, so this function restores the type; a plain
// release of the memory would skip the destructor.
void zt_scn3d::deleteclass(void* handle) { delete static_cast<zt_scn3d*>(handle); }

// A record whose handle cannot be made is freed again: nobody else holds it.
zt_scn3d* zt_scn3d::load(const char* filename)
{
    zt_tscn3d* scene = zt_scn3d_load(filename);
    if (scene == nullptr)
        return nullptr;
    // The constructor registers the handle with the scene, so from here on freeing the scene also
    // deletes the handle.
    auto* handle = new zt_scn3d(scene);
    if (handle == nullptr)
        zt_scn3d_free(scene);
    return handle;
}

int32_t zt_scn3d::getnbobj3d() const { return zt_scn3d_getnbobj3d(record); }

// Objects live in the scene's array: the handle registered with an object goes when the array
// moves, and the next call makes a fresh one.
zt_obj3d* zt_scn3d::getindexedobj3d(int32_t index) const
{
    zt_tobj3d* obj = zt_scn3d_getindexedobj3d(record, index);
    if (obj == nullptr)
        return nullptr;
    // One object keeps one handle: the registered one is reused, and a second is not made while it
    // is there. The cast relies on the registered pointer being a zt_obj3d, so an object
    // registered with something else must not come through here.
    if (void* handle = zt_obj3d_getparentclass(obj))
        return static_cast<zt_obj3d*>(handle);
    return new zt_obj3d(obj);
}
