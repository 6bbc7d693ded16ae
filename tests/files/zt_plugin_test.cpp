/*
 * Checks a registry that maps names to callback functions and lets them stand in for the engine's
 * platform operations. An operation puts its arguments into sixteen shared parameter slots, runs
 * the function registered under its name, and takes its results from the return value or from the
 * slots. The fake callbacks read and write those slots and note their calls in one shared log,
 * which the tests compare as a whole to check order. A second fixture registers callbacks that
 * serve a pretend library, so that loading and release can be followed without a file on disk.
 */
#include "engine/bind/zt_pluginbind.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "tests/support/zt_testenv.hpp"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Every test starts from an empty registry and leaves none behind: a hook left in place would
// reroute the platform operations of the tests that follow.
class PluginTest : public ZtEngineTest
{
protected:
    // The log is static and outlives a test, so it is emptied here; otherwise the entries of one
    // test would show up in the comparison of the next.
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        zt_plugin_install();
        calls.clear();
    }
    // Uninstalling and then installing again leaves a registry that is usable but empty. The
    // forced timer is reset as well, since it is not part of the registry and would go on
    // overriding the frame time. The base teardown runs last, while nothing of the test is
    // registered any more.
    void TearDown() override
    {
        zt_plugin_uninstall();
        zt_plugin_install();
        zt_sys_forcetimer(0.0f);
        ZtEngineTest::TearDown();
    }

public:
    // Public and static because the callbacks are plain functions with no fixture to reach it
    // through; they append to it by its qualified name.
    static inline std::vector<std::string> calls;
};

// The registry takes its functions as void pointers, so functions of different signatures go
// through this cast. The same function gives the same pointer each time, which is what the
// equality checks on stored functions rely on. An overloaded function has to be cast to one
// signature before it is passed here.
template <class F>
void* fn(F function)
{
    return reinterpret_cast<void*>(function);
}

// Taking the function as void* lets callbacks that return an int, a float or a pointer be
// registered through one helper. The returned record is the handle that the delete, run and
// neighbour lookups take.
zt_tplugincallback* hook(const char* name, void* function) { return zt_plugin_callbackinsert(name, function); }

// Two functions with different results, so that a replaced function can be told from the first one
// by its address as well as by what it returns.
int returnone(zt_tvekcontainer*, zt_tplugin*) { return 1; }
int returntwo(zt_tvekcontainer*, zt_tplugin*) { return 2; }

TEST_F(PluginTest, ParameterSlotsShareTheirStorageAndIgnoreSlotsOutOfRange)
{
    // The same slot is written as a float and read as an int: 1.5f has the bits 0x3FC00000, so the
    // int read gives that number and not a converted 1.
    zt_plugin_callbacksetfloatparameter(3, 1.5f);
    uint32_t bits;
    const float value = 1.5f;
    std::memcpy(&bits, &value, sizeof bits);
    EXPECT_EQ(static_cast<uint32_t>(zt_plugin_callbackgetintparameter(3)), bits);

    // An int fills the whole slot, so a long or pointer read of it is the same number.
    zt_plugin_callbacksetintparameter(4, -7);
    // Had the setter written just the low four bytes over a zero upper half, the 64-bit read would
    // give 4294967289 instead of -7.
    EXPECT_EQ(zt_plugin_callbackgetlongparameter(4), -7);
    // Bit 40 lies outside an int, so the value survives only if the slot keeps all 64 bits.
    zt_plugin_callbacksetlongparameter(5, int64_t{1} << 40);
    EXPECT_EQ(zt_plugin_callbackgetlongparameter(5), int64_t{1} << 40);
    int target = 0;
    // Slot 15 is the last valid one, which makes this the upper edge of the range.
    zt_plugin_callbacksetvoidparameter(15, &target);
    EXPECT_EQ(zt_plugin_callbackgetvoidparameter(15), &target);

    // The values -1 and 16 are the nearest invalid slots on either side of 0 to 15. Writes to them
    // are dropped without a report, and reads give the zero of the getter's type.
    for (int slot : {-1, 16, 1000}) {
        zt_plugin_callbacksetintparameter(slot, 5);
        zt_plugin_callbacksetfloatparameter(slot, 5.0f);
        zt_plugin_callbacksetlongparameter(slot, 5);
        zt_plugin_callbacksetvoidparameter(slot, &target);
        EXPECT_EQ(zt_plugin_callbackgetintparameter(slot), 0) << slot;
        EXPECT_EQ(zt_plugin_callbackgetfloatparameter(slot), 0.0f) << slot;
        EXPECT_EQ(zt_plugin_callbackgetlongparameter(slot), 0) << slot;
        EXPECT_EQ(zt_plugin_callbackgetvoidparameter(slot), nullptr) << slot;
    }
    // The last valid slot still holds its pointer after the rejected writes next to it.
    EXPECT_EQ(zt_plugin_callbackgetvoidparameter(15), &target);
}

