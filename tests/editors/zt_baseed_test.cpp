// The render-mode names of the level editor's module: both tables by number and back, whole
// names only, case ignored; the pick lists; the script bindings.
#include <string>
#include <vector>

#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/script/zt_vek.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

// Checks the editor module from two sides: by direct calls, and through script commands of the
// same names, where args sets the arguments and runint or runvoid runs a command by its name. For
// the pick lists the fixture puts recorders under the names of the two list box callbacks, so a
// test sets the answer first and reads the lines and the title afterwards. These records are
// function statics and outlive a single test, so they are cleared or set before use. Tests that
// work on the module's global state bracket their work with zt_baseed_install and
// zt_baseed_uninstall.
class BaseedTest : public ZtBindTest
{
protected:
    // The recorders are plain function pointers and cannot capture the fixture, so what they
    // record has to be reachable without an object. A static inside a static method gives that,
    // but its content carries over from one test to the next until hookpicklist clears it.
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> added;
        return added;
    }
    // Holds the title of the list shown last. It is not cleared by hookpicklist, so it means
    // something only after a select call in the same test.
    static std::string& title()
    {
        static std::string shown;
        return shown;
    }
    // The line index the hooked list returns as the user's pick, with -1 for a cancel. The value
    // stays until it is written again, also across tests, so a test sets it before the select call
    // it is meant for.
    static int& answer()
    {
        static int chosen = 0;
        return chosen;
    }
    // The pick list's lines and title are recorded; the list answers answer().
    void hookpicklist()
    {
        // Lines are appended as they come, so leftovers of an earlier list would shift the indexes
        // that the tests look up.
        lines().clear();
        // The unary plus turns the lambda into the plain function pointer that hook takes. That
        // works only while the lambda captures nothing, which is why it goes through the static
        // lines().
        hook(
            "zt_winbox_addselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                // The text of the line is parameter 1 of this callback, while the title below is
                // parameter 0 of its own. Assigning to std::string copies the characters, so the
                // record does not depend on how long the caller keeps its buffer.
                lines().push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
                return 0;
            });
        hook(
            "zt_winbox_selectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                title() = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0));
                // The answer is read when the list is shown, not when the hook is set, so a test
                // may change answer() between two lists without hooking again.
                return answer();
            });
    }
    static void hook(const char* name, int (*function)(zt_tvekcontainer*, zt_tplugin*))
    {
        zt_plugin_callbackinsert(name, function);
    }
};

// The expected names, one row per mode, with render equal to the row's position from 0 to 25. The
// number is written out so that a row put in the wrong place shows up as a mismatch. A new mode
// needs a row here, and also a change to the counts of 26 and to the first number past the end in
// the tests below.
const struct
{
    int render;
    const char* name;
    const char* shortname;
} kRenders[] = {{0, "null", "nl"},
                {1, "wire", "wr"},
                {2, "flat", "f"},
                {3, "flattrans", "ft"},
                {4, "flatadd", "fa"},
                {5, "flatsub", "fs"},
                {6, "flatmul", "fu"},
                {7, "gour", "g"},
                {8, "gourtrans", "gt"},
                {9, "gouradd", "ga"},
                {10, "goursub", "gs"},
                {11, "gourmul", "gu"},
                {12, "map", "m"},
                {13, "maptrans", "mt"},
                {14, "mapadd", "ma"},
                {15, "mapsub", "ms"},
                {16, "mapmul", "mu"},
                {17, "mapbinary", "mb"},
                {18, "mapalpha", "mh"},
                {19, "gourmap", "gm"},
                {20, "gourmaptrans", "gmt"},
                {21, "gourmapadd", "gma"},
                {22, "gourmapsub", "gms"},
                {23, "gourmapmul", "gmu"},
                {24, "gourmapbinary", "gmb"},
                {25, "gourmapalpha", "gmh"}};

// Walks the table and goes each way separately: number to text through a buffer, then text to
// number. For row 20 the calls must give "gourmaptrans" and "gmt", and both of these must lead
// back to 20. Checking both directions catches two swapped entries, which a pure round trip would
// let pass.
TEST_F(BaseedTest, EveryRenderModeHasBothNamesBothWays)
{
    for (const auto& r : kRenders) {
        // Both buffers start as "x", which is no mode's name, so a call that writes nothing fails
        // the comparison instead of passing on old content. They are declared inside the loop to
        // get that start again for each row.
        char name[512] = "x", shortname[512] = "x";
        zt_baseed_getindexedrendername(r.render, name);
        zt_baseed_getindexedrendershortname(r.render, shortname);
        EXPECT_STREQ(name, r.name);
        EXPECT_STREQ(shortname, r.shortname);
        EXPECT_EQ(zt_baseed_getrendernameindex(r.name), r.render);
        EXPECT_EQ(zt_baseed_getrendershortnameindex(r.shortname), r.render);
    }
}

