/*
 * Holds the table of editor functions handed to the toolkit and answers a do-nothing table until
 * one is set, so callers can call any entry without testing for null.
 */
#include "engine/gui/zt_winboxeditors.hpp"

#include "engine/core/zt_plug.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
zt_plug<zt_twinboxeditors> g_editors("zt_winbox_seteditors");

zt_twinboxtree* notree(zt_ttexteditor*) { return nullptr; }
zt_tbitmap* nobitmap() { return nullptr; }
zt_tbitmap* samebitmap(zt_tbitmap* bitmap) { return bitmap; }
zt_tgrapheditor* samegraph(zt_tgrapheditor* graph) { return graph; }
// The entries must stand in the member order of zt_twinboxeditors.
constexpr zt_twinboxeditors kNoEditors = {notree, nobitmap, samebitmap, samegraph};
} // namespace

void zt_winbox_seteditors(const zt_twinboxeditors& editors) { g_editors.set(editors); }

const zt_twinboxeditors& zt_winbox_geteditors() { return g_editors.getor(kNoEditors); }

void* zt_gwinbox_texteditorcreatetreeselect()
{
    return zt_winbox_geteditors().createtreeselect(zt_vek_argumentpointer<zt_ttexteditor>(0));
}
