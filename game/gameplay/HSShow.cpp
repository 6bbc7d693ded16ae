/*
 * Drives a dance session through two sub-states that share the session manager singleton. The play
 * state updates and draws the manager until it reports the end, EndSession then takes the score
 * and queues the debriefing, and Debrief chooses between the retry page and the ranking. The
 * replay button reinitialises the manager and queues a fresh play state, which closes the loop.
 * Load must have set up the session, and CreateGUIScreen the title label, before Update runs,
 * because the title code uses the label without a null test.
 */
#include "game/gameplay/HSShow.hpp"

#include <string>

#include "engine/core/zt_driver.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFButton.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HNEntity.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/minigame/HSTanzelineDefines.hpp"
#include "game/progress/HSProfileManager.hpp"

namespace {

constexpr int kShowCount = 6;
constexpr const char kPlayPage[] = "PlayPage";
constexpr const char kRetryPage[] = "Retry";
constexpr tsessionpause kPause = {"ResumeShow", "MainMenu", "RTN_GAME", GAMESTATE_WORLD_MAP};
// The button block of the show's pages: 88 x 24 in the middle of the screen.
constexpr float kMenuButtonWidth = 88.0f;
constexpr float kMenuButtonHeight = 24.0f;
// In the same unit as mTitleTime, tenths of a second: 3.0 x 10 = 30.
constexpr float kTitleStayTenths = HSShow::kTitleStay * 10.0f;

HSGamePlayManager* session() { return zt_singleton<HSGamePlayManager>::getinstance(); }

HSProfile* profile() { return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile(); }

float Near() { return zt_driver::getznearlimit(); }

// Guards each lookup of SHOWLOCALE[number - 1] in this code, so the index stays within 0 to 5.
bool isshow(int number) { return number >= 1 && number <= kShowCount; }

// A button of the retry page, centred on the screen at that height.
void addretrybutton(HFScreen& page, const char* name, const char* textId, const char* next, float width, float y,
                    HFWidgetCallBack callback, void* data)
{
    HFButtonDesc desc = HNUtils::ButtonDesc(name, textId, "MenuFont", {8.0f, 12.0f});
    desc.mAlignment = 0;
    desc.mNextPage = next;
    desc.mSize = {width, kMenuButtonHeight};
    // Half the width is taken off the centre at 128: a 73-wide button starts at x = 91.5, an
    // 88-wide one at 84. The depth of 11 past the near limit puts it in front of the book picture
    // at 21.
    desc.mPosition = zt_vector3d(128.0f - width / 2.0f, y, Near() + 11.0f);
    auto* button = new HFButton;
    button->Create(&desc);
    button->SetWidgetCallBack(callback, data);
    page.AddWidget(button);
}

} // namespace

// ---- The show's sub-states ----

Show::StatePlay::StatePlay(HSShow& show) : HSMiniGameState(show), mShow(show) {}

void Show::StatePlay::EnterMiniGameState()
{
    zt_singleton<HNParticle2dManager>::getinstance()->SetParticle2dPointerEmitterActive(false);
    session()->Start();
    // Start shows the cursor just before it enters this state, and the replay button shows it too,
    // so the hiding has to happen here, on entry.
    mShow.SetCursorVisible(false);
}

void Show::StatePlay::UpdateLogic()
{
    session()->Update();
    // Tested right after the update, so the score is taken in the same frame in which the manager
    // finishes.
    if (session()->mIsFinished)
        mShow.EndSession();
}

void Show::StatePlay::Render() { session()->Render(); }

Show::Debriefing::Debriefing(HSShow& show) : HSMiniGameState(show), mShow(show) {}

void Show::Debriefing::EnterMiniGameState() { mShow.Debrief(); }

// ---- The show ----

HSShow::HSShow(HFMiniGame::ePlayerConf conf, int show)
    : HSDanceSessionGame(conf, RANKINGTYPE_SHOW, kPause, "Show"), mShowNumber(show)
{
    SetLevel();
}

HSShow::~HSShow()
{
    HNEntity::Release(mRightCurtain);
    HNEntity::Release(mLeftCurtain);
}

void HSShow::SetLevel()
{
    // A bad number returns early and leaves mLevel as it was.
    if (!isshow(mShowNumber)) {
        zt_driver::messagebox(const_cast<char*>("Show Unknown Level number"));
        return;
    }
    // Relies on the show levels following LEVEL_NO_SHOW in order: show 3 becomes LEVEL_NO_SHOW +
    // 3.
    mLevel = static_cast<UnlockableLevel>(LEVEL_NO_SHOW + mShowNumber);
}

const char* HSShow::GetShowTitle() const { return isshow(mShowNumber) ? SHOWLOCALE[mShowNumber - 1] : kNoTitle; }

// The world map offers show n in chapter n only, so the chapter's title is the show's; a show
// forced by the developer in another chapter keeps the chapter's title, and outside the six
// chapters the show's own is the one that makes sense.
const char* HSShow::GetRankingTitle() const
{
    const int chapter = profile()->mChapter;
    return isshow(chapter) ? SHOWLOCALE[chapter - 1] : GetShowTitle();
}

