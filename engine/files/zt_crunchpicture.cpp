#include "engine/files/zt_crunchpicture.hpp"

// The coders themselves come with picture methods 6 to 10; this much lets the crunch levels of
// pictures call them: nothing is coded and nothing decoded, the destination keeps its pixels.
void zt_crunch_pack9(const void*, const void*, void*, int, int, int* size, int)
{
    if (*size > 0)
        *size = 0;
}

void zt_crunch_pack10(const void* source, const void* reference, void* destination, int width, int height, int* size,
                      int quantization)
{
    zt_crunch_pack9(source, reference, destination, width, height, size, quantization);
}

int zt_crunch_unpack9(const unsigned char**, int, const void*, unsigned char**, int, int, int) { return -1; }

int zt_crunch_unpack10(const unsigned char**, int, const void*, unsigned char**, int, int, int) { return -1; }
