/*
 * Checks the localizer from end to end: UTF-16 tables are written to a test folder, loaded as
 * entries, then read or changed by index. A second group queues entries into a ring of subtitles
 * and steps it frame by frame under a forced timer. The tests share the one global ptr_tlocalizer,
 * so the fixtures install it before a test and uninstall it afterwards. The ring tests also set up
 * a font, because without one the subtitle clock does not run. Hook functions that write to a
 * shared log show the order of the voice, cache and print calls.
 */
#include "engine/files/zt_localizer.hpp"

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "tests/support/zt_picturetest.hpp"
#include "tests/support/zt_testenv.hpp"

#include <cstring>
#include <string>

namespace {

// A table file: byte-order mark FF FE, then the units little-endian.
std::string tablefile(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        // The low byte goes first: the unit 0x2026 becomes the bytes 26 20.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// A null pointer turns into the visible text "<null>", so a missing entry fails a comparison with
// a readable message and cannot be mistaken for an entry whose text is empty.
std::u16string text16(const unsigned short* text)
{
    return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : u"<null>";
}

// The engine environment comes up before the localizer and goes down after it; a derived fixture
// has to keep that nesting by calling these two methods first and last.
class LocalizerTest : public ZtEngineTest
{
protected:
    void SetUp() override
    {
        ZtEngineTest::SetUp();
        zt_localizer_install();
    }
    void TearDown() override
    {
        // The subtitle fixture forces the timer to 20, so it is put back to 0 before the
        // environment is taken down.
        zt_sys_forcetimer(0.0f);
        zt_localizer_uninstall();
        ZtEngineTest::TearDown();
    }

    // Overwrites table.txt but adds to the entries already loaded, so a test that wants a fresh
    // table calls zt_localizer_free first. The file stays in the folder and can be loaded again by
    // name.
    void load(const std::u16string& text)
    {
        mFolder.write("table.txt", tablefile(text));
        zt_localizer_load("table.txt");
    }

    // Reads a ring cell directly, without wrapping the number: currentslot + 1 is a good argument
    // only while the queue has not come round to the start of the ring.
    zt_tlocalizerentry* slot(int number)
    {
        return static_cast<zt_tlocalizerentry*>(zt_xarray_getcell(ptr_tlocalizer.ring, number, 0));
    }

    zt_testfolder mFolder;
};

TEST_F(LocalizerTest, InstallSetsTheDisplayDefaults)
{
    EXPECT_EQ(ptr_tlocalizer.flag, 3);
    EXPECT_EQ(ptr_tlocalizer.posx, 128.0f);
    EXPECT_EQ(ptr_tlocalizer.posy, 221.0f);
    // One sum covers the four colour parts: 1020 means 255 in each, as long as none is above 255.
    EXPECT_EQ(ptr_tlocalizer.red + ptr_tlocalizer.green + ptr_tlocalizer.blue + ptr_tlocalizer.alpha, 4 * 255);
    EXPECT_EQ(ptr_tlocalizer.align, 1);
    EXPECT_EQ(ptr_tlocalizer.maxsize, -1);
    EXPECT_EQ(zt_localizer_getnbid(), 0);
    EXPECT_EQ(zt_xarray_getnbcell(ptr_tlocalizer.ring), ZT_LOCALIZER_NBSLOT);
    // -1 stands for an empty ring, since 0 is a valid entry index.
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), -1);
}

