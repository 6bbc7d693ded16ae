/*
 * Shows the result of a show or a training session: tables of counts, two gauges, a medal ribbon
 * that shrinks into place, and a text box with the comment. CreateRankingPage must run first
 * because it stores the screen and makes the fixed parts; DisplayRanking then copies the score and
 * fills in the rest, including the text box that Update uses without a check. From there Update
 * drives two timers in turn, first the hold of the required medal when there is one, then the
 * arrival of the earned medal. Their end sets mInputReady, and from then on the A button turns the
 * text pages and finally calls the leave callback.
 */
#include "game/gameplay/RankingScreen.hpp"

#include <algorithm>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFFont.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/minigame/HSTanzelineDefines.hpp"
#include "game/progress/HSProfileManager.hpp"
#include "game/progress/HSWalkthroughManager.hpp"

namespace {
constexpr int kRankingHelp = 7; // the ranking's entry among the help pages seen
constexpr int kArrivalTime = 500;     // ms
constexpr int kRequirementTime = 2000; // ms
constexpr float kRibbonStartScale = 20.0f;
constexpr float kFaceFade = 0.5f; // seconds
const zt_vector2d kBackgroundCentre{128.0f, 80.0f};
const zt_vector2d kTableFontSize{10.0f, 11.6f};
const zt_vector2d kAButtonFontSize{14.0f, 16.0f};
constexpr int kAlignRight = 2;

// Depths on this page are offsets from the engine's near limit: the text box is at 3, the tables
// at 10, the background at 15 and the veil at 21.
float Near()
{
    return zt_driver::getznearlimit();
}

// The background's centre plus an offset in screen pixels.
zt_vector2d P(float dx, float dy)
{
    // Only the offset is converted, as the centre is already in layout units.
    return kBackgroundCentre + HNUtils::GetLqdSizeFromRealSize({dx, dy});
}

// The callers use the result directly, so a current profile must exist while the page is displayed
// and when the player leaves it.
HSProfile* CurrentProfile()
{
    return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile();
}

// A picture of that sprite, centred, at a depth, alpha and scale; false without the sprite.
bool Place(HNPicture& picture, const char* sprite, zt_vector2d centre, float depth, float scale)
{
    picture.SetSprite(sprite);
    // Without a sprite the picture's other settings stay untouched, and the callers use the false
    // result to leave its visibility alone or to take another path.
    if (picture.GetSprite() == nullptr)
        return false;
    picture.SetScale(scale);
    picture.SetCenterPosition(centre);
    picture.SetZOrder(Near() + depth);
    picture.SetAlpha(255);
    return true;
}

// One table row: the widget names of its count and name labels, and the text ID that the name
// label shows.
struct trankingrow
{
    const char* mCountName;
    const char* mName;
    const char* mTextId;
};

// DisplayRhythm pairs these rows with its counts by index, so both lists must keep the same order.
const trankingrow kRhythmRows[] = {
    {"PerfectCount", "ScorePerfect", "FB_PERFE"},   {"ExcellentCount", "ScoreExcellent", "FB_EXELE"},
    {"GoodCount", "ScoreGood", "FB_GOOD_"},         {"OkCount", "ScoreOK", "FB_OKAY_"},
    {"FailCount", "ScoreFailed", "FB_FAIL_"},
};

// Same order as the achieved and target pairs in DisplayFocus, which are matched by index.
const trankingrow kFocusRows[] = {
    {"BalanceCount", "ScoreBalance", "BALANCEL"},
    {"SpinCount", "ScoreSpin", "SPINLESS"},
    {"RecognizerCount", "ScoreRecognizer", "FINESSLE"},
};

// Comments by medal, none to platinum: shows, then lessons.
const char* const kShowMessages[] = {"SHOW_NON", "SHOW_BRO", "SHOW_SIL", "SHOW_GOL", "SHOW_PLA"};
// GetMessageId indexes both message lists with the medal's value, so each needs its five entries
// in the order of the medals.
const char* const kTrainingMessages[] = {"TRAINNON", "TRAINBRO", "TRAINSIL", "TRAINGOL", "TRAINPLA"};

bool Paused()
{
    return g_pApp->IsPaused();
}
} // namespace

