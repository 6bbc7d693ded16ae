// Actor message queues (channels, the oldest message, removal by channel and by flag, cells
// given back to the base's free-list, the slots' widths, the long-queue warning) and the
// attached 3D sound (what reaches the platform's play and stop, the states that follow).
#include <string>
#include <vector>

#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/script/zt_vek.hpp"
#include "tests/support/zt_soundtest.hpp"

namespace {

// An installed base by hand: its message free-list and main_tbase.
class ActorMessage : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        base.message = zt_xarray_newfreelistdebug(sizeof(zt_tactormessage), "test", __LINE__);
        main_tbase = &base;
        zt_str_copy(actor.name, "Odette");
    }
    void TearDown() override
    {
        zt_actor_freemessage(&actor, -1);
        EXPECT_EQ(zt_xarray_getnbcell(base.message), 0) << "cells not given back";
        zt_xarray_freedebug(base.message, "test", __LINE__);
        main_tbase = nullptr;
        ZtEngineTest::TearDown();
    }

    zt_tactormessage* push(int32_t type, int32_t flag, int32_t channel)
    {
        return zt_actor_pushmessage(&actor, type, flag, channel);
    }
    zt_tactormessage* current() const
    {
        return actor.currentmessage != nullptr ? static_cast<zt_tactormessage*>(actor.currentmessage->pointer)
                                               : nullptr;
    }
    // Flags of the queue from the oldest message to the newest, through the readers.
    std::vector<int32_t> flagsinorder()
    {
        std::vector<int32_t> flags;
        for (zt_tlist* node = actor.currentmessage; node != nullptr; node = node->last)
            flags.push_back(static_cast<zt_tactormessage*>(node->pointer)->flag);
        return flags;
    }

    zt_tbase base = {};
    zt_tactor actor = {};
};

// The oldest message comes first; a channel picks the oldest of its own; removing one of a
// channel leaves the oldest message where it was.
TEST_F(ActorMessage, ChannelsPickTheirOldestMessage)
{
    zt_tactormessage* first = push(10, 1, 5);
    zt_tactormessage* second = push(20, 2, 7);
    zt_tactormessage* third = push(30, 3, 5);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(actor.nbmessage, 3);
    EXPECT_EQ(current(), first);

    int32_t type = 0, flag = 0, channel = -1;
    EXPECT_EQ(zt_actor_getnextmessage(&actor, &type, &flag, &channel), first);
    EXPECT_EQ(type, 10);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(channel, 5);
    channel = 7;
    EXPECT_EQ(zt_actor_getnextmessage(&actor, &type, &flag, &channel), second);
    EXPECT_EQ(type, 20);
    EXPECT_EQ(flag, 2);
    EXPECT_EQ(channel, 7);
    EXPECT_EQ(actor.nbmessage, 3) << "reading leaves the message queued";

    EXPECT_EQ(zt_actor_popmessage(&actor, 7), 0);
    EXPECT_EQ(current(), first);
    EXPECT_EQ(actor.nbmessage, 2);
    type = flag = 99;
    channel = 7;
    EXPECT_EQ(zt_actor_getnextmessage(&actor, &type, &flag, &channel), nullptr);
    EXPECT_EQ(type, 99) << "nothing written when no message matches";
    EXPECT_EQ(zt_actor_popmessage(&actor, 7), -1);

    EXPECT_EQ(zt_actor_popmessage(&actor, -1), 0);
    EXPECT_EQ(current(), third) << "the next newer message becomes the oldest";
    EXPECT_EQ(zt_actor_popmessage(&actor, 5), 0);
    EXPECT_EQ(current(), nullptr);
    EXPECT_EQ(actor.messagelist, nullptr);
    EXPECT_EQ(actor.nbmessage, 0);
    EXPECT_EQ(zt_xarray_getnbcell(base.message), 0);
}

