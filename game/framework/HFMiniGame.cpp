#include "game/framework/HFMiniGame.hpp"

#include <string>
#include <vector>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/platform/zt_driver.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_quindral.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekclone.hpp"
#include "engine/world/zt_world3d.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFEffectManager.hpp"
#include "game/framework/HFEntity.hpp"
#include "game/framework/HFInput.hpp"
#include "game/framework/HFLoadingScreen.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFSubTitle.hpp"

HFMiniGame* g_pMiniGame = nullptr;

namespace {

constexpr const char kFile[] = "HFMiniGame.cpp";
constexpr int kEng3dFlags = 304;
constexpr int kStreamBlock = 10240;
constexpr int kPlayCache = 8;

void progress(std::string text) { zt_sys_launchprogressbar(text.data()); }

// Runs f on every entity in array order.
template <class F>
void eachentity(zt_txarray* entities, F f)
{
    for (int i = 0; i < zt_xarray_getnbcell(entities); i++)
        f(*static_cast<HFEntity**>(zt_xarray_getcell(entities, i, 0)));
}

// A text key into a string, when present (and, with nonempty, not empty).
void readtext(zt_tfield* field, const char* key, zt_string& to, bool nonempty = false)
{
    const char* value = HFUtils::GetStringFromField(field, key);
    if (value != nullptr && (!nonempty || value[0] != 0))
        to = value;
}

// The directory part of a path with its file name, without extension, and "_wii.wld".
zt_string levelname(zt_string file)
{
    char directory[512] = "", name[512] = "";
    zt_str_getfiledirectory(directory, file.getstrbuffer());
    zt_str_getfilename(name, file.getstrbuffer());
    zt_string level(directory);
    level.append(name);
    level.append("_wii.wld");
    return level;
}

// The list files of the directory: "<PREFIX>_COUNT" names under "1" .. n, each put between a
// path and an extension; an absent file is reported and lists nothing.
struct tlist
{
    zt_tfield* field;
    explicit tlist(const zt_string& directory, const char* name)
    {
        zt_string path(directory);
        path.append(name);
        field = HFUtils::CreateFieldFromFile(path.getstrbuffer());
    }
    ~tlist() { zt_field_free(field); }
    tlist(const tlist&) = delete;
    tlist& operator=(const tlist&) = delete;
    int count(const char* key) const { return HFUtils::GetIntFromField(field, key, -1); }
    const char* text(const char* key) const { return HFUtils::GetStringFromField(field, key); }
    std::string entry(const char* path, int i, const char* extension) const
    {
        const char* name = text(std::to_string(i).c_str());
        return std::string(text(path) != nullptr ? text(path) : "") + (name != nullptr ? name : "") +
               (text(extension) != nullptr ? text(extension) : "");
    }
};

bool presentbutempty(const char* value) { return value != nullptr && value[0] == 0; }

} // namespace

HFMiniGame::HFMiniGame(ePlayerConf conf) : mPlayerConf(conf)
{
    g_pMiniGame = this;
    mEntities = zt_xarray_newarraydebug(sizeof(void*), kFile, __LINE__);
    zt_quindral_installeng3d(kEng3dFlags);
    zt_keyboard_install();
    zt_driver_settimer();
    zt_sound_init();
    zt_sound_setstreamblocksize(kStreamBlock);
    zt_sound_setcachesize(kPlayCache);
    zt_singleton<HFInput>::create();
    zt_singleton<HFSoundManager>::create();
    zt_singleton<HFLoadingScreen>::create();
}

HFMiniGame::~HFMiniGame()
{
    zt_xarray_freedebug(mEntities, kFile, __LINE__);
    if (HFSubTitle* texts = zt_singleton<HFSubTitle>::find())
        texts->DeleteErrorMessages();
    if (HFEffectManager* effects = zt_singleton<HFEffectManager>::find())
        effects->DeleteAllEffects();
    if (HFSoundManager* sounds = zt_singleton<HFSoundManager>::find())
        sounds->FreeSounds();
    if (HFSpriteSetManager* sprites = zt_singleton<HFSpriteSetManager>::find())
        sprites->ReleaseSpriteSets();
    zt_singleton<HFLoadingScreen>::release();
    zt_singleton<HFInput>::release();
    zt_singleton<HFSoundManager>::release();
    zt_singleton<HFCursor>::release();
    if (g_pMiniGame == this)
        g_pMiniGame = nullptr;
    if (mBase != nullptr)
        mBase->free();
    delete mCamera;
}

