// Shared set-up of the loader fuzz targets: an installed engine foundation, a quiet console,
// and a scratch disc folder into which each input is written as a file for the loader to open.
#pragma once
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_os.hpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

inline void zt_fuzzdisc_quiet(int, const char*) {}

// Installs the engine once and writes the input to the file name on the scratch disc.
inline void zt_fuzzdisc_put(const char* name, const uint8_t* data, size_t size)
{
    static std::string root = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zt_fuzz_XXXXXX").string();
        std::string folder = mkdtemp(pattern.data());
        host_disc_setroot(folder.c_str());
        host_os_setsink(zt_fuzzdisc_quiet);
        zt_lowmem_init(1048576);
        zt_sys_install();
        zt_winbox_install();
        return folder;
    }();
    std::ofstream(root + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A loader run must give back every block it took.
inline void zt_fuzzdisc_checkblocks(int before)
{
    if (zt_lowmem_getnbusedblock() != before)
        std::abort();
}
