// Fixture of the exam games: the gameplay fixture (100 ms frames, fixed random seed) with the
// exam sounds declared, one sprite set holding every sprite the exam games name (poses, card
// faces, feedback, pointer, countdown, confetti, drawer, the chapter 1 puzzle, the exam manager's
// pages), a still remote,
// fresh profiles and an exam folder on the disc. The test's game is deleted before the screens it put on the screen manager.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/career/HSExam.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "tests/framework/zt_inputtest.hpp"
#include "tests/gameplay/zt_gameplaytest.hpp"

class ZtExamTest : public ZtGameplayTest
{
protected:
    void SetUp() override
    {
        ZtGameplayTest::SetUp();
        declareexamsounds();
        addspriteset("exam.cfg", spritelines());
        zt_testremote::reset();
        zt_testremote::apply({"remote0 pointer 320 240"});
        for (int i = 0; i < 8; i++)
            zt_lowdriver::readjoystick();
        HFInput::getinstance();
        HSProfileManager::release();
        std::filesystem::create_directories(disc.path() + "/exam/Memory");
        std::filesystem::create_directories(disc.path() + "/exam/Scrambled");
        std::filesystem::create_directories(disc.path() + "/exam/Association");
        std::filesystem::create_directories(disc.path() + "/exam/Puzzle");
        output().clear();
    }
    void TearDown() override
    {
        game.reset();
        HFScreenManager::release();
        HSProfileManager::release();
        zt_testremote::reset();
        ZtGameplayTest::TearDown();
    }

    void declareexamsounds()
    {
        for (const char* name : {"mg_valid_action", "mg_invalid_action", "mg_minigame_success", "menu_txt_box",
                                 "music_exam", "music_worldmap", "mg_exam_win", "btn_valid"})
            declaresound(name);
    }
    // A sound manager that has played nothing yet, with the exam sounds.
    void forgetexamsounds()
    {
        forgetsounds();
        declareexamsounds();
    }
    // Every sprite of the exam games, 32 x 32 texels each.
    static std::string spritelines()
    {
        std::vector<std::string> names = {"squareBGFront", "squareBGBack", "smiley", "frowney", "AButton",
                                          "handNormal", "handFocus", "handPressed", "draghandNormal",
                                          "draghandFocus", "draghandPressed", "confetti1", "confetti2", "confetti3",
                                          "BigCountDownOutline", "BigCountDownBG", "BigCountDownPiece", "ExamBG_01",
                                          "BottomZone", "book", "menuButton", "menuButtonOver", "P1_Full",
                                          "ExamBG", "successMark", "failMark", "icon_memory", "icon_scrambled",
                                          "icon_puzzle", "icon_association", "bonusTime", "PauseMenu", "Pointer",
                                          "PointerFocus", "PointerClicked", "BtnMenu", "BtnMenuFocus", "BtnMenuPress",
                                          "BtnMenuDisabled"};
        for (const PoseName& pose : PoseNames) {
            names.push_back(std::string(pose.mPrefix) + "Shadow");
            names.push_back(std::string(pose.mPrefix) + "Full");
        }
        for (const auto& [format, pieces] : {std::pair{"3X3", 9}, {"3X4", 12}, {"4X4", 16}})
            for (int k = 0; k < pieces; k++)
                names.push_back(std::string("P1_") + format + "_" + std::to_string(k));
        std::string lines = zt_fieldline("SpriteCount", std::to_string(names.size())) +
                            zt_fieldline("TextureSize", "256") + zt_fieldline("TextureName", "tex");
        for (size_t i = 0; i < names.size(); i++) {
            lines += zt_fieldline("SpriteName" + std::to_string(i), names[i]);
            lines += zt_fieldline("Sprite" + std::to_string(i), "0,0,32,32");
        }
        return lines;
    }
    // A field file of keys and values.
    void writefield(const std::string& path, const std::vector<std::pair<std::string, std::string>>& keys)
    {
        std::string lines;
        for (const auto& [key, value] : keys)
            lines += zt_fieldline(key, value);
        disc.write(path, lines);
    }
    static HSProfile* profile() { return HSProfileManager::getinstance()->GetCurrentProfile(); }
    // The profile has seen every exam help: games start playing at once.
    static void seenallhelp()
    {
        for (int location = BOTTOMZONEBAR_ASSOCIATION; location <= BOTTOMZONEBAR_SCRAMBLED; location++)
            profile()->mHelpSeen[location] = 1;
    }
    // The pointer's hot spot there (its centre for a centred pointer).
    static void point(zt_vector2d position)
    {
        HFCursor* pointer = HFCursor::getinstance();
        pointer->ForcePosition(pointer->mCentred ? position - pointer->GetDimension() * 0.5f : position);
    }
    // One frame of the exam manager: the application advances the countdown's timer and the
    // sounds, then the game updates and draws (pictures fade as they are drawn).
    void step()
    {
        if (game->mCountDown != nullptr)
            game->mCountDown->mTimer.Update();
        sounds()->Update();
        game->Update();
        game->Render();
    }
    // A pressed this frame, then one game frame; A is released again by later frames.
    void click(zt_vector2d position)
    {
        point(position);
        zt_testremote::abutton("press");
        step();
        zt_testremote::abutton("release");
    }
    // Game frames until the condition holds; false after the frame limit.
    template <class F>
    bool frames(F until, int limit = 200)
    {
        for (int i = 0; i < limit; i++) {
            if (until())
                return true;
            step();
        }
        return until();
    }
    // The game's end: frames until the success sound plays, which the test then stops, and until
    // the game reports itself finished.
    bool finish()
    {
        if (!frames([&] { return played("mg_minigame_success"); }, 40))
            return false;
        sounds()->StopSound("mg_minigame_success");
        return frames([&] { return game->mFinished; }, 3);
    }
    bool messaged(const std::string& text) const
    {
        for (const std::string& line : const_cast<ZtExamTest*>(this)->output().messagebox)
            if (line == text)
                return true;
        return false;
    }

    std::unique_ptr<HSExam> game;
};
