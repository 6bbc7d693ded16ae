// The main menu: the saved profiles read as it loads, the page flow of its buttons, the game
// state chosen on the board page, and the name keyboard's typing and D-pad focus.
#include "game/frontend/HSMainMenu.hpp"

#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "tests/framework/zt_fonttest.hpp"
#include "tests/frontend/zt_frontendtest.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string key(const std::string& name, const std::string& value)
{
    return "\"" + name + "\", \"" + value + "\", \"\"\n";
}

// UTF-16 little-endian lines without byte-order mark, as the key list file holds them.
std::string utf16(const std::string& text)
{
    std::string bytes;
    for (char c : text)
        bytes += std::string{c, '\0'};
    return bytes;
}

std::u16string nameof(const unsigned short* text)
{
    std::u16string name;
    for (int i = 0; text != nullptr && text[i] != 0; i++)
        name += char16_t(text[i]);
    return name;
}

// A keyboard of 26 + 26 letters, 7 a row, names of up to 8 characters.
void writekeyboard(const zt_testfolder& disc)
{
    std::filesystem::create_directories(disc.path() + "/config/keyboard");
    std::string config;
    for (auto [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"POS_X", "20"},           {"POS_Y", "80"},           {"H_SPACE", "30"},
             {"V_SPACE", "25"},         {"TEXT_FIELD_MAXCHAR", "8"}, {"NB_KEY_ON_LINE", "7"},
             {"FONT_NAME", "MenuFont"}, {"BUTTON_WIDTH", "24"},    {"BUTTON_HEIGHT", "20"},
             {"KEY_LIST_FILE", "config/keyboard/keys.txt"},          {"BUTTON_DELETE_POSX", "20"},
             {"BUTTON_DELETE_POSY", "55"}, {"BUTTON_DELETE_WIDTH", "200"}, {"BUTTON_DELETE_HEIGHT", "20"},
             {"BUTTON_MAJ_POSX", "170"}, {"BUTTON_MAJ_POSY", "155"}, {"BUTTON_MAJ_WIDTH", "54"},
             {"BUTTON_MAJ_HEIGHT", "20"}, {"BUTTON_SPACE_POSX", "20"}, {"BUTTON_SPACE_POSY", "185"},
             {"BUTTON_SPACE_WIDTH", "144"}, {"BUTTON_SPACE_HEIGHT", "20"}, {"BUTTON_VALID_POSX", "170"},
             {"BUTTON_VALID_POSY", "185"}, {"BUTTON_VALID_WIDTH", "54"}, {"BUTTON_VALID_HEIGHT", "20"},
             {"TEXT_FIELD_POSX", "60"}, {"TEXT_FIELD_POSY", "40"}, {"TEXT_FIELD_WIDTH", "120"},
             {"TEXT_FIELD_HEIGHT", "20"}, {"TEXT_FIELD_FONT_WIDTH", "8"}, {"TEXT_FIELD_FONT_HEIGHT", "10"}})
        config += key(name, value);
    disc.write("config/keyboard/keyboard_FR.cfg", config);
    disc.write("config/keyboard/keys.txt",
               utf16("abcdefghijklmnopqrstuvwxyz\nABCDEFGHIJKLMNOPQRSTUVWXYZ\n"));
}

// The sprites of the menu's buttons and keys, each a corner of one texture: a button whose
// sprite is missing gets no label.
void loadmenusprites(const zt_testfolder& disc)
{
    const std::vector<std::string> names = {
        "BtnMenu",           "BtnMenuFocus",      "BtnMenuPress",         "BtnMenuDisabled",  "BtnMenuSmall",
        "BtnMenuSmallFocus", "BtnMenuSmallPress", "BtnMenuSmallDisabled", "returnArrowLeft",  "returnArrowLeftOver",
        "btnkeyDelete",      "btnkeyDeleteOver",  "btnkeyDeleteDown",     "btnkeyMaj",        "btnkeyMajOver",
        "btnkeyMajDown",     "btnkeySpace",       "btnkeySpaceOver",      "btnkeySpaceDown",  "btnKeyLarge",
        "btnKeyLargeOver",   "btnKeyLargeDown",   "BButton"};
    zt_loadspriteset(disc, "menu.cfg", names, "0,0,16,16");
}

