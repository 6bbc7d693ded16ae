// The TMV writer: the fixed settings, materials, objects and fans of triangles as lines, quotes
// doubled and long names cut so that every line keeps its end; the reader: statements to
// importer calls, argument kinds and the line rules; round trips through the importer.
#include <string>

#include <functional>

#include "engine/core/zt_lowmem.hpp"
#include "engine/core/zt_xarray.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/editors/sceneimporter/zt_importer3d.hpp"
#include "engine/image/zt_bitmapfile.hpp"
#include "tests/editors/zt_converter3dtest.hpp"

namespace {

// Checks the TMV text format from both ends: the text the writer prints for scenes built in
// memory, what the reader puts into an importer from hand-written statements, and what survives a
// trip through both. The writer tests assemble their expected text from kHead, material, object
// and kTail, so a changed default or line order shows as a difference. The read tests hold one
// importer in their fixture and replace it with each read. The trip tests go on to converted
// scenes, comparing the bytes they write again and the blocks still allocated after an import.
const std::string kHead = "tmv_start()\n"
                          "\n"
                          "scene()\n"
                          "scene_usefield(0)\n"
                          "scene_welding(1)\n"
                          "scene_ngonify(2)\n"
                          "scene_octree(1)\n"
                          "scene_weldingsize(256)\n"
                          "scene_xyzcenter(1)\n"
                          "scene_ycenter(0)\n"
                          "scene_pivotcenter(0)\n"
                          "scene_texturecompression(1)\n"
                          "scene_lightraytracing(1)\n"
                          "scene_lightradiosity(0)\n"
                          "scene_fastradiosity(1)\n"
                          "scene_scale(256)\n"
                          "scene_radiosityitreration(1)\n"
                          "scene_radiosityradius(4)\n"
                          "scene_radiosityattenuation(32)\n"
                          "scene_cameraspeed(256)\n"
                          "scene_quaternspeed(256)\n"
                          "scene_morphspeed(256)\n"
                          "scene_ambientlight(0,0,0)\n"
                          "scene_releaselight(1)\n"
                          "scene_smoothlight(1)\n"
                          "scene_forcenormal(0)\n"
                          "scene_preserveemptyobject(0)\n"
                          "scene_releasefirstframe(0)\n";

// The leading line break leaves a blank line before tmv_end(), after the settings of an empty
// scene as well as after the last object.
const std::string kTail = "\ntmv_end()\n";

// The block expected for a material as addmaterial makes it. The name goes in twice, as the
// material's name and with ".tga" as its picture: "wood" gives material("wood") and a channel on
// "wood.tga". Quotes are not doubled here, so pass names without any. Unlike an object's block,
// this one starts without a blank line.
std::string material(const std::string& name)
{
    return "material(\"" + name + "\")\n" + "material_channel(\"" + name +
           ".tga\",\"gm_texture\",255,255,255,255)\n"
           "material_parent(\"\")\n"
           "material_collisionid(0x0)\n"
           "material_hidden(0)\n"
           "material_lod(0)\n"
           "material_zlimit(0)\n"
           "material_twosided(0)\n"
           "material_effectchannel(3)\n"
           "material_smoothinggroup(1)\n"
           "material_smoothlight(0)\n"
           "material_simplelight(0)\n"
           "material_sprite(0)\n"
           "material_facemap(0)\n"
           "material_cubemap(0)\n"
           "material_spheremap(0)\n"
           "material_forcenormal(0)\n"
           "material_envlight(0)\n"
           "material_envmap(0)\n"
           "material_refmap(0)\n"
           "material_absmap(0)\n"
           "material_mipmap(1)\n"
           "material_filtering(1)\n"
           "material_compression(1)\n"
           "material_dynamic(0)\n"
           "material_animblock(0,256,0,0)\n"
           "material_animscroll(0,256,0,0)\n";
}

// An object's head and settings as a new object of the engine has them.
std::string object(const std::string& head, const std::string& collision)
{
    // The head arrives ready for the line, with the quoted name and the position to five decimals,
    // and the collision id as the text the writer prints, eight hexadecimal digits after 0x.
    return "\nobject(" + head + ")\n" + "object_parent(\"\")\n" + "object_collisionid(" + collision + ")\n" +
           "object_empty(0)\n"
           "object_hidden(0)\n"
           "object_lod(0)\n"
           "object_zlimit(0)\n"
           "object_twosided(0)\n"
           "object_effectchannel(3)\n"
           "object_smoothlight(0)\n"
           "object_simplelight(0)\n"
           "object_sprite(0)\n"
           "object_facemap(0)\n"
           "object_cubemap(0)\n"
           "object_spheremap(0)\n"
           "object_forcenormal(0)\n"
           "object_envlight(0)\n"
           "object_envmap(0)\n"
           "object_refmap(0)\n"
           "object_absmap(0)\n";
}

class Converter3dTmvTest : public ZtConverter3dTest
{
protected:
    // The writer's own result is not looked at: a write that failed shows up as a difference in
    // the text read back.
    std::string exported() { return written(zt_converter3d_exporttmv, scene, "out.tmv"); }

