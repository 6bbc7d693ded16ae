/*
 * Checks the tables that connect engine functions to scripts. A binding is reached in two ways: it
 * is written into the call operands of a built class, or its name is published through the plugin
 * callbacks and run from there. The tests compare both with the expected names and result kinds,
 * and then with the functions and record layouts that the standard header declares to the
 * compiler. The last tests run bindings with real arguments. The callback table is global, so the
 * tests that compare its contents take care of when it is filled and emptied.
 */
#include "engine/gui/zt_winbox.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/script/zt_vektools.hpp"

#include <cstddef>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/bind/zt_arraybind.hpp"
#include "engine/bind/zt_crunchbind.hpp"
#include "engine/bind/zt_cryptbind.hpp"
#include "engine/bind/zt_driverbind.hpp"
#include "engine/bind/zt_dspbind.hpp"
#include "engine/bind/zt_fieldbind.hpp"
#include "engine/bind/zt_filebind.hpp"
#include "engine/bind/zt_filechunckbind.hpp"
#include "engine/bind/zt_filememorybind.hpp"
#include "engine/bind/zt_filevirtualbind.hpp"
#include "engine/bind/zt_listbind.hpp"
#include "engine/bind/zt_localizerbind.hpp"
#include "engine/bind/zt_lowmembind.hpp"
#include "engine/bind/zt_memarraybind.hpp"
#include "engine/bind/zt_membind.hpp"
#include "engine/bind/zt_memsecurebind.hpp"
#include "engine/bind/zt_packfilebind.hpp"
#include "engine/bind/zt_pluginbind.hpp"
#include "engine/bind/zt_profilebind.hpp"
#include "engine/bind/zt_strbind.hpp"
#include "engine/bind/zt_sysbind.hpp"
#include "engine/bind/zt_treenodebind.hpp"
#include "engine/bind/zt_unicodebind.hpp"
#include "engine/bind/zt_xarraybind.hpp"
#include "engine/core/zt_array.hpp"
#include "engine/core/zt_dsp.hpp"
#include "engine/core/zt_list.hpp"
#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_mem.hpp"
#include "engine/core/zt_memarray.hpp"
#include "engine/core/zt_memsecure.hpp"
#include "engine/core/zt_str.hpp"
#include "engine/core/zt_stringarray.hpp"
#include "engine/core/zt_sys.hpp"
#include "engine/core/zt_treenode.hpp"
#include "engine/core/zt_unicode.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/converters/zt_converter3d.hpp"
#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "engine/editors/groundgenerator/zt_groundgenerator.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/painttool/zt_skeno.hpp"
#include "engine/editors/sceneimporter/zt_importer3d.hpp"
#include "engine/editors/worldbuilder/zt_wbuilder.hpp"
#include "engine/files/zt_crunch.hpp"
#include "engine/files/zt_crypt.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filechunck.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_filevirtual.hpp"
#include "engine/files/zt_localizer.hpp"
#include "engine/files/zt_packfile.hpp"
#include "engine/files/zt_profile.hpp"
#include "engine/files/zt_vekline.hpp"
#include "engine/font/zt_font.hpp"
#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxmenu.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/image/zt_screen.hpp"
#include "engine/level/zt_actor.hpp"
#include "engine/level/zt_automat.hpp"
#include "engine/level/zt_base.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/level/zt_light.hpp"
#include "engine/level/zt_model.hpp"
#include "engine/level/zt_particle.hpp"
#include "engine/level/zt_physic.hpp"
#include "engine/level/zt_player.hpp"
#include "engine/level/zt_weapon.hpp"
#include "engine/media/zt_sound.hpp"
#include "engine/media/zt_soundmixer.hpp"
#include "engine/media/zt_videostream.hpp"
#include "engine/media/zt_videostreamplayer.hpp"
#include "engine/media/zt_virtualmem.hpp"
#include "engine/platform/zt_joystick.hpp"
#include "engine/platform/zt_keyboard.hpp"
#include "engine/platform/zt_mouse.hpp"
#include "engine/platform/zt_network.hpp"
#include "engine/render3d/zt_eng3d.hpp"
#include "engine/render3d/zt_fog.hpp"
#include "engine/render3d/zt_octree.hpp"
#include "engine/render3d/zt_render.hpp"
#include "engine/scene3d/zt_geom.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/scene3d/zt_obj3d.hpp"
#include "engine/scene3d/zt_scn3d.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekcompiler.hpp"
#include "engine/script/zt_vekdriver.hpp"
#include "engine/script/zt_vekhash.hpp"
#include "engine/script/zt_vekhelp.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "engine/shell/zt_quindral.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "engine/world/zt_shadow3d.hpp"
#include "engine/world/zt_skin.hpp"
#include "engine/world/zt_world3d.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using VekToolsBind = ZtBindTest;

