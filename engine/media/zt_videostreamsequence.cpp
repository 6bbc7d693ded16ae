#include "engine/media/zt_videostreamsequence.hpp"

#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_videostream.hpp"

#include <cstring>

namespace {
constexpr const char kFile[] = "zt_videostreamsequence.cpp";
constexpr int kNameForms = 6;
// The frame rate a picture sequence takes while none is set.
constexpr int kDefaultRate = 15;

struct kind
{
    const char* extension;
    zt_tbitmap* (*load)(const char*);
    int (*save)(zt_tbitmap*, const char*); // null: no writer
};

// A pkd frame is written packed at crunch level 5.
int savepkd(zt_tbitmap* b, const char* name)
{
    zt_bitmap_crunch(b, 5);
    return zt_bitmap_save(b, name);
}

const kind kKinds[] = {{".pcx", zt_bitmap_loadpcx, nullptr},           {".iff", zt_bitmap_loadiff, nullptr},
                       {".bmp", zt_bitmap_loadbmp, nullptr},           {".gif", zt_bitmap_loadgif, zt_bitmap_savegif},
                       {".tga", zt_bitmap_loadtga, zt_bitmap_savetga}, {".dds", zt_bitmap_loaddds, nullptr},
                       {".pkr", zt_bitmap_loadpkr, zt_bitmap_savepkr}, {".pkd", zt_bitmap_load, savepkd}};

const kind& kindof(const zt_tvideostream* s) { return kKinds[s->videokind - ZT_VIDEOSTREAM_PCX]; }
char* base(zt_tvideostream* s) { return static_cast<char*>(s->videostate); }

// Frame n's file name of the form with zeros zeros before the number.
void framename(char* out, const char* base, int zeros, int n, const char* extension)
{
    zt_str_copy(out, base);
    for (int k = 0; k < zeros; k++)
        zt_str_append(out, "0");
    zt_str_appenddec(out, n);
    zt_str_append(out, extension);
}

bool frameexists(const zt_tvideostream* s, const char* base, int n)
{
    char name[ZT_STR_SIZE];
    for (int zeros = 0; zeros < kNameForms; zeros++) {
        framename(name, base, zeros, n, kindof(s).extension);
        if (zt_file_getsize(name) != 0)
            return true;
    }
    return false;
}

zt_tbitmap* loadframe(const zt_tvideostream* s, const char* base, int n)
{
    char name[ZT_STR_SIZE];
    for (int zeros = 0; zeros < kNameForms; zeros++) {
        framename(name, base, zeros, n, kindof(s).extension);
        if (zt_tbitmap* b = kindof(s).load(name))
            return b;
    }
    return nullptr;
}

// The file's directory and base name: the frames and the sound track lie beside the file.
void pathbase(char* out, const char* name)
{
    char file[ZT_STR_SIZE];
    zt_str_getfiledirectory(out, name);
    zt_str_getfilename(file, name);
    zt_str_append(out, file);
}

// The sound track: the file's base name with ".wav", then shorter and shorter bases. (The snd
// companion it would try in between refuses every file.)
void findsoundtrack(zt_tvideostream* s, const char* name)
{
    char directory[ZT_STR_SIZE], file[ZT_STR_SIZE], candidate[ZT_STR_SIZE];
    zt_str_getfiledirectory(directory, name);
    zt_str_getfilename(file, name);
    for (int length = zt_str_getsize(file); length > 0; file[--length] = 0) {
        zt_str_copy(candidate, directory);
        zt_str_append(candidate, file);
        zt_str_append(candidate, ".wav");
        if (zt_file_getsize(candidate) > 0 && zt_videostream_openwav(s, candidate, ZT_VIDEOSTREAM_READ) != 0) {
            s->soundkind = ZT_VIDEOSTREAM_WAV;
            return;
        }
    }
}

bool openread(zt_tvideostream* s, const char* name)
{
    findsoundtrack(s, name);
    char* b = base(s);
    pathbase(b, name);
    for (int length = zt_str_getsize(b); length > 0 && b[length - 1] >= '0' && b[length - 1] <= '9'; length--)
        b[length - 1] = 0;
    s->nbframe = 0;
    while (frameexists(s, b, s->nbframe))
        s->nbframe++;
    zt_tbitmap* first = s->nbframe > 0 ? kindof(s).load(name) : nullptr;
    if (first == nullptr)
        return false;
    s->sizex = zt_bitmap_getsizex(first);
    s->sizey = zt_bitmap_getsizey(first);
    s->framepersecond = s->framepersecond == 0 ? kDefaultRate : s->framepersecond;
    zt_bitmap_free(first);
    return true;
}

struct wavstate
{
    zt_tsoundwavinfo* info;
    int file;
    int32_t position;
};

wavstate* wav(zt_tvideostream* s) { return static_cast<wavstate*>(s->soundstate); }
} // namespace

