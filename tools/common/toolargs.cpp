#include "tools/common/toolargs.hpp"

#include "engine/core/zt_console.hpp"
#include "engine/platform/wii/host/host_fileid.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_tempfile.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// The tool being run, whose name starts the messages.
const ttool* g_tool = nullptr;

// A file or folder the run has read or will read: as the tool named it, and its absolute path,
// which still names it once a tool has changed its current folder.
struct tinput
{
    std::string named;
    std::string path;
};
std::vector<tinput> g_inputs;

void takeinput(const std::string& input)
{
    std::error_code error;
    const fs::path path = fs::absolute(input, error);
    g_inputs.push_back({input, error ? input : path.string()});
}

std::string onefile(const std::string& output, const std::string& input)
{
    return "the output \"" + output + "\" and the input \"" + input + "\" are one file: an output may not be an input";
}

std::string infolder(const std::string& output, const std::string& input)
{
    return "the output \"" + output + "\" is the input folder \"" + input +
           "\" or lies in it: an output may not be an input";
}

// Refuses (status 1) a file to be written that is an input of the run or lies in an input folder.
void notanyinput(const fs::path& output)
{
    std::error_code error;
    for (const tinput& input : g_inputs)
        if (host_fileid_within(output.string(), input.path))
            tools_fail(fs::is_directory(input.path, error) ? infolder(output.string(), input.named)
                                                           : onefile(output.string(), input.named),
                       TOOLS_FILESTATUS);
}

// What a path names that is no regular file, for a message.
std::string kind(const fs::file_status& status)
{
    switch (status.type()) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a fifo";
    case fs::file_type::character:
    case fs::file_type::block: return "a device";
    case fs::file_type::socket: return "a socket";
    default: return "of an unknown kind";
    }
}

// The mode of from given to to, when both are there, neither is a symbolic link and both are
// folders or both are not.
void keepmode(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    const fs::file_status old = fs::symlink_status(from, error);
    const fs::file_status made = fs::symlink_status(to, error);
    if (fs::exists(old) && !fs::is_symlink(old) && !fs::is_symlink(made) &&
        fs::is_directory(old) == fs::is_directory(made))
        fs::permissions(to, old.permissions(), error);
}

// The old folder's mode given to the one that replaces it, and each of its files' and folders'
// modes to the one of the same place in that one, which the run wrote for the user as the old
// ones were.
void keepmodes(const fs::path& from, const fs::path& to)
{
    keepmode(from, to);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(to, error))
        keepmode(from / fs::relative(entry.path(), to, error), entry.path());
}

// A dash before a digit or a point starts a negative number, which is an argument.
bool isoption(const std::string& argument)
{
    return argument.size() > 1 && argument[0] == '-' && !std::isdigit(static_cast<unsigned char>(argument[1])) &&
           argument[1] != '.';
}

bool known(const ttool& tool, const std::string& option)
{
    std::istringstream names(tool.options);
    for (std::string name; names >> name;)
        if (name == option)
            return true;
    return false;
}

void help(const ttool& tool) { std::printf("%s\n\n%s\n", tool.usage, tool.about); }

// The arguments, once "--help", an unknown option or a wrong count has ended the tool.
std::vector<std::string> arguments(const ttool& tool, int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args)
        if (a == "--help") {
            help(tool);
            std::exit(0);
        }
    for (size_t i = 0; i < args.size(); i++)
        if (args[i].empty())
            tools_fail("argument " + std::to_string(i + 1) + " is empty: it names no file, folder or value\n" +
                           tool.usage,
                       TOOLS_USAGESTATUS);
    for (const std::string& a : args)
        if (isoption(a) && !known(tool, a))
            tools_fail("unknown option \"" + a + "\"\n" + tool.usage, TOOLS_USAGESTATUS);
    const int count = static_cast<int>(args.size());
    if (count < tool.fewest || (tool.most >= 0 && count > tool.most))
        tools_usage();
    return args;
}
} // namespace

