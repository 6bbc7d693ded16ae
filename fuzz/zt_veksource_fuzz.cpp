// Feeds arbitrary bytes to the source reader with its includes: the input is cut at each byte 0
// into up to four memory files "0.vek" to "3.vek" that may include each other (or themselves,
// or files that do not exist); "0.vek" is read with everything it includes, and the text read
// is compiled.
#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekdriver.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "engine/script/zt_veksource.hpp"
#include "fuzz/zt_fuzzvek.hpp"

#include <string>

namespace {

constexpr int kFiles = 4;

void quiet(const char*) {}

// The parts of the input as the files 0.vek to 3.vek.
void installparts(const uint8_t* data, int size)
{
    int start = 0;
    int part = 0;
    for (int i = 0; i <= size && part < kFiles; i++) {
        if (i < size && data[i] != 0)
            continue;
        const std::string name = std::to_string(part++) + ".vek";
        zt_filememory_directinstall(name.c_str(), data + start, i - start);
        start = i + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zt_fuzzvek_install();
    return zt_fuzzmemory_run("input", data, size, [data](int total) {
        installparts(data, total);
        int length = 0;
        char* text = nullptr;
        zt_vek_readsource("0.vek", &length, &text, quiet);
        zt_vek_precompile(zt_winbox_texteditorcreatefrombuffer(text, length));
        zt_mem_deallocdebug(text, "zt_veksource_fuzz.cpp", __LINE__);
        zt_vek_finishprecompilation();
        zt_vek_freeall();
    });
}
