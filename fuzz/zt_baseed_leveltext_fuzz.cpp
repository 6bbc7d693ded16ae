// Feeds arbitrary text to the level text reader, as the level text of an empty base. Every actor
// it makes stands on a model; the text the base then writes reads back onto it (names holding
// quotes or commas cannot be written so that they read back the same, so the counts may change),
// and the base frees without a trace.
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "fuzz/zt_fuzzoptions.hpp"

namespace {

void checkactors(zt_tbase* base)
{
    for (int32_t a = 0; a < zt_base_getnbactor(base); a++)
        zt_fuzzmemory_check(zt_base_getindexedmodel(base, zt_base_getindexedactor(base, a)->modelindex) != nullptr);
}

void run(int)
{
    zt_tbase* base = zt_base_new();
    zt_base_setname(base, "level");
    ptr_tbaseed.base = base;
    zt_baseed_importlevel();
    checkactors(base);
    zt_baseed_exportlevel();
    zt_baseed_importlevel();
    checkactors(base);
    ptr_tbaseed.base = nullptr;
    zt_base_free(base);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzoptions_run("level.cfg", data, size, run);
}
