/*
 * Runs the training menu, where the player goes through kinds of training, their lessons and the
 * tutorials, then leaves for a lesson or the world map. CreateGUIScreen builds the lessons page
 * with its rows, help zone and faces; Start sets the first state, the camera and, for a lesson
 * asked for directly, the phase. From then on mPhase steers the menu: button events and finished
 * animations change it, and UpdatePhase takes one step of it per frame, repeating a slide or fade
 * until it reports its end. Leaving goes through mNextGameState, which ExitToMiniGame hands to the
 * application before quitting the level.
 */
#include "game/frontend/HSTraining.hpp"

#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/career/HSCutsceneManager.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCamera.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNEntity.hpp"
#include "game/framework/HNInputManager.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/frontend/HSUnlockMessage.hpp"
#include "game/minigame/HSTanzelineDefines.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"

namespace {

constexpr const char kLessonsPage[] = "LessonsPage";
constexpr const char kPlayPage[] = "PlayPage";
constexpr int kHelpPage = 1; // the training menu's help flag in the profile
// A full turn in the camera's angle units, so 2048 is a quarter turn. At kCameraTurnPerSecond the
// circle takes 8192 / 125, about 65 seconds.
constexpr int kTurn = 8192;
constexpr float kCameraRadius = 325.0f;
constexpr int kCameraTurnPerSecond = 125;
constexpr float kLabelTimeWrap = 4096.0f;
constexpr float kFaceFade = 0.3f;
constexpr float kAddonFade = 0.5f;
const Color kWhite(255, 255, 255, 255);

// Depths on this menu are offsets from the near limit, so pictures and texts keep their order
// among themselves whatever that limit is.
float Near() { return zt_driver::getznearlimit(); }
bool Paused() { return g_pApp->IsPaused(); }
HFCursor* Cursor() { return zt_singleton<HFCursor>::getinstance(); }
HSCutsceneManager* Cutscenes() { return zt_singleton<HSCutsceneManager>::getinstance(); }
// An id of -1 stands for no cutscene. The start phase and the unlock messages both wait on this
// test.
bool CutsceneRuns() { return Cutscenes()->mCurrentId != -1; }

HNInputDevice* RemoteMouse()
{
    return HNInputManager::getinstance()->GetDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE);
}

void SetupFace(HNPicture& face, const char* sprite, zt_vector2d centre, float depth)
{
    // The sprite has to be set before the centre: a sprite that failed to load leaves the picture
    // unplaced, while its depth is still set.
    face.SetSprite(sprite);
    if (face.GetSprite() != nullptr)
        face.SetCenterPosition(centre);
    face.SetZOrder(Near() + depth);
}

} // namespace

// ---- Briefing ----

Training::Briefing::Briefing(HSTraining& training) : HSMiniGameState(training), mTraining(training) {}

// Start calls this by hand and afterwards sets the cursor again from the help flag, so on a first
// visit the cursor shown here is hidden again.
void Training::Briefing::EnterMiniGameState()
{
    zt_singleton<HNParticle2dManager>::getinstance()->SetParticle2dPointerEmitterActive(true);
    mTraining.SetCursorVisible(true);
}

// ---- Life ----

HSTraining::HSTraining(HFMiniGame::ePlayerConf conf, SessionType type, int lesson) : HSGameState(conf)
{
    mStartMemory = int(zt_lowmem::getused());
    RemoteMouse()->AddListener(mListener);
    // A lesson of -1 opens the menu normally. Any other number makes Start go straight to the
    // leaving phase, so the lesson's number and kind must both be known from here on.
    if (lesson != -1) {
        mLessonNumber = lesson;
        mStartWithLesson = true;
        // The lesson started at once is of the kind given, which SetMiniGame needs.
        SetTrainingSessionType(type);
    }
}

