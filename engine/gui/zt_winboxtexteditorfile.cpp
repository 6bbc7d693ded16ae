// The text editor's File menu: a new document, its name, loading and saving it as a text
// document chunk file ("etx") or as plain text, and the clipboard read from or written to a
// file. Documents are kept enciphered with the run's password on disc and plain in the editor.
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxtexteditorrun.hpp"
#include "engine/image/zt_bitmap.hpp"

namespace {
constexpr const char kFile[] = "zt_winboxtexteditorfile.cpp";
constexpr const char kDocuments[] = "vek,veh,etx,txt,*";
constexpr const char kBuffers[] = "vek,veh,txt,*";

bool chunckfile(const char* name)
{
    char extension[512];
    zt_str_getfileextension(extension, name);
    return zt_str_cmpcase(extension, "etx") == 0;
}

// The file selector's choice, an empty text when it was left without one.
bool choose(const char* title, const char* kinds, char* name)
{
    name[0] = 0;
    zt_winbox_fileselect(title, kinds, name, -1, -1);
    return name[0] != 0;
}

// The writer's answer; -1 without a name.
int write(zt_texteditorrun& run, const char* target)
{
    if (target[0] == 0)
        return -1;
    zt_winbox_texteditorencrypt(run.document, run.password);
    int answer;
    if (chunckfile(target)) {
        zt_winbox_texteditorcrunch(run.document, 5);
        answer = zt_winbox_texteditorsave(run.document, target);
        zt_winbox_texteditorcrunch(run.document, 0);
    } else {
        answer = zt_winbox_texteditorsavetxt(run.document, target);
    }
    zt_winbox_texteditordecrypt(run.document, run.password);
    return answer;
}
} // namespace

void zt_texteditorrun_new(zt_texteditorrun& run)
{
    if (zt_winbox_request("Warning, all current text will be erased, do you want to continue?", -1, -1) != 0)
        return;
    run.filename[0] = 0;
    run.anchorx = run.anchory = -1;
    zt_winbox_texteditordeleteallline(run.document);
    while (zt_winbox_texteditorgetnbbitmap(run.document) > 0) {
        zt_tbitmap* picture = zt_winbox_texteditorgetptrbitmap(run.document, 0);
        zt_winbox_texteditordeletebitmap(run.document, 0);
        zt_bitmap_free(picture);
    }
    zt_winbox_texteditorinsertline(run.document, "", -1, -1, -1);
}

void zt_texteditorrun_setname(zt_texteditorrun& run)
{
    zt_winbox_stringmodify("Text name", run.document->name, -1, -1);
}

void zt_texteditorrun_load(zt_texteditorrun& run)
{
    char name[512];
    if (!choose("Load document", kDocuments, name))
        return;
    const bool chunck = chunckfile(name);
    zt_ttexteditor* document = chunck ? zt_winbox_texteditorload(name) : zt_winbox_texteditorloadtxt(name);
    // A refused text file (a line too long, which the console names) leaves the document shown
    // and its file name as they were, so that no save writes an empty document over the file.
    if (document == nullptr && !chunck)
        return;
    zt_str_copy(run.filename, name);
    run.anchorx = run.anchory = -1;
    zt_winbox_texteditorfree(run.document);
    run.document = document != nullptr ? document : zt_winbox_texteditornew();
    zt_winbox_texteditorcrunch(run.document, 0);
    zt_winbox_texteditordecrypt(run.document, run.password);
}

// The file name of the run when its file has content, else a name asked for this save alone.
int zt_texteditorrun_save(zt_texteditorrun& run)
{
    char target[512];
    if (run.filename[0] != 0 && zt_file_getsize(run.filename) != 0)
        zt_str_copy(target, run.filename);
    else
        choose("Save document", kDocuments, target);
    return write(run, target);
}

int zt_texteditorrun_saveas(zt_texteditorrun& run)
{
    char name[512];
    if (!choose("Save document", kDocuments, name))
        return -1;
    zt_str_copy(run.filename, name);
    return write(run, name);
}

void zt_texteditorrun_loadbuffer(zt_texteditorrun&)
{
    char name[512];
    if (choose("Load document buffer", kBuffers, name))
        zt_texteditorrun_readclipboard(name);
}

void zt_texteditorrun_readclipboard(const char* name)
{
    zt_texteditorrun_clearclipboard();
    const int size = zt_file_getsize(name);
    int handle = -1;
    if (size > 0)
        zt_file_open(name, &handle, 1);
    if (handle < 0)
        return;
    auto* bytes = static_cast<char*>(zt_mem_allocdebug(size, kFile, __LINE__));
    const int read = zt_file_read(handle, bytes, size);
    zt_file_close(handle);
    char* line = zt_texteditorrun_addclipboard();
    for (int i = 0; i < read; i++) {
        if (bytes[i] == '\n')
            line = zt_texteditorrun_addclipboard();
        else if (bytes[i] != '\r')
            zt_str_appendchar(line, bytes[i]);
    }
    zt_mem_deallocdebug(bytes, kFile, __LINE__);
}

int zt_texteditorrun_savebuffer(zt_texteditorrun&)
{
    char name[512];
    if (!choose("Save document buffer", kBuffers, name))
        return -1;
    int handle = -1;
    zt_filereplace_open(name, &handle, false);
    for (int i = 0; i < ptr_twinbox.nbtexteditorbuffer; i++) {
        zt_file_write(handle, ptr_twinbox.texteditorbuffer[i], zt_str_getsize(ptr_twinbox.texteditorbuffer[i]));
        zt_file_write(handle, "\n", 1);
    }
    return zt_filereplace_close(name, handle);
}
