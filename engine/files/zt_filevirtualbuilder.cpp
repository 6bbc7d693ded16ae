#include "engine/files/zt_filevirtualbuilder.hpp"

#include <climits>
#include <cstdio>

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_packfile.hpp"
#include "engine/files/zt_stringarrayfile.hpp"

namespace {
// The state while no archive is under construction.
constexpr zt_tfilevirtualmake kClosed = {nullptr, -1, 0, {0}};
} // namespace

zt_tfilevirtualmake ptr_tfilevirtualmake = kClosed;

namespace {
constexpr const char kFile[] = "zt_filevirtualbuilder.cpp";
constexpr int kErrorColour = 0x8000;
constexpr int kCopyPiece = 65536;
// The first member starts after the "FVRT" header, the "VERS" chunk and the "FILE" header.
constexpr int kFirstMember = 28;
// The memory file that holds a packed member while it is added.
constexpr const char* kPackage = "compressed.dat";

zt_tfilevirtualmake& make = ptr_tfilevirtualmake;

void print_adding(const char* name)
{
    char line[ZT_STR_SIZE];
    zt_str_copy(line, "Adding ");
    zt_str_append(line, name);
    zt_winbox_printconsol(line);
}

void report(const char* error, const char* name)
{
    zt_winbox_printcolorconsol(error, kErrorColour);
    zt_winbox_printcolorconsol(name, kErrorColour);
}

// Copies the size bytes of the source into the open "FILE" chunk; only the bytes read are
// written. False when the source gave fewer (it could not be opened, shrank or failed a read).
bool copy_member(const char* source, int size)
{
    int from = -1;
    zt_file_open(source, &from, 1);
    void* buffer = zt_mem_allocdebug(kCopyPiece, kFile, __LINE__);
    int left = size;
    while (left > 0) {
        int count = zt_file_read(from, buffer, left < kCopyPiece ? left : kCopyPiece);
        if (count <= 0)
            break;
        zt_filechunck_write(make.output, buffer, count);
        left -= count;
    }
    zt_mem_deallocdebug(buffer, kFile, __LINE__);
    zt_file_close(from);
    return left == 0;
}

// Drops an archive under construction without giving it its name.
void abandon()
{
    if (make.directory == nullptr)
        return;
    while (zt_filechunck_getsize(make.output) != 0)
        zt_filechunck_close(make.output);
    zt_filereplace_cancel(make.output);
    zt_stringarray_free(make.directory);
    make = kClosed;
}

// A source that could not be read whole: the archive under construction is dropped, so that no
// archive with a short member takes the output's name (an older file of that name stays). -1.
int unreadable(const char* source)
{
    char line[ZT_STR_SIZE * 3];
    std::snprintf(line, sizeof line,
                  "zt_filevirtual_createaddfile() error: cannot write \"%s\": a short read of \"%s\"", make.name,
                  source);
    zt_winbox_printcolorconsol(line, kErrorColour);
    abandon();
    return -1;
}

// The names of the files of the current directory, sorted, as 512-byte cells.
zt_txarray* list_files()
{
    zt_txarray* names = zt_xarray_newarraydebug(ZT_STR_SIZE, kFile, __LINE__);
    char name[ZT_STR_SIZE];
    for (zt_file_getfirstfile(name); name[0] != 0; zt_file_getnextfile(name))
        zt_str_copy(static_cast<char*>(zt_xarray_insertcellenddebug(names, kFile, __LINE__)), name);
    zt_file_closegetfile();
    char temporary[ZT_STR_SIZE];
    zt_xarray_sort(names, zt_filevirtual_createadddirectorysort, temporary, nullptr);
    return names;
}

// The files of sourcedirectory, or null (reported) when it cannot be entered or is empty.
zt_txarray* directory_files(const char* sourcedirectory)
{
    char remembered[ZT_STR_SIZE];
    char entered[ZT_STR_SIZE];
    zt_file_getcurrentdirectory(remembered);
    zt_file_setcurrentdirectory(sourcedirectory);
    zt_file_getcurrentdirectory(entered);
    zt_txarray* names = zt_str_cmpcase(remembered, entered) == 0 ? nullptr : list_files();
    zt_file_setcurrentdirectory(remembered);
    if (zt_xarray_getnbcell(names) == 0) {
        zt_xarray_freedebug(names, kFile, __LINE__);
        report("Error: Directory error found!", sourcedirectory);
        return nullptr;
    }
    return names;
}

// An empty archive directory puts the files at the archive's top: a separator in front of the
// name would make every entry an absolute path that no lookup of the plain name finds and that
// extraction refuses.
void entry_name(char* entry, const char* archivedirectory, const char* name)
{
    zt_str_copy(entry, archivedirectory);
    if (entry[0] != 0)
        zt_str_appenddirseparator(entry);
    zt_str_append(entry, name);
}

// Adds one file of a directory, plainly or packed with method.
int add_one(const char* source, const char* entry, bool pack, int method)
{
    if (!pack)
        return zt_filevirtual_createaddfile(source, entry);
    return zt_filevirtual_createaddpackfile(source, entry, method);
}

int add_names(zt_txarray* names, const char* sourcedirectory, const char* archivedirectory, int first, int count,
              bool pack, int method)
{
    for (int i = first; i < first + count; i++) {
        const char* name = static_cast<const char*>(zt_xarray_getcell(names, i, 0));
        char source[ZT_STR_SIZE];
        char entry[ZT_STR_SIZE];
        zt_str_copy(source, sourcedirectory);
        zt_str_append(source, name);
        entry_name(entry, archivedirectory, name);
        if (add_one(source, entry, pack, method) == -1)
            return -1;
    }
    return 0;
}

int add_directory(const char* sourcedirectory, const char* archivedirectory, int first, int count, bool pack,
                  int method)
{
    first = first < 0 ? 0 : first;
    count = count < 0 ? 0 : count;
    if (count == 0)
        count = INT_MAX - first;
    zt_txarray* names = directory_files(sourcedirectory);
    if (names == nullptr)
        return -1;
    print_adding(sourcedirectory);
    int number = zt_xarray_getnbcell(names);
    int result = -1;
    if (first < number) {
        count = count < number - first ? count : number - first;
        result = add_names(names, sourcedirectory, archivedirectory, first, count, pack, method);
    }
    zt_xarray_freedebug(names, kFile, __LINE__);
    return result;
}

// The whole file source in a new block, which the caller frees; null when fewer bytes could be
// read.
void* read_whole(const char* source, int size)
{
    void* buffer = zt_mem_allocdebug(static_cast<unsigned>(size), kFile, __LINE__);
    int handle = -1;
    zt_file_open(source, &handle, 1);
    int count = zt_file_read(handle, buffer, size);
    zt_file_close(handle);
    if (count == size)
        return buffer;
    zt_mem_deallocdebug(buffer, kFile, __LINE__);
    return nullptr;
}

void print_compression(const char* source, int packed, int size)
{
    char line[ZT_STR_SIZE];
    zt_str_copy(line, "Adding file ");
    zt_str_append(line, source);
    zt_str_append(line, " - Compression: ");
    zt_str_appenddec(line, packed);
    zt_str_append(line, " / ");
    zt_str_appenddec(line, size);
    zt_str_append(line, " - ");
    zt_str_appendfloat(line, 100.0f * static_cast<float>(packed) / static_cast<float>(size));
    zt_str_append(line, " per cent");
    zt_winbox_printconsol(line);
}
} // namespace

