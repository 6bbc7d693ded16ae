#include "engine/gui/zt_winbox.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_plugin.hpp"
#include "engine/platform/zt_driver.hpp"

#include <cstring>
#include <initializer_list>

zt_twinbox ptr_twinbox;

namespace {
constexpr const char kFile[] = "zt_winbox.cpp";
constexpr int kRingBytes = ZT_WINBOX_CONSOLNBLINE * ZT_WINBOX_CONSOLLINESIZE;
constexpr int kLastLine = ZT_WINBOX_CONSOLNBLINE - 1;

char* ring_line(int index) { return ptr_twinbox.consoltext + index * ZT_WINBOX_CONSOLLINESIZE; }

// Moves every ring line up by one (the oldest is lost) and gives the newest, now empty, line
// the colour.
void ring_newline(int colour)
{
    std::memmove(ptr_twinbox.consoltext, ring_line(1), kRingBytes - ZT_WINBOX_CONSOLLINESIZE);
    std::memmove(ptr_twinbox.consolcolor, ptr_twinbox.consolcolor + 1, kLastLine * sizeof(uint16_t));
    std::memset(ring_line(kLastLine), 0, ZT_WINBOX_CONSOLLINESIZE);
    ptr_twinbox.consolcolor[kLastLine] = static_cast<uint16_t>(colour);
}

// Appends the first n bytes of text to the ring: every call opens a new line, a line feed ends
// a line, carriage returns are dropped and lines are cut at 70 characters.
void ring_print(const char* text, int n, int colour)
{
    if (!ptr_twinbox.consoltext)
        return;
    int column = 0;
    if (n == 0)
        ring_newline(colour);
    for (int i = 0; i < n; i++) {
        char b = text[i];
        if (column == 0 || column == ZT_WINBOX_CONSOLLINESIZE) {
            ring_newline(colour);
            column = 0;
        }
        if (b == '\n')
            column = 0;
        else if (b != '\r')
            ring_line(kLastLine)[column++] = b;
    }
}

// Appends the first n bytes of text and a line feed to "console.log"; the file is opened and
// closed for every text so that the log is complete even if the program stops abruptly.
int log_print(const char* text, int n)
{
    int handle;
    zt_file_open("console.log", &handle, 0);
    zt_file_seek(handle, 0, 2);
    zt_file_write(handle, text, n);
    zt_file_write(handle, "\n", 1);
    zt_file_close(handle);
    return zt_file_error;
}

void setparameter(int slot, int value) { zt_plugin_callbacksetintparameter(slot, value); }
void setparameter(int slot, const void* value) { zt_plugin_callbacksetvoidparameter(slot, const_cast<void*>(value)); }

// Runs a dialog's hook with the arguments in the slots given; false when none is registered.
template <class... A>
bool runhook(int hookslot, int* result, std::initializer_list<int> slots, A... args)
{
    zt_tplugincallback* hook = zt_plugin_gethook(hookslot);
    if (hook == nullptr)
        return false;
    const int* slot = slots.begin();
    (setparameter(*slot++, args), ...);
    *result = zt_plugin_callbackrunintfunction(hook);
    return true;
}

void clear(char* text)
{
    if (text != nullptr)
        text[0] = 0;
}
} // namespace

void zt_winbox_install()
{
    ptr_twinbox.consoltext = static_cast<char*>(zt_mem_clearallocdebug(kRingBytes, kFile, __LINE__));
    ptr_twinbox.consolcolor =
        static_cast<uint16_t*>(zt_mem_clearallocdebug(ZT_WINBOX_CONSOLNBLINE * sizeof(uint16_t), kFile, __LINE__));
}

void zt_winbox_uninstall()
{
    zt_mem_deallocdebug(ptr_twinbox.consoltext, kFile, __LINE__);
    zt_mem_deallocdebug(ptr_twinbox.consolcolor, kFile, __LINE__);
    ptr_twinbox.consoltext = nullptr;
    ptr_twinbox.consolcolor = nullptr;
}

void zt_winbox_printdirectconsol(const char* text, int colour)
{
    zt_driver_printconsol(text);
    ring_print(text, zt_str_getsize(text), colour);
}

