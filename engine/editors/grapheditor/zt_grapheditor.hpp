// Graphs: the engine's general diagram document. Typed nodes sit on a 2D canvas and carry
// directed links to other nodes; events are annotated rectangles; a background colour and
// picture lie under them; pictures are kept in one list that the background, references, nodes
// and events point into by index. A reference is a node template named by a type: nodes and
// links of that type take its colour (nodes also its picture) and its list of property keys
// when the graph is brought up to date. Every reference, node, link and event owns a property
// field. Graphs are stored as "GRPH" chunks: alone in "grp" files, nested in field chunks and in
// editor projects.
//
// Colours are four integers alpha, red, green, blue. Names are 512-byte texts compared without
// regard to case. A null graph or element makes every operation do nothing and every query
// answer 0. Lookups that fail answer a null element, and index-of lookups answer 0.
#pragma once
#include <cstdint>

struct zt_tbitmap;
struct zt_tfield;
struct zt_txarray;
struct zt_tvek;

constexpr int ZT_GRAPHEDITOR_NAMESIZE = 512;
// Flag bit: every node is drawn and handled as a 4 x 4 box instead of 128 x 32.
constexpr uint32_t ZT_GRAPHEDITOR_TINYNODE = 1;

struct zt_tgrapheditorref
{
    char name[ZT_GRAPHEDITOR_NAMESIZE]; // the type that nodes and links name
    int32_t color[4];
    int32_t bitmap; // -1: none
    zt_tfield* field;
};

struct zt_tgrapheditorlink
{
    char name[ZT_GRAPHEDITOR_NAMESIZE];
    char type[ZT_GRAPHEDITOR_NAMESIZE];
    int32_t color[4];
    zt_tfield* field;
    int32_t target; // index of the target node
};

struct zt_tgrapheditornode
{
    char name[ZT_GRAPHEDITOR_NAMESIZE];
    char type[ZT_GRAPHEDITOR_NAMESIZE];
    int32_t x, y; // canvas position of the top-left corner
    int32_t color[4];
    int32_t bitmap;
    zt_tfield* field;
    int32_t nblink;
    zt_tgrapheditorlink* link; // the links that start at this node
};

struct zt_tgrapheditorevent
{
    char name[ZT_GRAPHEDITOR_NAMESIZE];
    int32_t x, y;
    int32_t sizex, sizey;
    int32_t color[4];
    int32_t bitmap;
    zt_tfield* field;
};

// The record begins with its name, so the record serves as its name. Inserting into or deleting
// from an array may move it: element pointers hold only until the next change of that array.
struct zt_tgrapheditor
{
    char name[ZT_GRAPHEDITOR_NAMESIZE];
    void* parentclass;          // wrapper object, or 0
    void (*deleteclass)(void*); // called with parentclass when the record is freed
    uint32_t flags;
    int32_t color[4]; // background
    int32_t bitmap;   // background picture, -1: none
    int32_t nbref;
    zt_tgrapheditorref* ref;
    int32_t nbnode;
    zt_tgrapheditornode* node;
    int32_t nbbitmap;
    zt_tbitmap** bitmaps; // owned, never null entries
    zt_txarray* event;    // plain array of zt_tgrapheditorevent, alive as long as the graph
};

// ---------------------------------------------------------------------------------------------
// Graph.
zt_tgrapheditor* zt_grapheditor_new();
void zt_grapheditor_free(zt_tgrapheditor* graph);
// Deep copy of everything but the wrapper.
zt_tgrapheditor* zt_grapheditor_copy(zt_tgrapheditor* graph);
char* zt_grapheditor_getname(zt_tgrapheditor* graph);
void zt_grapheditor_setname(zt_tgrapheditor* graph, const char* name);
void* zt_grapheditor_getparentclass(zt_tgrapheditor* graph);
void zt_grapheditor_setparentclass(zt_tgrapheditor* graph, void* parentclass, void (*deleteclass)(void*));
int zt_grapheditor_istinynode(zt_tgrapheditor* graph);
void zt_grapheditor_settinynode(zt_tgrapheditor* graph, int on);
// The size of every node box: 128 x 32, or 4 x 4 with tiny nodes. The graph must not be null.
int zt_grapheditor_getglobalnodesizex(zt_tgrapheditor* graph);
int zt_grapheditor_getglobalnodesizey(zt_tgrapheditor* graph);
void zt_grapheditor_getbackgroundcolor(zt_tgrapheditor* graph, int* alpha, int* red, int* green, int* blue);
void zt_grapheditor_setbackgroundcolor(zt_tgrapheditor* graph, int alpha, int red, int green, int blue);
int zt_grapheditor_getbackgroundbitmap(zt_tgrapheditor* graph);
// Picture index setters of the background, references and nodes ignore an index outside
// -1 .. picture count - 1.
void zt_grapheditor_setbackgroundbitmap(zt_tgrapheditor* graph, int index);
// Brings every node and link in line with the references of its type: colour, picture (nodes)
// and the key names of the property field, in the reference's order; values of surviving keys
// stay.
void zt_grapheditor_updatereference(zt_tgrapheditor* graph);

