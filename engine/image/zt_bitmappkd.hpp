// The engine's picture format: a PKRD chunk that stores the picture record field by field, its
// pixel data as held (at its crunch level), so that a packed texture loads without unpacking.
// A .pkd file holds one PKRD chunk at its start; materials, level bases and other engine files
// nest the same chunk. Children: VERS (engine version), NAME (packed string), SIZX, SIZY, BITP,
// PACK, SIZE (int32 each), PALE (8-bit pictures only: the 1024 entry bytes packed with method
// 3), PICT (SIZE bytes). Older layouts are read too: without VERS a file counts as version
// 1280; below 1282 a HEAD chunk holds name and sizes; up to 6224 NAME is a 512-byte field and
// PALE holds plain colours (768 bytes of red, green, blue up to 1285, then the 1536-byte
// palette block); 6225 and 6226 store the name as a length and bytes.
#pragma once

struct zt_tbitmap;

// Writes the PKRD chunk at the file's position (an empty one for a null picture); its size.
int zt_bitmap_savechunck(zt_tbitmap* bitmap, int handle);
// The picture of the first PKRD chunk from offset (inside the innermost open chunk, else up to
// limit), or null when it is missing, incomplete or not sound.
zt_tbitmap* zt_bitmap_loadchunck(int handle, int limit, int offset);
// A .pkd file, replaced through a temporary file: 0 when written, -1 when not (nothing for a
// null picture).
int zt_bitmap_save(zt_tbitmap* bitmap, const char* name);
zt_tbitmap* zt_bitmap_load(const char* name);

int zt_gbitmap_save();
int zt_gbitmap_savechunck();
void* zt_gbitmap_load();
void* zt_gbitmap_loadchunck();
