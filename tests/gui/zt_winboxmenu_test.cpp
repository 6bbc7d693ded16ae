/*
 * Tests menus from construction to release: the codes that stand for titles and entries, the bar
 * with its pages, the drop-downs, and the freeing of menus by their maker, their window or the
 * toolkit. The fixture builds a small menu with File and Edit on an installed toolkit, and the
 * tests extend it or play scripted clicks against it. The bar's page state lives in ptr_twinbox
 * and not in the menu, so the tests that check the page set menupage first.
 */
#include "engine/core/zt_lowmem.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <string>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;

class MenuTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        menu = zt_winbox_createmenu();
        zt_winbox_addmenu(menu, "File", "Open");
        zt_winbox_addmenu(menu, "File", "Save");
        zt_winbox_addmenu(menu, "Edit", "Copy");
    }
    void TearDown() override
    {
        // Freed while the toolkit is still up, since its uninstall frees the menus that are left.
        zt_winbox_freemenu(menu);
        ZtGuiTest::TearDown();
    }
    zt_twinboxmenu* menu = nullptr;
};

TEST_F(MenuTest, CodesOfTitlesAndEntries)
{
    struct code
    {
        const char* title;
        const char* entry;
        int value;
    };
    zt_winbox_addmenu(menu, "Empty title not made", "");
    // A code is 256 times the title's index plus the entry's number counted from 1, so the title
    // alone has 0 in the low part: Edit with Copy is 256 + 1 = 257. Names match without regard to
    // case, and an unknown title or entry gives -1.
    const code cases[] = {
        {"File", "Save", 2},   {"edit", "COPY", 257}, {"Edit", "", 256},
        {"Edit", "Paste", -1}, {"View", "", -1},      {"File", "Open", 1},
    };
    for (const code& c : cases)
        EXPECT_EQ(zt_winbox_getmenu(menu, c.title, c.entry), c.value) << c.title << "/" << c.entry;
}

TEST_F(MenuTest, EntriesAndTitlesAsAdded)
{
    // Matches Save when case is ignored, so nothing is added; File ends up with Open, Save and two
    // separators.
    zt_winbox_addmenu(menu, "File", "save");
    zt_winbox_addmenu(menu, "File", "--------------");
    zt_winbox_addmenu(menu, "File", "--------------");
    EXPECT_EQ(menu->title[0].nbentry, 4) << "a repeated entry is ignored, separators repeat";
    // The title is stored cut to 14 characters but looked up by its full text, so the second call
    // finds no match and makes a fourth title.
    zt_winbox_addmenu(menu, "A title of twenty ch", "x");
    zt_winbox_addmenu(menu, "A title of twenty ch", "y");
    EXPECT_STREQ(menu->title[2].name, "A title of twe");
    EXPECT_EQ(menu->nbtitle, 4) << "the long title is not found again";
}

TEST_F(MenuTest, BarPagesOfElevenTitlesAt640Pixels)
{
    // With File and Edit this makes 16 titles: a page of 11 and a second one of 5.
    for (int i = 0; i < 14; i++)
        zt_winbox_addmenu(menu, ("T" + std::to_string(i)).c_str(), "entry");
    // Drawing the bar works out menunbperpage, which the paging relies on.
    zt_winbox_drawmenu(menu);
    EXPECT_EQ(ptr_twinbox.menunbperpage, 11);
    ptr_twinbox.menupage = 0;
    // A left click below the bar turns it to its next page.
    zt_scriptedinput input(readings{zt_testpress(300, 300)});
    zt_mouse_displaydynamic();
    EXPECT_EQ(zt_winbox_menudynamic(menu), -1);
    EXPECT_EQ(ptr_twinbox.menupage, 1);
}

TEST_F(MenuTest, ChoosingFromTheBar)
{
    ptr_twinbox.menupage = 0;
    // Title 1's slot starts at 17 + 59; its drop-down opens at y 18, rows 12 high from y 28.
    // The bar's frame after the choice reads the input once more.
    zt_scriptedinput input(
        readings{zt_testpress(76 + 10, 8), zt_testmove(90, 28 + 3), zt_testpress(90, 28 + 3), zt_testmove(90, 28 + 3)});
    zt_mouse_displaydynamic();
    // Title 1 is Edit, and y 31 lies in the first row of its drop-down, Copy, so the result is 256
    // + 1.
    EXPECT_EQ(zt_winbox_menudynamic(menu), 257);
    EXPECT_EQ(ptr_twinbox.menupage, 0) << "a bar of one page stays on it";
}

