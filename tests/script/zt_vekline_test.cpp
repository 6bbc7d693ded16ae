#include "engine/files/zt_vekline.hpp"

#include "engine/files/zt_file.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "tests/support/zt_testenv.hpp"

#include <cstring>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// ---------------------------------------------------------------------------------------------
// Field splitter

struct FieldResult
{
    int code;
    std::string text;
};

struct FieldRow
{
    const char* line;
    FieldResult fields[4]; // fields 0 to 3
    bool hash = false;     // holds "#", which only the 8-bit splitter reads as a comment
};

const std::string k511(511, 'x');
const std::string k507(507, 'q');
const std::string k508(508, 'z');
const std::string kLong = "a \"" + k507 + "\"";  // 511 characters in all
const std::string kCallLong = "f(" + k508 + ")"; // 511 characters in all

const std::vector<FieldRow>& field_rows()
{
    static const std::vector<FieldRow> rows = {
        // Separators: field 1 after spaces or an opening bracket, later fields after commas.
        {"print a, b", {{0, "print"}, {32, "a"}, {44, "b"}, {-1, ""}}},
        {"print(a, b)", {{0, "print"}, {32, "a"}, {44, "b"}, {-1, ""}}},
        {"  set  x ,y", {{32, "set"}, {32, "x"}, {44, "y"}, {-1, ""}}},
        {"a,,b", {{0, "a"}, {44, "b"}, {-1, ""}, {-1, ""}}},
        {"a,b c", {{0, "a"}, {44, "bc"}, {-1, ""}, {-1, ""}}},
        {"x a b,c d", {{0, "x"}, {32, "ab"}, {44, "cd"}, {-1, ""}}},
        {"a   ,  b", {{0, "a"}, {44, "b"}, {-1, ""}, {-1, ""}}},
        {"a b c d", {{0, "a"}, {32, "bcd"}, {-1, ""}, {-1, ""}}},
        {",x", {{-1, ""}, {-1, ""}, {-1, ""}, {-1, ""}}},
        {" ,x", {{-1, ""}, {-1, ""}, {-1, ""}, {-1, ""}}},
        {"", {{-1, ""}, {-1, ""}, {-1, ""}, {-1, ""}}},
        {"   ", {{-1, ""}, {-1, ""}, {-1, ""}, {-1, ""}}},
        {"a  ", {{0, "a"}, {-1, ""}, {-1, ""}, {-1, ""}}},
        {"a ,", {{0, "a"}, {-1, ""}, {-1, ""}, {-1, ""}}},
        // Quotes: 128 added, doubled quotes, the other kind copied, text glued to quotes.
        {"a \"b c\", d", {{0, "a"}, {160, "b c"}, {44, "d"}, {-1, ""}}},
        {"name(\"value\",\"control\")", {{0, "name"}, {160, "value"}, {172, "control"}, {-1, ""}}},
        {"a 'it''s', \"q\"\"q\"", {{0, "a"}, {160, "it's"}, {172, "q\"q"}, {-1, ""}}},
        {"a \"it's\", 'say \"hi\"'", {{0, "a"}, {160, "it's"}, {172, "say \"hi\""}, {-1, ""}}},
        {"a \"x,y;z//w\"", {{0, "a"}, {160, "x,y;z//w"}, {-1, ""}, {-1, ""}}},
        {"a b\"c d\"e", {{0, "a"}, {160, "bc de"}, {0, "e"}, {-1, ""}}},
        {"\"a b\" c", {{128, "a b"}, {32, "c"}, {-1, ""}, {-1, ""}}},
        {"\"\" x", {{-1, ""}, {32, "x"}, {-1, ""}, {-1, ""}}},
        {"\"\"", {{128, ""}, {-1, ""}, {-1, ""}, {-1, ""}}},
        {"a \"b", {{0, "a"}, {-1, "b"}, {-1, ""}, {-1, ""}}},
        {"a 'b\"", {{0, "a"}, {-1, "b\""}, {-1, ""}, {-1, ""}}},
        {"a \"b\" \"c\"", {{0, "a"}, {160, "bc"}, {160, "c"}, {-1, ""}}},
        // Text glued to a closing quote belongs to the field when it is copied; skipping ends the
        // field at the closing quote, so that text is also the next field, with no separator.
        {"a \"b\"c, d", {{0, "a"}, {160, "bc"}, {0, "c"}, {44, "d"}}},
        {"title(\"hello, \"world\"\",\"string\")",
         {{0, "title"}, {160, "hello, world"}, {128, "world"}, {172, "string"}}},
        {"q(\"v\") ; c", {{0, "q"}, {160, "v)"}, {0, ")"}, {-1, ""}}},
        // Comments end the line outside quotes; a lone slash is text.
        {"a ; comment", {{0, "a"}, {-1, ""}, {-1, ""}, {-1, ""}}},
        {"a b;c", {{0, "a"}, {32, "b"}, {-1, ""}, {-1, ""}}},
        {"a b//c", {{0, "a"}, {32, "b"}, {-1, ""}, {-1, ""}}},
        {"a b/*c*/, d", {{0, "a"}, {32, "b"}, {-1, ""}, {-1, ""}}},
        {"a/b", {{0, "a/b"}, {-1, ""}, {-1, ""}, {-1, ""}}},
        {"a b/", {{0, "a"}, {32, "b/"}, {-1, ""}, {-1, ""}}},
        {"a;b", {{0, "a"}, {-1, ""}, {-1, ""}, {-1, ""}}},
        {";a", {{-1, ""}, {-1, ""}, {-1, ""}, {-1, ""}}},
        {"a # c", {{0, "a"}, {-1, ""}, {-1, ""}, {-1, ""}}, true},
        {"a b#c", {{0, "a"}, {32, "b"}, {-1, ""}, {-1, ""}}, true},
        // Bracketed calls: the closing bracket of the last field goes, an unclosed call fails.
        {"print()", {{0, "print"}, {-1, ""}, {-1, ""}, {-1, ""}}},
        {"print(\"\")", {{0, "print"}, {160, ""}, {-1, ""}, {-1, ""}}},
        {"print(a, \"\")", {{0, "print"}, {32, "a"}, {172, ""}, {-1, ""}}},
        {"f(a,b", {{0, "f"}, {32, "a"}, {-1, ""}, {-1, ""}}},
        {"f(a, b);x", {{0, "f"}, {32, "a"}, {44, "b)"}, {-1, ""}}},
        {"f(a, b) ", {{0, "f"}, {32, "a"}, {44, "b"}, {-1, ""}}},
        {"f(g(x))", {{0, "f"}, {32, "g(x)"}, {-1, ""}, {-1, ""}}},
        {"f(a, (b))", {{0, "f"}, {32, "a"}, {44, "(b)"}, {-1, ""}}},
        {"print (a)", {{0, "print"}, {32, "a)"}, {-1, ""}, {-1, ""}}},
        {"(a)", {{0, ""}, {32, "a"}, {-1, ""}, {-1, ""}}},
        {"f(\"(\", b)", {{0, "f"}, {160, "("}, {44, "b"}, {-1, ""}}},
        {"f(\"a)\"", {{0, "f"}, {160, "a"}, {-1, ""}, {-1, ""}}},
        {"f(\"a\")", {{0, "f"}, {160, "a"}, {-1, ""}, {-1, ""}}},
        {"\"f(\" a, b", {{128, "f("}, {32, "a"}, {44, "b"}, {-1, ""}}},
        {"f((a)", {{0, "f"}, {32, "a"}, {-1, ""}, {-1, ""}}},
        {"f a(b)", {{0, "f"}, {32, "a(b)"}, {-1, ""}, {-1, ""}}},
        // Units that are neither separators nor comments are text, control characters included.
        {"\x01\x7f\xe9 \t\xff", {{0, "\x01\x7f\xe9"}, {32, "\t\xff"}, {-1, ""}, {-1, ""}}},
        // Lengths at the 511-character limit of engine strings.
        {k511.c_str(), {{0, k511.c_str()}, {-1, ""}, {-1, ""}, {-1, ""}}},
        {kLong.c_str(), {{0, "a"}, {160, k507.c_str()}, {-1, ""}, {-1, ""}}},
        {kCallLong.c_str(), {{0, "f"}, {32, k508.c_str()}, {-1, ""}, {-1, ""}}},
    };
    return rows;
}

