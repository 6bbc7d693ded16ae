/*
 * Starts and stops the engine shell: it brings the modules up in a fixed order, completes the
 * option field, runs an optional boot script and shows the splash picture. The options live in the
 * system field, which zt_quindral_updateoption fills and applies; the screen and 3D setup read it
 * afterwards. ptr_tquindral keeps the name, the startup directory and the list of plug-in scripts,
 * which are driven through their labels. A command line opens a picture or runs a script, chosen
 * by file extension. Thin wrappers offer these calls to scripts.
 */
#include "engine/platform/zt_quindral.hpp"

#include "engine/core/zt_str.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxconsol.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_font.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/platform/zt_driver.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/script/zt_vek.hpp"
#include "engine/script/zt_vekbind.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekline.hpp"
#include "engine/script/zt_vektools.hpp"

#include <cstdint>
#include <initializer_list>

// Shared by the functions below. plugins is null while no plug-in is inserted: the first insertion
// creates the array, and the removal of the last plug-in frees it.
zt_tquindral ptr_tquindral;

namespace {
constexpr const char kFile[] = "zt_quindral.cpp";
constexpr int kVersion = 6400;
constexpr const char kName[] = "Quindral Zt v1.9 (v1.9.01.2009.10.17)";
constexpr const char kArchive[] = "quindralzt.dsk";

// One engine option: its key in the field, the value it gets when the key is missing, and the
// control text stored with it. Nothing here checks a value against its control, so code that needs
// a range must test it, as zt_quindral_updateoption does for the debug mode.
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

// True for the embedded mode word and for the same word with its 16-bit halves exchanged. The
// second form skips the splash without asking for embedded mode: if the word were 0x11112222, then
// 0x22221111 would do it.
bool nosplash(int word)
{
    // Unsigned, so that the right shift brings in zeros; a negative int would bring in copies of
    // its sign and spoil the exchange.
    uint32_t w = static_cast<uint32_t>(word);
    return embedded(word) || (w >> 16 | w << 16) == static_cast<uint32_t>(zt_quindral_embeddedmode);
}

// Passes -1 where the options made of several parts give the position of a part, as startupscreen
// does with 0 to 2.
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
    // Part 3 is the driver name; a missing key or a part that cannot be fetched leaves it empty.
    const char* value = zt_field_getnamedkeyvalue(field, key);
    if (value != nullptr && zt_vek_getfield(driver, value, 3) < 0)
        driver[0] = 0;
    // The default option starts with 0,0,32 and so ends in the 800 by 600 mode with 16 bits. The
    // bits and the driver of the option count only when both sizes are nonzero.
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
    // The name must be in place by now, which is why zt_quindral_install copies it before anything
    // else.
    zt_str_copy(line, ptr_tquindral.name);
    zt_str_append(line, " - ");
    zt_str_append(line, zt_driver_getmachinename());
    zt_str_append(line, " - " __DATE__ " - " __TIME__);
    zt_winbox_printconsol(line);
    zt_winbox_printconsol("");
}

// The splash picture: faded in over 512 ms of frame time, then held for 1,024 ms.
void splash()
{
    zt_tbitmap* picture = zt_bitmap_load("splashscreen.pkd");
    // Without a picture the timer is not touched, so zt_driver_settimer and zt_driver_resettimer
    // stay paired.
    if (picture == nullptr)
        return;
    zt_bitmap_changesize(picture, zt_screen_getsizex(), zt_screen_getsizey());
    zt_driver_settimer();
    // Half the elapsed milliseconds are added per frame, so the fade follows time and not the
    // number of frames: frames of 20 ms add 10 each, and t runs from 0 to 250 in 26 frames.
    for (int t = 0; t < 256; t += zt_driver_gettimer() >> 1) {
        zt_screen_clear();
        zt_screen_drawbitmap(0, 0, picture, 8, t, 255, 255, 255);
        zt_screen_flush();
    }
    // Drawn once more at the full 255, because the last step of the fade can fall short of it, as
    // the 250 of the example does.
    zt_screen_drawbitmap(0, 0, picture, 0, 255, 255, 255, 255);
    for (int t = 0; t < 512; t += zt_driver_gettimer() >> 1)
        zt_screen_flush();
    zt_driver_resettimer();
    zt_bitmap_free(picture);
}

