// Writes the seed corpora of the save container and network fuzz targets into the folder given
// (fuzz/corpus): valid containers of every method, as the platform hands them back after a
// save, and network call programs whose peer sends well-formed values, strings and blocks.
// Run once; its output is checked in.
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/zt_driver.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
using bytes = std::vector<unsigned char>;

bytes g_container;

int savehook(zt_tvekcontainer*, zt_tplugin*)
{
    const auto* container = static_cast<const unsigned char*>(zt_plugin_callbackgetvoidparameter(1));
    g_container.assign(container, container + zt_plugin_callbackgetintparameter(2));
    return 1;
}

void write(const std::filesystem::path& file, const bytes& content)
{
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

// Bytes like a save's: runs of zeros between small counters and names.
bytes savebytes(int size)
{
    bytes data(static_cast<size_t>(size));
    for (size_t i = 0; i < data.size(); i++)
        data[i] = static_cast<unsigned char>(i % 97 < 12 ? 'a' + i % 26 : (i % 13 == 0 ? i / 13 : 0));
    return data;
}

void containers(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    for (int size : {64, 7692})
        for (int method = 0; method <= ZT_CRUNCH_MAXMETHOD; method++) {
            const bytes data = savebytes(size);
            zt_driver_memorycardsave("seed", data.data(), size, method);
            write(folder / ("save" + std::to_string(size) + "-method" + std::to_string(method)), g_container);
        }
}

void putword(bytes& b, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        b.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// One call: operation (with its wait flag), size and unpacked size bytes.
struct call
{
    int op;
    int size;
    int unpacked;
};

// A program of calls followed by the peer's bytes.
bytes program(const std::vector<call>& calls, const bytes& peer)
{
    bytes b{static_cast<unsigned char>(calls.size() - 1)};
    for (const call& c : calls)
        b.insert(b.end(), {static_cast<unsigned char>(c.op), static_cast<unsigned char>(c.size - 1),
                           static_cast<unsigned char>(c.unpacked / 4 - 1)});
    b.insert(b.end(), peer.begin(), peer.end());
    return b;
}

void network(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    constexpr int kWait = 0x80;
    bytes values = {0xFF, 0x80, 0xFE, 0xFF, 0x34, 0x12};
    putword(values, 258);
    putword(values, 0x3FC00000);
    putword(values, 0xFFFFFFFB);
    putword(values, 0x80000000);
    std::vector<call> typed;
    for (int op = 0; op < 8; op++)
        typed.push_back({op | kWait, 1, 4});
    write(folder / "values", program(typed, values));

    bytes strings;
    putword(strings, 4);
    strings.insert(strings.end(), {'a', 'b', 'c', 0});
    putword(strings, 512);
    strings.insert(strings.end(), 512, 'x');
    putword(strings, 513);
    write(folder / "strings", program({{8 | kWait, 1, 4}, {8, 1, 4}, {8 | kWait, 1, 4}}, strings));

    const bytes data = savebytes(200);
    for (int method = 0; method <= ZT_CRUNCH_MAXMETHOD; method++) {
        bytes packed(static_cast<size_t>(zt_crunch_getsize(200)));
        int n = 200;
        zt_crunch_pack(data.data(), nullptr, packed.data(), 0, &n, method);
        packed.resize(static_cast<size_t>(n));
        if (n > 256)
            continue;
        write(folder / ("block-method" + std::to_string(method)),
              program({{(10 + method) | kWait | 0x10, n, 200}, {9, 4, 4}}, packed));
    }
}

void quiet(int, const char*) {}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: platformseeds CORPUSFOLDER\n");
        return 1;
    }
    host_os_setsink(quiet);
    zt_lowmem_init(1048576);
    zt_sys_install();
    zt_plugin_install();
    zt_plugin_callbackinsert("zt_driver_memorycardsavecb", savehook);
    const std::filesystem::path corpus = argv[1];
    containers(corpus / "zt_driver_memorycardload_fuzz");
    // The same containers as the console's internal memory holds them.
    containers(corpus / "lqd2_wii_memorycardload_fuzz");
    network(corpus / "zt_network_fuzz");
    return 0;
}