void HSShow::Load()
{
    HFMiniGame::Load();
    session()->Init(this, SESSIONTYPE_SHOW, mShowNumber);
    mRightCurtain = HNEntity::Create("./config/DanceSessions/curtainsright.cfg", nullptr, -1);
    mLeftCurtain = HNEntity::Create("./config/DanceSessions/curtainsleft.cfg", nullptr, -1);
}

void HSShow::CreateGUIScreen()
{
    // The block is filled in before the base class builds its screen. Its corner is 128 - 44 = 84
    // across and 128 - 12 = 116 down.
    mBlockWidth = kMenuButtonWidth;
    mBlockHeight = kMenuButtonHeight;
    mBlockLeft = 128.0f - kMenuButtonWidth / 2.0f;
    mBlockTop = 128.0f - kMenuButtonHeight / 2.0f;
    HSMiniGameBase::CreateGUIScreen();
    CreateStatePlayPage();
    mAbilityParticles.Init();
    // Has to come after CreateStatePlayPage, because the title label is added to mPlayPage.
    CreateTitle();
    CreateRetryPage();
    CreateRankingPage(GetRankingTitle());
    SetStartingScreen(zt_string(kPlayPage));
    InitBackGroundPicture();
}

void HSShow::CreateTitle()
{
    mTitleFrame.SetSprite("TitleFrame");
    mTitleFrame.SetPosition({0.0f, 150.0f});
    mTitleFrame.InitFade(true, kTitleFadeIn, -1, -1);
    HFLabelDesc desc = HNUtils::LabelDesc("Title", GetShowTitle(), "BriefingFont", {14.0f, 16.0f}, 0);
    desc.mPosition.z = Near() + 10.0f;
    mTitleLabel = HNUtils::NewLabel(desc);
    const zt_vector2d centre = mTitleFrame.GetCenterPosition();
    // The label is centred on the frame from its own measured size, so it must exist first and
    // titles of different lengths all fit the middle; x gets one extra unit.
    mTitleLabel->MoveTo(centre.x - mTitleLabel->GetWidth() / 2.0f + 1.0f, centre.y - mTitleLabel->GetHeight() / 2.0f);
    mPlayPage->AddWidget(mTitleLabel);
}

void HSShow::CreateRetryPage()
{
    mRetryPage = HNUtils::NewScreen(kRetryPage);
    HNUtils::AddImage(mRetryPage, "background", "book", zt_vector3d(38.0f, 38.0f, Near() + 21.0f), {180.0f, 180.0f});

    HFLabelDesc label = HNUtils::LabelDesc("retryMessage", "TXT_FAIL", "MenuFont", {12.0f, 13.76f}, 1);
    label.mWrap = 1;
    label.mSize = {170.0f, 1.0f};
    label.mPosition = zt_vector3d(43.0f, 60.0f, Near() + 10.0f);
    HNUtils::AddLabel(mRetryPage, label);

    // REPLAY names the play page as its next page; the callback reads that name back from the
    // button when it is pressed.
    addretrybutton(*mRetryPage, "REPLAY", "PLAY_BTN", kPlayPage, kMenuButtonWidth - 15.0f, 125.0f,
                   OnRestartGameButtonCallback, this);
    addretrybutton(*mRetryPage, "EXIT", "RTN_GAME", "", kMenuButtonWidth, 155.0f, OnExitGameButtonCallback, this);
}

void HSShow::Start()
{
    SetCursorVisible(true);
    auto* play = new Show::StatePlay(*this);
    // The play state is queued, made current and entered by hand instead of waiting for a state
    // switch. The manager has therefore already started when its entities are prepared and the
    // dancer is put back in place below.
    SetNewNextMiniGameState(play);
    mCurrentState = play;
    play->EnterMiniGameState();
    play->InitializeGame();
    HFMiniGame::Start();
    HSGamePlayManager* manager = session();
    manager->PrepareEntities();
    manager->ResetPosTanzelle();
    manager->ResetTanzelleOrientation();
    PlayCurtains(CURTAINS_OPENING);
}

void HSShow::PlayCurtains(CurtainMove move)
{
    // The entities keep the names of the animations they play: these are literals.
    static const char* const kAnims[2][4] = {
        {"rightcurtains_opening", "rightcurtains_opened", "rightcurtains_closing", "rightcurtains_closed"},
        {"leftcurtains_opening", "leftcurtains_opened", "leftcurtains_closing", "leftcurtains_closed"}};
    HNEntity* const curtains[2] = {mRightCurtain, mLeftCurtain};
    for (int side = 0; side < 2; side++) {
        // A curtain that could not be created is skipped, and the other still moves.
        if (curtains[side] == nullptr)
            continue;
        curtains[side]->PlayAnim(kAnims[side][move], false, true);
        // The move doubles as a column index: closing is 2, so column 2 plays and column 3 is
        // queued to hold the end. A new move needs its end animation in the next column.
        curtains[side]->PlayAnimAfterCurrentEnds(kAnims[side][move + 1], false);
    }
}

