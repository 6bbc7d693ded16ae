// Network reads from a hostile peer: the script network functions read values, strings, raw
// bytes and packed blocks from an in-memory peer that sends the fuzz input. Every out buffer is
// exactly as large as the call allows, a string always ends inside its 512 bytes, results are
// the documented ones and every block taken is given back.
//
// Input: byte 0 gives the number of calls (1 to 16), then three bytes a call (operation, size,
// unpacked size), then the peer's bytes. Operation bits 0-3 choose the read (0 to 8: int8,
// uint8, int16, uint16, int, float, long, void, string; 9: raw read; 10 to 15: data block with
// method 0 to 5), bits 4-5 the transfers the peer answers "not yet" first, bit 7 the wait flag.
#include "engine/platform/zt_network.hpp"
#include "fuzz/zt_fuzzplatform.hpp"
#include "tests/support/zt_networkpeer.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {
const char* const kReads[] = {
    "zt_network_readint8", "zt_network_readuint8", "zt_network_readint16", "zt_network_readuint16",
    "zt_network_readint",  "zt_network_readfloat", "zt_network_readlong",  "zt_network_readvoid",
};
constexpr int kValueBytes[] = {1, 1, 2, 2, 4, 4, 4, 4};
constexpr int kStringOp = 8;
constexpr int kRawOp = 9;
constexpr int kFirstDataOp = 10;
constexpr int kStringBytes = 512;

zt_networkpeer g_peer;

void hooks()
{
    zt_network_ginstall(nullptr);
    zt_networkpeer_install(&g_peer);
}

int run(const char* name) { return zt_plugin_callbackrunintfunction(zt_plugin_callbackgetnamedfunction(name)); }

void readvalue(int op, int wait)
{
    zt_plugin_callbacksetvoidparameter(0, &g_peer);
    zt_plugin_callbacksetintparameter(1, 0);
    zt_plugin_callbacksetintparameter(2, wait);
    const int result = run(kReads[op]);
    zt_fuzzmemory_check(result == 0 || result == kValueBytes[op]);
}

void readstring(int wait)
{
    std::vector<char> text(kStringBytes, 'Q');
    zt_plugin_callbacksetvoidparameter(0, &g_peer);
    zt_plugin_callbacksetvoidparameter(1, text.data());
    zt_plugin_callbacksetintparameter(2, wait);
    const int result = run("zt_network_readstring");
    const void* end = std::memchr(text.data(), 0, text.size());
    zt_fuzzmemory_check(end != nullptr);
    zt_fuzzmemory_check(result == 0 ? text[0] == 0 : result > 4 && result <= 4 + kStringBytes);
}

void readraw(int size, int wait)
{
    std::vector<unsigned char> buffer(static_cast<size_t>(size));
    zt_plugin_callbacksetvoidparameter(0, &g_peer);
    zt_plugin_callbacksetvoidparameter(1, buffer.data());
    zt_plugin_callbacksetintparameter(2, size);
    zt_plugin_callbacksetintparameter(3, wait);
    const int result = run("zt_network_read");
    zt_fuzzmemory_check(result == 0 || result == size);
}

void readdata(int method, int size, int unpacked, int wait)
{
    std::vector<unsigned char> buffer(static_cast<size_t>(method == 0 ? size : unpacked));
    const int result = zt_network_readdata(&g_peer, size, unpacked, buffer.data(), method, wait);
    zt_fuzzmemory_check(result == 0 || result == size);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zt_fuzzplatform_install(hooks);
    if (size < 1 || size > 65536)
        return 0;
    const int calls = data[0] % 16 + 1;
    const size_t program = 1 + 3 * static_cast<size_t>(calls);
    if (size < program)
        return 0;
    g_peer = zt_networkpeer{};
    g_peer.inbound.assign(data + program, data + size);
    const int blocks = zt_lowmem_getnbusedblock();
    for (int i = 0; i < calls && g_peer.open; i++) {
        const uint8_t op = data[1 + 3 * i];
        const int length = data[2 + 3 * i] + 1;
        const int unpacked = (data[3 + 3 * i] + 1) * 4;
        const int read = op & 15;
        const int wait = op >> 7;
        g_peer.stalls = (op >> 4) & 3;
        if (read < kStringOp)
            readvalue(read, wait);
        else if (read == kStringOp)
            readstring(wait);
        else if (read == kRawOp)
            readraw(length, wait);
        else
            readdata(read - kFirstDataOp, length, unpacked, wait);
    }
    zt_fuzzmemory_check(zt_lowmem_getnbusedblock() == blocks);
    zt_fuzzmemory_check(g_peer.position <= g_peer.inbound.size());
    return 0;
}
