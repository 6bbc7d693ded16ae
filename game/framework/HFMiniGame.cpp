/*
 * Builds up and tears down what one mini-game needs. The constructor starts the engine modules and
 * singletons, and Load reads the configuration first, since it supplies the level name and the
 * data directory. The lists in that directory then feed sprite sets, font pictures, bitmaps and
 * particles into the level base, so the base has to exist before they are read. Update and Render
 * pass each frame on to the entities. Uninstall stops the engine modules, while the base lives on
 * until the destructor frees it.
 */
#include "game/framework/HFMiniGame.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/script/zt_vekclone.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "engine/world/zt_world3d.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFEffectManager.hpp"
#include "game/framework/HFEntity.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFLoadingScreen.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFSubTitle.hpp"

#include <cctype>
#include <string>

HFMiniGame* g_pMiniGame = nullptr;

namespace {
constexpr const char kFile[] = "HFMiniGame.cpp";

void Progress(const char* text)
{
    std::string copy(text);
    zt_sys_launchprogressbar(copy.data());
}

std::string Text(zt_tfield* field, const char* key)
{
    // A null value becomes an empty string, because building a std::string from a null pointer is
    // undefined.
    const char* value = HFUtils::GetStringFromField(field, key);
    return value != nullptr ? value : "";
}

// Calls f on every entity, in the order they were added.
template <class F>
void EachEntity(zt_txarray* entities, F f)
{
    // A cell holds a pointer to the entity, hence the double pointer. The count is read again on
    // each pass, so an entity appended by f is visited too.
    for (int i = 0; i < zt_xarray_getnbcell(entities); i++)
        f(*static_cast<HFEntity**>(zt_xarray_getcell(entities, i, 0)));
}

// The numbered names of a data list ("1" .. count), each between the path and the extension.
template <class F>
void EachListed(zt_tfield* field, const char* countKey, const std::string& path, const std::string& ext, F f)
{
    const int count = HFUtils::GetIntFromField(field, countKey, -1);
    // A count of 2 with path "gfx/" and extension ".tga" reads keys "1" and "2" and calls f with
    // "gfx/", the name and ".tga" joined. Zero or a negative count calls nothing; a key without a
    // value still calls f, with an empty name.
    for (int i = 1; i <= count; i++)
        f(path + Text(field, std::to_string(i).c_str()) + ext);
}

// "levels/home.wld" gives "levels/home_wii.wld": the console's build of the level.
std::string ConsoleLevelName(const std::string& level)
{
    const size_t slash = level.find_last_of("\\/:");
    const std::string directory = slash == std::string::npos ? "" : level.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? level : level.substr(slash + 1);
    // The extension is searched in the file name alone, so a dot in a directory stays: "v1.2/home"
    // gives "v1.2/home_wii.wld".
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return directory + name + "_wii.wld";
}

bool EndsWithPkd(const std::string& path)
{
    // Without this test the unsigned subtraction below would wrap round for a short path, and
    // substr would throw.
    if (path.size() < 4)
        return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return end == ".pkd";
}
} // namespace

HFMiniGame::HFMiniGame(ePlayerConf conf) : mPlayerConf(conf)
{
    g_pMiniGame = this;
    mEntities = zt_xarray_newarraydebug(sizeof(void*), kFile, __LINE__);
    zt_quindral_installeng3d(304);
    zt_keyboard_install();
    zt_driver_settimer();
    zt_sound_init();
    zt_sound_setstreamblocksize(10240);
    zt_sound_setcachesize(8);
    zt_singleton<HFInput>::create();
    zt_singleton<HFSoundManager>::create();
    zt_singleton<HFLoadingScreen>::create();
    zt_singleton<HFScreenManager>::create();
}

