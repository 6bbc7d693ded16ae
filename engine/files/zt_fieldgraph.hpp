// The graph a field may hold is the graph editor's record, which stands above the files (its
// pictures need the image module). The graph module hands the field its chunk reader and writer,
// its free and its copy through zt_field_setgraphmodule, which the shell's composition call
// makes. Without it a field keeps the bytes of a GRPH chunk it reads and writes them back
// unchanged, and the first graph asked for tells on the console that the module is missing.
#pragma once

struct zt_tgrapheditor;

struct zt_tfieldgraphmodule
{
    // The first GRPH chunk from start (inside the chunk open on the handle, else the file up to
    // end) as a new graph, or null.
    zt_tgrapheditor* (*loadchunck)(int handle, int end, int start);
    // Writes the graph as a GRPH chunk (an empty one for null).
    int (*savechunck)(zt_tgrapheditor* graph, int handle);
    void (*free)(zt_tgrapheditor* graph);
    zt_tgrapheditor* (*copy)(zt_tgrapheditor* graph);
};

// Plugs the module in; a table without a chunk reader ({}) unplugs it.
void zt_field_setgraphmodule(const zt_tfieldgraphmodule& module);
// The module, or null after telling once on the console that it is not plugged in.
const zt_tfieldgraphmodule* zt_field_getgraphmodule();
