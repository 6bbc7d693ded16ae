#include "engine/files/zt_crunch.hpp"
#include "tests/support/zt_testenv.hpp"

#include <string>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

class CrunchTest : public ZtEngineTest
{
protected:
    Bytes pack3(const Bytes& input, int history = 0)
    {
        Bytes out(zt_crunch_getsize(static_cast<int>(input.size())));
        int size = static_cast<int>(input.size()) - history;
        zt_crunch_pack(input.data(), nullptr, out.data(), history, &size, 3);
        out.resize(size);
        return out;
    }
};

Bytes repeat(const std::string& piece, int times)
{
    Bytes bytes;
    for (int i = 0; i < times; i++)
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    return bytes;
}

TEST_F(CrunchTest, LzGroups)
{
    // One literal, then the byte repeated at distance 1 in one 64-byte match.
    EXPECT_EQ(pack3(Bytes(65, 'a')), (Bytes{0x00, 'a', 0xC0 | 63, 0x00}));
    // Two bytes repeated stay literals: a match of 2 needs 124 pending literals.
    EXPECT_EQ(pack3(Bytes{'a', 'b', 'a', 'b'}), (Bytes{0x03, 'a', 'b', 'a', 'b'}));
    // A 64-byte period is found at distance 64.
    Bytes period;
    for (int i = 0; i < 64; i++)
        period.push_back(static_cast<unsigned char>(i * 7));
    Bytes twice = period;
    twice.insert(twice.end(), period.begin(), period.end());
    Bytes packed = pack3(twice);
    EXPECT_EQ(packed.size(), 1u + 64 + 2);
    EXPECT_EQ(packed[65], 0xC0 | 63);
    EXPECT_EQ(packed[66], 63);
}

TEST_F(CrunchTest, RoundTrips)
{
    Bytes noise;
    uint32_t seed = 1;
    for (int i = 0; i < 70000; i++) {
        seed = seed * 1103515245u + 12345u;
        noise.push_back(static_cast<unsigned char>((seed >> 16) % 6));
    }
    for (const Bytes& input : {repeat("hello world ", 100), noise, Bytes{'z'}}) {
        Bytes packed = pack3(input);
        Bytes out(input.size());
        const unsigned char* src = packed.data();
        unsigned char* dst = out.data();
        zt_crunch_unpack(&src, &dst, static_cast<int>(out.size()), 3);
        EXPECT_EQ(out, input);
        EXPECT_EQ(src, packed.data() + packed.size());
        Bytes checked(input.size());
        EXPECT_EQ(zt_crunch_unpackcheck(packed.data(), static_cast<int>(packed.size()), checked.data(),
                                        static_cast<int>(checked.size()), 3),
                  0);
        EXPECT_EQ(checked, input);
    }
}

TEST_F(CrunchTest, HistoryIsAPresetDictionary)
{
    Bytes input = repeat("dictionary", 2);
    Bytes packed = pack3(input, 10);
    EXPECT_EQ(packed, (Bytes{0xC0 | 9, 9}));
    Bytes out = repeat("dictionary", 1);
    out.resize(20);
    const unsigned char* src = packed.data();
    unsigned char* dst = out.data() + 10;
    zt_crunch_unpack(&src, &dst, 10, 3);
    EXPECT_EQ(out, input);
}

struct BadStream
{
    const char* what;
    Bytes stream;
    int size;
};

const BadStream kBadStreams[] = {
    {"literals past the stored bytes", {0x05, 'a'}, 6},
    {"match before the destination", {0xC0, 0x00}, 1},
    {"long match before the destination", {0x00, 'a', 0x80, 0x00, 0x01}, 2},
    {"group past the unpacked size", {0x03, 'a', 'b', 'c', 'd'}, 2},
    {"stream ends early", {0x00, 'a'}, 2},
    {"empty stream", {}, 1},
};

TEST_F(CrunchTest, CheckedUnpackRefusesBadStreams)
{
    for (const BadStream& c : kBadStreams) {
        Bytes out(c.size, 0x55);
        EXPECT_EQ(zt_crunch_unpackcheck(c.stream.data(), static_cast<int>(c.stream.size()), out.data(), c.size, 3),
                  -1)
            << c.what;
        EXPECT_EQ(out, Bytes(c.size, 0)) << c.what;
    }
    Bytes out(4, 1);
    EXPECT_EQ(zt_crunch_unpackcheck("abc", 3, out.data(), 4, 0), -1);
    EXPECT_EQ(zt_crunch_unpackcheck("abcd", 4, out.data(), 4, 0), 0);
    EXPECT_EQ(zt_crunch_unpackcheck("abcd", 4, out.data(), 4, 5), -1);
}
} // namespace
