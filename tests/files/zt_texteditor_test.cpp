/*
 * Checks the text documents: their lines with a colour and a picture index each, plain text
 * reading and writing, packing, the cipher, and the chunked ETXT file with its older layouts. The
 * fixture builds documents, turns them into plain vectors for comparison, and passes file bytes
 * through a temporary folder, so that a test can save, alter single bytes and load again. Many
 * tests compare the number of used memory blocks before and after, as a refused or freed document
 * must give everything back. The last tests cover pictures, with and without the module that
 * handles them.
 */
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/platform/wii/host/host_mem.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_testenv.hpp"
#include "tests/support/zt_unplugged.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
class TextEditorTest : public ZtEngineTest
{
protected:
    // The documents are freed before the engine is torn down, as they live in its heaps. The list
    // may hold nulls, because refused loads are kept like any other result.
    void TearDown() override
    {
        for (zt_ttexteditor* document : documents)
            zt_winbox_texteditorfree(document);
        ZtEngineTest::TearDown();
    }

    // The document is freed at the end of the test.
    zt_ttexteditor* keep(zt_ttexteditor* document)
    {
        documents.push_back(document);
        return document;
    }
    // Each line goes to the end (the last -1) with colour -1 and no picture.
    zt_ttexteditor* make(const std::vector<std::string>& lines)
    {
        zt_ttexteditor* document = keep(zt_winbox_texteditornew());
        for (const std::string& line : lines)
            zt_winbox_texteditorinsertline(document, line.c_str(), -1, -1, -1);
        return document;
    }
    // Reading the lines of a packed document unpacks it, so a test that looks at the pack level
    // has to do so before it calls this. For a null document the count is 0 and the list comes out
    // empty.
    std::vector<std::string> lines(zt_ttexteditor* document)
    {
        std::vector<std::string> result;
        for (int i = 0; i < zt_winbox_texteditorgetnbline(document); i++) {
            char* text = nullptr;
            zt_winbox_texteditorgetline(document, &text, nullptr, nullptr, i);
            result.push_back(text);
        }
        return result;
    }
    std::pair<int, int> attributes(zt_ttexteditor* document, int index)
    {
        int color = 0, bitmap = 0;
        zt_winbox_texteditorgetline(document, nullptr, &color, &bitmap, index);
        return {color, bitmap};
    }

    // Goes through the same file name each time, so the returned bytes are those of the latest
    // save.
    std::string save(zt_ttexteditor* document)
    {
        zt_winbox_texteditorsave(document, "doc.etx");
        return folder.read("doc.etx");
    }
    // The result is not kept here: the caller passes it to keep or frees it at once, which lets a
    // test count memory blocks around a load.
    zt_ttexteditor* load(const std::string& bytes)
    {
        folder.write("in.etx", bytes);
        return zt_winbox_texteditorload("in.etx");
    }

    zt_testfolder folder;
    std::vector<zt_ttexteditor*> documents;
};

// The two readers differ on tabs, zero bytes and long lines, hence two expected lists for the same
// bytes.
struct TextCase
{
    const char* what;
    std::string bytes;
    std::vector<std::string> file;   // lines read from a plain text file
    std::vector<std::string> buffer; // lines made from the same bytes in memory
};

// Reading a file puts two spaces in front of a tab, while a buffer keeps the tab as it is. A line
// feed at the very end opens one more, empty line, so x and y with two line feeds make three
// lines. The zero byte case gives its length, as a plain literal would end at the zero.
const TextCase kTextCases[] = {
    {"tab", "a\tb", {"a  \tb"}, {"a\tb"}},
    {"carriage returns dropped", "x\r\ny\r\n", {"x", "y", ""}, {"x", "y", ""}},
    {"carriage return inside a line", "a\rb", {"ab"}, {"ab"}},
    // A file's line with a zero refuses the file (below); a buffer ends at the zero.
    {"zero byte", std::string("ab\0cd\ne", 7), {}, {"ab"}},
    // A buffer's longer line is cut; a file's refuses the file (below).
    {"long line cut", std::string(600, 'q') + "\nz", {}, {std::string(511, 'q'), "z"}},
    {"empty", "", {}, {}},
};

TEST_F(TextEditorTest, PlainTextAndBufferReading)
{
    for (const TextCase& c : kTextCases) {
        folder.write("t.txt", c.bytes);
        zt_ttexteditor* fromfile = keep(zt_winbox_texteditorloadtxt("t.txt"));
        zt_ttexteditor* frombuffer =
            keep(zt_winbox_texteditorcreatefrombuffer(c.bytes.data(), static_cast<int>(c.bytes.size())));
        // In the refused cases the document is null, which reads as a list without lines and so
        // matches the empty expectation.
        EXPECT_EQ(lines(fromfile), c.file) << c.what;
        EXPECT_EQ(lines(frombuffer), c.buffer) << c.what;
        for (int i = 0; i < zt_winbox_texteditorgetnbline(fromfile); i++)
            EXPECT_EQ(attributes(fromfile, i), std::make_pair(-1, -1)) << c.what;
    }
    EXPECT_EQ(zt_winbox_texteditorgetnbline(keep(zt_winbox_texteditorloadtxt("absent.txt"))), 0);
    // A null buffer gives no lines even though the size passed with it says 4.
    EXPECT_EQ(zt_winbox_texteditorgetnbline(keep(zt_winbox_texteditorcreatefrombuffer(nullptr, 4))), 0);
}

