// vhzgen: makes the standard precompiled header of the script toolchain at build time. It
// precompiles the declaration sources of the engine modules with the toolchain itself (they
// need no header), packs the header as a single-file package with method 2, and writes it as
// the source of the byte array zt_vektools_vhz that the programs link.
//
// Usage: vhzgen <source folder> <output file> <declaration source>... (the sources named
// relative to the source folder).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tools/common/toolargs.hpp"

// The program that makes the standard header has none of its own.
zt_uint8 zt_vektools_vhz[1] = {0};
const int zt_vektools_vhzsize = 0;

namespace {

const ttool kTool = {"vhzgen",
                     "usage: vhzgen <source folder> <output file> <declaration source>...",
                     "Makes the standard precompiled header of the script toolchain from the declaration sources\n"
                     "(named relative to the source folder) and writes it as the C++ source of the byte array\n"
                     "zt_vektools_vhz.",
                     "",
                     3,
                     -1};

constexpr unsigned int kHeapSize = 1048576;
constexpr int kFileCacheSize = 8192;
// The steps of the header, kept in memory files.
constexpr const char* kHeader = "zt_vektools.vph";
constexpr const char* kPackage = "zt_vektools.vhz";
constexpr const char* kListing = "zt_vektools_vhz.inc";

void start(const char* folder)
{
    zt_plugin_install();
    zt_quindral_connect();
    zt_lowmem_init(kHeapSize);
    zt_sys_install();
    host_disc_setroot(folder);
    zt_file_setcachesize(kFileCacheSize);
    zt_vek_install();
    zt_winbox_install();
    zt_vektools_install();
}

// The precompiled header packed and listed as C source in memory files; false on an error.
bool makelisting(const std::vector<std::string>& sources)
{
    zt_vektools_setflag(ZT_VEKTOOLS_FLAGNOSTANDARDHEADER);
    for (const std::string& source : sources)
        zt_vektools_includevek(source.c_str());
    for (const char* name : {kHeader, kPackage, kListing})
        zt_filememory_directcreate(name);
    zt_vektools_precompilevph(kHeader);
    // Packed with method 2 whatever the configured method: the toolchain packs so in debug mode.
    zt_sys_setdebugmode(1);
    if (zt_vektools_getnberrorfound() != 0 || zt_vektools_packvez(kPackage, kHeader) != 0)
        return false;
    return zt_vektools_convertbintoc(kPackage, kListing, "zt_vektools_vhz") == 0;
}

void writesource(const std::string& output)
{
    void* listing = nullptr;
    int size = 0;
    zt_filememory_getbuffer(kListing, &listing, &size);
    std::string source = "// The standard precompiled header of the script toolchain, made at build time by vhzgen.\n"
                         "#include \"engine/script/zt_vektools.hpp\"\n\n";
    source.append(static_cast<const char*>(listing), static_cast<size_t>(size));
    source += "\nconst int zt_vektools_vhzsize = sizeof(zt_vektools_vhz);\n";
    tools_writefile(output, source.data(), source.size());
}

int run(const std::vector<std::string>& args)
{
    const std::filesystem::path folder = tools_inputfolder(args[0]);
    const std::vector<std::string> sources(args.begin() + 2, args.end());
    for (const std::string& source : sources) {
        tools_inputfile((folder / source).string());
        tools_notinput(args[1], (folder / source).string());
    }
    start(args[0].c_str());
    if (!makelisting(sources))
        tools_fail("the standard precompiled header could not be made", TOOLS_FILESTATUS);
    writesource(args[1]);
    return 0;
}
} // namespace

int main(int argc, char** argv) { return tools_main(kTool, argc, argv, run); }
