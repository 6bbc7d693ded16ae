// The paint tool's script bindings: the whole tool, and the single operations on its state
// record, which a script can drive without the window.
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/editors/painttool/zt_skenobrush.hpp"
#include "engine/editors/painttool/zt_skenodraw.hpp"
#include "engine/editors/painttool/zt_skenofilter.hpp"
#include "engine/editors/painttool/zt_skenopalette.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
// Passed with __LINE__ to the calls that check an argument or install the class, so that the two
// together give a source position for the binding concerned.
constexpr const char kFile[] = "zt_skeno.cpp";

int zt_gskeno_ginstall() { return zt_vek_ginstallbinding(zt_skeno_ginstall, kFile, __LINE__); }

// Null is legal here, unlike in the set and save bindings: zt_skeno_main then starts on a new
// picture. The script has to go on with the answer, because the picture it passed may have been
// freed during the run.
void* zt_gskeno_main() { return zt_skeno_main(zt_vek_argumentpointer<zt_tbitmap>(0)); }

// The operations without arguments answer 0.
template <void (*operation)()>
int noresult()
{
    // The operation is a template argument, so each instantiation is a plain function without
    // parameters, the form the binding table takes. An interactive tool runs its own frame loop
    // inside this call, so the script continues only once the user has ended the tool.
    operation();
    return 0;
}

// The pointer position needs its own bindings, since noresult would drop the value and answer 0.
int zt_gskeno_getmousex() { return zt_skeno_getmousex(); }
int zt_gskeno_getmousey() { return zt_skeno_getmousey(); }

// The record keeps the picture it hands out here. The pointer is good only until a set binding or
// a tool replaces that picture, so a script asks again after such a call. The same holds for the
// brush, which may also be null.
void* zt_gskeno_getbitmap() { return ptr_tskeno->bitmap; }
void* zt_gskeno_getbrush() { return ptr_tskeno->brush; }

// Frees the picture held in the field and holds the given one; a null one is refused.
int replace(zt_tbitmap** field, int line)
{
    // The position comes from the calling binding, so a refused argument is tied to the binding
    // the script used and not to this helper. A refusal leaves the field untouched, which means
    // that a script cannot drop the brush by setting null.
    auto* bitmap = zt_vek_requiredargument<zt_tbitmap>(0, kFile, line);
    if (bitmap == nullptr)
        return 0;
    // Setting the picture already held must not free it, or the field would point to freed memory.
    // A different picture passes to the record, which frees it at the next replacement.
    if (*field != bitmap)
        zt_bitmap_free(*field);
    *field = bitmap;
    return 0;
}

int zt_gskeno_setbitmap() { return replace(&ptr_tskeno->bitmap, __LINE__); }
int zt_gskeno_setbrush() { return replace(&ptr_tskeno->brush, __LINE__); }

int zt_gskeno_getbrushcolor()
{
    const zt_tskeno* s = ptr_tskeno;
    // The colour goes back through the script's own arguments, from 0 on, in the order alpha, red,
    // green, blue that zt_gskeno_setbrushcolor reads.
    zt_vek_setargumentints(0, {s->alpha, s->red, s->green, s->blue});
    return 0;
}

int zt_gskeno_setbrushcolor()
{
    // The values are stored as given, so the script keeps them within 0 to 255. Only the record
    // changes: the palette entry and an existing brush picture keep their colours.
    zt_tskeno* s = ptr_tskeno;
    s->alpha = zt_vek_argumentint(0);
    s->red = zt_vek_argumentint(1);
    s->green = zt_vek_argumentint(2);
    s->blue = zt_vek_argumentint(3);
    return 0;
}

// The precision and the three palette indices have no set binding. A script can move the indices
// through a tool, such as zt_skeno_brushgetpoint on an 8-bit picture.
int zt_gskeno_getprecision() { return ptr_tskeno->precision; }
int zt_gskeno_getoldpalette() { return ptr_tskeno->oldpalette; }
int zt_gskeno_getlastpalette() { return ptr_tskeno->lastpalette; }
int zt_gskeno_getcurrentpalette() { return ptr_tskeno->currentpalette; }

void* zt_gskeno_load() { return zt_skeno_load(); }

// The save's answer; 0 for a null picture (reported).
template <int (*save)(zt_tbitmap*)>
int saving(int line)
{
    // The check comes first, so neither save function sees a null picture. An answer of -1 from
    // the save passes through to the script.
    auto* bitmap = zt_vek_requiredargument<zt_tbitmap>(0, kFile, line);
    return bitmap != nullptr ? save(bitmap) : 0;
}

int zt_gskeno_save() { return saving<zt_skeno_save>(__LINE__); }
int zt_gskeno_saveas() { return saving<zt_skeno_saveas>(__LINE__); }

int zt_gskeno_viewvideo()
{
    // The two string arguments stay in local objects until playback has ended, so their text
    // outlives the call that reads it. The player's answer is dropped, and the script gets 0.
    zt_tvekstringargument name(0), audio(1);
    zt_skeno_viewvideo(name.text, audio.text, zt_vek_argumentint(2), zt_vek_argumentint(3), zt_vek_argumentint(4));
    return 0;
}
} // namespace

