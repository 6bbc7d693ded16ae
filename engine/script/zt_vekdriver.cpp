/*
 * Turns a text document into instructions of the class being compiled, one line at a time.
 * zt_vek_precompile resets the compiler state and then loops: zt_vek_compilenextline fetches a
 * line, and compileline passes it through conditional compilation, string blocks and finally
 * dispatch, which picks a keyword's compile function or tries a call of a declared function. The
 * steps share their state through ptr_tvekcontainer, so one compilation must end before another
 * begins. A set error field or a false result stops the loop, after which checkend reports the
 * blocks left open and frees their stacks. zt_vek_compilecheckjumps is a separate pass over
 * finished instructions, since a label may stand after the jump that uses it.
 */
#include "engine/script/zt_vekdriver.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekblock.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekdeclare.hpp"
#include "engine/script/zt_vekfile.hpp"
#include "engine/script/zt_veklexical.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "engine/script/zt_veksource.hpp"
#include "engine/script/zt_veksubstitute.hpp"

namespace {

constexpr const char kFile[] = "zt_vekdriver.cpp";
// Capacity of each stack of a new compilation.
constexpr int kStackSize = 256;
// "datastring \"" before a string-block line, the closing quote after it.
constexpr int kTextLineRoom = ZT_STR_MAXLENGTH - 13;

// The keyword and operator tests of the driver go through this one comparison, so they agree on
// what counts as the same word.
bool is(const char* a, const char* b) { return zt_str_cmpcase(a, b) == 0; }

// ---------------------------------------------------------------- set-up

void newkeywords()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (vek.keywordname != nullptr)
        zt_stringarray_free(vek.keywordname);
    // The names go in by table order, because dispatch uses a name's index in this list as the row
    // of ptr_tvekcompiler to call.
    vek.keywordname = zt_stringarray_new();
    for (const zt_tvekkeyword& k : ptr_tvekcompiler)
        zt_stringarray_insertstring(vek.keywordname, k.name);
}

// The state of a new call: no block open, no function body, the tables present and their
// counts taken as the entries that came before the source (from precompiled headers).
void resetstate()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // The document of the previous call is freed here, at the start of the next one. A caller must
    // therefore not hand in the same document twice.
    if (vek.source != nullptr)
        zt_winbox_texteditorfree(vek.source);
    vek.source = nullptr;
    vek.sourcepos = vek.linenumber = vek.sourceline = 0;
    vek.ifdefskip = vek.ifdefskiplevel = vek.ifdeflevel = vek.stringblocklevel = 0;
    vek.enummode = vek.enumvalue = 0;
    // -1 stands for no open function; checkend tests for exactly this value.
    vek.currentfunction = vek.currenttype = -1;
    vek.functionreturned = 0;
    if (vek.localtable != nullptr)
        zt_xarray_freedebug(vek.localtable, kFile, __LINE__);
    vek.localtable = nullptr;
    // The three register counters restart at the first local register, as no function body has
    // claimed one yet.
    vek.nextdregister = vek.nextfregister = vek.nextaregister = ZT_VEK_FIRSTLOCALREGISTER;
    vek.nbstringlocal = vek.error = vek.nblabel = vek.bracketdepth = 0;
    zt_vek_compilefreestack(vek.nbfor, vek.forstack);
    zt_vek_compilefreestack(vek.nbif, vek.ifstack);
    zt_vek_compilefreestack(vek.nbwhile, vek.whilestack);
    zt_vek_compilefreestack(vek.nbdo, vek.dostack);
    if (vek.grouplist != nullptr)
        zt_xarray_freedebug(vek.grouplist, kFile, __LINE__);
    vek.grouplist = nullptr;
    // The tables must exist before the marks below are taken, since those are counts of their
    // entries.
    zt_vek_compilecreatetables();
    // With 5 defines already present, firstdefine becomes 5, which separates them from the ones
    // this source adds. The marks that follow work the same way for their own tables.
    vek.firstdefine = zt_stringarray_getnbstring(vek.definename);
    vek.firsttemplate = vek.nbtemplate;
    vek.firstconst = zt_stringarray_getnbstring(vek.constname);
    vek.firstdeclaration = vek.nbdeclaration;
    vek.firsttype = zt_xarray_getnbcell(vek.type);
    vek.firstclasstype = zt_stringarray_getnbstring(vek.classtypename);
    vek.firstclassuse = zt_stringarray_getnbstring(vek.classuse);
}

