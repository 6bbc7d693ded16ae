// The document outline builder: a tree for the tree selector of the names a user may pick while
// editing a script or a property record. Groups come first at the top level, each name one level
// below its group: the constants, variables and functions a Vek source declares, then the open
// project's script modules, field templates and graphs, then, with a base open in the level
// editor, its actors, models with their group animations, lights, shadows, path-finding graphs,
// pictures, event boxes, paths, materials' pictures and its world's sectors with their objects.
// Ids run from 0 in the order the nodes are added.
#pragma once

struct zt_ttexteditor;
struct zt_twinboxtree;

// A new tree (the caller frees it with zt_winbox_closetreeselect) from the document, which may
// be 0, and from what the level editor holds now; 0 without the toolkit.
zt_twinboxtree* zt_winbox_texteditorcreatetreeselect(zt_ttexteditor* document);
