// TMV scenes: the reader applies the statements between tmv_start() and tmv_end() to a scene
// importer, one importer call a statement; the writer writes a scene's materials and objects
// with a fixed block of conversion settings.
#include "engine/editors/converters/zt_converter3d.hpp"

#include <initializer_list>
#include <string>

#include "engine/editors/common/zt_baseedrender.hpp"
#include "engine/editors/sceneimporter/zt_importer3d.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

namespace {

// The conversion settings every written file starts with; the scene's own are not written.
constexpr const char* kSceneSettings[] = {
    "scene_usefield(0)",
    "scene_welding(1)",
    "scene_ngonify(2)",
    "scene_octree(1)",
    "scene_weldingsize(256)",
    "scene_xyzcenter(1)",
    "scene_ycenter(0)",
    "scene_pivotcenter(0)",
    "scene_texturecompression(1)",
    "scene_lightraytracing(1)",
    "scene_lightradiosity(0)",
    "scene_fastradiosity(1)",
    "scene_scale(256)",
    "scene_radiosityitreration(1)",
    "scene_radiosityradius(4)",
    "scene_radiosityattenuation(32)",
    "scene_cameraspeed(256)",
    "scene_quaternspeed(256)",
    "scene_morphspeed(256)",
    "scene_ambientlight(0,0,0)",
    "scene_releaselight(1)",
    "scene_smoothlight(1)",
    "scene_forcenormal(0)",
    "scene_preserveemptyobject(0)",
    "scene_releasefirstframe(0)",
};

// A material's settings after its channel: the importer's defaults for a new material.
constexpr const char* kMaterialSettings[] = {
    "material_parent(\"\")",
    "material_collisionid(0x0)",
    "material_hidden(0)",
    "material_lod(0)",
    "material_zlimit(0)",
    "material_twosided(0)",
    "material_effectchannel(3)",
    "material_smoothinggroup(1)",
    "material_smoothlight(0)",
    "material_simplelight(0)",
    "material_sprite(0)",
    "material_facemap(0)",
    "material_cubemap(0)",
    "material_spheremap(0)",
    "material_forcenormal(0)",
    "material_envlight(0)",
    "material_envmap(0)",
    "material_refmap(0)",
    "material_absmap(0)",
    "material_mipmap(1)",
    "material_filtering(1)",
    "material_compression(1)",
    "material_dynamic(0)",
    "material_animblock(0,256,0,0)",
    "material_animscroll(0,256,0,0)",
};

// An object setting: its line's head and the value written, or a fixed value without a getter.
struct objectsetting
{
    // The head holds the keyword and its opening parenthesis, so the writer adds just the value
    // and ")". The keyword must also stand in kIntStatements, because the reader skips a keyword
    // it does not find.
    const char* head;
    // Null selects the fixed value; otherwise the getter's answer is written and fixed is ignored.
    int (*get)(const zt_tobj3d*);
    int fixed;
};

// A function pointer converts neither its parameter nor its result, so a getter can stand in the
// table directly only with exactly the signature of get. These four values go through functions
// that have it.
int hidden(const zt_tobj3d* obj) { return zt_obj3d_ishided(obj); }
int sprite(const zt_tobj3d* obj) { return zt_obj3d_issprite(obj); }
int lod(const zt_tobj3d* obj) { return zt_obj3d_getlod(obj); }
int zlimit(const zt_tobj3d* obj) { return zt_obj3d_getzlimit(obj); }

// The lines are written in this order after the object's parent and collision id. With an lod of
// 2, the lod entry writes object_lod(2); the effect channel entry has no getter and writes
// object_effectchannel(3) for every object.
constexpr objectsetting kObjectSettings[] = {
    {"object_empty(", nullptr, 0},
    {"object_hidden(", hidden, 0},
    {"object_lod(", lod, 0},
    {"object_zlimit(", zlimit, 0},
    {"object_twosided(", nullptr, 0},
    {"object_effectchannel(", nullptr, 3},
    {"object_smoothlight(", zt_obj3d_getsmoothlight, 0},
    {"object_simplelight(", zt_obj3d_getsimplelight, 0},
    {"object_sprite(", sprite, 0},
    {"object_facemap(", nullptr, 0},
    {"object_cubemap(", nullptr, 0},
    {"object_spheremap(", nullptr, 0},
    {"object_forcenormal(", zt_obj3d_getforcenormal, 0},
    {"object_envlight(", zt_obj3d_getenvlight, 0},
    {"object_envmap(", zt_obj3d_getenvmap, 0},
    {"object_refmap(", zt_obj3d_getrefmap, 0},
    {"object_absmap(", zt_obj3d_getabsmap, 0},
};

// Writes the material's own line, one channel line and the fixed settings. A material called brick
// starts with material("brick") and material_channel("brick.tga","gm_texture",255,255,255,255).
void writematerial(zt_tscn3d* scene, int index, int handle)
{
    // The face lines take their material name from the same function. That shared text is what
    // links a face to its material in the file, so the two must not be made in different ways.
    const char* name = zt_converter3d_getmaterialname(scene, index);
    zt_tconverter3dline line;
    zt_converter3d_linebegin(&line, "material(");
    zt_converter3d_lineappendquoted(&line, name, "", ")");
    zt_converter3d_linewrite(&line, handle);
    zt_converter3d_linebegin(&line, "material_channel(");
    // The extension is passed as the suffix and not joined to the name first, so that a long name
    // is cut before ".tga" and the extension stays whole.
    zt_converter3d_lineappendquoted(&line, name, ".tga", ",\"gm_texture\",255,255,255,255)");
    zt_converter3d_linewrite(&line, handle);
    // The settings carry no material name. Their place after the material line is what ties them
    // to it, so nothing about another material may be written in between.
    for (const char* setting : kMaterialSettings)
        zt_converter3d_writeline(handle, setting);
}

// Writes the settings that follow an object line. They do not name the object, so the call must
// come after its object line and before the next one.
void writeobjectsettings(const zt_tobj3d* obj, int handle)
{
    zt_converter3d_writeline(handle, "object_parent(\"\")");
    // The collision id is written as hexadecimal text, which is why it has lines of its own here:
    // the values of kObjectSettings go through the decimal lineappendint.
    char hex[ZT_STR_SIZE];
    zt_str_inttohex(hex, zt_obj3d_getcollisionid(obj));
    zt_tconverter3dline line;
    zt_converter3d_linebegin(&line, "object_collisionid(");
    zt_converter3d_lineappend(&line, hex);
    zt_converter3d_lineappend(&line, ")");
    zt_converter3d_linewrite(&line, handle);
    for (const objectsetting& setting : kObjectSettings) {
        zt_converter3d_linebegin(&line, setting.head);
        // The getter is tested before the call, since about half of the entries have none and
        // supply a fixed value.
        zt_converter3d_lineappendint(&line, setting.get != nullptr ? setting.get(obj) : setting.fixed);
        zt_converter3d_lineappend(&line, ")");
        zt_converter3d_linewrite(&line, handle);
    }
}

// Writes one vertex line a point. The face_indexed lines refer to points by number, so every point
// is written, in index order, even one that no face uses; leaving one out would shift the numbers
// after it.
void writepoints(const zt_tobj3d* obj, int handle)
{
    for (int point = 0; point < zt_obj3d_getnbpoint(obj); point++) {
        float xyz[3];
        zt_obj3d_getpointsrc3d(obj, point, &xyz[0], &xyz[1], &xyz[2]);
        zt_tconverter3dline line;
        zt_converter3d_linebegin(&line, "vertex(");
        for (int axis = 0; axis < 3; axis++) {
            // The comma goes before the second and third values, which gives three fields and no
            // empty one at the end.
            zt_converter3d_lineappend(&line, axis > 0 ? "," : "");
            zt_converter3d_lineappendfloat(&line, xyz[axis]);
        }
        zt_converter3d_lineappend(&line, ")");
        zt_converter3d_linewrite(&line, handle);
    }
}

// One triangle of a face's fan: its corners, the face's own.
struct triangle
{
    // Borrowed from the scene for the time its lines are written.
    const zt_tobj3d* obj;
    int face;
    // Positions within the face, from 0, and not point numbers; writeindexes turns them into point
    // numbers, while colours and coordinates are looked up by position.
    int corners[3];
};

// Writes the line that starts a triangle. For a face on points 7, 4, 9 and 2, the second triangle
// has corners 0, 2 and 3 and writes face_indexed(7,9,2, followed by the quoted material name.
void writeindexes(zt_tscn3d* scene, const triangle& t, int handle)
{
    zt_tconverter3dline line;
    zt_converter3d_linebegin(&line, "face_indexed(");
    for (int corner : t.corners) {
        zt_converter3d_lineappendint(&line, zt_obj3d_getpointfaceindex(t.obj, t.face, corner));
        // A comma follows the third index too, because the material name comes after it.
        zt_converter3d_lineappend(&line, ",");
    }
    // The face's material is taken from channel 0; writechannel names the material of each channel
    // on that channel's line.
    const int material = zt_obj3d_getfacematerial(t.obj, t.face, 0);
    zt_converter3d_lineappendquoted(&line, zt_converter3d_getmaterialname(scene, material), "", ")");
    zt_converter3d_linewrite(&line, handle);
}

// Writes nine numbers, three for each corner in corner order, which are the nine integers that
// facecolor reads back.
void writecolours(const triangle& t, int handle)
{
    zt_tconverter3dline line;
    zt_converter3d_linebegin(&line, "face_color(");
    for (int k = 0; k < 3; k++) {
        int argb[4];
        zt_obj3d_getpointfacecolor(t.obj, t.face, t.corners[k], &argb[0], &argb[1], &argb[2], &argb[3]);
        // Starts at 1, so the first of the four components is read from the face but not written.
        for (int component = 1; component < 4; component++) {
            // Only the very first of the nine values, corner 0 and component 1, goes without a
            // comma before it.
            zt_converter3d_lineappend(&line, k > 0 || component > 1 ? "," : "");
            zt_converter3d_lineappendint(&line, argb[component]);
        }
    }
    zt_converter3d_lineappend(&line, ")");
    zt_converter3d_linewrite(&line, handle);
}

// Writes twelve fields: a coordinate pair for each corner (1 to 6), the four colour components of
// the channel (7 to 10), the material name (11) and the render mode (12). facechannel reads them
// by these numbers, so both must change together.
void writechannel(zt_tscn3d* scene, const triangle& t, int channel, int handle)
{
    zt_tconverter3dline line;
    zt_converter3d_linebegin(&line, "face_channel(");
    for (int corner : t.corners) {
        float uv[2];
        zt_obj3d_getpointfacecoordmap(t.obj, t.face, channel, corner, &uv[0], &uv[1]);
        for (float value : uv) {
            zt_converter3d_lineappendfloat(&line, value);
            zt_converter3d_lineappend(&line, ",");
        }
    }
    int argb[4];
    // This colour belongs to the whole face in this channel, unlike the corner colours of
    // face_color, and all four of its components are written.
    zt_obj3d_getfacecolor(t.obj, t.face, channel, &argb[0], &argb[1], &argb[2], &argb[3]);
    for (int value : argb) {
        zt_converter3d_lineappendint(&line, value);
        zt_converter3d_lineappend(&line, ",");
    }
    char render[ZT_STR_SIZE];
    zt_baseed_getindexedrendername(zt_obj3d_getfacerender(t.obj, t.face, channel), render);
    // The render mode's long name is short; the material name is cut to leave it room.
    char tail[ZT_STR_SIZE];
    // The tail is built before the material name is appended, because lineappendquoted needs its
    // length to know where to cut the name. It starts after the name's closing quote and brings
    // the render mode's own quotes, the closing parenthesis included.
    zt_str_copy(tail, ",\"");
    zt_str_append(tail, render);
    zt_str_append(tail, "\")");
    const int material = zt_obj3d_getfacematerial(t.obj, t.face, channel);
    zt_converter3d_lineappendquoted(&line, zt_converter3d_getmaterialname(scene, material), "", tail);
    zt_converter3d_linewrite(&line, handle);
}

// Each face as a fan of triangles from its corner 0, each with its own lines.
void writefaces(zt_tscn3d* scene, const zt_tobj3d* obj, int handle)
{
    for (int face = 0; face < zt_obj3d_getnbface(obj); face++) {
        // A face of n corners gives n - 2 triangles: five corners give (0,1,2), (0,2,3) and
        // (0,3,4). With fewer than three corners the bound is zero or less and the face writes
        // nothing.
        for (int k = 0; k < zt_obj3d_getnbpointface(obj, face) - 2; k++) {
            const triangle t = {obj, face, {0, k + 1, k + 2}};
            // The index line comes first because the colour, channel and two-sided lines after it
            // name no face; they belong to the triangle by their position.
            writeindexes(scene, t, handle);
            writecolours(t, handle);
            // Channel 0 gets a line of its own here as well, although its material already stands
            // in the index line.
            for (int channel = 0; channel < zt_obj3d_getfacenbchannel(obj, face); channel++)
                writechannel(scene, t, channel, handle);
            // Bit 0 of the face's flags is the two-sided mark. It is repeated for each triangle of
            // the fan, since each is a separate face in the file.
            zt_converter3d_writeline(handle, (zt_obj3d_getfaceflag(obj, face) & 1) != 0 ? "face_twosided(1)"
                                                                                        : "face_twosided(0)");
        }
    }
}

// Writes one object in the order the format depends on: the object line, its settings, its points,
// and last the faces, which refer to those points by number.
void writeobject(zt_tscn3d* scene, zt_tobj3d* obj, int handle)
{
    zt_converter3d_writeline(handle, "");
    float pos[3];
    zt_obj3d_getpos(obj, &pos[0], &pos[1], &pos[2]);
    // The position is put together as text first, in the form ,x,y,z) so that it can be passed as
    // the tail. A very long object name is then cut and the position stays complete.
    char tail[ZT_STR_SIZE] = "";
    for (float value : pos) {
        char number[ZT_STR_SIZE];
        zt_str_floattodec(number, value);
        zt_str_append(tail, ",");
        zt_str_append(tail, number);
    }
    zt_str_append(tail, ")");
    zt_tconverter3dline line;
    zt_converter3d_linebegin(&line, "object(");
    zt_converter3d_lineappendquoted(&line, zt_obj3d_getname(obj), "", tail);
    zt_converter3d_linewrite(&line, handle);
    writeobjectsettings(obj, handle);
    writepoints(obj, handle);
    writefaces(scene, obj, handle);
}

} // namespace

