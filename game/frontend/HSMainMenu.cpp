/*
 * Builds the main menu's pages in code and moves the player through them, from the title by way of
 * the slots, the name entry and the board question to a mini-game. CreateGUIScreen makes the
 * pages; their buttons carry the name of a next page, and the static callbacks get the menu back
 * as their data pointer and pass such a name to the exit effect. Update does the per-frame work of
 * the page on show. The slot, confirmation and keyboard pages share the chosen slot and the typed
 * name, so a slot has to be picked before a name is validated.
 */
#include "game/frontend/HSMainMenu.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/level/zt_base.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HNFadeEffect.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/framework/HNWiimoteMouse.hpp"
#include "game/frontend/HSBalanceBoardTroubleshooting.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"

// Indexed by Page, so the order must follow that enum. The same strings name the screens and serve
// as the buttons' next pages, which is why the callbacks compare against them.
const char* const HSMainMenu::PAGENAME[PAGE_COUNT] = {"TitleScreen", "Main",         "SlotSelect",   "Load",
                                                      "Credit",      "Option",       "Keyboard",     "Confirmation",
                                                      "BalanceBoard", "Troubleshoot"};

namespace {

const Color kWhite(255, 255, 255, 255);
// Sizes are in GUI units, in which the backgrounds cover 256 by 256 and 128 is the middle. A block
// 96 wide that is centred therefore starts at 128 - 48 = 80.
constexpr float kBlockWidth = 96.0f;
constexpr float kBlockHeight = 26.4f;
constexpr float kBlockGap = 12.0f;
// A text this much narrower than the block fits its button.
constexpr float kTextMargin = 8.0f;
constexpr float kWideTextPadding = 16.0f;
constexpr float kTitleY = 28.0f;
constexpr float kTitleWidth = 200.0f;
constexpr float kPromptY = 230.0f;
constexpr float kBlinkCycle = 2.0f; // seconds: one fading out, one fading in
// Width of a keyboard row in the focus grid. The delete key takes all 7 alone, and the space (5)
// and valid (2) keys of the last row add up to 7 as well.
constexpr int kColumnsPerRow = 7;
constexpr int kLastKeyRowWidth = 2;
constexpr const char kKeyboardConfig[] = "./config/keyboard/keyboard_FR.cfg";
constexpr const char kClickSound[] = "btn_valid";
constexpr const char kNoText[] = "_DEFAULT";
const zt_vector2d kButtonFontSize{11.2f, 12.6f};
const zt_vector2d kKeyFontSize{16.0f, 20.0f};

const char* const kSmallSprites[4] = {"BtnMenuSmall", "BtnMenuSmallFocus", "BtnMenuSmallPress",
                                      "BtnMenuSmallDisabled"};
const char* const kDeleteSprites[4] = {"btnkeyDelete", "btnkeyDeleteOver", "btnkeyDeleteDown", "btnkeyDeleteOver"};
const char* const kShiftSprites[4] = {"btnkeyMaj", "btnkeyMajOver", "btnkeyMajDown", "btnkeyMajOver"};
const char* const kSpaceSprites[4] = {"btnkeySpace", "btnkeySpaceOver", "btnkeySpaceDown", "btnkeySpaceOver"};
const char* const kValidSprites[4] = {"btnKeyLarge", "btnKeyLargeOver", "btnKeyLargeDown", "btnKeyLargeOver"};

float nearlimit() { return zt_driver::getznearlimit(); }
HSTanzeline* application() { return HSTanzeline::getinstance(); }
HSProfileManager* profiles() { return zt_singleton<HSProfileManager>::getinstance(); }
HFScreenManager* screens() { return HFScreenManager::getinstance(); }
float field(zt_tfield* f, const char* key) { return HFUtils::GetFloatFromField(f, key, -1); }
zt_vector2d fieldpair(zt_tfield* f, const char* x, const char* y) { return {field(f, x), field(f, y)}; }
// Returns a copy, so the text no longer depends on the field, and turns a null into an empty
// string, which std::string could not be built from otherwise.
std::string fieldtext(zt_tfield* f, const char* key)
{
    const char* text = HFUtils::GetStringFromField(f, key);
    return text != nullptr ? text : "";
}
zt_string slotname(int slot) { return zt_string(("SLOT" + std::to_string(slot)).c_str()); }
// The slot of a "SLOT<n>" button; -1 for any other name.
int slotof(const char* name)
{
    // The whole name has to match: "SLOT2" gives 2, while "SLOT3", "SLOT10" and "BACK_BTN" give
    // -1. The length test comes first so that text[4] exists when it is read. The digit range is
    // written out here and has to follow kSlotCount if that changes.
    const std::string text(name);
    if (text.size() != 5 || text.compare(0, 4, "SLOT") != 0 || text[4] < '0' || text[4] > '2')
        return -1;
    return text[4] - '0';
}

// A press of A, by the pointer or on the D-pad focus, on a widget: what every page acts on.
bool apress(HFWidget* widget, HFEventType event, int button)
{
    // The pointer's presses are accepted with WPAD_A; DoCallBackOfFocusButton calls the callbacks
    // itself and passes kFocusButton. Other events and buttons are ignored by the callbacks that
    // ask here.
    return widget != nullptr && event == HFEVENT_PRESSED &&
           (button == HFInput::WPAD_A || button == HSMainMenu::kFocusButton);
}

// The language part of the title's files: the code, and "-US" on a localized title.
std::string titlesuffix()
{
    // The code "FR" gives "FR", or "FR-US" on a localized title. Both the sprite set's path and
    // the title background's sprite name are built from this, so the two stay in step.
    std::string suffix = HFApp::GetLanguage();
    if (HFApp::m_bIsTitleLocalized)
        suffix += "-US";
    return suffix;
}

HFButtonDesc buttondesc(const char* name, const char* textID, const char* const sprites[4], zt_vector2d position,
                        zt_vector2d size)
{
    // The depth of near limit + 11 lies between the page labels at + 10 and the backgrounds at +
    // 21. SetTroubleshootPage overrides it for its hint.
    HFButtonDesc desc = HNUtils::ButtonDesc(name, textID, "ButtonFont", kButtonFontSize, sprites);
    desc.mPosition = {position.x, position.y, nearlimit() + 11.0f};
    desc.mSize = size;
    desc.mAlignment = TEXT_CENTER;
    return desc;
}

zt_vector2d smallsize()
{
    return {HNUtils::GetLqdSizeFromRealWidth(110.0f), HNUtils::GetLqdSizeFromRealHeight(50.0f)};
}

// Visibility and enabling change together because SetNextFocusButton tests IsEnabled: a button
// hidden here is also refused by the D-pad focus. Null is accepted, so callers can pass the result
// of ButtonOf untested.
void showbutton(HFWidget* button, bool shown)
{
    if (button == nullptr)
        return;
    button->SetVisible(shown ? 1 : 0);
    button->SetEnabled(shown ? 1 : 0);
}

// Alpha of the title prompt t seconds into its blink cycle.
int blinkalpha(float t)
{
    // Falls from 1 to 0 in the first second and climbs back in the second one. At t = 0.2 the
    // factor is 0.8 and the alpha 204; at t = 1.2 it is 0.2 and 51. The clamp keeps the alpha
    // within 0 to 255 for a t outside the cycle.
    float factor = t <= 1.0f ? 1.0f - t : t - 1.0f;
    HFUtils::Clamp(factor, 0.0f, 1.0f);
    return HNUtils::Round(255.0f * factor);
}

} // namespace