void newtable(zt_tstringarray*& table)
{
    // A table that exists is kept with its entries, so a class that is compiled into again does
    // not lose its labels or symbols.
    if (table == nullptr)
        table = zt_stringarray_new();
}

// The class being compiled, made on the first call with stacks of 256 entries.
zt_tvek* compiledclass()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // As long as compileclass stays set, a further call goes on with the same class instead of
    // starting a new one.
    if (vek.compileclass == nullptr) {
        vek.compileclass = zt_vek_newclass();
        // Stacks that already hold 256 entries or more are left alone; if either one is smaller,
        // both are made again.
        if (vek.stacksize < kStackSize || vek.stackdatasize < kStackSize)
            zt_vek_createstacks(kStackSize, kStackSize);
    }
    zt_tvek* vekclass = vek.compileclass;
    newtable(vekclass->labelname);
    newtable(vekclass->symbol);
    newtable(vekclass->stringlabelname);
    newtable(vekclass->datalabelname);
    newtable(vekclass->bytelabelname);
    zt_vek_createregisters();
    vek.ifdeflevel = 0;
    // Only debug mode gives the class a source text. zt_vek_compilenextline takes a non-null
    // sourcetext as the sign to copy lines into it, so a fresh, empty one is needed for each
    // compilation.
    if (zt_sys_getdebugmode() != 0) {
        if (vekclass->sourcetext != nullptr)
            zt_winbox_texteditorfree(vekclass->sourcetext);
        vekclass->sourcetext = zt_winbox_texteditornew();
    }
    return vekclass;
}

// ---------------------------------------------------------------- conditional compilation

bool isdefine(const char* name) { return zt_vek_compilefind(ptr_tvekcontainer.definename, name) >= 0; }

// The comparison of the three-operand ifdef; -1 for an operator outside the list.
int compare(const char* a, const char* op, const char* b)
{
    // The numbers serve the ordering and bit operators only. Equality compares the operands as
    // text, so 1 and 01 are different for == although both convert to 1.
    const int x = zt_str_dectoint(a);
    const int y = zt_str_dectoint(b);
    if (is(op, "=="))
        return is(a, b) ? 1 : 0;
    if (is(op, "!=") || is(op, "<>"))
        return is(a, b) ? 0 : 1;
    // The results are worked out first and then selected by operator. && and !& look for common
    // bits, not for truth: 2 && 1 fails because 2 & 1 is 0, while 6 && 2 holds. ^^ and !^ are
    // numeric inequality and equality, so 2 ^^ 1 holds.
    const struct
    {
        const char* op;
        bool holds;
    } tests[] = {
        {"<", x < y},   {"<=", x <= y},           {">", x > y},         {">=", x >= y},
        {"||", x || y}, {"!|", x == 0 && y == 0}, {"&&", (x & y) != 0}, {"!&", (x & y) == 0},
        {"^^", x != y}, {"!^", x == y},
    };
    for (const auto& t : tests)
        if (is(op, t.op))
            return t.holds ? 1 : 0;
    return -1;
}

void startdropping(int level)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // Dropping belongs to the outermost conditional that failed. A conditional nested in dropped
    // text must not overwrite its level, or the inner enddef would bring the text back too early.
    if (vek.ifdefskip != 0)
        return;
    vek.ifdefskip = 1;
    vek.ifdefskiplevel = level;
}

void stopdroppingat(int level)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // Only the conditional that began the dropping can end it. If an ifdef failed at level 1 and
    // another one sits inside it, the inner enddef asks for level 2, finds 1 recorded, and the
    // lines stay dropped.
    if (vek.ifdefskip != 0 && vek.ifdefskiplevel == level)
        vek.ifdefskip = vek.ifdefskiplevel = 0;
}

bool report(const char* message, const char* line)
{
    // The constant false result lets a caller report and give up in one return statement.
    zt_vek_compileerror(message, ptr_tvekcontainer.linenumber, line);
    return false;
}

