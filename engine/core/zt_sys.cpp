/*
 * Keeps the engine's shared settings in one global object and offers low-level services around it:
 * assertion reports, progress reports, random numbers, temporary names, and typed reads and writes
 * of raw memory. Script code is reached through hooks handed in at run time, so each use looks the
 * hooks up again and skips the call when they are absent. Installing resets most settings but
 * leaves the command line, the hooks, the random state and the name counter as they were. The
 * memory accessors all go through one read helper and one write helper, which carry the null
 * check. An assertion passes through hook, console, message box and driver in that order, and how
 * far it gets depends on the debug mode and the console mode.
 */
#include "engine/core/zt_sys.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_plug.hpp"

// This is the object itself, not a pointer to one. The getters and setters below read and write it
// directly, without a lock.
zt_tsys ptr_tsys;

// The standard CRC-32 table of the reflected polynomial 0xEDB88320: entry i is the reflected
// remainder of i (entry 1 is 0x77073096).
// clang-format off
const uint32_t zt_sys_crctable[256] = {
    0x00000000, 0x77073096, 0xee0e612c, 0x990951ba, 0x076dc419, 0x706af48f,
    0xe963a535, 0x9e6495a3, 0x0edb8832, 0x79dcb8a4, 0xe0d5e91e, 0x97d2d988,
    0x09b64c2b, 0x7eb17cbd, 0xe7b82d07, 0x90bf1d91, 0x1db71064, 0x6ab020f2,
    0xf3b97148, 0x84be41de, 0x1adad47d, 0x6ddde4eb, 0xf4d4b551, 0x83d385c7,
    0x136c9856, 0x646ba8c0, 0xfd62f97a, 0x8a65c9ec, 0x14015c4f, 0x63066cd9,
    0xfa0f3d63, 0x8d080df5, 0x3b6e20c8, 0x4c69105e, 0xd56041e4, 0xa2677172,
    0x3c03e4d1, 0x4b04d447, 0xd20d85fd, 0xa50ab56b, 0x35b5a8fa, 0x42b2986c,
    0xdbbbc9d6, 0xacbcf940, 0x32d86ce3, 0x45df5c75, 0xdcd60dcf, 0xabd13d59,
    0x26d930ac, 0x51de003a, 0xc8d75180, 0xbfd06116, 0x21b4f4b5, 0x56b3c423,
    0xcfba9599, 0xb8bda50f, 0x2802b89e, 0x5f058808, 0xc60cd9b2, 0xb10be924,
    0x2f6f7c87, 0x58684c11, 0xc1611dab, 0xb6662d3d, 0x76dc4190, 0x01db7106,
    0x98d220bc, 0xefd5102a, 0x71b18589, 0x06b6b51f, 0x9fbfe4a5, 0xe8b8d433,
    0x7807c9a2, 0x0f00f934, 0x9609a88e, 0xe10e9818, 0x7f6a0dbb, 0x086d3d2d,
    0x91646c97, 0xe6635c01, 0x6b6b51f4, 0x1c6c6162, 0x856530d8, 0xf262004e,
    0x6c0695ed, 0x1b01a57b, 0x8208f4c1, 0xf50fc457, 0x65b0d9c6, 0x12b7e950,
    0x8bbeb8ea, 0xfcb9887c, 0x62dd1ddf, 0x15da2d49, 0x8cd37cf3, 0xfbd44c65,
    0x4db26158, 0x3ab551ce, 0xa3bc0074, 0xd4bb30e2, 0x4adfa541, 0x3dd895d7,
    0xa4d1c46d, 0xd3d6f4fb, 0x4369e96a, 0x346ed9fc, 0xad678846, 0xda60b8d0,
    0x44042d73, 0x33031de5, 0xaa0a4c5f, 0xdd0d7cc9, 0x5005713c, 0x270241aa,
    0xbe0b1010, 0xc90c2086, 0x5768b525, 0x206f85b3, 0xb966d409, 0xce61e49f,
    0x5edef90e, 0x29d9c998, 0xb0d09822, 0xc7d7a8b4, 0x59b33d17, 0x2eb40d81,
    0xb7bd5c3b, 0xc0ba6cad, 0xedb88320, 0x9abfb3b6, 0x03b6e20c, 0x74b1d29a,
    0xead54739, 0x9dd277af, 0x04db2615, 0x73dc1683, 0xe3630b12, 0x94643b84,
    0x0d6d6a3e, 0x7a6a5aa8, 0xe40ecf0b, 0x9309ff9d, 0x0a00ae27, 0x7d079eb1,
    0xf00f9344, 0x8708a3d2, 0x1e01f268, 0x6906c2fe, 0xf762575d, 0x806567cb,
    0x196c3671, 0x6e6b06e7, 0xfed41b76, 0x89d32be0, 0x10da7a5a, 0x67dd4acc,
    0xf9b9df6f, 0x8ebeeff9, 0x17b7be43, 0x60b08ed5, 0xd6d6a3e8, 0xa1d1937e,
    0x38d8c2c4, 0x4fdff252, 0xd1bb67f1, 0xa6bc5767, 0x3fb506dd, 0x48b2364b,
    0xd80d2bda, 0xaf0a1b4c, 0x36034af6, 0x41047a60, 0xdf60efc3, 0xa867df55,
    0x316e8eef, 0x4669be79, 0xcb61b38c, 0xbc66831a, 0x256fd2a0, 0x5268e236,
    0xcc0c7795, 0xbb0b4703, 0x220216b9, 0x5505262f, 0xc5ba3bbe, 0xb2bd0b28,
    0x2bb45a92, 0x5cb36a04, 0xc2d7ffa7, 0xb5d0cf31, 0x2cd99e8b, 0x5bdeae1d,
    0x9b64c2b0, 0xec63f226, 0x756aa39c, 0x026d930a, 0x9c0906a9, 0xeb0e363f,
    0x72076785, 0x05005713, 0x95bf4a82, 0xe2b87a14, 0x7bb12bae, 0x0cb61b38,
    0x92d28e9b, 0xe5d5be0d, 0x7cdcefb7, 0x0bdbdf21, 0x86d3d2d4, 0xf1d4e242,
    0x68ddb3f8, 0x1fda836e, 0x81be16cd, 0xf6b9265b, 0x6fb077e1, 0x18b74777,
    0x88085ae6, 0xff0f6a70, 0x66063bca, 0x11010b5c, 0x8f659eff, 0xf862ae69,
    0x616bffd3, 0x166ccf45, 0xa00ae278, 0xd70dd2ee, 0x4e048354, 0x3903b3c2,
    0xa7672661, 0xd06016f7, 0x4969474d, 0x3e6e77db, 0xaed16a4a, 0xd9d65adc,
    0x40df0b66, 0x37d83bf0, 0xa9bcae53, 0xdebb9ec5, 0x47b2cf7f, 0x30b5ffe9,
    0xbdbdf21c, 0xcabac28a, 0x53b39330, 0x24b4a3a6, 0xbad03605, 0xcdd70693,
    0x54de5729, 0x23d967bf, 0xb3667a2e, 0xc4614ab8, 0x5d681b02, 0x2a6f2b94,
    0xb40bbe37, 0xc30c8ea1, 0x5a05df1b, 0x2d02ef8d,
};
// clang-format on

