/*
 * Expands the script's block statements (if, select, for, while, do, break and continue) into
 * simpler lines that return to the compiler through its pending stack, until labels, gotos and
 * conditional jumps remain. Open blocks live in the stacks of ptr_tvekcontainer. Their labels come
 * from one rising counter, so the larger of two label numbers belongs to the block opened later,
 * and the nesting checks rest on that. Opening statements take labels and push an entry; closing
 * statements check the nesting, write the labels still due and pop the entry. A refused statement
 * generates no lines.
 */
#include "engine/script/zt_vekblock.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_veksubstitute.hpp"

#include <algorithm>
#include <vector>

namespace {

constexpr const char kFile[] = "zt_vekblock.cpp";

// These rows name the statement in an error report. They share one numbering with the rows given
// to zt_vek_compilekeyword and with the template rows below, so they have to move together with
// it. kRowFor, kRowWhile and kRowDo also select the loop stack in checkinner.
constexpr int kRowElse = 156;
constexpr int kRowEndif = 157;
constexpr int kRowSelect = 158;
constexpr int kRowCase = 159;
constexpr int kRowDefault = 160;
constexpr int kRowEndSelect = 161;
constexpr int kRowFor = 162;
constexpr int kRowNext = 163;
constexpr int kRowWhile = 164;
constexpr int kRowWend = 165;
constexpr int kRowDo = 166;
constexpr int kRowLoopWhile = 167;
constexpr int kRowBreak = 168;
constexpr int kRowContinue = 169;
// Conditions of a statement: 3 operands for one, 4 more for each further one, up to eight.
constexpr int kConditionOperands = 3;
constexpr int kMaxConditions = 8;
constexpr int kMaxOperands = kConditionOperands + 4 * (kMaxConditions - 1);
// The longest expansion, that of eight conditions: five lines for each and the final test. A
// statement with more conditions is refused before it generates anything.
constexpr int kLinesPerCondition = 5;
// 5 * 8 + 1 = 41 lines, which an if with eight conditions fills completely. add() does not test
// this bound, so a longer expansion needs a larger value here.
constexpr int kMaxLines = kLinesPerCondition * kMaxConditions + 1;
// Labels a loop takes: for has a step, test, exit and continue label; while and do a top, exit
// and continue label.
constexpr int kForLabels = 4;
// Counted from a loop's first label, a for has its step at +0, test at +1, exit at +2 and continue
// at +3; a while or do has its top at +0, exit at +1 and continue at +2. innermostloop and the
// closing statements rely on these offsets.
constexpr int kLoopLabels = 3;

// Lines a statement generates, in run order; push() hands them to the pending stack last first.
struct zt_tveklines
{
    zt_tvektext line[kMaxLines];
    // Also the place where add() writes next. Callers of zt_vek_compileseparation let it fill
    // line[0] and line[1] directly and then set count to its answer, so that add() continues
    // behind those lines.
    int count = 0;
    zt_tvektext& add() { return line[count++]; }
    void add(const char* text) { add() << text; }
    void push() const
    {
        // The pending stack gives back the line pushed last, so pushing from the end makes line[0]
        // the first one compiled.
        for (int i = count - 1; i >= 0; i--)
            zt_vek_compilepushmacroinstruction(line[i].text);
    }
};

// ---------------------------------------------------------------- conditions

struct zt_tvekcomparator
{
    const char* text;
    // The same number is added to the first elseif then row and indexes kInverseJump, so the then
    // rows of if and elseif and the jump table must keep one order.
    int form; // then form, counted from "ifequ_then"
};

// The first match decides.
const zt_tvekcomparator kComparators[] = {
    {"==", 0}, {"!=", 1}, {"<>", 1}, {"<", 4},  {"<=", 5},  {">", 2},   {">=", 3},
    {"||", 6}, {"!|", 7}, {"&&", 8}, {"!&", 9}, {"^^", 10}, {"!^", 11},
};

// The jump each then form emits: the inverse test, taken when the condition is false.
const int kInverseJump[12] = {37, 36, 41, 40, 39, 38, 43, 42, 45, 44, 47, 46};

int comparatorform(const char* text)
{
    for (const zt_tvekcomparator& c : kComparators)
        if (zt_str_cmpcase(text, c.text) == 0)
            return c.form;
    // Form 0 is a valid answer (==), so callers have to test for a negative value.
    return -1;
}

// Operand count of a condition statement (3 + 4k up to 31, separators right), else -1.
int conditionoperands(const char* line)
{
    // The first condition takes 3 operands and each further one adds a combining word and 3 more.
    // So 7 operands pass as two conditions, while 5 fail because (5 - 3) % 4 is 2.
    const int n = zt_vek_compilegetnbparaminstruction(line);
    if (n < kConditionOperands || n > kMaxOperands || (n - kConditionOperands) % 4 != 0 ||
        zt_vek_compilecheckinstruction(line, n) < 0)
        return -1;
    return n;
}

// Operands first to last of line, each after full substitution, separated by commas.
void appendoperands(zt_tvek* vekclass, zt_tvektext& text, const char* line, int first, int last)
{
    char operand[ZT_STR_SIZE];
    for (int i = first; i <= last; i++) {
        zt_vek_compilegetoperand(vekclass, operand, line, i);
        if (i != first)
            text << ",";
        text << operand;
    }
}

// if(...) with the operands first to last.
void conditionline(zt_tvek* vekclass, zt_tvektext& text, const char* prefix, const char* line, int first, int last)
{
    text << prefix << "(";
    appendoperands(vekclass, text, line, first, last);
    text << ")";
}

// A three-operand condition as its then form: keyword, the left and the right value.
int thenform(zt_tvek* vekclass, const char* line, int linenumber, int row, int firstform, zt_tveklines& lines)
{
    char comparator[ZT_STR_SIZE];
    zt_vek_compilegetoperand(vekclass, comparator, line, 2);
    const int form = comparatorform(comparator);
    if (form < 0)
        return zt_vek_compilefail(row, "invalid comparator.", linenumber, line);
    // The line is added after the comparator is known to be valid, so a failure leaves lines as it
    // was. For if(x,==,3) operand 2 gives form 0, and the result is the keyword of row firstform +
    // 0 followed by "x,3".
    zt_tvektext& then = lines.add();
    then << zt_vek_compilekeyword(firstform + form) << " ";
    appendoperands(vekclass, then, line, 1, 1);
    then << ",";
    appendoperands(vekclass, then, line, 3, 3);
    return 1;
}

// The inverse jump of a then form to label number target.
void pushjump(zt_tvek* vekclass, const char* line, int form, int target)
{
    zt_tvektext jump;
    // The jump skips the branch, hence the inverse test. For form 0 with operands a,b and target 7
    // this gives the keyword of row 37 followed by "a,b,const::label@7", which jumps when a and b
    // differ and otherwise falls into the branch.
    jump << zt_vek_compilekeyword(kInverseJump[form]) << " ";
    appendoperands(vekclass, jump, line, 1, 2);
    jump << ",const::label@" << target;
    zt_vek_compilepushmacroinstruction(jump.text);
}

zt_tvekifblock* innermostif()
{
    // The pointer leads into the stack itself, so elseif can replace the block's next label in
    // place.
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    return vek.nbif > 0 ? &vek.ifstack[vek.nbif - 1] : nullptr;
}

// Where the block that took each label was opened, so that a block left open is reported at the
// line where it was written. Label numbers start again with every compilation.
std::vector<zt_tvekopening> openings;

// ---------------------------------------------------------------- select blocks

zt_tvekselect* innermostselect()
{
    zt_txarray* select = ptr_tvekcontainer.select;
    return zt_xarray_getnbcell(select) > 0 ? static_cast<zt_tvekselect*>(zt_xarray_getcellend(select, 0)) : nullptr;
}

// "$d127", "$f127" or "$a127" by the selected value's type.
zt_tvektext selectionregister(const zt_tvekselect& block)
{
    // select stores its value in this register and each case compares against it. Both go through
    // the type kept in the block, so they name the same register.
    zt_tvektext reg;
    reg << (block.valuetype == ZT_VEK_TYPEFLOAT     ? "$f"
            : block.valuetype == ZT_VEK_TYPEPOINTER ? "$a"
                                                    : "$d")
        << ZT_VEK_SCRATCHREGISTER;
    return reg;
}

// The branch before a case or the default jumps to the block's end and closes its if block.
void endbranch(zt_tveklines& lines, const zt_tvekselect& block)
{
    // A branch that has run leaves here, before the next case test. Its body may therefore
    // overwrite the scratch register, for example with a multi-condition if, without disturbing a
    // later comparison.
    lines.add() << zt_vek_compilegotoline(block.endlabel).text;
    lines.add("endif");
}

// ---------------------------------------------------------------- loops

int last(int count, const int32_t* stack) { return count > 0 ? stack[count - 1] : -1; }

// A block of another kind opened inside the loop that starts at label first and still open; its
// stack is emptied. Checks in the order if, then the two loop kinds given.
bool checkinner(int row, int first, int linenumber, const char* line, int kind1, int kind2)
{
    // A block belongs inside the loop when its label is greater than first. With a for at label 4
    // and an open while at label 8, next finds 8 > 4 and reports the missing wend; a while opened
    // before the for has a smaller label and passes.
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (vek.nbif > 0 && vek.ifstack[vek.nbif - 1].nextlabel > first) {
        zt_vek_compilefreestack(vek.nbif, vek.ifstack);
        zt_vek_compilefail(row, "'if' used without 'endif'", linenumber, line);
        return false;
    }
    for (int kind : {kind1, kind2}) {
        // References to the container's own count and stack, so that freeing below clears the real
        // stack and not a copy.
        int32_t& count = kind == kRowFor ? vek.nbfor : kind == kRowWhile ? vek.nbwhile : vek.nbdo;
        int32_t*& stack = kind == kRowFor ? vek.forstack : kind == kRowWhile ? vek.whilestack : vek.dostack;
        // last answers -1 for a kind with no open loop, which is below a label number and so
        // passes as well.
        if (last(count, stack) <= first)
            continue;
        zt_vek_compilefreestack(count, stack);
        const char* tail = kind == kRowFor     ? "'for' used without 'next'"
                           : kind == kRowWhile ? "'while' used without 'wend'"
                                               : "'do' used without 'loopwhile'";
        zt_vek_compilefail(row, tail, linenumber, line);
        return false;
    }
    return true;
}

// The innermost loop's exit (offset 0) or continue label (offset 1), -1 without a loop.
int innermostloop(int offset)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    // The loop with the greatest label was opened last and is the innermost one. With a for at
    // labels 0 to 3 around a while at 4 to 6, break goes to 5 and continue to 6; after wend the
    // same words go to 2 and 3.
    const int forlabel = last(vek.nbfor, vek.forstack);
    const int whilelabel = last(vek.nbwhile, vek.whilestack);
    const int dolabel = last(vek.nbdo, vek.dostack);
    if (forlabel < 0 && whilelabel < 0 && dolabel < 0)
        return -1;
    if (forlabel > whilelabel && forlabel > dolabel)
        return forlabel + 2 + offset;
    return (whilelabel > dolabel ? whilelabel : dolabel) + 1 + offset;
}

