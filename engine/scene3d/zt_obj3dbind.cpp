// Script bindings of the mesh module: each reads the mesh from argument 0 (a null one is
// reported), its further arguments by position in the order of the engine function's, writes
// out-results back into the script's variables and answers an int, a float or a pointer. A few
// functions read or write the record directly.
#include <initializer_list>

#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {
using namespace zt_vekbindtemplates;

// Reports name the module's source, as its other files do.
constexpr const char kFile[] = "zt_obj3d.cpp";

// The line is a parameter so that a report names the binding that asked, not this helper.
zt_tobj3d* objargument(int index, int line) { return zt_vek_requiredargument<zt_tobj3d>(index, kFile, line); }
// The mesh of the template bindings: a null one is reported at this line.
zt_tobj3d* objrecord() { return objargument(0, __LINE__); }

// (obj, n ints, out x, y, z) → 0: the getter's vector written after its n indices.
template <auto get>
int vector0()
{
    // A reported null mesh ends the call before the script's variables are touched, so they keep
    // their former values. The other bindings with out-results follow the same rule.
    const zt_tobj3d* obj = objargument(0, __LINE__);
    if (obj == nullptr)
        return 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    get(obj, &x, &y, &z);
    // The results start at position 1, directly after the mesh, because this form has no index.
    zt_vek_setargumentfloats(1, {x, y, z});
    return 0;
}

// Same as vector0 with one index after the mesh, such as a face, so the three results go to
// positions 2 to 4.
template <auto get>
int vector1()
{
    const zt_tobj3d* obj = objargument(0, __LINE__);
    if (obj == nullptr)
        return 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    get(obj, i(1), &x, &y, &z);
    zt_vek_setargumentfloats(2, {x, y, z});
    return 0;
}

// Same again with two indices, such as a frame and a point or a face and a corner; the results
// move to positions 3 to 5. A getter given the wrong form would write over the script's index
// arguments.
template <auto get>
int vector2()
{
    const zt_tobj3d* obj = objargument(0, __LINE__);
    if (obj == nullptr)
        return 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    get(obj, i(1), i(2), &x, &y, &z);
    zt_vek_setargumentfloats(3, {x, y, z});
    return 0;
}

// (obj, face, channel or corner, out alpha, red, green, blue) → 0; zeros where the engine
// function writes nothing.
template <auto get>
int color()
{
    const zt_tobj3d* obj = objargument(0, __LINE__);
    if (obj == nullptr)
        return 0;
    // All four start at zero and are written back whether or not the getter changed them, so a
    // script never sees leftovers from an earlier call.
    int32_t alpha = 0, red = 0, green = 0, blue = 0;
    get(obj, i(1), i(2), &alpha, &red, &green, &blue);
    zt_vek_setargumentints(3, {alpha, red, green, blue});
    return 0;
}

// Counterpart of color: the same two indices, then alpha, red, green and blue at positions 3 to 6,
// where color writes them. A script can thus hand the values of a getter straight to the setter.
template <auto set>
int setcolor()
{
    if (zt_tobj3d* obj = objargument(0, __LINE__))
        set(obj, i(1), i(2), i(3), i(4), i(5), i(6));
    return 0;
}

// Point arrays scripts read and write by index: an element exists below the point count and
// below the count its array holds.
struct tpointarray
{
    // Pointers to members name which array and which count to use, so one getter and one setter
    // body serve all five arrays.
    zt_tobj3dpoint* zt_tobj3d::*array;
    int32_t zt_tobj3d::*count;
};
// The descriptors are template arguments by reference, which needs objects of static storage such
// as these namespace constants.
constexpr tpointarray kPointsrc3d{&zt_tobj3d::pointsrc3d, &zt_tobj3d::nbpoint};
// Transformed arrays are bounded by the counts they were made with. If a mesh grows from 8 to 10
// points, elements 8 and 9 read as zeros here until the blocks are remade.
constexpr tpointarray kPointdst3d{&zt_tobj3d::pointdst3d, &zt_tobj3d::nbpointdst};
constexpr tpointarray kPointdst2d{&zt_tobj3d::pointdst2d, &zt_tobj3d::nbpointdst};
constexpr tpointarray kNormalsrc{&zt_tobj3d::normalsrc, &zt_tobj3d::nbnormal};
constexpr tpointarray kNormaldst{&zt_tobj3d::normaldst, &zt_tobj3d::nbnormaldst};