std::u16string widen(const std::string& text)
{
    std::u16string wide;
    for (unsigned char c : text)
        wide.push_back(c);
    return wide;
}

std::string narrow(const unsigned short* units)
{
    std::string text;
    for (; *units; units++)
        text.push_back(static_cast<char>(*units & 0xFF));
    return text;
}

// Output buffers are exactly the line's length plus the terminator, so that a write past what
// the splitter may use shows under the address sanitizer.
int cut8(const std::string& line, int field, std::string* text)
{
    std::vector<char> out(line.size() + 1, '@');
    int code = zt_vek_getfield(out.data(), line.c_str(), field);
    *text = out.data();
    return code;
}

int cut16(const std::string& line, int field, std::string* text)
{
    std::u16string wide = widen(line);
    std::vector<unsigned short> out(wide.size() + 1, '@');
    int code = zt_vek_unicodegetfield(out.data(), reinterpret_cast<const unsigned short*>(wide.c_str()), field);
    *text = narrow(out.data());
    return code;
}

TEST(VeklineGetField, EightBitTable)
{
    for (const FieldRow& row : field_rows())
        for (int field = 0; field < 4; field++) {
            std::string text;
            int code = cut8(row.line, field, &text);
            EXPECT_EQ(code, row.fields[field].code) << "line «" << row.line << "» field " << field;
            EXPECT_EQ(text, row.fields[field].text) << "line «" << row.line << "» field " << field;
        }
}

