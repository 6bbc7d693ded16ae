// Building the project's program: the include pass that marks the modules to recompile, the
// precompiled header, the compile of every changed module of the level, the link of the others'
// objects and the pack that the level base takes. The toolchain works on named files; every
// module and every intermediate result is handed to it as a memory file.
#include "engine/editors/leveleditor/zt_baseedbasicwork.hpp"

#include <vector>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/script/zt_vektools.hpp"

using namespace zt_baseedbasicwork;

namespace {
constexpr const char kFile[] = "zt_baseedbasiccompile.cpp";
constexpr int kPackMethod = 2;
// Pack setting in force only while the finished program is packed; deliver puts the former one
// back.
constexpr int kProgramPack = 5;

// The first module of that name, or -1. Both the lookup of an include and the start of a pass go
// through it.
int32_t findbasic(const char* name)
{
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++)
        if (zt_str_cmpcase(basicname(ptr_tbaseed.basics[i]), name) == 0)
            return i;
    return -1;
}

bool has(const zt_tbaseedbasic& basic, uint32_t flag) { return (basic.flags & flag) != 0; }

// One marked header module is enough, since the precompiled header is shared by all the modules
// compiled after it.
bool headerchanged()
{
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++)
        if (has(ptr_tbaseed.basics[i], ZT_BASEEDBASIC_PRECOMPILEDHEADER) &&
            has(ptr_tbaseed.basics[i], ZT_BASEEDBASIC_RECOMPILE))
            return true;
    return false;
}

// The pass over one module. Each module is entered once per pass: modules that include each
// other would otherwise send it round their cycle for ever; a module met again answers its flag
// as it stands.
int32_t dependency(const char* name, std::vector<bool>& visited)
{
    // An include that names no module answers 0, so it can't mark the module that includes it.
    const int32_t index = findbasic(name);
    if (index < 0)
        return 0;
    if (visited[static_cast<size_t>(index)])
        return has(ptr_tbaseed.basics[index], ZT_BASEEDBASIC_RECOMPILE) ? 1 : 0;
    // Set before the includes are followed: with A including B and B including A, the second
    // arrival at A stops at the test above.
    visited[static_cast<size_t>(index)] = true;
    // Asked again at each entry, because the pass itself may have marked a header module in the
    // meantime.
    if (headerchanged())
        ptr_tbaseed.basics[index].flags |= ZT_BASEEDBASIC_RECOMPILE;
    zt_ttexteditor* source = ptr_tbaseed.basics[index].source;
    const int lines = source != nullptr ? zt_winbox_texteditorgetnbline(source) : 0;
    for (int line = 0; line < lines; line++) {
        char* text = nullptr;
        int color = 0;
        int bitmap = 0;
        zt_winbox_texteditorgetline(source, &text, &color, &bitmap, line);
        char keyword[512];
        char included[512];
        // Field 0 must be the word include and field 1 gives the module's name; a line lacking
        // either is skipped.
        if (text == nullptr || zt_vek_getfield(keyword, text, 0) < 0 || zt_str_cmpcase(keyword, "include") != 0 ||
            zt_vek_getfield(included, text, 1) < 0)
            continue;
        // The mark climbs from the included module: if A includes B, B includes C and C has
        // changed, C answers 1, then B is marked and then A. The loop goes on after a mark so that
        // the remaining includes are visited as well.
        if (dependency(included, visited) != 0)
            ptr_tbaseed.basics[index].flags |= ZT_BASEEDBASIC_RECOMPILE;
    }
    if (source != nullptr)
        zt_winbox_texteditorcrunch(source, kPackMethod);
    return has(ptr_tbaseed.basics[index], ZT_BASEEDBASIC_RECOMPILE) ? 1 : 0;
}

int memorysize(const char* name)
{
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer(name, &data, &size);
    return size;
}

// Every module's source as a memory file under the module's name, for the includes.
void installsources()
{
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++) {
        zt_tbaseedbasic& basic = ptr_tbaseed.basics[i];
        // The include pass has to come before the precompile and the compile, which both read the
        // RECOMPILE flags it sets. Each module starts a new pass with nothing visited.
        zt_baseed_compilebasicdependency(basicname(basic));
        char* buffer = nullptr;
        int size = 0;
        if (basic.source != nullptr) {
            zt_winbox_texteditorconverttobuffer(basic.source, &buffer, &size);
            zt_winbox_texteditorcrunch(basic.source, kPackMethod);
        }
        // A module without a source still gets a memory file, of size 0. The converted buffer
        // belongs to this loop and is released after the install.
        zt_filememory_directinstall(basicname(basic), buffer, size);
        if (buffer != nullptr)
            zt_mem_deallocdebug(buffer, kFile, __LINE__);
    }
}

