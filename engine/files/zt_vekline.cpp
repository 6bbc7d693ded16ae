#include "engine/files/zt_vekline.hpp"

#include "engine/core/zt_console.hpp"
#include "engine/files/zt_file.hpp"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The longest text of an engine string, and the most units one reader call consumes.
constexpr int kMaxUnits = 511;

constexpr int kTab = 9;
constexpr int kLineFeed = 10;
constexpr int kReturn = 13;
constexpr int kSpace = 32;
constexpr int kDoubleQuote = 34;
constexpr int kHash = 35;
constexpr int kSingleQuote = 39;
constexpr int kOpenBracket = 40;
constexpr int kCloseBracket = 41;
constexpr int kAsterisk = 42;
constexpr int kComma = 44;
constexpr int kSlash = 47;
constexpr int kSemicolon = 59;
constexpr int kQuoted = 128;

// Comment markers an interpreting reader knows; a carriage return always starts dropping.
constexpr unsigned kMarkSemicolon = 1;
constexpr unsigned kMarkHash = 2;
constexpr unsigned kMarkSlashes = 4; // "//" to the end of the line, "/*" up to "*/"
constexpr unsigned kMarkAll = kMarkSemicolon | kMarkHash | kMarkSlashes;

bool is_quote(int c) { return c == kDoubleQuote || c == kSingleQuote; }

// Red 255, green 0, blue 0 in RGB565: the colour of the lines a reader refuses.
constexpr int kRefusedColour = 0xF800;

// The caller's line buffer, filled up to the 511-unit limit of engine strings. Units kept beyond
// it are counted, not stored, so that a reader of whole lines knows the line did not fit. A sink
// that squeezes blanks keeps none before the first unit, one for a run between units and none
// after the last, so that blanks around fields do not count: a blank waits for the unit after it.
template <typename Unit>
struct LineSink
{
    Unit* line;
    int size = 0;   // units stored
    int length = 0; // units kept, stored or only counted
    bool squeeze = false;
    bool waiting = false; // a squeezed blank waits for the next unit
    int separated = -1;   // the length at which the last blank that waited was kept
    bool zero = false;    // a unit 0 came, which the filters drop

    explicit LineSink(Unit* buffer) : line(buffer) { line[0] = 0; }
    bool overflows() const { return length > kMaxUnits; }
    void store(int c)
    {
        if (size < kMaxUnits) {
            line[size++] = static_cast<Unit>(c);
            line[size] = 0;
        }
        length++;
    }
    void append(int c)
    {
        if (waiting && length > 0) {
            store(kSpace);
            separated = length;
        }
        waiting = false;
        store(c);
    }
    // A blank outside quotes: kept as it comes, or left waiting when blanks are squeezed.
    void appendblank()
    {
        if (squeeze)
            waiting = true;
        else
            append(kSpace);
    }
    // The last unit goes; a blank kept only to separate it from the unit before waits again.
    void removelast()
    {
        if (length == 0)
            return;
        if (length-- == size)
            line[--size] = 0;
        if (length > 0 && length == separated) {
            removelast();
            waiting = true;
        }
    }
    void clear()
    {
        size = 0;
        length = 0;
        line[0] = 0;
    }
};

// Raw filter: line ends and tabs are normalised, nothing else is interpreted.
template <typename Unit>
struct RawFilter
{
    LineSink<Unit> sink;

    explicit RawFilter(Unit* line) : sink(line) {}
    void put(int c)
    {
        sink.zero = sink.zero || c == 0;
        if (c == kReturn || c == 0)
            return;
        sink.append(c == kTab ? kSpace : c);
    }
};

// Interpreting filter: follows quotes and drops comments; its state lasts for one call.
template <typename Unit>
struct CommentFilter
{
    LineSink<Unit> sink;
    unsigned markers;
    int quote = 0; // 0, or the quote character that opened the current part
    bool dropping = false;
    int previous = 0; // the previous unit as it stood after the changes below

    // A filter that squeezes blanks squeezes those outside quotes (see LineSink).
    CommentFilter(Unit* line, unsigned known, bool squeeze = false) : sink(line), markers(known)
    {
        sink.squeeze = squeeze;
    }

