/*
 * Runs the outfit shop as a small state machine that Update advances once a frame. A page change
 * goes through four states: the old title band slides out, the camera flies, the new band slides
 * in, and the state then takes the new page's number. Input reaches it by three routes:
 * remote-mouse events, the action button's callback and a per-frame poll of arrows and D-pad, and
 * each of them checks the shop state before acting. The current profile is the shared store for
 * points, outfit statuses and the help flag, and the labels are rebuilt from it whenever the front
 * outfit or its status may have changed. The three page screens must exist before Start, which
 * adds the action button to one of them.
 */
#include "game/career/HSVorlaneShop.hpp"

#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/level/zt_base.hpp"
#include "game/career/HSExamDefines.hpp"
#include "game/career/HSVorlaneShopCarousel.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNEntity.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/minigame/HSBottomZoneText.hpp"
#include "game/minigame/HSGameSwitch.hpp"
#include "game/minigame/HSTanzelineDefines.hpp"
#include "game/progress/HSProfileManager.hpp"

namespace {

// Names by shop slot: the stand outfit's model, the dancer's model and the outfit's title.
constexpr const char* CONFIGNAME[kOutfitShopSlotCount] = {"dress",    "mermaid", "fairy",  "bee",
                                                          "froufrou", "classic", "flower", "gothic"};
// The slot number ties these tables to CostElement: slot 3 is "bee" here, "SHP_BEE_" in the titles
// and Bee in the cost table. An outfit moved in one table has to move in all of them, or the shop
// would show one outfit and sell another.
constexpr const char* CONFIGTANZELLENAME[kOutfitShopSlotCount] = {
    "tanzelleHome_dress",    "tanzellehome_mermaid", "tanzellehome_fairy",  "tanzellehome_bee",
    "tanzellehome_froufrou", "tanzellehome_classic", "tanzellehome_flower", "tanzellehome_gothic"};
constexpr const char* MODELSLOCALES[kOutfitShopSlotCount] = {"SHP_DRES", "SHP_MARM", "SHP_FARY", "SHP_BEE_",
                                                             "SHP_FROU", "SHP_CLAS", "SHP_FLOW", "SHP_GOTH"};

// Indexed by HSVorlaneShop::Page, so the order must follow that enum.
constexpr const char* TOPZONELOCALES[HSVorlaneShop::PAGE_COUNT] = {"VORLANE_", "VORCHOSE", "TRY_OUT_"};
// Handed to the help box in this order.
constexpr const char* BOTTOMZONELOCALES[] = {"BZBVOR_1", "BZBVOR_2", "BZBVOR_3"};
// The action button: try an outfit, buy an offered one.
constexpr const char* AMESSAGE[2] = {"TRY_IT__", "UNLOCK__"};
// By status: locked, offered, owned.
constexpr const char* OUTFITSTEXTLOCALES[3] = {"OUT_LOCK", "OUT_UNLO", "OUT_WARD"};
// Indexed by the same status value as OUTFITSTEXTLOCALES, so a new status needs an entry in both.
const Color kStatusColors[3] = {Color(210, 209, 209, 255), Color(255, 255, 255, 255), Color(137, 249, 132, 255)};
// The outfit page's pictures: discipline icon, finesse icon, face, star.
constexpr const char* BUYICONNAME[4] = {"Discipline", "Finesse", "LuselMiniFace", "StarParticleEmpty"};
// The first two icons head the discipline and finesse columns. The face and the star sit between
// the columns and give the price labels their two rows: points beside the face, costs beside the
// star.
const zt_vector2d kIconPositions[4] = {{169.0f, 35.0f}, {217.0f, 35.0f}, {194.5f, 60.0f}, {194.5f, 85.0f}};
enum
{
    ICON_DISCIPLINE = 0,
    ICON_FINESSE = 1,
    ICON_FACE = 2,
    ICON_STAR = 3
};
// The price labels: the player's discipline and finesse points, the outfit's two costs.
enum
{
    // These values index mPriceLabels and also form the "buylabel" widget names, so label 2 is
    // "buylabel2".
    PRICE_DISCIPLINE_POINTS = 0,
    PRICE_FINESSE_POINTS = 1,
    PRICE_DISCIPLINE_COST = 2,
    PRICE_FINESSE_COST = 3
};
// Normal and highlighted arrow.
constexpr const char* ARROWSSPRITENAME[2] = {"UpArrow", "UpArrowFocused"};

constexpr const char kMusic[] = "music_home_vorlane";
constexpr const char kWorldMapMusic[] = "music_worldmap";
constexpr const char kMenuFont[] = "MenuFont";
// The code of a pointer event without a button, which the action button takes like A.
constexpr int kPointerButton = 95;
// The price labels' first text, until the outfit page is refreshed.
constexpr unsigned short kFirstPrice[] = {'1', '0', '0', 0};

const zt_vector2d kAButtonPosition{230.0f, 231.0f};
const zt_vector2d kAButtonSize{13.3f, 16.15f};
const zt_vector2d kBButtonPosition{13.0f, 231.0f};
const zt_vector2d kBButtonSize{9.5f, 15.0f};
const zt_vector2d kPromptFontSize{14.0f, 16.0f};
const zt_vector2d kBLabelFontSize{10.0f, 11.5f};
const zt_vector2d kPriceFontSize{10.0f, 12.0f};
constexpr float kPromptGap = 2.0f;
constexpr float kNameWidth = 75.0f;
constexpr float kStatusWidth = 80.0f;
constexpr float kArrowY = 200.0f;
constexpr float kArrowLeftX = 75.0f;
constexpr float kArrowGap = 15.0f;
constexpr int kArrowTurn = 2048; // a quarter turn

// Widget depths in the shop are small offsets added to this limit, so they follow the driver's
// near plane if it changes.
float Near() { return zt_driver::getznearlimit(); }
HFFont* fonts() { return HFFont::getinstance(); }
HFCursor* pointer() { return HFCursor::getinstance(); }
HFSoundManager* sounds() { return HFSoundManager::getinstance(); }

HNInputDevice* finddevice(HNInputDevice::Device::Code code)
{
    return HNInputManager::getinstance()->FindDefaultDevice(code);
}

HFImage* newimage(HFScreen* screen, const char* name, const char* sprite, zt_vector2d position, zt_vector2d size,
                  float depth)
{
    return HNUtils::AddImage(screen, name, sprite, {position.x, position.y, depth}, size);
}

// Callers give either a text id or a ready 16-bit text and pass null for the other.
HFLabel* newlabel(HFScreen* screen, const char* name, const char* textId, const unsigned short* text,
                  zt_vector2d fontSize, int alignment)
{
    HFLabelDesc desc = HNUtils::LabelDesc(name, textId, kMenuFont, fontSize, alignment);
    desc.mText = text;
    return HNUtils::AddLabel(screen, desc);
}

// Gives null for a null screen, an unknown name or a widget of another type, so callers need a
// single null test.
template <class T>
T* widget(HFScreen* screen, const char* name)
{
    return screen != nullptr ? dynamic_cast<T*>(screen->GetWidgetByName(zt_string(name))) : nullptr;
}

// A whole number as a new 16-bit text.
std::unique_ptr<unsigned short[]> decimaltext(int value)
{
    const std::string digits = std::to_string(value);
    // The extra element is the terminator: make_unique zero-fills the array and the loop leaves
    // the last element alone. For 70 the array is '7', '0', 0.
    auto text = std::make_unique<unsigned short[]>(digits.size() + 1);
    for (size_t i = 0; i < digits.size(); i++)
        text[i] = static_cast<unsigned char>(digits[i]);
    return text;
}

} // namespace

