// Lights: the record, the "LIGH" chunk and light files, the accessors and the handle class.
#include "engine/level/zt_light.hpp"

#include <cstring>
#include <initializer_list>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmapconvert.hpp"

namespace {
// The two names go with __LINE__ to the debug allocator: records are booked under this one, handle
// objects under the next.
constexpr const char kFile[] = "zt_light";
constexpr const char kHandleFile[] = "zt_light_hpp";
constexpr int kWordBytes = 4;
// Exclusive bound: version 6226 still takes the fixed field, 6227 already the packed string.
constexpr int kPackedNameVersion = 6227; // below: the name in a 512-byte field

// ---------------------------------------------------------------------------------------------
// Reading.

// What the reader of one light knows: the file, the end of its readable area and the version of
// the layout.
struct treader
{
    // The chunk file's handle, passed to every read; the reader neither opens nor closes the file
    // itself.
    int handle;
    int end;
    // Starts as the program's own version and is replaced by the "VERS" child when there is one;
    // readname picks the name's layout by it.
    int version;
};

// Bytes of payload in the open chunk. Its start and end enclose the header too, so the header is
// taken off: a chunk holding three floats gives 12.
int contentsize(int handle)
{
    return zt_filechunck_getcurrentend(handle) - zt_filechunck_getcurrentstart(handle) - ZT_FILECHUNCK_HEADER;
}

// The readword overloads let readwords pick the right file call from the element type of its
// target.
void readword(int handle, int32_t* value) { zt_filechunck_readint(handle, value); }

void readword(int handle, uint32_t* value)
{
    // The file call fills a signed word, so the bits pass through a local and are then cast, which
    // keeps all 32 of them for the flag word.
    int32_t word = 0;
    zt_filechunck_readint(handle, &word);
    *value = static_cast<uint32_t>(word);
}

void readword(int handle, float* value) { zt_filechunck_readfloat(handle, value); }

// The n 32-bit values of the child tag; true when the child is absent (nothing read) or holds
// them all, false when it is too short.
template <typename T>
bool readwords(const treader& r, const char* tag, T* values, int n)
{
    if (!zt_filechunck_openchild(r.handle, r.end, tag))
        return true;
    // Checked before anything is read, so a short child leaves the values untouched: a "POS_" of 8
    // bytes fails against 3 * 4 = 12. Extra bytes are tolerated.
    const bool fits = contentsize(r.handle) >= n * kWordBytes;
    for (int i = 0; fits && i < n; i++)
        readword(r.handle, &values[i]);
    // Closed on the failing path as well, so that the next lookup starts again from the enclosing
    // "LIGH" chunk.
    zt_filechunck_close(r.handle);
    return fits;
}

// The name: a 512-byte field in old files, a packed string from then on; empty when absent.
bool readname(const treader& r, char* name)
{
    if (!zt_filechunck_openchild(r.handle, r.end, "NAME"))
        return true;
    const int size = contentsize(r.handle);
    bool fits = false;
    // The size test comes first in both branches, so a chunk too small for its layout is never
    // read. The old layout needs the whole fixed field; the packed one needs at least one word,
    // and the length the read reports must not exceed the content.
    if (r.version < kPackedNameVersion)
        fits = size >= ZT_LIGHT_NAMESIZE && zt_filechunck_readstring(r.handle, name) > 0;
    else
        fits = size >= kWordBytes && zt_filechunck_readpackedstring(r.handle, name) <= size;
    zt_filechunck_close(r.handle);
    // A failed read may have left part of a name behind; it is emptied before the failure is
    // reported.
    if (!fits)
        name[0] = 0;
    return fits;
}

// The field, from a "FIEL" chunk or its older form; none when absent or empty. A chunk with
// content that gives no field is unreadable.
bool readfield(const treader& r, zt_tfield** field)
{
    // -1 means neither tag was found, which must stay distinct from 0, a chunk that is there but
    // empty.
    int size = -1;
    for (const char* tag : {"FIEL", "KINF"}) {
        if (zt_filechunck_openchild(r.handle, r.end, tag)) {
            size = contentsize(r.handle);
            // The chunk is opened only to learn its size and closed again, because
            // zt_field_loadchunck below looks it up by itself.
            zt_filechunck_close(r.handle);
            break;
        }
    }
    if (size < 0)
        return true;
    *field = zt_field_loadchunck(r.handle, r.end, 0);
    // No field is accepted only from an empty chunk; with a size of, say, 40 a null field makes
    // the whole light unreadable.
    return *field != nullptr || size == 0;
}

// The parts of the open chunk into a zero-filled light; false when one is too short or
// unreadable.
bool readparts(const treader& r, zt_tlight* light)
{
    // Stops at the first part that fails, and zt_light_loadchunck then frees the half-filled
    // light. The field is read last, so a failure in an earlier part leaves none allocated. The
    // colour fills elements 1 to 3; element 0 keeps its zero.
    return readname(r, light->name) && readwords(r, "FLAG", &light->flag, 1) &&
           readwords(r, "POS_", light->firstpos, 3) && readwords(r, "RADS", &light->radius, 1) &&
           readwords(r, "COLO", light->color + 1, 3) && readfield(r, &light->field);
}

// ---------------------------------------------------------------------------------------------
// Writing.

// The parts of a light, in their order.
void writeparts(zt_tlight* light, int file)
{
    zt_filechunck_writepackedstringchunck(file, "NAME", light->name);
    zt_filechunck_writeintchunck(file, "FLAG", static_cast<int>(light->flag));
    zt_filechunck_openwrite(file, "POS_");
    for (float value : light->firstpos)
        zt_filechunck_writefloat(file, value);
    zt_filechunck_close(file);
    // What is saved is where the light stands from now on.
    std::memcpy(light->pos, light->firstpos, sizeof light->pos);
    zt_filechunck_openwrite(file, "RADS");
    zt_filechunck_writefloat(file, light->radius);
    zt_filechunck_close(file);
    zt_filechunck_openwrite(file, "COLO");
    // Element 0 of the colour is not saved; the three written here match the three that readparts
    // expects.
    for (int c = 1; c < 4; c++)
        zt_filechunck_writeint(file, light->color[c]);
    zt_filechunck_close(file);
    zt_field_savechunck(light->field, file);
}

// ---------------------------------------------------------------------------------------------
// Flags.

void setflag(zt_tlight* light, uint32_t bit)
{
    if (light != nullptr)
        light->flag |= bit;
}

void clearflag(zt_tlight* light, uint32_t bit)
{
    if (light != nullptr)
        light->flag &= ~bit;
}

// Answers 0 for a null light as well as for a clear bit, so callers that negate it must test for
// null themselves.
int hasflag(const zt_tlight* light, uint32_t bit) { return light != nullptr && (light->flag & bit) != 0 ? 1 : 0; }

// Three floats (or ints) out of a light; zeroes without one.
template <typename T>
void getthree(const T* from, T* a, T* b, T* c)
{
    *a = from != nullptr ? from[0] : T{};
    *b = from != nullptr ? from[1] : T{};
    *c = from != nullptr ? from[2] : T{};
}

// Unlike getthree this takes no null target; the setters test the light first.
template <typename T>
void setthree(T* to, T a, T b, T c)
{
    to[0] = a;
    to[1] = b;
    to[2] = c;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Records and files.

zt_tlight* zt_light_new()
{
    // Cleared memory is the valid starting state: empty name, no field, no handle, and no flag
    // set, which also means enabled, since the flag marks disabled lights.
    return static_cast<zt_tlight*>(zt_mem_clearallocdebug(sizeof(zt_tlight), kFile, __LINE__));
}

zt_tlight* zt_light_copy(zt_tlight* light)
{
    if (light == nullptr)
        return nullptr;
    zt_tlight* copy = zt_light_new();
    if (copy == nullptr)
        return nullptr;
    *copy = *light;
    // The handle belongs to the original. Were it kept, freeing both records would call the free
    // callback twice on the same object.
    copy->parentclass = nullptr;
    copy->parentclassfree = nullptr;
    // The assignment above copied only the pointer; the copy needs a field of its own because
    // zt_light_free frees it with each record.
    copy->field = zt_field_copy(light->field);
    return copy;
}

void* zt_light_getparentclass(zt_tlight* light) { return light != nullptr ? light->parentclass : nullptr; }

// Replaces the handle without calling the callback of the previous one.
void zt_light_setparentclass(zt_tlight* light, void* handle, void (*free)(void* handle))
{
    if (light == nullptr)
        return;
    light->parentclass = handle;
    light->parentclassfree = free;
}

zt_tlight* zt_light_load(const char* filename) { return zt_filechunck_loadfile(filename, zt_light_loadchunck); }

zt_tlight* zt_light_loadchunck(int file, int end, int start)
{
    if (zt_filechunck_openread(file, end, "LIGH", start) < 0) {
        zt_winbox_printcolorconsol("zt_light_loadchunck() error: [LIGH] not found!",
                                   static_cast<int>(zt_bitmap_pixelconvert24to16(128, 0, 0)));
        return nullptr;
    }
    // The current version stands in when the chunk has no "VERS" child. It has to be settled
    // before readparts, which depends on it; a "VERS" too short to hold a word yields no light.
    treader r = {file, end, zt_quindral_getversion()};
    zt_tlight* light = nullptr;
    if (readwords(r, "VERS", &r.version, 1))
        light = zt_light_new();
    // Absent children count as read, so an empty "LIGH" chunk gives a zeroed light rather than
    // null.
    if (light != nullptr && !readparts(r, light)) {
        zt_light_free(light);
        light = nullptr;
    }
    zt_filechunck_close(file);
    return light;
}

int zt_light_save(zt_tlight* light, const char* filename)
{
    if (light == nullptr)
        return -1;
    return zt_filechunck_savefile(filename, [&](int handle) { zt_light_savechunck(light, handle); });
}

// Saving changes the light: writeparts puts the current position back to the placed one. A light
// placed at (0, 0, 0) and moved to (5, 0, 0) stands at (0, 0, 0) afterwards. A null light writes
// an empty chunk.
void zt_light_savechunck(zt_tlight* light, int file)
{
    zt_filechunck_openwrite(file, "LIGH");
    if (light != nullptr)
        writeparts(light, file);
    zt_filechunck_close(file);
}

void zt_light_free(zt_tlight* light)
{
    if (light == nullptr)
        return;
    zt_field_free(light->field);
    // The callback must run while the record still exists: a zt_light handle's destructor reads
    // the record and clears its handle there. Hence the record is released last.
    if (light->parentclassfree != nullptr && light->parentclass != nullptr)
        light->parentclassfree(light->parentclass);
    zt_mem_deallocdebug(light, kFile, __LINE__);
}

// Takes over everything but the handle and its callback, so a handle object of the light stays
// valid. Merging a light into itself does nothing, which keeps its field from being replaced
// needlessly.
void zt_light_merge(zt_tlight* light, zt_tlight* source)
{
    if (light == nullptr || source == nullptr || light == source)
        return;
    zt_tfield* field = zt_field_copy(source->field);
    // The light owns its field; a field it shares with the source stays the source's.
    if (light->field != source->field)
        zt_field_free(light->field);
    std::memcpy(light->name, source->name, sizeof light->name);
    light->flag = source->flag;
    light->field = field;
    std::memcpy(light->firstpos, source->firstpos, sizeof light->firstpos);
    std::memcpy(light->pos, source->pos, sizeof light->pos);
    light->radius = source->radius;
    std::memcpy(light->color, source->color, sizeof light->color);
    light->currentsector = source->currentsector;
}

// ---------------------------------------------------------------------------------------------
// Accessors.

char* zt_light_getname(zt_tlight* light) { return light != nullptr ? light->name : nullptr; }

void zt_light_setname(zt_tlight* light, const char* name)
{
    // A caller may pass back the pointer from zt_light_getname, which is this same buffer; copying
    // it onto itself is skipped.
    if (light != nullptr && name != light->name)
        zt_str_copy(light->name, name);
}

zt_tfield* zt_light_getfield(zt_tlight* light) { return light != nullptr ? light->field : nullptr; }

void zt_light_setfield(zt_tlight* light, zt_tfield* field)
{
    // Null is ignored, so this cannot take a field away. The light owns the new field from here on
    // and frees it in zt_light_free; the previous one is not freed.
    if (light != nullptr && field != nullptr)
        light->field = field;
}

void zt_light_enable(zt_tlight* light) { clearflag(light, ZT_LIGHT_FLAGDISABLED); }
void zt_light_disable(zt_tlight* light) { setflag(light, ZT_LIGHT_FLAGDISABLED); }
// The stored bit is inverted, so null is tested separately; otherwise a missing light would count
// as enabled.
int zt_light_isenabled(zt_tlight* light) { return light != nullptr && hasflag(light, ZT_LIGHT_FLAGDISABLED) == 0; }
void zt_light_setworld(zt_tlight* light) { setflag(light, ZT_LIGHT_FLAGWORLD); }
void zt_light_unsetworld(zt_tlight* light) { clearflag(light, ZT_LIGHT_FLAGWORLD); }
int zt_light_isworld(zt_tlight* light) { return hasflag(light, ZT_LIGHT_FLAGWORLD); }
void zt_light_setactor(zt_tlight* light) { setflag(light, ZT_LIGHT_FLAGACTOR); }
void zt_light_unsetactor(zt_tlight* light) { clearflag(light, ZT_LIGHT_FLAGACTOR); }
int zt_light_isactor(zt_tlight* light) { return hasflag(light, ZT_LIGHT_FLAGACTOR); }
void zt_light_setshadow(zt_tlight* light) { setflag(light, ZT_LIGHT_FLAGSHADOW); }
void zt_light_unsetshadow(zt_tlight* light) { clearflag(light, ZT_LIGHT_FLAGSHADOW); }
int zt_light_isshadow(zt_tlight* light) { return hasflag(light, ZT_LIGHT_FLAGSHADOW); }
void zt_light_setambient(zt_tlight* light) { setflag(light, ZT_LIGHT_FLAGAMBIENT); }

void zt_light_getfirstpos(zt_tlight* light, float* x, float* y, float* z)
{
    getthree(light != nullptr ? light->firstpos : nullptr, x, y, z);
}

// Placing a light also moves it there, whereas zt_light_setpos leaves the placed position, the one
// that is saved, alone.
void zt_light_setfirstpos(zt_tlight* light, float x, float y, float z)
{
    if (light == nullptr)
        return;
    setthree(light->firstpos, x, y, z);
    setthree(light->pos, x, y, z);
}

void zt_light_getpos(zt_tlight* light, float* x, float* y, float* z)
{
    getthree(light != nullptr ? light->pos : nullptr, x, y, z);
}

void zt_light_setpos(zt_tlight* light, float x, float y, float z)
{
    if (light != nullptr)
        setthree(light->pos, x, y, z);
}

float zt_light_getradius(zt_tlight* light) { return light != nullptr ? light->radius : 0.0f; }

void zt_light_setradius(zt_tlight* light, float radius)
{
    if (light != nullptr)
        light->radius = radius;
}

void zt_light_getcolor(zt_tlight* light, int32_t* red, int32_t* green, int32_t* blue)
{
    // Red, green and blue are elements 1 to 3, so the pointer starts one in, as in
    // zt_light_setcolor.
    getthree(light != nullptr ? light->color + 1 : nullptr, red, green, blue);
}

void zt_light_setcolor(zt_tlight* light, int32_t red, int32_t green, int32_t blue)
{
    if (light != nullptr)
        setthree(light->color + 1, red, green, blue);
}

// ---------------------------------------------------------------------------------------------
// Handle class.

zt_light::zt_light(zt_tlight* light) : record(light) { zt_light_setparentclass(light, this, &zt_light::deleteclass); }

// A handle deleted by its user no longer answers for the record, which would otherwise delete
// it a second time when it is freed.
zt_light::~zt_light()
{
    if (zt_light_getparentclass(record) == this)
        zt_light_setparentclass(record, nullptr, nullptr);
}

// Being noexcept, it may return null, and the new expression then skips the constructor and gives
// null, which getlight passes on.
void* zt_light::operator new(size_t size) noexcept
{
    return zt_mem_clearallocdebug(static_cast<unsigned int>(size), kHandleFile, __LINE__);
}

void zt_light::operator delete(void* handle)
{
    if (handle != nullptr)
        zt_mem_deallocdebug(handle, kHandleFile, __LINE__);
}

// Has the plain function signature the record's callback needs; the cast back to zt_light makes
// the destructor run.
void zt_light::deleteclass(void* handle) { delete static_cast<zt_light*>(handle); }

// One handle per record: the first call creates it and the constructor registers it, later calls
// return the same one. A handle already stored must be a zt_light, as the cast does not check.
zt_light* zt_light::getlight(zt_tlight* light)
{
    if (light == nullptr)
        return nullptr;
    if (void* handle = zt_light_getparentclass(light))
        return static_cast<zt_light*>(handle);
    return new zt_light(light);
}
