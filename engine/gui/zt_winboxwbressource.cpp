/*
 * Holds the description of a designed window: its resource list, the tables that define properties
 * and types, and the file it is saved to and loaded from. The tables drive the rest, since the
 * number of a property or a type is its row, and normalising, writing, reading and the editor's
 * dialogs go by those rows. A file is a series of statements, one to a line, and the reader seeks
 * keywords forward, so writer and reader must keep the same order. The window owns its resource
 * array, and pointers into it last until the list is next changed.
 */
#include "engine/gui/zt_winboxwbressource.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/gui/zt_winboxwbsource.hpp"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
constexpr const char kFile[] = "zt_winboxwbressource.cpp";
// 510 characters, the line feed and the closing NUL fill 512 bytes, the size of the Reader's line
// buffer.
constexpr int kLineMax = 510; // characters of a line before its line feed
// Files before this engine version carry no flag statement.
constexpr int kFlagVersion = 0x1250;
constexpr int kSizeMin = 8;
// The largest size the window property dialog accepts: larger ones in a file would make a
// client picture that the engine cannot hold.
constexpr int kSizeMax = 1024;

// Short names for the type table below. normaliseressource uses one number both for these and for
// the rows of kProperties, so the enumeration and that table must keep the same order.
constexpr int kName = zt_wbeditorproperty_name;
constexpr int kText = zt_wbeditorproperty_text;
constexpr int kBitmap = zt_wbeditorproperty_bitmap;
constexpr int kSizex = zt_wbeditorproperty_sizex;
constexpr int kSizey = zt_wbeditorproperty_sizey;
constexpr int kMin = zt_wbeditorproperty_min;
constexpr int kMax = zt_wbeditorproperty_max;
constexpr int kPtrmin = zt_wbeditorproperty_ptrmin;
constexpr int kPtrmax = zt_wbeditorproperty_ptrmax;
constexpr int kMask = zt_wbeditorproperty_mask;
constexpr int kComp = zt_wbeditorproperty_comp;
constexpr int kLong = zt_wbeditorproperty_long;
constexpr int kChar = zt_wbeditorproperty_char;
constexpr int kInertia = zt_wbeditorproperty_inertia;
constexpr int kAlpha = zt_wbeditorproperty_alpha;
constexpr int kRed = zt_wbeditorproperty_red;
constexpr int kGreen = zt_wbeditorproperty_green;
constexpr int kBlue = zt_wbeditorproperty_blue;
constexpr int kShortcut = zt_wbeditorproperty_shortcut;

struct PropertyInfo
{
    char (zt_twbeditorressource::*field)[512];
    const char* key;
    const char* label;
};

// The number of a property is its row here, and files hold the properties in this order. The
// reader moves forward only, so moving a row would make it miss statements in files already saved.
constexpr PropertyInfo kProperties[ZT_WBEDITOR_NBPROPERTY] = {
    {&zt_twbeditorressource::name, "name", "Name"},
    {&zt_twbeditorressource::text, "text", "Text"},
    {&zt_twbeditorressource::bitmap, "bitmap", "Bitmap"},
    {&zt_twbeditorressource::sizex, "sizex", "Size x"},
    {&zt_twbeditorressource::sizey, "sizey", "Size y"},
    {&zt_twbeditorressource::min, "min", "Min"},
    {&zt_twbeditorressource::max, "max", "Max"},
    {&zt_twbeditorressource::ptrmin, "ptrmin", "Ptrmin"},
    {&zt_twbeditorressource::ptrmax, "ptrmax", "Ptrmax"},
    {&zt_twbeditorressource::mask, "mask", "Mask"},
    {&zt_twbeditorressource::comp, "comp", "Comp"},
    {&zt_twbeditorressource::long_, "long", "Long"},
    {&zt_twbeditorressource::char_, "char", "Char"},
    {&zt_twbeditorressource::inertia, "inertia", "Inertia"},
    {&zt_twbeditorressource::alpha, "alpha", "Alpha"},
    {&zt_twbeditorressource::red, "red", "Red"},
    {&zt_twbeditorressource::green, "green", "Green"},
    {&zt_twbeditorressource::blue, "blue", "Blue"},
    {&zt_twbeditorressource::shortcut, "shortcut", "Shortcut"},
};