int jumpout(int row, const char* line, int linenumber, int offset)
{
    if (zt_vek_compilecheckinstruction(line, 0) < 0)
        return zt_vek_compilefail(row, "invalid argument", linenumber, line);
    // Only the loop stacks are searched, so a break inside a select branch leaves the surrounding
    // loop, not the select.
    const int target = innermostloop(offset);
    if (target < 0)
        return zt_vek_compilefail(row, "without 'for', 'while' or 'do' loop", linenumber, line);
    zt_vek_compilepushmacroinstruction(zt_vek_compilegotoline(target).text);
    return 1;
}

} // namespace

int zt_vek_compiletakelabels(int count)
{
    // Answers the first of count consecutive numbers: with the counter at 5, a request for 2 gives
    // 5, reserves 5 and 6 and leaves the counter at 7. Callers reach the other labels by adding to
    // the result, so a block must take its labels in one call.
    const int first = ptr_tvekcontainer.nblabel;
    ptr_tvekcontainer.nblabel += count;
    if (openings.size() < static_cast<size_t>(first + count))
        openings.resize(static_cast<size_t>(first + count));
    // Overwrites what an earlier compilation may have left under the same numbers; the vector
    // grows but is not cleared here.
    std::fill(openings.begin() + first, openings.begin() + first + count, zt_vek_compileopeningnow());
    return first;
}

