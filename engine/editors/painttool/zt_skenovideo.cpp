// The paint tool's video tools: converting a video or a numbered picture sequence into another
// video, printing a video's properties, playing a video full screen, and the media viewer that
// shows a picture or plays a video.
#include "engine/editors/painttool/zt_skenovideo.hpp"

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxevent.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxressource.hpp"
#include "engine/gui/zt_winboxwindow.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/media/zt_videostream.hpp"
#include "engine/media/zt_videostreamplayer.hpp"
#include "engine/platform/zt_joystick.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {
constexpr int kEsc = 27;
constexpr int kErrorColour = 0x8000;

// The budget presets: the name of each button and its speed factor.
struct preset
{
    const char* caption; // as shown
    const char* name;    // as tested (names are compared without regard to case)
    int speed;
};

// createvideocontrols places these rows with a fixed count of 6, while testvideodialog walks the
// whole table; a new row needs that count changed too.
constexpr preset kPresets[] = {
    {"CD-Rom  1x", "CD-ROM  1X", 1}, {"CD-Rom  2x", "CD-ROM  2X", 2}, {"CD-Rom  4x", "CD-ROM  4X", 4},
    {"CD-Rom  6x", "CD-ROM  6X", 6}, {"CD-Rom  8x", "CD-ROM  8X", 8}, {"CD-Rom 12x", "CD-ROM 12X", 12},
};

// The inputs work directly on the fields of v, so v has to outlive the window. The first string of
// each control is the name that testvideodialog asks for, and it must match there, including the
// space at the end of "Unlimited ".
void createvideocontrols(zt_twbwindow* w, zt_tskenovideo* v)
{
    zt_winbox_windowcreateintinputressource(w, "Crunch", "Crunch", 1, 2, 4, 0, 10, &v->crunch, 0);
    zt_winbox_windowcreateintinputressource(w, "Lost factor", "Lost factor", 1, 14, 4, 0, 256, &v->lostfactor, 0);
    zt_winbox_windowcreateintinputressource(w, "Frame per second", "Frame per second", 1, 26, 4, 0, 999,
                                            &v->framepersecond, 0);
    zt_winbox_windowcreateintinputressource(w, "Ko max per frame", "Ko max per frame", 1, 38, 4, 0, 9999,
                                            &v->komaxperframe, 0);
    zt_winbox_windowcreateintinputressource(w, "Size x", "Size x", 1, 50, 4, 0, 4096, &v->sizex, 0);
    zt_winbox_windowcreateintinputressource(w, "Size y", "Size y", 1, 62, 4, 0, 4096, &v->sizey, 0);
    zt_winbox_windowcreateintinputressource(w, "Sound frequency", "Sound frequency", 1, 75, 4, 0, 44100,
                                            &v->soundfrequency, 0);
    zt_winbox_windowcreateintinputressource(w, "Start frame", "Start frame", 1, 87, 6, 0, INT_MAX, &v->startframe, 0);
    zt_winbox_windowcreateintinputressource(w, "End frame", "End frame", 1, 99, 6, 0, INT_MAX, &v->endframe, 0);
    zt_winbox_windowcreatecharinputressource(w, "Inputentry", "", 0, 111, 24, v->input, 0);
    zt_winbox_windowcreatecharinputressource(w, "Outputentry", "", 0, 125, 24, v->output, 0);
    zt_winbox_windowcreatebuttonressource(w, "Input", "Input ", nullptr, 104, 111, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Output", "Output", nullptr, 104, 125, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Generate", "Generate", nullptr, 166, 2, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Abort", " Abort  ", nullptr, 166, 15, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Unlimited ", "Unlimited ", nullptr, 158, 47, 0, 0, 0);
    for (int i = 0; i < 6; i++)
        zt_winbox_windowcreatebuttonressource(w, kPresets[i].caption, kPresets[i].caption, nullptr, 158, 60 + 13 * i, 0,
                                              0, 0);
}

