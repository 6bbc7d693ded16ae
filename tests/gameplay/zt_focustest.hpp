// Fixture of the balance and spin exercise tests: the dancer fixture's mini-game, camera and
// level base with a session whose dancer knows every animation of the exercises, the remote on
// channel 0 and the Balance Board driven by lines of the event file, sprites of known sizes for
// the gauges, and frames of 20 ms that run the board, the timers, the input, the dancer and the
// exercise as the session's frame does.
#pragma once
#include <initializer_list>
#include <string>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HNGameController.hpp"
#include "game/framework/HNBalanceBoard.hpp"
#include "game/gameplay/HSGamePlayBase.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/gameplay/HSGamePlayRhythm.hpp"
#include "tests/framework/zt_inputtest.hpp"
#include "tests/framework/zt_spritetest.hpp"
#include "tests/gameplay/zt_dancertest.hpp"

class ZtFocusTest : public ZtDancerTest
{
protected:
    static constexpr float kFrame = 20.0f; // ms

    void SetUp() override
    {
        ZtDancerTest::SetUp();
        zt_sys::forcetimer(kFrame);
        zt_sys::initrandom(1234);
        // The game controller keeps a device of the input manager: both go together.
        HNGameController::release();
        zt_testremote::reset();
        zt_testremote::apply({"remote0 pointer 320 240"});
        for (int i = 0; i < 8; i++)
            zt_lowdriver::readjoystick();
        WriteModel("models/tanzelle_wii.mdl",
                   {{"tnz_wait", 2},
                    {"tnz_balance_waittopose", 2},
                    {"tnz_balance_posetowait", 2},
                    {"tnz_balance_middle", 2},
                    {"tnz_balance_back15", 2},
                    {"tnz_balance_back30", 2},
                    {"tnz_balance_back30idle", 2},
                    {"tnz_balance_front15", 2},
                    {"tnz_balance_front30", 2},
                    {"tnz_balance_front30idle", 2},
                    {"tnz_balance_arabesque", 2},
                    {"tnz_balance_goodjob", 2},
                    {"tnz_spin_fromwait", 2},
                    {"tnz_spin_idle", 2},
                    {"tnz_spin_fail", 2},
                    {"tnz_spin_pirouette", 2},
                    {"tnz_spin_endtowait", 2}});
        // Gauge, pointer and icons of a few texels each: the exercises place them by their sizes.
        const struct
        {
            const char* name;
            float width, height;
        } sprites[] = {{"BalanceGauge30degree", 40, 8}, {"BalanceGaugePointer", 4, 4},
                       {"littleTanzelineEmpty", 8, 8},  {"littleTanzelineFull", 8, 8},
                       {"TopSpinGauge", 8, 4},          {"MiddleGauge", 8, 40},
                       {"BottomGauge", 8, 8},           {"SpinGaugeStopper", 8, 1},
                       {"MediumToleranceZone", 8, 6},   {"SpinGaugePointer", 4, 2},
                       {"BalancePoint", 8, 8},          {"LittleCountDownBG", 8, 8}};
        for (const auto& s : sprites)
            addsprite(s.name, s.width, s.height);
        session = HSGamePlayManager::create();
        session->mTanzeline = new HSTanzelineEntity;
        session->mTanzeline->Create("character.cfg", "path.cfg");
        StartActor(session->mTanzeline->mTanzeline);
        StartActor(session->mTanzeline->mPathDummy);
        output().messagebox.clear();
    }

    void TearDown() override
    {
        HSGamePlayManager::release();
        HNBalanceBoard::release();
        HFCursor::release();
        HFSpriteSetManager::release();
        HNGameController::release();
        zt_testremote::reset();
        ZtDancerTest::TearDown();
    }