TEST_F(LocalizerTest, LoadsOneEntryPerLine)
{
    // Five of these eight lines become entries. The comment line, the empty line and the line
    // whose identifier is empty give none and take no index, so "LAST" is entry 4. Doubled quotes
    // stand for one quote, and an identifier may go without quotes.
    load(u"\"HELLO\",\"hello.wav\",\"Hello, \"\"world\"\"\",1500\r\n"
         u"; a comment line\n"
         u"\n"
         u"  bye , \"bye.wav\" , \"See you\u2026 \u4E2D\" , 0x20 // trailing\n"
         u"/* block */ \"ONLY\"\n"
         u"\"TABS\",\t\"t.wav\",\t\"a;b\",\t7\n"
         u",\"NOID\",\"x\",1\n"
         u"\"LAST\",\"last.wav\",\"no line feed\",-5");
    ASSERT_EQ(zt_localizer_getnbid(), 5);
    EXPECT_STREQ(zt_localizer_getidname(0), "HELLO");
    EXPECT_STREQ(zt_localizer_getsound(0), "hello.wav");
    EXPECT_EQ(text16(zt_localizer_getunicode(0)), u"Hello, \"world\"");
    EXPECT_EQ(zt_localizer_gettime(0), 1500);
    EXPECT_STREQ(zt_localizer_getidname(1), "bye");
    EXPECT_STREQ(zt_localizer_getsound(1), "bye.wav");
    EXPECT_EQ(text16(zt_localizer_getunicode(1)), u"See you\u2026 \u4E2D");
    // The time was written as 0x20, so hexadecimal is accepted, and the comment behind it is not
    // part of the number.
    EXPECT_EQ(zt_localizer_gettime(1), 32);
    // Missing fields: empty sound and text, time 0.
    EXPECT_STREQ(zt_localizer_getidname(2), "ONLY");
    EXPECT_STREQ(zt_localizer_getsound(2), "");
    EXPECT_EQ(text16(zt_localizer_getunicode(2)), u"");
    EXPECT_EQ(zt_localizer_gettime(2), 0);
    // Inside quotes a semicolon is text; outside them it starts a comment.
    EXPECT_EQ(text16(zt_localizer_getunicode(3)), u"a;b");
    EXPECT_EQ(zt_localizer_gettime(3), 7);
    // A negative time is kept as written, and the last line counts although no line feed ends it.
    EXPECT_EQ(zt_localizer_gettime(4), -5);
    auto* last = static_cast<zt_tlocalizerentry*>(zt_xarray_getcell(ptr_tlocalizer.table, 4, 0));
    EXPECT_EQ(last->index, 4);
}

