#include "engine/shell/zt_quindral.hpp"

#include "engine/bind/zt_pluginbind.hpp"
#include "engine/core/zt_console.hpp"
#include "engine/core/zt_driver.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_plugin.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_filereplace.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "engine/files/zt_localizer.hpp"
#include "engine/files/zt_packfile.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/files/zt_sysfield.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/font/zt_profiledisplay.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/gui/zt_winboxdebugger.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/gui/zt_winboxfield.hpp"
#include "engine/gui/zt_winboxfileselect.hpp"
#include "engine/gui/zt_winboxfont.hpp"
#include "engine/gui/zt_winboxselect.hpp"
#include "engine/gui/zt_winboxshell.hpp"
#include "engine/gui/zt_winboxtexteditor.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "engine/image/zt_bitmaptransform.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_subtitle.hpp"
#include "engine/media/zt_soundeditor.hpp"
#include "engine/media/zt_soundfile.hpp"
#include "engine/media/zt_soundplay.hpp"
#include "engine/platform/wii/lqd2_wii.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_eng3dangle.hpp"
#include "engine/render3d/zt_eng3dframe.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekexecdata.hpp"
#include "engine/script/zt_vektools.hpp"
#include "engine/shell/zt_quindraleditors.hpp"
#include "engine/shell/zt_quindralmodules.hpp"
#include "engine/world/zt_world3d.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

zt_tquindral ptr_tquindral;

namespace {
constexpr const char kFile[] = "zt_quindral.cpp";
constexpr const char kArchive[] = "quindralzt.dsk";
constexpr const char kFilebuffer[] = "quindral_filebuffer.dsk";
constexpr const char kSplash[] = "splashscreen.pkd";
// The script on the disc that did not load at the last install (the boot script) or command,
// empty while none.
char g_loadfailure[ZT_STR_SIZE] = "";
// Printed on the splash under the engine's name.
constexpr const char kWebAddress[] = "www.quindral-zt.example";

struct option
{
    const char* key;
    const char* value;
    const char* control;
};

// The engine options in their fixed positions.
const option kOptions[] = {
    {"quindral_startupscreen", "0,0,32,\"\"", "string"},
    {"quindral_debug", "1", "list(0,1,2)"},
    {"quindral_profiler", "1", "bool"},
    {"quindral_logfile", "0", "bool"},
    {"quindral_viewmode", "0", "list(0,1,2)"},
    {"quindral_pack", "5", "int1limit(0,5)"},
    {"quindral_dithering", "1", "bool"},
    {"quindral_quantization", "10", "int1limit(0,64)"},
    {"quindral_octreedepth", "1", "int1limit(1,256)"},
    {"---------- 0 ----------", "", ""},
    {"render_hardwarerender", "1", "bool"},
    {"render_hardwarestaticgeom", "1", "bool"},
    {"render_hardwaredynamicgeom", "1", "bool"},
    {"render_mode", "zbuffer", "list(zbuffer,wireframe)"},
    {"render_texturelimit", "2048", "list(0,64,128,256,512,1024,2048)"},
    {"render_multichannel", "1", "bool"},
    {"render_farclipping", "32767", "int1limit(17,8388352)"},
    {"render_fov", "2048", "int1limit(256,3000)"},
    {"render_facebuffer", "4096", "int1limit(100,10000000)"},
    {"render_backgroundcolor", "255,0,0,0", "color"},
    {"render_shadow", "1", "bool"},
    {"render_highquality", "0", "bool"},
    {"---------- 1 ----------", "", ""},
    {"baseeditor_fastrendering", "1", "bool"},
    {"baseeditor_edgedface", "1", "bool"},
    {"baseeditor_displaygrid", "1", "bool"},
    {"baseeditor_displaycollision", "1", "bool"},
    {"baseeditor_displaypath", "1", "bool"},
    {"baseeditor_displaypathfind", "1", "bool"},
    {"baseeditor_displayeventbox", "1", "bool"},
    {"baseeditor_displaylight", "1", "bool"},
    {"baseeditor_animateactor", "0", "bool"},
    {"---------- 2 ----------", "", ""},
    {"importer_optimizationlevel", "2", "int1limit,0,2"},
    {"importer_welding", "1", "bool"},
    {"importer_weldingsize", "32", "int1limit,1,16777216"},
    {"importer_skindepth", "0", "int1"},
    {"importer_ngonify", "2", "int1limit(0,2)"},
    {"importer_octree", "1", "bool"},
    {"importer_center", "xyz", "list(no,xyz,y,pivot)"},
    {"importer_scale", "256", "int1limit(1,99999)"},
    {"importer_texturecompression", "rgb", "list(rgb,paletted,zttc,dct,vq)"},
    {"importer_lightraytracing", "1", "bool"},
    {"importer_lightradiosity", "0", "bool"},
    {"importer_fastradiosity", "1", "bool"},
    {"importer_radiosityiteration", "1", "int1limit(1,99)"},
    {"importer_radiosityradius", "4", "int1limit(1,99999)"},
    {"importer_radiosityattenuation", "32", "int1limit(1,256)"},
    {"importer_cameraspeed", "256", "int1limit(0,65536)"},
    {"importer_quaternionspeed", "256", "int1limit(0,65536)"},
    {"importer_morphspeed", "256", "int1limit(0,65536)"},
    {"importer_ambientlight", "255,0,0,0", "color"},
    {"importer_releaselight", "1", "bool"},
    {"importer_smoothlight", "1", "bool"},
    {"importer_forcenormal", "0", "bool"},
    {"importer_releasefirstframe", "0", "bool"},
    {"---------- 3 ----------", "", ""},
};

bool embedded(int word) { return word == zt_quindral_embeddedmode; }

bool nosplash(int word)
{
    uint32_t w = static_cast<uint32_t>(word);
    return embedded(word) || (w >> 16 | w << 16) == static_cast<uint32_t>(zt_quindral_embeddedmode);
}

int optionvalue(const char* key) { return zt_field_getnamedkeyint(zt_sys_getfield(), key, -1); }

// The first screen mode: "quindral_startupscreen" holds width, height, bits and driver name.
void startupscreen()
{
    zt_tfield* field = zt_sys_getfield();
    const char* key = "quindral_startupscreen";
    int width = zt_field_getnamedkeyint(field, key, 0);
    int height = zt_field_getnamedkeyint(field, key, 1);
    int bits = zt_field_getnamedkeyint(field, key, 2);
    char driver[ZT_STR_SIZE] = "";
    const char* value = zt_field_getnamedkeyvalue(field, key);
    if (value != nullptr && zt_vek_getfield(driver, value, 3) < 0)
        driver[0] = 0;
    if (width != 0 && height != 0)
        zt_screen_setmode(width, height, bits, -1, driver);
    else
        zt_screen_setmode(800, 600, 16, -1, "");
}

void banner()
{
    zt_winbox_printcolorconsol("Quindral Zt 3d game engine", 15);
    zt_winbox_printcolorconsol("Engine shell of the host build", 15);
    char line[ZT_STR_SIZE];
    zt_str_copy(line, ptr_tquindral.name);
    zt_str_append(line, " - ");
    zt_str_append(line, zt_driver_getmachinename());
    zt_str_append(line, " - " __DATE__ " - " __TIME__);
    zt_winbox_printconsol(line);
    zt_winbox_printconsol("");
}

// Text in white with a one-pixel black outline, in toolkit font 1.
void outlined(const char* text, int x, int y)
{
    const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& d : around)
        zt_winbox_printfont(text, x + d[0], y + d[1], 1, 0);
    zt_winbox_printfont(text, x, y, 1, 0xFFFF);
}

