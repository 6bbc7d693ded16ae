#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "engine/files/zt_filevirtualbuilder.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "tests/support/zt_testenv.hpp"
#include "tests/support/zt_vekbuilder.hpp"

#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
// Answers of the toolkit's dialogs, taken in order by their hooks, and what they were shown.
std::deque<std::string> g_files;
std::deque<int> g_choices;
std::vector<std::string> g_shown;
zt_tfield* g_edited;

int fileselect(zt_tvekcontainer*, zt_tplugin*)
{
    g_shown.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)));
    auto* name = static_cast<char*>(zt_plugin_callbackgetvoidparameter(2));
    name[0] = 0;
    if (!g_files.empty()) {
        std::strcpy(name, g_files.front().c_str());
        g_files.pop_front();
    }
    return 0;
}

int addselect(zt_tvekcontainer*, zt_tplugin*)
{
    g_shown.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
    return 0;
}

int choose(zt_tvekcontainer*, zt_tplugin*)
{
    g_shown.push_back("?");
    if (g_choices.empty())
        return -1;
    int choice = g_choices.front();
    g_choices.pop_front();
    return choice;
}

void* editfield(zt_tvekcontainer*, zt_tplugin*) { return g_edited; }

int showconsol(zt_tvekcontainer*, zt_tplugin*)
{
    g_shown.push_back("console");
    return 0;
}

class QuindralShellTest : public ZtVekClassTest
{
protected:
    void SetUp() override
    {
        ZtVekClassTest::SetUp();
        zt_plugin_install();
        zt_filevirtual_install();
        zt_vektools_setflag(0);
        g_files.clear();
        g_choices.clear();
        g_shown.clear();
        g_edited = nullptr;
        zt_plugin_callbackinsert("zt_winbox_fileselectcb", fileselect);
        zt_plugin_callbackinsert("zt_winbox_addselectcb", addselect);
        zt_plugin_callbackinsert("zt_winbox_selectcb", choose);
        zt_plugin_callbackinsert("zt_winbox_listselectcb", choose);
        zt_plugin_callbackinsert("zt_winbox_fieldcb", editfield);
        zt_plugin_callbackinsert("zt_winbox_consolcb", showconsol);
    }
    void TearDown() override
    {
        while (zt_quindral_getnbplugin() > 0)
            zt_quindral_deleteplugin(0);
        zt_filevirtual_uninstall();
        zt_plugin_uninstall();
        zt_plugin_install();
        ZtVekClassTest::TearDown();
    }

    // Plug-ins of the names given, with the labels given ("install" answers 5, "main" doubles
    // its int input, answers 1.5 as its float and keeps its pointer, "other" answers 9). Every class is
    // written before the first one is finished, as a compile leaves its tables to the next.
    static std::vector<zt_tvek*> programs(const std::vector<std::pair<const char*, std::vector<std::string>>>& list)
    {
        std::vector<std::unique_ptr<zt_vekbuilder>> builders;
        for (const auto& [name, labels] : list) {
            auto& b = *builders.emplace_back(std::make_unique<zt_vekbuilder>());
            for (const std::string& label : labels) {
                b.label(label.c_str());
                if (label == "getname")
                    b.add((std::string("return string::") + name).c_str());
                else if (label == "install")
                    b.add("return 5");
                else if (label == "main")
                    b.add("mul $d0,2").add("mov $f0,1.5").add("ret");
                else
                    b.add("return 9");
            }
        }
        std::vector<zt_tvek*> result;
        for (size_t i = 0; i < list.size(); i++)
            result.push_back(finish(*builders[i], list[i].first));
        return result;
    }
    // Each of the names as a plug-in with every label.
    static void insert(std::vector<const char*> names)
    {
        std::vector<std::pair<const char*, std::vector<std::string>>> list;
        for (const char* name : names)
            list.push_back({name, kFull});
        for (zt_tvek* program : programs(list))
            zt_quindral_insertplugin(program);
    }
    static const inline std::vector<std::string> kFull{"install", "uninstall", "getname", "main", "other"};
};

