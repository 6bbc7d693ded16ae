// The project's script modules: the list and its accessors, the imports and exports of sources
// and compiled objects, the module password with the cipher of every source, and the modules'
// script bindings.
#include "engine/editors/leveleditor/zt_baseedbasicwork.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vektools.hpp"

namespace {
// Passed with __LINE__ to the allocation, release and array calls as the place they come from.
constexpr const char kFile[] = "zt_baseedbasic.cpp";
// A module waiting to be recompiled shows "(*)" from this column of the selection list.
constexpr int kMarkColumn = 59;
// Full scale of the progress bar: cipherall maps the module index onto 0 to 256.
constexpr int kProgressEnd = 256;
// Method given to the crunch of a source. The functions here that read, cipher or store a document
// crunch it again afterwards with this same value.
constexpr int kPackMethod = 2;
constexpr int kRead = 1;
} // namespace

namespace zt_baseedbasicwork {

// The range check for the accessors and bindings: a negative index, one past the end or a list not
// yet allocated gives null, so callers test the pointer and not the index. The pointer aims into
// the array itself, so don't keep it across an insertion or a deletion.
zt_tbaseedbasic* basicat(int32_t index)
{
    return ptr_tbaseed.basics != nullptr && index >= 0 && index < ptr_tbaseed.nbbasic ? &ptr_tbaseed.basics[index]
                                                                                      : nullptr;
}

// A module has no name field of its own; the name belongs to its source document. Without a source
// the name reads "", and the pointer is good only as long as that document, so code that replaces
// the source copies the name first.
const char* basicname(const zt_tbaseedbasic& basic)
{
    return basic.source != nullptr ? zt_winbox_texteditorgetname(basic.source) : "";
}

// Only -1 asks the user; another index comes back unchanged, even outside the list, and basicat
// then turns it away. The lines are added in array order because the answer is used as an index
// into the modules.
int32_t choosebasic(int32_t index, const char* title)
{
    if (index != -1)
        return index;
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++) {
        char line[512];
        zt_str_copy(line, basicname(ptr_tbaseed.basics[i]));
        if ((ptr_tbaseed.basics[i].flags & ZT_BASEEDBASIC_RECOMPILE) != 0) {
            // Pads with spaces so that the marks line up: a name of size 9 gets 50 spaces, while
            // one of size 59 or more gets none and the mark follows it directly.
            while (zt_str_getsize(line) < kMarkColumn)
                zt_str_appendchar(line, ' ');
            zt_str_append(line, "(*)");
        }
        zt_winbox_addselect(0, line, 0);
    }
    return zt_winbox_select(title, nullptr, nullptr, -1, -1, 0);
}

// The imports and exports of the whole list and the compile pass true and print through the script
// tools; those of a single module pass false and print on the console.
void print(bool paged, const char* text)
{
    if (paged)
        zt_vektools_print(text);
    else
        zt_winbox_printconsol(text);
}

void warnnotfound()
{
    zt_winbox_printcolorconsol("Warning, file not found!", static_cast<int>(zt_bitmap_pixelconvert24to16(255, 0, 0)));
}

// Gives the whole file or nothing. The caller owns the block and releases it with
// zt_mem_deallocdebug. On failure, and for an empty file, the answer is null with size 0, a pair
// that can be stored in a module as "no object".
void* readwhole(const char* name, int32_t* size)
{
    *size = 0;
    const int bytes = zt_file_getsize(name);
    int handle = -1;
    if (bytes <= 0)
        return nullptr;
    zt_file_open(name, &handle, kRead);
    if (handle < 0)
        return nullptr;
    void* data = zt_mem_allocdebug(static_cast<unsigned int>(bytes), kFile, __LINE__);
    // The file is closed before the count is checked, so a short read leaves no open handle; its
    // partial block is released rather than returned.
    const int read = zt_file_read(handle, data, bytes);
    zt_file_close(handle);
    if (read != bytes) {
        zt_mem_deallocdebug(data, kFile, __LINE__);
        return nullptr;
    }
    *size = bytes;
    return data;
}

// The answer is that of the closing call, which exportbasic merges with the answer of the source's
// export.
int writewhole(const char* name, const void* data, int32_t size)
{
    int handle = -1;
    zt_filereplace_open(name, &handle, false);
    zt_file_write(handle, data, size);
    return zt_filereplace_close(name, handle);
}