// Walks the callback table by index until the lookup gives null, so the names come out in
// publication order. Each name is copied from the buffer into a string before the next lookup
// overwrites it.
std::vector<std::string> publishednames()
{
    std::vector<std::string> names;
    char name[ZT_STR_SIZE];
    void* function = nullptr;
    for (int i = 0; zt_plugin_callbackgetindexedfunction(i, name, &function) != nullptr; i++)
        names.push_back(name);
    return names;
}

// What one module's registration publishes on its own.
std::vector<std::string> namesof(int (*ginstall)(zt_tvek*))
{
    // The table is emptied on both sides of the registration: before it, so that only this
    // module's names are collected, and after it, so that the next module or test starts from
    // nothing. Calling this discards whatever had been published.
    zt_plugin_callbackfree();
    // A module given null instead of a class publishes its names to the callback table.
    ginstall(nullptr);
    std::vector<std::string> names = publishednames();
    zt_plugin_callbackfree();
    return names;
}

// The modules of this build in the engine's registration order.
using ginstallfunction = int (*)(zt_tvek*);
// The order is part of the check, because the published list is compared index by index. A module
// added to the engine needs its entry at the matching place here; one put in the wrong place makes
// the names from there on differ.
const ginstallfunction kOrder[] = {
    zt_quindral_ginstall,    zt_array_ginstall,      zt_bitmap_ginstall,     zt_crunch_ginstall,
    zt_crypt_ginstall,       zt_driver_ginstall,     zt_dsp_ginstall,        zt_eng3d_ginstall,
    zt_file_ginstall,        zt_filechunck_ginstall, zt_filememory_ginstall, zt_filevirtual_ginstall,
    zt_network_ginstall,     zt_base_ginstall,       zt_actor_ginstall,      zt_physic_ginstall,
    zt_automat_ginstall,     zt_model_ginstall,      zt_player_ginstall,     zt_localizer_ginstall,
    zt_projectile_ginstall,  zt_eventbox_ginstall,   zt_light_ginstall,      zt_particle_ginstall,
    zt_videostream_ginstall, zt_weapon_ginstall,     zt_baseed_ginstall,     zt_wbuilder_ginstall,   zt_groundgenerator_ginstall,
    zt_vek_ginstall,         zt_help_ginstall,       zt_joystick_ginstall,   zt_keyboard_ginstall,
    zt_field_ginstall,       zt_list_ginstall,       zt_skeno_ginstall,      zt_grapheditor_ginstall,
    zt_material3d_ginstall,  zt_lowmem_ginstall,     zt_mem_ginstall,        zt_memarray_ginstall,
    zt_memsecure_ginstall,   zt_mouse_ginstall,      zt_obj3d_ginstall,      zt_octree_ginstall,
    zt_packfile_ginstall,    zt_path_ginstall,       zt_pathfind_ginstall,   zt_screen_ginstall,
    zt_fog_ginstall,         zt_shadow3d_ginstall,   zt_sound_ginstall,      zt_soundmixer_ginstall,
    zt_scn3d_ginstall,       zt_geom_ginstall,       zt_str_ginstall,        zt_unicode_ginstall,
    zt_sys_ginstall,         zt_profile_ginstall,    zt_render_ginstall,     zt_virtualmem_ginstall,
    zt_font_ginstall,        zt_winbox_ginstall,     zt_world3d_ginstall,    zt_skin_ginstall,
    zt_xarray_ginstall,      zt_hashtable_ginstall,  zt_treenode_ginstall,   zt_importer3d_ginstall,
    zt_converter3d_ginstall, zt_plugin_ginstall,
};

