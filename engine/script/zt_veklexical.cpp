#include "engine/script/zt_veklexical.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekblock.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekexecdata.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "engine/script/zt_veksubstitute.hpp"

namespace {

constexpr const char kFile[] = "zt_veklexical.cpp";
// Symbols the trigger reads, elements a chain or an argument list takes.
constexpr int kMaxSymbol = 512;
constexpr int kMaxElement = 512;

bool is(const char* a, const char* b) { return zt_str_cmpcase(a, b) == 0; }
// A symbol that is the one sign c; a sign has no other case, so this is is(s, c as a text).
bool issign(const char* s, char c) { return s[0] == c && s[1] == 0; }

// ---------------------------------------------------------------- symbols

bool iswordchar(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '_' ||
           c == '$' || c == '@' || c == ':' || c == '"' || c == '\'';
}

struct zt_tveksymbols
{
    const char* text;
    int p = 0;

    explicit zt_tveksymbols(const char* source) : text(source) {}

    static void append(char* out, int& n, int c)
    {
        if (n < ZT_STR_MAXLENGTH) {
            out[n++] = static_cast<char>(c);
            out[n] = 0;
        }
    }

    // The next symbol into out; false at the end of the text or at a comment.
    bool next(char* out)
    {
        int n = 0;
        out[0] = 0;
        for (;;) {
            const int c = static_cast<unsigned char>(text[p]);
            if (c == 0)
                return false;
            p++;
            if (c == ' ') {
                while (text[p] == ' ')
                    p++;
                if (text[p] == 0)
                    return false;
                continue;
            }
            if (iswordchar(c)) {
                word(out, n, c);
                return true;
            }
            if (c == ';' || (c == '/' && (text[p] == '/' || text[p] == '*'))) {
                // A comment ends the text for every later read.
                p = zt_str_getsize(text);
                return false;
            }
            append(out, n, c);
            return true;
        }
    }

    // A word from its first character c; a quoted part runs to its closing quote.
    void word(char* out, int& n, int c)
    {
        for (;;) {
            append(out, n, c);
            if (c == '"' || c == '\'') {
                while (text[p] != 0) {
                    const int d = static_cast<unsigned char>(text[p++]);
                    append(out, n, d);
                    if (d == c)
                        break;
                }
            }
            c = static_cast<unsigned char>(text[p]);
            if (!iswordchar(c))
                return;
            p++;
        }
    }
};

// ---------------------------------------------------------------- elements

struct zt_tvekelements
{
    zt_tveksymbols symbols;
    char pending[ZT_STR_SIZE] = {};
    bool haspending = false;

    explicit zt_tvekelements(const char* text) : symbols(text) {}

    bool symbol(char* out)
    {
        if (!haspending)
            return symbols.next(out);
        zt_str_copy(out, pending);
        haspending = false;
        return true;
    }

    // The symbols of a group up to the bracket that closes it; false when the text ends first.
    bool group(zt_tvektext& out, char open, char close, bool call)
    {
        int depth = 1;
        char s[ZT_STR_SIZE];
        for (;;) {
            if (!symbol(s)) {
                ptr_tvekcontainer.error = 1;
                return false;
            }
            if (issign(s, open))
                depth++;
            else if (issign(s, close) && --depth == 0)
                return true;
            out << (call && depth == 1 && issign(s, ',') ? "),(" : s);
        }
    }

