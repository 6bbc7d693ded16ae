#include "engine/files/zt_crunchpicture.hpp"

#include "engine/files/zt_crunch.hpp"

#include <cstring>

// The coders themselves come with picture methods 6 to 10; this much lets the crunch levels of
// pictures and the video stream call them: nothing is coded, and what is decoded is black (6 to
// 8) or refused (9, 10).
namespace {
void pack(int* size)
{
    if (*size > 0)
        *size = 0;
}

void black(const unsigned char** source, unsigned char** destination, int width, int height, int size)
{
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 2;
    std::memset(*destination, 0, bytes);
    *destination += bytes;
    *source += size;
}
} // namespace

void zt_crunch_pack6(const void*, void*, int, int, int* size) { pack(size); }
void zt_crunch_pack7(const void*, void*, int, int, int* size) { pack(size); }
void zt_crunch_pack8(const void*, void*, int, int, int* size) { pack(size); }

void zt_crunch_unpack6(const unsigned char** source, unsigned char** destination, int width, int height, int size)
{
    black(source, destination, width, height, size);
}

void zt_crunch_unpack7(const unsigned char** source, unsigned char** destination, int width, int height, int size)
{
    black(source, destination, width, height, size);
}

void zt_crunch_unpack8(const unsigned char** source, unsigned char** destination, int width, int height, int size)
{
    black(source, destination, width, height, size);
}

int zt_crunch_getfastunpack10size(int width, int height) { return zt_crunch_getsize(width * height * 2); }

int zt_crunch_fastunpack10(void*, const unsigned char** source, int stored, const void* reference,
                           unsigned char** destination, int width, int height, int size)
{
    return zt_crunch_unpack10(source, stored, reference, destination, width, height, size);
}

void zt_crunch_pack9(const void*, const void*, void*, int, int, int* size, int) { pack(size); }

void zt_crunch_pack10(const void* source, const void* reference, void* destination, int width, int height, int* size,
                      int quantization)
{
    zt_crunch_pack9(source, reference, destination, width, height, size, quantization);
}

int zt_crunch_unpack9(const unsigned char**, int, const void*, unsigned char**, int, int, int) { return -1; }

int zt_crunch_unpack10(const unsigned char**, int, const void*, unsigned char**, int, int, int) { return -1; }