// Object and size change together: a size other than 0 means that object is a block to release,
// and 0 goes with null. The module gets its own copy and data stays with the caller. As the old
// block is released before the copy is made, data must not point into it. A size of 0 or less just
// empties the module.
void replaceobject(zt_tbaseedbasic& basic, const void* data, int32_t size)
{
    if (basic.objectsize != 0)
        zt_mem_deallocdebug(basic.object, kFile, __LINE__);
    basic.object = size > 0 ? zt_mem_copyallocdebug(data, static_cast<unsigned int>(size), kFile, __LINE__) : nullptr;
    basic.objectsize = size > 0 ? size : 0;
}

// Hands the document over to the module, which releases it from then on. It must not be the source
// the module already holds, since that one is freed here. The flag makes the next build compile
// the new text.
void replacesource(zt_tbaseedbasic& basic, zt_ttexteditor* document)
{
    zt_winbox_texteditorcrunch(document, kPackMethod);
    if (basic.source != nullptr)
        zt_winbox_texteditorfree(basic.source);
    basic.source = document;
    basic.flags |= ZT_BASEEDBASIC_RECOMPILE;
}

namespace {

// The source read from file takes the module's place when it differs from it.
void importsource(zt_tbaseedbasic& basic, const char* file)
{
    // An empty file counts as missing: the module keeps its source and its flags.
    if (zt_file_getsize(file) == 0) {
        warnnotfound();
        return;
    }
    zt_ttexteditor* document = zt_winbox_texteditorloadtxt(file);
    if (document == nullptr)
        return; // refused, and the console says why: the module keeps its source
    // The new document carries the module's name, not the file's. It is set while the old
    // document, which holds that name, still exists.
    zt_winbox_texteditorsetname(document, basicname(basic));
    // Comparing first keeps an unchanged file from setting RECOMPILE, so importing a whole project
    // only sends the modules with new text to the compiler. A module without a source takes the
    // document in any case.
    if (basic.source == nullptr || zt_winbox_texteditorcmp(document, basic.source) != 0) {
        replacesource(basic, document);
        return;
    }
    // Equal texts: the document just read is dropped, and the kept source is crunched again after
    // the comparison.
    zt_winbox_texteditorfree(document);
    zt_winbox_texteditorcrunch(basic.source, kPackMethod);
}

void importing(bool paged, const char* name)
{
    char line[512] = "Importing ";
    zt_str_append(line, name);
    zt_str_append(line, "...");
    print(paged, line);
}

void importobject(zt_tbaseedbasic& basic, bool paged)
{
    // The object is read from the file named by vexname. RECOMPILE is left as it is.
    importing(paged, basic.vexname);
    int32_t size = 0;
    void* data = readwhole(basic.vexname, &size);
    if (data == nullptr) {
        warnnotfound();
        return;
    }
    // The old object goes only once the new one has been read whole, so a missing file leaves it
    // in place. The block from readwhole then becomes the object directly, without a second copy.
    replaceobject(basic, nullptr, 0);
    basic.object = data;
    basic.objectsize = size;
}

} // namespace

// vexname and location decide what is read. With neither, the source comes from a file named like
// the module; with location alone, from that file; with vexname alone, only the object is read;
// with both, the object and then the source.
void importbasic(zt_tbaseedbasic& basic, bool paged)
{
    char name[512];
    // A local copy, because the name lies in the document that importsource may free.
    zt_str_copy(name, basicname(basic));
    if (basic.vexname[0] != 0) {
        importobject(basic, paged);
        if (basic.location[0] == 0)
            return;
    }
    importing(paged, name);
    importsource(basic, basic.location[0] != 0 ? basic.location : name);
}

} // namespace zt_baseedbasicwork

using namespace zt_baseedbasicwork;

