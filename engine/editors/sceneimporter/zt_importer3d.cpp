// The scene importer's staging record: its life, its settings and the cursor operations that
// append materials, objects, vertices, faces, lights and camera keys.
#include "engine/editors/sceneimporter/zt_importer3d.hpp"
#include "engine/editors/sceneimporter/zt_importer3dwork.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/common/zt_baseedrender.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/render3d/zt_eng3dvector.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

using namespace zt_importer3dwork;

namespace {

// The render mode a channel takes when its argument names none.
constexpr int kRenderFlat = 2;

// Colour components are held to 0 to 255 here before they are stored: 300 becomes 255 and -5
// becomes 0. The scene's ambient light, channels, face corners and lights all pass through it in
// their setters and insert functions.
int32_t clampcolor(int32_t value) { return std::clamp(value, 0, 255); }

// A null text counts as empty.
const char* text(const char* value) { return value != nullptr ? value : ""; }

// The cell size is fixed by the type when the array is made, so later append, cell and last calls
// on that array must name the same type. With another type they would step through the memory with
// the wrong stride.
template <typename T>
zt_txarray* newarray()
{
    return zt_xarray_newarraydebug(static_cast<int>(sizeof(T)), kFile, __LINE__);
}

// The last cell is the importer's cursor: the operations without an index act on it. An empty
// array gives null, which callers must test before they write.
template <typename T>
T* last(zt_txarray* array)
{
    int n = count(array);
    return n > 0 ? cell<T>(array, n - 1) : nullptr;
}

// The current material is the one inserted last. Null when there is no importer or no material
// yet, which turns the material setters into no-ops.
zt_timporter3dmaterial* lastmaterial(zt_timporter3d* importer)
{
    return importer != nullptr ? last<zt_timporter3dmaterial>(importer->material) : nullptr;
}

// The current object is the one inserted last. Vertices, faces, animation keys and object settings
// go to it, so an object must be complete before the next one is inserted.
zt_timporter3dobject* lastobj(zt_timporter3d* importer)
{
    return importer != nullptr ? last<zt_timporter3dobject>(importer->obj) : nullptr;
}

// The current face is the last face of the last object, not the last face of the scene. Right
// after a new object is inserted this is null, even when earlier objects have faces, and the face
// setters then do nothing.
zt_timporter3dface* lastface(zt_timporter3d* importer)
{
    zt_timporter3dobject* obj = lastobj(importer);
    return obj != nullptr ? last<zt_timporter3dface>(obj->face) : nullptr;
}

// The pointer is taken by reference so that the caller's field becomes null with the release. A
// second call on the same field then does nothing.
void freetext(char*& text)
{
    if (text != nullptr)
        zt_mem_deallocdebug(text, kFile, __LINE__);
    text = nullptr;
}

// ---------------------------------------------------------------- render modes

int shortnameindex(const char* name) { return zt_baseed_getrendershortnameindex(name); }

// The short name before the first "_" of name, or -1.
int prefixindex(const char* name)
{
    // A null name is read as empty, finds no "_" and leaves through the -1 below, so the copy
    // further down never sees a null name.
    const char* cut = std::strchr(text(name), '_');
    if (cut == nullptr)
        return -1;
    // The buffer starts zeroed and at most ZT_STR_MAXLENGTH characters are copied into it, so the
    // prefix stays terminated without a separate write. An "ab_cd" leaves "ab", and a name that
    // starts with "_" leaves an empty prefix to look up.
    char prefix[ZT_STR_SIZE] = {};
    std::memcpy(prefix, name, std::min<std::size_t>(static_cast<std::size_t>(cut - name), ZT_STR_MAXLENGTH));
    return shortnameindex(prefix);
}

// The render mode of a channel's argument: a short name, a long name, or a short name before an
// "_"; then the fallback name (a material's own name) as a long name or before its "_"; flat
// when nothing matches. out receives the short name.
void resolverender(char* out, const char* render, const char* fallback)
{
    // Each later lookup runs only while mode is still negative, so the first match wins. The
    // argument's three forms come before the fallback's two, which keeps an explicit render
    // argument stronger than a material's name. The fallback is not tried as a whole short name,
    // only as a long name or by its prefix.
    int mode = shortnameindex(render);
    if (mode < 0)
        mode = zt_baseed_getrendernameindex(render);
    if (mode < 0)
        mode = prefixindex(render);
    if (mode < 0 && fallback != nullptr)
        mode = zt_baseed_getrendernameindex(fallback);
    if (mode < 0 && fallback != nullptr)
        mode = prefixindex(fallback);
    zt_baseed_getindexedrendershortname(mode < 0 ? kRenderFlat : mode, out);
}

// The first index is the colour component and the second the channel. The four values of one
// channel are therefore not adjacent in memory, and the array can't be filled by copying a block
// of four. Materials, objects and faces share this layout.
void setchannelcolor(int32_t (&color)[4][ZT_IMPORTER3D_NBCHANNEL], int n, int32_t c0, int32_t c1, int32_t c2,
                     int32_t c3)
{
    color[0][n] = clampcolor(c0);
    color[1][n] = clampcolor(c1);
    color[2][n] = clampcolor(c2);
    color[3][n] = clampcolor(c3);
}

// ---------------------------------------------------------------- settings from the configuration

int configint(const char* key) { return zt_field_getnamedkeyint(zt_sys_getfield(), key, -1); }

// A key without a value reads as empty text, so the comparisons in readcenter and
// readtexturecompression never receive null.
const char* configtext(const char* key)
{
    const char* value = zt_field_getnamedkeyvalue(zt_sys_getfield(), key);
    return value != nullptr ? value : "";
}

// The configuration holds one word and the record three flags. At most one flag becomes 1: "y"
// gives xyzcenter 0, ycenter 1 and pivotcenter 0. An unknown or absent word leaves the three at 0,
// which means no centring was chosen.
void readcenter(zt_timporter3d* importer)
{
    const char* center = configtext("importer_center");
    importer->xyzcenter = zt_str_cmpcase(center, "xyz") == 0 ? 1 : 0;
    importer->ycenter = zt_str_cmpcase(center, "y") == 0 ? 1 : 0;
    importer->pivotcenter = zt_str_cmpcase(center, "pivot") == 0 ? 1 : 0;
}

// The position in this list is the stored value, so "rgb" is 0 and "vq" is 4. Reordering the names
// changes the meaning of the number, and adding one needs the loop bound in readtexturecompression
// raised as well.
constexpr const char* kCompressions[] = {"rgb", "paletted", "zttc", "dct", "vq"};

void readtexturecompression(zt_timporter3d* importer)
{
    const char* compression = configtext("importer_texturecompression");
    // The field is written only on a match: "dct" stores 3. A word that is not in the list leaves
    // the field as it was, which for a new importer is the value from its cleared allocation.
    for (int i = 0; i < 5; i++)
        if (zt_str_cmpcase(compression, kCompressions[i]) == 0)
            importer->texturecompression = i;
}

// Fills a new record with the configured defaults. The scene setters overwrite them one at a time
// afterwards, so this must run before any of those calls or it would undo them. Numbers are stored
// as the configuration gives them, without a range check here.
void readsettings(zt_timporter3d* importer)
{
    importer->optimizationlevel = configint("importer_optimizationlevel");
    importer->welding = configint("importer_welding");
    importer->ngonify = configint("importer_ngonify");
    importer->octree = configint("importer_octree");
    importer->weldingsize = configint("importer_weldingsize");
    readcenter(importer);
    readtexturecompression(importer);
    importer->lightraytracing = configint("importer_lightraytracing");
    importer->lightradiosity = configint("importer_lightradiosity");
    importer->fastradiosity = configint("importer_fastradiosity");
    importer->scale = configint("importer_scale");
    importer->radiosityiteration = configint("importer_radiosityiteration");
    importer->radiosityradius = configint("importer_radiosityradius");
    importer->radiosityattenuation = configint("importer_radiosityattenuation");
    importer->cameraspeed = configint("importer_cameraspeed");
    importer->quaternspeed = configint("importer_quaternionspeed");
    importer->morphspeed = configint("importer_morphspeed");
    zt_tfield* config = zt_sys_getfield();
    // One key holds the three components of the ambient light; the last argument picks them, 1 for
    // red, 2 for green and 3 for blue.
    importer->ambientr = zt_field_getnamedkeyint(config, "importer_ambientlight", 1);
    importer->ambientg = zt_field_getnamedkeyint(config, "importer_ambientlight", 2);
    importer->ambientb = zt_field_getnamedkeyint(config, "importer_ambientlight", 3);
    importer->releaselight = configint("importer_releaselight");
    importer->smoothlight = configint("importer_smoothlight");
    importer->forcenormal = configint("importer_forcenormal");
    importer->releasefirstframe = configint("importer_releasefirstframe");
    // The crunch level comes from the system's pack setting and not from an importer key.
    // zt_importer3d_scenesetcrunch can replace it.
    importer->crunch = zt_sys_getpack();
}

// ---------------------------------------------------------------- freeing content

void freefacetexts(zt_timporter3dface* face)
{
    // The loop covers the full channel range and not just nbchannel. Slots without a text are null
    // and freetext skips them, for example the texture of a channel inserted without a texture
    // file.
    for (int n = 0; n < ZT_IMPORTER3D_NBCHANNEL; n++) {
        freetext(face->render[n]);
        freetext(face->texture[n]);
    }
}

// Setting the caller's pointer to null makes repeated calls harmless and lets a vertex that never
// had weights go through the same path. It releases the array alone: memory that the cells point
// to must be released before.
void freearray(zt_txarray*& array)
{
    if (array != nullptr)
        zt_xarray_freedebug(array, kFile, __LINE__);
    array = nullptr;
}

// The contents go first and the arrays after them. Faces own their render and texture texts and
// vertices own their weight arrays, and the only pointers to those sit in the cells. Freeing the
// arrays first would lose them. The object record itself is a cell of the importer's array and is
// not freed here.
void freeobject(zt_timporter3dobject* obj)
{
    zt_importer3d_objclearfaces(obj);
    zt_importer3d_objclearvertices(obj);
    freearray(obj->face);
    freearray(obj->vertex);
    freearray(obj->anim);
}

// ---------------------------------------------------------------- one-field setters

template <int32_t zt_timporter3d::*field>
void setsetting(zt_timporter3d* importer, int32_t value)
{
    // The field is a template argument, so one body serves the whole list of scene setters below
    // and the compiler checks that the member exists and is an int32_t. The value is stored as
    // given; setters that need a range clamp it before the call.
    if (importer != nullptr)
        importer->*field = value;
}

// Same pattern as setsetting, aimed at the current material. A call made before any material
// exists is dropped without a trace, so the insert must come first.
template <int32_t zt_timporter3dmaterial::*field>
void setmaterial(zt_timporter3d* importer, int32_t value)
{
    if (zt_timporter3dmaterial* material = lastmaterial(importer))
        material->*field = value;
}

// Writes to the current object. A setting meant for an earlier object can't reach it once another
// object has been inserted.
template <int32_t zt_timporter3dobject::*field>
void setobj(zt_timporter3d* importer, int32_t value)
{
    if (zt_timporter3dobject* obj = lastobj(importer))
        obj->*field = value;
}

// Writes to the current face, which is null until the current object has one.
template <int32_t zt_timporter3dface::*field>
void setface(zt_timporter3d* importer, int32_t value)
{
    if (zt_timporter3dface* face = lastface(importer))
        face->*field = value;
}

// The kinds of animation have a switch each but share one speed and one size. Two calls with
// different kinds leave both switches at 1, with the speed and size of the second call. No call
// through here sets a switch back to 0.
template <int32_t zt_timporter3dmaterial::*animswitch>
void setanim(zt_timporter3d* importer, int32_t speed, int32_t sizex, int32_t sizey)
{
    zt_timporter3dmaterial* material = lastmaterial(importer);
    if (material == nullptr)
        return;
    material->*animswitch = 1;
    material->animspeed = speed;
    material->animsizex = sizex;
    material->animsizey = sizey;
}

// ---------------------------------------------------------------- content

void appendcamera(zt_timporter3d* importer, int32_t a1, int32_t a2, int32_t a3, float x, float y, float z)
{
    // The parameters arrive with the angles first, while the key stores the position first and
    // then the angles converted to float. The last field is set to 0. Callers have checked the
    // importer, which is used here without a test.
    zt_timporter3dcamerakey* key = append<zt_timporter3dcamerakey>(importer->camera);
    if (key == nullptr)
        return;
    *key = {x, y, z, static_cast<float>(a1), static_cast<float>(a2), static_cast<float>(a3), 0.0f};
}

// An animation key uses the engine's quaternion type for both parts: the position goes into x, y,
// z and the turn into rx to rw. Only the turn is taken from rotation; whatever position it carries
// is ignored. The three public insert functions differ only in how they build that rotation.
void appendanim(zt_timporter3d* importer, float x, float y, float z, const zt_teng3dquatern& rotation)
{
    zt_timporter3dobject* obj = lastobj(importer);
    if (obj == nullptr)
        return;
    if (auto* key = append<zt_teng3dquatern>(obj->anim))
        *key = {x, y, z, rotation.rx, rotation.ry, rotation.rz, rotation.rw};
}

// The weight array is made with the first weight, so vertices of objects without a skeleton carry
// none. Repeated calls on a vertex add entries and don't look for one with the same bone.
// zt_importer3d_objclearvertices releases the array.
void appendweight(zt_timporter3dvertex* vertex, int32_t weight, const char* bone)
{
    if (vertex->weight == nullptr)
        vertex->weight = newarray<zt_timporter3dweight>();
    zt_timporter3dweight* entry = append<zt_timporter3dweight>(vertex->weight);
    if (entry == nullptr)
        return;
    // At most ZT_IMPORTER3D_BONESIZE - 1 characters are copied, which leaves the last byte of the
    // field untouched. A null bone becomes an empty name.
    std::strncpy(entry->bone, text(bone), ZT_IMPORTER3D_BONESIZE - 1);
    // The bone is known only by name at this point. The -1 can't be mistaken for a real index,
    // which 0 could.
    entry->boneindex = -1;
    entry->weight = weight;
}

// The index of the first material named name (case ignored), marked used; 0 when none.
int32_t usematerial(zt_timporter3d* importer, const char* name)
{
    // The search runs from the start and stops at the first hit, so with two materials of the same
    // name the faces get the earlier one. Materials have to be inserted before the faces that name
    // them; a later one is not linked back to them.
    int n = zt_xarray_getnbcell(importer->material);
    for (int i = 0; i < n; i++) {
        zt_timporter3dmaterial* material = cell<zt_timporter3dmaterial>(importer->material, i);
        if (zt_str_cmpcase(material->name, name) == 0) {
            material->used = 1;
            return i;
        }
    }
    return 0;
}

// The vertex indices are stored as they come. Both callers make sure that they lie inside the
// object's vertex array, and a new caller has to do the same, because zt_importer3d_faceweight
// later uses them without a check.
void appendface(zt_timporter3d* importer, zt_timporter3dobject* obj, const int32_t (&vertex)[3], const char* material)
{
    zt_timporter3dface* face = append<zt_timporter3dface>(obj->face);
    if (face == nullptr)
        return;
    for (int c = 0; c < 3; c++)
        face->corner[c].vertex = vertex[c];
    // The name is turned into an index here, once, and the material is marked used as a side
    // effect.
    face->material = usematerial(importer, material);
    face->smoothinggroup = 1;
}

// There is no range check on the index. It must come from a loop over the array or from a face
// corner that was checked when the face was inserted.
zt_timporter3dvertex* vertexof(zt_timporter3dobject* obj, int32_t index)
{
    return cell<zt_timporter3dvertex>(obj->vertex, index);
}

} // namespace