namespace {
// Set by a fatal report (zt_sys_setfatalreport).
bool g_fatalreport = false;
// Two checks guard every use: get() can yield null, and a single hook inside the set can be null
// too.
zt_plug<zt_tsysscripthooks> g_scripthooks("zt_sys_setscripthooks");

// The assertion report is red, the colour of the engine's errors, so that a text console can
// show it as an error.
constexpr int kReportColour = 0xF800;

// Random state and temporary-name counter live for the whole program; install keeps them.
uint32_t sys_random = 0;
// Both kinds of temporary name draw on this one counter, so a number used for one kind is skipped
// by the other: f0.tmp, then n1, then f2.tmp.
int32_t sys_tmpcounter = 0;

// Four permutations of 0..255 driving the random step. Each begins with its eight fixed values;
// the other 248 values follow in the order of a Fisher-Yates shuffle of the ascending list of
// the values not yet used, run from the last position down to position 1, where the swap
// partner of position i is (x >> 16) % (i + 1) and x is the 32-bit generator
// x = x * 1664525 + 1013904223 stepped before each swap, started from the table number (1 to 4).
// clang-format off
constexpr uint32_t sys_randomtable[4][256] = {
    {
        220, 154, 233, 117, 219, 125, 242, 229, 122,  18,  99, 111, 203,  73, 138, 213,
        207, 151, 129, 148,  39,  96, 182, 210,  57, 118, 127, 108, 186, 141, 164,  66,
         24,  35,  78, 110,  90,  80, 188, 130,  62, 124, 102,  65, 166,  70, 105,  50,
        252,  60, 107,  76, 189, 153, 230, 232, 161,  53,  98,   8,  87,  91, 215, 181,
        226, 123,  13, 100,  85, 204, 128, 176,  47, 254, 250,  77,  41,  27,  74,  38,
        211,  36, 146,  45, 222, 101, 200,  56,  25,  54, 177, 149, 120, 247, 195, 174,
        109,  10, 216, 231,  30, 136, 241,  37,  97,  28,  14, 206, 248,  58, 132, 238,
         84, 225, 185,  63, 214,  29,  20,  26,   6,  92, 223, 240,  93,  12, 157, 163,
         71, 217, 196, 212,  31, 246,   5, 197, 145,  49, 114, 159,  95,  46,  33,  69,
         42,  22,  48, 228, 172, 184, 193, 119, 147, 104, 135, 170, 221,  11,   9, 244,
        152, 239, 218,  79, 144, 209, 194,  51, 169, 139, 187,  67, 126, 133, 150, 227,
        112, 131, 167,  64, 237,  55,  83, 183, 205, 245,  52,  32, 235,   3, 190, 168,
         81, 171, 179,  44,  89,  34, 243, 202, 156, 178, 113,   1,  75,  86,  23,   4,
        251, 140, 165,  88,   2,  61, 143, 160, 234,  17, 180,  19, 134,   0, 155, 253,
        116, 175, 158,  72, 106,  16, 192, 224, 201, 103,  40,  15,  21, 115, 173,  43,
        208, 198,  94,   7, 191, 236,  68, 255,  59, 199, 162, 142, 137,  82, 249, 121,
    },
    {
         40,   3,  58,  21, 155,  91,  95,  77, 108,  99, 233, 136, 172, 181, 216,  71,
         69, 167, 220, 231,  93,  24, 201, 206, 237,  60, 169,   2, 151, 125, 178,  15,
         82, 119,   8, 142,  96,  51,  53, 179, 188,  94, 111, 229, 149, 115, 137, 230,
        212, 227,  55,  23, 154, 255, 203, 209, 186, 121, 240,  30, 141,  90, 235,  22,
        177,  65,   7,   4,  34, 202, 214, 189, 204, 153, 250, 122, 138,  18, 161,  59,
         26, 116, 218, 225,  72,  74, 139, 174,  48, 102, 210, 163, 176,  61, 135,  73,
         17,  25, 127, 158, 126,  75,  45,   6,  87, 198, 192, 113,  68, 226, 117,  46,
        144,  67,  47,  31,  14,  76, 228,  52,  64, 246,  56,  62, 145, 243,  98, 254,
        128,  41, 208,  54, 195, 109, 215,  85, 101,  16, 120, 130,  50, 131, 236, 211,
        223, 248,  89,  13, 219,   1, 205, 182,  20, 238,  80,  32, 207, 196, 103,  79,
         63,  43,   9,  37,  49,   0, 247,  38, 124, 162, 147, 199, 100,  81, 221, 213,
        170, 193, 217, 184, 197,  33,  27, 175, 252, 245, 143, 134,  29, 133, 164,  66,
         92, 194, 146,  36,  35, 112, 251,  28,  83, 239,  39, 105, 224,  19,  84, 132,
        129, 104, 110,  42, 200,  70, 242, 106,   5,  86, 123, 168, 190, 156, 165,  57,
        253, 249,  44, 244,  97, 183, 187,  78, 180, 241, 160, 171, 166, 140,  12, 232,
        173, 191, 234, 150, 159, 222,  10, 107, 114, 185, 157, 148, 118,  88,  11, 152,
    },
    {
        230,   7,  54, 118,  15, 113,  75,  45, 103, 119,  82, 200,   6,  40, 242, 175,
         12, 209,  61,  63,  36, 231, 139, 133, 102, 253, 115,   4, 247, 128, 244, 138,
        202, 237, 246, 205, 177, 150, 219, 105, 114,  76,  26, 229, 134, 213, 157, 126,
         74, 125,  95,  13, 159, 245, 190, 221, 120, 164, 144,  51, 250, 132, 109, 232,
         56,  58, 181, 145,  65, 182, 225, 107,  86, 194, 193,  85, 224,   8,  52,  89,
        106,  83, 203, 220, 234, 110, 146,  22,  62, 124, 149,  21,  18, 198,  91, 170,
        101, 131, 228,  31,  59, 187, 167,   5, 199, 129, 197, 169,  72,  79,  78,  30,
        152, 215,  47, 238,  94,  96, 207, 161, 192, 240, 254, 122,  80, 163,  14,   9,
        188, 140,   0,  24,  38, 142, 136,  49, 236, 135, 249, 112, 174, 143,  34, 165,
         71, 186, 127,  98, 111, 147, 137,  81,  84,  68, 210, 216, 141, 235,  37,  64,
        227, 252, 218, 173,  41,  19,  11, 123, 100, 179, 211,  53,  33,  23, 204, 104,
        185, 156, 214, 160,  10,  73, 148, 222,  16, 239, 243, 233,  35, 223,  90, 183,
         97, 206,  17,  25,  27, 184,  66,  50,   3, 176, 180,  77, 248, 155,   2, 116,
         99, 241,  48, 226,  39,  46, 171,  42,  87, 153,  60,  93,  20,  32, 168,  28,
         55, 189, 208, 212, 201, 166, 151, 158, 154,  43, 108, 217,  70, 172,  88,  57,
        195, 255, 130,  44,   1, 121, 196,  67, 162, 117,  69, 251,  92, 191,  29, 178,
    },
    {
        142, 171,  74,  76,  55,  42,  57, 136,  19, 105, 108, 181,  48,  20,  14, 176,
        157,  32,   8,   1, 226,  23, 113, 120,  40, 230,  25, 117, 205, 153, 169,  69,
         34, 179,  64, 133, 212,  56,  94, 180, 152, 175,   2, 234,  93,  35,  86,  95,
        238, 168, 114,  66, 189, 252,  75, 145, 253,  98,   3,  82, 160,  79, 235, 200,
         99,  12,  80, 129, 242, 144, 118, 123, 228, 225,  81,  89,  60, 208, 107,  90,
         41,  96,  38, 103, 241,  15, 148, 125,  77, 210,  47, 231,   7, 233, 199, 255,
        159, 112, 149,  72, 190, 216, 213, 237,  61, 232,  37,  30, 183, 198, 250,  28,
        170, 127, 195,  50,  88, 137,  54, 116,  53, 247,  16,  62,  51,   6, 124, 158,
        224, 202, 182,  59, 188,  45, 161,  13, 254, 244, 115,  24, 192,  10, 163, 121,
        134, 201, 196,  33, 185, 227, 147, 178, 151, 141, 173, 239, 150, 167, 236,  22,
        194, 139, 214, 109, 245, 172,  83, 251,  68,  26, 229,   9, 217, 138, 240, 154,
        249, 166, 222,  27, 122, 203, 177,  63, 146, 100, 156, 143,  39, 164,  36, 110,
         52,  87,  84, 130, 219,  78,   5,  71,  11, 174, 102,  46, 207,  85, 128,  31,
        220, 246, 218, 206,  91,  49, 184, 197,  73,   0, 215,  17,  70, 187, 132, 221,
         18, 111,  92,  67, 243, 101, 140,   4, 126, 131, 223,  29, 248, 191, 162, 119,
        155, 165,  21, 186, 209, 104, 135,  43, 211,  97,  58, 106,  65, 193,  44, 204,
    },
};
// clang-format on

void sys_writetmp(char* dst, const char* prefix, const char* suffix)
{
    // The old value goes into the name and the next one is stored. The addition is done unsigned
    // because a signed overflow would be undefined; after 2147483647 the counter continues at
    // -2147483648, and the minus sign then appears in the name.
    int32_t counter = sys_tmpcounter;
    sys_tmpcounter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
    // The caller's buffer must hold 512 bytes, since that is the limit given here whatever its
    // real size.
    std::snprintf(dst, 512, "%s%d%s", prefix, static_cast<int>(counter), suffix);
}

// Swaps the outermost bytes and moves inwards until the pointers meet, so 11 22 33 44 becomes 44
// 33 22 11; with an odd n the middle byte stays in place. Callers pass n of at least 2, because n
// = 0 would form a pointer before the data.
void sys_reverse(void* data, int n)
{
    uint8_t* low = static_cast<uint8_t*>(data);
    uint8_t* high = low + n - 1;
    for (; low < high; low++, high--) {
        uint8_t byte = *low;
        *low = *high;
        *high = byte;
    }
}

// Address of base + offset for the raw memory access.
const uint8_t* sys_at(const void* base, int offset) { return static_cast<const uint8_t*>(base) + offset; }

// Overload for writable memory: the constness of base selects between the two. The offset counts
// bytes, not elements, and is not checked against any size.
uint8_t* sys_at(void* base, int offset) { return static_cast<uint8_t*>(base) + offset; }

// Reads a T at a byte offset. memcpy is used instead of a pointer cast because the address may be
// unaligned and the memory may hold another type; a direct load would be undefined in both cases.
// T must therefore be trivially copyable.
template <typename T>
T sys_peek(const void* base, int offset)
{
    // The zero set here is the result for a null base, so every getter below returns 0 or a null
    // pointer in that case.
    T value{};
    if (base != nullptr)
        std::memcpy(&value, sys_at(base, offset), sizeof(T));
    return value;
}

// Counterpart of sys_peek: a null base turns the write into a no-op. T is deduced from the value,
// so the cast at each call site decides how many bytes are overwritten; changing such a cast
// changes the memory layout.
template <typename T>
void sys_poke(void* base, int offset, T value)
{
    if (base != nullptr)
        std::memcpy(sys_at(base, offset), &value, sizeof(T));
}

} // namespace

