// Fixture of the world builder tests: the record emptied before and after each test, a check
// that the test leaves no engine block behind, a counting stand-in for the console window, and WBUI bytes written and read through memory
// files.
#pragma once
#include <string>

#include "engine/core/zt_lowmem.hpp"
#include "engine/editors/zt_wbuilder.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_testenv.hpp"

class ZtWbuilderTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        zt_bitmap_install();
        zt_wbuilder_install();
        consols() = 0;
        zt_plugin_callbackinsert(
            "zt_winbox_consolcb", +[](zt_tvekcontainer*, zt_tplugin*) { return ++consols(), 0; });
        mBlocks = zt_lowmem_getnbusedblock();
    }

    void TearDown() override
    {
        zt_wbuilder_uninstall();
        EXPECT_EQ(zt_lowmem_getnbusedblock(), mBlocks) << "blocks left allocated";
        ZtEngineTest::TearDown();
    }

public:
    // Times the console window was opened; the hook stands in for its modal loop.
    static int& consols()
    {
        static int count = 0;
        return count;
    }

    // The record as one WBUI chunk.
    static std::string save()
    {
        zt_filememory_directcreate("wbuilder");
        int handle = -1;
        zt_file_open("wbuilder", &handle, 0);
        zt_wbuilder_savechunck(handle);
        zt_file_close(handle);
        void* data = nullptr;
        int size = 0;
        zt_filememory_getbuffer("wbuilder", &data, &size);
        std::string bytes(static_cast<const char*>(data), size_t(size));
        zt_filememory_uninstall("wbuilder");
        return bytes;
    }
    static void load(const std::string& bytes)
    {
        zt_filememory_directinstall("wbuilder", bytes.data(), int(bytes.size()));
        int handle = -1;
        zt_file_open("wbuilder", &handle, 1);
        zt_wbuilder_loadchunck(handle, int(bytes.size()), 0);
        zt_file_close(handle);
        zt_filememory_uninstall("wbuilder");
    }

private:
    int mBlocks = 0;
};
