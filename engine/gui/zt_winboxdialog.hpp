// The toolkit's standard dialogs. A host replaces each through its plug-in hook, the dialog's
// name with "cb" appended, which then runs in its place with the dialog's arguments as its
// parameters (ints and pointers, in order).
#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/files/zt_plugin.hpp"

// Runs the hook of slot when a host registered one: true, with its int result in result.
template <class... A>
bool zt_winbox_runhook(int slot, int* result, A... args)
{
    zt_tplugincallback* hook = zt_plugin_gethook(slot);
    if (hook == nullptr)
        return false;
    int index = 0;
    [[maybe_unused]] auto set = [&index](auto value) {
        if constexpr (std::is_pointer_v<decltype(value)>)
            zt_plugin_callbacksetvoidparameter(index++, const_cast<void*>(static_cast<const void*>(value)));
        else
            zt_plugin_callbacksetintparameter(index++, static_cast<int>(value));
    };
    (set(args), ...);
    *result = zt_plugin_callbackrunintfunction(hook);
    return true;
}

// The system window; the toolkit's own window comes with the other standard dialogs, so
// without a host hook nothing is shown yet.
int zt_winbox_system();
// The colour picker on four bound components (0 to 255); without a host hook the picker's
// window, which comes with the file selector, leaves them unchanged.
int zt_winbox_selectcolor(int32_t* alpha, int32_t* red, int32_t* green, int32_t* blue);
