/*
 * Checks the frame profiler, which collects times, counts and texts per element while a frame runs
 * and freezes them for display when the frame is closed. Each test sets the host clock by hand,
 * records into elements, closes the frame with zt_profile_clear and compares the shown figures
 * with the live records. The live records and the shown figures are separate, and the shown ones
 * change only when a display period has run out, so most tests close a frame through a helper that
 * forces a whole period. The last tests give the profiler fake drawers and a fake instruction
 * counter.
 */
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/script/zt_vek.hpp"
#include "tests/support/zt_testenv.hpp"

#include <string>

namespace {
// Profiling on, the fast timer and the frame durations on a scripted clock.
class ProfileTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        settime(1000);
        zt_profile_install();
        zt_profile_enable();
    }
    // The forced timer and the host clock belong to the system and not to the profiler, so
    // uninstalling it does not reset them.
    void TearDown() override
    {
        zt_profile_uninstall();
        zt_sys_forcetimer(0.0f);
        host_os_settime(0);
        ZtEngineTest::TearDown();
    }

    static void settime(uint32_t ticks) { host_os_settime(ticks); }
    // Makes the Wii driver's last frame last ms milliseconds, at the clock time now.
    static void lastframe(uint32_t now, uint32_t ms)
    {
        settime(now);
        // The driver keeps the duration both as an integer and as a float, and both are set so
        // that they agree whichever one is read.
        ptr_tlowdriverglobal.frameduration = static_cast<int32_t>(ms);
        ptr_tlowdriverglobal.fframeduration = static_cast<float>(ms);
    }
    // Returns the live record of the frame being collected. zt_profile_getelementvalue gives the
    // figure frozen at the last refresh instead, so the two differ right after a frame is closed.
    static zt_tprofileelement* element(int index)
    {
        return static_cast<zt_tprofileelement*>(zt_xarray_getcell(ptr_tprofile.elements, index, 0));
    }
    static std::string line(int index)
    {
        char text[ZT_STR_SIZE];
        // The text is copied into the returned string before the local buffer goes away.
        return zt_profile_generatedisplaystring(index, text);
    }
    // Uses the engine's own conversion, so the expected percentages follow its number format.
    static std::string fdec(float value)
    {
        char text[ZT_STR_SIZE];
        zt_str_floattodec(text, value);
        return text;
    }
    // Closes a frame with a display refresh, so that its figures become the shown ones.
    static void refreshframe()
    {
        // One forced frame as long as the display period makes the close refresh at once. The
        // timer is released afterwards, so that later frames are not measured with it.
        zt_sys_forcetimer(static_cast<float>(ZT_PROFILE_DISPLAYPERIOD));
        zt_profile_clear();
        zt_sys_forcetimer(0.0f);
    }
};

TEST_F(ProfileTest, BuiltInElementsAreFoundByName)
{
    EXPECT_EQ(zt_xarray_getnbcell(ptr_tprofile.elements), ZT_PROFILE_NBBUILTIN);
    // Names are matched without regard to case, and an unknown name gives 0.
    EXPECT_EQ(zt_profile_getnamedelement("Fps"), ZT_PROFILE_FPS);
    EXPECT_EQ(zt_profile_getnamedelement("vek INSTRUCTIONS"), ZT_PROFILE_VEKINSTRUCTIONS);
    EXPECT_EQ(zt_profile_getnamedelement("Camang"), ZT_PROFILE_CAMANG);
    EXPECT_EQ(zt_profile_getnamedelement("no such element"), 0);
    EXPECT_EQ(element(ZT_PROFILE_OTHER)->type, ZT_PROFILE_TYPETIME);
    EXPECT_EQ(element(ZT_PROFILE_CAMPOS)->type, ZT_PROFILE_TYPETEXT);

    zt_profile_insertelement(std::string(100, 'n').c_str(), ZT_PROFILE_TYPECOUNT);
    // The first added element comes right after the built-in ones. Its name of 100 characters is
    // cut to 63.
    EXPECT_EQ(std::string(element(ZT_PROFILE_NBBUILTIN)->name), std::string(63, 'n'));
}