// The toolchain's own bindings, in publication order, with their result kinds.
const zt_bindname kToolchain[] = {
    {"zt_vektools_install", ZT_VEK_TYPEINT},
    {"zt_vektools_uninstall", ZT_VEK_TYPEINT},
    {"zt_vektools_ginstall", ZT_VEK_TYPEINT},
    {"zt_vektools_command", ZT_VEK_TYPEINT},
    {"zt_vektools_registerplugincallback", ZT_VEK_TYPEINT},
    {"zt_vektools_readline", ZT_VEK_TYPEINT},
    {"zt_vektools_readvek", ZT_VEK_TYPEINT},
    {"zt_vektools_compile", ZT_VEK_TYPEPOINTER},
    {"zt_vektools_loadvek", ZT_VEK_TYPEPOINTER},
    {"zt_vektools_setflag", ZT_VEK_TYPEINT},
    {"zt_vektools_getnberrorfound", ZT_VEK_TYPEINT},
    {"zt_vektools_print", ZT_VEK_TYPEINT},
    {"zt_vektools_printint", ZT_VEK_TYPEINT},
    {"zt_vektools_printfloat", ZT_VEK_TYPEINT},
    {"zt_vektools_printvoid", ZT_VEK_TYPEINT},
    {"zt_vektools_includevek", ZT_VEK_TYPEINT},
    {"zt_vektools_includevph", ZT_VEK_TYPEINT},
    {"zt_vektools_loadstandardprecompiledheader", ZT_VEK_TYPEINT},
    {"zt_vektools_precompilevph", ZT_VEK_TYPEINT},
    {"zt_vektools_compilevek", ZT_VEK_TYPEINT},
    {"zt_vektools_linkvex", ZT_VEK_TYPEINT},
    {"zt_vektools_printvexmemory", ZT_VEK_TYPEINT},
    {"zt_vektools_packvez", ZT_VEK_TYPEINT},
    {"zt_vektools_killfile", ZT_VEK_TYPEINT},
    {"zt_vektools_convertbintoc", ZT_VEK_TYPEINT},
    {"zt_vektools_convertbintovek", ZT_VEK_TYPEINT},
    {"zt_vektools_debugger", ZT_VEK_TYPEPOINTER},
};

// Argument 1 publishes every module's names, module by module in the engine's order, then the
// toolchain's own; argument 0 publishes nothing.
TEST_F(VekToolsBind, PublishesEveryModuleInOrder)
{
    // The expected list is put together from each module registered alone, so this test fixes the
    // order of the modules without repeating their names. An empty module fails at once, since it
    // would add nothing to the comparison and go unnoticed.
    std::vector<std::string> expected;
    for (ginstallfunction ginstall : kOrder) {
        std::vector<std::string> module = namesof(ginstall);
        EXPECT_FALSE(module.empty());
        expected.insert(expected.end(), module.begin(), module.end());
    }
    for (const zt_bindname& binding : kToolchain)
        expected.push_back(binding.name);

    // Unlike a single module's registration, this one publishes nothing when it gets null. The
    // table is already empty here because namesof clears it after each module. The names appear
    // only with the next call.
    zt_vektools_ginstall(nullptr);
    EXPECT_EQ(zt_plugin_callbackgetnbfunction(), 0);
    zt_vektools_registerplugincallback();
    const std::vector<std::string> published = publishednames();
    // A difference in size ends the test here, which keeps the loop below from reading past the
    // shorter list.
    ASSERT_EQ(published.size(), expected.size());
    EXPECT_EQ(published.front(), "zt_quindral_ginstall");
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(published[i], expected[i]) << i;
}

