// The level editor's commands on a base's models: new, delete, load, save and export; the model
// and animation property dialogs; skins and their levels of detail; animations, welds and group
// anims. Every command asks what it needs through the toolkit's requests and ends without change
// when a request is cancelled or names nothing.
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/editors/leveleditor/zt_baseedpathwork.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/editors/leveleditor/zt_winboxoutline.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxfield.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/world/zt_skin.hpp"

using namespace zt_baseedbind;
using namespace zt_baseedpathwork;

namespace {

// Bounds both the loops over the levels of detail and the arrays in chooselod; valid levels run
// from 0 to kLods - 1.
constexpr int kLods = ZT_SKIN_NBLOD;

// Callers depend on null for an index that names no model. That includes the negative result of a
// cancelled pickmodel, which they pass in without testing it first.
zt_tmodel* modelat(zt_tbase* base, int32_t index) { return zt_base_getindexedmodel(base, index); }

// The model a command works on; with kAsk the user picks it from "Select model".
int32_t pickmodel(zt_tbase* base, int32_t index)
{
    return pick(index, "Select model", zt_base_getnbmodel(base),
                [base](int i) { return zt_model_getname(modelat(base, i)); });
}

zt_tskin* skinof(zt_tmodel* model) { return zt_model_getskin(model); }

int32_t animcount(zt_tmodel* model) { return zt_skin_getnbanim(skinof(model)); }

// Lists the skin's animations. The result is an index into the skin, not into a group anim, and is
// negative when nothing was chosen.
int chooseanim(zt_tmodel* model, const char* title)
{
    zt_tskin* skin = skinof(model);
    return choose(title, zt_skin_getnbanim(skin), [skin](int i) { return zt_skin_getanimname(skin, i); });
}

// A list of the levels of detail whose scene exists, entries named prefix + level; the chosen
// level, or -1.
int chooselod(zt_tmodel* model, const char* title, const char* prefix)
{
    // Maps a place in the list to its level, since levels without a scene are left out. With
    // scenes at levels 0 and 2, the second entry is place 1 and gives level 2.
    int32_t levels[kLods];
    // The list gets pointers into this array, so it has to exist until choose returns. The longest
    // prefix in use, "Skin lod ", leaves ample room for the number.
    char names[kLods][32];
    int count = 0;
    for (int32_t lod = 0; lod < kLods; lod++) {
        if (zt_skin_getscn3d(skinof(model), lod) == nullptr)
            continue;
        zt_str_copy(names[count], prefix);
        zt_str_appenddec(names[count], lod);
        levels[count++] = lod;
    }
    const int chosen = choose(title, count, [&names](int i) { return names[i]; });
    // Both ends are checked before levels is read, so a cancelled list becomes -1 and never an
    // index.
    return chosen >= 0 && chosen < count ? levels[chosen] : -1;
}

// The group anim the user names: picked from "Select groupanim" or typed into its input line
// (which starts with initial) when the model has groups, else typed into "Groupanim name". An
// empty answer means no group.
void choosegroup(zt_tmodel* model, const char* initial, char* answer)
{
    // Copied before either request, because both edit answer in place. Callers look at the text
    // afterwards, not at what the request returns.
    zt_str_copy(answer, initial);
    const int32_t count = zt_model_getnbgroupanim(model);
    if (count == 0) {
        zt_winbox_stringmodify("Groupanim name", answer, kCentred, kCentred);
        return;
    }
    for (int32_t i = 0; i < count; i++)
        zt_winbox_addselect(0, zt_model_getgroupanimname(model, i), 0);
    zt_winbox_select("Select groupanim", nullptr, answer, kCentred, kCentred, kSorted);
}

// A loaded scene, asked with "Select scene" under filter; null when none is chosen or it does not
// load. path receives the chosen name.
zt_tscn3d* askscene(const char* filter, char* path)
{
    // The scene belongs to the caller until it is handed to the model; zt_baseed_replacemodelanim,
    // for one, has to free it when no animation is picked.
    return zt_baseed_askfile("", "Select scene", filter, path) ? zt_scn3d_load(path) : nullptr;
}

// The base's models used by at least one actor show " (*)" in the delete list.
bool used(zt_tbase* base, int32_t model)
{
    // Goes through all actors and stops at the first that refers to the model, so an unused model
    // costs a full pass.
    for (int32_t i = 0; i < zt_base_getnbactor(base); i++)
        if (zt_base_getindexedactor(base, i)->modelindex == model)
            return true;
    return false;
}

int choosemodeltodelete(zt_tbase* base)
{
    // The 8 extra bytes take the four characters of the mark and the terminator behind the longest
    // name that is copied.
    char line[kNameSize + 8];
    // Every model gets a row, in index order, since the caller takes the list's answer as a model
    // index. Leaving a model out would shift all those after it. The sorting of the display has to
    // leave that number alone.
    for (int32_t i = 0; i < zt_base_getnbmodel(base); i++) {
        copytext(line, zt_model_getname(modelat(base, i)), kNameSize);
        if (used(base, i))
            zt_str_append(line, " (*)");
        zt_winbox_addselect(0, line, 0);
    }
    return zt_winbox_select("Select model to delete", nullptr, nullptr, kCentred, kCentred, kSorted);
}

// ------------------------------------------------------------------------------ model dialog

constexpr int kModelNameChars = 64;
// Limits for typing only. A model whose values lie outside them is still read and shown as it is.
constexpr int kCylinderMax = 32768;
constexpr int kMassMax = 255;

// The values the controls write into. They are read from the model once, when the dialog opens,
// and have to outlive the window.
struct tmodelvalues
{
    // The size counts the terminator, which is why modelvalues copies at most one character less.
    char name[kModelNameChars];
    int32_t size;
    int32_t radius;
    int32_t mass;
    // Shared by the five light choices, which set it to a number from 0 to 4.
    int32_t light;
    int32_t flags;
};

// Takes a copy of the model's values for the dialog. Height and radius are floats in the model and
// become whole numbers here, so modelchanges avoids writing back one that wasn't edited.
tmodelvalues modelvalues(zt_tmodel* model)
{
    tmodelvalues v{};
    copytext(v.name, zt_model_getname(model), kModelNameChars - 1);
    // Start at zero so that the conversions below have a defined value whatever the getter writes.
    float height = 0.0f;
    float radius = 0.0f;
    zt_model_getcolcylinder(model, &height, &radius);
    v.size = zt_str_floattoint(height);
    v.radius = zt_str_floattoint(radius);
    v.mass = zt_model_getmass(model);
    v.light = zt_model_getdynamiclighttype(model);
    // The whole flag word is taken, so bits without a box come back unchanged when modelchanges
    // writes it.
    v.flags = static_cast<int32_t>(model->flag);
    return v;
}

// Ties each control to a field of v. The names are what modelchanges asks for, so a control added
// or renamed here needs the same name there.
void modelcontrols(zt_twbwindow* w, tmodelvalues& v)
{
    text(w, "Name", 2, 2, kModelNameChars, v.name);
    number(w, "Size", 2, 14, 10, 0, kCylinderMax, &v.size);
    number(w, "Radius", 88, 14, 10, 0, kCylinderMax, &v.radius);
    number(w, "Mass", 169, 14, 10, 0, kMassMax, &v.mass);
    // The number before the address is the value a choice stands for: picking "Mullight" sets
    // v.light to 2, which clears the other four as they share the variable.
    choice(w, "Static light", 2, 26, 0, &v.light);
    choice(w, "Envlight", 88, 26, 1, &v.light);
    choice(w, "Mullight", 169, 26, 2, &v.light);
    choice(w, "Parallellight", 239, 26, 3, &v.light);
    choice(w, "Fulllight", 239, 36, 4, &v.light);
    // Each box owns one bit of v.flags and leaves the rest of the word to the others.
    flagbox(w, "Mirror collision", 2, 36, ZT_MODEL_FLAGMIRRORCOLCYLINDER, &v.flags);
    flagbox(w, "No static geom", 88, 36, ZT_MODEL_FLAGNOSTATICGEOM, &v.flags);
    flagbox(w, "Dynamic geom", 169, 36, ZT_MODEL_FLAGDYNAMICGEOM, &v.flags);
    flagbox(w, "Dynamic colcylinder", 2, 46, ZT_MODEL_FLAGCOLCYLINDER, &v.flags);
    flagbox(w, "Dynamic collision", 88, 46, ZT_MODEL_FLAGDYNAMICCOLLISION, &v.flags);
    button(w, "Edit field", 254, 48);
}

// The field editor on the model's field, with a tree of the editor's texts made for it.
void editmodelfield(zt_tmodel* model)
{
    zt_twinboxtree* tree = zt_winbox_texteditorcreatetreeselect(nullptr);
    // The tree has to stay open while the field editor runs, so it is closed only after the edited
    // field is back in the model.
    zt_model_setfield(model, zt_winbox_field(zt_model_getfield(model), "Model field", tree, kCentred, kCentred));
    zt_winbox_closetreeselect(tree);
}

// Writes what the controls changed into the model.
void modelchanges(zt_twbwindow* w, zt_tmodel* model, const tmodelvalues& v)
{
    // Height and radius have one setter, so the one that wasn't edited is taken from the model
    // with its fraction. A cylinder of 180.5 by 30 with 40 typed for the radius becomes 180.5 by
    // 40.
    float height = 0.0f;
    float radius = 0.0f;
    zt_model_getcolcylinder(model, &height, &radius);
    if (pressed(w, "Name"))
        zt_model_setname(model, v.name);
    if (pressed(w, "Size"))
        zt_model_setcolcylinder(model, static_cast<float>(v.size), radius);
    if (pressed(w, "Radius"))
        zt_model_setcolcylinder(model, height, static_cast<float>(v.radius));
    if (pressed(w, "Mass"))
        zt_model_setmass(model, v.mass);
    // The choices share one value, so it doesn't matter which of them was used: v.light already
    // holds the number to store.
    for (const char* name : {"Static light", "Envlight", "Mullight", "Parallellight", "Fulllight"})
        if (pressed(w, name))
            zt_model_setdynamiclighttype(model, v.light);
    // Any of the boxes stores the complete word, which already contains the state of the other
    // four.
    for (const char* name :
         {"Mirror collision", "No static geom", "Dynamic geom", "Dynamic colcylinder", "Dynamic collision"})
        if (pressed(w, name))
            model->flag = static_cast<uint32_t>(v.flags);
    if (pressed(w, "Edit field"))
        editmodelfield(model);
}

// ------------------------------------------------------------------------------ animation dialog

constexpr int kAnimTextChars = 48;

// The last group anim holding the animation, or null.
const char* groupof(zt_tmodel* model, int32_t anim)
{
    // The search doesn't stop at a hit, so a later group replaces an earlier one: an animation in
    // groups 1 and 3 is reported in group 3.
    const char* found = nullptr;
    for (int32_t g = 0; g < zt_model_getnbgroupanim(model); g++)
        for (int32_t k = 0; k < zt_model_getgroupanimnbanim(model, g); k++)
            if (zt_model_getgroupanimindexanim(model, g, k) == anim)
                found = zt_model_getgroupanimname(model, g);
    return found;
}

// Texts for display. They are filled again in each pass of animproperty, which doesn't test their
// three inputs, so typing there changes nothing in the model.
struct tanimtexts
{
    char name[kAnimTextChars];
    char group[kAnimTextChars];
    char blend[kAnimTextChars];
};

// Fetches the three texts from the model, so a change made by a button shows in the next pass.
// Missing links are spelled out instead of left blank.
void refreshanimtexts(zt_tmodel* model, int32_t anim, tanimtexts& t)
{
    zt_tskin* skin = skinof(model);
    copytext(t.name, zt_skin_getanimname(skin, anim), kAnimTextChars - 1);
    const char* group = groupof(model, anim);
    copytext(t.group, group != nullptr ? group : "No groupanim assigned", kAnimTextChars - 1);
    // A negative index means that no blend animation is forced, so it must not be used to fetch a
    // name.
    const int32_t blend = zt_skin_getanimblendanim(skin, anim);
    copytext(t.blend, blend >= 0 ? zt_skin_getanimname(skin, blend) : "No forced blend animation assigned",
             kAnimTextChars - 1);
}

// "Groupanim": a named group takes the animation; no name takes it out of the group shown.
void regroup(zt_tmodel* model, int32_t anim)
{
    char answer[kNameSize];
    choosegroup(model, "", answer);
    // With no name given, only the group now shown loses the animation. If it is in several
    // groups, the next one shows afterwards and can be removed in the same way.
    if (answer[0] != 0)
        zt_model_insertgroupanim(model, answer, anim);
    else if (const char* shown = groupof(model, anim))
        zt_model_deletegroupanim(model, shown, anim);
}

// Runs the animation dialog with two kinds of change: group and blend animation take effect as
// soon as they are picked, while the blend choice is stored after the window has closed.
void animproperty(zt_tmodel* model, int32_t anim)
{
    zt_twbwindow* w = dialog("Animation property", 260, 83);
    if (w == nullptr)
        return;
    tanimtexts t{};
    // The blend choices change this local copy. Nothing in the loop passes it to the skin; that is
    // done by the last line.
    int32_t blend = zt_skin_getanimblend(skinof(model), anim);
    text(w, "Name", 2, 2, kAnimTextChars, t.name);
    text(w, "Groupanimname", 2, 14, kAnimTextChars, t.group);
    text(w, "Blendanimname", 2, 26, kAnimTextChars, t.blend);
    zt_winbox_windowcreatelineressource(w, "Line", "Line", 2, 39, 258, 0);
    choice(w, "Full blend", 2, 45, 0, &blend);
    choice(w, "Half blend", 2, 55, 1, &blend);
    choice(w, "Quarter blend", 2, 65, 2, &blend);
    choice(w, "No blend", 2, 75, 3, &blend);
    button(w, "Groupanim", 218, 45);
    button(w, "Blendanim", 218, 58);
    button(w, "Close", 234, 71);
    bool open = true;
    while (open) {
        zt_keyboard_inkey();
        // Refreshing and displaying come before the tests here, so the texts, which start empty,
        // are filled before the window is first drawn.
        refreshanimtexts(model, anim, t);
        zt_winbox_windowdisplay(w);
        if (pressed(w, "Groupanim"))
            regroup(model, anim);
        // A list left without a choice yields a negative index that is passed on as it is, and
        // refreshanimtexts shows a negative index as no forced blend animation.
        if (pressed(w, "Blendanim"))
            zt_skin_setanimblendanim(skinof(model), anim, chooseanim(model, "Select blend anim"));
        // Once "Close" is pressed, step isn't called again. Either way of leaving the loop leads
        // to the same storing of the blend below.
        open = !pressed(w, "Close") && step(w);
    }
    zt_winbox_windowkill(w);
    zt_skin_setanimblend(skinof(model), anim, blend);
}

// The welds of every object of every level of the skin: made, or removed.
void weldall(zt_tmodel* model, bool make)
{
    zt_tskin* skin = skinof(model);
    // Read from the system settings, with 0 when the key is absent. Only making welds uses it.
    const int32_t depth = zt_field_getnamedkeyint(zt_sys_getfield(), "importer_skindepth", 0);
    // Level and object number together identify a weld, so each level is gone through with the
    // object count of its own scene.
    for (int32_t lod = 0; lod < kLods; lod++)
        for (int32_t obj = 0; obj < zt_scn3d_getnbobj3d(zt_skin_getscn3d(skin, lod)); obj++) {
            if (make)
                zt_skin_makeweld(skin, lod, obj, depth);
            else
                zt_skin_deleteweld(skin, lod, obj);
        }
}

// One pass of the animation insert loop: false when it should stop.
bool insertoneanim(zt_tmodel* model)
{
    char path[kNameSize];
    zt_tscn3d* scene = askscene("scn,anm", path);
    if (scene == nullptr)
        return false;
    char name[kNameSize];
    // The file's name serves as the suggested animation name, which the user may edit.
    zt_str_copy(name, path);
    zt_winbox_stringmodify("Animation name", name, kCentred, kCentred);
    // The count before and after is how a refused insertion is noticed. Going from 5 to 6 means
    // the new animation has index 5, which is after - 1; staying at 5 ends the loop.
    const int32_t before = animcount(model);
    zt_model_insertanim(model, scene, name);
    const int32_t after = animcount(model);
    if (after <= before)
        return false;
    char group[kNameSize];
    // The animation's name is offered as the group name, so accepting it puts the animation in a
    // group of its own name. An empty answer leaves it without a group.
    choosegroup(model, name, group);
    if (group[0] != 0)
        zt_model_insertgroupanim(model, group, after - 1);
    return true;
}

// Removes one animation from one group anim; false once the group list is cancelled.
bool deleteonegroupanim(zt_tmodel* model)
{
    const int32_t group = choose("Select groupanim", zt_model_getnbgroupanim(model),
                                 [model](int i) { return zt_model_getgroupanimname(model, i); });
    if (group < 0)
        return false;
    char name[kNameSize];
    // The deletion gets this copy of the group's name, so it doesn't depend on text held by the
    // group it is changing.
    zt_str_copy(name, zt_model_getgroupanimname(model, group));
    zt_tskin* skin = skinof(model);
    // The answer is a place within the group, not an animation index. In a group holding
    // animations 4 and 9, entry 1 stands for animation 9, and the lookup further down converts it.
    const int entry = choose("Select anim to delete", zt_model_getgroupanimnbanim(model, group), [&](int k) {
        const char* anim = zt_skin_getanimname(skin, zt_model_getgroupanimindexanim(model, group, k));
        // A group may refer to an animation whose name comes back as null; the list needs a text
        // for it all the same.
        return anim != nullptr ? anim : "";
    });
    if (entry >= 0)
        zt_model_deletegroupanim(model, name, zt_model_getgroupanimindexanim(model, group, entry));
    // Also reached when the animation list is cancelled, which leads back to the group list. Only
    // cancelling that one ends the command.
    return true;
}

// The model of base a command works on, picked with "Select model" for kAsk; null for none.
zt_tmodel* chosenmodel(zt_tbase* base, int32_t index)
{
    // The base is tested before pickmodel so that no list opens without one. The single null
    // result covers no base, a cancelled list and an index without a model.
    return base != nullptr ? modelat(base, pickmodel(base, index)) : nullptr;
}

} // namespace

