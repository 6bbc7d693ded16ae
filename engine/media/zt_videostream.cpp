/*
 * Gives pictures and sound one stream interface and passes each open, read, write and close to a
 * back-end chosen by the file's extension. Opening records the choice in videokind or soundkind,
 * and the later calls switch on these, so a stream must be opened before it is read or written.
 * The stream's own bitmap and sound hold one frame, which zt_videostream_setbitmap and
 * zt_videostream_setsound fill for writing. Closing drops the back-end and the frame but keeps the
 * settings. The second half wraps all this, and the player functions, for scripts.
 */
#include "engine/media/zt_videostream.hpp"

#include "engine/core/zt_console.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/script/zt_vekbind.hpp"

#include <cstdio>
#include <cstring>

namespace {
constexpr const char kFile[] = "zt_videostream.cpp";
constexpr const char kPluginHook[] = "zt_videostream_extension";
// Plug-in operations.
constexpr int kPluginOpen = 1;
constexpr int kPluginClose = 2;
constexpr int kPluginRead = 3;
constexpr int kPluginWrite = 4;
constexpr int kDefaultSizeX = 320;
constexpr int kDefaultSizeY = 240;
constexpr int kErrorColour = 0x8000;

// Close, read and write share this call: the stream goes in slot 0 and the operation in slot 4.
// The function itself takes no parameters, so all five slots are filled before it runs. The
// operation numbers are an agreement with the plug-ins and cannot be renumbered here alone.
int runplugin(zt_tvideostream* s, int operation)
{
    zt_plugin_callbacksetvoidparameter(0, s);
    zt_plugin_callbacksetvoidparameter(1, nullptr);
    zt_plugin_callbacksetintparameter(2, 0);
    zt_plugin_callbacksetvoidparameter(3, nullptr);
    zt_plugin_callbacksetintparameter(4, operation);
    return zt_plugin_callbackrunintfunction(s->plugin);
}

// The first plug-in that handles the extension opens the stream: asked with (null, null, 0, a
// text buffer, 0) for its extension, then with (stream, name, mode, null, 1).
bool openplugin(zt_tvideostream* s, const char* name, int mode)
{
    char extension[ZT_STR_SIZE];
    zt_str_getfileextension(extension, name);
    for (zt_tplugincallback* h = zt_plugin_extensionnext(nullptr, kPluginHook); h != nullptr;
         h = zt_plugin_extensionnext(h, kPluginHook)) {
        char handled[ZT_STR_SIZE] = "";
        zt_plugin_callbacksetvoidparameter(0, nullptr);
        zt_plugin_callbacksetvoidparameter(1, nullptr);
        zt_plugin_callbacksetintparameter(2, 0);
        zt_plugin_callbacksetvoidparameter(3, handled);
        zt_plugin_callbacksetintparameter(4, 0);
        zt_plugin_callbackrunintfunction(h);
        // The text comes from the plug-in, so an end is forced before it is compared.
        handled[ZT_STR_MAXLENGTH] = 0;
        if (zt_str_cmpcase(handled, extension) != 0)
            continue;
        // The slots still hold the values of the question about the extension, so each one is set
        // again for the open.
        zt_plugin_callbacksetvoidparameter(0, s);
        zt_plugin_callbacksetvoidparameter(1, const_cast<char*>(name));
        zt_plugin_callbacksetintparameter(2, mode);
        zt_plugin_callbacksetvoidparameter(3, nullptr);
        zt_plugin_callbacksetintparameter(4, kPluginOpen);
        // The first plug-in with a matching extension decides: if it refuses, later ones are not
        // asked.
        if (zt_plugin_callbackrunintfunction(h) == 0)
            return false;
        // Stored after success alone, since zt_videostream_close sends the close operation to
        // whatever plug-in stands here.
        s->plugin = h;
        return true;
    }
    return false;
}

// The back-end of the extension, opened.
bool openbackend(zt_tvideostream* s, const char* name, int mode)
{
    // The sequence kinds must stay consecutive from PCX to PKD, as this loop and
    // zt_videostream_close treat them as a range. The + 1 skips the first character of the
    // back-end's extension; the tests below pass bare names such as "wav".
    for (int kind = ZT_VIDEOSTREAM_PCX; kind <= ZT_VIDEOSTREAM_PKD; kind++)
        if (zt_sound_isextension(name, zt_videostream_sequenceextension(kind) + 1)) {
            // The kind is set before the back-end runs, which therefore receives a stream that
            // already carries it.
            s->videokind = kind;
            return zt_videostream_opensequence(s, name, mode) != 0;
        }
    // This extension and "snd" are answered with a refusal here, so the plug-ins are not searched
    // for them.
    if (zt_sound_isextension(name, "avi")) {
        s->videokind = ZT_VIDEOSTREAM_AVI;
        return false;
    }
    if (zt_sound_isextension(name, "wav")) {
        // Only soundkind is set; videokind stays at the NONE that closing left, and this is how
        // zt_videostream_read recognises a stream of sound alone.
        s->soundkind = ZT_VIDEOSTREAM_WAV;
        return zt_videostream_openwav(s, name, mode) != 0;
    }
    if (zt_sound_isextension(name, "snd")) {
        s->soundkind = ZT_VIDEOSTREAM_SND;
        return false;
    }
    if (zt_sound_isextension(name, "vid")) {
        s->videokind = ZT_VIDEOSTREAM_VID;
        return zt_videostream_openvid(s, name, mode) != 0;
    }
    s->videokind = ZT_VIDEOSTREAM_PLUGIN;
    return openplugin(s, name, mode);
}

// The frame's picture and sound, made when the stream has pictures or sound and none yet.
// A frame's sound follows the rate of a sound track's file: a stream whose frame sound the heaps
// cannot hold goes without it, as one too large for a sound.
void makeframe(zt_tvideostream* s)
{
    // A frame rate of 0 means a stream without pictures. A bitmap or sound that is already there
    // is kept, so neither is made twice.
    if (s->framepersecond != 0 && s->bitmap == nullptr)
        s->bitmap = zt_bitmap_create(s->name, s->sizex, s->sizey, 16);
    if (s->soundfrequency != 0 && s->sampleperframe != 0 && s->sound == nullptr &&
        zt_lowmem_canalloc(zt_sound_bytes(s->sampleperframe, s->soundstereo)))
        s->sound = zt_sound_create(s->name, s->soundfrequency, s->soundstereo, s->sampleperframe);
}

// The console line of a stream still open whose close failed, by the stream's name (a vid file's
// own line names the file and the reason).
void unfinished(const char* name)
{
    char line[ZT_STR_SIZE * 2];
    // A name too long for the line is cut by snprintf, not written past its end.
    std::snprintf(line, sizeof line, "zt_videostream_open() error: cannot close the stream \"%s\" still open", name);
    zt_winbox_printcolorconsol(line, kErrorColour);
}

bool reading(const zt_tvideostream* s) { return s != nullptr && s->filemode == ZT_VIDEOSTREAM_READ; }
bool writing(const zt_tvideostream* s)
{
    // Any mode other than reading and closed counts as writing.
    return s != nullptr && s->filemode != ZT_VIDEOSTREAM_READ && s->filemode != ZT_VIDEOSTREAM_CLOSED;
}
} // namespace