// ---------------------------------------------------------------------------------------------
// References.
void zt_grapheditor_insertref(zt_tgrapheditor* graph);
void zt_grapheditor_deleteref(zt_tgrapheditor* graph, int index);
void zt_grapheditor_freeref(zt_tgrapheditor* graph);
int zt_grapheditor_getnbref(zt_tgrapheditor* graph);
zt_tgrapheditorref* zt_grapheditor_getindexedref(zt_tgrapheditor* graph, int index);
zt_tgrapheditorref* zt_grapheditor_getnamedref(zt_tgrapheditor* graph, const char* name);
int zt_grapheditor_getrefindex(zt_tgrapheditor* graph, zt_tgrapheditorref* ref);
char* zt_grapheditor_refgettype(zt_tgrapheditorref* ref);
void zt_grapheditor_refsettype(zt_tgrapheditorref* ref, const char* type);
void zt_grapheditor_refgetcolor(zt_tgrapheditorref* ref, int* alpha, int* red, int* green, int* blue);
void zt_grapheditor_refsetcolor(zt_tgrapheditorref* ref, int alpha, int red, int green, int blue);
int zt_grapheditor_refgetbitmap(zt_tgrapheditorref* ref);
void zt_grapheditor_refsetbitmap(zt_tgrapheditor* graph, zt_tgrapheditorref* ref, int index);
zt_tfield* zt_grapheditor_refgetfield(zt_tgrapheditorref* ref);
// Field setters store the pointer; the element owns it and the old field is not freed.
void zt_grapheditor_refsetfield(zt_tgrapheditorref* ref, zt_tfield* field);