// An empty queue, a null actor and a base that is not installed change nothing.
TEST_F(ActorMessage, NothingToReadOrRemove)
{
    int32_t type = 4, flag = 5, channel = -1;
    EXPECT_EQ(zt_actor_getnextmessage(&actor, &type, &flag, &channel), nullptr);
    EXPECT_EQ(channel, -1);
    EXPECT_EQ(zt_actor_popmessage(&actor, -1), -1);
    EXPECT_EQ(zt_actor_popmessage(nullptr, -1), -1);
    EXPECT_EQ(actor.nbmessage, 0);
    EXPECT_EQ(zt_actor_getnextmessage(nullptr, &type, &flag, &channel), nullptr);
    EXPECT_EQ(zt_actor_pushmessage(nullptr, 1, 1, 1), nullptr);
    zt_actor_freemessage(nullptr, -1);
    main_tbase = nullptr;
    EXPECT_EQ(push(1, 1, 1), nullptr);
    EXPECT_EQ(actor.nbmessage, 0);
    main_tbase = &base;
}

// Flags and channels keep 31 bits, so they are never negative and a reader of channel -1 never
// matches by channel.
TEST_F(ActorMessage, FlagsAndChannelsKeep31Bits)
{
    struct bitscase
    {
        int32_t given, stored;
    };
    for (const bitscase& c : {bitscase{-1, 0x7FFFFFFF}, bitscase{INT32_MIN + 5, 5}, bitscase{12, 12}}) {
        zt_tactormessage* m = push(0, c.given, c.given);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->flag, c.stored) << c.given;
        EXPECT_EQ(m->channel, c.stored) << c.given;
        zt_actor_popmessage(&actor, -1);
    }
}

// freemessage removes every message whose flag is at least the value and keeps the others in
// their order, the oldest kept one in front.
TEST_F(ActorMessage, FreeMessageRemovesFlagsFromTheValueUp)
{
    struct freecase
    {
        int32_t value;
        std::vector<int32_t> kept; // oldest first
    };
    const freecase cases[] = {
        {3, {1, 2}}, {2, {1}}, {6, {1, 5, 2, 3}}, {0, {}}, {-1, {}}, {1, {}}, {4, {1, 2, 3}},
    };
    for (const freecase& c : cases) {
        for (int32_t flag : {1, 5, 2, 3})
            push(flag * 100, flag, 0);
        zt_actor_freemessage(&actor, c.value);
        EXPECT_EQ(flagsinorder(), c.kept) << c.value;
        EXPECT_EQ(actor.nbmessage, static_cast<int32_t>(c.kept.size())) << c.value;
        EXPECT_EQ(zt_xarray_getnbcell(base.message), actor.nbmessage) << c.value;
        if (c.kept.empty()) {
            EXPECT_EQ(actor.currentmessage, nullptr) << c.value;
            EXPECT_EQ(actor.messagelist, nullptr) << c.value;
        } else {
            int32_t type = 0, flag = 0, channel = -1;
            EXPECT_EQ(zt_actor_getnextmessage(&actor, &type, &flag, &channel), current());
            EXPECT_EQ(type, c.kept[0] * 100) << c.value;
        }
        zt_actor_freemessage(&actor, -1);
    }
}

