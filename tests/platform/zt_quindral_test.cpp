#include "engine/shell/zt_quindral.hpp"

#include <string>
#include <vector>

#include "engine/files/zt_texteditor.hpp"
#include "engine/script/zt_vektools.hpp"
#include "tests/support/zt_vektoolsenv.hpp"

namespace {

int consolemode(zt_tvekcontainer*, zt_tplugin*) { return 1; }
int consolwindow(zt_tvekcontainer*, zt_tplugin*) { return 0; }

class QuindralCommand : public ZtVekToolsTest
{
protected:
    // The host stands in for the console window that errors show.
    void SetUp() override
    {
        ZtVekToolsTest::SetUp();
        hook("zt_winbox_consolcb", consolwindow);
    }
    // Runs the command; the lines it printed.
    std::vector<std::string> command(const char* line, int result)
    {
        output().clear();
        EXPECT_EQ(zt_quindral_command(line), result) << line;
        return output().console;
    }
    std::string current()
    {
        char directory[512];
        zt_file_getcurrentdirectory(directory);
        return directory;
    }
};

std::vector<std::string> g_edited;
int editorhook(zt_tvekcontainer*, zt_tplugin*)
{
    auto* document = static_cast<zt_ttexteditor*>(zt_plugin_callbackgetvoidparameter(1));
    char* line = nullptr;
    zt_winbox_texteditorgetline(document, &line, nullptr, nullptr, 1);
    g_edited = {static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)), line != nullptr ? line : "?"};
    return 0;
}

TEST_F(QuindralCommand, OnlyScriptAndTextFilesAreTaken)
{
    disc.write("notes.dat", "data");
    EXPECT_EQ(command("", 0), std::vector<std::string>{});
    EXPECT_EQ(command("none.vek", 0), std::vector<std::string>{"none.vek"});
    EXPECT_EQ(command("notes.dat", 0), std::vector<std::string>{"notes.dat"});
}

// A text file opens in the text editor titled "Text file".
TEST_F(QuindralCommand, TextFilesOpenInTheTextEditor)
{
    hook("zt_winbox_texteditorcb", editorhook);
    for (const char* name : {"notes.txt", "page.HTM", "main.cpp", "tool.py"}) {
        g_edited.clear();
        disc.write(name, "first\nsecond\n");
        EXPECT_EQ(command(name, 1), std::vector<std::string>{name});
        EXPECT_EQ(g_edited, (std::vector<std::string>{"Text file", "second"})) << name;
    }
}

TEST_F(QuindralCommand, ScriptRunsItsMainLabel)
{
    writeexecutable("PROG.VEX", "prog", "callcfunction const::zt_vektools_print,string::ran");
    EXPECT_EQ(command("\"PROG.VEX\",more", 1),
              (std::vector<std::string>{"PROG.VEX", "Executing...", "ran", "Operations done."}));
    EXPECT_EQ(zt_vek_getnbclass(), 0);
    // Errors the toolchain counted are reported after the run.
    ptr_tvektools.nberror = 2;
    EXPECT_EQ(command("PROG.VEX", 1), (std::vector<std::string>{"PROG.VEX", "Executing...", "ran", "Errors found:2"}));
}

TEST_F(QuindralCommand, AScriptThatDoesNotLoadFails)
{
    disc.write("broken.vex", "no script");
    EXPECT_EQ(command("broken.vex", -1), (std::vector<std::string>{"broken.vex", "Errors found!"}));
    // The host learns which script failed, until the next command.
    EXPECT_STREQ(zt_quindral_getloadfailure(), "broken.vex");
    command("none.vek", 0);
    EXPECT_EQ(zt_quindral_getloadfailure(), nullptr);
}

// Outside console mode the script's folder becomes the current one; in console mode the script
// is loaded by the name given.
TEST_F(QuindralCommand, ScriptFolderBecomesCurrentOutsideConsoleMode)
{
    zt_file_createdirectory("sub");
    writeexecutable("sub/prog.vex", "prog", "nop");
    hook("zt_driver_isconsolemodecb", consolemode);
    command("sub/prog.vex", 1);
    EXPECT_EQ(current(), "/");
    zt_plugin_callbackfree();
    command("sub/prog.vex", 1);
    EXPECT_EQ(current(), "/sub");
    zt_file_setcurrentdirectory("/");
}

} // namespace