// The splash: faded in over 512 ms of frame time, then held for 1,024 ms.
void splash(zt_tbitmap* picture)
{
    zt_bitmap_changesize(picture, zt_screen_getsizex(), zt_screen_getsizey());
    zt_driver_settimer();
    for (int t = 0; t < 256; t += zt_driver_gettimer() >> 1) {
        zt_screen_clear();
        zt_screen_drawbitmap(0, 0, picture, 8, t, 255, 255, 255);
        zt_screen_flush();
    }
    zt_screen_drawbitmap(0, 0, picture, 0, 255, 255, 255, 255);
    outlined(ptr_tquindral.name, 4, 4);
    outlined(kWebAddress, 4, 20);
    for (int t = 0; t < 512; t += zt_driver_gettimer() >> 1)
        zt_screen_flush();
    zt_driver_resettimer();
}

void unmount(const char* name)
{
    if (zt_tfilevirtual* archive = zt_filevirtual_getnamedfilevirtual(name))
        zt_filevirtual_delete(archive);
}

zt_tvek* plugin(int index) { return static_cast<zt_tvek*>(zt_xarray_getcellvoid(ptr_tquindral.plugins, index, 0)); }

// Every plug-in deleted, the last first.
void releaseplugins()
{
    for (int i = zt_quindral_getnbplugin() - 1; i >= 0; i--)
        zt_quindral_deleteplugin(i);
}

int runlabel(zt_tvek* program, const char* label)
{
    return zt_vek_execute(program, zt_vek_getlabeladress(program, label), 0, nullptr, 0.0f);
}

// The first of the scripts on the disc that loads, or null.
zt_tvek* loadfirst(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (zt_file_getsize(name) > 0)
            if (zt_tvek* program = zt_vektools_loadvek(name))
                return program;
    return nullptr;
}

// The boot script, or null; the first one on the disc is noted when none loads.
zt_tvek* loadboot()
{
    const std::initializer_list<const char*> names = {"init.vez", "init.vex", "init.vek"};
    zt_tvek* boot = loadfirst(names);
    for (const char* name : names)
        if (boot == nullptr && g_loadfailure[0] == 0 && zt_file_getsize(name) > 0)
            zt_str_copy(g_loadfailure, name);
    return boot;
}

// Runs the label at address with *d, *a and *f as inputs (0 for null pointers) and stores the
// script's results through the pointers that are not null.
void runwith(zt_tvek* program, int address, int* d, float* f, void** a)
{
    zt_vek_execute(program, address, d ? *d : 0, a ? *a : nullptr, f ? *f : 0.0f);
    if (d != nullptr)
        *d = zt_vek_getvariabledresult();
    if (f != nullptr)
        *f = zt_vek_getvariablefresult();
    if (a != nullptr)
        *a = zt_vek_getvariablearesult();
}

void showconsol(const char* line)
{
    zt_winbox_printconsol(line);
    zt_winbox_consol(-1, -1);
}

char* pluginname(zt_tvek* program)
{
    runlabel(program, "getname");
    return static_cast<char*>(zt_vek_getvariablearesult());
}

// The file's folder becomes the current one, so that the files it names are found beside it;
// bare receives the file's own name (name and extension).
void enterfolder(const char* name, const char* extension, char* bare)
{
    char directory[ZT_STR_SIZE];
    zt_str_getfiledirectory(directory, name);
    zt_str_getfilename(bare, name);
    zt_str_appendchar(bare, '.');
    zt_str_append(bare, extension);
    if (directory[0] != 0)
        zt_file_setcurrentdirectory(directory);
}

// A record freed however its scope ends: a run stopped while a tool waits for input that cannot
// come (compil's) leaves through it too.
template <class T, void (*Free)(T*)>
struct held
{
    T* record;
    ~held() { Free(record); }
};

