#include "game/framework/HFUtils.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmappkd.hpp"
#include "engine/image/zt_material3dcache.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/render3d/zt_eng3dmatrix.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_world3d.hpp"

void* HFObject::operator new(std::size_t size)
{
    return zt_mem_clearallocdebug(static_cast<unsigned int>(size), "HFUtils", 14);
}

void* HFObject::operator new[](std::size_t size) { return operator new(size); }

void HFObject::operator delete(void* block) { zt_mem_deallocdebug(block, "HFUtils", 14); }

void HFObject::operator delete[](void* block) { operator delete(block); }

void HFUtils::ReportMissingFile(const char* path)
{
    const std::string message = std::string("File '") + path + "' not found.";
    zt_driver_messagebox(message.c_str());
}

zt_tfield* HFUtils::CreateFieldFromFile(const char* path)
{
    if (zt_file_getsize(path) == 0) {
        ReportMissingFile(path);
        return nullptr;
    }
    zt_ttexteditor* document = zt_winbox_texteditorloadtxt(path);
    if (document == nullptr)
        return nullptr;
    zt_tfield* field = zt_field_new();
    zt_field_importfromtexteditor(field, document);
    zt_winbox_texteditorfree(document);
    return field;
}

const char* HFUtils::GetStringFromField(zt_tfield* field, const char* key)
{
    return zt_field_getnamedkeyvalue(field, key);
}

int HFUtils::GetIntFromField(zt_tfield* field, const char* key, int column)
{
    return zt_field_getnamedkeyint(field, key, column);
}

float HFUtils::GetFloatFromField(zt_tfield* field, const char* key, int column)
{
    return zt_field_getnamedkeyfloat(field, key, column);
}

namespace {
// The picture of a file, read through a memory file; null when it is missing or unreadable.
zt_tbitmap* ReadBitmap(const char* path)
{
    zt_filememory_install(path);
    zt_tbitmap* picture = zt_bitmap_load(path);
    zt_filememory_uninstall(path);
    return picture;
}

// The texture cache's file of a picture name, as the cache names it; empty without a cache folder.
std::string CacheFile(const char* name)
{
    std::string folder = zt_material3d_getcachedtexturedirectory();
    if (folder.empty())
        return folder;
    if (folder.back() != '/')
        folder += '/';
    return folder + name + ".txc";
}

// A cache file made from another picture (another size or alpha than this one's) is made again,
// so that an old or broken file never stands for the picture the disc now holds.
void RenewCacheFile(zt_tbitmap* picture, const std::string& cache)
{
    int alpha = 0, size = 0;
    if (cache.empty() || zt_material3d_getinfotxc(cache.c_str(), &alpha, &size) == 0)
        return;
    if (size != zt_bitmap_getsizex(picture) || alpha != zt_bitmap_isalphapresent(picture))
        zt_material3d_generatetxc(picture, cache.c_str());
}
} // namespace

zt_tbitmap* HFUtils::LoadBitmap(const char* path, zt_tbase* base, int compression)
{
    if (base == nullptr) {
        if (zt_file_getsize(path) == 0) {
            ReportMissingFile(path);
            return nullptr;
        }
        return ReadBitmap(path);
    }
    char name[512];
    zt_str_getfilename(name, path);
    const std::string cache = CacheFile(name);
    zt_tbitmap* picture = zt_file_getsize(path) > 0 ? ReadBitmap(path) : nullptr;
    if (picture != nullptr) {
        // The level, its fonts and sprites and the cache know the picture by its file's name.
        zt_bitmap_setname(picture, name);
        RenewCacheFile(picture, cache);
    } else if (!cache.empty() && zt_material3d_getinfotxc(cache.c_str(), nullptr, nullptr) == 0) {
        // Neither the picture nor its cache file can be read: a stand-in would only be drawn
        // black, and the cache would keep it in a file of its own for every later run. The cache
        // file is the form the game's discs hold, so it is the one named missing.
        ReportMissingFile(cache.c_str());
        return nullptr;
    } else {
        picture = zt_bitmap_create(name, 8, 8, 16);
    }
    zt_base_insertbitmap(base, picture);
    zt_material3d_setcompression(zt_base_getindexedbitmapmaterial3d(base, zt_base_getbitmapindex(base, picture)),
                                 compression);
    return picture;
}

