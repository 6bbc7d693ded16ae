#include "engine/core/zt_console.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_plug.hpp"

#include <string>

namespace {
zt_plug<zt_tconsolewindow> g_window("zt_console_setwindow");
zt_plug<int (*)(const char* name, const char* text, int size)> g_logwriter("zt_console_setlogwriter");
// The lines of the fatal report that is up. Host memory: the report may be of the engine's
// heaps running out.
std::string g_fatalreport;
} // namespace

void zt_console_setwindow(const zt_tconsolewindow* window) { g_window.settable(window); }

void zt_console_setlogwriter(int (*append)(const char* name, const char* text, int size)) { g_logwriter.set(append); }

// A text reaches the platform console whether or not a window shows it too.
void zt_winbox_printdirectconsol(const char* text, int colour)
{
    zt_driver_printcolorconsol(text, colour);
    if (zt_sys_getfatalreport() != 0)
        g_fatalreport.append(text).append(1, '\n');
    if (const zt_tconsolewindow* window = g_window.find())
        window->print(text, zt_str_getsize(text), colour);
}

// The log file is opened and closed for every text, so that it is complete even if the program
// stops abruptly.
int zt_winbox_printcolorconsol(const char* text, int colour)
{
    zt_winbox_printdirectconsol(text, colour);
    if (zt_sys_islogenabled() != 1)
        return 0;
    auto writer = g_logwriter.get();
    return writer != nullptr ? writer("console.log", text, zt_str_getsize(text)) : 0;
}

int zt_winbox_printconsol(const char* text) { return zt_winbox_printcolorconsol(text, 0); }

int zt_winbox_consol(int x, int y)
{
    const zt_tconsolewindow* window = g_window.get();
    return window != nullptr ? window->consol(x, y) : 0;
}

int zt_winbox_showconsol(int x, int y)
{
    const zt_tconsolewindow* window = g_window.get();
    return window != nullptr ? window->showconsol(x, y) : 0;
}

void zt_console_directconsol()
{
    if (const zt_tconsolewindow* window = g_window.get())
        window->directconsol();
}

void zt_console_startfatalreport() { g_fatalreport.clear(); }
const char* zt_console_getfatalreport() { return g_fatalreport.c_str(); }
