// Editing the project's script modules: inserting, deleting and replacing them, the property
// dialog and the text editor run over a module's source.
#include "engine/editors/leveleditor/zt_baseedbasicwork.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxtexteditor.hpp"
#include "engine/gui/zt_winboxwindow.hpp"

using namespace zt_baseedbasicwork;

namespace {
constexpr const char kFile[] = "zt_baseedbasicedit.cpp";
constexpr int kPackMethod = 2;
// The answer of the window test that ends the property dialog.
constexpr int kClosed = -1;
// Length given to the text inputs of the property dialog.
constexpr int kInputChars = 64;

// The module's source as it stands on disc for an autosave module, else a copy of its document.
zt_ttexteditor* editcopy(const zt_tbaseedbasic& basic)
{
    // For an autosave module the file at location comes first, then a file named like the module;
    // a missing or empty one passes on to the next choice. A file that is refused gives null and
    // does not fall back to the document. The caller owns the result.
    if ((basic.flags & ZT_BASEEDBASIC_AUTOSAVE) != 0) {
        if (basic.location[0] != 0 && zt_file_getsize(basic.location) != 0)
            return zt_winbox_texteditorloadtxt(basic.location);
        if (zt_file_getsize(basicname(basic)) != 0)
            return zt_winbox_texteditorloadtxt(basicname(basic));
    }
    return basic.source != nullptr ? zt_winbox_texteditorcopy(basic.source) : zt_winbox_texteditornew();
}

void edit(zt_tbaseedbasic& basic)
{
    char name[512];
    // Copied now, because replacesource frees the document that holds the name, and the new
    // document is named from this copy.
    zt_str_copy(name, basicname(basic));
    zt_ttexteditor* copy = editcopy(basic);
    if (copy == nullptr)
        return; // the module's file was refused, and the console says why
    zt_winbox_texteditorsetstartupcursor(basic.pos[0], basic.pos[1]);
    // Only the copy is deciphered; the module's source stays as it is during the edit.
    zt_winbox_texteditordecrypt(copy, ptr_tbaseed.password);
    zt_winbox_texteditor("Basic", &copy, -1, -1, -1, -1, 0);
    // An answer of 0 means yes. Otherwise the copy is dropped, and source, flags and cursor
    // position stay as before.
    if (zt_winbox_request("Do you want to save your modifications?", -1, -1) != 0) {
        zt_winbox_texteditorfree(copy);
        return;
    }
    // Encrypted before it is stored and saved, so the module and the autosave file hold the same
    // form, the one that the next edit deciphers.
    zt_winbox_texteditorencrypt(copy, ptr_tbaseed.password);
    zt_winbox_texteditorsetname(copy, name);
    zt_winbox_texteditorgetstartupcursor(&basic.pos[0], &basic.pos[1]);
    // From here the module owns copy, which is now the same document as basic.source: it must not
    // be freed below.
    replacesource(basic, copy);
    if ((basic.flags & ZT_BASEEDBASIC_AUTOSAVE) != 0) {
        zt_winbox_texteditorsavetxt(copy, basic.location[0] != 0 ? basic.location : name);
        // Crunched again after the save has gone through the text.
        zt_winbox_texteditorcrunch(copy, kPackMethod);
    }
}

// True when a file name was chosen into file.
bool choosefile(const char* title, const char* filter, char* file)
{
    // Callers pass an empty buffer, so a text still empty after the dialog means that nothing was
    // chosen.
    zt_winbox_fileselect(title, filter, file, -1, -1);
    return file[0] != 0;
}

bool pressed(zt_twbwindow* window, const char* name) { return zt_winbox_windowtestressource(window, name) != 0; }

// The name serves as both identifier and label, so the texts tested in propertystep must match
// those given in property exactly.
void button(zt_twbwindow* window, const char* name, int x, int y)
{
    zt_winbox_windowcreatebuttonressource(window, name, name, nullptr, x, y, 0, 0, 0);
}

// The box works directly on the module's flags through the mask, so the four boxes share one word
// and a click takes effect at once.
void checkbox(zt_twbwindow* window, const char* name, int x, int y, uint32_t flag, zt_tbaseedbasic& basic)
{
    zt_winbox_windowcreatecheckboxressource(window, name, name, x, y, flag, 0, reinterpret_cast<int32_t*>(&basic.flags),
                                            0);
}

void importobjectcode(zt_tbaseedbasic& basic)
{
    char file[512] = "";
    if (!choosefile("Load vex", "vex", file))
        return;
    int32_t size = 0;
    // The block just read becomes the object itself, with no further copy.
    void* data = readwhole(file, &size);
    replaceobject(basic, nullptr, 0);
    basic.object = data;
    basic.objectsize = size;
}

void exportobjectcode(const zt_tbaseedbasic& basic)
{
    char file[512] = "";
    // The size is tested first, so no file dialog opens for a module without an object.
    if (basic.objectsize != 0 && choosefile("Save vex", "vex", file))
        writewhole(file, basic.object, basic.objectsize);
}

// The buttons of the dialog and the name typed in the last step, written before the name input
// shows the document's name again; false once the window was closed.
bool propertystep(zt_twbwindow* window, zt_tbaseedbasic& basic, char* name)
{
    // The buttons are tested at the start of a step, for the clicks that the window test of the
    // previous step took in.
    if (pressed(window, "Import object code"))
        importobjectcode(basic);
    if (pressed(window, "Export object code"))
        exportobjectcode(basic);
    if (pressed(window, "Remove object code"))
        replaceobject(basic, nullptr, 0);
    if (pressed(window, "Edit"))
        edit(basic);
    // Comes after Edit, which gives the new document the old name; the typed name is then written
    // to whichever document the module holds now. Without a source there is nowhere to keep a
    // name, and the input goes back to "".
    if (basic.source != nullptr && zt_str_cmp(name, basicname(basic)) != 0)
        zt_winbox_texteditorsetname(basic.source, name);
    zt_str_copy(name, basicname(basic));
    zt_winbox_windowdisplay(window);
    int x = 0;
    int y = 0;
    return zt_winbox_windowtest(window, &x, &y) != kClosed;
}

void property(zt_tbaseedbasic& basic)
{
    zt_twbwindow* window = zt_winbox_dialogcreate("Vek basic property", 300, 79, -1, -1);
    if (window == nullptr)
        return;
    char name[512];
    // The name is edited in a local buffer because it belongs to the document. The other inputs
    // write straight into the module's fields, so closing the window takes nothing back, and the
    // module must not move in memory while it is open.
    zt_str_copy(name, basicname(basic));
    zt_winbox_windowcreatecharinputressource(window, "Name", "Name", 2, 2, kInputChars, name, 0);
    zt_winbox_windowcreatecharinputressource(window, "Level", "Level", 2, 14, kInputChars, basic.level, 0);
    zt_winbox_windowcreatecharinputressource(window, "Vex name", "Vex name", 2, 26, kInputChars, basic.vexname, 0);
    zt_winbox_windowcreatecharinputressource(window, "Location", "Location", 2, 38, kInputChars, basic.location, 0);
    checkbox(window, "Compile", 2, 50, ZT_BASEEDBASIC_COMPILE, basic);
    checkbox(window, "Precompiled header", 64, 50, ZT_BASEEDBASIC_PRECOMPILEDHEADER, basic);
    checkbox(window, "Recompile", 2, 60, ZT_BASEEDBASIC_RECOMPILE, basic);
    checkbox(window, "Autosave", 2, 70, ZT_BASEEDBASIC_AUTOSAVE, basic);
    button(window, "Import object code", 64, 67);
    button(window, "Export object code", 143, 67);
    button(window, "Remove object code", 222, 67);
    button(window, "Edit", 278, 54);
    while (propertystep(window, basic, name)) {}
    zt_winbox_windowkill(window);
}

} // namespace

