/*
 * Gives scripts access to the localizer, the table of texts and sounds addressed by id, and to its
 * subtitles. Table and subtitle operations are forwarded to native functions, while the subtitle
 * settings are plain fields of the shared ptr_tlocalizer that the bindings read and write in
 * place. A setting therefore changes as soon as its setter returns, with no call here to redraw or
 * apply it. zt_localizer_ginstall publishes everything under the zt_localizer_ names.
 */
#include "engine/bind/zt_localizerbind.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_localizer.hpp"
#include "engine/script/zt_vekbind.hpp"

// Script bindings. The subtitle settings have no native operations: their bindings read and
// write the module state directly.

namespace {
// Names the source in reports, as used by the install helper and by the actor check of
// newsubtitle.
constexpr const char kFile[] = "zt_localizer.cpp";
} // namespace

// Hands the installer to the shared helper instead of calling it, together with the file and line
// to report.
int zt_glocalizer_ginstall() { return zt_vek_ginstallbinding(zt_localizer_ginstall, kFile, __LINE__); }

int zt_glocalizer_install()
{
    zt_localizer_install();
    return 0;
}

int zt_glocalizer_uninstall()
{
    zt_localizer_uninstall();
    return 0;
}

int zt_glocalizer_free()
{
    zt_localizer_free();
    return 0;
}

int zt_glocalizer_displaysubtitle()
{
    zt_localizer_displaysubtitle();
    return 0;
}

int zt_glocalizer_deletecurrentsubtitle()
{
    zt_localizer_deletecurrentsubtitle();
    return 0;
}

int zt_glocalizer_deleteallactivesubtitle()
{
    zt_localizer_deleteallactivesubtitle();
    return 0;
}

int zt_glocalizer_load()
{
    // The converted text lasts until the end of this statement, which covers the native call.
    zt_localizer_load(zt_tvekstringargument(0).text);
    return 0;
}

// Returns the address of the live prefix buffer, not a copy, so a later setprefix changes the text
// behind a pointer fetched earlier.
void* zt_glocalizer_getprefix() { return ptr_tlocalizer.prefix; }

int zt_glocalizer_setprefix()
{
    // The characters are copied because the converted argument is a temporary that is gone after
    // this statement.
    zt_str_copy(ptr_tlocalizer.prefix, zt_tvekstringargument(0).text);
    return 0;
}

int zt_glocalizer_getflag() { return ptr_tlocalizer.flag; }
int zt_glocalizer_getsubtitlealign() { return ptr_tlocalizer.align; }
int zt_glocalizer_getsubtitlemaxsize() { return ptr_tlocalizer.maxsize; }

int zt_glocalizer_setflag()
{
    // The whole value is replaced. To change one bit and keep the others, a script reads getflag
    // first and combines the two.
    ptr_tlocalizer.flag = zt_vek_argumentint(0);
    return 0;
}

int zt_glocalizer_setsubtitlealign()
{
    ptr_tlocalizer.align = zt_vek_argumentint(0);
    return 0;
}

int zt_glocalizer_setsubtitlemaxsize()
{
    ptr_tlocalizer.maxsize = zt_vek_argumentint(0);
    return 0;
}

void* zt_glocalizer_getsubtitlefont() { return ptr_tlocalizer.subtitlefont; }

int zt_glocalizer_setsubtitlefont()
{
    // Just the pointer is stored, and null is accepted. The font has to stay alive for as long as
    // it is set here.
    ptr_tlocalizer.subtitlefont = zt_vek_argumentvoid(0);
    return 0;
}

int zt_glocalizer_getsubtitlepos()
{
    // Uses the same positions as setsubtitlepos, x in 0 and y in 1, so a script can fetch the
    // pair, change it and pass the same variables back.
    zt_vek_setargumentfloat(0, ptr_tlocalizer.posx);
    zt_vek_setargumentfloat(1, ptr_tlocalizer.posy);
    return 0;
}

int zt_glocalizer_setsubtitlepos()
{
    ptr_tlocalizer.posx = zt_vek_argumentfloat(0);
    ptr_tlocalizer.posy = zt_vek_argumentfloat(1);
    return 0;
}

int zt_glocalizer_getsubtitlecolor()
{
    // The order is red, green, blue, alpha, matching the setter. The int result is a plain 0, so
    // the colour is found only in the arguments.
    zt_vek_setargumentint(0, ptr_tlocalizer.red);
    zt_vek_setargumentint(1, ptr_tlocalizer.green);
    zt_vek_setargumentint(2, ptr_tlocalizer.blue);
    zt_vek_setargumentint(3, ptr_tlocalizer.alpha);
    return 0;
}

int zt_glocalizer_setsubtitlecolor()
{
    // The four components are stored as given, with no clamping here: a red of 300 is read back as
    // 300. All four are replaced, so a script changing just alpha must pass the other three again.
    ptr_tlocalizer.red = zt_vek_argumentint(0);
    ptr_tlocalizer.green = zt_vek_argumentint(1);
    ptr_tlocalizer.blue = zt_vek_argumentint(2);
    ptr_tlocalizer.alpha = zt_vek_argumentint(3);
    return 0;
}

