#include "engine/files/zt_filevirtual.hpp"

#include <climits>
#include <cstdio>

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_stringarrayfile.hpp"

zt_txarray* filevirtual_txarray = nullptr;

namespace {
constexpr const char kFile[] = "zt_filevirtual.cpp";
constexpr int kErrorColour = 0x8000;
// Older archives: the directory follows a header of this size.
constexpr int kLegacyHeader = 80;
// Older archives: a name holds at most this many characters before its terminator.
constexpr int kLegacyNameMax = 510;
constexpr int kTrailer = 4;
constexpr int kCopyPiece = 65536;

enum class mount
{
    done,
    failed,
    nolayout
};

zt_tfilevirtual* archive_append(const char* name, int file)
{
    auto* archive = static_cast<zt_tfilevirtual*>(zt_xarray_insertcellenddebug(filevirtual_txarray, kFile, __LINE__));
    int size = zt_str_getsize(name) + 1;
    archive->name = static_cast<char*>(zt_mem_copyallocdebug(name, static_cast<unsigned>(size), kFile, __LINE__));
    archive->file = file;
    return archive;
}

// Turns the directory's user ids into absolute file positions: base is added to each. Every
// member must lie inside [low, high) of the file; false when one does not.
bool directory_place(zt_tstringarray* directory, int64_t base, int64_t low, int64_t high)
{
    for (int i = 0; i < zt_stringarray_getnbstring(directory); i++) {
        int64_t position = base + zt_stringarray_getuserid(directory, i);
        int64_t size = zt_stringarray_getuservalue(directory, i);
        if (position < low || size > high - position)
            return false;
        zt_stringarray_setuserid(directory, i, static_cast<uint32_t>(position));
    }
    return true;
}

// Inside the open "FVRT" chunk: "VERS" (read, not checked), "FILE" (whose content range bounds
// the members) and the "SARR" directory.
zt_tstringarray* current_directory(int file, int size, int start)
{
    if (zt_filechunck_openread(file, size, "VERS", 0) < 0)
        return nullptr;
    int version = 0;
    zt_filechunck_readint(file, &version);
    zt_filechunck_close(file);
    if (zt_filechunck_openread(file, size, "FILE", 0) < 0)
        return nullptr;
    int64_t low = int64_t(zt_filechunck_getcurrentstart(file)) + ZT_FILECHUNCK_HEADER;
    int64_t high = zt_filechunck_getcurrentend(file);
    zt_filechunck_close(file);
    zt_tstringarray* directory = zt_stringarray_loadchunck(file, size, 0);
    if (directory != nullptr && !directory_place(directory, start, low, high)) {
        zt_stringarray_free(directory);
        directory = nullptr;
    }
    return directory;
}

mount mount_current(zt_tfilevirtual* archive, int size, int start)
{
    if (zt_filechunck_openread(archive->file, size, "FVRT", start) < 0)
        return mount::nolayout;
    archive->directory = current_directory(archive->file, size, start);
    zt_filechunck_close(archive->file);
    return archive->directory ? mount::done : mount::failed;
}

// Reads one zero-terminated name of an older directory whose first byte is already in name[0]
// and leaves the file just past its terminator. The rest of the name's room is read in one go
// and the file moved back to the terminator: a read per byte cost more than the whole mount.
// false when no terminator comes within the name's room or the file ends.
bool legacy_name(int file, char* name)
{
    if (name[0] == 0)
        return true;
    int count = zt_file_read(file, name + 1, kLegacyNameMax);
    for (int n = 1; n <= count; n++) {
        if (name[n] == 0) {
            zt_file_seek(file, n - count, 1);
            return true;
        }
    }
    return false;
}

// One entry of an older directory: the name, its size and data offset, then the byte after
// them, which ends the directory when it is zero and else starts the next name. false when the
// name is unterminated or the file ends first.
bool legacy_entry(zt_tfilevirtual* archive, char* name)
{
    int file = archive->file;
    if (!legacy_name(file, name))
        return false;
    int size = 0;
    int offset = 0;
    zt_file_readint32(file, &size);
    zt_file_readint32(file, &offset);
    if (size < 0 || offset < 0)
        return false;
    int index = zt_stringarray_insertstring(archive->directory, name);
    zt_stringarray_setuservalue(archive->directory, index, static_cast<uint32_t>(size));
    zt_stringarray_setuserid(archive->directory, index, static_cast<uint32_t>(offset));
    return zt_file_read(file, name, 1) == 1;
}

void legacy_report(const char* name)
{
    zt_winbox_printcolorconsol("zt_filevirtual_insert() error: Terminal character not found:", kErrorColour);
    zt_winbox_printcolorconsol(name, kErrorColour);
}

// Older layout: an 80-byte header, the directory, then the data at which offsets count.
mount mount_legacy(zt_tfilevirtual* archive, int size, int start)
{
    archive->directory = zt_stringarray_new();
    if (size - start <= kLegacyHeader) {
        legacy_report(archive->name);
        return mount::failed;
    }
    zt_file_seek(archive->file, start + kLegacyHeader, 0);
    char name[ZT_STR_SIZE] = {0};
    zt_file_read(archive->file, name, 1);
    while (name[0] != 0) {
        if (!legacy_entry(archive, name)) {
            legacy_report(archive->name);
            return mount::failed;
        }
    }
    int data = zt_file_getpos(archive->file);
    return directory_place(archive->directory, data, data, size) ? mount::done : mount::failed;
}

// The archive's start: given, or read from the file's trailer; -1 when it lies outside the file.
int archive_start(int file, int size, int start)
{
    if (start == -1 && size >= kTrailer) {
        zt_file_seek(file, size - kTrailer, 0);
        zt_file_readint32(file, &start);
        zt_file_seek(file, 0, 0);
    }
    return start >= 0 && start < size ? start : -1;
}

zt_tstringarray* directory_of(zt_tfilevirtual* archive) { return archive ? archive->directory : nullptr; }

bool valid_index(zt_tfilevirtual* archive, int index)
{
    return archive && index >= 0 && index < zt_stringarray_getnbstring(archive->directory);
}

// A member name that stays below the folder it is written into: relative, without a drive or
// a ".." part.
bool inside_folder(const char* name)
{
    if (name[0] == 0 || name[0] == '/' || name[0] == '\\')
        return false;
    for (int i = 0; name[i] != 0; i++) {
        bool partstart = i == 0 || name[i - 1] == '/' || name[i - 1] == '\\';
        char after = name[i + 1] == '.' ? name[i + 2] : 1;
        if (name[i] == ':' ||
            (partstart && name[i] == '.' && name[i + 1] == '.' && (after == 0 || after == '/' || after == '\\')))
            return false;
    }
    return true;
}

// Copies size bytes between two handles in pieces of the buffer's size; only the bytes read are
// written. False when the source gave fewer (it could not be opened, shrank or failed a read).
bool copy_pieces(int from, int to, int size, void* buffer)
{
    int left = size;
    while (left > 0) {
        int count = zt_file_read(from, buffer, left < kCopyPiece ? left : kCopyPiece);
        if (count <= 0)
            break;
        zt_file_write(to, buffer, count);
        left -= count;
    }
    return left == 0;
}

// Puts the copy in place of target when the source was read whole; otherwise drops it, so that
// target keeps its old content, and says so on the console. 0 or -1.
int copy_finish(const char* what, const char* source, const char* target, int to, bool whole)
{
    if (whole)
        return zt_filereplace_close(target, to);
    zt_filereplace_cancel(to);
    char line[ZT_STR_SIZE * 3];
    std::snprintf(line, sizeof line, "%s() error: cannot write \"%s\": a short read of \"%s\"", what, target, source);
    zt_winbox_printcolorconsol(line, kErrorColour);
    return -1;
}

// The member is read from this archive itself, not through the name lookup: a memory file or
// an earlier archive holding the same name would otherwise be written out in its place (and a
// memory file, emptied by the replacement of its name, would lose its bytes).
int extract_member(zt_tfilevirtual* archive, int index, void* buffer)
{
    char name[ZT_STR_SIZE];
    zt_str_copy(name, zt_stringarray_getstring(archive->directory, index));
    if (!inside_folder(name)) {
        char line[ZT_STR_SIZE * 2];
        std::snprintf(line, sizeof line, "zt_filevirtual_extract() error: the name leaves the folder \"%s\"", name);
        zt_winbox_printcolorconsol(line, kErrorColour);
        return -1;
    }
    int size = zt_filevirtual_getfilesize(archive, index);
    int from = -1;
    int to = -1;
    zt_file_openmember(archive->file, index, zt_filevirtual_getfileoffset(archive, index), size, &from);
    zt_filereplace_open(name, &to, false);
    char line[ZT_STR_SIZE];
    zt_str_copy(line, "Extracting ");
    zt_str_append(line, name);
    zt_winbox_printconsol(line);
    zt_winbox_showconsol(-1, -1);
    bool whole = copy_pieces(from, to, size, buffer);
    zt_file_close(from);
    return copy_finish("zt_filevirtual_extract", archive->name, name, to, whole);
}
} // namespace