zt_tvekopening zt_vek_compileblockopening(int label)
{
    // A number without an entry answers the current position instead. An entry from an earlier
    // compilation cannot be told apart, so ask for labels taken in the present one.
    if (label < 0 || static_cast<size_t>(label) >= openings.size())
        return zt_vek_compileopeningnow();
    return openings[static_cast<size_t>(label)];
}

int zt_vek_compileseparation(zt_tvek* vekclass, zt_tvektext* lines)
{
    // Ends the current branch before an elseif: a jump over the rest of the chain, then the label
    // where a failed test arrives. lines needs room for two entries, and the answer is how many
    // were written. It is 0 without an open if or when the label is already in the class, so
    // repeated calls for one elseif do not write the label twice.
    const zt_tvekifblock* block = innermostif();
    if (block == nullptr || zt_vek_compilehaslabel(vekclass, block->nextlabel))
        return 0;
    lines[0] = zt_vek_compilegotoline(block->endlabel);
    lines[1] = zt_vek_compilelabelline(block->nextlabel);
    return 2;
}

int zt_vek_compileloopwhiletop(zt_tvek* vekclass, zt_tvektext* line)
{
    // Gives the continue label of the innermost do, which has to stand before the condition so
    // that continue still tests it. Answers 0 without a do or when the label is already in the
    // class.
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (vek.nbdo == 0 || zt_vek_compilehaslabel(vekclass, vek.dostack[vek.nbdo - 1] + 2))
        return 0;
    *line = zt_vek_compilelabelline(vek.dostack[vek.nbdo - 1] + 2);
    return 1;
}

