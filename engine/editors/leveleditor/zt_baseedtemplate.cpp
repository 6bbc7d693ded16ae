// The project's field templates and graphs. A template is a property field named by its key
// "baseed_field"; an actor's property field refers to the templates whose name its own
// "baseed_field" value carries. The editor copies templates onto actors, brings the actors'
// fields in line with them and takes a template back from an actor. Graphs are listed by name
// and edited in the graph editor.
#include "engine/core/zt_array.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_baseedassetwork.hpp"
#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/editors/leveleditor/zt_winboxoutline.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winboxfield.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/script/zt_vekbind.hpp"

using namespace zt_baseedbind;

namespace {

constexpr const char kFile[] = "zt_baseedtemplate.cpp";
// Null handles are reported under the editor's module name.
constexpr const char kNameKey[] = "baseed_field";
constexpr const char kNoName[] = "No name";

zt_tfield* templateat(int32_t index) { return zt_baseed_getindexedfield(index); }

const char* templatename(zt_tfield* field)
{
    const char* name = zt_field_getnamedkeyvalue(field, kNameKey);
    return name != nullptr ? name : kNoName;
}

// True when the actor's field names the template; a field or a template without the key
// refers to nothing.
bool refers(zt_tfield* field, zt_tfield* model)
{
    const char* own = zt_field_getnamedkeyvalue(field, kNameKey);
    const char* name = zt_field_getnamedkeyvalue(model, kNameKey);
    return own != nullptr && name != nullptr && zt_str_cmpcase(own, name) == 0;
}

// The template list under title, one line per template after an optional first line; the
// chosen line, or -1.
int32_t selecttemplate(const char* title, const char* first = nullptr)
{
    if (first != nullptr)
        zt_winbox_addselect(0, first, 0);
    for (int32_t i = 0; i < zt_baseed_getnbfield(); i++)
        zt_winbox_addselect(0, templatename(templateat(i)), 0);
    return zt_baseedasset_select(title, zt_baseed_getnbfield() + (first != nullptr ? 1 : 0));
}

void appendtemplate(zt_tfield* field)
{
    auto** cell = zt_array_insertcell(&ptr_tbaseed.nbfield, &ptr_tbaseed.fields, ptr_tbaseed.nbfield, kFile, __LINE__);
    if (cell != nullptr)
        *cell = field;
}

// The base's actors after a first line; an actor whose field refers to model is marked " (*)".
// The chosen line (0 the first one), or -1.
int32_t selectactor(zt_tbase* base, const char* title, const char* first, zt_tfield* model)
{
    const int32_t count = zt_base_getnbactor(base);
    if (first != nullptr)
        zt_winbox_addselect(0, first, 0);
    for (int32_t i = 0; i < count; i++) {
        zt_tactor* actor = zt_base_getindexedactor(base, i);
        char line[ZT_STR_SIZE];
        zt_str_copy(line, zt_actor_getname(actor));
        if (refers(zt_actor_getfield(actor), model))
            zt_str_append(line, " (*)");
        zt_winbox_addselect(0, line, 0);
    }
    return zt_baseedasset_select(title, count + (first != nullptr ? 1 : 0));
}

// Key i of the template onto the actor's field. A key whose id has bit 0 clear overwrites the
// field's key of that name, when there is one; one whose bit 0 is set is added only when the
// field lacks it.
void mergekey(zt_tfield* field, zt_tfield* model, int32_t i)
{
    const char* name = zt_field_getindexedkeyname(model, i);
    const int32_t id = zt_field_getindexedkeyid(model, i);
    int32_t at = zt_field_getkeyindex(field, name);
    if ((id & 1) == 0 && at >= 0)
        zt_field_renamekey(field, at, name, zt_field_getindexedkeyvalue(model, i),
                           zt_field_getindexedkeycontrol(model, i));
    else if ((id & 1) != 0 && at < 0)
        at = zt_field_insertkey(field, name, zt_field_getindexedkeyvalue(model, i),
                                zt_field_getindexedkeycontrol(model, i));
    else
        return;
    zt_field_setindexedkeyid(field, at, id);
}

void merge(zt_tfield* field, zt_tfield* model)
{
    for (int32_t i = 0; i < zt_field_getnbkey(model); i++)
        mergekey(field, model, i);
}

// The template onto one actor: a copy of it when the actor has no field, else merged.
void copyto(zt_tactor* actor, zt_tfield* model)
{
    zt_tfield* field = zt_actor_getfield(actor);
    if (field == nullptr)
        zt_actor_setfield(actor, zt_field_copy(model));
    else
        merge(field, model);
}

// The template merged into every actor of the base that refers to it.
void mergereferring(zt_tbase* base, zt_tfield* model)
{
    for (int32_t i = 0; i < zt_base_getnbactor(base); i++) {
        zt_tfield* field = zt_actor_getfield(zt_base_getindexedactor(base, i));
        if (refers(field, model))
            merge(field, model);
    }
}

// The first key of the field from position from on with that name, or -1.
int32_t keyfrom(zt_tfield* field, int32_t from, const char* name)
{
    for (int32_t j = from; j < zt_field_getnbkey(field); j++)
        if (zt_str_cmpcase(zt_field_getindexedkeyname(field, j), name) == 0)
            return j;
    return -1;
}

// The field takes the template's keys in the template's order and with its controls; a key the
// field has keeps its value (it is moved into place, so a key that stood earlier than its
// template position keeps it too), a missing key comes with the template's value, and keys the
// template lacks go.
void align(zt_tfield* field, zt_tfield* model)
{
    const int32_t n = zt_field_getnbkey(model);
    for (int32_t i = 0; i < n; i++) {
        const char* name = zt_field_getindexedkeyname(model, i);
        const int32_t j = keyfrom(field, i, name);
        if (j < 0) {
            zt_field_insertindexedkey(field, i, name, zt_field_getindexedkeyvalue(model, i),
                                      zt_field_getindexedkeycontrol(model, i));
            continue;
        }
        zt_field_moveindexedkeytopos(field, j, i);
        zt_field_setindexedkeycontrol(field, i, zt_field_getindexedkeycontrol(model, i));
    }
    while (zt_field_getnbkey(field) > n)
        zt_field_deletekey(field, n);
}

bool emptytemplate(zt_tfield* field)
{
    return zt_field_getnbkey(field) == 0 && zt_field_getgrapheditor(field) == nullptr &&
           zt_field_gettexteditor(field) == nullptr;
}

zt_tgrapheditor* graphat(int32_t index) { return zt_baseed_getindexedgrapheditor(index); }

int32_t selectgraph(const char* title)
{
    for (int32_t i = 0; i < zt_baseed_getnbgrapheditor(); i++)
        zt_winbox_addselect(0, zt_grapheditor_getname(graphat(i)), 0);
    return zt_baseedasset_select(title, zt_baseed_getnbgrapheditor());
}

void appendgraph(zt_tgrapheditor* graph)
{
    auto** cell = zt_array_insertcell(&ptr_tbaseed.nbgrapheditor, &ptr_tbaseed.grapheditors, ptr_tbaseed.nbgrapheditor,
                                      kFile, __LINE__);
    if (cell != nullptr)
        *cell = graph;
}

// Stores a handle in a list cell without freeing the old one: the script's own list edit.
template <typename T>
int setcell(int32_t count, T** cells)
{
    const int32_t index = zt_vek_argumentint(0);
    if (index >= 0 && index < count)
        cells[index] = zt_vek_argumentpointer<T>(1);
    return 0;
}

} // namespace