// Appends a model with a placeholder name and opens its dialog at once; as the newest model is the
// last, its index is the count less one.
void zt_baseed_newmodel(zt_tbase* base)
{
    if (base == nullptr)
        return;
    zt_base_insertmodel(base, "New_model");
    zt_baseed_modelproperty(base, zt_base_getnbmodel(base) - 1);
}

// Works in two ways: a given index deletes that one model without asking, or does nothing if there
// is none, while kAsk keeps offering the list until it is cancelled.
void zt_baseed_deletemodel(zt_tbase* base, int32_t index)
{
    if (base == nullptr)
        return;
    if (index != kAsk) {
        if (modelat(base, index) != nullptr)
            zt_base_deletemodel(base, index);
        return;
    }
    // The list is built again after each deletion, since the indices and the marks of the models
    // still in use may have changed.
    for (int chosen = choosemodeltodelete(base); chosen >= 0; chosen = choosemodeltodelete(base))
        zt_base_deletemodel(base, chosen);
}

// Edits a model in place: each control used is written to the model in the same pass, so there is
// no separate step to accept or discard.
void zt_baseed_modelproperty(zt_tbase* base, int32_t index)
{
    if (base == nullptr)
        return;
    index = pickmodel(base, index);
    // Catches both a cancelled list and an index that names no model.
    if (modelat(base, index) == nullptr)
        return;
    zt_twbwindow* w = dialog("Model property", 300, 60);
    if (w == nullptr)
        return;
    // Filled before the controls are made, which then hold its addresses. It isn't read again in
    // the loop, so the controls keep what the user entered.
    tmodelvalues v = modelvalues(modelat(base, index));
    modelcontrols(w, v);
    do {
        zt_winbox_windowdisplay(w);
        // The model is looked up in every pass, so no pointer to it is kept while the window waits
        // for the user.
        modelchanges(w, modelat(base, index), v);
    } while (step(w));
    zt_winbox_windowkill(w);
}

