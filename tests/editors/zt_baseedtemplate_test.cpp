// The project's field templates and graphs: the template list through its pick lists, templates
// merged into actors by the rule of key id bit 0, actors' fields brought in line with their
// templates (order, controls, their own values), a template taken back from an actor, the field
// editor's empty template dropped; graphs listed, copied and deleted.
#include <string>
#include <vector>

#include "engine/editors/grapheditor/zt_grapheditor.hpp"
#include "tests/editors/zt_baseedassettest.hpp"

namespace {

using names = std::vector<std::string>;

class BaseedTemplateTest : public ZtBaseedAssetTest
{
protected:
    // A template (name first, as the editor makes them) with keys given as name, value, control.
    static zt_tfield* maketemplate(const char* name, std::initializer_list<std::vector<const char*>> keys)
    {
        zt_baseed_insertfield();
        zt_tfield* field = zt_baseed_getindexedfield(zt_baseed_getnbfield() - 1);
        zt_field_setindexedkeyvalue(field, 0, name);
        for (const auto& key : keys)
            zt_field_insertkey(field, key[0], key[1], key[2]);
        return field;
    }
    // An actor with a field of those keys (name, value), or without a field for an empty list.
    zt_tactor* actorwith(const char* name, std::initializer_list<std::vector<const char*>> keys)
    {
        if (zt_base_getnbmodel(base) == 0)
            zt_base_insertmodel(base, "model");
        zt_base_insertactor(base, name, 0, 0.0f, 0.0f, 0.0f, 0, 0, 0);
        zt_tactor* actor = zt_base_getnamedactor(base, name);
        if (keys.size() > 0) {
            zt_tfield* field = zt_field_new();
            for (const auto& key : keys)
                zt_field_insertkey(field, key[0], key[1], "");
            zt_actor_setfield(actor, field);
        }
        return actor;
    }
    static std::vector<std::string> keysof(zt_tfield* field)
    {
        std::vector<std::string> out;
        for (int i = 0; i < zt_field_getnbkey(field); i++)
            out.push_back(std::string(zt_field_getindexedkeyname(field, i)) + "=" +
                          zt_field_getindexedkeyvalue(field, i));
        return out;
    }
};

// The worked example: a template with three keys after its name; actors list some of them in
// another order, with keys of their own. Each comes out in the template's order with its own
// values, the template's values for the keys it lacked, and nothing else.
TEST_F(BaseedTemplateTest, TemplateReorderKeepsTheActorsValuesInTheTemplatesOrder)
{
    zt_tfield* model = maketemplate("guard", {{"life", "100", "int1"}, {"speed", "4", ""}, {"team", "red", ""}});
    const struct
    {
        std::initializer_list<std::vector<const char*>> keys;
        names expected;
    } cases[] = {
        {{{"speed", "9"}, {"baseed_field", "GUARD"}, {"extra", "1"}, {"life", "70"}},
         {"baseed_field=GUARD", "life=70", "speed=9", "team=red"}},
        {{{"team", "blue"}, {"life", "5"}, {"baseed_field", "guard"}},
         {"baseed_field=guard", "life=5", "speed=4", "team=blue"}},
        {{{"baseed_field", "guard"}, {"life", "1"}, {"speed", "2"}, {"team", "x"}, {"old", "y"}, {"older", "z"}},
         {"baseed_field=guard", "life=1", "speed=2", "team=x"}},
        {{{"baseed_field", "guard"}}, {"baseed_field=guard", "life=100", "speed=4", "team=red"}},
        {{{"baseed_field", "other"}, {"speed", "3"}}, {"baseed_field=other", "speed=3"}},
    };
    int n = 0;
    for (const auto& c : cases)
        actorwith(("a" + std::to_string(n++)).c_str(), c.keys);
    zt_baseed_updatefield(base);
    n = 0;
    for (const auto& c : cases) {
        zt_tfield* field = zt_actor_getfield(zt_base_getindexedactor(base, n++));
        EXPECT_EQ(keysof(field), c.expected) << "actor " << n - 1;
        if (c.expected.size() == 4) {
            EXPECT_STREQ(zt_field_getindexedkeycontrol(field, 1), "int1") << "the template's control";
        }
    }
    EXPECT_EQ(zt_field_getnbkey(model), 4) << "the template is left alone";
}

TEST_F(BaseedTemplateTest, TemplatesAreAddedCopiedAndDeletedThroughTheirLists)
{
    zt_baseed_insertfield();
    ASSERT_EQ(zt_baseed_getnbfield(), 1);
    EXPECT_EQ(keysof(zt_baseed_getindexedfield(0)), names{"baseed_field=No name"});
    maketemplate("door", {});
    zt_field_deletekey(maketemplate("x", {}), 0); // a template without its name key

    dialogs().answers = {1};
    zt_baseed_copyfield(-1);
    ASSERT_EQ(zt_baseed_getnbfield(), 4);
    EXPECT_EQ(dialogs().titles.back(), "Select field to copy");
    EXPECT_EQ(dialogs().shown.back(), (names{"No name", "door", "No name"}));
    EXPECT_NE(zt_baseed_getindexedfield(3), zt_baseed_getindexedfield(1));
    EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_baseed_getindexedfield(3), "baseed_field"), "door");
    zt_baseed_copyfield(7);
    zt_baseed_copyfield(-2);
    EXPECT_EQ(zt_baseed_getnbfield(), 4) << "indexes outside the list do nothing";

    dialogs().answers = {0, 1};
    zt_baseed_deletefield();
    EXPECT_EQ(dialogs().titles, (names{"Select field to copy", "Select field", "Select field", "Select field"}));
    ASSERT_EQ(zt_baseed_getnbfield(), 2) << "the list shows again until cancelled";
    dialogs().answers = {2};
    zt_baseed_deletefield();
    EXPECT_EQ(zt_baseed_getnbfield(), 2) << "a line past the list is a cancel";
    EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_baseed_getindexedfield(0), "baseed_field"), "door");
    EXPECT_EQ(zt_field_getnbkey(zt_baseed_getindexedfield(1)), 1) << "the copy of door";
    zt_baseed_deleteindexedfield(5);
    EXPECT_EQ(zt_baseed_getnbfield(), 2);
}

