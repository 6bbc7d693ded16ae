#include "engine/files/zt_field.hpp"

#include "engine/core/zt_array.hpp"
#include "engine/core/zt_console.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_quindralversion.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_fieldgraph.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/files/zt_vekline.hpp"

#include <cstdint>

namespace {
constexpr const char kFile[] = "zt_field.cpp";
constexpr int kKey = sizeof(zt_tfieldkey);
constexpr int kErrorColour = 0x8000;

// Versions of the chunk: below 256 nothing is read; below 2067 the keys are two packed tables
// of names and values; below 6227 the field's name may be a fixed 512-byte string field.
constexpr int kOldestVersion = 256;
constexpr int kKeyTableVersion = 2067;
constexpr int kPackedNameVersion = 6227;
// Sub-fields nested deeper than this in a file are skipped, so that a corrupt file cannot
// exhaust the stack.
constexpr int kMaxDepth = 256;

zt_tfieldkey* key_at(zt_tfield* field, int index)
{
    if (field == nullptr || index < 0 || index >= field->nbkey)
        return nullptr;
    return static_cast<zt_tfieldkey*>(field->key) + index;
}

// Copies text into a buffer of size bytes, cut at size - 1 characters; the rest of the buffer is
// zeroed so that saved buffers never carry stale bytes. A null text stores the empty text.
void copy_cut(char* buffer, const char* text, int size)
{
    int n = 0;
    for (; text != nullptr && n < size - 1 && text[n] != 0; n++)
        buffer[n] = text[n];
    zt_dsp_fill(buffer + n, 0, size - n);
}

void key_swap(zt_tfield* field, int a, int b)
{
    zt_tfieldkey held = *key_at(field, a);
    *key_at(field, a) = *key_at(field, b);
    *key_at(field, b) = held;
}

// Component k of a text into a 512-byte buffer, which reads as empty when it does not exist;
// true when it exists.
bool component(char* out, const char* text, int k) { return zt_vek_getfield(out, text, k) >= 0; }

int text_int(const zt_tfieldkey* key, int k)
{
    char item[ZT_STR_SIZE];
    if (k >= 0 && component(item, key->value, k))
        return zt_str_dectoint(item);
    return zt_str_dectoint(key->value);
}

float text_float(const zt_tfieldkey* key, int k)
{
    char item[ZT_STR_SIZE];
    if (k >= 0 && component(item, key->value, k))
        return zt_str_dectofloat(item);
    return zt_str_dectofloat(key->value);
}

// ---------------------------------------------------------------------------------------------
// Normalisation under the control word.

enum class control_kind
{
    boolean,
    number,
    list,
    id
};
enum class control_limit
{
    none,
    control,
    byte
};

struct control_word
{
    const char* word;
    control_kind kind;
    bool real;           // number: float rather than int
    int count;           // number: items of the value
    control_limit limit; // number: where the bounds come from
};

// "string" and any word that is not here leave the value as it is.
constexpr control_word kControls[] = {
    {"bool", control_kind::boolean, false, 1, control_limit::none},
    {"int1", control_kind::number, false, 1, control_limit::none},
    {"int2", control_kind::number, false, 2, control_limit::none},
    {"int3", control_kind::number, false, 3, control_limit::none},
    {"int4", control_kind::number, false, 4, control_limit::none},
    {"int1limit", control_kind::number, false, 1, control_limit::control},
    {"int2limit", control_kind::number, false, 2, control_limit::control},
    {"int3limit", control_kind::number, false, 3, control_limit::control},
    {"int4limit", control_kind::number, false, 4, control_limit::control},
    {"float1", control_kind::number, true, 1, control_limit::none},
    {"float2", control_kind::number, true, 2, control_limit::none},
    {"float3", control_kind::number, true, 3, control_limit::none},
    {"float4", control_kind::number, true, 4, control_limit::none},
    {"float1limit", control_kind::number, true, 1, control_limit::control},
    {"float2limit", control_kind::number, true, 2, control_limit::control},
    {"float3limit", control_kind::number, true, 3, control_limit::control},
    {"float4limit", control_kind::number, true, 4, control_limit::control},
    {"list", control_kind::list, false, 0, control_limit::none},
    {"color", control_kind::number, false, 4, control_limit::byte},
    {"id", control_kind::id, false, 1, control_limit::none},
};

template <class T>
T clamp(T x, T lo, T hi)
{
    if (x < lo)
        x = lo;
    if (x > hi)
        x = hi;
    return x;
}

// Item i of a number control as text: the whole value for one-item controls, else component i,
// converted, bounded and written back.
void number_item(char* out, const zt_tfieldkey* key, const control_word& word, int i)
{
    char item[ZT_STR_SIZE];
    char lo[ZT_STR_SIZE];
    char hi[ZT_STR_SIZE];
    if (word.count == 1)
        zt_str_copy(item, key->value);
    else
        component(item, key->value, i);
    component(lo, key->control, 2 * i + 1);
    component(hi, key->control, 2 * i + 2);
    if (word.real) {
        float x = zt_str_dectofloat(item);
        if (word.limit == control_limit::control)
            x = clamp(x, zt_str_dectofloat(lo), zt_str_dectofloat(hi));
        zt_str_floattodec(out, x);
        return;
    }
    int x = zt_str_dectoint(item);
    if (word.limit == control_limit::control)
        x = clamp(x, zt_str_dectoint(lo), zt_str_dectoint(hi));
    else if (word.limit == control_limit::byte)
        x = clamp(x, 0, 255);
    zt_str_inttodec(out, x);
}

void normalise_number(char* out, const zt_tfieldkey* key, const control_word& word)
{
    char item[ZT_STR_SIZE];
    for (int i = 0; i < word.count; i++) {
        number_item(item, key, word, i);
        if (i > 0)
            zt_str_append(out, ",");
        zt_str_append(out, item);
    }
}

// The value when it is one of the options (without regard to case), else the first option.
void normalise_list(char* out, const zt_tfieldkey* key)
{
    for (int k = 1; component(out, key->control, k); k++)
        if (zt_str_cmpcase(out, key->value) == 0) {
            zt_str_copy(out, key->value);
            return;
        }
    component(out, key->control, 1);
}

const control_word* find_control(const char* control)
{
    char word[ZT_STR_SIZE];
    component(word, control, 0);
    for (const control_word& entry : kControls)
        if (zt_str_cmpcase(word, entry.word) == 0)
            return &entry;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Reading the chunk.

// Bytes of the innermost open read chunk from the file's position on.
int chunck_left(int handle)
{
    int left = zt_filechunck_getcurrentend(handle) - zt_file_getpos(handle);
    return left < 0 ? 0 : left;
}

// Reads size bytes of the open chunk into buffer, never past the chunk's end; what the chunk
// does not hold reads as zeros, and the last byte is always a terminator.
void read_text(int handle, char* buffer, int size)
{
    int n = chunck_left(handle);
    zt_dsp_fill(buffer, 0, size);
    zt_filechunck_read(handle, buffer, n < size ? n : size);
    buffer[size - 1] = 0;
}

// Reads the int32 of the child tag searched from *position, then moves *position past the child.
// False when the child is missing or too short to hold the int.
bool read_intchild(int handle, int end, const char* tag, int* position, int* value)
{
    if (zt_filechunck_openread(handle, end, tag, *position) < 0)
        return false;
    bool held = chunck_left(handle) >= 4;
    if (held)
        zt_filechunck_readint(handle, value);
    *position = zt_filechunck_close(handle);
    return held;
}

void read_textchild(int handle, int end, const char* tag, int* position, char* buffer, int size)
{
    if (zt_filechunck_openread(handle, end, tag, *position) < 0)
        return;
    read_text(handle, buffer, size);
    *position = zt_filechunck_close(handle);
}

void read_name(int handle, int end, zt_tfield* field, int version)
{
    if (zt_filechunck_openread(handle, end, "NAME", 0) < 0)
        return;
    if (version < kPackedNameVersion && chunck_left(handle) == ZT_STR_SIZE)
        read_text(handle, field->name, ZT_STR_SIZE);
    else
        zt_filechunck_readpackedstring(handle, field->name);
    zt_filechunck_close(handle);
}

// Reads the count and the packed cells of an old key table into a new block of count cells;
// false when the chunk is missing or its count cannot come from the bytes it stores.
bool read_table(int handle, int end, const char* tag, int method, int cellsize, int* count, char** cells)
{
    if (zt_filechunck_openread(handle, end, tag, 0) < 0)
        return false;
    int n = -1;
    if (chunck_left(handle) >= 4)
        zt_filechunck_readint(handle, &n);
    int stored = chunck_left(handle);
    int64_t ratio = method == 0 ? 1 : ZT_CRUNCH_MAXRATIO;
    // The cells and the packed bytes they are read through are held at once.
    bool fits = n >= 0 && static_cast<int64_t>(n) * cellsize <= static_cast<int64_t>(stored) * ratio &&
                static_cast<int64_t>(n) * cellsize <= INT32_MAX &&
                zt_lowmem_canalloc(static_cast<int64_t>(n) * cellsize + stored);
    if (fits && n > 0) {
        *cells = static_cast<char*>(zt_mem_clearallocdebug(static_cast<unsigned>(n * cellsize), kFile, __LINE__));
        zt_filechunck_readdata(handle, stored, n * cellsize, *cells, method);
        *count = n;
    }
    zt_filechunck_close(handle);
    return fits;
}

// Old layout: a table of names, then a table of values for the same keys. Values beyond the
// names are ignored; names without values keep an empty value.
bool read_keytables(int handle, int end, zt_tfield* field, int method)
{
    int nbname = 0;
    char* names = nullptr;
    if (!read_table(handle, end, "KEY_", method, ZT_FIELD_NAMESIZE, &nbname, &names))
        return false;
    if (nbname > 0)
        zt_array_insertblockdebug(&field->nbkey, &field->key, kKey, 0, nbname, kFile, __LINE__);
    for (int i = 0; i < nbname; i++)
        copy_cut(key_at(field, i)->name, names + i * ZT_FIELD_NAMESIZE, ZT_FIELD_NAMESIZE);
    zt_mem_deallocdebug(names, kFile, __LINE__);
    int nbvalue = 0;
    char* values = nullptr;
    if (!read_table(handle, end, "VALU", method, ZT_FIELD_VALUESIZE, &nbvalue, &values))
        return false;
    for (int i = 0; i < nbvalue && i < nbname; i++)
        copy_cut(key_at(field, i)->value, values + i * ZT_FIELD_VALUESIZE, ZT_FIELD_VALUESIZE);
    zt_mem_deallocdebug(values, kFile, __LINE__);
    return true;
}

zt_tfield* read_field(int handle, int end, int start, int depth, int* next);

// The six children of one key, each searched from *position on; a missing child leaves the key
// at 0 there.
void read_key(int handle, int end, zt_tfieldkey* key, int* position, int depth)
{
    read_textchild(handle, end, "KEY_", position, key->name, ZT_FIELD_NAMESIZE);
    read_textchild(handle, end, "VALU", position, key->value, ZT_FIELD_VALUESIZE);
    read_textchild(handle, end, "CTRL", position, key->control, ZT_FIELD_CONTROLSIZE);
    read_intchild(handle, end, "IDEN", position, &key->id);
    int color = 0;
    read_intchild(handle, end, "COLO", position, &color);
    key->color = static_cast<uint32_t>(color);
    key->field = read_field(handle, end, *position, depth + 1, position);
}

// Current layout: the NODE child with the key count and the keys. Every key takes at least one
// chunk header, which bounds the count by the bytes of NODE. *after receives the position just
// past NODE.
bool read_node(int handle, int end, zt_tfield* field, int depth, int* after)
{
    if (zt_filechunck_openread(handle, end, "NODE", 0) < 0)
        return false;
    int n = -1;
    if (chunck_left(handle) >= 4)
        zt_filechunck_readint(handle, &n);
    bool fits = n >= 0 && n <= chunck_left(handle) / ZT_FILECHUNCK_HEADER;
    if (fits && n > 0)
        zt_array_insertblockdebug(&field->nbkey, &field->key, kKey, 0, n, kFile, __LINE__);
    int position = 4;
    for (int i = 0; fits && i < n; i++)
        read_key(handle, end, key_at(field, i), &position, depth);
    *after = zt_filechunck_close(handle);
    return fits;
}

// The graph module reads the open GRPH chunk, which is closed here; without the module its bytes
// are kept, to be written back unchanged (a chunk that cannot be kept is lost, and said so). An
// empty chunk is how a field without a graph is written: there is nothing to read nor keep.
void read_graph(int handle, int end, zt_tfield* field, int after)
{
    const bool empty = chunck_left(handle) == 0;
    const zt_tfieldgraphmodule* module = empty ? nullptr : zt_field_getgraphmodule();
    if (!empty && module == nullptr && !zt_filechunck_keep(handle, &field->keptgraph))
        zt_winbox_printcolorconsol("zt_field_loadchunck() error: [GRPH] not kept!", kErrorColour);
    zt_filechunck_close(handle);
    if (module != nullptr)
        field->grapheditor = module->loadchunck(handle, end, after);
}

// The document and the graph follow NODE, each searched from just after it; an empty chunk
// gives none.
void read_attachments(int handle, int end, zt_tfield* field, int after)
{
    if (zt_filechunck_openread(handle, end, "ETXT", after) >= 0) {
        zt_filechunck_close(handle);
        field->texteditor = zt_winbox_texteditorloadchunck(handle, end, after);
    }
    if (zt_filechunck_openread(handle, end, "GRPH", after) >= 0)
        read_graph(handle, end, field, after);
}

// The content of the open FIEL chunk, or 0 when it is not a readable field.
zt_tfield* read_content(int handle, int end, int depth)
{
    int version = 0;
    int method = 0;
    int position = 0;
    if (!read_intchild(handle, end, "VERS", &position, &version) || version < kOldestVersion)
        return nullptr;
    position = 0;
    if (!read_intchild(handle, end, "PACK", &position, &method))
        return nullptr;
    zt_tfield* field = zt_field_new();
    read_name(handle, end, field, version);
    int after = 0;
    bool read = version < kKeyTableVersion ? read_keytables(handle, end, field, method)
                                           : read_node(handle, end, field, depth, &after);
    if (!read) {
        zt_field_free(field);
        return nullptr;
    }
    if (version >= kKeyTableVersion)
        read_attachments(handle, end, field, after);
    return field;
}

// Finds the FIEL (or KINF) chunk from start and reads it; *next receives the position past it,
// and stays when there is none.
zt_tfield* read_field(int handle, int end, int start, int depth, int* next)
{
    if (zt_filechunck_openread(handle, end, "FIEL", start) < 0 &&
        zt_filechunck_openread(handle, end, "KINF", start) < 0) {
        zt_winbox_printcolorconsol("zt_field_loadchunck() error: [FIEL] not found!", kErrorColour);
        return nullptr;
    }
    zt_tfield* field = depth <= kMaxDepth ? read_content(handle, end, depth) : nullptr;
    *next = zt_filechunck_close(handle);
    return field;
}

// ---------------------------------------------------------------------------------------------
// Writing the chunk.

void write_intchild(int handle, const char* tag, int value)
{
    zt_filechunck_openwrite(handle, tag);
    zt_filechunck_writeint(handle, value);
    zt_filechunck_close(handle);
}

void write_bufferchild(int handle, const char* tag, const char* buffer, int size)
{
    zt_filechunck_openwrite(handle, tag);
    zt_filechunck_write(handle, buffer, size);
    zt_filechunck_close(handle);
}

void write_node(zt_tfield* field, int handle)
{
    zt_filechunck_openwrite(handle, "NODE");
    zt_filechunck_writeint(handle, field->nbkey);
    for (int i = 0; i < field->nbkey; i++) {
        zt_tfieldkey* key = key_at(field, i);
        write_bufferchild(handle, "KEY_", key->name, ZT_FIELD_NAMESIZE);
        write_bufferchild(handle, "VALU", key->value, ZT_FIELD_VALUESIZE);
        write_bufferchild(handle, "CTRL", key->control, ZT_FIELD_CONTROLSIZE);
        write_intchild(handle, "IDEN", key->id);
        write_intchild(handle, "COLO", static_cast<int>(key->color));
        zt_field_savechunck(key->field, handle);
    }
    zt_filechunck_close(handle);
}

// The GRPH chunk: the graph module writes a graph; the bytes of a graph kept unread go back as
// they came; no graph, or one that no module is plugged in to write, is an empty chunk, as the
// module writes none.
void write_graph(zt_tfield* field, int handle)
{
    const zt_tfieldgraphmodule* module = field->grapheditor != nullptr ? zt_field_getgraphmodule() : nullptr;
    if (module != nullptr)
        module->savechunck(field->grapheditor, handle);
    else if (field->keptgraph.bytes != nullptr)
        zt_filechunck_writekept(handle, field->keptgraph);
    else
        zt_filechunck_writeemptychunck(handle, "GRPH");
}

// The graph goes with the graph module's free (without the module it cannot be freed: the
// console has said so), and the bytes of a graph kept unread with it.
void drop_graph(zt_tfield* field)
{
    if (field->grapheditor != nullptr)
        if (const zt_tfieldgraphmodule* module = zt_field_getgraphmodule())
            module->free(field->grapheditor);
    field->grapheditor = nullptr;
    zt_filechunck_freekept(&field->keptgraph);
}

zt_tgrapheditor* copy_graph(zt_tgrapheditor* graph)
{
    const zt_tfieldgraphmodule* module = graph != nullptr ? zt_field_getgraphmodule() : nullptr;
    return module != nullptr ? module->copy(graph) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Text form.

void import_line(zt_tfield* field, const char* line)
{
    char name[ZT_STR_SIZE];
    char value[ZT_STR_SIZE];
    char control[ZT_STR_SIZE];
    if (!component(name, line, 0))
        return;
    // A missing field reads as empty; one with an unclosed quote keeps the rest of the line.
    component(value, line, 1);
    component(control, line, 2);
    zt_field_insertkey(field, name, value, control);
}

void export_line(char* line, const zt_tfieldkey* key)
{
    zt_str_copy(line, key->name);
    zt_str_append(line, "(\"");
    zt_str_append(line, key->value);
    zt_str_append(line, "\",\"");
    zt_str_append(line, key->control);
    zt_str_append(line, "\")");
}

uint32_t color_byte(int c) { return static_cast<uint32_t>(clamp(c, 0, 255)); }

void color_split(const zt_tfieldkey* key, int* c1, int* c2, int* c3, int* c4)
{
    uint32_t word = key != nullptr ? key->color : 0;
    *c1 = static_cast<int>(word >> 24);
    *c2 = static_cast<int>((word >> 16) & 255);
    *c3 = static_cast<int>((word >> 8) & 255);
    *c4 = static_cast<int>(word & 255);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Record and attachments.

zt_tfield* zt_field_new()
{
    return static_cast<zt_tfield*>(zt_mem_clearallocdebug(sizeof(zt_tfield), kFile, __LINE__));
}

void zt_field_free(zt_tfield* field)
{
    if (field == nullptr)
        return;
    zt_field_deleteall(field);
    void* wrapper = field->parentclass;
    void (*deleteclass)(void*) = field->deleteclass;
    // The header is cleared first, so that the wrapper's destructor finds itself unregistered.
    field->parentclass = nullptr;
    field->deleteclass = nullptr;
    if (wrapper != nullptr && deleteclass != nullptr)
        deleteclass(wrapper);
    zt_mem_deallocdebug(field, kFile, __LINE__);
}

void zt_field_deleteall(zt_tfield* field)
{
    if (field == nullptr)
        return;
    for (int i = 0; i < field->nbkey; i++)
        zt_field_free(key_at(field, i)->field);
    zt_array_freedebug(&field->nbkey, &field->key, kFile, __LINE__);
    zt_winbox_texteditorfree(field->texteditor);
    field->texteditor = nullptr;
    drop_graph(field);
}

zt_tfield* zt_field_copy(zt_tfield* field)
{
    if (field == nullptr)
        return nullptr;
    zt_tfield* copy = zt_field_new();
    zt_array_copydebug(&copy->nbkey, &copy->key, kKey, field->nbkey, field->key, kFile, __LINE__);
    for (int i = 0; i < copy->nbkey; i++)
        key_at(copy, i)->field = zt_field_copy(key_at(copy, i)->field);
    copy->texteditor = zt_winbox_texteditorcopy(field->texteditor);
    copy->grapheditor = copy_graph(field->grapheditor);
    copy->keptgraph = zt_filechunck_copykept(field->keptgraph);
    return copy;
}

char* zt_field_getname(zt_tfield* field) { return field != nullptr ? field->name : nullptr; }

void zt_field_setname(zt_tfield* field, const char* name)
{
    if (field != nullptr)
        copy_cut(field->name, name, ZT_STR_SIZE);
}

void* zt_field_getparentclass(zt_tfield* field) { return field != nullptr ? field->parentclass : nullptr; }

void zt_field_setparentclass(zt_tfield* field, void* parentclass, void (*deleteclass)(void*))
{
    if (field == nullptr)
        return;
    field->parentclass = parentclass;
    field->deleteclass = deleteclass;
}

zt_ttexteditor* zt_field_gettexteditor(zt_tfield* field) { return field != nullptr ? field->texteditor : nullptr; }

void zt_field_settexteditor(zt_tfield* field, zt_ttexteditor* document)
{
    if (field != nullptr)
        field->texteditor = document;
}

zt_tgrapheditor* zt_field_getgrapheditor(zt_tfield* field) { return field != nullptr ? field->grapheditor : nullptr; }

void zt_field_setgrapheditor(zt_tfield* field, zt_tgrapheditor* graph)
{
    if (field == nullptr)
        return;
    field->grapheditor = graph;
    zt_filechunck_freekept(&field->keptgraph);
}

// ---------------------------------------------------------------------------------------------
// Keys by index.

int zt_field_insertkey(zt_tfield* field, const char* name, const char* value, const char* control)
{
    if (field == nullptr)
        return -1;
    int index = field->nbkey;
    zt_field_insertindexedkey(field, index, name, value, control);
    return key_at(field, index) != nullptr ? index : -1;
}

void zt_field_insertindexedkey(zt_tfield* field, int index, const char* name, const char* value, const char* control)
{
    if (field == nullptr || index < 0 || index > field->nbkey)
        return;
    if (zt_array_insertcelldebug(&field->nbkey, &field->key, kKey, index, kFile, __LINE__) != nullptr)
        zt_field_renamekey(field, index, name, value, control);
}

void zt_field_deletekey(zt_tfield* field, int index)
{
    zt_tfieldkey* key = key_at(field, index);
    if (key == nullptr)
        return;
    zt_field_free(key->field);
    zt_array_deletecelldebug(&field->nbkey, &field->key, kKey, index, kFile, __LINE__);
}

void zt_field_renamekey(zt_tfield* field, int index, const char* name, const char* value, const char* control)
{
    zt_tfieldkey* key = key_at(field, index);
    if (key == nullptr)
        return;
    copy_cut(key->name, name, ZT_FIELD_NAMESIZE);
    copy_cut(key->value, value, ZT_FIELD_VALUESIZE);
    copy_cut(key->control, control, ZT_FIELD_CONTROLSIZE);
    zt_field_controlkey(field, index);
}

int zt_field_getnbkey(zt_tfield* field) { return field != nullptr ? field->nbkey : 0; }

char* zt_field_getindexedkeyname(zt_tfield* field, int index)
{
    zt_tfieldkey* key = key_at(field, index);
    return key != nullptr ? key->name : nullptr;
}

void zt_field_setindexedkeyname(zt_tfield* field, int index, const char* name)
{
    zt_tfieldkey* key = key_at(field, index);
    if (key != nullptr)
        copy_cut(key->name, name, ZT_FIELD_NAMESIZE);
}

char* zt_field_getindexedkeyvalue(zt_tfield* field, int index)
{
    zt_tfieldkey* key = key_at(field, index);
    return key != nullptr ? key->value : nullptr;
}

void zt_field_setindexedkeyvalue(zt_tfield* field, int index, const char* value)
{
    zt_tfieldkey* key = key_at(field, index);
    if (key == nullptr)
        return;
    copy_cut(key->value, value, ZT_FIELD_VALUESIZE);
    zt_field_controlkey(field, index);
}

char* zt_field_getindexedkeycontrol(zt_tfield* field, int index)
{
    zt_tfieldkey* key = key_at(field, index);
    return key != nullptr ? key->control : nullptr;
}

void zt_field_setindexedkeycontrol(zt_tfield* field, int index, const char* control)
{
    zt_tfieldkey* key = key_at(field, index);
    if (key == nullptr)
        return;
    copy_cut(key->control, control, ZT_FIELD_CONTROLSIZE);
    zt_field_controlkey(field, index);
}

int zt_field_getindexedkeyint(zt_tfield* field, int index, int component)
{
    zt_tfieldkey* key = key_at(field, index);
    return key != nullptr ? text_int(key, component) : 0;
}

float zt_field_getindexedkeyfloat(zt_tfield* field, int index, int component)
{
    zt_tfieldkey* key = key_at(field, index);
    return key != nullptr ? text_float(key, component) : 0.0f;
}

int zt_field_getindexedkeyid(zt_tfield* field, int index)
{
    zt_tfieldkey* key = key_at(field, index);
    return key != nullptr ? key->id : 0;
}

void zt_field_setindexedkeyid(zt_tfield* field, int index, int id)
{
    zt_tfieldkey* key = key_at(field, index);
    if (key != nullptr)
        key->id = id;
}

void zt_field_getindexedkeycolor(zt_tfield* field, int index, int* c1, int* c2, int* c3, int* c4)
{
    color_split(key_at(field, index), c1, c2, c3, c4);
}

void zt_field_setindexedkeycolor(zt_tfield* field, int index, int c1, int c2, int c3, int c4)
{
    zt_tfieldkey* key = key_at(field, index);
    if (key != nullptr)
        key->color = color_byte(c1) << 24 | color_byte(c2) << 16 | color_byte(c3) << 8 | color_byte(c4);
}

zt_tfield* zt_field_getindexedkeyfield(zt_tfield* field, int index)
{
    zt_tfieldkey* key = key_at(field, index);
    return key != nullptr ? key->field : nullptr;
}

void zt_field_setindexedkeyfield(zt_tfield* field, int index, zt_tfield* sub)
{
    zt_tfieldkey* key = key_at(field, index);
    if (key != nullptr)
        key->field = sub;
}

void zt_field_moveindexedkeyup(zt_tfield* field, int index)
{
    if (key_at(field, index) != nullptr && index >= 1)
        key_swap(field, index, index - 1);
}

void zt_field_moveindexedkeydown(zt_tfield* field, int index)
{
    if (key_at(field, index + 1) != nullptr && index >= 0)
        key_swap(field, index, index + 1);
}

void zt_field_moveindexedkeytopos(zt_tfield* field, int index, int pos)
{
    if (key_at(field, index) == nullptr || index == pos)
        return;
    pos = clamp(pos, 0, field->nbkey - 1);
    for (int i = index; i < pos; i++)
        key_swap(field, i, i + 1);
    for (int i = index; i > pos; i--)
        key_swap(field, i, i - 1);
}

void zt_field_controlkey(zt_tfield* field, int index)
{
    zt_tfieldkey* key = key_at(field, index);
    if (key == nullptr || key->control[0] == 0)
        return;
    const control_word* word = find_control(key->control);
    if (word == nullptr)
        return;
    char result[ZT_STR_SIZE] = {0};
    switch (word->kind) {
    case control_kind::boolean: zt_str_copy(result, zt_str_cmp(key->value, "1") == 0 ? "1" : "0"); break;
    case control_kind::number: normalise_number(result, key, *word); break;
    case control_kind::list: normalise_list(result, key); break;
    case control_kind::id: zt_str_inttohex(result, zt_str_dectoint(key->value)); break;
    }
    copy_cut(key->value, result, ZT_FIELD_VALUESIZE);
}

// ---------------------------------------------------------------------------------------------
// Keys by name.

int zt_field_getkeyindex(zt_tfield* field, const char* name)
{
    if (field == nullptr || name == nullptr)
        return -1;
    for (int i = 0; i < field->nbkey; i++)
        if (zt_str_cmpcase(key_at(field, i)->name, name) == 0)
            return i;
    return -1;
}

char* zt_field_getnamedkeyvalue(zt_tfield* field, const char* name)
{
    return zt_field_getindexedkeyvalue(field, zt_field_getkeyindex(field, name));
}

void zt_field_setnamedkeyvalue(zt_tfield* field, const char* name, const char* value)
{
    zt_field_setindexedkeyvalue(field, zt_field_getkeyindex(field, name), value);
}

int zt_field_getnamedkeyint(zt_tfield* field, const char* name, int component)
{
    return zt_field_getindexedkeyint(field, zt_field_getkeyindex(field, name), component);
}

float zt_field_getnamedkeyfloat(zt_tfield* field, const char* name, int component)
{
    return zt_field_getindexedkeyfloat(field, zt_field_getkeyindex(field, name), component);
}

void zt_field_getnamedkeycolor(zt_tfield* field, const char* name, int* c1, int* c2, int* c3, int* c4)
{
    zt_field_getindexedkeycolor(field, zt_field_getkeyindex(field, name), c1, c2, c3, c4);
}

void zt_field_setnamedkeycolor(zt_tfield* field, const char* name, int c1, int c2, int c3, int c4)
{
    zt_field_setindexedkeycolor(field, zt_field_getkeyindex(field, name), c1, c2, c3, c4);
}

zt_tfield* zt_field_getnamedkeyfield(zt_tfield* field, const char* name)
{
    return zt_field_getindexedkeyfield(field, zt_field_getkeyindex(field, name));
}

void zt_field_setnamedkeyfield(zt_tfield* field, const char* name, zt_tfield* sub)
{
    zt_field_setindexedkeyfield(field, zt_field_getkeyindex(field, name), sub);
}

void zt_field_movenamedkeytopos(zt_tfield* field, const char* name, int pos)
{
    zt_field_moveindexedkeytopos(field, zt_field_getkeyindex(field, name), pos);
}

// ---------------------------------------------------------------------------------------------
// Storage.

zt_tfield* zt_field_loadchunck(int handle, int end, int start)
{
    int next = start;
    return read_field(handle, end, start, 0, &next);
}

int zt_field_savechunck(zt_tfield* field, int handle)
{
    zt_filechunck_openwrite(handle, "FIEL");
    if (field != nullptr) {
        write_intchild(handle, "VERS", zt_quindral_getversion());
        write_intchild(handle, "PACK", zt_sys_getpack());
        zt_filechunck_writepackedstringchunck(handle, "NAME", field->name);
        write_node(field, handle);
        zt_winbox_texteditorsavechunck(field->texteditor, handle);
        write_graph(field, handle);
    }
    return zt_filechunck_close(handle);
}

zt_tfield* zt_field_load(const char* filename)
{
    return zt_filechunck_loadfile(filename, zt_field_loadchunck);
}

int zt_field_save(zt_tfield* field, const char* filename)
{
    if (field == nullptr)
        return -1;
    int handle = -1;
    zt_filereplace_open(filename, &handle, false);
    if (handle < 0)
        return -1;
    zt_field_savechunck(field, handle);
    return zt_filereplace_close(filename, handle);
}

// ---------------------------------------------------------------------------------------------
// Text form.

void zt_field_importfromtexteditor(zt_tfield* field, zt_ttexteditor* document)
{
    if (field == nullptr || document == nullptr)
        return;
    // The field's own document is the source of the keys: it stays attached instead of being
    // freed with the rest before its lines are read.
    bool own = field->texteditor == document;
    if (own)
        field->texteditor = nullptr;
    zt_field_deleteall(field);
    for (int i = 0; i < zt_winbox_texteditorgetnbline(document); i++) {
        char* line = nullptr;
        zt_winbox_texteditorgetline(document, &line, nullptr, nullptr, i);
        import_line(field, line);
    }
    if (own)
        field->texteditor = document;
}

zt_ttexteditor* zt_field_exporttotexteditor(zt_tfield* field)
{
    if (field == nullptr)
        return nullptr;
    zt_ttexteditor* document = zt_winbox_texteditornew();
    char line[ZT_STR_SIZE];
    for (int i = 0; i < field->nbkey; i++) {
        export_line(line, key_at(field, i));
        zt_winbox_texteditorinsertline(document, line, -1, -1, -1);
    }
    return document;
}

// ---------------------------------------------------------------------------------------------
// Wrapper.

zt_field::zt_field(zt_tfield* field) : handle(field) { zt_field_setparentclass(field, this, deleteclass); }

zt_field::~zt_field()
{
    // A wrapper deleted by its owner unregisters itself, so that freeing the record later does
    // not delete it a second time.
    if (handle != nullptr && handle->parentclass == this)
        zt_field_setparentclass(handle, nullptr, nullptr);
}

void zt_field::deleteclass(void* wrapper) { delete static_cast<zt_field*>(wrapper); }
