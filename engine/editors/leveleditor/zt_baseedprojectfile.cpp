// The project file: one "PRJT" chunk holding the version, the pack level, the project field, the
// precompiled header, the script modules ("BASI"), the field templates and the graph editors.
// The reader finds each child of PRJT from its start, so the children may stand in any order;
// a module's chunks are found from just past the previous module's source. Files older than
// version 6227 hold the module strings as 512-byte fields; files without "VERS" are of version
// 5888, and older files name the module list "SCPT". Every count and size read is held to what
// its chunk holds.
#include "engine/editors/leveleditor/zt_baseed.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/image/zt_bitmapconvert.hpp"

namespace {
constexpr const char kFile[] = "zt_baseedprojectfile.cpp";
constexpr int kIntBytes = 4;
constexpr int kNoVersion = 5888;
constexpr int kPackedStringVersion = 6227;
// Module sources are packed with this method in the file, whatever the pack level.
constexpr int kSourcePack = 2;

// What the reader of one project knows: the file, the end of its readable area and the version.
struct treader
{
    int handle;
    int end;
    int version;
};

// ---------------------------------------------------------------------------------------------
// Writer.

void writeintschunck(int handle, const char* tag, std::initializer_list<int32_t> values)
{
    zt_filechunck_openwrite(handle, tag);
    for (int32_t value : values)
        zt_filechunck_writeint(handle, value);
    zt_filechunck_close(handle);
}

// A size, then the bytes as the file holds them (method 0 raw).
void writeblock(int handle, const char* tag, int32_t size, const void* data, int method)
{
    zt_filechunck_openwrite(handle, tag);
    zt_filechunck_writeint(handle, size);
    if (size > 0)
        zt_filechunck_writedata(handle, size, data, method);
    zt_filechunck_close(handle);
}

void writebasic(int handle, const zt_tbaseedbasic& basic)
{
    zt_filechunck_writepackedstringchunck(handle, "LEVL", basic.level);
    zt_filechunck_writepackedstringchunck(handle, "VEXN", basic.vexname);
    zt_filechunck_writepackedstringchunck(handle, "LOCA", basic.location);
    writeintschunck(handle, "FLAG", {static_cast<int32_t>(basic.flags)});
    writeintschunck(handle, "POSI", {basic.pos[0], basic.pos[1]});
    // A module read without its source still holds its place in the list.
    zt_ttexteditor* source = basic.source != nullptr ? basic.source : zt_winbox_texteditornew();
    zt_winbox_texteditorsavechunck(source, handle);
    if (source != basic.source)
        zt_winbox_texteditorfree(source);
    writeblock(handle, "VEXB", basic.objectsize, basic.object, 0);
}

void writebasics(int handle)
{
    zt_filechunck_openwrite(handle, "BASI");
    zt_filechunck_writeint(handle, ptr_tbaseed.nbbasic);
    const int pack = zt_sys_getpack();
    zt_sys_setpack(kSourcePack);
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++)
        writebasic(handle, ptr_tbaseed.basics[i]);
    zt_sys_setpack(pack);
    zt_filechunck_close(handle);
}

// A count, then each element as its own chunk. A cell a script emptied is not written, nor
// counted, so that the count always says how many chunks follow.
template <typename T, typename Save>
void writelist(int handle, const char* tag, int32_t count, T** cells, Save save)
{
    zt_filechunck_openwrite(handle, tag);
    int32_t present = 0;
    for (int32_t i = 0; i < count; i++)
        present += cells[i] != nullptr ? 1 : 0;
    zt_filechunck_writeint(handle, present);
    for (int32_t i = 0; i < count; i++)
        if (cells[i] != nullptr)
            save(cells[i], handle);
    zt_filechunck_close(handle);
}