TEST_F(PluginTest, InsertingANameAgainReplacesItsFunctionAndCachesTheHook)
{
    zt_tplugincallback* first = hook("zt_driver_gettimercb", fn(returnone));
    ASSERT_NE(first, nullptr);
    // The second insertion updates the record in place: the same handle comes back and the count
    // stays at 1, so a handle held by a caller stays usable after its function is replaced.
    EXPECT_EQ(hook("zt_driver_gettimercb", fn(returntwo)), first);
    EXPECT_EQ(zt_plugin_callbackgetnbfunction(), 1);
    EXPECT_EQ(first->function, fn(returntwo));
    // The number is written out instead of the constant, which also pins the position of this hook
    // among the numbered words.
    EXPECT_EQ(zt_plugin_gethook(100), first);
    EXPECT_STREQ(first->name, "zt_driver_gettimercb");

    // A null function never deletes or changes a callback.
    EXPECT_EQ(hook("zt_driver_gettimercb", nullptr), nullptr);
    // A null name is refused in the same way, and the null result is what tells the caller that
    // nothing was registered.
    EXPECT_EQ(hook(nullptr, fn(returnone)), nullptr);
    EXPECT_EQ(first->function, fn(returntwo));
}

TEST_F(PluginTest, NameLookupComparesTheFirstByteExactlyAndTheRestWithoutCase)
{
    zt_tplugincallback* lower = hook("zt_driver_gettimercb", fn(returnone));
    // The first letter z matches exactly and the rest differs only in case, so the record is
    // found. With Z in front the first byte differs and the lookup gives null.
    EXPECT_EQ(zt_plugin_callbackgetnamedfunction("zt_DRIVER_GetTimerCB"), lower);
    EXPECT_EQ(zt_plugin_callbackgetnamedfunction("Zt_driver_gettimercb"), nullptr);
    // A mere beginning of a registered name is no match either; the whole name has to agree.
    EXPECT_EQ(zt_plugin_callbackgetnamedfunction("zt_driver_gettimer"), nullptr);

    // A name differing in the case of its first letter is a record of its own, but the hook
    // slot is assigned without regard to case and now holds the newer record.
    zt_tplugincallback* upper = hook("ZT_DRIVER_GETTIMERCB", fn(returntwo));
    EXPECT_NE(upper, lower);
    EXPECT_EQ(zt_plugin_callbackgetnbfunction(), 2);
    EXPECT_EQ(zt_plugin_gethook(ZT_PLUGIN_DRIVER_GETTIMERCB), upper);
}

TEST_F(PluginTest, WellKnownNamesLandInTheirNumberedSlots)
{
    // The words are spelled as plain numbers, so moving an entry in the list of constants makes
    // this test fail. The samples lie on both sides of the places where the numbering could shift,
    // such as 211 and 212.
    const struct
    {
        const char* name;
        int word;
    } cases[] = {
        {"zt_winbox_systemcb", 34},
        {"zt_winbox_texteditorcb", 57},
        {"zt_vektools_debuggercb", 58},
        {"zt_base_display3dactorendcb", 68},
        {"zt_world3d_testcol3dspherecb", 70},
        {"zt_skin_setanimnamecb", 75},
        {"zt_driver_ginstallcb", 76},
        {"zt_driver_memalloccb", 107},
        {"zt_driver_memdealloccb", 109},
        {"zt_driver_memrealloccb", 111},
        {"zt_driver_convertnametofilesystemcb", 113},
        {"zt_driver_exitcb", 150},
        {"zt_driver_dspmovecb", 179},
        {"zt_driver_render3dunloadmaterialcb", 211},
        {"zt_driver_render3dgettexturesizecb", 212},
        {"zt_driver_extsetvoidcb", 225},
    };
    for (const auto& c : cases) {
        // The sixteen records share one function, so the check compares the record's address,
        // which is different for each name, and not the function.
        zt_tplugincallback* record = hook(c.name, fn(returnone));
        EXPECT_EQ(zt_plugin_gethook(c.word), record) << c.name;
    }
    // A name that is not well known is listed but cached nowhere.
    zt_tplugincallback* other = hook("my_own_callback", fn(returnone));
    // Goes over the whole range of hook words except 108, 110 and 112, which lie between the
    // memory hooks at 107, 109 and 111, and looks for the record where it should not be.
    for (int word = ZT_PLUGIN_FIRSTWORD; word <= ZT_PLUGIN_LASTWORD; word++) {
        if (word != 108 && word != 110 && word != 112) {
            EXPECT_NE(zt_plugin_gethook(word), other) << word;
        }
    }
}

