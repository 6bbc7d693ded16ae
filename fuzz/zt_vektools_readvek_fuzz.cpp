// The toolchain's source reader over arbitrary sources that include one another: the input is
// cut at its zero bytes into the memory files "f0.vek", "f1.vek", ... and "f0.vek" is read with
// its includes (an include may also name a precompiled header). The reader must give back a text
// of the size it reports, leave the sources' memory files as they were, close every file it
// opened and keep no block of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/zt_mem.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "engine/script/zt_vektools.hpp"
#include "fuzz/zt_fuzzmemory.hpp"

namespace {

constexpr int kMaxFiles = 8;

// The foundation, then the script runtime and the toolchain that reading a source needs.
void install()
{
    zt_fuzzmemory_install();
    static const bool installed = [] {
        zt_file_setcachesize(8192);
        zt_vek_install();
        zt_vektools_install();
        return true;
    }();
    (void)installed;
}

std::vector<std::string> cutfiles(const uint8_t* data, size_t size)
{
    std::vector<std::string> files(1);
    for (size_t i = 0; i < size; i++) {
        if (data[i] != 0)
            files.back() += static_cast<char>(data[i]);
        else if (files.size() < kMaxFiles)
            files.emplace_back();
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    install();
    const std::vector<std::string> files = cutfiles(data, size);
    std::vector<std::string> names;
    for (size_t i = 0; i < files.size(); i++) {
        names.push_back("f" + std::to_string(i) + ".vek");
        zt_filememory_directinstall(names.back().c_str(), files[i].data(), static_cast<int>(files[i].size()));
    }
    const int blocks = zt_lowmem_getnbusedblock();
    int textsize = -1;
    char* text = nullptr;
    zt_vektools_readvek("f0.vek", &textsize, &text);
    zt_fuzzmemory_check((text == nullptr) == (textsize == 0));
    for (int i = 0; i < textsize; i++)
        zt_fuzzmemory_check(text[i] != '\r');
    zt_mem_deallocdebug(text, __FILE__, __LINE__);
    // An include that names a precompiled header fills the compiler's tables: they go again.
    zt_vek_finishprecompilation();
    zt_fuzzmemory_check(ptr_tfileglobal.nbmemory == static_cast<int>(names.size()) && ptr_tfileglobal.nbhandle == 0);
    zt_fuzzmemory_check(zt_lowmem_getnbusedblock() == blocks);
    for (const std::string& name : names)
        zt_filememory_uninstall(name.c_str());
    zt_fuzzmemory_check(ptr_tfileglobal.nbmemory == 0);
    return 0;
}