TEST_F(LocalizerTest, IdsAndSoundNamesAreCut)
{
    // The identifier has 17 letters and keeps 15; the sound name has 40 and keeps 31.
    std::u16string longsound(40, u's');
    load(u"\"ABCDEFGHIJKLMNOPQ\",\"" + longsound + u"\",\"t\",1\n");
    EXPECT_STREQ(zt_localizer_getidname(0), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(std::string(zt_localizer_getsound(0)), std::string(31, 's'));
    // A lookup does not cut the name it is given, so the full 17 letters miss the stored 15. The
    // cut form matches, whatever its case.
    EXPECT_EQ(zt_localizer_getnamedid("ABCDEFGHIJKLMNOPQ"), -1);
    EXPECT_EQ(zt_localizer_getnamedid("abcdefghijklmno"), 0);
}

TEST_F(LocalizerTest, LoadsAppendAndLookupsFindTheFirstCopy)
{
    load(u"\"A\",\"\",\"first\",1\n\"B\",\"\",\"second\",2\n");
    // The table now reads A, B, A, B: "b" must give 1, not 3, and the index fields must run on
    // from the first load instead of starting again at 0.
    zt_localizer_load("table.txt");
    ASSERT_EQ(zt_localizer_getnbid(), 4);
    EXPECT_EQ(zt_localizer_getnamedid("b"), 1);
    EXPECT_EQ(zt_localizer_getnamedid("C"), -1);
    EXPECT_EQ(static_cast<zt_tlocalizerentry*>(zt_xarray_getcell(ptr_tlocalizer.table, 3, 0))->index, 3);
    // Freeing drops the entries but leaves the localizer installed, so the next load needs no new
    // install.
    zt_localizer_free();
    EXPECT_EQ(zt_localizer_getnbid(), 0);
    EXPECT_EQ(zt_localizer_getnamedid("A"), -1);
    zt_localizer_load("table.txt");
    EXPECT_EQ(zt_localizer_getnbid(), 2);
}

// A line is read whole: one of 511 units (its comment left out) is an entry, one longer refuses
// the file, the console naming its line, where it would have gone on as an entry of its own.
TEST_F(LocalizerTest, LinesLongerThanASlotRefuseTheFile)
{
    const std::u16string text(500, u't');
    // The count is 4 for the identifier and its comma, 3 for the empty sound, 1 + 500 + 2 for the
    // quoted text and its comma, and 1 for the time.
    const std::u16string fits = u"\"A\",\"\",\"" + text + u"\",1"; // 511 units
    ASSERT_EQ(fits.size(), 511u);
    // With its comment the second line is 1112 units long, yet it loads, because only the 511
    // before the semicolon count.
    load(u"\"Z\",\"\",\"z\",1\r\n" + fits + u";" + std::u16string(600, u'c') + u"\n");
    ASSERT_EQ(zt_localizer_getnbid(), 2);
    EXPECT_EQ(text16(zt_localizer_getunicode(1)), text);
    // The messages for a refused file end in "of table.txt", so this short piece catches either
    // kind.
    EXPECT_FALSE(output().printed("of table.txt"));
    zt_localizer_free();
    load(u"\"Z\",\"\",\"z\",1\n" + fits + u"\"B\",\"\",\"b\",2\n\"C\",\"\",\"c\",3\n");
    EXPECT_EQ(zt_localizer_getnbid(), 0);
    EXPECT_TRUE(output().printed("Line too long (more than 511 characters), line 2 of table.txt"));
}

// The blanks around a line's fields do not count, however many; lines end with LF, CR LF or CR
// alone; a line that holds a unit 0, which would end its text unseen, refuses the file.
TEST_F(LocalizerTest, BlanksAroundFieldsLineEndsAndNulUnits)
{
    const std::u16string blanks(300, u' ');
    const std::u16string text(480, u't');
    // The first line is 1397 units as written but 491 without the blanks around its fields, so it
    // fits. The line of 300 blanks that follows gives no entry.
    load(blanks + u"\"A\" ,  \"\"\t,\"" + text + u"\" , " + blanks + u"1" + blanks + u"\r" + blanks + u"\r\n" +
         u"\"B\",\"\",\"b\",2\r\"C\",\"\",\"c\",3");
    ASSERT_EQ(zt_localizer_getnbid(), 3);
    EXPECT_EQ(text16(zt_localizer_getunicode(0)), text);
    EXPECT_EQ(text16(zt_localizer_getunicode(2)), u"c");
    EXPECT_FALSE(output().printed("of table.txt"));
    zt_localizer_free();
    // The zero unit is added as a string of its own, because a literal joined with + would end at
    // it.
    load(u"\"Z\",\"\",\"z\",1\n\"A\",\"\",\"a" + std::u16string(1, u'\0') + u"b\",2\n");
    EXPECT_EQ(zt_localizer_getnbid(), 0);
    EXPECT_TRUE(output().printed("Line holds a NUL character, line 2 of table.txt"));
}

TEST_F(LocalizerTest, MissingEmptyAndBrokenFilesAddNothing)
{
    zt_localizer_load("absent.txt");
    mFolder.write("empty.txt", "");
    zt_localizer_load("empty.txt");
    mFolder.write("mark.txt", "\xFF\xFE");
    zt_localizer_load("mark.txt");
    // The length is given because the bytes hold zeros, at which a plain literal would end. After
    // the mark come two whole units and one odd byte.
    mFolder.write("odd.txt", std::string("\xFF\xFE\"\0A\0\"", 7)); // the last unit is cut in half
    zt_localizer_load("odd.txt");
    EXPECT_EQ(zt_localizer_getnbid(), 0);
    // With no entry at an index the pointer getters answer null, while the time getter answers 0,
    // which a real entry can also hold.
    EXPECT_EQ(zt_localizer_getunicode(0), nullptr);
    EXPECT_EQ(zt_localizer_getunicode(-1), nullptr);
    EXPECT_EQ(zt_localizer_getidname(0), nullptr);
    EXPECT_EQ(zt_localizer_gettime(0), 0);
}

TEST_F(LocalizerTest, SettersChangeOneEntryAndIgnoreBadIndices)
{
    load(u"\"A\",\"a.wav\",\"old\",1\n");
    // The setter cuts to 15 characters just as the loader does.
    zt_localizer_setidname(0, "NEWIDENTIFIERTOOLONG");
    zt_localizer_setsound(0, "voice.wav");
    const unsigned short fresh[] = {'n', 0x20AC, 'w', 0};
    zt_localizer_setunicode(0, fresh);
    zt_localizer_settime(0, 900);
    EXPECT_STREQ(zt_localizer_getidname(0), "NEWIDENTIFIERTO");
    EXPECT_STREQ(zt_localizer_getsound(0), "voice.wav");
    EXPECT_EQ(text16(zt_localizer_getunicode(0)), u"n\u20ACw");
    EXPECT_EQ(zt_localizer_gettime(0), 900);
    // An entry given its own text keeps it.
    zt_localizer_setunicode(0, zt_localizer_getunicode(0));
    // Source and target are the same block here, so a setter that released the old text before
    // copying would read freed memory.
    EXPECT_EQ(text16(zt_localizer_getunicode(0)), u"n\u20ACw");
    // Index 1 is one past the end. The setters must not add an entry, so the count stays at 1.
    zt_localizer_setidname(1, "X");
    zt_localizer_setunicode(-1, fresh);
    zt_localizer_settime(5, 1);
    EXPECT_EQ(zt_localizer_getnbid(), 1);
}

TEST_F(LocalizerTest, UninstallReturnsEveryBlock)
{
    int before = zt_lowmem_getnbusedblock();
    zt_localizer_uninstall();
    // This is the count with the localizer uninstalled, the level to come back to. Being lower
    // than before proves that an install holds blocks, without which the equality further down
    // would show nothing.
    int installed = zt_lowmem_getnbusedblock();
    EXPECT_LT(installed, before);
    zt_localizer_install();
    load(u"\"A\",\"\",\"t\",1\n\"B\",\"\",\"u\",2\n");
    // Leaves a subtitle waiting, so the uninstall has to give back the ring's text as well as the
    // table's.
    zt_localizer_newsubtitle(nullptr, 1, 0);
    zt_localizer_uninstall();
    EXPECT_EQ(zt_lowmem_getnbusedblock(), installed);
    // TearDown uninstalls once more, so the localizer is put back for it.
    zt_localizer_install();
}

// ---------------------------------------------------------------------------------------------
// Subtitle ring

class LocalizerSubtitleTest : public LocalizerTest
{
protected:
    void SetUp() override
    {
        LocalizerTest::SetUp();
        load(u"\"A\",\"a.wav\",\"first\",2000\n\"B\",\"\",\"second\",100\n\"C\",\"\",\"third\",40\n");
        zt_font_install();
        // Glyphs of 8 x 8 for the codes 32 to 127, opaque white.
        zt_tbitmap* glyphs = zt_bitmap_create("Glyphs", 128, 48, 32);
        // Each glyph is a solid block, so a test can tell printed from unprinted by a single
        // pixel. The bitmap holds 16 glyphs in each of 6 rows, 96 in all.
        std::memset(zt_bitmap_getpicture(glyphs), 0xFF, static_cast<size_t>(zt_bitmap_getsize(glyphs)));
        ptr_tlocalizer.subtitlefont = zt_font_new("Subtitle", glyphs, nullptr, "", 32, 96, 8, 8, 16, 0, 0, 0);
        // Each displayed frame now adds 20 ms to the elapsed time.
        zt_sys_forcetimer(20.0f);
    }
    void TearDown() override
    {
        // Taken down in the reverse of the order SetUp used: the font before the localizer.
        zt_font_uninstall();
        LocalizerTest::TearDown();
    }
    // Only its address is used, as the actor of a subtitle; the value is not read.
    int mActor = 0;
};

TEST_F(LocalizerSubtitleTest, QueueCopiesTheEntryIntoASlot)
{
    zt_localizer_newsubtitle(&mActor, 0, 0);
    // A time of 0 takes the entry's own, here 2000 for entry 0; another value replaces it, so
    // entry 1 waits with 500 instead of 100.
    zt_localizer_newsubtitle(&mActor, 1, 500);
    zt_localizer_newsubtitle(&mActor, 7, 0); // no such entry
    EXPECT_EQ(ptr_tlocalizer.freeslot - ptr_tlocalizer.currentslot, 2);
    zt_tlocalizerentry* first = slot(ptr_tlocalizer.currentslot);
    EXPECT_EQ(text16(first->text), u"first");
    EXPECT_STREQ(first->sound, "a.wav");
    EXPECT_EQ(first->time, 2000);
    EXPECT_EQ(first->index, 0);
    EXPECT_EQ(first->actor, &mActor);
    EXPECT_EQ(slot(ptr_tlocalizer.currentslot + 1)->time, 500);
    // The slot holds a copy: changing the entry leaves the queued text alone.
    const unsigned short other[] = {'x', 0};
    zt_localizer_setunicode(0, other);
    EXPECT_EQ(text16(first->text), u"first");
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), 0);
}