// Answers null for a negative index, an index past either count, or an array not yet made; the
// getters turn that into zeros and the setters into no write. A const mesh still yields a writable
// element, because the constness does not reach the array it points to.
zt_tobj3dpoint* element(const zt_tobj3d* obj, const tpointarray& a, int32_t index)
{
    zt_tobj3dpoint* array = obj->*a.array;
    const bool inside = index >= 0 && index < obj->nbpoint && index < obj->*a.count;
    return array != nullptr && inside ? &array[index] : nullptr;
}

// (obj, index, out x, y, z) → 0; zeros outside the array.
template <const tpointarray& a>
int getelement()
{
    const zt_tobj3d* obj = objargument(0, __LINE__);
    if (obj == nullptr)
        return 0;
    const zt_tobj3dpoint* e = element(obj, a, i(1));
    // The element is copied to a local before the results go out, so the found and the not-found
    // case share one write.
    const zt_tobj3dpoint point = e != nullptr ? *e : zt_tobj3dpoint{};
    zt_vek_setargumentfloats(2, {point.x, point.y, point.z});
    return 0;
}

// (obj, index, x, y, z) → 0; nothing outside the array.
zt_tobj3dpoint* setelement(zt_tobj3d* obj, const tpointarray& a)
{
    // The element is returned so that the caller can tell a store from an index out of range,
    // which zt_gobj3d_setpointsrc3d needs.
    zt_tobj3dpoint* e = element(obj, a, i(1));
    if (e != nullptr)
        *e = {f(2), f(3), f(4)};
    return e;
}

// The table entry of this name takes no parameters and forwards to the two-parameter overload
// above, dropping its result: these arrays need no follow-up after a store.
template <const tpointarray& a>
int setelement()
{
    if (zt_tobj3d* obj = objargument(0, __LINE__))
        setelement(obj, a);
    return 0;
}

// The stored points also place the octree's items, which no longer fit.
int zt_gobj3d_setpointsrc3d()
{
    zt_tobj3d* obj = objargument(0, __LINE__);
    // The octree is dropped only after a real store; an index out of range leaves it in place.
    if (obj != nullptr && setelement(obj, kPointsrc3d) != nullptr)
        zt_octree_drop(&obj->octree);
    return 0;
}

// Lets a script install this module's bindings itself, through the same function the engine calls.
int zt_gobj3d_ginstall() { return zt_vek_ginstallbinding(zt_obj3d_ginstall, kFile, __LINE__); }

void* zt_gobj3d_getparentclass()
{
    const zt_tobj3d* obj = objargument(0, __LINE__);
    return obj != nullptr ? zt_obj3d_getparentclass(obj) : nullptr;
}