// ---- Life ----

HSMainMenu::HSMainMenu(HFMiniGame::ePlayerConf conf) : HSMiniGameBase(conf)
{
    // Static, since the callbacks use it without a menu pointer, so it would otherwise still hold
    // the slot chosen in an earlier menu.
    CHOOSENPROFIL = 0;
    // Taken before the keyboard is allocated; the destructor hands this figure to LogMemUsage
    // after its own frees.
    gStartMem = int(zt_lowmem::getused());
    mKeyboard = new KeyboardStruct;
    HNInputDevice* mouse = HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE);
    if (dynamic_cast<HNWiimoteMouse*>(mouse) != nullptr)
        mouse->AddListener(mButtonEventListener);
}

HSMainMenu::~HSMainMenu()
{
    // The listener calls back into this menu through mOwner, so it has to be taken off the device
    // before the menu is gone.
    if (HNInputDevice* mouse = HNInputManager::getinstance()->FindDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE))
        mouse->RemoveListener(mButtonEventListener);
    delete mKeyboard;
    // The texts given to the slot buttons, owned by the menu until here. They are freed with
    // delete[], so whatever is added to mKeptTexts must be an array made with new[].
    for (unsigned short* text : mKeptTexts)
        delete[] text;
    // Made by OnButtonCallBack when the board check is opened, and ended with the menu so that
    // channel 3 goes back to the board driver.
    zt_singleton<HSBalanceBoardTroubleshooting>::release();
    HFUtils::LogMemUsage(gStartMem, "Main Menu");
}

void HSMainMenu::Load()
{
    HFMiniGame::Load();
    LoadProfilesFromMemoryCard();
    profiles()->SaveAllProfiles();
    zt_sys::launchprogressbar(const_cast<char*>("Title background..."));
    LoadTitleSpriteSet();
}

// Copies into mSlots which slots hold a player. ChooseSlot reads these flags to decide between the
// keyboard and the confirmation page, and OnButtonCallBack reads them to show the load button.
void HSMainMenu::LoadProfilesFromMemoryCard()
{
    profiles()->LoadAllProfiles();
    for (int slot = 0; slot < kSlotCount; slot++)
        mSlots[slot].used = profiles()->IsProfileCreated(slot);
}

void HSMainMenu::LoadTitleSpriteSet()
{
    const std::string path = "config/SpriteSets/title_" + titlesuffix() + ".cfg";
    HFSpriteSetManager::getinstance()->LoadSpriteSet(path.c_str(), mBase != nullptr ? mBase->getbaseclass() : nullptr);
}

void HSMainMenu::Start()
{
    HFSoundManager::getinstance()->PlaySound("music_menu", 1, 0, 1.0f, 1, nullptr, 0.0f);
    // On the title page the pointer stays hidden, as A works there without aiming; OnButtonEvent
    // shows it when the title is left. A menu opened after the title has been passed has it from
    // the start.
    SetCursorVisible(application()->mTitlePassed);
    HFMiniGame::Start();
}

void HSMainMenu::CreateGUIScreen()
{
    HSMiniGameBase::CreateGUIScreen();
    // Set before the pages are made, because SetMainPage, SetSlotPage and SetConfirmationPage
    // place their buttons with these values. The left edge comes to 80 and the top to 128 - 13.2 =
    // 114.8.
    mBlockHeight = kBlockHeight;
    mBlockWidth = kBlockWidth;
    mBlockLeft = 128.0f - kBlockWidth / 2.0f;
    mBlockTop = 128.0f - kBlockHeight / 2.0f;
    SetTitleScreenPage();
    SetBalanceBoardPage();
    SetMainPage();
    SetKeyboardPage();
    SetSlotPage(PAGE_LOAD, OnButtonLaunchGameCallBack);
    SetSlotPage(PAGE_SLOTSELECT, OnButtonCallBack);
    SetConfirmationPage();
    SetOptionPage();
    SetTroubleshootPage();
    // The title is shown once per run of the application: Update sets mTitlePassed on the title
    // page, and a later menu opens on the main page.
    SetStartingScreen(zt_string(PAGENAME[application()->mTitlePassed ? PAGE_MAIN : PAGE_TITLESCREEN]));
    // Looks up the first letter key, so the keyboard page must already be built.
    ReplaceInitPositionFocusButton();
}

void HSMainMenu::Update()
{
    HSMiniGameBase::Update();
    HSMenuBase::Update();
    // The pages are told apart by comparing the manager's current screen with the pointers kept by
    // NewPage. The null test keeps a missing screen from matching a page that was not made.
    HFScreen* current = screens()->mCurrentScreen;
    if (current != nullptr && current == mPages[PAGE_KEYBOARD]) {
        UpdateKeyboardPage();
    } else if (current != nullptr && current == mPages[PAGE_TITLESCREEN]) {
        application()->mTitlePassed = true;
        // The blinking waits for the loop state, so it does not write alphas while the page is
        // entering or leaving.
        if (mMenuState == MENUSTATE_LOOP)
            BlinkTitle();
    } else if (current != nullptr && current == mPages[PAGE_TROUBLESHOOT]) {
        HSBalanceBoardTroubleshooting::Update();
    } else {
        // Arms the keyboard's setup again while another page is shown. The slot and confirmation
        // pages, from which the keyboard is reached, both come through here, so each new visit
        // starts with the flag set.
        mKeyboardNeedsSetup = true;
    }
    // B is handled here because the B picture on the page is a hint without a callback. Stop ends
    // the board check and gives the pointer and the music back.
    if (mCurrentScreen == PAGENAME[PAGE_TROUBLESHOOT] && HNUtils::GetBButtonState() == HFInput::RELEASED) {
        SetNextScreenAfterExitingEffect(zt_string(PAGENAME[PAGE_OPTION]));
        HSBalanceBoardTroubleshooting::Stop();
    }
}

void HSMainMenu::BlinkTitle()
{
    // The timer counts milliseconds, the blink time seconds. Once 2 seconds are reached the time
    // restarts at zero and the frame is drawn with alpha 255, the value blinkalpha gives at zero,
    // so the cycle closes without a jump.
    mTitleBlinkTime += float(zt_driver::gettimer()) / 1000.0f;
    int alpha = 255;
    if (mTitleBlinkTime < kBlinkCycle)
        alpha = blinkalpha(mTitleBlinkTime);
    else
        mTitleBlinkTime = 0.0f;
    HFScreen* page = mPages[PAGE_TITLESCREEN];
    if (auto* picture = dynamic_cast<HFImage*>(page->GetWidgetByName(zt_string("AButton"))))
        picture->SetColor(Color(255, 255, 255, alpha));
    if (auto* label = dynamic_cast<HFLabel*>(page->GetWidgetByName(zt_string("Press"))))
        label->SetAlpha(alpha);
}

void HSMainMenu::Render()
{
    if (screens()->mCurrentScreen != nullptr && screens()->mCurrentScreen == mPages[PAGE_TROUBLESHOOT])
        HSBalanceBoardTroubleshooting::Render();
}