// A property a type uses: its default, or kFree for one left as typed.
struct Use
{
    int property;
    const char* value;
};
constexpr const char* kFree = nullptr;
constexpr int kMaxUses = 6;

struct TypeInfo
{
    const char* name;
    const char* operation;
    // A shorter list needs kEnd, since entries left out are zeroed and carry property 0, not -1.
    // The scrollers fill all six places and go without it.
    Use uses[kMaxUses]; // ended by kEnd when shorter
};

// Name and shortcut are used by every type (defaults "Name" and "0") and are not listed.
constexpr Use kEnd = {-1, kFree};
constexpr Use kTextDefault = {kText, "Text"};
constexpr Use kTextFree = {kText, kFree};
// Adjacent literals are joined, so ZT_WB("text") gives "zt_winbox_windowcreatetextressource".
#define ZT_WB(op) "zt_winbox_windowcreate" op "ressource"
// The number of a type is its row here. Files store that number and addcontrol in
// zt_winboxwbeditor.cpp switches on it, so new types go at the end.
const TypeInfo kTypes[ZT_WBEDITOR_NBTYPE] = {
    {"Text", ZT_WB("text"), {kTextDefault, kEnd}},
    {"Checkbox", ZT_WB("checkbox"), {kTextDefault, {kMask, "0"}, {kComp, "0"}, {kLong, "&value"}, kEnd}},
    {"Invcheckbox", ZT_WB("invcheckbox"), {kTextDefault, {kMask, "0"}, {kComp, "0"}, {kLong, "&value"}, kEnd}},
    {"Button", ZT_WB("button"), {kTextDefault, {kBitmap, "0"}, {kSizex, "0"}, {kSizey, "0"}, kEnd}},
    {"Invisiblebutton", ZT_WB("invisiblebutton"), {kTextFree, {kBitmap, "0"}, {kSizex, "16"}, {kSizey, "16"}, kEnd}},
    {"Intinput", ZT_WB("intinput"), {kTextFree, {kSizex, "5"}, {kMin, "0"}, {kMax, "65535"}, {kLong, "&value"}, kEnd}},
    {"Charinput", ZT_WB("charinput"), {kTextFree, {kSizex, "64"}, {kChar, "name"}, kEnd}},
    {"Line", ZT_WB("line"), {kTextFree, {kSizex, "64"}, kEnd}},
    {"Color",
     ZT_WB("color"),
     {kTextDefault,
      {kAlpha, "&alphavalue"},
      {kRed, "&redvalue"},
      {kGreen, "&greenvalue"},
      {kBlue, "&bluevalue"},
      kEnd}},
    {"Box", ZT_WB("box"), {kTextFree, {kSizex, "64"}, {kSizey, "64"}, kEnd}},
    {"Blackbox", ZT_WB("blackbox"), {kTextFree, {kSizex, "64"}, {kSizey, "64"}, kEnd}},
    {"Whitebox", ZT_WB("whitebox"), {kTextFree, {kSizex, "64"}, {kSizey, "64"}, kEnd}},
    {"Groupbox", ZT_WB("groupbox"), {kTextFree, {kSizex, "64"}, {kSizey, "64"}, kEnd}},
    {"Hscroller",
     ZT_WB("hscroller"),
     {{kPtrmin, "&valuemin"},
      {kPtrmax, "&valuemax"},
      {kComp, "10 (fast)"},
      {kLong, "&value"},
      {kInertia, "&inertia"},
      kTextFree}},
    {"Vscroller",
     ZT_WB("vscroller"),
     {{kPtrmin, "&valuemin"},
      {kPtrmax, "&valuemax"},
      {kComp, "10 (fast)"},
      {kLong, "&value"},
      {kInertia, "&inertia"},
      kTextFree}},
    {"Simplebutton", ZT_WB("simplebutton"), {kTextFree, {kBitmap, kFree}, {kSizex, "0"}, {kSizey, "0"}, kEnd}},
    {"Charinputpassword", ZT_WB("charpasswordinput"), {kTextFree, {kSizex, "64"}, {kChar, "name"}, kEnd}},
};
#undef ZT_WB

bool validtype(int type) { return type >= 0 && type < ZT_WBEDITOR_NBTYPE; }

