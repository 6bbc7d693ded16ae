// Selection lists and the tree selector. The pending selection list (nbselect and select of
// ptr_twinbox) is filled line by line with zt_winbox_addselect and consumed by the next list
// window: the "Selector" (a caption, a text input and a "Select" button) or the smaller "List
// selector". Both answer the chosen line's insertion number, its id and its text, and open
// scrolled to where the last window of their kind was left. A tree keeps its nodes in insertion
// order, each with its depth: a node's parent is the nearest earlier node of smaller depth, so
// nodes are added depth first. The tree selector shows the visible nodes in the text editor
// window in select mode, opens or closes a branch when the user points at its marker and answers
// the node pointed at on its text. A host replaces each operation by registering a hook under
// its name followed by "cb".
#pragma once
#include <cstdint>

// An entry of the pending list, or a node of a tree.
struct zt_twinboxselect
{
    int32_t index; // position at insertion
    int32_t id;
    int32_t level;  // tree: depth, 0 for a root; list: 0
    int32_t open;   // tree: 1 when the branch is shown open
    uint32_t color; // list: RGB565 colour of the line; tree: 0
    char text[512];
};

struct zt_twinboxtree
{
    int32_t nbnode;
    zt_twinboxselect* node;
};

// Appends a line (hook slots 0 id, 1 text; with a hook the list is left alone).
void zt_winbox_addselect(int id, const char* text, int colour);
void zt_winbox_freeselect();
// The order of flags bit 0: 1 when a's text is equal to or after b's, case ignored.
int zt_winbox_sortselect(void* a, void* b, void* user);
// The Selector over the pending list, sorted by text when flags bit 0 is set: the chosen line's
// index, or -1 (then id gets 0 and text the typed text after "Select", else stays empty). The
// list is freed once a window was shown. Hook slots 0 title, 2 text, 3 x, 4 y, 5 flags; id from
// int slot 1.
int zt_winbox_select(const char* title, int* id, char* text, int x, int y, int flags);
// The List selector, the same without caption, input and button. Hook slots 1 text, 2 x, 3 y,
// 4 flags; id from int slot 0.
int zt_winbox_listselect(int* id, char* text, int x, int y, int flags);

// A new empty tree, or the hook's pointer; null without the toolkit.
zt_twinboxtree* zt_winbox_createtreeselect();
// Adds a root (parent -1) or a child under every node whose id is parent; answers id, or -1
// without the toolkit or tree. Hook slots 0 tree, 1 id, 2 text, 3 parent.
int zt_winbox_addtreeselect(zt_twinboxtree* tree, int id, const char* text, int parent);
// The chosen node's index, or -1. Hook slots 0 tree, 1 title, 3 text, 4 x, 5 y; id from int
// slot 2.
int zt_winbox_treeselect(zt_twinboxtree* tree, const char* title, int* id, char* text, int x, int y);
// Frees the tree and answers 0, or hands it to the hook (slot 0), which then owns it, and
// answers the hook's result.
int zt_winbox_closetreeselect(zt_twinboxtree* tree);

int zt_gwinbox_addselect();
int zt_gwinbox_getnbselect();
int zt_gwinbox_getselect();
int zt_gwinbox_select();
int zt_gwinbox_listselect();
int zt_gwinbox_freeselect();
void* zt_gwinbox_createtreeselect();
int zt_gwinbox_addtreeselect();
int zt_gwinbox_getnbtreeselect();
int zt_gwinbox_gettreeselect();
int zt_gwinbox_treeselect();
int zt_gwinbox_closetreeselect();
