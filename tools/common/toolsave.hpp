// The engine's writers in the generators: a writer writes a memory file of the output's name
// (the file layer finds memory files before any disc file), whose bytes the generator then
// writes as it writes its other outputs (tools_writefile): a writer that answers that it failed,
// or a file that cannot be written whole, ends the tool with its name and the reason (status 1),
// the old file as it was.
#pragma once
#include <functional>
#include <string>

// Ends the tool (status 1) when an engine writer did not write the file shown: "cannot write
// "SHOWN": the engine's writer failed".
void tools_checkwrite(const std::string& shown, bool written);
// The bytes of the memory file name, which is then removed ("" when there is none).
std::string tools_takememory(const char* name);
// The bytes that write(name) writes as the file name, kept in memory only; a writer that answers
// other than 0 ends the tool (status 1).
std::string tools_capture(const char* name, const std::function<int(const char*)>& write);
// Writes the file name of the disc (a name from the disc folder's top, host_disc's root) with
// write(name); a writer that answers other than 0 or writes nothing ends the tool too (status 1).
void tools_save(const char* name, const std::function<int(const char*)>& write);