void zt_filevirtual_createopen(const char* name)
{
    abandon();
    zt_winbox_printconsol("Filevirtual builder started.");
    zt_winbox_showconsol(-1, -1);
    zt_filereplace_open(name, &make.output, false);
    if (make.output < 0)
        return;
    zt_str_copy(make.name, name);
    make.directory = zt_stringarray_new();
    zt_filechunck_openwrite(make.output, "FVRT");
    zt_filechunck_openwrite(make.output, "VERS");
    zt_filechunck_writeint(make.output, zt_quindral_getversion());
    zt_filechunck_close(make.output);
    zt_filechunck_openwrite(make.output, "FILE");
    make.next = kFirstMember;
}

int zt_filevirtual_createaddfile(const char* source, const char* entryname)
{
    print_adding(source);
    int size = zt_file_getsize(source);
    if (size == 0) {
        report("Error: File not found:", source);
        return -1;
    }
    if (make.directory == nullptr || size > INT_MAX - make.next)
        return -1;
    zt_winbox_showconsol(-1, -1);
    if (!copy_member(source, size))
        return unreadable(source);
    int index = zt_stringarray_insertstring(make.directory, entryname);
    zt_stringarray_setuservalue(make.directory, index, static_cast<uint32_t>(size));
    zt_stringarray_setuserid(make.directory, index, static_cast<uint32_t>(make.next));
    make.next += size;
    return 0;
}

int zt_filevirtual_createaddpackfile(const char* source, const char* entryname, int method)
{
    int size = zt_file_getsize(source);
    if (size == 0) {
        report("Error: File not found!", source);
        return -1;
    }
    if (make.directory == nullptr)
        return -1;
    zt_winbox_showconsol(-1, -1);
    void* buffer = read_whole(source, size);
    if (buffer == nullptr)
        return unreadable(source);
    zt_filememory_directcreate(kPackage);
    zt_packfile_save(kPackage, source, buffer, method, size);
    zt_mem_deallocdebug(buffer, kFile, __LINE__);
    print_compression(source, zt_file_getsize(kPackage), size);
    zt_winbox_showconsol(-1, -1);
    int result = zt_filevirtual_createaddfile(kPackage, entryname);
    zt_filememory_uninstall(kPackage);
    return result;
}

int zt_filevirtual_createadddirectory(const char* sourcedirectory, const char* archivedirectory, int first, int count)
{
    return add_directory(sourcedirectory, archivedirectory, first, count, false, 0);
}

int zt_filevirtual_createaddpackdirectory(const char* sourcedirectory, const char* archivedirectory, int method,
                                          int first, int count)
{
    return add_directory(sourcedirectory, archivedirectory, first, count, true, method);
}

int zt_filevirtual_createclose()
{
    if (make.directory == nullptr)
        return -1;
    zt_filechunck_close(make.output);
    zt_stringarray_savechunck(make.directory, make.output);
    zt_filechunck_close(make.output);
    const int answer = zt_filereplace_close(make.name, make.output);
    zt_stringarray_free(make.directory);
    make = kClosed;
    zt_winbox_printconsol("Filevirtual builder terminated.");
    zt_winbox_showconsol(-1, -1);
    return answer;
}

int zt_filevirtual_createadddirectorysort(void* a, void* b, void*)
{
    return zt_str_cmpcase(static_cast<const char*>(a), static_cast<const char*>(b)) > 0 ? 1 : 0;
}
