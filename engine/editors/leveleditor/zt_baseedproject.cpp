// The editor project's commands: loading a project and choosing its level, saving the project
// with its base and world builder, closing and freeing it, and editing the project field.
#include "engine/core/zt_array.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_baseedbasicwork.hpp"
#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxfield.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/image/zt_material3dcache.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekbind.hpp"

namespace {
constexpr const char kFile[] = "zt_baseedproject.cpp";
constexpr const char kModule[] = "zt_baseed";

// "autoloadconfig" present and not 0; a value that is no number counts as -1.
bool autoload()
{
    zt_tfield* field = ptr_tbaseed.projectfield;
    if (field == nullptr || zt_field_getkeyindex(field, "autoloadconfig") < 0)
        return false;
    const char* value = zt_field_getnamedkeyvalue(field, "autoloadconfig");
    const bool number = value != nullptr && ((value[0] >= '0' && value[0] <= '9') || value[0] == '-');
    return !number || zt_str_dectoint(value) != 0;
}

// The key "level<n>".
void levelkey(int n, char* key)
{
    zt_str_copy(key, "level");
    zt_str_appenddec(key, n);
}

// Item n of the level entry's value, empty when there is none.
void levelitem(const char* value, int n, char* item)
{
    if (zt_vek_getfield(item, value, n) < 0)
        zt_str_clear(item);
}

// The levels "level0", "level1", ... up to the first missing one; the chosen line or -1.
int chooselevel()
{
    zt_tfield* field = ptr_tbaseed.projectfield;
    char key[512];
    for (int n = 0;; n++) {
        levelkey(n, key);
        if (field == nullptr || zt_field_getkeyindex(field, key) < 0)
            break;
        zt_winbox_addselect(0, zt_field_getnamedkeyvalue(field, key), 0);
    }
    return zt_winbox_select("Select level", nullptr, nullptr, -1, -1, 0);
}

// The level entry's base, world builder file and helper model.
void openlevel(int n)
{
    char key[512];
    char item[512];
    levelkey(n, key);
    const char* value = zt_field_getnamedkeyvalue(ptr_tbaseed.projectfield, key);
    if (value == nullptr)
        return;
    levelitem(value, 0, item);
    if (item[0] != 0)
        ptr_tbaseed.base = zt_baseed_loadbase(nullptr, item);
    levelitem(value, 1, ptr_tbaseed.wbuildername);
    if (ptr_tbaseed.wbuildername[0] != 0)
        zt_baseed_getworldbuilder().load(ptr_tbaseed.wbuildername);
    levelitem(value, 2, item);
    if (item[0] != 0)
        ptr_tbaseed.helpermodel = zt_scn3d_load(item);
}

// True when a new content of the file can be written where it stands (a copy of the old one is
// made and dropped again).
bool writable(const char* name)
{
    int handle = -1;
    zt_filereplace_open(name, &handle, true);
    if (handle < 0)
        return false;
    zt_filereplace_cancel(handle);
    return true;
}

// The base goes to the level's base file even when that file does not exist yet; a base that
// has no file name (a new base) is saved under the name asked for with "Save base". 0 when it was
// saved (or there is none), -1 when not.
int savelevelbase()
{
    zt_tbase* base = ptr_tbaseed.base;
    if (base == nullptr)
        return 0;
    if (ptr_tbaseed.basename[0] == 0)
        return zt_baseed_saveasbase(base, "");
    if (zt_file_backupbeforesave(ptr_tbaseed.basename) != 0)
        return -1;
    while (!writable(ptr_tbaseed.basename) &&
           zt_winbox_request("Base is read only, do you want to retry?", -1, -1) == 0) {}
    return zt_base_save(base, ptr_tbaseed.basename);
}

// The project file after a copy of its old content is kept as name.bak; a write that cannot
// replace the file (it is read only) asks to retry. 0 once written, -1 when not.
int saveproject()
{
    if (zt_file_getsize(ptr_tbaseed.projectname) == 0)
        return zt_baseed_saveasprojectfile();
    if (zt_file_backupbeforesave(ptr_tbaseed.projectname) != 0)
        return -1;
    while (zt_baseed_saveproject(ptr_tbaseed.projectname) != 0)
        if (zt_winbox_request("Project is read only, do you want to retry?", -1, -1) != 0)
            return -1;
    return 0;
}

// The level's world builder file, after a copy of its old content is kept as name.bak.
int saveworldbuilder()
{
    if (ptr_tbaseed.wbuildername[0] == 0)
        return 0;
    if (zt_file_backupbeforesave(ptr_tbaseed.wbuildername) != 0)
        return -1;
    return zt_baseed_getworldbuilder().save(ptr_tbaseed.wbuildername);
}

// Frees a list of pointer cells and what they point to.
template <typename T>
void freelist(int32_t* count, T*** cells, void (*free)(T*))
{
    for (int32_t i = 0; i < *count; i++)
        if ((*cells)[i] != nullptr)
            free((*cells)[i]);
    if (*cells != nullptr)
        zt_array_free(count, cells, kFile, __LINE__);
    *count = 0;
}

} // namespace

zt_tbase* zt_baseed_loadprojectfile(zt_tbase* base)
{
    zt_tbase* const kept = base;
    if (base == ptr_tbaseed.base)
        base = nullptr;
    if (zt_baseed_closeproject() != 0)
        return kept;
    char name[512] = "";
    zt_winbox_fileselect("Load project", "prj", name, -1, -1);
    if (name[0] == 0)
        return base;
    return zt_baseed_openproject(base, name);
}

