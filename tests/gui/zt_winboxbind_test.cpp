#include "engine/files/zt_plugin.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {
class WinboxBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_winbox_ginstall(nullptr);
    }
};

TEST_F(WinboxBind, PublishesTheBuiltNamesInTheToolkitsOrder)
{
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
                                         {"zt_winbox_texteditor", ZT_VEK_TYPEINT},
                                     });
}

TEST_F(WinboxBind, NullRecordsAreReported)
{
    struct call
    {
        const char* name;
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
        args(static_cast<const void*>(nullptr));
        EXPECT_EQ(runint(c.name), 0) << c.name;
        EXPECT_TRUE(reported(c.file)) << c.name;
    }
}

TEST_F(WinboxBind, ColoursAndConsoleLines)
{
    EXPECT_EQ(runint("zt_winbox_getcolor4"), 0xFFFF);
    EXPECT_EQ(runint("zt_winbox_getconsolnbline"), 500);
    args("seen");
    runint("zt_winbox_printconsol");
    char line[71] = "x";
    args(499, static_cast<const void*>(line));
    runint("zt_winbox_getconsolline");
    EXPECT_STREQ(line, "seen");
    args(500, static_cast<const void*>(line));
    runint("zt_winbox_getconsolline");
    EXPECT_STREQ(line, "");
}
TEST_F(WinboxBind, PendingListEntries)
{
    zt_winbox_freeselect();
    args(10, "ten", 0x1234);
    EXPECT_EQ(runint("zt_winbox_addselect"), 0);
    args(20, "twenty", 0x5678);
    runint("zt_winbox_addselect");
    EXPECT_EQ(runint("zt_winbox_getnbselect"), 2);
    struct read
    {
        int index, id;
        const char* text;
        int colour;
    };
    for (const read& r :
         {read{1, 20, "twenty", 0x5678}, read{0, 10, "ten", 0x1234}, read{2, 0, "", 0}, read{-1, 0, "", 0}}) {
        char text[512] = "x";
        args(r.index, 99, static_cast<const void*>(text), 99);
        EXPECT_EQ(runint("zt_winbox_getselect"), 0);
        EXPECT_EQ(zt_plugin_callbackgetintparameter(1), r.id) << r.index;
        EXPECT_STREQ(text, r.text) << r.index;
        EXPECT_EQ(zt_plugin_callbackgetintparameter(3), r.colour) << r.index;
    }
    EXPECT_EQ(runint("zt_winbox_freeselect"), 0);
    EXPECT_EQ(runint("zt_winbox_getnbselect"), 0);
}

TEST_F(WinboxBind, TreeNodes)
{
    void* tree = runvoid("zt_winbox_createtreeselect");
    ASSERT_NE(tree, nullptr);
    args(static_cast<const void*>(tree), 5, "root", -1);
    EXPECT_EQ(runint("zt_winbox_addtreeselect"), 5);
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
    for (const read& r : {read{1, 6, "leaf", 1}, read{0, 5, "root", 0}, read{2, 0, "", 0}}) {
        char text[512] = "x";
        args(static_cast<const void*>(tree), r.index, 99, static_cast<const void*>(text), 99);
        EXPECT_EQ(runint("zt_winbox_gettreeselect"), 0);
        EXPECT_EQ(zt_plugin_callbackgetintparameter(2), r.id) << r.index;
        EXPECT_STREQ(text, r.text) << r.index;
        EXPECT_EQ(zt_plugin_callbackgetintparameter(4), r.level) << r.index;
    }
    args(static_cast<const void*>(tree));
    EXPECT_EQ(runint("zt_winbox_closetreeselect"), 0);
    zt_winbox_uninstall();
    EXPECT_EQ(runvoid("zt_winbox_createtreeselect"), nullptr) << "no toolkit";
}

TEST_F(WinboxBind, DialogsWriteTheirValuesBack)
{
    zt_tplugincallback* color = zt_plugin_callbackinsert(
        "zt_winbox_selectcolorcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            for (int i = 0; i < 4; i++)
                *static_cast<int32_t*>(zt_plugin_callbackgetvoidparameter(i)) += 10 * (i + 1);
            return 0;
        });
    args(1, 2, 3, 4);
    EXPECT_EQ(runint("zt_winbox_selectcolor"), 0);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(zt_plugin_callbackgetintparameter(i), 11 * (i + 1)) << "argument " << i;
    zt_tplugincallback* id = zt_plugin_callbackinsert(
        "zt_winbox_idmodifycb", +[](zt_tvekcontainer*, zt_tplugin*) {
            zt_plugin_callbacksetintparameter(1, ~zt_plugin_callbackgetintparameter(1));
            return 0;
        });
    args("Flags", 5, 0, 0);
    runint("zt_winbox_idmodify");
    EXPECT_EQ(static_cast<uint32_t>(zt_plugin_callbackgetintparameter(1)), 0xFFFFFFFAu);
    zt_plugin_callbackdelete(color);
    zt_plugin_callbackdelete(id);
    // The text editors and the file selector need the script's buffer.
    for (const char* name : {"zt_winbox_stringmodify", "zt_winbox_passwordmodify"}) {
        args("Title", static_cast<const void*>(nullptr));
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_winboxdialog.cpp")) << name;
    }
    args("Title", "snd", static_cast<const void*>(nullptr));
    EXPECT_EQ(runint("zt_winbox_fileselect"), 0);
    EXPECT_TRUE(reported("zt_winboxfileselect.cpp"));
}
} // namespace
