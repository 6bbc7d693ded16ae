// The desktop's tree: its lines as the loop first shows them, the lines of an open base and
// scene, the text each line shows once scrolled and cut to the tree's width, the pointer's hit
// test, and the full-screen view mode that hides the tree.
#include "engine/core/zt_str.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/image/zt_bitmapconvert.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/shell/zt_quindraldesktopwork.hpp"
#include "tests/platform/zt_quindraldesktoptest.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace {
using DesktopTree = ZtDesktopTest;

// Walks the tree without drawing it. The visitor returns false each time so that the walk goes on
// to the last line, and each text is copied into a string of its own.
std::vector<std::string> treetexts()
{
    std::vector<std::string> lines;
    zt_quindral_walktree([&](const zt_tquindraltreeline& line) {
        lines.emplace_back(line.text);
        return false;
    });
    return lines;
}

// Matches whole lines, leading spaces included, so the indentation is checked as well.
bool has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(DesktopTree, ThirtyLinesWithTheFlagsTheLoopSets)
{
    const std::vector<std::string> expected = {
        "- Project",    "  + Basic",    "  + Field",  "  + Grapheditor", "- Base",       "  + Name",
        "  + Material", "  + Sector",   "  + Object", "  + Portal",      "  + Occluder", "  + Model",
        "  + Actor",    "  + Light",    "  + Shadow", "  + Bitmap",      "  + Eventbox", "  + Path",
        "  + Pathfind", "- World",      "  + Name",   "  + Material",    "  + Sector",   "  + Object",
        "  + Portal",   "  + Occluder", "- Scene",    "  + Name",        "  + Material", "  + Object"};
    std::vector<std::string> shown;
    int lines = -1;
    // Runs inside the quit request, while the desktop is still up; once run returns, the desktop
    // has already cleaned up after itself.
    atquit() = [&] {
        shown = treetexts();
        lines = ptr_tquindral.treelines;
    };
    run(quit());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(lines, 30);
}

TEST_F(DesktopTree, LinesOfAnOpenBaseAndScene)
{
    zt_tbase* base = zt_base_new();
    zt_str_copy(base->name, "Level");
    zt_base_insertmodel(base, "Tree");
    zt_base_insertactor(base, "Dancer", 0, 0.0f, 0.0f, 0.0f, 0, 0, 0);
    zt_base_insertlight(base, "Sun");
    zt_tscn3d* scene = zt_scn3d_new();
    zt_str_copy(scene->name, "Props");
    zt_scn3d_createsphere(scene, "Ball", 8, 0, 7, 255, 255, 255, 255, 0.0f, 0.0f, 0.0f, 16.0f);
    zt_baseed_setptrbase(base);
    zt_baseed_setptrscn3d(scene);
    // The loop does not run in this test, and SetUp closed every node, so the two roots have to be
    // opened here along with the nodes under them.
    for (int node : {ZT_QUINDRAL_TREEBASE, ZT_QUINDRAL_TREEBASENAME, ZT_QUINDRAL_TREEBASEMODEL,
                     ZT_QUINDRAL_TREEBASEACTOR, ZT_QUINDRAL_TREEBASELIGHT, ZT_QUINDRAL_TREEBASEOBJECT,
                     ZT_QUINDRAL_TREESCENE, ZT_QUINDRAL_TREESCENENAME, ZT_QUINDRAL_TREESCENEOBJECT})
        ptr_tquindral.treeopen[node] = 1;
    const std::vector<std::string> lines = treetexts();
    for (const char* line : {"    Level", "    Tree, lod=0, anim=0)", "    Dancer(Tree)", "    Sun", "    - Tree",
                             "  - Name", "    Props", "  - Object", "    Ball"})
        EXPECT_TRUE(has(lines, line)) << line;
    // The lines that stand for items carry their list and index.
    zt_tquindraltreekind kinds[2] = {};
    zt_quindral_walktree([&](const zt_tquindraltreeline& line) {
        if (std::string(line.text) == "    Dancer(Tree)")
            kinds[0] = line.kind;
        if (std::string(line.text) == "    Props")
            kinds[1] = line.kind;
        return false;
    });
    EXPECT_EQ(kinds[0], zt_tquindraltreekind::actor);
    EXPECT_EQ(kinds[1], zt_tquindraltreekind::scenename);
    // The editor lets go of both before they are freed, so it keeps no pointer to freed memory. No
    // desktop runs here to free them.
    zt_baseed_setptrbase(nullptr);
    zt_baseed_setptrscn3d(nullptr);
    zt_base_free(base);
    zt_scn3d_free(scene);
}

// The scroller's new position, as a drag of the user leaves it; the loop then copies it into the
// tree's scroll value.
void scroll(zt_twbwindow* w, const char* name, int32_t position)
{
    // Writes through the pointer of the control with this name; when no control matches, nothing
    // changes.
    for (int i = 0; i < w->nbressource; i++)
        if (zt_str_cmp(w->ressource[i].name, name) == 0)
            *w->ressource[i].ptrinertia = position;
}