void zt_baseed_insertbasic()
{
    // Appends at the end of the list. The array may move, so pointers to modules obtained earlier
    // must not be used afterwards.
    zt_tbaseedbasic* basic =
        zt_array_insertcell(&ptr_tbaseed.nbbasic, &ptr_tbaseed.basics, ptr_tbaseed.nbbasic, kFile, __LINE__);
    // The document is created at once because the module's name lives in it.
    basic->source = zt_winbox_texteditornew();
    zt_winbox_texteditorsetname(basic->source, "New basic");
}

void zt_baseed_newbasic()
{
    zt_baseed_insertbasic();
    // The insertion appends, so the new module is the last one.
    zt_baseed_basicproperty(ptr_tbaseed.nbbasic - 1);
}

void zt_baseed_deletebasic(int32_t index)
{
    // The resolved index is kept, because the cell is deleted by index and not by pointer.
    index = choosebasic(index, "Select basic to delete");
    zt_tbaseedbasic* basic = basicat(index);
    if (basic == nullptr)
        return;
    // Source and object are released while the cell still exists; after the deletion basic must
    // not be used.
    if (basic->source != nullptr)
        zt_winbox_texteditorfree(basic->source);
    replaceobject(*basic, nullptr, 0);
    zt_array_deletecell(&ptr_tbaseed.nbbasic, &ptr_tbaseed.basics, index, kFile, __LINE__);
    // With the last module gone, an array that is still allocated is given back too.
    if (ptr_tbaseed.nbbasic == 0 && ptr_tbaseed.basics != nullptr)
        zt_array_free(&ptr_tbaseed.nbbasic, &ptr_tbaseed.basics, kFile, __LINE__);
}

void zt_baseed_replacebasic(int32_t index)
{
    zt_tbaseedbasic* basic = basicat(choosebasic(index, "Select basic to replace"));
    char file[512] = "";
    // Tested in this order so that no file dialog opens without a module. No file chosen, or an
    // empty one, leaves the module as it is.
    if (basic == nullptr || !choosefile("Select basic", "*", file) || zt_file_getsize(file) == 0)
        return;
    zt_ttexteditor* document = zt_winbox_texteditorloadtxt(file);
    if (document == nullptr)
        return;
    // The module keeps its own name whatever file the text came from, so includes naming it still
    // find it.
    zt_winbox_texteditorsetname(document, basicname(*basic));
    replacesource(*basic, document);
}

void zt_baseed_basicproperty(int32_t index)
{
    // The dialog works on the module in place and returns once its window is closed.
    if (zt_tbaseedbasic* basic = basicat(choosebasic(index, "Select basic to edit")))
        property(*basic);
}

void zt_baseed_editbasic(int32_t index)
{
    // Opens the text editor directly, without the property dialog.
    if (zt_tbaseedbasic* basic = basicat(choosebasic(index, "Select basic to edit")))
        edit(*basic);
}
