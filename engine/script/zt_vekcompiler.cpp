/*
 * Holds the compiler's keyword table and the services its statement compilers share. Compile-time
 * state lives in the global ptr_tvekcontainer: zt_vek_compilecreatetables fills in the tables that
 * are missing, statements then add to them and look names up through the find functions, and
 * zt_vek_compilefreetables drops them at the end. Errors funnel through one report routine, which
 * turns a text line into a file and line with the source map, tells the host, prints in red, and
 * for errors leaves a flag set in the container. The source map and the host's callback are
 * file-wide variables, so they stay in force from one compilation to the next until replaced.
 */
#include "engine/script/zt_vekcompiler.hpp"

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekblock.hpp"
#include "engine/script/zt_vekdata.hpp"
#include "engine/script/zt_vekdeclare.hpp"
#include "engine/script/zt_vekexecdata.hpp"
#include "engine/script/zt_vekexecflow.hpp"
#include "engine/script/zt_vekexecmemory.hpp"
#include "engine/script/zt_vekinstruction.hpp"
#include "engine/script/zt_veksource.hpp"
#include "engine/script/zt_veksubstitute.hpp"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char kFile[] = "zt_vekcompiler.cpp";

// Takes the pointer by reference and clears it, so the container keeps no dangling table and
// newtable sees null and builds a fresh one for the next compilation.
void freetable(zt_tstringarray*& table)
{
    if (table != nullptr)
        zt_stringarray_free(table);
    table = nullptr;
}

// Same contract as freetable for cell arrays. Memory that the cells themselves point to is not
// touched, so an owner such as freetypes must release that first.
void freearray(zt_txarray*& array)
{
    if (array != nullptr)
        zt_xarray_freedebug(array, kFile, __LINE__);
    array = nullptr;
}

// A table that already exists is kept with its contents; nothing is emptied here.
void newtable(zt_tstringarray*& table)
{
    if (table == nullptr)
        table = zt_stringarray_new();
}

// Both variables are borrowed settings: this code stores the pointers and does not free them, so a
// map must stay alive while it is set.
zt_vek_placefunction placecallback = nullptr;
const zt_tveksourcemap* sourcemap = nullptr;

// Case-sensitive prefix test: "Warning" leads "Warning: x" but not "warning: x".
bool startswith(const char* text, const char* lead) { return std::strncmp(text, lead, std::strlen(lead)) == 0; }

// The file and its own line number of a line of the text being compiled; without a map only
// the line's number. A line past the text (the end of the source) is the map's last line.
zt_tvekplace placeof(zt_tvekopening line)
{
    // Two cases end in the fallback below: no map has been set, or the map answers no run for this
    // line.
    const zt_tveksourcerun* run = sourcemap != nullptr ? sourcemap->find(line.sourceline) : nullptr;
    if (run == nullptr)
        return {nullptr, line.linenumber, nullptr, ZT_VEK_PLACEERROR};
    const int offset = std::clamp(line.sourceline - run->first, 0, run->count - 1);
    // A run without a file name is passed on as null, the value a place uses for an unknown file.
    // The kind is a default that zt_vek_compilereportfrom overwrites.
    return {run->file[0] != 0 ? run->file : nullptr, run->fileline + offset, nullptr, ZT_VEK_PLACEERROR};
}

// The cell size counts only when the array is created; an existing array keeps the size it was
// made with.
void newarray(zt_txarray*& array, int cellsize)
{
    if (array == nullptr)
        array = zt_xarray_newarraydebug(cellsize, kFile, __LINE__);
}

void release(void* block) { zt_mem_deallocdebug(block, kFile, __LINE__); }

// Each declaration owns its text and its parameter array, so both go before the array of records
// that points to them.
void freedeclarations()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    for (int i = 0; i < vek.nbdeclaration; i++) {
        release(vek.declaration[i].text);
        release(vek.declaration[i].param);
    }
    release(vek.declaration);
    // Pointer, count and name table are reset together: an index found in declarationname is used
    // directly as an index into declaration, so neither may outlive the other.
    vek.declaration = nullptr;
    vek.nbdeclaration = 0;
    freetable(vek.declarationname);
}

