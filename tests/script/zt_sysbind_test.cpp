/*
 * Tests the system bindings: fixed-point arithmetic, typed reads and writes at a byte offset from
 * a base pointer, the script position in an assert message, and the progress bar hook. The
 * arithmetic and memory tests call functions by name through the argument slots; the last two
 * tests run small built scripts that share registers with C++. Those registers and the progress
 * hook are global, so the tests set the ones they depend on and the hook is removed at the end.
 */
#include <climits>
#include <cstring>
#include <string>

#include "engine/bind/zt_sysbind.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using SysBind = ZtBindTest;

TEST_F(SysBind, InstallPublishesEveryBindingWithItsKind)
{
    // Functions yielding 64-bit values or addresses have the pointer kind and those yielding a
    // float the float kind, while the setters return an int status.
    const int i = ZT_VEK_TYPEINT;
    const int f = ZT_VEK_TYPEFLOAT;
    const int p = ZT_VEK_TYPEPOINTER;
    checkinstall(zt_sys_ginstall, {
                                      {"zt_sys_ginstall", i},
                                      {"zt_sys_install", i},
                                      {"zt_sys_uninstall", i},
                                      {"zt_sys_getcommandline", p},
                                      {"zt_sys_setcommandline", i},
                                      {"zt_sys_getfield", p},
                                      {"zt_sys_setfield", i},
                                      {"zt_sys_getpack", i},
                                      {"zt_sys_setpack", i},
                                      {"zt_sys_getdebugmode", i},
                                      {"zt_sys_setdebugmode", i},
                                      {"zt_sys_enablelog", i},
                                      {"zt_sys_disablelog", i},
                                      {"zt_sys_islogenabled", i},
                                      {"zt_sys_forcetimer", i},
                                      {"zt_sys_setprogressbar", i},
                                      {"zt_sys_launchprogressbar", i},
                                      {"zt_sys_assert", i},
                                      {"zt_sys_invertdata", i},
                                      {"zt_sys_forceinvertdata", i},
                                      {"zt_sys_initrandom", i},
                                      {"zt_sys_getrandom", i},
                                      {"zt_sys_getsegmentrandom", i},
                                      {"zt_sys_getcrc", i},
                                      {"zt_sys_getfiletmp", i},
                                      {"zt_sys_getnametmp", i},
                                      {"zt_sys_getint8", i},
                                      {"zt_sys_getuint8", i},
                                      {"zt_sys_getint16", i},
                                      {"zt_sys_getuint16", i},
                                      {"zt_sys_getint32", i},
                                      {"zt_sys_getuint32", i},
                                      {"zt_sys_getint64", p},
                                      {"zt_sys_getuint64", p},
                                      {"zt_sys_getfloat32", f},
                                      {"zt_sys_getfloat64", f},
                                      {"zt_sys_getint", i},
                                      {"zt_sys_getfloat", f},
                                      {"zt_sys_getlong", p},
                                      {"zt_sys_getvoid", p},
                                      {"zt_sys_setint8", i},
                                      {"zt_sys_setint16", i},
                                      {"zt_sys_setint32", i},
                                      {"zt_sys_setint64", i},
                                      {"zt_sys_setfloat32", i},
                                      {"zt_sys_setfloat64", i},
                                      {"zt_sys_setint", i},
                                      {"zt_sys_setfloat", i},
                                      {"zt_sys_setlong", i},
                                      {"zt_sys_setvoid", i},
                                      {"zt_sys_fabsolute", f},
                                      {"zt_sys_iabsolute", i},
                                      {"zt_sys_clearlog", i},
                                      {"zt_sys_getaddress", p},
                                      {"zt_sys_fixed16tofixed32", i},
                                      {"zt_sys_fixed32tofixed16", i},
                                      {"zt_sys_floattofixed16", i},
                                      {"zt_sys_fixed16tofloat", f},
                                      {"zt_sys_inttofixed16", i},
                                      {"zt_sys_fixed16toint", i},
                                      {"zt_sys_fixed16add", i},
                                      {"zt_sys_fixed16sub", i},
                                      {"zt_sys_fixed16mul", i},
                                      {"zt_sys_fixed16div", i},
                                      {"zt_sys_floattofixed32", i},
                                      {"zt_sys_fixed32tofloat", f},
                                      {"zt_sys_inttofixed32", i},
                                      {"zt_sys_fixed32toint", i},
                                      {"zt_sys_fixed32add", i},
                                      {"zt_sys_fixed32sub", i},
                                      {"zt_sys_fixed32mul", i},
                                      {"zt_sys_fixed32div", i},
                                  });
}

