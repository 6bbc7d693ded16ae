/*
 * Loads a one-line text table from a file held in memory, then reads and changes it through the
 * localizer's script bindings. Entries are addressed by index, which the id lookup supplies, while
 * the subtitle settings belong to the module and take no index. Getters with several results write
 * them over the arguments passed in. The fixture installs the localizer before its bindings and
 * removes the memory file after it.
 */
#include "engine/files/zt_localizer.hpp"

#include <string>

#include "engine/bind/zt_localizerbind.hpp"
#include "engine/files/zt_filememory.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

class LocalizerBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_localizer_install();
        zt_localizer_ginstall(nullptr);
    }
    // Runs after both tests, so the memory file is uninstalled even when the test never created
    // it.
    void TearDown() override
    {
        zt_localizer_uninstall();
        zt_filememory_uninstall("loc.txt");
        ZtBindTest::TearDown();
    }
};

TEST_F(LocalizerBind, PublishesItsBindings)
{
    // Clears what SetUp registered, since checkinstall calls the installer a second time.
    zt_plugin_callbackfree();
    constexpr int I = ZT_VEK_TYPEINT;
    constexpr int P = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_localizer_ginstall, {
                                            {"zt_localizer_ginstall", I},
                                            {"zt_localizer_install", I},
                                            {"zt_localizer_uninstall", I},
                                            {"zt_localizer_free", I},
                                            {"zt_localizer_displaysubtitle", I},
                                            {"zt_localizer_deletecurrentsubtitle", I},
                                            {"zt_localizer_deleteallactivesubtitle", I},
                                            {"zt_localizer_load", I},
                                            {"zt_localizer_getprefix", P},
                                            {"zt_localizer_setprefix", I},
                                            {"zt_localizer_getflag", I},
                                            {"zt_localizer_getsubtitlealign", I},
                                            {"zt_localizer_getsubtitlemaxsize", I},
                                            {"zt_localizer_setflag", I},
                                            {"zt_localizer_setsubtitlealign", I},
                                            {"zt_localizer_setsubtitlemaxsize", I},
                                            {"zt_localizer_getsubtitlefont", P},
                                            {"zt_localizer_setsubtitlefont", I},
                                            {"zt_localizer_getsubtitlepos", I},
                                            {"zt_localizer_setsubtitlepos", I},
                                            {"zt_localizer_getsubtitlecolor", I},
                                            {"zt_localizer_setsubtitlecolor", I},
                                            {"zt_localizer_getnbid", I},
                                            {"zt_localizer_getidname", P},
                                            {"zt_localizer_setidname", I},
                                            {"zt_localizer_getnamedid", I},
                                            {"zt_localizer_getsound", P},
                                            {"zt_localizer_setsound", I},
                                            {"zt_localizer_getunicode", P},
                                            {"zt_localizer_setunicode", I},
                                            {"zt_localizer_gettime", I},
                                            {"zt_localizer_settime", I},
                                            {"zt_localizer_newsubtitle", I},
                                            {"zt_localizer_getcurrentsubtitle", I},
                                        });
}

TEST_F(LocalizerBind, BindingsReachTheTableAndTheSettings)
{
    // One UTF-16 line, opened by a byte order mark, with four fields: id, sound, text and time.
    const std::u16string text = u"\uFEFF\"HELLO\",\"hello.wav\",\"Hi\",1500\n";
    // The size is given in bytes, two for each char16_t.
    zt_filememory_directinstall("loc.txt", text.data(), static_cast<int>(text.size() * 2));
    args("loc.txt");
    EXPECT_EQ(runint("zt_localizer_load"), 0);
    EXPECT_EQ(runint("zt_localizer_getnbid"), 1);
    // The table holds "HELLO", so the lookup ignores case. The 0 is the entry's index, not a
    // success code.
    args("hello");
    EXPECT_EQ(runint("zt_localizer_getnamedid"), 0);
    // The name is cut to its first 31 characters, which with the closing zero makes 32; the copy
    // ends right after "than_f".
    args(0, "a_much_longer_sound_name_than_fits.wav");
    EXPECT_EQ(runint("zt_localizer_setsound"), 0);
    args(0);
    EXPECT_STREQ(static_cast<char*>(runvoid("zt_localizer_getsound")), "a_much_longer_sound_name_than_f");
    // Reuses index 0 from the call above and finds the time loaded from the file, so changing the
    // sound left it alone.
    EXPECT_EQ(runint("zt_localizer_gettime"), 1500);
    // With one entry loaded, index 1 is just past the end. The call still answers 0 and entry 0
    // keeps its 1500, so the result alone doesn't tell whether a time was set.
    args(1, 99);
    EXPECT_EQ(runint("zt_localizer_settime"), 0);
    EXPECT_EQ(zt_localizer_gettime(0), 1500);

    // The settings go out through the variables passed.
    args(12.5f, -3.0f);
    EXPECT_EQ(runint("zt_localizer_setsubtitlepos"), 0);
    // Zeros go in, so the values read back can only have been written by the getter.
    args(0.0f, 0.0f);
    EXPECT_EQ(runint("zt_localizer_getsubtitlepos"), 0);
    EXPECT_EQ(zt_plugin_callbackgetfloatparameter(0), 12.5f);
    EXPECT_EQ(zt_plugin_callbackgetfloatparameter(1), -3.0f);
    // Four different values, so a swap between the first and last component would show.
    args(1, 2, 3, 4);
    EXPECT_EQ(runint("zt_localizer_setsubtitlecolor"), 0);
    args(0, 0, 0, 0);
    EXPECT_EQ(runint("zt_localizer_getsubtitlecolor"), 0);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(3), 4);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(0), 1);
    args("fr_");
    EXPECT_EQ(runint("zt_localizer_setprefix"), 0);
    EXPECT_STREQ(static_cast<char*>(runvoid("zt_localizer_getprefix")), "fr_");

    // A queued subtitle becomes the current one; a null actor is reported and queues nothing.
    int actor = 0;
    // The address of a plain int is enough here, because the test needs no more than an actor that
    // isn't null.
    args(static_cast<const void*>(&actor), 0, 0);
    EXPECT_EQ(runint("zt_localizer_newsubtitle"), 0);
    // The answer is the index of the queued entry, so 0 means the first entry and -1 below means
    // that none is current.
    EXPECT_EQ(runint("zt_localizer_getcurrentsubtitle"), 0);
    EXPECT_EQ(runint("zt_localizer_deletecurrentsubtitle"), 0);
    // The queue was emptied just before, so the final -1 shows that nothing was added. The binding
    // answers 0 as it does on success, and only the report tells the two apart.
    args(nullptr, 0, 0);
    EXPECT_EQ(runint("zt_localizer_newsubtitle"), 0);
    EXPECT_TRUE(reported("zt_localizer.cpp"));
    EXPECT_EQ(runint("zt_localizer_getcurrentsubtitle"), -1);
}

} // namespace
