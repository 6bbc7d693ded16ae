// The sound manager: sounds declared by a sound file, played on the engine's channels (served
// here by a test double that keeps sixteen channels and logs every play), and refreshed once a
// frame: volume, pitch, pause, fade-out, delayed and waiting plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/media/zt_sound.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "tests/framework/zt_gametest.hpp"
#include "tests/support/zt_soundchannels.hpp"

namespace {

// Plays sounds through the sound manager and checks what reaches the channels. The manager's plays
// and stops arrive in soundplay and soundstop, which act on the shared channel table g_channels
// and, for plays, append to the log g_plays. The fixture hooks these two, writes four small sound
// files and a Sounds.cfg, and has the manager load it. A test then starts, pauses, fades or stops
// sounds by name, steps time with frames, and compares the manager's slots with the channels and
// the log. Setting a channel's state by hand stands for the engine occupying or finishing it.
struct tplay
{
    std::string file;
    int volume;
    int pitch;
    int flags;
    int channel;
};

// Points at a table owned by the test support code; SetUp fills it in before the first play, and
// it is null until then.
zt_testchannels* g_channels = nullptr;
// Grows by one entry for each play that got a channel; refused plays leave no trace, so its size
// counts the successful ones.
std::vector<tplay> g_plays;

// A play takes the first stopped channel; its number is returned when the caller keeps it.
int soundplay(zt_tvekcontainer*, zt_tplugin*)
{
    auto* sound = static_cast<zt_tsound*>(zt_plugin_callbackgetvoidparameter(0));
    const int flags = zt_plugin_callbackgetintparameter(4);
    int channel = 0;
    // The bound is tested first, so the entry after the sixteenth is never read when all channels
    // are busy.
    while (channel < 16 && g_channels->channel[channel].state != 0)
        channel++;
    // Refused before anything is logged. The manager takes this -1 as a reason to keep the play
    // waiting and try again in later updates.
    if (channel == 16)
        return -1;
    // State 1 marks the channel as taken until soundstop or a test sets it back to 0.
    g_channels->channel[channel] = {1, zt_plugin_callbackgetintparameter(1), zt_plugin_callbackgetintparameter(2),
                                    zt_plugin_callbackgetintparameter(3)};
    g_plays.push_back({sound->name, g_channels->channel[channel].volume, g_channels->channel[channel].pitch, flags,
                       channel});
    // The mask is applied before the choice. A single play comes with flags 2 and a looping one
    // with 6, so both get their channel number; with neither bit set the sound still runs, but the
    // caller gets -1.
    return flags & 6 ? channel : -1;
}

int soundstop(zt_tvekcontainer*, zt_tplugin*)
{
    const int channel = zt_plugin_callbackgetintparameter(0);
    // The manager uses -1 for a sound without a channel, so numbers outside the table are ignored.
    // Only the state is reset: volume and pitch keep their last values, which the fade-out test
    // relies on.
    if (channel >= 0 && channel < 16)
        g_channels->channel[channel].state = 0;
    return 0;
}

class HFSoundManagerTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        ZtGameTest::SetUp();
        g_channels = &zt_testsoundhooks();
        g_plays.clear();
        // Hooked before the manager exists, so the plays and stops it makes go through the two
        // functions above.
        hook("zt_driver_soundplaycb", soundplay);
        hook("zt_driver_soundstopcb", soundstop);
        zt_sound_init();
        zt_sound_setcachesize(8);
        // Sounds.cfg gives bare file names and the manager looks for them under sounds_wii/, so
        // the files have to be saved there.
        std::filesystem::create_directories(disc.path() + "/sounds_wii");
        for (const char* name : {"a.snd", "b.snd", "c.snd", "d.snd"})
            savesound(std::string("sounds_wii/") + name);
        // Entry 1 has no name and gets no slot, which moves the later ones down: entry 2 is slot
        // 1, entry 4 is slot 3, entry 7 is slot 6. The file none.snd is never saved, and entries 6
        // and 7 share a name apart from case, with only the second having a file.
        disc.write("Sounds.cfg", "\"NumSounds\", \"8\", \"\"\n"
                                 "\"Name0\", \"music_menu\", \"\"\n"
                                 "\"FileCount0\", \"1\", \"\"\n"
                                 "\"Filename0_0\", \"a.snd\", \"\"\n"
                                 "\"Volume0\", \"1.0\", \"\"\n"
                                 "\"Name1\", \"\", \"\"\n"
                                 "\"FileCount1\", \"1\", \"\"\n"
                                 "\"Filename1_0\", \"a.snd\", \"\"\n"
                                 "\"Name2\", \"menu_txt_box\", \"\"\n"
                                 "\"FileCount2\", \"2\", \"\"\n"
                                 "\"Filename2_0\", \"b.snd\", \"\"\n"
                                 "\"Filename2_1\", \"c.snd\", \"\"\n"
                                 "\"Volume2\", \"0.8\", \"\"\n"
                                 "\"Name3\", \"silent\", \"\"\n"
                                 "\"FileCount3\", \"0\", \"\"\n"
                                 "\"Volume3\", \"1.0\", \"\"\n"
                                 "\"Name4\", \"music_home_vorlane\", \"\"\n"
                                 "\"FileCount4\", \"1\", \"\"\n"
                                 "\"Filename4_0\", \"d.snd\", \"\"\n"
                                 "\"Volume4\", \"0.784314\", \"\"\n"
                                 "\"Name5\", \"missing\", \"\"\n"
                                 "\"FileCount5\", \"1\", \"\"\n"
                                 "\"Filename5_0\", \"none.snd\", \"\"\n"
                                 "\"Volume5\", \"1.0\", \"\"\n"
                                 "\"Name6\", \"twice\", \"\"\n"
                                 "\"FileCount6\", \"0\", \"\"\n"
                                 "\"Name7\", \"TWICE\", \"\"\n"
                                 "\"FileCount7\", \"1\", \"\"\n"
                                 "\"Filename7_0\", \"b.snd\", \"\"\n"
                                 "\"Volume7\", \"1.0\", \"\"\n");
        manager = zt_singleton<HFSoundManager>::create();
        manager->LoadSoundsFromFile("Sounds.cfg");
    }

    void TearDown() override
    {
        // The manager goes first, while the sound system and the hooked callbacks it may still
        // call are in place.
        zt_singleton<HFSoundManager>::release();
        zt_sound_reset();
        // The duration forced by frames would otherwise stay in force after the test.
        zt_sys_forcetimer(0.0f);
        ZtGameTest::TearDown();
    }

    static void savesound(const std::string& path)
    {
        // The sound object serves only to write the file and is freed at once; the manager works
        // from the file on disc.
        zt_tsound* sound = zt_sound_create(path.c_str(), 22050, 0, 10);
        zt_sound_save(sound, path.c_str());
        zt_sound_free(sound);
    }

    // The cells hold pointers to the sounds, hence the double indirection. The index counts slots
    // kept by the manager, not entries of Sounds.cfg, and is not checked against the slot count.
    HFSoundData* sound(int index) { return *static_cast<HFSoundData**>(manager->mSounds->getcell(index, 0)); }

    // Frames of the given duration.
    void frames(int count, float milliseconds)
    {
        // Each of the updates sees the full duration, so the time that passes is count times
        // milliseconds.
        zt_sys_forcetimer(milliseconds);
        for (int i = 0; i < count; i++)
            manager->Update();
    }

    zt_testchannel& channel(int number) { return g_channels->channel[number]; }

    HFSoundManager* manager = nullptr;
};

