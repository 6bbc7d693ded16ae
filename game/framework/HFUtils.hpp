// Utilities of the game framework: the allocation base of every game class, the reader of the
// game's .cfg files, bitmaps, numbers, random numbers and angles.
#pragma once
#include <cstddef>

#include "engine/files/zt_field.hpp"
#include "engine/render3d/zt_vector2d.hpp"
#include "engine/render3d/zt_vector3d.hpp"

struct zt_tbase;
class zt_base;
struct zt_tbitmap;

// Game objects live in the engine allocator and start zero-filled. Game classes inherit this
// operator pair; the process's global new and delete stay as they are, since the host's
// libraries allocate before the engine allocator runs.
class HFObject
{
public:
    static void* operator new(std::size_t size);
    static void* operator new[](std::size_t size);
    static void operator delete(void* block);
    static void operator delete[](void* block);
};

// Fonts: the values of a font description file.
struct FontConfigData
{
    int StartChar;
    int NbChar;
    int CharSizeX;
    int CharSizeY;
    float ScreenSizeX;
    float ScreenSizeY;
    int NbCharX;
    int Proportional;
};

class HFUtils
{
public:
    // Unit vectors; the engine's y axis points down, so up is -y.
    static inline const zt_vector3d vUP{0.0f, -1.0f, 0.0f};
    static inline const zt_vector3d vDOWN{0.0f, 1.0f, 0.0f};
    static inline const zt_vector3d vXPOS{1.0f, 0.0f, 0.0f};
    static inline const zt_vector3d vXNEG{-1.0f, 0.0f, 0.0f};
    static inline const zt_vector3d vZPOS{0.0f, 0.0f, 1.0f};
    static inline const zt_vector3d vZNEG{0.0f, 0.0f, -1.0f};
    static inline const zt_vector3d vZERO{0.0f, 0.0f, 0.0f};

    // The message box "File '<path>' not found." of a file the game needs and the disc lacks.
    static void ReportMissingFile(const char* path);
    // A new field holding the keys of the text file; null (with a message box) when the file is
    // missing or empty. The caller frees it with zt_field_free.
    static zt_tfield* CreateFieldFromFile(const char* path);
    // The first key of that name (any case): its value, null when absent or without field.
    static const char* GetStringFromField(zt_tfield* field, const char* key);
    // Column -1 reads the whole value, 0, 1, ... a comma-separated part; 0 when absent.
    static int GetIntFromField(zt_tfield* field, const char* key, int column);
    static float GetFloatFromField(zt_tfield* field, const char* key, int column);

    // Without a base, the picture file through a memory file (null when missing, with a message
    // box when the disc lacks the file). With one, the
    // picture is handed to the base, whose material of it takes the compression flag: the file
    // when the disc has it (the texture cache's file of its name is made again when it was made
    // from another picture), else an 8 x 8 stand-in named after the file, whose texture the
    // cache file holds. Null, with a message, when neither the file nor the cache file can be
    // read: no cache file is ever made from a stand-in.
    static zt_tbitmap* LoadBitmap(const char* path, zt_tbase* base, int compression);

    static int Scale(int inMin, int inMax, int outMin, int outMax, int value);
    static float Scale(float inMin, float inMax, float outMin, float outMax, float value);
    static void Clamp(int& value, int minimum, int maximum);
    static void Clamp(float& value, float minimum, float maximum);
    // A float in [0, 1) from the engine's generator, at most 200,000 / 200,001.
    static float rand();
    // The integer part towards zero, one less when that is above x.
    static int Floor(float x);

    // Yaw (8192 units a turn) of the direction (x, z).
    static int ComputeYawAngle(float x, float z);
    // The signed turn from one angle to another, in -4095 .. 4096.
    static int SmallestAngleBetween2Angles(int from, int to);

    // Called with the engine allocator's earlier use at the end of each mini-game; reports nothing.
    static void LogMemUsage(int startBytes, const char* label);

    // ---- Ground decal ----
    // Draws one textured square of that size lying in the ground plane around the centre, turned
    // by the angles (Y, Z, X order) when any is non-zero, through the engine's immediate renderer
    // with the level's camera: the texture rectangle (origin and size in the texture's units)
    // and the shading (alpha, red, green, blue) of channel 0.
    static void RenderPlanarGroundDecal(zt_base* base, const zt_vector3d& centre, float size, int texture,
                                        zt_vector2d origin, zt_vector2d textureSize, int alpha, int red, int green,
                                        int blue, int ax, int ay, int az);

    // Fonts: reads the eight keys of a font description file into data (absent keys give 0) and
    // answers 1; a missing or empty file is reported, leaves data as it was and answers 0.
    static int LoadFontData(FontConfigData* data, const char* path);
};
