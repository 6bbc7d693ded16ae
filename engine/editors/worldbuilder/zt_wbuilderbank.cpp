// The world builder's banks: pictures (the textures) inserted from the paint tool's chooser,
// deleted, edited in the paint tool or reloaded from a folder; scenes (the models) inserted from
// files, deleted, replaced or reloaded from a folder. Block and instance indices follow every
// deletion.
#include "engine/editors/worldbuilder/zt_wbuilderwork.hpp"

#include <string>

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"

using namespace zt_wbuilderwork;

namespace {
constexpr const char kFile[] = "zt_wbuilderbank.cpp";

int64_t nbblock() { return ptr_twbuilder.blocks != nullptr ? int64_t(ptr_twbuilder.gridx) * ptr_twbuilder.gridy : 0; }

int choosebitmap(const char* title)
{
    return choose(title, ptr_twbuilder.nbbitmap, [](int i) {
        return ptr_twbuilder.bitmaps[i] != nullptr ? zt_bitmap_getname(ptr_twbuilder.bitmaps[i]) : "";
    });
}

void appendbitmap(zt_tbitmap* picture)
{
    zt_material3d_checkbitmap(picture, 1);
    *zt_array_insertcell(&ptr_twbuilder.nbbitmap, &ptr_twbuilder.bitmaps, ptr_twbuilder.nbbitmap, kFile, __LINE__) =
        picture;
}

// Texture indices from the removed one on move down by one: the removed texture's blocks take
// -1 for texture 0, which names no texture, and the next texture's place otherwise.
void deletebitmap(int index)
{
    zt_bitmap_free(ptr_twbuilder.bitmaps[index]);
    zt_array_deletecell(&ptr_twbuilder.nbbitmap, &ptr_twbuilder.bitmaps, index, kFile, __LINE__);
    for (int64_t i = 0; i < nbblock(); i++) {
        zt_twbuilderblock& b = ptr_twbuilder.blocks[i];
        for (int32_t* t : {&b.ceilingtexture, &b.ceilingwalltexture, &b.floortexture, &b.floorwalltexture})
            if (*t >= index)
                (*t)--;
    }
}

// Slots of the removed model empty, those of later models move down; so do the instances, and
// the removed model's instances go.
void deletemodel(int index)
{
    zt_scn3d_free(ptr_twbuilder.models[index]);
    zt_array_deletecell(&ptr_twbuilder.nbmodel, &ptr_twbuilder.models, index, kFile, __LINE__);
    for (int64_t i = 0; i < nbblock(); i++)
        for (int32_t& model : ptr_twbuilder.blocks[i].slotmodel)
            model = model == index ? -1 : model > index ? model - 1 : model;
    for (int i = zt_wbuilder_getnbinstance() - 1; i >= 0; i--) {
        zt_twbuilderinstance& instance = *zt_wbuilder_getindexedinstance(i);
        if (instance.model == index)
            zt_xarray_deletecelldebug(ptr_twbuilder.instances, i, kFile, __LINE__);
        else if (instance.model > index)
            instance.model--;
    }
}

// A scene chosen in the file selector, named by the user after its file; null when none loads.
zt_tscn3d* loadscene(const char* title)
{
    char name[ZT_STR_SIZE] = "";
    zt_winbox_fileselect(title, "scn", name, -1, -1);
    if (name[0] == 0)
        return nullptr;
    zt_tscn3d* scene = zt_scn3d_load(name);
    if (scene == nullptr)
        return nullptr;
    char model[ZT_STR_SIZE] = "";
    zt_str_getfilename(model, name);
    zt_winbox_stringmodify("Model name", model, -1, -1);
    zt_str_copy(scene->name, model);
    return scene;
}

// directory + "/" + name + extension; the current directory when it is empty.
std::string sourcepath(const char* directory, const char* name, const char* extension)
{
    std::string path = directory;
    if (!path.empty())
        path += "/";
    return path + name + extension;
}

void report(const char* done, const std::string& path, bool loaded)
{
    zt_winbox_printconsol(((loaded ? done : "Warning, file not found: ") + path).c_str());
}

// The folder of the file chosen in "Select source directory"; none chosen is the current one.
void importdialog(const char* filter, void (*import)(const char*))
{
    char name[ZT_STR_SIZE] = "";
    zt_winbox_fileselect("Select source directory", filter, name, -1, -1);
    char directory[ZT_STR_SIZE] = "";
    zt_str_getfiledirectory(directory, name);
    const int length = zt_str_getsize(directory);
    if (length > 0 && (directory[length - 1] == '/' || directory[length - 1] == '\\'))
        directory[length - 1] = 0;
    import(directory);
    zt_winbox_printconsol("Operation done.");
    zt_winbox_consol(-1, -1);
}
} // namespace

