// The engine console's text: every module prints its messages here. A printed text goes to the
// platform console, to the console window's lines when a window is plugged in, and, while the
// console log is on, to the end of "console.log" through the log writer plugged in. The window
// (the toolkit's) and the log writer (the file system's) are plugged in by the shell's
// composition call at start. A text reaches the platform console in any case; the window's own
// operations and the log, asked for unplugged, say so once and do nothing.
#pragma once

// The console window's operations, plugged in by the toolkit.
struct zt_tconsolewindow
{
    // Appends the first size bytes of text, in the colour, to the window's lines.
    void (*print)(const char* text, int size, int colour);
    int (*consol)(int x, int y);
    int (*showconsol)(int x, int y);
    // Shows the lines full screen, bypassing the window system, until a click.
    void (*directconsol)();
};

// Plugs the window in (the table is copied); null, or a table of null functions, unplugs it.
void zt_console_setwindow(const zt_tconsolewindow* window);
// Plugs in the writer that appends size bytes of text and a line feed to the named file and
// returns the file error; null unplugs it.
void zt_console_setlogwriter(int (*append)(const char* name, const char* text, int size));

int zt_winbox_printconsol(const char* text);
int zt_winbox_printcolorconsol(const char* text, int colour);
// Prints to the platform console and the window's lines, never to the log.
void zt_winbox_printdirectconsol(const char* text, int colour);

// Runs the console window until it is closed (x = y = -1: centred); 0 without a window.
int zt_winbox_consol(int x, int y);
// Shows the console window with the newest lines for one frame, so that progress shows during
// long operations; 0 without a window.
int zt_winbox_showconsol(int x, int y);
// Shows the console's lines full screen until a click (the window's zt_winbox_directconsol);
// nothing without a window.
void zt_console_directconsol();

// The lines printed on the console since the fatal report began (zt_sys_setfatalreport starts
// them afresh), each ended by a line feed: a program that ends on a report that nobody saw on
// the screen prints them on its error output.
void zt_console_startfatalreport();
const char* zt_console_getfatalreport();
