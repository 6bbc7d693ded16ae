// Octrees: a spatial index over the items of an owner (the faces of a mesh, the meshes of a
// world, the nodes of a path-finding graph). The module knows nothing about the items: the owner
// hands it a callback that says whether an item lies inside a box and how far it reaches, one
// that turns an item index into its address, and, for walks, one that tests boxes and items.
// Besides its eight octants a node may have a centred box, six face-centred boxes and nine
// half-space slabs as children; child boxes may overlap and shrink to the items they hold.
// Octrees are stored as "OTRE" chunks inside scene, world and path-finding files.
#pragma once
#include <cstdint>

struct zt_tvek;
struct zt_toctreenode;

// A child of a node: its index in the node array and, once resolved, its address.
struct zt_toctreechild
{
    int32_t index;
    zt_toctreenode* node;
};

// An item held by a node or excluded from the tree: its index in the owner's item array and,
// once resolved through the owner's callback, its address.
struct zt_toctreeitem
{
    int32_t index;
    void* item;
};

// Node flag: the node and its subtree are hidden from walks (not looked at on the root).
constexpr uint32_t ZT_OCTREE_NODESKIP = 1;

struct zt_toctreenode
{
    uint32_t flag;
    int32_t level; // 0 for the root, parent level + 1 for a child
    float x;       // box centre
    float y;
    float z;
    float sizex; // box half extents
    float sizey;
    float sizez;
    float radius; // radius of the box's bounding sphere
    // A built tree holds each list in a block of its own size, except that the nodes that split
    // alike (see zt_octree_build) hold one block of their items between them; a loaded or copied
    // tree holds each list as a growable array of its own.
    int32_t nbchild;
    zt_toctreechild* child;
    int32_t nbinclude;
    zt_toctreeitem* include; // the items held by this node
};

// The header; owners keep it inside their own record and copy a built or loaded header into it.
struct zt_toctree
{
    int32_t nblevel;
    int32_t nbnode;
    zt_toctreenode* node; // growable array; node 0 is the root
    int32_t nbexclude;
    zt_toctreeitem* exclude; // growable array: items outside the tree, handed to every walk
    void* parentclass;
    void (*parentclassdelete)(void* parentclass);
};

// Modes of the insert callback.
constexpr int32_t ZT_OCTREE_SEARCH = 0;   // first item from *index on inside the box
constexpr int32_t ZT_OCTREE_POSITION = 1; // item *index's position
constexpr int32_t ZT_OCTREE_SIZE = 2;     // item *index's size and radius

// Insert callback of the owner, (half x, y, z, radius, index, owner, mode, centre x, y, z):
// mode 0 finds, from item *index on, the first item lying completely inside the box of the
// centre and the three half sizes, answers its address, sets *index to it, overwrites the half
// sizes with the item's reach from the centre along each axis and the radius with the length of
// that reach; null when none. Mode 1 writes item *index's position into the three half sizes,
// mode 2 its size into them and the radius; both answer the item. A null radius (the exclude
// collection) is answered with null by the engine's owners.
using zt_toctreeinsert = void* (*)(float* sizex, float* sizey, float* sizez, float* radius, int32_t* index,
                                   void* owner, int32_t mode, float x, float y, float z);
// Update callback of the owner: the address of the item at index, null when there is none.
using zt_toctreeupdate = void* (*)(int32_t index, void* owner);
// Test callback of a walk. With a null item, a box test: 0 looks inside the box, 1 accepts its
// whole subtree without further box tests, any other value skips it. With an item: 0 goes on,
// any other value ends the walk.
using zt_toctreetest = int (*)(void* item, void* user, float x, float y, float z, float sizex, float sizey,
                               float sizez, float radius);

// State of one walk, local to the call of zt_octree_test.
struct zt_toctreewalk
{
    zt_toctree* octree;
    zt_toctreetest test;
    void* user;
};

// Builds the octree of the owner's items in the box (centre, half sizes), cells no smaller than
// minsize; a new header with resolved pointers, or null (no item in the box, a box too small for
// two levels, or a minimum size of 0 or less). The caller copies the header into its record and
// frees the returned block.
zt_toctree* zt_octree_new(zt_toctreeinsert insert, void* owner, float x, float y, float z, float sizex, float sizey,
                          float sizez, float minsize);
// zt_octree_new over a centre and half sizes of three floats each. With reuse, the build splits
// a node like an earlier node of its level whose box and items are the same, without asking the
// owner again (its answers depend only on the box and the item); without, it splits every node
// and builds the same tree more slowly.
zt_toctree* zt_octree_build(zt_toctreeinsert insert, void* owner, const float* centre, const float* half, float minsize,
                            bool reuse);