HSTraining::~HSTraining()
{
    // The listener goes first, so that no button event reaches a menu half torn down. The device
    // is looked up again and tested, since there may be none left to unregister from.
    if (HNInputDevice* mouse = HNInputManager::getinstance()->FindDefaultDevice(HNInputDevice::Device::WIIMOTEMOUSE))
        mouse->RemoveListener(mListener);
    HNEntity::Release(mDancer);
    delete mHelpZone;
    // Boxes still queued when the menu closes are deleted here; the finished ones were already
    // deleted and erased by ManageUnlockMessage.
    for (HSUnlockMessage* message : mUnlockMessages)
        delete message;
    // The buttons are made after the page, so without a page there are none to free. Each is taken
    // off the page before it is deleted, which keeps the page from holding a pointer to a dead
    // widget.
    if (mLessonsPage != nullptr) {
        for (auto* buttons : {&mRows, &mArrows, &mTutorialRows, &mTutorialArrows})
            for (HNAdvanceButton* button : *buttons) {
                mLessonsPage->RemoveWidget(button);
                delete button;
            }
        mLessonsPage->RemoveWidget(mTutorialButton);
    }
    delete mTutorialButton;
    zt_singleton<HFSoundManager>::getinstance()->StopAllMusics();
    HFUtils::LogMemUsage(mStartMemory, "Training Menu");
}

HSProfile* HSTraining::Profile() { return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile(); }

void HSTraining::Load()
{
    HFMiniGame::Load();
    Cutscenes()->LoadCutsceneData(this);
    LoadTanzelineStretchingEntity();
}

void HSTraining::LoadTanzelineStretchingEntity()
{
    // The model follows the outfit in the current profile, so a profile must be selected before
    // loading. The path is the mini-game's directory, then "/models/", then "character" with the
    // outfit's suffix.
    zt_string name = GetCustomModelConfigFileName(Profile()->mCurrentOutfit);
    const std::string path = std::string(mDirectory.getstrbuffer()) + "/models/" + name.getstrbuffer();
    mDancer = HNEntity::Create(path.c_str(), nullptr, -1);
}

zt_string HSTraining::GetCustomModelConfigFileName(BalletOutfits outfit)
{
    const char* suffix = GetOutfitDanceSuffix(outfit);
    // An outfit without a suffix is reported and replaced by TrainingTight. That default must keep
    // a suffix of its own, because adding a null pointer to the std::string below is undefined.
    if (suffix == nullptr) {
        zt_driver::messagebox(const_cast<char*>(
            "HSTraining::GetCustomModelConfigFileName:\n\t unknow custom outfit value, set trainingTight as default"));
        suffix = GetOutfitDanceSuffix(TrainingTight);
    }
    return zt_string((std::string("character") + suffix).c_str());
}

void HSTraining::CreateGUIScreen()
{
    HSMiniGameBase::CreateGUIScreen();
    CreateLessonsPage();
    CreateStatePlayPage();
    SetStartingScreen(zt_string(kLessonsPage));
    SetCursorVisible(false);
}

void HSTraining::CreatePauseMenu()
{
    // One row per pause button. The loop's bound of 2 and the size of mPauseButtons have to grow
    // with this table.
    const struct
    {
        const char* name;
        const char* textId;
    } buttons[] = {{"ResumeTraining", "RESUMEBT"}, {"MainMenu", "MAINMEBT"}};
    for (int i = 0; i < 2; i++) {
        HFButtonDesc desc;
        desc.mName = buttons[i].name;
        desc.mTextID = buttons[i].textId;
        desc.mFontName = "MenuFont";
        desc.mTextColor = kWhite;
        mPauseButtons[i].Create(&desc);
    }
}

void HSTraining::CreateStatePlayPage()
{
    mPlayPage = HNUtils::NewScreen(kPlayPage);
}

void HSTraining::CreateLessonsPage()
{
    // Availabilities are worked out before the menus are built, and the check for new items comes
    // after, once the buttons exist.
    CheckAllTrainingAvailabilities();
    mLessonsPage = HNUtils::NewScreen(kLessonsPage);
    CreateTrainingMenu();
    CreateTutorialMenu();
    CreateTopZone();
    CreateHelpZone();
    CreateBButtonHint();
    // The A hint belongs to the first visit, when the help opens by itself. On later visits its
    // widgets don't exist, which is why OnButtonEvent tests them for null.
    if (Profile()->mHelpSeen[kHelpPage] == 0)
        CreateAButtonHint();
    CheckAllForNew();
    CreatePictures();
}

