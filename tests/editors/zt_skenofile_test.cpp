// The paint tool's picture files, canvas sizes, scrolls and screen view, with its dialogs
// answered by host hooks and its scrolls driven by scripted input; the video dialog's rules.
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/editors/painttool/zt_skenovideo.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/media/zt_videostream.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <algorithm>
#include <climits>
#include <deque>
#include <string>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;

// Holds what the user would have answered, for the dialogs that the paint tool opens while a test
// runs. The hooks below are plain functions that get no test object, so they read this through the
// global g_answers. A test fills it before calling the tool; the list hook also leaves the rows it
// was given in lines, for the test to check.
struct answers
{
    std::string file;       // the file selector's answer
    int level = -1;         // the list selector's answer
    std::deque<int> values; // the number dialogs' answers; Cancel when none is left
    std::vector<std::string> lines;
};
answers g_answers;

// Parameter 2 is the caller's name buffer and is written in both cases. An empty answer returns 0,
// which stands for a cancelled selector.
int fileselect(zt_tvekcontainer*, zt_tplugin*)
{
    zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), g_answers.file.c_str());
    return g_answers.file.empty() ? 0 : 1;
}

// Rows are only ever appended, so a test that opens the list more than once must clear lines
// between the passes.
int addselect(zt_tvekcontainer*, zt_tplugin*)
{
    g_answers.lines.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
    return 0;
}

int listselect(zt_tvekcontainer*, zt_tplugin*) { return g_answers.level; }

// Each dialog takes the next value from the front of the queue. With the queue empty parameter 1
// is left as it was, so the caller keeps the value it proposed; the return value is 0 either way.
int modify(zt_tvekcontainer*, zt_tplugin*)
{
    if (!g_answers.values.empty()) {
        zt_plugin_callbacksetintparameter(1, g_answers.values.front());
        g_answers.values.pop_front();
    }
    return 0;
}

class SkenoFileTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        // The global outlives a test, so answers left over from the previous one have to go before
        // the next dialog opens.
        g_answers = answers{};
        hook("zt_winbox_fileselectcb", fileselect);
        hook("zt_winbox_addselectcb", addselect);
        hook("zt_winbox_listselectcb", listselect);
        hook("zt_winbox_modifycb", modify);
        *ptr_tskeno = zt_tskeno{};
        // A cleared struct has no channel ticked, so all of them are set here; the view tests
        // untick what they need.
        ptr_tskeno->flag = ZT_SKENO_CHANNELS;
        zt_mouse_setleftbutton(0);
        zt_mouse_setrightbutton(0);
    }
    void TearDown() override
    {
        // The pictures held in ptr_tskeno belong to the fixture at the end, so a test must not
        // free them unless it puts another in their place. The struct is cleared afterwards so
        // that no later code finds the freed pointers.
        zt_bitmap_free(ptr_tskeno->bitmap);
        zt_bitmap_free(ptr_tskeno->undobitmap);
        *ptr_tskeno = zt_tskeno{};
        ZtGuiTest::TearDown();
    }
    // A picture whose pixel (x, y) has red x and green y.
    static zt_tbitmap* ramp(int sizex, int sizey)
    {
        // Alpha is 255 and blue 7 throughout, so a pixel's red and green tell which place it came
        // from after a shift or resize. That holds for sizes up to 256, the range of a channel.
        zt_tbitmap* b = zt_bitmap_create("ramp", sizex, sizey, 32);
        for (int y = 0; y < sizey; y++)
            for (int x = 0; x < sizex; x++)
                zt_bitmap_drawpixel(b, x, y, 255, x, y, 7, 0, 255, 255, 255, 255);
        return b;
    }
    // The order is alpha, red, green, blue, so [1] is the source column of a ramp pixel, [2] its
    // row and [3] the constant blue.
    static std::vector<int> at(zt_tbitmap* b, int x, int y)
    {
        int a, r, g, bl;
        zt_bitmap_getpixel(b, x, y, &a, &r, &g, &bl);
        return {a, r, g, bl};
    }
    static std::vector<int> screenat(int x, int y)
    {
        int r, g, b;
        zt_screen_getpixel(x, y, &r, &g, &b);
        return {r, g, b};
    }
    zt_testfolder disc;
};

