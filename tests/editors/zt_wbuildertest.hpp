// Fixture of the world builder tests: the record emptied before and after each test, a check
// that the test leaves no engine block behind, stand-ins for the console window, requests and pick lists, and WBUI bytes written and read through memory
// files.
#pragma once
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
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
        dialogs() = tdialogs{};
        zt_plugin_callbackinsert(
            "zt_winbox_consolcb", +[](zt_tvekcontainer*, zt_tplugin*) { return ++consols(), 0; });
        zt_plugin_callbackinsert(
            "zt_winbox_requestcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                dialogs().requests.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
                return 0;
            });
        zt_plugin_callbackinsert(
            "zt_winbox_addselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                dialogs().lines.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
                return 0;
            });
        zt_plugin_callbackinsert(
            "zt_winbox_selectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                tdialogs& d = dialogs();
                d.titles.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
                d.shown.push_back(d.lines);
                d.lines.clear();
                if (d.answers.empty())
                    return -1;
                const int answer = d.answers.front();
                d.answers.erase(d.answers.begin());
                return answer;
            });
        measureblocks();
    }
    // The engine blocks a test must leave as it found them.
    void measureblocks() { mBlocks = zt_lowmem_getnbusedblock(); }

    void TearDown() override
    {
        zt_wbuilder_uninstall();
        EXPECT_EQ(zt_lowmem_getnbusedblock(), mBlocks) << "blocks left allocated";
        ZtEngineTest::TearDown();
    }

public:
    // What the stand-ins of the requests and pick lists saw, and the answers the lists give in
    // turn (-1, a cancel, once they run out).
    struct tdialogs
    {
        std::vector<std::string> requests;
        std::vector<std::string> lines;
        std::vector<std::string> titles;
        std::vector<std::vector<std::string>> shown;
        std::vector<int> answers;
    };
    static tdialogs& dialogs()
    {
        static tdialogs d;
        return d;
    }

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
