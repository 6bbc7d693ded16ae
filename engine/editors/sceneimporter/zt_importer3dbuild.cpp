// The conversion's first half: a new scene filled from the importer's camera keys, materials
// and textures, skinned faces moved to their bones, objects with their faces and channels, and
// the object and material parameters.
#include <cstring>
#include <vector>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/editors/common/zt_baseedrender.hpp"
#include "engine/editors/sceneimporter/zt_importer3dwork.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

using namespace zt_importer3dwork;

namespace {

// The value of a full progress bar: step scales an index to this range, and the destructor of
// progress sends the value itself.
constexpr int kProgressFull = 256;

// Does no range check of its own. Callers stay between 0 and count - 1, or test the index first as
// importface and applyparameters do with a face's material.
zt_timporter3dmaterial* materialat(zt_timporter3d* importer, int i)
{
    return cell<zt_timporter3dmaterial>(importer->material, i);
}
zt_timporter3dobject* objat(zt_timporter3d* importer, int i) { return cell<zt_timporter3dobject>(importer->obj, i); }
zt_timporter3dface* faceat(const zt_timporter3dobject* obj, int i) { return cell<zt_timporter3dface>(obj->face, i); }
zt_timporter3dvertex* vertexat(const zt_timporter3dobject* obj, int i)
{
    return cell<zt_timporter3dvertex>(obj->vertex, i);
}

// The array is indexed by component first and channel second, so one channel's colour is a column.
// Four zeros mean that no colour was given: 0, 0, 0, 1 counts as a colour, while 0, 0, 0, 0 leaves
// the earlier setting in force.
bool iscolor(const int32_t (&color)[4][ZT_IMPORTER3D_NBCHANNEL], int n)
{
    return color[0][n] != 0 || color[1][n] != 0 || color[2][n] != 0 || color[3][n] != 0;
}

// The field comes from the system, not from the importer, so a value written here is visible
// outside this conversion too.
void setconfig(const char* key, const char* value) { zt_field_setnamedkeyvalue(zt_sys_getfield(), key, value); }

// The scene operations that read these keys follow the importer.
void writeconfig(zt_timporter3d* importer)
{
    char level[ZT_STR_SIZE];
    zt_str_inttodec(level, importer->optimizationlevel);
    setconfig("importer_optimizationlevel", level);
}

// Turns the compression number into the name stored under the key; 2 writes "zttc", for instance.
// A number outside 0 to 4 writes nothing, and the key keeps whatever it held before.
void writecompression(zt_timporter3d* importer)
{
    static constexpr const char* kCompressions[] = {"rgb", "paletted", "zttc", "dct", "vq"};
    // The bound 5 is the number of names in the table above, so the two have to change together.
    if (importer->texturecompression >= 0 && importer->texturecompression < 5)
        setconfig("importer_texturecompression", kCompressions[importer->texturecompression]);
}

// Guarantees that material 0 exists. importface falls back to it for a face whose material index
// is out of range, and would otherwise read from an empty list. An importer that already has a
// material is left alone.
void insertnullmaterial(zt_timporter3d* importer)
{
    if (count(importer->material) > 0)
        return;
    // The channel call names no material, so it has to follow the insertion directly.
    zt_importer3d_materialinsert(importer, "Nullmaterial");
    zt_importer3d_materialinsertchannel(importer, nullptr, "", "gm_nullmaterial", 255, 255, 255, 255);
}

void importcameras(zt_timporter3d* importer, zt_tscn3d* scene)
{
    for (int i = 0; i < count(importer->camera); i++) {
        auto* key = cell<zt_timporter3dcamerakey>(importer->camera, i);
        // Using the current number of keys as the index appends each key, so the scene keeps the
        // importer's order. The angles are converted to integers on the way; the positions are
        // passed as they are.
        zt_scn3d_insertcameraanimangle(scene, zt_scn3d_getnbcameraanim(scene), zt_str_floattoint(key->a1),
                                       zt_str_floattoint(key->a2), zt_str_floattoint(key->a3), key->x, key->y, key->z);
    }
}

// ---------------------------------------------------------------- materials

void applyswitches(zt_tmaterial3d* target, const zt_timporter3dmaterial* material)
{
    // Applied to a base texture and to each of its animation frames alike, so that all pictures of
    // one animation share the same switches.
    zt_material3d_setmipmap(target, material->mipmap);
    zt_material3d_setfiltering(target, material->filtering);
    zt_material3d_setcompression(target, material->compression);
    zt_material3d_setdynamic(target, material->dynamic);
}

// Kept apart from applyswitches because importchannel must run it after the frames are inserted,
// on a material it has looked up again.
void applyanimation(zt_tmaterial3d* target, const zt_timporter3dmaterial* material)
{
    zt_material3d_setanimationspeed(target, material->animspeed);
    zt_material3d_setanimationsize(target, material->animsizex, material->animsizey);
}

// The picture's own name: the file name without directory and extension.
void picturename(char* out, const char* path) { zt_str_getfilename(out, path); }

// Frames name0.ext, name1.ext, ... beside the texture become texture-animation materials
// after the base one; without a first frame the base material does not animate.
void importframes(zt_tscn3d* scene, zt_tmaterial3d* base, const zt_timporter3dmaterial* material, const char* texture)
{
    // Taken before any frame is inserted, because an insertion may move the scene's materials and
    // leave the base pointer stale. From the loop on, the base is reached through this index only.
    const int32_t baseindex = zt_scn3d_getmaterial3dindex(scene, base);
    zt_material3d_setanimationtypetexture(base);
    char directory[ZT_STR_SIZE], name[ZT_STR_SIZE], extension[ZT_STR_SIZE];
    zt_str_getfiledirectory(directory, texture);
    zt_str_getfilename(name, texture);
    zt_str_getfileextension(extension, texture);
    // The loop really ends at the first frame that is neither in the scene nor loadable; the bound
    // only keeps i from overflowing. Frame numbers must therefore be consecutive: for fire.png
    // with fire0.png, fire1.png and fire3.png, it stops at 2 and never tries fire3.png.
    for (int32_t i = 0; i < 2147483647; i++) {
        char frame[ZT_STR_SIZE], framename[ZT_STR_SIZE];
        zt_str_copy(frame, directory);
        zt_str_append(frame, name);
        zt_str_appenddec(frame, i);
        zt_str_append(frame, ".");
        zt_str_append(frame, extension);
        picturename(framename, frame);
        // A frame already in the scene is reused instead of loaded again, for instance when two
        // materials share one animated texture. It still receives the switches and speed of the
        // material now being imported.
        zt_tmaterial3d* target = zt_scn3d_getnamedmaterial3d(scene, framename);
        if (target == nullptr) {
            zt_tbitmap* picture = zt_importer3d_loadbitmap(frame);
            if (picture == nullptr) {
                if (i == 0)
                    zt_material3d_disableanimation(zt_scn3d_getindexedmaterial3d(scene, baseindex));
                return;
            }
            zt_winbox_printconsol(frame);
            target =
                zt_scn3d_getindexedmaterial3d(scene, zt_scn3d_insertmaterial3d(scene, picture, material->compression));
        }
        applyswitches(target, material);
        zt_material3d_setanimationtypetexture(target);
        applyanimation(target, material);
    }
}

// The scene material of a texture file: one whose picture has its name, else the picture
// loaded and inserted; -1 when it cannot be loaded.
int32_t texturematerial(zt_tscn3d* scene, const char* texture, int compression)
{
    // The search ignores directory and extension, so a/wall.png and b/wall.tga both look for
    // "wall", and the second one gets the first one's material. Texture names therefore have to
    // differ in more than folder or file type.
    char name[ZT_STR_SIZE];
    picturename(name, texture);
    if (zt_tmaterial3d* found = zt_scn3d_getnamedmaterial3d(scene, name))
        return zt_scn3d_getmaterial3dindex(scene, found);
    zt_winbox_printconsol(texture);
    zt_tbitmap* picture = zt_importer3d_loadbitmap(texture);
    return picture != nullptr ? zt_scn3d_insertmaterial3d(scene, picture, compression) : -1;
}

// One channel of a used material; false when its texture is missing.
bool importchannel(zt_tscn3d* scene, zt_timporter3dmaterial* material, int n)
{
    // A bitmap given directly takes precedence over a texture name. It is inserted with the
    // material's compression only; the switches and animation further down are for named textures.
    if (material->bitmap[n] != nullptr) {
        zt_winbox_printconsol(zt_bitmap_getname(material->bitmap[n]));
        material->scenematerial[n] = zt_scn3d_insertmaterial3d(scene, material->bitmap[n], material->compression);
        return true;
    }
    // A channel without a texture is not a missing texture, so it must not turn the overall result
    // to false. Its scenematerial entry stays as it was.
    if (material->texture[n][0] == 0)
        return true;
    const int32_t index = texturematerial(scene, material->texture[n], material->compression);
    if (index < 0)
        zt_winbox_printcolorconsol("Warning, texture not found!",
                                   static_cast<int>(zt_bitmap_pixelconvert24to16(255, 0, 0)));
    // A missing texture falls back to scene material 0 so that faces still get a valid index.
    // Whether it was found is taken from index itself, not from this stored value, so the fallback
    // does not hide the failure.
    material->scenematerial[n] = index < 0 ? 0 : index;
    const bool found = index >= 0;
    char name[ZT_STR_SIZE];
    picturename(name, material->texture[n]);
    // Looked up by name, not by the stored index: after a failed load no material has this name,
    // so the function leaves here and the switches are not applied to fallback material 0.
    zt_tmaterial3d* target = zt_scn3d_getnamedmaterial3d(scene, name);
    if (target == nullptr)
        return found;
    applyswitches(target, material);
    if (material->animblock != 0)
        zt_material3d_setanimationtypeblock(target);
    if (material->animscroll != 0)
        zt_material3d_setanimationtypescroll(target);
    if (material->animwave != 0)
        zt_material3d_setanimationtypewave(target);
    if (material->animtexture != 0)
        importframes(scene, target, material, material->texture[n]);
    // Inserting frames may have moved the scene's materials.
    applyanimation(zt_scn3d_getnamedmaterial3d(scene, name), material);
    return found;
}

bool importmaterials(zt_timporter3d* importer, zt_tscn3d* scene)
{
    zt_winbox_printconsol("");
    bool found = true;
    progress stage("Importing materials...", count(importer->material));
    for (int i = 0; i < count(importer->material); i++) {
        stage.step(i);
        zt_timporter3dmaterial* material = materialat(importer, i);
        // A material whose used is 0 loads no picture and cannot affect the result, even when its
        // texture file is missing.
        if (material->used == 0)
            continue;
        // importchannel stands to the left of && so that it runs for every channel. With the
        // operands swapped, the first missing texture would stop all later channels and materials
        // from being imported.
        for (int n = 0; n < ZT_IMPORTER3D_NBCHANNEL; n++)
            found = importchannel(scene, material, n) && found;
    }
    return found;
}

// ---------------------------------------------------------------- empty objects and skinning

void cleanemptyobjects(zt_timporter3d* importer)
{
    // Only the geometry goes; the object keeps its place, because later steps find the scene
    // object by the importer's index. This runs before the skinning, so an empty object that
    // serves as a bone can still receive faces afterwards.
    progress stage("Cleaning empty objects...", count(importer->obj));
    for (int i = 0; i < count(importer->obj); i++) {
        stage.step(i);
        zt_timporter3dobject* obj = objat(importer, i);
        if (obj->empty != 0) {
            zt_importer3d_objclearfaces(obj);
            zt_importer3d_objclearvertices(obj);
        }
    }
}

// With duplicate names the first object wins. The answer is -1 when no object has the name, and
// resolvebones then drops the weight.
int32_t objindex(zt_timporter3d* importer, const char* name)
{
    for (int i = 0; i < count(importer->obj); i++)
        if (zt_str_cmpcase(objat(importer, i)->name, name) == 0)
            return i;
    return -1;
}

// Every weight names its bone object by index; a bone carries no geometry of its own. A
// weight whose bone is missing, or is the object that carries it, is dropped.
void resolvebones(zt_timporter3d* importer, int32_t owner, zt_txarray* weights)
{
    // Runs from the end because deleting cell k shifts only the cells behind it, which have
    // already been visited.
    for (int k = count(weights) - 1; k >= 0; k--) {
        auto* entry = cell<zt_timporter3dweight>(weights, k);
        int32_t bone = objindex(importer, entry->bone);
        if (bone < 0 || bone == owner) {
            zt_xarray_deletecelldebug(weights, k, kFile, __LINE__);
            continue;
        }
        entry->boneindex = bone;
        // The test above keeps the owner from being its own bone. Without it, these calls would
        // clear the very vertices whose weight lists are being walked.
        zt_importer3d_objclearfaces(objat(importer, bone));
        zt_importer3d_objclearvertices(objat(importer, bone));
    }
}

void resolveallbones(zt_timporter3d* importer)
{
    for (int i = 0; i < count(importer->obj); i++) {
        zt_timporter3dobject* obj = objat(importer, i);
        for (int v = 0; v < count(obj->vertex); v++)
            resolvebones(importer, i, vertexat(obj, v)->weight);
    }
}

// The bone of a face: the highest weight sum x count squared over its corners' weights; the
// first of equal scores wins, none without a positive score.
int32_t facebone(zt_timporter3dobject* obj, const zt_timporter3dface* face)
{
    std::vector<const zt_timporter3dweight*> entries;
    for (const zt_timporter3dcorner& corner : face->corner) {
        zt_txarray* weights = vertexat(obj, corner.vertex)->weight;
        for (int k = 0; k < count(weights); k++)
            entries.push_back(cell<zt_timporter3dweight>(weights, k));
    }
    int32_t best = -1;
    int64_t bestscore = 0;
    for (const zt_timporter3dweight* candidate : entries) {
        // Squaring the count favours a bone that holds more corners over one with larger single
        // weights. Bone 2 with weight 40 on all three corners scores 120 x 9 = 1080; bone 5 with
        // weight 100 on two corners scores 200 x 4 = 800, so bone 2 wins although its sum is
        // smaller.
        int64_t c = 0, w = 0;
        for (const zt_timporter3dweight* entry : entries)
            if (entry->boneindex == candidate->boneindex) {
                c++;
                w += entry->weight;
            }
        int64_t score = w * c * c;
        // On equal scores the lower object index wins, whatever order the corners list their
        // weights in. Scores of zero or less never replace the starting -1.
        if (score > bestscore || (score == bestscore && score > 0 && candidate->boneindex < best)) {
            best = candidate->boneindex;
            bestscore = score;
        }
    }
    return best;
}

// The inverse of the bone's first key when pivots stay where they were given.
bool bonematrix(zt_timporter3d* importer, zt_timporter3dobject* bone, zt_teng3dquatern* quatern,
                zt_teng3dmatrix* matrix)
{
    // On false the matrix is not filled in, so the caller must look at the result before using it.
    // The face is then only shifted between the two object positions.
    if (importer->pivotcenter == 0 || count(bone->anim) == 0)
        return false;
    auto* key = cell<zt_teng3dquatern>(bone->anim, 0);
    // quatern is one scratch object created by zt_importer3d_convert and passed down. Position and
    // angle are both overwritten here, so nothing remains from an earlier bone.
    zt_eng3d_quaternsetpos(quatern, key->x, key->y, key->z);
    zt_eng3d_quaternsetang(quatern, key->rx, key->ry, key->rz, key->rw);
    zt_eng3d_quaterntomatrix(quatern, matrix);
    zt_eng3d_invertmatrix(matrix);
    return true;
}

void movefacetobone(zt_timporter3d* importer, zt_timporter3dobject* skinned, const zt_timporter3dface& face,
                    zt_timporter3dobject* bone, zt_teng3dquatern* quatern)
{
    zt_teng3dmatrix matrix{};
    const bool transform = bonematrix(importer, bone, quatern, &matrix);
    for (const zt_timporter3dcorner& corner : face.corner) {
        const zt_timporter3dvertex* vertex = vertexat(skinned, corner.vertex);
        // Vertices are stored relative to their object, so adding the old origin and subtracting
        // the new one keeps the point in place. With vertex x 2, the skinned object at 10 and the
        // bone at 7, the result is 5, and both 10 + 2 and 7 + 5 give 12.
        float x = vertex->x + skinned->x - bone->x;
        float y = vertex->y + skinned->y - bone->y;
        float z = vertex->z + skinned->z - bone->z;
        if (transform)
            zt_eng3d_transform3d(&matrix, &x, &y, &z, x, y, z);
        // The moved vertex gets no weight list. The original list stays with the source vertex,
        // which processskinning clears later, and must not have a second holder.
        if (auto* moved = append<zt_timporter3dvertex>(bone->vertex))
            *moved = {x, y, z, nullptr};
    }
    zt_timporter3dface* copy = append<zt_timporter3dface>(bone->face);
    if (copy == nullptr)
        return;
    *copy = face;
    // The three vertices just appended are the last ones of the bone, in corner order. If it held
    // 6 before, n is 9 and the corners become 6, 7 and 8. Moved faces do not share vertices, even
    // where the source faces did.
    const int32_t n = count(bone->vertex);
    for (int c = 0; c < 3; c++)
        copy->corner[c].vertex = n - 3 + c;
    // The structure copy still points at the source face's texts. Each gets a copy of its own,
    // because the source faces are cleared once all of them have been moved.
    for (int k = 0; k < ZT_IMPORTER3D_NBCHANNEL; k++) {
        copy->render[k] = face.render[k] != nullptr ? duplicate(face.render[k]) : nullptr;
        copy->texture[k] = face.texture[k] != nullptr ? duplicate(face.texture[k]) : nullptr;
    }
}

void processskinning(zt_timporter3d* importer, zt_teng3dquatern* quatern)
{
    progress stage("Processing skining...", count(importer->obj));
    stage.step(0);
    // All weights are resolved before the first face moves. resolvebones empties the bone objects,
    // so doing it object by object inside the loop below would wipe out faces already handed to a
    // bone.
    resolveallbones(importer);
    for (int i = 0; i < count(importer->obj); i++) {
        stage.step(i);
        zt_timporter3dobject* obj = objat(importer, i);
        if ((obj->skin & 1) == 0)
            continue;
        for (int f = 0; f < count(obj->face); f++) {
            // Taken by value, so the loop does not depend on a pointer into a face array while
            // other arrays grow.
            const zt_timporter3dface face = *faceat(obj, f);
            int32_t bone = facebone(obj, &face);
            // A face whose corners give no bone a positive score is moved nowhere, and it
            // disappears when the object's faces are cleared below.
            if (bone >= 0)
                movefacetobone(importer, obj, face, objat(importer, bone), quatern);
        }
        // The skinned object stays in the list without geometry or keys, so that the indices of
        // the objects behind it do not change.
        zt_importer3d_objclearfaces(obj);
        zt_importer3d_objclearvertices(obj);
        zt_xarray_deletealldebug(obj->anim, kFile, __LINE__);
    }
}

// ---------------------------------------------------------------- objects

int32_t loadtexture(zt_tscn3d* scene, const char* texture)
{
    // Unlike texturematerial, this does not search the scene by name first: each successful call
    // loads the picture and inserts a new material, with compression fixed at 1.
    zt_tbitmap* picture = zt_importer3d_loadbitmap(texture);
    return picture != nullptr ? zt_scn3d_insertmaterial3d(scene, picture, 1) : -1;
}

void importobjchannels(zt_tscn3d* scene, zt_timporter3dobject* obj)
{
    for (int n = 0; n < ZT_IMPORTER3D_NBCHANNEL; n++) {
        if (obj->texture[n][0] == 0)
            continue;
        int32_t index = loadtexture(scene, obj->texture[n]);
        if (index >= 0)
            obj->scenematerial[n] = index;
    }
}

// A channel takes a render mode that is a short name, with its material, and the face counts
// the channels up to it.
bool setrender(zt_tobj3d* target, int32_t f, int n, const char* render, int32_t material)
{
    // An unknown short name changes nothing, so an earlier and more general setting stays in
    // force. The channel count is set to n + 1 and not to a maximum, which works because
    // importface goes through the channels upwards: modes on channels 0 and 2 end with a count of
    // 3.
    const int32_t mode = zt_baseed_getrendershortnameindex(render);
    if (mode < 0)
        return false;
    zt_obj3d_setfacerender(target, f, n, mode);
    zt_obj3d_setfacematerial(target, f, n, material);
    zt_obj3d_setfacenbchannel(target, f, n + 1);
    return true;
}

void setcolor(zt_tobj3d* target, int32_t f, int n, const int32_t (&color)[4][ZT_IMPORTER3D_NBCHANNEL])
{
    if (iscolor(color, n))
        zt_obj3d_setfacecolor(target, f, n, color[0][n], color[1][n], color[2][n], color[3][n]);
}

// Channel n of a scene face: the material's, then the object's, then the face's own settings.
void importfacechannel(zt_tscn3d* scene, zt_tobj3d* target, int32_t f, int n, const zt_timporter3dmaterial* m,
                       const zt_timporter3dobject* obj, zt_timporter3dface* face)
{
    // Channel 0 gets a material even when no render mode is given, and the channel count starts
    // from 1 here. The setrender calls of this and the later channels raise it.
    if (n == 0) {
        zt_obj3d_setfacematerial(target, f, 0, m->scenematerial[0]);
        zt_obj3d_setfacenbchannel(target, f, 1);
    }
    setrender(target, f, n, m->render[n], m->scenematerial[n]);
    setrender(target, f, n, obj->render[n], obj->scenematerial[n]);
    if (face->render[n] != nullptr)
        setrender(target, f, n, face->render[n], m->scenematerial[n]);
    // A render mode on the face has just put the material's own picture back, so the object's
    // texture is set again here. A texture on the face follows and overrides both; if it cannot be
    // loaded, the object's or material's picture remains.
    if (obj->texture[n][0] != 0)
        zt_obj3d_setfacematerial(target, f, n, obj->scenematerial[n]);
    if (face->texture[n] != nullptr && face->texture[n][0] != 0) {
        int32_t index = loadtexture(scene, face->texture[n]);
        if (index >= 0) {
            face->scenematerial[n] = index;
            zt_obj3d_setfacematerial(target, f, n, index);
        }
    }
    // A colour of four zeros is skipped, so the last level that really gives one decides. With a
    // material colour, none on the object and one on the face, the face's is kept.
    setcolor(target, f, n, m->color);
    setcolor(target, f, n, obj->color);
    setcolor(target, f, n, face->color);
}

void importface(zt_timporter3d* importer, zt_tscn3d* scene, zt_tobj3d* target, const zt_timporter3dobject* obj,
                zt_timporter3dface* face)
{
    // An index outside the list falls back to material 0, which insertnullmaterial guarantees to
    // exist.
    const int m = face->material >= 0 && face->material < count(importer->material) ? face->material : 0;
    const zt_timporter3dmaterial* material = materialat(importer, m);
    zt_obj3d_insertface(target, face->corner[0].vertex, face->corner[1].vertex, face->corner[2].vertex);
    // The new face is the last one of the scene object, so its index is the number of faces less
    // one.
    const int32_t f = zt_obj3d_getnbface(target) - 1;
    zt_obj3d_setfacenbchannel(target, f, face->nbchannel);
    for (int n = 0; n < ZT_IMPORTER3D_NBCHANNEL; n++)
        importfacechannel(scene, target, f, n, material, obj, face);
    for (int c = 0; c < 3; c++) {
        const zt_timporter3dcorner& corner = face->corner[c];
        for (int n = 0; n < ZT_IMPORTER3D_NBCHANNEL; n++)
            zt_obj3d_setpointfacecoordmap(target, f, n, c, corner.u[n], corner.v[n]);
        zt_obj3d_setpointfacecolor(target, f, c, 255, corner.r, corner.g, corner.b);
    }
    if (face->twosided != 0)
        zt_obj3d_setfaceflag(target, f, 1);
    // Effect channel 3 and smoothing group 1 count as not set: no call is made, and the scene face
    // keeps what it has.
    if (face->effectchannel != 3)
        zt_obj3d_setfaceeffectchannel(target, f, face->effectchannel);
    if (face->smoothinggroup != 1)
        zt_obj3d_setfacesmoothinggroup(target, f, face->smoothinggroup);
}

// A small hidden tetrahedron keeps an object that has no face.
void insertplaceholder(zt_tobj3d* target, zt_timporter3dobject* obj)
{
    zt_obj3d_insertpoint(target, 0, 0, 0);
    zt_obj3d_insertpoint(target, 1, 0, 0);
    zt_obj3d_insertpoint(target, 1, 0, 1);
    zt_obj3d_insertpoint(target, 0.5f, 1, 0.5f);
    zt_obj3d_insertface(target, 0, 1, 2);
    zt_obj3d_insertface(target, 0, 3, 1);
    zt_obj3d_insertface(target, 1, 3, 2);
    zt_obj3d_insertface(target, 0, 2, 3);
    // Sets the flag on the importer's object, not on the scene's. applyobjparameters reads it
    // later and hides the scene object then.
    obj->hidden = 1;
}

void placepivot(zt_timporter3d* importer, zt_tobj3d* target)
{
    // The first setting that applies wins: xyzcenter over ycenter, and either over pivotcenter.
    // With only pivotcenter set nothing is called and the pivot stays as it is; with none of the
    // three it moves to 0, 0, 0.
    if (importer->xyzcenter != 0)
        zt_obj3d_centerpivot(target);
    else if (importer->ycenter != 0)
        zt_obj3d_centerpivoty(target);
    else if (importer->pivotcenter == 0)
        zt_obj3d_changepivot(target, 0, 0, 0);
}

void importobjects(zt_timporter3d* importer, zt_tscn3d* scene)
{
    progress stage("Importing objects...", count(importer->obj));
    for (int i = 0; i < count(importer->obj); i++) {
        stage.step(i);
        zt_timporter3dobject* obj = objat(importer, i);
        importobjchannels(scene, obj);
        zt_scn3d_insertobj3d(scene, obj->name, obj->x, obj->y, obj->z);
        // Importer and scene indices agree because the scene is new and every importer object is
        // inserted once, in order, even one without geometry. applyparameters relies on the same
        // match, so skipping an object here would shift all later ones.
        zt_tobj3d* target = zt_scn3d_getindexedobj3d(scene, i);
        for (int v = 0; v < count(obj->vertex); v++) {
            const zt_timporter3dvertex* vertex = vertexat(obj, v);
            zt_obj3d_insertpoint(target, vertex->x, vertex->y, vertex->z);
        }
        for (int f = 0; f < count(obj->face); f++)
            importface(importer, scene, target, obj, faceat(obj, f));
        // Tested on the scene object after its faces are in. Without preserveemptyobject the
        // object still exists in the scene, but with no face.
        if (zt_obj3d_getnbface(target) == 0 && importer->preserveemptyobject != 0)
            insertplaceholder(target, obj);
        placepivot(importer, target);
    }
}

// ---------------------------------------------------------------- parameters

// A z limit is kept unless the object is to be exploded, which only happens above level 0.
bool keepszlimit(const zt_timporter3d* importer, const zt_timporter3dobject* obj)
{
    // The answer is false only at level 0 with explode set. Level 0 with explode 1 drops the z
    // limit, while level 2 with explode 1 keeps it.
    return importer->optimizationlevel != 0 || obj->explode == 0;
}

void applyobjparameters(zt_timporter3d* importer, zt_tobj3d* target, const zt_timporter3dobject* obj)
{
    // Set without a test, so 0 is written as well. The material parameters come afterwards and
    // replace it only with a nonzero id.
    zt_obj3d_setcollisionid(target, obj->collisionid);
    if (obj->hidden != 0)
        zt_obj3d_hide(target);
    if (obj->lod != 0)
        zt_obj3d_setlod(target, obj->lod);
    if (obj->zlimit != 0 && keepszlimit(importer, obj))
        zt_obj3d_setzlimit(target, obj->zlimit);
    // Counts the scene's faces, not the importer's, so a placeholder's faces are covered too.
    // These settings come after those of importface: a face with effect channel 5 in an object
    // with 7 ends at 7, unless its material gives another than 3.
    const int32_t nbface = zt_obj3d_getnbface(target);
    for (int32_t f = 0; f < nbface; f++) {
        if (obj->twosided != 0)
            zt_obj3d_setfaceflag(target, f, 1);
        if (obj->effectchannel != 3)
            zt_obj3d_setfaceeffectchannel(target, f, obj->effectchannel);
    }
    if (obj->smoothlight != 0)
        zt_obj3d_setsmoothlight(target);
    if (obj->forcenormal != 0)
        zt_obj3d_setforcenormal(target, 1);
    if (obj->simplelight != 0)
        zt_obj3d_setsimplelight(target);
    if (obj->sprite != 0)
        zt_obj3d_setsprite(target);
    if (obj->cubemap != 0)
        zt_obj3d_cubemap(target, -1);
    if (obj->spheremap != 0)
        zt_obj3d_spheremap(target, -1);
    if (obj->envlight != 0)
        zt_obj3d_setenvlight(target);
    if (obj->envmap != 0)
        zt_obj3d_setenvmap(target);
    if (obj->refmap != 0)
        zt_obj3d_setrefmap(target);
    if (obj->absmap != 0)
        zt_obj3d_setabsmap(target);
}

// Object-wide settings of a face's material apply to the whole object.
void applymaterialparameters(zt_timporter3d* importer, zt_tobj3d* target, const zt_timporter3dobject* obj, int32_t f,
                             const zt_timporter3dmaterial* m)
{
    // Called once per face, so for an object-wide value the last face with a nonzero one decides:
    // materials with lod 10 and then 20 leave the object at 20. For the switches a single face is
    // enough, so one hidden material hides the whole object.
    if (m->collisionid != 0)
        zt_obj3d_setcollisionid(target, m->collisionid);
    if (m->hidden != 0)
        zt_obj3d_hide(target);
    if (m->lod != 0)
        zt_obj3d_setlod(target, m->lod);
    if (m->zlimit != 0 && keepszlimit(importer, obj))
        zt_obj3d_setzlimit(target, m->zlimit);
    if (m->twosided != 0)
        zt_obj3d_setfaceflag(target, f, 1);
    if (m->effectchannel != 3)
        zt_obj3d_setfaceeffectchannel(target, f, m->effectchannel);
    if (m->smoothlight != 0)
        zt_obj3d_setsmoothlight(target);
    if (m->simplelight != 0)
        zt_obj3d_setsimplelight(target);
    if (m->sprite != 0)
        zt_obj3d_setsprite(target);
    if (m->cubemap != 0)
        zt_obj3d_cubemap(target, -1);
    if (m->spheremap != 0)
        zt_obj3d_spheremap(target, -1);
    // The importer's own forcenormal is applied here and not with the object parameters, so it
    // reaches only objects that have a face with a valid material.
    if (m->forcenormal != 0 || importer->forcenormal != 0)
        zt_obj3d_setforcenormal(target, 1);
    if (m->smoothinggroup != 1)
        zt_obj3d_setfacesmoothinggroup(target, f, m->smoothinggroup);
    if (m->envlight != 0)
        zt_obj3d_setenvlight(target);
    if (m->envmap != 0)
        zt_obj3d_setenvmap(target);
    if (m->refmap != 0)
        zt_obj3d_setrefmap(target);
    if (m->absmap != 0)
        zt_obj3d_setabsmap(target);
}

void importanimation(zt_tobj3d* target, const zt_timporter3dobject* obj, zt_teng3dquatern* quatern)
{
    for (int k = 0; k < count(obj->anim); k++) {
        // The one scratch quaternion is refilled for every key, and each key is inserted at the
        // current count, which keeps the order of the list.
        auto* key = cell<zt_teng3dquatern>(obj->anim, k);
        zt_eng3d_quaternsetpos(quatern, key->x, key->y, key->z);
        zt_eng3d_quaternsetang(quatern, key->rx, key->ry, key->rz, key->rw);
        zt_obj3d_insertquaternanim(target, zt_obj3d_getnbquaternanim(target), quatern);
    }
}

// A second pass over the objects, made once all of them are in the scene. A child may be listed
// before its parent, and the search by name could not find that parent while objects were still
// being inserted.
void applyparameters(zt_timporter3d* importer, zt_tscn3d* scene, zt_teng3dquatern* quatern)
{
    progress stage("Applying object parameters...", count(importer->obj), "Applying objects parameters...");
    for (int i = 0; i < count(importer->obj); i++) {
        stage.step(i);
        const zt_timporter3dobject* obj = objat(importer, i);
        zt_tobj3d* target = zt_scn3d_getindexedobj3d(scene, i);
        if (obj->parent[0] != 0)
            if (zt_tobj3d* parent = zt_scn3d_getnamedobj3d(scene, obj->parent))
                zt_scn3d_linkobj3d(scene, i, zt_scn3d_getobj3dindex(scene, parent));
        applyobjparameters(importer, target, obj);
        // A placeholder's faces have no importer face: they keep the defaults.
        for (int32_t f = 0; f < count(obj->face); f++) {
            // There is no fallback to material 0 here, unlike in importface: a face with an
            // invalid index is drawn with material 0 but takes none of its parameters.
            const int m = faceat(obj, f)->material;
            if (m >= 0 && m < count(importer->material))
                applymaterialparameters(importer, target, obj, f, materialat(importer, m));
        }
        // Keys are imported under the same pivotcenter setting that makes bonematrix undo a bone's
        // first key on the faces moved to it, so the two conditions belong together.
        if (importer->pivotcenter != 0)
            importanimation(target, obj, quatern);
    }
}

} // namespace

