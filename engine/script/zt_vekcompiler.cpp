#include "engine/script/zt_vekcompiler.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_texteditor.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekexecdata.hpp"
#include "engine/script/zt_vekexecflow.hpp"
#include "engine/script/zt_vekexecmemory.hpp"

// Rows 78 to 80 hold the opcodes 80, 78 and 79; every other row's opcode is its row.
const zt_tvekkeyword ptr_tvekcompiler[ZT_VEK_NBKEYWORD] = {
    {"rem", 0, nullptr, nullptr},
    {"nop", 1, nullptr, zt_vek_execnop},
    {"goto", 2, nullptr, zt_vek_execgoto},
    {"gosub", 3, nullptr, zt_vek_execgosub},
    {"callfunction", 4, nullptr, zt_vek_execcallfunction},
    {"callvekfunction", 5, nullptr, zt_vek_execcallvekfunction},
    {"pushreg", 6, nullptr, zt_vek_execpushreg},
    {"popreg", 7, nullptr, zt_vek_execpopreg},
    {"setreg", 8, nullptr, zt_vek_execsetreg},
    {"return", 9, nullptr, zt_vek_execreturn},
    {"ret", 10, nullptr, zt_vek_execret},
    {"end", 11, nullptr, zt_vek_execend},
    {"breakpoint", 12, nullptr, zt_vek_execbreakpoint},
    {"getstackpointer", 13, nullptr, zt_vek_execgetstackpointer},
    {"push", 14, nullptr, zt_vek_execpush},
    {"pop", 15, nullptr, zt_vek_execpop},
    {"pushstring", 16, nullptr, zt_vek_execpushstring},
    {"popstring", 17, nullptr, zt_vek_execpopstring},
    {"get", 18, nullptr, zt_vek_execget},
    {"put", 19, nullptr, zt_vek_execput},
    {"mov", 20, nullptr, zt_vek_execmov},
    {"xchg", 21, nullptr, zt_vek_execxchg},
    {"not", 22, nullptr, zt_vek_execnot},
    {"or", 23, nullptr, zt_vek_execor},
    {"and", 24, nullptr, zt_vek_execand},
    {"xor", 25, nullptr, zt_vek_execxor},
    {"neg", 26, nullptr, zt_vek_execneg},
    {"add", 27, nullptr, zt_vek_execadd},
    {"sub", 28, nullptr, zt_vek_execsub},
    {"mul", 29, nullptr, zt_vek_execmul},
    {"div", 30, nullptr, zt_vek_execdiv},
    {"mod", 31, nullptr, zt_vek_execmod},
    {"abs", 32, nullptr, zt_vek_execabs},
    {"sqrt", 33, nullptr, zt_vek_execsqrt},
    {"sal", 34, nullptr, zt_vek_execsal},
    {"sar", 35, nullptr, zt_vek_execsar},
    {"ifequ", 36, nullptr, zt_vek_execifequ},
    {"ifnotequ", 37, nullptr, zt_vek_execifnotequ},
    {"ifgreat", 38, nullptr, zt_vek_execifgreat},
    {"ifgreatequ", 39, nullptr, zt_vek_execifgreatequ},
    {"iflow", 40, nullptr, zt_vek_execiflow},
    {"iflowequ", 41, nullptr, zt_vek_execiflowequ},
    {"ifor", 42, nullptr, zt_vek_execifor},
    {"ifnotor", 43, nullptr, zt_vek_execifnotor},
    {"ifand", 44, nullptr, zt_vek_execifand},
    {"ifnotand", 45, nullptr, zt_vek_execifnotand},
    {"ifxor", 46, nullptr, zt_vek_execifxor},
    {"ifnotxor", 47, nullptr, zt_vek_execifnotxor},
    {"peekint8", 48, nullptr, zt_vek_execpeekint8},
    {"peekuint8", 49, nullptr, zt_vek_execpeekuint8},
    {"peekint16", 50, nullptr, zt_vek_execpeekint16},
    {"peekuint16", 51, nullptr, zt_vek_execpeekuint16},
    {"peekint32", 52, nullptr, zt_vek_execpeekint32},
    {"peekuint32", 53, nullptr, zt_vek_execpeekuint32},
    {"peekint64", 54, nullptr, zt_vek_execpeekint64},
    {"peekuint64", 55, nullptr, zt_vek_execpeekuint64},
    {"peekfloat32", 56, nullptr, zt_vek_execpeekfloat32},
    {"peekfloat64", 57, nullptr, zt_vek_execpeekfloat64},
    {"peekint", 58, nullptr, zt_vek_execpeekint},
    {"peekfloat", 59, nullptr, zt_vek_execpeekfloat},
    {"peeklong", 60, nullptr, zt_vek_execpeeklong},
    {"peekvoid", 61, nullptr, zt_vek_execpeekvoid},
    {"pokeint8", 62, nullptr, zt_vek_execpokeint8},
    {"pokeint16", 63, nullptr, zt_vek_execpokeint16},
    {"pokeint32", 64, nullptr, zt_vek_execpokeint32},
    {"pokeint64", 65, nullptr, zt_vek_execpokeint64},
    {"pokefloat32", 66, nullptr, zt_vek_execpokefloat32},
    {"pokefloat64", 67, nullptr, zt_vek_execpokefloat64},
    {"pokeint", 68, nullptr, zt_vek_execpokeint},
    {"pokefloat", 69, nullptr, zt_vek_execpokefloat},
    {"pokelong", 70, nullptr, zt_vek_execpokelong},
    {"pokevoid", 71, nullptr, zt_vek_execpokevoid},
    {"addressof", 72, nullptr, zt_vek_execaddressof},
    {"casttoint", 73, nullptr, zt_vek_execcasttoint},
    {"casttofloat", 74, nullptr, zt_vek_execcasttofloat},
    {"casttolong", 75, nullptr, zt_vek_execcasttolong},
    {"casttovoid", 76, nullptr, zt_vek_execcasttovoid},
    {"callcfunction", 77, nullptr, zt_vek_execcallcfunction},
    {"resetlinecounter", 80, nullptr, nullptr},
    {"group", 78, nullptr, nullptr},
    {"endgroup", 79, nullptr, nullptr},
    {"declarefunction", 81, nullptr, nullptr},
    {"function", 82, nullptr, nullptr},
    {"endfunction", 83, nullptr, nullptr},
    {"dim", 84, nullptr, nullptr},
    {"declarevekfunction", 85, nullptr, nullptr},
    {"label", 86, nullptr, nullptr},
    {"declareexternfunction", 87, nullptr, nullptr},
    {"declarevekexternfunction", 88, nullptr, nullptr},
    {"conststring", 89, nullptr, nullptr},
    {"labeldata", 90, nullptr, nullptr},
    {"dataint", 91, nullptr, nullptr},
    {"datafloat", 92, nullptr, nullptr},
    {"datalong", 93, nullptr, nullptr},
    {"datavoid", 94, nullptr, nullptr},
    {"labeldatabyte", 95, nullptr, nullptr},
    {"databyte", 96, nullptr, nullptr},
    {"datastring", 97, nullptr, nullptr},
    {"stringblock", 98, nullptr, nullptr},
    {"endstringblock", 99, nullptr, nullptr},
    {"define", 100, nullptr, nullptr},
    {"undefine", 101, nullptr, nullptr},
    {"const", 102, nullptr, nullptr},
    {"enum", 103, nullptr, nullptr},
    {"endenum", 104, nullptr, nullptr},
    {"typedef", 105, nullptr, nullptr},
    {"type", 106, nullptr, nullptr},
    {"endtype", 107, nullptr, nullptr},
    {"template", 108, nullptr, nullptr},
    {"endtemplate", 109, nullptr, nullptr},
    {"ifdef", 110, nullptr, nullptr},
    {"ifndef", 111, nullptr, nullptr},
    {"elsedef", 112, nullptr, nullptr},
    {"enddef", 113, nullptr, nullptr},
    {"class", 114, nullptr, nullptr},
    {"include", 115, nullptr, nullptr},
    {"if", 116, nullptr, nullptr},
    {"if2", 117, nullptr, nullptr},
    {"if3", 118, nullptr, nullptr},
    {"if4", 119, nullptr, nullptr},
    {"if5", 120, nullptr, nullptr},
    {"if6", 121, nullptr, nullptr},
    {"if7", 122, nullptr, nullptr},
    {"if8", 123, nullptr, nullptr},
    {"ifequ_then", 124, nullptr, nullptr},
    {"ifnotequ_then", 125, nullptr, nullptr},
    {"ifgreat_then", 126, nullptr, nullptr},
    {"ifgreatequ_then", 127, nullptr, nullptr},
    {"iflow_then", 128, nullptr, nullptr},
    {"iflowequ_then", 129, nullptr, nullptr},
    {"ifor_then", 130, nullptr, nullptr},
    {"ifnotor_then", 131, nullptr, nullptr},
    {"ifand_then", 132, nullptr, nullptr},
    {"ifnotand_then", 133, nullptr, nullptr},
    {"ifxor_then", 134, nullptr, nullptr},
    {"ifnotxor_then", 135, nullptr, nullptr},
    {"elseif", 136, nullptr, nullptr},
    {"elseif2", 137, nullptr, nullptr},
    {"elseif3", 138, nullptr, nullptr},
    {"elseif4", 139, nullptr, nullptr},
    {"elseif5", 140, nullptr, nullptr},
    {"elseif6", 141, nullptr, nullptr},
    {"elseif7", 142, nullptr, nullptr},
    {"elseif8", 143, nullptr, nullptr},
    {"elseifequ_then", 144, nullptr, nullptr},
    {"elseifnotequ_then", 145, nullptr, nullptr},
    {"elseifgreat_then", 146, nullptr, nullptr},
    {"elseifgreatequ_then", 147, nullptr, nullptr},
    {"elseiflow_then", 148, nullptr, nullptr},
    {"elseiflowequ_then", 149, nullptr, nullptr},
    {"elseifor_then", 150, nullptr, nullptr},
    {"elseifnotor_then", 151, nullptr, nullptr},
    {"elseifand_then", 152, nullptr, nullptr},
    {"elseifnotand_then", 153, nullptr, nullptr},
    {"elseifxor_then", 154, nullptr, nullptr},
    {"elseifnotxor_then", 155, nullptr, nullptr},
    {"else", 156, nullptr, nullptr},
    {"endif", 157, nullptr, nullptr},
    {"select", 158, nullptr, nullptr},
    {"case", 159, nullptr, nullptr},
    {"default", 160, nullptr, nullptr},
    {"endselect", 161, nullptr, nullptr},
    {"for", 162, nullptr, nullptr},
    {"next", 163, nullptr, nullptr},
    {"while", 164, nullptr, nullptr},
    {"wend", 165, nullptr, nullptr},
    {"do", 166, nullptr, nullptr},
    {"loopwhile", 167, nullptr, nullptr},
    {"break", 168, nullptr, nullptr},
    {"continue", 169, nullptr, nullptr},
    {"classtype", 170, nullptr, nullptr},
    {"useclass", 171, nullptr, nullptr},
    {"{", 172, nullptr, nullptr},
    {"}", 173, nullptr, nullptr},
};

