/*
 * Publishes the tree nodes to scripts through the table in zt_treenode_ginstall. Wrappers that
 * work on a node take it from argument 0 through nodeargument, and a missing one gives 0 or a null
 * pointer. Plain properties are read and written directly in the node's fields, while operations
 * that build, count, search or relink the tree go to the zt_treenode functions.
 */
#include "engine/bind/zt_treenodebind.hpp"

#include "engine/core/zt_treenode.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

constexpr const char kFile[] = "zt_treenode.cpp";

// Argument 0 as a node; a null node is reported for the binding's line.
zt_ttreenode* nodeargument(int line) { return zt_vek_requiredargument<zt_ttreenode>(0, kFile, line); }

// Unlike argument 0, a null here is not reported; it goes on to zt_treenode_isparent or
// zt_treenode_link.
zt_ttreenode* secondnode() { return static_cast<zt_ttreenode*>(zt_vek_argumentvoid(1)); }

int zt_gtreenode_ginstall() { return zt_vek_ginstallbinding(zt_treenode_ginstall, kFile, __LINE__); }

void* zt_gtreenode_getparentclass()
{
    zt_ttreenode* node = nodeargument(__LINE__);
    return node ? node->parentclass : nullptr;
}

int zt_gtreenode_setparentclass()
{
    if (zt_ttreenode* node = nodeargument(__LINE__)) {
        // The pointer and the function that goes with it are replaced together, and the former
        // deleteclass is not called here. Argument 2 must be the address of a function with the
        // signature void(void*).
        node->parentclass = zt_vek_argumentvoid(1);
        node->deleteclass = reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2));
    }
    return 0;
}

void* zt_gtreenode_new() { return zt_treenode_new(); }

int zt_gtreenode_free()
{
    // The script's copies of the address do not change, and nodeargument catches only null, so a
    // freed node must not be passed in again.
    if (zt_ttreenode* node = nodeargument(__LINE__))
        zt_treenode_free(node);
    return 0;
}

int zt_gtreenode_gettype()
{
    zt_ttreenode* node = nodeargument(__LINE__);
    // The 0 for a null node is also a type that a node can hold.
    return node ? node->type : 0;
}

int zt_gtreenode_settype()
{
    if (zt_ttreenode* node = nodeargument(__LINE__))
        node->type = zt_vek_argumentint(1);
    return 0;
}

void* zt_gtreenode_getpointer()
{
    zt_ttreenode* node = nodeargument(__LINE__);
    return node ? node->pointer : nullptr;
}

int zt_gtreenode_setpointer()
{
    if (zt_ttreenode* node = nodeargument(__LINE__))
        node->pointer = zt_vek_argumentvoid(1);
    return 0;
}

void* zt_gtreenode_insertnode()
{
    zt_ttreenode* root = nodeargument(__LINE__);
    return root ? zt_treenode_insertnode(root) : nullptr;
}

int zt_gtreenode_deletenode()
{
    if (zt_ttreenode* root = nodeargument(__LINE__))
        zt_treenode_deletenode(root, zt_vek_argumentint(1));
    return 0;
}

int zt_gtreenode_getnbnode()
{
    zt_ttreenode* root = nodeargument(__LINE__);
    return root ? zt_treenode_getnbnode(root) : 0;
}

void* zt_gtreenode_getindexednode()
{
    zt_ttreenode* root = nodeargument(__LINE__);
    // The index goes through as it is; its range is left to zt_treenode_getindexednode.
    return root ? zt_treenode_getindexednode(root, zt_vek_argumentint(1)) : nullptr;
}

int zt_gtreenode_getnodeindex()
{
    zt_ttreenode* node = nodeargument(__LINE__);
    return node ? zt_treenode_getnodeindex(node) : 0;
}

void* zt_gtreenode_getroot()
{
    zt_ttreenode* node = nodeargument(__LINE__);
    // Read from the field without walking up the parents, so it relies on changes to the tree
    // keeping the field up to date.
    return node ? node->root : nullptr;
}

void* zt_gtreenode_getparent()
{
    zt_ttreenode* node = nodeargument(__LINE__);
    return node ? node->parent : nullptr;
}

int zt_gtreenode_getnbchild()
{
    zt_ttreenode* node = nodeargument(__LINE__);
    return node ? zt_treenode_getnbchild(node) : 0;
}

void* zt_gtreenode_getchild()
{
    zt_ttreenode* node = nodeargument(__LINE__);
    return node ? zt_treenode_getchild(node, zt_vek_argumentint(1)) : nullptr;
}

int zt_gtreenode_isparent()
{
    zt_ttreenode* ancestor = nodeargument(__LINE__);
    // The order matters: argument 0 is the supposed ancestor, argument 1 the node that is asked
    // about.
    return ancestor ? zt_treenode_isparent(ancestor, secondnode()) : 0;
}

int zt_gtreenode_link()
{
    if (zt_ttreenode* parent = nodeargument(__LINE__))
        zt_treenode_link(parent, secondnode());
    return 0;
}

int zt_gtreenode_unlink()
{
    if (zt_ttreenode* node = nodeargument(__LINE__))
        zt_treenode_unlink(node);
    return 0;
}

} // namespace

int zt_treenode_ginstall(zt_tvek* vekclass)
{
    // Static, so the rows outlast the call. A script knows a function by its string alone, so
    // renaming one breaks the scripts that use it.
    static const zt_tvekbinding bindings[] = {
        {"zt_treenode_ginstall", zt_gtreenode_ginstall},
        {"zt_treenode_getparentclass", zt_gtreenode_getparentclass},
        {"zt_treenode_setparentclass", zt_gtreenode_setparentclass},
        {"zt_treenode_new", zt_gtreenode_new},
        {"zt_treenode_free", zt_gtreenode_free},
        {"zt_treenode_gettype", zt_gtreenode_gettype},
        {"zt_treenode_settype", zt_gtreenode_settype},
        {"zt_treenode_getpointer", zt_gtreenode_getpointer},
        {"zt_treenode_setpointer", zt_gtreenode_setpointer},
        {"zt_treenode_insertnode", zt_gtreenode_insertnode},
        {"zt_treenode_deletenode", zt_gtreenode_deletenode},
        {"zt_treenode_getnbnode", zt_gtreenode_getnbnode},
        {"zt_treenode_getindexednode", zt_gtreenode_getindexednode},
        {"zt_treenode_getnodeindex", zt_gtreenode_getnodeindex},
        {"zt_treenode_getroot", zt_gtreenode_getroot},
        {"zt_treenode_getparent", zt_gtreenode_getparent},
        {"zt_treenode_getnbchild", zt_gtreenode_getnbchild},
        {"zt_treenode_getchild", zt_gtreenode_getchild},
        {"zt_treenode_isparent", zt_gtreenode_isparent},
        {"zt_treenode_link", zt_gtreenode_link},
        {"zt_treenode_unlink", zt_gtreenode_unlink},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