TEST_F(BaseedTest, OnlyWholeNamesOfTheirOwnTableMatchCaseIgnored)
{
    // Upper case and mixed case find the same rows as the lower case spelling in the table: "gmt"
    // is row 20 and "gourmapalpha" is row 25.
    EXPECT_EQ(zt_baseed_getrendershortnameindex("GMT"), 20);
    EXPECT_EQ(zt_baseed_getrendernameindex("GourMapAlpha"), 25);
    // Each text is a near miss of a different kind: empty, a short name with a trailing blank, the
    // beginning of a long name, a long name asked of the short table, and an unknown word. "flat"
    // is mode 2 in the long table, but its short name is "f", so here it must not be found. The
    // answer is -1 because 0 is already taken by the mode "null".
    for (const char* none : {"", "gm ", "gourm", "flat", "xyz"})
        EXPECT_EQ(zt_baseed_getrendershortnameindex(none), -1) << none;
    EXPECT_EQ(zt_baseed_getrendernameindex("gm"), -1) << "a short name is not a long one";
    // A null pointer has to be caught before the comparison and counts as a name that was not
    // found.
    EXPECT_EQ(zt_baseed_getrendernameindex(nullptr), -1);
    // The class form is called with a char pointer, so the const of the literal is cast away. This
    // holds only while the function just reads the text, since writing to a string literal is
    // undefined in C++. Row 18 is "mapalpha", short "mh".
    EXPECT_EQ(zt_baseed::getrendershortnameindex(const_cast<char*>("mh")), 18);
    // One number below the table, the first one past its last row 25, and one far beyond. The
    // buffer must come back as an empty string, so a caller can print it without checking the
    // number first.
    for (int outside : {-1, 26, 1000}) {
        char name[512] = "x";
        zt_baseed_getindexedrendername(outside, name);
        EXPECT_STREQ(name, "");
        zt_baseed_getindexedrendershortname(outside, name);
        EXPECT_STREQ(name, "");
    }
}

// The list gets the names in table order, so the index of the picked line is already the mode
// number and needs no lookup. The short list is shown first with a pick, then the long list with a
// cancel.
TEST_F(BaseedTest, PickListsShowEveryNameInOrderAndACancelIsZero)
{
    hookpicklist();
    answer() = 20;
    EXPECT_EQ(zt_baseed_selectshortnamedrender(), 20);
    // A fatal check, because the next line indexes the vector and would read outside it if fewer
    // lines had arrived.
    ASSERT_EQ(lines().size(), 26u);
    EXPECT_EQ(lines()[20], "gmt");
    EXPECT_EQ(title(), "Select shader");
    // Without this the second list would be added behind the first, giving 52 lines, and index 25
    // would still show the last short name "gmh".
    lines().clear();
    // The list reports a cancel as -1, and the select function turns that into 0. As 0 is also the
    // number of "null", a caller gets a valid mode number in either case.
    answer() = -1;
    EXPECT_EQ(zt_baseed_selectnamedrender(), 0);
    ASSERT_EQ(lines().size(), 26u);
    EXPECT_EQ(lines()[25], "gourmapalpha");
}