// Resets the stream to its unopened state but carries the parent and its callback across, since
// they belong to the stream's owner and zt_videostream_free still needs them. It releases nothing:
// the pointers to picture, sound and back-end state are simply overwritten, so whatever they own
// must be gone before.
void zt_videostream_clear(zt_tvideostream* s)
{
    void* parent = s->parentclass;
    void (*callback)(void*) = s->deletecallback;
    *s = zt_tvideostream{};
    s->parentclass = parent;
    s->deletecallback = callback;
    s->filemode = ZT_VIDEOSTREAM_CLOSED;
    s->currentframe = -1;
    s->soundchannel = -1;
}

zt_tvideostream* zt_videostream_new()
{
    // The memory comes from the allocator without a constructor, so zt_videostream_clear gives the
    // fields their starting values, among them the -1 of currentframe and soundchannel.
    auto* s = static_cast<zt_tvideostream*>(zt_mem_clearallocdebug(sizeof(zt_tvideostream), kFile, __LINE__));
    if (s != nullptr)
        zt_videostream_clear(s);
    return s;
}

void zt_videostream_free(zt_tvideostream* s)
{
    if (s == nullptr)
        return;
    // The owner is told while the stream's memory still exists, and is given its own pointer, not
    // the stream. Without both a parent and a callback nobody is called.
    if (s->parentclass != nullptr && s->deletecallback != nullptr)
        s->deletecallback(s->parentclass);
    zt_mem_deallocdebug(s, kFile, __LINE__);
}

