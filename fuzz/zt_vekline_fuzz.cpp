// Line readers and field splitters over arbitrary bytes: every reader form (whole-line ones too)
// runs through the whole input (from memory, from a disc file and from a text document), every
// line it gives is cut into fields, and the input itself is cut as one long line, kept as a
// whole-line reader keeps it, and its fields measured. Output buffers are sized to what the
// functions may use, so that a write past them shows.
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/files/zt_vekline.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"

#include <string>
#include <vector>

namespace {

template <typename Unit>
size_t length(const Unit* text)
{
    size_t n = 0;
    while (text[n])
        n++;
    return n;
}

void cutfields(const char* line)
{
    std::vector<char> out(length(line) + 1);
    for (int field = -1; field < 8; field++) {
        const int size = zt_vek_getfieldsize(line, field);
        zt_fuzzmemory_check(size >= 0 && static_cast<size_t>(size) <= length(line));
        if (zt_vek_getfield(out.data(), line, field) >= 0)
            zt_fuzzmemory_check(length(out.data()) <= static_cast<size_t>(size));
    }
}

void cutfields(const unsigned short* line)
{
    std::vector<unsigned short> out(length(line) + 1);
    for (int field = -1; field < 8; field++)
        if (zt_vek_unicodegetfield(out.data(), line, field) >= 0)
            zt_fuzzmemory_check(length(out.data()) <= length(line));
}

// Calls read until it reports the end; every line stays an engine string and is split. A line
// that a whole-line reader refuses comes back empty, and the reading goes on past it.
template <typename Unit, typename Read>
void drain(Read read, int start)
{
    Unit line[512];
    int position = start;
    for (int guard = 0; guard < 1 << 20; guard++) {
        int before = position;
        const int result = read(line, &position);
        if (result == ZT_VEK_LINETOOLONG || result == ZT_VEK_LINEHOLDSNUL) {
            zt_fuzzmemory_check(line[0] == 0 && position > before);
            continue;
        }
        if (result < 0)
            return;
        zt_fuzzmemory_check(length(line) <= 511 && position > before - 2);
        cutfields(line);
    }
    zt_fuzzmemory_check(false);
}

void readmemory(const std::vector<char>& block, int start)
{
    int end = static_cast<int>(block.size());
    const char* bytes = block.data();
    auto units = reinterpret_cast<const unsigned short*>(bytes);
    drain<char>([&](char* l, int* p) { return zt_vek_readvirtualrawline(bytes, end, l, p); }, start);
    drain<char>([&](char* l, int* p) { return zt_vek_readvirtualline(bytes, end, l, p); }, start);
    drain<unsigned short>([&](unsigned short* l, int* p) { return zt_vek_unicodereadvirtualrawline(units, end, l, p); },
                          start);
    drain<unsigned short>([&](unsigned short* l, int* p) { return zt_vek_unicodereadvirtualline(units, end, l, p); },
                          start);
}

void readfile(int end, int start)
{
    int handle = -1;
    zt_file_open("lines.txt", &handle, 1);
    zt_fuzzmemory_check(handle >= 0);
    drain<char>([&](char* l, int* p) { return zt_vek_readrawline(handle, end, l, p); }, start);
    drain<char>([&](char* l, int* p) { return zt_vek_readline(handle, end, l, p); }, start);
    drain<unsigned short>([&](unsigned short* l, int* p) { return zt_vek_unicodereadrawline(handle, end, l, p); },
                          start);
    drain<unsigned short>([&](unsigned short* l, int* p) { return zt_vek_unicodereadline(handle, end, l, p); }, start);
    drain<char>([&](char* l, int* p) { return zt_vek_readwholeline(handle, end, l, p); }, start);
    drain<unsigned short>([&](unsigned short* l, int* p) { return zt_vek_unicodereadwholeline(handle, end, l, p); },
                          start);
    zt_file_close(handle);
}

void readdocument(const std::vector<char>& block)
{
    zt_ttexteditor* document = zt_winbox_texteditorcreatefrombuffer(block.data(), static_cast<int>(block.size()));
    drain<char>([&](char* l, int* p) { return zt_vek_readwbtexteditorline(document, l, p); }, 0);
    zt_winbox_texteditorfree(document);
}

// The input as one line of any length, 8-bit and 16-bit.
void cutwhole(const uint8_t* data, size_t size)
{
    std::string line(reinterpret_cast<const char*>(data), size);
    char kept[512];
    const int result = zt_vek_keepline(line.data(), static_cast<int>(size), kept);
    zt_fuzzmemory_check(result == 0 || (result <= ZT_VEK_LINETOOLONG && kept[0] == 0));
    zt_fuzzmemory_check(length(kept) <= 511);
    cutfields(line.c_str());
    std::vector<unsigned short> units(size / 2 + 1, 0);
    for (size_t i = 0; i + 1 < size; i += 2)
        units[i / 2] = static_cast<unsigned short>(data[i] | data[i + 1] << 8);
    cutfields(units.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 65536)
        return 0;
    // The first byte picks the start position (odd ones included); the rest is the text.
    int start = data[0] % 5;
    return zt_fuzzmemory_run("lines.txt", data + 1, size - 1, [&](int end) {
        std::vector<char> block(data + 1, data + size);
        readfile(end, start);
        readmemory(block, start);
        readdocument(block);
        cutwhole(data + 1, size - 1);
    });
}
