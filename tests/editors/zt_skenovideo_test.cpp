// The paint tool's video dialogs driven by scripted input, their file selectors and console
// answered by host hooks: a conversion bounded by its frames, a viewing stopped while the player
// waits, and a video's properties.
#include "engine/core/zt_lowmem.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/media/zt_videostream.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;

std::deque<std::string> g_files; // the file selectors' answers, in turn

int fileselect(zt_tvekcontainer*, zt_tplugin*)
{
    std::string name;
    if (!g_files.empty()) {
        name = g_files.front();
        g_files.pop_front();
    }
    zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), name.c_str());
    return name.empty() ? 0 : 1;
}

int consol(zt_tvekcontainer*, zt_tplugin*) { return 0; }

class SkenoVideoTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        g_files.clear();
        hook("zt_winbox_fileselectcb", fileselect);
        hook("zt_winbox_consolcb", consol);
        zt_mouse_setleftbutton(0);
    }
    // The client origin of a centred dialog of that size, as the toolkit places it.
    void place(int sizex, int sizey)
    {
        zt_twbwindow* w = zt_winbox_windowcreate("probe", client(sizex, sizey), nullptr, 0, -1, -1);
        ox = w->posx + w->headsizex;
        oy = w->posy + w->headsizey;
        zt_winbox_windowkill(w);
    }
    // A press just inside the control at layout (x, y), the buttons up before it.
    readings click(int x, int y) const
    {
        const int px = ox + 2 * x + 5, py = oy + 2 * y + 5;
        return {zt_testmove(px, py), zt_testpress(px, py)};
    }
    // Keys typed into the field at layout (x, y), then Enter; the field's text is kept and
    // typed after.
    readings type(int x, int y, const std::string& digits) const
    {
        readings r = click(x, y);
        for (char c : digits)
            r.push_back(zt_testkey(static_cast<unsigned char>(c)));
        r.push_back(zt_testkey('\r'));
        return r;
    }
    // A vid film of count 8 x 6 frames at 15 frames per second; frame f's pixels hold 0x0800 * f.
    static void film(const char* name, int count)
    {
        zt_tvideostream* s = zt_videostream_new();
        s->sizex = 8;
        s->sizey = 6;
        s->framepersecond = 15;
        ASSERT_EQ(zt_videostream_open(s, name, ZT_VIDEOSTREAM_WRITE), 1);
        for (int f = 0; f < count; f++) {
            auto* p = static_cast<uint16_t*>(zt_bitmap_getpicture(s->bitmap));
            std::fill(p, p + 48, static_cast<uint16_t>(0x0800 * f));
            zt_videostream_write(s);
        }
        zt_videostream_close(s);
        zt_videostream_free(s);
    }
    int ox = 0, oy = 0;
    zt_testfolder disc;
};

readings join(std::initializer_list<readings> parts)
{
    readings all;
    for (const readings& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(SkenoVideoTest, MakeVideoConvertsTheFramesBetweenStartAndEnd)
{
    film("in.vid", 6);
    g_files = {"in.vid", "out.vid"};
    place(204, 137);
    zt_scriptedinput scripted(
        join({click(104, 111), click(104, 125), type(1, 2, "\b\b0"), type(1, 99, "4"), type(1, 87, "2"), click(166, 2),
              // The conversion reads input between its frames; the
              // dialog's wait passes over what is left.
              readings(40, zt_testmove(0, 0)), click(166, 15)}));
    zt_skeno_createvideo();
    EXPECT_EQ(scripted.remaining(), 0);

    zt_tvideostream* out = zt_videostream_new();
    ASSERT_EQ(zt_videostream_open(out, "out.vid", ZT_VIDEOSTREAM_READ), 1);
    EXPECT_EQ(zt_videostream_getnbframe(out), 3) << "frames 2 to 4";
    EXPECT_EQ(zt_videostream_getframepersecond(out), 15);
    zt_videostream_read(out);
    const auto* p = static_cast<const uint16_t*>(zt_bitmap_getpicture(zt_videostream_getbitmap(out)));
    EXPECT_EQ(p[0], 0x0800 * 2);
    zt_videostream_close(out);
    zt_videostream_free(out);
}

// An output plug-in for "mov" whose writes answer g_write and whose close answers g_close,
// counting its writes.
int g_write = 0, g_close = 0, g_writes = 0;
int movoutput(zt_tvekcontainer*, zt_tplugin*)
{
    switch (zt_plugin_callbackgetintparameter(4)) {
    case 0: zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(3)), "mov"); return 0;
    case 2: return g_close;
    case 4: g_writes++; return g_write;
    default: return 1;
    }
}