// The one-walk form gives every field's code as its own cut does, up to the first -1, and
// stops at its limit.
TEST(VeklineGetField, CodesOfAllFieldsAgreeWithEachCut)
{
    for (const FieldRow& row : field_rows()) {
        int codes[8];
        const int count = zt_vek_getfieldcodes(row.line, codes, 8);
        std::string text;
        int expected = 0;
        while (expected < 8 && cut8(row.line, expected, &text) >= 0)
            expected++;
        ASSERT_EQ(count, expected) << "line «" << row.line << "»";
        for (int field = 0; field < count; field++)
            EXPECT_EQ(codes[field], cut8(row.line, field, &text)) << "line «" << row.line << "» field " << field;
    }
    int codes[2];
    EXPECT_EQ(zt_vek_getfieldcodes("a b,c,d", codes, 2), 2);
    EXPECT_EQ(codes[1], 32);
}

TEST(VeklineGetField, SixteenBitFormAgreesExceptForHash)
{
    for (const FieldRow& row : field_rows()) {
        if (row.hash)
            continue;
        for (int field = 0; field < 4; field++) {
            std::string text;
            int code = cut16(row.line, field, &text);
            EXPECT_EQ(code, row.fields[field].code) << "line «" << row.line << "» field " << field;
            EXPECT_EQ(text, row.fields[field].text) << "line «" << row.line << "» field " << field;
        }
    }
}

TEST(VeklineGetField, HashIsTextInSixteenBitLines)
{
    std::string text;
    EXPECT_EQ(cut16("a # c", 1, &text), 32);
    EXPECT_EQ(text, "#c");
    EXPECT_EQ(cut16("#a b", 0, &text), 0);
    EXPECT_EQ(text, "#a");
    EXPECT_EQ(cut8("#a b", 0, &text), -1);
}

