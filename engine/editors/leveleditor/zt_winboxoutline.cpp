/*
 * Builds the pick tree by walking three sources in turn: the lines of an open script, the modules,
 * field templates and graphs of the project, and the contents of the open base. A single outline
 * object goes by reference through the group builders; it holds the tree and the running node id,
 * so the order of the calls fixes both the display order and the ids. A group node is added before
 * its names because they need its id as parent. Nothing is kept between calls, so a changed
 * document or base needs a new tree.
 */
#include "engine/editors/leveleditor/zt_winboxoutline.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_world3d.hpp"

#include <initializer_list>

namespace {
// A function declaration's parameter names are its fields 4, 6, 8, ...; none beyond this one.
constexpr int kLastField = 514;

// The tree being built and the id of the next node.
struct outline
{
    // Created by the entry point at the end and handed to its caller; the builders only add to it.
    zt_twinboxtree* tree;
    // Counts over the whole tree, not per group, so an id names one node even where two nodes show
    // the same text.
    int next = 0;

    // Adds a node under parent (-1 for a group) and answers its id.
    int add(const char* text, int parent)
    {
        // The first group gets id 0 under parent -1, and its first name gets id 1 under parent 0.
        const int id = next++;
        zt_winbox_addtreeselect(tree, id, text, parent);
        return id;
    }
};

// Compares the whole first field of a line, so a longer word that merely begins with a keyword is
// no match.
bool iskeyword(const char* word, std::initializer_list<const char*> keywords)
{
    for (const char* k : keywords)
        if (zt_str_cmpcase(word, k) == 0)
            return true;
    return false;
}

// The function's name, then its parameter names in parentheses: add(a,b).
void functiontext(char* out, const char* line)
{
    // The text is appended to the name already in out. A declaration without parameters ends as
    // "add()", because the loop stops at the first missing field, here field 4.
    char field[512];
    zt_str_append(out, "(");
    for (int f = 4; f <= kLastField && zt_vek_getfield(field, line, f) != -1; f += 2) {
        // Field 4 holds the first parameter name, so the comma goes before every later one.
        if (f > 4)
            zt_str_append(out, ",");
        zt_str_append(out, field);
    }
    zt_str_append(out, ")");
}

// One group of the document: a node for each line that begins with one of the keywords and has
// the name field.
void documentgroup(outline& o, zt_ttexteditor* document, const char* group, std::initializer_list<const char*> keywords,
                   int namefield, bool function)
{
    // Added before the scan, so a group with no matching line still shows as an empty heading.
    const int parent = o.add(group, -1);
    for (int i = 0; i < zt_winbox_texteditorgetnbline(document); i++) {
        char* line = nullptr;
        int colour, bitmap;
        zt_winbox_texteditorgetline(document, &line, &colour, &bitmap, i);
        char word[512], name[512];
        // The order of the tests matters: word is filled by the first field lookup before it is
        // compared, and name is valid only when the last lookup succeeds.
        if (line == nullptr || zt_vek_getfield(word, line, 0) == -1 || !iskeyword(word, keywords) ||
            zt_vek_getfield(name, line, namefield) == -1)
            continue;
        if (function)
            functiontext(name, line);
        o.add(name, parent);
    }
}

// Each group scans the whole document again, which gathers declarations by kind even when the
// source mixes them. The name is field 1 of a constant or variable line and field 2 of a function
// line.
void documentgroups(outline& o, zt_ttexteditor* document)
{
    documentgroup(o, document, "Document const", {"const", "define", "enum"}, 1, false);
    documentgroup(o, document, "Document variable", {"dim"}, 1, false);
    documentgroup(o, document, "Document function", {"declarefunction", "declareexternfunction", "declarevekfunction"},
                  2, true);
}

void projectgroups(outline& o)
{
    int parent = o.add("Project basic", -1);
    for (int i = 0; i < zt_baseed_getnbbasic(); i++)
        o.add(zt_winbox_texteditorgetname(zt_baseed_getindexedbasic(i)), parent);
    parent = o.add("Project field", -1);
    for (int i = 0; i < zt_baseed_getnbfield(); i++) {
        // A template without this key has no name to show and is left out, so a node's place in
        // the group need not be the template's index.
        const char* name = zt_field_getnamedkeyvalue(zt_baseed_getindexedfield(i), "baseed_field");
        if (name != nullptr)
            o.add(name, parent);
    }
    parent = o.add("Project grapheditor", -1);
    for (int i = 0; i < zt_baseed_getnbgrapheditor(); i++)
        o.add(zt_grapheditor_getname(zt_baseed_getindexedgrapheditor(i)), parent);
}

// A group of names: the base's count and the name of the element at an index.
template <typename Count, typename Name>
void basegroup(outline& o, zt_tbase* base, const char* group, Count count, Name name)
{
    // Count and name are template parameters, so a plain base function and a lambda both fit.
    const int parent = o.add(group, -1);
    for (int i = 0; i < count(base); i++)
        o.add(name(base, i), parent);
}

void modelgroup(outline& o, zt_tbase* base)
{
    const int parent = o.add("Base model", -1);
    for (int i = 0; i < zt_base_getnbmodel(base); i++) {
        zt_tmodel* model = zt_base_getindexedmodel(base, i);
        o.add(zt_model_getname(model), parent);
        // Every model gets this node, even without animations. With the group at id p, a first
        // model with two animations takes p+1, this node p+2, the animations p+3 and p+4, and the
        // next model p+5.
        const int anims = o.add("Base groupanim", parent);
        for (int a = 0; a < zt_model_getnbgroupanim(model); a++)
            o.add(zt_model_getgroupanimname(model, a), anims);
    }
}

void shadowgroup(outline& o, zt_tbase* base)
{
    const int parent = o.add("Base shadow", -1);
    for (int i = 0; i < zt_base_getnbshadow(base); i++) {
        char sector[512], object[512];
        zt_base_getshadowname(base, i, sector, object);
        // The shown name is put together in the sector buffer, as "sector:object".
        zt_str_append(sector, ":");
        zt_str_append(sector, object);
        o.add(sector, parent);
    }
}

// Each call adds a fresh group with ids of its own.
void pathfindgroup(outline& o, zt_tbase* base)
{
    basegroup(o, base, "Base pathfind", zt_base_getnbpathfind,
              [](zt_tbase* b, int i) { return zt_pathfind_getname(zt_base_getindexedpathfind(b, i)); });
}

void materialgroup(outline& o, zt_tworld3d* world)
{
    const int parent = o.add("Base material", -1);
    for (int i = 0; i < zt_world3d_getnbmaterial3d(world); i++) {
        // A material without a picture is skipped, and a picture used by two materials is listed
        // twice, so a position here is not a material index.
        zt_tbitmap* picture = zt_material3d_getbitmap(zt_world3d_getindexedmaterial3d(world, i));
        if (picture != nullptr)
            o.add(zt_bitmap_getname(picture), parent);
    }
}

void worldgroup(outline& o, zt_tworld3d* world)
{
    const int parent = o.add("Base world", -1);
    for (int i = 0; i < zt_world3d_getnbsector(world); i++) {
        zt_tscn3d* scene = zt_world3d_getsectorscn3d(zt_world3d_getindexedsector(world, i));
        // The sector appears under its scene's name, and this id becomes the parent of the scene's
        // objects.
        const int sector = o.add(zt_scn3d_getname(scene), parent);
        for (int k = 0; k < zt_scn3d_getnbobj3d(scene); k++)
            o.add(zt_obj3d_getname(zt_scn3d_getindexedobj3d(scene, k)), sector);
    }
}

// The path-finding graphs are listed twice, after the shadows and after the paths, as the
// editors have always shown them.
void basegroups(outline& o, zt_tbase* base)
{
    basegroup(o, base, "Base actor", zt_base_getnbactor,
              [](zt_tbase* b, int i) { return zt_actor_getname(zt_base_getindexedactor(b, i)); });
    modelgroup(o, base);
    basegroup(o, base, "Base light", zt_base_getnblight,
              [](zt_tbase* b, int i) { return zt_light_getname(zt_base_getindexedlight(b, i)); });
    shadowgroup(o, base);
    pathfindgroup(o, base);
    basegroup(o, base, "Base bitmap", zt_base_getnbbitmap,
              [](zt_tbase* b, int i) { return zt_bitmap_getname(zt_base_getindexedbitmap(b, i)); });
    basegroup(o, base, "Base eventbox", zt_base_getnbeventbox,
              [](zt_tbase* b, int i) { return zt_eventbox_getname(zt_base_getindexedeventbox(b, i)); });
    basegroup(o, base, "Base path", zt_base_getnbpath,
              [](zt_tbase* b, int i) { return zt_path_getname(zt_base_getindexedpath(b, i)); });
    pathfindgroup(o, base);
    materialgroup(o, zt_base_getworld3d(base));
    worldgroup(o, zt_base_getworld3d(base));
}
} // namespace

zt_twinboxtree* zt_winbox_texteditorcreatetreeselect(zt_ttexteditor* document)
{
    outline o{zt_winbox_createtreeselect()};
    if (o.tree == nullptr)
        return nullptr;
    // Without a document its three groups are missing altogether, and "Project basic" takes id 0.
    if (document != nullptr)
        documentgroups(o, document);
    projectgroups(o);
    if (zt_baseed_getptrbase() != nullptr)
        basegroups(o, zt_baseed_getptrbase());
    return o.tree;
}
