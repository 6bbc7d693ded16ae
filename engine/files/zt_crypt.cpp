#include "engine/files/zt_crypt.hpp"

#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <cstdint>

namespace {
constexpr const char kFile[] = "zt_crypt.cpp";

// Key bytes are (sum mod kModulus) + kAddend: the 94 printable codes from '!' to '~' while the
// running sum is not negative.
constexpr int32_t kModulus = 94;
constexpr uint32_t kAddend = 33;

int password_length(const char* password) { return password == nullptr ? 0 : zt_str_getsize(password); }

uint32_t password_checksum(const char* password, int length) { return zt_dsp_getcrc(password, length); }

// The running sum's remainder, taken on its signed 32-bit value (negative for a negative sum).
uint32_t sum_term(uint32_t sum) { return static_cast<uint32_t>(static_cast<int32_t>(sum) % kModulus) + kAddend; }

// Mode 1: the keystream byte is the running sum of the password bytes, each taken as a signed
// 8-bit value; direction is +1 to encipher, -1 to decipher.
void run_sum(unsigned char* data, int count, const char* password, int length, int direction)
{
    uint32_t sum = 0;
    for (int i = 0, pos = 0; i < count; i++) {
        sum += static_cast<uint32_t>(static_cast<int8_t>(password[pos]));
        pos = pos + 1 == length ? 0 : pos + 1;
        data[i] = static_cast<unsigned char>(data[i] + direction * static_cast<int>(sum & 0xFF));
    }
}

// Mode 2: the sum starts at the checksum and returns to it after each pass of the password; the
// keystream byte adds the previous key XOR the enciphered byte.
void run_feedback(unsigned char* data, int count, const char* password, int length, int direction)
{
    uint32_t checksum = password_checksum(password, length);
    uint32_t sum = checksum;
    uint32_t feedback = 0;
    for (int i = 0, pos = 0; i < count; i++) {
        sum += static_cast<unsigned char>(password[pos]);
        uint32_t key = sum_term(sum) + feedback;
        if (++pos == length) {
            pos = 0;
            sum = checksum;
        }
        unsigned char enciphered = direction > 0 ? static_cast<unsigned char>(data[i] + key) : data[i];
        data[i] = static_cast<unsigned char>(data[i] + static_cast<uint32_t>(direction) * key);
        feedback = key ^ enciphered;
    }
}

int run(int count, void* data, const char* password, int mode, int direction)
{
    int length = password_length(password);
    if (length == 0)
        return 0;
    auto* bytes = static_cast<unsigned char*>(data);
    if (mode == 1)
        run_sum(bytes, count, password, length, direction);
    else if (mode == 2)
        run_feedback(bytes, count, password, length, direction);
    return length;
}
} // namespace

int zt_crypt_encrypt(int count, void* data, const char* password, int mode)
{
    int length = run(count, data, password, mode, 1);
    if (length == 0 || mode != 2)
        return length;
    return static_cast<int>(password_checksum(password, length));
}

int zt_crypt_decrypt(int count, void* data, const char* password, int mode)
{
    return run(count, data, password, mode, -1);
}

void zt_crypt_generatepublickey(const char* password, char* key, int mode)
{
    int length = password_length(password);
    if (mode == 0) {
        zt_str_copy(key, password == nullptr ? "" : password);
        return;
    }
    if (mode != 1 && mode != 2)
        return;
    uint32_t sum = password_checksum(password, length);
    for (int i = 0; i < length; i++) {
        sum += static_cast<unsigned char>(password[i]);
        key[i] = static_cast<char>(sum_term(sum) & 0xFF);
    }
    key[length] = 0;
}

// ---------------------------------------------------------------------------------------------
// Script bindings: the password is read as a string, buffers as pointers, counts and modes as
// ints; each returns 0. A null buffer is reported and left alone.

namespace {
int zt_gcrypt_ginstall() { return zt_vek_ginstallbinding(zt_crypt_ginstall, kFile, __LINE__); }

// 0: count, 1: data, 2: password, 3: mode.
int crypt_binding(int (*operation)(int, void*, const char*, int), int line)
{
    void* data = zt_vek_requiredargument(1, kFile, line);
    if (data == nullptr)
        return 0;
    operation(zt_vek_argumentint(0), data, zt_tvekstringargument(2).text, zt_vek_argumentint(3));
    return 0;
}

int zt_gcrypt_encrypt() { return crypt_binding(zt_crypt_encrypt, __LINE__); }

int zt_gcrypt_decrypt() { return crypt_binding(zt_crypt_decrypt, __LINE__); }

// 0: password, 1: key buffer, 2: mode.
int zt_gcrypt_generatepublickey()
{
    auto* key = zt_vek_requiredargument<char>(1, kFile, __LINE__);
    if (key == nullptr)
        return 0;
    zt_crypt_generatepublickey(zt_tvekstringargument(0).text, key, zt_vek_argumentint(2));
    return 0;
}
} // namespace

int zt_crypt_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_crypt_ginstall", zt_gcrypt_ginstall},
        {"zt_crypt_encrypt", zt_gcrypt_encrypt},
        {"zt_crypt_decrypt", zt_gcrypt_decrypt},
        {"zt_crypt_generatepublickey", zt_gcrypt_generatepublickey},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
