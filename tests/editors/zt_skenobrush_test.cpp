// The paint tool's brushes: discs, the soft disc's falling alpha, mirrors and quarter turns with
// the render mode, sizes by dialog, text brushes, the colour pickers and the interactive grabs
// (Move places each grab once, Copy stamps while the button is down).
#include "engine/editors/painttool/zt_skenobrush.hpp"
#include "tests/editors/zt_skenotoolstest.hpp"

#include <cstring>
#include <vector>

namespace {

// Checks the brush tools by running them on the tool's global state and reading back single pixels
// of the brush or picture. Dialogs are answered from a queue shared with the hook, and the
// interactive tools get scripted mouse readings that end with a right press. Expected values are
// worked out from small patterns whose colours tell their position. A brush set by a test belongs
// to the state, which frees it when setbrush replaces it.
class SkenoBrushTest : public ZtSkenoToolsTest
{
protected:
    void SetUp() override
    {
        ZtSkenoToolsTest::SetUp();
        // The queue is static and would carry unused answers from one test into the next.
        answers().clear();
        hook(
            "zt_winbox_modifycb", +[](zt_tvekcontainer*, zt_tplugin*) {
                if (!answers().empty()) {
                    // Slot 1 holds the number being edited. With an empty queue it stays
                    // untouched, so the tool goes on with the start value it offered. Each dialog
                    // uses up one answer, so answers must be queued in the order in which the tool
                    // asks.
                    zt_plugin_callbacksetintparameter(1, answers().front());
                    answers().erase(answers().begin());
                }
                return 0;
            });
    }
    // The number dialogs answer these in turn, then keep their start values (Cancel).
    static std::vector<int>& answers()
    {
        // Static because the hook is a plain function without captures and has no fixture to
        // reach.
        static std::vector<int> queued;
        return queued;
    }
    // Reads through the current brush without a check, so a test asserts that there is one where a
    // tool may have dropped it.
    static zt_argb brushat(int x, int y) { return zt_testpixel(ptr_tskeno->brush, x, y); }
    static void setbrush(zt_tbitmap* brush)
    {
        // Frees the brush held before, so a pointer a test kept to it is dead after this call.
        zt_bitmap_free(ptr_tskeno->brush);
        ptr_tskeno->brush = brush;
    }
    static zt_tbitmap* pattern(int w, int h)
    {
        // Red gives the column and green the row, so a moved pixel shows where it came from: (2,
        // 1) is red 40, green 30. The values stay within 255 up to 13 columns and 9 rows.
        return zt_testpicture(w, h, 32, [](int x, int y) { return zt_argb{200, x * 20, y * 30, 100}; });
    }
};

TEST_F(SkenoBrushTest, CreateMakesASolidDiscOfTheAskedRadius)
{
    setcolour({255, 10, 20, 30}, 8);
    answers() = {5};
    zt_skeno_brushcreate();
    ASSERT_NE(ptr_tskeno->brush, nullptr);
    EXPECT_EQ(zt_bitmap_getsizex(ptr_tskeno->brush), 10);
    EXPECT_EQ(zt_bitmap_getsizey(ptr_tskeno->brush), 10);
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 10; x++) {
            const int dx = x - 5, dy = y - 5;
            // The centre is (5, 5). Only pixels within distance 3 must be solid and only those
            // from distance 6 on must be clear; the ring between is left open, so the exact
            // rounding of the rim is not fixed. (8, 5) gives 9 and is solid, (0, 0) gives 50 and
            // is clear, (0, 5) gives 25 and is not checked.
            if (dx * dx + dy * dy <= 9) {
                EXPECT_EQ(brushat(x, y), (zt_argb{255, 10, 20, 30})) << x << "," << y;
            }
            if (dx * dx + dy * dy >= 36) {
                EXPECT_EQ(brushat(x, y).a, 0) << x << "," << y;
            }
        }
    // The queue is used up, so the radius keeps its start value 1 and the brush is 2 x 1 = 2
    // pixels wide.
    zt_skeno_brushcreate();
    EXPECT_EQ(zt_bitmap_getsizex(ptr_tskeno->brush), 2) << "a cancelled radius is 1";
}