namespace {

// 0, or -1 when the source or the object code could not be written (the console says why).
int exportbasic(const zt_tbaseedbasic& basic, bool paged)
{
    char name[512];
    zt_str_copy(name, basicname(basic));
    int answer = 0;
    // The same choice as in importbasic: a module with a vexname but no location has no source
    // file to write.
    if ((basic.vexname[0] == 0 || basic.location[0] != 0) && basic.source != nullptr) {
        char line[512] = "Exporting ";
        zt_str_append(line, name);
        zt_str_append(line, "...");
        print(paged, line);
        answer = zt_winbox_texteditorsavetxt(basic.source, basic.location[0] != 0 ? basic.location : name);
    }
    // The object is written even when the source failed, and the OR keeps either failure in the
    // answer. A module with a vexname but no object yet writes nothing here and does not count as
    // failed.
    if (basic.vexname[0] != 0 && basic.objectsize != 0)
        answer |= writewhole(basic.vexname, basic.object, basic.objectsize);
    return answer;
}

// Runs over the whole list with the one project password; cipher is the editor's encrypt or
// decrypt function. Modules without a source are passed over, and the RECOMPILE flags do not
// change.
void cipherall(const char* text, void (*cipher)(zt_ttexteditor*, const char*))
{
    zt_twbwindow* progress = zt_winbox_installprogress(-1, -1);
    zt_winbox_progress(progress, text, 0, 0);
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++) {
        // With 4 modules the bar shows 0, 64, 128 and 192, and the call after the loop brings it
        // to 256. An empty list does not enter the loop, so there is no division by zero.
        zt_winbox_progress(progress, text, 0, i * kProgressEnd / ptr_tbaseed.nbbasic);
        if (zt_ttexteditor* source = ptr_tbaseed.basics[i].source) {
            cipher(source, ptr_tbaseed.password);
            zt_winbox_texteditorcrunch(source, kPackMethod);
        }
    }
    zt_winbox_progress(progress, text, 0, kProgressEnd);
    zt_winbox_uninstallprogress(progress);
}

// flag is a bit mask; the other bits of the module stay as they are. An index outside the list is
// ignored.
void setflag(int32_t index, uint32_t flag, bool on)
{
    if (zt_tbaseedbasic* basic = basicat(index))
        basic->flags = on ? basic->flags | flag : basic->flags & ~flag;
}

// Outside the list the answer is 0, the same as for a flag that is not set.
int32_t getflag(int32_t index, uint32_t flag)
{
    const zt_tbaseedbasic* basic = basicat(index);
    return basic != nullptr && (basic->flags & flag) != 0 ? 1 : 0;
}

// The member pointer selects one of the module's 512-character fields, so level, vexname and
// location share this code. Null stores an empty text, which those fields use as "not given".
void settext(int32_t index, char (zt_tbaseedbasic::*field)[512], const char* text)
{
    if (zt_tbaseedbasic* basic = basicat(index))
        zt_str_copy(basic->*field, text != nullptr ? text : "");
}

// The answer is the module's own buffer and not a copy: writing through it changes the module, and
// it follows the lifetime of the array. Null outside the list.
char* gettext(int32_t index, char (zt_tbaseedbasic::*field)[512])
{
    zt_tbaseedbasic* basic = basicat(index);
    return basic != nullptr ? basic->*field : nullptr;
}

} // namespace

int32_t zt_baseed_getnbbasic() { return ptr_tbaseed.nbbasic; }

// The document stays the module's; the caller must not free it.
zt_ttexteditor* zt_baseed_getindexedbasic(int32_t index)
{
    const zt_tbaseedbasic* basic = basicat(index);
    return basic != nullptr ? basic->source : nullptr;
}

// The first match in list order wins. A null name is searched as "", which is also the name of a
// module without a source, so null can come from a match as well as from a failed search.
zt_ttexteditor* zt_baseed_getnamedbasic(const char* name)
{
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++)
        if (zt_str_cmpcase(basicname(ptr_tbaseed.basics[i]), name != nullptr ? name : "") == 0)
            return ptr_tbaseed.basics[i].source;
    return nullptr;
}

// Stores the pointer only: unlike replacesource it neither frees the previous document nor sets
// RECOMPILE, so both are left to the caller. With null the module loses its source and, with it,
// its name.
void zt_baseed_setindexedbasic(int32_t index, zt_ttexteditor* document)
{
    zt_tbaseedbasic* basic = basicat(index);
    if (basic == nullptr)
        return;
    if (document != nullptr)
        zt_winbox_texteditorcrunch(document, kPackMethod);
    basic->source = document;
}

