/*
 * Packs and unpacks a sample through the bindings with each method and compares the bytes with
 * those of the native packer. The packed size and the advanced pointers come back in the parameter
 * slots, so a test reads them there after the call and hands the size on to the unpacking. Further
 * tests check that a stream longer than the bytes given is refused and that null buffers are
 * reported.
 */
#include "engine/files/zt_crunch.hpp"

#include <string>
#include <vector>

#include "engine/bind/zt_crunchbind.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

class CrunchBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_crunch_ginstall(nullptr);
    }

    // Runs of equal bytes between changing ones, so that every method gains.
    static std::vector<unsigned char> sample()
    {
        std::vector<unsigned char> bytes(600);
        // Each period of 40 bytes has 20 times 'a', then 20 bytes that grow by 7 modulo 256: byte
        // 20 is 140, byte 21 is 147, and byte 40 is 'a' again.
        for (size_t i = 0; i < bytes.size(); i++)
            bytes[i] = static_cast<unsigned char>(i % 40 < 20 ? 'a' : i * 7);
        return bytes;
    }
};

TEST_F(CrunchBind, PublishesItsBindings)
{
    // The bindings from SetUp are removed first, so the check sees only what its own install
    // publishes.
    zt_plugin_callbackfree();
    checkinstall(zt_crunch_ginstall, {
                                         {"zt_crunch_ginstall", ZT_VEK_TYPEINT},
                                         {"zt_crunch_getsize", ZT_VEK_TYPEINT},
                                         {"zt_crunch_pack", ZT_VEK_TYPEINT},
                                         {"zt_crunch_unpack", ZT_VEK_TYPEINT},
                                     });
}

TEST_F(CrunchBind, PackAndUnpackMoveSizesAndPointersBack)
{
    args(1000);
    // The size for 1000 bytes is larger than the input; the tests below allocate their packed
    // buffers by this function, not by the length of the input.
    EXPECT_EQ(runint("zt_crunch_getsize"), 67536);

    const std::vector<unsigned char> input = sample();
    const int n = static_cast<int>(input.size());
    for (int method = 0; method <= ZT_CRUNCH_MAXMETHOD; method++) {
        std::vector<unsigned char> packed(static_cast<size_t>(zt_crunch_getsize(n)));
        // Slot 4 goes in as the input length n and comes out as the packed size, which is why it
        // is read right after the call, before args() sets the slots for unpacking.
        args(static_cast<const void*>(input.data()), nullptr, static_cast<const void*>(packed.data()), 0, n, method);
        ASSERT_EQ(runint("zt_crunch_pack"), 0);
        const int stored = zt_plugin_callbackgetintparameter(4);
        std::vector<unsigned char> expected(packed.size());
        int size = n;
        zt_crunch_pack(input.data(), nullptr, expected.data(), 0, &size, method);
        // Stops here if the sizes differ, since both ranges compared next are built from them.
        // Only that many bytes are compared, as the rest of each buffer is not packed data.
        ASSERT_EQ(stored, size) << method;
        EXPECT_EQ(std::vector<unsigned char>(packed.begin(), packed.begin() + stored),
                  std::vector<unsigned char>(expected.begin(), expected.begin() + size))
            << method;

        std::vector<unsigned char> output(input.size());
        args(static_cast<const void*>(packed.data()), static_cast<const void*>(output.data()), n, method, stored);
        ASSERT_EQ(runint("zt_crunch_unpack"), 0) << method;
        EXPECT_EQ(output, input) << method;
        // The destination pointer comes back just past the last byte written: 600 bytes after the
        // start for this sample.
        EXPECT_EQ(zt_plugin_callbackgetvoidparameter(1), output.data() + n) << method;
        // Huffman streams may leave the source on their last, partly used byte.
        auto* end = static_cast<unsigned char*>(zt_plugin_callbackgetvoidparameter(0));
        EXPECT_GE(end, packed.data() + stored - 1) << method;
        EXPECT_LE(end, packed.data() + stored) << method;
    }
}

TEST_F(CrunchBind, UnpackRefusesAStreamLongerThanTheBytesGiven)
{
    const std::vector<unsigned char> input = sample();
    const int n = static_cast<int>(input.size());
    std::vector<unsigned char> packed(static_cast<size_t>(zt_crunch_getsize(n)));
    // Holds the input length before the call and the packed size after it.
    int stored = n;
    zt_crunch_pack(input.data(), nullptr, packed.data(), 0, &stored, 3);

    // Filled with a value other than 0, so the zeros expected after the first refusal must have
    // been written by the unpacking.
    std::vector<unsigned char> output(input.size(), 0x55);
    // Without the packed size (an omitted argument reads 0) and with one byte too few.
    for (int given : {0, stored - 1}) {
        // On refusal the result is -1, both pointers stay where they were, and the whole output is
        // zero, so no partly unpacked data is left for the caller.
        args(static_cast<const void*>(packed.data()), static_cast<const void*>(output.data()), n, 3, given);
        EXPECT_EQ(runint("zt_crunch_unpack"), -1) << given;
        EXPECT_EQ(zt_plugin_callbackgetvoidparameter(0), packed.data()) << given;
        EXPECT_EQ(zt_plugin_callbackgetvoidparameter(1), output.data()) << given;
        EXPECT_EQ(output, std::vector<unsigned char>(input.size(), 0)) << given;
    }
}

TEST_F(CrunchBind, NullBuffersAndClassAreReported)
{
    unsigned char buffer[16] = {};
    const void* none = nullptr;
    // Packing from a null source returns 0 and leaves the size slot at 4; only the report shows
    // the failure. Unpacking to a null destination does return -1.
    args(none, nullptr, static_cast<const void*>(buffer), 0, 4, 1);
    EXPECT_EQ(runint("zt_crunch_pack"), 0);
    EXPECT_EQ(zt_plugin_callbackgetintparameter(4), 4);
    EXPECT_TRUE(reported("zt_crunch.cpp"));

    args(static_cast<const void*>(buffer), none, 4, 0, 16);
    EXPECT_EQ(runint("zt_crunch_unpack"), -1);
    EXPECT_TRUE(reported("zt_crunch.cpp"));

    args(none);
    EXPECT_EQ(runint("zt_crunch_ginstall"), 0);
    EXPECT_TRUE(reported("zt_crunch.cpp"));
}

} // namespace