bool ifdef(zt_tvek* vekclass, const char* line)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    bool holds = false;
    // One operand asks whether a name is defined, three operands make a comparison, and any other
    // count is an error.
    if (zt_vek_compilecheckinstruction(line, 1) == 0) {
        char name[ZT_STR_SIZE];
        zt_vek_getfield(name, line, 1);
        holds = isdefine(name);
    } else if (zt_vek_compilecheckinstruction(line, 3) == 0) {
        char a[ZT_STR_SIZE], op[ZT_STR_SIZE], b[ZT_STR_SIZE];
        zt_vek_compilegetoperand(vekclass, a, line, 1);
        zt_vek_getfield(op, line, 2);
        zt_vek_compilegetoperand(vekclass, b, line, 3);
        const int result = compare(a, op, b);
        if (result < 0)
            return report("Error: 'ifdef', invalid argument", line);
        holds = result != 0;
    } else {
        return report("Error: 'ifdef', invalid argument", line);
    }
    // The level is raised only below, so this conditional's own level is one more than the current
    // one. An outermost ifdef records 1, the value ifdeflevel has when its elsedef or enddef
    // arrives.
    if (!holds)
        startdropping(vek.ifdeflevel + 1);
    // Counted even while lines are being dropped, so that a nested enddef closes its own
    // conditional and not an outer one.
    vek.ifdeflevel++;
    return true;
}

bool ifndef(const char* line)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 1) < 0)
        return report("Error: 'ifndef', invalid argument", line);
    char name[ZT_STR_SIZE];
    zt_vek_getfield(name, line, 1);
    // The reverse of the one-operand ifdef: a name that is defined starts the dropping. The
    // comparison form does not exist here.
    if (isdefine(name))
        startdropping(vek.ifdeflevel + 1);
    vek.ifdeflevel++;
    return true;
}

bool elsedef(const char* line)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 0) < 0)
        return report("Error: 'elsedef', invalid argument", line);
    if (vek.ifdeflevel == 0)
        return report("Error: elsedef without ifdef / ifndef", line);
    // When nothing is being dropped, the first part was compiled and the second has to go.
    // Otherwise the dropping ends if this conditional began it; an elsedef inside text dropped by
    // an outer conditional changes nothing.
    if (vek.ifdefskip == 0)
        startdropping(vek.ifdeflevel);
    else
        stopdroppingat(vek.ifdeflevel);
    return true;
}

bool enddef(const char* line)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 0) < 0)
        return report("Error: 'enddef', invalid argument", line);
    if (vek.ifdeflevel == 0)
        return report("Error: enddef without ifdef / ifndef", line);
    // This must come before the level is lowered, because the comparison needs the level of the
    // conditional that is being closed.
    stopdroppingat(vek.ifdeflevel);
    vek.ifdeflevel--;
    return true;
}

// 1 when the line was a conditional (consumed), 0 when it is none, -1 after an error.
int conditional(zt_tvek* vekclass, const char* keyword, const char* line)
{
    bool good = true;
    if (is(keyword, "ifdef"))
        good = ifdef(vekclass, line);
    else if (is(keyword, "ifndef"))
        good = ifndef(line);
    else if (is(keyword, "elsedef"))
        good = elsedef(line);
    else if (is(keyword, "enddef"))
        good = enddef(line);
    else
        return 0;
    return good ? 1 : -1;
}

// ---------------------------------------------------------------- string blocks

// A line of a string block as a datastring statement: the text in double quotes, each double
// quote doubled, cut where the text and its closing quote still fit in a line.
void totext(char* line)
{
    zt_tvektext text;
    text << "datastring \"";
    // The opening word, its space and its quote take 12 characters and the closing quote one more,
    // which are the 13 that kTextLineRoom holds back.
    int room = kTextLineRoom;
    char piece[3] = {};
    for (const char* c = line; *c != 0 && room > 0; c++) {
        // The text a"b uses 1 + 2 + 1 = 4 characters of the room and ends up as datastring "a""b".
        const int size = *c == '"' ? 2 : 1;
        // A doubled quote that fits only by half is left out whole. A single one would pair up
        // with the closing quote and leave the string open.
        if (size > room)
            break;
        // Both cells get the character, and the terminator written at size decides whether one or
        // two of them are appended.
        piece[0] = piece[1] = *c;
        piece[size] = 0;
        text << piece;
        room -= size;
    }
    text << "\"";
    // The result replaces the caller's buffer, so the line that is compiled next is the datastring
    // statement.
    zt_str_copy(line, text.text);
}

// What the string-block step makes of a line.
enum class zt_tvekblockline
{
    keep,     // compiled as it is
    replaced, // compiled as its replacement
    drop,     // not compiled
    fail,     // the compilation ends
};

zt_tvekblockline blockfault(const char* message, const char* line)
{
    // Does for the string-block step what report does for the conditionals: the error and the
    // failing result in one call.
    report(message, line);
    return zt_tvekblockline::fail;
}

