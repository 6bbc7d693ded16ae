// Script bindings of the chunked files.
#pragma once

struct zt_tvek;

// Publishes the script bindings zt_filechunck_<verb> in the class (class 0: as plug-in
// callbacks). Answers 0.
int zt_filechunck_ginstall(zt_tvek* vekclass);
// Script bindings, all int functions; argument 0 is the file handle (the class for ginstall).
// The typed reads write the value back into argument 1 (the int64, long and pointer forms move
// 4 bytes, the float64 forms 8); readstring and readpackedstring read into the text that
// argument 1 points to. A null class or buffer is reported and gives 0.
int zt_gfilechunck_ginstall();
int zt_gfilechunck_openread();
int zt_gfilechunck_openwrite();
int zt_gfilechunck_seek();
int zt_gfilechunck_read();
int zt_gfilechunck_readcpu();
int zt_gfilechunck_readdata();
int zt_gfilechunck_write();
int zt_gfilechunck_writecpu();
int zt_gfilechunck_writedata();
int zt_gfilechunck_readint8();
int zt_gfilechunck_writeint8();
int zt_gfilechunck_readuint8();
int zt_gfilechunck_readint16();
int zt_gfilechunck_writeint16();
int zt_gfilechunck_readuint16();
int zt_gfilechunck_readint32();
int zt_gfilechunck_writeint32();
int zt_gfilechunck_readuint32();
int zt_gfilechunck_readint64();
int zt_gfilechunck_writeint64();
int zt_gfilechunck_readuint64();
int zt_gfilechunck_readfloat32();
int zt_gfilechunck_writefloat32();
int zt_gfilechunck_readfloat64();
int zt_gfilechunck_writefloat64();
int zt_gfilechunck_readint();
int zt_gfilechunck_writeint();
int zt_gfilechunck_readfloat();
int zt_gfilechunck_writefloat();
int zt_gfilechunck_readlong();
int zt_gfilechunck_writelong();
int zt_gfilechunck_readvoid();
int zt_gfilechunck_writevoid();
int zt_gfilechunck_readstring();
int zt_gfilechunck_writestring();
int zt_gfilechunck_readpackedstring();
int zt_gfilechunck_writepackedstring();
int zt_gfilechunck_update();
int zt_gfilechunck_close();
int zt_gfilechunck_getcurrentstart();
int zt_gfilechunck_getcurrentend();
int zt_gfilechunck_getsize();
