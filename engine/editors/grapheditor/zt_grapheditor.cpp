// The graph record and its elements: creation, copies, lookups, the picture list with its
// index rules, the references applied to nodes and links, and reachability.
#include "engine/editors/grapheditor/zt_grapheditor.hpp"

#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/image/zt_bitmap.hpp"

namespace {
// Passed with __LINE__ to the array, memory and xarray calls, so that each of them is told where
// it was called from.
constexpr const char kFile[] = "zt_grapheditor.cpp";
// Width of a normal node box. kNodeSizeY is its height, while kTinyNodeSize serves for both sides
// of a tiny one.
constexpr int kNodeSize = 128;
constexpr int kNodeSizeY = 32;
constexpr int kTinyNodeSize = 4;
// Both sides of a newly inserted event.
constexpr int kEventSize = 8;
// Has to be -1, because 0 is the index of the first picture. A new element left at 0 would show
// that picture as soon as one is inserted.
constexpr int32_t kNoBitmap = -1;
constexpr int32_t kWhite[4] = {255, 255, 255, 255};
// Starting colour of new links and events, in the order alpha, red, green, blue that setcolor
// uses: 255 alpha, 128 green, no red or blue.
constexpr int32_t kDarkGreen[4] = {255, 0, 128, 0};

// Stores the components as given. Of the public setters only zt_grapheditor_eventsetcolor clamps
// them first, so the other elements can hold values outside 0 .. 255.
void setcolor(int32_t* color, int alpha, int red, int green, int blue)
{
    color[0] = alpha;
    color[1] = red;
    color[2] = green;
    color[3] = blue;
}

// Writes through all four pointers without testing them, so a caller has to supply each one even
// if it wants a single component.
void getcolor(const int32_t* color, int* alpha, int* red, int* green, int* blue)
{
    *alpha = color[0];
    *red = color[1];
    *green = color[2];
    *blue = color[3];
}

void copycolor(int32_t* to, const int32_t* from)
{
    for (int i = 0; i < 4; i++)
        to[i] = from[i];
}

// Limits a value to 0 .. 255: -5 gives 0, 300 gives 255 and 128 stays.
int clampbyte(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

// Accepts -1 as "no picture". In a graph without pictures that is the only index that passes: 0
// fails because 0 < 0 is false.
bool isbitmapindex(const zt_tgrapheditor* graph, int index) { return index >= -1 && index < graph->nbbitmap; }

// Answers a pointer into the array's own cell, so writing through it changes the event in place.
// The index goes to zt_xarray_getcell as it is, with no range check here.
zt_tgrapheditorevent* eventat(zt_tgrapheditor* graph, int index)
{
    return static_cast<zt_tgrapheditorevent*>(zt_xarray_getcell(graph->event, index, 0));
}

// The fields go first, since the link array holds the only pointers by which they can be found
// here.
void freelinks(zt_tgrapheditornode& node)
{
    for (int32_t k = 0; k < node.nblink; k++)
        zt_field_free(node.link[k].field);
    zt_array_free(&node.nblink, &node.link, kFile, __LINE__);
}

// Frees what a node owns but not its cell. zt_grapheditor_deletenode and zt_grapheditor_freenode
// remove the cell or the whole array afterwards.
void freenodecontent(zt_tgrapheditornode& node)
{
    freelinks(node);
    zt_field_free(node.field);
    node.field = nullptr;
}

// Leaves the freed field pointers in the cells, so the caller must drop the cells or the array
// straight afterwards, as zt_grapheditor_free and zt_grapheditor_freeevent do.
void freeeventfields(zt_tgrapheditor* graph)
{
    for (int i = 0; i < zt_xarray_getnbcell(graph->event); i++)
        zt_field_free(eventat(graph, i)->field);
}

// Copies of the graph's arrays for a copy record that holds the same bytes: every owned field,
// link array and picture is replaced by a copy of its own.
void copyrefs(zt_tgrapheditor* copy)
{
    // At this point copy->ref still names the original's array. It is set aside and cleared so
    // that the original serves as the source only and the copy's pointer starts out empty.
    zt_tgrapheditorref* from = copy->ref;
    copy->ref = nullptr;
    zt_array_copy(&copy->nbref, &copy->ref, copy->nbref, from, kFile, __LINE__);
    // The copied cells still hold the original's field pointers. Without this step both graphs
    // would own the same fields and each would free them.
    for (int32_t i = 0; i < copy->nbref; i++)
        copy->ref[i].field = zt_field_copy(copy->ref[i].field);
}

// Works on two levels: first the node array, then the link array of each copied node. Link targets
// need no change, because they are indexes and the copy keeps the nodes in the same order.
void copynodes(zt_tgrapheditor* copy)
{
    zt_tgrapheditornode* from = copy->node;
    copy->node = nullptr;
    zt_array_copy(&copy->nbnode, &copy->node, copy->nbnode, from, kFile, __LINE__);
    for (int32_t i = 0; i < copy->nbnode; i++) {
        zt_tgrapheditornode& node = copy->node[i];
        node.field = zt_field_copy(node.field);
        // The same hand-over as for the node array: until this is done, the copied node shares its
        // links with the original node.
        zt_tgrapheditorlink* links = node.link;
        node.link = nullptr;
        zt_array_copy(&node.nblink, &node.link, node.nblink, links, kFile, __LINE__);
        for (int32_t k = 0; k < node.nblink; k++)
            node.link[k].field = zt_field_copy(node.link[k].field);
    }
}

// Copies the pointer list and then each picture. The order stays the same, so the picture indexes
// that the copy took over with its bytes remain right.
void copybitmaps(zt_tgrapheditor* copy)
{
    zt_tbitmap** from = copy->bitmaps;
    copy->bitmaps = nullptr;
    zt_array_copy(&copy->nbbitmap, &copy->bitmaps, copy->nbbitmap, from, kFile, __LINE__);
    for (int32_t i = 0; i < copy->nbbitmap; i++)
        copy->bitmaps[i] = zt_bitmap_copy(copy->bitmaps[i]);
}

// The xarray is copied as a whole; its cells then still point at the original's fields, and each
// is given a field of its own.
void copyevents(zt_tgrapheditor* copy)
{
    copy->event = zt_xarray_copydebug(copy->event, kFile, __LINE__);
    for (int i = 0; i < zt_xarray_getnbcell(copy->event); i++)
        eventat(copy, i)->field = zt_field_copy(eventat(copy, i)->field);
}

// An index after the picture at removed went: -1 for that picture, one lower above it.
void renumberbitmap(int32_t* index, int removed)
{
    if (*index == removed)
        *index = kNoBitmap;
    else if (*index > removed)
        (*index)--;
}

// Applies change to every picture index of the graph.
template <typename Change>
void eachbitmapindex(zt_tgrapheditor* graph, Change change)
{
    change(&graph->bitmap);
    for (int32_t i = 0; i < graph->nbref; i++)
        change(&graph->ref[i].bitmap);
    for (int32_t i = 0; i < graph->nbnode; i++)
        change(&graph->node[i].bitmap);
    for (int i = 0; i < zt_xarray_getnbcell(graph->event); i++)
        change(&eventat(graph, i)->bitmap);
}

// ---------------------------------------------------------------------------------------------
// Key synchronisation: target ends with exactly the template's key names in its order; a key
// that was there keeps its value and takes the template's control.

// The first key of that name at from or after, else -1.
int keyfrom(zt_tfield* field, const char* name, int from)
{
    for (int j = from; j < zt_field_getnbkey(field); j++)
        if (zt_str_cmpcase(zt_field_getindexedkeyname(field, j), name) == 0)
            return j;
    return -1;
}

// Builds the result from the front: after step i, positions 0 .. i of target carry the template's
// names. Target A, B, C with template A, C, D: A is found in place; C is found at 2, so B at 1 is
// deleted; D is missing and is inserted at 2. The result is A, C, D, with A and C holding their
// old values.
void synckeys(zt_tfield* target, zt_tfield* templ)
{
    // An element can be without a field, since the field setters store null as well; there is
    // nothing to align then.
    if (target == nullptr)
        return;
    for (int i = 0; i < zt_field_getnbkey(templ); i++) {
        const char* name = zt_field_getindexedkeyname(templ, i);
        const int j = keyfrom(target, name, i);
        if (j < 0) {
            // A missing key is inserted at position i with the template's name, value and control.
            // The keys from i on are still there behind it for the later steps.
            zt_field_insertindexedkey(target, i, name, zt_field_getindexedkeyvalue(templ, i),
                                      zt_field_getindexedkeycontrol(templ, i));
            continue;
        }
        // Deletes the j - i keys in front of the match. The index stays at i because each deletion
        // moves the following keys down by one, until the matched key itself stands at i.
        for (int n = j - i; n > 0; n--)
            zt_field_deletekey(target, i);
        // Only the control is taken over here; the matched key's value is left alone.
        zt_field_setindexedkeycontrol(target, i, zt_field_getindexedkeycontrol(templ, i));
    }
    // What remains behind the template's last key is surplus. With 5 keys against 3, the key at
    // index 3 is deleted twice.
    while (zt_field_getnbkey(target) > zt_field_getnbkey(templ))
        zt_field_deletekey(target, zt_field_getnbkey(templ));
}

// Needed wherever a link's target is used as an index, because zt_grapheditor_linksettargetnode
// stores any number.
bool istarget(const zt_tgrapheditor* graph, int32_t target) { return target >= 0 && target < graph->nbnode; }
} // namespace

// ---------------------------------------------------------------------------------------------
// Graph.

zt_tgrapheditor* zt_grapheditor_new()
{
    // Relies on a zero-filled record: the counts, array pointers, flags, wrapper and name are not
    // set below, and only values that must differ from zero are.
    auto* graph = static_cast<zt_tgrapheditor*>(zt_mem_clearallocdebug(sizeof(zt_tgrapheditor), kFile, __LINE__));
    copycolor(graph->color, kWhite);
    graph->bitmap = kNoBitmap;
    graph->event = zt_xarray_newarraydebug(sizeof(zt_tgrapheditorevent), kFile, __LINE__);
    return graph;
}

void zt_grapheditor_free(zt_tgrapheditor* graph)
{
    if (graph == nullptr)
        return;
    // The pictures must be freed while the event array is still alive, because
    // zt_grapheditor_freebitmap resets the picture index of the events too. That is why the event
    // array goes last.
    zt_grapheditor_freeref(graph);
    zt_grapheditor_freenode(graph);
    zt_grapheditor_freebitmap(graph);
    freeeventfields(graph);
    zt_xarray_freedebug(graph->event, kFile, __LINE__);
    // The wrapper is detached before its callback runs, so a callback that looks at the graph
    // finds no wrapper any more. The record is released only after the callback has returned, but
    // its elements are already gone by then.
    void* wrapper = graph->parentclass;
    void (*deleteclass)(void*) = graph->deleteclass;
    graph->parentclass = nullptr;
    graph->deleteclass = nullptr;
    if (wrapper != nullptr && deleteclass != nullptr)
        deleteclass(wrapper);
    zt_mem_deallocdebug(graph, kFile, __LINE__);
}

zt_tgrapheditor* zt_grapheditor_copy(zt_tgrapheditor* graph)
{
    if (graph == nullptr)
        return nullptr;
    // A byte copy first: name, flags, colour, counts and background index are right at once, but
    // every pointer still refers to the original's data. The copy must not be freed before all
    // four helpers below have run.
    auto* copy = static_cast<zt_tgrapheditor*>(zt_mem_copyallocdebug(graph, sizeof(zt_tgrapheditor), kFile, __LINE__));
    // The wrapper belongs to the original. If it were kept, freeing the copy would call
    // deleteclass on the original's wrapper.
    copy->parentclass = nullptr;
    copy->deleteclass = nullptr;
    copyrefs(copy);
    copynodes(copy);
    copybitmaps(copy);
    copyevents(copy);
    return copy;
}

// Answers the buffer inside the record, not a copy; it is valid as long as the graph is.
char* zt_grapheditor_getname(zt_tgrapheditor* graph) { return graph != nullptr ? graph->name : nullptr; }

void zt_grapheditor_setname(zt_tgrapheditor* graph, const char* name)
{
    if (graph != nullptr)
        zt_str_copy(graph->name, name);
}

void* zt_grapheditor_getparentclass(zt_tgrapheditor* graph) { return graph != nullptr ? graph->parentclass : nullptr; }

// Replaces the pair without calling the previous deleteclass. zt_grapheditor_free calls the
// callback only when both the wrapper and the function are set.
void zt_grapheditor_setparentclass(zt_tgrapheditor* graph, void* parentclass, void (*deleteclass)(void*))
{
    if (graph == nullptr)
        return;
    graph->parentclass = parentclass;
    graph->deleteclass = deleteclass;
}

int zt_grapheditor_istinynode(zt_tgrapheditor* graph)
{
    return graph != nullptr && (graph->flags & ZT_GRAPHEDITOR_TINYNODE) != 0 ? 1 : 0;
}

// Any value other than 0 switches the bit on; the other flag bits are kept.
void zt_grapheditor_settinynode(zt_tgrapheditor* graph, int on)
{
    if (graph == nullptr)
        return;
    if (on != 0)
        graph->flags |= ZT_GRAPHEDITOR_TINYNODE;
    else
        graph->flags &= ~ZT_GRAPHEDITOR_TINYNODE;
}

// The size is worked out from the flag at each call and stored in no node, so switching tiny nodes
// on or off resizes all boxes at once and leaves their positions alone.
int zt_grapheditor_getglobalnodesizex(zt_tgrapheditor* graph)
{
    return zt_grapheditor_istinynode(graph) != 0 ? kTinyNodeSize : kNodeSize;
}

int zt_grapheditor_getglobalnodesizey(zt_tgrapheditor* graph)
{
    return zt_grapheditor_istinynode(graph) != 0 ? kTinyNodeSize : kNodeSizeY;
}

// With a null graph the four outputs are left untouched, so a caller that may pass null has to
// preset them. The colour getters of the elements behave the same way.
void zt_grapheditor_getbackgroundcolor(zt_tgrapheditor* graph, int* alpha, int* red, int* green, int* blue)
{
    if (graph != nullptr)
        getcolor(graph->color, alpha, red, green, blue);
}

void zt_grapheditor_setbackgroundcolor(zt_tgrapheditor* graph, int alpha, int red, int green, int blue)
{
    if (graph != nullptr)
        setcolor(graph->color, alpha, red, green, blue);
}

// A null graph answers 0, which is also the index of the first picture; "no picture" is -1.
int zt_grapheditor_getbackgroundbitmap(zt_tgrapheditor* graph) { return graph != nullptr ? graph->bitmap : 0; }

// An index out of range leaves the old picture in place. Events differ:
// zt_grapheditor_eventsetbitmap moves such an index to the nearest valid one.
void zt_grapheditor_setbackgroundbitmap(zt_tgrapheditor* graph, int index)
{
    if (graph != nullptr && isbitmapindex(graph, index))
        graph->bitmap = index;
}

// Matches by type name, ignoring case. An element whose type no reference names keeps everything
// it has. Colours and pictures set by hand on a matching element are overwritten.
void zt_grapheditor_updatereference(zt_tgrapheditor* graph)
{
    if (graph == nullptr)
        return;
    for (int32_t n = 0; n < graph->nbnode; n++) {
        zt_tgrapheditornode& node = graph->node[n];
        // The loop does not stop at the first match. When several references bear the same name,
        // they are applied in list order, and the last one decides the colour, the picture and the
        // final key list.
        for (int32_t r = 0; r < graph->nbref; r++) {
            if (zt_str_cmpcase(graph->ref[r].name, node.type) != 0)
                continue;
            copycolor(node.color, graph->ref[r].color);
            node.bitmap = graph->ref[r].bitmap;
            synckeys(node.field, graph->ref[r].field);
        }
        for (int32_t k = 0; k < node.nblink; k++)
            for (int32_t r = 0; r < graph->nbref; r++) {
                if (zt_str_cmpcase(graph->ref[r].name, node.link[k].type) != 0)
                    continue;
                // The same steps as for nodes but without the picture, as a link has none.
                copycolor(node.link[k].color, graph->ref[r].color);
                synckeys(node.link[k].field, graph->ref[r].field);
            }
    }
}

// ---------------------------------------------------------------------------------------------
// References.

void zt_grapheditor_insertref(zt_tgrapheditor* graph)
{
    if (graph == nullptr)
        return;
    // Passing the current count as the position appends. The insertion may move the array, so
    // earlier pointers to references are no longer good.
    zt_tgrapheditorref* ref = zt_array_insertcell(&graph->nbref, &graph->ref, graph->nbref, kFile, __LINE__);
    ref->bitmap = kNoBitmap;
    ref->field = zt_field_new();
}

// Nodes and links of that type keep their colour, picture and keys. They refer to a reference by
// name and not by index, so nothing has to be renumbered.
void zt_grapheditor_deleteref(zt_tgrapheditor* graph, int index)
{
    if (graph == nullptr || index < 0 || index >= graph->nbref)
        return;
    zt_field_free(graph->ref[index].field);
    zt_array_deletecell(&graph->nbref, &graph->ref, index, kFile, __LINE__);
}

void zt_grapheditor_freeref(zt_tgrapheditor* graph)
{
    if (graph == nullptr)
        return;
    for (int32_t i = 0; i < graph->nbref; i++)
        zt_field_free(graph->ref[i].field);
    zt_array_free(&graph->nbref, &graph->ref, kFile, __LINE__);
}

int zt_grapheditor_getnbref(zt_tgrapheditor* graph) { return graph != nullptr ? graph->nbref : 0; }

zt_tgrapheditorref* zt_grapheditor_getindexedref(zt_tgrapheditor* graph, int index)
{
    return graph != nullptr && index >= 0 && index < graph->nbref ? &graph->ref[index] : nullptr;
}

// Answers the first match, whereas zt_grapheditor_updatereference applies every reference of that
// name.
zt_tgrapheditorref* zt_grapheditor_getnamedref(zt_tgrapheditor* graph, const char* name)
{
    for (int32_t i = 0; graph != nullptr && i < graph->nbref; i++)
        if (zt_str_cmpcase(graph->ref[i].name, name) == 0)
            return &graph->ref[i];
    return nullptr;
}

// The 0 for a null argument is also the index of the first reference. To be sure of an answer,
// compare the element at that index with the pointer, as zt_grapheditor_nodeisparent does for
// nodes.
int zt_grapheditor_getrefindex(zt_tgrapheditor* graph, zt_tgrapheditorref* ref)
{
    if (graph == nullptr || ref == nullptr)
        return 0;
    return zt_array_getcellindex(graph->nbref, graph->ref, sizeof(zt_tgrapheditorref), ref);
}

char* zt_grapheditor_refgettype(zt_tgrapheditorref* ref) { return ref != nullptr ? ref->name : nullptr; }

// Only the reference is renamed. Nodes and links that carry the old type text no longer match it.
void zt_grapheditor_refsettype(zt_tgrapheditorref* ref, const char* type)
{
    if (ref != nullptr)
        zt_str_copy(ref->name, type);
}

void zt_grapheditor_refgetcolor(zt_tgrapheditorref* ref, int* alpha, int* red, int* green, int* blue)
{
    if (ref != nullptr)
        getcolor(ref->color, alpha, red, green, blue);
}

void zt_grapheditor_refsetcolor(zt_tgrapheditorref* ref, int alpha, int red, int green, int blue)
{
    if (ref != nullptr)
        setcolor(ref->color, alpha, red, green, blue);
}

int zt_grapheditor_refgetbitmap(zt_tgrapheditorref* ref) { return ref != nullptr ? ref->bitmap : 0; }

// Takes the graph as well, because the valid range depends on the graph's picture count, which a
// reference does not know.
void zt_grapheditor_refsetbitmap(zt_tgrapheditor* graph, zt_tgrapheditorref* ref, int index)
{
    if (graph != nullptr && ref != nullptr && isbitmapindex(graph, index))
        ref->bitmap = index;
}

zt_tfield* zt_grapheditor_refgetfield(zt_tgrapheditorref* ref) { return ref != nullptr ? ref->field : nullptr; }

void zt_grapheditor_refsetfield(zt_tgrapheditorref* ref, zt_tfield* field)
{
    if (ref != nullptr)
        ref->field = field;
}

// ---------------------------------------------------------------------------------------------
// Nodes.

void zt_grapheditor_insertnode(zt_tgrapheditor* graph)
{
    if (graph == nullptr)
        return;
    // Only the picture index and the field are set here. A colour comes from
    // zt_grapheditor_nodesetcolor, or from a reference once the node has a type and
    // zt_grapheditor_updatereference runs.
    zt_tgrapheditornode* node = zt_array_insertcell(&graph->nbnode, &graph->node, graph->nbnode, kFile, __LINE__);
    node->bitmap = kNoBitmap;
    node->field = zt_field_new();
}

// Link targets are node indexes, so all nodes are walked before the cell goes. Deleting node 2
// turns targets 1, 2 and 5 into 1, a removed link and 4.
void zt_grapheditor_deletenode(zt_tgrapheditor* graph, int index)
{
    if (graph == nullptr || index < 0 || index >= graph->nbnode)
        return;
    for (int32_t n = 0; n < graph->nbnode; n++) {
        zt_tgrapheditornode& node = graph->node[n];
        for (int32_t k = 0; k < node.nblink;) {
            if (node.link[k].target == index) {
                // k is not advanced here: the deletion moves the next link into slot k, and
                // stepping on would skip it.
                zt_grapheditor_nodedeletelink(&node, k);
                continue;
            }
            if (node.link[k].target > index)
                node.link[k].target--;
            k++;
        }
    }
    // Frees the node's remaining links and its field while the index still names this node; after
    // the cell is deleted the next node stands there.
    freenodecontent(graph->node[index]);
    zt_array_deletecell(&graph->nbnode, &graph->node, index, kFile, __LINE__);
}

void zt_grapheditor_freenode(zt_tgrapheditor* graph)
{
    if (graph == nullptr)
        return;
    for (int32_t i = 0; i < graph->nbnode; i++)
        freenodecontent(graph->node[i]);
    zt_array_free(&graph->nbnode, &graph->node, kFile, __LINE__);
}

int zt_grapheditor_getnbnode(zt_tgrapheditor* graph) { return graph != nullptr ? graph->nbnode : 0; }

zt_tgrapheditornode* zt_grapheditor_getindexednode(zt_tgrapheditor* graph, int index)
{
    return graph != nullptr && index >= 0 && index < graph->nbnode ? &graph->node[index] : nullptr;
}

// Names need not be unique: the setter does not check for duplicates, and the first match in list
// order is answered.
zt_tgrapheditornode* zt_grapheditor_getnamednode(zt_tgrapheditor* graph, const char* name)
{
    for (int32_t i = 0; graph != nullptr && i < graph->nbnode; i++)
        if (zt_str_cmpcase(graph->node[i].name, name) == 0)
            return &graph->node[i];
    return nullptr;
}

int zt_grapheditor_getnodeindex(zt_tgrapheditor* graph, zt_tgrapheditornode* node)
{
    if (graph == nullptr || node == nullptr)
        return 0;
    return zt_array_getcellindex(graph->nbnode, graph->node, sizeof(zt_tgrapheditornode), node);
}

char* zt_grapheditor_nodegetname(zt_tgrapheditornode* node) { return node != nullptr ? node->name : nullptr; }

void zt_grapheditor_nodesetname(zt_tgrapheditornode* node, const char* name)
{
    if (node != nullptr)
        zt_str_copy(node->name, name);
}

char* zt_grapheditor_nodegettype(zt_tgrapheditornode* node) { return node != nullptr ? node->type : nullptr; }

// Changes the text only. The colour, picture and keys of the new type arrive with the next
// zt_grapheditor_updatereference.
void zt_grapheditor_nodesettype(zt_tgrapheditornode* node, const char* type)
{
    if (node != nullptr)
        zt_str_copy(node->type, type);
}

void zt_grapheditor_nodegetpos(zt_tgrapheditornode* node, int* x, int* y)
{
    if (node == nullptr)
        return;
    *x = node->x;
    *y = node->y;
}

void zt_grapheditor_nodesetpos(zt_tgrapheditornode* node, int x, int y)
{
    if (node == nullptr)
        return;
    node->x = x;
    node->y = y;
}

void zt_grapheditor_nodegetcolor(zt_tgrapheditornode* node, int* alpha, int* red, int* green, int* blue)
{
    if (node != nullptr)
        getcolor(node->color, alpha, red, green, blue);
}

void zt_grapheditor_nodesetcolor(zt_tgrapheditornode* node, int alpha, int red, int green, int blue)
{
    if (node != nullptr)
        setcolor(node->color, alpha, red, green, blue);
}

int zt_grapheditor_nodegetbitmap(zt_tgrapheditornode* node) { return node != nullptr ? node->bitmap : 0; }

void zt_grapheditor_nodesetbitmap(zt_tgrapheditor* graph, zt_tgrapheditornode* node, int index)
{
    if (graph != nullptr && node != nullptr && isbitmapindex(graph, index))
        node->bitmap = index;
}

zt_tfield* zt_grapheditor_nodegetfield(zt_tgrapheditornode* node) { return node != nullptr ? node->field : nullptr; }

void zt_grapheditor_nodesetfield(zt_tgrapheditornode* node, zt_tfield* field)
{
    if (node != nullptr)
        node->field = field;
}

// ---------------------------------------------------------------------------------------------
// Links.

void zt_grapheditor_nodeinsertlink(zt_tgrapheditor* graph, zt_tgrapheditornode* node, int target)
{
    // The range test stands before the address comparison, so that node[target] is formed only for
    // a valid index. A second link to the same target is accepted.
    if (graph == nullptr || node == nullptr || !istarget(graph, target) || &graph->node[target] == node)
        return;
    zt_tgrapheditorlink* link = zt_array_insertcell(&node->nblink, &node->link, node->nblink, kFile, __LINE__);
    // Holds until a colour is set or a reference of the link's type is applied.
    copycolor(link->color, kDarkGreen);
    link->field = zt_field_new();
    link->target = target;
}

// Later links move down by one, so a caller that deletes in a loop must look at the same index
// again, as zt_grapheditor_deletenode does.
void zt_grapheditor_nodedeletelink(zt_tgrapheditornode* node, int index)
{
    if (node == nullptr || index < 0 || index >= node->nblink)
        return;
    zt_field_free(node->link[index].field);
    zt_array_deletecell(&node->nblink, &node->link, index, kFile, __LINE__);
}

// Removes only the links that start at this node; those of other nodes that lead to it remain.
void zt_grapheditor_nodefreelink(zt_tgrapheditornode* node)
{
    if (node != nullptr)
        freelinks(*node);
}

int zt_grapheditor_nodegetnblink(zt_tgrapheditornode* node) { return node != nullptr ? node->nblink : 0; }

zt_tgrapheditorlink* zt_grapheditor_nodegetindexedlink(zt_tgrapheditornode* node, int index)
{
    return node != nullptr && index >= 0 && index < node->nblink ? &node->link[index] : nullptr;
}

zt_tgrapheditorlink* zt_grapheditor_nodegetnamedlink(zt_tgrapheditornode* node, const char* name)
{
    for (int32_t i = 0; node != nullptr && i < node->nblink; i++)
        if (zt_str_cmpcase(node->link[i].name, name) == 0)
            return &node->link[i];
    return nullptr;
}

int zt_grapheditor_nodegetlinkindex(zt_tgrapheditornode* node, zt_tgrapheditorlink* link)
{
    if (node == nullptr || link == nullptr)
        return 0;
    return zt_array_getcellindex(node->nblink, node->link, sizeof(zt_tgrapheditorlink), link);
}

// Walks the graph from the node with a stack of its own, so that no depth of graph can exhaust
// the program's stack; each node is entered once.
int zt_grapheditor_nodeisparent(zt_tgrapheditor* graph, zt_tgrapheditornode* node, zt_tgrapheditornode* target)
{
    if (graph == nullptr || node == nullptr || target == nullptr || graph->nbnode == 0)
        return 0;
    const int start = zt_grapheditor_getnodeindex(graph, node);
    const int goal = zt_grapheditor_getnodeindex(graph, target);
    // An index of 0 may also stand for a failed lookup, so the addresses are compared. A node that
    // is not in this graph ends the search here.
    if (&graph->node[start] != node || &graph->node[goal] != target)
        return 0;
    std::vector<char> visited(static_cast<size_t>(graph->nbnode), 0);
    std::vector<int32_t> pending{start};
    // Marking the start also settles the case of node and target being the same: the start is
    // skipped as visited before the goal test, so a cycle back to it still answers 0.
    visited[static_cast<size_t>(start)] = 1;
    while (!pending.empty()) {
        const zt_tgrapheditornode& from = graph->node[pending.back()];
        pending.pop_back();
        for (int32_t k = 0; k < from.nblink; k++) {
            const int32_t child = from.link[k].target;
            // The range test comes first, since child is used as an index into visited.
            if (!istarget(graph, child) || visited[static_cast<size_t>(child)] != 0)
                continue;
            if (child == goal)
                return 1;
            // Marked when pushed, not when taken from the stack. Otherwise a node reached by two
            // links could be pushed twice; this way the stack never holds more than nbnode
            // entries.
            visited[static_cast<size_t>(child)] = 1;
            pending.push_back(child);
        }
    }
    return 0;
}

char* zt_grapheditor_linkgetname(zt_tgrapheditorlink* link) { return link != nullptr ? link->name : nullptr; }

void zt_grapheditor_linksetname(zt_tgrapheditorlink* link, const char* name)
{
    if (link != nullptr)
        zt_str_copy(link->name, name);
}

char* zt_grapheditor_linkgettype(zt_tgrapheditorlink* link) { return link != nullptr ? link->type : nullptr; }

void zt_grapheditor_linksettype(zt_tgrapheditorlink* link, const char* type)
{
    if (link != nullptr)
        zt_str_copy(link->type, type);
}

void zt_grapheditor_linkgetcolor(zt_tgrapheditorlink* link, int* alpha, int* red, int* green, int* blue)
{
    if (link != nullptr)
        getcolor(link->color, alpha, red, green, blue);
}

void zt_grapheditor_linksetcolor(zt_tgrapheditorlink* link, int alpha, int red, int green, int blue)
{
    if (link != nullptr)
        setcolor(link->color, alpha, red, green, blue);
}

zt_tfield* zt_grapheditor_linkgetfield(zt_tgrapheditorlink* link) { return link != nullptr ? link->field : nullptr; }

void zt_grapheditor_linksetfield(zt_tgrapheditorlink* link, zt_tfield* field)
{
    if (link != nullptr)
        link->field = field;
}

// The 0 for a null link is also the index of the first node.
int zt_grapheditor_linkgettargetnode(zt_tgrapheditorlink* link) { return link != nullptr ? link->target : 0; }

void zt_grapheditor_linksettargetnode(zt_tgrapheditorlink* link, int target)
{
    if (link != nullptr)
        link->target = target;
}

// ---------------------------------------------------------------------------------------------
// Pictures.

void zt_grapheditor_insertbitmap(zt_tgrapheditor* graph, zt_tbitmap* bitmap)
{
    // Taking a picture the graph holds would free it in the name match below and keep the freed
    // record in its slot.
    if (graph == nullptr || bitmap == nullptr ||
        zt_grapheditor_getindexedbitmap(graph, zt_grapheditor_getbitmapindex(graph, bitmap)) == bitmap)
        return;
    // The new picture takes over the slot of its namesake, so every index that pointed to the old
    // picture now shows the new one and nothing has to be renumbered.
    for (int32_t i = 0; i < graph->nbbitmap; i++)
        if (zt_str_cmpcase(zt_bitmap_getname(graph->bitmaps[i]), zt_bitmap_getname(bitmap)) == 0) {
            // The names have already been compared here, so the old picture and its name are no
            // longer needed.
            zt_bitmap_free(graph->bitmaps[i]);
            graph->bitmaps[i] = bitmap;
            return;
        }
    *zt_array_insertcell(&graph->nbbitmap, &graph->bitmaps, graph->nbbitmap, kFile, __LINE__) = bitmap;
}

void zt_grapheditor_deletebitmap(zt_tgrapheditor* graph, int index)
{
    if (graph == nullptr || index < 0 || index >= graph->nbbitmap)
        return;
    // Background, references, nodes and events are all adjusted, so that they go on naming the
    // same pictures after the list closes up.
    eachbitmapindex(graph, [index](int32_t* value) { renumberbitmap(value, index); });
    zt_bitmap_free(graph->bitmaps[index]);
    zt_array_deletecell(&graph->nbbitmap, &graph->bitmaps, index, kFile, __LINE__);
}

void zt_grapheditor_freebitmap(zt_tgrapheditor* graph)
{
    if (graph == nullptr)
        return;
    // Without this reset the old indexes would point past the emptied list, and would show
    // unrelated pictures once new ones were inserted.
    eachbitmapindex(graph, [](int32_t* value) { *value = kNoBitmap; });
    for (int32_t i = 0; i < graph->nbbitmap; i++)
        zt_bitmap_free(graph->bitmaps[i]);
    zt_array_free(&graph->nbbitmap, &graph->bitmaps, kFile, __LINE__);
}

int zt_grapheditor_getnbbitmap(zt_tgrapheditor* graph) { return graph != nullptr ? graph->nbbitmap : 0; }

zt_tbitmap* zt_grapheditor_getindexedbitmap(zt_tgrapheditor* graph, int index)
{
    return graph != nullptr && index >= 0 && index < graph->nbbitmap ? graph->bitmaps[index] : nullptr;
}

zt_tbitmap* zt_grapheditor_getnamedbitmap(zt_tgrapheditor* graph, const char* name)
{
    for (int32_t i = 0; graph != nullptr && i < graph->nbbitmap; i++)
        if (zt_str_cmpcase(zt_bitmap_getname(graph->bitmaps[i]), name) == 0)
            return graph->bitmaps[i];
    return nullptr;
}

// Compares pointers, not names. A picture that is not in the list answers 0 like the first one,
// which is why zt_grapheditor_insertbitmap fetches the picture at the answered index and compares
// it.
int zt_grapheditor_getbitmapindex(zt_tgrapheditor* graph, zt_tbitmap* bitmap)
{
    for (int32_t i = 0; graph != nullptr && i < graph->nbbitmap; i++)
        if (graph->bitmaps[i] == bitmap)
            return i;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Events.

void zt_grapheditor_insertevent(zt_tgrapheditor* graph)
{
    if (graph == nullptr)
        return;
    auto* event = static_cast<zt_tgrapheditorevent*>(zt_xarray_insertcellenddebug(graph->event, kFile, __LINE__));
    event->sizex = kEventSize;
    event->sizey = kEventSize;
    copycolor(event->color, kDarkGreen);
    event->bitmap = kNoBitmap;
    event->field = zt_field_new();
}

// The null test covers both a null graph and an index for which the lookup finds no event. The
// field is freed before the cell that points to it is removed.
void zt_grapheditor_deleteevent(zt_tgrapheditor* graph, int index)
{
    zt_tgrapheditorevent* event = zt_grapheditor_getindexedevent(graph, index);
    if (event == nullptr)
        return;
    zt_field_free(event->field);
    zt_xarray_deletecelldebug(graph->event, index, kFile, __LINE__);
}

// Empties the array but keeps it, unlike zt_grapheditor_free, so events can be inserted again
// afterwards.
void zt_grapheditor_freeevent(zt_tgrapheditor* graph)
{
    if (graph == nullptr)
        return;
    freeeventfields(graph);
    zt_xarray_deletealldebug(graph->event, kFile, __LINE__);
}

int zt_grapheditor_getnbevent(zt_tgrapheditor* graph)
{
    return graph != nullptr ? zt_xarray_getnbcell(graph->event) : 0;
}

zt_tgrapheditorevent* zt_grapheditor_getindexedevent(zt_tgrapheditor* graph, int index)
{
    return graph != nullptr ? eventat(graph, index) : nullptr;
}

zt_tgrapheditorevent* zt_grapheditor_getnamedevent(zt_tgrapheditor* graph, const char* name)
{
    // A null graph counts 0 events, so eventat is not reached with it.
    for (int i = 0; i < zt_grapheditor_getnbevent(graph); i++)
        if (zt_str_cmpcase(eventat(graph, i)->name, name) == 0)
            return eventat(graph, i);
    return nullptr;
}

int zt_grapheditor_geteventindex(zt_tgrapheditor* graph, zt_tgrapheditorevent* event)
{
    if (graph == nullptr || event == nullptr)
        return 0;
    return zt_xarray_getcellindex(graph->event, event);
}

char* zt_grapheditor_eventgetname(zt_tgrapheditorevent* event) { return event != nullptr ? event->name : nullptr; }

void zt_grapheditor_eventsetname(zt_tgrapheditorevent* event, const char* name)
{
    if (event != nullptr)
        zt_str_copy(event->name, name);
}

void zt_grapheditor_eventgetpos(zt_tgrapheditorevent* event, int* x, int* y)
{
    if (event == nullptr)
        return;
    *x = event->x;
    *y = event->y;
}

void zt_grapheditor_eventsetpos(zt_tgrapheditorevent* event, int x, int y)
{
    if (event == nullptr)
        return;
    event->x = x;
    event->y = y;
}

void zt_grapheditor_eventgetsize(zt_tgrapheditorevent* event, int* sizex, int* sizey)
{
    if (event == nullptr)
        return;
    *sizex = event->sizex;
    *sizey = event->sizey;
}

// Stores the sizes unchecked; zero and negative values are kept as given.
void zt_grapheditor_eventsetsize(zt_tgrapheditorevent* event, int sizex, int sizey)
{
    if (event == nullptr)
        return;
    event->sizex = sizex;
    event->sizey = sizey;
}

void zt_grapheditor_eventgetcolor(zt_tgrapheditorevent* event, int* alpha, int* red, int* green, int* blue)
{
    if (event != nullptr)
        getcolor(event->color, alpha, red, green, blue);
}

void zt_grapheditor_eventsetcolor(zt_tgrapheditorevent* event, int alpha, int red, int green, int blue)
{
    if (event != nullptr)
        setcolor(event->color, clampbyte(alpha), clampbyte(red), clampbyte(green), clampbyte(blue));
}

int zt_grapheditor_eventgetbitmap(zt_tgrapheditorevent* event) { return event != nullptr ? event->bitmap : 0; }

void zt_grapheditor_eventsetbitmap(zt_tgrapheditor* graph, zt_tgrapheditorevent* event, int index)
{
    if (graph == nullptr || event == nullptr)
        return;
    // With 3 pictures, 7 becomes 2 and -4 becomes -1. Without pictures, index 0 becomes 0 - 1 =
    // -1, which is again "no picture".
    event->bitmap = index < kNoBitmap ? kNoBitmap : index >= graph->nbbitmap ? graph->nbbitmap - 1 : index;
}

zt_tfield* zt_grapheditor_eventgetfield(zt_tgrapheditorevent* event)
{
    return event != nullptr ? event->field : nullptr;
}

void zt_grapheditor_eventsetfield(zt_tgrapheditorevent* event, zt_tfield* field)
{
    if (event != nullptr)
        event->field = field;
}