void zt_baseed_loadmodel(zt_tbase* base, const char* filename)
{
    char name[kNameSize];
    // The request comes after the test for a base, so a file is asked for only when it can be
    // loaded.
    if (base != nullptr && zt_baseed_askfile(filename, "Load model", "mdl", name))
        zt_model_load(base, name);
}

// Returns what the save returns, or -1 when no model or no file was chosen.
int zt_baseed_savemodel(zt_tbase* base, int32_t index, const char* filename)
{
    zt_tmodel* model = chosenmodel(base, index);
    char name[kNameSize];
    if (model != nullptr && zt_baseed_askfile(filename, "Save model", "mdl", name))
        return zt_model_save(model, name);
    return -1;
}

// Asks for whatever is still open in the order model, level, file, and stops with -1 at the first
// that is missing.
int zt_baseed_exportmodel(zt_tbase* base, int32_t index, int32_t lod, const char* filename)
{
    zt_tmodel* model = chosenmodel(base, index);
    if (model == nullptr)
        return -1;
    if (lod == kAsk)
        lod = chooselod(model, "Select lod", "Lod ");
    // A level given by a script is checked here against 0 to kLods - 1 before it reaches the skin.
    // The -1 of a cancelled list fails the same test, and a level without a scene gives null.
    zt_tscn3d* scene = lod >= 0 && lod < kLods ? zt_skin_getscn3d(skinof(model), lod) : nullptr;
    char name[kNameSize];
    if (scene != nullptr && zt_baseed_askfile(filename, "Export scene", "scn", name))
        return zt_scn3d_save(scene, name);
    return -1;
}

