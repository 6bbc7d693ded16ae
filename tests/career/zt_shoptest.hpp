// Fixture of the outfit shop tests: the font fixture with the game's application, fresh profiles
// saved in the test's disc folder, a still remote, the shop's sprites and sounds, and a shop made
// as the application makes it (with a scene base and a camera, no level loaded), its pages built.
// Frames last 16 ms.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/level/zt_base.hpp"
#include "game/career/HSExamDefines.hpp"
#include "game/career/HSVorlaneShop.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSoundData.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/minigame/HSBottomZoneText.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "tests/framework/zt_fonttest.hpp"
#include "tests/framework/zt_inputtest.hpp"
#include "tests/framework/zt_spritetest.hpp"
#include "tests/frontend/zt_frontendtest.hpp"

class ZtShopTest : public ZtFontTest
{
protected:
    void SetUp() override
    {
        ZtFontTest::SetUp();
        zt_startgameapp(app, disc);
        HFFont::create()->InsertFont("MenuFont");
        zt_testremote::reset();
        zt_testremote::apply({"remote0 pointer 320 240"});
        for (int i = 0; i < 8; i++)
            zt_lowdriver::readjoystick();
        writesprites();
        writesounds();
        zt_sys_forcetimer(16.0f);
    }
    void TearDown() override
    {
        zt_endminigame(shop);
        zt_endgameapp();
        zt_testremote::reset();
        zt_sys_forcetimer(0.0f);
        ZtFontTest::TearDown();
    }

    // The shop made, loaded as far as its models go, with its pages built and started.
    void open()
    {
        shop = new HSVorlaneShop(HFMiniGame::PLAYERCONF_SINGLE);
        shop->mConfigFile = "config/Vorlane/Config.cfg";
        shop->Load();
        shop->mCamera = new HFCamera;
        HFSpriteSetManager::getinstance()->LoadSpriteSet("shop.cfg", nullptr);
        HFSoundManager::getinstance()->LoadSoundsFromFile("Sounds.cfg");
        shop->CreateGUIScreen();
        shop->Start();
    }
    // Frames (an update and a drawing each) until the condition holds; false after the limit.
    template <class F>
    bool frames(F until, int limit = 2000)
    {
        for (int i = 0; i < limit; i++) {
            if (until())
                return true;
            shop->Update();
            shop->Render();
        }
        return until();
    }
    // Frames until the shop stands still in that state.
    bool settle(ShopState state)
    {
        return frames([&] { return shop->mShopState == state; });
    }
    void release(int button)
    {
        HNInputDevice* mouse = HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE);
        mouse->TriggerEvent(HNMouseInterface::MouseButtonEvent(*mouse, 0, 0, button, HFInput::RELEASED));
    }
    // The pointer shown with its centre there.
    static void point(zt_vector2d centre)
    {
        HFCursor* cursor = HFCursor::getinstance();
        cursor->SetVisible(1);
        cursor->SetEnabled(true);
        cursor->ForcePosition(centre);
        cursor->ForcePosition(centre - (cursor->GetCenterPosition() - centre));
    }
    // The help seen, the outfit page reached and the carousel standing.
    void toOutfitPage()
    {
        profile()->mHelpSeen[BOTTOMZONEBAR_SHOP] = 1;
        open();
        ASSERT_TRUE(settle(SHOPSTATE_MAIN));
        point({128.0f, 20.0f});
        release(HFInput::WPAD_A);
        ASSERT_TRUE(settle(SHOPSTATE_OUTFIT));
    }
    static HSProfile* profile() { return HSProfileManager::getinstance()->GetCurrentProfile(); }
    static std::string narrow(const unsigned short* text)
    {
        std::string s;
        for (; text != nullptr && *text != 0; text++)
            s += static_cast<char>(*text);
        return s;
    }
    static std::string textof(const char* id) { return narrow(HFSubTitle::getinstance()->GetUnicodeFromID(id)); }
    static HFSoundData* sound(const char* name)
    {
        zt_xarray* all = HFSoundManager::getinstance()->mSounds;
        for (int i = 0; i < all->getnbcell(); i++)
            if (auto* s = *static_cast<HFSoundData**>(all->getcell(i, 0)); s->mName == name)
                return s;
        return nullptr;
    }

    HSVorlaneShop* shop = nullptr;

private:
    // Every sprite the shop names, 16 x 16 texels, and a 256 x 32 title band.
    void writesprites() const
    {
        const std::vector<std::string> names = {"AButton",       "BButton",           "Discipline",   "Finesse",
                                                "LuselMiniFace", "StarParticleEmpty", "UpArrow",      "UpArrowFocused",
                                                "BtnMenu",       "BtnMenuFocus",      "BtnMenuPress", "BtnMenuDisabled",
                                                "Pointer",       "BottomZone",        "topZone"};
        std::string set = zt_fieldline("SpriteCount", std::to_string(names.size())) +
                          zt_fieldline("TextureSize", "256") + zt_fieldline("TextureName", "tex");
        for (size_t i = 0; i < names.size(); i++) {
            const bool band = names[i] == "topZone";
            set += zt_fieldline("SpriteName" + std::to_string(i), names[i]) +
                   zt_fieldline("Sprite" + std::to_string(i), band ? "0,32,256,32" : "0,0,16,16");
        }
        disc.write("shop.cfg", set);
    }
    void writesounds() const
    {
        std::filesystem::create_directories(disc.path() + "/sounds_wii");
        const char* names[] = {"music_home_vorlane", "music_worldmap", "btn_valid"};
        std::string keys = zt_fieldline("NumSounds", "3");
        for (int i = 0; i < 3; i++) {
            const std::string n = std::to_string(i);
            disc.write(std::string("sounds_wii/") + names[i] + ".wav", "RIFF");
            keys += zt_fieldline("Name" + n, names[i]) + zt_fieldline("FileCount" + n, "1") +
                    zt_fieldline("Filename" + n + "_0", std::string(names[i]) + ".wav") +
                    zt_fieldline("Volume" + n, "1");
        }
        disc.write("Sounds.cfg", keys);
    }
};