// Each slot holds an int, a float, a long or a pointer; ints widen with their sign; a slot
// outside 0..15 and a null message read 0 and take no write; a reused cell starts at 0.
TEST_F(ActorMessage, SlotsHoldEachKindAndStayInRange)
{
    zt_tactormessage* m = push(1, 0, 0);
    ASSERT_NE(m, nullptr);
    int anything = 0;
    zt_actor_writemessageint(m, 0, -5);
    zt_actor_writemessagefloat(m, 1, 1.5f);
    zt_actor_writemessagelong(m, 2, INT64_C(0x123456789ABC));
    zt_actor_writemessagevoid(m, 15, &anything);
    EXPECT_EQ(zt_actor_readmessageint(m, 0), -5);
    EXPECT_EQ(zt_actor_readmessagelong(m, 0), -5);
    EXPECT_EQ(zt_actor_readmessagevoid(m, 0), reinterpret_cast<void*>(intptr_t{-5}));
    EXPECT_EQ(zt_actor_readmessagefloat(m, 1), 1.5f);
    EXPECT_EQ(zt_actor_readmessageint(m, 1), 0x3FC00000) << "the float's bits";
    EXPECT_EQ(zt_actor_readmessagelong(m, 2), INT64_C(0x123456789ABC));
    EXPECT_EQ(zt_actor_readmessageint(m, 2), 0x56789ABC) << "the low 32 bits";
    EXPECT_EQ(zt_actor_readmessagevoid(m, 15), &anything);

    for (int slot : {-1, 16, 1000}) {
        zt_actor_writemessageint(m, slot, 77);
        zt_actor_writemessagevoid(m, slot, &anything);
        EXPECT_EQ(zt_actor_readmessageint(m, slot), 0) << slot;
        EXPECT_EQ(zt_actor_readmessagefloat(m, slot), 0.0f) << slot;
        EXPECT_EQ(zt_actor_readmessagelong(m, slot), 0) << slot;
        EXPECT_EQ(zt_actor_readmessagevoid(m, slot), nullptr) << slot;
    }
    EXPECT_EQ(m->type, 1) << "a write below slot 0 reached the header";
    EXPECT_EQ(m->node.pointer, m) << "a write above slot 15 reached the node";
    EXPECT_EQ(zt_actor_readmessageint(nullptr, 0), 0);
    EXPECT_EQ(zt_actor_readmessagevoid(nullptr, 0), nullptr);
    zt_actor_writemessageint(nullptr, 0, 1);

    zt_actor_popmessage(&actor, -1);
    zt_tactormessage* again = push(2, 0, 0);
    for (int slot = 0; slot < ZT_ACTOR_MESSAGESLOTS; slot++)
        EXPECT_EQ(zt_actor_readmessagelong(again, slot), 0) << slot;
}

// Past 500 queued messages a debug-mode engine warns with the actor's name at each push; the
// messages are queued all the same, and the script debugger is asked to stop; without debug
// mode nothing is said.
TEST_F(ActorMessage, LongQueuesWarnInDebugMode)
{
    const int debugger = ptr_tvekcontainer.debuggerstate;
    const int debugmode = zt_sys_getdebugmode();
    for (int mode : {1, 0}) {
        zt_sys_setdebugmode(mode);
        output().clear();
        ptr_tvekcontainer.debuggerstate = 0;
        for (int k = 0; k < ZT_ACTOR_MESSAGEWARNING; k++)
            push(k, 0, 0);
        EXPECT_FALSE(output().printed("More than 500 messages")) << mode;
        ASSERT_NE(push(500, 0, 0), nullptr);
        EXPECT_EQ(actor.nbmessage, 501);
        EXPECT_EQ(output().printed("zt_actor_pushmessage() warning: More than 500 messages in actor:"), mode != 0);
        EXPECT_EQ(output().printed("Odette"), mode != 0);
        EXPECT_EQ(ptr_tvekcontainer.debuggerstate, mode != 0 ? ZT_VEK_DEBUGTRACEINTO : 0);
        zt_actor_freemessage(&actor, -1);
    }
    ptr_tvekcontainer.debuggerstate = debugger;
    zt_sys_setdebugmode(debugmode);
}

// What the platform saw: each play (sound, flags) and each stop (channel).
struct soundlog
{
    std::vector<std::string> plays;
    std::vector<int> flags;
    std::vector<int> stops;
    int answer; // the channel a play answers
};
soundlog g_sound;

int enabled(zt_tvekcontainer*, zt_tplugin*) { return 1; }
int noasync(zt_tvekcontainer*, zt_tplugin*) { return -1; }
int soundplay(zt_tvekcontainer*, zt_tplugin*)
{
    g_sound.plays.push_back(static_cast<zt_tsound*>(zt_plugin_callbackgetvoidparameter(0))->name);
    g_sound.flags.push_back(zt_plugin_callbackgetintparameter(4));
    return g_sound.answer;
}
int soundstop(zt_tvekcontainer*, zt_tplugin*)
{
    g_sound.stops.push_back(zt_plugin_callbackgetintparameter(0));
    return 0;
}