TEST_F(LocalizerSubtitleTest, RingHoldsFifteenWaitingSubtitles)
{
    for (int i = 0; i < 16; i++)
        zt_localizer_newsubtitle(&mActor, i % 3, 0);
    int queued = 0;
    // Drains from the oldest on. The order 0, 1, 2, 0 shows that the sixteenth subtitle was
    // dropped and did not push out the first.
    for (; zt_localizer_getcurrentsubtitle() != -1; queued++) {
        EXPECT_EQ(zt_localizer_getcurrentsubtitle(), queued % 3);
        zt_localizer_deletecurrentsubtitle();
    }
    EXPECT_EQ(queued, 15);
    // The ring wraps: it takes fifteen more after being drained.
    for (int i = 0; i < 20; i++)
        zt_localizer_newsubtitle(&mActor, 2, 0);
    zt_localizer_deleteallactivesubtitle();
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), -1);
}

TEST_F(LocalizerSubtitleTest, SubtitleStaysForItsTimeThenTheNextFollows)
{
    zt_localizer_newsubtitle(&mActor, 0, 0); // 2000 ms
    zt_localizer_newsubtitle(&mActor, 2, 0); // 40 ms
    // The time is checked before the frame's 20 ms are added, and must be exceeded. Frame 101
    // starts at 2000, which is not above 2000, so it still shows the entry and ends at 2020; frame
    // 102 then moves on.
    for (int frame = 1; frame <= 101; frame++)
        zt_localizer_displaysubtitle();
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), 0);
    EXPECT_EQ(ptr_tlocalizer.elapsed, 2020);
    zt_localizer_displaysubtitle(); // frame 102 shows the next one
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), 2);
    EXPECT_EQ(ptr_tlocalizer.elapsed, 20);
    // These frames bring the 40 ms subtitle from 20 to 60; the one after finds 60 above 40 and
    // empties the ring.
    for (int frame = 0; frame < 2; frame++)
        zt_localizer_displaysubtitle();
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), 2);
    zt_localizer_displaysubtitle();
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), -1);
    EXPECT_EQ(ptr_tlocalizer.elapsed, 0);
    zt_localizer_displaysubtitle();
    EXPECT_EQ(ptr_tlocalizer.elapsed, 0);
}

