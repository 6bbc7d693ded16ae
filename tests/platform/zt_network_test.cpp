/*
 * Drives the engine's network functions against an in-memory peer, mostly through the names
 * published to scripts, and checks results, out values and the exact bytes on the wire. A test
 * loads the arguments with args, calls a function by name with runint or runvoid, then reads out
 * values from the callback parameters and the traffic from the peer's sent, inbound, position and
 * sleeps. The bindings must be published before a call by name, which connect does while also
 * putting the peer behind the hooks. Tests that need a clean exchange assign a fresh peer over the
 * old one, so the connection handle, which is the peer's address, stays valid.
 */
#include "engine/core/zt_lowmem.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/platform/zt_network.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_networkpeer.hpp"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {
using bytes = std::vector<unsigned char>;

// gtest builds a new fixture, and so a new peer, for each test, but zt_networkpeer_current()
// outlives the fixture and has to be cleared by hand.
class NetworkTest : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_networkpeer_current() = nullptr;
    }
    void TearDown() override
    {
        // The peer dies with the fixture, so the shared pointer is dropped here, before the base
        // class tears down, and cannot dangle into the next test.
        zt_networkpeer_current() = nullptr;
        ZtBindTest::TearDown();
    }
    // The bindings published, the peer behind the platform's network hooks.
    void connect()
    {
        zt_network_ginstall(nullptr);
        zt_networkpeer_install(&peer);
    }
    // The peer's own address is the handle; assigning a new value to peer keeps that address, so a
    // handle taken earlier still matches.
    void* connection() { return &peer; }
    // The inbound bytes become exactly what was sent so far.
    void loopback()
    {
        // The copy has to come before the clear, and position goes back to 0 so that the next read
        // starts at the first byte sent.
        peer.inbound = peer.sent;
        peer.position = 0;
        peer.sent.clear();
    }
    zt_networkpeer peer;
};

TEST_F(NetworkTest, PublishesEveryFunction)
{
    // Only the two connect functions return a pointer. The typed reads, even those for float, long
    // and void, return an int byte count and hand the value back in parameter 1.
    checkinstall(zt_network_ginstall, {
                                          {"zt_network_ginstall", ZT_VEK_TYPEINT},
                                          {"zt_network_install", ZT_VEK_TYPEINT},
                                          {"zt_network_uninstall", ZT_VEK_TYPEINT},
                                          {"zt_network_isenabled", ZT_VEK_TYPEINT},
                                          {"zt_network_serverconnect", ZT_VEK_TYPEPOINTER},
                                          {"zt_network_clientconnect", ZT_VEK_TYPEPOINTER},
                                          {"zt_network_disconnect", ZT_VEK_TYPEINT},
                                          {"zt_network_read", ZT_VEK_TYPEINT},
                                          {"zt_network_write", ZT_VEK_TYPEINT},
                                          {"zt_network_getstatus", ZT_VEK_TYPEINT},
                                          {"zt_network_readdata", ZT_VEK_TYPEINT},
                                          {"zt_network_writedata", ZT_VEK_TYPEINT},
                                          {"zt_network_readint8", ZT_VEK_TYPEINT},
                                          {"zt_network_writeint8", ZT_VEK_TYPEINT},
                                          {"zt_network_readuint8", ZT_VEK_TYPEINT},
                                          {"zt_network_readint16", ZT_VEK_TYPEINT},
                                          {"zt_network_writeint16", ZT_VEK_TYPEINT},
                                          {"zt_network_readuint16", ZT_VEK_TYPEINT},
                                          {"zt_network_readint", ZT_VEK_TYPEINT},
                                          {"zt_network_writeint", ZT_VEK_TYPEINT},
                                          {"zt_network_readfloat", ZT_VEK_TYPEINT},
                                          {"zt_network_writefloat", ZT_VEK_TYPEINT},
                                          {"zt_network_readlong", ZT_VEK_TYPEINT},
                                          {"zt_network_writelong", ZT_VEK_TYPEINT},
                                          {"zt_network_readvoid", ZT_VEK_TYPEINT},
                                          {"zt_network_writevoid", ZT_VEK_TYPEINT},
                                          {"zt_network_readstring", ZT_VEK_TYPEINT},
                                          {"zt_network_writestring", ZT_VEK_TYPEINT},
                                      });
}