TEST_F(MenuTest, DropDownsRestoreTheScreen)
{
    pattern();
    const std::string before = screen();
    zt_winbox_addmenu(menu, "File", "--------------");
    struct roll
    {
        const char* what;
        zt_testreading press;
        int result;
    };
    zt_testreading right = zt_testmove(60, 60);
    right.right = true;
    // The drop-down opens at y 50 with rows of 12 pixels from y 60. The separator is the third
    // row, hit at y 87, and still gives its code 3; y 99 lies below the three rows and gives 0, as
    // the right click does.
    const roll rolls[] = {
        {"right click", right, 0},
        {"separator row", zt_testpress(60, 50 + 10 + 2 * 12 + 3), 3},
        {"below the rows", zt_testpress(60, 50 + 10 + 3 * 12 + 3), 0},
    };
    for (const roll& r : rolls) {
        // The pointer first arrives with no button down, so that the press after it is a new one.
        zt_scriptedinput input(readings{zt_testmove(r.press.x, r.press.y), r.press});
        EXPECT_EQ(zt_winbox_rollmenu(menu, 0, 40, 50), r.result) << r.what;
        // The comparison sits inside EXPECT_TRUE, so a failure does not print the whole screen.
        EXPECT_TRUE(screen() == before) << r.what;
    }
    EXPECT_EQ(zt_winbox_rollmenu(menu, 5 * 256, 40, 50), 0);
    EXPECT_EQ(zt_winbox_rollchildmenu(menu, -1, menu, 0), 0) << "a title that does not exist";
    EXPECT_EQ(zt_winbox_rollchildmenu(menu, 9 * 256 + 1, menu, 0), 0);
}

TEST_F(MenuTest, WithoutFontTwoAPageHoldsOneTitle)
{
    // A count of two leaves fonts 0 and 1, so font 2 passes for missing. The toolkit still holds
    // four, and the true count must be back before the fixture takes it down.
    ptr_twinbox.nbfont = 2;
    zt_winbox_drawmenu(menu);
    EXPECT_EQ(ptr_twinbox.menunbperpage, 1);
    zt_scriptedinput input(readings{zt_testpress(20, 5)});
    zt_mouse_displaydynamic();
    ptr_twinbox.nbfont = 4;
}
// A run stopped while an editor waits for input that cannot come (compil's) leaves the menus it
// made: the toolkit's uninstall frees them after the windows, each once; a menu freed by its maker
// or with its window is not freed again.
TEST_F(MenuTest, MenusLeftGoWithTheToolkitEachOnce)
{
    // The fixture's menu and toolkit go first, for a baseline with neither, and the null pointer
    // keeps TearDown from freeing the menu a second time.
    zt_winbox_freemenu(menu);
    menu = nullptr;
    zt_winbox_uninstall();
    const int blocks = zt_lowmem_getnbusedblock();
    ASSERT_EQ(zt_testwinbox_install(true), 0);
    // No pointer to this menu is kept, so the uninstall alone can free it.
    zt_winbox_addmenu(zt_winbox_createmenu(), "File", "Exit");
    zt_winbox_freemenu(zt_winbox_createmenu());
    // This menu still belongs to an open window at the uninstall, which ends the windows first and
    // must not free the menu again with those left over.
    zt_twinboxmenu* open = zt_winbox_createmenu();
    ASSERT_NE(zt_winbox_windowcreate("open", client(40, 20, open), open, 0, -1, -1), nullptr);
    zt_twinboxmenu* closed = zt_winbox_createmenu();
    // The kill frees the menu along with its window, so the uninstall must not meet it again.
    zt_winbox_windowkill(zt_winbox_windowcreate("closed", client(40, 20, closed), closed, 0, -1, -1));
    zt_winbox_uninstall();
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}
} // namespace
