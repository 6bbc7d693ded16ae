// Fixture of the level editor's world and scene tests: the editor's state installed on the
// toolkit's test driver, a disc folder, and stand-ins for the file selector, the lists and the
// number dialog that answer from queues (a cancel once a queue runs out) and record what they
// were shown.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "tests/support/zt_guitest.hpp"

// Tests queue answers, call an editor function and then read back what its dialogs were given. The
// hooks set in SetUp sit between the two: each dialog hook takes the front of its own queue and
// logs its title, its lines or both. A list is gathered one line at a time, and the select call
// that ends it moves those lines to the record of lists shown. The fixture also builds box scenes
// and reads or replaces the editor's selection, which is valid only between install and uninstall.
struct zt_baseedanswers
{
    std::deque<std::string> files;               // file selector
    std::deque<int> ids;                         // Selector: the id of the chosen line
    std::deque<std::string> picks;               // List selector: the chosen line's text
    std::deque<int> values;                      // number dialogs
    std::vector<std::string> titles;             // file selectors, Selectors and number dialogs, in order
    std::vector<std::vector<std::string>> shown; // the lines of each Selector and List selector
    std::vector<std::string> lines;              // lines added since the last list
};

inline zt_baseedanswers& zt_baseedasked()
{
    // One object serves the whole test program. The hooks capture nothing, since the unary plus
    // turns them into plain function pointers, so they reach their answers through here.
    static zt_baseedanswers answers;
    return answers;
}

class ZtBaseedSceneTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        // Drops answers a previous test left unused, which would otherwise feed this test's
        // dialogs.
        zt_baseedasked() = zt_baseedanswers{};
        zt_baseed_install();
        zt_keyboard_cleartable();
        hook(
            "zt_winbox_fileselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                zt_baseedanswers& a = zt_baseedasked();
                a.titles.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
                auto* name = static_cast<char*>(zt_plugin_callbackgetvoidparameter(2));
                zt_str_copy(name, a.files.empty() ? "" : a.files.front().c_str());
                if (!a.files.empty())
                    a.files.pop_front();
                // An empty name means cancel, whether the queue ran out or an empty string was
                // queued. The queued one is still used up.
                return name[0] != 0 ? 1 : 0;
            });
        hook(
            "zt_winbox_addselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                zt_baseedasked().lines.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
                return 0;
            });
        hook(
            "zt_winbox_selectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                zt_baseedanswers& a = zt_baseedasked();
                a.titles.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
                a.shown.push_back(a.lines);
                a.lines.clear();
                // The lines were logged and cleared above, so a cancelled list leaves nothing
                // behind for the next one.
                if (a.ids.empty())
                    return -1;
                zt_plugin_callbacksetintparameter(1, a.ids.front());
                a.ids.pop_front();
                return 0;
            });
        hook(
            "zt_winbox_listselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                zt_baseedanswers& a = zt_baseedasked();
                a.shown.push_back(a.lines);
                // The copy outlives the clear, which has to come before the early return, and is
                // searched below for the pick.
                const std::vector<std::string> lines = a.lines;
                a.lines.clear();
                if (a.picks.empty())
                    return -1;
                const std::string pick = a.picks.front();
                a.picks.pop_front();
                // The caller may pass null here when it wants only the line's index.
                if (auto* text = static_cast<char*>(zt_plugin_callbackgetvoidparameter(1)))
                    zt_str_copy(text, pick.c_str());
                // The match is exact, case included, and the first of equal lines wins. A pick
                // that matches no line returns 0, the same as the first line, though its text has
                // already been handed back as queued.
                for (size_t line = 0; line < lines.size(); line++)
                    if (lines[line] == pick)
                        return static_cast<int>(line);
                return 0;
            });
        hook(
            "zt_winbox_modifycb", +[](zt_tvekcontainer*, zt_tplugin*) {
                zt_baseedanswers& a = zt_baseedasked();
                a.titles.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
                // With no value queued the parameter is not set, and the return is 0 either way.
                if (!a.values.empty()) {
                    zt_plugin_callbacksetintparameter(1, a.values.front());
                    a.values.pop_front();
                }
                return 0;
            });
    }
    void TearDown() override
    {
        zt_keyboard_cleartable();
        zt_baseed_uninstall();
        ZtGuiTest::TearDown();
    }
    // A scene of boxes named o0, o1, ...
    static zt_tscn3d* boxes(int count)
    {
        zt_tscn3d* scene = zt_scn3d_new();
        zt_scn3d_setname(scene, "boxes");
        for (int b = 0; b < count; b++) {
            const std::string name = "o" + std::to_string(b);
            // For boxes(3) this passes 0, 100 and 200, so the boxes differ in more than name.
            zt_scn3d_createbox(scene, name.c_str(), 0, 2, 255, 255, 255, 255, 100.0f * b, 0, 0, 10, 10, 10);
        }
        zt_scn3d_check(scene);
        // The caller must free the scene or pass it to an editor call that consumes it.
        return scene;
    }
    static std::vector<std::string> names(zt_tscn3d* scene)
    {
        std::vector<std::string> out;
        for (int32_t o = 0; o < zt_scn3d_getnbobj3d(scene); o++)
            out.emplace_back(zt_obj3d_getname(zt_scn3d_getindexedobj3d(scene, o)));
        return out;
    }
    static std::vector<int32_t> selection()
    {
        std::vector<int32_t> out;
        for (int c = 0; c < zt_xarray_getnbcell(ptr_tbaseed.selection); c++)
            out.push_back(*static_cast<int32_t*>(zt_xarray_getcell(ptr_tbaseed.selection, c, 0)));
        return out;
    }
    static void select(const std::vector<int32_t>& cells)
    {
        // Emptying first makes this a replacement, so an empty list clears the selection.
        zt_xarray_deletealldebug(ptr_tbaseed.selection, "test", __LINE__);
        for (int32_t index : cells)
            *static_cast<int32_t*>(zt_xarray_insertcellenddebug(ptr_tbaseed.selection, "test", __LINE__)) = index;
    }
    // Being a member, it exists before SetUp runs and until TearDown is over.
    zt_testfolder disc;
};
