// Password stream cipher: enciphers and deciphers a buffer in place by adding a keystream made
// from the password's bytes, modulo 256, and derives a printable key string from a password.
// Mode 1 adds a running sum of the password bytes; mode 2 seeds the sum with the password's
// checksum and feeds every enciphered byte back into the keystream. There is no stored key and
// no integrity check: a wrong password or mode silently gives wrong bytes.
#pragma once

// Enciphers count bytes of data in place. Returns the password length, or in mode 2 the
// password's checksum; 0 (nothing done) for an empty password; a mode other than 1 or 2 does
// nothing and returns the password length.
int zt_crypt_encrypt(int count, void* data, const char* password, int mode);
// Deciphers what zt_crypt_encrypt enciphered with the same password and mode; returns the
// password length (0 for an empty password, when nothing happens).
int zt_crypt_decrypt(int count, void* data, const char* password, int mode);
// Writes into key (room for the password length + 1 bytes): mode 0 a copy of the password,
// modes 1 and 2 the derived key and a terminating 0; any other mode writes nothing.
void zt_crypt_generatepublickey(const char* password, char* key, int mode);