void zt_baseed_modelanimproperty(zt_tbase* base, int32_t index, int32_t anim)
{
    zt_tmodel* model = chosenmodel(base, index);
    if (model == nullptr)
        return;
    if (anim == kAsk)
        anim = chooseanim(model, "Select anim");
    // Covers a cancelled list as well as a given index beyond the last animation, so animproperty
    // can rely on a valid one.
    if (anim >= 0 && anim < animcount(model))
        animproperty(model, anim);
}

void zt_baseed_insertskin(zt_tbase* base, int32_t index)
{
    zt_tmodel* model = chosenmodel(base, index);
    char path[kNameSize];
    if (model == nullptr)
        return;
    // The scene passes to the model here and isn't freed by this command.
    if (zt_tscn3d* scene = askscene("scn", path))
        zt_model_insertskin(base, model, scene);
}

void zt_baseed_insertskinlod(zt_tbase* base, int32_t index)
{
    zt_tmodel* model = chosenmodel(base, index);
    char path[kNameSize];
    if (model == nullptr)
        return;
    if (zt_tscn3d* scene = askscene("scn", path))
        zt_model_insertskinlod(model, base, scene);
}

void zt_baseed_deleteskin(zt_tbase* base, int32_t index)
{
    if (zt_tmodel* model = chosenmodel(base, index))
        zt_model_deleteskin(base, model);
}

