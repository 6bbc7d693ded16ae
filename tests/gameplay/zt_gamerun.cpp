#include "tests/gameplay/zt_gamerun.hpp"

#include "engine/platform/wii/host/host_events.hpp"
#include "engine/platform/wii/host/host_nand.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_png.hpp"
#include "engine/platform/wii/host/host_vi.hpp"
#include "engine/platform/zt_driver.hpp"
#include "engine/platform/zt_quindral.hpp"
#include "engine/files/zt_plugin.hpp"
#include "game/framework/HFApp.hpp"
#include "game/framework/HFCursor.hpp"
#include "game/framework/HFMiniGame.hpp"
#include "game/framework/HFSubTitle.hpp"
#include "game/frontend/HSProfileManager.hpp"
#include "game/frontend/HSTanzeline.hpp"
#include "game/frontend/HSWalkthroughManager.hpp"
#include "game/frontend/Main.hpp"
#include "game/gameplay/HSGamePlayBalance.hpp"
#include "game/gameplay/HSGamePlayManager.hpp"
#include "game/gameplay/HSGamePlayRhythm.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {
namespace fs = std::filesystem;

// The run's end, thrown from the retrace observer through the game to run().
struct runend
{};

ZtGameRunTest* g_run = nullptr;

std::string readfile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

template <class T>
T* gameplay()
{
    HSGamePlayManager* session = zt_singleton<HSGamePlayManager>::getinstance();
    return session != nullptr ? dynamic_cast<T*>(session->mCurrentGamePlay) : nullptr;
}

// The pictures a step may aim at, by name: where each is shown now, in the GUI's units.
using zt_picturefinder = bool (*)(zt_vector2d*);
bool balancepoint(zt_vector2d* centre)
{
    HSGamePlayBalance* balance = gameplay<HSGamePlayBalance>();
    if (balance == nullptr || !balance->mPointer.mVisible)
        return false;
    *centre = balance->mPointer.GetCenterPosition();
    return true;
}
bool note(zt_vector2d* centre)
{
    HSGamePlayRhythm* rhythm = gameplay<HSGamePlayRhythm>();
    if (rhythm == nullptr)
        return false;
    for (HSMusicalNoteBase* shown : rhythm->mNotes)
        if (shown->IsEnable()) {
            *centre = shown->GetCenterPosition();
            return true;
        }
    return false;
}
const std::map<std::string, zt_picturefinder> kPictures = {{"balance point", balancepoint}, {"note", note}};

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
        folder = (fs::path(keep) / (std::string(test->test_suite_name()) + "." + test->name())).string();
        mTemporary = false;
    } else {
        std::string pattern = (fs::temp_directory_path() / "zt_gamerun_XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    fs::remove_all(folder);
    fs::create_directories(folder + "/nand");
    fs::create_directories(folder + "/frames");
    fs::copy(ZT_LESSON_DISC, folder + "/disc", fs::copy_options::recursive);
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

void ZtGameRunTest::forcestate(int state, int lesson)
{
    std::ofstream(folder + "/disc/config/Tanzelle.cfg", std::ios::binary | std::ios::trunc)
        << "ForceGameState(\"" << state << "\",\"\")\nForceLessonId(\"" << lesson << "\",\"\")\nForceLevel(\"-1\",\"\")";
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
                          if (!findpicture(picture, &x, &y))
                              return std::vector<std::string>{};
                          return std::vector<std::string>{"remote0 pointer " + std::to_string(x) + " " +
                                                          std::to_string(y)};
                      }});
}

void ZtGameRunTest::control(uint32_t retrace, zt_runcontroller controller)
{
    mSteps.push_back({retrace, [this, controller](uint32_t) {
                          mControllers.push_back(controller);
                          return std::vector<std::string>{};
                      }});
}

bool ZtGameRunTest::findpicture(const std::string& name, int* x, int* y)
{
    auto finder = kPictures.find(name);
    EXPECT_NE(finder, kPictures.end()) << "no picture named '" << name << "'";
    zt_vector2d centre(0.0f, 0.0f);
    if (finder == kPictures.end() || !finder->second(&centre))
        return false;
    pointerpixel(centre, x, y);
    return true;
}

std::string ZtGameRunTest::savefile() const { return readfile(folder + "/nand/QURN.sav"); }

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
    for (const std::string& line : lines)
        record(count, line);
    host_events_apply(count);
}

// The shell's --dump-every: the first frame shown in each span of retraces.
void ZtGameRunTest::frame(uint32_t count)
{
    if (mWritten && count / mEvery == mLastWritten / mEvery)
        return;
    char name[32];
    std::snprintf(name, sizeof(name), "/frame-%05u.png", count);
    ASSERT_TRUE(host_png_write((folder + "/frames" + name).c_str(), host_vi_getshownframe(), host_vi_getstride(),
                               host_vi_getwidth(), host_vi_getheight()));
    mWritten = true;
    mLastWritten = count;
}

void ZtGameRunTest::onretrace(uint32_t count) { g_run->retrace(count); }
void ZtGameRunTest::onframe(uint32_t count) { g_run->frame(count); }

// The game from its entry as the shell starts it; the end line is recorded first, so that the
// replay ends where the run does. What the game had made when the run ended goes as its own
// end would take it down.
void ZtGameRunTest::run(uint32_t end, uint32_t every)
{
    mEnd = end;
    mEvery = every;
    host_events_clear();
    events.clear();
    record(end, "end");
    host_disc_setroot((folder + "/disc").c_str());
    host_nand_setroot((folder + "/nand").c_str());
    host_vi_setretraceobserver(onretrace);
    host_vi_setframeobserver(onframe);
    host_os_setexitthrows(true);
    host_os_setinputcomes(true);
    try {
        GameMain();
    } catch (const runend&) {
        if (HFMiniGame* game = g_pMiniGame) {
            game->Uninstall();
            delete game;
            g_pApp->AfterGameUninstall();
        }
        zt_singleton<HSGamePlayManager>::release();
        zt_singleton<HSProfileManager>::release();
        zt_singleton<HSWalkthroughManager>::release();
        zt_singleton<HFSubTitle>::release();
        HSTanzeline::release();
        zt_plugin::callbackfree();
        zt_quindral::uninstall();
        try {
            zt_driver_stop(zt_driver::getexternplugin(), nullptr);
        } catch (const host_exit&) {}
    } catch (const host_exit& exit) {
        ADD_FAILURE() << "the game ended at retrace " << host_vi_getretracecount() << " with " << exit.code;
    }
    host_vi_setretraceobserver(nullptr);
    host_vi_setframeobserver(nullptr);
    host_events_clear();
    std::ofstream(folder + "/events.txt", std::ios::binary | std::ios::trunc) << events;
    std::ofstream(folder + "/every", std::ios::binary | std::ios::trunc) << every;
}