// The band covers the screen's width and slides between just above the screen and its top.
void HSTraining::CreateTopZone()
{
    mTopZone.SetSpriteAcrossScreen("topZone");
    // The resting place above the screen comes from the sprite's height, so the sprite must be set
    // first: a band 40 high waits at y -40 and slides to y 1.
    mTopZone.mOutPosition = zt_vector2d(0.0f, -mTopZone.GetHeight());
    mTopZone.mInPosition = zt_vector2d(0.0f, 1.0f);
    mTopZone.SetPosition(mTopZone.mOutPosition);
    mTopZone.InitForSingleScreen(mLessonsPage, 1);
    mTopZone.UpdateText(zt_string("LESSONTI"));
}

// Each help text is a page of its own, shown at once on the first visit.
void HSTraining::CreateHelpZone()
{
    mHelpZone = new HSBottomZoneText;
    for (unsigned row = 0; row < 4; row++)
        mHelpZone->AddIrregularRow(row, 184.0f);
    mHelpZone->mOneTextPerPage = true;
    // The list of ids stays this method's own: it is handed to Init and freed straight after.
    // InitTypeTrainingBottomBar does the same with its list.
    HSTextIdList* ids = HSPageGenerator::NewTextIdList();
    for (const char* id : BOTTOMBARLOCALE)
        HSPageGenerator::AddTextId(ids, id);
    mHelpZone->Init(mLessonsPage, ids, false);
    HSPageGenerator::FreeTextIdList(ids);
    mHelpZone->SetZorderOfLabelDisplayed(Near() + 3.0f);
    if (Profile()->mHelpSeen[kHelpPage] == 0) {
        mHelpZone->Enter();
        mHelpZone->Update();
    }
}

void HSTraining::CreateBButtonHint() { AddBButtonHint(mLessonsPage, "RTN_GAME"); }

void HSTraining::CreateAButtonHint()
{
    HFImage* image = HNUtils::AddImage(mLessonsPage, "AButton", "AButton", zt_vector3d(230.0f, 231.0f, Near() + 2.0f),
                                       zt_vector2d(13.3f, 16.15f));
    HFLabelDesc desc = HNUtils::LabelDesc("buttonALabel", "NEXT_MV_", "MenuFont", zt_vector2d(14.0f, 16.0f), 0);
    HFLabel* label = HNUtils::NewLabel(desc);
    zt_singleton<HFFont>::getinstance()->SetFontSize(zt_string("MenuFont"), 14.0f, 16.0f);
    // The label ends 2 units left of the image, so its width must be known first: with the image
    // at x 230 and a label 50 wide, it starts at 178.
    label->MoveTo(image->GetX() - label->GetWidth() - 2.0f, image->GetY() + 2.0f);
    label->SetZIndex(Near() + 2.0f);
    label->SetVisible(0);
    mLessonsPage->AddWidget(label);
}

void HSTraining::CreatePictures()
{
    SetupFace(mTeacherFace, "PemraFace", PemraPosition, 2.0f);
    mTeacherFace.SetScaleX(-1.0f);
    // The teacher's face starts fully transparent and stays so until EnterOrExitBottomBar first
    // sees the help zone move.
    mTeacherFace.SetAlpha(0);
    SetupFace(mTeacherSmallFace, "PemraMiniFace", PemraMiniFacePosition, 3.0f);
    mTeacherSmallFace.mVisible = false;
    SetupFace(mHeroineSmallFace, "LuselMiniFace", LuselMiniFacePosition, 3.0f);
    mHeroineSmallFace.mVisible = false;
}

void HSTraining::Start()
{
    zt_singleton<HFSoundManager>::getinstance()->PlaySound("music_menu", 1, 1, 1.0f, 1, nullptr, 0.0f);
    auto* briefing = new Training::Briefing(*this);
    // Current and next state are set to the same object, so no change of state is pending; that is
    // why the entering step is called directly.
    mCurrentState = mNextState = briefing;
    briefing->EnterMiniGameState();
    HSProfile* profile = Profile();
    // Read before the flag is set below. CreateLessonsPage and CreateHelpZone test the same flag,
    // so they must have run by then for a first visit to show its help.
    const bool helpSeen = profile->mHelpSeen[kHelpPage] != 0;
    SetCursorVisible(helpSeen);
    Cursor()->SetVisible(helpSeen ? 1 : 0);
    profile->mHelpSeen[kHelpPage] = 1;
    briefing->InitializeGame();
    HFMiniGame::Start();
    if (mCamera != nullptr) {
        mCamera->InitPosition(zt_vector3d(-6.0f, -190.0f, -396.0f), -95, 4265, 0);
        mCamera->mLookAt = 1;
        // The camera is fixed because MoveCamAroundTanzelleWithRightOffset moves it by hand. That
        // method replaces x and z and keeps the height given here.
        mCamera->mMode = HFCamera::MODE_FIXED;
    }
    if (mDancer != nullptr)
        mDancer->PlayAnim("bal_stretching", false, true);
    // The menu skips its start phase: the first UpdatePhase already begins the exit, and the
    // lesson follows once that is done.
    if (mStartWithLesson)
        mPhase = TRAININGMENU_LEAVE_FOR_LESSON;
}

