/*
 * Exercises packed archives from building to mounting: members go from source files into a chunked
 * archive, which is mounted as a whole file, at an offset or through a trailer, after which its
 * members answer to the ordinary file calls. The fixture installs the archive layer around each
 * test and checks that no archive or chunk is left open, so a test has to unmount what it mounts.
 * Helpers build archives on the scratch disc and read members back by name. Other tests feed
 * damaged archives and failing reads, and expect null or -1, the old target intact and no leftover
 * files or handles.
 */
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "engine/files/zt_filevirtualbuilder.hpp"
#include "engine/files/zt_packfile.hpp"
#include "engine/files/zt_stringarrayfile.hpp"
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_filetestenv.hpp"

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
using Members = std::vector<std::pair<std::string, std::string>>; // entry name, bytes

class FileVirtualTest : public ZtFileTest
{
protected:
    // The base fixture encloses the archive layer: it comes up first here and goes down last in
    // TearDown.
    void SetUp() override
    {
        ZtFileTest::SetUp();
        zt_filevirtual_install();
    }

    // Leaks are reported before they are cleaned up. The checks are EXPECTs, which do not stop the
    // function, so the unmounting and the uninstalls below still run after a failure.
    void TearDown() override
    {
        EXPECT_EQ(zt_filevirtual_getnbfilevirtual(), 0) << "archives left mounted";
        // Index 0 is taken each time because the list shrinks with each delete; the loop ends only
        // if the delete really removes the entry.
        while (zt_filevirtual_getnbfilevirtual() > 0)
            zt_filevirtual_delete(zt_filevirtual_getindexedfilevirtual(0));
        // An open chunk would show as a nonzero size on its handle. The loop looks at the handles
        // 0 to 3.
        for (int handle = 0; handle < 4; handle++)
            EXPECT_EQ(zt_filechunck_getsize(handle), 0) << "chunks left open on handle " << handle;
        zt_filevirtual_uninstall();
        ZtFileTest::TearDown();
    }

    // Builds the archive name on the disc from the members, each first written as a source file.
    void build(const char* name, const Members& members)
    {
        // Members are added in the order given, which decides where their bytes lie: each one
        // follows the one before it. An empty list still opens and closes an archive.
        zt_filevirtual_createopen(name);
        for (size_t i = 0; i < members.size(); i++) {
            std::string source = "source" + std::to_string(i);
            disc.write(source, members[i].second);
            EXPECT_EQ(zt_filevirtual_createaddfile(source.c_str(), members[i].first.c_str()), 0);
            // The source is removed once it has been added, so that it cannot show up in a later
            // listing of the disc folder.
            zt_file_kill(source.c_str());
        }
        // The archive takes its final name only at this close; before it, a mount by name would
        // find the old file or none.
        zt_filevirtual_createclose();
    }

    // The whole content of the file name as the file layer finds it.
    static std::string content(const char* name)
    {
        // Opening by name goes through the whole lookup (memory files, archives, disc), so the
        // bytes show which source won. The size comes from a separate lookup by name: with two
        // memory files of one name, the open takes the newest and the size the oldest, so tests
        // here install one at a time.
        int handle = open(name, 1);
        std::string bytes = read(handle, zt_file_getsize(name));
        zt_file_close(handle);
        return bytes;
    }

    // Searches the mounted archives for the name and gives the member's position counted from the
    // start of the file that holds the archive, not from the archive's own start.
    static int offset(const char* name)
    {
        int index = -1;
        zt_tfilevirtual* archive = zt_filevirtual_findfile(name, &index);
        return zt_filevirtual_getfileoffset(archive, index);
    }
};