// Debug mode starts at 1, so a failed assertion outside console mode ends in the driver's
// exception call until the mode is set to 0. Clearing the fatal flag lets the next fatal report
// notify the console again.
void zt_sys_install()
{
    g_fatalreport = false;
    ptr_tsys.flags = 0;
    ptr_tsys.debugmode = 1;
    ptr_tsys.forcedtimer = 0;
    ptr_tsys.forcedftimer = 0.0f;
    ptr_tsys.field = nullptr;
    ptr_tsys.progressclass = nullptr;
    ptr_tsys.progressfunction = 0;
    ptr_tsys.progresscallback = nullptr;
}

// Nothing is released: the field, the progress class and the callback are only stored here, never
// allocated, and they keep their last values until the next install.
void zt_sys_uninstall() {}

// Returns the live buffer, not a copy, so a later zt_sys_setcommandline changes what the caller
// sees through it.
char* zt_sys_getcommandline() { return ptr_tsys.commandline; }

// Longer text is cut to the buffer size minus one, and null gives an empty command line.
void zt_sys_setcommandline(const char* text)
{
    size_t length = text != nullptr ? strnlen(text, sizeof(ptr_tsys.commandline) - 1) : 0;
    // memmove rather than memcpy, because the text may lie inside the command line buffer itself,
    // for instance when a caller passes on a part of zt_sys_getcommandline().
    if (length != 0)
        std::memmove(ptr_tsys.commandline, text, length);
    // The length never exceeds the size minus one, so this stays inside the buffer. It has to
    // follow the move: written earlier, it could overwrite a character of an overlapping source.
    ptr_tsys.commandline[length] = 0;
}

