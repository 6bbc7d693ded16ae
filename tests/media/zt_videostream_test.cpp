// Video streams: the vid file written and read back, the writer's quantisation, damaged vid
// files, numbered picture sequences with their sound track, WAV sound-only streams, plug-in
// back-ends and the stream's states.
#include "tests/support/zt_chunckbytes.hpp"
#include "tests/support/zt_lowmem_walker.hpp"
#include "tests/support/zt_soundtest.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/media/zt_videostream.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace {
// Films, picture sequences and sounds go out through the stream interface and come back through
// it, and the tests compare pixels, samples and return values. A writer's size, method and rates
// are set before zt_videostream_open, which works out the sound block and makes the picture from
// them; pictures and sounds follow, then the write, the close and the free. The helpers hand back
// what the stream held after a write, and a reader is held to exactly that. Damaged films are good
// ones with a few bytes changed, and leaks show as a changed count of used heap blocks.
class VideoStream : public ZtSoundTest
{
protected:
    void SetUp() override
    {
        ZtSoundTest::SetUp();
        zt_plugin_install();
        zt_bitmap_install();
    }
    void TearDown() override
    {
        // Callbacks a test inserted must not reach the next one: PluginsOpenOtherExtensions
        // expects its first open to fail because no back-end is there yet.
        zt_plugin_callbackfree();
        ZtSoundTest::TearDown();
    }

    // A 16-bit picture whose pixels depend on the seed.
    static zt_tbitmap* picture(int sizex, int sizey, int seed)
    {
        zt_tbitmap* b = zt_bitmap_create("p", sizex, sizey, 16);
        auto* p = static_cast<uint16_t*>(zt_bitmap_getpicture(b));
        // The value wraps at 65536. Pixel 2 of seed 1 is 2 * 31 + 977 = 1039, while seed 0 gives
        // 62 there, so frames taken in the wrong order do not compare equal.
        for (int i = 0; i < sizex * sizey; i++)
            p[i] = static_cast<uint16_t>(i * 31 + seed * 977);
        return b;
    }
    static std::string pixels(const zt_tbitmap* b)
    {
        // The length is passed because pixels hold zero bytes, which would end a plain C string.
        // The copy also stays valid when the stream decodes its next frame into the bitmap.
        return std::string(static_cast<const char*>(zt_bitmap_getpicture(b)),
                           static_cast<size_t>(zt_bitmap_getsize(b)));
    }

    // Writes a vid of count frames of 32 x 24 pictures (method 5 unless told) and mono sound at
    // 8000 Hz and 10 frames per second; each frame's picture and sound as written.
    void writevid(const char* name, int count, std::vector<std::string>* frames, std::vector<std::vector<int>>* sounds,
                  int method = 5)
    {
        // The results go out through pointers because ASSERT_EQ needs a function returning void. A
        // failed assertion leaves this helper but not the test that called it, which then goes on
        // with short vectors.
        zt_tvideostream* s = zt_videostream_new();
        s->sizex = 32;
        s->sizey = 24;
        s->videocrunch = method;
        s->framepersecond = 10;
        s->soundfrequency = 8000;
        ASSERT_EQ(zt_videostream_open(s, name, 0), 1);
        // 8000 samples per second over 10 frames per second make 800 samples a frame, the length
        // of the sound handed in below.
        ASSERT_EQ(s->sampleperframe, 800);
        for (int f = 0; f < count; f++) {
            zt_tbitmap* b = picture(32, 24, f);
            zt_videostream_setbitmap(s, b);
            zt_bitmap_free(b);
            zt_tsound* w = wave(800, 0, 8000);
            // The wave is made with the same arguments for each frame, so sample 0 is set to 0,
            // 1000, 2000 and so on to tell the frames' sounds apart.
            zt_sound_setsample(w, 0, f * 1000, f * 1000);
            zt_videostream_setsound(s, w);
            // The sound is packed in the file and loses precision there. Crunching the test's own
            // sound the same way, after the stream was given it, yields the samples a reader
            // should get.
            zt_sound_crunch(w, 4);
            sounds->push_back(samples(w));
            zt_sound_free(w);
            EXPECT_EQ(zt_videostream_write(s), f);
            // Taken from the stream after the write rather than from the source picture, since a
            // lossy write leaves the decoded picture there.
            frames->push_back(pixels(s->bitmap));
        }
        zt_videostream_close(s);
        zt_videostream_free(s);
    }

