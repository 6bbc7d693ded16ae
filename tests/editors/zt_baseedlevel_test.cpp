// The level text and the project text: a base written, read onto an empty base and written again
// gives the same bytes; the reader's rules for open blocks, property fields, path keys and
// shadow colours; "project.cfg" with its groups of asset keys and its templates.
#include <string>
#include <vector>

#include "engine/core/zt_array.hpp"
#include "engine/editors/leveleditor/zt_baseed.hpp"
#include "engine/files/zt_field.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/image/zt_bitmap.hpp"
#include "engine/level/zt_eventbox.hpp"
#include "engine/scene3d/zt_material3d.hpp"
#include "engine/world/zt_path.hpp"
#include "engine/world/zt_pathfind.hpp"
#include "tests/level/zt_basetest.hpp"

namespace {

// Checks the editor's text import and export through files on disc. The functions under test take
// no arguments: they work on the global ptr_tbaseed, so each test first hangs a base, a project
// field or a list of templates there. Text then goes through disc as "level01.cfg", which matches
// the base's name, or as "project.cfg". Results are read back from the base, the fields or the
// written file. Whatever a test hangs in ptr_tbaseed belongs to the fixture from then on and is
// released in TearDown.
class LevelText : public ZtBaseTest
{
protected:
    void SetUp() override
    {
        ZtBaseTest::SetUp();
        // The global outlives a single test, so it is emptied first; otherwise templates or a
        // project field set elsewhere could show up in this test's export.
        ptr_tbaseed = zt_tbaseed{};
        zt_base_setname(base, "level01");
        ptr_tbaseed.base = base;
    }
    // The templates are freed one by one before the array that holds only their pointers. The
    // global is then emptied, so no freed pointer stays in it. Tests therefore must not free a
    // field they have put into ptr_tbaseed.
    void TearDown() override
    {
        if (ptr_tbaseed.projectfield != nullptr)
            zt_field_free(ptr_tbaseed.projectfield);
        for (int32_t i = 0; i < ptr_tbaseed.nbfield; i++)
            zt_field_free(ptr_tbaseed.fields[i]);
        if (ptr_tbaseed.fields != nullptr)
            zt_array_free(&ptr_tbaseed.nbfield, &ptr_tbaseed.fields, __FILE__, __LINE__);
        ptr_tbaseed = zt_tbaseed{};
        ZtBaseTest::TearDown();
    }

    // Builds a field whose keys can be told apart by number: key n gets value "v" + n, id n and
    // colour 255, n, 2n, 3. With {"speed", "jump"}, "jump" is n = 1, which the level text shows as
    // field("jump","v1","string",1,255,1,2,3). The caller receives a new field and has to hand it
    // to an owner.
    static zt_tfield* fieldwith(const char* name, std::initializer_list<const char*> keys)
    {
        zt_tfield* field = zt_field_new();
        zt_field_setname(field, name);
        int n = 0;
        for (const char* key : keys) {
            // Id and colour are set at the position the insert returns, so the loop does not
            // assume that key n lands at position n.
            const int index = zt_field_insertkey(field, key, ("v" + std::to_string(n)).c_str(), "string");
            zt_field_setindexedkeyid(field, index, n);
            zt_field_setindexedkeycolor(field, index, 255, n, 2 * n, 3);
            n++;
        }
        return field;
    }

