// Script bindings of the scene importer: each reads the importer from argument 0 (a null one is
// reported with the module's source and answers 0 or null), then its further arguments in script
// order; most take the native operation's arguments in its own order, the few listed below
// reorder them.
#include "engine/editors/sceneimporter/zt_importer3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekbindtemplates.hpp"

namespace {

using namespace zt_vekbindtemplates;

// Reports name the module's source.
constexpr const char kFile[] = "zt_importer3d";

// Each hand-written binding passes its own __LINE__, so a null importer is reported at the place
// where that binding read it. Using __LINE__ in here instead would give the same number for every
// caller.
zt_timporter3d* importerargument(int line) { return zt_vek_requiredargument<zt_timporter3d>(0, kFile, line); }
// The importer of the template bindings: a null one is reported at this line.
zt_timporter3d* importerrecord() { return importerargument(__LINE__); }

// A text argument handed to an engine function as its characters; it lives until the end of the
// call that reads it.
struct textargument : zt_tvekstringargument
{
    using zt_tvekstringargument::zt_tvekstringargument;
    // This implicit conversion lets s(n) stand directly where a native function takes a const
    // char*. The characters last only as long as the temporary, so do not keep them in a local
    // first: "const char* t = s(1);" would leave t pointing at text whose holder ended at that
    // semicolon.
    operator const char*() const { return text; }
};
// Named as briefly as i, f and p so that it can serve in the same two ways: called by hand as
// s(10), or given as a reader in an act<> row. The index counts script arguments with the importer
// at 0, so s(1) is the first text after the importer.
textargument s(int index) { return textargument(index); }

// Takes no importer: it hands the installer itself to the helper, so a script can ask for this
// whole table to be installed.
int zt_gimporter3d_ginstall() { return zt_vek_ginstallbinding(zt_importer3d_ginstall, kFile, __LINE__); }

// Reads no argument, since there is no importer yet. The pointer it answers is what the script
// then passes as argument 0 to the other operations, and finally to zt_importer3d_free.
void* zt_gimporter3d_new() { return zt_importer3d_new(); }
// The functions that answer a pointer return void* and go through pointer<>, while those that
// answer a number return int and go through act<>. Keep a native function that returns an address
// on this side, because an int may be too narrow to hold it.
void* zt_gimporter3d_getparentclass() { return pointer<importerrecord, zt_importer3d_getparentclass>(); }
// The pointer answered is the converted scene, not the importer, which the script still holds
// under its own pointer.
void* zt_gimporter3d_convert() { return pointer<importerrecord, zt_importer3d_convert>(); }
void* zt_gimporter3d_getfield() { return pointer<importerrecord, zt_importer3d_getfield>(); }

// Written by hand because argument 2 is a function address. It is read as a plain pointer and then
// cast to a function that takes one void* and returns nothing. The cast checks nothing, so the
// script has to pass a function of exactly that form.
int zt_gimporter3d_setparentclass()
{
    // The importer is declared inside the condition, so a null one skips the native call and falls
    // through to the return. The other hand-written bindings below use the same shape.
    if (zt_timporter3d* importer = importerargument(__LINE__))
        zt_importer3d_setparentclass(importer, p<void>(1), reinterpret_cast<void (*)(void*)>(p<void>(2)));
    // The answer is 0 whether or not the native call was made, so a script cannot detect a null
    // importer from the result; only the report shows it.
    return 0;
}

// (importer, x, y, z, a1, a2, a3).
int zt_gimporter3d_sceneinsertcameraangle()
{
    // The native function takes the three integers before the three floats, and an act<> row,
    // which reads the arguments in script order, cannot swap them. For example (importer, 10, 20,
    // 30, 90, 0, 45) reaches the native function as (importer, 90, 0, 45, 10, 20, 30).
    if (zt_timporter3d* importer = importerargument(__LINE__))
        zt_importer3d_sceneinsertcameraangle(importer, i(4), i(5), i(6), f(1), f(2), f(3));
    return 0;
}

// (importer, x, y, z, tx, ty, tz, roll).
int zt_gimporter3d_sceneinsertcameratarget()
{
    // The roll comes last in the script, at index 7, but first in the native call. The position (1
    // to 3) and the target (4 to 6) keep their order behind it.
    if (zt_timporter3d* importer = importerargument(__LINE__))
        zt_importer3d_sceneinsertcameratarget(importer, i(7), f(1), f(2), f(3), f(4), f(5), f(6));
    return 0;
}

// (importer, x, y, z, a1, a2, a3).
int zt_gimporter3d_objinsertanimangle()
{
    // The same swap as for the camera angle key: integers 4 to 6 go first and floats 1 to 3
    // follow. Scripts thus give position before angles in both calls.
    if (zt_timporter3d* importer = importerargument(__LINE__))
        zt_importer3d_objinsertanimangle(importer, i(4), i(5), i(6), f(1), f(2), f(3));
    return 0;
}

// (importer, x1, y1, z1, x2, y2, z2, x3, y3, z3, material).
int zt_gimporter3d_faceinsert()
{
    // The material name closes the script call at index 10, after nine coordinates, yet opens the
    // native one. The temporary made by s(10) lives until the native call has returned, so the
    // name can be read throughout it.
    if (zt_timporter3d* importer = importerargument(__LINE__))
        zt_importer3d_faceinsert(importer, s(10), f(1), f(2), f(3), f(4), f(5), f(6), f(7), f(8), f(9));
    return 0;
}

// (importer, u1, v1, u2, v2, u3, v3, c0, c1, c2, c3, texture file, render).
int zt_gimporter3d_faceinsertchannel()
{
    // Three groups change places: the six texture coordinates (1 to 6) move behind the four
    // integers (7 to 10) and the two texts (11 and 12). Every read names its index, so the order
    // in which C++ evaluates the arguments has no effect on which value lands where.
    if (zt_timporter3d* importer = importerargument(__LINE__))
        zt_importer3d_faceinsertchannel(importer, i(7), i(8), i(9), i(10), s(11), s(12), f(1), f(2), f(3), f(4), f(5),
                                        f(6));
    return 0;
}

// (importer, name, x, y, z, radius, r, g, b).
int zt_gimporter3d_lightinsert()
{
    // The name stays first, but the colour (6 to 8) moves ahead of the position and radius (2 to
    // 5). For example (importer, "lamp", 1, 2, 3, 50, 255, 128, 0) becomes (importer, "lamp", 255,
    // 128, 0, 1, 2, 3, 50).
    if (zt_timporter3d* importer = importerargument(__LINE__))
        zt_importer3d_lightinsert(importer, s(1), i(6), i(7), i(8), f(2), f(3), f(4), f(5));
    return 0;
}

} // namespace

