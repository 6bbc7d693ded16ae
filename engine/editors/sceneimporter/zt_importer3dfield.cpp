// The importer's settings field: a field that mirrors the scene settings and the switches of
// every material and object, kept beside the source as its ".fld" settings file. A key present
// in the field gives its value to the importer; a missing key is inserted with the importer's.
#include <string>

#include "engine/core/zt_str.hpp"
#include "engine/editors/sceneimporter/zt_importer3dwork.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxfield.hpp"
#include "engine/gui/zt_winboxselect.hpp"

using namespace zt_importer3dwork;

namespace {

// Settings pass in both directions here, decided key by key: synctext and syncint either read a
// key into the importer or write the importer's value out under it, and larger sync functions are
// built from them. zt_importer3d_updatefield walks the tree, first the scene, then a list of
// materials and a list of objects keyed by name, making subfields as it goes.
// zt_importer3d_editfield wraps it in a menu loop and updates once more before saving, so that
// edits reach the importer. The shared state is importer->field, which may be null until the first
// update and is freed when replaced or rebuilt.
constexpr const char kBool[] = "bool";
constexpr const char kSubfield[] = "field>";
constexpr const char kRenders[] = "list(f,ft,fa,fs,fu,g,gt,ga,gs,gu,m,mt,ma,ms,mu,mh,gm,gma,gmt,gms,gmu,gmh,bt)";

// The test is for null and not for empty text, so a key that returns an empty string counts as
// present and will overwrite the importer's value.
bool haskey(zt_tfield* field, const char* key) { return zt_field_getnamedkeyvalue(field, key) != nullptr; }

// The copy passes no size, so value must point to a buffer with room for the field's text. The
// control is stored only on insertion; a key already in the field keeps the one it has.
void synctext(zt_tfield* field, const char* key, char* value, const char* control = "")
{
    if (haskey(field, key))
        zt_str_copy(value, zt_field_getnamedkeyvalue(field, key));
    else
        zt_field_insertkey(field, key, value, control);
}

// The default control suits a 0 or 1 switch; a value with a wider range needs its own control.
// Limits in a control are handed to the field as text, while a number read back is taken as it
// stands.
void syncint(zt_tfield* field, const char* key, int32_t& value, const char* control = kBool)
{
    if (haskey(field, key))
        value = zt_field_getnamedkeyint(field, key, -1);
    else
        zt_field_insertkey(field, key, std::to_string(value).c_str(), control);
}

// The child field under key, created (with the key) when missing.
zt_tfield* child(zt_tfield* field, const char* key, char* value)
{
    // The key must exist before a subfield can be set under it, so the text is synchronised first.
    synctext(field, key, value);
    zt_tfield* sub = zt_field_getnamedkeyfield(field, key);
    // A key can be present without a subfield, as it is just after synctext inserted it, so this
    // is tested apart from the key.
    if (sub == nullptr) {
        sub = zt_field_new();
        zt_field_setnamedkeyfield(field, key, sub);
    }
    // The subfield stays attached to its parent, so callers fill it and do not free it.
    return sub;
}

zt_tfield* list(zt_tfield* field, const char* key)
{
    // A writable copy is needed because child overwrites the value with the field's text when the
    // key is already there.
    char value[ZT_STR_SIZE];
    zt_str_copy(value, kSubfield);
    return child(field, key, value);
}

// Three importer flags share one word in the field. If several are set, the first in the order
// xyz, y, pivot wins: xyzcenter 1 with ycenter 1 is written as "xyz", and the next update reads
// that back and clears ycenter.
void synccenter(zt_tfield* field, zt_timporter3d* importer)
{
    if (!haskey(field, "center")) {
        const char* center = importer->xyzcenter != 0     ? "xyz"
                             : importer->ycenter != 0     ? "y"
                             : importer->pivotcenter != 0 ? "pivot"
                                                          : "no";
        zt_field_insertkey(field, "center", center, "list(no,xyz,y,pivot)");
        return;
    }
    const char* center = zt_field_getnamedkeyvalue(field, "center");
    // All three flags are assigned on each read, so at most one stays set, and a word that matches
    // none of them acts like "no".
    importer->xyzcenter = zt_str_cmpcase(center, "xyz") == 0 ? 1 : 0;
    importer->ycenter = zt_str_cmpcase(center, "y") == 0 ? 1 : 0;
    importer->pivotcenter = zt_str_cmpcase(center, "pivot") == 0 ? 1 : 0;
}

void syncambient(zt_tfield* field, zt_timporter3d* importer)
{
    if (!haskey(field, "ambientlight")) {
        // The colour has four components with a fixed 255 in front: ambient 10, 20, 30 becomes
        // "255,10,20,30". Reading therefore starts at component 1 and ignores component 0.
        const std::string value = "255," + std::to_string(importer->ambientr) + "," +
                                  std::to_string(importer->ambientg) + "," + std::to_string(importer->ambientb);
        zt_field_insertkey(field, "ambientlight", value.c_str(), "color");
        return;
    }
    importer->ambientr = zt_field_getnamedkeyint(field, "ambientlight", 1);
    importer->ambientg = zt_field_getnamedkeyint(field, "ambientlight", 2);
    importer->ambientb = zt_field_getnamedkeyint(field, "ambientlight", 3);
}

void syncscene(zt_tfield* field, zt_timporter3d* importer)
{
    synctext(field, "targetfile", importer->targetfile);
    synctext(field, "targetworld3dfile", importer->targetworld3dfile);
    syncint(field, "welding", importer->welding);
    syncint(field, "weldingsize", importer->weldingsize, "int1limit,1,16777216");
    // The n-gon mode has three values, which a "bool" control would turn 2 into 0.
    syncint(field, "ngonify", importer->ngonify, "int1limit(0,2)");
    syncint(field, "octree", importer->octree);
    synccenter(field, importer);
    // The scale is in 256ths, as finish divides it by 256: 256 keeps the size and 512 doubles it.
    // The welding size and the radiosity attenuation use the same unit.
    syncint(field, "scale", importer->scale, "int1limit(1,99999)");
    syncint(field, "lightraytracing", importer->lightraytracing);
    syncint(field, "lightradiosity", importer->lightradiosity);
    syncint(field, "fastradiosity", importer->fastradiosity);
    syncint(field, "radiosityiteration", importer->radiosityiteration, "int1limit(1,99)");
    syncint(field, "radiosityradius", importer->radiosityradius, "int1limit(1,99999)");
    syncint(field, "radiosityattenuation", importer->radiosityattenuation, "int1limit(1,256)");
    syncint(field, "cameraspeed", importer->cameraspeed, "int1limit(0,65536)");
    syncint(field, "quaternspeed", importer->quaternspeed, "int1limit(0,65536)");
    syncint(field, "morphspeed", importer->morphspeed, "int1limit(0,65536)");
    syncambient(field, importer);
    syncint(field, "releaselight", importer->releaselight);
    syncint(field, "quindral_pack", importer->crunch, "int1limit(0,5)");
}

// The array is indexed by component first and channel second, so the colour of channel k is the
// column color[0..3][k]. Values 255, 10, 20, 30 in that column give the text "255,10,20,30".
void synccolor(zt_tfield* field, const char* key, int32_t (&color)[4][ZT_IMPORTER3D_NBCHANNEL], int k)
{
    if (!haskey(field, key)) {
        std::string value;
        for (int c = 0; c < 4; c++)
            value += (c > 0 ? "," : "") + std::to_string(color[c][k]);
        zt_field_insertkey(field, key, value.c_str(), "color");
        return;
    }
    const char* value = zt_field_getnamedkeyvalue(field, key);
    for (int c = 0; c < 4; c++) {
        // The buffer is cleared for each component so that text from the one before cannot carry
        // over.
        char component[ZT_STR_SIZE] = {};
        zt_vek_getfield(component, value, c);
        color[c][k] = zt_str_dectoint(component);
    }
}

// The switches materials and objects share, in the field's order after "collisionid".
template <typename T>
void syncswitches(zt_tfield* field, T* element)
{
    // T needs only int32_t members with these names, since syncint binds a reference to each; this
    // lets two separate structs share the list.
    syncint(field, "hidden", element->hidden);
    syncint(field, "lod", element->lod);
    syncint(field, "twosided", element->twosided);
    syncint(field, "smoothlight", element->smoothlight);
    syncint(field, "sprite", element->sprite);
    syncint(field, "facemap", element->facemap);
    syncint(field, "cubemap", element->cubemap);
    syncint(field, "spheremap", element->spheremap);
    syncint(field, "envlight", element->envlight);
    syncint(field, "envmap", element->envmap);
    syncint(field, "refmap", element->refmap);
}

void syncmaterial(zt_tfield* field, zt_timporter3dmaterial* material)
{
    // Keys are numbered by channel and grouped, so a new field receives texture0, render0, color0,
    // then texture1 and so on.
    for (int k = 0; k < ZT_IMPORTER3D_NBCHANNEL; k++) {
        const std::string n = std::to_string(k);
        synctext(field, ("texture" + n).c_str(), material->texture[k]);
        synctext(field, ("render" + n).c_str(), material->render[k], kRenders);
        synccolor(field, ("color" + n).c_str(), material->color, k);
    }
    synctext(field, "parent", material->parent);
    syncint(field, "collisionid", material->collisionid, "id");
    syncswitches(field, material);
}

void syncobject(zt_tfield* field, zt_timporter3dobject* obj)
{
    synctext(field, "parent", obj->parent);
    syncint(field, "collisionid", obj->collisionid, "id");
    syncint(field, "empty", obj->empty);
    syncswitches(field, obj);
}

void savefield(zt_timporter3d* importer)
{
    // Without a source path there is no place for the settings file, and the field then lives only
    // in memory.
    if (importer->fieldpath[0] == 0)
        return;
    char filename[ZT_STR_SIZE];
    zt_importer3d_getfieldfilename(filename, importer->fieldpath);
    zt_field_save(importer->field, filename);
}

} // namespace

