// The importer's settings field: the schema a synchronisation fills, values in the field winning
// over the importer's, the settings menu, and the settings file that the menu saves where the
// next import of the same source loads it.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/editors/zt_importer3dtest.hpp"

namespace {

// The hooks are plain functions without access to the fixture, so the queue of menu answers, the
// recorded lines and the edit count are kept at file level.
std::deque<int> gChoices;
std::vector<std::string> gLines;
int gEdits = 0;

int addselect(zt_tvekcontainer*, zt_tplugin*)
{
    // Parameter 1 of the callback is the text of the menu line. Lines add up over every showing of
    // the menu, so their number also tells how often it was shown.
    gLines.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
    return 0;
}

int choose(zt_tvekcontainer*, zt_tplugin*)
{
    // An empty queue answers -1, which ends the menu, so a test does not have to queue the final
    // quit.
    if (gChoices.empty())
        return -1;
    const int choice = gChoices.front();
    gChoices.pop_front();
    return choice;
}

// The field editor sets the scene's scale to 999.
void* editfield(zt_tvekcontainer*, zt_tplugin*)
{
    gEdits++;
    // The field is changed in place and handed back. The importer itself still has its old scale
    // until an update reads the field.
    auto* field = static_cast<zt_tfield*>(zt_plugin_callbackgetvoidparameter(0));
    zt_field_setnamedkeyvalue(zt_field_getnamedkeyfield(field, "scene"), "scale", "999");
    return field;
}

class ZtImporter3dFieldTest : public ZtImporter3dTest
{
protected:
    void installhooks() override
    {
        // The file-level state outlives a test, so it is reset here; an answer left in the queue
        // would otherwise steer the menu of the next test.
        gChoices.clear();
        gLines.clear();
        gEdits = 0;
        zt_plugin_callbackinsert("zt_winbox_addselectcb", addselect);
        zt_plugin_callbackinsert("zt_winbox_listselectcb", choose);
        zt_plugin_callbackinsert("zt_winbox_fieldcb", editfield);
    }

    void TearDown() override
    {
        // Done before the base TearDown, while the importer is still there to read the pointer
        // from.
        zt_field_free(importer->field); // the settings field is not the importer's to free
        ZtImporter3dTest::TearDown();
    }

