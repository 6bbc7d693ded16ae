// The command line of the generators, shared so that each answers alike: "--help" shows its
// usage and what it does; an unknown option, an empty argument, a wrong number of arguments or a
// missing input is refused with a message and status 2; a file or folder it cannot read or
// write, and a file it would write over one of its inputs, with a message and status 1; the
// engine's fatal report (not enough memory, a damaged heap, a failed assertion) ends it at once,
// the report on the error output, with status 70, and so does the host's memory running out. No filesystem error ends a generator with a signal, and no run
// removes a file or folder that it did not make.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// Exit statuses: a wrong option or argument (a missing input included); a file or folder that
// cannot be read or written.
constexpr int TOOLS_USAGESTATUS = 2;
constexpr int TOOLS_FILESTATUS = 1;

struct ttool
{
    const char* name;    // the program's name, which starts each of its messages
    const char* usage;   // its usage lines, "usage: name ..."
    const char* about;   // what it does, shown under the usage by --help
    const char* options; // the options it reads itself, separated by spaces ("" for none)
    int fewest;          // the arguments it takes, options included: fewest to most
    int most;            // (-1: any number)
};

// Runs the tool: answers "--help" (status 0), refuses an unknown option, an empty argument or a
// wrong number of arguments (status 2), then answers what the body answers for the arguments. A
// filesystem error that escapes the body ends the tool with its message and status 1; the wait
// for the click on a fatal report, with the report and status 70; the host's memory running out (std::bad_alloc),
// with "not enough memory" and status 70.
int tools_main(const ttool& tool, int argc, char** argv, int (*body)(const std::vector<std::string>& args));

// Ends the tool with "name: message" on the error output and the status.
[[noreturn]] void tools_fail(const std::string& message, int status);
// Ends the tool with its usage on the error output (status 2).
[[noreturn]] void tools_usage();

// The run's inputs: tools_inputfile, tools_notinput and tools_apart take theirs as inputs of the
// run and tools_copyfile its source, and every file the run writes (tools_writefile, and so
// tools_save and tools_copyfile) is checked as it is written against each of them: a file that
// is an input, or lies in an input folder, whatever its spelling, through a symbolic link (one in
// an output folder included) or as a hard link, is refused with its name (status 1) and the input
// stays whole. A folder that tools_inputfolder checks only holds inputs (and often the outputs
// too): it is no input itself.
//
// An input file or folder, which must exist as such (status 2 when missing, or when an input
// file is a folder, a fifo or a device: the message says which).
std::filesystem::path tools_inputfile(const std::string& path);
std::filesystem::path tools_inputfolder(const std::string& path);
// Refuses (status 2), before anything is written, an output that is an input: one file under
// any spelling, through a symbolic link or as a hard link (or one file still to be made).
void tools_notinput(const std::string& output, const std::string& input);
// Refuses (status 2), before anything is written, an output folder that is the input or holds it,
// and an output that is the input folder or lies in it, whatever their spelling: a tool writes
// nothing among its inputs (a file the run writes there later is refused too).
void tools_apart(const std::string& output, const std::string& input);
// An output folder, made when missing (status 1 when it cannot be made or is not a folder).
std::filesystem::path tools_outputfolder(const std::filesystem::path& path);
// Writes the bytes as the file, under a temporary name beside it that takes the file's name once
// written and closed (status 1 when it is an input of the run, or cannot be written whole: the
// old file stays as it was).
void tools_writefile(const std::filesystem::path& path, const void* data, size_t size);
// Copies the file from, an input of the run from then on, to the file to, written as
// tools_writefile writes (status 1 when from cannot be read or to cannot be written).
void tools_copyfile(const std::filesystem::path& from, const std::filesystem::path& to);

// A new folder for the run's work beside path: path's name followed by ".tmp" (".1.tmp",
// ".2.tmp"... when that name is taken by anything), made by this run, and removed with all it
// holds when the tool ends, whatever its end (a signal included), unless it has taken path's
// place by then (status 1 when it cannot be made).
std::filesystem::path tools_tempfolder(const std::filesystem::path& path);
// Puts the folder made by tools_tempfolder in the place of path in one step: exchanged with an
// old folder path, which then goes with all it holds, so that path always names a whole folder
// (status 1 when it cannot be done: path then stays as it was). The new folder takes the old
// one's permission bits, and each file or folder in it those of the old one's of the same name.
void tools_replacefolder(const std::filesystem::path& temporary, const std::filesystem::path& path);
