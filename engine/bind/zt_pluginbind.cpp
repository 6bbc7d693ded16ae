/*
 * Connects the plug-in registry and the script runtime in both directions. zt_plugin_vekscript
 * gives the registry the runtime functions it needs to pass arguments and publish bindings, while
 * the wrappers let a script call the registry, reading arguments by position and writing extra
 * results back into argument slots. Wrappers that cannot work without a record fetch it through
 * recordargument and skip the registry call when it is null. zt_plugin_ginstall publishes the
 * wrappers first and then gives the plug-ins their turn with the same class.
 */
#include "engine/bind/zt_pluginbind.hpp"

#include <cstdint>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vektools.hpp"

// Script bindings. Records travel as pointers; the bindings that need one report a null record.

namespace {

constexpr const char kFile[] = "zt_plugin.cpp";

// The binding passes its own __LINE__, because the macro expanded here would give one number for
// all callers and a report could not tell them apart.
zt_tplugincallback* recordargument(int line) { return zt_vek_requiredargument<zt_tplugincallback>(0, kFile, line); }

// The neighbour lookups: argument 1 receives the name, argument 2 the function.
template <zt_tplugincallback* (*Lookup)(zt_tplugincallback*, char*, void**)>
void* neighbourbinding(int line)
{
    zt_tplugincallback* record = recordargument(line);
    // With a null record the name buffer and argument 2 keep whatever the script had in them.
    if (record == nullptr)
        return nullptr;
    // Starts as null so that argument 2 gets a defined value even if the lookup leaves it
    // unwritten.
    void* function = nullptr;
    zt_tplugincallback* found = Lookup(record, static_cast<char*>(zt_vek_argumentvoid(1)), &function);
    zt_vek_setargumentvoid(2, function);
    return found;
}

// Run is a template parameter, so the four runners share this null check. A null record yields
// R{}, which is 0, 0.0f or a null pointer depending on R; only the report tells it apart from a
// callback that returned zero.
template <class R, R (*Run)(zt_tplugincallback*)>
R runbinding(int line)
{
    zt_tplugincallback* record = recordargument(line);
    return record != nullptr ? Run(record) : R{};
}
} // namespace

// Filled by position. The eight argument accessors are stored as untyped pointers, so the compiler
// cannot notice two swapped entries or a changed signature: order and signatures must stay in step
// with the code that calls through the table. The extern declaration in the header gives this
// const object external linkage; without it the name would be local to this file.
const zt_tpluginscript zt_plugin_vekscript = {
    zt_vek_ispluginargument,
    zt_vek_pluginargumentbegin,
    zt_vek_pluginargumentend,
    {
        reinterpret_cast<void*>(&zt_vek_getargumentstringonly),
        reinterpret_cast<void*>(&zt_vek_getargumentstring),
        reinterpret_cast<void*>(&zt_vek_getargumentint),
        reinterpret_cast<void*>(&zt_vek_getargumentfloat),
        reinterpret_cast<void*>(&zt_vek_getargumentvoid),
        reinterpret_cast<void*>(&zt_vek_setargumentint),
        reinterpret_cast<void*>(&zt_vek_setargumentfloat),
        reinterpret_cast<void*>(&zt_vek_setargumentvoid),
    },
    zt_vektools_registerplugincallback,
};

int zt_gplugin_ginstall() { return zt_vek_ginstallbinding(zt_plugin_ginstall, kFile, __LINE__); }

int zt_gplugin_install()
{
    zt_plugin_install();
    return 0;
}

int zt_gplugin_uninstall()
{
    zt_plugin_uninstall();
    return 0;
}

int zt_gplugin_callbackgetintparameter() { return zt_plugin_callbackgetintparameter(zt_vek_argumentint(0)); }

int zt_gplugin_callbacksetintparameter()
{
    zt_plugin_callbacksetintparameter(zt_vek_argumentint(0), zt_vek_argumentint(1));
    return 0;
}

float zt_gplugin_callbackgetfloatparameter() { return zt_plugin_callbackgetfloatparameter(zt_vek_argumentint(0)); }

int zt_gplugin_callbacksetfloatparameter()
{
    zt_plugin_callbacksetfloatparameter(zt_vek_argumentint(0), zt_vek_argumentfloat(1));
    return 0;
}

