/*
 * Runs the sound editor and its file dialogs on scripted mouse and key readings, with hooks in
 * place of the dialogs and the sound driver. Small builders turn menu rows and the close button
 * into readings at screen positions, and edit() plays a joined list of them and then closes the
 * window. The dialog hooks take their answers from the global g and log the questions there, so a
 * test must fill g before it starts the editor. The editor frees its sound, so the samples are
 * copied while it asks to quit, and a delete callback counts the release.
 */
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_soundcrunch.hpp"
#include "engine/media/zt_soundeditor.hpp"
#include "engine/media/zt_soundeditordialog.hpp"
#include "engine/media/zt_soundfile.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/media/zt_soundwav.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_guitest.hpp"
#include "tests/support/zt_scriptedinput.hpp"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace {
using readings = std::vector<zt_testreading>;

// The centred editor: client 536 x 346 pixels, its menu band on top.
int originx() { return (zt_screen_getsizex() - 536) / 2 + zt_bitmap_getsizex(ptr_twinbox.winborderleft); }
// The header is part of the height that is centred and is then added again to reach the client's
// top. On a screen 600 high with a header of 20, that is (600 - 366) / 2 + 20 = 137.
int originy()
{
    const int header = zt_bitmap_getsizey(ptr_twinbox.winbutton);
    return (zt_screen_getsizey() - 346 - header) / 2 + header;
}

readings join(std::initializer_list<readings> parts)
{
    readings all;
    for (const readings& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Entry row of menu title (File 0, Edit 1, Playlst 2, Plugin 3): the title's slot is 59 pixels
// wide from 5, its drop-down 16 below the client's top, a row 12 high.
readings menu(int title, int row)
{
    const int left = originx() + 5 + 59 * title, top = originy() + 16;
    // The 10 leads from the drop-down's top to its first row and the 3 points inside the row. Row
    // 4 is thus hit 16 + 10 + 48 + 3 = 77 pixels below the client's top.
    const int ex = left + 20, ey = top + 10 + 12 * row + 3;
    return {zt_testmove(left + 10, originy() + 5), zt_testpress(left + 10, originy() + 5), zt_testmove(ex, ey),
            zt_testpress(ex, ey), zt_testmove(ex, ey)};
}
readings closewindow()
{
    const int header = zt_bitmap_getsizey(ptr_twinbox.winbutton);
    const int x = (zt_screen_getsizex() - 536) / 2 + 536 + 12 - 20;
    // Unlike originy(), this does not add the header: 5 pixels below the window's own top lies
    // inside the header, where the close button is.
    const int y = (zt_screen_getsizey() - 346 - header) / 2 + 5;
    return {zt_testmove(x, y), zt_testpress(x, y)};
}
// Readings that stay at one point and press nothing, to let n frames pass.
readings idle(int n) { return readings(static_cast<size_t>(n), zt_testmove(630, 520)); }

// Entries, by title and row.
constexpr int kFile = 0, kEdit = 1, kPlaylist = 2;
constexpr int kNew = 0, kLoad = 1, kSetName = 4;
// Row kSmooth + 1 has no name of its own; FiltersRunOnTheSound uses it for the stronger smoothing.
constexpr int kPlay = 1, kLoop = 2, kFrequency = 4, kConvert = 5, kVolume = 6, kNormalize = 7, kInsert = 8, kDelete = 9,
              kAppend = 12, kSmooth = 14, kRemoveSilence = 16;
constexpr int kPlaylistEdit = 0, kPlaylistRun = 1;

// What the dialogs' hooks answer and saw.
struct dialogs
{
    // Answers are used up from the front, one a question. Once the queue is empty, a dialog leaves
    // the value it was offered as it is.
    std::deque<int> ints;
    std::deque<float> floats;
    std::vector<std::string> asked;
    std::vector<std::string> ranges; // the integer questions with their limits
    std::string filename;
    std::vector<std::string> filters;
    // -1 stands for a cancelled choice.
    int listanswer = -1;
    int requests = 0;
    // Each quit question adds an entry, so a test that runs the editor more than once clears this
    // or reads the last one.
    std::vector<std::vector<int>> atquit; // the watched sound's samples when the editor asks to quit
    std::string nameatquit;
};
dialogs g;
// Valid only while g_freed is 0: the editor frees the sound, and the pointer is not reset then.
zt_tsound* g_watched;
int g_freed;

// Gives one value a frame for mono and left, right pairs for stereo, the same layout that
// watched() takes.
std::vector<int> samplesof(zt_tsound* s)
{
    std::vector<int> all;
    for (int i = 0; i < zt_sound_getnbsample(s); i++) {
        int left, right;
        zt_sound_getsample(s, i, &left, &right);
        all.push_back(left);
        if (s->stereo != 0)
            all.push_back(right);
    }
    return all;
}

// Parameter 0 is the question, 1 the value to change, 2 and 3 its limits. The limits are logged
// but not applied to the answer, so a test can answer outside them and see what the editor itself
// refuses.
int modify(zt_tvekcontainer*, zt_tplugin*)
{
    g.asked.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
    g.ranges.push_back(g.asked.back() + " " + std::to_string(zt_plugin_callbackgetintparameter(2)) + ".." +
                       std::to_string(zt_plugin_callbackgetintparameter(3)));
    if (!g.ints.empty()) {
        zt_plugin_callbacksetintparameter(1, g.ints.front());
        g.ints.pop_front();
    }
    return 0;
}

int floatmodify(zt_tvekcontainer*, zt_tplugin*)
{
    g.asked.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
    if (!g.floats.empty()) {
        zt_plugin_callbacksetfloatparameter(1, g.floats.front());
        g.floats.pop_front();
    }
    return 0;
}

// The chosen name goes into the caller's buffer, parameter 2. An empty g.filename plays a
// cancelled selector: the result is then 0.
int fileselect(zt_tvekcontainer*, zt_tplugin*)
{
    g.asked.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
    g.filters.emplace_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
    zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), g.filename.c_str());
    return g.filename.empty() ? 0 : 1;
}

