/*
 * Gives scripts access to files, directories and volumes by forwarding calls whose arguments are
 * fetched by position. Small templates hold the shared patterns: moving a buffer, reading one
 * value back into argument 1, and filling a text buffer. Packed data and packed strings, the walk
 * along a path and the changes between floats, pointers and 32-bit words are done here, on top of
 * the zt_file_ and zt_crunch_ functions. A script opens a file, gets the handle in argument 1,
 * passes it as argument 0 to the reads and writes, and ends with a close, whose result tells
 * whether the writing succeeded.
 */
#include "engine/bind/zt_filebind.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/script/zt_vekbind.hpp"

// Script bindings. Handles, sizes, offsets and modes are ints, names strings, buffers and
// records pointers. Buffers that a binding reads or writes through are reported when null.

namespace {

// Used for the reports of null arguments and also for the debug allocations, where file and line
// label the block.
constexpr const char kFile[] = "zt_file.cpp";

// read, readcpu, write and writecpu: handle, buffer, size; -1 for a null buffer.
template <auto Transfer>
int transferbinding(int line)
{
    // The null result is -1 and not 0, so a script can tell a missing buffer from a transfer that
    // moved no bytes. The buffer must hold at least the size in argument 2, as its real size is
    // unknown here.
    void* buffer = zt_vek_requiredargument(1, kFile, line);
    return buffer != nullptr ? Transfer(zt_vek_argumentint(0), buffer, zt_vek_argumentint(2)) : -1;
}

// Reads one value of the handle in argument 0 and hands it to store, which writes it back
// into argument 1; returns the count of the read.
template <class Value, class Read, class Store>
int readbinding(Read read, Store store)
{
    // Starts at zero, so store gets a defined value even if the read delivers nothing.
    Value value{};
    const int count = read(zt_vek_argumentint(0), &value);
    // Runs whatever the count is: after a failed read argument 1 is overwritten too, and the
    // script has to look at the returned count to know whether the value counts.
    store(value);
    return count;
}

// Copies the bits instead of converting the number: 0x3F800000 becomes 1.0, not 1065353216.0. A
// pointer cast in place of memcpy would break the aliasing rules.
float floatofbits(unsigned bits)
{
    float value;
    // Stops the build on a platform where the two sizes differ, since memcpy would then read past
    // bits.
    static_assert(sizeof value == sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The inverse of floatofbits: 1.0 gives 0x3F800000. Together they let floats travel through the
// 32-bit integer functions.
int bitsoffloat(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Packed data of the handle: stored bytes, unpacked into size bytes of destination by method.
// Method 0 copies at most size stored bytes and passes over the rest.
void readdata(int handle, int stored, int size, void* destination, int method)
{
    if (method == 0) {
        // Limits the read to the smaller of the two sizes, so destination gets no more than size
        // bytes. With stored 100 and size 60 it reads 60.
        const int count = zt_file_read(handle, destination, stored < size ? stored : size);
        // Compares with the bytes really read. In the example of 100 stored and 60 read it moves
        // 40 forward from the current position, so that the next read starts behind this block.
        if (stored > count)
            zt_file_seek(handle, stored - count, 1);
        return;
    }
    // Clamps the script's number before it becomes an allocation size: 5000 with 1200 bytes left
    // becomes 1200, and -1 becomes 0, where the cast to unsigned would have made it 4294967295.
    stored = std::max(0, std::min(stored, zt_file_getleft(handle)));
    auto* packed = static_cast<uint8_t*>(zt_mem_allocdebug(static_cast<unsigned>(stored), kFile, __LINE__));
    const int count = zt_file_read(handle, packed, stored);
    // Gets the count really read as input length, so bytes of the scratch buffer that the file did
    // not fill are not taken for packed data. The size is the limit for the output.
    zt_crunch_unpackcheck(packed, count, destination, size, method);
    zt_mem_deallocdebug(packed, kFile, __LINE__);
}

// Writes size bytes of source packed by method; returns the stored size (0 for a method this
// build cannot pack).
int writedata(int handle, int size, const void* source, int method)
{
    // Plain data is dealt with before the limits below, so ZT_CRUNCH_MAXSIZE does not apply to it.
    if (method == 0)
        return zt_file_write(handle, source, size);
    // Tested before the allocation and before anything is written: a refused size or method leaves
    // the file unchanged. Method 0 has already returned, so 1 to ZT_CRUNCH_MAXMETHOD remain.
    if (size <= 0 || size > ZT_CRUNCH_MAXSIZE || method < 0 || method > ZT_CRUNCH_MAXMETHOD)
        return 0;
    // The room comes from zt_crunch_getsize and not from size itself, because packing can make
    // some data longer than its source.
    auto* packed =
        static_cast<uint8_t*>(zt_mem_allocdebug(static_cast<unsigned>(zt_crunch_getsize(size)), kFile, __LINE__));
    // Goes in as the length of the source and comes out as the packed length, which is then what
    // gets written and returned.
    int stored = size;
    zt_crunch_pack(source, nullptr, packed, 0, &stored, method);
    zt_file_write(handle, packed, stored);
    zt_mem_deallocdebug(packed, kFile, __LINE__);
    // No sizes are written to the file, so the script must keep this number along with size and
    // method: zt_gfile_readdata asks for all three.
    return stored;
}

// Packed string: 16-bit length (terminator included), 16-bit stored length and the text packed
// by method 3. A length above 512 or a stream that does not unpack gives an empty text; text is
// a zero-filled 512-byte buffer, so the text read always ends inside it.
constexpr int kStringMethod = 3;

int readpackedstring(int handle, char* text)
{
    unsigned length = 0;
    unsigned stored = 0;
    zt_file_readuint16(handle, &length);
    zt_file_readuint16(handle, &stored);
    // Needs no clamp as in readdata, because a 16-bit length cannot exceed 65535. The stored bytes
    // are read before length is judged, so the handle moves past the packed text even when that
    // text is rejected.
    auto* packed = static_cast<uint8_t*>(zt_mem_allocdebug(stored, kFile, __LINE__));
    const int count = zt_file_read(handle, packed, static_cast<int>(stored));
    // The length is tested first and the || stops there, so the unpacker is not told of more room
    // than text has. A length of 512 is still tried, 513 gives an empty text.
    if (length > ZT_STR_SIZE ||
        zt_crunch_unpackcheck(packed, count, text, static_cast<int>(length), kStringMethod) != 0)
        zt_str_clear(text);
    // Ends the text even if the unpacked bytes contain no terminator.
    text[ZT_STR_MAXLENGTH] = 0;
    zt_mem_deallocdebug(packed, kFile, __LINE__);
    // The 4 stands for the two 16-bit lengths; with 20 stored bytes the result is 24. It follows
    // the stored length in the file, not the bytes that were read.
    return 4 + static_cast<int>(stored);
}

int writepackedstring(int handle, const char* text)
{
    // Adds the terminator, so that it is packed with the text: "abc" has length 4, which is the
    // value the reader uses as its output size.
    const int length = zt_str_getsize(text) + 1;
    auto* packed =
        static_cast<uint8_t*>(zt_mem_allocdebug(static_cast<unsigned>(zt_crunch_getsize(length)), kFile, __LINE__));
    int stored = length;
    zt_crunch_pack(text, nullptr, packed, 0, &stored, kStringMethod);
    // The lengths precede the data in the file but are written after packing, since stored is not
    // known before. The order must match readpackedstring.
    zt_file_writeint16(handle, length);
    zt_file_writeint16(handle, stored);
    zt_file_write(handle, packed, stored);
    zt_mem_deallocdebug(packed, kFile, __LINE__);
    return 4 + stored;
}

// Calls action with every prefix of path that ends with a '/', shortest first or longest first.
void eachdirectory(const char* path, bool longestfirst, int (*action)(const char*))
{
    char prefix[ZT_STR_SIZE];
    const int size = zt_str_getsize(path);
    for (int k = 0; k < size; k++) {
        // Runs the same loop from either end. For "a/b/" the slashes are at 1 and 3: forward gives
        // "a/" and then "a/b/", backward the reverse.
        const int i = longestfirst ? size - 1 - k : k;
        if (path[i] != '/')
            continue;
        // Takes i + 1 characters so that the slash is included. Text after the last slash is never
        // part of a prefix: "a/b" yields just "a/".
        zt_str_middle(prefix, path, 0, i + 1);
        // The result is not looked at, so the walk goes on when one step fails, for instance
        // because a directory on the way already exists.
        action(prefix);
    }
}

// Listings and the current directory or volume: the 512-byte buffer of argument 0.
template <void (*List)(char*)>
int listbinding(int line)
{
    // With a null buffer List is not called. The result is 0 either way, so the script finds the
    // outcome in the buffer.
    if (auto* buffer = zt_vek_requiredargument<char>(0, kFile, line))
        List(buffer);
    return 0;
}
} // namespace

int zt_gfile_ginstall() { return zt_vek_ginstallbinding(zt_file_ginstall, kFile, __LINE__); }

int zt_gfile_getcachesize() { return zt_file_getcachesize(); }

int zt_gfile_setcachesize()
{
    zt_file_setcachesize(zt_vek_argumentint(0));
    return 0;
}

int zt_gfile_open()
{
    // Stays -1 unless zt_file_open stores a handle. The function returns 0 in any case, so the
    // script must test argument 1; a negative handle is the one zt_gfile_close answers with -1.
    int handle = -1;
    zt_file_open(zt_tvekstringargument(0).text, &handle, zt_vek_argumentint(2));
    zt_vek_setargumentint(1, handle);
    return 0;
}

// The template argument fixes the transfer at compile time, and __LINE__ is taken here so that a
// report names this binding.
int zt_gfile_read() { return transferbinding<zt_file_read>(__LINE__); }
int zt_gfile_readcpu() { return transferbinding<zt_file_readcpu>(__LINE__); }

void* zt_gfile_asyncstart()
{
    // The buffer is argument 2, between the ints. The pointer returned is the record that
    // asyncread and asyncstop expect as argument 0, so the script has to keep it.
    void* buffer = zt_vek_requiredargument(2, kFile, __LINE__);
    return buffer != nullptr
               ? zt_file_asyncstart(zt_vek_argumentint(0), zt_vek_argumentint(1), buffer, zt_vek_argumentint(3))
               : nullptr;
}

int zt_gfile_asyncread()
{
    auto* record = zt_vek_requiredargument<zt_tfileasync>(0, kFile, __LINE__);
    // A null record gives 0 here, not the -1 of the plain transfers.
    return record != nullptr ? zt_file_asyncread(record) : 0;
}

int zt_gfile_asyncstop()
{
    if (auto* record = zt_vek_requiredargument<zt_tfileasync>(0, kFile, __LINE__))
        zt_file_asyncstop(record);
    return 0;
}

int zt_gfile_write() { return transferbinding<zt_file_write>(__LINE__); }
int zt_gfile_writecpu() { return transferbinding<zt_file_writecpu>(__LINE__); }

int zt_gfile_readdata()
{
    // The arguments are handle, stored size, unpacked size, destination and method. The
    // destination must have room for the unpacked size, which is the limit readdata works with.
    if (void* destination = zt_vek_requiredargument(3, kFile, __LINE__))
        readdata(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2), destination,
                 zt_vek_argumentint(4));
    return 0;
}

int zt_gfile_writedata()
{
    const void* source = zt_vek_requiredargument(2, kFile, __LINE__);
    return source != nullptr ? writedata(zt_vek_argumentint(0), zt_vek_argumentint(1), source, zt_vek_argumentint(3))
                             : 0;
}

int zt_gfile_readint8()
{
    // Reads the byte unsigned and makes it signed afterwards: 200 reaches the script as -56, while
    // zt_gfile_readuint8 leaves it at 200.
    return readbinding<unsigned>(zt_file_readuint8,
                                 [](unsigned v) { zt_vek_setargumentint(1, static_cast<int8_t>(v)); });
}

int zt_gfile_writeint8() { return zt_file_writeint8(zt_vek_argumentint(0), zt_vek_argumentint(1)); }

int zt_gfile_readuint8()
{
    return readbinding<unsigned>(zt_file_readuint8, [](unsigned v) { zt_vek_setargumentint(1, static_cast<int>(v)); });
}

int zt_gfile_readint16()
{
    return readbinding<int>(zt_file_readint16, [](int v) { zt_vek_setargumentint(1, v); });
}

int zt_gfile_writeint16() { return zt_file_writeint16(zt_vek_argumentint(0), zt_vek_argumentint(1)); }

int zt_gfile_readuint16()
{
    return readbinding<unsigned>(zt_file_readuint16, [](unsigned v) { zt_vek_setargumentint(1, static_cast<int>(v)); });
}

int zt_gfile_readint32()
{
    return readbinding<int>(zt_file_readint32, [](int v) { zt_vek_setargumentint(1, v); });
}

int zt_gfile_writeint32() { return zt_file_writeint32(zt_vek_argumentint(0), zt_vek_argumentint(1)); }

int zt_gfile_readuint32()
{
    // The script's int is signed, so values above 2147483647 arrive negative: 4294967295 becomes
    // -1. The 32 bits themselves are kept.
    return readbinding<unsigned>(zt_file_readuint32, [](unsigned v) { zt_vek_setargumentint(1, static_cast<int>(v)); });
}

// The 64-bit forms move 4 bytes, as the engine's files store them.
int zt_gfile_readint64()
{
    return readbinding<int>(zt_file_readint32, [](int v) { zt_vek_setargumentlong(1, v); });
}

int zt_gfile_writeint64()
{
    // Keeps the low 32 bits: 4294967301, which is 2 to the power of 32 plus 5, is written as 5.
    return zt_file_writeint32(zt_vek_argumentint(0), static_cast<int>(zt_vek_argumentlong(1)));
}

int zt_gfile_readuint64()
{
    // Hands on an unsigned value, where zt_gfile_readint64 hands on a signed one. The two
    // therefore differ for words with the top bit set when the value is widened.
    return readbinding<unsigned>(zt_file_readuint32, [](unsigned v) { zt_vek_setargumentlong(1, v); });
}

int zt_gfile_readfloat32()
{
    return readbinding<unsigned>(zt_file_readuint32, [](unsigned v) { zt_vek_setargumentfloat(1, floatofbits(v)); });
}

int zt_gfile_writefloat32() { return zt_file_writeint32(zt_vek_argumentint(0), bitsoffloat(zt_vek_argumentfloat(1))); }

int zt_gfile_readfloat64()
{
    double value = 0.0;
    // Moves all 8 bytes, unlike the 64-bit integer forms. Script floats are single precision, so
    // the value is rounded to the nearest float on its way into argument 1.
    const int count = zt_file_readcpu(zt_vek_argumentint(0), &value, sizeof value);
    zt_vek_setargumentfloat(1, static_cast<float>(value));
    return count;
}

int zt_gfile_writefloat64()
{
    // Widening a float to a double is exact, so a value written here and read back with
    // zt_gfile_readfloat64 comes out unchanged.
    double value = zt_vek_argumentfloat(1);
    return zt_file_writecpu(zt_vek_argumentint(0), &value, sizeof value);
}

// The short names can call the sized bindings directly because both find their arguments at the
// same positions of the same script call.
int zt_gfile_readint() { return zt_gfile_readint32(); }
int zt_gfile_writeint() { return zt_file_writeint(zt_vek_argumentint(0), zt_vek_argumentint(1)); }
int zt_gfile_readfloat() { return zt_gfile_readfloat32(); }
int zt_gfile_writefloat() { return zt_gfile_writefloat32(); }
int zt_gfile_readlong() { return zt_gfile_readint64(); }
int zt_gfile_writelong() { return zt_gfile_writeint64(); }

// A pointer travels as its low 32 bits and comes back sign-extended.
int zt_gfile_readvoid()
{
    // The int passes through intptr_t so that its sign fills the upper half: on a 64-bit platform
    // 0xFFFFFFF0 becomes 0xFFFFFFFFFFFFFFF0.
    return readbinding<int>(
        zt_file_readint32, [](int v) { zt_vek_setargumentvoid(1, reinterpret_cast<void*>(static_cast<intptr_t>(v))); });
}

int zt_gfile_writevoid()
{
    const auto bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(zt_vek_argumentvoid(1)));
    return zt_file_writeint32(zt_vek_argumentint(0), static_cast<int>(bits));
}

// The string variable of argument 1 points to the script's 512-byte text, which receives the
// text read.
int zt_gfile_readstring()
{
    auto* target = zt_vek_requiredargument<char>(1, kFile, __LINE__);
    if (target == nullptr)
        return -1;
    char field[ZT_STR_SIZE] = "";
    // Reads into a local field first, so the script's text changes only after the terminator is in
    // place. The count returned is that of the bytes read, 512 for a whole field, and not the
    // length of the text.
    const int count = zt_file_read(zt_vek_argumentint(0), field, ZT_STR_SIZE);
    field[ZT_STR_MAXLENGTH] = 0;
    zt_str_copy(target, field);
    return count;
}

// The whole 512-byte field is written, zeros after the text.
int zt_gfile_writestring()
{
    // Held in a named object whose text is written at full size, terminator and all that follows
    // it included.
    zt_tvekstringargument text(1);
    return zt_file_write(zt_vek_argumentint(0), text.text, ZT_STR_SIZE);
}

int zt_gfile_readpackedstring()
{
    auto* target = zt_vek_requiredargument<char>(1, kFile, __LINE__);
    if (target == nullptr)
        return -1;
    // Zero-filled as readpackedstring requires; the initializer clears the whole array, not just
    // its first byte.
    char text[ZT_STR_SIZE] = "";
    const int count = readpackedstring(zt_vek_argumentint(0), text);
    zt_str_copy(target, text);
    return count;
}

int zt_gfile_writepackedstring() { return writepackedstring(zt_vek_argumentint(0), zt_tvekstringargument(1).text); }

int zt_gfile_seek()
{
    zt_file_seek(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gfile_getpos() { return zt_file_getpos(zt_vek_argumentint(0)); }

int zt_gfile_resetcache()
{
    zt_file_resetcache(zt_vek_argumentint(0));
    return 0;
}

// A write is done only once its close succeeds: 0, or -1 for a handle that failed or whose last
// bytes could not be written.
int zt_gfile_close()
{
    const int handle = zt_vek_argumentint(0);
    zt_file_close(handle);
    // zt_file_error is a status shared by the file functions, so it is read directly after the
    // close, before another call can change it. A negative handle gives -1 regardless of that
    // status.
    return handle < 0 ? -1 : zt_file_error;
}

int zt_gfile_kill() { return zt_file_kill(zt_tvekstringargument(0).text); }

int zt_gfile_getsize() { return zt_file_getsize(zt_tvekstringargument(0).text); }
int zt_gfile_same() { return zt_file_same(zt_tvekstringargument(0).text, zt_tvekstringargument(1).text); }
int zt_gfile_check() { return zt_file_check(zt_tvekstringargument(0).text, zt_vek_argumentint(1)); }

int zt_gfile_copy() { return zt_file_copy(zt_tvekstringargument(0).text, zt_tvekstringargument(1).text); }

int zt_gfile_append() { return zt_file_append(zt_tvekstringargument(0).text, zt_tvekstringargument(1).text); }

int zt_gfile_middle()
{
    return zt_file_middle(zt_tvekstringargument(0).text, zt_tvekstringargument(1).text, zt_vek_argumentint(2),
                          zt_vek_argumentint(3));
}

int zt_gfile_backup() { return zt_file_backup(zt_tvekstringargument(0).text); }

// A listing starts with the first form, goes on with the next form and ends with the close form.
// No handle is passed between them, so the position is kept outside these bindings. Directories
// and volumes follow the same pattern.
int zt_gfile_getfirstfile() { return listbinding<zt_file_getfirstfile>(__LINE__); }
int zt_gfile_getnextfile() { return listbinding<zt_file_getnextfile>(__LINE__); }

int zt_gfile_closegetfile()
{
    zt_file_closegetfile();
    return 0;
}

int zt_gfile_getfirstdirectory() { return listbinding<zt_file_getfirstdirectory>(__LINE__); }
int zt_gfile_getnextdirectory() { return listbinding<zt_file_getnextdirectory>(__LINE__); }

int zt_gfile_closegetdirectory()
{
    zt_file_closegetdirectory();
    return 0;
}

int zt_gfile_getfirstvolume() { return listbinding<zt_file_getfirstvolume>(__LINE__); }
int zt_gfile_getnextvolume() { return listbinding<zt_file_getnextvolume>(__LINE__); }

int zt_gfile_closegetvolume()
{
    zt_file_closegetvolume();
    return 0;
}

int zt_gfile_getcurrentdirectory() { return listbinding<zt_file_getcurrentdirectory>(__LINE__); }
int zt_gfile_setcurrentdirectory() { return zt_file_setcurrentdirectory(zt_tvekstringargument(0).text); }
int zt_gfile_setrootdirectory() { return zt_file_setrootdirectory(); }
int zt_gfile_setparentdirectory() { return zt_file_setparentdirectory(); }
int zt_gfile_createdirectory() { return zt_file_createdirectory(zt_tvekstringargument(0).text); }
int zt_gfile_deletedirectory() { return zt_file_deletedirectory(zt_tvekstringargument(0).text); }

int zt_gfile_createdirectoryrecursive()
{
    // Works from the shortest prefix, because a parent must exist before its child can be made.
    // The path needs a closing slash for its last part to count: "a/b/c" makes "a/" and "a/b/" but
    // not c.
    eachdirectory(zt_tvekstringargument(0).text, false, zt_file_createdirectory);
    return 0;
}

int zt_gfile_deletedirectoryrecursive()
{
    // Goes from the longest prefix, so that a child is gone before its parent is tried. It covers
    // the parents too: "a/b/" asks for the deletion of "a/b/" and then of "a/".
    eachdirectory(zt_tvekstringargument(0).text, true, zt_file_deletedirectory);
    return 0;
}

int zt_gfile_getcurrentvolume() { return listbinding<zt_file_getcurrentvolume>(__LINE__); }
int zt_gfile_setcurrentvolume() { return zt_file_setcurrentvolume(zt_tvekstringargument(0).text); }

// All int functions but asyncstart, whose record is a pointer.
int zt_file_ginstall(zt_tvek* vekclass)
{
    // Static, so the rows outlast the call that registers them. The recursive directory forms and
    // the packed string forms have rows like the rest, though their work is done in this code and
    // not by one zt_file_ function.
    static const zt_tvekbinding bindings[] = {
        {"zt_file_ginstall", zt_gfile_ginstall},
        {"zt_file_getcachesize", zt_gfile_getcachesize},
        {"zt_file_setcachesize", zt_gfile_setcachesize},
        {"zt_file_open", zt_gfile_open},
        {"zt_file_read", zt_gfile_read},
        {"zt_file_readcpu", zt_gfile_readcpu},
        {"zt_file_asyncstart", zt_gfile_asyncstart},
        {"zt_file_asyncread", zt_gfile_asyncread},
        {"zt_file_asyncstop", zt_gfile_asyncstop},
        {"zt_file_write", zt_gfile_write},
        {"zt_file_writecpu", zt_gfile_writecpu},
        {"zt_file_readdata", zt_gfile_readdata},
        {"zt_file_writedata", zt_gfile_writedata},
        {"zt_file_readint8", zt_gfile_readint8},
        {"zt_file_writeint8", zt_gfile_writeint8},
        {"zt_file_readuint8", zt_gfile_readuint8},
        {"zt_file_readint16", zt_gfile_readint16},
        {"zt_file_writeint16", zt_gfile_writeint16},
        {"zt_file_readuint16", zt_gfile_readuint16},
        {"zt_file_readint32", zt_gfile_readint32},
        {"zt_file_writeint32", zt_gfile_writeint32},
        {"zt_file_readuint32", zt_gfile_readuint32},
        {"zt_file_readint64", zt_gfile_readint64},
        {"zt_file_writeint64", zt_gfile_writeint64},
        {"zt_file_readuint64", zt_gfile_readuint64},
        {"zt_file_readfloat32", zt_gfile_readfloat32},
        {"zt_file_writefloat32", zt_gfile_writefloat32},
        {"zt_file_readfloat64", zt_gfile_readfloat64},
        {"zt_file_writefloat64", zt_gfile_writefloat64},
        {"zt_file_readint", zt_gfile_readint},
        {"zt_file_writeint", zt_gfile_writeint},
        {"zt_file_readfloat", zt_gfile_readfloat},
        {"zt_file_writefloat", zt_gfile_writefloat},
        {"zt_file_readlong", zt_gfile_readlong},
        {"zt_file_writelong", zt_gfile_writelong},
        {"zt_file_readvoid", zt_gfile_readvoid},
        {"zt_file_writevoid", zt_gfile_writevoid},
        {"zt_file_readstring", zt_gfile_readstring},
        {"zt_file_writestring", zt_gfile_writestring},
        {"zt_file_readpackedstring", zt_gfile_readpackedstring},
        {"zt_file_writepackedstring", zt_gfile_writepackedstring},
        {"zt_file_seek", zt_gfile_seek},
        {"zt_file_getpos", zt_gfile_getpos},
        {"zt_file_resetcache", zt_gfile_resetcache},
        {"zt_file_close", zt_gfile_close},
        {"zt_file_kill", zt_gfile_kill},
        {"zt_file_getsize", zt_gfile_getsize},
        {"zt_file_same", zt_gfile_same},
        {"zt_file_check", zt_gfile_check},
        {"zt_file_copy", zt_gfile_copy},
        {"zt_file_append", zt_gfile_append},
        {"zt_file_middle", zt_gfile_middle},
        {"zt_file_backup", zt_gfile_backup},
        {"zt_file_getfirstfile", zt_gfile_getfirstfile},
        {"zt_file_getnextfile", zt_gfile_getnextfile},
        {"zt_file_closegetfile", zt_gfile_closegetfile},
        {"zt_file_getfirstdirectory", zt_gfile_getfirstdirectory},
        {"zt_file_getnextdirectory", zt_gfile_getnextdirectory},
        {"zt_file_closegetdirectory", zt_gfile_closegetdirectory},
        {"zt_file_getfirstvolume", zt_gfile_getfirstvolume},
        {"zt_file_getnextvolume", zt_gfile_getnextvolume},
        {"zt_file_closegetvolume", zt_gfile_closegetvolume},
        {"zt_file_getcurrentdirectory", zt_gfile_getcurrentdirectory},
        {"zt_file_setcurrentdirectory", zt_gfile_setcurrentdirectory},
        {"zt_file_setrootdirectory", zt_gfile_setrootdirectory},
        {"zt_file_setparentdirectory", zt_gfile_setparentdirectory},
        {"zt_file_createdirectory", zt_gfile_createdirectory},
        {"zt_file_deletedirectory", zt_gfile_deletedirectory},
        {"zt_file_createdirectoryrecursive", zt_gfile_createdirectoryrecursive},
        {"zt_file_deletedirectoryrecursive", zt_gfile_deletedirectoryrecursive},
        {"zt_file_getcurrentvolume", zt_gfile_getcurrentvolume},
        {"zt_file_setcurrentvolume", zt_gfile_setcurrentvolume},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
