// Small trees for scripts: a root node owns every node of its tree as a cell of one free-list
// cell array, and each node may keep an array of pointers to its children. A node's parent is
// the root until it is linked under another node; unlinking moves it back under the root.
#pragma once
#include <cstdint>

#include "engine/core/zt_xarray.hpp"

struct zt_ttreenode
{
    void* parentclass;          // wrapper object, set by scripts
    void (*deleteclass)(void*); // called with parentclass when the root is freed
    int32_t type;               // free for the script
    void* pointer;              // free for the script
    zt_ttreenode* root;         // the root that owns this node; null for a root
    zt_ttreenode* parent;
    zt_txarray* nodes;    // root only: the tree's nodes (free list), null while none
    zt_txarray* children; // pointers to child nodes, null while none
};

zt_ttreenode* zt_treenode_new();
// Freeing a node hands its children to its parent; freeing a root frees the whole tree.
void zt_treenode_free(zt_ttreenode* node);
zt_ttreenode* zt_treenode_insertnode(zt_ttreenode* root);
void zt_treenode_deletenode(zt_ttreenode* root, int index);
int zt_treenode_getnbnode(zt_ttreenode* root);
zt_ttreenode* zt_treenode_getindexednode(zt_ttreenode* root, int index);
int zt_treenode_getnodeindex(zt_ttreenode* node);
int zt_treenode_getnbchild(zt_ttreenode* node);
// Address of the children array's cell at index (the cell holds the child pointer).
void* zt_treenode_getchild(zt_ttreenode* node, int index);
// 1 when ancestor is met above node following the parent words.
int zt_treenode_isparent(zt_ttreenode* ancestor, zt_ttreenode* node);
void zt_treenode_link(zt_ttreenode* parent, zt_ttreenode* node);
void zt_treenode_unlink(zt_ttreenode* node);
