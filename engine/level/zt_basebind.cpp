// Script bindings of level bases: each reads the base from argument 0 (a null one is reported
// with the module's source and answers 0, 0.0 or null), its further arguments by position, writes
// out-results back into the script's variables and answers an int, a float or a pointer. The
// bindings of the shadow records and settings live in zt_baseshadowbind.cpp; the functions that
// exist only for scripts (index look-ups of lights, materials, paths, graphs and event boxes,
// the run-time lists) live here.
#include "engine/level/zt_base.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {
using namespace zt_vekbindtemplates;

// Reports name the module's source.
constexpr const char kFile[] = "zt_base";

// The line comes in as a parameter because __LINE__ expands where it is written: taken in here, it
// would give every binding the same number, while passed by the caller it points at the binding
// that met the null. The result may still be null after the report, so a caller tests it before
// use.
zt_tbase* baseargument(int line) { return zt_vek_requiredargument<zt_tbase>(0, kFile, line); }
// The base of the template bindings: a null one is reported at this line.
zt_tbase* baserecord() { return baseargument(__LINE__); }

// A text argument handed to an engine function as its characters; it lives until the end of the
// call that reads it.
struct textargument : zt_tvekstringargument
{
    using zt_tvekstringargument::zt_tvekstringargument;
    // The conversion is implicit so that an argument read by s fits a const char* parameter
    // without a cast, both in a direct call such as zt_gbase_load and in the table's template
    // bindings.
    operator const char*() const { return text; }
};
// A function and not the type itself, so that it can stand in the table's template lists beside
// readers such as i and f. The wrapper is returned as a temporary, built directly in the caller's
// expression, so its text stays readable until that whole call has finished.
textargument s(int index) { return textargument(index); }

// (base, object) → the index, 0 for a null object, which is reported like a null base.
template <typename T, auto index>
int objectindex()
{
    // Both arguments are fetched before either is tested, so a call with two nulls reports both in
    // one go, each with its own line.
    zt_tbase* base = baseargument(__LINE__);
    T* object = zt_vek_requiredargument<T>(1, kFile, __LINE__);
    // The test guards the index function, which therefore never sees a null from here. The 0 given
    // for a null is also the index of a first object, so a script can't tell the two apart by the
    // answer alone.
    return base != nullptr && object != nullptr ? index(base, object) : 0;
}

// (base, object) → 0; a null object is reported like a null base and inserts nothing.
template <typename T, auto insert>
int insertobject()
{
    // Same order as in objectindex: fetch both, then test, so that one bad call shows all its null
    // arguments.
    zt_tbase* base = baseargument(__LINE__);
    T* object = zt_vek_requiredargument<T>(1, kFile, __LINE__);
    if (base != nullptr && object != nullptr)
        insert(base, object);
    // The script gets 0 whether or not the insertion took place, and anything the insert function
    // might return is dropped; to learn the outcome a script has to ask for the count or the index
    // afterwards.
    return 0;
}

// Index of the object among the base's objects of its kind; 0 when it is not one of them.
template <auto count, auto indexed, typename T>
int32_t indexof(zt_tbase* base, const T* object)
{
    // A linear search by address, with the count asked again on each pass. With three paths and
    // the third one sought, k = 0 and k = 1 miss and k = 2 is returned. If the same object is
    // listed twice the lower index wins, and with a count of 0 the loop doesn't run at all.
    for (int32_t k = 0; k < count(base); k++)
        if (indexed(base, k) == object)
            return k;
    // This 0 is shared with a match at k = 0. A caller who must know the difference can fetch the
    // object at index 0 and compare it with its own.
    return 0;
}

