/*
 * Keeps the state of four remotes and one board in globals, which outside code changes through the
 * references that host_pad_getremote and host_pad_getboard return. Polled reads answer from that
 * state at once, while host_pad_retrace compares it with what was last reported and runs the
 * channel's callbacks for the differences. A connected board takes channel 3 over remote 3 for the
 * probe, the core read, the battery and the callbacks, but host_pad_read still reads the remote.
 */
#include "engine/platform/wii/host/host_pad.hpp"

namespace {
host_pad_remote g_remote[HOST_PAD_REMOTES];
host_pad_board g_board;

bool valid(int channel) { return channel >= 0 && channel < HOST_PAD_REMOTES; }

// Declared ahead because host_pad_init needs it before the callback tables it clears are defined.
void resetreports();
} // namespace

void host_pad_init()
{
    for (auto& remote : g_remote)
        remote = host_pad_remote{};
    g_remote[0].connected = true;
    for (auto& remote : g_remote) {
        remote.pointeron = true;
        remote.battery = 4;
    }
    g_board = host_pad_board{};
    g_board.battery = 4;
    // Must follow the state set above: it records that state as already reported, so remote 0
    // being connected from the start triggers no callback at the first retrace.
    resetreports();
}

// A channel out of range gives remote 0, so writing through the reference then changes remote 0.
host_pad_remote& host_pad_getremote(int channel) { return g_remote[valid(channel) ? channel : 0]; }
host_pad_board& host_pad_getboard() { return g_board; }

int host_pad_read(int channel, host_pad_status* samples, int max)
{
    if (!valid(channel) || max < 1 || samples == nullptr)
        return 0;
    host_pad_remote& r = g_remote[channel];
    if (!r.connected)
        return 0;
    host_pad_status s{};
    s.hold = r.hold;
    // Edges are against the previous read: with 0x0800 then 0x0900 held, trigger is 0x0100 and
    // release 0. A press and release that both fall between two reads leave no trace.
    s.trigger = r.hold & ~r.lastread;
    s.release = r.lastread & ~r.hold;
    r.lastread = r.hold;
    for (int i = 0; i < 3; i++) {
        s.acc[i] = r.acc[i];
        s.nacc[i] = r.nunchuk ? r.nacc[i] : 0.0f;
    }
    s.pos[0] = r.pos[0];
    s.pos[1] = r.pos[1];
    s.stick[0] = r.nunchuk ? r.stick[0] : 0.0f;
    s.stick[1] = r.nunchuk ? r.stick[1] : 0.0f;
    s.devtype = static_cast<uint8_t>(r.nunchuk ? HOST_PAD_NUNCHUK : HOST_PAD_CORE);
    s.dpdvalid = r.pointeron ? 1 : 0;
    samples[0] = s;
    return 1;
}

int host_pad_probe(int channel, uint32_t* type)
{
    uint32_t t = HOST_PAD_CORE;
    int error = HOST_PAD_NOCONTROLLER;
    if (channel == 3 && g_board.connected) {
        t = HOST_PAD_BOARD;
        error = 0;
    } else if (valid(channel) && g_remote[channel].connected) {
        t = g_remote[channel].nunchuk ? HOST_PAD_NUNCHUK : HOST_PAD_CORE;
        error = g_remote[channel].error;
    }
    if (type)
        *type = t;
    return error;
}

void host_pad_disconnect(int channel)
{
    if (valid(channel))
        g_remote[channel].connected = false;
}

void host_pad_controlmotor(int channel, bool on)
{
    if (valid(channel))
        g_remote[channel].motor = on;
}

void host_pad_setpointer(int channel, bool on)
{
    if (valid(channel))
        g_remote[channel].pointeron = on;
}

int host_pad_boardread(double weight[4])
{
    if (!g_board.connected)
        return 1;
    // The weights are written only when the board is connected; a load of 20.5 with a zero point
    // of 0.5 gives 20.
    for (int i = 0; i < 4; i++)
        weight[i] = static_cast<double>(g_board.weight[i]) - static_cast<double>(g_board.zero[i]);
    return 0;
}

void host_pad_boardsetzero(const double zero[4])
{
    for (int i = 0; i < 4; i++)
        g_board.zero[i] = static_cast<float>(zero[i]);
}

// Core library reads, connection and extension callbacks, battery levels.
namespace {
// What the callbacks of a channel were last told: connected or not, and the device type.
struct report
{
    bool connected;
    uint32_t type;
};
report g_reported[HOST_PAD_REMOTES];
host_pad_connectcallback g_connect[HOST_PAD_REMOTES];
host_pad_extensioncallback g_extension[HOST_PAD_REMOTES];

report current(int channel)
{
    uint32_t type = HOST_PAD_CORE;
    host_pad_probe(channel, &type);
    // Connection comes from the flags, not the probe's result, so a forced error is not reported
    // as a loss. The channel must be in range, as it indexes unchecked.
    return report{(channel == 3 && g_board.connected) || g_remote[channel].connected, type};
}

void resetreports()
{
    for (int channel = 0; channel < HOST_PAD_REMOTES; channel++) {
        g_reported[channel] = current(channel);
        g_connect[channel] = nullptr;
        g_extension[channel] = nullptr;
    }
}

// The callbacks are read at each call, so a connect callback may register the extension
// callback that the same change reports to next.
void reportchange(int channel, report was, report now)
{
    if (was.connected != now.connected && g_connect[channel])
        g_connect[channel](channel, now.connected ? 0 : HOST_PAD_NOCONTROLLER);
    // A new connection reports its type only if it isn't the bare remote. A board replacing a
    // connected remote 3 keeps the channel connected, so only the extension callback runs, with
    // HOST_PAD_BOARD.
    bool extension = now.connected && (was.connected ? was.type != now.type : now.type != HOST_PAD_CORE);
    if (extension && g_extension[channel])
        g_extension[channel](channel, static_cast<int>(now.type));
}
} // namespace

void host_pad_coreread(int channel, host_pad_corestatus* status)
{
    status->err = static_cast<int8_t>(host_pad_probe(channel, nullptr));
    // Remote 3's buttons read as 0 while the board holds its channel.
    bool remote = valid(channel) && !(channel == 3 && g_board.connected) && g_remote[channel].connected;
    status->button = remote ? g_remote[channel].hold : 0;
}

void host_pad_setconnectcallback(int channel, host_pad_connectcallback callback)
{
    if (valid(channel))
        g_connect[channel] = callback;
}

void host_pad_setextensioncallback(int channel, host_pad_extensioncallback callback)
{
    if (valid(channel))
        g_extension[channel] = callback;
}

int host_pad_getbattery(int channel)
{
    if (channel == 3 && g_board.connected)
        return g_board.battery;
    return valid(channel) ? g_remote[channel].battery : 0;
}

// Every change is taken as seen before any callback runs, so what a callback changes is
// reported at the next retrace.
void host_pad_retrace()
{
    report was[HOST_PAD_REMOTES];
    report now[HOST_PAD_REMOTES];
    for (int channel = 0; channel < HOST_PAD_REMOTES; channel++) {
        was[channel] = g_reported[channel];
        // Only the two end states are compared, so a change undone before the next retrace goes
        // unreported.
        now[channel] = g_reported[channel] = current(channel);
    }
    for (int channel = 0; channel < HOST_PAD_REMOTES; channel++)
        reportchange(channel, was[channel], now[channel]);
}