    // 1 with the next element in out, 0 at the end, -1 for a group left open.
    int next(char* out)
    {
        out[0] = 0;
        char s[ZT_STR_SIZE];
        if (!symbol(s))
            return 0;
        zt_tvektext element;
        if (issign(s, '(') || issign(s, '{')) {
            const bool round = issign(s, '(');
            if (!group(element, round ? '(' : '{', round ? ')' : '}', false))
                return -1;
        } else if (iswordchar(static_cast<unsigned char>(s[0]))) {
            element << s;
            char t[ZT_STR_SIZE];
            if (symbol(t)) {
                if (issign(t, '(')) {
                    element << "{(";
                    if (!group(element, '(', ')', true))
                        return -1;
                    element << ")}";
                } else {
                    zt_str_copy(pending, t);
                    haspending = true;
                }
            }
        } else {
            element << s;
        }
        zt_str_copy(out, element.text);
        return 1;
    }
};

// The elements of one text, cut in order as they are first asked for and kept, so that the
// translator reads each of them again without walking the text from its start. A group left open
// ends the list where it stands, with the error flag set when it is met, as a fresh walk does.
class zt_tvekelementlist
{
public:
    explicit zt_tvekelementlist(const char* text) : elements(text) {}

    // Element n into out; false (out empty) when the text has fewer elements.
    bool get(char* out, int n)
    {
        while (!ended && static_cast<int>(cut.size()) <= n) {
            char e[ZT_STR_SIZE];
            if (elements.next(e) > 0)
                cut.emplace_back(e);
            else
                ended = true;
        }
        if (n >= static_cast<int>(cut.size())) {
            out[0] = 0;
            return false;
        }
        zt_str_copy(out, cut[static_cast<size_t>(n)].c_str());
        return true;
    }

private:
    zt_tvekelements elements;
    std::vector<std::string> cut;
    bool ended = false;
};

bool element(char* out, const char* text, int n) { return zt_vek_lexicalgetexpression(out, text, n) == 0; }

bool hassymbol(const char* text, int n, const char* symbol)
{
    char s[ZT_STR_SIZE];
    return zt_vek_lexicalgetsymbol(s, text, n) == 0 && is(s, symbol);
}

// ---------------------------------------------------------------- the translator

struct zt_tveklinelist
{
    int count = 0;
    char* cells = nullptr;

    ~zt_tveklinelist() { zt_array_freedebug(&count, reinterpret_cast<void**>(&cells), kFile, __LINE__); }
    char* line(int i) { return cells + i * ZT_STR_SIZE; }
};

void emit(int* linecount, char** lines, const char* text)
{
    char* cell = static_cast<char*>(
        zt_array_insertcelldebug(linecount, reinterpret_cast<void**>(lines), ZT_STR_SIZE, *linecount, kFile, __LINE__));
    zt_str_copy(cell, text);
}

struct zt_tvektranslation
{
    zt_tvek* vekclass;
    int* linecount;
    char** lines;

