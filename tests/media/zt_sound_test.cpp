// Sound records and the engine's "SOUN" chunk: creation limits, copies, round trips at every
// level, the older layouts, loading and saving by extension with plug-in hooks, and a table of
// damaged chunks that must load as null.
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_soundtest.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {
// Fixture of the sound tests: it adds the plug-in module to the base fixture and builds "SOUN"
// files chunk by chunk, so that a test can leave out, resize or damage one chunk. The free
// callback reports through the static g_deleted.
class Sound : public ZtSoundTest
{
protected:
    // g_deleted is static and outlives each fixture object, so it is cleared here; otherwise a
    // pointer from an earlier test could pass for a new call.
    void SetUp() override
    {
        ZtSoundTest::SetUp();
        zt_plugin_install();
        g_deleted = nullptr;
    }
    // Undoes SetUp in reverse order. The hooks that a test inserted go here, so that a later test
    // does not load or save through them.
    void TearDown() override
    {
        zt_plugin_callbackfree();
        ZtSoundTest::TearDown();
    }

    // Goes through a real file because the loader takes a name. The default name matters: a sound
    // that brings no name of its own is called "s" after it, which the tables below expect.
    zt_tsound* loadbytes(const std::string& bytes, const char* name = "s.snd")
    {
        disc.write(name, bytes);
        return zt_sound_load(name);
    }

    // The four number chunks that the layouts share. The size is that of the unpacked samples in
    // bytes; CSZE is left out on purpose, so a case that needs the packed size adds it itself.
    static std::string ints(int level, int frequency, int stereo, int size)
    {
        return zt_testchunck("PACK", zt_testle32(level)) + zt_testchunck("FREQ", zt_testle32(frequency)) +
               zt_testchunck("STER", zt_testle32(stereo)) + zt_testchunck("SIZE", zt_testle32(size));
    }
    static std::string vers(int version) { return zt_testchunck("VERS", zt_testle32(version)); }
    static std::string soun(const std::string& content) { return zt_testchunck("SOUN", content); }
    static std::string samp(const std::string& bytes) { return zt_testchunck("SAMP", bytes); }

    // The NAME chunk the writer makes for a name.
    std::string namechunck(const char* name)
    {
        // One mono frame is enough, as only the name chunk of the saved file is used.
        zt_tsound* s = zt_sound_create(name, 8000, 0, 1);
        zt_sound_save(s, "name.snd");
        zt_sound_free(s);
        const std::string bytes = disc.read("name.snd");
        // The search gives the position of the chunk's content, so 8 steps back over the
        // four-letter tag and the 32-bit length.
        const size_t at = zt_testfindchunck(bytes, "NAME") - 8;
        // The stored length counts those 8 header bytes too, so this many bytes from the tag on
        // are the whole chunk.
        return bytes.substr(at, static_cast<size_t>(zt_testreadle32(bytes, at + 4)));
    }

    // Given to zt_sound_setparentclass as the callback of the free; it keeps the parent it
    // receives, so a test sees both that it ran and for whom.
    static void deleted(void* parent) { g_deleted = parent; }
    static void* g_deleted;
};
void* Sound::g_deleted = nullptr;

TEST_F(Sound, CreateBringsLayoutIntoRange)
{
    struct createcase
    {
        // The count is in frames and the wanted size in bytes: frames * 2 bytes * channels.
        int frequency, stereo, count;
        int wantfrequency, wantstereo, wantsize;
        bool buffer;
    };
    // The second case shows all the rules at once: frequency -5 rises to 1, stereo 7 becomes 1,
    // and 10 frames * 2 bytes * 2 channels give 40. A count of zero or less still gives a record,
    // with size 0 and no buffer.
    const createcase cases[] = {
        {22050, 0, 100, 22050, 0, 200, true}, {-5, 7, 10, 1, 1, 40, true},      {0, -3, 3, 1, 0, 6, true},
        {8000, 1, 0, 8000, 1, 0, false},      {8000, 0, -4, 8000, 0, 0, false},
    };
    for (const createcase& c : cases) {
        zt_tsound* s = zt_sound_create("n", c.frequency, c.stereo, c.count);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(zt_sound_getfreq(s), c.wantfrequency);
        EXPECT_EQ(zt_sound_getstereo(s), c.wantstereo);
        EXPECT_EQ(zt_sound_getsize(s), c.wantsize);
        EXPECT_EQ(zt_sound_getcrunchsize(s), c.wantsize);
        EXPECT_EQ(zt_sound_getbuffer(s) != nullptr, c.buffer);
        // Frames are counted, not single values: the stereo case of 40 bytes answers 10.
        EXPECT_EQ(zt_sound_getnbsample(s), c.count > 0 ? c.count : 0);
        zt_sound_free(s);
    }
    // More frames than a record's 32-bit sizes can count give no sound rather than a short one.
    EXPECT_EQ(zt_sound_create("n", 8000, 1, 0x7FFFFFFF), nullptr);
}

// Records whose samples the heaps cannot hold, with what unpacking holds beside them, are
// refused before anything is asked for, raw or packed, "SOUN" or RIFF WAVE, and leave nothing
// behind; with room they load.
TEST_F(Sound, RecordsTheHeapsCannotHoldAreRefused)
{
    // 32768 mono frames of 2 bytes are the 65536 bytes checked after loading.
    zt_tsound* s = wave(32768, 0, 22050, "big");
    zt_sound_save(s, "raw.snd");
    zt_sound_savewav(s, "raw.wav");
    // Packing changes the record in place, so both raw files have to be written before this.
    zt_sound_crunch(s, 4);
    zt_sound_save(s, "packed.snd");
    zt_sound_free(s);
    struct loadcase
    {
        const char* name;
        zt_tsound* (*load)(const char*);
    } cases[] = {{"raw.snd", zt_sound_load}, {"packed.snd", zt_sound_load}, {"raw.wav", zt_sound_loadwav}};
    for (bool room : {false, true}) {
        // Holds the heaps full for one pass only: it is destroyed at the end of the loop body, so
        // the second pass has room again. The files were written before, while memory was free.
        std::optional<zt_testfullheaps> full;
        if (!room)
            full.emplace(32768, 16384);
        for (const loadcase& c : cases) {
            // Counted before the load and compared after the free, so a refused load that kept a
            // block shows up as well as a loaded one.
            const int blocks = zt_lowmem_getnbusedblock();
            zt_tsound* r = nullptr;
            // A refusal must be a null result, not an exception. The result is declared outside
            // because the macro puts the assignment in a block of its own.
            EXPECT_NO_THROW(r = c.load(c.name)) << c.name;
            EXPECT_EQ(r != nullptr, room) << c.name;
            if (r != nullptr) {
                EXPECT_EQ(zt_sound_getsize(r), 65536) << c.name;
            }
            // Also reached with null after a refused load, which the free has to accept.
            zt_sound_free(r);
            EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << c.name;
        }
    }
}

TEST_F(Sound, CopyOwnsItsDataAndFreeCallsTheParent)
{
    zt_tsound* s = wave(50, 1);
    int parent = 0;
    zt_sound_setparentclass(s, &parent, deleted);
    zt_tsound* c = zt_sound_copy(s);
    // The copy does not take over the parent; otherwise freeing it would tell the parent of a
    // deletion while the source still lives.
    EXPECT_EQ(zt_sound_getparentclass(c), nullptr);
    EXPECT_NE(zt_sound_getbuffer(c), zt_sound_getbuffer(s));
    EXPECT_EQ(samples(c), samples(s));
    // The source is packed only now, after the raw copy was compared; the second copy must take
    // the packed data as it is.
    zt_sound_crunch(s, 4);
    zt_tsound* packed = zt_sound_copy(s);
    EXPECT_EQ(held(packed), held(s));
    zt_sound_free(c);
    zt_sound_free(packed);
    // Both copies are gone and the callback has not run; only the free of the source below may set
    // it.
    EXPECT_EQ(g_deleted, nullptr);
    zt_sound_free(s);
    EXPECT_EQ(g_deleted, &parent);
}

TEST_F(Sound, EveryLevelRoundTripsThroughTheChunk)
{
    for (int stereo = 0; stereo <= 1; stereo++)
        for (int level = 0; level <= ZT_SOUND_MAXCRUNCH; level++) {
            // A fresh wave for each level, so that no level packs samples that have already been
            // through another. 333 frames are 666 bytes in mono and 1332 in stereo.
            zt_tsound* s = wave(333, stereo, 11025, "round");
            zt_sound_crunch(s, level);
            zt_sound_save(s, "r.snd");
            zt_tsound* r = zt_sound_load("r.snd");
            ASSERT_NE(r, nullptr) << level;
            EXPECT_STREQ(r->name, "round");
            EXPECT_EQ(zt_sound_getcrunch(r), level);
            EXPECT_EQ(zt_sound_getfreq(r), 11025);
            EXPECT_EQ(zt_sound_getstereo(r), stereo);
            EXPECT_EQ(zt_sound_getsize(r), zt_sound_getsize(s));
            EXPECT_EQ(zt_sound_getcrunchsize(r), zt_sound_getcrunchsize(s));
            // Compares what the records hold first, then the samples read from them, so a failure
            // tells a storage error from a decoding one.
            EXPECT_EQ(held(r), held(s)) << level << " " << stereo;
            EXPECT_EQ(samples(r), samples(s)) << level << " " << stereo;
            zt_sound_free(r);
            zt_sound_free(s);
        }
}

TEST_F(Sound, WriterLaysOutTheChunkAndLeavesTheRecordAlone)
{
    zt_tsound* s = wave(1000, 1);
    // Taken before saving: the writer may not leave the record's samples changed, which is checked
    // at the end.
    const std::vector<int> before = samples(s);
    zt_sound_save(s, "w.snd");
    const std::string bytes = disc.read("w.snd");
    EXPECT_EQ(bytes.substr(0, 4), "SOUN");
    EXPECT_EQ(zt_testreadle32(bytes, zt_testfindchunck(bytes, "VERS")), 6400);
    // 1000 frames * 2 bytes * 2 channels. CSZE repeats the number because nothing is packed.
    EXPECT_EQ(zt_testreadle32(bytes, zt_testfindchunck(bytes, "SIZE")), 4000);
    EXPECT_EQ(zt_testreadle32(bytes, zt_testfindchunck(bytes, "CSZE")), 4000);
    const size_t at = zt_testfindchunck(bytes, "SAMP");
    // The length field lies just before the content and includes the 8-byte header: 4000 + 8.
    EXPECT_EQ(zt_testreadle32(bytes, at - 4), 4008);
    // The low byte of the first sample comes first, so the file is little-endian.
    EXPECT_EQ(static_cast<unsigned char>(bytes[at]), static_cast<unsigned>(before[0]) & 0xFF);
    EXPECT_EQ(samples(s), before);
    zt_sound_free(s);
}

TEST_F(Sound, OlderLayoutsAndMissingChunksRead)
{
    struct layoutcase
    {
        const char* what;
        std::string bytes;
        // Null stands for the one name too long to write in the table, 511 times "k".
        const char* name;
        int frequency, stereo, size, crunchsize;
    };
    // Two mono frames, none of whose bytes is zero, so the string takes all four from the literal.
    const std::string four = "\x01\x02\x03\x04";
    const std::string longname = zt_testle32(1000) + std::string(1000, 'k');
    // Without CSZE the packed size is taken from SIZE. With SIZE 2 and four bytes in SAMP, SIZE
    // wins and the sound has 2 bytes.
    const layoutcase cases[] = {
        {"no CSZE", soun(vers(6400) + ints(0, 8000, 0, 4) + samp(four)), "s", 8000, 0, 4, 4},
        {"no VERS, packed name", soun(ints(0, 8000, 0, 4) + namechunck("ab") + samp(four)), "ab", 8000, 0, 4, 4},
        {"stereo and frequency brought into range", soun(vers(6400) + ints(0, -7, 9, 4) + samp(four)), "s", 1, 1, 4, 4},
        {"512-byte name field",
         soun(vers(6000) + zt_testchunck("NAME", "old" + std::string(509, '\0')) + ints(0, 8000, 0, 4) + samp(four)),
         "old", 8000, 0, 4, 4},
        {"length name cut to 511",
         soun(vers(6225) + zt_testchunck("NAME", longname) + ints(0, 8000, 0, 4) + samp(four)), nullptr, 8000, 0, 4, 4},
        {"longer SAMP keeps the size", soun(vers(6400) + ints(0, 8000, 0, 2) + samp(four)), "s", 8000, 0, 2, 2},
        {"empty sound without SAMP", soun(vers(6400) + ints(0, 8000, 0, 0)), "s", 8000, 0, 0, 0},
    };
    for (const layoutcase& c : cases) {
        zt_tsound* s = loadbytes(c.bytes);
        ASSERT_NE(s, nullptr) << c.what;
        if (c.name != nullptr)
            EXPECT_STREQ(s->name, c.name) << c.what;
        else
            EXPECT_EQ(std::string(s->name), std::string(511, 'k')) << c.what;
        EXPECT_EQ(zt_sound_getfreq(s), c.frequency) << c.what;
        EXPECT_EQ(zt_sound_getstereo(s), c.stereo) << c.what;
        EXPECT_EQ(zt_sound_getsize(s), c.size) << c.what;
        EXPECT_EQ(zt_sound_getcrunchsize(s), c.crunchsize) << c.what;
        zt_sound_free(s);
    }
}

// The 6225 and 6226 layouts start NAME with a length: a chunk too short to hold even that has
// no name, and the rest of the sound reads as usual.
TEST_F(Sound, LengthNameShorterThanItsLengthFieldIsEmpty)
{
    for (int version : {6225, 6226})
        for (int bytes = 0; bytes <= 3; bytes++) {
            // The explicit count is needed because the literal holds zero bytes. It cuts the
            // 4-byte length field to 0 to 3 bytes; with 3, the bytes 05 00 00 are there and the
            // last is missing.
            const std::string name = zt_testchunck("NAME", std::string("\x05\x00\x00", static_cast<size_t>(bytes)));
            zt_tsound* s = loadbytes(soun(vers(version) + name + ints(0, 8000, 0, 4) + samp("\x01\x02\x03\x04")));
            ASSERT_NE(s, nullptr) << version << " " << bytes;
            EXPECT_STREQ(s->name, "s") << version << " " << bytes << ": the file's base name";
            EXPECT_EQ(zt_sound_getfreq(s), 8000) << version << " " << bytes;
            // Shows that reading goes on at the right place after the short chunk: bytes 01 02
            // make 0x0201, 03 04 make 0x0403.
            EXPECT_EQ(samples(s), (std::vector<int>{0x0201, 0x0403})) << version << " " << bytes;
            zt_sound_free(s);
        }
}

TEST_F(Sound, DamagedChunksLoadAsNull)
{
    const std::string four = "\x01\x02\x03\x04";
    // Real level-2 data, so that the cases using it fail for their own fault and not for senseless
    // codes. 100 mono frames are the SIZE of 200 used below.
    zt_tsound* packed = wave(100, 0);
    zt_sound_crunch(packed, 2);
    // Copied out here because the buffer goes with the record, which is freed before the table is
    // built.
    const std::string codes(static_cast<const char*>(zt_sound_getbuffer(packed)),
                            static_cast<size_t>(zt_sound_getcrunchsize(packed)));
    const std::string csze = zt_testchunck("CSZE", zt_testle32(zt_sound_getcrunchsize(packed)));
    zt_sound_free(packed);
    struct damagedcase
    {
        const char* what;
        std::string bytes;
    };
    // Where a case depends on numbers they are close: a stereo frame has 4 bytes, so 6 is one and
    // a half; at level 1 each 16-bit sample has one code, so SIZE 8 needs four and gets three. The
    // last case overwrites the length at bytes 4 to 7.
    const damagedcase cases[] = {
        {"no SOUN", zt_testchunck("SOUX", vers(6400) + ints(0, 8000, 0, 4) + samp(four))},
        {"level 6", soun(vers(6400) + ints(6, 8000, 0, 4) + samp(four))},
        {"level -1", soun(vers(6400) + ints(-1, 8000, 0, 4) + samp(four))},
        {"negative size", soun(vers(6400) + ints(0, 8000, 0, -4) + samp(four))},
        {"part of a frame", soun(vers(6400) + ints(0, 8000, 1, 6) + samp(four + "ab"))},
        {"SAMP shorter than SIZE", soun(vers(6400) + ints(0, 8000, 0, 8) + samp(four))},
        {"no SAMP", soun(vers(6400) + ints(0, 8000, 0, 4))},
        {"packed SAMP unequal to CSZE", soun(vers(6400) + ints(2, 8000, 0, 200) + csze + samp(codes + "x"))},
        {"packed data that cannot hold SIZE",
         soun(vers(6400) + ints(1, 8000, 0, 0x7FFFFFF0) + zt_testchunck("CSZE", zt_testle32(4)) + samp(four))},
        {"oldest file above level 2", soun(vers(4000) + ints(3, 8000, 0, 8) + samp(four + four))},
        {"oldest file short of its codes", soun(vers(4000) + ints(1, 8000, 0, 8) + samp(four.substr(0, 3)))},
        {"old packing that does not unpack", soun(vers(5000) + ints(2, 8000, 0, 16) + csze + samp(codes))},
        {"SOUN larger than the file", zt_testchunck("SOUN", vers(6400)).replace(4, 4, zt_testle32(1000))},
    };
    for (const damagedcase& c : cases) {
        disc.write("d.snd", c.bytes);
        EXPECT_EQ(zt_sound_load("d.snd"), nullptr) << c.what;
    }
}

TEST_F(Sound, OldestFilesDecodeTheirCodesAndSwapTheSamples)
{
    // Level 1 codes of 1000, -500 stored alone in a version 4000 file.
    zt_tsound* source = holding({1000, -500}, 0);
    // Level 1 keeps one byte for each 16-bit sample, so 4 bytes of samples become 2 codes.
    unsigned char codes[2];
    int size = 4;
    zt_sound_crunch1(static_cast<const int16_t*>(zt_sound_getbuffer(source)), codes, 0, &size);
    // The decoder takes the addresses of its two pointers, and an array cannot stand in for one,
    // so codes and out each get a pointer variable.
    const unsigned char* from = codes;
    int16_t out[2];
    int16_t* to = out;
    zt_sound_decrunch1(&from, &to, 0, 4);
    zt_sound_free(source);
    zt_tsound* s =
        loadbytes(soun(vers(4000) + ints(1, 8000, 0, 4) + samp(std::string(reinterpret_cast<char*>(codes), 2))));
    ASSERT_NE(s, nullptr);
    // The codes are decoded while loading, so the record comes out raw.
    EXPECT_EQ(zt_sound_getcrunch(s), 0);
    for (int i = 0; i < 2; i++) {
        // Unsigned, so that the shift to the right brings in no sign bits. The expected value has
        // its bytes swapped: 0x1234 becomes 0x3412.
        const uint16_t v = static_cast<uint16_t>(out[i]);
        EXPECT_EQ(samples(s)[i], static_cast<int16_t>(v >> 8 | (v & 0xFF) << 8)) << i;
    }
    zt_sound_free(s);
}

TEST_F(Sound, FilesOfVersionsBefore5201ComeToTodaysLevels)
{
    // Old level 2: level-2 codes packed with method 2; read as raw, byte-swapped samples.
    zt_tsound* source = wave(64, 0);
    std::vector<unsigned char> codes(static_cast<size_t>(zt_sound_getcodecsize(2, 128, 0)));
    // Changed twice on the way: 128 bytes of samples going in, then the size of the codes, then
    // that of the packed codes, which CSZE stores. The order of the steps below depends on it.
    int size = 128;
    zt_sound_crunch2(static_cast<const int16_t*>(zt_sound_getbuffer(source)), codes.data(), 0, &size);
    std::vector<unsigned char> packed(static_cast<size_t>(zt_crunch_getsize(size)));
    zt_crunch_pack(codes.data(), nullptr, packed.data(), 0, &size, 2);
    const std::string stored(reinterpret_cast<char*>(packed.data()), static_cast<size_t>(size));
    // Packs the source at level 2 to learn what its samples read as after coding. It must follow
    // the use of the raw buffer above, which this replaces.
    zt_sound_crunch(source, 2);
    const std::vector<int> expected = samples(source);
    zt_sound_free(source);
    zt_tsound* s =
        loadbytes(soun(vers(5000) + ints(2, 8000, 0, 128) + zt_testchunck("CSZE", zt_testle32(size)) + samp(stored)));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(zt_sound_getcrunch(s), 0);
    const std::vector<int> got = samples(s);
    for (size_t i = 0; i < expected.size(); i++) {
        const uint16_t v = static_cast<uint16_t>(expected[i]);
        ASSERT_EQ(got[i], static_cast<int16_t>(v >> 8 | (v & 0xFF) << 8)) << i;
    }
    zt_sound_free(s);
}

// A load hook for the extension "xyz" that makes a one-frame sound named after the file, and
// a save hook for "xyz" that remembers what it saved.
void* loadhook(zt_tvekcontainer*, zt_tplugin*)
{
    // The hook is called in two ways: with a null name it is asked for its extension, which it
    // writes to parameter 1; with a name it has to load.
    auto* name = static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0));
    if (name == nullptr) {
        zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(1)), "xyz");
        return nullptr;
    }
    // The odd frequency marks the sound as the hook's own; the test looks for it.
    return zt_sound_create(name, 1234, 0, 1);
}