int zt_videostream_open(zt_tvideostream* s, const char* name, int mode)
{
    if (s == nullptr || name == nullptr)
        return 0;
    // A stream still open is closed first: its back-end, picture and sound are made for the
    // old file, and a refused open would otherwise lose them. A file it was writing that cannot
    // be completed is said, as no caller is left to hear the close's answer.
    if (zt_videostream_close(s) != 0)
        unfinished(s->name);
    // This test comes after the close, so a missing or empty file still ends the stream that was
    // open before. Clearing also wipes sizes and rates set beforehand, as does a refusal by the
    // back-end further down.
    if (mode == ZT_VIDEOSTREAM_READ && zt_file_getsize(name) <= 0) {
        zt_videostream_clear(s);
        return 0;
    }
    // The stream keeps the result of zt_str_getfilename, while the back-end is given the name as
    // the caller wrote it.
    zt_str_getfilename(s->name, name);
    s->filemode = mode;
    // Sizes below 1 become 320 x 240 before the back-end runs, so a writer that set none still has
    // a usable picture size.
    s->sizex = s->sizex < 1 ? kDefaultSizeX : s->sizex;
    s->sizey = s->sizey < 1 ? kDefaultSizeY : s->sizey;
    if (!openbackend(s, name, mode)) {
        zt_videostream_clear(s);
        return 0;
    }
    // The frame is made last, so that it follows the sizes and rates as the back-end left them.
    makeframe(s);
    return 1;
}

// Ends the back-end, frees the frame and returns 0, or the failure of a vid file or plug-in; the
// other kinds report none. Name, sizes and rates stay as they are, so a stream can be opened again
// with the same settings and zt_videostream_open can still name it in its message.
int zt_videostream_close(zt_tvideostream* s)
{
    if (s == nullptr)
        return 0;
    int result = 0;
    // The picture kind is asked first; a wav is reached because its videokind is NONE and matches
    // none of the tests before it.
    if (s->videokind >= ZT_VIDEOSTREAM_PCX && s->videokind <= ZT_VIDEOSTREAM_PKD)
        zt_videostream_closesequence(s);
    else if (s->videokind == ZT_VIDEOSTREAM_VID)
        result = zt_videostream_closevid(s);
    else if (s->videokind == ZT_VIDEOSTREAM_PLUGIN && s->plugin != nullptr)
        result = runplugin(s, kPluginClose) < 0 ? -1 : 0;
    else if (s->soundkind == ZT_VIDEOSTREAM_WAV)
        zt_videostream_closewav(s);
    zt_bitmap_free(s->bitmap);
    zt_sound_free(s->sound);
    // With the pointers null, the next open makes a new frame and a second close cannot free the
    // old one again.
    s->bitmap = nullptr;
    s->sound = nullptr;
    // A closed stream keeps no back-end: its state is gone.
    s->videokind = s->soundkind = ZT_VIDEOSTREAM_NONE;
    s->videostate = s->soundstate = nullptr;
    s->plugin = nullptr;
    s->currentframe = -1;
    s->filemode = ZT_VIDEOSTREAM_CLOSED;
    return result;
}