// Key ids with bit 0 clear overwrite the actor's key of that name (and do not add it); bit 0 set
// adds a missing key and keeps an existing one. Actors without a field get a whole copy.
TEST_F(BaseedTemplateTest, CopyingATemplateOntoActorsFollowsKeyIdBitZero)
{
    zt_tfield* model = maketemplate("guard", {{"life", "100", ""}, {"armour", "3", ""}, {"team", "red", ""}});
    zt_field_setindexedkeyid(model, 1, 4); // bit 0 clear
    zt_field_setindexedkeyid(model, 2, 1); // bit 0 set
    zt_field_setindexedkeyid(model, 3, 3);
    maketemplate("door", {{"open", "0", ""}});
    actorwith("a", {{"baseed_field", "guard"}, {"life", "5"}, {"team", "blue"}});
    actorwith("b", {{"baseed_field", "guard"}, {"armour", "1"}});
    actorwith("c", {});
    actorwith("d", {{"baseed_field", "door"}});

    dialogs().answers = {1, 1, 2, 3, -1};
    zt_baseed_copyfieldtoactor(base);
    EXPECT_EQ(dialogs().shown[0], (names{"!Copy to all fields to all referenced actors!", "guard", "door"}));
    EXPECT_EQ(dialogs().titles[1], "Select actor to copy field to");
    EXPECT_EQ(dialogs().shown[1], (names{"!Copy to all referenced actors!", "a (*)", "b (*)", "c", "d"}));
    ASSERT_EQ(dialogs().shown.size(), 5u) << "the actor list shows again until cancelled";
    EXPECT_EQ(dialogs().shown[4], (names{"!Copy to all referenced actors!", "a (*)", "b (*)", "c (*)", "d"}));
    EXPECT_EQ(keysof(zt_actor_getfield(zt_base_getnamedactor(base, "a"))),
              (names{"baseed_field=guard", "life=100", "team=blue", "armour=3"}));
    EXPECT_EQ(keysof(zt_actor_getfield(zt_base_getnamedactor(base, "b"))),
              (names{"baseed_field=guard", "armour=1", "team=red"}));
    zt_tfield* copy = zt_actor_getfield(zt_base_getnamedactor(base, "c"));
    EXPECT_EQ(keysof(copy), keysof(model));
    EXPECT_NE(copy, model);
    EXPECT_EQ(zt_field_getindexedkeyid(copy, 3), 3);
    EXPECT_EQ(zt_field_getindexedkeyid(zt_actor_getfield(zt_base_getnamedactor(base, "b")), 2), 3)
        << "an added key takes the template's id";

    // The first lines: every template into the actors that refer to it; one template into its
    // own actors.
    zt_field_setindexedkeyvalue(model, 1, "90");
    zt_field_setindexedkeyid(zt_baseed_getindexedfield(1), 1, 1);
    dialogs().answers = {0};
    zt_baseed_copyfieldtoactor(base);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_actor_getfield(zt_base_getnamedactor(base, "a")), "life"), "90");
    EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_actor_getfield(zt_base_getnamedactor(base, "d")), "open"), "0");
    zt_field_setindexedkeyvalue(model, 1, "80");
    dialogs().answers = {1, 0};
    zt_baseed_copyfieldtoactor(base);
    EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_actor_getfield(zt_base_getnamedactor(base, "c")), "life"), "80");
    dialogs().answers = {};
    zt_baseed_copyfieldtoactor(nullptr);
    EXPECT_TRUE(dialogs().answers.empty());
}