TEST(VeklineGetField, SixteenBitUnitsAboveByteRangeAreCopiedWhole)
{
    const unsigned short line[] = {0x20AC, ' ', '"', 0x4E2D, ',', 0x0122, '"', ',', 0x012C, 0};
    unsigned short out[16];
    EXPECT_EQ(zt_vek_unicodegetfield(out, line, 0), 0);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(out)), u"\u20AC");
    EXPECT_EQ(zt_vek_unicodegetfield(out, line, 1), 160);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(out)), u"\u4E2D,\u0122");
    // 0x012C has 44 as its low byte but is no comma.
    EXPECT_EQ(zt_vek_unicodegetfield(out, line, 2), 44);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(out)), u"\u012C");
}

TEST(VeklineGetField, NegativeIndexCopiesFromTheStartAsALaterField)
{
    std::string text;
    EXPECT_EQ(cut8("ab cd, e", -1, &text), 0);
    EXPECT_EQ(text, "abcd");
    EXPECT_EQ(cut8("f(a)", -1, &text), 0);
    EXPECT_EQ(text, "f(a)");
}

// ---------------------------------------------------------------------------------------------
// File and memory line readers

enum Form
{
    kRawFile,
    kRawUnicodeFile,
    kRawVirtual,
    kRawUnicodeVirtual,
    kFile,
    kUnicodeFile,
    kVirtual,
    kUnicodeVirtual
};
const Form kForms[] = {kRawFile, kRawUnicodeFile, kRawVirtual, kRawUnicodeVirtual,
                       kFile,    kUnicodeFile,    kVirtual,    kUnicodeVirtual};
const char* const kFormNames[] = {
    "readrawline", "unicodereadrawline", "readvirtualrawline", "unicodereadvirtualrawline",
    "readline",    "unicodereadline",    "readvirtualline",    "unicodereadvirtualline"};

bool is_wide(Form form)
{
    return form == kRawUnicodeFile || form == kRawUnicodeVirtual || form == kUnicodeFile || form == kUnicodeVirtual;
}

bool is_file(Form form) { return form == kRawFile || form == kRawUnicodeFile || form == kFile || form == kUnicodeFile; }

