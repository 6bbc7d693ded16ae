/*
 * Compares host_sha256 with known digests, written as lowercase hexadecimal text.
 */
#include "engine/platform/wii/host/host_sha256.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string digest(const std::string& text)
{
    return host_sha256(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The standard's test messages, and lengths around the block's end, where the padding takes
// one block or two.
TEST(HostSha256, GivesTheStandardDigests)
{
    // Padding adds at least 9 bytes, a marker and the 8-byte length, to blocks of 64. So 55 bytes
    // fill one block exactly, the 56-byte message spills into a second, and 64 bytes need a whole
    // block of padding. The million bytes are 15625 full blocks, then padding alone.
    const struct
    {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
         "nopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // A failure names the size, as the longest text is a million characters.
    for (const auto& c : cases)
        EXPECT_EQ(digest(c.text), c.digest) << c.text.size() << " bytes";
}
} // namespace