// A picture of any kind the picture module reads, over the whole screen until the pointer moves
// or a button is pressed.
int showpicture(const char* name, const char* extension)
{
    char bare[ZT_STR_SIZE];
    enterfolder(name, extension, bare);
    const held<zt_tbitmap, zt_bitmap_free> picture{zt_bitmap_loadall(bare)};
    if (picture.record == nullptr)
        return 0;
    zt_bitmap_setsize(picture.record, zt_screen_getsizex(), zt_screen_getsizey());
    zt_screen_drawbitmap(0, 0, picture.record, 0, 255, 255, 255, 255);
    zt_mouse_display();
    return 1;
}

// A video plays in the paint tool's viewer, zoomed, from its own folder.
int playvideo(const char* name, const char* extension)
{
    char bare[ZT_STR_SIZE];
    enterfolder(name, extension, bare);
    constexpr int kZoomed = 5; // the shell's player flags: zoomed
    zt_skeno_viewvideo(bare, "", -1, -1, kZoomed);
    return 1;
}

// A sound file in the sound editor, which frees the sound when it closes.
int editsound(const char* name, const char* extension)
{
    char bare[ZT_STR_SIZE];
    enterfolder(name, extension, bare);
    zt_tsound* sound = zt_sound_loadall(bare);
    if (sound == nullptr)
        return 0;
    zt_sound_editor(sound);
    return 1;
}

// A scene, a world or a level base tried in the level editor's test runs, then freed. The base
// is the editor's while it runs.
int testscene(const char* name, const char* extension)
{
    char bare[ZT_STR_SIZE];
    enterfolder(name, extension, bare);
    const held<zt_tscn3d, zt_scn3d_free> scene{zt_scn3d_load(bare)};
    if (scene.record == nullptr)
        return 0;
    zt_baseed_testscn3d(scene.record);
    return 1;
}

int testworld(const char* name, const char* extension)
{
    char bare[ZT_STR_SIZE];
    enterfolder(name, extension, bare);
    const held<zt_tworld3d, zt_world3d_free> world{zt_world3d_load(bare, nullptr)};
    if (world.record == nullptr)
        return 0;
    zt_baseed_testworld3d(world.record);
    return 1;
}

// A project opens in the level editor with the level chosen among its levels; the command line
// is emptied so that the desktop starts with them.
int openproject(const char* name, const char* extension)
{
    char bare[ZT_STR_SIZE];
    enterfolder(name, extension, bare);
    zt_baseed_setptrbase(zt_baseed_openproject(zt_baseed_getptrbase(), bare));
    zt_sys_setcommandline("");
    return 0;
}

int testbase(const char* name, const char* extension)
{
    char bare[ZT_STR_SIZE];
    enterfolder(name, extension, bare);
    zt_tbase* base = zt_base_load(bare);
    if (base == nullptr)
        return 0;
    zt_baseed_setptrbase(base);
    zt_baseed_test(base);
    zt_baseed_setptrbase(nullptr);
    zt_base_free(base);
    return 1;
}

// A program without the label "main" runs nothing: a warning (in red, and to a host that names
// places) says so rather than a run that seems to succeed.
void warnwithoutmain(zt_tvek* program, const char* name)
{
    if (zt_vek_getlabeladress(program, "main") >= 0)
        return;
    zt_vek_reportplace({name, 0, "no label \"main\": nothing runs", ZT_VEK_PLACEWARNING});
    zt_winbox_printcolorconsol("Warning: label main not found", ZT_VEK_ERRORCOLOR);
}

// A script's "main" run from the command line; outside console mode from its own folder. A main
// that answers a negative number says that the script failed (a tool that refused its input):
// the command fails as for a script that does not load, and compil's exit status tells it.
int runscript(const char* name, const char* extension)
{
    char bare[ZT_STR_SIZE];
    const char* file = name;
    if (zt_driver_isconsolemode() == 0) {
        enterfolder(name, extension, bare);
        file = bare;
    }
    const held<zt_tvek, zt_vek_freelink> loaded{zt_vektools_loadvek(file)};
    zt_tvek* program = loaded.record;
    // A script that does not compile or load answers -1, not 1: the command was taken but
    // failed, and compil's exit status tells it.
    if (program == nullptr) {
        zt_str_copy(g_loadfailure, name);
        showconsol("Errors found!");
        return -1;
    }
    zt_winbox_printconsol("Executing...");
    warnwithoutmain(program, name);
    const bool hasmain = zt_vek_getlabeladress(program, "main") >= 0;
    runlabel(program, "main");
    const bool failed = hasmain && zt_vek_getvariabledresult() < 0;
    int errors = zt_vektools_getnberrorfound();
    if (errors == 0) {
        zt_winbox_printconsol("Operations done.");
    } else {
        char line[ZT_STR_SIZE] = "Errors found:";
        zt_str_appenddec(line, errors);
        showconsol(line);
    }
    return failed ? -1 : 1;
}

// A text file opens in the text editor, where the user may save it; the document is freed after.
// A refused file (a line too long, which the console names) does not open.
int edittext(const char* name, const char*)
{
    held<zt_ttexteditor, zt_winbox_texteditorfree> text{zt_winbox_texteditorloadtxt(name)};
    if (text.record == nullptr)
        return -1;
    zt_winbox_texteditor("Text file", &text.record, -1, -1, -1, -1, 0);
    return 1;
}

// The kinds of file the shell opens, by extension (compared without regard to case). An opener
// answers 1 when the file opened (a project 0: the desktop then starts with it), 0 when it does
// not load, and -1 when it failed and said so; failure tells why a picture did not load.
struct filekind
{
    const char* extensions[10];
    int (*open)(const char* name, const char* extension);
    const char* (*failure)();
};
const filekind kKinds[] = {
    {{"pkr", "pkd", "iff", "lbm", "gif", "tga", "dds"}, showpicture, zt_bitmap_getloadfailure},
    {{"vid"}, playvideo, nullptr},
    {{"snd", "wav"}, editsound, nullptr},
    {{"scn"}, testscene, nullptr},
    {{"wld"}, testworld, nullptr},
    {{"bse"}, testbase, nullptr},
    {{"prj"}, openproject, nullptr},
    {{"vek", "vex", "vez"}, runscript, nullptr},
    {{"txt", "asc", "htm", "xml", "c", "h", "cpp", "hpp", "py", "ms"}, edittext, nullptr},
};

