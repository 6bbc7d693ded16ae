/*
 * Carries script calls to the platform's network operations and turns values, strings and packed
 * blocks into bytes and back. A bound function fetches its arguments by position, and its data
 * then passes through receive or send, which share the retry rule in transfer. Typed values go
 * through a four-byte array in a fixed byte order, strings take two transfers with the length
 * first, and packed blocks pass through a temporary work buffer. Nothing on the wire tells what
 * follows, so both peers must make matching calls in the same order.
 */
#include "engine/platform/zt_network.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {
constexpr const char kFile[] = "zt_network.cpp";

// Pause between two attempts of a waiting transfer.
constexpr int kRetryMilliseconds = 100;
// A string on the wire fills at most a script string: 511 characters and the terminating zero.
constexpr int kStringBytes = ZT_STR_SIZE;
constexpr int kLengthBytes = 4;

// The transfer rule, over the platform's read or write.
template <auto platform>
int transfer(void* connection, void* buffer, int size, int wait)
{
    // The status is tested before the first attempt, so a connection that is down does not reach
    // the platform call, with or without wait.
    if (zt_driver_networkgetstatus(connection) == 0)
        return 0;
    // Without wait the platform's own result goes back unchanged; with wait success is reported as
    // size, whatever nonzero value the platform gave.
    if (wait == 0)
        return platform(connection, buffer, size);
    for (;;) {
        if (platform(connection, buffer, size) != 0)
            return size;
        // The status is read again after each refused attempt: without this a waiting call would
        // loop for ever on a connection that fell.
        if (zt_driver_networkgetstatus(connection) == 0)
            return 0;
        zt_driver_sleep(kRetryMilliseconds);
    }
}

int receive(void* connection, void* buffer, int size, int wait)
{
    return transfer<zt_driver_networkread>(connection, buffer, size, wait);
}

int send(void* connection, const void* buffer, int size, int wait)
{
    // The cast serves only to share the template, which takes a plain void* for both directions
    // and does not write to the buffer itself.
    return transfer<zt_driver_networkwrite>(connection, const_cast<void*>(buffer), size, wait);
}