// Ownership is three levels deep, and the release runs from the inside out: the body lines, the
// array holding them and the statement text, then the array of templates.
void freetemplates()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    for (int i = 0; i < vek.nbtemplate; i++) {
        zt_tvektemplate& t = vek.vektemplate[i];
        for (int k = 0; k < t.nbline; k++)
            release(t.line[k]);
        release(t.line);
        release(t.text);
    }
    release(vek.vektemplate);
    vek.vektemplate = nullptr;
    vek.nbtemplate = 0;
    freetable(vek.templatename);
}

// Every type's field array is a separate block, reachable only through the type's cell; it has to
// be released while vek.type still exists.
void freetypes()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int count = zt_xarray_getnbcell(vek.type);
    for (int i = 0; i < count; i++)
        release(zt_vek_compiletyperecord(i)->field);
    // The three name tables go with the records because fields refer to fieldname by index, and a
    // type's index in vektypename is its cell in vek.type.
    freearray(vek.type);
    freetable(vek.vektypename);
    freetable(vek.typesizename);
    freetable(vek.fieldname);
}

} // namespace

// Rows 78 to 80 hold the opcodes 80, 78 and 79; every other row's opcode is its row.
const zt_tvekkeyword ptr_tvekcompiler[ZT_VEK_NBKEYWORD] = {
    {"rem", 0, zt_vek_compilerem, nullptr},
    {"nop", 1, zt_vek_compilenop, zt_vek_execnop},
    {"goto", 2, zt_vek_compileinstruction<2>, zt_vek_execgoto},
    {"gosub", 3, zt_vek_compileinstruction<3>, zt_vek_execgosub},
    {"callfunction", 4, zt_vek_compilecallfunction, zt_vek_execcallfunction},
    {"callvekfunction", 5, zt_vek_compilecallvekfunction, zt_vek_execcallvekfunction},
    {"pushreg", 6, zt_vek_compileinstruction<6>, zt_vek_execpushreg},
    {"popreg", 7, zt_vek_compileinstruction<7>, zt_vek_execpopreg},
    {"setreg", 8, zt_vek_compileinstruction<8>, zt_vek_execsetreg},
    {"return", 9, zt_vek_compilereturn, zt_vek_execreturn},
    {"ret", 10, zt_vek_compileret, zt_vek_execret},
    {"end", 11, zt_vek_compileinstruction<11>, zt_vek_execend},
    {"breakpoint", 12, zt_vek_compileinstruction<12>, zt_vek_execbreakpoint},
    {"getstackpointer", 13, zt_vek_compileinstruction<13>, zt_vek_execgetstackpointer},
    {"push", 14, zt_vek_compileinstruction<14>, zt_vek_execpush},
    {"pop", 15, zt_vek_compileinstruction<15>, zt_vek_execpop},
    {"pushstring", 16, zt_vek_compileinstruction<16>, zt_vek_execpushstring},
    {"popstring", 17, zt_vek_compileinstruction<17>, zt_vek_execpopstring},
    {"get", 18, zt_vek_compileinstruction<18>, zt_vek_execget},
    {"put", 19, zt_vek_compileinstruction<19>, zt_vek_execput},
    {"mov", 20, zt_vek_compileinstruction<20>, zt_vek_execmov},
    {"xchg", 21, zt_vek_compileinstruction<21>, zt_vek_execxchg},
    {"not", 22, zt_vek_compileinstruction<22>, zt_vek_execnot},
    {"or", 23, zt_vek_compileinstruction<23>, zt_vek_execor},
    {"and", 24, zt_vek_compileinstruction<24>, zt_vek_execand},
    {"xor", 25, zt_vek_compileinstruction<25>, zt_vek_execxor},
    {"neg", 26, zt_vek_compileinstruction<26>, zt_vek_execneg},
    {"add", 27, zt_vek_compileinstruction<27>, zt_vek_execadd},
    {"sub", 28, zt_vek_compileinstruction<28>, zt_vek_execsub},
    {"mul", 29, zt_vek_compileinstruction<29>, zt_vek_execmul},
    {"div", 30, zt_vek_compileinstruction<30>, zt_vek_execdiv},
    {"mod", 31, zt_vek_compileinstruction<31>, zt_vek_execmod},
    {"abs", 32, zt_vek_compileabs, zt_vek_execabs},
    {"sqrt", 33, zt_vek_compileinstruction<33>, zt_vek_execsqrt},
    {"sal", 34, zt_vek_compileinstruction<34>, zt_vek_execsal},
    {"sar", 35, zt_vek_compileinstruction<35>, zt_vek_execsar},
    {"ifequ", 36, zt_vek_compileinstruction<36>, zt_vek_execifequ},
    {"ifnotequ", 37, zt_vek_compileinstruction<37>, zt_vek_execifnotequ},
    {"ifgreat", 38, zt_vek_compileinstruction<38>, zt_vek_execifgreat},
    {"ifgreatequ", 39, zt_vek_compileinstruction<39>, zt_vek_execifgreatequ},
    {"iflow", 40, zt_vek_compileinstruction<40>, zt_vek_execiflow},
    {"iflowequ", 41, zt_vek_compileinstruction<41>, zt_vek_execiflowequ},
    {"ifor", 42, zt_vek_compileinstruction<42>, zt_vek_execifor},
    {"ifnotor", 43, zt_vek_compileinstruction<43>, zt_vek_execifnotor},
    {"ifand", 44, zt_vek_compileinstruction<44>, zt_vek_execifand},
    {"ifnotand", 45, zt_vek_compileinstruction<45>, zt_vek_execifnotand},
    {"ifxor", 46, zt_vek_compileinstruction<46>, zt_vek_execifxor},
    {"ifnotxor", 47, zt_vek_compileinstruction<47>, zt_vek_execifnotxor},
    {"peekint8", 48, zt_vek_compileinstruction<48>, zt_vek_execpeekint8},
    {"peekuint8", 49, zt_vek_compileinstruction<49>, zt_vek_execpeekuint8},
    {"peekint16", 50, zt_vek_compileinstruction<50>, zt_vek_execpeekint16},
    {"peekuint16", 51, zt_vek_compileinstruction<51>, zt_vek_execpeekuint16},
    {"peekint32", 52, zt_vek_compileinstruction<52>, zt_vek_execpeekint32},
    {"peekuint32", 53, zt_vek_compileinstruction<53>, zt_vek_execpeekuint32},
    {"peekint64", 54, zt_vek_compileinstruction<54>, zt_vek_execpeekint64},
    {"peekuint64", 55, zt_vek_compileinstruction<55>, zt_vek_execpeekuint64},
    {"peekfloat32", 56, zt_vek_compileinstruction<56>, zt_vek_execpeekfloat32},
    {"peekfloat64", 57, zt_vek_compileinstruction<57>, zt_vek_execpeekfloat64},
    {"peekint", 58, zt_vek_compileinstruction<58>, zt_vek_execpeekint},
    {"peekfloat", 59, zt_vek_compileinstruction<59>, zt_vek_execpeekfloat},
    {"peeklong", 60, zt_vek_compileinstruction<60>, zt_vek_execpeeklong},
    {"peekvoid", 61, zt_vek_compileinstruction<61>, zt_vek_execpeekvoid},
    {"pokeint8", 62, zt_vek_compileinstruction<62>, zt_vek_execpokeint8},
    {"pokeint16", 63, zt_vek_compileinstruction<63>, zt_vek_execpokeint16},
    {"pokeint32", 64, zt_vek_compileinstruction<64>, zt_vek_execpokeint32},
    {"pokeint64", 65, zt_vek_compileinstruction<65>, zt_vek_execpokeint64},
    {"pokefloat32", 66, zt_vek_compileinstruction<66>, zt_vek_execpokefloat32},
    {"pokefloat64", 67, zt_vek_compileinstruction<67>, zt_vek_execpokefloat64},
    {"pokeint", 68, zt_vek_compileinstruction<68>, zt_vek_execpokeint},
    {"pokefloat", 69, zt_vek_compileinstruction<69>, zt_vek_execpokefloat},
    {"pokelong", 70, zt_vek_compileinstruction<70>, zt_vek_execpokelong},
    {"pokevoid", 71, zt_vek_compileinstruction<71>, zt_vek_execpokevoid},
    {"addressof", 72, zt_vek_compileinstruction<72>, zt_vek_execaddressof},
    {"casttoint", 73, zt_vek_compileinstruction<73>, zt_vek_execcasttoint},
    {"casttofloat", 74, zt_vek_compileinstruction<74>, zt_vek_execcasttofloat},
    {"casttolong", 75, zt_vek_compileinstruction<75>, zt_vek_execcasttolong},
    {"casttovoid", 76, zt_vek_compileinstruction<76>, zt_vek_execcasttovoid},
    {"callcfunction", 77, zt_vek_compilecallcfunction, zt_vek_execcallcfunction},
    {"resetlinecounter", 80, zt_vek_compileresetlinecounter, nullptr},
    {"group", 78, zt_vek_compilegroup, nullptr},
    {"endgroup", 79, zt_vek_compileendgroup, nullptr},
    {"declarefunction", 81, zt_vek_compiledeclarefunction, nullptr},
    {"function", 82, zt_vek_compilefunction, nullptr},
    {"endfunction", 83, zt_vek_compileendfunction, nullptr},
    {"dim", 84, zt_vek_compiledim, nullptr},
    {"declarevekfunction", 85, zt_vek_compiledeclarevekfunction, nullptr},
    {"label", 86, zt_vek_compilelabel, nullptr},
    {"declareexternfunction", 87, zt_vek_compiledeclareexternfunction, nullptr},
    {"declarevekexternfunction", 88, zt_vek_compiledeclarevekexternfunction, nullptr},
    {"conststring", 89, zt_vek_compileconststring, nullptr},
    {"labeldata", 90, zt_vek_compilelabeldata, nullptr},
    {"dataint", 91, zt_vek_compiledataint, nullptr},
    {"datafloat", 92, zt_vek_compiledatafloat, nullptr},
    {"datalong", 93, zt_vek_compiledatalong, nullptr},
    {"datavoid", 94, zt_vek_compiledatavoid, nullptr},
    {"labeldatabyte", 95, zt_vek_compilelabeldatabyte, nullptr},
    {"databyte", 96, zt_vek_compiledatabyte, nullptr},
    {"datastring", 97, zt_vek_compiledatastring, nullptr},
    {"stringblock", 98, zt_vek_compilestringblock, nullptr},
    {"endstringblock", 99, zt_vek_compileendstringblock, nullptr},
    {"define", 100, zt_vek_compiledefine, nullptr},
    {"undefine", 101, zt_vek_compileundefine, nullptr},
    {"const", 102, zt_vek_compileconst, nullptr},
    {"enum", 103, zt_vek_compileenum, nullptr},
    {"endenum", 104, zt_vek_compileendenum, nullptr},
    {"typedef", 105, zt_vek_compiletypedef, nullptr},
    {"type", 106, zt_vek_compiletype, nullptr},
    {"endtype", 107, zt_vek_compileendtype, nullptr},
    {"template", 108, zt_vek_compiletemplate, nullptr},
    {"endtemplate", 109, zt_vek_compileendtemplate, nullptr},
    {"ifdef", 110, zt_vek_compileifdef, nullptr},
    {"ifndef", 111, zt_vek_compileifndef, nullptr},
    {"elsedef", 112, zt_vek_compileelsedef, nullptr},
    {"enddef", 113, zt_vek_compileenddef, nullptr},
    {"class", 114, zt_vek_compileclass, nullptr},
    {"include", 115, zt_vek_compileinclude, nullptr},
    {"if", 116, zt_vek_compileif, nullptr},
    {"if2", 117, zt_vek_compileifn<117>, nullptr},
    {"if3", 118, zt_vek_compileifn<118>, nullptr},
    {"if4", 119, zt_vek_compileifn<119>, nullptr},
    {"if5", 120, zt_vek_compileifn<120>, nullptr},
    {"if6", 121, zt_vek_compileifn<121>, nullptr},
    {"if7", 122, zt_vek_compileifn<122>, nullptr},
    {"if8", 123, zt_vek_compileifn<123>, nullptr},
    {"ifequ_then", 124, zt_vek_compileifthen<124>, nullptr},
    {"ifnotequ_then", 125, zt_vek_compileifthen<125>, nullptr},
    {"ifgreat_then", 126, zt_vek_compileifthen<126>, nullptr},
    {"ifgreatequ_then", 127, zt_vek_compileifthen<127>, nullptr},
    {"iflow_then", 128, zt_vek_compileifthen<128>, nullptr},
    {"iflowequ_then", 129, zt_vek_compileifthen<129>, nullptr},
    {"ifor_then", 130, zt_vek_compileifthen<130>, nullptr},
    {"ifnotor_then", 131, zt_vek_compileifthen<131>, nullptr},
    {"ifand_then", 132, zt_vek_compileifthen<132>, nullptr},
    {"ifnotand_then", 133, zt_vek_compileifthen<133>, nullptr},
    {"ifxor_then", 134, zt_vek_compileifthen<134>, nullptr},
    {"ifnotxor_then", 135, zt_vek_compileifthen<135>, nullptr},
    {"elseif", 136, zt_vek_compileelseif, nullptr},
    {"elseif2", 137, zt_vek_compileelseifn<137>, nullptr},
    {"elseif3", 138, zt_vek_compileelseifn<138>, nullptr},
    {"elseif4", 139, zt_vek_compileelseifn<139>, nullptr},
    {"elseif5", 140, zt_vek_compileelseifn<140>, nullptr},
    {"elseif6", 141, zt_vek_compileelseifn<141>, nullptr},
    {"elseif7", 142, zt_vek_compileelseifn<142>, nullptr},
    {"elseif8", 143, zt_vek_compileelseifn<143>, nullptr},
    {"elseifequ_then", 144, zt_vek_compileelseifthen<144>, nullptr},
    {"elseifnotequ_then", 145, zt_vek_compileelseifthen<145>, nullptr},
    {"elseifgreat_then", 146, zt_vek_compileelseifthen<146>, nullptr},
    {"elseifgreatequ_then", 147, zt_vek_compileelseifthen<147>, nullptr},
    {"elseiflow_then", 148, zt_vek_compileelseifthen<148>, nullptr},
    {"elseiflowequ_then", 149, zt_vek_compileelseifthen<149>, nullptr},
    {"elseifor_then", 150, zt_vek_compileelseifthen<150>, nullptr},
    {"elseifnotor_then", 151, zt_vek_compileelseifthen<151>, nullptr},
    {"elseifand_then", 152, zt_vek_compileelseifthen<152>, nullptr},
    {"elseifnotand_then", 153, zt_vek_compileelseifthen<153>, nullptr},
    {"elseifxor_then", 154, zt_vek_compileelseifthen<154>, nullptr},
    {"elseifnotxor_then", 155, zt_vek_compileelseifthen<155>, nullptr},
    {"else", 156, zt_vek_compileelse, nullptr},
    {"endif", 157, zt_vek_compileendif, nullptr},
    {"select", 158, zt_vek_compileselect, nullptr},
    {"case", 159, zt_vek_compilecase, nullptr},
    {"default", 160, zt_vek_compiledefault, nullptr},
    {"endselect", 161, zt_vek_compileendselect, nullptr},
    {"for", 162, zt_vek_compilefor, nullptr},
    {"next", 163, zt_vek_compilenext, nullptr},
    {"while", 164, zt_vek_compilewhile, nullptr},
    {"wend", 165, zt_vek_compilewend, nullptr},
    {"do", 166, zt_vek_compiledo, nullptr},
    {"loopwhile", 167, zt_vek_compileloopwhile, nullptr},
    {"break", 168, zt_vek_compilebreak, nullptr},
    {"continue", 169, zt_vek_compilecontinue, nullptr},
    {"classtype", 170, zt_vek_compileclasstype, nullptr},
    {"useclass", 171, zt_vek_compileuseclass, nullptr},
    {"{", 172, zt_vek_compilesymbol_openbracket, nullptr},
    {"}", 173, zt_vek_compilesymbol_closebracket, nullptr},
};