// The flag decides only whether zt_importer3d_editfield runs; zt_importer3d_updatefield does not
// look at it.
void zt_importer3d_usefield(zt_timporter3d* importer, int32_t flag)
{
    if (importer != nullptr)
        importer->usefield = flag;
}

// This is the importer's own pointer and not a copy. A rebuild or the insertion of another field
// frees what it points to.
zt_tfield* zt_importer3d_getfield(zt_timporter3d* importer) { return importer != nullptr ? importer->field : nullptr; }

// The importer takes over the field and frees the one it held. Inserting the same field again must
// not free it, hence the comparison; passing null drops the current field.
void zt_importer3d_insertfield(zt_timporter3d* importer, zt_tfield* field)
{
    if (importer == nullptr)
        return;
    if (importer->field != nullptr && importer->field != field)
        zt_field_free(importer->field);
    importer->field = field;
}

void zt_importer3d_updatefield(zt_timporter3d* importer)
{
    if (importer == nullptr)
        return;
    if (importer->field == nullptr)
        importer->field = zt_field_new();
    // The value of the "scene" key is the scene's name, so a name found in the field replaces
    // importer->scenename.
    syncscene(child(importer->field, "scene", importer->scenename), importer);
    zt_tfield* materials = list(importer->field, "materials");
    for (int i = 0; i < count(importer->material); i++) {
        auto* material = cell<zt_timporter3dmaterial>(importer->material, i);
        // Entries are found by name, so two materials with the same name share one: the first
        // fills it and the second then reads those values. Objects follow the same rule.
        syncmaterial(list(materials, material->name), material);
    }
    zt_tfield* objects = list(importer->field, "objects");
    for (int i = 0; i < count(importer->obj); i++) {
        auto* obj = cell<zt_timporter3dobject>(importer->obj, i);
        syncobject(list(objects, obj->name), obj);
    }
}

