#include "engine/gui/zt_winboxfileselect.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <cstring>

namespace {
constexpr const char kFile[] = "zt_winboxfileselect.cpp";

// Kinds line up from this column when the name part is shorter.
constexpr int kKindColumn = 60;

// Lines 0 to 2 of every pass: root, parent and the current extension.
enum : int
{
    kRoot,
    kParent,
    kType,
    kFirstFile,
};

// Packs the names of one platform listing that keep passes into a new block.
int nameblock(char** block, void (*first)(char*), void (*next)(char*), void (*close)(), const char* extension)
{
    if (!zt_winbox_isinstalled())
        return -1;
    int size = 1, count = 0;
    *block = static_cast<char*>(zt_mem_clearallocdebug(1, kFile, __LINE__));
    char name[ZT_STR_SIZE], found[ZT_STR_SIZE];
    for (first(name); name[0] != 0; next(name)) {
        zt_str_getfileextension(found, name);
        if (extension != nullptr && zt_str_cmp(extension, "*") != 0 && zt_str_cmpcase(found, extension) != 0)
            continue;
        const int length = zt_str_getsize(name) + 1;
        *block =
            static_cast<char*>(zt_mem_reallocdebug(*block, static_cast<unsigned int>(size + length), kFile, __LINE__));
        std::memcpy(*block + size - 1, name, static_cast<size_t>(length));
        size += length;
        count++;
    }
    close();
    return count;
}

// The name of index in a block of names.
const char* blockname(const char* block, int index)
{
    for (; index > 0; index--)
        block += std::strlen(block) + 1;
    return block;
}

// What one pass of the selector lists.
struct listing
{
    char* files = nullptr;
    char* directories = nullptr;
    char* volumes = nullptr;
    int nbfile = 0, nbdirectory = 0, nbvolume = 0;

