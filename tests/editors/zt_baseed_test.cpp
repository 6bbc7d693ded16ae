// The render-mode names of the level editor's module: both tables by number and back, whole
// names only, case ignored; the pick lists; the script bindings.
#include <string>
#include <vector>

#include "engine/core/zt_xarray.hpp"
#include "engine/editors/zt_baseed.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/script/zt_vek.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

class BaseedTest : public ZtBindTest
{
protected:
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> added;
        return added;
    }
    static std::string& title()
    {
        static std::string shown;
        return shown;
    }
    static int& answer()
    {
        static int chosen = 0;
        return chosen;
    }
    // The pick list's lines and title are recorded; the list answers answer().
    void hookpicklist()
    {
        lines().clear();
        hook(
            "zt_winbox_addselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                lines().push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
                return 0;
            });
        hook(
            "zt_winbox_selectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
                title() = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0));
                return answer();
            });
    }
    static void hook(const char* name, int (*function)(zt_tvekcontainer*, zt_tplugin*))
    {
        zt_plugin_callbackinsert(name, function);
    }
};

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

TEST_F(BaseedTest, EveryRenderModeHasBothNamesBothWays)
{
    for (const auto& r : kRenders) {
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
    EXPECT_EQ(zt_baseed_getrendershortnameindex("GMT"), 20);
    EXPECT_EQ(zt_baseed_getrendernameindex("GourMapAlpha"), 25);
    for (const char* none : {"", "gm ", "gourm", "flat", "xyz"})
        EXPECT_EQ(zt_baseed_getrendershortnameindex(none), -1) << none;
    EXPECT_EQ(zt_baseed_getrendernameindex("gm"), -1) << "a short name is not a long one";
    EXPECT_EQ(zt_baseed_getrendernameindex(nullptr), -1);
    EXPECT_EQ(zt_baseed::getrendershortnameindex(const_cast<char*>("mh")), 18);
    for (int outside : {-1, 26, 1000}) {
        char name[512] = "x";
        zt_baseed_getindexedrendername(outside, name);
        EXPECT_STREQ(name, "");
        zt_baseed_getindexedrendershortname(outside, name);
        EXPECT_STREQ(name, "");
    }
}

TEST_F(BaseedTest, PickListsShowEveryNameInOrderAndACancelIsZero)
{
    hookpicklist();
    answer() = 20;
    EXPECT_EQ(zt_baseed_selectshortnamedrender(), 20);
    ASSERT_EQ(lines().size(), 26u);
    EXPECT_EQ(lines()[20], "gmt");
    EXPECT_EQ(title(), "Select shader");
    lines().clear();
    answer() = -1;
    EXPECT_EQ(zt_baseed_selectnamedrender(), 0);
    ASSERT_EQ(lines().size(), 26u);
    EXPECT_EQ(lines()[25], "gourmapalpha");
}

TEST_F(BaseedTest, BindingsPublishInOrderAndAnswerAsTheFunctions)
{
    const std::vector<zt_bindname> names = {
        {"zt_baseed_ginstall", ZT_VEK_TYPEINT},
        {"zt_baseed_install", ZT_VEK_TYPEINT},
        {"zt_baseed_uninstall", ZT_VEK_TYPEINT},
        {"zt_baseed_seteditmode", ZT_VEK_TYPEINT},
        {"zt_baseed_geteditmode", ZT_VEK_TYPEINT},
        {"zt_baseed_getptrscn3d", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_setptrscn3d", ZT_VEK_TYPEINT},
        {"zt_baseed_getptrworld3d", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_setptrworld3d", ZT_VEK_TYPEINT},
        {"zt_baseed_getptrbase", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_setptrbase", ZT_VEK_TYPEINT},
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
        {"zt_baseed_eventboxinsert", ZT_VEK_TYPEINT},
        {"zt_baseed_eventboxdelete", ZT_VEK_TYPEINT},
        {"zt_baseed_eventboxload", ZT_VEK_TYPEINT},
        {"zt_baseed_eventboxsave", ZT_VEK_TYPEINT},
        {"zt_baseed_eventboxproperty", ZT_VEK_TYPEINT},
        {"zt_baseed_eventboxcopy", ZT_VEK_TYPEINT},
        {"zt_baseed_projectsetworkingdirectory", ZT_VEK_TYPEINT},
        {"zt_baseed_projectgetworkingdirectory", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_projectselectworkingdirectory", ZT_VEK_TYPEINT},
        {"zt_baseed_projectgotoworkingdirectory", ZT_VEK_TYPEINT},
        {"zt_baseed_getnbbasic", ZT_VEK_TYPEINT},
        {"zt_baseed_getindexedbasic", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_getnbfield", ZT_VEK_TYPEINT},
        {"zt_baseed_getindexedfield", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_getnbgrapheditor", ZT_VEK_TYPEINT},
        {"zt_baseed_getindexedgrapheditor", ZT_VEK_TYPEPOINTER},
        {"zt_baseed_getrendershortnameindex", ZT_VEK_TYPEINT},
        {"zt_baseed_getindexedrendershortname", ZT_VEK_TYPEINT},
        {"zt_baseed_selectshortnamedrender", ZT_VEK_TYPEINT},
        {"zt_baseed_getrendernameindex", ZT_VEK_TYPEINT},
        {"zt_baseed_getindexedrendername", ZT_VEK_TYPEINT},
        {"zt_baseed_selectnamedrender", ZT_VEK_TYPEINT},
    };
    checkinstall(zt_baseed_ginstall, names);
    zt_baseed_ginstall(nullptr);
    args("gma");
    EXPECT_EQ(runint("zt_baseed_getrendershortnameindex"), 21);
    args("mapsub");
    EXPECT_EQ(runint("zt_baseed_getrendernameindex"), 15);
    char out[512] = "x";
    args(19, static_cast<const void*>(out));
    EXPECT_EQ(runint("zt_baseed_getindexedrendername"), 0);
    EXPECT_STREQ(out, "gourmap");
    args(30, static_cast<const void*>(out));
    EXPECT_EQ(runint("zt_baseed_getindexedrendershortname"), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(runint("zt_baseed_geteditmode"), 0);
    hookpicklist();
    answer() = 3;
    EXPECT_EQ(runint("zt_baseed_selectnamedrender"), 3);
    EXPECT_EQ(lines()[3], "flattrans");
}

} // namespace

// After the install the state has its defaults and holds no scene, world, base or project; the
// setters keep plain references, and a scene set again still empties the selection.
TEST_F(BaseedTest, StateInstallsDefaultsAndHoldsPlainReferences)
{
    zt_baseed_install();
    EXPECT_EQ(zt_baseed_geteditmode(), 0);
    EXPECT_EQ(ptr_tbaseed.viewtop, 19);
    EXPECT_EQ(ptr_tbaseed.viewleft, 184);
    EXPECT_EQ(ptr_tbaseed.movestep, 16.0f);
    EXPECT_EQ(ptr_tbaseed.camerapos[1], -1000.0f);
    EXPECT_EQ(ptr_tbaseed.camerapos[2], 2000.0f);
    ASSERT_NE(ptr_tbaseed.selection, nullptr);
    EXPECT_NE(ptr_tbaseed.viewmatrix, nullptr);
    EXPECT_EQ(zt_baseed_getnbbasic(), 0);
    EXPECT_EQ(zt_baseed_getnbfield(), 0);
    EXPECT_EQ(zt_baseed_getnbgrapheditor(), 0);
    for (int32_t index : {-1, 0, 1}) {
        EXPECT_EQ(zt_baseed_getindexedbasic(index), nullptr);
        EXPECT_EQ(zt_baseed_getindexedfield(index), nullptr);
        EXPECT_EQ(zt_baseed_getindexedgrapheditor(index), nullptr);
    }
    int scene = 0, world = 0, base = 0;
    zt_baseed_setptrscn3d(reinterpret_cast<zt_tscn3d*>(&scene));
    zt_baseed_setptrworld3d(reinterpret_cast<zt_tworld3d*>(&world));
    zt_baseed_setptrbase(reinterpret_cast<zt_tbase*>(&base));
    EXPECT_EQ(zt_baseed_getptrscn3d(), reinterpret_cast<zt_tscn3d*>(&scene));
    EXPECT_EQ(zt_baseed_getptrworld3d(), reinterpret_cast<zt_tworld3d*>(&world));
    EXPECT_EQ(zt_baseed_getptrbase(), reinterpret_cast<zt_tbase*>(&base));

    *static_cast<int32_t*>(zt_xarray_insertcellenddebug(ptr_tbaseed.selection, "test", 0)) = 3;
    ptr_tbaseed.currentobj3d = 2;
    zt_baseed_setptrscn3d(reinterpret_cast<zt_tscn3d*>(&scene));
    EXPECT_EQ(zt_xarray_getnbcell(ptr_tbaseed.selection), 0);
    EXPECT_EQ(ptr_tbaseed.currentobj3d, 0);

    zt_baseed_seteditmode(7);
    EXPECT_EQ(zt_baseed_geteditmode(), 7) << "any mode is stored";
    zt_baseed_projectsetworkingdirectory("levels");
    EXPECT_STREQ(ptr_tbaseed.workingdir, "levels");
    zt_baseed_uninstall();
    EXPECT_EQ(ptr_tbaseed.selection, nullptr);
    EXPECT_EQ(zt_baseed_getptrscn3d(), nullptr);
    EXPECT_EQ(zt_baseed_geteditmode(), 0);
    EXPECT_STREQ(ptr_tbaseed.workingdir, "");
}