// The listener holds a pointer to this shop, so the registration made here must be undone in the
// destructor. The cost list reads the current profile, which therefore has to exist before a shop
// is made.
HSVorlaneShop::HSVorlaneShop(HFMiniGame::ePlayerConf conf) : HSGameState(conf), mMemoryAtStart(zt_lowmem::getused())
{
    HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE)->AddListener(mListener);
    InitializeCostElementList();
}

HSVorlaneShop::~HSVorlaneShop()
{
    // Slots that were never loaded still hold the null they were declared with.
    for (HNEntity* model : mStandOutfits)
        HNEntity::Release(model);
    for (HNEntity* dancer : mDancers)
        HNEntity::Release(dancer);
    HNEntity::Release(mStand);
    mShopInfos.clear();
    mPriceTexts.clear();
    // Left registered, the listener would take the device's next event into a deleted shop,
    // whichever other devices there are.
    if (HNInputDevice* mouse = finddevice(HNInputDevice::Device::WIIMOTEMOUSE))
        mouse->RemoveListener(mListener);
    delete mBottomBox;
    sounds()->StopSound(kMusic);
    sounds()->SetSoundPaused(kWorldMapMusic, 0);
    HFUtils::LogMemUsage(int(mMemoryAtStart), "VorlaneShop");
}

// Fetched anew at each use instead of being kept, so the shop follows the manager's current
// profile. Callers use the result unchecked.
HSProfile* HSVorlaneShop::Profile() { return HSProfileManager::getinstance()->GetCurrentProfile(); }

// The status is copied at this moment. A later purchase writes to the profile and leaves this list
// as it was, so current statuses must be read through GetCurrentOutfitStatus.
void HSVorlaneShop::InitializeCostElementList()
{
    for (int slot = 0; slot < kOutfitShopSlotCount; slot++)
        mShopInfos.push_back(
            {CostElement[slot][0], CostElement[slot][1], Profile()->mOutfitStatus[CostElement[slot][2]], slot});
}

