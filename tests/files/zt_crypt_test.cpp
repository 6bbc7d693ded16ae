#include "engine/core/zt_dsp.hpp"
#include "engine/files/zt_crypt.hpp"
#include "tests/support/zt_testenv.hpp"

#include <string>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;
using CryptTest = ZtEngineTest;

Bytes encrypt(Bytes data, const char* password, int mode, int* result = nullptr)
{
    int r = zt_crypt_encrypt(static_cast<int>(data.size()), data.data(), password, mode);
    if (result != nullptr)
        *result = r;
    return data;
}

Bytes decrypt(Bytes data, const char* password, int mode)
{
    zt_crypt_decrypt(static_cast<int>(data.size()), data.data(), password, mode);
    return data;
}

std::string key(const char* password, int mode)
{
    char buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    zt_crypt_generatepublickey(password, buffer, mode);
    return std::string(buffer, std::find(buffer, buffer + 64, 0));
}

TEST_F(CryptTest, WorkedExamples)
{
    // Mode 1, "ab": running sums 97, 195, 292, 390 add their low bytes to 'A' (65).
    EXPECT_EQ(encrypt(Bytes(4, 'A'), "ab", 1), (Bytes{0xA2, 0x04, 0x65, 0xC7}));
    // A password byte of 128 or more counts as negative in mode 1.
    EXPECT_EQ(encrypt(Bytes(3, 0), "\xFF", 1), (Bytes{0xFF, 0xFE, 0xFD}));
    // Mode 2, "password" (checksum 0x50E099BC): the sum restarts from the checksum after each
    // pass, and every byte's key carries the previous key XOR the enciphered byte.
    int result = 0;
    EXPECT_EQ(encrypt(Bytes(10, 'A'), "password", 2, &result),
              (Bytes{0x8E, 0x54, 0xED, 0xFC, 0xBD, 0x48, 0xEA, 0xE4, 0xD5, 0xD2}));
    EXPECT_EQ(static_cast<uint32_t>(result), 0x50E099BCu);
    EXPECT_EQ(zt_dsp_getcrc("password", 8), 0x50E099BCu);
    EXPECT_EQ(key("password", 1), "MPez5FZ`");
    EXPECT_EQ(key("password", 2), "MPez5FZ`");
    EXPECT_EQ(key("password", 0), "password");
    // A checksum with its top bit set gives negative remainders, outside the printable range.
    EXPECT_EQ(key("zt", 1), "\x12\xCA");
}

TEST_F(CryptTest, DecryptRestoresAndDependsOnEveryByte)
{
    Bytes plain;
    for (int i = 0; i < 1000; i++)
        plain.push_back(static_cast<unsigned char>(i % 3 == 0 ? 'x' : i * 13));
    for (const char* password : {"a", "secret", "\x80\xFF long password with high bytes"})
        for (int mode : {1, 2}) {
            Bytes enciphered = encrypt(plain, password, mode);
            EXPECT_NE(enciphered, plain);
            EXPECT_EQ(decrypt(enciphered, password, mode), plain) << password << " " << mode;
            EXPECT_NE(decrypt(enciphered, "secreT", mode), plain);
        }
    // In mode 2 a changed enciphered byte disturbs the bytes after it.
    Bytes enciphered = encrypt(plain, "secret", 2);
    enciphered[10] ^= 1;
    Bytes back = decrypt(enciphered, "secret", 2);
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 10, back.begin()));
    EXPECT_NE(back[11], plain[11]);
}

TEST_F(CryptTest, NothingHappensWithoutPasswordOrMode)
{
    Bytes data{1, 2, 3};
    EXPECT_EQ(zt_crypt_encrypt(3, data.data(), "", 1), 0);
    EXPECT_EQ(zt_crypt_decrypt(3, data.data(), "", 2), 0);
    EXPECT_EQ(zt_crypt_encrypt(3, data.data(), "abc", 3), 3);
    EXPECT_EQ(zt_crypt_encrypt(0, data.data(), "abcd", 1), 4);
    EXPECT_EQ(zt_crypt_decrypt(-5, data.data(), "abcd", 2), 4);
    EXPECT_EQ(data, (Bytes{1, 2, 3}));
    EXPECT_EQ(key("abc", 3), std::string(64, '#'));
    EXPECT_EQ(key("", 1), "");
}
} // namespace