// Without hooks the console's answers hold: no network, no connection, and waiting calls give
// up at once because no connection stands.
TEST_F(NetworkTest, OnTheConsoleEveryCallFailsWithoutWaiting)
{
    zt_network_ginstall(nullptr);
    // The peer is made current and its sleep callback hooked, but its network hooks are not
    // installed. Should a call wait after all, the sleep would show in peer.sleeps.
    zt_networkpeer_current() = &peer;
    zt_plugin_callbackinsert("zt_driver_sleepcb", zt_networkpeer_sleep);
    char buffer[16] = "unchanged";
    EXPECT_EQ(runint("zt_network_isenabled"), 0);
    args("host:80");
    EXPECT_EQ(runvoid("zt_network_clientconnect"), nullptr);
    args("host:80");
    EXPECT_EQ(runvoid("zt_network_serverconnect"), nullptr);
    for (const char* name : {"zt_network_read", "zt_network_write"}) {
        args(connection(), buffer, 4, 1);
        EXPECT_EQ(runint(name), 0) << name;
    }
    // 77 is a marker: parameter 1 reads 0 afterwards, so a failed read zeroes the out value
    // instead of leaving the old one.
    args(connection(), 77, 1);
    EXPECT_EQ(runint("zt_network_readint"), 0);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), 0);
    args(connection(), "abc", 1);
    EXPECT_EQ(runint("zt_network_writestring"), 0);
    // Unlike the typed reads, a failed block read leaves the caller's buffer as it was.
    EXPECT_EQ(zt_network_readdata(connection(), 4, 4, buffer, 0, 1), 0);
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_TRUE(peer.sleeps.empty());
}

TEST_F(NetworkTest, ValuesAndStringsGoOutAsDocumented)
{
    connect();
    args("peer");
    EXPECT_EQ(runvoid("zt_network_clientconnect"), connection());
    EXPECT_EQ(runint("zt_network_isenabled"), 1);

    // 258 is 0x0102, and the low byte goes first: 02 01 00 00.
    args(connection(), 258, 1);
    EXPECT_EQ(runint("zt_network_writeint"), 4);
    EXPECT_EQ(peer.sent, (bytes{0x02, 0x01, 0x00, 0x00}));

    peer.sent.clear();
    args(connection(), "abc", 1);
    // A string is a four-byte length that counts the terminator, then the text and the terminator:
    // "abc" gives length 4 and 8 bytes in all, an empty string length 1 and 5 bytes.
    EXPECT_EQ(runint("zt_network_writestring"), 8);
    EXPECT_EQ(peer.sent, (bytes{0x04, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63, 0x00}));

    peer.sent.clear();
    args(connection(), "", 1);
    EXPECT_EQ(runint("zt_network_writestring"), 5);
    EXPECT_EQ(peer.sent, (bytes{0x01, 0x00, 0x00, 0x00, 0x00}));

    // The same pair FE FF is queued twice, since each read consumes its two bytes: 0xFFFE is -2
    // signed and 65534 unsigned.
    peer.inbound = {0xFE, 0xFF, 0xFE, 0xFF};
    args(connection(), 0, 1);
    EXPECT_EQ(runint("zt_network_readint16"), 2);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), -2);
    args(connection(), 0, 1);
    EXPECT_EQ(runint("zt_network_readuint16"), 2);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), 65534);
}

// Each value goes out as its wire bytes and comes back through the matching read; a long or a
// pointer keeps its low 32 bits and comes back sign-extended.
TEST_F(NetworkTest, TypedValuesRoundTripThroughTheWire)
{
    enum class slot
    {
        integer,
        longint,
        pointer
    };
    struct row
    {
        const char* write;
        const char* read;
        slot kind;
        int64_t value;
        bytes wire;
        // Differs from value where the wire type is narrower or changes the sign.
        int64_t back;
    };
    // Narrow writes drop the high bits: 0x1FF leaves FF, read back as 255, and 0x18765 leaves
    // 0x8765, which is 34661 unsigned and 34661 - 65536 = -30875 as a signed 16-bit value.
    const row rows[] = {
        {"zt_network_writeint8", "zt_network_readint8", slot::integer, -1, {0xFF}, -1},
        {"zt_network_writeint8", "zt_network_readuint8", slot::integer, 0x1FF, {0xFF}, 255},
        {"zt_network_writeint16", "zt_network_readint16", slot::integer, 0x18765, {0x65, 0x87}, -30875},
        {"zt_network_writeint16", "zt_network_readuint16", slot::integer, -2, {0xFE, 0xFF}, 65534},
        {"zt_network_writeint", "zt_network_readint", slot::integer, INT_MIN, {0, 0, 0, 0x80}, INT_MIN},
        {"zt_network_writelong",
         "zt_network_readlong",
         slot::longint,
         0x123456789,
         {0x89, 0x67, 0x45, 0x23},
         0x23456789},
        {"zt_network_writelong", "zt_network_readlong", slot::longint, -5, {0xFB, 0xFF, 0xFF, 0xFF}, -5},
        {"zt_network_writevoid",
         "zt_network_readvoid",
         slot::pointer,
         0x12345678,
         {0x78, 0x56, 0x34, 0x12},
         0x12345678},
        {"zt_network_writevoid", "zt_network_readvoid", slot::pointer, -0x80000000LL, {0, 0, 0, 0x80}, -0x80000000LL},
    };
    connect();
    for (const row& r : rows) {
        peer.sent.clear();
        // The value is passed in the C++ type of its slot, and the getter further down has to be
        // the one for the same slot.
        if (r.kind == slot::integer)
            args(connection(), static_cast<int>(r.value), 0);
        else if (r.kind == slot::longint)
            args(connection(), r.value, 0);
        else
            args(connection(), reinterpret_cast<const void*>(r.value), 0);
        const int n = static_cast<int>(r.wire.size());
        EXPECT_EQ(runint(r.write), n) << r.write;
        EXPECT_EQ(peer.sent, r.wire) << r.write;
        loopback();
        // No row expects 0 back, so a read that stored nothing would fail the comparison.
        args(connection(), 0, 0);
        EXPECT_EQ(runint(r.read), n) << r.read;
        int64_t back = zt_plugin_callbackgetintparameter(1);
        if (r.kind == slot::longint)
            back = zt_plugin_callbackgetlongparameter(1);
        if (r.kind == slot::pointer)
            back = reinterpret_cast<int64_t>(zt_plugin_callbackgetvoidparameter(1));
        EXPECT_EQ(back, r.back) << r.read;
    }
}

