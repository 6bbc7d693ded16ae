// Fixture of the widget tests: the game test fixture with the frame duration given back to the
// engine after each test, the sounds "in", "out" and "click" declared to the sound manager, and
// a helper that makes a configuration field.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HFSoundData.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "tests/framework/zt_gametest.hpp"

class ZtWidgetTest : public ZtGameTest
{
protected:
    void SetUp() override
    {
        ZtGameTest::SetUp();
        std::filesystem::create_directories(disc.path() + "/sounds_wii");
        std::string keys = key("NumSounds", "3");
        const char* names[] = {"in", "out", "click"};
        for (int i = 0; i < 3; i++) {
            const std::string n = std::to_string(i);
            disc.write(std::string("sounds_wii/") + names[i] + ".wav", "RIFF");
            keys += key("Name" + n, names[i]) + key("FileCount" + n, "1") +
                    key("Filename" + n + "_0", std::string(names[i]) + ".wav") + key("Volume" + n, "1");
        }
        disc.write("Sounds.cfg", keys);
        forgetsounds();
    }
    void TearDown() override
    {
        zt_singleton<HFSoundManager>::release();
        zt_sys_forcetimer(0.0f);
        ZtGameTest::TearDown();
    }

    static std::string key(const std::string& name, const std::string& value)
    {
        return "\"" + name + "\", \"" + value + "\", \"\"\n";
    }
    // A field of the keys, read from a file of the disc.
    zt_tfield* fieldof(const std::string& keys)
    {
        disc.write("widgets.cfg", keys);
        return HFUtils::CreateFieldFromFile("widgets.cfg");
    }
    // A sound manager that has played nothing yet.
    static void forgetsounds()
    {
        zt_singleton<HFSoundManager>::release();
        zt_singleton<HFSoundManager>::create()->LoadSoundsFromFile("Sounds.cfg");
    }
    // The declared sounds played since the last forgetsounds.
    static std::vector<std::string> soundsplayed()
    {
        std::vector<std::string> played;
        zt_xarray* sounds = zt_singleton<HFSoundManager>::getinstance()->mSounds;
        for (int i = 0; i < sounds->getnbcell(); i++) {
            HFSoundData* sound = *static_cast<HFSoundData**>(sounds->getcell(i, 0));
            if (sound->mCurrentFile.getsize() > 0)
                played.push_back(sound->mName.getstrbuffer());
        }
        return played;
    }
};