class MainMenuTest : public ZtFontTest
{
protected:
    void SetUp() override
    {
        ZtFontTest::SetUp();
        zt_startgameapp(app, disc);
        HFFont::create()->InsertFont("MenuFont");
        writekeyboard(disc);
        zt_loadfrontendsprites(disc);
        loadmenusprites(disc);
        zt_sys_forcetimer(16.0f);
        makemenu();
    }
    void TearDown() override
    {
        zt_endminigame(menu);
        zt_endgameapp();
        ZtFontTest::TearDown();
    }
    void makemenu()
    {
        menu = new HSMainMenu(HFMiniGame::PLAYERCONF_SINGLE);
        menu->mBase = zt_base::newbase();
    }
    static HSProfileManager* profiles() { return zt_singleton<HSProfileManager>::getinstance(); }
    HFButton* button(const char* page, const char* name) const
    {
        HFScreen* screen = HFScreenManager::getinstance()->GetScreen(page);
        return screen != nullptr ? dynamic_cast<HFButton*>(screen->GetWidgetByName(zt_string(name))) : nullptr;
    }
    // An A press on a button, as its page's callback gets it, with the page shown and waiting.
    void press(const char* page, const char* name, HFEventType event = HFEVENT_PRESSED,
               HFInput::eButtons pressed = HFInput::WPAD_A)
    {
        HFButton* target = button(page, name);
        ASSERT_NE(target, nullptr) << page << " " << name;
        menu->mMenuState = MENUSTATE_LOOP;
        target->mCallBack(target, event, pressed, target->mCallBackData);
    }
    // The keyboard page shown, through its first frame.
    void openkeyboard()
    {
        menu->SetStartingScreen(zt_string("Keyboard"));
        menu->Update();
    }
    std::u16string typed() const { return nameof(menu->mKeyboard->mName); }
    bool validshown() { return button("Keyboard", "valid")->IsVisible() != 0; }

    HSMainMenu* menu = nullptr;
};

// A second run of the game reads the save as its menu loads: the player of slot 0 keeps her name
// and best score, and the save written back at once holds the same bytes.
TEST_F(MainMenuTest, ASecondRunLoadsTheSavedProfilesAndKeepsTheirBestScores)
{
    profiles()->GetProfile(0)->SetName("Odile");
    profiles()->GetProfile(0)->mBestScores[LEVEL_RHYTHM_1] = 86.04f;
    profiles()->SaveAllProfiles();
    const std::string saved = disc.read("nand/QURN.sav");
    ASSERT_FALSE(saved.empty());

    zt_singleton<HSProfileManager>::release();
    HSProfileManager::create();
    menu->Load();
    EXPECT_EQ(std::string(profiles()->GetProfile(0)->GetName().getstrbuffer()), "Odile");
    EXPECT_EQ(profiles()->GetProfile(0)->GetBestScore(LEVEL_RHYTHM_1), 86.04f);
    EXPECT_TRUE(menu->mSlots[0].used);
    EXPECT_FALSE(menu->mSlots[1].used);
    EXPECT_FALSE(menu->mSlots[2].used);
    EXPECT_EQ(disc.read("nand/QURN.sav"), saved);

    // The pages show the saved player: a slot on Load, and "LOADGAME" on Main.
    menu->CreateGUIScreen();
    EXPECT_EQ(nameof(button("Load", "SLOT0")->GetText()), u"Odile");
    EXPECT_EQ(nameof(button("SlotSelect", "SLOT0")->GetText()), u"Odile");
    EXPECT_TRUE(button("Load", "SLOT0")->IsVisible());
    EXPECT_FALSE(button("Load", "SLOT1")->IsVisible());
    EXPECT_TRUE(button("Main", "LOADGAME")->IsVisible());
}

