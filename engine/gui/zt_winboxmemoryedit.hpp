// The memory editor: a small modal window, "Memory editor", that shows 448 bytes of the engine's
// memory from an address typed into its "Address" input, as 14 rows of 32 bytes, each row a line
// of hexadecimal digits with the bytes' characters beneath. It only reads memory, and only inside
// the engine allocator's heaps: other bytes show as "??". Addresses are shown with all 64 bits.
#pragma once

// One row of the dump: bytes 32 row to 32 row + 31 from address, readable from offset for length
// bytes (as zt_lowmem_getvalidaddress gives them). hexline gets two lower-case digits a byte,
// charline each byte's character and a blank ("." for a byte the font cannot show); an unreadable
// byte gives "??" and "? ". Both buffers hold 512 bytes.
void zt_winbox_memoryeditrow(const void* address, int offset, int length, int row, char* hexline, char* charline);

// Runs the window from address until it is closed.
void zt_winbox_memoryedit(const void* address);

int zt_gwinbox_memoryedit();
