// New workspaces and the assets the project field names. Creating a project makes its folder tree
// under "workspaces" at the disc's top, a project field with the default keys and the standard
// script modules; updating adds the default keys and standard modules a project lacks. The
// asset import brings the worlds, models with their skins and animations, bitmaps, world
// builder models and textures that the project field lists into the open level base.
#include <string>
#include <vector>

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_baseedassetwork.hpp"
#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

namespace {

// A key of the project field with its control and default.
struct projectkey
{
    const char* name;
    const char* control;
    const char* value;
};

// The keys a new project gets, in order; those up to "level0" are the ones an update adds.
constexpr projectkey kKeys[] = {
    {"quindraldir", "string", "../.."},
    {"cachedtexturememory", "bool", "0"},
    {"cachedtexturedir", "string", "textures"},
    {"cachedtexturepalettedmask", "bool", "1"},
    {"cachedtextures3t1mask", "bool", "1"},
    {"cachedtextures3t5mask", "bool", "1"},
    {"cachedtexture16bitmask", "bool", "1"},
    {"cachedtexture12bitmask", "bool", "1"},
    {"cachedtexture15bitmask", "bool", "0"},
    {"cachedtexture24bitmask", "bool", "0"},
    {"cachedtexture32bitmask", "bool", "0"},
    {"texturedir", "string", "resources/textures/"},
    {"level0", "string", "levels/level01.bse"},
    {"world", "string", "resources/levels/level01/level01.wld"},
    {"model", "string", "modelname"},
    {"skin", "string", "resources/models/dummy/dummy.scn"},
    {"anim", "string", "resources/models/dummy/dummy_anim.scn,wait,wait,3,forceanimblendname"},
    {"bitmap", "string", "bitmapname,resources/bitmaps/dummy.tga,all"},
};
constexpr int kUpdatedKeys = 13; // "quindraldir" to "level0"

// The folders of a new workspace, in the order they are made.
constexpr const char* kFolders[] = {
    "basic",
    "bin",
    "bitmaps",
    "levels",
    "models",
    "musics",
    "projects",
    "resources",
    "resources/docs",
    "resources/levels",
    "resources/locales",
    "resources/models",
    "resources/musics",
    "resources/sounds",
    "resources/textures",
    "resources/videos",
    "sounds",
    "sources",
    "textures",
    "videos",
    "tmp",
};

// The standard script modules: "basic/<name>.veh" and "basic/<name>.vek" each.
constexpr const char* kModules[] = {
    "ammo",         "animated",        "base",        "brightness",    "camera",
    "crosshair",    "cursor",          "deadzone",    "dialog",        "dome",
    "door",         "doorkey",         "doortrigger", "dynamicfog",    "dynamiclight",
    "dynamicwater", "flash",           "flashlight",  "handgun",       "input",
    "lensflare",    "levelteleporter", "medikit",     "menu",          "music",
    "particle",     "player",          "simpleactor", "simpleautomat", "sound3d",
    "standardbase",
};

constexpr const char* kHelp[] = {
    "Field asset quick help.",
    "The information in the field must be the following:",
    "- quindraldir(dirname) -> Location of Quindral Zt install dir (relative to the project)",
    "- cachedtexturememory(flag) -> Enable texture memory cache",
    "- cachedtexturedir(dirname) -> Location of cached texture directory (relative to the project)",
    "- cachedtexturepalettedmask(flag) -> Paletted texture cache mask",
    "- cachedtextures3t1mask(flag) -> S3t1 texture cache mask",
    "- cachedtextures3t5mask(flag) -> S3t5 texture cache mask",
    "- cachedtexture16bitmask(flag) -> 16bit texture cache mask",
    "- cachedtexture12bitmask(flag) -> 12bit texture cache mask",
    "- cachedtexture15bitmask(flag) -> 15bit texture cache mask",
    "- cachedtexture24bitmask(flag) -> 24bit texture cache mask",
    "- cachedtexture32bitmask(flag) -> 32bit texture cache mask",
    "- autoloadconfig(flag) -> Automatic load and save configurations files (relative to the project, flag=0 for "
    "off, flag=1 for on)",
    "- level(n)(wldfile,wbrfile) -> Indexed levels, world3d and world builder (if needed) files location relative to "
    "the project",
    "- world(levelname,levelfile) -> World3d asset name and source file name relative to the project",
    "- wbuildermodel(dirname) -> Location of world builder model",
    "- texturedir(dirname) -> Location of texture",
    "- model(modelname,forceflag[all;basename],filename) -> Model name, forceflag and model file name",
    "- skin(skinfile) -> Skin model main source file relative to the project",
    "- anim(animfile,animname,groupanimname,animblend[0;3],forceblendanimname) -> Skin model animation source file "
    "relative to the project",
    "- bitmap(bitmapname,bitmapfile,forceflag[all;basename]) -> Bitmap name, file location and forceflag",
};

// An error line, with the console shown.
void printerror(const char* text)
{
    zt_baseedasset_printerror(text);
    zt_winbox_consol(-1, -1);
}

// ---------------------------------------------------------------------------------------------
// Creation and update.

// The typed name as one folder name: lower case, blanks as "_", and no "/", "\", ":" or ".."
// that would lead out of the workspaces folder. Empty when nothing of a name is left.
void foldername(char* name)
{
    zt_str_lcase(name);
    while (zt_str_replace(name, " ", "_") >= 0) {}
    for (const char* cut : {"/", "\\", ":", ".."})
        while (zt_str_replace(name, cut, "") >= 0) {}
    if (zt_str_cmpcase(name, ".") == 0)
        name[0] = 0;
}

// Makes the folder in the current one, and makes it current when entered; false, with the
// folder's path from the disc's top said, when it cannot be made or entered.
bool makefolder(const char* folder, const std::string& path, bool entered)
{
    if (zt_driver_createdirectory(folder) == 0 && (!entered || zt_driver_setcurrentdirectory(folder) == 0))
        return true;
    printerror(("zt_baseed_projectcreate() error: cannot make the folder " + path).c_str());
    return false;
}

// The workspace's folder tree under "workspaces" at the disc's top; it is left current. It stops
// at the first folder that cannot be made, so that no project is written anywhere else.
bool makeworkspace(const char* name)
{
    zt_driver_setrootdirectory();
    const std::string workspace = std::string("workspaces/") + name;
    if (!makefolder("workspaces", "workspaces", true) || !makefolder(name, workspace, true))
        return false;
    for (const char* folder : kFolders)
        if (!makefolder(folder, workspace + "/" + folder, false))
            return false;
    return true;
}

void addkey(zt_tfield* field, const projectkey& key) { zt_field_insertkey(field, key.name, key.value, key.control); }

// Appends the module, named so, when the project has none of that name; its index, or -1 when
// it was there already.
int32_t appendmodule(const std::string& name)
{
    if (zt_baseed_getnamedbasic(name.c_str()) != nullptr)
        return -1;
    zt_baseed_insertbasic();
    const int32_t index = zt_baseed_getnbbasic() - 1;
    zt_winbox_texteditorsetname(zt_baseed_getindexedbasic(index), name.c_str());
    return index;
}

// A standard module's header and source, with their places in the engine folder.
void appendstandard(const char* module, const std::string& engine)
{
    const std::string base = std::string("basic/") + module;
    const bool isbase = zt_str_cmpcase(module, "base") == 0;
    const bool isplayer = zt_str_cmpcase(module, "player") == 0;
    const int32_t header = appendmodule(base + ".veh");
    if (header >= 0 && !isplayer) {
        zt_baseed_basicsetflagautosave(header);
        if (!isbase)
            zt_baseed_basicsetlocation(header, (engine + "/modules/" + module + ".veh").c_str());
    }
    const int32_t source = appendmodule(base + ".vek");
    if (source < 0)
        return;
    zt_baseed_basicsetflagautosave(source);
    if (isbase)
        return;
    zt_baseed_basicsetflagcompile(source);
    if (!isplayer)
        zt_baseed_basicsetvexname(source, (engine + "/modules/" + module + ".vex").c_str());
}

void appendautosave(const char* name)
{
    const int32_t index = appendmodule(name);
    if (index >= 0)
        zt_baseed_basicsetflagautosave(index);
}

// ---------------------------------------------------------------------------------------------
// Asset import.

void printnotfound(const char* name)
{
    zt_baseedasset_printerror("Error, file not found:");
    zt_winbox_printconsol(name);
    zt_winbox_consol(-1, -1);
}

std::string keyfield(zt_tfield* field, int32_t key, int n)
{
    char out[ZT_STR_SIZE] = "";
    const char* value = zt_field_getindexedkeyvalue(field, key);
    if (value == nullptr || zt_vek_getfield(out, value, n) < 0)
        return "";
    return out;
}

bool iskey(zt_tfield* field, int32_t key, const char* name)
{
    const char* keyname = zt_field_getindexedkeyname(field, key);
    return keyname != nullptr && zt_str_cmpcase(keyname, name) == 0;
}

bool same(const std::string& a, const char* b) { return zt_str_cmpcase(a.c_str(), b) == 0; }

// A force flag: "all" or the base's name.
bool forced(zt_tbase* base, const std::string& flag) { return same(flag, "all") || same(flag, zt_base_getname(base)); }

// Models and bitmaps the base lacks and that the field forces on it; bitmaps as empty pictures.
void forceassets(zt_tbase* base, zt_tfield* field)
{
    for (int32_t k = 0; k < zt_field_getnbkey(field); k++) {
        const std::string name = keyfield(field, k, 0);
        if (iskey(field, k, "model") && zt_base_getnamedmodel(base, name.c_str()) == nullptr &&
            forced(base, keyfield(field, k, 1)))
            zt_base_insertmodel(base, name.c_str());
        else if (iskey(field, k, "bitmap") && zt_base_getnamedbitmap(base, name.c_str()) == nullptr &&
                 forced(base, keyfield(field, k, 2)))
            zt_base_insertbitmap(base, zt_bitmap_create(name.c_str(), 8, 8, 16));
    }
}

// One line of the asset list: its text without the " (*)" mark, and the key it imports (-1 for
// the three first lines).
struct assetline
{
    std::string text;
    bool marked = false;
    int32_t key = -1;
};

bool modelused(zt_tbase* base, const std::string& name)
{
    for (int32_t a = 0; a < zt_base_getnbactor(base); a++) {
        const char* model = zt_actor_getmodelname(base, zt_base_getindexedactor(base, a));
        if (model != nullptr && same(name, model))
            return true;
    }
    return false;
}

std::vector<assetline> assetlist(zt_tbase* base, zt_tfield* field)
{
    std::vector<assetline> lines = {{"All assets"}, {"Wbuilder model"}, {"Textures"}};
    for (int32_t k = 0; k < zt_field_getnbkey(field); k++)
        if (iskey(field, k, "world") && same(keyfield(field, k, 0), zt_base_getname(base)))
            lines.push_back({std::string("World:") + zt_base_getname(base), false, k});
    for (int32_t k = 0; k < zt_field_getnbkey(field); k++)
        if (iskey(field, k, "model")) {
            const std::string name = keyfield(field, k, 0);
            lines.push_back({"Model:" + name, modelused(base, name), k});
        }
    for (int32_t k = 0; k < zt_field_getnbkey(field); k++)
        if (iskey(field, k, "bitmap")) {
            const std::string name = keyfield(field, k, 0);
            lines.push_back({"Bitmap:" + name, zt_base_getnamedbitmap(base, name.c_str()) != nullptr, k});
        }
    return lines;
}

// The line chosen in the "Select asset" list, or the one equal to the label; -1 for none.
int32_t chooseasset(const std::vector<assetline>& lines, const char* label)
{
    if (label != nullptr) {
        for (size_t i = 0; i < lines.size(); i++)
            if (same(lines[i].text, label))
                return static_cast<int32_t>(i);
        return -1;
    }
    for (const assetline& line : lines)
        zt_winbox_addselect(0, (line.text + (line.marked ? " (*)" : "")).c_str(), 0);
    return zt_baseedasset_select("Select asset", static_cast<int32_t>(lines.size()));
}

// The world of a "world" key; false after an error, which ends the import.
bool importworld(zt_tbase* base, zt_tfield* field, int32_t key)
{
    const std::string file = keyfield(field, key, 1);
    if (file.empty()) {
        printerror("Field error found.");
        return false;
    }
    zt_tworld3d* world = zt_world3d_load(file.c_str(), nullptr);
    if (world == nullptr) {
        printnotfound(file.c_str());
        return false;
    }
    zt_winbox_printconsol(file.c_str());
    zt_base_insertworld3d(base, world);
    return true;
}

// The scene of a file, or null with the error printed.
zt_tscn3d* loadscene(const std::string& file, bool print)
{
    if (print)
        zt_winbox_printconsol(file.c_str());
    zt_tscn3d* scene = zt_scn3d_load(file.c_str());
    if (scene == nullptr)
        printnotfound(file.c_str());
    return scene;
}

// One "anim" key onto the model: the animation, and when it was added its group animation,
// blend and blend target (on a model's own line, only a target that is named).
bool importanim(zt_tmodel* model, zt_tfield* field, int32_t key, bool line)
{
    zt_tscn3d* scene = loadscene(keyfield(field, key, 0), line);
    if (scene == nullptr)
        return false;
    zt_tskin* skin = zt_model_getskin(model);
    const int32_t before = zt_skin_getnbanim(skin);
    zt_model_insertanim(model, scene, keyfield(field, key, 1).c_str());
    skin = zt_model_getskin(model);
    const int32_t count = zt_skin_getnbanim(skin);
    if (count <= before)
        return true;
    zt_model_insertgroupanim(model, keyfield(field, key, 2).c_str(), count - 1);
    zt_skin_setanimblend(skin, before, zt_str_dectoint(keyfield(field, key, 3).c_str()));
    const std::string target = keyfield(field, key, 4);
    if (!line || !target.empty())
        zt_skin_setanimblendanim(skin, before, zt_skin_getnamedanim(skin, target.c_str()));
    return true;
}

// The skin of the "skin" key after a "model" key and the "anim" keys after it; line: the import
// of that model's own line, which prints each file before loading it.
bool importmodel(zt_tbase* base, zt_tfield* field, int32_t key, bool line)
{
    zt_tmodel* model = zt_base_getnamedmodel(base, keyfield(field, key, 0).c_str());
    zt_winbox_printconsol(zt_model_getname(model));
    if (!iskey(field, key + 1, "skin")) {
        printerror("Field error found.");
        return false;
    }
    zt_tscn3d* skin = loadscene(zt_field_getindexedkeyvalue(field, key + 1), line);
    if (skin == nullptr)
        return false;
    zt_model_insertskin(base, model, skin);
    for (int32_t k = key + 2; iskey(field, k, "anim"); k++)
        if (!importanim(model, field, k, line))
            return false;
    return true;
}

// The picture of a "bitmap" key in place of the base's picture of that name, which it keeps.
bool importbitmap(zt_tbase* base, zt_tfield* field, int32_t key)
{
    const std::string name = keyfield(field, key, 0);
    const std::string file = keyfield(field, key, 1);
    zt_winbox_printconsol(name.c_str());
    zt_tbitmap* loaded = zt_bitmap_loadall(file.c_str());
    if (loaded == nullptr) {
        printnotfound(file.c_str());
        return false;
    }
    zt_bitmap_setname(loaded, name.c_str());
    if (zt_tbitmap* old = zt_base_getnamedbitmap(base, name.c_str()))
        zt_base_deletebitmap(base, zt_base_getbitmapindex(base, old));
    zt_base_insertbitmap(base, loaded);
    return true;
}

bool importall(zt_tbase* base, zt_tfield* field)
{
    for (int32_t k = 0; k < zt_field_getnbkey(field); k++)
        if (iskey(field, k, "world") && same(keyfield(field, k, 0), zt_base_getname(base)) &&
            !importworld(base, field, k))
            return false;
    for (int32_t k = 0; k < zt_field_getnbkey(field); k++)
        if (iskey(field, k, "model") && zt_base_getnamedmodel(base, keyfield(field, k, 0).c_str()) != nullptr &&
            !importmodel(base, field, k, false))
            return false;
    for (int32_t k = 0; k < zt_field_getnbkey(field); k++)
        if (iskey(field, k, "bitmap") && zt_base_getnamedbitmap(base, keyfield(field, k, 0).c_str()) != nullptr &&
            !importbitmap(base, field, k))
            return false;
    return true;
}

void importline(zt_tbase* base, zt_tfield* field, int32_t key)
{
    const std::string name = keyfield(field, key, 0);
    if (iskey(field, key, "world")) {
        importworld(base, field, key);
    } else if (iskey(field, key, "model")) {
        if (zt_base_getnamedmodel(base, name.c_str()) == nullptr)
            zt_base_insertmodel(base, name.c_str());
        importmodel(base, field, key, true);
    } else {
        if (zt_base_getnamedbitmap(base, name.c_str()) == nullptr)
            zt_base_insertbitmap(base, zt_bitmap_create(name.c_str(), 64, 64, 8));
        importbitmap(base, field, key);
    }
}

void importasset(zt_tbase* base, zt_tfield* field, const assetline& line, int32_t index)
{
    zt_winbox_printconsol("");
    zt_winbox_printconsol("Importing asset...");
    if (index == 0) {
        importall(base, field);
    } else if (index == 1) {
        if (const char* models = zt_field_getnamedkeyvalue(field, "wbuildermodel"))
            zt_baseed_getworldbuilder().importmodel(models);
    } else if (index == 2) {
        if (const char* textures = zt_field_getnamedkeyvalue(field, "texturedir")) {
            zt_base_importtexture(base, textures);
            zt_baseed_getworldbuilder().importtexture(textures);
        }
    } else {
        importline(base, field, line.key);
    }
}

} // namespace

