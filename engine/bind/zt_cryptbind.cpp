#include "engine/bind/zt_cryptbind.hpp"

#include "engine/files/zt_crypt.hpp"
#include "engine/script/zt_vekbind.hpp"

// Script bindings: the password is read as a string, buffers as pointers, counts and modes as
// ints; each returns 0. A null buffer is reported and left alone.

namespace {

constexpr const char kFile[] = "zt_crypt.cpp";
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