    void add(const zt_tvektext& text) const { emit(linecount, lines, text.text); }
};

// Register prefixes by value type.
const char* const kRegisterPrefix[] = {"$d", "$f", "$a"};

const char* const kOperatorTexts[] = {"==", "!=", "<>", "<", "<=", ">", ">=", "||", "!|", "&&", "!&", "^^", "!^"};

bool isoperatortext(const char* text)
{
    for (const char* o : kOperatorTexts)
        if (is(text, o))
            return true;
    return false;
}

struct zt_tvekoperator
{
    char symbol;
    const char* mnemonic;
};

const zt_tvekoperator kOperators[] = {
    {'+', "add"}, {'-', "sub"}, {'*', "mul"}, {'/', "div"}, {'%', "mod"},
    {'|', "or"},  {'&', "and"}, {'^', "xor"}, {'<', "sal"}, {'>', "sar"},
};

// The mnemonic of a one-character operator text, null for anything else.
const char* mnemonic(const char* text)
{
    if (text[0] == 0 || text[1] != 0)
        return nullptr;
    for (const zt_tvekoperator& o : kOperators)
        if (text[0] == o.symbol)
            return o.mnemonic;
    return nullptr;
}

zt_tvektext registername(int type, int number)
{
    zt_tvektext name;
    name << kRegisterPrefix[type] << number;
    return name;
}

void translate(const zt_tvektranslation& t, char* out, const char* text, int type);

// A call form name{(arg),(arg)}: the arguments, the temporaries of the enclosing expression
// saved around calls of script functions, and the result moved out of register 0.
void translatecall(const zt_tvektranslation& t, char* out, const char* name, const char* arguments, int n)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    zt_tvektext call;
    call << name << " ";
    int k = 0;
    char argument[ZT_STR_SIZE];
    zt_tvekelementlist list(arguments);
    for (int j = 0; list.get(argument, j); j++) {
        if (j >= kMaxElement)
            return;
        const int type = zt_vek_getfunctionparamtype(t.vekclass, name, k);
        char o[ZT_STR_SIZE];
        translate(t, o, argument, type < 0 ? ZT_VEK_TYPEINT : type);
        if (is(o, ","))
            continue;
        if (j != 0)
            call << ",";
        call << o;
        k++;
    }
    char expanded[ZT_STR_SIZE];
    zt_str_copy(expanded, name);
    zt_vek_compilecheckdefine(t.vekclass, expanded);
    const int declaration = zt_vek_compilegetdeclaration(expanded);
    const bool save = declaration >= 0 && zt_vek_compiledeclaration(declaration)->kind != ZT_VEK_DECLAREEXTERNFUNCTION;
    for (int r = 1; save && r < n; r++)
        t.add(zt_tvektext() << "pushreg " << r);
    t.add(call);
    for (int r = n - 1; save && r >= 1; r--)
        t.add(zt_tvektext() << "popreg " << r);
    const int result = zt_vek_getfunctiontype(t.vekclass, expanded);
    if (result < 0)
        return;
    const int m = vek.nexttemporary - 1;
    zt_str_copy(out, registername(result, m).text);
    t.add(zt_tvektext() << "mov " << out << "," << registername(result, 0).text);
}

// The first operand of a chain, with a leading minus; false after an error (the store follows).
bool firstoperand(const zt_tvektranslation& t, zt_tvekelementlist& list, int& j, int n, int& type, char* out)
{
    char e[ZT_STR_SIZE];
    char o[ZT_STR_SIZE];
    list.get(e, j);
    translate(t, o, e, type);
    const bool minus = is(o, "-");
    if (minus) {
        if (!list.get(e, ++j)) {
            ptr_tvekcontainer.error = 1;
            return false;
        }
        translate(t, o, e, type);
    }
    int found = zt_vek_gettype(t.vekclass, o);
    if (found < 0 && o[0] >= '0' && o[0] <= '9')
        found = zt_str_find(o, ".") >= 0 ? ZT_VEK_TYPEFLOAT : ZT_VEK_TYPEINT;
    if (found < 0) {
        zt_vek_error("Error: Using invalid type", o, ptr_tvekcontainer.linenumber);
        ptr_tvekcontainer.error = 1;
        return false;
    }
    if (found != type && (type == ZT_VEK_TYPEINT || (type == ZT_VEK_TYPEPOINTER && found == ZT_VEK_TYPEFLOAT)))
        type = found;
    zt_str_copy(out, registername(type, n).text);
    t.add(zt_tvektext() << "mov " << out << "," << o);
    if (minus)
        t.add(zt_tvektext() << "neg " << out);
    j++;
    return true;
}

// An operator chain: the value built up in register n, then stored into the target of an
// assignment or a compound assignment.
void translatechain(const zt_tvektranslation& t, char* out, zt_tvekelementlist& list, int type, int n)
{
    char e0[ZT_STR_SIZE], e1[ZT_STR_SIZE], e2[ZT_STR_SIZE];
    list.get(e0, 0);
    const bool has1 = list.get(e1, 1);
    const bool has2 = list.get(e2, 2);
    const int start = has1 && is(e1, "=") ? 2 : has2 && is(e2, "=") ? 3 : 0;
    int j = start;
    char e[ZT_STR_SIZE];
    if (list.get(e, j) && firstoperand(t, list, j, n, type, out)) {
        while (j < kMaxElement && list.get(e, j)) {
            char o[ZT_STR_SIZE];
            translate(t, o, e, type);
            j++;
            const char* operation = mnemonic(o);
            if (operation == nullptr) {
                ptr_tvekcontainer.error = 1;
                continue;
            }
            char right[ZT_STR_SIZE];
            if (!list.get(right, j))
                return;
            char o2[ZT_STR_SIZE];
            translate(t, o2, right, type);
            j++;
            t.add(zt_tvektext() << operation << " " << out << "," << o2);
        }
    }
    if (start == 2)
        t.add(zt_tvektext() << "mov " << e0 << "," << out);
    if (start == 3 && mnemonic(e1) != nullptr)
        t.add(zt_tvektext() << mnemonic(e1) << " " << e0 << "," << out);
}