void HSVorlaneShop::Load()
{
    HFMiniGame::Load();
    for (int slot = 0; slot < kOutfitShopSlotCount; slot++) {
        // Slot 1, for example, loads kShopModelFolder followed by "mermaid.cfg".
        const std::string model = std::string(kShopModelFolder) + CONFIGNAME[slot] + ".cfg";
        mStandOutfits[slot] = HNEntity::Create(model.c_str(), nullptr, -1);
    }
    for (int slot = 0; slot < kOutfitShopSlotCount; slot++) {
        const std::string dancer = std::string(kDancerModelFolder) + CONFIGTANZELLENAME[slot] + ".cfg";
        mDancers[slot] = HNEntity::Create(dancer.c_str(), nullptr, -1);
    }
    mStand = HNEntity::Create((std::string(kShopModelFolder) + "stand.cfg").c_str(), nullptr, -1);
}

void HSVorlaneShop::Start()
{
    HFMiniGame::Start();
    PlaceInitialCamera();
    mTitleBands[mCurrentPage].SetVisible(mPageScreens[mCurrentPage], true);
    // All the dancers stand on the same spot and start hidden; the state hooks show the one for
    // the front outfit while the try page is visited.
    for (HNEntity* dancer : mDancers) {
        if (dancer == nullptr)
            continue;
        dancer->Init(kDancerPosition, 0, kDancerAngle, 0);
        dancer->SetVisible(false);
        dancer->PlayAnim("bal_wait", false, true);
    }
    PlaceModelInShop();
    if (mStand != nullptr)
        mStand->Init(kStandPosition, 0, kStandStartAngle, 0);
    // The arrows get their sprites and places here but stay undrawn until mArrowsShown is set on
    // arrival at the outfit page.
    InitArrows();
    CreateActionButton();
    sounds()->PlaySound(kMusic, 1, 1, 1.0f, 1, nullptr, 0.0f);
    // Pairs with the unpause in the destructor, which gives the world map its music back.
    sounds()->SetSoundPaused(kWorldMapMusic, 1);
}

void HSVorlaneShop::InitArrows()
{
    // Both arrows use the same upward sprite, turned a quarter either way. The left one must be
    // set up first because the right one's place is computed from it: with a sprite 20 wide, the
    // right arrow starts at 75 + 20 + 15 = 110.
    HNPicture& left = mArrows[0];
    HNPicture& right = mArrows[1];
    left.SetSprite(ARROWSSPRITENAME[0]);
    left.SetAngle(kArrowTurn);
    left.SetPosition({kArrowLeftX, kArrowY});
    right.SetSprite(ARROWSSPRITENAME[0]);
    right.SetAngle(-kArrowTurn);
    right.SetPosition({left.GetPosition().x + left.GetWidth() + kArrowGap, kArrowY});
}

// Runs from Start, so mActionButton is null while the screens are being built; that is why the
// state hooks and the text refresh test it.
void HSVorlaneShop::CreateActionButton()
{
    HFButtonDesc desc = HNUtils::ButtonDesc("try_button", AMESSAGE[0], "ButtonFont", {10.5f, 12.0f});
    desc.mSize = {60.0f, 20.0f};
    desc.mPosition = {173.0f, 217.0f, Near() + 11.0f};
    mActionButton = new HFButton;
    mActionButton->Create(&desc);
    // The callback casts this pointer straight back to HSVorlaneShop. The class has two bases, so
    // passing a base pointer here instead could give the callback a wrong address.
    mActionButton->SetWidgetCallBack(OnButtonCallBack, this);
    mPageScreens[PAGE_OUTFIT]->AddWidget(mActionButton);
}

// ---- Pages ----

void HSVorlaneShop::CreateGUIScreen()
{
    HSMiniGameBase::CreateGUIScreen();
    // The three pages come first because the title bands and the B prompts are added to every
    // entry of mPageScreens.
    CreateMainPage();
    CreateTryPage();
    CreateSelectionPage();
    CreateTopZoneList();
    CreateBButton();
    SetStartingScreen(zt_string("Main"));
    zt_singleton<HNParticle2dManager>::getinstance()->SetParticle2dPointerEmitterActive(false);
}