void HSShow::Update()
{
    // The pause stops only the sub-state and so the session; the title, menu and particles are
    // still updated.
    if (!g_pApp->IsPaused())
        HSGameState::Update();
    FadeInAndOutTitle();
    HSMenuBase::Update();
    mAbilityParticles.Update();
    // The flag lets the closing start once; without it the animation would restart in each frame
    // of the outro. A failed session in GAMEPLAY_STATE_FAIL_OUTRO does not close the curtains
    // here.
    if (session()->mState == GAMEPLAY_STATE_OUTRO && !mCurtainsClosed) {
        PlayCurtains(CURTAINS_CLOSING);
        mCurtainsClosed = true;
    }
    if (mRanking.mDisplayed)
        mRanking.Update();
}

void HSShow::FadeInAndOutTitle()
{
    // The label has no fade of its own: it copies the frame's alpha on each call, so both appear
    // and vanish together.
    mTitleLabel->SetAlpha(mTitleFrame.GetDisplayedAlpha());
    if (!mTitleFrame.IsFadeFinished())
        return;
    // mTitlePending tells which fade has finished. Once it is false the fade-out is over, and both
    // parts are hidden.
    if (!mTitlePending) {
        mTitleLabel->SetVisible(0);
        mTitleFrame.mVisible = false;
        return;
    }
    if (g_pApp->IsPaused())
        return;
    // Milliseconds become tenths of a second: a 20 ms frame adds 0.2, so the limit of 30 is passed
    // after about 150 frames. Paused frames return above and do not count.
    mTitleTime += 10.0f * zt_driver::getftimer() / 1000.0f;
    if (mTitleTime > kTitleStayTenths) {
        mTitleFrame.InitFade(false, kTitleFadeOut, -1, -1);
        mTitlePending = false;
    }
}

void HSShow::Render()
{
    mTitleFrame.Render();
    if (mRanking.mDisplayed)
        mRanking.Render();
    HSGameState::Render();
    mPauseBackground.Render();
}

void HSShow::EndSession()
{
    // Taken before the debriefing is queued, because Debrief works on the stored score and not on
    // the manager's.
    SetScore(session()->mScore);
    SetNewNextMiniGameState(new Show::Debriefing(*this));
}

void HSShow::Debrief()
{
    if (session()->mState == GAMEPLAY_STATE_FAIL_OUTRO) {
        SetStartingScreen(zt_string(kRetryPage));
        SetToDefaultCursor();
        // EndSession has already set the failed session's score, so it is cleared here to keep it
        // out of the next attempt.
        mScore.Reset();
    } else {
        RecordScoreAndShowRanking(false);
    }
    ShowPointerForPages();
}

// The conditional binds more loosely than ||, so either page being shown gives 0.
int HSShow::GetPausableMinigame() { return mRanking.mDisplayed || TutorialShown() ? 0 : 1; }

void HSShow::SetObjectMenuVisible(bool visible)
{
    mPauseBackground.mVisible = visible;
    HFCursor* pointer = HFCursor::getinstance();
    pointer->SetCurrentState(CURSOR_NORMAL);
    if (visible) {
        // The pointer's state is saved before it is forced on, and given back when the menu
        // closes. Calls must alternate: a second opening in a row would save the forced state over
        // the player's.
        mCursorWasVisible = pointer->IsVisible() != 0;
        mCursorWasEnabled = pointer->IsEnabled();
        pointer->SetVisible(1);
        pointer->SetEnabled(true);
    } else {
        pointer->SetVisible(mCursorWasVisible ? 1 : 0);
        pointer->SetEnabled(mCursorWasEnabled);
    }
    ManagePause(visible);
}

int HSShow::OnRestartGameButtonCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    if (event != HFEVENT_PRESSED || !IsAButton(button))
        return 1;
    auto* show = static_cast<HSShow*>(data);
    // The manager is reinitialised before the new play state is queued, since entering that state
    // starts the session again. The data pointer is the show that was handed over when the button
    // was made.
    session()->Reinit();
    show->SetNextScreenAfterExitingEffect(static_cast<HFButton*>(widget)->mNextPage);
    show->SetCursorVisible(true);
    show->SetNewNextMiniGameState(new Show::StatePlay(*show));
    return 1;
}

int HSShow::OnExitGameButtonCallback(HFWidget*, HFEventType event, HFInput::eButtons button, void* data)
{
    if (event != HFEVENT_PRESSED || !IsAButton(button))
        return 1;
    auto* show = static_cast<HSShow*>(data);
    // The destination is set before leaving begins.
    show->mNextGameState = GAMESTATE_WORLD_MAP;
    show->LeaveForMiniGame();
    return 1;
}
