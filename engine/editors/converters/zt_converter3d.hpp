// Scene converters: TMV, the engine's text form of a 3D scene (one statement a line, each one
// call of the scene importer), and a subset of Wavefront OBJ (points, texture coordinates,
// faces, groups and material names). The readers fill a scene importer and convert it; the
// writers write an engine scene's materials and meshes.
//
// zt_converter3dtmv.cpp holds the TMV reader and writer, zt_converter3dobj.cpp the OBJ reader
// and writer, zt_converter3d.cpp the line reading and writing they share and the script
// bindings.
#pragma once

#include <string>

#include "engine/core/zt_str.hpp"

struct zt_timporter3d;
struct zt_tscn3d;
struct zt_tvek;

// The statements of the TMV file between tmv_start() and tmv_end() applied to a new importer,
// which the caller frees with zt_importer3d_free; null for a missing or empty file or one
// without tmv_start.
zt_timporter3d* zt_converter3d_preimporttmv(const char* path);
// The same, answering false (and a null importer) when the file is refused: a line with a field
// longer than the 511 characters of an engine text (the line may be longer: the blanks around
// fields and a comment do not count) or one that holds a NUL byte, which the console names with
// its line.
bool zt_converter3d_readtmv(const char* path, zt_timporter3d** importer);
// The TMV file converted: a new scene owned by the caller, or null.
zt_tscn3d* zt_converter3d_importtmv(const char* path);
// Replaces the file with the scene's materials and objects as TMV: 0 when written, -1 when not
// (a null scene writes nothing).
int zt_converter3d_exporttmv(zt_tscn3d* scene, const char* path);
// The OBJ file's groups of triangles as objects of a new importer: the importer of its
// companion file (path + ".tmv") when that holds tmv_start, else one named after the file with
// the OBJ's material names. The caller frees it; null for a missing or empty file, for a
// refused companion file, and for a file with a number that is not one or too large for single
// precision, a group or material name longer than 511 characters or a line that holds a NUL byte,
// which the console names with its line. An index that names no entry read before its line is
// taken as the nearest one, and the console names its line too.
zt_timporter3d* zt_converter3d_preimportobj(const char* path);
// The OBJ file converted: a new scene owned by the caller, or null where preimportobj gives null.
zt_tscn3d* zt_converter3d_importobj(const char* path);
// Replaces the file with the scene's meshes as OBJ: 0 when written, -1 when not (a null scene
// writes nothing).
int zt_converter3d_exportobj(zt_tscn3d* scene, const char* path);

int zt_converter3d_ginstall(zt_tvek* vekclass);

// The importer converted, then freed with its settings field: the scene of
// zt_importer3d_convert (null for a null importer).
zt_tscn3d* zt_converter3d_convert(zt_timporter3d* importer);
// Frees the importer with its settings field.
void zt_converter3d_freeimporter(zt_timporter3d* importer);

// The name both writers give a material: its picture's name, "genericmaterial" for a material
// without a picture (or a material index outside the scene).
const char* zt_converter3d_getmaterialname(zt_tscn3d* scene, int index);

// A text file read line by line from a memory copy of it, so that the byte-by-byte line reads
// never reach the disc. open answers 0 (nothing opened) for a missing or empty file.
struct zt_tconverter3dreader
{
    char path[ZT_STR_SIZE];
    int handle;
    int size;
    int position;
};
int zt_converter3d_openreader(zt_tconverter3dreader* reader, const char* path);
// The next line whole, however long, without its end (a line feed, a carriage return, or both),
// tabs as blanks and NULs kept, which the readers refuse; 0 at the end of the data or on a read
// error.
int zt_converter3d_readwholeline(zt_tconverter3dreader* reader, std::string* line);
void zt_converter3d_closereader(zt_tconverter3dreader* reader);

// A written line, assembled in 512 bytes: at most 511 characters and its line feed. Text that
// does not fit is dropped; quoted texts are cut to leave room for what follows them.
struct zt_tconverter3dline
{
    char text[ZT_STR_SIZE];
    int length;
};
void zt_converter3d_linebegin(zt_tconverter3dline* line, const char* text);
void zt_converter3d_lineappend(zt_tconverter3dline* line, const char* text);
void zt_converter3d_lineappendint(zt_tconverter3dline* line, int value);
void zt_converter3d_lineappendfloat(zt_tconverter3dline* line, float value);
// Text and suffix in double quotes, each double quote of text doubled (the readers' rule), then
// tail; the text is cut, never inside a doubled quote, so that suffix, quote and tail fit.
void zt_converter3d_lineappendquoted(zt_tconverter3dline* line, const char* text, const char* suffix, const char* tail);
// Writes the line and its line feed.
void zt_converter3d_linewrite(zt_tconverter3dline* line, int handle);
// Writes a whole fixed line and its line feed.
void zt_converter3d_writeline(int handle, const char* text);

// Script bindings, registered by zt_converter3d_ginstall.
int zt_gconverter3d_ginstall();
void* zt_gconverter3d_preimporttmv();
void* zt_gconverter3d_importtmv();
int zt_gconverter3d_exporttmv();
void* zt_gconverter3d_importobj();
int zt_gconverter3d_exportobj();