zt_tfield* zt_sys_getfield() { return ptr_tsys.field; }

// Stores the pointer only, so the field has to outlive its use through zt_sys_getfield or be
// replaced with null first.
void zt_sys_setfield(zt_tfield* field) { ptr_tsys.field = field; }

int zt_sys_getdebugmode() { return ptr_tsys.debugmode; }

void zt_sys_setdebugmode(int mode) { ptr_tsys.debugmode = mode; }

// Reduces the masked flag to exactly 1 or 0, so callers do not depend on the bit's position.
int zt_sys_islogenabled() { return (ptr_tsys.flags & ZT_SYS_FLAGLOG) != 0 ? 1 : 0; }

// The time is kept both as a float and as an integer. Set the two together through this function,
// or readers of one will disagree with readers of the other.
void zt_sys_forcetimer(float ms)
{
    ptr_tsys.forcedftimer = ms;
    ptr_tsys.forcedtimer = zt_str_floattoint(ms);
}

void zt_sys_setscripthooks(const zt_tsysscripthooks& hooks) { g_scripthooks.set(hooks); }

// The class with its function number and the native callback are independent routes: either may be
// null, and passing null for both switches progress reports off.
void zt_sys_setprogressbar(zt_tvek* vekclass, int function, void (*callback)(char*))
{
    ptr_tsys.progressclass = vekclass;
    ptr_tsys.progressfunction = function;
    ptr_tsys.progresscallback = callback;
}