void HFMiniGame::Load()
{
    ReadConfiguration();
    if (mLevelFile.getsize() != 0)
        mLevelFile = levelname(mLevelFile);
    const int size = mLoadingBitmap.getsize();
    if (size < 4 || zt_str_cmpcase(mLoadingBitmap.getstrbuffer() + size - 4, ".pkd") != 0) {
        mLoadingBitmap.append("_");
        mLoadingBitmap.append(HFApp::GetLanguage());
        if (HFApp::m_bIsTitleLocalized)
            mLoadingBitmap.append("-US");
        mLoadingBitmap.append(".pkd");
    }
    HFLoadingScreen* loading = zt_singleton<HFLoadingScreen>::getinstance();
    loading->LoadBackground(mLoadingBitmap);
    loading->StartLoadingScreen();
    LoadLevel();
    progress("Loading SpriteSet...");
    if (mDirectory.getsize() != 0)
        LoadDirectory();
}

void HFMiniGame::ReadConfiguration()
{
    zt_tfield* field = HFUtils::CreateFieldFromFile(mConfigFile.getstrbuffer());
    readtext(field, "LevelFile", mLevelFile, true);
    readtext(field, "ScriptFile", mScriptFile);
    readtext(field, "Directory", mDirectory);
    mFov = HFUtils::GetFloatFromField(field, "Fov", -1);
    readtext(field, "LoadingBitmap", mLoadingBitmap);
    readtext(field, "ShadowSprite", mShadowSprite);
    if (const int saturation = HFUtils::GetIntFromField(field, "Saturation", -1))
        mSaturation = saturation;
    mAmbientRed = HFUtils::GetIntFromField(field, "AmbiantRed", -1);
    mAmbientGreen = HFUtils::GetIntFromField(field, "AmbiantGreen", -1);
    mAmbientBlue = HFUtils::GetIntFromField(field, "AmbiantBlue", -1);
    zt_field_free(field);
}

// A level that does not load is replaced by an empty level with an empty world.
void HFMiniGame::LoadLevel()
{
    const char* level = mLevelFile.getstrbuffer();
    progress(std::string("Loading level \"") + level + "\"");
    zt_filememory_install(level);
    mBase = zt_base::load(level);
    zt_filememory_uninstall(level);
    if (mBase == nullptr) {
        mBase = zt_base::newbase();
        zt_base_insertworld3d(mBase->getbaseclass(), zt_world3d_createemptyworld3d());
    }
    progress("Loading Dynamic Light...");
    zt_tbase* base = mBase->getbaseclass();
    for (int32_t i = 0; i < zt_base_getnblight(base); i++)
        zt_light_setactor(zt_base_getindexedlight(base, i));
}

void HFMiniGame::LoadDirectory()
{
    zt_tbase* base = mBase->getbaseclass();
    {
        const tlist sets(mDirectory, "/SpriteSets.cfg");
        if (presentbutempty(sets.text("SPRITESET_PATH")) || presentbutempty(sets.text("SPRITESET_EXT")))
            return;
        for (int i = 1; i <= sets.count("SPRITESET_COUNT"); i++)
            zt_singleton<HFSpriteSetManager>::getinstance()->LoadSpriteSet(
                sets.entry("SPRITESET_PATH", i, "SPRITESET_EXT").c_str(), base);
    }
    progress("Loading Font...");
    {
        const tlist fonts(mDirectory, "/Fonts.cfg");
        if (fonts.count("FONT_COUNT") == 0)
            zt_driver_messagebox("No font defined");
        for (int i = 1; i <= fonts.count("FONT_COUNT"); i++) {
            const std::string description = fonts.entry("FONT_PATH", i, "FONT_EXT");
            int compressed = 0;
            if (zt_file_getsize(description.c_str()) != 0) {
                zt_tfield* font = HFUtils::CreateFieldFromFile(description.c_str());
                compressed = HFUtils::GetIntFromField(font, "Compressed", -1);
                zt_field_free(font);
            }
            HFUtils::LoadBitmap(fonts.entry("BITMAP_PATH", i, "BITMAP_EXT").c_str(), base, compressed);
        }
    }
    progress("Loading Bitmap...");
    {
        const tlist pictures(mDirectory, "/Bitmaps.cfg");
        for (int i = 1; i <= pictures.count("BITMAP_COUNT"); i++)
            HFUtils::LoadBitmap(pictures.entry("BITMAP_PATH", i, "BITMAP_EXT").c_str(), base, 0);
    }
    progress("Loading Scripts...");
    LoadScript();
    zt_eng3d_setfov(zt_eng3d_degtoang(mFov));
    mBase->setcamerapos(mCameraPosition.x, mCameraPosition.y, mCameraPosition.z);
    mBase->setcameraang(mCameraAngles[0], mCameraAngles[1], mCameraAngles[2]);
    progress("Loading Sound...");
    zt_string sounds(mDirectory);
    sounds.append("/Sounds.cfg");
    zt_singleton<HFSoundManager>::getinstance()->LoadSoundsFromFile(sounds.getstrbuffer());
    zt_string particles(mDirectory);
    particles.append("/Particles.cfg");
    zt_singleton<HFEffectManager>::getinstance()->LoadParticlesFromFile(particles.getstrbuffer(), mBase);
    mShadowManager.Load(mShadowSprite.getstrbuffer());
    mCamera = new HFCamera;
}