// Indexing by opcode works because opcode and row agree for rows 0 to 77. The range check also
// keeps out statement opcodes such as 80, whose row differs, and "rem" yields null from its own
// row.
zt_vek_executefunction zt_vek_compilegetexecute(int opcode)
{
    if (opcode < 0 || opcode >= ZT_VEK_NBOPCODE)
        return nullptr;
    return ptr_tvekcompiler[opcode].execute;
}

void zt_vek_setplacecallback(zt_vek_placefunction function) { placecallback = function; }

// Skips at most one lead, so "Warning, unused name" becomes "unused name", and a message with no
// known lead comes back whole. The result points into message and lives no longer than it does.
const char* zt_vek_plainwords(const char* message)
{
    for (const char* lead : {"Error: ", "Warning: ", "Warning, "})
        if (startswith(message, lead))
            return message + zt_str_getsize(lead);
    return message;
}

// Does nothing when no host has registered, so callers need not check first.
void zt_vek_reportplace(const zt_tvekplace& place)
{
    if (placecallback != nullptr)
        placecallback(place);
}

void zt_vek_compilesetsourcemap(const zt_tveksourcemap* map) { sourcemap = map; }
const zt_tveksourcemap* zt_vek_compilegetsourcemap() { return sourcemap; }

// Pairs the two numbers a later report needs: a statement that opens a block can keep this value
// and be named as the culprit after the compiler has moved on.
zt_tvekopening zt_vek_compileopeningnow() { return {ptr_tvekcontainer.sourceline, ptr_tvekcontainer.linenumber}; }