void zt_baseed_insertfield()
{
    zt_tfield* field = zt_field_new();
    zt_field_insertkey(field, kNameKey, kNoName, "");
    appendtemplate(field);
}

void zt_baseed_deletefield()
{
    for (int32_t chosen; (chosen = selecttemplate("Select field")) >= 0;)
        zt_baseed_deleteindexedfield(chosen);
}

void zt_baseed_copyfield(int32_t index)
{
    if (index == -1)
        index = selecttemplate("Select field to copy");
    if (zt_tfield* model = templateat(index))
        appendtemplate(zt_field_copy(model));
}

void zt_baseed_importfield(zt_tbase* base)
{
    if (base == nullptr)
        return;
    const int32_t index = selecttemplate("Select field to import to");
    if (index < 0)
        return;
    const int32_t chosen = selectactor(base, "Select actor to copy field from", nullptr, templateat(index));
    zt_tfield* field = chosen >= 0 ? zt_actor_getfield(zt_base_getindexedactor(base, chosen)) : nullptr;
    if (field == nullptr)
        return;
    zt_field_free(ptr_tbaseed.fields[index]);
    ptr_tbaseed.fields[index] = zt_field_copy(field);
}

void zt_baseed_copyfieldtoactor(zt_tbase* base)
{
    if (base == nullptr)
        return;
    const int32_t chosen = selecttemplate("Select field to copy", "!Copy to all fields to all referenced actors!");
    if (chosen == 0) {
        for (int32_t i = 0; i < zt_baseed_getnbfield(); i++)
            mergereferring(base, templateat(i));
        return;
    }
    zt_tfield* model = templateat(chosen - 1);
    if (model == nullptr)
        return;
    for (;;) {
        const int32_t line =
            selectactor(base, "Select actor to copy field to", "!Copy to all referenced actors!", model);
        if (line < 0)
            return;
        if (line == 0) {
            mergereferring(base, model);
            return;
        }
        copyto(zt_base_getindexedactor(base, line - 1), model);
    }
}

