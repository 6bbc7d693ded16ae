// The desktop's tree and redraw: the lines of the project, the level base, the world and the
// scene open in the editor, walked in one fixed order for the draw and for the pointer, and the
// redraw of the menu bar, the tree and the 3D view.
#include "engine/files/zt_texteditor.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "engine/shell/zt_quindraldesktopwork.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"

#include <string>

namespace {
using kind = zt_tquindraltreekind;

constexpr int kLineHeight = 12;
constexpr int kTextMargin = 8;
constexpr int kCharWidth = 8;
// visiblechars shifts this by treewide, so 0 gives 16 characters and 1 gives 32.
constexpr int kNarrowChars = 16;
constexpr int kFullScreenView = 2;

// Turns a null name into an empty one, since a std::string must not be built from a null pointer.
std::string text(const char* s) { return s != nullptr ? s : ""; }

// Unlike text, an empty name counts as missing here too, so the line still has something to read.
std::string named(const char* s) { return s != nullptr && s[0] != 0 ? s : "No name"; }

std::string scenename(zt_tscn3d* scene) { return named(scene != nullptr ? scene->name : nullptr); }

std::string picturename(zt_tmaterial3d* material)
{
    return named(material != nullptr && material->bitmap != nullptr ? zt_bitmap_getname(material->bitmap) : nullptr);
}

// The script module's name as the editor lists it.
std::string basicname(int32_t index) { return text(zt_winbox_texteditorgetname(zt_baseed_getindexedbasic(index))); }

std::string fieldname(zt_tfield* field)
{
    return named(field != nullptr ? zt_field_getnamedkeyvalue(field, "baseed_field") : nullptr);
}

// The levels of detail that the model's skin has, as the model's line says them.
std::string lodtext(zt_tskin* skin)
{
    // The highest level is asked first and the first one found decides: scenes at levels 0 and 1
    // but none at 2 give lod=2.
    if (zt_skin_getscn3d(skin, 2) != nullptr)
        return " (lod=3, anim=";
    if (zt_skin_getscn3d(skin, 1) != nullptr)
        return " (lod=2, anim=";
    if (zt_skin_getscn3d(skin, 0) != nullptr)
        return " (lod=1, anim=";
    return ", lod=0, anim=";
}

std::string occludertype(int32_t type)
{
    if (type == ZT_WORLD3D_OCCLUDERSPHERE)
        return "sphere";
    if (type == ZT_WORLD3D_OCCLUDERBOX)
        return "antiportal";
    // A type outside these two leaves the brackets of its line empty, as in Occluder 3 ().
    return "";
}

// One walk over the lines. The section methods produce text through node, item, group and member,
// and all four end in emit, which alone numbers lines and calls the visitor. An object serves a
// single walk, because its count and its stop flag are not reset.
class treewalk
{
public:
    // Keeps a reference to the visitor, not a copy, so the visitor has to outlive the walk.
    explicit treewalk(const std::function<bool(const zt_tquindraltreeline&)>& visit) : mVisit(visit) {}

    int32_t run()
    {
        project();
        base();
        world();
        scene();
        // The count includes the line at which the visitor stopped.
        return mNumber;
    }

private:
    void emit(kind k, int32_t index, const std::string& line)
    {
        // After a stop the loops of the sections still run to their end, but their lines are
        // dropped here and no longer counted.
        if (mStopped)
            return;
        // The visitor's text points into this local string, so it is valid during the visit and
        // has to be copied to be kept.
        const std::string cut = line.substr(0, ZT_STR_MAXLENGTH);
        mStopped = mVisit(zt_tquindraltreeline{mNumber, k, index, cut.c_str()});
        mNumber++;
    }
    // A node's line; true when the node is open.
    bool node(int id, bool top, const char* name)
    {
        // The node's own line goes out before the answer, so a closed node still takes one line.
        // An open Material reads as two spaces, then - Material; a closed Base reads + Base.
        const bool open = ptr_tquindral.treeopen[id] != 0;
        emit(kind::node, id, std::string(top ? "" : "  ") + (open ? "- " : "+ ") + name);
        return open;
    }
    void item(kind k, int32_t index, const std::string& line) { emit(k, index, "    " + line); }
    // The dash looks like an open node, but the kind is other, so a click on a group line toggles
    // nothing.
    void group(const std::string& line) { emit(kind::other, 0, "    - " + line); }
    void member(const std::string& line) { emit(kind::other, 0, "      " + line); }