void zt_baseed_deleteskinlod(zt_tbase* base, int32_t index)
{
    zt_tmodel* model = chosenmodel(base, index);
    if (model == nullptr)
        return;
    // Only levels that have a scene are listed, so the level freed below is one that exists.
    const int lod = chooselod(model, "Select skin lod to delete", "Skin lod ");
    if (lod >= 0)
        zt_skin_freelod(zt_base_getworld3d(base), skinof(model), lod);
}

void zt_baseed_insertmodelanim(zt_tbase* base, int32_t index)
{
    // The work is done in the condition: each pass inserts one animation and asks for the next,
    // until a request is cancelled or an insertion adds nothing.
    if (zt_tmodel* model = chosenmodel(base, index))
        while (insertoneanim(model)) {}
}

// A scene that does not replace an animation is freed here.
void zt_baseed_replacemodelanim(zt_tbase* base, int32_t index)
{
    zt_tmodel* model = chosenmodel(base, index);
    char path[kNameSize];
    // No scene is asked for without a model. Both cases end in a null scene, so one test is
    // enough.
    zt_tscn3d* scene = model != nullptr ? askscene("scn", path) : nullptr;
    if (scene == nullptr)
        return;
    // Asked after the scene has loaded, which is why leaving this list has something to clean up.
    const int anim = chooseanim(model, "Select anim to replace");
    if (anim < 0) {
        zt_scn3d_free(scene);
        return;
    }
    char name[kNameSize];
    zt_str_copy(name, path);
    zt_winbox_stringmodify("Animation name", name, kCentred, kCentred);
    // From here the scene is the model's concern; the index stays valid because nothing between
    // the choice and this call alters the animations.
    zt_model_replaceanim(model, scene, anim, name);
}