int tools_main(const ttool& tool, int argc, char** argv, int (*body)(const std::vector<std::string>& args))
{
    g_tool = &tool;
    const std::vector<std::string> args = arguments(tool, argc, argv);
    host_os_endonsignals(tool.name);
    try {
        return body(args);
    } catch (const fs::filesystem_error& error) {
        tools_fail(error.what(), TOOLS_FILESTATUS);
    } catch (const host_noinput&) {
        // A tool has no window: nobody sees the engine's fatal report nor clicks it, and its
        // wait for the click ends at once.
        std::fputs(zt_console_getfatalreport(), stderr);
        tools_fail("the engine stopped on a fatal report (its lines are above)", HOST_EXIT_PANIC);
    } catch (const std::bad_alloc&) {
        // The engine's memory beyond its heap, and the tool's own, come from the host.
        tools_fail("not enough memory (the host has no more to give)", HOST_EXIT_PANIC);
    }
}

void tools_fail(const std::string& message, int status)
{
    std::fprintf(stderr, "%s: %s\n", g_tool != nullptr ? g_tool->name : "tool", message.c_str());
    std::exit(status);
}

void tools_usage()
{
    std::fprintf(stderr, "%s\n", g_tool != nullptr ? g_tool->usage : "usage: tool");
    std::exit(TOOLS_USAGESTATUS);
}

fs::path tools_inputfile(const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status))
        tools_fail("input file not found: \"" + path + "\"", TOOLS_USAGESTATUS);
    if (!fs::is_regular_file(status))
        tools_fail("the input file \"" + path + "\" is " + kind(status) + ", not a regular file", TOOLS_USAGESTATUS);
    takeinput(path);
    return path;
}

fs::path tools_inputfolder(const std::string& path)
{
    std::error_code error;
    if (!fs::is_directory(path, error))
        tools_fail("input folder not found: \"" + path + "\"", TOOLS_USAGESTATUS);
    return path;
}

void tools_notinput(const std::string& output, const std::string& input)
{
    takeinput(input);
    if (host_fileid_same(output, input))
        tools_fail(onefile(output, input), TOOLS_USAGESTATUS);
}

void tools_apart(const std::string& output, const std::string& input)
{
    takeinput(input);
    if (host_fileid_within(input, output))
        tools_fail("the output folder \"" + output + "\" is the input \"" + input +
                       "\" or holds it: an output may not be an input",
                   TOOLS_USAGESTATUS);
    if (host_fileid_within(output, input))
        tools_fail(infolder(output, input), TOOLS_USAGESTATUS);
}

fs::path tools_outputfolder(const fs::path& path)
{
    std::error_code error;
    if (fs::exists(path, error) && !fs::is_directory(path, error))
        tools_fail("cannot write into \"" + path.string() + "\": it is not a folder", TOOLS_FILESTATUS);
    fs::create_directories(path, error);
    if (error)
        tools_fail("cannot make the folder \"" + path.string() + "\": " + error.message(), TOOLS_FILESTATUS);
    return path;
}

void tools_writefile(const fs::path& path, const void* data, size_t size)
{
    notanyinput(path);
    host_tempfile file;
    if (host_tempfile_open(&file, path.c_str())) {
        host_tempfile_write(&file, data, size);
        if (host_tempfile_commit(&file))
            return;
    }
    tools_fail("cannot write \"" + path.string() + "\": " + std::strerror(file.error), TOOLS_FILESTATUS);
}

void tools_copyfile(const fs::path& from, const fs::path& to)
{
    std::ifstream in(from, std::ios::binary);
    std::string bytes;
    if (in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || in.bad())
        tools_fail("cannot read \"" + from.string() + "\"", TOOLS_FILESTATUS);
    takeinput(from.string());
    tools_writefile(to, bytes.data(), bytes.size());
}

fs::path tools_tempfolder(const fs::path& path)
{
    const std::string made = host_tempfile_makefolder(path.string());
    if (made.empty())
        tools_fail("cannot make a folder beside \"" + path.string() + "\": " + std::strerror(errno), TOOLS_FILESTATUS);
    return made;
}

void tools_replacefolder(const fs::path& temporary, const fs::path& path)
{
    std::error_code error;
    if (fs::is_directory(path, error))
        keepmodes(path, temporary);
    if (!host_tempfile_putfolder(temporary.string(), path.string()))
        tools_fail("cannot put the folder \"" + path.string() + "\" in place: " + std::strerror(errno),
                   TOOLS_FILESTATUS);
}
