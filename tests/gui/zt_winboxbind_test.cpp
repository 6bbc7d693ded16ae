/*
 * Runs the winbox toolkit as a script does, each binding called by its name. A case sets the
 * arguments with args(), runs the binding with runint() or runvoid() according to its result, then
 * reads the values written back into the same arguments, which has to happen before the next
 * args() replaces them. Records such as trees and documents travel between the calls as plain
 * pointers. A null record gives 0 or a null pointer, which can also be an ordinary answer, so
 * those cases look for the report naming the source file as well.
 */
#include "engine/core/zt_plugin.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxselect.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "tests/support/zt_bindtest.hpp"

#include <string>

namespace {
class WinboxBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        // The cases find the bindings by name, so these are registered before each test, after the
        // base fixture is set up.
        zt_winbox_ginstall(nullptr);
    }
};

TEST_F(WinboxBind, PublishesTheBuiltNamesInTheToolkitsOrder)
{
    // Each entry pairs a binding with the type of its result. The cases below follow the same
    // split: a name listed as a pointer, such as zt_winbox_createtreeselect, is run with runvoid,
    // and one listed as an integer with runint. A binding whose result changes type therefore
    // needs its entry and its calls changed together.
    checkinstall(zt_winbox_ginstall, {
                                         {"zt_winbox_ginstall", ZT_VEK_TYPEINT},
                                         {"zt_winbox_install", ZT_VEK_TYPEINT},
                                         {"zt_winbox_uninstall", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getcolor0", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getcolor1", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getcolor2", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getcolor3", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getcolor4", ZT_VEK_TYPEINT},
                                         {"zt_winbox_insertfont", ZT_VEK_TYPEINT},
                                         {"zt_winbox_freefont", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getnamedfont", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getfontname", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_replacefont", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getfontsizex", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getfontsizey", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getfonttype", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getfontcellsize", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getfonttextsize", ZT_VEK_TYPEINT},
                                         {"zt_winbox_createicon", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_getsyntaxcolorfont", ZT_VEK_TYPEINT},
                                         {"zt_winbox_printfont", ZT_VEK_TYPEINT},
                                         {"zt_winbox_printfontextended", ZT_VEK_TYPEINT},
                                         {"zt_winbox_inputfont", ZT_VEK_TYPEINT},
                                         {"zt_winbox_inputfontdynamic", ZT_VEK_TYPEINT},
                                         {"zt_winbox_printpasswordfont", ZT_VEK_TYPEINT},
                                         {"zt_winbox_inputpasswordfont", ZT_VEK_TYPEINT},
                                         {"zt_winbox_createmenu", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_freemenu", ZT_VEK_TYPEINT},
                                         {"zt_winbox_addmenu", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getmenu", ZT_VEK_TYPEINT},
                                         {"zt_winbox_drawmenu", ZT_VEK_TYPEINT},
                                         {"zt_winbox_rollchildmenu", ZT_VEK_TYPEINT},
                                         {"zt_winbox_rollmenu", ZT_VEK_TYPEINT},
                                         {"zt_winbox_menu", ZT_VEK_TYPEINT},
                                         {"zt_winbox_menudynamic", ZT_VEK_TYPEINT},
                                         {"zt_winbox_fileselect", ZT_VEK_TYPEINT},
                                         {"zt_winbox_system", ZT_VEK_TYPEINT},
                                         {"zt_winbox_request", ZT_VEK_TYPEINT},
                                         {"zt_winbox_installprogress", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_progress", ZT_VEK_TYPEINT},
                                         {"zt_winbox_uninstallprogress", ZT_VEK_TYPEINT},
                                         {"zt_winbox_screenselect", ZT_VEK_TYPEINT},
                                         {"zt_winbox_printconsol", ZT_VEK_TYPEINT},
                                         {"zt_winbox_printcolorconsol", ZT_VEK_TYPEINT},
                                         {"zt_winbox_printdirectconsol", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getconsolnbline", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getconsolline", ZT_VEK_TYPEINT},
                                         {"zt_winbox_consol", ZT_VEK_TYPEINT},
                                         {"zt_winbox_showconsol", ZT_VEK_TYPEINT},
                                         {"zt_winbox_showdirectconsol", ZT_VEK_TYPEINT},
                                         {"zt_winbox_directconsol", ZT_VEK_TYPEINT},
                                         {"zt_winbox_addselect", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getnbselect", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getselect", ZT_VEK_TYPEINT},
                                         {"zt_winbox_select", ZT_VEK_TYPEINT},
                                         {"zt_winbox_listselect", ZT_VEK_TYPEINT},
                                         {"zt_winbox_freeselect", ZT_VEK_TYPEINT},
                                         {"zt_winbox_createtreeselect", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_addtreeselect", ZT_VEK_TYPEINT},
                                         {"zt_winbox_getnbtreeselect", ZT_VEK_TYPEINT},
                                         {"zt_winbox_gettreeselect", ZT_VEK_TYPEINT},
                                         {"zt_winbox_treeselect", ZT_VEK_TYPEINT},
                                         {"zt_winbox_closetreeselect", ZT_VEK_TYPEINT},
                                         {"zt_winbox_field", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_selectcolor", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreate", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_windowdisplay", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowrefresh", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowtest", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowtestdynamic", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowgetpixel", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowdrawpixel", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowdrawline", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowdrawbox", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowdrawbitmap", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowdrawbitmapblock", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowprint", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowinput", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowprintpassword", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowinputpassword", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowkill", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreatebitmap", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_windowcreatetextressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreatecheckboxressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreateinvcheckboxressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreatebuttonressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreateinvisiblebuttonressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreateintinputressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreatecharinputressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreatelineressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreatecolorressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreateboxressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreateblackboxressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreatewhiteboxressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreategroupboxressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreatehscrollerressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreatevscrollerressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreatesimplebuttonressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowcreatecharpasswordinputressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowgetposxressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowgetposyressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowgetsizexressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowgetsizeyressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowgetrealposxressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowgetrealposyressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowtestressource", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowgetposx", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowgetposy", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowsetpos", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowgetheadsizex", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowgetheadsizey", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowgetuserposx", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windowgetuserposy", ZT_VEK_TYPEINT},
                                         {"zt_winbox_modify", ZT_VEK_TYPEINT},
                                         {"zt_winbox_stringmodify", ZT_VEK_TYPEINT},
                                         {"zt_winbox_idmodify", ZT_VEK_TYPEINT},
                                         {"zt_winbox_passwordmodify", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditornew", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_texteditorload", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_texteditorloadchunck", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_texteditorsave", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorsavechunck", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorloadtxt", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_texteditorsavetxt", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorfree", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorcreatefrombuffer", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_texteditorcrunch", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorencrypt", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditordecrypt", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorcopy", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_texteditorcmp", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorcmpcase", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorgetname", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_texteditorsetname", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorinsertline", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditordeleteline", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorinsertblock", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditordeleteblock", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorinsertbitmap", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditordeletebitmap", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorgetnbbitmap", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorgetptrbitmap", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_texteditorgetline", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorsetline", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorgetnbline", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditordeleteallline", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorconverttobuffer", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorgetstartupcursor", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorsetstartupcursor", ZT_VEK_TYPEINT},
                                         {"zt_winbox_texteditorcreatetreeselect", ZT_VEK_TYPEPOINTER},
                                         {"zt_winbox_texteditor", ZT_VEK_TYPEINT},
                                         {"zt_winbox_windoweditor", ZT_VEK_TYPEINT},
                                         {"zt_winbox_memoryedit", ZT_VEK_TYPEINT},
                                     });
}

TEST_F(WinboxBind, NullRecordsAreReported)
{
    struct call
    {
        const char* name;
        // The source file that the report has to name, which is where the null is noticed; a
        // function moved to another source file changes its row in the table.
        const char* file;
    };
    const call calls[] = {
        {"zt_winbox_freemenu", "zt_winboxmenu.cpp"},
        {"zt_winbox_getmenu", "zt_winboxmenu.cpp"},
        {"zt_winbox_windowkill", "zt_winboxwindow.cpp"},
        {"zt_winbox_windowgetposx", "zt_winboxwindow.cpp"},
        {"zt_winbox_windowdisplay", "zt_winboxwindow.cpp"},
        {"zt_winbox_windowtest", "zt_winboxevent.cpp"},
        {"zt_winbox_inputfont", "zt_winboxfont.cpp"},
        {"zt_winbox_windowcreatetextressource", "zt_winboxressource.cpp"},
        {"zt_winbox_windowcreatehscrollerressource", "zt_winboxressource.cpp"},
        {"zt_winbox_windowtestressource", "zt_winboxressource.cpp"},
        {"zt_winbox_addtreeselect", "zt_winboxselect.cpp"},
        {"zt_winbox_getnbtreeselect", "zt_winboxselect.cpp"},
        {"zt_winbox_gettreeselect", "zt_winboxselect.cpp"},
        {"zt_winbox_treeselect", "zt_winboxselect.cpp"},
        {"zt_winbox_closetreeselect", "zt_winboxselect.cpp"},
        {"zt_winbox_texteditor", "zt_winboxtexteditor.cpp"},
        {"zt_winbox_progress", "zt_winboxdialog.cpp"},
        {"zt_winbox_uninstallprogress", "zt_winboxdialog.cpp"},
    };
    for (const call& c : calls) {
        // One null is enough even for a binding that takes more: zt_winbox_addtreeselect also
        // wants a number, a text and a parent, but it has to refuse the null tree before it uses
        // them.
        args(static_cast<const void*>(nullptr));
        EXPECT_EQ(runint(c.name), 0) << c.name;
        // The result alone proves little, because zt_winbox_closetreeselect for one also returns 0
        // when it succeeds. The report is what tells a refused null from a call that worked.
        EXPECT_TRUE(reported(c.file)) << c.name;
    }
}

TEST_F(WinboxBind, ColoursAndConsoleLines)
{
    EXPECT_EQ(runint("zt_winbox_getcolor4"), 0xFFFF);
    EXPECT_EQ(runint("zt_winbox_getconsolnbline"), 500);
    args("seen");
    runint("zt_winbox_printconsol");
    // Room for the 70 characters of a ring line and the terminating zero. The "x" makes a call
    // that writes nothing fail the comparison.
    char line[71] = "x";
    args(499, static_cast<const void*>(line));
    runint("zt_winbox_getconsolline");
    EXPECT_STREQ(line, "seen");
    // Index 500 is one past the last line. The buffer still holds "seen" from the read before, so
    // it has to be emptied and not just left alone.
    args(500, static_cast<const void*>(line));
    runint("zt_winbox_getconsolline");
    EXPECT_STREQ(line, "");
}

TEST_F(WinboxBind, PendingListEntries)
{
    // The pending list belongs to no handle: entries are added with only an id, a text and a
    // colour. Entries left from earlier would shift the indices and the count checked below, so
    // the list is emptied first.
    zt_winbox_freeselect();
    args(10, "ten", 0x1234);
    // The result is 0 and not the entry's id, unlike zt_winbox_addtreeselect, which returns the id
    // it was given.
    EXPECT_EQ(runint("zt_winbox_addselect"), 0);
    args(20, "twenty", 0x5678);
    runint("zt_winbox_addselect");
    EXPECT_EQ(runint("zt_winbox_getnbselect"), 2);
    // What one read should give: the index asked for, then the id, text and colour expected in the
    // arguments.
    struct read
    {
        int index, id;
        const char* text;
        int colour;
    };
    // Entry 1 is read before entry 0, so the answer has to come from the index and not from the
    // order of the calls. With two entries, index 2 is just past the end and -1 just before the
    // start; both have to give id 0, an empty text and colour 0.
    for (const read& r :
         {read{1, 20, "twenty", 0x5678}, read{0, 10, "ten", 0x1234}, read{2, 0, "", 0}, read{-1, 0, "", 0}}) {
        char text[512] = "x";
        // The 99s and the "x" are values that no row expects. An index outside the list must
        // therefore really write its zeros and its empty text: arguments left untouched would
        // still read 99 and fail.
        args(r.index, 99, static_cast<const void*>(text), 99);
        // The result is 0 for an index inside the list and for one outside it, so a script can
        // only tell the two apart by the values written back.
        EXPECT_EQ(runint("zt_winbox_getselect"), 0);
        EXPECT_EQ(zt_plugin_callbackgetintparameter(1), r.id) << r.index;
        EXPECT_STREQ(text, r.text) << r.index;
        EXPECT_EQ(zt_plugin_callbackgetintparameter(3), r.colour) << r.index;
    }
    // Freeing drops the entries but leaves the list usable: the count that follows answers 0 and
    // reports no stale entries.
    EXPECT_EQ(runint("zt_winbox_freeselect"), 0);
    EXPECT_EQ(runint("zt_winbox_getnbselect"), 0);
}

TEST_F(WinboxBind, TreeNodes)
{
    // Unlike the pending list, a tree is a record of its own, and its pointer is the first
    // argument of every later call on it.
    void* tree = runvoid("zt_winbox_createtreeselect");
    ASSERT_NE(tree, nullptr);
    // The last argument is the id of the parent, and -1 puts the node at the root. The id is
    // chosen by the caller and comes back as the result.
    args(static_cast<const void*>(tree), 5, "root", -1);
    EXPECT_EQ(runint("zt_winbox_addtreeselect"), 5);
    // The parent is named by its id, 5, and not by its index, which is 0; the root has to be in
    // the tree by then.
    args(static_cast<const void*>(tree), 6, "leaf", 5);
    EXPECT_EQ(runint("zt_winbox_addtreeselect"), 6);
    args(static_cast<const void*>(tree));
    EXPECT_EQ(runint("zt_winbox_getnbtreeselect"), 2);
    struct read
    {
        int index, id;
        const char* text;
        int level;
    };
    // The level is not given when a node is added but follows from its parent: node 5 has none and
    // is at level 0, and node 6 under it is at level 1. Index 2 is past the two nodes and gives
    // zeros and an empty text.
    for (const read& r : {read{1, 6, "leaf", 1}, read{0, 5, "root", 0}, read{2, 0, "", 0}}) {
        char text[512] = "x";
        // The index is the second argument, so the id, text and level come back in arguments 2, 3
        // and 4, one place later than in the pending list, which takes no record.
        args(static_cast<const void*>(tree), r.index, 99, static_cast<const void*>(text), 99);
        EXPECT_EQ(runint("zt_winbox_gettreeselect"), 0);
        EXPECT_EQ(zt_plugin_callbackgetintparameter(2), r.id) << r.index;
        EXPECT_STREQ(text, r.text) << r.index;
        EXPECT_EQ(zt_plugin_callbackgetintparameter(4), r.level) << r.index;
    }
    args(static_cast<const void*>(tree));
    EXPECT_EQ(runint("zt_winbox_closetreeselect"), 0);
    // The tree is closed while the toolkit is still installed. Once it is uninstalled, creating
    // another one has to answer null.
    zt_winbox_uninstall();
    EXPECT_EQ(runvoid("zt_winbox_createtreeselect"), nullptr) << "no toolkit";
}

TEST_F(WinboxBind, DialogsWriteTheirValuesBack)
{
    // A callback registered under this name answers in place of the colour dialog, so the case can
    // change the values without a user. The plus sign turns the lambda into the plain function
    // pointer that is registered.
    zt_tplugincallback* color = zt_plugin_callbackinsert(
        "zt_winbox_selectcolorcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            // The callback's arguments are pointers to the four values, so adding through them
            // changes what the binding hands back. Each value gets a different amount, 10, 20, 30
            // and 40, which would show two of them swapped.
            for (int i = 0; i < 4; i++)
                *static_cast<int32_t*>(zt_plugin_callbackgetvoidparameter(i)) += 10 * (i + 1);
            return 0;
        });
    args(1, 2, 3, 4);
    EXPECT_EQ(runint("zt_winbox_selectcolor"), 0);
    // The callback adds to what the script passed, so both directions are checked: 1 + 10 is 11, 2
    // + 20 is 22, 3 + 30 is 33 and 4 + 40 is 44. Values lost on the way in would give 10, 20, 30
    // and 40.
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(zt_plugin_callbackgetintparameter(i), 11 * (i + 1)) << "argument " << i;
    // This callback gets the id as a plain integer, so it answers by setting argument 1 and not
    // through a pointer as the colour one does.
    zt_tplugincallback* id = zt_plugin_callbackinsert(
        "zt_winbox_idmodifycb", +[](zt_tvekcontainer*, zt_tplugin*) {
            zt_plugin_callbacksetintparameter(1, ~zt_plugin_callbackgetintparameter(1));
            return 0;
        });
    args("Flags", 5, 0, 0);
    runint("zt_winbox_idmodify");
    // Inverting the bits of 5 gives 0xFFFFFFFA, which is negative as a signed integer. The cast
    // compares it as 32 bits and shows that the top bit survives the way back.
    EXPECT_EQ(static_cast<uint32_t>(zt_plugin_callbackgetintparameter(1)), 0xFFFFFFFAu);
    // The callbacks are registered by name outside the fixture's own members, so each is removed
    // through the pointer kept from its insertion.
    zt_plugin_callbackdelete(color);
    zt_plugin_callbackdelete(id);
    // The text editors and the file selector need the script's buffer.
    for (const char* name : {"zt_winbox_stringmodify", "zt_winbox_passwordmodify"}) {
        args("Title", static_cast<const void*>(nullptr));
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_winboxdialog.cpp")) << name;
    }
    // The file selector takes its buffer as the third argument, after the title and a second text,
    // where the two text editors above take it as the second.
    args("Title", "snd", static_cast<const void*>(nullptr));
    EXPECT_EQ(runint("zt_winbox_fileselect"), 0);
    EXPECT_TRUE(reported("zt_winboxfileselect.cpp"));
}

// The text document's bindings, run as a script runs them: documents and texts by pointer,
// out-values written back into the arguments.
class TextDocumentBind : public WinboxBind
{
protected:
    // A line of the document through the getline binding: its text, colour and picture.
    std::string line(void* document, int index, int* colour = nullptr, int* picture = nullptr)
    {
        // The binding fills arguments 1 to 3 with the text, colour and picture and takes the
        // line's index last. The 99s show up in a comparison if a colour or picture is not
        // written.
        args(document, static_cast<const void*>(nullptr), 99, 99, index);
        runint("zt_winbox_texteditorgetline");
        if (colour != nullptr)
            *colour = zt_plugin_callbackgetintparameter(2);
        if (picture != nullptr)
            *picture = zt_plugin_callbackgetintparameter(3);
        // The text comes back as a pointer in the argument and is not copied into a buffer of the
        // caller. Returning it as a string gives the case its own copy, which later edits of the
        // document cannot change.
        const auto* text = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1));
        // A null text and an empty one are different answers: a line past the end gives null,
        // while a blank line inside the document gives "". The word in brackets keeps them apart
        // in the comparisons.
        return text != nullptr ? text : "(null)";
    }
    int count(void* document)
    {
        args(document);
        return runint("zt_winbox_texteditorgetnbline");
    }
    template <typename... A>
    void run(const char* name, A... values)
    {
        // Sets the arguments and runs the binding in one call, for uses where the result is not
        // checked. It goes through runint, so bindings that return a pointer are called with
        // runvoid instead.
        args(values...);
        runint(name);
    }
};

TEST_F(TextDocumentBind, LinesBlocksAndBuffers)
{
    void* document = runvoid("zt_winbox_texteditornew");
    ASSERT_NE(document, nullptr);
    // After the text come the colour, the picture and the place of the line. A place of -1
    // appends, which is why "second" is found at index 1 below.
    run("zt_winbox_texteditorinsertline", document, "first", 5, -1, -1);
    run("zt_winbox_texteditorinsertline", document, "second", 7, 3, -1);
    EXPECT_EQ(count(document), 2);
    int colour = 0, picture = 0;
    EXPECT_EQ(line(document, 1, &colour, &picture), "second");
    EXPECT_EQ(colour, 7);
    EXPECT_EQ(picture, -1); // no picture 3 in the document
    // Index 2 is past the two lines. The colour has to become 0 here, not stay at the 99 passed in
    // or at the 7 of the line read before.
    EXPECT_EQ(line(document, 2, &colour, &picture), "(null)");
    EXPECT_EQ(colour, 0);

    run("zt_winbox_texteditorsetline", document, "changed", 3, -1, 0);
    EXPECT_EQ(line(document, 0, &colour), "changed");
    EXPECT_EQ(colour, 3);

    // A packed document answers unpacked.
    run("zt_winbox_texteditorcrunch", document, 2);
    // The field is read directly to show that the document was really packed. Without this, the
    // plain text read next would also pass if packing had done nothing.
    EXPECT_EQ(static_cast<zt_ttexteditor*>(document)->pack, 2);
    EXPECT_EQ(line(document, 1), "second");

    // The buffer and its length are both out-values, in arguments 1 and 2.
    args(document, static_cast<const void*>(nullptr), 0);
    runint("zt_winbox_texteditorconverttobuffer");
    auto* buffer = static_cast<char*>(zt_plugin_callbackgetvoidparameter(1));
    ASSERT_NE(buffer, nullptr);
    // Every line gets a line feed, the last one too: 8 characters for "changed" and 7 for "second"
    // make a length of 15. The string is built from that length, so a wrong one fails even when
    // the text is right.
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(zt_plugin_callbackgetintparameter(2))), "changed\nsecond\n");
    // The buffer belongs to the caller, who gives it back to the toolkit's allocator; freeing the
    // document does not replace this call.
    zt_mem_deallocdebug(buffer, "test", 0);

    run("zt_winbox_texteditorinsertblock", document, 1, 2);
    EXPECT_EQ(count(document), 4);
    EXPECT_EQ(line(document, 1, &colour, &picture), "");
    EXPECT_EQ(colour, 0);
    EXPECT_EQ(picture, 0);
    // Takes out the same two lines, which brings "second" back from index 3 to index 1.
    run("zt_winbox_texteditordeleteblock", document, 1, 2);
    EXPECT_EQ(line(document, 1), "second");
    run("zt_winbox_texteditordeleteline", document, 0);
    EXPECT_EQ(line(document, 0), "second");
    // This empties the document but keeps the record, so it can still be counted and has to be
    // freed on its own.
    run("zt_winbox_texteditordeleteallline", document);
    EXPECT_EQ(count(document), 0);
    run("zt_winbox_texteditorfree", document);

    const char text[] = "a\nb";
    // The comma operator runs args() first and then the binding, so the arguments are in place
    // when the pointer is returned. The length 3 leaves out the terminating zero, and "b" counts
    // as a line although no line feed ends it.
    void* parsed = (args(static_cast<const void*>(text), 3), runvoid("zt_winbox_texteditorcreatefrombuffer"));
    EXPECT_EQ(count(parsed), 2);
    EXPECT_EQ(line(parsed, 1), "b");
    run("zt_winbox_texteditorfree", parsed);
}

TEST_F(TextDocumentBind, NamesCopiesCipherPicturesAndCursor)
{
    void* document = runvoid("zt_winbox_texteditornew");
    run("zt_winbox_texteditorsetname", document, "Notes");
    run("zt_winbox_texteditorinsertline", document, "Hello world", -1, -1, -1);
    args(document);
    EXPECT_STREQ(static_cast<const char*>(runvoid("zt_winbox_texteditorgetname")), "Notes");

    args(document);
    void* copy = runvoid("zt_winbox_texteditorcopy");
    args(document, copy);
    // A comparison answers 0 for equal documents, so the copy has to carry over the name as well
    // as the line.
    EXPECT_EQ(runint("zt_winbox_texteditorcmp"), 0);
    // Only the case of the name changes. The plain comparison then answers -1, while
    // zt_winbox_texteditorcmpcase still answers 0: it is the one that ignores case.
    run("zt_winbox_texteditorsetname", copy, "NOTES");
    args(document, copy);
    EXPECT_EQ(runint("zt_winbox_texteditorcmp"), -1);
    args(document, copy);
    EXPECT_EQ(runint("zt_winbox_texteditorcmpcase"), 0);

    // The document is changed in place, so its lines read differently until it is decrypted with
    // the same key. The check between the two calls shows that the text really was altered, since
    // decrypting an untouched document proves nothing.
    run("zt_winbox_texteditorencrypt", document, "key");
    EXPECT_NE(line(document, 0), "Hello world");
    run("zt_winbox_texteditordecrypt", document, "key");
    EXPECT_EQ(line(document, 0), "Hello world");

    zt_tbitmap* picture = zt_bitmap_create("Picture", 2, 2, 16);
    args(document, static_cast<const void*>(picture));
    EXPECT_EQ(runint("zt_winbox_texteditorinsertbitmap"), 0);
    args(document);
    EXPECT_EQ(runint("zt_winbox_texteditorgetnbbitmap"), 1);
    args(document, 0);
    // The pointer is the very one inserted, so the document refers to the caller's picture and
    // does not copy it. Index 1, past the only picture, gives null.
    EXPECT_EQ(runvoid("zt_winbox_texteditorgetptrbitmap"), picture);
    args(document, 1);
    EXPECT_EQ(runvoid("zt_winbox_texteditorgetptrbitmap"), nullptr);
    run("zt_winbox_texteditordeletebitmap", document, 0);
    args(document);
    EXPECT_EQ(runint("zt_winbox_texteditorgetnbbitmap"), 0);
    // Removing the picture from the document only drops the reference; the picture still belongs
    // to the test, which frees it after the document has let go of it.
    zt_bitmap_free(picture);

    // The cursor's start is set without a document, so it is one setting shared by the editor and
    // not kept in each text. The zeros passed to the read below have to be replaced by 12 and 34.
    run("zt_winbox_texteditorsetstartupcursor", 12, 34);
    run("zt_winbox_texteditorgetstartupcursor", 0, 0);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(0), 12);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), 34);

    // The copy is a document of its own and needs its own release.
    run("zt_winbox_texteditorfree", copy);
    run("zt_winbox_texteditorfree", document);
}