// Little-endian 16-bit encoding of units.
std::string encode16(const std::u16string& units)
{
    std::string bytes;
    for (char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

class VeklineReader : public ZtEngineTest
{
protected:
    void TearDown() override
    {
        close();
        ZtEngineTest::TearDown();
    }

    // Makes text (widened for the 16-bit forms) the file or memory block that form reads.
    // Returns the end: the size in bytes.
    int load(Form form, const std::string& text)
    {
        return loadbytes(form, is_wide(form) ? encode16(widen(text)) : text);
    }

    int loadbytes(Form form, const std::string& bytes)
    {
        close();
        mForm = form;
        mBlock.assign(bytes.begin(), bytes.end());
        mBlock.resize(bytes.size() + 2); // the memory forms never read here
        if (is_file(form)) {
            mFolder.write("lines.txt", bytes);
            zt_file_open("lines.txt", &mHandle, 1);
        }
        return static_cast<int>(bytes.size());
    }

    // One reader call; the line is narrowed to the low byte of each unit for the 16-bit forms.
    int next(int end, std::string* line, int* position)
    {
        std::fill(std::begin(mLine8), std::end(mLine8), '@');
        std::fill(std::begin(mLine16), std::end(mLine16), u'@');
        int result = call(end, position);
        *line = is_wide(mForm) ? narrow(mLine16) : std::string(mLine8);
        return result;
    }

    // Every line of text from position start until the reader reports the end; "<-1>" closes
    // the list when the end came with an emptied line.
    std::vector<std::string> readall(Form form, const std::string& text, int start = 0)
    {
        int end = load(form, text);
        std::vector<std::string> lines;
        int position = start;
        std::string line;
        for (int guard = 0; guard < 1000; guard++) {
            if (next(end, &line, &position) < 0) {
                EXPECT_EQ(line, "") << kFormNames[form];
                return lines;
            }
            lines.push_back(line);
        }
        ADD_FAILURE() << "reader never ended";
        return lines;
    }

    const unsigned short* block16() const { return reinterpret_cast<const unsigned short*>(mBlock.data()); }
    unsigned short* line16() { return mLine16; }
    int handle() const { return mHandle; }

private:
    int call(int end, int* position)
    {
        switch (mForm) {
        case kRawFile: return zt_vek_readrawline(mHandle, end, mLine8, position);
        case kRawUnicodeFile: return zt_vek_unicodereadrawline(mHandle, end, mLine16, position);
        case kRawVirtual: return zt_vek_readvirtualrawline(mBlock.data(), end, mLine8, position);
        case kRawUnicodeVirtual: return zt_vek_unicodereadvirtualrawline(block16(), end, mLine16, position);
        case kFile: return zt_vek_readline(mHandle, end, mLine8, position);
        case kUnicodeFile: return zt_vek_unicodereadline(mHandle, end, mLine16, position);
        case kVirtual: return zt_vek_readvirtualline(mBlock.data(), end, mLine8, position);
        case kUnicodeVirtual: return zt_vek_unicodereadvirtualline(block16(), end, mLine16, position);
        }
        return -2;
    }
    void close()
    {
        if (mHandle >= 0)
            zt_file_close(mHandle);
        mHandle = -1;
    }

    zt_testfolder mFolder;
    Form mForm = kRawFile;
    int mHandle = -1;
    std::vector<char> mBlock;
    char mLine8[512];
    unsigned short mLine16[512];
};

using Lines = std::vector<std::string>;

// Expected lines per form, in the order of kForms.
struct ReaderRow
{
    std::string text;
    Lines expected[8];
};

TEST_F(VeklineReader, LineEndsTabsAndCommentsPerForm)
{
    const Lines raw = {"ab", " c;x"};
    const Lines cooked = {"ab", " c"};
    const std::string a = "a ; x */ b";
    const ReaderRow rows[] = {
        {"ab\r\n\tc;x\n", {raw, raw, raw, raw, cooked, cooked, cooked, cooked}},
        {"\n", {{""}, {""}, {""}, {""}, {""}, {""}, {""}, {""}}},
        {"\n\nz",
         {{"", "", "z"},
          {"", "", "z"},
          {"", "", "z"},
          {"", "", "z"},
          {"", "", "z"},
          {"", "", "z"},
          {"", "", "z"},
          {"", "", "z"}}},
        {"", {{}, {}, {}, {}, {}, {}, {}, {}}},
        {"a\0b\n"s, {{"ab"}, {"ab"}, {"ab"}, {"ab"}, {"ab"}, {"ab"}, {"ab"}, {"ab"}}},
        {"ab\rcd\n", {{"abcd"}, {"abcd"}, {"abcd"}, {"abcd"}, {"ab"}, {"ab"}, {"ab"}, {"ab"}}},
        {"a /* b */ c",
         {{"a /* b */ c"},
          {"a /* b */ c"},
          {"a /* b */ c"},
          {"a /* b */ c"},
          {"a  c"},
          {"a  c"},
          {"a /* b */ c"},
          {"a /* b */ c"}}},
        {a, {{a}, {a}, {a}, {a}, {"a  b"}, {"a  b"}, {"a "}, {"a "}}},
        {"a // b", {{"a // b"}, {"a // b"}, {"a // b"}, {"a // b"}, {"a "}, {"a "}, {"a // b"}, {"a // b"}}},
        {"a # b", {{"a # b"}, {"a # b"}, {"a # b"}, {"a # b"}, {"a "}, {"a # b"}, {"a # b"}, {"a # b"}}},
        {"s = 'a;b' ; c",
         {{"s = 'a;b' ; c"},
          {"s = 'a;b' ; c"},
          {"s = 'a;b' ; c"},
          {"s = 'a;b' ; c"},
          {"s = 'a;b' "},
          {"s = 'a;b' "},
          {"s = 'a;b' "},
          {"s = 'a;b' "}}},
        {"\"x'//\" y",
         {{"\"x'//\" y"},
          {"\"x'//\" y"},
          {"\"x'//\" y"},
          {"\"x'//\" y"},
          {"\"x'//\" y"},
          {"\"x'//\" y"},
          {"\"x'//\" y"},
          {"\"x'//\" y"}}},
        // A carriage return drops the rest of the line unless "*/" ends the dropped stretch.
        {"a\r */b\n", {{"a */b"}, {"a */b"}, {"a */b"}, {"a */b"}, {"ab"}, {"ab"}, {"a"}, {"a"}}},
        // Comment state lasts for one call only.
        {"a /* b\nc */ d",
         {{"a /* b", "c */ d"},
          {"a /* b", "c */ d"},
          {"a /* b", "c */ d"},
          {"a /* b", "c */ d"},
          {"a ", "c */ d"},
          {"a ", "c */ d"},
          {"a /* b", "c */ d"},
          {"a /* b", "c */ d"}}},
        // The marker's first slash is removed; its asterisk cannot close it again.
        {"/*/x", {{"/*/x"}, {"/*/x"}, {"/*/x"}, {"/*/x"}, {"x"}, {"x"}, {"/*/x"}, {"/*/x"}}},
        {"\xe9\xff\n",
         {{"\xe9\xff"},
          {"\xe9\xff"},
          {"\xe9\xff"},
          {"\xe9\xff"},
          {"\xe9\xff"},
          {"\xe9\xff"},
          {"\xe9\xff"},
          {"\xe9\xff"}}},
    };
    for (const ReaderRow& row : rows)
        for (Form form : kForms)
            EXPECT_EQ(readall(form, row.text), row.expected[form]) << kFormNames[form] << " on «" << row.text << "»";
}

TEST_F(VeklineReader, LongLinesComeBackIn511UnitPieces)
{
    const std::string x511(511, 'x');
    const std::string y600(600, 'y');
    const std::string z510(510, 'z');
    for (Form form : kForms) {
        EXPECT_EQ(readall(form, x511 + "\nq\n"), Lines({x511, "", "q"})) << kFormNames[form];
        EXPECT_EQ(readall(form, y600), Lines({std::string(511, 'y'), std::string(89, 'y')})) << kFormNames[form];
        // Every unit consumed counts, the carriage return included.
        EXPECT_EQ(readall(form, z510 + "\r\n"), Lines({z510, ""})) << kFormNames[form];
        EXPECT_EQ(readall(form, "\t" + x511), Lines({" " + std::string(510, 'x'), "x"})) << kFormNames[form];
    }
}

TEST_F(VeklineReader, PositionsAdvanceByUnitSize)
{
    for (Form form : kForms) {
        int end = load(form, "ab\ncd");
        int width = is_wide(form) ? 2 : 1;
        int position = 0;
        std::string line;
        ASSERT_EQ(next(end, &line, &position), 0);
        EXPECT_EQ(position, 3 * width) << kFormNames[form];
        ASSERT_EQ(next(end, &line, &position), 0);
        EXPECT_EQ(line, "cd");
        EXPECT_EQ(position, 5 * width) << kFormNames[form];
        // Nothing left: the line is emptied and the position stays.
        EXPECT_EQ(next(end, &line, &position), -1);
        EXPECT_EQ(line, "");
        EXPECT_EQ(position, 5 * width);
        position = 50;
        EXPECT_EQ(next(end, &line, &position), -1);
        EXPECT_EQ(position, 50);
        position = -2;
        EXPECT_EQ(next(end, &line, &position), -1) << kFormNames[form];
        EXPECT_EQ(position, -2);
        // A shorter end cuts the text where it says.
        position = 0;
        ASSERT_EQ(next(2 * width, &line, &position), 0);
        EXPECT_EQ(line, "ab");
        EXPECT_EQ(position, 2 * width);
    }
}

TEST_F(VeklineReader, SixteenBitMemoryFormsWorkInWholeUnits)
{
    for (Form form : {kRawUnicodeVirtual, kUnicodeVirtual}) {
        int end = loadbytes(form, encode16(u"ab\ncd"));
        std::string line;
        int position = 3; // an odd position loses its lowest bit
        ASSERT_EQ(next(end, &line, &position), 0);
        EXPECT_EQ(line, "b");
        EXPECT_EQ(position, 6);
        // An odd end is halved too: 9 bytes hold 4 whole units.
        position = 6;
        ASSERT_EQ(next(9, &line, &position), 0);
        EXPECT_EQ(line, "c");
        EXPECT_EQ(position, 8);
        EXPECT_EQ(next(9, &line, &position), -1);
    }
}

TEST_F(VeklineReader, SixteenBitFileFormsSeekToAnOddByte)
{
    for (Form form : {kRawUnicodeFile, kUnicodeFile}) {
        // From byte 1 each unit pairs the high byte of one character with the low byte of the
        // next: 0x0A00 and 0x4200, no line feed among them.
        loadbytes(form, "\x41\x00\x0A\x00\x42\x00"s);
        std::string ignored;
        int position = 1;
        ASSERT_EQ(next(5, &ignored, &position), 0);
        EXPECT_EQ(position, 5) << kFormNames[form];
        EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(line16())), u"\u0A00\u4200");
    }
}