// ---------------------------------------------------------------- life

zt_timporter3d* zt_importer3d_new()
{
    // The record starts from cleared memory, so whatever readsettings doesn't fill, such as
    // usefield, scenefield and the parent class, begins as zero or null. zt_importer3d_free relies
    // on that when it tests those pointers.
    auto* importer = static_cast<zt_timporter3d*>(zt_mem_clearallocdebug(sizeof(zt_timporter3d), kFile, __LINE__));
    if (importer == nullptr)
        return nullptr;
    importer->mergescene = newarray<zt_tscn3d*>();
    importer->material = newarray<zt_timporter3dmaterial>();
    importer->obj = newarray<zt_timporter3dobject>();
    importer->light = newarray<zt_timporter3dlight>();
    importer->camera = newarray<zt_timporter3dcamerakey>();
    readsettings(importer);
    return importer;
}

// Releases from the inside out: what the objects and merged scenes hold, then the arrays, then the
// scene field and parent class, and the record last because the pointers to all of these are
// stored in it. A null importer is accepted.
void zt_importer3d_free(zt_timporter3d* importer)
{
    if (importer == nullptr)
        return;
    for (int i = 0; i < zt_xarray_getnbcell(importer->obj); i++)
        freeobject(cell<zt_timporter3dobject>(importer->obj, i));
    // The cells hold pointers to scenes, hence the dereference. The scenes handed to
    // zt_importer3d_scenemergescene are freed here with the importer, so the caller must not free
    // them too.
    for (int i = 0; i < zt_xarray_getnbcell(importer->mergescene); i++)
        zt_scn3d_free(*cell<zt_tscn3d*>(importer->mergescene, i));
    freearray(importer->mergescene);
    freearray(importer->material);
    freearray(importer->obj);
    freearray(importer->light);
    freearray(importer->camera);
    if (importer->scenefield != nullptr)
        zt_field_free(importer->scenefield);
    // The parent is deleted only when both the pointer and a function for it were set. Setting a
    // parent without a function leaves its lifetime to the caller.
    if (importer->parentclass != nullptr && importer->deleteclass != nullptr)
        importer->deleteclass(importer->parentclass);
    zt_mem_deallocdebug(importer, kFile, __LINE__);
}