TEST_F(PluginTest, DeletingClearsOnlyTheSlotsOfThatRecord)
{
    // The two names fill the neighbouring words 211 and 212, so clearing one word too many or too
    // few would be seen.
    zt_tplugincallback* unload = hook("zt_driver_render3dunloadmaterialcb", fn(returnone));
    zt_tplugincallback* size = hook("zt_driver_render3dgettexturesizecb", fn(returnone));
    zt_plugin_callbackdelete(unload);
    EXPECT_EQ(zt_plugin_gethook(211), nullptr);
    EXPECT_EQ(zt_plugin_gethook(212), size);
    EXPECT_EQ(zt_plugin_callbackgetnbfunction(), 1);
    EXPECT_EQ(zt_plugin_callbackgetnamedfunction("zt_driver_render3dunloadmaterialcb"), nullptr);

    // A stale handle and a null record are ignored.
    zt_plugin_callbackdelete(unload);
    // The count staying at 1 after both calls shows that the remaining record was not removed in
    // place of the missing one.
    zt_plugin_callbackdelete(nullptr);
    EXPECT_EQ(zt_plugin_callbackgetnbfunction(), 1);
    zt_plugin_callbackdelete(size);
    EXPECT_EQ(zt_plugin_gethook(212), nullptr);
    EXPECT_EQ(zt_plugin_callbackgetnbfunction(), 0);
}

TEST_F(PluginTest, LookupsWalkTheListInInsertionOrder)
{
    zt_tplugincallback* a = hook("alpha", fn(returnone));
    zt_tplugincallback* b = hook("beta", fn(returntwo));
    zt_tplugincallback* c = hook("gamma", fn(returnone));
    // Both outputs start with values other than the expected ones, so a lookup that leaves them
    // untouched cannot pass by accident.
    char name[ZT_STR_SIZE] = "junk";
    void* function = fn(returnone);

    EXPECT_EQ(zt_plugin_callbackgetindexedfunction(1, name, &function), b);
    EXPECT_STREQ(name, "beta");
    EXPECT_EQ(function, fn(returntwo));
    // The list has the indexes 0 to 2, so 3 is the first one past the end. The lookup clears both
    // outputs there, and a caller does not go on with the name and function of the previous call.
    EXPECT_EQ(zt_plugin_callbackgetindexedfunction(3, name, &function), nullptr);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(function, nullptr);

    EXPECT_EQ(zt_plugin_callbackgetnextfunction(a, name, &function), b);
    EXPECT_EQ(zt_plugin_callbackgetnextfunction(b, name, &function), c);
    EXPECT_STREQ(name, "gamma");
    EXPECT_EQ(zt_plugin_callbackgetnextfunction(c, name, &function), nullptr);
    // In this function's name, last means the record before the given one: from gamma it leads to
    // beta. The first record has none before it and gives null.
    EXPECT_EQ(zt_plugin_callbackgetlastfunction(c, name, &function), b);
    EXPECT_EQ(zt_plugin_callbackgetlastfunction(a, name, &function), nullptr);
    EXPECT_EQ(zt_plugin_callbackgetlastfunction(nullptr, name, &function), nullptr);

    // Taking out the middle record links alpha straight to gamma and moves gamma from index 2 to
    // index 1, so indexes held across a delete no longer point at the same record.
    zt_plugin_callbackdelete(b);
    EXPECT_EQ(zt_plugin_callbackgetnextfunction(a, name, &function), c);
    EXPECT_EQ(zt_plugin_callbackgetindexedfunction(1, name, &function), c);

    // Names handed out are cut at 511 characters.
    const std::string longname(600, 'x');
    // With beta gone the list holds alpha and gamma, so the long name becomes index 2. It goes in
    // with 600 characters and 511 come out, leaving one byte for the terminator.
    hook(longname.c_str(), fn(returnone));
    zt_plugin_callbackgetindexedfunction(2, name, &function);
    EXPECT_EQ(std::strlen(name), 511u);
}

