/*
 * Runs the sound editor as a modal window over one soundeditor state, which owns the sound being
 * edited. zt_sound_editor opens the window and repeats pass(): it redraws the info line and
 * waveform, looks up the action for the last menu event or pressed button in kActions, runs it,
 * and then either redraws at once or waits for the next event. Actions change e.sound in place or
 * swap it through replace(), and the sound is brought to level 0 on entry because the drawing and
 * size arithmetic count raw bytes. Playback runs its own loop inside an action until the sound
 * ends or Escape is pressed.
 */
#include "engine/media/zt_soundeditor.hpp"

#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxshell.hpp"
#include "engine/gui/zt_winboxtexteditor.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapdraw.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_soundcrunch.hpp"
#include "engine/media/zt_soundedit.hpp"
#include "engine/media/zt_soundeditordialog.hpp"
#include "engine/media/zt_soundfile.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace {
constexpr int kEscape = 27;
constexpr int kPlayOnce = 2;
constexpr int kPlayLoop = 4;
constexpr const char kQuit[] = "Do you want to quit sound editor?";

// One run's state.
struct soundeditor
{
    // Stays the first member, since zt_sound_editor sets it by aggregate initialisation. Owned by
    // this state: replace() frees the one it drops, the destructor the last one.
    zt_tsound* sound;
    // Playback settings only, passed to the driver by play(); the samples are not touched by them.
    // output() lets volume range over 0..255, pitch over 0..8192 and panning over -255..255.
    int32_t volume = 255, pitch = 256, panning = 0;
    // Null until the play list is first edited; running the list is skipped while it is null.
    zt_ttexteditor* playlist = nullptr;
    // Text of the Info field, rewritten by infoline() at each pass.
    char info[512] = "";
    zt_twinboxmenu* menu = nullptr;
    zt_twbwindow* window = nullptr;
    int last = 0; // the last event: a menu entry's code, or 0
    bool leave = false;
    // The editor's sound and play list go however its run ends: a run stopped while the editor
    // waits for input that cannot come leaves through here too (its window goes with the toolkit).
    ~soundeditor()
    {
        zt_winbox_texteditorfree(playlist);
        zt_sound_free(sound);
    }
};

// The last argument counts frames, so this is 500 mono samples, or 1000 bytes.
zt_tsound* newsound() { return zt_sound_create("Sound", 11050, 0, 500); }

int64_t nbsample(const zt_tsound* sound) { return int64_t{sound->size} >> (sound->stereo + 1); }

// The sound replaced: the old one is freed and the new one kept raw.
void replace(soundeditor& e, zt_tsound* sound)
{
    // The old record is freed before the new one is stored, so the argument must not be the
    // current sound.
    zt_sound_free(e.sound);
    e.sound = sound;
    zt_sound_crunch(e.sound, 0);
}

// name: frequency Hz mono|stereo samples samples bytes bytes
void infoline(soundeditor& e)
{
    const zt_tsound* s = e.sound;
    // The copy starts the text over, and the appends build on it. A fresh sound reads "Sound:
    // 11050 Hz mono 500 samples 1000 bytes ".
    zt_str_copy(e.info, s->name);
    zt_str_append(e.info, ": ");
    zt_str_appenddec(e.info, s->frequency);
    zt_str_append(e.info, s->stereo != 0 ? " Hz stereo " : " Hz mono ");
    zt_str_appendlongdec(e.info, nbsample(s));
    zt_str_append(e.info, " samples ");
    zt_str_appenddec(e.info, s->size);
    zt_str_append(e.info, " bytes ");
}

// ---------------------------------------------------------------------------------------------
// The window.

struct menuentries
{
    const char* title;
    // An initializer_list only refers to its elements, so an object of this type must not outlive
    // the array it was built with.
    std::initializer_list<const char*> entries;
};