// Into a class, the names its code calls are bound with their kinds.
TEST_F(VekToolsBind, BindsTheCallsOfAClass)
{
    // The three calls take one function from the toolchain and two from other modules, so the test
    // shows that a single registration reaches beyond the toolchain's own table.
    zt_vekbuilder b;
    b.add("callcfunction const::zt_vektools_debugger")
        .add("callcfunction const::zt_filechunck_getsize,0")
        .add("callcfunction const::zt_plugin_install")
        .build();
    zt_vektools_ginstall(b.vekclass);
    // Binding into a class leaves the callback table empty: the results go into the operands
    // alone.
    EXPECT_EQ(zt_plugin_callbackgetnbfunction(), 0);
    // Operand 0 of a callcfunction names the function. Binding stores the address of the binding
    // in pvalue and the result kind in ivalue. The address is that of the wrapper
    // zt_gvektools_debugger, not of the engine function zt_vektools_debugger.
    EXPECT_EQ(b.operand(0, 0)->pvalue, reinterpret_cast<void*>(zt_gvektools_debugger));
    EXPECT_EQ(b.operand(0, 0)->ivalue, ZT_VEK_TYPEPOINTER);
    EXPECT_EQ(b.operand(1, 0)->pvalue, reinterpret_cast<void*>(zt_gfilechunck_getsize));
    EXPECT_EQ(b.operand(1, 0)->ivalue, ZT_VEK_TYPEINT);
    EXPECT_NE(b.operand(2, 0)->pvalue, nullptr);

    zt_vektools_registerplugincallback();
    // Run as a binding, this one does not enter the debugger. It returns the address of the
    // engine's debugger function, which is why its kind is pointer.
    EXPECT_EQ(runvoid("zt_vektools_debugger"), reinterpret_cast<void*>(zt_vektools_debugger));
    // A null class passed through the binding is reported as an error and gives 0, whereas the
    // direct call with null above is a silent no-op.
    args(nullptr);
    EXPECT_EQ(runint("zt_vektools_ginstall"), 0);
    EXPECT_TRUE(reported("zt_vektools.cpp"));
}

TEST_F(VekToolsBind, ToolchainBindingsHaveTheirKinds)
{
    zt_vekbuilder b;
    for (const zt_bindname& binding : kToolchain)
        b.add((std::string("callcfunction const::") + binding.name).c_str());
    b.build();
    zt_vektools_ginstall(b.vekclass);
    // Instruction i was built from row i, so the same index serves both. The pointer check matters
    // too, because a call left unbound could still hold a kind that happens to match.
    for (int i = 0; i < static_cast<int>(std::size(kToolchain)); i++) {
        EXPECT_EQ(b.operand(i, 0)->ivalue, kToolchain[i].kind) << kToolchain[i].name;
        EXPECT_NE(b.operand(i, 0)->pvalue, nullptr) << kToolchain[i].name;
    }
}

// The result kind a declaration's result type gives a call.
int resultkind(const char* text)
{
    // Field 1 of the declaration text holds the result type. Only int and float have kinds of
    // their own; any other word, such as the name of a record, counts as a pointer.
    char type[ZT_STR_SIZE];
    zt_vek_getfield(type, text, 1);
    if (zt_str_cmpcase(type, "int") == 0)
        return ZT_VEK_TYPEINT;
    return zt_str_cmpcase(type, "float") == 0 ? ZT_VEK_TYPEFLOAT : ZT_VEK_TYPEPOINTER;
}

// The extern functions the standard header declares, with their result kinds.
std::map<std::string, int> standarddeclarations()
{
    // Loading the header fills the declarations of the global container, and the loop reads them
    // there. The reference sees the container as it is after the load.
    zt_vektools_loadstandardprecompiledheader();
    const zt_tvekcontainer& vek = ptr_tvekcontainer;
    std::map<std::string, int> declared;
    for (int i = 0; i < vek.nbdeclaration; i++) {
        const zt_tvekdeclaration& d = vek.declaration[i];
        EXPECT_TRUE(d.kind == ZT_VEK_DECLAREEXTERNFUNCTION || d.kind == ZT_VEK_DECLAREVEKEXTERNFUNCTION) << d.text;
        // The insertion reports false for a name that is already in the map, so a function
        // declared twice fails here, even if both declarations agree.
        EXPECT_TRUE(declared.emplace(zt_stringarray_getstring(vek.declarationname, i), resultkind(d.text)).second)
            << "declared twice: " << d.text;
    }
    // An empty source is precompiled and the resulting class freed, so the header's declarations
    // are not left in an open compilation. The map holds its own copies of the names and stays
    // valid afterwards.
    zt_vek_precompile(zt_winbox_texteditornew());
    zt_vek_free(zt_vek_finishprecompilation());
    return declared;
}

