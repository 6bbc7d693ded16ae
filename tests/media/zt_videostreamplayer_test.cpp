// The video player: placement on the screen, its three clocks, drawing, and the run loop with
// its sound track and skip keys, over platform operations served by host hooks.
#include "tests/support/zt_soundtest.hpp"

#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/media/zt_videostream.hpp"
#include "engine/platform/zt_joystick.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"

#include <algorithm>
#include <functional>

namespace {
// Drives the player against a platform whose answers are fields of the one global g, because the
// hooks are plain functions with no state of their own. The fixture resets g, inserts the hooks
// and points the global screen at a vector, so what is drawn can be read back pixel by pixel. A
// test sets its answers, makes a film and then a player, and steps it with
// zt_videostream_streamplayer or lets zt_videostream_runplayer loop. The forced timer decides how
// much time passes, and the player is freed before its stream.
struct platform
{
    // 0 means started. The negative default makes a new player drop a stream's frame sound, so a
    // test of the double buffer sets this before making the player.
    int doublebuffer = -1; // the answer to starting it
    int take = 1;          // the answer to a block written
    int position = 0;      // of every channel
    int flushes = 0;
    int inputs = 0;
    int stopped = -1;
    std::function<void(int)> onturn; // with the number of turns so far
};
platform g;

int enabled(zt_tvekcontainer*, zt_tplugin*) { return 1; }
int nokey(zt_tvekcontainer*, zt_tplugin*) { return 0; }
int initdoublebuffer(zt_tvekcontainer*, zt_tplugin*) { return g.doublebuffer; }
int writedoublebuffer(zt_tvekcontainer*, zt_tplugin*) { return g.take; }
int getpos(zt_tvekcontainer*, zt_tplugin*) { return g.position; }
// The channel given to a sound that is played; the run loop test expects the same 5 back in
// g.stopped.
int play(zt_tvekcontainer*, zt_tplugin*) { return 5; }
int stop(zt_tvekcontainer*, zt_tplugin*)
{
    g.stopped = zt_plugin_callbackgetintparameter(0);
    return 0;
}
// A turn of the run loop shows up here or in readinput, so the two counts are added. The hook runs
// before the count goes up and therefore sees 0 on the first turn.
int flush(zt_tvekcontainer*, zt_tplugin*)
{
    if (g.onturn)
        g.onturn(g.flushes + g.inputs);
    g.flushes++;
    return 0;
}
int readinput(zt_tvekcontainer*, zt_tplugin*)
{
    if (g.onturn)
        g.onturn(g.flushes + g.inputs);
    g.inputs++;
    return 0;
}

class VideoPlayer : public ZtSoundTest
{
protected:
    void SetUp() override
    {
        ZtSoundTest::SetUp();
        g = platform{};
        zt_plugin_install();
        zt_bitmap_install();
        using hook = std::pair<const char*, zt_plugin_intfunction>;
        // The list's element type comes from the first entry, which is why that one names hook and
        // the others need not.
        for (auto [name, function] : {hook{"zt_driver_issoundenabledcb", enabled},
                                      {"zt_driver_inkeycb", nokey},
                                      {"zt_driver_soundinitdoublebuffercb", initdoublebuffer},
                                      {"zt_driver_soundwritedoublebuffercb", writedoublebuffer},
                                      {"zt_driver_soundgetposcb", getpos},
                                      {"zt_driver_soundplaycb", play},
                                      {"zt_driver_soundstopcb", stop},
                                      {"zt_driver_screenflush2dcb", flush},
                                      {"zt_driver_readinputcb", readinput}})
            zt_plugin_callbackinsert(name, function);
        ptr_tkeyboard = zt_tkeyboard{};
        // Key 27 stands for itself, so a test holds Escape down by setting table[27].
        zt_keyboard_settranslation(27, 27);
        screen(64, 48);
    }
    void TearDown() override
    {
        // The screen buffer points into this object's vector, which goes away with the test.
        ptr_tscreenbase = zt_tscreenbase{};
        ptr_tkeyboard = zt_tkeyboard{};
        // The forced time is global too and would otherwise carry on into the next test.
        zt_sys_forcetimer(0);
        zt_plugin_callbackfree();
        ZtSoundTest::TearDown();
    }