// Shifts fix the byte order whatever the host's own: 0x1234 with n = 2 gives 0x34, 0x12. Higher
// bytes of the value are dropped, and n must not exceed 4, since a shift by 32 bits or more is
// undefined.
void putbytes(unsigned char* bytes, uint32_t value, int n)
{
    for (int i = 0; i < n; i++)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Inverse of putbytes: 0x34, 0x12 with n = 2 gives 0x1234. The bits above the n bytes stay zero,
// which widen relies on for unsigned values.
uint32_t getbytes(const unsigned char* bytes, int n)
{
    uint32_t value = 0;
    for (int i = 0; i < n; i++)
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

// What a typed read stores into its out variable.
enum class wirekind
{
    signedint,
    unsignedint,
    real,
    longint,
    pointer
};

// The value of n wire bytes, sign-extended to 32 bits unless it is unsigned.
int32_t widen(uint32_t raw, int n, wirekind kind)
{
    // Moving the value's top bit up to bit 31 and back down copies the sign: for n = 1 the shift
    // is 24, and raw 0xFE becomes 0xFE000000, then -2. With n = 4 the shift is 0 and nothing
    // changes.
    const int shift = 32 - 8 * n;
    if (kind == wirekind::unsignedint)
        return static_cast<int32_t>(raw);
    return static_cast<int32_t>(raw << shift) >> shift;
}

void storevalue(uint32_t raw, int n, wirekind kind)
{
    const int32_t value = widen(raw, n, kind);
    switch (kind) {
    case wirekind::signedint:
    case wirekind::unsignedint: zt_vek_setargumentint(1, value); break;
    // A float takes over the bits of raw, not its number: 0x3F800000 becomes 1.0, where a
    // conversion would give 1065353216.
    case wirekind::real: zt_vek_setargumentfloat(1, std::bit_cast<float>(raw)); break;
    case wirekind::longint: zt_vek_setargumentlong(1, value); break;
    case wirekind::pointer: zt_vek_setargumentvoid(1, reinterpret_cast<void*>(static_cast<intptr_t>(value))); break;
    }
}

// readint8 and its siblings (connection, out value, wait): n bytes into the out variable, or 0
// there when they did not come.
int readvalue(int n, wirekind kind)
{
    void* connection = zt_vek_argumentvoid(0);
    const int wait = zt_vek_argumentint(2);
    unsigned char bytes[4] = {};
    const int result = receive(connection, bytes, n, wait);
    // The out variable is written on failure too, so the script does not go on with an older
    // value; only the result tells a received 0 from a failed read.
    storevalue(result != 0 ? getbytes(bytes, n) : 0u, n, kind);
    return result;
}

// writeint8 and its siblings (connection, value, wait): the low n bytes of the value.
int writevalue(int n, uint32_t value)
{
    unsigned char bytes[4];
    // Only the first n bytes are set, and only those are sent.
    putbytes(bytes, value, n);
    return send(zt_vek_argumentvoid(0), bytes, n, zt_vek_argumentint(2));
}

// read and write (connection, buffer, size, wait).
template <auto move>
int rawtransfer(int line)
{
    void* connection = zt_vek_argumentvoid(0);
    // The line is the calling binding's own, which keeps read and write apart in the argument
    // check although they share this template.
    void* buffer = zt_vek_requiredargument(1, kFile, line);
    const int size = zt_vek_argumentint(2);
    const int wait = zt_vek_argumentint(3);
    if (buffer == nullptr || size <= 0)
        return 0;
    return move(connection, buffer, size, wait);
}

// Methods 1 to 5 send the packing of the bytes, whose size both sides agree on beforehand.
int writedata(void* connection, int size, const void* buffer, int method, int wait)
{
    if (size <= 0 || method < 0 || method > ZT_CRUNCH_MAXMETHOD)
        return 0;
    if (method == 0)
        return send(connection, buffer, size, wait);
    // The packers leave larger inputs alone: there would be nothing to send.
    if (size > ZT_CRUNCH_MAXSIZE)
        return 0;
    auto* work = zt_mem_allocdebug(static_cast<unsigned int>(zt_crunch_getsize(size)), kFile, __LINE__);
    int packed = size;
    // packed goes in as the input size and is read back as the number of bytes to send, so the
    // peer must ask for that packed size and not for the original one.
    zt_crunch_pack(buffer, nullptr, work, 0, &packed, method);
    const int result = send(connection, work, packed, wait);
    // Freed after the send, which reads from it, and before the only return left, so a failed send
    // gives the buffer back as well.
    zt_mem_deallocdebug(work, kFile, __LINE__);
    return result;
}

// A string's bytes: a length the peer cannot make the out text overflow with, the text ending in
// its terminating zero whatever the peer sent there.
int readstring(void* connection, char* text, int wait)
{
    unsigned char length[kLengthBytes];
    if (receive(connection, length, kLengthBytes, wait) == 0)
        return 0;
    const uint32_t n = getbytes(length, kLengthBytes);
    // The length comes from the peer and is checked before it is used: 0 would leave no place for
    // the terminating zero, and 513 would run past received.
    if (n == 0 || n > kStringBytes)
        return 0;
    char received[kStringBytes];
    // The text goes to a local array first, so a waiting read whose connection falls leaves the
    // caller's text as it was.
    const int total = kLengthBytes + receive(connection, received, static_cast<int>(n), wait);
    // A total of just the length bytes means that the text did not come. For "abc" a waiting read
    // answers 4 + 4 = 8.
    if (total == kLengthBytes)
        return 0;
    received[n - 1] = 0;
    std::copy(received, received + n, text);
    return total;
}

int writestring(void* connection, const char* text, int wait)
{
    // The count includes the terminating zero and is capped at 512. A text of 600 characters would
    // go as 512 bytes, the last one a character instead of the zero; readstring overwrites it and
    // keeps 511 characters.
    const int n = std::min(zt_str_getsize(text), kStringBytes - 1) + 1;
    unsigned char length[kLengthBytes];
    putbytes(length, static_cast<uint32_t>(n), kLengthBytes);
    if (send(connection, length, kLengthBytes, wait) == 0)
        return 0;
    const int total = kLengthBytes + send(connection, text, n, wait);
    return total == kLengthBytes ? 0 : total;
}

// Holds one script string for the length of a call. The member initializer runs before the
// constructor body, so text is empty before it is filled. As a temporary it lives until the whole
// expression ends, which covers the platform call that gets its pointer.
struct textargument
{
    explicit textargument(int index) { zt_vek_getargumentstring(index, text); }
    char text[ZT_VEK_ARGUMENTSTRINGSIZE] = "";
};

int zt_gnetwork_ginstall() { return zt_vek_ginstallbinding(zt_network_ginstall, kFile, __LINE__); }

int zt_gnetwork_install()
{
    zt_driver_networkinstall();
    return 0;
}

int zt_gnetwork_uninstall()
{
    zt_driver_networkuninstall();
    return 0;
}

int zt_gnetwork_isenabled() { return zt_driver_networkisenabled(); }
void* zt_gnetwork_serverconnect() { return zt_driver_networkserverconnect(textargument(0).text); }
void* zt_gnetwork_clientconnect() { return zt_driver_networkclientconnect(textargument(0).text); }

int zt_gnetwork_disconnect()
{
    zt_driver_networkdisconnect(zt_vek_argumentvoid(0));
    return 0;
}

int zt_gnetwork_getstatus() { return zt_driver_networkgetstatus(zt_vek_argumentvoid(0)); }
int zt_gnetwork_read() { return rawtransfer<receive>(__LINE__); }
int zt_gnetwork_write() { return rawtransfer<send>(__LINE__); }

// readdata(connection, size, unpackedsize, buffer, method, wait)
int zt_gnetwork_readdata()
{
    void* connection = zt_vek_argumentvoid(0);
    const int size = zt_vek_argumentint(1);
    const int unpackedsize = zt_vek_argumentint(2);
    void* buffer = zt_vek_requiredargument(3, kFile, __LINE__);
    // The buffer is passed on untested because zt_network_readdata refuses a null one itself.
    return zt_network_readdata(connection, size, unpackedsize, buffer, zt_vek_argumentint(4), zt_vek_argumentint(5));
}

// writedata(connection, size, buffer, method, wait)
int zt_gnetwork_writedata()
{
    void* connection = zt_vek_argumentvoid(0);
    const int size = zt_vek_argumentint(1);
    const void* buffer = zt_vek_requiredargument(2, kFile, __LINE__);
    // writedata has no null test of its own, so it is made here.
    if (buffer == nullptr)
        return 0;
    return writedata(connection, size, buffer, zt_vek_argumentint(3), zt_vek_argumentint(4));
}

int zt_gnetwork_readint8() { return readvalue(1, wirekind::signedint); }
int zt_gnetwork_readuint8() { return readvalue(1, wirekind::unsignedint); }
int zt_gnetwork_readint16() { return readvalue(2, wirekind::signedint); }
int zt_gnetwork_readuint16() { return readvalue(2, wirekind::unsignedint); }
int zt_gnetwork_readint() { return readvalue(4, wirekind::signedint); }
int zt_gnetwork_readfloat() { return readvalue(4, wirekind::real); }
int zt_gnetwork_readlong() { return readvalue(4, wirekind::longint); }
int zt_gnetwork_readvoid() { return readvalue(4, wirekind::pointer); }

uint32_t intvalue() { return static_cast<uint32_t>(zt_vek_argumentint(1)); }

// The writes need no unsigned forms: only the low bytes go out, so 200 and -56 are both sent as
// 0xC8, and the peer's choice of readuint8 or readint8 decides which one comes back.
int zt_gnetwork_writeint8() { return writevalue(1, intvalue()); }
int zt_gnetwork_writeint16() { return writevalue(2, intvalue()); }
int zt_gnetwork_writeint() { return writevalue(4, intvalue()); }
int zt_gnetwork_writefloat() { return writevalue(4, std::bit_cast<uint32_t>(zt_vek_argumentfloat(1))); }
int zt_gnetwork_writelong() { return writevalue(4, static_cast<uint32_t>(zt_vek_argumentlong(1))); }

int zt_gnetwork_writevoid()
{
    return writevalue(4, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(zt_vek_argumentvoid(1))));
}

// readstring(connection, out text, wait): the out text is empty unless a string came whole.
int zt_gnetwork_readstring()
{
    void* connection = zt_vek_argumentvoid(0);
    auto* text = static_cast<char*>(zt_vek_requiredargument(1, kFile, __LINE__));
    const int wait = zt_vek_argumentint(2);
    if (text == nullptr)
        return 0;
    // Cleared before the transfer, because readstring leaves the text untouched when it fails.
    text[0] = 0;
    return readstring(connection, text, wait);
}

int zt_gnetwork_writestring()
{
    const textargument text(1);
    return writestring(zt_vek_argumentvoid(0), text.text, zt_vek_argumentint(2));
}
} // namespace