// Each button leads to its page; a used slot asks first. Only an A press acts.
TEST_F(MainMenuTest, ButtonsLeadToTheirPages)
{
    struct flowcase
    {
        const char* name;
        const char* page;
        const char* button;
        bool slotUsed; // slot 1 holds a player
        HFEventType event;
        HFInput::eButtons pressed;
        const char* next; // "Invalid": nothing happens
    };
    const flowcase cases[] = {
        {"free slot", "SlotSelect", "SLOT1", false, HFEVENT_PRESSED, HFInput::WPAD_A, "Keyboard"},
        {"used slot", "SlotSelect", "SLOT1", true, HFEVENT_PRESSED, HFInput::WPAD_A, "Confirmation"},
        {"D-pad focus", "SlotSelect", "SLOT1", false, HFEVENT_PRESSED, HFInput::eButtons(95), "Keyboard"},
        {"load game", "Main", "LOADGAME", false, HFEVENT_PRESSED, HFInput::WPAD_A, "Load"},
        {"new game", "Main", "NEW_GAME", false, HFEVENT_PRESSED, HFInput::WPAD_A, "SlotSelect"},
        {"options", "Main", "OPTIONS_", false, HFEVENT_PRESSED, HFInput::WPAD_A, "Option"},
        {"no", "Confirmation", "CONFIM_NO", false, HFEVENT_PRESSED, HFInput::WPAD_A, "SlotSelect"},
        {"back", "Option", "BACK_BTN", false, HFEVENT_PRESSED, HFInput::WPAD_A, "Main"},
        {"loaded slot", "Load", "SLOT1", true, HFEVENT_PRESSED, HFInput::WPAD_A, "BalanceBoard"},
        {"board back", "BalanceBoard", "BACK_BTN", false, HFEVENT_PRESSED, HFInput::WPAD_A, "Main"},
        {"released", "SlotSelect", "SLOT1", false, HFEVENT_RELEASED, HFInput::WPAD_A, "Invalid"},
        {"entered", "Main", "NEW_GAME", false, HFEVENT_ENTER, HFInput::WPAD_A, "Invalid"},
        {"B", "Main", "NEW_GAME", false, HFEVENT_PRESSED, HFInput::WPAD_B, "Invalid"},
    };
    for (const flowcase& c : cases) {
        SCOPED_TRACE(c.name);
        zt_endminigame(menu);
        makemenu();
        profiles()->GetProfile(1)->SetName(c.slotUsed ? "Odette" : "?");
        menu->mSlots[1].used = c.slotUsed;
        menu->CreateGUIScreen();
        menu->mNextScreen = "Invalid";
        press(c.page, c.button, c.event, c.pressed);
        EXPECT_STREQ(menu->mNextScreen.getstrbuffer(), c.next);
    }
}

// Choosing a free slot takes it for the new player before her name is typed: it becomes the
// played profile, shows on Load, and "LOADGAME" appears on Main.
TEST_F(MainMenuTest, ChoosingAFreeSlotTakesIt)
{
    menu->CreateGUIScreen();
    EXPECT_FALSE(button("Main", "LOADGAME")->IsVisible());
    EXPECT_FALSE(button("Load", "SLOT2")->IsVisible());
    press("SlotSelect", "SLOT2");
    EXPECT_EQ(HSMainMenu::CHOOSENPROFIL, 2);
    EXPECT_TRUE(menu->mSlots[2].used);
    EXPECT_EQ(profiles()->GetCurrentProfile(), profiles()->GetProfile(2));
    EXPECT_STREQ(profiles()->GetCurrentProfile()->mSlotName.getstrbuffer(), "SLOT2");
    EXPECT_TRUE(button("Load", "SLOT2")->IsVisible());
    EXPECT_TRUE(button("Main", "LOADGAME")->IsEnabled());
}

