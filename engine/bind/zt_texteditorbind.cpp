/*
 * Wraps the text document functions for scripts: each wrapper fetches its arguments by position
 * and passes them to a zt_winbox function. Wrappers that work on an existing document take it from
 * argument 0 through documentargument, and a null one ends the call with 0 or a null pointer.
 * Those that create or load a document have none to check and pass their arguments straight on.
 * The wrappers stand outside the anonymous namespace because the header declares them for the
 * toolkit's table.
 */
#include "engine/bind/zt_texteditorbind.hpp"

#include "engine/files/zt_texteditor.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {

// Reported together with the line that the binding passes, which tells the bindings apart.
constexpr const char kFile[] = "zt_texteditor.cpp";

zt_ttexteditor* documentargument(int index, int line)
{
    return zt_vek_requiredargument<zt_ttexteditor>(index, kFile, line);
}

// The comparison of two documents that a script names; each must be given.
int comparearguments(int line, int (*cmp)(zt_ttexteditor*, zt_ttexteditor*))
{
    // The second document is looked at only when the first is there, so one call reports at most
    // one missing document. The 0 for a missing one is also a number that a comparison may return.
    zt_ttexteditor* a = documentargument(0, line);
    zt_ttexteditor* b = a != nullptr ? documentargument(1, line) : nullptr;
    return b != nullptr ? cmp(a, b) : 0;
}
} // namespace

void* zt_gwinbox_texteditornew() { return zt_winbox_texteditornew(); }

void* zt_gwinbox_texteditorload() { return zt_winbox_texteditorload(zt_tvekstringargument(0).text); }