// 1.5f is 0x3FC00000, sent low byte first. It is exact in binary, so comparing with == is sound.
TEST_F(NetworkTest, FloatsTravelAsTheirSinglePrecisionBits)
{
    connect();
    args(connection(), 1.5f, 1);
    EXPECT_EQ(runint("zt_network_writefloat"), 4);
    EXPECT_EQ(peer.sent, (bytes{0x00, 0x00, 0xC0, 0x3F}));
    loopback();
    args(connection(), 0.0f, 1);
    EXPECT_EQ(runint("zt_network_readfloat"), 4);
    EXPECT_EQ(zt_plugin_callbackgetfloatparameter(1), 1.5f);
}

// A length the out text cannot hold is refused before any of its bytes are read, and whatever
// the peer sends, the text ends within its 512 bytes.
TEST_F(NetworkTest, ReadStringTakesOnlyLengthsTheTextCanHold)
{
    struct row
    {
        // The length announced on the wire, set apart from the payload so that the two can
        // disagree.
        uint32_t length;
        std::string payload;
        int result;
        std::string text;
    };
    const std::string full(512, 'x');
    // With length 3 and no terminator in the payload, the last byte gives way to one: 7 bytes are
    // consumed and the text is "ab". Length 512 likewise keeps 511 characters. Lengths 0, 513 and
    // 0xFFFFFFFF, which is -1 as a signed int, are refused. Length 6 would fit, but only two bytes
    // follow, so that read fails too.
    const row rows[] = {
        {4, std::string("abc\0", 4), 8, "abc"},
        {1, std::string(1, '\0'), 5, ""},
        {512, full, 516, std::string(511, 'x')},
        {3, "abc", 7, "ab"},
        {0, "abc", 0, ""},
        {513, full + "x", 0, ""},
        {0xFFFFFFFFu, full, 0, ""},
        {6, "ab", 0, ""},
    };
    connect();
    for (const row& r : rows) {
        peer = zt_networkpeer{};
        for (int i = 0; i < 4; i++)
            peer.inbound.push_back(static_cast<unsigned char>(r.length >> (8 * i)));
        peer.inbound.insert(peer.inbound.end(), r.payload.begin(), r.payload.end());
        // The buffer starts without any terminator, so the empty text expected from a failed read
        // has to be written by the call itself.
        std::vector<char> text(512, 'Q');
        args(connection(), text.data(), 1);
        EXPECT_EQ(runint("zt_network_readstring"), r.result) << r.length;
        EXPECT_EQ(std::string(text.data()), r.text) << r.length;
        if (r.result == 0) {
            // Only the length prefix was consumed; the payload, even the two bytes of the short
            // one, stays unread.
            EXPECT_EQ(peer.position, 4u) << r.length;
        }
    }
}