TEST_F(TextDocumentBind, NullDocumentsAreReported)
{
    for (const char* name :
         {"zt_winbox_texteditorsave",           "zt_winbox_texteditorsavechunck",  "zt_winbox_texteditorsavetxt",
          "zt_winbox_texteditorfree",           "zt_winbox_texteditorcrunch",      "zt_winbox_texteditorencrypt",
          "zt_winbox_texteditordecrypt",        "zt_winbox_texteditorcmp",         "zt_winbox_texteditorcmpcase",
          "zt_winbox_texteditorsetname",        "zt_winbox_texteditorinsertline",  "zt_winbox_texteditordeleteline",
          "zt_winbox_texteditorinsertblock",    "zt_winbox_texteditordeleteblock", "zt_winbox_texteditorinsertbitmap",
          "zt_winbox_texteditordeletebitmap",   "zt_winbox_texteditorgetnbbitmap", "zt_winbox_texteditorgetline",
          "zt_winbox_texteditorsetline",        "zt_winbox_texteditorgetnbline",   "zt_winbox_texteditordeleteallline",
          "zt_winbox_texteditorconverttobuffer"}) {
        // The "x" serves the bindings whose second argument is a text, such as the name or the
        // key. The comparisons take a second document there, so they have to refuse the null first
        // one before they follow the other pointer.
        args(static_cast<const void*>(nullptr), "x");
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_texteditor.cpp")) << name;
    }
    for (const char* name :
         {"zt_winbox_texteditorcopy", "zt_winbox_texteditorgetname", "zt_winbox_texteditorgetptrbitmap"}) {
        args(static_cast<const void*>(nullptr));
        // These bindings return pointers, so they are run with runvoid and answer null where the
        // ones above answer 0.
        EXPECT_EQ(runvoid(name), nullptr) << name;
        EXPECT_TRUE(reported("zt_texteditor.cpp")) << name;
    }
    // A second document that is missing is reported too.
    void* document = runvoid("zt_winbox_texteditornew");
    args(document, static_cast<const void*>(nullptr));
    // For a comparison 0 also means equal, so a null second document looks like a match to a
    // script that reads only the result. The report is the only sign that nothing was compared.
    EXPECT_EQ(runint("zt_winbox_texteditorcmp"), 0);
    EXPECT_TRUE(reported("zt_texteditor.cpp"));
    run("zt_winbox_texteditorfree", document);
}
} // namespace
