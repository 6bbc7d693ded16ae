// Fixture of the level editor's object commands: a base over a world whose floor and wall a host
// hook gives, the editor state installed, and stand-ins for the pick lists, the integer entries,
// the yes/no request, the file selector and the field editor that record what they were asked and
// answer what the test set.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/zt_plugin.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_baseedplacework.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "tests/level/zt_basetest.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"
#include "tests/support/zt_winboxskins.hpp"

// The scenery: a floor at floory that a sweep crossing it downward stops on, and a wall across z
// at wallz that a sweep crossing it stops at.
struct zt_baseedscenery
{
    float floory = 1e9f;
    float wallz = 1e9f;
};

// What the requests were asked and what they answer, in turn.
struct zt_baseedrequests
{
    std::vector<std::string> lines;              // of the pending list
    std::vector<std::string> titles;             // of the lists, entries and selectors shown
    std::vector<std::vector<std::string>> shown; // each list's lines
    std::vector<int> answers;                    // of the lists; none left: cancel
    std::vector<int> values;                     // of the integer entries; none left: unchanged
    int request = 0;                             // 0 Ok, -1 Cancel
    std::string file;                            // chosen in the file selector
    std::string filter;                          // the selector's last filter
    int fields = 0;                              // field editor runs
    bool emptyfield = false;                     // the field editor empties the field
};

inline zt_baseedscenery& zt_baseedsceneryprobe()
{
    static zt_baseedscenery scenery;
    return scenery;
}

inline zt_baseedrequests& zt_baseedrequestprobe()
{
    static zt_baseedrequests requests;
    return requests;
}

template <class Parent>
class ZtBaseedPlaceTestOn : public ZtBaseTestOn<Parent>
{
protected:
    void SetUp() override
    {
        ZtBaseTestOn<Parent>::SetUp();
        zt_baseedsceneryprobe() = {};
        zt_baseedrequestprobe() = {};
        mCallbacks = zt_plugin_callbackgetnbfunction();
        zt_plugin_callbackinsert("zt_world3d_testcol3dcylindercb", sweep);
        zt_plugin_callbackinsert("zt_winbox_addselectcb", addselect);
        zt_plugin_callbackinsert("zt_winbox_selectcb", select);
        zt_plugin_callbackinsert("zt_winbox_modifycb", modify);
        zt_plugin_callbackinsert("zt_winbox_requestcb", request);
        zt_plugin_callbackinsert("zt_winbox_fileselectcb", fileselect);
        zt_plugin_callbackinsert("zt_winbox_fieldcb", field);
        zt_baseed_install();
    }
    void TearDown() override
    {
        zt_baseed_uninstall();
        // The stand-ins and what a test published go before the base fixture counts blocks.
        while (zt_plugin_callbackgetnbfunction() > mCallbacks) {
            char name[512];
            void* function = nullptr;
            zt_plugin_callbackdelete(
                zt_plugin_callbackgetindexedfunction(zt_plugin_callbackgetnbfunction() - 1, name, &function));
        }
        ZtBaseTestOn<Parent>::TearDown();
    }

    static zt_baseedrequests& asked() { return zt_baseedrequestprobe(); }
    static zt_baseedscenery& scenery() { return zt_baseedsceneryprobe(); }

    // The placed position of an actor, light or box, as "x,y,z" with whole numbers.
    template <typename T>
    static std::string at(const T* record)
    {
        return std::to_string(int(record->firstpos[0])) + "," + std::to_string(int(record->firstpos[1])) + "," +
               std::to_string(int(record->firstpos[2]));
    }
    std::vector<std::string> actornames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < zt_base_getnbactor(this->base); i++)
            names.push_back(zt_actor_getname(zt_base_getindexedactor(this->base, i)));
        return names;
    }

