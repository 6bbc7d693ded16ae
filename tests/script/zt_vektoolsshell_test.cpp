/*
 * Drives the tools' command shell and its main entry with single commands and with scripted
 * console input, and checks status, printed lines and effects on the disc. Platform callbacks are
 * replaced through hook by the doubles below, which take lines from typed and record prompts and
 * started processes in globals. VekToolsShell resets these globals before each test, and its
 * command helper clears the output first, so that a result holds the lines of one command only.
 * Tests of the interactive mode must call console() and fill typed before they send the empty
 * command.
 */
#include "engine/script/zt_vektools.hpp"

#include <deque>
#include <string>
#include <vector>

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "tests/support/zt_vektoolsenv.hpp"

namespace {

// Console doubles: the lines typed on the console (the end of the input after the last), the
// prompts shown, and the processes started.
std::deque<std::string> typed;
// Counts every request for a line, including the one that finds the input at its end.
int prompts = 0;
// One started process; wait tells which of the two hooks was called.
struct Started
{
    std::string file;
    std::string arguments;
    bool wait;
};
std::vector<Started> started;
// What both process doubles answer, so that a test can make a start fail.
int processresult = 0;

int consolemode(zt_tvekcontainer*, zt_tplugin*) { return 1; }

// Parameter 0 is the prompt and parameter 1 the shell's own buffer, into which the line is
// written. The answer is -1 once no typed line is left.
int inputconsol(zt_tvekcontainer*, zt_tplugin*)
{
    EXPECT_STREQ(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)), "> ");
    prompts++;
    auto* line = static_cast<char*>(zt_plugin_callbackgetvoidparameter(1));
    // Emptied before the check for the end, so that the shell does not find the previous line
    // there.
    line[0] = 0;
    if (typed.empty())
        return -1;
    zt_str_copy(line, typed.front().c_str());
    typed.pop_front();
    return 0;
}

int startprocess(bool wait)
{
    // The texts are copied, because the pointers belong to the call and the tests look at them
    // after it.
    started.push_back({static_cast<const char*>(zt_plugin_callbackgetvoidparameter(0)),
                       static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)), wait});
    return processresult;
}

// The callbacks have a fixed signature, so the difference between starting and waiting lies in
// which function is hooked.
int execute(zt_tvekcontainer*, zt_tplugin*) { return startprocess(false); }
int run(zt_tvekcontainer*, zt_tplugin*) { return startprocess(true); }

class VekToolsShell : public ZtVekToolsTest
{
protected:
    void SetUp() override
    {
        ZtVekToolsTest::SetUp();
        // The doubles are plain functions and can reach only globals, which would otherwise carry
        // over from one test to the next.
        typed.clear();
        prompts = 0;
        started.clear();
        processresult = 0;
    }
    // Both hooks are needed for prompts: the first makes the shell take itself to have a console,
    // the second supplies the lines.
    void console()
    {
        hook("zt_driver_isconsolemodecb", consolemode);
        hook("zt_driver_inputconsolcb", inputconsol);
    }
    // Runs one command; the lines it printed.
    std::vector<std::string> command(const char* line, int status = 0)
    {
        output().clear();
        EXPECT_EQ(zt_vektools_command(line), status) << line;
        return output().console;
    }
};

TEST_F(VekToolsShell, InteractiveModeEndsAtExitInAnyCase)
{
    console();
    for (const char* exit : {"exit", "EXIT", "Exit"}) {
        // Two prompts are used, for "echo one" and for the exit word; the third line must stay in
        // the queue, which shows that nothing is read after exit.
        typed = {"echo one", exit, "echo two"};
        prompts = 0;
        EXPECT_EQ(command(""), std::vector<std::string>{"one"});
        EXPECT_EQ(prompts, 2);
        EXPECT_EQ(typed.size(), 1u);
    }
}