    // Writes a vid of count pictures of sizex x sizey without sound (method 5); each frame's
    // pixels as written.
    static std::vector<std::string> writepictures(const char* name, int sizex, int sizey, int count)
    {
        // No sound frequency is set, so the film holds pictures alone. Returning a vector rules
        // out ASSERT_EQ here, hence the EXPECT_EQ on the open.
        zt_tvideostream* s = zt_videostream_new();
        s->sizex = sizex;
        s->sizey = sizey;
        s->videocrunch = 5;
        s->framepersecond = 10;
        std::vector<std::string> frames;
        EXPECT_EQ(zt_videostream_open(s, name, 0), 1) << name;
        for (int f = 0; f < count; f++) {
            zt_tbitmap* b = picture(sizex, sizey, f);
            zt_videostream_setbitmap(s, b);
            zt_bitmap_free(b);
            zt_videostream_write(s);
            frames.push_back(pixels(s->bitmap));
        }
        zt_videostream_close(s);
        zt_videostream_free(s);
        return frames;
    }
};

TEST_F(VideoStream, VidFileRoundTripsItsFramesAndLoops)
{
    std::vector<std::string> frames;
    std::vector<std::vector<int>> sounds;
    writevid("film.vid", 3, &frames, &sounds);
    EXPECT_TRUE(output().printed("Video frame 0: "));
    EXPECT_TRUE(output().printed(", quantization: 0"));
    // 400 is half of the 800 samples in a frame, two samples to a byte. The sound-only test checks
    // the same ratio with 250 for 500.
    EXPECT_TRUE(output().printed("Sound frame 2:400"));
    const std::string bytes = disc.read("film.vid");
    // zt_testfindchunck gives the offset of a chunk's data, so the value is read right there; the
    // four bytes before it hold the chunk's size and the four before those its tag.
    EXPECT_EQ(zt_testreadle32(bytes, zt_testfindchunck(bytes, "NBFR")), 3);
    EXPECT_EQ(frames[1], pixels(picture(32, 24, 1))) << "a lossless method reads back as written";
    zt_tvideostream* s = zt_videostream_new();
    ASSERT_EQ(zt_videostream_open(s, "film.vid", 1), 1);
    EXPECT_STREQ(s->name, "film");
    EXPECT_EQ(zt_videostream_getnbframe(s), 3);
    EXPECT_EQ(s->sizex, 32);
    // With three frames in the film, the fourth read starts again at frame 0. Going on to frame 1
    // shows that the second round decodes as the first did.
    for (int f : {0, 1, 2, 0, 1}) {
        EXPECT_EQ(zt_videostream_read(s), f);
        EXPECT_EQ(pixels(s->bitmap), frames[f]) << f;
        EXPECT_EQ(samples(s->sound), sounds[f]) << f;
    }
    // 0 is also the number of the first frame, so the result alone does not tell a refused call
    // from a first success.
    EXPECT_EQ(zt_videostream_write(s), 0) << "a stream open for reading is not written";
    zt_videostream_close(s);
    EXPECT_EQ(zt_videostream_read(s), 0) << "a closed stream reads nothing";
    EXPECT_EQ(zt_videostream_write(s), 0);
    zt_videostream_free(s);
}

// The lossy picture methods: the writer keeps the frame as decoded, which is what a reader sees;
// methods 9 and 10 code each frame against the one before.
TEST_F(VideoStream, LossyMethodsReadBackWhatTheWriterKept)
{
    for (int method : {6, 7, 8, 9, 10}) {
        // writevid appends to the vectors, so they are made anew for each method; kept over the
        // loop, index f would still give the frames of method 6.
        std::vector<std::string> frames;
        std::vector<std::vector<int>> sounds;
        writevid("lossy.vid", 3, &frames, &sounds, method);
        zt_tvideostream* s = zt_videostream_new();
        ASSERT_EQ(zt_videostream_open(s, "lossy.vid", 1), 1) << method;
        for (int f : {0, 1, 2}) {
            EXPECT_EQ(zt_videostream_read(s), f) << method;
            EXPECT_EQ(pixels(s->bitmap), frames[f]) << method << " frame " << f;
            // Two black pictures would compare equal above, so a writer and reader that both
            // failed to decode would pass without this check.
            EXPECT_NE(frames[f], std::string(frames[f].size(), '\0')) << method << " frame " << f;
        }
        zt_videostream_close(s);
        zt_videostream_free(s);
    }
}