void writeproject(int handle)
{
    zt_filechunck_openwrite(handle, "PRJT");
    zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
    zt_filechunck_writeintchunck(handle, "PACK", zt_sys_getpack());
    zt_filechunck_openwrite(handle, "MFLD");
    if (ptr_tbaseed.projectfield != nullptr)
        zt_field_savechunck(ptr_tbaseed.projectfield, handle);
    zt_filechunck_close(handle);
    writeblock(handle, "PCHD", ptr_tbaseed.pchsize, ptr_tbaseed.pchdata, zt_sys_getpack());
    writebasics(handle);
    writelist(handle, "FIEL", ptr_tbaseed.nbfield, ptr_tbaseed.fields, zt_field_savechunck);
    writelist(handle, "GRPH", ptr_tbaseed.nbgrapheditor, ptr_tbaseed.grapheditors, zt_grapheditor_savechunck);
    zt_filechunck_close(handle);
}

// ---------------------------------------------------------------------------------------------
// Reader.

// Opens the child tag of PRJT, searched from the start of its content.
bool openpart(const treader& r, const char* tag) { return zt_filechunck_openchild(r.handle, r.end, tag, 0); }

int32_t readintpart(const treader& r, const char* tag, int32_t missing)
{
    if (!openpart(r, tag))
        return missing;
    const int32_t value = zt_filechunck_readboundedint(r.handle);
    zt_filechunck_close(r.handle);
    return value;
}

// The block a size word announces, read from the rest of the chunk: null (size 0) when the size
// is negative or more than the stored bytes can hold.
void* readblock(int handle, int method, int32_t* size)
{
    *size = 0;
    const int32_t announced = zt_filechunck_readboundedint(handle);
    const int stored = zt_filechunck_getleft(handle);
    const int64_t ratio = method == 0 ? 1 : ZT_CRUNCH_MAXRATIO;
    if (announced <= 0 || announced > int64_t(stored) * ratio || !zt_lowmem_canalloc(announced))
        return nullptr;
    void* data = zt_mem_clearallocdebug(static_cast<unsigned int>(announced), kFile, __LINE__);
    zt_filechunck_readdata(handle, stored, announced, data, method);
    *size = announced;
    return data;
}

void readheader(const treader& r, int pack)
{
    if (!openpart(r, "PCHD"))
        return;
    ptr_tbaseed.pchdata = readblock(r.handle, pack, &ptr_tbaseed.pchsize);
    zt_filechunck_close(r.handle);
}

void readprojectfield(const treader& r)
{
    if (!openpart(r, "MFLD"))
        return;
    ptr_tbaseed.projectfield = zt_field_loadchunck(r.handle, r.end, 0);
    zt_filechunck_close(r.handle);
}

// A string of the module: a 512-byte field in older files, else a packed string; one its chunk
// cannot hold reads empty.
void readstring(const treader& r, const char* tag, int position, char* text)
{
    if (!zt_filechunck_openchild(r.handle, r.end, tag, position))
        return;
    if (r.version < kPackedStringVersion) {
        if (zt_filechunck_getleft(r.handle) >= ZT_STR_SIZE)
            zt_filechunck_readstring(r.handle, text);
    } else if (zt_filechunck_getleft(r.handle) >= kIntBytes) {
        zt_filechunck_readpackedstring(r.handle, text);
    }
    zt_filechunck_close(r.handle);
}

void readints(const treader& r, const char* tag, int position, std::initializer_list<int32_t*> values)
{
    if (!zt_filechunck_openchild(r.handle, r.end, tag, position))
        return;
    zt_filechunck_readboundedints(r.handle, values);
    zt_filechunck_close(r.handle);
}

