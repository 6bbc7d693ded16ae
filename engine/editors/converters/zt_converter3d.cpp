// The scene converters' shared pieces: the line readers over a memory copy of a file, the line
// writer with its 511-character limit, the material names both writers use, and the module's
// script bindings.
#include "engine/editors/converters/zt_converter3d.hpp"

#include <cstring>

#include "engine/editors/sceneimporter/zt_importer3d.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
constexpr const char kFile[] = "zt_converter3d.cpp";
constexpr char kGenericMaterial[] = "genericmaterial";

int room(const zt_tconverter3dline* line) { return ZT_STR_MAXLENGTH - line->length; }

void appendchar(zt_tconverter3dline* line, char c)
{
    if (room(line) > 0)
        line->text[line->length++] = c;
}

// The length of text with its double quotes doubled, up to limit characters.
int quotedlength(const char* text, int limit)
{
    int length = 0;
    for (const char* c = text; *c != 0; c++) {
        const int width = *c == '"' ? 2 : 1;
        if (length + width > limit)
            break;
        length += width;
    }
    return length;
}
} // namespace

const char* zt_converter3d_getmaterialname(zt_tscn3d* scene, int index)
{
    const char* name = zt_bitmap_getname(zt_material3d_getbitmap(zt_scn3d_getindexedmaterial3d(scene, index)));
    return name != nullptr ? name : kGenericMaterial;
}

zt_tscn3d* zt_converter3d_convert(zt_timporter3d* importer)
{
    zt_tscn3d* scene = zt_importer3d_convert(importer);
    zt_converter3d_freeimporter(importer);
    return scene;
}

void zt_converter3d_freeimporter(zt_timporter3d* importer)
{
    // The importer leaves its settings field to whoever asked for it; the readers hand it to no
    // one, so it goes with the importer.
    zt_importer3d_insertfield(importer, nullptr);
    zt_importer3d_free(importer);
}

int zt_converter3d_openreader(zt_tconverter3dreader* reader, const char* path)
{
    zt_str_copy(reader->path, path);
    reader->handle = -1;
    reader->position = 0;
    reader->size = zt_file_getsize(reader->path);
    if (reader->size <= 0)
        return 0;
    zt_filememory_install(reader->path);
    zt_file_open(reader->path, &reader->handle, 1);
    return 1;
}

namespace {
// The byte at the reader's position, which it passes; false at the end of the data or on a read
// error.
bool readbyte(zt_tconverter3dreader* reader, unsigned int* byte)
{
    if (reader->position >= reader->size)
        return false;
    reader->position++;
    return zt_file_readuint8(reader->handle, byte) == 1 && zt_file_error == 0;
}
} // namespace

int zt_converter3d_readwholeline(zt_tconverter3dreader* reader, std::string* line)
{
    line->clear();
    if (reader->position < 0 || reader->position >= reader->size)
        return 0;
    zt_file_seek(reader->handle, reader->position, 0);
    while (reader->position < reader->size) {
        unsigned int byte = 0;
        if (!readbyte(reader, &byte)) {
            line->clear();
            return 0;
        }
        if (byte == '\n')
            break;
        // A carriage return ends the line too, with the line feed that follows it if any, so
        // that CR LF and CR alone end lines as LF does.
        if (byte == '\r') {
            const int after = reader->position;
            if (readbyte(reader, &byte) && byte != '\n')
                reader->position = after;
            break;
        }
        // Tabs become blanks; a NUL stays, for the reader to refuse the line.
        line->push_back(byte == '\t' ? ' ' : static_cast<char>(byte));
    }
    return 1;
}

void zt_converter3d_closereader(zt_tconverter3dreader* reader)
{
    zt_file_close(reader->handle);
    zt_filememory_uninstall(reader->path);
}

void zt_converter3d_linebegin(zt_tconverter3dline* line, const char* text)
{
    line->length = 0;
    zt_converter3d_lineappend(line, text);
}

void zt_converter3d_lineappend(zt_tconverter3dline* line, const char* text)
{
    for (const char* c = text; *c != 0 && room(line) > 0; c++)
        line->text[line->length++] = *c;
}

void zt_converter3d_lineappendint(zt_tconverter3dline* line, int value)
{
    char number[ZT_STR_SIZE];
    zt_str_inttodec(number, value);
    zt_converter3d_lineappend(line, number);
}

void zt_converter3d_lineappendfloat(zt_tconverter3dline* line, float value)
{
    char number[ZT_STR_SIZE];
    zt_str_floattodec(number, value);
    zt_converter3d_lineappend(line, number);
}

void zt_converter3d_lineappendquoted(zt_tconverter3dline* line, const char* text, const char* suffix, const char* tail)
{
    const int closing = static_cast<int>(std::strlen(suffix) + 1 + std::strlen(tail));
    const int length = quotedlength(text, room(line) - 1 - closing);
    appendchar(line, '"');
    for (int written = 0; written < length; text++) {
        if (*text == '"') {
            appendchar(line, '"');
            written++;
        }
        appendchar(line, *text);
        written++;
    }
    zt_converter3d_lineappend(line, suffix);
    appendchar(line, '"');
    zt_converter3d_lineappend(line, tail);
}

void zt_converter3d_linewrite(zt_tconverter3dline* line, int handle)
{
    // The buffer keeps one byte beyond the 511 characters for the line feed.
    line->text[line->length] = '\n';
    zt_file_write(handle, line->text, line->length + 1);
}

void zt_converter3d_writeline(int handle, const char* text)
{
    zt_tconverter3dline line;
    zt_converter3d_linebegin(&line, text);
    zt_converter3d_linewrite(&line, handle);
}

// ---------------------------------------------------------------------------------------------
// Script bindings.

int zt_gconverter3d_ginstall() { return zt_vek_ginstallbinding(zt_converter3d_ginstall, kFile, __LINE__); }

void* zt_gconverter3d_preimporttmv() { return zt_converter3d_preimporttmv(zt_tvekstringargument(0).text); }

void* zt_gconverter3d_importtmv() { return zt_converter3d_importtmv(zt_tvekstringargument(0).text); }

int zt_gconverter3d_exporttmv()
{
    auto* scene = zt_vek_requiredargument<zt_tscn3d>(0, kFile, __LINE__);
    return scene != nullptr ? zt_converter3d_exporttmv(scene, zt_tvekstringargument(1).text) : 0;
}

void* zt_gconverter3d_importobj() { return zt_converter3d_importobj(zt_tvekstringargument(0).text); }

int zt_gconverter3d_exportobj()
{
    auto* scene = zt_vek_requiredargument<zt_tscn3d>(0, kFile, __LINE__);
    return scene != nullptr ? zt_converter3d_exportobj(scene, zt_tvekstringargument(1).text) : 0;
}

int zt_converter3d_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_converter3d_ginstall", zt_gconverter3d_ginstall},
        {"zt_converter3d_preimporttmv", zt_gconverter3d_preimporttmv},
        {"zt_converter3d_importtmv", zt_gconverter3d_importtmv},
        {"zt_converter3d_exporttmv", zt_gconverter3d_exporttmv},
        {"zt_converter3d_importobj", zt_gconverter3d_importobj},
        {"zt_converter3d_exportobj", zt_gconverter3d_exportobj},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
