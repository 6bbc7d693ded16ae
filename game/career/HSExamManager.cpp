/*
 * Runs a whole exam, either a single practice game or the list in an exam file, and settles its
 * result. Load creates the games and Start initialises them; after that four sub-states take
 * turns: the briefing, play, a transition page between games, and the debriefing. The states hold
 * little themselves and call back into the manager, which keeps the index of the current game, the
 * shared time left and the verdict. Leaving goes through Quit, which writes a passed exam into the
 * profile, while Restart puts the same games back for another run.
 */
#include "game/career/HSExamManager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/level/zt_base.hpp"
#include "game/career/HSAssociation.hpp"
#include "game/career/HSMemory.hpp"
#include "game/career/HSPuzzle.hpp"
#include "game/career/HSScrambled.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFImage.hpp"
#include "game/framework/HFLabel.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HFSoundManager.hpp"
#include "game/framework/HFSpriteSetManager.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/framework/HFUtils.hpp"
#include "game/framework/HNParticle2dManager.hpp"
#include "game/framework/HNUtils.hpp"
#include "game/progress/HSProfileManager.hpp"

// Memory in use when the latest manager was constructed; its destructor logs against this figure.
int HSExamManager::mStartMemory = 0;

namespace {

constexpr const char kBriefingPage[] = "ExamManagerBriefing";
constexpr const char kTransitionPage[] = "ExamManagerTransition";
constexpr const char kDebriefingPage[] = "ExamManagerDebriefing";
constexpr const char kRetryButton[] = "ExamDebriefingRetryBtn";
constexpr const char kContinueButton[] = "ExamDebriefingContinueBtn";
constexpr const char kMessageLabel[] = "DebriefingMessage";
constexpr const char kResumeName[] = "ResumeExam";
constexpr const char kExitName[] = "ExitExam";
constexpr const char kExamMusic[] = "music_exam";
constexpr const char kWinSound[] = "mg_exam_win";
// A on the button that the D-pad focus rests on.
constexpr int kFocusedA = 95;
const Color kPink(255, 150, 255, 255);
const zt_vector2d kMessageFontSize{12.6f, 14.4f};
constexpr float kTitleWidth = 200.0f;
constexpr float kResultTop = 35.0f;
constexpr float kResultStep = 20.0f;

// The exam games by ExamType: the name of the game, its icon on the debriefing page.
struct ExamKind
{
    const char* mNameID;
    const char* mIcon;
};
// Indexed directly with the ExamType value, so the order has to follow the enum, and EXAMTYPE_NONE
// must be caught before the lookup.
constexpr ExamKind kKinds[] = {{"EXMEMORY", "icon_memory"},
                               {"EXSCRAMB", "icon_scrambled"},
                               {"EXPUZZLE", "icon_puzzle"},
                               {"EXASSOCI", "icon_association"}};

float Near() { return zt_driver::getznearlimit(); }
HSProfile* Profile() { return zt_singleton<HSProfileManager>::getinstance()->GetCurrentProfile(); }
HFSoundManager* Sounds() { return zt_singleton<HFSoundManager>::getinstance(); }
HFCursor* Pointer() { return HFCursor::getinstance(); }
bool IsAButton(HFInput::eButtons button) { return button == HFInput::WPAD_A || button == kFocusedA; }

// Without a profile the chapter is 1. The cap keeps later chapters on the last one that the exams
// are made for.
int CappedChapter()
{
    const HSProfile* profile = Profile();
    return std::min(profile != nullptr ? static_cast<int>(profile->mChapter) : 1, HSExamManager::kMaxChapter);
}

zt_string ExamKey(int index, const char* name)
{
    // Entries count from 1 in the exam file: index 2 and "type" give "Minigame2_type".
    return zt_string(("Minigame" + std::to_string(index) + "_" + name).c_str());
}

// Copies up to the terminating zero but not the zero itself, so that parts can be joined; KeepText
// adds it at the end. A null part adds nothing.
void AppendText(std::vector<unsigned short>& text, const unsigned short* part)
{
    for (; part != nullptr && *part != 0; part++)
        text.push_back(*part);
}

// Widens byte by byte, which suits the digits, spaces and slashes it is used for. Going through
// unsigned char keeps bytes above 127 from becoming negative.
void AppendText(std::vector<unsigned short>& text, const std::string& part)
{
    for (unsigned char c : part)
        text.push_back(c);
}

const unsigned short* TextOf(const char* id) { return HFSubTitle::getinstance()->GetUnicodeFromID(id); }

void AddDebriefingButton(HFScreen& page, const char* name, const char* textId, float y, HFWidgetCallBack callback,
                         void* data)
{
    HFButtonDesc desc = HNUtils::ButtonDesc(name, textId, "MenuFont", {8.0f, 12.0f});
    desc.mAlignment = 0;
    desc.mSize = {50.0f, 21.0f};
    desc.mPosition = zt_vector3d(200.0f, y, Near() + 11.0f);
    auto* button = new HFButton;
    button->Create(&desc);
    button->SetWidgetCallBack(callback, data);
    page.AddWidget(button);
}

// The label on the page, its text centred on the screen's middle.
void AddCentredLabel(HFScreen& page, HFLabelDesc& desc)
{
    HFLabel* label = HNUtils::NewLabel(desc);
    // The width is known only once the label exists, so it is moved afterwards: 60 wide, it starts
    // at 98 and ends at 158. The height on the page stays that of the description.
    label->MoveTo(128.0f - label->GetWidth() / 2.0f, desc.mPosition.y);
    page.AddWidget(label);
}

// Removes the widget of that name from the page and deletes it.
void DeleteWidget(HFScreen& page, const std::string& name)
{
    // Taken off the page before it is deleted, or the page would keep a dangling pointer. A name
    // that is not there is ignored, so callers need not know which widgets were made.
    if (HFWidget* widget = page.GetWidgetByName(zt_string(name.c_str()))) {
        page.RemoveWidget(widget);
        delete widget;
    }
}

} // namespace