    // A material without a picture.
    int addbarematerial()
    {
        // This name does not reach the file. The expected text has "genericmaterial" in its place,
        // in the material's block and in the face channels that use it.
        const int index = addmaterial("bare");
        zt_bitmap_free(scene->material[index].bitmap);
        // The material still belongs to the scene, so the pointer must not go on naming the freed
        // bitmap.
        scene->material[index].bitmap = nullptr;
        return index;
    }
};

// Materials and objects add their own blocks, so with none of them the settings run straight into
// the closing lines.
TEST_F(Converter3dTmvTest, EmptySceneIsTheSettingsBlock) { EXPECT_EQ(exported(), kHead + kTail); }

TEST_F(Converter3dTmvTest, NullSceneLeavesTheFileAlone)
{
    // The old text makes a writer that opens the file before it checks the scene visible, as
    // opening for writing would empty it.
    folder.write("out.tmv", "old");
    zt_converter3d_exporttmv(nullptr, "out.tmv");
    EXPECT_EQ(folder.read("out.tmv"), "old");
}

// Two objects: a quad of two channels (the second on a material without a picture) written as
// two triangles of corners 0 1 2 and 0 2 3, and a triangle whose indexes start again at 0.
TEST_F(Converter3dTmvTest, MaterialsObjectsAndFans)
{
    // The order fixes the indexes that paintface is given below: wood is 0, stone 1 and the bare
    // material 2.
    addmaterial("wood");
    addmaterial("stone");
    addbarematerial();
    // The vertex lines repeat these points as inserted; the position 1, 2, 3 appears in the object
    // line alone. The 0.000004 is there for the rounding, since five decimals print it as 0.00000.
    zt_tobj3d* box = addnamedobj3d("Box", 1.0f, 2.0f, 3.0f, {{0, 0, 0}, {-0.5f, 0.000004f, 0}, {1, 1, 0}, {0, 1, 0}});
    zt_obj3d_setcollisionid(box, 255);
    addface(box, {0, 1, 2, 3});
    // Channel 1 is shifted by one step against channel 0 so that mixed-up channels show. Corner 2
    // maps to 64 x 2, 32 x 3 = 128, 96 in channel 0 and to 64 x 3, 32 x 4 = 192, 128 in channel 1.
    paintface(box, 0, {0, 2});
    // A face stores its render as an index, looked up here by name; the writer has to turn it back
    // into that name.
    zt_obj3d_setfacerender(box, 0, 0, zt_baseed_getrendernameindex("gourmap"));
    zt_obj3d_setfacerender(box, 0, 1, zt_baseed_getrendernameindex("flat"));
    // Channel 1 alone gets a colour, so channel 0 must still print four times 255.
    zt_obj3d_setfacecolor(box, 0, 1, 128, 10, 20, 30);
    // The flag of the quad has to appear after both of its triangles, as face_twosided(1).
    zt_obj3d_setfaceflag(box, 0, 1);
    zt_tobj3d* tri = addnamedobj3d("Tri", 0, 0, 0, {{2, 0, 0}, {3, 0, 0}, {2, 1, 0}});
    addface(tri, {0, 1, 2});
    paintface(tri, 0, {1});
    zt_obj3d_setfacerender(tri, 0, 0, zt_baseed_getrendernameindex("map"));
    zt_obj3d_setfaceflag(tri, 0, 0);

    // The second triangle takes corners 0, 2 and 3 with their own colours: corner k starts at 10 +
    // 30 k, which gives 10, 70 and 100 as the reds. The name in face_indexed is the material of
    // channel 0, and both triangles repeat the full set of channels.
    const std::string expected =
        kHead + material("wood") + material("stone") + material("genericmaterial") +
        object("\"Box\",1.00000,2.00000,3.00000", "0x000000ff") +
        "vertex(0.00000,0.00000,0.00000)\n"
        "vertex(-0.50000,0.00000,0.00000)\n"
        "vertex(1.00000,1.00000,0.00000)\n"
        "vertex(0.00000,1.00000,0.00000)\n"
        "face_indexed(0,1,2,\"wood\")\n"
        "face_color(10,20,30,40,50,60,70,80,90)\n"
        "face_channel(0.00000,32.00000,64.00000,64.00000,128.00000,96.00000,255,255,255,255,\"wood\",\"gourmap\")\n"
        "face_channel(64.00000,64.00000,128.00000,96.00000,192.00000,128.00000,128,10,20,30,\"genericmaterial\","
        "\"flat\")\n"
        "face_twosided(1)\n"
        "face_indexed(0,2,3,\"wood\")\n"
        "face_color(10,20,30,70,80,90,100,110,120)\n"
        "face_channel(0.00000,32.00000,128.00000,96.00000,192.00000,128.00000,255,255,255,255,\"wood\",\"gourmap\")\n"
        "face_channel(64.00000,64.00000,192.00000,128.00000,256.00000,160.00000,128,10,20,30,\"genericmaterial\","
        "\"flat\")\n"
        "face_twosided(1)\n" +
        object("\"Tri\",0.00000,0.00000,0.00000", "0x00000000") +
        "vertex(2.00000,0.00000,0.00000)\n"
        "vertex(3.00000,0.00000,0.00000)\n"
        "vertex(2.00000,1.00000,0.00000)\n"
        "face_indexed(0,1,2,\"stone\")\n"
        "face_color(10,20,30,40,50,60,70,80,90)\n"
        "face_channel(0.00000,32.00000,64.00000,64.00000,128.00000,96.00000,255,255,255,255,\"stone\",\"map\")\n"
        "face_twosided(0)\n" +
        kTail;
    EXPECT_EQ(exported(), expected);
}

// Quotes in names are doubled, as the reader reads them; a name too long for its line is cut,
// never inside a doubled quote, so that the line keeps its closing quote, parenthesis and end.
TEST_F(Converter3dTmvTest, NamesAreQuotedAndCutToTheirLine)
{
    const std::string quoted = "say \"hi\"";
    std::string longname(600, 'a');
    // Index 498 puts the quote exactly where the material line runs out of room. The channel line
    // is cut earlier, after 458 characters, so the quote does not come into it.
    longname[498] = '"';
    addmaterial(quoted.c_str());
    addmaterial(longname.c_str());
    const std::string text = exported();
    // Three quotes end the name: the first two are the doubled one and the third closes the text.
    EXPECT_NE(text.find("\nmaterial(\"say \"\"hi\"\"\")\n"), std::string::npos);
    EXPECT_NE(text.find("\nmaterial_channel(\"say \"\"hi\"\".tga\",\"gm_texture\",255,255,255,255)\n"),
              std::string::npos);
    // material(" is 10 characters and 498 of the name follow; its doubled quote would take the
    // line to 512 characters with the closing quote and parenthesis, so the name stops there.
    const std::string cut = "material(\"" + longname.substr(0, 498) + "\")\n";
    // The line break in front pins the match to the start of a line, and the one at the end of cut
    // shows that nothing follows the closing parenthesis.
    EXPECT_NE(text.find("\n" + cut), std::string::npos);
    // The opening takes 18 characters, the name 458 and the rest 35, which makes 511, and the line
    // break is the 512th.
    const std::string channel =
        "material_channel(\"" + longname.substr(0, 458) + ".tga\",\"gm_texture\",255,255,255,255)\n";
    EXPECT_EQ(channel.size(), 512u);
    EXPECT_NE(text.find("\n" + channel), std::string::npos);
    // Walks the text line by line. The step moves start past the line break before it searches for
    // the next one, so end - start is the line's length without its break.
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start))
        EXPECT_LE(end - start, 511u);
}