// Writes settings, then materials, then objects, so that a material's line stands before the faces
// that name it. The null test comes before the open, so a null scene leaves an existing file
// alone.
int zt_converter3d_exporttmv(zt_tscn3d* scene, const char* path)
{
    if (scene == nullptr)
        return -1;
    // The handle starts negative and is tested after the open, whose own answer is not used: a
    // handle still below 0 means that there is nothing to write to.
    int handle = -1;
    zt_filereplace_open(path, &handle, false);
    if (handle < 0)
        return -1;
    // scene() is written without a name, because the reader names the scene after the file it
    // reads.
    for (const char* head : {"tmv_start()", "", "scene()"})
        zt_converter3d_writeline(handle, head);
    for (const char* setting : kSceneSettings)
        zt_converter3d_writeline(handle, setting);
    for (int material = 0; material < zt_scn3d_getnbmaterial3d(scene); material++)
        writematerial(scene, material, handle);
    for (int index = 0; index < zt_scn3d_getnbobj3d(scene); index++)
        writeobject(scene, zt_scn3d_getindexedobj3d(scene, index), handle);
    zt_converter3d_writeline(handle, "");
    // The reader stops at this line, so whatever is to be read back must be written before it.
    zt_converter3d_writeline(handle, "tmv_end()");
    // The answer of the close is the answer of the export, so the result is known only once the
    // file has been closed.
    return zt_filereplace_close(path, handle);
}