void zt_baseed_updatefield(zt_tbase* base)
{
    for (int32_t a = 0; a < zt_base_getnbactor(base); a++) {
        zt_tfield* field = zt_actor_getfield(zt_base_getindexedactor(base, a));
        if (field == nullptr)
            continue;
        for (int32_t t = 0; t < zt_baseed_getnbfield(); t++)
            if (refers(field, templateat(t)))
                align(field, templateat(t));
    }
}

void zt_baseed_editfield(zt_tbase* base, int32_t index)
{
    if (base == nullptr)
        return;
    if (index == -1)
        index = selecttemplate("Select field");
    if (index < 0 || index >= ptr_tbaseed.nbfield)
        return;
    zt_twinboxtree* tree = zt_winbox_texteditorcreatetreeselect(nullptr);
    ptr_tbaseed.fields[index] = zt_winbox_field(ptr_tbaseed.fields[index], "Edit field", tree, -1, -1);
    zt_winbox_closetreeselect(tree);
    if (emptytemplate(ptr_tbaseed.fields[index]))
        zt_baseed_deleteindexedfield(index);
    zt_baseed_updatefield(base);
}

void zt_baseed_deleteindexedfield(int32_t index)
{
    if (index < 0 || index >= ptr_tbaseed.nbfield)
        return;
    zt_field_free(ptr_tbaseed.fields[index]);
    zt_array_deletecell(&ptr_tbaseed.nbfield, &ptr_tbaseed.fields, index, kFile, __LINE__);
}

void zt_baseed_insertgrapheditor()
{
    zt_tgrapheditor* graph = zt_grapheditor_new();
    zt_grapheditor_setname(graph, kNoName);
    appendgraph(graph);
}

void zt_baseed_deletegrapheditor()
{
    for (int32_t chosen; (chosen = selectgraph("Select grapheditor")) >= 0;)
        zt_baseed_deleteindexedgrapheditor(chosen);
}

void zt_baseed_copygrapheditor(int32_t index)
{
    if (index == -1)
        index = selectgraph("Select grapheditor to copy");
    if (zt_tgrapheditor* graph = graphat(index))
        appendgraph(zt_grapheditor_copy(graph));
}

void zt_baseed_editgrapheditor(int32_t index)
{
    if (index < 0 || index >= ptr_tbaseed.nbgrapheditor)
        return;
    zt_tgrapheditor* graph = zt_grapheditor_launch(ptr_tbaseed.grapheditors[index]);
    ptr_tbaseed.grapheditors[index] = graph;
    if (zt_grapheditor_getnbref(graph) == 0 && zt_grapheditor_getnbnode(graph) == 0)
        zt_baseed_deleteindexedgrapheditor(index);
}

void zt_baseed_deleteindexedgrapheditor(int32_t index)
{
    if (index < 0 || index >= ptr_tbaseed.nbgrapheditor)
        return;
    zt_grapheditor_free(ptr_tbaseed.grapheditors[index]);
    zt_array_deletecell(&ptr_tbaseed.nbgrapheditor, &ptr_tbaseed.grapheditors, index, kFile, __LINE__);
}

int zt_gbaseed_insertfield()
{
    zt_baseed_insertfield();
    return 0;
}

int zt_gbaseed_deletefield()
{
    zt_baseed_deletefield();
    return 0;
}

int zt_gbaseed_copyfield()
{
    zt_baseed_copyfield(zt_vek_argumentint(0));
    return 0;
}

int zt_gbaseed_importfield() { return onbase<zt_baseed_importfield>(__LINE__); }

int zt_gbaseed_copyfieldtoactor() { return onbase<zt_baseed_copyfieldtoactor>(__LINE__); }

int zt_gbaseed_updatefield() { return onbase<zt_baseed_updatefield>(__LINE__); }

int zt_gbaseed_editfield() { return onindex<zt_baseed_editfield>(__LINE__); }

int zt_gbaseed_setindexedfield() { return setcell(ptr_tbaseed.nbfield, ptr_tbaseed.fields); }

int zt_gbaseed_deleteindexedfield()
{
    zt_baseed_deleteindexedfield(zt_vek_argumentint(0));
    return 0;
}

int zt_gbaseed_insertgrapheditor()
{
    zt_baseed_insertgrapheditor();
    return 0;
}

int zt_gbaseed_deletegrapheditor()
{
    zt_baseed_deletegrapheditor();
    return 0;
}

int zt_gbaseed_copygrapheditor()
{
    zt_baseed_copygrapheditor(zt_vek_argumentint(0));
    return 0;
}

int zt_gbaseed_editgrapheditor()
{
    zt_baseed_editgrapheditor(zt_vek_argumentint(0));
    return 0;
}

int zt_gbaseed_setindexedgrapheditor() { return setcell(ptr_tbaseed.nbgrapheditor, ptr_tbaseed.grapheditors); }

int zt_gbaseed_deleteindexedgrapheditor()
{
    zt_baseed_deleteindexedgrapheditor(zt_vek_argumentint(0));
    return 0;
}