// ---------------------------------------------------------------- shared

namespace zt_importer3dwork {

char* duplicate(const char* text)
{
    // The added 1 covers the terminating zero. The text must not be null, which movefacetobone
    // checks before each call.
    auto size = static_cast<unsigned int>(std::strlen(text) + 1);
    return static_cast<char*>(zt_mem_copyallocdebug(text, size, kFile, __LINE__));
}

// The window lives as long as the object, so a stage is a local variable and closes on every way
// out of its function. mValue starts at -1, a value step never computes, so that even a first step
// of 0 is drawn.
progress::progress(const char* line, int32_t n, const char* text)
    : mText(text != nullptr ? text : line), mCount(n), mWindow(zt_winbox_installprogress(-1, -1)), mValue(-1)
{
    zt_winbox_printconsol(line);
}

// Steps stop short of the end: with 4 items the last one is step(3), which gives 192. The full
// value is sent here, before the window goes.
progress::~progress()
{
    zt_winbox_progress(mWindow, mText, 0, kProgressFull);
    zt_winbox_uninstallprogress(mWindow);
}

void progress::step(int32_t index)
{
    // The product is computed in 64 bits because 256 * index would overflow an int32_t from index
    // 8388608 on. An empty list gives 0 instead of dividing by zero.
    const int32_t value = mCount > 0 ? static_cast<int32_t>(int64_t{kProgressFull} * index / mCount) : 0;
    // The window is updated only when the scaled value changes, so a list of thousands of objects
    // causes at most 256 updates here.
    if (value != mValue)
        zt_winbox_progress(mWindow, mText, 0, value);
    mValue = value;
}

void announce(const char* text)
{
    zt_winbox_printconsol(text);
    zt_winbox_showconsol(-1, -1);
}

} // namespace zt_importer3dwork

