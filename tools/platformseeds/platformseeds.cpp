// Writes the seed corpora of the save container, network and polygon fuzz targets into the
// folder given (fuzz/corpus): valid containers of every method, as the platform hands them back
// after a save, network call programs whose peer sends well-formed values, strings and blocks,
// and drawing programs of screen, world, free and back-end faces.
// Run once; its output is checked in.
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tools/common/toolargs.hpp"
#include "tools/common/toolsave.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
using bytes = std::vector<unsigned char>;

const ttool kTool = {"platformseeds",
                     "usage: platformseeds <corpus folder>",
                     "Writes the seed corpora of the save container, network and polygon fuzz targets into the\n"
                     "corpus folder (fuzz/corpus).",
                     "",
                     1,
                     1};

bytes g_container;

int savehook(zt_tvekcontainer*, zt_tplugin*)
{
    const auto* container = static_cast<const unsigned char*>(zt_plugin_callbackgetvoidparameter(1));
    g_container.assign(container, container + zt_plugin_callbackgetintparameter(2));
    return 1;
}

void write(const std::filesystem::path& file, const bytes& content)
{
    tools_writefile(file, content.data(), content.size());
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
    tools_outputfolder(folder);
    for (int size : {64, 7692})
        for (int method = 0; method <= ZT_CRUNCH_MAXMETHOD; method++) {
            const bytes data = savebytes(size);
            const std::filesystem::path file =
                folder / ("save" + std::to_string(size) + "-method" + std::to_string(method));
            tools_checkwrite(file.string(), zt_driver_memorycardsave("seed", data.data(), size, method) == 1);
            write(file, g_container);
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
    tools_outputfolder(folder);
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

// Command programs of the polygon target: opcode bytes, int operands as bytes, floats as four
// little-endian bytes.
struct commands
{
    bytes b;
    commands& op(int value)
    {
        b.push_back(static_cast<unsigned char>(value));
        return *this;
    }
    commands& f(float value)
    {
        uint32_t word;
        std::memcpy(&word, &value, sizeof(word));
        putword(b, word);
        return *this;
    }
};

void polygons(const std::filesystem::path& folder)
{
    tools_outputfolder(folder);
    // Shader slot 0 flat translucent, then a screen quad at depth 10.
    commands screen;
    screen.op(0).op(0).op(-1).op(100).op(90).op(80).op(70).op(3).op(1).op(0);
    const float quad[4][2] = {{0, 0}, {0, 120}, {120, 120}, {120, 0}};
    for (const auto& c : quad)
        screen.op(2).f(c[0]).f(c[1]).f(10).f(255).f(200).f(100);
    screen.op(4);
    write(folder / "screenquad", screen.b);
    // Material 0 mapped gouraud, a camera, a one-sided world triangle with texture channels.
    commands world;
    world.op(0).op(0).op(0).op(127).op(127).op(127).op(127).op(19);
    world.op(10).f(1).f(0).f(0).f(0).f(1).f(0).f(0).f(0).f(1).f(0).f(0).f(-20);
    world.op(1).op(1);
    const float triangle[3][3] = {{-5, -5, 0}, {0, 5, 0}, {5, -5, 0}};
    for (const auto& c : triangle)
        world.op(2).f(c[0]).f(c[1]).f(c[2]).f(255).f(255).f(255).op(3).f(c[0] * 20).f(c[1] * 20);
    world.op(4);
    write(folder / "worldtriangle", world.b);
    // A free face of two channels in the screen frame, rendered twice, then a reset.
    commands face;
    face.op(9);
    const float corners[3][2] = {{10, 10}, {200, 40}, {60, 230}};
    for (const auto& c : corners) {
        face.op(5);
        for (int k = 0; k < 8; k++)
            face.f(c[k % 2] / 2);
        face.f(c[0]).f(c[1]).f(20).op(0).f(255).f(128).f(0);
    }
    // Per channel: material, alpha, red, green, blue and mode rows of four.
    const int rows[6][4] = {{0, -1, 0, 0},  {127, 64, 0, 0}, {127, 127, 0, 0},
                            {127, 0, 0, 0}, {0, 127, 0, 0},  {12, 5, 0, 0}};
    for (int pass = 0; pass < 2; pass++) {
        face.op(7).op(2);
        for (const auto& row : rows)
            for (int value : row)
                face.op(value);
    }
    face.op(9);
    write(folder / "freeface", face.b);
    // A textured triangle straight into the back end, one corner far outside the screen.
    commands direct;
    direct.op(11).op(1).op(127).op(12).op(3);
    const float points[3][3] = {{5, 5, 0.5f}, {500, 20, 0.25f}, {20, 40, 1}};
    for (const auto& p : points)
        direct.f(p[0]).f(p[1]).f(p[2]).f(200).f(200).f(200).f(p[0] * 65536 * p[2]).f(p[1] * 65536 * p[2]);
    write(folder / "backend", direct.b);
}

void quiet(int, const char*) {}

int run(const std::vector<std::string>& args)
{
    const std::filesystem::path corpus = tools_outputfolder(args[0]);
    host_os_setsink(quiet);
    zt_quindral_connect();
    zt_lowmem_init(1048576);
    zt_sys_install();
    zt_plugin_install();
    zt_plugin_callbackinsert("zt_driver_memorycardsavecb", savehook);
    containers(corpus / "zt_driver_memorycardload_fuzz");
    // The same containers as the console's internal memory holds them.
    containers(corpus / "lqd2_wii_memorycardload_fuzz");
    network(corpus / "zt_network_fuzz");
    polygons(corpus / "zt_render_polygon_fuzz");
    return 0;
}
} // namespace

int main(int argc, char** argv) { return tools_main(kTool, argc, argv, run); }
