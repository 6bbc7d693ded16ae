#include "engine/core/zt_treenode.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"

namespace {

constexpr const char kFile[] = "zt_treenode.cpp";

// Removes the first entry equal to node from its parent's children, freeing the array when it
// becomes empty. A node that is not an entry there is left alone.
void detach(zt_ttreenode* node)
{
    zt_ttreenode* parent = node->parent;
    if (!parent || !parent->children)
        return;
    int count = zt_xarray_getnbcell(parent->children);
    for (int i = 0; i < count; ++i) {
        if (zt_xarray_getcellvoid(parent->children, i, 0) != node)
            continue;
        zt_xarray_deletecelldebug(parent->children, i, kFile, __LINE__);
        if (zt_xarray_getnbcell(parent->children) == 0) {
            zt_xarray_freedebug(parent->children, kFile, __LINE__);
            parent->children = nullptr;
        }
        return;
    }
}

// Appends node to parent's children and makes parent its parent.
void attach(zt_ttreenode* parent, zt_ttreenode* node)
{
    if (!parent->children)
        parent->children = zt_xarray_newarraydebug(sizeof(zt_ttreenode*), kFile, __LINE__);
    void* cell = zt_xarray_insertcellenddebug(parent->children, kFile, __LINE__);
    zt_sys_setvoid(cell, 0, node);
    node->parent = parent;
}

// Frees a node of a tree: its children move to its parent, then its cell goes.
void freenode(zt_ttreenode* node)
{
    zt_ttreenode* root = node->root;
    int count = zt_xarray_getnbcell(node->children);
    for (int i = 0; i < count; ++i)
        zt_treenode_link(node->parent, static_cast<zt_ttreenode*>(zt_xarray_getcellvoid(node->children, 0, 0)));
    // Only taken out of its parent's children: moving it under the root first, as an unlink
    // would, left the root holding a pointer to the freed cell.
    detach(node);
    zt_xarray_deletecurrentcelldebug(root->nodes, node, kFile, __LINE__);
    if (zt_xarray_getnbcell(root->nodes) == 0) {
        zt_xarray_freedebug(root->nodes, kFile, __LINE__);
        root->nodes = nullptr;
    }
}

void freeroot(zt_ttreenode* root)
{
    int count = zt_xarray_getnbcell(root->nodes);
    for (int i = 0; i < count; ++i)
        freenode(static_cast<zt_ttreenode*>(zt_xarray_getcellfirst(root->nodes, 0)));
    if (root->parentclass && root->deleteclass)
        root->deleteclass(root->parentclass);
    zt_mem_deallocdebug(root, kFile, __LINE__);
}

} // namespace

zt_ttreenode* zt_treenode_new()
{
    return static_cast<zt_ttreenode*>(zt_mem_clearallocdebug(sizeof(zt_ttreenode), kFile, __LINE__));
}

void zt_treenode_free(zt_ttreenode* node)
{
    if (!node)
        return;
    if (node->root)
        freenode(node);
    else
        freeroot(node);
}

zt_ttreenode* zt_treenode_insertnode(zt_ttreenode* root)
{
    // Only a root owns nodes: a node given a node array of its own would never free it.
    if (!root || root->root)
        return nullptr;
    if (!root->nodes)
        root->nodes = zt_xarray_newdynamicfreelistdebug(sizeof(zt_ttreenode), kFile, __LINE__);
    auto* node = static_cast<zt_ttreenode*>(zt_xarray_insertcellenddebug(root->nodes, kFile, __LINE__));
    node->root = root;
    node->parent = root;
    return node;
}

void zt_treenode_deletenode(zt_ttreenode* root, int index)
{
    zt_treenode_free(zt_treenode_getindexednode(root, index));
}

int zt_treenode_getnbnode(zt_ttreenode* root) { return root ? zt_xarray_getnbcell(root->nodes) : 0; }

zt_ttreenode* zt_treenode_getindexednode(zt_ttreenode* root, int index)
{
    return root ? static_cast<zt_ttreenode*>(zt_xarray_getcell(root->nodes, index, 0)) : nullptr;
}

int zt_treenode_getnodeindex(zt_ttreenode* node)
{
    return node && node->root ? zt_xarray_getcellindex(node->root->nodes, node) : 0;
}

int zt_treenode_getnbchild(zt_ttreenode* node) { return node ? zt_xarray_getnbcell(node->children) : 0; }

void* zt_treenode_getchild(zt_ttreenode* node, int index)
{
    return node ? zt_xarray_getcell(node->children, index, 0) : nullptr;
}

int zt_treenode_isparent(zt_ttreenode* ancestor, zt_ttreenode* node)
{
    if (!ancestor || !node)
        return 0;
    for (zt_ttreenode* above = node->parent; above; above = above->parent)
        if (above == ancestor)
            return 1;
    return 0;
}

void zt_treenode_link(zt_ttreenode* parent, zt_ttreenode* node)
{
    if (!parent || !node || (parent->root != node->root && parent != node->root))
        return;
    // A node never goes under itself or under one of its own descendants.
    if (parent == node || zt_treenode_isparent(node, parent))
        return;
    // The node leaves its old parent's children (the root's too), so it is never the child of
    // two nodes.
    detach(node);
    attach(parent, node);
}

void zt_treenode_unlink(zt_ttreenode* node)
{
    if (!node || !node->parent || node->parent == node->root)
        return;
    detach(node);
    attach(node->root, node);
}