// ---------------------------------------------------------------------------------------------
// Reading.

template <typename T>
T* cell(zt_txarray* array, int index)
{
    // Cells are untyped, so T has to be the type the importer keeps in that array; nothing here
    // checks it.
    return static_cast<T*>(zt_xarray_getcell(array, index, 0));
}

// A null array counts as empty, which lets a test ask for a count without checking first whether
// the importer has the array.
int count(zt_txarray* array) { return array != nullptr ? zt_xarray_getnbcell(array) : 0; }

class Converter3dTmvReadTest : public ZtConverter3dTest
{
protected:
    void TearDown() override
    {
        // The importer goes first, while the scene and the settings field of the base fixture are
        // still in place.
        zt_importer3d_free(importer);
        ZtConverter3dTest::TearDown();
    }

    // The importer the file's text gives.
    zt_timporter3d* read(const std::string& text, const char* name = "in.tmv")
    {
        // Each read writes the file anew and frees the importer of the read before, so pointers
        // taken from that one end here. A refused file leaves importer null, and the accessors
        // below must not be used then.
        folder.write(name, text);
        zt_importer3d_free(importer);
        importer = zt_converter3d_preimporttmv(name);
        return importer;
    }

    zt_timporter3dmaterial* material(int index) { return cell<zt_timporter3dmaterial>(importer->material, index); }
    zt_timporter3dobject* obj(int index) { return cell<zt_timporter3dobject>(importer->obj, index); }
    // Looks at the first object only, which is the one the tests here put their faces in.
    zt_timporter3dface* face(int index) { return cell<zt_timporter3dface>(obj(0)->face, index); }

    zt_timporter3d* importer = nullptr;
};

// One statement (or a few) after tmv_start() and what the importer holds then.
struct statementcase
{
    // Shown in the trace when a check fails.
    const char* name;
    // One or more statements parted by line breaks; the test adds tmv_start() and tmv_end() around
    // them.
    const char* lines;
    // Runs only once the file has given an importer, so it may use the pointer without a check of
    // its own.
    std::function<void(zt_timporter3d*)> check;
};

// Gives null for an empty or null array, so that a missing entry can be asserted instead of
// reading a cell that is not there.
template <typename T>
T* first(zt_txarray* array)
{
    return count(array) > 0 ? cell<T>(array, 0) : nullptr;
}