// ---- Frame ----

void HSTraining::Update()
{
    if (!Paused())
        HSGameState::Update();
    HSMenuBase::Update();
    if (!Paused())
        MoveCamAroundTanzelleWithRightOffset();
    UpdateButton();
    UpdatePhase();
    if (mHelpZone->mState != BOTTOMZONE_HIDDEN)
        mHelpZone->Update();
    // A finished cutscene is saved to the profiles before the manager is reset. Unlock messages
    // come last and wait for a running cutscene, since both are set up on the lessons page.
    if (Cutscenes()->mFinished) {
        zt_singleton<HSProfileManager>::getinstance()->SaveAllProfiles();
        Cutscenes()->Reset();
    }
    if (!CutsceneRuns())
        ManageUnlockMessage();
}

void HSTraining::UpdatePhase()
{
    switch (mPhase) {
    case TRAININGMENU_START: UpdateStart(); break;
    case TRAININGMENU_LEAVE_FOR_LESSON:
        // ExitEverything is called again each frame until it returns true; quitting earlier would
        // cut the slide short.
        if (ExitEverything()) {
            mNextGameState = GAMESTATE_TRAINING_LESSON;
            ExitToMiniGame();
        }
        break;
    case TRAININGMENU_IDLE: UpdateIdle(); break;
    case TRAININGMENU_SWITCH:
        for (HNAdvanceButton* arrow : mArrows)
            arrow->SetEnabled(0);
        SwitchButtonAndTitle();
        // The hint tells what OnBackPressed will do: from the kinds B leaves the menu, from the
        // lessons it returns to the kinds. It is hidden during the switch, when B is ignored, and
        // UpdateIdle shows it again.
        ChangeBButtonText(mKindsShown ? "RTN_GAME" : "BUTTONB_");
        SetBButtonVisible(false);
        break;
    case TRAININGMENU_ENTER_LESSONS: UpdateEnteringLessons(); break;
    case TRAININGMENU_LEAVE_LESSONS: UpdateLeavingLessons(); break;
    case TRAININGMENU_SCROLL_LESSONS: MoveMenu(); break;
    case TRAININGMENU_OPEN_TUTORIALS: UpdateOpeningTutorials(); break;
    case TRAININGMENU_ENTER_TUTORIALS: UpdateEnteringTutorials(); break;
    case TRAININGMENU_SCROLL_TUTORIALS: MoveTutorialMenu(); break;
    case TRAININGMENU_TUTORIALS:
        // The offset's ends: the first tutorial at the top, the last at the bottom.
        if (mTutorialOffset < 1)
            mTutorialArrows[0]->SetEnabled(0);
        // Offset 0 turns off the first arrow and offset 2 the second; at offset 1 both stay as
        // they are.
        if (mTutorialOffset > 1)
            mTutorialArrows[1]->SetEnabled(0);
        break;
    case TRAININGMENU_CLOSE_TUTORIALS: UpdateClosingTutorials(); break;
    case TRAININGMENU_BACK_TO_KINDS: UpdateBackToKinds(); break;
    default: break;
    }
}

// The rows come in once no cutscene holds the screen.
void HSTraining::UpdateStart()
{
    CheckForCutscene();
    if (CutsceneRuns()) {
        // Set again on each frame of the cutscene, after the camera has advanced, so the camera
        // stands still at a quarter turn until the cutscene is over.
        mCameraAngle = 2048;
        return;
    }
    mTutorialButton->MoveInOrOut(true);
    if (!SlideAllInOrOut(true))
        return;
    for (HNAdvanceButton* row : mRows)
        row->ResetVar();
    FadeInOrOutButtonsAddon(true, kAddonFade);
    CheckAllForUnfinishedTrainingInRootMenu();
    mPhase = TRAININGMENU_IDLE;
}

