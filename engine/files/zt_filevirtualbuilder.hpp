// Virtual archive builder: writes an archive in the layout that zt_filevirtual mounts. One
// archive at a time: open, add files or whole directories, close (which writes the directory).
// The archive is written to a temporary file beside the output and takes the output's name
// only when it is closed, so a build that fails never loses an older archive of that name.
#pragma once
#include <cstdint>

struct zt_tstringarray;

struct zt_tfilevirtualmake
{
    zt_tstringarray* directory; // one entry per member: size, position from the archive start
    int32_t output;             // handle of the archive being written
    int32_t next;               // where the next member's bytes start, from the archive start
    char name[512];             // the output file name, given to the archive when it is closed
};

extern zt_tfilevirtualmake ptr_tfilevirtualmake;

// Starts an archive that will be called name.
void zt_filevirtual_createopen(const char* name);
// Adds the file source under entryname: 0, or -1 (reported on the console) when the source is
// missing or empty. A source that cannot be read whole drops the whole archive too (an older
// file of its name stays): this add and the close answer -1.
int zt_filevirtual_createaddfile(const char* source, const char* entryname);
// Adds the files of sourcedirectory (which ends with a separator) in ascending order without
// regard to case, from the first-th, count of them (0: all), under archivedirectory/. 0, or -1
// when the directory cannot be entered, is empty, holds no file from first on, or a file fails.
int zt_filevirtual_createadddirectory(const char* sourcedirectory, const char* archivedirectory, int first, int count);
// The same with each file stored as a single-file package (zt_packfile) packed with method:
// the member is the package, which its reader unpacks.
int zt_filevirtual_createaddpackfile(const char* source, const char* entryname, int method);
int zt_filevirtual_createaddpackdirectory(const char* sourcedirectory, const char* archivedirectory, int method,
                                          int first, int count);
// Writes the directory and gives the archive its name: 0, or -1 when no archive was open (its
// file could not be opened) or it could not be written whole (the console says why; an older
// file of that name stays as it was).
int zt_filevirtual_createclose();
// Cell-array sort comparison: 1 when the name a sorts after the name b without regard to case.
int zt_filevirtual_createadddirectorysort(void* a, void* b, void* user);