private:
    int mCallbacks = 0;
    static int sweep(zt_tvekcontainer*, zt_tplugin*)
    {
        const zt_baseedscenery& w = zt_baseedsceneryprobe();
        float s[3];
        float* e[3];
        for (int a = 0; a < 3; a++) {
            s[a] = zt_plugin_callbackgetfloatparameter(2 + a);
            e[a] = static_cast<float*>(zt_plugin_callbackgetvoidparameter(6 + a));
        }
        if ((s[2] > w.wallz) != (*e[2] > w.wallz)) {
            const float t = (w.wallz - s[2]) / (*e[2] - s[2]);
            for (int a = 0; a < 3; a++)
                *e[a] = s[a] + t * (*e[a] - s[a]);
            return 1;
        }
        if (s[1] < w.floory && *e[1] >= w.floory) {
            *e[1] = w.floory;
            return 1;
        }
        return 0;
    }
    static int addselect(zt_tvekcontainer*, zt_tplugin*)
    {
        asked().lines.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
        return 0;
    }
    static int select(zt_tvekcontainer*, zt_tplugin*)
    {
        zt_baseedrequests& r = asked();
        r.titles.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
        r.shown.push_back(r.lines);
        r.lines.clear();
        if (r.answers.empty())
            return -1;
        const int answer = r.answers.front();
        r.answers.erase(r.answers.begin());
        return answer;
    }
    static int modify(zt_tvekcontainer*, zt_tplugin*)
    {
        zt_baseedrequests& r = asked();
        r.titles.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
        if (!r.values.empty()) {
            zt_plugin_callbacksetintparameter(1, r.values.front());
            r.values.erase(r.values.begin());
        }
        return 0;
    }
    static int request(zt_tvekcontainer*, zt_tplugin*)
    {
        asked().titles.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
        return asked().request;
    }
    static int fileselect(zt_tvekcontainer*, zt_tplugin*)
    {
        zt_baseedrequests& r = asked();
        r.titles.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
        r.filter = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1));
        zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), r.file.c_str());
        return 0;
    }
    static void* field(zt_tvekcontainer*, zt_tplugin*)
    {
        auto* edited = static_cast<zt_tfield*>(zt_plugin_callbackgetvoidparameter(0));
        asked().fields++;
        if (asked().emptyfield)
            zt_field_deleteall(edited);
        else
            zt_field_insertkey(edited, "edited", "1", "");
        return edited;
    }
};

// The bind test without the toolkit, gone before the base fixture counts the blocks in use.
class ZtBindTestWithoutToolkit : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_winbox_uninstall();
    }
};

// The commands alone: without the toolkit their property dialogs end at once. A test that needs
// the toolkit (for the field editor's stand-in) installs it and removes it again at its end.
class ZtBaseedCommandTest : public ZtBaseedPlaceTestOn<ZtBindTestWithoutToolkit>
{
protected:
    struct ttoolkit
    {
        ttoolkit() { zt_testwinbox_install(false); }
        ~ttoolkit() { zt_winbox_uninstall(); }
    };
    // The editor camera where the install puts it.
    static void resetcamera()
    {
        ptr_tbaseed.camerapos[0] = 0, ptr_tbaseed.camerapos[1] = -1000, ptr_tbaseed.camerapos[2] = 2000;
        ptr_tbaseed.cameraang[0] = ptr_tbaseed.cameraang[1] = ptr_tbaseed.cameraang[2] = 0;
    }
};

// The toolkit and the driver with scripted input: dialogs opened, clicked and closed.
using readings = std::vector<zt_testreading>;

// A reading with the middle button down at x (the pointer's x movement is what a drag adds).
inline zt_testreading middle(int x, std::vector<int> keys = {})
{
    zt_testreading r;
    r.x = x, r.middle = true, r.keys = std::move(keys);
    return r;
}

// A reading with every button up at x, typing the keys.
inline zt_testreading keys(int x, std::vector<int> typed)
{
    zt_testreading r;
    r.x = x, r.keys = std::move(typed);
    return r;
}

class ZtBaseedDialogTest : public ZtBaseedPlaceTestOn<ZtGuiTest>
{
protected:
    // Runs the drag mode over the readings; the moves it applied, as (axis, delta).
    std::vector<std::pair<int, int>> run(int32_t mask, readings script)
    {
        std::vector<std::pair<int, int>> moves;
        zt_scriptedinput input(std::move(script));
        try {
            zt_baseedplacework::drag(base, nullptr, mask, true,
                                     [&moves](int axis, int delta) { moves.emplace_back(axis, delta); });
        } catch (const zt_testinputend&) {
            ADD_FAILURE() << "the drag mode did not end on Escape";
        }
        return moves;
    }
    // Screen point of layout position (x, y) in the client of a centred dialog of that size, or
    // its close button for x -1.
    static zt_testreading point(const char* title, int sizex, int sizey, int x, int y, bool press)
    {
        zt_twbwindow* window = zt_baseedplacework::dialog(title, sizex, sizey);
        int px = zt_winbox_windowgetposx(window) + zt_winbox_windowgetheadsizex(window) + 2 * x + 4;
        int py = zt_winbox_windowgetposy(window) + zt_winbox_windowgetheadsizey(window) + 2 * y + 4;
        if (x < 0) {
            px = zt_winbox_windowgetposx(window) + zt_winbox_windowframewidth(window) - 3;
            py = zt_winbox_windowgetposy(window) + 5;
        }
        zt_winbox_windowkill(window);
        return press ? zt_testpress(px, py) : zt_testmove(px, py);
    }
    static readings click(const char* title, int sizex, int sizey, int x, int y)
    {
        return {point(title, sizex, sizey, x, y, false), point(title, sizex, sizey, x, y, true),
                point(title, sizex, sizey, x, y, false)};
    }
    static readings concat(std::initializer_list<readings> parts)
    {
        readings all;
        for (const readings& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
    template <typename F>
    static void dialog(readings script, F open)
    {
        zt_scriptedinput input(std::move(script));
        try {
            open();
        } catch (const zt_testinputend&) {
            ADD_FAILURE() << "the dialog did not close";
        }
    }
};