// "CONFIM_YES" makes the chosen slot's player new and saves at once.
TEST_F(MainMenuTest, ConfirmingResetsAndSavesTheSlot)
{
    profiles()->GetProfile(1)->SetName("Odette");
    profiles()->GetProfile(1)->mChapter = 5;
    menu->mSlots[1].used = true;
    menu->CreateGUIScreen();
    press("SlotSelect", "SLOT1");
    press("Confirmation", "CONFIM_YES");
    EXPECT_STREQ(menu->mNextScreen.getstrbuffer(), "Keyboard");
    HSProfile* reset = profiles()->GetProfile(1);
    EXPECT_EQ(profiles()->GetCurrentProfile(), reset);
    EXPECT_STREQ(reset->GetName().getstrbuffer(), "?");
    EXPECT_NE(reset->mChapter, 5);
    EXPECT_STREQ(reset->mSlotName.getstrbuffer(), "SLOT1");
    EXPECT_EQ(disc.read("nand/QURN.sav").size() > 0, true);
    EXPECT_FALSE(validshown());
}

// The board page sets the board option and leaves for the citation page on a new game, for the
// world map on a loaded one.
TEST_F(MainMenuTest, TheBoardPageChoosesTheBoardAndTheNextGameState)
{
    struct boardcase
    {
        const char* button;
        bool newGame;
        unsigned char board;
        GameState next;
    };
    const boardcase cases[] = {
        {"BalanceBoardActive", true, 1, GAMESTATE_CITATION},
        {"BalanceBoardInactive", true, 0, GAMESTATE_CITATION},
        {"BalanceBoardActive", false, 1, GAMESTATE_WORLD_MAP},
        {"BalanceBoardInactive", false, 0, GAMESTATE_WORLD_MAP},
    };
    for (const boardcase& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.newGame ? " new" : " loaded"));
        zt_endminigame(menu);
        makemenu();
        menu->CreateGUIScreen();
        menu->mNewGame = c.newGame;
        HSTanzeline::getinstance()->mUseBalanceBoard = 1 - c.board;
        press("BalanceBoard", c.button);
        EXPECT_EQ(HSTanzeline::getinstance()->mUseBalanceBoard, c.board);
        EXPECT_EQ(menu->mNextGameState, c.next);
        EXPECT_STREQ(menu->mNextScreen.getstrbuffer(), "LeaveMenu");
        menu->ExitToMiniGame();
        EXPECT_EQ(HSTanzeline::getinstance()->mGameState, c.next);
    }
}

// The first letter comes from the capitals, and the keys then show small letters; an empty name
// brings the capitals back; spaces alone never show the valid key; the name stops at the
// configured length, and at 127 characters whatever the configuration says.
TEST_F(MainMenuTest, TypingANameOnTheKeyboard)
{
    struct typingcase
    {
        const char* name;
        std::vector<const char*> keys;
        int maxLength; // 0: as configured
        std::u16string typed;
        int capitals;
        bool valid;
    };
    const std::vector<const char*> nine(9, "keyb_1");
    const std::vector<const char*> many(130, "keyb_2");
    const typingcase cases[] = {
        {"first letter", {"keyb_0"}, 0, u"A", 0, true},
        {"then small", {"keyb_14", "keyb_3", "keyb_8", "keyb_11", "keyb_4"}, 0, u"Odile", 0, true},
        {"only character deleted", {"keyb_0", "back"}, 0, u"", 1, false},
        {"delete on empty", {"back"}, 0, u"", 1, false},
        {"spaces", {"space", "space"}, 0, u"  ", 1, false},
        {"spaces then a letter", {"space", "space", "keyb_2"}, 0, u"  C", 1, true},
        {"shift first", {"shift", "keyb_0"}, 0, u"a", 0, true},
        {"shift back", {"keyb_0", "shift", "keyb_1"}, 0, u"AB", 1, true},
        {"ninth letter ignored", nine, 0, u"Bbbbbbbb", 0, true},
        {"typed line", many, 300, u"C" + std::u16string(126, u'c'), 0, true},
    };
    for (const typingcase& c : cases) {
        SCOPED_TRACE(c.name);
        zt_endminigame(menu);
        makemenu();
        menu->CreateGUIScreen();
        openkeyboard();
        if (c.maxLength != 0)
            menu->mKeyboard->mMaxLength = c.maxLength;
        for (const char* key : c.keys)
            press("Keyboard", key);
        EXPECT_EQ(typed(), c.typed);
        EXPECT_EQ(menu->mKeyboard->mLength, int(c.typed.size()));
        EXPECT_EQ(menu->mKeyboard->mCapitals, c.capitals);
        EXPECT_EQ(validshown(), c.valid);
        EXPECT_EQ(nameof(button("Keyboard", "keyb_0")->GetText()), c.capitals ? u"A" : u"a");
    }
}

