#include "engine/script/zt_veksubstitute.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekcompiler.hpp"

namespace {

// Replacements counted in one part before its chain is cut.
constexpr int kMaxReplacement = 65536;

struct zt_tvekalias
{
    const char* name;
    const char* word;
};

// Reference and pointer forms of the type words, as declarations of the standard header use them.
const zt_tvekalias kAliases[] = {
    {"rint", "int"},  {"rfloat", "float"}, {"rlong", "long"}, {"rvoid", "void"}, {"rstring", "string"},
    {"pint", "void"}, {"pfloat", "void"},  {"plong", "void"}, {"pvoid", "void"}, {"pstring", "void"},
};

struct zt_tveksize
{
    const char* name;
    const char* size;
};

const zt_tveksize kSizes[] = {
    {"sizeof::var", "8"},        {"sizeof::int8", "1"},    {"sizeof::uint8", "1"},   {"sizeof::int16", "2"},
    {"sizeof::uint16", "2"},     {"sizeof::int32", "4"},   {"sizeof::uint32", "4"},  {"sizeof::int64", "8"},
    {"sizeof::uint64", "8"},     {"sizeof::float32", "4"}, {"sizeof::float64", "8"}, {"sizeof::int", "4"},
    {"sizeof::float", "4"},      {"sizeof::long", "8"},    {"sizeof::void", "8"},    {"sizeof::string", "512"},
    {"sizeof::unicode", "1024"},
};
// Define substitution has no entry for this size.
const char* const kFullOnlySize = "sizeof::long";

enum class zt_tveksubstitution
{
    all,
    define,
};

int lower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
bool startswith(const char* text, const char* prefix) { return zt_str_beginscase(text, prefix); }

bool isdigit(int c) { return c >= '0' && c <= '9'; }

// A part under substitution and the case-folded crc of its current text, which the table
// lookups share; a replacement makes it anew.
struct zt_tvekpart
{
    char* text;
    uint32_t crc;

    void set(const char* replacement)
    {
        zt_str_copy(text, replacement);
        crc = zt_str_getcrccase(text);
    }
};

bool replacedefine(zt_tvekpart& part)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int index = zt_vek_compilefindcrc(vek.definename, part.text, part.crc);
    if (index < 0)
        return false;
    part.set(static_cast<const char*>(zt_xarray_getcell(vek.definevalue, index, 0)));
    return true;
}

// sprite::draw becomes sprite_draw, the flat name of a class type's member function.
bool replacemember(zt_tvekpart& part)
{
    const int separator = zt_vek_compilefindpair(part.text, ':');
    if (separator < 0 || zt_vek_compilefindcrc(ptr_tvekcontainer.declarationname, part.text, part.crc) >= 0)
        return false;
    char head[ZT_STR_SIZE];
    zt_str_middle(head, part.text, 0, separator);
    const int classtype = zt_vek_compilegetclasstype(head);
    if (classtype < 0)
        return false;
    zt_tvektext flat;
    flat << zt_stringarray_getstring(ptr_tvekcontainer.classtypename, classtype) << "_" << part.text + separator + 2;
    part.set(flat.text);
    return true;
}

// The first characters are compared before the names, as most parts are no alias.
bool replacealias(char* part)
{
    const int c = lower(part[0]);
    for (const zt_tvekalias& alias : kAliases)
        if (c == alias.name[0] && zt_str_cmpcase(part, alias.name) == 0) {
            zt_str_copy(part, alias.word);
            return true;
        }
    return false;
}

bool replacesize(char* part, zt_tveksubstitution mode)
{
    if (!startswith(part, "sizeof::"))
        return false;
    for (const zt_tveksize& size : kSizes)
        if (zt_str_cmpcase(part, size.name) == 0) {
            if (mode == zt_tveksubstitution::define && zt_str_cmpcase(part, kFullOnlySize) == 0)
                return false;
            zt_str_copy(part, size.size);
            return true;
        }
    return false;
}

bool replaceusertype(const zt_tvekpart& part)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilefindcrc(vek.vektypename, part.text, part.crc) >= 0) {
        zt_str_copy(part.text, "void");
        return true;
    }
    const int sized = zt_vek_compilefindcrc(vek.typesizename, part.text, part.crc);
    if (sized < 0)
        return false;
    zt_str_inttodec(part.text, zt_vek_compiletyperecord(sized)->size);
    return true;
}

// A member name written alone is its byte offset within its record.
bool replaceoffset(const zt_tvekpart& part)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int field = zt_vek_compilefindcrc(vek.fieldname, part.text, part.crc);
    if (field < 0)
        return false;
    zt_str_inttodec(part.text, static_cast<int>(zt_stringarray_getuserid(vek.fieldname, field)));
    return true;
}