zt_timporter3dmaterial* firstmaterial(zt_timporter3d* i) { return first<zt_timporter3dmaterial>(i->material); }
zt_timporter3dobject* firstobj(zt_timporter3d* i) { return first<zt_timporter3dobject>(i->obj); }
// Needs an object to be there, since it goes through firstobj without a check.
zt_timporter3dface* firstface(zt_timporter3d* i) { return first<zt_timporter3dface>(firstobj(i)->face); }

// Every row is read from a file of its own, so no statement can affect another row. The rows begin
// with how keywords and numbers are read and go on to materials, objects, faces, weights and
// lights. A row that needs something to attach to, such as a channel or a vertex, creates its
// material or object first.
const statementcase kStatements[] = {
    {"keyword in capitals", "SCENE_WELDING(7)", [](zt_timporter3d* i) { EXPECT_EQ(i->welding, 7); }},
    {"hexadecimal integer", "scene_optimizationlevel(0x1f)",
     [](zt_timporter3d* i) { EXPECT_EQ(i->optimizationlevel, 31); }},
    {"fraction passes its integer part", "scene_scale(1.9)", [](zt_timporter3d* i) { EXPECT_EQ(i->scale, 1); }},
    {"the format's spelling of iterations", "scene_radiosityitreration(5)",
     [](zt_timporter3d* i) { EXPECT_EQ(i->radiosityiteration, 5); }},
    {"missing closing parenthesis passes 0", "scene_scale(300", [](zt_timporter3d* i) { EXPECT_EQ(i->scale, 0); }},
    {"space before the parenthesis keeps an integer", "scene_scale (300)",
     [](zt_timporter3d* i) { EXPECT_EQ(i->scale, 300); }},
    {"ambient light clamped", "scene_ambientlight(-5,300,128)",
     [](zt_timporter3d* i) {
         // Components are held to 0..255: -5 becomes 0, 300 becomes 255, and 128 passes unchanged.
         EXPECT_EQ(i->ambientr, 0);
         EXPECT_EQ(i->ambientg, 255);
         EXPECT_EQ(i->ambientb, 128);
     }},
    {"camera angles truncated", "scene_insertcameraangle(1,2,3,100.9,-50.9,0)",
     [](zt_timporter3d* i) {
         // An ASSERT in one of these functions leaves just that function, so the loop over the
         // rows carries on.
         ASSERT_EQ(count(i->camera), 1);
         const auto* key = cell<zt_timporter3dcamerakey>(i->camera, 0);
         // The fraction is dropped towards zero: 100.9 gives 100 and -50.9 gives -50, where
         // rounding down would give -51.
         EXPECT_EQ(key->a1, 100.0f);
         EXPECT_EQ(key->a2, -50.0f);
         EXPECT_EQ(key->a3, 0.0f);
         EXPECT_EQ(key->x, 1.0f);
         EXPECT_EQ(key->z, 3.0f);
     }},
    {"empty quoted material name", "material(\"\")",
     [](zt_timporter3d* i) {
         // An empty name still creates a material; it is not taken as a missing argument.
         ASSERT_EQ(count(i->material), 1);
         EXPECT_STREQ(firstmaterial(i)->name, "");
     }},
    {"unquoted name as written", "material(wood)",
     [](zt_timporter3d* i) { EXPECT_STREQ(firstmaterial(i)->name, "wood"); }},
    {"doubled quote in a name", "material(\"say \"\"hi\"\"\")",
     [](zt_timporter3d* i) { EXPECT_STREQ(firstmaterial(i)->name, "say \"hi\""); }},
    {"quoted file name with a comma", "material(m)\nmaterial_channel(\"a,b.tga\",\"gm_texture\",1,2,3,4)",
     [](zt_timporter3d* i) {
         // The comma inside the quotes must not split the name, or the numbers after it would move
         // by one argument. The render is stored as "gm" for "gm_texture". In color the first
         // index is the component and the second the channel, so color[3][0] is the last of the
         // four numbers.
         const zt_timporter3dmaterial* m = firstmaterial(i);
         ASSERT_EQ(m->nbchannel, 1);
         EXPECT_STREQ(m->texture[0], "a,b.tga");
         EXPECT_STREQ(m->render[0], "gm");
         EXPECT_EQ(m->color[0][0], 1);
         EXPECT_EQ(m->color[3][0], 4);
     }},
    {"texture animation switched off by 0", "material(m)\nmaterial_animblock(0,5,6,7)",
     [](zt_timporter3d* i) {
         // With 0 as the first argument the rest is dropped: the speed stays 0 and does not become
         // 5.
         EXPECT_EQ(firstmaterial(i)->animblock, 0);
         EXPECT_EQ(firstmaterial(i)->animspeed, 0);
     }},
    {"texture animation with its values", "material(m)\nmaterial_animscroll(1,5,6,7)",
     [](zt_timporter3d* i) {
         // The three values after the switch go to speed, size x and size y, the same speed field
         // that material_animblock is checked against.
         const zt_timporter3dmaterial* m = firstmaterial(i);
         EXPECT_EQ(m->animscroll, 1);
         EXPECT_EQ(m->animspeed, 5);
         EXPECT_EQ(m->animsizex, 6);
         EXPECT_EQ(m->animsizey, 7);
     }},
    {"object and its collision id", "object(\"Box\",1.5,-2,3)\nobject_collisionid(0x000000ff)",
     [](zt_timporter3d* i) {
         // The position values are exact in binary, so they can be compared for equality. The id
         // is in the eight-digit form the writer uses.
         const zt_timporter3dobject* o = firstobj(i);
         ASSERT_NE(o, nullptr);
         EXPECT_STREQ(o->name, "Box");
         EXPECT_EQ(o->x, 1.5f);
         EXPECT_EQ(o->y, -2.0f);
         EXPECT_EQ(o->collisionid, 255);
     }},
    {"face of thirteen arguments names argument 13",
     "material(a)\nmaterial(b)\nobject(o,0,0,0)\nface(1,2,3,4,5,6,7,8,9,x,y,z,B)",
     [](zt_timporter3d* i) {
         // The material is looked up without regard to case: "B" finds material(b), the second
         // one, at index 1. Arguments 10 to 12 name no material of the file. The nine numbers make
         // three vertices, so the third is 7, 8, 9.
         const zt_timporter3dface* f = firstface(i);
         EXPECT_EQ(f->material, 1);
         const auto* v = cell<zt_timporter3dvertex>(firstobj(i)->vertex, 2);
         EXPECT_EQ(v->x, 7.0f);
         EXPECT_EQ(v->z, 9.0f);
     }},
    {"indexed face, colours, channel and weights",
     "object(o,0,0,0)\nvertex(0,0,0)\nvertex(1,0,0)\nvertex(0,1,0)\nface_indexed(2,1,0,\"none\")\n"
     "face_color(1,2,3,4,5,6,7,8,9)\nface_channel(1,2,3,4,5,6,10,20,30,40,\"maps/wood.pkd\",\"gourmap\")\n"
     "face_weight(50,\"hip\",60,\"knee\",70,\"foot\")\nface_twosided(1)",
     [](zt_timporter3d* i) {
         // The indexes run backwards so that a corner's place and its vertex differ: corner 0 is
         // vertex 2. The nine colour values go by corner in threes, so corner 1 has 4, 5, 6 and
         // corner 2 has 7, 8, 9.
         const zt_timporter3dface* f = firstface(i);
         EXPECT_EQ(f->corner[0].vertex, 2);
         EXPECT_EQ(f->corner[2].vertex, 0);
         EXPECT_EQ(f->corner[1].g, 5);
         EXPECT_EQ(f->corner[2].b, 9);
         ASSERT_EQ(f->nbchannel, 1);
         // The first six numbers are pairs of map coordinates by corner: corner 0 has 1, 2 and
         // corner 2 has 5, 6. The next four are the channel's colour.
         EXPECT_EQ(f->corner[0].u[0], 1.0f);
         EXPECT_EQ(f->corner[2].v[0], 6.0f);
         EXPECT_EQ(f->color[0][0], 10);
         EXPECT_EQ(f->color[3][0], 40);
         // The folder in front of the file name is dropped, and the render "gourmap" is kept in
         // its short form.
         EXPECT_STREQ(f->texture[0], "wood.pkd");
         EXPECT_STREQ(f->render[0], "gm");
         EXPECT_EQ(f->twosided, 1);
         // Weights are given by corner but stored with the vertex the corner uses: the second
         // pair, 60 and "knee", belongs to corner 1 and so to vertex 1.
         const auto* knee = cell<zt_timporter3dvertex>(firstobj(i)->vertex, 1);
         ASSERT_EQ(count(knee->weight), 1);
         EXPECT_STREQ(cell<zt_timporter3dweight>(knee->weight, 0)->bone, "knee");
         EXPECT_EQ(cell<zt_timporter3dweight>(knee->weight, 0)->weight, 60);
     }},
    {"vertex weight marks the object skinned", "object(o,0,0,0)\nvertex(1,2,3)\nvertex_weight(99,\"spine\")",
     [](zt_timporter3d* i) {
         // Only the lowest bit is compared, so other bits of the field may hold anything.
         EXPECT_EQ(firstobj(i)->skin & 1, 1);
         const auto* v = cell<zt_timporter3dvertex>(firstobj(i)->vertex, 0);
         EXPECT_EQ(v->y, 2.0f);
         EXPECT_EQ(cell<zt_timporter3dweight>(v->weight, 0)->weight, 99);
     }},
    {"light", "light(\"lamp\",1,2,3,10,300,-4,5)",
     [](zt_timporter3d* i) {
         // The colour is held to 0..255 like the ambient light: 300 becomes 255, -4 becomes 0 and
         // 5 stays.
         ASSERT_EQ(count(i->light), 1);
         const auto* l = cell<zt_timporter3dlight>(i->light, 0);
         EXPECT_STREQ(l->name, "lamp");
         EXPECT_EQ(l->z, 3.0f);
         EXPECT_EQ(l->radius, 10.0f);
         EXPECT_EQ(l->r, 255);
         EXPECT_EQ(l->g, 0);
         EXPECT_EQ(l->b, 5);
     }},
    {"unknown keywords and comments skipped", "frobnicate(1)\n# material(a)\n  \n// material(c)\nmaterial(b)",
     [](zt_timporter3d* i) {
         // Both comment marks hide a valid material statement, so a mark that was not recognised
         // would raise the count above 1.
         ASSERT_EQ(count(i->material), 1);
         EXPECT_STREQ(firstmaterial(i)->name, "b");
     }},
    {"scene names the importer after the file", "scene()", [](zt_timporter3d* i) { EXPECT_STREQ(i->scenename, "in"); }},
};

