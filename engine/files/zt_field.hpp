// Configuration fields: an ordered list of named keys, each holding its value as text, a control
// text that says what kind of value the key holds, an id, a colour word and an optional nested
// field. Every write of a value or a control through this module normalises the value under its
// control ("int1limit(0,5)" keeps the value between 0 and 5). A field may also carry one text
// document and one graph. Fields are stored as "FIEL" chunks and as text, one key per line in
// the form name("value","control"). The system field of the engine options is one of them.
#pragma once
#include <cstdint>

#include "engine/files/zt_filechunck.hpp"

struct zt_ttexteditor;
struct zt_tgrapheditor;
struct zt_tfield;

constexpr int ZT_FIELD_NAMESIZE = 64;
constexpr int ZT_FIELD_VALUESIZE = 128;
constexpr int ZT_FIELD_CONTROLSIZE = 64;

// One key. The texts are NUL-terminated; the bytes after the terminator carry no meaning.
struct zt_tfieldkey
{
    char name[ZT_FIELD_NAMESIZE];
    char value[ZT_FIELD_VALUESIZE];
    char control[ZT_FIELD_CONTROLSIZE]; // empty: no control
    int32_t id;
    uint32_t color;   // components 1 to 4 from the most significant byte down
    zt_tfield* field; // nested field owned by the key, or 0
};

struct zt_tfield
{
    void* parentclass;          // the zt_field wrapper, or 0
    void (*deleteclass)(void*); // frees the wrapper; called when the record is freed
    char name[512];
    int32_t nbkey;
    void* key;                    // growable array of nbkey zt_tfieldkey cells
    zt_ttexteditor* texteditor;   // attached document, owned, or 0
    zt_tgrapheditor* grapheditor; // attached graph, owned, or 0
    // The GRPH chunk of a graph read while no graph module was plugged in, written back as it
    // came; none when grapheditor holds the graph.
    zt_tfilechunckkept keptgraph;
};

// Record and attachments.
zt_tfield* zt_field_new();
void zt_field_free(zt_tfield* field);
// Removes every key, the document and the graph; the name and the wrapper stay.
void zt_field_deleteall(zt_tfield* field);
// A deep copy without name and wrapper.
zt_tfield* zt_field_copy(zt_tfield* field);
char* zt_field_getname(zt_tfield* field);
void zt_field_setname(zt_tfield* field, const char* name);
void* zt_field_getparentclass(zt_tfield* field);
void zt_field_setparentclass(zt_tfield* field, void* parentclass, void (*deleteclass)(void*));
// The setters store the pointer only: the previous object is neither freed nor copied, and the
// field owns what is stored. A graph set replaces the bytes of a graph kept unread.
zt_ttexteditor* zt_field_gettexteditor(zt_tfield* field);
void zt_field_settexteditor(zt_tfield* field, zt_ttexteditor* document);
zt_tgrapheditor* zt_field_getgrapheditor(zt_tfield* field);
void zt_field_setgrapheditor(zt_tfield* field, zt_tgrapheditor* graph);