RankingScreen::RankingScreen(RankingType type) : mType(type) {}

// Frees what the page kept for itself. Widgets handed to the screen with AddWidget are not in
// mLabels and are not deleted here.
RankingScreen::~RankingScreen()
{
    for (unsigned short* text : mTexts)
        delete[] text;
    delete mTextBox;
    for (HFLabel* label : mLabels)
        delete label;
    HSPageGenerator::FreeTextIdList(mTextList);
}

// The owner is passed back as the callback's second argument. With a null callback the last press
// leaves nothing.
void RankingScreen::SetLeaveCallBack(RankingLeaveCallBack callback, void* owner)
{
    mLeaveCallBack = callback;
    mLeaveOwner = owner;
}

void RankingScreen::CreateRankingPage(HFScreen& screen, HSMenuBase&, const char* titleTextId)
{
    mScreen = &screen;
    HFScreenDesc desc;
    desc.mName = "Ranking";
    mScreen->Create(&desc);
    CreateBackground();
    CreateTitle(titleTextId);
    CreateAButton();
    CreateVeil();
}

void RankingScreen::CreateBackground()
{
    // Created before the title, which takes its width from this picture.
    Place(mBackground, "rankingBG", kBackgroundCentre, 15.0f, 1.2f);
    mBackground.mVisible = false;
}

void RankingScreen::CreateTitle(const char* titleTextId)
{
    HFLabelDesc desc;
    desc.mTextID = titleTextId;
    desc.mName = "RankingName";
    desc.mFontName = "MenuFont";
    desc.mFontSize = {11.0f, 12.57f};
    desc.mAlignment = 1;
    const float width = mBackground.GetWidth();
    desc.mSize = {width, 1.0f};
    // The title keeps the background's width, so that it is centred over it.
    desc.mWrap = 1;
    // Half the width left of 128: a background 200 wide gives x = 28, so the title spans 28 to
    // 228.
    desc.mPosition = zt_vector3d(128.0f - width / 2.0f, 30.0f, Near() + 10.0f);
    mTitle.Create(&desc);
}

void RankingScreen::CreateAButton()
{
    HFImageDesc image;
    image.mName = "AButton";
    image.mSpriteName = "AButton";
    image.mPosition = zt_vector3d(230.0f, 231.0f, Near() + 2.0f);
    image.mSize = {13.3f, 16.15f};
    auto* button = new HFImage;
    button->Create(&image);
    mScreen->AddWidget(button);

    auto* fonts = zt_singleton<HFFont>::getinstance();
    // The measuring call takes no size, so the font must be set to the label's size first for the
    // width to match the label.
    fonts->SetFontSize(zt_string("MenuFont"), kAButtonFontSize.x, kAButtonFontSize.y);
    const float textWidth = fonts->GetUnicodeTextPixelSize(
        zt_string("MenuFont"), zt_singleton<HFSubTitle>::getinstance()->GetUnicodeFromID("BTN_CONT"));
    HFLabelDesc desc;
    desc.mTextID = "BTN_CONT";
    desc.mName = "buttonALabel";
    desc.mFontName = "MenuFont";
    desc.mFontSize = kAButtonFontSize;
    desc.mAlignment = kAlignRight;
    // The text ends 2 units left of the button picture: a text 40 wide starts at 230 - 40 - 2 =
    // 188 and ends at 228.
    desc.mPosition = zt_vector3d(image.mPosition.x - textWidth - 2.0f, image.mPosition.y + 2.0f, Near() + 2.0f);
    auto* label = new HFLabel;
    label->Create(&desc);
    label->SetVisible(0);
    mScreen->AddWidget(label);
}

void RankingScreen::CreateVeil()
{
    mVeil.SetSprite("whiteBack");
    if (mVeil.GetSprite() == nullptr)
        return;
    // Far larger than the layout: centred on 128, it reaches from -872 to 1128 both ways.
    mVeil.ScaleToLqdSize(2000.0f, 2000.0f, true);
    mVeil.SetCenterPosition({128.0f, 128.0f});
    mVeil.SetZOrder(Near() + 21.0f);
    mVeil.SetColors(Color(0, 0, 0, 130));
    mVeil.mVisible = true;
}