namespace {

// ---------------------------------------------------------------------------------------------
// Reading.

// The arguments of a statement line, counted from 1, by kind: a missing argument is empty text,
// which reads 0 as a number. The line may be longer than an engine text (the blanks around its
// fields and a comment after them do not count); a field that an engine text does not hold is
// read as empty and noted, which refuses the file.
struct arguments
{
    // Borrowed from the line being read, so the arguments must not be used after that string
    // changes.
    const char* line;
    // Mutable because the statements receive the arguments as const and still have to note a field
    // that is too long. Once set it stays set for the line, whatever is read afterwards.
    mutable bool toolong = false;

    // Fills out, which must hold ZT_STR_SIZE bytes, with field n; field 0 is the keyword.
    void text(int n, char* out) const
    {
        // The size is taken before the copy. 511 characters fit beside the ending zero in the 512
        // bytes of out, and 512 do not.
        const bool fits = zt_vek_getfieldsize(line, n) <= ZT_STR_MAXLENGTH;
        toolong = toolong || !fits;
        // The field is not copied when it is too long, since the test ends at the first condition.
        // A negative answer of the copy is treated as a missing field.
        if (!fits || zt_vek_getfield(out, line, n) < 0)
            out[0] = 0;
    }
    int integer(int n) const
    {
        char field[ZT_STR_SIZE];
        text(n, field);
        return zt_str_dectoint(field);
    }
    float number(int n) const
    {
        char field[ZT_STR_SIZE];
        text(n, field);
        return zt_str_dectofloat(field);
    }
    // Reads the field as a float and then makes it an integer, where integer() gives the text
    // straight to the integer reading. It serves the camera fields that the importer takes as
    // integers.
    int truncated(int n) const { return zt_str_floattoint(number(n)); }
};

// A text argument, read into a buffer of its own.
struct textof
{
    // Statements use this as a temporary within a call. The text lives until that call returns,
    // and two text arguments of one call do not overwrite each other because each has its own
    // buffer.
    char text[ZT_STR_SIZE];
    textof(const arguments& a, int n) { a.text(n, text); }
};

using intsetter = void (*)(zt_timporter3d*, int32_t);
using textsetter = void (*)(zt_timporter3d*, const char*);
using animsetter = void (*)(zt_timporter3d*, int32_t, int32_t, int32_t);

// A statement whose first argument is an integer and is all it needs; further arguments are not
// read.
struct intstatement
{
    const char* keyword;
    intsetter set;
};

// A new setting of this kind needs just an entry here. The table also takes keywords that the
// writer does not write, such as scene_optimizationlevel and object_explode. A statement without
// an argument sets 0.
constexpr intstatement kIntStatements[] = {
    {"scene_usefield", zt_importer3d_usefield},
    {"scene_optimizationlevel", zt_importer3d_scenesetoptimizationlevel},
    {"scene_welding", zt_importer3d_scenesetwelding},
    {"scene_ngonify", zt_importer3d_scenesetngonify},
    {"scene_octree", zt_importer3d_scenesetoctree},
    {"scene_weldingsize", zt_importer3d_scenesetweldingsize},
    {"scene_xyzcenter", zt_importer3d_scenesetxyzcenter},
    {"scene_ycenter", zt_importer3d_scenesetycenter},
    {"scene_pivotcenter", zt_importer3d_scenesetpivotcenter},
    {"scene_texturecompression", zt_importer3d_scenesettexturecompression},
    {"scene_lightraytracing", zt_importer3d_scenesetlightraytracing},
    {"scene_lightradiosity", zt_importer3d_scenesetlightradiosity},
    {"scene_fastradiosity", zt_importer3d_scenesetfastradiosity},
    {"scene_scale", zt_importer3d_scenesetscale},
    {"scene_radiosityradius", zt_importer3d_scenesetradiosityradius},
    {"scene_radiosityattenuation", zt_importer3d_scenesetradiosityattenuation},
    {"scene_cameraspeed", zt_importer3d_scenesetcameraspeed},
    {"scene_quaternspeed", zt_importer3d_scenesetquaternspeed},
    {"scene_morphspeed", zt_importer3d_scenesetmorphspeed},
    {"scene_releaselight", zt_importer3d_scenesetreleaselight},
    {"scene_smoothlight", zt_importer3d_scenesetsmoothlight},
    {"scene_forcenormal", zt_importer3d_scenesetforcenormal},
    {"scene_preserveemptyobject", zt_importer3d_scenesetpreserveemptyobject},
    {"scene_releasefirstframe", zt_importer3d_scenesetreleasefirstframe},
    {"scene_crunch", zt_importer3d_scenesetcrunch},
    {"scene_hierarchisedanimation", zt_importer3d_scenesethierarchisedanimation},
    // The file format's own spelling.
    {"scene_radiosityitreration", zt_importer3d_scenesetradiosityiteration},
    {"material_collisionid", zt_importer3d_materialsetcollisionid},
    {"material_hidden", zt_importer3d_materialsethidden},
    {"material_lod", zt_importer3d_materialsetlod},
    {"material_zlimit", zt_importer3d_materialsetzlimit},
    {"material_twosided", zt_importer3d_materialsettwosided},
    {"material_effectchannel", zt_importer3d_materialseteffectchannel},
    {"material_smoothinggroup", zt_importer3d_materialsetsmoothinggroup},
    {"material_smoothlight", zt_importer3d_materialsetsmoothlight},
    {"material_simplelight", zt_importer3d_materialsetsimplelight},
    {"material_sprite", zt_importer3d_materialsetsprite},
    {"material_facemap", zt_importer3d_materialsetfacemap},
    {"material_cubemap", zt_importer3d_materialsetcubemap},
    {"material_spheremap", zt_importer3d_materialsetspheremap},
    {"material_forcenormal", zt_importer3d_materialsetforcenormal},
    {"material_envlight", zt_importer3d_materialsetenvlight},
    {"material_envmap", zt_importer3d_materialsetenvmap},
    {"material_refmap", zt_importer3d_materialsetrefmap},
    {"material_absmap", zt_importer3d_materialsetabsmap},
    {"material_mipmap", zt_importer3d_materialsetmipmap},
    {"material_filtering", zt_importer3d_materialsetfiltering},
    {"material_compression", zt_importer3d_materialsetcompression},
    {"material_dynamic", zt_importer3d_materialsetdynamic},
    {"object_collisionid", zt_importer3d_objsetcollisionid},
    {"object_empty", zt_importer3d_objsetempty},
    {"object_hidden", zt_importer3d_objsethidden},
    {"object_lod", zt_importer3d_objsetlod},
    {"object_zlimit", zt_importer3d_objsetzlimit},
    {"object_explode", zt_importer3d_objsetexplode},
    {"object_twosided", zt_importer3d_objsettwosided},
    {"object_effectchannel", zt_importer3d_objseteffectchannel},
    {"object_smoothlight", zt_importer3d_objsetsmoothlight},
    {"object_simplelight", zt_importer3d_objsetsimplelight},
    {"object_sprite", zt_importer3d_objsetsprite},
    {"object_facemap", zt_importer3d_objsetfacemap},
    {"object_cubemap", zt_importer3d_objsetcubemap},
    {"object_spheremap", zt_importer3d_objsetspheremap},
    {"object_forcenormal", zt_importer3d_objsetforcenormal},
    {"object_envlight", zt_importer3d_objsetenvlight},
    {"object_envmap", zt_importer3d_objsetenvmap},
    {"object_refmap", zt_importer3d_objsetrefmap},
    {"object_absmap", zt_importer3d_objsetabsmap},
    {"face_twosided", zt_importer3d_facesettwosided},
    {"face_effectchannel", zt_importer3d_faceseteffectchannel},
    {"face_smoothinggroup", zt_importer3d_facesetsmoothinggroup},
};

// A statement with a single text argument, passed on as empty text when it is missing.
struct textstatement
{
    const char* keyword;
    textsetter set;
};

// The material statement stands here because it needs no more than a name; its channel has several
// arguments and is handled by materialchannel.
constexpr textstatement kTextStatements[] = {
    {"scene_targetfile", zt_importer3d_scenesettargetfile},
    {"scene_targetworld3dfile", zt_importer3d_scenesettargetworld3dfile},
    {"material", zt_importer3d_materialinsert},
    {"material_parent", zt_importer3d_materialsetparent},
    {"object_parent", zt_importer3d_objsetparent},
};

// Texture animations: a first argument of exactly "0" switches nothing.
struct animstatement
{
    const char* keyword;
    animsetter set;
};

// The first argument is a switch that the importer does not receive; arguments 2 to 4 are the
// values. The material_animblock(0,256,0,0) of a written file therefore makes no call.
constexpr animstatement kAnimStatements[] = {
    {"material_animblock", zt_importer3d_materialsetanimblock},
    {"material_animscroll", zt_importer3d_materialsetanimscroll},
    {"material_animwave", zt_importer3d_materialsetanimwave},
    {"material_animtexture", zt_importer3d_materialsetanimtexture},
};

// The statements of their own arguments. path is the TMV file's.
struct statement
{
    const char* keyword;
    // The importer is null before tmv_start, so a function that does work of its own, beyond
    // passing its arguments on, has to test for that first.
    void (*apply)(zt_timporter3d* importer, const arguments& a, const char* path);
};

// The scene's name is the file's name without directory and without the part from its first ".".
void scene(zt_timporter3d* importer, const arguments&, const char* path)
{
    // With the settings file in use, naming the scene loads the settings field again: the one
    // it replaces is freed.
    if (importer != nullptr && importer->usefield != 0)
        zt_importer3d_insertfield(importer, nullptr);
    char base[ZT_STR_SIZE];
    zt_str_getfilename(base, path);
    zt_importer3d_scenesetname(importer, base, path);
}

void ambientlight(zt_timporter3d* importer, const arguments& a, const char*)
{
    zt_importer3d_scenesetambientlight(importer, a.integer(1), a.integer(2), a.integer(3));
}

// Before tmv_start no importer would take the scene: it is not loaded.
void mergescene(zt_timporter3d* importer, const arguments& a, const char*)
{
    if (importer != nullptr)
        zt_importer3d_scenemergescene(importer, zt_scn3d_load(textof(a, 1).text));
}

void cameraangle(zt_timporter3d* importer, const arguments& a, const char*)
{
    // The file's order is not the call's: the integers in fields 4 to 6 are passed first, then the
    // floats in fields 1 to 3. The compiler may evaluate the arguments in any order, which is
    // harmless because each one is read by its number.
    zt_importer3d_sceneinsertcameraangle(importer, a.truncated(4), a.truncated(5), a.truncated(6), a.number(1),
                                         a.number(2), a.number(3));
}

void cameratarget(zt_timporter3d* importer, const arguments& a, const char*)
{
    // The last field of the statement, the seventh, is the first value passed, as an integer.
    zt_importer3d_sceneinsertcameratarget(importer, a.truncated(7), a.number(1), a.number(2), a.number(3), a.number(4),
                                          a.number(5), a.number(6));
}

void cameraquatern(zt_timporter3d* importer, const arguments& a, const char*)
{
    zt_importer3d_sceneinsertcameraquatern(importer, a.number(1), a.number(2), a.number(3), a.number(4), a.number(5),
                                           a.number(6), a.number(7));
}

void materialchannel(zt_timporter3d* importer, const arguments& a, const char*)
{
    // Takes two texts and four integers. The line
    // material_channel("brick.tga","gm_texture",255,255,255,255) passes both texts and then 255
    // four times.
    zt_importer3d_materialinsertchannel(importer, nullptr, textof(a, 1).text, textof(a, 2).text, a.integer(3),
                                        a.integer(4), a.integer(5), a.integer(6));
}

void object(zt_timporter3d* importer, const arguments& a, const char*)
{
    zt_importer3d_objinsert(importer, textof(a, 1).text, a.number(2), a.number(3), a.number(4));
}

void objectchannel(zt_timporter3d* importer, const arguments& a, const char*)
{
    zt_importer3d_objinsertchannel(importer, textof(a, 1).text, textof(a, 2).text, a.integer(3), a.integer(4),
                                   a.integer(5), a.integer(6));
}

void animquatern(zt_timporter3d* importer, const arguments& a, const char*)
{
    zt_importer3d_objinsertanimquatern(importer, a.number(1), a.number(2), a.number(3), a.number(4), a.number(5),
                                       a.number(6), a.number(7));
}

void animmatrix(zt_timporter3d* importer, const arguments& a, const char*)
{
    zt_importer3d_objinsertanimmatrix(importer, a.number(1), a.number(2), a.number(3), a.number(4), a.number(5),
                                      a.number(6), a.number(7), a.number(8), a.number(9), a.number(10), a.number(11),
                                      a.number(12));
}

void animangle(zt_timporter3d* importer, const arguments& a, const char*)
{
    // As in cameraangle, the integers of fields 4 to 6 go before the floats of fields 1 to 3, but
    // here they are read as integers directly and not through a float.
    zt_importer3d_objinsertanimangle(importer, a.integer(4), a.integer(5), a.integer(6), a.number(1), a.number(2),
                                     a.number(3));
}

void vertex(zt_timporter3d* importer, const arguments& a, const char*)
{
    zt_importer3d_vertexinsert(importer, a.number(1), a.number(2), a.number(3));
}

void vertexweight(zt_timporter3d* importer, const arguments& a, const char*)
{
    zt_importer3d_vertexweight(importer, a.integer(1), textof(a, 2).text);
}

// Arguments 10 to 12 are not read; the material is argument 13.
void face(zt_timporter3d* importer, const arguments& a, const char*)
{
    // The material is the last field of the line but the first value passed; the nine numbers
    // follow in the file's order, three for each corner.
    zt_importer3d_faceinsert(importer, textof(a, 13).text, a.number(1), a.number(2), a.number(3), a.number(4),
                             a.number(5), a.number(6), a.number(7), a.number(8), a.number(9));
}

void faceindexed(zt_timporter3d* importer, const arguments& a, const char*)
{
    // The three integers are the point numbers that writeindexes writes, so the vertex lines they
    // refer to come earlier in a written file.
    zt_importer3d_faceinsertindexed(importer, a.integer(1), a.integer(2), a.integer(3), textof(a, 4).text);
}

void faceweight(zt_timporter3d* importer, const arguments& a, const char*)
{
    // The six fields are three pairs, each an integer and then a text, passed in the file's order.
    zt_importer3d_faceweight(importer, a.integer(1), textof(a, 2).text, a.integer(3), textof(a, 4).text, a.integer(5),
                             textof(a, 6).text);
}

void facecolor(zt_timporter3d* importer, const arguments& a, const char*)
{
    zt_importer3d_facesetcolor(importer, a.integer(1), a.integer(2), a.integer(3), a.integer(4), a.integer(5),
                               a.integer(6), a.integer(7), a.integer(8), a.integer(9));
}

void facechannel(zt_timporter3d* importer, const arguments& a, const char*)
{
    // Takes the twelve fields of writechannel in another order: colour (7 to 10), material and
    // render mode (11 and 12), then the coordinates (1 to 6). Mixing up the two orders would still
    // compile, as the numbers convert to each other.
    zt_importer3d_faceinsertchannel(importer, a.integer(7), a.integer(8), a.integer(9), a.integer(10),
                                    textof(a, 11).text, textof(a, 12).text, a.number(1), a.number(2), a.number(3),
                                    a.number(4), a.number(5), a.number(6));
}

void light(zt_timporter3d* importer, const arguments& a, const char*)
{
    // The integers of fields 6 to 8 are passed before the four floats of fields 2 to 5.
    zt_importer3d_lightinsert(importer, textof(a, 1).text, a.integer(6), a.integer(7), a.integer(8), a.number(2),
                              a.number(3), a.number(4), a.number(5));
}

// Statements with several arguments, or with work of their own. Keywords are compared whole, so
// "scene" does not catch "scene_ambientlight" and the order of the entries does not matter.
constexpr statement kStatements[] = {
    {"scene", scene},
    {"scene_ambientlight", ambientlight},
    {"scene_mergescene", mergescene},
    {"scene_insertcameraangle", cameraangle},
    {"scene_insertcameratarget", cameratarget},
    {"scene_insertcameraquatern", cameraquatern},
    {"material_channel", materialchannel},
    {"object", object},
    {"object_insertchannel", objectchannel},
    {"object_animquatern", animquatern},
    {"object_animmatrix", animmatrix},
    {"object_animangle", animangle},
    {"vertex", vertex},
    {"vertex_weight", vertexweight},
    {"face", face},
    {"face_indexed", faceindexed},
    {"face_weight", faceweight},
    {"face_color", facecolor},
    {"face_channel", facechannel},
    {"light", light},
};

// Searches a table from its start and returns the first entry with the keyword, or null. The
// array's size is deduced, so a table can grow without a count to keep. The pointer leads into a
// constant table and stays valid.
template <typename T, size_t N>
const T* find(const T (&table)[N], const char* keyword)
{
    for (const T& entry : table)
        if (zt_str_cmpcase(entry.keyword, keyword) == 0)
            return &entry;
    return nullptr;
}

// Applies one statement of the table to the importer; other keywords are skipped.
void apply(zt_timporter3d* importer, const char* keyword, const arguments& a, const char* path)
{
    // The four tables share no keyword, so the order of the searches does not change the result. A
    // keyword added to two of them would be applied from the earlier one alone.
    if (const intstatement* s = find(kIntStatements, keyword)) {
        s->set(importer, a.integer(1));
    } else if (const textstatement* t = find(kTextStatements, keyword)) {
        t->set(importer, textof(a, 1).text);
    } else if (const animstatement* m = find(kAnimStatements, keyword)) {
        // The comparison is of text and not of value: "0" makes no call, while "1", "00" and a
        // missing argument do.
        if (zt_str_cmp(textof(a, 1).text, "0") != 0)
            m->set(importer, a.integer(2), a.integer(3), a.integer(4));
    } else if (const statement* other = find(kStatements, keyword)) {
        other->apply(importer, a, path);
    }
}

// Applies the statement of one line to the importer, which tmv_start makes; false at tmv_end.
// *refused: what refuses the file at the line, if anything (a NUL would end its text unseen).
bool readstatement(const std::string& line, const char* path, zt_timporter3d** importer, const char** refused)
{
    // Tested on the string itself, before c_str() is used: everything after this works on text
    // that ends at the first NUL and could not notice it.
    if (line.find('\0') != std::string::npos) {
        *refused = ZT_VEK_LINEHOLDSNULTEXT;
        // True although the line is refused: false means tmv_end, and the caller would leave its
        // loop before reporting the line.
        return true;
    }
    const arguments a{line.c_str()};
    char keyword[ZT_STR_SIZE];
    // A keyword that is too long is read as empty, matches no statement and still refuses the
    // file, even before tmv_start.
    a.text(0, keyword);
    // Ends the reading even when no tmv_start came before, in which case the importer is still
    // null.
    if (zt_str_cmpcase(keyword, "tmv_end") == 0)
        return false;
    if (zt_str_cmpcase(keyword, "tmv_start") == 0) {
        // A second tmv_start keeps the importer and what it already holds; making another would
        // lose the first one.
        if (*importer == nullptr)
            *importer = zt_importer3d_new();
    } else {
        // Before tmv_start the importer is none, which every importer operation ignores.
        apply(*importer, keyword, a, path);
    }
    // Tested after the statement is applied, because a field is measured when a statement reads
    // it. The importer may by then have received an empty text in its place, which does not matter
    // as the caller frees it.
    if (a.toolong)
        *refused = ZT_VEK_FIELDTOOLONGTEXT;
    return true;
}

} // namespace