    void screen(int width, int height)
    {
        // 0x1234 marks pixels nothing has drawn on. The buffer pointer is taken after the assign,
        // which may move the vector's memory. Placement is worked out when a player is made, so
        // the size has to be set before that.
        pixels.assign(static_cast<size_t>(width * height), 0x1234);
        ptr_tscreenbase = zt_tscreenbase{};
        ptr_tscreenbase.current.width = width;
        ptr_tscreenbase.current.height = height;
        ptr_tscreenbase.buffer = pixels.data();
    }

    // A stream (not opened) holding a picture of that size.
    static zt_tvideostream* picturestream(int sizex, int sizey)
    {
        // The test that takes this stream frees the bitmap itself, as the stream was never opened.
        zt_tvideostream* s = zt_videostream_new();
        s->bitmap = zt_bitmap_create("p", sizex, sizey, 16);
        auto* p = static_cast<uint16_t*>(zt_bitmap_getpicture(s->bitmap));
        for (int i = 0; i < sizex * sizey; i++)
            p[i] = static_cast<uint16_t>(0x8000 + i);
        return s;
    }

    // A vid film of count 8 x 6 frames at 15 frames per second, opened for reading; frame f's
    // pixels hold 0x00F8 + f.
    zt_tvideostream* film(int count)
    {
        zt_tvideostream* s = zt_videostream_new();
        s->sizex = 8;
        s->sizey = 6;
        s->framepersecond = 15;
        zt_videostream_open(s, "film.vid", 0);
        for (int f = 0; f < count; f++) {
            auto* p = static_cast<uint16_t*>(zt_bitmap_getpicture(s->bitmap));
            // The stream's own picture is filled in place, with no zt_videostream_setbitmap. The
            // 48 is 8 * 6 pixels, and frame 1 holds 0x00F9 throughout.
            std::fill(p, p + 48, static_cast<uint16_t>(0x00F8 + f));
            zt_videostream_write(s);
        }
        // The writer is closed before the same stream opens the file for reading. No frame has
        // been read when the film is handed back.
        zt_videostream_close(s);
        zt_videostream_open(s, "film.vid", 1);
        return s;
    }

    static void release(zt_tvideostream* s)
    {
        zt_videostream_close(s);
        zt_videostream_free(s);
    }

