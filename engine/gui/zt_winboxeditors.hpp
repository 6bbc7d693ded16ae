// The editors the toolkit's tools hand work to: the level editor's outline (the tree of names
// Get tree offers in the text editor), the paint tool (the picture chooser and the picture
// editor of the text editor and the material dialog) and the graph editor (a field's graph in the
// field editor). The editors stand above the toolkit; the shell hands them over through
// zt_winbox_seteditors when it connects the engine's pieces. Without them the console says so
// once, there is no tree, no picture is chosen, a picture comes back as it was given and a graph
// as it was.
#pragma once

struct zt_tbitmap;
struct zt_tgrapheditor;
struct zt_ttexteditor;
struct zt_twinboxtree;

struct zt_twinboxeditors
{
    // A new tree of the document's names (the document may be null) and of what the level
    // editor holds; the caller frees it with zt_winbox_closetreeselect. Null without one.
    zt_twinboxtree* (*createtreeselect)(zt_ttexteditor* document);
    // The picture chosen and loaded, or null.
    zt_tbitmap* (*loadbitmap)();
    // Edits the picture and answers the picture current at the end; the editor owns the one it
    // was given from then on.
    zt_tbitmap* (*editbitmap)(zt_tbitmap* bitmap);
    // Edits the graph (null: a new one) and answers it, or null when it came back empty (freed).
    zt_tgrapheditor* (*editgraph)(zt_tgrapheditor* graph);
};

void zt_winbox_seteditors(const zt_twinboxeditors& editors);
const zt_twinboxeditors& zt_winbox_geteditors();

// Script binding of zt_winbox_texteditorcreatetreeselect, through the outline handed over.
void* zt_gwinbox_texteditorcreatetreeselect();
