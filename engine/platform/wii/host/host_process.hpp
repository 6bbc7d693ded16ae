// Host stand-in for starting programs, for host programs that offer the platform's process
// operations (the console itself starts none). A program is started from an argument vector,
// never through a shell, so that no character of a name or an argument has a meaning beyond
// itself.
#pragma once
#include <string>
#include <vector>

// Splits text at blanks (spaces and tabs) into words; double quotes group blanks into a word and
// are removed, so that "" gives an empty word. An unclosed quote runs to the end of the text.
std::vector<std::string> host_process_split(const char* text);

// Starts program (looked up along the host's program path when it names no folder) with the
// words of arguments after it, in the host program's working directory. With wait: waits for its
// end and answers its exit status (-1 when it ended by a signal). Without: answers 0 once it has
// started; it is reaped when it ends. -1 when it could not be started.
int host_process_start(const char* program, const char* arguments, bool wait);
