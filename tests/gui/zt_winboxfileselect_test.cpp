/*
 * Drives the file selector without its list windows: three hooks replace the callbacks that add a
 * line, run the Selector and run the List selector. select() queues the user's choices, calls
 * zt_winbox_fileselect and checks its result; during the call addselect gathers lines in pending,
 * and a window hook files them as one pass and plays the next choice. The tests then read the
 * recorded passes, the returned name and the current directory. The same disc also serves the
 * functions that return blocks of file, directory and volume names.
 */
#include "engine/core/zt_mem.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "tests/support/zt_guitest.hpp"

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// The list windows stand in through their hooks: every pass's lines are kept, and the choices
// come from a queue (the entry's insertion number and the text the window gives back).
struct choice
{
    int index;
    std::string text;
};

struct listwindows
{
    // Lines added since the last window was shown; answer() moves them into passes or lists and
    // empties this, so a pass holds the lines of one window.
    std::vector<std::string> pending;
    std::vector<std::vector<std::string>> passes; // the Selector's lines at each pass
    std::vector<std::vector<std::string>> lists;  // the List selector's lines
    std::deque<choice> choices;
    int flags = -1;
};
// The hooks are plain functions with no pointer to the fixture, so their state is global; SetUp
// replaces it to keep the tests apart.
listwindows g_lists;

int answer(int textslot, std::vector<std::vector<std::string>>& shown)
{
    shown.push_back(g_lists.pending);
    g_lists.pending.clear();
    // An empty queue closes the window, so a walk can end without a last choice in the queue. The
    // lines were recorded above, so this pass still counts.
    if (g_lists.choices.empty())
        return -1; // a closed window
    const choice c = g_lists.choices.front();
    g_lists.choices.pop_front();
    // The text goes back through the caller's buffer, which is parameter 2 for the Selector and 1
    // for the List selector.
    zt_str_copy(static_cast<char*>(zt_plugin_callbackgetvoidparameter(textslot)), c.text.c_str());
    return c.index;
}

int addselect(zt_tvekcontainer*, zt_tplugin*)
{
    g_lists.pending.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
    return 0;
}

int selecthook(zt_tvekcontainer*, zt_tplugin*)
{
    g_lists.flags = zt_plugin_callbackgetintparameter(5);
    return answer(2, g_lists.passes);
}

int listselecthook(zt_tvekcontainer*, zt_tplugin*) { return answer(1, g_lists.lists); }

std::string line(const std::string& name, const std::string& kind)
{
    std::string text = name + " ";
    // Pads to column 60; a longer name is not cut and keeps the one space added above.
    text.resize(std::max<size_t>(text.size(), 60), ' ');
    return text + kind;
}

// A disc of a.snd (1,500 bytes), b.snd (1,023 bytes), c.wav, notes.txt and maps/level.snd.
class FileSelectTest : public ZtGuiTest
{
protected:
    void SetUp() override
    {
        ZtGuiTest::SetUp();
        g_lists = listwindows{};
        disc.write("a.snd", std::string(1500, 'a'));
        disc.write("b.snd", std::string(1023, 'b'));
        disc.write("c.wav", "c");
        disc.write("notes.txt", "n");
        std::filesystem::create_directory(disc.path() + "/maps");
        disc.write("maps/level.snd", "l");
        // Each test starts at the top of the disc, and the entry numbers used below depend on it.
        zt_file_setrootdirectory();
        zt_file_getcurrentvolume(volume);
        hook("zt_winbox_addselectcb", addselect);
        hook("zt_winbox_selectcb", selecthook);
        hook("zt_winbox_listselectcb", listselecthook);
    }
    std::string select(const char* filter, std::initializer_list<choice> choices, int expected)
    {
        g_lists.choices.assign(choices);
        // Preset so that an expected empty name shows that the selector cleared it, not that it
        // left it alone.
        char name[512] = "stale";
        EXPECT_EQ(zt_winbox_fileselect("Load", filter, name, -1, -1), expected) << filter;
        EXPECT_TRUE(g_lists.choices.empty()) << "every choice was asked for";
        return name;
    }
    static std::string current()
    {
        char directory[512];
        zt_file_getcurrentdirectory(directory);
        return directory;
    }
    zt_testfolder disc;
    char volume[512] = "";
};

TEST_F(FileSelectTest, ListsTheCurrentDirectoryAndPicksAFile)
{
    // Entries count from 0: three navigation lines, a.snd at 3, b.snd at 4. c.wav is absent
    // because the first extension, snd, is the one in force. Sizes are whole units of 1,024 bytes,
    // rounded down: 1,500 gives 1 and 1,023 gives 0.
    EXPECT_EQ(select("snd,wav", {{4, ""}}, 1), "b.snd");
    ASSERT_EQ(g_lists.passes.size(), 1u);
    const std::vector<std::string> expected = {
        line(" < \\>", "Root"),
        line(" <..>", "Parent"),
        line(" [snd]", "Type"),
        line("a.snd", "1 Ko"),
        line("b.snd", "0 Ko"),
        line("|D> maps", "Directory"),
        line(std::string("|V> ") + volume, "Volume"),
    };
    EXPECT_EQ(g_lists.passes[0], expected);
    EXPECT_EQ(g_lists.flags, 1) << "sorted by text";
}

