// The game's launcher: the script function it binds, its start with the engine installed as the
// game's entry installs it, and its release whatever was made before.
#include "game/frontend/HSGameLauncher.hpp"

#include "engine/bind/zt_pluginbind.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/frontend/zt_tanzelinetest.hpp"
#include "tests/support/zt_vekbuilder.hpp"

#include <string>

namespace {

constexpr const char kGinstall[] = "zt_externplugin_ginstallcb";

// The application with the Vek runtime, in which a script class calls "getlanguage".
class GetLanguageTest : public ZtTanzelineTest
{
protected:
    void SetUp() override
    {
        ZtTanzelineTest::SetUp();
        zt_vek_install();
        zt_vek_createregisters();
        zt_vek_createstacks(256, 256);
    }
    void TearDown() override
    {
        ptr_tvekcontainer.nbclass = 0;
        ptr_tvekcontainer.vekclass = nullptr;
        zt_vek_uninstall();
        ZtTanzelineTest::TearDown();
    }

    // Runs the class once and answers the pointer it ended with.
    int64_t run(zt_tvek* vekclass)
    {
        EXPECT_EQ(zt_vek_execute(vekclass, 0, 0, nullptr, 0.0f), 0);
        return zt_vek_getvariablelresult();
    }
};

// The callback binds "getlanguage" in each class whose bindings the engine installs; the script
// then gets the application's language code, the same text every call, for the console
// language the application was made with.
TEST_F(GetLanguageTest, ScriptsGetTheLanguageCodeOfTheConsoleSetting)
{
    const char* const codes[] = {"fr", "en", "ge", "fr", "sp", "it", "du", "fr", "fr", "fr"};
    zt_plugin_callbackinsert(kGinstall, static_cast<zt_plugin_intfunction>(registerCfunctions_callback));
    for (int language = 0; language < 10; language++) {
        SCOPED_TRACE(language);
        remake(language);
        zt_vekbuilder b;
        b.add("callcfunction const::getlanguage").add("end $a0").build();
        zt_tvek* registry[1] = {b.vekclass};
        ptr_tvekcontainer.vekclass = registry;
        ptr_tvekcontainer.nbclass = 1;
        zt_plugin_ginstall(b.vekclass);
        const int64_t first = run(b.vekclass);
        EXPECT_EQ(run(b.vekclass), first);
        EXPECT_EQ(reinterpret_cast<char*>(first), HFApp::GetLanguage());
        EXPECT_STREQ(reinterpret_cast<char*>(first), codes[language]);
        ptr_tvekcontainer.nbclass = 0;
        ptr_tvekcontainer.vekclass = nullptr;
    }
}

// The engine installed as the game's entry installs it.
class LauncherTest : public ZtDriverTest
{
protected:
    void SetUp() override
    {
        ZtDriverTest::SetUp();
        ASSERT_EQ(zt_quindral_install(zt_quindral_embeddedmode), 1);
    }
    void TearDown() override
    {
        HSTanzeline::release();
        zt_singleton<HFSubTitle>::release();
        zt_quindral_uninstall();
        host_events_clear();
        host_pad_init();
        ZtDriverTest::TearDown();
    }
};

// The start: the game's screen mode, the script hook, the application as g_pApp, and the
// start-up screens shown until the player's A skips each of them.
TEST_F(LauncherTest, InitSetsTheScreenModeTheScriptHookAndTheApplication)
{
    zt_testonretrace() = zt_pulsea;
    HSGameLauncher launcher;
    launcher.Init();
    EXPECT_EQ(ptr_tscreenbase.current.width, 640);
    EXPECT_EQ(ptr_tscreenbase.current.height, 528);
    EXPECT_EQ(ptr_tscreenbase.current.bitpixel, 16);
    zt_tplugincallback* hook = zt_plugin_callbackgetnamedfunction(kGinstall);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->function, reinterpret_cast<void*>(registerCfunctions_callback));
    EXPECT_NE(dynamic_cast<HSTanzeline*>(g_pApp), nullptr);
    EXPECT_FALSE(zt_testframes().empty());
    launcher.Release();
    EXPECT_EQ(g_pApp, nullptr);
    ASSERT_EQ(zt_quindral_install(zt_quindral_embeddedmode), 1);
}

// A Balance Board connected when the game starts turns the board option on; without one the
// option stays off until the player chooses.
TEST_F(LauncherTest, ABoardConnectedAtStartTurnsTheBoardOptionOn)
{
    for (bool board : {false, true}) {
        SCOPED_TRACE(board ? "board" : "no board");
        zt_testonretrace() = zt_pulsea;
        host_pad_getboard().connected = board;
        HSGameLauncher launcher;
        launcher.Init();
        EXPECT_EQ(g_pApp->mUseBalanceBoard, board ? 1 : 0);
        launcher.Release();
        ASSERT_EQ(zt_quindral_install(zt_quindral_embeddedmode), 1);
    }
}

// Release frees what exists of the text table and the application, forgets the callbacks and
// uninstalls the engine, which can then be installed again.
TEST_F(LauncherTest, ReleaseTakesDownWhateverWasMade)
{
    struct releasecase
    {
        const char* name;
        bool application;
        bool texts;
    };
    const releasecase cases[] = {
        {"application and text table", true, true},
        {"no text table", true, false},
        {"nothing made", false, false},
    };
    for (const releasecase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.application)
            HSTanzeline::create();
        if (!c.texts)
            zt_singleton<HFSubTitle>::release();
        zt_plugin_callbackinsert(kGinstall, static_cast<zt_plugin_intfunction>(registerCfunctions_callback));
        HSGameLauncher launcher;
        launcher.Release();
        EXPECT_EQ(g_pApp, nullptr);
        EXPECT_EQ(zt_plugin_callbackgetnamedfunction(kGinstall), nullptr);
        ASSERT_EQ(zt_quindral_install(zt_quindral_embeddedmode), 1);
    }
}

} // namespace