// A base whose camera is at the origin, an actor 100 units away and a sound on the disc.
class ActorSound : public ZtSoundTest
{
protected:
    void SetUp() override
    {
        ZtSoundTest::SetUp();
        g_sound = soundlog{};
        g_sound.answer = 3;
        zt_plugin_install();
        zt_plugin_callbackinsert("zt_driver_issoundenabledcb", enabled);
        zt_plugin_callbackinsert("zt_driver_soundplaycb", soundplay);
        zt_plugin_callbackinsert("zt_driver_soundstopcb", soundstop);
        zt_plugin_callbackinsert("zt_driver_fileisasyncreadycb", noasync);
        zt_sound_init();
        zt_tsound* s = wave(10, 0, 22050, "bell.snd");
        zt_sound_save(s, "bell.snd");
        zt_sound_free(s);
        actor.pos[0] = 60.0f;
        actor.pos[2] = 80.0f;
    }
    void TearDown() override
    {
        zt_sound_reset();
        zt_plugin_callbackfree();
        ZtSoundTest::TearDown();
    }
    zt_tbase base = {};
    zt_tactor actor = {};
};

// A kept or looping sound is attached and follows the camera's range and the platform's answer;
// a sound of neither kind plays once and leaves the attached one alone.
TEST_F(ActorSound, PlayingAttachesKeptSounds)
{
    struct playcase
    {
        const char* what;
        uint32_t flags;
        float distance;
        int answer;
        bool plays;
        int32_t state;
    };
    const playcase cases[] = {
        {"kept, in range", ZT_ACTOR_SOUNDKEEP, 101.0f, 3, true, ZT_ACTOR_SOUNDPLAYING},
        {"looping, in range", ZT_ACTOR_SOUNDLOOP, 101.0f, 4, true, ZT_ACTOR_SOUNDPLAYING},
        {"kept, no channel", ZT_ACTOR_SOUNDKEEP, 101.0f, -1, true, ZT_ACTOR_SOUNDNONE},
        {"looping, no channel", ZT_ACTOR_SOUNDLOOP, 101.0f, -1, true, ZT_ACTOR_SOUNDWAITING},
        {"kept, at the distance", ZT_ACTOR_SOUNDKEEP, 100.0f, 3, false, ZT_ACTOR_SOUNDNONE},
        {"looping, out of range", ZT_ACTOR_SOUNDLOOP | 1, 50.0f, 3, false, ZT_ACTOR_SOUNDWAITING},
        {"once, in range", 1, 101.0f, -1, true, ZT_ACTOR_SOUNDWAITING},
        {"once, out of range", 0, 50.0f, -1, false, ZT_ACTOR_SOUNDWAITING},
    };
    for (const playcase& c : cases) {
        actor = zt_tactor{};
        actor.pos[0] = 60.0f;
        actor.pos[2] = 80.0f;
        actor.soundstate = ZT_ACTOR_SOUNDWAITING; // an attached sound waiting, without channel
        zt_str_copy(actor.soundname, "old.snd");
        g_sound.plays.clear();
        g_sound.flags.clear();
        g_sound.answer = c.answer;
        zt_actor_playsound(&base, &actor, "bell.snd", 200, 256, c.distance, c.flags);
        EXPECT_EQ(g_sound.plays.size(), c.plays ? 1u : 0u) << c.what;
        if (c.plays) {
            EXPECT_EQ(g_sound.flags[0], static_cast<int>(c.flags)) << c.what;
        }
        EXPECT_EQ(actor.soundstate, c.state) << c.what;
        EXPECT_TRUE(g_sound.stops.empty()) << c.what << ": a waiting sound has no channel to stop";
        const bool kept = (c.flags & 6) != 0;
        EXPECT_STREQ(actor.soundname, kept ? "bell.snd" : "old.snd") << c.what;
        if (kept) {
            EXPECT_EQ(actor.soundvolume, 200) << c.what;
            EXPECT_EQ(actor.soundpitch, 256) << c.what;
            EXPECT_EQ(actor.sounddistance, c.distance) << c.what;
            EXPECT_EQ(actor.soundflag, c.flags) << c.what;
        }
        if (c.state == ZT_ACTOR_SOUNDPLAYING) {
            EXPECT_EQ(actor.soundchannel, c.answer) << c.what;
        }
    }
}