// Checks the bytes on the disc first and the mounted view second, so that a builder and a reader
// sharing the same mistake about the layout would still fail.
TEST_F(FileVirtualTest, BuilderWritesTheArchiveLayout)
{
    std::string first = pattern(100);
    // The second member is the 50 bytes from 100 to 149 of the pattern.
    std::string second = pattern(150).substr(100);
    build("arch.dsk", {{"winbox/first.bin", first}, {"second.bin", second}});
    EXPECT_TRUE(output().printed("Adding source0"));
    EXPECT_TRUE(output().printed("Filevirtual builder terminated."));
    EXPECT_FALSE(std::filesystem::exists(disc.path() + "/arch.dsk.tmp"));

    std::string bytes = disc.read("arch.dsk");
    EXPECT_EQ(bytes.substr(0, 4), "FVRT");
    // The size after the tag counts the whole chunk, its own 8 bytes of tag and size included, so
    // for the outer chunk it equals the file's length.
    EXPECT_EQ(zt_testreadle32(bytes, 4), static_cast<int>(bytes.size()));
    // The version chunk starts after the outer 8-byte header and takes 12 bytes: 8 of header and a
    // 4-byte number. The next chunk therefore starts at 20.
    EXPECT_EQ(bytes.substr(8, 12), zt_testchunck("VERS", zt_testle32(6400)));
    EXPECT_EQ(bytes.substr(20, 4), "FILE");
    // 8 bytes of header plus 100 and 50 bytes of members make 158.
    EXPECT_EQ(zt_testreadle32(bytes, 24), 158);
    EXPECT_EQ(bytes.substr(28, 150), first + second);
    // The name directory follows the data: FILE starts at 20 and is 158 long, which gives 178. It
    // runs to the end of the file, as its size below shows.
    EXPECT_EQ(bytes.substr(178, 4), "SARR");
    EXPECT_EQ(zt_testreadle32(bytes, 182), static_cast<int>(bytes.size()) - 178);

    zt_tfilevirtual* archive = zt_filevirtual_insert("arch.dsk", 0);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(zt_filevirtual_getnbfile(archive), 2);
    // Outer header 8, VERS 12 and FILE header 8 put the first member at 28; the second follows its
    // 100 bytes at 128. The names are asked for in another case than they were stored in.
    EXPECT_EQ(offset("WINBOX/FIRST.BIN"), 28);
    EXPECT_EQ(offset("second.bin"), 128);
    EXPECT_EQ(zt_filevirtual_getfilesize(archive, zt_filevirtual_getnamedfile(archive, "second.bin")), 50);
    EXPECT_EQ(content("winbox/first.bin"), first);
    EXPECT_EQ(content("Second.Bin"), second);
    EXPECT_EQ(zt_file_getsize("second.bin"), 50);
    EXPECT_EQ(zt_filevirtual_getnamedfilevirtual("ARCH.DSK"), archive);
    EXPECT_EQ(zt_filevirtual_getnamedfilevirtual("other.dsk"), nullptr);
    zt_filevirtual_delete(archive);
    // Once the archive is unmounted the name is found nowhere, and a missing file has size 0.
    EXPECT_EQ(zt_file_getsize("second.bin"), 0);
}

TEST_F(FileVirtualTest, AttachedArchiveMountsFromItsTrailer)
{
    build("arch.dsk", {{"member.bin", pattern(300)}});
    std::string archive = disc.read("arch.dsk");
    std::string host = pattern(1000);
    disc.write("game.elf", host);
    zt_filevirtual_attach("arch.dsk", "game.elf");
    std::string joined = disc.read("game.elf");
    // The attached file is the host, the archive unchanged, then a 4-byte little-endian trailer
    // holding the position where the archive starts: E8 03 00 00 is 0x3E8, or 1000, the host's
    // length.
    EXPECT_EQ(joined, host + archive + std::string("\xE8\x03\0\0", 4));
    EXPECT_FALSE(std::filesystem::exists(disc.path() + "/game.elf.tmp"));

    // A start of -1 tells the mount to take the archive's position from the trailer.
    zt_tfilevirtual* mounted = zt_filevirtual_insert("game.elf", -1);
    ASSERT_NE(mounted, nullptr);
    // The archive starts at 1000 and its first member lies 28 bytes into it.
    EXPECT_EQ(offset("member.bin"), 1028);
    EXPECT_EQ(content("member.bin"), pattern(300));
    zt_filevirtual_delete(mounted);

    // An archive kept in a memory file mounts the same way.
    zt_filememory_directinstall("memory.elf", joined.data(), static_cast<int>(joined.size()));
    mounted = zt_filevirtual_insert("memory.elf", -1);
    ASSERT_NE(mounted, nullptr);
    EXPECT_EQ(content("member.bin"), pattern(300));
    zt_filevirtual_delete(mounted);
    zt_filememory_uninstall("memory.elf");
}

