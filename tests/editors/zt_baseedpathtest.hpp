// Fixture of the level editor's model, path and path-finding commands: the model tests' base over
// a world, stand-ins for the pick lists, the file selector and the text and number requests that
// record what they were asked and answer from queues (a cancel once a queue runs out), and the
// release of the paths, graphs and pictures a test left in the base.
#pragma once
#include <string>
#include <vector>

#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/level/zt_base.hpp"
#include "tests/level/zt_modeltest.hpp"
#include "tests/support/zt_winboxskins.hpp"

class ZtBaseedPathTest : public ZtModelTest
{
protected:
    void SetUp() override
    {
        ZtModelTest::SetUp();
        asked() = tasked{};
        zt_baseed_install();
        hook("zt_winbox_addselectcb", addselect);
        hook("zt_winbox_selectcb", select);
        hook("zt_winbox_fileselectcb", fileselect);
        hook("zt_winbox_stringmodifycb", stringmodify);
        hook("zt_winbox_modifycb", modify);
        hook("zt_winbox_idmodifycb", modify);
    }

    void TearDown() override
    {
        zt_base_freepath(&base);
        zt_base_freepathfind(&base);
        zt_base_freebitmap(&base);
        zt_baseed_uninstall();
        ZtModelTest::TearDown();
    }

    // While it lives the toolkit is not installed, so the property dialogs that commands open end
    // at once.
    struct twithoutdialogs
    {
        twithoutdialogs() { zt_winbox_uninstall(); }
        ~twithoutdialogs() { zt_testwinbox_install(false); }
        twithoutdialogs(const twithoutdialogs&) = delete;
        twithoutdialogs& operator=(const twithoutdialogs&) = delete;
    };

public:
    // What the requests were asked, and the answers they give in turn.
    struct tasked
    {
        std::vector<std::string> lines;              // entries added since the last list
        std::vector<std::string> titles;             // every request, in order
        std::vector<std::vector<std::string>> shown; // the entries of each list shown
        std::vector<int> choices;                    // list answers; -1 once they run out
        std::vector<std::string> files;              // file selector answers; none once they run out
        std::vector<std::string> texts;              // text request answers; the text stays once they run out
        std::vector<std::string> offered;            // the text each text request started with
        std::vector<int> numbers;                    // number request answers; the value stays once they run out
    };
    static tasked& asked()
    {
        static tasked a;
        return a;
    }

private:
    static void hook(const char* name, int (*function)(zt_tvekcontainer*, zt_tplugin*))
    {
        zt_plugin_callbackinsert(name, function);
    }
    template <typename T>
    static bool next(std::vector<T>& queue, T* out)
    {
        if (queue.empty())
            return false;
        *out = queue.front();
        queue.erase(queue.begin());
        return true;
    }
    static const char* textslot(int slot) { return static_cast<const char*>(zt_plugin_callbackgetvoidparameter(slot)); }

    static int addselect(zt_tvekcontainer*, zt_tplugin*)
    {
        asked().lines.push_back(textslot(1));
        return 0;
    }
    // An empty list is not shown: it answers -1 as the toolkit does.
    static int select(zt_tvekcontainer*, zt_tplugin*)
    {
        tasked& a = asked();
        std::vector<std::string> lines = std::move(a.lines);
        a.lines.clear();
        if (lines.empty())
            return -1;
        a.titles.push_back(textslot(0));
        a.shown.push_back(lines);
        int answer = -1;
        next(a.choices, &answer);
        if (auto* text = static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)); text != nullptr)
            zt_str_copy(text, answer >= 0 && answer < int(lines.size()) ? lines[answer].c_str() : "");
        return answer;
    }
    static int fileselect(zt_tvekcontainer*, zt_tplugin*)
    {
        tasked& a = asked();
        a.titles.push_back(std::string(textslot(0)) + " " + textslot(1));
        std::string file;
        if (!next(a.files, &file))
            return 0;
        zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), file.c_str());
        return 1;
    }
    static int stringmodify(zt_tvekcontainer*, zt_tplugin*)
    {
        tasked& a = asked();
        a.titles.push_back(textslot(0));
        auto* text = static_cast<char*>(zt_plugin_callbackgetvoidparameter(1));
        a.offered.push_back(text);
        std::string answer;
        if (next(a.texts, &answer))
            zt_str_copy(text, answer.c_str());
        return 0;
    }
    static int modify(zt_tvekcontainer*, zt_tplugin*)
    {
        tasked& a = asked();
        a.titles.push_back(textslot(0));
        int answer = 0;
        if (next(a.numbers, &answer))
            zt_plugin_callbacksetintparameter(1, answer);
        return 0;
    }
};