TEST_F(HFSoundManagerTest, TheSoundFileDeclaresTheNamedSlots)
{
    // Eight entries are declared, but the nameless one is dropped.
    ASSERT_EQ(manager->mSounds->getnbcell(), 7);
    const std::vector<std::string> names = {"music_menu", "menu_txt_box", "silent",  "music_home_vorlane",
                                            "missing",    "twice",        "TWICE"};
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(std::string(sound(i)->mName.getstrbuffer()), names[i]);
    ASSERT_EQ(sound(1)->mFiles->getnbcell(), 2);
    EXPECT_EQ(std::string(sound(1)->GetFile(0)->getstrbuffer()), "sounds_wii/b.snd");
    EXPECT_EQ(std::string(sound(1)->GetFile(1)->getstrbuffer()), "sounds_wii/c.snd");
    EXPECT_FLOAT_EQ(sound(1)->mVolumeFactor, 0.8f);
    // A file count of 0 leaves an empty list rather than a null one.
    EXPECT_EQ(sound(2)->mFiles->getnbcell(), 0);
    EXPECT_EQ(sound(0)->mChannel, -1);
    EXPECT_EQ(sound(0)->mVolume, 255);
}

// A count above the file names given, or a name left empty, adds no file for them: the sound
// keeps the names that are there and plays one of them.
TEST_F(HFSoundManagerTest, AFileCountAboveItsNamesKeepsTheNamesGiven)
{
    // Of the four names announced, number 1 is absent and number 2 is empty. The two that remain
    // close up, so b.snd, number 3 in the file, is found at index 1.
    disc.write("Short.cfg", "\"NumSounds\", \"1\", \"\"\n"
                            "\"Name0\", \"lesson_tune\", \"\"\n"
                            "\"FileCount0\", \"4\", \"\"\n"
                            "\"Filename0_0\", \"a.snd\", \"\"\n"
                            "\"Filename0_2\", \"\", \"\"\n"
                            "\"Filename0_3\", \"b.snd\", \"\"\n"
                            "\"Volume0\", \"1.0\", \"\"\n");
    // Without this the slots loaded in SetUp would remain and slot 0 would not be the new sound.
    manager->FreeSounds();
    manager->LoadSoundsFromFile("Short.cfg");
    ASSERT_EQ(manager->mSounds->getnbcell(), 1);
    ASSERT_EQ(sound(0)->mFiles->getnbcell(), 2);
    EXPECT_EQ(std::string(sound(0)->GetFile(0)->getstrbuffer()), "sounds_wii/a.snd");
    EXPECT_EQ(std::string(sound(0)->GetFile(1)->getstrbuffer()), "sounds_wii/b.snd");
    g_plays.clear();
    manager->PlaySound("lesson_tune", 0, 0, 1.0f, 1, nullptr, 0.0f);
    EXPECT_EQ(g_plays.size(), 1u);
}