int zt_gobj3d_setparentclass()
{
    // Argument 2 arrives as a plain pointer and is called later as a function taking one void
    // pointer, so the script must pass the address of a function of exactly that form, or null if
    // the engine function accepts it.
    if (zt_tobj3d* obj = objargument(0, __LINE__))
        zt_obj3d_setparentclass(obj, zt_vek_argumentvoid(1), reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    return 0;
}

int zt_gobj3d_makepointer()
{
    zt_tobj3d* obj = objargument(0, __LINE__);
    // Both arguments are fetched before either is tested, so a call with two nulls reports both.
    // The blocks are made only when mesh and scene are present.
    auto* scene = static_cast<zt_tscn3d*>(zt_vek_requiredargument(1, kFile, __LINE__));
    if (obj != nullptr && scene != nullptr)
        zt_obj3d_makepointer(obj, scene);
    return 0;
}

// (obj, other mesh) → 0.
template <void (*operation)(zt_tobj3d*, zt_tobj3d*)>
int withother()
{
    // Only the first mesh is required here; the other is passed on as it came, without a report
    // when it is null.
    if (zt_tobj3d* obj = objargument(0, __LINE__))
        operation(obj, p<zt_tobj3d>(1));
    return 0;
}

int zt_gobj3d_scale()
{
    if (zt_tobj3d* obj = objargument(0, __LINE__))
        zt_obj3d_scale(obj, f(1));
    return 0;
}

int zt_gobj3d_insertanim()
{
    // A null source mesh is not reported: zt_obj3d_insertanim returns without a change.
    if (zt_tobj3d* obj = objargument(0, __LINE__))
        zt_obj3d_insertanim(obj, i(1), p<const zt_tobj3d>(2));
    return 0;
}

// (obj, index, key) → 0 for the key operations, the key read from or written to the script's
// record.
template <auto operation>
int withkey()
{
    // A null key needs no test here, since both the insert and the set operation return on one.
    // The getter has its own binding for that reason.
    if (zt_tobj3d* obj = objargument(0, __LINE__))
        operation(obj, i(1), p<zt_teng3dquatern>(2));
    return 0;
}

int zt_gobj3d_getindexedquaternanim()
{
    const zt_tobj3d* obj = objargument(0, __LINE__);
    auto* key = p<zt_teng3dquatern>(2);
    // The engine function writes through key without testing it, so a null one has to be stopped
    // here.
    if (obj != nullptr && key != nullptr)
        zt_obj3d_getindexedquaternanim(obj, i(1), key);
    return 0;
}

int zt_gobj3d_insertmorphanimobj3d()
{
    zt_tobj3d* obj = objargument(0, __LINE__);
    // The engine function's result is passed on: 0 or -1. A null mesh answers 0 after its report,
    // although the engine function itself would give -1.
    return obj != nullptr ? zt_obj3d_insertmorphanimobj3d(obj, i(1), p<const zt_tobj3d>(2)) : 0;
}

int zt_gobj3d_setindexedmorphanim()
{
    // Frame, point, then x, y and z. Positions outside the frames are ignored by the engine
    // function.
    if (zt_tobj3d* obj = objargument(0, __LINE__))
        zt_obj3d_setindexedmorphanim(obj, i(1), i(2), f(3), f(4), f(5));
    return 0;
}

int zt_gobj3d_smoothlight()
{
    // Here the scene is argument 0 and the mesh argument 1, unlike the other bindings of this
    // module; the order follows the engine function's.
    auto* scene = static_cast<zt_tscn3d*>(zt_vek_requiredargument(0, kFile, __LINE__));
    zt_tobj3d* obj = objargument(1, __LINE__);
    if (scene != nullptr && obj != nullptr)
        zt_obj3d_smoothlight(scene, obj);
    return 0;
}

void* zt_gobj3d_getname()
{
    zt_tobj3d* obj = objargument(0, __LINE__);
    return obj != nullptr ? zt_obj3d_getname(obj) : nullptr;
}

int zt_gobj3d_setname()
{
    // The string argument is a temporary that lives until the end of the full expression, which
    // covers the call. Taking its text into a variable first would leave a pointer to a destroyed
    // object.
    if (zt_tobj3d* obj = objargument(0, __LINE__))
        zt_obj3d_setname(obj, zt_tvekstringargument(1).text);
    return 0;
}

// The property record is handed over as it is: the setter neither frees nor copies.
void* zt_gobj3d_getfield()
{
    const zt_tobj3d* obj = objargument(0, __LINE__);
    return obj != nullptr ? obj->field : nullptr;
}

int zt_gobj3d_setfield()
{
    // A null record is stored like any other and leaves the mesh without properties. Whoever owned
    // the former record still has to release it.
    if (zt_tobj3d* obj = objargument(0, __LINE__))
        obj->field = p<zt_tfield>(1);
    return 0;
}

// A mesh moved carries its octree's boxes off its faces: the octree goes.
int zt_gobj3d_setpos()
{
    zt_tobj3d* obj = objargument(0, __LINE__);
    if (obj == nullptr)
        return 0;
    zt_octree_drop(&obj->octree);
    // Only the mesh's own position changes here; posdst and the matrices keep their values until
    // the engine computes them again.
    obj->pos[0] = f(1);
    obj->pos[1] = f(2);
    obj->pos[2] = f(3);
    return 0;
}

float zt_gobj3d_getsphere()
{
    const zt_tobj3d* obj = objargument(0, __LINE__);
    // This binding returns a float, where most return an int or a pointer; the table takes each
    // kind as it is.
    return obj != nullptr ? zt_obj3d_getsphere(obj) : 0.0f;
}

int zt_gobj3d_getsphereposdst()
{
    const zt_tobj3d* obj = objargument(0, __LINE__);
    // Read from the record directly, with no engine getter between, and written to positions 1 to
    // 3 as vector0 does.
    if (obj != nullptr)
        zt_vek_setargumentfloats(1, {obj->sphereposdst[0], obj->sphereposdst[1], obj->sphereposdst[2]});
    return 0;
}

void* zt_gobj3d_getmatrix()
{
    zt_tobj3d* obj = objargument(0, __LINE__);
    // The script receives a pointer and not a copy, so it must not be used after the mesh is gone.
    return obj != nullptr ? zt_obj3d_getmatrix(obj) : nullptr;
}

void* zt_gobj3d_getabsmatrix()
{
    zt_tobj3d* obj = objargument(0, __LINE__);
    // The address of a member inside the mesh record: it is valid as long as the mesh is, and a
    // write through it changes the mesh.
    return obj != nullptr ? &obj->absmatrix : nullptr;
}

// The value is read and not used: the bit has no unset.
int zt_gobj3d_setforcenormal()
{
    if (zt_tobj3d* obj = objargument(0, __LINE__))
        zt_obj3d_setforcenormal(obj, i(1));
    return 0;
}

int zt_gobj3d_calculatebox()
{
    const zt_tobj3d* obj = objargument(0, __LINE__);
    if (obj == nullptr)
        return 0;
    float minx = 0.0f, maxx = 0.0f, miny = 0.0f, maxy = 0.0f, minz = 0.0f, maxz = 0.0f;
    // The bounds go axis by axis, minimum before maximum, and the script's variables at positions
    // 1 to 6 follow the same order. Grouping all minima first would swap values without any error.
    zt_obj3d_calculatebox(obj, &minx, &maxx, &miny, &maxy, &minz, &maxz);
    zt_vek_setargumentfloats(1, {minx, maxx, miny, maxy, minz, maxz});
    return 0;
}

// A face's byte fields read directly, with the values a new face has outside the faces.
template <auto field, int outside>
int facefield()
{
    const zt_tobj3d* obj = objargument(0, __LINE__);
    if (obj == nullptr)
        return 0;
    const int32_t face = i(1);
    // The index is tested before the face is touched, so any number from a script is accepted. The
    // fallback is an ordinary value of the field: a script that must know whether a face exists
    // has to compare with the face count.
    return face >= 0 && face < obj->nbface && obj->face != nullptr ? obj->face[face].*field : outside;
}

// Corner before channel in the script's arguments; the engine function takes the channel first.
int zt_gobj3d_getpointfacecoordmap()
{
    const zt_tobj3d* obj = objargument(0, __LINE__);
    if (obj == nullptr)
        return 0;
    float u = 0.0f, v = 0.0f;
    // Positions 2 and 3 are exchanged on the way in; both are integers, so putting them in plain
    // order would still compile and would read another corner's coordinates.
    zt_obj3d_getpointfacecoordmap(obj, i(1), i(3), i(2), &u, &v);
    zt_vek_setargumentfloats(4, {u, v});
    return 0;
}

int zt_gobj3d_setpointfacecoordmap()
{
    if (zt_tobj3d* obj = objargument(0, __LINE__))
        zt_obj3d_setpointfacecoordmap(obj, i(1), i(2), i(3), f(4), f(5));
    return 0;
}

// The segment's ends first, the steps last.
template <auto test>
int inside()
{
    const zt_tobj3d* obj = objargument(0, __LINE__);
    // The test takes the steps before the six coordinates, so position 7 is passed first. A null
    // mesh answers 0, the same as a segment that hits nothing would if the test gives 0 for it.
    return obj != nullptr ? test(obj, i(7), f(1), f(2), f(3), f(4), f(5), f(6)) : 0;
}
} // namespace

