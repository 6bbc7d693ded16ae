/*
 * Runs the line readers and field splitters as a Vek script reaches them: by their published
 * names, with arguments laid down by args() and the result taken by runint(). The tests cover the
 * order and int type under which the functions are published, the position that a reader writes
 * back into its own parameter, and the splitters with narrow and wide text. A null output buffer
 * must give -1 and a report naming zt_vekline.cpp.
 */
#include "engine/script/zt_veklinebind.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_file.hpp"
#include "engine/files/zt_filememory.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using VekLineBind = ZtBindTest;

// The order matters: the published names are compared with this list as one run.
const std::vector<std::string> kNames = {
    "zt_vek_readrawline",
    "zt_vek_unicodereadrawline",
    "zt_vek_readvirtualrawline",
    "zt_vek_unicodereadvirtualrawline",
    "zt_vek_readwbtexteditorline",
    "zt_vek_readline",
    "zt_vek_unicodereadline",
    "zt_vek_readvirtualline",
    "zt_vek_unicodereadvirtualline",
    "zt_vek_getfield",
    "zt_vek_unicodegetfield",
};

// The readers and splitters follow "zt_vek_setparentclass" among the Vek bindings, as int
// functions.
TEST_F(VekLineBind, PublishedWithTheVekBindings)
{
    zt_vek_ginstall(nullptr);
    std::vector<std::string> names;
    char name[ZT_STR_SIZE];
    void* function = nullptr;
    for (int i = 0; zt_plugin_callbackgetindexedfunction(i, name, &function) != nullptr; i++)
        names.push_back(name);
    auto at = std::find(names.begin(), names.end(), "zt_vek_setparentclass");
    // Keeps the slice below inside the vector, since it ends one past this iterator.
    ASSERT_LT(at + static_cast<long>(kNames.size()), names.end());
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 1 + static_cast<long>(kNames.size())), kNames);

    zt_vekbuilder b;
    for (const std::string& n : kNames)
        b.add(("callcfunction const::" + n).c_str());
    b.add("end 0").build();
    zt_vek_ginstall(b.vekclass);
    for (int i = 0; i < static_cast<int>(kNames.size()); i++) {
        EXPECT_EQ(b.operand(i, 0)->ivalue, ZT_VEK_TYPEINT) << kNames[i];
        EXPECT_EQ(b.operand(i, 0)->pvalue, zt_plugin_callbackgetnamedfunction(kNames[i].c_str())->function);
    }
}

TEST_F(VekLineBind, ReadersWriteThePositionBack)
{
    zt_vek_ginstall(nullptr);
    static const char block[] = "ab;c\nd";
    char line[ZT_STR_SIZE] = "";
    // The 6 bytes leave out the terminator. The first read drops ";c" and stores 5, the index of
    // "d", in parameter 3; the next reads go on from there without new arguments, until nothing is
    // left and -1 comes back.
    args(static_cast<const void*>(block), 6, static_cast<const void*>(line), 0);
    EXPECT_EQ(runint("zt_vek_readvirtualline"), 0);
    EXPECT_STREQ(line, "ab");
    EXPECT_EQ(zt_plugin_callbackgetintparameter(3), 5);
    EXPECT_EQ(runint("zt_vek_readvirtualline"), 0);
    EXPECT_STREQ(line, "d");
    EXPECT_EQ(runint("zt_vek_readvirtualline"), -1);

    zt_filememory_directinstall("lines.txt", "x\ty\n", 4);
    int handle = -1;
    zt_file_open("lines.txt", &handle, 1);
    args(handle, 4, static_cast<const void*>(line), 0);
    EXPECT_EQ(runint("zt_vek_readrawline"), 0);
    // Even the raw reader turns the tab into a blank.
    EXPECT_STREQ(line, "x y");
    EXPECT_EQ(zt_plugin_callbackgetintparameter(3), 4);
    zt_file_close(handle);
    zt_filememory_uninstall("lines.txt");

    zt_ttexteditor* document = zt_winbox_texteditorcreatefrombuffer("p # q\nr", 7);
    args(static_cast<const void*>(document), static_cast<const void*>(line), 1);
    EXPECT_EQ(runint("zt_vek_readwbtexteditorline"), 0);
    EXPECT_STREQ(line, "r");
    EXPECT_EQ(zt_plugin_callbackgetintparameter(2), 2);
    EXPECT_EQ(runint("zt_vek_readwbtexteditorline"), -1);
    zt_winbox_texteditorfree(document);

    args(static_cast<const void*>(block), 6, nullptr, 0);
    EXPECT_EQ(runint("zt_vek_readvirtualrawline"), -1);
    EXPECT_TRUE(reported("zt_vekline.cpp"));
}

TEST_F(VekLineBind, SplittersTakeTheLineAsTextOrPointer)
{
    zt_vek_ginstall(nullptr);
    char out[ZT_STR_SIZE] = "";
    args(static_cast<const void*>(out), "name(\"value\",\"control\")", 2);
    EXPECT_EQ(runint("zt_vek_getfield"), 172);
    EXPECT_STREQ(out, "control");

    static const unsigned short line[] = {'a', ' ', '#', 'c', 0};
    unsigned short wide[ZT_STR_SIZE] = {};
    // Field 1 of "a #c" is "#c": the splitter does not take '#' for the start of a comment.
    args(static_cast<const void*>(wide), static_cast<const void*>(line), 1);
    EXPECT_EQ(runint("zt_vek_unicodegetfield"), 32);
    EXPECT_EQ(wide[0], '#');
    EXPECT_EQ(wide[1], 'c');

    // The line is valid, so the failure comes from the null output alone.
    args(nullptr, "a b", 0);
    EXPECT_EQ(runint("zt_vek_getfield"), -1);
    EXPECT_TRUE(reported("zt_vekline.cpp"));
}

} // namespace
