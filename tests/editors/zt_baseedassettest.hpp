// Fixture of the level editor's template, texture, asset and project tests: a level base over an
// empty world, the editor state installed, its templates and graphs freed after the test, a
// check that no engine block is left, and stand-ins for the modal requests: pick lists, list
// selectors, yes/no requests, number and text questions, the file selector and the field
// editor. Each stand-in records what it was shown and answers from its queue (a cancel once the
// queue is empty).
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/core/zt_plugin.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "tests/level/zt_basetest.hpp"

class ZtBaseedAssetTest : public ZtBaseTest
{
protected:
    void SetUp() override
    {
        ZtBaseTest::SetUp();
        zt_baseed_install();
        dialogs() = tdialogs{};
        hook(
            "zt_winbox_addselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                dialogs().lines.push_back(text(1));
                return 0;
            });
        hook(
            "zt_winbox_selectcb", +[](zt_tvekcontainer*, zt_tplugin*) { return shown(text(0)); });
        hook(
            "zt_winbox_listselectcb", +[](zt_tvekcontainer*, zt_tplugin*) { return shown("(list)"); });
        hook(
            "zt_winbox_requestcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                dialogs().requests.push_back(text(0));
                return pop(dialogs().requestanswers, 0);
            });
        hook(
            "zt_winbox_modifycb", +[](zt_tvekcontainer*, zt_tplugin*) {
                dialogs().questions.push_back(text(0));
                dialogs().initials.push_back(zt_plugin_callbackgetintparameter(1));
                const int value = pop(dialogs().numbers, zt_plugin_callbackgetintparameter(1));
                zt_plugin_callbacksetintparameter(1, value);
                return value;
            });
        hook(
            "zt_winbox_stringmodifycb", +[](zt_tvekcontainer*, zt_tplugin*) {
                dialogs().questions.push_back(text(0));
                char* buffer = static_cast<char*>(zt_plugin_callbackgetvoidparameter(1));
                if (!dialogs().texts.empty()) {
                    zt_str_copy(buffer, dialogs().texts.front().c_str());
                    dialogs().texts.pop_front();
                }
                return 0;
            });
        hook(
            "zt_winbox_fileselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                dialogs().selectors.push_back(text(0) + "|" + text(1));
                char* name = static_cast<char*>(zt_plugin_callbackgetvoidparameter(2));
                if (dialogs().files.empty())
                    return 0;
                zt_str_copy(name, dialogs().files.front().c_str());
                dialogs().files.pop_front();
                return name[0] != 0 ? 1 : 0;
            });
    }

    void TearDown() override
    {
        while (zt_baseed_getnbfield() > 0)
            zt_baseed_deleteindexedfield(0);
        while (zt_baseed_getnbgrapheditor() > 0)
            zt_baseed_deleteindexedgrapheditor(0);
        zt_baseed_uninstall();
        // The stand-ins go, the base fixture's console hook stays, so that the block count
        // matches the one taken before them.
        zt_plugin_uninstall();
        zt_plugin_install();
        zt_plugin_callbackinsert("zt_winbox_consolcb", consolwindow);
        ZtBaseTest::TearDown();
    }

public:
    struct tdialogs
    {
        std::vector<std::string> lines; // pending lines of the next list
        std::vector<std::string> titles;
        std::vector<std::vector<std::string>> shown;
        std::deque<int> answers;
        std::vector<std::string> requests;
        std::deque<int> requestanswers;
        std::vector<std::string> questions;
        std::vector<int> initials;
        std::deque<int> numbers;
        std::deque<std::string> texts;
        std::vector<std::string> selectors; // title|filter
        std::deque<std::string> files;
    };
    static tdialogs& dialogs()
    {
        static tdialogs d;
        return d;
    }

    static void hook(const char* name, int (*function)(zt_tvekcontainer*, zt_tplugin*))
    {
        zt_plugin_callbackinsert(name, function);
    }

private:
    static std::string text(int slot)
    {
        const char* t = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(slot));
        return t != nullptr ? t : "";
    }
    template <typename T>
    static T pop(std::deque<T>& queue, T otherwise)
    {
        if (queue.empty())
            return otherwise;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
    static int shown(const std::string& title)
    {
        tdialogs& d = dialogs();
        d.titles.push_back(title);
        d.shown.push_back(d.lines);
        d.lines.clear();
        return pop(d.answers, -1);
    }
};