// Does nothing when no archive of that name is mounted, so the caller need not know whether the
// start found one.
void unmount(const char* name)
{
    if (zt_tfilevirtual* archive = zt_filevirtual_getnamedfilevirtual(name))
        zt_filevirtual_delete(archive);
}

// The cells hold pointers to the programs, not the programs themselves. zt_quindral_deleteplugin
// takes a null answer as no such plug-in.
zt_tvek* plugin(int index) { return static_cast<zt_tvek*>(zt_xarray_getcellvoid(ptr_tquindral.plugins, index, 0)); }

// The label is looked up by name on each call. A negative address means that the script lacks it,
// which zt_quindral_insertplugin rules out for plug-ins beforehand.
int runlabel(zt_tvek* program, const char* label)
{
    return zt_vek_execute(program, zt_vek_getlabeladress(program, label), 0, nullptr, 0.0f);
}

// Getting the name runs script code: the label leaves a pointer as its result, which is fetched at
// once, before another script can replace it.
char* pluginname(zt_tvek* program)
{
    runlabel(program, "getname");
    return static_cast<char*>(zt_vek_getvariablearesult());
}

// A label of the boot script; the script's integer result steers the rest of the start.
int bootlabel(zt_tvek* program, const char* label)
{
    runlabel(program, label);
    return zt_vek_getvariabledresult();
}

// The disc's boot script: the first of its three forms on the disc that loads.
zt_tvek* bootscript()
{
    // A file that is there but does not load passes the turn to the next form. The caller owns the
    // program and has to free it.
    for (const char* name : {"init.vez", "init.vex", "init.vek"})
        if (zt_file_getsize(name) > 0)
            if (zt_tvek* program = zt_vektools_loadvek(name))
                return program;
    return nullptr;
}

// Kinds of file that a command line opens, by their extension.
bool iskind(const char* extension, std::initializer_list<const char*> kinds)
{
    for (const char* kind : kinds)
        if (zt_str_cmpcase(extension, kind) == 0)
            return true;
    return false;
}

// Extensions are listed without the dot; loadscript puts the dot back when it rebuilds a file
// name.
bool picturekind(const char* extension) { return iskind(extension, {"pkr", "pkd", "iff", "lbm", "gif", "tga", "dds"}); }
bool scriptkind(const char* extension) { return iskind(extension, {"vek", "vex", "vez"}); }

int showpicture(const char* name)
{
    zt_tbitmap* picture = zt_bitmap_load(name);
    if (picture == nullptr)
        return 0;
    // Takes the screen's width and height as they are, so the picture's proportions can change.
    zt_bitmap_changesize(picture, zt_screen_getsizex(), zt_screen_getsizey());
    zt_screen_drawbitmap(0, 0, picture, 0, 255, 255, 255, 255);
    zt_mouse_display();
    zt_bitmap_free(picture);
    return 1;
}

// In console mode the script is loaded by the name given; otherwise from its own directory,
// which becomes the current one, so that the files it names are found beside it.
zt_tvek* loadscript(const char* name, const char* extension)
{
    if (zt_driver_isconsolemode() != 0)
        return zt_vektools_loadvek(name);
    char directory[ZT_STR_SIZE];
    char filename[ZT_STR_SIZE];
    // The name is split and joined again without its directory: "tools/test.vek" is loaded as
    // "test.vek" once tools is current. Loading by the full name after the change would look for a
    // tools directory inside tools.
    zt_str_getfiledirectory(directory, name);
    zt_str_getfilename(filename, name);
    zt_str_appendchar(filename, '.');
    zt_str_append(filename, extension);
    // An empty directory part means that the file lies in the current directory, which then stays.
    if (directory[0] != 0)
        zt_file_setcurrentdirectory(directory);
    return zt_vektools_loadvek(filename);
}

