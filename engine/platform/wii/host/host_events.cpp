#include "engine/platform/wii/host/host_events.hpp"

#include "engine/platform/wii/host/host_disc.hpp"
#include "engine/platform/wii/host/host_hbm.hpp"
#include "engine/platform/wii/host/host_motion.hpp"
#include "engine/platform/wii/host/host_os.hpp"
#include "engine/platform/wii/host/host_pad.hpp"
#include "engine/platform/wii/host/host_vi.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <sstream>
#include <vector>

namespace {
// The values index kDevices, so both must keep the same order. The remotes come first because
// their value is also the remote's number and the code tests for them with device <= kRemote3.
enum device
{
    kRemote0,
    kRemote3 = 3,
    kBoard,
    kKeyboard,
    kMouse,
    kDisc,
    kHome,
    kConsole,
    kEnd,
    kDump
};
const char* const kDevices[] = {"remote0", "remote1", "remote2", "remote3", "board", "keyboard",
                                "mouse",   "disc",    "home",    "console", "end",
                                "dump"};

// One device's events: name and number of values.
struct eventname
{
    const char* name;
    int values;
};
// An event's position in its table becomes host_event::kind. This table runs parallel to
// remoteevent; the kinds of the other devices are written as plain numbers where they are parsed
// and applied, so reordering a table changes what its events do.
const eventname kRemoteEvents[] = {{"press", 1},      {"release", 1}, {"pointer", 2}, {"accel", 3},
                                   {"naccel", 3},     {"stick", 2},   {"nunchuk", 1}, {"connect", 0},
                                   {"disconnect", 0}, {"error", 1},   {"battery", 1}, {"motion", 1}};
enum remoteevent
{
    kPress,
    kRelease,
    kPointer,
    kAccel,
    kNaccel,
    kStick,
    kNunchuk,
    kConnect,
    kDisconnect,
    kError,
    kBattery,
    kMotion
};
const eventname kBoardEvents[] = {{"connect", 0}, {"disconnect", 0}, {"weight", 4}, {"battery", 1}};
const eventname kKeyboardEvents[] = {{"key", 1}, {"down", 1}, {"up", 1}};
const eventname kMouseEvents[] = {{"move", 2}, {"press", 1}, {"release", 1}, {"wheel", 1}};
const eventname kDiscEvents[] = {{"status", 1}};
const eventname kHomeEvents[] = {{"select", 1}};
const eventname kConsoleEvents[] = {{"reset", 0}, {"power", 0}};

struct eventlist
{
    const eventname* names;
    int count;
};
// The counts are written by hand and must follow the tables' lengths: one too small hides the last
// names, one too large reads past the table. The two devices without events get an empty list.
eventlist events_of(int device)
{
    switch (device) {
    case kBoard: return {kBoardEvents, 4};
    case kKeyboard: return {kKeyboardEvents, 3};
    case kMouse: return {kMouseEvents, 4};
    case kDisc: return {kDiscEvents, 1};
    case kHome: return {kHomeEvents, 1};
    case kConsole: return {kConsoleEvents, 2};
    case kEnd:
    case kDump: return {nullptr, 0};
    default: return {kRemoteEvents, 12};
    }
}

struct buttonname
{
    const char* name;
    uint32_t mask;
};
const buttonname kButtons[] = {{"a", HOST_PAD_A},       {"b", HOST_PAD_B},         {"1", HOST_PAD_1},
                               {"2", HOST_PAD_2},       {"plus", HOST_PAD_PLUS},   {"minus", HOST_PAD_MINUS},
                               {"home", HOST_PAD_HOME}, {"c", HOST_PAD_C},         {"z", HOST_PAD_Z},
                               {"left", HOST_PAD_LEFT}, {"right", HOST_PAD_RIGHT}, {"up", HOST_PAD_UP},
                               {"down", HOST_PAD_DOWN}};
// The mouse acts as the first remote: its buttons become that remote's masks, so a left click and
// "a" on remote0 set the same bit.
const buttonname kMouseButtons[] = {{"left", HOST_PAD_A}, {"right", HOST_PAD_B}, {"middle", HOST_PAD_1}};

// Sorted by frame. Entries before g_next have been applied, those from g_next on still wait.
std::vector<host_event> g_events;
size_t g_next = 0;
// The highest lastframe of the loaded events; without an "end" line the run is finished after it.
uint32_t g_last = 0;
bool g_ended = false;
uint32_t g_endframe = 0;
// Dump lines loaded, and whether one was applied whose frame is not written yet.
int g_dumps = 0;
bool g_dumpdue = false;
// Typed keys wait here in order until host_events_popkey takes them; g_keystate holds the keys
// that are down, by scan code.
std::deque<int> g_keys;
int g_keystate[HOST_EVENTS_KEYS];
uint32_t g_wheelrelease = 0; // D-pad mask that a wheel step holds until the next frame

template <size_t N>
int find(const char* const (&names)[N], const std::string& word)
{
    for (size_t i = 0; i < N; i++)
        if (word == names[i])
            return static_cast<int>(i);
    return -1;
}

int findevent(const eventlist& list, const std::string& word)
{
    for (int i = 0; i < list.count; i++)
        if (word == list.names[i].name)
            return i;
    return -1;
}

// The mask comes back as an int with -1 for an unknown word, so a mask must stay clear of the sign
// bit to count as found.
template <size_t N>
int findbutton(const buttonname (&names)[N], const std::string& word)
{
    for (size_t i = 0; i < N; i++)
        if (word == names[i].name)
            return static_cast<int>(names[i].mask);
    return -1;
}

// The whole word must be a finite number: "12x" leaves end at the x, "1e50" sets errno and "nan"
// fails isfinite. The empty word needs its own test, since strtof leaves end at its terminating
// zero. On failure *out is untouched.
bool number(const std::string& word, float* out)
{
    char* end = nullptr;
    errno = 0;
    float value = std::strtof(word.c_str(), &end);
    if (word.empty() || *end != 0 || errno != 0 || !std::isfinite(value))
        return false;
    *out = value;
    return true;
}

// Reads decimal only, so "010" is 10 and "0x10" is refused; both limits are included.
bool integer(const std::string& word, long low, long high, long* out)
{
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != 0 || errno != 0 || value < low || value > high)
        return false;
    *out = value;
    return true;
}