void HSVorlaneShop::CreateMainPage()
{
    HFScreen* screen = mPageScreens[PAGE_MAIN] = HNUtils::NewScreen("Main");
    HFImage* a = newimage(screen, "AButtonMain", "AButton", kAButtonPosition, kAButtonSize, Near() + 2.0f);
    HFLabel* label = newlabel(screen, "buttonALabel", "NEXT_MV_", nullptr, kPromptFontSize, 2);
    // The label's right edge ends kPromptGap to the left of the A icon, so its x depends on its
    // own width.
    label->MoveTo(a->GetX() - kPromptGap - label->GetWidth(), a->GetY() + kPromptGap);
    label->SetVisible(0);

    mBottomBox = new HSBottomZoneText;
    // Set before Init, which receives the text list.
    mBottomBox->mOneTextPerPage = true;
    HSTextIdList* ids = HSPageGenerator::NewTextIdList();
    for (const char* id : BOTTOMZONELOCALES)
        HSPageGenerator::AddTextId(ids, id);
    mBottomBox->Init(screen, ids, false);
    HSPageGenerator::FreeTextIdList(ids);
    mBottomBox->SetZorderOfLabelDisplayed(Near() + 3.0f);

    // A reference into the profile, so the assignment below marks the help as seen in the profile
    // itself. On later visits the box is built but not entered, and the pointer is shown at once.
    uint8_t& helpSeen = Profile()->mHelpSeen[BOTTOMZONEBAR_SHOP];
    if (helpSeen != 0) {
        SetCursorVisible(true);
        pointer()->SetVisible(1);
        ReAlignAButtonLabel();
        return;
    }
    mBottomBox->Enter();
    helpSeen = 1;
    pointer()->SetVisible(0);
}

// The new text can have another width, so x is computed again to keep the gap to the icon: with
// the icon at 230 and a label 40 wide, x becomes 230 - 2 - 40 = 188. The height stays as
// CreateMainPage set it.
void HSVorlaneShop::ReAlignAButtonLabel()
{
    HFScreen* screen = mPageScreens[PAGE_MAIN];
    HFImage* a = widget<HFImage>(screen, "AButtonMain");
    HFLabel* label = widget<HFLabel>(screen, "buttonALabel");
    if (a == nullptr || label == nullptr)
        return;
    label->SetFontSize(kPromptFontSize);
    label->SetTextFromID("BUTTONA_", 0, 0, -1.0f);
    label->MoveTo(a->GetX() - kPromptGap - label->GetWidth(), label->GetY());
}

void HSVorlaneShop::CreateTryPage() { mPageScreens[PAGE_TRY] = HNUtils::NewScreen(""); }

void HSVorlaneShop::CreateSelectionPage()
{
    HFScreen* screen = mPageScreens[PAGE_OUTFIT] = HNUtils::NewScreen("Outfit");
    for (int icon = 0; icon < 4; icon++)
        mIcons[icon] = newimage(screen, BUYICONNAME[icon], BUYICONNAME[icon], kIconPositions[icon], {17.0f, 20.0f},
                                Near() + 13.0f);
    for (int price = 0; price < 4; price++) {
        const std::string name = "buylabel" + std::to_string(price);
        HFLabel* label = mPriceLabels[price] = newlabel(screen, name.c_str(), nullptr, kFirstPrice, kPriceFontSize, 2);
        // The two tests pick row and column. Price 1 (finesse points) goes to the face's row and
        // the finesse column; price 2 (discipline cost) goes to the star's row and the discipline
        // column. Later refreshes change x alone, so the row chosen here lasts.
        const bool points = price == PRICE_DISCIPLINE_POINTS || price == PRICE_FINESSE_POINTS;
        const bool discipline = price == PRICE_DISCIPLINE_POINTS || price == PRICE_DISCIPLINE_COST;
        label->VCenterTo(mIcons[points ? ICON_FACE : ICON_STAR]);
        label->HCenterTo(mIcons[discipline ? ICON_DISCIPLINE : ICON_FINESSE]);
    }
    // Neither this label nor the status label is placed yet; UpdateSelectionPageOnChangeOutfit
    // does that, and it runs when the player leaves the first page.
    mNameLabel = newlabel(screen, "Dress", MODELSLOCALES[0], nullptr, kPriceFontSize, 1);
    mNameLabel->SetWidth(kNameWidth);
    mStatusLabel = newlabel(screen, "Status", OUTFITSTEXTLOCALES[0], nullptr, kPriceFontSize, 1);
}

void HSVorlaneShop::CreateTopZoneList()
{
    for (int page = 0; page < PAGE_COUNT; page++) {
        HSTopZoneText& band = mTitleBands[page];
        band.SetSpriteAcrossScreen("topZone");
        // The hidden place is exactly one band height above the top edge: a band 30 high waits at
        // y = -30 and slides to 0.
        band.mOutPosition = {0.0f, -band.GetHeight()};
        band.mInPosition = {0.0f, 0.0f};
        band.SetPosition(band.mOutPosition);
        band.SetLabelScreenAlignment(128.0f);
        band.SetZOrder(Near() + 13.0f);
        band.InitForSingleScreen(mPageScreens[page], 1);
        band.UpdateText(zt_string(TOPZONELOCALES[page]));
    }
}

void HSVorlaneShop::CreateBButton()
{
    // Each screen gets its own prompt under the same two names, which lets SetBButtonVisible and
    // ChangeBButtonText find it from the current page alone.
    for (HFScreen* screen : mPageScreens) {
        HFImage* b = newimage(screen, "BButton", "BButton", kBButtonPosition, kBButtonSize, Near() + 2.0f);
        HFLabel* label = newlabel(screen, "buttonBLabel", "RTN_GAME", nullptr, kBLabelFontSize, 0);
        label->MoveTo(b->GetX() + b->GetWidth() + kPromptGap, b->GetY() + kPromptGap);
    }
}

