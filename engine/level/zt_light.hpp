// Lights: named point lights of a level, with a placed and a current position, a radius, a
// colour and five switches (disabled, lights the world, lights actors, casts shadows, ambient).
// They live as cells of the level base's light array (saved inside the base chunk) or stand
// alone, read from a light file of one "LIGH" chunk. The record is plain data: copies are whole
// record copies.
//
// Unless said otherwise, a null light makes a setter do nothing and a getter answer 0, 0.0 or
// zeroes in its out-parameters.
#pragma once
#include <cstddef>
#include <cstdint>

struct zt_tfield;
struct zt_tvek;

constexpr int ZT_LIGHT_NAMESIZE = 512;

// Flag word of a light.
constexpr uint32_t ZT_LIGHT_FLAGDISABLED = 1;
constexpr uint32_t ZT_LIGHT_FLAGWORLD = 2;    // lights the world sectors
constexpr uint32_t ZT_LIGHT_FLAGACTOR = 4;    // lights actors
constexpr uint32_t ZT_LIGHT_FLAGSHADOW = 8;   // casts shadows
constexpr uint32_t ZT_LIGHT_FLAGAMBIENT = 16; // an ambient light rather than an omni light

struct zt_tlight
{
    char name[ZT_LIGHT_NAMESIZE];
    uint32_t flag;
    void* parentclass;
    void (*parentclassfree)(void* parentclass);
    zt_tfield* field;  // owned, or null
    float firstpos[3]; // placed position; the one that is saved
    float pos[3];      // current position, the one the display uses
    float radius;
    int32_t color[4];      // the last three are red, green, blue; the first is not saved
    int32_t currentsector; // -1 while not found
};

// ---------------------------------------------------------------------------------------------
// Records and files.
// A new all-zero light: colour 0, 0, 0, radius 0.0, enabled, no field, no handle.
zt_tlight* zt_light_new();
// A new light holding a copy of the record, its own copy of the field, and no handle.
zt_tlight* zt_light_copy(zt_tlight* light);
void* zt_light_getparentclass(zt_tlight* light);
void zt_light_setparentclass(zt_tlight* light, void* handle, void (*free)(void* handle));
// The "LIGH" chunk at the start of the file; null for a missing or empty file.
zt_tlight* zt_light_load(const char* filename);
// A new light read from the first "LIGH" chunk from start; null when there is none (reported on
// the console) or when one of its parts does not fit in its chunk or cannot be read.
zt_tlight* zt_light_loadchunck(int file, int end, int start);
// The file is replaced only once it is written whole: 0 when written, -1 when not (nothing
// for a null light).
int zt_light_save(zt_tlight* light, const char* filename);
// A null light is written as an empty "LIGH" chunk.
void zt_light_savechunck(zt_tlight* light, int file);
// Frees the field, deletes the handle through its free callback, frees the record.
void zt_light_free(zt_tlight* light);
// Copies everything of the source but the handle; the field as a deep copy, which replaces (and
// frees) the light's own. Merging a light into itself does nothing.
void zt_light_merge(zt_tlight* light, zt_tlight* source);

// ---------------------------------------------------------------------------------------------
// Accessors.
// The name is the record itself (its first field); setname cuts at 511 characters.
char* zt_light_getname(zt_tlight* light);
void zt_light_setname(zt_tlight* light, const char* name);
zt_tfield* zt_light_getfield(zt_tlight* light);
// A null field is ignored; the previous field is not freed.
void zt_light_setfield(zt_tlight* light, zt_tfield* field);
void zt_light_enable(zt_tlight* light);
void zt_light_disable(zt_tlight* light);
int zt_light_isenabled(zt_tlight* light);
void zt_light_setworld(zt_tlight* light);
void zt_light_unsetworld(zt_tlight* light);
int zt_light_isworld(zt_tlight* light);
void zt_light_setactor(zt_tlight* light);
void zt_light_unsetactor(zt_tlight* light);
int zt_light_isactor(zt_tlight* light);
void zt_light_setshadow(zt_tlight* light);
void zt_light_unsetshadow(zt_tlight* light);
int zt_light_isshadow(zt_tlight* light);
void zt_light_setambient(zt_tlight* light);
void zt_light_getfirstpos(zt_tlight* light, float* x, float* y, float* z);
// Sets the placed and the current position.
void zt_light_setfirstpos(zt_tlight* light, float x, float y, float z);
void zt_light_getpos(zt_tlight* light, float* x, float* y, float* z);
void zt_light_setpos(zt_tlight* light, float x, float y, float z);
float zt_light_getradius(zt_tlight* light);
void zt_light_setradius(zt_tlight* light, float radius);
void zt_light_getcolor(zt_tlight* light, int32_t* red, int32_t* green, int32_t* blue);
void zt_light_setcolor(zt_tlight* light, int32_t red, int32_t green, int32_t blue);

// Script functions.
int zt_light_ginstall(zt_tvek* vekclass);

// ---------------------------------------------------------------------------------------------
// Handle class: one pointer to the record. The record owns the handle (it deletes it when the
// base drops its light handles or frees the light); deleting the handle never frees the record.
class zt_light
{
public:
    explicit zt_light(zt_tlight* light);
    ~zt_light();
    zt_light(const zt_light&) = delete;
    zt_light& operator=(const zt_light&) = delete;
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* handle);
    // The free callback of the records; null is ignored.
    static void deleteclass(void* handle);
    // The light's handle: the one it has, else a new one; null for a null light.
    static zt_light* getlight(zt_tlight* light);
    zt_tlight* getbaseclass() const { return record; }
    void setactor() { zt_light_setactor(record); }

private:
    zt_tlight* record;
};