    void project()
    {
        // A closed top node ends its section after one line, hiding its subnodes whatever their
        // own open flags say.
        if (!node(ZT_QUINDRAL_TREEPROJECT, true, "Project"))
            return;
        // The node is tested before the loop, so its line comes ahead of its items; i is the index
        // that the click actions later receive.
        if (node(ZT_QUINDRAL_TREEBASIC, false, "Basic"))
            for (int32_t i = 0; i < zt_baseed_getnbbasic(); i++)
                item(kind::basic, i, basicname(i));
        if (node(ZT_QUINDRAL_TREEFIELD, false, "Field"))
            for (int32_t i = 0; i < zt_baseed_getnbfield(); i++)
                item(kind::field, i, fieldname(zt_baseed_getindexedfield(i)));
        if (node(ZT_QUINDRAL_TREEGRAPHEDITOR, false, "Grapheditor"))
            for (int32_t i = 0; i < zt_baseed_getnbgrapheditor(); i++)
                item(kind::grapheditor, i, text(zt_grapheditor_getname(zt_baseed_getindexedgrapheditor(i))));
    }

    // The caller picks the kind: basematerial makes the lines clickable for the base, other leaves
    // the world's materials without an action.
    void materials(zt_tworld3d* world, kind k)
    {
        for (int32_t i = 0; i < zt_world3d_getnbmaterial3d(world); i++)
            item(k, i, picturename(zt_world3d_getindexedmaterial3d(world, i)));
    }
    static zt_tscn3d* sectorscene(zt_tworld3d* world, int32_t sector)
    {
        return zt_world3d_getsectorscn3d(zt_world3d_getindexedsector(world, sector));
    }
    void sectors(zt_tworld3d* world)
    {
        for (int32_t i = 0; i < zt_world3d_getnbsector(world); i++)
            item(kind::other, i, scenename(sectorscene(world, i)));
    }
    void objectsof(zt_tscn3d* scene)
    {
        for (int32_t i = 0; i < zt_scn3d_getnbobj3d(scene); i++)
            member(text(zt_scn3d_getindexedobj3d(scene, i)->name));
    }
    void objects(zt_tworld3d* world)
    {
        for (int32_t i = 0; i < zt_world3d_getnbsector(world); i++) {
            group(scenename(sectorscene(world, i)));
            objectsof(sectorscene(world, i));
        }
    }
    // A model's objects are taken from level 0 of its skin, the other levels being left out.
    void modelobjects(zt_tbase* base)
    {
        for (int32_t i = 0; i < zt_base_getnbmodel(base); i++) {
            zt_tmodel* model = zt_base_getindexedmodel(base, i);
            group(text(model->name));
            objectsof(zt_skin_getscn3d(model->skin, 0));
        }
    }
    void portals(zt_tworld3d* world)
    {
        for (int32_t i = 0; i < zt_world3d_getnbsector(world); i++) {
            zt_tscn3d* scene = sectorscene(world, i);
            group(scenename(scene));
            // A sector without a scene keeps its group line, reading No name, but its portals are
            // not listed.
            for (int32_t p = 0; scene != nullptr && p < zt_world3d_getnbportal(world, i); p++) {
                zt_tobj3d* doorway = zt_world3d_getportalname(world, i, p);
                member(text(doorway != nullptr ? doorway->name : nullptr));
            }
        }
    }
    void occluders(zt_tworld3d* world, bool typed)
    {
        for (int32_t i = 0; i < zt_world3d_getnbsector(world); i++) {
            zt_tscn3d* scene = sectorscene(world, i);
            group(scenename(scene));
            for (int32_t k = 0; scene != nullptr && k < zt_world3d_getnboccluder(world, i); k++) {
                std::string line = "Occluder " + std::to_string(k);
                // The type is added for the base's world alone: Occluder 0 (sphere) there, plain
                // Occluder 0 for the open world.
                if (typed)
                    line += " (" + occludertype(zt_world3d_getoccludertype(world, i, k)) + ")";
                member(line);
            }
        }
    }