    // A sprite of that size on a texture of its own.
    void addsprite(const std::string& name, float width, float height)
    {
        const std::string set = "sprites/" + name + ".cfg";
        MakeFolder(set);
        disc.write(set, zt_fieldline("SpriteCount", "1") + zt_fieldline("TextureSize", "256") +
                            zt_fieldline("TextureName", "tex") + zt_fieldline("SpriteName0", name) +
                            zt_fieldline("Sprite0", "0,0," + std::to_string(width) + "," + std::to_string(height)));
        ASSERT_NE(HFSpriteSetManager::getinstance()->LoadSpriteSet(set.c_str(), nullptr), nullptr) << name;
    }

    // The node of the keys ("GamePlay1" = kind, then the node's own keys), read as a session does.
    template <class Node>
    Node* node(const std::string& kind, std::initializer_list<std::pair<std::string, std::string>> keys)
    {
        std::string text = Line("GamePlay1", kind);
        for (const auto& [key, value] : keys)
            text += Line(key, value);
        disc.write("session.cfg", text);
        zt_tfield* field = HFUtils::CreateFieldFromFile("session.cfg");
        auto* read = new Node;
        EXPECT_NE(read->Init(field, 1), 0) << text;
        zt_field_free(field);
        return read;
    }

    // Lines of the event file ("remote0 press a", "board weight 10 10 10 10") applied at once.
    static void remote(std::initializer_list<std::string> lines)
    {
        for (const std::string& line : lines)
            zt_testremote::apply({line.c_str()});
    }
    // Weights on the board's four sensors: the right foot on sensors 0 and 1, the left on 2 and 3.
    static void board(float left, float right)
    {
        const std::string l = std::to_string(left / 2);
        const std::string r = std::to_string(right / 2);
        remote({"board weight " + r + " " + r + " " + l + " " + l});
    }

    // One frame of a session with the exercise: remote and board read, timers, the exercise's
    // input, logic and drawing, the dancer's animation, then the retrace.
    void frame(HSGamePlayBase& gameplay)
    {
        zt_testremote::frame();
        HNBalanceBoard::Update();
        for (HFTimer* timer : gametimers())
            timer->Update();
        gameplay.UpdateInput();
        gameplay.UpdateLogic();
        gameplay.Render();
        dancer()->Update();
        host_vi_waitforretrace();
    }
    // Frames until the condition holds; false when it did not within the limit.
    template <class Condition>
    bool frames(HSGamePlayBase& gameplay, Condition done, int limit = 3000)
    {
        for (int i = 0; i < limit && !done(); i++)
            frame(gameplay);
        return done();
    }

    // A main rhythm game in the session whose music "rhythm_music" plays (a sound of the disc).
    void playrhythmmusic()
    {
        MakeFolder("sounds_wii/rhythm_music.wav");
        disc.write("sounds_wii/rhythm_music.wav", "RIFF");
        disc.write("Sounds.cfg", zt_fieldline("NumSounds", "1") + zt_fieldline("Name0", "rhythm_music") +
                                     zt_fieldline("FileCount0", "1") + zt_fieldline("Filename0_0", "rhythm_music.wav") +
                                     zt_fieldline("Volume0", "1"));
        HFSoundManager::getinstance()->LoadSoundsFromFile("Sounds.cfg");
        session->mMainRhythm = new HSGamePlayRhythm;
        session->mMainRhythm->mMusicName = "rhythm_music";
        HFSoundManager::getinstance()->PlaySound("rhythm_music", 1, 1, 1.0f, 1, nullptr, 0.0f);
    }
    static bool rhythmmusicpaused() { return HFSoundManager::getinstance()->IsSoundPaused("rhythm_music") == 1; }

    // Ends the dancer's current animation, as her actor reports it.
    void endanim()
    {
        if (zt_tactor* actor = Record(dancer()))
            actor->animevent = 4;
    }
    HNEntity* dancer() { return session->mTanzeline->mTanzeline; }
    static std::string playing(HNEntity* entity)
    {
        return entity->mCurrentAnimation != nullptr ? entity->mCurrentAnimation : "";
    }

    HSGamePlayManager* session = nullptr;
};