    void followquotes(int c)
    {
        if (quote == 0 && is_quote(c))
            quote = c;
        else if (quote != 0 && c == quote)
            quote = 0;
    }
    bool startscomment(int c) const
    {
        if (c == kSemicolon)
            return markers & kMarkSemicolon;
        if (c == kHash)
            return markers & kMarkHash;
        return (markers & kMarkSlashes) && previous == kSlash && (c == kSlash || c == kAsterisk);
    }
    // Returns the unit as it goes on: a slash that closes a block comment counts as 0.
    int followcomments(int c)
    {
        if (quote != 0)
            return c;
        if (dropping && (markers & kMarkSlashes) && c == kSlash && previous == kAsterisk) {
            dropping = false;
            return 0;
        }
        if (!dropping && startscomment(c)) {
            dropping = true;
            if (c == kSlash || c == kAsterisk)
                sink.removelast(); // the first slash of the marker was already appended
        }
        return c;
    }
    void put(int c)
    {
        sink.zero = sink.zero || c == 0;
        followquotes(c);
        c = followcomments(c);
        if (c == kReturn)
            dropping = true;
        if (c == kTab)
            c = kSpace;
        if (!dropping && c == kSpace && quote == 0)
            sink.appendblank();
        else if (!dropping && c != 0)
            sink.append(c);
        previous = c;
    }
};

// Unit sources of the file and memory readers. start() prepares reading at a step position,
// next() fetches one unit; only the file sources can fail (a short read at the end of the file
// counts as a failure).
struct FileBytes
{
    static constexpr int step = 1;
    int handle;
    void start(int position) { zt_file_seek(handle, position, 0); }
    bool next(int* c)
    {
        unsigned int byte = 0;
        int got = zt_file_readuint8(handle, &byte);
        *c = static_cast<int>(byte);
        return got == 1 && zt_file_error == 0;
    }
};

struct FileUnits
{
    static constexpr int step = 2;
    int handle;
    void start(int position) { zt_file_seek(handle, position, 0); }
    bool next(int* c)
    {
        unsigned int unit = 0;
        int got = zt_file_readuint16(handle, &unit);
        *c = static_cast<int>(unit);
        return got == 2 && zt_file_error == 0;
    }
};

struct MemoryBytes
{
    static constexpr int step = 1;
    const unsigned char* block;
    const unsigned char* cursor = nullptr;
    void start(int position) { cursor = block + position; }
    bool next(int* c)
    {
        *c = *cursor++;
        return true;
    }
};

// Positions of this source count whole 16-bit units; the units are little-endian.
struct MemoryUnits
{
    static constexpr int step = 1;
    const unsigned char* block;
    const unsigned char* cursor = nullptr;
    void start(int unit) { cursor = block + 2 * static_cast<long>(unit); }
    bool next(int* c)
    {
        *c = cursor[0] | cursor[1] << 8;
        cursor += 2;
        return true;
    }
};

// The common loop of the file and memory readers over positions counted in steps of the source.
// One call consumes at most 511 units, or with whole the physical line, which a carriage return
// ends too (with the line feed after it, if any), so that LF, CR LF and CR alone end lines alike.
// Returns the position reached (past the failed unit after a failed read) and sets *result to 0,
// or to -1 with the line emptied when a read failed.
template <typename Source, typename Filter>
int read_units(Source& source, Filter& filter, int position, int end, bool whole, int* result)
{
    source.start(position);
    unsigned reached = static_cast<unsigned>(position);
    for (int consumed = 0; whole || consumed < kMaxUnits; consumed++) {
        int c = 0;
        bool ok = source.next(&c);
        reached += Source::step;
        if (!ok) {
            filter.sink.clear();
            *result = -1;
            return static_cast<int>(reached);
        }
        if (c == kLineFeed)
            break;
        if (whole && c == kReturn) {
            if (reached < static_cast<unsigned>(end) && source.next(&c) && c == kLineFeed)
                reached += Source::step;
            break;
        }
        filter.put(c);
        if (reached >= static_cast<unsigned>(end))
            break;
    }
    *result = 0;
    return static_cast<int>(reached);
}

// With whole, a line that holds a unit 0 answers ZT_VEK_LINEHOLDSNUL and one of which the filter
// keeps more than 511 units ZT_VEK_LINETOOLONG, the line emptied.
template <typename Source, typename Filter>
int read_line(Source source, Filter filter, int end, int* position, bool whole = false)
{
    if (*position < 0 || *position >= end)
        return -1;
    int result = 0;
    *position = read_units(source, filter, *position, end, whole, &result);
    if (result == 0 && whole && (filter.sink.zero || filter.sink.overflows())) {
        result = filter.sink.zero ? ZT_VEK_LINEHOLDSNUL : ZT_VEK_LINETOOLONG;
        filter.sink.clear();
    }
    return result;
}

// The 16-bit memory forms work in unit indices: position and end are halved, and the position
// goes back doubled, so an odd position loses its lowest bit.
template <typename Filter>
int read_memory_units(const unsigned short* block, Filter filter, int end, int* position)
{
    int unit = *position >> 1;
    int result = read_line(MemoryUnits{reinterpret_cast<const unsigned char*>(block)}, filter, end >> 1, &unit);
    if (result == 0)
        *position = static_cast<int>(2u * static_cast<unsigned>(unit));
    return result;
}