// Runs the script's label "main" and frees it; a script that does not compile or load answers
// -1 (the command was taken, but failed).
int runscript(const char* name, const char* extension)
{
    zt_tvek* vekclass = loadscript(name, extension);
    if (vekclass == nullptr) {
        zt_winbox_printconsol("Errors found!");
        zt_winbox_consol(-1, -1);
        return -1;
    }
    zt_winbox_printconsol("Executing...");
    zt_vek_execute(vekclass, zt_vek_getlabeladress(vekclass, "main"), 0, nullptr, 0.0f);
    // The program can go before the errors are counted, because the count is asked of the script
    // tools and not of the program.
    zt_vek_freelink(vekclass);
    const int errors = zt_vektools_getnberrorfound();
    if (errors == 0) {
        zt_winbox_printconsol("Operations done.");
        return 1;
    }
    char line[ZT_STR_SIZE];
    zt_str_copy(line, "Errors found:");
    zt_str_appenddec(line, errors);
    zt_winbox_printconsol(line);
    zt_winbox_consol(-1, -1);
    // Errors met in the run do not change the answer: the command still counts as taken, and only
    // the console tells their number.
    return 1;
}

// The functions from here to the end of the namespace adapt the engine's calls to scripts:
// arguments are fetched by position, and a call that gives nothing back answers 0.
int zt_gquindral_install() { return zt_quindral_install(zt_vek_argumentint(0)); }

int zt_gquindral_uninstall()
{
    zt_quindral_uninstall();
    return 0;
}

int zt_gquindral_installeng3d() { return zt_quindral_installeng3d(zt_vek_argumentint(0)); }

int zt_gquindral_uninstalleng3d()
{
    zt_quindral_uninstalleng3d();
    return 0;
}

void* zt_gquindral_getname() { return zt_quindral_getname(); }
int zt_gquindral_getversion() { return zt_quindral_getversion(); }
void* zt_gquindral_getstartupdirectory() { return zt_quindral_getstartupdirectory(); }

// The temporary that holds the text lives until the call is over, and zt_quindral_command does not
// keep the pointer.
int zt_gquindral_command() { return zt_quindral_command(zt_tvekstringargument(0).text); }

int zt_gquindral_updateoption()
{
    zt_quindral_updateoption();
    return 0;
}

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
} // namespace

int zt_quindral_getversion() { return kVersion; }
// Before zt_quindral_install the stored name is still empty, and the constant is given instead.
// The cast only fits the return type, so callers must not write through the pointer.
char* zt_quindral_getname() { return ptr_tquindral.name[0] != 0 ? ptr_tquindral.name : const_cast<char*>(kName); }
char* zt_quindral_getstartupdirectory() { return ptr_tquindral.startupdirectory; }

// The steps that need the picture fonts, the window toolkit's dialogs, the boot and plug-in
// scripts, the renderer and the editors join the sequence with those modules.
int zt_quindral_install(int word)
{
    zt_str_copy(ptr_tquindral.name, kName);
    // Taken at the very start, before a script or a command can change the current directory.
    zt_file_getcurrentdirectory(ptr_tquindral.startupdirectory);
    zt_sys_install();
    zt_filevirtual_install();
    zt_mouse_install();
    zt_profile_install();
    zt_file_setcachesize(8192);
    if (embedded(word)) {
        // An embedded start gets an empty field here, so zt_quindral_updateoption finds one and
        // does not load quindral.fld. A field that is already set is kept.
        if (zt_sys_getfield() == nullptr)
            zt_sys_setfield(zt_field_new());
    } else if (zt_file_getsize(kArchive) != 0) {
        // Stays mounted while the boot script and the splash run, and is taken off again at the
        // end of a normal start.
        zt_filevirtual_insert(kArchive, 0);
    }
    // Has to come before startupscreen, which reads the screen mode from the options completed
    // here.
    zt_quindral_updateoption();
    startupscreen();
    zt_vek_install();
    zt_bitmap_install();
    zt_font_install();
    zt_winbox_install();
    zt_vektools_install();
    zt_render_install();
    // Console mode ends here, with the modules installed but no boot script, banner or splash.
    if (zt_driver_isconsolemode() != 0)
        return 1;
    zt_tvek* boot = embedded(word) ? nullptr : bootscript();
    // From here on word is the boot script's answer and no longer the caller's: the one from
    // "startup" decides on the splash, the one from "main" on how the start ends.
    if (boot != nullptr)
        word = bootlabel(boot, "startup");
    banner();
    if (!nosplash(word))
        splash();
    if (boot != nullptr) {
        word = bootlabel(boot, "main");
        zt_vek_free(boot);
        // The one path on which the start answers 0. The modules stay installed, so releasing them
        // is still left to zt_quindral_uninstall.
        if (word == 0) {
            unmount(kArchive);
            return 0;
        }
    }
    // Holds for an embedded start, and also when the boot script's "main" answers with the
    // embedded word; in that case the archive stays mounted.
    if (embedded(word))
        return 1;
    unmount(kArchive);
    return 1;
}