zt_tvekblockline stringblock(const char* keyword, char* line)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (is(keyword, "stringblock")) {
        if (zt_vek_compilecheckinstruction(line, 1) < 0)
            return blockfault("Error: 'stringblock', invalid argument", line);
        // Only the outermost stringblock becomes a label for the data that follows. A nested one
        // raises the level to 2 or more and falls through to totext, so it is stored as text of
        // the outer block.
        if (++vek.stringblocklevel == 1) {
            char name[ZT_STR_SIZE];
            zt_vek_getfield(name, line, 1);
            zt_str_copy(line, (zt_tvektext() << "labeldatabyte " << name).text);
            return zt_tvekblockline::replaced;
        }
    } else if (is(keyword, "endstringblock")) {
        if (zt_vek_compilecheckinstruction(line, 0) < 0)
            return blockfault("Error: 'endstringblock', invalid argument", line);
        if (vek.stringblocklevel == 0)
            return blockfault("Error: 'endstringblock', used without stringblock", line);
        // The endstringblock that brings the level back to 0 closes the block and yields no data;
        // one that leaves it at 1 or more is itself text.
        if (--vek.stringblocklevel == 0)
            return zt_tvekblockline::drop;
    } else if (vek.stringblocklevel == 0) {
        return zt_tvekblockline::keep;
    }
    // Reached by ordinary lines in an open block and by nested stringblock and endstringblock
    // lines.
    totext(line);
    return zt_tvekblockline::replaced;
}

// ---------------------------------------------------------------- lines

// Rewriting, then the keyword's compile function or a call of a declared function. False when
// the compilation ends at once.
bool dispatch(zt_tvek* vekclass, char* keyword, char* line)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // A non-zero answer means that nothing of this line is left for the keyword table. The error
    // field is looked at first, because a failed rewrite has to be reported whatever the answer
    // was.
    const int rewritten = zt_vek_lexical(vekclass, line);
    if (vek.error != 0) {
        zt_vek_compileerror("Error: Lexical expression error found", vek.linenumber, line);
        // True is enough here, since the loop in zt_vek_precompile also stops on the error field.
        return true;
    }
    if (rewritten != 0)
        return true;
    // The method-call step may have rewritten the line in place.
    if (zt_stringarray_getnbstring(vek.classuse) > 0)
        zt_vek_compilegetoperand(vekclass, keyword, line, 0);
    const int row = zt_stringarray_getstringindex(vek.keywordname, keyword);
    if (row >= 0) {
        // A compile function answers 0 when it fails. The line then counts as handled and the
        // error field ends the loop.
        if (ptr_tvekcompiler[row].compile(vekclass, line, vek.linenumber) == 0)
            vek.error = 1;
        return true;
    }
    // The first word is no keyword, so the line must be a template use or a call of a declared
    // function; if it is neither, the compilation ends.
    if (zt_vek_compileautofunction(vekclass, line, vek.linenumber) != 0)
        return true;
    vek.error = 1;
    return false;
}

bool compileline(zt_tvek* vekclass, char* line)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    char keyword[ZT_STR_SIZE];
    zt_vek_compilegetoperand(vekclass, keyword, line, 0);
    // Inside a string block a line that starts with ifdef or enddef is text, so conditionals are
    // recognised only outside one. They are examined even in dropped text, where a malformed one
    // is still an error.
    if (vek.stringblocklevel == 0) {
        const int consumed = conditional(vekclass, keyword, line);
        if (consumed != 0)
            return consumed > 0;
    }
    // This test has to follow the conditionals, or the enddef that ends the dropping would never
    // be seen. It has to precede the string blocks, or a dropped stringblock would open one.
    if (vek.ifdefskip != 0)
        return true;
    switch (stringblock(keyword, line)) {
    case zt_tvekblockline::fail: return false;
    case zt_tvekblockline::drop: return true;
    // The line now starts with labeldatabyte or datastring, so the keyword read before no longer
    // fits it.
    case zt_tvekblockline::replaced: zt_vek_compilegetoperand(vekclass, keyword, line, 0); break;
    case zt_tvekblockline::keep: break;
    }
    // A line without a first word is finished here and counts as success.
    return keyword[0] == 0 || dispatch(vekclass, keyword, line);
}

// ---------------------------------------------------------------- end of source

// A block still open at the end of the source: its report and where the innermost one of its
// kind was opened (the end of the source for the kinds that do not keep it).
struct zt_tvekopenblock
{
    bool open;
    const char* message;
    zt_tvekopening opening;
};

// The innermost entry's label of a loop stack, -1 when it is empty.
int innermost(int count, const int32_t* stack) { return count > 0 ? stack[count - 1] : -1; }