TEST_F(QuindralShellTest, PluginsNeedTheirFourLabels)
{
    auto p = programs({{"nomain", {"install", "uninstall", "getname"}}, {"Alpha", kFull}, {"Beta", kFull}});
    EXPECT_EQ(zt_quindral_insertplugin(nullptr), 0);
    EXPECT_EQ(zt_quindral_insertplugin(p[0]), 0);
    EXPECT_EQ(zt_quindral_getnbplugin(), 0);
    EXPECT_EQ(ptr_tquindral.plugins, nullptr);

    // The insertion runs "install" and answers how the run ended.
    EXPECT_EQ(zt_quindral_insertplugin(p[1]), 0);
    EXPECT_EQ(zt_vek_getvariabledresult(), 5);
    zt_quindral_insertplugin(p[2]);
    EXPECT_EQ(zt_quindral_getnbplugin(), 2);
    EXPECT_EQ(zt_quindral_getnamedplugin("BETA"), p[2]);
    EXPECT_EQ(zt_quindral_getnamedplugin("gamma"), nullptr);
    EXPECT_EQ(zt_quindral_getindexedplugin(1), p[2]);

    zt_quindral_deleteplugin(1);
    zt_quindral_deleteplugin(0);
    EXPECT_EQ(zt_quindral_getnbplugin(), 0);
    EXPECT_EQ(ptr_tquindral.plugins, nullptr);
}

TEST_F(QuindralShellTest, LaunchRunsTheChosenPluginsLabel)
{
    insert({"Alpha", "Beta"});
    int marker = 0;
    struct launchcase
    {
        const char* label;
        int choice;
        int result;
        int d;
    };
    // A null or empty label runs "main"; an absent label or a cancelled choice runs nothing.
    const launchcase cases[] = {
        {nullptr, 1, 1, 42}, {"", 0, 1, 42}, {"other", 0, 1, 9}, {"absent", 0, 0, 21}, {nullptr, -1, 0, 21},
    };
    for (const launchcase& c : cases) {
        g_shown.clear();
        g_choices = {c.choice};
        int d = 21;
        float f = 0.0f;
        void* a = &marker;
        EXPECT_EQ(zt_quindral_pluginlaunch(c.label, &d, &f, &a), c.result) << c.label;
        EXPECT_EQ(d, c.d) << (c.label ? c.label : "null");
        EXPECT_EQ(g_shown, (std::vector<std::string>{"Alpha", "Beta", "?"}));
        if (c.d == 42) {
            EXPECT_EQ(f, 1.5f);
            EXPECT_EQ(a, &marker);
        }
    }
    // Null out-pointers take 0 as inputs and receive nothing.
    g_choices = {0};
    EXPECT_EQ(zt_quindral_pluginlaunch("main", nullptr, nullptr, nullptr), 1);
}

TEST_F(QuindralShellTest, CloseListsAndDeletesUntilCancelled)
{
    insert({"Alpha", "Beta", "Gamma"});
    g_choices = {1, 0};
    zt_quindral_pluginclose();
    EXPECT_EQ(g_shown, (std::vector<std::string>{"Alpha", "Beta", "Gamma", "?", "Alpha", "Gamma", "?", "Gamma", "?"}));
    EXPECT_EQ(zt_quindral_getnbplugin(), 1);
    EXPECT_STREQ(zt_quindral_getindexedplugin(0)->name, "Gamma");
}

TEST_F(QuindralShellTest, PackedFileUnpacksInPlaceOfTheOldOne)
{
    zt_testfolder disc;
    disc.write("data.bin", std::string(3000, 'x') + "tail");
    g_files = {"data.bin", "data.pak"};
    g_choices = {3};
    EXPECT_EQ(zt_quindral_packfile(), 0);
    EXPECT_EQ(g_shown,
              (std::vector<std::string>{"Select file to pack", "Select target pack", "Crunch level 0", "Crunch level 1",
                                        "Crunch level 2", "Crunch level 3", "Crunch level 4", "Crunch level 5", "?"}));
    ASSERT_GT(zt_file_getsize("data.pak"), 0);

    disc.write("data.bin", "an older file");
    g_files = {"data.pak"};
    EXPECT_EQ(zt_quindral_unpackfile(), 0);
    EXPECT_EQ(disc.read("data.bin"), std::string(3000, 'x') + "tail");
    EXPECT_EQ(zt_file_getsize("data.bin.tmp"), 0);

    // A file that is no package writes nothing; nor does a cancelled choice.
    disc.write("data.bin", "kept");
    g_files = {"data.bin"};
    EXPECT_EQ(zt_quindral_unpackfile(), -1);
    EXPECT_EQ(zt_quindral_unpackfile(), -1);
    g_files = {"data.bin", "other.pak"};
    EXPECT_EQ(zt_quindral_packfile(), -1);
    EXPECT_EQ(disc.read("data.bin"), "kept");
    EXPECT_EQ(zt_file_getsize("other.pak"), 0);

    // Where the file cannot be written (a folder in its place) both answer -1 and it stays.
    std::filesystem::remove(disc.path() + "/data.bin");
    std::filesystem::create_directory(disc.path() + "/data.bin");
    g_files = {"data.pak"};
    EXPECT_EQ(zt_quindral_unpackfile(), -1);
    EXPECT_TRUE(std::filesystem::is_directory(disc.path() + "/data.bin"));
    disc.write("source.bin", "to pack");
    g_files = {"source.bin", "data.bin"};
    g_choices = {0};
    EXPECT_EQ(zt_quindral_packfile(), -1);
    EXPECT_TRUE(output().printed("zt_filereplace() error: cannot write data.bin: "));
}

