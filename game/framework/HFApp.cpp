/*
 * Sets up the services the game needs for its whole life, then runs mini-games one at a time and
 * shows the start-up screens. The constructor publishes g_pApp, then makes the language, texts,
 * error font and error screens before the banner check that relies on them. LaunchMiniGame takes a
 * game through load, install and start, RunFrames repeats RunFrame while it answers -1, and
 * EndMiniGame takes the game down. In a frame, Update handles timers, sounds and input, and Render
 * then draws the game and updates and draws the screens. The start-up screens run loops of their
 * own and poll the input themselves.
 */
#include "game/framework/HFApp.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_material3dcache.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFBuiltins.hpp"
#include "game/framework/HFDebug.hpp"
#include "game/framework/HFEffectManager.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFLaunchScreen.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HFTimer.hpp"
#include "game/framework/HFWiiError.hpp"
#include "game/framework/HNBalanceBoard.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNPresentationScreen.hpp"
#include "game/framework/HNUtils.hpp"

#include <string>

HFApp* g_pApp = nullptr;

namespace {
constexpr const char kFile[] = "HFApp.cpp";
// The one name serves twice: as the key of the built-in picture and as the middle of the
// description's path, config/Font/GUI_Font_2D.cfg.
constexpr const char kErrorFont[] = "GUI_Font_2D";

// Buttons of the polled input view, and its states.
constexpr int kButtonPlus = 86;
constexpr int kButtonHome = 92;
constexpr int kSkipButtons[] = {90, 89, 88, 87, 86, 91}; // A, B, 1, 2, PLUS, MINUS
constexpr int kPressed = 1;
constexpr int kReleased = 3;

// The console language's code; every value without a table of its own reads French.
const char* LanguageCode(int language)
{
    switch (language) {
    case 1: return "en";
    case 2: return "ge";
    case 4: return "sp";
    case 5: return "it";
    case 6: return "du";
    default: return "fr";
    }
}

// One released button of the list is enough. Callers combine the answer with the time the screen
// has been shown.
bool AnySkipButtonReleased()
{
    HFInput* input = zt_singleton<HFInput>::getinstance();
    for (int button : kSkipButtons)
        if (input->GetButtonState(button) == kReleased)
            return true;
    return false;
}

// The save banner's texts and icon count, then the driver command.
void BannerCommand(zt_driverext command)
{
    // The check and the write both come through here, so they describe the banner with the same
    // texts and the same 4 icons.
    HFSubTitle* texts = zt_singleton<HFSubTitle>::getinstance();
    zt_driver_extsetvoid(zt_driverext_bannertitle, texts->GetUnicodeFromID("TAMBRELO"));
    zt_driver_extsetvoid(zt_driverext_bannersubtitle, texts->GetUnicodeFromID("MORVASTE"));
    zt_driver_extsetint(zt_driverext_bannericons, 4);
    // The check and the write are commands of the extension channel: they run, not set a value.
    zt_driver_extrun(command);
}
} // namespace

HFApp::HFApp()
{
    // Published first, so that whatever is built below can already reach the application.
    g_pApp = this;
    // Timers register themselves in this array, so it has to exist before mFPSTimer is made
    // further down.
    mTimers = zt_xarray_newarraydebug(sizeof(void*), kFile, __LINE__);
    mLanguage = LanguageCode(zt_driver::extgetint(zt_driverext_language));
    zt_driver_extsetint(zt_driverext_remotecount, 1);

    // What the constructor builds lives in the console's first arena.
    zt_tlowmemheap* primary = zt_lowmem_getprimaryheap();
    // If the driver gives no such heap, the primary heap stays as it was and the restore below
    // changes nothing.
    if (auto* arena = static_cast<zt_tlowmemheap*>(zt_driver::extgetvoid(zt_driverext_mem1heap)))
        zt_lowmem_setprimaryheap(arena);
    zt_sys_setdebugmode(0);
    zt_profile_disable();
    zt_material3d_setcachedtexturedirectory("textures");
    // The index is the texture type: types 1, 3, 4, 5 and 7 get 1, types 0, 2 and 6 get 0.
    constexpr int kCachedTextureTypes[8] = {0, 1, 0, 1, 1, 1, 0, 1};
    for (int type = 0; type < 8; type++)
        zt_material3d_setcachedtexturedirectorymask(type, kCachedTextureTypes[type]);
    zt_sys_initrandom(zt_driver::getfasttimer());
    zt_singleton<HFSubTitle>::create();
    InsertBuiltinErrorFont();
    zt_sys_initrandom(zt_driver::getfasttimer());
    // Ends the use of the first arena: the error screens and the frame timer below are made with
    // the previous primary heap back in place.
    zt_lowmem_setprimaryheap(primary);

    zt_singleton<HFWiiError>::create()->LoadAnimatedIcon();
    zt_eng3d_setbackgroundcolor(0, 0, 0);
    SetTitleLocalization();

    mFPSTimer = new HFTimer;
    // One second, without a callback: CalculateFPS polls mTimeLeft and restarts the timer itself.
    mFPSTimer->Init(1.0f, 0, 0, "FPSTimer", 0, nullptr, nullptr, nullptr, nullptr);
    mFPSTimer->mName = "FPSTimer";
    mFPSTimer->Start();

    CheckGameBanner();
    zt_driver_extsetint(zt_driverext_saveallowed, 1);
    zt_driver_extsetint(zt_driverext_preloadhomemenu, 1);
}

