// Builds chunk-file bytes by hand for loader tests: little-endian ints and tagged chunks.
#pragma once
#include <cstdint>
#include <string>

inline std::string zt_testle32(int32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; i++)
        bytes[i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
    return bytes;
}

inline int32_t zt_testreadle32(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; i--)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + i));
    return static_cast<int32_t>(value);
}

inline void zt_testwritele32(std::string& bytes, size_t offset, int32_t value)
{
    bytes.replace(offset, 4, zt_testle32(value));
}

// A chunk: the 4-character tag, its size counting the 8-byte header, the content.
inline std::string zt_testchunck(const char* tag, const std::string& content)
{
    return std::string(tag, 4) + zt_testle32(static_cast<int32_t>(content.size() + 8)) + content;
}

// Offset of the content of the first chunk tagged tag at or after from; npos when absent.
inline size_t zt_testfindchunck(const std::string& bytes, const char* tag, size_t from = 0)
{
    size_t at = bytes.find(std::string(tag, 4), from);
    return at == std::string::npos ? at : at + 8;
}
