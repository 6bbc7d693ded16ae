// The paint tool's script bindings: what they publish, and the state operations that run
// without the tool window.
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

// Calls the paint tool's bindings by name, as a script would, and compares their answers with the
// tool's global state. SetUp resets that state before the bindings are published, and TearDown
// frees the picture and the brush it still holds and resets it again. Tests load the parameter
// slots with args, run a binding with runint or runvoid, and then look at the return value, the
// slots or ptr_tskeno.
class SkenoBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_bitmap_install();
        *ptr_tskeno = zt_tskeno{};
        // Publishes the bindings, so that the tests can find them by name; the null argument
        // stands in for a calling script's container.
        zt_skeno_ginstall(nullptr);
    }
    void TearDown() override
    {
        // Pictures handed to the state are released here and not by the tests. Both pointers may
        // be null, as after the test without a picture. The reset that follows keeps the next test
        // from meeting freed pointers.
        zt_bitmap_free(ptr_tskeno->bitmap);
        zt_bitmap_free(ptr_tskeno->brush);
        *ptr_tskeno = zt_tskeno{};
        ZtBindTest::TearDown();
    }
};

// Pins the script interface: a name or a result kind that changes in the tool has to change in
// this table too, since scripts depend on both.
TEST_F(SkenoBind, InstallPublishesEveryBindingWithItsKind)
{
    // Short names keep the table readable. P marks the bindings that answer a picture (main,
    // getbitmap, getbrush and load); the rest answer an int.
    constexpr int I = ZT_VEK_TYPEINT, P = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_skeno_ginstall, {
                                        {"zt_skeno_ginstall", I},
                                        {"zt_skeno_main", P},
                                        {"zt_skeno_displaywindow", I},
                                        {"zt_skeno_display", I},
                                        {"zt_skeno_recordundo", I},
                                        {"zt_skeno_undo", I},
                                        {"zt_skeno_getmousex", I},
                                        {"zt_skeno_getmousey", I},
                                        {"zt_skeno_getbitmap", P},
                                        {"zt_skeno_setbitmap", I},
                                        {"zt_skeno_getbrush", P},
                                        {"zt_skeno_setbrush", I},
                                        {"zt_skeno_getbrushcolor", I},
                                        {"zt_skeno_setbrushcolor", I},
                                        {"zt_skeno_getprecision", I},
                                        {"zt_skeno_getoldpalette", I},
                                        {"zt_skeno_getlastpalette", I},
                                        {"zt_skeno_getcurrentpalette", I},
                                        {"zt_skeno_newpicture", I},
                                        {"zt_skeno_setsize", I},
                                        {"zt_skeno_changesize", I},
                                        {"zt_skeno_load", P},
                                        {"zt_skeno_save", I},
                                        {"zt_skeno_saveas", I},
                                        {"zt_skeno_shiftview", I},
                                        {"zt_skeno_shiftpicture", I},
                                        {"zt_skeno_viewpict", I},
                                        {"zt_skeno_drawpoint", I},
                                        {"zt_skeno_drawline", I},
                                        {"zt_skeno_drawsquare", I},
                                        {"zt_skeno_drawbox", I},
                                        {"zt_skeno_drawcurve", I},
                                        {"zt_skeno_drawcircle", I},
                                        {"zt_skeno_drawelipse", I},
                                        {"zt_skeno_drawfill", I},
                                        {"zt_skeno_drawfillh", I},
                                        {"zt_skeno_drawfillv", I},
                                        {"zt_skeno_brushsetsmalltext", I},
                                        {"zt_skeno_brushsettext", I},
                                        {"zt_skeno_brushgetpoint", I},
                                        {"zt_skeno_brushgetcolor", I},
                                        {"zt_skeno_brushcreate", I},
                                        {"zt_skeno_brushcreatesmooth", I},
                                        {"zt_skeno_brushmove", I},
                                        {"zt_skeno_brushcopy", I},
                                        {"zt_skeno_brushmirrorh", I},
                                        {"zt_skeno_brushmirrorv", I},
                                        {"zt_skeno_brushrotate", I},
                                        {"zt_skeno_brushsetsize", I},
                                        {"zt_skeno_brushchangesize", I},
                                        {"zt_skeno_colorsimport", I},
                                        {"zt_skeno_colorsdefault", I},
                                        {"zt_skeno_colorscopy", I},
                                        {"zt_skeno_colorsgradient", I},
                                        {"zt_skeno_colorsscan", I},
                                        {"zt_skeno_colorsmonochrome", I},
                                        {"zt_skeno_colorsadjust", I},
                                        {"zt_skeno_colorscopyblock", I},
                                        {"zt_skeno_colorsreduce", I},
                                        {"zt_skeno_colorsorganize", I},
                                        {"zt_skeno_filtersmooth", I},
                                        {"zt_skeno_filtermonochrome", I},
                                        {"zt_skeno_filteraddcolor", I},
                                        {"zt_skeno_filterreplacecolor", I},
                                        {"zt_skeno_filterrgbtoalpha", I},
                                        {"zt_skeno_filteralphatorgb", I},
                                        {"zt_skeno_createvideo", I},
                                        {"zt_skeno_viewvideo", I},
                                        {"zt_skeno_printvideoinfo", I},
                                    });
}