TEST_F(HFSoundManagerTest, AMissingSoundFileDeclaresNothing)
{
    // SetUp has already loaded a file, so older messages are dropped before the one under test.
    output().clear();
    manager->FreeSounds();
    manager->LoadSoundsFromFile("none.cfg");
    EXPECT_EQ(manager->mSounds->getnbcell(), 0);
    // Asserted rather than expected, because back() on an empty list is undefined.
    ASSERT_FALSE(output().messagebox.empty());
    EXPECT_EQ(output().messagebox.back(), "File 'none.cfg' not found.");
}

// One play of a sound: its name, loop and game-speed flags, volume, the game speed, a position
// (its distance from the level's camera; negative: none); then what reached the channel.
struct tplaycase
{
    const char* what;
    const char* name;
    int loop;
    int followGameSpeed;
    float volume;
    float gameSpeed;
    float distance;
    int played; // plays that reached a channel
    int channelVolume;
    int channelPitch;
    int flags;
};

TEST_F(HFSoundManagerTest, APlayReachesItsChannel)
{
    // Fractions are cut off, not rounded: half of 255 is 127.5 and gives 127, and a speed of 0.05
    // gives a pitch of 12.75, so 12. A volume of 3.0 would give 765 and is capped at 255.
    const tplaycase cases[] = {
        {"a sound at full volume", "music_menu", 0, 0, 1.0f, 1.0f, -1.0f, 1, 255, 255, 2},
        {"names are found in any case", "MUSIC_MENU", 1, 0, 1.0f, 1.0f, -1.0f, 1, 255, 255, 6},
        {"a volume factor of 0.8 gives 204", "menu_txt_box", 0, 0, 1.0f, 1.0f, -1.0f, 1, 204, 255, 2},
        {"the volume argument scales it", "music_menu", 0, 0, 0.5f, 1.0f, -1.0f, 1, 127, 255, 2},
        {"a louder play is held to 255", "music_menu", 0, 0, 3.0f, 1.0f, -1.0f, 1, 255, 255, 2},
        {"the pitch follows a slow game speed", "music_menu", 0, 1, 1.0f, 0.05f, -1.0f, 1, 255, 12, 2},
        {"the pitch ignores it without the flag", "music_menu", 0, 0, 1.0f, 0.05f, -1.0f, 1, 255, 255, 2},
        {"a sound at the camera keeps its volume", "music_menu", 0, 0, 1.0f, 1.0f, 0.0f, 1, 255, 255, 2},
        {"a sound 300 units away is at half volume", "music_menu", 0, 0, 1.0f, 1.0f, 300.0f, 1, 127, 255, 2},
        {"a sound without files is never played", "silent", 0, 0, 1.0f, 1.0f, -1.0f, 0, 0, 0, 0},
        {"a sound whose file is missing neither", "missing", 0, 0, 1.0f, 1.0f, -1.0f, 0, 0, 0, 0},
        {"an undeclared name neither", "nothing", 0, 0, 1.0f, 1.0f, -1.0f, 0, 0, 0, 0},
        {"the first of a name that has files plays", "twice", 0, 0, 1.0f, 1.0f, -1.0f, 1, 255, 255, 2},
    };
    zt_tbase* level = zt_base_new();
    zt_base_setcamerapos(level, 10.0f, 20.0f, 30.0f);
    for (const tplaycase& c : cases) {
        SCOPED_TRACE(c.what);
        g_plays.clear();
        main_tbase = c.distance >= 0.0f ? level : nullptr;
        g_pApp->ChangeSpeed(c.gameSpeed);
        // Only y differs from the camera's position, so the offset is exactly the distance: 300
        // puts the sound at y = -280.
        zt_vector3d position(10.0f, 20.0f - c.distance, 30.0f);
        manager->PlaySound(c.name, c.loop, c.followGameSpeed, c.volume, 0, c.distance >= 0.0f ? &position : nullptr,
                           0.0f);
        ASSERT_EQ(static_cast<int>(g_plays.size()), c.played);
        if (c.played) {
            EXPECT_EQ(g_plays[0].volume, c.channelVolume);
            EXPECT_EQ(g_plays[0].pitch, c.channelPitch);
            EXPECT_EQ(g_plays[0].flags, c.flags);
        }
        // Stops the sound and declares the slots afresh, so the next case finds channel 0 free and
        // no volume or loop left from this one.
        manager->FreeSounds();
        manager->LoadSoundsFromFile("Sounds.cfg");
    }
    // Cleared before the level is freed, so the global never points at freed memory.
    main_tbase = nullptr;
    zt_base_free(level);
}