    // Lists the keys in stored order, so the comparisons below check the order of the schema and
    // not just its content.
    static std::vector<std::string> names(zt_tfield* field)
    {
        std::vector<std::string> keys;
        for (int i = 0; i < zt_field_getnbkey(field); i++)
            keys.push_back(zt_field_getindexedkeyname(field, i));
        return keys;
    }
    zt_tfield* scenefield() { return zt_field_getnamedkeyfield(importer->field, "scene"); }
    std::string scenevalue(const char* key) { return zt_field_getnamedkeyvalue(scenefield(), key); }
};

TEST_F(ZtImporter3dFieldTest, AnEmptyFieldIsFilledWithTheWholeSchema)
{
    zt_importer3d_scenesetname(importer, "ship", "");
    zt_importer3d_scenesetambientlight(importer, 10, 20, 30);
    zt_importer3d_materialinsert(importer, "wood");
    zt_importer3d_materialinsertchannel(importer, nullptr, "maps/wood.pkd", "gm", 255, 1, 2, 3);
    zt_importer3d_objinsert(importer, "hull", 0, 0, 0);
    zt_importer3d_updatefield(importer);
    ASSERT_NE(importer->field, nullptr);
    EXPECT_EQ(names(importer->field), (std::vector<std::string>{"scene", "materials", "objects"}));
    // One key can carry both a value and a nested field: "scene" holds the scene's name and also
    // the field with the scene's settings.
    EXPECT_STREQ(zt_field_getnamedkeyvalue(importer->field, "scene"), "ship");
    EXPECT_STREQ(zt_field_getnamedkeyvalue(importer->field, "materials"), "field>");
    EXPECT_EQ(names(scenefield()), (std::vector<std::string>{"targetfile",      "targetworld3dfile",
                                                             "welding",         "weldingsize",
                                                             "ngonify",         "octree",
                                                             "center",          "scale",
                                                             "lightraytracing", "lightradiosity",
                                                             "fastradiosity",   "radiosityiteration",
                                                             "radiosityradius", "radiosityattenuation",
                                                             "cameraspeed",     "quaternspeed",
                                                             "morphspeed",      "ambientlight",
                                                             "releaselight",    "quindral_pack"}));
    // The setter took only red, green and blue; the text form puts 255 in front of them.
    EXPECT_EQ(scenevalue("ambientlight"), "255,10,20,30");
    // A single word stands for the three centre flags xyz, y and pivot.
    EXPECT_EQ(scenevalue("center"), "xyz");
    EXPECT_EQ(scenevalue("weldingsize"), "32");
    EXPECT_EQ(scenevalue("ngonify"), "2") << "the n-gon mode survives its key";
    zt_tfield* wood = zt_field_getnamedkeyfield(zt_field_getnamedkeyfield(importer->field, "materials"), "wood");
    const std::vector<std::string> materialkeys = names(wood);
    // Twelve keys describe the channels, as texture, render and colour for each of four, and 13
    // parameters follow: 12 + 13 = 25.
    ASSERT_EQ(materialkeys.size(), 25u);
    EXPECT_EQ(std::vector<std::string>(materialkeys.begin(), materialkeys.begin() + 4),
              (std::vector<std::string>{"texture0", "render0", "color0", "texture1"}));
    EXPECT_EQ(std::vector<std::string>(materialkeys.begin() + 12, materialkeys.end()),
              (std::vector<std::string>{"parent", "collisionid", "hidden", "lod", "twosided", "smoothlight", "sprite",
                                        "facemap", "cubemap", "spheremap", "envlight", "envmap", "refmap"}));
    EXPECT_STREQ(zt_field_getnamedkeyvalue(wood, "texture0"), "maps/wood.pkd");
    EXPECT_STREQ(zt_field_getnamedkeyvalue(wood, "color0"), "255,1,2,3");
    zt_tfield* hull = zt_field_getnamedkeyfield(zt_field_getnamedkeyfield(importer->field, "objects"), "hull");
    // Objects have the material's 13 parameters plus "empty" and no channel keys, which makes 14.
    EXPECT_EQ(names(hull),
              (std::vector<std::string>{"parent", "collisionid", "empty", "hidden", "lod", "twosided", "smoothlight",
                                        "sprite", "facemap", "cubemap", "spheremap", "envlight", "envmap", "refmap"}));
}

TEST_F(ZtImporter3dFieldTest, ValuesInTheFieldWinAndMissingKeysComeFromTheImporter)
{
    zt_tfield* field = zt_field_new();
    zt_field_insertkey(field, "scene", "renamed", "");
    zt_tfield* scene = zt_field_new();
    zt_field_insertkey(scene, "welding", "0", "bool");
    // The capital letter is deliberate: the word is matched without regard to case and sets
    // pivotcenter.
    zt_field_insertkey(scene, "center", "Pivot", "");
    zt_field_insertkey(scene, "ambientlight", "255,1,2,3", "");
    zt_field_setnamedkeyfield(field, "scene", scene);
    zt_importer3d_insertfield(importer, field);
    // The field has no "octree" key, so this value is the one that gets written into it. A key
    // that is already there, like "welding", goes the other way and overwrites the importer.
    zt_importer3d_scenesetoctree(importer, 0);
    zt_importer3d_materialinsert(importer, "wood");
    zt_importer3d_materialsetcollisionid(importer, 26);
    zt_importer3d_updatefield(importer);
    // The first call writes the missing keys and the second reads them back, so a value whose
    // written and read forms differ would change here. The collision id 26 and the n-gon mode are
    // checked for that.
    zt_importer3d_updatefield(importer);
    EXPECT_EQ(material(0)->collisionid, 26) << "an id read back as it was written";
    EXPECT_EQ(importer->ngonify, 2);
    EXPECT_STREQ(importer->scenename, "renamed");
    EXPECT_EQ(importer->welding, 0);
    EXPECT_EQ(scenevalue("octree"), "0");
    EXPECT_EQ(importer->pivotcenter, 1);
    EXPECT_EQ(importer->xyzcenter, 0);
    EXPECT_EQ(importer->ambientr, 1);
    EXPECT_EQ(importer->ambientb, 3);

    // A word that is none of the known centres turns all three flags off; it does not keep the
    // earlier pivot setting.
    zt_field_setnamedkeyvalue(scenefield(), "center", "sideways");
    zt_tfield* wood = zt_field_getnamedkeyfield(zt_field_getnamedkeyfield(importer->field, "materials"), "wood");
    // The number in the key is the channel, and the four values are the components. So 9 lands in
    // color[0][1] and 6 in color[3][1].
    zt_field_setnamedkeyvalue(wood, "color1", "9,8,7,6");
    zt_field_setnamedkeyvalue(wood, "hidden", "1");
    zt_importer3d_updatefield(importer);
    EXPECT_EQ(importer->pivotcenter + importer->xyzcenter + importer->ycenter, 0);
    EXPECT_EQ(material(0)->color[0][1], 9);
    EXPECT_EQ(material(0)->color[3][1], 6);
    EXPECT_EQ(material(0)->hidden, 1);

    // A renamed material gets its own entry; the old one stays.
    zt_str_copy(material(0)->name, "oak");
    zt_importer3d_updatefield(importer);
    EXPECT_EQ(names(zt_field_getnamedkeyfield(importer->field, "materials")),
              (std::vector<std::string>{"wood", "oak"}));
}

TEST_F(ZtImporter3dFieldTest, TheMenuEditsUpdatesRebuildsAndSavesForTheNextImport)
{
    zt_importer3d_editfield(importer);
    EXPECT_TRUE(gLines.empty()) << "nothing without the settings file in use";
    EXPECT_EQ(importer->field, nullptr);

    zt_testfolder folder;
    std::filesystem::create_directory(folder.path() + "/data");
    // The switch comes before the name, because naming the source is the step that loads its
    // settings file, as the second importer shows below.
    zt_importer3d_usefield(importer, 1);
    zt_importer3d_scenesetname(importer, "ship", "data/ship.tmv");
    EXPECT_EQ(importer->field, nullptr) << "no settings file yet";

    // Edit (scale 999 in the field), update (the field's 999 reaches the importer), a script's
    // change, rebuild (the importer's value back in the field), quit.
    gChoices = {0, 1};
    zt_importer3d_editfield(importer);
    // Four lines for each showing of the menu, and three showings: edit, update, and a last one
    // that the empty queue ends with -1.
    EXPECT_EQ(gLines, (std::vector<std::string>{"Edit field", "Update field", "Rebuild field", "Quit and import",
                                                "Edit field", "Update field", "Rebuild field", "Quit and import",
                                                "Edit field", "Update field", "Rebuild field", "Quit and import"}));
    EXPECT_EQ(gEdits, 1);
    EXPECT_EQ(importer->scale, 999);
    zt_importer3d_scenesetscale(importer, 300);
    gChoices = {1};
    zt_importer3d_editfield(importer);
    EXPECT_EQ(importer->scale, 999) << "update keeps the field's value";
    // The update has just put 999 back, so the importer needs 300 again before the rebuild can
    // carry it the other way, from importer to field.
    zt_importer3d_scenesetscale(importer, 300);
    // Choice 2 rebuilds the field from the importer and choice 3 quits. The settings file takes
    // its path from the source, with "fld" in place of "tmv".
    gChoices = {2, 3};
    zt_importer3d_editfield(importer);
    EXPECT_EQ(scenevalue("scale"), "300") << "rebuild takes the importer's";
    ASSERT_TRUE(std::filesystem::exists(folder.path() + "/data/ship.fld"));
    const std::string saved = folder.read("data/ship.fld");

    // The next import of the same source loads what the menu saved, and saving it again gives the
    // same bytes.
    zt_timporter3d* next = zt_importer3d_new();
    zt_importer3d_usefield(next, 1);
    zt_importer3d_scenesetname(next, "ship", "data/ship.tmv");
    ASSERT_NE(next->field, nullptr);
    zt_importer3d_updatefield(next);
    EXPECT_EQ(next->scale, 300);
    zt_field_save(next->field, "again.fld");
    // Equal bytes mean that loading and updating added no key, changed no value and kept the
    // order.
    EXPECT_EQ(folder.read("again.fld"), saved);
    // The test frees this field itself, as TearDown does for the fixture's importer, since freeing
    // the importer leaves it alone.
    zt_field_free(next->field);
    zt_importer3d_free(next);
}

} // namespace