// ---------------------------------------------------------------------------------------------
// Nodes and links.
void zt_grapheditor_insertnode(zt_tgrapheditor* graph);
// Removes the node and every link to it; higher link targets move down by one.
void zt_grapheditor_deletenode(zt_tgrapheditor* graph, int index);
void zt_grapheditor_freenode(zt_tgrapheditor* graph);
int zt_grapheditor_getnbnode(zt_tgrapheditor* graph);
zt_tgrapheditornode* zt_grapheditor_getindexednode(zt_tgrapheditor* graph, int index);
zt_tgrapheditornode* zt_grapheditor_getnamednode(zt_tgrapheditor* graph, const char* name);
int zt_grapheditor_getnodeindex(zt_tgrapheditor* graph, zt_tgrapheditornode* node);
char* zt_grapheditor_nodegetname(zt_tgrapheditornode* node);
void zt_grapheditor_nodesetname(zt_tgrapheditornode* node, const char* name);
char* zt_grapheditor_nodegettype(zt_tgrapheditornode* node);
void zt_grapheditor_nodesettype(zt_tgrapheditornode* node, const char* type);
void zt_grapheditor_nodegetpos(zt_tgrapheditornode* node, int* x, int* y);
void zt_grapheditor_nodesetpos(zt_tgrapheditornode* node, int x, int y);
void zt_grapheditor_nodegetcolor(zt_tgrapheditornode* node, int* alpha, int* red, int* green, int* blue);
void zt_grapheditor_nodesetcolor(zt_tgrapheditornode* node, int alpha, int red, int green, int blue);
int zt_grapheditor_nodegetbitmap(zt_tgrapheditornode* node);
void zt_grapheditor_nodesetbitmap(zt_tgrapheditor* graph, zt_tgrapheditornode* node, int index);
zt_tfield* zt_grapheditor_nodegetfield(zt_tgrapheditornode* node);
void zt_grapheditor_nodesetfield(zt_tgrapheditornode* node, zt_tfield* field);
// Appends a link only to a node of the graph other than the node itself.
void zt_grapheditor_nodeinsertlink(zt_tgrapheditor* graph, zt_tgrapheditornode* node, int target);
void zt_grapheditor_nodedeletelink(zt_tgrapheditornode* node, int index);
void zt_grapheditor_nodefreelink(zt_tgrapheditornode* node);
int zt_grapheditor_nodegetnblink(zt_tgrapheditornode* node);
zt_tgrapheditorlink* zt_grapheditor_nodegetindexedlink(zt_tgrapheditornode* node, int index);
zt_tgrapheditorlink* zt_grapheditor_nodegetnamedlink(zt_tgrapheditornode* node, const char* name);
int zt_grapheditor_nodegetlinkindex(zt_tgrapheditornode* node, zt_tgrapheditorlink* link);
// 1 when target can be reached from node by following one or more links; a node is not its own
// parent. Links whose target is not a node of the graph lead nowhere.
int zt_grapheditor_nodeisparent(zt_tgrapheditor* graph, zt_tgrapheditornode* node, zt_tgrapheditornode* target);
char* zt_grapheditor_linkgetname(zt_tgrapheditorlink* link);
void zt_grapheditor_linksetname(zt_tgrapheditorlink* link, const char* name);
char* zt_grapheditor_linkgettype(zt_tgrapheditorlink* link);
void zt_grapheditor_linksettype(zt_tgrapheditorlink* link, const char* type);
void zt_grapheditor_linkgetcolor(zt_tgrapheditorlink* link, int* alpha, int* red, int* green, int* blue);
void zt_grapheditor_linksetcolor(zt_tgrapheditorlink* link, int alpha, int red, int green, int blue);
zt_tfield* zt_grapheditor_linkgetfield(zt_tgrapheditorlink* link);
void zt_grapheditor_linksetfield(zt_tgrapheditorlink* link, zt_tfield* field);
int zt_grapheditor_linkgettargetnode(zt_tgrapheditorlink* link);
// Stores the index unchecked; drawing and reachability skip targets that are not nodes.
void zt_grapheditor_linksettargetnode(zt_tgrapheditorlink* link, int target);

// ---------------------------------------------------------------------------------------------
// Pictures, owned by the graph.
// Takes the picture: it replaces (and frees) the first picture of the same name in its slot, or
// is appended. A null picture, or one the graph already holds, changes nothing.
void zt_grapheditor_insertbitmap(zt_tgrapheditor* graph, zt_tbitmap* bitmap);
// Frees the picture; indexes that named it become -1, higher ones move down by one.
void zt_grapheditor_deletebitmap(zt_tgrapheditor* graph, int index);
void zt_grapheditor_freebitmap(zt_tgrapheditor* graph);
int zt_grapheditor_getnbbitmap(zt_tgrapheditor* graph);
zt_tbitmap* zt_grapheditor_getindexedbitmap(zt_tgrapheditor* graph, int index);
zt_tbitmap* zt_grapheditor_getnamedbitmap(zt_tgrapheditor* graph, const char* name);
int zt_grapheditor_getbitmapindex(zt_tgrapheditor* graph, zt_tbitmap* bitmap);