// The module's chunks from position on; position moves past its source.
void readbasic(const treader& r, zt_tbaseedbasic& basic, int* position)
{
    readstring(r, "LEVL", *position, basic.level);
    readstring(r, "VEXN", *position, basic.vexname);
    readstring(r, "LOCA", *position, basic.location);
    int32_t flags = 0;
    readints(r, "FLAG", *position, {&flags});
    basic.flags = static_cast<uint32_t>(flags);
    readints(r, "POSI", *position, {&basic.pos[0], &basic.pos[1]});
    if (zt_filechunck_openchild(r.handle, r.end, "ETXT", *position)) {
        const int next = zt_filechunck_close(r.handle);
        basic.source = zt_winbox_texteditorloadchunck(r.handle, r.end, *position);
        *position = next;
    }
    if (zt_filechunck_openchild(r.handle, r.end, "VEXB", *position)) {
        basic.object = readblock(r.handle, 0, &basic.objectsize);
        zt_filechunck_close(r.handle);
    }
}

void readbasics(const treader& r)
{
    if (!openpart(r, "BASI") && !openpart(r, "SCPT"))
        return;
    int32_t count = 0;
    if (zt_filechunck_readcount(r.handle, ZT_FILECHUNCK_HEADER, &count) && count > 0) {
        zt_array_insertblock(&ptr_tbaseed.nbbasic, &ptr_tbaseed.basics, 0, count, kFile, __LINE__);
        int position = kIntBytes;
        for (int32_t i = 0; i < count; i++)
            readbasic(r, ptr_tbaseed.basics[i], &position);
    }
    zt_filechunck_close(r.handle);
}

// A count, then each element from the chunk of its tag found after the previous one. The list
// holds the elements that load: one that is missing or does not read is left out, so that no
// cell is null and the list saves as it loaded.
template <typename T>
void readlist(const treader& r, const char* tag, int32_t* count, T*** cells, T* (*load)(int handle, int end, int start))
{
    if (!openpart(r, tag))
        return;
    int32_t n = 0;
    if (zt_filechunck_readcount(r.handle, ZT_FILECHUNCK_HEADER, &n)) {
        int position = kIntBytes;
        for (int32_t i = 0; i < n; i++) {
            if (!zt_filechunck_openchild(r.handle, r.end, tag, position))
                break;
            const int next = zt_filechunck_close(r.handle);
            if (T* element = load(r.handle, r.end, position))
                *zt_array_insertcell(count, cells, *count, kFile, __LINE__) = element;
            position = next;
        }
    }
    zt_filechunck_close(r.handle);
}

void readproject(int handle, int end)
{
    treader r{handle, end, kNoVersion};
    r.version = readintpart(r, "VERS", kNoVersion);
    const int pack = readintpart(r, "PACK", 0);
    readprojectfield(r);
    readheader(r, pack);
    readbasics(r);
    readlist(r, "FIEL", &ptr_tbaseed.nbfield, &ptr_tbaseed.fields, zt_field_loadchunck);
    readlist(r, "GRPH", &ptr_tbaseed.nbgrapheditor, &ptr_tbaseed.grapheditors, zt_grapheditor_loadchunck);
}

} // namespace

zt_tbase* zt_baseed_loadproject(zt_tbase* base, const char* name)
{
    if (name == nullptr || zt_file_getsize(name) == 0)
        return base;
    zt_tbase* const kept = base;
    if (base == ptr_tbaseed.base)
        base = nullptr;
    if (zt_baseed_closeproject() != 0)
        return kept;
    int size = 0;
    const int handle = zt_filechunck_openfile(name, &size);
    if (handle < 0)
        return base;
    if (!zt_filechunck_openchild(handle, size, "PRJT", 0)) {
        zt_file_close(handle);
        zt_winbox_printcolorconsol("zt_baseed_loadproject() error: [PRJT] not found!",
                                   static_cast<int>(zt_bitmap_pixelconvert24to16(128, 0, 0)));
        return base;
    }
    readproject(handle, size);
    zt_filechunck_close(handle);
    zt_file_close(handle);
    zt_baseed_update(base);
    return base;
}

// The new file takes the old one's place only once it is written whole.
int zt_baseed_saveproject(const char* name)
{
    int handle = -1;
    zt_filereplace_open(name, &handle, false);
    if (handle < 0)
        return -1;
    writeproject(handle);
    return zt_filereplace_close(name, handle);
}