    void models(zt_tbase* base)
    {
        for (int32_t i = 0; i < zt_base_getnbmodel(base); i++) {
            zt_tmodel* model = zt_base_getindexedmodel(base, i);
            // A model crate with skin scenes at levels 0 and 1 and 3 animations reads crate
            // (lod=2, anim=3).
            item(kind::model, i,
                 text(model->name) + lodtext(model->skin) + std::to_string(zt_skin_getnbanim(model->skin)) + ")");
        }
    }
    void actors(zt_tbase* base)
    {
        for (int32_t i = 0; i < zt_base_getnbactor(base); i++) {
            zt_tactor* actor = zt_base_getindexedactor(base, i);
            // The actor names its model by index; when the lookup yields null, the brackets stay
            // empty.
            zt_tmodel* model = zt_base_getindexedmodel(base, actor->modelindex);
            item(kind::actor, i, text(actor->name) + "(" + text(model != nullptr ? model->name : nullptr) + ")");
        }
    }
    void shadows(zt_tbase* base)
    {
        for (int32_t i = 0; i < zt_base_getnbshadow(base); i++) {
            char first[ZT_STR_SIZE] = "";
            char second[ZT_STR_SIZE] = "";
            zt_base_getshadowname(base, i, first, second);
            item(kind::shadow, i, text(first) + ":" + text(second));
        }
    }
    // The lists of a base that hold named records, by count and name.
    template <class C, class N>
    void list(kind k, zt_tbase* base, C count, N name)
    {
        // Count and name are passed in as functions, so one loop serves the lists whose records
        // differ just in how they give their name.
        for (int32_t i = 0; i < count(base); i++)
            item(k, i, text(name(base, i)));
    }

    void base()
    {
        if (!node(ZT_QUINDRAL_TREEBASE, true, "Base"))
            return;
        zt_tbase* b = ptr_tbaseed.base;
        zt_tworld3d* w = zt_base_getworld3d(b);
        // The node comes first in the condition so that its line appears even with no base open;
        // with the null test in front, the line would vanish and the lines below would move up.
        if (node(ZT_QUINDRAL_TREEBASENAME, false, "Name") && b != nullptr)
            item(kind::basename, 0, text(zt_base_getname(b)));
        if (node(ZT_QUINDRAL_TREEBASEMATERIAL, false, "Material"))
            materials(w, kind::basematerial);
        if (node(ZT_QUINDRAL_TREEBASESECTOR, false, "Sector"))
            sectors(w);
        if (node(ZT_QUINDRAL_TREEBASEOBJECT, false, "Object")) {
            objects(w);
            modelobjects(b);
        }
        if (node(ZT_QUINDRAL_TREEBASEPORTAL, false, "Portal"))
            portals(w);
        if (node(ZT_QUINDRAL_TREEBASEOCCLUDER, false, "Occluder"))
            occluders(w, true);
        if (node(ZT_QUINDRAL_TREEBASEMODEL, false, "Model"))
            models(b);
        if (node(ZT_QUINDRAL_TREEBASEACTOR, false, "Actor"))
            actors(b);
        if (node(ZT_QUINDRAL_TREEBASELIGHT, false, "Light"))
            list(kind::light, b, zt_base_getnblight,
                 [](zt_tbase* base, int32_t i) { return zt_base_getindexedlight(base, i)->name; });
        if (node(ZT_QUINDRAL_TREEBASESHADOW, false, "Shadow"))
            shadows(b);
        if (node(ZT_QUINDRAL_TREEBASEBITMAP, false, "Bitmap"))
            list(kind::bitmap, b, zt_base_getnbbitmap,
                 [](zt_tbase* base, int32_t i) { return zt_bitmap_getname(zt_base_getindexedbitmap(base, i)); });
        if (node(ZT_QUINDRAL_TREEBASEEVENTBOX, false, "Eventbox"))
            list(kind::eventbox, b, zt_base_getnbeventbox,
                 [](zt_tbase* base, int32_t i) { return zt_eventbox_getname(zt_base_getindexedeventbox(base, i)); });
        if (node(ZT_QUINDRAL_TREEBASEPATH, false, "Path"))
            list(kind::path, b, zt_base_getnbpath,
                 [](zt_tbase* base, int32_t i) { return zt_path_getname(zt_base_getindexedpath(base, i)); });
        if (node(ZT_QUINDRAL_TREEBASEPATHFIND, false, "Pathfind"))
            list(kind::pathfind, b, zt_base_getnbpathfind,
                 [](zt_tbase* base, int32_t i) { return zt_pathfind_getname(zt_base_getindexedpathfind(base, i)); });
    }