// The standard header declares every name zt_vektools_ginstall binds, with the kind it binds it
// with, and nothing else.
TEST_F(VekToolsBind, StandardHeaderDeclaresWhatIsBound)
{
    // The names come from the callback table, so they have to be read before it is emptied. The
    // class built from them holds one call per published name, in the same order.
    zt_vektools_registerplugincallback();
    const std::vector<std::string> published = publishednames();
    zt_plugin_callbackfree();
    zt_vekbuilder b;
    for (const std::string& name : published)
        b.add(("callcfunction const::" + name).c_str());
    b.build();
    zt_vektools_ginstall(b.vekclass);

    std::map<std::string, int> declared = standarddeclarations();
    // Without any declaration the loop would report each bound name as a failure of its own.
    // Stopping here leaves one clear message.
    ASSERT_FALSE(declared.empty());
    for (int i = 0; i < static_cast<int>(published.size()); i++) {
        const std::string& name = published[i];
        const auto found = declared.find(name);
        if (found == declared.end()) {
            ADD_FAILURE() << "bound but not declared: " << name;
            // Going on to the next name keeps i in step with the instructions, so one undeclared
            // name does not disturb the checks of those that follow.
            continue;
        }
        EXPECT_EQ(found->second, b.operand(i, 0)->ivalue) << name;
        // Each match is taken out of the map. What remains at the end was declared in the header
        // but never bound, and is reported below.
        declared.erase(found);
    }
    for (const auto& [name, kind] : declared)
        ADD_FAILURE() << "declared but not bound: " << name;
}

// The records the standard header gives scripts, with the engine's layout: every field at the
// offset the engine's own record has it, and the record's whole size.
struct recordlayout
{
    // The type is looked up among the compiler's types by this name. The offsets and the size are
    // those the C++ compiler gives the engine's record, so they include its padding.
    const char* type;
    size_t size;
    std::vector<std::pair<const char*, size_t>> fields;
};

// Gives a pair of name and offset. The name joins record and field with an underscore, so the
// field name of zt_tbitmap becomes "zt_tbitmap_name". Fields share one list in the compiler, and
// the prefix keeps equal names, such as name in zt_tbitmap and zt_tfont, apart.
#define ZT_FIELD(record, field)                                                                                        \
    {                                                                                                                  \
#record "_" #field, offsetof(record, field)                                                                    \
    }