// The name is compared first: it rarely matches, while a local's name rarely is its register.
bool replacelocal(char* part)
{
    int count = 0;
    zt_tveklocal* locals = zt_vek_compilelocals(&count);
    for (int i = 0; i < count; i++) {
        zt_tveklocal& local = locals[i];
        if (zt_vek_compileislocal(local, part) && zt_str_cmpcase(local.name, local.reg) != 0) {
            local.usecount++;
            zt_str_copy(part, local.reg);
            return true;
        }
    }
    return false;
}

bool replaceclassname(zt_tvek* vekclass, char* part)
{
    if (vekclass == nullptr || zt_str_cmpcase(part, "classname") != 0)
        return false;
    zt_str_copy(part, vekclass->name);
    return true;
}

// The rules on one part; true when anything was replaced.
bool substitutepart(zt_tvek* vekclass, char* text, zt_tveksubstitution mode, bool first)
{
    const bool all = mode == zt_tveksubstitution::all;
    bool replaced = false;
    int counted = 0;
    zt_tvekpart part{text, zt_str_getcrccase(text)};
    while (counted < kMaxReplacement) {
        if (replacedefine(part)) {
            counted++;
        } else if (replacemember(part)) {
        } else if (replacealias(text) || replacesize(text, mode) ||
                   (all && (replaceusertype(part) || (first && replaceoffset(part))))) {
            return true;
        } else if (all && (replacelocal(text) || replaceclassname(vekclass, text))) {
            part.crc = zt_str_getcrccase(text);
            counted++;
        } else {
            return replaced;
        }
        replaced = true;
    }
    return replaced;
}

// A name with a "." is substituted as the parts before and after its first ".".
int substitute(zt_tvek* vekclass, char* name, zt_tveksubstitution mode)
{
    const int dot = zt_vek_compilefindchar(name, '.');
    if (isdigit(name[0]) || startswith(name, "string::") || dot < 0)
        return substitutepart(vekclass, name, mode, true) ? 1 : 0;
    char head[ZT_STR_SIZE];
    char tail[ZT_STR_SIZE];
    zt_str_middle(head, name, 0, dot);
    zt_str_copy(tail, name + dot + 1);
    // Both parts are substituted, whatever the first gave.
    const bool first = substitutepart(vekclass, head, mode, true);
    const bool second = substitutepart(vekclass, tail, mode, false);
    const bool replaced = first || second;
    if (replaced) {
        zt_str_copy(name, head);
        zt_str_append(name, ".");
        zt_str_append(name, tail);
    }
    return replaced ? 1 : 0;
}

// ---------------------------------------------------------------- type queries

int valuetype(int type) { return type >= ZT_VEK_TYPEPOINTER ? ZT_VEK_TYPEPOINTER : type; }

int fieldvaluetype(int code)
{
    if (code == ZT_VEK_FIELDFLOAT || code == ZT_VEK_FIELDFLOAT32 || code == ZT_VEK_FIELDFLOAT64)
        return ZT_VEK_TYPEFLOAT;
    if (code == ZT_VEK_FIELDVOID || code >= ZT_VEK_FIELDUSERTYPE)
        return ZT_VEK_TYPEPOINTER;
    return ZT_VEK_TYPEINT;
}

struct zt_tvekresulttype
{
    const char* name;
    int type;
};

// Machine instructions written in call form leave a result of a known type in register 0.
const zt_tvekresulttype kKeywordFunctions[] = {
    {"peekint8", 0},    {"peekuint8", 0},   {"peekint16", 0},  {"peekuint16", 0}, {"peekint32", 0},
    {"peekuint32", 0},  {"peekint64", 0},   {"peekuint64", 0}, {"peekint", 0},    {"peekfloat32", 1},
    {"peekfloat64", 1}, {"peekfloat", 1},   {"peeklong", 2},   {"peekvoid", 2},   {"addressof", 2},
    {"casttoint", 0},   {"casttofloat", 1}, {"casttolong", 2}, {"casttovoid", 2},
};

int keywordfunctiontype(const char* name)
{
    for (const zt_tvekresulttype& k : kKeywordFunctions)
        if (zt_str_cmpcase(name, k.name) == 0)
            return k.type;
    return -1;
}

// A type word after full substitution; "nothing" answers nothing.
int typeword(zt_tvek* vekclass, const char* field, int nothing)
{
    char word[ZT_STR_SIZE];
    zt_str_copy(word, field);
    zt_vek_compilecheckalldefine(vekclass, word);
    if (zt_str_cmpcase(word, "int") == 0)
        return ZT_VEK_TYPEINT;
    if (zt_str_cmpcase(word, "float") == 0)
        return ZT_VEK_TYPEFLOAT;
    if (zt_str_cmpcase(word, "long") == 0 || zt_str_cmpcase(word, "void") == 0 || zt_str_cmpcase(word, "string") == 0 ||
        zt_vek_compilefind(ptr_tvekcontainer.vektypename, word) >= 0)
        return ZT_VEK_TYPEPOINTER;
    if (zt_str_cmpcase(word, "nothing") == 0)
        return nothing;
    return -1;
}