    void world()
    {
        if (!node(ZT_QUINDRAL_TREEWORLD, true, "World"))
            return;
        // The world opened by itself in the editor, a separate pointer from the world inside the
        // base.
        zt_tworld3d* w = ptr_tbaseed.world3d;
        if (node(ZT_QUINDRAL_TREEWORLDNAME, false, "Name") && w != nullptr)
            item(kind::worldname, 0, text(zt_world3d_getname(w)));
        if (node(ZT_QUINDRAL_TREEWORLDMATERIAL, false, "Material"))
            materials(w, kind::other);
        if (node(ZT_QUINDRAL_TREEWORLDSECTOR, false, "Sector"))
            sectors(w);
        if (node(ZT_QUINDRAL_TREEWORLDOBJECT, false, "Object"))
            objects(w);
        if (node(ZT_QUINDRAL_TREEWORLDPORTAL, false, "Portal"))
            portals(w);
        if (node(ZT_QUINDRAL_TREEWORLDOCCLUDER, false, "Occluder"))
            occluders(w, false);
    }

    void scene()
    {
        if (!node(ZT_QUINDRAL_TREESCENE, true, "Scene"))
            return;
        zt_tscn3d* s = ptr_tbaseed.scn3d;
        if (node(ZT_QUINDRAL_TREESCENENAME, false, "Name") && s != nullptr)
            item(kind::scenename, 0, text(s->name));
        if (node(ZT_QUINDRAL_TREESCENEMATERIAL, false, "Material"))
            for (int32_t i = 0; i < zt_scn3d_getnbmaterial3d(s); i++)
                item(kind::other, i, picturename(zt_scn3d_getindexedmaterial3d(s, i)));
        if (node(ZT_QUINDRAL_TREESCENEOBJECT, false, "Object"))
            for (int32_t i = 0; i < zt_scn3d_getnbobj3d(s); i++)
                item(kind::other, i, text(zt_scn3d_getindexedobj3d(s, i)->name));
    }