// ---- The sub-states ----

ExamManager::Briefing::Briefing(HSExamManager& manager) : HSMiniGameState(manager), mManager(manager) {}

// The delay starts afresh on each entry, so it also applies after a retry.
void ExamManager::Briefing::EnterMiniGameState()
{
    mDelay = kDelay;
    mManager.SetCursorVisible(false);
    Pointer()->SetVisible(0);
    mManager.SetStartingScreen(zt_string(kBriefingPage));
}

void ExamManager::Briefing::UpdateInput()
{
    // Returning here stops the delay as well, so time spent in the pause does not count towards
    // it.
    if (g_pApp->IsPaused())
        return;
    mDelay -= zt_driver::gettimer();
    // A press before the delay is over is dropped, not remembered, so a quick press cannot skip
    // the page unread.
    if (mDelay <= 0 && HNUtils::GetAButtonState() == HFInput::PRESSED)
        mManager.SetNewNextMiniGameState(new StatePlay(mManager));
}

ExamManager::StatePlay::StatePlay(HSExamManager& manager) : HSMiniGameState(manager), mManager(manager) {}

void ExamManager::StatePlay::EnterMiniGameState()
{
    zt_singleton<HNParticle2dManager>::getinstance()->SetParticle2dPointerEmitterActive(false);
    mManager.SetCursorVisible(false);
    // Comes last, because the game's InitCursor decides how the pointer looks and whether it is
    // shown.
    mManager.StartCurrentExam();
}

void ExamManager::StatePlay::UpdateLogic() { mManager.UpdatePlay(); }

ExamManager::Transition::Transition(HSExamManager& manager) : HSMiniGameState(manager), mManager(manager) {}

// The page was built once, for the first game. mCurrentExam has already moved on by now, so the
// labels are refreshed for the next game at each entry.
void ExamManager::Transition::EnterMiniGameState()
{
    mManager.SetCursorVisible(false);
    Pointer()->SetVisible(0);
    mManager.SetStartingScreen(zt_string(kTransitionPage));
    mManager.UpdateLabelsTransition();
}

void ExamManager::Transition::UpdateInput()
{
    // There is no delay on this page, and it acts on RELEASED where the briefing acts on PRESSED.
    if (HNUtils::GetAButtonState() == HFInput::RELEASED)
        mManager.SetNewNextMiniGameState(new StatePlay(mManager));
}

ExamManager::Debriefing::Debriefing(HSExamManager& manager) : HSMiniGameState(manager), mManager(manager) {}

void ExamManager::Debriefing::EnterMiniGameState()
{
    mManager.SetCursorVisible(true);
    HFCursor* pointer = Pointer();
    // The games leave their hand sprites on the shared pointer, and some leave it centred, so the
    // menu look is put back in full.
    pointer->SetStateSprite(CURSOR_NORMAL, "Pointer");
    pointer->SetStateSprite(CURSOR_FOCUS, "PointerFocus");
    pointer->SetStateSprite(CURSOR_NORMAL2, "Pointer");
    pointer->SetStateSprite(CURSOR_CLICKED, "PointerClicked");
    pointer->SetDimension(HNUtils::GetLqdSizeFromSprite("Pointer"));
    pointer->mCentred = false;
    pointer->SetVisible(1);
    mManager.SetStartingScreen(zt_string(kDebriefingPage));
    // The verdict is worked out here, on entry, from the state in which the games were left.
    mManager.DisplayResults();
}

// ---- The manager ----

HSExamManager::HSExamManager(HFMiniGame::ePlayerConf conf, bool standalone, ExamLvl level, ExamType type,
                             DifficultyLevel difficulty, TimerType timerType)
    : HSGameState(conf), mStandalone(standalone), mChapter(CappedChapter()), mExamLevel(level), mExamType(type),
      mDifficulty(difficulty), mTimerType(timerType), mSharedTime(std::numeric_limits<float>::lowest())
{
    mStartMemory = static_cast<int>(zt_lowmem::getused());
}

// A full exam: the types and levels of its games come from the file, so both stay unset here.
HSExamManager::HSExamManager(HFMiniGame::ePlayerConf conf, ExamLvl level, TimerType timerType)
    : HSExamManager(conf, false, level, EXAMTYPE_NONE, -1, timerType)
{
    // Can be done only after the delegated constructor has set mChapter.
    if (mExamLevel == -1)
        mExamLevel = mChapter;
}