TEST_F(FileSelectTest, WalksDirectoriesAndExtensions)
{
    // Into maps, up to the top and up again (it stays there), wav chosen in the List selector,
    // the List selector closed (back to snd), into maps, to the root, and the Selector closed.
    EXPECT_EQ(
        select("snd,wav", {{5, ""}, {1, ""}, {1, ""}, {2, ""}, {1, "wav"}, {2, ""}, {-1, ""}, {5, ""}, {0, ""}}, 0),
        "");
    std::vector<std::string> firstfile;
    for (const auto& pass : g_lists.passes)
        firstfile.push_back(pass[3]);
    const std::string a = line("a.snd", "1 Ko"), level = line("level.snd", "0 Ko");
    EXPECT_EQ(firstfile, (std::vector<std::string>{a, level, a, a, line("c.wav", "0 Ko"), a, level, a}));
    ASSERT_EQ(g_lists.lists.size(), 2u);
    EXPECT_EQ(g_lists.lists[0], (std::vector<std::string>{"snd", "wav"}));
    EXPECT_EQ(current(), "/");
}

TEST_F(FileSelectTest, LeavesTheDirectoryWhereTheUserEnded)
{
    EXPECT_EQ(select("snd", {{5, ""}, {3, ""}}, 1), "level.snd");
    EXPECT_EQ(current(), "/maps");
}

TEST_F(FileSelectTest, TypedNamesTakeTheExtensionAndNoDirectory)
{
    struct typed
    {
        const char* filter;
        const char* text;
        const char* name;
    };
    // An index of -1 with text is a typed name. The directory is dropped at either kind of slash,
    // then an extension outside the filter gives way to the filter's first: maps/level1.txt with
    // wld,bse becomes level1.wld. demo.BSE stays, as case is ignored. The name .. leaves nothing,
    // so the result is 0.
    const typed cases[] = {
        {"bse,wld", "demo", "demo.bse"},
        {"bse,wld", "demo.BSE", "demo.BSE"},
        {"wld,bse", "maps/level1.txt", "level1.wld"},
        {"bse", "../../secret.bse", "secret.bse"},
        {"bse", "/etc/passwd.bse", "passwd.bse"},
        {"bse", "c:\\disc\\x.bse", "x.bse"},
        {"*", "../x", "x"},
        {"*", "..", ""},
        {"dsk,dat,*", "save", "save.dsk"},
        {"bse", "", ""},
    };
    for (const typed& c : cases)
        EXPECT_EQ(select(c.filter, {{-1, c.text}}, c.name[0] != 0 ? 1 : 0), c.name) << c.text;
    EXPECT_EQ(select("bse", {}, 0), "") << "closed";
}

TEST_F(FileSelectTest, NameBlocks)
{
    // The names follow one another, each with its own terminator, and the call returns their
    // number. The block belongs to the caller, who frees it before the pointer is used again.
    char* block = nullptr;
    EXPECT_EQ(zt_winbox_getfile("*", &block), 4);
    EXPECT_EQ(std::string(block, 26), std::string("a.snd\0b.snd\0c.wav\0notes.txt\0", 26));
    zt_mem_deallocdebug(block, "test", 0);
    EXPECT_EQ(zt_winbox_getfile("SND", &block), 2) << "extensions compared without case";
    zt_mem_deallocdebug(block, "test", 0);
    EXPECT_EQ(zt_winbox_getdir(&block), 1);
    EXPECT_STREQ(block, "maps");
    zt_mem_deallocdebug(block, "test", 0);
    EXPECT_EQ(zt_winbox_getvol(&block), 1);
    EXPECT_STREQ(block, volume);
    zt_mem_deallocdebug(block, "test", 0);
}

TEST_F(FileSelectTest, WithoutToolkitNothingIsTouched)
{
    zt_winbox_uninstall();
    // A non-null marker address: the calls must return -1 without writing to block.
    char* block = reinterpret_cast<char*>(this);
    EXPECT_EQ(zt_winbox_getfile("*", &block), -1);
    EXPECT_EQ(zt_winbox_getdir(&block), -1);
    EXPECT_EQ(zt_winbox_getvol(&block), -1);
    EXPECT_EQ(block, reinterpret_cast<char*>(this));
    char name[512] = "kept";
    EXPECT_EQ(zt_winbox_fileselect("Load", "snd", name, -1, -1), 0);
    EXPECT_STREQ(name, "kept");
    EXPECT_TRUE(g_lists.passes.empty());
}
} // namespace