// The usual case, where the fault was written on the same line that the console names.
void zt_vek_compilereport(const char* message, zt_tvekopening line, const char* text, const char* what)
{
    zt_vek_compilereportfrom(message, line, line.linenumber, text, what);
}

// Sends one report to two audiences. The host gets the place worked out from written; the console
// gets linenumber, which may differ. The error flag is left alone, so a warning can pass through
// here without stopping the compilation.
void zt_vek_compilereportfrom(const char* message, zt_tvekopening written, int linenumber, const char* text,
                              const char* what)
{
    zt_tvekplace place = placeof(written);
    // The fallback points into message, which may be a local buffer of the caller, as in
    // zt_vek_compilefail. A host that wants the words after its callback returns has to copy them.
    place.what = what != nullptr ? what : zt_vek_plainwords(message);
    // The wording of the message decides the kind: one starting with "Warning" is a warning, and
    // everything else counts as an error.
    place.kind = startswith(message, "Warning") ? ZT_VEK_PLACEWARNING : ZT_VEK_PLACEERROR;
    // The host is told before anything is printed, so it can put its own heading above the console
    // lines.
    zt_vek_reportplace(place);
    zt_tvektext number;
    number << "Line:" << linenumber;
    zt_winbox_printcolorconsol(message, ZT_VEK_ERRORCOLOR);
    zt_winbox_printcolorconsol(number.text, ZT_VEK_ERRORCOLOR);
    if (text != nullptr)
        zt_winbox_printcolorconsol(text, ZT_VEK_ERRORCOLOR);
}