// The order of the steps matters. The ribbon and the small face must be placed before the branch
// below shows or starts them, and the tutorial texts must be queued before the message, which is
// added to the same list and then handed to the text box.
void RankingScreen::DisplayRanking(Medal medal, UnlockableLevel level, Score& score, bool showRequirement)
{
    mMedal = medal;
    mLevel = level;
    mScore = score;
    mDisplayed = true;
    mBackground.mVisible = true;
    mRequirementTimer = 0;
    DisplayRhythm();
    DisplayFocus();
    DisplayRibbon();
    DisplayTutorial();
    DisplayMessage();
    DisplayFinesse();
    DisplayDiscipline();
    DisplayLusel();
    // A show, or a lesson without a requirement to present, goes straight to the earned medal.
    // Otherwise the required medal is held first and UpdateTimerRibbon starts the arrival later.
    if (mType == RANKINGTYPE_SHOW || !showRequirement) {
        mLuselMiniFace.mVisible = true;
        StartArrivalOrAcceptInput();
    }
    else {
        DisplayRequirementRibbon();
        DisplayPemra();
    }
    auto* cursor = zt_singleton<HFCursor>::getinstance();
    cursor->SetStateSprite(CURSOR_NORMAL, "Pointer");
    cursor->SetStateSprite(CURSOR_FOCUS, "PointerFocus");
    cursor->SetStateSprite(CURSOR_NORMAL2, "Pointer");
    cursor->SetStateSprite(CURSOR_CLICKED, "PointerClicked");
    cursor->SetDimension(HNUtils::GetLqdSizeFromSprite("Pointer"));
    cursor->mCentred = false;
}

// Where the label goes decides who draws and owns it: with onScreen it is given to the screen,
// otherwise it joins mLabels, which Render draws and the destructor deletes.
HFLabel* RankingScreen::AddTableLabel(const char* name, const char* textId, float x, int row, float width,
                                      bool onScreen)
{
    HFLabelDesc desc;
    desc.mTextID = textId;
    desc.mName = name;
    desc.mFontName = "MenuFont";
    desc.mFontSize = kTableFontSize;
    desc.mAlignment = kAlignRight;
    desc.mSize = {width, 1.0f};
    // A count keeps its column's width, so that it stands right-aligned at the column's end beside
    // its name (refitted to its own text, it would start on the name); a name takes its text's size.
    desc.mWrap = width > 1.0f ? 1 : 0;
    // Rows are 15 units apart from y = 45, so row 2 stands at 75.
    desc.mPosition = zt_vector3d(x, 15.0f * static_cast<float>(row) + 45.0f, Near() + 10.0f);
    auto* label = new HFLabel;
    label->Create(&desc);
    if (onScreen)
        mScreen->AddWidget(label);
    else
        mLabels.push_back(label);
    return label;
}

void RankingScreen::SetCountText(HFLabel* label, const zt_string& text)
{
    // The converted text is kept in mTexts until the destructor, so the buffer given to the label
    // stays valid while the page exists.
    mTexts.push_back(HNUtils::StringToUnicode(text));
    label->SetText(mTexts.back(), 1, 0, -1.0f);
}

void RankingScreen::DisplayRhythm()
{
    const int counts[] = {mScore.mPerfectCount, mScore.mExcellentCount, mScore.mGoodCount, mScore.mOkCount,
                          mScore.mFailCount};
    for (int r = 0; r < 5; r++) {
        // The text ID is a placeholder that SetCountText replaces at once with the number.
        HFLabel* count = AddTableLabel(kRhythmRows[r].mCountName, "_DEFAULT", 43.0f, r, 50.0f, false);
        SetCountText(count, std::to_string(counts[r]).c_str());
        AddTableLabel(kRhythmRows[r].mName, kRhythmRows[r].mTextId, 30.0f, r, 1.0f, false);
    }
}