TEST_F(PluginTest, FreeingClearsTheWholeState)
{
    hook("zt_driver_gettimercb", fn(returnone));
    zt_plugin_callbacksetintparameter(0, 9);
    // While this function is in place zt_driver_memalloc would get null from it, so the free that
    // removes it follows at once.
    zt_plugin_getword(ZT_PLUGIN_MEMALLOCFUNCTION).memalloc = [](unsigned int) -> void* { return nullptr; };
    zt_plugin_callbackfree();
    EXPECT_EQ(zt_plugin_callbackgetnbfunction(), 0);
    // The list head, the cached hook word, the parameter slots and the host's memory function are
    // separate pieces of state; each is checked, since clearing the list alone would leave a
    // cached word pointing at a removed record.
    EXPECT_EQ(ptr_tplugin.callbacks, nullptr);
    EXPECT_EQ(zt_plugin_gethook(100), nullptr);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(0), 0);
    EXPECT_EQ(zt_plugin_getword(ZT_PLUGIN_MEMALLOCFUNCTION).memalloc, nullptr);
    // The registry works again after a free.
    EXPECT_NE(hook("zt_driver_gettimercb", fn(returnone)), nullptr);
    EXPECT_EQ(zt_plugin_callbackrunintfunction(zt_plugin_gethook(100)), 1);
}

// Runners: the callback gets the runtime state and the registry, in plugin-argument mode.
zt_tvekcontainer* seenvek;
zt_tplugin* seenplugin;
int seenmode;

// Copies what it was given into globals, as its one return value is taken by the result: slot 0
// doubled, which shows that the arguments arrive and the result goes back.
int recordrun(zt_tvekcontainer* vek, zt_tplugin* plugin)
{
    seenvek = vek;
    seenplugin = plugin;
    seenmode = zt_vek_ispluginargument();
    return zt_plugin_callbackgetintparameter(0) * 2;
}
float halve(zt_tvekcontainer*, zt_tplugin*) { return zt_plugin_callbackgetfloatparameter(0) / 2.0f; }
void* passpointer(zt_tvekcontainer*, zt_tplugin*) { return zt_plugin_callbackgetvoidparameter(0); }
// Finds the inner callback by name, because it cannot see the test's locals. The mode is read
// after the nested run and added to the inner result: 1 + 1 = 2, while a nested run that switched
// the mode off would leave 1 + 0 = 1.
int runnested(zt_tvekcontainer*, zt_tplugin*)
{
    const int inner = zt_plugin_callbackrunintfunction(zt_plugin_callbackgetnamedfunction("inner"));
    return inner + zt_vek_ispluginargument();
}

TEST_F(PluginTest, RunnersPassTheStatesAndSwitchPluginArgumentMode)
{
    zt_tplugincallback* r = hook("double", fn(recordrun));
    zt_plugin_callbacksetintparameter(0, 21);
    EXPECT_EQ(zt_plugin_callbackrunintfunction(r), 42);
    EXPECT_EQ(seenvek, &ptr_tvekcontainer);
    EXPECT_EQ(seenplugin, &ptr_tplugin);
    EXPECT_EQ(seenmode, 1);
    // The mode ends with the outermost run, so ordinary script calls made afterwards do not read
    // their arguments from a plug-in's.
    EXPECT_EQ(zt_vek_ispluginargument(), 0);

    zt_plugin_callbacksetfloatparameter(0, 5.0f);
    EXPECT_EQ(zt_plugin_callbackrunfloatfunction(hook("halve", fn(halve))), 2.5f);
    int target = 0;
    zt_plugin_callbacksetvoidparameter(0, &target);
    EXPECT_EQ(zt_plugin_callbackrunvoidfunction(hook("pass", fn(passpointer))), &target);

    // A nested run leaves the mode on for the outer callback, and a run started while the
    // mode was on leaves it on.
    hook("inner", fn(returnone));
    EXPECT_EQ(zt_plugin_callbackrunintfunction(hook("outer", fn(runnested))), 2);
    EXPECT_EQ(zt_vek_ispluginargument(), 0);
    // The mode is turned on by hand here, so the runner has to restore the state it found instead
    // of simply switching the mode off. The test then ends the mode it began.
    zt_vek_pluginargumentbegin();
    zt_plugin_callbacksetintparameter(0, 1);
    zt_plugin_callbackrunintfunction(r);
    EXPECT_EQ(zt_vek_ispluginargument(), 1);
    zt_vek_pluginargumentend();

    // Running a null record is allowed and gives the zero of each type, so the result of a failed
    // name lookup can be passed straight to a runner.
    EXPECT_EQ(zt_plugin_callbackrunintfunction(nullptr), 0);
    EXPECT_EQ(zt_plugin_callbackrunfloatfunction(nullptr), 0.0f);
    EXPECT_EQ(zt_plugin_callbackrunvoidfunction(nullptr), nullptr);
}

