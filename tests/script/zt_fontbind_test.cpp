/*
 * Drives the font module the way a script would: arguments are laid out with args, a binding is
 * run by its name, and the answer is compared with the engine's own objects. The fixture puts the
 * module and its bindings in place before each test and takes the module down afterwards.
 * Arguments stay laid out until the next args call, so two runs in a row can share them, and
 * several checks below count on that. One test covers the published names and their result kinds,
 * the other the behaviour behind a selection of them.
 */
#include "engine/font/zt_font.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "tests/support/zt_bindtest.hpp"

#include <utility>

namespace {

class FontBind : public ZtBindTest
{
protected:
    // The base fixture comes first, then the module, then its bindings. Passing nullptr registers
    // the bindings without naming a script class, which is enough for running them by name.
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_font_install();
        zt_font_ginstall(nullptr);
    }
    // Undoes SetUp in reverse, so the font module goes down while the base fixture is still up.
    void TearDown() override
    {
        zt_font_uninstall();
        ZtBindTest::TearDown();
    }
    // Builds a font directly through the engine, for tests that need a second one. The bitmap is
    // 64 by 12, so cells of 8 by 6 give 8 columns and 2 rows, room for exactly the 16 characters
    // asked for.
    static zt_tfont* make(const char* name)
    {
        return zt_font_new(name, zt_bitmap_create("Glyphs", 64, 12, 32), nullptr, "", 65, 16, 8, 6, 8, 0, 0, 0);
    }
};

TEST_F(FontBind, PublishesItsBindings)
{
    // SetUp has already registered these bindings, so the callbacks are freed before checkinstall
    // runs the same installer again.
    zt_plugin_callbackfree();
    constexpr int I = ZT_VEK_TYPEINT, F = ZT_VEK_TYPEFLOAT, P = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_font_ginstall, {
                                       {"zt_font_ginstall", I},
                                       {"zt_font_getparentclass", P},
                                       {"zt_font_setparentclass", I},
                                       {"zt_font_install", I},
                                       {"zt_font_uninstall", I},
                                       {"zt_font_new", P},
                                       {"zt_font_free", I},
                                       {"zt_font_linkfont", I},
                                       {"zt_font_unlinkfont", I},
                                       {"zt_font_getnblinkedfont", I},
                                       {"zt_font_getlinkedfont", P},
                                       {"zt_font_getnbfont", I},
                                       {"zt_font_getindexedfont", P},
                                       {"zt_font_getnamedfont", P},
                                       {"zt_font_getnextfont", P},
                                       {"zt_font_getfontname", P},
                                       {"zt_font_setfontname", I},
                                       {"zt_font_gettype", I},
                                       {"zt_font_getbitmap", P},
                                       {"zt_font_setbitmap", I},
                                       {"zt_font_getmaterial", I},
                                       {"zt_font_getmaterialindex", I},
                                       {"zt_font_setmaterial", I},
                                       {"zt_font_gettarget", P},
                                       {"zt_font_settarget", I},
                                       {"zt_font_getstartchar", I},
                                       {"zt_font_getnbchar", I},
                                       {"zt_font_getcharsizex", I},
                                       {"zt_font_getcharsizey", I},
                                       {"zt_font_getnbcharx", I},
                                       {"zt_font_getscreensizex", F},
                                       {"zt_font_getscreensizey", F},
                                       {"zt_font_setscreensize", I},
                                       {"zt_font_pixeltoscreenx", F},
                                       {"zt_font_pixeltoscreeny", F},
                                       {"zt_font_screentopixelx", F},
                                       {"zt_font_screentopixely", F},
                                       {"zt_font_getproportionnalsizex", I},
                                       {"zt_font_setproportionnalsizex", I},
                                       {"zt_font_getspacesizex", I},
                                       {"zt_font_setspacesizex", I},
                                       {"zt_font_getseparator", I},
                                       {"zt_font_setseparator", I},
                                       {"zt_font_getdepth", F},
                                       {"zt_font_getitalicoffset", F},
                                       {"zt_font_getsymbolspacing", F},
                                       {"zt_font_setdepth", I},
                                       {"zt_font_setitalicoffset", I},
                                       {"zt_font_setsymbolspacing", I},
                                       {"zt_font_strprint", I},
                                       {"zt_font_unicodeprint", I},
                                       {"zt_font_strprintwrap", I},
                                       {"zt_font_unicodeprintwrap", I},
                                       {"zt_font_strgettextsize", I},
                                       {"zt_font_unicodegettextsize", I},
                                       {"zt_font_strgetwrapnbline", I},
                                       {"zt_font_unicodegetwrapnbline", I},
                                       {"zt_font_geteffecttablesize", I},
                                       {"zt_font_seteffecttablesize", I},
                                       {"zt_font_enableeffecttable", I},
                                       {"zt_font_disableeffecttable", I},
                                       {"zt_font_seteffecttablecell", I},
                                   });
}

