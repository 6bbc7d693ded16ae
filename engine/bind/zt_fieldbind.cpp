/*
 * Lets scripts work on fields by forwarding calls without C++ parameters to the zt_field_
 * functions. Arguments are fetched by position from the current script call, converted, and passed
 * on; results return as an int, a float or a pointer, and the colour getters also write into the
 * script's own arguments. Several named forms have no engine function of their own here: they turn
 * the name into an index with zt_field_getkeyindex and then call the indexed function. Scripts can
 * reach these functions once zt_field_ginstall has registered the table at the end, which ties
 * script names to functions.
 */
#include "engine/bind/zt_fieldbind.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/script/zt_vekbind.hpp"

// Script bindings: the field first, as a pointer; indexes, components and ids as ints; names,
// values and controls as strings. A null field is reported and the binding returns 0.

namespace {

// Reported together with the line number when an argument check fails. The lines are those of the
// bindings below, although the name given is zt_field.cpp.
constexpr const char kFile[] = "zt_field.cpp";
// The line comes in as a parameter because __LINE__ expands where it is written: used here, it
// would give this one line for all bindings instead of the one that was called. Callers must test
// the result, as a null argument comes back as null after the report.
zt_tfield* fieldargument(int line) { return zt_vek_requiredargument<zt_tfield>(0, kFile, line); }

// Stores value in decimal text under the key, as the value setter does with any text.
void setindexedint(zt_tfield* field, int index, int value)
{
    // The conversion is told no size, so the buffer has the common string size. The longest 32-bit
    // int, -2147483648, needs 11 characters and a terminator.
    char text[ZT_STR_SIZE];
    zt_str_inttodec(text, value);
    zt_field_setindexedkeyvalue(field, index, text);
}

// Takes the same route as the int form. The key then holds decimal text, so a later float read
// gets what that text expresses and depends on the digits zt_str_floattodec writes.
void setindexedfloat(zt_tfield* field, int index, float value)
{
    char text[ZT_STR_SIZE];
    zt_str_floattodec(text, value);
    zt_field_setindexedkeyvalue(field, index, text);
}

// Writes the four colour components into arguments 2 to 5.
void setcolorarguments(int c1, int c2, int c3, int c4)
{
    // Arguments 0 and 1 hold the field and the key's index or name, so the components start at 2.
    // The colour setters read the same four positions, which lets a script pass what it got
    // straight back.
    zt_vek_setargumentint(2, c1);
    zt_vek_setargumentint(3, c2);
    zt_vek_setargumentint(4, c3);
    zt_vek_setargumentint(5, c4);
}
} // namespace

// Hands the installer over as a function pointer; the helper gets the class from the script call
// and calls it. The file and line serve the report of a null class.
int zt_gfield_ginstall() { return zt_vek_ginstallbinding(zt_field_ginstall, kFile, __LINE__); }

// Needs no argument. The pointer returned is what the script passes as argument 0 to the bindings
// that work on a field.
void* zt_gfield_new() { return zt_field_new(); }

int zt_gfield_free()
{
    // Read without fieldargument, so a null pointer is not reported here but goes on to
    // zt_field_free as it is.
    zt_field_free(static_cast<zt_tfield*>(zt_vek_argumentvoid(0)));
    return 0;
}

int zt_gfield_deleteall()
{
    // The declaration inside the condition limits field to the branch where it is not null. Both
    // paths return 0, so a script learns of a null field from the report and not from the result.
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_deleteall(field);
    return 0;
}

void* zt_gfield_copy()
{
    zt_tfield* field = fieldargument(__LINE__);
    // Bindings with a pointer result give null for a null field; the engine function is then not
    // called at all.
    return field != nullptr ? zt_field_copy(field) : nullptr;
}

void* zt_gfield_getname()
{
    zt_tfield* field = fieldargument(__LINE__);
    return field != nullptr ? zt_field_getname(field) : nullptr;
}

int zt_gfield_setname()
{
    // The temporary that holds the string lives until the end of the full expression, so its text
    // is valid during the call. Storing .text in a pointer first would leave that pointer dangling
    // once the statement ends.
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_setname(field, zt_tvekstringargument(1).text);
    return 0;
}

void* zt_gfield_getparentclass()
{
    zt_tfield* field = fieldargument(__LINE__);
    return field != nullptr ? zt_field_getparentclass(field) : nullptr;
}