int listselect(zt_tvekcontainer*, zt_tplugin*)
{
    // The number of entries is logged before the list is freed. The hook replaces the dialog, so
    // freeing the list falls to it.
    g.asked.emplace_back("list of " + std::to_string(ptr_twinbox.nbselect));
    zt_winbox_freeselect();
    return g.listanswer;
}

// Stands for the quit question and for warnings alike, so g.requests counts both. The samples must
// be copied here, the last moment at which the test can still read the sound; after a release the
// copy is skipped.
int request(zt_tvekcontainer*, zt_tplugin*)
{
    g.requests++;
    if (g_watched != nullptr && g_freed == 0) {
        g.atquit.push_back(samplesof(g_watched));
        g.nameatquit = g_watched->name;
    }
    return 0;
}

void counted(void*) { g_freed++; }

class SoundEditorTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        g = dialogs{};
        g_watched = nullptr;
        g_freed = 0;
        hook("zt_winbox_modifycb", modify);
        hook("zt_winbox_floatmodifycb", floatmodify);
        hook("zt_winbox_fileselectcb", fileselect);
        hook("zt_winbox_listselectcb", listselect);
        hook("zt_winbox_requestcb", request);
        zt_mouse_setleftbutton(0);
        // The remembered file name is global and outlives a test. Left set, it would keep a first
        // save from asking for a name.
        zt_str_clear(ptr_tglobalsound.filename);
    }
    // Closing a window leaves the left button marked as held: the next program part to read it
    // would wait for its release.
    void TearDown() override
    {
        zt_mouse_setleftbutton(0);
        ZtGuiTest::TearDown();
    }
    // A mono sound of these samples at 11050 Hz, watched: its samples are kept when the editor
    // asks to quit, its release counted.
    zt_tsound* watched(const std::vector<int>& samples, int stereo = 0)
    {
        // The size is given in frames: the number of values, halved for stereo.
        zt_tsound* s = zt_sound_create("held", 11050, stereo, static_cast<int>(samples.size()) >> stereo);
        // In mono both sides take samples[i]. In stereo frame 1 takes samples[2] and samples[3].
        for (size_t i = 0; i < samples.size() >> stereo; i++)
            zt_sound_setsample(s, static_cast<int64_t>(i), samples[i << stereo],
                               samples[(i << stereo) + static_cast<size_t>(stereo)]);
        // counted() ignores its argument, so the sound can serve as its own parent.
        s->parentclass = s;
        s->deletecallback = counted;
        g_watched = s;
        g_freed = 0;
        return s;
    }
    // Runs the editor over the readings, then closes it.
    void edit(zt_tsound* sound, const readings& input)
    {
        zt_scriptedinput scripted(join({input, closewindow()}));
        EXPECT_EQ(zt_sound_editor(sound), 0);
        // Readings left over would mean that the editor closed early or took fewer frames than the
        // script expects.
        EXPECT_EQ(scripted.remaining(), 0);
    }
};