// The use of the property by the type, or null when the type empties it.
const Use* finduse(const TypeInfo& type, int property)
{
    static constexpr Use kNameUse = {kName, "Name"};
    static constexpr Use kShortcutUse = {kShortcut, "0"};
    if (property == kName)
        return &kNameUse;
    if (property == kShortcut)
        return &kShortcutUse;
    for (const Use& use : type.uses) {
        if (use.property == -1)
            break;
        if (use.property == property)
            return &use;
    }
    return nullptr;
}

// Fits the texts to the type: unused ones are emptied, empty ones get their default, typed ones
// stay. A Button turned into a Line loses its bitmap and sizey but keeps a sizex of "0" instead of
// getting "64", because "0" is not empty.
void normaliseressource(zt_twbeditorressource* ressource)
{
    // A type without a row gives nothing to judge by, so its texts are kept and saved as they are.
    if (!validtype(ressource->type))
        return;
    const TypeInfo& type = kTypes[ressource->type];
    for (int p = 0; p < ZT_WBEDITOR_NBPROPERTY; p++) {
        char* value = zt_winbox_windoweditorproperty(ressource, p);
        const Use* use = finduse(type, p);
        if (use == nullptr)
            value[0] = 0;
        else if (use->value != kFree && value[0] == 0)
            zt_str_copy(value, use->value);
    }
}

// ---------------------------------------------------------------------------------------------
// Writing.

void writebanner(int handle)
{
    zt_twbeditorline line;
    char rule[128] = "/* ";
    // 3 characters, 103 signs and the closing 3 make 109, inside the 128 bytes. The memset
    // overwrites the NUL of the first string, and the strcpy sets a new one.
    std::memset(rule + 3, '=', 103);
    std::strcpy(rule + 106, " */");
    zt_winbox_windoweditorlinestart(&line);
    zt_winbox_windoweditorlineadd(&line, rule);
    zt_winbox_windoweditorlinewrite(&line, handle);
    zt_winbox_windoweditorlineadd(
        &line, "/* Winbox resource - File generated by Quindral Zt: load it in the window editor */");
    zt_winbox_windoweditorlinewrite(&line, handle);
    zt_winbox_windoweditorlineadd(&line, rule);
    zt_winbox_windoweditorlinewrite(&line, handle);
    zt_winbox_windoweditorlinewrite(&line, handle);
}

void writestatement(int handle, const char* keyword, const char* argument)
{
    zt_twbeditorline line;
    zt_winbox_windoweditorlinestart(&line);
    zt_winbox_windoweditorlineadd(&line, keyword);
    zt_winbox_windoweditorlineadd(&line, "(");
    zt_winbox_windoweditorlineadd(&line, argument);
    zt_winbox_windoweditorlineadd(&line, ")");
    zt_winbox_windoweditorlinewrite(&line, handle);
}

void writenumber(int handle, const char* keyword, int value)
{
    char number[32];
    zt_str_inttodec(number, value);
    writestatement(handle, keyword, number);
}

// The text between double quotes, each double quote doubled as the field splitter reads it. The
// text stops where the line (closing quote, bracket and line feed included) would pass 511
// characters, and at a line feed or carriage return, which would end the statement's line.
void writetext(int handle, const char* keyword, const char* text)
{
    char argument[512] = "\"";
    // The 4 stands for two brackets and two quotes. For "wbeditor_resourcename", 21 characters
    // long, 510 - 21 - 4 leaves 485 for the text.
    const int room = kLineMax - static_cast<int>(std::strlen(keyword)) - 4;
    int size = 1;
    for (int i = 0; text[i] != 0 && text[i] != '\n' && text[i] != '\r'; i++) {
        // Counting both halves together keeps a doubled quote from being cut in two at the limit,
        // which would spoil the closing quote. The text a"b is written as "a""b".
        const int width = text[i] == '"' ? 2 : 1;
        if (size - 1 + width > room)
            break;
        argument[size++] = text[i];
        if (width == 2)
            argument[size++] = '"';
    }
    argument[size++] = '"';
    argument[size] = 0;
    writestatement(handle, keyword, argument);
}