HFApp::~HFApp()
{
    // Deleted while the array it is registered in still exists.
    delete mFPSTimer;
    zt_xarray_freedebug(mTimers, kFile, __LINE__);
    // The pointer is cleared only if it still names this object, so a newer application would keep
    // its own.
    if (g_pApp == this)
        g_pApp = nullptr;
    // The error screens go before the font they draw with, which is freed last.
    zt_singleton<HFWiiError>::release();
    if (mErrorFont != nullptr)
        zt_font_free(mErrorFont);
}

// The pointer leads into the application's own string: the caller must not free it or keep it
// beyond the application's life. Null without an application.
char* HFApp::GetLanguage() { return g_pApp != nullptr ? g_pApp->mLanguage.getstrbuffer() : nullptr; }

// ---- Error font ----

void HFApp::InsertBuiltinErrorFont()
{
    // Both files are needed. If either is missing, the present error font is left as it is.
    const HFBuiltinFile* picture = HFBuiltins::Find(kErrorFont);
    const HFBuiltinFile* description = HFBuiltins::Find((std::string("config/Font/") + kErrorFont + ".cfg").c_str());
    if (picture != nullptr && description != nullptr)
        InsertErrorFont(kErrorFont, picture->data, picture->size, description->data, description->size);
}

void HFApp::InsertErrorFont(const char* name, const void* pictureData, int pictureSize, const void* cfgData,
                            int cfgSize)
{
    // Each block is installed as a memory file under the name its loader asks for and uninstalled
    // right after the read, so the next rebuild can install the same names again.
    const std::string cfgPath = std::string("config/Font/") + name + ".cfg";
    FontConfigData data{};
    zt_filememory_directinstall(cfgPath.c_str(), cfgData, cfgSize);
    HFUtils::LoadFontData(&data, cfgPath.c_str());
    zt_filememory_uninstall(cfgPath.c_str());

    zt_filememory_directinstall(name, pictureData, pictureSize);
    zt_tbitmap* picture = zt_bitmap_load(name);
    zt_filememory_uninstall(name);

    // The application owns its error font: a rebuild frees the one it replaces (the screens that
    // borrow it take the handle anew each time they start).
    if (mErrorFont != nullptr)
        zt_font_free(mErrorFont);
    // Cleared at once, so that a picture that fails to load leaves a null font and not a pointer
    // to the freed one.
    mErrorFont = nullptr;
    if (picture == nullptr)
        return;
    // Character sizes are given in 256ths of the picture: a CharSizeX of 16 on a picture 512 wide
    // gives a cell of 16 x 512 / 256 = 32 pixels. Fractions are cut off, so 6.25 becomes 6.
    const float cellX = float(data.CharSizeX * picture->sizex) / 256.0f;
    const float cellY = float(data.CharSizeY * picture->sizey) / 256.0f;
    mErrorFont = zt_font_new(name, picture, nullptr, "", data.StartChar, data.NbChar, int(cellX), int(cellY),
                             data.NbCharX, data.Proportional != 0 ? 1 : 0, float(int(cellX)), float(int(cellY)));
    // The picture is freed here only when no font was made from it; otherwise it stays in use by
    // the font.
    if (mErrorFont == nullptr)
        zt_bitmap_free(picture);
}