TEST_F(SkenoBrushTest, CreateSmoothFadesAlphaTowardsTheRim)
{
    setcolour({200, 10, 20, 30}, 0);
    zt_skeno_brushcreatesmooth();
    ASSERT_EQ(zt_bitmap_getsizex(ptr_tskeno->brush), 2);
    // With radius 1 the centre is (1, 1), where v is 255. The shift divides by 256, so 200 x 255 =
    // 51000 becomes 199, one less than the brush's own alpha.
    EXPECT_EQ(brushat(1, 1), (zt_argb{(200 * 255) >> 8, 10, 20, 30}));
    EXPECT_EQ(brushat(0, 1).a, 0);
    EXPECT_EQ(brushat(0, 0).a, 0);
    EXPECT_EQ(brushat(1, 0).a, 0);

    answers() = {8};
    zt_skeno_brushcreatesmooth();
    EXPECT_EQ(brushat(8, 8).a, (200 * 255) >> 8);
    EXPECT_EQ(brushat(8, 12).a, (200 * 127) >> 8) << "v = 255 x (8 - 4) / 8";
    // Seven pixels from the centre, v = 255 x (8 - 7) / 8 = 31, and 200 x 31 = 6200 shifts down to
    // 24.
    EXPECT_EQ(brushat(8, 15).a, (200 * 31) >> 8);
    EXPECT_EQ(brushat(0, 0).a, 0);
}

TEST_F(SkenoBrushTest, MirrorsAndTurnsWithTheRenderMode)
{
    setbrush(pattern(3, 2));
    ptr_tskeno->render = 0;
    zt_skeno_brushmirrorh();
    // In a brush 3 wide, column x takes column 2 - x, so (0, 1) now shows the old (2, 1).
    EXPECT_EQ(brushat(0, 1), (zt_argb{200, 40, 30, 100}));
    EXPECT_EQ(brushat(2, 0), (zt_argb{200, 0, 0, 100}));
    zt_skeno_brushmirrorh();
    zt_tbitmap* original = pattern(3, 2);
    EXPECT_EQ(zt_testmaxerror(original, ptr_tskeno->brush, true), 0) << "twice in mode 0 restores";
    zt_skeno_brushmirrorv();
    // With two rows, row 0 takes row 1: column 1 keeps its red 20 and gets green 30. The second
    // mirror puts the pattern back for the turns below.
    EXPECT_EQ(brushat(1, 0), (zt_argb{200, 20, 30, 100}));
    zt_skeno_brushmirrorv();

    zt_skeno_brushrotate();
    ASSERT_EQ(zt_bitmap_getsizex(ptr_tskeno->brush), 2);
    ASSERT_EQ(zt_bitmap_getsizey(ptr_tskeno->brush), 3);
    EXPECT_EQ(brushat(1, 0), (zt_argb{200, 0, 0, 100})) << "(0, 0) turns to (height - 1, 0)";
    // A pixel (x, y) goes to (height - 1 - y, x) with the old height 2, and the sides swap from 3
    // x 2 to 2 x 3.
    EXPECT_EQ(brushat(0, 2), (zt_argb{200, 40, 30, 100})) << "(2, 1) turns to (0, 2)";
    for (int i = 0; i < 3; i++)
        zt_skeno_brushrotate();
    EXPECT_EQ(zt_testmaxerror(original, ptr_tskeno->brush, true), 0) << "four turns in mode 0 restore";

    ptr_tskeno->render = 2;
    zt_skeno_brushmirrorh();
    EXPECT_EQ(brushat(0, 0).r, 40) << "flatadd blends the mirror over the brush";
    // The middle column is its own mirror, so 20 is added to 20. The full sum shows that this mode
    // does not weigh by the alpha of 200.
    EXPECT_EQ(brushat(1, 1).r, 40);
    zt_bitmap_free(original);

    setbrush(nullptr);
    zt_skeno_brushmirrorh();
    zt_skeno_brushmirrorv();
    zt_skeno_brushrotate();
    zt_skeno_brushsetsize();
    EXPECT_EQ(ptr_tskeno->brush, nullptr) << "nothing without a brush";
}

// An 8-bit brush stores indexes, so the turned brush needs the palette as well. Index 5 moves from
// (1, 0) to (0, 1) and must still read as the colour of entry 5.
TEST_F(SkenoBrushTest, TurnKeepsAnEightBitBrushsColours)
{
    zt_tbitmap* brush = zt_bitmap_create("eight", 2, 1, 8);
    zt_bitmap_setpalette(brush, 5, 255, 1, 2, 3);
    zt_bitmap_setrawpixel(brush, 1, 0, 5);
    setbrush(brush);
    zt_skeno_brushrotate();
    EXPECT_EQ(brushat(0, 1), (zt_argb{255, 1, 2, 3}));
}