// The statements stand in the order in which readwindow seeks them. The count comes last, just
// ahead of the resources, so that the reader can size the list before it reads them.
void writewindow(int handle, const zt_twbeditorwindow* window)
{
    char version[32];
    zt_str_inttohex(version, zt_quindral_getversion());
    writestatement(handle, "wbeditor_start", version);
    writenumber(handle, "wbeditor_sizex", window->sizex);
    writenumber(handle, "wbeditor_sizey", window->sizey);
    writenumber(handle, "wbeditor_flag", window->flag);
    writetext(handle, "wbeditor_windowname", window->windowname);
    writetext(handle, "wbeditor_ptrwindowname", window->ptrwindowname);
    writetext(handle, "wbeditor_menuname", window->menuname);
    writetext(handle, "wbeditor_bitmapname", window->bitmapname);
    writenumber(handle, "wbeditor_nbresource", window->nbressource);
    zt_file_write(handle, "\n", 1);
}

void resourcekeyword(char* keyword, const char* suffix)
{
    zt_str_copy(keyword, "wbeditor_resource");
    zt_str_append(keyword, suffix);
}

// Type and position, then the properties in table order, as readressource seeks them. An empty
// property is still written, as "", because the reader gives up at a missing keyword.
void writeressource(int handle, zt_twbeditorressource* ressource)
{
    writenumber(handle, "wbeditor_resourcetype", ressource->type);
    writenumber(handle, "wbeditor_resourceposx", ressource->posx);
    writenumber(handle, "wbeditor_resourceposy", ressource->posy);
    char keyword[512];
    for (int p = 0; p < ZT_WBEDITOR_NBPROPERTY; p++) {
        resourcekeyword(keyword, kProperties[p].key);
        writetext(handle, keyword, zt_winbox_windoweditorproperty(ressource, p));
    }
    zt_file_write(handle, "\n", 1);
}

// ---------------------------------------------------------------------------------------------
// Reading: the statements come in the written order; each keyword is sought from where the last
// one was found, skipping every other line. A line longer than an engine text (its comment and
// the blanks around its fields aside) or holding a NUL byte refuses the file.

struct Reader
{
    const char* name;
    int handle;
    int size;
    int position = 0;
    int number = 0; // of the last line read
    bool refused = false;
    char line[512] = "";

    // The next line whole; false at the end of the file and, naming the line, at one too long or
    // holding a NUL byte.
    bool next()
    {
        // A non-zero result ends the reading either way; refused tells a bad line from the plain
        // end of the file, and the loader checks it afterwards.
        const int read = zt_vek_readwholeline(handle, size, line, &position);
        number++;
        refused = zt_vek_refuseline(read, number, name);
        return read == 0;
    }

    // Field 1 of the next line whose first field is the keyword, into argument; false at the
    // end of the file.
    bool seek(const char* keyword, char* argument)
    {
        char field[512];
        // Passes over the banner and other foreign lines. A missing keyword uses up the rest of
        // the file, so the seeks after it fail too.
        while (next()) {
            field[0] = 0;
            zt_vek_getfield(field, line, 0);
            if (zt_str_cmpcase(field, keyword) != 0)
                continue;
            argument[0] = 0;
            zt_vek_getfield(argument, line, 1);
            return true;
        }
        return false;
    }
    bool seeknumber(const char* keyword, int32_t* value)
    {
        char argument[512];
        if (!seek(keyword, argument))
            return false;
        *value = zt_str_dectoint(argument);
        return true;
    }
    // For sizes, which are held within 8 to 1024: 5000 is read as 1024 and 0 as 8.
    bool seeksize(const char* keyword, int32_t* value)
    {
        if (!seeknumber(keyword, value))
            return false;
        *value = std::clamp(*value, kSizeMin, kSizeMax);
        return true;
    }
};

// The fewest bytes that hold the statements of one resource: each keyword on a line of its own.
int leastressourcebytes()
{
    static const int least = [] {
        // The two position keywords are as long as "wbeditor_resourcetype", hence 3 * 22 = 66 with
        // line feeds. The 19 properties add 432, which makes 498. Brackets and arguments are left
        // out, so the figure stays a lower bound.
        int bytes = 3 * (static_cast<int>(std::strlen("wbeditor_resourcetype")) + 1);
        for (const PropertyInfo& p : kProperties)
            bytes += static_cast<int>(std::strlen("wbeditor_resource") + std::strlen(p.key)) + 1;
        return bytes;
    }();
    return least;
}