int ginstallfirst(zt_tvekcontainer*, zt_tplugin*)
{
    // The comparison turns into 1 or 0 in the text, so the log entry "first 1" also proves that
    // slot 0 carried the script class.
    PluginTest::calls.push_back("first " + std::to_string(zt_plugin_callbackgetvoidparameter(0) != nullptr));
    return 0;
}
int ginstallsecond(zt_tvekcontainer*, zt_tplugin*)
{
    PluginTest::calls.push_back("second");
    return 0;
}

TEST_F(PluginTest, GinstallRunsEveryGinstallCallbackInListOrder)
{
    // The two names differ in the case of their first letter, so insertion keeps them as separate
    // records, yet the install pass runs both. The unrelated record uses the same function as the
    // last one: had it run too, the log would hold "second" twice.
    hook("Zt_externplugin_ginstallcb", fn(ginstallfirst));
    hook("unrelated", fn(ginstallsecond));
    hook("zt_EXTERNPLUGIN_ginstallcb", fn(ginstallsecond));
    zt_tvek* vekclass = zt_vek_newclass();
    EXPECT_EQ(zt_plugin_ginstall(vekclass), 0);
    zt_vek_freeclass(vekclass);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second"}));
}

// A fake plug-in library served through the library hooks, as a host would.
zt_texternplugin* faketable;
// Its address serves as the library handle; the number in it is not used.
int fakehandle = 0;
// When false, fakeget withholds the ginstall entry point, and the library looks incomplete.
bool fakecomplete = true;

// Whether the engine's bindings could be found by name when the library's install ran.
bool fakesawengine = false;

// Keeps the table so that the test can look into its words after the load. The looked-up name
// belongs to a binding that the engine publishes, which shows whether the bindings were registered
// before the library's own install ran.
void fakeinstall(zt_texternplugin* table)
{
    faketable = table;
    fakesawengine = zt_plugin_callbackgetnamedfunction("zt_vektools_debugger") != nullptr;
    PluginTest::calls.push_back("install");
}
// Gives back the same table that install received, as the caller of an uninstall entry point
// expects to get it from the library.
zt_texternplugin* fakeuninstall()
{
    PluginTest::calls.push_back("uninstall");
    return faketable;
}
void fakeginstall(zt_tvek*) { PluginTest::calls.push_back("ginstall"); }

// Slot 0 holds the file name. Any name but fake.so gives null, which stands for a library that
// cannot be opened.
void* fakeopen(zt_tvekcontainer*, zt_tplugin*)
{
    const char* name = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0));
    return std::strcmp(name, "fake.so") == 0 ? &fakehandle : nullptr;
}
// The symbol name comes in slot 1. The three entry points have different signatures, so each is
// returned as an untyped pointer, and null means that the library does not export the symbol.
void* fakeget(zt_tvekcontainer*, zt_tplugin*)
{
    const std::string symbol = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1));
    if (symbol == "zt_externplugin_install")
        return fn(fakeinstall);
    if (symbol == "zt_externplugin_uninstall")
        return fn(fakeuninstall);
    if (symbol == "zt_externplugin_ginstall" && fakecomplete)
        return fn(fakeginstall);
    return nullptr;
}
int fakeclose(zt_tvekcontainer*, zt_tplugin*)
{
    PluginTest::calls.push_back("close");
    return 0;
}

