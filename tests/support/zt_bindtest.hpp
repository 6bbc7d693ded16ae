// Checks of a module's script bindings: what its zt_<module>_ginstall publishes, under which
// names, in which order and with which result kinds, and runs of published bindings in
// plugin-argument mode, their arguments in the parameter slots of the plug-in registry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/zt_plugin.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "tests/support/zt_vekbuilder.hpp"

// One published binding: its script name and result kind (ZT_VEK_TYPEINT, ZT_VEK_TYPEFLOAT or
// ZT_VEK_TYPEPOINTER for long and pointer results).
struct zt_bindname
{
    const char* name;
    int kind;
};

// The words of a list of names separated by spaces, in order.
std::vector<std::string> zt_bindwords(const char* text);
// True when verb is one of the words of text.
bool zt_bindlisted(const char* text, const std::string& verb);

// The Vek runtime with an empty plug-in registry.
class ZtBindTest : public ZtVekTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // ginstall(0) publishes exactly names, in that order; ginstall(class) binds each name's call
    // in a class with the kind listed and the function that was published.
    void checkinstall(int (*ginstall)(zt_tvek*), const std::vector<zt_bindname>& names);

    // Arguments 0, 1, ... of the next run, one slot each.
    template <typename... A>
    void args(A... values)
    {
        int slot = 0;
        (setslot(slot++, values), ...);
    }
    // Runs the published binding of that name.
    int runint(const char* name);
    float runfloat(const char* name);
    int64_t runlong(const char* name);
    void* runvoid(const char* name);
    // Runs vekclass from its start as the only registered class; the run's result.
    int execute(zt_tvek* vekclass);
    // True when a script error naming the native source file was reported since the last call.
    bool reported(const std::string& file);

private:
    zt_tvek* registry[1] = {};
    static void setslot(int slot, int value) { zt_plugin_callbacksetintparameter(slot, value); }
    static void setslot(int slot, unsigned int value)
    {
        zt_plugin_callbacksetintparameter(slot, static_cast<int>(value));
    }
    static void setslot(int slot, float value) { zt_plugin_callbacksetfloatparameter(slot, value); }
    static void setslot(int slot, int64_t value) { zt_plugin_callbacksetlongparameter(slot, value); }
    static void setslot(int slot, const void* value)
    {
        zt_plugin_callbacksetvoidparameter(slot, const_cast<void*>(value));
    }
};