// Mixes two sources: the place for the host comes from the line being compiled now, while the
// printed number is the one the caller passes.
void zt_vek_compileerror(const char* message, int linenumber, const char* line)
{
    zt_vek_compileerrorat(message, {ptr_tvekcontainer.sourceline, linenumber}, line, nullptr);
}

// This is what separates an error from a plain report: the flag is set once the report is out, and
// it is not cleared here.
void zt_vek_compileerrorat(const char* message, zt_tvekopening opening, const char* line, const char* what)
{
    zt_vek_compilereport(message, opening, line, what);
    ptr_tvekcontainer.error = 1;
}

// Takes a table row, not an opcode. Row 84 with the tail "bad name" prints "Error: 'dim', bad
// name", while row 78 names "resetlinecounter", whose opcode is 80. The 0 it answers lets a
// compile function report and fail in one return statement.
int zt_vek_compilefail(int row, const char* tail, int linenumber, const char* line)
{
    zt_tvektext message;
    message << "Error: '" << zt_vek_compilekeyword(row) << "', " << tail;
    zt_vek_compileerror(message.text, linenumber, line);
    return 0;
}

// The pending lines form a stack, so the list is pushed backwards: for A, B, C the pushes are C,
// B, A, and A is compiled first.
void zt_vek_compilepushlines(std::initializer_list<const char*> lines)
{
    // The iterator steps down before it is read, because end() lies one past the last line; an
    // empty list pushes nothing.
    for (auto line = lines.end(); line != lines.begin();)
        zt_vek_compilepushmacroinstruction(*--line);
}

