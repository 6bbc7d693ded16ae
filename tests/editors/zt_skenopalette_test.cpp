// The paint tool's palette tools: the default swatches, gradients both ways, monochrome, copies,
// the sort, the interactive brightness offset, colour reduction, the colour count and the
// import of another picture's palette; and the "Change palette" box on an 8-bit picture.
#include "engine/editors/painttool/zt_skenopalette.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "tests/editors/zt_skenotoolstest.hpp"

#include <string>
#include <vector>

namespace {

// Runs the palette tools on the 256 entries of the tool's picture and reads the entries back. The
// tools take their operands from three shared palette indexes, so a test fills the entries, sets
// the indexes and then calls the tool. Dialogs, file selector and console are replaced by hooks
// that answer at once, and the interactive offset is fed scripted pointer readings. Some tests
// also look at the pixels or the undo picture, to tell a palette change from a picture change.
class SkenoPaletteTest : public ZtSkenoToolsTest
{
protected:
    static zt_argb entry(int i)
    {
        zt_argb e{};
        zt_bitmap_getpalette(ptr_tskeno->bitmap, i, &e.a, &e.r, &e.g, &e.b);
        return e;
    }
    static void setentry(int i, zt_argb e) { zt_bitmap_setpalette(ptr_tskeno->bitmap, i, e.a, e.r, e.g, e.b); }
    // The last and current indexes are the two ends of a gradient or an offset range. For a block
    // copy the source runs between old and last, and current is where it lands; a single copy goes
    // from last to current.
    static void indexes(int old, int last, int current)
    {
        ptr_tskeno->oldpalette = old, ptr_tskeno->lastpalette = last, ptr_tskeno->currentpalette = current;
    }
    // An 8-bit picture using entries 0 to 15 of a palette of distinct colours.
    static void eightbit()
    {
        zt_tbitmap* b = zt_bitmap_create("eight", 16, 16, 8);
        // Red falls as blue rises, so no two entries are equal and a reordered palette changes the
        // look of pixels that keep their indexes.
        for (int i = 0; i < 256; i++)
            zt_bitmap_setpalette(b, i, 255, 255 - i, (i * 7) & 0xFF, i);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++)
                zt_bitmap_setrawpixel(b, x, y, (x + y) & 15);
        setpicture(b);
    }
    // The number dialogs answer the values in turn, or keep the start value once they run out.
    static std::vector<int>& answers()
    {
        // A static local, because the hook is a plain function pointer and cannot capture the
        // fixture.
        static std::vector<int> queued;
        return queued;
    }
    void hookmodify()
    {
        answers().clear();
        hook(
            "zt_winbox_modifycb", +[](zt_tvekcontainer*, zt_tplugin*) {
                if (!answers().empty()) {
                    zt_plugin_callbacksetintparameter(1, answers().front());
                    answers().erase(answers().begin());
                }
                return 0;
            });
    }
};

TEST_F(SkenoPaletteTest, DefaultIsAYCbCrGrid)
{
    // Down the grey column the high digit of the index sets the brightness: 0x0A, 0x4A, 0x8A and
    // 0xFA give 0, 56, 130 and 255.
    const struct
    {
        int index;
        zt_argb colour;
    } cases[] = {
        {0x00, {255, 0, 135, 0}},     {0x0A, {255, 0, 0, 0}},       {0x8A, {255, 130, 130, 130}},
        {0xFA, {255, 255, 255, 255}}, {0xFF, {255, 255, 184, 255}}, {0x4A, {255, 56, 56, 56}},
    };
    ptr_tskeno->flag &= ~ZT_SKENO_CHANGEPALETTE;
    zt_skeno_colorsdefault();
    for (const auto& c : cases)
        EXPECT_EQ(entry(c.index), c.colour) << c.index;
    for (int i = 0; i < 256; i++) {
        const zt_argb e = entry(i);
        // Checked both ways: an entry ending in 0xA must be grey, and no other may become grey
        // when its channels are held at 0 or 255.
        EXPECT_EQ(e.r == e.g && e.g == e.b, (i & 0x0F) == 0x0A) << "grey entries end in 0xA: " << i;
    }
    EXPECT_NE(ptr_tskeno->undobitmap, nullptr);
}