// Registers the whole table with the given script class and answers 0. The table's first entry
// leads back here, so a script can repeat the installation for its own class.
int zt_obj3d_ginstall(zt_tvek* vekclass)
{
    // Each row pairs the name scripts use with the function that runs. Engine functions with a
    // plain argument list go through the act and answer templates, the rest through the adapters
    // above. The table is static, so its rows keep their addresses after this function returns.
    static const zt_tvekbinding bindings[] = {
        {"zt_obj3d_ginstall", zt_gobj3d_ginstall},
        {"zt_obj3d_getparentclass", zt_gobj3d_getparentclass},
        {"zt_obj3d_setparentclass", zt_gobj3d_setparentclass},
        {"zt_obj3d_makepointer", zt_gobj3d_makepointer},
        {"zt_obj3d_weld", act<objrecord, zt_obj3d_weld>},
        {"zt_obj3d_snapobj3d", withother<zt_obj3d_snapobj3d>},
        {"zt_obj3d_scale", zt_gobj3d_scale},
        {"zt_obj3d_changepivot", act<objrecord, zt_obj3d_changepivot, f, f, f>},
        {"zt_obj3d_centerpivot", act<objrecord, zt_obj3d_centerpivot>},
        {"zt_obj3d_centerpivoty", act<objrecord, zt_obj3d_centerpivoty>},
        {"zt_obj3d_insertanim", zt_gobj3d_insertanim},
        {"zt_obj3d_deleteanim", act<objrecord, zt_obj3d_deleteanim, i, i>},
        {"zt_obj3d_freeanim", act<objrecord, zt_obj3d_freeanim>},
        {"zt_obj3d_insertquaternanim", withkey<zt_obj3d_insertquaternanim>},
        {"zt_obj3d_deletequaternanim", act<objrecord, zt_obj3d_deletequaternanim, i>},
        {"zt_obj3d_freequaternanim", act<objrecord, zt_obj3d_freequaternanim>},
        {"zt_obj3d_getnbquaternanim", answer<objrecord, zt_obj3d_getnbquaternanim>},
        {"zt_obj3d_getindexedquaternanim", zt_gobj3d_getindexedquaternanim},
        {"zt_obj3d_setindexedquaternanim", withkey<zt_obj3d_setindexedquaternanim>},
        {"zt_obj3d_insertmorphanim", act<objrecord, zt_obj3d_insertmorphanim, i>},
        {"zt_obj3d_insertmorphanimobj3d", zt_gobj3d_insertmorphanimobj3d},
        {"zt_obj3d_deletemorphanim", act<objrecord, zt_obj3d_deletemorphanim, i, i>},
        {"zt_obj3d_freemorphanim", act<objrecord, zt_obj3d_freemorphanim>},
        {"zt_obj3d_getnbmorphanim", answer<objrecord, zt_obj3d_getnbmorphanim>},
        {"zt_obj3d_getindexedmorphanim", vector2<zt_obj3d_getindexedmorphanim>},
        {"zt_obj3d_setindexedmorphanim", zt_gobj3d_setindexedmorphanim},
        {"zt_obj3d_facemap", act<objrecord, zt_obj3d_facemap, i>},
        {"zt_obj3d_cubemap", act<objrecord, zt_obj3d_cubemap, i>},
        {"zt_obj3d_spheremap", act<objrecord, zt_obj3d_spheremap, i>},
        {"zt_obj3d_sortface", act<objrecord, zt_obj3d_sortface>},
        {"zt_obj3d_smoothlight", zt_gobj3d_smoothlight},
        {"zt_obj3d_getname", zt_gobj3d_getname},
        {"zt_obj3d_setname", zt_gobj3d_setname},
        {"zt_obj3d_getfield", zt_gobj3d_getfield},
        {"zt_obj3d_setfield", zt_gobj3d_setfield},
        {"zt_obj3d_getpos", vector0<zt_obj3d_getpos>},
        {"zt_obj3d_setpos", zt_gobj3d_setpos},
        {"zt_obj3d_getsphere", zt_gobj3d_getsphere},
        {"zt_obj3d_getspherepos", vector0<zt_obj3d_getspherepos>},
        {"zt_obj3d_getsize", vector0<zt_obj3d_getsize>},
        {"zt_obj3d_getposdst", vector0<zt_obj3d_getposdst>},
        {"zt_obj3d_getsphereposdst", zt_gobj3d_getsphereposdst},
        {"zt_obj3d_getmatrix", zt_gobj3d_getmatrix},
        {"zt_obj3d_getabspos", vector0<zt_obj3d_getabspos>},
        {"zt_obj3d_getabsmatrix", zt_gobj3d_getabsmatrix},
        {"zt_obj3d_isdisplay", answer<objrecord, zt_obj3d_isdisplay>},
        {"zt_obj3d_hide", act<objrecord, zt_obj3d_hide>},
        {"zt_obj3d_unhide", act<objrecord, zt_obj3d_unhide>},
        {"zt_obj3d_ishided", answer<objrecord, zt_obj3d_ishided>},
        {"zt_obj3d_setsprite", act<objrecord, zt_obj3d_setsprite>},
        {"zt_obj3d_resetsprite", act<objrecord, zt_obj3d_resetsprite>},
        {"zt_obj3d_issprite", answer<objrecord, zt_obj3d_issprite>},
        {"zt_obj3d_setstaticgeom", act<objrecord, zt_obj3d_setstaticgeom>},
        {"zt_obj3d_unsetstaticgeom", act<objrecord, zt_obj3d_unsetstaticgeom>},
        {"zt_obj3d_isstaticgeom", answer<objrecord, zt_obj3d_isstaticgeom>},
        {"zt_obj3d_setdynamicgeom", act<objrecord, zt_obj3d_setdynamicgeom>},
        {"zt_obj3d_unsetdynamicgeom", act<objrecord, zt_obj3d_unsetdynamicgeom>},
        {"zt_obj3d_isdynamicgeom", answer<objrecord, zt_obj3d_isdynamicgeom>},
        {"zt_obj3d_setfastgeom", act<objrecord, zt_obj3d_setfastgeom>},
        {"zt_obj3d_unsetfastgeom", act<objrecord, zt_obj3d_unsetfastgeom>},
        {"zt_obj3d_isfastgeom", answer<objrecord, zt_obj3d_isfastgeom>},
        {"zt_obj3d_isdynamiclightset", answer<objrecord, zt_obj3d_isdynamiclightset>},
        {"zt_obj3d_isresetdynamiclightset", answer<objrecord, zt_obj3d_isresetdynamiclightset>},
        {"zt_obj3d_isdynamicuvset", answer<objrecord, zt_obj3d_isdynamicuvset>},
        {"zt_obj3d_getforcenormal", answer<objrecord, zt_obj3d_getforcenormal>},
        {"zt_obj3d_setforcenormal", zt_gobj3d_setforcenormal},
        {"zt_obj3d_getenvlight", answer<objrecord, zt_obj3d_getenvlight>},
        {"zt_obj3d_setenvlight", act<objrecord, zt_obj3d_setenvlight>},
        {"zt_obj3d_unsetenvlight", act<objrecord, zt_obj3d_unsetenvlight>},
        {"zt_obj3d_getenvmap", answer<objrecord, zt_obj3d_getenvmap>},
        {"zt_obj3d_setenvmap", act<objrecord, zt_obj3d_setenvmap>},
        {"zt_obj3d_unsetenvmap", act<objrecord, zt_obj3d_unsetenvmap>},
        {"zt_obj3d_getrefmap", answer<objrecord, zt_obj3d_getrefmap>},
        {"zt_obj3d_setrefmap", act<objrecord, zt_obj3d_setrefmap>},
        {"zt_obj3d_unsetrefmap", act<objrecord, zt_obj3d_unsetrefmap>},
        {"zt_obj3d_getabsmap", answer<objrecord, zt_obj3d_getabsmap>},
        {"zt_obj3d_setabsmap", act<objrecord, zt_obj3d_setabsmap>},
        {"zt_obj3d_unsetabsmap", act<objrecord, zt_obj3d_unsetabsmap>},
        {"zt_obj3d_getsmoothlight", answer<objrecord, zt_obj3d_getsmoothlight>},
        {"zt_obj3d_setsmoothlight", act<objrecord, zt_obj3d_setsmoothlight>},
        {"zt_obj3d_unsetsmoothlight", act<objrecord, zt_obj3d_unsetsmoothlight>},
        {"zt_obj3d_getsimplelight", answer<objrecord, zt_obj3d_getsimplelight>},
        {"zt_obj3d_setsimplelight", act<objrecord, zt_obj3d_setsimplelight>},
        {"zt_obj3d_unsetsimplelight", act<objrecord, zt_obj3d_unsetsimplelight>},
        {"zt_obj3d_setmarker", act<objrecord, zt_obj3d_setmarker>},
        {"zt_obj3d_resetmarker", act<objrecord, zt_obj3d_resetmarker>},
        {"zt_obj3d_ismarker", answer<objrecord, zt_obj3d_ismarker>},
        {"zt_obj3d_getcollisionid", answer<objrecord, zt_obj3d_getcollisionid>},
        {"zt_obj3d_setcollisionid", act<objrecord, zt_obj3d_setcollisionid, i>},
        {"zt_obj3d_getlod", answer<objrecord, zt_obj3d_getlod>},
        {"zt_obj3d_setlod", act<objrecord, zt_obj3d_setlod, i>},
        {"zt_obj3d_getzlimit", answer<objrecord, zt_obj3d_getzlimit>},
        {"zt_obj3d_setzlimit", act<objrecord, zt_obj3d_setzlimit, i>},
        {"zt_obj3d_calculatebox", zt_gobj3d_calculatebox},
        {"zt_obj3d_insertpoint", act<objrecord, zt_obj3d_insertpoint, f, f, f>},
        {"zt_obj3d_deletepoint", act<objrecord, zt_obj3d_deletepoint, i>},
        {"zt_obj3d_getnbpoint", answer<objrecord, zt_obj3d_getnbpoint>},
        {"zt_obj3d_getpointsrc3d", getelement<kPointsrc3d>},
        {"zt_obj3d_setpointsrc3d", zt_gobj3d_setpointsrc3d},
        {"zt_obj3d_getpointdst3d", getelement<kPointdst3d>},
        {"zt_obj3d_setpointdst3d", setelement<kPointdst3d>},
        {"zt_obj3d_getpointdst2d", getelement<kPointdst2d>},
        {"zt_obj3d_setpointdst2d", setelement<kPointdst2d>},
        {"zt_obj3d_getnormalsrc", getelement<kNormalsrc>},
        {"zt_obj3d_setnormalsrc", setelement<kNormalsrc>},
        {"zt_obj3d_getnormaldst", getelement<kNormaldst>},
        {"zt_obj3d_setnormaldst", setelement<kNormaldst>},
        {"zt_obj3d_getnbtriangle", answer<objrecord, zt_obj3d_getnbtriangle>},
        {"zt_obj3d_insertface", act<objrecord, zt_obj3d_insertface, i, i, i>},
        {"zt_obj3d_deleteface", act<objrecord, zt_obj3d_deleteface, i>},
        {"zt_obj3d_getnbface", answer<objrecord, zt_obj3d_getnbface>},
        {"zt_obj3d_getfacerender", answer<objrecord, zt_obj3d_getfacerender, i, i>},
        {"zt_obj3d_setfacerender", act<objrecord, zt_obj3d_setfacerender, i, i, i>},
        {"zt_obj3d_getfacenbchannel", answer<objrecord, zt_obj3d_getfacenbchannel, i>},
        {"zt_obj3d_setfacenbchannel", act<objrecord, zt_obj3d_setfacenbchannel, i, i>},
        {"zt_obj3d_getfaceeffectchannel", facefield<&zt_tobj3dface::effectchannel, 3>},
        {"zt_obj3d_setfaceeffectchannel", act<objrecord, zt_obj3d_setfaceeffectchannel, i, i>},
        {"zt_obj3d_getfacesmoothinggroup", facefield<&zt_tobj3dface::smoothinggroup, 1>},
        {"zt_obj3d_setfacesmoothinggroup", act<objrecord, zt_obj3d_setfacesmoothinggroup, i, i>},
        {"zt_obj3d_getfacecolor", color<zt_obj3d_getfacecolor>},
        {"zt_obj3d_setfacecolor", setcolor<zt_obj3d_setfacecolor>},
        {"zt_obj3d_getfacematerial", answer<objrecord, zt_obj3d_getfacematerial, i, i>},
        {"zt_obj3d_setfacematerial", act<objrecord, zt_obj3d_setfacematerial, i, i, i>},
        {"zt_obj3d_getfaceflag", answer<objrecord, zt_obj3d_getfaceflag, i>},
        {"zt_obj3d_setfaceflag", act<objrecord, zt_obj3d_setfaceflag, i, i>},
        {"zt_obj3d_getfacecenter", vector1<zt_obj3d_getfacecenter>},
        {"zt_obj3d_deletefacepoint", act<objrecord, zt_obj3d_deletefacepoint, i, i>},
        {"zt_obj3d_getnbpointface", answer<objrecord, zt_obj3d_getnbpointface, i>},
        {"zt_obj3d_getpointface", vector2<zt_obj3d_getpointface>},
        {"zt_obj3d_getnormalfacepoint", vector2<zt_obj3d_getnormalfacepoint>},
        {"zt_obj3d_getnormalface", vector1<zt_obj3d_getnormalface>},
        {"zt_obj3d_getpointfaceindex", answer<objrecord, zt_obj3d_getpointfaceindex, i, i>},
        {"zt_obj3d_getpointfacecoordmap", zt_gobj3d_getpointfacecoordmap},
        {"zt_obj3d_setpointfacecoordmap", zt_gobj3d_setpointfacecoordmap},
        {"zt_obj3d_getpointfacecolor", color<zt_obj3d_getpointfacecolor>},
        {"zt_obj3d_setpointfacecolor", setcolor<zt_obj3d_setpointfacecolor>},
        {"zt_obj3d_testcol3dinsidesrc", inside<zt_obj3d_testcol3dinsidesrc>},
        {"zt_obj3d_testcol3dinsidedst", inside<zt_obj3d_testcol3dinsidedst>},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
