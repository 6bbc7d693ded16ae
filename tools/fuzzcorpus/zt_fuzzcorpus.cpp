// Writes the seed corpus of every fuzz target: small valid files of each format, made with the
// engine's own writers into memory files and checked to load before they are written out as
// <folder>/<target>/<name>, with the files the tool and editor samples write (made as they make
// them, or read from the samples folder and saved again). Its output is checked in under
// fuzz/corpus/, and a test checks that it rewrites it byte for byte.
//
//     build/tools/fuzzcorpus fuzz/corpus samples
#include "engine/core/zt_array.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "engine/files/zt_filevirtualbuilder.hpp"
#include "engine/files/zt_localizer.hpp"
#include "engine/files/zt_packfile.hpp"
#include "engine/files/zt_stringarrayfile.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/image/zt_crunchpicture.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_videostream.hpp"
#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/render3d/zt_octree.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/scene3d/zt_scn3dfile.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekdriver.hpp"
#include "engine/script/zt_vekfile.hpp"
#include "engine/script/zt_vekheader.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"
#include "fuzz/common/zt_crunchpicturefuzz.hpp"
#include "fuzz/common/zt_fuzzmemory.hpp"
#include "tools/common/dspadpcm.hpp"
#include "tools/common/toolargs.hpp"
#include "tools/common/toolsave.hpp"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {
// The corpus folder below which put places each seed. run sets it before it calls the first
// generator, so no generator may run ahead of that.
std::filesystem::path g_root;

// The two numbers at the end bound the count of arguments at exactly two, which is why run reads
// args[0] and args[1] without testing the size.
const ttool kTool = {"fuzzcorpus",
                     "usage: fuzzcorpus <corpus folder> <samples folder>",
                     "Writes the seed corpus of every loader fuzz target into the corpus folder (fuzz/corpus):\n"
                     "small valid files of each format, made with the engine's own writers and checked to load,\n"
                     "and the files the tool and editor samples write, from the samples folder (samples).",
                     "",
                     2,
                     2};

// Ends the tool with the file status and the text given when a seed cannot be built or does not
// load. The generators call it between making a seed and handing it to put, so a seed that fails
// its check does not reach the corpus folder, while seeds put earlier are already there.
void require(bool condition, const std::string& what)
{
    if (!condition)
        tools_fail(what, TOOLS_FILESTATUS);
}

// Writes bytes as the seed name of target.
void put(const char* target, const std::string& name, const std::string& bytes)
{
    // The target's folder is obtained first and the seed's name joined to it. Two seeds with the
    // same target and name would be written to the same path, the later over the earlier, so a
    // name must be unique within its target, also across generators that share one (crunch and
    // picturemethods, grapheditors and sampleplan).
    tools_writefile(tools_outputfolder(g_root / target) / name, bytes.data(), bytes.size());
}

// A handle writing the new memory file name.
int create(const char* name)
{
    // The memory file has to exist before the open, which then finds it by name instead of turning
    // to the disc. Mode 0 is the writing mode; the load checks further down open with mode 1. The
    // caller closes the handle before it takes the bytes with tools_takememory, and reuses the
    // same name freely after that, since taking removes the file.
    zt_filememory_directcreate(name);
    int handle = -1;
    zt_file_open(name, &handle, 0);
    return handle;
}

// Sample contents: text with repeats for the packers, and every byte value.
std::string sample(int size, int seed)
{
    // Built once and read with a wrapping index: the text has 45 characters and sizeof counts its
    // terminator as well, hence the less one.
    static const char words[] = "the quick brown fox jumps over the lazy dog; ";
    std::string bytes;
    // With seed 0 the text repeats every 45 bytes, which gives a packer long matches. With another
    // seed byte i is i times seed modulo 256: seed 37 gives 0, 37, 74, 111 and so on and, being
    // odd, passes through all 256 values before it repeats, while 74 reaches the even values only.
    for (int i = 0; i < size; i++)
        bytes.push_back(seed == 0 ? words[i % (sizeof(words) - 1)] : static_cast<char>((i * seed) & 0xFF));
    return bytes;
}

// Packs what follows the first history bytes of data, which the packer may refer back to but which
// are not part of the stream. size goes in as the number of bytes to pack and comes back as the
// packed size: 60 bytes behind a history of 32 make data 92 long and size 60 on entry.
std::string packed(const std::string& data, int method, int history)
{
    // Room is asked for from the full length, history included, so it is never computed from less
    // than what is being packed.
    std::vector<unsigned char> out(static_cast<size_t>(zt_crunch_getsize(static_cast<int>(data.size()))));
    int size = static_cast<int>(data.size()) - history;
    zt_crunch_pack(data.data(), nullptr, out.data(), history, &size, method);
    return std::string(reinterpret_cast<char*>(out.data()), static_cast<size_t>(size));
}

// The decoder targets: 2-byte unpacked size, history length, the stream after a history of
// 0x5A bytes.
void crunch()
{
    // Each method has a target of its own, named after its number, so a method added to the engine
    // gets its folder here as ZT_CRUNCH_MAXMETHOD grows.
    for (int method = 1; method <= ZT_CRUNCH_MAXMETHOD; method++) {
        std::string target = "zt_crunch_method" + std::to_string(method) + "_fuzz";
        int seed = 0;
        for (int size : {1, 60, 700, 4000}) {
            for (int history : {0, 32}) {
                // Only methods 3 and 5 are given a history. The skip stands before seed is
                // advanced, so for the other methods the contents still change from one size to
                // the next.
                if (history != 0 && method != 3 && method != 5)
                    continue;
                // The counter picks 0, 37 and 74 in turn, that is text, then bytes stepping by 37,
                // then by 74. Without history the sizes 1, 60, 700 and 4000 get 0, 37, 74 and 0;
                // for methods 3 and 5 the history case takes a turn too, so size 1 gets 0 and then
                // 37.
                std::string data = sample(size, seed++ % 3 * 37);
                std::string stream = packed(std::string(static_cast<size_t>(history), 0x5A) + data, method, history);
                // The size is stored low byte first: 4000 is 0x0FA0 and becomes A0 0F, followed by
                // the history length in one byte. The braces build a string of exactly three
                // bytes, so a zero among them, as in the high byte of 60, does not end it.
                std::string header = {static_cast<char>(size & 0xFF), static_cast<char>(size >> 8),
                                      static_cast<char>(history)};
                // The history itself is not stored, only its length. The decoder target rebuilds
                // it from 0x5A bytes, so the filler used for packing must be that same value or
                // back references would give other bytes.
                put(target.c_str(), "size" + std::to_string(size) + "_history" + std::to_string(history),
                    header + stream);
            }
        }
    }
}

// A chunk as the chunk target reads it: the method, both sizes and the packed data, a packed
// string, a float and the children.
void chunckbody(int handle, const std::string& data, int method)
{
    // The data is packed ahead of the first write because the packed size stands in front of the
    // stream. The order of the fields is what the reader follows: method, packed size, unpacked
    // size, stream, then the string and the float.
    std::string stream = packed(data, method, 0);
    zt_filechunck_writeint(handle, method);
    zt_filechunck_writeint(handle, static_cast<int>(stream.size()));
    zt_filechunck_writeint(handle, static_cast<int>(data.size()));
    zt_filechunck_write(handle, stream.data(), static_cast<int>(stream.size()));
    zt_filechunck_writepackedstring(handle, "a packed string, a packed string");
    zt_filechunck_writefloat(handle, 1.5f);
}

// Makes one nested chunk file for each packing method, 0 included. Chunks close from the inside
// out, so each child is closed before the next one opens and ROOT last, and the handle is closed
// before the memory file is taken.
void chuncks()
{
    for (int method = 0; method <= ZT_CRUNCH_MAXMETHOD; method++) {
        int handle = create("seed");
        zt_filechunck_openwrite(handle, "ROOT");
        for (const char* tag : {"NAME", "DATA", "pack"}) {
            zt_filechunck_openwrite(handle, tag);
            // The method number drives both length and contents: method 0 stores 20 bytes of text,
            // method 5 packs 520 bytes that step by 5.
            chunckbody(handle, sample(100 * method + 20, method), method);
            zt_filechunck_close(handle);
        }
        // ROOT has a body as well, and it comes after the children, so a reader meets plain fields
        // behind the last child chunk.
        chunckbody(handle, sample(64, 0), method);
        zt_filechunck_close(handle);
        zt_file_close(handle);
        put("zt_filechunck_fuzz", "method" + std::to_string(method), tools_takememory("seed"));
    }
}

// Saves four tables: an empty one, one of a single string, one with two names that differ only in
// a capital letter and a name with spaces, and one that inserts the same string twice. The files
// are numbered from 0 in the order of the list, so inserting a table in the middle would rename
// those after it.
void stringarrays()
{
    const std::vector<std::vector<const char*>> tables = {
        {}, {"one"}, {"one", "two", "three", "Three", "a longer name with spaces"}, {"x", "y", "z", "x"}};
    int n = 0;
    for (const auto& texts : tables) {
        zt_tstringarray* table = zt_stringarray_new();
        for (const char* text : texts)
            zt_stringarray_insertstring(table, text);
        int handle = create("seed");
        zt_stringarray_savechunck(table, handle);
        zt_file_close(handle);
        zt_stringarray_free(table);
        put("zt_stringarray_fuzz", "table" + std::to_string(n++), tools_takememory("seed"));
    }
}

// Mounts the file, checks its count of members and unmounts it again, so that no archive stays
// mounted to answer later opens. start is 0 for an archive at the head of its file and -1 for one
// attached behind other bytes. The count of two stands for the members that archives adds, so the
// two places have to change together.
void mountable(const char* name, int start)
{
    zt_tfilevirtual* archive = zt_filevirtual_insert(name, start);
    require(archive != nullptr && zt_filevirtual_getnbfile(archive) == 2, std::string("archive mount ") + name);
    zt_filevirtual_delete(archive);
}

// Archives of plain members and of packed members; the archive target mounts from the start
// and through the trailer.
void archives()
{
    // The members are installed as memory files under the names by which the archive writer is
    // told to add them. The lengths are those of the texts without their terminator, 13 here and
    // 18 for the host file below.
    zt_filememory_directinstall("one.txt", "first member\n", 13);
    // Kept in a variable of the whole function, so that the bytes installed below stay in place as
    // long as the archives are being built.
    std::string two = sample(300, 0);
    zt_filememory_directinstall("two.bin", two.data(), static_cast<int>(two.size()));
    // -1 is no packing method but selects the plain add call; 3 is handed on as the method of the
    // packed one. Both archives hold the same two members.
    for (int method : {-1, 3}) {
        zt_filememory_directcreate("archive.dsk");
        zt_filevirtual_createopen("archive.dsk");
        for (const char* name : {"one.txt", "two.bin"}) {
            int result = method < 0 ? zt_filevirtual_createaddfile(name, name)
                                    : zt_filevirtual_createaddpackfile(name, name, method);
            require(result == 0, "archive member");
        }
        tools_checkwrite("archive.dsk", zt_filevirtual_createclose() == 0);
        mountable("archive.dsk", 0);
        // The same archive attached to the end of another file, found through its trailer.
        zt_filememory_directinstall("game.elf", "host program bytes", 18);
        // Attaching reads archive.dsk, so that file is left installed until both mounts have been
        // checked and is taken only afterwards.
        tools_checkwrite("game.elf", zt_filevirtual_attach("archive.dsk", "game.elf") == 0);
        mountable("game.elf", -1);
        std::string name = method < 0 ? "plain" : "packed";
        put("zt_filevirtual_fuzz", name, tools_takememory("archive.dsk"));
        put("zt_filevirtual_fuzz", name + "_attached", tools_takememory("game.elf"));
    }
    // The members go last, since both rounds of the loop read them, and they must go, because run
    // ends the tool when a memory file is left over.
    zt_filememory_uninstall("one.txt");
    zt_filememory_uninstall("two.bin");
}

// Builds the field that both field formats are seeded from. Its keys cover a number with a range,
// two numbers in one value, a text that holds the same comma, a choice from a list, and a key
// whose value and third text are both empty. The caller owns the field and frees it.
zt_tfield* samplefield()
{
    zt_tfield* field = zt_field_new();
    zt_field_setname(field, "options");
    zt_field_insertkey(field, "Width", "640", "int(0,4096)");
    zt_field_insertkey(field, "ratio", "1.5,2.25", "float");
    zt_field_insertkey(field, "title", "hello, world", "string");
    zt_field_insertkey(field, "mode", "2", "list(off,low,high)");
    zt_field_insertkey(field, "empty", "", "");
    return field;
}

// Feeds one field to two targets: saved in the field's own format, and exported to a text document
// that is saved as plain text. The field must therefore live until the export is done.
void fields()
{
    zt_tfield* field = samplefield();
    zt_filememory_directcreate("field.fld");
    tools_checkwrite("field.fld", zt_field_save(field, "field.fld") == 0);
    // The load check reads the memory file, so it has to come before tools_takememory removes it.
    // The same order holds in the other generators that load by name.
    zt_tfield* back = zt_field_load("field.fld");
    require(back != nullptr, "field load");
    zt_field_free(back);
    put("zt_field_fiel_fuzz", "options", tools_takememory("field.fld"));

    zt_ttexteditor* document = zt_field_exporttotexteditor(field);
    zt_filememory_directcreate("options.cfg");
    tools_checkwrite("options.cfg", zt_winbox_texteditorsavetxt(document, "options.cfg") == 0);
    put("zt_field_text_fuzz", "exported", tools_takememory("options.cfg"));
    zt_winbox_texteditorfree(document);
    zt_field_free(field);
    // Written by hand because the exporter would not give these shapes: quotes inside a quoted
    // text, a line with several numbers, comments behind and on their own line, and both kinds of
    // line end in one file.
    put("zt_field_text_fuzz", "quoted",
        "title(\"hello, \"world\"\",\"string\")\r\nsize(10,20,30)\n; comment\n"
        "a \"b\"c, d\nq(\"v\") ; c\n");
}