    // A base holding one object of every kind.
    void fill()
    {
        // The model goes in before the actor because the actor names its model by index 0; the
        // text turns that index into modelname("hero").
        zt_base_insertmodel(base, "hero");
        zt_tmodel* model = zt_base_getnamedmodel(base, "hero");
        zt_model_setmass(model, 70);
        zt_model_setflagdynamiccollision(model);
        zt_model_setcolcylinder(model, 180.0f, 40.25f);
        zt_model_setfield(model, fieldwith("modelfield", {"speed", "jump"}));
        zt_base_insertactor(base, "hero1", 0, 1.5f, -2.0f, 3.0f, 10, 20, 8191);
        zt_actor_setclassname(zt_base_getnamedactor(base, "hero1"), "herocls");
        zt_actor_setfield(zt_base_getnamedactor(base, "hero1"), fieldwith("actorfield", {"life"}));
        zt_base_insertlight(base, "sun");
        zt_tlight* light = zt_base_getnamedlight(base, "sun");
        zt_light_setradius(light, 500.0f);
        zt_light_setcolor(light, 250, 128, 3);
        zt_light_setshadow(light);
        zt_light_setfirstpos(light, 0.0f, -100.0f, 25.0f);
        zt_base_insertshadow(base, "sector0", "tree");
        // Shadows are reached by index, not by name. Index 0 is the one just inserted, as fill()
        // starts from a base without shadows.
        zt_base_setshadowcolor(base, 0, 10, 20, 30, 40);
        zt_base_setshadowpos(base, 0, 1.0f, 2.0f, 3.0f);
        zt_base_setshadowmaterialname(base, 0, "shadowmat");
        zt_base_insertbitmap(base, zt_bitmap_create("sky", 8, 8, 16));
        zt_tmaterial3d* sky = zt_base_getnamedbitmapmaterial3d(base, "sky");
        zt_material3d_setanimationtypescroll(sky);
        zt_material3d_setanimationspeed(sky, 3);
        zt_material3d_setanimationsize(sky, 4, 2);
        zt_material3d_setmipmap(sky, 1);
        zt_tpath* path = zt_path_new();
        zt_path_setname(path, "walk");
        zt_path_insertkey(path, 0);
        zt_path_insertkey(path, 1);
        // Only key 1 is given a position and angles; key 0 keeps what the insert gave it, so the
        // round trip covers an untouched key too.
        zt_path_setkey(path, 1, 10.0f, 0.0f, -5.0f, 0, 4096, 0);
        zt_base_insertpath(base, path);
        zt_tpathfind* graph = zt_pathfind_new();
        zt_pathfind_setname(graph, "ways");
        zt_pathfind_insertnode(graph);
        zt_pathfind_insertnode(graph);
        zt_pathfind_setnodepos(graph, 1, 100.0f, 0.0f, 50.0f);
        // The nodes get no names here, yet the text links "node0" to "node1": a link is stored by
        // the names of its ends, and the reader needs those names to find them again.
        zt_pathfind_linknode(graph, 0, 1, 30.0f);
        zt_base_insertpathfind(base, graph);
        zt_teventbox* box = zt_eventbox_new();
        zt_eventbox_setname(box, "door");
        zt_eventbox_setsize(box, 10.0f, 20.0f, 30.0f);
        zt_eventbox_setcollisionid(box, 4);
        zt_eventbox_setfield(box, fieldwith("boxfield", {"target"}));
        zt_base_inserteventbox(base, box);
    }

    // A fresh base of the same name in place of the test's base.
    void renew()
    {
        zt_base_free(base);
        base = zt_base_new();
        zt_base_setname(base, "level01");
        // The import and export reach the base through this pointer; left as it was, they would
        // work on the base just freed.
        ptr_tbaseed.base = base;
    }