void zt_filevirtual_install()
{
    filevirtual_txarray = zt_xarray_newfreelistdebug(sizeof(zt_tfilevirtual), kFile, __LINE__);
}

void zt_filevirtual_uninstall()
{
    zt_xarray_freedebug(filevirtual_txarray, kFile, __LINE__);
    filevirtual_txarray = nullptr;
}

zt_tfilevirtual* zt_filevirtual_insert(const char* name, int start)
{
    int size = zt_file_getsize(name);
    if (size == 0 || filevirtual_txarray == nullptr)
        return nullptr;
    int file = -1;
    zt_file_open(name, &file, 1);
    if (zt_file_error != 0)
        return nullptr;
    zt_tfilevirtual* archive = archive_append(name, file);
    start = archive_start(file, size, start);
    mount result = start < 0 ? mount::failed : mount_current(archive, size, start);
    if (result == mount::nolayout)
        result = mount_legacy(archive, size, start);
    if (result == mount::done)
        return archive;
    zt_filevirtual_delete(archive);
    return nullptr;
}

void zt_filevirtual_delete(zt_tfilevirtual* archive)
{
    if (archive == nullptr)
        return;
    if (archive->parentclass != nullptr && archive->deleteclass != nullptr)
        archive->deleteclass(archive->parentclass);
    zt_file_close(archive->file);
    zt_stringarray_free(archive->directory);
    zt_mem_deallocdebug(archive->name, kFile, __LINE__);
    zt_xarray_deletecurrentcelldebug(filevirtual_txarray, archive, kFile, __LINE__);
}

