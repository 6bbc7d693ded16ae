// Test doubles of the front-end bases: a menu effect and a sub-state that write what they are
// asked to do into a journal, a sprite set on the disc for the pages and the pointer, and the
// game's own application in place of the test's.
#pragma once
#include <cstdio>
#include <string>

#include "game/framework/HFSpriteSetManager.hpp"
#include "engine/platform/wii/host/host_nand.hpp"
#include "game/framework/HNMenuEffect.hpp"
#include "game/frontend/HSMiniGameState.hpp"
#include "game/frontend/HSTanzeline.hpp"
#include "tests/support/zt_drivertest.hpp"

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

// A sprite set of the pages and the pointer ("Pointer" 16 x 16, "Hand" 32 x 16, "AButton"), loaded
// from the disc folder.
inline void zt_loadfrontendsprites(const zt_testfolder& disc)
{
    auto line = [](const std::string& key, const std::string& value) {
        return "\"" + key + "\", \"" + value + "\", \"\"\n";
    };
    disc.write("frontend.cfg", line("SpriteCount", "3") + line("TextureSize", "256") + line("TextureName", "tex") +
                                   line("SpriteName0", "Pointer") + line("Sprite0", "0,0,16,16") +
                                   line("SpriteName1", "Hand") + line("Sprite1", "16,0,32,16") +
                                   line("SpriteName2", "AButton") + line("Sprite2", "48,0,16,16"));
    HFSpriteSetManager::getinstance()->LoadSpriteSet("frontend.cfg", nullptr);
}
