// Intrusive doubly-linked list: the owner embeds a node in its own objects and keeps a
// one-word head (the first node, or null). The functions only relink nodes: they never
// allocate, free or check membership, so unlinking a node from a list that does not hold it
// corrupts that list. "last" is this engine's word for the previous node.
#pragma once

struct zt_tlist
{
    void* pointer;  // the owner's object, usually the record that embeds the node
    zt_tlist* last; // previous node, null for the first
    zt_tlist* next; // next node, null for the last
};

void zt_list_init(zt_tlist** head);
void zt_list_setpointer(zt_tlist* node, void* object);
void* zt_list_getpointer(zt_tlist* node);
// Links node in at the front of the list.
void zt_list_add(zt_tlist** head, zt_tlist* node);
// Links added in front of node (at the front of the list when node has no previous node).
void zt_list_addlast(zt_tlist** head, zt_tlist* node, zt_tlist* added);
// Links added behind node.
void zt_list_addnext(zt_tlist* node, zt_tlist* added);
// Unlinks node; its own links are left as they were.
void zt_list_delete(zt_tlist** head, zt_tlist* node);
zt_tlist* zt_list_getlast(zt_tlist* node);
zt_tlist* zt_list_getnext(zt_tlist* node);