TEST_F(VideoStream, QuantisationFollowsThePackedSize)
{
    struct adaptcase
    {
        int quantization, size, expected;
    };
    // The floor for the result: from 3, a packed size of 0 would step down to 2, but 3 is
    // expected.
    const int lowest = 3;
    // The target is 10000. A size of 20001 raises the quantisation by 5, 20000 by 4, 15001 by 3,
    // 12501 by 2 and 11251 by 1. From 8751 to 11250 it stays, and 8750 lowers it by 1. The last
    // case would reach 254 + 5 = 259 and is held at 256.
    for (adaptcase c :
         {adaptcase{10, 20001, 15}, adaptcase{10, 20000, 14}, adaptcase{10, 15001, 13}, adaptcase{10, 12501, 12},
          adaptcase{10, 11251, 11}, adaptcase{10, 11250, 10}, adaptcase{10, 8751, 10}, adaptcase{10, 8750, 9},
          adaptcase{3, 0, 3}, adaptcase{254, 30000, 256}})
        EXPECT_EQ(zt_videostream_adaptquantization(c.quantization, c.size, 10000, lowest), c.expected) << c.size;
}

TEST_F(VideoStream, SoundOnlyVidHoldsSoundChunksOfTheBlockSize)
{
    // Without a picture size or a frame rate there is no picture, and maxsizeperframe sets the
    // length of a sound block instead.
    zt_tvideostream* s = zt_videostream_new();
    s->soundfrequency = 11025;
    s->maxsizeperframe = 1000;
    ASSERT_EQ(zt_videostream_open(s, "talk.vid", 0), 1);
    // 1000 bytes hold 500 mono samples of two bytes.
    EXPECT_EQ(s->sampleperframe, 500);
    EXPECT_EQ(s->bitmap, nullptr);
    zt_videostream_write(s);
    zt_videostream_write(s);
    zt_videostream_close(s);
    const std::string bytes = disc.read("talk.vid");
    EXPECT_EQ(zt_testfindchunck(bytes, "VIDE"), std::string::npos);
    const size_t first = zt_testfindchunck(bytes, "SOUN");
    ASSERT_NE(first, std::string::npos);
    // The size field stands just before the data and counts its own 8-byte header: 500 samples
    // pack into 250 bytes, giving 258.
    EXPECT_EQ(zt_testreadle32(bytes, first - 4), 8 + 250);
    // The search starts at the first chunk's data, so a hit is the second write's chunk.
    EXPECT_NE(zt_testfindchunck(bytes, "SOUN", first), std::string::npos);
    zt_videostream_free(s);
}