zt_tvekopening selectopening()
{
    // Cell 0 counted from the end is the select opened last. Without one, the label -1 is passed
    // on.
    const auto* select = static_cast<const zt_tvekselect*>(zt_xarray_getcellend(ptr_tvekcontainer.select, 0));
    return zt_vek_compileblockopening(select != nullptr ? select->endlabel : -1);
}

// The open blocks are reported on the console at the end of the source: its line number and the
// last line read. A host that names places is told, in the same words, where each was opened.
void checkend(const char* line)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const zt_tvekopening end = zt_vek_compileopeningnow();
    // The whole table is built before any entry is tested, so the values of closed blocks are
    // computed too. That is why the if stack and the select are guarded here: with nbif at 0 the
    // index would be -1.
    const zt_tvekopenblock blocks[] = {
        {vek.bracketdepth != 0, "Error: '{' used without '}'", end},
        {vek.currentfunction != -1, "Error: 'function' used without 'endfunction'", zt_vek_compilefunctionopening()},
        {vek.nbif != 0, "Error: 'if_then' used without 'endif'",
         zt_vek_compileblockopening(vek.nbif != 0 ? vek.ifstack[vek.nbif - 1].endlabel : -1)},
        {vek.select != nullptr, "Error: 'select' used without 'endselect'",
         vek.select != nullptr ? selectopening() : end},
        {vek.nbfor != 0, "Error: 'for' used without 'next'",
         zt_vek_compileblockopening(innermost(vek.nbfor, vek.forstack))},
        {vek.nbwhile != 0, "Error: 'while' used without 'wend'",
         zt_vek_compileblockopening(innermost(vek.nbwhile, vek.whilestack))},
        {vek.nbdo != 0, "Error: 'do' used without 'loopwhile'",
         zt_vek_compileblockopening(innermost(vek.nbdo, vek.dostack))},
        {zt_xarray_getnbcell(vek.grouplist) != 0, "Error: 'group' used without 'endgroup'", end},
        {vek.enummode != 0, "Error: 'enum' used without 'endenum'", end},
    };
    // The loop does not stop at the first open block; the reports come in table order. It also
    // runs after a compilation that broke off early, when blocks may be open only because the rest
    // was not read.
    for (const zt_tvekopenblock& block : blocks) {
        if (!block.open)
            continue;
        zt_vek_compilereportfrom(block.message, block.opening, vek.linenumber, line, nullptr);
        vek.error = 1;
    }
    // The block state is released whether or not an error was found. The current function and the
    // enum mode keep their values until resetstate.
    vek.bracketdepth = 0;
    if (vek.localtable != nullptr)
        zt_xarray_freedebug(vek.localtable, kFile, __LINE__);
    vek.localtable = nullptr;
    zt_vek_compilefreestack(vek.nbif, vek.ifstack);
    if (vek.select != nullptr)
        zt_xarray_freedebug(vek.select, kFile, __LINE__);
    vek.select = nullptr;
    zt_vek_compilefreestack(vek.nbfor, vek.forstack);
    zt_vek_compilefreestack(vek.nbwhile, vek.whilestack);
    zt_vek_compilefreestack(vek.nbdo, vek.dostack);
    if (vek.grouplist != nullptr)
        zt_xarray_freedebug(vek.grouplist, kFile, __LINE__);
    vek.grouplist = nullptr;
}

// A jump target that names something a jump can take an address from.
bool isjumptarget(zt_tvek* vekclass, const char* text)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // A number serves as an address by itself, so it needs no entry in a table.
    if (zt_vek_compilefind(vekclass->labelname, text) >= 0 || zt_vek_isnumbertext(text) ||
        zt_vek_compilefind(vek.constname, text) >= 0)
        return true;
    // A variable may be stored under its class: for the target t in class c, the name c::t is
    // tried as well as t.
    const zt_tvektext qualified = zt_tvektext() << vekclass->name << "::" << text;
    return zt_vek_compilefind(vek.variablename, text) >= 0 || zt_vek_compilefind(vek.variablename, qualified.text) >= 0;
}

// The operand of an instruction that is a jump target, -1 when it has none.
int jumpoperand(int opcode)
{
    if (opcode == ZT_VEK_ROWGOTO || opcode == ZT_VEK_ROWGOSUB || opcode == ZT_VEK_ROWCALLFUNCTION)
        return 0;
    // The conditional jumps have their target as third operand. The range test needs their rows to
    // stay together in the keyword table, from ZT_VEK_ROWIFEQU to ZT_VEK_ROWIFNOTXOR, with no
    // other instruction between them.
    return opcode >= ZT_VEK_ROWIFEQU && opcode <= ZT_VEK_ROWIFNOTXOR ? 2 : -1;
}

} // namespace