TEST_F(HFSoundManagerTest, PlayingAgainRestartsWithANewlyPickedFile)
{
    // A fixed seed makes the picks the same on every run; twelve plays have to bring up both
    // files.
    zt_sys_initrandom(7);
    std::vector<std::string> files;
    for (int i = 0; i < 12; i++) {
        manager->PlaySound("menu_txt_box", 0, 0, 1.0f, 0, nullptr, 0.0f);
        files.push_back(g_plays.back().file);
        // The earlier play's channel was stopped: every play finds channel 0 free.
        EXPECT_EQ(g_plays.back().channel, 0);
        EXPECT_EQ(sound(1)->mChannel, 0);
    }
    EXPECT_NE(std::find(files.begin(), files.end(), "sounds_wii/b.snd"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "sounds_wii/c.snd"), files.end());
}

TEST_F(HFSoundManagerTest, UpdatesRefreshTheChannel)
{
    manager->PlaySound("music_menu", 1, 1, 1.0f, 1, nullptr, 0.0f);
    // The speed changes after the play has started, so the pitch of 127 (half of 255, cut off) can
    // only come from the update.
    g_pApp->ChangeSpeed(0.5f);
    frames(1, 16.0f);
    EXPECT_EQ(channel(0).volume, 255);
    EXPECT_EQ(channel(0).pitch, 127);

    manager->SetSoundPaused("music_menu", 1);
    EXPECT_EQ(manager->IsSoundPaused("music_menu"), 1);
    // Pausing silences the channel with volume and pitch 0 but does not give it up, which is why
    // the sound still counts as playing.
    frames(1, 16.0f);
    EXPECT_EQ(channel(0).volume, 0);
    EXPECT_EQ(channel(0).pitch, 0);
    EXPECT_EQ(manager->IsPlaying("music_menu"), 1);

    // The call for all sounds also lifts a pause that was set on a single one.
    manager->PauseAllSounds(false);
    EXPECT_EQ(manager->IsSoundPaused("music_menu"), 0);
    frames(1, 16.0f);
    EXPECT_EQ(channel(0).volume, 255);

    // A channel that the engine reports stopped is released, and its loop with it.
    channel(0).state = 0;
    frames(1, 16.0f);
    EXPECT_EQ(sound(0)->mChannel, -1);
    EXPECT_EQ(sound(0)->mLoop, 0);
    EXPECT_EQ(manager->IsPlaying("music_menu"), 0);
    // One more update shows that a finished sound is not started again, even though it had been
    // looping.
    frames(1, 16.0f);
    EXPECT_EQ(g_plays.size(), 1u);
}