void* zt_importer3d_getparentclass(zt_timporter3d* importer)
{
    return importer != nullptr ? importer->parentclass : nullptr;
}

// The previous parent is only replaced, not deleted. The pair is used once, in zt_importer3d_free,
// so the function must still be valid at that time.
void zt_importer3d_setparentclass(zt_timporter3d* importer, void* parentclass, void (*deleteclass)(void*))
{
    if (importer == nullptr)
        return;
    importer->parentclass = parentclass;
    importer->deleteclass = deleteclass;
}

// Empties the object's face list but keeps the array itself, so faces can be inserted again
// afterwards. The texts are freed before the cells because the cells hold the only pointers to
// them. The object must not be null, while a missing face array is accepted.
void zt_importer3d_objclearfaces(zt_timporter3dobject* obj)
{
    if (obj->face == nullptr)
        return;
    for (int i = 0; i < zt_xarray_getnbcell(obj->face); i++)
        freefacetexts(cell<zt_timporter3dface>(obj->face, i));
    zt_xarray_deletealldebug(obj->face, kFile, __LINE__);
}

// Also keeps the array for new vertices. Faces refer to vertices by index and are not touched
// here, so an object whose vertices are cleared needs its faces cleared or rebuilt as well.
void zt_importer3d_objclearvertices(zt_timporter3dobject* obj)
{
    if (obj->vertex == nullptr)
        return;
    for (int i = 0; i < zt_xarray_getnbcell(obj->vertex); i++)
        freearray(vertexof(obj, i)->weight);
    zt_xarray_deletealldebug(obj->vertex, kFile, __LINE__);
}

