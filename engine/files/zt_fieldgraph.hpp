// The graph a field may hold is the graph editor's record, which stands above the files (its
// pictures need the image module). The graph module hands the field its chunk reader and writer,
// its free and its copy through zt_field_setgraphmodule when the shell connects the engine's
// pieces. Until then a field reads no graph (the GRPH chunk is skipped), writes none, frees none
// and a copy holds none.
#pragma once

struct zt_tgrapheditor;

struct zt_tfieldgraphmodule
{
    // The first GRPH chunk from start (inside the chunk open on the handle, else the file up to
    // end) as a new graph, or null.
    zt_tgrapheditor* (*loadchunck)(int handle, int end, int start);
    // Writes the graph as a GRPH chunk (nothing for null).
    int (*savechunck)(zt_tgrapheditor* graph, int handle);
    void (*free)(zt_tgrapheditor* graph);
    zt_tgrapheditor* (*copy)(zt_tgrapheditor* graph);
};

void zt_field_setgraphmodule(const zt_tfieldgraphmodule& module);
const zt_tfieldgraphmodule& zt_field_getgraphmodule();
