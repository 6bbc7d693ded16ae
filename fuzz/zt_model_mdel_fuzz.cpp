// Feeds arbitrary bytes to the model reader, into a new base. A refused model leaves the base
// without models; a model it accepts must save, load into a second base and save again to the
// same bytes; freeing the bases frees every model with all it holds.
#include "engine/files/zt_file.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/world/zt_skin.hpp"
#include "fuzz/zt_fuzzoptions.hpp"
#include "fuzz/zt_fuzzscene.hpp"

namespace {
zt_tmodel* load(zt_tbase* base, const char* name)
{
    const int size = zt_file_getsize(name);
    int handle = -1;
    zt_file_open(name, &handle, 1);
    if (handle < 0)
        return nullptr;
    zt_tmodel* model = zt_model_loadchunck(base, handle, size, 0);
    zt_file_close(handle);
    return model;
}

void save(zt_tmodel* model, const char* name)
{
    zt_filememory_directcreate(name);
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_model_savechunck(model, handle);
    zt_file_close(handle);
}

// Bytes of the skin's scenes as saved: the only part that packed data can make far larger than
// the input.
int64_t savedbytes(const zt_tmodel* model)
{
    int64_t bytes = 0;
    for (int32_t lod = 0; lod < ZT_SKIN_NBLOD; lod++)
        bytes += zt_fuzzscene_savedbytes(zt_skin_getscn3d(model->skin, lod));
    return bytes;
}

void roundtrip(zt_tmodel* model)
{
    save(model, "first.mdl");
    zt_tbase* other = zt_base_new();
    zt_fuzzmemory_check(load(other, "first.mdl") != nullptr && zt_base_getnbmodel(other) == 1);
    save(zt_base_getindexedmodel(other, 0), "second.mdl");
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.mdl", "second.mdl"));
    zt_model_checkgroupanim(zt_base_getindexedmodel(other, 0));
    zt_base_free(other);
}

void run(int)
{
    zt_tbase* base = zt_base_new();
    zt_tmodel* model = load(base, "model.mdl");
    zt_fuzzmemory_check((model != nullptr) == (zt_base_getnbmodel(base) == 1));
    if (model != nullptr && savedbytes(model) <= kZtFuzzSceneRoundTripBytes)
        roundtrip(model);
    zt_base_free(base);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzoptions_run("model.mdl", data, size, run);
}