// A new kept sound stops the playing one; stopping a playing sound stops its channel, a waiting
// one has none to stop; null bases, actors and empty names play nothing.
TEST_F(ActorSound, StoppingFreesOnlyAPlayingChannel)
{
    zt_actor_playsound(&base, &actor, "bell.snd", 100, 256, 200.0f, ZT_ACTOR_SOUNDKEEP);
    ASSERT_EQ(actor.soundstate, ZT_ACTOR_SOUNDPLAYING);
    g_sound.answer = 6;
    zt_actor_playsound(&base, &actor, "bell.snd", 100, 256, 200.0f, ZT_ACTOR_SOUNDLOOP);
    EXPECT_EQ(g_sound.stops, std::vector<int>{3});
    EXPECT_EQ(actor.soundchannel, 6);
    zt_actor_stopsound(&actor);
    EXPECT_EQ(g_sound.stops, (std::vector<int>{3, 6}));
    EXPECT_EQ(actor.soundstate, ZT_ACTOR_SOUNDNONE);
    zt_actor_stopsound(&actor);
    EXPECT_EQ(g_sound.stops.size(), 2u) << "nothing attached";

    actor.soundstate = ZT_ACTOR_SOUNDWAITING;
    actor.soundchannel = 9;
    zt_actor_stopsound(&actor);
    EXPECT_EQ(g_sound.stops.size(), 2u) << "a waiting sound holds no channel";
    EXPECT_EQ(actor.soundstate, ZT_ACTOR_SOUNDNONE);
    zt_actor_stopsound(nullptr);

    zt_actor_playsound(nullptr, &actor, "bell.snd", 100, 256, 200.0f, ZT_ACTOR_SOUNDKEEP);
    zt_actor_playsound(&base, nullptr, "bell.snd", 100, 256, 200.0f, ZT_ACTOR_SOUNDKEEP);
    zt_actor_playsound(&base, &actor, "", 100, 256, 200.0f, ZT_ACTOR_SOUNDKEEP);
    zt_actor_playsound(&base, &actor, nullptr, 100, 256, 200.0f, ZT_ACTOR_SOUNDKEEP);
    EXPECT_EQ(g_sound.plays.size(), 2u);
    EXPECT_EQ(actor.soundstate, ZT_ACTOR_SOUNDNONE);
}

// The frame's sound step: a looping sound stops when the camera leaves its distance, waits, and
// plays again when the camera comes back; a kept sound is dropped once the camera leaves.
TEST_F(ActorSound, AttachedSoundsFollowTheCameraDistance)
{
    for (const uint32_t flags : {ZT_ACTOR_SOUNDLOOP, ZT_ACTOR_SOUNDKEEP}) {
        actor.soundstate = ZT_ACTOR_SOUNDNONE;
        g_sound = soundlog{};
        g_sound.answer = 3;
        zt_actor_playsound(&base, &actor, "bell.snd", 100, 256, 200.0f, flags);
        ASSERT_EQ(actor.soundstate, ZT_ACTOR_SOUNDPLAYING);
        base.camerapos[0] = 300.0f;
        zt_base_manageactor(&base, &actor);
        EXPECT_EQ(g_sound.stops, std::vector<int>{3}) << flags;
        const bool loops = flags == ZT_ACTOR_SOUNDLOOP;
        EXPECT_EQ(actor.soundstate, loops ? ZT_ACTOR_SOUNDWAITING : ZT_ACTOR_SOUNDNONE) << flags;
        base.camerapos[0] = 0.0f;
        g_sound.answer = 5;
        zt_base_manageactor(&base, &actor);
        EXPECT_EQ(g_sound.plays.size(), loops ? 2u : 1u) << flags;
        EXPECT_EQ(actor.soundstate, loops ? ZT_ACTOR_SOUNDPLAYING : ZT_ACTOR_SOUNDNONE) << flags;
        zt_actor_stopsound(&actor);
    }
}

} // namespace