// Opens the output after the input: its settings come from the dialog and from the input's
// picture and sound.
bool openoutput(zt_tvideostream* in, zt_tvideostream* out, const zt_tskenovideo* v)
{
    out->videocrunch = v->crunch;
    out->soundcrunch = 4;
    out->quantization = v->lostfactor;
    // The dialog counts in Ko and the stream in bytes: 26 becomes 26624. The value 0, set by the
    // Unlimited button, stays 0.
    out->maxsizeperframe = v->komaxperframe * 1024;
    if (zt_tbitmap* picture = zt_videostream_getbitmap(in)) {
        out->framepersecond = v->framepersecond;
        // A size counts only when both sides are given; with 640 and 0 the output takes both sides
        // from the input's picture.
        const bool sized = v->sizex != 0 && v->sizey != 0;
        out->sizex = sized ? v->sizex : zt_bitmap_getsizex(picture);
        out->sizey = sized ? v->sizey : zt_bitmap_getsizey(picture);
    }
    if (zt_tsound* sound = zt_videostream_getsound(in)) {
        // A frequency of 0 keeps the one of the input's sound. Stereo has no control in the dialog
        // and follows the input.
        out->soundfrequency = v->soundfrequency != 0 ? v->soundfrequency : zt_sound_getfreq(sound);
        out->soundstereo = zt_sound_getstereo(sound);
    }
    return zt_videostream_open(out, v->output, ZT_VIDEOSTREAM_WRITE) != 0;
}

// Copies the input's frames to the output, within the frame bounds, until the input ends or Esc;
// false at the first frame that could not be written, where it stops.
bool convertframes(zt_tvideostream* in, zt_tvideostream* out, const zt_tskenovideo* v)
{
    zt_twbwindow* progress = zt_winbox_installprogress(-1, -1);
    zt_winbox_progress(progress, "Crunching video...", 0, 0);
    const int nbframe = zt_videostream_getnbframe(in);
    bool written = true;
    for (int k = 0; k < nbframe && written; k++) {
        // The bar runs from 0 to 256, so frame 30 of 120 shows 64. The product is formed in 64
        // bits because 256 * k would overflow an int from about 8.4 million frames on.
        zt_winbox_progress(progress, "Crunching video...", 0, static_cast<int>(256LL * k / nbframe));
        const int read = zt_videostream_read(in);
        // A negative answer ends the loop at any frame, but 0 ends it only after the first one, so
        // a first read that answers 0 is still used.
        if (read < 0 || (k > 0 && read == 0))
            break;
        // Frames before the start frame are skipped only after being read, because the reads go
        // through the input in order and take no frame number.
        if (!zt_skeno_videoframewanted(v, k))
            continue;
        if (zt_tbitmap* picture = zt_videostream_getbitmap(in))
            zt_videostream_setbitmap(out, picture);
        if (zt_tsound* sound = zt_videostream_getsound(in))
            zt_videostream_setsound(out, sound);
        written = zt_videostream_write(out) >= 0;
        if (zt_tbitmap* shown = zt_videostream_getbitmap(out))
            zt_screen_drawbitmap(0, 0, shown, 0, 255, 255, 255, 255);
        // The end frame is tested after the write, so it is still part of the output and the
        // frames behind it are not read. An end frame of 0 sets no stop here.
        if (zt_keyboard_inkey() == kEsc || (v->endframe != 0 && k >= v->endframe))
            break;
    }
    zt_winbox_progress(progress, "Crunching video...", 0, 256);
    zt_winbox_uninstallprogress(progress);
    return written;
}

void freestream(zt_tvideostream* stream)
{
    zt_videostream_close(stream);
    zt_videostream_free(stream);
}

// Answers false when the output could not be opened: Make video then ends.
bool generate(const zt_tskenovideo* v)
{
    zt_tvideostream* in = zt_videostream_new();
    in->framepersecond = v->framepersecond;
    // An input that cannot be opened answers true, so the dialog stays and another file can be
    // chosen.
    if (zt_videostream_open(in, v->input, ZT_VIDEOSTREAM_READ) == 0) {
        zt_videostream_free(in);
        return true;
    }
    zt_tvideostream* out = zt_videostream_new();
    if (!openoutput(in, out, v)) {
        freestream(in);
        zt_videostream_free(out);
        return false;
    }
    const bool converted = convertframes(in, out, v);
    freestream(in);
    // The output is closed before the result is reported, because a failing close also means that
    // the video was not written.
    const bool closed = zt_videostream_close(out) == 0;
    zt_videostream_free(out);
    if (converted && closed) {
        zt_winbox_printconsol("Press Ok to finish.");
    } else {
        char line[ZT_STR_SIZE * 2];
        std::snprintf(line, sizeof line, "zt_skeno_createvideo() error: the video %s was not written", v->output);
        zt_winbox_printcolorconsol(line, kErrorColour);
    }
    zt_winbox_consol(-1, -1);
    return true;
}