// ---------------------------------------------------------------------------------------------
// Events.
void zt_grapheditor_insertevent(zt_tgrapheditor* graph);
void zt_grapheditor_deleteevent(zt_tgrapheditor* graph, int index);
void zt_grapheditor_freeevent(zt_tgrapheditor* graph);
int zt_grapheditor_getnbevent(zt_tgrapheditor* graph);
zt_tgrapheditorevent* zt_grapheditor_getindexedevent(zt_tgrapheditor* graph, int index);
zt_tgrapheditorevent* zt_grapheditor_getnamedevent(zt_tgrapheditor* graph, const char* name);
int zt_grapheditor_geteventindex(zt_tgrapheditor* graph, zt_tgrapheditorevent* event);
char* zt_grapheditor_eventgetname(zt_tgrapheditorevent* event);
void zt_grapheditor_eventsetname(zt_tgrapheditorevent* event, const char* name);
void zt_grapheditor_eventgetpos(zt_tgrapheditorevent* event, int* x, int* y);
void zt_grapheditor_eventsetpos(zt_tgrapheditorevent* event, int x, int y);
void zt_grapheditor_eventgetsize(zt_tgrapheditorevent* event, int* sizex, int* sizey);
void zt_grapheditor_eventsetsize(zt_tgrapheditorevent* event, int sizex, int sizey);
void zt_grapheditor_eventgetcolor(zt_tgrapheditorevent* event, int* alpha, int* red, int* green, int* blue);
// Each component is clamped to 0 .. 255.
void zt_grapheditor_eventsetcolor(zt_tgrapheditorevent* event, int alpha, int red, int green, int blue);
int zt_grapheditor_eventgetbitmap(zt_tgrapheditorevent* event);
// Clamps the index to -1 .. picture count - 1.
void zt_grapheditor_eventsetbitmap(zt_tgrapheditor* graph, zt_tgrapheditorevent* event, int index);
zt_tfield* zt_grapheditor_eventgetfield(zt_tgrapheditorevent* event);
void zt_grapheditor_eventsetfield(zt_tgrapheditorevent* event, zt_tfield* field);

// ---------------------------------------------------------------------------------------------
// Files. savechunck writes the "GRPH" chunk at the handle's position (an empty one for a null
// graph) and returns its size. loadchunck reads the first "GRPH" chunk found from start, by the
// search convention of the chunk reader; null when there is none (with a console line) or it is
// empty. Counts that the data cannot hold fail the read; picture indexes outside the pictures
// read -1 and links to missing nodes are dropped.
int zt_grapheditor_savechunck(zt_tgrapheditor* graph, int handle);
zt_tgrapheditor* zt_grapheditor_loadchunck(int handle, int end, int start);
// Null for a missing or empty file.
zt_tgrapheditor* zt_grapheditor_load(const char* filename);
// 0 when the file is written, -1 when not (the old file stays).
int zt_grapheditor_save(zt_tgrapheditor* graph, const char* filename);

// ---------------------------------------------------------------------------------------------
// Display and the editor's file dialogs. The canvas starts 12 pixels below the top of the
// screen, under the editor's menu bar.
constexpr int ZT_GRAPHEDITOR_CANVASY = 12;
// Draws the whole graph over the screen's back buffer; the graph must not be null.
void zt_grapheditor_display(zt_tgrapheditor* graph);
// The file name that the editor's load, save and save-as remember, for the whole program.
extern char ptr_tglobalgrapheditor[ZT_GRAPHEDITOR_NAMESIZE];
// "Load graph" file selector, then the chosen file's graph; null when cancelled or unreadable.
zt_tgrapheditor* zt_grapheditor_editorload();
// Saves under the remembered name (keeping the old file as name + ".bak": no copy, no save), else
// as save-as. 0 when written, -1 when not (a null graph, no name chosen, a backup or a write that
// failed: the console says why).
int zt_grapheditor_editorsave(zt_tgrapheditor* graph);
// "Save graph" file selector, then writes the graph and remembers the name.
int zt_grapheditor_editorsaveas(zt_tgrapheditor* graph);

// ---------------------------------------------------------------------------------------------
// The editor window: edits the graph (a new one for null) until File "Exit" is confirmed and
// answers the graph being edited, which differs from the argument after File "New" or "Load"
// (the argument was then freed).
zt_tgrapheditor* zt_grapheditor_launch(zt_tgrapheditor* graph);
// A field's graph (or a new one) in the editor window: the graph it answers, or null when that
// came back without a node, a picture or a reference (it is freed rather than attached).
zt_tgrapheditor* zt_grapheditor_editfield(zt_tgrapheditor* graph);

// Publishes the script bindings zt_grapheditor_<verb> in the class (class 0: as plug-in
// callbacks). Answers 0.
int zt_grapheditor_ginstall(zt_tvek* vekclass);