TEST_F(VideoStream, DamagedVidFilesAreRefusedOrReadAsMissingFrames)
{
    std::vector<std::string> frames;
    std::vector<std::vector<int>> sounds;
    writevid("good.vid", 2, &frames, &sounds);
    const std::string good = disc.read("good.vid");
    // Changes the first four data bytes of one chunk in a fresh copy. Sizes and offsets stay as
    // they were, so the patched value is the one thing wrong with the file.
    auto patched = [&](const char* tag, int value) {
        std::string bytes = good;
        zt_testwritele32(bytes, zt_testfindchunck(bytes, tag), value);
        return bytes;
    };
    // Overwrites the tag, 8 bytes before the data, with one of the same length. The chunk's size
    // still holds, so the chunks after it stay where they were and just this one goes missing.
    auto renamed = [&](const char* tag) {
        std::string bytes = good;
        bytes.replace(zt_testfindchunck(bytes, tag) - 8, 4, "XXXX");
        return bytes;
    };
    struct refusedcase
    {
        const char* what;
        std::string bytes;
    };
    const refusedcase refused[] = {
        {"version 6241", patched("VERS", 6241)},
        {"no SCRU", renamed("SCRU")},
        {"no NAME", renamed("NAME")},
        {"width 0", patched("SIZX", 0)},
        {"method 11", patched("PACK", 11)},
        {"a picture the file cannot hold", patched("SIZX", 1000000)},
        {"negative frame count", patched("NBFR", -1)},
        {"stereo 2", patched("STER", 2)},
        {"sound the file cannot hold", patched("SAMP", 0x10000000)},
        {"no ZTVD", renamed("ZTVD")},
    };
    for (const refusedcase& c : refused) {
        disc.write("bad.vid", c.bytes);
        zt_tvideostream* s = zt_videostream_new();
        // The address of a local gives parentclass a value that can be recognised after the failed
        // open, while filemode and videostate are expected back at their closed values.
        int parent = 0;
        s->parentclass = &parent;
        EXPECT_EQ(zt_videostream_open(s, "bad.vid", 1), 0) << c.what;
        EXPECT_EQ(s->filemode, -1) << c.what;
        EXPECT_EQ(s->videostate, nullptr) << c.what;
        EXPECT_EQ(s->parentclass, &parent) << "a refused open keeps the parent class";
        zt_videostream_free(s);
    }
    // A frame count beyond the frames held, and a picture that does not unpack: -1 for those
    // frames.
    disc.write("short.vid", patched("NBFR", 3));
    std::string cut = good;
    const size_t vide = zt_testfindchunck(cut, "VIDE");
    // The first picture's packed data are spoiled but the chunk's header and the file's length are
    // kept, so the reader can still step over it to frame 1.
    cut.replace(vide, 16, std::string(16, '\xFF'));
    disc.write("cut.vid", cut);
    for (const char* name : {"short.vid", "cut.vid"}) {
        zt_tvideostream* s = zt_videostream_new();
        ASSERT_EQ(zt_videostream_open(s, name, 1), 1) << name;
        std::vector<int> results;
        // Four reads go past the end of both films, which shows how the frame number moves on
        // after a failed frame.
        for (int k = 0; k < 4; k++)
            results.push_back(zt_videostream_read(s));
        // The first film claims three frames and holds two: 0, 1, then -1 for the missing one,
        // then back to 0. The second has two frames with the first unreadable, so -1 and 1
        // alternate; a failed read still counts as a turn and does not stop the film.
        EXPECT_EQ(results,
                  std::string(name) == "short.vid" ? (std::vector<int>{0, 1, -1, 0}) : (std::vector<int>{-1, 1, -1, 1}))
            << name;
        zt_videostream_close(s);
        zt_videostream_free(s);
    }
}

// Opening a stream that is still open closes the first file: the second file's frames read at
// their own size, and whatever the first open made is freed, also when the second is refused.
TEST_F(VideoStream, ReopeningAnOpenStreamClosesTheFirstFile)
{
    const std::vector<std::string> large = writepictures("large.vid", 64, 48, 2);
    const std::vector<std::string> small = writepictures("small.vid", 4, 3, 2);
    // Just the four bytes of a tag, with no size and no chunks behind them. The open has to fail
    // after the earlier file was already given up.
    disc.write("refused.vid", "ZTVD");
    struct reopencase
    {
        const char* what;
        const char* first;
        const char* second;
        const std::vector<std::string>* frames; // null: the second open is refused
        int sizex;
    };
    const reopencase cases[] = {
        {"a smaller file", "large.vid", "small.vid", &small, 4},
        {"a larger file", "small.vid", "large.vid", &large, 64},
        {"a refused file", "large.vid", "refused.vid", nullptr, 0},
    };
    for (const reopencase& c : cases) {
        // Counted before the stream is made and compared after it is freed, so a block left by
        // either open shows.
        const int blocks = zt_lowmem_getnbusedblock();
        zt_tvideostream* s = zt_videostream_new();
        ASSERT_EQ(zt_videostream_open(s, c.first, 1), 1) << c.what;
        // Two reads bring the first film to its last frame. A frame number or reference picture
        // kept over the second open would then spoil the new film's frame 0.
        zt_videostream_read(s);
        zt_videostream_read(s);
        EXPECT_EQ(zt_videostream_open(s, c.second, 1), c.frames != nullptr ? 1 : 0) << c.what;
        // The global count of open files: 1 is the second film alone, 0 means the refused open
        // left neither file open.
        EXPECT_EQ(ptr_tfileglobal.nbhandle, c.frames != nullptr ? 1 : 0) << c.what << ": the first file is closed";
        if (c.frames != nullptr) {
            EXPECT_EQ(zt_bitmap_getsizex(s->bitmap), c.sizex) << c.what;
            // Frame 0 clears the reference picture, frame 1 codes against it, then back to 0.
            for (int f : {0, 1, 0}) {
                EXPECT_EQ(zt_videostream_read(s), f) << c.what;
                // Comparing inside EXPECT_TRUE keeps a mismatch from printing both pictures, 6144
                // bytes apiece at 64 x 48.
                EXPECT_TRUE(pixels(s->bitmap) == (*c.frames)[f]) << c.what << " frame " << f;
            }
        }
        // For the refused case the stream is closed already, so this also runs a close with
        // nothing open.
        zt_videostream_close(s);
        zt_videostream_free(s);
        EXPECT_TRUE(zt_lowmem_walk()) << c.what;
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << c.what << ": left allocated";
    }
}