// The precompiled header into the memory file header: rebuilt when a header module changed
// (or none was built yet), else the kept block.
void precompile(const char* header)
{
    zt_vektools_print("");
    zt_vektools_print("Precompiling headers...");
    zt_vektools_setflag(0);
    int added = 0;
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++) {
        const zt_tbaseedbasic& basic = ptr_tbaseed.basics[i];
        // With no kept block all header modules are included. Otherwise only the marked ones are,
        // and the include pass has spread a changed header's mark to the modules it entered
        // afterwards.
        if (has(basic, ZT_BASEEDBASIC_PRECOMPILEDHEADER) &&
            (ptr_tbaseed.pchsize == 0 || has(basic, ZT_BASEEDBASIC_RECOMPILE))) {
            zt_vektools_includevek(basicname(basic));
            added++;
        }
    }
    // Created even when there are no header modules: its size is then 0, and compileone leaves the
    // header out.
    zt_filememory_directcreate(header);
    if (added > 0) {
        // The kept block is dropped before the new one is built, so when the build yields nothing
        // pchsize stays 0 and the next run includes all the headers again.
        if (ptr_tbaseed.pchsize != 0)
            zt_mem_deallocdebug(ptr_tbaseed.pchdata, kFile, __LINE__);
        ptr_tbaseed.pchsize = 0;
        ptr_tbaseed.pchdata = nullptr;
        zt_vektools_precompilevph(header);
        void* data = nullptr;
        int size = 0;
        zt_filememory_getbuffer(header, &data, &size);
        if (size > 0) {
            // A copy, because the memory file is uninstalled at the end of the build while this
            // block serves later ones.
            ptr_tbaseed.pchdata = zt_mem_copyallocdebug(data, static_cast<unsigned int>(size), kFile, __LINE__);
            ptr_tbaseed.pchsize = size;
        }
    } else if (ptr_tbaseed.pchsize != 0) {
        // The empty file created above makes room for the kept block under the same name.
        zt_filememory_uninstall(header);
        zt_filememory_directinstall(header, ptr_tbaseed.pchdata, ptr_tbaseed.pchsize);
    }
    // After an error the marks stay, so the next build takes the headers up again.
    if (zt_vektools_getnberrorfound() == 0)
        for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++)
            if (has(ptr_tbaseed.basics[i], ZT_BASEEDBASIC_PRECOMPILEDHEADER))
                ptr_tbaseed.basics[i].flags &= ~ZT_BASEEDBASIC_RECOMPILE;
}

// With a null base only modules without a level take part.
bool takespart(const zt_tbaseedbasic& basic, zt_tbase* base)
{
    return basic.level[0] == 0 || (base != nullptr && zt_str_cmpcase(basic.level, zt_base_getname(base)) == 0);
}

// The linker reads files, so the object is lent to it under a temporary name and withdrawn after
// the link.
void linkobject(const zt_tbaseedbasic& basic, const char* program)
{
    char name[512];
    zt_sys_getfiletmp(name);
    zt_filememory_directinstall(name, basic.object, basic.objectsize);
    zt_vektools_linkvex(program, name);
    zt_filememory_uninstall(name);
}

// Compiles the module into its new object and appends it to the program; false on an error.
bool compileone(zt_tbaseedbasic& basic, const char* header, const char* program)
{
    // The precompiled header must be in place before the source is included; an empty one is not
    // loaded.
    if (memorysize(header) > 0) {
        zt_vektools_loadstandardprecompiledheader();
        zt_vektools_includevph(header);
    }
    zt_vektools_includevek(basicname(basic));
    if (zt_vektools_getnberrorfound() != 0)
        return false;
    char object[512];
    zt_sys_getfiletmp(object);
    zt_filememory_directcreate(object);
    zt_vektools_compilevek(object);
    // The new object is dropped on an error and the module keeps its former one, still marked
    // RECOMPILE.
    if (zt_vektools_getnberrorfound() != 0) {
        zt_filememory_uninstall(object);
        return false;
    }
    basic.flags &= ~ZT_BASEEDBASIC_RECOMPILE;
    zt_vektools_linkvex(program, object);
    void* data = nullptr;
    int size = 0;
    zt_filememory_getbuffer(object, &data, &size);
    // Copied into the module before the memory file that holds it is uninstalled.
    replaceobject(basic, data, size);
    zt_filememory_uninstall(object);
    return true;
}