// Older archives: an 80-byte header, then names with size and offset, a zero byte, the data.
std::string legacy_archive()
{
    // Each entry is a zero-terminated name, a size and an offset counted from the start of the
    // data. The entries are out of data order on purpose: one.txt has 5 bytes at 3 ("HELLO"), Two
    // has 3 bytes at 0 ("abc").
    std::string directory = std::string("one.txt\0", 8) + zt_testle32(5) + zt_testle32(3) + std::string("Two\0", 4) +
                            zt_testle32(3) + zt_testle32(0) + std::string(1, '\0');
    return std::string(80, 'h') + directory + "abcHELLO";
}

TEST_F(FileVirtualTest, OlderArchivesAreRead)
{
    // Six bytes stand before the archive and the mount starts at 6, so offsets that ignored the
    // start would read the wrong bytes.
    disc.write("old.dsk", "prefix" + legacy_archive());
    zt_tfilevirtual* archive = zt_filevirtual_insert("old.dsk", 6);
    ASSERT_NE(archive, nullptr);
    // Prefix 6, header 80, first name 8 with its two numbers 8, second name 4 with its numbers 8,
    // and the closing zero byte: the data starts at 115, and one.txt at 118.
    int data = 6 + 80 + 8 + 8 + 4 + 8 + 1;
    EXPECT_EQ(offset("ONE.TXT"), data + 3);
    EXPECT_EQ(offset("two"), data);
    EXPECT_EQ(content("one.txt"), "HELLO");
    EXPECT_EQ(content("two"), "abc");
    zt_filevirtual_delete(archive);

    // A name holds at most 510 characters before its terminator.
    for (int length : {509, 510, 511}) {
        std::string name(static_cast<size_t>(length), 'n');
        disc.write("long.dsk", std::string(80, 'h') + name + std::string(1, '\0') + zt_testle32(2) + zt_testle32(0) +
                                   std::string(1, '\0') + "xy");
        archive = zt_filevirtual_insert("long.dsk", 0);
        // 509 and 510 characters mount, 511 gives null. The delete at the end of the loop is then
        // called with that null.
        EXPECT_EQ(archive != nullptr, length <= 510) << length;
        if (archive != nullptr) {
            EXPECT_EQ(content(name.c_str()), "xy") << length;
        }
        zt_filevirtual_delete(archive);
    }
}

// One damaged archive: a label for the failure message, the file's whole content, and the start
// passed to the mount, where -1 means that the trailer gives it.
struct BadArchive
{
    const char* what;
    std::string bytes;
    int start;
};

std::string fvrt(const std::string& content) { return zt_testchunck("FVRT", content); }
std::string vers() { return zt_testchunck("VERS", zt_testle32(6400)); }