// A plain text file is read a whole line a line: a line of 511 characters (tabs with their two
// spaces) fits a document's line, a longer one refuses the file, the console naming its line. A
// document holds its text as written, so its blanks count. A line that holds a NUL byte, which
// would end its text unseen, refuses the file too.
TEST_F(TextEditorTest, PlainTextFilesWithLongerLinesOrNulsAreRefused)
{
    constexpr const char* kTooLong = "Line too long (more than 511 characters)";
    constexpr const char* kNul = "Line holds a NUL character";
    const struct
    {
        std::string bytes;
        int refusedline; // 0: read
        const char* what = kTooLong;
    } kCases[] = {
        {"a\n" + std::string(511, 'x') + "\r\nb", 0}, {std::string(508, 'x') + "\t", 0},
        {"a\n" + std::string(512, 'x') + "\nb\n", 2}, {"a\r\nb\r\n" + std::string(509, 'x') + "\t", 3},
        {std::string(600, 'q') + "\nz", 1},           {"a\n" + std::string(600, ' ') + "\n", 2},
        {std::string("ab\0cd\ne", 7), 1, kNul},       {std::string("a\r\n\0", 4), 2, kNul},
        {std::string("a\n\nb\0", 6), 3, kNul},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.bytes.substr(0, 8));
        output().clear();
        folder.write("t.txt", c.bytes);
        zt_ttexteditor* document = keep(zt_winbox_texteditorloadtxt("t.txt"));
        const std::string said = std::string(c.what) + ", line " + std::to_string(c.refusedline) + " of t.txt";
        EXPECT_EQ(document == nullptr, c.refusedline > 0);
        EXPECT_EQ(output().printed(said), c.refusedline > 0);
    }
    const int blocks = zt_lowmem_getnbusedblock();
    // Two good lines come before the bad one, so memory is already in use when the file is
    // refused.
    folder.write("t.txt", "a\nb\n" + std::string(600, 'q'));
    EXPECT_EQ(zt_winbox_texteditorloadtxt("t.txt"), nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << "a refused file leaves nothing allocated";
}

