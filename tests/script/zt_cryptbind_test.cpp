/*
 * Runs the cipher and key bindings beside the native functions and expects the same bytes from
 * both. The fixture installs the bindings before each test; data is changed in place in the buffer
 * whose pointer is passed, so the tests look at the buffer and not at the result. Null buffers and
 * a null class give 0 and a report.
 */
#include "engine/files/zt_crypt.hpp"

#include <string>

#include "engine/bind/zt_cryptbind.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

class CryptBind : public ZtBindTest
{
protected:
    void SetUp() override
    {
        ZtBindTest::SetUp();
        zt_crypt_ginstall(nullptr);
    }
};

TEST_F(CryptBind, PublishesItsBindings)
{
    // Clears the bindings installed by SetUp before the install is checked by itself.
    zt_plugin_callbackfree();
    checkinstall(zt_crypt_ginstall, {
                                        {"zt_crypt_ginstall", ZT_VEK_TYPEINT},
                                        {"zt_crypt_encrypt", ZT_VEK_TYPEINT},
                                        {"zt_crypt_decrypt", ZT_VEK_TYPEINT},
                                        {"zt_crypt_generatepublickey", ZT_VEK_TYPEINT},
                                    });
}

TEST_F(CryptBind, BindingsCipherInPlaceAndDeriveTheKey)
{
    const std::string plain = "The quick brown fox jumps over the lazy dog";
    const int count = static_cast<int>(plain.size());
    for (int mode : {1, 2}) {
        // Two copies of the text, one ciphered natively as the reference and one through the
        // binding. They are compared as whole strings of count bytes, so a zero byte within the
        // ciphered data does not end the comparison.
        std::string data = plain;
        std::string expected = plain;
        zt_crypt_encrypt(count, expected.data(), "secret", mode);
        // The result of the cipher (the password's checksum in mode 2) is dropped.
        args(count, static_cast<const void*>(data.data()), "secret", mode);
        EXPECT_EQ(runint("zt_crypt_encrypt"), 0) << mode;
        EXPECT_EQ(data, expected) << mode;
        // Works on the bytes the encryption just left in data, and needs the same password and
        // mode to bring the text back.
        args(count, static_cast<const void*>(data.data()), "secret", mode);
        EXPECT_EQ(runint("zt_crypt_decrypt"), 0) << mode;
        EXPECT_EQ(data, plain) << mode;

        // Both buffers start zeroed, and the keys are compared as text up to their terminator.
        char key[16] = {};
        char expectedkey[16] = {};
        zt_crypt_generatepublickey("secret", expectedkey, mode);
        args("secret", static_cast<const void*>(key), mode);
        EXPECT_EQ(runint("zt_crypt_generatepublickey"), 0) << mode;
        EXPECT_STREQ(key, expectedkey) << mode;
    }
}

TEST_F(CryptBind, NullBuffersAndClassAreReported)
{
    const void* none = nullptr;
    args(4, none, "secret", 1);
    EXPECT_EQ(runint("zt_crypt_encrypt"), 0);
    EXPECT_TRUE(reported("zt_crypt.cpp"));
    // The parameters are set afresh for each call, so that decrypt does not depend on what encrypt
    // left in the slots.
    args(4, none, "secret", 1);
    EXPECT_EQ(runint("zt_crypt_decrypt"), 0);
    EXPECT_TRUE(reported("zt_crypt.cpp"));
    args("secret", none, 0);
    EXPECT_EQ(runint("zt_crypt_generatepublickey"), 0);
    EXPECT_TRUE(reported("zt_crypt.cpp"));
    args(none);
    EXPECT_EQ(runint("zt_crypt_ginstall"), 0);
    EXPECT_TRUE(reported("zt_crypt.cpp"));
}

} // namespace