// A single practice game: no exam file is read, so the exam level stays -1.
HSExamManager::HSExamManager(HFMiniGame::ePlayerConf conf, ExamType type, DifficultyLevel difficulty,
                             TimerType timerType)
    : HSExamManager(conf, true, -1, type, difficulty, timerType)
{
    if (mDifficulty == -1)
        mDifficulty = mChapter;
}

HSExamManager::~HSExamManager()
{
    // The games go first so that the log below counts their memory as given back.
    mExams.clear();
    Sounds()->StopSound(kExamMusic);
    // The counterpart of Start, which pauses this music for the length of the exam.
    Sounds()->SetSoundPaused("music_worldmap", 0);
    HFUtils::LogMemUsage(mStartMemory, "Exam Manager");
}

void HSExamManager::Load()
{
    HFMiniGame::Load();
    if (mStandalone)
        LoadExamStandalone();
    else
        LoadFullExam();
    mCurrentExam = 0;
}

void HSExamManager::LoadExamStandalone()
{
    // The chapter matters only to a puzzle, which has pictures for each chapter.
    CreateExam(mExamType, mDifficulty, mChapter);
    if (mExams.empty())
        zt_driver_messagebox("ExamManager : no minigame loaded");
}

void HSExamManager::LoadFullExam()
{
    // Exam level 3 reads "Exam_3.cfg" in the manager's directory.
    const std::string path = std::string(mDirectory.getstrbuffer()) + "/Exam_" + std::to_string(mExamLevel) + ".cfg";
    zt_tfield* field = HFUtils::CreateFieldFromFile(path.c_str());
    const int count = HFUtils::GetIntFromField(field, "NbOfMinigames", -1);
    const int chapter = HFUtils::GetIntFromField(field, "Chapter", -1);
    if (count <= 0 || chapter <= 0)
        zt_driver_messagebox("ExamManager : invalid field for NbOfMinigames or Chapter");
    // A count of -1 skips the loop and leaves no games, which Init treats as a failed exam. An
    // invalid entry is left out and the rest close up: if entry 2 is bad, entry 3 becomes game 1
    // in mExams, whose indices start at 0.
    for (int i = 1; i <= count; i++) {
        const int type = HFUtils::GetIntFromField(field, ExamKey(i, "type").getstrbuffer(), -1);
        const int level = HFUtils::GetIntFromField(field, ExamKey(i, "level").getstrbuffer(), -1);
        if (type >= 0 && level > 0)
            CreateExam(static_cast<ExamType>(type), level, chapter);
        else
            zt_driver_messagebox("ExamManager : invalid field");
    }
    zt_field_free(field);
    if (mExams.empty())
        zt_driver_messagebox("ExamManager : no minigame loaded");
}

// Adds one game to mExams together with the sprite sets it draws from; an unknown type adds
// nothing. A new kind of game needs a case here, a test in GetExamType and a row in kKinds.
void HSExamManager::CreateExam(ExamType type, DifficultyLevel difficulty, int chapter)
{
    zt_tbase* base = mBase != nullptr ? mBase->getbaseclass() : nullptr;
    HFSpriteSetManager* sets = HFSpriteSetManager::getinstance();
    std::unique_ptr<HSExam> exam;
    switch (type) {
    case EXAMTYPE_MEMORY: exam = std::make_unique<HSMemory>(difficulty, mDirectory); break;
    case EXAMTYPE_SCRAMBLED: exam = std::make_unique<HSScrambled>(difficulty, mDirectory); break;
    case EXAMTYPE_PUZZLE: {
        // Chapter 4 loads "ExamPuzzle4.cfg". This is done before the puzzle is constructed.
        sets->LoadSpriteSet(("config/SpriteSets/ExamPuzzle" + std::to_string(chapter) + ".cfg").c_str(), base);
        auto puzzle = std::make_unique<HSPuzzle>(difficulty, mDirectory);
        puzzle->mChapter = chapter;
        exam = std::move(puzzle);
        break;
    }
    case EXAMTYPE_ASSOCIATION: exam = std::make_unique<HSAssociation>(difficulty, mDirectory); break;
    default: zt_driver_messagebox("ExamManager : invalid minigame type"); return;
    }
    // The call also stores the name in the game, whose Init needs it for the background. The
    // sprite set bears the same name: "ExamBG_01" loads "ExamBG_01.cfg".
    const std::string background = std::string("config/SpriteSets/") + exam->GetBGNameFromFile().getstrbuffer() + ".cfg";
    // Games can share a background, so a set that is already there is not loaded again.
    if (!sets->IsSpriteSetLoaded(background.c_str()))
        sets->LoadSpriteSet(background.c_str(), base);
    mExams.push_back(std::move(exam));
}

// The games carry no type number, so the class itself is tested. An index outside the list gives
// EXAMTYPE_NONE, which happens after the last game, when mCurrentExam equals the number of games.
ExamType HSExamManager::GetExamType(int index) const
{
    if (index < 0 || index >= static_cast<int>(mExams.size()))
        return EXAMTYPE_NONE;
    HSExam* exam = mExams[index].get();
    if (dynamic_cast<HSMemory*>(exam) != nullptr)
        return EXAMTYPE_MEMORY;
    if (dynamic_cast<HSScrambled*>(exam) != nullptr)
        return EXAMTYPE_SCRAMBLED;
    if (dynamic_cast<HSPuzzle*>(exam) != nullptr)
        return EXAMTYPE_PUZZLE;
    if (dynamic_cast<HSAssociation*>(exam) != nullptr)
        return EXAMTYPE_ASSOCIATION;
    return EXAMTYPE_NONE;
}

