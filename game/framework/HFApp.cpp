#include "game/framework/HFApp.hpp"

#include <string>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/platform/zt_driver.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/scene3d/zt_material3d.hpp"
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

HFApp* g_pApp = nullptr;

namespace {

constexpr const char kFile[] = "HFApp.cpp";
constexpr const char kErrorFont[] = "GUI_Font_2D";
// Cached texture types 0 to 7: which ones are kept in the texture folder.
constexpr int kCachedTextureMask[8] = {0, 1, 0, 1, 1, 1, 0, 1};
constexpr float kStrapSkipAfter = 1.5f; // seconds before a button skips the strap screen
constexpr float kLogoSkipAfter = 1.0f;
constexpr int kNoMessage = 8; // the Balance Board shows no message
constexpr int kSkipButtons[] = {HFInput::WPAD_A, HFInput::WPAD_B, HFInput::WPAD_1, HFInput::WPAD_2,
                                HFInput::WPAD_PLUS, HFInput::WPAD_MINUS};

// The console language's two-letter code; French for every value without its own table.
const char* languagecode(int language)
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

bool skippressed()
{
    HFInput* input = zt_singleton<HFInput>::getinstance();
    for (int button : kSkipButtons)
        if (input->GetButtonState(button) == HFInput::RELEASED)
            return true;
    return false;
}

// A built-in file installed as a memory file for the load.
template <class F>
auto withmemoryfile(const std::string& name, const void* data, int size, F load)
{
    zt_filememory_directinstall(name.c_str(), data, size);
    auto result = load(name.c_str());
    zt_filememory_uninstall(name.c_str());
    return result;
}

} // namespace

HFApp::HFApp()
{
    g_pApp = this;
    mTimers = zt_xarray_newarraydebug(sizeof(void*), kFile, __LINE__);
    mLanguage = languagecode(zt_driver_extgetint(zt_driverext_language));
    zt_driver_extsetint(zt_driverext_remotecount, 1);
    zt_tlowmemheap* primary = zt_lowmem_getprimaryheap();
    if (auto* mem1 = static_cast<zt_tlowmemheap*>(zt_driver_extgetvoid(zt_driverext_mem1heap)))
        zt_lowmem_setprimaryheap(mem1);
    zt_sys_setdebugmode(0);
    zt_profile_disable();
    zt_material3d::setcachedtexturedirectory("textures");
    for (int type = 0; type < 8; type++)
        zt_material3d::setcachedtexturedirectorymask(type, kCachedTextureMask[type]);
    zt_sys_initrandom(zt_driver_getfasttimer());
    zt_singleton<HFSubTitle>::create();
    InsertBuiltinErrorFont();
    zt_sys_initrandom(zt_driver_getfasttimer());
    zt_lowmem_setprimaryheap(primary);
    zt_singleton<HFWiiError>::create()->LoadAnimatedIcon();
    zt_eng3d_setbackgroundcolor(0, 0, 0);
    SetTitleLocalization();
    mFPSTimer = new HFTimer;
    mFPSTimer->Init(1.0f, 0, 0, "FPSTimer", 0, nullptr, nullptr, nullptr, nullptr);
    mFPSTimer->mName = "FPSTimer";
    mFPSTimer->Start();
    CheckGameBanner();
    zt_driver_extsetint(zt_driverext_saveallowed, 1);
    zt_driver_extsetint(zt_driverext_preloadhomemenu, 1);
}

HFApp::~HFApp()
{
    delete mFPSTimer;
    zt_xarray_freedebug(mTimers, kFile, __LINE__);
    zt_font_free(mErrorFont);
    if (g_pApp == this)
        g_pApp = nullptr;
    zt_singleton<HFWiiError>::release();
}

char* HFApp::GetLanguage() { return g_pApp != nullptr ? g_pApp->mLanguage.getstrbuffer() : nullptr; }

void HFApp::InsertBuiltinErrorFont()
{
    const HFBuiltinFile* picture = HFBuiltins::Find(kErrorFont);
    const HFBuiltinFile* description = HFBuiltins::Find((std::string("config/Font/") + kErrorFont + ".cfg").c_str());
    if (picture != nullptr && description != nullptr)
        InsertErrorFont(kErrorFont, picture->data, picture->size, description->data, description->size);
}