// Only the kinds of focus event the session had get a row; the rows close up.
void RankingScreen::DisplayFocus()
{
    const int sums[][2] = {{mScore.mBalanceAchieved, mScore.mBalanceTarget},
                           {mScore.mSpinAchieved, mScore.mSpinTarget},
                           {mScore.mRecognizerAchieved, mScore.mRecognizerTarget}};
    int row = 0;
    for (int kind = 0; kind < 3; kind++) {
        // A target of 0 means there was nothing to achieve. If only the spin target is 0, balance
        // takes row 0 and the recognizer row 1.
        if (sums[kind][1] == 0)
            continue;
        HFLabel* count = AddTableLabel(kFocusRows[kind].mCountName, "_DEFAULT", 127.0f, row, 100.0f, true);
        SetCountText(count, (std::to_string(sums[kind][0]) + "/" + std::to_string(sums[kind][1])).c_str());
        AddTableLabel(kFocusRows[kind].mName, kFocusRows[kind].mTextId, 129.0f, row, 1.0f, false);
        row++;
    }
}

// Returns null for no medal and for values outside the four medals; the callers take that as no
// ribbon.
const char* RankingScreen::GetMedalSprite(Medal medal)
{
    switch (medal) {
    case MEDAL_PLATINUM:
        return "platinumMedalGood";
    case MEDAL_GOLD:
        return "goldMedalGood";
    case MEDAL_SILVER:
        return "silverMedalGood";
    case MEDAL_BRONZE:
        return "bronzeMedalGood";
    default:
        return nullptr;
    }
}

void RankingScreen::DisplayRibbon()
{
    const char* sprite = GetMedalSprite(mMedal);
    // Placed at 20 times its size but hidden until InitRewardScale. StartArrivalOrAcceptInput
    // later tests whether it has a sprite to learn if a medal was earned.
    if (sprite != nullptr && Place(mMedalRibbon, sprite, P(2.0f, 113.0f), 11.0f, kRibbonStartScale))
        mMedalRibbon.mVisible = false;
}

void RankingScreen::DisplayRequirementRibbon()
{
    const Medal required = zt_singleton<HSWalkthroughManager>::getinstance()->GetMedalRequirementByLevel(mLevel);
    const char* sprite = GetMedalSprite(required);
    // With no required medal to draw, the page carries on as if none had been asked for. The timer
    // stays 0, so DisplayPemra, called next, adds no face.
    if (sprite == nullptr || !Place(mRequirementRibbon, sprite, P(2.0f, 113.0f), 12.0f, 1.0f)) {
        mLuselMiniFace.mVisible = true;
        StartArrivalOrAcceptInput();
        return;
    }
    mRequirementRibbon.mVisible = true;
    // Starts the 2 second hold that UpdateTimerRibbon counts down.
    mRequirementTimer = kRequirementTime;
}

// The teacher's small face goes with a requirement ribbon only.
void RankingScreen::DisplayPemra()
{
    if (mRequirementTimer >= 1 && Place(mPemraMiniFace, "PemraMiniFace", P(2.0f, 40.0f), 12.0f, 1.0f))
        mPemraMiniFace.mVisible = true;
}

void RankingScreen::DisplayLusel()
{
    // Stays hidden here; it appears at once when no requirement is presented, or fades in when the
    // requirement's hold ends.
    if (Place(mLuselMiniFace, "LuselMiniFace", P(1.0f, 40.0f), 12.0f, 1.0f))
        mLuselMiniFace.mVisible = false;
}

void RankingScreen::DisplayTutorial()
{
    // Once the help has been seen, the list stays null and DisplayMessage starts a new one with
    // just the comment.
    if (CurrentProfile()->mHelpSeen[kRankingHelp] != 0)
        return;
    HSPageGenerator::FreeTextIdList(mTextList);
    mTextList = HSPageGenerator::NewTextIdList();
    for (const char* id : TUTORIALBOTTOMLOCALE)
        HSPageGenerator::AddTextId(mTextList, id);
    zt_singleton<HFCursor>::getinstance()->SetVisible(0);
}

const char* RankingScreen::GetMessageId() const
{
    // A medal outside bronze to platinum is treated as none, which keeps the index inside the five
    // messages.
    const int medal = mMedal >= MEDAL_BRONZE && mMedal <= MEDAL_PLATINUM ? mMedal : MEDAL_NONE;
    return mType == RANKINGTYPE_SHOW ? kShowMessages[medal] : kTrainingMessages[medal];
}