    zt_testfolder disc;
};

// Equal bytes alone would also pass if a setting were missing from both exports. The list of
// fragments closes that gap by requiring the values set in fill() to appear in the first text.
TEST_F(LevelText, ExportImportExportGivesTheSameBytes)
{
    fill();
    zt_baseed_exportlevel();
    const std::string first = disc.read("level01.cfg");
    // Fragments holding a line break also fix the order of neighbouring lines, for example that
    // endmodelfield comes directly before endmodel.
    for (const char* line : {"\nbeginmodel(\"hero\")\nname(\"hero\")\n",
                             "mass(70)",
                             "beginmodelfield(\"modelfield\")",
                             "field(\"jump\",\"v1\",\"string\",1,255,1,2,3)",
                             "endmodelfield\nendmodel\n",
                             "modelname(\"hero\")",
                             "classname(\"herocls\")",
                             "firstang(10,20,8191)",
                             "projectshadow(1)",
                             "color(250,128,3)",
                             "beginshadow(\"sector0\",\"tree\")",
                             "color(10,20,30,40)",
                             "material(\"shadowmat\")",
                             "key(1,",
                             "nodepos(,",
                             "beginbitmap(\"sky\")\nname(\"sky\")\nanimationtypeblock(0)\nanimationtypescroll(1)",
                             "animationsize(4,2)\nmipmap(1)",
                             "nodelink(\"node0\",\"node1\",\"",
                             "enabled(\"",
                             "collisionid(4)",
                             "endeventbox"})
        EXPECT_NE(first.find(line), std::string::npos) << line;
    // The text opens with a line break and has none after its last line; both are part of the
    // format compared below.
    EXPECT_EQ(first.substr(0, 1), "\n");
    EXPECT_NE(first.back(), '\n');

    // The lights lost: the text brings them back in place; then onto an empty base.
    zt_base_deletelight(base, 0);
    zt_baseed_importlevel();
    // Stops the test here if the light did not come back, since the next line looks it up by name
    // and reads its radius.
    ASSERT_EQ(zt_base_getnblight(base), 1);
    EXPECT_EQ(zt_light_getradius(zt_base_getnamedlight(base, "sun")), 500.0f);
    EXPECT_EQ(zt_base_getnbmodel(base), 1) << "objects found by name are updated, not doubled";
    renew();
    disc.write("level01.cfg", first);
    zt_baseed_importlevel();
    zt_baseed_exportlevel();
    EXPECT_EQ(disc.read("level01.cfg"), first);
}

// One reader case: text is imported into an empty base, then check boils the result down to a
// string that is compared with expected. The lambdas capture nothing, which lets them convert to
// the plain function pointer.
struct ImportCase
{
    const char* name;
    const char* text;
    std::string (*check)(zt_tbase* base);
    const char* expected;
};

std::string counts(zt_tbase* b)
{
    return std::to_string(zt_base_getnbmodel(b)) + " models " + std::to_string(zt_base_getnbactor(b)) + " actors " +
           std::to_string(zt_base_getnblight(b)) + " lights";
}

TEST_F(LevelText, ReaderFollowsOpenBlocks)
{
    // A line that is refused opens no block. In the third case the actor is skipped for want of a
    // model, so beginlight is still read at the outer level and gives 1 light. In the second case
    // beginmodel("n") is taken although the actor is open, giving 2 models.
    const ImportCase cases[] = {
        {"actor inside a model is ignored", "beginmodel(\"m\")\nbeginactor(\"a\")\nendmodel", counts,
         "1 models 0 actors 0 lights"},
        {"a model line opens the model from any block",
         "beginmodel(\"m\")\nendmodel\nbeginactor(\"a\")\nbeginmodel(\"n\")\nendmodel\nendactor", counts,
         "2 models 1 actors 0 lights"},
        {"an actor without models is skipped", "beginactor(\"a\")\nbeginlight(\"l\")\nendactor", counts,
         "0 models 0 actors 1 lights"},
        {"endmodel inside its field keeps the model open",
         "beginmodel(\"m\")\nbeginmodelfield(\"f\")\nfield(\"k\",\"1\",\"int\",2,1,2,3,4)\nendmodel\nmass(5)\n"
         "endmodelfield\nendmodel\nmass(9)",
         [](zt_tbase* b) {
             // mass(5) comes after the first endmodel and still reaches the model; mass(9) comes
             // after the endmodel that really closes it and is ignored, so the mass stays 5.
             zt_tmodel* m = zt_base_getnamedmodel(b, "m");
             zt_tfield* f = zt_model_getfield(m);
             return std::to_string(zt_model_getmass(m)) + " " + zt_field_getname(f) + " " +
                    zt_field_getnamedkeyvalue(f, "k");
         },
         "5 f 1"},
        {"path keys appended up to the index read",
         "beginpath(\"p\")\nkey(3,1.5,2,3,1,2,3)\nkey(-1,0,0,0,0,0,0)\nkey(900000000,0,0,0,0,0,0)\nendpath",
         [](zt_tbase* b) {
             // key(3,...) on an empty path appends keys 0 to 3, hence 4 keys, with the values
             // going to the last one. Indices -1 and 900000000 add nothing, so a wild index cannot
             // make the path grow. std::to_string prints 1.5 as 1.500000.
             zt_tpath* p = zt_base_getnamedpath(b, "p");
             float x = 0, y = 0, z = 0;
             int32_t a = 0, c = 0, d = 0;
             zt_path_getkey(p, 3, &x, &y, &z, &a, &c, &d);
             return std::to_string(zt_path_getnbkey(p)) + " " + std::to_string(x) + " " + std::to_string(d);
         },
         "4 1.500000 3"},
        {"shadow colour",
         "# comment\n\nbeginshadow(\"s\",\"o\")\ncolor(10,20,30,40)\nendshadow\nfield(\"x\",\"y\",\"z\",0,0,0,0,0)",
         [](zt_tbase* b) {
             // The comment line and the blank line are passed over, and the field line after
             // endshadow has no open block to go to. The four components are joined without
             // spaces: 10, 20, 30, 40 give "10203040".
             int32_t c[4] = {};
             zt_base_getshadowcolor(b, 0, &c[0], &c[1], &c[2], &c[3]);
             return std::to_string(c[0]) + std::to_string(c[1]) + std::to_string(c[2]) + std::to_string(c[3]);
         },
         "10203040"},
        {"a link one way between named nodes",
         "beginpathfind(\"g\")\nnode(\"a\")\nnode(\"b\")\nnodepos(,1,2,3)\nnodelink(\"a\",\"b\",\"25\")\n"
         "nodelink(\"a\",\"none\",\"1\")\nendpathfind",
         [](zt_tbase* b) {
             // nodepos with an empty name moves the node added last, here "b" at index 1, so z is
             // 3. The link to the unknown "none" is dropped: one link from "a", none from "b",
             // printed as "10". The radius is read from the quoted "25".
             zt_tpathfind* g = zt_base_getnamedpathfind(b, "g");
             float x = 0, y = 0, z = 0;
             zt_pathfind_getnodepos(g, 1, &x, &y, &z);
             return std::to_string(zt_pathfind_getnodenblink(g, 0)) + std::to_string(zt_pathfind_getnodenblink(g, 1)) +
                    " " + std::to_string(zt_pathfind_getnodelinkradius(g, 0, 0)) + " " + std::to_string(z);
         },
         "10 25.000000 3.000000"},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new base for each case keeps objects of the previous text out of the counts and
        // lookups.
        renew();
        disc.write("level01.cfg", c.text);
        zt_baseed_importlevel();
        EXPECT_EQ(c.check(base), c.expected);
    }
    renew();
    zt_baseed_importlevel();
    EXPECT_EQ(counts(base), "0 models 0 actors 0 lights") << "a missing text changes nothing";
}

// A level or project text with a line longer than a document's line is refused whole, the
// console naming the line: nothing of it is read, where the line cut at 511 characters would have
// given a name or a value that the text does not hold.
TEST_F(LevelText, TextsWithALineTooLongAreRefused)
{
    disc.write("level01.cfg", "beginmodel(\"m\")\nendmodel\nbeginlight(\"" + std::string(600, 'l') + "\")\nendlight\n");
    zt_baseed_importlevel();
    EXPECT_EQ(counts(base), "0 models 0 actors 0 lights");
    EXPECT_TRUE(output().printed("Line too long (more than 511 characters), line 3 of level01.cfg"));
    ptr_tbaseed.projectfield = zt_field_new();
    // The key exists beforehand with value "x", so an import that took even the cut line would be
    // seen as a changed value.
    zt_field_insertkey(ptr_tbaseed.projectfield, "quindraldir", "x", "string");
    disc.write("project.cfg", "assetfield\nquindraldir(\"" + std::string(600, 'y') + "\",\"string\")\nendassetfield\n");
    zt_baseed_importprojectfield();
    EXPECT_STREQ(zt_field_getnamedkeyvalue(ptr_tbaseed.projectfield, "quindraldir"), "x");
    EXPECT_TRUE(output().printed("Line too long (more than 511 characters), line 2 of project.cfg"));
}

TEST_F(LevelText, ProjectTextGroupsAssetKeysAndKeepsTemplates)
{
    ptr_tbaseed.projectfield = zt_field_new();
    // Names repeat on purpose and all 13 keys are kept in order. In the text a blank line parts
    // the groups: "skin" stays with the "model" before it, the second "model" starts a new group,
    // and the two "world" keys stay together.
    for (const char* key : {"quindraldir", "cachedtexturememory", "cachedtexturedir", "texturedir", "level0", "level1",
                            "world", "world", "model", "skin", "model", "bitmap", "bitmap"})
        zt_field_insertkey(ptr_tbaseed.projectfield, key, "x", "string");
    // A template's name is the value of its "baseed_field" key. fieldwith() filled in "v0", so it
    // is set to "fog" next, while "density" keeps "v1".
    zt_tfield* fog = fieldwith("t", {"baseed_field", "density"});
    zt_field_setnamedkeyvalue(fog, "baseed_field", "fog");
    zt_tfield* plain = fieldwith("u", {"other"});
    zt_array_insertcell(&ptr_tbaseed.nbfield, &ptr_tbaseed.fields, 0, __FILE__, __LINE__);
    zt_array_insertcell(&ptr_tbaseed.nbfield, &ptr_tbaseed.fields, 1, __FILE__, __LINE__);
    // The nameless template stands first, which shows that skipping it does not keep the export
    // from reaching the one after it.
    ptr_tbaseed.fields[0] = plain;
    ptr_tbaseed.fields[1] = fog;
    zt_baseed_exportprojectfield();
    const std::string first = disc.read("project.cfg");
    EXPECT_EQ(first.substr(0, first.find("endassetfield")),
              "assetfield\nquindraldir(\"x\",\"string\")\ncachedtexturememory(\"x\",\"string\")\n\n"
              "cachedtexturedir(\"x\",\"string\")\ntexturedir(\"x\",\"string\")\n\nlevel0(\"x\",\"string\")\n"
              "level1(\"x\",\"string\")\n\nworld(\"x\",\"string\")\nworld(\"x\",\"string\")\n\n"
              "model(\"x\",\"string\")\nskin(\"x\",\"string\")\n\nmodel(\"x\",\"string\")\n\n"
              "bitmap(\"x\",\"string\")\nbitmap(\"x\",\"string\")\n");
    EXPECT_NE(first.find("\nprojectfield(fog)\n"), std::string::npos);
    EXPECT_EQ(first.find("other"), std::string::npos) << "a template without a name is not written";

    // Read back over changed fields: the keys come back as written.
    zt_field_deleteall(ptr_tbaseed.projectfield);
    // The import has to write "v1" back into this same field, found by its template name; the
    // pointer fog is used again below and must stay valid.
    zt_field_setnamedkeyvalue(fog, "density", "changed");
    zt_baseed_importprojectfield();
    // 13 counts the repeated names too: keys read are appended, not merged with an earlier key of
    // that name.
    EXPECT_EQ(zt_field_getnbkey(ptr_tbaseed.projectfield), 13);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(fog, "density"), "v1");
    zt_baseed_exportprojectfield();
    EXPECT_EQ(disc.read("project.cfg"), first);
    // A block an assetfield line opened and endprojectfield closed goes nowhere.
    disc.write("project.cfg", "assetfield\nquindraldir(\"y\",\"string\")\nendprojectfield\n");
    zt_baseed_importprojectfield();
    EXPECT_STREQ(zt_field_getnamedkeyvalue(ptr_tbaseed.projectfield, "quindraldir"), "x");
}