// Cuts one field out of a statement line. The cutter walks the line once: it skips the fields
// before the wanted one, then copies that field.
template <typename Unit>
class FieldCutter
{
public:
    FieldCutter(const Unit* text, bool hashcomments) : line(text), hash(hashcomments) {}

    int cut(Unit* out, int field)
    {
        out[0] = 0;
        if (line[0] == 0)
            return -1;
        for (int k = 0; k < field; k++)
            if (lead(k) < 0 || !skip(k))
                return -1;
        int code = lead(field);
        return code < 0 ? -1 : copy(out, field, code);
    }

    // The most units a copy wrote before their terminator, whatever cut answered.
    int copied() const { return written; }

    // The codes that cut gives for fields 0, 1, 2 ... in turn, at most max of them and up to
    // the first -1; answers how many were stored. Each field is copied from a copy of the
    // cutter, which then passes over it: the line is walked once.
    int codes(int* out, int max)
    {
        if (line[0] == 0)
            return 0;
        Unit scratch[kMaxUnits + 1];
        for (int k = 0; k < max; k++) {
            const int code = lead(k);
            if (code < 0)
                return k;
            FieldCutter field = *this;
            out[k] = field.copy(scratch, k, code);
            if (out[k] < 0)
                return k;
            if (!skip(k))
                return k + 1;
        }
        return max;
    }

private:
    const Unit* line;
    bool hash;     // "#" starts a comment (8-bit lines only)
    int at = 0;    // index of the unit under examination
    int quote = 0; // 0, or the quote character that opened the current part
    bool bracketcall = false;
    int written = 0;

    bool commentstart() const
    {
        int c = line[at];
        if (c == kSemicolon)
            return true;
        if (c == kHash)
            return hash;
        return c == kSlash && (line[at + 1] == kSlash || line[at + 1] == kAsterisk);
    }
    bool doubledquote() const { return line[at] == quote && line[at + 1] == quote; }

    // Passes over the separators before field k and an opening quote. Returns the separator
    // found (0, 32 or 44), or -1 when the line ends or a comment comes first.
    int lead(int k)
    {
        int separator = 0;
        for (;; at++) {
            int c = line[at];
            if (c == 0 || commentstart())
                return -1;
            if (c == kSpace || (k == 1 && c == kOpenBracket))
                separator = separator ? separator : kSpace;
            else if (c == kComma)
                separator = kComma;
            else
                break;
        }
        if (is_quote(line[at]))
            quote = line[at++];
        return k == 0 && separator == kComma ? -1 : separator;
    }

    // Passes over the body of field k up to its end. False when the line ends or a comment
    // starts first. A closing quote ends the field just after it, so text glued to it starts
    // the next field (with no separator) where copying would have kept it.
    bool skip(int k)
    {
        for (;; at++) {
            int c = line[at];
            if (c == 0)
                return false;
            if (quote != 0) {
                if (doubledquote())
                    at++;
                else if (c == quote) {
                    quote = 0;
                    at++;
                    return true;
                }
                continue;
            }
            if (is_quote(c))
                quote = c;
            else if (c == kComma || (k == 0 && c == kSpace))
                return true;
            else if (k == 0 && c == kOpenBracket)
                return bracketcall = true;
            else if (commentstart())
                return false;
        }
    }

    int copy(Unit* out, int field, int code)
    {
        int size = 0;
        for (;; at++) {
            int c = line[at];
            if (c == 0)
                return finish(out, size, field, code);
            if (quote != 0) {
                if (doubledquote())
                    at++;
                else if (c == quote) {
                    quote = 0;
                    code |= kQuoted;
                    continue;
                }
            } else if (is_quote(c)) {
                quote = c;
                code |= kQuoted;
                continue;
            } else if (c == kSpace) {
                if (field == 0)
                    return size > 0 ? code : -1;
                continue;
            } else if (c == kComma || (field == 0 && c == kOpenBracket) || commentstart())
                return code;
            out[size++] = static_cast<Unit>(c);
            out[size] = 0;
            written = size > written ? size : written;
        }
    }

    // The line ended inside field: a bracketed call loses the closing bracket of its last field.
    int finish(Unit* out, int size, int field, int code)
    {
        if (bracketcall && field >= 1) {
            if (size == 0)
                return -1;
            if (out[size - 1] != kCloseBracket) {
                out[0] = 0;
                return -1;
            }
            out[--size] = 0;
            if (size == 0) {
                int separator = code & ~kQuoted;
                bool quoted = (code & kQuoted) != 0;
                return quoted && (separator == kSpace || separator == kComma) ? code : -1;
            }
        }
        return quote != 0 ? -1 : code;
    }
};

} // namespace

