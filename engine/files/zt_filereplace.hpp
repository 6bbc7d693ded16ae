// Writing a file that replaces another: the new bytes go to a temporary file that the platform
// makes beside the old one (under a name no other file has, keeping the old file's permissions
// and a symbolic link that names it), which takes the old one's name only once it has been
// written completely and closed, so that a failed write never loses the old file; a program
// ended halfway leaves no temporary. Memory files are written in place: they have no platform
// file to lose. A file that cannot be written says so on the console, with the reason.
#pragma once

// Opens *handle for writing the new content of name; -1 when it cannot be opened. With keep
// the new content starts as a copy of the old one and the handle stands at its end (appending);
// without keep it starts empty.
void zt_filereplace_open(const char* name, int* handle, bool keep);
// Closes the handle and puts the new content in place of name: 0 when it stands there, -1 when
// a write, the close or the rename failed (the temporary file is removed, name keeps its old
// content). zt_file_error holds the same answer.
int zt_filereplace_close(const char* name, int handle);
// Closes the handle and drops the new content: the file keeps its old content (a memory file
// keeps what was written to it).
void zt_filereplace_cancel(int handle);