// Always false, so that a parser can store its message and leave in one expression, as in "code >=
// 0 || fail(...)".
bool fail(std::string* error, const std::string& message)
{
    if (error)
        *error = message;
    return false;
}

// The code of the event's first value where it names something (a button, a key, a status).
bool parsecode(host_event* e, const std::string& word, std::string* error)
{
    long value = 0;
    bool buttons = e->device <= kRemote3 && (e->kind == kPress || e->kind == kRelease);
    bool mousebuttons = e->device == kMouse && (e->kind == 1 || e->kind == 2);
    if (buttons || mousebuttons) {
        e->code = buttons ? findbutton(kButtons, word) : findbutton(kMouseButtons, word);
        return e->code >= 0 || fail(error, "unknown button '" + word + "'");
    }
    if (e->device <= kRemote3 && e->kind == kMotion) {
        e->code = host_motion_find(word);
        return e->code >= 0 || fail(error, "unknown motion '" + word + "'");
    }
    if (e->device <= kRemote3 && e->kind == kNunchuk) {
        e->code = word == "attach" ? 1 : word == "detach" ? 0 : -1;
        return e->code >= 0 || fail(error, "nunchuk takes attach or detach");
    }
    // A typed key runs from 1 to 0xFFFF, as host_events_popkey answers 0 for an empty queue. Down
    // and up take a scan code from 0, limited to the size of g_keystate, which applykeyboard
    // indexes with it.
    if (e->device == kKeyboard) {
        long high = e->kind == 0 ? 0xFFFF : HOST_EVENTS_KEYS - 1;
        if (!integer(word, e->kind == 0 ? 1 : 0, high, &value))
            return fail(error, "bad key '" + word + "'");
        e->code = static_cast<int>(value);
        return true;
    }
    if ((e->device <= kRemote3 && e->kind == kBattery) || (e->device == kBoard && e->kind == 3)) {
        if (!integer(word, 0, 4, &value))
            return fail(error, "battery takes a level from 0 to 4");
        e->code = static_cast<int>(value);
        return true;
    }
    bool coded = e->device == kDisc || e->device == kHome || (e->device <= kRemote3 && e->kind == kError) ||
                 (e->device == kMouse && e->kind == 3);
    if (coded) {
        if (!integer(word, -1000, 1000, &value))
            return fail(error, "bad number '" + word + "'");
        e->code = static_cast<int>(value);
        return true;
    }
    // What is left takes plain numbers, such as pointer, stick, accel or weight: the first goes to
    // value[0] here, the others are read by host_events_parseline.
    return number(word, &e->value[0]) || fail(error, "bad number '" + word + "'");
}

