#include "engine/gui/zt_winboxeditors.hpp"

#include "engine/script/zt_vekbind.hpp"

namespace {
zt_twinboxtree* notree(zt_ttexteditor*) { return nullptr; }
zt_tbitmap* nobitmap() { return nullptr; }
zt_tbitmap* samebitmap(zt_tbitmap* bitmap) { return bitmap; }
zt_tgrapheditor* samegraph(zt_tgrapheditor* graph) { return graph; }

zt_twinboxeditors g_editors = {notree, nobitmap, samebitmap, samegraph};
} // namespace

void zt_winbox_seteditors(const zt_twinboxeditors& editors) { g_editors = editors; }
const zt_twinboxeditors& zt_winbox_geteditors() { return g_editors; }

void* zt_gwinbox_texteditorcreatetreeselect()
{
    return g_editors.createtreeselect(zt_vek_argumentpointer<zt_ttexteditor>(0));
}