int zt_winbox_printcolorconsol(const char* text, int colour)
{
    zt_winbox_printdirectconsol(text, colour);
    if (zt_sys_islogenabled() != 1)
        return 0;
    return log_print(text, zt_str_getsize(text));
}

int zt_winbox_printconsol(const char* text) { return zt_winbox_printcolorconsol(text, 0); }

int zt_winbox_getconsolline(unsigned int index, char* out)
{
    if (index > static_cast<unsigned int>(kLastLine) || !ptr_twinbox.consoltext) {
        out[0] = 0;
        return 0;
    }
    std::memcpy(out, ring_line(static_cast<int>(index)), ZT_WINBOX_CONSOLLINESIZE);
    out[ZT_WINBOX_CONSOLLINESIZE] = 0;
    return ptr_twinbox.consolcolor[index];
}

// The full-screen console draws the ring's last lines on the 2D screen, which this build does
// not have yet; every line it would show has already reached the platform console.
void zt_winbox_directconsol() {}

// The console window's short showing is a window of the toolkit, which this build does not
// have yet; headless, every console line has already reached the platform console.
void zt_winbox_showconsol(int, int) {}

void zt_winbox_printfont(const char*, int, int, int, int) {}

int zt_winbox_fileselect(const char* title, const char* filter, char* name, int x, int y)
{
    int result = 0;
    if (runhook(ZT_PLUGIN_WINBOX_FILESELECTCB, &result, {0, 1, 2, 3, 4}, static_cast<const void*>(title),
                static_cast<const void*>(filter), static_cast<const void*>(name), x, y))
        return result;
    clear(name);
    return 0;
}

void zt_winbox_addselect(int id, const char* text, int)
{
    int result;
    runhook(ZT_PLUGIN_WINBOX_ADDSELECTCB, &result, {0, 1}, id, static_cast<const void*>(text));
}

int zt_winbox_select(const char* title, int* id, char* text, int x, int y, int flags)
{
    int result = -1;
    if (runhook(ZT_PLUGIN_WINBOX_SELECTCB, &result, {0, 2, 3, 4, 5}, static_cast<const void*>(title),
                static_cast<const void*>(text), x, y, flags)) {
        if (id != nullptr)
            *id = zt_plugin_callbackgetintparameter(1);
        return result;
    }
    clear(text);
    return -1;
}

int zt_winbox_listselect(int* id, char* text, int x, int y, int flags)
{
    int result = -1;
    if (runhook(ZT_PLUGIN_WINBOX_LISTSELECTCB, &result, {1, 2, 3, 4}, static_cast<const void*>(text), x, y, flags)) {
        if (id != nullptr)
            *id = zt_plugin_callbackgetintparameter(0);
        return result;
    }
    clear(text);
    return -1;
}

int zt_winbox_request(const char* text, int x, int y)
{
    int result = 0;
    if (runhook(ZT_PLUGIN_WINBOX_REQUESTCB, &result, {0, 1, 2}, static_cast<const void*>(text), x, y))
        return result;
    if (zt_driver_isconsolemode() == 0) {
        zt_winbox_printconsol("");
        zt_winbox_printconsol(text);
    }
    zt_winbox_printconsol("Ok.");
    return 0;
}

void zt_winbox_consol(int x, int y)
{
    int result;
    runhook(ZT_PLUGIN_WINBOX_CONSOLCB, &result, {0, 1}, x, y);
}

zt_tfield* zt_winbox_field(zt_tfield* field, const char* title, void* tree, int x, int y)
{
    zt_tplugincallback* hook = zt_plugin_gethook(ZT_PLUGIN_WINBOX_FIELDCB);
    if (hook == nullptr)
        return field;
    zt_plugin_callbacksetvoidparameter(0, field);
    zt_plugin_callbacksetvoidparameter(1, const_cast<char*>(title));
    zt_plugin_callbacksetvoidparameter(2, tree);
    zt_plugin_callbacksetintparameter(3, x);
    zt_plugin_callbacksetintparameter(4, y);
    return static_cast<zt_tfield*>(zt_plugin_callbackrunvoidfunction(hook));
}
