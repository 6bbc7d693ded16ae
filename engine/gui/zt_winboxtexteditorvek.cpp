// The text editor's Vek menu, which treats the document as a script source: a jump to a declared
// function, an outline item typed at the cursor, and compiling, linking and running the document
// through the engine's toolchain from memory files; and the Plugin menu, which hands over to the
// engine shell's plug-in commands.
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxeditors.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxshell.hpp"
#include "engine/gui/zt_winboxtexteditorrun.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekfile.hpp"
#include "engine/script/zt_vektools.hpp"

namespace {
constexpr const char kFile[] = "zt_winboxtexteditorvek.cpp";
// Most characters of an outline item that Get tree types.
constexpr int kTreeText = 512;

// Whether the line declares a function; name receives the function's name.
bool declares(zt_texteditorrun& run, int line, char* name)
{
    char word[512];
    zt_vek_getfield(word, zt_texteditorrun_line(run, line), 0);
    if (zt_str_cmpcase(word, "function") != 0)
        return false;
    zt_vek_getfield(name, zt_texteditorrun_line(run, line), 1);
    return true;
}

// Compiles the document from a memory file; executable receives the name of the memory file
// that holds the result, which the caller removes.
void compile(zt_texteditorrun& run, char* executable)
{
    zt_vektools_setflag(0);
    char source[512];
    zt_sys_getfiletmp(source);
    char* buffer = nullptr;
    int size = 0;
    zt_winbox_texteditorconverttobuffer(run.document, &buffer, &size);
    zt_filememory_directinstall(source, buffer, size);
    zt_mem_deallocdebug(buffer, kFile, __LINE__);
    zt_sys_getfiletmp(executable);
    zt_filememory_directcreate(executable);
    zt_vektools_includevek(source);
    zt_vektools_compilevek(executable);
    zt_filememory_uninstall(source);
}

bool errors() { return zt_vektools_getnberrorfound() != 0; }

void report(const char* text)
{
    zt_winbox_printconsol(text);
    zt_winbox_consol(-1, -1);
}

void execute(zt_tvek* program)
{
    zt_vektools_ginstall(program);
    zt_winbox_printconsol("Executing...");
    zt_vek_execute(program, zt_vek_getlabeladress(program, "main"), 0, nullptr, 0.0f);
    zt_vek_freelink(program);
}
} // namespace

void zt_texteditorrun_gotofunction(zt_texteditorrun& run)
{
    char name[512];
    const int count = zt_winbox_texteditorgetnbline(run.document);
    for (int y = 0; y < count; y++)
        if (declares(run, y, name))
            zt_winbox_addselect(0, name, 0);
    int chosen = zt_winbox_select("Select function", nullptr, nullptr, -1, -1, 0);
    for (int y = 0; chosen >= 0 && y < count; y++) {
        if (declares(run, y, name) && chosen-- == 0) {
            run.cursorx = 0;
            run.cursory = y;
        }
    }
}

// A nested select-mode run shows the tree and moves the shared cursor cells: they are put back,
// so the text lands where the cursor was.
void zt_texteditorrun_typetree(zt_texteditorrun& run, zt_twinboxtree* tree)
{
    const int32_t cursorx = run.cursorx, cursory = run.cursory, viewx = run.viewx, viewy = run.viewy;
    char text[kTreeText] = "";
    if (zt_winbox_treeselect(tree, "Get tree", nullptr, text, -1, -1) != -1)
        for (int i = 0; i < kTreeText && text[i] != 0; i++)
            zt_texteditorrun_queue(run, static_cast<unsigned char>(text[i]));
    zt_winbox_closetreeselect(tree);
    run.cursorx = cursorx;
    run.cursory = cursory;
    run.viewx = viewx;
    run.viewy = viewy;
}

void zt_texteditorrun_gettree(zt_texteditorrun& run)
{
    zt_texteditorrun_typetree(run, zt_winbox_geteditors().createtreeselect(run.document));
}

void zt_texteditorrun_compile(zt_texteditorrun& run)
{
    char executable[512];
    compile(run, executable);
    zt_filememory_uninstall(executable);
    report(errors() ? "Errors found." : "Operations done.");
}

void zt_texteditorrun_link(zt_texteditorrun& run)
{
    char executable[512];
    compile(run, executable);
    if (errors()) {
        report("Errors found.");
    } else {
        char name[512] = "";
        zt_winbox_fileselect("Save Vek executable", "vez", name, -1, -1);
        if (name[0] != 0) {
            const int pack = zt_sys_getpack();
            zt_sys_setpack(5);
            zt_vektools_packvez(name, executable);
            zt_sys_setpack(pack);
        }
    }
    zt_filememory_uninstall(executable);
}

void zt_texteditorrun_run(zt_texteditorrun& run)
{
    char executable[512];
    compile(run, executable);
    zt_tvek* program = zt_vek_load(executable);
    zt_filememory_uninstall(executable);
    if (errors()) {
        if (program != nullptr)
            zt_vek_freelink(program);
        zt_winbox_printconsol("Errors found.");
    } else {
        if (program != nullptr)
            execute(program);
        zt_winbox_printconsol("Operations done.");
    }
    zt_winbox_consol(-1, -1);
}

void zt_texteditorrun_pluginload(zt_texteditorrun&) { zt_winbox_getshell().pluginload(); }
void zt_texteditorrun_pluginclose(zt_texteditorrun&) { zt_winbox_getshell().pluginclose(); }

void zt_texteditorrun_pluginlaunch(zt_texteditorrun&)
{
    zt_winbox_getshell().pluginlaunch("", nullptr, nullptr, nullptr);
}