// Outlives the test, which therefore clears it before use.
zt_tsound* g_saved;
int savehook(zt_tvekcontainer*, zt_tplugin*)
{
    // Same two ways as the load hook, but parameter 0 is the sound and the extension goes to
    // parameter 2. Capitals here against "out.xyz" in the test show that case does not matter.
    if (zt_plugin_callbackgetvoidparameter(0) == nullptr)
        zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), "XYZ");
    else
        g_saved = static_cast<zt_tsound*>(zt_plugin_callbackgetvoidparameter(0));
    return 0;
}

TEST_F(Sound, ExtensionsChooseReadersWritersAndHooks)
{
    g_saved = nullptr;
    zt_tsound* s = wave(10, 0);
    zt_sound_setname(s, "");
    // The folder has to exist before the sound is saved into it.
    std::filesystem::create_directories(disc.path() + "/sounds");
    zt_sound_saveall(s, "sounds/step01.snd");
    zt_tsound* loaded = zt_sound_loadall("sounds/step01.snd");
    ASSERT_NE(loaded, nullptr);
    // The name is the file's without folder and extension.
    EXPECT_STREQ(loaded->name, "step01");
    zt_sound_free(loaded);
    // No plug-in knows ogg: the file is read as a chunk, and an ogg without one gives null.
    disc.write("music.ogg", disc.read("sounds/step01.snd"));
    loaded = zt_sound_loadall("music.ogg");
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->name, "music");
    zt_sound_free(loaded);
    disc.write("noise.ogg", "OggS");
    EXPECT_EQ(zt_sound_loadall("noise.ogg"), nullptr);
    // Inserted only now, so that the ogg files above were loaded with no hook present.
    zt_plugin_callbackinsert("zt_sound_extensionload", loadhook);
    zt_plugin_callbackinsert("zt_sound_extensionsave", savehook);
    // No such file was written, so a sound can only come from the hook. The capitals must still
    // match its "xyz".
    loaded = zt_sound_loadall("any.XYZ");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(zt_sound_getfreq(loaded), 1234);
    zt_sound_free(loaded);
    zt_sound_saveall(s, "out.xyz");
    EXPECT_EQ(g_saved, s);
    // The hook took the save over completely: the engine wrote no file beside it.
    EXPECT_EQ(zt_file_getsize("out.xyz"), 0);
    // An extension that no hook claims falls back to the engine's own chunk, even with hooks
    // installed.
    zt_sound_saveall(s, "plain.abc");
    EXPECT_EQ(disc.read("plain.abc").substr(0, 4), "SOUN");
    zt_sound_free(s);
}
} // namespace
