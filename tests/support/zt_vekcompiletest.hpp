// Fixture of the compiler tests: sources compiled from text, the listing of a compiled class
// (labels and instructions as lines), the lines the statement rewriting makes of a statement,
// and runs of compiled classes.
#pragma once
#include <string>
#include <vector>

#include "tests/support/zt_vekbuilder.hpp"

class ZtVekCompileTest : public ZtVekClassTest
{
protected:
    void SetUp() override;

    // Compiles the source (lines separated by line feeds) and finishes the compilation: the
    // registered class, or null after an error.
    static zt_tvek* compile(const std::string& source);
    // Only the driver's part: its result, the class left being compiled in *vekclass.
    static int precompile(const std::string& source, zt_tvek** vekclass = nullptr);
    // Labels ("label name") and instructions ("keyword operand,operand") in address order; the
    // final end(0) is left out.
    static std::vector<std::string> listing(const zt_tvek* vekclass);
    // The lines the rewriting makes of line, each rewritten again as the driver does, until they
    // reach the keyword table.
    static std::vector<std::string> rewrite(zt_tvek* vekclass, const std::string& line);
    // The pending generated lines, in the order the driver compiles them; the stack is emptied.
    static std::vector<std::string> pending();
    // Calls a statement's compile function through the keyword table (or as a call) on the
    // class being compiled, expecting success; the lines it generated.
    static std::vector<std::string> generated(const char* line);
    // Runs the class from its first instruction, or from label; $d0 afterwards.
    static int run(zt_tvek* vekclass, const char* label = nullptr);
    // The value of a class variable of vekclass.
    static zt_tvekslot& variable(zt_tvek* vekclass, const char* name);
    // The console lines printed since the last call.
    std::vector<std::string> printed();
    // The compilation of source fails and message is the first line it printed.
    void expectfault(const char* source, const char* message);
};
