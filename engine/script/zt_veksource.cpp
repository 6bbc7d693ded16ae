#include "engine/script/zt_veksource.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekheader.hpp"

namespace {

constexpr const char kFile[] = "zt_veksource.cpp";
// The characters a document's line, and so a line the compiler reads, holds at most.
constexpr int kMaxLine = ZT_STR_MAXLENGTH;
constexpr char kTab = 9;
constexpr char kLineFeed = 10;
constexpr char kReturn = 13;

// The text being built, grown as lines are appended.
struct zt_tveksourcetext
{
    char* text = nullptr;
    int size = 0;
    int capacity = 0;

    void append(const char* bytes, int n)
    {
        if (n <= 0)
            return;
        if (size + n > capacity) {
            capacity = (size + n) * 2;
            text = static_cast<char*>(zt_mem_reallocdebug(text, static_cast<unsigned int>(capacity), kFile, __LINE__));
        }
        std::memcpy(text + size, bytes, static_cast<size_t>(n));
        size += n;
    }
};

// The files being read, outermost first.
struct zt_tvekincludes
{
    char name[ZT_VEK_MAXINCLUDEDEPTH + 1][ZT_STR_SIZE];
    int depth = 0;

    bool isopen(const char* file) const
    {
        for (int i = 0; i < depth; i++)
            if (zt_str_cmpcase(name[i], file) == 0)
                return true;
        return false;
    }
};

// The line of the bytes that starts at *position, whole: a line feed, a carriage return or both
// end it, so that LF, CR LF and CR alone end lines alike. Answers its size; *position moves past
// its end.
int takeline(const char* bytes, int end, int* position)
{
    const int start = *position;
    while (*position < end && bytes[*position] != kLineFeed && bytes[*position] != kReturn)
        ++*position;
    const int size = *position - start;
    if (*position < end && bytes[(*position)++] == kReturn && *position < end && bytes[*position] == kLineFeed)
        ++*position;
    return size;
}

// The whole file through the file layer; null when it is missing or empty.
char* readbytes(const char* name, int* size)
{
    *size = zt_file_getsize(name);
    int file = -1;
    if (*size > 0)
        zt_file_open(name, &file, 1);
    if (file < 0)
        return nullptr;
    char* bytes = static_cast<char*>(zt_mem_allocdebug(static_cast<unsigned int>(*size), kFile, __LINE__));
    *size = zt_file_read(file, bytes, *size);
    zt_file_close(file);
    return bytes;
}

// What a reading does besides the text: its notices and the map of its lines.
struct zt_tveksourcereader
{
    zt_tveksourcetext out;
    zt_tvekincludes* open;
    zt_vek_printfunction print;
    zt_tveksourcemap* map;
    bool refused = false; // a line could not be handed to the compiler
};

void readfile(const char* name, zt_tveksourcereader& reader);

// A warning about the include line at line of file, in red with the console shown so that it is
// seen; a host that names places is told where it is.
void warn(const char* message, const char* what, const char* included, const char* file, int line)
{
    zt_vek_reportplace({file, line, (zt_tvektext() << what << ": " << included).text, ZT_VEK_PLACEWARNING});
    zt_winbox_printcolorconsol(message, ZT_VEK_ERRORCOLOR);
    zt_winbox_showconsol(-1, -1);
}

// A line that the compiler cannot be handed: an error at its place, named in red on the console
// as the line readers name the lines they refuse, the console shown.
void refuse(int fault, const char* file, int line)
{
    const char* what = fault == ZT_VEK_LINEHOLDSNUL
                           ? "the line holds a NUL character"
                           : "line too long: more than 511 characters without its comment and the blanks around fields";
    zt_vek_reportplace({file, line, what, ZT_VEK_PLACEERROR});
    zt_vek_refuseline(fault, line, file);
    zt_winbox_showconsol(-1, -1);
}

// The file named by the include line at line of name: a precompiled header, or a source read in
// after the line.
void include(const char* text, const char* name, int line, zt_tveksourcereader& reader)
{
    char file[ZT_STR_SIZE];
    zt_vek_getfield(file, text, 1);
    reader.print((zt_tvektext() << "Including:\"" << file << "\"...").text);
    if (zt_vek_loadprecompiledheader(file) != 0)
        return;
    if (reader.open->isopen(file) || reader.open->depth >= ZT_VEK_MAXINCLUDEDEPTH) {
        warn("Warning, include file not followed!", "include file not followed", file, name, line);
        return;
    }
    const int before = reader.out.size;
    readfile(file, reader);
    if (reader.out.size == before && !reader.refused)
        warn("Warning, include file not found!", "include file not found", file, name, line);
}

void readfile(const char* name, zt_tveksourcereader& reader)
{
    int size = 0;
    char* bytes = readbytes(name, &size);
    if (bytes == nullptr)
        return;
    zt_str_copy(reader.open->name[reader.open->depth++], name);
    char line[ZT_STR_SIZE];
    char keyword[ZT_STR_SIZE];
    for (int position = 0, fileline = 1; position < size && !reader.refused; fileline++) {
        const char* start = bytes + position;
        const int fault = zt_vek_sourceline(start, takeline(bytes, size, &position), line);
        if (fault != 0) {
            refuse(fault, name, fileline);
            reader.refused = true;
            break;
        }
        reader.out.append(line, zt_str_getsize(line));
        reader.out.append("\n", 1);
        if (reader.map != nullptr)
            reader.map->add(name, fileline);
        if (zt_vek_getfield(keyword, line, 0) >= 0 && zt_str_cmpcase(keyword, "include") == 0)
            include(line, name, fileline, reader);
    }
    reader.open->depth--;
    zt_mem_deallocdebug(bytes, kFile, __LINE__);
}

void printconsole(const char* text) { zt_winbox_printconsol(text); }

} // namespace