// Gives 0 for a null stream or one not open for reading; otherwise the answer is the back-end's
// own, except for the fixed values of the kinds without a reader.
int zt_videostream_read(zt_tvideostream* s)
{
    if (!reading(s))
        return 0;
    switch (s->videokind) {
    case ZT_VIDEOSTREAM_AVI: return -1;
    case ZT_VIDEOSTREAM_VID: return zt_videostream_readvid(s);
    case ZT_VIDEOSTREAM_PLUGIN: return runplugin(s, kPluginRead);
    case ZT_VIDEOSTREAM_NONE: return s->soundkind == ZT_VIDEOSTREAM_WAV ? zt_videostream_readwav(s) : 0;
    // The kinds not named above are the picture sequences, so a new kind needs its own case or it
    // ends up here.
    default: return zt_videostream_readsequence(s);
    }
}

int zt_videostream_write(zt_tvideostream* s)
{
    if (!writing(s))
        return 0;
    // A stream of sound alone has the videokind NONE, so writing it gives -1, whereas a stream not
    // open for writing gives 0.
    switch (s->videokind) {
    case ZT_VIDEOSTREAM_VID: return zt_videostream_writevid(s);
    case ZT_VIDEOSTREAM_PLUGIN: return runplugin(s, kPluginWrite);
    case ZT_VIDEOSTREAM_NONE:
    case ZT_VIDEOSTREAM_AVI: return -1;
    default: return zt_videostream_writesequence(s);
    }
}

void zt_videostream_setbitmap(zt_tvideostream* s, zt_tbitmap* bitmap)
{
    if (s == nullptr || s->bitmap == nullptr || bitmap == nullptr)
        return;
    // The work is done on a copy, so the caller's bitmap keeps its depth and size. The copy is
    // brought to the 16 bits that makeframe uses and to the stream's size, then drawn over the
    // stream's own bitmap, whose pointer stays the same.
    zt_tbitmap* copy = zt_bitmap_copy(bitmap);
    zt_bitmap_convert(copy, 16);
    zt_bitmap_changesize(copy, s->sizex, s->sizey);
    zt_bitmap_drawbitmap(s->bitmap, 0, 0, copy, 0, 255, 255, 255, 255);
    zt_bitmap_free(copy);
}

void zt_videostream_setsound(zt_tvideostream* s, zt_tsound* sound)
{
    if (s == nullptr || s->sound == nullptr || sound == nullptr)
        return;
    // As with the picture, the caller's sound stays untouched: a copy is converted to the stream's
    // rate and channels, then laid into the frame's sound from its start.
    zt_tsound* copy = zt_sound_copy(sound);
    zt_sound_convert(copy, s->soundfrequency, s->soundstereo);
    zt_sound_copysound(s->sound, 0, copy);
    zt_sound_free(copy);
}

zt_tbitmap* zt_videostream_getbitmap(const zt_tvideostream* s) { return s ? s->bitmap : nullptr; }
zt_tsound* zt_videostream_getsound(const zt_tvideostream* s) { return s ? s->sound : nullptr; }
int zt_videostream_getnbframe(const zt_tvideostream* s) { return s ? s->nbframe : 0; }
int zt_videostream_getframepersecond(const zt_tvideostream* s) { return s ? s->framepersecond : 0; }

// ---------------------------------------------------------------------------------------------
// Script bindings: the stream (or player) first; a null one is reported and gives 0.

