// While it lives, neither the fields' graph module nor the text documents' pictures are plugged
// in, as in a process that never connected them; at its end both are plugged back as the test
// fixture plugs them, so that no test leaves them out for the next.
#pragma once
#include "engine/files/zt_fieldgraph.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/image/zt_bitmap.hpp"

class zt_testunplugged
{
public:
    zt_testunplugged()
    {
        const zt_tfieldgraphmodule* graphs = zt_field_getgraphmodule();
        mGraphs = graphs != nullptr ? *graphs : zt_tfieldgraphmodule{};
        zt_field_setgraphmodule({});
        zt_winbox_texteditorsetpictures(nullptr);
    }
    ~zt_testunplugged()
    {
        zt_field_setgraphmodule(mGraphs);
        zt_bitmap_install();
    }
    zt_testunplugged(const zt_testunplugged&) = delete;
    zt_testunplugged& operator=(const zt_testunplugged&) = delete;

private:
    zt_tfieldgraphmodule mGraphs;
};
