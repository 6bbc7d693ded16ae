/*
 * Lets scripts work with chunked files: the zt_gfilechunck functions take no C++ parameters, fetch
 * their arguments by position from the running script call, and pass them to the zt_filechunck
 * module. zt_filechunck_ginstall makes them callable by registering a table that pairs script
 * names with these functions. Two helper templates carry the typed values: readbinding reads a
 * fixed number of bytes and lets a small lambda choose how they are widened into argument 1, and
 * writebinding sends the bytes of a value already cast to its file width. No changing state is
 * kept here, so what carries over between calls lives behind the file handle.
 */
#include "engine/bind/zt_filechunckbind.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/script/zt_vekbind.hpp"

// Script bindings. Argument 0 is the file handle; sizes, offsets and methods are ints, tags and
// texts strings, buffers pointers. A typed read writes its value into argument 1 even when no
// read chunk is open (the value is then 0).

namespace {

constexpr const char kFile[] = "zt_filechunck.cpp";
// The handle is passed on as it comes; no binding here tests it, so an invalid one is left to the
// module.
int handleargument() { return zt_vek_argumentint(0); }

// read, readcpu, write and writecpu: handle, buffer, size.
template <auto Transfer>
int transferbinding(int line)
{
    // The line comes from the caller, because __LINE__ written here would give the same place for
    // the four bindings that share this template.
    void* buffer = zt_vek_requiredargument(1, kFile, line);
    // A null buffer ends the call before Transfer runs, so the file is not touched. The size is
    // passed on unchanged, so the buffer must hold at least that many bytes.
    return buffer != nullptr ? Transfer(handleargument(), buffer, zt_vek_argumentint(2)) : 0;
}

// One little-endian value of Value's size, handed to store, which writes it into argument 1.
template <class Value, class Store>
int readbinding(Store store)
{
    // Starts at zero because store runs whatever the read returned: a read that delivers nothing
    // then gives the script 0, not leftover stack bytes. The count goes back separately as the
    // binding's result.
    Value value{};
    const int count = zt_filechunck_readcpu(handleargument(), &value, sizeof value);
    store(value);
    return count;
}

// The type of Value alone sets how many bytes reach the file, so callers cast first: uint16_t
// writes 2 bytes, double writes 8. The by-value parameter gives the module an address to read
// from.
template <class Value>
int writebinding(Value value)
{
    return zt_filechunck_writecpu(handleargument(), &value, sizeof value);
}

// The 64-bit forms and pointers travel as 4 bytes: the low 32 bits of the value.
int32_t lowbits(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
} // namespace

int zt_gfilechunck_ginstall() { return zt_vek_ginstallbinding(zt_filechunck_ginstall, kFile, __LINE__); }

int zt_gfilechunck_openread()
{
    // The string argument is a temporary that lives until the end of the full expression, so its
    // text stays valid for the whole call. Do not keep the pointer in a variable for later use.
    return zt_filechunck_openread(handleargument(), zt_vek_argumentint(1), zt_tvekstringargument(2).text,
                                  zt_vek_argumentint(3));
}

int zt_gfilechunck_openwrite()
{
    // The module call gives no result to pass on, so the script gets 0 whatever happened; seek and
    // update do the same.
    zt_filechunck_openwrite(handleargument(), zt_tvekstringargument(1).text);
    return 0;
}

int zt_gfilechunck_seek()
{
    zt_filechunck_seek(handleargument(), zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gfilechunck_read() { return transferbinding<zt_filechunck_read>(__LINE__); }
int zt_gfilechunck_readcpu() { return transferbinding<zt_filechunck_readcpu>(__LINE__); }

int zt_gfilechunck_readdata()
{
    // Arguments 1 and 2 are the sizes, 3 the destination and 4 the method. The result is 0 with or
    // without a destination, so a script cannot tell from it whether data arrived.
    if (void* destination = zt_vek_requiredargument(3, kFile, __LINE__))
        zt_filechunck_readdata(handleargument(), zt_vek_argumentint(1), zt_vek_argumentint(2), destination,
                               zt_vek_argumentint(4));
    return 0;
}

int zt_gfilechunck_write() { return transferbinding<zt_filechunck_write>(__LINE__); }
int zt_gfilechunck_writecpu() { return transferbinding<zt_filechunck_writecpu>(__LINE__); }

int zt_gfilechunck_writedata()
{
    // The buffer sits at position 2 here, not 3 as in readdata, since only one size comes before
    // it. Unlike readdata, this binding returns the module's own result.
    const void* source = zt_vek_requiredargument(2, kFile, __LINE__);
    return source != nullptr
               ? zt_filechunck_writedata(handleargument(), zt_vek_argumentint(1), source, zt_vek_argumentint(3))
               : 0;
}

int zt_gfilechunck_readint8()
{
    // The cast to int8_t makes the byte signed before it widens to int: 0xFF arrives as -1, while
    // zt_gfilechunck_readuint8 gives 255 for the same byte.
    return readbinding<uint8_t>([](uint8_t v) { zt_vek_setargumentint(1, static_cast<int8_t>(v)); });
}

int zt_gfilechunck_writeint8() { return zt_filechunck_writeint8(handleargument(), zt_vek_argumentint(1)); }

int zt_gfilechunck_readuint8()
{
    return readbinding<uint8_t>([](uint8_t v) { zt_vek_setargumentint(1, v); });
}

int zt_gfilechunck_readint16()
{
    // Same sign step for two bytes: 0xFFFE arrives as -2 here and as 65534 through
    // zt_gfilechunck_readuint16.
    return readbinding<uint16_t>([](uint16_t v) { zt_vek_setargumentint(1, static_cast<int16_t>(v)); });
}

// Keeps the low 16 bits, so one function serves signed and unsigned values: -1 is written as
// 0xFFFF, and 70000 as 4464 (70000 - 65536).
int zt_gfilechunck_writeint16() { return writebinding(static_cast<uint16_t>(zt_vek_argumentint(1))); }

int zt_gfilechunck_readuint16()
{
    return readbinding<uint16_t>([](uint16_t v) { zt_vek_setargumentint(1, v); });
}

int zt_gfilechunck_readint32()
{
    return readbinding<int32_t>([](int32_t v) { zt_vek_setargumentint(1, v); });
}

int zt_gfilechunck_writeint32() { return zt_filechunck_writeint(handleargument(), zt_vek_argumentint(1)); }
// Shares the signed read because the script receives an int either way: the bits 0xFFFFFFFF arrive
// as -1, with the pattern intact.
int zt_gfilechunck_readuint32() { return zt_gfilechunck_readint32(); }

int zt_gfilechunck_readint64()
{
    // Reads 4 bytes and widens with the sign, matching the 4 bytes that writeint64 stores.
    // Changing the width on one side alone would shift whatever follows in the chunk.
    return readbinding<int32_t>([](int32_t v) { zt_vek_setargumentlong(1, v); });
}

// Values that fit in a signed 32-bit int come back unchanged through readint64; others lose their
// upper half, so 0x100000005 is written as 5.
int zt_gfilechunck_writeint64() { return zt_filechunck_writeint(handleargument(), lowbits(zt_vek_argumentlong(1))); }

int zt_gfilechunck_readuint64()
{
    // Differs from readint64 only in the unsigned type, which keeps the top bit from being taken
    // as a sign: 0xFFFFFFFF is handed over as 4294967295, not -1.
    return readbinding<uint32_t>([](uint32_t v) { zt_vek_setargumentlong(1, v); });
}

int zt_gfilechunck_readfloat32()
{
    return readbinding<float>([](float v) { zt_vek_setargumentfloat(1, v); });
}

int zt_gfilechunck_writefloat32() { return zt_filechunck_writefloat(handleargument(), zt_vek_argumentfloat(1)); }

int zt_gfilechunck_readfloat64()
{
    // Consumes 8 bytes but hands over a float, so digits beyond float precision are rounded away:
    // a stored 16777217 arrives as 16777216.
    return readbinding<double>([](double v) { zt_vek_setargumentfloat(1, static_cast<float>(v)); });
}

// The script value is a float, and widening it to double is exact; the file gets 8 bytes, as
// readfloat64 expects.
int zt_gfilechunck_writefloat64() { return writebinding(static_cast<double>(zt_vek_argumentfloat(1))); }

// The int, float and long names are aliases of the fixed-width bindings, so they share their file
// format; long follows the int64 path and therefore takes 4 bytes in the file.
int zt_gfilechunck_readint() { return zt_gfilechunck_readint32(); }
int zt_gfilechunck_writeint() { return zt_gfilechunck_writeint32(); }
int zt_gfilechunck_readfloat() { return zt_gfilechunck_readfloat32(); }
int zt_gfilechunck_writefloat() { return zt_gfilechunck_writefloat32(); }
int zt_gfilechunck_readlong() { return zt_gfilechunck_readint64(); }
int zt_gfilechunck_writelong() { return zt_gfilechunck_writeint64(); }

// A pointer comes back sign-extended from its 32 bits.
int zt_gfilechunck_readvoid()
{
    return readbinding<int32_t>(
        [](int32_t v) { zt_vek_setargumentvoid(1, reinterpret_cast<void*>(static_cast<intptr_t>(v))); });
}

int zt_gfilechunck_writevoid()
{
    // Goes through uintptr_t because a pointer cannot be cast to a number with static_cast;
    // lowbits then keeps the 32 bits that readvoid will read back.
    const auto bits = static_cast<int64_t>(reinterpret_cast<uintptr_t>(zt_vek_argumentvoid(1)));
    return zt_filechunck_writeint(handleargument(), lowbits(bits));
}

int zt_gfilechunck_readstring()
{
    auto* buffer = zt_vek_requiredargument<char>(1, kFile, __LINE__);
    // The text is read straight into the script's memory, and no size goes along, so the target
    // must have room for what the module writes.
    return buffer != nullptr ? zt_filechunck_readstring(handleargument(), buffer) : 0;
}

// The whole 512-byte field, zeros after the text.
int zt_gfilechunck_writestring()
{
    zt_tvekstringargument text(1);
    return zt_filechunck_write(handleargument(), text.text, ZT_STR_SIZE);
}

// The string variable of argument 1 points to the script's text, which receives the text read.
int zt_gfilechunck_readpackedstring()
{
    auto* target = zt_vek_requiredargument<char>(1, kFile, __LINE__);
    // Leaves before anything is read, so a missing target does not move the read position.
    if (target == nullptr)
        return 0;
    // The module fills a local of full string size first, and the script's text is written only by
    // the copy that follows.
    char text[ZT_STR_SIZE];
    const int count = zt_filechunck_readpackedstring(handleargument(), text);
    zt_str_copy(target, text);
    return count;
}

int zt_gfilechunck_writepackedstring()
{
    return zt_filechunck_writepackedstring(handleargument(), zt_tvekstringargument(1).text);
}

int zt_gfilechunck_update()
{
    zt_filechunck_update(handleargument(), zt_vek_argumentint(1));
    return 0;
}

// This and the three getters below need just the handle and return the module's number unchanged.
int zt_gfilechunck_close() { return zt_filechunck_close(handleargument()); }
int zt_gfilechunck_getcurrentstart() { return zt_filechunck_getcurrentstart(handleargument()); }
int zt_gfilechunck_getcurrentend() { return zt_filechunck_getcurrentend(handleargument()); }
int zt_gfilechunck_getsize() { return zt_filechunck_getsize(handleargument()); }

int zt_filechunck_ginstall(zt_tvek* vekclass)
{
    // The left name is what scripts call, the right one the wrapper that runs. A new binding needs
    // its entry here, or scripts cannot reach it. The first entry publishes the installer itself,
    // so a script can install the bindings into another class.
    static const zt_tvekbinding bindings[] = {
        {"zt_filechunck_ginstall", zt_gfilechunck_ginstall},
        {"zt_filechunck_openread", zt_gfilechunck_openread},
        {"zt_filechunck_openwrite", zt_gfilechunck_openwrite},
        {"zt_filechunck_seek", zt_gfilechunck_seek},
        {"zt_filechunck_read", zt_gfilechunck_read},
        {"zt_filechunck_readcpu", zt_gfilechunck_readcpu},
        {"zt_filechunck_readdata", zt_gfilechunck_readdata},
        {"zt_filechunck_write", zt_gfilechunck_write},
        {"zt_filechunck_writecpu", zt_gfilechunck_writecpu},
        {"zt_filechunck_writedata", zt_gfilechunck_writedata},
        {"zt_filechunck_readint8", zt_gfilechunck_readint8},
        {"zt_filechunck_writeint8", zt_gfilechunck_writeint8},
        {"zt_filechunck_readuint8", zt_gfilechunck_readuint8},
        {"zt_filechunck_readint16", zt_gfilechunck_readint16},
        {"zt_filechunck_writeint16", zt_gfilechunck_writeint16},
        {"zt_filechunck_readuint16", zt_gfilechunck_readuint16},
        {"zt_filechunck_readint32", zt_gfilechunck_readint32},
        {"zt_filechunck_writeint32", zt_gfilechunck_writeint32},
        {"zt_filechunck_readuint32", zt_gfilechunck_readuint32},
        {"zt_filechunck_readint64", zt_gfilechunck_readint64},
        {"zt_filechunck_writeint64", zt_gfilechunck_writeint64},
        {"zt_filechunck_readuint64", zt_gfilechunck_readuint64},
        {"zt_filechunck_readfloat32", zt_gfilechunck_readfloat32},
        {"zt_filechunck_writefloat32", zt_gfilechunck_writefloat32},
        {"zt_filechunck_readfloat64", zt_gfilechunck_readfloat64},
        {"zt_filechunck_writefloat64", zt_gfilechunck_writefloat64},
        {"zt_filechunck_readint", zt_gfilechunck_readint},
        {"zt_filechunck_writeint", zt_gfilechunck_writeint},
        {"zt_filechunck_readfloat", zt_gfilechunck_readfloat},
        {"zt_filechunck_writefloat", zt_gfilechunck_writefloat},
        {"zt_filechunck_readlong", zt_gfilechunck_readlong},
        {"zt_filechunck_writelong", zt_gfilechunck_writelong},
        {"zt_filechunck_readvoid", zt_gfilechunck_readvoid},
        {"zt_filechunck_writevoid", zt_gfilechunck_writevoid},
        {"zt_filechunck_readstring", zt_gfilechunck_readstring},
        {"zt_filechunck_writestring", zt_gfilechunck_writestring},
        {"zt_filechunck_readpackedstring", zt_gfilechunck_readpackedstring},
        {"zt_filechunck_writepackedstring", zt_gfilechunck_writepackedstring},
        {"zt_filechunck_update", zt_gfilechunck_update},
        {"zt_filechunck_close", zt_gfilechunck_close},
        {"zt_filechunck_getcurrentstart", zt_gfilechunck_getcurrentstart},
        {"zt_filechunck_getcurrentend", zt_gfilechunck_getcurrentend},
        {"zt_filechunck_getsize", zt_gfilechunck_getsize},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
