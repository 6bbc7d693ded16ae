// Single-file packages: one memory block stored as one file under a short name, packed with a
// compression method 0 to 5. Layout, 32-bit little-endian integers:
//   0 "PAKF"   4 total file size   8 name (16 bytes, 0-terminated)   24 method
//   28 packed size   32 unpacked size   36 the packed bytes
#pragma once

constexpr int ZT_PACKFILE_NAMESIZE = 16;
constexpr int ZT_PACKFILE_HEADERSIZE = 36;

// Packs size bytes of data with method and writes them as the package filename under name (at
// most 15 characters are kept). The new file replaces an old one only once it is complete.
// 0, or -1 when the method is not 0 to 5, the size is negative or the file cannot be written.
int zt_packfile_save(const char* filename, const char* name, const void* data, int method, int size);

// Reads the package filename into a new block (the caller frees it with zt_mem_deallocdebug)
// and, when name is not null, its stored name into name (16 bytes). The name handed back is a
// plain file name: any folder part of the stored name is dropped, so that a file written under
// it stays in the folder it is written to. A file that is no sound package (wrong magic, unknown
// method, sizes that do not match the file, a stream that does not unpack) gives a null block
// and size 0.
void zt_packfile_load(const char* filename, char* name, void** data, int* size);
