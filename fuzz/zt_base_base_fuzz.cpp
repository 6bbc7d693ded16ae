// Feeds arbitrary bytes to the level base loader, as the user chunk of a world file. A base it
// accepts must save, load and save again to the same bytes, answer its look-ups, pass the check
// and give back everything when freed.
#include "engine/files/zt_file.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/world/zt_world3d.hpp"
#include "fuzz/zt_fuzzoptions.hpp"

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