// The kind of the named file, or null for one the shell does not open.
const filekind* kindof(const char* name)
{
    char extension[ZT_STR_SIZE];
    zt_str_getfileextension(extension, name);
    for (const filekind& kind : kKinds)
        for (const char* known : kind.extensions)
            if (known != nullptr && zt_str_cmpcase(extension, known) == 0)
                return &kind;
    return nullptr;
}

// Why the shell's "open" opened nothing, in red on the console and to a host that names places
// (compil's error output): the file's name and the reason ("open" and the reason without a name).
int notopened(const char* name, const char* why)
{
    const bool named = name[0] != 0;
    char line[ZT_STR_SIZE * 3];
    std::snprintf(line, sizeof line, "%s: %s", named ? "not opened" : "open", why);
    zt_vek_reportplace({named ? name : nullptr, 0, line, ZT_VEK_PLACEERROR});
    if (named)
        std::snprintf(line, sizeof line, "Error: %s not opened: %s", name, why);
    else
        std::snprintf(line, sizeof line, "Error: open: %s", why);
    zt_winbox_printcolorconsol(line, ZT_VEK_ERRORCOLOR);
    return -1;
}

int zt_gquindral_installeng3d() { return zt_quindral_installeng3d(zt_vek_argumentint(0)); }

// The plug-ins listed by name in the pending selection list, their index as id.
void listplugins()
{
    for (int i = 0; i < zt_quindral_getnbplugin(); i++)
        zt_winbox_addselect(i, pluginname(plugin(i)), 0);
}

// A file chosen in the file selector; false when none was.
bool choosefile(const char* title, const char* filter, char* name)
{
    zt_winbox_fileselect(title, filter, name, -1, -1);
    return name[0] != 0;
}

// The whole of a file in a new block (the caller frees it); null when it is empty or unreadable.
void* readwhole(const char* name, int size)
{
    int handle;
    zt_file_open(name, &handle, 1);
    if (zt_file_error != 0)
        return nullptr;
    void* data = zt_mem_allocdebug(static_cast<unsigned int>(size), kFile, __LINE__);
    int read = zt_file_read(handle, data, size);
    zt_file_close(handle);
    if (read != size) {
        zt_mem_deallocdebug(data, kFile, __LINE__);
        return nullptr;
    }
    return data;
}

int zt_gquindral_install() { return zt_quindral_install(zt_vek_argumentint(0)); }

void* zt_gquindral_getname() { return zt_quindral_getname(); }
int zt_gquindral_getversion() { return zt_quindral_getversion(); }
void* zt_gquindral_getstartupdirectory() { return zt_quindral_getstartupdirectory(); }

int zt_gquindral_command() { return zt_quindral_command(zt_tvekstringargument(0).text); }

int zt_gquindral_insertplugin()
{
    auto* program = zt_vek_requiredargument<zt_tvek>(0, kFile, __LINE__);
    return program != nullptr ? zt_quindral_insertplugin(program) : 0;
}

int zt_gquindral_deleteplugin()
{
    zt_quindral_deleteplugin(zt_vek_argumentint(0));
    return 0;
}

int zt_gquindral_getnbplugin() { return zt_quindral_getnbplugin(); }
void* zt_gquindral_getindexedplugin() { return zt_quindral_getindexedplugin(zt_vek_argumentint(0)); }

void* zt_gquindral_getnamedplugin() { return zt_quindral_getnamedplugin(zt_tvekstringargument(0).text); }

void* zt_gquindral_getfilebufferpointer() { return zt_quindral_getfilebufferpointer(); }
int zt_gquindral_getfilebuffersize() { return zt_quindral_getfilebuffersize(); }

// The bindings of functions without a result answer 0.
template <void (*function)()>
int noresult()
{
    function();
    return 0;
}

// The bindings that run a script label take (label, int variable, float variable, pointer
// variable) and write the script's results back into the variables.
template <class F>
int withresults(F run)
{
    zt_tvekstringargument label(0);
    int d = zt_vek_argumentint(1);
    float f = zt_vek_argumentfloat(2);
    void* a = zt_vek_argumentvoid(3);
    int result = run(label.text, &d, &f, &a);
    zt_vek_setargumentint(1, d);
    zt_vek_setargumentfloat(2, f);
    zt_vek_setargumentvoid(3, a);
    return result;
}

int zt_gquindral_pluginlaunch() { return withresults(zt_quindral_pluginlaunch); }

int zt_gquindral_runvek()
{
    return withresults([](const char* label, int* d, float* f, void** a) {
        zt_quindral_runvek(label, d, f, a);
        return 0;
    });
}

void* zt_gquindral_loadvek() { return zt_quindral_loadvek(); }
} // namespace

const char* zt_quindral_getloadfailure() { return g_loadfailure[0] != 0 ? g_loadfailure : nullptr; }
char* zt_quindral_getstartupdirectory() { return ptr_tquindral.startupdirectory; }

void* zt_quindral_getfilebufferpointer() { return zt_quindral_filebuffer; }
int zt_quindral_getfilebuffersize() { return zt_quindral_filebuffersize; }

