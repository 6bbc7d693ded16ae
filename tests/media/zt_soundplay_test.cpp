// Playback: what reaches the platform's sound operations (served here by host hooks that
// record every call), the play cache's ageing and eviction, background loads, 3D placement,
// the global volume and the music stream.
#include "tests/support/zt_soundtest.hpp"

#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/media/zt_soundwav.hpp"

#include <climits>
#include <cstring>
#include <string>

namespace {
// One call of the play operation as the hook saw it. The name is a copy, since the sound record
// may be freed or evicted from the cache before the test looks at it.
struct play
{
    std::string name;
    int volume, pitch, panning, flags;
};

// What the hooks saw and answer.
struct platform
{
    std::vector<play> plays;
    std::vector<int> updates; // volumes
    std::vector<std::string> blocks;
    int rate, stereo, bytes, musicvolume;
    int take; // the answer of a double-buffer write
    int steps;
};
// Global because the hooks are plain functions and cannot reach the fixture; SetUp clears it for
// each test.
platform g;

int enabled(zt_tvekcontainer*, zt_tplugin*) { return 1; }
// With this answer background loads advance block by block in zt_sound_mixer, which the tests step
// and count.
int noasync(zt_tvekcontainer*, zt_tplugin*) { return -1; }

// Parameters are fetched by index: the sound record, then volume, pitch, panning and flags.
int soundplay(zt_tvekcontainer*, zt_tplugin*)
{
    auto* s = static_cast<zt_tsound*>(zt_plugin_callbackgetvoidparameter(0));
    const int flags = zt_plugin_callbackgetintparameter(4);
    g.plays.push_back({s->name, zt_plugin_callbackgetintparameter(1), zt_plugin_callbackgetintparameter(2),
                       zt_plugin_callbackgetintparameter(3), flags});
    // A play with flag 2 or 4 gets a channel number, here its index in g.plays; other plays get
    // -1. The tests use this to check what the caller receives back.
    return flags & 6 ? static_cast<int>(g.plays.size()) - 1 : -1;
}

int soundupdate(zt_tvekcontainer*, zt_tplugin*)
{
    g.updates.push_back(zt_plugin_callbackgetintparameter(1));
    return 0;
}

int soundmixer(zt_tvekcontainer*, zt_tplugin*)
{
    g.steps++;
    return 0;
}

// The length is given because music data may hold zero bytes, which would end a plain C string
// early.
std::string block(void* buffer) { return std::string(static_cast<const char*>(buffer), ZT_SOUND_MUSICBLOCK); }

int initdoublebuffer(zt_tvekcontainer*, zt_tplugin*)
{
    // The first block goes to the same list as the later ones, so g.blocks holds the stream in
    // order.
    g.blocks.push_back(block(zt_plugin_callbackgetvoidparameter(0)));
    g.rate = zt_plugin_callbackgetintparameter(1);
    g.stereo = zt_plugin_callbackgetintparameter(2);
    g.bytes = zt_plugin_callbackgetintparameter(3);
    g.musicvolume = zt_plugin_callbackgetintparameter(4);
    return 0;
}

int writedoublebuffer(zt_tvekcontainer*, zt_tplugin*)
{
    // An answer of 0 means the platform did not take the block, so it must not show up in the
    // stream.
    if (g.take != 0)
        g.blocks.push_back(block(zt_plugin_callbackgetvoidparameter(0)));
    return g.take;
}

class SoundPlay : public ZtSoundTest
{
protected:
    void SetUp() override
    {
        ZtSoundTest::SetUp();
        g = platform{};
        // Set after g is cleared, since a take of 0 would refuse the music writes.
        g.take = 1;
        zt_plugin_install();
        zt_plugin_callbackinsert("zt_driver_issoundenabledcb", enabled);
        zt_plugin_callbackinsert("zt_driver_soundplaycb", soundplay);
        zt_plugin_callbackinsert("zt_driver_soundupdatecb", soundupdate);
        zt_plugin_callbackinsert("zt_driver_soundmixercb", soundmixer);
        zt_plugin_callbackinsert("zt_driver_soundinitdoublebuffercb", initdoublebuffer);
        zt_plugin_callbackinsert("zt_driver_soundwritedoublebuffercb", writedoublebuffer);
        zt_plugin_callbackinsert("zt_driver_fileisasyncreadycb", noasync);
        // The hooks are registered first, so that whatever the init asks of the platform is
        // answered by them.
        zt_sound_init();
    }
    void TearDown() override
    {
        // Music and sounds are dropped while the hooks are still registered; the callbacks are
        // freed after them.
        zt_sound_resetmusic();
        zt_sound_reset();
        zt_plugin_callbackfree();
        ZtSoundTest::TearDown();
    }