void translate(const zt_tvektranslation& t, char* out, const char* text, int type)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    char e0[ZT_STR_SIZE];
    char e1[ZT_STR_SIZE];
    zt_tvekelementlist list(text);
    const bool has0 = list.get(e0, 0);
    if (!list.get(e1, 1)) {
        if (!has0 || is(e0, text))
            zt_str_copy(out, text);
        else
            translate(t, out, e0, type);
        return;
    }
    if (isoperatortext(text)) {
        zt_str_copy(out, text);
        return;
    }
    const int n = vek.nexttemporary++;
    zt_str_copy(out, registername(type, n).text);
    if (n > ZT_VEK_LASTTEMPORARY) {
        if (n == ZT_VEK_LASTTEMPORARY + 1)
            zt_vek_error("Error: Too many temporary registers in expression", text, vek.linenumber);
        vek.error = 1;
        return;
    }
    if (hassymbol(text, 1, "{"))
        translatecall(t, out, e0, e1, n);
    else
        translatechain(t, out, list, type, n);
}

// ---------------------------------------------------------------- folding

const char* const kForwardable[] = {"mov", "or", "and", "xor", "add", "sub", "mul", "div", "mod", "sal", "sar"};

bool isforwardable(const char* keyword)
{
    for (const char* k : kForwardable)
        if (is(keyword, k))
            return true;
    return false;
}

// Field n of a folded line, expanded as every operand is.
void foldfield(zt_tvek* vekclass, char* out, const char* line, int n)
{
    zt_vek_getfield(out, line, n);
    zt_vek_compilecheckalldefine(vekclass, out);
}

// The constant of a not, neg or sqrt applied to the constant source; false for anything else.
bool foldconstant(const char* operation, const char* source, char* out)
{
    if (!(source[0] >= '0' && source[0] <= '9') && source[0] != '-')
        return false;
    const bool point = zt_str_find(source, ".") >= 0;
    if (is(operation, "not")) {
        zt_str_inttodec(out, ~zt_str_dectoint(source));
    } else if (is(operation, "neg") && point) {
        zt_str_floattodec(out, -zt_str_dectofloat(source));
    } else if (is(operation, "neg")) {
        zt_str_inttodec(out, static_cast<int>(0u - static_cast<uint32_t>(zt_str_dectoint(source))));
    } else if (is(operation, "sqrt")) {
        zt_str_floattodec(out, zt_vek_sqrt(zt_str_dectofloat(source)));
    } else {
        return false;
    }
    return true;
}

// Merges line i into line i + 1 when the next line reads the temporary that line i moves into.
bool foldpair(zt_tvek* vekclass, zt_tveklinelist& list, int i)
{
    char keyword[ZT_STR_SIZE], target[ZT_STR_SIZE], source[ZT_STR_SIZE];
    foldfield(vekclass, keyword, list.line(i), 0);
    if (!is(keyword, "mov") || i + 1 >= list.count)
        return false;
    foldfield(vekclass, target, list.line(i), 1);
    foldfield(vekclass, source, list.line(i), 2);
    char next[ZT_STR_SIZE], first[ZT_STR_SIZE], second[ZT_STR_SIZE];
    foldfield(vekclass, next, list.line(i + 1), 0);
    foldfield(vekclass, first, list.line(i + 1), 1);
    foldfield(vekclass, second, list.line(i + 1), 2);
    zt_tvektext merged;
    char value[ZT_STR_SIZE];
    if (isforwardable(next) && is(second, target))
        merged << next << " " << first << "," << source;
    else if (is(first, target) && foldconstant(next, source, value))
        merged << "mov " << target << "," << value;
    else
        return false;
    zt_str_copy(list.line(i), merged.text);
    zt_array_deletecelldebug(&list.count, reinterpret_cast<void**>(&list.cells), ZT_STR_SIZE, i + 1, kFile, __LINE__);
    return true;
}

