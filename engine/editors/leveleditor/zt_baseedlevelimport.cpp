// The reader of the level text: every block updates the base's object of its name, or a new one,
// so that the text can be read onto a base that already holds the objects; nothing is deleted.
// One object of each kind can be open at a time; a line goes to the first kind, in the writer's
// order, whose begin keyword it is or that has an open object, so that while an object is open
// the begin lines of the later kinds are ignored.
#include <cstdint>

#include "engine/core/zt_str.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"

namespace {
// The longest line is a property key: the keyword and eight arguments, name, value, control, id
// and four colour values, make nine. A line with more arguments loses those past the eighth.
constexpr int kFields = 9;
// A bitmap that the base lacks is created with this width and height and the bit depth below,
// since the text holds a bitmap's settings but not its size or picture.
constexpr int kPictureSize = 256;
constexpr int kPictureBits = 16;
// Key indices a text may name: a path grows to the index it names, so the index is bounded.
constexpr int32_t kMaxPathKeys = 65536;

// One line split into its keyword and arguments; an argument that cannot be read is empty.
struct tline
{
    // Field 0 is the keyword and field 1 the first argument, so the numbers passed to text, dec
    // and number count from 1 for arguments.
    char field[kFields][512];

    bool is(const char* keyword) const { return zt_str_cmpcase(field[0], keyword) == 0; }
    const char* text(int n) const { return field[n]; }
    int dec(int n) const { return zt_str_dectoint(field[n]); }
    float number(int n) const { return zt_str_dectofloat(field[n]); }
};

// Fills every slot on each call, clearing those the line does not have, so nothing is left over
// from the line before when the same tline is used again. The answer is false for a line without a
// keyword, such as the empty lines between objects.
bool split(const char* text, tline& line)
{
    for (int n = 0; n < kFields; n++)
        if (zt_vek_getfield(line.field[n], text, n) < 0)
            zt_str_clear(line.field[n]);
    return line.field[0][0] != 0;
}

// The open object of every kind and the open property field.
struct tstate
{
    // The base being read into; set once by the import and the same for all lines.
    zt_tbase* base;
    zt_tmodel* model = nullptr;
    zt_tactor* actor = nullptr;
    zt_tlight* light = nullptr;
    // Shadows are addressed by index, so -1 stands for none open where the other kinds use null.
    int32_t shadow = -1;
    zt_tmaterial3d* bitmap = nullptr;
    zt_tpath* path = nullptr;
    zt_tpathfind* graph = nullptr;
    // The node that nodeid, nodepos and noderadius lines apply to; -1 until a node line has chosen
    // one in the open graph.
    int32_t node = -1;
    zt_teventbox* box = nullptr;
    // Shared by the models, actors, lights and event boxes. It points to the property field now
    // being filled, which belongs to the object and is not freed here.
    zt_tfield* field = nullptr;
};

// The key line: the key named by field 1, inserted when missing, takes the value, control, id
// and colour.
void setkey(zt_tfield* field, const tline& l)
{
    int index = zt_field_getkeyindex(field, l.text(1));
    // A new key is inserted with an empty value and control, and the setters below then fill it
    // exactly as they would an existing key.
    if (index < 0)
        index = zt_field_insertkey(field, l.text(1), "", "");
    // Still negative when the insertion failed; the line is then dropped instead of being written
    // to a wrong index.
    if (index < 0)
        return;
    zt_field_setindexedkeyvalue(field, index, l.text(2));
    zt_field_setindexedkeycontrol(field, index, l.text(3));
    zt_field_setindexedkeyid(field, index, l.dec(4));
    zt_field_setindexedkeycolor(field, index, l.dec(5), l.dec(6), l.dec(7), l.dec(8));
}

// The property field lines of a kind; true when the line was one of them. closing tells whether
// the kind's end line may close the object: not while its property field is open.
template <typename Get, typename Set>
bool fieldline(tstate& s, const tline& l, const char* kind, Get get, Set set)
{
    char begin[64] = "begin";
    zt_str_append(begin, kind);
    zt_str_append(begin, "field");
    char end[64] = "end";
    zt_str_append(end, kind);
    zt_str_append(end, "field");
    if (l.is(begin)) {
        // An existing field is filled further, so reading a text a second time updates its keys.
        // Only an object without a field gets a new one.
        s.field = get();
        if (s.field == nullptr) {
            // The name and keys are written through this pointer after it has been handed to the
            // object, so set must keep the pointer itself and not a copy of the field.
            s.field = zt_field_new();
            set(s.field);
        }
        zt_field_setname(s.field, l.text(1));
    } else if (l.is(end)) {
        // Only the pointer is let go; the field stays with its object. From here on the kind's end
        // line can close the object again.
        s.field = nullptr;
    } else if (l.is("field")) {
        // A key line outside a property field has nothing to go to. It is still reported as
        // handled, so the caller does not compare it with its own keywords.
        if (s.field != nullptr)
            setkey(s.field, l);
    } else {
        return false;
    }
    return true;
}

// Applies one line to the open model. Keywords not listed here are ignored.
void modelline(tstate& s, const tline& l)
{
    zt_tmodel* m = s.model;
    if (fieldline(
            s, l, "model", [&] { return zt_model_getfield(m); }, [&](zt_tfield* f) { zt_model_setfield(m, f); }))
        return;
    // The name line can rename: beginmodel("a") followed by name("b") finds or makes a and then
    // calls it b. In a text straight from the export both are the same. The end line counts only
    // once the property field is closed.
    if (l.is("name"))
        zt_model_setname(m, l.text(1));
    else if (l.is("dynamiclighttype"))
        zt_model_setdynamiclighttype(m, l.dec(1));
    else if (l.is("flagmirrorcolcylinder"))
        l.dec(1) != 0 ? zt_model_setflagmirrorcolcylinder(m) : zt_model_unsetflagmirrorcolcylinder(m);
    else if (l.is("flagdynamiccollision"))
        l.dec(1) != 0 ? zt_model_setflagdynamiccollision(m) : zt_model_unsetflagdynamiccollision(m);
    else if (l.is("mass"))
        zt_model_setmass(m, l.dec(1));
    else if (l.is("colcylinder"))
        zt_model_setcolcylinder(m, l.number(1), l.number(2));
    else if (l.is("endmodel") && s.field == nullptr)
        s.model = nullptr;
}

// Works like modelline, property field first. The position and angles set here replace the zeros
// with which openactor makes a new actor.
void actorline(tstate& s, const tline& l)
{
    zt_tactor* a = s.actor;
    if (fieldline(
            s, l, "actor", [&] { return zt_actor_getfield(a); }, [&](zt_tfield* f) { zt_actor_setfield(a, f); }))
        return;
    // modelname is the one line here that needs the base as well as the actor. It also replaces
    // the model that openactor gave a new actor merely in order to make it.
    if (l.is("name"))
        zt_actor_setname(a, l.text(1));
    else if (l.is("modelname"))
        zt_actor_setmodelname(s.base, a, l.text(1));
    else if (l.is("classname"))
        zt_actor_setclassname(a, l.text(1));
    else if (l.is("firstpos"))
        zt_actor_setfirstpos(a, l.number(1), l.number(2), l.number(3));
    else if (l.is("firstang"))
        zt_actor_setfirstang(a, l.dec(1), l.dec(2), l.dec(3));
    else if (l.is("endactor") && s.field == nullptr)
        s.actor = nullptr;
}

void lightline(tstate& s, const tline& l)
{
    zt_tlight* t = s.light;
    if (fieldline(
            s, l, "light", [&] { return zt_light_getfield(t); }, [&](zt_tfield* f) { zt_light_setfield(t, f); }))
        return;
    // Worked out for every line but used only by the four switches. Each of them has a call for
    // both states, so a 0 in the text turns off what the light had on.
    const bool on = l.dec(1) != 0;
    if (l.is("name"))
        zt_light_setname(t, l.text(1));
    else if (l.is("enabled"))
        on ? zt_light_enable(t) : zt_light_disable(t);
    else if (l.is("projecttoworld"))
        on ? zt_light_setworld(t) : zt_light_unsetworld(t);
    else if (l.is("projecttoactor"))
        on ? zt_light_setactor(t) : zt_light_unsetactor(t);
    else if (l.is("projectshadow"))
        on ? zt_light_setshadow(t) : zt_light_unsetshadow(t);
    else if (l.is("firstpos"))
        zt_light_setfirstpos(t, l.number(1), l.number(2), l.number(3));
    else if (l.is("radius"))
        zt_light_setradius(t, l.number(1));
    else if (l.is("color"))
        zt_light_setcolor(t, l.dec(1), l.dec(2), l.dec(3));
    else if (l.is("endlight") && s.field == nullptr)
        s.light = nullptr;
}

// Applies one line to the open shadow, addressed by its index in the base. Shadows have no
// property field, so endshadow closes without a further condition.
void shadowline(tstate& s, const tline& l)
{
    zt_tbase* b = s.base;
    const int32_t i = s.shadow;
    if (l.is("target"))
        zt_base_setshadowname(b, i, l.text(1), l.text(2));
    else if (l.is("material"))
        zt_base_setshadowmaterialname(b, i, l.text(1));
    else if (l.is("render"))
        zt_base_setshadowrender(b, i, l.dec(1));
    else if (l.is("pos"))
        zt_base_setshadowpos(b, i, l.number(1), l.number(2), l.number(3));
    else if (l.is("ang"))
        zt_base_setshadowang(b, i, l.dec(1), l.dec(2), l.dec(3));
    else if (l.is("color"))
        zt_base_setshadowcolor(b, i, l.dec(1), l.dec(2), l.dec(3), l.dec(4));
    else if (l.is("endshadow"))
        s.shadow = -1;
}

// Applies one line to the material of the open bitmap. The name belongs to the bitmap behind the
// material, so that line goes through zt_material3d_getbitmap.
void bitmapline(tstate& s, const tline& l)
{
    zt_tmaterial3d* m = s.bitmap;
    const bool on = l.dec(1) != 0;
    // An animation type is only ever switched on here. A line with 0 matches no branch and changes
    // nothing, which is enough because openbitmap has already disabled the animation. A type added
    // to the text needs no off branch for the same reason.
    if (l.is("name"))
        zt_bitmap_setname(zt_material3d_getbitmap(m), l.text(1));
    else if (l.is("animationtypeblock") && on)
        zt_material3d_setanimationtypeblock(m);
    else if (l.is("animationtypescroll") && on)
        zt_material3d_setanimationtypescroll(m);
    else if (l.is("animationtypewave") && on)
        zt_material3d_setanimationtypewave(m);
    else if (l.is("animationtypetexture") && on)
        zt_material3d_setanimationtypetexture(m);
    else if (l.is("animationspeed"))
        zt_material3d_setanimationspeed(m, l.dec(1));
    else if (l.is("animationsize"))
        zt_material3d_setanimationsize(m, l.dec(1), l.dec(2));
    else if (l.is("mipmap"))
        zt_material3d_setmipmap(m, l.dec(1));
    else if (l.is("filtering"))
        zt_material3d_setfiltering(m, l.dec(1));
    else if (l.is("compression"))
        zt_material3d_setcompression(m, l.dec(1));
    else if (l.is("dynamic"))
        zt_material3d_setdynamic(m, l.dec(1));
    else if (l.is("endbitmap"))
        s.bitmap = nullptr;
}

// Keys are appended until key index exists; an index no path may hold is ignored.
void pathkey(zt_tpath* p, const tline& l)
{
    // The index is checked before the loop below, which would otherwise add keys up to whatever
    // number the text names. The highest index accepted is 65535.
    const int32_t index = l.dec(1);
    if (index < 0 || index >= kMaxPathKeys)
        return;
    // With two keys present and index 4, keys 2, 3 and 4 are added and then key 4 is set. Keys 2
    // and 3 keep what the insertion gave them unless lines of their own follow. Keys beyond those
    // in the text are not removed.
    while (zt_path_getnbkey(p) <= index)
        zt_path_insertkey(p, zt_path_getnbkey(p));
    zt_path_setkey(p, index, l.number(2), l.number(3), l.number(4), l.dec(5), l.dec(6), l.dec(7));
}

// Applies one line to the open path. A path has no property field, so endpath closes it at once.
void pathline(tstate& s, const tline& l)
{
    if (l.is("name"))
        zt_path_setname(s.path, l.text(1));
    else if (l.is("animationspeed"))
        zt_path_setanimationspeed(s.path, static_cast<uint32_t>(l.dec(1)));
    else if (l.is("key"))
        pathkey(s.path, l);
    else if (l.is("endpath"))
        s.path = nullptr;
}

void pathfindline(tstate& s, const tline& l)
{
    zt_tpathfind* g = s.graph;
    if (l.is("name")) {
        zt_pathfind_setname(g, l.text(1));
    } else if (l.is("node")) {
        // A node is matched by name, so an existing node is updated in place. The lines after this
        // one apply to it until the next node line.
        s.node = zt_pathfind_getnamednode(g, l.text(1));
        // The insertion takes no name, so the new node is found as the last one and named
        // afterwards. Without the name, the nodelink lines further on could not find it.
        if (s.node < 0) {
            zt_pathfind_insertnode(g);
            s.node = zt_pathfind_getnbnode(g) - 1;
            zt_pathfind_setnodename(g, s.node, l.text(1));
        }
    } else if (l.is("nodeid") && s.node >= 0) {
        zt_pathfind_setnodeid(g, s.node, l.dec(1));
    } else if (l.is("nodepos") && s.node >= 0) {
        zt_pathfind_setnodepos(g, s.node, l.number(1), l.number(2), l.number(3));
    } else if (l.is("noderadius") && s.node >= 0) {
        zt_pathfind_setnoderadius(g, s.node, l.number(1));
    } else if (l.is("nodelink")) {
        // A link names both of its ends and does not depend on the current node, but both nodes
        // must have been read or already exist.
        const int32_t from = zt_pathfind_getnamednode(g, l.text(1));
        const int32_t to = zt_pathfind_getnamednode(g, l.text(2));
        // A link to an unknown name is skipped and no node is made for it.
        if (from >= 0 && to >= 0)
            zt_pathfind_linknode(g, from, to, l.number(3));
    } else if (l.is("endpathfind")) {
        // The ways are built once, at the end, when all nodes and links of the block are in place.
        // A block without its endpathfind line does not get this step.
        zt_pathfind_buildway(g);
        s.graph = nullptr;
        s.node = -1;
    }
}

// Applies one line to the open event box, the property field's lines first. The enabled value
// stands in quotes in the text but is read as a number like the other flags.
void eventboxline(tstate& s, const tline& l)
{
    zt_teventbox* e = s.box;
    if (fieldline(
            s, l, "eventbox", [&] { return zt_eventbox_getfield(e); },
            [&](zt_tfield* f) { zt_eventbox_setfield(e, f); }))
        return;
    if (l.is("name"))
        zt_eventbox_setname(e, l.text(1));
    else if (l.is("enabled"))
        l.dec(1) != 0 ? zt_eventbox_enable(e) : zt_eventbox_disable(e);
    else if (l.is("firstpos"))
        zt_eventbox_setfirstpos(e, l.number(1), l.number(2), l.number(3));
    else if (l.is("type"))
        zt_eventbox_settype(e, l.dec(1));
    else if (l.is("radius"))
        zt_eventbox_setradius(e, l.number(1));
    else if (l.is("size"))
        zt_eventbox_setsize(e, l.number(1), l.number(2), l.number(3));
    else if (l.is("angle"))
        zt_eventbox_setang(e, l.dec(1), l.dec(2), l.dec(3));
    else if (l.is("collisionid"))
        zt_eventbox_setcollisionid(e, l.dec(1));
    else if (l.is("endeventbox") && s.field == nullptr)
        s.box = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The begin lines: the object of that name, else a new one.

zt_tmodel* openmodel(zt_tbase* b, const char* name)
{
    if (zt_base_getnamedmodel(b, name) == nullptr)
        zt_base_insertmodel(b, name);
    return zt_base_getnamedmodel(b, name);
}

// A new actor stands on the first model; without a model none can be made.
zt_tactor* openactor(zt_tbase* b, const char* name)
{
    if (zt_tactor* actor = zt_base_getnamedactor(b, name))
        return actor;
    // With null no actor is open, so the lines of the block reach no actor. The writer puts the
    // models first, so a text with both kinds does not normally come to this.
    if (zt_base_getnbmodel(b) == 0)
        return nullptr;
    // The new actor starts with zeros for the remaining arguments; the block's own lines then set
    // its model, class, position and angles.
    zt_base_insertactor(b, name, 0, 0, 0, 0, 0, 0, 0);
    // Taken as the last actor of the base, so this relies on the insertion appending.
    return zt_base_getindexedactor(b, zt_base_getnbactor(b) - 1);
}

// An existing light keeps whatever the block does not mention. A new one is inserted and then
// taken from the end of the list.
zt_tlight* openlight(zt_tbase* b, const char* name)
{
    if (zt_tlight* light = zt_base_getnamedlight(b, name))
        return light;
    zt_base_insertlight(b, name);
    return zt_base_getindexedlight(b, zt_base_getnblight(b) - 1);
}

// Finds the shadow by its pair of names, or inserts one and answers the last index. If the
// insertion adds nothing to a base without shadows, 0 - 1 gives -1, which readline takes as none
// open.
int32_t openshadow(zt_tbase* b, const char* sector, const char* object)
{
    const int32_t index = zt_base_getshadowindex(b, sector, object);
    if (index >= 0)
        return index;
    zt_base_insertshadow(b, sector, object);
    return zt_base_getnbshadow(b) - 1;
}

zt_tmaterial3d* openbitmap(zt_tbase* b, const char* name)
{
    // The bitmap is inserted first and its material is then asked for by name, since the settings
    // in the text belong to the material.
    if (zt_base_getnamedbitmapmaterial3d(b, name) == nullptr)
        zt_base_insertbitmap(b, zt_bitmap_create(name, kPictureSize, kPictureSize, kPictureBits));
    zt_tmaterial3d* material = zt_base_getnamedbitmapmaterial3d(b, name);
    // Clears the animation types already set, because the lines that follow can only switch types
    // on. Without this a type that the text gives as 0 would remain on in an existing bitmap.
    if (material != nullptr)
        zt_material3d_disableanimation(material);
    return material;
}

zt_tpath* openpath(zt_tbase* b, const char* name)
{
    if (zt_tpath* path = zt_base_getnamedpath(b, name))
        return path;
    zt_tpath* path = zt_path_new();
    // The path must have its name before it is inserted, as it is fetched from the base by that
    // name just below.
    zt_path_setname(path, name);
    zt_base_insertpath(b, path);
    return zt_base_getnamedpath(b, name);
}

// Finds the graph by name or makes one. The nodes of an existing graph stay, so node lines can
// update them.
zt_tpathfind* openpathfind(zt_tbase* b, const char* name)
{
    zt_tpathfind* graph = zt_base_getnamedpathfind(b, name);
    if (graph == nullptr) {
        graph = zt_pathfind_new();
        zt_pathfind_setname(graph, name);
        zt_base_insertpathfind(b, graph);
        graph = zt_base_getnamedpathfind(b, name);
    }
    // The links are taken away so that those in the text replace the old ones; otherwise a link
    // missing from the text would survive the import.
    if (graph != nullptr)
        zt_pathfind_unlinkall(graph);
    return graph;
}

zt_teventbox* openeventbox(zt_tbase* b, const char* name)
{
    if (zt_teventbox* box = zt_base_getnamedeventbox(b, name))
        return box;
    zt_teventbox* box = zt_eventbox_new();
    // Named before the insertion, since the lookup that follows goes by name.
    zt_eventbox_setname(box, name);
    zt_base_inserteventbox(b, box);
    return zt_base_getnamedeventbox(b, name);
}

// The line goes to the first kind whose begin line it is or that has an open object.
void readline(tstate& s, const tline& l)
{
    zt_tbase* b = s.base;
    if (l.is("beginmodel")) {
        s.model = openmodel(b, l.text(1));
    } else if (s.model != nullptr) {
        modelline(s, l);
    } else if (l.is("beginactor")) {
        s.actor = openactor(b, l.text(1));
    } else if (s.actor != nullptr) {
        actorline(s, l);
    } else if (l.is("beginlight")) {
        s.light = openlight(b, l.text(1));
    } else if (s.light != nullptr) {
        lightline(s, l);
    } else if (l.is("beginshadow")) {
        s.shadow = openshadow(b, l.text(1), l.text(2));
    } else if (s.shadow >= 0) {
        shadowline(s, l);
    } else if (l.is("beginbitmap")) {
        s.bitmap = openbitmap(b, l.text(1));
    } else if (s.bitmap != nullptr) {
        bitmapline(s, l);
    } else if (l.is("beginpath")) {
        s.path = openpath(b, l.text(1));
    } else if (s.path != nullptr) {
        pathline(s, l);
    } else if (l.is("beginpathfind")) {
        s.graph = openpathfind(b, l.text(1));
        // The current node is an index into a graph and means nothing in another one, so it is
        // cleared whenever a graph is opened.
        s.node = -1;
    } else if (s.graph != nullptr) {
        pathfindline(s, l);
    } else if (l.is("begineventbox")) {
        s.box = openeventbox(b, l.text(1));
    } else if (s.box != nullptr) {
        eventboxline(s, l);
    }
}

} // namespace

// Reads the level text of the open base line by line into that base; without a base nothing
// happens. The text is looked for under the base's name, so the base has to be open and named
// before its text can be read.
void zt_baseed_importlevel()
{
    zt_tbase* base = ptr_tbaseed.base;
    if (base == nullptr)
        return;
    char name[512];
    zt_str_copy(name, zt_base_getname(base));
    zt_str_append(name, ".cfg");
    zt_ttexteditor* document = zt_winbox_texteditorloadtxt(name);
    // Kept for the whole loop, since a block runs over many lines and the open object must be
    // remembered between them. An object still open at the end of the text keeps what was already
    // set on it.
    tstate state{base};
    tline line;
    for (int i = 0; i < zt_winbox_texteditorgetnbline(document); i++) {
        char* text = nullptr;
        int color = 0;
        int bitmap = 0;
        zt_winbox_texteditorgetline(document, &text, &color, &bitmap, i);
        // Lines without text or without a keyword are skipped, so the empty lines the writer puts
        // between objects never reach readline.
        if (text != nullptr && split(text, line))
            readline(state, line);
    }
    zt_winbox_texteditorfree(document);
}
