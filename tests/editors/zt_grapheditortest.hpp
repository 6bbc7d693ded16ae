// Fixture of the graph tests: an empty graph that every test frees again, with a check that the
// test leaves no engine block behind, builders of nodes, links and pictures, and GRPH bytes
// written and read through memory files.
#pragma once
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_testenv.hpp"

// A 2 x 2 picture of that name whose pixel (1, 1) holds value.
inline zt_tbitmap* picture(const char* name, int value = 1)
{
    zt_tbitmap* bitmap = zt_bitmap_create(name, 2, 2, 32);
    zt_bitmap_setrawpixel(bitmap, 1, 1, value);
    return bitmap;
}

class ZtGraphTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        zt_bitmap_install();
        mBlocks = zt_lowmem_getnbusedblock();
        graph = zt_grapheditor_new();
    }

    void TearDown() override
    {
        zt_grapheditor_free(graph);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), mBlocks) << "blocks left allocated";
        ZtEngineTest::TearDown();
    }

    // Appends a node named name at (x, y); its index.
    int addnode(const char* name, int x = 0, int y = 0)
    {
        zt_grapheditor_insertnode(graph);
        const int n = zt_grapheditor_getnbnode(graph) - 1;
        zt_grapheditor_nodesetname(node(n), name);
        zt_grapheditor_nodesetpos(node(n), x, y);
        return n;
    }
    void link(int from, int to) { zt_grapheditor_nodeinsertlink(graph, node(from), to); }
    zt_tgrapheditornode* node(int index) { return zt_grapheditor_getindexednode(graph, index); }
    // The links of every node as "from>to", in order.
    std::vector<std::string> links(const zt_tgrapheditor* g = nullptr) const
    {
        g = g != nullptr ? g : graph;
        std::vector<std::string> out;
        for (int n = 0; n < g->nbnode; n++)
            for (int k = 0; k < g->node[n].nblink; k++)
                out.push_back(std::to_string(n) + ">" + std::to_string(g->node[n].link[k].target));
        return out;
    }

    // The GRPH chunk of g (null: an empty chunk).
    static std::string save(zt_tgrapheditor* g)
    {
        zt_filememory_directcreate("graph");
        int handle = -1;
        zt_file_open("graph", &handle, 0);
        zt_grapheditor_savechunck(g, handle);
        zt_file_close(handle);
        return take("graph");
    }
    static zt_tgrapheditor* load(const std::string& bytes)
    {
        zt_filememory_directinstall("graph", bytes.data(), int(bytes.size()));
        int handle = -1;
        zt_file_open("graph", &handle, 1);
        zt_tgrapheditor* g = zt_grapheditor_loadchunck(handle, int(bytes.size()), 0);
        zt_file_close(handle);
        zt_filememory_uninstall("graph");
        return g;
    }
    // The bytes of the memory file name, which is then removed.
    static std::string take(const char* name)
    {
        void* data = nullptr;
        int size = 0;
        zt_filememory_getbuffer(name, &data, &size);
        std::string bytes(static_cast<const char*>(data), size_t(size));
        zt_filememory_uninstall(name);
        return bytes;
    }

    zt_tgrapheditor* graph = nullptr;

private:
    int mBlocks = 0;
};
