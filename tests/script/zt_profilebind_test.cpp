/*
 * Drives the profiler bindings by name and checks them against the profiler's element table. The
 * fixture installs the profiler before its bindings and removes it before the base teardown, so a
 * test starts with just the built-in elements. The main test then adds a text element, counts on a
 * built-in one while profiling is enabled, and has a display line written into its own buffer.
 */
#include "engine/files/zt_profile.hpp"

#include "engine/bind/zt_profilebind.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

class ProfileBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_profile_install();
        zt_profile_ginstall(nullptr);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, while the base fixture is still in place.
        zt_profile_uninstall();
        ZtBindTest::TearDown();
    }
};

TEST_F(ProfileBind, PublishesItsBindings)
{
    // The fixture has registered these names once, so the registry is emptied and the expected
    // list meets a single install.
    zt_plugin_callbackfree();
    constexpr int I = ZT_VEK_TYPEINT;
    checkinstall(zt_profile_ginstall, {
                                          {"zt_profile_ginstall", I},
                                          {"zt_profile_install", I},
                                          {"zt_profile_uninstall", I},
                                          {"zt_profile_insertelement", I},
                                          {"zt_profile_getnamedelement", I},
                                          {"zt_profile_getelementvalue", I},
                                          {"zt_profile_beginelementtime", I},
                                          {"zt_profile_endelementtime", I},
                                          {"zt_profile_addelementcount", I},
                                          {"zt_profile_setelementcount", I},
                                          {"zt_profile_setelementstring", I},
                                          {"zt_profile_generatedisplaystring", I},
                                          {"zt_profile_clear", I},
                                          {"zt_profile_display2d", I},
                                          {"zt_profile_fastdisplay3d", I},
                                          {"zt_profile_display3d", I},
                                          {"zt_profile_enable", I},
                                          {"zt_profile_disable", I},
                                          {"zt_profile_isenabled", I},
                                          {"zt_profile_lock", I},
                                          {"zt_profile_unlock", I},
                                          {"zt_profile_getnbelement", I},
                                          {"zt_profile_getelementname", ZT_VEK_TYPEPOINTER},
                                          {"zt_profile_getelementtype", I},
                                      });
}

TEST_F(ProfileBind, BindingsReachTheElements)
{
    args("Rays", static_cast<int>(ZT_PROFILE_TYPETEXT));
    EXPECT_EQ(runint("zt_profile_insertelement"), 0);
    // Built-in elements take the indexes from 0 to ZT_PROFILE_NBBUILTIN - 1, so the first added
    // one gets ZT_PROFILE_NBBUILTIN itself.
    EXPECT_EQ(runint("zt_profile_getnbelement"), ZT_PROFILE_NBBUILTIN + 1);
    // Inserted as Rays and looked up as rays: the search ignores case, but the stored name keeps
    // its spelling.
    args("rays");
    EXPECT_EQ(runint("zt_profile_getnamedelement"), ZT_PROFILE_NBBUILTIN);
    args(ZT_PROFILE_NBBUILTIN);
    EXPECT_STREQ(static_cast<char*>(runvoid("zt_profile_getelementname")), "Rays");
    EXPECT_EQ(runint("zt_profile_getelementtype"), ZT_PROFILE_TYPETEXT);
    // One past the last element, the name is null and the type 0.
    args(ZT_PROFILE_NBBUILTIN + 1);
    EXPECT_EQ(runvoid("zt_profile_getelementname"), nullptr);
    EXPECT_EQ(runint("zt_profile_getelementtype"), 0);

    // Counts are taken while enabled; the display line lands in the script's buffer.
    EXPECT_EQ(runint("zt_profile_enable"), 0);
    EXPECT_EQ(runint("zt_profile_isenabled"), 1);
    // The same two arguments serve both calls: set stores 7, then add brings the value to 14.
    args(static_cast<int>(ZT_PROFILE_SECTOR), 7);
    EXPECT_EQ(runint("zt_profile_setelementcount"), 0);
    EXPECT_EQ(runint("zt_profile_addelementcount"), 0);
    auto* sector = static_cast<zt_tprofileelement*>(zt_xarray_getcell(ptr_tprofile.elements, ZT_PROFILE_SECTOR, 0));
    EXPECT_EQ(sector->value, 14);
    char line[ZT_STR_SIZE] = "old";
    args(static_cast<int>(ZT_PROFILE_SECTOR), static_cast<const void*>(line));
    EXPECT_EQ(runint("zt_profile_generatedisplaystring"), 0);
    // The line shows 0 although the running value is 14, so a count does not reach the display
    // text at once. The old content of the buffer is replaced.
    EXPECT_STREQ(line, "Sector: 0");

    // A null output buffer is reported, and the call still returns 0.
    args(0, nullptr);
    EXPECT_EQ(runint("zt_profile_generatedisplaystring"), 0);
    EXPECT_TRUE(reported("zt_profile.cpp"));
    // Called through its binding, the installer reports a null script class, whereas the direct
    // call with null in SetUp registers the bindings.
    args(nullptr);
    EXPECT_EQ(runint("zt_profile_ginstall"), 0);
    EXPECT_TRUE(reported("zt_profile.cpp"));
}

} // namespace