void HSTraining::UpdateIdle()
{
    if (!mKindsShown && mMenuMode == MENUMODE_LESSONS)
        UpdateLessonArrows();
    // The same condition makes OnBackPressed ignore B, so the hint is hidden exactly when the help
    // would swallow the press. Change both together.
    SetBButtonVisible(!(IsHelpActive() && mKindsShown));
}

void HSTraining::UpdateEnteringLessons()
{
    // Safe to repeat each frame while the arrows fade, because FadeMiniFace ignores a call that
    // asks for what is already set.
    FadeMiniFace(true, kFaceFade);
    if (!FadeArrow())
        return;
    AddMedalToAllAdvanceButtons();
    CheckForUnfinishedTraining();
    FadeInOrOutButtonsAddon(true, kAddonFade);
    mPhase = TRAININGMENU_IDLE;
}

void HSTraining::UpdateLeavingLessons()
{
    FadeMiniFace(false, kFaceFade);
    if (!FadeArrow())
        return;
    FadeInOrOutButtonsAddon(false, 0.4f);
    mPhase = TRAININGMENU_SWITCH;
}

// True while the zone is entering, shown or leaving, not just when it is fully open; false before
// the zone is made.
bool HSTraining::IsHelpActive() const { return mHelpZone != nullptr && mHelpZone->mState != BOTTOMZONE_HIDDEN; }

void HSTraining::CheckForCutscene()
{
    HSProfile* profile = Profile();
    // The start phase asks on every frame, so the test for a running cutscene keeps it from being
    // started over. One waiting with priority 0 is not played here.
    if (!profile->IsCutSceneWaiting() || CutsceneRuns() || profile->mCutscenePriority == 0)
        return;
    Cutscenes()->Init(mLessonsPage);
    Cutscenes()->StartCutscene(unsigned(profile->mCutsceneId), false);
}

// The camera circles the dancer at a fixed distance, facing her, a full turn in about a minute.
void HSTraining::MoveCamAroundTanzelleWithRightOffset()
{
    if (mCamera != nullptr && mBase != nullptr) {
        mCamera->mPosition.x = kCameraRadius * zt_eng3d::getfcos(-mCameraAngle);
        mCamera->mPosition.z = kCameraRadius * zt_eng3d::getfsin(-mCameraAngle);
        mBase->setcamerapos(mCamera->mPosition.x, mCamera->mPosition.y, mCamera->mPosition.z);
        // 1848 is a quarter turn less 200 units, which turns the view about 9 degrees aside, so
        // the dancer stands off the middle of the picture. The pitch is shifted by 256 units,
        // about 11 degrees.
        mBase->setcameraang(mCamera->mAngles[0] - 256, -(mCameraAngle + 1848), mCamera->mAngles[2]);
    }
    // The timer is in milliseconds: a frame of 16 ms adds 16 * 125 / 1000 = 2 units. Past a full
    // turn the angle starts again at 0.
    mCameraAngle += zt_driver::gettimer() * kCameraTurnPerSecond / 1000;
    if (mCameraAngle > kTurn)
        mCameraAngle = 0;
}

void HSTraining::UpdateButton()
{
    if (!Paused()) {
        // The label clock gains 100 units a second, 1.6 for a frame of 16 ms, and wraps at 4096
        // after about 41 seconds. All rows get the same time, so their labels move in step.
        mLabelTime += 100.0f * zt_driver::getftimer() / 1000.0f;
        if (mLabelTime >= kLabelTimeWrap)
            mLabelTime = 0.0f;
    }
    for (HNAdvanceButton* row : mRows)
        row->IncrementLabelElapse(mLabelTime);
}

// The help zone closes, the small faces and the arrows fade out, then the rows and the band leave.
bool HSTraining::ExitEverything()
{
    CloseHelp();
    FadeMiniFace(false, kFaceFade);
    // The rows and the band don't start to leave until the arrows have faded. The caller repeats
    // the whole method each frame, so the steps above must bear being called again.
    if (!FadeArrow())
        return false;
    return SlideAllInOrOut(false);
}

