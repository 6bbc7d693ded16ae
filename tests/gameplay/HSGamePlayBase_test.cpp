// The shared keys of every gameplay node and the gameplay base: what a gameplay takes over from
// its node, and the sounds it plays when the session activates it and stops when it releases it
// (served by a test double of the platform's channels that logs every play).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/media/zt_sound.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/gameplay/HSGamePlayBase.hpp"
#include "game/gameplay/HSGamePlayNodeBalance.hpp"
#include "game/gameplay/HSGamePlayNodeRhythm.hpp"
#include "game/gameplay/HSGamePlayNodeSpin.hpp"
#include "tests/gameplay/zt_sessionfile.hpp"
#include "tests/support/zt_soundchannels.hpp"

namespace {

// Runs gameplays against a sound driver that only keeps a log. The fixture installs play and stop
// hooks, writes two sound files and a Sounds.cfg to the test disc, and loads them into the
// HFSoundManager singleton. A sound that a gameplay starts reaches soundplay, which takes a
// channel in g_channels and appends to g_plays; a stop reaches soundstop, which frees the channel.
// The tests then compare g_plays, g_calls and the manager's IsPlaying with what Activate and
// Release should have caused. The hooks and the sound files must be in place before the manager
// loads its list.
struct tplay
{
    std::string file;
    // played() tests only the bit of value 4, so 6 (binary 110) reads as looping, and a value such
    // as 2 would read as once.
    int flags; // 6: looping
};

// Borrowed from the test double and set in SetUp. Both hooks dereference it without a check, so no
// sound may play before that.
zt_testchannels* g_channels = nullptr;
// The logs sit at file scope because the hooks are plain functions with no access to the fixture.
// They outlive a test, so SetUp has to empty them.
std::vector<tplay> g_plays;
std::vector<std::string> g_calls;

// Takes the lowest channel whose state is 0, marks it busy and returns its index. A second sound
// started while channel 0 is busy gets channel 1.
int soundplay(zt_tvekcontainer*, zt_tplugin*)
{
    auto* sound = static_cast<zt_tsound*>(zt_plugin_callbackgetvoidparameter(0));
    int channel = 0;
    while (channel < 16 && g_channels->channel[channel].state != 0)
        channel++;
    // With all 16 channels busy the play is refused before the log is written, so g_plays counts
    // only sounds that really got a channel.
    if (channel == 16)
        return -1;
    g_channels->channel[channel].state = 1;
    g_plays.push_back({sound->name, zt_plugin_callbackgetintparameter(4)});
    return channel;
}

int soundstop(zt_tvekcontainer*, zt_tplugin*)
{
    const int channel = zt_plugin_callbackgetintparameter(0);
    // The range check lets a stop with -1, the value soundplay returns for a refusal, pass without
    // touching the array.
    if (channel >= 0 && channel < 16)
        g_channels->channel[channel].state = 0;
    return 0;
}

// The least gameplay: it logs the base's calls of its pointer set-up.
class tgameplay : public HSGamePlayBase
{
public:
    void UpdateLogic() override {}
    void UpdateInput() override {}
    void Render() override {}
    void InitCursor() override { g_calls.push_back("InitCursor"); }
    zt_vector3d GetFollowedCameraPosition() override { return HFUtils::vZERO; }
};

class HSGamePlayBaseTest : public ZtSessionTest
{
protected:
    void SetUp() override
    {
        ZtSessionTest::SetUp();
        g_plays.clear();
        g_calls.clear();
        g_channels = &zt_testsoundhooks();
        hook("zt_driver_soundplaycb", soundplay);
        hook("zt_driver_soundstopcb", soundstop);
        zt_sound_init();
        zt_sound_setcachesize(8);
        std::filesystem::create_directories(disc.path() + "/sounds_wii");
        // NumSounds must match the number of entries in names, because the loop below numbers its
        // keys from 0 to 1.
        std::string sounds = "\"NumSounds\", \"2\", \"\"\n";
        const char* names[] = {"music_lesson", "whoosh"};
        for (int i = 0; i < 2; i++) {
            const std::string file = std::string(names[i]) + ".snd";
            zt_tsound* sound = zt_sound_create(("sounds_wii/" + file).c_str(), 22050, 0, 10);
            // The sound has to exist as a file on the disc, since the list names files; the object
            // in memory is freed straight after saving.
            zt_sound_save(sound, ("sounds_wii/" + file).c_str());
            zt_sound_free(sound);
            const std::string n = std::to_string(i);
            // For i = 1 this gives Name1 = whoosh, FileCount1 = 1, Filename1_0 = whoosh.snd and
            // Volume1 = 1.0. The file name carries no folder, yet the logged plays show
            // sounds_wii/ in front of it.
            sounds += "\"Name" + n + "\", \"" + names[i] + "\", \"\"\n\"FileCount" + n + "\", \"1\", \"\"\n\"Filename" +
                      n + "_0\", \"" + file + "\", \"\"\n\"Volume" + n + "\", \"1.0\", \"\"\n";
        }
        disc.write("Sounds.cfg", sounds);
        zt_singleton<HFSoundManager>::create()->LoadSoundsFromFile("Sounds.cfg");
    }