zt_tfilevirtual* zt_filevirtual_findfile(const char* name, int* index)
{
    *index = 0;
    if (name == nullptr)
        return nullptr;
    for (void* cell = zt_xarray_getcellfirst(filevirtual_txarray, 0); cell;
         cell = zt_xarray_getnextcell(filevirtual_txarray, cell)) {
        auto* archive = static_cast<zt_tfilevirtual*>(cell);
        int entry = zt_stringarray_getstringindex(archive->directory, name);
        if (entry >= 0) {
            *index = entry;
            return archive;
        }
    }
    return nullptr;
}

int zt_filevirtual_gethandle(zt_tfilevirtual* archive) { return archive ? archive->file : 0; }

void zt_filevirtual_sethandle(zt_tfilevirtual* archive, int handle)
{
    if (archive != nullptr)
        archive->file = handle;
}

int zt_filevirtual_getfileoffset(zt_tfilevirtual* archive, int index)
{
    return valid_index(archive, index) ? static_cast<int>(zt_stringarray_getuserid(archive->directory, index)) : 0;
}

int zt_filevirtual_getfilesize(zt_tfilevirtual* archive, int index)
{
    return valid_index(archive, index) ? static_cast<int>(zt_stringarray_getuservalue(archive->directory, index)) : 0;
}