TEST_F(VeklineReader, SixteenBitUnitsKeepTheirHighByte)
{
    const std::u16string text = u"\uFEFF\u20AC; \u4E2D\r\n\u00E9";
    for (Form form : {kRawUnicodeFile, kRawUnicodeVirtual, kUnicodeFile, kUnicodeVirtual}) {
        int end = loadbytes(form, encode16(text));
        std::string ignored;
        int position = 2; // past the byte-order mark
        ASSERT_EQ(next(end, &ignored, &position), 0);
        std::u16string line(reinterpret_cast<char16_t*>(line16()));
        bool raw = form == kRawUnicodeFile || form == kRawUnicodeVirtual;
        EXPECT_EQ(line, raw ? u"\u20AC; \u4E2D" : u"\u20AC") << kFormNames[form];
        ASSERT_EQ(next(end, &ignored, &position), 0);
        EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(line16())), u"\u00E9");
    }
}

TEST_F(VeklineReader, FailedFileReadEmptiesTheLine)
{
    for (Form form : {kRawFile, kRawUnicodeFile, kFile, kUnicodeFile}) {
        int size = load(form, "ab");
        int width = is_wide(form) ? 2 : 1;
        std::string line;
        int position = 0;
        // An end past the file: the read after the last unit fails.
        EXPECT_EQ(next(size + 10, &line, &position), -1) << kFormNames[form];
        EXPECT_EQ(line, "");
        EXPECT_EQ(position, 3 * width);
        // A closed handle fails at the first unit.
        position = 0;
        zt_file_close(handle());
        EXPECT_EQ(next(size, &line, &position), -1);
        EXPECT_EQ(position, width);
    }
}