TEST_F(QuindralShellTest, ArchivesAreExtractedAndAttached)
{
    zt_testfolder disc;
    disc.write("a.txt", "alpha");
    // A bare archive is a ".dat"; attached to a file it makes one with an appended archive.
    zt_filevirtual_createopen("set.dat");
    zt_filevirtual_createaddfile("a.txt", "a.txt");
    zt_filevirtual_createclose();
    const int archive = zt_file_getsize("set.dat");
    disc.write("a.txt", "changed");
    g_files = {"set.dat"};
    EXPECT_EQ(zt_quindral_extractfilevirtual(), 0);
    EXPECT_EQ(disc.read("a.txt"), "alpha");

    disc.write("target.bin", "0123456789");
    g_files = {"set.dat", "target.bin"};
    EXPECT_EQ(zt_quindral_attachfilevirtual(), 0);
    EXPECT_EQ(zt_file_getsize("target.bin"), 10 + archive + 4);
    disc.write("a.txt", "changed");
    g_files = {"target.bin"};
    zt_quindral_extractfilevirtual();
    EXPECT_EQ(disc.read("a.txt"), "alpha");
    // Only the archive chosen: nothing attached.
    g_files = {"set.dat"};
    EXPECT_EQ(zt_quindral_attachfilevirtual(), -1);
    EXPECT_EQ(zt_file_getsize("target.bin"), 10 + archive + 4);
    // A member that cannot be written out (a folder in its place): the extraction answers -1.
    std::filesystem::remove(disc.path() + "/a.txt");
    std::filesystem::create_directory(disc.path() + "/a.txt");
    g_files = {"set.dat"};
    EXPECT_EQ(zt_quindral_extractfilevirtual(), -1);
    EXPECT_TRUE(std::filesystem::is_directory(disc.path() + "/a.txt"));
}

TEST_F(QuindralShellTest, OptionsEditedInTheFieldEditorTakeEffect)
{
    zt_sys_setfield(zt_field_new());
    zt_quindral_updateoption();
    g_edited = zt_field_new();
    zt_field_insertkey(g_edited, "quindral_debug", "2", "list(0,1,2)");
    zt_quindral_option();
    EXPECT_EQ(zt_sys_getfield(), g_edited);
    EXPECT_EQ(zt_field_getnbkey(g_edited), 57);
    EXPECT_EQ(zt_sys_getdebugmode(), 2);
    zt_field_free(g_edited);
    zt_sys_setfield(nullptr);
}

// Scripts of the disc: "twice" doubles its int input and answers 1.5 as its float, "main" prints
// "job ran"; "faulty" does not compile.
const char kJob[] = "class job\nconststring ran,\"job ran\"\n"
                    "label twice\n  mul $d0,2\n  mov $f0,1.5\n  ret\nlabel main\n  zt_driver_printconsol(ran)\n";
const char kPlug[] = "class plug\nlabel install\n  return 5\nlabel uninstall\n  return 0\nlabel getname\n"
                     "  return 0\nlabel main\n  return 0\n";
const char kFaulty[] = "class faulty\nlabel main\n  nosuchstatement 0\n";

TEST_F(QuindralShellTest, ScriptsAreChosenLoadedAndRun)
{
    zt_testfolder disc;
    disc.write("job.vek", kJob);
    disc.write("plug.vek", kPlug);
    disc.write("faulty.vek", kFaulty);
    disc.write("empty.vek", "");
    struct runcase
    {
        const char* file;
        const char* label;
        int d;
        const char* line;
    };
    // A label the script lacks runs nothing; there is no default label.
    const runcase cases[] = {
        {"job.vek", "twice", 42, "Operations done."}, {"job.vek", "absent", 21, "Operations done."},
        {"job.vek", nullptr, 21, "Operations done."}, {"faulty.vek", "twice", 21, "Errors found!"},
        {"empty.vek", "twice", 21, nullptr},          {"", "twice", 21, nullptr},
    };
    for (const runcase& c : cases) {
        output().clear();
        g_shown.clear();
        g_files = {c.file};
        int d = 21;
        float f = 0.0f;
        zt_quindral_runvek(c.label, &d, &f, nullptr);
        EXPECT_EQ(d, c.d) << c.file;
        EXPECT_EQ(g_shown.back(), c.line != nullptr ? "console" : "Load Vek") << c.file;
        if (c.line != nullptr) {
            EXPECT_TRUE(output().printed(c.line)) << c.file;
        }
    }

    // A plug-in loaded from its source runs its "install"; a faulty source shows the console.
    g_files = {"plug.vek"};
    zt_quindral_pluginload();
    EXPECT_EQ(zt_quindral_getnbplugin(), 1);
    EXPECT_EQ(zt_vek_getvariabledresult(), 5);
    g_shown.clear();
    g_files = {"faulty.vek"};
    EXPECT_EQ(zt_quindral_loadvek(), nullptr);
    EXPECT_EQ(g_shown, (std::vector<std::string>{"Load Vek", "console"}));
    g_files = {"empty.vek"};
    EXPECT_EQ(zt_quindral_loadvek(), nullptr);
}

