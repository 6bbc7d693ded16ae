/*
 * Drives a 3D room that leads to a wardrobe, a ballet book and an exam menu. Update runs one
 * handler for mState: a pressed menu button makes the menu slide out, the camera flies, and the
 * chosen place's state takes over; leaving the exam menu runs the path back. mPlace steers the
 * flight and mNextState says what follows, so both are set before a flight begins. Widget
 * callbacks answer presses, while the mouse listener answers releases of A and B. Load must come
 * before Start, which animates the models.
 */
#include "game/career/HSTanzelleHome.hpp"

#include <cmath>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/level/zt_base.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HNEntity.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/framework/HNWiimoteMouse.hpp"
#include "game/minigame/HNAdvanceButton.hpp"
#include "game/minigame/HSBottomZoneText.hpp"
#include "game/progress/HSProfileManager.hpp"

const HSTanzelleHome::CameraPlace HSTanzelleHome::kMainView = {{260.0f, -226.0f, -338.0f}, -375, -3300};
// Indexed by the PLACE values, so a row has to move together with its enumerator.
const HSTanzelleHome::CameraPlace HSTanzelleHome::kPlaces[3] = {{{65.0f, -107.0f, -130.0f}, -95, -2516},
                                                                {{183.0f, -116.0f, 300.0f}, -610, -4096},
                                                                {{8.0f, -96.0f, 20.0f}, -1210, -4025}};

namespace {

constexpr const char kMainScreen[] = "Main";
constexpr const char kWorldMapMusic[] = "music_worldmap";
const char* const kHelpTexts[] = {"HOMEBOX1", "HOMEBOX2", "HOMEBOX3", "HOMEBOX4"};
// Entry i is the name of the button that starts kExamTypes[i]. OnExamButtonCallBack pairs the two
// lists by index, so they must change together.
const char* const kExamTexts[HSTanzelleHome::kExamButtonCount] = {"EXASSOCI", "EXSCRAMB", "EXMEMORY", "EXPUZZLE"};
const ExamType kExamTypes[HSTanzelleHome::kExamButtonCount] = {EXAMTYPE_ASSOCIATION, EXAMTYPE_SCRAMBLED,
                                                               EXAMTYPE_MEMORY, EXAMTYPE_PUZZLE};
const Color kWhite(255, 255, 255, 255);
constexpr const char kMenuFont[] = "MenuFont";
constexpr const char kClickSound[] = "btn_valid";
const zt_vector2d kButtonFontSize{7.5f, 9.75f};
constexpr float kButtonDepth = 11.0f;
constexpr float kPromptDepth = 2.0f;
const zt_vector2d kMenuButtonSize{82.0f, 20.0f};
const zt_vector2d kExamButtonSize{100.0f, 20.0f};
constexpr float kExamButtonX = 10.0f;
constexpr float kExamButtonTop = 60.0f;
constexpr float kExamButtonStep = 23.0f;
constexpr float kWhiteFadeSeconds = 0.5f;
constexpr float kWhiteFadeSize = 2000.0f;
constexpr float kWhiteFadeDepth = 1.0f;
constexpr float kHelpLabelDepth = 3.0f;
constexpr float kWardrobeFadeSpeed = 10.0f;
constexpr float kStartFriction = 0.5f;
const zt_vector3d kBookPosition{0.75f, 0.0f, 1.25f};

HFSoundManager* sounds() { return zt_singleton<HFSoundManager>::getinstance(); }

// The screen lets go of the widget before it is deleted; otherwise it would keep a dangling
// pointer. A widget without a screen is simply deleted.
void removewidget(HFScreen* screen, HFWidget* widget)
{
    if (screen != nullptr)
        screen->RemoveWidget(widget);
    delete widget;
}

} // namespace

// ---- Widgets shared by the places ----

float HSTanzelleHome::Near() { return zt_driver::getznearlimit(); }

HSProfile* HSTanzelleHome::Profile() { return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile(); }

// Both menu callbacks use this to drop everything but a press with A or the focus button, releases
// included.
bool HSTanzelleHome::IsPress(HFWidget* widget, HFEventType event, int button)
{
    return widget != nullptr && event == HFEVENT_PRESSED && (button == HFInput::WPAD_A || button == kFocusButton);
}

