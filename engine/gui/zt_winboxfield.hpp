// The field editor: the modal "Field editor" window over one property record. It lists the
// record's keys (name left, value right), edits a key's value by the kind of its control text
// (a "bool" switch, a "list" choice, a "color", an "id" word, else free text), renames, inserts,
// deletes and moves keys, walks child records in nested editors on the same screen, and edits the
// record's attached text document, its keys as text lines, and its ".fld" file.
#pragma once

struct zt_tfield;
struct zt_twinboxtree;

// Edits field (a new empty record when 0) and answers the record the caller keeps from now on:
// the given one, the new one, or one loaded from a file in its place (the replaced one is then
// freed). The window is always titled "Field editor"; title reaches the host hook and nested
// editors only. tree, the caller's, feeds "Tree selection". -1, -1 centres the window. Without the
// toolkit field comes back unchanged; a hook "zt_winbox_fieldcb" (slots 0 field, 1 title, 2 tree,
// 3 x, 4 y) answers in the window's place.
zt_tfield* zt_winbox_field(zt_tfield* field, const char* title, zt_twinboxtree* tree, int x, int y);

void* zt_gwinbox_field();
