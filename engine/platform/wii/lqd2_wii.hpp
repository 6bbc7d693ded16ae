// The Wii low-level driver: the default implementation of every platform operation
// (zt_lowdriver_<verb> serves zt_driver_<verb> when no host hook replaces it). Built on the
// stand-ins of the console's system libraries in wii/host/.
#pragma once

void* zt_lowdriver_memalloc(unsigned int size);
void zt_lowdriver_memdealloc(void* memory);
void* zt_lowdriver_memrealloc(void* memory, unsigned int size);
int zt_lowdriver_dspfill(void* dst, int byte, int n);
int zt_lowdriver_dspmove(const void* src, void* dst, int n);

int zt_lowdriver_printconsol(const char* text);
int zt_lowdriver_inputconsol(const char* prompt, char* line);
int zt_lowdriver_messagebox(const char* text);
int zt_lowdriver_isconsolemode();
[[noreturn]] void zt_lowdriver_exception();
[[noreturn]] void zt_lowdriver_exit();

unsigned int zt_lowdriver_getfasttimer();
int zt_lowdriver_gettimer();
float zt_lowdriver_getftimer();
// Ends a frame: the duration of the frame that ends becomes the last frame duration.
void zt_lowdriver_endframe();

void zt_lowdriver_getdate(int* date, int* time);
char* zt_lowdriver_getmachinename();
void zt_lowdriver_gethardwareserial(char* out);

void* zt_lowdriver_openlibrary(const char* filename);
void* zt_lowdriver_getlibrary(void* library, const char* symbol);
void zt_lowdriver_closelibrary(void* library);
int zt_lowdriver_execute(const char* file, const char* arguments);
int zt_lowdriver_run(const char* file, const char* arguments);

void* zt_lowdriver_fileopen(const char* name, int mode, int* size);
int zt_lowdriver_fileread(void* file, void* buffer, int size);
int zt_lowdriver_filewrite(void* file, const void* buffer, int size);
int zt_lowdriver_fileseek(void* file, int offset, int mode);
int zt_lowdriver_filetell(void* file);
void zt_lowdriver_fileclose(void* file);
int zt_lowdriver_filekill(const char* name);
int zt_lowdriver_filerename(const char* oldname, const char* newname);

void zt_lowdriver_filereadasync(void* file, void* buffer, int size);
int zt_lowdriver_fileisasyncready();
void zt_lowdriver_fileasyncstop();

void zt_lowdriver_getfirstfile(char* buffer);
void zt_lowdriver_getnextfile(char* buffer);
void zt_lowdriver_closegetfile();
void zt_lowdriver_getfirstdirectory(char* buffer);
void zt_lowdriver_getnextdirectory(char* buffer);
void zt_lowdriver_closegetdirectory();
void zt_lowdriver_getfirstvolume(char* buffer);
void zt_lowdriver_getnextvolume(char* buffer);
void zt_lowdriver_closegetvolume();
void zt_lowdriver_getcurrentdirectory(char* buffer);
int zt_lowdriver_setcurrentdirectory(const char* name);
int zt_lowdriver_setrootdirectory();
int zt_lowdriver_setparentdirectory();
int zt_lowdriver_createdirectory(const char* name);
int zt_lowdriver_deletedirectory(const char* name);
void zt_lowdriver_getcurrentvolume(char* buffer);
int zt_lowdriver_setcurrentvolume(const char* name);

int zt_lowdriver_sleep(int milliseconds);

int zt_lowdriver_memorycardload(const char* name, void** data, int* size);
int zt_lowdriver_memorycardsave(const char* name, const void* data, int size);
// Room the save of a file of size bytes needs, for the room check: inodes and bytes in whole
// 16 KB blocks, for the file and for the save banner of iconcount icons beside it. A file that
// replaces an old one of oldsize bytes (-1: no old file) counts the old file's inode and blocks
// as free, so the check can run before the old file is deleted: a save that does not fit then
// leaves the old one in place.
void zt_lowdriver_memorycardroom(int size, int oldsize, int iconcount, int* inodes, int* bytes);

void zt_lowdriver_networkinstall();
void zt_lowdriver_networkuninstall();
int zt_lowdriver_networkisenabled();
void* zt_lowdriver_networkclientconnect(const char* address);
void zt_lowdriver_networkdisconnect(void* connection);
int zt_lowdriver_networkread(void* connection, void* buffer, int size);
int zt_lowdriver_networkwrite(void* connection, const void* buffer, int size);
int zt_lowdriver_networkgetstatus(void* connection);
