// Feeds arbitrary bytes to the window designer's resource file reader. Whatever the file holds,
// the description stays within what the data can carry (sizes within the designer's limits, no
// more resources than the rest of the file could hold), and a description written after it is
// read back to the same statements.
#include "engine/files/zt_filememory.hpp"
#include "engine/gui/zt_winboxwbressource.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

#include <cstring>

namespace {
struct Design
{
    zt_twbeditorwindow window;
    Design()
    {
        std::memset(&window, 0, sizeof(window));
        zt_winbox_windoweditornew(&window);
    }
    ~Design() { zt_winbox_windoweditornew(&window); }
};

// The statement section of a saved file: everything before its end statement.
int statements(const char* name, const char** data)
{
    void* bytes = nullptr;
    int size = 0;
    zt_filememory_getbuffer(name, &bytes, &size);
    *data = static_cast<const char*>(bytes);
    const char* end = static_cast<const char*>(memmem(bytes, static_cast<size_t>(size), "wbeditor_end()", 14));
    zt_fuzzmemory_check(end != nullptr);
    return static_cast<int>(end - *data);
}

void save(zt_twbeditorwindow* window, const char* name)
{
    zt_filememory_directcreate(name);
    zt_winbox_windoweditorsave(window, name);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zt_fuzzmemory_run("input.rsc", data, size, [](int length) {
        Design read;
        zt_winbox_windoweditorload(&read.window, "input.rsc");
        zt_fuzzmemory_check(read.window.sizex >= 8 && read.window.sizex <= 1024);
        zt_fuzzmemory_check(read.window.sizey >= 8 && read.window.sizey <= 1024);
        zt_fuzzmemory_check(read.window.nbressource >= 0 && read.window.nbressource <= length / 64 + 1);
        zt_winbox_windoweditornormalise(&read.window);
        save(&read.window, "first.rsc");
        Design again;
        zt_winbox_windoweditorload(&again.window, "first.rsc");
        save(&again.window, "second.rsc");
        const char* first = nullptr;
        const char* second = nullptr;
        const int n = statements("first.rsc", &first);
        zt_fuzzmemory_check(statements("second.rsc", &second) == n && std::memcmp(first, second, n) == 0);
    });
}