// A mount can fail after it has opened the file, a chunk or part of the directory. Each case stops
// it at another point, and each must give back everything it took.
TEST_F(FileVirtualTest, MountFailuresLeaveNothingBehind)
{
    build("good.dsk", {{"m.bin", pattern(10)}});
    std::string good = disc.read("good.dsk");
    std::string outside = good;
    // Position 24 is the size field of the FILE chunk that starts at 20; a size of 8 covers the
    // header alone, so the member at 28 lies outside it.
    zt_testwritele32(outside, 24, 8); // "FILE" now holds none of the member's bytes
    // 600 characters without a zero byte run past the 510 that a name may hold before the file
    // ends; the case "name" below ends the file first.
    std::string unterminated = std::string(80, 'h') + std::string(600, 'n');
    std::string renamed = good; // a directory name that no longer gives its stored crc
    renamed[renamed.find("m.bin") + 2] = '\x83';
    // The cases change one thing each. The older directory without its last zero byte, for
    // example, has a well-formed entry of size 0, so only the missing byte can make it fail; the
    // entry past the end claims 50 bytes where no data follows.
    const BadArchive cases[] = {
        {"no FILE", fvrt(vers()), 0},
        {"no VERS", fvrt(zt_testchunck("FILE", "")), 0},
        {"no SARR", fvrt(vers() + zt_testchunck("FILE", "")), 0},
        {"member outside FILE", outside, 0},
        {"damaged member name", renamed, 0},
        {"start past the end", good, static_cast<int>(good.size())},
        {"trailer pointing past the end", good + zt_testle32(100000), -1},
        {"negative trailer", good + zt_testle32(-8), -1},
        {"too short for a trailer", "abc", -1},
        {"unterminated older name", unterminated, 0},
        {"older name cut by the file's end", std::string(80, 'h') + "name", 0},
        {"older directory without its last zero byte",
         std::string(80, 'h') + std::string("n\0", 2) + zt_testle32(0) + zt_testle32(0), 0},
        {"older header alone", std::string(80, 'h'), 0},
        {"older entry past the end",
         std::string(80, 'h') + std::string("n\0", 2) + zt_testle32(50) + zt_testle32(0) + std::string(1, '\0'), 0},
    };
    // The same file name is rewritten for each case, so a handle or mount left by one would
    // disturb the next; the counts are checked inside the loop to name the case that leaked.
    for (const BadArchive& c : cases) {
        disc.write("bad.dsk", c.bytes);
        EXPECT_EQ(zt_filevirtual_insert("bad.dsk", c.start), nullptr) << c.what;
        EXPECT_EQ(zt_filevirtual_getnbfilevirtual(), 0) << c.what;
        EXPECT_EQ(ptr_tfileglobal.nbhandle, 0) << c.what;
        EXPECT_EQ(zt_filechunck_getsize(0), 0) << c.what;
    }
    EXPECT_TRUE(output().printed("zt_filevirtual_insert() error: Terminal character not found:"));
    EXPECT_TRUE(output().printed("zt_stringarray_loadchunck() error: [SARR] not found!"));
    EXPECT_EQ(zt_filevirtual_insert("missing.dsk", 0), nullptr);
    disc.write("empty.dsk", "");
    EXPECT_EQ(zt_filevirtual_insert("empty.dsk", 0), nullptr);
}

TEST_F(FileVirtualTest, LookupOrderIsMemoryThenArchivesThenDisc)
{
    build("a.dsk", {{"x.bin", "archive A"}});
    build("b.dsk", {{"X.BIN", "archive B"}, {"only.bin", "B only"}});
    disc.write("x.bin", "disc");
    zt_tfilevirtual* a = zt_filevirtual_insert("a.dsk", 0);
    zt_tfilevirtual* b = zt_filevirtual_insert("b.dsk", 0);
    ASSERT_NE(b, nullptr);
    // Archives are listed in the order they were mounted, and the lookup takes the first that has
    // the name. Both archives hold x.bin, in different case, so a wins while it is mounted.
    EXPECT_EQ(zt_filevirtual_getindexedfilevirtual(0), a);
    zt_filememory_directinstall("x.bin", "memory", 6);
    EXPECT_EQ(content("x.bin"), "memory");
    zt_filememory_uninstall("x.bin");
    EXPECT_EQ(content("x.bin"), "archive A");
    EXPECT_EQ(content("only.bin"), "B only");
    zt_filevirtual_delete(a);
    EXPECT_EQ(content("x.bin"), "archive B");
    zt_filevirtual_delete(b);
    EXPECT_EQ(content("x.bin"), "disc");
    // Starts at a value the lookup would not leave by chance: on a miss it must return null and
    // also set the index to 0.
    int index = 7;
    EXPECT_EQ(zt_filevirtual_findfile("x.bin", &index), nullptr);
    EXPECT_EQ(index, 0);
}

