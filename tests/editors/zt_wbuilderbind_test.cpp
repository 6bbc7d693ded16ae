// The world builder's script bindings: the 38 names in their order, the null bases and pictures
// they report (and the two that pass a null base on), and whole files by name.
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

// Calls the world builder through its script bindings, as a script would, and checks the names,
// the error reports and the file round trip. Set-up installs the bitmap module, then the builder,
// then its bindings, and tear-down removes the builder before the base fixture goes. The builder
// keeps its record in one global, which the file test changes directly and then expects to be
// cleared and filled again by the bindings.
class WbuilderBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_bitmap_install();
        zt_wbuilder_install();
        zt_wbuilder_ginstall(nullptr);
    }
    void TearDown() override
    {
        zt_wbuilder_uninstall();
        ZtBindTest::TearDown();
    }
    zt_testfolder mFolder;
};

TEST_F(WbuilderBind, InstallPublishesEveryBindingInOrder)
{
    std::vector<std::string> held; // the names the table below points into
    for (const std::string& verb : zt_bindwords(
             "ginstall install uninstall load loadchunck save savechunck free installdisplay display display2d "
             "uninstalldisplay launch editorload editorsave editorsaveas generate ungenerate new check importbitmap "
             "importmodel importmodeldialog importtexture importtexturedialog bitmapinsert bitmapdelete bitmapedit "
             "modelinsert modeldelete modelreplace instanceinsert instancedelete instanceproperty lightinsert "
             "lightdelete lightproperty lightexport"))
        held.push_back("zt_wbuilder_" + verb);
    // Filled only once held is complete: a growing vector may move its strings and leave the
    // stored character pointers dangling.
    std::vector<zt_bindname> names;
    for (const std::string& name : held)
        names.push_back({name.c_str(), ZT_VEK_TYPEINT});
    // An assertion that stops the test, since comparing a list of the wrong length would only add
    // noise.
    ASSERT_EQ(names.size(), 38u);
    checkinstall(zt_wbuilder_ginstall, names);
}

TEST_F(WbuilderBind, NullBasesAndPicturesAreReported)
{
    for (const char* name :
         {"zt_wbuilder_installdisplay", "zt_wbuilder_display", "zt_wbuilder_display2d", "zt_wbuilder_uninstalldisplay",
          "zt_wbuilder_launch", "zt_wbuilder_generate", "zt_wbuilder_ungenerate", "zt_wbuilder_importbitmap",
          "zt_wbuilder_lightinsert", "zt_wbuilder_lightproperty", "zt_wbuilder_lightexport"}) {
        // The cast passes a typed null pointer as the script argument; a bare nullptr has a type
        // of its own.
        args(static_cast<void*>(nullptr));
        EXPECT_EQ(runint(name), 0);
        EXPECT_TRUE(reported("zt_wbuilder")) << name;
    }
    // The instance commands pass the base on; outside edition mode they only say so.
    static int requests = 0;
    // The hook cannot capture, so the counter is static and must be reset for a repeated run.
    requests = 0;
    zt_plugin_callbackinsert("zt_winbox_requestcb", +[](zt_tvekcontainer*, zt_tplugin*) { return ++requests, 0; });
    for (const char* name : {"zt_wbuilder_instanceinsert", "zt_wbuilder_instanceproperty"}) {
        args(static_cast<void*>(nullptr));
        EXPECT_EQ(runint(name), 0);
        EXPECT_FALSE(reported("zt_wbuilder")) << name;
    }
    // One request box for each of the two commands: the missing edition mode is told to the user,
    // not reported as an error.
    EXPECT_EQ(requests, 2);
}

TEST_F(WbuilderBind, FilesByNameSaveAndLoadTheRecord)
{
    ptr_twbuilder.flags = ZT_WBUILDER_EDITION | ZT_WBUILDER_FLOOR;
    // A negative value also shows that the sign survives the file.
    ptr_twbuilder.pos[1] = -12;
    args("level.wbr");
    EXPECT_EQ(runint("zt_wbuilder_save"), 0);
    EXPECT_GT(zt_file_getsize("level.wbr"), 0);
    EXPECT_EQ(runint("zt_wbuilder_free"), 0);
    // The record is empty now, so the values found after the last load must come from the file.
    EXPECT_EQ(ptr_twbuilder.flags, 0);
    args("missing.wbr");
    // A missing file gives 0 just as a good load does, so the return value does not tell them
    // apart; the record staying empty does.
    EXPECT_EQ(runint("zt_wbuilder_load"), 0);
    EXPECT_EQ(ptr_twbuilder.flags, 0);
    args("level.wbr");
    EXPECT_EQ(runint("zt_wbuilder_load"), 0);
    EXPECT_EQ(ptr_twbuilder.flags, ZT_WBUILDER_EDITION | ZT_WBUILDER_FLOOR);
    EXPECT_EQ(ptr_twbuilder.pos[1], -12);
    EXPECT_EQ(runint("zt_wbuilder_check"), 0);
}

} // namespace