TEST_F(Converter3dTmvReadTest, StatementsReachTheImporter)
{
    for (const statementcase& c : kStatements) {
        SCOPED_TRACE(c.name);
        // Unlike an ASSERT inside a check, this one ends the whole test, as no check can run on a
        // null importer.
        ASSERT_NE(read(std::string("tmv_start()\n") + c.lines + "\ntmv_end()\n"), nullptr);
        c.check(importer);
    }
}

TEST_F(Converter3dTmvReadTest, OnlyStatementsBetweenStartAndEndApply)
{
    // A second tmv_start() does not begin again: what came before it is kept, and reading goes on
    // until tmv_end().
    read("material(before)\ntmv_start()\nmaterial(inside)\ntmv_start()\nmaterial(again)\ntmv_end()\nmaterial(after)\n");
    ASSERT_NE(importer, nullptr);
    ASSERT_EQ(count(importer->material), 2);
    EXPECT_STREQ(material(0)->name, "inside");
    EXPECT_STREQ(material(1)->name, "again");
}

TEST_F(Converter3dTmvReadTest, FilesWithoutAnImporter)
{
    // A missing file, an empty one and one that never reaches tmv_start() all give null. The last
    // holds valid statements, so it is the start that is lacking and not the content.
    EXPECT_EQ(zt_converter3d_preimporttmv("missing.tmv"), nullptr);
    EXPECT_EQ(read(""), nullptr);
    EXPECT_EQ(read("material(a)\nscene_scale(3)\n"), nullptr);
    // Comments and tmv_start alone: an empty importer.
    ASSERT_NE(read("# a scene\ntmv_start()\n; nothing\n"), nullptr);
    // This file has no tmv_end() either: the end of the file is enough.
    EXPECT_EQ(count(importer->material), 0);
    EXPECT_EQ(count(importer->obj), 0);
}

