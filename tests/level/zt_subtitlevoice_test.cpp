// Subtitle voices: a subtitle queued for an actor of the running level starts its voice as a kept
// sound of that actor (what reaches the platform's play and stop), the next subtitle's voice
// starts when it comes up, and deleting every subtitle stops the voices of the level's automata.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/zt_file.hpp"
#include "engine/files/zt_localizer.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_soundfile.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "tests/level/zt_basetest.hpp"

namespace {

// What the platform saw: each play (sound name) and each stop (channel); plays answer channels
// 5, 6, 7...
struct tvoices
{
    std::vector<std::string> plays;
    std::vector<int> stops;
    int nextchannel = 5;
};
tvoices g_voices;

int enabled(zt_tvekcontainer*, zt_tplugin*) { return 1; }
int noasync(zt_tvekcontainer*, zt_tplugin*) { return -1; }
int soundplay(zt_tvekcontainer*, zt_tplugin*)
{
    g_voices.plays.push_back(static_cast<zt_tsound*>(zt_plugin_callbackgetvoidparameter(0))->name);
    return g_voices.nextchannel++;
}
int soundstop(zt_tvekcontainer*, zt_tplugin*)
{
    g_voices.stops.push_back(zt_plugin_callbackgetintparameter(0));
    return 0;
}

// A running level whose camera is at the origin, two actors 100 units away, the voices "a.snd"
// and "c.snd" on the disc, and a table of three texts: "A" spoken by a.snd for 100 ms, "B"
// without voice, "C" spoken by c.snd. Frames last 20 ms; subtitles are not printed.
class SubtitleVoice : public ZtBaseTest
{
protected:
    void SetUp() override
    {
        ZtBaseTest::SetUp();
        g_voices = tvoices{};
        mHooks = {zt_plugin_callbackinsert("zt_driver_issoundenabledcb", enabled),
                  zt_plugin_callbackinsert("zt_driver_soundplaycb", soundplay),
                  zt_plugin_callbackinsert("zt_driver_soundstopcb", soundstop),
                  zt_plugin_callbackinsert("zt_driver_fileisasyncreadycb", noasync)};
        zt_sound_init();
        for (const char* name : {"a.snd", "c.snd"}) {
            zt_tsound* s = zt_sound_create(name, 22050, 0, 16);
            zt_sound_save(s, name);
            zt_sound_free(s);
        }
        zt_base_insertmodel(base, "model");
        zt_base_insertactor(base, "first", 0, 60.0f, 0.0f, 80.0f, 0, 0, 0);
        zt_base_insertactor(base, "second", 0, 0.0f, 0.0f, 100.0f, 0, 0, 0);
        for (int32_t i = 0; i < base->nbactor; i++) {
            zt_tactor* a = &base->actor[i];
            zt_actor_setfirstpos(a, a->firstpos[0], a->firstpos[1], a->firstpos[2]);
        }
        main_tbase = base;
        zt_localizer_install();
        mFolder.write("table.txt", table(u"\"A\",\"a.snd\",\"first\",100\n\"B\",\"\",\"second\",100\n"
                                         u"\"C\",\"c.snd\",\"third\",100\n"));
        zt_localizer_load("table.txt");
        zt_font_install();
        zt_tbitmap* glyphs = zt_bitmap_create("Glyphs", 128, 48, 32);
        std::memset(zt_bitmap_getpicture(glyphs), 0xFF, static_cast<size_t>(zt_bitmap_getsize(glyphs)));
        ptr_tlocalizer.subtitlefont = zt_font_new("Subtitle", glyphs, nullptr, "", 32, 96, 8, 8, 16, 0, 0, 0);
        ptr_tlocalizer.flag = ZT_LOCALIZER_PLAYVOICE;
        zt_sys_forcetimer(20.0f);
    }
    void TearDown() override
    {
        zt_sys_forcetimer(0.0f);
        zt_font_uninstall();
        zt_localizer_uninstall();
        for (int32_t i = 0; i < base->nbactor; i++)
            zt_automat_free(base->actor[i].automat);
        main_tbase = nullptr;
        zt_sound_reset();
        for (zt_tplugincallback* hook : mHooks)
            zt_plugin_callbackdelete(hook);
        ZtBaseTest::TearDown();
    }

    // A table file: byte-order mark FF FE, then the units little-endian.
    static std::string table(const std::u16string& text)
    {
        std::string bytes = "\xFF\xFE";
        for (char16_t unit : text) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        return bytes;
    }

    zt_tactor* actor(int32_t index) { return &base->actor[index]; }

    // An automaton on the actor, heard within distance.
    void giveautomat(zt_tactor* a, float distance)
    {
        a->automat = zt_automat_new();
        a->automat->actor = a;
        a->automat->sounddistance = distance;
    }

    // Frames until the current subtitle changes.
    static void untilnext()
    {
        const int current = zt_localizer_getcurrentsubtitle();
        for (int frame = 0; frame < 100 && zt_localizer_getcurrentsubtitle() == current; frame++)
            zt_localizer_displaysubtitle();
    }