// Screen pixels to the remote's pointer units, so that the driver's conversion gives the pixel.
void setpointer(host_pad_remote& r, float x, float y)
{
    // The fallback size serves events applied while no screen size is set. The half pixel aims at
    // the pixel's centre: at a width of 640, x = 0 gives -319.5 / 320 and x = 639 gives 319.5 /
    // 320, while y runs from 0 to 1 over the height.
    float w = static_cast<float>(host_vi_getwidth() > 0 ? host_vi_getwidth() : 640);
    float h = static_cast<float>(host_vi_getheight() > 0 ? host_vi_getheight() : 528);
    r.pos[0] = (x - w * 0.5f + 0.5f) / (w * 0.5f);
    r.pos[1] = (y + 0.5f) / h;
}

void setbutton(host_pad_remote& r, uint32_t mask, bool down) { r.hold = down ? (r.hold | mask) : (r.hold & ~mask); }

void applyremote(const host_event& e)
{
    host_pad_remote& r = host_pad_getremote(e.device);
    switch (e.kind) {
    case kPress: setbutton(r, static_cast<uint32_t>(e.code), true); break;
    case kRelease: setbutton(r, static_cast<uint32_t>(e.code), false); break;
    case kPointer: setpointer(r, e.value[0], e.value[1]); break;
    case kAccel:
        // An acceleration set outright ends the curve the remote was playing.
        host_motion_stop(e.device);
        std::copy(e.value, e.value + 3, r.acc);
        break;
    case kMotion: host_motion_play(e.device, e.code, e.frame); break;
    case kNaccel: std::copy(e.value, e.value + 3, r.nacc); break;
    case kStick: std::copy(e.value, e.value + 2, r.stick); break;
    case kNunchuk: r.nunchuk = e.code == 1; break;
    case kConnect: r.connected = true; break;
    case kDisconnect: r.connected = false; break;
    case kError: r.error = e.code; break;
    case kBattery: r.battery = e.code; break;
    }
}

void applyboard(const host_event& e)
{
    host_pad_board& b = host_pad_getboard();
    switch (e.kind) {
    case 0: b.connected = true; break;
    case 1: b.connected = false; break;
    case 2: std::copy(e.value, e.value + 4, b.weight); break;
    case 3: b.battery = e.code; break;
    }
}

void applymouse(const host_event& e)
{
    host_pad_remote& r = host_pad_getremote(0);
    switch (e.kind) {
    case 0: setpointer(r, e.value[0], e.value[1]); break;
    case 1: setbutton(r, static_cast<uint32_t>(e.code), true); break;
    case 2: setbutton(r, static_cast<uint32_t>(e.code), false); break;
    case 3:
        // Only the sign counts: a step of 3 presses the same direction once, as 1 does, and 0
        // presses nothing. host_events_apply lets the button go at its next call.
        if (e.code != 0) {
            g_wheelrelease = e.code > 0 ? HOST_PAD_UP : HOST_PAD_DOWN;
            setbutton(r, g_wheelrelease, true);
        }
        break;
    }
}

// Retraces that a reset or power press leaves the console to act on it: the driver checks the
// buttons at its next flush or controller read, blacks the screen and waits for one retrace
// before it restarts or switches off.
constexpr uint32_t kConsoleActs = 10;

// The last frame a line acts at: a motion plays one sample a frame after its own, and the
// console acts on its buttons after theirs, so that the run's way out is the console's.
uint32_t lastframe(const host_event& e)
{
    // A motion of length 30 started at frame 100 gives 130; a reset at frame 100 gives 110. Parsed
    // frames end at 0x7FFFFFFF, which leaves room for the sum in 32 bits.
    if (e.device <= kRemote3 && e.kind == kMotion)
        return e.frame + static_cast<uint32_t>(host_motion_getlength(e.code));
    return e.frame + (e.device == kConsole ? kConsoleActs : 0u);
}