void zt_importer3d_editfield(zt_timporter3d* importer)
{
    if (importer == nullptr || importer->usefield == 0)
        return;
    if (importer->field == nullptr)
        zt_importer3d_updatefield(importer);
    for (;;) {
        // The order of these lines fixes the meaning of the choice below, 0 to 2; the fourth line,
        // like a result outside that range, leaves the loop.
        for (const char* line : {"Edit field", "Update field", "Rebuild field", "Quit and import"})
            zt_winbox_addselect(0, line, 0);
        const int choice = zt_winbox_listselect(nullptr, nullptr, -1, -1, 0);
        if (choice == 0) {
            // The editor may hand back another field than the one it was given.
            if (zt_tfield* edited = zt_winbox_field(importer->field, "Importer3d", nullptr, -1, -1))
                importer->field = edited;
        } else if (choice == 1) {
            zt_importer3d_updatefield(importer);
        } else if (choice == 2) {
            // With the field gone, every key is missing and is written again from the importer's
            // present values. Edits that no update has yet passed to the importer are lost.
            zt_field_free(importer->field);
            importer->field = nullptr;
            zt_importer3d_updatefield(importer);
        } else {
            break;
        }
    }
    // Edits made since the last update are still only in the field, so they are brought into the
    // importer before the import goes on, and keys deleted in the editor are restored before
    // saving.
    zt_importer3d_updatefield(importer);
    savefield(importer);
}