void zt_quindral_connect()
{
    zt_lowdriver_plug();
    zt_console_setwindow(&zt_winbox_consolwindow);
    zt_console_setlogwriter(zt_file_appendline);
    zt_lowmem_setgraph(&zt_winbox_heapgraph);
    zt_bitmap_settextfont(zt_winbox_textfont);
    zt_sys_setscripthooks(zt_vek_syshooks);
    zt_plugin_setscript(&zt_plugin_vekscript);
    zt_winbox_texteditorsetpictures(&zt_bitmap_texteditorpictures);
    zt_quindral_connectmodules();
    zt_quindral_connecteditors();
    zt_vektools_setopener({zt_quindral_command, zt_quindral_open});
    zt_vektools_setdebuggerwindow(zt_winbox_debugger);
    zt_vek_setsqrt(zt_eng3d_sqrt);
    zt_profile_setinstructioncounter(zt_vek_getnbexecutedinstruction, zt_vek_resetnbexecutedinstruction);
    zt_profile_setdisplay({zt_profiledisplay_display2d, zt_profiledisplay_fastdisplay3d, zt_profiledisplay_display3d});
    zt_localizer_setsubtitlehooks(
        {zt_subtitle_startvoice, zt_sound_uncache, zt_subtitle_stopvoices, zt_subtitle_print});
    zt_screen_setmodelistener(zt_mouse_resetclipping);
    zt_winbox_setshell({zt_quindral_option, zt_quindral_pluginload, zt_quindral_pluginclose, zt_quindral_pluginlaunch,
                        zt_quindral_display, releaseplugins});
    zt_driverconnection::mark();
}

// The installs of the modules not built yet (fonts, script toolchain, immediate drawing, level
// editor, world builder) join the sequence with those modules.
int zt_quindral_install(int word)
{
    g_loadfailure[0] = 0;
    zt_str_copy(ptr_tquindral.name, zt_quindral_getname());
    zt_file_getcurrentdirectory(ptr_tquindral.startupdirectory);
    // The system module's install clears the system field; the field a host set before an
    // embedded install is its configuration and stays the system field.
    zt_tfield* hostfield = embedded(word) ? zt_sys_getfield() : nullptr;
    zt_sys_install();
    zt_filevirtual_install();
    zt_mouse_install();
    zt_profile_install();
    zt_file_setcachesize(8192);
    if (embedded(word)) {
        zt_sys_setfield(hostfield != nullptr ? hostfield : zt_field_new());
    } else if (zt_file_getsize(kArchive) != 0) {
        zt_filevirtual_insert(kArchive, 0);
    }
    zt_quindral_updateoption();
    startupscreen();
    // A splash of the resource archive or the disc comes first; the built-in one otherwise.
    zt_tbitmap* picture = nullptr;
    if (zt_driver_isconsolemode() == 0 && !embedded(word))
        picture = zt_bitmap_load(kSplash);
    zt_filememory_directinstall(kFilebuffer, zt_quindral_filebuffer, zt_quindral_filebuffersize);
    zt_filevirtual_insert(kFilebuffer, 0);
    zt_vek_install();
    zt_bitmap_install();
    zt_font_install();
    zt_winbox_install();
    zt_vektools_install();
    zt_render_install();
    zt_baseed_install();
    zt_wbuilder_install();
    zt_groundgenerator_install();
    zt_tvek* boot = nullptr;
    if (zt_driver_isconsolemode() == 0) {
        // The boot script's "startup" result replaces the mode word: it can suppress the splash.
        if (!embedded(word))
            boot = loadboot();
        if (boot != nullptr) {
            runlabel(boot, "startup");
            word = zt_vek_getvariabledresult();
        }
        banner();
        if (!nosplash(word)) {
            if (picture == nullptr)
                picture = zt_bitmap_load(kSplash);
            if (picture != nullptr)
                splash(picture);
        }
        zt_bitmap_free(picture);
    }
    unmount(kFilebuffer);
    zt_filememory_uninstall(kFilebuffer);
    if (zt_driver_isconsolemode() != 0)
        return 1;
    // Its "main" result refuses the start (0) or skips the plug-in script (embedded mode).
    if (boot != nullptr) {
        runlabel(boot, "main");
        word = zt_vek_getvariabledresult();
        zt_vek_free(boot);
        if (word == 0) {
            unmount(kArchive);
            return 0;
        }
    }
    if (embedded(word))
        return 1;
    unmount(kArchive);
    zt_quindral_insertplugin(loadfirst({"plugin.vek", "plugin.vex", "plugin.vez"}));
    return 1;
}

void zt_quindral_uninstall()
{
    // What the editor holds when no desktop's exit freed it: a project that compil opened, or the
    // base of a level test that a run stopped while it waited for input.
    zt_baseed_freeall();
    releaseplugins();
    zt_field_free(zt_sys_getfield());
    zt_sys_setfield(nullptr);
    zt_groundgenerator_uninstall();
    zt_wbuilder_uninstall();
    zt_baseed_uninstall();
    zt_render_uninstall();
    zt_profile_uninstall();
    zt_vektools_uninstall();
    zt_winbox_uninstall();
    zt_font_uninstall();
    zt_mouse_uninstall();
    zt_vek_uninstall();
    zt_filevirtual_uninstall();
    zt_sys_uninstall();
}

void zt_quindral_updateoption()
{
    zt_tfield* field = zt_sys_getfield();
    if (field == nullptr) {
        field = zt_field_load("quindral.fld");
        if (field == nullptr)
            field = zt_field_new();
        zt_sys_setfield(field);
    }
    int position = 0;
    for (const option& o : kOptions) {
        if (zt_field_getnamedkeyvalue(field, o.key) == nullptr)
            zt_field_insertkey(field, o.key, o.value, o.control);
        zt_field_movenamedkeytopos(field, o.key, position++);
    }
    int debug = optionvalue("quindral_debug");
    if (debug >= 0 && debug <= 2)
        zt_sys_setdebugmode(debug);
    if (optionvalue("quindral_profiler") == 0)
        zt_profile_disable();
    else
        zt_profile_enable();
    if (optionvalue("quindral_logfile") == 0)
        zt_sys_disablelog();
    else
        zt_sys_enablelog();
    zt_bitmap_setquantization(optionvalue("quindral_quantization"));
    zt_eng3d_setweldingsize(static_cast<float>(optionvalue("importer_weldingsize")) / 256.0f);
}

