/*
 * Checks the engine's basic services: seeded random numbers, a CRC step, byte reversal, temporary
 * names, raw memory access, shared settings and assertions. Most settings live in one global
 * state, ptr_tsys, that outlives a test, so tests seed or install first and several put back what
 * they changed. Installing resets that state but keeps the command line and the name counter. Pack
 * level and log option reach a key field once one has been set, which has to happen after the
 * install. Assertions go to the console and, depending on the debug mode, to a message box, a wait
 * for input and the end of the program.
 */
#include "engine/core/zt_sys.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "tests/support/zt_testenv.hpp"

namespace {

TEST(SysRandom, FirstDrawFromSeedZeroFollowsTheTableStep)
{
    // T0[0] = 220, T1[0] = 40, T2[0] = 230, T3[0] = 142.
    zt_sys_initrandom(0);
    // Each table fills one byte of the result, lowest first: 221, 40, 230 and 142 make 0x8EE628DD.
    // The unsigned literals matter, as 142 << 24 would overflow a signed int.
    EXPECT_EQ(zt_sys_getrandom(), 220u + 1u + (40u << 8) + (230u << 16) + (142u << 24));
}

// Seeding has to reset all the generator's state, including what the first 100 draws moved on;
// anything left over would make the second run differ.
TEST(SysRandom, SameSeedRepeatsTheSequence)
{
    std::vector<uint32_t> first;
    zt_sys_initrandom(12345);
    for (int i = 0; i < 100; i++)
        first.push_back(zt_sys_getrandom());
    zt_sys_initrandom(12345);
    for (int i = 0; i < 100; i++)
        EXPECT_EQ(zt_sys_getrandom(), first[i]) << "draw " << i;
}

// Both bounds belong to the range and may come in either order; equal bounds leave a single
// possible value.
TEST(SysRandom, SegmentStaysInsideEitherOrderOfBounds)
{
    struct Case
    {
        int a, b;
    };
    // The rows at the int limits are the hard ones. INT_MIN to INT_MAX holds 2 to the 32nd values,
    // a count that wraps to 0 in 32 bits, and even the difference of the bounds overflows a signed
    // int.
    const Case cases[] = {{10, 3},
                          {3, 10},
                          {5, 5},
                          {-7, -2},
                          {0, 1},
                          {INT_MIN, INT_MAX},
                          {INT_MAX, INT_MIN},
                          {INT_MAX - 1, INT_MAX},
                          {INT_MIN, INT_MIN + 1}};
    zt_sys_initrandom(99);
    for (const Case& c : cases) {
        int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        for (int i = 0; i < 200; i++) {
            int value = zt_sys_getsegmentrandom(c.a, c.b);
            ASSERT_GE(value, lo) << c.a << ".." << c.b;
            ASSERT_LE(value, hi) << c.a << ".." << c.b;
        }
    }
}

// Complements the bounds check above: a generator that left out an end value would pass there and
// fail here. The range 3 to 10 has eight values, mapped to indexes 0 to 7, and the fixed seed
// makes the outcome repeatable.
TEST(SysRandom, SegmentReachesEveryValueOfASmallRange)
{
    bool seen[8] = {};
    zt_sys_initrandom(7);
    for (int i = 0; i < 1000; i++)
        seen[zt_sys_getsegmentrandom(3, 10) - 3] = true;
    for (int v = 0; v < 8; v++)
        EXPECT_TRUE(seen[v]) << "value " << v + 3;
}

// The step function handles one byte and leaves the start value and the final inversion to the
// caller. Starting with all ones and inverting at the end gives the usual CRC-32, whose check
// value for 123456789 is 0xCBF43926. Starting at 0 without inversion gives a different sum for the
// same text, and an empty text returns the start value.
TEST(SysCrc, StepGivesTheStandardCrc32)
{
    struct Case
    {
        const char* text;
        uint32_t start;
        bool invert;
        uint32_t expected;
    };
    const Case cases[] = {
        {"abc", 0xFFFFFFFFu, true, 0x352441C2u},
        {"123456789", 0xFFFFFFFFu, true, 0xCBF43926u},
        {"abc", 0, false, 0xCA6598D0u},
        {"", 0, false, 0},
    };
    for (const Case& c : cases) {
        uint32_t crc = c.start;
        for (const char* p = c.text; *p != 0; p++)
            crc = zt_sys_getcrc(crc, static_cast<uint8_t>(*p));
        EXPECT_EQ(c.invert ? ~crc : crc, c.expected) << c.text;
    }
    EXPECT_EQ(zt_sys_crctable[1], 0x77073096u);
}

// The conversion depends on the processor's byte order, so this expectation holds on little-endian
// hosts. The forced variant tested next reverses regardless.
TEST(SysByteOrder, InvertDataIsANoOpOnLittleEndianHost)
{
    uint8_t bytes[4] = {1, 2, 3, 4};
    zt_sys_invertdata(bytes, 4);
    EXPECT_EQ(0, std::memcmp(bytes, "\x01\x02\x03\x04", 4));
}

// All five bytes are compared whatever n is, so a write past the first n bytes is caught. An odd
// count keeps its middle byte, and counts of 1, 0 or less change nothing.
TEST(SysByteOrder, ForceInvertReversesInPlace)
{
    struct Case
    {
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {4, "\x04\x03\x02\x01\x05"}, {3, "\x03\x02\x01\x04\x05"}, {2, "\x02\x01\x03\x04\x05"},
        {1, "\x01\x02\x03\x04\x05"}, {0, "\x01\x02\x03\x04\x05"}, {-3, "\x01\x02\x03\x04\x05"},
        {5, "\x05\x04\x03\x02\x01"},
    };
    for (const Case& c : cases) {
        uint8_t bytes[5] = {1, 2, 3, 4, 5};
        zt_sys_forceinvertdata(bytes, c.n);
        EXPECT_EQ(0, std::memcmp(bytes, c.expected, 5)) << "n = " << c.n;
    }
}

TEST(SysTempNames, FileAndNameShareOneCounter)
{
    char file[512], name[512], next[512];
    zt_sys_getfiletmp(file);
    zt_sys_getnametmp(name);
    zt_sys_getfiletmp(next);
    std::string f = file;
    ASSERT_EQ(f.substr(0, 1), "f");
    ASSERT_EQ(f.substr(f.size() - 4), ".tmp");
    // The counter may have been moved by earlier calls, so the test reads its current value
    // instead of assuming one. Subtracting 5 drops the f and the .tmp: f12.tmp has 7 characters,
    // which leaves the 2 digits.
    int counter = std::stoi(f.substr(1, f.size() - 5));
    EXPECT_EQ(std::string(name), "n" + std::to_string(counter + 1));
    EXPECT_EQ(std::string(next), "f" + std::to_string(counter + 2) + ".tmp");
    zt_sys_install();
    zt_sys_getnametmp(name);
    EXPECT_EQ(std::string(name), "n" + std::to_string(counter + 3)) << "install keeps the counter";
}

// Each setting is first moved away from its default, so that a reset can be seen. Debug mode is
// the one that returns to 1 and not to 0.
TEST(SysState, InstallKeepsCommandLineAndClearsTheRest)
{
    zt_sys_setcommandline("-level 3 -nosound");
    zt_sys_enablelog();
    zt_sys_forcetimer(20.0f);
    zt_sys_setdebugmode(0);
    zt_sys_setprogressbar(nullptr, 12, [](char*) {});
    zt_sys_install();
    EXPECT_STREQ(zt_sys_getcommandline(), "-level 3 -nosound");
    EXPECT_EQ(zt_sys_getdebugmode(), 1);
    EXPECT_EQ(zt_sys_islogenabled(), 0);
    EXPECT_EQ(ptr_tsys.forcedtimer, 0);
    EXPECT_EQ(ptr_tsys.forcedftimer, 0.0f);
    EXPECT_EQ(zt_sys_getfield(), nullptr);
    EXPECT_EQ(ptr_tsys.progressfunction, 0);
    EXPECT_EQ(ptr_tsys.progresscallback, nullptr);
}

// The stored text is bounded: 700 characters keep the first 511. A null argument clears the line
// to an empty text, so the getter can still be read as a string.
TEST(SysState, CommandLineIsCutAt511Characters)
{
    std::string longline(700, 'x');
    zt_sys_setcommandline(longline.c_str());
    EXPECT_EQ(std::strlen(zt_sys_getcommandline()), 511u);
    zt_sys_setcommandline(nullptr);
    EXPECT_STREQ(zt_sys_getcommandline(), "");
}

// Without a field the log setting still works, as the bit with value 2 in the flags. The pack
// level has no such fallback: setting 3 is dropped and the getter gives 0.
TEST(SysState, LogFlagAndPackWithoutField)
{
    zt_sys_install();
    zt_sys_enablelog();
    EXPECT_EQ(zt_sys_islogenabled(), 1);
    EXPECT_EQ(ptr_tsys.flags, 2u);
    zt_sys_disablelog();
    EXPECT_EQ(zt_sys_islogenabled(), 0);
    zt_sys_setpack(3);
    EXPECT_EQ(zt_sys_getpack(), 0);
}

// One forced value feeds two timers: the integer one sees 16.7 cut to 16, the float one keeps the
// fraction. Values too large for an int saturate and NaN becomes 0.
TEST(SysState, ForcedTimerTruncatesSaturatesAndReachesThePlatformTimer)
{
    zt_sys_install();
    zt_sys_forcetimer(16.7f);
    EXPECT_EQ(ptr_tsys.forcedtimer, 16);
    EXPECT_EQ(zt_driver_gettimer(), 16);
    EXPECT_FLOAT_EQ(zt_driver_getftimer(), 16.7f);
    zt_sys_forcetimer(1e20f);
    EXPECT_EQ(ptr_tsys.forcedtimer, INT_MAX);
    zt_sys_forcetimer(std::nanf(""));
    EXPECT_EQ(ptr_tsys.forcedtimer, 0);
    // Puts back the value that an install leaves, so that later tests do not run on a forced time.
    zt_sys_forcetimer(0.0f);
}

TEST(SysState, AbsoluteValues)
{
    EXPECT_EQ(zt_sys_iabsolute(-5), 5);
    EXPECT_EQ(zt_sys_iabsolute(7), 7);
    // The positive counterpart of INT_MIN does not fit in an int, so the result stays negative.
    // Callers cannot rely on a result of zero or more for this one input.
    EXPECT_EQ(zt_sys_iabsolute(INT_MIN), INT_MIN);
    EXPECT_EQ(zt_sys_fabsolute(-2.5f), 2.5f);
    EXPECT_EQ(zt_sys_fabsolute(3.0f), 3.0f);
}

// A lambda passed as a plain function pointer cannot capture anything, so the callback collects
// its text in a global.
std::string g_progress;

// The callback appends instead of assigning, so a second delivery after it was removed would show
// as the text doubled.
TEST(SysProgress, NativeCallbackReceivesTheText)
{
    g_progress.clear();
    zt_sys_setprogressbar(nullptr, 0, [](char* text) { g_progress += text; });
    char text[] = "loading";
    zt_sys_launchprogressbar(text);
    EXPECT_EQ(g_progress, "loading");
    zt_sys_setprogressbar(nullptr, 0, nullptr);
    zt_sys_launchprogressbar(text);
    EXPECT_EQ(g_progress, "loading");
}

// The first four bytes are -2 in little-endian order, and the narrower getters read the start of
// the same bytes. The signed getters extend the sign, the unsigned ones do not: the same two bytes
// give -2 or 0xFFFE.
TEST(SysMemory, GettersReadTheStatedWidths)
{
    alignas(8) uint8_t bytes[16] = {0xFE, 0xFF, 0xFF, 0xFF, 0x80, 0x12, 0x34, 0x56, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(zt_sys_getint8(bytes, 0), -2);
    EXPECT_EQ(zt_sys_getuint8(bytes, 0), 0xFE);
    EXPECT_EQ(zt_sys_getint16(bytes, 0), -2);
    EXPECT_EQ(zt_sys_getuint16(bytes, 0), 0xFFFE);
    EXPECT_EQ(zt_sys_getint32(bytes, 0), -2);
    EXPECT_EQ(zt_sys_getuint32(bytes, 0), 0xFFFFFFFEu);
    EXPECT_EQ(zt_sys_getint(bytes, 0), -2);
    EXPECT_EQ(zt_sys_getint64(bytes, 0), -2) << "reads the first 4 bytes only";
    // Also a 4-byte read, here filled up with zeros. The bytes from 0x80 on would appear in the
    // upper half if eight were read.
    EXPECT_EQ(zt_sys_getuint64(bytes, 0), 0xFFFFFFFEu);
    EXPECT_EQ(zt_sys_getuint16(bytes, 5), 0x3412) << "unaligned, processor byte order";
    // This is the getter that reads a full eight bytes.
    EXPECT_EQ(zt_sys_getlong(bytes, 8), 0x0807060504030201);
}

TEST(SysMemory, SettersWriteTheStatedWidthsAndRoundTrip)
{
    alignas(8) uint8_t bytes[24];
    // The 0xAA filler makes it visible which bytes a setter left alone.
    std::memset(bytes, 0xAA, sizeof(bytes));
    // The value is cut to its lowest byte, so 0x1234 stores 0x34.
    zt_sys_setint8(bytes, 0, 0x1234);
    zt_sys_setint16(bytes, 1, -1);
    // Writes the low four bytes, 88 77 66 55, at an odd offset; byte 7 keeps its 0xAA. The upper
    // half of the value is dropped, matching the 4-byte getter of the same name.
    zt_sys_setint64(bytes, 3, 0x1122334455667788);
    EXPECT_EQ(0, std::memcmp(bytes, "\x34\xFF\xFF\x88\x77\x66\x55\xAA", 8));
    zt_sys_setint32(bytes, 8, -5);
    EXPECT_EQ(zt_sys_getint32(bytes, 8), -5);
    zt_sys_setint(bytes, 8, 77);
    EXPECT_EQ(zt_sys_getint(bytes, 8), 77);
    zt_sys_setfloat32(bytes, 12, 1.5f);
    EXPECT_EQ(zt_sys_getfloat32(bytes, 12), 1.5f);
    zt_sys_setfloat(bytes, 12, -0.25f);
    EXPECT_EQ(zt_sys_getfloat(bytes, 12), -0.25f);
    // The value is stored as an eight-byte double but passed and returned as a float. Widening a
    // float is exact, so 0.1f comes back unchanged.
    zt_sys_setfloat64(bytes, 16, 0.1f);
    double stored;
    std::memcpy(&stored, bytes + 16, 8);
    EXPECT_EQ(stored, static_cast<double>(0.1f));
    EXPECT_EQ(zt_sys_getfloat64(bytes, 16), 0.1f);
    // This value has bits set in both its upper and its lower half, so a 4-byte write or read
    // would be noticed.
    zt_sys_setlong(bytes, 16, INT64_MIN + 3);
    EXPECT_EQ(zt_sys_getlong(bytes, 16), INT64_MIN + 3);
    zt_sys_setvoid(bytes, 16, bytes);
    EXPECT_EQ(zt_sys_getvoid(bytes, 16), bytes);
}

// The offset of 4 matters: null plus 4 is no longer null, so the base has to be tested before the
// offset is added. Reads then give zero or null, and the setters just have to return.
TEST(SysMemory, NullBaseReadsZeroAndWritesNothing)
{
    EXPECT_EQ(zt_sys_getint8(nullptr, 4), 0);
    EXPECT_EQ(zt_sys_getuint32(nullptr, 4), 0u);
    EXPECT_EQ(zt_sys_getint64(nullptr, 4), 0);
    EXPECT_EQ(zt_sys_getfloat64(nullptr, 4), 0.0f);
    EXPECT_EQ(zt_sys_getlong(nullptr, 4), 0);
    EXPECT_EQ(zt_sys_getvoid(nullptr, 4), nullptr);
    zt_sys_setint32(nullptr, 4, 1);
    zt_sys_setfloat64(nullptr, 4, 1.0f);
    zt_sys_setvoid(nullptr, 4, nullptr);
}

// The engine install's view of the system field: the options this module reads and writes.
class SysField : public ZtEngineTest
{
protected:
    // The install has to come before the field is set, because it clears the module's field
    // pointer.
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        zt_sys_install();
        field = zt_field_new();
        zt_field_insertkey(field, "quindral_logfile", "0", "bool");
        // The type text limits this key to 0 to 5, which the pack test relies on.
        zt_field_insertkey(field, "quindral_pack", "5", "int1limit(0,5)");
        zt_sys_setfield(field);
    }
    // Detaches the field before freeing it, so the module does not keep a pointer to freed memory.
    void TearDown() override
    {
        zt_sys_setfield(nullptr);
        zt_field_free(field);
        ZtEngineTest::TearDown();
    }
    // Created and freed by the fixture; the module just borrows it.
    zt_tfield* field = nullptr;
};

// A level outside the key's limits is stored as the nearest limit, so 9 reads back as 5 and -2 as
// 0.
TEST_F(SysField, PackAndLogOptionsGoThroughTheField)
{
    struct
    {
        int level;
        int stored;
    } cases[] = {{3, 3}, {9, 5}, {-2, 0}, {0, 0}};
    for (const auto& c : cases) {
        zt_sys_setpack(c.level);
        EXPECT_EQ(zt_sys_getpack(), c.stored) << c.level;
    }
    zt_sys_enablelog();
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(zt_field_getnamedkeyint(field, "quindral_logfile", -1), 1);
    zt_sys_disablelog();
    EXPECT_EQ(zt_field_getnamedkeyint(field, "quindral_logfile", -1), 0);
}

// The wrapper is recorded in the field as its parent class, so asking again gives the same object
// and not a second one.
TEST_F(SysField, FacadeHandsOutTheFieldsOneWrapper)
{
    zt_field* wrapper = zt_sys::getfield();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(zt_field_getparentclass(field), wrapper);
    EXPECT_EQ(zt_sys::getfield(), wrapper);
    EXPECT_EQ(wrapper->getnamedkeyint("quindral_pack", -1), 5);
    // The fixture still frees the field afterwards through its own pointer.
    zt_sys_setfield(nullptr);
    EXPECT_EQ(zt_sys::getfield(), nullptr);
}

// Adds nothing to the engine environment; it gives these tests their own suite name.
class SysAssert : public ZtEngineTest
{};

// The script runtime plugs its progress runner and assertion reports in at its install; the
// module hands them the hook's class, label and text and the assertion's words.
std::vector<std::string> g_scriptcalls;

TEST_F(SysAssert, PluggedScriptHooksReceiveTheProgressHookAndTheAssertion)
{
    g_scriptcalls.clear();
    zt_sys_setscripthooks({[](zt_tvek* vekclass, int function, char* text) {
                               g_scriptcalls.push_back("run " + std::to_string(vekclass != nullptr) + " " +
                                                       std::to_string(function) + " " + text);
                           },
                           [](const char* what, bool fatal) {
                               g_scriptcalls.push_back(std::string(fatal ? "fatal " : "error ") + what);
                           }});
    // The address of this local serves as a non-null class pointer. The hook just compares it with
    // null and does not read through it.
    int label = 0;
    zt_sys_setprogressbar(reinterpret_cast<zt_tvek*>(&label), 7, nullptr);
    char text[] = "loading";
    zt_sys_launchprogressbar(text);
    // In debug mode 0 the assertion returns, so the test can go on, and the hook is told that it
    // is not fatal.
    zt_sys_setdebugmode(0);
    zt_sys_assert("bad index", "zt_array.cpp", 42);
    // Without a class the progress hook runs nothing; without hooks nothing is handed on.
    zt_sys_setprogressbar(nullptr, 7, nullptr);
    zt_sys_launchprogressbar(text);
    // Empty hooks unplug the script side. The class is set again below so that the missing hook
    // alone explains why nothing runs.
    zt_sys_setscripthooks({});
    zt_sys_setprogressbar(reinterpret_cast<zt_tvek*>(&label), 7, nullptr);
    zt_sys_launchprogressbar(text);
    zt_sys_assert("bad index", "zt_array.cpp", 43);
    // Takes the address of the local label out of the global state before the label goes out of
    // scope.
    zt_sys_setprogressbar(nullptr, 0, nullptr);
    const std::vector<std::string> expected = {"run 1 7 loading",
                                               "error failed assertion: bad index (zt_array.cpp, line 42)"};
    EXPECT_EQ(g_scriptcalls, expected);
}

// The assertion returns to its caller here, with no message box and no fatal mark; the four
// console lines are all that is left of it.
TEST_F(SysAssert, DebugModeZeroOnlyPrints)
{
    zt_sys_setdebugmode(0);
    zt_sys_assert("bad index", "zt_array.cpp", 42);
    const std::vector<std::string> expected = {"Assertion error", "---------------", "Message: bad index",
                                               "File: zt_array.cpp, line 42"};
    EXPECT_EQ(output().console, expected);
    EXPECT_TRUE(output().messagebox.empty());
    EXPECT_EQ(zt_sys_getfatalreport(), 0);
}

// A test has no input but what it scripts: the assertion's wait for a click ends at once. The
// report is fatal from its first line, which the kept lines start with.
TEST_F(SysAssert, DebugModeWhereNoInputComesEndsAtOnce)
{
    // The box comes before the wait, so it is still recorded although the wait throws.
    EXPECT_THROW(zt_sys_assert("bad index", "zt_array.cpp", 42), host_noinput);
    ASSERT_EQ(output().messagebox.size(), 1u);
    EXPECT_TRUE(output().printed("Click to continue or exit program..."));
    // The report joins the console lines with a line break after each, the click prompt included.
    EXPECT_STREQ(zt_console_getfatalreport(), "Assertion error\n---------------\nMessage: bad index\n"
                                              "File: zt_array.cpp, line 42\nClick to continue or exit program...\n");
}

TEST_F(SysAssert, DebugModeShowsMessageBoxAndEndsTheProgram)
{
    EXPECT_EQ(zt_sys_getfatalreport(), 0);
    // Supplies the click that the assertion waits for; without it the wait would end in
    // host_noinput, as in the test above.
    zt_testclickatinput();
    // The parentheses around the function name keep the standard assert macro from expanding,
    // since such a macro needs its name directly followed by an opening parenthesis. On the host,
    // the end of the program arrives as a host_exit exception, so a normal return is the failure.
    try {
        (zt_sys::assert)("bad index", "zt_array.cpp", 42);
        FAIL() << "assertion returned";
    } catch (const host_exit&) {}
    ASSERT_EQ(output().messagebox.size(), 1u);
    // The box holds the heading, message and file in one text, without the dashes and the click
    // prompt of the console.
    EXPECT_EQ(output().messagebox[0], "Assertion error: Message: bad index\nFile: zt_array.cpp, line 42");
    EXPECT_TRUE(output().printed("Click to continue or exit program..."));
    // The report marks the run as failed; the next install clears the mark.
    EXPECT_EQ(zt_sys_getfatalreport(), 1);
    zt_sys_install();
    EXPECT_EQ(zt_sys_getfatalreport(), 0);
}

} // namespace
