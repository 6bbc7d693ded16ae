// The window designer's description of one window (its size, flags, the names that generated
// code gives it, and its resources, the designer's controls) and the resource file ("rsc") that
// keeps it: a statement section the designer reads back, followed by generated C and Vek source.
// Every property of a resource but its type and position is a text, pasted into generated source
// as typed ("64", "&value"); the designer reads numbers from them where it needs one. Each type
// uses a fixed set of properties: the normalisation gives empty used ones their defaults and
// empties the others, leaving the free ones as typed.
#pragma once
#include <cstdint>

constexpr int ZT_WBEDITOR_NBTYPE = 17;
constexpr int ZT_WBEDITOR_NBPROPERTY = 19;

struct zt_twbeditorressource
{
    int32_t type;       // 0 to 16, the designer's type list
    int32_t posx, posy; // layout units from the client origin
    char name[512];
    char text[512];
    char bitmap[512];
    char sizex[512];
    char sizey[512];
    char min[512];
    char max[512];
    char ptrmin[512];
    char ptrmax[512];
    char mask[512];
    char comp[512];
    char long_[512];
    char char_[512];
    char inertia[512];
    char alpha[512];
    char red[512];
    char green[512];
    char blue[512];
    char shortcut[512];
};

struct zt_twbeditorwindow
{
    int32_t sizex, sizey; // client size in layout units
    int32_t flag;         // the toolkit's window flags
    char windowname[512];
    char ptrwindowname[512];
    char menuname[512];
    char bitmapname[512];
    int32_t nbressource;
    zt_twbeditorressource* ressource; // owned, in creation order
};

// The text properties in file order.
enum zt_wbeditorproperty
{
    zt_wbeditorproperty_name,
    zt_wbeditorproperty_text,
    zt_wbeditorproperty_bitmap,
    zt_wbeditorproperty_sizex,
    zt_wbeditorproperty_sizey,
    zt_wbeditorproperty_min,
    zt_wbeditorproperty_max,
    zt_wbeditorproperty_ptrmin,
    zt_wbeditorproperty_ptrmax,
    zt_wbeditorproperty_mask,
    zt_wbeditorproperty_comp,
    zt_wbeditorproperty_long,
    zt_wbeditorproperty_char,
    zt_wbeditorproperty_inertia,
    zt_wbeditorproperty_alpha,
    zt_wbeditorproperty_red,
    zt_wbeditorproperty_green,
    zt_wbeditorproperty_blue,
    zt_wbeditorproperty_shortcut,
};

// The text properties: index -> field, keyword suffix
// ("name" for wbeditor_resourcename) and the designer's label ("Name").
char* zt_winbox_windoweditorproperty(zt_twbeditorressource* ressource, int property);
const char* zt_winbox_windoweditorproperty(const zt_twbeditorressource* ressource, int property);
const char* zt_winbox_windoweditorpropertykey(int property);
const char* zt_winbox_windoweditorpropertylabel(int property);
// The type list's text ("Text", "Checkbox" ...) and the toolkit operation that generated code
// calls for it; null outside 0 to 16.
const char* zt_winbox_windoweditortypename(int type);
const char* zt_winbox_windoweditortypeoperation(int type);

// The description as after "New": 256 x 128, flag 0, empty names, no resources (the list freed).
void zt_winbox_windoweditornew(zt_twbeditorwindow* window);
// Appends a copy of the record and answers its index.
int zt_winbox_windoweditoraddressource(zt_twbeditorwindow* window, const zt_twbeditorressource& ressource);
void zt_winbox_windoweditordeleteressource(zt_twbeditorwindow* window, int index);

void zt_winbox_windoweditornormalise(zt_twbeditorwindow* window);
// Writes the statement section and the generated source in place of the file: 0 when written,
// -1 when not (the old file stays).
int zt_winbox_windoweditorsave(zt_twbeditorwindow* window, const char* name);
// Replaces the resource list and the window fields from the file's statements; what the file
// does not reach keeps its value (window fields) or stays zero-filled (resources). A file with a
// line longer than 511 characters (comments and the blanks around fields left out) or holding a
// NUL byte is refused: the console names the line, and the window stays as it was. Lines end with
// LF, CR LF or CR.
void zt_winbox_windoweditorload(zt_twbeditorwindow* window, const char* name);

// One line of the file, built in an engine text: what would not fit is cut, so that the line
// with its line feed holds at most 511 characters.
struct zt_twbeditorline
{
    char text[512];
    int size;
};
void zt_winbox_windoweditorlinestart(zt_twbeditorline* line);
void zt_winbox_windoweditorlineadd(zt_twbeditorline* line, const char* piece);
void zt_winbox_windoweditorlineadddec(zt_twbeditorline* line, int value);
// Ends the line with its line feed and writes it.
void zt_winbox_windoweditorlinewrite(zt_twbeditorline* line, int handle);