void zt_baseed_deletemodelanim(zt_tbase* base, int32_t index)
{
    zt_tmodel* model = chosenmodel(base, index);
    if (model == nullptr)
        return;
    // Chosen anew after every deletion, as an index from the previous list may by then name
    // another animation or none.
    for (int anim = chooseanim(model, "Select anim to delete"); anim >= 0;
         anim = chooseanim(model, "Select anim to delete"))
        zt_model_deleteanim(model, anim);
}

void zt_baseed_renamemodelanim(zt_tbase* base, int32_t index)
{
    zt_tmodel* model = chosenmodel(base, index);
    if (model == nullptr)
        return;
    const int anim = chooseanim(model, "Select anim to rename");
    if (anim < 0)
        return;
    char name[kNameSize];
    // The current name is the text the request starts with, so leaving it unedited sets the same
    // name again.
    copytext(name, zt_skin_getanimname(skinof(model), anim), kNameSize);
    zt_winbox_stringmodify("Animation name", name, kCentred, kCentred);
    zt_skin_setanimname(skinof(model), anim, name);
}

void zt_baseed_weldmodelobject(zt_tbase* base, int32_t index)
{
    if (zt_tmodel* model = chosenmodel(base, index))
        weldall(model, true);
}

void zt_baseed_unweldmodelobject(zt_tbase* base, int32_t index)
{
    if (zt_tmodel* model = chosenmodel(base, index))
        weldall(model, false);
}