void HSMainMenu::ExitToMiniGame()
{
    // Leaves the menu running when the next state lies beyond GAMESTATE_CREDITS.
    // OnBalanceBoardCallBack stores the citation or the world map in it before it asks to leave.
    if (mNextGameState > GAMESTATE_CREDITS)
        return;
    application()->SetMiniGame(mNextGameState, SESSIONTYPE_NONE, -1);
    // A menu that was never loaded has no level to quit.
    if (mBase != nullptr)
        mBase->setflagquit(0);
}

// Lets A pass the title page wherever the remote points. The page test matters because the
// listener hears the same button on the other pages, where the widgets' own callbacks deal with
// it.
void HSMainMenu::OnButtonEvent(const HNMouseInterface::MouseButtonEvent& event)
{
    if (event.mButton != HFInput::WPAD_A || event.mState != HFInput::PRESSED)
        return;
    if (mCurrentScreen != PAGENAME[PAGE_TITLESCREEN])
        return;
    SetNextScreenAfterExitingEffect(zt_string(PAGENAME[PAGE_MAIN]));
    SetCursorVisible(true);
}

void HSMainMenu::ButtonEventListener::OnEvent(const HNInputDevice::InputEvent& event)
{
    // The device sends its events through one base type; the cast picks out the button events, and
    // the others are dropped.
    if (auto* button = dynamic_cast<const HNMouseInterface::MouseButtonEvent*>(&event))
        mOwner->OnButtonEvent(*button);
}

// ---- Buttons ----

HFButton* HSMainMenu::ButtonOf(Page page, const zt_string& name) const
{
    // Null when the page has not been made. The cast also gives null for a widget that is not a
    // button, so callers have to test the result or hand it to a function that does.
    if (mPages[page] == nullptr)
        return nullptr;
    return dynamic_cast<HFButton*>(mPages[page]->GetWidgetByName(name));
}

// Changes the text but not the button's width; ResizeAllSelectionAndSaveButtons catches up later.
// The text is not freed here, so the caller keeps it, as ValidateName does in mKeptTexts.
void HSMainMenu::ChangeButtonText(unsigned short* text, zt_string page, zt_string widget)
{
    HFScreen* screen = screens()->GetScreen(page);
    auto* button = screen != nullptr ? dynamic_cast<HFButton*>(screen->GetWidgetByName(widget)) : nullptr;
    if (button != nullptr)
        button->SetText(text);
}

// Shared by the buttons of the main, slot selection, confirmation and option pages and by the back
// arrow of the load page. It does the extra work that the button's name or next page calls for and
// then starts the change of page. The answer is 1 whether or not the press was used.
int HSMainMenu::OnButtonCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* pressed = dynamic_cast<HFButton*>(widget);
    if (!apress(widget, event, button) || pressed == nullptr)
        return 1;
    auto* menu = static_cast<HSMainMenu*>(data);
    // The keyboard is prepared before it appears: the text field is centred and the valid key
    // hidden until something has been typed. The page name is passed explicitly because the
    // current screen is still the one being left.
    if (pressed->mNextPage == PAGENAME[PAGE_KEYBOARD]) {
        menu->CenterTextLabelProfil(zt_string(PAGENAME[PAGE_KEYBOARD]));
        menu->SetButtonValidateState(false);
    }
    if (pressed->mName == "startTestBB") {
        // Start is static and does not make the object, so the singleton is created first; its
        // constructor clears the board data and takes the connect callback of channel 3.
        zt_singleton<HSBalanceBoardTroubleshooting>::getinstance();
        HSBalanceBoardTroubleshooting::Start();
    }
    if (slotof(pressed->GetName()) >= 0)
        menu->ChooseSlot(pressed);
    // Runs after ChooseSlot, so a slot taken by this very press already counts and the main page
    // offers loading from now on.
    for (const Slot& slot : menu->mSlots)
        if (slot.used)
            showbutton(menu->ButtonOf(PAGE_MAIN, zt_string("LOADGAME")), true);
    if (pressed->mName == "CONFIM_YES") {
        // CHOOSENPROFIL was set by ChooseSlot when the used slot was pressed, which is what led to
        // the confirmation page.
        menu->DeleteAndInitializeProfil(CHOOSENPROFIL);
        menu->SetButtonValidateState(false);
    }
    // The next page is read only now because ChooseSlot may just have redirected the button from
    // the keyboard to the confirmation.
    menu->SetNextScreenAfterExitingEffect(pressed->mNextPage);
    menu->ResizeAllSelectionAndSaveButtons();
    return 1;
}

// A free slot is taken at once; a used one asks first. Either way it becomes the played one.
void HSMainMenu::ChooseSlot(HFButton* button)
{
    // Empties the name left from an earlier entry. Length and characters are cleared together, as
    // ValidateName copies mLength + 1 units from the array.
    mKeyboard->mLength = 0;
    std::fill(std::begin(mKeyboard->mName), std::end(mKeyboard->mName), 0);
    const int slot = slotof(button->GetName());
    // The redirect stays on the button. A free slot keeps leading to the keyboard for this press,
    // but it is marked used here, so pressing it a second time asks for confirmation.
    if (mSlots[slot].used)
        button->SetNextPage(zt_string(PAGENAME[PAGE_CONFIRMATION]));
    else
        mSlots[slot].used = true;
    CHOOSENPROFIL = slot;
    // The slot has to be made current first, since the next line names whichever profile is
    // current.
    profiles()->SetCurrentProfile(slot);
    profiles()->GetCurrentProfile()->SetSlotName(slotname(slot));
    showbutton(ButtonOf(PAGE_LOAD, slotname(slot)), true);
}

int HSMainMenu::OnButtonLaunchGameCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    if (!apress(widget, event, button))
        return 1;
    auto* menu = static_cast<HSMainMenu*>(data);
    // Takes the slot from the button's name, makes it current and goes on to the board question.
    // With mNewGame false, OnBalanceBoardCallBack leads to the world map rather than the citation
    // page.
    const int slot = slotof(widget->GetName());
    if (slot >= 0)
        profiles()->SetCurrentProfile(slot);
    menu->mNewGame = false;
    menu->SetNextScreenAfterExitingEffect(zt_string(PAGENAME[PAGE_BALANCEBOARD]));
    return 1;
}

int HSMainMenu::OnBalanceBoardCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    if (!apress(widget, event, button))
        return 1;
    auto* menu = static_cast<HSMainMenu*>(data);
    const zt_string name(widget->GetName());
    // Another name here means the back arrow, which follows its own next page and leaves the board
    // option unchanged.
    if (name != "BalanceBoardActive" && name != "BalanceBoardInactive") {
        if (auto* back = dynamic_cast<HFButton*>(widget))
            menu->SetNextScreenAfterExitingEffect(back->mNextPage);
        menu->ResizeAllSelectionAndSaveButtons();
        return 1;
    }
    application()->mUseBalanceBoard = name == "BalanceBoardActive" ? 1 : 0;
    // The old walkthrough is dropped and a new one made, so nothing of a previously played career
    // is carried over. That has to happen before UpdateAccessibleLevels, which fills the new
    // object from the current profile.
    zt_singleton<HSWalkthroughManager>::release();
    HSWalkthroughManager* walkthrough = HSWalkthroughManager::create();
    // A new career starts on the citation page; a loaded one sees what its record opens.
    if (menu->mNewGame) {
        menu->mNextGameState = GAMESTATE_CITATION;
    } else {
        walkthrough->UpdateAccessibleLevels(profiles()->GetCurrentProfile());
        menu->mNextGameState = GAMESTATE_WORLD_MAP;
    }
    menu->LeaveForMiniGame();
    return 1;
}