void HFApp::InsertErrorFont(const char* name, const void* pictureData, int pictureSize, const void* cfgData,
                            int cfgSize)
{
    FontConfigData data = {};
    withmemoryfile(std::string("config/Font/") + name + ".cfg", cfgData, cfgSize,
                   [&](const char* path) { return HFUtils::LoadFontData(&data, path); });
    zt_tbitmap* picture = withmemoryfile(name, pictureData, pictureSize, zt_bitmap_load);
    zt_font_free(mErrorFont);
    mErrorFont = nullptr;
    if (picture == nullptr)
        return;
    const int width = int(float(data.CharSizeX * zt_bitmap_getsizex(picture)) / 256.0f);
    const int height = int(float(data.CharSizeY * zt_bitmap_getsizey(picture)) / 256.0f);
    mErrorFont = zt_font_new(name, picture, nullptr, "", data.StartChar, data.NbChar, width, height, data.NbCharX,
                             data.Proportional != 0 ? 1 : 0, float(width), float(height));
    if (mErrorFont == nullptr)
        zt_bitmap_free(picture);
}

void HFApp::SetTitleLocalization()
{
    zt_tfield* field = HFUtils::CreateFieldFromFile("config/LocalizationInfo.cfg");
    const std::string key = std::string("isTitleLocalized_") + mLanguage.getstrbuffer();
    m_bIsTitleLocalized = HFUtils::GetIntFromField(field, key.c_str(), -1) != 0;
    zt_field_free(field);
}

void HFApp::AfterGameInstall()
{
    zt_singleton<HFFont>::create();
    zt_singleton<HFDebug>::create();
    zt_singleton<HFEffectManager>::create();
    zt_singleton<HNInputManager>::create();
}

void HFApp::AfterGameUninstall()
{
    zt_singleton<HFEffectManager>::release();
    zt_singleton<HFFont>::release();
    zt_singleton<HFDebug>::release();
}

void HFApp::LaunchMiniGame()
{
    const int used = int(zt_lowmem_getused());
    InsertBuiltinErrorFont();
    CreateMiniGame();
    HFMiniGame* game = g_pMiniGame;
    if (game == nullptr)
        return;
    game->Load();
    AfterGameLoad();
    game->Install();
    if (g_pMiniGame == nullptr)
        return;
    game->Start();
    if (HFScreen* screen = zt_singleton<HFScreenManager>::getinstance()->mCurrentScreen)
        screen->Display();
    RunMiniGameFrames();
    zt_singleton<HFInput>::getinstance()->Update();
    game->Uninstall();
    delete game;
    AfterGameUninstall();
    HFUtils::LogMemUsage(used, "HFApp LaunchMinigame");
}

// Frames until the level quits; a frame skipped after a console error keeps the result of the
// last frame that ran, which starts at -1 so that a skipped first frame does not end the game.
int HFApp::RunMiniGameFrames()
{
    int result = -1;
    while (result == -1) {
        if (zt_singleton<HFInput>::getinstance()->GetButtonState(HFInput::WPAD_PLUS) == HFInput::RELEASED)
            HNUtils::SwitchPauseState();
        if (!HNUtils::IsPassedEnoughFramedAfterAnError())
            continue;
        zt_base* base = g_pMiniGame->mBase;
        g_pMiniGame->Update();
        Update();
        base->startmanage();
        HNBalanceBoard::Update();
        if (HNBalanceBoard::GetCurrentBalanceBoardMessage() != kNoMessage)
            HNBalanceBoard::Render();
        Render();
        base->endmanage();
        if (HFWiiError::mIsComingFromAnError) {
            zt_screen_clear();
            result = -1;
        } else {
            result = base->flush();
        }
    }
    return result;
}

// The engine's frame duration becomes the real one times the game speed; a product of 0
// forces nothing, so the real duration stays.
void HFApp::ForceGameSpeed()
{
    zt_sys_forcetimer(0.0f);
    if (mGameSpeed != 1.0f)
        zt_sys_forcetimer(mGameSpeed * float(zt_driver_gettimer()));
}