// A script named on the command line runs its "main" from its own folder; one that does not
// load shows the errors. Either way the command is served.
TEST_F(QuindralShellTest, CommandRunsScripts)
{
    zt_testfolder disc;
    std::filesystem::create_directories(disc.path() + "/jobs");
    disc.write("jobs/job.vek", kJob);
    disc.write("jobs/faulty.VEK", kFaulty);
    EXPECT_EQ(zt_quindral_command("jobs/job.vek"), 1);
    EXPECT_TRUE(output().printed("Executing..."));
    EXPECT_TRUE(output().printed("Operations done."));
    EXPECT_TRUE(output().printed("job ran"));
    char directory[512];
    zt_file_getcurrentdirectory(directory);
    EXPECT_STREQ(directory, "/jobs");
    zt_file_setcurrentdirectory("/");
    g_shown.clear();
    EXPECT_EQ(zt_quindral_command("jobs/faulty.VEK"), -1);
    EXPECT_TRUE(output().printed("Errors found!"));
    EXPECT_EQ(g_shown, std::vector<std::string>{"console"});
    EXPECT_EQ(zt_quindral_command("jobs/missing.vek"), 0);
    zt_file_setcurrentdirectory("/");
}

std::vector<std::string> g_places;
void collectplace(const zt_tvekplace& place)
{
    g_places.push_back(std::string(place.file != nullptr ? place.file : "-") + ": " + place.what);
}

// The command shell's "open" succeeds for a file that opened and ended well and fails for one
// that failed; when it opened nothing, it fails too and says why, with the file's name, in red on
// the console and to a host that names places (compil's error output).
TEST_F(QuindralShellTest, OpenFailsAndSaysWhyWhenNothingOpened)
{
    zt_testfolder disc;
    disc.write("job.vek", kJob);
    disc.write("faulty.vek", kFaulty);
    disc.write("notes.zzz", "a note");
    disc.write("plain", "a note");
    disc.write("empty.txt", "");
    disc.write("short.tga", "junk");
    struct opencase
    {
        const char* file;
        int result;
        const char* why; // after "not opened: "; null when nothing is said
    };
    const opencase cases[] = {
        {"job.vek", 0, nullptr},
        {"faulty.vek", -1, nullptr}, // its errors said by the compiler
        {"missing.txt", -1, "no such file, or an empty one"},
        {"empty.txt", -1, "no such file, or an empty one"},
        {"notes.zzz", -1, "the shell opens no file of the kind \"zzz\""},
        {"plain", -1, "the shell opens no file without an extension"},
        {"short.tga", -1, "it does not load: a TGA file cut short: it holds less than the 18 bytes of a TGA header"},
    };
    zt_vek_setplacecallback(collectplace);
    for (const opencase& c : cases) {
        SCOPED_TRACE(c.file);
        zt_file_setcurrentdirectory("/");
        g_places.clear();
        zt_testcapture().clear();
        EXPECT_EQ(zt_vektools_command((std::string("open ") + c.file).c_str()), c.result);
        const std::string place = std::string(c.file) + ": not opened: ";
        if (c.why == nullptr) {
            for (const std::string& said : g_places)
                EXPECT_EQ(said.find(place), std::string::npos) << said;
            continue;
        }
        EXPECT_EQ(g_places, std::vector<std::string>{place + c.why});
        EXPECT_TRUE(output().printed(std::string("Error: ") + c.file + " not opened: " + c.why));
    }
    g_places.clear();
    EXPECT_EQ(zt_vektools_command("open"), -1);
    EXPECT_EQ(g_places, std::vector<std::string>{"-: open: no file named"});
    zt_vek_setplacecallback(nullptr);
    zt_file_setcurrentdirectory("/");
}
} // namespace