void HSVorlaneShop::SetBButtonVisible(bool visible)
{
    HFScreen* screen = mPageScreens[mCurrentPage];
    for (const char* name : {"BButton", "buttonBLabel"})
        if (HFWidget* prompt = widget<HFWidget>(screen, name))
            prompt->SetVisible(visible ? 1 : 0);
}

// Works on the current page's label, so mCurrentPage must already be the new page when the text is
// meant for it. The label's present visibility is passed along with the text.
void HSVorlaneShop::ChangeBButtonText(const char* textId)
{
    if (HFLabel* label = widget<HFLabel>(mPageScreens[mCurrentPage], "buttonBLabel"))
        label->SetTextFromID(textId, label->IsVisible(), 0, -1.0f);
}

// ---- Frame ----

bool HSVorlaneShop::IsBottomBoxActive() const
{
    return mBottomBox != nullptr && mBottomBox->mState != BOTTOMZONE_HIDDEN;
}

void HSVorlaneShop::Update()
{
    HSMiniGameBase::Update();
    HSMenuBase::Update();
    if (mCamera != nullptr)
        mCamera->Update();
    // Applied every frame, so the B prompt returns without further action once the help box has
    // gone.
    SetBButtonVisible(!IsBottomBoxActive());
    switch (mShopState) {
    case SHOPSTATE_MAIN:
        if (IsBottomBoxActive())
            mBottomBox->Update();
        break;
    case SHOPSTATE_PAGE_ENTERING: UpdateEnteringPage(); break;
    case SHOPSTATE_PAGE_LEAVING: UpdateLeavingPage(); break;
    case SHOPSTATE_CAMERA_MOVE:
        if (IsCameraArrived())
            ChangeShopState(SHOPSTATE_PAGE_ENTERING);
        break;
    case SHOPSTATE_TURNING:
        RotateToNextOutfit();
        RotateStand();
        break;
    default: break;
    }
    // Comes after the switch, so a page that finished entering in this frame already takes arrow
    // input.
    ProcessPlayerAction();
}

// On a first visit the shop stays in this state until the help box is closed, even if the band
// arrived long before. Until then no page state is set, so B and A cannot change the page.
void HSVorlaneShop::UpdateEnteringPage()
{
    if (IsBottomBoxActive())
        mBottomBox->Update();
    HSTopZoneText& band = mTitleBands[mCurrentPage];
    band.MoveInAndOut(true);
    // The cast relies on page states and pages having equal numbers: PAGE_OUTFIT is 1 and so is
    // SHOPSTATE_OUTFIT. A state inserted before SHOPSTATE_PAGE_ENTERING would break this and the
    // SHOPSTATE_TRY comparison in OnButtonEvent.
    if (band.mArrived && !IsBottomBoxActive())
        ChangeShopState(static_cast<ShopState>(mCurrentPage));
}

// The camera move is prepared for the page being left; the new page is current from then on.
void HSVorlaneShop::UpdateLeavingPage()
{
    HSTopZoneText& band = mTitleBands[mCurrentPage];
    band.MoveInAndOut(false);
    if (!band.mArrived)
        return;
    ChangeShopState(SHOPSTATE_CAMERA_MOVE);
    mCurrentPage = mNextPage;
    ChangeBButtonText(mCurrentPage == PAGE_MAIN ? "RTN_GAME" : "BUTTONB_");
    // The old screen goes as the flight starts, and the new one is displayed when the camera
    // arrives, in OnExitShopState.
    if (HFScreen* shown = HFScreenManager::getinstance()->mCurrentScreen)
        shown->Hide();
}

void HSVorlaneShop::Render()
{
    for (HSTopZoneText& band : mTitleBands)
        band.Render();
    if (!mArrowsShown)
        return;
    for (HNPicture& arrow : mArrows)
        arrow.Render();
}

void HSVorlaneShop::Uninstall()
{
    // Purchases and the help flag have so far been written to the profile in memory; the shop
    // saves them here.
    HSProfileManager::getinstance()->SaveAllProfiles();
    HFMiniGame::Uninstall();
}

void HSVorlaneShop::ExitToMiniGame()
{
    HSGameSwitch::SetMiniGame(GAMESTATE_WORLD_MAP, SESSIONTYPE_NONE, -1);
    // A shop that was never loaded has no level to quit.
    if (mBase != nullptr)
        mBase->setflagquit(0);
}

// ---- Shop states ----

void HSVorlaneShop::ChangeShopState(ShopState state)
{
    OnExitShopState(mShopState);
    mShopState = state;
    OnEnterShopState(state);
}