void HSMainMenu::DeleteAndInitializeProfil(int slot)
{
    // Accepts 0 to kSlotCount - 1. Any other number is reported and leaves the profiles untouched.
    if (slot < 0 || slot >= kSlotCount) {
        zt_driver::messagebox(const_cast<char*>("Invalid id number in deleteandinit savegame "));
        return;
    }
    // From the delete until SetProfile the manager still holds the old pointer, so nothing may
    // read this slot in between.
    delete profiles()->GetProfile(slot);
    profiles()->SetProfile(new HSProfile, slot);
    profiles()->SetCurrentProfile(slot);
    profiles()->GetCurrentProfile()->SetSlotName(slotname(slot));
    // Written at once, so the erased player is gone from the save even if no new name is entered.
    profiles()->SaveAllProfiles();
}

void HSMainMenu::SetButtonProfileTextAndResize(HFButton* button, int slot)
{
    HSProfile* profile = profiles()->GetProfile(slot);
    if (button == nullptr || profile == nullptr)
        return;
    // The converted text is a new array. It goes into mKeptTexts, because the menu has to free it
    // when it ends.
    unsigned short* text = HNUtils::StringToUnicode(profile->GetName());
    mKeptTexts.push_back(text);
    button->SetText(text);
    ResizeButton(button, text);
}

// Widens a button whose text is too long for the block and recentres it; otherwise restores the
// block width and the first position. The limit is 96 - 8 = 88: a text 100 wide gives a button of
// 116 starting at 128 - 58 = 70, while one of 88 or less keeps 96. SetWidth comes first because
// Resize and MoveTo use the new width. Without a font the text counts as 0 wide.
void HSMainMenu::ResizeButton(HFButton* button, const unsigned short* text)
{
    if (button == nullptr)
        return;
    const char* font = button->GetFontName();
    const float width = font != nullptr ? HFFont::getinstance()->GetUnicodeTextPixelSize(zt_string(font), text) : 0.0f;
    if (width > mBlockWidth - kTextMargin) {
        button->SetWidth(width + kWideTextPadding);
        button->Resize({button->GetWidth(), button->GetHeight()});
        button->MoveTo(128.0f - button->GetWidth() / 2.0f, button->GetY());
    } else {
        button->SetWidth(mBlockWidth);
        button->Resize({button->GetWidth(), button->GetHeight()});
        button->MoveTo(button->mInitialPosition);
    }
}

// Covers both slot pages, since a name shows on each of them. ValidateName changes the texts
// without touching the widths, and the page-changing callbacks call this to bring them into line.
void HSMainMenu::ResizeAllSelectionAndSaveButtons()
{
    for (Page page : {PAGE_LOAD, PAGE_SLOTSELECT})
        for (int slot = 0; slot < kSlotCount; slot++)
            if (HFButton* button = ButtonOf(page, slotname(slot)))
                ResizeButton(button, button->GetText());
}

// ---- Pages ----

HFScreen* HSMainMenu::NewPage(Page page)
{
    mPages[page] = HNUtils::NewScreen(PAGENAME[page]);
    return mPages[page];
}

void HSMainMenu::SetBackground(HFScreen* page, const char* sprite)
{
    // The depth of + 21 puts the picture behind the buttons and labels, which sit at + 10 and +
    // 11.
    HNUtils::AddImage(page, sprite, sprite, {0.0f, 0.0f, nearlimit() + 21.0f}, {256.0f, 256.0f});
}

HFLabel* HSMainMenu::AddTitle(HFScreen* page, const char* name, const char* textID, float width)
{
    HFLabelDesc desc = HNUtils::LabelDesc(name, textID, "TitleFont", {16.0f, 18.0f}, 1);
    desc.mWrap = 1;
    desc.mSize = {width, 1.0f};
    HFLabel* title = HNUtils::NewLabel(desc);
    // Centres the wrapping box, not the text itself: a width of 200 starts at 28, one of 220 at
    // 18.
    title->MoveTo(128.0f - width / 2.0f, kTitleY);
    page->AddWidget(title);
    return title;
}

HFButton* HSMainMenu::AddButton(HFScreen* page, HFButtonDesc& desc, HFWidgetCallBack callback)
{
    auto* button = new HFButton;
    button->Create(&desc);
    if (HFLabel* label = button->GetLabelWidget())
        label->mHasShadow = 0;
    // The menu goes along as the data pointer, which the callbacks cast back to HSMainMenu, so a
    // callback given here must expect that type. Null makes a button that does nothing, as the B
    // hint needs.
    if (callback != nullptr)
        button->SetWidgetCallBack(callback, this);
    page->AddWidget(button);
    return button;
}

HFButton* HSMainMenu::AddBackButton(HFScreen* page, HFWidgetCallBack callback)
{
    const char* const sprites[4] = {"returnArrowLeft", "returnArrowLeftOver", "returnArrowLeftOver",
                                    "returnArrowLeft"};
    const float side = 1.5f * HNUtils::GetLqdSizeFromRealWidth(62.0f);
    HFButtonDesc desc = buttondesc("BACK_BTN", kNoText, sprites, {50.0f, 203.0f}, {side, side});
    desc.mFontName = "MenuFont";
    desc.mNextPage = PAGENAME[PAGE_MAIN];
    return AddButton(page, desc, callback);
}

// Adds one effect for entering and one for leaving, each tied to the page by its name. The title
// page is built without them.
void HSMainMenu::AddFadeEffects(HFScreen* page)
{
    for (int phase : {MENUSTATE_ENTER, MENUSTATE_EXIT}) {
        InitFadeEffectStruct init;
        init.mPhase = phase;
        init.mStartDelay = 0.0f;
        init.mDuration = 0.25f;
        init.mStagger = 0.1f;
        init.mEqualDurations = true;
        init.mExtra = 1;
        init.mWidgetSelection = MENUEFFECT_BUTTONSLABELSFULLSCREENIMAGES;
        init.mName = page->GetName();
        AddEffectToMenu(new HNFadeEffect(page, init));
    }
}

void HSMainMenu::SetTitleScreenPage()
{
    HFScreen* page = NewPage(PAGE_TITLESCREEN);
    SetBackground(page, ("titleScreen_" + titlesuffix()).c_str());
    HFLabelDesc labelDesc;
    labelDesc.mName = "press";
    labelDesc.mTextID = "PRESS___";
    labelDesc.mFontName = "MenuFont";
    labelDesc.mFontSize = {14.0f, 16.0f};
    labelDesc.mColor = kWhite;
    labelDesc.mAlignment = 1;
    labelDesc.mPosition.z = nearlimit() + 10.0f;
    auto* label = new HFLabel;
    label->Create(&labelDesc);
    HFImageDesc imageDesc;
    imageDesc.mName = "AButton";
    imageDesc.mSpriteName = "AButton";
    imageDesc.mSize = {13.3f, 16.15f};
    imageDesc.mColor = kWhite;
    imageDesc.mPosition.z = nearlimit() + 10.0f;
    auto* picture = new HFImage;
    picture->Create(&imageDesc);
    // Label and picture are centred as one group: their widths are added and what remains of 256
    // is split in two. Both must be created first, because the widths come from the finished
    // widgets.
    const float labelX = (256.0f - (label->GetWidth() + picture->GetWidth())) / 2.0f;
    label->MoveTo(labelX, kPromptY);
    picture->MoveTo(labelX + label->GetWidth() + picture->GetWidth() / 2.0f, kPromptY);
    page->AddWidget(label);
    page->AddWidget(picture);
}