// While the column leaves, a shown help zone leaves too; it takes a step here besides the frame's
// own, so that it is gone by the time the column is.
void HSTraining::CloseHelp()
{
    if (mHelpZone->mState == BOTTOMZONE_SHOWN)
        mHelpZone->Exit();
    if (IsHelpActive())
        mHelpZone->Update();
}

bool HSTraining::SlideAllInOrOut(bool in)
{
    for (HNAdvanceButton* row : mRows)
        row->MoveInOrOut(in);
    mTopZone.MoveInAndOut(in);
    // The first row answers for the whole column; the slide is over when it has stopped and the
    // band has arrived.
    return !mRows[0]->mIsMoving && mTopZone.mArrived;
}

void HSTraining::FadeMiniFace(bool in, float seconds)
{
    // Callers ask on each frame of a phase. Without this test the fade would be started afresh
    // every time and never get to its end.
    if (mSmallFacesShown == in)
        return;
    mTeacherSmallFace.InitFade(in, seconds, -1, -1);
    mHeroineSmallFace.InitFade(in, seconds, -1, -1);
    mSmallFacesShown = in;
}

void HSTraining::InitTypeTrainingBottomBar(SessionType kind)
{
    HSTextIdList* ids = HSPageGenerator::NewTextIdList();
    // The kind's number picks the text, kind 1 reading entry 4, so the order of SessionType and
    // that of the table must stay in step.
    HSPageGenerator::AddTextId(ids, OTHERLOCALES[3 + kind]);
    mHelpZone->UpdateWithNewText(ids, false);
    HSPageGenerator::FreeTextIdList(ids);
    mHelpZone->Enter();
}

// ---- Unlock messages ----

void HSTraining::ManageUnlockMessage()
{
    HSWalkthroughManager* walkthrough = zt_singleton<HSWalkthroughManager>::getinstance();
    bool taken = false;
    // Everything waiting in the walkthrough manager moves into this menu's own queue, which owns
    // the boxes. They stay hidden, and just the front one is entered, updated and drawn. With two
    // taken in one frame, the second enters when the first has finished.
    while (!walkthrough->IsUnlockMessageEmpty()) {
        const UnlockMessageInformation info = walkthrough->GetNextUnlockMessage();
        auto* message = new HSUnlockMessage;
        message->Init(mLessonsPage, HSUnlockMessage::GetTextDependOnMessageInfo(info));
        message->SetZorderOfLabelDisplayed(Near() + 3.0f);
        message->SetVisible(false);
        message->SetImageDependOnType(HSUnlockMessage::GetImageType(info.mType));
        mUnlockMessages.push_back(message);
        taken = true;
    }
    // A box already showing goes on: entering it again would restart its slide under its prompt.
    if (taken && !mUnlockMessageShown)
        EnterFirstUnlockMessage();
    if (mUnlockMessages.empty())
        return;
    HSUnlockMessage* first = mUnlockMessages.front();
    first->Update();
    if (!first->mFinished)
        return;
    delete first;
    mUnlockMessages.erase(mUnlockMessages.begin());
    // The flag makes OnButtonEvent keep B from leaving the menu, so it is cleared once the last
    // box is gone.
    if (mUnlockMessages.empty())
        mUnlockMessageShown = false;
    else
        EnterFirstUnlockMessage();
}

void HSTraining::EnterFirstUnlockMessage()
{
    mUnlockMessages.front()->Enter(mLessonsPage);
    mUnlockMessages.front()->SetVisible(true);
    mUnlockMessageShown = true;
}

// ---- Drawing ----

void HSTraining::Render()
{
    HSGameState::Render();
    if (!mUnlockMessages.empty())
        mUnlockMessages.front()->Render();
    mTeacherSmallFace.Render();
    mHeroineSmallFace.Render();
    mTeacherFace.Render();
    EnterOrExitBottomBar();
    mPauseBackground.Render();
    for (auto* buttons : {&mRows, &mArrows, &mTutorialRows, &mTutorialArrows})
        for (HNAdvanceButton* button : *buttons)
            button->RenderAll(mPhase);
    mTutorialButton->RenderAll(mPhase);
    mTopZone.Render();
    // The range relies on the order of the phase enum: a phase inserted between these two would
    // draw the tutorial screen as well.
    if (mPhase >= TRAININGMENU_OPEN_TUTORIALS && mPhase <= TRAININGMENU_BACK_TO_KINDS)
        mTutorialScreen.Render();
}

