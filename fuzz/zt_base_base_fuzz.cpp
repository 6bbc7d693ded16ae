// Feeds arbitrary bytes to the level base loader, as the user chunk of a world file. A base it
// accepts that is not too large to copy (fuzz/zt_fuzzscene.hpp) must save, load and save again to the same bytes, answer its look-ups, pass the check
// and give back everything when freed.
#include "engine/files/zt_file.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/render3d/zt_eng3dquatern.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_world3d.hpp"
#include "fuzz/zt_fuzzoptions.hpp"
#include "fuzz/zt_fuzzscene.hpp"

namespace {
void save(zt_tbase* base, const char* name)
{
    zt_filememory_directcreate(name);
    int handle = -1;
    zt_file_open(name, &handle, 0);
    zt_world3d_setuserptr(base->world3d, base);
    zt_world3d_savechunck(base->world3d, handle, zt_base_savechunck);
    zt_file_close(handle);
}

// Bytes of the base's world, model skins, pictures and path keys as saved.
int64_t savedbytes(const zt_tbase* base)
{
    int64_t bytes = zt_fuzzscene_worldbytes(base->world3d);
    for (int32_t m = 0; m < base->nbmodel; m++)
        bytes += zt_fuzzscene_skinbytes(base->model[m].skin);
    for (int32_t b = 0; b < base->nbbitmap; b++)
        bytes += zt_fuzzscene_picturebytes(base->bitmap[b] != nullptr ? base->bitmap[b]->bitmap : nullptr);
    for (int32_t p = 0; p < base->nbpath; p++)
        bytes += int64_t(sizeof(zt_teng3dquatern)) * base->path[p]->nbkey;
    return bytes;
}

// Every actor a saved base keeps stands on one of its models.
void exercise(zt_tbase* base)
{
    for (int32_t a = 0; a < zt_base_getnbactor(base); a++) {
        const zt_tactor* actor = zt_base_getindexedactor(base, a);
        zt_fuzzmemory_check(zt_base_getindexedmodel(base, actor->modelindex) != nullptr);
        zt_fuzzmemory_check(zt_base_getactorindex(base, actor) == a);
    }
    for (int32_t e = 0; e < zt_base_getnbeventbox(base); e++)
        zt_fuzzmemory_check(zt_base_getindexedeventbox(base, e) != nullptr);
    zt_base_deletemodel(base, 0);
    zt_base_copyactor(base, 0);
}

void run(int)
{
    zt_tbase* base = zt_base_load("level.wld");
    if (base == nullptr)
        return;
    // A base that would save to more is only freed.
    if (savedbytes(base) > kZtFuzzSceneRoundTripBytes) {
        zt_base_free(base);
        return;
    }
    save(base, "first.wld");
    zt_tbase* again = zt_base_load("first.wld");
    zt_fuzzmemory_check(again != nullptr);
    save(again, "second.wld");
    zt_fuzzmemory_check(zt_fuzzmemory_same("first.wld", "second.wld"));
    exercise(again);
    zt_base_free(again);
    zt_base_free(base);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzoptions_run("level.wld", data, size, run);
}