// Without this flag the build does not compile the module and only links the object it may already
// hold.
void zt_baseed_basicsetflagcompile(int32_t index) { setflag(index, ZT_BASEEDBASIC_COMPILE, true); }
void zt_baseed_basicsetflagrecompile(int32_t index) { setflag(index, ZT_BASEEDBASIC_RECOMPILE, true); }
void zt_baseed_basicresetflagrecompile(int32_t index) { setflag(index, ZT_BASEEDBASIC_RECOMPILE, false); }
int32_t zt_baseed_basicgetflagrecompile(int32_t index) { return getflag(index, ZT_BASEEDBASIC_RECOMPILE); }
int32_t zt_baseed_basicgetflagprecompiledheader(int32_t index)
{
    return getflag(index, ZT_BASEEDBASIC_PRECOMPILEDHEADER);
}
void zt_baseed_basicsetflagautosave(int32_t index) { setflag(index, ZT_BASEEDBASIC_AUTOSAVE, true); }
int32_t zt_baseed_basicgetflagautosave(int32_t index) { return getflag(index, ZT_BASEEDBASIC_AUTOSAVE); }

// An empty level makes the module part of the program whatever the base; otherwise it must match
// the name of the base being built.
void zt_baseed_basicsetlevel(int32_t index, const char* text) { settext(index, &zt_tbaseedbasic::level, text); }
// A vexname turns the module into one delivered as object code: the build then links its object
// and does not compile its source.
void zt_baseed_basicsetvexname(int32_t index, const char* text) { settext(index, &zt_tbaseedbasic::vexname, text); }
char* zt_baseed_basicgetvexname(int32_t index) { return gettext(index, &zt_tbaseedbasic::vexname); }
// The location replaces the module's name as the file name of its source.
void zt_baseed_basicsetlocation(int32_t index, const char* text) { settext(index, &zt_tbaseedbasic::location, text); }
char* zt_baseed_basicgetlocation(int32_t index) { return gettext(index, &zt_tbaseedbasic::location); }

// The module takes over the block as given, without a copy. It is later released with
// zt_mem_deallocdebug, so it must come from the matching allocator and size must be its true
// length. A former object is not released here; call zt_baseed_basicfreeobject first.
void zt_baseed_basicsetobject(int32_t index, int32_t size, void* bytes)
{
    if (zt_tbaseedbasic* basic = basicat(index)) {
        basic->objectsize = size;
        basic->object = bytes;
    }
}

// An object size of 0 also makes the next build compile a module flagged COMPILE, even when
// RECOMPILE is clear.
void zt_baseed_basicfreeobject(int32_t index)
{
    if (zt_tbaseedbasic* basic = basicat(index))
        replaceobject(*basic, nullptr, 0);
}

// Null opens the dialog, which edits the password in place; an empty text is set as it is. The
// sources are not ciphered again here, so for sources already encrypted the order is decrypt all,
// set the password, encrypt all.
void zt_baseed_basicsetpassword(const char* text)
{
    if (text != nullptr)
        zt_str_copy(ptr_tbaseed.password, text);
    else
        zt_winbox_passwordmodify("Set basic password", ptr_tbaseed.password, -1, -1);
}

void zt_baseed_basicencryptall() { cipherall("Encrypting basic...", zt_winbox_texteditorencrypt); }

void zt_baseed_basicdecryptall() { cipherall("Decrypting basic...", zt_winbox_texteditordecrypt); }

// With -1 the user chooses; an answer outside the list imports nothing.
void zt_baseed_basicimport(int32_t index)
{
    if (zt_tbaseedbasic* basic = basicat(choosebasic(index, "Select basic to import")))
        importbasic(*basic, false);
}

// -1 also stands for "no such module" or no choice made.
int zt_baseed_basicexport(int32_t index)
{
    zt_tbaseedbasic* basic = basicat(choosebasic(index, "Select basic to export"));
    return basic != nullptr ? exportbasic(*basic, false) : -1;
}

// A module whose file is missing only prints its warning, and the loop goes on with the next one.
void zt_baseed_basicimportall()
{
    zt_vektools_print("");
    zt_vektools_print("Importing all basic...");
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++)
        importbasic(ptr_tbaseed.basics[i], true);
}

// A failure does not stop the loop; the OR lets the answer be 0 only when no module failed.
int zt_baseed_basicexportall()
{
    zt_vektools_print("");
    zt_vektools_print("Exporting all basic...");
    int answer = 0;
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++)
        answer |= exportbasic(ptr_tbaseed.basics[i], true);
    return answer;
}