// One pass of the dialog's tests; false to leave it.
bool testvideodialog(zt_twbwindow* w, zt_tskenovideo* v)
{
    if (zt_winbox_windowtestressource(w, "Start frame"))
        zt_skeno_videoorderframes(v, true);
    if (zt_winbox_windowtestressource(w, "End frame"))
        zt_skeno_videoorderframes(v, false);
    if (zt_winbox_windowtestressource(w, "Unlimited "))
        v->komaxperframe = 0;
    // The budget is worked out from the frame rate at the moment of the press; changing the rate
    // afterwards does not adjust it.
    for (const preset& p : kPresets)
        if (zt_winbox_windowtestressource(w, p.name))
            v->komaxperframe = zt_skeno_videobudget(p.speed, v->framepersecond, v->komaxperframe);
    if (zt_winbox_windowtestressource(w, "Input"))
        zt_winbox_fileselect("Select input", "vid,avi,pkd,pkr,txc,tga,bmp,dds,gif,iff,lbm,pcx,*", v->input, -1, -1);
    if (zt_winbox_windowtestressource(w, "Output"))
        zt_winbox_fileselect("Select output", "vid,avi,pkd,pkr,txc,tga,gif,*", v->output, -1, -1);
    // generate runs only when the button was pressed, and the dialog is left only if it answers
    // false. After a finished or failed conversion the dialog stays open with its settings.
    if (zt_winbox_windowtestressource(w, "Generate") && !generate(v))
        return false;
    if (zt_winbox_windowtestressource(w, "Abort"))
        return false;
    if (zt_winbox_windowtestressource(w, "Sound frequency"))
        v->soundfrequency = zt_skeno_videosnapfrequency(v->soundfrequency);
    return true;
}

// Waits, presenting the screen, until no key, pad button or mouse button that would skip the
// video is still down.
void waitrelease()
{
    // Looks at the key just read as well as at the held state of the same keys. Without this wait
    // the click on View, still down when the player starts, could end the video at once.
    const auto down = [] {
        const int key = zt_keyboard_inkey();
        return key == kEsc || key == ' ' || key == 13 || zt_keyboard_getkey(kEsc) || zt_keyboard_getkey(' ') ||
               zt_keyboard_getkey(13) || zt_joystick_getbutton(0, 0) || zt_joystick_getbutton(0, 1) ||
               zt_mouse_getleftbutton() != 0 || zt_mouse_getrightbutton() != 0;
    };
    while (down())
        zt_screen_flush();
}

// The picture scaled to the screen until a mouse button is pressed.
void showpicture(const char* name)
{
    zt_tbitmap* picture = zt_bitmap_loadall(name);
    if (picture == nullptr)
        return;
    // The picture is stretched to both screen sides, so its proportions are not kept.
    zt_bitmap_changesize(picture, zt_screen_getsizex(), zt_screen_getsizey());
    zt_screen_drawbitmap(0, 0, picture, 0, 255, 255, 255, 255);
    zt_mouse_display();
    zt_bitmap_free(picture);
}

// The file's directory and its name without the extension.
void stemname(char* out, const char* filename)
{
    char name[512];
    zt_str_getfiledirectory(out, filename);
    zt_str_getfilename(name, filename);
    // Cuts at the last dot only: "clip.v2.avi" becomes "clip.v2". The scan stops before index 0,
    // so a name whose only dot comes first stays whole.
    for (int i = zt_str_getsize(name) - 1; i > 0; i--)
        if (name[i] == '.') {
            name[i] = 0;
            break;
        }
    zt_str_append(out, name);
}

// The choices of the media viewer. The window's controls work on these fields, so the object must
// live until the window is killed. zoom is passed on unchanged as the flags of zt_skeno_viewvideo.
struct viewer
{
    int32_t zoom = 0;
    int32_t kind = 0; // 0 picture, 1 video
    char file[512] = "";
};