void HFApp::SetTitleLocalization()
{
    m_bIsTitleLocalized = false;
    zt_tfield* field = HFUtils::CreateFieldFromFile("config/LocalizationInfo.cfg");
    if (field == nullptr)
        return;
    // For English the key is isTitleLocalized_en, and any value but 0 means localized. Without the
    // file the flag stays false.
    const std::string key = std::string("isTitleLocalized_") + mLanguage.getstrbuffer();
    m_bIsTitleLocalized = HFUtils::GetIntFromField(field, key.c_str(), -1) != 0;
    zt_field_free(field);
}

// ---- Save banner ----

void HFApp::CheckGameBanner()
{
    BannerCommand(zt_driverext_checkbanner);
    BannerErrorCheck();
}

void HFApp::CheckSaveBanner()
{
    // This check reports an error that was already pending; the one after the write reports what
    // the write left.
    BannerErrorCheck();
    BannerCommand(zt_driverext_writebanner);
    BannerErrorCheck();
}

void HFApp::BannerErrorCheck()
{
    // A call makes one report at most. One of these four codes returns before the status is read,
    // so code -4 with status 3 gives only FatalSaveError(-4). With any other code, statuses 2 to 4
    // are reported and the rest pass silently.
    const int code = zt_driver::extgetint(zt_driverext_saveerror);
    if (code == -4 || code == -5 || code == -15 || code == -64) {
        zt_singleton<HFWiiError>::getinstance()->FatalSaveError(code);
        return;
    }
    const int status = zt_driver::extgetint(zt_driverext_savestatus);
    if (status >= 2 && status <= 4)
        zt_singleton<HFWiiError>::getinstance()->NormalSaveError(status);
}

// ---- Mini-games ----

void HFApp::AfterGameInstall()
{
    zt_singleton<HFFont>::create();
    zt_singleton<HFDebug>::create();
    zt_singleton<HFEffectManager>::create();
    zt_singleton<HNInputManager>::create();
}

// EndMiniGame calls this after the mini-game is deleted, so the game's own teardown can still use
// these services.
void HFApp::AfterGameUninstall()
{
    zt_singleton<HFEffectManager>::release();
    zt_singleton<HFFont>::release();
    zt_singleton<HFDebug>::release();
}

void HFApp::LaunchMiniGame()
{
    const int memoryBefore = int(zt_lowmem_getused());
    // Done for every launch and before the load, so the mini-game starts with a freshly built
    // font.
    InsertBuiltinErrorFont();
    HFMiniGame* game = CreateMiniGame();
    if (game == nullptr)
        return;
    game->Load();
    AfterGameLoad();
    game->Install();
    // RunFrame and Render go through g_pMiniGame and not the local pointer, so the loop must not
    // start while it is null.
    if (g_pMiniGame == nullptr)
        return;
    game->Start();
    if (HFScreen* screen = zt_singleton<HFScreenManager>::getinstance()->mCurrentScreen)
        screen->Display();
    RunFrames();
    // RunFrame tests PLUS before the input is updated. Without this extra update, a release seen
    // in the last frame could still be there for the next mini-game's first frame.
    zt_singleton<HFInput>::getinstance()->Update();
    EndMiniGame(game);
    HFUtils::LogMemUsage(memoryBefore, "HFApp LaunchMinigame");
}

void HFApp::EndMiniGame(HFMiniGame* game)
{
    game->Uninstall();
    delete game;
    AfterGameUninstall();
}

// The frame loop goes on while the last frame that ran answered -1. It starts at -1 so that a
// first frame skipped after an error screen does not end the mini-game before it ran.
void HFApp::RunFrames()
{
    for (int result = -1; result == -1;)
        result = RunFrame(result);
}

int HFApp::RunFrame(int previous)
{
    // Tested before the frame's own input update, so this sees the button states of the update
    // before.
    if (zt_singleton<HFInput>::getinstance()->GetButtonState(kButtonPlus) == kReleased)
        HNUtils::SwitchPauseState();
    // Within RunFrames the previous result is -1, so a skipped frame keeps the loop going.
    if (!HNUtils::IsPassedEnoughFramedAfterAnError())
        return previous;
    // Taken before the updates, so that startmanage, endmanage and flush all act on the same
    // level.
    zt_base* base = g_pMiniGame->mBase;
    g_pMiniGame->Update();
    Update();
    base->startmanage();
    HNBalanceBoard::Update();
    if (HNBalanceBoard::GetCurrentBalanceBoardMessage() != BB_MESSAGE_NONE)
        HNBalanceBoard::Render();
    Render();
    base->endmanage();
    // After an error screen the frame is cleared instead of flushed, and -1 keeps the mini-game
    // running.
    if (HFWiiError::mIsComingFromAnError) {
        zt_screen_clear();
        return -1;
    }
    return base->flush();
}