TEST_F(HFSoundManagerTest, StopAllMusicsLeavesEffectsAlone)
{
    // The fifth argument is 1 for the two sounds that get stopped and 0 for the one that plays on.
    // The plays take channels 0, 1 and 2 in this order.
    manager->PlaySound("music_menu", 1, 0, 1.0f, 1, nullptr, 0.0f);
    manager->PlaySound("menu_txt_box", 0, 0, 1.0f, 0, nullptr, 0.0f);
    manager->PlaySound("music_home_vorlane", 1, 0, 1.0f, 1, nullptr, 0.0f);
    manager->StopAllMusics();
    EXPECT_EQ(manager->IsPlaying("music_menu"), 0);
    EXPECT_EQ(manager->IsPlaying("music_home_vorlane"), 0);
    EXPECT_EQ(manager->IsPlaying("menu_txt_box"), 1);
    EXPECT_EQ(channel(0).state, 0);
    EXPECT_EQ(channel(1).state, 1);
    EXPECT_EQ(channel(2).state, 0);
}

// Fade-outs, as (frames of 1,050 ms, volume then, still playing): from 200 over 4,200 ms.
TEST_F(HFSoundManagerTest, AFadeOutLowersTheVolumeThenStops)
{
    manager->PlaySound("music_home_vorlane", 1, 0, 1.0f, 1, nullptr, 0.0f);
    ASSERT_EQ(g_plays.back().volume, 200);
    manager->FadeOutAndStop("music_home_vorlane", 4200.0f);
    const struct
    {
        int volume;
        int playing;
    } steps[] = {{150, 1}, {100, 1}, {50, 1}, {50, 0}};
    for (const auto& step : steps) {
        frames(1, 1050.0f);
        EXPECT_EQ(channel(0).volume, step.volume);
        EXPECT_EQ(manager->IsPlaying("music_home_vorlane"), step.playing);
    }
    EXPECT_EQ(channel(0).state, 0);
    EXPECT_EQ(sound(3)->mFadingOut, 0);
}

TEST_F(HFSoundManagerTest, AFadeOutStandsStillWhileTheGameIsPaused)
{
    manager->PlaySound("music_home_vorlane", 1, 0, 1.0f, 1, nullptr, 0.0f);
    manager->FadeOutAndStop("music_home_vorlane", 4200.0f);
    g_pApp->mIsHardPaused = 1;
    // These 3,150 ms would have brought the volume down to 50 if they counted; it stays at 200,
    // and the two frames after the pause then lower it to 100.
    frames(3, 1050.0f);
    EXPECT_EQ(channel(0).volume, 200);
    g_pApp->mIsHardPaused = 0;
    frames(2, 1050.0f);
    EXPECT_EQ(channel(0).volume, 100);
}

TEST_F(HFSoundManagerTest, AFadeOfNoLengthStopsAtTheNextUpdate)
{
    manager->PlaySound("music_menu", 1, 0, 1.0f, 1, nullptr, 0.0f);
    // With no length there are no steps in between: a single short frame is enough to end the
    // sound and free its channel.
    manager->FadeOutAndStop("music_menu", 0.0f);
    frames(1, 16.0f);
    EXPECT_EQ(manager->IsPlaying("music_menu"), 0);
    EXPECT_EQ(channel(0).state, 0);
}

// The fade-out of a sound stops that sound, not the first one of its name.
TEST_F(HFSoundManagerTest, AFadeOutStopsTheSoundThatFades)
{
    manager->PlaySound("twice", 1, 0, 1.0f, 0, nullptr, 0.0f);
    // Slot 5 carries the name first but has no file, so slot 6 plays. Looking the name up again at
    // the end of the fade could find slot 5 and leave channel 0 running.
    ASSERT_EQ(sound(6)->mChannel, 0);
    manager->FadeOutAndStop("twice", 100.0f);
    frames(1, 100.0f);
    EXPECT_EQ(sound(6)->mChannel, -1);
    EXPECT_EQ(channel(0).state, 0);
}

TEST_F(HFSoundManagerTest, APlayWithoutAFreeChannelWaitsForOne)
{
    // Marking the channels busy by hand makes soundplay refuse without logging a play.
    for (int c = 0; c < 16; c++)
        channel(c).state = 1;
    manager->PlaySound("music_menu", 0, 0, 1.0f, 1, nullptr, 0.0f);
    EXPECT_EQ(sound(0)->mWaiting, 1);
    // A waiting sound counts as playing although it has no channel yet.
    EXPECT_EQ(manager->IsPlaying("music_menu"), 1);
    frames(2, 16.0f);
    EXPECT_TRUE(g_plays.empty());

    channel(5).state = 0;
    // Each update tries again, so the play starts in the first frame after a channel comes free.
    frames(1, 16.0f);
    EXPECT_EQ(sound(0)->mChannel, 5);
    EXPECT_EQ(sound(0)->mWaiting, 0);
    EXPECT_EQ(channel(5).state, 1);
}