zt_twbwindow* viewerwindow(viewer* v)
{
    zt_tbitmap* client = zt_winbox_windowcreatebitmap("Media viewer", 204, 71, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* w = zt_winbox_windowcreate("Media viewer", client, nullptr, 0, -1, -1);
    // Normal and Zoomed share the zoom field, and the two View as boxes share kind, so each pair
    // sets one value.
    zt_winbox_windowcreatecheckboxressource(w, "Normal", "Normal", 5, 5, 0, 0, &v->zoom, 0);
    zt_winbox_windowcreatecheckboxressource(w, "Zoomed", "Zoomed", 5, 15, 4, 0, &v->zoom, 0);
    zt_winbox_windowcreatecheckboxressource(w, "View as picture", "View as picture", 125, 5, 0, 0, &v->kind, 0);
    zt_winbox_windowcreatecheckboxressource(w, "View as video", "View as video", 125, 15, 0, 1, &v->kind, 0);
    zt_winbox_windowcreatecharinputressource(w, "File", "File", 33, 38, 36, v->file, 0);
    zt_winbox_windowcreatebuttonressource(w, "Select", "Select", nullptr, 2, 37, 0, 0, 0);
    zt_winbox_windowcreategroupboxressource(w, "Groupbox1", "", 2, 2, 197, 21, 0);
    zt_winbox_windowcreatelineressource(w, "Line0", "", 2, 30, 202, 0);
    zt_winbox_windowcreatelineressource(w, "Line1", "", 2, 52, 202, 0);
    zt_winbox_windowcreatebuttonressource(w, "View", "View", nullptr, 2, 59, 0, 0, 0);
    zt_winbox_windowcreatebuttonressource(w, "Cancel", "Cancel", nullptr, 174, 59, 0, 0, 0);
    return w;
}

void view(const viewer* v)
{
    if (v->file[0] == 0)
        return;
    if (v->kind == 1) {
        // The press that started the viewing has to be over before the player begins to look for
        // one.
        waitrelease();
        zt_skeno_viewvideo(v->file, "", 0, 0, v->zoom);
    } else {
        showpicture(v->file);
    }
}
} // namespace

void zt_skeno_videodefaults(zt_tskenovideo* v)
{
    *v = zt_tskenovideo{};
    v->crunch = 10;
    v->lostfactor = 1;
    v->framepersecond = 15;
    // This equals what the 4x preset gives at the default rate: 4 * 100 / 15 = 26.
    v->komaxperframe = 26;
}

int zt_skeno_videobudget(int speed, int framepersecond, int budget)
{
    // Each speed step stands for 100 Ko per second, shared among the frames and rounded down:
    // speed 2 at 15 frames gives 200 / 15 = 13 Ko. A rate of 0 cannot be divided by and leaves the
    // budget as it was.
    return framepersecond > 0 ? speed * 100 / framepersecond : budget;
}

int zt_skeno_videosnapfrequency(int frequency)
{
    // The steps must stay in falling order, as the first one not above the frequency is taken:
    // 30000 becomes 22050 and 48000 becomes 44100. Anything below 8000 becomes 0, which openoutput
    // reads as the input's own frequency.
    constexpr int kSteps[] = {44100, 22050, 16000, 11025, 8000};
    for (int step : kSteps)
        if (frequency >= step)
            return step;
    return 0;
}

void zt_skeno_videoorderframes(zt_tskenovideo* v, bool startchanged)
{
    // The field just edited gives way to the other one. With start 50 and end 20, an edited start
    // becomes 20 and an edited end becomes 50. While the end is still 0 a new start falls back to
    // 0, so the end has to be entered first.
    if (v->startframe <= v->endframe)
        return;
    if (startchanged)
        v->startframe = v->endframe;
    else
        v->endframe = v->startframe;
}

bool zt_skeno_videoframewanted(const zt_tskenovideo* v, int frame)
{
    // Two zeros mean no bounds at all. Otherwise both bounds are included and frames count from 0,
    // so 0 to 9 selects ten frames.
    if (v->startframe == 0 && v->endframe == 0)
        return true;
    return frame >= v->startframe && frame <= v->endframe;
}

void zt_skeno_createvideo()
{
    zt_tskenovideo v;
    zt_skeno_videodefaults(&v);
    zt_tbitmap* client = zt_winbox_windowcreatebitmap("Create video", 204, 137, nullptr, zt_winbox_getcolor1(),
                                                      zt_winbox_getcolor2(), zt_winbox_getcolor3());
    zt_twbwindow* w = zt_winbox_windowcreate("Create video", client, nullptr, 0, -1, -1);
    createvideocontrols(w, &v);
    for (int x, y;;) {
        // The controls are tested before the window is drawn, so a changed or snapped value shows
        // in the same pass. Leaving by a button and closing the window both end at the kill below,
        // while v still exists.
        if (!testvideodialog(w, &v))
            break;
        zt_winbox_windowdisplay(w);
        if (zt_winbox_windowtest(w, &x, &y) != 0)
            break;
    }
    zt_winbox_windowkill(w);
}

