// Feeds arbitrary bytes to the precompiled header loader; a header that loads is saved again,
// loaded from that copy, and serves a small compilation, which then frees every table.
#include "engine/files/zt_texteditor.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekdriver.hpp"
#include "engine/script/zt_vekheader.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "fuzz/zt_fuzzvek.hpp"

namespace {

// A compilation that uses the loaded vocabulary, then ends and frees the tables.
void compile()
{
    static const char source[] = "dim p,void\nmov $d1,p.x\nt 1\nf 1,2\n";
    zt_vek_precompile(zt_winbox_texteditorcreatefrombuffer(source, static_cast<int>(sizeof(source) - 1)));
    zt_vek_finishprecompilation();
    zt_vek_freeall();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zt_fuzzvek_install();
    return zt_fuzzmemory_run("input.vph", data, size, [](int) {
        if (zt_vek_loadprecompiledheader("input.vph") != 0) {
            zt_vek_precompile(zt_winbox_texteditornew());
            zt_filememory_directcreate("copy.vph");
            zt_vek_saveprecompiledheader("copy.vph");
            zt_vek_finishprecompilation();
            zt_vek_loadprecompiledheader("copy.vph");
            zt_vek_loadprecompiledheader("input.vph");
        }
        compile();
    });
}
