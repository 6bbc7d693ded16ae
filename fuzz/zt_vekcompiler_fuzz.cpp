// Feeds arbitrary source text to the script compiler: the text is compiled as a class; a class
// that compiles is saved, loaded again from the saved copy and freed with everything else.
#include "engine/files/zt_texteditor.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekdriver.hpp"
#include "engine/script/zt_vekfile.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "fuzz/zt_fuzzvek.hpp"

namespace {

void roundtrip(zt_tvek* vekclass)
{
    zt_filememory_directcreate("copy.vex");
    int file = -1;
    zt_file_open("copy.vex", &file, 0);
    zt_vek_savechunck(vekclass, file);
    zt_file_close(file);
    zt_vek_load("copy.vex");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zt_fuzzvek_install();
    return zt_fuzzmemory_run("input.vek", data, size, [](int) {
        zt_vek_precompile(zt_winbox_texteditorloadtxt("input.vek"));
        if (zt_tvek* vekclass = zt_vek_finishprecompilation())
            roundtrip(vekclass);
        zt_vek_freeall();
    });
}