void HSVorlaneShop::OnEnterShopState(ShopState state)
{
    if (state == SHOPSTATE_PAGE_ENTERING && mActionButton != nullptr)
        mActionButton->SetEnabled(0);
    if (state != SHOPSTATE_CAMERA_MOVE)
        return;
    // Must run while mCurrentPage is still the page being left; UpdateLeavingPage changes it right
    // after this hook.
    PrepareCam();
    // The dancer appears as the flight to her begins. On the way back she is hidden only when the
    // camera has arrived, so she is in place during both flights.
    if (mNextPage == PAGE_TRY) {
        if (HNEntity* dancer = mDancers[mCurrentOutfit])
            dancer->SetVisible(true);
    } else if (mPreviousPage == PAGE_TRY) {
        UpdateSelectionPageOnChangeOutfit();
    }
    if (mPreviousPage == PAGE_OUTFIT)
        mArrowsShown = false;
}

void HSVorlaneShop::OnExitShopState(ShopState state)
{
    switch (state) {
    case SHOPSTATE_MAIN: mPreviousPage = PAGE_MAIN; break;
    case SHOPSTATE_OUTFIT:
        mPreviousPage = PAGE_OUTFIT;
        if (mNextPage == PAGE_MAIN)
            ShowPointer(false);
        break;
    case SHOPSTATE_TRY: mPreviousPage = PAGE_TRY; break;
    case SHOPSTATE_PAGE_ENTERING:
        // Coming from the outfit page means arriving at the first or the try page, where the
        // action button stays disabled. It is enabled again on the way back, when the previous
        // page is one of those two.
        if (mPreviousPage != PAGE_OUTFIT && mActionButton != nullptr)
            mActionButton->SetEnabled(1);
        break;
    case SHOPSTATE_CAMERA_MOVE:
        if (mCurrentPage == PAGE_OUTFIT)
            mArrowsShown = true;
        // The pointer was hidden on leaving the outfit page for the first page, and it stays
        // hidden there.
        if (mCurrentPage != PAGE_MAIN)
            ShowPointer(true);
        ShowCurrentPage();
        if (mPreviousPage == PAGE_TRY)
            if (HNEntity* dancer = mDancers[mCurrentOutfit])
                dancer->SetVisible(false);
        break;
    default: break;
    }
}

void HSVorlaneShop::ShowPointer(bool visible) { pointer()->SetVisible(visible ? 1 : 0); }

void HSVorlaneShop::ShowCurrentPage() { mPageScreens[mCurrentPage]->Display(); }

void HSVorlaneShop::GoToNextPage()
{
    mReturning = false;
    // From the outfit page the next page is the try page; callers do not use this from the try
    // page.
    mNextPage = mCurrentPage == PAGE_MAIN ? PAGE_OUTFIT : PAGE_TRY;
    ChangeShopState(SHOPSTATE_PAGE_LEAVING);
}

void HSVorlaneShop::GoToPreviousPage()
{
    mReturning = true;
    switch (mCurrentPage) {
    // Leaves without a state change, so no band or camera movement follows.
    case PAGE_MAIN: ExitToMiniGame(); return;
    case PAGE_OUTFIT: mNextPage = PAGE_MAIN; break;
    case PAGE_TRY: mNextPage = PAGE_OUTFIT; break;
    default: zt_driver_messagebox("mCurrentPage not recognize in vorlane shop "); return;
    }
    ChangeShopState(SHOPSTATE_PAGE_LEAVING);
}

// ---- Input ----

void HSVorlaneShop::ButtonEventListener::OnEvent(const HNInputDevice::InputEvent& event)
{
    // The device may send other kinds of events; the cast gives null for them and they are
    // dropped.
    if (auto* button = dynamic_cast<const HNMouseInterface::MouseButtonEvent*>(&event))
        mOwner->OnButtonEvent(*button);
}

bool HSVorlaneShop::IsPointerOverArrow(int arrow)
{
    return mArrows[arrow].IsPositionInsidePicture(pointer()->GetCenterPosition()) != 0;
}

// The flag tells ProcessPlayerAction that a sprite has to be put back on its next pass.
void HSVorlaneShop::HighlightArrow(int arrow)
{
    mArrows[arrow].SetSprite(ARROWSSPRITENAME[1]);
    mArrowHighlighted = true;
}

void HSVorlaneShop::ProcessPlayerAction()
{
    if (mShopState != SHOPSTATE_OUTFIT)
        return;
    // The highlight is cleared and decided again each frame on the outfit page. In other states
    // this point is not reached, so an arrow lit as a turn begins stays lit until the outfit state
    // returns.
    if (mArrowHighlighted) {
        for (HNPicture& arrow : mArrows)
            arrow.SetSprite(ARROWSSPRITENAME[0]);
        mArrowHighlighted = false;
    }
    if (IsPointerOverArrow(0))
        HighlightArrow(0);
    else if (IsPointerOverArrow(1))
        HighlightArrow(1);
    // Both buttons of one frame turn the carousel twice: the second turn is not held back by
    // the first.
    HFInput* input = HFInput::getinstance();
    if (input->GetButtonState(HFInput::WPAD_LEFT) == HFInput::PRESSED) {
        ProcessLeftRotation();
        HighlightArrow(0);
    }
    if (input->GetButtonState(HFInput::WPAD_RIGHT) == HFInput::PRESSED) {
        ProcessRightRotation();
        HighlightArrow(1);
    }
}