    std::vector<uint16_t> pixels;
};

TEST_F(VideoPlayer, PlacementCentresOrZooms)
{
    struct placecase
    {
        int screenx, screeny, sizex, sizey, flags;
        bool zoom;
        int offsetx, offsety;
    };
    // Centring halves the space left over: (640 - 320) / 2 = 160 and (528 - 240) / 2 = 144. A
    // picture larger than the screen is zoomed without being asked, one that fits exactly loses
    // the zoom flag, and a single spare pixel halves to 0.
    const placecase cases[] = {
        {640, 528, 320, 240, 0, false, 160, 144}, {640, 528, 320, 240, ZT_VIDEOPLAYER_ZOOM, true, 0, 0},
        {64, 48, 80, 60, 0, true, 0, 0},          {64, 48, 64, 48, ZT_VIDEOPLAYER_ZOOM, false, 0, 0},
        {64, 48, 63, 47, 0, false, 0, 0},
    };
    for (const placecase& c : cases) {
        screen(c.screenx, c.screeny);
        zt_tvideostream* s = picturestream(c.sizex, c.sizey);
        zt_tvideoplayer* p = zt_videostream_newplayer(s, c.flags);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ((p->flags & ZT_VIDEOPLAYER_ZOOM) != 0, c.zoom) << c.sizex;
        EXPECT_EQ(p->offsetx, c.offsetx) << c.sizex;
        EXPECT_EQ(p->offsety, c.offsety) << c.sizex;
        zt_videostream_freeplayer(p);
        zt_bitmap_free(s->bitmap);
        zt_videostream_free(s);
    }
    // A stream without a picture gives no player, and neither does a null stream.
    zt_tvideostream* empty = zt_videostream_new();
    EXPECT_EQ(zt_videostream_newplayer(empty, 0), nullptr);
    EXPECT_EQ(zt_videostream_newplayer(nullptr, 0), nullptr);
    zt_videostream_free(empty);
}

TEST_F(VideoPlayer, TimerClockWaitsForTheFramePeriod)
{
    zt_tvideostream* s = film(3);
    zt_tvideoplayer* p = zt_videostream_newplayer(s, 0);
    // 15 frames per second: 66 ms a frame.
    zt_sys_forcetimer(50);
    // 1000 / 15 is cut to 66, and 50 ms have gone by.
    EXPECT_EQ(zt_videostream_streamplayer(p), 0);
    zt_sys_forcetimer(20);
    EXPECT_EQ(zt_videostream_streamplayer(p), 1);
    // 50 + 20 = 70 ms less the 66 of one frame. The rest is kept for the next frame, so the film
    // does not drift.
    EXPECT_EQ(p->time, 4);
    EXPECT_EQ(s->currentframe, 0);
    zt_videostream_freeplayer(p);
    release(s);
}

TEST_F(VideoPlayer, SoundTrackPositionLeadsThePictures)
{
    zt_tvideostream* s = film(4);
    zt_tvideoplayer* p = zt_videostream_newplayer(s, 0);
    // Set after the player is made: with no double buffer to be had, making the player would have
    // dropped this sound. Together with a channel it becomes the clock.
    s->sound = zt_sound_create("track", 8000, 1, 10);
    s->soundchannel = 5;
    zt_videostream_read(s);
    zt_videostream_read(s);
    // Frame 1 at 15 frames per second is at 66 ms; the channel's position counts samples.
    g.position = 400;
    // 400 samples at 8000 per second are 50 ms, short of the 66 of frame 1; 560 samples are 70 ms
    // and let frame 2 be read.
    EXPECT_EQ(zt_videostream_streamplayer(p), 0) << "50 ms of sound: the picture waits";
    EXPECT_EQ(p->time, 66);
    g.position = 560;
    EXPECT_EQ(zt_videostream_streamplayer(p), 1) << "70 ms of sound";
    EXPECT_EQ(s->currentframe, 2);
    zt_sound_free(s->sound);
    // Cleared so that the release below does not come upon a sound already freed.
    s->sound = nullptr;
    zt_videostream_freeplayer(p);
    release(s);
}

TEST_F(VideoPlayer, DoubleBufferClockReadsWhenABlockIsTaken)
{
    g.doublebuffer = 0;
    zt_tvideostream* s = film(2);
    // 533 samples are one picture's worth at 8000 / 15.
    s->sound = zt_sound_create("frame", 8000, 0, 533);
    zt_tvideoplayer* p = zt_videostream_newplayer(s, 0);
    ASSERT_NE(s->sound, nullptr);
    // The block is not taken, so no picture is read: here the sound's progress is the clock, and
    // no timer is forced.
    g.take = 0;
    EXPECT_EQ(zt_videostream_streamplayer(p), 0);
    g.take = 1;
    EXPECT_EQ(zt_videostream_streamplayer(p), 1);
    zt_videostream_freeplayer(p);
    release(s);
    // Without a double buffer the frame sound goes and the film plays silently.
    g.doublebuffer = -1;
    s = film(2);
    s->sound = zt_sound_create("frame", 8000, 0, 533);
    // Given a value so that its return to 0 can be seen.
    s->soundfrequency = 8000;
    p = zt_videostream_newplayer(s, 0);
    EXPECT_EQ(s->sound, nullptr);
    EXPECT_EQ(s->soundfrequency, 0);
    zt_videostream_freeplayer(p);
    release(s);
}

TEST_F(VideoPlayer, FramesAreCopiedCentredOrZoomedUnchanged)
{
    zt_tvideostream* s = film(2);
    zt_tvideoplayer* p = zt_videostream_newplayer(s, ZT_VIDEOPLAYER_DRAW);
    // 100 ms is more than the 66 of a frame, so a single call draws.
    zt_sys_forcetimer(100);
    ASSERT_EQ(zt_videostream_streamplayer(p), 1);
    // An 8 x 6 picture on a 64 x 48 screen starts at (28, 21), its pixels as they are.
    EXPECT_EQ(pixels[21 * 64 + 28], 0x00F8);
    EXPECT_EQ(pixels[21 * 64 + 27], 0x1234);
    // The last pixel of the picture, at 28 + 7 = 35 and 21 + 5 = 26. One step to the right or down
    // must still show the background.
    EXPECT_EQ(pixels[26 * 64 + 35], 0x00F8);
    EXPECT_EQ(pixels[26 * 64 + 36], 0x1234);
    EXPECT_EQ(pixels[27 * 64 + 35], 0x1234);
    zt_videostream_freeplayer(p);
    p = zt_videostream_newplayer(s, ZT_VIDEOPLAYER_DRAW | ZT_VIDEOPLAYER_ZOOM);
    // The second player goes on with the same stream, so it draws frame 1, whose pixels are
    // 0x00F9.
    ASSERT_EQ(zt_videostream_streamplayer(p), 1);
    EXPECT_EQ(pixels[0], 0x00F9);
    EXPECT_EQ(pixels[64 * 48 - 1], 0x00F9) << "the zoom fills the whole screen";
    zt_videostream_freeplayer(p);
    release(s);
}

TEST_F(VideoPlayer, RunLoopPlaysToTheLastFrameWithItsSoundTrack)
{
    zt_tsound* track = wave(100, 0, 8000);
    // The sound has the film's name with another extension, and that is how the run loop comes by
    // it; the test never hands it over.
    zt_sound_save(track, "film.snd");
    zt_sound_free(track);
    zt_tvideostream* s = film(3);
    zt_tvideoplayer* p = zt_videostream_newplayer(s, ZT_VIDEOPLAYER_NOSKIP);
    zt_sys_forcetimer(40);
    // Escape is held throughout, and the flag for no skipping must keep it from ending the film.
    ptr_tkeyboard.table[27] = 1;
    zt_videostream_runplayer(p);
    // The loop stops on the last of the three frames instead of going round to 0 as plain reads
    // do.
    EXPECT_EQ(s->currentframe, 2);
    EXPECT_EQ(g.flushes, 3);
    EXPECT_EQ(g.stopped, 5) << "the track's channel is stopped at the end";
    EXPECT_EQ(s->soundchannel, -1);
    EXPECT_EQ(s->sound, nullptr);
    zt_videostream_freeplayer(p);
    release(s);
}

TEST_F(VideoPlayer, AKeyHeldAtTheStartEndsTheFilmWhenLetGo)
{
    zt_tvideostream* s = film(10);
    zt_tvideoplayer* p = zt_videostream_newplayer(s, 0);
    zt_sys_forcetimer(40);
    ptr_tkeyboard.table[27] = 1;
    g.onturn = [](int turns) {
        // The key is let go during the fifth turn, where the hook sees 4, and the loop ends there
        // with a total of 5. Before that the held key does not end the film.
        if (turns == 4)
            ptr_tkeyboard.table[27] = 0;
    };
    zt_videostream_runplayer(p);
    EXPECT_EQ(g.flushes + g.inputs, 5);
    // 9 would be the last frame, so the film ended by the key and not by running out.
    EXPECT_LT(s->currentframe, 9);
    zt_videostream_freeplayer(p);
    release(s);
}
// A key typed during the film is read once a turn and compared with each skip key: Escape,
// Space and Enter each end the film on the turn after they were typed.
TEST_F(VideoPlayer, EachTypedSkipKeyEndsTheFilm)
{
    for (int key : {27, 32, 13}) {
        // The turn counts are kept in g and have to start at 0 for each key.
        g = platform{};
        zt_tvideostream* s = film(10);
        zt_tvideoplayer* p = zt_videostream_newplayer(s, 0);
        zt_sys_forcetimer(40);
        g.onturn = [key](int turns) {
            // Typed during the third turn, where the hook sees 2; the fourth turn is the last,
            // hence the total of 4.
            if (turns == 2)
                zt_keyboard_outkey(key);
        };
        zt_videostream_runplayer(p);
        EXPECT_EQ(g.flushes + g.inputs, 4) << key;
        zt_videostream_freeplayer(p);
        release(s);
    }
}
} // namespace