TEST_F(LocalizerSubtitleTest, TimingDoesNotDependOnThePrintFlag)
{
    ptr_tlocalizer.flag = 0;
    zt_localizer_newsubtitle(&mActor, 1, 0); // 100 ms
    // Six frames reach 120 ms, and the seventh finds that above 100 and removes the subtitle.
    for (int frame = 0; frame < 6; frame++)
        zt_localizer_displaysubtitle();
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), 1);
    zt_localizer_displaysubtitle();
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), -1);
}

// The current subtitle is printed every frame with the subtitle font, wrapped at the maximum
// size (-1: the font's 512 cells) and centred on the subtitle position.
TEST_F(LocalizerSubtitleTest, SubtitlesArePrintedCentredOnTheirPosition)
{
    zt_testscreen_open(320, 240);
    zt_localizer_newsubtitle(&mActor, 0, 0); // "first", 40 pixels wide
    zt_localizer_displaysubtitle();
    int r = 0, g = 0, b = 0;
    // Forty pixels centred on 128 cover 108 to 147, so the columns on either side must stay dark.
    for (auto [x, printed] : {std::pair{107, false}, {108, true}, {147, true}, {148, false}}) {
        zt_screen_getpixel(x, 225, &r, &g, &b);
        EXPECT_EQ(r != 0, printed) << x;
    }
    // The text starts at row 221 and is 8 high, which makes 229 the first row below it.
    zt_screen_getpixel(128, 229, &r, &g, &b);
    EXPECT_EQ(r, 0);
    // Without this the pixels of the first frame would still be lit and hide whether the second
    // one printed.
    zt_screen_clear();
    ptr_tlocalizer.flag = 0;
    zt_localizer_displaysubtitle();
    zt_screen_getpixel(128, 225, &r, &g, &b);
    EXPECT_EQ(r, 0);
    zt_testscreen_close();
}

