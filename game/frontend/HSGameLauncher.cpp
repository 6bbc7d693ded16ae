#include "game/frontend/HSGameLauncher.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNBalanceBoard.hpp"
#include "game/frontend/HSTanzeline.hpp"

namespace {
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 528;
constexpr int kScreenBits = 16;
// Asks for the mode that matches size and depth.
constexpr int kAnyModeIndex = -1;
constexpr const char kGinstallCallback[] = "zt_externplugin_ginstallcb";

// The application's two-letter language code, for the scripts.
void* getlanguage() { return HFApp::GetLanguage(); }
} // namespace

int registerCfunctions_callback(zt_tvekcontainer*, zt_tplugin*)
{
    auto* vekclass = static_cast<zt_tvek*>(zt_plugin::callbackgetvoidparameter(0));
    zt_vek_registervoidfunction(vekclass, "getlanguage", getlanguage);
    return 0;
}

void HSGameLauncher::Init()
{
    zt_mem::nofreelist();
    // The empty driver name takes the first registered driver.
    zt_screen_setmode(kScreenWidth, kScreenHeight, kScreenBits, kAnyModeIndex, "");
    zt_plugin_callbackinsert(kGinstallCallback, static_cast<zt_plugin_intfunction>(registerCfunctions_callback));
    // A board connected when the game starts turns the board option on, so that a lesson reached
    // without the main menu's question (a forced game state) plays on the board. It is asked
    // before the application limits the console to one remote, which lets go of channel 3.
    const bool board = HNBalanceBoard::IsConnectedOrBusy();
    HSTanzeline* app = HSTanzeline::create();
    if (board)
        app->mUseBalanceBoard = 1;
    app->NintendoRecommandations();
    app->DisplayPresentation();
}

bool HSGameLauncher::LaunchGame() { return HSTanzeline::getinstance()->LaunchGame(); }

void HSGameLauncher::Release()
{
    zt_singleton<HFSubTitle>::release();
    HSTanzeline::release();
    zt_plugin::callbackfree();
    zt_quindral::uninstall();
}
