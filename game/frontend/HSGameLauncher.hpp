// The game's launcher: between the engine's install and its uninstall it sets the screen mode,
// binds the script function the game adds ("getlanguage"), makes the application with its
// start-up screens, runs the game loop and at the end frees the game's long-lived singletons.
#pragma once
#include "game/framework/HFUtils.hpp"

struct zt_tplugin;
struct zt_tvekcontainer;

class HSGameLauncher : public HFObject
{
public:
    // Screen mode, script hook, application, health and logo screens.
    void Init();
    // The application's game loop; returns only when that loop ends, false when it ended at a
    // state without a mini-game.
    bool LaunchGame();
    // The text table and the application deleted, the plug-in callbacks forgotten, the engine
    // uninstalled.
    void Release();
};

// Plug-in callback run each time the engine installs the script bindings of a script class (the
// class in parameter slot 0): binds "getlanguage" there. Answers 0.
int registerCfunctions_callback(zt_tvekcontainer* vek, zt_tplugin* plugin);