TEST_F(LevelText, ProjectTextBlockOfAnUnknownTemplateBecomesANewTemplate)
{
    zt_tfield* fog = fieldwith("t", {"baseed_field", "density"});
    zt_field_setnamedkeyvalue(fog, "baseed_field", "fog");
    zt_array_insertcell(&ptr_tbaseed.nbfield, &ptr_tbaseed.fields, 0, __FILE__, __LINE__);
    ptr_tbaseed.fields[0] = fog;
    // Written exactly as the export lays it out, so it can be compared whole at the end. The
    // project field stays null in this test, which matches the empty assetfield block.
    const std::string text = "assetfield\nendassetfield\n\n"
                             "projectfield(fog)\nbaseed_field(\"fog\",\"string\")\ndensity(\"3\",\"string\")\n"
                             "endprojectfield\n\n"
                             "projectfield(rain)\nbaseed_field(\"rain\",\"string\")\ndrops(\"40\",\"int\")\n"
                             "size(\"2\",\"float\")\nendprojectfield\n";
    disc.write("project.cfg", text);
    zt_baseed_importprojectfield();
    ASSERT_EQ(zt_baseed_getnbfield(), 2) << "the block of a template not in the list is kept as a new one";
    // The known template is updated in place and keeps its position; the new one is added behind
    // it.
    EXPECT_EQ(zt_baseed_getindexedfield(0), fog);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(fog, "density"), "3");
    zt_tfield* rain = zt_baseed_getindexedfield(1);
    ASSERT_EQ(zt_field_getnbkey(rain), 3) << "the new template's keys are those of the block";
    EXPECT_STREQ(zt_field_getnamedkeyvalue(rain, "drops"), "40");
    // The second argument of a line is kept as the key's control. Index 2 is "size", as keys keep
    // the order of the block: baseed_field, drops, size.
    EXPECT_STREQ(zt_field_getindexedkeycontrol(rain, 2), "float");

    zt_baseed_exportprojectfield();
    EXPECT_EQ(disc.read("project.cfg"), text) << "import then export keeps both blocks";
}