// Titles and entries are also keys: pending() finds a chosen entry by the same two strings in
// kActions, so a text changed here must be changed there too. The dashed line has no row there and
// triggers nothing.
zt_twinboxmenu* createmenu()
{
    const menuentries menus[] = {
        {"File", {"New", "Load", "Save", "Save as", "Set name", "Option", "--------------", "Quit"}},
        {"Edit",
         {"Clear", "Play", "Loop", "Output", "Frequency", "Convert", "Volume", "Normalize", "Insert samp",
          "Delete samp", "Gen sinus", "Gen square", "Append sound", "Mix sound", "Smooth", "Smooth more",
          "Remove silence"}},
        {"Playlst", {"Edit", "Run"}},
        {"Plugin", {"Load", "Close", "Launch"}},
    };
    zt_twinboxmenu* menu = zt_winbox_createmenu();
    for (const menuentries& m : menus)
        for (const char* entry : m.entries)
            zt_winbox_addmenu(menu, m.title, entry);
    return menu;
}

bool open(soundeditor& e)
{
    e.menu = createmenu();
    zt_tbitmap* client = zt_winbox_windowcreatebitmap("Sound editor", 267, 163, e.menu, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    e.window = zt_winbox_windowcreate("Sound editor", client, e.menu, zt_wbwindow_flagnone, -1, -1);
    // Without a window the bitmap and menu are still ours to free. The sound is left to the
    // destructor of the state.
    if (e.window == nullptr) {
        zt_bitmap_free(client);
        zt_winbox_freemenu(e.menu);
        return false;
    }
    zt_twbwindow* w = e.window;
    zt_winbox_windowcreatewhiteboxressource(w, "Graph", "", 4, 10, 256, 64, 0);
    // The first string of a resource is its lookup name. Button names must match the button column
    // of kActions, and Graph, Left and Right are looked up by the drawing code.
    for (const auto& [name, x] : {std::pair{"Load", 48}, {"Save", 71}, {"Play", 94}, {"New", 2}, {"Clear", 21}})
        zt_winbox_windowcreatebuttonressource(w, name, name, nullptr, x, 160, 0, 0, 0);
    zt_winbox_windowcreatecharinputressource(w, "Info", "Info", 2, 148, 60, e.info, 0);
    zt_winbox_windowcreateblackboxressource(w, "Left", "", 2, 79, 128, 64, 0);
    zt_winbox_windowcreateblackboxressource(w, "Right", "", 135, 79, 128, 64, 0);
    zt_winbox_windowcreatebuttonressource(w, "Loop", "Loop", nullptr, 117, 160, 0, 0, 0);
    return true;
}

// These positions serve drawing into the window's bitmap or through the window. drawscopes() uses
// the realpos calls instead, because it draws lines straight onto the screen.
int px(const soundeditor& e, const char* name) { return zt_winbox_windowgetposxressource(e.window, name); }
int py(const soundeditor& e, const char* name) { return zt_winbox_windowgetposyressource(e.window, name); }

void fill(zt_tbitmap* picture, int x, int y, int w, int h, int red, int green, int blue)
{
    zt_bitmap_drawbox(picture, x, y, w, h, 255, red, green, blue, 0, 255, 255, 255, 255);
}

// One channel's waveform: a green bar a column from its lowest to its highest value.
void drawchannel(soundeditor& e, int centre, int channel, int shift)
{
    zt_tbitmap* picture = e.window->bitmap;
    const int left = px(e, "Graph") + 2;
    const int64_t count = nbsample(e.sound);
    // The extremes start from 0, so a bar touches the centre line even if the samples lie on one
    // side of it. drawn starts at -1 to make frame 0 draw a bar.
    int high = 0, low = 0, drawn = -1;
    for (int64_t i = 0; i < count; i++) {
        int values[2];
        zt_sound_getsample(e.sound, i, &values[0], &values[1]);
        high = std::max(high, values[channel] >> shift);
        low = std::min(low, values[channel] >> shift);
        // Spreads the frames over 511 columns. A bar is drawn when the column changes and covers
        // the samples since the previous bar, including the first of this column. An empty sound
        // skips the loop, so count is no zero divisor.
        const int column = zt_str_floattoint(511.0f * static_cast<float>(i) / static_cast<float>(count));
        if (column == drawn)
            continue;
        // Screen y grows downwards, so positive samples extend below the centre and the box starts
        // at the negative extreme.
        fill(picture, left + column, centre + low, 1, high - low, 0, 128, 0);
        high = low = 0;
        drawn = column;
    }
    // Drawn last, so that the zero line stays visible over the bars.
    fill(picture, left, centre, 512, 1, 0, 0, 0);
}

void drawwaveform(soundeditor& e)
{
    zt_tbitmap* picture = e.window->bitmap;
    fill(picture, px(e, "Graph") + 2, py(e, "Graph") + 2, 512, 128, 255, 255, 255);
    for (const char* box : {"Left", "Right"})
        fill(picture, px(e, box) + 2, py(e, box) + 2, 256, 128, 0, 0, 64);
    // The plot area is 128 pixels high and starts 2 below the box. Mono uses all of it: centre 2 +
    // 64 = 66, and shift 9 turns -32768 into -64. Stereo halves it: centres 34 and 98, and shift
    // 10 gives at most 32 pixels either way.
    if (e.sound->stereo == 0) {
        drawchannel(e, py(e, "Graph") + 66, 0, 9);
        return;
    }
    drawchannel(e, py(e, "Graph") + 34, 0, 10);
    drawchannel(e, py(e, "Graph") + 98, 1, 10);
}

void display(soundeditor& e)
{
    // The bitmap goes out first; the white zero lines of the two scopes are then drawn over it.
    zt_winbox_windowdisplay(e.window);
    for (const char* box : {"Left", "Right"})
        zt_winbox_windowdrawbox(e.window, px(e, box) + 2, py(e, box) + 66, 256, 1, 255, 255, 255, 255, 0, 255, 255, 255,
                                255);
}

// ---------------------------------------------------------------------------------------------
// Playback.

// The red line of the part played, across each channel's centre.
void drawprogress(soundeditor& e, int channel)
{
    // Both numbers are bytes, so the quotient is the played share: byte 250 of 1000 gives a line
    // of 128 pixels out of 512.
    const float played = static_cast<float>(zt_driver_soundgetpos(channel)) / static_cast<float>(e.sound->size);
    const int length = zt_str_floattoint(512.0f * played);
    const int x = px(e, "Graph") + 2, y = py(e, "Graph");
    const int centres[2] = {e.sound->stereo == 0 ? 66 : 34, 98};
    // One pass for mono, two for stereo, using the same centres as drawwaveform().
    for (int c = 0; c <= e.sound->stereo; c++)
        zt_winbox_windowdrawbox(e.window, x, y + centres[c], length, 1, 255, 255, 0, 0, 0, 255, 255, 255, 255);
}

// The walk of the oscilloscopes through the samples played since the last frame.
struct scope
{
    zt_tsound* sound;
    // Position in frames and advance for each read, kept as floats because 256 reads need not
    // match a whole number of frames.
    float t, step;
    int left = 0, right = 0;

    void read()
    {
        zt_sound_getsample(sound, zt_str_floattolong(t), &left, &right);
        t += step;
        // A step of 0 arises when the position has not moved since the last frame. It becomes 1
        // after the first read; otherwise the searches in drawscopes() could wait on one sample
        // for good.
        if (step == 0.0f)
            step = 1.0f;
    }
};

// From the rising zero crossing after the previous position, 255 segments of each channel.
void drawscopes(soundeditor& e, int64_t previous, int64_t position)
{
    // A 256th of the distance played: from frame 1000 to 1512 the step is 2.0. The caller keeps
    // previous at or below position, so the walk does not run backwards.
    scope s{e.sound, static_cast<float>(previous), static_cast<float>(position - previous) / 256.0f};
    s.read();
    // Skips a positive stretch, then a negative one, so the trace starts where the left channel
    // rises through zero and does not jump about between frames. Values 0..511 shift to 0 and
    // count as zero. Past the end of the sound the reads give 0, which ends both searches. The
    // right channel starts at the same frame.
    while ((s.left >> 9) > 0)
        s.read();
    s.read();
    while ((s.left >> 9) < 0)
        s.read();
    const int lx = zt_winbox_windowgetrealposxressource(e.window, "Left") + 4;
    const int ly = zt_winbox_windowgetrealposyressource(e.window, "Left") + 68;
    const int rx = zt_winbox_windowgetrealposxressource(e.window, "Right") + 4;
    const int ry = zt_winbox_windowgetrealposyressource(e.window, "Right") + 68;
    for (int j = 0; j < 255; j++) {
        // The old values are kept before the next read, so a segment joins two neighbouring reads.
        const int left = s.left >> 9, right = s.right >> 9;
        s.read();
        const auto x = static_cast<float>(j);
        zt_screen_drawline(lx + x, static_cast<float>(ly + left), lx + x + 1, static_cast<float>(ly + (s.left >> 9)),
                           255, 255, 255, 255, 0, 255, 255, 255, 255);
        zt_screen_drawline(rx + x, static_cast<float>(ry + right), rx + x + 1, static_cast<float>(ry + (s.right >> 9)),
                           255, 255, 255, 255, 0, 255, 255, 255, 255);
    }
}

// Plays the sound until it ends or Escape is pressed.
void play(soundeditor& e, int flags)
{
    const int channel = zt_driver_soundplay(e.sound, e.volume, e.pitch, e.panning, flags);
    int64_t previous = 0;
    // display() repaints the window from its bitmap on each turn, which wipes the progress line
    // and scope traces of the turn before.
    while (zt_driver_soundgetstate(channel) == 1) {
        display(e);
        drawprogress(e, channel);
        int64_t position = int64_t{zt_driver_soundgetpos(channel)} >> (e.sound->stereo + 1);
        // The position falls back when a looped sound starts over; restarting from 0 keeps the
        // scope step from going negative.
        if (previous > position)
            previous = 0;
        drawscopes(e, previous, position);
        previous = position;
        zt_sound_mixer();
        zt_screen_flush();
        zt_keyboard_inkey();
        // The key stays set as the last key, and runplaylist() reads it after play() returns.
        if (zt_keyboard_getlastkey() == kEscape)
            break;
    }
    zt_driver_soundstop(channel);
}

void playback(soundeditor& e, int flags)
{
    // Sound and timer are set up around play() and taken down in reverse order, whichever way
    // playback ended.
    zt_sound_init();
    zt_driver_settimer();
    play(e, flags);
    zt_driver_resettimer();
    zt_sound_reset();
}

void runplaylist(soundeditor& e)
{
    // Answer 0 is yes, as in quit(); other answers keep the current sound.
    if (zt_winbox_request("Warning, this will delete the current sound, do you want to run playlist?", -1, -1) != 0)
        return;
    zt_sound_init();
    for (int i = 0; i < zt_winbox_texteditorgetnbline(e.playlist); i++) {
        char* line = nullptr;
        int colour, bitmap;
        zt_winbox_texteditorgetline(e.playlist, &line, &colour, &bitmap, i);
        zt_tsound* next = line != nullptr ? zt_sound_loadall(line) : nullptr;
        // A line that is null or does not load puts a fresh sound in place, so the editor still
        // holds a usable record, and then ends the list.
        replace(e, next != nullptr ? next : newsound());
        if (next == nullptr)
            break;
        infoline(e);
        drawwaveform(e);
        play(e, kPlayOnce);
        // Escape stops the whole list, not just this sound. Both breaks still reach
        // zt_sound_reset().
        if (zt_keyboard_getlastkey() == kEscape)
            break;
    }
    zt_sound_reset();
}

// ---------------------------------------------------------------------------------------------
// Actions.

int ask(const char* title, int value, int minimum, int maximum)
{
    // The dialog works on a copy, so the caller decides what to do with the result.
    int32_t v = value;
    zt_winbox_modify(title, &v, minimum, maximum, -1, -1);
    return v;
}

zt_tsound* loadother()
{
    char name[512] = "";
    zt_winbox_fileselect("Select sound to append", "snd,wav", name, -1, -1);
    // An empty name means nothing was chosen. The caller owns the returned sound and must free it.
    return name[0] != 0 ? zt_sound_loadall(name) : nullptr;
}

void setname(soundeditor& e)
{
    char name[512];
    zt_str_copy(name, e.sound->name);
    zt_winbox_stringmodify("Sound name", name, -1, -1);
    zt_sound_setname(e.sound, name);
}

void output(soundeditor& e)
{
    e.volume = ask("Volume", e.volume, 0, 255);
    e.pitch = ask("Pitch", e.pitch, 0, 8192);
    e.panning = ask("Panning", e.panning, -255, 255);
}

void convert(soundeditor& e)
{
    const int frequency = ask("Frequency", e.sound->frequency, 1, 48000);
    const int stereo = ask("Stereo", e.sound->stereo, 0, 1);
    zt_sound_convert(e.sound, frequency, stereo);
}

void volume(soundeditor& e)
{
    float factor = 1.0f;
    zt_winbox_floatmodify("Volume factor", &factor, -1, -1, 0.01f, 100.0f);
    // Raw data is needed before the loop, as nbsample() counts from the raw size. Results out of
    // range clip in zt_sound_setsample: 400 at factor 100 is stored as 32767.
    zt_sound_crunch(e.sound, 0);
    for (int64_t i = nbsample(e.sound) - 1; i >= 0; i--) {
        int left, right;
        zt_sound_getsample(e.sound, i, &left, &right);
        zt_sound_setsample(e.sound, i, zt_str_floattoint(static_cast<float>(left) * factor),
                           zt_str_floattoint(static_cast<float>(right) * factor));
    }
}

void normalize(soundeditor& e)
{
    float factor = 125.0f;
    zt_winbox_floatmodify("Normalize factor", &factor, -1, -1, 1.0f, 200.0f);
    zt_sound_normalize(e.sound, zt_str_floattoint(32767.0f * factor));
}

// The raw size follows an insertion or deletion.
void resized(soundeditor& e) { e.sound->crunchsize = e.sound->size; }

void insertsample(soundeditor& e)
{
    const int64_t count = nbsample(e.sound);
    // An offset equal to the frame count is allowed and adds the silence at the end.
    const int64_t offset = ask("Offset", 0, 0, static_cast<int>(count));
    const int64_t size = ask("Size", 1, 0, 2147483647);
    if (size <= 0 || offset < 0 || offset > count)
        return;
    zt_sound_crunch(e.sound, 0);
    zt_sound_insertsample(e.sound, size, offset);
    // If the insertion was refused, size has not changed and this is harmless.
    resized(e);
}

void deletesample(soundeditor& e)
{
    const int64_t count = nbsample(e.sound);
    const int64_t offset = ask("Offset", 0, 0, static_cast<int>(count));
    // The limit depends on the offset just given: in 500 frames with offset 480, at most 20 can be
    // removed.
    const int64_t size = ask("Size", 1, 0, static_cast<int>(count - offset));
    if (size <= 0 || offset < 0 || offset > count)
        return;
    zt_sound_crunch(e.sound, 0);
    zt_sound_deletesample(e.sound, size, offset);
    resized(e);
}

void generate(soundeditor& e, void (*tone)(zt_tsound*, int, int))
{
    const int frequency = ask("Frequency", 0, 1, 48000);
    const int amplitude = ask("Volume", 0, 0, 32767);
    // The tone is added to the samples already there; for a tone alone the sound is cleared first.
    tone(e.sound, frequency, amplitude);
}

// The other sound's bytes as they are stored, whatever its rate and channels.
void appendsound(soundeditor& e)
{
    zt_tsound* other = loadother();
    if (other == nullptr)
        return;
    const int64_t offset = ask("Offset", 0, 0, static_cast<int>(nbsample(e.sound)));
    zt_sound_crunch(e.sound, 0);
    zt_sound_crunch(other, 0);
    // The offset was asked in frames but is passed in bytes: frame 100 is byte 200 in mono and 400
    // in stereo. The shift is taken after unpacking, and offset 0 puts the other sound in front.
    zt_sound_appendsound(e.sound, other, offset << (e.sound->stereo + 1));
    resized(e);
    zt_sound_free(other);
}

void mixsound(soundeditor& e)
{
    zt_tsound* other = loadother();
    if (other == nullptr)
        return;
    // Unpacks both sounds itself and keeps the length, so neither zt_sound_crunch() nor resized()
    // is needed here.
    zt_sound_mixsound(e.sound, other);
    zt_sound_free(other);
}

void clear(soundeditor& e)
{
    zt_sound_crunch(e.sound, 0);
    // Writes the raw size in bytes, which holds only after the unpacking above.
    std::fill_n(static_cast<unsigned char*>(e.sound->buffer), e.sound->size, 0);
}

void editplaylist(soundeditor& e)
{
    // Created on first use and kept for later edits and runs; the destructor of the state frees
    // it.
    if (e.playlist == nullptr)
        e.playlist = zt_winbox_texteditornew();
    zt_winbox_texteditor("Playslist editor", &e.playlist, -1, -1, -1, -1, 0);
}

// Only sets the flag. pass() acts on it after the action has returned, so the window is not killed
// while an action still runs.
void quit(soundeditor& e) { e.leave = zt_winbox_request(kQuit, -1, -1) == 0; }

// An action: its menu entry, the button of the same name where there is one, and whether the
// window is drawn again at once.
struct action
{
    const char* title;
    const char* entry;
    const char* button;
    // True makes pass() return at once for a new redraw; false lets it go on to wait for the next
    // event.
    bool redraw;
    void (*run)(soundeditor&);
};

// One row joins a menu entry and its button to a function, so a new command needs a row here and
// an entry in createmenu(). The lambdas capture nothing, as they must convert to plain function
// pointers.
constexpr action kActions[] = {
    {"File", "New", "New", false,
     [](soundeditor& e) {
         replace(e, newsound());
         zt_str_clear(ptr_tglobalsound.filename);
     }},
    {"File", "Load", "Load", true,
     [](soundeditor& e) {
         // A null result keeps the current sound.
         if (zt_tsound* loaded = zt_sound_editorload())
             replace(e, loaded);
     }},
    {"File", "Save", "Save", false, [](soundeditor& e) { zt_sound_editorsave(e.sound); }},
    {"File", "Save as", nullptr, false, [](soundeditor& e) { zt_sound_editorsaveas(e.sound); }},
    {"File", "Set name", nullptr, false, setname},
    {"File", "Option", nullptr, false, [](soundeditor&) { zt_winbox_getshell().option(); }},
    {"File", "Quit", nullptr, false, quit},
    {"Edit", "Clear", "Clear", true, clear},
    {"Edit", "Play", "Play", true, [](soundeditor& e) { playback(e, kPlayOnce); }},
    {"Edit", "Loop", "Loop", true, [](soundeditor& e) { playback(e, kPlayLoop); }},
    {"Edit", "Output", nullptr, false, output},
    {"Edit", "Frequency", nullptr, true,
     [](soundeditor& e) {
         // Holds the rate at 1 or more, since zt_sound_convert divides by it.
         zt_sound_setfreq(e.sound, std::max(1, ask("Set frequency", e.sound->frequency, 1, 48000)));
     }},
    {"Edit", "Convert", nullptr, true, convert},
    {"Edit", "Volume", nullptr, true, volume},
    {"Edit", "Normalize", nullptr, true, normalize},
    {"Edit", "Insert samp", nullptr, true, insertsample},
    {"Edit", "Delete samp", nullptr, true, deletesample},
    {"Edit", "Gen sinus", nullptr, true, [](soundeditor& e) { generate(e, zt_sound_generatesinus); }},
    {"Edit", "Gen square", nullptr, true, [](soundeditor& e) { generate(e, zt_sound_generatesquare); }},
    {"Edit", "Append sound", nullptr, true, appendsound},
    {"Edit", "Mix sound", nullptr, true, mixsound},
    {"Edit", "Smooth", nullptr, true, [](soundeditor& e) { zt_sound_smooth(e.sound); }},
    {"Edit", "Smooth more", nullptr, true, [](soundeditor& e) { zt_sound_smoothmore(e.sound); }},
    {"Edit", "Remove silence", nullptr, true, [](soundeditor& e) { zt_sound_removesilence(e.sound); }},
    {"Playlst", "Edit", nullptr, true, editplaylist},
    {"Playlst", "Run", nullptr, true,
     [](soundeditor& e) {
         if (e.playlist != nullptr)
             runplaylist(e);
     }},
    {"Plugin", "Load", nullptr, false, [](soundeditor&) { zt_winbox_getshell().pluginload(); }},
    {"Plugin", "Close", nullptr, false, [](soundeditor&) { zt_winbox_getshell().pluginclose(); }},
    {"Plugin", "Launch", nullptr, false,
     [](soundeditor&) { zt_winbox_getshell().pluginlaunch("", nullptr, nullptr, nullptr); }},
};

// The action of the last event or of a pressed button; null for none.
const action* pending(soundeditor& e)
{
    // Menu events take precedence over buttons. The test for 0 keeps the idle state from matching
    // a lookup that yields 0.
    for (const action& a : kActions)
        if (e.last != 0 && e.last == zt_winbox_getmenu(e.menu, a.title, a.entry))
            return &a;
    for (const action& a : kActions)
        if (a.button != nullptr && zt_winbox_windowtestressource(e.window, a.button))
            return &a;
    return nullptr;
}

// One pass; false once the editor is left.
bool pass(soundeditor& e)
{
    // The order matters: text and waveform must be ready before display() shows them.
    infoline(e);
    drawwaveform(e);
    display(e);
    const action* a = pending(e);
    if (a != nullptr)
        a->run(e);
    if (e.leave)
        return false;
    if (a != nullptr && a->redraw) {
        // The event is used up here; left in place, it would run the same action again on the next
        // pass. The last key is cleared too, so an Escape that ended playback does not linger.
        e.last = 0;
        zt_keyboard_setlastkey(0);
        return true;
    }
    int x = -1, y = -1;
    e.last = zt_winbox_windowtest(e.window, &x, &y);
    // -1 asks to close the window. Answer 0 confirms and ends the loop; otherwise the event is
    // dropped and editing goes on.
    if (e.last == -1) {
        e.last = 0;
        return zt_winbox_request(kQuit, -1, -1) != 0;
    }
    return true;
}
} // namespace

// Takes over the sound passed in: it is freed here, by replace() or at the end of the run, so the
// caller must not use it afterwards. Null starts with a fresh sound. If the window cannot be
// opened, the loop is skipped and the sound is freed all the same. The result is 0 in both cases.
int zt_sound_editor(zt_tsound* sound)
{
    soundeditor e{sound != nullptr ? sound : newsound()};
    zt_str_clear(ptr_tglobalsound.filename);
    zt_sound_crunch(e.sound, 0);
    if (open(e)) {
        while (pass(e)) {}
        zt_winbox_windowkill(e.window);
    }
    return 0;
}

// The script's sound is given up to the editor in the same way, and a null argument is accepted
// rather than reported.
int zt_gsound_editor() { return zt_sound_editor(zt_vek_argumentpointer<zt_tsound>(0)); }