// Fonts are made, found, renamed and measured through the bindings; a null font is reported
// and answers 0; the target 0 (the screen) can be set back.
TEST_F(FontBind, BindingsReachTheFonts)
{
    zt_tbitmap* glyphs = zt_bitmap_create("Glyphs", 64, 12, 32);
    // The order differs from the list in make: here 2.0f and 3.0f stand between the cell height
    // and the final 8, so the two lists can't be swapped.
    args("Big", static_cast<const void*>(glyphs), static_cast<const void*>(nullptr), "", 65, 16, 8, 6, 2.0f, 3.0f, 8,
         0);
    auto* font = static_cast<zt_tfont*>(runvoid("zt_font_new"));
    // Stops the test on a null font, since the next line reads through the pointer.
    ASSERT_NE(font, nullptr);
    // Worked out from the bitmap: 64 pixels across divided by cells of 8.
    EXPECT_EQ(font->nbcharx, 8);
    // The font was named "Big", so finding it as "bIG" shows that the lookup ignores case.
    args("bIG");
    EXPECT_EQ(runvoid("zt_font_getnamedfont"), font);
    // Three characters of 8 pixels each give 24.
    args(static_cast<const void*>(font), "ABC");
    EXPECT_EQ(runint("zt_font_strgettextsize"), 24);
    args(static_cast<const void*>(font), 4.0f);
    EXPECT_EQ(runfloat("zt_font_pixeltoscreeny"), 4.0f);
    args(static_cast<const void*>(font), "Renamed");
    runint("zt_font_setfontname");
    // Runs with the arguments of the rename still in place; the font is the first of them, which
    // is what the getter needs.
    EXPECT_STREQ(static_cast<char*>(runvoid("zt_font_getfontname")), "Renamed");
    // A width of 8 holds one character per line. The four letters give four lines, and the three
    // spaces between them add none, or the answer would be 7.
    args(static_cast<const void*>(font), "A B A B", 8);
    EXPECT_EQ(runint("zt_font_strgetwrapnbline"), 4);
    const void* none = nullptr;
    // Each binding is paired with the source file its report must name; measuring text reports
    // from another file than the rest. Only the first element spells out std::pair, because the
    // element type is deduced from it.
    for (auto [name, file] : {std::pair{"zt_font_gettype", "zt_font.cpp"},
                              {"zt_font_getstartchar", "zt_font.cpp"},
                              {"zt_font_free", "zt_font.cpp"},
                              {"zt_font_strgettextsize", "zt_fontprint.cpp"}}) {
        // The text is there for zt_font_strgettextsize; the other bindings get the same two
        // arguments.
        args(none, "A");
        EXPECT_EQ(runint(name), 0);
        EXPECT_TRUE(reported(file)) << name;
    }
    args(none);
    EXPECT_EQ(runfloat("zt_font_getscreensizex"), 0.0f);
    // The target is set without naming a font, so it is one setting for the whole module. It is
    // first pointed at a bitmap so that going back to null is a visible change.
    args(static_cast<const void*>(glyphs));
    runint("zt_font_settarget");
    EXPECT_EQ(runvoid("zt_font_gettarget"), glyphs);
    args(none);
    runint("zt_font_settarget");
    EXPECT_EQ(runvoid("zt_font_gettarget"), nullptr);
    // The count that follows reuses these arguments, so it is taken on the first font, "Other",
    // which has just gained one link.
    args(static_cast<const void*>(make("Other")), static_cast<const void*>(font));
    runint("zt_font_linkfont");
    EXPECT_EQ(runint("zt_font_getnblinkedfont"), 1);
    // Another setting that takes no font. 2.5 has an exact float form, so the value can be
    // compared for equality.
    args(2.5f);
    runint("zt_font_setsymbolspacing");
    EXPECT_EQ(runfloat("zt_font_getsymbolspacing"), 2.5f);
}
} // namespace