bool readwindow(Reader& r, zt_twbeditorwindow* window, int32_t* count)
{
    int32_t version = 0;
    if (!r.seeknumber("wbeditor_start", &version) || !r.seeksize("wbeditor_sizex", &window->sizex) ||
        !r.seeksize("wbeditor_sizey", &window->sizey))
        return false;
    // Stands for files older than the flag statement. They are not searched for it, because a vain
    // search would use up the file.
    window->flag = 0;
    if (version >= kFlagVersion && !r.seeknumber("wbeditor_flag", &window->flag))
        return false;
    return r.seek("wbeditor_windowname", window->windowname) &&
           r.seek("wbeditor_ptrwindowname", window->ptrwindowname) && r.seek("wbeditor_menuname", window->menuname) &&
           r.seek("wbeditor_bitmapname", window->bitmapname) && r.seeknumber("wbeditor_nbresource", count);
}

// Reads one resource in the order writeressource gives it. The type is not checked: a number
// outside the table is kept, and normalising leaves such a resource alone.
bool readressource(Reader& r, zt_twbeditorressource* ressource)
{
    if (!r.seeknumber("wbeditor_resourcetype", &ressource->type) ||
        !r.seeknumber("wbeditor_resourceposx", &ressource->posx) ||
        !r.seeknumber("wbeditor_resourceposy", &ressource->posy))
        return false;
    char keyword[512];
    for (int p = 0; p < ZT_WBEDITOR_NBPROPERTY; p++) {
        resourcekeyword(keyword, kProperties[p].key);
        if (!r.seek(keyword, zt_winbox_windoweditorproperty(ressource, p)))
            return false;
    }
    return true;
}

// Pointer and count are reset together, which leaves a valid empty list that
// zt_winbox_windoweditoraddressource can grow again.
void freeressources(zt_twbeditorwindow* window)
{
    zt_mem_deallocdebug(window->ressource, kFile, __LINE__);
    window->ressource = nullptr;
    window->nbressource = 0;
}

// A count from the file is cut to the resources that the rest of the file could hold, so that
// a damaged count cannot make the list larger than its data.
void readressources(Reader& r, zt_twbeditorwindow* window, int count)
{
    const int least = leastressourcebytes();
    // Rounded up, since the last line may lack its line feed: 497 bytes left still allow (497 +
    // 497) / 498 = 1 resource, and 1000 allow 3.
    count = std::min(count, (r.size - r.position + least - 1) / least);
    // A negative count becomes 0 before the cast, which would otherwise make it huge. The product
    // is 64-bit, so the test against INT_MAX sees the true size.
    const uint64_t bytes = static_cast<uint64_t>(std::max(count, 0)) * sizeof(zt_twbeditorressource);
    if (count <= 0 || bytes > INT_MAX)
        return;
    // Cleared memory, because the count is set before the resources are read: those that a short
    // file does not reach remain type 0 with empty texts.
    window->ressource =
        static_cast<zt_twbeditorressource*>(zt_mem_clearallocdebug(static_cast<unsigned>(bytes), kFile, __LINE__));
    window->nbressource = count;
    for (int i = 0; i < count && readressource(r, &window->ressource[i]); i++) {}
}
} // namespace

// property must lie from 0 to ZT_WBEDITOR_NBPROPERTY - 1; it is not checked. The pointer leads
// straight into the resource, so it must not be kept when the list is reallocated.
char* zt_winbox_windoweditorproperty(zt_twbeditorressource* ressource, int property)
{
    return ressource->*kProperties[property].field;
}

const char* zt_winbox_windoweditorproperty(const zt_twbeditorressource* ressource, int property)
{
    return ressource->*kProperties[property].field;
}

const char* zt_winbox_windoweditorpropertykey(int property) { return kProperties[property].key; }
const char* zt_winbox_windoweditorpropertylabel(int property) { return kProperties[property].label; }
// Null for a number outside the table, which a loaded file can hold, so callers must be ready for
// it.
const char* zt_winbox_windoweditortypename(int type) { return validtype(type) ? kTypes[type].name : nullptr; }
const char* zt_winbox_windoweditortypeoperation(int type) { return validtype(type) ? kTypes[type].operation : nullptr; }

// Goes back to an empty window of 256 by 128. The old list is freed first, so the window must have
// been cleared or filled before the first call.
void zt_winbox_windoweditornew(zt_twbeditorwindow* window)
{
    freeressources(window);
    window->sizex = 256;
    window->sizey = 128;
    window->flag = 0;
    window->windowname[0] = 0;
    window->ptrwindowname[0] = 0;
    window->menuname[0] = 0;
    window->bitmapname[0] = 0;
}