int zt_vek_compileif(zt_tvek* vekclass, char* line, int linenumber)
{
    // Rewrites the general if into a more specific statement. One condition becomes a then form,
    // several become if2 to if8.
    const int n = conditionoperands(line);
    if (n < 0)
        return zt_vek_compilefail(ZT_VEK_ROWIF, "invalid argument", linenumber, line);
    zt_tveklines lines;
    if (n == kConditionOperands) {
        if (thenform(vekclass, line, linenumber, ZT_VEK_ROWIF, ZT_VEK_ROWIFEQUTHEN, lines) == 0)
            return 0;
    } else {
        zt_tvektext prefix;
        // (n - 3) / 4 + 1 is the number of conditions: 3 + 4 operands give if2, the full 31 give
        // if8.
        prefix << "if" << (n - kConditionOperands) / 4 + 1;
        conditionline(vekclass, lines.add(), prefix.text, line, 1, n);
    }
    lines.push();
    return 1;
}

template <int Row>
int zt_vek_compileifn(zt_tvek* vekclass, char* line, int linenumber)
{
    // Number of conditions, taken from the row. They are evaluated one after another into $d127,
    // from left to right, without precedence and without stopping early, so the operands of a
    // later condition are read even when an earlier one has decided the result.
    constexpr int k = Row - ZT_VEK_ROWIF + 1;
    static_assert(kLinesPerCondition * k + 1 <= kMaxLines, "the expansion fits the lines of a statement");
    if (zt_vek_compilecheckinstruction(line, 4 * k - 1) < 0)
        return zt_vek_compilefail(Row, "invalid argument", linenumber, line);
    zt_tveklines lines;
    for (int j = 1; j <= k; j++) {
        // Condition j lies at operands 4j - 3 to 4j - 1, and the word joining it to the result so
        // far at 4j - 4. For j = 2 these are operands 5 to 7 and operand 4.
        conditionline(vekclass, lines.add(), "if", line, 4 * j - 3, 4 * j - 1);
        // The first condition sets $d127, each further one combines into it.
        zt_tvektext set;
        zt_tvektext clear;
        if (j == 1) {
            set << "$d127=1";
            clear << "$d127=0";
        } else {
            char combine[ZT_STR_SIZE];
            zt_vek_compilegetoperand(vekclass, combine, line, 4 * j - 4);
            // The combining word is used as an instruction on $d127, with 1 or 0 as its second
            // operand according to the condition's result.
            set << combine << " $d127,1";
            clear << combine << " $d127,0";
        }
        lines.add() << set.text;
        lines.add("else");
        lines.add() << clear.text;
        lines.add("endif");
    }
    // The helper ifs above are closed again by their own endif; this one stays open and is the
    // block that the script's endif closes.
    lines.add() << "if($d" << ZT_VEK_SCRATCHREGISTER << ",!=,0)";
    lines.push();
    return 1;
}

template <int Row>
int zt_vek_compileifthen(zt_tvek* vekclass, char* line, int linenumber)
{
    if (zt_vek_compilecheckinstruction(line, 2) < 0)
        return zt_vek_compilefail(Row, "invalid argument", linenumber, line);
    // The first label is where a failed test goes, the second is the end of the whole chain. An
    // elseif replaces the first and keeps the second, so finished branches share one exit.
    const int next = zt_vek_compiletakelabels(2);
    pushjump(vekclass, line, Row - ZT_VEK_ROWIFEQUTHEN, next);
    *zt_vek_compilepushentry(ptr_tvekcontainer.nbif, ptr_tvekcontainer.ifstack) = zt_tvekifblock{next, next + 1};
    return 1;
}

int zt_vek_compileelseif(zt_tvek* vekclass, char* line, int linenumber)
{
    const int n = conditionoperands(line);
    if (n < 0)
        return zt_vek_compilefail(ZT_VEK_ROWELSEIF, "invalid argument", linenumber, line);
    if (innermostif() == nullptr)
        return zt_vek_compilefail(ZT_VEK_ROWELSEIF, "without if", linenumber, line);
    zt_tveklines lines;
    // The separation comes before the new test, so the finished branch jumps to the end without
    // evaluating it, while a failed earlier test lands right on it.
    lines.count = zt_vek_compileseparation(vekclass, lines.line);
    if (n == kConditionOperands) {
        if (thenform(vekclass, line, linenumber, ZT_VEK_ROWELSEIF, ZT_VEK_ROWELSEIFEQUTHEN, lines) == 0)
            return 0;
    } else {
        zt_tvektext prefix;
        prefix << "elseif" << (n - kConditionOperands) / 4 + 1;
        conditionline(vekclass, lines.add(), prefix.text, line, 1, n);
    }
    lines.push();
    return 1;
}

