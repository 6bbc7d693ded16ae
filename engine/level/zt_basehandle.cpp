// Level bases: the handle class, and the handles it hands out for the base's world, models,
// actors, lights and materials.
#include "engine/core/zt_mem.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {
constexpr const char kHandleFile[] = "zt_base_hpp";

// The record's handle: the one it has, else a new one, which registers itself with the record.
template <typename THandle, typename TRecord>
THandle* handleof(TRecord* record, void* (*getparentclass)(TRecord*))
{
    // A lookup that found nothing passes straight through as a null handle.
    if (record == nullptr)
        return nullptr;
    if (void* handle = getparentclass(record))
        return static_cast<THandle*>(handle);
    return new THandle(record);
}

// Gives handleof a function of exactly the pointer type it takes for this record.
void* materialparentclass(zt_tmaterial3d* material) { return zt_material3d_getparentclass(material); }
} // namespace

// Registers the handle together with the function that deletes it, so the record can dispose of
// its handle when it is freed.
zt_base::zt_base(zt_tbase* base) : record(base) { zt_base_setparentclass(base, this, &zt_base::deleteclass); }

// A handle deleted by its user no longer answers for the record, which would otherwise delete
// it a second time when it is freed.
zt_base::~zt_base()
{
    // The comparison matters when another handle has since been registered for the record: that
    // one must stay in place.
    if (record != nullptr && record->parentclass == this)
        zt_base_setparentclass(record, nullptr, nullptr);
}

// Being noexcept, a null result makes the new expression skip the constructor and yield null,
// which is what lets newbase and load test the handle.
void* zt_base::operator new(size_t size) noexcept
{
    return zt_mem_clearallocdebug(static_cast<unsigned int>(size), kHandleFile, __LINE__);
}

void zt_base::operator delete(void* handle)
{
    if (handle != nullptr)
        zt_mem_deallocdebug(handle, kHandleFile, __LINE__);
}

// Static, because the record stores a plain function pointer and passes the handle as void*.
void zt_base::deleteclass(void* handle) { delete static_cast<zt_base*>(handle); }

zt_base* zt_base::newbase()
{
    zt_tbase* base = zt_base_new();
    if (base == nullptr)
        return nullptr;
    auto* handle = new zt_base(base);
    // Without a handle nobody would hold the new base, so it is freed before null is returned.
    if (handle == nullptr)
        zt_base_free(base);
    return handle;
}

zt_base* zt_base::load(const char* filename)
{
    zt_tbase* base = zt_base_load(filename);
    if (base == nullptr)
        return nullptr;
    // From here the handle stands for the loaded base; if it cannot be made, the base is released
    // as in newbase.
    auto* handle = new zt_base(base);
    if (handle == nullptr)
        zt_base_free(base);
    return handle;
}

void zt_base::insertworld3d(zt_world3d* world)
{
    // A null handle is passed on as a null record, so the choice of what that means stays with the
    // base function.
    zt_base_insertworld3d(record, world != nullptr ? world->getbaseclass() : nullptr);
}

zt_world3d* zt_base::getworld3d() const
{
    return handleof<zt_world3d>(zt_base_getworld3d(record), zt_world3d_getparentclass);
}

zt_model* zt_base::getnamedmodel(const char* name) const
{
    // Models and lights get their handles from their own classes, not from handleof.
    return zt_model::getmodel(zt_base_getnamedmodel(record, name));
}

int32_t zt_base::getmodelindex(zt_model* model) const
{
    return zt_base_getmodelindex(record, model != nullptr ? model->getbaseclass() : nullptr);
}

zt_actor* zt_base::getnamedactor(const char* name) const
{
    return handleof<zt_actor>(zt_base_getnamedactor(record, name), zt_actor_getparentclass);
}

int32_t zt_base::getactorindex(zt_actor* actor) const
{
    return zt_base_getactorindex(record, actor != nullptr ? actor->getbaseclass() : nullptr);
}

zt_light* zt_base::getindexedlight(int32_t index) const
{
    return zt_light::getlight(zt_base_getindexedlight(record, index));
}

void zt_base::insertbitmap(zt_bitmap* bitmap)
{
    zt_base_insertbitmap(record, bitmap != nullptr ? bitmap->getbaseclass() : nullptr);
}

int32_t zt_base::getbitmapindex(zt_bitmap* bitmap) const
{
    return zt_base_getbitmapindex(record, bitmap != nullptr ? bitmap->getbaseclass() : nullptr);
}

int zt_base::testcol3dcylinder(int collisionid, float sx, float sy, float sz, float radius, float* ex, float* ey,
                               float* ez, float* nx, float* ny, float* nz, int flags)
{
    // The argument order differs from the method's: the in-out points, normals and flags go first,
    // and the start point and radius come last.
    return zt_base_testcol3dcylinder(record, collisionid, ex, ey, ez, nx, ny, nz, flags, sx, sy, sz, radius);
}

zt_material3d* zt_base::getindexedbitmapmaterial3d(int32_t index) const
{
    // The index selects from the base's bitmap list, whose entries are materials.
    return handleof<zt_material3d>(zt_base_getindexedbitmapmaterial3d(record, index), materialparentclass);
}
