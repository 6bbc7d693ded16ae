// The file form of the hashed string table (engine/core/zt_stringarray): a "SARR" chunk holding
// the version, the name, the entry records, the text pool and the bucket heads.
#pragma once

struct zt_tstringarray;

// Reads the first "SARR" chunk found from start (limit: the file's size) into a new table;
// null when it is missing or its content does not form a sound table.
zt_tstringarray* zt_stringarray_loadchunck(int handle, int limit, int start);
// Writes the table as a "SARR" chunk (a null table as an empty "OBJE" chunk); returns the
// chunk's size.
int zt_stringarray_savechunck(zt_tstringarray* table, int handle);