int64_t zt_gplugin_callbackgetlongparameter() { return zt_plugin_callbackgetlongparameter(zt_vek_argumentint(0)); }

int zt_gplugin_callbacksetlongparameter()
{
    // The value has to be read as a long: 4294967296, for example, does not fit in the int that
    // zt_vek_argumentint delivers.
    zt_plugin_callbacksetlongparameter(zt_vek_argumentint(0), zt_vek_argumentlong(1));
    return 0;
}

void* zt_gplugin_callbackgetvoidparameter() { return zt_plugin_callbackgetvoidparameter(zt_vek_argumentint(0)); }

int zt_gplugin_callbacksetvoidparameter()
{
    zt_plugin_callbacksetvoidparameter(zt_vek_argumentint(0), zt_vek_argumentvoid(1));
    return 0;
}

void* zt_gplugin_callbackinsert()
{
    // A named local keeps the text alive until the registry call has returned.
    zt_tvekstringargument name(0);
    return zt_plugin_callbackinsert(name.text, zt_vek_argumentvoid(1));
}

int zt_gplugin_callbackdelete()
{
    // The delete runs only for a non-null record, yet 0 is returned either way, so the report is
    // the script's only sign of a null one.
    if (zt_tplugincallback* record = recordargument(__LINE__))
        zt_plugin_callbackdelete(record);
    return 0;
}

// The record stays in the list with its function, but no name lookup finds it any more. Only a
// record of the list is touched, so a stale handle cannot free a name twice.
int zt_gplugin_callbackremovename()
{
    zt_tplugincallback* record = recordargument(__LINE__);
    // The order of the tests matters: the list must exist before the index lookup is asked to
    // search it, and a negative index means the record is not in it.
    if (record != nullptr && ptr_tplugin.callbacks != nullptr && zt_plugin_callbackgetindex(record) >= 0) {
        zt_mem_deallocdebug(record->name, kFile, __LINE__);
        // Cleared together with the free, since the record stays reachable through the list and a
        // second call or zt_gplugin_callbackgetname would otherwise use freed memory.
        record->name = nullptr;
    }
    return 0;
}

int zt_gplugin_callbackfree()
{
    zt_plugin_callbackfree();
    return 0;
}

int zt_gplugin_callbackgetnbfunction() { return zt_plugin_callbackgetnbfunction(); }

void* zt_gplugin_callbackgetindexedfunction()
{
    // Results are laid out as in the neighbour lookups, but the search starts from an index, so
    // there is no record to check beforehand.
    void* function = nullptr;
    zt_tplugincallback* found = zt_plugin_callbackgetindexedfunction(
        zt_vek_argumentint(0), static_cast<char*>(zt_vek_argumentvoid(1)), &function);
    // Written whatever the lookup found, so the script's variable does not keep the function of an
    // earlier call.
    zt_vek_setargumentvoid(2, function);
    return found;
}

void* zt_gplugin_callbackgetlastfunction() { return neighbourbinding<zt_plugin_callbackgetlastfunction>(__LINE__); }

void* zt_gplugin_callbackgetnextfunction() { return neighbourbinding<zt_plugin_callbackgetnextfunction>(__LINE__); }

void* zt_gplugin_callbackgetnamedfunction()
{
    // The temporary string argument lives until the end of the whole expression, which covers the
    // lookup.
    return zt_plugin_callbackgetnamedfunction(zt_tvekstringargument(0).text);
}

void* zt_gplugin_callbackgetname()
{
    // Null is an accepted input here, so the record is read without a report. The result is the
    // record's own name pointer and not a copy: it must not be used after
    // zt_gplugin_callbackremovename has freed that name.
    auto* record = static_cast<zt_tplugincallback*>(zt_vek_argumentvoid(0));
    return record != nullptr ? record->name : nullptr;
}

int zt_gplugin_callbackgetindex()
{
    auto* record = static_cast<zt_tplugincallback*>(zt_vek_argumentvoid(0));
    // Both cases end here quietly with 0, whereas a record missing from an existing list gets its
    // negative index from the lookup.
    if (record == nullptr || ptr_tplugin.callbacks == nullptr)
        return 0;
    return zt_plugin_callbackgetindex(record);
}