int zt_vek_sourceline(const char* text, int size, char* line)
{
    if (std::memchr(text, 0, static_cast<size_t>(size)) != nullptr)
        return ZT_VEK_LINEHOLDSNUL;
    if (size + 2 * std::count(text, text + size, kTab) <= kMaxLine) {
        std::memcpy(line, text, static_cast<size_t>(size));
        line[size] = 0;
        return 0;
    }
    // The line as a text file's document shows it, each tab after two blanks, which the
    // compiler's reader turns into a third.
    std::string shown;
    for (int i = 0; i < size; i++)
        shown.append(text[i] == kTab ? 3 : 1, text[i] == kTab ? ' ' : text[i]);
    return zt_vek_keepline(shown.data(), static_cast<int>(shown.size()), line);
}

void zt_tveksourcemap::add(const char* file, int fileline)
{
    if (!runs.empty()) {
        zt_tveksourcerun& last = runs.back();
        if (last.fileline + last.count == fileline && zt_str_cmp(last.file, file) == 0) {
            last.count++;
            return;
        }
    }
    zt_tveksourcerun run{lines() + 1, 1, fileline, {}};
    zt_str_copy(run.file, file);
    runs.push_back(run);
}

void zt_tveksourcemap::append(const zt_tveksourcemap& other)
{
    const int offset = lines();
    for (zt_tveksourcerun run : other.runs) {
        run.first += offset;
        runs.push_back(run);
    }
}

const zt_tveksourcerun* zt_tveksourcemap::find(int line) const
{
    if (runs.empty())
        return nullptr;
    // The last run whose first line is at most line.
    auto after = std::upper_bound(runs.begin(), runs.end(), line,
                                  [](int l, const zt_tveksourcerun& run) { return l < run.first; });
    return after == runs.begin() ? &runs.front() : &*(after - 1);
}

char* zt_vek_readsource(const char* name, int* size, char** text, zt_vek_printfunction print, zt_tveksourcemap* map)
{
    zt_tveksourcereader reader{{}, nullptr, print != nullptr ? print : printconsole, map};
    reader.open = static_cast<zt_tvekincludes*>(zt_mem_allocdebug(sizeof(zt_tvekincludes), kFile, __LINE__));
    reader.open->depth = 0;
    readfile(name, reader);
    zt_mem_deallocdebug(reader.open, kFile, __LINE__);
    zt_tveksourcetext& out = reader.out;
    if (out.size == 0 || reader.refused) {
        out.size = 0;
        zt_mem_deallocdebug(out.text, kFile, __LINE__);
        out.text = nullptr;
    } else {
        out.text =
            static_cast<char*>(zt_mem_reallocdebug(out.text, static_cast<unsigned int>(out.size), kFile, __LINE__));
    }
    *size = out.size;
    *text = out.text;
    return out.text;
}
