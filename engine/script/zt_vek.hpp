// Vek virtual machine: the global runtime state shared by every script run. For now the state
// holds the executed-instruction counter and the plugin-argument flag, which switches the
// native argument accessors from the operands of a script call to the plug-in parameter slots.
#pragma once
#include <cstdint>

struct zt_tvekcontainer
{
    uint32_t nbexecutedinstruction;  // instructions executed since the last reset, wraps at 2^32
    int8_t pluginargument;           // non-zero while arguments travel through the plug-in slots
};

extern zt_tvekcontainer ptr_tvekcontainer;

// Plugin-argument mode is a plain switch without nesting: begin sets it, end clears it.
// Begin hands back the runtime state, which the plug-in runners pass to their callbacks.
zt_tvekcontainer* zt_vek_pluginargumentbegin();
void zt_vek_pluginargumentend();
int zt_vek_ispluginargument();

void zt_vek_resetnbexecutedinstruction();
int zt_vek_getnbexecutedinstruction();