// The script hook finds the text on the data stack; the native callback follows it.
void zt_sys_launchprogressbar(char* text)
{
    // Without a progress class the hooks are not even looked up, and the function number has no
    // effect.
    if (ptr_tsys.progressclass != nullptr)
        if (const zt_tsysscripthooks* hooks = g_scripthooks.get(); hooks != nullptr && hooks->runprogress != nullptr)
            hooks->runprogress(ptr_tsys.progressclass, ptr_tsys.progressfunction, text);
    // Receives the same writable pointer as the hook, so any change the hook made to the text is
    // visible here.
    if (ptr_tsys.progresscallback != nullptr)
        ptr_tsys.progresscallback(text);
}

// Returns to the caller when debug mode is off or the program runs in console mode; only the
// remaining case goes on to the driver's exception call. Both message and file must be non-null,
// since they are put into std::string objects.
void zt_sys_assert(const char* message, const char* file, int line)
{
    std::string where = std::string("File: ") + file + ", line " + std::to_string(line);
    const std::string what =
        std::string("failed assertion: ") + message + " (" + file + ", line " + std::to_string(line) + ")";
    // The hook runs before anything is printed. The text it gets belongs to a local string, so a
    // hook that wants to keep it must copy it.
    if (const zt_tsysscripthooks* hooks = g_scripthooks.get(); hooks != nullptr && hooks->reportassertion != nullptr)
        hooks->reportassertion(what.c_str(), ptr_tsys.debugmode != 0);
    // In debug mode and outside console mode the report ends the program: it is fatal from its
    // first line.
    const bool fatal = ptr_tsys.debugmode != 0 && zt_driver_isconsolemode() == 0;
    if (fatal)
        zt_sys_setfatalreport();
    zt_winbox_printdirectconsol("Assertion error", kReportColour);
    zt_winbox_printdirectconsol("---------------", kReportColour);
    zt_winbox_printdirectconsol((std::string("Message: ") + message).c_str(), kReportColour);
    zt_winbox_printdirectconsol(where.c_str(), kReportColour);
    // With debug mode off the console lines are the whole report, and execution continues after
    // the failed assertion.
    if (ptr_tsys.debugmode == 0)
        return;
    // The box appears in console mode as well; that mode only prevents the fatal ending below.
    zt_driver_messagebox((std::string("Assertion error: Message: ") + message + "\n" + where).c_str());
    if (!fatal)
        return;
    zt_winbox_printdirectconsol("Click to continue or exit program...", kReportColour);
    zt_console_directconsol();
    zt_driver_exception();
}