// Members of one archive share its file: each read must start at the member's own position.
TEST_F(FileVirtualTest, MembersReadInTurnsGetTheirOwnBytes)
{
    // Both members are 30030 bytes long but shifted by one byte against each other, so a read
    // taken at the other member's position gives visibly wrong bytes.
    std::string music = pattern(30030);
    std::string level = pattern(30031).substr(1);
    build("arch.dsk", {{"music.bin", music}, {"level.bin", level}});
    zt_tfilevirtual* archive = zt_filevirtual_insert("arch.dsk", 0);
    int first = open("music.bin", 1);
    int second = open("level.bin", 1);
    std::string a, b;
    // The seven sizes add up to 15015, so the 14 rounds below read 30030 bytes, exactly one member
    // through each handle. They mix tiny reads with large ones, to cover both sides of the file
    // cache.
    const int sizes[] = {1, 4, 2, 3000, 1, 7, 12000};
    for (int round = 0; round < 14; round++) {
        int size = sizes[round % 7];
        a += read(first, size);
        b += read(second, size);
    }
    EXPECT_EQ(a, music);
    EXPECT_EQ(b, level);
    // The second handle is moved first and read last, so the seek on the other handle falls
    // between its seek and its read and must not shift it.
    zt_file_seek(second, 100, 0);
    zt_file_seek(first, 5, 0);
    EXPECT_EQ(read(second, 3), level.substr(100, 3));
    zt_file_close(second);
    zt_file_close(first);
    zt_filevirtual_delete(archive);
}

TEST_F(FileVirtualTest, ExtractionWritesMembersInsideTheFolder)
{
    // Some names climb out of the folder or start at the root, and one carries a drive prefix.
    // "b..c.bin" only has dots inside its name and must still be written.
    build("ARCH.DAT", {{"a.bin", pattern(70000)},
                       {"../evil.bin", "out"},
                       {"/abs.bin", "abs"},
                       {"sub/../../evil2.bin", "out"},
                       {"c:evil3.bin", "drive"},
                       {"b..c.bin", "dots"}});
    // A mounted archive holds the same name in another case; extraction has to take the bytes from
    // ARCH.DAT and not from whatever the name lookup finds first.
    build("other.dsk", {{"A.BIN", "another archive's member"}});
    zt_tfilevirtual* other = zt_filevirtual_insert("other.dsk", 0);
    // A refused member makes the result -1 but does not stop the work: the members with good names
    // are still written, as the reads below show.
    EXPECT_EQ(zt_filevirtual_extract("ARCH.DAT"), -1) << "the members outside the folder are not written";
    zt_filevirtual_delete(other);
    EXPECT_TRUE(output().printed("zt_filevirtual_extract() error: the name leaves the folder \"../evil.bin\""));
    EXPECT_EQ(disc.read("a.bin"), pattern(70000));
    EXPECT_EQ(disc.read("b..c.bin"), "dots");
    EXPECT_TRUE(output().printed("Extracting a.bin"));
    std::filesystem::path parent = std::filesystem::path(disc.path()).parent_path();
    EXPECT_FALSE(std::filesystem::exists(parent / "evil.bin"));
    EXPECT_FALSE(std::filesystem::exists(parent / "evil2.bin"));
    EXPECT_FALSE(std::filesystem::exists("/abs.bin"));
    EXPECT_FALSE(std::filesystem::exists(disc.path() + "/a.bin.tmp"));

    // Any other extension is a file with an appended archive.
    disc.write("host.exe", "host");
    build("small.dsk", {{"s.bin", "small"}});
    zt_filevirtual_attach("small.dsk", "host.exe");
    zt_filevirtual_extract("host.exe");
    EXPECT_EQ(disc.read("s.bin"), "small");
}