// ---------------------------------------------------------------- the conversion

zt_tbitmap* zt_importer3d_loadbitmap(const char* path)
{
    // The path is tried as given first. If that fails, the directory is dropped and the bare file
    // name is tried, so maps/old/wall.png becomes wall.png. Null means that both attempts failed,
    // and callers treat it as a missing texture.
    if (zt_tbitmap* picture = zt_bitmap_loadall(path))
        return picture;
    char name[ZT_STR_SIZE], extension[ZT_STR_SIZE];
    zt_str_getfilename(name, path);
    zt_str_getfileextension(extension, path);
    zt_str_append(name, ".");
    zt_str_append(name, extension);
    return zt_bitmap_loadall(name);
}

// The order of the steps matters: materials come before objects, because faces take their
// scenematerial indices; cleaning and skinning come before objects, because they change the
// geometry that is inserted; and parameters come last, because they need every object in place.
zt_tscn3d* zt_importer3d_convert(zt_timporter3d* importer)
{
    if (importer == nullptr)
        return nullptr;
    writeconfig(importer);
    zt_teng3dquatern* quatern = zt_eng3d_quaternnew();
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_setname(scene, importer->scenename);
    insertnullmaterial(importer);
    writecompression(importer);
    importcameras(importer, scene);
    const bool found = importmaterials(importer, scene);
    cleanemptyobjects(importer);
    processskinning(importer, quatern);
    importobjects(importer, scene);
    zt_scn3d_cleanupfacematerial(scene);
    applyparameters(importer, scene, quatern);
    // A missing texture does not stop the conversion; it only reaches finish as the last argument.
    // The scene and the scratch quaternion are handed over with it.
    return finish(importer, scene, quatern, !found);
}