int zt_baseed_projectcreate()
{
    const int answer = zt_winbox_request(
        "This will create a new Quindral Zt project into workspaces, do you want to continue?", -1, -1);
    if (answer != 0)
        return answer;
    if (ptr_tbaseed.projectfield != nullptr && zt_baseed_closeproject() != 0)
        return -1;
    const int named = zt_winbox_request("Set the new project name, press Ok to continue.", -1, -1);
    if (named != 0)
        return named;
    char name[ZT_STR_SIZE] = "project_name";
    zt_winbox_stringmodify("Enter the new project name", name, -1, -1);
    foldername(name);
    if (name[0] == 0)
        return -1;
    if (!makeworkspace(name))
        return -1;
    zt_str_copy(ptr_tbaseed.projectname, name);
    zt_str_append(ptr_tbaseed.projectname, ".bak");
    zt_driver_getcurrentdirectory(ptr_tbaseed.workingdir);
    ptr_tbaseed.projectfield = zt_field_new();
    for (const projectkey& key : kKeys)
        addkey(ptr_tbaseed.projectfield, key);
    zt_baseed_projectimportasset(nullptr);
    zt_baseed_projectupdate();
    appendautosave("basic/level01/base.veh");
    const int32_t level = appendmodule("basic/level01/base.vek");
    if (level >= 0) {
        zt_baseed_basicsetflagcompile(level);
        zt_baseed_basicsetflagautosave(level);
        zt_baseed_basicsetlevel(level, "level01");
    }
    zt_baseed_projectgotoworkingdirectory();
    return zt_baseed_saveproject(ptr_tbaseed.projectname);
}

