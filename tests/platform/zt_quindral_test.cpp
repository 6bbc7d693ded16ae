#include "engine/platform/zt_quindral.hpp"

#include <string>
#include <vector>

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

TEST_F(QuindralCommand, OnlyScriptFilesAreTaken)
{
    disc.write("notes.txt", "text");
    EXPECT_EQ(command("", 0), std::vector<std::string>{});
    EXPECT_EQ(command("none.vek", 0), std::vector<std::string>{"none.vek"});
    EXPECT_EQ(command("notes.txt", 0), std::vector<std::string>{"notes.txt"});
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