// The pause screen owns its title label, so only the screen is deleted here.
HFMiniGame::~HFMiniGame()
{
    // The screen's destructor calls the screen manager to leave its list, so this has to come
    // before that singleton is released.
    delete mPauseScreen;
    mPauseScreen = nullptr;
    mPauseTitle = nullptr;
    zt_xarray_freedebug(mEntities, kFile, __LINE__);
    mEntities = nullptr;
    zt_singleton<HFSubTitle>::getinstance()->DeleteErrorMessages();
    zt_singleton<HFEffectManager>::getinstance()->DeleteAllEffects();
    zt_singleton<HFSoundManager>::getinstance()->FreeSounds();
    // Releasing the screen manager also releases the sprite set manager, so the sets are let go
    // first.
    zt_singleton<HFSpriteSetManager>::getinstance()->ReleaseSpriteSets();
    zt_singleton<HFScreenManager>::release();
    zt_singleton<HFLoadingScreen>::release();
    zt_singleton<HFInput>::release();
    zt_singleton<HFSoundManager>::release();
    zt_singleton<HFCursor>::release();
    // A mini-game constructed before this one is deleted has already put itself here and must not
    // be wiped out.
    if (g_pMiniGame == this)
        g_pMiniGame = nullptr;
    if (mBase != nullptr)
        mBase->free();
    delete mCamera;
}

int HFMiniGame::GetMaterialIndex(const char* name) const
{
    zt_world3d* world = mBase != nullptr ? mBase->getworld3d() : nullptr;
    if (world == nullptr)
        return 0;
    return world->getmaterial3dindex(world->getnamedmaterial3d(name));
}

// ---- Load ----

void HFMiniGame::Load()
{
    ReadConfig();
    if (mLevelFile.getsize() != 0)
        mLevelFile = ConsoleLevelName(mLevelFile.getstrbuffer()).c_str();
    std::string loading = mLoadingBitmap.getstrbuffer();
    // A name ending in .pkd is used as it is. Others get the language: "load" with language "en"
    // becomes "load_en.pkd", or "load_en-US.pkd" when the title is localized.
    if (!EndsWithPkd(loading))
        loading +=
            std::string("_") + g_pApp->mLanguage.getstrbuffer() + (HFApp::m_bIsTitleLocalized ? "-US" : "") + ".pkd";
    mLoadingBitmap = loading.c_str();
    HFLoadingScreen* screen = zt_singleton<HFLoadingScreen>::getinstance();
    screen->LoadBackground(mLoadingBitmap);
    screen->StartLoadingScreen();

    LoadLevel();
    Progress("Loading SpriteSet...");
    // Without a directory, or when the sprite set list stops the load, the rest is skipped: no
    // camera placement, scripts, sounds or shadow sprite, and mCamera stays null. Code that uses
    // mCamera has to allow for that.
    if (mDirectory.getsize() == 0 || !LoadSpriteSets())
        return;
    LoadFonts();
    LoadBitmaps();
    LoadScripts();
    zt_eng3d_setfov(zt_eng3d_degtoang(mFov));
    mBase->setcamerapos(mCameraPosition.x, mCameraPosition.y, mCameraPosition.z);
    mBase->setcameraang(mCameraAngles[0], mCameraAngles[1], mCameraAngles[2]);
    Progress("Loading Sound...");
    const std::string directory = mDirectory.getstrbuffer();
    zt_singleton<HFSoundManager>::getinstance()->LoadSoundsFromFile((directory + "/Sounds.cfg").c_str());
    zt_singleton<HFEffectManager>::getinstance()->LoadParticlesFromFile((directory + "/Particles.cfg").c_str(), mBase);
    // The shadow sprite is looked up among the loaded sprite sets, so this has to come after
    // LoadSpriteSets.
    mShadowManager.Load(mShadowSprite.getstrbuffer());
    mCamera = new HFCamera;
}

void HFMiniGame::ReadConfig()
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(mConfigFile.getstrbuffer());
    const std::string level = Text(field, "LevelFile");
    // An empty value keeps a level name set beforehand; the other strings are overwritten even by
    // an empty one.
    if (!level.empty())
        mLevelFile = level.c_str();
    mScriptFile = Text(field, "ScriptFile").c_str();
    mDirectory = Text(field, "Directory").c_str();
    mFov = HFUtils::GetFloatFromField(field, "Fov", -1);
    mLoadingBitmap = Text(field, "LoadingBitmap").c_str();
    mShadowSprite = Text(field, "ShadowSprite").c_str();
    // Zero leaves the present value, 200 by default; -1 is stored and makes Install skip the
    // saturation script.
    if (const int saturation = HFUtils::GetIntFromField(field, "Saturation", -1))
        mSaturation = saturation;
    mAmbientRed = HFUtils::GetIntFromField(field, "AmbiantRed", -1);
    mAmbientGreen = HFUtils::GetIntFromField(field, "AmbiantGreen", -1);
    mAmbientBlue = HFUtils::GetIntFromField(field, "AmbiantBlue", -1);
    zt_field_free(field);
}