// The valid key names the chosen player, shows her name on her slot buttons, saves, and moves
// on to the board page.
TEST_F(MainMenuTest, TheValidKeyNamesTheChosenPlayer)
{
    menu->CreateGUIScreen();
    press("SlotSelect", "SLOT1");
    openkeyboard();
    press("Keyboard", "valid");
    EXPECT_STREQ(profiles()->GetProfile(1)->GetName().getstrbuffer(), "?");
    for (const char* key : {"keyb_14", "keyb_3", "keyb_4", "keyb_19", "keyb_19", "keyb_4"})
        press("Keyboard", key);
    press("Keyboard", "valid");
    EXPECT_STREQ(profiles()->GetProfile(1)->GetName().getstrbuffer(), "Odette");
    EXPECT_EQ(nameof(button("SlotSelect", "SLOT1")->GetText()), u"Odette");
    EXPECT_EQ(nameof(button("Load", "SLOT1")->GetText()), u"Odette");
    EXPECT_STREQ(menu->mNextScreen.getstrbuffer(), "BalanceBoard");
    EXPECT_NE(disc.read("nand/QURN.sav").find("Odette"), std::string::npos);
}

// The D-pad walks the six rows of the keyboard: the delete key, four letter rows (the last with
// shift) and space with valid. A disabled key keeps the focus where it was.
TEST_F(MainMenuTest, TheDPadMovesTheFocusOverTheKeys)
{
    menu->CreateGUIScreen();
    openkeyboard();
    ASSERT_EQ(menu->mFocusGrid.size(), 6u);
    EXPECT_EQ(menu->mFocusedButton, button("Keyboard", "keyb_0"));
    struct movecase
    {
        const char* name;
        std::vector<NextFocusButtonDirection> moves;
        bool typeFirst; // the valid key shown
        const char* focused;
    };
    const movecase cases[] = {
        {"right", {FOCUS_RIGHT, FOCUS_RIGHT}, false, "keyb_2"},
        {"left at the row's start", {FOCUS_LEFT}, false, "keyb_0"},
        {"up to delete", {FOCUS_RIGHT, FOCUS_RIGHT, FOCUS_RIGHT, FOCUS_UP}, false, "back"},
        {"up at the top", {FOCUS_UP, FOCUS_UP}, false, "back"},
        {"down from delete", {FOCUS_UP, FOCUS_DOWN}, false, "keyb_6"},
        {"down keeps the column", {FOCUS_RIGHT, FOCUS_DOWN, FOCUS_DOWN}, false, "keyb_15"},
        {"right at the row's end", {FOCUS_UP, FOCUS_DOWN, FOCUS_RIGHT}, false, "keyb_6"},
        {"down to space", {FOCUS_DOWN, FOCUS_DOWN, FOCUS_DOWN, FOCUS_DOWN}, false, "space"},
        {"down at the bottom", {FOCUS_DOWN, FOCUS_DOWN, FOCUS_DOWN, FOCUS_DOWN, FOCUS_DOWN}, false, "space"},
        {"valid hidden", {FOCUS_DOWN, FOCUS_DOWN, FOCUS_DOWN, FOCUS_DOWN, FOCUS_RIGHT}, false, "space"},
        {"valid shown", {FOCUS_DOWN, FOCUS_DOWN, FOCUS_DOWN, FOCUS_DOWN, FOCUS_RIGHT}, true, "valid"},
        {"shift to valid",
         {FOCUS_DOWN, FOCUS_DOWN, FOCUS_DOWN, FOCUS_RIGHT, FOCUS_RIGHT, FOCUS_RIGHT, FOCUS_RIGHT, FOCUS_RIGHT,
          FOCUS_DOWN},
         true, "valid"},
        {"last letter row to shift",
         {FOCUS_DOWN, FOCUS_DOWN, FOCUS_DOWN, FOCUS_RIGHT, FOCUS_RIGHT, FOCUS_RIGHT, FOCUS_RIGHT, FOCUS_RIGHT},
         false, "shift"},
    };
    for (const movecase& c : cases) {
        SCOPED_TRACE(c.name);
        menu->ReplaceInitPositionFocusButton();
        menu->SetButtonValidateState(c.typeFirst);
        for (NextFocusButtonDirection move : c.moves)
            menu->SetNextFocusButton(move);
        EXPECT_EQ(menu->mFocusedButton, button("Keyboard", c.focused));
    }
}

