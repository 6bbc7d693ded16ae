// The file selector: the user walks the platform's volumes and directories in the Selector window
// and picks a file of one of a few extensions, or types a name. Each pass lists the root and
// parent entries, the current extension, the current directory's files of that extension, its
// sub-directories and the volumes. The selector leaves the current volume and directory where
// the user ended, and the name it gives back carries no directory: it names a file there.
// The name blocks pack the names of the current directory's files, its sub-directories or the
// volumes into one block, each name followed by its terminating zero; the caller frees it.
#pragma once

// filter: extensions separated by commas ("snd,wav"; "*" matches every file), the first used
// first. name: a 512-byte buffer that receives the chosen or typed name (completed with the
// current extension), or stays empty. 1 when a name came back, else 0; a host's hook (slots 0
// title, 1 filter, 2 name, 3 x, 4 y) answers in its place. Without the toolkit name is untouched.
int zt_winbox_fileselect(const char* title, const char* filter, char* name, int x, int y);

// Number of names put in the new block *block; -1 without the toolkit (no block then).
int zt_winbox_getfile(const char* extension, char** block);
int zt_winbox_getdir(char** block);
int zt_winbox_getvol(char** block);

int zt_gwinbox_fileselect();