// Serves a library through the three library hooks on a freshly installed registry. The base setup
// has to run first because it creates the registry that the hooks go into, and fakecomplete is set
// again because an earlier test may have cleared it.
class PluginLibraryTest : public PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        fakecomplete = true;
        hook("zt_driver_openlibrarycb", fn(fakeopen));
        hook("zt_driver_getlibrarycb", fn(fakeget));
        hook("zt_driver_closelibrarycb", fn(fakeclose));
    }
};

TEST_F(PluginLibraryTest, InstalledLibraryGetsItsTableAndIsReleasedOnce)
{
    EXPECT_EQ(zt_plugin_installlibrary("missing.so"), nullptr);
    // A library that fails to open leaves no engine bindings behind in the registry.
    EXPECT_EQ(zt_plugin_callbackgetnamedfunction("zt_vektools_debugger"), nullptr);
    void* library = zt_plugin_installlibrary("fake.so");
    ASSERT_EQ(library, &fakehandle);
    EXPECT_TRUE(fakesawengine);
    ASSERT_NE(faketable, nullptr);
    // Word 0 is the library's own handle, words 1 to 8 are the script argument accessors, and the
    // registry's functions start at word 9. A library reads the table by position, so the first
    // and last accessor and some of the registry functions are pinned here.
    EXPECT_EQ(faketable->word[0], library);
    EXPECT_EQ(faketable->word[1], fn(zt_vek_getargumentstringonly));
    EXPECT_EQ(faketable->word[8], fn(zt_vek_setargumentvoid));
    EXPECT_EQ(faketable->word[9], fn(zt_plugin_callbackgetintparameter));
    // The insertion function is overloaded, and the cast names the overload that takes an untyped
    // function pointer.
    EXPECT_EQ(faketable->word[15],
              fn(static_cast<zt_tplugincallback* (*)(const char*, void*)>(zt_plugin_callbackinsert)));
    EXPECT_EQ(faketable->word[24], fn(zt_plugin_callbackrunvoidfunction));

    zt_plugin_ginstall(nullptr);
    zt_plugin_uninstalllibrary(library);
    // The handle is no longer in the list at the second call, which is then ignored: the log below
    // has a single uninstall and a single close. The order in it matters too, as the library's
    // code can only run before it is closed.
    zt_plugin_uninstalllibrary(library);
    EXPECT_EQ(calls, (std::vector<std::string>{"install", "ginstall", "uninstall", "close"}));
    EXPECT_EQ(ptr_tplugin.libraries, nullptr);
}

// Without the script runtime plugged in, the registry still runs callbacks and serves libraries:
// no runtime state, no plugin-argument mode, no accessor words and no binding published.
TEST_F(PluginLibraryTest, WithoutTheScriptRuntimeCallbacksAndLibrariesStillWork)
{
    zt_plugin_setscript(nullptr);
    // Both globals are preset to the values that a plugged-in runtime would give, so the checks
    // below pass only if the callback really ran and overwrote them with null and 0.
    seenvek = &ptr_tvekcontainer;
    seenmode = 1;
    zt_plugin_callbacksetintparameter(0, 21);
    EXPECT_EQ(zt_plugin_callbackrunintfunction(hook("double", fn(recordrun))), 42);
    EXPECT_EQ(seenvek, nullptr);
    EXPECT_EQ(seenmode, 0);
    void* library = zt_plugin_installlibrary("fake.so");
    ASSERT_EQ(library, &fakehandle);
    EXPECT_FALSE(fakesawengine);
    // The accessor words stay in the table as nulls instead of being left out, so the registry
    // functions keep their positions and word 9 is still the int getter.
    for (int word = 1; word <= ZT_PLUGIN_NBARGUMENTACCESSOR; word++)
        EXPECT_EQ(faketable->word[word], nullptr) << word;
    EXPECT_EQ(faketable->word[9], fn(zt_plugin_callbackgetintparameter));
    zt_plugin_uninstalllibrary(library);
    // The pointer to the script runtime was changed by this test, so it is put back before the
    // teardown and the tests that follow.
    zt_plugin_setscript(&zt_plugin_vekscript);
}

TEST_F(PluginLibraryTest, LibraryWithoutAllEntryPointsIsClosedAndRefused)
{
    fakecomplete = false;
    EXPECT_EQ(zt_plugin_installlibrary("fake.so"), nullptr);
    // The log holds no install entry: the entry points are looked up before any of them is called,
    // and the opened library is closed again.
    EXPECT_EQ(calls, (std::vector<std::string>{"close"}));
    EXPECT_EQ(ptr_tplugin.libraries, nullptr);
}

