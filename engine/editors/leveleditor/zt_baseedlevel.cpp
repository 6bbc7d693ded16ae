// The text files of a level and a project: the writer of the level text (every object of the
// open base with its properties and property fields, named after the base with ".cfg"), and the
// writer and reader of "project.cfg" (the project field and the named field templates). The
// level text's reader is in zt_baseedlevelimport.cpp.
#include "engine/editors/leveleditor/zt_baseedlevelwork.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/leveleditor/zt_baseedbind.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"

namespace zt_baseedlevelwork {

// The keyword opens the line; arguments are appended to it until to() hands it over. A statement
// that gets no argument stays a bare keyword, as "endmodel" does.
statement::statement(const char* keyword) { zt_str_copy(line, keyword); }

// Decides the punctuation before an argument: "(" for the first, "," for the later ones. Every
// argument passes through here, so open also tells to() whether there is a bracket to close. For
// example dec(3).dec(4) on "size" gives "size(3", then "size(3,4", and to() adds the last ")".
void statement::separate()
{
    zt_str_append(line, open ? "," : "(");
    open = true;
}

// A null value is written as an empty pair of quotes rather than left out, because the reader
// finds arguments by position and a missing one would shift those after it.
statement& statement::text(const char* value)
{
    separate();
    zt_str_append(line, "\"");
    zt_str_append(line, value != nullptr ? value : "");
    zt_str_append(line, "\"");
    return *this;
}

statement& statement::dec(int value)
{
    separate();
    zt_str_appenddec(line, value);
    return *this;
}

// Chained calls are evaluated left to right, so the three values keep their order in the line.
statement& statement::decs(int a, int b, int c) { return dec(a).dec(b).dec(c); }

statement& statement::number(float value)
{
    separate();
    zt_str_appendfloat(line, value);
    return *this;
}

statement& statement::numbers(float a, float b, float c) { return number(a).number(b).number(c); }

// Adds the separator alone, which leaves that argument blank: empty().dec(5) appends "(,5".
statement& statement::empty()
{
    separate();
    return *this;
}

// Ends the chain. The closing bracket is added only when an argument opened one, so a keyword
// without arguments does not end in a stray ")".
void statement::to(zt_ttexteditor* document)
{
    if (open)
        zt_str_append(line, ")");
    zt_winbox_texteditorinsertline(document, line, -1, -1, -1);
}

void emptyline(zt_ttexteditor* document) { zt_winbox_texteditorinsertline(document, "", -1, -1, -1); }

} // namespace zt_baseedlevelwork

using namespace zt_baseedlevelwork;