    void TearDown() override
    {
        // The manager goes first, while the sound module it works with is still set up.
        zt_singleton<HFSoundManager>::release();
        zt_sound_reset();
        ZtSessionTest::TearDown();
    }

    // A node of that kind carrying the two sounds.
    static HSGamePlayNodeBase node(int kind, const char* sound, const char* transition)
    {
        HSGamePlayNodeBase node;
        node.mType = kind;
        node.mInitTime = 12.5f;
        node.mSoundName = sound;
        node.mTransitionSoundName = transition;
        return node;
    }

    static std::vector<std::string> played()
    {
        std::vector<std::string> files;
        for (const tplay& play : g_plays)
            files.push_back(play.file + (play.flags & 4 ? " looping" : " once"));
        return files;
    }
};

TEST_F(HSGamePlayBaseTest, TheSharedKeysOfANode)
{
    const struct
    {
        const char* kind;
        int result;
        int type;
        // True only in the refused rows: a node of a known kind ends with the emitter off, and a
        // refused one keeps it on.
        bool emitter;
    } cases[] = {
        {"Rhythm", 1, GAMEPLAY_RHYTHM, false},   {"spin", 1, GAMEPLAY_SPIN, false},
        {"BALANCE", 1, GAMEPLAY_BALANCE, false}, {"Recognizer", 1, GAMEPLAY_RECOGNIZER, false},
        {"Balanse", 0, GAMEPLAY_NONE, true},     {"", 0, GAMEPLAY_NONE, true},
    };
    // The accepted rows mix upper and lower case, so the kind is matched without regard to case,
    // while a misspelt or empty kind is refused. A refused node takes over none of the other keys,
    // although the session file holds them all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        session({{"GamePlay3", c.kind},
                 {"GamePlay3_InitTime", "12.5"},
                 {"GamePlay3_Sound", "music_lesson"},
                 {"GamePlay3_TransitionSound", "whoosh"}});
        HSGamePlayNodeBase node;
        EXPECT_EQ(node.Init(field, 3), c.result);
        EXPECT_EQ(node.mType, c.type);
        EXPECT_EQ(node.mPointerEmitter, c.emitter);
        EXPECT_FLOAT_EQ(node.mInitTime, c.result ? 12.5f : 0.0f);
        EXPECT_STREQ(node.GetSoundName().getstrbuffer(), c.result ? "music_lesson" : "");
        EXPECT_STREQ(node.GetTransitionSoundName().getstrbuffer(), c.result ? "whoosh" : "");
    }
    // Without the optional keys a node is due at once, silently.
    session({{"GamePlay1", "Spin"}});
    HSGamePlayNodeBase node;
    EXPECT_EQ(node.Init(field, 1), 1);
    EXPECT_EQ(node.mInitTime, 0.0f);
    EXPECT_EQ(node.mSoundName.getsize(), 0);
}

TEST_F(HSGamePlayBaseTest, AGameplayTakesOverItsNode)
{
    tgameplay gameplay;
    // A gameplay counts as finished until an Init succeeds, so one that was never set up is not
    // taken for a running one.
    EXPECT_TRUE(gameplay.mIsFinished);
    EXPECT_TRUE(gameplay.mAbilityClock);
    HSGamePlayNodeBase spin = node(GAMEPLAY_SPIN, "music_lesson", "whoosh");
    EXPECT_EQ(gameplay.Init(&spin), 1);
    EXPECT_FALSE(gameplay.mIsFinished);
    EXPECT_EQ(gameplay.mType, GAMEPLAY_SPIN);
    EXPECT_FLOAT_EQ(gameplay.mInitTime, 12.5f);
    EXPECT_STREQ(gameplay.GetSoundName().getstrbuffer(), "music_lesson");
    EXPECT_STREQ(gameplay.mTransitionSoundName.getstrbuffer(), "whoosh");

    tgameplay refused;
    // The node carries both sound names on purpose: the empty name below shows that Init checks
    // the kind before it copies anything.
    HSGamePlayNodeBase none = node(GAMEPLAY_NONE, "music_lesson", "whoosh");
    EXPECT_EQ(refused.Init(&none), 0);
    EXPECT_EQ(refused.mSoundName.getsize(), 0);
    EXPECT_EQ(refused.Init(nullptr), 0);
}

