// Script bindings of the file module.
#pragma once

struct zt_tvek;

// Publishes the script bindings zt_file_<verb> in the class (class 0: as plug-in callbacks).
// Answers 0.
int zt_file_ginstall(zt_tvek* vekclass);
// Script bindings, arguments by position. open writes the handle back into argument 1 and the
// typed reads their value into argument 1; the 64-bit, long and pointer forms move 4 bytes, the
// float64 forms 8. readstring and readpackedstring read into the text that argument 1 points
// to. readdata and writedata take the handle, the sizes, the buffer and the compression method.
// The recursive directory forms create (first to last) or delete (last to first) every prefix
// of the path that ends with '/'. A null buffer or record is reported (read, readcpu, write,
// writecpu, readstring and readpackedstring then give -1). close, kill, copy, append, middle and
// backup answer 0 when done, -1 when not (a close whose write failed, a copy refused or not
// written).
int zt_gfile_ginstall();
int zt_gfile_getcachesize();
int zt_gfile_setcachesize();
int zt_gfile_open();
int zt_gfile_read();
int zt_gfile_readcpu();
void* zt_gfile_asyncstart();
int zt_gfile_asyncread();
int zt_gfile_asyncstop();
int zt_gfile_write();
int zt_gfile_writecpu();
int zt_gfile_readdata();
int zt_gfile_writedata();
int zt_gfile_readint8();
int zt_gfile_writeint8();
int zt_gfile_readuint8();
int zt_gfile_readint16();
int zt_gfile_writeint16();
int zt_gfile_readuint16();
int zt_gfile_readint32();
int zt_gfile_writeint32();
int zt_gfile_readuint32();
int zt_gfile_readint64();
int zt_gfile_writeint64();
int zt_gfile_readuint64();
int zt_gfile_readfloat32();
int zt_gfile_writefloat32();
int zt_gfile_readfloat64();
int zt_gfile_writefloat64();
int zt_gfile_readint();
int zt_gfile_writeint();
int zt_gfile_readfloat();
int zt_gfile_writefloat();
int zt_gfile_readlong();
int zt_gfile_writelong();
int zt_gfile_readvoid();
int zt_gfile_writevoid();
int zt_gfile_readstring();
int zt_gfile_writestring();
int zt_gfile_readpackedstring();
int zt_gfile_writepackedstring();
int zt_gfile_seek();
int zt_gfile_getpos();
int zt_gfile_resetcache();
int zt_gfile_close();
int zt_gfile_kill();
int zt_gfile_getsize();
int zt_gfile_copy();
int zt_gfile_append();
int zt_gfile_middle();
int zt_gfile_backup();
int zt_gfile_getfirstfile();
int zt_gfile_getnextfile();
int zt_gfile_closegetfile();
int zt_gfile_getfirstdirectory();
int zt_gfile_getnextdirectory();
int zt_gfile_closegetdirectory();
int zt_gfile_getfirstvolume();
int zt_gfile_getnextvolume();
int zt_gfile_closegetvolume();
int zt_gfile_getcurrentdirectory();
int zt_gfile_setcurrentdirectory();
int zt_gfile_setrootdirectory();
int zt_gfile_setparentdirectory();
int zt_gfile_createdirectory();
int zt_gfile_deletedirectory();
int zt_gfile_createdirectoryrecursive();
int zt_gfile_deletedirectoryrecursive();
int zt_gfile_getcurrentvolume();
int zt_gfile_setcurrentvolume();