int zt_skeno_ginstall(zt_tvek* vekclass)
{
    // The quoted name is what a script calls. An operation without arguments or result needs only
    // a noresult entry; anything that takes or answers a value needs a function of its own above.
    static const zt_tvekbinding bindings[] = {
        {"zt_skeno_ginstall", zt_gskeno_ginstall},
        {"zt_skeno_main", zt_gskeno_main},
        {"zt_skeno_displaywindow", noresult<zt_skeno_displaywindow>},
        {"zt_skeno_display", noresult<zt_skeno_display>},
        {"zt_skeno_recordundo", noresult<zt_skeno_recordundo>},
        {"zt_skeno_undo", noresult<zt_skeno_undo>},
        {"zt_skeno_getmousex", zt_gskeno_getmousex},
        {"zt_skeno_getmousey", zt_gskeno_getmousey},
        {"zt_skeno_getbitmap", zt_gskeno_getbitmap},
        {"zt_skeno_setbitmap", zt_gskeno_setbitmap},
        {"zt_skeno_getbrush", zt_gskeno_getbrush},
        {"zt_skeno_setbrush", zt_gskeno_setbrush},
        {"zt_skeno_getbrushcolor", zt_gskeno_getbrushcolor},
        {"zt_skeno_setbrushcolor", zt_gskeno_setbrushcolor},
        {"zt_skeno_getprecision", zt_gskeno_getprecision},
        {"zt_skeno_getoldpalette", zt_gskeno_getoldpalette},
        {"zt_skeno_getlastpalette", zt_gskeno_getlastpalette},
        {"zt_skeno_getcurrentpalette", zt_gskeno_getcurrentpalette},
        {"zt_skeno_newpicture", noresult<zt_skeno_newpicture>},
        {"zt_skeno_setsize", noresult<zt_skeno_setsize>},
        {"zt_skeno_changesize", noresult<zt_skeno_changesize>},
        {"zt_skeno_load", zt_gskeno_load},
        {"zt_skeno_save", zt_gskeno_save},
        {"zt_skeno_saveas", zt_gskeno_saveas},
        {"zt_skeno_shiftview", noresult<zt_skeno_shiftview>},
        {"zt_skeno_shiftpicture", noresult<zt_skeno_shiftpicture>},
        {"zt_skeno_viewpict", noresult<zt_skeno_viewpict>},
        {"zt_skeno_drawpoint", noresult<zt_skeno_drawpoint>},
        {"zt_skeno_drawline", noresult<zt_skeno_drawline>},
        {"zt_skeno_drawsquare", noresult<zt_skeno_drawsquare>},
        {"zt_skeno_drawbox", noresult<zt_skeno_drawbox>},
        {"zt_skeno_drawcurve", noresult<zt_skeno_drawcurve>},
        {"zt_skeno_drawcircle", noresult<zt_skeno_drawcircle>},
        {"zt_skeno_drawelipse", noresult<zt_skeno_drawelipse>},
        {"zt_skeno_drawfill", noresult<zt_skeno_drawfill>},
        {"zt_skeno_drawfillh", noresult<zt_skeno_drawfillh>},
        {"zt_skeno_drawfillv", noresult<zt_skeno_drawfillv>},
        {"zt_skeno_brushsetsmalltext", noresult<zt_skeno_brushsetsmalltext>},
        {"zt_skeno_brushsettext", noresult<zt_skeno_brushsettext>},
        {"zt_skeno_brushgetpoint", noresult<zt_skeno_brushgetpoint>},
        {"zt_skeno_brushgetcolor", noresult<zt_skeno_brushgetcolor>},
        {"zt_skeno_brushcreate", noresult<zt_skeno_brushcreate>},
        {"zt_skeno_brushcreatesmooth", noresult<zt_skeno_brushcreatesmooth>},
        {"zt_skeno_brushmove", noresult<zt_skeno_brushmove>},
        {"zt_skeno_brushcopy", noresult<zt_skeno_brushcopy>},
        {"zt_skeno_brushmirrorh", noresult<zt_skeno_brushmirrorh>},
        {"zt_skeno_brushmirrorv", noresult<zt_skeno_brushmirrorv>},
        {"zt_skeno_brushrotate", noresult<zt_skeno_brushrotate>},
        {"zt_skeno_brushsetsize", noresult<zt_skeno_brushsetsize>},
        {"zt_skeno_brushchangesize", noresult<zt_skeno_brushchangesize>},
        {"zt_skeno_colorsimport", noresult<zt_skeno_colorsimport>},
        {"zt_skeno_colorsdefault", noresult<zt_skeno_colorsdefault>},
        {"zt_skeno_colorscopy", noresult<zt_skeno_colorscopy>},
        {"zt_skeno_colorsgradient", noresult<zt_skeno_colorsgradient>},
        {"zt_skeno_colorsscan", noresult<zt_skeno_colorsscan>},
        {"zt_skeno_colorsmonochrome", noresult<zt_skeno_colorsmonochrome>},
        {"zt_skeno_colorsadjust", noresult<zt_skeno_colorsadjust>},
        {"zt_skeno_colorscopyblock", noresult<zt_skeno_colorscopyblock>},
        {"zt_skeno_colorsreduce", noresult<zt_skeno_colorsreduce>},
        {"zt_skeno_colorsorganize", noresult<zt_skeno_colorsorganize>},
        {"zt_skeno_filtersmooth", noresult<zt_skeno_filtersmooth>},
        {"zt_skeno_filtermonochrome", noresult<zt_skeno_filtermonochrome>},
        {"zt_skeno_filteraddcolor", noresult<zt_skeno_filteraddcolor>},
        {"zt_skeno_filterreplacecolor", noresult<zt_skeno_filterreplacecolor>},
        {"zt_skeno_filterrgbtoalpha", noresult<zt_skeno_filterrgbtoalpha>},
        {"zt_skeno_filteralphatorgb", noresult<zt_skeno_filteralphatorgb>},
        {"zt_skeno_createvideo", noresult<zt_skeno_createvideo>},
        {"zt_skeno_viewvideo", zt_gskeno_viewvideo},
        {"zt_skeno_printvideoinfo", noresult<zt_skeno_printvideoinfo>},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