    const std::function<bool(const zt_tquindraltreeline&)>& mVisit;
    int32_t mNumber = 0;
    bool mStopped = false;
};

// Where the tree's text lies on the screen: its first line and the number of lines it shows.
struct treeframe
{
    // x0 and y0 are screen pixels of the first character; visible counts whole lines.
    int x0, y0, visible;
};

treeframe frame()
{
    // The tree window has to exist here: zt_quindral_display and zt_quindral_managedesktop test it
    // for null before they come this way.
    zt_twbwindow* w = ptr_tquindral.treewindow;
    // One line's height is taken off before dividing, leaving room for the margins: a box 300 high
    // shows (300 - 12) / 12 = 24 lines.
    return {zt_winbox_windowgetrealposxressource(w, "Tree") + kTextMargin,
            zt_winbox_windowgetrealposyressource(w, "Tree") + kTextMargin,
            (zt_winbox_windowgetsizeyressource(w, "Tree") - kLineHeight) / kLineHeight};
}

int visiblechars() { return kNarrowChars << ptr_tquindral.treewide; }

// The part of a line that the tree shows: scrolled to the left, cut to the tree's width.
void shown(const char* line, char* out)
{
    const int length = zt_str_getsize(line);
    const int from = ptr_tquindral.treehscroll;
    out[0] = 0;
    // A scroll past the end leaves the line blank instead of reading beyond its text.
    if (length > from)
        zt_str_copy(out, line + from);
    // The cut follows the copy, so out needs room for the whole rest of the line. Scrolled by 4 in
    // the narrow tree, an indented crate (lod=2, anim=3) shows crate (lod=2, an.
    if (zt_str_getsize(out) > visiblechars())
        out[visiblechars()] = 0;
}

void drawtree()
{
    zt_winbox_windowdisplay(ptr_tquindral.treewindow);
    const treeframe f = frame();
    const int first = ptr_tquindral.treevscroll;
    const int itemcolour = static_cast<int>(zt_bitmap_pixelconvert24to16(0, 64, 128));
    // The visitor returns false throughout, so lines outside the frame are walked too; the total
    // goes to treelines, which the vertical scroller uses as its upper bound.
    ptr_tquindral.treelines = zt_quindral_walktree([&](const zt_tquindraltreeline& line) {
        if (line.number >= first && line.number < first + f.visible) {
            char out[ZT_STR_SIZE];
            shown(line.text, out);
            zt_winbox_printfont(out, f.x0, f.y0 + (line.number - first) * kLineHeight, 1,
                                line.kind == kind::node ? 0 : itemcolour);
        }
        return false;
    });
}

// The editor's view of the open base, drawn once with the pipeline and the sound up for it.
void drawview()
{
    // The 3D pipeline comes up before the sound and the base's display, and all are taken down in
    // the reverse order.
    zt_quindral_installeng3d(0);
    zt_sound_init();
    zt_baseed_installdisplay(ptr_tbaseed.base);
    zt_baseed_display(ptr_tbaseed.base);
    zt_baseed_uninstalldisplay(ptr_tbaseed.base);
    zt_sound_reset();
    zt_quindral_uninstalleng3d();
}

} // namespace

int32_t zt_quindral_walktree(const std::function<bool(const zt_tquindraltreeline&)>& visit)
{
    // A line number holds for the present open flags and list contents; opening a node or deleting
    // an item shifts the numbers after it.
    return treewalk(visit).run();
}

int32_t zt_quindral_treehittest(int x, int y)
{
    const treeframe f = frame();
    // The right and lower edges are outside. The width is that of the visible characters: 16 * 8 =
    // 128 pixels in the narrow tree.
    if (x < f.x0 || x >= f.x0 + visiblechars() * kCharWidth || y < f.y0 || y >= f.y0 + f.visible * kLineHeight)
        return -1;
    // With the scroll at 10, a point 30 pixels below y0 gives 10 + 30 / 12 = 12. The number may
    // lie past the last line; findline then answers false.
    return ptr_tquindral.treevscroll + (y - f.y0) / kLineHeight;
}

int zt_quindral_getviewmode() { return zt_field_getindexedkeyint(zt_sys_getfield(), ptr_tbaseed.viewmodekey, 0); }

// Outside the desktop there is no tree window, and no tree to draw.
int zt_quindral_display(int full)
{
    if (full != 0)
        zt_winbox_drawmenu(ptr_tquindral.menubar);
    // The tree is drawn on a partial redraw too, which is how an opened node or a scroll shows
    // without drawing the 3D view again.
    if (zt_quindral_getviewmode() != kFullScreenView && ptr_tquindral.treewindow != nullptr)
        drawtree();
    if (full != 0)
        drawview();
    return 0;
}

int zt_gquindral_display() { return zt_quindral_display(zt_vek_argumentint(0)); }