TEST_F(SkenoBrushTest, SetSizeKeepsTheCanvasChangeSizeScales)
{
    setbrush(pattern(2, 2));
    // Three dialogs follow each other: width, height, bits per pixel.
    answers() = {4, 3, 24};
    zt_skeno_brushsetsize();
    EXPECT_EQ(zt_bitmap_getsizex(ptr_tskeno->brush), 4);
    EXPECT_EQ(zt_bitmap_getsizey(ptr_tskeno->brush), 3);
    EXPECT_EQ(zt_bitmap_getbitpixel(ptr_tskeno->brush), 24);
    // The pixel keeps its place and colour, but its alpha of 200 is lost: 24 bits have no room for
    // it and it reads back as 255.
    EXPECT_EQ(brushat(1, 1), (zt_argb{255, 20, 30, 100}));
    EXPECT_EQ(brushat(3, 2), (zt_argb{255, 0, 0, 0})) << "new canvas is cleared";

    setbrush(pattern(2, 2));
    answers() = {4, 4, 20};
    zt_skeno_brushchangesize();
    EXPECT_EQ(zt_bitmap_getsizex(ptr_tskeno->brush), 4);
    EXPECT_EQ(zt_bitmap_getbitpixel(ptr_tskeno->brush), 32) << "a depth of 20 converts nothing";
    // Doubling 2 x 2 to 4 x 4 makes (3, 3) show the old (1, 1). Alpha 200 survives because the
    // depth stayed at 32.
    EXPECT_EQ(brushat(3, 3), (zt_argb{200, 20, 30, 100})) << "stretched";
}

TEST_F(SkenoBrushTest, TextBrushesAreAsWideAsTheirText)
{
    // Static so that the hook can read it without a capture. It must be set before each text tool
    // runs, since the hook copies whatever it points to.
    static const char* typed;
    hook(
        "zt_winbox_stringmodifycb", +[](zt_tvekcontainer*, zt_tplugin*) {
            EXPECT_STREQ(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)), "Enter text");
            std::strcpy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(1)), typed);
            return 0;
        });
    setcolour({255, 255, 255, 255}, 0);
    typed = "abc";
    zt_skeno_brushsettext();
    // Three characters of 8 pixels each.
    EXPECT_EQ(zt_bitmap_getsizex(ptr_tskeno->brush), 24);
    EXPECT_EQ(zt_bitmap_getsizey(ptr_tskeno->brush), 12);
    EXPECT_EQ(ptr_tskeno->undobitmap, nullptr);
    int lit = 0;
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 24; x++)
            lit += brushat(x, y).a != 0;
    EXPECT_GT(lit, 0);

    // Small text records an undo step of the unchanged picture: an Undo then keeps what was drawn.
    zt_bitmap_drawpixel(ptr_tskeno->bitmap, 3, 3, 255, 255, 0, 0, 0, 255, 255, 255, 255);
    typed = "";
    zt_skeno_brushsetsmalltext();
    EXPECT_EQ(zt_bitmap_getsizex(ptr_tskeno->brush), 1) << "an empty text makes a brush of width 1";
    EXPECT_EQ(zt_bitmap_getsizey(ptr_tskeno->brush), 6);
    // The step was recorded after the red point was drawn, so undoing returns to a picture that
    // already has it. A step taken earlier would lose the point.
    zt_skeno_undo();
    EXPECT_EQ(at(3, 3), (zt_argb{255, 255, 0, 0}));
}