int zt_glocalizer_getnbid() { return zt_localizer_getnbid(); }
void* zt_glocalizer_getidname() { return zt_localizer_getidname(zt_vek_argumentint(0)); }

int zt_glocalizer_setidname()
{
    // A named object keeps the converted text alive to the end of the function, past the native
    // call that reads it.
    zt_tvekstringargument text(1);
    zt_localizer_setidname(zt_vek_argumentint(0), text.text);
    return 0;
}

// Looks up in the opposite direction to getidname: from a name to the id number that the other
// bindings take.
int zt_glocalizer_getnamedid() { return zt_localizer_getnamedid(zt_tvekstringargument(0).text); }
void* zt_glocalizer_getsound() { return zt_localizer_getsound(zt_vek_argumentint(0)); }

int zt_glocalizer_setsound()
{
    zt_tvekstringargument text(1);
    zt_localizer_setsound(zt_vek_argumentint(0), text.text);
    return 0;
}

void* zt_glocalizer_getunicode() { return zt_localizer_getunicode(zt_vek_argumentint(0)); }

int zt_glocalizer_setunicode()
{
    // No conversion takes place here, unlike for names and sounds. The script must supply a
    // pointer to text already made of unsigned short units, not an ordinary string.
    zt_localizer_setunicode(zt_vek_argumentint(0), static_cast<const unsigned short*>(zt_vek_argumentvoid(1)));
    return 0;
}

int zt_glocalizer_gettime() { return zt_localizer_gettime(zt_vek_argumentint(0)); }

int zt_glocalizer_settime()
{
    // Argument 0 is the id and argument 1 its new time, both passed on without a range check here.
    zt_localizer_settime(zt_vek_argumentint(0), zt_vek_argumentint(1));
    return 0;
}

int zt_glocalizer_newsubtitle()
{
    // The actor alone is checked. When it is null the two ints are not even read, and the script
    // still gets 0, so the result does not show whether a subtitle was queued.
    if (void* actor = zt_vek_requiredargument(0, kFile, __LINE__))
        zt_localizer_newsubtitle(actor, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_glocalizer_getcurrentsubtitle() { return zt_localizer_getcurrentsubtitle(); }

int zt_localizer_ginstall(zt_tvek* vekclass)
{
    // A binding can be reached from a script only through its row here, so a new function needs
    // both a definition and an entry. The function pointers have two result types, int and void*,
    // and each row must name the function that fits.
    static const zt_tvekbinding bindings[] = {
        {"zt_localizer_ginstall", zt_glocalizer_ginstall},
        {"zt_localizer_install", zt_glocalizer_install},
        {"zt_localizer_uninstall", zt_glocalizer_uninstall},
        {"zt_localizer_free", zt_glocalizer_free},
        {"zt_localizer_displaysubtitle", zt_glocalizer_displaysubtitle},
        {"zt_localizer_deletecurrentsubtitle", zt_glocalizer_deletecurrentsubtitle},
        {"zt_localizer_deleteallactivesubtitle", zt_glocalizer_deleteallactivesubtitle},
        {"zt_localizer_load", zt_glocalizer_load},
        {"zt_localizer_getprefix", zt_glocalizer_getprefix},
        {"zt_localizer_setprefix", zt_glocalizer_setprefix},
        {"zt_localizer_getflag", zt_glocalizer_getflag},
        {"zt_localizer_getsubtitlealign", zt_glocalizer_getsubtitlealign},
        {"zt_localizer_getsubtitlemaxsize", zt_glocalizer_getsubtitlemaxsize},
        {"zt_localizer_setflag", zt_glocalizer_setflag},
        {"zt_localizer_setsubtitlealign", zt_glocalizer_setsubtitlealign},
        {"zt_localizer_setsubtitlemaxsize", zt_glocalizer_setsubtitlemaxsize},
        {"zt_localizer_getsubtitlefont", zt_glocalizer_getsubtitlefont},
        {"zt_localizer_setsubtitlefont", zt_glocalizer_setsubtitlefont},
        {"zt_localizer_getsubtitlepos", zt_glocalizer_getsubtitlepos},
        {"zt_localizer_setsubtitlepos", zt_glocalizer_setsubtitlepos},
        {"zt_localizer_getsubtitlecolor", zt_glocalizer_getsubtitlecolor},
        {"zt_localizer_setsubtitlecolor", zt_glocalizer_setsubtitlecolor},
        {"zt_localizer_getnbid", zt_glocalizer_getnbid},
        {"zt_localizer_getidname", zt_glocalizer_getidname},
        {"zt_localizer_setidname", zt_glocalizer_setidname},
        {"zt_localizer_getnamedid", zt_glocalizer_getnamedid},
        {"zt_localizer_getsound", zt_glocalizer_getsound},
        {"zt_localizer_setsound", zt_glocalizer_setsound},
        {"zt_localizer_getunicode", zt_glocalizer_getunicode},
        {"zt_localizer_setunicode", zt_glocalizer_setunicode},
        {"zt_localizer_gettime", zt_glocalizer_gettime},
        {"zt_localizer_settime", zt_glocalizer_settime},
        {"zt_localizer_newsubtitle", zt_glocalizer_newsubtitle},
        {"zt_localizer_getcurrentsubtitle", zt_glocalizer_getcurrentsubtitle},
    };
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