// After a merge the pairs before the merged line are as they were, and were found apart: the
// walk goes on from the pair that ends at the merged line.
void fold(zt_tvek* vekclass, zt_tveklinelist& list)
{
    int i = 0;
    while (i < list.count)
        i = foldpair(vekclass, list, i) ? std::max(i - 1, 0) : i + 1;
}

// ---------------------------------------------------------------- the for and case forms

void report(const char* message, const char* line) { zt_vek_error(message, line, ptr_tvekcontainer.linenumber); }

// The arguments of a call form statement: the list inside its braces.
bool argumentlist(const char* line, char* arguments)
{
    char call[ZT_STR_SIZE];
    return element(call, line, 0) && element(arguments, call, 1);
}

int forform(const char* line)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    char arguments[ZT_STR_SIZE];
    char a[9][ZT_STR_SIZE];
    char beyond[ZT_STR_SIZE];
    if (!argumentlist(line, arguments) || !element(a[8], arguments, 8) || element(beyond, arguments, 10)) {
        report("Error: 'for', invalid argument", line);
        return 0;
    }
    for (int i = 0; i < 8; i += 2)
        element(a[i], arguments, i);
    const int first = zt_vek_compiletakelabels(4);
    zt_vek_compilepushlines({(zt_tvektext() << a[0] << "=" << a[2]).text, zt_vek_compilegotoline(first + 1).text,
                             zt_vek_compilelabelline(first).text, (zt_tvektext() << a[0] << "+=" << a[8]).text,
                             zt_vek_compilelabelline(first + 1).text,
                             (zt_tvektext() << "if(" << a[0] << "," << a[4] << "," << a[6] << ")").text, "else",
                             zt_vek_compilegotoline(first + 2).text, "endif"});
    *zt_vek_compilepushentry(vek.nbfor, vek.forstack) = first;
    return -1;
}

int caseform(const char* line)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    char arguments[ZT_STR_SIZE];
    char value[ZT_STR_SIZE];
    char beyond[ZT_STR_SIZE];
    if (!argumentlist(line, arguments) || !element(value, arguments, 0) || element(beyond, arguments, 1)) {
        report("Error: 'case', invalid argument", line);
        return 0;
    }
    zt_tvekselect* block = zt_xarray_getnbcell(vek.select) > 0
                               ? static_cast<zt_tvekselect*>(zt_xarray_getcellend(vek.select, 0))
                               : nullptr;
    if (block == nullptr) {
        report("Error: 'case', without select", line);
        return 0;
    }
    if (block->nbcase == -1) {
        report("Error: 'case', used after default", line);
        return 0;
    }
    block->nbcase++;
    const char* letter = block->valuetype == ZT_VEK_TYPEFLOAT     ? "$f"
                         : block->valuetype == ZT_VEK_TYPEPOINTER ? "$a"
                                                                  : "$d";
    zt_vek_compilepushlines(
        {zt_vek_compilegotoline(block->endlabel).text, "endif",
         (zt_tvektext() << "if(" << letter << ZT_VEK_SCRATCHREGISTER << ",==," << value << ")").text});
    return -1;
}

// An expression statement: a parenthesis anywhere, or "=" as its second or third symbol.
bool isexpressionstatement(const char* line)
{
    zt_tveksymbols symbols(line);
    char s[ZT_STR_SIZE];
    for (int n = 0; n < kMaxSymbol && symbols.next(s); n++)
        if (issign(s, '(') || issign(s, ')') || ((n == 1 || n == 2) && issign(s, '=')))
            return true;
    return false;
}