// A level that cannot be loaded is replaced by an empty one, so that the mini-game still runs; a
// level file the disc lacks is reported.
void HFMiniGame::LoadLevel()
{
    const std::string progress = std::string("Loading level \"") + mLevelFile.getstrbuffer() + "\"";
    Progress(progress.c_str());
    if (mLevelFile.getsize() != 0 && zt_file_getsize(mLevelFile.getstrbuffer()) == 0)
        HFUtils::ReportMissingFile(mLevelFile.getstrbuffer());
    zt_filememory_install(mLevelFile.getstrbuffer());
    mBase = zt_base::load(mLevelFile.getstrbuffer());
    zt_filememory_uninstall(mLevelFile.getstrbuffer());
    // The code after LoadLevel uses mBase without a null test, so a failed load has to leave a
    // base here.
    if (mBase == nullptr) {
        mBase = zt_base::newbase();
        mBase->insertworld3d(zt_world3d::createemptyworld3d());
    }
    Progress("Loading Dynamic Light...");
    zt_tbase* record = mBase->getbaseclass();
    for (int i = 0; i < zt_base_getnblight(record); i++)
        zt_light_setactor(zt_base_getindexedlight(record, i));
}

bool HFMiniGame::LoadSpriteSets()
{
    zt_tfield* field =
        HFUtils::CreateFieldFromFile((std::string(mDirectory.getstrbuffer()) + "/SpriteSets.cfg").c_str());
    const char* path = HFUtils::GetStringFromField(field, "SPRITESET_PATH");
    const char* ext = HFUtils::GetStringFromField(field, "SPRITESET_EXT");
    // Only a value that is present and empty stops the load. A null one counts as no path or no
    // extension, and the list is still read.
    const bool emptyKey = (path != nullptr && *path == '\0') || (ext != nullptr && *ext == '\0');
    if (!emptyKey) {
        HFSpriteSetManager* sets = zt_singleton<HFSpriteSetManager>::getinstance();
        EachListed(field, "SPRITESET_COUNT", Text(field, "SPRITESET_PATH"), Text(field, "SPRITESET_EXT"),
                   [&](const std::string& file) { sets->LoadSpriteSet(file.c_str(), mBase->getbaseclass()); });
    }
    zt_field_free(field);
    return !emptyKey;
}

// Only the font pictures go into the level here; the font table builds the fonts on them.
void HFMiniGame::LoadFonts()
{
    Progress("Loading Font...");
    zt_tfield* field = HFUtils::CreateFieldFromFile((std::string(mDirectory.getstrbuffer()) + "/Fonts.cfg").c_str());
    if (HFUtils::GetIntFromField(field, "FONT_COUNT", -1) == 0)
        zt_driver_messagebox("No font defined");
    const std::string bitmapPath = Text(field, "BITMAP_PATH");
    const std::string bitmapExt = Text(field, "BITMAP_EXT");
    const std::string fontPath = Text(field, "FONT_PATH");
    const std::string fontExt = Text(field, "FONT_EXT");
    // Path and extension are left empty because each name serves twice, for the description file
    // and for the picture, and each has its own pair.
    EachListed(field, "FONT_COUNT", "", "", [&](const std::string& name) {
        // A description whose size is not above zero is not opened; the font goes on with a null
        // field.
        zt_tfield* description = zt_file_getsize((fontPath + name + fontExt).c_str()) > 0
                                     ? HFUtils::CreateFieldFromFile((fontPath + name + fontExt).c_str())
                                     : nullptr;
        const int compressed = HFUtils::GetIntFromField(description, "Compressed", -1);
        zt_field_free(description);
        HFUtils::LoadBitmap((bitmapPath + name + bitmapExt).c_str(), mBase->getbaseclass(), compressed);
    });
    zt_field_free(field);
}