void HSMainMenu::SetMainPage()
{
    HFScreen* page = NewPage(PAGE_MAIN);
    SetBackground(page, "TanzelleBack_4:3");
    const char* const ids[] = {"LOADGAME", "NEW_GAME", "OPTIONS_"};
    const Page next[] = {PAGE_LOAD, PAGE_SLOTSELECT, PAGE_OPTION};
    for (int row = 0; row < 3; row++) {
        // The middle row is at 114.8 - 12 = 102.8 and a step is 26.4 + 12 = 38.4, which puts the
        // three rows at 64.4, 102.8 and 141.2.
        const float y = mBlockTop - kBlockGap + float(row - 1) * (mBlockHeight + kBlockGap);
        HFButtonDesc desc = buttondesc(ids[row], ids[row], HNUtils::kMenuButtonSprites,
                                       {100.0f + mBlockLeft - 48.0f, y}, {mBlockWidth, mBlockHeight});
        desc.mNextPage = PAGENAME[next[row]];
        HFButton* button = AddButton(page, desc, OnButtonCallBack);
        // Loading is offered only when there is a profile. OnButtonCallBack shows the button
        // later, once a slot has been taken.
        if (row == 0)
            showbutton(button, profiles()->IsThereAProfile());
    }
    AddFadeEffects(page);
}

// The three slot buttons: on SlotSelect each leads to the keyboard; on Load only the slots that
// hold a player are shown, and each starts it.
void HSMainMenu::SetSlotPage(Page which, HFWidgetCallBack callback)
{
    HFScreen* page = NewPage(which);
    SetBackground(page, "genericMenuBG");
    AddTitle(page, "Game", "CHOSEPRO", kTitleWidth);
    for (int slot = 0; slot < kSlotCount; slot++) {
        const float y = mBlockTop - kBlockGap + float(slot - 1) * (mBlockHeight + kBlockGap);
        HFButtonDesc desc = buttondesc(slotname(slot).getstrbuffer(), "NEW_GAME", HNUtils::kMenuButtonSprites,
                                       {mBlockLeft, y}, {mBlockWidth, mBlockHeight});
        if (which == PAGE_SLOTSELECT)
            desc.mNextPage = PAGENAME[PAGE_KEYBOARD];
        // The name passed to buttondesc came from a temporary that is gone after that statement.
        // This local lives until AddButton has read the description.
        zt_string name(slotname(slot));
        desc.mName = name;
        HFButton* button = AddButton(page, desc, callback);
        const bool created = profiles()->IsProfileCreated(slot);
        // A free slot keeps the "NEW_GAME" text from the description.
        if (created)
            SetButtonProfileTextAndResize(button, slot);
        if (which == PAGE_LOAD)
            showbutton(button, created);
    }
    AddBackButton(page, OnButtonCallBack);
    AddFadeEffects(page);
}

void HSMainMenu::SetOptionPage()
{
    HFScreen* page = NewPage(PAGE_OPTION);
    SetBackground(page, "genericMenuBG");
    AddTitle(page, "OptionTitle", "OPTIONS_", kTitleWidth);
    const zt_vector2d size{90.0f + HNUtils::GetLqdSizeFromRealWidth(233.0f), HNUtils::GetLqdSizeFromRealHeight(50.0f)};
    HFButtonDesc desc = buttondesc("startTestBB", "TS_TITLE", HNUtils::kMenuButtonSprites,
                                   {128.0f - size.x / 2.0f, 120.0f - size.y / 2.0f}, size);
    desc.mNextPage = PAGENAME[PAGE_TROUBLESHOOT];
    AddButton(page, desc, OnButtonCallBack);
    AddBackButton(page, OnButtonCallBack);
    AddFadeEffects(page);
}

void HSMainMenu::SetConfirmationPage()
{
    HFScreen* page = NewPage(PAGE_CONFIRMATION);
    SetBackground(page, "genericMenuBG");
    AddTitle(page, "Game", "CONFIRMD", 220.0f);
    const zt_vector2d size = smallsize();
    // Yes spans from 1.25 to 0.25 button widths left of the middle, and no mirrors it on the
    // right, so half a button's width lies between them.
    HFButtonDesc yes = buttondesc("CONFIM_YES", "CONFIYES", kSmallSprites, {128.0f - 1.25f * size.x, mBlockTop}, size);
    yes.mNextPage = PAGENAME[PAGE_KEYBOARD];
    AddButton(page, yes, OnButtonCallBack);
    HFButtonDesc no = buttondesc("CONFIM_NO", "CONFIRNO", kSmallSprites, {128.0f + 0.25f * size.x, mBlockTop}, size);
    no.mNextPage = PAGENAME[PAGE_SLOTSELECT];
    AddButton(page, no, OnButtonCallBack);
    AddFadeEffects(page);
}

void HSMainMenu::SetBalanceBoardPage()
{
    HFScreen* page = NewPage(PAGE_BALANCEBOARD);
    SetBackground(page, "balanceBoardBG");
    AddTitle(page, "BalanceTitle", "WANTPLAY", kTitleWidth);
    HFButtonDesc yes = buttondesc("BalanceBoardActive", "__YES___", kSmallSprites, {28.0f, 128.0f}, smallsize());
    AddButton(page, yes, OnBalanceBoardCallBack);
    HFButtonDesc no = buttondesc("BalanceBoardInactive", "__NO____", kSmallSprites, {190.0f, 128.0f}, smallsize());
    AddButton(page, no, OnBalanceBoardCallBack);
    AddBackButton(page, OnBalanceBoardCallBack);
    AddFadeEffects(page);
}

void HSMainMenu::SetTroubleshootPage()
{
    HFScreen* page = NewPage(PAGE_TROUBLESHOOT);
    SetBackground(page, "BoardBG");
    AddTitle(page, "troubleshootTitle", "TS_TITLE", kTitleWidth);
    // One sprite for the four states and no callback: the button serves as a picture, and Update
    // reads B itself.
    const char* const sprites[4] = {"BButton", "BButton", "BButton", "BButton"};
    HFButtonDesc desc = buttondesc("BButton", kNoText, sprites, {13.0f, 221.0f}, {9.5f, 15.0f});
    desc.mPosition.z = nearlimit() + 2.0f;
    HFButton* hint = AddButton(page, desc, nullptr);
    HFLabelDesc labelDesc;
    labelDesc.mName = "BACK";
    labelDesc.mTextID = "TS_PREVIO";
    labelDesc.mFontName = "TitleFont";
    labelDesc.mFontSize = {9.0f, 12.0f};
    labelDesc.mColor = kWhite;
    auto* label = new HFLabel;
    label->Create(&labelDesc);
    label->MoveTo(hint->GetX() + hint->GetWidth() + 2.0f, label->GetY());
    label->VCenterTo(hint);
    page->AddWidget(label);
    AddFadeEffects(page);
}

// ---- The keyboard page ----

