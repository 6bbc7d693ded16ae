#include "engine/files/zt_crypt.hpp"

#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_str.hpp"

#include <cstdint>

namespace {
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