template <int Row>
int zt_vek_compileelseifn(zt_tvek* vekclass, char* line, int linenumber)
{
    constexpr int k = Row - ZT_VEK_ROWELSEIF + 1;
    if (zt_vek_compilecheckinstruction(line, 4 * k - 1) < 0)
        return zt_vek_compilefail(Row, "invalid argument", linenumber, line);
    if (innermostif() == nullptr)
        return zt_vek_compilefail(Row, "without if", linenumber, line);
    zt_tveklines lines;
    // Answers 0 when the general elseif that produced this line has already had its separation
    // compiled.
    lines.count = zt_vek_compileseparation(vekclass, lines.line);
    zt_tvektext prefix;
    prefix << "if" << k;
    conditionline(vekclass, lines.add(), prefix.text, line, 1, 4 * k - 1);
    // The result is first gathered in $d127 by a complete inner if, which is closed again before
    // the elseif below. That elseif therefore meets the outer block, whose next label is in place
    // by then, and adds no second separation.
    lines.add("$d127=1");
    lines.add("else");
    lines.add("$d127=0");
    lines.add("endif");
    lines.add() << "elseif($d" << ZT_VEK_SCRATCHREGISTER << ",==,1)";
    lines.push();
    return 1;
}

template <int Row>
int zt_vek_compileelseifthen(zt_tvek* vekclass, char* line, int linenumber)
{
    if (zt_vek_compilecheckinstruction(line, 2) < 0)
        return zt_vek_compilefail(Row, "invalid argument", linenumber, line);
    zt_tvekifblock* block = innermostif();
    if (block == nullptr)
        return zt_vek_compilefail(Row, "without if", linenumber, line);
    // The previous next label is forgotten here, so it must already have been written; elseif puts
    // the separation in front of this line for that reason. The end label stays unchanged.
    block->nextlabel = zt_vek_compiletakelabels(1);
    pushjump(vekclass, line, Row - ZT_VEK_ROWELSEIFEQUTHEN, block->nextlabel);
    return 1;
}

// The templates are defined in this file, so a row can be linked from elsewhere only if it is
// instantiated here. For if and for elseif alike there are seven rows for two to eight conditions
// and twelve for the then forms, in the order of kInverseJump.
template int zt_vek_compileifn<117>(zt_tvek*, char*, int);
template int zt_vek_compileifn<118>(zt_tvek*, char*, int);
template int zt_vek_compileifn<119>(zt_tvek*, char*, int);
template int zt_vek_compileifn<120>(zt_tvek*, char*, int);
template int zt_vek_compileifn<121>(zt_tvek*, char*, int);
template int zt_vek_compileifn<122>(zt_tvek*, char*, int);
template int zt_vek_compileifn<123>(zt_tvek*, char*, int);
template int zt_vek_compileifthen<124>(zt_tvek*, char*, int);
template int zt_vek_compileifthen<125>(zt_tvek*, char*, int);
template int zt_vek_compileifthen<126>(zt_tvek*, char*, int);
template int zt_vek_compileifthen<127>(zt_tvek*, char*, int);
template int zt_vek_compileifthen<128>(zt_tvek*, char*, int);
template int zt_vek_compileifthen<129>(zt_tvek*, char*, int);
template int zt_vek_compileifthen<130>(zt_tvek*, char*, int);
template int zt_vek_compileifthen<131>(zt_tvek*, char*, int);
template int zt_vek_compileifthen<132>(zt_tvek*, char*, int);
template int zt_vek_compileifthen<133>(zt_tvek*, char*, int);
template int zt_vek_compileifthen<134>(zt_tvek*, char*, int);
template int zt_vek_compileifthen<135>(zt_tvek*, char*, int);
template int zt_vek_compileelseifn<137>(zt_tvek*, char*, int);
template int zt_vek_compileelseifn<138>(zt_tvek*, char*, int);
template int zt_vek_compileelseifn<139>(zt_tvek*, char*, int);
template int zt_vek_compileelseifn<140>(zt_tvek*, char*, int);
template int zt_vek_compileelseifn<141>(zt_tvek*, char*, int);
template int zt_vek_compileelseifn<142>(zt_tvek*, char*, int);
template int zt_vek_compileelseifn<143>(zt_tvek*, char*, int);
template int zt_vek_compileelseifthen<144>(zt_tvek*, char*, int);
template int zt_vek_compileelseifthen<145>(zt_tvek*, char*, int);
template int zt_vek_compileelseifthen<146>(zt_tvek*, char*, int);
template int zt_vek_compileelseifthen<147>(zt_tvek*, char*, int);
template int zt_vek_compileelseifthen<148>(zt_tvek*, char*, int);
template int zt_vek_compileelseifthen<149>(zt_tvek*, char*, int);
template int zt_vek_compileelseifthen<150>(zt_tvek*, char*, int);
template int zt_vek_compileelseifthen<151>(zt_tvek*, char*, int);
template int zt_vek_compileelseifthen<152>(zt_tvek*, char*, int);
template int zt_vek_compileelseifthen<153>(zt_tvek*, char*, int);
template int zt_vek_compileelseifthen<154>(zt_tvek*, char*, int);
template int zt_vek_compileelseifthen<155>(zt_tvek*, char*, int);