// Script code reaches engine records through the offsets in the header, so a field that is moved,
// resized or inserted on the engine side has to be changed there too. The offsets come from
// offsetof and follow the engine without an edit here, but a new field is compared only once it is
// listed.
const recordlayout kRecords[] = {
    {"zt_tbitmap",
     sizeof(zt_tbitmap),
     {ZT_FIELD(zt_tbitmap, name), ZT_FIELD(zt_tbitmap, wrapper), ZT_FIELD(zt_tbitmap, deletecallback),
      ZT_FIELD(zt_tbitmap, sizex), ZT_FIELD(zt_tbitmap, sizey), ZT_FIELD(zt_tbitmap, bitpixel),
      ZT_FIELD(zt_tbitmap, crunch), ZT_FIELD(zt_tbitmap, size), ZT_FIELD(zt_tbitmap, palette),
      ZT_FIELD(zt_tbitmap, picture)}},
    {"zt_tscreenmode",
     sizeof(zt_tscreenmode),
     {ZT_FIELD(zt_tscreenmode, drivername), ZT_FIELD(zt_tscreenmode, width), ZT_FIELD(zt_tscreenmode, height),
      ZT_FIELD(zt_tscreenmode, bitpixel), ZT_FIELD(zt_tscreenmode, buffer1), ZT_FIELD(zt_tscreenmode, buffer2),
      ZT_FIELD(zt_tscreenmode, driverid)}},
    {"zt_tfont",
     sizeof(zt_tfont),
     {ZT_FIELD(zt_tfont, parentclass), ZT_FIELD(zt_tfont, deleteclass), ZT_FIELD(zt_tfont, name),
      ZT_FIELD(zt_tfont, bitmap), ZT_FIELD(zt_tfont, materialindex), ZT_FIELD(zt_tfont, startchar),
      ZT_FIELD(zt_tfont, nbchar), ZT_FIELD(zt_tfont, type), ZT_FIELD(zt_tfont, charsizex),
      ZT_FIELD(zt_tfont, charsizey), ZT_FIELD(zt_tfont, screensizex), ZT_FIELD(zt_tfont, screensizey),
      ZT_FIELD(zt_tfont, nbcharx), ZT_FIELD(zt_tfont, proportionnalsizex), ZT_FIELD(zt_tfont, spacesizex),
      ZT_FIELD(zt_tfont, separator), ZT_FIELD(zt_tfont, linkedfont)}},
    {"zt_tfonteffect",
     sizeof(zt_tfonteffect),
     {ZT_FIELD(zt_tfonteffect, offsety), ZT_FIELD(zt_tfonteffect, alpha), ZT_FIELD(zt_tfonteffect, red),
      ZT_FIELD(zt_tfonteffect, green), ZT_FIELD(zt_tfonteffect, blue), ZT_FIELD(zt_tfonteffect, italicoffset)}},
    {"zt_tsound",
     sizeof(zt_tsound),
     {ZT_FIELD(zt_tsound, name), ZT_FIELD(zt_tsound, parentclass), ZT_FIELD(zt_tsound, deletecallback),
      ZT_FIELD(zt_tsound, frequency), ZT_FIELD(zt_tsound, stereo), ZT_FIELD(zt_tsound, size),
      ZT_FIELD(zt_tsound, buffer), ZT_FIELD(zt_tsound, crunch), ZT_FIELD(zt_tsound, crunchsize)}},
    {"zt_tsoundmixervoice",
     sizeof(zt_tsoundmixervoice),
     {ZT_FIELD(zt_tsoundmixervoice, flags), ZT_FIELD(zt_tsoundmixervoice, position),
      ZT_FIELD(zt_tsoundmixervoice, estimated), ZT_FIELD(zt_tsoundmixervoice, frequency),
      ZT_FIELD(zt_tsoundmixervoice, panning), ZT_FIELD(zt_tsoundmixervoice, volume),
      ZT_FIELD(zt_tsoundmixervoice, stereo), ZT_FIELD(zt_tsoundmixervoice, size), ZT_FIELD(zt_tsoundmixervoice, block),
      ZT_FIELD(zt_tsoundmixervoice, data)}},
    {"zt_tvideostream",
     sizeof(zt_tvideostream),
     {ZT_FIELD(zt_tvideostream, name),           ZT_FIELD(zt_tvideostream, parentclass),
      ZT_FIELD(zt_tvideostream, deletecallback), ZT_FIELD(zt_tvideostream, filemode),
      ZT_FIELD(zt_tvideostream, videokind),      ZT_FIELD(zt_tvideostream, soundkind),
      ZT_FIELD(zt_tvideostream, videocrunch),    ZT_FIELD(zt_tvideostream, soundcrunch),
      ZT_FIELD(zt_tvideostream, quantization),   ZT_FIELD(zt_tvideostream, maxsizeperframe),
      ZT_FIELD(zt_tvideostream, sizex),          ZT_FIELD(zt_tvideostream, sizey),
      ZT_FIELD(zt_tvideostream, framepersecond), ZT_FIELD(zt_tvideostream, soundfrequency),
      ZT_FIELD(zt_tvideostream, soundstereo),    ZT_FIELD(zt_tvideostream, sampleperframe),
      ZT_FIELD(zt_tvideostream, bitmap),         ZT_FIELD(zt_tvideostream, sound),
      ZT_FIELD(zt_tvideostream, soundchannel),   ZT_FIELD(zt_tvideostream, nbframe),
      ZT_FIELD(zt_tvideostream, currentframe),   ZT_FIELD(zt_tvideostream, videostate),
      ZT_FIELD(zt_tvideostream, soundstate),     ZT_FIELD(zt_tvideostream, plugin)}},
    {"zt_tvideoplayer",
     sizeof(zt_tvideoplayer),
     {ZT_FIELD(zt_tvideoplayer, stream), ZT_FIELD(zt_tvideoplayer, audiostream), ZT_FIELD(zt_tvideoplayer, flags),
      ZT_FIELD(zt_tvideoplayer, offsetx), ZT_FIELD(zt_tvideoplayer, offsety), ZT_FIELD(zt_tvideoplayer, time)}},
    {"zt_tvirtualmemblock",
     sizeof(zt_tvirtualmemblock),
     {ZT_FIELD(zt_tvirtualmemblock, previous), ZT_FIELD(zt_tvirtualmemblock, next),
      ZT_FIELD(zt_tvirtualmemblock, addressprevious), ZT_FIELD(zt_tvirtualmemblock, addressnext),
      ZT_FIELD(zt_tvirtualmemblock, used), ZT_FIELD(zt_tvirtualmemblock, address), ZT_FIELD(zt_tvirtualmemblock, size),
      ZT_FIELD(zt_tvirtualmemblock, id), ZT_FIELD(zt_tvirtualmemblock, source), ZT_FIELD(zt_tvirtualmemblock, line)}},
    {"zt_tvirtualmem",
     sizeof(zt_tvirtualmem),
     {ZT_FIELD(zt_tvirtualmem, base), ZT_FIELD(zt_tvirtualmem, total), ZT_FIELD(zt_tvirtualmem, highest),
      ZT_FIELD(zt_tvirtualmem, idcounter), ZT_FIELD(zt_tvirtualmem, used), ZT_FIELD(zt_tvirtualmem, free),
      ZT_FIELD(zt_tvirtualmem, descriptors)}},
    {"zt_twinboxmenutitle",
     sizeof(zt_twinboxmenutitle),
     {ZT_FIELD(zt_twinboxmenutitle, name), ZT_FIELD(zt_twinboxmenutitle, nbentry),
      ZT_FIELD(zt_twinboxmenutitle, entry)}},
    {"zt_twinboxmenu", sizeof(zt_twinboxmenu), {ZT_FIELD(zt_twinboxmenu, nbtitle), ZT_FIELD(zt_twinboxmenu, title)}},
};
#undef ZT_FIELD