TEST_F(SysBind, FixedPointHelpersWrapAndNeverTrap)
{
    zt_sys_ginstall(nullptr);
    // Fixed16 values have 10 fraction bits, so 1024 is 1.0; fixed32 values have 12, so 4096 is
    // 1.0. Going from one to the other is a factor of 4.
    const struct
    {
        const char* name;
        // Operands are raw fixed-point numbers, except in the conversions from int. 1536 times
        // 2048 means 1.5 times 2.0: the raw product 3145728 / 1024 = 3072, which is 3.0. Functions
        // with one operand get 0 for b.
        int a;
        int b;
        // Results are cut to the width of the type. For 40 as fixed16, 40 * 1024 = 40960 does not
        // fit 16 signed bits and becomes 40960 - 65536 = -24576.
        int result;
    } cases[] = {
        {"zt_sys_fixed16mul", 1536, 2048, 3072},
        {"zt_sys_inttofixed16", 40, 0, -24576},
        {"zt_sys_fixed16div", 1536, 1024, 1024},
        {"zt_sys_fixed16div", 1536, 0, 0},
        {"zt_sys_fixed16add", 32767, 1, -32768},
        {"zt_sys_fixed16sub", -32768, 1, 32767},
        {"zt_sys_fixed16toint", -1024, 0, -1},
        {"zt_sys_fixed16tofixed32", -1024, 0, -4096},
        {"zt_sys_fixed32tofixed16", 4096 * 40, 0, -24576},
        {"zt_sys_fixed32mul", 6144, 8192, 12288},
        {"zt_sys_fixed32div", 6144, 4096, 4096},
        {"zt_sys_fixed32div", INT_MIN, -1, 0},
        {"zt_sys_fixed32div", 7, 0, 0},
        {"zt_sys_inttofixed32", 3, 0, 12288},
        {"zt_sys_fixed32toint", -4096, 0, -1},
        {"zt_sys_fixed32add", INT_MAX, 1, INT_MIN},
    };
    // Division has two operand pairs that plain int division cannot handle: a zero divisor, and
    // INT_MIN by -1, whose quotient does not fit an int. Both must come back as 0.
    for (const auto& c : cases) {
        args(c.a, c.b);
        // Several rows share a function name, so the operands are part of the failure message.
        EXPECT_EQ(runint(c.name), c.result) << c.name << " " << c.a << " " << c.b;
    }
    // One float serves both conversions: 1.5 * 1024 = 1536 and 1.5 * 4096 = 6144.
    args(1.5f);
    EXPECT_EQ(runint("zt_sys_floattofixed16"), 1536);
    EXPECT_EQ(runint("zt_sys_floattofixed32"), 6144);
    // The way back keeps the sign: -1536 / 1024 = -1.5.
    args(-1536);
    EXPECT_EQ(runfloat("zt_sys_fixed16tofloat"), -1.5f);
    args(6144);
    EXPECT_EQ(runfloat("zt_sys_fixed32tofloat"), 1.5f);
}