int zt_baseed_projectupdate()
{
    zt_tfield* field = ptr_tbaseed.projectfield;
    if (field == nullptr)
        return zt_baseed_projectcreate();
    for (int k = 0; k < kUpdatedKeys; k++)
        if (zt_field_getkeyindex(field, kKeys[k].name) < 0)
            addkey(field, kKeys[k]);
    const char* engine = zt_field_getnamedkeyvalue(field, "quindraldir");
    for (const char* module : kModules)
        appendstandard(module, engine != nullptr ? engine : ".");
    appendautosave("init.veh");
    appendautosave("init.vek");
    return 0;
}

void zt_baseed_projectimportasset(const char* label)
{
    zt_baseed_projectgotoworkingdirectory();
    zt_tbase* base = zt_baseed_getptrbase();
    zt_tfield* field = ptr_tbaseed.projectfield;
    if (base == nullptr || field == nullptr)
        return;
    if (label != nullptr && label[0] == 0)
        label = nullptr;
    forceassets(base, field);
    for (;;) {
        const std::vector<assetline> lines = assetlist(base, field);
        const int32_t index = chooseasset(lines, label);
        if (index < 0)
            return;
        importasset(base, field, lines[size_t(index)], index);
        if (label != nullptr)
            return;
    }
}

void zt_baseed_projectfieldassethelp()
{
    zt_winbox_printconsol("");
    for (const char* line : kHelp)
        zt_winbox_printconsol(line);
    zt_winbox_consol(-1, -1);
}

int zt_gbaseed_projectcreate() { return zt_baseed_projectcreate(); }

int zt_gbaseed_projectupdate() { return zt_baseed_projectupdate(); }

int zt_gbaseed_projectimportasset()
{
    zt_baseed_projectimportasset(zt_tvekstringargument(0).text);
    return 0;
}

int zt_gbaseed_projectfieldassethelp()
{
    zt_baseed_projectfieldassethelp();
    return 0;
}