// The two template arguments must agree, because the runner has to return exactly R; a mismatched
// pair does not compile.
int zt_gplugin_callbackrunintfunction() { return runbinding<int, zt_plugin_callbackrunintfunction>(__LINE__); }
float zt_gplugin_callbackrunfloatfunction() { return runbinding<float, zt_plugin_callbackrunfloatfunction>(__LINE__); }
int64_t zt_gplugin_callbackrunlongfunction()
{
    return runbinding<int64_t, zt_plugin_callbackrunlongfunction>(__LINE__);
}
void* zt_gplugin_callbackrunvoidfunction() { return runbinding<void*, zt_plugin_callbackrunvoidfunction>(__LINE__); }

void* zt_gplugin_installlibrary() { return zt_plugin_installlibrary(zt_tvekstringargument(0).text); }

int zt_gplugin_uninstalllibrary()
{
    zt_plugin_uninstalllibrary(zt_vek_argumentvoid(0));
    return 0;
}

namespace {
void registerbindings(zt_tvek* vekclass)
{
    // Scripts use the name on the left, which lacks the g of the wrapper: zt_plugin_install runs
    // zt_gplugin_install. The wrappers differ in return type, so a row must keep the type its
    // registry function delivers.
    static const zt_tvekbinding bindings[] = {
        {"zt_plugin_ginstall", zt_gplugin_ginstall},
        {"zt_plugin_install", zt_gplugin_install},
        {"zt_plugin_uninstall", zt_gplugin_uninstall},
        {"zt_plugin_callbackgetintparameter", zt_gplugin_callbackgetintparameter},
        {"zt_plugin_callbacksetintparameter", zt_gplugin_callbacksetintparameter},
        {"zt_plugin_callbackgetfloatparameter", zt_gplugin_callbackgetfloatparameter},
        {"zt_plugin_callbacksetfloatparameter", zt_gplugin_callbacksetfloatparameter},
        {"zt_plugin_callbackgetlongparameter", zt_gplugin_callbackgetlongparameter},
        {"zt_plugin_callbacksetlongparameter", zt_gplugin_callbacksetlongparameter},
        {"zt_plugin_callbackgetvoidparameter", zt_gplugin_callbackgetvoidparameter},
        {"zt_plugin_callbacksetvoidparameter", zt_gplugin_callbacksetvoidparameter},
        {"zt_plugin_callbackinsert", zt_gplugin_callbackinsert},
        {"zt_plugin_callbackdelete", zt_gplugin_callbackdelete},
        {"zt_plugin_callbackremovename", zt_gplugin_callbackremovename},
        {"zt_plugin_callbackfree", zt_gplugin_callbackfree},
        {"zt_plugin_callbackgetnbfunction", zt_gplugin_callbackgetnbfunction},
        {"zt_plugin_callbackgetindexedfunction", zt_gplugin_callbackgetindexedfunction},
        {"zt_plugin_callbackgetlastfunction", zt_gplugin_callbackgetlastfunction},
        {"zt_plugin_callbackgetnextfunction", zt_gplugin_callbackgetnextfunction},
        {"zt_plugin_callbackgetnamedfunction", zt_gplugin_callbackgetnamedfunction},
        {"zt_plugin_callbackgetname", zt_gplugin_callbackgetname},
        {"zt_plugin_callbackgetindex", zt_gplugin_callbackgetindex},
        {"zt_plugin_callbackrunintfunction", zt_gplugin_callbackrunintfunction},
        {"zt_plugin_callbackrunfloatfunction", zt_gplugin_callbackrunfloatfunction},
        {"zt_plugin_callbackrunlongfunction", zt_gplugin_callbackrunlongfunction},
        {"zt_plugin_callbackrunvoidfunction", zt_gplugin_callbackrunvoidfunction},
        {"zt_plugin_installlibrary", zt_gplugin_installlibrary},
        {"zt_plugin_uninstalllibrary", zt_gplugin_uninstalllibrary},
    };
    zt_vek_registerbindings(vekclass, bindings);
}
} // namespace

// Registers the module's bindings, runs every "zt_externplugin_ginstallcb" callback with the
// class in slot 0, then lets each library, last loaded first, register its own functions in the
// class.
int zt_plugin_ginstall(zt_tvek* vekclass)
{
    // Done first, so these bindings are already published when a plug-in's callback or library
    // gets the class.
    registerbindings(vekclass);
    zt_plugin_runginstalls(vekclass);
    return 0;
}