const char* HSExamManager::GetExamNameID(int index) const
{
    const ExamType type = GetExamType(index);
    // Null stands for no game; the page code tests for it before it makes or changes the name
    // label.
    return type == EXAMTYPE_NONE ? nullptr : kKinds[type].mNameID;
}

HSExam* HSExamManager::GetCurrentExam() const
{
    // Null once the last game is over, so Render and UpdatePlay have to test the result.
    return mCurrentExam >= 0 && mCurrentExam < static_cast<int>(mExams.size()) ? mExams[mCurrentExam].get() : nullptr;
}

// Init runs before the base class starts, so the games and the briefing state are in place by
// then.
void HSExamManager::Start()
{
    Init();
    HFMiniGame::Start();
    Sounds()->PlaySound(kExamMusic, 1, 0, 1.0f, 1, nullptr, 0.0f);
    Sounds()->SetSoundPaused("music_worldmap", 1);
}

// An exam without a game cannot be played: it ends at once, as a failed one, and goes back to
// where it was started from.
void HSExamManager::Init()
{
    if (mExams.empty()) {
        mNextGameState = mStandalone ? GAMESTATE_HOME : GAMESTATE_WORLD_MAP;
        ExitToMiniGame();
        return;
    }
    InitExams();
    auto* briefing = new ExamManager::Briefing(*this);
    SetNewNextMiniGameState(briefing);
    // The briefing is made current and entered by hand, so it is active at once and does not wait
    // for the next state change.
    mCurrentState = briefing;
    briefing->EnterMiniGameState();
    briefing->InitializeGame();
}

// A game whose level file is invalid has no duration: it adds no time.
float HSExamManager::SumSharedTime() const
{
    float sum = 0.0f;
    // An unset duration is the lowest float there is, and adding it would swamp the sum. Durations
    // of 60, unset and 45 give 105; in a full exam a profile bonus of 10 makes it 115.
    for (const std::unique_ptr<HSExam>& exam : mExams)
        sum += std::max(exam->mDuration, 0.0f);
    const HSProfile* profile = Profile();
    // The bonus is earned in practice games and spent only in a full exam.
    if (!mStandalone && profile != nullptr)
        sum += profile->mExamBonusTime;
    return sum;
}

void HSExamManager::InitExams()
{
    // Separate passes are needed: the durations and countdowns are there only after every game's
    // Init, and the shared sum needs all the durations before the first clock can be set.
    for (std::unique_ptr<HSExam>& exam : mExams)
        exam->Init(mTimerType);
    if (mTimerType == TIMERTYPE_SHARED)
        mSharedTime = SumSharedTime();
    if (mTimerType == TIMERTYPE_NONE)
        return;
    for (std::unique_ptr<HSExam>& exam : mExams)
        exam->InitCountdown(mTimerType == TIMERTYPE_SHARED ? mSharedTime : -1.0f);
}

void HSExamManager::Update()
{
    // Either kind of pause stops the game state, but the menu part runs in each case, so the pause
    // buttons go on working.
    if (g_pApp->mIsSoftPaused) {
        HSMenuBase::Update();
        return;
    }
    if (!g_pApp->mIsHardPaused)
        HSGameState::Update();
    HSMenuBase::Update();
}

void HSExamManager::Render()
{
    // The game is drawn only while it is played, and before the rest. The current game alone would
    // not do as a test, since it is also set during the briefing and the transition.
    HSExam* exam = GetCurrentExam();
    if (exam != nullptr && dynamic_cast<ExamManager::StatePlay*>(mCurrentState) != nullptr)
        exam->Render();
    HSGameState::Render();
    mPauseBackground.Render();
    if (mBonusIcon.GetSprite() != nullptr)
        mBonusIcon.Render();
}

int HSExamManager::GetReturnInPauseAfterHomeMenu()
{
    // 1 while a game is being played, 0 on the three pages around it.
    return dynamic_cast<ExamManager::StatePlay*>(mCurrentState) != nullptr ? 1 : 0;
}

void HSExamManager::StartCurrentExam()
{
    if (HSExam* exam = GetCurrentExam())
        exam->Start(mTimerType == TIMERTYPE_SHARED ? mSharedTime : -1.0f);
}