TEST_F(HFSoundManagerTest, AWaitingPlayStoppedMeanwhileStopsAsSoonAsItStarts)
{
    for (int c = 0; c < 16; c++)
        channel(c).state = 1;
    manager->PlaySound("music_menu", 1, 0, 1.0f, 1, nullptr, 0.0f);
    // There is no channel to stop yet, so the request is remembered. The play still goes out once
    // channel 3 is free, is stopped within the same update, and the request is cleared.
    manager->StopSound("music_menu");
    EXPECT_EQ(manager->IsPlaying("music_menu"), 0);
    channel(3).state = 0;
    frames(1, 16.0f);
    ASSERT_EQ(g_plays.size(), 1u);
    EXPECT_EQ(channel(3).state, 0);
    EXPECT_EQ(sound(0)->mStopRequested, 0);
    EXPECT_EQ(sound(0)->mChannel, -1);
}

// A delay runs down by a quarter of the frame duration at the game speed.
TEST_F(HFSoundManagerTest, ADelayedPlayStartsWhenItsDelayHasRunDown)
{
    manager->PlaySound("music_menu", 0, 0, 1.0f, 1, nullptr, 100.0f);
    EXPECT_TRUE(g_plays.empty());
    // Each frame takes 100 / 4 = 25 off the delay: three frames leave 25, and the fourth uses it
    // up and starts the play.
    frames(3, 100.0f);
    EXPECT_TRUE(g_plays.empty());
    frames(1, 100.0f);
    ASSERT_EQ(g_plays.size(), 1u);
    EXPECT_EQ(sound(0)->mChannel, g_plays[0].channel);

    // A paused sound waits too.
    manager->PlaySound("menu_txt_box", 0, 0, 1.0f, 0, nullptr, 25.0f);
    manager->SetSoundPaused("menu_txt_box", 1);
    // One frame would use up the delay of 25; after two the log still holds only the first sound.
    frames(2, 100.0f);
    EXPECT_EQ(g_plays.size(), 1u);
}

// A play held back by a delay lets its earlier channel go: that channel may serve another sound
// in the meantime, which the delayed sound must not take for its own.
TEST_F(HFSoundManagerTest, ADelayedReplayLetsItsOldChannelGo)
{
    manager->PlaySound("music_menu", 0, 0, 1.0f, 1, nullptr, 0.0f);
    ASSERT_EQ(g_plays.back().channel, 0);
    // The replay gives up channel 0 at once, although its own start is still 100 away, so the next
    // sound can take it.
    manager->PlaySound("music_menu", 0, 0, 0.5f, 1, nullptr, 100.0f);
    manager->PlaySound("menu_txt_box", 0, 0, 1.0f, 0, nullptr, 0.0f);
    ASSERT_EQ(g_plays.back().channel, 0);
    frames(4, 100.0f);
    // 204 is 0.8 of 255, the volume of the sound now on channel 0. Had the delayed sound kept the
    // old number, its updates would have written its own volume here; instead it starts on channel
    // 1 at 127.
    EXPECT_EQ(channel(0).volume, 204);
    ASSERT_EQ(g_plays.size(), 3u);
    EXPECT_EQ(g_plays[2].file, "sounds_wii/a.snd");
    EXPECT_EQ(g_plays[2].channel, 1);
    EXPECT_EQ(g_plays[2].volume, 127);
}

TEST_F(HFSoundManagerTest, FreeSoundsStopsAndForgetsEverySound)
{
    manager->PlaySound("music_menu", 1, 0, 1.0f, 1, nullptr, 0.0f);
    manager->PlaySound("menu_txt_box", 0, 0, 1.0f, 0, nullptr, 0.0f);
    manager->FreeSounds();
    // The list itself survives with no cells, so sounds can be loaded again; asking for a
    // forgotten name then answers 0.
    EXPECT_EQ(manager->mSounds->getnbcell(), 0);
    EXPECT_EQ(channel(0).state, 0);
    EXPECT_EQ(channel(1).state, 0);
    EXPECT_EQ(manager->IsPlaying("music_menu"), 0);
}

} // namespace