void HSMainMenu::SetKeyboardPage()
{
    mKeyboard->mConfigPath = kKeyboardConfig;
    // Made before the config is read, so the page exists even when the file is missing; it then
    // stays empty after the message.
    NewPage(PAGE_KEYBOARD);
    zt_tfield* config = HFUtils::CreateFieldFromFile(kKeyboardConfig);
    if (config == nullptr) {
        zt_driver::messagebox(const_cast<char*>("HNKeyboard::Build\n\nUnable to load config file\n"));
        return;
    }
    InitializeKeyboardStructAndConstuctPage(config);
    // AddLetterKeys opens the key list and leaves it open; it is closed here, and -1 marks that no
    // file is held.
    if (mKeyListFile >= 0)
        zt_file_close(mKeyListFile);
    mKeyListFile = -1;
    zt_field_free(config);
}

void HSMainMenu::InitializeKeyboardStructAndConstuctPage(zt_tfield* config)
{
    HFScreen* page = mPages[PAGE_KEYBOARD];
    SetBackground(page, "keyboardBG");
    HFLabelDesc titleDesc;
    titleDesc.mName = "Game";
    titleDesc.mTextID = "YUR_NAME";
    titleDesc.mFontName = "TitleFont";
    titleDesc.mColor = kWhite;
    titleDesc.mAlignment = 0;
    titleDesc.mPosition = {40.0f, 30.0f, nearlimit() + 10.0f};
    titleDesc.mFontSize = {16.0f, 20.0f};
    auto* title = new HFLabel;
    title->Create(&titleDesc);
    page->AddWidget(title);

    // The order counts from here on: the keyboard is cleared before the config fills it, and its
    // font and key size must be known before the style copies them.
    mKeyboard->Clear();
    ReadKeyboardConfig(config);
    mFocusGrid.clear();
    HFButtonDesc style;
    style.mFontName = mKeyboard->mKeyFont;
    style.mFontSize = kKeyFontSize;
    style.mSize = mKeyboard->mKeySize;
    style.mColor = kWhite;
    style.mTextColor = kWhite;
    style.mAlignment = TEXT_CENTER;
    const std::string entered = fieldtext(config, "SOUND");
    // The description refers to this string's characters, so the string has to live as long as the
    // style is used for making keys.
    style.mEnteredSoundName = entered.c_str();
    style.mClickedSoundName = kClickSound;
    style.mPosition.z = nearlimit() + 11.0f;
    HFButton* deleteKey = AddKey(style, "back", kDeleteSprites,
                                 fieldpair(config, "BUTTON_DELETE_POSX", "BUTTON_DELETE_POSY"),
                                 fieldpair(config, "BUTTON_DELETE_WIDTH", "BUTTON_DELETE_HEIGHT"),
                                 OnSpecialKeyPressedCallBack);
    mKeyboard->mSpecialKeys[KeyboardStruct::KEY_DELETE] = deleteKey;
    // The grid is filled from top to bottom as the keys are made: delete is row 0, the letters
    // follow from row 1, and AddSpecialKeys adds the last row. ReplaceInitPositionFocusButton
    // relies on that order.
    mFocusGrid.push_back({{deleteKey, kColumnsPerRow}});
    AddLetterKeys(config, style);
    AddSpecialKeys(config, style);
    AddTextField(config);
    AddFadeEffects(page);
}

void HSMainMenu::ReadKeyboardConfig(zt_tfield* config)
{
    KeyboardStruct& k = *mKeyboard;
    k.mKeyFont = fieldtext(config, "FONT_NAME").c_str();
    k.mFocusFont = fieldtext(config, "ONSELECT_FONT_NAME").c_str();
    k.mKeyFontSize = kKeyFontSize;
    k.mFocusFontSize = fieldpair(config, "ONSELECT_FONT_WIDTH", "ONSELECT_FONT_HEIGHT");
    k.mMaxLength = HFUtils::GetIntFromField(config, "TEXT_FIELD_MAXCHAR", -1);
    k.mKeySize = fieldpair(config, "BUTTON_WIDTH", "BUTTON_HEIGHT");
    k.mKeyEffectSize = fieldpair(config, "BUTTON_EFFECT_WIDTH", "BUTTON_EFFECT_HEIGHT");
    k.mKeyEffectDurations = fieldpair(config, "BUTTON_EFFECT_IN_DURATION", "BUTTON_EFFECT_OUT_DURATION");
}

// Changes the shared description in place and keeps its depth. Text, text ID and next page are not
// reset, so a caller that reuses the style has to set those itself.
HFButton* HSMainMenu::AddKey(HFButtonDesc& desc, const char* name, const char* const sprites[4], zt_vector2d position,
                             zt_vector2d size, HFWidgetCallBack callback)
{
    desc.mName = name;
    desc.mUnfocusedSpriteName = sprites[0];
    desc.mFocusedSpriteName = sprites[1];
    desc.mActivatedSpriteName = sprites[2];
    desc.mDisabledSpriteName = sprites[3];
    desc.mPosition = {position.x, position.y, desc.mPosition.z};
    desc.mSize = size;
    return AddButton(mPages[PAGE_KEYBOARD], desc, callback);
}

void HSMainMenu::AddLetterKeys(zt_tfield* config, HFButtonDesc& style)
{
    const std::string path = fieldtext(config, "KEY_LIST_FILE");
    zt_file_open(path.c_str(), &mKeyListFile, 1);
    if (mKeyListFile >= 0)
        mKeyboard->ReadKeyList(mKeyListFile, zt_file_getsize(path.c_str()));
    std::string sprites[4];
    const char* const keys[4] = {"BUTTON_SPRITE_UNFOCUSED", "BUTTON_SPRITE_FOCUSED", "BUTTON_SPRITE_ACTIVATEDED",
                                 "BUTTON_SPRITE_DISABLED"};
    const char* names[4];
    // The pointers refer into the sprites array, which keeps the strings alive for the whole loop
    // below.
    for (int i = 0; i < 4; i++)
        names[i] = (sprites[i] = fieldtext(config, keys[i])).c_str();
    const int perRow = HFUtils::GetIntFromField(config, "NB_KEY_ON_LINE", -1);
    const float left = field(config, "POS_X");
    zt_vector2d at{left, field(config, "POS_Y")};
    std::vector<FocusEntry> row;
    for (int i = 0; i < mKeyboard->mKeyCounts[0]; i++) {
        // Closes a row after perRow letters: with 7 per row, key 7 starts the second row back at
        // the left edge. The test for perRow > 0 comes before the remainder, which would divide by
        // zero otherwise; without a positive count the letters form one row.
        if (i > 0 && perRow > 0 && i % perRow == 0) {
            mFocusGrid.push_back(row);
            row.clear();
            at = {left, at.y + field(config, "V_SPACE")};
        }
        style.mTextID = nullptr;
        // The keys are made from set 0. ChangeKeyState swaps their texts later and finds them
        // again by the names "keyb_0", "keyb_1" and so on, so the naming must stay the same in
        // both places.
        style.mText = mKeyboard->KeyText(0, i);
        const std::string name = "keyb_" + std::to_string(i);
        row.push_back({AddKey(style, name.c_str(), names, at, mKeyboard->mKeySize, OnKeyPressedCallBack), 1});
        at.x += field(config, "H_SPACE");
    }
    style.mText = nullptr;
    style.mTextID = kNoText;
    HFButton* shift = AddKey(style, "shift", kShiftSprites, fieldpair(config, "BUTTON_MAJ_POSX", "BUTTON_MAJ_POSY"),
                             fieldpair(config, "BUTTON_MAJ_WIDTH", "BUTTON_MAJ_HEIGHT"), OnSpecialKeyPressedCallBack);
    mKeyboard->mSpecialKeys[KeyboardStruct::KEY_SHIFT] = shift;
    // Shift joins the last letter row, which is still open after the loop and is pushed only now.
    row.push_back({shift, kLastKeyRowWidth});
    mFocusGrid.push_back(row);
}