// A finished game hands over to the next through the transition page; the last one, or a shared
// countdown run out, ends the exam (the games not played count as failed).
void HSExamManager::UpdatePlay()
{
    HSExam* exam = GetCurrentExam();
    if (exam == nullptr) {
        SetNewNextMiniGameState(new ExamManager::Debriefing(*this));
        return;
    }
    exam->Update();
    if (!exam->mFinished)
        return;
    // Moved on before the next state is made, so the transition page names the coming game. The
    // local exam still points at the finished one, whose clock is read below.
    mCurrentExam++;
    // Tested before the shared time, so finishing the last game ends the exam in this branch even
    // with no time left.
    if (mCurrentExam >= static_cast<int>(mExams.size())) {
        SetNewNextMiniGameState(new ExamManager::Debriefing(*this));
        Sounds()->PlaySound(kWinSound, 0, 1, 1.0f, 0, nullptr, 0.0f);
        return;
    }
    if (mTimerType == TIMERTYPE_SHARED) {
        // The game paused its clock when it ended, so this is the time left at that moment.
        mSharedTime = exam->GetRemainingTime();
        if (mSharedTime <= 0.0f) {
            SetNewNextMiniGameState(new ExamManager::Debriefing(*this));
            return;
        }
    }
    SetNewNextMiniGameState(new ExamManager::Transition(*this));
}

// A shared countdown asks for every game, a countdown per game for at least half, and an untimed
// exam is always passed. With three games, one success gives 33 and fails, two give 66 and pass;
// one of two gives exactly 50 and passes. The count test prevents a division by zero.
bool HSExamManager::IsPassed(int succeeded) const
{
    const int count = static_cast<int>(mExams.size());
    switch (mTimerType) {
    case TIMERTYPE_SHARED: return succeeded == count;
    case TIMERTYPE_PER_GAME: return count > 0 && succeeded * 100 / count >= 50;
    default: return true;
    }
}

void HSExamManager::DisplayResults()
{
    int succeeded = 0;
    for (int i = 0; i < static_cast<int>(mExams.size()); i++) {
        succeeded += mExams[i]->HasSucceeded() ? 1 : 0;
        AddResultIcons(i);
    }
    // Must be set before the message is added, because the message text depends on it.
    mPassed = IsPassed(succeeded);
    AddDebriefingMessage();
    if (!mPassed)
        return;
    if (!mStandalone) {
        // A full exam that is passed offers no retry, only the way on. A practice game keeps its
        // retry button and may earn bonus time instead.
        if (HFWidget* retry = mDebriefingScreen->GetWidgetByName(zt_string(kRetryButton)))
            retry->SetVisible(0);
    }
    else
        UpdateBonus();
}

void HSExamManager::AddResultIcons(int index)
{
    const std::string n = std::to_string(index);
    HFWidget* label = mDebriefingScreen->GetWidgetByName(zt_string(("DebriefingResultExam" + n).c_str()));
    // The icons are placed around the game's name label. Without a label they use the place it
    // would have had: x 35 and, for index 2, y 35 + 2 * 20 = 75.
    const float x = label != nullptr ? label->GetX() : 35.0f;
    const float y = label != nullptr ? label->GetY() : kResultTop + kResultStep * static_cast<float>(index);
    const float right = label != nullptr ? x + label->GetWidth() : x;
    const char* mark = mExams[index]->HasSucceeded() ? "successMark" : "failMark";
    // With a label at 35 that is 80 wide, the mark goes to 127 and the game icon to 16.5.
    HNUtils::AddImage(mDebriefingScreen, ("DebriefingSuccessIcon" + n).c_str(), mark,
                      zt_vector3d(right + 12.0f, y, Near() + 10.0f), {12.0f, 12.0f});
    const ExamType type = GetExamType(index);
    if (type == EXAMTYPE_NONE)
        return;
    HNUtils::AddImage(mDebriefingScreen, ("DebriefingGameIcon" + n).c_str(), kKinds[type].mIcon,
                      zt_vector3d(x - 18.5f, y - 3.0f, Near() + 10.0f), {15.0f, 15.0f});
}

void HSExamManager::AddDebriefingMessage()
{
    HFLabelDesc desc;
    desc.mName = kMessageLabel;
    // A practice game gets the same text whether it was passed or not.
    desc.mTextID = mStandalone ? "EXLESSON" : mPassed ? "EXSUCCES" : "EXFAILUR";
    desc.mFontName = "MenuFont";
    desc.mColor = kPink;
    desc.mFontSize = kMessageFontSize;
    desc.mPosition = zt_vector3d(15.0f, 175.0f, Near() + 10.0f);
    HFWidget* retry = mDebriefingScreen->GetWidgetByName(zt_string(kRetryButton));
    // Leaves room for the retry button: if that is 50 wide, the text wraps within 180.
    desc.mSize = {230.0f - (retry != nullptr ? retry->GetWidth() : 0.0f), 1.0f};
    desc.mWrap = 1;
    HFLabel* message = HNUtils::NewLabel(desc);
    message->AdaptWidthAndHeight();
    mDebriefingScreen->AddWidget(message);
}

void HSExamManager::UpdateBonus()
{
    HSProfile* profile = Profile();
    // Bonus time is there to help with the chapter's exam, so it stops once that is passed: in
    // chapter 3, two passed exams still allow it and three do not. The limit is tested before the
    // step is added, so the total may end above it.
    if (profile == nullptr || profile->mExamsPassed >= mChapter || profile->mExamBonusTime > kBonusLimit)
        return;
    profile->mExamBonusTime += kBonusStep;
    DisplayBonusIcon();
}

void HSExamManager::DisplayBonusIcon()
{
    // Render draws the icon whenever it has a sprite, so setting one here shows it and Restart
    // clears it.
    mBonusIcon.SetSprite("bonusTime");
    mBonusIcon.SetCenterPosition({210.0f, 170.0f});
    mBonusIcon.SetZOrder(Near() + 13.0f);
    mBonusIcon.mVisible = true;
}