// First compares the published names and return types with the list, then runs some of the
// commands with arguments to see that they reach the functions tested directly above.
TEST_F(BaseedTest, BindingsPublishInOrderAndAnswerAsTheFunctions)
{
    // Each row pairs a command's name with the type of its result: pointer for commands that hand
    // out a handle, int for the others. Keep the rows in publishing order and do not sort or group
    // them. For example, basicgetflagprecompiledheader stands before its setter, while the other
    // compile flags have the getter last.
    const std::vector<zt_bindname> names = {
        {"zt_baseed_ginstall", ZT_VEK_TYPEINT},
        {"zt_baseed_install", ZT_VEK_TYPEINT},
        {"zt_baseed_uninstall", ZT_VEK_TYPEINT},
        {"zt_baseed_newbase", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_setbasename", ZT_VEK_TYPEINT},
        {"zt_baseed_loadbase", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_safeloadbase", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_savebase", ZT_VEK_TYPEINT},
        {"zt_baseed_saveasbase", ZT_VEK_TYPEINT},
        {"zt_baseed_mergebase", ZT_VEK_TYPEINT},
        {"zt_baseed_closebase", ZT_VEK_TYPEINT},
        {"zt_baseed_update", ZT_VEK_TYPEINT},
        {"zt_baseed_getcursorpos", ZT_VEK_TYPEINT},
        {"zt_baseed_setcursorpos", ZT_VEK_TYPEINT},
        {"zt_baseed_updatecursorpos", ZT_VEK_TYPEINT},
        {"zt_baseed_editbasefield", ZT_VEK_TYPEINT},
        {"zt_baseed_importbasefield", ZT_VEK_TYPEINT},
        {"zt_baseed_exportbasefield", ZT_VEK_TYPEINT},
        {"zt_baseed_exit", ZT_VEK_TYPEINT},
        {"zt_baseed_seteditmode", ZT_VEK_TYPEINT},
        {"zt_baseed_geteditmode", ZT_VEK_TYPEINT},
        {"zt_baseed_getptrscn3d", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_setptrscn3d", ZT_VEK_TYPEINT},
        {"zt_baseed_getptrworld3d", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_setptrworld3d", ZT_VEK_TYPEINT},
        {"zt_baseed_getptrbase", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_setptrbase", ZT_VEK_TYPEINT},
        {"zt_baseed_insertworld3d", ZT_VEK_TYPEINT},
        {"zt_baseed_insertvez", ZT_VEK_TYPEINT},
        {"zt_baseed_loadhelpermodel", ZT_VEK_TYPEINT},
        {"zt_baseed_gethelpermodel", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_sethelpermodel", ZT_VEK_TYPEINT},
        {"zt_baseed_importassetfromscn3d", ZT_VEK_TYPEINT},
        {"zt_baseed_optimizeanim", ZT_VEK_TYPEINT},
        {"zt_baseed_optimizetexture", ZT_VEK_TYPEINT},
        {"zt_baseed_generategeom", ZT_VEK_TYPEINT},
        {"zt_baseed_aquirecamera", ZT_VEK_TYPEINT},
        {"zt_baseed_updatecamera", ZT_VEK_TYPEINT},
        {"zt_baseed_testbase", ZT_VEK_TYPEINT},
        {"zt_baseed_test", ZT_VEK_TYPEINT},
        {"zt_baseed_installdisplay", ZT_VEK_TYPEINT},
        {"zt_baseed_display", ZT_VEK_TYPEINT},
        {"zt_baseed_uninstalldisplay", ZT_VEK_TYPEINT},
        {"zt_baseed_insertactor", ZT_VEK_TYPEINT},
        {"zt_baseed_deleteactor", ZT_VEK_TYPEINT},
        {"zt_baseed_copyactor", ZT_VEK_TYPEINT},
        {"zt_baseed_copymultipleactor", ZT_VEK_TYPEINT},
        {"zt_baseed_actorproperty", ZT_VEK_TYPEINT},
        {"zt_baseed_actoreditfield", ZT_VEK_TYPEINT},
        {"zt_baseed_insertlight", ZT_VEK_TYPEINT},
        {"zt_baseed_deletelight", ZT_VEK_TYPEINT},
        {"zt_baseed_loadlight", ZT_VEK_TYPEINT},
        {"zt_baseed_savelight", ZT_VEK_TYPEINT},
        {"zt_baseed_lightproperty", ZT_VEK_TYPEINT},
        {"zt_baseed_optimizelight", ZT_VEK_TYPEINT},
        {"zt_baseed_scalelight", ZT_VEK_TYPEINT},
        {"zt_baseed_insertshadow", ZT_VEK_TYPEINT},
        {"zt_baseed_deleteshadow", ZT_VEK_TYPEINT},
        {"zt_baseed_shadowproperty", ZT_VEK_TYPEINT},
        {"zt_baseed_insertbitmap", ZT_VEK_TYPEINT},
        {"zt_baseed_deletebitmap", ZT_VEK_TYPEINT},
        {"zt_baseed_editbitmap", ZT_VEK_TYPEINT},
        {"zt_baseed_pathinsert", ZT_VEK_TYPEINT},
        {"zt_baseed_pathimport", ZT_VEK_TYPEINT},
        {"zt_baseed_pathdelete", ZT_VEK_TYPEINT},
        {"zt_baseed_pathload", ZT_VEK_TYPEINT},
        {"zt_baseed_pathsave", ZT_VEK_TYPEINT},
        {"zt_baseed_pathcopy", ZT_VEK_TYPEINT},
        {"zt_baseed_pathproperty", ZT_VEK_TYPEINT},
        {"zt_baseed_pathinsertkey", ZT_VEK_TYPEINT},
        {"zt_baseed_pathdeletekey", ZT_VEK_TYPEINT},
        {"zt_baseed_pathkeyproperty", ZT_VEK_TYPEINT},
        {"zt_baseed_pathtessellate", ZT_VEK_TYPEINT},
        {"zt_baseed_eventboxinsert", ZT_VEK_TYPEINT},
        {"zt_baseed_eventboxdelete", ZT_VEK_TYPEINT},
        {"zt_baseed_eventboxload", ZT_VEK_TYPEINT},
        {"zt_baseed_eventboxsave", ZT_VEK_TYPEINT},
        {"zt_baseed_eventboxproperty", ZT_VEK_TYPEINT},
        {"zt_baseed_eventboxcopy", ZT_VEK_TYPEINT},
        {"zt_baseed_newmodel", ZT_VEK_TYPEINT},
        {"zt_baseed_deletemodel", ZT_VEK_TYPEINT},
        {"zt_baseed_insertskin", ZT_VEK_TYPEINT},
        {"zt_baseed_insertskinlod", ZT_VEK_TYPEINT},
        {"zt_baseed_deleteskin", ZT_VEK_TYPEINT},
        {"zt_baseed_deleteskinlod", ZT_VEK_TYPEINT},
        {"zt_baseed_modelproperty", ZT_VEK_TYPEINT},
        {"zt_baseed_loadmodel", ZT_VEK_TYPEINT},
        {"zt_baseed_savemodel", ZT_VEK_TYPEINT},
        {"zt_baseed_exportmodel", ZT_VEK_TYPEINT},
        {"zt_baseed_modelanimproperty", ZT_VEK_TYPEINT},
        {"zt_baseed_insertmodelanim", ZT_VEK_TYPEINT},
        {"zt_baseed_replacemodelanim", ZT_VEK_TYPEINT},
        {"zt_baseed_deletemodelanim", ZT_VEK_TYPEINT},
        {"zt_baseed_renamemodelanim", ZT_VEK_TYPEINT},
        {"zt_baseed_weldmodelobject", ZT_VEK_TYPEINT},
        {"zt_baseed_unweldmodelobject", ZT_VEK_TYPEINT},
        {"zt_baseed_insertgroupanim", ZT_VEK_TYPEINT},
        {"zt_baseed_deletegroupanim", ZT_VEK_TYPEINT},
        {"zt_baseed_printstatus", ZT_VEK_TYPEINT},
        {"zt_baseed_resetview", ZT_VEK_TYPEINT},
        {"zt_baseed_setfrontview", ZT_VEK_TYPEINT},
        {"zt_baseed_setleftview", ZT_VEK_TYPEINT},
        {"zt_baseed_settopview", ZT_VEK_TYPEINT},
        {"zt_baseed_changeview", ZT_VEK_TYPEINT},
        {"zt_baseed_getcursormode", ZT_VEK_TYPEINT},
        {"zt_baseed_setcursormode", ZT_VEK_TYPEINT},
        {"zt_baseed_move", ZT_VEK_TYPEINT},
        {"zt_baseed_rotate", ZT_VEK_TYPEINT},
        {"zt_baseed_pan", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindinsert", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfinddelete", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindload", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindsave", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindrename", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindproperty", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindinsertnode", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfinddeletenode", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindnodeproperty", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindlinknode", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindunlinksinglenode", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindunlinknode", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindunlinkall", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindtest", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindtessellate", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindautolink", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindcleanup", ZT_VEK_TYPEINT},
        {"zt_baseed_pathfindbuildway", ZT_VEK_TYPEINT},
        {"zt_baseed_loadproject", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_saveproject", ZT_VEK_TYPEINT},
        {"zt_baseed_loadprojectfile", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_saveprojectfile", ZT_VEK_TYPEINT},
        {"zt_baseed_saveasprojectfile", ZT_VEK_TYPEINT},
        {"zt_baseed_closeproject", ZT_VEK_TYPEINT},
        {"zt_baseed_freeproject", ZT_VEK_TYPEINT},
        {"zt_baseed_projectcreate", ZT_VEK_TYPEINT},
        {"zt_baseed_projectupdate", ZT_VEK_TYPEINT},
        {"zt_baseed_projectgetfield", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_projectsetfield", ZT_VEK_TYPEINT},
        {"zt_baseed_projecteditfield", ZT_VEK_TYPEINT},
        {"zt_baseed_projectimportasset", ZT_VEK_TYPEINT},
        {"zt_baseed_projectfieldassethelp", ZT_VEK_TYPEINT},
        {"zt_baseed_importprojectfield", ZT_VEK_TYPEINT},
        {"zt_baseed_exportprojectfield", ZT_VEK_TYPEINT},
        {"zt_baseed_importlevel", ZT_VEK_TYPEINT},
        {"zt_baseed_exportlevel", ZT_VEK_TYPEINT},
        {"zt_baseed_projectsetworkingdirectory", ZT_VEK_TYPEINT},
        {"zt_baseed_projectgetworkingdirectory", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_projectselectworkingdirectory", ZT_VEK_TYPEINT},
        {"zt_baseed_projectgotoworkingdirectory", ZT_VEK_TYPEINT},
        {"zt_baseed_newbasic", ZT_VEK_TYPEINT},
        {"zt_baseed_replacebasic", ZT_VEK_TYPEINT},
        {"zt_baseed_deletebasic", ZT_VEK_TYPEINT},
        {"zt_baseed_basicproperty", ZT_VEK_TYPEINT},
        {"zt_baseed_editbasic", ZT_VEK_TYPEINT},
        {"zt_baseed_compilebasic", ZT_VEK_TYPEINT},
        {"zt_baseed_recompileallbasic", ZT_VEK_TYPEINT},
        {"zt_baseed_getnbbasic", ZT_VEK_TYPEINT},
        {"zt_baseed_getnamedbasic", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_getindexedbasic", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_setindexedbasic", ZT_VEK_TYPEINT},
        {"zt_baseed_insertbasic", ZT_VEK_TYPEINT},
        {"zt_baseed_basicsetflagcompile", ZT_VEK_TYPEINT},
        {"zt_baseed_basicresetflagcompile", ZT_VEK_TYPEINT},
        {"zt_baseed_basicgetflagcompile", ZT_VEK_TYPEINT},
        {"zt_baseed_basicsetflagrecompile", ZT_VEK_TYPEINT},
        {"zt_baseed_basicresetflagrecompile", ZT_VEK_TYPEINT},
        {"zt_baseed_basicgetflagrecompile", ZT_VEK_TYPEINT},
        {"zt_baseed_basicgetflagprecompiledheader", ZT_VEK_TYPEINT},
        {"zt_baseed_basicsetflagprecompiledheader", ZT_VEK_TYPEINT},
        {"zt_baseed_basicsetflagautosave", ZT_VEK_TYPEINT},
        {"zt_baseed_basicresetflagautosave", ZT_VEK_TYPEINT},
        {"zt_baseed_basicgetflagautosave", ZT_VEK_TYPEINT},
        {"zt_baseed_basicgetlevel", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_basicsetvexname", ZT_VEK_TYPEINT},
        {"zt_baseed_basicgetvexname", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_basicsetlevel", ZT_VEK_TYPEINT},
        {"zt_baseed_basicgetpos", ZT_VEK_TYPEINT},
        {"zt_baseed_basicsetpos", ZT_VEK_TYPEINT},
        {"zt_baseed_basicgetobject", ZT_VEK_TYPEINT},
        {"zt_baseed_basicsetobject", ZT_VEK_TYPEINT},
        {"zt_baseed_basicfreeobject", ZT_VEK_TYPEINT},
        {"zt_baseed_basicgetlocation", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_basicsetlocation", ZT_VEK_TYPEINT},
        {"zt_baseed_basicsetpassword", ZT_VEK_TYPEINT},
        {"zt_baseed_basicencryptall", ZT_VEK_TYPEINT},
        {"zt_baseed_basicdecryptall", ZT_VEK_TYPEINT},
        {"zt_baseed_basicimport", ZT_VEK_TYPEINT},
        {"zt_baseed_basicexport", ZT_VEK_TYPEINT},
        {"zt_baseed_basicimportall", ZT_VEK_TYPEINT},
        {"zt_baseed_basicexportall", ZT_VEK_TYPEINT},
        {"zt_baseed_insertfield", ZT_VEK_TYPEINT},
        {"zt_baseed_deletefield", ZT_VEK_TYPEINT},
        {"zt_baseed_copyfield", ZT_VEK_TYPEINT},
        {"zt_baseed_importfield", ZT_VEK_TYPEINT},
        {"zt_baseed_copyfieldtoactor", ZT_VEK_TYPEINT},
        {"zt_baseed_updatefield", ZT_VEK_TYPEINT},
        {"zt_baseed_editfield", ZT_VEK_TYPEINT},
        {"zt_baseed_getnbfield", ZT_VEK_TYPEINT},
        {"zt_baseed_getindexedfield", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_setindexedfield", ZT_VEK_TYPEINT},
        {"zt_baseed_deleteindexedfield", ZT_VEK_TYPEINT},
        {"zt_baseed_insertgrapheditor", ZT_VEK_TYPEINT},
        {"zt_baseed_deletegrapheditor", ZT_VEK_TYPEINT},
        {"zt_baseed_copygrapheditor", ZT_VEK_TYPEINT},
        {"zt_baseed_editgrapheditor", ZT_VEK_TYPEINT},
        {"zt_baseed_getnbgrapheditor", ZT_VEK_TYPEINT},
        {"zt_baseed_getindexedgrapheditor", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_setindexedgrapheditor", ZT_VEK_TYPEINT},
        {"zt_baseed_deleteindexedgrapheditor", ZT_VEK_TYPEINT},
        {"zt_baseed_textureeditor", ZT_VEK_TYPEINT},
        {"zt_baseed_edittexture", ZT_VEK_TYPEINT},
        {"zt_baseed_buildworld3d", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_loadworld3d", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_saveworld3d", ZT_VEK_TYPEINT},
        {"zt_baseed_saveasworld3d", ZT_VEK_TYPEINT},
        {"zt_baseed_convertworld3dtoscn3d", ZT_VEK_TYPEINT},
        {"zt_baseed_mergeworld3duserdata", ZT_VEK_TYPEINT},
        {"zt_baseed_generateworld3dgeom", ZT_VEK_TYPEINT},
        {"zt_baseed_testworld3d", ZT_VEK_TYPEINT},
        {"zt_baseed_closeworld3d", ZT_VEK_TYPEINT},
        {"zt_baseed_loadscn3d", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_savescn3d", ZT_VEK_TYPEINT},
        {"zt_baseed_saveasscn3d", ZT_VEK_TYPEINT},
        {"zt_baseed_mergescn3d", ZT_VEK_TYPEINT},
        {"zt_baseed_importscn3d", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_exportscn3d", ZT_VEK_TYPEINT},
        {"zt_baseed_testscn3d", ZT_VEK_TYPEINT},
        {"zt_baseed_launchscn3dtools", ZT_VEK_TYPEINT},
        {"zt_baseed_closescn3d", ZT_VEK_TYPEINT},
        {"zt_baseed_getrendershortnameindex", ZT_VEK_TYPEINT},
        {"zt_baseed_getindexedrendershortname", ZT_VEK_TYPEINT},
        {"zt_baseed_selectshortnamedrender", ZT_VEK_TYPEINT},
        {"zt_baseed_getrendernameindex", ZT_VEK_TYPEINT},
        {"zt_baseed_getindexedrendername", ZT_VEK_TYPEINT},
        {"zt_baseed_selectnamedrender", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dsetname", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dinsertcamera", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3ddeletecamera", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3drecordcamera", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dkillframe", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dscale", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dweld", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3doptimizeface", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dinsertoctree", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3ddeleteoctree", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3daddambient", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dmulambient", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3daddomni", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dsmoothlight", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dclearlight", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dtrianglify", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dngonify", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dgenerategeom", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3drender", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dselectcurrent", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dselect", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dunselect", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dselecthierarchy", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dunselecthierarchy", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dselectall", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dselectnone", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dselectinvert", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dselectvisible", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dselecthided", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dlink", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3ddelete", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dsetshader", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dhide", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dunhide", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dfacemap", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dcubemap", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dspheremap", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dsetcollisionid", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dcreatebox", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dobj3dcreatesphere", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dtextureproperty", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dtextureinsert", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dtexturedelete", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dtexturereplace", ZT_VEK_TYPEINT},
        {"zt_baseed_scn3dprintstatus", ZT_VEK_TYPEINT},
    };
    checkinstall(zt_baseed_ginstall, names);
    // The commands below are run by name, so they have to be published before the first runint.
    zt_baseed_ginstall(nullptr);
    args("gma");
    EXPECT_EQ(runint("zt_baseed_getrendershortnameindex"), 21);
    args("mapsub");
    EXPECT_EQ(runint("zt_baseed_getrendernameindex"), 15);
    // The text does not come back as the command's result. The script passes the address of a
    // buffer as second argument, the command fills it, and the int result is 0. Number 19
    // therefore puts "gourmap" into out.
    char out[512] = "x";
    args(19, static_cast<const void*>(out));
    EXPECT_EQ(runint("zt_baseed_getindexedrendername"), 0);
    EXPECT_STREQ(out, "gourmap");
    // Number 30 lies past the last row 25, so the buffer still holding "gourmap" must be emptied.
    // The result is 0 here too, so a script recognises an unknown number by the empty text and not
    // by the returned value.
    args(30, static_cast<const void*>(out));
    EXPECT_EQ(runint("zt_baseed_getindexedrendershortname"), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(runint("zt_baseed_geteditmode"), 0);
    // Clears the lines of any earlier list, so index 3 below belongs to the list that this command
    // shows.
    hookpicklist();
    answer() = 3;
    EXPECT_EQ(runint("zt_baseed_selectnamedrender"), 3);
    EXPECT_EQ(lines()[3], "flattrans");
}

// The template and graph bindings: the list cells a script sets keep what they held before
// (nothing is freed), commands that need a base report a null one under the editor's name.
TEST_F(BaseedTest, TemplateBindingsSetCellsAndReportANullBase)
{
    // Creates the module's state before the commands add to its lists; the matching uninstall at
    // the end keeps it from reaching the next test.
    zt_baseed_install();
    zt_baseed_ginstall(nullptr);
    EXPECT_EQ(runint("zt_baseed_insertfield"), 0);
    EXPECT_EQ(runint("zt_baseed_insertgrapheditor"), 0);
    // Copies the field in cell 0, the one just inserted. The copy goes into a cell of its own,
    // which makes two fields.
    args(0);
    EXPECT_EQ(runint("zt_baseed_copyfield"), 0);
    // Fatal, because the two pointers taken next are used in all the steps that follow.
    ASSERT_EQ(zt_baseed_getnbfield(), 2);
    zt_tfield* first = zt_baseed_getindexedfield(0);
    zt_tfield* second = zt_baseed_getindexedfield(1);
    // Now both cells point to second, and first is known only to the local variable. It can be put
    // back later because setting a cell does not free what was in it.
    args(0, static_cast<const void*>(second));
    EXPECT_EQ(runint("zt_baseed_setindexedfield"), 0);
    EXPECT_EQ(zt_baseed_getindexedfield(0), second);
    // Index 5 is outside the two cells. The command still returns 0, as it does for a valid index.
    args(5, static_cast<const void*>(first));
    EXPECT_EQ(runint("zt_baseed_setindexedfield"), 0);
    // Restores one field per cell. Otherwise both cells would name second when the fields are
    // deleted at the end, and first would no longer be in the list.
    args(0, static_cast<const void*>(first));
    EXPECT_EQ(runint("zt_baseed_setindexedfield"), 0);
    EXPECT_EQ(zt_baseed_getindexedfield(0), first);
    // Keeps the graph's pointer, since the next step overwrites the only cell with null. It is put
    // back afterwards so that the delete at the end finds the real graph.
    zt_tgrapheditor* graph = zt_baseed_getindexedgrapheditor(0);
    args(0, static_cast<const void*>(nullptr));
    EXPECT_EQ(runint("zt_baseed_setindexedgrapheditor"), 0);
    EXPECT_EQ(zt_baseed_getindexedgrapheditor(0), nullptr);
    args(0, static_cast<const void*>(graph));
    runint("zt_baseed_setindexedgrapheditor");
    // Each command gets a null first argument. The result of 0 proves little, as commands that
    // worked also return 0, so the report under the module's name is what shows that the null was
    // noticed.
    for (const char* name : {"zt_baseed_importfield", "zt_baseed_copyfieldtoactor", "zt_baseed_updatefield",
                             "zt_baseed_editfield", "zt_baseed_textureeditor", "zt_baseed_edittexture"}) {
        args(static_cast<const void*>(nullptr), 0);
        EXPECT_EQ(runint(name), 0);
        EXPECT_TRUE(reported("zt_baseed")) << name;
    }
    // The last field goes first, so the remaining one keeps index 0. The single args(0) that
    // follows serves two commands, the field's delete and the graph's, and leaves both lists
    // empty.
    args(1);
    EXPECT_EQ(runint("zt_baseed_deleteindexedfield"), 0);
    args(0);
    runint("zt_baseed_deleteindexedfield");
    runint("zt_baseed_deleteindexedgrapheditor");
    EXPECT_EQ(zt_baseed_getnbfield(), 0);
    EXPECT_EQ(zt_baseed_getnbgrapheditor(), 0);
    zt_baseed_uninstall();
}

// A script cannot clear the helper model, and always gives the marker scene: a null one is
// reported without touching the base; commands on a base report a null one.
TEST_F(BaseedTest, AssetBindingsReportNullHandles)
{
    zt_baseed_install();
    zt_baseed_ginstall(nullptr);
    // Only the addresses of these ints serve as handles. A command that looked inside one as a
    // scene or a base would read past the int, so the calls here must either just store the
    // pointer or return at a null argument first.
    int scene = 0, base = 0;
    args(static_cast<const void*>(&scene));
    EXPECT_EQ(runint("zt_baseed_sethelpermodel"), 0);
    EXPECT_EQ(runvoid("zt_baseed_gethelpermodel"), &scene);
    // The null is answered with 0 and a report, and the handle stored just before must still be
    // there afterwards.
    args(static_cast<const void*>(nullptr));
    EXPECT_EQ(runint("zt_baseed_sethelpermodel"), 0);
    EXPECT_TRUE(reported("zt_baseed"));
    EXPECT_EQ(zt_baseed_gethelpermodel(), reinterpret_cast<zt_tscn3d*>(&scene));
    // Here the base is given and the scene is null. The scene has to be checked before anything is
    // read through base, which is no more than an int's address.
    args(static_cast<const void*>(&base), static_cast<const void*>(nullptr));
    EXPECT_EQ(runint("zt_baseed_importassetfromscn3d"), 0);
    EXPECT_TRUE(reported("zt_baseed"));
    // Now the first argument, the base, is null and the scene is given. importassetfromscn3d is in
    // this list as well, so it has been tried with either of its two handles missing.
    for (const char* name : {"zt_baseed_insertworld3d", "zt_baseed_insertvez", "zt_baseed_importassetfromscn3d",
                             "zt_baseed_optimizeanim", "zt_baseed_optimizetexture", "zt_baseed_generategeom"}) {
        args(static_cast<const void*>(nullptr), static_cast<const void*>(&scene));
        EXPECT_EQ(runint(name), 0);
        EXPECT_TRUE(reported("zt_baseed")) << name;
    }
    // The direct function accepts the null that the script command refuses. It is needed here
    // because the stored handle is the address of a local variable, which must not stay in the
    // module after the test returns.
    zt_baseed_sethelpermodel(nullptr);
    zt_baseed_uninstall();
}

} // namespace

// After the install the state has its defaults and holds no scene, world, base or project; the
// setters keep plain references, and a scene set again still empties the selection.
TEST_F(BaseedTest, StateInstallsDefaultsAndHoldsPlainReferences)
{
    zt_baseed_install();
    EXPECT_EQ(zt_baseed_geteditmode(), 0);
    // The defaults are read straight from the global state. Exact comparison of the floats is
    // fine, because 16, -1000 and 2000 have exact float representations.
    EXPECT_EQ(ptr_tbaseed.viewtop, 19);
    EXPECT_EQ(ptr_tbaseed.viewleft, 184);
    EXPECT_EQ(ptr_tbaseed.movestep, 16.0f);
    EXPECT_EQ(ptr_tbaseed.camerapos[1], -1000.0f);
    EXPECT_EQ(ptr_tbaseed.camerapos[2], 2000.0f);
    // Fatal, unlike the checks around it, because a cell is inserted into this array further down.
    ASSERT_NE(ptr_tbaseed.selection, nullptr);
    EXPECT_NE(ptr_tbaseed.viewmatrix, nullptr);
    EXPECT_EQ(zt_baseed_getnbbasic(), 0);
    EXPECT_EQ(zt_baseed_getnbfield(), 0);
    EXPECT_EQ(zt_baseed_getnbgrapheditor(), 0);
    // With empty lists even index 0 is out of range, so all three numbers must give null, the
    // negative one included.
    for (int32_t index : {-1, 0, 1}) {
        EXPECT_EQ(zt_baseed_getindexedbasic(index), nullptr);
        EXPECT_EQ(zt_baseed_getindexedfield(index), nullptr);
        EXPECT_EQ(zt_baseed_getindexedgrapheditor(index), nullptr);
    }
    // The setters are expected to store the address and nothing else, so the address of any
    // variable will do and the getters must return the same one.
    int scene = 0, world = 0, base = 0;
    zt_baseed_setptrscn3d(reinterpret_cast<zt_tscn3d*>(&scene));
    zt_baseed_setptrworld3d(reinterpret_cast<zt_tworld3d*>(&world));
    zt_baseed_setptrbase(reinterpret_cast<zt_tbase*>(&base));
    EXPECT_EQ(zt_baseed_getptrscn3d(), reinterpret_cast<zt_tscn3d*>(&scene));
    EXPECT_EQ(zt_baseed_getptrworld3d(), reinterpret_cast<zt_tworld3d*>(&world));
    EXPECT_EQ(zt_baseed_getptrbase(), reinterpret_cast<zt_tbase*>(&base));

    *static_cast<int32_t*>(zt_xarray_insertcellenddebug(ptr_tbaseed.selection, "test", 0)) = 3;
    // Together with the cell holding 3 that was just added, this leaves a selection and a current
    // object for the next call to wipe out.
    ptr_tbaseed.currentobj3d = 2;
    // The same scene pointer as before is passed on purpose: a setter that returned early on an
    // unchanged pointer would leave one cell selected and currentobj3d at 2.
    zt_baseed_setptrscn3d(reinterpret_cast<zt_tscn3d*>(&scene));
    EXPECT_EQ(zt_xarray_getnbcell(ptr_tbaseed.selection), 0);
    EXPECT_EQ(ptr_tbaseed.currentobj3d, 0);

    // Differs from the default 0, so that the check after the uninstall can tell a real reset from
    // a mode that was never changed. The directory below is set for the same reason.
    zt_baseed_seteditmode(7);
    EXPECT_EQ(zt_baseed_geteditmode(), 7) << "any mode is stored";
    zt_baseed_projectsetworkingdirectory("levels");
    EXPECT_STREQ(ptr_tbaseed.workingdir, "levels");
    // The state object itself is a global and can still be read after this. Its selection must be
    // null and not just empty, and the scene reference must be gone, since it pointed to a local
    // variable of this test.
    zt_baseed_uninstall();
    EXPECT_EQ(ptr_tbaseed.selection, nullptr);
    EXPECT_EQ(zt_baseed_getptrscn3d(), nullptr);
    EXPECT_EQ(zt_baseed_geteditmode(), 0);
    EXPECT_STREQ(ptr_tbaseed.workingdir, "");
}
