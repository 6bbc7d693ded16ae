// Test doubles of the front-end bases: a menu effect and a sub-state that write what they are
// asked to do into a journal, a mini-game that does nothing of its own, sprite sets written to the disc and loaded (one for the pages and
// the pointer), and the game's own application in place of the test's.
#pragma once
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/wii/host/host_nand.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNMenuEffect.hpp"
#include "game/frontend/HSTanzeline.hpp"
#include "game/minigame/HSMiniGameBase.hpp"
#include "game/minigame/HSMiniGameState.hpp"
#include "tests/support/zt_drivertest.hpp"

// A mini-game with nothing of its own: only what the base does.
struct zt_idleminigame : HSMiniGameBase
{
    zt_idleminigame() : HSMiniGameBase(PLAYERCONF_SINGLE) {}
    void Load() override {}
    void Start() override {}
    void Render() override {}
    void CreatePauseMenu() override {}
    void SetObjectMenuVisible(bool) override {}
};

// An effect of one screen and phase that finishes at its n-th update. Journal lines:
// "init <name>", "update <name> <seconds>", "reset <name>", "delete <name>".
class zt_recordingeffect : public HNMenuEffect
{
public:
    zt_recordingeffect(std::string* journal, const char* label, const char* screen, int phase, int updates)
        : mJournal(journal), mLabel(label), mUpdatesToFinish(updates)
    {
        mName = screen;
        mPhase = phase;
    }
    ~zt_recordingeffect() override { *mJournal += "delete " + mLabel + " "; }
    void InitEffect() override
    {
        mUpdates = 0;
        *mJournal += "init " + mLabel + " ";
    }
    void Update(float seconds) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", seconds);
        *mJournal += "update " + mLabel + " " + text + " ";
        if (++mUpdates >= mUpdatesToFinish)
            mFinished = 1;
    }
    void ResetEffect() override
    {
        HNMenuEffect::ResetEffect();
        *mJournal += "reset " + mLabel + " ";
    }

private:
    std::string* mJournal;
    std::string mLabel;
    int mUpdatesToFinish;
    int mUpdates = 0;
};

// A sub-state whose every step writes "<step> <name>" into the journal.
class zt_recordingstate : public HSMiniGameState
{
public:
    zt_recordingstate(HSGameState& owner, std::string* journal, const char* name)
        : HSMiniGameState(owner), mJournal(journal), mName(name)
    {}
    ~zt_recordingstate() override { note("delete"); }
    void EnterMiniGameState() override { note("enter"); }
    void LeaveMiniGameState() override { note("leave"); }
    void UpdateInput() override { note("input"); }
    void UpdateLogic() override { note("logic"); }
    void Render() override { note("render"); }

private:
    void note(const char* step) { *mJournal += std::string(step) + " " + mName + " "; }

    std::string* mJournal;
    std::string mName;
};

// Takes the mini-game down as the application does after its last frame (its uninstall resets
// the engine modules it set up), then deletes it; null is left behind.
template <class T>
void zt_endminigame(T*& game)
{
    if (game != nullptr)
        game->Uninstall();
    delete game;
    game = nullptr;
}

// The game's own application in place of the test's one (deleted; null is left behind), with the
// console's save memory in the disc folder's "nand".
template <class T>
HSTanzeline* zt_startgameapp(T*& app, const zt_testfolder& disc)
{
    host_nand_setroot((disc.path() + "/nand").c_str());
    delete app;
    app = nullptr;
    return HSTanzeline::create();
}

// Its end: the subtitles and the application released, the save memory back in "nand".
inline void zt_endgameapp()
{
    zt_singleton<HFSubTitle>::release();
    HSTanzeline::release();
    host_nand_setroot("nand");
}

// A sprite set written to that file of the disc folder and loaded: those sprites (name and
// rectangle "x,y,width,height") cut from the texture "tex" of that size.
inline void zt_loadspriteset(const zt_testfolder& disc, const std::string& file,
                             const std::vector<std::pair<std::string, std::string>>& sprites, int textureSize = 256)
{
    auto line = [](const std::string& key, const std::string& value) {
        return "\"" + key + "\", \"" + value + "\", \"\"\n";
    };
    std::string set = line("SpriteCount", std::to_string(sprites.size())) +
                      line("TextureSize", std::to_string(textureSize)) + line("TextureName", "tex");
    for (size_t i = 0; i < sprites.size(); i++)
        set += line("SpriteName" + std::to_string(i), sprites[i].first) +
               line("Sprite" + std::to_string(i), sprites[i].second);
    disc.write(file, set);
    HFSpriteSetManager::getinstance()->LoadSpriteSet(file.c_str(), nullptr);
}

// The same with every sprite on one rectangle of a texture of 256.
inline void zt_loadspriteset(const zt_testfolder& disc, const std::string& file, const std::vector<std::string>& names,
                             const std::string& rectangle)
{
    std::vector<std::pair<std::string, std::string>> sprites;
    for (const std::string& name : names)
        sprites.emplace_back(name, rectangle);
    zt_loadspriteset(disc, file, sprites);
}

// A sprite set of the pages and the pointer ("Pointer" 16 x 16, "Hand" 32 x 16, "AButton"), loaded
// from the disc folder.
inline void zt_loadfrontendsprites(const zt_testfolder& disc)
{
    const std::vector<std::pair<std::string, std::string>> sprites = {
        {"Pointer", "0,0,16,16"}, {"Hand", "16,0,32,16"}, {"AButton", "48,0,16,16"}};
    zt_loadspriteset(disc, "frontend.cfg", sprites);
}
