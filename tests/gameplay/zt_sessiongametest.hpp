// Fixture of the training lesson and show tests: the game's application running with the fonts
// of the pages, 100 ms frames, the pages' sprites and the console's save memory in the test's
// disc folder. The mini-game a test builds goes at the end of the test.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/platform/wii/host/host_nand.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/frontend/HSTanzeline.hpp"
#include "game/gameplay/HSDanceSessionGame.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"
#include "tests/framework/zt_fonttest.hpp"
#include "tests/frontend/zt_frontendtest.hpp"

class ZtSessionGameTest : public ZtFontTest
{
protected:
    void SetUp() override
    {
        ZtFontTest::SetUp();
        zt_sys::forcetimer(100.0f);
        zt_singleton<HSProfileManager>::release();
        zt_singleton<HSWalkthroughManager>::release();
        tanzeline = zt_startgameapp(app, disc);
        HFFont::create()->InsertFont("MenuFont");
        zt_loadfrontendsprites(disc);
    }
    void TearDown() override
    {
        zt_endminigame(game);
        HSTanzeline::release();
        zt_singleton<HFSubTitle>::release();
        host_nand_setroot("nand");
        zt_sys::forcetimer(0.0f);
        ZtFontTest::TearDown();
    }

    static HSGamePlayManager* session() { return zt_singleton<HSGamePlayManager>::getinstance(); }
    static HSProfile* profile() { return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile(); }
    static HFScreen* current() { return HFScreenManager::getinstance()->mCurrentScreen; }
    static std::string currentname() { return current() != nullptr ? current()->GetName() : ""; }
    std::string lastmessage() { return output().messagebox.empty() ? "" : output().messagebox.back(); }
    std::string savefile() const { return disc.read("nand/QURN.sav"); }
    // The session ends, in that state, with one note of each of these ratings.
    static void finish(std::initializer_list<NoteRating> ratings, GamePlayManager_state state = GAMEPLAY_STATE_FINAL_POSE)
    {
        for (NoteRating rating : ratings)
            session()->mScore.AddNoteRating(rating);
        session()->mScore.mNoteCount = int(ratings.size());
        session()->mState = state;
        session()->mIsFinished = true;
    }
    HFButton& resume() { return game->mPauseButtons[HSDanceSessionGame::kResumeButton]; }
    HFButton& back() { return game->mPauseButtons[HSDanceSessionGame::kReturnButton]; }
    int press(HFButton& button, HFEventType event = HFEVENT_PRESSED, HFInput::eButtons which = HFInput::WPAD_A)
    {
        return HSDanceSessionGame::OnButtonPauseCallback(&button, event, which, game);
    }
    bool onpause(HFButton& button) const
    {
        return game->mPauseScreen->GetWidgetByName(zt_string(button.GetName())) == &button;
    }

    HSTanzeline* tanzeline = nullptr;
    HSDanceSessionGame* game = nullptr;
};