// Writes the shared settings into the caller's desc, so a depth set by the caller is lost. The
// callback gets this object as its data pointer, which the static callbacks cast back. The
// destructor deletes buttons through the button lists, so a caller has to store the result in one
// of them.
HNAdvanceButton* HSTanzelleHome::NewButton(HFScreen* screen, HFButtonDesc& desc, HFWidgetCallBack callback)
{
    desc.mColor = kWhite;
    desc.mTextColor = kWhite;
    desc.mClickedSoundName = kClickSound;
    desc.mPosition.z = Near() + kButtonDepth;
    auto* button = new HNAdvanceButton;
    button->Create(&desc);
    button->InitForSingleScreen(screen);
    button->SetWidgetCallBack(callback, this);
    screen->AddWidget(button);
    return button;
}

// textId doubles as the widget's name, and the callbacks tell the buttons apart by that name.
// Changing an ID therefore means changing the comparison as well.
HNAdvanceButton* HSTanzelleHome::NewMenuButton(HFScreen* screen, const char* textId, zt_vector2d position,
                                               zt_vector2d size, HFWidgetCallBack callback)
{
    HFButtonDesc desc = HNUtils::ButtonDesc(textId, textId, "ButtonFont", kButtonFontSize);
    desc.mAlignment = TEXT_CENTER;
    desc.mPosition = {position.x, position.y, 0.0f};
    desc.mSize = size;
    HNAdvanceButton* button = NewButton(screen, desc, callback);
    button->mTextId = textId;
    return button;
}

HFImage* HSTanzelleHome::NewImage(HFScreen* screen, const char* name, zt_vector2d position, zt_vector2d size)
{
    return HNUtils::AddImage(screen, name, name, {position.x, position.y, Near() + kPromptDepth}, size);
}

HFLabel* HSTanzelleHome::NewLabel(HFScreen* screen, const char* name, const char* textId, zt_vector2d fontSize)
{
    HFLabelDesc desc = HNUtils::LabelDesc(name, textId, kMenuFont, fontSize, 0);
    desc.mPosition.z = Near() + kPromptDepth;
    HFFont::getinstance()->SetFontSize(zt_string(kMenuFont), fontSize.x, fontSize.y);
    return HNUtils::AddLabel(screen, desc);
}

HFImage* HSTanzelleHome::NewBPrompt(HFScreen* screen, const char* textId, HFLabel*& label)
{
    HFImage* image = NewImage(screen, "BButton", {13.0f, 231.0f}, {9.5f, 15.0f});
    label = NewLabel(screen, "buttonBLabel", textId, {10.0f, 11.5f});
    // Placed from the picture's own position and width, so the picture has to be made first.
    label->MoveTo(image->GetX() + image->GetWidth() + 2.0f, image->GetY() + 2.0f);
    return image;
}

HFImage* HSTanzelleHome::NewAPrompt(HFScreen* screen, const char* imageName, const char* labelName, HFLabel*& label)
{
    HFImage* image = NewImage(screen, "AButton", {230.0f, 231.0f}, {13.3f, 16.15f});
    // NewImage uses one string for both sprite and widget, so the widget gets its own name here.
    image->SetName(imageName);
    label = NewLabel(screen, labelName, "NEXT_MV_", {14.0f, 16.0f});
    // The label ends two units left of the picture, so a longer text starts further left.
    label->MoveTo(image->GetX() - label->GetWidth() - 2.0f, image->GetY());
    return image;
}

// ---- Life ----

HSTanzelleHome::HSTanzelleHome(HFMiniGame::ePlayerConf conf, bool allOutfits)
    : HSGameState(conf), mAllOutfits(allOutfits), mMemoryAtStart(zt_lowmem::getused())
{
    // The listener is added only when the default device really is a Wiimote mouse; releases of A
    // and B reach OnButtonEvent through it.
    HNInputDevice* mouse = HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE);
    if (dynamic_cast<HNWiimoteMouse*>(mouse) != nullptr)
        mouse->AddListener(mListener);
}

HSTanzelleHome::~HSTanzelleHome()
{
    for (auto* buttons : {&mMenuButtons, &mExamButtons, &mWardrobeButtons})
        for (HNAdvanceButton* button : *buttons)
            removewidget(button->mScreen, button);
    DeleteBookWidgets();
    // The device can outlive this object, so the listener must be taken off it, or a later event
    // would reach an owner that is gone.
    if (HNInputDevice* mouse = HNInputManager::getinstance()->FindDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE))
        mouse->RemoveListener(mListener);
    for (HNEntity* model : {mLeftDoor, mRightDoor, mBook, mSmallTanzelle})
        HNEntity::Release(model);
    for (HNEntity* model : mWardrobeModels)
        HNEntity::Release(model);
    delete mBottomBox;
    delete[] mOutfitName;
    if (mWardrobeNameLabel != nullptr)
        removewidget(mWardrobeScreen, mWardrobeNameLabel);
    sounds()->StopSound(kMusic);
    // Undoes the pause made in Start, so the world map's music can go on.
    sounds()->SetSoundPaused(kWorldMapMusic, 0);
    HFUtils::LogMemUsage(int(mMemoryAtStart), "Home");
}

