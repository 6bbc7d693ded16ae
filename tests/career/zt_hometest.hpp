// Fixture of the home tests: the game's application with the fonts and sprites of the home's
// pages, 100 ms frames, the console's save memory in the test's disc folder and fresh profiles.
// The home a test makes is loaded, given its screens and started as the application does; it
// goes at the end of the test.
#pragma once
#include <string>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/level/zt_base.hpp"
#include "game/career/HSTanzelleHome.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/minigame/HNAdvanceButton.hpp"
#include "game/minigame/HSBottomZoneText.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "tests/framework/zt_fonttest.hpp"
#include "tests/frontend/zt_frontendtest.hpp"

class ZtHomeTest : public ZtFontTest
{
protected:
    void SetUp() override
    {
        ZtFontTest::SetUp();
        zt_sys::forcetimer(100.0f);
        zt_singleton<HSProfileManager>::release();
        zt_startgameapp(app, disc);
        for (const char* font : {"MenuFont", "ButtonFont", "MusicalNoteTextMultiColorFeedbackFont"})
            HFFont::create()->InsertFont(font);
    }
    void TearDown() override
    {
        zt_endminigame(home);
        zt_endgameapp();
        zt_sys::forcetimer(0.0f);
        ZtFontTest::TearDown();
    }

    // Every sprite the home names, each a corner of one texture.
    void loadhomesprites()
    {
        std::vector<std::string> names = {"BtnMenu",
                                          "BtnMenuFocus",
                                          "BtnMenuPress",
                                          "BtnMenuDisabled",
                                          "wardrobebutton",
                                          "wardrobebuttonrollover",
                                          "wardrobebuttonclicked",
                                          "wardrobebuttondisabled",
                                          "BButton",
                                          "whiteback",
                                          "topZone",
                                          "BottomZone",
                                          "UpArrow",
                                          "UpArrowFocused",
                                          "UpArrowPressed",
                                          "UpArrowDisabled",
                                          "DnArrow",
                                          "DnArrowFocused",
                                          "DnArrowPressed",
                                          "DnArrowDisabled"};
        for (int i = 1; i <= 15; i++) {
            names.push_back((i <= 7 ? "suit" : "Suit") + std::to_string(i));
            names.push_back("darksuit" + std::to_string(i));
        }
        zt_loadspriteset(disc, "home.cfg", names, "0,0,16,16");
    }

    // The home made, loaded, given its screens and started. The sprites go with each home.
    void make(bool allOutfits = false)
    {
        zt_loadfrontendsprites(disc);
        loadhomesprites();
        home = new HSTanzelleHome(HFMiniGame::PLAYERCONF_SINGLE, allOutfits);
        home->Load();
        if (home->mCamera == nullptr)
            home->mCamera = new HFCamera;
        home->CreateGUIScreen();
        home->Start();
    }
    // A first visit's help already read.
    static void seenhelp() { profile()->mHelpSeen[HSTanzelleHome::kHomeHelp] = 1; }

    static HSProfile* profile() { return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile(); }
    static HSTanzeline* application() { return HSTanzeline::getinstance(); }
    bool quit() const { return (home->mBase->getbaseclass()->flag & ZT_BASE_FLAGQUIT) != 0; }
    bool messaged(const std::string& text)
    {
        for (const std::string& line : output().messagebox)
            if (line == text)
                return true;
        return false;
    }
    std::string lastmessage() { return output().messagebox.empty() ? "" : output().messagebox.back(); }

    void frame()
    {
        home->Update();
        home->Render();
    }
    // Frames until the condition holds; false after the frame limit.
    template <class F>
    bool until(F done, int limit = 300)
    {
        for (int i = 0; i < limit && !done(); i++)
            frame();
        return done();
    }
    bool untilstate(HSTanzelleHome::State state, int limit = 300)
    {
        return until([&] { return home->mState == state; }, limit);
    }
    // A button released on the remote.
    static void release(int button)
    {
        HNInputDevice* mouse = HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE);
        mouse->TriggerEvent(HNMouseInterface::MouseButtonEvent(*mouse, 0, 0, button, HFInput::RELEASED));
    }
    // A pressed on the widget, through the callback it was given.
    static int press(HFWidget* widget, HFEventType event = HFEVENT_PRESSED, HFInput::eButtons button = HFInput::WPAD_A)
    {
        return widget->mCallBack(widget, event, button, widget->mCallBackData);
    }
    static bool at(const HFWidget* widget, float x, float y) { return widget->GetX() == x && widget->GetY() == y; }
    HNAdvanceButton* menubutton(const char* name) const
    {
        for (HNAdvanceButton* button : home->mMenuButtons)
            if (zt_string(button->GetName()) == name)
                return button;
        return nullptr;
    }
    // From the main menu to the place of that menu button, until its state.
    void gotoplace(const char* button, HSTanzelleHome::State state)
    {
        ASSERT_TRUE(untilstate(HSTanzelleHome::STATE_MAIN_MENU));
        press(menubutton(button));
        ASSERT_TRUE(untilstate(state));
    }

    HSTanzelleHome* home = nullptr;
};