TEST_F(SoundEditorTest, EditOperationsChangeTheSamples)
{
    zt_testfolder disc;
    {
        zt_tsound* other = zt_sound_create("other", 22050, 0, 2);
        zt_sound_setsample(other, 0, 7, 7);
        zt_sound_setsample(other, 1, 8, 8);
        zt_sound_save(other, "other.snd");
        zt_sound_free(other);
    }
    struct operation
    {
        const char* what;
        int entry;
        std::deque<int> ints;
        std::deque<float> floats;
        std::vector<int> after;
    };
    // The values are chosen to show limits and rounding: 5 x 0.5 is cut to 2, 1000 x 100 is held
    // at 32767, and normalizing scales by 32767 / 30000 = 1.092, which makes 1000 into 1092 and
    // leaves 5 at 5.
    const std::vector<int> before = {1000, -2000, 30000, 5};
    // The editor asks for the offset first and the size second, the reverse of the order in
    // zt_sound_insertsample() and zt_sound_deletesample(). Thus {4, 2} inserts two samples at
    // offset 4, the end.
    const operation operations[] = {
        {"volume halves, cut toward zero", kVolume, {}, {0.5f}, {500, -1000, 15000, 2}},
        {"volume 100 saturates", kVolume, {}, {100.0f}, {32767, -32768, 32767, 500}},
        {"normalize 1.0: the loudest reaches 32767", kNormalize, {}, {1.0f}, {1092, -2184, 32767, 5}},
        {"insert at the end appends silence", kInsert, {4, 2}, {}, {1000, -2000, 30000, 5, 0, 0}},
        {"insert of size 0 changes nothing", kInsert, {1, 0}, {}, before},
        {"insert beyond the largest record is refused", kInsert, {0, 2147483647}, {}, before},
        {"delete two from 1", kDelete, {1, 2}, {}, {1000, 5}},
        {"append at 0 puts the other's samples first", kAppend, {0}, {}, {7, 8, 1000, -2000, 30000, 5}},
        {"frequency keeps the samples", kFrequency, {22050}, {}, before},
    };
    g.filename = "other.snd";
    for (const operation& o : operations) {
        g.ints = o.ints;
        g.floats = o.floats;
        // Cleared for each row, so that the size check below proves one quit question a run.
        g.atquit.clear();
        g_freed = 0;
        // Each row needs a new sound, because the editor has freed the one before.
        edit(watched(before), menu(kEdit, o.entry));
        ASSERT_EQ(g.atquit.size(), 1u) << o.what;
        EXPECT_EQ(g.atquit[0], o.after) << o.what;
        EXPECT_EQ(g_freed, 1) << o.what << ": the editor frees its sound";
    }
}

TEST_F(SoundEditorTest, FiltersRunOnTheSound)
{
    struct filter
    {
        int entry;
        void (*run)(zt_tsound*);
    };
    // 1600 and -900 are within the silence limit of 2048, so removing silence leaves 3000 alone.
    const std::vector<int> samples = {0, 0, 1600, -900, 0, 3000, 0, 0, 0, 0};
    for (const filter& f : {filter{kSmooth, zt_sound_smooth}, filter{kSmooth + 1, zt_sound_smoothmore},
                            filter{kRemoveSilence, zt_sound_removesilence}}) {
        // The expected samples come from calling the filter directly on an equal sound. What is
        // tested is that the menu row reaches the right filter; the arithmetic has its own tests
        // in zt_soundedit_test.cpp.
        zt_tsound* expected = zt_sound_create("expected", 11050, 0, static_cast<int>(samples.size()));
        for (size_t i = 0; i < samples.size(); i++)
            zt_sound_setsample(expected, static_cast<int64_t>(i), samples[i], samples[i]);
        f.run(expected);
        edit(watched(samples), menu(kEdit, f.entry));
        EXPECT_EQ(g.atquit.back(), samplesof(expected)) << f.entry;
        zt_sound_free(expected);
    }
}