void RankingScreen::DisplayMessage()
{
    if (mTextList == nullptr)
        mTextList = HSPageGenerator::NewTextIdList();
    HSPageGenerator::AddTextId(mTextList, GetMessageId());
    // A repeated display replaces the previous box.
    delete mTextBox;
    mTextBox = new HSBottomZoneText;
    if (mType == RANKINGTYPE_TRAINING) {
        // The teacher speaks from the right of the box, so its first rows are shorter.
        if (Place(mPemraFace, "PemraFace", RankingPemraPosition, 2.0f, 1.0f))
            mPemraFace.SetScaleX(-1.0f);
        // The page mode and the shorter rows are set before Init receives the texts.
        mTextBox->mOneTextPerPage = true;
        for (unsigned row = 0; row < 4; row++)
            mTextBox->AddIrregularRow(row, 184.0f);
    }
    mTextBox->Init(mScreen, mTextList, false);
    mTextBox->SetZorderOfLabelDisplayed(Near() + 3.0f);
    mTextBox->Enter();
    mTextBox->Update();
    // The list belongs to this page and is dropped once Init has used it; the null keeps the next
    // display and the destructor from freeing it again.
    HSPageGenerator::FreeTextIdList(mTextList);
    mTextList = nullptr;
}

void RankingScreen::DisplayGauge(HNPicture& gauge, const char* sprite, float points, float dx)
{
    // Points become a share of the full width between 0.01 and 1: 45 gives 0.45, 250 gives 1, and
    // 0 still leaves a strip of one hundredth.
    float fraction = std::min(points, 100.0f) / 100.0f;
    fraction = std::max(fraction, 0.01f);
    gauge.SetSprite(sprite);
    if (gauge.GetSprite() == nullptr)
        return;
    gauge.SetScale(1.21f);
    gauge.SetPosition(P(dx, 99.0f));
    gauge.DrawPartSpriteWidthFromTLCorner(fraction);
}

void RankingScreen::DisplayFinesse()
{
    // Both gauges show the profile's current points, not figures from the score passed to
    // DisplayRanking.
    DisplayGauge(mFinesseGauge, "stretchFinesse", CurrentProfile()->mFinessePoints, 116.0f);
}

void RankingScreen::DisplayDiscipline()
{
    DisplayGauge(mDisciplineGauge, "stretchDiscipline", CurrentProfile()->mDisciplinePoints, -176.0f);
}

// Without a medal there is nothing to wait for, so input opens at once; with one,
// UpdateRibbonArrival opens it when the ribbon has landed.
void RankingScreen::StartArrivalOrAcceptInput()
{
    if (mMedalRibbon.GetSprite() != nullptr)
        InitRewardScale();
    else
        mInputReady = true;
}

void RankingScreen::InitRewardScale()
{
    mArrivalRunning = true;
    mMedalRibbon.mVisible = true;
    mArrivalTimer = kArrivalTime;
}

void RankingScreen::UpdateRibbonArrival()
{
    if (!mArrivalRunning || mArrivalTimer < 1)
        return;
    // A pause holds the timer, and with it the ribbon's size.
    if (!Paused())
        mArrivalTimer -= zt_driver::gettimer();
    // The scale falls evenly from 20 to 1: with 250 ms left it is 1 + 19 x 0.5 = 10.5. The lower
    // bound of 0 keeps a long last frame from shrinking the ribbon below its normal size.
    mMedalRibbon.SetScale(1.0f + (kRibbonStartScale - 1.0f) *
                                     std::max(static_cast<float>(mArrivalTimer) / kArrivalTime, 0.0f));
    if (mArrivalTimer <= 0) {
        mArrivalRunning = false;
        mInputReady = true;
        zt_singleton<HFSoundManager>::getinstance()->PlaySound("rkg_reward_stamp", 0, 1, 1.0f, 0, nullptr, 0.0f);
    }
}