void HSTanzelleHome::Load()
{
    HFMiniGame::Load();
    LoadWardrobeModels();
    mCurrentOutfit = Profile()->mCurrentOutfit;
    mLeftDoor = HNEntity::Create("./config/Home/LeftDoor.cfg", nullptr, -1);
    mRightDoor = HNEntity::Create("./config/Home/RightDoor.cfg", nullptr, -1);
    mBook = HNEntity::Create("./config/Home/book.cfg", nullptr, -1);
    mSmallTanzelle = HNEntity::Create("./config/Home/SmallTanzelle.cfg", nullptr, -1);
}

void HSTanzelleHome::Start()
{
    HFMiniGame::Start();
    if (mCamera != nullptr) {
        // The camera stands fixed at the main view until PrepareCamDependOnNextLocation switches
        // it to following.
        mCamera->InitPosition(kMainView.position, kMainView.angleX, kMainView.angleY, 0);
        mCamera->mLookAt = 0;
        mCamera->mMode = HFCamera::MODE_FIXED;
    }
    StartWardrobeModels();
    mBook->Init(kBookPosition, 0, 0, 0);
    mBook->PlayAnim("bookcloseidle", false, true);
    mSmallTanzelle->PlayAnim("tanzelleBoxRotation", true, true);
    mRightDoor->PlayAnim("wrrightdoorcloseidle", false, true);
    mLeftDoor->PlayAnim("wrleftdoorcloseidle", false, true);
    SetBookAButtonVisible(false);
    sounds()->PlaySound(kMusic, 1, 1, 1.0f, 1, nullptr, 0.0f);
    sounds()->SetSoundPaused(kWorldMapMusic, 1);
}

void HSTanzelleHome::Uninstall()
{
    // Saves the profiles before the base class uninstalls. They include the mark that the help was
    // seen, set in CreateMainPage.
    zt_singleton<HSProfileManager>::getinstance()->SaveAllProfiles();
    HFMiniGame::Uninstall();
}

void HSTanzelleHome::CreateGUIScreen()
{
    HSMiniGameBase::CreateGUIScreen();
    // Goes first because InitExamMenu puts its buttons on mMainScreen, which is created here.
    CreateMainPage();
    InitBookGUI();
    InitExamMenu();
    CreateWardrobeGUI();
    SetStartingScreen(zt_string(kMainScreen));
}

void HSTanzelleHome::ExitToMiniGame()
{
    // A destination beyond GAMESTATE_CREDITS is not switched to, and the home simply stays open.
    if (mDestination > GAMESTATE_CREDITS)
        return;
    HSGameSwitch::SetMiniGame(mDestination, SESSIONTYPE_NONE, -1);
    if (mBase != nullptr)
        mBase->setflagquit(0);
}

// ---- Frame ----

void HSTanzelleHome::Update()
{
    HSMiniGameBase::Update();
    HSMenuBase::Update();
    if (mCamera != nullptr)
        mCamera->Update();
    // Runs after the camera has moved, so the arrival tests see this frame's position.
    UpdateHomeState();
}

void HSTanzelleHome::UpdateHomeState()
{
    switch (mState) {
    case STATE_WARDROBE: UpdateWardRobe(); break;
    case STATE_BALLET_BOOK: UpdateBook(); break;
    case STATE_EXAM_MENU: UpdateExam(); break;
    // Set again in each frame, because the entering and flight states may have hidden the prompt.
    case STATE_MAIN_MENU: SetBPromptVisible(true); break;
    case STATE_MAIN_MENU_ENTERING: UpdateMainMenuEntering(); break;
    case STATE_MAIN_MENU_LEAVING: UpdateMainMenuLeaving(); break;
    case STATE_CAMERA_TO_PLACE: UpdateCameraToPlace(); break;
    case STATE_CAMERA_TO_MAIN_VIEW: UpdateCameraToMainView(); break;
    }
}