// The project file's name is kept, and the current directory becomes the project's working
// directory.
zt_tbase* zt_baseed_openproject(zt_tbase* base, const char* name)
{
    zt_baseed_loadproject(base, name);
    zt_str_copy(ptr_tbaseed.projectname, name);
    zt_driver_getcurrentdirectory(ptr_tbaseed.workingdir);
    const int level = chooselevel();
    if (level >= 0)
        openlevel(level);
    if (autoload()) {
        zt_baseed_importprojectfield();
        zt_baseed_importlevel();
    }
    return ptr_tbaseed.base;
}

// The project, then the base and the world builder, each after a copy of its old file is kept
// as name.bak; the old file stays as it was until a write succeeds. A file whose backup cannot
// be made is not saved; the others are.
int zt_baseed_saveprojectfile()
{
    zt_baseed_projectgotoworkingdirectory();
    int answer = saveproject();
    answer |= savelevelbase();
    answer |= saveworldbuilder();
    if (autoload()) {
        answer |= zt_baseed_exportprojectfield();
        answer |= zt_baseed_exportlevel();
    }
    return answer;
}

int zt_baseed_saveasprojectfile()
{
    zt_baseed_projectgotoworkingdirectory();
    char name[512] = "";
    zt_winbox_fileselect("Save project", "prj", name, -1, -1);
    if (name[0] == 0)
        return -1;
    const int answer = zt_baseed_saveproject(name);
    zt_str_copy(ptr_tbaseed.projectname, name);
    zt_driver_getcurrentdirectory(ptr_tbaseed.workingdir);
    return answer;
}

// A project whose save failed stays open, so that its edits can still be saved elsewhere.
int zt_baseed_closeproject()
{
    if (ptr_tbaseed.projectfield != nullptr &&
        zt_winbox_request("Do you want to save your project and level?", -1, -1) == 0 &&
        zt_baseed_saveprojectfile() != 0)
        return -1;
    zt_baseed_freeproject();
    return 0;
}

void zt_baseed_freeproject()
{
    if (ptr_tbaseed.pchsize != 0)
        zt_mem_deallocdebug(ptr_tbaseed.pchdata, kFile, __LINE__);
    ptr_tbaseed.pchsize = 0;
    ptr_tbaseed.pchdata = nullptr;
    zt_baseed_freeallbasic();
    freelist(&ptr_tbaseed.nbfield, &ptr_tbaseed.fields, zt_field_free);
    freelist(&ptr_tbaseed.nbgrapheditor, &ptr_tbaseed.grapheditors, zt_grapheditor_free);
    zt_baseed_getworldbuilder().free();
    if (ptr_tbaseed.helpermodel != nullptr)
        zt_scn3d_free(ptr_tbaseed.helpermodel);
    ptr_tbaseed.helpermodel = nullptr;
    if (ptr_tbaseed.projectfield != nullptr)
        zt_field_free(ptr_tbaseed.projectfield);
    ptr_tbaseed.projectfield = nullptr;
    ptr_tbaseed.basename[0] = 0;
    ptr_tbaseed.wbuildername[0] = 0;
    ptr_tbaseed.password[0] = 0;
    if (ptr_tbaseed.base != nullptr)
        zt_base_free(ptr_tbaseed.base);
    ptr_tbaseed.base = nullptr;
    ptr_tbaseed.workingdir[0] = 0;
    zt_material3d_setcachedtexturememory(0);
    zt_material3d_setcachedtexturedirectory("");
}

// A field left with no key, graph or text is no project field.
void zt_baseed_projecteditfield()
{
    zt_tfield* field = ptr_tbaseed.projectfield != nullptr ? ptr_tbaseed.projectfield : zt_field_new();
    field = zt_winbox_field(field, "Project field", nullptr, -1, -1);
    if (field != nullptr && zt_field_getnbkey(field) == 0 && zt_field_getgrapheditor(field) == nullptr &&
        zt_field_gettexteditor(field) == nullptr) {
        zt_field_free(field);
        field = nullptr;
    }
    ptr_tbaseed.projectfield = field;
}

void* zt_gbaseed_loadproject()
{
    return zt_baseed_loadproject(static_cast<zt_tbase*>(zt_vek_argumentvoid(0)), zt_tvekstringargument(1).text);
}

int zt_gbaseed_saveproject() { return zt_baseed_saveproject(zt_tvekstringargument(0).text); }

void* zt_gbaseed_loadprojectfile() { return zt_baseed_loadprojectfile(static_cast<zt_tbase*>(zt_vek_argumentvoid(0))); }

int zt_gbaseed_saveprojectfile() { return zt_baseed_saveprojectfile(); }

int zt_gbaseed_saveasprojectfile() { return zt_baseed_saveasprojectfile(); }

// The argument (the base) is read and not used.
int zt_gbaseed_closeproject()
{
    zt_vek_argumentvoid(0);
    return zt_baseed_closeproject();
}

int zt_gbaseed_freeproject()
{
    zt_baseed_freeproject();
    return 0;
}

void* zt_gbaseed_projectgetfield() { return ptr_tbaseed.projectfield; }

// The old field is not freed.
int zt_gbaseed_projectsetfield()
{
    if (auto* field = zt_vek_requiredargument<zt_tfield>(0, kModule, __LINE__))
        ptr_tbaseed.projectfield = field;
    return 0;
}

int zt_gbaseed_projecteditfield()
{
    zt_baseed_projecteditfield();
    return 0;
}