TEST_F(SoundEditorTest, FrequencyAndConvertAskTheirQuestions)
{
    g.ints = {22050};
    edit(watched({1, 2}), menu(kEdit, kFrequency));
    EXPECT_EQ(g.asked, (std::vector<std::string>{"Set frequency"}));
    g.asked.clear();
    // 11050 is the frequency the sound already has, so only the change of channels shows in the
    // samples.
    g.ints = {11050, 1};
    edit(watched({100, 200}), menu(kEdit, kConvert));
    EXPECT_EQ(g.asked, (std::vector<std::string>{"Frequency", "Stereo"}));
    EXPECT_EQ(g.atquit.back(), (std::vector<int>{100, 100, 200, 200})) << "mono to stereo duplicates";
    // Deleting offers at most the samples from the offset on.
    g.ranges.clear();
    g.ints = {1, 3};
    edit(watched({1, 2, 3, 4}), menu(kEdit, kDelete));
    // The offset may be 4, just past the last sample. After the answer 1, the size is limited to 4
    // - 1 = 3.
    EXPECT_EQ(g.ranges, (std::vector<std::string>{"Offset 0..4", "Size 0..3"}));
    EXPECT_EQ(g.atquit.back(), (std::vector<int>{1}));
}

TEST_F(SoundEditorTest, NewLoadAndSetNameReplaceOrRenameTheSound)
{
    zt_testfolder disc;
    // The hook writes the new name straight into the dialog's text buffer, parameter 1.
    hook(
        "zt_winbox_stringmodifycb", +[](zt_tvekcontainer*, zt_tplugin*) {
            zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(1)), "renamed");
            return 0;
        });
    edit(watched({1, 2}), menu(kFile, kSetName));
    EXPECT_EQ(g.nameatquit, "renamed");
    // New frees the given sound at once; so does a load that gives a sound.
    g_freed = 0;
    edit(watched({1, 2}), join({menu(kFile, kNew), idle(1)}));
    EXPECT_EQ(g_freed, 1);
    EXPECT_TRUE(g.atquit.empty() || g_freed == 1);
    zt_tsound* file = zt_sound_create("file", 8000, 1, 3);
    zt_sound_save(file, "file.snd");
    zt_sound_free(file);
    g.filename = "file.snd";
    // Set back before the load, so that the 1 below belongs to the load and not to the sound freed
    // before it.
    g_freed = 0;
    edit(watched({1, 2}), menu(kFile, kLoad));
    EXPECT_EQ(g_freed, 1);
    EXPECT_STREQ(ptr_tglobalsound.filename, "file.snd");
    EXPECT_EQ(g.filters.back(), "snd,wav");
    // Opening with nothing makes the default sound and closes cleanly.
    g_watched = nullptr;
    edit(nullptr, {});
    // One quit question for each of the four editor runs: set name, new, load and the run without
    // a sound.
    EXPECT_EQ(g.requests, 4);
}

// A channel that plays for three frames, its position moving 40 bytes a frame.
struct channelprobe
{
    int plays = 0, flags = 0, volume = 0, pitch = 0, stops = 0, polls = 0, timers = 0;
};
channelprobe g_channel;

TEST_F(SoundEditorTest, PlayAndLoopRunTheChannelUntilItEndsOrEscape)
{
    // Starting a sound keeps the parameters for the checks and sets the polls back to 0. The 5 it
    // returns is the channel, by which the stop hook tells that the right one is stopped.
    hook(
        "zt_driver_soundplaycb", +[](zt_tvekcontainer*, zt_tplugin*) {
            g_channel.plays++;
            g_channel.volume = zt_plugin_callbackgetintparameter(1);
            g_channel.pitch = zt_plugin_callbackgetintparameter(2);
            g_channel.flags = zt_plugin_callbackgetintparameter(4);
            g_channel.polls = 0;
            return 5;
        });
    // The first three polls answer 1 for playing and the fourth answers 0, so a playback that is
    // not broken off ends with polls at 4.
    hook(
        "zt_driver_soundgetstatecb", +[](zt_tvekcontainer*, zt_tplugin*) { return g_channel.polls++ < 3 ? 1 : 0; });
    // The state poll has already raised the count, so the positions run 40, 80, 120. They stay
    // well inside the 800 bytes of the 400 mono samples.
    hook(
        "zt_driver_soundgetposcb", +[](zt_tvekcontainer*, zt_tplugin*) { return 40 * g_channel.polls; });
    hook(
        "zt_driver_soundstopcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            g_channel.stops += zt_plugin_callbackgetintparameter(0) == 5;
            return 0;
        });
    hook(
        "zt_driver_settimercb", +[](zt_tvekcontainer*, zt_tplugin*) {
            g_channel.timers++;
            return 0;
        });
    std::vector<int> wave;
    for (int i = 0; i < 400; i++)
        wave.push_back((i % 20 - 10) * 2000);
    struct run
    {
        int entry;
        readings during; // a reading a frame of the playback
        int flags, polls;
    };
    // Playing once passes flag 2 and looping flag 4. The loop also ends after four polls, since
    // the channel itself reports its end. With Escape as the only reading, the second poll is the
    // last.
    for (const run& r : {run{kPlay, idle(3), 2, 4}, run{kLoop, idle(3), 4, 4}, run{kPlay, {zt_testkey(27)}, 2, 2}}) {
        g_channel = channelprobe{};
        zt_scriptedinput scripted(join({menu(kEdit, r.entry), r.during, closewindow()}));
        zt_sound_editor(watched(wave));
        EXPECT_EQ(g_channel.plays, 1);
        EXPECT_EQ(g_channel.flags, r.flags);
        EXPECT_EQ(g_channel.volume, 255);
        EXPECT_EQ(g_channel.pitch, 256);
        // The channel is stopped once in each run, even where it has already ended by itself.
        EXPECT_EQ(g_channel.stops, 1);
        EXPECT_EQ(g_channel.timers, 1);
        EXPECT_EQ(g_channel.polls, r.polls) << "Escape ends the playback at the frame that reads it";
        EXPECT_EQ(scripted.remaining(), 0);
    }
}