TEST_F(VekToolsBind, StandardHeaderRecordsHaveTheEngineLayout)
{
    zt_vektools_loadstandardprecompiledheader();
    // The pointer is taken after the header is loaded, so it refers to the list that holds the
    // header's fields.
    zt_tstringarray* fields = ptr_tvekcontainer.fieldname;
    for (const recordlayout& record : kRecords) {
        const int type = zt_vek_compilegettype(record.type);
        EXPECT_GE(type, 0) << record.type;
        // A negative index means that the type is unknown. The expectation above does not end the
        // test, so this guard keeps the index from being used while the other records are still
        // checked.
        if (type >= 0) {
            EXPECT_EQ(zt_vek_compiletyperecord(type)->size, static_cast<int>(record.size)) << record.type;
        }
        for (const auto& [name, offset] : record.fields) {
            const int index = zt_vek_compilefind(fields, name);
            EXPECT_GE(index, 0) << name;
            if (index >= 0) {
                // The user id stored with each field name is the field's byte offset in the
                // script's record.
                EXPECT_EQ(zt_stringarray_getuserid(fields, index), static_cast<uint32_t>(offset)) << name;
            }
        }
    }
    // As after reading the declarations, an empty precompilation is finished and freed. This comes
    // last because the type and field lookups above need the header's vocabulary.
    zt_vek_precompile(zt_winbox_texteditornew());
    zt_vek_free(zt_vek_finishprecompilation());
}

