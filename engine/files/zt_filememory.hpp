// Memory files: named byte buffers that the file layer finds before any archive member or
// platform file of the same name. Names are compared without regard to ASCII case; two memory
// files may carry one name. Opens and kills search from the newest, getsize, getbuffer and
// uninstall from the oldest.
#pragma once
#include <cstdint>

// The list lives in the file module's state (ptr_tfileglobal), in creation order, newest last.
struct zt_tfilememory
{
    char* name; // owned copy
    void* data; // owned block of capacity bytes; null when empty
    int32_t size;
    int32_t capacity;
};

// Reads a whole existing file into a new memory file of the same name.
void zt_filememory_install(const char* name);
// A new memory file holding a copy of size bytes from data.
void zt_filememory_directinstall(const char* name, const void* data, int size);
// A new empty memory file, to be filled through a handle opened for writing.
void zt_filememory_directcreate(const char* name);
// Data and size of the oldest memory file of that name; null and 0 when there is none.
void zt_filememory_getbuffer(const char* name, void** data, int* size);
// Removes the oldest memory file of that name.
void zt_filememory_uninstall(const char* name);
// Index of the memory file of that name, searched from the newest or from the oldest; -1 when
// there is none.
int zt_filememory_find(const char* name, bool newestfirst);
// The memory file at index in the list, or null.
zt_tfilememory* zt_filememory_get(int index);
// Grows the memory file to size bytes (nothing when it holds as many); the new bytes read as
// zeros. Its block at least doubles when it grows, so that a file written in small pieces is
// copied a few times rather than once per piece.
void zt_filememory_grow(zt_tfilememory* file, int size);
// Frees the memory file's data: it is then empty (size 0, no data).
void zt_filememory_empty(zt_tfilememory* file);

class zt_filememory
{
public:
    static void install(char* name) { zt_filememory_install(name); }
    static void directinstall(char* name, void* data, int size) { zt_filememory_directinstall(name, data, size); }
    static void getbuffer(char* name, void** data, int* size) { zt_filememory_getbuffer(name, data, size); }
    static void uninstall(char* name) { zt_filememory_uninstall(name); }
};
