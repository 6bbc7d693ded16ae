/*
 * Drives the script compiler from source text and turns what it leaves behind into values a test
 * can compare. Compilation runs in two steps that pass the class through the shared container, so
 * precompile() alone leaves an unfinished class there for generated() to work on. The rewriting
 * helpers read the container's stack of pending lines, and lines left on it are met by the next
 * pending(). Finished classes can be listed, run and asked for their variables.
 */
#include "tests/support/zt_vekcompiletest.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekdeclare.hpp"
#include "engine/script/zt_vekdriver.hpp"
#include "engine/script/zt_veklexical.hpp"
#include "engine/script/zt_vekresolve.hpp"

void ZtVekCompileTest::SetUp()
{
    ZtVekClassTest::SetUp();
    // Lines printed during set-up would otherwise come first in printed(), and expectfault()
    // compares the first line.
    output().clear();
}

int ZtVekCompileTest::precompile(const std::string& source, zt_tvek** vekclass)
{
    zt_ttexteditor* document = zt_winbox_texteditorcreatefrombuffer(source.c_str(), static_cast<int>(source.size()));
    const int result = zt_vek_precompile(document);
    if (vekclass != nullptr)
        *vekclass = ptr_tvekcontainer.compileclass;
    return result;
}

zt_tvek* ZtVekCompileTest::compile(const std::string& source)
{
    // The result is not needed here, since a failed compilation shows as null from the finishing
    // call.
    precompile(source);
    return zt_vek_finishprecompilation();
}

std::vector<std::string> ZtVekCompileTest::listing(const zt_tvek* vekclass)
{
    std::vector<std::string> lines;
    // The loop runs one past the last instruction to list labels that stand at the very end. With
    // 3 instructions, addresses 0 and 1 print an instruction, 2 is the final end and 3 can only
    // have labels.
    for (int address = 0; address <= vekclass->nbinstruction; address++) {
        for (int i = 0; i < vekclass->nblabel; i++)
            if (vekclass->label[i].address == address)
                lines.push_back(std::string("label ") + zt_stringarray_getstring(vekclass->labelname, i));
        if (address + 1 >= vekclass->nbinstruction)
            continue;
        const zt_tvekinstruction& instruction = vekclass->instruction[address];
        std::string line = ptr_tvekcompiler[instruction.opcode].name;
        for (int k = 0; k < instruction.nboperand; k++) {
            const char* text = zt_stringarray_getstring(vekclass->symbol, instruction.operand[k].name);
            line += (k == 0 ? " " : ",") + std::string(text != nullptr ? text : "");
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ZtVekCompileTest::rewrite(zt_tvek* vekclass, const std::string& line)
{
    char text[ZT_STR_SIZE];
    zt_str_copy(text, line.c_str());
    // The depth on entry marks which pending lines belong to this statement. If 2 lines were
    // waiting and the statement adds 3, the loop stops when the count is back at 2, leaving the
    // caller's lines alone.
    const int before = ptr_tvekcontainer.nbpendingline;
    // Zero means there is nothing more to rewrite; the text is returned as the call left it.
    if (zt_vek_lexical(vekclass, text) == 0)
        return {text};
    std::vector<std::string> lines;
    char pending[ZT_STR_SIZE];
    while (ptr_tvekcontainer.nbpendingline > before && zt_vek_compilepoppendingline(pending)) {
        const std::string next = pending;
        // Each popped line is expanded fully before the next is popped, which keeps the result in
        // program order.
        for (const std::string& l : rewrite(vekclass, next))
            lines.push_back(l);
    }
    return lines;
}

std::vector<std::string> ZtVekCompileTest::pending()
{
    std::vector<std::string> lines;
    char line[ZT_STR_SIZE];
    while (zt_vek_compilepoppendingline(line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> ZtVekCompileTest::generated(const char* line)
{
    char text[ZT_STR_SIZE];
    zt_str_copy(text, line);
    char keyword[ZT_STR_SIZE];
    zt_vek_getfield(keyword, text, 0);
    zt_tvek* vekclass = ptr_tvekcontainer.compileclass;
    // The index in the keyword names is also the row in the compiler table, so both must keep the
    // same order. A word that is no keyword is compiled as a function call.
    const int row = zt_stringarray_getstringindex(ptr_tvekcontainer.keywordname, keyword);
    const int result = row < 0 ? zt_vek_compileautofunction(vekclass, text, ptr_tvekcontainer.linenumber)
                               : ptr_tvekcompiler[row].compile(vekclass, text, ptr_tvekcontainer.linenumber);
    EXPECT_EQ(result, 1) << line;
    // This empties the whole stack, so lines already pending before the call would be returned
    // too.
    return pending();
}

int ZtVekCompileTest::run(zt_tvek* vekclass, const char* label)
{
    const int address = label != nullptr ? zt_vek_getlabeladress(vekclass, label) : 0;
    zt_vek_execute(vekclass, address, 0, nullptr, 0.0f);
    return zt_vek_getvariabledresult();
}

zt_tvekslot& ZtVekCompileTest::variable(zt_tvek* vekclass, const char* name)
{
    return zt_vekslot(zt_vek_getnamedvariable(vekclass, name));
}

std::vector<std::string> ZtVekCompileTest::printed()
{
    std::vector<std::string> lines = output().console;
    // Clearing drops the captured message boxes as well; only the console lines are returned.
    output().clear();
    return lines;
}

void ZtVekCompileTest::expectfault(const char* source, const char* message)
{
    EXPECT_EQ(compile(source), nullptr) << source;
    // This takes all lines since the last printed(), so a test that has printed before must
    // collect that output first.
    const std::vector<std::string> lines = printed();
    // The assertion leaves this function before front() could be called on an empty list; the
    // calling test itself goes on.
    ASSERT_FALSE(lines.empty()) << source;
    EXPECT_EQ(lines.front(), message) << source;
}