// Importing takes a copy of the chosen actor's field in place of the template; an actor without
// a field leaves it. Editing runs the field editor on the template and then brings the actors
// in line; a template the editor leaves empty goes.
TEST_F(BaseedTemplateTest, ImportAndEditReplaceTheTemplate)
{
    maketemplate("guard", {{"life", "100", ""}});
    actorwith("a", {{"baseed_field", "guard"}, {"life", "7"}, {"rank", "2"}});
    actorwith("b", {});
    dialogs().answers = {0, 1};
    zt_baseed_importfield(base);
    EXPECT_EQ(dialogs().titles, (names{"Select field to import to", "Select actor to copy field from"}));
    EXPECT_EQ(dialogs().shown[1], (names{"a (*)", "b"}));
    EXPECT_EQ(zt_field_getnbkey(zt_baseed_getindexedfield(0)), 2) << "b has no field";
    dialogs().answers = {0, 0};
    zt_baseed_importfield(base);
    zt_tfield* imported = zt_baseed_getindexedfield(0);
    EXPECT_EQ(keysof(imported), (names{"baseed_field=guard", "life=7", "rank=2"}));
    EXPECT_NE(imported, zt_actor_getfield(zt_base_getnamedactor(base, "a")));

    // The field editor's stand-in drops the key "rank" and adds "speed" to the template.
    zt_plugin_callbackinsert(
        "zt_winbox_fieldcb", +[](zt_tvekcontainer*, zt_tplugin*) -> void* {
            auto* field = static_cast<zt_tfield*>(zt_plugin_callbackgetvoidparameter(0));
            dialogs().questions.push_back(static_cast<const char*>(zt_plugin_callbackgetvoidparameter(1)));
            zt_field_deletekey(field, 2);
            zt_field_insertkey(field, "speed", "4", "");
            return field;
        });
    zt_baseed_editfield(base, 0);
    EXPECT_EQ(dialogs().questions, names{"Edit field"});
    EXPECT_EQ(keysof(zt_actor_getfield(zt_base_getnamedactor(base, "a"))),
              (names{"baseed_field=guard", "life=7", "speed=4"}));

    zt_plugin_callbackinsert(
        "zt_winbox_fieldcb", +[](zt_tvekcontainer*, zt_tplugin*) -> void* {
            auto* field = static_cast<zt_tfield*>(zt_plugin_callbackgetvoidparameter(0));
            zt_field_deleteall(field);
            return field;
        });
    dialogs().answers = {0};
    zt_baseed_editfield(base, -1);
    EXPECT_EQ(dialogs().titles.back(), "Select field");
    EXPECT_EQ(zt_baseed_getnbfield(), 0) << "a template left empty is removed";
}

TEST_F(BaseedTemplateTest, GraphsAreAddedCopiedAndDeletedThroughTheirLists)
{
    zt_baseed_insertgrapheditor();
    zt_baseed_insertgrapheditor();
    zt_grapheditor_setname(zt_baseed_getindexedgrapheditor(1), "route");
    EXPECT_STREQ(zt_grapheditor_getname(zt_baseed_getindexedgrapheditor(0)), "No name");
    dialogs().answers = {1};
    zt_baseed_copygrapheditor(-1);
    EXPECT_EQ(dialogs().titles.back(), "Select grapheditor to copy");
    ASSERT_EQ(zt_baseed_getnbgrapheditor(), 3);
    EXPECT_STREQ(zt_grapheditor_getname(zt_baseed_getindexedgrapheditor(2)), "route");
    zt_baseed_copygrapheditor(3);
    dialogs().answers = {0, 0};
    zt_baseed_deletegrapheditor();
    EXPECT_EQ(dialogs().titles.back(), "Select grapheditor");
    EXPECT_EQ(dialogs().shown.back(), names{"route"});
    ASSERT_EQ(zt_baseed_getnbgrapheditor(), 1);
    zt_baseed_editgrapheditor(4);
    EXPECT_EQ(zt_baseed_getnbgrapheditor(), 1);
}

} // namespace