int zt_vek_readrawline(int handle, int end, char* line, int* position)
{
    return read_line(FileBytes{handle}, RawFilter<char>(line), end, position);
}

int zt_vek_unicodereadrawline(int handle, int end, unsigned short* line, int* position)
{
    return read_line(FileUnits{handle}, RawFilter<unsigned short>(line), end, position);
}

int zt_vek_readvirtualrawline(const char* block, int end, char* line, int* position)
{
    MemoryBytes source{reinterpret_cast<const unsigned char*>(block)};
    return read_line(source, RawFilter<char>(line), end, position);
}

int zt_vek_unicodereadvirtualrawline(const unsigned short* block, int end, unsigned short* line, int* position)
{
    return read_memory_units(block, RawFilter<unsigned short>(line), end, position);
}

int zt_vek_readline(int handle, int end, char* line, int* position)
{
    return read_line(FileBytes{handle}, CommentFilter<char>(line, kMarkAll), end, position);
}

int zt_vek_readwholeline(int handle, int end, char* line, int* position)
{
    return read_line(FileBytes{handle}, CommentFilter<char>(line, kMarkAll, true), end, position, true);
}

int zt_vek_keepline(const char* text, int size, char* line)
{
    line[0] = 0;
    int position = 0;
    MemoryBytes source{reinterpret_cast<const unsigned char*>(text)};
    return size <= 0 ? 0 : read_line(source, CommentFilter<char>(line, kMarkAll, true), size, &position, true);
}

void zt_vek_reportline(const char* what, int number, const char* path)
{
    const std::string message = std::string(what) + ", line " + std::to_string(number) + " of " + path;
    zt_winbox_printcolorconsol(message.c_str(), kRefusedColour);
}

bool zt_vek_refuseline(int result, int number, const char* path)
{
    if (result == ZT_VEK_LINETOOLONG)
        zt_vek_reportline(ZT_VEK_LINETOOLONGTEXT, number, path);
    else if (result == ZT_VEK_LINEHOLDSNUL)
        zt_vek_reportline(ZT_VEK_LINEHOLDSNULTEXT, number, path);
    return result == ZT_VEK_LINETOOLONG || result == ZT_VEK_LINEHOLDSNUL;
}

int zt_vek_unicodereadline(int handle, int end, unsigned short* line, int* position)
{
    CommentFilter<unsigned short> filter(line, kMarkSemicolon | kMarkSlashes);
    return read_line(FileUnits{handle}, filter, end, position);
}

int zt_vek_unicodereadwholeline(int handle, int end, unsigned short* line, int* position)
{
    CommentFilter<unsigned short> filter(line, kMarkSemicolon | kMarkSlashes, true);
    return read_line(FileUnits{handle}, filter, end, position, true);
}

int zt_vek_readvirtualline(const char* block, int end, char* line, int* position)
{
    MemoryBytes source{reinterpret_cast<const unsigned char*>(block)};
    return read_line(source, CommentFilter<char>(line, kMarkSemicolon), end, position);
}

int zt_vek_unicodereadvirtualline(const unsigned short* block, int end, unsigned short* line, int* position)
{
    return read_memory_units(block, CommentFilter<unsigned short>(line, kMarkSemicolon), end, position);
}

int zt_vek_readwbtexteditorline(zt_ttexteditor* document, char* line, int* index)
{
    line[0] = 0;
    if (*index >= zt_winbox_texteditorgetnbline(document))
        return -1;
    char* text = nullptr;
    int colour = 0;
    int picture = 0;
    zt_winbox_texteditorgetline(document, &text, &colour, &picture, *index);
    *index += 1;
    CommentFilter<char> filter(line, kMarkAll);
    for (int k = 0; text && k < kMaxUnits && text[k] != 0; k++)
        filter.put(text[k]);
    return 0;
}

int zt_vek_getfield(char* out, const char* line, int field) { return FieldCutter<char>(line, true).cut(out, field); }

int zt_vek_getfieldsize(const char* line, int field)
{
    std::vector<char> out(std::strlen(line) + 1);
    FieldCutter<char> cutter(line, true);
    cutter.cut(out.data(), field);
    return cutter.copied();
}

int zt_vek_getfieldcodes(const char* line, int* codes, int max)
{
    return FieldCutter<char>(line, true).codes(codes, max);
}

int zt_vek_unicodegetfield(unsigned short* out, const unsigned short* line, int field)
{
    return FieldCutter<unsigned short>(line, false).cut(out, field);
}