// Grows the list by one and returns the new index. The reallocation may move the array, so
// pointers into it end here, and ressource must not refer to one of its elements.
int zt_winbox_windoweditoraddressource(zt_twbeditorwindow* window, const zt_twbeditorressource& ressource)
{
    const unsigned bytes = static_cast<unsigned>(window->nbressource + 1) * sizeof(zt_twbeditorressource);
    window->ressource =
        static_cast<zt_twbeditorressource*>(zt_mem_reallocdebug(window->ressource, bytes, kFile, __LINE__));
    window->ressource[window->nbressource] = ressource;
    return window->nbressource++;
}

void zt_winbox_windoweditordeleteressource(zt_twbeditorwindow* window, int index)
{
    if (index < 0 || index >= window->nbressource)
        return;
    // Closes the gap; memmove is needed because the ranges overlap. Of 5 resources, deleting index
    // 1 moves 3 down, and deleting the last moves none.
    std::memmove(&window->ressource[index], &window->ressource[index + 1],
                 static_cast<size_t>(window->nbressource - index - 1) * sizeof(zt_twbeditorressource));
    if (--window->nbressource == 0)
        freeressources(window);
}

void zt_winbox_windoweditornormalise(zt_twbeditorwindow* window)
{
    for (int i = 0; i < window->nbressource; i++)
        normaliseressource(&window->ressource[i]);
}

// Writes the statements in reading order, then an end mark and the source text. Returns -1 when no
// file could be opened, otherwise the answer of zt_filereplace_close. It does not normalise, so
// texts go out as they stand.
int zt_winbox_windoweditorsave(zt_twbeditorwindow* window, const char* name)
{
    int handle = -1;
    zt_filereplace_open(name, &handle, false);
    if (handle == -1)
        return -1;
    writebanner(handle);
    writewindow(handle, window);
    for (int i = 0; i < window->nbressource; i++)
        writeressource(handle, &window->ressource[i]);
    writestatement(handle, "wbeditor_end", "");
    zt_file_write(handle, "\n", 1);
    zt_winbox_windoweditorwritesource(window, handle);
    return zt_filereplace_close(name, handle);
}

void zt_winbox_windoweditorload(zt_twbeditorwindow* window, const char* name)
{
    Reader r{name, -1, zt_file_getsize(name)};
    // A file with no bytes is not opened and goes the same way as one that fails to open: the
    // window loses its resources and keeps its other fields.
    if (r.size > 0)
        zt_file_open(name, &r.handle, 1);
    if (r.handle == -1) {
        freeressources(window);
        return;
    }
    // Read into a copy, which takes the window's place unless a line refuses the file.
    zt_twbeditorwindow read = *window;
    // The copy still points at the window's list; without this, releasing a refused copy would
    // free resources that the window goes on using.
    read.nbressource = 0;
    read.ressource = nullptr;
    int32_t count = 0;
    if (readwindow(r, &read, &count))
        readressources(r, &read, count);
    zt_file_close(r.handle);
    // A refused file leaves the window unchanged. One that merely ends early is accepted with what
    // was read.
    if (r.refused) {
        freeressources(&read);
        return;
    }
    freeressources(window);
    *window = read;
}

void zt_winbox_windoweditorlinestart(zt_twbeditorline* line)
{
    line->text[0] = 0;
    line->size = 0;
}

// Appends what fits: past 510 characters the rest of the piece is dropped without notice, which
// keeps room for the line feed and the NUL.
void zt_winbox_windoweditorlineadd(zt_twbeditorline* line, const char* piece)
{
    for (int i = 0; piece[i] != 0 && line->size < kLineMax; i++)
        line->text[line->size++] = piece[i];
    line->text[line->size] = 0;
}

void zt_winbox_windoweditorlineadddec(zt_twbeditorline* line, int value)
{
    char number[32];
    zt_str_inttodec(number, value);
    zt_winbox_windoweditorlineadd(line, number);
}

void zt_winbox_windoweditorlinewrite(zt_twbeditorline* line, int handle)
{
    // The line feed takes the place of the NUL, so a line has up to 511 bytes. Restarting the line
    // puts a NUL back and lets the caller go on adding at once.
    line->text[line->size++] = '\n';
    zt_file_write(handle, line->text, line->size);
    zt_winbox_windoweditorlinestart(line);
}