// A disc whose reads larger than the file cache deliver nothing, as a read error halfway through
// a large file would; reads through the cache still work, so that archives still mount.
int largereadsfail(zt_tvekcontainer*, zt_tplugin*)
{
    // The callback's parameters are the host file, the buffer and the wanted size, at 0, 1 and 2.
    // A return of 0 reports that no bytes were delivered.
    int size = zt_plugin_callbackgetintparameter(2);
    if (size > zt_file_getcachesize())
        return 0;
    return host_disc_read(static_cast<host_disc_file*>(zt_plugin_callbackgetvoidparameter(0)),
                          zt_plugin_callbackgetvoidparameter(1), size);
}

// A copy whose source gives fewer bytes than its size is not written: the target keeps its old
// content, the writer answers -1 and the console names the target and the source.
TEST_F(FileVirtualTest, AShortReadOfTheSourceWritesNothing)
{
    // The archives are built before the failing read is hooked in, so they are whole and only the
    // operation under test meets the short read.
    build("ARCH.DAT", {{"a.bin", pattern(70000)}, {"s.bin", "small"}});
    build("big.dsk", {{"m", pattern(70000)}});
    disc.write("big.bin", pattern(70000));
    // Each case starts one kind of copy: extracting, attaching, adding a plain file, adding a
    // packed one. The lambdas capture nothing, which lets them convert to plain function pointers.
    const struct
    {
        const char* target;
        int (*write)();
        const char* line;
    } cases[] = {
        {"a.bin", [] { return zt_filevirtual_extract("ARCH.DAT"); },
         "zt_filevirtual_extract() error: cannot write \"a.bin\": a short read of \"ARCH.DAT\""},
        {"host.exe", [] { return zt_filevirtual_attach("big.dsk", "host.exe"); },
         "zt_filevirtual_attach() error: cannot write \"host.exe\": a short read of \"big.dsk\""},
        {"new.dsk",
         [] {
             zt_filevirtual_createopen("new.dsk");
             int added = zt_filevirtual_createaddfile("big.bin", "b");
             // The close runs even if the add failed, as it must end the build. Combining the
             // results with | gives -1 if either is -1, since all its bits are set, and 0 only if
             // both are 0.
             return zt_filevirtual_createclose() | added;
         },
         "zt_filevirtual_createaddfile() error: cannot write \"new.dsk\": a short read of \"big.bin\""},
        {"packed.dsk",
         [] {
             zt_filevirtual_createopen("packed.dsk");
             int added = zt_filevirtual_createaddpackfile("big.bin", "b.pak", 3);
             return zt_filevirtual_createclose() | added;
         },
         "zt_filevirtual_createaddfile() error: cannot write \"packed.dsk\": a short read of \"big.bin\""},
    };
    for (const auto& c : cases) {
        disc.write(c.target, "old");
        // The hook is installed and removed around each single write, so the setup of the next
        // case runs with normal reads.
        zt_plugin_install();
        zt_plugin_callbackinsert("zt_driver_filereadcb", largereadsfail);
        EXPECT_EQ(c.write(), -1) << c.target;
        zt_plugin_uninstall();
        EXPECT_TRUE(output().printed(c.line)) << c.line;
        EXPECT_EQ(disc.read(c.target), "old") << c.target;
    }
    // s.bin comes from the same extraction that failed on a.bin; its 5 bytes are read through the
    // cache, so one member's failure does not cost the others.
    EXPECT_EQ(disc.read("s.bin"), "small") << "the other members are written";
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disc.path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"ARCH.DAT", "a.bin", "big.bin", "big.dsk", "host.exe", "new.dsk",
                                            "packed.dsk", "s.bin"}))
        << "no temporary is left";
    // The packed add must also drop any memory file it used when its source cannot be read.
    EXPECT_EQ(ptr_tfileglobal.nbmemory, 0);
}

class FileVirtualDirectoryTest : public FileVirtualTest
{
protected:
    void SetUp() override
    {
        FileVirtualTest::SetUp();
        std::filesystem::create_directory(disc.path() + "/src");
        // The files are created out of order, so the sorted result cannot come from the order of
        // creation.
        for (const char* name : {"e", "c", "A", "d", "b"})
            disc.write(std::string("src/") + name, std::string("file ") + name);
    }