// Waiting transfers try again every 100 ms while the connection stands and give up once it
// falls; a transfer that is not done yet without waiting says so.
TEST_F(NetworkTest, WaitingFollowsTheConnection)
{
    connect();
    peer.inbound = {1, 0, 0, 0};
    // Two tries yield nothing before the data comes, hence two sleeps of 100 ms.
    peer.stalls = 2;
    args(connection(), 0, 1);
    EXPECT_EQ(runint("zt_network_readint"), 4);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), 1);
    EXPECT_EQ(peer.sleeps, (std::vector<int>{100, 100}));

    peer = zt_networkpeer{};
    // Two bytes cannot fill a four-byte int: the waiting read gives up, zeroes the 55 passed in
    // and finds the connection closed.
    peer.inbound = {1, 2};
    args(connection(), 55, 1);
    EXPECT_EQ(runint("zt_network_readint"), 0);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(1), 0);
    EXPECT_FALSE(peer.open);

    peer = zt_networkpeer{};
    peer.inbound = {1, 2, 3, 4};
    peer.stalls = 1;
    unsigned char block[4] = {};
    // Without waiting, the first call uses up the single stall and returns 0; the caller has to
    // call again to get the block.
    EXPECT_EQ(zt_network_readdata(connection(), 4, 4, block, 0, 0), 0);
    EXPECT_EQ(zt_network_readdata(connection(), 4, 4, block, 0, 0), 4);
    EXPECT_EQ(bytes(block, block + 4), (bytes{1, 2, 3, 4}));
    EXPECT_TRUE(peer.sleeps.empty());

    args(connection());
    EXPECT_EQ(runint("zt_network_disconnect"), 0);
    args(connection());
    EXPECT_EQ(runint("zt_network_getstatus"), 0);
    // Waiting is asked for, yet the write returns at once because the connection is down.
    args(connection(), block, 4, 1);
    EXPECT_EQ(runint("zt_network_write"), 0);
    EXPECT_TRUE(peer.sent.empty());
}

// A packed block comes back only when the bytes received unpack, within themselves, to the whole
// size asked for; the work buffer is given back in every case.
TEST_F(NetworkTest, PackedBlocksUnpackExactlyWithinTheReceivedBytes)
{
    connect();
    std::vector<unsigned char> data(300);
    // The pattern repeats every 13 bytes, which makes it compressible, and its values stay within
    // 0 to 12.
    for (size_t i = 0; i < data.size(); i++)
        data[i] = static_cast<unsigned char>((i * 7) % 13);
    const int blocks = zt_lowmem_getnbusedblock();
    for (int method = 0; method <= ZT_CRUNCH_MAXMETHOD; method++) {
        peer = zt_networkpeer{};
        args(connection(), 300, data.data(), method, 1);
        const int packed = runint("zt_network_writedata");
        ASSERT_EQ(packed, static_cast<int>(peer.sent.size())) << method;
        const bytes wire = peer.sent;
        struct row
        {
            int size;
            int unpacked;
            int result;
        };
        // Method 0 returns the number of bytes received and does not hold them to the unpacked
        // size, so asking for 301 or receiving one byte less still succeeds. The packing methods
        // return 0 in both cases.
        const row rows[] = {
            {packed, 300, packed},
            {packed, 301, method == 0 ? packed : 0},
            {packed - 1, 300, method == 0 ? packed - 1 : 0},
        };
        for (const row& r : rows) {
            peer = zt_networkpeer{};
            peer.inbound = wire;
            // There is room for the 301-byte request, and 0xAA never occurs in the data, so a byte
            // left unwritten shows up in the comparison.
            std::vector<unsigned char> out(301, 0xAA);
            EXPECT_EQ(zt_network_readdata(connection(), r.size, r.unpacked, out.data(), method, 1), r.result)
                << method << " " << r.size << " " << r.unpacked;
            if (r.result == packed) {
                EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin())) << method;
            }
        }
    }
    // Both values lie outside the accepted methods, and nothing may reach the wire. If
    // ZT_CRUNCH_MAXMETHOD ever grows to 6, this list has to change with it.
    for (int method : {-1, 6}) {
        peer = zt_networkpeer{};
        args(connection(), 300, data.data(), method, 1);
        EXPECT_EQ(runint("zt_network_writedata"), 0) << method;
        EXPECT_TRUE(peer.sent.empty()) << method;
    }
    // Compared after successes and failures alike, so a work buffer kept on any of these paths
    // shows as an extra block.
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

TEST_F(NetworkTest, NullPointerArgumentsAreReported)
{
    connect();
    // Data is waiting, so the zero results come from the null checks and not from an empty peer.
    // The position checked at the end shows that the refusal comes before any byte is consumed,
    // even the string's length prefix.
    peer.inbound = bytes(8, 1);
    reported("zt_network.cpp");
    args(connection(), nullptr, 4, 1);
    EXPECT_EQ(runint("zt_network_read"), 0);
    EXPECT_TRUE(reported("zt_network.cpp"));
    args(connection(), nullptr, 1);
    EXPECT_EQ(runint("zt_network_readstring"), 0);
    EXPECT_TRUE(reported("zt_network.cpp"));
    args(connection(), 4, 4, nullptr, 0, 1);
    EXPECT_EQ(runint("zt_network_readdata"), 0);
    EXPECT_TRUE(reported("zt_network.cpp"));
    args(nullptr);
    EXPECT_EQ(runint("zt_network_ginstall"), 0);
    EXPECT_TRUE(reported("zt_network.cpp"));
    EXPECT_EQ(peer.position, 0u);
}
} // namespace
