/*
 * Runs an engine writer against a memory file and turns what it wrote into bytes, or for
 * tools_save into a disc file. capture creates the memory file, calls the writer with its name and
 * takes the bytes out before it judges the answer, so the memory file is removed even when the
 * tool then ends. tools_save also refuses empty output, so the disc file is touched only with
 * bytes in hand.
 */
#include "tools/common/toolsave.hpp"

#include "engine/files/zt_filememory.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "tools/common/toolargs.hpp"

#include <filesystem>

void tools_checkwrite(const std::string& shown, bool written)
{
    if (!written)
        tools_fail("cannot write \"" + shown + "\": the engine's writer failed", TOOLS_FILESTATUS);
}

std::string tools_takememory(const char* name)
{
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer(name, &data, &size);
    // The bytes are copied here because the uninstall that follows removes the memory file.
    std::string bytes = data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : "";
    zt_filememory_uninstall(name);
    return bytes;
}

namespace {
// The bytes write(name) writes in memory; a writer that fails ends the tool, naming shown.
std::string capture(const char* name, const std::function<int(const char*)>& write, const std::string& shown)
{
    zt_filememory_directcreate(name);
    const int answer = write(name);
    std::string bytes = tools_takememory(name);
    tools_checkwrite(shown, answer == 0);
    return bytes;
}
} // namespace

std::string tools_capture(const char* name, const std::function<int(const char*)>& write)
{
    return capture(name, write, name);
}

void tools_save(const char* name, const std::function<int(const char*)>& write)
{
    const std::filesystem::path path = std::filesystem::path(host_disc_getroot()) / name;
    const std::string bytes = capture(name, write, path.string());
    if (bytes.empty())
        tools_fail("cannot write \"" + path.string() + "\": the engine's writer wrote nothing", TOOLS_FILESTATUS);
    tools_writefile(path, bytes.data(), bytes.size());
}