// The base's packed scripts are replaced by the script file's bytes (the base owns them).
void HFMiniGame::LoadScript()
{
    int32_t size = 0;
    void* data = nullptr;
    mBase->getvez(&size, &data);
    zt_mem_deallocdebug(data, kFile, __LINE__);
    mBase->setvez(0, nullptr);
    const char* path = mScriptFile.getstrbuffer();
    const int bytes = mScriptFile.getsize() != 0 ? zt_file_getsize(path) : 0;
    if (bytes <= 0)
        return;
    void* script = zt_mem_allocdebug(static_cast<unsigned int>(bytes), kFile, __LINE__);
    int handle = -1;
    zt_file_open(path, &handle, 1);
    const int read = handle >= 0 ? zt_file_read(handle, script, bytes) : 0;
    if (handle >= 0)
        zt_file_close(handle);
    if (read != bytes) {
        zt_mem_deallocdebug(script, kFile, __LINE__);
        return;
    }
    mBase->setvez(bytes, script);
}

void HFMiniGame::Install()
{
    progress("Install...");
    if (mBase == nullptr)
        return;
    mBase->install();
    g_pApp->AfterGameInstall();
    if (mSaturation != -1)
        SetUpSaturation();
    progress("Creating HUD...");
}

// The level's script class "saturate" draws the saturation: its level and depth are set once.
void HFMiniGame::SetUpSaturation()
{
    mSaturateClass = zt_vek_getnamedclass("saturate");
    if (mSaturateClass == nullptr)
        return;
    mSaturateDisplayLabel = zt_vek_getlabeladress(mSaturateClass, "display");
    const int setlevel = zt_vek_getlabeladress(mSaturateClass, "setlevel");
    if (setlevel < 0)
        return;
    zt_vek_pushint(mSaturation);
    zt_vek_execute(mSaturateClass, setlevel, 0, nullptr, 0.0f);
    zt_vek_pushfloat(zt_driver_getznearlimit() + 10.0f);
    zt_vek_execute(mSaturateClass, zt_vek_getlabeladress(mSaturateClass, "setdepth"), 0, nullptr, 0.0f);
}

void HFMiniGame::Start()
{
    progress("Starting game...");
    zt_singleton<HFLoadingScreen>::getinstance()->FreeBackground();
    if (mBase == nullptr)
        return;
    g_pApp->ChangeSpeed(1.0f);
    eachentity(mEntities, [](HFEntity* entity) { entity->InitActor(); });
}

void HFMiniGame::Update()
{
    eachentity(mEntities, [](HFEntity* entity) { entity->Update(); });
}

void HFMiniGame::Render()
{
    if (mSaturateClass != nullptr && mSaturateDisplayLabel >= 0)
        zt_vek_execute(mSaturateClass, mSaturateDisplayLabel, 0, nullptr, 0.0f);
    zt_singleton<HFEffectManager>::getinstance()->Render();
    eachentity(mEntities, [](HFEntity* entity) { entity->Render(); });
}

void HFMiniGame::Uninstall()
{
    if (mBase != nullptr && zt_base_isinstalled(mBase->getbaseclass()))
        mBase->uninstall();
    zt_sound_reset();
    zt_driver_resettimer();
    zt_keyboard_uninstall();
    zt_eng3d_uninstall();
}

int HFMiniGame::GetMaterialIndex(const char* name) const
{
    zt_tworld3d* world = mBase != nullptr ? zt_base_getworld3d(mBase->getbaseclass()) : nullptr;
    return world != nullptr ? zt_world3d_getmaterial3dindex(world, zt_world3d_getnamedmaterial3d(world, name)) : 0;
}