void HSTanzelleHome::Render()
{
    if (mState == STATE_BALLET_BOOK || mState == STATE_EXAM_MENU) {
        mTitleBand.Render();
        mWhiteFade.Render();
    } else if (mState == STATE_WARDROBE) {
        for (HNAdvanceButton* button : mWardrobeButtons)
            button->RenderAll(4);
    }
}

// Runs the exit of the old state, then the entry of the new one, and stores the new state last.
// Both hooks still find the old value in mState and must go by their argument. A state change made
// inside a hook would be overwritten here.
void HSTanzelleHome::ChangeHomeState(State state)
{
    OnExitHomeState(mState);
    OnEnterHomeState(state);
    mState = state;
}

// The doors open when the menu is left for the wardrobe and close when the wardrobe is left. The
// first test reads mPlace, which OnButtonCallBack sets before it changes the state. Each movement
// queues its idle animation, so the doors then stay open or closed.
void HSTanzelleHome::OnExitHomeState(State state)
{
    if (state == STATE_MAIN_MENU && mPlace == PLACE_WARDROBE) {
        mRightDoor->PlayAnim("wrrightdooropen", false, true);
        mRightDoor->PlayAnimAfterCurrentEnds("wrrightdooropenidle", false);
        mLeftDoor->PlayAnim("wrleftdooropen", false, true);
        mLeftDoor->PlayAnimAfterCurrentEnds("wrleftdooropenidle", false);
    } else if (state == STATE_WARDROBE) {
        mRightDoor->PlayAnim("wrrightdoorclose", false, true);
        mRightDoor->PlayAnimAfterCurrentEnds("wrrightdoorcloseidle", false);
        mLeftDoor->PlayAnim("wrleftdoorclose", false, true);
        mLeftDoor->PlayAnimAfterCurrentEnds("wrleftdoorcloseidle", false);
    }
}

void HSTanzelleHome::OnEnterHomeState(State state)
{
    if (state == STATE_CAMERA_TO_PLACE || state == STATE_CAMERA_TO_MAIN_VIEW) {
        // Picks the flight from mPlace, so the place must be set before a camera state is entered.
        PrepareCamDependOnNextLocation();
    } else if (state == STATE_WARDROBE) {
        mWardrobeScreen->Display();
        for (HNAdvanceButton* button : mWardrobeButtons)
            button->InitFade(true, kWardrobeFadeSpeed);
    }
}

// The help box of a first visit is read before the menu comes in.
void HSTanzelleHome::UpdateMainMenuEntering()
{
    if (mBottomBox->mState != BOTTOMZONE_HIDDEN) {
        mBottomBox->Update();
        // B does nothing in this state, so its prompt is hidden while the help is read.
        SetBPromptVisible(false);
    } else if (SlideInOrOut(true)) {
        ChangeHomeState(STATE_MAIN_MENU);
    }
}

void HSTanzelleHome::UpdateMainMenuLeaving()
{
    if (!SlideInOrOut(false))
        return;
    ChangeHomeState(mNextState);
    // The change above has used mNextState to start the flight; only now may it name the state
    // that follows. The cast works only while State and Place give each place the same number.
    mNextState = State(mPlace);
}

void HSTanzelleHome::UpdateCameraToPlace()
{
    CameraDamping();
    // The flight starts from the main view and goes to the place in mPlace, so being at any of the
    // three means that it has arrived.
    if (!CameraAt(kPlaces[PLACE_WARDROBE]) && !CameraAt(kPlaces[PLACE_BALLET_BOOK]) &&
        !CameraAt(kPlaces[PLACE_EXAM_MENU])) {
        SetBPromptVisible(false);
        return;
    }
    // Restores the friction and the counter that CameraFrictionUpdate has changed, so the next
    // flight does not start with the brakes on.
    if (mCamera != nullptr)
        mCamera->mFollowDamping = kStartFriction;
    mFrictionCounter = kFrictionCounterStart;
    if (mNextState == STATE_BALLET_BOOK)
        FadeBookArrows(true);
    else if (mNextState == STATE_WARDROBE)
        ActivateWardrobeButtons(true);
    ChangeHomeState(mNextState);
    // The wardrobe displays a screen of its own on entry, so the main screen's prompt stays hidden
    // there.
    if (mState != STATE_WARDROBE) {
        SetBPromptText("BUTTONB_");
        SetBPromptVisible(true);
    }
}