// The writer takes the picture methods the reader takes, 0 to 10; any other is refused before
// anything is made or written.
TEST_F(VideoStream, WriterRefusesMethodsTheReaderRefuses)
{
    struct methodcase
    {
        int method;
        int result;
    };
    // -1 and 11 are the nearest values outside the range, 0 and 10 its two ends.
    for (methodcase c :
         {methodcase{-1, 0}, methodcase{11, 0}, methodcase{0x40000000, 0}, methodcase{0, 1}, methodcase{10, 1}}) {
        const int blocks = zt_lowmem_getnbusedblock();
        zt_tvideostream* s = zt_videostream_new();
        s->sizex = 8;
        s->sizey = 6;
        s->videocrunch = c.method;
        s->framepersecond = 10;
        ASSERT_EQ(zt_videostream_open(s, "method.vid", 0), c.result) << c.method;
        if (c.result != 0) {
            // No picture was set: what is written is the one the open made. The 0 here and at the
            // read below is the number of the first frame.
            EXPECT_EQ(zt_videostream_write(s), 0) << c.method;
            zt_videostream_close(s);
            EXPECT_EQ(zt_videostream_open(s, "method.vid", 1), 1) << c.method << ": what was written reads back";
            EXPECT_EQ(zt_videostream_read(s), 0) << c.method;
            zt_videostream_close(s);
            // A file left behind would make the size check of a refused case fail, as it expects 0
            // for a file that is not there.
            std::filesystem::remove(disc.path() + "/method.vid");
        } else {
            EXPECT_EQ(s->filemode, -1) << c.method;
            EXPECT_EQ(zt_file_getsize("method.vid"), 0) << c.method << ": no file is written";
        }
        zt_videostream_free(s);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << c.method;
    }
}

// A stream whose frames the heaps cannot hold (the pictures, the buffers they unpack through and
// a frame's sound) is refused at its opening and leaves nothing behind; with room it opens.
TEST_F(VideoStream, VidFramesTheHeapsCannotHoldAreRefused)
{
    std::vector<std::string> frames;
    std::vector<std::vector<int>> sounds;
    writevid("film.vid", 1, &frames, &sounds);
    for (bool room : {false, true}) {
        // Kept in an optional so that the heaps are filled in the first pass alone, and given back
        // when that pass ends.
        std::optional<zt_testfullheaps> full;
        if (!room)
            full.emplace(32768, 16384);
        // Counted once the heaps are full, so the blocks that fill them are in both counts.
        const int blocks = zt_lowmem_getnbusedblock();
        zt_tvideostream* s = zt_videostream_new();
        // -1 is neither result of an open, so a throw that skips the assignment also fails the
        // comparison below.
        int opened = -1;
        EXPECT_NO_THROW(opened = zt_videostream_open(s, "film.vid", 1)) << room;
        EXPECT_EQ(opened, room ? 1 : 0);
        zt_videostream_close(s);
        zt_videostream_free(s);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << room;
    }
}