TEST_F(PluginLibraryTest, UninstallReleasesLibrariesBeforeTheCallbacks)
{
    zt_plugin_installlibrary("fake.so");
    // Closing a library goes through a callback of the registry. If the callbacks were freed
    // first, fakeclose could no longer be reached and the close entry would be missing from the
    // log.
    zt_plugin_uninstall();
    EXPECT_EQ(calls, (std::vector<std::string>{"install", "uninstall", "close"}));
    EXPECT_EQ(ptr_tplugin.libraries, nullptr);
    EXPECT_EQ(ptr_tplugin.callbacks, nullptr);
}

// Platform operations run their hook in place of the Wii driver.
std::vector<int64_t> seenslots;

// Slot 0 carries an address, so it is read with the 64-bit getter; the int getter would cut it on
// a 64-bit host. The result 1 differs from the 0 that the driver itself gives.
int fakefill(zt_tvekcontainer*, zt_tplugin*)
{
    seenslots = {zt_plugin_callbackgetlongparameter(0), zt_plugin_callbackgetintparameter(1),
                 zt_plugin_callbackgetintparameter(2)};
    return 1;
}
float fakeftimer(zt_tvekcontainer*, zt_tplugin*) { return 16.5f; }
int fakegettimer(zt_tvekcontainer*, zt_tplugin*) { return 33; }
void* fakemachine(zt_tvekcontainer*, zt_tplugin*)
{
    static char name[] = "host machine";
    return name;
}
// An operation with several results gets them through the slots: the callback overwrites slots 0
// and 1, and the operation copies them to its caller's variables.
int fakedate(zt_tvekcontainer*, zt_tplugin*)
{
    zt_plugin_callbacksetintparameter(0, 20240229);
    zt_plugin_callbacksetintparameter(1, 123456);
    return 0;
}
// Name and mode come in slots 0 and 1, and the size goes back in slot 2. The static variable only
// lends its address as a handle that is not null.
void* fakefileopen(zt_tvekcontainer*, zt_tplugin*)
{
    static int file;
    const std::string name = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0));
    if (name != "hooked.bin" || zt_plugin_callbackgetintparameter(1) != 1)
        return nullptr;
    zt_plugin_callbacksetintparameter(2, 777);
    return &file;
}
// Here the slot holds the caller's own buffer, so the text is written straight into it and nothing
// has to be copied back.
int fakeinput(zt_tvekcontainer*, zt_tplugin*)
{
    zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(1)), "typed");
    return 0;
}

TEST_F(PluginTest, OperationsRunTheirHookWithArgumentsInTheSlots)
{
    char buffer[8];
    EXPECT_EQ(zt_driver_dspfill(buffer, 0x41, 8), 0);
    zt_tplugincallback* fill = hook("zt_driver_dspfillcb", fn(fakefill));
    EXPECT_EQ(zt_driver_dspfill(buffer, 0x41, 8), 1);
    EXPECT_EQ(seenslots, (std::vector<int64_t>{reinterpret_cast<int64_t>(buffer), 0x41, 8}));
    // Deleting the record gives the operation back to the driver, whose result is 0 again; the
    // hook is looked up at each call.
    zt_plugin_callbackdelete(fill);
    EXPECT_EQ(zt_driver_dspfill(buffer, 0x41, 8), 0);

    hook("zt_driver_getftimercb", fn(fakeftimer));
    EXPECT_EQ(zt_driver_getftimer(), 16.5f);
    hook("zt_driver_gettimercb", fn(fakegettimer));
    EXPECT_EQ(zt_driver_gettimer(), 33);
    // A forced frame timer wins over the hooks.
    zt_sys_forcetimer(20.0f);
    EXPECT_EQ(zt_driver_gettimer(), 20);
    EXPECT_EQ(zt_driver_getftimer(), 20.0f);

    EXPECT_STREQ(zt_driver_getmachinename(), "ppc_wii_revolution");
    hook("zt_driver_getmachinenamecb", fn(fakemachine));
    EXPECT_STREQ(zt_driver_getmachinename(), "host machine");
}