// ---------------------------------------------------------------- scene settings

void zt_importer3d_getfieldfilename(char* out, const char* path)
{
    // The name goes into its own buffer because out already holds the folder. The folder is
    // written to out before path is read a second time, so the two must not be the same buffer.
    // For "models/ship.tmv" the parts are "models", "/", "ship" and ".fld".
    char name[ZT_STR_SIZE];
    zt_str_getfiledirectory(out, path);
    zt_str_getfilename(name, path);
    // A source named without a folder has its settings beside it: "ship.tmv" gives "ship.fld".
    if (out[0] != 0)
        zt_str_append(out, "/");
    zt_str_append(out, name);
    zt_str_append(out, ".fld");
}

void zt_importer3d_scenesetname(zt_timporter3d* importer, const char* name, const char* path)
{
    if (importer == nullptr)
        return;
    // The name is set in any case. The settings file is looked up only when usefield is on and a
    // path is given, so usefield has to be set before this call for it to have an effect.
    zt_str_copy(importer->scenename, name);
    if (importer->usefield == 0 || path == nullptr || path[0] == 0)
        return;
    // The menu saves the settings where the next import of the same source finds them.
    zt_str_copy(importer->fieldpath, path);
    char filename[ZT_STR_SIZE];
    zt_importer3d_getfieldfilename(filename, path);
    importer->field = zt_field_load(filename);
}

// The text is copied into the record, so the caller's buffer may go away after the call.
void zt_importer3d_scenesettargetfile(zt_timporter3d* importer, const char* file)
{
    if (importer != nullptr)
        zt_str_copy(importer->targetfile, file);
}

void zt_importer3d_scenesettargetworld3dfile(zt_timporter3d* importer, const char* file)
{
    if (importer != nullptr)
        zt_str_copy(importer->targetworld3dfile, file);
}

// clang-format off
void zt_importer3d_scenesetoptimizationlevel(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::optimizationlevel>(i, v); }
void zt_importer3d_scenesetwelding(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::welding>(i, v); }
void zt_importer3d_scenesetngonify(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::ngonify>(i, v); }
void zt_importer3d_scenesetoctree(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::octree>(i, v); }
void zt_importer3d_scenesetweldingsize(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::weldingsize>(i, v); }
// This flag and the two after it are independent here: setting one doesn't clear the others,
// unlike readcenter, which leaves at most one set. To change the kind of centring, clear the old
// flag as well.
void zt_importer3d_scenesetxyzcenter(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::xyzcenter>(i, v); }
void zt_importer3d_scenesetycenter(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::ycenter>(i, v); }
void zt_importer3d_scenesetpivotcenter(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::pivotcenter>(i, v); }
// The number is a position in kCompressions: 0 rgb, 1 paletted, 2 zttc, 3 dct, 4 vq. It is stored
// without a range check.
void zt_importer3d_scenesettexturecompression(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::texturecompression>(i, v); }
void zt_importer3d_scenesetlightraytracing(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::lightraytracing>(i, v); }
void zt_importer3d_scenesetlightradiosity(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::lightradiosity>(i, v); }
void zt_importer3d_scenesetfastradiosity(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::fastradiosity>(i, v); }
void zt_importer3d_scenesetscale(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::scale>(i, v); }
void zt_importer3d_scenesetradiosityiteration(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::radiosityiteration>(i, v); }
void zt_importer3d_scenesetradiosityradius(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::radiosityradius>(i, v); }
void zt_importer3d_scenesetradiosityattenuation(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::radiosityattenuation>(i, v); }
void zt_importer3d_scenesetcameraspeed(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::cameraspeed>(i, v); }
void zt_importer3d_scenesetquaternspeed(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::quaternspeed>(i, v); }
void zt_importer3d_scenesetmorphspeed(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::morphspeed>(i, v); }
void zt_importer3d_scenesetreleaselight(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::releaselight>(i, v); }
void zt_importer3d_scenesetsmoothlight(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::smoothlight>(i, v); }
void zt_importer3d_scenesetforcenormal(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::forcenormal>(i, v); }
// This setting has no key in readsettings, so it stays at its cleared value of 0 unless this is
// called. The same holds for hierarchisedanimation below.
void zt_importer3d_scenesetpreserveemptyobject(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::preserveemptyobject>(i, v); }
void zt_importer3d_scenesetreleasefirstframe(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::releasefirstframe>(i, v); }
void zt_importer3d_scenesethierarchisedanimation(zt_timporter3d* i, int32_t v) { setsetting<&zt_timporter3d::hierarchisedanimation>(i, v); }
// clang-format on