// Notifies the console on the first call only; repeated calls do nothing more until zt_sys_install
// clears the flag.
void zt_sys_setfatalreport()
{
    // The flag is raised after this call, so zt_sys_getfatalreport still returns 0 while the
    // console is starting the report.
    if (!g_fatalreport)
        zt_console_startfatalreport();
    g_fatalreport = true;
}
int zt_sys_getfatalreport() { return g_fatalreport ? 1 : 0; }

// The engine's files are little-endian, as is this processor: nothing to convert.
void zt_sys_invertdata(void*, int) {}

// Reverses the bytes regardless of the processor's byte order, unlike zt_sys_invertdata. Sizes
// below 2, negative ones included, have nothing to swap and are ignored.
void zt_sys_forceinvertdata(void* data, int n)
{
    if (n >= 2)
        sys_reverse(data, n);
}

// The seed becomes the whole state, so equal seeds give equal sequences. The state starts at 0,
// hence a program that never seeds gets the same numbers as with seed 0.
void zt_sys_initrandom(uint32_t seed) { sys_random = seed; }

// The state is also the result, so one returned value determines all later ones; this suits games,
// not secrets.
uint32_t zt_sys_getrandom()
{
    uint32_t s = sys_random;
    // Each byte of the old state looks up one table, and the four entries are added at different
    // byte positions; the sum wraps at 32 bits. From state 0 the entries are 220, 40, 230 and 142,
    // giving 220 + 1 + (40 << 8) + (230 << 16) + (142 << 24) = 0x8EE628DD.
    sys_random = s + sys_randomtable[0][s >> 24] + 1u + (sys_randomtable[1][s & 255] << 8) +
                 (sys_randomtable[2][(s >> 8) & 255] << 16) + (sys_randomtable[3][(s >> 16) & 255] << 24);
    return sys_random;
}

