/*
 * Answers the sound driver's callbacks from one static table of channels. Apart from the enabled
 * query, each callback picks its channel by parameter 0 of the plug-in call, then reads fields,
 * overwrites them or switches the state. No callback here starts or stops a channel: a test sets
 * those states through the reference that the registering call returns.
 */
#include "tests/support/zt_soundchannels.hpp"

#include "engine/core/zt_plugin.hpp"

namespace {
zt_testchannels g_channels;

zt_testchannel* slotchannel()
{
    // A number outside 0 to 15 gives null, which the queries answer with 0 and the other callbacks
    // ignore.
    int c = zt_plugin_callbackgetintparameter(0);
    return c >= 0 && c < 16 ? &g_channels.channel[c] : nullptr;
}

int getstate(zt_tvekcontainer*, zt_tplugin*) { return slotchannel() ? slotchannel()->state : 0; }
int getvolume(zt_tvekcontainer*, zt_tplugin*) { return slotchannel() ? slotchannel()->volume : 0; }
int getpitch(zt_tvekcontainer*, zt_tplugin*) { return slotchannel() ? slotchannel()->pitch : 0; }
int getpanning(zt_tvekcontainer*, zt_tplugin*) { return slotchannel() ? slotchannel()->panning : 0; }

int update(zt_tvekcontainer*, zt_tplugin*)
{
    if (zt_testchannel* c = slotchannel()) {
        c->volume = zt_plugin_callbackgetintparameter(1);
        c->pitch = zt_plugin_callbackgetintparameter(2);
        c->panning = zt_plugin_callbackgetintparameter(3);
        if (c == &g_channels.channel[0])
            g_channels.volumes.push_back(c->volume);
    }
    return 0;
}

int pause(zt_tvekcontainer*, zt_tplugin*)
{
    // A stopped channel stays at 0, so a later resume cannot start it.
    if (zt_testchannel* c = slotchannel(); c != nullptr && c->state == 1)
        c->state = 2;
    return 0;
}

int enabled(zt_tvekcontainer*, zt_tplugin*) { return 1; }

int resume(zt_tvekcontainer*, zt_tplugin*)
{
    if (zt_testchannel* c = slotchannel(); c != nullptr && c->state == 2)
        c->state = 1;
    return 0;
}

void hook(const char* name, zt_plugin_intfunction function) { zt_plugin_callbackinsert(name, function); }
} // namespace

zt_testchannels& zt_testsoundhooks()
{
    // The same static object is reset, so a reference from an earlier call stays valid but sees
    // the cleared table.
    g_channels = zt_testchannels{};
    hook("zt_driver_issoundenabledcb", enabled);
    hook("zt_driver_soundgetstatecb", getstate);
    hook("zt_driver_soundgetvolumecb", getvolume);
    hook("zt_driver_soundgetpitchcb", getpitch);
    hook("zt_driver_soundgetpanningcb", getpanning);
    hook("zt_driver_soundupdatecb", update);
    hook("zt_driver_soundpausecb", pause);
    hook("zt_driver_soundresumecb", resume);
    return g_channels;
}