void zt_skeno_printvideoinfo()
{
    char name[512] = "";
    zt_winbox_fileselect("Select video", "vid,avi,pkd,pkr,tga,bmp,dds,gif,iff,lbm,pcx", name, -1, -1);
    if (name[0] == 0)
        return;
    zt_tvideostream* stream = zt_videostream_new();
    if (zt_videostream_open(stream, name, ZT_VIDEOSTREAM_READ) == 0) {
        zt_videostream_free(stream);
        return;
    }
    // Either may be null, for a file without pictures or without sound; the matching lines then
    // print 0.
    zt_tbitmap* picture = zt_videostream_getbitmap(stream);
    zt_tsound* sound = zt_videostream_getsound(stream);
    const struct
    {
        const char* label;
        int value;
    } kLines[] = {
        {"Nbframe: ", zt_videostream_getnbframe(stream)},
        {"Framepersecond: ", zt_videostream_getframepersecond(stream)},
        {"Sizex: ", picture != nullptr ? zt_bitmap_getsizex(picture) : 0},
        {"Sizey: ", picture != nullptr ? zt_bitmap_getsizey(picture) : 0},
        {"Frequency: ", sound != nullptr ? zt_sound_getfreq(sound) : 0},
        {"Stereo: ", sound != nullptr ? zt_sound_getstereo(sound) : 0},
    };
    char line[512];
    zt_winbox_printconsol("");
    zt_winbox_printconsol("Video informations:");
    zt_str_copy(line, "Name: ");
    zt_str_append(line, stream->name);
    zt_winbox_printconsol(line);
    for (const auto& l : kLines) {
        zt_str_copy(line, l.label);
        zt_str_appenddec(line, l.value);
        zt_winbox_printconsol(line);
    }
    // The stream is released only here, since its name and the picture and sound read above belong
    // to the time it is open.
    freestream(stream);
    zt_winbox_consol(-1, -1);
}

namespace {
// The viewer's sound, timer, stream and player, released however the playing ends: a run stopped
// while the player waited for input that cannot come leaves through the release too.
struct videoview
{
    zt_tvideostream* stream;
    zt_tvideoplayer* player = nullptr;
    videoview()
    {
        zt_sound_init();
        zt_driver_settimer();
        stream = zt_videostream_new();
    }
    ~videoview()
    {
        // The player goes first because it was made from the stream; the timer and the sound, set
        // up before both, go last. player is still null when no player was made.
        zt_videostream_freeplayer(player);
        freestream(stream);
        zt_driver_resettimer();
        zt_sound_reset();
    }
};
} // namespace

int zt_skeno_viewvideo(const char* filename, const char* audiofilename, int, int, int flags)
{
    videoview view;
    zt_videostream_open(view.stream, filename, ZT_VIDEOSTREAM_READ);
    // Replaces the stream's name with the path without its extension, before the player is made
    // from the stream.
    stemname(view.stream->name, filename);
    // The draw flag is added to whatever the caller passes, so the caller does not have to ask for
    // a visible picture.
    view.player = zt_videostream_newplayer(view.stream, flags | ZT_VIDEOPLAYER_DRAW);
    if (view.player != nullptr) {
        // A null audio name is turned into an empty one, the same value that the media viewer
        // passes.
        zt_videostream_setplayeraudiostream(view.player, audiofilename != nullptr ? audiofilename : "");
        zt_videostream_runplayer(view.player);
    }
    return 0;
}

void zt_skeno_viewpict()
{
    viewer v;
    zt_twbwindow* w = viewerwindow(&v);
    for (int x, y;;) {
        if (zt_winbox_windowtestressource(w, "Select"))
            zt_winbox_fileselect("Select bitmap file", "vid,pkd,pkr,tga,iff,pcx,bmp,dds,*", v.file, -1, -1);
        // The viewing runs inside this pass and returns here, after which the window is drawn
        // again with the same file and choices.
        if (zt_winbox_windowtestressource(w, "View"))
            view(&v);
        if (zt_winbox_windowtestressource(w, "Cancel"))
            break;
        zt_winbox_windowdisplay(w);
        if (zt_winbox_windowtest(w, &x, &y) == -1)
            break;
    }
    zt_winbox_windowkill(w);
}