int zt_vek_compileelse(zt_tvek*, char* line, int linenumber)
{
    if (zt_vek_compilecheckinstruction(line, 0) < 0)
        return zt_vek_compilefail(kRowElse, "invalid argument", linenumber, line);
    const zt_tvekifblock* block = innermostif();
    if (block == nullptr)
        return zt_vek_compilefail(kRowElse, "without if", linenumber, line);
    // The next label is written but stays in the block. endif finds it in the class and then adds
    // just the end label.
    zt_vek_compilepushlines(
        {zt_vek_compilegotoline(block->endlabel).text, zt_vek_compilelabelline(block->nextlabel).text});
    return 1;
}

int zt_vek_compileendif(zt_tvek* vekclass, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 0) < 0)
        return zt_vek_compilefail(kRowEndif, "invalid argument", linenumber, line);
    const zt_tvekifblock* block = innermostif();
    if (block == nullptr)
        return zt_vek_compilefail(kRowEndif, "without if", linenumber, line);
    // A loop whose first label is above the block's next label was opened after that label was
    // taken and is still open, so the endif would cut through it.
    const int next = block->nextlabel;
    const int end = block->endlabel;
    const struct
    {
        int32_t& count;
        int32_t*& stack;
        const char* tail;
    } loops[] = {
        {vek.nbfor, vek.forstack, "'for' used without 'next'"},
        {vek.nbwhile, vek.whilestack, "'while' used without 'wend'"},
        {vek.nbdo, vek.dostack, "'do' used without 'loopwhile'"},
    };
    for (const auto& loop : loops)
        if (last(loop.count, loop.stack) > next) {
            zt_vek_compilefreestack(loop.count, loop.stack);
            return zt_vek_compilefail(kRowEndif, loop.tail, linenumber, line);
        }
    // Without an else the last failed test still needs its target, so both labels are written at
    // the same place. After an else the next label exists already and is left out.
    if (!zt_vek_compilehaslabel(vekclass, next))
        zt_vek_compilepushmacroinstruction(zt_vek_compilelabelline(next).text);
    if (!zt_vek_compilehaslabel(vekclass, end))
        zt_vek_compilepushmacroinstruction(zt_vek_compilelabelline(end).text);
    zt_vek_compilepopentry(vek.nbif, vek.ifstack);
    return 1;
}

int zt_vek_compileselect(zt_tvek* vekclass, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 1) < 0)
        return zt_vek_compilefail(kRowSelect, "invalid argument", linenumber, line);
    // The array of open selects is created by the outermost select and freed by its endselect.
    if (vek.select == nullptr)
        vek.select = zt_xarray_newarraydebug(sizeof(zt_tvekselect), kFile, __LINE__);
    auto* block = static_cast<zt_tvekselect*>(zt_xarray_insertcellenddebug(vek.select, kFile, __LINE__));
    char value[ZT_STR_SIZE];
    zt_vek_getfield(value, line, 1);
    // The type is read from the operand as written, before substitution. Whatever is neither float
    // nor pointer is handled as an int.
    const int type = zt_vek_gettype(vekclass, value);
    block->valuetype = type == ZT_VEK_TYPEFLOAT || type == ZT_VEK_TYPEPOINTER ? type : ZT_VEK_TYPEINT;
    block->endlabel = zt_vek_compiletakelabels(1);
    zt_vek_compilegetoperand(vekclass, value, line, 1);
    zt_tvektext copy;
    copy << "mov " << selectionregister(*block).text << "," << value;
    // The test can never hold, so lines between select and the first case are not run. It also
    // opens an if block, which lets the first case close a branch in the same way as the later
    // ones.
    zt_vek_compilepushlines({copy.text, "if(0,!=,0)"});
    return 1;
}