namespace {
// The caller passes its own line, so the report of a null argument points at the binding that was
// called and not at this helper.
zt_tvideostream* streamargument(int line) { return zt_vek_requiredargument<zt_tvideostream>(0, kFile, line); }
zt_tvideoplayer* playerargument(int line) { return zt_vek_requiredargument<zt_tvideoplayer>(0, kFile, line); }

// A getter of a field of the stream of argument 0.
template <int32_t zt_tvideostream::*Field>
int getfield()
{
    // The field is fixed at compile time, so each use in the table below is a separate plain
    // function without parameters.
    const zt_tvideostream* s = streamargument(__LINE__);
    return s != nullptr ? s->*Field : 0;
}

// A setter that stores argument 1 in a field.
template <int32_t zt_tvideostream::*Field>
int setfield()
{
    // The number is stored as the script gives it, with no range check; sizes below 1 are replaced
    // at the next open.
    if (zt_tvideostream* s = streamargument(__LINE__))
        s->*Field = zt_vek_argumentint(1);
    return 0;
}

// Fields of type void* need their own pair of templates, because a pointer to an int32_t member
// cannot name them.
template <void* zt_tvideostream::*Field>
void* getpointer()
{
    const zt_tvideostream* s = streamargument(__LINE__);
    return s != nullptr ? s->*Field : nullptr;
}

template <void* zt_tvideostream::*Field>
int setpointer()
{
    if (zt_tvideostream* s = streamargument(__LINE__))
        s->*Field = zt_vek_argumentvoid(1);
    return 0;
}

int zt_gvideostream_ginstall() { return zt_vek_ginstallbinding(zt_videostream_ginstall, kFile, __LINE__); }
void* zt_gvideostream_getparentclass() { return getpointer<&zt_tvideostream::parentclass>(); }

int zt_gvideostream_setparentclass()
{
    // Parent and callback are stored together, since zt_videostream_free makes its call only when
    // both are there.
    if (zt_tvideostream* s = streamargument(__LINE__)) {
        s->parentclass = zt_vek_argumentvoid(1);
        s->deletecallback = reinterpret_cast<void (*)(void*)>(zt_vek_argumentvoid(2));
    }
    return 0;
}

void* zt_gvideostream_new() { return zt_videostream_new(); }

int zt_gvideostream_free()
{
    if (zt_tvideostream* s = streamargument(__LINE__))
        zt_videostream_free(s);
    return 0;
}

int zt_gvideostream_open()
{
    zt_tvideostream* s = streamargument(__LINE__);
    // The string argument is a temporary that lives until the whole expression ends, so its text
    // lasts through the open.
    return s != nullptr ? zt_videostream_open(s, zt_tvekstringargument(1).text, zt_vek_argumentint(2)) : 0;
}

int zt_gvideostream_close()
{
    zt_tvideostream* s = streamargument(__LINE__);
    return s != nullptr ? zt_videostream_close(s) : 0;
}

int zt_gvideostream_read()
{
    zt_tvideostream* s = streamargument(__LINE__);
    return s != nullptr ? zt_videostream_read(s) : 0;
}

int zt_gvideostream_write()
{
    zt_tvideostream* s = streamargument(__LINE__);
    return s != nullptr ? zt_videostream_write(s) : 0;
}

// The result is the address of the stream itself, which reads as the name only while name is the
// first member of the struct.
void* zt_gvideostream_getname() { return streamargument(__LINE__); }

int zt_gvideostream_setname()
{
    // The next successful open replaces this name with that of its file.
    if (zt_tvideostream* s = streamargument(__LINE__))
        zt_str_copy(s->name, zt_tvekstringargument(1).text);
    return 0;
}

void* zt_gvideostream_getbitmap()
{
    zt_tvideostream* s = streamargument(__LINE__);
    return s != nullptr ? s->bitmap : nullptr;
}

void* zt_gvideostream_getsound()
{
    zt_tvideostream* s = streamargument(__LINE__);
    return s != nullptr ? s->sound : nullptr;
}

// The picture's size when there is one, else the stored one; the same for the sound.
int zt_gvideostream_getsizex()
{
    zt_tvideostream* s = streamargument(__LINE__);
    // If a script sets the width to 640 while a 320 wide picture exists, this still gives 320;
    // after a close the picture is gone and 640 is returned.
    return s == nullptr ? 0 : s->bitmap != nullptr ? zt_bitmap_getsizex(s->bitmap) : s->sizex;
}

int zt_gvideostream_getsizey()
{
    zt_tvideostream* s = streamargument(__LINE__);
    return s == nullptr ? 0 : s->bitmap != nullptr ? zt_bitmap_getsizey(s->bitmap) : s->sizey;
}

int zt_gvideostream_getsoundfrequency()
{
    zt_tvideostream* s = streamargument(__LINE__);
    // A rate set while a sound exists shows up here once that sound is gone.
    return s == nullptr ? 0 : s->sound != nullptr ? zt_sound_getfreq(s->sound) : s->soundfrequency;
}

int zt_gvideostream_getsoundstereo()
{
    zt_tvideostream* s = streamargument(__LINE__);
    return s == nullptr ? 0 : s->sound != nullptr ? zt_sound_getstereo(s->sound) : s->soundstereo;
}

int zt_gvideostream_setsoundfrequency()
{
    zt_tvideostream* s = streamargument(__LINE__);
    // 0 is ignored, because makeframe takes it to mean a stream without sound.
    if (s != nullptr && zt_vek_argumentint(1) != 0)
        s->soundfrequency = zt_vek_argumentint(1);
    return 0;
}

int zt_gvideostream_setsoundstereo()
{
    // Just the lowest bit is kept, so the field stays 0 or 1: 3 is stored as 1 and 2 as 0.
    if (zt_tvideostream* s = streamargument(__LINE__))
        s->soundstereo = zt_vek_argumentint(1) & 1;
    return 0;
}

int zt_gvideostream_setbitmap()
{
    // The script's pointer is cast without a check of what it points to; a null one is ignored by
    // zt_videostream_setbitmap.
    if (zt_tvideostream* s = streamargument(__LINE__))
        zt_videostream_setbitmap(s, static_cast<zt_tbitmap*>(zt_vek_argumentvoid(1)));
    return 0;
}

int zt_gvideostream_setsound()
{
    if (zt_tvideostream* s = streamargument(__LINE__))
        zt_videostream_setsound(s, static_cast<zt_tsound*>(zt_vek_argumentvoid(1)));
    return 0;
}

void* zt_gvideostream_newplayer()
{
    zt_tvideostream* s = streamargument(__LINE__);
    // Argument 1 is read only when there is a stream, and is handed on unchanged.
    return s != nullptr ? zt_videostream_newplayer(s, zt_vek_argumentint(1)) : nullptr;
}

void* zt_gvideostream_getplayervideostream()
{
    zt_tvideoplayer* p = playerargument(__LINE__);
    return p != nullptr ? p->stream : nullptr;
}

int zt_gvideostream_setplayeraudiostream()
{
    if (zt_tvideoplayer* p = playerargument(__LINE__))
        zt_videostream_setplayeraudiostream(p, zt_tvekstringargument(1).text);
    return 0;
}

int zt_gvideostream_streamplayer()
{
    zt_tvideoplayer* p = playerargument(__LINE__);
    return p != nullptr ? zt_videostream_streamplayer(p) : 0;
}

int zt_gvideostream_runplayer()
{
    // Unlike zt_gvideostream_streamplayer, which returns the player's answer, this gives 0 in
    // every case.
    if (zt_tvideoplayer* p = playerargument(__LINE__))
        zt_videostream_runplayer(p);
    return 0;
}

int zt_gvideostream_freeplayer()
{
    if (zt_tvideoplayer* p = playerargument(__LINE__))
        zt_videostream_freeplayer(p);
    return 0;
}

using S = zt_tvideostream;
} // namespace