// Reads the first "OTRE" chunk found from start; a new header whose child and item pointers stay
// unresolved until zt_octree_updatepointer, or null.
zt_toctree* zt_octree_loadchunck(int handle, int end, int start);
// Writes "OTRE"; a null octree as an empty chunk.
void zt_octree_savechunck(const zt_toctree* octree, int handle);
// Frees every node's lists, the node array and the exclude list and zero-fills the header in
// place, the wrapper pair too, without calling the wrapper's delete callback.
void zt_octree_deleteall(zt_toctree* octree);
// How an owner drops the octree it keeps: the wrapper's delete callback first (when one is set),
// then zt_octree_deleteall. Null is ignored.
void zt_octree_drop(zt_toctree* octree);
// zt_octree_drop, then frees the header block itself. Null is ignored.
void zt_octree_free(zt_toctree* octree);
// Removes the nodes without children and includes; call zt_octree_updatepointer afterwards.
void zt_octree_optimize(zt_toctree* octree);
// A new header with copies of every list and no wrapper; child and item pointers still point
// into the source until zt_octree_updatepointer. Null for a null octree.
zt_toctree* zt_octree_copy(const zt_toctree* octree);
// Every include and exclude entry gets update(index, owner), every child entry the address of
// its node. Nothing for a null octree or callback.
void zt_octree_updatepointer(zt_toctree* octree, zt_toctreeupdate update, void* owner);
// Walks the tree: the excludes, then the root's items and the children the test accepts. The
// answer is 0 when the walk went through, an exclude item's non-zero answer, or -1 when another
// item's test ended it.
int zt_octree_test(zt_toctree* octree, zt_toctreetest test, void* user);
// The two recursive halves of the walk: with box tests, and without them (a subtree accepted
// whole). 0 to go on, -1 when an item's test ended the walk.
int zt_octree_testnode(zt_toctreewalk* walk, const zt_toctreenode* node);
int zt_octree_fasttestnode(zt_toctreewalk* walk, const zt_toctreenode* node);
// Inserts an empty item entry at position of the node's include list / removes the entry there,
// then resolves every child pointer again. Nothing for a bad node or position.
void zt_octree_nodeinsertinclude(zt_toctree* octree, int32_t node, int32_t position);
void zt_octree_nodedeleteinclude(zt_toctree* octree, int32_t node, int32_t position);

// The walk of zt_octree_test over a visitor known when compiling, so that owners that walk their
// octrees often have their box and item tests inlined. visitor.box(child) answers as a box test;
// visitor.item(entry, node) as an item test, node null for the excludes.
namespace zt_octreewalk {
template <typename Visitor>
int items(Visitor& visitor, const zt_toctreenode* node)
{
    for (int32_t k = 0; k < node->nbinclude; k++)
        __builtin_prefetch(node->include[k].item);
    for (int32_t k = 0; k < node->nbinclude; k++)
        if (node->include[k].item != nullptr && visitor.item(node->include[k], node) != 0)
            return -1;
    return 0;
}

// The children a walk may enter: resolved and not hidden.
inline const zt_toctreenode* walkable(const zt_toctreenode* node, int32_t k)
{
    const zt_toctreenode* child = node->child[k].node;
    return child != nullptr && (child->flag & ZT_OCTREE_NODESKIP) == 0 ? child : nullptr;
}

template <typename Visitor>
int fasttestnode(Visitor& visitor, const zt_toctreenode* node)
{
    if (items(visitor, node) != 0)
        return -1;
    for (int32_t k = 0; k < node->nbchild; k++) {
        const zt_toctreenode* child = walkable(node, k);
        if (child != nullptr && fasttestnode(visitor, child) != 0)
            return -1;
    }
    return 0;
}

// Asks for a node's lists and its children's boxes before they are read, so that the walk waits
// for these separate blocks together rather than one after another.
inline void prefetch(const zt_toctreenode* node)
{
    __builtin_prefetch(node->include);
    for (int32_t k = 0; k < node->nbchild; k++)
        __builtin_prefetch(node->child[k].node);
}

template <typename Visitor>
int testnode(Visitor& visitor, const zt_toctreenode* node)
{
    prefetch(node);
    if (items(visitor, node) != 0)
        return -1;
    for (int32_t k = 0; k < node->nbchild; k++) {
        const zt_toctreenode* child = walkable(node, k);
        if (child == nullptr)
            continue;
        const int answer = visitor.box(*child);
        if ((answer == 0 && testnode(visitor, child) != 0) || (answer == 1 && fasttestnode(visitor, child) != 0))
            return -1;
    }
    return 0;
}
} // namespace zt_octreewalk

template <typename Visitor>
int zt_octree_visit(zt_toctree* octree, Visitor& visitor)
{
    if (octree == nullptr || octree->nbnode <= 0)
        return 0;
    for (int32_t k = 0; k < octree->nbexclude; k++) {
        if (octree->exclude[k].item == nullptr)
            continue;
        if (const int answer = visitor.item(octree->exclude[k], nullptr))
            return answer;
    }
    return zt_octreewalk::testnode(visitor, &octree->node[0]);
}

// Publishes the script bindings zt_octree_<verb> in the class (class 0: as plug-in callbacks).
// Answers 0.
int zt_octree_ginstall(zt_tvek* vekclass);
// The binding of "zt_octree_ginstall": the class in argument 0.
int zt_goctree_ginstall();