void HSVorlaneShop::OnButtonEvent(const HNMouseInterface::MouseButtonEvent& event)
{
    if (event.mState != HFInput::RELEASED)
        return;
    // An open help box takes all released buttons: A turns its pages until GoToNextPage reports
    // false, then closes it, and anything else is swallowed.
    if (mBottomBox != nullptr && mBottomBox->mState == BOTTOMZONE_SHOWN) {
        if (event.mButton == HFInput::WPAD_A && !mBottomBox->GoToNextPage()) {
            mBottomBox->Exit();
            ReAlignAButtonLabel();
        }
        return;
    }
    if (IsBottomBoxActive() || mShopState == SHOPSTATE_TURNING)
        return;
    if (event.mButton == HFInput::WPAD_B) {
        // The page states are the lowest values, so this ignores B while a band or the camera is
        // moving.
        if (mShopState <= SHOPSTATE_TRY)
            GoToPreviousPage();
        return;
    }
    if (event.mButton != HFInput::WPAD_A)
        return;
    // A hidden arrow still catches A on the first page: it does nothing there.
    if (IsPointerOverArrow(0)) {
        if (mShopState == SHOPSTATE_OUTFIT) {
            ProcessLeftRotation();
            HighlightArrow(0);
        }
    } else if (IsPointerOverArrow(1)) {
        if (mShopState == SHOPSTATE_OUTFIT) {
            ProcessRightRotation();
            HighlightArrow(1);
        }
    } else if (mShopState == SHOPSTATE_MAIN) {
        // The labels are filled while the first page is still leaving, so the outfit page is ready
        // before its screen is displayed.
        GoToNextPage();
        UpdateSelectionPageOnChangeOutfit();
    }
}

// An offered outfit is never tried directly: the press attempts the purchase, and once the outfit
// is owned the next press opens the try page. Locked outfits can be tried too. With too few points
// the status stays the same and the refresh shows the same texts.
int HSVorlaneShop::OnButtonCallBack(HFWidget*, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* shop = static_cast<HSVorlaneShop*>(data);
    const bool a = button == HFInput::WPAD_A || int(button) == kPointerButton;
    if (!a || event != HFEVENT_PRESSED || shop->mShopState == SHOPSTATE_TURNING)
        return 1;
    if (shop->IsCurrentOutfitInVorlaneShop())
        shop->UnlockOutfit();
    else
        shop->GoToNextPage();
    shop->UpdateSelectionPageOnChangeOutfit();
    return 1;
}

// ---- Buying ----

int HSVorlaneShop::GetCurrentOutfitStatus() const { return Profile()->mOutfitStatus[CostElement[mCurrentOutfit][2]]; }

bool HSVorlaneShop::IsCurrentOutfitInVorlaneShop() const { return IsOutfitOffered(GetCurrentOutfitStatus()); }

// The points are compared, not spent: one total can pay for several outfits.
void HSVorlaneShop::UnlockOutfit()
{
    const int* cost = CostElement[mCurrentOutfit];
    HSProfile* profile = Profile();
    if (profile->mFinessePoints >= float(cost[1]) && profile->mDisciplinePoints >= float(cost[0]))
        profile->mOutfitStatus[cost[2]] = OUTFIT_OWNED;
}

// ---- The outfit page ----

void HSVorlaneShop::UpdateSelectionPageOnChangeOutfit()
{
    // The four calls below each add one text, so after a refresh the list holds just the four
    // strings on show instead of growing with each outfit.
    mPriceTexts.clear();
    UpdateAndReplaceDisciplineCostLabel();
    UpdateAndReplaceFinessesCostLabel();
    UpdateAndReplaceDisciplineRemainingLabel();
    UpdateAndReplaceFinesseRemainingLabel();
    const HFImage* star = mIcons[ICON_STAR];
    mNameLabel->SetTextFromID(MODELSLOCALES[mCurrentOutfit], 1, 0, -1.0f);
    mNameLabel->SetWidth(kNameWidth);
    // Centres the name under the star: with the star at 194.5 and 17 wide, its middle is 203 and
    // the name starts at 203 - 37.5 = 165.5.
    mNameLabel->MoveTo(star->GetX() + star->GetWidth() / 2.0f - kNameWidth / 2.0f,
                       star->GetY() + star->GetHeight() + 5.0f);
    // Goes last because the status label is placed below the name label, whose position must be
    // final.
    SetTextDependOnOutfitStatus();
}

