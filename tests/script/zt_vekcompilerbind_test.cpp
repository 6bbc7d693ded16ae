/*
 * The tests drive the Vek module by binding name: zt_vek_ginstall publishes the functions, args
 * lines up the arguments of one call, and runint or runvoid looks the binding up and returns its
 * result. The table fixes the names, their order and their result kinds, and the other two tests
 * call a few bindings with real input. Installation has to come before a call by name, and args
 * before the run that uses it. Compiled classes come back as plain pointers, so the last test also
 * runs them through the direct functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/zt_str.hpp"
#include "engine/files/zt_texteditor.hpp"
#include "engine/script/zt_vekclass.hpp"
#include "engine/script/zt_vekdriver.hpp"
#include "engine/script/zt_vekheader.hpp"
#include "engine/script/zt_veklexical.hpp"
#include "engine/script/zt_vekresolve.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using VekCompilerBind = ZtBindTest;

// Every binding of the Vek module, in publication order, with its result kind.
const std::vector<zt_bindname> kNames = {
    {"zt_vek_getparentclass", ZT_VEK_TYPEPOINTER},
    {"zt_vek_finishprecompilation", ZT_VEK_TYPEPOINTER},
    {"zt_vek_compile", ZT_VEK_TYPEPOINTER},
    {"zt_vek_load", ZT_VEK_TYPEPOINTER},
    {"zt_vek_loadchunck", ZT_VEK_TYPEPOINTER},
    {"zt_vek_getindexedclass", ZT_VEK_TYPEPOINTER},
    {"zt_vek_getnamedclass", ZT_VEK_TYPEPOINTER},
    {"zt_vek_getclassname", ZT_VEK_TYPEPOINTER},
    {"zt_vek_getvariablename", ZT_VEK_TYPEPOINTER},
    {"zt_vek_getvariablevoid", ZT_VEK_TYPEPOINTER},
    {"zt_vek_getvariablearesult", ZT_VEK_TYPEPOINTER},
    {"zt_vek_getclonedvarvoid", ZT_VEK_TYPEPOINTER},
    {"zt_vek_getvariablefloat", ZT_VEK_TYPEFLOAT},
    {"zt_vek_getvariablefresult", ZT_VEK_TYPEFLOAT},
    {"zt_vek_getclonedvarfloat", ZT_VEK_TYPEFLOAT},
    {"zt_vek_getvariablelong", ZT_VEK_TYPEPOINTER},
    {"zt_vek_getvariablelresult", ZT_VEK_TYPEPOINTER},
    {"zt_vek_getclonedvarlong", ZT_VEK_TYPEPOINTER},
    {"zt_vek_ginstall", ZT_VEK_TYPEINT},
    {"zt_vek_install", ZT_VEK_TYPEINT},
    {"zt_vek_uninstall", ZT_VEK_TYPEINT},
    {"zt_vek_setparentclass", ZT_VEK_TYPEINT},
    {"zt_vek_readrawline", ZT_VEK_TYPEINT},
    {"zt_vek_unicodereadrawline", ZT_VEK_TYPEINT},
    {"zt_vek_readvirtualrawline", ZT_VEK_TYPEINT},
    {"zt_vek_unicodereadvirtualrawline", ZT_VEK_TYPEINT},
    {"zt_vek_readwbtexteditorline", ZT_VEK_TYPEINT},
    {"zt_vek_readline", ZT_VEK_TYPEINT},
    {"zt_vek_unicodereadline", ZT_VEK_TYPEINT},
    {"zt_vek_readvirtualline", ZT_VEK_TYPEINT},
    {"zt_vek_unicodereadvirtualline", ZT_VEK_TYPEINT},
    {"zt_vek_getfield", ZT_VEK_TYPEINT},
    {"zt_vek_unicodegetfield", ZT_VEK_TYPEINT},
    {"zt_vek_lexicalgetsymbol", ZT_VEK_TYPEINT},
    {"zt_vek_lexicalgetexpression", ZT_VEK_TYPEINT},
    {"zt_vek_precompile", ZT_VEK_TYPEINT},
    {"zt_vek_loadprecompiledheader", ZT_VEK_TYPEINT},
    {"zt_vek_saveprecompiledheader", ZT_VEK_TYPEINT},
    {"zt_vek_save", ZT_VEK_TYPEINT},
    {"zt_vek_savechunck", ZT_VEK_TYPEINT},
    {"zt_vek_saveall", ZT_VEK_TYPEINT},
    {"zt_vek_saveallchunck", ZT_VEK_TYPEINT},
    {"zt_vek_free", ZT_VEK_TYPEINT},
    {"zt_vek_freelink", ZT_VEK_TYPEINT},
    {"zt_vek_freeall", ZT_VEK_TYPEINT},
    {"zt_vek_getnbclass", ZT_VEK_TYPEINT},
    {"zt_vek_getcurrentclass", ZT_VEK_TYPEINT},
    {"zt_vek_getnbadress", ZT_VEK_TYPEINT},
    {"zt_vek_setuserbreakpoint", ZT_VEK_TYPEINT},
    {"zt_vek_setbreakpoint", ZT_VEK_TYPEINT},
    {"zt_vek_resetnbexecutedinstruction", ZT_VEK_TYPEINT},
    {"zt_vek_getnbexecutedinstruction", ZT_VEK_TYPEINT},
    {"zt_vek_disassemble", ZT_VEK_TYPEINT},
    {"zt_vek_disassembletofile", ZT_VEK_TYPEINT},
    {"zt_vek_getlabeladress", ZT_VEK_TYPEINT},
    {"zt_vek_registerintfunction", ZT_VEK_TYPEINT},
    {"zt_vek_registerfloatfunction", ZT_VEK_TYPEINT},
    {"zt_vek_registerlongfunction", ZT_VEK_TYPEINT},
    {"zt_vek_registervoidfunction", ZT_VEK_TYPEINT},
    {"zt_vek_modifyconstint", ZT_VEK_TYPEINT},
    {"zt_vek_modifyconstfloat", ZT_VEK_TYPEINT},
    {"zt_vek_modifyconstlong", ZT_VEK_TYPEINT},
    {"zt_vek_modifyconstvoid", ZT_VEK_TYPEINT},
    {"zt_vek_getnbvariable", ZT_VEK_TYPEINT},
    {"zt_vek_getnamedvariable", ZT_VEK_TYPEINT},
    {"zt_vek_getvariabletype", ZT_VEK_TYPEINT},
    {"zt_vek_getindexedvariabletype", ZT_VEK_TYPEINT},
    {"zt_vek_getvariableint", ZT_VEK_TYPEINT},
    {"zt_vek_setvariableint", ZT_VEK_TYPEINT},
    {"zt_vek_setvariablefloat", ZT_VEK_TYPEINT},
    {"zt_vek_setvariablelong", ZT_VEK_TYPEINT},
    {"zt_vek_setvariablevoid", ZT_VEK_TYPEINT},
    {"zt_vek_getvariabledresult", ZT_VEK_TYPEINT},
    {"zt_vek_getargumenttype", ZT_VEK_TYPEINT},
    {"zt_vek_getargument", ZT_VEK_TYPEINT},
    {"zt_vek_getargumentstringonly", ZT_VEK_TYPEINT},
    {"zt_vek_getargumentstring", ZT_VEK_TYPEINT},
    {"zt_vek_getargumentint", ZT_VEK_TYPEINT},
    {"zt_vek_getargumentfloat", ZT_VEK_TYPEINT},
    {"zt_vek_getargumentlong", ZT_VEK_TYPEINT},
    {"zt_vek_getargumentvoid", ZT_VEK_TYPEINT},
    {"zt_vek_setargument", ZT_VEK_TYPEINT},
    {"zt_vek_setargumentint", ZT_VEK_TYPEINT},
    {"zt_vek_setargumentfloat", ZT_VEK_TYPEINT},
    {"zt_vek_setargumentlong", ZT_VEK_TYPEINT},
    {"zt_vek_setargumentvoid", ZT_VEK_TYPEINT},
    {"zt_vek_pluginargumentbegin", ZT_VEK_TYPEINT},
    {"zt_vek_pluginargumentend", ZT_VEK_TYPEINT},
    {"zt_vek_ispluginargument", ZT_VEK_TYPEINT},
    {"zt_vek_getsizeclonedvar", ZT_VEK_TYPEINT},
    {"zt_vek_restoreclonedvar", ZT_VEK_TYPEINT},
    {"zt_vek_restorenovoidclonedvar", ZT_VEK_TYPEINT},
    {"zt_vek_clonevar", ZT_VEK_TYPEINT},
    {"zt_vek_getnbclonedvar", ZT_VEK_TYPEINT},
    {"zt_vek_getnamedclonedvar", ZT_VEK_TYPEINT},
    {"zt_vek_getclonedvarint", ZT_VEK_TYPEINT},
    {"zt_vek_setclonedvarint", ZT_VEK_TYPEINT},
    {"zt_vek_setclonedvarfloat", ZT_VEK_TYPEINT},
    {"zt_vek_setclonedvarlong", ZT_VEK_TYPEINT},
    {"zt_vek_setclonedvarvoid", ZT_VEK_TYPEINT},
    {"zt_vek_pushint", ZT_VEK_TYPEINT},
    {"zt_vek_pushfloat", ZT_VEK_TYPEINT},
    {"zt_vek_pushlong", ZT_VEK_TYPEINT},
    {"zt_vek_pushvoid", ZT_VEK_TYPEINT},
    {"zt_vek_popint", ZT_VEK_TYPEINT},
    {"zt_vek_popfloat", ZT_VEK_TYPEINT},
    {"zt_vek_poplong", ZT_VEK_TYPEINT},
    {"zt_vek_popvoid", ZT_VEK_TYPEINT},
    {"zt_vek_displaystatus", ZT_VEK_TYPEINT},
    {"zt_vek_execute", ZT_VEK_TYPEINT},
};

// The check covers the published list as a whole, so a binding that is added, renamed, moved or
// given another result kind needs the same change in kNames.
TEST_F(VekCompilerBind, PublishesEveryBindingOfTheModule)
{
    // The count is fixed apart from the table, so a row lost or added by accident stops the test
    // here before the lists are compared.
    ASSERT_EQ(kNames.size(), 110u);
    // The installer itself is passed, not its result, since checkinstall needs to run it and
    // compare what it publishes with kNames.
    checkinstall(zt_vek_ginstall, kNames);
}

// Both readers take an output buffer, a text and an element number, and answer 0 when the element
// was read and -1 when it was not. The text lands in the buffer, so it is checked apart from the
// result.
TEST_F(VekCompilerBind, ReadersOfSymbolsAndElements)
{
    // The installer takes a null argument here, and the names used by runint below exist only once
    // it has run.
    zt_vek_ginstall(nullptr);
    char out[ZT_STR_SIZE] = "";
    args(static_cast<const void*>(out), static_cast<const void*>("a = f(b, c)"), 2);
    // Element 2 of "a = f(b, c)" is the call. The symbol reader gives its bare name, f, and drops
    // the arguments.
    EXPECT_EQ(runint("zt_vek_lexicalgetsymbol"), 0);
    EXPECT_STREQ(out, "f");
    args(static_cast<const void*>(out), static_cast<const void*>("a = f(b, c)"), 2);
    // The same element read as an expression keeps the arguments: each goes in its own
    // parentheses, separated by commas, inside braces, and the blank before c is gone. So f(b, c)
    // becomes f{(b),(c)}.
    EXPECT_EQ(runint("zt_vek_lexicalgetexpression"), 0);
    EXPECT_STREQ(out, "f{(b),(c)}");
    // The text "a" has a single element, so number 3 lies past the end and the reader answers -1.
    args(static_cast<const void*>(out), static_cast<const void*>("a"), 3);
    EXPECT_EQ(runint("zt_vek_lexicalgetexpression"), -1);
    // A null output buffer is refused with -1 even though the text is valid. This refusal is also
    // reported, and the report carries the name of the source file that raised it.
    args(static_cast<const void*>(nullptr), static_cast<const void*>("a"), 0);
    EXPECT_EQ(runint("zt_vek_lexicalgetsymbol"), -1);
    EXPECT_TRUE(reported("zt_veklexical.cpp"));
}

// A define is followed from one compilation to the next through a header file. N is defined only
// in the first source, so the second can give 3 only if the value was saved in n.vph and read
// back.
TEST_F(VekCompilerBind, CompilationAndHeaders)
{
    // The folder is declared first so that it is there for the header saved below and for the
    // source written with disc.write, both of which use bare file names.
    zt_testfolder disc;
    zt_vek_ginstall(nullptr);
    const char source[] = "define N,3\nmov $d1,N\nend $d1";
    // The length leaves out the terminating null that sizeof counts, so the document holds the
    // script text alone.
    zt_ttexteditor* document = zt_winbox_texteditorcreatefrombuffer(source, static_cast<int>(sizeof(source) - 1));
    args(static_cast<const void*>(document));
    EXPECT_EQ(runint("zt_vek_precompile"), 1);
    args(static_cast<const void*>("n.vph"));
    // The header is saved between the precompilation and its end, while the defines of the
    // compilation are still open.
    EXPECT_EQ(runint("zt_vek_saveprecompiledheader"), 1);
    // Finishing turns the open compilation into a class, which is null on failure. The assertion
    // stops the test before that pointer is executed.
    auto* compiled = static_cast<zt_tvek*>(runvoid("zt_vek_finishprecompilation"));
    ASSERT_NE(compiled, nullptr);
    EXPECT_EQ(zt_vek_execute(compiled, 0, 0, nullptr, 0.0f), 0);
    // The 0 from zt_vek_execute says only that the run went well. The value given to end, here $d1
    // holding N, is read separately as 3.
    EXPECT_EQ(zt_vek_getvariabledresult(), 3);
    args(static_cast<const void*>("n.vph"));
    // The load comes before zt_vek_compile, since the source in a.vek names N without defining it.
    EXPECT_EQ(runint("zt_vek_loadprecompiledheader"), 1);
    disc.write("a.vek", "mov $d1,N\nend $d1");
    args(static_cast<const void*>("a.vek"));
    auto* fromfile = static_cast<zt_tvek*>(runvoid("zt_vek_compile"));
    ASSERT_NE(fromfile, nullptr);
    EXPECT_EQ(zt_vek_execute(fromfile, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(zt_vek_getvariabledresult(), 3);
    args(static_cast<const void*>(nullptr));
    // A null document gives 0 instead of 1, and the finishing call that follows is made even after
    // this failure.
    EXPECT_EQ(runint("zt_vek_precompile"), 0);
    zt_vek_finishprecompilation();
    // The two classes compiled above are not freed one by one, so the test ends by freeing all of
    // them together.
    zt_vek_freeall();
}

} // namespace