int zt_network_readdata(void* connection, int size, int unpackedsize, void* buffer, int method, int wait)
{
    if (buffer == nullptr || size <= 0 || method < 0 || method > ZT_CRUNCH_MAXMETHOD)
        return 0;
    // unpackedsize plays no part here, and the buffer must hold size bytes.
    if (method == 0)
        return receive(connection, buffer, size, wait);
    if (unpackedsize <= 0)
        return 0;
    void* work = zt_mem_allocdebug(static_cast<unsigned int>(size), kFile, __LINE__);
    int result = 0;
    // The order matters: unpacking is tried only on bytes that came, and only if the connection is
    // still up after the transfer. A block of 100 bytes packed to 60 needs size 60 and
    // unpackedsize 100, and answers 60.
    if (receive(connection, work, size, wait) != 0 && zt_driver_networkgetstatus(connection) != 0 &&
        zt_crunch_unpackcheck(work, size, buffer, unpackedsize, method) == 0)
        result = size;
    zt_mem_deallocdebug(work, kFile, __LINE__);
    return result;
}

int zt_network_ginstall(zt_tvek* vekclass)
{
    // A new binding reaches the scripts through its entry here; the bound functions answer an int
    // or a pointer.
    static const zt_tvekbinding bindings[] = {
        {"zt_network_ginstall", zt_gnetwork_ginstall},
        {"zt_network_install", zt_gnetwork_install},
        {"zt_network_uninstall", zt_gnetwork_uninstall},
        {"zt_network_isenabled", zt_gnetwork_isenabled},
        {"zt_network_serverconnect", zt_gnetwork_serverconnect},
        {"zt_network_clientconnect", zt_gnetwork_clientconnect},
        {"zt_network_disconnect", zt_gnetwork_disconnect},
        {"zt_network_read", zt_gnetwork_read},
        {"zt_network_write", zt_gnetwork_write},
        {"zt_network_getstatus", zt_gnetwork_getstatus},
        {"zt_network_readdata", zt_gnetwork_readdata},
        {"zt_network_writedata", zt_gnetwork_writedata},
        {"zt_network_readint8", zt_gnetwork_readint8},
        {"zt_network_writeint8", zt_gnetwork_writeint8},
        {"zt_network_readuint8", zt_gnetwork_readuint8},
        {"zt_network_readint16", zt_gnetwork_readint16},
        {"zt_network_writeint16", zt_gnetwork_writeint16},
        {"zt_network_readuint16", zt_gnetwork_readuint16},
        {"zt_network_readint", zt_gnetwork_readint},
        {"zt_network_writeint", zt_gnetwork_writeint},
        {"zt_network_readfloat", zt_gnetwork_readfloat},
        {"zt_network_writefloat", zt_gnetwork_writefloat},
        {"zt_network_readlong", zt_gnetwork_readlong},
        {"zt_network_writelong", zt_gnetwork_writelong},
        {"zt_network_readvoid", zt_gnetwork_readvoid},
        {"zt_network_writevoid", zt_gnetwork_writevoid},
        {"zt_network_readstring", zt_gnetwork_readstring},
        {"zt_network_writestring", zt_gnetwork_writestring},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
