#include "engine/bind/zt_driverbind.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_crunch.hpp"
#include "tests/support/zt_bindtest.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {
using bytes = std::vector<unsigned char>;

// The platform side as a host would supply it: containers kept in memory under their names.
// A forced load result replaces the platform's answer while the stored bytes are still handed
// back, as a faulty platform might.
struct memoryplatform
{
    std::map<std::string, bytes> saves;
    bool forced = false;
    int forcedresult = 0;
};
memoryplatform g_platform;

int savehook(zt_tvekcontainer*, zt_tplugin*)
{
    const auto* name = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0));
    const auto* data = static_cast<const unsigned char*>(zt_plugin_callbackgetvoidparameter(1));
    g_platform.saves[name] = bytes(data, data + zt_plugin_callbackgetintparameter(2));
    return 1;
}

int loadhook(zt_tvekcontainer*, zt_tplugin*)
{
    const auto* name = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0));
    auto found = g_platform.saves.find(name);
    int result = found != g_platform.saves.end() ? 1 : 0;
    if (result == 1 && !found->second.empty()) {
        const int size = static_cast<int>(found->second.size());
        void* raw = zt_mem_allocdebug(static_cast<unsigned int>(size), "zt_driver_memorycard_test.cpp", __LINE__);
        std::copy(found->second.begin(), found->second.end(), static_cast<unsigned char*>(raw));
        zt_plugin_callbacksetvoidparameter(1, raw);
        zt_plugin_callbacksetintparameter(2, size);
    }
    return g_platform.forced ? g_platform.forcedresult : result;
}

uint32_t word(const bytes& b, int offset)
{
    return b[offset] | b[offset + 1] << 8 | b[offset + 2] << 16 | static_cast<uint32_t>(b[offset + 3]) << 24;
}

void setword(bytes& b, int offset, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        b[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

// The published CRC-32 table's register step, bit by bit: register from 0, no final inversion.
uint32_t referencecrc(const unsigned char* p, size_t n)
{
    uint32_t crc = 0;
    for (size_t i = 0; i < n; i++) {
        crc ^= p[i];
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0u);
    }
    return crc;
}

// The checksum word made right again after an edit of the header or the packed bytes.
void reseal(bytes& container) { setword(container, 4, referencecrc(container.data() + 8, container.size() - 8)); }

bytes profiles(int size)
{
    bytes data(static_cast<size_t>(size));
    for (size_t i = 0; i < data.size(); i++)
        data[i] = static_cast<unsigned char>((i * 31) % 7 == 0 ? i : 0);
    return data;
}

class MemoryCardTest : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        g_platform = memoryplatform{};
        zt_plugin_callbackinsert("zt_driver_memorycardsavecb", savehook);
        zt_plugin_callbackinsert("zt_driver_memorycardloadcb", loadhook);
        blocks = zt_lowmem_getnbusedblock();
    }
    // Loads name, expecting result; the loaded bytes, the out values checked for the failures.
    bytes load(const char* name, int result)
    {
        void* data = reinterpret_cast<void*>(1);
        int size = -1;
        EXPECT_EQ(zt_driver_memorycardload(name, &data, &size), result) << name;
        bytes loaded;
        if (result != 1) {
            EXPECT_EQ(data, nullptr);
            EXPECT_EQ(size, 0);
        } else if (data != nullptr) {
            loaded.assign(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
            zt_mem_deallocdebug(data, "zt_driver_memorycard_test.cpp", __LINE__);
        }
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << name;
        return loaded;
    }
    int blocks = 0;
};

TEST_F(MemoryCardTest, ThreeProfilesMakeA7712ByteContainer)
{
    const bytes data = profiles(7692);
    EXPECT_EQ(zt_driver_memorycardsave("QURN", data.data(), 7692, 0), 1);
    const bytes& container = g_platform.saves["QURN"];
    ASSERT_EQ(container.size(), 7712u);
    EXPECT_EQ(std::string(container.begin(), container.begin() + 4), "SAVE");
    EXPECT_EQ(word(container, 8), 7692u);
    EXPECT_EQ(word(container, 12), 0u);
    EXPECT_EQ(word(container, 16), 7692u);
    EXPECT_EQ(word(container, 4), referencecrc(container.data() + 8, 7704));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), container.begin() + 20));
    EXPECT_EQ(load("QURN", 1), data);
}

// Out-of-range methods are stored clamped; every method gives back exactly what was saved.
TEST_F(MemoryCardTest, EveryMethodGivesBackWhatWasSaved)
{
    const bytes data = profiles(5000);
    for (int method : {-3, 0, 1, 2, 3, 4, 5, 9}) {
        const std::string name = "m" + std::to_string(method);
        EXPECT_EQ(zt_driver_memorycardsave(name.c_str(), data.data(), 5000, method), 1);
        EXPECT_EQ(word(g_platform.saves[name], 12), static_cast<uint32_t>(std::clamp(method, 0, 5))) << method;
        EXPECT_EQ(load(name.c_str(), 1), data) << method;
    }
    EXPECT_EQ(load("never", 0), bytes());
}