int zt_gfield_setparentclass()
{
    // Argument 1 is an object and argument 2 the address of a function, carried as a plain
    // pointer. The cast gives it the type void (void*), so the script must supply a function of
    // exactly that signature; calling it through another type is undefined.
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_setparentclass(field, zt_vek_argumentvoid(1),
                                reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2)));
    return 0;
}

void* zt_gfield_gettexteditor()
{
    zt_tfield* field = fieldargument(__LINE__);
    return field != nullptr ? zt_field_gettexteditor(field) : nullptr;
}

int zt_gfield_settexteditor()
{
    // Only the field is checked. A null editor is passed on without a report, as in the graph
    // editor setter and the text import.
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_settexteditor(field, static_cast<zt_ttexteditor*>(zt_vek_argumentvoid(1)));
    return 0;
}

void* zt_gfield_getgrapheditor()
{
    zt_tfield* field = fieldargument(__LINE__);
    return field != nullptr ? zt_field_getgrapheditor(field) : nullptr;
}

int zt_gfield_setgrapheditor()
{
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_setgrapheditor(field, static_cast<zt_tgrapheditor*>(zt_vek_argumentvoid(1)));
    return 0;
}

// No field exists yet, so the name is argument 0, whereas zt_gfield_save finds its name in
// argument 1 behind the field.
void* zt_gfield_load() { return zt_field_load(zt_tvekstringargument(0).text); }

int zt_gfield_save()
{
    zt_tfield* field = fieldargument(__LINE__);
    // A null field gives 0 without touching the named file, since zt_field_save is not reached.
    return field != nullptr ? zt_field_save(field, zt_tvekstringargument(1).text) : 0;
}

void* zt_gfield_loadchunck()
{
    // The three ints start at argument 0 because this call takes no field, and so there is no null
    // report either.
    return zt_field_loadchunck(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentint(2));
}

int zt_gfield_savechunck()
{
    zt_tfield* field = fieldargument(__LINE__);
    return field != nullptr ? zt_field_savechunck(field, zt_vek_argumentint(1)) : 0;
}

int zt_gfield_importfromtexteditor()
{
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_importfromtexteditor(field, static_cast<zt_ttexteditor*>(zt_vek_argumentvoid(1)));
    return 0;
}

void* zt_gfield_exporttotexteditor()
{
    zt_tfield* field = fieldargument(__LINE__);
    return field != nullptr ? zt_field_exporttotexteditor(field) : nullptr;
}

int zt_gfield_insertkey()
{
    zt_tfield* field = fieldargument(__LINE__);
    if (field == nullptr)
        return 0;
    // The result of the insertion goes back to the script, unlike in zt_gfield_insertindexedkey,
    // which returns 0 whatever happens. The strings are arguments 1 to 3 here.
    return zt_field_insertkey(field, zt_tvekstringargument(1).text, zt_tvekstringargument(2).text,
                              zt_tvekstringargument(3).text);
}

int zt_gfield_insertindexedkey()
{
    // The index takes argument 1 and moves the three strings to 2 to 4, one place further than in
    // zt_gfield_insertkey.
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_insertindexedkey(field, zt_vek_argumentint(1), zt_tvekstringargument(2).text,
                                  zt_tvekstringargument(3).text, zt_tvekstringargument(4).text);
    return 0;
}

int zt_gfield_deletekey()
{
    // The index arrives just as the script gave it; this layer tests the field and leaves the
    // index to the engine function. The other indexed bindings work the same way.
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_deletekey(field, zt_vek_argumentint(1));
    return 0;
}

int zt_gfield_renamekey()
{
    // The key is chosen by its index, and the three strings follow in arguments 2 to 4, the same
    // layout as in zt_gfield_insertindexedkey.
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_renamekey(field, zt_vek_argumentint(1), zt_tvekstringargument(2).text, zt_tvekstringargument(3).text,
                           zt_tvekstringargument(4).text);
    return 0;
}

int zt_gfield_getnbkey()
{
    zt_tfield* field = fieldargument(__LINE__);
    // A null field counts as 0 keys, so a script loop that runs up to this count does nothing for
    // it.
    return field != nullptr ? zt_field_getnbkey(field) : 0;
}

