// What the script module files share: the module at an index, the module selection list, the
// console lines of the imports and the whole-file reads and writes of compiled objects.
#pragma once
#include <cstdint>

#include "engine/editors/leveleditor/zt_baseed.hpp"

namespace zt_baseedbasicwork {
// The module at index, or null outside the list.
zt_tbaseedbasic* basicat(int32_t index);
// The module's name: its source document's name, empty without a document.
const char* basicname(const zt_tbaseedbasic& basic);
// index itself, or with -1 the line chosen in the module list titled title; -1 on cancel.
int32_t choosebasic(int32_t index, const char* title);
// A console line, through the toolchain's paged console (import-all) or the toolkit's console.
void print(bool paged, const char* text);
// "Warning, file not found!" in red.
void warnnotfound();
// The whole file in a new block of *size bytes, or null (and 0) when it is missing or empty.
void* readwhole(const char* name, int32_t* size);
// Replaces the file with size bytes of data once they are written whole: 0, or -1 (the console
// says why; the old file stays).
int writewhole(const char* name, const void* data, int32_t size);
// The module's object replaced by a copy of size bytes of data (none when size is 0).
void replaceobject(zt_tbaseedbasic& basic, const void* data, int32_t size);
// The module's source replaced by document, packed; the old one freed; the recompile flag set.
void replacesource(zt_tbaseedbasic& basic, zt_ttexteditor* document);
// Imports one module from its files as the import commands do.
void importbasic(zt_tbaseedbasic& basic, bool paged);
} // namespace zt_baseedbasicwork

// Frees every module's source and object, then the list.
void zt_baseed_freeallbasic();
