// While it lives, neither the fields' graph module nor the text documents' pictures are plugged
// in, as in a process that never connected them; at its end the composition call plugs them
// back, so that no test leaves them out for the next.
#pragma once
#include "engine/files/zt_fieldgraph.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/shell/zt_quindral.hpp"

class zt_testunplugged
{
public:
    zt_testunplugged()
    {
        zt_field_setgraphmodule({});
        zt_winbox_texteditorsetpictures(nullptr);
    }
    ~zt_testunplugged() { zt_quindral_connect(); }
    zt_testunplugged(const zt_testunplugged&) = delete;
    zt_testunplugged& operator=(const zt_testunplugged&) = delete;
};