void* zt_gfield_getindexedkeyname()
{
    zt_tfield* field = fieldargument(__LINE__);
    return field != nullptr ? zt_field_getindexedkeyname(field, zt_vek_argumentint(1)) : nullptr;
}

int zt_gfield_setindexedkeyname()
{
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_setindexedkeyname(field, zt_vek_argumentint(1), zt_tvekstringargument(2).text);
    return 0;
}

void* zt_gfield_getindexedkeyvalue()
{
    zt_tfield* field = fieldargument(__LINE__);
    return field != nullptr ? zt_field_getindexedkeyvalue(field, zt_vek_argumentint(1)) : nullptr;
}

int zt_gfield_setindexedkeyvalue()
{
    // Stores the script's text as given. The int and float setters end in the same engine call
    // after they have turned their number into text.
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_setindexedkeyvalue(field, zt_vek_argumentint(1), zt_tvekstringargument(2).text);
    return 0;
}

void* zt_gfield_getindexedkeycontrol()
{
    zt_tfield* field = fieldargument(__LINE__);
    return field != nullptr ? zt_field_getindexedkeycontrol(field, zt_vek_argumentint(1)) : nullptr;
}

int zt_gfield_setindexedkeycontrol()
{
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_setindexedkeycontrol(field, zt_vek_argumentint(1), zt_tvekstringargument(2).text);
    return 0;
}

int zt_gfield_getindexedkeyint()
{
    zt_tfield* field = fieldargument(__LINE__);
    // Argument 2 is the component to read. In zt_gfield_setindexedkeyint the same position holds
    // the number to store, since that setter has no component and writes a text with just that one
    // number.
    return field != nullptr ? zt_field_getindexedkeyint(field, zt_vek_argumentint(1), zt_vek_argumentint(2)) : 0;
}

int zt_gfield_getindexedkeyid()
{
    zt_tfield* field = fieldargument(__LINE__);
    return field != nullptr ? zt_field_getindexedkeyid(field, zt_vek_argumentint(1)) : 0;
}