// Make video stops at the first frame it cannot write and says that the output was not written,
// as it does when the output's close fails; only a video written whole finishes.
TEST_F(SkenoVideoTest, MakeVideoSaysWhenTheOutputWasNotWritten)
{
    film("in.vid", 6);
    hook("zt_videostream_extension", movoutput);
    const struct
    {
        const char* output;
        int write, close, writes;
        bool written;
    } cases[] = {
        {"out.mov", 0, 0, 6, true},
        {"out.mov", -1, 0, 1, false},
        {"out.mov", 0, -1, 6, false},
        {"nofolder/out.tga", 0, 0, 0, false},
    };
    place(204, 137);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.output) + " write " + std::to_string(c.write) + " close " + std::to_string(c.close));
        g_write = c.write;
        g_close = c.close;
        g_writes = 0;
        g_files = {"in.vid", c.output};
        output().clear();
        zt_scriptedinput scripted(
            join({click(104, 111), click(104, 125), click(166, 2), readings(40, zt_testmove(0, 0)), click(166, 15)}));
        zt_skeno_createvideo();
        EXPECT_EQ(scripted.remaining(), 0);
        if (c.writes > 0) {
            EXPECT_EQ(g_writes, c.writes);
        }
        EXPECT_EQ(output().printed("Press Ok to finish."), c.written);
        EXPECT_EQ(
            output().printed(std::string("zt_skeno_createvideo() error: the video ") + c.output + " was not written"),
            !c.written);
    }
}

// "View as picture" reads any picture kind (here a TGA), shows it over the whole screen until a
// press, and the viewer stays until Cancel.
TEST_F(SkenoVideoTest, TheMediaViewerShowsAPictureOfAnyKind)
{
    zt_tbitmap* red = zt_bitmap_create("red", 16, 8, 24);
    zt_bitmap_drawbox(red, 0, 0, 16, 8, 255, 255, 0, 0, 0, 255, 255, 255, 255);
    zt_bitmap_saveall(red, "red.tga");
    zt_bitmap_free(red);
    g_files = {"red.tga"};
    place(204, 71);
    const readings shown = {zt_testmove(300, 200), zt_testpress(300, 200)};
    zt_scriptedinput scripted(join({click(2, 37), click(2, 59), shown, click(174, 59)}));
    bool filled = false;
    scripted.onflush([&](int) { filled = filled || (pixel(5, 5) == 0xF800 && pixel(630, 520) == 0xF800); });
    zt_skeno_viewpict();
    EXPECT_EQ(scripted.remaining(), 0);
    EXPECT_TRUE(filled) << "the picture scaled to the screen";
}

// The player reads input between its frames: where none can come (compil) the viewing stops at
// the first such read, and the stream, the player and the sound go all the same.
TEST_F(SkenoVideoTest, AViewingStoppedWhileThePlayerReadsInputFreesEverything)
{
    film("in.vid", 4);
    const int blocks = zt_lowmem_getnbusedblock();
    EXPECT_THROW(zt_skeno_viewvideo("in.vid", "", -1, -1, 0), host_noinput);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

TEST_F(SkenoVideoTest, VideoInfoPrintsTheStreamsProperties)
{
    film("in.vid", 6);
    g_files = {"in.vid"};
    output().clear();
    zt_skeno_printvideoinfo();
    for (const char* line : {"Video informations:", "Nbframe: 6", "Framepersecond: 15", "Sizex: 8", "Sizey: 6",
                             "Frequency: 0", "Stereo: 0"})
        EXPECT_TRUE(output().printed(line)) << line;

    // Nothing chosen, or a file that is no video: nothing is printed.
    output().clear();
    zt_skeno_printvideoinfo();
    g_files = {"none.vid"};
    zt_skeno_printvideoinfo();
    EXPECT_FALSE(output().printed("Video informations:"));
}
} // namespace