// The range is computed in 64 bits so that even the full int range neither overflows nor
// divides by zero; every result lies between the two bounds.
int zt_sys_getsegmentrandom(int a, int b)
{
    // The bounds may come in either order and both can be returned. Equal bounds give that value,
    // yet the generator still advances one step.
    int64_t lo = a < b ? a : b;
    int64_t hi = a < b ? b : a;
    // Keeps the low 31 bits. With seed 0 the first value is 0x0EE628DD = 249964765; for bounds 5
    // and 2 the range has 4 values, the remainder is 1 and the result is 2 + 1 = 3.
    int64_t value = zt_sys_getrandom() & 0x7FFFFFFFu;
    return static_cast<int>(lo + value % (hi - lo + 1));
}

// Only builds a name such as f0.tmp; no file is created and none is checked for.
void zt_sys_getfiletmp(char* dst) { sys_writetmp(dst, "f", ".tmp"); }

void zt_sys_getnametmp(char* dst) { sys_writetmp(dst, "n", ""); }

// In these getters the type given to sys_peek fixes the width and the sign: a byte 0xFF reads as
// -1 here and as 255 through zt_sys_getuint8.
int zt_sys_getint8(const void* base, int offset) { return sys_peek<int8_t>(base, offset); }
int zt_sys_getuint8(const void* base, int offset) { return sys_peek<uint8_t>(base, offset); }
int zt_sys_getint16(const void* base, int offset) { return sys_peek<int16_t>(base, offset); }
int zt_sys_getuint16(const void* base, int offset) { return sys_peek<uint16_t>(base, offset); }
int zt_sys_getint32(const void* base, int offset) { return sys_peek<int32_t>(base, offset); }
uint32_t zt_sys_getuint32(const void* base, int offset) { return sys_peek<uint32_t>(base, offset); }
// Reads four bytes and extends the sign, so FF FF FF FF gives -1. For a full eight-byte value use
// zt_sys_getlong.
int64_t zt_sys_getint64(const void* base, int offset) { return sys_peek<int32_t>(base, offset); }
// Also four bytes, but extended with zeros: FF FF FF FF gives 4294967295.
uint64_t zt_sys_getuint64(const void* base, int offset) { return sys_peek<uint32_t>(base, offset); }
float zt_sys_getfloat32(const void* base, int offset) { return sys_peek<float>(base, offset); }
// Reads eight bytes as a double and narrows it, so digits beyond float precision are lost.
float zt_sys_getfloat64(const void* base, int offset) { return static_cast<float>(sys_peek<double>(base, offset)); }
int zt_sys_getint(const void* base, int offset) { return sys_peek<int32_t>(base, offset); }
float zt_sys_getfloat(const void* base, int offset) { return sys_peek<float>(base, offset); }
int64_t zt_sys_getlong(const void* base, int offset) { return sys_peek<int64_t>(base, offset); }
// Fetches a pointer stored in the memory, as wide as the platform's pointers; it does not return
// the address base + offset.
void* zt_sys_getvoid(const void* base, int offset) { return sys_peek<void*>(base, offset); }