// Pictures of 512 x 1024 (a megabyte) with the platform's memory as the only room: each heap the
// engine adds takes half as much again as the request that made it, so that buffers which fit in
// that memory together need not fit one after another. Each is taken only when the heaps can
// give it, and a stream whose frames do not fit is refused, never a fatal report; a frame whose
// decoding does not fit in what is left reads as a black picture.
TEST_F(VideoStream, VidFramesAreTakenOneAfterAnother)
{
    std::vector<std::string> frames;
    std::vector<std::vector<int>> sounds;
    writevid("film.vid", 1, &frames, &sounds, 8);
    std::string tall = disc.read("film.vid");
    // The file still holds one small 32 x 24 picture. Only the two size fields grow, so the open
    // has to find room for megabyte pictures without a megabyte film on the disc.
    zt_testwritele32(tall, zt_testfindchunck(tall, "SIZX"), 512);
    zt_testwritele32(tall, zt_testfindchunck(tall, "SIZY"), 1024);
    disc.write("tall.vid", tall);
    // 512 * 1024 pixels of two bytes are 1048576 bytes, which is 1 << 20.
    constexpr unsigned int kPicture = 1u << 20;
    // 6.25 and 9 pictures' worth of memory. A single picture of 1 MB already makes a heap of 1.5
    // MB, so the number of pictures overstates what can be held.
    for (unsigned int room : {kPicture * 25 / 4, kPicture * 9}) {
        const int blocks = zt_lowmem_getnbusedblock();
        zt_tvideostream* s = zt_videostream_new();
        int opened = -1;
        {
            // The limit lasts to the end of this block; the close and the free below run without
            // it.
            zt_testplatformroom platform(room);
            EXPECT_NO_THROW(opened = zt_videostream_open(s, "tall.vid", 1)) << room;
            if (opened == 1) {
                int frame = -1;
                EXPECT_NO_THROW(frame = zt_videostream_read(s)) << room;
                EXPECT_EQ(frame, 0) << room;
                // Reading still answers frame 0 although the decoding found no room: the picture
                // is zero bytes throughout, not an error result.
                EXPECT_EQ(pixels(s->bitmap), std::string(kPicture, '\0')) << room;
            }
        }
        // The line lies between the two rooms: 6.25 MB is refused, 9 MB opens.
        EXPECT_EQ(opened, room > kPicture * 8 ? 1 : 0) << room;
        zt_videostream_close(s);
        zt_videostream_free(s);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks) << room;
    }
}

TEST_F(VideoStream, PictureSequencesCountTheirFramesAndFindTheirSound)
{
    std::filesystem::create_directories(disc.path() + "/films");
    for (int n = 0; n < 10; n++) {
        // Only picture 3 is 12 wide, so the width found after the open tells which file the size
        // was taken from.
        zt_tbitmap* b = picture(n == 3 ? 12 : 8, 6, n);
        zt_bitmap_savetga(b, ("films/walk" + std::to_string(n) + ".tga").c_str());
        zt_bitmap_free(b);
    }
    // Number 5 is left out and 6 is there, so a count that skipped over the gap would differ from
    // 5.
    for (int n : {0, 1, 2, 3, 4, 6}) {
        zt_tbitmap* b = picture(4, 4, n);
        zt_bitmap_savetga(b, ("clip00" + std::to_string(n) + ".tga").c_str());
        zt_bitmap_free(b);
    }
    zt_tsound* track = wave(1000, 1, 8000);
    zt_sound_savewav(track, "films/walk.wav");
    zt_tvideostream* s = zt_videostream_new();
    ASSERT_EQ(zt_videostream_open(s, "films/walk3.tga", 1), 1);
    // For a sequence, videostate holds the name without its number and extension, from which the
    // pictures' names can be made.
    EXPECT_STREQ(static_cast<char*>(s->videostate), "films/walk");
    EXPECT_EQ(s->nbframe, 10);
    EXPECT_EQ(s->sizex, 12);
    EXPECT_EQ(s->framepersecond, 15);
    // The track walk.wav, tried after walk3.wav: 8000 / 15 stereo frames per picture.
    EXPECT_EQ(s->soundkind, 1);
    // 8000 / 15 is 533.3, cut to 533.
    EXPECT_EQ(s->sampleperframe, 533);
    // Playing starts at walk0, not at the walk3 that was named in the open.
    EXPECT_EQ(zt_videostream_read(s), 0);
    const std::vector<int> all = samples(track);
    // 533 stereo frames are 1066 values, left and right in turn.
    EXPECT_EQ(samples(s->sound), std::vector<int>(all.begin(), all.begin() + 1066));
    for (int f = 1; f < 10; f++)
        zt_videostream_read(s);
    EXPECT_EQ(zt_videostream_read(s), 0) << "past the last frame back to the first";
    zt_videostream_close(s);
    // The "00" form; a gap ends the count.
    ASSERT_EQ(zt_videostream_open(s, "clip002.tga", 1), 1);
    EXPECT_EQ(s->nbframe, 5);
    EXPECT_EQ(s->soundkind, 0);
    zt_videostream_close(s);
    zt_sound_free(track);
    zt_videostream_free(s);
}