TEST_F(SoundEditorTest, PlaylistPlaysEachFileAndStopsAtOneMissing)
{
    zt_testfolder disc;
    for (const char* name : {"a.snd", "b.snd"}) {
        zt_tsound* s = zt_sound_create(name, 8000, 0, 4);
        zt_sound_save(s, name);
        zt_sound_free(s);
    }
    // In place of the text editor, the hook fills the list itself. The a.snd after the missing
    // file matters: a run that skipped the missing file would play three sounds, not two.
    hook(
        "zt_winbox_texteditorcb", +[](zt_tvekcontainer*, zt_tplugin*) {
            auto* list = static_cast<zt_ttexteditor*>(zt_plugin_callbackgetvoidparameter(1));
            for (const char* line : {"a.snd", "b.snd", "missing.snd", "a.snd"})
                zt_winbox_texteditorinsertline(list, line, -1, -1, -1);
            return 0;
        });
    // Static, so that the hook, a lambda without captures, can reach it. It keeps its value
    // between runs of the test and is therefore set to 0 by hand.
    static int plays;
    plays = 0;
    hook(
        "zt_driver_soundplaycb", +[](zt_tvekcontainer*, zt_tplugin*) {
            plays++;
            return 1;
        });
    // Each sound reports its end at the first poll, so the run moves on to the next file at once.
    hook(
        "zt_driver_soundgetstatecb", +[](zt_tvekcontainer*, zt_tplugin*) { return 0; });
    // Run without a list does nothing; then the list is edited and run.
    edit(watched({1, 2}),
         join({menu(kPlaylist, kPlaylistRun), menu(kPlaylist, kPlaylistEdit), menu(kPlaylist, kPlaylistRun)}));
    EXPECT_EQ(plays, 2) << "the missing file ends the run";
    EXPECT_EQ(g_freed, 1);
    EXPECT_EQ(g.requests, 2) << "the run's warning, then the quit question";
}

// The file dialogs.
class SoundDialogTest : public SoundEditorTest
{};

TEST_F(SoundDialogTest, ExtensionListsGrowWithPlugins)
{
    // g.filename is empty, so the selector is cancelled and no sound comes back; only the
    // questions are of interest here.
    EXPECT_EQ(zt_sound_editorload(), nullptr);
    EXPECT_EQ(g.filters.back(), "snd,wav");
    EXPECT_EQ(g.asked.back(), "Load sound");
    // A call with a null first parameter asks only for the extension. The load hook writes it into
    // parameter 1, the save hook below into parameter 2.
    hook(
        "zt_sound_extensionload", +[](zt_tvekcontainer*, zt_tplugin*) -> void* {
            if (zt_plugin_callbackgetvoidparameter(0) == nullptr)
                zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(1)), "ogg");
            return nullptr;
        });
    hook(
        "zt_sound_extensionsave", +[](zt_tvekcontainer*, zt_tplugin*) -> void* {
            if (zt_plugin_callbackgetvoidparameter(0) == nullptr)
                zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(2)), "mp3");
            return nullptr;
        });
    zt_sound_editorload();
    EXPECT_EQ(g.filters.back(), "snd,wav,ogg");
    zt_tsound* s = zt_sound_create("s", 8000, 0, 2);
    zt_sound_editorsaveas(s);
    EXPECT_EQ(g.filters.back(), "snd,wav,mp3");
    EXPECT_EQ(g.asked.back(), "Save sound");
    zt_sound_free(s);
}

