#include "engine/script/zt_vek.hpp"

zt_tvekcontainer ptr_tvekcontainer;

zt_tvekcontainer* zt_vek_pluginargumentbegin()
{
    ptr_tvekcontainer.pluginargument = 1;
    return &ptr_tvekcontainer;
}

void zt_vek_pluginargumentend() { ptr_tvekcontainer.pluginargument = 0; }

int zt_vek_ispluginargument() { return ptr_tvekcontainer.pluginargument != 0 ? 1 : 0; }

void zt_vek_resetnbexecutedinstruction() { ptr_tvekcontainer.nbexecutedinstruction = 0; }

// The counter wraps at 2^32; its int view keeps the same bits.
int zt_vek_getnbexecutedinstruction() { return static_cast<int>(ptr_tvekcontainer.nbexecutedinstruction); }