// The counter and the getter given to indexof must belong to the same kind of object, as the first
// sets the range of k used with the second. The plain (base, object) form is what objectindex
// expects as its template argument.
int32_t lightindex(zt_tbase* base, const zt_tlight* light)
{
    return indexof<zt_base_getnblight, zt_base_getindexedlight>(base, light);
}
// The search runs over the bitmap count, so the answer is an index to use with
// zt_base_getindexedbitmapmaterial3d. The table binds it through answer and not objectindex, and
// there is no null test here: a null material would be compared like any other and match the first
// index whose getter gives null, or else end in 0.
int32_t materialindex(zt_tbase* base, const zt_tmaterial3d* material)
{
    return indexof<zt_base_getnbbitmap, zt_base_getindexedbitmapmaterial3d>(base, material);
}
// Reached through objectindex, so a null path has already been reported and answered with 0 before
// the search starts.
int32_t pathindex(zt_tbase* base, const zt_tpath* path)
{
    return indexof<zt_base_getnbpath, zt_base_getindexedpath>(base, path);
}
// Bound through answer, like the material search, so the graph is compared as it comes, with no
// null test in this function.
int32_t pathfindindex(zt_tbase* base, const zt_tpathfind* graph)
{
    return indexof<zt_base_getnbpathfind, zt_base_getindexedpathfind>(base, graph);
}
// Also bound through answer: the box pointer goes into the comparison untested, and a box that
// belongs to another base ends in 0.
int32_t eventboxindex(zt_tbase* base, const zt_teventbox* box)
{
    return indexof<zt_base_getnbeventbox, zt_base_getindexedeventbox>(base, box);
}

// Hands over the installer itself, not its result, and reads no base: this entry concerns the
// whole table of bindings, so argument 0 has another meaning here than in the base bindings.
int zt_gbase_ginstall() { return zt_vek_ginstallbinding(zt_base_ginstall, kFile, __LINE__); }

// (world, file handle, end, start): the reader of the world's user chunk; a null world is
// reported.
int zt_gbase_loadchunck()
{
    // Argument 0 is a world here, so baseargument, which reads it as a base, can't be used.
    auto* world = zt_vek_requiredargument<zt_tworld3d>(0, kFile, __LINE__);
    // The end goes before the start, in the script's order as well as in the engine's. All three
    // values come from the same reader, so the compiler can't be counted on to notice a swap.
    return world != nullptr ? zt_base_loadchunck(world, i(1), i(2), i(3)) : 0;
}

// (world, file handle): the writer of the world's user chunk.
int zt_gbase_savechunck()
{
    // The world is declared in the condition, so it exists only where it is known not to be null.
    if (auto* world = zt_vek_requiredargument<zt_tworld3d>(0, kFile, __LINE__))
        zt_base_savechunck(world, i(1));
    // The same 0 follows a write and a null world; only the report tells them apart.
    return 0;
}

// (base, other): a null base and a null other are each reported.
int zt_gbase_merge()
{
    zt_tbase* base = baseargument(__LINE__);
    auto* other = zt_vek_requiredargument<zt_tbase>(1, kFile, __LINE__);
    // The merge needs both bases, so one null is enough to leave the other base untouched.
    if (base != nullptr && other != nullptr)
        zt_base_merge(base, other);
    return 0;
}

// (base, handle, free callback).
int zt_gbase_setparentclass()
{
    // The callback arrives as a plain pointer and is cast to a function taking one void*. Nothing
    // can check this at run time, so the script must pass the address of a native function of
    // exactly that form, not one of its own functions.
    if (zt_tbase* base = baseargument(__LINE__))
        zt_base_setparentclass(base, p<void>(1), reinterpret_cast<void (*)(void*)>(p<void>(2)));
    return 0;
}

// (base, &size, &data) → 0, the blob's size and bytes written back.
int zt_gbase_getvez()
{
    zt_tbase* base = baseargument(__LINE__);
    // Leaving here skips the write-back, so after a null base the script's two variables keep the
    // values they had.
    if (base == nullptr)
        return 0;
    // Both locals start empty, so a getter that leaves them alone makes the script read a size of
    // 0 and a null pointer, not leftovers from the stack.
    int32_t size = 0;
    void* data = nullptr;
    zt_base_getvez(base, &size, &data);
    zt_vek_setargumentint(1, size);
    // Only the pointer is written back; the bytes behind it are not copied here. Size and pointer
    // describe the same blob, so the script should use them as a pair from one call.
    zt_vek_setargumentvoid(2, data);
    return 0;
}