void HFApp::Update()
{
    HFWiiError::m_fNoControllerTimer = 0.0f;
    for (int i = 0; i < zt_xarray_getnbcell(mTimers); i++)
        (*static_cast<HFTimer**>(zt_xarray_getcell(mTimers, i, 0)))->Update();
    zt_singleton<HFSoundManager>::getinstance()->Update();
    zt_sys_forcetimer(0.0f);
    zt_singleton<HFInput>::getinstance()->Update();
    if (mGameSpeed != 1.0f)
        zt_sys_forcetimer(mGameSpeed * float(zt_driver_gettimer()));
    zt_singleton<HFScreenManager>::getinstance()->UpdateGUIInput();
    zt_singleton<HFEffectManager>::getinstance()->Update();
    if (zt_sys_getdebugmode() == 1)
        CalculateFPS();
    ForceGameSpeed();
}

void HFApp::CalculateFPS()
{
    mFrameCount++;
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
    screens->Update();
    screens->Render();
}

void HFApp::CheckGameBanner()
{
    HFSubTitle* texts = zt_singleton<HFSubTitle>::getinstance();
    zt_driver_extsetvoid(zt_driverext_bannertitle, texts->GetUnicodeFromID("TAMBRELO"));
    zt_driver_extsetvoid(zt_driverext_bannersubtitle, texts->GetUnicodeFromID("MORVASTE"));
    zt_driver_extsetint(zt_driverext_bannericons, 4);
    zt_driver_extrun(zt_driverext_checkbanner);
    BannerErrorCheck();
}

void HFApp::CheckSaveBanner()
{
    BannerErrorCheck();
    HFSubTitle* texts = zt_singleton<HFSubTitle>::getinstance();
    zt_driver_extsetvoid(zt_driverext_bannertitle, texts->GetUnicodeFromID("TAMBRELO"));
    zt_driver_extsetvoid(zt_driverext_bannersubtitle, texts->GetUnicodeFromID("MORVASTE"));
    zt_driver_extsetint(zt_driverext_bannericons, 4);
    zt_driver_extrun(zt_driverext_writebanner);
    BannerErrorCheck();
}

// Corrupt, ECC-critical, authentication and unidentified memory errors are fatal; a memory
// error, no free blocks and no free files have their screens.
void HFApp::BannerErrorCheck()
{
    HFWiiError* errors = zt_singleton<HFWiiError>::getinstance();
    const int code = zt_driver_extgetint(zt_driverext_saveerror);
    if (code == -4 || code == -5 || code == -15 || code == -64) {
        errors->FatalSaveError(code);
        return;
    }
    const int status = zt_driver_extgetint(zt_driverext_savestatus);
    if (status == 2 || status == 3 || status == 4)
        errors->NormalSaveError(status);
}

void HFApp::NintendoRecommandations()
{
    zt_driver_extsetint(zt_driverext_homemenuenable, 0);
    HFLaunchScreen* screen = zt_singleton<HFLaunchScreen>::getinstance();
    zt_string resolution("640x480");
    screen->LoadBackgrounds(mLanguage, resolution);
    screen->CreateAndStartTimer();
    int skip = 0;
    do {
        zt_singleton<HFInput>::getinstance()->Update();
        const HFTimer* timer = screen->mTimer;
        if (skippressed() && timer != nullptr && timer->mDuration - timer->mTimeLeft > kStrapSkipAfter)
            skip = 1;
    } while (screen->Update(skip) == 0);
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
        bool done = skippressed() && screen->mTimer->mElapsed > kLogoSkipAfter;
        if (input->GetButtonState(HFInput::WPAD_HOME) == HFInput::PRESSED)
            zt_driver_extsetint(zt_driverext_homemenuenable, 1);
        done = screen->Update() != 0 || done;
        if (!done)
            continue;
        if (screen->mCurrentScreen != 0)
            break;
        screen->DisplayNextScreen();
    }
    zt_singleton<HNPresentationScreen>::release();
    zt_driver_extsetint(zt_driverext_homemenuenable, 1);
}