void HFMiniGame::LoadBitmaps()
{
    Progress("Loading Bitmap...");
    zt_tfield* field = HFUtils::CreateFieldFromFile((std::string(mDirectory.getstrbuffer()) + "/Bitmaps.cfg").c_str());
    EachListed(field, "BITMAP_COUNT", Text(field, "BITMAP_PATH"), Text(field, "BITMAP_EXT"),
               [&](const std::string& file) { HFUtils::LoadBitmap(file.c_str(), mBase->getbaseclass(), 0); });
    zt_field_free(field);
}

// The compiled scripts are handed to the base, which owns them from then on.
void HFMiniGame::LoadScripts()
{
    Progress("Loading Scripts...");
    int32_t size = 0;
    void* data = nullptr;
    // The script block already in the base is freed and the base's pointer cleared at once, since
    // the early returns below would otherwise leave it pointing at freed memory. Without a usable
    // script file the base therefore ends up with no scripts.
    mBase->getvez(&size, &data);
    zt_mem_deallocdebug(data, kFile, __LINE__);
    mBase->setvez(0, nullptr);
    const int fileSize = mScriptFile.getsize() == 0 ? 0 : zt_file_getsize(mScriptFile.getstrbuffer());
    if (fileSize <= 0)
        return;
    void* script = zt_mem_allocdebug(unsigned(fileSize), kFile, __LINE__);
    int handle = -1;
    zt_file_open(mScriptFile.getstrbuffer(), &handle, 1);
    // A short read is treated like a failed one, so a partly filled block is never handed to the
    // base.
    if (script == nullptr || handle < 0 || zt_file_read(handle, script, fileSize) != fileSize) {
        if (handle >= 0)
            zt_file_close(handle);
        zt_mem_deallocdebug(script, kFile, __LINE__);
        return;
    }
    zt_file_close(handle);
    mBase->setvez(fileSize, script);
}

// ---- Install, start, frames, uninstall ----

void HFMiniGame::Install()
{
    Progress("Install...");
    if (mBase == nullptr)
        return;
    mBase->install();
    g_pApp->AfterGameInstall();
    // The class is looked up once the level is installed. With -1 the test stops before the
    // assignment, so mSaturateClass stays null and Render leaves the effect out.
    if (mSaturation != -1 && (mSaturateClass = zt_vek::getnamedclass("saturate")) != nullptr) {
        mSaturateDisplayLabel = mSaturateClass->getlabeladress("display");
        const int setLevel = mSaturateClass->getlabeladress("setlevel");
        if (setLevel != -1) {
            // The script takes its argument from this push, so each push has to stay ahead of its
            // own execute.
            zt_vek::pushint(mSaturation);
            mSaturateClass->execute(setLevel, 0, 0.0f, nullptr);
            zt_vek::pushfloat(zt_driver_getznearlimit() + 10.0f);
            mSaturateClass->execute(mSaturateClass->getlabeladress("setdepth"), 0, 0.0f, nullptr);
        }
    }
    Progress("Creating HUD...");
}

void HFMiniGame::Start()
{
    Progress("Starting game...");
    zt_singleton<HFLoadingScreen>::getinstance()->FreeBackground();
    if (mBase == nullptr)
        return;
    g_pApp->ChangeSpeed(1.0f);
    EachEntity(mEntities, [](HFEntity* entity) { entity->InitActor(); });
}

void HFMiniGame::Update()
{
    EachEntity(mEntities, [](HFEntity* entity) { entity->Update(); });
}

void HFMiniGame::Render()
{
    // The saturation script runs ahead of the frame's effects and entities, through the label
    // address that Install looked up.
    if (mSaturateClass != nullptr)
        mSaturateClass->execute(mSaturateDisplayLabel, 0, 0.0f, nullptr);
    zt_singleton<HFEffectManager>::getinstance()->Render();
    EachEntity(mEntities, [](HFEntity* entity) { entity->Render(); });
}

// A level that was never installed (its install was skipped) has nothing to undo.
void HFMiniGame::Uninstall()
{
    if (mBase != nullptr && (mBase->getbaseclass()->flag & ZT_BASE_FLAGINSTALLED) != 0)
        mBase->uninstall();
    // These undo the constructor in reverse order, sound, timer, keyboard, then the 3D pipeline,
    // and run even when no level was installed.
    zt_sound_reset();
    zt_driver_resettimer();
    zt_keyboard_uninstall();
    zt_eng3d_uninstall();
}
