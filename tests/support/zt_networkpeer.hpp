// An in-memory peer behind the platform's network hooks, for tests and fuzz targets (the host
// has no network transport). Its one connection is the peer record itself: it serves scripted
// inbound bytes and records what is sent. A read of n bytes is done once n bytes are left;
// when fewer are left the peer has nothing more to send and closes the connection. A stall
// count answers that many transfers "not yet" first, and every platform sleep is recorded.
// Header only, so that fuzz targets, which link the engine alone, can use it too.
#pragma once
#include "engine/core/zt_plugin.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

struct zt_networkpeer
{
    std::vector<unsigned char> inbound;
    size_t position = 0;
    std::vector<unsigned char> sent;
    bool open = true;
    int stalls = 0;
    std::vector<int> sleeps;
};

inline zt_networkpeer*& zt_networkpeer_current()
{
    static zt_networkpeer* peer = nullptr;
    return peer;
}

// The peer when the connection in slot 0 is its own and still open and no stall is due.
inline zt_networkpeer* zt_networkpeer_serving()
{
    zt_networkpeer* peer = zt_networkpeer_current();
    if (peer == nullptr || zt_plugin_callbackgetvoidparameter(0) != peer || !peer->open)
        return nullptr;
    if (peer->stalls > 0) {
        peer->stalls--;
        return nullptr;
    }
    return peer;
}

inline int zt_networkpeer_read(zt_tvekcontainer*, zt_tplugin*)
{
    zt_networkpeer* peer = zt_networkpeer_serving();
    auto* buffer = static_cast<unsigned char*>(zt_plugin_callbackgetvoidparameter(1));
    const int n = zt_plugin_callbackgetintparameter(2);
    if (peer == nullptr || n < 0)
        return 0;
    if (peer->inbound.size() - peer->position < static_cast<size_t>(n)) {
        peer->open = false;
        return 0;
    }
    std::copy_n(peer->inbound.begin() + static_cast<std::ptrdiff_t>(peer->position), n, buffer);
    peer->position += static_cast<size_t>(n);
    return n;
}

inline int zt_networkpeer_write(zt_tvekcontainer*, zt_tplugin*)
{
    zt_networkpeer* peer = zt_networkpeer_serving();
    const auto* buffer = static_cast<const unsigned char*>(zt_plugin_callbackgetvoidparameter(1));
    const int n = zt_plugin_callbackgetintparameter(2);
    if (peer == nullptr || n < 0)
        return 0;
    peer->sent.insert(peer->sent.end(), buffer, buffer + n);
    return n;
}

inline int zt_networkpeer_getstatus(zt_tvekcontainer*, zt_tplugin*)
{
    zt_networkpeer* peer = zt_networkpeer_current();
    return peer != nullptr && zt_plugin_callbackgetvoidparameter(0) == peer && peer->open ? 1 : 0;
}

inline int zt_networkpeer_disconnect(zt_tvekcontainer*, zt_tplugin*)
{
    if (zt_networkpeer_getstatus(nullptr, nullptr) != 0)
        zt_networkpeer_current()->open = false;
    return 0;
}

inline void* zt_networkpeer_connect(zt_tvekcontainer*, zt_tplugin*) { return zt_networkpeer_current(); }
inline int zt_networkpeer_isenabled(zt_tvekcontainer*, zt_tplugin*) { return 1; }

inline int zt_networkpeer_sleep(zt_tvekcontainer*, zt_tplugin*)
{
    if (zt_networkpeer* peer = zt_networkpeer_current())
        peer->sleeps.push_back(zt_plugin_callbackgetintparameter(0));
    return 0;
}

// Registers the hooks with peer behind them.
inline void zt_networkpeer_install(zt_networkpeer* peer)
{
    zt_networkpeer_current() = peer;
    zt_plugin_callbackinsert("zt_driver_networkisenabledcb", zt_networkpeer_isenabled);
    zt_plugin_callbackinsert("zt_driver_networkclientconnectcb", zt_networkpeer_connect);
    zt_plugin_callbackinsert("zt_driver_networkdisconnectcb", zt_networkpeer_disconnect);
    zt_plugin_callbackinsert("zt_driver_networkreadcb", zt_networkpeer_read);
    zt_plugin_callbackinsert("zt_driver_networkwritecb", zt_networkpeer_write);
    zt_plugin_callbackinsert("zt_driver_networkgetstatuscb", zt_networkpeer_getstatus);
    zt_plugin_callbackinsert("zt_driver_sleepcb", zt_networkpeer_sleep);
}