bool zt_converter3d_readtmv(const char* path, zt_timporter3d** importer)
{
    *importer = nullptr;
    zt_tconverter3dreader reader;
    // A missing or empty file is not a refusal: the answer is true with a null importer, and there
    // is no reader to close.
    if (zt_converter3d_openreader(&reader, path) == 0)
        return true;
    std::string line;
    const char* refused = nullptr;
    // Every line is counted from 1, blank ones included, so that a reported number matches the
    // file. The refusal is tested before the next read, so no line after a refused one is applied.
    // Reaching the end of the file without tmv_end is accepted.
    for (int number = 1; refused == nullptr && zt_converter3d_readwholeline(&reader, &line) != 0; number++) {
        if (!readstatement(line, reader.path, importer, &refused))
            break;
        if (refused != nullptr)
            zt_vek_reportline(refused, number, reader.path);
    }
    // Both ways out of the loop, tmv_end and a refusal, come through here, as does the end of the
    // data.
    zt_converter3d_closereader(&reader);
    if (refused != nullptr) {
        // Drops what the lines before the refused one had built, so that the caller never gets
        // part of a scene.
        zt_converter3d_freeimporter(*importer);
        *importer = nullptr;
    }
    return refused == nullptr;
}

zt_timporter3d* zt_converter3d_preimporttmv(const char* path)
{
    zt_timporter3d* importer = nullptr;
    // The answer is dropped, so a refused file and a missing one both give null here. A caller
    // that has to tell them apart uses zt_converter3d_readtmv.
    zt_converter3d_readtmv(path, &importer);
    return importer;
}

zt_tscn3d* zt_converter3d_importtmv(const char* path)
{
    // The conversion takes over the importer and frees it, so there is nothing to release here; a
    // null importer passes through as a null scene.
    return zt_converter3d_convert(zt_converter3d_preimporttmv(path));
}