// (base, &x, &y, &z) → 0, the camera's position (angles) written back.
int zt_gbase_getcamerapos()
{
    zt_tbase* base = baseargument(__LINE__);
    if (base == nullptr)
        return 0;
    float x, y, z;
    zt_base_getcamerapos(base, &x, &y, &z);
    // The values fill consecutive arguments from the given one: x goes to argument 1, y to 2 and z
    // to 3. The write has to follow the getter, as the locals hold nothing before it.
    zt_vek_setargumentfloats(1, {x, y, z});
    return 0;
}

// The angles are integers where the position is made of floats, so they go back through the
// integer writer, into arguments 1 to 3. This matches zt_base_setcameraang, whose table entry
// reads three integers.
int zt_gbase_getcameraang()
{
    zt_tbase* base = baseargument(__LINE__);
    if (base == nullptr)
        return 0;
    int32_t ax, ay, az;
    zt_base_getcameraang(base, &ax, &ay, &az);
    zt_vek_setargumentints(1, {ax, ay, az});
    return 0;
}

// (base, x, y, z, target x, y, z, &angle x, &angle y, roll) → 0, the angles found written back.
int zt_gbase_setcameratarget()
{
    zt_tbase* base = baseargument(__LINE__);
    if (base == nullptr)
        return 0;
    // Arguments 7 and 8 are pure results: what the script had in them is never read, and the
    // engine function starts from 0 in both.
    int32_t ax = 0, ay = 0;
    // The roll is argument 9 and not 7, because the two result variables sit between the target
    // and it in the script's call.
    zt_base_setcameratarget(base, f(1), f(2), f(3), f(4), f(5), f(6), &ax, &ay, i(9));
    // Two values from argument 7 on cover 7 and 8, so the roll in argument 9 is left as it was.
    zt_vek_setargumentints(7, {ax, ay});
    return 0;
}

// (base, &target x, &y, &z, angles x, y, z, height, distance) → 0, the camera's position written
// back over the target.
int zt_gbase_setcamerafollow()
{
    zt_tbase* base = baseargument(__LINE__);
    if (base == nullptr)
        return 0;
    // These three are input and output at once: they carry the target in and come back as the
    // camera's position. Working on copies means the script's variables change only at the
    // write-back.
    float x = f(1), y = f(2), z = f(3);
    zt_base_setcamerafollow(base, &x, &y, &z, i(4), i(5), i(6), f(7), f(8));
    // The script's target is gone after this. A script that calls again with the same variables
    // must first put the target back, or the camera would follow its own last position.
    zt_vek_setargumentfloats(1, {x, y, z});
    return 0;
}

// (base, collision id, start x, y, z, radius, &end x, &y, &z, flags, ny, nz) → the test's
// answer; the corrected end point is written back into arguments 6 to 8 and the normal into
// arguments 9 to 11, so argument 9 carries the flags in and the normal's x out.
template <auto test>
int collision()
{
    // One body serves both the cylinder and the sphere test; they are template arguments, so both
    // must take the same parameters in the same order.
    zt_tbase* base = baseargument(__LINE__);
    if (base == nullptr)
        return 0;
    // The end point is loaded from the script because the test receives it by address and corrects
    // it in place.
    float ex = f(6), ey = f(7), ez = f(8);
    // The normal has no input value. Starting at zero, it comes back as 0, 0, 0 when the test
    // doesn't set it.
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    // The engine's order differs from the script's: the id, the end point and the normal come
    // first, then the flags from argument 9, and last the start from arguments 2 to 4 and the
    // radius from argument 5. The answer is kept in a local because the write-back must still
    // happen before returning.
    const int result = test(base, i(1), &ex, &ey, &ez, &nx, &ny, &nz, i(9), f(2), f(3), f(4), f(5));
    // Six floats from argument 6 on reach argument 11. This is done whatever the test answered, so
    // the variable passed for the flags is overwritten even when the result is 0; a script that
    // repeats the call must set its flags again. The flags have to be read before this line.
    zt_vek_setargumentfloats(6, {ex, ey, ez, nx, ny, nz});
    return result;
}

