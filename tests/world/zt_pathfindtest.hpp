// Fixture of the path-finding tests: an empty graph that every test frees again, with a check
// that the test leaves no engine block behind, a seeded random generator, builders of nodes and
// links, and PATH bytes written and read through memory files.
#pragma once
#include <string>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/support/zt_testenv.hpp"

// The scenery of the test world, answered by the host's cylinder hook: a floor at height floory
// (a sweep down across it stops on it) and a wall across the x axis at wallx (a sweep crossing it
// stops there). What the hook was last asked is kept.
struct zt_pathfindscenery
{
    float floory = 1e9f;
    float wallx = 1e9f;
    int calls = 0;
    uint32_t colid = 0;
    float radius = -1.0f;
};

inline zt_pathfindscenery& zt_pathfindsceneryprobe()
{
    static zt_pathfindscenery scenery;
    return scenery;
}

inline int zt_pathfindsceneryhook(zt_tvekcontainer*, zt_tplugin*)
{
    zt_pathfindscenery& w = zt_pathfindsceneryprobe();
    w.calls++;
    w.colid = uint32_t(zt_plugin_callbackgetintparameter(1));
    w.radius = zt_plugin_callbackgetfloatparameter(5);
    float s[3];
    float* e[3];
    for (int a = 0; a < 3; a++) {
        s[a] = zt_plugin_callbackgetfloatparameter(2 + a);
        e[a] = static_cast<float*>(zt_plugin_callbackgetvoidparameter(6 + a));
    }
    if (s[1] < w.floory && *e[1] >= w.floory) {
        *e[1] = w.floory;
        return 1;
    }
    if ((s[0] < w.wallx) != (*e[0] < w.wallx)) {
        const float t = (w.wallx - s[0]) / (*e[0] - s[0]);
        for (int a = 0; a < 3; a++)
            *e[a] = s[a] + t * (*e[a] - s[a]);
        return 1;
    }
    return 0;
}

class ZtPathfindTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        zt_sys_initrandom(12345);
        mBlocks = zt_lowmem_getnbusedblock();
        graph = zt_pathfind_new();
    }

    void TearDown() override
    {
        zt_pathfind_free(graph);
        if (mWorld != nullptr) {
            zt_world3d_free(mWorld);
            zt_plugin_callbackdelete(mHook);
            if (zt_plugin_callbackgetnbfunction() == 0)
                zt_plugin_callbackfree();
        }
        zt_field_free(zt_sys_getfield());
        zt_sys_setfield(nullptr);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), mBlocks) << "blocks left allocated";
        ZtEngineTest::TearDown();
    }

    // The octree over the nodes is built with cells no smaller than size (a system field that
    // the test frees).
    static void setoctreedepth(const char* size)
    {
        if (zt_sys_getfield() == nullptr)
            zt_sys_setfield(zt_field_new());
        zt_field_insertkey(zt_sys_getfield(), "quindral_octreedepth", size, "int1");
    }

    int32_t addnode(float x, float y, float z, float radius = 1.0f)
    {
        zt_pathfind_insertnode(graph);
        const int32_t node = zt_pathfind_getnbnode(graph) - 1;
        zt_pathfind_setnodepos(graph, node, x, y, z);
        zt_pathfind_setnoderadius(graph, node, radius);
        return node;
    }

    void linkboth(int32_t a, int32_t b, float radius = 5.0f)
    {
        zt_pathfind_linknode(graph, a, b, radius);
        zt_pathfind_linknode(graph, b, a, radius);
    }

    bool linked(int32_t from, int32_t to) const
    {
        for (int32_t k = 0; k < zt_pathfind_getnodenblink(graph, from); k++)
            if (zt_pathfind_getnodelink(graph, from, k) == to)
                return true;
        return false;
    }

    // The PATH chunk of the graph (null: an empty chunk).
    static std::string save(zt_tpathfind* g)
    {
        zt_filememory_directcreate("graph");
        int handle = -1;
        zt_file_open("graph", &handle, 0);
        zt_pathfind_savechunck(g, handle);
        zt_file_close(handle);
        void* data = nullptr;
        int size = 0;
        zt_filememory_getbuffer("graph", &data, &size);
        std::string bytes(static_cast<const char*>(data), size_t(size));
        zt_filememory_uninstall("graph");
        return bytes;
    }

    static zt_tpathfind* load(const std::string& bytes)
    {
        zt_filememory_directinstall("graph", bytes.data(), int(bytes.size()));
        int handle = -1;
        zt_file_open("graph", &handle, 1);
        zt_tpathfind* g = zt_pathfind_loadchunck(handle, int(bytes.size()), 0);
        zt_file_close(handle);
        zt_filememory_uninstall("graph");
        return g;
    }

    // A world without sectors whose floor and wall the host's hook gives.
    zt_tworld3d* scenery(float floory, float wallx)
    {
        if (mWorld == nullptr) {
            mHook = zt_plugin_callbackinsert("zt_world3d_testcol3dcylindercb", zt_pathfindsceneryhook);
            mWorld = zt_world3d_new("scenery");
        }
        zt_pathfindsceneryprobe() = {floory, wallx};
        return mWorld;
    }

    zt_tpathfind* graph = nullptr;

private:
    int mBlocks = 0;
    zt_tworld3d* mWorld = nullptr;
    zt_tplugincallback* mHook = nullptr;
};