TEST_F(VekToolsBind, ToolchainBindingsReadAndWriteTheirArguments)
{
    zt_testfolder disc;
    // The toolchain is installed for this test and removed again at its end. The names must be
    // published before runint can find them.
    zt_vektools_install();
    zt_vektools_registerplugincallback();
    disc.write("two.txt", "ab\ncd");
    char line[ZT_STR_SIZE];
    int handle = -1;
    zt_file_open("two.txt", &handle, 1);
    // The arguments are the handle, the file size 5, the line buffer and the position 3. The bytes
    // a, b and the line break take positions 0 to 2, so reading from 3 gives "cd".
    args(handle, 5, static_cast<void*>(line), 3);
    EXPECT_EQ(runint("zt_vektools_readline"), 0);
    EXPECT_STREQ(line, "cd");
    // The binding writes the new position back into argument 3: it started at 3 and read two
    // characters, which makes 5, the end of the file.
    EXPECT_EQ(zt_plugin_callbackgetintparameter(3), 5);
    zt_file_close(handle);
    // Without a buffer for the line the call gives -1 and reports an error.
    args(0, 5, nullptr, 0);
    EXPECT_EQ(runint("zt_vektools_readline"), -1);
    EXPECT_TRUE(reported("zt_vektools.cpp"));

    args(static_cast<const void*>("two.txt"), 0, nullptr);
    EXPECT_EQ(runint("zt_vektools_readvek"), 0);
    // The file holds 5 bytes and its last line has no line break. The reader adds one, so the size
    // written back to argument 1 is 6. The ASSERT guards the read of 6 characters below.
    ASSERT_EQ(zt_plugin_callbackgetintparameter(1), 6);
    auto* text = static_cast<char*>(zt_plugin_callbackgetvoidparameter(2));
    EXPECT_EQ(std::string(text, 6), "ab\ncd\n");
    // The text written back to argument 2 belongs to the caller, who has to release it with the
    // engine's allocator.
    zt_mem_deallocdebug(text, __FILE__, __LINE__);

    args(static_cast<const void*>("f"), 2.5f);
    runint("zt_vektools_printfloat");
    // The shift is done in 64 bits, since 1 << 40 does not fit an int. The printed 1099511627776
    // shows that the upper half of the value gets through the binding.
    args(static_cast<const void*>("v"), int64_t{1} << 40);
    runint("zt_vektools_printvoid");
    args(static_cast<const void*>("i"), -3);
    runint("zt_vektools_printint");
    // Only the last three lines are compared, because the earlier calls in this test may have
    // printed lines of their own.
    EXPECT_EQ(std::vector<std::string>(output().console.end() - 3, output().console.end()),
              (std::vector<std::string>{"f:2.50000", "v:1099511627776", "i:-3"}));

    args(static_cast<const void*>("two.txt"));
    runint("zt_vektools_killfile");
    EXPECT_TRUE(output().printed("Deleting file:\"two.txt\"..."));
    // A size of 0 is what a file that no longer exists gives, so this confirms the deletion and
    // not just its message.
    EXPECT_EQ(zt_file_getsize("two.txt"), 0);
    args(static_cast<const void*>("none.vez"), static_cast<const void*>("none.vex"));
    EXPECT_EQ(runint("zt_vektools_packvez"), -1);
    zt_vektools_compilevek("none.vex");
    // The count is 1 after the failed compile, although the packing before it failed as well.
    EXPECT_EQ(runint("zt_vektools_getnberrorfound"), 1);
    zt_vektools_uninstall();
}

// A script runs a label of a class through "zt_vek_execute": class, address, d, f, a.
TEST_F(VekToolsBind, ScriptsRunLabelsThroughTheExecuteBinding)
{
    // Its address merely serves as a recognisable pointer, passed through $a5; the script never
    // reads what it points to.
    int target = 0;
    zt_veka(5).l = reinterpret_cast<int64_t>(&target);
    zt_vekbuilder b;
    // The nested run receives 7, 2.5 and the pointer in $d0, $f0 and $a0, and the subroutine
    // copies them to registers with index 2. These copies are still there after both runs, so they
    // prove what arrived.
    b.add("callcfunction const::zt_vek_execute,this,sub,7,2.5,$a5").add("end $d0");
    b.label("sub").add("mov $d2,$d0").add("mov $f2,$f0").add("mov $a2,$a0").add("end 0");
    b.build();
    // Binding goes through the instructions of the finished class, so build has to come first and
    // the script can run only after this call.
    zt_vek_ginstall(b.vekclass);
    EXPECT_EQ(execute(b.vekclass), 0);
    EXPECT_EQ(zt_vekd(2).i, 7);
    EXPECT_EQ(zt_vekf(2).f, 2.5f);
    EXPECT_EQ(zt_veka(2).l, reinterpret_cast<int64_t>(&target));
    // Inside the label $d0 held 7. It is 0 now because the result of the nested run, from its end
    // 0, was put there when the call returned, and end $d0 passes it on as the result of the outer
    // run.
    EXPECT_EQ(zt_vekd(0).i, 0);

    // Given null, the same registration publishes to the callback table, from where runint calls
    // the binding. A null class then gives 0 together with a report, so the 0 alone does not tell
    // a failure from a normal end.
    zt_vek_ginstall(nullptr);
    args(nullptr);
    EXPECT_EQ(runint("zt_vek_execute"), 0);
    EXPECT_TRUE(reported("zt_vek.cpp"));
}

} // namespace