bool iselseif(const char* keyword)
{
    if (zt_str_findcase(keyword, "elseif") != 0)
        return false;
    const char* rest = keyword + 6;
    return rest[0] == 0 || (rest[0] >= '2' && rest[0] <= '8' && rest[1] == 0);
}

// Lines the rewriting places before a statement's own lines: the branch separation of an
// elseif, the loop top of a while, the continue target of a loopwhile.
void prefixlines(zt_tvek* vekclass, const char* keyword, int* linecount, char** lines)
{
    zt_tvektext prefix[2];
    int count = 0;
    if (iselseif(keyword))
        count = zt_vek_compileseparation(vekclass, prefix);
    else if (is(keyword, "while"))
        prefix[count++] = zt_vek_compilelabelline(ptr_tvekcontainer.nblabel);
    else if (is(keyword, "loopwhile"))
        count = zt_vek_compileloopwhiletop(vekclass, prefix);
    for (int i = 0; i < count; i++)
        emit(linecount, lines, prefix[i].text);
}

// ---------------------------------------------------------------- method calls

bool isnamechar(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '$' || c == ':' ||
           c == '_' || c == '.';
}

// Position of the next arrow "->" outside quotes from position from, -1 when there is none.
int findarrow(const char* line, int from)
{
    int quote = 0;
    for (int i = 0; line[i] != 0 && i < ZT_STR_MAXLENGTH; i++) {
        const char c = line[i];
        if (quote != 0) {
            if (c == quote && line[i + 1] == quote)
                i++;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '-' && line[i + 1] == '>' && i >= from) {
            return i;
        }
    }
    return -1;
}

// The object name collected backwards from the arrow at position arrow (blanks skipped); the
// prefix ends at prefixend (the character that ended the name included).
void objectname(const char* line, int arrow, char* name, int* prefixend)
{
    char reversed[ZT_STR_SIZE];
    int n = 0;
    int i = arrow - 1;
    for (; i >= 0; i--) {
        const char c = line[i];
        if (c == ' ' || c == '\t')
            continue;
        if (!isnamechar(static_cast<unsigned char>(c)))
            break;
        reversed[n++] = c;
    }
    *prefixend = i + 1;
    for (int k = 0; k < n; k++)
        name[k] = reversed[n - 1 - k];
    name[n] = 0;
}

// Class type index of a bound object name, or of the part after its first "."; -1 when unbound.
int boundclasstype(const char* name)
{
    zt_tstringarray* uses = ptr_tvekcontainer.classuse;
    int use = zt_stringarray_getstringindex(uses, name);
    const int dot = zt_str_find(name, ".");
    if (use < 0 && dot >= 0)
        use = zt_stringarray_getstringindex(uses, name + dot + 1);
    return use < 0 ? -1 : static_cast<int>(zt_stringarray_getuservalue(uses, use));
}

// The line with the method call at arrow rewritten as a call of the class type's function.
void rewritecall(char* line, int arrow, int prefixend, const char* name, int classtype)
{
    zt_tvektext rewritten;
    char prefix[ZT_STR_SIZE];
    zt_str_middle(prefix, line, 0, prefixend);
    rewritten << prefix << zt_stringarray_getstring(ptr_tvekcontainer.classtypename, classtype);
    const int size = zt_str_getsize(rewritten.text);
    if (size > 0 && rewritten.text[size - 1] != '_' && rewritten.text[size - 1] != ':')
        rewritten << "_";
    const char* after = line + arrow + 2;
    const char* bracket = std::strchr(after, '(');
    if (bracket == nullptr) {
        rewritten << after;
    } else {
        char method[ZT_STR_SIZE];
        zt_str_middle(method, after, 0, static_cast<int>(bracket - after) + 1);
        rewritten << method << name;
        const char* rest = bracket + 1;
        while (*rest == ' ' || *rest == '\t') {
            const char blank[2] = {*rest, 0};
            rewritten << blank;
            rest++;
        }
        rewritten << (*rest == ')' ? "" : ",") << rest;
    }
    // The rewritten text begins with the line's own leading blanks unless the prefix is empty.
    zt_tvektext result;
    for (int i = 0; prefixend == 0 && (line[i] == ' ' || line[i] == '\t'); i++)
        result << (line[i] == ' ' ? " " : "\t");
    result << rewritten.text;
    zt_str_copy(line, result.text);
}

} // namespace