void HSVorlaneShop::UpdateAndReplaceDisciplineCostLabel()
{
    ReplacePriceLabel(mPriceLabels[PRICE_DISCIPLINE_COST], mIcons[ICON_DISCIPLINE],
                      decimaltext(CostElement[mCurrentOutfit][0]));
}

void HSVorlaneShop::UpdateAndReplaceFinessesCostLabel()
{
    ReplacePriceLabel(mPriceLabels[PRICE_FINESSE_COST], mIcons[ICON_FINESSE],
                      decimaltext(CostElement[mCurrentOutfit][1]));
}

void HSVorlaneShop::UpdateAndReplaceDisciplineRemainingLabel()
{
    ReplacePriceLabel(mPriceLabels[PRICE_DISCIPLINE_POINTS], mIcons[ICON_DISCIPLINE],
                      ChangeProfilScoreValueIntoString(ABILITY_DISCIPLINE));
}

void HSVorlaneShop::UpdateAndReplaceFinesseRemainingLabel()
{
    ReplacePriceLabel(mPriceLabels[PRICE_FINESSE_POINTS], mIcons[ICON_FINESSE],
                      ChangeProfilScoreValueIntoString(ABILITY_FINESSE));
}

void HSVorlaneShop::ReplacePriceLabel(HFLabel* label, HFImage* icon, std::unique_ptr<unsigned short[]> text)
{
    const float width = GetTextInPixelFromTextPrice(text.get());
    label->SetText(text.get(), 1, 0, -1.0f);
    label->MoveTo(icon->GetX() + icon->GetWidth() / 2.0f - width / 2.0f, label->GetY());
    // Moving the pointer does not move the characters, so the address given to the label stays
    // valid until the next refresh clears the list.
    mPriceTexts.push_back(std::move(text));
}

float HSVorlaneShop::GetTextInPixelFromTextPrice(const unsigned short* text)
{
    // The width depends on the size set on the shared font object, so the price size is set before
    // each measurement.
    fonts()->SetFontSize(zt_string(kMenuFont), kPriceFontSize.x, kPriceFontSize.y);
    return fonts()->GetUnicodeTextPixelSize(zt_string(kMenuFont), text);
}

// Rounded half up on the first two decimals: 0.5 shows 1, 0.49 shows 0.
std::unique_ptr<unsigned short[]> HSVorlaneShop::ChangeProfilScoreValueIntoString(Ability ability)
{
    const HSProfile* profile = Profile();
    float value = ability == ABILITY_DISCIPLINE ? profile->mDisciplinePoints
                  : ability == ABILITY_FINESSE  ? profile->mFinessePoints
                                                : 0.0f;
    // A save holds any float: one that is not a number counts as 0.
    if (!(value >= 0.0f))
        value = 0.0f;
    // Clamping before rounding keeps the result within 100: for 100.0 the test below sees 10000 %
    // 100 = 0 and adds nothing.
    HFUtils::Clamp(value, 0.0f, 100.0f);
    int whole = HFUtils::Floor(value);
    // For 72.5 the whole part is 72 and 7250 % 100 is 50, so 73 is shown; 72.25 gives 25 and stays
    // 72.
    if (HFUtils::Floor(value * 100.0f) % 100 >= 50)
        whole++;
    return decimaltext(whole);
}

// A status outside the three values reads as locked, the way the shop and the home count it.
void HSVorlaneShop::SetTextDependOnOutfitStatus()
{
    const int status = GetCurrentOutfitStatus();
    // The value indexes the text and colour tables, which have three entries, so a status from the
    // profile must be brought into range first.
    const int shown = IsOutfitOffered(status) || IsOutfitOwned(status) ? status : OUTFIT_LOCKED;
    if (mActionButton != nullptr)
        mActionButton->SetText(HFSubTitle::getinstance()->GetUnicodeFromID(AMESSAGE[IsOutfitOffered(status) ? 1 : 0]));
    const HFImage* star = mIcons[ICON_STAR];
    mStatusLabel->SetTextFromID(OUTFITSTEXTLOCALES[shown], 1, 0, -1.0f);
    mStatusLabel->SetWidth(kStatusWidth);
    // The text may wrap within the fixed width, so the height is measured for that width after the
    // text is set.
    mStatusLabel->SetHeight(fonts()->GetHeightText(zt_string(kMenuFont), mStatusLabel->GetText(), int(kStatusWidth)));
    mStatusLabel->MoveTo(star->GetX() + star->GetWidth() / 2.0f - kStatusWidth / 2.0f,
                         mNameLabel->GetY() + mNameLabel->GetHeight() + 4.0f);
    mStatusLabel->SetColor(kStatusColors[shown]);
    // The price measurements left the shared menu font at the price size; this sets it to the
    // prompt size.
    fonts()->SetFontSize(zt_string(kMenuFont), kPromptFontSize.x, kPromptFontSize.y);
}
