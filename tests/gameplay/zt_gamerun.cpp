#include "tests/gameplay/zt_gamerun.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_hbm.hpp"
#include "engine/platform/wii/host/host_motion.hpp"
#include "engine/platform/wii/host/host_nand.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_png.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "game/career/HSCutsceneManager.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFEntity.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HFScreen.hpp"
#include "game/framework/HFScreenManager.hpp"
#include "game/framework/HNBalanceBoard.hpp"
#include "game/frontend/HSMainMenu.hpp"
#include "game/frontend/HSTraining.hpp"
#include "game/frontend/HSUnlockMessage.hpp"
#include "game/frontend/HSWorldMap.hpp"
#include "game/frontend/HSWorldMapLocation.hpp"
#include "game/frontend/KeyboardStruct.hpp"
#include "game/frontend/Main.hpp"
#include "game/gameplay/HSDanceSessionGame.hpp"
#include "game/gameplay/HSGamePlayBalance.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/gameplay/HSGamePlayRecognizer.hpp"
#include "game/gameplay/HSGamePlayRhythm.hpp"
#include "game/gameplay/HSGamePlaySpin.hpp"
#include "game/minigame/HSBottomZoneText.hpp"
#include "game/minigame/HSMenuBase.hpp"
#include "game/progress/HSProfileManager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {
namespace fs = std::filesystem;

// The run's end, thrown from the retrace observer through the game to run().
struct runend
{};

ZtGameRunTest* g_run = nullptr;
// Retraces a run goes on once its last page shows: the page is drawn and written.
constexpr uint32_t kAfterPage = 20;

template <class T>
T* gameplay()
{
    HSGamePlayManager* session = zt_singleton<HSGamePlayManager>::getinstance();
    return session != nullptr ? dynamic_cast<T*>(session->mCurrentGamePlay) : nullptr;
}

// The pictures a step may aim at, by name: where each is shown now, in the GUI's units.
using zt_picturefinder = bool (*)(zt_vector2d*);
// The point the player grabs to spin the dancer.
bool balancepoint(zt_vector2d* centre)
{
    HSGamePlaySpin* spin = gameplay<HSGamePlaySpin>();
    if (spin == nullptr || spin->mState != HSGamePlaySpin::SPIN_STATE_WAIT_GRAB)
        return false;
    *centre = spin->mBalancePoint.GetCenterPosition();
    return true;
}
// The rhythm that runs beside the special gameplays, or the current one.
HSGamePlayRhythm* rhythm()
{
    HSGamePlayManager* session = zt_singleton<HSGamePlayManager>::getinstance();
    if (session != nullptr && session->mMainRhythm != nullptr)
        return session->mMainRhythm;
    return gameplay<HSGamePlayRhythm>();
}
bool note(zt_vector2d* centre)
{
    HSGamePlayRhythm* rhythm = ::rhythm();
    if (rhythm == nullptr)
        return false;
    for (HSMusicalNoteBase* shown : rhythm->mNotes)
        if (shown->IsEnable()) {
            *centre = shown->GetCenterPosition();
            return true;
        }
    return false;
}
// The failed show's button that plays it again, on its retry page.
bool replaybutton(zt_vector2d* centre)
{
    HFScreen* page = zt_singleton<HFScreenManager>::getinstance()->mCurrentScreen;
    HFWidget* button =
        page != nullptr && std::string(page->GetName()) == "Retry" ? page->GetWidgetByName("REPLAY") : nullptr;
    if (button == nullptr || !button->IsVisible())
        return false;
    *centre = zt_vector2d(button->GetX() + button->GetWidth() * 0.5f, button->GetY() + button->GetHeight() * 0.5f);
    return true;
}
const std::map<std::string, zt_picturefinder> kPictures = {
    {"balance point", balancepoint}, {"note", note}, {"replay button", replaybutton}};

// The page shown and, in a dance game, its session as the player sees it at this retrace.
void look(zt_runresult& result)
{
    HFScreenManager* pages = HFScreenManager::existing();
    if (pages != nullptr && pages->mCurrentScreen != nullptr)
        result.page = pages->mCurrentScreen->GetName();
    auto* game = dynamic_cast<HSDanceSessionGame*>(g_pMiniGame);
    if (game == nullptr)
        return;
    result.score = game->mScore;
    result.finalscore = game->mFinalScore;
}