// A statement's fields are engine texts: a field of 511 characters is read, a longer one (a
// number of many digits too) refuses the file, the console naming its line. The line itself may
// be longer: the blanks around its fields and a comment do not count, however many. A line that
// holds a NUL byte, which would end its text unseen, refuses the file too. Lines end with LF,
// CR LF or CR alone.
TEST_F(Converter3dTmvReadTest, LinesLongerThanAnEngineTextAreRefused)
{
    // The nine characters of the opening, 501 of the name and the parenthesis make a line of
    // exactly 511.
    const std::string first = "material(" + std::string(501, 'a') + ")";
    ASSERT_EQ(first.size(), 511u);
    for (const char* end : {"\n", "\r\n", "\r"}) {
        // Comparing with a std::string compares the characters; two plain pointers would be
        // compared by address.
        SCOPED_TRACE(end == std::string("\r") ? "CR" : end == std::string("\n") ? "LF" : "CR LF");
        // The statement after the long line shows that its end was found and nothing of the next
        // line was swallowed.
        read(std::string("tmv_start()") + end + first + end + "material(second)" + end);
        ASSERT_NE(importer, nullptr);
        ASSERT_EQ(count(importer->material), 2);
        EXPECT_EQ(std::string(material(0)->name), std::string(501, 'a'));
        EXPECT_STREQ(material(1)->name, "second");
    }
    // A comment line is skipped however long it is, and so is a comment after a statement; blanks
    // before, after and between the fields do not count, nor does a line of blanks only.
    const std::string blanks(600, ' ');
    ASSERT_NE(read("; " + std::string(600, '.') + "\ntmv_start()\n  // " + std::string(600, '.') + "\n" + blanks +
                   "material(m)" + blanks + "\nscene_welding(1) ; " + std::string(600, '.') + "\n" + blanks + "\n\t" +
                   blanks + "scene_scale (" + blanks + "512" + blanks + ")\t\nmaterial(" + std::string(510, 'n') +
                   ")\n"),
              nullptr);
    // The message for a refused line ends in these words, so their absence shows that no line was
    // complained about.
    EXPECT_FALSE(output().printed(" of in.tmv"));
    ASSERT_EQ(count(importer->material), 2);
    EXPECT_STREQ(material(0)->name, "m");
    // The closing parenthesis appears to count with the last field: 510 letters and the
    // parenthesis make 511 and are read, while 511 letters in the refused cases below make 512.
    EXPECT_EQ(std::string(material(1)->name), std::string(510, 'n'));
    EXPECT_EQ(importer->welding, 1);
    EXPECT_EQ(importer->scale, 512);
    // The value is plain zero, but the text has 522 characters, and it is the length that counts.
    const std::string zeros = "0." + std::string(520, '0');
    constexpr const char* kFieldTooLong = "Field too long (more than 511 characters)";
    constexpr const char* kNul = "Line holds a NUL character";
    const struct
    {
        std::string text;
        int line;
        // Cases that give no message of their own expect this one. The NUL cases name theirs, and
        // build the byte with std::string(1, '\0') because a plain literal would end there.
        const char* what = kFieldTooLong;
    } kRefused[] = {
        {"tmv_start()\nobject(o,0,0,0)\nvertex(-300.00000," + zeros + ",-300.00000)\ntmv_end()\n", 3},
        {"tmv_start()\n" + first + "material(second)\n", 2},
        {"tmv_start()\nmaterial(" + std::string(511, 'n') + ")\n", 2},
        {"tmv_start()\r\nmaterial(m)\r" + blanks + "material(" + std::string(600, 'n') + blanks + ")\n", 3},
        {"tmv_start()\nface(" + std::string(12, ',') + std::string(600, 't') + ")\n", 2},
        {"tmv_start()\nmaterial(a" + std::string(1, '\0') + "b)\nmaterial(c)\n", 2, kNul},
        {"tmv_start()\r\nmaterial(m)\r\n; " + std::string(1, '\0') + "\r\n", 3, kNul},
    };
    for (const auto& c : kRefused) {
        SCOPED_TRACE(c.line);
        // Cleared for each case, so that a message left by the one before cannot satisfy the
        // check.
        output().clear();
        EXPECT_EQ(read(c.text), nullptr);
        EXPECT_TRUE(output().printed(std::string(c.what) + ", line " + std::to_string(c.line) + " of in.tmv"));
        // The file is still in the folder, and the full import must refuse it as the first reading
        // step did.
        EXPECT_EQ(zt_converter3d_importtmv("in.tmv"), nullptr);
    }
}

