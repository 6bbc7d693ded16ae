/*
 * Drives script bindings the way a plug-in call does: a binding is looked up by name in the
 * registry and run on the parameter slots filled beforehand. Install checks go through the same
 * registry, then through a small built class whose calls must end up bound to the published
 * functions. Set-up and tear-down keep registry and class container from leaking between tests.
 */
#include "tests/support/zt_bindtest.hpp"

#include <algorithm>
#include <sstream>

#include "engine/core/zt_str.hpp"

namespace {

// An unknown name fails the test but does not stop it, and null is still returned to the caller.
zt_tplugincallback* published(const char* name)
{
    zt_tplugincallback* callback = zt_plugin_callbackgetnamedfunction(name);
    EXPECT_NE(callback, nullptr) << name;
    return callback;
}

} // namespace

std::vector<std::string> zt_bindwords(const char* text)
{
    std::istringstream in(text);
    std::vector<std::string> found;
    for (std::string word; in >> word;)
        found.push_back(word);
    return found;
}

// Matches whole words: "get" is not found in "getcell setcell".
bool zt_bindlisted(const char* text, const std::string& verb)
{
    const std::vector<std::string> all = zt_bindwords(text);
    return std::find(all.begin(), all.end(), verb) != all.end();
}

void ZtBindTest::SetUp()
{
    ZtVekTest::SetUp();
    zt_plugin_install();
}

void ZtBindTest::TearDown()
{
    // After execute the global container points into this fixture's registry member, so it is
    // detached before the fixture goes away.
    ptr_tvekcontainer.nbclass = 0;
    ptr_tvekcontainer.vekclass = nullptr;
    zt_plugin_callbackfree();
    ZtVekTest::TearDown();
}

void ZtBindTest::checkinstall(int (*ginstall)(zt_tvek*), const std::vector<zt_bindname>& names)
{
    ginstall(nullptr);
    // Stops here on a mismatch, so the loops below stay within both the registry and names.
    ASSERT_EQ(zt_plugin_callbackgetnbfunction(), static_cast<int>(names.size()));
    zt_vekbuilder b;
    for (size_t i = 0; i < names.size(); i++) {
        char name[ZT_STR_SIZE];
        void* function = nullptr;
        zt_plugin_callbackgetindexedfunction(static_cast<int>(i), name, &function);
        EXPECT_STREQ(name, names[i].name) << i;
        // One call per name, in list order, so that instruction i of the built class belongs to
        // names[i].
        b.add((std::string("callcfunction const::") + names[i].name).c_str());
    }
    b.build();
    ginstall(b.vekclass);
    for (size_t i = 0; i < names.size(); i++) {
        const zt_tvekoperand* call = b.operand(static_cast<int>(i), 0);
        EXPECT_EQ(call->ivalue, names[i].kind) << names[i].name;
        void* function = nullptr;
        char name[ZT_STR_SIZE];
        zt_plugin_callbackgetindexedfunction(static_cast<int>(i), name, &function);
        EXPECT_EQ(call->pvalue, function) << names[i].name;
        EXPECT_NE(function, nullptr) << names[i].name;
    }
}

int ZtBindTest::runint(const char* name) { return zt_plugin_callbackrunintfunction(published(name)); }

float ZtBindTest::runfloat(const char* name) { return zt_plugin_callbackrunfloatfunction(published(name)); }

// The registry has no native long runner: the binding is called through its own type in
// plugin-argument mode, as the runners do.
int64_t ZtBindTest::runlong(const char* name)
{
    zt_tplugincallback* record = published(name);
    if (record == nullptr)
        return 0;
    // Entered after the null check, so the early return cannot leave plugin-argument mode switched
    // on.
    zt_vek_pluginargumentbegin();
    const int64_t result = reinterpret_cast<zt_vek_longfunction>(record->function)();
    zt_vek_pluginargumentend();
    return result;
}

void* ZtBindTest::runvoid(const char* name) { return zt_plugin_callbackrunvoidfunction(published(name)); }

int ZtBindTest::execute(zt_tvek* vekclass)
{
    registry[0] = vekclass;
    ptr_tvekcontainer.vekclass = registry;
    ptr_tvekcontainer.nbclass = 1;
    return zt_vek_execute(vekclass, 0, 0, nullptr, 0.0f);
}

// Clears the whole output, whichever file was asked about, so check a second file before relying
// on older messages.
bool ZtBindTest::reported(const std::string& file)
{
    const bool found = output().printed("  Error C file:\"" + file + "\"");
    output().clear();
    return found;
}