void zt_quindral_uninstall()
{
    // Goes from last to first, so that a removal cannot shift a plug-in still to come. It precedes
    // the other steps because each removal runs the plug-in's "uninstall" label and needs the
    // script module.
    for (int i = zt_quindral_getnbplugin() - 1; i >= 0; i--)
        zt_quindral_deleteplugin(i);
    zt_field_free(zt_sys_getfield());
    // Cleared right after the free, so that the next zt_quindral_updateoption gets a new field
    // instead of using the freed one.
    zt_sys_setfield(nullptr);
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
    // The field comes from the file, or starts empty when the load fails; the loop below then
    // fills in whatever is missing.
    if (field == nullptr) {
        field = zt_field_load("quindral.fld");
        if (field == nullptr)
            field = zt_field_new();
        zt_sys_setfield(field);
    }
    int position = 0;
    for (const option& o : kOptions) {
        // A value already present is kept; only a missing key gets the default. Each key is then
        // moved to its place in the table, separators included. These are keys as well, so each
        // carries its own number: equal ones would be found as one key.
        if (zt_field_getnamedkeyvalue(field, o.key) == nullptr)
            zt_field_insertkey(field, o.key, o.value, o.control);
        zt_field_movenamedkeytopos(field, o.key, position++);
    }
    int debug = optionvalue("quindral_debug");
    // A value outside 0 to 2 leaves the debug mode as it is.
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
    // The option counts in 256ths: the default of 32 gives 0.125.
    zt_eng3d_setweldingsize(static_cast<float>(optionvalue("importer_weldingsize")) / 256.0f);
}

int zt_quindral_installeng3d(int flags)
{
    // The caller's flags are the base. Apart from hardware rendering the options only add bits, so
    // a flag the caller has set stays even when its option is 0. The field must exist and be
    // complete, so zt_quindral_updateoption comes first.
    uint32_t word = static_cast<uint32_t>(flags);
    zt_tfield* field = zt_sys_getfield();
    if (zt_str_cmpcase(zt_field_getnamedkeyvalue(field, "render_mode"), "wireframe") == 0)
        word |= ZT_ENG3D_WIREFRAME;
    // Works the other way round from its neighbours: the flag is set when the option is off.
    if (zt_str_cmpcase(zt_field_getnamedkeyvalue(field, "render_multichannel"), "0") == 0)
        word |= ZT_ENG3D_SINGLECHANNEL;
    if (optionvalue("render_highquality") != 0)
        word |= ZT_ENG3D_HIGHQUALITY;
    // The option can only take hardware rendering away.
    if (optionvalue("render_hardwarerender") == 0)
        word &= ~ZT_ENG3D_HARDWARE;
    if (optionvalue("render_hardwarestaticgeom") != 0)
        word |= ZT_ENG3D_STATICGEOM;
    if (optionvalue("render_hardwaredynamicgeom") != 0)
        word |= ZT_ENG3D_DYNAMICGEOM;
    const int result = zt_eng3d_install(word, optionvalue("render_facebuffer"));
    // The edges are inclusive, hence the minus 1: a screen of 800 by 600 gives 0 to 799 and 0 to
    // 599. They come from the current screen, so its mode must be set before this call.
    zt_eng3d_setclipping(0, zt_screen_getsizex() - 1, 0, zt_screen_getsizey() - 1, optionvalue("render_farclipping"));
    zt_eng3d_setfov(optionvalue("render_fov"));
    // Parts 1 to 3 of the option are handed over; part 0, which is 255 in the default, is not used
    // here.
    zt_eng3d_setbackgroundcolor(zt_field_getnamedkeyint(field, "render_backgroundcolor", 1),
                                zt_field_getnamedkeyint(field, "render_backgroundcolor", 2),
                                zt_field_getnamedkeyint(field, "render_backgroundcolor", 3));
    return result;
}

void zt_quindral_uninstalleng3d() { zt_eng3d_uninstall(); }