int zt_gfield_setindexedkeyid()
{
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_setindexedkeyid(field, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gfield_getindexedkeycolor()
{
    // The components go to locals first and are then copied to arguments 2 to 5. With a null field
    // those arguments keep their former values, and the result is 0 in both cases.
    if (zt_tfield* field = fieldargument(__LINE__)) {
        int c[4];
        zt_field_getindexedkeycolor(field, zt_vek_argumentint(1), &c[0], &c[1], &c[2], &c[3]);
        setcolorarguments(c[0], c[1], c[2], c[3]);
    }
    return 0;
}

int zt_gfield_setindexedkeycolor()
{
    // Expects the layout the getter fills: after a get on key 3 has written arguments 2 to 5, a
    // set with the same argument list addresses key 3 with the same four components.
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_setindexedkeycolor(field, zt_vek_argumentint(1), zt_vek_argumentint(2), zt_vek_argumentint(3),
                                    zt_vek_argumentint(4), zt_vek_argumentint(5));
    return 0;
}

void* zt_gfield_getindexedkeyfield()
{
    zt_tfield* field = fieldargument(__LINE__);
    return field != nullptr ? zt_field_getindexedkeyfield(field, zt_vek_argumentint(1)) : nullptr;
}

int zt_gfield_setindexedkeyfield()
{
    // Argument 2 is a second field, the one to store. It is read as a plain pointer, so null is
    // handed on without a report, while a null in argument 0 stops the call.
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_setindexedkeyfield(field, zt_vek_argumentint(1), static_cast<zt_tfield*>(zt_vek_argumentvoid(2)));
    return 0;
}

int zt_gfield_moveindexedkeyup()
{
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_moveindexedkeyup(field, zt_vek_argumentint(1));
    return 0;
}

int zt_gfield_moveindexedkeydown()
{
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_moveindexedkeydown(field, zt_vek_argumentint(1));
    return 0;
}

int zt_gfield_moveindexedkeytopos()
{
    // Argument 1 is the key's present index and argument 2 the position it should get; swapping
    // them would move a different key.
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_moveindexedkeytopos(field, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

int zt_gfield_controlkey()
{
    // Handles a single key; zt_gfield_controlallkey makes this same engine call for the whole
    // field.
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_controlkey(field, zt_vek_argumentint(1));
    return 0;
}

int zt_gfield_getkeyindex()
{
    zt_tfield* field = fieldargument(__LINE__);
    // Indexes start at 0, so the 0 for a null field looks the same as the index of the first key.
    // The report tells the two apart.
    return field != nullptr ? zt_field_getkeyindex(field, zt_tvekstringargument(1).text) : 0;
}

void* zt_gfield_getnamedkeyvalue()
{
    zt_tfield* field = fieldargument(__LINE__);
    // The engine has its own named form for values, so the name is passed on directly and no index
    // is looked up here.
    return field != nullptr ? zt_field_getnamedkeyvalue(field, zt_tvekstringargument(1).text) : nullptr;
}

int zt_gfield_setnamedkeyvalue()
{
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_setnamedkeyvalue(field, zt_tvekstringargument(1).text, zt_tvekstringargument(2).text);
    return 0;
}

int zt_gfield_getnamedkeyint()
{
    zt_tfield* field = fieldargument(__LINE__);
    return field != nullptr ? zt_field_getnamedkeyint(field, zt_tvekstringargument(1).text, zt_vek_argumentint(2)) : 0;
}

float zt_gfield_getnamedkeyfloat()
{
    zt_tfield* field = fieldargument(__LINE__);
    // The float result makes this one of the two bindings whose functions return float; the table
    // at the end takes them beside the int and pointer ones.
    return field != nullptr ? zt_field_getnamedkeyfloat(field, zt_tvekstringargument(1).text, zt_vek_argumentint(2))
                            : 0.0f;
}

int zt_gfield_getnamedkeycolor()
{
    if (zt_tfield* field = fieldargument(__LINE__)) {
        int c[4];
        // The name occupies argument 1, just as the index does in the indexed form, so the
        // components land in arguments 2 to 5 here as well.
        zt_field_getnamedkeycolor(field, zt_tvekstringargument(1).text, &c[0], &c[1], &c[2], &c[3]);
        setcolorarguments(c[0], c[1], c[2], c[3]);
    }
    return 0;
}

int zt_gfield_setnamedkeycolor()
{
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_setnamedkeycolor(field, zt_tvekstringargument(1).text, zt_vek_argumentint(2), zt_vek_argumentint(3),
                                  zt_vek_argumentint(4), zt_vek_argumentint(5));
    return 0;
}

void* zt_gfield_getnamedkeyfield()
{
    zt_tfield* field = fieldargument(__LINE__);
    return field != nullptr ? zt_field_getnamedkeyfield(field, zt_tvekstringargument(1).text) : nullptr;
}

int zt_gfield_setnamedkeyfield()
{
    // As in the indexed form, a null in argument 2 is passed on unreported, and only a null in
    // argument 0 prevents the call.
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_setnamedkeyfield(field, zt_tvekstringargument(1).text,
                                  static_cast<zt_tfield*>(zt_vek_argumentvoid(2)));
    return 0;
}

int zt_gfield_movenamedkeytopos()
{
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_movenamedkeytopos(field, zt_tvekstringargument(1).text, zt_vek_argumentint(2));
    return 0;
}

int zt_gfield_setindexedkeyint()
{
    // Goes through the text helper, so the key ends up with decimal text: 42 is handed to the
    // value setter as the two characters 4 and 2.
    if (zt_tfield* field = fieldargument(__LINE__))
        setindexedint(field, zt_vek_argumentint(1), zt_vek_argumentint(2));
    return 0;
}

float zt_gfield_getindexedkeyfloat()
{
    zt_tfield* field = fieldargument(__LINE__);
    return field != nullptr ? zt_field_getindexedkeyfloat(field, zt_vek_argumentint(1), zt_vek_argumentint(2)) : 0.0f;
}

int zt_gfield_setindexedkeyfloat()
{
    if (zt_tfield* field = fieldargument(__LINE__))
        setindexedfloat(field, zt_vek_argumentint(1), zt_vek_argumentfloat(2));
    return 0;
}

int zt_gfield_setnamedkeyname()
{
    // Argument 1 is the name the key has now and argument 2 the new one. The lookup must finish
    // before the rename, which nesting the calls ensures. No test stands between them: whatever
    // index zt_field_getkeyindex gives for a name it does not find is the index the setter
    // receives. The other bindings built on this lookup behave alike.
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_setindexedkeyname(field, zt_field_getkeyindex(field, zt_tvekstringargument(1).text),
                                   zt_tvekstringargument(2).text);
    return 0;
}

int zt_gfield_setnamedkeyint()
{
    // Combines the lookup by name with the conversion to text, so it ends in the same value setter
    // as the indexed form.
    if (zt_tfield* field = fieldargument(__LINE__))
        setindexedint(field, zt_field_getkeyindex(field, zt_tvekstringargument(1).text), zt_vek_argumentint(2));
    return 0;
}

int zt_gfield_setnamedkeyfloat()
{
    if (zt_tfield* field = fieldargument(__LINE__))
        setindexedfloat(field, zt_field_getkeyindex(field, zt_tvekstringargument(1).text), zt_vek_argumentfloat(2));
    return 0;
}

void* zt_gfield_getnamedkeycontrol()
{
    zt_tfield* field = fieldargument(__LINE__);
    // The conditional also guards the lookup: with a null field neither zt_field_getkeyindex nor
    // the getter is called.
    return field != nullptr
               ? zt_field_getindexedkeycontrol(field, zt_field_getkeyindex(field, zt_tvekstringargument(1).text))
               : nullptr;
}

int zt_gfield_setnamedkeycontrol()
{
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_setindexedkeycontrol(field, zt_field_getkeyindex(field, zt_tvekstringargument(1).text),
                                      zt_tvekstringargument(2).text);
    return 0;
}

int zt_gfield_getnamedkeyid()
{
    zt_tfield* field = fieldargument(__LINE__);
    return field != nullptr
               ? zt_field_getindexedkeyid(field, zt_field_getkeyindex(field, zt_tvekstringargument(1).text))
               : 0;
}

int zt_gfield_setnamedkeyid()
{
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_setindexedkeyid(field, zt_field_getkeyindex(field, zt_tvekstringargument(1).text),
                                 zt_vek_argumentint(2));
    return 0;
}

int zt_gfield_movenamedkeyup()
{
    // Moves by index after the lookup. The index is found anew on every call, so a script can
    // repeat the move by name while the key's index changes.
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_moveindexedkeyup(field, zt_field_getkeyindex(field, zt_tvekstringargument(1).text));
    return 0;
}

int zt_gfield_movenamedkeydown()
{
    if (zt_tfield* field = fieldargument(__LINE__))
        zt_field_moveindexedkeydown(field, zt_field_getkeyindex(field, zt_tvekstringargument(1).text));
    return 0;
}

int zt_gfield_controlallkey()
{
    // Reads the count from the field itself and compares against it again on each pass. With nbkey
    // 3 the calls are for keys 0, 1 and 2; with 0 there are none.
    if (zt_tfield* field = fieldargument(__LINE__))
        for (int i = 0; i < field->nbkey; i++)
            zt_field_controlkey(field, i);
    return 0;
}

int zt_field_ginstall(zt_tvek* vekclass)
{
    // Pairs the script name, with zt_field_, with the function, with zt_gfield_. Being static, the
    // table is built once and lasts until the program ends, so pointers to it stay valid after
    // this call. A new binding needs a row here and a declaration in the header; without the row
    // scripts cannot find it.
    static const zt_tvekbinding bindings[] = {
        {"zt_field_ginstall", zt_gfield_ginstall},
        {"zt_field_new", zt_gfield_new},
        {"zt_field_free", zt_gfield_free},
        {"zt_field_deleteall", zt_gfield_deleteall},
        {"zt_field_copy", zt_gfield_copy},
        {"zt_field_getname", zt_gfield_getname},
        {"zt_field_setname", zt_gfield_setname},
        {"zt_field_getparentclass", zt_gfield_getparentclass},
        {"zt_field_setparentclass", zt_gfield_setparentclass},
        {"zt_field_gettexteditor", zt_gfield_gettexteditor},
        {"zt_field_settexteditor", zt_gfield_settexteditor},
        {"zt_field_getgrapheditor", zt_gfield_getgrapheditor},
        {"zt_field_setgrapheditor", zt_gfield_setgrapheditor},
        {"zt_field_load", zt_gfield_load},
        {"zt_field_save", zt_gfield_save},
        {"zt_field_loadchunck", zt_gfield_loadchunck},
        {"zt_field_savechunck", zt_gfield_savechunck},
        {"zt_field_importfromtexteditor", zt_gfield_importfromtexteditor},
        {"zt_field_exporttotexteditor", zt_gfield_exporttotexteditor},
        {"zt_field_insertkey", zt_gfield_insertkey},
        {"zt_field_insertindexedkey", zt_gfield_insertindexedkey},
        {"zt_field_deletekey", zt_gfield_deletekey},
        {"zt_field_renamekey", zt_gfield_renamekey},
        {"zt_field_getnbkey", zt_gfield_getnbkey},
        {"zt_field_getindexedkeyname", zt_gfield_getindexedkeyname},
        {"zt_field_setindexedkeyname", zt_gfield_setindexedkeyname},
        {"zt_field_getindexedkeyvalue", zt_gfield_getindexedkeyvalue},
        {"zt_field_setindexedkeyvalue", zt_gfield_setindexedkeyvalue},
        {"zt_field_getindexedkeycontrol", zt_gfield_getindexedkeycontrol},
        {"zt_field_setindexedkeycontrol", zt_gfield_setindexedkeycontrol},
        {"zt_field_getindexedkeyint", zt_gfield_getindexedkeyint},
        {"zt_field_getindexedkeyid", zt_gfield_getindexedkeyid},
        {"zt_field_setindexedkeyid", zt_gfield_setindexedkeyid},
        {"zt_field_getindexedkeycolor", zt_gfield_getindexedkeycolor},
        {"zt_field_setindexedkeycolor", zt_gfield_setindexedkeycolor},
        {"zt_field_getindexedkeyfield", zt_gfield_getindexedkeyfield},
        {"zt_field_setindexedkeyfield", zt_gfield_setindexedkeyfield},
        {"zt_field_moveindexedkeyup", zt_gfield_moveindexedkeyup},
        {"zt_field_moveindexedkeydown", zt_gfield_moveindexedkeydown},
        {"zt_field_moveindexedkeytopos", zt_gfield_moveindexedkeytopos},
        {"zt_field_controlkey", zt_gfield_controlkey},
        {"zt_field_getkeyindex", zt_gfield_getkeyindex},
        {"zt_field_getnamedkeyvalue", zt_gfield_getnamedkeyvalue},
        {"zt_field_setnamedkeyvalue", zt_gfield_setnamedkeyvalue},
        {"zt_field_getnamedkeyint", zt_gfield_getnamedkeyint},
        {"zt_field_getnamedkeyfloat", zt_gfield_getnamedkeyfloat},
        {"zt_field_getnamedkeycolor", zt_gfield_getnamedkeycolor},
        {"zt_field_setnamedkeycolor", zt_gfield_setnamedkeycolor},
        {"zt_field_getnamedkeyfield", zt_gfield_getnamedkeyfield},
        {"zt_field_setnamedkeyfield", zt_gfield_setnamedkeyfield},
        {"zt_field_movenamedkeytopos", zt_gfield_movenamedkeytopos},
        {"zt_field_setindexedkeyint", zt_gfield_setindexedkeyint},
        {"zt_field_getindexedkeyfloat", zt_gfield_getindexedkeyfloat},
        {"zt_field_setindexedkeyfloat", zt_gfield_setindexedkeyfloat},
        {"zt_field_setnamedkeyname", zt_gfield_setnamedkeyname},
        {"zt_field_setnamedkeyint", zt_gfield_setnamedkeyint},
        {"zt_field_setnamedkeyfloat", zt_gfield_setnamedkeyfloat},
        {"zt_field_getnamedkeycontrol", zt_gfield_getnamedkeycontrol},
        {"zt_field_setnamedkeycontrol", zt_gfield_setnamedkeycontrol},
        {"zt_field_getnamedkeyid", zt_gfield_getnamedkeyid},
        {"zt_field_setnamedkeyid", zt_gfield_setnamedkeyid},
        {"zt_field_movenamedkeyup", zt_gfield_movenamedkeyup},
        {"zt_field_movenamedkeydown", zt_gfield_movenamedkeydown},
        {"zt_field_controlallkey", zt_gfield_controlallkey},
    };
    // The class is passed on untested because null has a meaning here: it asks for registration as
    // plug-in callbacks.
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
