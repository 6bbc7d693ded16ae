// Feeds arbitrary bytes to the compiled script file loader (as an executable, or as a package
// holding one), then works on every class it accepts: disassembles each instruction, binds a
// native function by name, saves the classes again and loads that copy, and frees everything.
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekfile.hpp"
#include "fuzz/zt_fuzzvek.hpp"

namespace {

int native() { return 1; }

void inspect(zt_tvek* vekclass)
{
    char where[512], what[512], operands[512], source[512];
    for (int address = 0; address < zt_vek_getnbadress(vekclass); address++)
        zt_vek_disassemble(vekclass, address, where, what, operands, source);
    zt_vek_registerintfunction(vekclass, "zt_fuzz_native", native);
    zt_vek_getlabeladress(vekclass, "main");
}

// Every registered class is written to a memory file and loaded from it again.
void roundtrip()
{
    zt_filememory_directcreate("copy.vex");
    int file = -1;
    zt_file_open("copy.vex", &file, 0);
    for (int i = 0; i < zt_vek_getnbclass(); i++)
        zt_vek_savechunck(zt_vek_getindexedclass(i), file);
    zt_file_close(file);
    zt_vek_load("copy.vex");
}

void run(int)
{
    if (zt_vek_load("input.vex") != nullptr) {
        for (int i = 0; i < zt_vek_getnbclass(); i++)
            inspect(zt_vek_getindexedclass(i));
        roundtrip();
    }
    zt_vek_freeall();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zt_fuzzvek_install();
    return zt_fuzzmemory_run("input.vex", data, size, run);
}