int zt_filevirtual_getnbfilevirtual() { return zt_xarray_getnbcell(filevirtual_txarray); }

zt_tfilevirtual* zt_filevirtual_getindexedfilevirtual(int index)
{
    if (index < 0 || index >= zt_filevirtual_getnbfilevirtual())
        return nullptr;
    return static_cast<zt_tfilevirtual*>(zt_xarray_getcell(filevirtual_txarray, index, 0));
}

zt_tfilevirtual* zt_filevirtual_getnamedfilevirtual(const char* name)
{
    for (void* cell = zt_xarray_getcellfirst(filevirtual_txarray, 0); cell;
         cell = zt_xarray_getnextcell(filevirtual_txarray, cell)) {
        auto* archive = static_cast<zt_tfilevirtual*>(cell);
        if (zt_str_cmpcase(archive->name, name) == 0)
            return archive;
    }
    return nullptr;
}

char* zt_filevirtual_getname(zt_tfilevirtual* archive) { return archive ? archive->name : nullptr; }

void* zt_filevirtual_getparentclass(zt_tfilevirtual* archive) { return archive ? archive->parentclass : nullptr; }

void zt_filevirtual_setparentclass(zt_tfilevirtual* archive, void* parent, void (*deleteclass)(void*))
{
    if (archive == nullptr)
        return;
    archive->parentclass = parent;
    archive->deleteclass = deleteclass;
}

int zt_filevirtual_getnbfile(zt_tfilevirtual* archive) { return zt_stringarray_getnbstring(directory_of(archive)); }

char* zt_filevirtual_getfilename(zt_tfilevirtual* archive, int index)
{
    return valid_index(archive, index) ? zt_stringarray_getstring(archive->directory, index) : nullptr;
}

int zt_filevirtual_getnamedfile(zt_tfilevirtual* archive, const char* name)
{
    return archive ? zt_stringarray_getstringindex(archive->directory, name) : -1;
}

int zt_filevirtual_extract(const char* name)
{
    if (name == nullptr || name[0] == 0)
        return -1;
    char extension[ZT_STR_SIZE];
    zt_str_getfileextension(extension, name);
    zt_tfilevirtual* archive = zt_filevirtual_insert(name, zt_str_cmpcase(extension, "dat") == 0 ? 0 : -1);
    if (archive == nullptr)
        return -1;
    void* buffer = zt_mem_allocdebug(kCopyPiece, kFile, __LINE__);
    int answer = 0;
    for (int i = 0; i < zt_filevirtual_getnbfile(archive); i++)
        answer |= extract_member(archive, i, buffer);
    zt_mem_deallocdebug(buffer, kFile, __LINE__);
    zt_filevirtual_delete(archive);
    return answer;
}

int zt_filevirtual_attach(const char* archive, const char* target)
{
    int a = zt_file_getsize(archive);
    int t = zt_file_getsize(target);
    if (a == 0 || t == 0 || a > INT_MAX - kTrailer - t)
        return -1;
    int from = -1;
    int to = -1;
    zt_file_open(archive, &from, 1);
    zt_filereplace_open(target, &to, true);
    void* buffer = zt_mem_allocdebug(kCopyPiece, kFile, __LINE__);
    bool whole = copy_pieces(from, to, a, buffer);
    zt_file_writeint32(to, t);
    zt_mem_deallocdebug(buffer, kFile, __LINE__);
    zt_file_close(from);
    return copy_finish("zt_filevirtual_attach", archive, target, to, whole);
}