// Encodes text as UTF-16 with the low byte first, opened by the byte order mark FF FE that says
// so. The letter H, 0x0048, becomes 48 00, and the ellipsis 0x2026 becomes 26 20. Each unit is
// written as it stands, so a character stored as two units would come out as both.
std::string utf16(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// One table whose rows differ in what a reader has to cope with: doubled quotes, a comment line
// and a blank one, an unquoted key with spaces around it, characters outside Latin, a hexadecimal
// number with a trailing comment, a block comment, a row of one column, tabs and a semicolon
// inside quotes, and a last row with a negative number and no line feed.
void localizer()
{
    put("zt_localizer_fuzz", "table",
        utf16(u"\"HELLO\",\"hello.wav\",\"Hello, \"\"world\"\"\",1500\r\n"
              u"; a comment line\n\n"
              u"  bye , \"bye.wav\" , \"See you\u2026 \u4E2D\" , 0x20 // trailing\n"
              u"/* block */ \"ONLY\"\n"
              u"\"TABS\",\t\"t.wav\",\t\"a;b\",\t7\n"
              u"\"LAST\",\"last.wav\",\"no line feed\",-5"));
}

// Packs the same 500 bytes of text as one member with each method from 0 up. A nonzero answer from
// the save ends the tool; the package is not loaded back here.
void packfiles()
{
    std::string data = sample(500, 0);
    for (int method = 0; method <= ZT_CRUNCH_MAXMETHOD; method++) {
        zt_filememory_directcreate("seed.pak");
        require(zt_packfile_save("seed.pak", "member.txt", data.data(), method, static_cast<int>(data.size())) == 0,
                "package save");
        put("zt_packfile_fuzz", "method" + std::to_string(method), tools_takememory("seed.pak"));
    }
}

void documents()
{
    // One document is saved in two formats, so it is freed only after the second save.
    zt_ttexteditor* document = zt_winbox_texteditornew();
    const char* lines[] = {"first line", "", "\tindented, with \"quotes\"", "last line without a feed"};
    // The third argument differs from line to line (0, 0x1111, 0x2222, 0x3333) and the last one is
    // the line's position, so the lines go in in order. The bound of 4 must match the length of
    // lines.
    for (int i = 0; i < 4; i++)
        zt_winbox_texteditorinsertline(document, lines[i], i * 0x1111, 0, i);
    zt_filememory_directcreate("document.etx");
    tools_checkwrite("document.etx", zt_winbox_texteditorsave(document, "document.etx") == 0);
    zt_ttexteditor* back = zt_winbox_texteditorload("document.etx");
    // Only the editor's own format is loaded back; back is a second document and is freed apart
    // from the one being saved.
    require(back != nullptr, "document load");
    zt_winbox_texteditorfree(back);
    put("zt_texteditor_etxt_fuzz", "document", tools_takememory("document.etx"));
    zt_filememory_directcreate("document.txt");
    tools_checkwrite("document.txt", zt_winbox_texteditorsavetxt(document, "document.txt") == 0);
    put("zt_texteditor_txt_fuzz", "document", tools_takememory("document.txt"));
    zt_winbox_texteditorfree(document);
    // Holds the three line ends side by side, a line feed, a carriage return with line feed and a
    // carriage return alone, with a tab, trailing spaces and an empty last line.
    put("zt_texteditor_txt_fuzz", "mixed", "unix\nwindows\r\nold mac\rtabs\tand trailing spaces   \n\n");
}

// The line target: a first byte picking the start, then the text.
void lines()
{
    // std::string(1, 0) makes one byte of value 0. Written as an escape at the head of the text it
    // would end the string there and then.
    put("zt_vekline_fuzz", "script",
        std::string(1, 0) + "mov $d1,5\r\n  add $d1, \"a, b\" ; comment\n"
                            "title(\"hello, \"world\"\",\"string\")\n"
                            "a \"b\"c, d\nq(\"v\") ; c\n");
    // The first byte is 2 here, and the text behind it opens with the two-byte mark that utf16
    // puts in front.
    put("zt_vekline_fuzz", "unicode", std::string(1, 2) + utf16(u"line one\r\n\"field\",two\nthree"));
}

// The opcode of the line's first word.
int opcode(const std::string& line)
{
    // A line without a space, such as "ret", makes find answer npos, and substr then takes the
    // whole line as the keyword.
    std::string keyword = line.substr(0, line.find(' '));
    // Row 0 of the instruction table is passed over. The row found is the opcode itself, so the
    // answer depends on the order of that table.
    for (int row = 1; row < ZT_VEK_NBOPCODE; row++)
        if (zt_str_cmpcase(keyword.c_str(), ptr_tvekcompiler[row].name) == 0)
            return row;
    // require does not come back from a false condition, so the return below serves only to give
    // the function a value on every path.
    require(false, "no instruction " + keyword);
    return 0;
}

// A compiled class: a subroutine, a loop and a string literal. A line "name:" places a label;
// operands name only labels already placed, so the subroutine stands first.
void scripts()
{
    // Assembles a class instruction by instruction, as the compiler would, instead of compiling a
    // source. Registers and stacks are created first, then the class is filled, handed to the
    // container for finishing, saved, and loaded back from its file.
    zt_vek_createregisters();
    zt_vek_createstacks(256, 256);
    zt_tvek* vekclass = zt_vek_newclass();
    zt_str_copy(vekclass->name, "Seed");
    const char* const code[] = {"twice:",
                                "add $d1,$d1",
                                "ret",
                                "mov $d1,0",
                                "loop:",
                                "add $d1,3",
                                "iflow $d1,30,loop",
                                "gosub twice",
                                "peekuint8 string::Vek,1",
                                "end $d1"};
    // Counts instructions, not lines of code: a label does not advance it. The mov that follows
    // the first label, add and ret is therefore number 3, and the closing end is number 8.
    int number = 1;
    for (std::string line : code) {
        // A label is given to the class without its colon and marks the place of the next
        // instruction, so it has to be added before anything that jumps to it: "loop" stands ahead
        // of iflow and "twice" ahead of gosub.
        if (line.back() == ':') {
            zt_vek_addlabel(vekclass, line.substr(0, line.size() - 1).c_str());
            continue;
        }
        // The container is told the number before the call that adds the instruction, and the same
        // number is passed to that call, which then steps it on for the next.
        ptr_tvekcontainer.linenumber = number;
        zt_vek_compileaddinstruction(vekclass, line.c_str(), opcode(line),
                                     zt_vek_compilegetnbparaminstruction(line.c_str()), number++);
    }
    // The finishing step takes no class as argument but works on the one in the container, so the
    // class built by hand is put there first. Its answer replaces vekclass, and null means that it
    // failed.
    ptr_tvekcontainer.compileclass = vekclass;
    ptr_tvekcontainer.currenttype = -1;
    vekclass = zt_vek_finishprecompilation();
    require(vekclass != nullptr, "script class");
    zt_filememory_directcreate("seed.vex");
    require(zt_vek_save(vekclass, "seed.vex") == 0, "script save");
    // Everything is freed before the load, so the check cannot lean on the class just built but
    // has to get it from the file. It is freed again afterwards, leaving no class for the
    // generators that follow.
    zt_vek_freeall();
    require(zt_vek_load("seed.vex") != nullptr, "script load");
    zt_vek_freeall();
    // Taken into a variable because it is used twice: as the seed of a bare class and as the
    // member of the package below.
    std::string bytes = tools_takememory("seed.vex");
    put("zt_vekfile_fuzz", "class", bytes);
    zt_filememory_directcreate("seed.vez");
    // The member carries the class file's name, and the package the extension vez in place of vex.
    // The 3 is the packing method.
    require(zt_packfile_save("seed.vez", "seed.vex", bytes.data(), 3, static_cast<int>(bytes.size())) == 0,
            "script package");
    put("zt_vekfile_fuzz", "package", tools_takememory("seed.vez"));
}
// Event files of the host's scripted input: every device and event, lines out of frame order,
// comments, and one line that is refused.
void events()
{
    // Each line opens with its frame number, which rises from 0 to 18 here, so this seed is in
    // order throughout; the next one has the frames 5, 3 and 2.
    put("host_events_fuzz", "every-device",
        "0 remote0 connect\n1 remote1 press a\n1 remote1 release a\n2 remote2 pointer 10.5 -3\n"
        "3 remote3 accel 0.1 -1 0.5\n3 remote3 naccel 1 1 1\n4 remote0 stick -1 1\n4 remote0 nunchuk attach\n"
        "5 remote0 nunchuk detach\n6 remote1 error -2\n6 remote1 disconnect\n7 board connect\n"
        "7 board weight 10 20 30.5 40\n8 board battery 3\n8 board disconnect\n9 keyboard key 27\n"
        "9 keyboard down 65\n10 keyboard up 65\n11 mouse move 600 500\n11 mouse press left\n"
        "12 mouse release left\n12 mouse wheel -2\n13 disc status 4\n14 disc status 0\n15 home select 2\n"
        "16 console reset\n17 console power\n18 end\n");
    put("host_events_fuzz", "out-of-order", "5 remote0 press z\n# comment\n\n3 remote0 press plus\n2 end\n");
    // The other seeds name remote0 to remote3 only; remote9 is what makes this line one that is
    // refused.
    put("host_events_fuzz", "refused", "1 remote9 press a\n");
}

// The picture-method targets: width and height less one, then the stream the engine's packer
// codes from a 16-bit picture (a ramp, with flat blocks on its left when flat is set); methods
// 9 and 10 against the targets' reference, checked to decode.
std::vector<uint16_t> ramp(int w, int h, bool flat)
{
    // Returns the pixels row by row, two bytes each, with five bits of red, six of green and five
    // of blue. Red grows with x, green with y and blue with their product, so neighbouring pixels
    // differ a little in both directions.
    std::vector<uint16_t> p;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // Red and green are held at 200 and 40 in the first eight columns when flat is set,
            // while blue goes on following x * y. At x 10 and y 4 without flat the three are 30,
            // 28 and 40.
            const int r = flat && x < 8 ? 200 : 3 * x, g = flat && x < 8 ? 40 : 7 * y, b = (x * y) % 256;
            // Masking drops the low bits before the shift, so the colours cannot run into each
            // other. With 30, 28 and 40 the parts are 0x1800, 0x00E0 and 0x0005, together 0x18E5.
            p.push_back(static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3));
        }
    return p;
}

// Packs one ramp with a picture method and returns the seed for its target. The five packers share
// the picture, the buffer and the size; methods 9 and 10 also take a reference picture and the
// quantization as arguments. q is the quantization, 0 to 8 in the calls below.
std::string picturestream(int method, int w, int h, int q, bool flat)
{
    const std::vector<uint16_t> pixels = ramp(w, h, flat);
    // The reference comes from the function the fuzz targets use themselves, so the stream is
    // coded against the same pixels the target will decode it with. Another filling here would
    // still pack, but the target would decode other pixels.
    std::vector<uint16_t> reference(pixels.size());
    for (size_t i = 0; i < reference.size(); i++)
        reference[i] = zt_crunchpicturefuzz_reference(static_cast<int>(i));
    // Sized from the raw picture, two bytes a pixel. size starts as that raw length and is
    // replaced by the packed length in the packers.
    std::vector<unsigned char> out(static_cast<size_t>(zt_crunch_getsize(w * h * 2)));
    int size = w * h * 2;
    // The quantization is a setting of the engine, not of this call, so it is set just before
    // packing and put back to 0 right after. Left in place it would reach the pictures that later
    // generators pack.
    zt_bitmap_setquantization(q);
    switch (method) {
    case 6: zt_crunch_pack6(pixels.data(), out.data(), w, h, &size); break;
    case 7: zt_crunch_pack7(pixels.data(), out.data(), w, h, &size); break;
    case 8: zt_crunch_pack8(pixels.data(), out.data(), w, h, &size); break;
    case 9: zt_crunch_pack9(pixels.data(), reference.data(), out.data(), w, h, &size, q); break;
    default: zt_crunch_pack10(pixels.data(), reference.data(), out.data(), w, h, &size, q); break;
    }
    zt_bitmap_setquantization(0);
    // A stream of no bytes would make a seed of two bytes of header only, so it is refused for all
    // five methods.
    require(size > 0, "method " + std::to_string(method) + " coded nothing");
    // Only methods 9 and 10 are decoded here, with the same reference and into a buffer of the
    // picture's size. The check is on the decoder's answer and does not compare the pixels.
    if (method >= 9) {
        std::vector<uint16_t> back(pixels.size());
        // The decoders take the addresses of both pointers, so the positions are held in variables
        // of their own rather than passed as out.data() and back.data().
        const unsigned char* src = out.data();
        auto* dst = reinterpret_cast<unsigned char*>(back.data());
        const int result = method == 9 ? zt_crunch_unpack9(&src, size, reference.data(), &dst, w, h, w * h * 2)
                                       : zt_crunch_unpack10(&src, size, reference.data(), &dst, w, h, w * h * 2);
        require(result == 0, "method " + std::to_string(method) + " seed does not decode");
    }
    // Width and height are stored less one in a byte each, so 1 to 256 fit: 16 by 8 becomes 0F 07.
    return std::string{static_cast<char>(w - 1), static_cast<char>(h - 1)} +
           std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(size));
}

// Gives each of methods 6 to 10 three pictures of different size and quantization. 13 by 9 is no
// multiple of four or eight in either direction, so it has partial blocks at its right and lower
// edges; only the first picture has the flat columns. The names differ from those crunch uses, so
// both can fill the same folder.
void picturemethods()
{
    for (int method = 6; method <= 10; method++) {
        const std::string target = "zt_crunch_method" + std::to_string(method) + "_fuzz";
        put(target.c_str(), "picture0", picturestream(method, 16, 8, 0, true));
        put(target.c_str(), "picture1", picturestream(method, 13, 9, 4, false));
        put(target.c_str(), "picture2", picturestream(method, 24, 16, 8, false));
    }
}

// The font target: eight bytes of font parameters, then a glyph sheet of 8 x 8 cells, 8 to a
// row (glyph i opaque in columns 0 to i % 8) as a .pkd file, checked to load.
void fonts()
{
    // Each kind pairs a depth and a level for zt_bitmap_crunch with the eight bytes put in front
    // of the file. The glyph sheet is the same for all three, so bits and level decide how it is
    // stored.
    struct Font
    {
        int bits, level;
        unsigned char parameters[8];
    } kinds[] = {
        {32, 0, {65, 24, 8, 8, 8, 1, 40, 1}}, {8, 3, {32, 24, 8, 8, 8, 0, 0, 3}}, {32, 6, {48, 20, 8, 8, 8, 1, 30, 2}}};
    int n = 0;
    for (const Font& f : kinds) {
        zt_tbitmap* p = zt_bitmap_create("Glyphs", 64, 24, f.bits);
        // The sheet of 64 by 24 has three rows of eight cells. The glyph number is its column plus
        // eight times its row, and modulo eight only the column is left: glyph 10, in the second
        // row and third column, is opaque in columns 0 to 2 of its cell and transparent in the
        // rest.
        for (int y = 0; y < 24; y++)
            for (int x = 0; x < 64; x++)
                zt_bitmap_drawpixel(p, x, y, x % 8 <= (x / 8 + y / 8 * 8) % 8 ? 255 : 0, 255, 255, 255, 0, 255, 255,
                                    255, 255);
        // Packing changes the picture itself, so it comes after the drawing and before the save.
        zt_bitmap_crunch(p, f.level);
        int handle = create("seed.pkd");
        zt_bitmap_savechunck(p, handle);
        zt_file_close(handle);
        zt_bitmap_free(p);
        zt_tbitmap* back = zt_bitmap_load("seed.pkd");
        require(back != nullptr, "font picture does not load");
        zt_bitmap_free(back);
        // The length of 8 is given because the parameters may hold zero bytes, as the second
        // kind's do, at which a string made from the pointer alone would stop.
        put("zt_font_fuzz", "font" + std::to_string(n++),
            std::string(reinterpret_cast<const char*>(f.parameters), 8) + tools_takememory("seed.pkd"));
    }
}

// The texture cache file target: files the cache writes for an opaque and an alpha picture
// with the game's stored types and mip levels, one of every type at full size only, and a file
// of an engine version before type 5 existed, whose type 5 is read as type 6; each checked to
// give its first texture back.
zt_tbitmap* texturepicture(int bits)
{
    // Draws an 8 by 8 picture whose left half is opaque and whose right half has an alpha of 64,
    // with a colour that changes along both axes. It is used at 24 bits for the opaque seeds and
    // at 32 for the one with alpha. The caller frees it.
    zt_tbitmap* p = zt_bitmap_create("texture", 8, 8, bits);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            zt_bitmap_drawpixel(p, x, y, x < 4 ? 255 : 64, 40 * x, 30 * y, 100, 0, 255, 255, 255, 255);
    return p;
}

// Writes one texture cache file with the stored types and the mip setting given. Both are settings
// of the engine that stay until they are set again, so each call sets the mask of every type, the
// zeros too, and nothing carries over from the seed before. masks is taken as a whole array, so a
// list of another length does not compile.
void texturecache(const char* seed, int bits, const int (&masks)[ZT_MATERIAL3D_STOREDTYPES], int mipmap)
{
    for (int type = 0; type < ZT_MATERIAL3D_STOREDTYPES; type++)
        zt_material3d_setcachedtexturedirectorymask(type, masks[type]);
    zt_material3d_setcachedtexturedirectorymipmap(mipmap);
    zt_tbitmap* p = texturepicture(bits);
    zt_filememory_directcreate("seed.txc");
    tools_checkwrite("seed.txc", zt_material3d_generatetxc(p, "seed.txc") == 0);
    zt_bitmap_free(p);
    // The loader is given the file's name and nothing about the types, and one picture back from
    // it is enough for the check.
    zt_tbitmap* back = zt_bitmap_loadtxc("seed.txc");
    require(back != nullptr, std::string("texture cache file does not load: ") + seed);
    zt_bitmap_free(back);
    put("zt_txc_fuzz", seed, tools_takememory("seed.txc"));
}

// Builds the older file chunk by chunk, since the writer used for the others stores the present
// version number. A header with version and alpha is followed by one block that states its type
// and size ahead of the picture.
void oldtexturecache()
{
    const int handle = create("seed.txc");
    zt_filechunck_openwrite(handle, "TXCH");
    zt_filechunck_writeintchunck(handle, "VERS", 6000);
    zt_filechunck_writeintchunck(handle, "ALPH", 0);
    zt_filechunck_openwrite(handle, "BTCH");
    zt_filechunck_writeintchunck(handle, "TYPE", 5);
    zt_filechunck_writeintchunck(handle, "SIZE", 8);
    zt_tbitmap* p = texturepicture(24);
    zt_bitmap_savechunck(p, handle);
    zt_bitmap_free(p);
    // The first close ends the block and the second the file's outer chunk. Chunks are closed in
    // the reverse order of their opening.
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_file_close(handle);
    // Asks for type 6 at size 8 although the block says type 5: a picture comes back only if the
    // loader turned the old number into the new one.
    zt_tbitmap* back = zt_material3d_loadtxc("seed.txc", 6, 8);
    require(back != nullptr, "old texture cache file does not load");
    zt_bitmap_free(back);
    put("zt_txc_fuzz", "version6000", tools_takememory("seed.txc"));
}

void texturecaches()
{
    // The index is the stored type, so this set stores types 1, 3, 4, 5 and 7; the next one stores
    // all eight.
    const int game[ZT_MATERIAL3D_STOREDTYPES] = {0, 1, 0, 1, 1, 1, 0, 1};
    const int every[ZT_MATERIAL3D_STOREDTYPES] = {1, 1, 1, 1, 1, 1, 1, 1};
    texturecache("opaque", 24, game, 1);
    texturecache("alpha", 32, game, 1);
    // The 0 turns the mip levels off, so this file has more types than the others but a single
    // size of each.
    texturecache("fullsize", 24, every, 0);
    oldtexturecache();
}