TEST_F(ProfileTest, NestedTimingsNeverCountATickTwice)
{
    // Starting the inner timing pauses the outer one. Render gets 2000 to 2003 and 2008 to 2012,
    // which is 3 + 4 = 7, and light gets 2003 to 2008, which is 5; together they make the 12 ticks
    // that passed.
    settime(2000);
    zt_profile_beginelementtime(ZT_PROFILE_RENDER);
    settime(2003);
    zt_profile_beginelementtime(ZT_PROFILE_LIGHT);
    settime(2008);
    zt_profile_endelementtime(ZT_PROFILE_LIGHT);
    settime(2012);
    zt_profile_endelementtime(ZT_PROFILE_RENDER);
    EXPECT_EQ(element(ZT_PROFILE_RENDER)->value, 7);
    EXPECT_EQ(element(ZT_PROFILE_LIGHT)->value, 5);
}

TEST_F(ProfileTest, TimingsSpanTheWrapOfTheFastTimer)
{
    // The two times lie on either side of 0x80000000, where a signed 32-bit number turns negative.
    // The difference still has to come out as 0x20, that is 32 ticks.
    settime(0x7FFFFFF0u);
    zt_profile_beginelementtime(ZT_PROFILE_COLLISION);
    settime(0x80000010u);
    zt_profile_endelementtime(ZT_PROFILE_COLLISION);
    EXPECT_EQ(element(ZT_PROFILE_COLLISION)->value, 0x20);
}

TEST_F(ProfileTest, NothingIsRecordedWhileDisabledOrLockedOrForBadIndexes)
{
    zt_profile_addelementcount(ZT_PROFILE_NBTRIANGLE, 5);
    // A negative amount is ignored, so the count stays at 5 and does not fall to 1.
    zt_profile_addelementcount(ZT_PROFILE_NBTRIANGLE, -4);
    EXPECT_EQ(element(ZT_PROFILE_NBTRIANGLE)->value, 5);

    zt_profile_lock();
    zt_profile_addelementcount(ZT_PROFILE_NBTRIANGLE, 1);
    // A timing begun under the lock must not mark the element as started, or the next end would
    // add a time that was not meant to be measured; the flags are checked below.
    zt_profile_beginelementtime(ZT_PROFILE_RENDER);
    zt_profile_unlock();
    zt_profile_disable();
    zt_profile_setelementcount(ZT_PROFILE_NBTRIANGLE, 9);
    zt_profile_setelementstring(ZT_PROFILE_CAMPOS, "1,2,3");
    EXPECT_EQ(line(ZT_PROFILE_NBTRIANGLE), "");
    zt_profile_enable();
    EXPECT_EQ(element(ZT_PROFILE_NBTRIANGLE)->value, 5);
    EXPECT_EQ(element(ZT_PROFILE_RENDER)->flags, 0u);
    EXPECT_STREQ(element(ZT_PROFILE_CAMPOS)->text, "");

    // The three cases are one below the range, the first index past the built-in elements, and one
    // so large that multiplying it by a record size would overflow 32 bits.
    for (int index : {-1, int{ZT_PROFILE_NBBUILTIN}, 1 << 30}) {
        zt_profile_addelementcount(index, 1);
        zt_profile_beginelementtime(index);
        zt_profile_endelementtime(index);
        EXPECT_EQ(zt_profile_getelementvalue(index), 0);
        EXPECT_EQ(line(index), "");
    }
}