// The cast keeps the low byte, so 300 is stored as 44, and -1 and 255 store the same 0xFF. The
// 16-bit setter cuts its value in the same way.
void zt_sys_setint8(void* base, int offset, int value) { sys_poke(base, offset, static_cast<uint8_t>(value)); }
void zt_sys_setint16(void* base, int offset, int value) { sys_poke(base, offset, static_cast<uint16_t>(value)); }
void zt_sys_setint32(void* base, int offset, int value) { sys_poke(base, offset, static_cast<int32_t>(value)); }
// Writes only the low four bytes, the same width zt_sys_getint64 reads; the four bytes after them
// stay unchanged.
void zt_sys_setint64(void* base, int offset, int64_t value) { sys_poke(base, offset, static_cast<uint32_t>(value)); }
void zt_sys_setfloat32(void* base, int offset, float value) { sys_poke(base, offset, value); }
// Widens to a double and overwrites eight bytes, so the target needs twice the room of
// zt_sys_setfloat32.
void zt_sys_setfloat64(void* base, int offset, float value) { sys_poke(base, offset, static_cast<double>(value)); }
void zt_sys_setint(void* base, int offset, int value) { sys_poke(base, offset, static_cast<int32_t>(value)); }
void zt_sys_setfloat(void* base, int offset, float value) { sys_poke(base, offset, value); }
void zt_sys_setlong(void* base, int offset, int64_t value) { sys_poke(base, offset, value); }
void zt_sys_setvoid(void* base, int offset, void* value) { sys_poke(base, offset, value); }

float zt_sys_fabsolute(float value) { return std::fabs(value); }

// Negating in unsigned arithmetic avoids the overflow of -value for the smallest int: -5 gives 5,
// while -2147483648 has no positive counterpart and comes back unchanged. Callers cannot assume a
// non-negative result for that one input.
int zt_sys_iabsolute(int value) { return value < 0 ? static_cast<int>(0u - static_cast<unsigned int>(value)) : value; }