// Script sources for the compiler: declarations of every kind, expressions, blocks and two
// classes, and blocks nested 20 deep.
const char kDeclarations[] = R"(define N,10
undefine N
define LIMIT,3
const speed,float
enum -2
dim FIRST,1
dim SECOND,4
endenum
typedef handle
type point,nothing
dim px,int
dim py,float64
dim pad,3
endtype
type point3,point
dim pz,handle
endtype
template twice,x
add x,x
endtemplate
template put$,$v
mov $d$v,$v
endtemplate
classtype sprite,handle
useclass hero,sprite
declareexternfunction int,sprite_getx,handle,s
declarevekexternfunction nothing,run,pint,p
conststring greeting,"hello"
labeldata table
dataint 1,-2,0x10,0b101
datafloat 1.5
labeldatabyte bytes
databyte 255,256,-1
stringblock text
line one
"quoted" line
endstringblock
ifdef LIMIT,>,2
dim big,int
elsedef
dim small,int
enddef
dim hero,handle
dim p,point3
twice big
put$ 3
big = hero->getx() + p.px + sizeof::point3
group g
{
}
endgroup
resetlinecounter 100
)";
// Declares two functions and then uses them in nested calls, with operators of different rank side
// by side and a minus in front of a number. Conditions are written both with comparisons as
// separate arguments and without parentheses. f is called above the place where it is defined,
// which its declaration allows.
const char kExpressions[] = R"(dim a,int
dim b,int
dim y,float
declarefunction int,f,int,p,int,q
declareexternfunction float,g,int,u
a = b + (b * 2 - (a / 3)) % 5 | 1 & 2 ^ 3 < 1 > 1
y = g(a) * 0.5 - (-1.5)
a = f(f(a, b+1), f(1,2))
a += 2
a <= 1
if(a+1,==,b,and,y,<,2.5)
elseif2(a,==,1,or,b,!=,2)
elseif a,>=,3
else
endif
select(a*2)
case(1+1)
default
endselect
do
continue
loopwhile(a+1,<,10)
end a
function f,p,q
return(p+q)
endfunction
)";
// A class with functions, a main label and a subroutine. for, return and case are written both
// with and without parentheses, and continue and break each sit in an if inside a loop, so the
// compiler has to find the loop across the inner block. The case 20+2 is an expression rather than
// a number.
const char kBlocks[] = R"(class game
declarefunction int,square,int,n
declarefunction int,sum,int,n
dim total,int
dim i,int
dim r,int
function square,n
  return(n * n)
endfunction
function sum,n
  dim k,int
  dim s,string
  r = 0
  for(k,1,<=,n,1)
    r += k
  next
  return r
endfunction
label main
  for i,0,>=,5,1
    total += square(i)
  next
  while(total,>,10)
    total = total / 2
    if(total,==,7)
      continue
    endif
  wend
  do
    total += 1
    if(total,>,20)
      break
    endif
  loopwhile total,<,100
  select total
  case 21
    total = sum(3)
  case(20+2)
    total = 0
  default
    total = -1
  endselect
  gosub const::part
  end total
label part
  ret
)";
// A class that uses nothing of the first one. The two are compiled one after the other and not
// together, since compiles frees everything in between.
const char kOtherClass[] = R"(class helper
declarefunction int,addten,int,v
function addten,v
  return(v + 10)
endfunction
)";

// 20 nested if blocks, each holding a for and a while loop.
std::string nesting()
{
    // The variables are declared first, since the loops count in i0 to i19. Then 20 rounds open an
    // if, a for and a while each, so 60 blocks are open at the deepest point.
    std::string text = "dim a,int\n";
    for (int i = 0; i < 20; i++)
        text += "dim i" + std::to_string(i) + ",int\n";
    for (int i = 0; i < 20; i++)
        text += "if(a,<," + std::to_string(i) + ")\nfor(i" + std::to_string(i) + ",0,<,2,1)\nwhile(a,<," +
                std::to_string(i) + ")\na+=1\n";
    // The closing words run from the inside out: while, for, if. They carry no number, so the same
    // three lines close each level.
    for (int i = 0; i < 20; i++)
        text += "wend\nnext\nendif\n";
    // Built at run time, which is why the list of seeds in sources holds strings and not only
    // pointers to literals.
    return text;
}

// Compiles a source, checked to compile; the class is freed again.
void compiles(const std::string& source)
{
    // The source is wrapped in a text document, which is passed straight to the compiler and not
    // kept here. Compiling goes in two steps, and only the second gives the class or null.
    zt_vek_precompile(zt_winbox_texteditorcreatefrombuffer(source.data(), static_cast<int>(source.size())));
    zt_tvek* vekclass = zt_vek_finishprecompilation();
    require(vekclass != nullptr, "script source");
    // Freeing all classes lets the next source start from nothing, so one seed cannot compile only
    // because of names left by another.
    zt_vek_freeall();
}

void sources()
{
    const struct
    {
        const char* name;
        std::string text;
    } seeds[] = {{"declarations", kDeclarations},
                 {"expressions", kExpressions},
                 {"blocks", kBlocks},
                 {"other_class", kOtherClass},
                 {"deep_nesting", nesting()}};
    for (const auto& seed : seeds) {
        // Compiled before it is put, so a source that the compiler refuses ends the tool without
        // being written.
        compiles(seed.text);
        put("zt_vekcompiler_fuzz", seed.name, seed.text);
    }
    // Files cut at each byte 0, that include each other, themselves and a missing file.
    put("zt_veksource_fuzz", "includes",
        std::string("mov $d1,1\ninclude \"1.vek\"\ninclude \"2.vek\"\nend $d1\0mov $d2,2\ninclude \"3.vek\"\0"
                    "include \"0.vek\"\r\nadd $d1,1\0declarefunction int,f,nothing\ninclude \"missing.vek\"\n",
                    129));
    // The length is given because the text holds zero bytes. Three parts of 15 characters with a
    // zero and a last one of 15 with a line feed make 64. Counting the parts from 0, part 0
    // includes 1, 1 includes 2, 2 includes 3 and 3 includes 1 again, so the includes run in a
    // ring.
    put("zt_veksource_fuzz", "chain",
        std::string("include \"1.vek\"\0include \"2.vek\"\0include \"3.vek\"\0include \"1.vek\"\n", 64));
}

// The precompiled header of the declarations, and a small one.
void headers()
{
    // Makes a precompiled header from a source in a fixed order: precompile, save the header,
    // finish the class, free all, then load the header into the empty compiler. "vocabulary" uses
    // the same declarations that sources compiles as a script.
    const struct
    {
        const char* name;
        const char* text;
    } seeds[] = {{"vocabulary", kDeclarations},
                 {"small", "define N,10\ntemplate t,a\nmov $d1,a\nendtemplate\nconst c,int\n"
                           "declarefunction int,f,int,a,int,b\n"}};
    for (const auto& seed : seeds) {
        zt_vek_precompile(zt_winbox_texteditorcreatefrombuffer(seed.text, static_cast<int>(std::strlen(seed.text))));
        zt_filememory_directcreate("seed.vph");
        // Saved between the two steps of compiling, while the declarations are still at hand.
        // Success is 1 for this call and for the load below, not 0 as for the other save functions
        // used here.
        require(zt_vek_saveprecompiledheader("seed.vph") == 1, "header save");
        require(zt_vek_finishprecompilation() != nullptr, "header source");
        zt_vek_freeall();
        require(zt_vek_loadprecompiledheader("seed.vph") == 1, "header load");
        // An empty source compiles with the loaded header in place, which shows that the header
        // leaves the compiler usable. compiles then frees everything, the state the next seed
        // starts from.
        compiles("");
        put("zt_vekheader_fuzz", seed.name, tools_takememory("seed.vph"));
    }
}
} // namespace

// A sound of count frames: a falling tone over a slower one, so that every codec has work.
zt_tsound* tone(int count, int stereo)
{
    // stereo is 0 or 1 and doubles as a shift, so a sound of 300 frames has 300 or 600 samples.
    // The caller frees the sound.
    zt_tsound* s = zt_sound_create("tone", 22050, stereo, count);
    auto* samples = static_cast<int16_t*>(zt_sound_getbuffer(s));
    // The shift binds tighter than the comparison, so the bound is count doubled for stereo. The
    // first wave steps by about 0.3 less 0.0008 i, which makes it fall until near sample 375. The
    // two amplitudes add up to 18000 at most, well inside 16 bits.
    for (int i = 0; i < count << stereo; i++)
        samples[i] = static_cast<int16_t>(12000 * std::sin(i * 0.3 - i * i * 0.0004) + 6000 * std::sin(i * 0.02));
    return s;
}

// "SOUN" files at every level, mono and stereo, and the same files marked with older versions
// (whose layouts differ); the packed records of levels 1 to 5 as the decoder targets read them:
// stereo flag, 2-byte frame count and the packed bytes.
void sounds()
{
    // Runs through each level twice, mono and stereo. The sound is packed in place, saved as a
    // file, and kept until the end of the round because its packed buffer is read once more for
    // the decoder target.
    for (int level = 0; level <= ZT_SOUND_MAXCRUNCH; level++)
        for (int stereo = 0; stereo <= 1; stereo++) {
            // The length differs from level to level: 300 frames at level 0, 377 at level 1, 531
            // at level 3.
            const int count = 300 + 77 * level;
            zt_tsound* s = tone(count, stereo);
            zt_sound_crunch(s, level);
            int handle = create("seed.snd");
            zt_sound_savechunck(s, handle);
            zt_file_close(handle);
            const std::string file = tools_takememory("seed.snd");
            const std::string name = "level" + std::to_string(level) + (stereo ? "_stereo" : "_mono");
            put("zt_sound_soun_fuzz", name, file);
            // The file is searched for the tag instead of counting on a fixed place for it. The
            // first match is the one used.
            const size_t vers = file.find("VERS");
            require(vers != std::string::npos, "a SOUN file without VERS");
            // The tag and the chunk's size take four bytes each, so the number starts eight bytes
            // behind the match. It is written low byte first: 6225 is 0x1851 and becomes 51 18 00
            // 00. Each version starts again from an untouched copy of the file.
            for (int version : {4000, 5000, 6000, 6225}) {
                std::string old = file;
                for (int b = 0; b < 4; b++)
                    old[vers + 8 + b] = static_cast<char>(version >> (8 * b));
                put("zt_sound_soun_fuzz", name + "_version" + std::to_string(version), old);
            }
            // Level 0 has no decoder target, because its samples are not packed.
            if (level > 0) {
                // The frame count is stored low byte first, so 377, which is 0x0179, becomes 79
                // 01. It counts frames and not samples, so it is the same for mono and stereo.
                const std::string header = {static_cast<char>(stereo), static_cast<char>(count & 0xFF),
                                            static_cast<char>(count >> 8)};
                put(("zt_sound_crunch" + std::to_string(level) + "_fuzz").c_str(), stereo ? "stereo" : "mono",
                    header + std::string(static_cast<const char*>(s->buffer), static_cast<size_t>(s->crunchsize)));
            }
            zt_sound_free(s);
        }
}

