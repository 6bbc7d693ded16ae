// SHA-256 of a block of bytes, for the frame hashes the engine shell writes: the same digests
// as sha256sum gives of the files, so that a checked-in list of frames can be checked either way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The digest of size bytes as 64 lower-case hexadecimal digits.
std::string host_sha256(const uint8_t* data, size_t size);