TEST_F(SkenoFileTest, SaveBacksUpTheOldFileAndSaveAsAsksAName)
{
    ptr_tskeno->bitmap = ramp(8, 4);
    g_answers.file = "first.tga";
    zt_skeno_save(ptr_tskeno->bitmap);
    EXPECT_STREQ(ptr_tskeno->filename, "first.tga") << "no file yet: Save runs Save as";
    const std::string first = disc.read("first.tga");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(disc.read("first.tga.bak").empty()) << "Save as makes no backup";

    zt_bitmap_drawpixel(ptr_tskeno->bitmap, 0, 0, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    // Set as a trap: if the second save asked for a name again, the picture would land in
    // other.tga.
    g_answers.file = "other.tga";
    zt_skeno_save(ptr_tskeno->bitmap);
    EXPECT_EQ(disc.read("first.tga.bak"), first);
    EXPECT_NE(disc.read("first.tga"), first);
    EXPECT_TRUE(disc.read("other.tga").empty()) << "a remembered name asks nothing";

    // No backup, no save.
    const std::string second = disc.read("first.tga");
    ASSERT_TRUE(disc.blockbackup("first.tga"));
    // The picture is changed again so that a save going ahead without its backup would alter
    // first.tga and be noticed.
    zt_bitmap_drawpixel(ptr_tskeno->bitmap, 1, 0, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    EXPECT_EQ(zt_skeno_save(ptr_tskeno->bitmap), -1);
    EXPECT_EQ(disc.read("first.tga"), second);
    EXPECT_TRUE(output().printed("zt_file_backup() error: not saved, no backup of \"first.tga\""));
}

TEST_F(SkenoFileTest, APkdIsSavedAtTheChosenLevelAndThePictureStaysRaw)
{
    const struct
    {
        int answer;
        // The chosen row number is the level itself. An answer of -1, no row chosen, falls back to
        // the system's pack level.
        int level;
    } cases[] = {{5, 5}, {0, 0}, {-1, zt_sys_getpack()}};
    for (const auto& c : cases) {
        g_answers.level = c.answer;
        g_answers.lines.clear();
        g_answers.file = "pic.pkd";
        zt_tbitmap* b = ramp(16, 16);
        zt_skeno_saveas(b);
        // The level belongs to the file only; the picture in memory must stay uncompressed so that
        // it can still be edited.
        EXPECT_EQ(b->crunch, 0);
        // Levels 0 to 10 make 11 rows, so a row's index equals its level.
        ASSERT_EQ(g_answers.lines.size(), 11u);
        EXPECT_EQ(g_answers.lines[5], "Crunch level 5 (default)");
        EXPECT_EQ(g_answers.lines[10], "Crunch level 10");
        zt_tbitmap* saved = zt_bitmap_load("pic.pkd");
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->crunch, c.level) << c.answer;
        zt_bitmap_free(saved);
        zt_bitmap_free(b);
    }
}

TEST_F(SkenoFileTest, LoadRemembersTheNameOrAnswersNull)
{
    zt_tbitmap* b = ramp(4, 4);
    zt_bitmap_saveall(b, "brush.tga");
    zt_bitmap_free(b);
    // The file answer is still empty, so the selector reports a cancel: no picture comes back and
    // no name is remembered.
    EXPECT_EQ(zt_skeno_load(), nullptr);
    EXPECT_STREQ(ptr_tskeno->filename, "");
    g_answers.file = "brush.tga";
    zt_tbitmap* loaded = zt_skeno_load();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(zt_bitmap_getsizex(loaded), 4);
    EXPECT_STREQ(ptr_tskeno->filename, "brush.tga");
    // The loaded picture is handed to the caller and was not stored in ptr_tskeno by this test, so
    // it is freed here.
    zt_bitmap_free(loaded);
}

TEST_F(SkenoFileTest, CanvasSizes)
{
    // New picture with every dialog cancelled: a blank screen-sized 24-bit picture, no name.
    ptr_tskeno->bitmap = ramp(8, 8);
    zt_str_copy(ptr_tskeno->filename, "old.pkd");
    // No values are queued, so each number dialog keeps its proposal. The old name moves to
    // undofilename, and the next save would have to ask for a new one.
    zt_skeno_newpicture();
    EXPECT_EQ(zt_bitmap_getsizex(ptr_tskeno->bitmap), zt_screen_getsizex());
    EXPECT_EQ(zt_bitmap_getsizey(ptr_tskeno->bitmap), zt_screen_getsizey());
    EXPECT_EQ(zt_bitmap_getbitpixel(ptr_tskeno->bitmap), 24);
    EXPECT_STREQ(ptr_tskeno->filename, "");
    EXPECT_STREQ(ptr_tskeno->undofilename, "old.pkd");

    // Set size keeps the top-left and clears the rest; change size stretches.
    zt_bitmap_free(ptr_tskeno->bitmap);
    ptr_tskeno->bitmap = ramp(4, 4);
    // The dialogs ask for width, height and bits per pixel, in that order.
    g_answers.values = {8, 8, 32};
    zt_skeno_setsize();
    EXPECT_EQ(zt_bitmap_getsizex(ptr_tskeno->bitmap), 8);
    EXPECT_EQ(at(ptr_tskeno->bitmap, 3, 3), (std::vector<int>{255, 3, 3, 7}));
    // Pixel (6, 6) lies outside the old 4 x 4 area, so it is cleared in all channels, alpha
    // included.
    EXPECT_EQ(at(ptr_tskeno->bitmap, 6, 6), (std::vector<int>{0, 0, 0, 0}));
    zt_bitmap_free(ptr_tskeno->bitmap);
    ptr_tskeno->bitmap = ramp(4, 4);
    g_answers.values = {8, 8, 16};
    zt_skeno_changesize();
    EXPECT_EQ(zt_bitmap_getsizex(ptr_tskeno->bitmap), 8);
    EXPECT_EQ(zt_bitmap_getbitpixel(ptr_tskeno->bitmap), 16);
    EXPECT_EQ(at(ptr_tskeno->bitmap, 7, 7)[3], at(ptr_tskeno->bitmap, 6, 6)[3]) << "stretched, not cleared";
    EXPECT_NE(at(ptr_tskeno->undobitmap, 3, 3), at(ptr_tskeno->bitmap, 3, 3));
}

TEST_F(SkenoFileTest, ShiftPictureWrapsWhatLeavesAnEdge)
{
    ptr_tskeno->bitmap = ramp(40, 20);
    zt_testreading cancel = zt_testmove(110, 100);
    cancel.right = true;
    // The button goes down at x = 100 and is still held at x = 110, which makes a drag of 10; then
    // it is released, and the right button ends the tool. Both points lie outside the 40 x 20
    // picture, so only the distance counts, not the pixel under the pointer.
    zt_scriptedinput scripted(
        {zt_testmove(100, 100), zt_testpress(100, 100), zt_testpress(110, 100), zt_testmove(110, 100), cancel});
    zt_skeno_shiftpicture();
    EXPECT_EQ(scripted.remaining(), 0);
    EXPECT_EQ(at(ptr_tskeno->bitmap, 10, 0)[1], 0) << "column 0 moved 10 right";
    // Column 0 is now filled from (0 - 10 + 40) % 40 = 30.
    EXPECT_EQ(at(ptr_tskeno->bitmap, 0, 5)[1], 30) << "column 30 came back at the left edge";
    EXPECT_EQ(at(ptr_tskeno->bitmap, 0, 5)[2], 5) << "rows stay";
    EXPECT_EQ(at(ptr_tskeno->undobitmap, 0, 0)[1], 0);
}

TEST_F(SkenoFileTest, TheViewMagnifiesMasksAndStaysInsideThePicture)
{
    ptr_tskeno->bitmap = ramp(100, 100);
    // A zoom of 3 magnifies by 1 << 3 = 8, so the 100 pixels become 800. The largest view offset
    // is 800 less the screen width, and zt_skeno_display pulls both offsets into range.
    ptr_tskeno->zoom = 3;
    ptr_tskeno->viewx = 100000;
    ptr_tskeno->viewy = -7;
    zt_mouse_setposx(20);
    zt_mouse_setposy(9);
    zt_skeno_display();
    EXPECT_EQ(ptr_tskeno->viewx, 800 - zt_screen_getsizex());
    EXPECT_EQ(ptr_tskeno->viewy, 0);
    // The view offset is added before the shift, so the pointer maps to a picture pixel and not a
    // screen one. Vertically this is (9 + 0) >> 3 = 1.
    EXPECT_EQ(zt_skeno_getmousex(), (20 + 800 - zt_screen_getsizex()) >> 3);
    EXPECT_EQ(zt_skeno_getmousey(), 1);
    // Back at offset 0, picture pixel (21, 9) starts at screen (168, 72) and ends at (175, 79);
    // the two checks for not white fall just outside that block.
    ptr_tskeno->viewx = 0;
    zt_bitmap_drawpixel(ptr_tskeno->bitmap, 21, 9, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    zt_skeno_display();
    // White as a 16-bit screen gives it back: five bits of red and blue reach 31 * 8 = 248, six
    // bits of green reach 63 * 4 = 252.
    const std::vector<int> white = {248, 252, 248};
    EXPECT_EQ(screenat(8 * 21, 8 * 9), white) << "one picture pixel is 8 x 8";
    EXPECT_EQ(screenat(8 * 21 + 7, 8 * 9 + 7), white);
    EXPECT_NE(screenat(8 * 21 - 1, 8 * 9), white);
    EXPECT_NE(screenat(8 * 21 + 8, 8 * 9 + 8), white);

    // Alpha alone shows the alpha channel as grey; an unticked colour shows as 0. Neither
    // changes the picture.
    ptr_tskeno->zoom = 0;
    // These values are multiples of 8, or of 4 for green, so they come back from the 16-bit screen
    // exactly. Alpha 128 doesn't darken the colours when they are shown.
    zt_bitmap_drawpixel(ptr_tskeno->bitmap, 1, 1, 128, 200, 100, 48, 0, 255, 255, 255, 255);
    ptr_tskeno->flag = ZT_SKENO_ALPHA;
    zt_skeno_display();
    EXPECT_EQ(screenat(1, 1), (std::vector<int>{128, 128, 128}));
    ptr_tskeno->flag = ZT_SKENO_CHANNELS & ~ZT_SKENO_RED;
    zt_skeno_display();
    EXPECT_EQ(screenat(1, 1), (std::vector<int>{0, 100, 48}));
    EXPECT_EQ(at(ptr_tskeno->bitmap, 1, 1), (std::vector<int>{128, 200, 100, 48}));
}

TEST_F(SkenoFileTest, TheCoordinateLabelAvoidsThePointer)
{
    // A white picture makes the label's black ground visible at whichever edge it is drawn.
    ptr_tskeno->bitmap = zt_bitmap_create("white", 640, 528, 24);
    zt_bitmap_drawbox(ptr_tskeno->bitmap, 0, 0, 640, 528, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    ptr_tskeno->flag = ZT_SKENO_CHANNELS | ZT_SKENO_COORDINATE;
    const int bottom = zt_screen_getsizey() - 1;
    zt_mouse_setposx(300);
    zt_mouse_setposy(400);
    zt_skeno_display();
    EXPECT_EQ(screenat(0, 0), (std::vector<int>{0, 0, 0})) << "pointer low: label at the top";
    EXPECT_EQ(screenat(0, bottom), (std::vector<int>{248, 252, 248}));
    zt_mouse_setposy(100);
    zt_skeno_display();
    EXPECT_EQ(screenat(0, 0), (std::vector<int>{248, 252, 248}));
    EXPECT_EQ(screenat(0, bottom), (std::vector<int>{0, 0, 0})) << "pointer high: label at the bottom";
}

TEST(SkenoVideo, BudgetPresets)
{
    // The expected values equal speed * 100 / framepersecond, cut to a whole number: 4 * 100 / 25
    // = 16, and 100 / 15 = 6. The old budget only matters when the frame rate is 0, where dividing
    // is impossible.
    const struct
    {
        int speed, framepersecond, budget, expected;
    } cases[] = {
        {4, 25, 26, 16}, {1, 15, 26, 6}, {12, 15, 0, 80},
        {2, 999, 26, 0}, {8, 0, 26, 26}, // no frame rate: the budget stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(zt_skeno_videobudget(c.speed, c.framepersecond, c.budget), c.expected)
            << c.speed << "x at " << c.framepersecond;
}

TEST(SkenoVideo, SoundFrequenciesSnapDown)
{
    // Each step is tried at its own value, and mostly just below it, to show that the bound is
    // included. Below 8000 the result is 0, and 44099 falling to 22050 shows that there is no step
    // between those two.
    const int cases[][2] = {{0, 0},         {3000, 0},      {7999, 0},      {8000, 8000},
                            {11024, 8000},  {11025, 11025}, {12000, 11025}, {16000, 16000},
                            {22049, 16000}, {22050, 22050}, {44099, 22050}, {44100, 44100}};
    for (const auto& c : cases)
        EXPECT_EQ(zt_skeno_videosnapfrequency(c[0]), c[1]) << c[0];
}

TEST(SkenoVideo, FramesStayInOrderAndBoundTheConversion)
{
    zt_tskenovideo v;
    zt_skeno_videodefaults(&v);
    EXPECT_EQ(v.crunch, 10);
    EXPECT_EQ(v.lostfactor, 1);
    EXPECT_EQ(v.framepersecond, 15);
    EXPECT_EQ(v.komaxperframe, 26);
    // With both bounds 0 there is no upper limit either, hence the largest int as a frame number.
    for (int frame : {0, 1, 1000, INT_MAX})
        EXPECT_TRUE(zt_skeno_videoframewanted(&v, frame)) << "0 and 0 convert every frame";
    v.startframe = 9, v.endframe = 4;
    // The flag chooses which bound gives way when they cross: with 9 and 4, true lowers the start
    // to 4 and false raises the end to 9.
    zt_skeno_videoorderframes(&v, true);
    EXPECT_EQ(v.startframe, 4) << "a start above the end is pulled back";
    v.startframe = 9, v.endframe = 4;
    zt_skeno_videoorderframes(&v, false);
    EXPECT_EQ(v.endframe, 9) << "an end below the start is pulled up";
    v.startframe = 2, v.endframe = 5;
    // Both bounds are included, so 2 to 5 converts four frames.
    const bool wanted[] = {false, false, true, true, true, true, false};
    for (int frame = 0; frame < 7; frame++)
        EXPECT_EQ(zt_skeno_videoframewanted(&v, frame), wanted[frame]) << frame;
}
} // namespace

namespace {
// A vid film of three 8 x 6 frames at 15 frames per second; frame f's pixels hold 0x00F8 + f.
void writefilm(const char* name)
{
    zt_tvideostream* s = zt_videostream_new();
    s->sizex = 8;
    s->sizey = 6;
    s->framepersecond = 15;
    // The size and rate are set before opening, and the stream's bitmap is used only afterwards. A
    // failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_EQ(zt_videostream_open(s, name, ZT_VIDEOSTREAM_WRITE), 1);
    for (int f = 0; f < 3; f++) {
        auto* p = static_cast<uint16_t*>(zt_bitmap_getpicture(s->bitmap));
        // The 48 is 8 * 6 pixels of 16 bits each and must follow the size set above, or the fill
        // would miss pixels or run past the picture.
        std::fill(p, p + 48, static_cast<uint16_t>(0x00F8 + f));
        zt_videostream_write(s);
    }
    zt_videostream_close(s);
    zt_videostream_free(s);
}

// The shell plays a "vid" file through the paint tool's viewer, zoomed, from the file's folder.
TEST_F(SkenoFileTest, TheShellPlaysAVideoToItsLastFrame)
{
    zt_file_createdirectory("sub");
    writefilm("sub/clip.vid");
    // Far more readings than three frames should need, so some left over at the end show that
    // playback stopped at the last frame and not for want of input.
    zt_scriptedinput scripted(readings(400, zt_testmove(0, 0)));
    // The name is given in capitals although the file was written in small letters, so the lookup
    // has to ignore case.
    EXPECT_EQ(zt_quindral_command("sub/CLIP.VID"), 1);
    EXPECT_GT(scripted.remaining(), 0) << "the film ended by itself";
    // The pixel at (300, 200) is far outside an unmagnified 8 x 6 film, so finding the value of
    // frame 2 there proves both the zoom and the last frame.
    EXPECT_EQ(static_cast<const uint16_t*>(zt_screen_getbuffer())[zt_screen_getsizex() * 200 + 300], 0x00F8 + 2)
        << "the last frame fills the screen";
    char directory[512];
    zt_file_getcurrentdirectory(directory);
    EXPECT_STREQ(directory, "/sub");
    // The command left the current directory at the film's folder, so it is set back to the root
    // before the test ends.
    zt_file_setcurrentdirectory("/");
}
} // namespace