void HSMainMenu::AddSpecialKeys(zt_tfield* config, HFButtonDesc& style)
{
    style.mText = nullptr;
    style.mTextID = kNoText;
    HFButton* space =
        AddKey(style, "space", kSpaceSprites, fieldpair(config, "BUTTON_SPACE_POSX", "BUTTON_SPACE_POSY"),
               fieldpair(config, "BUTTON_SPACE_WIDTH", "BUTTON_SPACE_HEIGHT"), OnSpecialKeyPressedCallBack);
    // Set after the space key has been made, so that only the valid key gets this text and next
    // page from the shared style.
    style.mTextID = "KB_VALID";
    style.mNextPage = PAGENAME[PAGE_BALANCEBOARD];
    HFButton* valid =
        AddKey(style, "valid", kValidSprites, fieldpair(config, "BUTTON_VALID_POSX", "BUTTON_VALID_POSY"),
               fieldpair(config, "BUTTON_VALID_WIDTH", "BUTTON_VALID_HEIGHT"), OnSpecialKeyPressedCallBack);
    // Nothing has been typed yet. TypeKey shows the key once the name holds more than spaces.
    showbutton(valid, false);
    mKeyboard->mSpecialKeys[KeyboardStruct::KEY_SPACE] = space;
    mKeyboard->mSpecialKeys[KeyboardStruct::KEY_VALID] = valid;
    mFocusGrid.push_back({{space, 5}, {valid, kLastKeyRowWidth}});
}

void HSMainMenu::AddTextField(zt_tfield* config)
{
    HFLabelDesc desc;
    desc.mName = "textfield";
    desc.mTextID = "txtfield";
    desc.mAlignment = 1;
    desc.mPosition = {field(config, "TEXT_FIELD_POSX"), field(config, "TEXT_FIELD_POSY"), nearlimit() + 10.0f};
    desc.mFontSize = fieldpair(config, "TEXT_FIELD_FONT_WIDTH", "TEXT_FIELD_FONT_HEIGHT");
    desc.mSize = fieldpair(config, "TEXT_FIELD_WIDTH", "TEXT_FIELD_HEIGHT");
    desc.mFontName = "KeyboardFont";
    auto* label = new HFLabel;
    label->Create(&desc);
    label->SetText(mKeyboard->mName, 1, 0, -1.0f);
    mKeyboard->mTextField = label;
    mPages[PAGE_KEYBOARD]->AddWidget(label);
}

void HSMainMenu::UpdateKeyboardPage()
{
    // Runs on the first frame of a visit if the small letters are on. It switches to capitals for
    // the first letter of the name, puts those texts on the keys and then makes the key labels
    // transparent.
    if (mKeyboardNeedsSetup && mKeyboard->mCapitals == 0) {
        mKeyboardNeedsSetup = false;
        mAutoCapital = true;
        mKeyboard->mCapitals = 1;
        ChangeKeyState();
        HideAllKeys();
    }
    UpdateFocusButtonOnInput();
}

void HSMainMenu::ChangeKeyState()
{
    // Writes the texts of the current set, 0 or 1, onto the existing buttons. If set 1 has more
    // keys than were made from set 0, the surplus finds no button and is skipped.
    const int set = mKeyboard->mCapitals;
    for (int i = 0; i < mKeyboard->mKeyCounts[set]; i++)
        if (HFButton* key = ButtonOf(PAGE_KEYBOARD, zt_string(("keyb_" + std::to_string(i)).c_str())))
            key->SetText(mKeyboard->KeyText(set, i));
}

// Makes the letters transparent but leaves the key buttons themselves visible and enabled.
void HSMainMenu::HideAllKeys()
{
    for (int i = 0; i < mKeyboard->mKeyCounts[0]; i++)
        if (HFButton* key = ButtonOf(PAGE_KEYBOARD, zt_string(("keyb_" + std::to_string(i)).c_str())))
            if (HFLabel* label = key->GetLabelWidget())
                label->SetAlpha(0);
}

void HSMainMenu::SetButtonValidateState(bool valid) { showbutton(ButtonOf(PAGE_KEYBOARD, zt_string("valid")), valid); }

void HSMainMenu::CenterTextLabelProfil(zt_string page)
{
    HFScreen* screen = screens()->GetScreen(page);
    HFWidget* title = screen != nullptr ? screen->GetWidgetByName(zt_string("Game")) : nullptr;
    HFLabel* text = mKeyboard->mTextField;
    if (title == nullptr || text == nullptr)
        return;
    // Puts the middle of the text under the middle of the title: a title at 40 and 100 wide has
    // its middle at 90, so a text 60 wide starts at 60. It has to be called again when the text's
    // width changes.
    text->MoveTo(std::fabs(title->GetX()) + title->GetWidth() / 2.0f - text->GetWidth() / 2.0f, text->GetY());
}

int HSMainMenu::OnKeyPressedCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* key = dynamic_cast<HFButton*>(widget);
    if (apress(widget, event, button) && key != nullptr)
        static_cast<HSMainMenu*>(data)->TypeKey(key);
    return 1;
}

void HSMainMenu::TypeKey(HFButton* key)
{
    const unsigned short* text = key->GetText();
    // Adds the key's first character only. The text is recentred just when Append accepted the
    // character.
    if (text != nullptr && text[0] != 0 && mKeyboard->Append(text[0]))
        CenterTextLabelProfil(mCurrentScreen);
    // A name of nothing but spaces does not bring up the valid key.
    if (!KeyboardStruct::IsArrayOfSpace(mKeyboard->mName))
        SetButtonValidateState(true);
    // Drops to small letters after the automatic capital: typing "Anna" takes the A from set 1,
    // and the keys show set 0 for the rest. If the player has already switched with shift,
    // mCapitals is 0 and nothing changes here.
    if (mKeyboard->mLength == 1 && mAutoCapital && mKeyboard->mCapitals == 1) {
        mAutoCapital = false;
        mKeyboard->mCapitals = 0;
        ChangeKeyState();
    }
}

int HSMainMenu::OnSpecialKeyPressedCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* key = dynamic_cast<HFButton*>(widget);
    if (apress(widget, event, button) && key != nullptr)
        static_cast<HSMainMenu*>(data)->PressSpecialKey(key);
    return 1;
}