// Reads no argument and makes no null test: there is no base yet, and the pointer returned is what
// the script passes as argument 0 later.
void* zt_gbase_new() { return zt_base_new(); }
// Argument 0 is a text here, not a base. The temporary made by s lives until zt_base_load has
// returned.
void* zt_gbase_load() { return zt_base_load(s(0)); }
// Gives the global as it stands at the time of the call, with no report if it is null.
void* zt_gbase_getinstalledbase() { return main_tbase; }
} // namespace

// Registers the whole table with the given script class and always answers 0.
int zt_base_ginstall(zt_tvek* vekclass)
{
    // In a template entry baserecord supplies the base, and the readers after the engine function
    // stand for the further arguments in order: zt_base_setcamerapos with f, f, f takes three,
    // zt_base_insertactor takes eight. Their number and order must follow the engine function's
    // parameters. A binding needs its own function when it writes results back, when argument 0 is
    // not a base, or when a second null must be reported too. The table is static, so its rows
    // outlive this call and are built only once.
    static const zt_tvekbinding bindings[] = {
        {"zt_base_ginstall", zt_gbase_ginstall},
        {"zt_base_loadchunck", zt_gbase_loadchunck},
        {"zt_base_save", answer<baserecord, zt_base_save, s>},
        {"zt_base_savechunck", zt_gbase_savechunck},
        {"zt_base_free", act<baserecord, zt_base_free>},
        {"zt_base_check", act<baserecord, zt_base_check>},
        {"zt_base_merge", zt_gbase_merge},
        {"zt_base_setparentclass", zt_gbase_setparentclass},
        {"zt_base_install", act<baserecord, zt_base_install>},
        {"zt_base_uninstall", act<baserecord, zt_base_uninstall>},
        {"zt_base_restart", act<baserecord, zt_base_restart>},
        {"zt_base_manage", answer<baserecord, zt_base_manage>},
        {"zt_base_startmanage", act<baserecord, zt_base_startmanage>},
        {"zt_base_endmanage", act<baserecord, zt_base_endmanage>},
        {"zt_base_flush", answer<baserecord, zt_base_flush>},
        {"zt_base_forcemanageautomat", act<baserecord, zt_base_forcemanageautomat>},
        {"zt_base_isinstalled", answer<baserecord, zt_base_isinstalled>},
        {"zt_base_ismanaging", answer<baserecord, zt_base_ismanaging>},
        {"zt_base_loadsequence", act<baserecord, zt_base_loadsequence, p<void>>},
        {"zt_base_savesequence", act<baserecord, zt_base_savesequence, p<void>>},
        {"zt_base_startdisplay", act<baserecord, zt_base_startdisplay>},
        {"zt_base_enddisplay", act<baserecord, zt_base_enddisplay>},
        {"zt_base_forcedisplay", act<baserecord, zt_base_forcedisplay>},
        {"zt_base_insertworld3d", act<baserecord, zt_base_insertworld3d, p<zt_tworld3d>>},
        {"zt_base_getvez", zt_gbase_getvez},
        {"zt_base_setvez", act<baserecord, zt_base_setvez, i, p<void>>},
        {"zt_base_importtexture", act<baserecord, zt_base_importtexture, s>},
        {"zt_base_optimizeanim", act<baserecord, zt_base_optimizeanim, i>},
        {"zt_base_optimizetexture", act<baserecord, zt_base_optimizetexture, i, i>},
        {"zt_base_generategeom", act<baserecord, zt_base_generategeom, i>},
        {"zt_base_insertmodel", act<baserecord, zt_base_insertmodel, s>},
        {"zt_base_deletemodel", act<baserecord, zt_base_deletemodel, i>},
        {"zt_base_getnbmodel", answer<baserecord, zt_base_getnbmodel>},
        {"zt_base_getmodelindex", objectindex<zt_tmodel, zt_base_getmodelindex>},
        {"zt_base_insertactor", act<baserecord, zt_base_insertactor, s, i, f, f, f, i, i, i>},
        {"zt_base_deleteactor", act<baserecord, zt_base_deleteactor, i>},
        {"zt_base_copyactor", act<baserecord, zt_base_copyactor, i>},
        {"zt_base_getnbactor", answer<baserecord, zt_base_getnbactor>},
        {"zt_base_getactorindex", objectindex<zt_tactor, zt_base_getactorindex>},
        {"zt_base_insertlight", act<baserecord, zt_base_insertlight, s>},
        {"zt_base_deletelight", act<baserecord, zt_base_deletelight, i>},
        {"zt_base_freelight", act<baserecord, zt_base_freelight>},
        {"zt_base_getnblight", answer<baserecord, zt_base_getnblight>},
        {"zt_base_getlightindex", objectindex<zt_tlight, lightindex>},
        {"zt_base_optimizelight", act<baserecord, zt_base_optimizelight, i, f>},
        {"zt_base_scalelight", act<baserecord, zt_base_scalelight, f>},
        {"zt_base_launchimmediatelight",
         act<baserecord, zt_base_launchimmediatelight, p<zt_tlight>, i, f, f, f, i, i, i, f, u>},
        {"zt_base_insertbitmap", insertobject<zt_tbitmap, zt_base_insertbitmap>},
        {"zt_base_deletebitmap", act<baserecord, zt_base_deletebitmap, i>},
        {"zt_base_freebitmap", act<baserecord, zt_base_freebitmap>},
        {"zt_base_getnbbitmap", answer<baserecord, zt_base_getnbbitmap>},
        {"zt_base_getbitmapindex", objectindex<zt_tbitmap, zt_base_getbitmapindex>},
        {"zt_base_getbitmapmaterial3dindex", answer<baserecord, materialindex, p<zt_tmaterial3d>>},
        {"zt_base_insertpath", insertobject<zt_tpath, zt_base_insertpath>},
        {"zt_base_deletepath", act<baserecord, zt_base_deletepath, i>},
        {"zt_base_copypath", act<baserecord, zt_base_copypath, i>},
        {"zt_base_freepath", act<baserecord, zt_base_freepath>},
        {"zt_base_getnbpath", answer<baserecord, zt_base_getnbpath>},
        {"zt_base_getpathindex", objectindex<zt_tpath, pathindex>},
        {"zt_base_insertpathfind", act<baserecord, zt_base_insertpathfind, p<zt_tpathfind>>},
        {"zt_base_deletepathfind", act<baserecord, zt_base_deletepathfind, i>},
        {"zt_base_freepathfind", act<baserecord, zt_base_freepathfind>},
        {"zt_base_getnbpathfind", answer<baserecord, zt_base_getnbpathfind>},
        {"zt_base_getpathfindindex", answer<baserecord, pathfindindex, p<zt_tpathfind>>},
        {"zt_base_inserteventbox", act<baserecord, zt_base_inserteventbox, p<zt_teventbox>>},
        {"zt_base_deleteeventbox", act<baserecord, zt_base_deleteeventbox, i>},
        {"zt_base_freeeventbox", act<baserecord, zt_base_freeeventbox>},
        {"zt_base_getnbeventbox", answer<baserecord, zt_base_getnbeventbox>},
        {"zt_base_geteventboxindex", answer<baserecord, eventboxindex, p<zt_teventbox>>},
        {"zt_base_setname", act<baserecord, zt_base_setname, s>},
        {"zt_base_setfield", act<baserecord, zt_base_setfield, p<zt_tfield>>},
        {"zt_base_setflagquit", act<baserecord, zt_base_setflagquit, i>},
        {"zt_base_lock", act<baserecord, zt_base_lock>},
        {"zt_base_unlock", act<baserecord, zt_base_unlock>},
        {"zt_base_getlock", answer<baserecord, zt_base_getlock>},
        {"zt_base_lockdisplay", act<baserecord, zt_base_lockdisplay>},
        {"zt_base_unlockdisplay", act<baserecord, zt_base_unlockdisplay>},
        {"zt_base_getlockdisplay", answer<baserecord, zt_base_getlockdisplay>},
        {"zt_base_getcamerapos", zt_gbase_getcamerapos},
        {"zt_base_setcamerapos", act<baserecord, zt_base_setcamerapos, f, f, f>},
        {"zt_base_getcameraang", zt_gbase_getcameraang},
        {"zt_base_setcameraang", act<baserecord, zt_base_setcameraang, i, i, i>},
        {"zt_base_getcamerasector", answer<baserecord, zt_base_getcamerasector>},
        {"zt_base_movecamera", act<baserecord, zt_base_movecamera, f, f, f>},
        {"zt_base_setcameratarget", zt_gbase_setcameratarget},
        {"zt_base_setcamerafollow", zt_gbase_setcamerafollow},
        {"zt_base_insertshadow", zt_gbase_insertshadow},
        {"zt_base_deleteshadow", zt_gbase_deleteshadow},
        {"zt_base_freeshadow", zt_gbase_freeshadow},
        {"zt_base_getnbshadow", zt_gbase_getnbshadow},
        {"zt_base_getshadowname", zt_gbase_getshadowname},
        {"zt_base_setshadowname", zt_gbase_setshadowname},
        {"zt_base_getshadowindex", zt_gbase_getshadowindex},
        {"zt_base_setshadowmaterialname", zt_gbase_setshadowmaterialname},
        {"zt_base_getshadowrender", zt_gbase_getshadowrender},
        {"zt_base_setshadowrender", zt_gbase_setshadowrender},
        {"zt_base_getshadowpos", zt_gbase_getshadowpos},
        {"zt_base_setshadowpos", zt_gbase_setshadowpos},
        {"zt_base_getshadowang", zt_gbase_getshadowang},
        {"zt_base_setshadowang", zt_gbase_setshadowang},
        {"zt_base_getshadowcolor", zt_gbase_getshadowcolor},
        {"zt_base_setshadowcolor", zt_gbase_setshadowcolor},
        {"zt_base_setshadowdistancelod1", zt_gbase_setshadowdistancelod1},
        {"zt_base_setshadowdistancelod2", zt_gbase_setshadowdistancelod2},
        {"zt_base_setdistancelod1", zt_gbase_setdistancelod1},
        {"zt_base_setdistancelod2", zt_gbase_setdistancelod2},
        {"zt_base_getglobalshadowplanecolor", zt_gbase_getglobalshadowplanecolor},
        {"zt_base_setglobalshadowplanecolor", zt_gbase_setglobalshadowplanecolor},
        {"zt_base_getglobalshadowplanerender", zt_gbase_getglobalshadowplanerender},
        {"zt_base_setglobalshadowplanerender", zt_gbase_setglobalshadowplanerender},
        {"zt_base_getglobalshadowplanematerial", zt_gbase_getglobalshadowplanematerial},
        {"zt_base_setglobalshadowplanematerial", zt_gbase_setglobalshadowplanematerial},
        {"zt_base_getglobalshadowcolor", zt_gbase_getglobalshadowcolor},
        {"zt_base_setglobalshadowcolor", zt_gbase_setglobalshadowcolor},
        {"zt_base_getglobalshadowcollisionid", zt_gbase_getglobalshadowcollisionid},
        {"zt_base_setglobalshadowcollisionid", zt_gbase_setglobalshadowcollisionid},
        {"zt_base_setglobalshadowprecision", zt_gbase_setglobalshadowprecision},
        {"zt_base_setglobalshadowdistancelod1", zt_gbase_setglobalshadowdistancelod1},
        {"zt_base_setglobalshadowdistancelod2", zt_gbase_setglobalshadowdistancelod2},
        {"zt_base_testcol3dcylinder", collision<zt_base_testcol3dcylinder>},
        {"zt_base_testcol3dsphere", collision<zt_base_testcol3dsphere>},
        {"zt_base_printstatus", act<baserecord, zt_base_printstatus>},
        {"zt_base_getshadowdistancelod1", zt_gbase_getshadowdistancelod1},
        {"zt_base_getshadowdistancelod2", zt_gbase_getshadowdistancelod2},
        {"zt_base_getdistancelod1", zt_gbase_getdistancelod1},
        {"zt_base_getdistancelod2", zt_gbase_getdistancelod2},
        {"zt_base_getglobalshadowprecision", zt_gbase_getglobalshadowprecision},
        {"zt_base_getglobalshadowdistancelod1", zt_gbase_getglobalshadowdistancelod1},
        {"zt_base_getglobalshadowdistancelod2", zt_gbase_getglobalshadowdistancelod2},
        {"zt_base_new", zt_gbase_new},
        {"zt_base_load", zt_gbase_load},
        {"zt_base_getparentclass", pointerfield<baserecord, &zt_tbase::parentclass>},
        {"zt_base_getinstalledbase", zt_gbase_getinstalledbase},
        {"zt_base_getindexedmodel", pointer<baserecord, zt_base_getindexedmodel, i>},
        {"zt_base_getnamedmodel", pointer<baserecord, zt_base_getnamedmodel, s>},
        {"zt_base_getindexedactor", pointer<baserecord, zt_base_getindexedactor, i>},
        {"zt_base_getnamedactor", pointer<baserecord, zt_base_getnamedactor, s>},
        {"zt_base_getprojectilexarray", pointerfield<baserecord, &zt_tbase::projectile>},
        {"zt_base_getindexedlight", pointer<baserecord, zt_base_getindexedlight, i>},
        {"zt_base_getnamedlight", pointer<baserecord, zt_base_getnamedlight, s>},
        {"zt_base_getimmediatelightxarray", pointerfield<baserecord, &zt_tbase::immediatelight>},
        {"zt_base_getindexedbitmap", pointer<baserecord, zt_base_getindexedbitmap, i>},
        {"zt_base_getnamedbitmap", pointer<baserecord, zt_base_getnamedbitmap, s>},
        {"zt_base_getindexedbitmapmaterial3d", pointer<baserecord, zt_base_getindexedbitmapmaterial3d, i>},
        {"zt_base_getnamedbitmapmaterial3d", pointer<baserecord, zt_base_getnamedbitmapmaterial3d, s>},
        {"zt_base_getindexedpath", pointer<baserecord, zt_base_getindexedpath, i>},
        {"zt_base_getnamedpath", pointer<baserecord, zt_base_getnamedpath, s>},
        {"zt_base_getindexedpathfind", pointer<baserecord, zt_base_getindexedpathfind, i>},
        {"zt_base_getnamedpathfind", pointer<baserecord, zt_base_getnamedpathfind, s>},
        {"zt_base_getindexedeventbox", pointer<baserecord, zt_base_getindexedeventbox, i>},
        {"zt_base_getnamedeventbox", pointer<baserecord, zt_base_getnamedeventbox, s>},
        {"zt_base_getname", pointer<baserecord, zt_base_getname>},
        {"zt_base_getworld3d", pointer<baserecord, zt_base_getworld3d>},
        {"zt_base_getfield", pointer<baserecord, zt_base_getfield>},
        {"zt_base_getshadowmaterialname", zt_gbase_getshadowmaterialname},
    };
    // The array is passed with no separate count, so a new row in the table is all that a new
    // binding needs here.
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