int zt_quindral_insertplugin(zt_tvek* program)
{
    if (program == nullptr)
        return 0;
    for (const char* label : {"install", "uninstall", "getname", "main"})
        if (zt_vek_getlabeladress(program, label) < 0) {
            zt_vek_free(program);
            return 0;
        }
    if (ptr_tquindral.plugins == nullptr)
        ptr_tquindral.plugins = zt_xarray_newarraydebug(sizeof(void*), kFile, __LINE__);
    void* cell = zt_xarray_insertcellenddebug(ptr_tquindral.plugins, kFile, __LINE__);
    *static_cast<void**>(cell) = program;
    return runlabel(program, "install");
}

void zt_quindral_deleteplugin(int index)
{
    zt_tvek* program = plugin(index);
    if (program == nullptr)
        return;
    runlabel(program, "uninstall");
    zt_vek_freelink(program);
    zt_xarray_deletecelldebug(ptr_tquindral.plugins, index, kFile, __LINE__);
    if (zt_xarray_getnbcell(ptr_tquindral.plugins) == 0) {
        zt_xarray_freedebug(ptr_tquindral.plugins, kFile, __LINE__);
        ptr_tquindral.plugins = nullptr;
    }
}

int zt_quindral_getnbplugin() { return zt_xarray_getnbcell(ptr_tquindral.plugins); }
zt_tvek* zt_quindral_getindexedplugin(int index) { return plugin(index); }

zt_tvek* zt_quindral_getnamedplugin(const char* name)
{
    for (int i = 0; i < zt_quindral_getnbplugin(); i++)
        if (zt_str_cmpcase(pluginname(plugin(i)), name) == 0)
            return plugin(i);
    return nullptr;
}

void zt_quindral_option()
{
    zt_sys_setfield(zt_winbox_field(zt_sys_getfield(), "Quindral options", nullptr, -1, -1));
    zt_quindral_updateoption();
}

// A selector that cannot show an empty list answers -1; so does the loop once no plug-in is left.
void zt_quindral_pluginclose()
{
    while (zt_quindral_getnbplugin() > 0) {
        listplugins();
        int chosen = zt_winbox_select("Close plugin", nullptr, nullptr, -1, -1, 1);
        if (chosen < 0)
            return;
        zt_quindral_deleteplugin(chosen);
    }
}

int zt_quindral_pluginlaunch(const char* label, int* d, float* f, void** a)
{
    listplugins();
    zt_tvek* program = plugin(zt_winbox_listselect(nullptr, nullptr, -1, -1, 0));
    if (program == nullptr)
        return 0;
    int address = zt_vek_getlabeladress(program, label != nullptr && label[0] != 0 ? label : "main");
    if (address < 0)
        return 0;
    runwith(program, address, d, f, a);
    return 1;
}

void zt_quindral_pluginload() { zt_quindral_insertplugin(zt_quindral_loadvek()); }

zt_tvek* zt_quindral_loadvek()
{
    char name[ZT_STR_SIZE];
    if (!choosefile("Load Vek", "vek,vex,vez", name) || zt_file_getsize(name) == 0)
        return nullptr;
    zt_tvek* program = zt_vektools_loadvek(name);
    char extension[ZT_STR_SIZE];
    zt_str_getfileextension(extension, name);
    if (program == nullptr && zt_str_cmpcase(extension, "vek") == 0)
        zt_winbox_consol(-1, -1);
    return program;
}

void zt_quindral_runvek(const char* label, int* d, float* f, void** a)
{
    char name[ZT_STR_SIZE];
    if (!choosefile("Load Vek", "vek,vex,vez", name) || zt_file_getsize(name) == 0)
        return;
    zt_tvek* program = zt_vektools_loadvek(name);
    if (program == nullptr) {
        showconsol("Errors found!");
        return;
    }
    int address = label != nullptr ? zt_vek_getlabeladress(program, label) : -1;
    if (address >= 0)
        runwith(program, address, d, f, a);
    zt_vek_freelink(program);
    showconsol("Operations done.");
}

int zt_quindral_extractfilevirtual()
{
    char name[ZT_STR_SIZE];
    if (!choosefile("Select resource", "dsk,dat,*", name))
        return -1;
    int handle;
    zt_file_open(name, &handle, 1);
    if (zt_file_error != 0)
        return -1;
    zt_file_close(handle);
    return zt_filevirtual_extract(name);
}

int zt_quindral_attachfilevirtual()
{
    char archive[ZT_STR_SIZE];
    char target[ZT_STR_SIZE];
    if (choosefile("Select ressource", "dsk,dat", archive) && choosefile("Select target", "*", target))
        return zt_filevirtual_attach(archive, target);
    return -1;
}

int zt_quindral_packfile()
{
    char source[ZT_STR_SIZE];
    char target[ZT_STR_SIZE];
    if (!choosefile("Select file to pack", "*", source) || !choosefile("Select target pack", "pak", target))
        return -1;
    char line[ZT_STR_SIZE];
    for (int level = 0; level <= 5; level++) {
        zt_str_copy(line, "Crunch level ");
        zt_str_appenddec(line, level);
        zt_winbox_addselect(level, line, 0);
    }
    int level = zt_winbox_select("Select crunch level", nullptr, nullptr, -1, -1, 1);
    int size = zt_file_getsize(source);
    if (level < 0 || level > 5 || size <= 0)
        return -1;
    void* data = readwhole(source, size);
    if (data == nullptr)
        return -1;
    const int answer = zt_packfile_save(target, source, data, level, size);
    zt_mem_deallocdebug(data, kFile, __LINE__);
    return answer;
}