TEST_F(LocalizerSubtitleTest, WithoutAFontNothingMoves)
{
    ptr_tlocalizer.subtitlefont = nullptr;
    zt_localizer_newsubtitle(&mActor, 2, 0);
    // Ten frames would come to 200 ms, well past the 40 of this entry, if the clock ran.
    for (int frame = 0; frame < 10; frame++)
        zt_localizer_displaysubtitle();
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), 2);
    EXPECT_EQ(ptr_tlocalizer.elapsed, 0);
}

TEST_F(LocalizerSubtitleTest, ElapsedTimeSaturatesOnHugeTimes)
{
    // Set before queueing, because the slot takes a copy of the time.
    zt_localizer_settime(0, 0x7FFFFFFF);
    zt_localizer_newsubtitle(&mActor, 0, 0);
    // Only 15 below the largest int, so adding 20 would overflow; the sum has to stop at the
    // maximum.
    ptr_tlocalizer.elapsed = 0x7FFFFFF0;
    zt_localizer_displaysubtitle();
    EXPECT_EQ(ptr_tlocalizer.elapsed, 0x7FFFFFFF);
    // The elapsed time can no longer exceed the subtitle's, so the subtitle stays.
    zt_localizer_displaysubtitle();
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), 0);
}

TEST_F(LocalizerSubtitleTest, DeleteCurrentRestartsTheClockAndReinstallEmptiesTheRing)
{
    zt_localizer_newsubtitle(&mActor, 0, 0);
    zt_localizer_newsubtitle(&mActor, 1, 0);
    zt_localizer_displaysubtitle();
    zt_localizer_deletecurrentsubtitle();
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), 1);
    EXPECT_EQ(ptr_tlocalizer.elapsed, 0);
    // Entry 1 is still waiting at this point, so the empty ring below comes from the reinstall.
    zt_localizer_uninstall();
    zt_localizer_install();
    EXPECT_EQ(zt_localizer_getcurrentsubtitle(), -1);
}

// Test doubles of the subtitles' hooks: each call is noted in g_calls; the voice answers g_voice.
std::string g_calls;
int g_voice = 1;
// A null actor is logged as "-" in place of the sound, which lets the log show which subtitle came
// without one.
int voice(void* actor, const char* sound)
{
    g_calls += std::string("voice ") + (actor != nullptr ? sound : "-") + "; ";
    return g_voice;
}
void uncache(const char* sound) { g_calls += std::string("uncache ") + sound + "; "; }
void stopvoices() { g_calls += "stop; "; }
// Narrows each unit to a char, which is enough for the plain ASCII texts of this fixture.
void print(const unsigned short* text)
{
    g_calls += "print ";
    for (; *text != 0; text++)
        g_calls += static_cast<char>(*text);
    g_calls += "; ";
}

// A subtitle queued into an empty ring starts its voice on its actor and leaves the sound cache
// only when a voice started; waiting ones start theirs as they come up.
TEST_F(LocalizerSubtitleTest, SubtitlesGoThroughTheirHooks)
{
    zt_localizer_setsubtitlehooks({voice, uncache, stopvoices, print});
    const struct
    {
        int voice;
        const char* calls;
    } cases[] = {
        {1, "voice a.wav; uncache a.wav; "},
        {0, "voice a.wav; "},
    };
    for (const auto& c : cases) {
        g_voice = c.voice;
        g_calls.clear();
        zt_localizer_newsubtitle(&mActor, 0, 10);
        // Queued behind another subtitle, this one must add nothing to the log yet.
        zt_localizer_newsubtitle(&mActor, 1, 0);
        // Compared before the queue is deleted, as that would add the stop call.
        EXPECT_EQ(g_calls, c.calls) << c.voice;
        zt_localizer_deleteallactivesubtitle();
    }

    // g_voice is still 0 from the last case, so no uncache call is expected. The first frame
    // prints "first" and reaches 20 ms; the second finds that above 10, starts the next voice
    // without an actor and prints "third".
    g_calls.clear();
    zt_localizer_newsubtitle(&mActor, 0, 10);
    zt_localizer_newsubtitle(nullptr, 2, 0);
    zt_localizer_displaysubtitle();
    zt_localizer_displaysubtitle();
    zt_localizer_deleteallactivesubtitle();
    EXPECT_EQ(g_calls, "voice a.wav; print first; voice -; print third; stop; ");
}

} // namespace