void zt_importer3d_scenesetcrunch(zt_timporter3d* importer, int32_t level)
{
    // Levels outside 0 to 5 are pulled to the nearer end: 9 is stored as 5 and -1 as 0. The level
    // that readsettings takes from the system doesn't pass through this clamp.
    setsetting<&zt_timporter3d::crunch>(importer, std::clamp(level, 0, 5));
}

void zt_importer3d_scenesetambientlight(zt_timporter3d* importer, int32_t r, int32_t g, int32_t b)
{
    if (importer == nullptr)
        return;
    importer->ambientr = clampcolor(r);
    importer->ambientg = clampcolor(g);
    importer->ambientb = clampcolor(b);
}

// The importer takes the scene over and frees it with itself. Nothing here looks for duplicates,
// and zt_importer3d_free releases each entry, so a scene may be handed over only once.
void zt_importer3d_scenemergescene(zt_timporter3d* importer, zt_tscn3d* scene)
{
    if (importer == nullptr || scene == nullptr)
        return;
    if (auto* slot = append<zt_tscn3d*>(importer->mergescene))
        *slot = scene;
}

void zt_importer3d_scenesetfield(zt_timporter3d* importer, zt_tfield* field)
{
    if (importer == nullptr)
        return;
    // The importer owns its scene field: the one it replaces would otherwise be lost.
    if (importer->scenefield != nullptr && importer->scenefield != field)
        zt_field_free(importer->scenefield);
    // Handing in the field that is already set changes nothing, because the test above keeps it
    // from being freed while still in use. A null field drops the old one and leaves the importer
    // without any.
    importer->scenefield = field;
}

// ---------------------------------------------------------------- camera keys

void zt_importer3d_sceneinsertcameraangle(zt_timporter3d* importer, int32_t a1, int32_t a2, int32_t a3, float x,
                                          float y, float z)
{
    // Camera keys have one stored form, a position with three angles. This entry passes its values
    // straight on; the target and quaternion entries convert to angles first and then use the same
    // append.
    if (importer != nullptr)
        appendcamera(importer, a1, a2, a3, x, y, z);
}

void zt_importer3d_sceneinsertcameratarget(zt_timporter3d* importer, int32_t roll, float x, float y, float z, float tx,
                                           float ty, float tz)
{
    if (importer == nullptr)
        return;
    // The direction from the camera position to the target yields two of the angles. The third
    // can't be derived from two points, since turning about the line of sight leaves both where
    // they are, so it comes from roll.
    int32_t ax = 0, ay = 0;
    zt_eng3d_vectortoangle(&ax, &ay, x, y, z, tx, ty, tz);
    appendcamera(importer, ax, ay, roll, x, y, z);
}

void zt_importer3d_sceneinsertcameraquatern(zt_timporter3d* importer, float x, float y, float z, float qx, float qy,
                                            float qz, float qw)
{
    if (importer == nullptr)
        return;
    // The rotation goes from quaternion to matrix to angles. The matrix is only a step on the way,
    // and the angles are extracted in XZY order, so code that rebuilds the rotation from them must
    // use the same order. The position bypasses the conversion.
    zt_teng3dquatern rotation{};
    zt_teng3dmatrix matrix{};
    zt_eng3d_quaternsetang(&rotation, qx, qy, qz, qw);
    zt_eng3d_quaterntomatrix(&rotation, &matrix);
    int32_t a1 = 0, a2 = 0, a3 = 0;
    zt_eng3d_matrixtoanglexzy(&matrix, &a1, &a2, &a3);
    appendcamera(importer, a1, a2, a3, x, y, z);
}

// ---------------------------------------------------------------- materials

void zt_importer3d_materialinsert(zt_timporter3d* importer, const char* name)
{
    if (importer == nullptr)
        return;
    // The new material becomes the current one, and the channel and setter calls that follow apply
    // to it. An existing material of the same name is neither reused nor replaced.
    zt_timporter3dmaterial* material = append<zt_timporter3dmaterial>(importer->material);
    if (material == nullptr)
        return;
    zt_str_copy(material->name, name);
    // These are the values a material has when the source says nothing about them. The matching
    // setters replace them, so they have to be called after the insert.
    material->effectchannel = 3;
    material->smoothinggroup = 1;
    material->mipmap = 1;
    material->filtering = 1;
    material->compression = 1;
}

// Adds the next channel to the current material; the order of the calls decides the channel
// number. Once ZT_IMPORTER3D_NBCHANNEL channels are filled, further calls are ignored and the
// earlier channels stay as they are. The bitmap is kept as a pointer, without a copy of its
// pixels.
void zt_importer3d_materialinsertchannel(zt_timporter3d* importer, zt_tbitmap* bitmap, const char* texturefile,
                                         const char* render, int32_t c0, int32_t c1, int32_t c2, int32_t c3)
{
    zt_timporter3dmaterial* material = lastmaterial(importer);
    if (material == nullptr || material->nbchannel >= ZT_IMPORTER3D_NBCHANNEL)
        return;
    int n = material->nbchannel;
    material->bitmap[n] = bitmap;
    zt_str_copy(material->texture[n], texturefile);
    // Only the first channel may take its render mode from the material's name. A later channel
    // whose argument matches nothing becomes flat, so the name can't give the same mode to several
    // layers.
    resolverender(material->render[n], render, n == 0 ? material->name : nullptr);
    setchannelcolor(material->color, n, c0, c1, c2, c3);
    // The count is raised last, after the slot has been filled, so that nbchannel covers completed
    // channels.
    material->nbchannel = n + 1;
}