TEST_F(VideoStream, SequencesAreWrittenInFourKinds)
{
    struct writecase
    {
        const char* name;
        int result;
        const char* first;
    };
    // A writer adds its number to the whole name before the extension: "shot7.tga" starts with
    // "shot70.tga", where a reader would take the 7 as a frame number. The last four extensions
    // are refused for writing.
    for (writecase c :
         {writecase{"out.gif", 1, "out0.gif"}, writecase{"shot7.tga", 1, "shot70.tga"},
          writecase{"pic.pkd", 1, "pic0.pkd"}, writecase{"pic.pkr", 1, "pic0.pkr"}, writecase{"no.pcx", 0, nullptr},
          writecase{"no.bmp", 0, nullptr}, writecase{"no.avi", 0, nullptr}, writecase{"no.wav", 0, nullptr}}) {
        zt_tvideostream* s = zt_videostream_new();
        s->sizex = 8;
        s->sizey = 8;
        s->framepersecond = 5;
        ASSERT_EQ(zt_videostream_open(s, c.name, 0), c.result) << c.name;
        if (c.result != 0) {
            EXPECT_EQ(zt_videostream_write(s), 0);
            EXPECT_EQ(zt_videostream_write(s), 1);
            EXPECT_GT(zt_file_getsize(c.first), 0) << c.first;
        }
        zt_videostream_close(s);
        zt_videostream_free(s);
    }
}

TEST_F(VideoStream, WavStreamsFillEachBlockGoingRound)
{
    // Five samples with blocks of three, so blocks and file end at different places.
    // maxsizeperframe counts bytes, and 6 bytes are 3 samples.
    zt_tsound* w = holding({1, 2, 3, 4, 5}, 0, 11025);
    zt_sound_savewav(w, "loop.wav");
    zt_sound_free(w);
    zt_tvideostream* s = zt_videostream_new();
    s->maxsizeperframe = 6;
    ASSERT_EQ(zt_videostream_open(s, "loop.wav", 1), 1);
    EXPECT_EQ(s->soundfrequency, 11025);
    EXPECT_EQ(s->bitmap, nullptr);
    std::vector<int> heard;
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(zt_videostream_read(s), 0);
        const std::vector<int> block = samples(s->sound);
        heard.insert(heard.end(), block.begin(), block.end());
    }
    // The four blocks are 1 2 3, 4 5 1, 2 3 4 and 5 1 2. A block that meets the end of the data
    // goes on at its start, with no gap or padding.
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(zt_videostream_write(s), 0);
    zt_videostream_close(s);
    zt_videostream_free(s);
    // 8-bit data do not stream.
    std::string eight = disc.read("loop.wav");
    // Offset 34 of a plain WAV header is the low byte of the bits per sample; the data themselves
    // stay as they are.
    eight[34] = 8;
    disc.write("eight.wav", eight);
    s = zt_videostream_new();
    EXPECT_EQ(zt_videostream_open(s, "eight.wav", 1), 0);
    zt_videostream_free(s);
}

// A plug-in back-end for the extension "mov" that counts its frames; its close answers
// g_closeanswer.
int g_operations[5];
// A global because the callback is a plain function. It outlives a test, so the tests set it
// before use.
int g_closeanswer = 1;
// Parameter 4 is the operation. 0 asks for the extension and gets it written to parameter 3; 1
// opens, 2 closes and 3 reads the stream in parameter 0. Any other operation answers 1.
int movbackend(zt_tvekcontainer*, zt_tplugin*)
{
    const int operation = zt_plugin_callbackgetintparameter(4);
    if (operation == 0) {
        zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(3)), "MOV");
        return 0;
    }
    // Asking for the extension returned earlier, so g_operations[0] stays 0 however often the
    // engine asks.
    g_operations[operation]++;
    auto* s = static_cast<zt_tvideostream*>(zt_plugin_callbackgetvoidparameter(0));
    if (operation == 1)
        s->framepersecond = 25;
    if (operation == 2)
        return g_closeanswer;
    // The new frame number is the answer. The first read is expected to give 0, so currentframe
    // has to be -1 after an open.
    return operation == 3 ? ++s->currentframe : 1;
}