    zt_testfolder mFolder;
    std::vector<zt_tplugincallback*> mHooks;
};

// Queued into an empty ring, a subtitle's voice is a kept sound of its actor at full volume and
// the recorded rate, heard within 2000 units (an actor without automaton) or as far as the
// actor's automaton hears; later subtitles wait for their turn.
TEST_F(SubtitleVoice, QueuedSubtitleStartsItsVoiceOnItsActor)
{
    const struct
    {
        const char* what;
        float automat; // 0: none
        float distance;
    } cases[] = {{"actor", 0.0f, 2000.0f}, {"automaton", 350.0f, 350.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zt_localizer_deleteallactivesubtitle();
        g_voices.plays.clear();
        zt_tactor* speaker = actor(0);
        zt_automat_free(speaker->automat);
        if (c.automat != 0.0f)
            giveautomat(speaker, c.automat);
        zt_localizer_newsubtitle(speaker, 0, 0);
        zt_localizer_newsubtitle(actor(1), 2, 0);
        EXPECT_EQ(g_voices.plays, std::vector<std::string>{"a.snd"});
        EXPECT_EQ(speaker->soundstate, ZT_ACTOR_SOUNDPLAYING);
        EXPECT_STREQ(speaker->soundname, "a.snd");
        EXPECT_EQ(speaker->soundflag, ZT_ACTOR_SOUNDKEEP);
        EXPECT_EQ(speaker->soundvolume, 255);
        EXPECT_EQ(speaker->soundpitch, 256);
        EXPECT_EQ(speaker->sounddistance, c.distance);
        EXPECT_EQ(actor(1)->soundstate, ZT_ACTOR_SOUNDNONE) << "its turn has not come";
    }
}

// The voice that starts on queueing is dropped from the sound cache: once its file is gone it
// cannot play again.
TEST_F(SubtitleVoice, QueuedVoiceLeavesTheSoundCache)
{
    zt_localizer_newsubtitle(actor(0), 0, 0);
    ASSERT_EQ(g_voices.plays.size(), 1u);
    zt_file_kill("a.snd");
    zt_actor_playsound(base, actor(1), "a.snd", 255, 256, 2000.0f, ZT_ACTOR_SOUNDKEEP);
    EXPECT_EQ(g_voices.plays.size(), 1u);
}

// When a subtitle runs out, the next one starts its voice if the voice flag is set and it has a
// sound; a subtitle without sound leaves the voices alone.
TEST_F(SubtitleVoice, NextSubtitleStartsItsVoiceWhenItComesUp)
{
    for (const int32_t flag : {ZT_LOCALIZER_PLAYVOICE, 0}) {
        SCOPED_TRACE(flag);
        zt_localizer_deleteallactivesubtitle();
        zt_actor_stopsound(actor(0));
        zt_actor_stopsound(actor(1));
        ptr_tlocalizer.flag = flag;
        g_voices.plays.clear();
        zt_localizer_newsubtitle(actor(0), 0, 0);
        zt_localizer_newsubtitle(actor(1), 1, 0);
        zt_localizer_newsubtitle(actor(1), 2, 0);
        untilnext();
        EXPECT_EQ(zt_localizer_getcurrentsubtitle(), 1);
        EXPECT_EQ(g_voices.plays.size(), 1u) << "B has no voice";
        untilnext();
        EXPECT_EQ(zt_localizer_getcurrentsubtitle(), 2);
        EXPECT_EQ(g_voices.plays.size(), flag != 0 ? 2u : 1u);
        EXPECT_EQ(actor(1)->soundstate, flag != 0 ? ZT_ACTOR_SOUNDPLAYING : ZT_ACTOR_SOUNDNONE);
    }
}

// Deleting every subtitle stops the voices of the level's actors that have an automaton.
TEST_F(SubtitleVoice, DeletingAllStopsTheVoicesOfAutomata)
{
    giveautomat(actor(1), 2000.0f);
    zt_actor_playsound(base, actor(0), "c.snd", 255, 256, 2000.0f, ZT_ACTOR_SOUNDKEEP);
    zt_localizer_newsubtitle(actor(1), 0, 0);
    const int voice = actor(1)->soundchannel;
    zt_localizer_deleteallactivesubtitle();
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), -1);
    EXPECT_EQ(g_voices.stops, std::vector<int>{voice});
    EXPECT_EQ(actor(1)->soundstate, ZT_ACTOR_SOUNDNONE);
    EXPECT_EQ(actor(0)->soundstate, ZT_ACTOR_SOUNDPLAYING);
}

// Without a running level, or without a speaker, subtitles come and go without voices.
TEST_F(SubtitleVoice, NoVoiceWithoutLevelOrSpeaker)
{
    main_tbase = nullptr;
    zt_localizer_newsubtitle(actor(0), 0, 0);
    zt_localizer_newsubtitle(actor(1), 2, 0);
    untilnext();
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), 2);
    zt_localizer_deleteallactivesubtitle();
    main_tbase = base;
    zt_localizer_newsubtitle(nullptr, 0, 0);
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), 0);
    EXPECT_TRUE(g_voices.plays.empty());
    EXPECT_EQ(actor(0)->soundstate, ZT_ACTOR_SOUNDNONE);
}

} // namespace