// The console as the shell's process finds it: switched on a moment ago (the game seeds its
// random numbers from the clock), the pads as they start, the disc in, no HOME menu, no input.
void freshconsole()
{
    host_os_settime(0);
    host_pad_init();
    host_disc_setdrivestatus(0);
    host_hbm_delete();
    host_hbm_choose(-1);
    host_events_clear();
}

// The pointer's pixel that puts the cursor's hot spot on a point of the GUI: the inverse of the
// cursor's mapping of the remote's pointer.
void pointerpixel(zt_vector2d point, int* x, int* y)
{
    HFCursor* cursor = zt_singleton<HFCursor>::getinstance();
    const zt_vector2d size = cursor->GetDimension();
    const zt_vector2d reach = cursor->mCentred ? size : size * 0.5f;
    const zt_vector2d hotspot = cursor->mCentred ? size * 0.5f : zt_vector2d(0.0f, 0.0f);
    *x = static_cast<int>((point.x - hotspot.x) * float(host_vi_getwidth()) / (256.0f - reach.x) + 0.5f);
    *y = static_cast<int>((point.y - hotspot.y) * float(host_vi_getheight()) / (256.0f - reach.y) + 0.5f);
}
} // namespace

void ZtGameRunTest::SetUp()
{
    const char* keep = std::getenv("ZT_GAMERUN_KEEP");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (keep != nullptr && *keep != '\0') {
        // A parameterised test's name holds slashes: the run keeps one folder.
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        std::replace(name.begin(), name.end(), '/', '.');
        folder = (fs::path(keep) / name).string();
        mTemporary = false;
    } else {
        std::string pattern = (fs::temp_directory_path() / "zt_gamerun_XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    fs::remove_all(folder);
    fs::create_directories(folder + "/nand");
    fs::copy(ZT_LESSON_DISC, folder + "/disc", fs::copy_options::recursive);
    // The console's ends (the driver's stop among them) come back to the test.
    host_os_setexitthrows(true);
    g_run = this;
}

void ZtGameRunTest::TearDown()
{
    g_run = nullptr;
    host_disc_setroot(".");
    host_nand_setroot("nand");
    if (mTemporary) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

void ZtGameRunTest::usedisc(const std::string& path)
{
    fs::remove_all(folder + "/disc");
    fs::copy(path, folder + "/disc", fs::copy_options::recursive);
}

void ZtGameRunTest::forcestate(int state, int lesson, int level)
{
    std::ofstream(folder + "/disc/config/Tanzelle.cfg", std::ios::binary | std::ios::trunc)
        << "ForceGameState(\"" << state << "\",\"\")\nForceLessonId(\"" << lesson << "\",\"\")\nForceLevel(\"" << level
        << "\",\"\")";
}

void ZtGameRunTest::press(uint32_t retrace, const std::string& widget)
{
    control(retrace, zt_goals({zt_pressgoal(widget)}));
}

void ZtGameRunTest::stopon(const std::string& page) { mStopPage = page; }

zt_rungoal ZtGameRunTest::endgoal()
{
    return [this](uint32_t retrace, std::vector<std::string>&) {
        mEnd = std::min(mEnd, retrace + kAfterPage);
        return true;
    };
}

void ZtGameRunTest::send(uint32_t retrace, const std::string& line)
{
    mSteps.push_back({retrace, [line](uint32_t) { return std::vector<std::string>{line}; }});
}

void ZtGameRunTest::aim(uint32_t retrace, const std::string& picture)
{
    mSteps.push_back({retrace, [picture](uint32_t) {
                          int x = 0;
                          int y = 0;
                          if (!zt_findpicture(picture, &x, &y))
                              return std::vector<std::string>{};
                          return std::vector<std::string>{zt_pointerline(x, y)};
                      }});
}

void ZtGameRunTest::control(uint32_t retrace, zt_runcontroller controller)
{
    mSteps.push_back({retrace, [this, controller](uint32_t) {
                          mControllers.push_back(controller);
                          return std::vector<std::string>{};
                      }});
}

bool zt_findpicture(const std::string& name, int* x, int* y)
{
    auto finder = kPictures.find(name);
    EXPECT_NE(finder, kPictures.end()) << "no picture named '" << name << "'";
    zt_vector2d centre(0.0f, 0.0f);
    if (finder == kPictures.end() || !finder->second(&centre))
        return false;
    pointerpixel(centre, x, y);
    return true;
}

void ZtGameRunTest::record(uint32_t retrace, const std::string& line)
{
    const std::string text = std::to_string(retrace) + " " + line;
    host_event event;
    std::string error;
    ASSERT_TRUE(host_events_parseline(text.c_str(), &event, &error)) << text << ": " << error;
    ASSERT_TRUE(host_events_add(event)) << text;
    events += text + "\n";
}

// As the shell does: the run ends at the retrace after its end line, before that retrace's input; the steps
// and controllers due send their lines, which act at this very retrace.
void ZtGameRunTest::retrace(uint32_t count)
{
    if (count > mEnd)
        throw runend{};
    look(result);
    if (!mStopPage.empty() && result.page == mStopPage && count + kAfterPage < mEnd)
        mEnd = count + kAfterPage;
    std::vector<std::string> lines;
    for (step& due : mSteps) {
        if (due.done || due.retrace > count)
            continue;
        due.done = true;
        for (const std::string& line : due.lines(count))
            lines.push_back(line);
    }
    for (const zt_runcontroller& controller : mControllers)
        for (const std::string& line : controller(count))
            lines.push_back(line);
    if (count == mEnd)
        lines.push_back("end");
    for (const std::string& line : lines)
        record(count, line);
    host_events_apply(count);
}

// The shell's --hash with --dump-every: the first frame shown in each span of retraces.
void ZtGameRunTest::frame(uint32_t count)
{
    if (mDumpsOnly && !host_events_takedump())
        return;
    if (!mDumpsOnly && mWritten && count / mEvery == mLastWritten / mEvery)
        return;
    char name[32];
    std::snprintf(name, sizeof(name), "frame-%05u.png", count);
    std::string hash;
    ASSERT_TRUE(
        host_png_hash(host_vi_getshownframe(), host_vi_getstride(), host_vi_getwidth(), host_vi_getheight(), &hash));
    frames += hash + "  " + name + "\n";
    mWritten = true;
    mLastWritten = count;
}

void ZtGameRunTest::onretrace(uint32_t count) { g_run->retrace(count); }
void ZtGameRunTest::onframe(uint32_t count) { g_run->frame(count); }

// The game from its entry as the shell starts it; the end line is recorded at the run's last
// retrace, so that the replay ends where the run does. What the game had made when the run ended
// goes as the shell's end of a run takes it down.
void ZtGameRunTest::run(uint32_t end, uint32_t every)
{
    mEnd = end;
    mEvery = every;
    freshconsole();
    events.clear();
    frames.clear();
    host_disc_setroot((folder + "/disc").c_str());
    host_nand_setroot((folder + "/nand").c_str());
    host_vi_setretraceobserver(onretrace);
    host_vi_setframeobserver(onframe);
    host_os_setinputcomes(true);
    try {
        GameMain();
    } catch (const runend&) {
        host_vi_setretraceobserver(nullptr);
        host_vi_setframeobserver(nullptr);
        try {
            GameMainRelease();
        } catch (const host_exit&) {}
        // The entities' class-wide numbering and model list start again, as in a new program
        // (the list lived in the heap the driver's stop took back).
        HFEntity::mActorId = 0;
        HFEntity::m_pModelArray = nullptr;
    } catch (const host_exit& exit) {
        ADD_FAILURE() << "the game ended at retrace " << host_vi_getretracecount() << " with " << exit.code;
    }
    host_vi_setretraceobserver(nullptr);
    host_vi_setframeobserver(nullptr);
    host_events_clear();
    std::ofstream(folder + "/events.txt", std::ios::binary | std::ios::trunc) << events;
    std::ofstream(folder + "/frames.sha256", std::ios::binary | std::ios::trunc) << frames;
    std::ofstream(folder + "/every", std::ios::binary | std::ios::trunc) << every;
}

void zt_runbutton::press(uint32_t retrace, std::vector<std::string>& lines)
{
    lines.push_back("remote0 press " + mName);
    mPressed = retrace;
}

void zt_runbutton::step(uint32_t retrace, std::vector<std::string>& lines)
{
    if (mPressed != 0 && retrace == mPressed + kHeld)
        lines.push_back("remote0 release " + mName);
}

namespace {
// The board's four weights as a line: a share of 30 kg on the right half (sensors 0 and 1).
std::string boardweight(float right)
{
    const int kilos = static_cast<int>(std::lround(30.0f * right));
    return "board weight " + std::to_string(kilos / 2) + " " + std::to_string(kilos - kilos / 2) + " " +
           std::to_string((30 - kilos) / 2) + " " + std::to_string(30 - kilos - (30 - kilos) / 2);
}

// The share of the weight on the right that leans the dancer toward the current zone's line, in
// proportion to the lean still missing; even weight outside the balance's main part. The zone's
// line is on the gauge, which shows the lean at half its angle.
float leantowardzone()
{
    HSGamePlayBalance* balance = gameplay<HSGamePlayBalance>();
    if (balance == nullptr || balance->mState != HSGamePlayBalance::BALANCE_STATE_MAIN || balance->mZones.empty())
        return 0.5f;
    const float target = 2.0f * float(balance->mZones.front().mAnglePosition);
    float shift = std::clamp((target - float(balance->mLean)) / 400.0f, -0.9f, 0.9f);
    if (!balance->mFacing)
        shift = -shift;
    return 0.5f + 0.5f * shift;
}

// The note to hit next: the enabled one not hit yet with the earliest hit time.
HSMusicalNoteBase* nextnote(HSGamePlayRhythm* rhythm)
{
    HSMusicalNoteBase* next = nullptr;
    for (HSMusicalNoteBase* shown : rhythm->mNotes)
        if (shown->IsEnable() && !shown->mIsHit && !shown->mIsFinished && (!next || shown->mHitTime < next->mHitTime))
            next = shown;
    return next;
}
// Game seconds before a note's hit time at which A goes down: the press reaches the game a
// retrace later, still inside the best tenth of the shortest hit window.
constexpr float kEarlyPress = 0.05f;
// Retraces the remote rests between two gestures, so that the recogniser sees each start.
constexpr uint32_t kRest = 25;
} // namespace

zt_runcontroller zt_boardplayer()
{
    auto weights = std::make_shared<std::string>("board weight 0 0 0 0");
    auto a = std::make_shared<zt_runbutton>("a");
    return [weights, a](uint32_t retrace) {
        std::vector<std::string> lines;
        a->step(retrace, lines);
        const BalanceBoardMessage message = HNBalanceBoard::GetCurrentBalanceBoardMessage();
        std::string wanted = *weights;
        if (message == BB_MESSAGE_STEP_OFF || message == BB_MESSAGE_INIT)
            wanted = "board weight 0 0 0 0";
        else if (message == BB_MESSAGE_STEP_ON || HNBalanceBoard::IsBalancing())
            wanted = boardweight(leantowardzone());
        // The board's own state, not the game's probe: a probe the game did not make could
        // change what the game sees.
        if (message == BB_MESSAGE_TURN_ON && !host_pad_getboard().connected)
            lines.push_back("board connect");
        else if (wanted != *weights)
            lines.push_back(*weights = wanted);
        else if (message == BB_MESSAGE_STEP_OFF && a->idle(retrace))
            a->press(retrace, lines);
        return lines;
    };
}

void zt_pointerpixel(zt_vector2d point, int* x, int* y) { pointerpixel(point, x, y); }

std::string zt_pointerline(int x, int y) { return "remote0 pointer " + std::to_string(x) + " " + std::to_string(y); }

bool zt_aimpointer(int x, int y, std::string& aimed, std::vector<std::string>& lines)
{
    const std::string pointer = zt_pointerline(x, y);
    if (pointer == aimed)
        return true;
    lines.push_back(aimed = pointer);
    return false;
}

zt_runcontroller zt_noteplayer()
{
    auto aimed = std::make_shared<std::string>();
    auto a = std::make_shared<zt_runbutton>("a");
    return [aimed, a](uint32_t retrace) {
        std::vector<std::string> lines;
        a->step(retrace, lines);
        HSGamePlayRhythm* rhythm = ::rhythm();
        HSMusicalNoteBase* next = rhythm != nullptr && !g_pApp->IsPaused() ? nextnote(rhythm) : nullptr;
        if (next == nullptr)
            return lines;
        int x = 0;
        int y = 0;
        pointerpixel(next->GetCenterPosition(), &x, &y);
        zt_aimpointer(x, y, *aimed, lines);
        if (rhythm->GetTime() >= next->mHitTime - kEarlyPress && a->idle(retrace))
            a->press(retrace, lines);
        return lines;
    };
}

zt_runcontroller zt_spinplayer(int turns)
{
    auto aimed = std::make_shared<std::string>();
    auto held = std::make_shared<bool>(false);
    auto nextcircle = std::make_shared<uint32_t>(0);
    auto won = std::make_shared<int>(0);
    auto last = std::make_shared<int>(0);
    return [aimed, held, nextcircle, won, last, turns](uint32_t retrace) {
        std::vector<std::string> lines;
        HSGamePlaySpin* spin = gameplay<HSGamePlaySpin>();
        if (spin == nullptr)
            return lines;
        const int state = spin->mState;
        if (state == HSGamePlaySpin::SPIN_STATE_TURN_WON && *last != state)
            ++*won;
        *last = state;
        int x = 0;
        int y = 0;
        if (!*held && zt_findpicture("balance point", &x, &y)) {
            if (zt_aimpointer(x, y, *aimed, lines) &&
                spin->mBalancePoint.IsPositionInsidePicture(HFCursor::getinstance()->GetPosition())) {
                lines.push_back("remote0 press a");
                *held = true;
            }
        }
        const bool spinning =
            state >= HSGamePlaySpin::SPIN_STATE_SPINNING && state <= HSGamePlaySpin::SPIN_STATE_TURN_WON;
        if (*held && spinning && retrace >= *nextcircle) {
            lines.push_back("remote0 motion circle");
            *nextcircle = retrace + static_cast<uint32_t>(host_motion_getlength(host_motion_find("circle"))) + 1;
        }
        if (*held && (state >= HSGamePlaySpin::SPIN_STATE_SLOWING ||
                      (*won >= turns && state != HSGamePlaySpin::SPIN_STATE_TURN_WON))) {
            lines.push_back("remote0 release a");
            *held = false;
        }
        return lines;
    };
}

zt_runcontroller zt_gestureplayer()
{
    auto nextgesture = std::make_shared<uint32_t>(0);
    return [nextgesture](uint32_t retrace) {
        std::vector<std::string> lines;
        HSGamePlayRecognizer* pose = gameplay<HSGamePlayRecognizer>();
        if (pose == nullptr || pose->mState != RECOGNIZER_STATE_POSE || g_pApp->IsPaused() || retrace < *nextgesture ||
            pose->mCurrentSequence >= pose->mSequences.size())
            return lines;
        const RecognizerMotionSequence& sequence = pose->mSequences[pose->mCurrentSequence];
        if (pose->mCurrentMotion >= sequence.mMotionCount)
            return lines;
        const std::string gesture = zt_string(sequence.mMotions[pose->mCurrentMotion]).getstrbuffer();
        lines.push_back("remote0 motion " + gesture);
        *nextgesture = retrace + static_cast<uint32_t>(host_motion_getlength(host_motion_find(gesture))) + kRest;
        return lines;
    };
}

zt_runcontroller zt_goals(std::vector<zt_rungoal> goals)
{
    auto next = std::make_shared<size_t>(0);
    auto list = std::make_shared<std::vector<zt_rungoal>>(std::move(goals));
    return [next, list](uint32_t retrace) {
        std::vector<std::string> lines;
        if (*next < list->size() && (*list)[*next](retrace, lines))
            ++*next;
        return lines;
    };
}

bool zt_pageshown(const std::string& page)
{
    HFScreenManager* pages = HFScreenManager::existing();
    HFScreen* shown = pages != nullptr ? pages->mCurrentScreen : nullptr;
    auto* menu = dynamic_cast<HSMenuBase*>(g_pMiniGame);
    return shown != nullptr && page == shown->GetName() && (menu == nullptr || menu->mMenuState == MENUSTATE_LOOP);
}

zt_rungoal zt_pagegoal(const std::string& page)
{
    return [page](uint32_t, std::vector<std::string>&) { return zt_pageshown(page); };
}

std::vector<zt_rungoal> zt_startupgoals()
{
    return {zt_waitgoal(100),   zt_buttongoal("a"), zt_waitgoal(80),
            zt_buttongoal("a"), zt_waitgoal(80),    zt_buttongoal("a")};
}

zt_rungoal zt_whengoal(std::function<bool()> condition)
{
    return [condition](uint32_t, std::vector<std::string>&) { return condition(); };
}

zt_rungoal zt_linegoal(const std::string& line)
{
    return [line](uint32_t, std::vector<std::string>& lines) {
        lines.push_back(line);
        return true;
    };
}

zt_rungoal zt_whilegoal(zt_runcontroller controller, std::function<bool()> condition)
{
    return [controller, condition](uint32_t retrace, std::vector<std::string>& lines) {
        if (condition())
            return true;
        for (const std::string& line : controller(retrace))
            lines.push_back(line);
        return false;
    };
}

zt_rungoal zt_dumpgoal()
{
    return [](uint32_t, std::vector<std::string>& lines) {
        lines.push_back("dump");
        return true;
    };
}

zt_rungoal zt_waitgoal(uint32_t retraces)
{
    auto until = std::make_shared<uint32_t>(0);
    return [retraces, until](uint32_t retrace, std::vector<std::string>&) {
        if (*until == 0)
            *until = retrace + retraces;
        return retrace >= *until;
    };
}

zt_rungoal zt_buttongoal(const char* button)
{
    auto held = std::make_shared<zt_runbutton>(button);
    return [held](uint32_t retrace, std::vector<std::string>& lines) {
        held->step(retrace, lines);
        if (!held->pressed())
            held->press(retrace, lines);
        return held->idle(retrace);
    };
}

namespace {
// Retraces the cursor rests on a widget before A goes down: the widget has seen the pointer
// enter it.
constexpr uint32_t kRestOnWidget = 6;

// The named widget of the current page when it is shown and takes input: a menu's page only
// once its enter effects have run.
HFWidget* pressablewidget(const std::string& name)
{
    HFScreen* page = zt_singleton<HFScreenManager>::getinstance()->mCurrentScreen;
    HFWidget* widget = page != nullptr ? page->GetWidgetByName(name.c_str()) : nullptr;
    if (widget == nullptr || !widget->IsVisible() || !widget->IsEnabled())
        return nullptr;
    auto* menu = dynamic_cast<HSMenuBase*>(g_pMiniGame);
    return menu == nullptr || menu->mMenuState == MENUSTATE_LOOP ? widget : nullptr;
}

// The letter key that types the character: a key of the set shown, else the shift key that
// shows the other set.
std::string keyfor(const KeyboardStruct& keyboard, char16_t character)
{
    for (int i = 0; i < keyboard.mKeyCounts[keyboard.mCapitals]; i++)
        if (keyboard.KeyText(keyboard.mCapitals, i)[0] == character)
            return "keyb_" + std::to_string(i);
    return "shift";
}
} // namespace

zt_rungoal zt_pressgoal(const std::string& name)
{
    auto aimed = std::make_shared<std::string>();
    auto a = std::make_shared<zt_runbutton>("a");
    auto rested = std::make_shared<uint32_t>(0);
    return [name, aimed, a, rested](uint32_t retrace, std::vector<std::string>& lines) {
        a->step(retrace, lines);
        if (a->pressed())
            return a->idle(retrace);
        HFWidget* widget = pressablewidget(name);
        if (widget == nullptr) {
            *rested = 0;
            return false;
        }
        int x = 0;
        int y = 0;
        pointerpixel(
            zt_vector2d(widget->GetX() + widget->GetWidth() * 0.5f, widget->GetY() + widget->GetHeight() * 0.5f), &x,
            &y);
        zt_aimpointer(x, y, *aimed, lines);
        const bool on = widget->Contains(zt_singleton<HFCursor>::getinstance()->GetPosition());
        *rested = on ? *rested + 1 : 0;
        if (*rested >= kRestOnWidget)
            a->press(retrace, lines);
        return false;
    };
}

zt_rungoal zt_typegoal(const std::u16string& name)
{
    auto typed = std::make_shared<size_t>(0);
    auto target = std::make_shared<std::string>();
    auto key = std::make_shared<zt_rungoal>();
    return [name, typed, target, key](uint32_t retrace, std::vector<std::string>& lines) {
        if (!*key) {
            auto* menu = dynamic_cast<HSMainMenu*>(g_pMiniGame);
            if (menu == nullptr || menu->mKeyboard == nullptr || !zt_pageshown("Keyboard"))
                return false;
            *target = *typed < name.size() ? keyfor(*menu->mKeyboard, name[*typed]) : "valid";
            *key = zt_pressgoal(*target);
        }
        if (!(*key)(retrace, lines))
            return false;
        *key = nullptr;
        if (*target == "shift")
            return false;
        return ++*typed > name.size();
    };
}

zt_rungoal zt_placegoal(int place)
{
    auto aimed = std::make_shared<std::string>();
    auto a = std::make_shared<zt_runbutton>("a");
    auto rested = std::make_shared<uint32_t>(0);
    return [place, aimed, a, rested](uint32_t retrace, std::vector<std::string>& lines) {
        a->step(retrace, lines);
        if (a->pressed())
            return a->idle(retrace);
        auto* map = dynamic_cast<HSWorldMap*>(g_pMiniGame);
        if (map == nullptr || map->mMapState != HSWorldMap::MAPSTATE_MAP || place >= int(map->mLocations.size()))
            return false;
        HSWorldMapLocation* location = map->mLocations[place];
        int x = 0;
        int y = 0;
        // A place out of view: the pointer at the screen's edge scrolls the map towards it.
        pointerpixel(location->mHitArea.GetCenterPosition(), &x, &y);
        x = std::clamp(x, 0, int(host_vi_getwidth()) - 1);
        y = std::clamp(y, 0, int(host_vi_getheight()) - 1);
        zt_aimpointer(x, y, *aimed, lines);
        *rested = map->mSelectedLocation == location ? *rested + 1 : 0;
        if (*rested >= kRestOnWidget)
            a->press(retrace, lines);
        return false;
    };
}

zt_runcontroller zt_cutscenereader()
{
    auto a = std::make_shared<zt_runbutton>("a");
    return [a](uint32_t retrace) {
        std::vector<std::string> lines;
        a->step(retrace, lines);
        HSCutsceneManager* manager = HSCutsceneManager::find();
        if (manager != nullptr && manager->mCurrentId != -1 && manager->mCurrentLine != nullptr &&
            manager->mCurrentLine->mAction == ActorDialogStruct::TALK && manager->mTextBox != nullptr &&
            manager->mTextBox->mState == BOTTOMZONE_SHOWN && a->idle(retrace))
            a->press(retrace, lines);
        return lines;
    };
}

namespace {
// The unlock box the world map or the training menu shows now, waiting for the player; null
// when none waits.
HSUnlockMessage* waitingbox()
{
    const std::vector<HSUnlockMessage*>* boxes = nullptr;
    bool shown = false;
    if (auto* map = dynamic_cast<HSWorldMap*>(g_pMiniGame)) {
        boxes = &map->mUnlockMessages;
        shown = map->mUnlockMessageShown;
    } else if (auto* menu = dynamic_cast<HSTraining*>(g_pMiniGame)) {
        boxes = &menu->mUnlockMessages;
        shown = menu->mUnlockMessageShown;
    }
    if (!shown || boxes == nullptr || boxes->empty() || !boxes->front()->mWaitingForPlayer)
        return nullptr;
    return boxes->front();
}

// Whether the world map or the training menu has unlock boxes left to show.
bool boxesleft()
{
    if (auto* map = dynamic_cast<HSWorldMap*>(g_pMiniGame))
        return !map->mUnlockMessages.empty();
    if (auto* menu = dynamic_cast<HSTraining*>(g_pMiniGame))
        return !menu->mUnlockMessages.empty();
    return false;
}
} // namespace

zt_runcontroller zt_unlockboxcloser()
{
    auto a = std::make_shared<zt_runbutton>("a");
    return [a](uint32_t retrace) {
        std::vector<std::string> lines;
        a->step(retrace, lines);
        if (waitingbox() != nullptr && a->idle(retrace))
            a->press(retrace, lines);
        return lines;
    };
}

zt_rungoal zt_unlockboxgoal()
{
    return [](uint32_t, std::vector<std::string>&) { return waitingbox() != nullptr; };
}

zt_rungoal zt_unlockboxesgoal()
{
    auto a = std::make_shared<zt_runbutton>("a");
    return [a](uint32_t retrace, std::vector<std::string>& lines) {
        a->step(retrace, lines);
        if (!a->idle(retrace))
            return false;
        if (waitingbox() != nullptr)
            a->press(retrace, lines);
        return waitingbox() == nullptr && !boxesleft();
    };
}

zt_rungoal zt_pressuntilgoal(const char* button, std::function<bool()> condition, uint32_t every)
{
    auto held = std::make_shared<zt_runbutton>(button);
    auto next = std::make_shared<uint32_t>(0);
    return [held, condition, every, next](uint32_t retrace, std::vector<std::string>& lines) {
        held->step(retrace, lines);
        if (!held->idle(retrace))
            return false;
        if (condition())
            return true;
        if (retrace >= *next) {
            held->press(retrace, lines);
            *next = retrace + every;
        }
        return false;
    };
}

zt_rungoal zt_cutscenegoal()
{
    auto reader = std::make_shared<zt_runcontroller>(zt_cutscenereader());
    auto started = std::make_shared<bool>(false);
    return [reader, started](uint32_t retrace, std::vector<std::string>& lines) {
        for (const std::string& line : (*reader)(retrace))
            lines.push_back(line);
        HSCutsceneManager* manager = HSCutsceneManager::find();
        const bool playing = manager != nullptr && manager->mCurrentId != -1;
        *started = *started || playing;
        return *started && !playing;
    };
}

namespace {
// The retrace of the lesson sample's first frame with its rhythm running: the input of the
// sample follows the notes' times from there.
constexpr uint32_t kLessonSampleRhythm = 500;

// The lines of an event file from the retrace on, without its end line.
std::vector<std::pair<uint32_t, std::string>> eventlines(const std::string& path, uint32_t from)
{
    std::ifstream file(path);
    std::vector<std::pair<uint32_t, std::string>> lines;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        uint32_t retrace = 0;
        std::string rest;
        if (line.empty() || line[0] == '#' || !(words >> retrace) || !std::getline(words >> std::ws, rest))
            continue;
        if (retrace >= from && rest != "end")
            lines.emplace_back(retrace, rest);
    }
    return lines;
}
} // namespace

zt_rungoal zt_lessonsamplegoal(const std::string& events)
{
    auto lines =
        std::make_shared<std::vector<std::pair<uint32_t, std::string>>>(eventlines(events, kLessonSampleRhythm));
    auto next = std::make_shared<size_t>(0);
    auto shift = std::make_shared<int64_t>(-1);
    return [lines, next, shift](uint32_t retrace, std::vector<std::string>& sent) {
        HFScreenManager* pages = HFScreenManager::existing();
        if (pages != nullptr && pages->mCurrentScreen != nullptr &&
            std::string(pages->mCurrentScreen->GetName()) == "Ranking")
            return true;
        if (*shift < 0) {
            HSGamePlayRhythm* running = rhythm();
            if (running == nullptr || running->GetTime() <= 0.0f)
                return false;
            *shift = int64_t(retrace) - kLessonSampleRhythm;
        }
        for (; *next < lines->size() && int64_t((*lines)[*next].first) + *shift <= int64_t(retrace); ++*next)
            sent.push_back((*lines)[*next].second);
        return false;
    };
}

namespace {
HSTraining* trainingmenu() { return dynamic_cast<HSTraining*>(g_pMiniGame); }
} // namespace

zt_rungoal zt_trainingphasegoal(int phase)
{
    return [phase](uint32_t, std::vector<std::string>&) {
        return trainingmenu() != nullptr && trainingmenu()->mPhase == phase;
    };
}

zt_rungoal zt_traininghelpgoal(std::shared_ptr<int> pages)
{
    auto a = std::make_shared<zt_runbutton>("a");
    auto aimed = std::make_shared<std::string>();
    return [a, aimed, pages](uint32_t retrace, std::vector<std::string>& lines) {
        a->step(retrace, lines);
        HSBottomZoneText* help = trainingmenu() != nullptr ? trainingmenu()->mHelpZone : nullptr;
        if (help == nullptr)
            return false;
        zt_aimpointer(560, 120, *aimed, lines);
        if (help->mState == BOTTOMZONE_SHOWN && a->idle(retrace)) {
            a->press(retrace, lines);
            ++*pages;
        }
        return *pages > 0 && help->mState == BOTTOMZONE_HIDDEN && a->idle(retrace);
    };
}

void zt_withprofiles(const std::string& folder, const std::function<void(HSProfileManager&)>& use)
{
    // The profile manager and the save need no more than a small heap.
    constexpr int kHeap = 0x100000;
    host_disc_setroot((folder + "/disc").c_str());
    host_nand_setroot((folder + "/nand").c_str());
    zt_quindral_connect();
    zt_driver::setexternplugin(zt_driver_start(-1, nullptr, kHeap, nullptr, nullptr, nullptr, nullptr, nullptr));
    zt_singleton<HSProfileManager>::release();
    use(*zt_singleton<HSProfileManager>::create());
    zt_singleton<HSProfileManager>::release();
    try {
        zt_driver_stop(zt_driver::getexternplugin(), nullptr);
    } catch (const host_exit&) {}
}