// For number 7 the line is "label label@7". The text after the keyword must match the name
// zt_vek_compilehaslabel looks up and the one zt_vek_compilegotoline jumps to.
zt_tvektext zt_vek_compilelabelline(int number)
{
    zt_tvektext line;
    line << "label label@" << number;
    return line;
}

// For number 7 the line is "goto const::label@7", the jump that goes with the label line of the
// same number.
zt_tvektext zt_vek_compilegotoline(int number)
{
    zt_tvektext line;
    line << "goto const::label@" << number;
    return line;
}

// A class without a label table simply has no labels yet, so the answer is false.
bool zt_vek_compilehaslabel(zt_tvek* vekclass, int number)
{
    zt_tvektext name;
    name << "label@" << number;
    return vekclass->labelname != nullptr && zt_stringarray_getstringindex(vekclass->labelname, name.text) >= 0;
}

// The size has one byte added for the closing zero. The caller owns the copy; texts stored in
// declarations and templates are released with their records when the tables are freed.
char* zt_vek_compilecopytext(const char* text)
{
    return static_cast<char*>(
        zt_mem_copyallocdebug(text, static_cast<unsigned int>(zt_str_getsize(text) + 1), kFile, __LINE__));
}

// The substitution rewrites out in place, but the code returned was taken before it and so
// describes the field as written in the line.
int zt_vek_compilegetoperand(zt_tvek* vekclass, char* out, const char* line, int n)
{
    const int code = zt_vek_getfield(out, line, n);
    zt_vek_compilecheckalldefine(vekclass, out);
    return code;
}