TEST_F(SkenoBrushTest, GetPointPicksTheColourAndThePaletteByDepth)
{
    setpicture(zt_testpicture(64, 64, 24, [](int x, int) { return zt_argb{255, x, 7, 9}; }));
    // A brush is set beforehand only to show that picking a colour drops it.
    setbrush(pattern(2, 2));
    ptr_tskeno->currentpalette = 12;
    run(join({idle(0, 0, 2), click(20, 5), rightpress()}), zt_skeno_brushgetpoint);
    EXPECT_EQ(ptr_tskeno->brush, nullptr);
    EXPECT_EQ(ptr_tskeno->red, 20);
    int a, r, g, b;
    zt_bitmap_getpalette(ptr_tskeno->bitmap, 12, &a, &r, &g, &b);
    // At 24 bits the picked colour is written into the current palette entry, here 12. The pixel
    // at (20, 5) has red 20 because the picture's red equals its column.
    EXPECT_EQ((zt_argb{a, r, g, b}), (zt_argb{255, 20, 7, 9}));

    zt_tbitmap* eight = zt_bitmap_create("eight", 64, 64, 8);
    zt_bitmap_setpalette(eight, 77, 255, 1, 2, 3);
    zt_bitmap_setrawpixel(eight, 30, 30, 77);
    setpicture(eight);
    ptr_tskeno->oldpalette = 1, ptr_tskeno->lastpalette = 2, ptr_tskeno->currentpalette = 3;
    run(join({idle(0, 0, 2), click(30, 30), rightpress()}), zt_skeno_brushgetpoint);
    // At 8 bits the pixel already names an entry, so the index is selected instead and the history
    // moves up: 1, 2, 3 becomes 2, 3, 77.
    EXPECT_EQ(ptr_tskeno->oldpalette, 2);
    EXPECT_EQ(ptr_tskeno->lastpalette, 3);
    EXPECT_EQ(ptr_tskeno->currentpalette, 77);
    EXPECT_EQ((zt_argb{ptr_tskeno->alpha, ptr_tskeno->red, ptr_tskeno->green, ptr_tskeno->blue}),
              (zt_argb{255, 1, 2, 3}));
}

TEST_F(SkenoBrushTest, GetColorEditsTheBrushColourIntoTheCurrentEntry)
{
    // Answers only the red slot. Alpha, green and blue can come out as 255, 2 and 3 only if the
    // tool filled the slots with the brush colour before asking.
    hook(
        "zt_winbox_selectcolorcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            *static_cast<int32_t*>(zt_plugin_callbackgetvoidparameter(1)) = 99;
            return 0;
        });
    setcolour({255, 1, 2, 3}, 0);
    ptr_tskeno->currentpalette = 40;
    zt_skeno_brushgetcolor();
    EXPECT_EQ(ptr_tskeno->red, 99);
    int a, r, g, b;
    zt_bitmap_getpalette(ptr_tskeno->bitmap, 40, &a, &r, &g, &b);
    EXPECT_EQ((zt_argb{a, r, g, b}), (zt_argb{255, 99, 2, 3}));
}

TEST_F(SkenoBrushTest, MovePlacesEachGrabOnceCopyStampsWhileDown)
{
    const auto scene = [](int x, int y) { return x < 4 && y < 4 ? zt_argb{255, 250, 0, 0} : zt_argb{255, 0, 0, 0}; };
    setpicture(zt_testpicture(64, 64, 32, scene));
    setcolour({255, 255, 255, 255}, 0);
    // Grab (0, 0)-(3, 3), place it at (20, 20), then a second grab cancelled.
    run(join({idle(0, 0, 2), click(0, 0), click(3, 3), idle(20, 20, 2), click(20, 20), idle(40, 40, 2), rightpress()}),
        zt_skeno_brushmove);
    // Both corners belong to the grab, so the brush is 4 x 4. Placed at 20 it starts at 20 - 2 =
    // 18 and covers 18 to 21, which leaves (22, 22) black.
    EXPECT_EQ(at(18, 18).r, 250) << "top-left = point - half the brush";
    EXPECT_EQ(at(21, 21).r, 250);
    EXPECT_EQ(at(22, 22).r, 0);
    EXPECT_EQ(at(0, 0).r, 250) << "the block stays where it was";
    EXPECT_EQ(at(40, 40).r, 0) << "placed once only";
    EXPECT_EQ(ptr_tskeno->brush, nullptr) << "a new grab had begun";
    EXPECT_NE(ptr_tskeno->undobitmap, nullptr);

    setpicture(zt_testpicture(64, 64, 32, scene));
    // Three readings with the button down at different places, then one with it up. Each of the
    // first three has to leave a stamp, the last none.
    readings held = {zt_testpress(30, 10), zt_testpress(40, 10), zt_testpress(50, 10), zt_testmove(60, 30)};
    run(join({idle(0, 0, 2), click(0, 0), click(1, 1), held, rightpress()}), zt_skeno_brushcopy);
    // The grab is 2 x 2, so a stamp at (x, 10) has its top-left pixel at (x - 1, 9).
    for (int x : {30, 40, 50})
        EXPECT_EQ(at(x - 1, 9).r, 250) << x;
    EXPECT_EQ(at(59, 29).r, 0) << "not after the release";
    ASSERT_NE(ptr_tskeno->brush, nullptr) << "the grab stays the brush";
    EXPECT_EQ(zt_bitmap_getsizex(ptr_tskeno->brush), 2);
}

} // namespace