// ---------------------------------------------------------------------------------------------
// What a reader of whole lines keeps

// Comments go as the interpreting readers drop them; the blanks outside quotes are squeezed (none
// at either end, one for a run, one where a comment between two units was); what is left may
// hold 511 characters; a NUL byte refuses the line wherever it stands.
TEST(VeklineKeep, CommentsGoAndBlanksAroundFieldsAreSqueezed)
{
    using namespace std::string_literals;
    const struct
    {
        std::string text;
        int result;
        std::string kept;
    } kRows[] = {
        {"a /* b */ c", 0, "a c"},
        {"x ; y", 0, "x"},
        {"a//b", 0, "a"},
        {"u //v", 0, "u"},
        {"\"a \"//c", 0, "\"a \""},
        {"  p   q  ", 0, "p q"},
        {"\t\tz\t=\t1\t", 0, "z = 1"},
        {"'a  ;b'   \"# \" ;c", 0, "'a  ;b' \"# \""},
        {"", 0, ""},
        {std::string(600, ' ') + "k" + std::string(600, ' ') + "; " + std::string(600, 'c'), 0, "k"},
        {std::string(511, 'k'), 0, std::string(511, 'k')},
        {std::string(512, 'k'), ZT_VEK_LINETOOLONG, ""},
        {"\"" + std::string(510, ' ') + "\"", ZT_VEK_LINETOOLONG, ""},
        {"a\0b"s, ZT_VEK_LINEHOLDSNUL, ""},
        {"a ;\0"s, ZT_VEK_LINEHOLDSNUL, ""},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.text.substr(0, 20));
        char line[512] = "stale";
        EXPECT_EQ(zt_vek_keepline(row.text.data(), static_cast<int>(row.text.size()), line), row.result);
        EXPECT_EQ(std::string(line), row.kept);
    }
}