TEST_F(TextEditorTest, TextOutput)
{
    zt_ttexteditor* document = make({"x", "y"});
    char* buffer = nullptr;
    int size = 0;
    zt_winbox_texteditorconverttobuffer(document, &buffer, &size);
    // The buffer ends each line with a line feed, the last one included, while the saved text file
    // puts line feeds only between lines.
    EXPECT_EQ(std::string(buffer, size), "x\ny\n");
    // The buffer belongs to the caller, who frees it.
    zt_mem_deallocdebug(buffer, "test", __LINE__);
    zt_winbox_texteditorsavetxt(document, "out.txt");
    EXPECT_EQ(folder.read("out.txt"), "x\ny");

    // Three lines read from x CR LF y CR LF: the empty last line adds nothing after its line feed.
    folder.write("in.txt", "x\r\ny\r\n");
    zt_winbox_texteditorsavetxt(keep(zt_winbox_texteditorloadtxt("in.txt")), "out.txt");
    EXPECT_EQ(folder.read("out.txt"), "x\ny\n");

    // The pointer still holds the address of the freed buffer, so the call has to set it to null
    // for an empty document and may not leave it alone.
    zt_winbox_texteditorconverttobuffer(make({}), &buffer, &size);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(TextEditorTest, LinesAndColours)
{
    zt_ttexteditor* document = make({});
    zt_winbox_texteditorinsertline(document, "b", 0x1234, 5, -1); // no picture 5: stored as -1
    // Position 0 puts the line in front, and position 2, equal to the count at that moment,
    // appends. Position 4 with three lines lies past the end and the line is dropped.
    zt_winbox_texteditorinsertline(document, "a", 7, -1, 0);
    zt_winbox_texteditorinsertline(document, "c", 8, -1, 2);
    zt_winbox_texteditorinsertline(document, "ignored", 0, -1, 4);
    zt_winbox_texteditorinsertline(document, std::string(600, 'w').c_str(), 0, -1, -1);
    EXPECT_EQ(lines(document), (std::vector<std::string>{"a", "b", "c", std::string(511, 'w')}));
    EXPECT_EQ(attributes(document, 0), std::make_pair(7, -1));
    EXPECT_EQ(attributes(document, 1), std::make_pair(0x1234, -1));

    // The outputs start with values that are not zero, so that clearing them can be seen. Index 4
    // is the first one past the four lines.
    char* text = reinterpret_cast<char*>(1);
    int color = 1, bitmap = 1;
    zt_winbox_texteditorgetline(document, &text, &color, &bitmap, 4);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(color, 0);
    EXPECT_EQ(bitmap, 0);

    // The document has no pictures, so the picture index 0 is stored as -1, as an insertion does
    // too.
    zt_winbox_texteditorsetline(document, "B", 9, 0, 1);
    EXPECT_EQ(lines(document)[1], "B");
    EXPECT_EQ(attributes(document, 1), std::make_pair(9, -1));
    EXPECT_EQ(zt_winbox_texteditorgetptrbitmap(document, 0), nullptr);
}

TEST_F(TextEditorTest, InsertDeleteAndCutBlocks)
{
    zt_ttexteditor* document = make({"0", "1", "2", "3", "4"});
    // The arguments are the first line and the number of lines: two lines from index 1.
    zt_winbox_texteditordeleteblock(document, 1, 2);
    EXPECT_EQ(lines(document), (std::vector<std::string>{"0", "3", "4"}));
    // The block is not shortened to what is there; one that reaches past the end deletes nothing.
    zt_winbox_texteditordeleteblock(document, 2, 5); // past the end: nothing
    zt_winbox_texteditordeleteline(document, 0);
    EXPECT_EQ(lines(document), (std::vector<std::string>{"3", "4"}));
    zt_winbox_texteditorinsertblock(document, 1, 2);
    EXPECT_EQ(lines(document), (std::vector<std::string>{"3", "", "", "4"}));
    // Lines inserted as a block start with colour 0 and picture 0, unlike the -1 and -1 that the
    // other tests give to new lines.
    EXPECT_EQ(attributes(document, 1), std::make_pair(0, 0));
    // The attributes are counted apart from the lines, and the two counts have to stay equal.
    EXPECT_EQ(document->nbattribute, 4);
    zt_winbox_texteditordeleteallline(document);
    EXPECT_EQ(zt_winbox_texteditorgetnbline(document), 0);
    EXPECT_EQ(document->line, nullptr);
}

TEST_F(TextEditorTest, NamesAndComparison)
{
    zt_ttexteditor* a = make({"Line", "two"});
    zt_ttexteditor* b = keep(zt_winbox_texteditorcopy(a));
    EXPECT_EQ(zt_winbox_texteditorcmp(a, b), 0);
    zt_winbox_texteditorsetname(a, "Doc");
    zt_winbox_texteditorsetname(b, "other");
    EXPECT_STREQ(zt_winbox_texteditorgetname(a), "Doc");
    // The comparison tells only equal (0) from different (-1) and gives no order. The name is part
    // of it, so two copies with the same lines differ once they are renamed.
    EXPECT_EQ(zt_winbox_texteditorcmp(a, b), -1);
    EXPECT_EQ(zt_winbox_texteditorcmpcase(a, b), -1);
    zt_winbox_texteditorsetname(b, "DOC");
    EXPECT_EQ(zt_winbox_texteditorcmp(a, b), -1);
    EXPECT_EQ(zt_winbox_texteditorcmpcase(a, b), 0);
    zt_winbox_texteditorsetline(b, "line", -1, -1, 0);
    EXPECT_EQ(zt_winbox_texteditorcmpcase(a, b), 0);
    // Ignoring case applies to the name and the text. A colour of 3 against -1 still makes the
    // documents differ.
    zt_winbox_texteditorsetline(b, "line", 3, -1, 0);
    EXPECT_EQ(zt_winbox_texteditorcmpcase(a, b), -1);
    EXPECT_EQ(zt_winbox_texteditorcmp(a, nullptr), -1);
}

TEST_F(TextEditorTest, PackingKeepsTheLines)
{
    zt_ttexteditor* document = make({"first line", "second", "first line"});
    // Writes into the unused rest of the first line's cell, behind its terminator. Packing clears
    // such leftovers, which the check on the bytes after the tenth character confirms.
    std::strcpy(static_cast<char*>(document->line) + 20, "stale tail");
    zt_winbox_texteditorcrunch(document, 3);
    EXPECT_EQ(document->pack, 3);
    EXPECT_LT(document->packtextsize, 3 * ZT_TEXTEDITOR_LINESIZE);
    // Reading the lines unpacks the document, so the level is back at 0 and the size at three full
    // cells.
    EXPECT_EQ(lines(document), (std::vector<std::string>{"first line", "second", "first line"}));
    EXPECT_EQ(document->pack, 0);
    EXPECT_EQ(document->packtextsize, 3 * ZT_TEXTEDITOR_LINESIZE);
    const char* cell = static_cast<const char*>(document->line);
    EXPECT_EQ(std::string(cell + 10, ZT_TEXTEDITOR_LINESIZE - 10), std::string(ZT_TEXTEDITOR_LINESIZE - 10, '\0'));
    EXPECT_EQ(attributes(document, 2), std::make_pair(-1, -1));

    zt_winbox_texteditorcrunch(document, 6); // not a byte method
    EXPECT_EQ(document->pack, 0);
    zt_ttexteditor* empty = make({});
    // A document without lines has nothing to pack and stays at level 0.
    zt_winbox_texteditorcrunch(empty, 3);
    EXPECT_EQ(empty->pack, 0);
}

TEST_F(TextEditorTest, CipherRoundTrip)
{
    const std::vector<std::string> text = {"Hello, World!", "tab\there \x01\xC8", ""};
    zt_ttexteditor* document = make(text);
    // The second password has bytes above 127, which are negative where char is signed, and the
    // last one has a single character that is used for the whole text.
    for (const char* password : {"key", "\xFF\x80\x7F", "a"}) {
        zt_winbox_texteditorencrypt(document, password);
        std::vector<std::string> hidden = lines(document);
        EXPECT_NE(hidden[0], text[0]);
        // Only the printable characters 32 to 126 are changed, and they stay within that range.
        // The tab at index 3 and the bytes 0x01 and 0xC8 from index 9 come through as they were,
        // so the encrypted text is still made of valid lines.
        EXPECT_EQ(hidden[1].substr(3, 1), "\t");
        EXPECT_EQ(hidden[1].substr(9), "\x01\xC8");
        for (unsigned char c : hidden[0])
            EXPECT_TRUE(c >= 32 && c <= 126);
        zt_winbox_texteditordecrypt(document, password);
        EXPECT_EQ(lines(document), text) << password;
    }
    zt_winbox_texteditorencrypt(document, "");
    EXPECT_EQ(lines(document), text);
}

TEST_F(TextEditorTest, EtxtRoundTripByteForByte)
{
    for (int level : {0, 3}) {
        zt_ttexteditor* document = make({"alpha", "", "gamma gamma gamma"});
        zt_winbox_texteditorsetname(document, "script.vek");
        zt_winbox_texteditorsetline(document, "beta", 0x7E0, -1, 1);
        zt_winbox_texteditorcrunch(document, level);
        std::string saved = save(document);
        // Counted after the save and before the load, so the difference covers the loaded document
        // alone, which is freed by hand below.
        int before = zt_lowmem_getnbusedblock();
        zt_ttexteditor* loaded = load(saved);
        ASSERT_NE(loaded, nullptr) << level;
        // The level and the saved bytes are checked before the lines are compared, because reading
        // the lines of a packed document unpacks it.
        EXPECT_EQ(loaded->pack, level);
        EXPECT_EQ(save(loaded), saved) << level;
        EXPECT_EQ(zt_winbox_texteditorcmp(loaded, document), 0) << level;
        EXPECT_EQ(attributes(loaded, 1), std::make_pair(0x7E0, -1));
        zt_winbox_texteditorfree(loaded);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), before);
    }
}