namespace {

using doc = zt_ttexteditor*;

// A property field as a begin line with its name, one line per key and an end line.
void writefield(doc d, zt_tfield* field, const char* kind)
{
    // An object without a property field gets no field block at all, and on import the object's
    // own field is then left as it is.
    if (field == nullptr)
        return;
    // The kind is spliced into the keywords: "model" gives "beginmodelfield" and "endmodelfield".
    // fieldline in the reader builds the same words from the same kind, so a kind's spelling must
    // match in both files.
    char keyword[64] = "begin";
    zt_str_append(keyword, kind);
    zt_str_append(keyword, "field");
    statement(keyword).text(zt_field_getname(field)).to(d);
    for (int k = 0; k < zt_field_getnbkey(field); k++) {
        int c[4] = {};
        zt_field_getindexedkeycolor(field, k, &c[0], &c[1], &c[2], &c[3]);
        // The eight arguments are read back by position in setkey: name, value, control, id and
        // four colour values. With the keyword that makes nine fields, the number the reader
        // splits a line into, so a further argument here needs a larger kFields there.
        statement("field")
            .text(zt_field_getindexedkeyname(field, k))
            .text(zt_field_getindexedkeyvalue(field, k))
            .text(zt_field_getindexedkeycontrol(field, k))
            .dec(zt_field_getindexedkeyid(field, k))
            .dec(c[0])
            .dec(c[1])
            .dec(c[2])
            .dec(c[3])
            .to(d);
    }
    zt_str_copy(keyword, "end");
    zt_str_append(keyword, kind);
    zt_str_append(keyword, "field");
    statement(keyword).to(d);
}

// The name appears twice on purpose: the begin line is what the reader looks the model up by, and
// the name line is what it sets on the model it found or made. The property field is nested
// between the model's own lines and closed before endmodel, since the reader ignores endmodel
// while a property field is open.
void writemodel(doc d, zt_tmodel* model)
{
    const char* name = zt_model_getname(model);
    statement("beginmodel").text(name).to(d);
    statement("name").text(name).to(d);
    statement("dynamiclighttype").dec(zt_model_getdynamiclighttype(model)).to(d);
    // Flags are reduced to 0 or 1, whatever nonzero value the getter answers; the reader tests
    // only for nonzero.
    statement("flagmirrorcolcylinder").dec(zt_model_getflagmirrorcolcylinder(model) != 0 ? 1 : 0).to(d);
    statement("flagdynamiccollision").dec(zt_model_getflagdynamiccollision(model) != 0 ? 1 : 0).to(d);
    statement("mass").dec(zt_model_getmass(model)).to(d);
    float height = 0;
    float radius = 0;
    zt_model_getcolcylinder(model, &height, &radius);
    // Height comes first, then radius, the order in which the reader passes them back to the
    // setter.
    statement("colcylinder").number(height).number(radius).to(d);
    writefield(d, zt_model_getfield(model), "model");
    statement("endmodel").to(d);
}

void writeactor(doc d, zt_tbase* base, zt_tactor* actor)
{
    const char* name = zt_actor_getname(actor);
    statement("beginactor").text(name).to(d);
    statement("name").text(name).to(d);
    // The model is stored by name rather than by index, so the text does not depend on the order
    // of the models in the base.
    statement("modelname").text(zt_actor_getmodelname(base, actor)).to(d);
    statement("classname").text(zt_actor_getclassname(actor)).to(d);
    float p[3] = {};
    int32_t a[3] = {};
    zt_actor_getfirstpos(actor, &p[0], &p[1], &p[2]);
    zt_actor_getfirstang(actor, &a[0], &a[1], &a[2]);
    statement("firstpos").numbers(p[0], p[1], p[2]).to(d);
    statement("firstang").decs(a[0], a[1], a[2]).to(d);
    writefield(d, zt_actor_getfield(actor), "actor");
    statement("endactor").to(d);
}

// The four switches are written as 0 as well as 1, because the reader turns a light's switch off
// only when a line with 0 tells it to.
void writelight(doc d, zt_tlight* light)
{
    const char* name = zt_light_getname(light);
    statement("beginlight").text(name).to(d);
    statement("name").text(name).to(d);
    statement("enabled").dec(zt_light_isenabled(light) != 0 ? 1 : 0).to(d);
    statement("projecttoworld").dec(zt_light_isworld(light) != 0 ? 1 : 0).to(d);
    statement("projecttoactor").dec(zt_light_isactor(light) != 0 ? 1 : 0).to(d);
    statement("projectshadow").dec(zt_light_isshadow(light) != 0 ? 1 : 0).to(d);
    float p[3] = {};
    int32_t c[3] = {};
    zt_light_getfirstpos(light, &p[0], &p[1], &p[2]);
    zt_light_getcolor(light, &c[0], &c[1], &c[2]);
    statement("firstpos").numbers(p[0], p[1], p[2]).to(d);
    statement("radius").number(zt_light_getradius(light)).to(d);
    statement("color").decs(c[0], c[1], c[2]).to(d);
    writefield(d, zt_light_getfield(light), "light");
    statement("endlight").to(d);
}

// A shadow has no name of its own: the pair of sector and object identifies it. The pair stands in
// the begin line, for finding the shadow, and again in the target line, which sets it.
void writeshadow(doc d, zt_tbase* base, int32_t index)
{
    char sector[512] = "";
    char object[512] = "";
    zt_base_getshadowname(base, index, sector, object);
    statement("beginshadow").text(sector).text(object).to(d);
    statement("target").text(sector).text(object).to(d);
    statement("material").text(zt_base_getshadowmaterialname(base, index)).to(d);
    statement("render").dec(zt_base_getshadowrender(base, index)).to(d);
    float p[3] = {};
    int32_t a[3] = {};
    int32_t c[4] = {};
    zt_base_getshadowpos(base, index, &p[0], &p[1], &p[2]);
    zt_base_getshadowang(base, index, &a[0], &a[1], &a[2]);
    zt_base_getshadowcolor(base, index, &c[0], &c[1], &c[2], &c[3]);
    statement("pos").numbers(p[0], p[1], p[2]).to(d);
    statement("ang").decs(a[0], a[1], a[2]).to(d);
    // The colour has four values here, one more than a light's, so the calls are chained singly
    // instead of through decs.
    statement("color").dec(c[0]).dec(c[1]).dec(c[2]).dec(c[3]).to(d);
    statement("endshadow").to(d);
}

// Turns any nonzero flag into 1, so 4 is written as 1 and 0 stays 0.
int on(int flag) { return flag != 0 ? 1 : 0; }

void writebitmap(doc d, zt_tbase* base, int32_t index)
{
    const char* name = zt_bitmap_getname(zt_base_getindexedbitmap(base, index));
    const zt_tmaterial3d* m = zt_base_getindexedbitmapmaterial3d(base, index);
    // Without a material there are no settings to write, so the bitmap gets no block. The empty
    // line writeall put before it remains, which the reader skips.
    if (m == nullptr)
        return;
    statement("beginbitmap").text(name).to(d);
    statement("name").text(name).to(d);
    // The four animation types are separate flags, not one choice. The reader acts only on those
    // written as 1, after openbitmap has switched the animation off.
    statement("animationtypeblock").dec(on(zt_material3d_isanimationtypeblock(m))).to(d);
    statement("animationtypescroll").dec(on(zt_material3d_isanimationtypescroll(m))).to(d);
    statement("animationtypewave").dec(on(zt_material3d_isanimationtypewave(m))).to(d);
    statement("animationtypetexture").dec(on(zt_material3d_isanimationtypetexture(m))).to(d);
    statement("animationspeed").dec(zt_material3d_getanimationspeed(m)).to(d);
    int32_t x = 0;
    int32_t y = 0;
    zt_material3d_getanimationsize(m, &x, &y);
    statement("animationsize").dec(x).dec(y).to(d);
    // These four values are written as they come, not reduced to 0 or 1, and go back to their
    // setters unchanged.
    statement("mipmap").dec(zt_material3d_getmipmap(m)).to(d);
    statement("filtering").dec(zt_material3d_getfiltering(m)).to(d);
    statement("compression").dec(zt_material3d_getcompression(m)).to(d);
    statement("dynamic").dec(zt_material3d_isdynamic(m)).to(d);
    statement("endbitmap").to(d);
}

void writepath(doc d, zt_tpath* path)
{
    const char* name = zt_path_getname(path);
    statement("beginpath").text(name).to(d);
    statement("name").text(name).to(d);
    statement("animationspeed").dec(static_cast<int>(zt_path_getanimationspeed(path))).to(d);
    for (int32_t k = 0; k < zt_path_getnbkey(path); k++) {
        float p[3] = {};
        int32_t a[3] = {};
        zt_path_getkey(path, k, &p[0], &p[1], &p[2], &a[0], &a[1], &a[2]);
        // Each key carries its own index, so the reader places it by number and not by the order
        // of the lines. Key 2 is written as key(2, then three position values, then three angles),
        // which puts the position in fields 2 to 4 and the angles in fields 5 to 7.
        statement("key").dec(k).numbers(p[0], p[1], p[2]).decs(a[0], a[1], a[2]).to(d);
    }
    statement("endpath").to(d);
}

void writepathfind(doc d, zt_tpathfind* graph)
{
    const char* name = zt_pathfind_getname(graph);
    statement("beginpathfind").text(name).to(d);
    statement("name").text(name).to(d);
    // The node count is read once and serves both passes below.
    const int32_t nodes = zt_pathfind_getnbnode(graph);
    for (int32_t n = 0; n < nodes; n++) {
        float p[3] = {};
        zt_pathfind_getnodepos(graph, n, &p[0], &p[1], &p[2]);
        // The node line makes this node the current one for the reader; the id, position and
        // radius lines that follow name no node and apply to it, so they must come after it and
        // before the next node line.
        statement("node").text(zt_pathfind_getnodename(graph, n)).to(d);
        statement("nodeid").dec(zt_pathfind_getnodeid(graph, n)).to(d);
        statement("nodepos").empty().numbers(p[0], p[1], p[2]).to(d);
        statement("noderadius").number(zt_pathfind_getnoderadius(graph, n)).to(d);
    }
    // Links need a second pass over the nodes. The reader drops a link when either end is not yet
    // known, so a link from the first node to the third would be lost if it were written along
    // with the first node.
    for (int32_t n = 0; n < nodes; n++)
        for (int32_t l = 0; l < zt_pathfind_getnodenblink(graph, n); l++) {
            char radius[512] = "";
            zt_str_appendfloat(radius, zt_pathfind_getnodelinkradius(graph, n, l));
            // Both ends are written as names, the target's index being turned into its name,
            // because indices may differ in a base that already holds other nodes. The reader
            // resolves the names again with its own lookup.
            statement("nodelink")
                .text(zt_pathfind_getnodename(graph, n))
                .text(zt_pathfind_getnodename(graph, zt_pathfind_getnodelink(graph, n, l)))
                .text(radius)
                .to(d);
        }
    statement("endpathfind").to(d);
}

void writeeventbox(doc d, zt_teventbox* box)
{
    const char* name = zt_eventbox_getname(box);
    statement("begineventbox").text(name).to(d);
    statement("name").text(name).to(d);
    // The flag is put into a buffer first and so appears in quotes, enabled("1"), unlike the flags
    // of models and lights. The reader takes it as a number all the same.
    char enabled[512] = "";
    zt_str_appenddec(enabled, on(zt_eventbox_isenabled(box)));
    statement("enabled").text(enabled).to(d);
    float p[3] = {};
    float s[3] = {};
    int32_t a[3] = {};
    zt_eventbox_getfirstpos(box, &p[0], &p[1], &p[2]);
    zt_eventbox_getsize(box, &s[0], &s[1], &s[2]);
    zt_eventbox_getang(box, &a[0], &a[1], &a[2]);
    statement("firstpos").numbers(p[0], p[1], p[2]).to(d);
    statement("type").dec(zt_eventbox_gettype(box)).to(d);
    statement("radius").number(zt_eventbox_getradius(box)).to(d);
    statement("size").numbers(s[0], s[1], s[2]).to(d);
    statement("angle").decs(a[0], a[1], a[2]).to(d);
    statement("collisionid").dec(zt_eventbox_getcollisionid(box)).to(d);
    writefield(d, zt_eventbox_getfield(box), "eventbox");
    statement("endeventbox").to(d);
}

// Each object of a kind, each after an empty line.
template <typename Write>
void writeall(doc d, int32_t count, Write write)
{
    for (int32_t i = 0; i < count; i++) {
        emptyline(d);
        write(i);
    }
}

// The order of the kinds matters. Models come before actors because the reader can make a new
// actor only when the base already has a model. The order is also the one in which readline tests
// the kinds. Since each writer closes its block before the next begins, no begin line falls inside
// another object's block.
void writelevel(doc d, zt_tbase* b)
{
    writeall(d, zt_base_getnbmodel(b), [&](int32_t i) { writemodel(d, zt_base_getindexedmodel(b, i)); });
    writeall(d, zt_base_getnbactor(b), [&](int32_t i) { writeactor(d, b, zt_base_getindexedactor(b, i)); });
    writeall(d, zt_base_getnblight(b), [&](int32_t i) { writelight(d, zt_base_getindexedlight(b, i)); });
    writeall(d, zt_base_getnbshadow(b), [&](int32_t i) { writeshadow(d, b, i); });
    writeall(d, zt_base_getnbbitmap(b), [&](int32_t i) { writebitmap(d, b, i); });
    writeall(d, zt_base_getnbpath(b), [&](int32_t i) { writepath(d, zt_base_getindexedpath(b, i)); });
    writeall(d, zt_base_getnbpathfind(b), [&](int32_t i) { writepathfind(d, zt_base_getindexedpathfind(b, i)); });
    writeall(d, zt_base_getnbeventbox(b), [&](int32_t i) { writeeventbox(d, zt_base_getindexedeventbox(b, i)); });
}

// ---------------------------------------------------------------------------------------------
// "project.cfg".

constexpr const char kProjectText[] = "project.cfg";
// A field of the editor's list counts as a project template when it has this key, and the key's
// value is the template's name. Both the export and the lookup on import depend on it.
constexpr const char kTemplateKey[] = "baseed_field";

// The keyword of a line, empty when it cannot be read.
void keywordof(const char* line, char* keyword)
{
    // A negative answer means the field could not be read. Clearing the buffer then gives callers
    // an empty string to compare instead of unset memory.
    if (zt_vek_getfield(keyword, line, 0) < 0)
        zt_str_clear(keyword);
}

bool same(const char* a, const char* b) { return zt_str_cmpcase(a, b) == 0; }

// The asset keys read in groups: an empty line before the texture cache folder, the first level,
// every model and the first of a run of worlds or bitmaps.
bool groupstart(const char* keyword, const char* previous)
{
    if (same(keyword, "cachedtexturedir") || same(keyword, "level0") || same(keyword, "model"))
        return true;
    // Only the first of a run starts a group. The keywords world, world, bitmap, bitmap, world get
    // an empty line before the first, third and fifth, because the keyword before each of those
    // differs.
    return (same(keyword, "world") || same(keyword, "bitmap")) && !same(keyword, previous);
}

// Copies the lines of one document to the end of another, remembering the keyword of the line
// before so that groupstart can tell the start of a run. previous is empty at first, so a world
// line that leads the document also gets an empty line before it.
void appendlines(doc d, zt_ttexteditor* from, bool grouped)
{
    char previous[512] = "";
    for (int i = 0; i < zt_winbox_texteditorgetnbline(from); i++) {
        char* text = nullptr;
        int color = 0;
        int bitmap = 0;
        zt_winbox_texteditorgetline(from, &text, &color, &bitmap, i);
        char keyword[512];
        keywordof(text, keyword);
        if (grouped && groupstart(keyword, previous))
            emptyline(d);
        zt_winbox_texteditorinsertline(d, text, -1, -1, -1);
        // Updated for every line, grouped or not; otherwise two bitmap lines with something else
        // between them would count as one run.
        zt_str_copy(previous, keyword);
    }
}

// The field is turned into a temporary document of its own, whose lines are copied across; that
// document belongs to this function and is freed here. A missing field, or one that gives no
// document, adds no lines.
void writekeys(doc d, zt_tfield* field, bool grouped)
{
    if (field == nullptr)
        return;
    zt_ttexteditor* keys = zt_field_exporttotexteditor(field);
    if (keys == nullptr)
        return;
    appendlines(d, keys, grouped);
    zt_winbox_texteditorfree(keys);
}

void writeproject(doc d)
{
    // The asset block is written even when there is no project field. It is then just the two
    // bracketing lines.
    statement("assetfield").to(d);
    writekeys(d, ptr_tbaseed.projectfield, true);
    statement("endassetfield").to(d);
    emptyline(d);
    for (int32_t i = 0; i < ptr_tbaseed.nbfield; i++) {
        zt_tfield* field = ptr_tbaseed.fields[i];
        // Empty slots and fields without the template key are passed over, so other fields in the
        // editor's list do not reach the project text.
        if (field == nullptr || zt_field_getkeyindex(field, kTemplateKey) < 0)
            continue;
        // Built by hand because statement::text would put the name in quotes, and this heading
        // holds it bare: a template named door gives projectfield(door).
        char line[512] = "projectfield(";
        zt_str_append(line, zt_field_getnamedkeyvalue(field, kTemplateKey));
        zt_str_append(line, ")");
        zt_winbox_texteditorinsertline(d, line, -1, -1, -1);
        writekeys(d, field, false);
        statement("endprojectfield").to(d);
        emptyline(d);
    }
}

// The template whose "baseed_field" value is name; when there is none, a new template appended
// to the list (its keys come from the block being read).
zt_tfield* namedtemplate(const char* name)
{
    // The first match wins when two templates share a name. Empty slots and fields without the key
    // are skipped, the comparison being made only on a value that exists.
    for (int32_t i = 0; i < ptr_tbaseed.nbfield; i++) {
        zt_tfield* field = ptr_tbaseed.fields[i];
        const char* value = field != nullptr ? zt_field_getnamedkeyvalue(field, kTemplateKey) : nullptr;
        if (value != nullptr && same(value, name))
            return field;
    }
    // The insertion's own result is not used; the new template is taken as the last entry of the
    // list, so insertion must append.
    zt_baseed_insertfield();
    return zt_baseed_getindexedfield(zt_baseed_getnbfield() - 1);
}

// A template block's keys replace those of the template its heading names. The heading names
// the template: a block without a "baseed_field" line, or with one naming another template,
// would leave a template that a later import could not find (and that an export would drop).
void importtemplate(const char* name, zt_ttexteditor* lines)
{
    zt_tfield* target = namedtemplate(name);
    // The import comes first and the name is settled afterwards, because the imported keys may
    // lack the template key or hold another name for it.
    zt_field_importfromtexteditor(target, lines);
    if (zt_field_getkeyindex(target, kTemplateKey) < 0)
        zt_field_insertindexedkey(target, 0, kTemplateKey, name, "");
    else
        zt_field_setnamedkeyvalue(target, kTemplateKey, name);
}

// What the project text's reader holds: the lines collected and, for a template block, the name
// of its template (found or made only once the block closes, so a block left open makes none).
struct treader
{
    // Owned by the reader and freed by drop. Null means that no block is open, and lines other
    // than block keywords are then ignored.
    zt_ttexteditor* lines = nullptr;
    char name[512] = "";
    // True when an assetfield line opened the block; it keeps endprojectfield from treating those
    // lines as a template.
    bool asset = false;
};

// Frees the collected lines and marks the block as closed. Resetting the pointer is what allows
// repeated calls: finish, start and the end of the import each call it without knowing whether a
// block is open.
void drop(treader& r)
{
    if (r.lines != nullptr)
        zt_winbox_texteditorfree(r.lines);
    r.lines = nullptr;
}

// Opening a block discards one that was still open, along with its lines, so blocks do not nest.
void start(treader& r, const char* name, bool asset)
{
    drop(r);
    r.lines = zt_winbox_texteditornew();
    zt_str_copy(r.name, name);
    r.asset = asset;
}

// The lines collected go to the project field (endassetfield, whichever line started them) or to
// the template a projectfield line named (endprojectfield); a block no projectfield line opened
// has no template and is dropped.
void finish(treader& r, bool asset)
{
    if (asset && r.lines != nullptr) {
        // The project field is made only when there are lines to put into it, so a lone
        // endassetfield does not create one.
        if (ptr_tbaseed.projectfield == nullptr)
            ptr_tbaseed.projectfield = zt_field_new();
        zt_field_importfromtexteditor(ptr_tbaseed.projectfield, r.lines);
    } else if (!asset && !r.asset && r.lines != nullptr) {
        importtemplate(r.name, r.lines);
    }
    drop(r);
    r.asset = false;
}

// Sorts one line of the text: the four block keywords open or close a block, and anything else is
// collected if a block is open. The collected lines are not interpreted here; the field import
// does that once the block closes.
void readprojectline(treader& r, const char* text)
{
    char keyword[512];
    keywordof(text, keyword);
    if (same(keyword, "assetfield")) {
        start(r, "", true);
    } else if (same(keyword, "endassetfield") || same(keyword, "endprojectfield")) {
        finish(r, same(keyword, "endassetfield"));
    } else if (same(keyword, "projectfield")) {
        char name[512];
        // Dropped before the name is read: if the heading has no readable name, no new block
        // starts, and the lines that follow must not be added to the block before it.
        drop(r);
        if (zt_vek_getfield(name, text, 1) >= 0)
            start(r, name, false);
    } else if (r.lines != nullptr) {
        zt_winbox_texteditorinsertline(r.lines, text, -1, -1, -1);
    }
}

} // namespace