// Grids of other shapes: a move never picks an entry past the end of its row or a row past the
// grid; an unknown direction moves nothing and says so.
TEST(FocusGridTest, MovesStayInsideTheirRows)
{
    // The unknown direction is reported through the platform.
    zt_quindral_connect();
    const FocusGrid grid = {{{nullptr, 7}}, {{nullptr, 1}, {nullptr, 1}, {nullptr, 1}}, {{nullptr, 2}}};
    struct gridcase
    {
        const char* name;
        VectorInt2d from;
        int savedRow;
        int direction;
        VectorInt2d to;
    };
    const gridcase cases[] = {
        {"down into a short row", {0, 0}, 0, FOCUS_DOWN, {2, 1}},
        {"right at a short row's end", {2, 1}, 1, FOCUS_RIGHT, {2, 1}},
        {"down into a narrow row", {2, 1}, 1, FOCUS_DOWN, {0, 2}},
        {"down past the grid", {0, 2}, 2, FOCUS_DOWN, {0, 2}},
        {"up from a narrow row", {0, 2}, 2, FOCUS_UP, {1, 1}},
        {"unknown direction", {1, 1}, 1, 7, {1, 1}},
    };
    for (const gridcase& c : cases) {
        SCOPED_TRACE(c.name);
        const VectorInt2d to = MoveFocusPosition(grid, c.from, c.savedRow, c.direction);
        EXPECT_EQ(to.x, c.to.x);
        EXPECT_EQ(to.y, c.to.y);
    }
}

// A key list line of more than 256 characters gives 256 keys; the next line is the capitals.
TEST_F(MainMenuTest, KeyListsStopAt256KeysASet)
{
    disc.write("long.txt", utf16(std::string(300, 'x') + "\nXY\n"));
    int handle = -1;
    zt_file_open("long.txt", &handle, 1);
    ASSERT_GE(handle, 0);
    KeyboardStruct keyboard;
    keyboard.ReadKeyList(handle, zt_file_getsize("long.txt"));
    zt_file_close(handle);
    EXPECT_EQ(keyboard.mKeyCounts[0], 256);
    EXPECT_EQ(keyboard.mKeyCounts[1], 2);
    EXPECT_EQ(nameof(keyboard.KeyText(0, 255)), u"x");
    EXPECT_EQ(nameof(keyboard.KeyText(1, 1)), u"Y");
}

} // namespace