// The line of text that starts at *at, without its end: a line feed, a carriage return, or both,
// so that files written with any of them read alike. *at moves past it; false at the end.
bool nextline(const std::string& text, size_t* at, std::string* line)
{
    if (*at >= text.size())
        return false;
    // A last line without an end stops at the text's size, and *at then lands one past it, which
    // the next call takes as the end. In "a\r\nb" the first line ends at 1 and the next starts at
    // 3. Blank lines are returned too, so the caller's line count stays right.
    const size_t end = std::min(text.find_first_of("\r\n", *at), text.size());
    line->assign(text, *at, end - *at);
    *at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    return true;
}

void applykeyboard(const host_event& e)
{
    if (e.kind == 0)
        g_keys.push_back(e.code);
    else
        g_keystate[e.code] = e.kind == 1 ? 1 : 0;
}
} // namespace

// False has two meanings: with an empty message the line was blank or a comment, with a message it
// was wrong. A caller that passes no error string cannot tell them apart. *event is written only
// on success.
bool host_events_parseline(const char* line, host_event* event, std::string* error)
{
    if (error)
        error->clear();
    // "#" starts a comment, on a line of its own or after an event.
    std::string text = line ? line : "";
    // Without a "#" the position is cut to the text's size and nothing is erased.
    text.erase(std::min(text.find('#'), text.size()));
    std::istringstream in(text);
    std::vector<std::string> words{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
    if (words.empty())
        return false;
    host_event e{};
    long frame = 0;
    if (!integer(words[0], 0, 0x7FFFFFFF, &frame))
        return fail(error, "bad frame '" + words[0] + "'");
    e.frame = static_cast<uint32_t>(frame);
    if (words.size() < 2 || (e.device = find(kDevices, words[1])) < 0)
        return fail(error, words.size() < 2 ? "missing device" : "unknown device '" + words[1] + "'");
    eventlist list = events_of(e.device);
    // Index of the first value's word. "10 remote0 stick 0.5 -1" has its values from word 3 and
    // must have 3 + 2 words; "120 end" has no event word, so it must have exactly 2.
    size_t first = 3;
    const bool bare = e.device == kEnd || e.device == kDump;
    if (bare) {
        first = 2;
    } else if (words.size() < 3 || (e.kind = findevent(list, words[2])) < 0) {
        return fail(error, words.size() < 3 ? "missing event" : "unknown event '" + words[2] + "'");
    }
    int values = bare ? 0 : list.names[e.kind].values;
    if (words.size() != first + static_cast<size_t>(values))
        return fail(error, "expected " + std::to_string(values) + " value(s)");
    for (int i = 0; i < values; i++) {
        bool ok = i == 0 ? parsecode(&e, words[first], error) : number(words[first + i], &e.value[i]);
        // The message parsecode left is kept, as it is more precise than the general one.
        if (!ok)
            return error && !error->empty() ? false : fail(error, "bad number '" + words[first + i] + "'");
    }
    *event = e;
    return true;
}

// Parses into a local list first, so a bad line leaves the loaded events and their progress as
// they were. Success replaces everything, including what was already applied.
bool host_events_parse(const char* text, size_t size, std::string* error)
{
    std::vector<host_event> events;
    const std::string all(text ? text : "", text ? size : 0);
    std::string line, message;
    for (size_t at = 0, number = 1; nextline(all, &at, &line); number++) {
        // The line reader stops at a NUL byte: a line that holds one would be cut there, and
        // one that starts with it would read as blank.
        if (line.find('\0') != std::string::npos)
            return fail(error, "line " + std::to_string(number) + ": a NUL byte");
        host_event e;
        if (host_events_parseline(line.c_str(), &e, &message))
            events.push_back(e);
        else if (!message.empty())
            return fail(error, "line " + std::to_string(number) + ": " + message);
    }
    // Stable, so that lines of one frame act in the order of the text: a release written after a
    // press stays after it.
    std::stable_sort(events.begin(), events.end(),
                     [](const host_event& a, const host_event& b) { return a.frame < b.frame; });
    // Must come before the new list is moved in, since it empties g_events, and before the dumps
    // are counted from 0.
    host_events_clear();
    g_events = std::move(events);
    g_last = 0;
    for (const host_event& e : g_events) {
        g_last = std::max(g_last, lastframe(e));
        g_dumps += e.device == kDump ? 1 : 0;
    }
    return true;
}

// Refuses a frame before that of the last applied event, which would break the order of the list.
// With 10 applied and 20, 20, 30 waiting, a new 20 goes just before the 30 and a 9 is refused. A
// frame that has passed without an event is accepted and acts at the next host_events_apply.
bool host_events_add(const host_event& event)
{
    if (g_next > 0 && event.frame < g_events[g_next - 1].frame)
        return false;
    // The search starts at g_next, so an event of the same frame as the last applied one still
    // lands among the waiting ones.
    auto later = std::upper_bound(g_events.begin() + static_cast<std::ptrdiff_t>(g_next), g_events.end(), event.frame,
                                  [](uint32_t frame, const host_event& e) { return frame < e.frame; });
    g_events.insert(later, event);
    g_last = std::max(g_last, lastframe(event));
    g_dumps += event.device == kDump ? 1 : 0;
    return true;
}

// A path that opens but cannot be read (a folder) fails as one that does not open, with the
// system's reason; a bad line is named by the file and its line number.
bool host_events_load(const char* path, std::string* error)
{
    std::string text;
    FILE* in = std::fopen(path, "rb");
    char block[4096];
    // n starts at 1 only to enter the loop; a read of 0 bytes, at the end or on an error, leaves
    // it.
    for (size_t n = 1; in != nullptr && n > 0;) {
        n = std::fread(block, 1, sizeof block, in);
        text.append(block, n);
    }
    const bool read = in != nullptr && !std::ferror(in);
    // Kept before fclose, which may change errno.
    const int reason = errno;
    if (in != nullptr)
        std::fclose(in);
    if (!read)
        return fail(error, std::string("cannot read the event file '") + path + "' (" + std::strerror(reason) + ")");
    std::string message;
    if (!host_events_parse(text.data(), text.size(), &message))
        return fail(error, std::string("the event file '") + path + "', " + message);
    return true;
}

void host_events_clear()
{
    g_events.clear();
    g_next = 0;
    g_last = 0;
    g_ended = false;
    g_endframe = 0;
    g_dumps = 0;
    g_dumpdue = false;
    g_keys.clear();
    std::fill_n(g_keystate, HOST_EVENTS_KEYS, 0);
    g_wheelrelease = 0;
    host_motion_clear();
}

// The order matters: the wheel's button is let go first, so that a new wheel step at this frame
// can press it again, and the motions step before the events, so that an acceleration set at this
// frame is written after them. Frames the caller skipped are caught up, as every waiting event up
// to this frame is applied.
void host_events_apply(uint32_t frame)
{
    if (g_wheelrelease != 0) {
        setbutton(host_pad_getremote(0), g_wheelrelease, false);
        g_wheelrelease = 0;
    }
    // A curve started at this frame plays from the next one.
    host_motion_step(frame);
    for (; g_next < g_events.size() && g_events[g_next].frame <= frame; g_next++)
        host_events_applyone(g_events[g_next]);
}

// Acts at once and leaves the list and g_next alone, so an event passed in directly is not counted
// as a loaded one.
void host_events_applyone(const host_event& e)
{
    switch (e.device) {
    case kBoard: applyboard(e); break;
    case kKeyboard: applykeyboard(e); break;
    case kMouse: applymouse(e); break;
    case kDisc: host_disc_setdrivestatus(e.code); break;
    case kHome: host_hbm_choose(e.code); break;
    case kConsole: e.kind == 0 ? host_os_pressreset() : host_os_presspower(); break;
    case kEnd:
        // An end only marks the run as finished; events after it are still applied if the caller
        // goes on.
        g_ended = true;
        g_endframe = e.frame;
        break;
    case kDump: g_dumpdue = true; break;
    default: applyremote(e); break;
    }
}

// An end at frame 100, once applied, finishes the run at 100 itself. Without one, a last event at
// 100 finishes it at 101, so that its frame still runs. An empty list is finished from frame 1.
bool host_events_finished(uint32_t frame) { return g_ended ? frame >= g_endframe : frame > g_last; }
int host_events_count() { return static_cast<int>(g_events.size()); }
int host_events_dumpcount() { return g_dumps; }

// Taking the mark clears it, so several dump lines applied before the call give one dump.
bool host_events_takedump()
{
    const bool due = g_dumpdue;
    g_dumpdue = false;
    return due;
}

int host_events_popkey()
{
    if (g_keys.empty())
        return 0;
    int key = g_keys.front();
    g_keys.pop_front();
    return key;
}

// A scan code outside the table reads as a key that is up.
int host_events_getkeystate(int scan) { return scan >= 0 && scan < HOST_EVENTS_KEYS ? g_keystate[scan] : 0; }
