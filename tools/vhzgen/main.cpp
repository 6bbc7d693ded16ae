// vhzgen: makes the standard precompiled header of the script toolchain at build time. It
// precompiles the declaration sources of the engine modules with the toolchain itself (they
// need no header), packs the header as a single-file package with method 2, and writes it as
// the source of the byte array zt_vektools_vhz that the programs link.
//
// Usage: vhzgen <source folder> <output file> <declaration source>... (the sources named
// relative to the source folder).
#include <cstdio>
#include <fstream>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vektools.hpp"

// The program that makes the standard header has none of its own.
zt_uint8 zt_vektools_vhz[1] = {0};
const int zt_vektools_vhzsize = 0;

namespace {

constexpr unsigned int kHeapSize = 1048576;
constexpr int kFileCacheSize = 8192;
// The steps of the header, kept in memory files.
constexpr const char* kHeader = "zt_vektools.vph";
constexpr const char* kPackage = "zt_vektools.vhz";
constexpr const char* kListing = "zt_vektools_vhz.inc";

void start(const char* folder)
{
    zt_plugin_install();
    zt_lowmem_init(kHeapSize);
    zt_sys_install();
    host_disc_setroot(folder);
    zt_file_setcachesize(kFileCacheSize);
    zt_vek_install();
    zt_winbox_install();
    zt_vektools_install();
}

// The precompiled header packed and listed as C source in memory files; false on an error.
bool makelisting(int nbsource, char** sources)
{
    zt_vektools_setflag(ZT_VEKTOOLS_FLAGNOSTANDARDHEADER);
    for (int i = 0; i < nbsource; i++)
        zt_vektools_includevek(sources[i]);
    for (const char* name : {kHeader, kPackage, kListing})
        zt_filememory_directcreate(name);
    zt_vektools_precompilevph(kHeader);
    // Packed with method 2 whatever the configured method: the toolchain packs so in debug mode.
    zt_sys_setdebugmode(1);
    if (zt_vektools_getnberrorfound() != 0 || zt_vektools_packvez(kPackage, kHeader) != 0)
        return false;
    zt_vektools_convertbintoc(kPackage, kListing, "zt_vektools_vhz");
    return true;
}

bool writesource(const char* output)
{
    void* listing = nullptr;
    int size = 0;
    zt_filememory_getbuffer(kListing, &listing, &size);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << "// The standard precompiled header of the script toolchain, made at build time by vhzgen.\n"
        << "#include \"engine/script/zt_vektools.hpp\"\n\n";
    out.write(static_cast<const char*>(listing), size);
    out << "\nconst int zt_vektools_vhzsize = sizeof(zt_vektools_vhz);\n";
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fputs("usage: vhzgen <source folder> <output file> <declaration source>...\n", stderr);
        return 2;
    }
    start(argv[1]);
    const bool made = makelisting(argc - 3, argv + 3) && writesource(argv[2]);
    if (!made)
        std::fprintf(stderr, "vhzgen: the standard precompiled header could not be made\n");
    return made ? 0 : 1;
}