// Follows two pictures and one colour into the state and back out through the getters, so setter
// and getter are checked against each other as well as against the fields.
TEST_F(SkenoBind, PicturesAndColoursReachTheState)
{
    // Neither picture is freed by the test, because setbitmap hands it to the tool's state. The
    // one held at the end, second, is freed by TearDown.
    zt_tbitmap* first = zt_bitmap_create("first", 4, 4, 24);
    zt_tbitmap* second = zt_bitmap_create("second", 4, 4, 24);
    args(first);
    EXPECT_EQ(runint("zt_skeno_setbitmap"), 0);
    // The same pointer comes in while it is already held. A setter that released the old picture
    // without comparing would leave the state with a freed one, which the getter on the next line
    // would still return.
    args(first);
    EXPECT_EQ(runint("zt_skeno_setbitmap"), 0) << "setting the picture held again keeps it";
    EXPECT_EQ(runvoid("zt_skeno_getbitmap"), first);
    args(second);
    EXPECT_EQ(runint("zt_skeno_setbitmap"), 0);
    EXPECT_EQ(runvoid("zt_skeno_getbitmap"), second);

    // The colour is stored as given; the picture module clamps it when drawing.
    args(7, 300, -5, 12);
    // The slots run alpha, red, green, blue. 300 and -5 lie outside 0 to 255 on purpose: clamping
    // in the setter would turn them into 255 and 0 and fail the checks below.
    EXPECT_EQ(runint("zt_skeno_setbrushcolor"), 0);
    EXPECT_EQ(ptr_tskeno->red, 300);
    EXPECT_EQ(ptr_tskeno->green, -5);
    // Clears the slots first. They would otherwise still hold 7, 300, -5 and 12 from the setter,
    // and the getter would pass without writing anything.
    args(0, 0, 0, 0);
    EXPECT_EQ(runint("zt_skeno_getbrushcolor"), 0);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(0), 7);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), 300);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(2), -5);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(3), 12);
    // Out-of-range colours and a repeated picture are accepted input, so no error naming the
    // tool's source may have been reported.
    EXPECT_FALSE(reported("zt_skeno.cpp"));
}

// A script may call the view and canvas operations before the tool has a picture or a window.
TEST_F(SkenoBind, OperationsWithoutAPictureDoNothing)
{
    // The state is freshly reset, so there is no picture, undo step or window to work on. Each
    // binding has to notice that by itself and answer 0.
    for (const char* name : {"zt_skeno_display", "zt_skeno_displaywindow", "zt_skeno_recordundo", "zt_skeno_undo",
                             "zt_skeno_setsize", "zt_skeno_changesize", "zt_skeno_shiftpicture"})
        EXPECT_EQ(runint(name), 0) << name;
    EXPECT_EQ(ptr_tskeno->bitmap, nullptr);
    // recordundo ran without a picture, so it must not have left a step behind for a later undo to
    // bring back.
    EXPECT_EQ(ptr_tskeno->undobitmap, nullptr);
}

// In contrast to the operations above, which pass quietly over a missing picture, a null handed in
// as an argument is a caller's mistake and has to be reported, although the return value is 0 as
// well.
TEST_F(SkenoBind, NullPicturesAreReported)
{
    for (const char* name : {"zt_skeno_setbitmap", "zt_skeno_setbrush", "zt_skeno_save", "zt_skeno_saveas"}) {
        // The cast gives args a void pointer; a bare nullptr has a type of its own,
        // std::nullptr_t.
        args(static_cast<void*>(nullptr));
        EXPECT_EQ(runint(name), 0);
        EXPECT_TRUE(reported("zt_skeno.cpp")) << name;
    }
    EXPECT_EQ(ptr_tskeno->bitmap, nullptr);
}
} // namespace