// Once the exam is being left a second press changes nothing: a passed exam counts once.
void HSExamManager::Quit()
{
    if (mMenuState == MENUSTATE_EXIT)
        return;
    if (mStandalone)
        mNextGameState = GAMESTATE_HOME;
    else {
        HSProfile* profile = Profile();
        // Only a pass changes the profile: the exam counts, the bonus is used up and the exam is
        // no longer on offer. After a failure, or when leaving from the pause menu in mid-game,
        // the profile stays as it was and the bonus is kept.
        if (mPassed && profile != nullptr) {
            profile->mExamsPassed++;
            profile->mExamBonusTime = 0.0f;
            profile->mExamAvailable = 0;
            zt_singleton<HSProfileManager>::getinstance()->SaveAllProfiles();
        }
        mNextGameState = GAMESTATE_WORLD_MAP;
    }
    LeaveForMiniGame();
}

void HSExamManager::ExitToMiniGame()
{
    // A state beyond GAMESTATE_CREDITS is not one to switch to, so nothing happens.
    if (mNextGameState > GAMESTATE_CREDITS)
        return;
    HSGameSwitch::SetMiniGame(mNextGameState, SESSIONTYPE_NONE, -1);
    // A mini-game that was never loaded has no level to quit.
    if (mBase != nullptr)
        mBase->setflagquit(0);
}

// Reuses the loaded games and pages. Each game is reset here but deals its items only when
// StatePlay starts it.
void HSExamManager::Restart()
{
    mCurrentExam = 0;
    for (std::unique_ptr<HSExam>& exam : mExams)
        exam->Restart();
    if (mTimerType == TIMERTYPE_SHARED)
        mSharedTime = SumSharedTime();
    mBonusIcon.SetSprite(static_cast<HFSprite*>(nullptr));
    // DisplayResults adds the same icons and message by name again, so the old ones have to go
    // first. The name labels stay, as they were made with the page.
    RemoveDebriefingResults();
    SetNewNextMiniGameState(new ExamManager::Briefing(*this));
    // Cleared so that leaving during the new run cannot count the previous result.
    mPassed = false;
    // Stopped first so that the music begins again from its start.
    Sounds()->StopSound(kExamMusic);
    Sounds()->PlaySound(kExamMusic, 1, 0, 1.0f, 1, nullptr, 0.0f);
    if (Sounds()->IsPlaying(kWinSound))
        Sounds()->StopSound(kWinSound);
}

void HSExamManager::RemoveDebriefingResults()
{
    // Some icons may never have been made, such as the one for a game without a type; DeleteWidget
    // passes over them.
    for (size_t i = 0; i < mExams.size(); i++) {
        DeleteWidget(*mDebriefingScreen, "DebriefingSuccessIcon" + std::to_string(i));
        DeleteWidget(*mDebriefingScreen, "DebriefingGameIcon" + std::to_string(i));
    }
    DeleteWidget(*mDebriefingScreen, kMessageLabel);
}

// ---- Pages ----

void HSExamManager::CreateGUIScreen()
{
    HSMiniGameBase::CreateGUIScreen();
    // The page names are the ones that the sub-states hand to SetStartingScreen, so both sides use
    // the same constants.
    CreateBriefingPage(mBriefingScreen, kBriefingPage, "ExamBriefingBG", PAGE_BRIEFING);
    CreateBriefingPage(mTransitionScreen, kTransitionPage, "ExamTransitionBG", PAGE_TRANSITION);
    CreateDebriefingPage();
    InitPauseBackGround();
}

// Used for both the briefing and the transition page. The reference stores the new screen in the
// caller's member, and the page number keeps the label names of the two apart.
void HSExamManager::CreateBriefingPage(HFScreen*& page, const char* name, const char* background,
                                       eExamManagerScreenPage number)
{
    page = HNUtils::NewScreen(name);
    HNUtils::AddImage(page, background, "ExamBG", zt_vector3d(0.0f, 0.0f, Near() + 21.0f), {256.0f, 256.0f});
    CreateDynamicLabels(*page, number);
    AddAButton(*page);
}

void HSExamManager::AddAButton(HFScreen& page)
{
    HFImage* button =
        HNUtils::AddImage(&page, "AButton", "AButton", zt_vector3d(90.0f, 230.0f, Near() + 11.0f), {13.3f, 16.15f});
    HFLabelDesc desc = HNUtils::LabelDesc("buttonALabel", "BTN_CONT", "MenuFont", kMessageFontSize, 0);
    desc.mColor = kPink;
    // The text follows the icon: 90 + 13.3 + 2 puts it at 105.3.
    desc.mPosition = zt_vector3d(button->GetX() + button->GetWidth() + 2.0f, button->GetY() + 2.0f, Near() + 4.0f);
    HNUtils::AddLabel(&page, desc);
}