TEST_F(SkenoPaletteTest, GradientStepsFromLastTowardsCurrent)
{
    // Each channel moves by its difference over the distance between the ends, with the fraction
    // cut. From 0 to 255 over 4 entries the step is 63.75, giving 63, 127 and 191. Alpha from 0 to
    // 100 over 3 gives 33 and 66, while red from 200 down to 100 gives 166 and 133.
    const struct
    {
        const char* what;
        int last, current;
        std::vector<std::pair<int, zt_argb>> expected;
    } cases[] = {
        {"upwards, the current entry kept",
         10,
         14,
         {{10, {255, 0, 0, 0}},
          {11, {255, 63, 63, 63}},
          {12, {255, 127, 127, 127}},
          {13, {255, 191, 191, 191}},
          {14, {255, 255, 255, 255}},
          {15, {1, 1, 1, 1}}}},
        {"downwards from last",
         14,
         10,
         {{14, {255, 255, 255, 255}}, {13, {255, 191, 191, 191}}, {11, {255, 63, 63, 63}}, {10, {255, 0, 0, 0}}}},
        {"every channel, alpha too, truncated",
         20,
         23,
         {{20, {0, 200, 0, 10}}, {21, {33, 166, 10, 10}}, {22, {66, 133, 20, 10}}, {23, {100, 100, 30, 10}}}},
        {"neighbours: nothing", 10, 11, {{10, {255, 0, 0, 0}}, {11, {1, 1, 1, 1}}}},
        {"the same entry: nothing", 14, 14, {{13, {1, 1, 1, 1}}, {14, {255, 255, 255, 255}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fills the palette with a marker colour, so that a write outside the gradient, such as to
        // entry 15, is noticed.
        for (int i = 0; i < 256; i++)
            setentry(i, {1, 1, 1, 1});
        setentry(10, {255, 0, 0, 0});
        setentry(14, {255, 255, 255, 255});
        setentry(20, {0, 200, 0, 10});
        setentry(23, {100, 100, 30, 10});
        indexes(0, c.last, c.current);
        zt_skeno_colorsgradient();
        for (const auto& [i, colour] : c.expected)
            EXPECT_EQ(entry(i), colour) << i;
    }
}

TEST_F(SkenoPaletteTest, MonochromeSaturatesLightColours)
{
    // The grey is the length of the colour over the square root of 2, cut and held at 255, and
    // alpha is kept. For 200, 200, 200 that is 346.4 / 1.414 = 244.9, so 244. The picture filter
    // divides by the length of white instead, so the two monochromes differ.
    const struct
    {
        zt_argb before, after;
    } cases[] = {
        {{255, 255, 255, 255}, {255, 255, 255, 255}}, // 312 held at 255
        {{17, 200, 200, 200}, {17, 244, 244, 244}},
        {{255, 100, 100, 100}, {255, 122, 122, 122}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{255, 255, 0, 0}, {255, 180, 180, 180}},
    };
    for (int i = 0; i < 5; i++)
        setentry(i, cases[i].before);
    zt_skeno_colorsmonochrome();
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(entry(i), cases[i].after) << i;
}

TEST_F(SkenoPaletteTest, CopyAndCopyBlock)
{
    // Red holds the entry's own index, so a copied entry tells where it came from.
    for (int i = 0; i < 256; i++)
        setentry(i, {255, i, 0, 0});
    // The source is 2 to 5 although old is above last: the two ends may come in either order.
    indexes(5, 2, 254);
    zt_skeno_colorscopyblock();
    EXPECT_EQ(entry(254), (zt_argb{255, 2, 0, 0}));
    EXPECT_EQ(entry(255), (zt_argb{255, 3, 0, 0})) << "entries 4 and 5 fall past 255";
    EXPECT_EQ(entry(253), (zt_argb{255, 253, 0, 0}));

    // An overlapping block reads the entries as they were.
    indexes(10, 13, 11);
    // Entries 10 to 13 go to 11 to 14. Copying upwards in place would spread entry 10 over all
    // four.
    zt_skeno_colorscopyblock();
    for (int i = 11; i <= 14; i++)
        EXPECT_EQ(entry(i), (zt_argb{255, i - 1, 0, 0})) << i;

    indexes(0, 40, 7);
    zt_skeno_colorscopy();
    EXPECT_EQ(entry(7), (zt_argb{255, 40, 0, 0}));
}

TEST_F(SkenoPaletteTest, OrganizeSortsByTheSquaredLength)
{
    // The multipliers are odd, so each channel takes every value from 0 to 255 once, in scrambled
    // order.
    for (int i = 0; i < 256; i++)
        setentry(i, {255, (i * 37) & 0xFF, (i * 91) & 0xFF, (i * 13) & 0xFF});
    // Alpha counts in the sort key: this entry has key 0, while the opaque black at entry 0 has
    // 65025 and must come after it.
    setentry(100, {0, 0, 0, 0});
    setentry(7, {255, 255, 255, 255});
    zt_skeno_colorsorganize();
    EXPECT_EQ(entry(0), (zt_argb{0, 0, 0, 0}));
    EXPECT_EQ(entry(255), (zt_argb{255, 255, 255, 255}));
    const auto key = [](zt_argb e) { return e.a * e.a + e.r * e.r + e.g * e.g + e.b * e.b; };
    // Equal keys may come in either order, so only a fall in the key is an error.
    for (int i = 1; i < 256; i++)
        EXPECT_LE(key(entry(i - 1)), key(entry(i))) << i;
}

TEST_F(SkenoPaletteTest, ChangePaletteKeepsAnEightBitPicturesLook)
{
    for (const bool change : {true, false}) {
        SCOPED_TRACE(change ? "ticked" : "not ticked");
        eightbit();
        // When ticked, the pixels are fitted to the new palette; otherwise they keep their indexes
        // and change colour.
        ptr_tskeno->flag = ZT_SKENO_CHANNELS | (change ? ZT_SKENO_CHANGEPALETTE : 0);
        zt_tbitmap* before = zt_bitmap_copy(ptr_tskeno->bitmap);
        zt_skeno_colorsorganize();
        // The copy has its own palette, so its first pixel still shows the old entry 0.
        EXPECT_NE(entry(0), zt_testpixel(before, 0, 0)) << "the palette was reordered";
        EXPECT_EQ(zt_testmaxerror(before, ptr_tskeno->bitmap, true) == 0, change);
        zt_bitmap_free(before);
    }
}

TEST_F(SkenoPaletteTest, AdjustOffsetsTheRangeByThePointerUntilEscapeOrRightPress)
{
    for (int i = 0; i < 256; i++)
        setentry(i, {200, 100, 50, 250});
    indexes(0, 6, 3);
    // Each frame redraws the tool's window.
    ptr_tskeno->window = zt_winbox_windowcreate("Skeno", client(100, 60), nullptr, 0, -1, -1);
    // The pointer goes 30 to the right and comes back to 20, so the offset passes through a larger
    // value before it settles.
    readings input = {zt_testmove(100, 100), zt_testmove(130, 100), zt_testmove(120, 100)};
    readings escape = input;
    escape.push_back(zt_testkey(27));
    escape.push_back(zt_testmove(120, 100)); // the frame that reads Escape is still shown
    run(escape, zt_skeno_colorsadjust);
    for (int i = 0; i < 256; i++)
        EXPECT_EQ(entry(i), (zt_argb{200, 100, 50, 250})) << "Escape restores " << i;
    EXPECT_NE(ptr_tskeno->undobitmap, nullptr);

    zt_testreading right = zt_testmove(120, 100);
    right.right = true;
    input.push_back(right);
    // The first run left the pointer at 120. Starting again from 100 with no movement pending
    // makes the second run's offset exactly 20.
    zt_mouse_setposx(100), zt_mouse_setposy(100), zt_mouse_setdeltax(0);
    run(input, zt_skeno_colorsadjust);
    EXPECT_EQ(entry(2), (zt_argb{200, 100, 50, 250}));
    for (int i = 3; i <= 6; i++)
        EXPECT_EQ(entry(i), (zt_argb{200, 120, 70, 255})) << i;
    EXPECT_EQ(entry(7), (zt_argb{200, 100, 50, 250}));
    // The fixture clears the tool's state without closing a window, so the test that made it must
    // do so.
    zt_winbox_windowkill(ptr_tskeno->window);
}

TEST_F(SkenoPaletteTest, ReduceToTheAskedNumberOfColours)
{
    hookmodify();
    // All 1024 pixels differ in colour, far more than either palette size can hold.
    setpicture(zt_testpicture(32, 32, 32, [](int x, int y) { return zt_argb{255, x * 8, y * 8, (x ^ y) * 8}; }));
    answers() = {4};
    zt_skeno_colorsreduce();
    EXPECT_EQ(zt_bitmap_getbitpixel(ptr_tskeno->bitmap), 8);
    EXPECT_LE(zt_bitmap_getnbcolor(ptr_tskeno->bitmap), 4);

    setpicture(zt_testpicture(32, 32, 32, [](int x, int y) { return zt_argb{255, x * 8, y * 8, 0}; }));
    // With no answer queued the hook leaves the dialog's start value alone, as a cancelled dialog
    // would.
    answers().clear();
    zt_skeno_colorsreduce();
    EXPECT_EQ(zt_bitmap_getbitpixel(ptr_tskeno->bitmap), 8) << "a cancelled dialog reduces to 256";
    EXPECT_GT(zt_bitmap_getnbcolor(ptr_tskeno->bitmap), 4);
}

TEST_F(SkenoPaletteTest, ScanPrintsTheColourCountAndShowsTheConsole)
{
    static int shown;
    // The counter is static for the hook's sake, so it has to be reset for a repeated run.
    shown = 0;
    hook(
        "zt_winbox_consolcb", +[](zt_tvekcontainer*, zt_tplugin*) { return ++shown, 0; });
    // Columns 0 to 2, 3 to 5 and 6 to 7 each have one colour, which makes three.
    setpicture(zt_testpicture(8, 8, 32, [](int x, int) { return zt_argb{255, x < 3 ? 0 : 9, x < 6 ? 1 : 2, 0}; }));
    zt_skeno_colorsscan();
    EXPECT_EQ(shown, 1);
    bool found = false;
    for (unsigned int i = 0; i < 4096 && !found; i++) {
        char line[71];
        zt_winbox_getconsolline(i, line);
        found = std::string(line) == "Number of colors in picture:3";
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(ptr_tskeno->undobitmap, nullptr) << "Scan changes nothing";
}

TEST_F(SkenoPaletteTest, ImportTakesThePaletteOfAChosenPicture)
{
    zt_tbitmap* source = zt_bitmap_create("source", 4, 4, 8);
    for (int i = 0; i < 256; i++)
        zt_bitmap_setpalette(source, i, 255, i, 255 - i, 7);
    zt_filememory_directcreate("pal.pkd");
    zt_bitmap_saveall(source, "pal.pkd");
    // Freed before the import, so the palette can only come from the saved file.
    zt_bitmap_free(source);
    hook(
        "zt_winbox_fileselectcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), "pal.pkd");
            return 0;
        });
    zt_skeno_colorsimport();
    EXPECT_EQ(entry(0), (zt_argb{255, 0, 255, 7}));
    EXPECT_EQ(entry(200), (zt_argb{255, 200, 55, 7}));
    EXPECT_EQ(std::string(ptr_tskeno->filename), "pal.pkd");
    // The pixels keep their 32-bit format, although the imported picture has 8 bits.
    EXPECT_EQ(zt_bitmap_getbitpixel(ptr_tskeno->bitmap), 32);
    zt_filememory_uninstall("pal.pkd");
}

} // namespace