void zt_wbuilder_bitmapinsert()
{
    if (zt_tbitmap* picture = zt_skeno_load())
        appendbitmap(picture);
}

void zt_wbuilder_bitmapdelete()
{
    for (int index = choosebitmap("Select bitmap to delete"); index >= 0;
         index = choosebitmap("Select bitmap to delete"))
        deletebitmap(index);
    zt_wbuilder_check();
}

void zt_wbuilder_bitmapedit()
{
    for (int index = choosebitmap("Select bitmap"); index >= 0; index = choosebitmap("Select bitmap")) {
        zt_tbitmap* edited = zt_skeno_main(ptr_twbuilder.bitmaps[index]);
        ptr_twbuilder.bitmaps[index] = edited;
        if (edited != nullptr)
            zt_material3d_checkbitmap(edited, 1);
    }
}

void zt_wbuilder_importtexture(const char* directory)
{
    for (int32_t i = 0; i < ptr_twbuilder.nbbitmap; i++) {
        zt_tbitmap*& picture = ptr_twbuilder.bitmaps[i];
        const std::string path = sourcepath(directory, picture != nullptr ? zt_bitmap_getname(picture) : "", ".pkd");
        zt_tbitmap* loaded = zt_bitmap_loadall(path.c_str());
        if (loaded != nullptr) {
            zt_bitmap_free(picture);
            picture = loaded;
        }
        report("Replaced bitmap: ", path, loaded != nullptr);
    }
}

void zt_wbuilder_importtexturedialog() { importdialog("pkd", zt_wbuilder_importtexture); }

void zt_wbuilder_modelinsert()
{
    if (!editing())
        return;
    while (zt_tscn3d* scene = loadscene("Load scene"))
        *zt_array_insertcell(&ptr_twbuilder.nbmodel, &ptr_twbuilder.models, ptr_twbuilder.nbmodel, kFile, __LINE__) =
            scene;
}

void zt_wbuilder_modeldelete()
{
    if (!editing())
        return;
    for (int index = choosemodel("Select model to delete"); index >= 0; index = choosemodel("Select model to delete"))
        deletemodel(index);
    zt_wbuilder_check();
}

void zt_wbuilder_modelreplace()
{
    if (!editing())
        return;
    while (zt_tscn3d* scene = loadscene("Select scene")) {
        const int index = choosemodel("Select model to replace");
        if (index < 0) {
            zt_scn3d_free(scene);
            break;
        }
        zt_scn3d_free(ptr_twbuilder.models[index]);
        ptr_twbuilder.models[index] = scene;
    }
    zt_wbuilder_check();
}

void zt_wbuilder_importmodel(const char* directory)
{
    for (int32_t i = 0; i < ptr_twbuilder.nbmodel; i++) {
        zt_tscn3d*& scene = ptr_twbuilder.models[i];
        const std::string path = sourcepath(directory, scene != nullptr ? zt_scn3d_getname(scene) : "", ".scn");
        zt_tscn3d* loaded = zt_scn3d_load(path.c_str());
        if (loaded != nullptr) {
            zt_str_getfilename(loaded->name, path.c_str());
            zt_scn3d_free(scene);
            scene = loaded;
        }
        report("Replaced model: ", path, loaded != nullptr);
    }
}

void zt_wbuilder_importmodeldialog() { importdialog("scn", zt_wbuilder_importmodel); }