// One description is filled in again for each label, so whatever the next one must not inherit has
// to be reset. The names end in the page number, by which UpdateLabelsTransition finds them again.
void HSExamManager::CreateDynamicLabels(HFScreen& page, eExamManagerScreenPage number)
{
    const std::string p = std::to_string(number);
    HFLabelDesc desc;
    desc.mFontName = "MenuFont";
    desc.mColor = kPink;
    desc.mFontSize = {14.0f, 16.0f};
    desc.mSize = {kTitleWidth, 1.0f};
    desc.mAlignment = 1;

    std::vector<unsigned short> title;
    AppendText(title, TextOf("SEMESTER"));
    AppendText(title, " " + std::to_string(mChapter));
    desc.mName = ("ExamTitle1-" + p).c_str();
    desc.mText = KeepText(std::move(title));
    desc.mPosition = zt_vector3d(128.0f - kTitleWidth / 2.0f, 15.0f, Near() + 10.0f);
    AddCentredLabel(page, desc);

    if (const char* name = GetExamNameID(mCurrentExam)) {
        desc.mName = ("ExamTitle2-" + p).c_str();
        // A label takes either a text or a text ID; the title's text is cleared here so that the
        // ID counts, and the page counter below does the reverse.
        desc.mText = nullptr;
        desc.mTextID = name;
        desc.mPosition.y = 85.0f;
        AddCentredLabel(page, desc);
    }
    // A practice exam has just one game, so there is nothing to count.
    if (mStandalone)
        return;
    desc.mName = ("ExamPageCounter-" + p).c_str();
    desc.mTextID = nullptr;
    desc.mText = PageCounterText();
    desc.mAlignment = 0;
    desc.mPosition.y = 190.0f;
    AddCentredLabel(page, desc);
}

// The description holds only a raw pointer, so the characters need an owner that outlives it. The
// pointer stays valid as mLabelTexts grows, because moving a vector keeps its storage.
const unsigned short* HSExamManager::KeepText(std::vector<unsigned short> text)
{
    text.push_back(0);
    mLabelTexts.push_back(std::move(text));
    return mLabelTexts.back().data();
}

const unsigned short* HSExamManager::PageCounterText()
{
    std::vector<unsigned short> counter;
    AppendText(counter, TextOf("TXT_PAGE"));
    // The index counts from 0 and the page from 1: the second of three games reads " 2 / 3" after
    // the word for page.
    AppendText(counter, " " + std::to_string(mCurrentExam + 1) + " / " + std::to_string(mExams.size()));
    return KeepText(std::move(counter));
}

void HSExamManager::UpdateLabelsTransition()
{
    const std::string p = std::to_string(PAGE_TRANSITION);
    auto* title = dynamic_cast<HFLabel*>(mTransitionScreen->GetWidgetByName(zt_string(("ExamTitle2-" + p).c_str())));
    // The title has centred text, so it gets the fixed width of 200 again and starts at 28, which
    // puts its middle at 128.
    if (title != nullptr && GetExamNameID(mCurrentExam) != nullptr) {
        title->SetTextFromID(GetExamNameID(mCurrentExam), 1, 0, -1.0f);
        title->SetWidth(kTitleWidth);
        title->MoveTo(128.0f - kTitleWidth / 2.0f, 85.0f);
    }
    if (mStandalone)
        return;
    auto* counter =
        dynamic_cast<HFLabel*>(mTransitionScreen->GetWidgetByName(zt_string(("ExamPageCounter-" + p).c_str())));
    if (counter == nullptr)
        return;
    counter->SetText(PageCounterText(), 1, 0, -1.0f);
    // The counter's text is aligned differently, so the label itself is centred by its new width:
    // 70 wide, it starts at 93.
    counter->MoveTo(128.0f - counter->GetWidth() / 2.0f, 190.0f);
}

void HSExamManager::CreateDebriefingPage()
{
    mDebriefingScreen = HNUtils::NewScreen(kDebriefingPage);
    HNUtils::AddImage(mDebriefingScreen, "ExamDebriefingBG", "ExamBG", zt_vector3d(0.0f, 0.0f, Near() + 21.0f),
                      {256.0f, 256.0f});
    AddDebriefingButton(*mDebriefingScreen, kContinueButton, "EXCONTIN", 220.0f, OnButtonExitCallback, this);
    AddDebriefingButton(*mDebriefingScreen, kRetryButton, "EX_RETRY", 195.0f, OnButtonRetryCallback, this);
    // One row for each game, 20 apart from y 35, so the third is at 75. The games have to be
    // loaded by now or the page has no rows. The marks, icons and message come later, from
    // DisplayResults, which looks these labels up by name.
    for (size_t i = 0; i < mExams.size(); i++) {
        const std::string name = "DebriefingResultExam" + std::to_string(i);
        HFLabelDesc label =
            HNUtils::LabelDesc(name.c_str(), GetExamNameID(static_cast<int>(i)), "MenuFont", {10.0f, 11.5f}, 0);
        label.mColor = kPink;
        label.mPosition = zt_vector3d(35.0f, kResultTop + kResultStep * static_cast<float>(i), Near() + 10.0f);
        HNUtils::AddLabel(mDebriefingScreen, label);
    }
}

// ---- The pause ----