TEST_F(PluginTest, OperationsReadOutResultsBackFromTheSlots)
{
    hook("zt_driver_getdatecb", fn(fakedate));
    int date = -1, time = -1;
    zt_driver_getdate(&date, &time);
    EXPECT_EQ(date, 20240229);
    EXPECT_EQ(time, 123456);

    hook("zt_driver_fileopencb", fn(fakefileopen));
    int size = -1;
    EXPECT_NE(zt_driver_fileopen("hooked.bin", 1, &size), nullptr);
    EXPECT_EQ(size, 777);
    // A null size pointer is allowed, so the operation has to check it before it copies slot 2
    // back.
    EXPECT_EQ(zt_driver_fileopen("other.bin", 1, nullptr), nullptr);

    hook("zt_driver_inputconsolcb", fn(fakeinput));
    char line[ZT_STR_SIZE] = "";
    zt_driver_inputconsol("name?", line);
    EXPECT_STREQ(line, "typed");
}

// Treats slot 0 as a C string, so that slot has to hold a valid one before this callback runs.
int fakemessage(zt_tvekcontainer*, zt_tplugin*)
{
    PluginTest::calls.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
    return 0;
}

TEST_F(PluginTest, MessageBoxAndExitStillReachTheDriverAfterTheirHook)
{
    hook("zt_driver_messageboxcb", fn(fakemessage));
    zt_driver_messagebox("careful");
    EXPECT_EQ(calls, (std::vector<std::string>{"careful"}));
    ASSERT_EQ(output().messagebox.size(), 1u);
    EXPECT_EQ(output().messagebox[0], "careful");

    hook("zt_driver_exitcb", fn(fakemessage));
    // The exit operation has no arguments to pass, so the test fills slot 0 itself. Otherwise
    // fakemessage would read whatever the previous operation left there.
    zt_plugin_callbacksetvoidparameter(0, const_cast<char*>("exit hook"));
    // On the host, leaving the program is an exception, which lets the test see that the driver's
    // exit was reached after the hook had returned.
    EXPECT_THROW(zt_driver_exit(), host_exit);
    EXPECT_EQ(calls.size(), 2u);
}

// The host's raw memory functions serve the memory operations when no hook is registered.
int hostallocs = 0;
// The three host functions change the counter by different amounts, +1 here, -1 for a free and +10
// for a reallocation, so one number tells which of them ran.
void* hostalloc(unsigned int size)
{
    hostallocs++;
    return std::malloc(size);
}
void hostfree(void* memory)
{
    hostallocs--;
    std::free(memory);
}
void* hostrealloc(void* memory, unsigned int size)
{
    hostallocs += 10;
    return std::realloc(memory, size);
}
// Returns null on purpose: the operation has to hand this on as the hook's answer and not try the
// next allocator.
void* hookalloc(zt_tvekcontainer*, zt_tplugin*)
{
    PluginTest::calls.push_back("hook " + std::to_string(zt_plugin_callbackgetintparameter(0)));
    return nullptr;
}

TEST_F(PluginTest, MemoryOperationsUseTheHookThenTheHostFunctionsThenTheDriver)
{
    zt_plugin_getword(ZT_PLUGIN_MEMALLOCFUNCTION).memalloc = hostalloc;
    zt_plugin_getword(ZT_PLUGIN_MEMDEALLOCFUNCTION).memdealloc = hostfree;
    zt_plugin_getword(ZT_PLUGIN_MEMREALLOCFUNCTION).memrealloc = hostrealloc;
    hostallocs = 0;
    // The block is allocated, resized and freed while the same three functions are registered, as
    // memory from one allocator must not go to another. The counter ends at 1 + 10 - 1 = 10.
    void* block = zt_driver_memalloc(64);
    ASSERT_NE(block, nullptr);
    block = zt_driver_memrealloc(block, 128);
    zt_driver_memdealloc(block);
    EXPECT_EQ(hostallocs, 10);

    hook("zt_driver_memalloccb", fn(hookalloc));
    EXPECT_EQ(zt_driver_memalloc(48), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"hook 48"}));
    EXPECT_EQ(hostallocs, 10);

    // Freeing the registry drops the hook and the host functions together, so the next allocation
    // is the driver's own and the counter stays at 10.
    zt_plugin_callbackfree();
    block = zt_driver_memalloc(64);
    ASSERT_NE(block, nullptr);
    zt_driver_memdealloc(block);
    EXPECT_EQ(hostallocs, 10);
}
} // namespace