// Sources and objects go first, because the array holds only pointers to them and releasing it
// would lose them. The count is set to 0 at the end for the case where there was no array to free.
void zt_baseed_freeallbasic()
{
    for (int32_t i = 0; i < ptr_tbaseed.nbbasic; i++) {
        zt_tbaseedbasic& basic = ptr_tbaseed.basics[i];
        if (basic.source != nullptr)
            zt_winbox_texteditorfree(basic.source);
        replaceobject(basic, nullptr, 0);
    }
    if (ptr_tbaseed.basics != nullptr)
        zt_array_free(&ptr_tbaseed.nbbasic, &ptr_tbaseed.basics, kFile, __LINE__);
    ptr_tbaseed.nbbasic = 0;
}

// Bindings. The module is named by its index in argument 0.
namespace {

// The operation is a template argument, so one body serves the commands that take just an index.
// Scripts receive 0 from these commands, whatever happened.
template <void (*operation)(int32_t)>
int byindex()
{
    operation(zt_vek_argumentint(0));
    return 0;
}

// For functions whose own answer goes back to the script, unlike byindex.
template <int32_t (*get)(int32_t)>
int answerbyindex()
{
    return get(zt_vek_argumentint(0));
}

// Flag and value are both fixed at compile time; the script passes only the index.
template <uint32_t flag, bool on>
int flagbinding()
{
    setflag(zt_vek_argumentint(0), flag, on);
    return 0;
}

template <uint32_t flag>
int getflagbinding()
{
    return getflag(zt_vek_argumentint(0), flag);
}

// The string argument is a temporary that lives until the end of the call. That is long enough,
// because settext copies the text into the module.
template <void (*set)(int32_t, const char*)>
int settextbinding()
{
    set(zt_vek_argumentint(0), zt_tvekstringargument(1).text);
    return 0;
}

template <void (*operation)()>
int plain()
{
    operation();
    return 0;
}

} // namespace

int zt_gbaseed_newbasic() { return plain<zt_baseed_newbasic>(); }
int zt_gbaseed_replacebasic() { return byindex<zt_baseed_replacebasic>(); }
int zt_gbaseed_deletebasic() { return byindex<zt_baseed_deletebasic>(); }
int zt_gbaseed_basicproperty() { return byindex<zt_baseed_basicproperty>(); }
int zt_gbaseed_editbasic() { return byindex<zt_baseed_editbasic>(); }

// Argument 0 is the level base. With null the program is built from the modules without a level,
// and its pack is not handed to a base.
int zt_gbaseed_compilebasic()
{
    zt_baseed_compilebasic(static_cast<zt_tbase*>(zt_vek_argumentvoid(0)));
    return 0;
}

int zt_gbaseed_recompileallbasic()
{
    zt_baseed_recompileallbasic(static_cast<zt_tbase*>(zt_vek_argumentvoid(0)));
    return 0;
}

int zt_gbaseed_getnbbasic() { return zt_baseed_getnbbasic(); }
// The script gets the module's own document as a raw pointer and does not own it.
void* zt_gbaseed_getnamedbasic() { return zt_baseed_getnamedbasic(zt_tvekstringargument(0).text); }

void* zt_gbaseed_getindexedbasic() { return zt_baseed_getindexedbasic(zt_vek_argumentint(0)); }

// The document in argument 1 passes to the module under the rules of zt_baseed_setindexedbasic.
int zt_gbaseed_setindexedbasic()
{
    zt_baseed_setindexedbasic(zt_vek_argumentint(0), static_cast<zt_ttexteditor*>(zt_vek_argumentvoid(1)));
    return 0;
}

int zt_gbaseed_insertbasic() { return plain<zt_baseed_insertbasic>(); }
int zt_gbaseed_basicsetflagcompile() { return flagbinding<ZT_BASEEDBASIC_COMPILE, true>(); }
int zt_gbaseed_basicresetflagcompile() { return flagbinding<ZT_BASEEDBASIC_COMPILE, false>(); }
int zt_gbaseed_basicgetflagcompile() { return getflagbinding<ZT_BASEEDBASIC_COMPILE>(); }
int zt_gbaseed_basicsetflagrecompile() { return flagbinding<ZT_BASEEDBASIC_RECOMPILE, true>(); }
int zt_gbaseed_basicresetflagrecompile() { return flagbinding<ZT_BASEEDBASIC_RECOMPILE, false>(); }
int zt_gbaseed_basicgetflagrecompile() { return answerbyindex<zt_baseed_basicgetflagrecompile>(); }
int zt_gbaseed_basicgetflagprecompiledheader() { return answerbyindex<zt_baseed_basicgetflagprecompiledheader>(); }