// The unpacked file is written beside its old self and takes its name only once complete, so
// that a write that fails leaves the old file as it was.
int zt_quindral_unpackfile()
{
    char name[ZT_STR_SIZE];
    if (!choosefile("Select pack source", "pak", name))
        return -1;
    char stored[ZT_STR_SIZE] = "";
    void* data = nullptr;
    int size = 0;
    zt_packfile_load(name, stored, &data, &size);
    if (data == nullptr)
        return -1;
    int handle;
    zt_filereplace_open(stored, &handle, false);
    zt_file_write(handle, data, size);
    const int answer = zt_filereplace_close(stored, handle);
    zt_mem_deallocdebug(data, kFile, __LINE__);
    return answer;
}

namespace {
constexpr const char kBenchmarkContact[] = "benchmark@quindral.example";
// Mixed into every result so that a report shows whether its figures were edited.
constexpr uint32_t kBenchmarkCheck = 0x5A74424E;
constexpr int kEscape = 27;
constexpr int kPassMilliseconds = 1000;

struct benchmarkpass
{
    uint32_t flags;
    const char* label;
};

constexpr benchmarkpass kBenchmarkPasses[] = {
    {ZT_ENG3D_WIREFRAME, "wireframe software - "},
    {ZT_ENG3D_HIGHQUALITY, "pure software - "},
    {ZT_ENG3D_HARDWARE, "pure hardware - "},
    {ZT_ENG3D_HARDWARE | ZT_ENG3D_DYNAMICGEOM, "dynamic hardware - "},
    {ZT_ENG3D_HARDWARE | ZT_ENG3D_STATICGEOM, "static hardware - "},
};

void appendline(zt_ttexteditor* document, const char* text)
{
    zt_winbox_texteditorinsertline(document, text, -1, -1, -1);
}

void withcontact(char* line, const char* start)
{
    zt_str_copy(line, start);
    zt_str_append(line, kBenchmarkContact);
}

zt_ttexteditor* benchmarkdocument()
{
    zt_ttexteditor* document = zt_winbox_texteditornew();
    char line[ZT_STR_SIZE];
    for (const char* text : {"=====================", "Quindral Zt Benchmark", "=====================", ""})
        appendline(document, text);
    withcontact(line, "Please fill the following questions and send this file to ");
    appendline(document, line);
    for (const char* text : {"All questions must be filled correctly for being registered with official results!", "",
                             "Operating system: (ex: Windows XP, MacOsX 10.5, Debian Linux 4.0)",
                             "Processor, hardware thread, frequency and ram: (ex: AMD Athlon XP 2800+, 1 thread, "
                             "1600MHz, 512Mb)",
                             "Graphic card and ram: (ex: NVidia GeForce4 420 Go, 32Mb)",
                             "Owner and machine name: (ex: Jane Doe, living room computer)"})
        appendline(document, text);
    zt_str_copy(line, "Quindral Zt version: ");
    zt_str_append(line, zt_quindral_getname());
    appendline(document, line);
    zt_str_copy(line, "Quindral Zt driver: ");
    zt_str_append(line, zt_driver_getmachinename());
    appendline(document, line);
    return document;
}

// The white sphere every pass draws; its triangle count through triangles.
zt_tscn3d* benchmarkscene(int32_t* triangles)
{
    constexpr int32_t kWhite = 255;
    constexpr int32_t kGouraud = 7;
    zt_tscn3d* scene = zt_scn3d_new();
    zt_scn3d_createsphere(scene, "Sphere", 50, 0, kGouraud, kWhite, kWhite, kWhite, kWhite, 0.0f, 0.0f, 0.0f, 256.0f);
    zt_scn3d_check(scene);
    zt_scn3d_weld(scene);
    if (scene->nbobj3d > 0)
        zt_obj3d_spheremap(&scene->obj3d[0], -1);
    zt_scn3d_ngonify(scene, 1);
    zt_scn3d_check(scene);
    *triangles = 0;
    for (int32_t i = 0; i < scene->nbobj3d; i++)
        *triangles += zt_obj3d_getnbtriangle(&scene->obj3d[i]);
    return scene;
}

// One pass: the scene drawn n times a frame, n growing until a frame takes a second; the best
// rate in triangles per second. An Esc ends the pass and marks the benchmark aborted.
float benchmarkpassrate(zt_tscn3d* scene, uint32_t flags, int32_t triangles, bool* aborted)
{
    zt_eng3d_install(flags, 4096);
    zt_driver_settimer();
    zt_scn3d_install(scene);
    zt_scn3d_setcamera(scene, 0, 0, 0, 0.0f, 0.0f, 1024.0f);
    float best = 0.0f;
    for (int32_t n = 1;;) {
        const int key = zt_keyboard_inkey();
        for (int frame = 0; frame < 2; frame++) {
            zt_eng3d_clearscreen();
            zt_eng3d_begin3d();
            for (int32_t k = 0; k < n; k++)
                zt_scn3d_display(scene);
            zt_eng3d_end3d();
            zt_eng3d_flush();
            const float fps = float(zt_profile_getelementvalue(ZT_PROFILE_FPS));
            best = std::max(best, float(triangles) * float(n) * fps);
        }
        if (zt_driver_gettimer() >= kPassMilliseconds)
            break;
        n += (n >> 4) + 1;
        if (key == kEscape) {
            *aborted = true;
            break;
        }
    }
    zt_scn3d_uninstall(scene);
    zt_driver_resettimer();
    zt_eng3d_uninstall();
    return best;
}

void benchmarkresult(zt_ttexteditor* document, float best, const char* label)
{
    const int32_t rate = zt_str_floattoint(best);
    char check[16];
    std::snprintf(check, sizeof(check), "0x%08x", static_cast<unsigned int>(uint32_t(rate) ^ kBenchmarkCheck));
    char line[ZT_STR_SIZE];
    zt_str_copy(line, "Benchmark result: ");
    zt_str_appenddec(line, rate);
    zt_str_append(line, " triangles per second (");
    zt_str_append(line, label);
    zt_str_append(line, check);
    zt_str_append(line, ").");
    zt_winbox_printconsol(line);
    appendline(document, line);
}
} // namespace

