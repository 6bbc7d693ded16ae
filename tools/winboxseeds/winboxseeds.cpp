// Writes the seed corpus of the window toolkit's fuzz target into the folder given
// (fuzz/corpus/zt_winbox_window_fuzz): a window of 200 x 120 layout units at 20, 20 with its
// menu bar, a list of ten lines and a tree of six nodes, driven by hand-made streams that click
// every control, type into the inputs, drag the window, a scroller's track and the pointer with
// the right button, open the menus, and choose in the selectors.
// Run once; its output is checked in.
#include "fuzz/common/zt_fuzzinput.hpp"
#include "tools/common/toolargs.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace {
using bytes = std::vector<uint8_t>;

const ttool kTool = {"winboxseeds",
                     "usage: winboxseeds <corpus folder>",
                     "Writes the seed corpus of the window toolkit's fuzz target into the folder\n"
                     "(fuzz/corpus/zt_winbox_window_fuzz): a window driven by hand-made pointer, button and key\n"
                     "streams.",
                     "",
                     1,
                     1};

// The client's top-left corner on the screen (the window at 20, 20 with its 6 x 25 frame).
constexpr int kOx = 26, kOy = 45;
// A step of the window's event loop that blocks until a press is answered.
constexpr uint8_t kStep = 0;
constexpr uint8_t kDynamicStep = 2;

struct stream
{
    bytes b;
    void reading(int flags, int x, int y, int key = 0) { zt_fuzzinput_encode(b, flags, x, y, key); }
    // A blocking step answering a left press at a client point given in layout units.
    void click(int ux, int uy, int dx = 4, int dy = 4)
    {
        const int x = kOx + 2 * ux + dx, y = kOy + 2 * uy + dy;
        b.push_back(kStep);
        reading(0, x, y);
        reading(ZT_FUZZINPUT_LEFT, x, y);
    }
    void type(const std::string& text)
    {
        reading(0, 0, 0);
        for (char c : text)
            reading(ZT_FUZZINPUT_RELATIVE, 0, 0, static_cast<unsigned char>(c));
        reading(ZT_FUZZINPUT_RELATIVE, 0, 0, 13);
    }
    // Holds the button at x, y, moves by dx, dy in steps of a quarter, then lets go.
    void drag(int button, int x, int y, int dx, int dy)
    {
        b.push_back(kStep);
        reading(0, x, y);
        reading(button, x, y);
        for (int i = 0; i < 4; i++)
            reading(button | ZT_FUZZINPUT_RELATIVE, dx / 4, dy / 4);
        reading(ZT_FUZZINPUT_RELATIVE, 0, 0);
    }
    // Ends a selector's phase; the window's phase ends on a step whose first reading ends it.
    void endphase() { b.push_back(ZT_FUZZINPUT_PHASEEND); }
    void endwindowphase()
    {
        b.push_back(kStep);
        endphase();
    }
};

// The shape of the run: bytes 0-19 as the target reads them.
bytes config(bool selector)
{
    bytes c(20, 0);
    c[0] = 3;           // checkbox mask bit 3
    c[1] = 5;           // inverted checkbox value
    c[3] = 100;         // integer range 0..5000
    c[4] = 80;          // integer field of 11 characters, client 200 units wide
    c[6] = 100;         // scroller range 0..100
    c[7] = 60;          // page step 60, client 120 units high
    c[8] = c[9] = 20;   // text buffers of 22 bytes
    c[10] = 5;          // six menu titles
    c[11] = 4;          // with 4, 5, 0, 1... entries
    c[12] = 154;        // ten lines in the list
    c[13] = c[14] = 84; // the window at 20, 20; the list window at 84, 84
    c[15] = selector ? 1 : 0;
    c[16] = 150; // six tree nodes
    c[17] = 0x11;
    c[18] = 40;
    c[19] = 10;
    return c;
}

void write(const std::filesystem::path& file, const bytes& content)
{
    tools_writefile(file, content.data(), content.size());
}