// Only flights to a place brake; CameraDamping is not called on the way back. Whoever starts the
// return sets mNextState first, as the exam menu does with STATE_MAIN_MENU_ENTERING.
void HSTanzelleHome::UpdateCameraToMainView()
{
    if (!CameraAt(kMainView)) {
        SetBPromptVisible(false);
        return;
    }
    ChangeHomeState(mNextState);
    SetBPromptText("RTN_GAME");
    SetBPromptVisible(true);
}

// Called anew in each frame until it returns true. Only the first two buttons are asked: between
// their in and out positions they travel 97 and 106 units, the exam button only 65.
bool HSTanzelleHome::SlideInOrOut(bool in)
{
    for (HNAdvanceButton* button : mMenuButtons)
        button->MoveInOrOut(in);
    return !mMenuButtons[0]->mIsMoving && !mMenuButtons[1]->mIsMoving;
}

// ---- Input ----

void HSTanzelleHome::ButtonEventListener::OnEvent(const HNInputDevice::InputEvent& event)
{
    // Other kinds of input event fail the cast and are dropped.
    if (auto* button = dynamic_cast<const HNMouseInterface::MouseButtonEvent*>(&event))
        mOwner->OnButtonEvent(*button);
}

void HSTanzelleHome::OnButtonEvent(const HNMouseInterface::MouseButtonEvent& event)
{
    // Acting on the release alone gives one action per push of the button.
    if (event.mState != HFInput::RELEASED)
        return;
    if (event.mButton == HFInput::WPAD_A)
        OnAReleased();
    else if (event.mButton == HFInput::WPAD_B)
        OnBReleased();
}

// One release can pass both tests: in the book state a shown box is advanced and the book gets the
// release too. At the exam menu A does not turn the box's page; that box goes away together with
// the menu.
void HSTanzelleHome::OnAReleased()
{
    if (mBottomBox->mState == BOTTOMZONE_SHOWN && mPlace != PLACE_EXAM_MENU)
        AdvanceHelpBox();
    if (mState == STATE_BALLET_BOOK)
        OnBookAReleased();
}

void HSTanzelleHome::OnBReleased()
{
    switch (mState) {
    case STATE_WARDROBE: LeaveWardrobe(); break;
    case STATE_BALLET_BOOK: OnBookBReleased(); break;
    case STATE_EXAM_MENU:
        // While the exam menu slides or the white fade runs, B is ignored.
        if (mExamState == EXAMSTATE_CHOOSING)
            ChangeExamState(EXAMSTATE_LEAVING);
        break;
    case STATE_MAIN_MENU:
        // ExitToMiniGame reads mDestination, so it is set first.
        mDestination = GAMESTATE_WORLD_MAP;
        LeaveForMiniGame();
        ExitToMiniGame();
        break;
    // B is ignored while the menu slides or the camera flies, so it cannot cut a transition short.
    default: break;
    }
}

// While GoToNextPage reports another page nothing else happens; after the last one the box closes.
// That gives back the cursor which CreateMainPage hid on a first visit. The A prompt is created
// only on such a visit, hence the null test.
void HSTanzelleHome::AdvanceHelpBox()
{
    if (mBottomBox->GoToNextPage())
        return;
    HFCursor::getinstance()->SetVisible(1);
    mBottomBox->Exit();
    if (mAImage != nullptr && mALabel != nullptr) {
        mAImage->SetVisible(0);
        mALabel->SetVisible(0);
    }
}

int HSTanzelleHome::OnButtonCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* home = static_cast<HSTanzelleHome*>(data);
    // The state test drops presses made while the menu is still sliding or already left.
    if (!IsPress(widget, event, button) || home->mState != STATE_MAIN_MENU)
        return 1;
    const zt_string name(widget->GetName());
    home->mNextState = STATE_CAMERA_TO_PLACE;
    // Any name other than the two tested leads to the exam menu, so a fourth button would need a
    // case of its own. The place is set before the state changes because the exit hook reads it to
    // open the wardrobe doors.
    home->mPlace = name == "BUTTONBO" ? PLACE_BALLET_BOOK : name == "BWARDROD" ? PLACE_WARDROBE : PLACE_EXAM_MENU;
    home->ChangeHomeState(STATE_MAIN_MENU_LEAVING);
    return 1;
}

// ---- Camera ----

// A home whose configuration did not load has no camera to fly: every place is reached at once.
bool HSTanzelleHome::CameraAt(const CameraPlace& place) const
{
    if (mCamera == nullptr)
        return true;
    const zt_vector3d& p = mCamera->mPosition;
    // The comparison is exact: a camera that came to rest 0.1 short of the place would leave the
    // flight state waiting.
    return p.x == place.position.x && p.y == place.position.y && p.z == place.position.z;
}