std::string pack(const std::string& bytes, int method)
{
    // The output buffer has the size that the packer asks for. The variable stored goes in as the
    // source length and comes back as the packed length.
    std::vector<unsigned char> packed(zt_crunch_getsize(static_cast<int>(bytes.size())));
    int stored = static_cast<int>(bytes.size());
    zt_crunch_pack(bytes.data(), nullptr, packed.data(), 0, &stored, method);
    return std::string(packed.begin(), packed.begin() + stored);
}

// The XLIN child's data after its 8-byte header.
std::string xlin_data(const std::string& etxt)
{
    // The size word of a chunk, four bytes after its tag, counts the 8-byte header as well, hence
    // the 8 taken off.
    size_t at = etxt.find("XLIN");
    return etxt.substr(at + 8, zt_testreadle32(etxt, at + 4) - 8);
}

// Attributes of the lines (colour 0x01020304, no picture) and (colour -2, no picture), stored
// as little-endian words whether the document is packed or not.
const std::string kAttributeBytes("\x04\x03\x02\x01\xFF\xFF\xFF\xFF\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 16);

TEST_F(TextEditorTest, AttributesAreWrittenAsLittleEndianWords)
{
    zt_ttexteditor* document = keep(zt_winbox_texteditornew());
    zt_winbox_texteditorinsertline(document, "a", 0x01020304, -1, -1);
    zt_winbox_texteditorinsertline(document, "b", -2, -1, -1);
    // Unpacked, the data is the byte size, the line count and the records: two lines of 8 bytes
    // each make 16.
    EXPECT_EQ(xlin_data(save(document)), zt_testle32(16) + zt_testle32(2) + kAttributeBytes);

    zt_winbox_texteditorcrunch(document, 1);
    std::string packed = xlin_data(save(document));
    ASSERT_GE(packed.size(), 8u);
    // When packed, the first word is the length of the packed records, which is the chunk's data
    // without its two leading words.
    EXPECT_EQ(zt_testreadle32(packed, 0), static_cast<int32_t>(packed.size() - 8));
    EXPECT_EQ(zt_testreadle32(packed, 4), 2);
    std::string unpacked(kAttributeBytes.size(), '\0');
    EXPECT_EQ(zt_crunch_unpackcheck(packed.data() + 8, static_cast<int>(packed.size() - 8), unpacked.data(),
                                    static_cast<int>(unpacked.size()), 1),
              0);
    EXPECT_EQ(unpacked, kAttributeBytes);
}

// A packed document stored before the attributes were written word by word loads unchanged.
TEST_F(TextEditorTest, PackedAttributesOfEarlierFilesLoad)
{
    // Builds the file by hand with fixed-size cells filled up with zeros. Here the packed lines
    // follow their count directly, while the packed attributes also carry their size in front.
    std::string cells(2 * ZT_TEXTEDITOR_LINESIZE, '\0');
    cells[0] = 'a';
    cells[ZT_TEXTEDITOR_LINESIZE] = 'b';
    std::string records = pack(kAttributeBytes, 1);
    std::string bytes = zt_testchunck(
        "ETXT",
        zt_testchunck("VERS", zt_testle32(6400)) + zt_testchunck("PACK", zt_testle32(1)) +
            zt_testchunck("NAME", std::string(4, '\0')) + zt_testchunck("TEXT", zt_testle32(2) + pack(cells, 1)) +
            zt_testchunck("XLIN", zt_testle32(static_cast<int32_t>(records.size())) + zt_testle32(2) + records) +
            zt_testchunck("BITM", zt_testle32(0)));
    zt_ttexteditor* document = keep(load(bytes));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->pack, 1);
    EXPECT_EQ(attributes(document, 0), std::make_pair(0x01020304, -1));
    EXPECT_EQ(attributes(document, 1), std::make_pair(-2, -1));
    EXPECT_EQ(lines(document), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TextEditorTest, EmptyAndMissingFiles)
{
    EXPECT_EQ(zt_winbox_texteditorgetnbline(keep(zt_winbox_texteditorload("absent.etx"))), 0);
    // A file whose root chunk has another tag is refused with a message, while a file of no bytes
    // gives an empty document.
    EXPECT_EQ(load(zt_testchunck("OBJE", "")), nullptr);
    EXPECT_TRUE(output().printed("zt_winbox_texteditorloadchunck() error: [ETXT] not found!"));
    folder.write("empty.etx", "");
    EXPECT_NE(keep(zt_winbox_texteditorload("empty.etx")), nullptr);
    // A null document saves as an empty ETXT chunk.
    zt_file_kill("null.etx");
    // Writes through an open file handle, as saving by name is not what this case is about; the
    // chunk written holds its header and no children.
    int handle = -1;
    zt_file_open("null.etx", &handle, 0);
    zt_winbox_texteditorsavechunck(nullptr, handle);
    zt_file_close(handle);
    EXPECT_EQ(folder.read("null.etx"), zt_testchunck("ETXT", ""));
}

// Children of an ETXT chunk of an older layout.
std::string old_etxt(int version, int pack, const std::string& text, const std::string& xlin)
{
    // In this layout the name is a field of 512 bytes filled up with zeros, so the replacement
    // keeps the length.
    std::string name(512, '\0');
    name.replace(0, 3, "old");
    return zt_testchunck("ETXT", zt_testchunck("VERS", zt_testle32(version)) +
                                     zt_testchunck("PACK", zt_testle32(pack)) + zt_testchunck("NAME", name) +
                                     zt_testchunck("TEXT", text) + zt_testchunck("XLIN", xlin) +
                                     zt_testchunck("BITM", zt_testle32(0)));
}

TEST_F(TextEditorTest, OlderLayoutsUnpackWhileReading)
{
    std::string cells(2 * ZT_TEXTEDITOR_LINESIZE, '\0');
    cells.replace(0, 3, "one");
    cells.replace(ZT_TEXTEDITOR_LINESIZE, 3, "two");
    std::vector<unsigned char> packed(zt_crunch_getsize(static_cast<int>(cells.size())));
    int stored = static_cast<int>(cells.size());
    zt_crunch_pack(cells.data(), nullptr, packed.data(), 0, &stored, 3);
    std::string text = zt_testle32(2) + std::string(packed.begin(), packed.begin() + stored);
    // The attributes have no size word here: the count 2, then colour 5 and colour 6, each with
    // picture -1.
    std::string xlin = zt_testle32(2) + zt_testle32(5) + zt_testle32(-1) + zt_testle32(6) + zt_testle32(-1);

    for (int version : {4436, 5456}) {
        zt_ttexteditor* document = keep(load(old_etxt(version, 3, text, xlin)));
        ASSERT_NE(document, nullptr) << version;
        // The file says method 3, yet the document is already unpacked after the load, unlike one
        // in the current layout, which keeps its level.
        EXPECT_EQ(document->pack, 0);
        EXPECT_STREQ(document->name, "old");
        EXPECT_EQ(lines(document), (std::vector<std::string>{"one", "two"}));
        EXPECT_EQ(attributes(document, 1), std::make_pair(6, -1));
    }
    // The same content under version 2051 is refused, so the version alone decides.
    EXPECT_EQ(load(old_etxt(2051, 3, text, xlin)), nullptr);
}

// Names one kind of damage and the function that does it to the bytes of a sound document. The
// lambdas in the tables capture nothing and so convert to plain function pointers.
struct EtxtCorruption
{
    const char* what;
    void (*damage)(std::string& bytes);
};

void set_child_int(std::string& b, const char* tag, int offset, int value)
{
    // The offset counts from the chunk's data, behind the header: 0 is the first word.
    zt_testwritele32(b, zt_testfindchunck(b, tag) + offset, value);
}

// Removes the child tagged tag and fixes the root's size.
void drop_child(std::string& b, const char* tag)
{
    // The size includes the header, so this erases the child as a whole. The root's size is then
    // written again, as otherwise the load could fail over the root and not over the missing
    // child.
    size_t at = b.find(tag);
    b.erase(at, zt_testreadle32(b, at + 4));
    zt_testwritele32(b, 4, static_cast<int32_t>(b.size()));
}

// In TEXT the first word is the line count; in XLIN the first is the byte size and the second the
// count. The saved document has two lines, so a count of 3 or 1 is off by just one.
const EtxtCorruption kEtxtCorruptions[] = {
    {"no VERS", [](std::string& b) { drop_child(b, "VERS"); }},
    {"no PACK", [](std::string& b) { drop_child(b, "PACK"); }},
    {"no NAME", [](std::string& b) { drop_child(b, "NAME"); }},
    {"no TEXT", [](std::string& b) { drop_child(b, "TEXT"); }},
    {"no XLIN", [](std::string& b) { drop_child(b, "XLIN"); }},
    {"no BITM", [](std::string& b) { drop_child(b, "BITM"); }},
    {"unknown pack method", [](std::string& b) { set_child_int(b, "PACK", 0, 11); }},
    {"pack method not built", [](std::string& b) { set_child_int(b, "PACK", 0, 5); }},
    {"line count beyond the chunk", [](std::string& b) { set_child_int(b, "TEXT", 0, 3); }},
    {"negative line count", [](std::string& b) { set_child_int(b, "TEXT", 0, -2); }},
    {"attribute count differs", [](std::string& b) { set_child_int(b, "XLIN", 4, 1); }},
    {"attributes beyond the chunk",
     [](std::string& b) {
         // Both counts are raised together, so that they still agree with each other.
         set_child_int(b, "TEXT", 0, 3);
         set_child_int(b, "XLIN", 4, 3);
     }},
    {"pictures", [](std::string& b) { set_child_int(b, "BITM", 0, 1); }},
    {"child larger than its parent", [](std::string& b) { zt_testwritele32(b, b.find("XLIN") + 4, 4096); }},
};

// The offset 4 skips the line count and the offset 8 skips the size and the count, so both garbled
// cases hit the first packed byte.
const EtxtCorruption kPackedCorruptions[] = {
    {"packed lines garbled", [](std::string& b) { b[zt_testfindchunck(b, "TEXT") + 4] = '\xC5'; }},
    {"packed lines too few", [](std::string& b) { set_child_int(b, "TEXT", 0, 9); }},
    {"packed lines far too many",
     [](std::string& b) {
         // With 512 bytes a line, 2 to the power of 24 lines need 2 to the power of 33 bytes, a
         // product that becomes 0 in 32 bits. The count therefore has to be checked before it is
         // multiplied.
         set_child_int(b, "TEXT", 0, 1 << 24);
         set_child_int(b, "XLIN", 4, 1 << 24);
     }},
    {"packed attribute size beyond the chunk", [](std::string& b) { set_child_int(b, "XLIN", 0, 1000); }},
    {"packed attributes garbled", [](std::string& b) { b[zt_testfindchunck(b, "XLIN") + 8] = '\xFF'; }},
};

TEST_F(TextEditorTest, CorruptDocumentsAreRefused)
{
    for (int level : {0, 3}) {
        zt_ttexteditor* document = make({"first", "second"});
        zt_winbox_texteditorcrunch(document, level);
        const std::string saved = save(document);
        // The undamaged bytes load, so each refusal below comes from the damage alone.
        ASSERT_NE(keep(load(saved)), nullptr);
        std::vector<EtxtCorruption> cases(std::begin(kEtxtCorruptions), std::end(kEtxtCorruptions));
        if (level != 0)
            cases.assign(std::begin(kPackedCorruptions), std::end(kPackedCorruptions));
        for (const EtxtCorruption& c : cases) {
            std::string bytes = saved;
            c.damage(bytes);
            int before = zt_lowmem_getnbusedblock();
            EXPECT_EQ(load(bytes), nullptr) << c.what;
            EXPECT_EQ(zt_lowmem_getnbusedblock(), before) << c.what;
        }
    }
}

// Packed lines and attributes that their stored bytes could unpack to but the heaps cannot hold
// refuse the document, before any allocation that would end in the fatal report.
TEST_F(TextEditorTest, PackedDocumentsTheHeapsCannotHoldAreRefused)
{
    std::vector<std::string> text;
    // The number changes from line to line, so the lines do not all pack down to the same few
    // bytes.
    for (int i = 0; i < 40; i++)
        text.push_back("line " + std::to_string(i * 7919));
    zt_ttexteditor* document = make(text);
    zt_winbox_texteditorcrunch(document, 3);
    std::string bytes = save(document);
    // As many lines as both packed streams could unpack to: at most one 512-byte line per stored
    // byte of lines, and 64 eight-byte attribute records per stored byte of attributes.
    const int lines = zt_testreadle32(bytes, zt_testfindchunck(bytes, "TEXT") - 4) - 12;
    const int count = std::min(lines, zt_testreadle32(bytes, zt_testfindchunck(bytes, "XLIN")) * 64);
    // Makes sure that the lines would need more than 64 KiB, as a smaller demand could still fit
    // into what the filled heaps have left.
    ASSERT_GT(count * ZT_TEXTEDITOR_LINESIZE, 65536);
    set_child_int(bytes, "TEXT", 0, count);
    set_child_int(bytes, "XLIN", 4, count);
    zt_testfullheaps full(32768, 16384);
    // Counted with the heaps already filled, so that the blocks used for filling are not taken for
    // a leak.
    const int before = zt_lowmem_getnbusedblock();
    EXPECT_EQ(load(bytes), nullptr);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), before);
}