void RankingScreen::UpdateTimerRibbon()
{
    if (mRequirementTimer < 1)
        return;
    // Stopping at 0 makes the test at the top skip later updates, so the change below happens once
    // per hold.
    if (!Paused())
        mRequirementTimer = std::max(mRequirementTimer - zt_driver::gettimer(), 0);
    if (mRequirementTimer > 0)
        return;
    // The required medal and the teacher's face give way to the other small face while the earned
    // medal starts to arrive.
    mRequirementRibbon.InitFade(false, kFaceFade, -1, -1);
    mPemraMiniFace.InitFade(false, kFaceFade, -1, -1);
    mLuselMiniFace.InitFade(true, kFaceFade, -1, -1);
    StartArrivalOrAcceptInput();
}

// The box's state is read before the box is updated, so the face follows the slide as it stood
// after the previous update. The arrival is updated before the requirement timer, so an arrival
// started here takes its first step on the next update. Input comes last and can be accepted in
// the same update in which the ribbon lands.
void RankingScreen::Update()
{
    zt_singleton<HFCursor>::getinstance()->SetVisible(0);
    if (mTextBox->mState == BOTTOMZONE_ENTERING)
        EnterOrExitBottomBar(true);
    else if (mTextBox->mState == BOTTOMZONE_LEAVING)
        EnterOrExitBottomBar(false);
    mTextBox->Update();
    UpdateRibbonArrival();
    UpdateTimerRibbon();
    if (mInputReady)
        ProcessPlayerAction();
}

// The face keeps its place relative to the box as the box slides, and fades with it.
void RankingScreen::EnterOrExitBottomBar(bool entering)
{
    // The face has a sprite only after a training message, so a show returns here. While leaving,
    // the work stops once the face is fully transparent.
    if (mPemraFace.GetSprite() == nullptr || (!entering && mPemraFace.GetAlpha() < 1))
        return;
    // Adds the box's distance from its resting place: a box 10 units below it puts the face 10
    // units below its own.
    mPemraFace.SetCenterPositionY(RankingPemraPosition.y + mTextBox->mPosition.y -
                                  BottomZoneTextBackgroundPosInside.y);
    const float step = Paused() ? 0.0f : 100.0f * zt_driver::getftimer() / 1000.0f;
    const int alpha = mPemraFace.GetAlpha();
    mBarTime = alpha >= 0 && alpha <= 255 ? mBarTime + step : 0.0f;
    const int angle = entering ? static_cast<int>(50.0f * mBarTime - 2048.0f) : static_cast<int>(55.0f * mBarTime);
    // Maps the sine to an alpha: 1 gives 255, 0 gives 127, and -1 gives -1, which the clamp raises
    // to 0.
    float next = 128.0f * zt_eng3d::getfsin(angle) + 127.0f;
    HFUtils::Clamp(next, 0.0f, 255.0f);
    mPemraFace.SetAlpha(static_cast<int>(next));
}

void RankingScreen::ProcessPlayerAction()
{
    if (HNUtils::GetAButtonState() != HFInput::PRESSED || Paused())
        return;
    // A press that turns a page is used up. Only a press with no page to turn marks the help as
    // seen and may leave.
    if (mTextBox->GoToNextPage())
        return;
    CurrentProfile()->mHelpSeen[kRankingHelp] = 1;
    // While the box is still sliding in or out, the press does not leave the page.
    if (mTextBox->mState != BOTTOMZONE_SHOWN)
        return;
    // Training returns to the training menu, a show to the world map. The callback comes last, so
    // nothing of the page is used after it here.
    if (mLeaveCallBack != nullptr)
        mLeaveCallBack(mType == RANKINGTYPE_TRAINING ? GAMESTATE_TRAINING_MENU : GAMESTATE_WORLD_MAP, mLeaveOwner);
}

void RankingScreen::Render()
{
    // Covers the labels the page kept for itself; those given to the screen, such as the focus
    // counts, are not drawn here.
    for (HFLabel* label : mLabels)
        label->Render();
    mTitle.Render();
    for (HNPicture* picture : {&mBackground, &mMedalRibbon, &mRequirementRibbon, &mPemraMiniFace, &mLuselMiniFace,
                               &mDisciplineGauge, &mFinesseGauge, &mPemraFace})
        if (picture->GetSprite() != nullptr)
            picture->Render();
    // Last in call order but at depth 21, beyond the background at 15, so its place behind the
    // page rests on depth and not on this order.
    mVeil.Render();
}