TEST_F(ProfileTest, FrameCloseFreezesOneFrameForDisplay)
{
    // The first close sets the starting point of the measured frame, so the frame below runs from
    // 5000 to 5100 and its length is 100 ticks.
    settime(5000);
    refreshframe();
    ptr_tvekcontainer.nbexecutedinstruction = 321;
    settime(5010);
    zt_profile_beginelementtime(ZT_PROFILE_RENDER);
    settime(5030);
    zt_profile_endelementtime(ZT_PROFILE_RENDER);
    zt_profile_addelementcount(ZT_PROFILE_NBTRIANGLE, 7);
    zt_profile_setelementstring(ZT_PROFILE_CAMPOS, "1,2,3");
    lastframe(5100, 50);
    refreshframe();

    EXPECT_EQ(zt_profile_getelementvalue(ZT_PROFILE_FASTTIMER), 100);
    // The shown duration is the driver's 50 ms, even though the close ran with a forced timer. The
    // frame rate follows from it as 1000 / 50 = 20.
    EXPECT_EQ(zt_profile_getelementvalue(ZT_PROFILE_TIMER), 50);
    EXPECT_EQ(zt_profile_getelementvalue(ZT_PROFILE_FPS), 20);
    EXPECT_EQ(zt_profile_getelementvalue(ZT_PROFILE_RENDER), 20);
    // What no element claimed: 100 ticks of the frame less the 20 of render.
    EXPECT_EQ(zt_profile_getelementvalue(ZT_PROFILE_OTHER), 80);
    EXPECT_EQ(zt_profile_getelementvalue(ZT_PROFILE_NBTRIANGLE), 7);
    EXPECT_EQ(zt_profile_getelementvalue(ZT_PROFILE_VEKINSTRUCTIONS), 321);
    EXPECT_GT(zt_profile_getelementvalue(ZT_PROFILE_MEMORY), 0);
    // Closing the frame also restarts the script's instruction count, so that each frame starts
    // from zero.
    EXPECT_EQ(zt_vek_getnbexecutedinstruction(), 0);
    EXPECT_EQ(element(ZT_PROFILE_NBTRIANGLE)->value, 0);

    EXPECT_EQ(line(ZT_PROFILE_RENDER), "Render: 20 (" + fdec(20.0f) + "%)");
    EXPECT_EQ(line(ZT_PROFILE_NBTRIANGLE), "Nb triangle: 7");
    EXPECT_EQ(line(ZT_PROFILE_CAMPOS), "Campos: 1,2,3");
    EXPECT_STREQ(element(ZT_PROFILE_CAMPOS)->text, "");
}

TEST_F(ProfileTest, FramesBetweenRefreshesAreDroppedUntilThePeriodRunsOut)
{
    zt_sys_forcetimer(100.0f);
    zt_profile_clear();
    zt_profile_addelementcount(ZT_PROFILE_SECTOR, 3);
    // The second frame ends before the display period is over, so its count of 3 is dropped. The
    // third frame brings the refresh and shows its own 4, not the sum 7.
    zt_profile_clear();
    EXPECT_EQ(zt_profile_getelementvalue(ZT_PROFILE_SECTOR), 0);
    zt_profile_addelementcount(ZT_PROFILE_SECTOR, 4);
    zt_profile_clear();
    EXPECT_EQ(zt_profile_getelementvalue(ZT_PROFILE_SECTOR), 4);
    EXPECT_EQ(ptr_tprofile.period, 0);
}

TEST_F(ProfileTest, FrameOfZeroMillisecondsGivesNoFrameRate)
{
    settime(6000);
    refreshframe();
    // The clock has not moved since the last close and the duration is 0, so both the frame rate
    // and the percentage would divide by zero; they are shown as 0 instead.
    lastframe(6000, 0);
    refreshframe();
    EXPECT_EQ(zt_profile_getelementvalue(ZT_PROFILE_FPS), 0);
    EXPECT_EQ(zt_profile_getelementvalue(ZT_PROFILE_FASTTIMER), 0);
    EXPECT_EQ(line(ZT_PROFILE_FLUSH), "Flush: 0 (0%)");
}

int consolemode(zt_tvekcontainer*, zt_tplugin*) { return 1; }