// RIFF WAVE files of 8-bit and 16-bit samples, mono and stereo, one with a chunk of odd size
// (and its pad byte) before the data.
void wavs()
{
    // Gives the low bytes of v, lowest first, as the RIFF format stores its numbers: 11025 is
    // 0x2B11 and in four bytes becomes 11 2B 00 00.
    auto le = [](uint32_t v, int bytes) {
        std::string out;
        for (int b = 0; b < bytes; b++)
            out.push_back(static_cast<char>(v >> (8 * b)));
        return out;
    };
    for (int bits : {8, 16})
        for (int channels : {1, 2})
            for (bool odd : {false, true}) {
                std::string data;
                // 8-bit samples are unsigned around 128 and run from 28 to 228 here. 16-bit ones
                // are signed: the value goes through int before it becomes unsigned, so a negative
                // one keeps its two's complement bytes, -2 as FE FF.
                for (int i = 0; i < 200 * channels; i++)
                    data += bits == 8 ? le(128 + static_cast<int>(100 * std::sin(i * 0.2)), 1)
                                      : le(static_cast<uint32_t>(static_cast<int>(20000 * std::sin(i * 0.2))), 2);
                // Bytes of one frame, from which the byte rate follows too: two channels of 16
                // bits give 4 and 44100 bytes a second.
                const int align = channels * bits / 8;
                // Everything behind the RIFF tag and its size, so the length of body is the very
                // number the header needs. The format chunk gives 16 as its size and holds fields
                // of 2, 2, 4, 4, 2 and 2 bytes.
                std::string body = "WAVEfmt " + le(16, 4) + le(1, 2) + le(static_cast<uint32_t>(channels), 2) +
                                   le(11025, 4) + le(static_cast<uint32_t>(11025 * align), 4) +
                                   le(static_cast<uint32_t>(align), 2) + le(static_cast<uint32_t>(bits), 2);
                // The chunk states a size of 3 and four bytes follow: RIFF pads a chunk to an even
                // length without counting the pad. A reader that steps by the stated size alone
                // would land one byte short of "data".
                if (odd)
                    body += "LIST" + le(3, 4) + "abc" + std::string(1, '\0');
                // The data length is always even, since there are 200 samples per channel of one
                // or two bytes, so this chunk needs no pad of its own.
                body += "data" + le(static_cast<uint32_t>(data.size()), 4) + data;
                put("zt_sound_wav_fuzz",
                    "pcm" + std::to_string(bits) + "_channels" + std::to_string(channels) + (odd ? "_pad" : ""),
                    "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body);
            }
}

// Three-frame vid files: pictures packed with methods 0, 2, 9 and 10, with and without sound,
// and a sound-only film.
void videos()
{
    struct film
    {
        int method, fps, frequency;
    };
    // A frequency of 0 makes a film without sound, and a rate of 0 frames a second the one without
    // pictures. Method 0 stands in the list twice, once with pictures and once for the film of
    // sound alone.
    for (const film& f : {film{0, 10, 8000}, film{2, 10, 0}, film{9, 15, 11025}, film{10, 10, 0}, film{0, 0, 8000}}) {
        zt_filememory_directcreate("seed.vid");
        zt_tvideostream* s = zt_videostream_new();
        // The stream takes its settings from these fields, so they are filled in before the open,
        // which is what starts the file.
        s->sizex = 24;
        s->sizey = 16;
        s->videocrunch = f.method;
        s->framepersecond = f.fps;
        s->soundfrequency = f.frequency;
        s->maxsizeperframe = 400;
        require(zt_videostream_open(s, "seed.vid", 0) == 1, "a vid file not opened for writing");
        for (int frame = 0; frame < 3; frame++) {
            // Whether there is a picture or a sound buffer depends on the film, so each is filled
            // only where it exists. The pixels and the phase of the tone both move with the frame
            // number, so no two frames are alike.
            if (s->bitmap != nullptr)
                for (int i = 0; i < s->sizex * s->sizey; i++)
                    reinterpret_cast<uint16_t*>(s->bitmap->picture)[i] = static_cast<uint16_t>(i * 37 + frame * 999);
            if (s->sound != nullptr)
                for (int i = 0; i < s->sound->size / 2; i++)
                    static_cast<int16_t*>(s->sound->buffer)[i] = static_cast<int16_t>(9000 * std::sin(i * 0.1 + frame));
            // The write answers the number of the frame it wrote, 0, 1 and then 2, so this also
            // checks that none was dropped or counted twice.
            require(zt_videostream_write(s) == frame, "a vid frame not written");
        }
        // The close is checked like a writer, and only after it are the stream freed and the file
        // taken.
        tools_checkwrite("seed.vid", zt_videostream_close(s) == 0);
        zt_videostream_free(s);
        put("zt_videostream_vid_fuzz",
            "method" + std::to_string(f.method) + "_fps" + std::to_string(f.fps) + "_sound" +
                std::to_string(f.frequency),
            tools_takememory("seed.vid"));
    }
}

// Items of the seed octrees: boxes of half size 0.5 on a 4 x 4 x 4 grid in the cube of half
// size 8; the callback answers the octree build as the engine's owners do.
void* gridbox(float* hx, float* hy, float* hz, float* radius, int32_t* index, void*, int32_t mode, float x, float y,
              float z)
{
    // The items exist only as numbers. The address of this variable stands for any of them, since
    // the answer only has to differ from null.
    static int item;
    // A call without a radius or with a negative index asks for nothing that this callback can
    // give.
    if (radius == nullptr || *index < 0)
        return nullptr;
    // The three pointers carry values both ways: in a search they come in as the half size of the
    // cube asked about and go out as the reach of the item found.
    float* half[3] = {hx, hy, hz};
    const float centre[3] = {x, y, z};
    for (int32_t i = *index; i < 64; i++) {
        // The low two bits of i give the column in x, the next two that in y and the rest that in
        // z, four units apart from -6 to 6. Item 27 is 3, 2 and 1, so its centre is (6, 2, -2).
        const float c[3] = {-6.0f + 4.0f * float(i & 3), -6.0f + 4.0f * float((i >> 2) & 3),
                            -6.0f + 4.0f * float(i >> 4)};
        float reach[3];
        bool inside = true;
        for (int a = 0; a < 3; a++) {
            // The distance from the cube's centre to the far side of the box on one axis. In the
            // cube around 0 with half size 8 an item at 6 reaches 6.5 and is inside; in one around
            // 4 with half size 4 it reaches 2.5.
            reach[a] = std::fabs(c[a] - centre[a]) + 0.5f;
            inside = inside && reach[a] <= *half[a];
        }
        // Outside a search the question is about item *index itself, so the loop answers in its
        // first round: its centre in position mode, otherwise its half size of 0.5. The radius
        // 0.866 is half the diagonal of a box of side 1.
        if (mode != ZT_OCTREE_SEARCH) {
            for (int a = 0; a < 3; a++)
                *half[a] = mode == ZT_OCTREE_POSITION ? c[a] : 0.5f;
            *radius = 0.866f;
            return &item;
        }
        if (!inside)
            continue;
        // Written only once the item is known to fit, since the comparison above reads the cube's
        // half sizes through the same pointers.
        for (int a = 0; a < 3; a++)
            *half[a] = reach[a];
        *radius = std::sqrt((reach[0] * reach[0] + reach[1] * reach[1]) + reach[2] * reach[2]);
        *index = i;
        // *index tells the caller which item was found. Items that do not fit are passed over, and
        // null means that none from the index given onwards does.
        return &item;
    }
    return nullptr;
}

// Path-finding graphs: four nodes with links, with and without their table and octree, an empty
// chunk, and the layout of version 256 (names of 256 bytes, no indexes, no octree) with a table
// to build on load.
void graphs()
{
    // The settings field is put into the system for the length of the function, so the octree is
    // built to the depth given here. It is taken out again before it is freed, or the system would
    // be left with a pointer to freed memory.
    zt_tfield* settings = zt_field_new();
    zt_field_insertkey(settings, "quindral_octreedepth", "10", "int1");
    zt_sys_setfield(settings);
    zt_tpathfind* graph = zt_pathfind_new();
    const float at[][3] = {{0, 0, 0}, {100, 0, 0}, {100, 10, 100}, {0, 0, 100}};
    for (const auto& p : at) {
        // A new node becomes the last one, so its index is the count less one after the insert.
        zt_pathfind_insertnode(graph);
        zt_pathfind_setnodepos(graph, graph->nbnode - 1, p[0], p[1], p[2]);
        zt_pathfind_setnoderadius(graph, graph->nbnode - 1, 20.0f);
    }
    // Links the nodes in a ring: 0 to 1, 1 to 2, 2 to 3 and, through the modulo, 3 back to 0. The
    // extra link from 2 to 0 crosses the square, so there is more than one way between some nodes.
    for (int32_t i = 0; i < 4; i++)
        zt_pathfind_linknode(graph, i, (i + 1) % 4, 5.0f);
    zt_pathfind_linknode(graph, 2, 0, 8.0f);
    // Saves a graph and checks the load through a file installed again from the bytes taken, which
    // stay alive in bytes meanwhile. g may be null: an empty chunk is saved then, and the check
    // does not ask for a graph back.
    const auto seed = [](const char* name, zt_tpathfind* g) {
        const int handle = create("seed.path");
        zt_pathfind_savechunck(g, handle);
        zt_file_close(handle);
        const std::string bytes = tools_takememory("seed.path");
        zt_filememory_directinstall("seed.path", bytes.data(), int(bytes.size()));
        zt_tpathfind* loaded = zt_pathfind_load("seed.path");
        zt_filememory_uninstall("seed.path");
        require(g == nullptr || loaded != nullptr, std::string("graph seed ") + name);
        zt_pathfind_free(loaded);
        put("zt_pathfind_path_fuzz", name, bytes);
    };
    seed("links", graph);
    // Run between two saves, so the same graph gives a seed without its table and one with it. The
    // octree must have nodes afterwards, or the second seed would not hold one.
    zt_pathfind_buildway(graph);
    require(graph->octree.nbnode > 0, "graph octree");
    seed("table", graph);
    zt_pathfind_free(graph);
    // Null goes to the system first and the field is freed after it. The seeds from here on are
    // made without settings.
    zt_sys_setfield(nullptr);
    zt_field_free(settings);
    seed("empty", nullptr);
    const int handle = create("seed.path");
    zt_filechunck_openwrite(handle, "PATH");
    zt_filechunck_writeintchunck(handle, "VERS", 256);
    char name[ZT_STR_SIZE] = "old";
    zt_filechunck_openwrite(handle, "NAME");
    zt_filechunck_write(handle, name, ZT_STR_SIZE);
    zt_filechunck_close(handle);
    // The flag says that the table was built while the file holds none, which leaves it to the
    // loader to make one.
    zt_filechunck_writeintchunck(handle, "FLAG", int(ZT_PATHFIND_WAYBUILT));
    zt_filechunck_openwrite(handle, "NODE");
    zt_filechunck_writeint(handle, 2);
    // Each node is a fixed run of fields with no chunks inside, its name filling 256 bytes. The
    // buffer is larger than that, so the write takes its first half only. 1 - i is the index of
    // the other node, 1 for node 0 and 0 for node 1.
    for (int32_t i = 0; i < 2; i++) {
        zt_filechunck_write(handle, name, 256);
        for (int value : {1, 0, 0, 0})
            zt_filechunck_writeint(handle, value);
        zt_filechunck_writefloat(handle, float(i) * 50.0f);
        zt_filechunck_writefloat(handle, -1.0f);
        for (int value : {0, 1, 1 - i})
            zt_filechunck_writeint(handle, value);
        zt_filechunck_writefloat(handle, 3.0f);
        zt_filechunck_writeint(handle, 0);
    }
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_file_close(handle);
    put("zt_pathfind_path_fuzz", "version256", tools_takememory("seed.path"));
}

// Diagram graphs: one with a picture, a reference, linked nodes, a node field holding a graph
// and an event; an empty one; and the layout before version 6227 with 512-byte names.
void grapheditors()
{
    // Saves the graph, loads it back and stores the bytes. The graph saved stays with the caller;
    // only the loaded copy is freed here.
    const auto seed = [](const char* name, zt_tgrapheditor* g) {
        zt_filememory_directcreate("seed.grp");
        tools_checkwrite("seed.grp", zt_grapheditor_save(g, "seed.grp") == 0);
        zt_tgrapheditor* loaded = zt_grapheditor_load("seed.grp");
        require(loaded != nullptr, std::string("grapheditor seed ") + name);
        zt_grapheditor_free(loaded);
        put("zt_grapheditor_grph_fuzz", name, tools_takememory("seed.grp"));
    };
    zt_tgrapheditor* graph = zt_grapheditor_new();
    zt_grapheditor_setname(graph, "plan");
    // The picture goes in before the nodes and the event, which name it by its index 0.
    zt_grapheditor_insertbitmap(graph, zt_bitmap_create("tile", 4, 4, 16));
    zt_grapheditor_insertref(graph);
    zt_grapheditor_refsettype(zt_grapheditor_getindexedref(graph, 0), "room");
    zt_field_insertkey(zt_grapheditor_refgetfield(zt_grapheditor_getindexedref(graph, 0)), "size", "3", "int1");
    // The nodes share the type name of the reference, and stand 136 units apart in one row.
    for (int i = 0; i < 3; i++) {
        zt_grapheditor_insertnode(graph);
        zt_grapheditor_nodesettype(zt_grapheditor_getindexednode(graph, i), "room");
        zt_grapheditor_nodesetpos(zt_grapheditor_getindexednode(graph, i), i * 136, 40);
    }
    zt_grapheditor_nodesetbitmap(graph, zt_grapheditor_getindexednode(graph, 1), 0);
    // Links are kept by the node they start from and name their target by index: 0 to 1, 1 to 2
    // and 2 back to 0, a ring.
    zt_grapheditor_nodeinsertlink(graph, zt_grapheditor_getindexednode(graph, 0), 1);
    zt_grapheditor_nodeinsertlink(graph, zt_grapheditor_getindexednode(graph, 1), 2);
    zt_grapheditor_nodeinsertlink(graph, zt_grapheditor_getindexednode(graph, 2), 0);
    // Called once the nodes have their types, since it works on the references and the nodes that
    // go with them. The field of node 2 is given its graph only after that.
    zt_grapheditor_updatereference(graph);
    zt_field_setgrapheditor(zt_grapheditor_nodegetfield(zt_grapheditor_getindexednode(graph, 2)), zt_grapheditor_new());
    zt_grapheditor_insertevent(graph);
    zt_grapheditor_eventsetbitmap(graph, zt_grapheditor_getindexedevent(graph, 0), 0);
    seed("plan", graph);
    // Freed before the variable is used again for the empty graph.
    zt_grapheditor_free(graph);
    graph = zt_grapheditor_new();
    seed("empty", graph);
    zt_grapheditor_free(graph);

    // Chunks are written by hand here, as the engine's writer stores the present layout. The same
    // buffer serves as the graph's name and as the node's name and type, each written at its full
    // fixed size.
    const int handle = create("seed.grp");
    char name[ZT_STR_SIZE] = "old";
    zt_filechunck_openwrite(handle, "GRPH");
    zt_filechunck_writeintchunck(handle, "VERS", 6226);
    zt_filechunck_openwrite(handle, "NAME");
    zt_filechunck_write(handle, name, ZT_STR_SIZE);
    zt_filechunck_close(handle);
    zt_filechunck_openwrite(handle, "NODE");
    zt_filechunck_writeint(handle, 1);
    for (const char* tag : {"NAME", "TYPE"}) {
        zt_filechunck_openwrite(handle, tag);
        zt_filechunck_write(handle, name, ZT_STR_SIZE);
        zt_filechunck_close(handle);
    }
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_file_close(handle);
    put("zt_grapheditor_grph_fuzz", "version6226", tools_takememory("seed.grp"));
}

// Octrees as meshes and worlds store them: a built one with excludes, an empty chunk, and the
// layout before version 6224 with one half size per node.
void octrees()
{
    // The callback supplies the items, and the cube lies around the origin with half size 8, which
    // takes in the whole grid: its outermost boxes end at 6.5.
    zt_toctree* octree = zt_octree_new(gridbox, nullptr, 0.0f, 0.0f, 0.0f, 8.0f, 8.0f, 8.0f, 1.0f);
    require(octree != nullptr, "octree build");
    int handle = create("seed.otr");
    zt_octree_savechunck(octree, handle);
    zt_file_close(handle);
    zt_octree_free(octree);
    // From here on one name and one handle variable serve for three files in turn. That works
    // because each file is taken, and so removed, before the next is created.
    const std::string built = tools_takememory("seed.otr");
    put("zt_octree_otre_fuzz", "grid", built);
    handle = create("seed.otr");
    zt_octree_savechunck(nullptr, handle);
    zt_file_close(handle);
    put("zt_octree_otre_fuzz", "empty", tools_takememory("seed.otr"));
    handle = create("seed.otr");
    zt_filechunck_openwrite(handle, "OTRE");
    zt_filechunck_writeintchunck(handle, "VERS", 6000);
    zt_filechunck_writeintchunck(handle, "LEVL", 2);
    zt_filechunck_openwrite(handle, "NODE");
    // Node 0 (level 0) holds item 0 and has node 1 as child; node 1 (level 1) holds items 1 and 2.
    const std::vector<std::vector<int>> nodes = {{0, 1, 1, 1, 0}, {1, 0, 2, 1, 2}};
    zt_filechunck_writeint(handle, 2);
    // The first number of a row is the node's level, and the others follow its floats: a count of
    // children with their indexes, then a count of items with theirs. Node 1 has 0 children and
    // the 2 items 1 and 2.
    for (const std::vector<int>& node : nodes) {
        zt_filechunck_writeint(handle, node[0]);
        // The fourth float is the half size, which halves from one level to the next: 4 at level 0
        // and 2 at level 1.
        for (float f : {1.0f, 2.0f, 3.0f, 4.0f / float(node[0] + 1), 7.0f})
            zt_filechunck_writefloat(handle, f);
        for (size_t k = 1; k < node.size(); k++)
            zt_filechunck_writeint(handle, node[k]);
    }
    zt_filechunck_close(handle);
    zt_filechunck_openwrite(handle, "EXCL");
    zt_filechunck_writeint(handle, 1);
    zt_filechunck_writeint(handle, 4);
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_file_close(handle);
    // Put back to -1 before the open, so that the number of the closed handle is not carried into
    // the load.
    handle = -1;
    zt_file_open("seed.otr", &handle, 1);
    // Loaded by handle and size, since an octree is a part of other files and is read as a chunk,
    // not by file name. The file is taken only after this check.
    zt_toctree* old = zt_octree_loadchunck(handle, zt_file_getsize("seed.otr"), 0);
    zt_file_close(handle);
    require(old != nullptr, "old octree load");
    zt_octree_free(old);
    put("zt_octree_otre_fuzz", "version6000", tools_takememory("seed.otr"));
}

// The path in the memory file name, freed; false when it does not load.
bool pathloads(const char* name)
{
    int handle = -1;
    zt_file_open(name, &handle, 1);
    zt_tpath* path = zt_path_loadchunck(handle, zt_file_getsize(name), 0);
    zt_file_close(handle);
    zt_path_free(path);
    return path != nullptr;
}

// Paths: six keys stored raw and packed, a path without keys, and keys of eight floats as
// version 6245 stored them, packed as a system field of their own asks.
void paths()
{
    // Whatever field the system had is remembered and put back at the end. The function needs one
    // of its own because zt_sys_setpack changes the packing method through the system's field.
    zt_tfield* system = zt_sys_getfield();
    zt_tfield* field = zt_field_new();
    zt_field_insertkey(field, "quindral_pack", "0", "int1");
    zt_sys_setfield(field);
    zt_tpath* path = zt_path_new();
    zt_path_setname(path, "route");
    zt_path_setanimationspeed(path, 0x8000);
    // Key k is inserted at position k and then filled, so the keys stay in order. Key 3 gets the
    // position (30, 1, -3) and the angles 2100, 8000 and 300.
    for (int k = 0; k < 6; k++) {
        zt_path_insertkey(path, k);
        zt_path_setkey(path, k, float(k) * 10.0f, float(k % 2), -float(k), 700 * k, 8000, 100 * k);
    }
    zt_tpath* empty = zt_path_new();
    const struct
    {
        zt_tpath* path;
        int method;
        const char* name;
    } seeds[] = {{path, 0, "raw"}, {path, 5, "packed"}, {empty, 5, "empty"}};
    // The method is set before each save, as saving is what packs. "raw" and "packed" are the same
    // path and differ in nothing but this setting.
    for (const auto& seed : seeds) {
        zt_sys_setpack(seed.method);
        const int handle = create("seed.pt3d");
        zt_path_savechunck(seed.path, handle);
        zt_file_close(handle);
        require(pathloads("seed.pt3d"), std::string("path seed ") + seed.name);
        put("zt_path_pt3d_fuzz", seed.name, tools_takememory("seed.pt3d"));
    }
    // The old field goes back before the own one is freed, so the system does not point at freed
    // memory in between.
    zt_sys_setfield(system);
    zt_field_free(field);
    zt_path_free(empty);
    zt_path_free(path);
    const int handle = create("seed.pt3d");
    zt_filechunck_openwrite(handle, "PT3D");
    zt_filechunck_writeintchunck(handle, "VERS", 6245);
    zt_filechunck_writeintchunck(handle, "PACK", 0);
    zt_filechunck_writepackedstringchunck(handle, "NAME", "old");
    zt_filechunck_writeintchunck(handle, "SPED", 0x10000);
    // Two keys are announced and 16 floats follow, eight for each key. They run from 0 to 7.5 in
    // halves.
    zt_filechunck_writeintchunck(handle, "NQUT", 2);
    zt_filechunck_openwrite(handle, "QUAT");
    for (int f = 0; f < 16; f++)
        zt_filechunck_writefloat(handle, float(f) * 0.5f);
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_file_close(handle);
    require(pathloads("seed.pt3d"), "path seed version6245");
    put("zt_path_pt3d_fuzz", "version6245", tools_takememory("seed.pt3d"));
}

// Loads the event box in the memory file name and frees it again; false when the load gives none.
// The memory file stays, so the caller can still take its bytes.
bool eventboxloads(const char* name)
{
    int handle = -1;
    zt_file_open(name, &handle, 1);
    zt_teventbox* box = zt_eventbox_loadchunck(handle, zt_file_getsize(name), 0);
    zt_file_close(handle);
    zt_eventbox_free(box);
    return box != nullptr;
}

// Event boxes: a turned solid box with a field, a round trigger, and a box of version 5713 with
// its name in a 512-byte field and angles it does not read.
void eventboxes()
{
    // The first box sets each part that a box can store, the second only its type and radius, so
    // one file holds set values and the other mostly defaults.
    zt_teventbox* solid = zt_eventbox_new();
    zt_eventbox_setname(solid, "wall");
    zt_eventbox_setfirstpos(solid, 100.0f, -20.0f, 300.0f);
    zt_eventbox_setsize(solid, 50.0f, 80.0f, 10.0f);
    zt_eventbox_setang(solid, 0, 1024, 300);
    zt_eventbox_setcollisionid(solid, 6);
    zt_eventbox_enable(solid);
    // The field is handed to the box and not freed here.
    zt_tfield* field = zt_field_new();
    zt_field_insertkey(field, "door", "3", "int1");
    zt_eventbox_setfield(solid, field);
    zt_teventbox* round = zt_eventbox_new();
    zt_eventbox_settype(round, ZT_EVENTBOX_TYPESPHERE);
    zt_eventbox_setradius(round, 40.0f);
    const struct
    {
        zt_teventbox* box;
        const char* name;
    } seeds[] = {{solid, "solid"}, {round, "round"}};
    for (const auto& seed : seeds) {
        const int handle = create("seed.evtb");
        zt_eventbox_savechunck(seed.box, handle);
        zt_file_close(handle);
        require(eventboxloads("seed.evtb"), std::string("event box seed ") + seed.name);
        put("zt_eventbox_evtb_fuzz", seed.name, tools_takememory("seed.evtb"));
    }
    zt_eventbox_free(round);
    zt_eventbox_free(solid);
    // The older box is written chunk by chunk with its name at the full fixed size. Its three
    // angles of 512 stand in the file though that version's loader passes over them, so the reader
    // has to step past a chunk it does not use.
    const int handle = create("seed.evtb");
    zt_filechunck_openwrite(handle, "EVTB");
    zt_filechunck_writeintchunck(handle, "VERS", 5713);
    zt_filechunck_openwrite(handle, "NAME");
    char name[ZT_EVENTBOX_NAMESIZE] = "old";
    zt_filechunck_write(handle, name, ZT_EVENTBOX_NAMESIZE);
    zt_filechunck_close(handle);
    zt_filechunck_writeintchunck(handle, "CLID", 1);
    zt_filechunck_openwrite(handle, "ANGL");
    for (int a = 0; a < 3; a++)
        zt_filechunck_writeint(handle, 512);
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_file_close(handle);
    require(eventboxloads("seed.evtb"), "event box seed version5713");
    put("zt_eventbox_evtb_fuzz", "version5713", tools_takememory("seed.evtb"));
}

// The light in the memory file name, freed; false when it does not load.
bool lightloads(const char* name)
{
    int handle = -1;
    zt_file_open(name, &handle, 1);
    zt_tlight* light = zt_light_loadchunck(handle, zt_file_getsize(name), 0);
    zt_file_close(handle);
    // The test is made before the free, so the pointer is not looked at once its light is gone.
    const bool loaded = light != nullptr;
    zt_light_free(light);
    return loaded;
}

// Lights: one with every part and a field, one without field, and the name of an old version
// in its 512-byte field.
void lights()
{
    zt_tlight* light = zt_light_new();
    zt_light_setname(light, "lamp");
    zt_light_setworld(light);
    zt_light_setshadow(light);
    zt_light_setfirstpos(light, 10.0f, -20.0f, 30.5f);
    zt_light_setradius(light, 800.0f);
    zt_light_setcolor(light, 255, 128, 0);
    // Copied before the field is added to the first light. That order is what leaves the copy
    // without one while the rest is equal.
    zt_tlight* bare = zt_light_copy(light);
    light->field = zt_field_new();
    zt_field_insertkey(light->field, "power", "3", "int1");
    // Binding the pair gives the light and the name of its seed together. The full light is
    // written first, and neither is changed by the save.
    for (const auto& [record, name] : {std::pair{light, "full"}, std::pair{bare, "nofield"}}) {
        const int handle = create("seed.lig");
        zt_light_savechunck(record, handle);
        zt_file_close(handle);
        require(lightloads("seed.lig"), std::string("light seed ") + name);
        put("zt_light_ligh_fuzz", name, tools_takememory("seed.lig"));
    }
    zt_light_free(bare);
    zt_light_free(light);
    // The old layout with only a version, a fixed name and flags. The parts that are not in the
    // file are left to the loader's defaults, and the check asks only that a light comes back.
    const int handle = create("seed.lig");
    zt_filechunck_openwrite(handle, "LIGH");
    zt_filechunck_writeintchunck(handle, "VERS", 6000);
    zt_filechunck_openwrite(handle, "NAME");
    char name[ZT_LIGHT_NAMESIZE] = "old";
    zt_filechunck_write(handle, name, ZT_LIGHT_NAMESIZE);
    zt_filechunck_close(handle);
    zt_filechunck_writeintchunck(handle, "FLAG", 0x1D);
    zt_filechunck_close(handle);
    zt_file_close(handle);
    require(lightloads("seed.lig"), "light seed version6000");
    put("zt_light_ligh_fuzz", "version6000", tools_takememory("seed.lig"));
}

// A scene with a material (a picture and its settings), a triangle mesh with normals, keys, morph
// frames, an octree and a property record, a child triangle, and camera keys.
zt_tscn3d* seedscene()
{
    // Assembles the scene by hand in the engine's own arrays. Objects come first, then the lists
    // that tie them together, then the extra data of the first object, and the pointers between
    // them last. The caller frees the scene, which holds the picture and the field as well.
    zt_tscn3d* scene = zt_scn3d_new();
    zt_str_copy(scene->name, "seed");
    scene->quaternspeed = 0x10000;
    zt_tmaterial3d* m = zt_array_insertcell(&scene->nbmaterial, &scene->material, 0, "zt_fuzzcorpus.cpp", __LINE__);
    m->bitmap = zt_bitmap_create("fire", 4, 4, 16);
    zt_material3d_setanimationtype(m, ZT_MATERIAL3D_TEXTURE);
    zt_material3d_setanimationspeed(m, 100);
    for (int i = 0; i < 2; i++) {
        zt_tobj3d* obj = zt_array_insertcell(&scene->nbobj3d, &scene->obj3d, i, "zt_fuzzcorpus.cpp", __LINE__);
        // The first object gets -1, no parent, and the second 0, the first object. The root list
        // and the child list filled below say the same from the other side and have to agree with
        // it.
        obj->parent = i - 1;
        zt_obj3d_setname(obj, i == 0 ? "mesh" : "child");
        zt_obj3d_insertpoint(obj, 0.0f, 0.0f, 0.0f);
        zt_obj3d_insertpoint(obj, 1.0f, 0.0f, 0.0f);
        zt_obj3d_insertpoint(obj, 0.0f, 1.0f, 0.0f);
        zt_obj3d_insertface(obj, 0, 1, 2);
    }
    *zt_array_insertcell(&scene->nbroot, &scene->root, 0, "zt_fuzzcorpus.cpp", __LINE__) = 0;
    // Taken only after the last insert into the object list: the insert is given the address of
    // the list's pointer and so may move the list, which would leave an earlier pointer behind.
    zt_tobj3d* quad = &scene->obj3d[0];
    *zt_array_insertcell(&quad->nbchild, &quad->child, 0, "zt_fuzzcorpus.cpp", __LINE__) = 1;
    // One normal for each point, so the count is read from the object and not written as 3.
    zt_array_create(&quad->nbnormal, &quad->normalsrc, quad->nbpoint, "zt_fuzzcorpus.cpp", __LINE__);
    zt_array_create(&quad->nbquaternanim, &quad->quaternanim, 2, "zt_fuzzcorpus.cpp", __LINE__);
    quad->nbmorphanim = 2;
    // Morph points and normals lie frame after frame in one array, so their count is the two
    // frames times the points of the object: 6 for these three points.
    zt_array_create(&quad->nbmorphpoint, &quad->morphpoint, 2 * quad->nbpoint, "zt_fuzzcorpus.cpp", __LINE__);
    zt_array_create(&quad->nbmorphnormal, &quad->morphnormal, 2 * quad->nbpoint, "zt_fuzzcorpus.cpp", __LINE__);
    // The smallest octree there is: one level with one node that includes one item.
    quad->octree.nblevel = 1;
    zt_array_create(&quad->octree.nbnode, &quad->octree.node, 1, "zt_fuzzcorpus.cpp", __LINE__);
    zt_array_create(&quad->octree.node[0].nbinclude, &quad->octree.node[0].include, 1, "zt_fuzzcorpus.cpp", __LINE__);
    quad->field = zt_field_new();
    zt_field_setname(quad->field, "props");
    zt_array_create(&scene->nbcameraanim, &scene->cameraanim, 2, "zt_fuzzcorpus.cpp", __LINE__);
    // Comes last, when none of the scene's arrays will be made or grown any more, so the pointers
    // it sets stay right.
    for (int i = 0; i < scene->nbobj3d; i++)
        zt_obj3d_makepointer(&scene->obj3d[i], scene);
    return scene;
}

// Writes a chunk of a count and 32-bit words. The count is that of the records and is not checked
// against the words: three points take nine words, and materials passes a count of 9 with a single
// word to make a chunk that is too short.
void intsdata(int handle, const char* tag, int count, const std::vector<int>& words)
{
    zt_filechunck_openwrite(handle, tag);
    zt_filechunck_writeint(handle, count);
    for (int w : words)
        zt_filechunck_writeint(handle, w);
    zt_filechunck_close(handle);
}

// A scene of version 5500: names in 512-byte fields, the radius alone, 48-byte faces, corners of
// 16-bit coordinates and keys of eight floats.
void oldscene(int handle)
{
    char name[ZT_STR_SIZE] = "old";
    zt_filechunck_openwrite(handle, "SCEN");
    zt_filechunck_writeintchunck(handle, "VERS", 5500);
    zt_filechunck_openwrite(handle, "NAME");
    zt_filechunck_write(handle, name, ZT_STR_SIZE);
    zt_filechunck_close(handle);
    zt_filechunck_writeintchunck(handle, "PACK", 0);
    zt_filechunck_openwrite(handle, "OBJE");
    zt_filechunck_writeint(handle, 1);
    zt_filechunck_openwrite(handle, "MODL");
    zt_filechunck_openwrite(handle, "NAME");
    zt_filechunck_write(handle, name, ZT_STR_SIZE);
    zt_filechunck_close(handle);
    zt_filechunck_writeintchunck(handle, "FLAG", 0x40);
    // Three chunks of floats share the loop. The tag that begins with S holds a single number, the
    // radius, and the other two hold three each.
    for (const char* tag : {"BARI", "CENT", "SPHE"}) {
        zt_filechunck_openwrite(handle, tag);
        for (int a = 0; a < (tag[0] == 'S' ? 1 : 3); a++)
            zt_filechunck_writefloat(handle, 1.0f);
        zt_filechunck_close(handle);
    }
    // The bit pattern of the float 1.0, so that floats can go through the same list of integers as
    // indexes and flags.
    const int one = 0x3F800000;
    // Three points of three floats each: (0, 0, 0), (1, 0, 0) and (0, 1, 0), one triangle for the
    // face that follows.
    intsdata(handle, "VERT", 3, {0, 0, 0, one, 0, 0, 0, one, 0});
    // Flag, 3 channels and 3 corners, render modes 22, 11, 40, 16, colours, first corner, materials.
    intsdata(handle, "FACE", 1, {0, 3 << 16 | 3, 0x10280B16, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Three corners of seven words, each beginning with the number of its point, 0, 1 and 2. Two
    // 16-bit values share a word, the low half first: 0x0100FFF9 holds -7 and 256, and 0x00060005
    // holds 5 and 6.
    intsdata(handle, "PFCS", 3, {0, 0, 0, 0x0100FFF9, 0, 0x00060005, 0, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0});
    // One key of eight floats, of which the fourth and the last are 1.
    intsdata(handle, "QUAT", 1, {0, 0, 0, one, 0, 0, 0, one});
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    // One root, the object with index 0.
    zt_filechunck_openwrite(handle, "HIER");
    zt_filechunck_writeint(handle, 1);
    zt_filechunck_writeint(handle, 0);
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
}

// Scene files: the seed scene plain and packed, one of an old layout, and an empty scene chunk.
void scenes()
{
    // The scene is changed as the function goes on: it is saved without render geometry first,
    // then given some and saved again. The settings field is there so that zt_sys_setpack has a
    // packing value to change.
    zt_tscn3d* scene = seedscene();
    zt_tfield* settings = zt_field_new();
    zt_field_insertkey(settings, "quindral_pack", "0", "");
    zt_sys_setfield(settings);
    // Saved, checked to load with as many geometry meshes, and kept as a seed.
    const auto seed = [scene](int pack, const std::string& name) {
        zt_sys_setpack(pack);
        int handle = create("seed.scn");
        zt_scn3d_savechunck(scene, handle);
        zt_file_close(handle);
        handle = -1;
        zt_file_open("seed.scn", &handle, 1);
        zt_tscn3d* loaded = zt_scn3d_loadchunck(handle, zt_file_getsize("seed.scn"), 0);
        zt_file_close(handle);
        // The count of meshes is compared with the scene as it stands at the time of the save, so
        // the same check serves before the geometry is built and after it.
        require(loaded != nullptr && zt_geom_getnbmesh(loaded->geom) == zt_geom_getnbmesh(scene->geom), "scene load");
        zt_scn3d_free(loaded);
        put("zt_scn3d_scen_fuzz", name, tools_takememory("seed.scn"));
    };
    for (int pack : {0, 5})
        seed(pack, "pack" + std::to_string(pack));
    // The objects are marked as static before the geometry is built from the scene, as geomscene
    // does with its own object.
    for (int i = 0; i < scene->nbobj3d; i++)
        zt_obj3d_setstaticgeom(&scene->obj3d[i]);
    scene->geom = zt_geom_new(scene, ZT_GEOM_STRIP);
    seed(0, "geom");
    // The field is detached before it is freed. The old and the empty scene below are handled
    // without settings.
    zt_sys_setfield(nullptr);
    zt_field_free(settings);
    zt_scn3d_free(scene);
    int handle = create("seed.scn");
    oldscene(handle);
    zt_file_close(handle);
    handle = -1;
    zt_file_open("seed.scn", &handle, 1);
    zt_tscn3d* old = zt_scn3d_loadchunck(handle, zt_file_getsize("seed.scn"), 0);
    zt_file_close(handle);
    // The file gives 22 as the first render mode of the face and the loaded scene has to show 25,
    // so the check covers the translation of the old number as well as the load.
    require(old != nullptr && old->obj3d[0].face[0].render[0] == 25, "old scene load");
    zt_scn3d_free(old);
    put("zt_scn3d_scen_fuzz", "version5500", tools_takememory("seed.scn"));
    // Saving null writes a chunk with nothing in it, and the seed is stored without being loaded.
    handle = create("seed.scn");
    zt_scn3d_savechunck(nullptr, handle);
    zt_file_close(handle);
    put("zt_scn3d_scen_fuzz", "empty", tools_takememory("seed.scn"));
}

// Material files: pictures of 16 and 8 bits with their settings, a material without PMAT, one
// whose PMAT is short and out of range, and an empty MATE (which loads as nothing).
void materials()
{
    // Saves, loads and stores one material file. loads says what the load is expected to give, so
    // a file that ought to give nothing fails the check when a material does come back. write
    // fills the file and runs at once, within this call.
    const auto seed = [](const std::string& name, bool loads, const std::function<void(int)>& write) {
        const int handle = create("seed.mat");
        write(handle);
        zt_file_close(handle);
        zt_tmaterial3d* back = zt_material3d_load("seed.mat");
        require((back != nullptr) == loads, "material load");
        zt_material3d_free(back);
        put("zt_material3d_mate_fuzz", name, tools_takememory("seed.mat"));
    };
    // A new material that holds a 4 by 4 picture of the depth asked for. The two made from it are
    // freed at the end, after the last seed that uses them.
    const auto material = [](int bits) {
        zt_tmaterial3d* m = zt_material3d_new();
        m->bitmap = zt_bitmap_create("fire", 4, 4, bits);
        return m;
    };
    zt_tmaterial3d* wide = material(16);
    zt_material3d_setanimationtype(wide, ZT_MATERIAL3D_TEXTURE);
    zt_material3d_setanimationspeed(wide, 100);
    zt_material3d_setmipmap(wide, 0);
    zt_tmaterial3d* paletted = material(8);
    zt_material3d_setanimationtype(paletted, ZT_MATERIAL3D_BLOCK);
    zt_material3d_setanimationsize(paletted, 2, 3);
    zt_material3d_setfiltering(paletted, 0);
    seed("picture16", true, [wide](int handle) { zt_material3d_savechunck(wide, handle); });
    seed("picture8", true, [paletted](int handle) { zt_material3d_savechunck(paletted, handle); });
    // VERS and the picture, then the PMAT words given (none: no PMAT).
    const auto partial = [wide](int handle, const std::vector<int>& pmat) {
        // The first number of pmat goes out as the count and the others as the words, so a list
        // can announce more than it holds. An empty list leaves the chunk out altogether.
        zt_filechunck_openwrite(handle, "MATE");
        zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
        zt_bitmap_savechunck(wide->bitmap, handle);
        if (!pmat.empty())
            intsdata(handle, "PMAT", pmat[0], std::vector<int>(pmat.begin() + 1, pmat.end()));
        zt_filechunck_close(handle);
    };
    seed("nopmat", true, [&](int handle) { partial(handle, {}); });
    // Announces nine and stores the single word -1, which is both too short and outside the range
    // of a setting.
    seed("shortpmat", true, [&](int handle) { partial(handle, {9, -1}); });
    seed("empty", false, [](int handle) { zt_material3d_savechunck(nullptr, handle); });
    zt_material3d_free(wide);
    zt_material3d_free(paletted);
}

// A scene for render geometry: one object whose faces are four quads of a 3 x 3 grid of points
// and a pentagon, so that each build mode makes triangles, fans and strips of its own.
zt_tscn3d* geomscene()
{
    zt_tscn3d* scene = zt_scn3d_new();
    zt_tmaterial3d* m = zt_array_insertcell(&scene->nbmaterial, &scene->material, 0, "zt_fuzzcorpus.cpp", __LINE__);
    m->bitmap = zt_bitmap_create("grid", 8, 8, 16);
    zt_tobj3d* obj = zt_array_insertcell(&scene->nbobj3d, &scene->obj3d, 0, "zt_fuzzcorpus.cpp", __LINE__);
    obj->parent = -1;
    *zt_array_insertcell(&scene->nbroot, &scene->root, 0, "zt_fuzzcorpus.cpp", __LINE__) = 0;
    zt_obj3d_setname(obj, "grid");
    // The nine grid points are numbered row by row: point 5 is at (2, 1).
    for (int i = 0; i < 9; i++)
        zt_obj3d_insertpoint(obj, float(i % 3), float(i / 3), 0.0f);
    // Points 9 to 13 lie on a circle of radius 1 around (5, 0), apart from the grid. Five steps of
    // 1.25 make 6.25, a little less than a full turn of 6.283, so they form a nearly regular
    // pentagon.
    for (int i = 0; i < 5; i++)
        zt_obj3d_insertpoint(obj, 5.0f + std::cos(1.25f * float(i)), std::sin(1.25f * float(i)), 0.0f);
    // A face over the points: a triangle grown corner by corner.
    const auto face = [obj](std::initializer_list<uint32_t> points) {
        // The first three corners make the face and the others are added at the end of the
        // object's list of corners, with the face's own count raised each time. This holds only
        // for the face inserted last, whose corners are the ones at the end of that list.
        const uint32_t* p = points.begin();
        zt_obj3d_insertface(obj, int32_t(p[0]), int32_t(p[1]), int32_t(p[2]));
        for (size_t k = 3; k < points.size(); k++) {
            zt_array_insertcell(&obj->nbpointface, &obj->pointface, obj->nbpointface, "zt_fuzzcorpus.cpp", __LINE__)
                ->point = p[k];
            obj->face[obj->nbface - 1].nbpointface++;
        }
    };
    // Each quad goes round its cell: for x 0 and y 1 the corners are 3, 4, 7 and 6. Neighbouring
    // quads share two points, which is what lets a strip run from one to the next.
    for (uint32_t y = 0; y < 2; y++)
        for (uint32_t x = 0; x < 2; x++)
            face({3 * y + x, 3 * y + x + 1, 3 * y + x + 4, 3 * y + x + 3});
    face({9, 10, 11, 12, 13});
    zt_obj3d_makepointer(obj, scene);
    zt_obj3d_setstaticgeom(obj);
    return scene;
}

// Render geometry of that scene built in each mode, a GEOM without meshes and an empty one.
void geoms()
{
    // One scene serves for all four modes. Each geometry is freed before the next is built, and
    // the scene after the last of them.
    zt_tscn3d* scene = geomscene();
    const auto seed = [](const std::string& name, const std::function<void(int)>& write) {
        const int handle = create("seed.geo");
        write(handle);
        zt_file_close(handle);
        put("zt_geom_geom_fuzz", name, tools_takememory("seed.geo"));
    };
    const std::pair<const char*, int> modes[] = {
        {"triangle", ZT_GEOM_TRIANGLE}, {"fan", ZT_GEOM_FAN}, {"strip", ZT_GEOM_STRIP}, {"fanstrip", ZT_GEOM_FANSTRIP}};
    for (const auto& [name, mode] : modes) {
        zt_tgeom* geom = zt_geom_new(scene, mode);
        // One mesh for each object is expected, whichever mode built it.
        require(zt_geom_getnbmesh(geom) == scene->nbobj3d, "geometry build");
        seed(name, [geom](int handle) { zt_geom_savechunck(geom, handle); });
        zt_geom_free(geom);
    }
    // Valid as a chunk, with a version and a packing method, but without any mesh; "empty" below
    // has not even those.
    seed("nomesh", [](int handle) {
        zt_filechunck_openwrite(handle, "GEOM");
        zt_filechunck_writeintchunck(handle, "VERS", zt_quindral_getversion());
        zt_filechunck_writeintchunck(handle, "PACK", 0);
        zt_filechunck_close(handle);
    });
    seed("empty", [](int handle) { zt_geom_savechunck(nullptr, handle); });
    zt_scn3d_free(scene);
}

// DSP-ADPCM sounds for the console's voices, one-shot and looping, as the voice target reads
// them: a flags byte (bit 0 loops, pitch 64 + 8 x the rest) and the console's bytes.
// An old skin chunk (tag "SKIN" or "WMDL") of a version without scenes: one weld of level 0 with
// its link count written twice (as below 6240) and one animation, a 268-byte record below 2052,
// else a plain name, blend and the three ints.
void oldskin(const char* tag, int version)
{
    const int handle = create("seed.skn");
    zt_filechunck_openwrite(handle, tag);
    zt_filechunck_writeintchunck(handle, "VERS", version);
    // Each level gets its chunk, but only level 0 has a weld in it. The others hold a count of 0,
    // so the eight numbers are written for the first level alone.
    for (int lod = 0; lod < ZT_SKIN_NBLOD; lod++) {
        zt_filechunck_openwrite(handle, "WELD");
        zt_filechunck_writeint(handle, lod == 0 ? 1 : 0);
        for (int v : {2, 1, 2, 0, 0, 1, 2, 3})
            if (lod == 0)
                zt_filechunck_writeint(handle, v);
        zt_filechunck_close(handle);
    }
    zt_filechunck_openwrite(handle, "ANIM");
    zt_filechunck_writeint(handle, 1);
    // The name fills 256 bytes in versions below 2052 and 512 from there on. With the three
    // numbers behind it the older record is 256 + 12 = 268 bytes. The buffer is zeroed, so the
    // four letters copied in are followed by a terminator.
    std::vector<char> name(version < 2052 ? 256 : 512, 0);
    std::memcpy(name.data(), "walk", 4);
    zt_filechunck_write(handle, name.data(), static_cast<int>(name.size()));
    // The extra number exists from version 5640 on: of the two versions written, 2000 goes without
    // it and 5640 has it.
    if (version >= 5640)
        zt_filechunck_writeint(handle, 2);
    for (int v : {0, 5, 2})
        zt_filechunck_writeint(handle, v);
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_file_close(handle);
}

// Skin files: a skin of three levels made from one imported scene, with a weld and an
// animation; old layouts without scenes; and an empty SKIN (which loads as nothing).
void skins()
{
    // The settings apply while the skin is imported and saved. World and skin are made for this
    // one seed, and the old layouts below are written without either.
    zt_tfield* settings = zt_field_new();
    zt_field_insertkey(settings, "quindral_pack", "0", "");
    zt_field_insertkey(settings, "importer_weldingsize", "256", "");
    zt_sys_setfield(settings);
    zt_tworld3d* world = zt_world3d_new("seed");
    zt_tscn3d* scene = zt_scn3d_new();
    // The names tell the import where each box belongs: the digit is the level, and the prefix
    // separates a body from a weld. The check after the save expects a scene at level 2 and one
    // weld at level 0 from them, so a changed name changes the skin.
    zt_scn3d_createbox(scene, "lvod0_body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 1, 1, 1);
    zt_scn3d_createbox(scene, "weld0_arm", 0, 7, 255, 200, 200, 200, 2, 0, 0, 1, 1, 1);
    zt_scn3d_createbox(scene, "lvod1_body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 1, 1, 1);
    zt_scn3d_createbox(scene, "lvod2_body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 1, 1, 1);
    zt_tskin* skin = zt_skin_new();
    zt_skin_setscn3d(world, skin, scene);
    zt_tscn3d* anim = zt_scn3d_new();
    // The animated object is called "body", like the bodies of the skin without their prefix.
    zt_scn3d_createbox(anim, "body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 1, 1, 1);
    // Three keys that move along x by 0, 1 and 2 and keep the same rotation. The scene's longest
    // animation is updated after them and before the animation is given to the skin.
    for (int k = 0; k < 3; k++) {
        const zt_teng3dquatern key = {float(k), 0, 0, 0, 0, 0, 1};
        zt_obj3d_insertquaternanim(&anim->obj3d[0], k, &key);
    }
    zt_scn3d_updatenbmaxanim(anim);
    zt_skin_insertanim(skin, anim, "walk");
    zt_scn3d_free(anim);
    int handle = create("seed.skn");
    zt_skin_savechunck(skin, handle);
    zt_file_close(handle);
    require(skin->scn3d[2] != nullptr && zt_skin_getnbweld(skin, 0) == 1 && skin->nbanim == 1, "skin made");
    put("zt_skin_skin_fuzz", "levels", tools_takememory("seed.skn"));
    // The skin is freed first, as that needs the world it was set up in.
    zt_skin_free(world, skin);
    zt_world3d_free(world);
    zt_sys_setfield(nullptr);
    zt_field_free(settings);
    oldskin("SKIN", 2000);
    put("zt_skin_skin_fuzz", "version2000", tools_takememory("seed.skn"));
    oldskin("WMDL", 5640);
    put("zt_skin_skin_fuzz", "wmdl5640", tools_takememory("seed.skn"));
    handle = create("seed.skn");
    zt_skin_savechunck(nullptr, handle);
    zt_file_close(handle);
    put("zt_skin_skin_fuzz", "empty", tools_takememory("seed.skn"));
}

// Encodes one sine of 500 samples twice, once to play through and once to loop, and puts the
// target's flags byte in front of the encoder's bytes.
void voices()
{
    std::vector<int16_t> samples(500);
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] = static_cast<int16_t>(15000 * std::sin(static_cast<double>(i) * 0.15));
    for (bool loop : {false, true}) {
        const std::vector<uint8_t> bytes =
            dspadpcm::encode(samples.data(), static_cast<int>(samples.size()), 32000, loop);
        // Bit 0 is the loop flag and 24 stands in the bits above it, so the byte is 48 or 49. The
        // target makes a pitch of 64 + 8 x 24 = 256 of it.
        const char flags = static_cast<char>((loop ? 1 : 0) | 24 << 1);
        put("zt_lowdriver_soundplay_fuzz", loop ? "looping" : "oneshot",
            std::string(1, flags) + std::string(bytes.begin(), bytes.end()));
    }
}

// A sector scene: a room box and a doorway box, on one picture.
zt_tscn3d* seedroom(const char* name, const char* doorway)
{
    // The scene takes the name of the room's box. The doorway's name is that of the room it leads
    // to: the hall's is portal_stage and the stage's is portal_hall. The scene goes to the caller.
    zt_tscn3d* scene = zt_scn3d_new();
    zt_str_copy(scene->name, name);
    zt_tmaterial3d* m = zt_array_insertcell(&scene->nbmaterial, &scene->material, 0, "zt_fuzzcorpus.cpp", __LINE__);
    m->bitmap = zt_bitmap_create("wall", 4, 4, 16);
    zt_scn3d_createbox(scene, name, 0, 12, 255, 255, 255, 255, 0.0f, 0.0f, 0.0f, 4.0f, 4.0f, 4.0f);
    zt_scn3d_createbox(scene, doorway, 0, 12, 255, 255, 255, 255, 4.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    return scene;
}

// Loads the world in the file name, or gives null when it does not load. No callback is passed, so
// user bytes are left to the world's own handling. The caller frees the world.
zt_tworld3d* loadworld(const char* name)
{
    int handle = -1;
    zt_file_open(name, &handle, 1);
    zt_tworld3d* world = zt_world3d_loadchunck(handle, zt_file_getsize(name), 0, nullptr);
    zt_file_close(handle);
    return world;
}

// World files: two rooms linked both ways with octrees, occluders of both kinds and user bytes;
// a world without sectors; and one of the oldest layout (no version, a plain name, occluders
// without type).
void worlds()
{
    // The octree depth of 1 keeps the trees small. The settings stay in place up to the end of the
    // function, because the old world's load builds an octree too.
    zt_tfield* settings = zt_field_new();
    zt_field_insertkey(settings, "quindral_octreedepth", "1", "");
    zt_sys_setfield(settings);
    zt_tworld3d* world = zt_world3d_new("seed");
    zt_world3d_insertsector(world, seedroom("sector_hall", "portal_stage"));
    zt_world3d_insertsector(world, seedroom("sector_stage", "portal_hall"));
    zt_world3d_insertoctree(world);
    // Each call links one way only, from the sector given to the one with that index, so two calls
    // are needed for rooms that see each other.
    zt_world3d_linksector(&world->sector[0], 1, 1);
    zt_world3d_linksector(&world->sector[1], 0, 1);
    world->sector[0].occluder = zt_xarray_newarraydebug(sizeof(zt_tworld3doccluder), "zt_fuzzcorpus.cpp", __LINE__);
    // Two occluders that differ only in their type; each has a radius and half sizes, whichever of
    // them its type uses.
    for (int32_t type : {ZT_WORLD3D_OCCLUDERSPHERE, ZT_WORLD3D_OCCLUDERBOX}) {
        auto* o = static_cast<zt_tworld3doccluder*>(
            zt_xarray_insertcellenddebug(world->sector[0].occluder, "zt_fuzzcorpus.cpp", __LINE__));
        *o = {type, {1.0f, 2.0f, 3.0f}, 2.0f, {2.0f, 1.0f, 1.0f}, 0, {}, {}};
    }
    // Eight bytes are the seven characters of the text and its terminator. They come from the
    // engine's allocator and are handed to the world, so they are not freed here.
    void* user = zt_mem_clearallocdebug(8, "zt_fuzzcorpus.cpp", __LINE__);
    std::memcpy(user, "level01", 8);
    zt_world3d_setuserdata(world, 8, user);
    // Frees the world it was given as soon as it is saved, so a caller must not use it afterwards
    // and can pass a new one directly. The number of sectors is compared with the one loaded back.
    const auto seed = [](zt_tworld3d* w, const std::string& name, int32_t sectors) {
        int handle = create("seed.wld");
        zt_world3d_savechunck(w, handle, nullptr);
        zt_file_close(handle);
        zt_world3d_free(w);
        zt_tworld3d* loaded = loadworld("seed.wld");
        require(loaded != nullptr && loaded->nbsector == sectors, "world load");
        zt_world3d_free(loaded);
        put("zt_world3d_wrld_fuzz", name, tools_takememory("seed.wld"));
    };
    seed(world, "rooms", 2);
    seed(zt_world3d_new("bare"), "bare", 0);

    // The room is built as a scene and written with the present scene writer. What is old here is
    // the world around it: no version chunk, a name of 512 bytes, and one occluder of four floats
    // without a type.
    zt_tscn3d* room = seedroom("sector_hall", "portal_hall");
    int handle = create("seed.wld");
    zt_filechunck_openwrite(handle, "WRLD");
    zt_filechunck_openwrite(handle, "NAME");
    char name[512] = "old";
    zt_filechunck_write(handle, name, sizeof name);
    zt_filechunck_close(handle);
    zt_filechunck_openwrite(handle, "SECT");
    zt_filechunck_writeint(handle, 1);
    zt_scn3d_savechunck(room, handle);
    zt_filechunck_openwrite(handle, "PORT");
    zt_filechunck_writeint(handle, 0);
    zt_filechunck_close(handle);
    zt_filechunck_openwrite(handle, "OCDR");
    zt_filechunck_writeint(handle, 1);
    for (float value : {1.0f, 2.0f, 3.0f, 4.0f})
        zt_filechunck_writefloat(handle, value);
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_filechunck_openwrite(handle, "USER");
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_file_close(handle);
    zt_scn3d_free(room);
    zt_tworld3d* old = loadworld("seed.wld");
    // The file stores no octree, so nodes in the first sector show that the load built one. The
    // single occluder has to come through as well.
    require(old != nullptr && zt_world3d_getnboccluder(old, 0) == 1 && old->sector[0].octree.nbnode > 0,
            "old world load");
    zt_world3d_free(old);
    put("zt_world3d_wrld_fuzz", "version0", tools_takememory("seed.wld"));
    zt_sys_setfield(nullptr);
    zt_field_free(settings);
}

// A chunk named tag holding one fixed 512-byte text, as the oldest layouts store names.
void writefixedtext(int handle, const char* tag, const char* text)
{
    // Zeroed first, so the bytes behind the text are the same on each run and the corpus can be
    // compared byte for byte. The text has to be shorter than the 512 bytes.
    char fixed[512] = {};
    zt_str_copy(fixed, text);
    zt_filechunck_openwrite(handle, tag);
    zt_filechunck_write(handle, fixed, sizeof fixed);
    zt_filechunck_close(handle);
}

// Level bases in world files: one holding a record of every kind, an empty one, and one of the
// layout of version 5000 (models and actors written inline, fixed texts).
void bases()
{
    // A base is saved through its world: the world is given the base as its user pointer and the
    // base's save function as callback, which writes the base into the world's user part. The base
    // is freed right after the save, so it must not be used again by the caller.
    const auto seed = [](zt_tbase* b, const std::string& name, int32_t actors) {
        int handle = create("seed.wld");
        zt_world3d_setuserptr(b->world3d, b);
        zt_world3d_savechunck(b->world3d, handle, zt_base_savechunck);
        zt_file_close(handle);
        zt_base_free(b);
        zt_tbase* loaded = zt_base_load("seed.wld");
        require(loaded != nullptr && zt_base_getnbactor(loaded) == actors, "base load");
        zt_base_free(loaded);
        put("zt_base_base_fuzz", name, tools_takememory("seed.wld"));
    };
    zt_tbase* base = zt_base_new();
    zt_base_setname(base, "seed");
    zt_base_insertmodel(base, "dancer");
    // The 0 behind the name is the index of the model inserted just before, so the model has to
    // come first.
    zt_base_insertactor(base, "lead", 0, 1.0f, 2.0f, 3.0f, 0, 2048, 0);
    base->actor[0].field = zt_field_new();
    zt_field_insertkey(base->actor[0].field, "speed", "9", "int1");
    zt_base_insertlight(base, "sun");
    zt_tbaseshadow* shadow = zt_array_insertcell(&base->nbshadow, &base->shadow, 0, "zt_fuzzcorpus.cpp", __LINE__);
    zt_str_copy(shadow->sectorname, "sector_hall");
    zt_tpath* path = zt_path_new();
    zt_path_setname(path, "route");
    zt_path_insertkey(path, 0);
    zt_base_insertpath(base, path);
    zt_base_inserteventbox(base, zt_eventbox_new());
    // The size and the bytes are set apart from each other and must agree. The bytes are copied
    // into the engine's memory, since the base is freed with them.
    base->vezsize = 4;
    base->vez = static_cast<uint8_t*>(zt_mem_copyallocdebug("PAKF", 4, "zt_fuzzcorpus.cpp", __LINE__));
    seed(base, "records", 1);
    seed(zt_base_new(), "bare", 0);

    // The old base sits three chunks deep: world, user part, base. Models and actors are written
    // inside it directly, each behind a count of one.
    int handle = create("seed.wld");
    zt_filechunck_openwrite(handle, "WRLD");
    writefixedtext(handle, "NAME", "old");
    zt_filechunck_openwrite(handle, "USER");
    zt_filechunck_openwrite(handle, "BASE");
    zt_filechunck_writeintchunck(handle, "VERS", 5000);
    writefixedtext(handle, "NAME", "old level");
    zt_filechunck_openwrite(handle, "MDEL");
    zt_filechunck_writeint(handle, 1);
    writefixedtext(handle, "NAME", "dancer");
    zt_filechunck_writeintchunck(handle, "FLAG", 0x0B);
    // One group: its name at the full 512 bytes, then a count of one and the animation 0.
    zt_filechunck_openwrite(handle, "GANI");
    zt_filechunck_writeint(handle, 1);
    char group[512] = "idle";
    zt_filechunck_write(handle, group, sizeof group);
    zt_filechunck_writeint(handle, 1);
    zt_filechunck_writeint(handle, 0);
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_filechunck_openwrite(handle, "ACTR");
    zt_filechunck_writeint(handle, 1);
    writefixedtext(handle, "NAME", "lead");
    writefixedtext(handle, "CLAS", "walker");
    // The tag is the one of the model list above, but inside an actor it holds a single number,
    // the index of its model.
    zt_filechunck_writeintchunck(handle, "MDEL", 0);
    zt_filechunck_close(handle);
    // Three chunks are still open here, the base, the user part and the world, and they close in
    // that order.
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_file_close(handle);
    zt_tbase* old = zt_base_load("seed.wld");
    require(old != nullptr && zt_base_getnbmodel(old) == 1 && zt_base_getnbactor(old) == 1, "old base load");
    zt_base_free(old);
    put("zt_base_base_fuzz", "version5000", tools_takememory("seed.wld"));
}

// Model files: a model with a skin, a group animation and a field; a model without skin or
// field; and the layout of the writers before packed names and the mass.
void models()
{
    zt_tfield* settings = zt_field_new();
    zt_field_insertkey(settings, "quindral_pack", "0", "");
    zt_sys_setfield(settings);
    zt_tworld3d* world = zt_world3d_new("seed");
    // A record on the stack, filled in part by part. It is not freed as a whole, so its group
    // animations, skin and field are released one by one after the save.
    zt_tmodel model = {};
    zt_str_copy(model.name, "dancer");
    model.flag = ZT_MODEL_FLAGMIRRORCOLCYLINDER | ZT_MODEL_FLAGDYNAMICCOLLISION;
    model.dynamiclighttype = 1;
    zt_model_setcolcylinder(&model, 3.0f, 1.5f);
    model.mass = 60;
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_createbox(scene, "body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 1, 1, 1);
    model.skin = zt_skin_new();
    zt_skin_setscn3d(world, model.skin, scene);
    zt_tscn3d* anim = zt_scn3d_new();
    zt_scn3d_createbox(anim, "body", 0, 7, 255, 200, 200, 200, 0, 0, 0, 1, 1, 1);
    // Two keys, and the scene's longest animation updated after them, before the model takes the
    // animation.
    for (int k = 0; k < 2; k++) {
        const zt_teng3dquatern key = {float(k), 0, 0, 0, 0, 0, 1};
        zt_obj3d_insertquaternanim(&anim->obj3d[0], k, &key);
    }
    zt_scn3d_updatenbmaxanim(anim);
    zt_model_insertanim(&model, anim, "walk");
    // The group names animation 0, so it can only be added once that animation is in.
    zt_model_insertgroupanim(&model, "idle", 0);
    model.field = zt_field_new();
    zt_field_insertkey(model.field, "speed", "4", "");
    require(model.skin->nbanim == 1 && model.nbgroupanim == 1, "model made");
    int handle = create("seed.mdl");
    zt_model_savechunck(&model, handle);
    zt_file_close(handle);
    put("zt_model_mdel_fuzz", "skinned", tools_takememory("seed.mdl"));
    zt_model_freegroupanim(&model);
    // The skin goes before the world it was set up in.
    zt_skin_free(world, model.skin);
    zt_field_free(model.field);
    zt_world3d_free(world);
    zt_sys_setfield(nullptr);
    zt_field_free(settings);

    // Zeroed, so skin and field are null; only the name is set. It is saved with no settings in
    // the system, unlike the first model.
    zt_tmodel plain = {};
    zt_str_copy(plain.name, "plain");
    handle = create("seed.mdl");
    zt_model_savechunck(&plain, handle);
    zt_file_close(handle);
    put("zt_model_mdel_fuzz", "plain", tools_takememory("seed.mdl"));

    handle = create("seed.mdl");
    char name[ZT_STR_SIZE] = "old";
    zt_filechunck_openwrite(handle, "MDEL");
    zt_filechunck_writeintchunck(handle, "VERS", 6226);
    zt_filechunck_openwrite(handle, "NAME");
    zt_filechunck_write(handle, name, ZT_STR_SIZE);
    zt_filechunck_close(handle);
    // Two floats and no more: the mass that the present writer stores is not in this layout.
    zt_filechunck_openwrite(handle, "CYLD");
    zt_filechunck_writefloat(handle, 2.0f);
    zt_filechunck_writefloat(handle, 7.0f);
    zt_filechunck_close(handle);
    zt_filechunck_openwrite(handle, "GANI");
    zt_filechunck_writeint(handle, 1);
    // The buffer is used again for the group's name and is written at its full size. A count of
    // two and the entries 1 and 0 follow it.
    zt_str_copy(name, "bow");
    zt_filechunck_write(handle, name, ZT_STR_SIZE);
    for (int v : {2, 1, 0})
        zt_filechunck_writeint(handle, v);
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_file_close(handle);
    put("zt_model_mdel_fuzz", "version6226", tools_takememory("seed.mdl"));
}

// Ground generator files: every picture with both options, the height map alone, and none.
void grounds()
{
    // Saves the ground generator as it is at the moment. It takes no record, because the
    // generator's state belongs to the engine and there is only one.
    const auto seed = [](const char* name) {
        const int handle = create("seed.gnd");
        zt_groundgenerator_savechunck(handle);
        zt_file_close(handle);
        const std::string bytes = tools_takememory("seed.gnd");
        put("zt_groundgenerator_grnd_fuzz", name, bytes);
    };
    zt_groundgenerator_install();
    seed("empty");
    // Pictures smaller than the setters would make them keep the seeds small.
    zt_tgroundgenerator* s = ptr_tgroundgenerator;
    // The state grows from seed to seed, with nothing, the height map, then all four pictures, so
    // the order of these calls decides what each file holds. The pictures have 24, 16, 8 and 32
    // bits, one of each depth.
    s->height = zt_bitmap_create("height", 16, 16, 24);
    zt_bitmap_drawbox(s->height, 4, 4, 8, 8, 255, 200, 180, 160, 0, 255, 255, 255, 255);
    seed("height");
    s->ground = zt_bitmap_create("ground", 8, 8, 16);
    s->heightceiling = zt_bitmap_create("heightceiling", 16, 16, 8);
    s->groundceiling = zt_bitmap_create("groundceiling", 8, 8, 32);
    s->flags = ZT_GROUNDGENERATOR_WORLD | ZT_GROUNDGENERATOR_LIGHTNING;
    seed("full");
    // The pictures are freed while the generator is still installed, so sampleground finds an
    // empty one when it installs it again.
    zt_groundgenerator_free();
    zt_groundgenerator_uninstall();
}

// An old world builder file: one block whose textures are 13-int entries, an instance and a light
// with names as that version stores them (512-byte fields before 6227); no VERS for version 0.
void oldwbuilder(int version)
{
    const int handle = create("seed.wbr");
    // The one place that knows how a name was stored: a chunk of fixed size before version 6227
    // and a packed string from there on. Both carry the same tag.
    const auto name = [handle, version](const char* text) {
        char field[ZT_STR_SIZE] = {};
        zt_str_copy(field, text);
        if (version < 6227) {
            zt_filechunck_openwrite(handle, "NAME");
            zt_filechunck_write(handle, field, ZT_STR_SIZE);
            zt_filechunck_close(handle);
        } else {
            zt_filechunck_writepackedstringchunck(handle, "NAME", field);
        }
    };
    // A chunk of plain numbers without a count in front, unlike the one intsdata writes.
    const auto ints = [handle](const char* tag, std::initializer_list<int> values) {
        zt_filechunck_openwrite(handle, tag);
        for (int v : values)
            zt_filechunck_writeint(handle, v);
        zt_filechunck_close(handle);
    };
    zt_filechunck_openwrite(handle, "WBUI");
    if (version > 0)
        zt_filechunck_writeintchunck(handle, "VERS", version);
    zt_filechunck_writeintchunck(handle, "FLAG", 17);
    // A grid of 1 by 1 with blocks of 64 units, so exactly one block record follows.
    zt_filechunck_openwrite(handle, "GRID");
    zt_filechunck_writeint(handle, 1);
    zt_filechunck_writeint(handle, 1);
    zt_filechunck_writefloat(handle, 64.0f);
    zt_filechunck_close(handle);
    zt_filechunck_openwrite(handle, "BLOC");
    // After the first number each holds its own position, 1 to 88, so a value seen after loading
    // tells which place in the record it was read from.
    for (int i = 0; i < 89; i++)
        zt_filechunck_writeint(handle, i == 0 ? 4096 | 1 : i);
    zt_filechunck_close(handle);
    zt_filechunck_openwrite(handle, "INST");
    zt_filechunck_writeint(handle, 1);
    name("statue");
    zt_filechunck_writeintchunck(handle, "MODL", 0);
    ints("ANG_", {1, 2, 3});
    zt_filechunck_close(handle);
    zt_filechunck_openwrite(handle, "LIGH");
    zt_filechunck_writeint(handle, 1);
    name("lamp");
    zt_filechunck_writeintchunck(handle, "FLAG", 3);
    ints("COLO", {255, 128, 0});
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_file_close(handle);
    put("zt_wbuilder_wbui_fuzz", version > 0 ? "version" + std::to_string(version) : std::string("noversion"),
        tools_takememory("seed.wbr"));
}

// World builder files: an empty record; a 2 x 2 grid with a picture, a scene, an instance and a
// light; and the older layouts.
void wbuilders()
{
    // Saves the world builder's present state, which like the ground generator's is held by the
    // engine and not passed.
    const auto seed = [](const char* name) {
        const int handle = create("seed.wbr");
        zt_wbuilder_savechunck(handle);
        zt_file_close(handle);
        put("zt_wbuilder_wbui_fuzz", name, tools_takememory("seed.wbr"));
    };
    zt_wbuilder_install();
    seed("empty");
    zt_twbuilder& w = ptr_twbuilder;
    // The record is filled in directly instead of through the editor's functions, so sizes and
    // arrays must be kept in step by hand: the grid of 2 by 2 calls for the four blocks allocated
    // below.
    w.flags = 1;
    w.gridx = 2;
    w.gridy = 2;
    w.blocksize = 256.0f;
    w.blocks = static_cast<zt_twbuilderblock*>(
        zt_mem_clearallocdebug(4 * sizeof(zt_twbuilderblock), "zt_fuzzcorpus.cpp", __LINE__));
    for (int i = 0; i < 4; i++) {
        w.blocks[i].floorlevel = i * 8;
        w.blocks[i].collisionid = 1;
        // The memory is zeroed, and 0 would name the first model, so each slot is set to -1 for
        // none. Block 3 then gets model 0 in its first slot, the one model there is.
        for (int32_t& model : w.blocks[i].slotmodel)
            model = -1;
    }
    w.blocks[3].slotmodel[0] = 0;
    zt_array_create(&w.nbbitmap, &w.bitmaps, 1, "zt_fuzzcorpus.cpp", __LINE__);
    w.bitmaps[0] = zt_bitmap_create("stone", 8, 8, 16);
    zt_array_create(&w.nbmodel, &w.models, 1, "zt_fuzzcorpus.cpp", __LINE__);
    w.models[0] = zt_scn3d_new();
    w.instances = zt_xarray_newarraydebug(sizeof(zt_twbuilderinstance), "zt_fuzzcorpus.cpp", __LINE__);
    auto* instance =
        static_cast<zt_twbuilderinstance*>(zt_xarray_insertcellenddebug(w.instances, "zt_fuzzcorpus.cpp", __LINE__));
    zt_str_copy(instance->name, "statue");
    instance->pos[0] = 128.0f;
    zt_array_create(&w.nblight, &w.lights, 1, "zt_fuzzcorpus.cpp", __LINE__);
    zt_str_copy(w.lights[0].name, "lamp");
    w.lights[0].radius = 250.0f;
    w.lights[0].color[1] = 255;
    seed("full");
    // Uninstalled before the older files are made, which are written by hand and need no record.
    zt_wbuilder_uninstall();
    // One version on each side of 6227, where the names change, and 0 for the files that have no
    // version at all.
    for (int version : {6228, 6226, 0})
        oldwbuilder(version);
}

// Editor projects: one of every part written by the editor, an empty one, and an older one with
// "SCPT", 512-byte strings and version 6226.
void projects()
{
    // Saves the editor's project as it stands. A save that answers anything but 0 ends the tool;
    // the project is not loaded back here.
    const auto seed = [](const char* name) {
        zt_filememory_directcreate("seed.prj");
        require(zt_baseed_saveproject("seed.prj") == 0, "project save");
        put("zt_baseed_prjt_fuzz", name, tools_takememory("seed.prj"));
    };
    zt_wbuilder_install();
    seed("empty");
    zt_tbaseed& e = ptr_tbaseed;
    e.projectfield = zt_field_new();
    zt_field_insertkey(e.projectfield, "level0", "a.bse,a.wbr", "string");
    // Must be the length of the bytes below, which are 16 without the terminator.
    e.pchsize = 16;
    e.pchdata = zt_mem_copyallocdebug("header header hd", 16, "zt_fuzzcorpus.cpp", __LINE__);
    for (const char* name : {"a.vek", "b.veh"}) {
        // A new script comes with a document of its own, which is freed before another is put in
        // its place, or nothing would point to it any more. The script just added is the last one,
        // hence the count less one.
        zt_baseed_insertbasic();
        zt_winbox_texteditorfree(zt_baseed_getindexedbasic(e.nbbasic - 1));
        // 13 is the length of the text: seven characters, a line feed and five more.
        zt_baseed_setindexedbasic(e.nbbasic - 1, zt_winbox_texteditorcreatefrombuffer("class a\nend 0", 13));
        zt_winbox_texteditorsetname(zt_baseed_getindexedbasic(e.nbbasic - 1), name);
        zt_baseed_basicsetlevel(e.nbbasic - 1, "level01");
    }
    zt_baseed_basicsetobject(0, 4, zt_mem_copyallocdebug("VEX!", 4, "zt_fuzzcorpus.cpp", __LINE__));
    zt_tfield* fog = zt_field_new();
    zt_field_insertkey(fog, "baseed_field", "fog", "");
    // The insert gives back the new cell, and the pointer is stored through it.
    zt_array_insertcell(&e.nbfield, &e.fields, 0, "zt_fuzzcorpus.cpp", __LINE__)[0] = fog;
    zt_tgrapheditor* graph = zt_grapheditor_new();
    zt_grapheditor_setname(graph, "story");
    zt_array_insertcell(&e.nbgrapheditor, &e.grapheditors, 0, "zt_fuzzcorpus.cpp", __LINE__)[0] = graph;
    seed("full");
    // Frees what was gathered in the project, so the older file below and leveltexts' kind of use
    // start from an empty editor.
    zt_baseed_freeproject();
    const int handle = create("seed.prj");
    zt_filechunck_openwrite(handle, "PRJT");
    zt_filechunck_writeintchunck(handle, "VERS", 6226);
    zt_filechunck_openwrite(handle, "SCPT");
    zt_filechunck_writeint(handle, 1);
    // Three texts of the same form, each in its own chunk and at its full fixed size, ahead of the
    // flags and the document.
    for (const char* tag : {"LEVL", "VEXN", "LOCA"}) {
        char field[ZT_STR_SIZE] = "old";
        zt_filechunck_openwrite(handle, tag);
        zt_filechunck_write(handle, field, ZT_STR_SIZE);
        zt_filechunck_close(handle);
    }
    zt_filechunck_writeintchunck(handle, "FLAG", 5);
    zt_ttexteditor* document = zt_winbox_texteditorcreatefrombuffer("class old", 9);
    zt_winbox_texteditorsetname(document, "old.vek");
    zt_winbox_texteditorsavechunck(document, handle);
    zt_winbox_texteditorfree(document);
    // The compiled script is stored as its size and then its bytes, two of them here. The three
    // closes after it end this chunk, the script list and the project.
    zt_filechunck_openwrite(handle, "VEXB");
    zt_filechunck_writeint(handle, 2);
    zt_filechunck_write(handle, "ob", 2);
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_filechunck_close(handle);
    zt_file_close(handle);
    put("zt_baseed_prjt_fuzz", "version6226", tools_takememory("seed.prj"));
    zt_wbuilder_uninstall();
}

// The level text of a base with an object of every kind, written by the editor, and a text with
// comments, nested blocks and property fields.
void leveltexts()
{
    // Fills a base with objects of each kind the text can describe, lets the editor export it and
    // stores the text. Objects handed to the base are freed with it.
    zt_tbase* base = zt_base_new();
    zt_base_setname(base, "seed");
    zt_base_insertmodel(base, "dancer");
    zt_model_setfield(zt_base_getindexedmodel(base, 0), zt_field_new());
    zt_field_insertkey(zt_model_getfield(zt_base_getindexedmodel(base, 0)), "speed", "9", "int1");
    zt_base_insertactor(base, "lead", 0, 1.0f, 2.0f, 3.0f, 0, 2048, 0);
    zt_base_insertlight(base, "sun");
    zt_base_insertshadow(base, "sector_hall", "tree");
    zt_base_insertbitmap(base, zt_bitmap_create("sky", 8, 8, 16));
    zt_tpath* path = zt_path_new();
    // The path has two keys here, so the exported block repeats its key line.
    zt_path_setname(path, "route");
    zt_path_insertkey(path, 0);
    zt_path_insertkey(path, 1);
    zt_base_insertpath(base, path);
    zt_tpathfind* graph = zt_pathfind_new();
    zt_pathfind_setname(graph, "ways");
    zt_pathfind_insertnode(graph);
    zt_pathfind_insertnode(graph);
    zt_pathfind_linknode(graph, 0, 1, 30.0f);
    zt_base_insertpathfind(base, graph);
    zt_teventbox* box = zt_eventbox_new();
    zt_eventbox_setname(box, "door");
    zt_base_inserteventbox(base, box);
    // The exporter has no argument for the base but takes the editor's current one. It writes to a
    // file named after the base, "seed", which is why seed.cfg is created in memory beforehand.
    ptr_tbaseed.base = base;
    zt_filememory_directcreate("seed.cfg");
    tools_checkwrite("seed.cfg", zt_baseed_exportlevel() == 0);
    // Cleared before the base is freed, so the editor does not keep a pointer to it.
    ptr_tbaseed.base = nullptr;
    zt_base_free(base);
    put("zt_baseed_leveltext_fuzz", "base", tools_takememory("seed.cfg"));
    put("zt_baseed_leveltext_fuzz", "blocks",
        "# comment\n\nbeginmodel(\"m\")\nbeginactor(\"ignored\")\nbeginmodelfield(\"f\")\n"
        "field(\"k\",\"v\",\"c\",1,2,3,4,5)\nendmodel\nendmodelfield\nendmodel\nbeginactor(\"a\")\n"
        "beginactorfield(\"g\")\nfield(\"x\",\"1\",\"int\",0,0,0,0,0)\nendactorfield\nendactor\n"
        "beginpath(\"p\")\nkey(3,1,2,3,4,5,6)\nendpath\nbeginshadow(\"s\",\"o\")\ncolor(10,20,30,40)\n"
        "endshadow\nbeginpathfind(\"g\")\nnode(\"a\")\nnode(\"b\")\nnodepos(,1,2,3)\n"
        "nodelink(\"a\",\"b\",\"25\")\nendpathfind\nbegineventbox(\"e\")\nenabled(\"1\")\n"
        "begineventboxfield(\"h\")\nfield(\"t\",\"u\",\"v\",0,1,2,3,4)\nendeventboxfield\nendeventbox");
}

// ---------------------------------------------------------------------------------------------
// What the tool and editor samples write, saved as the engine shell saves: with its option
// defaults in the system field (its files pack with method 5).

// The plan of the graph editor's sample (samples/tools/graph.vek) as the sample saves it after
// its input (graph.txt): the garden dragged to (456, 160) and linked back to the hall.
void sampleplan()
{
    // Repeats by calls what the sample does by script, so a change of the sample has to be
    // followed here. The reference and the three nodes share one type and one colour.
    zt_tgrapheditor* plan = zt_grapheditor_new();
    zt_grapheditor_setname(plan, "plan");
    zt_grapheditor_setbackgroundcolor(plan, 255, 224, 232, 240);
    zt_grapheditor_insertref(plan);
    zt_grapheditor_refsettype(zt_grapheditor_getindexedref(plan, 0), "room");
    zt_grapheditor_refsetcolor(zt_grapheditor_getindexedref(plan, 0), 255, 48, 96, 160);
    zt_grapheditor_insertevent(plan);
    zt_tgrapheditorevent* zone = zt_grapheditor_getindexedevent(plan, 0);
    zt_grapheditor_eventsetname(zone, "ground floor");
    zt_grapheditor_eventsetpos(zone, 16, 48);
    zt_grapheditor_eventsetsize(zone, 560, 200);
    zt_grapheditor_eventsetcolor(zone, 96, 255, 200, 64);
    const struct
    {
        const char* name;
        int x, y;
    } rooms[] = {{"hall", 40, 80}, {"kitchen", 240, 80}, {"garden", 456, 160}};
    for (int i = 0; i < 3; i++) {
        zt_grapheditor_insertnode(plan);
        zt_tgrapheditornode* room = zt_grapheditor_getindexednode(plan, i);
        zt_grapheditor_nodesetname(room, rooms[i].name);
        zt_grapheditor_nodesettype(room, "room");
        zt_grapheditor_nodesetcolor(room, 255, 48, 96, 160);
        zt_grapheditor_nodesetpos(room, rooms[i].x, rooms[i].y);
        // Each room but the first is linked from the one before it, hall to kitchen and kitchen to
        // garden, so the node that a link leads to already exists. The link back to the hall
        // follows after the loop.
        if (i > 0)
            zt_grapheditor_nodeinsertlink(plan, zt_grapheditor_getindexednode(plan, i - 1), i);
    }
    zt_grapheditor_nodeinsertlink(plan, zt_grapheditor_getindexednode(plan, 2), 0);
    zt_filememory_directcreate("plan.grp");
    tools_checkwrite("plan.grp", zt_grapheditor_save(plan, "plan.grp") == 0);
    zt_grapheditor_free(plan);
    put("zt_grapheditor_grph_fuzz", "sample_plan", tools_takememory("plan.grp"));
}

// A picture the ground sample makes: saved under its file name and loaded back, as the sample
// reads it.
zt_tbitmap* sampleloaded(zt_tbitmap* picture, const char* name)
{
    // Takes over the picture it is given and frees it, and the caller gets the loaded one in its
    // place. The memory file is removed at once, as the picture no longer needs it.
    zt_filememory_directcreate(name);
    tools_checkwrite(name, zt_bitmap_saveall(picture, name) == 0);
    zt_bitmap_free(picture);
    zt_tbitmap* loaded = zt_bitmap_loadall(name);
    zt_filememory_uninstall(name);
    require(loaded != nullptr, std::string("ground sample picture ") + name);
    return loaded;
}

// The ground generator's state as the ground sample (samples/tools/ground.vek) sets it before it
// generates: its height map of 32 x 32 pixels with a plateau and a ridge, and its ground picture
// of checks, in the files the README's command names.
void sampleground()
{
    zt_groundgenerator_install();
    zt_tbitmap* height = zt_bitmap_create("height.tga", 32, 32, 24);
    zt_bitmap_drawbox(height, 8, 6, 14, 12, 255, 120, 120, 120, 0, 255, 255, 255, 255);
    zt_bitmap_drawbox(height, 2, 24, 28, 3, 255, 255, 255, 255, 0, 255, 255, 255, 255);
    // The picture goes through a file before the setter gets it, so the generator holds what a
    // load gives and not the picture as it was drawn.
    zt_groundgenerator_setbitmapheight(sampleloaded(height, "height.tga"));
    zt_tbitmap* ground = zt_bitmap_create("ground.tga", 64, 64, 24);
    zt_bitmap_drawbox(ground, 0, 0, 64, 64, 255, 60, 140, 40, 0, 255, 255, 255, 255);
    // y moves in steps of 8, so y % 16 is 0 or 8 and each row of squares starts half a period
    // further than the last: at 0 for y 0, at 8 for y 8 and at 0 again for y 16.
    for (int y = 0; y < 64; y += 8)
        for (int x = y % 16; x < 64; x += 16)
            zt_bitmap_drawbox(ground, x, y, 8, 8, 255, 150, 120, 70, 0, 255, 255, 255, 255);
    zt_groundgenerator_setbitmapground(sampleloaded(ground, "ground.tga"));
    const int handle = create("ground.gnd");
    zt_groundgenerator_savechunck(handle);
    zt_file_close(handle);
    zt_groundgenerator_free();
    zt_groundgenerator_uninstall();
    put("zt_groundgenerator_grnd_fuzz", "sample_ground", tools_takememory("ground.gnd"));
}

// The editor sample's world builder file (samples/editor/demo.wbr), loaded and saved again.
void sampleworldbuilder()
{
    // The name has no folder, because samples has set the disc root to the editor folder by then.
    // The load's answer is not used: a grid with columns shows that the file was read.
    zt_wbuilder_install();
    zt_wbuilder_load("demo.wbr");
    require(ptr_twbuilder.gridx > 0, "samples/editor/demo.wbr does not load");
    zt_filememory_directcreate("saved.wbr");
    tools_checkwrite("saved.wbr", zt_wbuilder_save("saved.wbr") == 0);
    zt_wbuilder_uninstall();
    put("zt_wbuilder_wbui_fuzz", "sample_demo", tools_takememory("saved.wbr"));
}

// The editor sample's project (samples/editor/demo.prj) loaded and saved again, and the texts
// the editor exports on it: the project text and the level text of its level 0 (demo_wii.wld),
// whose lists the project's load sorts as the editor shows them.
void sampleproject()
{
    // The base is loaded before the project, which is given it. The project is saved first, and
    // the two texts are exported from the same loaded state.
    zt_wbuilder_install();
    zt_tbase* base = zt_base_load("demo_wii.wld");
    require(base != nullptr, "samples/editor/demo_wii.wld does not load");
    zt_baseed_loadproject(base, "demo.prj");
    require(zt_baseed_getnbbasic() > 0, "samples/editor/demo.prj does not load");
    zt_filememory_directcreate("saved.prj");
    require(zt_baseed_saveproject("saved.prj") == 0, "project save");
    put("zt_baseed_prjt_fuzz", "sample_demo", tools_takememory("saved.prj"));
    // Both exports work on the editor's current base, and the level text goes to a file named
    // after it, so that name is put together first and its memory file created.
    ptr_tbaseed.base = base;
    const std::string level = std::string(zt_base_getname(base)) + ".cfg";
    zt_filememory_directcreate(level.c_str());
    tools_checkwrite(level, zt_baseed_exportlevel() == 0);
    zt_filememory_directcreate("project.cfg");
    tools_checkwrite("project.cfg", zt_baseed_exportprojectfield() == 0);
    // The editor lets go of the base before it is freed. The project is released after that, and
    // the world builder last.
    ptr_tbaseed.base = nullptr;
    zt_base_free(base);
    zt_baseed_freeproject();
    zt_wbuilder_uninstall();
    put("zt_baseed_leveltext_fuzz", "sample_demo", tools_takememory(level.c_str()));
    put("zt_baseed_leveltext_fuzz", "sample_project", tools_takememory("project.cfg"));
}

// Makes the seeds that stand for the samples' own output. A new field becomes the system's and the
// option defaults are put into it, so these files pack as the engine shell's do.
void samples(const std::filesystem::path& folder)
{
    zt_sys_setfield(zt_field_new());
    zt_quindral_updateoption();
    sampleplan();
    sampleground();
    // Only the two generators that follow read from the disc layer. The root stays changed
    // afterwards, which is one reason for samples to run last.
    host_disc_setroot((folder / "editor").c_str());
    sampleworldbuilder();
    sampleproject();
    zt_field_free(zt_sys_getfield());
    zt_sys_setfield(nullptr);
}

namespace {
// Checks both folders and the three inputs, starts the engine's parts and runs the generators one
// after the other. They share the engine's state and reuse the same memory file names, so each has
// to clean up before the next one starts.
int run(const std::vector<std::string>& args)
{
    // The files read from the samples folder. Each is checked to be no part of the output before
    // the corpus folder is touched, so a wrong pair of arguments cannot overwrite the inputs.
    constexpr const char* inputs[] = {"editor/demo.wbr", "editor/demo.prj", "editor/demo_wii.wld"};
    for (const char* input : inputs)
        tools_apart(args[0], (std::filesystem::path(args[1]) / input).string());
    g_root = tools_outputfolder(args[0]);
    const std::filesystem::path samplesfolder = tools_inputfolder(args[1]);
    // Looked for up front, though they are read last, so a missing input is reported before the
    // first seed is made.
    for (const char* input : inputs)
        tools_inputfile((samplesfolder / input).string());
    // The platform started as the fuzz targets start it, with the engine shell's memory: the
    // ground sample's picture (1024 x 1024 at 24 bits) takes tens of MB to pack.
    zt_fuzzmemory_install();
    // The file layer's archives, the engine shell's connection, the script engine and the pictures
    // are started before the first generator, as the generators use them without starting them.
    zt_filevirtual_install();
    zt_quindral_connect();
    zt_vek_install();
    zt_bitmap_install();
    crunch();
    chuncks();
    stringarrays();
    archives();
    fields();
    localizer();
    packfiles();
    documents();
    lines();
    scripts();
    events();
    picturemethods();
    fonts();
    texturecaches();
    sources();
    headers();
    sounds();
    wavs();
    videos();
    voices();
    octrees();
    graphs();
    grapheditors();
    scenes();
    materials();
    geoms();
    paths();
    eventboxes();
    lights();
    worlds();
    skins();
    bases();
    models();
    grounds();
    wbuilders();
    leveltexts();
    projects();
    samples(samplesfolder);
    // A memory file that was created but not taken or uninstalled, or a handle left open, ends the
    // tool here. A new generator that forgets one is found by this even when its seeds are right.
    require(ptr_tfileglobal.nbmemory == 0 && ptr_tfileglobal.nbhandle == 0, "memory files or handles left");
    return 0;
}
} // namespace

int main(int argc, char** argv) { return tools_main(kTool, argc, argv, run); }