zt_vek_executefunction zt_vek_compilegetexecute(int opcode)
{
    if (opcode < 0 || opcode >= ZT_VEK_NBOPCODE)
        return nullptr;
    return ptr_tvekcompiler[opcode].execute;
}

void zt_vek_compileerror(const char* message, int linenumber, const char* line)
{
    char text[ZT_STR_SIZE];
    char number[ZT_STR_SIZE];
    zt_winbox_printcolorconsol(message, ZT_VEK_ERRORCOLOR);
    zt_str_copy(text, "Line:");
    zt_str_inttodec(number, linenumber);
    zt_str_append(text, number);
    zt_winbox_printcolorconsol(text, ZT_VEK_ERRORCOLOR);
    zt_winbox_printcolorconsol(line, ZT_VEK_ERRORCOLOR);
    ptr_tvekcontainer.error = 1;
}

// The compiler's text front end is not built yet: a source compiles to nothing and no header
// loads or saves.
int zt_vek_precompile(zt_ttexteditor* document)
{
    zt_winbox_texteditorfree(document);
    return 0;
}

zt_tvek* zt_vek_compile(const char*) { return nullptr; }
int zt_vek_loadprecompiledheader(const char*) { return 0; }
int zt_vek_saveprecompiledheader(const char*) { return 0; }