// The scan ends at the closing zero or at the engine's string limit, whichever comes first. In
// "a.b" the dot is found at 1.
int zt_vek_compilefindchar(const char* text, char c)
{
    for (int i = 0; i < ZT_STR_MAXLENGTH && text[i] != 0; i++)
        if (text[i] == c)
            return i;
    return -1;
}

// Looks one character ahead, hence the tighter bound. Searching "a:b::c" for a pair of colons
// passes over the single one at 1 and answers 3.
int zt_vek_compilefindpair(const char* text, char c)
{
    for (int i = 0; i + 1 < ZT_STR_MAXLENGTH && text[i] != 0; i++)
        if (text[i] == c && text[i + 1] == c)
            return i;
    return -1;
}

// The answer points at the table's own cells, not at a copy: changes made through it, such as to
// usecount, are kept, and the caller must not free it.
zt_tveklocal* zt_vek_compilelocals(int* count)
{
    zt_txarray* table = ptr_tvekcontainer.localtable;
    *count = zt_xarray_getnbcell(table);
    return static_cast<zt_tveklocal*>(zt_xarray_getptrcell(table));
}

// Tests for a missing table before hashing, so a lookup in one costs no checksum.
int zt_vek_compilefind(zt_tstringarray* table, const char* name)
{
    return table != nullptr ? zt_vek_compilefindcrc(table, name, zt_str_getcrccase(name)) : -1;
}

// The crc must come from zt_str_getcrccase on this same name, as it is handed to the table search
// in place of a fresh one.
int zt_vek_compilefindcrc(zt_tstringarray* table, const char* name, uint32_t crc)
{
    if (table == nullptr)
        return -1;
    // If a name was inserted as entries 2, 5 and 9, the search finds 2 and its successor in the
    // chain is 9, which is the answer. A name present once has no successor, so the first entry is
    // also the latest.
    const int first = zt_stringarray_getstringindexcrc(table, name, crc);
    if (first < 0)
        return -1;
    // The chain runs from the first entry to the newest, then on to older ones.
    const int newest = zt_stringarray_getnextstringindex(table, first);
    return newest >= 0 ? newest : first;
}