int HFUtils::Scale(int inMin, int inMax, int outMin, int outMax, int value)
{
    return outMin + int(float(outMax - outMin) / float(inMax - inMin) * float(value - inMin));
}

float HFUtils::Scale(float inMin, float inMax, float outMin, float outMax, float value)
{
    return outMin + (outMax - outMin) / (inMax - inMin) * (value - inMin);
}

void HFUtils::Clamp(int& value, int minimum, int maximum)
{
    if (value < minimum)
        value = minimum;
    else if (value > maximum)
        value = maximum;
}

void HFUtils::Clamp(float& value, float minimum, float maximum)
{
    if (value < minimum)
        value = minimum;
    else if (value > maximum)
        value = maximum;
}

float HFUtils::rand() { return float(zt_sys_getsegmentrandom(0, 200000)) * (1.0f / 200001.0f); }

int HFUtils::Floor(float x)
{
    const int whole = int(x);
    return float(whole) > x ? whole - 1 : whole;
}

int HFUtils::ComputeYawAngle(float x, float z)
{
    const int a = zt_eng3d::radtoang(std::acos(z));
    return x >= 0.0f ? 4096 - a : 4096 + a;
}

// The difference times 8 cut to 16 bits and scaled back takes it modulo 8192.
int HFUtils::SmallestAngleBetween2Angles(int from, int to)
{
    const auto low = static_cast<uint16_t>((to - from) * 8);
    const int turn = int(float(low) * 0.125f);
    return turn > 4096 ? turn - 8192 : turn;
}

void HFUtils::LogMemUsage(int, const char*) {}

// ---- Ground decal ----
void HFUtils::RenderPlanarGroundDecal(zt_base* base, const zt_vector3d& centre, float size, int texture,
                                      zt_vector2d origin, zt_vector2d textureSize, int alpha, int red, int green,
                                      int blue, int ax, int ay, int az)
{
    zt_vector3d camera;
    base->getcamerapos(&camera.x, &camera.y, &camera.z);
    const float h = 0.5f * size;
    zt_vector3d corners[4] = {{-h, 0.0f, -h}, {h, 0.0f, -h}, {h, 0.0f, h}, {-h, 0.0f, h}};
    if (ax != 0 || ay != 0 || az != 0) {
        zt_teng3dmatrix* turn = zt_eng3d::newmatrix();
        zt_eng3d::angletomatrixyzx(turn, ax, ay, az);
        for (zt_vector3d& corner : corners)
            corner.MatrixMultiplication(turn);
        zt_eng3d::freematrix(turn);
    }
    // The first corner takes the texture rectangle's far u, the third its far v.
    const float u[4] = {origin.x + textureSize.x, origin.x, origin.x, origin.x + textureSize.x};
    const float v[4] = {origin.y, origin.y, origin.y + textureSize.y, origin.y + textureSize.y};
    zt_teng3dmatrix world = {};
    zt_world3d* level = base->getworld3d();
    if (level != nullptr)
        std::copy(level->getmatrix(), level->getmatrix() + 9, world.m);
    zt_render::camera(camera.x, camera.y, camera.z, level != nullptr ? &world : nullptr);
    zt_render::shader(0, texture, alpha, red, green, blue, 18);
    zt_render::begin(zt_renderkind_twosided);
    for (int i = 0; i < 4; i++) {
        const zt_vector3d p = corners[i] + centre;
        zt_render::vertex(p.x, p.y, p.z, 255.0f, 255.0f, 255.0f);
        zt_render::mapchannel(u[i], v[i]);
    }
    zt_render::end();
}

// Fonts.
int HFUtils::LoadFontData(FontConfigData* data, const char* path)
{
    zt_tfield* field = CreateFieldFromFile(path);
    if (field == nullptr)
        return 0;
    data->StartChar = GetIntFromField(field, "StartChar", -1);
    data->NbChar = GetIntFromField(field, "NbChar", -1);
    data->CharSizeX = GetIntFromField(field, "CharSizeX", -1);
    data->CharSizeY = GetIntFromField(field, "CharSizeY", -1);
    data->ScreenSizeX = GetFloatFromField(field, "ScreenSizeX", -1);
    data->ScreenSizeY = GetFloatFromField(field, "ScreenSizeY", -1);
    data->NbCharX = GetIntFromField(field, "NbCharX", -1);
    data->Proportional = GetIntFromField(field, "Proportional", -1);
    zt_field_free(field);
    return 1;
}
