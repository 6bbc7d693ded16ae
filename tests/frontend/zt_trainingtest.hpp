// Fixture of the training menu tests: the game's application with its profiles (saved in the
// test's disc folder), the sprites of the menu's rows, arrows, band, help box and faces, and a
// menu made, laid out and started as the application does, frames of 50 ms.
#pragma once
#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/level/zt_base.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/frontend/HSTraining.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"
#include "tests/framework/zt_fonttest.hpp"
#include "tests/frontend/zt_frontendtest.hpp"

class ZtTrainingTest : public ZtFontTest
{
protected:
    void SetUp() override
    {
        ZtFontTest::SetUp();
        zt_startgameapp(app, disc);
        zt_singleton<HSWalkthroughManager>::release();
        HFFont::create()->InsertFont("MenuFont");
        loadsprites();
        zt_sys_forcetimer(50.0f);
        menu = new HSTraining(HFMiniGame::PLAYERCONF_SINGLE, SESSIONTYPE_NONE, -1);
        menu->mBase = zt_base::newbase();
    }
    // A new menu in place of the first, as the application makes the next one; the sprites go with
    // the mini-game and are loaded again.
    void remake(SessionType type = SESSIONTYPE_NONE, int lesson = -1)
    {
        zt_endminigame(menu);
        menu = new HSTraining(HFMiniGame::PLAYERCONF_SINGLE, type, lesson);
        menu->mBase = zt_base::newbase();
        loadsprites();
    }
    void TearDown() override
    {
        zt_endminigame(menu);
        zt_singleton<HSWalkthroughManager>::release();
        zt_endgameapp();
        zt_sys_forcetimer(0.0f);
        ZtFontTest::TearDown();
    }
    void loadsprites()
    {
        const std::vector<std::string> names = {
            "BtnMenu",        "BtnMenuFocus",    "BtnMenuPress", "BtnMenuDisabled", "UpArrow",        "UpArrowFocused",
            "UpArrowPressed", "UpArrowDisabled", "DnArrow",      "DnArrowFocused",  "DnArrowPressed", "DnArrowDisabled",
            "topZone",        "BottomZone",      "PemraFace",    "PemraMiniFace",   "LuselMiniFace",  "book",
            "goldMedalGUI",   "bronzeMedalGUI",  "BButton",      "AButton",         "LeftArrow",      "Pointer"};
        zt_loadspriteset(disc, "training.cfg", names, "0,0,32,16");
    }

    static HSProfile* profile() { return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile(); }
    static HSTanzeline* application() { return HSTanzeline::getinstance(); }
    // The menu as the application starts it, for a profile that has seen the help unless told.
    void open(bool helpSeen = true)
    {
        profile()->mHelpSeen[1] = helpSeen ? 1 : 0;
        menu->CreateGUIScreen();
        menu->Start();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; i++) {
            // The application updates the page shown, whose widgets slide.
            if (HFScreen* page = HFScreenManager::getinstance()->mCurrentScreen)
                page->Update();
            menu->Update();
            menu->Render();
        }
    }
    // Frames until the menu reaches the phase; false when it does not within 400 frames.
    bool until(int phase)
    {
        for (int i = 0; i < 400 && menu->mPhase != phase; i++)
            frames(1);
        return menu->mPhase == phase;
    }
    // The menu opened and idle over its kinds.
    void openidle()
    {
        open();
        ASSERT_TRUE(until(TRAININGMENU_IDLE));
    }
    // A on a widget, as its callback gets it.
    static void press(HFWidget* widget)
    {
        widget->mCallBack(widget, HFEVENT_PRESSED, HFInput::WPAD_A, widget->mCallBackData);
    }
    // A button of the remote released, as the remote-mouse device reports it.
    static void release(HFInput::eButtons button)
    {
        HNInputDevice* mouse = HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE);
        mouse->TriggerEvent(HNMouseInterface::MouseButtonEvent(*mouse, 0, 0, button, HFInput::RELEASED));
    }
    HFWidget* widget(const char* name) const { return menu->mLessonsPage->GetWidgetByName(zt_string(name)); }
    bool quitasked() const { return (menu->mBase->getbaseclass()->flag & ZT_BASE_FLAGQUIT) != 0; }
    // The text IDs of the rows, in screen order.
    std::vector<std::string> rowids(const std::vector<HNAdvanceButton*>& rows, int count) const
    {
        std::vector<std::string> ids;
        for (int i = 0; i < count; i++)
            ids.push_back(rows[i]->mTextId.getstrbuffer());
        return ids;
    }
    // The kind rows shown, then a lesson chosen and its list idle.
    void openkind(int row)
    {
        openidle();
        press(menu->mRows[row]);
        ASSERT_EQ(menu->mPhase, TRAININGMENU_SWITCH);
        ASSERT_TRUE(until(TRAININGMENU_IDLE));
    }

    HSTraining* menu = nullptr;
};