void HSTanzelleHome::PrepareCamDependOnNextLocation()
{
    if (mCamera == nullptr)
        return;
    mCamera->mMode = HFCamera::MODE_FOLLOW_PROGRESSIVE;
    mCamera->mFollowDamping = kStartFriction;
    switch (mPlace) {
    case PLACE_WARDROBE: InitCamMovement(kPlaces[PLACE_WARDROBE], 2, 1, kMainView); break;
    case PLACE_BALLET_BOOK: InitCamMovement(kPlaces[PLACE_BALLET_BOOK], 3, 0, kMainView); break;
    case PLACE_EXAM_MENU: InitCamMovement(kPlaces[PLACE_EXAM_MENU], 3, 0, kMainView); break;
    // mPlace already names the main view here, so the start of the flight is found from where the
    // camera stands. The senses are the pair not used on the way out: 2 and 1 lead to the
    // wardrobe, 3 and 0 back from it.
    case PLACE_MAIN_VIEW:
        if (CameraAt(kPlaces[PLACE_BALLET_BOOK]))
            InitCamMovement(kMainView, 2, 1, kPlaces[PLACE_BALLET_BOOK]);
        else if (CameraAt(kPlaces[PLACE_WARDROBE]))
            InitCamMovement(kMainView, 3, 0, kPlaces[PLACE_WARDROBE]);
        else if (CameraAt(kPlaces[PLACE_EXAM_MENU]))
            InitCamMovement(kMainView, 2, 1, kPlaces[PLACE_EXAM_MENU]);
        break;
    default: break;
    }
}

// The camera follows the destination from the source, turning from the source angles to the
// destination angles in the senses given as it covers the distance.
void HSTanzelleHome::InitCamMovement(const CameraPlace& to, int senseX, int senseY, const CameraPlace& from)
{
    // The camera is not tested here; PrepareCamDependOnNextLocation has already returned if there
    // is none.
    mCamera->mFollowedPoint = to.position;
    mCamera->mPitchDirection = senseX;
    mCamera->mYawDirection = senseY;
    mCamera->mPitchEnd = to.angleX;
    mCamera->mYawEnd = to.angleY;
    mCamera->mProgressStart = from.position;
    mCamera->mPitchStart = from.angleX;
    mCamera->mYawStart = from.angleY;
}

// Near its place the camera brakes: the friction grows as the counter runs down.
void HSTanzelleHome::CameraDamping()
{
    if (mCamera == nullptr)
        return;
    // During a flight to a place mNextState is the destination's state. Each place has its own
    // braking distance and highest friction: the book brakes from 300 units up to 1.5, the
    // wardrobe from 150 up to 1.1.
    switch (mNextState) {
    case STATE_BALLET_BOOK:
        CameraFrictionUpdate(kPlaces[PLACE_BALLET_BOOK].position, 300, 10, 0.01f, 0.5f, 1.5f);
        break;
    case STATE_EXAM_MENU: CameraFrictionUpdate(kPlaces[PLACE_EXAM_MENU].position, 200, 10, 0.01f, 0.5f, 1.2f); break;
    case STATE_WARDROBE: CameraFrictionUpdate(kPlaces[PLACE_WARDROBE].position, 150, 9, 0.01f, 0.5f, 1.1f); break;
    default: break;
    }
}

// Brakes only while the distance, rounded down, is below both the limit and the counter. On the
// way to the wardrobe a distance of 120.7 and a counter of 200 pass, so friction goes from 0.5 to
// 0.51 and the counter to 191. Once the counter has dropped to the distance or below, braking
// pauses until the camera is nearer.
void HSTanzelleHome::CameraFrictionUpdate(const zt_vector3d& target, int distanceLimit, int counterStep,
                                          float frictionStep, float minFriction, float maxFriction)
{
    const int distance = int(std::floor((target - mCamera->mPosition).Length()));
    if (distance >= distanceLimit || distance >= mFrictionCounter)
        return;
    mCamera->mFollowDamping += frictionStep;
    HFUtils::Clamp(mCamera->mFollowDamping, minFriction, maxFriction);
    mFrictionCounter -= counterStep;
}

// ---- Main page ----