TEST_F(TextEditorTest, LineWithoutTerminatorIsCut)
{
    std::string saved = save(make({"ab"}));
    size_t cell = zt_testfindchunck(saved, "TEXT") + 4;
    // Fills the whole 512-byte cell and so overwrites its terminator. Loading has to put one back
    // in the last byte, which leaves 511 characters.
    saved.replace(cell, ZT_TEXTEDITOR_LINESIZE, std::string(ZT_TEXTEDITOR_LINESIZE, 'z'));
    zt_ttexteditor* document = keep(load(saved));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(lines(document), (std::vector<std::string>{std::string(511, 'z')}));
}
} // namespace

namespace {
// Pictures of a document: the document owns them, a picture of the same name takes the other's
// slot, copies copy them, packing and saving hold them at crunch level 6, and they load back.
TEST_F(TextEditorTest, DocumentsHoldPictures)
{
    const int blocks = zt_lowmem_getnbusedblock();
    zt_ttexteditor* document = make({"a", "b"});
    zt_tbitmap* tree = zt_bitmap_create("tree", 8, 8, 24);
    zt_tbitmap* house = zt_bitmap_create("house", 4, 4, 32);
    zt_bitmap_drawbox(house, 0, 0, 4, 4, 255, 200, 100, 50, 0, 255, 255, 255, 255);
    EXPECT_EQ(zt_winbox_texteditorinsertbitmap(document, tree), 0);
    EXPECT_EQ(zt_winbox_texteditorinsertbitmap(document, house), 1);
    // The same picture again gives the slot it already has, so the document does not come to own
    // it twice.
    EXPECT_EQ(zt_winbox_texteditorinsertbitmap(document, house), 1);
    EXPECT_EQ(zt_winbox_texteditorinsertbitmap(document, nullptr), -1);
    EXPECT_EQ(zt_winbox_texteditorinsertbitmap(nullptr, house), -1);
    // The name matches tree without regard to case, so the new picture takes slot 0. The old one
    // is gone from then on, and its pointer is not used again.
    zt_tbitmap* newtree = zt_bitmap_create("TREE", 2, 2, 16);
    EXPECT_EQ(zt_winbox_texteditorinsertbitmap(document, newtree), 0);
    EXPECT_EQ(zt_winbox_texteditorgetptrbitmap(document, 0), newtree);
    zt_winbox_texteditorsetline(document, "a", 5, 1, 0);

    zt_ttexteditor* copy = keep(zt_winbox_texteditorcopy(document));
    ASSERT_EQ(zt_winbox_texteditorgetnbbitmap(copy), 2);
    // The copy has a picture of its own at this index, so both documents can be freed.
    EXPECT_NE(zt_winbox_texteditorgetptrbitmap(copy, 1), house);
    EXPECT_STREQ(zt_bitmap_getname(zt_winbox_texteditorgetptrbitmap(copy, 1)), "house");

    zt_winbox_texteditorcrunch(document, 3);
    // The document was packed with method 3, but its pictures go to level 6 whatever method the
    // lines use.
    EXPECT_EQ(zt_bitmap_getcrunch(newtree), 6);
    zt_ttexteditor* back = keep(load(save(copy)));
    ASSERT_NE(back, nullptr);
    // Saving alone also packs the pictures of the document that is saved, even though its lines
    // were not packed.
    EXPECT_EQ(zt_bitmap_getcrunch(zt_winbox_texteditorgetptrbitmap(copy, 0)), 6);
    ASSERT_EQ(zt_winbox_texteditorgetnbbitmap(back), 2);
    zt_tbitmap* loaded = zt_winbox_texteditorgetptrbitmap(back, 1);
    EXPECT_STREQ(zt_bitmap_getname(loaded), "house");
    EXPECT_EQ(zt_bitmap_getsizex(loaded), 4);
    EXPECT_EQ(zt_bitmap_getcrunch(loaded), 6);
    // Level 6 keeps a plain colour to its 16-bit precision.
    int a = 0, r = 0, g = 0, b = 0;
    zt_bitmap_getpixel(loaded, 3, 3, &a, &r, &g, &b);
    EXPECT_EQ(a, 255);
    // Five bits for red and blue make steps of 8, and six bits for green make steps of 4, which
    // gives the tolerances.
    EXPECT_NEAR(r, 200, 8);
    EXPECT_NEAR(g, 100, 4);
    EXPECT_NEAR(b, 50, 8);
    EXPECT_EQ(attributes(back, 0), std::make_pair(5, 1));
    // Frees the documents here and not in the teardown, so that the block count can be compared
    // with the one at the start. The list is cleared so that they are not freed a second time.
    for (zt_ttexteditor* d : documents)
        zt_winbox_texteditorfree(d);
    documents.clear();
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
}

// Without the picture module plugged in, a document keeps the lines of a file with pictures and
// leaves the pictures' slots empty, tells no two pictures apart by name and frees none of them.
TEST_F(TextEditorTest, WithoutThePictureModulePicturesStayOutsideTheDocument)
{
    zt_ttexteditor* document = make({"x"});
    zt_winbox_texteditorinsertbitmap(document, zt_bitmap_create("one", 1, 1, 8));
    const std::string bytes = save(document);
    zt_winbox_texteditorsetpictures(nullptr);
    zt_ttexteditor* back = keep(load(bytes));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(lines(back), std::vector<std::string>{"x"});
    ASSERT_EQ(zt_winbox_texteditorgetnbbitmap(back), 1);
    EXPECT_EQ(zt_winbox_texteditorgetptrbitmap(back, 0), nullptr);

    // This document is not kept, as it has to be freed while the picture module is still missing.
    zt_ttexteditor* held = zt_winbox_texteditornew();
    zt_tbitmap* first = zt_bitmap_create("same", 1, 1, 8);
    zt_tbitmap* second = zt_bitmap_create("same", 1, 1, 8);
    EXPECT_EQ(zt_winbox_texteditorinsertbitmap(held, first), 0);
    // Without the module the names cannot be compared, so the second picture gets a slot of its
    // own instead of replacing the first.
    EXPECT_EQ(zt_winbox_texteditorinsertbitmap(held, second), 1);
    // The pictures outlive the document: freeing them afterwards frees them once.
    zt_winbox_texteditorfree(held);
    zt_bitmap_free(first);
    zt_bitmap_free(second);
    // The module has to be back before the teardown, because the first document still owns a
    // picture that is freed with it.
    zt_bitmap_install();
}

// A packed document with two pictures that its lines show, saved while the pictures are plugged
// in, loaded and saved where they are not: the same bytes come back, from the document and from
// its copy; the slots stay empty so that the lines keep their pictures' indexes; the console says
// once that the pictures are missing; nothing kept outlives the documents.
TEST_F(TextEditorTest, WithoutThePictureModuleADocumentSavesThePicturesItLoaded)
{
    zt_ttexteditor* document = make({"one", "two", "three"});
    zt_winbox_texteditorinsertbitmap(document, zt_bitmap_create("grey", 3, 2, 8));
    zt_tbitmap* colour = zt_bitmap_create("colour", 4, 4, 32);
    zt_bitmap_drawbox(colour, 0, 0, 4, 4, 255, 200, 100, 50, 0, 255, 255, 255, 255);
    zt_winbox_texteditorinsertbitmap(document, colour);
    // The first line shows picture 1 and the last line picture 0, so a lost or moved slot would
    // show in the attributes.
    zt_winbox_texteditorsetline(document, "one", 3, 1, 0);
    zt_winbox_texteditorsetline(document, "three", -1, 0, 2);
    zt_winbox_texteditorcrunch(document, 3);
    const std::string bytes = save(document);

    zt_testunplugged unplugged;
    output().clear();
    // A first load and free before the count, so that memory taken once and kept would not look
    // like a leak of the documents below.
    zt_winbox_texteditorfree(load(bytes));
    const int blocks = zt_lowmem_getnbusedblock();
    zt_ttexteditor* back = load(bytes);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(zt_winbox_texteditorgetnbbitmap(back), 2);
    EXPECT_EQ(zt_winbox_texteditorgetptrbitmap(back, 0), nullptr);
    EXPECT_EQ(zt_winbox_texteditorgetptrbitmap(back, 1), nullptr);
    EXPECT_EQ(save(back), bytes);
    zt_ttexteditor* copy = zt_winbox_texteditorcopy(back);
    EXPECT_EQ(attributes(copy, 0), std::make_pair(3, 1));
    EXPECT_EQ(attributes(copy, 2), std::make_pair(-1, 0));
    // Packed with the method of the original, since only then can the saved bytes be the same.
    zt_winbox_texteditorcrunch(copy, 3);
    EXPECT_EQ(save(copy), bytes);
    zt_winbox_texteditorfree(copy);
    zt_winbox_texteditorfree(back);
    EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    // Two documents were loaded, but the message appears once.
    EXPECT_EQ(output().times("zt_winbox_texteditorsetpictures"), 1);
}

// A picture chunk that the heaps cannot hold (the platform gives no more memory) is lost: the
// console says so, and the document loads with its lines and the picture's slot empty.
TEST_F(TextEditorTest, WithoutThePictureModulePicturesTooLargeToKeepAreSaidLost)
{
    zt_ttexteditor* document = zt_winbox_texteditornew();
    zt_winbox_texteditorinsertline(document, "x", -1, -1, -1);
    zt_tbitmap* noise = zt_bitmap_create("noise", 1024, 1024, 32);
    // A xorshift generator fills the picture with noise, which packs badly, so that its chunk
    // stays large. Its state must not start at 0, from which it would produce nothing but zeros.
    uint32_t state = 1;
    for (int y = 0; y < 1024; y++)
        for (int x = 0; x < 1024; x++) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            zt_bitmap_setrawpixel(noise, x, y, state);
        }
    zt_winbox_texteditorinsertbitmap(document, noise);
    const std::string bytes = save(document);
    zt_winbox_texteditorfree(document);
    ASSERT_GT(bytes.size(), 1u << 20) << "more than the engine's first heap holds";
    zt_testunplugged unplugged;
    output().clear();
    // The limit covers the load alone and is lifted before the checks, since a failing assertion
    // leaves the test at once and the limit would stay in force.
    host_mem_setlimit(65536);
    zt_ttexteditor* back = keep(load(bytes));
    host_mem_setlimit(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(lines(back), std::vector<std::string>{"x"});
    ASSERT_EQ(zt_winbox_texteditorgetnbbitmap(back), 1);
    EXPECT_EQ(zt_winbox_texteditorgetptrbitmap(back, 0), nullptr);
    EXPECT_EQ(output().times("zt_winbox_texteditorloadchunck() error: [BITM] not kept!"), 1);
}

// The count of pictures always comes with its chunks, so that the document loads back with its
// lines: pictures given to a document while no picture module is plugged in are saved as empty
// slots, and removing a picture of a document loaded without the module gives up the pictures
// kept unread, leaving their slots empty.
TEST_F(TextEditorTest, SavedPictureCountsAlwaysHaveTheirChunks)
{
    zt_ttexteditor* document = make({"a", "b"});
    zt_winbox_texteditorinsertbitmap(document, zt_bitmap_create("first", 1, 1, 8));
    zt_winbox_texteditorinsertbitmap(document, zt_bitmap_create("second", 1, 1, 8));
    zt_winbox_texteditorsetline(document, "b", -1, 1, 1);
    const std::string plugged = save(document);
    std::string edited;
    std::string given;
    {
        zt_testunplugged unplugged;
        zt_ttexteditor* back = keep(load(plugged));
        ASSERT_NE(back, nullptr);
        // Removing picture 0 moves the later ones down by one: the line that showed picture 1
        // shows picture 0 afterwards, as the check on its attributes confirms.
        zt_winbox_texteditordeletebitmap(back, 0);
        edited = save(back);
        // The document frees the picture once the module is back.
        zt_ttexteditor* held = make({"c"});
        zt_winbox_texteditorinsertbitmap(held, zt_bitmap_create("given", 1, 1, 8));
        given = save(held);
    }
    // The module is plugged in again here, so an empty slot means that the file itself holds no
    // picture and not that it could not be read.
    zt_ttexteditor* back = keep(load(edited));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(lines(back), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(zt_winbox_texteditorgetnbbitmap(back), 1);
    EXPECT_EQ(zt_winbox_texteditorgetptrbitmap(back, 0), nullptr);
    EXPECT_EQ(attributes(back, 1), std::make_pair(-1, 0));
    zt_ttexteditor* other = keep(load(given));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(lines(other), std::vector<std::string>{"c"});
    ASSERT_EQ(zt_winbox_texteditorgetnbbitmap(other), 1);
    EXPECT_EQ(zt_winbox_texteditorgetptrbitmap(other, 0), nullptr);
}

// A picture chunk that is missing leaves its slot empty; a count the chunk cannot hold is refused.
TEST_F(TextEditorTest, PictureSlotsOfMissingChunksStayEmpty)
{
    zt_ttexteditor* document = make({"x"});
    zt_winbox_texteditorinsertbitmap(document, zt_bitmap_create("one", 1, 1, 8));
    std::string bytes = save(document);
    const size_t count = zt_testfindchunck(bytes, "BITM");
    ASSERT_NE(count, std::string::npos);
    // The count is the first word of the chunk. It now promises two pictures where one follows, so
    // the second slot exists and stays empty.
    zt_testwritele32(bytes, count, 2);
    zt_ttexteditor* back = keep(load(bytes));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(zt_winbox_texteditorgetnbbitmap(back), 2);
    EXPECT_NE(zt_winbox_texteditorgetptrbitmap(back, 0), nullptr);
    EXPECT_EQ(zt_winbox_texteditorgetptrbitmap(back, 1), nullptr);
    // A thousand pictures could not fit into the bytes that the chunk has, so this count refuses
    // the document instead of creating empty slots.
    zt_testwritele32(bytes, count, 1000);
    EXPECT_EQ(load(bytes), nullptr);
}
} // namespace