TEST_F(SoundDialogTest, SaveAsksOnceThenBacksUpAndAsksTheCrunchLevel)
{
    zt_testfolder disc;
    zt_tsound* s = zt_sound_create("s", 8000, 0, 64);
    for (int i = 0; i < 64; i++)
        zt_sound_setsample(s, i, i * 300, i * 300);
    g.filename = "tone.snd";
    // The list has an entry for each of the levels 0 to 5, so entry 3 is level 3.
    g.listanswer = 3;
    zt_sound_editorsave(s);
    EXPECT_EQ(g.asked, (std::vector<std::string>{"Save sound", "list of 6"})) << "no name yet: Save as";
    EXPECT_STREQ(ptr_tglobalsound.filename, "tone.snd");
    zt_tsound* read = zt_sound_load("tone.snd");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(zt_sound_getcrunch(read), 3);
    zt_sound_free(read);
    // Kept to compare with the backup: the second save must move these bytes to tone.snd.bak
    // before it writes.
    const std::string first = disc.read("tone.snd");
    g.asked.clear();
    g.listanswer = -1;
    zt_sound_editorsave(s);
    EXPECT_EQ(g.asked, (std::vector<std::string>{"list of 6"})) << "the remembered file";
    EXPECT_EQ(disc.read("tone.snd.bak"), first);
    read = zt_sound_load("tone.snd");
    EXPECT_EQ(zt_sound_getcrunch(read), zt_sys_getpack()) << "a cancelled choice takes the configured level";
    zt_sound_free(read);
    // No backup, no save: nothing is asked and the file stays.
    const std::string second = disc.read("tone.snd");
    ASSERT_TRUE(disc.blockbackup("tone.snd"));
    g.asked.clear();
    // The sample is changed so that a save which went ahead without its backup would show in the
    // file's bytes.
    zt_sound_setsample(s, 0, 1, 1);
    EXPECT_EQ(zt_sound_editorsave(s), -1);
    EXPECT_EQ(g.asked, std::vector<std::string>{});
    EXPECT_EQ(disc.read("tone.snd"), second);
    EXPECT_TRUE(output().printed("zt_file_backup() error: not saved, no backup of \"tone.snd\""));
    // A cancelled file selector keeps the name; a ".wav" gets no crunch question.
    g.filename.clear();
    zt_sound_editorsaveas(s);
    EXPECT_STREQ(ptr_tglobalsound.filename, "tone.snd");
    g.filename = "tone.wav";
    g.asked.clear();
    zt_sound_editorsaveas(s);
    EXPECT_EQ(g.asked, (std::vector<std::string>{"Save sound"}));
    EXPECT_FALSE(disc.read("tone.wav").empty());
    zt_sound_editorsave(nullptr);
    zt_sound_free(s);
}

TEST_F(SoundDialogTest, ShellOpensSoundFilesInTheEditor)
{
    zt_testfolder disc;
    zt_tsound* s = zt_sound_create("tone", 8000, 0, 16);
    zt_sound_savewav(s, "tone.wav");
    zt_sound_free(s);
    // The script holds only the closing click, since the shell command opens the editor by itself.
    zt_scriptedinput scripted(closewindow());
    EXPECT_EQ(zt_quindral_command("tone.wav"), 1);
    EXPECT_EQ(scripted.remaining(), 0);
    EXPECT_EQ(g.requests, 1) << "the editor's quit question";
    // The script is used up by now, so this call relies on the editor not opening for a file that
    // cannot be loaded.
    EXPECT_EQ(zt_quindral_command("missing.snd"), 0);
}
} // namespace

namespace {
class SoundEditorBind : public ZtBindTest
{};

TEST_F(SoundEditorBind, SavesReportANullSound)
{
    // Makes the sound functions callable by name, which runint() below needs.
    zt_sound_ginstall(nullptr);
    for (const char* name : {"zt_sound_editorsave", "zt_sound_editorsaveas"}) {
        args(static_cast<const void*>(nullptr));
        // A null sound must give 0 and a report that names the dialogs' source file.
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_soundeditordialog.cpp")) << name;
    }
}
} // namespace