TEST_F(VekToolsShell, InteractiveModeEndsAtTheEndOfTheInput)
{
    console();
    // The empty line prints nothing and does not end the shell. Three lines and the request that
    // meets the end of the input make four prompts.
    typed = {"echo one", "", "echo two"};
    EXPECT_EQ(command(""), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(prompts, 4);
}

// Not reset by SetUp, so the test that reads it sets it to 0 itself.
int consolwindows = 0;
// Returns at once, as a window would that was closed immediately.
int consolwindow(zt_tvekcontainer*, zt_tplugin*)
{
    consolwindows++;
    return 0;
}

// Without a console the console window opens once and the shell ends when it closes.
TEST_F(VekToolsShell, WithoutConsoleTheShellEndsAtOnce)
{
    consolwindows = 0;
    // Hooked without console mode: the prompt count of 0 below shows that the waiting line is
    // never asked for.
    hook("zt_driver_inputconsolcb", inputconsol);
    hook("zt_winbox_consolcb", consolwindow);
    typed = {"echo one"};
    EXPECT_TRUE(command("").empty());
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(consolwindows, 1);
}

TEST_F(VekToolsShell, OneCommandRunsOnce)
{
    console();
    // A line is waiting, but a command given directly must not go on to the interactive mode, so
    // no prompt may follow.
    typed = {"echo again"};
    // A comma separates arguments unless it stands in quotes, and echo prints only the first.
    EXPECT_EQ(command("echo \"Hello, world\",ignored"), std::vector<std::string>{"Hello, world"});
    EXPECT_EQ(command("ECHO x"), std::vector<std::string>{"x"});
    EXPECT_EQ(prompts, 0);
    const std::vector<std::string> help = command("help");
    // Stops the test on a wrong count, since the lines below are reached by index up to 22.
    ASSERT_EQ(help.size(), 23u);
    EXPECT_EQ(help[2], "Usage 1: compil -> Enter interactive mode.");
    EXPECT_EQ(help[19], "exec \"filename\",\"arguments\" -> Execute an executable process without waiting it.");
    EXPECT_EQ(help[22], "other -> Execute an Quindral Zt Vek command.");
    EXPECT_EQ(command("uname"),
              (std::vector<std::string>{"Quindral Zt v1.9 (v1.9.01.2009.10.17)", "Machine name: ppc_wii_revolution",
                                        "Hardware id: ", "Date: 0x00000000", "Time: 0x00000000"}));
    EXPECT_EQ(command("exit"), std::vector<std::string>{});
}

TEST_F(VekToolsShell, FileAndDirectoryCommands)
{
    command("mkdir sub");
    command("cd \"sub\"");
    EXPECT_EQ(command("pwd"), std::vector<std::string>{"dvd:/sub"});
    // The disc object names files from the root, while the commands after "cd" work from sub. The
    // old text is there to show that mk empties a file that exists.
    disc.write("sub/new file.txt", "old text");
    command("mk \"new file.txt\"");
    EXPECT_EQ(disc.read("sub/new file.txt"), "");
    command("rm \"new file.txt\"");
    EXPECT_EQ(zt_file_getsize("new file.txt"), 0);
    // What cannot be made or removed fails the command: a file in a missing folder, a folder, a
    // file that is not there.
    command("mk \"missing/new.txt\"", -1);
    command("mkdir folder");
    command("rm folder", -1);
    // The first rm took the file away, so the same command now fails.
    command("rm \"new file.txt\"", -1);
    command("mk folder", -1);
    command("rmdir folder");
    // The name "sub" is looked up from the current folder, so the shell has to go back to the root
    // before it can remove it.
    command("cd /");
    command("rmdir sub");
    // A failed cd prints nothing and leaves the current folder as it was, as pwd then shows.
    EXPECT_EQ(command("cd sub", -1), std::vector<std::string>{});
    EXPECT_EQ(command("pwd"), std::vector<std::string>{"dvd:/"});
}

std::vector<std::string> places;
void collectplace(const zt_tvekplace& place)
{
    // The file pointer is null when the command got no name; "-" then stands for it, as in the
    // table of cases.
    places.push_back(std::string(place.file != nullptr ? place.file : "-") + ": " + place.what);
}

// rm, mkdir and rmdir that change nothing say why as "open" does: with the name and the
// platform's reason for that very command, in red on the console and to a host that names places.
TEST_F(VekToolsShell, FileAndDirectoryCommandsThatFailSayWhy)
{
    disc.write("file.txt", "x");
    command("mkdir full");
    disc.write("full/inside.txt", "y");
    const struct
    {
        const char* line;
        const char* name; // "-" for none
        const char* what;
    } cases[] = {
        {"rm missing.txt", "missing.txt", "not removed: No such file or directory"},
        {"rm full", "full", "not removed: Is a directory"},
        {"mkdir file.txt", "file.txt", "not made: File exists"},
        {"mkdir missing/sub", "missing/sub", "not made: No such file or directory"},
        {"mkdir ../out", "../out", "not made: the name leaves the disc folder (an absolute name or a \"..\" part)"},
        {"rmdir full", "full", "not removed: Directory not empty"},
        {"rmdir file.txt", "file.txt", "not removed: Not a directory"},
        {"rmdir missing", "missing", "not removed: No such file or directory"},
        {"rmdir ../out", "../out", "not removed: the name leaves the disc folder (an absolute name or a \"..\" part)"},
        {"rm", "-", "rm: no file named"},
        {"mkdir", "-", "mkdir: no folder named"},
        {"rmdir", "-", "rmdir: no folder named"},
    };
    // The callback is global and outlives the test, so it is set back to null after the loop.
    zt_vek_setplacecallback(collectplace);
    for (const auto& c : cases) {
        places.clear();
        const std::string name = c.name;
        // "rm full" prints "Error: full not removed: Is a directory", and the callback gets the
        // name and the reason apart. A command without a name prints "Error: rm: no file named".
        const std::string said = "Error: " + (name == "-" ? "" : name + " ") + c.what;
        EXPECT_EQ(command(c.line, -1), std::vector<std::string>{said}) << c.line;
        EXPECT_EQ(places, std::vector<std::string>{name + ": " + c.what}) << c.line;
    }
    zt_vek_setplacecallback(nullptr);
    // None of the failed commands may have touched the two files.
    EXPECT_EQ(disc.read("file.txt"), "x");
    EXPECT_EQ(disc.read("full/inside.txt"), "y");
}

TEST_F(VekToolsShell, ListPadsNamesToTheSizeColumn)
{
    const std::string longname = std::string(61, 'n') + ".txt";
    disc.write("a.txt", "abc");
    disc.write(longname, "12345");
    command("mkdir folder");
    // Sizes start at column 59: 3 + 56 for "dvd", 6 + 53 for "folder", 5 + 54 for "a.txt". The
    // long name has 65 characters and passes the column, so a single space parts it from its size.
    // The volume comes first, then folders, then files.
    EXPECT_EQ(command("ls"), (std::vector<std::string>{
                                 "dvd" + std::string(56, ' ') + "<vol>",
                                 "folder" + std::string(53, ' ') + "<dir>",
                                 "a.txt" + std::string(54, ' ') + "3",
                                 longname + " 5",
                             }));
}

TEST_F(VekToolsShell, ProcessesStartThroughThePlatform)
{
    hook("zt_driver_executecb", execute);
    hook("zt_driver_runcb", run);
    // Inside a quoted argument two quotes stand for one, so the process gets -v "a b".
    command("exec \"tool\",\"-v \"\"a b\"\"\"");
    command("run tool2");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].file, "tool");
    EXPECT_EQ(started[0].arguments, "-v \"a b\"");
    EXPECT_FALSE(started[0].wait);
    EXPECT_EQ(started[1].file, "tool2");
    EXPECT_EQ(started[1].arguments, "");
    EXPECT_TRUE(started[1].wait);
    // A start that the platform refuses becomes the status of the command.
    processresult = -1;
    command("run missing", -1);
}