    // The entry names of the archive built by one directory add.
    std::vector<std::string> adddirectory(const char* target, int first, int count, int expected)
    {
        // The archive is closed and mounted again, so the names come from the stored directory, in
        // its order, and not from the builder's state.
        zt_filevirtual_createopen("dir.dsk");
        EXPECT_EQ(zt_filevirtual_createadddirectory("src/", target, first, count), expected);
        zt_filevirtual_createclose();
        std::vector<std::string> names;
        zt_tfilevirtual* archive = zt_filevirtual_insert("dir.dsk", 0);
        for (int i = 0; i < zt_filevirtual_getnbfile(archive); i++)
            names.push_back(zt_filevirtual_getfilename(archive, i));
        zt_filevirtual_delete(archive);
        return names;
    }
};

TEST_F(FileVirtualDirectoryTest, AddsSortedFilesFromFirstOn)
{
    using Names = std::vector<std::string>;
    // A count of 0 takes all files from the first on. The target is joined with one slash whether
    // or not it ends in one, and an empty target leaves the bare name.
    EXPECT_EQ(adddirectory("pack", 0, 0, 0), (Names{"pack/A", "pack/b", "pack/c", "pack/d", "pack/e"}));
    EXPECT_EQ(adddirectory("pack/", 2, 0, 0), (Names{"pack/c", "pack/d", "pack/e"}));
    EXPECT_EQ(adddirectory("", 2, 2, 0), (Names{"c", "d"}));
    // A negative first counts as 0, and below, a count larger than what is left stops at the last
    // file.
    EXPECT_EQ(adddirectory("p", -3, 1, 0), (Names{"p/A"}));
    EXPECT_EQ(adddirectory("p", 3, 100, 0), (Names{"p/d", "p/e"}));
    // There are five files, 0 to 4, so a first of 5 selects none; that is an error, not an empty
    // success.
    EXPECT_EQ(adddirectory("p", 5, 0, -1), Names{});
    zt_tfilevirtual* archive = nullptr;
    zt_filevirtual_createopen("dir.dsk");
    zt_filevirtual_createadddirectory("src/", "p", 1, 1);
    zt_filevirtual_createclose();
    archive = zt_filevirtual_insert("dir.dsk", 0);
    EXPECT_EQ(content("P/B"), "file b");
    zt_filevirtual_delete(archive);
    // Adding a directory must leave the current directory as it was, or relative names used
    // afterwards would point elsewhere.
    char current[512];
    zt_file_getcurrentdirectory(current);
    EXPECT_STREQ(current, "/");
}

// A failed add leaves the build open and adds no entry, so the file added after two failures is
// the archive's only member.
TEST_F(FileVirtualDirectoryTest, ReportsMissingSources)
{
    zt_filevirtual_createopen("dir.dsk");
    EXPECT_EQ(zt_filevirtual_createadddirectory("nothere/", "p", 0, 0), -1);
    EXPECT_TRUE(output().printed("Error: Directory error found!"));
    EXPECT_EQ(zt_filevirtual_createaddfile("nothere.bin", "p"), -1);
    EXPECT_TRUE(output().printed("Error: File not found:"));
    EXPECT_EQ(zt_filevirtual_createaddfile("src/A", "kept"), 0);
    zt_filevirtual_createclose();
    zt_tfilevirtual* archive = zt_filevirtual_insert("dir.dsk", 0);
    EXPECT_EQ(zt_filevirtual_getnbfile(archive), 1);
    EXPECT_EQ(content("kept"), "file A");
    zt_filevirtual_delete(archive);
    // Adds outside an open archive write nothing.
    EXPECT_EQ(zt_filevirtual_createaddfile("src/A", "late"), -1);
}