// ---- Frames ----

void HFApp::ForceGameSpeedTimer()
{
    // Lifting the forced value first makes gettimer give the real duration again. Otherwise the
    // second call in a frame would scale twice: 20 ms at speed 0.5 would become 10, then 5.
    zt_sys_forcetimer(0.0f);
    if (mGameSpeed != 1.0f)
        zt_sys_forcetimer(mGameSpeed * float(zt_driver::gettimer()));
}

void HFApp::Update()
{
    HFWiiError::m_fNoControllerTimer = 0.0f;
    // A timer's callback may add or remove timers: the count is read again at each step.
    for (int i = 0; i < zt_xarray_getnbcell(mTimers); i++)
        (*static_cast<HFTimer**>(zt_xarray_getcell(mTimers, i, 0)))->Update();
    zt_singleton<HFSoundManager>::getinstance()->Update();
    // Input devices measure real time; everything after them runs at the game speed.
    zt_sys_forcetimer(0.0f);
    zt_singleton<HFInput>::getinstance()->Update();
    ForceGameSpeedTimer();
    // Comes after the input update, so widgets react to this frame's buttons.
    zt_singleton<HFScreenManager>::getinstance()->UpdateGUIInput();
    zt_singleton<HFEffectManager>::getinstance()->Update();
    if (zt_sys_getdebugmode() == 1)
        CalculateFPS();
    // Applied again so that a speed changed since the first call already holds for Render.
    ForceGameSpeedTimer();
}

void HFApp::CalculateFPS()
{
    mFrameCount++;
    // The count includes the current frame: if the second runs out on the 60th call, mFPS becomes
    // 60 and counting restarts from 0. Until the first second is over, 0 is printed.
    if (mFPSTimer->mTimeLeft <= 0.0f) {
        mFPS = mFrameCount;
        mFrameCount = 0;
        mFPSTimer->Restart();
    }
    zt_singleton<HFDebug>::getinstance()->Print("%d FPS", mFPS);
}

void HFApp::Render()
{
    g_pMiniGame->Render();
    zt_singleton<HFDebug>::getinstance()->Update();
    HFScreenManager* screens = zt_singleton<HFScreenManager>::getinstance();
    // Screens are updated here and not in Update, so their update follows the mini-game's drawing.
    screens->Update();
    screens->Render();
}

// ---- Start-up screens ----

void HFApp::NintendoRecommandations()
{
    zt_driver_extsetint(zt_driverext_homemenuenable, 0);
    HFLaunchScreen* screen = zt_singleton<HFLaunchScreen>::getinstance();
    zt_string resolution;
    screen->LoadBackgrounds(mLanguage, resolution);
    screen->CreateAndStartTimer();
    int skip = 0;
    for (int finished = 0; finished == 0;) {
        zt_singleton<HFInput>::getinstance()->Update();
        // Duration minus time left is the time shown: with 5 s set and 3.4 s left, 1.6 s have
        // passed and a release counts. An earlier release is lost, but once set, skip stays set.
        if (AnySkipButtonReleased() && screen->mTimer->mDuration - screen->mTimer->mTimeLeft > 1.5f)
            skip = 1;
        finished = screen->Update(skip);
    }
    zt_singleton<HFLaunchScreen>::release();
    zt_driver_extsetint(zt_driverext_homemenuenable, 1);
}

void HFApp::DisplayPresentation()
{
    HNPresentationScreen* screen = zt_singleton<HNPresentationScreen>::getinstance();
    screen->LoadBackground();
    screen->CreateAndStartTimer();
    for (;;) {
        HFInput* input = zt_singleton<HFInput>::getinstance();
        input->Update();
        // Worked out anew in each pass, so a release before 1 s has no lasting effect.
        bool done = AnySkipButtonReleased() && screen->mTimer->mDuration - screen->mTimer->mTimeLeft > 1.0f;
        if (input->GetButtonState(kButtonHome) == kPressed)
            zt_driver_extsetint(zt_driverext_homemenuenable, 1);
        if (screen->Update() != 0)
            done = true;
        if (!done)
            continue;
        // Finishing screen 0 moves on to the next one; finishing any later screen ends the loop.
        if (screen->mCurrentScreen != 0)
            break;
        screen->DisplayNextScreen();
    }
    zt_singleton<HNPresentationScreen>::release();
    zt_driver_extsetint(zt_driverext_homemenuenable, 1);
}