// Publishes every operation under the name that scripts call it by. The result is the constant 0
// and says nothing about how the registration went.
int zt_importer3d_ginstall(zt_tvek* vekclass)
{
    // In an act<> row the names after the native function are the readers for script arguments 1,
    // 2, 3 and so on. The row of zt_importer3d_objinsert has s, f, f, f: a text at 1 and floats at
    // 2, 3 and 4. Readers must follow the native parameters in number, type and order; an
    // operation whose script order differs needs a function of its own above. Being static, the
    // table stays valid for the whole run, even if its address is kept.
    static const zt_tvekbinding bindings[] = {
        {"zt_importer3d_ginstall", zt_gimporter3d_ginstall},
        {"zt_importer3d_getparentclass", zt_gimporter3d_getparentclass},
        {"zt_importer3d_setparentclass", zt_gimporter3d_setparentclass},
        {"zt_importer3d_new", zt_gimporter3d_new},
        {"zt_importer3d_free", act<importerrecord, zt_importer3d_free>},
        {"zt_importer3d_convert", zt_gimporter3d_convert},
        {"zt_importer3d_usefield", act<importerrecord, zt_importer3d_usefield, i>},
        {"zt_importer3d_insertfield", act<importerrecord, zt_importer3d_insertfield, p<zt_tfield>>},
        {"zt_importer3d_updatefield", act<importerrecord, zt_importer3d_updatefield>},
        {"zt_importer3d_editfield", act<importerrecord, zt_importer3d_editfield>},
        {"zt_importer3d_getfield", zt_gimporter3d_getfield},
        {"zt_importer3d_scenesetname", act<importerrecord, zt_importer3d_scenesetname, s, s>},
        {"zt_importer3d_scenesettargetfile", act<importerrecord, zt_importer3d_scenesettargetfile, s>},
        {"zt_importer3d_scenesettargetworld3dfile", act<importerrecord, zt_importer3d_scenesettargetworld3dfile, s>},
        {"zt_importer3d_scenesetfield", act<importerrecord, zt_importer3d_scenesetfield, p<zt_tfield>>},
        {"zt_importer3d_scenesetoptimizationlevel", act<importerrecord, zt_importer3d_scenesetoptimizationlevel, i>},
        {"zt_importer3d_scenesetwelding", act<importerrecord, zt_importer3d_scenesetwelding, i>},
        {"zt_importer3d_scenesetngonify", act<importerrecord, zt_importer3d_scenesetngonify, i>},
        {"zt_importer3d_scenesetoctree", act<importerrecord, zt_importer3d_scenesetoctree, i>},
        {"zt_importer3d_scenesetweldingsize", act<importerrecord, zt_importer3d_scenesetweldingsize, i>},
        {"zt_importer3d_scenesetxyzcenter", act<importerrecord, zt_importer3d_scenesetxyzcenter, i>},
        {"zt_importer3d_scenesetycenter", act<importerrecord, zt_importer3d_scenesetycenter, i>},
        {"zt_importer3d_scenesetpivotcenter", act<importerrecord, zt_importer3d_scenesetpivotcenter, i>},
        {"zt_importer3d_scenesettexturecompression", act<importerrecord, zt_importer3d_scenesettexturecompression, i>},
        {"zt_importer3d_scenesetlightraytracing", act<importerrecord, zt_importer3d_scenesetlightraytracing, i>},
        {"zt_importer3d_scenesetlightradiosity", act<importerrecord, zt_importer3d_scenesetlightradiosity, i>},
        {"zt_importer3d_scenesetfastradiosity", act<importerrecord, zt_importer3d_scenesetfastradiosity, i>},
        {"zt_importer3d_scenesetscale", act<importerrecord, zt_importer3d_scenesetscale, i>},
        {"zt_importer3d_scenesetradiosityiteration", act<importerrecord, zt_importer3d_scenesetradiosityiteration, i>},
        {"zt_importer3d_scenesetradiosityradius", act<importerrecord, zt_importer3d_scenesetradiosityradius, i>},
        {"zt_importer3d_scenesetradiosityattenuation",
         act<importerrecord, zt_importer3d_scenesetradiosityattenuation, i>},
        {"zt_importer3d_scenesetcameraspeed", act<importerrecord, zt_importer3d_scenesetcameraspeed, i>},
        {"zt_importer3d_scenesetquaternspeed", act<importerrecord, zt_importer3d_scenesetquaternspeed, i>},
        {"zt_importer3d_scenesetmorphspeed", act<importerrecord, zt_importer3d_scenesetmorphspeed, i>},
        {"zt_importer3d_scenesetambientlight", act<importerrecord, zt_importer3d_scenesetambientlight, i, i, i>},
        {"zt_importer3d_scenesetreleaselight", act<importerrecord, zt_importer3d_scenesetreleaselight, i>},
        {"zt_importer3d_scenesetsmoothlight", act<importerrecord, zt_importer3d_scenesetsmoothlight, i>},
        {"zt_importer3d_scenesetforcenormal", act<importerrecord, zt_importer3d_scenesetforcenormal, i>},
        {"zt_importer3d_scenesetpreserveemptyobject",
         act<importerrecord, zt_importer3d_scenesetpreserveemptyobject, i>},
        {"zt_importer3d_scenesetreleasefirstframe", act<importerrecord, zt_importer3d_scenesetreleasefirstframe, i>},
        {"zt_importer3d_scenesetcrunch", act<importerrecord, zt_importer3d_scenesetcrunch, i>},
        {"zt_importer3d_scenesethierarchisedanimation",
         act<importerrecord, zt_importer3d_scenesethierarchisedanimation, i>},
        {"zt_importer3d_scenemergescene", act<importerrecord, zt_importer3d_scenemergescene, p<zt_tscn3d>>},
        {"zt_importer3d_sceneinsertcameraangle", zt_gimporter3d_sceneinsertcameraangle},
        {"zt_importer3d_sceneinsertcameratarget", zt_gimporter3d_sceneinsertcameratarget},
        {"zt_importer3d_sceneinsertcameraquatern",
         act<importerrecord, zt_importer3d_sceneinsertcameraquatern, f, f, f, f, f, f, f>},
        {"zt_importer3d_materialinsert", act<importerrecord, zt_importer3d_materialinsert, s>},
        {"zt_importer3d_materialinsertchannel",
         act<importerrecord, zt_importer3d_materialinsertchannel, p<zt_tbitmap>, s, s, i, i, i, i>},
        {"zt_importer3d_materialsetparent", act<importerrecord, zt_importer3d_materialsetparent, s>},
        {"zt_importer3d_materialsetcollisionid", act<importerrecord, zt_importer3d_materialsetcollisionid, i>},
        {"zt_importer3d_materialsethidden", act<importerrecord, zt_importer3d_materialsethidden, i>},
        {"zt_importer3d_materialsetlod", act<importerrecord, zt_importer3d_materialsetlod, i>},
        {"zt_importer3d_materialsetzlimit", act<importerrecord, zt_importer3d_materialsetzlimit, i>},
        {"zt_importer3d_materialsettwosided", act<importerrecord, zt_importer3d_materialsettwosided, i>},
        {"zt_importer3d_materialseteffectchannel", act<importerrecord, zt_importer3d_materialseteffectchannel, i>},
        {"zt_importer3d_materialsetsmoothinggroup", act<importerrecord, zt_importer3d_materialsetsmoothinggroup, i>},
        {"zt_importer3d_materialsetsmoothlight", act<importerrecord, zt_importer3d_materialsetsmoothlight, i>},
        {"zt_importer3d_materialsetsimplelight", act<importerrecord, zt_importer3d_materialsetsimplelight, i>},
        {"zt_importer3d_materialsetsprite", act<importerrecord, zt_importer3d_materialsetsprite, i>},
        {"zt_importer3d_materialsetfacemap", act<importerrecord, zt_importer3d_materialsetfacemap, i>},
        {"zt_importer3d_materialsetcubemap", act<importerrecord, zt_importer3d_materialsetcubemap, i>},
        {"zt_importer3d_materialsetspheremap", act<importerrecord, zt_importer3d_materialsetspheremap, i>},
        {"zt_importer3d_materialsetforcenormal", act<importerrecord, zt_importer3d_materialsetforcenormal, i>},
        {"zt_importer3d_materialsetenvlight", act<importerrecord, zt_importer3d_materialsetenvlight, i>},
        {"zt_importer3d_materialsetenvmap", act<importerrecord, zt_importer3d_materialsetenvmap, i>},
        {"zt_importer3d_materialsetrefmap", act<importerrecord, zt_importer3d_materialsetrefmap, i>},
        {"zt_importer3d_materialsetabsmap", act<importerrecord, zt_importer3d_materialsetabsmap, i>},
        {"zt_importer3d_materialsetmipmap", act<importerrecord, zt_importer3d_materialsetmipmap, i>},
        {"zt_importer3d_materialsetfiltering", act<importerrecord, zt_importer3d_materialsetfiltering, i>},
        {"zt_importer3d_materialsetcompression", act<importerrecord, zt_importer3d_materialsetcompression, i>},
        {"zt_importer3d_materialsetdynamic", act<importerrecord, zt_importer3d_materialsetdynamic, i>},
        {"zt_importer3d_materialsetanimblock", act<importerrecord, zt_importer3d_materialsetanimblock, i, i, i>},
        {"zt_importer3d_materialsetanimscroll", act<importerrecord, zt_importer3d_materialsetanimscroll, i, i, i>},
        {"zt_importer3d_materialsetanimwave", act<importerrecord, zt_importer3d_materialsetanimwave, i, i, i>},
        {"zt_importer3d_materialsetanimtexture", act<importerrecord, zt_importer3d_materialsetanimtexture, i, i, i>},
        {"zt_importer3d_objinsert", act<importerrecord, zt_importer3d_objinsert, s, f, f, f>},
        {"zt_importer3d_objinsertchannel", act<importerrecord, zt_importer3d_objinsertchannel, s, s, i, i, i, i>},
        {"zt_importer3d_objsetparent", act<importerrecord, zt_importer3d_objsetparent, s>},
        {"zt_importer3d_objsetcollisionid", act<importerrecord, zt_importer3d_objsetcollisionid, i>},
        {"zt_importer3d_objsetempty", act<importerrecord, zt_importer3d_objsetempty, i>},
        {"zt_importer3d_objsethidden", act<importerrecord, zt_importer3d_objsethidden, i>},
        {"zt_importer3d_objsetlod", act<importerrecord, zt_importer3d_objsetlod, i>},
        {"zt_importer3d_objsetzlimit", act<importerrecord, zt_importer3d_objsetzlimit, i>},
        {"zt_importer3d_objsetexplode", act<importerrecord, zt_importer3d_objsetexplode, i>},
        {"zt_importer3d_objsettwosided", act<importerrecord, zt_importer3d_objsettwosided, i>},
        {"zt_importer3d_objseteffectchannel", act<importerrecord, zt_importer3d_objseteffectchannel, i>},
        {"zt_importer3d_objsetsmoothlight", act<importerrecord, zt_importer3d_objsetsmoothlight, i>},
        {"zt_importer3d_objsetsimplelight", act<importerrecord, zt_importer3d_objsetsimplelight, i>},
        {"zt_importer3d_objsetsprite", act<importerrecord, zt_importer3d_objsetsprite, i>},
        {"zt_importer3d_objsetfacemap", act<importerrecord, zt_importer3d_objsetfacemap, i>},
        {"zt_importer3d_objsetcubemap", act<importerrecord, zt_importer3d_objsetcubemap, i>},
        {"zt_importer3d_objsetspheremap", act<importerrecord, zt_importer3d_objsetspheremap, i>},
        {"zt_importer3d_objsetforcenormal", act<importerrecord, zt_importer3d_objsetforcenormal, i>},
        {"zt_importer3d_objsetenvlight", act<importerrecord, zt_importer3d_objsetenvlight, i>},
        {"zt_importer3d_objsetenvmap", act<importerrecord, zt_importer3d_objsetenvmap, i>},
        {"zt_importer3d_objsetrefmap", act<importerrecord, zt_importer3d_objsetrefmap, i>},
        {"zt_importer3d_objsetabsmap", act<importerrecord, zt_importer3d_objsetabsmap, i>},
        {"zt_importer3d_objinsertanimquatern",
         act<importerrecord, zt_importer3d_objinsertanimquatern, f, f, f, f, f, f, f>},
        {"zt_importer3d_objinsertanimmatrix",
         act<importerrecord, zt_importer3d_objinsertanimmatrix, f, f, f, f, f, f, f, f, f, f, f, f>},
        {"zt_importer3d_objinsertanimangle", zt_gimporter3d_objinsertanimangle},
        {"zt_importer3d_vertexinsert", act<importerrecord, zt_importer3d_vertexinsert, f, f, f>},
        {"zt_importer3d_vertexweight", act<importerrecord, zt_importer3d_vertexweight, i, s>},
        {"zt_importer3d_faceinsert", zt_gimporter3d_faceinsert},
        {"zt_importer3d_faceinsertindexed", act<importerrecord, zt_importer3d_faceinsertindexed, i, i, i, s>},
        {"zt_importer3d_faceweight", act<importerrecord, zt_importer3d_faceweight, i, s, i, s, i, s>},
        {"zt_importer3d_facesetcolor", act<importerrecord, zt_importer3d_facesetcolor, i, i, i, i, i, i, i, i, i>},
        {"zt_importer3d_faceinsertchannel", zt_gimporter3d_faceinsertchannel},
        {"zt_importer3d_facesettwosided", act<importerrecord, zt_importer3d_facesettwosided, i>},
        {"zt_importer3d_faceseteffectchannel", act<importerrecord, zt_importer3d_faceseteffectchannel, i>},
        {"zt_importer3d_facesetsmoothinggroup", act<importerrecord, zt_importer3d_facesetsmoothinggroup, i>},
        {"zt_importer3d_lightinsert", zt_gimporter3d_lightinsert},
    };
    // The array is passed without a count or an end marker, so a new operation needs only its row.
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