TEST_F(HSGamePlayBaseTest, ActivationPlaysTheSoundsAndReleaseStopsTheMusic)
{
    const struct
    {
        const char* what;
        int kind;
        const char* sound;
        const char* transition;
        // The order matters: the transition has to be logged before the music.
        std::vector<std::string> plays;
    } cases[] = {
        {"the rhythm music plays once", GAMEPLAY_RHYTHM, "music_lesson", "", {"sounds_wii/music_lesson.snd once"}},
        {"a special gameplay loops its music after the transition",
         GAMEPLAY_BALANCE,
         "music_lesson",
         "whoosh",
         {"sounds_wii/whoosh.snd once", "sounds_wii/music_lesson.snd looping"}},
        {"without names nothing plays", GAMEPLAY_SPIN, "", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_plays.clear();
        g_calls.clear();
        tgameplay gameplay;
        HSGamePlayNodeBase source = node(c.kind, c.sound, c.transition);
        ASSERT_EQ(gameplay.Init(&source), 1);
        gameplay.Activate();
        EXPECT_EQ(played(), c.plays);
        // Exactly one entry: Activate sets the pointer up once, even when there is no sound to
        // play.
        EXPECT_EQ(g_calls, std::vector<std::string>{"InitCursor"});
        gameplay.Release();
        auto* sounds = zt_singleton<HFSoundManager>::getinstance();
        EXPECT_EQ(sounds->IsPlaying("music_lesson"), 0);
        EXPECT_EQ(sounds->IsPlaying("whoosh"), c.transition[0] ? 1 : 0) << "the transition is not cut";
        // Frees the channel for the next case. A transition still playing would not be started
        // again, and its play would be absent from the log.
        sounds->StopSound("whoosh");
    }
}

TEST_F(HSGamePlayBaseTest, ATransitionSoundStillPlayingIsNotRestarted)
{
    tgameplay first, second;
    HSGamePlayNodeBase a = node(GAMEPLAY_SPIN, "", "whoosh");
    HSGamePlayNodeBase b = node(GAMEPLAY_BALANCE, "", "whoosh");
    first.Init(&a);
    second.Init(&b);
    first.Activate();
    // Release leaves whoosh on its channel, so the second gameplay finds it still playing and adds
    // no entry to the log.
    first.Release();
    second.Activate();
    EXPECT_EQ(played(), std::vector<std::string>{"sounds_wii/whoosh.snd once"});
    zt_singleton<HFSoundManager>::getinstance()->StopSound("whoosh");
    // Once the sound has been stopped, the same call plays it again, which brings the log to two
    // entries.
    second.PlayTransitionSound();
    EXPECT_EQ(g_plays.size(), 2u);
}

// Owners may delete any node through the base: each kind frees what it holds.
TEST_F(HSGamePlayBaseTest, NodesDeletedThroughTheBaseFreeWhatTheyHold)
{
    session({{"GamePlay1", "Spin"},
             {"Spin1_SuccessCount", "1"},
             {"Spin1_SuccessTime1", "1"},
             {"Spin1_Size1", "Small"},
             {"Spin1_Position1", "1.5"},
             {"GamePlay2", "Balance"},
             {"Balance2_Duration", "10"},
             {"Balance2_SuccessCount", "1"},
             {"Balance2_SuccessTime1", "1"},
             {"Balance2_Size1", "Large"},
             {"Balance2_AnglePosition1", "0"}});
    // Counted after session() so that the blocks of the loaded field belong to the baseline and
    // only those of the nodes can make a difference.
    const int blocks = zt_lowmem_getnbusedblock();
    // The rhythm node is deleted without an Init, which covers a node that has read nothing.
    HSGamePlayNodeBase* nodes[] = {new HSGamePlayNodeSpin, new HSGamePlayNodeBalance, new HSGamePlayNodeRhythm};
    EXPECT_EQ(nodes[0]->Init(field, 1), 1);
    EXPECT_EQ(nodes[1]->Init(field, 2), 1);
    for (HSGamePlayNodeBase* node : nodes)
        delete node;
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

} // namespace