// One command for both directions: argument 1 sets the flag when it is not 0 and clears it when it
// is.
int zt_gbaseed_basicsetflagprecompiledheader()
{
    setflag(zt_vek_argumentint(0), ZT_BASEEDBASIC_PRECOMPILEDHEADER, zt_vek_argumentint(1) != 0);
    return 0;
}

int zt_gbaseed_basicsetflagautosave() { return flagbinding<ZT_BASEEDBASIC_AUTOSAVE, true>(); }
int zt_gbaseed_basicresetflagautosave() { return flagbinding<ZT_BASEEDBASIC_AUTOSAVE, false>(); }
int zt_gbaseed_basicgetflagautosave() { return answerbyindex<zt_baseed_basicgetflagautosave>(); }
void* zt_gbaseed_basicgetlevel() { return gettext(zt_vek_argumentint(0), &zt_tbaseedbasic::level); }
int zt_gbaseed_basicsetvexname() { return settextbinding<zt_baseed_basicsetvexname>(); }
void* zt_gbaseed_basicgetvexname() { return zt_baseed_basicgetvexname(zt_vek_argumentint(0)); }
int zt_gbaseed_basicsetlevel() { return settextbinding<zt_baseed_basicsetlevel>(); }

// Outside the list the position reads (0, 0).
int zt_gbaseed_basicgetpos()
{
    // The answers go back through arguments 1 and 2, so the script must pass variables there. They
    // hold the cursor position that the text editor left at the last accepted edit.
    const zt_tbaseedbasic* basic = basicat(zt_vek_argumentint(0));
    zt_vek_setargumentint(1, basic != nullptr ? basic->pos[0] : 0);
    zt_vek_setargumentint(2, basic != nullptr ? basic->pos[1] : 0);
    return 0;
}

int zt_gbaseed_basicsetpos()
{
    // The next edit of this module starts with its cursor at this position.
    if (zt_tbaseedbasic* basic = basicat(zt_vek_argumentint(0))) {
        basic->pos[0] = zt_vek_argumentint(1);
        basic->pos[1] = zt_vek_argumentint(2);
    }
    return 0;
}

// Outside the list the object reads as size 0 and a null pointer.
int zt_gbaseed_basicgetobject()
{
    // The pointer in argument 2 is the module's own block, good until the object is replaced or
    // freed.
    const zt_tbaseedbasic* basic = basicat(zt_vek_argumentint(0));
    zt_vek_setargumentint(1, basic != nullptr ? basic->objectsize : 0);
    zt_vek_setargumentvoid(2, basic != nullptr ? basic->object : nullptr);
    return 0;
}

// Arguments are index, size, pointer. The module becomes the owner of the block.
int zt_gbaseed_basicsetobject()
{
    zt_baseed_basicsetobject(zt_vek_argumentint(0), zt_vek_argumentint(1), zt_vek_argumentvoid(2));
    return 0;
}

int zt_gbaseed_basicfreeobject() { return byindex<zt_baseed_basicfreeobject>(); }
void* zt_gbaseed_basicgetlocation() { return zt_baseed_basicgetlocation(zt_vek_argumentint(0)); }
int zt_gbaseed_basicsetlocation() { return settextbinding<zt_baseed_basicsetlocation>(); }

int zt_gbaseed_basicsetpassword()
{
    zt_baseed_basicsetpassword(zt_tvekstringargument(0).text);
    return 0;
}

int zt_gbaseed_basicencryptall() { return plain<zt_baseed_basicencryptall>(); }
int zt_gbaseed_basicdecryptall() { return plain<zt_baseed_basicdecryptall>(); }
int zt_gbaseed_basicimport() { return byindex<zt_baseed_basicimport>(); }
// Called directly and not through byindex, which would drop the answer.
int zt_gbaseed_basicexport() { return zt_baseed_basicexport(zt_vek_argumentint(0)); }
int zt_gbaseed_basicimportall() { return plain<zt_baseed_basicimportall>(); }
int zt_gbaseed_basicexportall() { return zt_baseed_basicexportall(); }