int zt_vek_compilecase(zt_tvek* vekclass, char* line, int linenumber)
{
    if (zt_vek_compilecheckinstruction(line, 1) < 0)
        return zt_vek_compilefail(kRowCase, "invalid argument", linenumber, line);
    zt_tvekselect* block = innermostselect();
    if (block == nullptr)
        return zt_vek_compilefail(kRowCase, "without select", linenumber, line);
    // nbcase counts the cases and becomes -1 once a default was seen, which also bars a second
    // default.
    if (block->nbcase == -1)
        return zt_vek_compilefail(kRowCase, "used after default", linenumber, line);
    zt_tveklines lines;
    endbranch(lines, *block);
    char value[ZT_STR_SIZE];
    zt_vek_compilegetoperand(vekclass, value, line, 1);
    // For a case 3 on an int value the lines are a goto to the block's end label, "endif" and
    // "if($d127,==,3)". The new if stays open until the next case, the default or endselect.
    lines.add() << "if(" << selectionregister(*block).text << ",==," << value << ")";
    lines.push();
    block->nbcase++;
    return 1;
}

int zt_vek_compiledefault(zt_tvek*, char* line, int linenumber)
{
    if (zt_vek_compilecheckinstruction(line, 0) < 0)
        return zt_vek_compilefail(kRowDefault, "invalid argument", linenumber, line);
    zt_tvekselect* block = innermostselect();
    if (block == nullptr)
        return zt_vek_compilefail(kRowDefault, "without select", linenumber, line);
    if (block->nbcase == -1)
        return zt_vek_compilefail(kRowDefault, "allready used", linenumber, line);
    if (block->nbcase == 0)
        return zt_vek_compilefail(kRowDefault, "used without case", linenumber, line);
    block->nbcase = -1;
    zt_tveklines lines;
    endbranch(lines, *block);
    // A test that holds, so the default runs when no case matched and still has an if block for
    // endselect to close.
    lines.add("if(1,==,1)");
    lines.push();
    return 1;
}

int zt_vek_compileendselect(zt_tvek*, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 0) < 0)
        return zt_vek_compilefail(kRowEndSelect, "invalid argument", linenumber, line);
    const zt_tvekselect* block = innermostselect();
    if (block == nullptr)
        return zt_vek_compilefail(kRowEndSelect, "used without select", linenumber, line);
    if (block->nbcase == 0)
        return zt_vek_compilefail(kRowEndSelect, "used without case", linenumber, line);
    // The endif closes the last branch, then comes the label that the finished branches jump to.
    // The line is built before the cell is deleted because block points into that cell.
    zt_vek_compilepushlines({"endif", zt_vek_compilelabelline(block->endlabel).text});
    zt_xarray_deletecellenddebug(vek.select, kFile, __LINE__);
    if (zt_xarray_getnbcell(vek.select) == 0) {
        zt_xarray_freedebug(vek.select, kFile, __LINE__);
        // The null pointer makes the next outermost select create a new array.
        vek.select = nullptr;
    }
    return 1;
}

int zt_vek_compilefor(zt_tvek* vekclass, char* line, int linenumber)
{
    if (zt_vek_compilecheckinstruction(line, 5) < 0)
        return zt_vek_compilefail(kRowFor, "invalid argument", linenumber, line);
    char v[ZT_STR_SIZE], s[ZT_STR_SIZE], t[ZT_STR_SIZE];
    zt_vek_compilegetoperand(vekclass, v, line, 1);
    zt_vek_compilegetoperand(vekclass, s, line, 2);
    zt_vek_compilegetoperand(vekclass, t, line, 5);
    const int first = zt_vek_compiletakelabels(kForLabels);
    zt_tveklines lines;
    lines.add() << "mov " << v << "," << s;
    // The first pass goes straight to the test and skips the step, so the body starts with the
    // start value, or does not run when the test already holds.
    lines.add() << zt_vek_compilegotoline(first + 1).text;
    lines.add() << zt_vek_compilelabelline(first).text;
    lines.add() << "add " << v << "," << t;
    lines.add() << zt_vek_compilelabelline(first + 1).text;
    zt_tvektext& test = lines.add();
    // The comparison is the condition for leaving the loop, the opposite of while. for(i,0,==,3,1)
    // runs its body with i = 0, 1 and 2 and leaves when i reaches 3.
    test << "if ";
    appendoperands(vekclass, test, line, 1, 1);
    test << ",";
    appendoperands(vekclass, test, line, 3, 4);
    lines.add() << zt_vek_compilegotoline(first + 2).text;
    lines.add("endif");
    lines.push();
    *zt_vek_compilepushentry(ptr_tvekcontainer.nbfor, ptr_tvekcontainer.forstack) = first;
    return 1;
}

int zt_vek_compilenext(zt_tvek*, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 0) < 0)
        return zt_vek_compilefail(kRowNext, "invalid argument", linenumber, line);
    if (vek.nbfor == 0)
        return zt_vek_compilefail(kRowNext, "without for", linenumber, line);
    const int first = vek.forstack[vek.nbfor - 1];
    if (!checkinner(kRowNext, first, linenumber, line, kRowWhile, kRowDo))
        return 0;
    // The continue label stands before the jump to the step, so continue still advances the
    // variable. The exit label comes last, behind the loop.
    zt_vek_compilepushlines({zt_vek_compilelabelline(first + 3).text, zt_vek_compilegotoline(first).text,
                             zt_vek_compilelabelline(first + 2).text});
    zt_vek_compilepopentry(vek.nbfor, vek.forstack);
    return 1;
}