void HSMainMenu::PressSpecialKey(HFButton* key)
{
    KeyboardStruct& k = *mKeyboard;
    if (key == k.mSpecialKeys[KeyboardStruct::KEY_DELETE]) {
        // With nothing left to remove, the keys and the valid button stay as they are.
        if (!k.RemoveLast())
            return;
        if (KeyboardStruct::IsArrayOfSpace(k.mName))
            SetButtonValidateState(false);
        // An emptied name starts over, so the automatic capital is armed again and the capitals
        // return unless they are already on the keys.
        if (k.mLength == 0) {
            mAutoCapital = true;
            if (k.mCapitals == 0) {
                k.mCapitals = 1;
                ChangeKeyState();
            }
        }
    } else if (key == k.mSpecialKeys[KeyboardStruct::KEY_SHIFT]) {
        // Swaps 0 and 1. mAutoCapital is left alone, so capitals chosen before the first letter
        // still drop back after it.
        k.mCapitals = 1 - k.mCapitals;
        ChangeKeyState();
    } else if (key == k.mSpecialKeys[KeyboardStruct::KEY_SPACE]) {
        if (k.Append(' '))
            CenterTextLabelProfil(mCurrentScreen);
    } else if (key == k.mSpecialKeys[KeyboardStruct::KEY_VALID]) {
        ValidateName();
    }
}

void HSMainMenu::ValidateName()
{
    HFLabel* field = mKeyboard->mTextField;
    // An empty field leaves the page open and the profile unchanged.
    if (field == nullptr || field->GetText() == nullptr || field->GetText()[0] == 0)
        return;
    if (HSProfile* profile = profiles()->GetProfile(CHOOSENPROFIL))
        profile->SetName(zt_string(mKeyboard->mName));
    // The extra unit carries the closing zero: "Tom" takes 4. The buttons get a copy because mName
    // is reused and ChooseSlot clears it for the next entry.
    const int units = mKeyboard->mLength + 1;
    auto* copy = new unsigned short[units];
    std::copy(mKeyboard->mName, mKeyboard->mName + units, copy);
    mKeptTexts.push_back(copy);
    // Both pages show the same array, so it is kept, and freed, only once.
    ChangeButtonText(copy, zt_string(PAGENAME[PAGE_SLOTSELECT]), slotname(CHOOSENPROFIL));
    ChangeButtonText(copy, zt_string(PAGENAME[PAGE_LOAD]), slotname(CHOOSENPROFIL));
    SetNextScreenAfterExitingEffect(mKeyboard->mSpecialKeys[KeyboardStruct::KEY_VALID]->mNextPage);
    // Saved after SetName so that the new name is in the save.
    profiles()->SaveAllProfiles();
}

// ---- D-pad focus ----

void HSMainMenu::UpdateFocusButtonOnInput()
{
    HFScreen* page = mPages[PAGE_KEYBOARD];
    auto* pointed = dynamic_cast<HFButton*>(page->GetWidgetUnderPosition(HFCursor::getinstance()->GetPosition()));
    if (pointed != nullptr) {
        mPadFocusMode = false;
        if (!mPointerOverKey) {
            // Clearing the focus also keeps the A test below from firing, so a press made with the
            // pointer is not carried out a second time through the focus.
            if (mFocusedButton != nullptr)
                mFocusedButton->mState = WIDGET_UNFOCUSED;
            mFocusedButton = nullptr;
            mPointerOverKey = true;
        }
        mHoveredButton = pointed;
    } else if (mPadFocusMode) {
        // The first frame of pad focus after the pointer has left: the key last touched takes the
        // focus, and its cell is looked up so that the next move starts there. Leaving "keyb_3"
        // and pressing right thus brings the focus back to "keyb_3" first, and a further press
        // moves on from it.
        if (mPointerOverKey) {
            mFocusedButton = mHoveredButton;
            mHoveredButton = nullptr;
            mPointerOverKey = false;
            UpdatePositionInButtonArray();
        }
        SetStateFocusButton();
    }
    if (HNUtils::GetAButtonState() == HFInput::RELEASED && mFocusedButton != nullptr)
        DoCallBackOfFocusButton();
    const struct
    {
        HFInput::eButtons button;
        NextFocusButtonDirection direction;
    } pad[] = {{HFInput::WPAD_LEFT, FOCUS_LEFT},
               {HFInput::WPAD_RIGHT, FOCUS_RIGHT},
               {HFInput::WPAD_DOWN, FOCUS_DOWN},
               {HFInput::WPAD_UP, FOCUS_UP}};
    // Acts on release, so one push gives one move. While the pointer is over a key the pad mode
    // set here is dropped again in the next frame.
    for (const auto& p : pad)
        if (HFInput::getinstance()->GetButtonState(p.button) == HFInput::RELEASED) {
            SetNextFocusButton(p.direction);
            mPadFocusMode = true;
        }
}

void HSMainMenu::SetStateFocusButton()
{
    if (mFocusedButton != nullptr)
        mFocusedButton->mState = WIDGET_FOCUSED;
}

void HSMainMenu::SetNextFocusButton(NextFocusButtonDirection direction)
{
    const VectorInt2d next = MoveFocusPosition(mFocusGrid, mFocusPosition, mSavedFocusPosition.y, direction);
    // Without a focused key, as after using the pointer, there is nothing to move from, so the
    // saved position is kept and the press only turns the pad mode on.
    if (mFocusedButton == nullptr) {
        mFocusPosition = mSavedFocusPosition;
        return;
    }
    // Done before the target is known. If the move is refused, the key stays in mFocusedButton and
    // SetStateFocusButton lights it again in the next frame.
    mFocusedButton->mState = WIDGET_UNFOCUSED;
    HFButton* key = nullptr;
    if (next.y >= 0 && next.y < int(mFocusGrid.size()) && next.x < int(mFocusGrid[next.y].size()))
        key = mFocusGrid[next.y][next.x].button;
    // A disabled key is refused, which keeps the focus off the valid key while it is hidden.
    // Position and saved position advance together, so the saved one names the last key that was
    // really reached.
    if (key != nullptr && key->IsEnabled()) {
        mFocusedButton = key;
        mFocusPosition = mSavedFocusPosition = next;
    } else {
        mFocusPosition = mSavedFocusPosition;
    }
}

void HSMainMenu::UpdatePositionInButtonArray()
{
    // Searches the grid row by row for the focused key and stores its cell as {x, row}. A key that
    // is not in the grid leaves the position as it was.
    for (int row = 0; row < int(mFocusGrid.size()); row++)
        for (int x = 0; x < int(mFocusGrid[row].size()); x++)
            if (mFocusGrid[row][x].button == mFocusedButton) {
                mFocusPosition = mSavedFocusPosition = {x, row};
                return;
            }
}

void HSMainMenu::DoCallBackOfFocusButton()
{
    // Stands in for a pointer press: the event is the same, and the special button value is one
    // that apress accepts. The caller makes sure that a key is focused.
    const auto button = static_cast<HFInput::eButtons>(kFocusButton);
    bool special = false;
    // The special keys have a callback of their own, and a focused key is recognised by comparing
    // its pointer with those stored when the keyboard was built.
    for (HFButton* key : mKeyboard->mSpecialKeys)
        special = special || key == mFocusedButton;
    if (special)
        OnSpecialKeyPressedCallBack(mFocusedButton, HFEVENT_PRESSED, button, this);
    else
        OnKeyPressedCallBack(mFocusedButton, HFEVENT_PRESSED, button, this);
}

void HSMainMenu::ReplaceInitPositionFocusButton()
{
    // The first letter is at {0, 1} because row 0 holds the delete key. Without a key list the
    // lookup finds no such button.
    mFocusedButton = ButtonOf(PAGE_KEYBOARD, zt_string("keyb_0"));
    mFocusPosition = mSavedFocusPosition = {0, 1};
}