// The pixels of one line of the tree's text.
std::vector<uint16_t> linepixels(int x0, int y)
{
    // Twelve rows of 256 pixels, room for 32 characters of 8 pixels. That is twice the 16
    // characters of the narrow tree, so text drawn past the cut shows up as a difference too.
    std::vector<uint16_t> pixels;
    const auto* screen = static_cast<const uint16_t*>(zt_screen_getbuffer());
    for (int row = y; row < y + 12; row++)
        for (int x = x0; x < x0 + 32 * 8; x++)
            pixels.push_back(screen[row * zt_screen_getsizex() + x]);
    return pixels;
}

TEST_F(DesktopTree, LinesScrolledAndCutToTheNarrowTree)
{
    struct shownline
    {
        int hscroll;
        int line;
        const char* text;
        bool item;
    };
    const shownline cases[] = {
        {0, 0, "- Project", false},       {2, 4, "Base", false},
        {2, 5, "- Name", false},          {0, 6, "    Longbasename", true},
        {4, 6, "Longbasename_abc", true}, {30, 4, "", false},
    };
    zt_tbase* base = zt_base_new();
    zt_str_copy(base->name, "Longbasename_abcdef");
    zt_baseed_setptrbase(base);
    ptr_tquindral.treeopen[ZT_QUINDRAL_TREEBASENAME] = 1;
    atquit() = [&] {
        zt_twbwindow* w = ptr_tquindral.treewindow;
        const int x0 = zt_winbox_windowgetrealposxressource(w, "Tree") + 8;
        const int y0 = zt_winbox_windowgetrealposyressource(w, "Tree") + 8;
        for (const shownline& c : cases) {
            // Both the scroller and the tree's own value are set, because the redraw is called
            // directly here and not by the loop that copies one into the other.
            scroll(w, "Hscroller", c.hscroll);
            ptr_tquindral.treehscroll = c.hscroll;
            zt_quindral_display(0);
            const std::vector<uint16_t> drawn = linepixels(x0, y0 + 12 * c.line);
            // Drawing the window again wipes the tree's text, so the expected text printed next
            // stands alone on the same background. For the empty case the bare window itself is
            // the expected picture.
            zt_winbox_windowdisplay(w);
            // Lines that stand for items are drawn in their own colour, nodes in 0.
            const int colour = c.item ? static_cast<int>(zt_bitmap_pixelconvert24to16(0, 64, 128)) : 0;
            zt_winbox_printfont(c.text, x0, y0 + 12 * c.line, 1, colour);
            EXPECT_TRUE(drawn == linepixels(x0, y0 + 12 * c.line)) << c.hscroll << " " << c.line;
        }
    };
    run(quit());
    EXPECT_EQ(zt_baseed_getptrbase(), nullptr) << "the desktop's end frees the base";
}

TEST_F(DesktopTree, HitTestCoversTheShownCharactersAndLines)
{
    atquit() = [] {
        zt_twbwindow* w = ptr_tquindral.treewindow;
        const int x0 = zt_winbox_windowgetrealposxressource(w, "Tree") + 8;
        const int y0 = zt_winbox_windowgetrealposyressource(w, "Tree") + 8;
        // How many whole lines of 12 pixels fit after a margin of 12: a height of 100 gives 88 /
        // 12, which is 7.
        const int visible = (zt_winbox_windowgetsizeyressource(w, "Tree") - 12) / 12;
        EXPECT_EQ(zt_quindral_treehittest(x0, y0), 0);
        EXPECT_EQ(zt_quindral_treehittest(x0 + 127, y0 + 12 * 3 + 11), 3);
        EXPECT_EQ(zt_quindral_treehittest(x0 + 128, y0), -1) << "right of the 16th character";
        EXPECT_EQ(zt_quindral_treehittest(x0 - 1, y0), -1);
        EXPECT_EQ(zt_quindral_treehittest(x0, y0 - 1), -1);
        EXPECT_EQ(zt_quindral_treehittest(x0, y0 + 12 * visible), -1);
        ptr_tquindral.treevscroll = 5;
        EXPECT_EQ(zt_quindral_treehittest(x0, y0 + 12 * visible - 1), 5 + visible - 1);
        ptr_tquindral.treewide = 1;
        EXPECT_EQ(zt_quindral_treehittest(x0 + 255, y0), 5);
        ptr_tquindral.treewide = 0;
    };
    run(quit());
}

TEST_F(DesktopTree, FullScreenViewHidesTheTree)
{
    int before = -1, after = -1;
    atquit() = [&] {
        zt_field_setnamedkeyvalue(zt_sys_getfield(), "quindral_viewmode", "2");
        // A marker no drawn tree would leave: it survives if the full-screen view leaves the tree
        // out, and the redraw in view mode 1 replaces it with 30.
        ptr_tquindral.treelines = 7;
        before = zt_quindral_display(0);
        after = ptr_tquindral.treelines;
        zt_field_setnamedkeyvalue(zt_sys_getfield(), "quindral_viewmode", "1");
        zt_quindral_display(0);
    };
    run(quit());
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 7);
    EXPECT_EQ(ptr_tquindral.treelines, 30) << "in view mode 1 the tree is drawn";
}
} // namespace
