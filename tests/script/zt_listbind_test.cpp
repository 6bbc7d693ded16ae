/*
 * Walks a small list through the script bindings and checks how a changed head gets back to the
 * caller. Where the head is passed by value, the binding stores the new one in parameter 0, and
 * the test must copy it out before the next step; where its address is passed, the variable itself
 * changes. The steps build on one another, so their order matters. The second half feeds in nulls
 * and checks that each is reported and the list stays as it was.
 */
#include "engine/bind/zt_listbind.hpp"
#include "engine/core/zt_list.hpp"
#include "tests/support/zt_bindtest.hpp"

namespace {

using ListBind = ZtBindTest;

TEST_F(ListBind, InstallPublishesEveryBindingWithItsKind)
{
    checkinstall(zt_list_ginstall, {
                                       {"zt_list_ginstall", ZT_VEK_TYPEINT},
                                       {"zt_list_init", ZT_VEK_TYPEINT},
                                       {"zt_list_setpointer", ZT_VEK_TYPEINT},
                                       {"zt_list_getpointer", ZT_VEK_TYPEPOINTER},
                                       {"zt_list_add", ZT_VEK_TYPEINT},
                                       {"zt_list_addlast", ZT_VEK_TYPEINT},
                                       {"zt_list_addnext", ZT_VEK_TYPEINT},
                                       {"zt_list_delete", ZT_VEK_TYPEINT},
                                       {"zt_list_getlast", ZT_VEK_TYPEPOINTER},
                                       {"zt_list_getnext", ZT_VEK_TYPEPOINTER},
                                   });
}

TEST_F(ListBind, HeadsAreWrittenBackAndNullsReported)
{
    zt_list_ginstall(nullptr);
    zt_tlist a{}, b{}, c{}, d{};
    // Starts on a node so that init has something to clear.
    zt_tlist* head = &a;
    args(&head);
    EXPECT_EQ(runint("zt_list_init"), 0);
    EXPECT_EQ(head, nullptr);
    zt_list_add(&head, &a);

    // Here the head goes in by value, so the local variable is stale until it is read back from
    // parameter 0. The list is now b, a.
    args(head, &b);
    EXPECT_EQ(runint("zt_list_add"), 0);
    head = static_cast<zt_tlist*>(zt_plugin_callbackgetvoidparameter(0));
    EXPECT_EQ(head, &b);
    // Adding "last" puts c in front of b, giving c, b, a.
    args(head, &b, &c);
    EXPECT_EQ(runint("zt_list_addlast"), 0);
    head = static_cast<zt_tlist*>(zt_plugin_callbackgetvoidparameter(0));
    EXPECT_EQ(head, &c);
    // Places d behind a without needing the head: c, b, a, d.
    args(&a, &d);
    EXPECT_EQ(runint("zt_list_addnext"), 0);
    // b sits in the middle, so head still points to c afterwards.
    args(&head, &b);
    EXPECT_EQ(runint("zt_list_delete"), 0);
    // c, a, d remain.
    args(&c);
    EXPECT_EQ(runvoid("zt_list_getnext"), &a);
    args(&d);
    EXPECT_EQ(runvoid("zt_list_getlast"), &a);
    static int object;
    args(&d, &object);
    EXPECT_EQ(runint("zt_list_setpointer"), 0);
    args(&d);
    EXPECT_EQ(runvoid("zt_list_getpointer"), &object);
    EXPECT_FALSE(reported("zt_list.cpp"));

    const char* const names[] = {"zt_list_init",    "zt_list_add",    "zt_list_addlast",
                                 "zt_list_addnext", "zt_list_delete", "zt_list_ginstall"};
    for (const char* name : names) {
        // Only the first argument is null; a and b fill the other places, so the report can come
        // from the head alone.
        args(nullptr, &a, &b);
        EXPECT_EQ(runint(name), 0) << name;
        EXPECT_TRUE(reported("zt_list.cpp")) << name;
    }
    // This time the head is good and the new node is null. The last two checks confirm that head
    // and its link to a were left alone.
    args(head, &a, nullptr);
    EXPECT_EQ(runint("zt_list_addlast"), 0);
    EXPECT_TRUE(reported("zt_list.cpp"));
    args(nullptr);
    EXPECT_EQ(runvoid("zt_list_getnext"), nullptr);
    EXPECT_TRUE(reported("zt_list.cpp"));
    EXPECT_EQ(head, &c);
    EXPECT_EQ(c.next, &a);
}

} // namespace