void compileall(zt_tbase* base, const char* header, const char* program)
{
    zt_vektools_print("");
    zt_vektools_print("Compiling basic...");
    zt_vektools_setflag(memorysize(header) > 0 ? 1 : 0);
    zt_filememory_directcreate(program);
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++) {
        zt_tbaseedbasic& basic = ptr_tbaseed.basics[i];
        if (!takespart(basic, base))
            continue;
        // A module is compiled if it is flagged COMPILE, has no vexname and is either changed or
        // without an object. Otherwise its existing object is linked: with RECOMPILE clear and an
        // object of 800 bytes it is linked, with size 0 it is compiled. Objects enter the program
        // in list order.
        if (has(basic, ZT_BASEEDBASIC_COMPILE) && basic.vexname[0] == 0 &&
            (has(basic, ZT_BASEEDBASIC_RECOMPILE) || basic.objectsize == 0)) {
            // The first error ends the build. Modules compiled before it keep their new object
            // with the mark cleared, so the next run only links them.
            if (!compileone(basic, header, program))
                return;
        } else if (basic.objectsize != 0) {
            linkobject(basic, program);
        }
    }
}

// The program packed and handed to the base.
void deliver(zt_tbase* base, const char* program)
{
    // The pack setting is global, so it is saved here and restored once the pack is made.
    const int pack = zt_sys_getpack();
    zt_sys_setpack(kProgramPack);
    char packed[512];
    zt_sys_getfiletmp(packed);
    zt_filememory_directcreate(packed);
    zt_vektools_packvez(packed, program);
    zt_sys_setpack(pack);
    if (base != nullptr) {
        void* old = nullptr;
        // The base owns its program: the old block is released before the new one replaces it. The
        // new one is a copy, since the packed memory file goes at the end, and an empty pack is
        // stored as size 0 with null.
        zt_base_getvez(base, nullptr, &old);
        if (old != nullptr)
            zt_mem_deallocdebug(old, kFile, __LINE__);
        void* data = nullptr;
        int size = 0;
        zt_filememory_getbuffer(packed, &data, &size);
        zt_base_setvez(base, size,
                       size > 0 ? zt_mem_copyallocdebug(data, static_cast<unsigned int>(size), kFile, __LINE__)
                                : nullptr);
    }
    zt_filememory_uninstall(packed);
}

} // namespace

// Answers 1 when the module has to be recompiled, and marks it and the modules on its include
// paths on the way. The visited list has one entry per module, so the list must not change during
// the pass.
int32_t zt_baseed_compilebasicdependency(const char* name)
{
    std::vector<bool> visited(static_cast<size_t>(ptr_tbaseed.nbbasic), false);
    return dependency(name != nullptr ? name : "", visited);
}

void zt_baseed_compilebasic(zt_tbase* base)
{
    zt_vektools_print("");
    zt_vektools_print("Importing autosave basic...");
    // Comes before the imports, which open the modules' files by the names as given.
    zt_baseed_projectgotoworkingdirectory();
    // The sources on disc are taken in before they are installed for the compiler. Only those that
    // differ become marked.
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++)
        if (has(ptr_tbaseed.basics[i], ZT_BASEEDBASIC_AUTOSAVE))
            importbasic(ptr_tbaseed.basics[i], true);
    installsources();
    char header[512];
    char program[512];
    zt_sys_getfiletmp(header);
    precompile(header);
    zt_sys_getfiletmp(program);
    if (zt_vektools_getnberrorfound() == 0)
        compileall(base, header, program);
    // Done after success and failure alike, under the same names as the install, so the modules'
    // names must not change in between.
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++)
        zt_filememory_uninstall(basicname(ptr_tbaseed.basics[i]));
    const bool failed = zt_vektools_getnberrorfound() != 0;
    if (!failed)
        deliver(base, program);
    zt_filememory_uninstall(program);
    zt_filememory_uninstall(header);
    // Leaving here keeps the marks of the modules not yet compiled, and the next build takes them
    // up.
    if (failed) {
        zt_vektools_print("Errors found.");
        return;
    }
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++)
        ptr_tbaseed.basics[i].flags &= ~ZT_BASEEDBASIC_RECOMPILE;
    zt_vektools_print("Operations done.");
}

void zt_baseed_recompileallbasic(zt_tbase* base)
{
    // Header modules are marked too, so the precompiled header is rebuilt as well. Modules with a
    // vexname are still only linked.
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++)
        ptr_tbaseed.basics[i].flags |= ZT_BASEEDBASIC_RECOMPILE;
    zt_baseed_compilebasic(base);
}