int zt_vek_compilewhile(zt_tvek* vekclass, char* line, int linenumber)
{
    const int n = conditionoperands(line);
    if (n < 0)
        return zt_vek_compilefail(kRowWhile, "invalid argument", linenumber, line);
    // The labels are taken before the lines are compiled, so the helper if below gets larger
    // numbers and its endif does not mistake this loop for one left open inside it. A top label
    // written ahead must have used the counter value that is handed out here.
    const int first = zt_vek_compiletakelabels(kLoopLabels);
    zt_tveklines lines;
    // A while written without parentheses has no loop-top label yet.
    if (!zt_vek_compilehaslabel(vekclass, first))
        lines.add() << zt_vek_compilelabelline(first).text;
    // Unlike for, a true condition continues into the body and the else part leaves. The helper if
    // is closed before the body starts, so wend does not find it open.
    conditionline(vekclass, lines.add(), "if", line, 1, n);
    lines.add("else");
    lines.add() << zt_vek_compilegotoline(first + 1).text;
    lines.add("endif");
    lines.push();
    *zt_vek_compilepushentry(ptr_tvekcontainer.nbwhile, ptr_tvekcontainer.whilestack) = first;
    return 1;
}

int zt_vek_compilewend(zt_tvek*, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    if (zt_vek_compilecheckinstruction(line, 0) < 0)
        return zt_vek_compilefail(kRowWend, "invalid argument", linenumber, line);
    if (vek.nbwhile == 0)
        return zt_vek_compilefail(kRowWend, "without while", linenumber, line);
    const int first = vek.whilestack[vek.nbwhile - 1];
    if (!checkinner(kRowWend, first, linenumber, line, kRowFor, kRowDo))
        return 0;
    // With first = 4 this gives label 6 for continue, a goto to 4 where the condition is tested
    // again, and label 5 as the exit.
    zt_vek_compilepushlines({zt_vek_compilelabelline(first + 2).text, zt_vek_compilegotoline(first).text,
                             zt_vek_compilelabelline(first + 1).text});
    zt_vek_compilepopentry(vek.nbwhile, vek.whilestack);
    return 1;
}

int zt_vek_compiledo(zt_tvek*, char* line, int linenumber)
{
    if (zt_vek_compilecheckinstruction(line, 0) < 0)
        return zt_vek_compilefail(kRowDo, "invalid argument", linenumber, line);
    const int first = zt_vek_compiletakelabels(kLoopLabels);
    // Only the top label is written here. The condition comes with loopwhile, so the body runs at
    // least once.
    zt_vek_compilepushmacroinstruction(zt_vek_compilelabelline(first).text);
    *zt_vek_compilepushentry(ptr_tvekcontainer.nbdo, ptr_tvekcontainer.dostack) = first;
    return 1;
}

int zt_vek_compileloopwhile(zt_tvek* vekclass, char* line, int linenumber)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int n = conditionoperands(line);
    if (n < 0)
        return zt_vek_compilefail(kRowLoopWhile, "invalid argument", linenumber, line);
    if (vek.nbdo == 0)
        return zt_vek_compilefail(kRowLoopWhile, "without 'do'", linenumber, line);
    const int first = vek.dostack[vek.nbdo - 1];
    if (!checkinner(kRowLoopWhile, first, linenumber, line, kRowFor, kRowWhile))
        return 0;
    zt_tveklines lines;
    // Reads the innermost do entry, so it has to run before the entry is popped below.
    lines.count = zt_vek_compileloopwhiletop(vekclass, lines.line);
    conditionline(vekclass, lines.add(), "if", line, 1, n);
    // A true condition jumps back to the top; otherwise the run falls through to the exit label
    // that break uses.
    lines.add() << zt_vek_compilegotoline(first).text;
    lines.add("endif");
    lines.add() << zt_vek_compilelabelline(first + 1).text;
    lines.push();
    zt_vek_compilepopentry(vek.nbdo, vek.dostack);
    return 1;
}

// Offset 0 selects the exit label of the innermost loop, offset 1 in continue its continue label.
int zt_vek_compilebreak(zt_tvek*, char* line, int linenumber) { return jumpout(kRowBreak, line, linenumber, 0); }

int zt_vek_compilecontinue(zt_tvek*, char* line, int linenumber) { return jumpout(kRowContinue, line, linenumber, 1); }
