// Feeds arbitrary bytes to the octree loader. An octree it accepts must save, load and save
// again to the same bytes, and survive resolving, walking, copying and optimizing.
#include "engine/files/zt_file.hpp"
#include "engine/render3d/zt_octree.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

namespace {
int g_item;

// Items of even index exist, odd ones do not.
void* update(int32_t index, void*) { return (index & 1) == 0 ? &g_item : nullptr; }

// Box tests answer by the box's level of detail: look inside, take all, or skip.
int test(void* item, void* user, float, float, float, float, float, float, float)
{
    int& calls = *static_cast<int*>(user);
    calls++;
    return item != nullptr ? 0 : calls % 3;
}

zt_toctree* load(const char* name)
{
    const int size = zt_file_getsize(name);
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return nullptr;
    zt_toctree* octree = zt_octree_loadchunck(handle, size, 0);
    zt_file_close(handle);
    return octree;
}

void save(const zt_toctree* octree, const char* name)
{
    zt_filememory_directcreate(name);
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_octree_savechunck(octree, handle);
    zt_file_close(handle);
}

void exercise(zt_toctree* octree)
{
    int calls = 0;
    zt_octree_updatepointer(octree, update, nullptr);
    zt_octree_test(octree, test, &calls);
    zt_toctree* copy = zt_octree_copy(octree);
    zt_octree_optimize(copy);
    zt_octree_test(copy, test, &calls);
    zt_octree_updatepointer(copy, update, nullptr);
    zt_octree_test(copy, test, &calls);
    if (copy->nbnode > 0) {
        zt_octree_nodeinsertinclude(copy, copy->nbnode - 1, 0);
        zt_octree_nodedeleteinclude(copy, 0, 0);
    }
    zt_octree_free(copy);
}

void run(int)
{
    zt_toctree* octree = load("tree.otr");
    if (octree == nullptr)
        return;
    save(octree, "first.otr");
    zt_toctree* again = load("first.otr");
    zt_fuzzmemory_check(again != nullptr);
    save(again, "second.otr");
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.otr", "second.otr"));
    exercise(again);
    zt_octree_free(again);
    zt_octree_free(octree);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzmemory_run("tree.otr", data, size, run);
}