void HSTanzelleHome::CreateMainPage()
{
    mMainScreen = HNUtils::NewScreen(kMainScreen);
    // The rows fix the order of mMenuButtons: wardrobe, book, exams. SlideInOrOut and the enabling
    // of the book button below rely on these indexes. The wardrobe button starts at x = -92 and is
    // 82 wide, so it ends at -10, off the left edge.
    const struct
    {
        const char* id;
        zt_vector2d in, out, start;
    } buttons[] = {{"BWARDROD", {5.0f, 210.0f}, {-92.0f, 210.0f}, {-92.0f, 210.0f}},
                   {"BUTTONBO", {169.0f, 210.0f}, {275.0f, 210.0f}, {260.0f, 210.0f}},
                   {"BUTTONEX", {87.0f, 210.0f}, {87.0f, 275.0f}, {87.0f, 275.0f}}};
    for (const auto& b : buttons) {
        HNAdvanceButton* button = NewMenuButton(mMainScreen, b.id, b.start, kMenuButtonSize, OnButtonCallBack);
        button->mInPosition = b.in;
        button->mOutPosition = b.out;
        mMenuButtons.push_back(button);
    }
    // The book button stays disabled until the profile has a story or a pioneer unlocked.
    mMenuButtons[1]->SetEnabled(Profile()->IsAnyOfStoriesOrPioneersUnlocked() ? 1 : 0);
    // Must run before the help is marked as seen below, because it reads the same flag to decide
    // whether the box opens.
    CreateHelpBox();
    mBImage = NewBPrompt(mMainScreen, "RTN_GAME", mBLabel);
    if (Profile()->mHelpSeen[kHomeHelp] == 0) {
        CreateAPrompt();
        // The cursor stays hidden while the first help is read; AdvanceHelpBox shows it again
        // after the last page.
        HFCursor::getinstance()->SetVisible(0);
        Profile()->mHelpSeen[kHomeHelp] = 1;
    } else {
        SetCursorVisible(true);
    }
}

void HSTanzelleHome::CreateHelpBox()
{
    const bool firstVisit = Profile()->mHelpSeen[kHomeHelp] == 0;
    // The box is made on every visit, even if it stays closed, because the exam menu uses it again
    // with another text.
    mBottomBox = new HSBottomZoneText;
    mBottomBox->mOneTextPerPage = true;
    HSTextIdList* ids = HSPageGenerator::NewTextIdList();
    for (const char* id : kHelpTexts)
        HSPageGenerator::AddTextId(ids, id);
    mBottomBox->Init(mMainScreen, ids, false);
    // The list belongs to this method and is freed as soon as Init has returned.
    HSPageGenerator::FreeTextIdList(ids);
    mBottomBox->SetZorderOfLabelDisplayed(Near() + kHelpLabelDepth);
    if (firstVisit)
        mBottomBox->Enter();
}

void HSTanzelleHome::CreateAPrompt()
{
    mAImage = NewAPrompt(mMainScreen, "AButton", "buttonALabel", mALabel);
    mALabel->SetVisible(0);
}

void HSTanzelleHome::SetBPromptVisible(bool visible)
{
    mBImage->SetVisible(visible ? 1 : 0);
    mBLabel->SetVisible(visible ? 1 : 0);
}

void HSTanzelleHome::SetBPromptText(const char* textId)
{
    mBLabel->SetTextFromID(textId, mBLabel->IsVisible(), 0, -1.0f);
}

// ---- Exam menu ----

void HSTanzelleHome::InitExamMenu()
{
    for (int i = 0; i < kExamButtonCount; i++) {
        // Gives y = 60, 83, 106 and 129. The buttons start at x = -100 and are 100 wide, so they
        // wait just past the left edge.
        const float y = kExamButtonTop + kExamButtonStep * float(i);
        HNAdvanceButton* button =
            NewMenuButton(mMainScreen, kExamTexts[i], {-kExamButtonSize.x, y}, kExamButtonSize, OnExamButtonCallBack);
        button->mInPosition = {kExamButtonX, y};
        button->mOutPosition = {-kExamButtonSize.x, y};
        mExamButtons.push_back(button);
    }
    mWhiteFade.SetSprite("whiteback");
    mWhiteFade.ScaleProportionnallyToLqdSize(kWhiteFadeSize, kWhiteFadeSize);
    mWhiteFade.SetCenterPosition({128.0f, 128.0f});
    mWhiteFade.SetZOrder(Near() + kWhiteFadeDepth);
    mWhiteFade.mVisible = false;
    // Set directly, because there is no earlier exam state whose exit should run.
    mExamState = EXAMSTATE_ENTERING;
    EnterExamState(EXAMSTATE_ENTERING);
}