// Each damage is found before anything is unpacked or allocated past the container; nothing
// stays allocated and the caller's pointers hold null and 0.
TEST_F(MemoryCardTest, DamagedContainersFailCleanly)
{
    const bytes data = profiles(3000);
    zt_driver_memorycardsave("good3", data.data(), 3000, 3);
    zt_driver_memorycardsave("good0", data.data(), 3000, 0);
    const bytes packed3 = g_platform.saves["good3"];
    const bytes plain = g_platform.saves["good0"];
    struct row
    {
        const char* name;
        const bytes& from;
        std::function<void(bytes&)> damage;
        int result;
    };
    const row rows[] = {
        {"checksum", packed3, [](bytes& b) { b[4] ^= 1; }, -2},
        {"packed byte", packed3, [](bytes& b) { b[40] ^= 0x10; }, -2},
        {"magic", packed3, [](bytes& b) { b[3] = 'F'; }, 0},
        {"header only", packed3, [](bytes& b) { b.resize(20); }, -2},
        {"short", packed3, [](bytes& b) { b.resize(12); }, -2},
        {"packed size past the end", packed3, [](bytes& b) { setword(b, 16, word(b, 16) + 1); }, -2},
        {"packed size 0", packed3, [](bytes& b) { setword(b, 16, 0), reseal(b); }, -2},
        {"method 6", packed3, [](bytes& b) { setword(b, 12, 6), reseal(b); }, -2},
        {"method -1", packed3, [](bytes& b) { setword(b, 12, 0xFFFFFFFFu), reseal(b); }, -2},
        {"one byte more", packed3, [](bytes& b) { setword(b, 8, 3001), reseal(b); }, -2},
        {"one byte less", packed3, [](bytes& b) { setword(b, 8, 2999), reseal(b); }, -2},
        {"unpacked 0", packed3, [](bytes& b) { setword(b, 8, 0), reseal(b); }, -2},
        {"unpacked negative", packed3, [](bytes& b) { setword(b, 8, 0xFFFFFFF0u), reseal(b); }, -2},
        {"unpacked beyond any packing", packed3, [](bytes& b) { setword(b, 8, 0x7FFFFFFF), reseal(b); }, -2},
        {"stream cut", packed3,
         [](bytes& b) {
             b.pop_back();
             setword(b, 16, word(b, 16) - 1);
             reseal(b);
         },
         -2},
        {"plain bytes short of the size", plain, [](bytes& b) { setword(b, 8, 3001), reseal(b); }, -2},
    };
    for (const row& r : rows) {
        bytes container = r.from;
        r.damage(container);
        g_platform.saves[r.name] = container;
        load(r.name, r.result);
    }
}

// A container whose unpacked size the heaps cannot hold is damaged for this machine: refused
// before the allocation that would end in the fatal report.
TEST_F(MemoryCardTest, UnpackedSizesTheHeapsCannotHoldAreRefused)
{
    const bytes data = profiles(3000);
    zt_driver_memorycardsave("good3", data.data(), 3000, 3);
    bytes container = g_platform.saves["good3"];
    setword(container, 8, word(container, 16) * ZT_CRUNCH_MAXRATIO);
    reseal(container);
    g_platform.saves["large"] = container;
    zt_testfullheaps full(32768, 16384);
    blocks = zt_lowmem_getnbusedblock();
    load("large", -2);
}

// The platform's answer is looked at before the bytes: an error is an error and "nothing
// saved" is nothing, whatever was handed back, which is freed all the same.
TEST_F(MemoryCardTest, ThePlatformsAnswerComesFirst)
{
    const bytes data = profiles(100);
    zt_driver_memorycardsave("QURN", data.data(), 100, 0);
    g_platform.saves["empty"] = bytes();
    g_platform.forced = true;
    g_platform.forcedresult = -1;
    load("QURN", -1);
    load("missing", -1);
    g_platform.forcedresult = 0;
    load("QURN", 0);
    g_platform.forcedresult = 1;
    load("empty", 0);
    load("missing", 0);
}

TEST_F(MemoryCardTest, BindingsWriteTheBlockIntoTheirArguments)
{
    zt_driver_ginstall(nullptr);
    const bytes data = profiles(64);
    args("QURN", data.data(), 64, 2);
    EXPECT_EQ(runint("zt_driver_memorycardsave"), 1);
    args("QURN", nullptr, 0);
    EXPECT_EQ(runint("zt_driver_memorycardload"), 1);
    auto* block = static_cast<unsigned char*>(zt_plugin_callbackgetvoidparameter(1));
    ASSERT_EQ(zt_plugin_callbackgetintparameter(2), 64);
    EXPECT_EQ(bytes(block, block + 64), data);
    zt_mem_deallocdebug(block, "zt_driver_memorycard_test.cpp", __LINE__);

    reported("zt_driver.cpp");
    args("other", nullptr, 64, 0);
    EXPECT_EQ(runint("zt_driver_memorycardsave"), 0);
    EXPECT_TRUE(reported("zt_driver.cpp"));
    EXPECT_EQ(g_platform.saves.count("other"), 0u);
}
} // namespace