TEST_F(VekToolsShell, OpenRunsAScriptByItsKind)
{
    hook("zt_winbox_consolcb", consolwindow); // the console shown after the errors
    writeexecutable("prog.vex", "prog", "callcfunction const::zt_vektools_print,string::ran");
    disc.write("bad.vex", "not a script");
    EXPECT_EQ(command("open prog.vex"),
              (std::vector<std::string>{"prog.vex", "Executing...", "ran", "Operations done."}));
    EXPECT_EQ(command("open bad.vex", -1), (std::vector<std::string>{"bad.vex", "Errors found!"}));
    // Neither the script that ran nor the one that failed to load may leave a class behind.
    EXPECT_EQ(zt_vek_getnbclass(), 0);
}

// A script name on the command line is run and gives 1, a shell command gives 0. For the command,
// its first word is printed ahead of its own output, so "echo hello" gives two lines after the
// banner where the plain command gives one.
TEST_F(VekToolsShell, MainPrintsTheBannerAndTakesTheCommandLine)
{
    writeexecutable("prog.vex", "prog", "callcfunction const::zt_vektools_print,string::ran");
    const struct
    {
        const char* line;
        int result;
        std::vector<std::string> after; // the lines after the banner
    } cases[] = {
        {"prog.vex", 1, {"prog.vex", "Executing...", "ran", "Operations done."}},
        {"echo hello", 0, {"echo", "hello"}},
    };
    for (const auto& c : cases) {
        zt_sys_setcommandline(c.line);
        output().clear();
        EXPECT_EQ(zt_vektools_main(), c.result);
        const std::vector<std::string>& lines = output().console;
        // The banner takes five lines; the count is asserted before the lines are indexed.
        ASSERT_EQ(lines.size(), 5 + c.after.size());
        EXPECT_EQ(lines[0], "");
        EXPECT_EQ(lines[1], "Quindral Zt compiler");
        EXPECT_EQ(lines[2], "By the Quindral Zt developers");
        // Only the start of this line is compared; what follows the last dash is left open.
        EXPECT_EQ(lines[3].rfind("Quindral Zt v1.9 (v1.9.01.2009.10.17) - ppc_wii_revolution - ", 0), 0u);
        EXPECT_EQ(lines[4], "");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()), c.after);
    }
}

} // namespace