int zt_vek_lexicalgetsymbol(char* out, const char* text, int n)
{
    zt_tveksymbols symbols(text);
    for (int i = 0; i <= n; i++)
        if (!symbols.next(out)) {
            out[0] = 0;
            return -1;
        }
    return 0;
}

int zt_vek_lexicalgetexpression(char* out, const char* text, int n)
{
    zt_tvekelements elements(text);
    for (int k = 0; k <= n; k++)
        if (elements.next(out) <= 0) {
            out[0] = 0;
            return -1;
        }
    return 0;
}

void zt_vek_lexicalprocess(zt_tvek* vekclass, char* out, const char* expr, int type, int* linecount, char** lines)
{
    translate(zt_tvektranslation{vekclass, linecount, lines}, out, expr, type);
}

int zt_vek_lexical(zt_tvek* vekclass, char* line)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (line[0] == 0)
        return -1;
    zt_vek_precompileclasstype(line);
    if (!isexpressionstatement(line))
        return 0;
    char keyword[ZT_STR_SIZE];
    zt_vek_getfield(keyword, line, 0);
    if (is(keyword, "for"))
        return forform(line);
    if (is(keyword, "case"))
        return caseform(line);
    zt_tveklinelist list;
    prefixlines(vekclass, keyword, &list.count, &list.cells);
    char target[ZT_STR_SIZE];
    zt_vek_lexicalgetsymbol(target, line, 0);
    const int type = zt_vek_gettype(vekclass, target);
    vek.nexttemporary = 1;
    char out[ZT_STR_SIZE];
    zt_vek_lexicalprocess(vekclass, out, line, type < 0 ? ZT_VEK_TYPEINT : type, &list.count, &list.cells);
    fold(vekclass, list);
    for (int i = list.count - 1; i >= 0; i--)
        zt_vek_compilepushmacroinstruction(list.line(i));
    return list.count == 0 ? 0 : 1;
}

void zt_vek_precompileclasstype(char* line)
{
    if (zt_stringarray_getnbstring(ptr_tvekcontainer.classuse) == 0)
        return;
    int from = 0;
    for (int arrow = findarrow(line, from); arrow >= 0; arrow = findarrow(line, from)) {
        char name[ZT_STR_SIZE];
        int prefixend = 0;
        objectname(line, arrow, name, &prefixend);
        const int classtype = boundclasstype(name);
        if (classtype < 0) {
            from = arrow + 2;
            continue;
        }
        rewritecall(line, arrow, prefixend, name, classtype);
        from = 0;
    }
}

int zt_gvek_lexicalgetsymbol()
{
    char text[ZT_VEK_ARGUMENTSTRINGSIZE];
    auto* out = static_cast<char*>(zt_vek_requiredargument(0, kFile, __LINE__));
    if (out == nullptr)
        return -1;
    zt_vek_getargumentstring(1, text);
    return zt_vek_lexicalgetsymbol(out, text, zt_vek_argumentint(2));
}

int zt_gvek_lexicalgetexpression()
{
    char text[ZT_VEK_ARGUMENTSTRINGSIZE];
    auto* out = static_cast<char*>(zt_vek_requiredargument(0, kFile, __LINE__));
    if (out == nullptr)
        return -1;
    zt_vek_getargumentstring(1, text);
    return zt_vek_lexicalgetexpression(out, text, zt_vek_argumentint(2));
}