// A template is named by its block's heading, whether or not the block holds a "baseed_field"
// line; a block left open at the end of the text makes no template. Importing twice gives what
// importing once gives.
TEST_F(LevelText, ProjectTextImportsTheSameTemplatesTwice)
{
    // exported is checked after the first import and export, names after the second import.
    struct tcase
    {
        const char* what;
        std::string text;
        std::vector<std::string> names;
        std::string exported; // what one import then export writes after the project field
    };
    // The heading wins over the key: "mist" is written back as "fog" but keeps its control
    // "string". Where the block had no baseed_field line, one is added at the front with an empty
    // control. Blocks that never reach endprojectfield, as in the last two cases, leave no
    // template.
    const tcase cases[] = {
        {"blocks without a baseed_field line",
         "projectfield(fog)\ndensity(\"3\",\"int\")\nendprojectfield\n"
         "projectfield(rain)\ndrops(\"40\",\"int\")\nendprojectfield\n",
         {"fog", "rain"},
         "\nprojectfield(fog)\nbaseed_field(\"fog\",\"\")\ndensity(\"3\",\"int\")\nendprojectfield\n\n"
         "projectfield(rain)\nbaseed_field(\"rain\",\"\")\ndrops(\"40\",\"int\")\nendprojectfield\n"},
        {"a baseed_field line naming another template",
         "projectfield(fog)\nbaseed_field(\"mist\",\"string\")\ndensity(\"3\",\"int\")\nendprojectfield\n",
         {"fog"},
         "\nprojectfield(fog)\nbaseed_field(\"fog\",\"string\")\ndensity(\"3\",\"int\")\nendprojectfield\n"},
        {"a block left open at the end",
         "projectfield(rain)\ndrops(\"40\",\"int\")\nendprojectfield\nprojectfield(fog)\ndensity(\"3\",\"int\")\n",
         {"rain"},
         "\nprojectfield(rain)\nbaseed_field(\"rain\",\"\")\ndrops(\"40\",\"int\")\nendprojectfield\n"},
        {"a block an assetfield line cut short",
         "projectfield(fog)\ndensity(\"3\",\"int\")\nassetfield\nendassetfield\n",
         {},
         ""},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        // Templates of the previous case are removed first, or they would be exported along with
        // this one's.
        for (int32_t i = 0; i < ptr_tbaseed.nbfield; i++)
            zt_field_free(ptr_tbaseed.fields[i]);
        if (ptr_tbaseed.fields != nullptr)
            zt_array_free(&ptr_tbaseed.nbfield, &ptr_tbaseed.fields, __FILE__, __LINE__);
        disc.write("project.cfg", c.text);
        zt_baseed_importprojectfield();
        zt_baseed_exportprojectfield();
        const std::string once = disc.read("project.cfg");
        // 14 is the length of "endassetfield" plus its line break, so the comparison starts right
        // behind the asset block, whatever that holds.
        EXPECT_EQ(once.substr(once.find("endassetfield\n") + 14), c.exported);
        // The export has overwritten the file, so the original text is put back. The templates of
        // the first import stay in the list: the second one must find them by name instead of
        // adding them again.
        disc.write("project.cfg", c.text);
        zt_baseed_importprojectfield();
        std::vector<std::string> names;
        for (int32_t i = 0; i < zt_baseed_getnbfield(); i++) {
            const char* name = zt_field_getnamedkeyvalue(zt_baseed_getindexedfield(i), "baseed_field");
            // The lookup may give null for a template without the key, and a std::string must not
            // be built from null.
            names.push_back(name != nullptr ? name : "(none)");
        }
        EXPECT_EQ(names, c.names) << "the second import adds nothing";
        zt_baseed_exportprojectfield();
        EXPECT_EQ(disc.read("project.cfg"), once);
    }
}

} // namespace