// Keys by index: a null field or an index outside 0 .. key count - 1 does nothing and reads 0.
// Texts are cut at 63 (name), 127 (value) and 63 (control) characters.
int zt_field_insertkey(zt_tfield* field, const char* name, const char* value, const char* control);
void zt_field_insertindexedkey(zt_tfield* field, int index, const char* name, const char* value, const char* control);
void zt_field_deletekey(zt_tfield* field, int index);
void zt_field_renamekey(zt_tfield* field, int index, const char* name, const char* value, const char* control);
int zt_field_getnbkey(zt_tfield* field);
char* zt_field_getindexedkeyname(zt_tfield* field, int index);
void zt_field_setindexedkeyname(zt_tfield* field, int index, const char* name);
char* zt_field_getindexedkeyvalue(zt_tfield* field, int index);
void zt_field_setindexedkeyvalue(zt_tfield* field, int index, const char* value);
char* zt_field_getindexedkeycontrol(zt_tfield* field, int index);
void zt_field_setindexedkeycontrol(zt_tfield* field, int index, const char* control);
// component -1 reads the whole value; another picks that comma-separated item of the value, or
// the whole value when the item does not exist.
int zt_field_getindexedkeyint(zt_tfield* field, int index, int component);
float zt_field_getindexedkeyfloat(zt_tfield* field, int index, int component);
int zt_field_getindexedkeyid(zt_tfield* field, int index);
void zt_field_setindexedkeyid(zt_tfield* field, int index, int id);
void zt_field_getindexedkeycolor(zt_tfield* field, int index, int* c1, int* c2, int* c3, int* c4);
// Each component is clamped to 0 .. 255.
void zt_field_setindexedkeycolor(zt_tfield* field, int index, int c1, int c2, int c3, int c4);
zt_tfield* zt_field_getindexedkeyfield(zt_tfield* field, int index);
void zt_field_setindexedkeyfield(zt_tfield* field, int index, zt_tfield* sub);
void zt_field_moveindexedkeyup(zt_tfield* field, int index);
void zt_field_moveindexedkeydown(zt_tfield* field, int index);
// Moves the key to pos (clamped to the keys); the keys between shift by one place.
void zt_field_moveindexedkeytopos(zt_tfield* field, int index, int pos);
// Normalises the key's value under its control text.
void zt_field_controlkey(zt_tfield* field, int index);

// Keys by name: the first key whose name matches without regard to case.
int zt_field_getkeyindex(zt_tfield* field, const char* name);
char* zt_field_getnamedkeyvalue(zt_tfield* field, const char* name);
// Stores a value under an existing key; an absent key is not created.
void zt_field_setnamedkeyvalue(zt_tfield* field, const char* name, const char* value);
// 0 (0.0) when the key is absent.
int zt_field_getnamedkeyint(zt_tfield* field, const char* name, int component);
float zt_field_getnamedkeyfloat(zt_tfield* field, const char* name, int component);
void zt_field_getnamedkeycolor(zt_tfield* field, const char* name, int* c1, int* c2, int* c3, int* c4);
void zt_field_setnamedkeycolor(zt_tfield* field, const char* name, int c1, int c2, int c3, int c4);
zt_tfield* zt_field_getnamedkeyfield(zt_tfield* field, const char* name);
void zt_field_setnamedkeyfield(zt_tfield* field, const char* name, zt_tfield* sub);
void zt_field_movenamedkeytopos(zt_tfield* field, const char* name, int pos);

// Storage. loadchunck reads the first "FIEL" (or older "KINF") chunk found from start, by the
// search convention of the chunk reader; savechunck returns the size of the written chunk.
zt_tfield* zt_field_loadchunck(int handle, int end, int start);
int zt_field_savechunck(zt_tfield* field, int handle);
// 0 for a missing or empty file.
zt_tfield* zt_field_load(const char* filename);
// 0 when the file is written, -1 when not (the old file stays).
int zt_field_save(zt_tfield* field, const char* filename);

// Text form: one key per line, name("value","control").
// Import replaces the keys (and drops the document and graph) by the keys of the lines.
void zt_field_importfromtexteditor(zt_tfield* field, zt_ttexteditor* document);
zt_ttexteditor* zt_field_exporttotexteditor(zt_tfield* field);

// Wrapper through which the game reads configuration. Created with new; it registers itself in
// the record, which deletes it when the record is freed. Deleting the wrapper leaves the record.
class zt_field
{
public:
    explicit zt_field(zt_tfield* field);
    ~zt_field();
    zt_field(const zt_field&) = delete;
    zt_field& operator=(const zt_field&) = delete;
    static void deleteclass(void* wrapper);
    int getnamedkeyint(const char* name, int component) { return zt_field_getnamedkeyint(handle, name, component); }

private:
    zt_tfield* handle;
};