// Writes the open base's level text and answers what the save answered, or 0 when no base is open.
// The whole text is built in memory first, so the file is touched only by the one save call.
int zt_baseed_exportlevel()
{
    zt_tbase* base = ptr_tbaseed.base;
    if (base == nullptr)
        return 0;
    zt_ttexteditor* d = zt_winbox_texteditornew();
    writelevel(d, base);
    char name[512];
    // zt_baseed_importlevel puts the file name together in the same way; the two must stay alike
    // for a level to be read back.
    zt_str_copy(name, zt_base_getname(base));
    zt_str_append(name, ".cfg");
    const int answer = zt_winbox_texteditorsavetxt(d, name);
    zt_winbox_texteditorfree(d);
    return answer;
}

// Needs an open base although nothing of the base is written: the project field and the templates
// come from the editor's own state. Answers 0 without a base, otherwise the result of the save.
int zt_baseed_exportprojectfield()
{
    if (ptr_tbaseed.base == nullptr)
        return 0;
    zt_ttexteditor* d = zt_winbox_texteditornew();
    writeproject(d);
    const int answer = zt_winbox_texteditorsavetxt(d, kProjectText);
    zt_winbox_texteditorfree(d);
    return answer;
}

void zt_baseed_importprojectfield()
{
    // An empty project text is left alone, so the present project field and templates stay as they
    // are.
    if (ptr_tbaseed.base == nullptr || zt_file_getsize(kProjectText) == 0)
        return;
    zt_ttexteditor* d = zt_winbox_texteditorloadtxt(kProjectText);
    // One reader lives through the whole loop, because a block spans many lines.
    treader r;
    for (int i = 0; i < zt_winbox_texteditorgetnbline(d); i++) {
        char* text = nullptr;
        int color = 0;
        int bitmap = 0;
        zt_winbox_texteditorgetline(d, &text, &color, &bitmap, i);
        readprojectline(r, text);
    }
    // Discards a block that the end of the text left open; its lines reach neither the project
    // field nor a template.
    drop(r);
    zt_winbox_texteditorfree(d);
}

// The import reports no result, so this answers 0 in every case; the export variant passes on the
// result of the save.
int zt_gbaseed_importprojectfield()
{
    zt_baseed_importprojectfield();
    return 0;
}

int zt_gbaseed_exportprojectfield() { return zt_baseed_exportprojectfield(); }

int zt_gbaseed_importlevel()
{
    zt_baseed_importlevel();
    return 0;
}

int zt_gbaseed_exportlevel() { return zt_baseed_exportlevel(); }
