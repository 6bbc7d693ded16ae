// Engine shell.
#pragma once

// The engine version, stored by every chunk writer in its "VERS" child.
int zt_quindral_getversion();

// The engine's name and version text, shown in banners and written by the help generator.
char* zt_quindral_getname();

// The engine shell's own command handler: opens the file named first on the command line by its
// kind. A script ("vek" source, "vex" or "vez" executable) is loaded with the natives bound, its
// label "main" runs and it is freed: 1 when done, -1 when it did not compile or load (reported
// with "Errors found!" and the console shown). 0 for an empty line, a missing or empty file and
// the other kinds, whose modules (pictures, sounds, scenes, worlds, levels, editors) are not part
// of this build yet.
int zt_quindral_command(const char* line);