// Takes over the program: it is freed here when one of the four labels is missing, and otherwise
// belongs to the list until zt_quindral_deleteplugin. After such a refusal the caller must not use
// the pointer again.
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
    // Runs once the program is in the list, so its install code can already find it there. The
    // script's answer goes back as it is, and a 0 from it does not take the plug-in out again.
    return runlabel(program, "install");
}

void zt_quindral_deleteplugin(int index)
{
    zt_tvek* program = plugin(index);
    if (program == nullptr)
        return;
    // The label must run while the program is still loaded; only then is the program freed and its
    // cell removed.
    runlabel(program, "uninstall");
    zt_vek_freelink(program);
    zt_xarray_deletecelldebug(ptr_tquindral.plugins, index, kFile, __LINE__);
    // Dropping the empty array makes plugins null again, the state in which
    // zt_quindral_insertplugin creates a new one.
    if (zt_xarray_getnbcell(ptr_tquindral.plugins) == 0) {
        zt_xarray_freedebug(ptr_tquindral.plugins, kFile, __LINE__);
        ptr_tquindral.plugins = nullptr;
    }
}

int zt_quindral_getnbplugin() { return zt_xarray_getnbcell(ptr_tquindral.plugins); }
zt_tvek* zt_quindral_getindexedplugin(int index) { return plugin(index); }

zt_tvek* zt_quindral_getnamedplugin(const char* name)
{
    // Each step runs a plug-in's "getname" label, so a search executes script code. The first
    // match ends it, and the plug-ins behind it are not asked.
    for (int i = 0; i < zt_quindral_getnbplugin(); i++)
        if (zt_str_cmpcase(pluginname(plugin(i)), name) == 0)
            return plugin(i);
    return nullptr;
}

// The kinds whose viewers and editors are not part of the engine yet answer 0, as a kind
// the shell does not know does.
int zt_quindral_command(const char* line)
{
    if (line == nullptr || line[0] == 0)
        return 0;
    char name[ZT_STR_SIZE];
    // Only the first field of the line counts, as the name of the file to open.
    if (zt_vek_getfield(name, line, 0) < 0)
        return 0;
    zt_winbox_printconsol(name);
    if (zt_file_getsize(name) == 0)
        return 0;
    char extension[ZT_STR_SIZE];
    zt_str_getfileextension(extension, name);
    // The answers pass through to the caller: 1 for a picture shown or a script run, -1 for a
    // script that did not load, and 0 when nothing was opened, which includes a picture that fails
    // to load.
    if (picturekind(extension))
        return showpicture(name);
    if (scriptkind(extension))
        return runscript(name, extension);
    return 0;
}

int zt_gquindral_ginstall() { return zt_vek_ginstallbinding(zt_quindral_ginstall, kFile, __LINE__); }

int zt_quindral_ginstall(zt_tvek* vekclass)
{
    // Each entry pairs a script name with its wrapper, so a new wrapper needs an entry here. The
    // answer is that of zt_vek_registerbindings.
    static const zt_tvekbinding bindings[] = {
        {"zt_quindral_ginstall", zt_gquindral_ginstall},
        {"zt_quindral_install", zt_gquindral_install},
        {"zt_quindral_uninstall", zt_gquindral_uninstall},
        {"zt_quindral_getname", zt_gquindral_getname},
        {"zt_quindral_getversion", zt_gquindral_getversion},
        {"zt_quindral_getstartupdirectory", zt_gquindral_getstartupdirectory},
        {"zt_quindral_command", zt_gquindral_command},
        {"zt_quindral_updateoption", zt_gquindral_updateoption},
        {"zt_quindral_insertplugin", zt_gquindral_insertplugin},
        {"zt_quindral_deleteplugin", zt_gquindral_deleteplugin},
        {"zt_quindral_getnbplugin", zt_gquindral_getnbplugin},
        {"zt_quindral_getindexedplugin", zt_gquindral_getindexedplugin},
        {"zt_quindral_getnamedplugin", zt_gquindral_getnamedplugin},
        {"zt_quindral_installeng3d", zt_gquindral_installeng3d},
        {"zt_quindral_uninstalleng3d", zt_gquindral_uninstalleng3d},
    };
    return zt_vek_registerbindings(vekclass, bindings);
}
