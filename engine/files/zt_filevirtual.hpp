// Virtual archives: one file holding many named members. A mounted archive keeps its file open
// and its directory (a hashed string table: name, user value = member size, user id = absolute
// file position of the member) in memory; the file layer asks the mounted archives, oldest
// first, for names that no memory file carries, before it goes to the platform.
//
// Archive layout: chunk "FVRT" holding "VERS" (the writer's engine version), "FILE" (the
// members' bytes, back to back) and "SARR" (the directory; user ids relative to the archive's
// first byte). An archive may be appended to another file, whose last 4 bytes then hold the
// archive's start. Files without "FVRT" are read in the older layout: an 80-byte header, a
// directory of zero-terminated names each followed by size and offset, a final zero byte,
// then the data.
#pragma once
#include <cstdint>

struct zt_tstringarray;
struct zt_txarray;

struct zt_tfilevirtual
{
    char* name;                        // owned copy of the archive's file name
    void* parentclass;                 // owner handed back to the owner, or null
    void (*deleteclass)(void* parent); // called with parentclass when the archive is unmounted
    zt_tstringarray* directory;
    int32_t file; // handle of the open archive file
};

// The mounted archives, in mount order (a free list of zt_tfilevirtual cells).
extern zt_txarray* filevirtual_txarray;

void zt_filevirtual_install();
// Frees the list itself; archives still mounted are not unmounted.
void zt_filevirtual_uninstall();

// Mounts the archive stored in the file name from position start (-1: the start is read from
// the file's 4-byte trailer). Null when the file is missing, empty or not a sound archive.
zt_tfilevirtual* zt_filevirtual_insert(const char* name, int start);
void zt_filevirtual_delete(zt_tfilevirtual* archive);

// The first mounted archive whose directory holds name (without regard to case), and the
// entry's index in *index; null and 0 when none does.
zt_tfilevirtual* zt_filevirtual_findfile(const char* name, int* index);
// The archive's file handle, the entry's absolute position in it and its size; 0 for null.
int zt_filevirtual_gethandle(zt_tfilevirtual* archive);
// Replaces the archive's file handle (nothing for null).
void zt_filevirtual_sethandle(zt_tfilevirtual* archive, int handle);
int zt_filevirtual_getfileoffset(zt_tfilevirtual* archive, int index);
int zt_filevirtual_getfilesize(zt_tfilevirtual* archive, int index);

// Queries of the list and of one archive's directory.
int zt_filevirtual_getnbfilevirtual();
zt_tfilevirtual* zt_filevirtual_getindexedfilevirtual(int index);
// The mounted archive whose file name matches (without regard to case), or null.
zt_tfilevirtual* zt_filevirtual_getnamedfilevirtual(const char* name);
char* zt_filevirtual_getname(zt_tfilevirtual* archive);
void* zt_filevirtual_getparentclass(zt_tfilevirtual* archive);
void zt_filevirtual_setparentclass(zt_tfilevirtual* archive, void* parent, void (*deleteclass)(void*));
int zt_filevirtual_getnbfile(zt_tfilevirtual* archive);
char* zt_filevirtual_getfilename(zt_tfilevirtual* archive, int index);
// Index of the entry of that name, or -1.
int zt_filevirtual_getnamedfile(zt_tfilevirtual* archive, const char* name);

// Writes every member of the archive out as a file of its own, below the current directory.
// A name ending in ".dat" is a bare archive, any other a file with an appended archive. 0, or -1
// when the archive cannot be read or a member was not written (a name that leaves the folder, a
// member that could not be read whole, a write that failed: the console says which; the other
// members are written).
int zt_filevirtual_extract(const char* name);
// Appends the archive file to the target file, followed by the 4-byte trailer: 0, or -1 when
// either file is missing, the archive cannot be read whole or the target could not be written
// (it keeps its old content; the console says which).
int zt_filevirtual_attach(const char* archive, const char* target);