// The size of what a cut writes, also where it answers -1 (an open quote, a call without its
// closing bracket) and with the closing bracket of a call that it takes back after: a field
// longer than 511 shows before any engine text receives it.
TEST(VeklineKeep, FieldSizesCountWhatACutWrites)
{
    const std::string x(600, 'x');
    EXPECT_EQ(zt_vek_getfieldsize(("f(" + x + ")").c_str(), 1), 601);
    EXPECT_EQ(zt_vek_getfieldsize(("f(" + x).c_str(), 1), 600);
    EXPECT_EQ(zt_vek_getfieldsize(("a \"" + x).c_str(), 1), 600);
    EXPECT_EQ(zt_vek_getfieldsize(("a " + std::string(600, ' ') + "b").c_str(), 1), 1);
    EXPECT_EQ(zt_vek_getfieldsize(("a b ; " + x).c_str(), 1), 1);
    EXPECT_EQ(zt_vek_getfieldsize("a", 3), 0);
}

// ---------------------------------------------------------------------------------------------
// Text document reader

class VeklineDocument : public ZtEngineTest
{};

TEST_F(VeklineDocument, ReadsOneInterpretedLinePerDocumentLine)
{
    zt_ttexteditor* document = zt_winbox_texteditornew();
    for (const char* text : {"a /* b */ c", "x ; y", "p # q", "\tz", "u // v", "'a;b' \"#\" ;c"})
        zt_winbox_texteditorinsertline(document, text, 0, 0, -1);
    char line[512];
    int index = 0;
    for (const char* expected : {"a  c", "x ", "p ", " z", "u ", "'a;b' \"#\" "}) {
        ASSERT_EQ(zt_vek_readwbtexteditorline(document, line, &index), 0);
        EXPECT_STREQ(line, expected);
    }
    EXPECT_EQ(index, 6);
    EXPECT_EQ(zt_vek_readwbtexteditorline(document, line, &index), -1);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(index, 6);
    zt_winbox_texteditorfree(document);
}

TEST_F(VeklineDocument, CommentStateStartsAfreshPerLineAndLongLinesStayWhole)
{
    zt_ttexteditor* document = zt_winbox_texteditornew();
    const std::string full(511, 'k');
    zt_winbox_texteditorinsertline(document, "a /* b", 0, 0, -1);
    zt_winbox_texteditorinsertline(document, "c */ d", 0, 0, -1);
    zt_winbox_texteditorinsertline(document, full.c_str(), 0, 0, -1);
    char line[512];
    int index = 0;
    ASSERT_EQ(zt_vek_readwbtexteditorline(document, line, &index), 0);
    EXPECT_STREQ(line, "a ");
    ASSERT_EQ(zt_vek_readwbtexteditorline(document, line, &index), 0);
    EXPECT_STREQ(line, "c */ d");
    ASSERT_EQ(zt_vek_readwbtexteditorline(document, line, &index), 0);
    EXPECT_EQ(std::string(line), full);
    EXPECT_EQ(zt_vek_readwbtexteditorline(document, line, &index), -1);
    zt_winbox_texteditorfree(document);
}

TEST_F(VeklineDocument, MissingDocumentHasNoLines)
{
    char line[512] = "stale";
    int index = 0;
    EXPECT_EQ(zt_vek_readwbtexteditorline(nullptr, line, &index), -1);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(index, 0);
}

} // namespace