TEST_F(VideoStream, PluginsOpenOtherExtensions)
{
    // The counts are globals, and another test using this back-end may have run before.
    std::fill(std::begin(g_operations), std::end(g_operations), 0);
    g_closeanswer = 1;
    disc.write("a.mov", "movie");
    zt_tvideostream* s = zt_videostream_new();
    EXPECT_EQ(zt_videostream_open(s, "a.mov", 1), 0) << "no plug-in yet";
    zt_plugin_callbackinsert("zt_videostream_extension", movbackend);
    ASSERT_EQ(zt_videostream_open(s, "a.mov", 1), 1);
    EXPECT_EQ(s->videokind, 11);
    EXPECT_NE(s->bitmap, nullptr) << "25 frames per second make a picture";
    EXPECT_EQ(zt_videostream_read(s), 0);
    EXPECT_EQ(zt_videostream_read(s), 1);
    zt_videostream_close(s);
    EXPECT_EQ(g_operations[1], 1);
    EXPECT_EQ(g_operations[2], 1);
    EXPECT_EQ(g_operations[3], 2);
    zt_videostream_free(s);
}

// A plug-in's close that answers a negative value fails the stream's close; an open that has to
// close the stream first says so on the console, naming the stream.
TEST_F(VideoStream, APluginsFailedCloseIsReported)
{
    zt_plugin_callbackinsert("zt_videostream_extension", movbackend);
    // 0 and 1 both count as a successful close; just the negative answer fails it.
    for (const int answer : {1, 0, -1}) {
        SCOPED_TRACE(answer);
        g_closeanswer = answer;
        zt_tvideostream* s = zt_videostream_new();
        ASSERT_EQ(zt_videostream_open(s, "out.mov", 0), 1);
        EXPECT_EQ(zt_videostream_close(s), answer < 0 ? -1 : 0);
        ASSERT_EQ(zt_videostream_open(s, "out.mov", 0), 1);
        // Drops what earlier opens and closes printed, so that the message can come only from the
        // next open.
        output().clear();
        // The open goes through even when closing the earlier stream failed; the failure is
        // reported, not returned.
        ASSERT_EQ(zt_videostream_open(s, "again.mov", 0), 1);
        EXPECT_EQ(output().printed("zt_videostream_open() error: cannot close the stream \"out\" still open"),
                  answer < 0);
        // The last close has to succeed, and a later test must not inherit the failing answer.
        g_closeanswer = 1;
        zt_videostream_close(s);
        zt_videostream_free(s);
    }
}

TEST_F(VideoStream, PicturesAndSoundsAreFittedToTheStream)
{
    zt_tvideostream* s = zt_videostream_new();
    s->sizex = 4;
    s->sizey = 2;
    s->framepersecond = 1;
    s->soundfrequency = 8000;
    s->soundstereo = 1;
    ASSERT_EQ(zt_videostream_open(s, "fit.tga", 0), 1);
    zt_tbitmap* big = zt_bitmap_create("big", 8, 4, 32);
    // The value is 0xF8FF. Halving 8 x 4 to 4 x 2 brings pixel (2, 2) to (1, 1), and in 16 bits
    // the byte 0xF8 becomes the top five bits, 0xF800, while the low byte 0xFF leaves no trace.
    zt_bitmap_setrawpixel(big, 2, 2, 0xFF | 0xF8 << 8);
    zt_videostream_setbitmap(s, big);
    EXPECT_EQ(zt_bitmap_getsizex(s->bitmap), 4);
    EXPECT_EQ(zt_bitmap_getrawpixel(s->bitmap, 1, 1), 0xF800);
    zt_bitmap_free(big);
    EXPECT_EQ(s->sound, nullptr) << "a sequence written has no sound";
    zt_videostream_close(s);
    zt_videostream_free(s);
}
} // namespace