    // A small sound file of that name on the disc.
    void sound(const std::string& name, int frames = 10)
    {
        // The record is saved and freed at once, so a later play has to read the file from the
        // disc.
        zt_tsound* s = wave(frames, 0, 22050, name.c_str());
        zt_sound_save(s, name.c_str());
        zt_sound_free(s);
    }

    // Names by cell index, so that a test sees which cell was taken. An emptied cell gives an
    // empty name.
    static std::vector<std::string> cells()
    {
        std::vector<std::string> names;
        for (int i = 0; i < zt_xarray_getnbcell(ptr_tglobalsound.cache); i++)
            names.push_back(static_cast<zt_tsoundcache*>(zt_xarray_getcell(ptr_tglobalsound.cache, i, 0))->name);
        return names;
    }
    // Names in queue order, which is the order in which the loads finish.
    static std::vector<std::string> pending()
    {
        std::vector<std::string> names;
        for (int i = 0; i < ptr_tglobalsound.nbpending; i++)
            names.push_back(ptr_tglobalsound.pending[i].name);
        return names;
    }
};

TEST_F(SoundPlay, YoungCellsAreKeptAndAgedOnesTaken)
{
    for (const char* n : {"a.snd", "b.snd", "c.snd"})
        sound(n);
    zt_sound_setcachesize(2);
    // A cell starts at age 16 and loses one at each play call, so A is at 17 - n in call n: 14 in
    // the third, 0 in the seventeenth.
    zt_sound_play2d("a.snd", 100, 256, 0, 0);
    // The case differs from the file's name. The file is still found, and the cell keeps the
    // spelling of the call.
    zt_sound_play2d("B.SND", 100, 256, 0, 0);
    // C finds no empty cell and none at age 0 (A is at 14, B at 15): played, not cached.
    zt_sound_play2d("c.snd", 100, 256, 0, 0);
    EXPECT_EQ(cells(), (std::vector<std::string>{"a.snd", "B.SND"}));
    ASSERT_EQ(g.plays.size(), 3u);
    EXPECT_EQ(g.plays[2].name, "c.snd");
    // A reaches age 0 at the start of the 17th call counted from its play.
    for (int call = 4; call <= 16; call++)
        zt_sound_play2d("c.snd", 100, 256, 0, 0);
    EXPECT_EQ(cells(), (std::vector<std::string>{"a.snd", "B.SND"}));
    zt_sound_play2d("c.snd", 100, 256, 0, 0);
    EXPECT_EQ(cells(), (std::vector<std::string>{"c.snd", "B.SND"}));
    // The plays that found no cell reached the platform too: 3 + 13 + 1 = 17.
    EXPECT_EQ(g.plays.size(), 17u);
    // A name that does not load plays nothing and leaves the cache as it was.
    EXPECT_EQ(zt_sound_play2d("missing.snd", 100, 256, 0, 2), -1);
    EXPECT_EQ(cells(), (std::vector<std::string>{"c.snd", "B.SND"}));
    EXPECT_EQ(zt_sound_play2d("", 100, 256, 0, 2), -1);
}

TEST_F(SoundPlay, SeventeenthSoundEvictsTheFirst)
{
    for (int i = 0; i < 17; i++)
        sound("s" + std::to_string(i) + ".snd");
    for (int i = 0; i < 17; i++)
        EXPECT_EQ(zt_sound_play2d(("s" + std::to_string(i) + ".snd").c_str(), 255, 256, 0, 2), i);
    // The cache has sixteen cells before it is resized. In the seventeenth call s0 has aged to 0
    // and gives up cell 0, while s1 is still at 1.
    EXPECT_EQ(cells()[0], "s16.snd");
    EXPECT_EQ(cells()[1], "s1.snd");
    zt_sound_setcachesize(18);
    EXPECT_EQ(cells().size(), 18u);
    // Shrinking keeps the cell with the lowest index and drops the rest.
    zt_sound_setcachesize(1);
    EXPECT_EQ(cells(), std::vector<std::string>{"s16.snd"});
    // The lookup ignores case. The cell is emptied, not removed, so the size stays 1.
    zt_sound_uncache("S16.snd");
    EXPECT_EQ(cells(), std::vector<std::string>{""});
}

TEST_F(SoundPlay, BackgroundLoadsStartOnceAndPlayWhenDone)
{
    // 16,000 mono frames of two bytes make 32,000 bytes, more than the block size set below, so a
    // play queues the file instead of loading it at once.
    sound("big.snd", 16000);
    sound("kept.snd", 16000);
    zt_sound_setstreamblocksize(10240);
    EXPECT_EQ(zt_sound_play2d("big.snd", 200, 300, -10, 0), -1);
    // A second play of a queued name adds neither a second load nor a second play.
    EXPECT_EQ(zt_sound_play2d("big.snd", 200, 300, -10, 0), -1);
    EXPECT_EQ(zt_sound_play2d("kept.snd", 200, 300, -10, 4), -1);
    EXPECT_EQ(pending(), (std::vector<std::string>{"big.snd", "kept.snd"}));
    // A missing file is not queued: it fails at once.
    EXPECT_EQ(zt_sound_play2d("missing.snd", 200, 300, -10, 0), -1);
    EXPECT_EQ(pending().size(), 2u);
    // 32,000 bytes and more at 10,240 bytes a frame step.
    for (int step = 0; step < 3; step++)
        zt_sound_mixer();
    // Three steps read 30,720 bytes, still short of the data; the fourth completes the file. One
    // file loads at a time, so kept.snd needs four steps of its own afterwards.
    EXPECT_EQ(pending().size(), 2u);
    zt_sound_mixer();
    EXPECT_EQ(pending(), std::vector<std::string>{"kept.snd"});
    ASSERT_EQ(g.plays.size(), 1u);
    EXPECT_EQ(g.plays[0].name, "big.snd");
    EXPECT_EQ(g.plays[0].pitch, 300);
    for (int step = 0; step < 4; step++)
        zt_sound_mixer();
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(g.plays.size(), 1u) << "a sound whose channel is kept is only cached";
    EXPECT_EQ(cells()[1], "kept.snd");
    EXPECT_EQ(g.steps, 8);
    // The memory used for loading must be released once the queue is empty.
    EXPECT_EQ(ptr_tfileglobal.nbmemory, 0);
}

// A finished background load takes a cell even when every cell holds a young sound, so the
// file is read once; a file that does not load is read once and dropped.
TEST_F(SoundPlay, FinishedBackgroundLoadsAreReadOnceWithAFullCache)
{
    for (const char* n : {"a.snd", "b.snd"})
        sound(n);
    sound("big.snd", 16000);
    disc.write("bad.snd", pattern(5000));
    zt_sound_setcachesize(2);
    // Both cells are still young when big.snd finishes, the state in which a direct play would go
    // uncached.
    zt_sound_play2d("a.snd", 100, 256, 0, 0);
    zt_sound_play2d("b.snd", 100, 256, 0, 0);
    zt_sound_setstreamblocksize(10240);
    for (const char* name : {"big.snd", "bad.snd"}) {
        // Counted before the play call, so that a read made while queueing is included.
        const uint32_t reads = host_disc_getreadcount();
        EXPECT_EQ(zt_sound_play2d(name, 100, 256, 0, 0), -1) << name;
        // The bound of 16 steps keeps the test from hanging if a load never leaves the queue.
        for (int step = 0; step < 16 && !pending().empty(); step++)
            zt_sound_mixer();
        EXPECT_TRUE(pending().empty()) << name;
        // Rounded up to whole blocks: 5000 bytes give (5000 + 10239) / 10240 = 1.
        const uint32_t blocks = static_cast<uint32_t>(zt_file_getsize(name) + 10239) / 10240;
        EXPECT_EQ(host_disc_getreadcount() - reads, blocks) << name << ": one full read";
    }
    std::vector<std::string> played;
    for (const play& p : g.plays)
        played.push_back(p.name);
    EXPECT_EQ(played, (std::vector<std::string>{"a.snd", "b.snd", "big.snd"})) << "the bad sound plays nothing";
    EXPECT_EQ(cells(), (std::vector<std::string>{"big.snd", "b.snd"})) << "the oldest cell is taken";
}

TEST_F(SoundPlay, UncachingAPendingLoadKeepsTheOthersInOrder)
{
    for (const char* n : {"a.snd", "b.snd", "c.snd"})
        sound(n, 20000);
    // Each file holds 40,000 bytes of samples and no mixer step is run, so the three loads stay
    // unfinished.
    zt_sound_setstreamblocksize(100);
    for (const char* n : {"a.snd", "b.snd", "c.snd"})
        zt_sound_play2d(n, 1, 256, 0, 0);
    zt_sound_uncache("b.snd");
    EXPECT_EQ(pending(), (std::vector<std::string>{"a.snd", "c.snd"}));
    zt_sound_uncacheall();
    EXPECT_TRUE(pending().empty());
    // Dropping a pending load must also close the file it holds open.
    EXPECT_EQ(ptr_tfileglobal.nbhandle, 0);
}

TEST_F(SoundPlay, PlacementAttenuatesAndPans)
{
    sound("p.snd");
    struct placecase
    {
        const char* what;
        int yaw;
        float sx, sz, distance;
        int volume, panning;
    };
    const placecase cases[] = {
        // At the listener: full factor 255, direction 2048, panning 255 x sin(yaw - 4096).
        {"at the listener", 2048, 0.0f, 0.0f, 10.0f, (255 * 200) >> 8, -255},
        {"half the hearing distance to the right", 0, 5.0f, 0.0f, 10.0f, (127 * 200) >> 8, -255},
        {"beyond the hearing distance", 0, 0.0f, 20.0f, 10.0f, 0, 0},
        {"no hearing distance", 0, 0.0f, 0.0f, 0.0f, 0, 0},
    };
    // Halfway to the hearing distance the factor is 127, and 127 x 200 >> 8 = 99. The two angles
    // passed as 99 do not enter the expected values, yaw does. A sound out of hearing still
    // reaches the platform, at volume 0.
    for (const placecase& c : cases) {
        g.plays.clear();
        zt_sound_play3d("p.snd", 99, c.yaw, 99, 200, 256, 0, 0.0f, 1.0f, 0.0f, c.sx, 1.0f, c.sz, c.distance);
        ASSERT_EQ(g.plays.size(), 1u) << c.what;
        EXPECT_EQ(g.plays[0].volume, c.volume) << c.what;
        EXPECT_EQ(g.plays[0].panning, c.panning) << c.what;
    }
    // The volume 300 is limited to 255 first and then attenuated to 254.
    zt_sound_update3d(3, 0, 0, 0, 300, 256, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(g.updates, std::vector<int>{(255 * 255) >> 8});
}

TEST_F(SoundPlay, GlobalVolumeScalesAtEachLayer)
{
    sound("v.snd");
    // Half of 256, so each pass through the global volume halves the value and rounds down.
    ptr_tglobalsound.globalvolume = 128;
    zt_sound_play2d("v.snd", 200, 256, 0, 0);
    zt_tsound* s = wave(4, 0);
    zt_sound_crunch(s, 5);
    zt_sound_playvoice2d(s, 200, 256, 0, 0);
    EXPECT_EQ(zt_sound_getcrunch(s), 0) << "the record plays raw";
    zt_sound_play3d("v.snd", 0, 0, 0, 256, 256, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    zt_sound_playvoice3d(s, 0, 0, 0, 256, 256, 0, 0, 0, 0, 0, 0, 0, 1.0f);
    zt_sound_update2d(0, 200, 256, 0);
    ASSERT_EQ(g.plays.size(), 4u);
    // A 2D play by name is scaled twice, 200 to 100 to 50, and a play of a record once. The 3D
    // calls add one pass to each: from 254 to 127, 63 and 31 by name, and to 127 and 63 for the
    // record.
    EXPECT_EQ(g.plays[0].volume, 50);
    EXPECT_EQ(g.plays[1].volume, 100);
    EXPECT_EQ(g.plays[2].volume, (((((255 * 255) >> 8) * 128 >> 8) * 128 >> 8) * 128) >> 8);
    EXPECT_EQ(g.plays[3].volume, ((((255 * 255) >> 8) * 128 >> 8) * 128) >> 8);
    EXPECT_EQ(g.updates, std::vector<int>{100});
    zt_sound_free(s);
}

// Volumes from scripts may be any int: the scaling by the global volume never overflows, and a
// global volume of 256 keeps every volume as it is.
TEST_F(SoundPlay, ExtremeVolumesScaleWithoutOverflow)
{
    // INT_MAX x 255 does not fit in 32 bits, so the product needs a wider type before the shift by
    // 8. Odd values round down: INT_MAX at 128 gives 1073741823.
    struct
    {
        int global, volume, scaled;
    } cases[] = {
        {256, INT_MAX, INT_MAX},
        {256, INT_MIN, INT_MIN},
        {255, INT_MAX, 2139095039},
        {255, INT_MIN, -2139095040},
        {128, INT_MAX, 1073741823},
        {128, INT_MIN, -1073741824},
        {0, INT_MAX, 0},
    };
    for (const auto& c : cases) {
        ptr_tglobalsound.globalvolume = c.global;
        zt_sound_update2d(0, c.volume, 256, 0);
        ASSERT_FALSE(g.updates.empty());
        // The list grows from case to case, so the last entry is the one to check.
        EXPECT_EQ(g.updates.back(), c.scaled) << c.global << " " << c.volume;
    }
}

TEST_F(SoundPlay, MusicStreamsTheDataAsTheFileHoldsThem)
{
    struct musiccase
    {
        int databytes;
        std::vector<int> results; // of three music steps
    };
    // Data shorter than half a block, shorter than a block, and three blocks long.
    for (const musiccase& c :
         {musiccase{6000, {1, 1, 1}}, musiccase{12000, {1, 1, 1}}, musiccase{3 * ZT_SOUND_MUSICBLOCK, {0, 1, 0}}}) {
        g.blocks.clear();
        std::string data = pattern(c.databytes);
        // A stereo frame of 16-bit samples takes 4 bytes.
        zt_tsound* s = zt_sound_create("m", 11025, 1, c.databytes / 4);
        std::memcpy(zt_sound_getbuffer(s), data.data(), data.size());
        zt_sound_savewav(s, "m.wav");
        zt_sound_free(s);
        zt_sound_initmusic("m.wav", 128, 5);
        EXPECT_EQ(g.rate, 11025);
        EXPECT_EQ(g.stereo, 1);
        EXPECT_EQ(g.bytes, 2 * ZT_SOUND_MUSICBLOCK);
        EXPECT_EQ(g.musicvolume, 128);
        std::vector<int> results;
        // A step answers 1 when its block reached the end of the data. With three blocks of data
        // the init takes block 0 and the steps write 1, 2 and 0 again, giving 0, 1, 0. Shorter
        // data end within each block, so each step gives 1.
        for (int step = 0; step < 3; step++)
            results.push_back(zt_sound_updatemusic(255, 0));
        EXPECT_EQ(results, c.results) << c.databytes;
        std::string stream;
        // The expected stream is the data repeated without a gap, long enough for the four blocks
        // compared.
        while (stream.size() < 4u * ZT_SOUND_MUSICBLOCK)
            stream += data;
        // One block comes from the init and one from each of the three steps.
        ASSERT_EQ(g.blocks.size(), 4u);
        for (size_t b = 0; b < g.blocks.size(); b++)
            EXPECT_EQ(g.blocks[b], stream.substr(b * ZT_SOUND_MUSICBLOCK, ZT_SOUND_MUSICBLOCK))
                << c.databytes << " " << b;
        zt_sound_resetmusic();
    }
    g.take = 0;
    zt_sound_initmusic("m.wav", 255, 0);
    EXPECT_EQ(zt_sound_updatemusic(255, 0), 0) << "not yet time";
    zt_sound_resetmusic();
    EXPECT_EQ(zt_sound_updatemusic(255, 0), 1) << "no music";
}

TEST_F(SoundPlay, MusicNeedsSixteenBitDataInOneOrTwoChannels)
{
    zt_tsound* s = wave(100, 0);
    zt_sound_savewav(s, "ok.wav");
    zt_sound_free(s);
    std::string eight = disc.read("ok.wav");
    // Byte 34 of the written header is the low byte of the bits per sample, so 16 becomes 8.
    eight[34] = 8;
    disc.write("eight.wav", eight);
    zt_sound_initmusic("eight.wav", 255, 0);
    zt_sound_initmusic("missing.wav", 255, 0);
    // A refused file must leave nothing behind: no block handed over, no buffer and no open
    // handle.
    EXPECT_TRUE(g.blocks.empty());
    EXPECT_EQ(ptr_tglobalsound.musicbuffer, nullptr);
    EXPECT_EQ(ptr_tfileglobal.nbhandle, 0);
}
} // namespace