// In console mode a debug assertion reports and returns, so the call goes on.
TEST_F(ProfileTest, MisusedTimingsAreReportedInDebugMode)
{
    zt_plugin_install();
    zt_plugin_callbackinsert("zt_driver_isconsolemodecb", consolemode);
    zt_sys_setdebugmode(1);

    // Both ends count from the start at 7000: the first adds 4 and the second, after its report,
    // adds 6, which gives the 10 checked below.
    settime(7000);
    zt_profile_beginelementtime(ZT_PROFILE_SHADOW);
    zt_profile_beginelementtime(ZT_PROFILE_SHADOW);
    EXPECT_TRUE(output().printed("(time profiling allready started) in element: 13"));
    settime(7004);
    zt_profile_endelementtime(ZT_PROFILE_SHADOW);
    settime(7006);
    zt_profile_endelementtime(ZT_PROFILE_SHADOW);
    EXPECT_TRUE(output().printed("zt_profile_endelementtime() error, element not started: 13"));
    EXPECT_EQ(element(ZT_PROFILE_SHADOW)->value, 10);

    // This timing is left running on purpose, so that the frame close finds it and names element
    // 5.
    zt_profile_beginelementtime(ZT_PROFILE_TRANSFORM);
    zt_profile_clear();
    EXPECT_TRUE(output().printed("zt_profile_clear() error (time profiling not ended) in element: 5"));

    zt_profile_unlock();
    EXPECT_TRUE(output().printed("zt_profile_unlock(): Error, profile not locked!"));
    // An unlock without a lock leaves the counter at 0. At -1 the next lock would bring it to 0
    // and lock nothing.
    EXPECT_EQ(ptr_tprofile.lock, 0);

    // Without debug mode nothing is reported.
    output().clear();
    zt_sys_setdebugmode(0);
    zt_profile_unlock();
    zt_profile_endelementtime(ZT_PROFILE_LIGHT);
    EXPECT_TRUE(output().console.empty());
    // Removes the console mode hook, which this fixture's teardown does not do by itself.
    zt_plugin_callbackfree();
}
// Test doubles of the overlays' drawers and the script's instruction counter: they note each call.
std::string g_drawn;
void draw2d() { g_drawn += "2d "; }
void fastdraw3d() { g_drawn += "fast3d "; }
void draw3d() { g_drawn += "3d "; }
int g_restarts = 0;
int sixinstructions() { return 6; }
void restartcount() { g_restarts++; }

// The overlays reach the drawers they were given, each its own, and only while the counters can
// show: profiling on and every built-in element there.
TEST_F(ProfileTest, OverlaysReachTheirDrawersOnlyWhileTheyCanShow)
{
    zt_profile_setdisplay({draw2d, fastdraw3d, draw3d});
    const struct
    {
        const char* what;
        bool enabled;
        bool builtins;
        const char* drawn;
    } cases[] = {
        {"on", true, true, "2d fast3d 3d "},
        {"off", false, true, ""},
        {"built-ins missing", true, false, ""},
    };
    for (const auto& c : cases) {
        g_drawn.clear();
        c.enabled ? zt_profile_enable() : zt_profile_disable();
        // Taking the array away makes the built-in elements look missing. It has to be put back
        // after the draws, since the next case and the uninstall need it.
        zt_txarray* elements = ptr_tprofile.elements;
        if (!c.builtins)
            ptr_tprofile.elements = nullptr;
        zt_profile_display2d();
        zt_profile_fastdisplay3d();
        zt_profile_display3d();
        ptr_tprofile.elements = elements;
        EXPECT_EQ(g_drawn, c.drawn) << c.what;
    }
}

// The frame close stores the count of the counter it was given and restarts it once; a frame
// close that records nothing leaves the counter alone.
TEST_F(ProfileTest, FrameCloseTakesTheScriptCountFromItsCounter)
{
    zt_profile_setinstructioncounter(sixinstructions, restartcount);
    g_restarts = 0;
    refreshframe();
    EXPECT_EQ(zt_profile_getelementvalue(ZT_PROFILE_VEKINSTRUCTIONS), 6);
    EXPECT_EQ(g_restarts, 1);
    // A locked and then a disabled close both return without recording; a restart in either would
    // lose instructions that no frame has shown.
    zt_profile_lock();
    zt_profile_clear();
    zt_profile_unlock();
    zt_profile_disable();
    zt_profile_clear();
    EXPECT_EQ(g_restarts, 1);
}
} // namespace