void zt_baseed_insertgroupanim(zt_tbase* base, int32_t index)
{
    zt_tmodel* model = chosenmodel(base, index);
    if (model == nullptr)
        return;
    char group[kNameSize];
    // The group comes first and the animation second. Nothing is written until both are known, so
    // cancelling the animation list doesn't leave a new, empty group.
    choosegroup(model, "", group);
    if (group[0] == 0)
        return;
    const int anim = chooseanim(model, "Select anim");
    if (anim >= 0)
        zt_model_insertgroupanim(model, group, anim);
}

void zt_baseed_deletegroupanim(zt_tbase* base, int32_t index)
{
    // Repeats until the group list is cancelled; the groups are counted again in each pass.
    if (zt_tmodel* model = chosenmodel(base, index))
        while (deleteonegroupanim(model)) {}
}

void zt_baseed_printstatus(zt_tbase* base)
{
    if (base == nullptr)
        return;
    // Printed first, so the status is already there when the console window opens.
    zt_base_printstatus(base);
    zt_winbox_consol(kCentred, kCentred);
}

// Script bindings: the base, then the indices and the file name in the commands' order.
int zt_gbaseed_newmodel() { return onbase<zt_baseed_newmodel>(__LINE__); }

// The index comes from the script, so a script can name a model directly or pass kAsk to let the
// user pick.
int zt_gbaseed_deletemodel() { return onindex<zt_baseed_deletemodel>(__LINE__); }
int zt_gbaseed_modelproperty() { return onindex<zt_baseed_modelproperty>(__LINE__); }
int zt_gbaseed_insertskin() { return onindex<zt_baseed_insertskin>(__LINE__); }
int zt_gbaseed_insertskinlod() { return onindex<zt_baseed_insertskinlod>(__LINE__); }
int zt_gbaseed_deleteskin() { return onindex<zt_baseed_deleteskin>(__LINE__); }
int zt_gbaseed_deleteskinlod() { return onindex<zt_baseed_deleteskinlod>(__LINE__); }
int zt_gbaseed_insertmodelanim() { return onindex<zt_baseed_insertmodelanim>(__LINE__); }
int zt_gbaseed_replacemodelanim() { return onindex<zt_baseed_replacemodelanim>(__LINE__); }
int zt_gbaseed_deletemodelanim() { return onindex<zt_baseed_deletemodelanim>(__LINE__); }
int zt_gbaseed_renamemodelanim() { return onindex<zt_baseed_renamemodelanim>(__LINE__); }
int zt_gbaseed_weldmodelobject() { return onindex<zt_baseed_weldmodelobject>(__LINE__); }
int zt_gbaseed_unweldmodelobject() { return onindex<zt_baseed_unweldmodelobject>(__LINE__); }
int zt_gbaseed_insertgroupanim() { return onindex<zt_baseed_insertgroupanim>(__LINE__); }
int zt_gbaseed_deletegroupanim() { return onindex<zt_baseed_deletegroupanim>(__LINE__); }

int zt_gbaseed_loadmodel() { return onfile<zt_baseed_loadmodel>(__LINE__); }

int zt_gbaseed_savemodel() { return onindexfile<zt_baseed_savemodel>(__LINE__); }

// Written out because it takes two indices and a file name, a combination the shared binding
// helpers used here don't cover. Without a base it returns 0, whereas an export that doesn't
// happen returns -1.
int zt_gbaseed_exportmodel()
{
    zt_tbase* base = basearg(__LINE__);
    if (base == nullptr)
        return 0;
    // The string argument is a temporary that lives until the end of this whole expression, so its
    // text stays valid during the export.
    return zt_baseed_exportmodel(base, zt_vek_argumentint(1), zt_vek_argumentint(2), zt_tvekstringargument(3).text);
}

// Reads the model and animation indices from script arguments 1 and 2. The command has no result,
// so the script gets 0 in every case.
int zt_gbaseed_modelanimproperty()
{
    if (zt_tbase* base = basearg(__LINE__))
        zt_baseed_modelanimproperty(base, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gbaseed_printstatus() { return onbase<zt_baseed_printstatus>(__LINE__); }