TEST_F(SysBind, MemoryAccessAndNullBases)
{
    zt_sys_ginstall(nullptr);
    // Zeroed, so the bytes not written below have a known value.
    unsigned char memory[16] = {};
    // The arguments are base, byte offset and value. The 16-bit pattern of -2 is FFFE, which reads
    // back unsigned as 65536 - 2 = 65534.
    args(memory, 2, -2);
    EXPECT_EQ(runint("zt_sys_setint16"), 0);
    args(memory, 2);
    EXPECT_EQ(runint("zt_sys_getuint16"), 65534);
    // The int64_t type makes this a 64-bit argument, and the write fills bytes 8 to 15.
    args(memory, 8, int64_t{-1});
    EXPECT_EQ(runint("zt_sys_setlong"), 0);
    args(memory, 8);
    EXPECT_EQ(runlong("zt_sys_getint64"), -1);
    EXPECT_EQ(runlong("zt_sys_getuint64"), 0xFFFFFFFF);
    EXPECT_EQ(runlong("zt_sys_getlong"), -1);
    // The result is the base plus the offset in bytes.
    args(memory, 4);
    EXPECT_EQ(runvoid("zt_sys_getaddress"), memory + 4);
    // Reverses the first four bytes. On a little-endian machine they are 00 00 FE FF after the
    // 16-bit write above, and they become FF FE 00 00.
    args(memory, 4);
    EXPECT_EQ(runint("zt_sys_forceinvertdata"), 0);
    EXPECT_EQ(memory[0], 0xFF);
    EXPECT_EQ(memory[1], 0xFE);
    EXPECT_FALSE(reported("zt_sys.cpp"));

    // Readers, writers, the functions for temporary names and the installer share one rule: a null
    // first argument gives 0 and a report.
    const char* const names[] = {"zt_sys_getint8",    "zt_sys_setint32",        "zt_sys_setvoid", "zt_sys_getnametmp",
                                 "zt_sys_getfiletmp", "zt_sys_forceinvertdata", "zt_sys_ginstall"};
    for (const char* name : names) {
        // Offset 0 and value 5 fill the further slots for the functions that use them.
        args(nullptr, 0, 5);
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_sys.cpp")) << name;
    }
    // Float results have their own runner, so this getter is checked outside the loop.
    args(nullptr, 0);
    EXPECT_EQ(runfloat("zt_sys_getfloat"), 0.0f);
    EXPECT_TRUE(reported("zt_sys.cpp"));
}

TEST_F(SysBind, AssertNamesTheScriptPosition)
{
    zt_sys_ginstall(nullptr);
    zt_sys_setdebugmode(0);
    char name[ZT_STR_SIZE] = "";
    // Register a5 carries the address of the buffer into which the script has the temporary name
    // written.
    zt_veka(5).l = reinterpret_cast<int64_t>(name);
    zt_vekbuilder b;
    // The assert message takes its file name from here: hero becomes hero.vek.
    zt_str_copy(b.vekclass->name, "hero");
    b.add("callcfunction const::zt_sys_getnametmp,$a5").add("callcfunction const::zt_sys_assert,string::boom");
    b.add("end 0").build();
    zt_sys_ginstall(b.vekclass);
    // Drops anything printed so far, so the checks below see the output of the run alone.
    output().clear();
    // The assert prints its message but does not make the run fail: execute still returns 0.
    EXPECT_EQ(execute(b.vekclass), 0);
    EXPECT_EQ(name[0], 'n');
    EXPECT_TRUE(output().printed("Message: boom"));
    EXPECT_TRUE(output().printed("File: hero.vek, line 2"));
}

// Records the order of the two calls. It is global because the callback is a lambda without
// captures, which converts to a plain function pointer but cannot reach the test's locals.
std::string g_progressorder;

// The script hook runs first, finding the text on the data stack; the native callback follows.
TEST_F(SysBind, ProgressRunsTheScriptHookThenTheCallback)
{
    zt_vekbuilder b;
    // The first end keeps an ordinary run from falling into the hook. From the label on, the hook
    // pops the text pointer into a1 and sets d1 to 1 as its mark.
    b.add("end 0").label("progress").add("pop $a1").add("mov $d1,1").add("end 0").build();
    EXPECT_EQ(execute(b.vekclass), 0);
    char text[] = "loading";
    // Both registers are cleared after the ordinary run, so the values checked later must come
    // from the hook.
    zt_veka(1).l = 0;
    zt_vekd(1).i = 0;
    g_progressorder.clear();
    zt_sys_setprogressbar(b.vekclass, b.labeladdress("progress"), [](char* t) {
        // d1 is 1 here only if the hook ran before this callback; in the opposite order the text
        // would begin with none.
        g_progressorder += zt_vekd(1).i == 1 ? "script," : "none,";
        g_progressorder += t;
    });
    zt_sys_launchprogressbar(text);
    // The hook received the very address of the text, not a copy.
    EXPECT_EQ(zt_veka(1).l, reinterpret_cast<int64_t>(text));
    EXPECT_EQ(g_progressorder, "script,loading");
    // The hook popped exactly what was pushed for it; a leftover entry would still be on the stack
    // for later scripts.
    EXPECT_EQ(ptr_tvekcontainer.stackdatapos, 0);
    // The registration is global while the script builder is local to this test, so the hook is
    // removed before the builder goes out of scope.
    zt_sys_setprogressbar(nullptr, 0, nullptr);
}

} // namespace
