// Fixture of the dance gameplay tests: the sprite fixture (100 ms frames) with the sounds of the
// gameplay pieces declared to the sound manager, each on a file of the disc.
#pragma once
#include <filesystem>
#include <iterator>
#include <string>

#include "game/framework/HFSoundData.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "tests/framework/zt_spritetest.hpp"

class ZtGameplayTest : public ZtSpriteTest
{
protected:
    void SetUp() override
    {
        ZtSpriteTest::SetUp();
        std::filesystem::create_directories(disc.path() + "/sounds_wii");
        const char* names[] = {"countdown_hurry_up", "countdown_start", "mec_focus_good", "mec_focus_bad"};
        std::string keys = zt_fieldline("NumSounds", std::to_string(std::size(names)));
        for (size_t i = 0; i < std::size(names); i++)
            keys += soundkeys(names[i], i);
        disc.write("Sounds.cfg", keys);
        forgetsounds();
    }
    // Declares one more sound, on a file of the disc, to the sound manager there is now.
    void declaresound(const char* name)
    {
        const std::string list = std::string(name) + ".cfg";
        disc.write(list, zt_fieldline("NumSounds", "1") + soundkeys(name, 0));
        sounds()->LoadSoundsFromFile(list.c_str());
    }
    // The sound's file on the disc, and its keys as the index-th sound of a sound list.
    std::string soundkeys(const char* name, size_t index)
    {
        const std::string n = std::to_string(index);
        disc.write(std::string("sounds_wii/") + name + ".wav", "RIFF");
        return zt_fieldline("Name" + n, name) + zt_fieldline("FileCount" + n, "1") +
               zt_fieldline("Filename" + n + "_0", std::string(name) + ".wav") + zt_fieldline("Volume" + n, "1");
    }
    void TearDown() override
    {
        zt_singleton<HFSoundManager>::release();
        ZtSpriteTest::TearDown();
    }

    // A sound manager that has played nothing yet.
    static void forgetsounds()
    {
        zt_singleton<HFSoundManager>::release();
        zt_singleton<HFSoundManager>::create()->LoadSoundsFromFile("Sounds.cfg");
    }
    static HFSoundManager* sounds() { return zt_singleton<HFSoundManager>::getinstance(); }
    // The declared sound of that name.
    static HFSoundData* sound(const char* name)
    {
        zt_xarray* all = sounds()->mSounds;
        for (int i = 0; i < all->getnbcell(); i++)
            if (auto* s = *static_cast<HFSoundData**>(all->getcell(i, 0)); s->mName == name)
                return s;
        return nullptr;
    }
    static bool played(const char* name) { return sound(name)->mCurrentFile.getsize() > 0; }
};
