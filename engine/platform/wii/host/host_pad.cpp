#include "engine/platform/wii/host/host_pad.hpp"

namespace {
host_pad_remote g_remote[HOST_PAD_REMOTES];
host_pad_board g_board;

bool valid(int channel) { return channel >= 0 && channel < HOST_PAD_REMOTES; }
} // namespace

void host_pad_init()
{
    for (auto& remote : g_remote)
        remote = host_pad_remote{};
    g_remote[0].connected = true;
    for (auto& remote : g_remote)
        remote.pointeron = true;
    g_board = host_pad_board{};
    g_board.battery = 4;
}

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
    for (int i = 0; i < 4; i++)
        weight[i] = static_cast<double>(g_board.weight[i]) - static_cast<double>(g_board.zero[i]);
    return 0;
}

void host_pad_boardsetzero(const double zero[4])
{
    for (int i = 0; i < 4; i++)
        g_board.zero[i] = static_cast<float>(zero[i]);
}
