// The desktop's tree as its draw and its event handling both see it: the lines in their fixed
// order, each with what it shows, so that a line number means the same on screen and under the
// pointer.
#pragma once
#include <cstdint>
#include <functional>

// What a line of the tree stands for. Node lines carry their node in index; the kinds that the
// desktop acts on carry the item's index in its list; the rest (sectors, objects, portals,
// occluders, the world's and the scene's materials and objects, group lines) are other.
enum class zt_tquindraltreekind
{
    node,
    basic,
    field,
    grapheditor,
    basename,
    basematerial,
    model,
    actor,
    light,
    shadow,
    bitmap,
    eventbox,
    path,
    pathfind,
    worldname,
    scenename,
    other
};

struct zt_tquindraltreeline
{
    int32_t number; // from 0, in walking order
    zt_tquindraltreekind kind;
    int32_t index;
    const char* text; // the whole line, indentation included
};

// Walks the lines in order until the visitor answers true; the number of lines walked.
int32_t zt_quindral_walktree(const std::function<bool(const zt_tquindraltreeline&)>& visit);
// The line under the screen position (x, y) of the tree window, or -1 when the position is not
// on the tree's text.
int32_t zt_quindral_treehittest(int x, int y);
// The view mode of the system field: 0 four views, 1 one view, 2 full-screen view (no tree).
int zt_quindral_getviewmode();