TEST_F(FileVirtualDirectoryTest, PackedMembersAreSingleFilePackages)
{
    std::string text(5000, 'r');
    disc.write("big.txt", text);
    zt_filevirtual_createopen("pack.dsk");
    EXPECT_EQ(zt_filevirtual_createaddpackfile("big.txt", "big.pak", 3), 0);
    // The last two numbers select files as in the plain directory add: from index 3 to the end,
    // which gives d and e. With big.pak that makes the three members counted below; the missing
    // file adds none.
    EXPECT_EQ(zt_filevirtual_createaddpackdirectory("src/", "p", 5, 3, 0), 0);
    EXPECT_EQ(zt_filevirtual_createaddpackfile("missing.txt", "m.pak", 3), -1);
    zt_filevirtual_createclose();
    // Packing leaves no memory file behind, neither after the successful adds nor after the failed
    // one.
    EXPECT_EQ(ptr_tfileglobal.nbmemory, 0);
    EXPECT_TRUE(output().printed("Adding file big.txt - Compression: "));
    EXPECT_TRUE(output().printed(" / 5000 - "));
    EXPECT_TRUE(output().printed("Error: File not found!"));

    zt_tfilevirtual* archive = zt_filevirtual_insert("pack.dsk", 0);
    EXPECT_EQ(zt_filevirtual_getnbfile(archive), 3);
    const std::pair<const char*, std::string> members[] = {{"big.pak", text}, {"p/d", "file d"}, {"p/e", "file e"}};
    for (const auto& [entry, bytes] : members) {
        // The member read as a plain file is still packed; only the package loader below turns it
        // back into the source's bytes.
        EXPECT_EQ(content(entry).substr(0, 4), "PAKF") << entry;
        void* data = nullptr;
        int size = 0;
        zt_packfile_load(entry, nullptr, &data, &size);
        EXPECT_EQ(std::string(static_cast<char*>(data), static_cast<size_t>(size)), bytes) << entry;
        // The loader hands over a buffer that the caller has to free.
        zt_mem_deallocdebug(data, "test", __LINE__);
    }
    EXPECT_LT(zt_file_getsize("big.pak"), 1000);
    zt_filevirtual_delete(archive);
}

// The old archive stands until the new one is complete.
TEST_F(FileVirtualTest, RebuildReplacesTheOldArchiveOnlyWhenClosed)
{
    disc.write("arch.dsk", "old archive");
    zt_filevirtual_createopen("arch.dsk");
    disc.write("m", "member");
    zt_filevirtual_createaddfile("m", "m");
    EXPECT_EQ(disc.read("arch.dsk"), "old archive");
    // A second open abandons the first build.
    zt_filevirtual_createopen("arch.dsk");
    EXPECT_EQ(disc.read("arch.dsk"), "old archive");
    // The second build has no members, yet its close writes a valid archive that replaces the old
    // file.
    zt_filevirtual_createclose();
    EXPECT_EQ(disc.read("arch.dsk").substr(0, 4), "FVRT");
    EXPECT_FALSE(std::filesystem::exists(disc.path() + "/arch.dsk.tmp"));
}

int g_released = 0;
// Adds the parent's value instead of 1, so the total proves both that the right pointer arrived
// and how often: with 5, a second call would give 10.
void release(void* parent) { g_released += *static_cast<int*>(parent); }

TEST_F(FileVirtualTest, UnmountCallsTheReleaseCallback)
{
    build("arch.dsk", {{"m", "member"}});
    zt_tfilevirtual* archive = zt_filevirtual_insert("arch.dsk", 0);
    int weight = 5;
    g_released = 0;
    zt_filevirtual_setparentclass(archive, &weight, release);
    EXPECT_EQ(zt_filevirtual_getparentclass(archive), &weight);
    EXPECT_STREQ(zt_filevirtual_getname(archive), "arch.dsk");
    zt_filevirtual_delete(archive);
    EXPECT_EQ(g_released, 5);
    // Queries on a null archive answer 0, so callers may pass on the result of a failed mount to
    // these two.
    EXPECT_EQ(zt_filevirtual_gethandle(nullptr), 0);
    EXPECT_EQ(zt_filevirtual_getfilesize(nullptr, 0), 0);
}
} // namespace