// A press on every control, then a line of the list and a node of the tree.
bytes clicks()
{
    stream s{config(false)};
    for (auto [ux, uy] : {std::pair{4, 20},
                          {60, 20},
                          {4, 30},
                          {60, 30},
                          {100, 30},
                          {4, 86},
                          {120, 46},
                          {120, 70},
                          {156, 46},
                          {156, 70},
                          {100, 90},
                          {4, 82}})
        s.click(ux, uy);
    s.click(4, 102, 150, 10);  // the horizontal scroller's arrow up
    s.click(4, 102, 30, 10);   // its page down
    s.click(180, 12, 10, 150); // the vertical scroller's arrow up
    s.click(180, 12, 10, 30);  // its page down
    s.endwindowphase();
    // The List selector at 84, 84: its rows start below its frame and box. The choice ends
    // the phase.
    s.reading(0, 84 + 6 + 30, 84 + 25 + 4 + 3 + 30);
    s.reading(ZT_FUZZINPUT_LEFT, 84 + 6 + 30, 84 + 25 + 4 + 3 + 30);
    // The tree's text window at 40, 10: its lines start 3 pixels inside the editor's box, at 2, 10
    // layout units in the client (below the menu band), in cells of 8 x 12 pixels. The first
    // line's marker opens the first node; the choice of the second line's text ("  + Pas 2",
    // the first node's child) ends the phase.
    const int left = 40 + 6 + 2 * 2 + 3, top = 10 + 25 + 2 * 10 + 3;
    for (auto [x, y] : {std::pair{left + 4, top + 4}, {left + 8 * 5 + 4, top + 12 + 4}}) {
        s.reading(0, x, y);
        s.reading(ZT_FUZZINPUT_LEFT, x, y);
    }
    return s.b;
}

// Text typed into each input, the integer out of its range, then the Selector's input; in a
// narrow window the inputs reach past the client, and the stream ends with the window's phase.
bytes typing(bool narrow)
{
    bytes c = config(true);
    if (narrow) {
        c[4] = 0;  // a client of 120 units
        c[8] = 39; // a text input of 42 characters
    }
    stream s{c};
    s.click(4, 46);
    s.type("987654321");
    s.click(4, 58);
    s.type("Grand jete en tournant, the longest name");
    s.click(4, 70);
    s.type("secret");
    s.click(4, 58);
    s.type("\x08\x08\x02\x04\x01Z\x03!");
    if (narrow)
        return s.b;
    s.endwindowphase();
    const int x = 84 + 6 + 4 + 10, y = 84 + 25 + 2 * 193 + 4;
    s.reading(0, x, y);
    s.reading(ZT_FUZZINPUT_LEFT, x, y);
    s.type("Variation 3");
    s.endphase();
    return s.b;
}

// The window by its header, a scroller's track, the right button in the client, the wheel in
// the list.
bytes drags()
{
    stream s{config(false)};
    s.drag(ZT_FUZZINPUT_LEFT, 120, 30, 40, 24);
    s.drag(ZT_FUZZINPUT_LEFT, 40 + kOx + 2 * 4 + 60, 24 + kOy + 2 * 102 + 10, 40, 0);
    s.drag(ZT_FUZZINPUT_RIGHT, 300, 200, -60, -40);
    for (int i = 0; i < 6; i++) {
        s.b.push_back(kDynamicStep);
        s.reading(ZT_FUZZINPUT_LEFT | ZT_FUZZINPUT_RELATIVE, 3, 0);
    }
    s.endwindowphase();
    for (int i = 0; i < 4; i++)
        s.reading(ZT_FUZZINPUT_WHEELDOWN, 200, 200);
    s.reading(ZT_FUZZINPUT_WHEELUP, 200, 200);
    s.endphase();
    return s.b;
}

// Each menu title, an entry of the first, and the system menu of the header.
bytes menus()
{
    stream s{config(false)};
    for (int title = 0; title < 6; title++) {
        const int x = kOx + 5 + title * 59 + 20;
        s.b.push_back(kStep);
        s.reading(0, x, kOy + 8);
        s.reading(ZT_FUZZINPUT_LEFT, x, kOy + 8);
        s.reading(0, x + 20, kOy + 16 + 4 + 10 + 6);
        s.reading(ZT_FUZZINPUT_LEFT, x + 20, kOy + 16 + 4 + 10 + 6);
    }
    s.b.push_back(kStep);
    s.reading(0, 24, 24);
    s.reading(ZT_FUZZINPUT_LEFT, 24, 24);
    s.reading(0, 40, 24 + 10 + 6);
    s.reading(ZT_FUZZINPUT_LEFT, 40, 24 + 10 + 6);
    return s.b;
}

int run(const std::vector<std::string>& args)
{
    const std::filesystem::path folder = tools_outputfolder(args[0]);
    write(folder / "clicks", clicks());
    write(folder / "typing", typing(false));
    write(folder / "narrowtyping", typing(true));
    write(folder / "drags", drags());
    write(folder / "menus", menus());
    return 0;
}
} // namespace

int main(int argc, char** argv) { return tools_main(kTool, argc, argv, run); }
