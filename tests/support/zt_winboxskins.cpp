/*
 * Copies the chosen skin files from disc into memory files, runs zt_winbox_install while they are
 * mounted, then unmounts them and passes its result on.
 */
#include "tests/support/zt_winboxskins.hpp"

#include "engine/files/zt_filememory.hpp"
#include "engine/gui/zt_winbox.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int zt_testwinbox_install(bool all)
{
    namespace fs = std::filesystem;
    std::vector<std::string> mounted;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(ZT_WINBOX_SKINS) / "winbox")) {
        // The prefix is rebuilt by hand because filename() drops the folder: logoquindral.pkd
        // becomes winbox/logoquindral.pkd, the form the filter below compares.
        const std::string name = "winbox/" + e.path().filename().string();
        if (!all && name != "winbox/logoquindral.pkd")
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string data = bytes.str();
        zt_filememory_directinstall(name.c_str(), data.data(), static_cast<int>(data.size()));
        mounted.push_back(name);
    }
    const int result = zt_winbox_install();
    // Waits until the install has run; a name left mounted would fail fixtures expecting nbmemory
    // to be 0.
    for (const std::string& name : mounted)
        zt_filememory_uninstall(name.c_str());
    return result;
}