void* zt_gwinbox_texteditorloadchunck()
{
    // There is no document to check yet, so the three numbers go through as they are.
    return zt_winbox_texteditorloadchunck(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
}

int zt_gwinbox_texteditorsave()
{
    zt_ttexteditor* document = documentargument(0, __LINE__);
    // The text is fetched only once the document is known to be there. The answer is that of the
    // save function, or 0 for a null document.
    return document != nullptr ? zt_winbox_texteditorsave(document, zt_tvekstringargument(1).text) : 0;
}

int zt_gwinbox_texteditorsavechunck()
{
    // Unlike in texteditorsave, no result of the saving reaches the script; it gets 0 in either
    // case.
    if (zt_ttexteditor* document = documentargument(0, __LINE__))
        zt_winbox_texteditorsavechunck(document, zt_vek_argumentint(1));
    return 0;
}

void* zt_gwinbox_texteditorloadtxt() { return zt_winbox_texteditorloadtxt(zt_tvekstringargument(0).text); }

int zt_gwinbox_texteditorsavetxt()
{
    zt_ttexteditor* document = documentargument(0, __LINE__);
    return document != nullptr ? zt_winbox_texteditorsavetxt(document, zt_tvekstringargument(1).text) : 0;
}

int zt_gwinbox_texteditorfree()
{
    // The script's variable keeps the old address and the check catches only null, so the script
    // must not use the document again after this.
    if (zt_ttexteditor* document = documentargument(0, __LINE__))
        zt_winbox_texteditorfree(document);
    return 0;
}

void* zt_gwinbox_texteditorcreatefrombuffer()
{
    // Argument 0 is a memory block here, not a document, and goes on without a null check; the
    // size in argument 1 has to fit it.
    return zt_winbox_texteditorcreatefrombuffer(static_cast<const char*>(zt_vek_argumentvoid(0)),
                                                zt_vek_argumentint(1));
}

int zt_gwinbox_texteditorcrunch()
{
    if (zt_ttexteditor* document = documentargument(0, __LINE__))
        zt_winbox_texteditorcrunch(document, zt_vek_argumentint(1));
    return 0;
}

int zt_gwinbox_texteditorencrypt()
{
    if (zt_ttexteditor* document = documentargument(0, __LINE__))
        zt_winbox_texteditorencrypt(document, zt_tvekstringargument(1).text);
    return 0;
}

int zt_gwinbox_texteditordecrypt()
{
    if (zt_ttexteditor* document = documentargument(0, __LINE__))
        zt_winbox_texteditordecrypt(document, zt_tvekstringargument(1).text);
    return 0;
}

void* zt_gwinbox_texteditorcopy()
{
    zt_ttexteditor* document = documentargument(0, __LINE__);
    return document != nullptr ? zt_winbox_texteditorcopy(document) : nullptr;
}

int zt_gwinbox_texteditorcmp() { return comparearguments(__LINE__, zt_winbox_texteditorcmp); }
int zt_gwinbox_texteditorcmpcase() { return comparearguments(__LINE__, zt_winbox_texteditorcmpcase); }

void* zt_gwinbox_texteditorgetname()
{
    zt_ttexteditor* document = documentargument(0, __LINE__);
    // The script receives the name as an address, not as a string.
    return document != nullptr ? zt_winbox_texteditorgetname(document) : nullptr;
}

int zt_gwinbox_texteditorsetname()
{
    if (zt_ttexteditor* document = documentargument(0, __LINE__))
        zt_winbox_texteditorsetname(document, zt_tvekstringargument(1).text);
    return 0;
}

int zt_gwinbox_texteditorinsertline()
{
    if (zt_ttexteditor* document = documentargument(0, __LINE__))
        zt_winbox_texteditorinsertline(document, zt_tvekstringargument(1).text, zt_vek_argumentint(2),
                                       zt_vek_argumentint(3), zt_vek_argumentint(4));
    return 0;
}

int zt_gwinbox_texteditordeleteline()
{
    if (zt_ttexteditor* document = documentargument(0, __LINE__))
        zt_winbox_texteditordeleteline(document, zt_vek_argumentint(1));
    return 0;
}

int zt_gwinbox_texteditorinsertblock()
{
    if (zt_ttexteditor* document = documentargument(0, __LINE__))
        zt_winbox_texteditorinsertblock(document, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gwinbox_texteditordeleteblock()
{
    if (zt_ttexteditor* document = documentargument(0, __LINE__))
        zt_winbox_texteditordeleteblock(document, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gwinbox_texteditorinsertbitmap()
{
    zt_ttexteditor* document = documentargument(0, __LINE__);
    // Only the document is checked; the picture goes on even when it is null, and the answer is
    // that of the insert function.
    return document != nullptr
               ? zt_winbox_texteditorinsertbitmap(document, static_cast<zt_tbitmap*>(zt_vek_argumentvoid(1)))
               : 0;
}

int zt_gwinbox_texteditordeletebitmap()
{
    if (zt_ttexteditor* document = documentargument(0, __LINE__))
        zt_winbox_texteditordeletebitmap(document, zt_vek_argumentint(1));
    return 0;
}

int zt_gwinbox_texteditorgetnbbitmap()
{
    zt_ttexteditor* document = documentargument(0, __LINE__);
    return document != nullptr ? zt_winbox_texteditorgetnbbitmap(document) : 0;
}

void* zt_gwinbox_texteditorgetptrbitmap()
{
    zt_ttexteditor* document = documentargument(0, __LINE__);
    return document != nullptr ? zt_winbox_texteditorgetptrbitmap(document, zt_vek_argumentint(1)) : nullptr;
}

// Takes the document and the index as arguments 0 and 4 and writes the line's address, colour
// and picture index into arguments 1 to 3.
int zt_gwinbox_texteditorgetline()
{
    if (zt_ttexteditor* document = documentargument(0, __LINE__)) {
        // The function needs addresses to write to, while script arguments are set through the
        // zt_vek_setargument calls, so the values pass through locals. These start at null and 0,
        // which gives the arguments defined values even if the function writes nothing. With a
        // null document, arguments 1 to 3 keep what they held.
        char* text = nullptr;
        int colour = 0, picture = 0;
        zt_winbox_texteditorgetline(document, &text, &colour, &picture, zt_vek_argumentint(4));
        zt_vek_setargumentvoid(1, text);
        zt_vek_setargumentint(2, colour);
        zt_vek_setargumentint(3, picture);
    }
    return 0;
}

int zt_gwinbox_texteditorsetline()
{
    if (zt_ttexteditor* document = documentargument(0, __LINE__))
        zt_winbox_texteditorsetline(document, zt_tvekstringargument(1).text, zt_vek_argumentint(2),
                                    zt_vek_argumentint(3), zt_vek_argumentint(4));
    return 0;
}

int zt_gwinbox_texteditorgetnbline()
{
    zt_ttexteditor* document = documentargument(0, __LINE__);
    return document != nullptr ? zt_winbox_texteditorgetnbline(document) : 0;
}

int zt_gwinbox_texteditordeleteallline()
{
    if (zt_ttexteditor* document = documentargument(0, __LINE__))
        zt_winbox_texteditordeleteallline(document);
    return 0;
}

// Writes the new buffer and its size into arguments 1 and 2.
int zt_gwinbox_texteditorconverttobuffer()
{
    if (zt_ttexteditor* document = documentargument(0, __LINE__)) {
        // Passes through locals for the same reason as in getline. Nothing here frees the buffer;
        // its address leaves through argument 1.
        char* buffer = nullptr;
        int size = 0;
        zt_winbox_texteditorconverttobuffer(document, &buffer, &size);
        zt_vek_setargumentvoid(1, buffer);
        zt_vek_setargumentint(2, size);
    }
    return 0;
}

