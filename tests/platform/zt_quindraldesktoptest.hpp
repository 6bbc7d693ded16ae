// Fixture of the desktop's tests: the engine installed on a scratch disc (standalone, without a
// splash), no command line, the quit request and the 3D view's sound start observed, the pick
// lists and the file selector answered from queues, and the desktop run over scripted mouse
// readings. Screen positions of the menu bar and of the tree
// window are those of the toolkit's built-in skin.
#pragma once
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_drivertest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ZtDesktopTest : public ZtDriverTest
{
protected:
    using readings = std::vector<zt_testreading>;

    void SetUp() override
    {
        ZtDriverTest::SetUp();
        // The tree's open flags and width live as long as the program.
        for (int32_t& open : ptr_tquindral.treeopen)
            open = 0;
        ptr_tquindral.treewide = 0;
        mDisc = std::make_unique<zt_testfolder>();
        answers().clear();
        asked() = 0;
        views() = 0;
        atquit() = nullptr;
        lists() = tlists{};
        hook(
            "zt_winbox_requestcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                lists().requests.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
                if (atquit())
                    atquit()();
                const int answer = asked() < static_cast<int>(answers().size()) ? answers()[asked()] : 0;
                asked()++;
                return answer;
            });
        hook(
            "zt_winbox_addselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                lists().lines.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
                return 0;
            });
        hook(
            "zt_winbox_selectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                tlists& l = lists();
                l.titles.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
                l.shown.push_back(std::move(l.lines));
                l.lines.clear();
                return next(l.choices, -1);
            });
        hook(
            "zt_winbox_fileselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                const std::string file = next(lists().files, std::string());
                zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), file.c_str());
                return file.empty() ? 0 : 1;
            });
        hook(
            "zt_driver_soundinitcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                views()++;
                return 0;
            });
        constexpr int kSwapped = static_cast<int>(static_cast<uint32_t>(zt_quindral_embeddedmode) >> 16 |
                                                  static_cast<uint32_t>(zt_quindral_embeddedmode) << 16);
        ASSERT_EQ(zt_quindral_install(kSwapped), 1);
        zt_sys_setcommandline("");
    }
    void TearDown() override
    {
        zt_quindral_uninstall();
        mDisc.reset();
        ZtDriverTest::TearDown();
    }

    // The answers of the quit requests in turn (0 yes, -1 no; yes once they run out), how many
    // were asked, how many times the 3D view was drawn, and what runs when a request comes.
    static std::vector<int>& answers()
    {
        static std::vector<int> a;
        return a;
    }
    static int& asked()
    {
        static int n = 0;
        return n;
    }
    static int& views()
    {
        static int n = 0;
        return n;
    }
    static std::function<void()>& atquit()
    {
        static std::function<void()> f;
        return f;
    }

    // The pick lists and the file selector: what they showed, and their answers in turn (a cancel
    // once they run out); the titles of the requests.
    struct tlists
    {
        std::vector<std::string> lines; // entries added since the last list
        std::vector<std::string> titles;
        std::vector<std::vector<std::string>> shown;
        std::vector<int> choices;
        std::vector<std::string> files;
        std::vector<std::string> requests;
    };
    static tlists& lists()
    {
        static tlists l;
        return l;
    }
    template <typename T>
    static T next(std::vector<T>& queue, T none)
    {
        if (queue.empty())
            return none;
        T first = queue.front();
        queue.erase(queue.begin());
        return first;
    }

    // A choice on the menu bar: title t's slot opens its drop-down, whose row is clicked.
    static readings bar(int title, int row)
    {
        const int x = 17 + 59 * title + 10, y = 28 + 12 * row + 3;
        return {zt_testpress(x, 8), zt_testmove(x, y), zt_testpress(x, y), zt_testmove(x, y)};
    }
    // Rows of the bar's drop-downs that the tests choose.
    static constexpr int kFile = 0, kEdit = 1, kProject = 2, kView = 3;
    static constexpr int kExitRow = 23, kCloseBaseRow = 9;
    static constexpr int kChangeRenderRow = 10, kChangeCursorRow = 11;
    static readings quit() { return bar(kFile, kExitRow); }
    // Entry n of the submenu that row of the bar's title opens beside its drop-down.
    static readings submenu(int title, int row, int n)
    {
        const int x = 17 + 59 * (title + 2) + 20, y = 28 + 12 * row + 3 - 12 + 10 + 12 * n + 3;
        return join({bar(title, row), {zt_testmove(x, y), zt_testpress(x, y), zt_testmove(x, y)}});
    }
    static readings join(std::initializer_list<readings> parts)
    {
        readings all;
        for (const readings& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    // The screen position of a control of the narrow tree window, measured on a window laid out
    // as the desktop's.
    static void control(const char* name, int* x, int* y)
    {
        const int half = zt_screen_getsizey() / 2;
        zt_twbwindow* w = zt_winbox_windowcreate(
            "Quindral Zt",
            zt_winbox_windowcreatebitmap("Quindral Zt", 85, half - 24, nullptr, zt_winbox_getcolor1(),
                                         zt_winbox_getcolor2(), zt_winbox_getcolor3()),
            nullptr, zt_wbwindow_flaglockposx | zt_wbwindow_flaglockposy, 0, 19);
        zt_winbox_windowcreatebuttonressource(w, "Zoom", ">", nullptr, 73, 1, 0, 0, 0);
        zt_winbox_windowcreatewhiteboxressource(w, "Tree", "", 1, 1, 68, half - 40, 0);
        *x = zt_winbox_windowgetrealposxressource(w, name);
        *y = zt_winbox_windowgetrealposyressource(w, name);
        zt_winbox_windowkill(w);
    }
    // A left press on line n of the narrow tree (not scrolled), then the pointer let go.
    static readings treeline(int n, bool right = false)
    {
        int x = 0, y = 0;
        control("Tree", &x, &y);
        zt_testreading press = zt_testmove(x + 8 + 20, y + 8 + 12 * n + 4);
        press.left = !right;
        press.right = right;
        return {press, zt_testmove(press.x, press.y)};
    }
    // Entry n of the context menu of line n of the tree, rolled out at the pointer.
    static readings context(int line, int n)
    {
        readings input = treeline(line, true);
        const int x = input[0].x + 20, y = input[0].y + 13 + 12 * n;
        input.insert(input.begin() + 1, {zt_testmove(x, y), zt_testpress(x, y)});
        return input;
    }

    // Runs the desktop over the readings; every one must be used and the desktop must end.
    static void run(const readings& input)
    {
        zt_scriptedinput scripted(input);
        EXPECT_EQ(zt_quindral_main(), 0);
        EXPECT_EQ(scripted.remaining(), 0);
    }

    std::unique_ptr<zt_testfolder> mDisc;
};