void HSExamManager::InitPauseBackGround()
{
    mPauseBackground.SetSprite("PauseMenu");
    mPauseBackground.SetCenterPosition({128.0f, 128.0f});
    mPauseBackground.ScaleProportionnallyToLqdSize(290.0f, 290.0f);
    // In front of the game's background and items' page, with the pause buttons nearer still at
    // the near limit itself.
    mPauseBackground.SetZOrder(Near() + 2.0f);
    mPauseBackground.SetAlpha(255);
    mPauseBackground.mVisible = false;
}

void HSExamManager::CreatePauseMenu()
{
    CreatePauseButton(kResumeButton, kResumeName, "RESUMEBT", OnButtonPauseCallback);
    CreatePauseButton(kExitButton, kExitName, "EXIT_BTN", OnButtonExitCallback);
    mPauseButtons[kExitButton].mNextPage = "SlotSelect";
    HFButton& resume = mPauseButtons[kResumeButton];
    HFButton& exit = mPauseButtons[kExitButton];
    const float pixels = static_cast<float>(zt_screen::getsizex());
    // Lines up the right edges at 126. The width is taken as a share of the screen's pixels: 160
    // of 640 is a quarter, or 63.75 units, so the button starts at 62.25.
    resume.MoveTo(126.0f - 255.0f * (resume.GetWidth() / pixels), 100.0f - resume.GetHeight());
    // Measured from the resume button, which has to be placed first: its lower edge is at 100, so
    // this one starts at 125.
    exit.MoveTo(126.0f - 255.0f * (exit.GetWidth() / pixels), resume.GetY() + resume.GetHeight() + 25.0f);
}

void HSExamManager::CreatePauseButton(int index, const char* name, const char* textId, HFWidgetCallBack callback)
{
    HFButtonDesc desc = PauseButtonDesc(name, textId);
    desc.mAlignment = 0;
    desc.mPosition = zt_vector3d(0.0f, 0.0f, Near());
    // The buttons are members of the manager, so a screen only borrows them while the pause menu
    // is up and must not delete them.
    HFButton& button = mPauseButtons[index];
    button.Create(&desc);
    button.SetWidgetCallBack(callback, this);
}

// Showing saves the pointer's state and hiding puts it back, so the two calls have to alternate; a
// second show would save the menu's own pointer instead of the game's.
void HSExamManager::SetObjectMenuVisible(bool visible)
{
    mPauseBackground.mVisible = visible;
    HFCursor* pointer = Pointer();
    pointer->SetCurrentState(CURSOR_NORMAL);
    HFScreen* screen = HFScreenManager::getinstance()->mCurrentScreen;
    if (visible) {
        mSavedPointerVisible = pointer->IsVisible() != 0;
        mSavedPointerEnabled = pointer->IsEnabled();
        mPointerAlphaAboveZero = pointer->GetAlpha() > 0;
        pointer->SetVisible(1);
        pointer->SetEnabled(true);
        // A pointer faded to nothing is made opaque for the menu and set back to 0 afterwards; any
        // other alpha is left alone.
        if (!mPointerAlphaAboveZero)
            pointer->SetAlpha(255);
        if (screen != nullptr) {
            screen->AddWidget(&mPauseButtons[kResumeButton]);
            screen->AddWidget(&mPauseButtons[kExitButton]);
        }
        return;
    }
    pointer->SetVisible(mSavedPointerVisible ? 1 : 0);
    pointer->SetEnabled(mSavedPointerEnabled);
    if (screen != nullptr) {
        // The buttons are taken off the screen that is current now, so it should still be the one
        // they were added to.
        screen->RemoveWidget(&mPauseButtons[kResumeButton]);
        screen->RemoveWidget(&mPauseButtons[kExitButton]);
    }
    if (!mPointerAlphaAboveZero)
        pointer->SetAlpha(0);
}

int HSExamManager::OnButtonPauseCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    if (!IsAButton(button) || data == nullptr)
        return 1;
    auto* pressed = static_cast<HFButton*>(widget);
    // Called for every event with A, so the focus look follows the pointer; only a press on the
    // resume button ends the pause.
    ShowPauseButtonFocus(pressed, event);
    if (event == HFEVENT_PRESSED && pressed->GetName() == std::string(kResumeName))
        HNUtils::SetPause(false, false);
    return 1;
}

int HSExamManager::OnButtonExitCallback(HFWidget* widget, HFEventType event, HFInput::eButtons button, void* data)
{
    if (!IsAButton(button) || data == nullptr)
        return 1;
    auto* pressed = static_cast<HFButton*>(widget);
    // Serves both the pause menu's exit and the debriefing's continue button, told apart by name.
    // Only the first takes part in the pause menu's focus display.
    const std::string name = pressed->GetName();
    if (name == kExitName)
        ShowPauseButtonFocus(pressed, event);
    if (event != HFEVENT_PRESSED)
        return 1;
    auto* manager = static_cast<HSExamManager*>(data);
    if (name == kExitName) {
        // The pause is lifted before leaving, because Update skips the game state for as long as
        // it lasts.
        HNUtils::SetPause(false, false);
        manager->Quit();
    }
    else if (name == kContinueButton)
        manager->Quit();
    return 1;
}

int HSExamManager::OnButtonRetryCallback(HFWidget*, HFEventType event, HFInput::eButtons, void* data)
{
    if (event == HFEVENT_PRESSED && data != nullptr)
        static_cast<HSExamManager*>(data)->Restart();
    return 1;
}
