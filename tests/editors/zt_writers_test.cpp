// The engine's writers of every kind of file on a disc that is full: each answers that it did not
// write and leaves the old file as it was, nothing written beside it; on a disc with room each
// answers 0 and the file is new. The files are small, so that their bytes reach the disc only at
// the close. The scripts reach the writers through bindings that hand the answer on.
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "engine/bind/zt_filebind.hpp"
#include "engine/bind/zt_filevirtualbind.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/editors/converters/zt_converter3d.hpp"
#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "engine/files/zt_filevirtualbuilder.hpp"
#include "engine/files/zt_packfile.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_videostream.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekhelp.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/editors/zt_converter3dtest.hpp"
#include "tests/support/zt_bindtest.hpp"
#include "tests/support/zt_filesizelimit.hpp"

namespace {

// Adds a listing of the disc folder to the converter fixture, whose scene and folder the tests
// use. The writers get bare names such as "out.scn" and the folder reads the same names back, so
// both must resolve to the same directory.
class WritersTest : public ZtConverter3dTest
{
protected:
    // The names in the disc folder.
    std::set<std::string> names() const
    {
        // A directory iterator gives its entries in no fixed order; the set sorts them, so that a
        // listing from before a write can be compared with one from after it.
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            found.insert(entry.path().filename().string());
        return found;
    }
};

// A record of its kind written to the file: the writer's answer.
struct writer
{
    // Names the file that is laid down as the old one and checked afterwards, and is also passed
    // to write. A writer that picks its own target, as the backup of in.bin does, ignores the
    // argument, so this name must then match the target exactly.
    const char* file;
    // Must answer exactly 0 or -1. It runs twice per entry, first on the full disc and then with
    // room, so it has to build what it needs anew and leave nothing behind that would disturb the
    // second run.
    std::function<int(zt_tscn3d* scene, const char* name)> write;
};

// Each record is made anew for the write and freed after it.
template <typename T, typename Free>
int written(T* record, Free free, const std::function<int(T*)>& write)
{
    // The answer is kept before the record goes, on failure as on success. Callers spell out T,
    // because a lambda cannot be deduced as a std::function; with T given it simply converts.
    const int answer = write(record);
    free(record);
    return answer;
}

int picture(const char* name)
{
    // The picture entries share this one bitmap and differ only in the extension of the name. The
    // lambda may capture name by reference, as it is called before written returns.
    return written<zt_tbitmap>(zt_bitmap_create("picture", 8, 8, 24), zt_bitmap_free,
                               [&](zt_tbitmap* b) { return zt_bitmap_saveall(b, name); });
}

int sound(const char* name)
{
    return written<zt_tsound>(zt_sound_create("sound", 22050, 0, 64), zt_sound_free,
                              [&](zt_tsound* s) { return zt_sound_saveall(s, name); });
}

// A video of one frame: its close answers for the file.
int video(const char* name)
{
    zt_tvideostream* stream = zt_videostream_new();
    stream->sizex = 8;
    stream->sizey = 8;
    stream->framepersecond = 10;
    // The open answers 1 when it succeeds, unlike the saves, so it is turned into 0 or -1 to be
    // joined with the answer of the close.
    int answer = zt_videostream_open(stream, name, 0) == 1 ? 0 : -1;
    zt_videostream_write(stream);
    // Or-ing keeps a failure from either side: 0 | 0 stays 0, while 0 | -1 and -1 | 0 both give
    // -1. A close that succeeds therefore cannot hide an open that failed.
    answer |= zt_videostream_close(stream);
    zt_videostream_free(stream);
    return answer;
}

// The save function is a parameter, so that the plain text form and the document form are tried on
// the same one-line document.
int text(const char* name, int (*save)(zt_ttexteditor*, const char*))
{
    zt_ttexteditor* document = zt_winbox_texteditornew();
    zt_winbox_texteditorinsertline(document, "a line of text", 0, 0, 0);
    return written<zt_ttexteditor>(document, zt_winbox_texteditorfree,
                                   [&](zt_ttexteditor* d) { return save(d, name); });
}

// The disc's file "in.bin", which the copies read (written before the disc is full).
constexpr char kSource[] = "in.bin";

// A plug-in writer of its extension: it writes through the engine's writer of its kind and
// answers what that answers.
template <const char* extension, typename Record, int (*save)(Record*, const char*)>
int pluginwriter(zt_tvekcontainer*, zt_tplugin*)
{
    // The callback serves two kinds of call. With a buffer in parameter 2 it is asked for its
    // extension, copies it there and answers 0 without writing a file; with null there it is asked
    // to save.
    if (auto* buffer = static_cast<char*>(zt_plugin_callbackgetvoidparameter(2))) {
        std::strcpy(buffer, extension);
        return 0;
    }
    // Parameter 0 is the record and parameter 1 the file name. Both come as void pointers, so the
    // compiler cannot notice a Record that does not fit the callback's kind: the bitmap writer
    // must be inserted for the bitmap callback and the sound writer for the sound one.
    return save(static_cast<Record*>(zt_plugin_callbackgetvoidparameter(0)),
                static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
}
// A string literal cannot be a template argument, so the extensions are arrays with a name and
// static storage.
constexpr char kJpg[] = "jpg";
constexpr char kOgg[] = "ogg";

// An archive in memory whose one member is named name: what extract writes out and attach
// appends.
void memoryarchive(const char* archive, const char* name)
{
    // The memory file has to exist before the archive is opened under its name. Being in memory,
    // it can be built while the disc is full, so a failure comes from the extract or attach under
    // test. The caller removes it with zt_filememory_uninstall.
    zt_filememory_directcreate(archive);
    zt_filevirtual_createopen(archive);
    zt_filevirtual_createaddfile(kSource, name);
    zt_filevirtual_createclose();
}

// A help document of one title and one paragraph, closed.
int help(const char* name, int (*open)(const char*), int (*close)())
{
    // The answers of the open and of the two insertions are dropped: the close has to report a
    // failure from any of these steps.
    open(name);
    zt_help_titl(0, "Title", 255, 0, 0, 0);
    zt_help_paragraph(ZT_HELP_PRINT, "a paragraph", 255, 0, 0, 0);
    return close();
}

const writer kWriters[] = {
    {"out.scn", zt_scn3d_save},
    {"out.obj", zt_converter3d_exportobj},
    {"out.tmv", zt_converter3d_exporttmv},
    {"out.wld",
     [](zt_tscn3d*, const char* name) {
         return written<zt_tworld3d>(zt_world3d_new("world"), zt_world3d_free,
                                     [&](zt_tworld3d* w) { return zt_world3d_save(w, name, nullptr); });
     }},
    {"out.bse",
     [](zt_tscn3d*, const char* name) {
         return written<zt_tbase>(zt_base_new(), zt_base_free, [&](zt_tbase* b) { return zt_base_save(b, name); });
     }},
    {"out.tga", [](zt_tscn3d*, const char* name) { return picture(name); }},
    {"out.gif", [](zt_tscn3d*, const char* name) { return picture(name); }},
    {"out.pkr", [](zt_tscn3d*, const char* name) { return picture(name); }},
    {"out.pkd", [](zt_tscn3d*, const char* name) { return picture(name); }},
    {"out.txc", [](zt_tscn3d*, const char* name) { return picture(name); }},
    {"out.snd", [](zt_tscn3d*, const char* name) { return sound(name); }},
    {"out.wav", [](zt_tscn3d*, const char* name) { return sound(name); }},
    {"out.vid", [](zt_tscn3d*, const char* name) { return video(name); }},
    {"out.fld",
     [](zt_tscn3d*, const char* name) {
         // The key goes in before written takes the field over, which then saves and frees it.
         zt_tfield* field = zt_field_new();
         zt_field_insertkey(field, "key", "value", "string");
         return written<zt_tfield>(field, zt_field_free, [&](zt_tfield* f) { return zt_field_save(f, name); });
     }},
    {"out.txt", [](zt_tscn3d*, const char* name) { return text(name, zt_winbox_texteditorsavetxt); }},
    {"out.doc", [](zt_tscn3d*, const char* name) { return text(name, zt_winbox_texteditorsave); }},
    {"out.pak", [](zt_tscn3d*, const char* name) { return zt_packfile_save(name, "block", "packed bytes", 0, 12); }},
    {"out.prj", [](zt_tscn3d*, const char* name) { return zt_baseed_saveproject(name); }},
    {"out.mat",
     [](zt_tscn3d*, const char* name) {
         return written<zt_tmaterial3d>(zt_material3d_new(), zt_material3d_free,
                                        [&](zt_tmaterial3d* m) { return zt_material3d_save(m, name); });
     }},
    {"out.lgt",
     [](zt_tscn3d*, const char* name) {
         return written<zt_tlight>(zt_light_new(), zt_light_free, [&](zt_tlight* l) { return zt_light_save(l, name); });
     }},
    {"out.evt",
     [](zt_tscn3d*, const char* name) {
         return written<zt_teventbox>(zt_eventbox_new(), zt_eventbox_free,
                                      [&](zt_teventbox* e) { return zt_eventbox_save(e, name); });
     }},
    {"out.pth",
     [](zt_tscn3d*, const char* name) {
         return written<zt_tpath>(zt_path_new(), zt_path_free, [&](zt_tpath* p) { return zt_path_save(p, name); });
     }},
    {"out.grp",
     [](zt_tscn3d*, const char* name) {
         return written<zt_tpathfind>(zt_pathfind_new(), zt_pathfind_free,
                                      [&](zt_tpathfind* p) { return zt_pathfind_save(p, name); });
     }},
    {"out.gnd", [](zt_tscn3d*, const char* name) { return zt_groundgenerator_save(name); }},
    {"out.anm", [](zt_tscn3d* scene, const char* name) { return zt_scn3d_exportanim(scene, name); }},
    {"out.jpg", [](zt_tscn3d*, const char* name) { return picture(name); }},
    {"out.ogg", [](zt_tscn3d*, const char* name) { return sound(name); }},
    {"out.copy", [](zt_tscn3d*, const char* name) { return zt_file_copy(kSource, name); }},
    {"out.append", [](zt_tscn3d*, const char* name) { return zt_file_append(kSource, name); }},
    {"out.middle", [](zt_tscn3d*, const char* name) { return zt_file_middle(kSource, name, 2, 5); }},
    {"in.bin.bak", [](zt_tscn3d*, const char*) { return zt_file_backup(kSource); }},
    {"out.c", [](zt_tscn3d*, const char* name) { return zt_vektools_convertbintoc(kSource, name, "bytes"); }},
    {"out.vkd", [](zt_tscn3d*, const char* name) { return zt_vektools_convertbintovek(kSource, name, "bytes"); }},
    {"out.vex", [](zt_tscn3d*, const char* name) { return zt_vektools_linkvex(name, kSource); }},
    {"out.dsk",
     [](zt_tscn3d*, const char* name) {
         // As with the help documents, only the close is asked for the answer, so it must also
         // stand for the open and the added member.
         zt_filevirtual_createopen(name);
         zt_filevirtual_createaddfile(kSource, "member");
         return zt_filevirtual_createclose();
     }},
    {"out.member",
     [](zt_tscn3d*, const char* name) {
         // Extract is given no target: it writes the member under the member's own name. That is
         // why the archive's member is called name here, which makes out.member the file that gets
         // replaced.
         memoryarchive("archive.dat", name);
         const int answer = zt_filevirtual_extract("archive.dat");
         // The answer is already taken, so the memory file can go; the second run of this entry
         // creates it again.
         zt_filememory_uninstall("archive.dat");
         return answer;
     }},
    {"out.elf",
     [](zt_tscn3d*, const char*) {
         memoryarchive("archive.dsk", "member");
         // Attach extends a file that exists, here the old file laid down by the loop. The literal
         // must stay equal to the entry's file name, since the name parameter is not used.
         const int answer = zt_filevirtual_attach("archive.dsk", "out.elf");
         zt_filememory_uninstall("archive.dsk");
         return answer;
     }},
    {"out.hlp", [](zt_tscn3d*, const char* name) { return help(name, zt_help_textopen, zt_help_textclose); }},
    {"out.htm",
     [](zt_tscn3d*, const char* name) {
         // The html open also wants a title, so a lambda without captures supplies it and still
         // converts to the plain function pointer that help expects.
         return help(
             name, [](const char* file) { return zt_help_htmlopen(file, "title"); }, zt_help_htmlclose);
     }},
};

TEST_F(WritersTest, AFullDiscKeepsEveryKindOfOldFile)
{
    // The count checked after the loop is absolute. The out.c, out.vkd and out.vex entries each
    // fail once on the full disc and succeed once with room, which makes 3; another entry that
    // counts its failure there changes that number.
    zt_vektools_install();
    zt_filevirtual_install();
    // These must be in place before the loop, as the out.jpg and out.ogg entries depend on them.
    // The callbacks save with zt_bitmap_save and zt_sound_save, while picture and sound start from
    // the saveall functions.
    zt_plugin_callbackinsert("zt_bitmap_extensionsave", pluginwriter<kJpg, zt_tbitmap, zt_bitmap_save>);
    zt_plugin_callbackinsert("zt_sound_extensionsave", pluginwriter<kOgg, zt_tsound, zt_sound_save>);
    // The text differs from "the old file" on purpose: a plain copy of it must be seen as a new
    // file by the last check of the loop.
    folder.write(kSource, "the bytes a copy reads");
    for (const writer& w : kWriters) {
        SCOPED_TRACE(w.file);
        folder.write(w.file, "the old file");
        // Taken after the old file is laid down, so that the one thing a failed write could add to
        // the listing is a leftover of its own, such as a temporary file.
        const std::set<std::string> before = names();
        int answer = 0;
        {
            // The limit lasts as long as this object, so the block ends it before the checks and
            // before the second write, which needs room.
            zt_filesizelimit full(0);
            answer = w.write(scene, w.file);
        }
        EXPECT_EQ(answer, -1);
        // This holds for append and attach too: bytes added to the end before the failure would
        // show here.
        EXPECT_EQ(folder.read(w.file), "the old file");
        EXPECT_EQ(names(), before);
        // The same call with room shows that the -1 came from the full disc and not from bad
        // arguments, and that the failure left nothing behind that blocks a later write.
        EXPECT_EQ(w.write(scene, w.file), 0);
        // The check asks just for a difference, because append and attach extend the old file
        // while other entries replace it.
        EXPECT_NE(folder.read(w.file), "the old file");
    }
    // The converters and the linking counted their failures as errors of a build.
    EXPECT_EQ(zt_vektools_getnberrorfound(), 3);
    zt_vektools_install();
    // The virtual files and the plug-in callbacks are state outside the fixture, so they are taken
    // back here rather than left to the next test.
    zt_filevirtual_uninstall();
    zt_plugin_callbackfree();
}

class WriterBindTest : public ZtBindTest
{
protected:
    // GoogleTest makes a new fixture object for each test, so the two tests below do not share a
    // folder object.
    zt_testfolder folder;
};

// The bindings of the writers that the converter scripts call: a full disc answers -1.
TEST_F(WriterBindTest, BindingsAnswerWhatTheWritersAnswer)
{
    // This registers the bindings, so that runint can find them by name.
    for (auto ginstall : {zt_scn3d_ginstall, zt_world3d_ginstall, zt_converter3d_ginstall, zt_bitmap_ginstall})
        ginstall(nullptr);
    zt_tscn3d* scene = zt_scn3d_new();
    zt_tworld3d* world = zt_world3d_new("world");
    zt_tbitmap* picture = zt_bitmap_create("picture", 8, 8, 24);
    // The records have different types, so the table holds them as void pointers, in the form args
    // hands on. Unlike the entries of kWriters they are made once, serve both runs and are freed
    // after the loop.
    const struct
    {
        const char* binding;
        const void* record;
        const char* file;
    } kBindings[] = {{"zt_scn3d_save", scene, "out.scn"},
                     {"zt_world3d_save", world, "out.wld"},
                     {"zt_converter3d_exportobj", scene, "out.obj"},
                     {"zt_converter3d_exporttmv", scene, "out.tmv"},
                     {"zt_bitmap_saveall", picture, "out.tga"}};
    for (const auto& b : kBindings) {
        SCOPED_TRACE(b.binding);
        folder.write(b.file, "the old file");
        {
            zt_filesizelimit full(0);
            // The null is for zt_world3d_save, which takes a third argument; the other four
            // writers take two, and are given the same list to keep one call for all.
            args(b.record, static_cast<const void*>(b.file), static_cast<const void*>(nullptr));
            EXPECT_EQ(runint(b.binding), -1);
        }
        EXPECT_EQ(folder.read(b.file), "the old file");
        // The arguments are set again for the second run instead of counting on the first call to
        // leave them in place.
        args(b.record, static_cast<const void*>(b.file), static_cast<const void*>(nullptr));
        EXPECT_EQ(runint(b.binding), 0);
        EXPECT_NE(folder.read(b.file), "the old file");
    }
    zt_bitmap_free(picture);
    zt_world3d_free(world);
    zt_scn3d_free(scene);
}

// The bindings of the other writers, each with its own arguments: a full disc answers -1, the
// old file kept; a disc with room 0.
TEST_F(WriterBindTest, EveryWritersBindingAnswersAFullDisc)
{
    for (auto ginstall :
         {zt_file_ginstall, zt_filevirtual_ginstall, zt_help_ginstall, zt_scn3d_ginstall, zt_sound_ginstall})
        ginstall(nullptr);
    // The ginstall above covers the bindings; the virtual files have an install of their own,
    // undone at the end of the test.
    zt_filevirtual_install();
    folder.write(kSource, "the bytes a copy reads");
    zt_tscn3d* scene = zt_scn3d_new();
    zt_tsound* sound = zt_sound_create("sound", 22050, 0, 64);
    // Turns a string into the void pointer form in which pointers are passed to args.
    auto text = [](const char* t) { return static_cast<const void*>(t); };
    const struct
    {
        // Serves as the label of the trace; run spells out the binding it calls, so the two have
        // to be kept alike.
        const char* binding;
        const char* file;
        // Sets its arguments and gives the binding's answer. It is called twice, so it must repeat
        // its whole preparation, and it captures by reference, so scene and sound are freed only
        // after the loop.
        std::function<int()> run;
    } kBindings[] = {
        {"zt_file_copy", "out.copy",
         [&] {
             args(text(kSource), text("out.copy"));
             return runint("zt_file_copy");
         }},
        {"zt_file_append", "out.append",
         [&] {
             args(text(kSource), text("out.append"));
             return runint("zt_file_append");
         }},
        {"zt_file_middle", "out.middle",
         [&] {
             args(text(kSource), text("out.middle"), 1, 4);
             return runint("zt_file_middle");
         }},
        {"zt_file_backup", "in.bin.bak",
         [&] {
             args(text(kSource));
             return runint("zt_file_backup");
         }},
        {"zt_filevirtual_createclose", "out.dsk",
         [&] {
             // The archive is opened and filled by direct calls; the close is what goes through
             // the binding, as it gives the answer for the file.
             zt_filevirtual_createopen("out.dsk");
             zt_filevirtual_createaddfile(kSource, "member");
             return runint("zt_filevirtual_createclose");
         }},
        {"zt_filevirtual_extract", "out.member",
         [&] {
             memoryarchive("archive.dat", "out.member");
             args(text("archive.dat"));
             // The answer is held in a variable because the archive may be removed only after the
             // extract has read it.
             const int answer = runint("zt_filevirtual_extract");
             zt_filememory_uninstall("archive.dat");
             return answer;
         }},
        {"zt_filevirtual_attach", "out.elf",
         [&] {
             memoryarchive("archive.dsk", "member");
             args(text("archive.dsk"), text("out.elf"));
             const int answer = runint("zt_filevirtual_attach");
             zt_filememory_uninstall("archive.dsk");
             return answer;
         }},
        {"zt_help_textclose", "out.hlp",
         [&] {
             args(text("out.hlp"));
             // The document is closed with nothing put in. Even so the close must replace the old
             // file when there is room, and answer -1 when there is none.
             runint("zt_help_textopen");
             return runint("zt_help_textclose");
         }},
        {"zt_help_htmlclose", "out.htm",
         [&] {
             args(text("out.htm"), text("title"));
             runint("zt_help_htmlopen");
             return runint("zt_help_htmlclose");
         }},
        {"zt_scn3d_exportanim", "out.anm",
         [&] {
             args(static_cast<const void*>(scene), text("out.anm"));
             return runint("zt_scn3d_exportanim");
         }},
        {"zt_sound_saveall", "out.snd",
         [&] {
             args(static_cast<const void*>(sound), text("out.snd"));
             return runint("zt_sound_saveall");
         }},
    };
    for (const auto& b : kBindings) {
        SCOPED_TRACE(b.binding);
        folder.write(b.file, "the old file");
        {
            zt_filesizelimit full(0);
            // The limit covers the whole run, including the opens and the building of memory
            // archives, so a binding may meet the full disc at any of its steps and still has to
            // answer -1.
            EXPECT_EQ(b.run(), -1);
        }
        EXPECT_EQ(folder.read(b.file), "the old file");
        EXPECT_EQ(b.run(), 0);
        EXPECT_NE(folder.read(b.file), "the old file");
    }
    zt_sound_free(sound);
    zt_scn3d_free(scene);
    zt_filevirtual_uninstall();
}

} // namespace