void zt_quindral_benchmark()
{
    char line[ZT_STR_SIZE];
    zt_winbox_printconsol("");
    zt_winbox_printconsol("Welcome to the Quindral Zt Benchmark program.");
    zt_winbox_printconsol("Please close all other applications before running the benchmark.");
    withcontact(line, "Launch all the benchmark executables, fill question in the generated ztbenchmark.txt file, "
                      "and then send it to ");
    zt_winbox_printconsol(line);
    zt_winbox_printconsol("The benchmark can take few minutes, you can press esc for abort.");
    if (zt_winbox_request("Do you want to continue?", -1, -1) != 0)
        return;
    zt_ttexteditor* document = benchmarkdocument();
    zt_screen_setmode(640, 480, 16, -1, "");
    zt_profile_enable();
    int32_t triangles = 0;
    zt_tscn3d* scene = benchmarkscene(&triangles);
    bool aborted = false;
    for (const benchmarkpass& pass : kBenchmarkPasses)
        benchmarkresult(document, benchmarkpassrate(scene, pass.flags, triangles, &aborted), pass.label);
    zt_scn3d_free(scene);
    if (!aborted && zt_winbox_request("Do you want to edit and save result?", -1, -1) == 0)
        zt_winbox_texteditor("Benchmark", &document, -1, -1, -1, -1, 0);
    zt_winbox_texteditorfree(document);
    if (!aborted)
        zt_winbox_consol(-1, -1);
}

// A kind the shell does not know answers 0; so does a project, which the desktop then opens with.
int zt_quindral_command(const char* line)
{
    g_loadfailure[0] = 0;
    if (line == nullptr || line[0] == 0)
        return 0;
    char name[ZT_STR_SIZE];
    if (zt_vek_getfield(name, line, 0) < 0)
        return 0;
    zt_winbox_printconsol(name);
    const filekind* kind = kindof(name);
    if (zt_file_getsize(name) == 0 || kind == nullptr)
        return 0;
    char extension[ZT_STR_SIZE];
    zt_str_getfileextension(extension, name);
    return kind->open(name, extension);
}

int zt_quindral_open(const char* line)
{
    char name[ZT_STR_SIZE] = "";
    if (line != nullptr)
        zt_vek_getfield(name, line, 0);
    if (name[0] == 0)
        return notopened(name, "no file named");
    const filekind* kind = kindof(name);
    if (zt_file_getsize(name) == 0)
        return notopened(name, "no such file, or an empty one");
    if (kind == nullptr) {
        char extension[ZT_STR_SIZE];
        zt_str_getfileextension(extension, name);
        char why[ZT_STR_SIZE * 2];
        std::snprintf(why, sizeof why, "the shell opens no file of the kind \"%s\"", extension);
        return notopened(name, extension[0] != 0 ? why : "the shell opens no file without an extension");
    }
    const int result = zt_quindral_command(line);
    if (result > 0 || (result == 0 && kind->open == openproject))
        return 0;
    if (result < 0)
        return -1;
    const char* reason = kind->failure != nullptr ? kind->failure() : "";
    char why[ZT_STR_SIZE * 2];
    std::snprintf(why, sizeof why, "it does not load%s%s", reason[0] != 0 ? ": " : "", reason);
    return notopened(name, why);
}

int zt_gquindral_ginstall() { return zt_vek_ginstallbinding(zt_quindral_ginstall, kFile, __LINE__); }

int zt_quindral_ginstall(zt_tvek* vekclass)
{
    static const zt_tvekbinding bindings[] = {
        {"zt_quindral_ginstall", zt_gquindral_ginstall},
        {"zt_quindral_install", zt_gquindral_install},
        {"zt_quindral_uninstall", noresult<zt_quindral_uninstall>},
        {"zt_quindral_getname", zt_gquindral_getname},
        {"zt_quindral_getversion", zt_gquindral_getversion},
        {"zt_quindral_getstartupdirectory", zt_gquindral_getstartupdirectory},
        {"zt_quindral_getfilebufferpointer", zt_gquindral_getfilebufferpointer},
        {"zt_quindral_getfilebuffersize", zt_gquindral_getfilebuffersize},
        {"zt_quindral_command", zt_gquindral_command},
        {"zt_quindral_updateoption", noresult<zt_quindral_updateoption>},
        {"zt_quindral_option", noresult<zt_quindral_option>},
        {"zt_quindral_pluginload", noresult<zt_quindral_pluginload>},
        {"zt_quindral_pluginclose", noresult<zt_quindral_pluginclose>},
        {"zt_quindral_pluginlaunch", zt_gquindral_pluginlaunch},
        {"zt_quindral_insertplugin", zt_gquindral_insertplugin},
        {"zt_quindral_deleteplugin", zt_gquindral_deleteplugin},
        {"zt_quindral_getnbplugin", zt_gquindral_getnbplugin},
        {"zt_quindral_getindexedplugin", zt_gquindral_getindexedplugin},
        {"zt_quindral_getnamedplugin", zt_gquindral_getnamedplugin},
        {"zt_quindral_installeng3d", zt_gquindral_installeng3d},
        {"zt_quindral_uninstalleng3d", noresult<zt_quindral_uninstalleng3d>},
        {"zt_quindral_loadvek", zt_gquindral_loadvek},
        {"zt_quindral_runvek", zt_gquindral_runvek},
        {"zt_quindral_extractfilevirtual", zt_quindral_extractfilevirtual},
        {"zt_quindral_attachfilevirtual", zt_quindral_attachfilevirtual},
        {"zt_quindral_packfile", zt_quindral_packfile},
        {"zt_quindral_unpackfile", zt_quindral_unpackfile},
        {"zt_quindral_benchmark", noresult<zt_quindral_benchmark>},
        {"zt_quindral_display", zt_gquindral_display},
        {"zt_quindral_main", zt_gquindral_main},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