// Field number field of the latest declaration of name as a type word.
int declarationfield(zt_tvek* vekclass, const char* name, int field, int nothing)
{
    const int index = zt_vek_compilegetdeclaration(name);
    if (index < 0)
        return -1;
    char word[ZT_STR_SIZE];
    if (zt_vek_getfield(word, zt_vek_compiledeclaration(index)->text, field) < 0)
        return -1;
    return typeword(vekclass, word, nothing);
}

int variabletype(const char* name)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int index = vek.variablename != nullptr ? zt_stringarray_getstringindex(vek.variablename, name) : -1;
    return index < 0 ? -1 : valuetype(vek.variable[index].type);
}

bool islabelof(zt_tstringarray* table, const char* name) { return zt_vek_compilefind(table, name) >= 0; }

// Steps 4 to 7: consts, variables, class variables and members.
int storagetype(zt_tvek* vekclass, const char* name)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int constant = zt_vek_compilefind(vek.constname, name);
    if (constant >= 0)
        return valuetype(static_cast<int>(zt_stringarray_getuservalue(vek.constname, constant)));
    int type = variabletype(name);
    if (type >= 0)
        return type;
    zt_tvektext qualified;
    qualified << vekclass->name << "::" << name;
    type = variabletype(qualified.text);
    if (type >= 0)
        return type;
    const int dot = zt_vek_compilefindchar(name, '.');
    const int field = dot >= 0 ? zt_vek_compilefind(vek.fieldname, name + dot + 1) : -1;
    if (field >= 0)
        return fieldvaluetype(static_cast<int>(zt_stringarray_getuservalue(vek.fieldname, field)));
    return -1;
}

// Steps 8 to 12: labels, literals, tables and references.
int referencetype(zt_tvek* vekclass, const char* name)
{
    if (islabelof(vekclass->labelname, name))
        return ZT_VEK_TYPEINT;
    if (startswith(name, "string::") || zt_str_cmpcase(name, "this") == 0)
        return ZT_VEK_TYPEPOINTER;
    if (islabelof(vekclass->stringlabelname, name) || islabelof(vekclass->datalabelname, name) ||
        islabelof(vekclass->bytelabelname, name) || startswith(name, "class::"))
        return ZT_VEK_TYPEPOINTER;
    if (startswith(name, "const::"))
        return ZT_VEK_TYPEINT;
    return -1;
}

bool isnumber(const char* text) { return isdigit(text[0]) || (text[0] == '-' && isdigit(text[1])); }

} // namespace

int zt_vek_compilecheckalldefine(zt_tvek* vekclass, char* name)
{
    return substitute(vekclass, name, zt_tveksubstitution::all);
}

int zt_vek_compilecheckdefine(zt_tvek* vekclass, char* name)
{
    return substitute(vekclass, name, zt_tveksubstitution::define);
}

int zt_vek_compilechecklocal(zt_tvek*, char* name)
{
    bool replaced = false;
    for (int counted = 0; counted < kMaxReplacement && replacelocal(name); counted++)
        replaced = true;
    return replaced ? 1 : 0;
}

int zt_vek_gettype(zt_tvek* vekclass, const char* name)
{
    if (vekclass == nullptr || name == nullptr || name[0] == 0)
        return -1;
    char copy[ZT_STR_SIZE];
    zt_str_copy(copy, name);
    zt_vek_compilecheckalldefine(vekclass, copy);
    if (isnumber(copy))
        return zt_vek_compilefindchar(copy, '.') >= 0 ? ZT_VEK_TYPEFLOAT : ZT_VEK_TYPEINT;
    int type = storagetype(vekclass, copy);
    if (type < 0)
        type = referencetype(vekclass, copy);
    if (type < 0)
        type = keywordfunctiontype(copy);
    if (type < 0)
        type = declarationfield(vekclass, copy, 1, -1);
    return type;
}

int zt_vek_getfunctiontype(zt_tvek* vekclass, const char* name)
{
    if (vekclass == nullptr || name == nullptr || name[0] == 0)
        return -1;
    const int type = keywordfunctiontype(name);
    return type >= 0 ? type : declarationfield(vekclass, name, 1, -1);
}

int zt_vek_getfunctionparamtype(zt_tvek* vekclass, const char* name, int k)
{
    if (vekclass == nullptr || name == nullptr || k < 0)
        return -1;
    return declarationfield(vekclass, name, 2 * k + 3, ZT_VEK_TYPEINT);
}