const char* zt_videostream_sequenceextension(int kind) { return kKinds[kind - ZT_VIDEOSTREAM_PCX].extension; }

int zt_videostream_opensequence(zt_tvideostream* s, const char* name, int mode)
{
    s->videostate = zt_mem_clearallocdebug(ZT_STR_SIZE, kFile, __LINE__);
    bool open = false;
    if (mode == ZT_VIDEOSTREAM_READ)
        open = openread(s, name);
    else if (kindof(s).save != nullptr) {
        pathbase(base(s), name);
        open = true;
    }
    if (!open)
        zt_videostream_closesequence(s);
    return open ? 1 : 0;
}

int zt_videostream_readsequence(zt_tvideostream* s)
{
    if (++s->currentframe >= s->nbframe)
        s->currentframe = 0;
    zt_tbitmap* b = loadframe(s, base(s), s->currentframe);
    if (b == nullptr) {
        s->currentframe = 0;
        b = loadframe(s, base(s), 0);
    }
    if (b == nullptr) {
        s->currentframe = -1;
        std::memset(zt_bitmap_getpicture(s->bitmap), 0, static_cast<size_t>(zt_bitmap_getsize(s->bitmap)));
    } else {
        zt_videostream_setbitmap(s, b);
        zt_bitmap_free(b);
    }
    if (s->sound != nullptr && s->soundkind == ZT_VIDEOSTREAM_WAV)
        zt_videostream_readwav(s);
    return s->currentframe;
}

int zt_videostream_writesequence(zt_tvideostream* s)
{
    if (kindof(s).save == nullptr)
        return -1;
    s->currentframe++;
    char name[ZT_STR_SIZE];
    framename(name, base(s), 0, s->currentframe, kindof(s).extension);
    zt_tbitmap* copy = zt_bitmap_copy(s->bitmap);
    const int written = kindof(s).save(copy, name);
    zt_bitmap_free(copy);
    return written == 0 ? s->currentframe : -1;
}

void zt_videostream_closesequence(zt_tvideostream* s)
{
    zt_mem_deallocdebug(s->videostate, kFile, __LINE__);
    s->videostate = nullptr;
    if (s->soundkind == ZT_VIDEOSTREAM_WAV)
        zt_videostream_closewav(s);
}

int zt_videostream_openwav(zt_tvideostream* s, const char* name, int mode)
{
    if (mode != ZT_VIDEOSTREAM_READ)
        return 0;
    zt_tsoundwavinfo* info = nullptr;
    const int file = zt_sound_openwavdata(name, &info);
    if (file < 0)
        return 0;
    auto* w = static_cast<wavstate*>(zt_mem_clearallocdebug(sizeof(wavstate), kFile, __LINE__));
    *w = {info, file, 0};
    s->soundstate = w;
    s->soundfrequency = info->samplerate;
    s->soundstereo = info->channels != 1 ? 1 : 0;
    if (s->videostate != nullptr)
        s->sampleperframe = s->soundfrequency / (s->framepersecond > 0 ? s->framepersecond : kDefaultRate);
    else
        s->sampleperframe = s->maxsizeperframe / (s->soundstereo ? 4 : 2);
    return 1;
}

int zt_videostream_readwav(zt_tvideostream* s)
{
    wavstate* w = wav(s);
    if (w != nullptr && s->sound != nullptr) {
        zt_sound_crunch(s->sound, 0);
        zt_sound_readwavdata(w->file, w->info, &w->position, s->sound->buffer, s->sound->size, true);
    }
    return 0;
}

void zt_videostream_closewav(zt_tvideostream* s)
{
    wavstate* w = wav(s);
    if (w == nullptr)
        return;
    zt_file_close(w->file);
    zt_sound_freewavinfo(w->info);
    zt_mem_deallocdebug(w, kFile, __LINE__);
    s->soundstate = nullptr;
}