int zt_vek_precompile(zt_ttexteditor* source)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    newkeywords();
    // Runs before the null test, so a null document still clears the state of the previous
    // compilation.
    resetstate();
    if (source == nullptr)
        return 0;
    vek.source = source;
    zt_tvek* vekclass = compiledclass();
    char line[ZT_STR_SIZE] = {};
    int read = zt_vek_compilenextline(line);
    vek.error = 0;
    while (read != -1 && vek.error == 0) {
        if (!compileline(vekclass, line))
            break;
        read = zt_vek_compilenextline(line);
    }
    // The closing instruction is added after an error as well as after success.
    zt_vek_compileaddinstruction(vekclass, "end(0)", ZT_VEK_ROWEND, 1, vek.linenumber);
    vek.linenumber++;
    vek.sourceline++;
    checkend(line);
    // Written back so that compileclass names this class again, whatever the statements in between
    // left there.
    vek.compileclass = vekclass;
    return vek.error == 0 ? 1 : 0;
}

zt_tvek* zt_vek_compile(const char* name)
{
    zt_tvek* vekclass = zt_vek_load(name);
    if (vekclass != nullptr)
        return vekclass;
    // The text is compiled only when the file did not load as an executable. The result is not
    // looked at here; zt_vek_finishprecompilation is called either way and decides what the caller
    // gets.
    zt_vek_precompile(zt_winbox_texteditorloadtxt(name));
    return zt_vek_finishprecompilation();
}

int zt_vek_compilenextline(char* line)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int read = zt_vek_compilereadvirtualline(vek.source, line, &vek.sourcepos);
    // Generated lines and the end of the document leave before the counters, so a generated line
    // keeps the number of the document line it came from.
    if (read != 0)
        return read;
    zt_tvek* vekclass = vek.compileclass;
    // Inserting at the current line count puts the line at the end of the debug source.
    if (vekclass != nullptr && vekclass->sourcetext != nullptr)
        zt_winbox_texteditorinsertline(vekclass->sourcetext, line, 0, 0,
                                       zt_winbox_texteditorgetnbline(vekclass->sourcetext));
    vek.linenumber++;
    vek.sourceline++;
    // The first line of a run of one file counts from that file's own line.
    const zt_tveksourcemap* map = zt_vek_compilegetsourcemap();
    const zt_tveksourcerun* run = map != nullptr ? map->find(vek.sourceline) : nullptr;
    if (run != nullptr && run->first == vek.sourceline)
        vek.linenumber = run->fileline;
    zt_vek_compileresettemplateuses();
    return 0;
}

const char* zt_vek_compilesourcetext(int sourceline)
{
    char* text = nullptr;
    zt_winbox_texteditorgetline(ptr_tvekcontainer.source, &text, nullptr, nullptr, sourceline - 1);
    return text;
}

void zt_vek_compilecheckjumps(zt_tvek* vekclass)
{
    for (int i = 0; i < vekclass->nbinstruction; i++) {
        const zt_tvekinstruction& instruction = vekclass->instruction[i];
        const int target = jumpoperand(instruction.opcode);
        // Instructions without a jump target, or with too few operands to hold one, are passed
        // over.
        if (target < 0 || target >= instruction.nboperand)
            continue;
        const char* text = zt_stringarray_getstring(vekclass->symbol, instruction.operand[target].name);
        if (text == nullptr || isjumptarget(vekclass, text))
            continue;
        const zt_tvektext message = zt_tvektext() << "Error: Label undefined: " << text;
        // The reported line is put together again from the instruction's name and its target. The
        // loop then goes on, so one pass reports all undefined targets.
        const zt_tvektext line = zt_tvektext() << ptr_tvekcompiler[instruction.opcode].name << " " << text;
        zt_vek_compileerrorat(message.text, {instruction.sourceline, instruction.linenumber}, line.text, nullptr);
    }
}

int zt_gvek_precompile() { return zt_vek_precompile(static_cast<zt_ttexteditor*>(zt_vek_argumentvoid(0))); }

void* zt_gvek_compile()
{
    char name[ZT_VEK_ARGUMENTSTRINGSIZE];
    zt_vek_getargumentstring(0, name);
    return zt_vek_compile(name);
}