// The parent is kept as a name and not looked up, so it may be inserted after the child.
void zt_importer3d_materialsetparent(zt_timporter3d* importer, const char* name)
{
    if (zt_timporter3dmaterial* material = lastmaterial(importer))
        zt_str_copy(material->parent, name);
}

// clang-format off
void zt_importer3d_materialsetcollisionid(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::collisionid>(i, v); }
void zt_importer3d_materialsethidden(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::hidden>(i, v); }
void zt_importer3d_materialsetlod(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::lod>(i, v); }
void zt_importer3d_materialsetzlimit(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::zlimit>(i, v); }
void zt_importer3d_materialsettwosided(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::twosided>(i, v); }
void zt_importer3d_materialseteffectchannel(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::effectchannel>(i, v); }
// Replaces the 1 that materialinsert gave. Faces have a group of their own, which appendface also
// starts at 1, and this call doesn't change it.
void zt_importer3d_materialsetsmoothinggroup(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::smoothinggroup>(i, v); }
void zt_importer3d_materialsetsmoothlight(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::smoothlight>(i, v); }
void zt_importer3d_materialsetsimplelight(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::simplelight>(i, v); }
void zt_importer3d_materialsetsprite(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::sprite>(i, v); }
void zt_importer3d_materialsetfacemap(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::facemap>(i, v); }
void zt_importer3d_materialsetcubemap(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::cubemap>(i, v); }
void zt_importer3d_materialsetspheremap(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::spheremap>(i, v); }
void zt_importer3d_materialsetforcenormal(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::forcenormal>(i, v); }
void zt_importer3d_materialsetenvlight(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::envlight>(i, v); }
void zt_importer3d_materialsetenvmap(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::envmap>(i, v); }
void zt_importer3d_materialsetrefmap(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::refmap>(i, v); }
void zt_importer3d_materialsetabsmap(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::absmap>(i, v); }
// Mipmapping, filtering and compression start at 1 in a new material, so these three setters are
// mainly needed to turn them off with 0.
void zt_importer3d_materialsetmipmap(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::mipmap>(i, v); }
void zt_importer3d_materialsetfiltering(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::filtering>(i, v); }
void zt_importer3d_materialsetcompression(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::compression>(i, v); }
void zt_importer3d_materialsetdynamic(zt_timporter3d* i, int32_t v) { setmaterial<&zt_timporter3dmaterial::dynamic>(i, v); }
// The anim setters take a speed and two sizes and turn their switch on by being called; there is
// no value to turn it off. They share the speed and size fields, so the last call decides those.
void zt_importer3d_materialsetanimblock(zt_timporter3d* i, int32_t s, int32_t x, int32_t y) { setanim<&zt_timporter3dmaterial::animblock>(i, s, x, y); }
void zt_importer3d_materialsetanimscroll(zt_timporter3d* i, int32_t s, int32_t x, int32_t y) { setanim<&zt_timporter3dmaterial::animscroll>(i, s, x, y); }
void zt_importer3d_materialsetanimwave(zt_timporter3d* i, int32_t s, int32_t x, int32_t y) { setanim<&zt_timporter3dmaterial::animwave>(i, s, x, y); }
void zt_importer3d_materialsetanimtexture(zt_timporter3d* i, int32_t s, int32_t x, int32_t y) { setanim<&zt_timporter3dmaterial::animtexture>(i, s, x, y); }
// clang-format on

// ---------------------------------------------------------------- objects

void zt_importer3d_objinsert(zt_timporter3d* importer, const char* name, float x, float y, float z)
{
    if (importer == nullptr)
        return;
    // The new object becomes the current one and its predecessor can no longer be reached by the
    // cursor calls. Names are not compared, so two objects may carry the same one.
    zt_timporter3dobject* obj = append<zt_timporter3dobject>(importer->obj);
    if (obj == nullptr)
        return;
    zt_str_copy(obj->name, name);
    obj->x = x;
    obj->y = y;
    obj->z = z;
    // The three arrays belong to this object and are released by freeobject. They exist from the
    // start, so the vertex, face and key calls can append to them without creating them first,
    // unlike a vertex's weights.
    obj->vertex = newarray<zt_timporter3dvertex>();
    obj->face = newarray<zt_timporter3dface>();
    obj->anim = newarray<zt_teng3dquatern>();
}

void zt_importer3d_objinsertchannel(zt_timporter3d* importer, const char* texturefile, const char* render, int32_t c0,
                                    int32_t c1, int32_t c2, int32_t c3)
{
    // Works like the material's channels: the next free slot of the current object is filled, and
    // calls beyond the limit are ignored.
    zt_timporter3dobject* obj = lastobj(importer);
    if (obj == nullptr || obj->nbchannel >= ZT_IMPORTER3D_NBCHANNEL)
        return;
    int n = obj->nbchannel;
    // Without a texture file the slot's name is left as it is, and the channel still counts with
    // its render mode and colour.
    if (text(texturefile)[0] != 0)
        zt_str_copy(obj->texture[n], texturefile);
    // No fallback name is passed, so an argument that matches no render mode gives flat, even when
    // the object's own name would match one.
    resolverender(obj->render[n], render, nullptr);
    setchannelcolor(obj->color, n, c0, c1, c2, c3);
    obj->nbchannel = n + 1;
}

void zt_importer3d_objsetparent(zt_timporter3d* importer, const char* name)
{
    if (zt_timporter3dobject* obj = lastobj(importer))
        zt_str_copy(obj->parent, name);
}