    explicit listing(const char* extension)
    {
        nbdirectory = zt_winbox_getdir(&directories);
        nbfile = zt_winbox_getfile(extension, &files);
        nbvolume = zt_winbox_getvol(&volumes);
    }
    ~listing()
    {
        zt_mem_deallocdebug(files, kFile, __LINE__);
        zt_mem_deallocdebug(directories, kFile, __LINE__);
        zt_mem_deallocdebug(volumes, kFile, __LINE__);
    }
    listing(const listing&) = delete;
    listing& operator=(const listing&) = delete;
};

// A line of the list: the name part, a space, spaces up to the kind column, then the kind.
void addline(const char* prefix, const char* name, const char* kind, int red, int green, int blue)
{
    char line[ZT_STR_SIZE];
    zt_str_copy(line, prefix);
    zt_str_append(line, name);
    zt_str_append(line, " ");
    while (zt_str_getsize(line) < kKindColumn)
        zt_str_append(line, " ");
    zt_str_append(line, kind);
    zt_winbox_addselect(0, line, static_cast<int>(zt_bitmap_pixelconvert24to16(red, green, blue)));
}

void addlines(const listing& l, const char* extension)
{
    addline(" < \\>", "", "Root", 0, 0, 0);
    addline(" <..>", "", "Parent", 0, 0, 0);
    char type[ZT_STR_SIZE] = " [";
    zt_str_append(type, extension);
    zt_str_append(type, "]");
    addline(type, "", "Type", 0, 128, 0);
    char size[ZT_STR_SIZE];
    for (int i = 0; i < l.nbfile; i++) {
        const char* name = blockname(l.files, i);
        zt_str_inttodec(size, zt_file_getsize(name) / 1024);
        zt_str_append(size, " Ko");
        addline("", name, size, 0, 0, 128);
    }
    for (int i = 0; i < l.nbdirectory; i++)
        addline("|D> ", blockname(l.directories, i), "Directory", 128, 128, 0);
    for (int i = 0; i < l.nbvolume; i++)
        addline("|V> ", blockname(l.volumes, i), "Volume", 128, 0, 0);
}

// The type line: the filter's extensions in the List selector; closing it goes back to the
// first one.
void chooseextension(const char* filter, char* extension, int x, int y)
{
    char field[ZT_STR_SIZE];
    for (int i = 0; i < ZT_STR_SIZE && zt_vek_getfield(field, filter, i) >= 0; i++)
        zt_winbox_addselect(0, field, 0);
    if (zt_winbox_listselect(nullptr, extension, x, y, 0) == -1)
        zt_vek_getfield(extension, filter, 0);
}

// Acts on the entry chosen in a pass; true once a name was chosen or typed (or the selector
// closed), the name then in name.
bool act(int chosen, const listing& l, const char* typed, const char* filter, char* extension, char* name, int x, int y)
{
    const int directory = kFirstFile + l.nbfile, volume = directory + l.nbdirectory;
    if (chosen < 0 || (chosen >= kFirstFile && chosen < directory)) {
        zt_str_copy(name, chosen < 0 ? typed : blockname(l.files, chosen - kFirstFile));
        return true;
    }
    if (chosen == kRoot)
        zt_file_setrootdirectory();
    else if (chosen == kParent)
        zt_file_setparentdirectory();
    else if (chosen == kType)
        chooseextension(filter, extension, x, y);
    else if (chosen < volume)
        zt_file_setcurrentdirectory(blockname(l.directories, chosen - directory));
    else if (chosen < volume + l.nbvolume)
        zt_file_setcurrentvolume(blockname(l.volumes, chosen - volume));
    return false;
}

// The name names a file of the current directory: whatever directory a typed name carries is
// dropped, so that no typed path reaches another folder, and "." or ".." name nothing.
void keepfilename(char* name)
{
    char directory[ZT_STR_SIZE];
    zt_str_getfiledirectory(directory, name);
    const int skip = zt_str_getsize(directory);
    std::memmove(name, name + skip, std::strlen(name + skip) + 1);
    if (zt_str_cmp(name, ".") == 0 || zt_str_cmp(name, "..") == 0)
        name[0] = 0;
}

// A name of another extension takes the current one in its place.
void completeextension(char* name, const char* extension)
{
    if (zt_str_cmp(extension, "*") == 0 || name[0] == 0)
        return;
    char found[ZT_STR_SIZE];
    zt_str_getfileextension(found, name);
    if (zt_str_cmpcase(found, extension) == 0)
        return;
    zt_str_getfilename(found, name);
    zt_str_copy(name, found);
    zt_str_append(name, ".");
    zt_str_append(name, extension);
}
} // namespace

int zt_winbox_getfile(const char* extension, char** block)
{
    return nameblock(block, zt_file_getfirstfile, zt_file_getnextfile, zt_file_closegetfile, extension);
}

int zt_winbox_getdir(char** block)
{
    return nameblock(block, zt_file_getfirstdirectory, zt_file_getnextdirectory, zt_file_closegetdirectory, nullptr);
}

int zt_winbox_getvol(char** block)
{
    return nameblock(block, zt_file_getfirstvolume, zt_file_getnextvolume, zt_file_closegetvolume, nullptr);
}

int zt_winbox_fileselect(const char* title, const char* filter, char* name, int x, int y)
{
    int result = 0;
    if (zt_plugin_runhook(ZT_PLUGIN_WINBOX_FILESELECTCB, &result, title, filter, name, x, y))
        return result;
    if (!zt_winbox_isinstalled())
        return 0;
    name[0] = 0;
    char extension[ZT_STR_SIZE];
    zt_vek_getfield(extension, filter, 0);
    for (bool done = false; !done;) {
        const listing l(extension);
        addlines(l, extension);
        char typed[ZT_STR_SIZE] = "";
        const int chosen = zt_winbox_select(title, nullptr, typed, x, y, 1);
        done = act(chosen, l, typed, filter, extension, name, x, y);
    }
    keepfilename(name);
    completeextension(name, extension);
    return name[0] != 0 ? 1 : 0;
}

int zt_gwinbox_fileselect()
{
    auto* name = zt_vek_requiredargument<char>(2, kFile, __LINE__);
    if (name == nullptr)
        return 0;
    return zt_winbox_fileselect(zt_tvekstringargument(0).text, zt_tvekstringargument(1).text, name,
                                zt_vek_argumentint(3), zt_vek_argumentint(4));
}
