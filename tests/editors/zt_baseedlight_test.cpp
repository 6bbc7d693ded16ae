// The level editor's light and shadow commands with their requests answered by stand-ins:
// inserting, deleting, loading and saving lights, reducing and scaling them, shadow records;
// the light and shadow dialogs driven by scripted input; the bindings.
#include "tests/editors/zt_baseedplacetest.hpp"

namespace {

using BaseedLight = ZtBaseedCommandTest;
using BaseedLightDialog = ZtBaseedDialogTest;

void setlight(zt_tlight* light, uint32_t flags, float radius, int red, int green, int blue)
{
    light->flag = flags;
    zt_light_setradius(light, radius);
    zt_light_setcolor(light, red, green, blue);
}

// Every new light is named No_name and stands at the editor camera, not at the placement point.
TEST_F(BaseedLight, InsertedLightsStandAtTheCamera)
{
    scenery() = {0.0f, 0.0f};
    zt_base_setcamerapos(base, 0, -1000, 2000);
    zt_baseed_insertlight(base);
    zt_baseed_insertlight(base);
    ASSERT_EQ(zt_base_getnblight(base), 2);
    for (int i = 0; i < 2; i++) {
        EXPECT_STREQ(zt_light_getname(zt_base_getindexedlight(base, i)), "No_name");
        EXPECT_EQ(at(zt_base_getindexedlight(base, i)), "0,-1000,2000");
    }
    asked().answers = {0, 0};
    zt_baseed_deletelight(base);
    EXPECT_EQ(zt_base_getnblight(base), 0);
    EXPECT_EQ(asked().titles, (std::vector<std::string>(3, "Select light to delete")));
}

// A saved light loads back as a new light with the file's name, flags, field, positions, radius
// and colour; a missing file or a cancelled selector adds nothing.
TEST_F(BaseedLight, SavedLightsLoadBackWhole)
{
    zt_testfolder disc;
    zt_base_insertlight(base, "lamp");
    zt_tlight* lamp = zt_base_getindexedlight(base, 0);
    setlight(lamp, ZT_LIGHT_FLAGWORLD | ZT_LIGHT_FLAGSHADOW, 640.0f, 10, 20, 30);
    zt_light_setfirstpos(lamp, 1, 2, 3);
    zt_light_setfield(lamp, zt_field_new());
    zt_field_insertkey(zt_light_getfield(lamp), "k", "v", "");
    asked().file = "lamp.lgh";
    asked().answers = {0};
    zt_baseed_savelight(base, -1, "");
    EXPECT_EQ(asked().titles, (std::vector<std::string>{"Select light", "Save light"}));
    EXPECT_EQ(asked().filter, "lgh");

    zt_baseed_loadlight(base, "lamp.lgh");
    ASSERT_EQ(zt_base_getnblight(base), 2);
    zt_tlight* loaded = zt_base_getindexedlight(base, 1);
    EXPECT_STREQ(zt_light_getname(loaded), "lamp");
    EXPECT_EQ(loaded->flag, ZT_LIGHT_FLAGWORLD | ZT_LIGHT_FLAGSHADOW);
    EXPECT_EQ(zt_light_getradius(loaded), 640.0f);
    EXPECT_EQ(at(loaded), "1,2,3");
    EXPECT_EQ(loaded->color[3], 30);
    ASSERT_NE(zt_light_getfield(loaded), nullptr);
    EXPECT_NE(zt_light_getfield(loaded), zt_light_getfield(lamp));
    EXPECT_STREQ(zt_field_getnamedkeyvalue(zt_light_getfield(loaded), "k"), "v");

    zt_baseed_loadlight(base, "missing.lgh");
    asked().file = "";
    zt_baseed_loadlight(base, "");
    EXPECT_EQ(zt_base_getnblight(base), 2);
    EXPECT_EQ(asked().titles.back(), "Load light");
}

// Light merge 250: of two lights with the same flags, radii 100 and 200, attenuation 2 and at most
// one light, the smaller goes into the larger, which grows to 250 and takes the colours in the
// ratio of their volumes, 1 : 8. Lights with distinct flags have no partner: only the dark and
// the radius-less ones go.
TEST_F(BaseedLight, OptimizeMergesAndDropsAsAnswered)
{
    zt_base_insertlight(base, "small");
    zt_base_insertlight(base, "big");
    setlight(zt_base_getindexedlight(base, 0), 0, 100.0f, 90, 0, 0);
    setlight(zt_base_getindexedlight(base, 1), 0, 200.0f, 0, 90, 0);
    asked().values = {1, 2};
    zt_baseed_optimizelight(base);
    EXPECT_EQ(asked().titles, (std::vector<std::string>{"Max lights", "Attenuation"}));
    ASSERT_EQ(zt_base_getnblight(base), 1);
    zt_tlight* merged = zt_base_getindexedlight(base, 0);
    EXPECT_STREQ(zt_light_getname(merged), "big");
    EXPECT_EQ(zt_light_getradius(merged), 250.0f);
    EXPECT_EQ(merged->color[1], 10);
    EXPECT_EQ(merged->color[2], 80);

    zt_base_freelight(base);
    const struct
    {
        uint32_t flags;
        float radius;
        int red;
    } lights[] = {{1, 10, 5}, {2, 10, 5}, {4, 10, 5}, {4, 10, 0}, {2, 0, 5}};
    for (const auto& l : lights) {
        zt_base_insertlight(base, "l");
        setlight(zt_base_getindexedlight(base, zt_base_getnblight(base) - 1), l.flags, l.radius, l.red, 0, 0);
    }
    asked().values = {1, 2};
    zt_baseed_optimizelight(base);
    EXPECT_EQ(zt_base_getnblight(base), 3);
}

TEST_F(BaseedLight, ScaleMultipliesEveryRadius)
{
    zt_base_insertlight(base, "a");
    zt_base_insertlight(base, "b");
    zt_light_setradius(zt_base_getindexedlight(base, 1), 300.0f);
    asked().values = {50};
    zt_baseed_scalelight(base);
    EXPECT_EQ(asked().titles.back(), "Scale factor");
    EXPECT_EQ(zt_light_getradius(zt_base_getindexedlight(base, 0)), 500.0f);
    EXPECT_EQ(zt_light_getradius(zt_base_getindexedlight(base, 1)), 150.0f);
    zt_baseed_scalelight(base);
    EXPECT_EQ(zt_light_getradius(zt_base_getindexedlight(base, 1)), 150.0f) << "100 per cent";
}

// A second Null_sector / Null_obj3d record is dropped by the base: the last shadow is the one
// moved to the placement point. Deleting asks again, lists "sector::object" and keeps the camera.
TEST_F(BaseedLight, ShadowsInsertAtThePlacementPointAndDeleteByName)
{
    scenery() = {0.0f, 1e9f};
    zt_baseed_insertshadow(base);
    resetcamera();
    scenery() = {1e9f, 1e9f};
    zt_baseed_insertshadow(base);
    ASSERT_EQ(zt_base_getnbshadow(base), 1);
    float p[3];
    zt_base_getshadowpos(base, 0, &p[0], &p[1], &p[2]);
    EXPECT_EQ(p[1], -1000.0f);
    EXPECT_EQ(p[2], 2000.0f);

    zt_base_insertshadow(base, "hall", "pillar");
    zt_base_setcamerapos(base, 4, 5, 6);
    asked().answers = {1};
    zt_baseed_deleteshadow(base);
    ASSERT_EQ(zt_base_getnbshadow(base), 1);
    EXPECT_EQ(asked().shown[0], (std::vector<std::string>{"Null_sector::Null_obj3d", "hall::pillar"}));
    EXPECT_EQ(asked().titles.back(), "Select shadow to delete");
    zt_base_getcamerapos(base, &p[0], &p[1], &p[2]);
    EXPECT_EQ(p[2], 6.0f);
}

TEST_F(BaseedLight, BindingsReadTheirArguments)
{
    zt_testfolder disc;
    zt_baseed_ginstall(nullptr);
    args(static_cast<const void*>(nullptr), "lamp.lgh");
    EXPECT_EQ(runint("zt_baseed_loadlight"), 0);
    EXPECT_TRUE(reported("zt_baseed"));
    zt_base_insertlight(base, "lamp");
    args(static_cast<const void*>(base), 0, "lamp.lgh");
    EXPECT_EQ(runint("zt_baseed_savelight"), 0);
    args(static_cast<const void*>(base), "lamp.lgh");
    EXPECT_EQ(runint("zt_baseed_loadlight"), 0);
    EXPECT_EQ(zt_base_getnblight(base), 2);
    asked().values = {200};
    args(static_cast<const void*>(base));
    EXPECT_EQ(runint("zt_baseed_scalelight"), 0);
    EXPECT_EQ(zt_light_getradius(zt_base_getindexedlight(base, 1)), 2000.0f);
}

// The light dialog's field editor closed on an empty field leaves the field attached.
TEST_F(BaseedLightDialog, LightDialogKeepsAnEmptiedField)
{
    zt_base_insertlight(base, "lamp");
    asked().emptyfield = true;
    const char* title = "Light property";
    dialog(concat({click(title, 300, 71, 254, 59), click(title, 300, 71, -1, 0)}),
           [this] { zt_baseed_lightproperty(base, 0); });
    zt_tlight* light = zt_base_getindexedlight(base, 0);
    ASSERT_NE(zt_light_getfield(light), nullptr);
    EXPECT_EQ(zt_field_getnbkey(zt_light_getfield(light)), 0);
    EXPECT_EQ(asked().fields, 1);
}

// The shadow dialog's "Rotate" keeps each angle within a turn.
TEST_F(BaseedLightDialog, ShadowRotationWraps)
{
    zt_base_insertshadow(base, "s", "o");
    zt_base_setshadowang(base, 0, 8190, 0, 0);
    const char* title = "Shadow property";
    dialog(concat({click(title, 280, 112, 24, 100),
                   {keys(0, {}), middle(3), keys(3, {27}), {}},
                   click(title, 280, 112, -1, 0)}),
           [this] { zt_baseed_shadowproperty(base, 0); });
    int32_t a[3];
    zt_base_getshadowang(base, 0, &a[0], &a[1], &a[2]);
    EXPECT_EQ(a[0], 1);
}

} // namespace