// clang-format off
void zt_importer3d_objsetcollisionid(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::collisionid>(i, v); }
void zt_importer3d_objsetempty(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::empty>(i, v); }
void zt_importer3d_objsethidden(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::hidden>(i, v); }
void zt_importer3d_objsetlod(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::lod>(i, v); }
void zt_importer3d_objsetzlimit(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::zlimit>(i, v); }
void zt_importer3d_objsetexplode(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::explode>(i, v); }
void zt_importer3d_objsettwosided(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::twosided>(i, v); }
void zt_importer3d_objseteffectchannel(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::effectchannel>(i, v); }
void zt_importer3d_objsetsmoothlight(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::smoothlight>(i, v); }
void zt_importer3d_objsetsimplelight(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::simplelight>(i, v); }
void zt_importer3d_objsetsprite(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::sprite>(i, v); }
void zt_importer3d_objsetfacemap(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::facemap>(i, v); }
void zt_importer3d_objsetcubemap(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::cubemap>(i, v); }
void zt_importer3d_objsetspheremap(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::spheremap>(i, v); }
void zt_importer3d_objsetforcenormal(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::forcenormal>(i, v); }
void zt_importer3d_objsetenvlight(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::envlight>(i, v); }
void zt_importer3d_objsetenvmap(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::envmap>(i, v); }
void zt_importer3d_objsetrefmap(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::refmap>(i, v); }
void zt_importer3d_objsetabsmap(zt_timporter3d* i, int32_t v) { setobj<&zt_timporter3dobject::absmap>(i, v); }
// clang-format on

void zt_importer3d_objinsertanimquatern(zt_timporter3d* importer, float x, float y, float z, float qx, float qy,
                                        float qz, float qw)
{
    // The rotation is built before the importer or object is checked, which costs nothing but the
    // work: appendanim drops the key when there is no current object.
    zt_teng3dquatern rotation{};
    zt_eng3d_quaternsetang(&rotation, qx, qy, qz, qw);
    appendanim(importer, x, y, z, rotation);
}

void zt_importer3d_objinsertanimmatrix(zt_timporter3d* importer, float x, float y, float z, float m0, float m1,
                                       float m2, float m3, float m4, float m5, float m6, float m7, float m8)
{
    zt_teng3dmatrix matrix{};
    // The nine values are gathered in an array so that they can be set by cell number: m0 goes to
    // cell 0 and m8 to cell 8. They describe the rotation; the position travels separately in x, y
    // and z.
    const float cells[9] = {m0, m1, m2, m3, m4, m5, m6, m7, m8};
    for (uint32_t c = 0; c < 9; c++)
        zt_eng3d_matrixsetcell(&matrix, c, cells[c]);
    zt_teng3dquatern rotation{};
    // Keys are stored as quaternions whatever form the source uses, so the reader of obj->anim has
    // one format to handle.
    zt_eng3d_matrixtoquatern(&matrix, &rotation);
    appendanim(importer, x, y, z, rotation);
}

void zt_importer3d_objinsertanimangle(zt_timporter3d* importer, int32_t a1, int32_t a2, int32_t a3, float x, float y,
                                      float z)
{
    // The angles are converted at once and not kept, so turns that differ by whole rotations can't
    // be told apart in the key.
    zt_teng3dquatern rotation{};
    zt_eng3d_angletoquatern(&rotation, a1, a2, a3);
    appendanim(importer, x, y, z, rotation);
}

// ---------------------------------------------------------------- vertices and faces

void zt_importer3d_vertexinsert(zt_timporter3d* importer, float x, float y, float z)
{
    // The vertex gets the next index of the current object, counted from 0: the fifth call for an
    // object makes vertex 4. zt_importer3d_faceinsertindexed refers to these numbers, so the order
    // of the calls matters. Equal positions are not merged here.
    zt_timporter3dobject* obj = lastobj(importer);
    if (obj == nullptr)
        return;
    if (zt_timporter3dvertex* vertex = append<zt_timporter3dvertex>(obj->vertex)) {
        vertex->x = x;
        vertex->y = y;
        vertex->z = z;
    }
}

void zt_importer3d_vertexweight(zt_timporter3d* importer, int32_t weight, const char* bone)
{
    zt_timporter3dobject* obj = lastobj(importer);
    zt_timporter3dvertex* vertex = obj != nullptr ? last<zt_timporter3dvertex>(obj->vertex) : nullptr;
    if (vertex == nullptr)
        return;
    // Marks the object as skinned by setting the lowest bit; other bits in skin are kept. This
    // happens only once a vertex to carry the weight has been found.
    obj->skin |= 1;
    appendweight(vertex, weight, bone);
}

// Builds a face from three positions by giving it three vertices of its own, so neighbouring faces
// share none. With 6 vertices already in the object the new ones are 6, 7 and 8, and the face's
// corners hold these numbers.
void zt_importer3d_faceinsert(zt_timporter3d* importer, const char* material, float x1, float y1, float z1, float x2,
                              float y2, float z2, float x3, float y3, float z3)
{
    zt_timporter3dobject* obj = lastobj(importer);
    if (obj == nullptr)
        return;
    int32_t first = zt_xarray_getnbcell(obj->vertex);
    zt_importer3d_vertexinsert(importer, x1, y1, z1);
    zt_importer3d_vertexinsert(importer, x2, y2, z2);
    zt_importer3d_vertexinsert(importer, x3, y3, z3);
    // Each insert can fail without a report. The count shows whether all three vertices arrived;
    // otherwise the face would point at missing or wrong ones, so it is left out.
    if (zt_xarray_getnbcell(obj->vertex) == first + 3)
        appendface(importer, obj, {first, first + 1, first + 2}, material);
}

