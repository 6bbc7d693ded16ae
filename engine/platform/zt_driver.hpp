// Platform operations: the one road from the engine to the machine. Each operation is served
// by the Wii low-level driver (zt_lowdriver_<verb>); host hooks registered in the plug-in
// registry take precedence once that registry exists.
#pragma once

void* zt_driver_memalloc(unsigned int size);
void zt_driver_memdealloc(void* memory);
void* zt_driver_memrealloc(void* memory, unsigned int size);
// Offers of a fill or a move: non-zero when the platform did all of it.
int zt_driver_dspfill(void* dst, int byte, int n);
int zt_driver_dspmove(const void* src, void* dst, int n);

int zt_driver_printconsol(const char* text);
int zt_driver_inputconsol(const char* prompt, char* line);
int zt_driver_messagebox(const char* text);
int zt_driver_isconsolemode();
[[noreturn]] void zt_driver_exception();
[[noreturn]] void zt_driver_exit();

unsigned int zt_driver_getfasttimer();
// Duration of the last frame in milliseconds; a timer forced in the system module wins.
int zt_driver_gettimer();
float zt_driver_getftimer();

void zt_driver_getdate(int* date, int* time);
char* zt_driver_getmachinename();
void zt_driver_gethardwareserial(char* out);

void* zt_driver_openlibrary(const char* filename);
void* zt_driver_getlibrary(void* library, const char* symbol);
void zt_driver_closelibrary(void* library);
int zt_driver_execute(const char* file, const char* arguments);
int zt_driver_run(const char* file, const char* arguments);

// Files: mode 1 reads, 0 writes; size receives the file's size. Null when it cannot be opened.
void* zt_driver_fileopen(const char* name, int mode, int* size);
int zt_driver_fileread(void* file, void* buffer, int size);
int zt_driver_filewrite(void* file, const void* buffer, int size);
// mode 0 from the start, 1 from the position, 2 from the end; 0 on success.
int zt_driver_fileseek(void* file, int offset, int mode);
int zt_driver_filetell(void* file);
void zt_driver_fileclose(void* file);
int zt_driver_filekill(const char* name);
// Renames the file oldname to newname, replacing a file of that name; 0 on success. Writers
// that replace a file write a temporary file beside it and rename it over the old one.
int zt_driver_filerename(const char* oldname, const char* newname);

// Background reads: filereadasync starts a read at the file's position, whose bytes are in the
// buffer once fileisasyncready answers 1 (0 while it runs, -1 on a platform without background
// reads); fileasyncstop returns once no background read is pending.
void zt_driver_filereadasync(void* file, void* buffer, int size);
int zt_driver_fileisasyncready();
void zt_driver_fileasyncstop();

// Listings of the current directory's files, its sub-directories and the volumes: one name per
// call into a 512-byte buffer, an empty name once exhausted; the close call ends the listing.
void zt_driver_getfirstfile(char* buffer);
void zt_driver_getnextfile(char* buffer);
void zt_driver_closegetfile();
void zt_driver_getfirstdirectory(char* buffer);
void zt_driver_getnextdirectory(char* buffer);
void zt_driver_closegetdirectory();
void zt_driver_getfirstvolume(char* buffer);
void zt_driver_getnextvolume(char* buffer);
void zt_driver_closegetvolume();

// Current directory and volume; the changing operations return 0 on success.
void zt_driver_getcurrentdirectory(char* buffer);
int zt_driver_setcurrentdirectory(const char* name);
int zt_driver_setrootdirectory();
int zt_driver_setparentdirectory();
int zt_driver_createdirectory(const char* name);
int zt_driver_deletedirectory(const char* name);
void zt_driver_getcurrentvolume(char* buffer);
int zt_driver_setcurrentvolume(const char* name);

// Waits milliseconds.
int zt_driver_sleep(int milliseconds);

// Console saves. Every save travels in the "SAVE" container built and checked here: a 20-byte
// header (the magic, a checksum of the rest, the unpacked size, the compression method 0 to 5
// and the packed size, each a little-endian word) and the packed bytes. The platform (hook or
// Wii driver) only stores a container under a name and hands one back.
constexpr int ZT_DRIVER_SAVEHEADER = 20;
// Packs size bytes with method (clamped to 0..5) and stores the container under name; the
// platform's result (1 saved, 0 no room, -1 error on the Wii).
int zt_driver_memorycardsave(const char* name, const void* data, int size, int method);
// 1: data receives a new engine block (freed with zt_mem_deallocdebug) of size bytes, exactly
// as saved; 0: nothing saved (or no container); -1: the platform failed; -2: the container is
// damaged. Every result but 1 leaves data null and size 0.
int zt_driver_memorycardload(const char* name, void** data, int* size);

// Network connections for scripts; the console has none (no transport, every answer 0).
// Reads and writes answer non-zero once the whole transfer is done; a connection's status is
// non-zero while it stands.
void zt_driver_networkinstall();
void zt_driver_networkuninstall();
int zt_driver_networkisenabled();
void* zt_driver_networkserverconnect(const char* address);
void* zt_driver_networkclientconnect(const char* address);
void zt_driver_networkdisconnect(void* connection);
int zt_driver_networkread(void* connection, void* buffer, int size);
int zt_driver_networkwrite(void* connection, const void* buffer, int size);
int zt_driver_networkgetstatus(void* connection);

// Script bindings of the console saves: memorycardsave(name, data, size, method) reports a null
// data pointer; memorycardload(name, data, size) writes the block and its size into arguments
// 1 and 2.
int zt_gdriver_memorycardsave();
int zt_gdriver_memorycardload();