// When a name is declared again, the later declaration wins. The index serves
// zt_vek_compiledeclaration directly.
int zt_vek_compilegetdeclaration(const char* name)
{
    return zt_vek_compilefind(ptr_tvekcontainer.declarationname, name);
}

// The index is good for zt_vek_compiletyperecord, and is also what gets added to
// ZT_VEK_FIELDUSERTYPE or ZT_VEK_CONSTUSERTYPE: type 2 as a field has code 16.
int zt_vek_compilegettype(const char* name) { return zt_vek_compilefind(ptr_tvekcontainer.vektypename, name); }

// Searches by the class type's own name; zt_vek_compilebindclasstype searches the parallel table
// of type names instead.
int zt_vek_compilegetclasstype(const char* name) { return zt_vek_compilefind(ptr_tvekcontainer.classtypename, name); }

// There is no range check, so a caller must rule out the -1 of a failed lookup first.
zt_tvekdeclaration* zt_vek_compiledeclaration(int index) { return &ptr_tvekcontainer.declaration[index]; }

// Records sit in the array by value, and the cast relies on the cell size that
// zt_vek_compilecreatetables chose.
zt_tvektype* zt_vek_compiletyperecord(int index)
{
    return static_cast<zt_tvektype*>(zt_xarray_getcell(ptr_tvekcontainer.type, index, 0));
}

// Records in classuse which class type a name stands for. The class type's index is kept as the
// entry's user value, so no second array is needed.
void zt_vek_compilebindclasstype(const char* name, const char* typeword)
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    const int classtype = zt_vek_compilefind(vek.classtypetype, typeword);
    // An unknown type word or an empty name is passed over without a report; a caller that wants
    // an error must check for itself.
    if (classtype < 0 || name[0] == 0)
        return;
    // An existing entry is reused, so binding a name again replaces its class type rather than
    // adding a second entry that lookups could confuse with the first.
    int use = zt_stringarray_getstringindex(vek.classuse, name);
    if (use < 0)
        use = zt_stringarray_insertstring(vek.classuse, name);
    zt_stringarray_setuservalue(vek.classuse, use, static_cast<uint32_t>(classtype));
}

// Can be called when some tables already exist, since those are left as they are. The table
// variablename is made here but is not among those zt_vek_compilefreetables frees, so variable
// names outlast the compilation.
void zt_vek_compilecreatetables()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    newtable(vek.variablename);
    newtable(vek.definename);
    // One cell holds a full engine string, so a define's value is stored in the cell itself and
    // needs no release of its own.
    newarray(vek.definevalue, ZT_STR_SIZE);
    newtable(vek.constname);
    newtable(vek.declarationname);
    newtable(vek.templatename);
    newarray(vek.type, sizeof(zt_tvektype));
    newtable(vek.vektypename);
    newtable(vek.typesizename);
    newtable(vek.fieldname);
    newtable(vek.classtypename);
    newtable(vek.classtypetype);
    newtable(vek.classuse);
}

// Also covers tables made elsewhere, such as the locals, groups and selects. Records that own
// further blocks go through their own helpers, since freeing just the outer array would leak what
// they point to.
void zt_vek_compilefreetables()
{
    zt_tvekcontainer& vek = ptr_tvekcontainer;
    freetemplates();
    freedeclarations();
    freetable(vek.constname);
    freetable(vek.definename);
    freearray(vek.definevalue);
    freetypes();
    freetable(vek.classtypename);
    freetable(vek.classtypetype);
    freetable(vek.classuse);
    freearray(vek.localtable);
    freearray(vek.grouplist);
    freearray(vek.select);
    // A compilation stopped by an error can leave blocks open, so these stacks are dropped whole
    // instead of popped. Setting the count to 0 along with the null pointer matters:
    // zt_vek_compilepushentry allocates only when the count is a multiple of 32.
    zt_vek_compilefreestack(vek.nbfor, vek.forstack);
    zt_vek_compilefreestack(vek.nbif, vek.ifstack);
    zt_vek_compilefreestack(vek.nbwhile, vek.whilestack);
    zt_vek_compilefreestack(vek.nbdo, vek.dostack);
    freetable(vek.keywordname);
}
