#include "engine/script/zt_veklinebind.hpp"

#include "engine/files/zt_vekline.hpp"
#include "engine/script/zt_vekbind.hpp"

// Script bindings. The readers take their arguments in the order of the engine functions and
// write the new position back into the last one; buffers, blocks and documents are pointers,
// and a null one is reported (result -1).

namespace {
constexpr const char kFile[] = "zt_vekline.cpp";

// Runs a reader with the position of argument last and writes the new position back there.
template <class Read>
int readposition(int last, Read read)
{
    int position = zt_vek_argumentint(last);
    const int result = read(&position);
    zt_vek_setargumentint(last, position);
    return result;
}

template <class Unit, int (*Reader)(int, int, Unit*, int*)>
int filereader(int line)
{
    auto* text = zt_vek_requiredargument<Unit>(2, kFile, line);
    if (text == nullptr)
        return -1;
    const int handle = zt_vek_argumentint(0);
    const int end = zt_vek_argumentint(1);
    return readposition(3, [&](int* position) { return Reader(handle, end, text, position); });
}

template <class Unit, int (*Reader)(const Unit*, int, Unit*, int*)>
int memoryreader(int line)
{
    const auto* block = zt_vek_requiredargument<const Unit>(0, kFile, line);
    auto* text = block != nullptr ? zt_vek_requiredargument<Unit>(2, kFile, line) : nullptr;
    if (text == nullptr)
        return -1;
    const int end = zt_vek_argumentint(1);
    return readposition(3, [&](int* position) { return Reader(block, end, text, position); });
}
} // namespace

int zt_gvek_readrawline() { return filereader<char, zt_vek_readrawline>(__LINE__); }
int zt_gvek_unicodereadrawline() { return filereader<unsigned short, zt_vek_unicodereadrawline>(__LINE__); }
int zt_gvek_readvirtualrawline() { return memoryreader<char, zt_vek_readvirtualrawline>(__LINE__); }

int zt_gvek_unicodereadvirtualrawline()
{
    return memoryreader<unsigned short, zt_vek_unicodereadvirtualrawline>(__LINE__);
}

int zt_gvek_readwbtexteditorline()
{
    auto* document = zt_vek_requiredargument<zt_ttexteditor>(0, kFile, __LINE__);
    auto* text = document != nullptr ? zt_vek_requiredargument<char>(1, kFile, __LINE__) : nullptr;
    if (text == nullptr)
        return -1;
    return readposition(2, [&](int* index) { return zt_vek_readwbtexteditorline(document, text, index); });
}

int zt_gvek_readline() { return filereader<char, zt_vek_readline>(__LINE__); }
int zt_gvek_unicodereadline() { return filereader<unsigned short, zt_vek_unicodereadline>(__LINE__); }
int zt_gvek_readvirtualline() { return memoryreader<char, zt_vek_readvirtualline>(__LINE__); }

int zt_gvek_unicodereadvirtualline() { return memoryreader<unsigned short, zt_vek_unicodereadvirtualline>(__LINE__); }

// The line is copied as a string, so a script may pass a literal; the output buffer holds 512
// bytes, enough for any field of such a line.
int zt_gvek_getfield()
{
    auto* out = zt_vek_requiredargument<char>(0, kFile, __LINE__);
    return out != nullptr ? zt_vek_getfield(out, zt_tvekstringargument(1).text, zt_vek_argumentint(2)) : -1;
}

int zt_gvek_unicodegetfield()
{
    auto* out = zt_vek_requiredargument<unsigned short>(0, kFile, __LINE__);
    const auto* line = out != nullptr ? zt_vek_requiredargument<const unsigned short>(1, kFile, __LINE__) : nullptr;
    if (line == nullptr)
        return -1;
    return zt_vek_unicodegetfield(out, line, zt_vek_argumentint(2));
}