int zt_videostream_ginstall(zt_tvek* vekclass)
{
    // The strings are the names scripts call, so changing one breaks the scripts that use it.
    // Size, rate and stereo have getters of their own because the live picture or sound goes
    // before the stored field, and the setters of rate and stereo filter their value; the plain
    // fields use the templates.
    static const zt_tvekbinding bindings[] = {
        {"zt_videostream_ginstall", zt_gvideostream_ginstall},
        {"zt_videostream_getparentclass", zt_gvideostream_getparentclass},
        {"zt_videostream_setparentclass", zt_gvideostream_setparentclass},
        {"zt_videostream_new", zt_gvideostream_new},
        {"zt_videostream_free", zt_gvideostream_free},
        {"zt_videostream_open", zt_gvideostream_open},
        {"zt_videostream_close", zt_gvideostream_close},
        {"zt_videostream_read", zt_gvideostream_read},
        {"zt_videostream_write", zt_gvideostream_write},
        {"zt_videostream_getname", zt_gvideostream_getname},
        {"zt_videostream_getnbframe", getfield<&S::nbframe>},
        {"zt_videostream_getframepersecond", getfield<&S::framepersecond>},
        {"zt_videostream_getbitmap", zt_gvideostream_getbitmap},
        {"zt_videostream_getsound", zt_gvideostream_getsound},
        {"zt_videostream_getsizex", zt_gvideostream_getsizex},
        {"zt_videostream_getsizey", zt_gvideostream_getsizey},
        {"zt_videostream_getsoundfrequency", zt_gvideostream_getsoundfrequency},
        {"zt_videostream_getsoundstereo", zt_gvideostream_getsoundstereo},
        {"zt_videostream_getvideocrunch", getfield<&S::videocrunch>},
        {"zt_videostream_getquantization", getfield<&S::quantization>},
        {"zt_videostream_getsoundcrunch", getfield<&S::soundcrunch>},
        {"zt_videostream_getsampleperframe", getfield<&S::sampleperframe>},
        {"zt_videostream_getfilemode", getfield<&S::filemode>},
        {"zt_videostream_getmaxsizeperframe", getfield<&S::maxsizeperframe>},
        {"zt_videostream_getcurrentframe", getfield<&S::currentframe>},
        {"zt_videostream_getvideopointer", getpointer<&S::videostate>},
        {"zt_videostream_getsoundpointer", getpointer<&S::soundstate>},
        {"zt_videostream_setname", zt_gvideostream_setname},
        {"zt_videostream_setsizex", setfield<&S::sizex>},
        {"zt_videostream_setsizey", setfield<&S::sizey>},
        {"zt_videostream_setvideocrunch", setfield<&S::videocrunch>},
        {"zt_videostream_setquantization", setfield<&S::quantization>},
        {"zt_videostream_setmaxsizeperframe", setfield<&S::maxsizeperframe>},
        {"zt_videostream_setframepersecond", setfield<&S::framepersecond>},
        {"zt_videostream_setsoundfrequency", zt_gvideostream_setsoundfrequency},
        {"zt_videostream_setsoundstereo", zt_gvideostream_setsoundstereo},
        {"zt_videostream_setbitmap", zt_gvideostream_setbitmap},
        {"zt_videostream_setsound", zt_gvideostream_setsound},
        {"zt_videostream_setsoundcrunch", setfield<&S::soundcrunch>},
        {"zt_videostream_setcurrentframe", setfield<&S::currentframe>},
        {"zt_videostream_setvideopointer", setpointer<&S::videostate>},
        {"zt_videostream_setsoundpointer", setpointer<&S::soundstate>},
        {"zt_videostream_setsampleperframe", setfield<&S::sampleperframe>},
        {"zt_videostream_setnbframe", setfield<&S::nbframe>},
        {"zt_videostream_newplayer", zt_gvideostream_newplayer},
        {"zt_videostream_getplayervideostream", zt_gvideostream_getplayervideostream},
        {"zt_videostream_setplayeraudiostream", zt_gvideostream_setplayeraudiostream},
        {"zt_videostream_streamplayer", zt_gvideostream_streamplayer},
        {"zt_videostream_runplayer", zt_gvideostream_runplayer},
        {"zt_videostream_freeplayer", zt_gvideostream_freeplayer},
    };
    // The array is passed without a count or an end mark, so a new entry in the table is all that
    // a new binding needs here.
    zt_vek_registerbindings(vekclass, bindings);
    return 0;
}