void HSTanzelleHome::UpdateExam()
{
    switch (mExamState) {
    case EXAMSTATE_ENTERING:
        // Holds on the first frame of a visit, since the main menu comes in only after the box is
        // hidden. Enter then brings the box out, so the text is set once and not in each frame of
        // the slide.
        if (mBottomBox->mState == BOTTOMZONE_HIDDEN) {
            mTitleBand.UpdateText(zt_string("BUTTONEX"));
            HSTextIdList* ids = HSPageGenerator::NewTextIdList();
            HSPageGenerator::AddTextId(ids, "BZBTESTS");
            mBottomBox->mOneTextPerPage = false;
            mBottomBox->UpdateWithNewText(ids, false);
            HSPageGenerator::FreeTextIdList(ids);
            mBottomBox->Enter();
        }
        mBottomBox->Update();
        if (SlideExamMenu(true))
            ChangeExamState(EXAMSTATE_CHOOSING);
        break;
    case EXAMSTATE_CHOOSING:
        if (mBottomBox->mState != BOTTOMZONE_HIDDEN)
            mBottomBox->Update();
        break;
    case EXAMSTATE_CHOSEN:
        // The exam is started only after the white fade has run to its end.
        if (mWhiteFade.IsFadeFinished())
            ChangeExamState(EXAMSTATE_STARTING);
        break;
    case EXAMSTATE_STARTING:
        HSGameSwitch::SetExamMiniGame(GAMESTATE_PRACTICE_EXAM, mChosenExam);
        if (mBase != nullptr)
            mBase->setflagquit(0);
        break;
    case EXAMSTATE_LEAVING:
        // The slide may end before the box has closed. UpdateMainMenuEntering then goes on
        // updating it and holds the main menu back until it is hidden.
        if (mBottomBox->mState == BOTTOMZONE_SHOWN)
            mBottomBox->Exit();
        if (mBottomBox->mState != BOTTOMZONE_HIDDEN)
            mBottomBox->Update();
        if (SlideExamMenu(false)) {
            // Made ready at once for the next visit. mPlace has to be set before the home state
            // changes, because entering the flight reads it.
            ChangeExamState(EXAMSTATE_ENTERING);
            mPlace = PLACE_MAIN_VIEW;
            mNextState = STATE_MAIN_MENU_ENTERING;
            ChangeHomeState(STATE_CAMERA_TO_MAIN_VIEW);
        }
        break;
    }
}

bool HSTanzelleHome::SlideExamMenu(bool in)
{
    for (HNAdvanceButton* button : mExamButtons)
        button->MoveInOrOut(in);
    mTitleBand.MoveInAndOut(in);
    // The exam buttons share one path of 110 units, from x = -100 to 10, so the first speaks for
    // the rest; the title band must have arrived too.
    return !mExamButtons[0]->mIsMoving && mTitleBand.mArrived;
}

// Follows the order of ChangeHomeState: exit, entry, then the stored state.
void HSTanzelleHome::ChangeExamState(ExamState state)
{
    ExitExamState(mExamState);
    EnterExamState(state);
    mExamState = state;
}

void HSTanzelleHome::EnterExamState(ExamState state)
{
    if (state == EXAMSTATE_ENTERING) {
        mTitleBand.UpdateText(zt_string("BUTTONEX"));
    } else if (state == EXAMSTATE_CHOSEN) {
        // InitExamMenu left the picture invisible, so it is switched on before it fades from clear
        // to full white.
        mWhiteFade.mVisible = true;
        mWhiteFade.InitFade(true, kWhiteFadeSeconds, 0, 255);
    }
}

void HSTanzelleHome::ExitExamState(ExamState state)
{
    if (state == EXAMSTATE_LEAVING)
        mTitleBand.UpdateText(zt_string("CLBALCHA"));
}

int HSTanzelleHome::OnExamButtonCallBack(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    auto* home = static_cast<HSTanzelleHome*>(data);
    // The first press moves the state on to EXAMSTATE_CHOSEN, so a second press during the white
    // fade cannot change the chosen exam. Presses made while the buttons slide are dropped in the
    // same way.
    if (!IsPress(widget, event, button) || home->mExamState != EXAMSTATE_CHOOSING)
        return 1;
    const zt_string name(widget->GetName());
    for (int i = 0; i < kExamButtonCount; i++)
        if (name == kExamTexts[i])
            home->mChosenExam = kExamTypes[i];
    home->ChangeExamState(EXAMSTATE_CHOSEN);
    return 1;
}
