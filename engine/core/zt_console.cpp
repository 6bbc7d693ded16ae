#include "engine/core/zt_console.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_driver.hpp"

namespace {
const zt_tconsolewindow* g_window = nullptr;
int (*g_logwriter)(const char* name, const char* text, int size) = nullptr;
} // namespace

void zt_console_setwindow(const zt_tconsolewindow* window) { g_window = window; }

void zt_console_setlogwriter(int (*append)(const char* name, const char* text, int size)) { g_logwriter = append; }

void zt_winbox_printdirectconsol(const char* text, int colour)
{
    zt_driver_printcolorconsol(text, colour);
    if (g_window != nullptr)
        g_window->print(text, zt_str_getsize(text), colour);
}

// The log file is opened and closed for every text, so that it is complete even if the program
// stops abruptly.
int zt_winbox_printcolorconsol(const char* text, int colour)
{
    zt_winbox_printdirectconsol(text, colour);
    if (zt_sys_islogenabled() != 1 || g_logwriter == nullptr)
        return 0;
    return g_logwriter("console.log", text, zt_str_getsize(text));
}

int zt_winbox_printconsol(const char* text) { return zt_winbox_printcolorconsol(text, 0); }

int zt_winbox_consol(int x, int y) { return g_window != nullptr ? g_window->consol(x, y) : 0; }

int zt_winbox_showconsol(int x, int y) { return g_window != nullptr ? g_window->showconsol(x, y) : 0; }

void zt_console_directconsol()
{
    if (g_window != nullptr)
        g_window->directconsol();
}