// What the writer writes reads back as the scene: points, triangles of each face's fan, corner
// colours, channels and names (quotes and all).
TEST_F(Converter3dTmvReadTest, WrittenScenesReadBack)
{
    addmaterial("say \"hi\"");
    zt_tobj3d* box = addnamedobj3d("Box", 1.0f, 2.0f, 3.0f, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    addface(box, {0, 1, 2, 3});
    paintface(box, 0, {0});
    zt_converter3d_exporttmv(scene, "out.tmv");
    // Set directly, since the file is already there and read would write its own. No importer is
    // held yet, so nothing is lost, and TearDown frees this one.
    importer = zt_converter3d_preimporttmv("out.tmv");
    ASSERT_NE(importer, nullptr);
    ASSERT_EQ(count(importer->material), 1);
    EXPECT_STREQ(material(0)->name, "say \"hi\"");
    // The ".tga" was added inside the quotes, so it comes back as part of the same text.
    EXPECT_STREQ(material(0)->texture[0], "say \"hi\".tga");
    ASSERT_EQ(count(importer->obj), 1);
    EXPECT_STREQ(obj(0)->name, "Box");
    EXPECT_EQ(obj(0)->z, 3.0f);
    // The two triangles share the four points of the quad; the writer does not repeat them.
    ASSERT_EQ(count(obj(0)->vertex), 4);
    EXPECT_EQ(cell<zt_timporter3dvertex>(obj(0)->vertex, 2)->y, 1.0f);
    ASSERT_EQ(count(obj(0)->face), 2);
    // The second triangle of the fan has corners 0, 2 and 3 of the quad. Its last corner is
    // therefore the quad's corner 3, with red 10 + 90 = 100 and map coordinates 64 x 3 = 192 and
    // 32 x 4 = 128.
    const zt_timporter3dface* second = face(1);
    EXPECT_EQ(second->corner[1].vertex, 2);
    EXPECT_EQ(second->corner[2].vertex, 3);
    EXPECT_EQ(second->corner[2].r, 100);
    EXPECT_EQ(second->corner[2].u[0], 192.0f);
    EXPECT_EQ(second->corner[2].v[0], 128.0f);
    EXPECT_EQ(second->material, 0);
    // Stays at 1 although two triangles use the material.
    EXPECT_EQ(material(0)->used, 1);
}

// ---------------------------------------------------------------------------------------------
// Through the importer's conversion and back.

class Converter3dTmvTripTest : public ZtConverter3dTest
{
protected:
    void TearDown() override
    {
        // The scenes go before the base fixture takes the settings field away.
        for (zt_tscn3d* s : mScenes)
            zt_scn3d_free(s);
        ZtConverter3dTest::TearDown();
    }

    // The scene the file converts to, freed with the test.
    zt_tscn3d* imported(const char* name)
    {
        zt_tscn3d* s = zt_converter3d_importtmv(name);
        // Recorded before the test looks at it, so an ASSERT that ends the test early still leaves
        // the scene to TearDown.
        mScenes.push_back(s);
        return s;
    }

    // Every material's picture as the ".tga" file a written material channel names.
    void savepictures(zt_tscn3d* from)
    {
        for (int m = 0; m < zt_scn3d_getnbmaterial3d(from); m++) {
            // The name comes from the converter's own function and not from the material, so that
            // the files match the names in the written channel lines: "wood" is saved as
            // "wood.tga".
            const std::string name = std::string(zt_converter3d_getmaterialname(from, m)) + ".tga";
            zt_bitmap_saveall(zt_material3d_getbitmap(zt_scn3d_getindexedmaterial3d(from, m)), name.c_str());
        }
    }

private:
    std::vector<zt_tscn3d*> mScenes;
};

// A scene the conversion has made writes a file that converts to a scene writing the same bytes.
TEST_F(Converter3dTmvTripTest, WrittenReadWrittenIsTheSameFile)
{
    addmaterial("wood");
    addmaterial("stone");
    // The extent of each object is centred on its own position, -0.5 to 0.5 here and -1 to 1 for
    // the triangle.
    zt_tobj3d* box =
        addnamedobj3d("Box", 1, 2, 3, {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    addface(box, {0, 1, 2, 3});
    paintface(box, 0, {0});
    zt_tobj3d* tri = addnamedobj3d("Tri", -4, 0, 8, {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}});
    addface(tri, {0, 1, 2});
    paintface(tri, 0, {1});
    // The pictures must be in the folder before the first import, because the written file only
    // names them.
    savepictures(scene);
    zt_converter3d_exporttmv(scene, "first.tmv");
    zt_tscn3d* converted = imported("first.tmv");
    ASSERT_NE(converted, nullptr);
    // The comparison starts from the converted scene and not from first.tmv, since the conversion
    // may write a hand-built scene differently the first time.
    const std::string a = written(zt_converter3d_exporttmv, converted, "a.tmv");
    zt_tscn3d* again = imported("a.tmv");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(written(zt_converter3d_exporttmv, again, "b.tmv"), a);
    // Two files that had both lost the position would still be equal, so one known line is checked
    // as well.
    EXPECT_NE(a.find("\nobject(\"Tri\",-4.00000,0.00000,8.00000)\n"), std::string::npos);
}

// The readers keep nothing they load: a scene merged before tmv_start, which no importer takes,
// and the settings fields that scene statements load with the settings file in use (through
// the OBJ reader's companion file too).
TEST_F(Converter3dTmvTripTest, ImportsLeaveNoBlockAllocated)
{
    zt_tobj3d* tri = addnamedobj3d("Tri", 0, 0, 0, {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}});
    addface(tri, {0, 1, 2});
    zt_scn3d_save(scene, "merge.scn");
    // scene() stands twice after scene_usefield(1), so the settings are loaded a second time while
    // the first are in use.
    const std::string body = "tmv_start()\nscene_usefield(1)\nscene()\nscene()\nmaterial(m)\nobject(o,0,0,0)\n"
                             "vertex(0,0,0)\nvertex(1,0,0)\nvertex(0,1,0)\nface_indexed(0,1,2,m)\ntmv_end()\n";
    // The merge comes before tmv_start(), when there is no importer yet to take the scene over.
    folder.write("in.tmv", "scene_mergescene(\"merge.scn\")\n" + body);
    folder.write("ship.obj.tmv", body);
    folder.write("ship.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    zt_tfield* settings = zt_field_new();
    zt_field_insertkey(settings, "scene", "in", "");
    // The settings files carry the base names of the two imported files, in and ship.
    zt_field_save(settings, "in.fld");
    zt_field_save(settings, "ship.fld");
    zt_field_free(settings);
    // Both readers have the same signature, so one loop runs them, each with its own file.
    for (zt_tscn3d* (*import)(const char*) : {zt_converter3d_importtmv, zt_converter3d_importobj}) {
        const char* name = import == zt_converter3d_importtmv ? "in.tmv" : "ship.obj";
        SCOPED_TRACE(name);
        zt_scn3d_free(import(name)); // the first import also fills what the engine keeps
        const int blocks = zt_lowmem_getnbusedblock();
        zt_tscn3d* converted = import(name);
        ASSERT_NE(converted, nullptr);
        zt_scn3d_free(converted);
        // The count must come back to exactly its earlier value: a higher one means that the
        // import or the scene kept a block.
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    }
    // A file refused at its last line frees what the lines before it loaded.
    const std::string refused = body.substr(0, body.find("tmv_end")) + "material(" + std::string(600, 'm') + ")\n";
    // The same statements without tmv_end(), closed by a name of 600 letters. ship.obj itself
    // stays as it was, so its import fails through the companion file.
    folder.write("in.tmv", refused);
    folder.write("ship.obj.tmv", refused);
    for (zt_tscn3d* (*import)(const char*) : {zt_converter3d_importtmv, zt_converter3d_importobj}) {
        // No import is needed beforehand here, as the loop above has already run both readers. A
        // refused import returns null, so the caller has nothing to free.
        const int blocks = zt_lowmem_getnbusedblock();
        EXPECT_EQ(import(import == zt_converter3d_importtmv ? "in.tmv" : "ship.obj"), nullptr);
        EXPECT_EQ(zt_lowmem_getnbusedblock(), blocks);
    }
}

} // namespace