// Builds a face on vertices that are already in the current object, so several faces can share
// them. When a face is refused, the previous face remains the current one, and the colour, channel
// and weight calls that follow would reach that one. Importers should check their indices before
// they rely on the cursor.
void zt_importer3d_faceinsertindexed(zt_timporter3d* importer, int32_t i1, int32_t i2, int32_t i3, const char* material)
{
    zt_timporter3dobject* obj = lastobj(importer);
    if (obj == nullptr)
        return;
    int32_t n = zt_xarray_getnbcell(obj->vertex);
    // The valid range is 0 to n - 1: with 4 vertices an index of 3 passes, while 4 or -1 drops the
    // whole face. The test is made against the vertices inserted so far, so the vertices must come
    // before the face.
    auto inside = [n](int32_t i) { return i >= 0 && i < n; };
    if (inside(i1) && inside(i2) && inside(i3))
        appendface(importer, obj, {i1, i2, i3}, material);
}

void zt_importer3d_faceweight(zt_timporter3d* importer, int32_t w1, const char* bone1, int32_t w2, const char* bone2,
                              int32_t w3, const char* bone3)
{
    zt_timporter3dobject* obj = lastobj(importer);
    zt_timporter3dface* face = lastface(importer);
    // Testing the face is enough for obj too, because lastface finds a face only through the same
    // current object.
    if (face == nullptr)
        return;
    const int32_t weights[3] = {w1, w2, w3};
    const char* bones[3] = {bone1, bone2, bone3};
    // The weights are added to the vertices and not to the face. A vertex shared by several
    // indexed faces therefore collects an entry from each face that is given weights.
    for (int c = 0; c < 3; c++)
        appendweight(vertexof(obj, face->corner[c].vertex), weights[c], bones[c]);
}

void zt_importer3d_facesetcolor(zt_timporter3d* importer, int32_t r1, int32_t g1, int32_t b1, int32_t r2, int32_t g2,
                                int32_t b2, int32_t r3, int32_t g3, int32_t b3)
{
    zt_timporter3dface* face = lastface(importer);
    if (face == nullptr)
        return;
    // The colours are regrouped by corner, so that the loop can clamp and store them one corner at
    // a time. They are separate from the channel colours in face->color, which apply to the face
    // as a whole.
    const int32_t rgb[3][3] = {{r1, g1, b1}, {r2, g2, b2}, {r3, g3, b3}};
    for (int c = 0; c < 3; c++) {
        face->corner[c].r = clampcolor(rgb[c][0]);
        face->corner[c].g = clampcolor(rgb[c][1]);
        face->corner[c].b = clampcolor(rgb[c][2]);
    }
}

// Fills the next channel of the current face: a coordinate pair per corner, and one colour, render
// mode and texture for the whole face. Further calls after the last slot are ignored.
void zt_importer3d_faceinsertchannel(zt_timporter3d* importer, int32_t c0, int32_t c1, int32_t c2, int32_t c3,
                                     const char* texturefile, const char* render, float u1, float v1, float u2,
                                     float v2, float u3, float v3)
{
    zt_timporter3dface* face = lastface(importer);
    if (face == nullptr || face->nbchannel >= ZT_IMPORTER3D_NBCHANNEL)
        return;
    int n = face->nbchannel;
    const float uv[3][2] = {{u1, v1}, {u2, v2}, {u3, v3}};
    for (int c = 0; c < 3; c++) {
        face->corner[c].u[n] = uv[c][0];
        face->corner[c].v[n] = uv[c][1];
    }
    setchannelcolor(face->color, n, c0, c1, c2, c3);
    char name[ZT_STR_SIZE];
    resolverender(name, render, nullptr);
    // Faces hold their texts as separate allocations, unlike materials and objects, which have
    // them inside the record. freefacetexts releases them, so a cell must not be removed from the
    // face array without it. The copy also frees the name buffer for the texture name below.
    face->render[n] = duplicate(name);
    if (text(texturefile)[0] != 0) {
        char extension[ZT_STR_SIZE];
        // Only the file's own name is kept: "textures/wall.bmp" is stored as "wall.bmp". The
        // folder is dropped, so textures of the same name from different folders can't be told
        // apart afterwards. Without a texture file the pointer stays unset.
        zt_str_getfilename(name, texturefile);
        zt_str_getfileextension(extension, texturefile);
        zt_str_append(name, ".");
        zt_str_append(name, extension);
        face->texture[n] = duplicate(name);
    }
    face->nbchannel = n + 1;
}

// clang-format off
void zt_importer3d_facesettwosided(zt_timporter3d* i, int32_t v) { setface<&zt_timporter3dface::twosided>(i, v); }
void zt_importer3d_faceseteffectchannel(zt_timporter3d* i, int32_t v) { setface<&zt_timporter3dface::effectchannel>(i, v); }
// Replaces the 1 that appendface set, for the current face only.
void zt_importer3d_facesetsmoothinggroup(zt_timporter3d* i, int32_t v) { setface<&zt_timporter3dface::smoothinggroup>(i, v); }
// clang-format on

// ---------------------------------------------------------------- lights

void zt_importer3d_lightinsert(zt_timporter3d* importer, const char* name, int32_t r, int32_t g, int32_t b, float x,
                               float y, float z, float radius)
{
    // The test is written as a negation so that a radius that is not a number is refused together
    // with zero and negative ones; radius <= 0 would let it through. A refused light leaves no
    // entry.
    if (importer == nullptr || !(radius > 0.0f))
        return;
    zt_timporter3dlight* light = append<zt_timporter3dlight>(importer->light);
    if (light == nullptr)
        return;
    zt_str_copy(light->name, name);
    light->x = x;
    light->y = y;
    light->z = z;
    light->radius = radius;
    // The components are clamped, so a source with lights brighter than 255 loses the excess. The
    // ratio between the components can shift with it: 510, 255, 0 is stored as 255, 255, 0.
    light->r = clampcolor(r);
    light->g = clampcolor(g);
    light->b = clampcolor(b);
}