// The teacher's face rides on the help zone while it comes and goes.
void HSTraining::EnterOrExitBottomBar()
{
    const int state = mHelpZone->mState;
    // Once the zone is at rest, the face keeps the last height and opacity it was given.
    if (state != BOTTOMZONE_ENTERING && state != BOTTOMZONE_LEAVING)
        return;
    mTeacherFace.SetAlpha(250);
    if (mHelpZone->mBackground != nullptr)
        mTeacherFace.SetPositionY(mHelpZone->mBackground->GetY());
    if (state == BOTTOMZONE_ENTERING && mKindsShown)
        SetBButtonVisible(false);
}

// ---- Input and exits ----

void HSTraining::ButtonEventListener::OnEvent(const HNInputDevice::InputEvent& event)
{
    // The cast gives null for other kinds of input event, which are dropped here.
    if (auto* button = dynamic_cast<const HNMouseInterface::MouseButtonEvent*>(&event))
        mOwner->OnButtonEvent(*button);
}

void HSTraining::OnButtonEvent(const HNMouseInterface::MouseButtonEvent& event)
{
    const bool aReleased = event.mButton == HFInput::WPAD_A && event.mState == HFInput::RELEASED;
    // GoToNextPage turns the page as a side effect, so it must stay the last test. It is reached
    // on a release of A with the help fully shown over the kinds; when no page follows, the help
    // closes and the cursor, hidden on a first visit, returns.
    if (aReleased && mKindsShown && mHelpZone != nullptr && mHelpZone->mState == BOTTOMZONE_SHOWN &&
        !mHelpZone->GoToNextPage()) {
        Cursor()->SetVisible(1);
        mHelpZone->Exit();
        HFWidget* image = mLessonsPage->GetWidgetByName(zt_string("AButton"));
        HFWidget* label = mLessonsPage->GetWidgetByName(zt_string("buttonALabel"));
        if (image != nullptr && label != nullptr) {
            image->SetVisible(0);
            label->SetVisible(0);
        }
        SetBButtonVisible(true);
    }
    // While a box is shown it takes the input: A dismisses it once it waits for the player, and B
    // does nothing.
    if (mUnlockMessageShown) {
        if (aReleased && !mUnlockMessages.empty() && mUnlockMessages.front()->mWaitingForPlayer)
            mUnlockMessages.front()->Exit();
        return;
    }
    if (event.mButton == HFInput::WPAD_B && event.mState == HFInput::RELEASED)
        OnBackPressed();
}

void HSTraining::OnBackPressed()
{
    if ((IsHelpActive() && mKindsShown) || Paused())
        return;
    if (mPhase == TRAININGMENU_TUTORIALS) {
        BackFromTutorials();
        return;
    }
    // In other phases something is still sliding or fading, and a press of B then would change the
    // phase halfway through.
    if (mPhase != TRAININGMENU_IDLE || mArrows[0]->mIsMoving)
        return;
    if (mKindsShown) {
        mNextGameState = GAMESTATE_WORLD_MAP;
        LeaveForMiniGame();
    } else {
        BackToKinds();
    }
}

void HSTraining::SetBButtonVisible(bool visible)
{
    for (const char* name : {"buttonBLabel", "BButton"})
        if (HFWidget* widget = mLessonsPage->GetWidgetByName(zt_string(name)))
            widget->SetVisible(visible ? 1 : 0);
}

void HSTraining::ChangeBButtonText(const char* textId)
{
    if (auto* label = dynamic_cast<HFLabel*>(mLessonsPage->GetWidgetByName(zt_string("buttonBLabel"))))
        label->SetText(zt_singleton<HFSubTitle>::getinstance()->GetUnicodeFromID(textId), 1, 0, -1.0f);
}

void HSTraining::ExitToMiniGame()
{
    // A value past GAMESTATE_CREDITS is refused and the menu goes on running. Otherwise the
    // application must learn the next state before the level quits, because it picks the following
    // mini-game from it.
    if (mNextGameState > GAMESTATE_CREDITS)
        return;
    HSTanzeline::getinstance()->SetMiniGame(mNextGameState, mCurrentKind, mLessonNumber);
    // A menu that was never loaded has no level to quit.
    if (mBase != nullptr)
        mBase->setflagquit(0);
}
